// User administration on a fixture made by provisioning (SQLite, or the
// server with PERSONNEL_TEST_ENGINE=pg): the rights tree and its ticks, the
// rights string, the checks before saving, and what a saved registration
// means for the user's next login.

#include "app/mainwindow.h"
#include "dataview/cxviewer.h"
#include "db/provision.h"
#include "security/access.h"
#include "security/frmgetpass.h"
#include "security/frmsetaccount2.h"
#include "security/frmusersinthisapp.h"
#include "security/password.h"
#include "session/connections.h"
#include "session/globals.h"
#include "session/loginticket.h"
#include "session/accessitems.h"
#include "session/menutable.h"
#include "session/rights.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// One message box caught by the prompt hook: its text and its title.
struct Shown {
    QString text;
    QString title;
};

// initTestCase adds it to uAccess after provisioning; editKeepsOtherRights checks that saving a
// registration leaves its flag as it was.
const QString kAddNoView = QStringLiteral("FrmOutsideTheTree"); // an access item that is no menu item and not in the rights tree

} // namespace

// The slots share one fixture and run in declaration order, and later slots rely on earlier ones.
// newRegistrationThenLogin registers user 4, editKeepsOtherRights leaves user 2 with mnu201 at 5,
// deleteAsksFirst removes user 4, and deletingTheLastRegistration, declared last, deletes every
// registration except user 2's. Moving or skipping a slot changes what the following slots find.
class TestUserAdmin : public QObject {
    Q_OBJECT
    std::unique_ptr<RecordingPrompts> m_prompts;

    // Created in initTestCase and released last in cleanupTestCase; every database handle these
    // tests open comes from its open().
    std::unique_ptr<TestTarget> m_t;

    // A fresh one-time ticket for a command-line login, as personnel-admin
    // user token mints it.
    QString ticket(int code)
    {
        // Each call opens the Security database again, so every login gets a ticket of its own.
        auto security = m_t->open(DatabaseKind::Security);
        return MintLoginTicket(*security, code);
    }
    // The message hook fills it and init empties it, so each test sees only its own messages.
    QList<Shown> m_messages;
    // Each question is stored as its text, a bar, then its title.
    QStringList m_questions;
    // The answer given to every question; init sets it back to false, so questions are refused
    // unless a test says otherwise.
    bool m_answer = false;
    // Incremented by the hook handed to frmGetPass::setEndProcessHook.
    int m_ends = 0;
    // Its path becomes Globals().programFolder, and the folder lasts as long as the test object.
    QTemporaryDir m_programFolder;
    // Filled once in initTestCase. A rights string has one digit per entry, in this order, so its
    // length is m_leaves.size().
    QStringList m_leaves; // access items with rights (menu, then screen items), in digit order

    // A fresh session of the administrator (user 1).
    void loginAdministrator()
    {
        // Drops the main connection and clears the location, the user and the access list,
        // super-user flag included, so the login below starts from nothing.
        ProcessGlobals &g = Globals();
        CloseConnection(g.MainConnection);
        g.SystemLocationSerial = 0;
        g.CurrentUserId = 0;
        AccessList::instance().clear();
        AccessList::instance().IsSuperUser = false;
        // The security and common connections must be open before the command-line login, which
        // uses code 1 and a fresh ticket.
        QVERIFY(OpenSecurityConnection());
        QVERIFY(OpenCommonConnection());
        MDIfrmPersonel main;
        QVERIFY(frmGetPass::CommandLineLogin(main, {QStringLiteral("1"), ticket(1)}));
        QVERIFY(g.CompanyAppId > 0);
        // A successful login leaves the company's application id set and the location serial at 1.
        QCOMPARE(g.SystemLocationSerial, 1);
    }

    // The digit position of an item in a rights string, or -1 if the item has no rights.
    int leaf(const QString &item) const { return static_cast<int>(m_leaves.indexOf(item)); }

    // Looks up an item's node in the full rights tree and appends a suffix to its key. The tests
    // use AA, BB, CC and DD for the view, add, edit and delete nodes. An item that is not in the
    // tree gives an empty string.
    static QString rightKey(const QString &item, const char *suffix)
    {
        for (const RightsTreeNode &n : AccessRightsTree(MenuTable()))
            if (n.itemName == item)
                return n.key + QLatin1String(suffix);
        return QString();
    }

    // A null result means the user has no registration in the company's application.
    QVariant registrationValue(int user, const QString &column)
    {
        auto security = m_t->open(DatabaseKind::Security);
        return security->scalar(QStringLiteral("SELECT %1 FROM V_ZebUsers WHERE App = ? AND UserID = ?").arg(column),
                                {Globals().CompanyAppId, user});
    }

    // The access list a login of `user` reads.
    AccessList rightsAtLogin(int user)
    {
        // Read over a fresh common connection. The flags use the digit bits of a registration: 1
        // view, 2 add, 4 edit, 8 delete.
        AccessList list;
        auto common = m_t->open(DatabaseKind::Common);
        RefreshAccess(list, *common, ApplicationNumber, user, 1);
        return list;
    }

    // True when some caught message has both this text and this title.
    bool shown(const QString &text, const QString &title) const
    {
        for (const Shown &m : m_messages)
            if (m.text == text && m.title == title)
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        // Provisions every access item along with an administrator password.
        InitOptions o;
        o.adminPassword = QStringLiteral("admin-pass");
        o.force = true;
        o.accessItems = AllAccessItems();
        provisioning::init(m_t->target(), o);
        {
            // A screen's own access item, not a menu item.
            auto common = m_t->open(DatabaseKind::Common);
            // Adds one new row per SystemID, with an AccessNO one past that system's highest.
            common->exec(QStringLiteral("INSERT INTO uAccess (SystemID, AccessNO, Name, Sharh, Type) "
                                        "SELECT SystemID, MAX(AccessNO) + 1, ?, '', 'Frm' FROM uAccess GROUP BY SystemID"),
                         {kAddNoView});
        }
        // User 2 may view everything; user 4 is only in the user register.
        for (int code : {2, 4}) {
            // Both users are created with the rights string "1".
            provisioning::UserOptions u;
            u.code = code;
            u.name = code == 2 ? QStringLiteral("بيننده") : QStringLiteral("كاربر تازه");
            u.password = QStringLiteral("pass-%1").arg(code);
            u.rights = QStringLiteral("1");
            provisioning::addUser(m_t->target(), u);
        }
        {
            auto security = m_t->open(DatabaseKind::Security);
            auto common = m_t->open(DatabaseKind::Common);
            // Removing user 4's registration, access rows, locations and uUser row is what lets
            // chooseUser(4) pick it later for a new registration.
            security->exec(QStringLiteral("DELETE FROM AppUsers WHERE UserID = 4"));
            common->exec(QStringLiteral("DELETE FROM uUserAccess WHERE UserID = 4"));
            common->exec(QStringLiteral("DELETE FROM uUserSystemLocation WHERE UserID = 4"));
            common->exec(QStringLiteral("DELETE FROM uUser WHERE UserID = 4"));
        }
        // The code under test reads the target and the program folder from the globals.
        Globals().target = m_t->target();
        Globals().programFolder = m_programFolder.path();
        m_prompts = std::make_unique<RecordingPrompts>();
        // Every message is recorded and answered with Ok.
        m_prompts->onMessage = [this](const QString &text, int, const QString &title) {
            m_messages << Shown{text, title};
            return AnswerOk;
        };
        // Questions are answered with m_answer, so a test picks yes or no before the prompt
        // appears.
        m_prompts->onQuestion = [this](const QString &text, const QString &title) {
            m_questions << text + QLatin1Char('|') + title;
            return m_answer;
        };
        frmGetPass::setEndProcessHook([this] { ++m_ends; });
        // Built once from the menu and screen items; every rights string in the tests is sized by
        // it.
        m_leaves = RightsLeafItems(AccessRightsTree(MenuTable()));
        loginAdministrator();
    }

    // QtTest calls this before each test function.
    void init()
    {
        m_messages.clear();
        m_questions.clear();
        m_answer = false;
    }

    void cleanupTestCase()
    {
        // The connections are closed before the prompts and the target are released.
        ProcessGlobals &g = Globals();
        CloseConnection(g.MainConnection);
        CloseConnection(g.CommonConnection);
        CloseConnection(g.SecurityConnection);
        m_prompts.reset();
        m_t.reset();
    }

    // ---- the tree ----

    // The items screens ask for (data-view tables, buttons) hang under their
    // screen in a branch after the whole menu: the menu's digits keep their
    // places, the screens' items take the digits after them.
    void screenItemsAfterTheMenu()
    {
        frmSetAccount2 form;
        // The Ahkam screen item has four right nodes. The screen node above it sits in a branch
        // directly under the root.
        QTreeWidgetItem *ahkam = form.node(QStringLiteral("~I:Ahkam"));
        QVERIFY(ahkam);
        QCOMPARE(ahkam->childCount(), 4);
        QCOMPARE(ahkam->parent()->text(0), QStringLiteral("ثبت حكم"));
        QCOMPARE(ahkam->parent()->parent()->parent(), form.node(QStringLiteral("R")));
        // The menu alone, without the screens' items, gives the first part of m_leaves in the same
        // order.
        const QStringList menuLeaves = RightsLeafItems(RightsTreeNodes(MenuTable()));
        QCOMPARE(m_leaves.mid(0, menuLeaves.size()), menuLeaves);
        QStringList items;
        for (const ScreenAccessItem &item : ScreenAccessItems())
            items << item.nameText();
        QCOMPARE(m_leaves.mid(menuLeaves.size()), items);
        // A string written before the screens' items existed still reads the same.
        QString old(menuLeaves.size(), QLatin1Char('1'));
        const QList<MenuItemRight> rights = AccessRightsFromDigits(old, MenuTable());
        for (const MenuItemRight &r : rights)
            if (items.contains(r.itemName))
                QCOMPARE(r.flags, 0);
            else if (r.itemName == QLatin1String("mnu106"))
                QCOMPARE(r.flags, 1);
    }

    void treeShape_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("parentItem"); // empty: the root
        QTest::addColumn<bool>("hasRights");
        QTest::newRow("top-level menu") << "mnu1" << "" << false;
        QTest::newRow("numbered item under its menu") << "mnu106" << "mnu1" << true;
        QTest::newRow("word item of a menu under the root") << "mnuCity" << "" << true;
        QTest::newRow("five digits under three") << "mnu30601" << "mnu306" << true;
        QTest::newRow("word item of a submenu under the root") << "mnuAmozeshPersonel" << "" << true;
        QTest::newRow("menu whose items are words") << "mnuSetting" << "" << true;
        QTest::newRow("name shorter than its prefix") << "mnSet" << "" << true;
        QTest::newRow("underscore name") << "mnu_NewQmr" << "" << true;
        QTest::newRow("single-digit menu") << "mnu6" << "" << true;
    }

    void treeShape()
    {
        QFETCH(QString, item);
        QFETCH(QString, parentItem);
        QFETCH(bool, hasRights);
        frmSetAccount2 form; // built, not yet shown: no right granted
        QTreeWidgetItem *root = form.node(QStringLiteral("R"));
        QVERIFY(root);
        QCOMPARE(root->text(0), QStringLiteral("منوي سيستم پرسنلي ") + InitOptions().companyName);
        QTreeWidgetItem *node = nullptr;
        // Qt::UserRole + 2 holds each node's item name; if several nodes match, the last one wins.
        for (QTreeWidgetItemIterator it(form.TreeView1); *it; ++it)
            if ((*it)->data(0, Qt::UserRole + 2).toString() == item)
                node = *it;
        QVERIFY2(node, qPrintable(item));
        // An empty parentItem means the node should sit directly under the root.
        QTreeWidgetItem *expectedParent = root;
        if (!parentItem.isEmpty())
            for (QTreeWidgetItemIterator it(form.TreeView1); *it; ++it)
                if ((*it)->data(0, Qt::UserRole + 2).toString() == parentItem)
                    expectedParent = *it;
        QCOMPARE(node->parent(), expectedParent);
        // Only items that carry rights are in m_leaves.
        QCOMPARE(m_leaves.contains(item), hasRights);
        if (hasRights) {
            // Before show, the four right nodes appear in order, each with picture 6, not granted.
            QCOMPARE(node->childCount(), 4);
            const QStringList texts{QStringLiteral("نمايش"), QStringLiteral("اضافه"), QStringLiteral("اصلاح"), QStringLiteral("حذف")};
            for (int i = 0; i < 4; ++i) {
                QCOMPARE(node->child(i)->text(0), texts.at(i));
                QCOMPARE(frmSetAccount2::picture(node->child(i)), 6);
            }
        } else {
            QVERIFY(node->childCount() > 0);
            // A node without rights holds other nodes, and their picture is 0.
            QCOMPARE(frmSetAccount2::picture(node->child(0)), 0);
        }
        // Nothing is expanded before the form is shown.
        QVERIFY(!node->isExpanded() && !root->isExpanded());
        // Shown, the tree takes the rights of the current registration (the
        // administrator's: everything).
        form.show();
        // Showing the form selects the administrator's registration, and its right nodes switch to
        // picture 5, granted.
        QCOMPARE(form.currentUserId(), 1);
        if (hasRights)
            for (int i = 0; i < 4; ++i)
                QCOMPARE(frmSetAccount2::picture(node->child(i)), 5);
        // Separators make no node.
        for (QTreeWidgetItemIterator it(form.TreeView1); *it; ++it)
            QVERIFY((*it)->text(0) != QLatin1String("-"));
    }

    void leadingNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");
        QTest::newRow("digits") << "30601" << qint64(30601);
        QTest::newRow("word") << "City" << qint64(0);
        QTest::newRow("digits then word") << "12ab" << qint64(12);
        // Leading blanks are skipped and digits are read up to the first non-digit; no digits at
        // all gives 0.
        QTest::newRow("leading blanks") << "  7" << qint64(7);
        QTest::newRow("empty") << "" << qint64(0);
    }

    void leadingNumbers()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        QCOMPARE(LeadingNumber(text), value);
    }

    void hugeNumbersMakeNoNode()
    {
        // A tiny menu: one submenu, a numbered screen under it, a screen with an eight-digit
        // number, and a screen whose number points to a missing menu.
        const QList<MenuItemSpec> menu{
            {u"mnu1", u"a", u"", u"", MenuItemSpec::Kind::Submenu, u""},
            {u"mnu12", u"b", u"mnu1", u"", MenuItemSpec::Kind::Screen, u""},
            {u"mnu12345678", u"c", u"mnu1", u"", MenuItemSpec::Kind::Screen, u""},
            {u"mnu9999", u"d", u"", u"", MenuItemSpec::Kind::Screen, u""}, // its parent "999" does not exist
        };
        // The eight-digit item makes no node. mnu12 hangs under 1R, the key of mnu1, and mnu9999
        // falls back to the root R.
        const QList<RightsTreeNode> nodes = RightsTreeNodes(menu);
        QCOMPARE(nodes.size(), 3);
        QCOMPARE(nodes.at(1).parentKey, QStringLiteral("1R"));
        QCOMPARE(nodes.at(2).parentKey, QStringLiteral("R"));
        // The submenu carries no rights, so only the two screens are leaves.
        QCOMPARE(RightsLeafItems(nodes), (QStringList{QStringLiteral("mnu12"), QStringLiteral("mnu9999")}));
    }

    void tickDependencies_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QByteArray>("clicked");
        QTest::addColumn<QString>("after");
        // Digits are hex bit masks: 1 view, 2 add, 4 edit, 8 delete. Ticking add or edit brings
        // view with it, and ticking delete brings all four. Unticking view clears all four, and
        // unticking add clears delete too.
        QTest::newRow("tick view: only view") << "0" << QByteArray("AA") << "1";
        QTest::newRow("tick view beside edit") << "4" << QByteArray("AA") << "5";
        QTest::newRow("untick view: all four") << "F" << QByteArray("AA") << "0";
        QTest::newRow("tick add: view too") << "0" << QByteArray("BB") << "3";
        // F minus add and delete (2 + 8) leaves 5.
        QTest::newRow("untick add: delete too, view and edit stay") << "F" << QByteArray("BB") << "5";
        QTest::newRow("untick add without delete") << "7" << QByteArray("BB") << "5";
        QTest::newRow("tick edit: view too") << "0" << QByteArray("CC") << "5";
        QTest::newRow("untick edit: only edit") << "F" << QByteArray("CC") << "B";
        QTest::newRow("tick delete: all four") << "0" << QByteArray("DD") << "F";
        QTest::newRow("untick delete: only delete") << "F" << QByteArray("DD") << "7";
    }

    void tickDependencies()
    {
        QFETCH(QString, before);
        QFETCH(QByteArray, clicked);
        QFETCH(QString, after);
        frmSetAccount2 form;
        form.show();
        form.add();
        const int count = static_cast<int>(m_leaves.size());
        // Every other item is set to 9, so any change outside mnu106 shows up in the comparison.
        QString digits(count, QLatin1Char('9'));
        digits[leaf(QStringLiteral("mnu106"))] = before.at(0);
        form.rightsToTree(digits);
        // rightKey finds the right node; clicked says which of the four rights it is.
        form.clickNode(form.node(rightKey(QStringLiteral("mnu106"), clicked.constData())));
        QString expected = digits;
        expected[leaf(QStringLiteral("mnu106"))] = after.at(0);
        QCOMPARE(form.rightsFromTree(), expected); // the other items untouched
        // Clicking an item node changes no right.
        form.clickNode(form.node(QStringLiteral("106R")));
        QCOMPARE(form.rightsFromTree(), expected);
    }

    void viewModeIgnoresClicks()
    {
        frmSetAccount2 form;
        form.show();
        // Shown without add or edit, the form stays in View mode and clicks change nothing.
        QCOMPARE(form.mode(), frmSetAccount2::Mode::View);
        const QString before = form.rightsFromTree();
        form.clickNode(form.node(rightKey(QStringLiteral("mnu106"), "DD")));
        QCOMPARE(form.rightsFromTree(), before);
    }

    void rightsStringRoundTrip()
    {
        frmSetAccount2 form;
        form.show();
        form.add();
        // A new registration starts with every digit at 0.
        QCOMPARE(form.rightsFromTree(), QString(m_leaves.size(), QLatin1Char('0')));
        QString digits;
        for (int i = 0; i < m_leaves.size(); ++i)
            digits += QStringLiteral("0123456789ABCDEF").at((i * 7) % 16);
        form.rightsToTree(digits);
        QCOMPARE(form.rightsFromTree(), digits);
        // Pictures follow the digits: 5 is view and edit.
        const int five = static_cast<int>(digits.indexOf(QLatin1Char('5')));
        const QString item = m_leaves.at(five);
        QCOMPARE(frmSetAccount2::picture(form.node(rightKey(item, "AA"))), 5);
        QCOMPARE(frmSetAccount2::picture(form.node(rightKey(item, "BB"))), 6);
        QCOMPARE(frmSetAccount2::picture(form.node(rightKey(item, "CC"))), 5);
        QCOMPARE(frmSetAccount2::picture(form.node(rightKey(item, "DD"))), 6);
        // Lower-case digits read the same; the string written is upper case.
        form.rightsToTree(digits.toLower());
        QCOMPARE(form.rightsFromTree(), digits);
    }

    // ---- editing registrations ----

    void editWithShortOrEmptyRightsString_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("shorter than the items") << "3C";
        QTest::newRow("empty") << "";
    }

    void editWithShortOrEmptyRightsString()
    {
        QFETCH(QString, stored);
        auto security = m_t->open(DatabaseKind::Security);
        // The string is written straight into the registration, without going through the form.
        security->exec(QStringLiteral("UPDATE AppUsers SET UserAccessString = ? WHERE UserID = 2"), {stored});
        frmSetAccount2 form;
        form.show();
        QVERIFY(form.selectRegistration(2));
        // keptRights returns the stored string exactly as read, even when it is short or empty.
        QCOMPARE(form.keptRights(), stored);
        const QString before(m_leaves.size(), QLatin1Char('5'));
        form.rightsToTree(before);
        QTest::mouseClick(form.cmdEdit, Qt::LeftButton);
        QCOMPARE(form.mode(), frmSetAccount2::Mode::Edit);
        // Edit lays the stored digits over the front of the tree and leaves the rest alone. With
        // 3C the first two items take 3 and C, and every other item keeps 5.
        QCOMPARE(form.rightsFromTree(), stored + before.mid(stored.size()));
        form.abort();
        // Set back to all 1s, which duplicateRegistration expects.
        security->exec(QStringLiteral("UPDATE AppUsers SET UserAccessString = ? WHERE UserID = 2"),
                       {QString(m_leaves.size(), QLatin1Char('1'))});
    }

    void addAndAbort()
    {
        frmSetAccount2 form;
        form.show();
        // The form opens on tab index 1.
        QCOMPARE(form.SSTab1->currentIndex(), 1);
        QCOMPARE(form.SSTab1->tabText(1), QStringLiteral("ليست كلي كاربران"));
        QCOMPARE(form.SSTab1->tabText(0), QStringLiteral("ليست كاربران پرسنلي"));
        // In View mode the save frame is hidden, and the details and the tree are disabled.
        QVERIFY(form.fraSave->isHidden() && !form.fraDetails->isEnabled() && !form.TreeView1->isEnabled());
        QVERIFY(form.cmdEdit->isEnabled() && form.cmdDelete->isEnabled());
        QVERIFY(form.selectRegistration(2));
        QCOMPARE(form.lblUserCode->text(), QStringLiteral("2"));
        QCOMPARE(form.dbcUsers->currentText(), QStringLiteral("بيننده"));
        // The list of every user follows the registrations grid, and back.
        QCOMPARE(form.dgrUsers->item(form.dgrUsers->currentRow(), 0)->text(), QStringLiteral("2"));
        for (int r = 0; r < form.dgrUsers->rowCount(); ++r)
            if (form.dgrUsers->item(r, 0)->text() == QLatin1String("1"))
                form.dgrUsers->setCurrentCell(r, 1);
        // Choosing user 1 in the list of every user selects that user's registration.
        QCOMPARE(form.currentUserId(), 1);

        QTest::mouseClick(form.cmdAdd, Qt::LeftButton);
        QCOMPARE(form.mode(), frmSetAccount2::Mode::New);
        // Add enables the details and the tree, disables the registrations grid and clears the
        // user. It also sets whole-day hours, ticks active and grants no rights.
        QVERIFY(!form.fraSave->isHidden() && form.fraDetails->isEnabled() && form.TreeView1->isEnabled());
        QVERIFY(!form.Data_dbGrid->isEnabled());
        QCOMPARE(form.dbcUsers->currentIndex(), -1);
        QVERIFY(form.lblUserCode->text().isEmpty());
        QCOMPARE(form.txtStartTime->text(), QStringLiteral("00:00:00"));
        QCOMPARE(form.txtEndTime->text(), QStringLiteral("23:59:59"));
        QVERIFY(form.chkActive->isChecked());
        QCOMPARE(form.rightsFromTree(), QString(m_leaves.size(), QLatin1Char('0')));
        // The combo's choice shows the code.
        QVERIFY(form.chooseUser(4));
        QCOMPARE(form.lblUserCode->text(), QStringLiteral("4"));

        QTest::mouseClick(form.cmdAbort, Qt::LeftButton);
        QCOMPARE(form.mode(), frmSetAccount2::Mode::View);
        QVERIFY(form.fraSave->isHidden() && form.Data_dbGrid->isEnabled());
        // Abort returns to the registration that was current before add, which is user 1.
        QCOMPARE(form.lblUserCode->text(), QStringLiteral("1"));
    }

    void sortingTheUserList()
    {
        frmSetAccount2 form;
        form.show();
        QVERIFY(form.selectRegistration(2));
        auto codes = [&form] {
            QStringList c;
            for (int r = 0; r < form.dgrUsers->rowCount(); ++r)
                c << form.dgrUsers->item(r, 0)->text();
            return c;
        };
        auto current = [&form] { return form.dgrUsers->item(form.dgrUsers->currentRow(), 0)->text(); };
        // Clicks on the code column alternate between ascending and descending, starting with
        // ascending, and the current row stays on user 2.
        const QList<QStringList> expected{{u"1"_s, u"2"_s, u"4"_s}, {u"4"_s, u"2"_s, u"1"_s}, {u"1"_s, u"2"_s, u"4"_s}};
        for (const QStringList &order : expected) {
            form.dgrUsers->horizontalHeader()->sectionClicked(0);
            QCOMPARE(codes(), order);
            QCOMPARE(current(), QStringLiteral("2"));
        }
        // Another column starts ascending again.
        form.dgrUsers->horizontalHeader()->sectionClicked(0);
        // The click before this left column 0 descending; a click on column 1 must still sort
        // ascending, in locale-aware name order.
        form.dgrUsers->horizontalHeader()->sectionClicked(1);
        QStringList names;
        for (int r = 0; r < form.dgrUsers->rowCount(); ++r)
            names << form.dgrUsers->item(r, 1)->text();
        QStringList sorted = names;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
        QCOMPARE(names, sorted);
    }

    void checksBeforeSaving_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString warning = QStringLiteral("اخطار");
        const QString order = QStringLiteral("زمان پايان بايد بزرگتر از زمان شروع باشد");
        // User 0 skips chooseUser, so no user is chosen.
        QTest::newRow("no user") << 0 << "08:00:00" << "16:00:00" << QStringLiteral("كاربر انتخاب نشده است") << QStringLiteral("خطاي اپراتور");
        QTest::newRow("end equal to start") << 4 << "08:00:00" << "08:00:00" << order << warning;
        QTest::newRow("end before start") << 4 << "16:00:00" << "08:00:00" << order << warning;
        // Hours past 23, or minutes or seconds past 59, are out of range.
        QTest::newRow("end past the day") << 4 << "08:00:00" << "24:00:00" << QStringLiteral("زمان پايان در محدوده مجاز نيست") << warning;
        QTest::newRow("end minutes") << 4 << "08:00:00" << "12:75:00" << QStringLiteral("زمان پايان در محدوده مجاز نيست") << warning;
        QTest::newRow("start seconds") << 4 << "07:00:61" << "08:00:00" << QStringLiteral("زمان شروع در محدوده مجاز نيست") << warning;
    }

    void checksBeforeSaving()
    {
        QFETCH(int, user);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        QFETCH(QString, title);
        frmSetAccount2 form;
        form.show();
        const int before = form.registrationCount();
        form.add();
        if (user)
            QVERIFY(form.chooseUser(user));
        form.txtStartTime->setText(start);
        form.txtEndTime->setText(end);
        // Each failing row shows exactly one message and leaves the form in New mode.
        QVERIFY(!form.save());
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.at(0).text, message);
        QCOMPARE(m_messages.at(0).title, title);
        QCOMPARE(form.mode(), frmSetAccount2::Mode::New);
        // Nothing was written for user 4, and after refresh the count is the same as before.
        QVERIFY(registrationValue(4, QStringLiteral("UserID")).isNull());
        form.refresh();
        QCOMPARE(form.registrationCount(), before);
    }

    void duplicateRegistration()
    {
        frmSetAccount2 form;
        form.show();
        form.add();
        QVERIFY(form.chooseUser(2));
        // User 2 is already registered, so registering it again is refused.
        QVERIFY(!form.save());
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.at(0).text, QStringLiteral("اين نام يا كد يا كلمه عبور قبلا وارد شده است"));
        QCOMPARE(m_messages.at(0).title, QStringLiteral("اخطار"));
        QCOMPARE(form.mode(), frmSetAccount2::Mode::New); // still adding
        // User 2's registration and rights are as they were.
        QCOMPARE(registrationValue(2, QStringLiteral("UserAccessString")).toString(), QString(m_leaves.size(), QLatin1Char('1')));
        // Flag 1 is view, from the all-1 string that editWithShortOrEmptyRightsString restored.
        QCOMPARE(rightsAtLogin(2).GetAccessFlags(QStringLiteral("mnu201")), 1);
    }

    void registrationGoneWhileEditing()
    {
        auto security = m_t->open(DatabaseKind::Security);
        // A registration for user 4 written straight to the database, so the form can select it.
        security->exec(QStringLiteral("INSERT INTO AppUsers (UserID, App, UserAccessString) VALUES (4, ?, '1')"), {Globals().CompanyAppId});
        frmSetAccount2 form;
        form.show();
        QVERIFY(form.selectRegistration(4));
        form.edit();
        // Deleted while the form is editing it, so the save finds no row.
        security->exec(QStringLiteral("DELETE FROM AppUsers WHERE UserID = 4"));
        QVERIFY(!form.save());
        // value(0) gives an empty message if none was caught, so the comparison fails instead of
        // reading past the end.
        QCOMPARE(m_messages.value(0).text,
                 QStringLiteral("اطلاعات اين ركورد توسط كاربر ديگري تغيير كرده و تغييرات شما اعمال نخواهد شد لطفا دوباره سعي كنيد"));
        // After the refusal the form is back in View mode.
        QCOMPARE(form.mode(), frmSetAccount2::Mode::View);
        // Nothing reached the rights of the login either.
        auto common = m_t->open(DatabaseKind::Common);
        // No location row was written for user 4.
        QCOMPARE(common->scalar(QStringLiteral("SELECT COUNT(*) FROM uUserSystemLocation WHERE UserID = 4")).toInt(), 0);
    }

    // A new registration for a user known only to the user register; the
    // user's next login sees the menus granted and nothing else.
    void newRegistrationThenLogin()
    {
        frmSetAccount2 form;
        form.show();
        const int before = form.registrationCount();
        form.add();
        QVERIFY(form.chooseUser(4));
        // Typed over the default; the whole day, so that the login below
        // falls within the user's hours whenever the test runs.
        form.txtStartTime->setFocus();
        // Ctrl+A selects the field so the typed digits replace its text; they are stored as
        // 00:00:00.
        QTest::keyClick(form.txtStartTime, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(form.txtStartTime, QStringLiteral("000000"));
        // Items 1 and 3 of List1 become the 1s of userRights: 0101.
        form.List1->item(1)->setCheckState(Qt::Checked);
        form.List1->item(3)->setCheckState(Qt::Checked);
        // The clicks follow the tick rules: view alone on mnuCity and mnu106, edit plus view on
        // mnu301, and add plus view on mnu30601 and Ahkam.
        form.clickNode(form.node(rightKey(QStringLiteral("mnuCity"), "AA")));
        form.clickNode(form.node(rightKey(QStringLiteral("mnu106"), "AA")));
        form.clickNode(form.node(rightKey(QStringLiteral("mnu301"), "CC")));
        form.clickNode(form.node(rightKey(QStringLiteral("mnu30601"), "BB")));
        // A screen's own item: adding decrees (view comes with it).
        form.clickNode(form.node(rightKey(QStringLiteral("Ahkam"), "BB")));
        // The string is taken before saving and must match the one stored.
        const QString digits = form.rightsFromTree();
        QTest::mouseClick(form.cmdSave, Qt::LeftButton);
        // If a message was caught, it is printed as the failure reason.
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.value(0).text));
        QCOMPARE(form.mode(), frmSetAccount2::Mode::View);
        QCOMPARE(form.registrationCount(), before + 1);
        QCOMPARE(form.currentUserId(), 4);
        QCOMPARE(registrationValue(4, QStringLiteral("UserAccessString")).toString(), digits);
        QCOMPARE(registrationValue(4, QStringLiteral("userRights")).toString(), QStringLiteral("0101"));
        QCOMPARE(registrationValue(4, QStringLiteral("userStartTime")).toString(), QStringLiteral("00:00:00"));
        QCOMPARE(registrationValue(4, QStringLiteral("userActive")).toInt(), 1);

        // User 4's login starts from a dropped main connection and an empty access list.
        ProcessGlobals &g = Globals();
        CloseConnection(g.MainConnection);
        AccessList::instance().clear();
        MDIfrmPersonel main;
        QVERIFY(frmGetPass::CommandLineLogin(main, {QStringLiteral("4"), ticket(4)}));
        QCOMPARE(g.CurrentUserId, 4);
        // The granted items and the menus above them.
        const QStringList visible{u"mnu1"_s, u"mnuCity"_s, u"mnu106"_s, u"mnu3"_s, u"mnu301"_s, u"mnu306"_s, u"mnu30601"_s};
        for (const MenuItemSpec &item : MenuTable()) {
            if (item.kind == MenuItemSpec::Kind::Separator)
                continue;
            QAction *action = main.menuAction(item.nameText());
            if (!action)
                continue; // an item the main window does not draw
            QVERIFY2(action->isVisible() == visible.contains(item.nameText()), qPrintable(item.nameText()));
        }
        // GetAccessRight uses different bits from the digits: 8 view, 1 add, 2 edit. View alone
        // gives 8, view and add give 9, and view and edit give 10.
        QCOMPARE(GetAccessRight(QStringLiteral("mnuCity")), 8);
        QCOMPARE(GetAccessRight(QStringLiteral("mnu106")), 8);
        // Ahkam was given add, so it has view and add; the other screen item gets nothing.
        QCOMPARE(GetAccessRight(QStringLiteral("Ahkam")), 8 | 1);
        QCOMPARE(GetAccessRight(QStringLiteral("MazayaAhkam")), 0);
        QCOMPARE(GetAccessRight(QStringLiteral("mnu301")), 8 + 2);
        QCOMPARE(GetAccessRight(QStringLiteral("mnu30601")), 8 + 1);
        // mnu1 opens because items under it were granted; mnu2 has none.
        QCOMPARE(GetAccessRight(QStringLiteral("mnu1")), 8);
        QCOMPARE(GetAccessRight(QStringLiteral("mnu2")), 0);
        // The administrator logs in again for the tests that follow.
        loginAdministrator();

        // The rights list of every user shows the new user's rows.
        frmUsersInThisApp list;
        QCOMPARE(list.windowTitle(), QStringLiteral("دسترسيهاي كاربران"));
        QTableView *grid = list.viewer()->Grid();
        QAbstractItemModel *model = grid->model();
        // Columns are found by their header names, and the user's rows by the UserID edit value.
        int userColumn = -1, nameColumn = -1, enableColumn = -1, firstRow = -1, rowsOfUser = 0;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString h = model->headerData(c, Qt::Horizontal).toString();
            userColumn = h == QLatin1String("UserID") ? c : userColumn;
            nameColumn = h == QLatin1String("Value") ? c : nameColumn;
            enableColumn = h == QLatin1String("Enable") ? c : enableColumn;
        }
        QStringList checkNames;
        // The check columns must be Enable, Ins, Upd and Del, in that order.
        for (int c : list.checkColumns())
            checkNames << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(checkNames, (QStringList{u"Enable"_s, u"Ins"_s, u"Upd"_s, u"Del"_s}));
        QStringList viewable;
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, userColumn).data(Qt::EditRole).toInt() != 4)
                continue;
            if (firstRow < 0)
                firstRow = r;
            ++rowsOfUser;
            // A nonzero Enable marks an item the user may view.
            if (model->index(r, enableColumn).data(Qt::EditRole).toInt() != 0)
                viewable << model->index(r, nameColumn).data().toString();
        }
        std::sort(viewable.begin(), viewable.end());
        // Separators show with their menu; the decree list may be viewed.
        QStringList expected = visible;
        // Ahkam can be viewed through the view that came with its add right.
        expected << QStringLiteral("Ahkam");
        // A separator counts when its menu is visible.
        for (const MenuItemSpec &item : MenuTable())
            if (item.kind == MenuItemSpec::Kind::Separator && visible.contains(item.parentText()))
                expected << item.nameText();
        std::sort(expected.begin(), expected.end());
        QCOMPARE(viewable, expected);
        // One row per menu item and screen item; the user's code shown once over them.
        QCOMPARE(rowsOfUser, static_cast<int>(MenuTable().size() + ScreenAccessItems().size()));
        // The user's code cell spans all of that user's rows, so they lie together starting at
        // firstRow.
        QCOMPARE(grid->rowSpan(firstRow, userColumn), rowsOfUser);
        // Refresh rebuilds the rows with the same span and leaves the button enabled.
        QTest::mouseClick(list.cmdRefresh, Qt::LeftButton);
        QVERIFY(list.cmdRefresh->isEnabled());
        QCOMPARE(grid->rowSpan(firstRow, userColumn), rowsOfUser);
    }

    // Changing a registration replaces the menu rights only.
    void editKeepsOtherRights()
    {
        // User 2's provisioned rights string "1" covers kAddNoView as well.
        QCOMPARE(rightsAtLogin(2).GetAccessFlags(kAddNoView), 1);
        frmSetAccount2 form;
        form.show();
        QVERIFY(form.selectRegistration(2));
        form.edit();
        // All digits are set to 0, then ticking edit on mnu201 brings view with it: digit 5.
        form.rightsToTree(QString(m_leaves.size(), QLatin1Char('0')));
        form.clickNode(form.node(rightKey(QStringLiteral("mnu201"), "CC")));
        // The registration is also made inactive, stored as userActive 0.
        form.chkActive->setChecked(false);
        QVERIFY(form.save());
        QCOMPARE(registrationValue(2, QStringLiteral("userActive")).toInt(), 0);
        const AccessList list = rightsAtLogin(2);
        QCOMPARE(list.GetAccessFlags(kAddNoView), 1);           // kept
        QCOMPARE(list.GetAccessFlags(QStringLiteral("mnu201")), 5); // view and edit
        QCOMPARE(list.GetAccessFlags(QStringLiteral("mnu2")), 1);   // its menu opens
        QCOMPARE(list.GetAccessFlags(QStringLiteral("mnu205")), 1); // and its separator
        // Items that are no longer granted drop to 0.
        QCOMPARE(list.GetAccessFlags(QStringLiteral("mnu1")), 0);
        QCOMPARE(list.GetAccessFlags(QStringLiteral("mnu105")), 0);
        QCOMPARE(list.GetAccessFlags(QStringLiteral("mnuCity")), 0);
    }

    void deleteAsksFirst()
    {
        frmSetAccount2 form;
        form.show();
        const int before = form.registrationCount();
        QVERIFY(form.selectRegistration(4));
        // Answering no keeps both the registration and the rights.
        m_answer = false;
        QTest::mouseClick(form.cmdDelete, Qt::LeftButton);
        // Exactly one question is asked, with its title.
        QCOMPARE(m_questions, (QStringList{QStringLiteral("اين كاربر حذف شود؟|پيام")}));
        QCOMPARE(form.registrationCount(), before);
        QVERIFY(!registrationValue(4, QStringLiteral("UserID")).isNull());
        // User 4 still has view on mnu106 from newRegistrationThenLogin.
        QCOMPARE(rightsAtLogin(4).GetAccessFlags(QStringLiteral("mnu106")), 1);

        // With yes, remove() deletes the registration and the user's rights.
        m_answer = true;
        QVERIFY(form.selectRegistration(4));
        QVERIFY(form.remove());
        QCOMPARE(form.registrationCount(), before - 1);
        QVERIFY(registrationValue(4, QStringLiteral("UserID")).isNull());
        QCOMPARE(rightsAtLogin(4).GetAccessFlags(QStringLiteral("mnu106")), 0);
        // Others keep theirs.
        QCOMPARE(rightsAtLogin(2).GetAccessFlags(QStringLiteral("mnu201")), 5);
    }

    void deletingTheLastRegistration()
    {
        auto security = m_t->open(DatabaseKind::Security);
        // Deletes every registration except user 2's, the administrator's included; this slot is
        // declared last.
        security->exec(QStringLiteral("DELETE FROM AppUsers WHERE UserID <> 2"));
        frmSetAccount2 form;
        form.show();
        QCOMPARE(form.registrationCount(), 1);
        m_answer = true;
        // m_answer is true, so the question is answered yes.
        QVERIFY(form.remove());
        QCOMPARE(form.registrationCount(), 0);
        // With no registration left there is nothing to edit or delete, but add stays enabled.
        QVERIFY(!form.cmdEdit->isEnabled() && !form.cmdDelete->isEnabled());
        QVERIFY(form.cmdAdd->isEnabled());
    }
};

// QTEST_MAIN creates the application object that the widgets need.
QTEST_MAIN(TestUserAdmin)
#include "tst_useradmin.moc"
