/*
 * Keeps the users registered for this company application and their access rights. Free functions
 * build a rights tree from the menu table and the screens' access items. They also translate a
 * rights string, one digit per tree leaf, into per-item flags that WriteMenuRights stores in
 * uUserAccess. The screen shows the registrations beside every user, kept on the same user by the
 * m_syncing guard, together with a details frame and a tree whose leaves carry four right nodes.
 * Add or Edit leaves View mode. Save writes the registration on the security connection and the
 * rights on the common one, committing the security side last.
 */
#include "security/frmsetaccount2.h"

#include "db/connection.h"
#include "security/access.h"
#include "security/frmusersinthisapp.h"
#include "session/accessitems.h"
#include "session/connections.h"
#include "session/globals.h"
#include "ui/appearance.h"
#include "ui/prompts.h"
#include "ui/screenhost.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// Every tree key ends in this letter. A menu node's key is its item name after the first three
// characters followed by R, so the root's own key is R alone.
const QString kRootKey = QStringLiteral("R");
// The branch of the screens' own items (no menu name gives such a key).
const QString kItemsKey = QStringLiteral("~ITEMS");
// Right nodes under a leaf item: key suffix, text, access flag.
struct RightKind {
    // The suffix is appended to a leaf's key to name its right node. clickNode strips the last two
    // characters to get the leaf back, so every suffix must stay two characters long.
    const char *suffix;
    const char16_t *text;
    int flag;
};
// The flags are bits that add up to a leaf's digit value, from 0 to 15. WriteMenuRights stores
// bits 1, 2, 4 and 8 in the Enabled, Ins, Upd and Del columns.
constexpr RightKind kRights[] = {
    {"AA", u"نمايش", 1},
    {"BB", u"اضافه", 2},
    {"CC", u"اصلاح", 4},
    {"DD", u"حذف", 8},
};

// These are item data roles on tree nodes: the node's key, the granted state of a right node, and
// the menu or screen item name behind the node.
constexpr int KeyRole = Qt::UserRole;
constexpr int PictureRole = Qt::UserRole + 1;
constexpr int ItemRole = Qt::UserRole + 2;
// Only right nodes carry one of these pictures. Every other node reads as 0, which is how
// clickNode tells right nodes from the rest.
constexpr int kGranted = 5;
constexpr int kNotGranted = 6;


bool ask(QWidget *parent, const QString &text, const QString &title)
{
    return CurrentPrompts().question(text, title, parent);
}

// A time box's text is allowed when it is a full hh:mm:ss of the day.
bool timeInRange(const QString &text)
{
    // The pattern only fixes the shape; the range test below checks the values.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{2}):([0-9]{2}):([0-9]{2})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    // Fixed-width strings compare like times. "24:00:00" fails the upper bound, while "12:60:00"
    // passes it and is stopped by the minute test.
    return text >= QLatin1String("00:00:00") && text <= QLatin1String("23:59:59") && m.captured(2).toInt() < 60 &&
           m.captured(3).toInt() < 60;
}

int systemSerialNumber(Connection &common)
{
    // Every rights write is keyed by this serial. An application missing from uSystem makes the
    // whole write fail with a procedure error.
    const QVariant system = common.scalar(QStringLiteral("SELECT SystemSN FROM uSystem WHERE SystemNO = ?"), {ApplicationNumber});
    if (system.isNull())
        throw DbError(DbError::Kind::Procedure, QStringLiteral("system %1 is not registered in the common database").arg(ApplicationNumber));
    return system.toInt();
}

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // Without ItemIsEditable, grid cells can be selected but not edited in place.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

// ---- the rights tree as data ----------------------------------------------------------

qint64 LeadingNumber(const QString &text)
{
    // Leading blanks are skipped and the first run of ASCII digits is read. " 205ab" gives 205,
    // and text that does not start with a digit gives 0.
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        // Once past 10^14 the value is already far above the largest threshold RightsTreeNodes
        // tests, so further digits are dropped instead of growing the number.
        if (value > 100000000000000LL) // far past every threshold: stop growing
            break;
        value = value * 10 + (text.at(i).unicode() - '0');
    }
    return value;
}

QList<RightsTreeNode> RightsTreeNodes(const QList<MenuItemSpec> &menu)
{
    QList<RightsTreeNode> nodes;
    // The root key is seeded so that R always counts as an existing parent. An item whose key
    // would be R itself, meaning a name of three characters or fewer, is therefore dropped as a
    // duplicate.
    QSet<QString> keys{kRootKey.toUpper()};
    for (const MenuItemSpec &item : menu) {
        if (item.captionText() == QLatin1String("-"))
            continue;
        const QString name = item.nameText();
        const QString p = name.mid(3);
        const qint64 value = LeadingNumber(p);
        // For item abc20513 the number is 20513 and the key is 20513R. Its parent is built from
        // the key's first three characters, 205R.
        const QString key = p + kRootKey;
        QString parent;
        // The size of the number picks the level. Numbers 0 to 9 hang under the root, 10 to 999
        // under their first digit, 1000 to 99999 under their first three, and 100000 to 9999999
        // under their first five. For example, abc205 gets parent 2R.
        if (value < 10)
            parent = kRootKey;
        else if (value < 1000)
            parent = key.left(1) + kRootKey;
        else if (value < 100000)
            parent = key.left(3) + kRootKey;
        else if (value < 10000000)
            parent = key.left(5) + kRootKey;
        else
            continue; // such an item only carries a help number for the node before it
        // Keys are unique without regard to case: a second item of the same
        // key is left out; a parent that is not there yet means the root.
        if (keys.contains(key.toUpper()))
            continue;
        // A parent is found only if its item came earlier in the menu table; otherwise the node
        // goes directly under the root.
        if (!keys.contains(parent.toUpper()))
            parent = kRootKey;
        keys.insert(key.toUpper());
        nodes.append({key, parent, name, item.captionText()});
    }
    return nodes;
}

// A leaf is a node that no other node names as its parent, compared without case. The result keeps
// node order, which is the order of digits in a rights string.
QStringList RightsLeafItems(const QList<RightsTreeNode> &nodes)
{
    QSet<QString> parents;
    for (const RightsTreeNode &n : nodes)
        parents.insert(n.parentKey.toUpper());
    QStringList leaves;
    for (const RightsTreeNode &n : nodes)
        if (!parents.contains(n.key.toUpper()))
            leaves << n.itemName;
    return leaves;
}

// Digit i of the string gives the own flags of leaf i. Leaves beyond the string's end get 0, and
// extra digits are ignored. Any item is viewable when anything below it is.
QList<MenuItemRight> MenuRightsFromDigits(const QString &digits, const QList<MenuItemSpec> &menu)
{
    const QList<RightsTreeNode> nodes = RightsTreeNodes(menu);
    const QStringList leaves = RightsLeafItems(nodes);

    // Own rights of the leaves, and what hangs below each item: its menu
    // entries and its nodes in the rights tree.
    QHash<QString, int> own;
    for (int i = 0; i < leaves.size() && i < digits.size(); ++i)
        own.insert(leaves.at(i).toLower(), DigitFlags(digits.at(i)));
    // below merges two hierarchies: the menu's own parent names and the rights tree's parent keys.
    // An item therefore counts as viewable through children in either one.
    QHash<QString, QStringList> below;
    for (const MenuItemSpec &item : menu)
        if (!item.parentText().isEmpty())
            below[item.parentText().toLower()] << item.nameText().toLower();
    QHash<QString, QString> itemOfKey;
    for (const RightsTreeNode &n : nodes)
        itemOfKey.insert(n.key.toUpper(), n.itemName.toLower());
    for (const RightsTreeNode &n : nodes)
        if (n.parentKey != kRootKey)
            below[itemOfKey.value(n.parentKey.toUpper())] << n.itemName.toLower();

    QHash<QString, bool> viewable;
    // A memoised depth-first search: an item can be viewed if its own view bit is set or any item
    // below it can be viewed. If leaf abc20513 holds view, abc205 and abc2 above it become
    // viewable too.
    std::function<bool(const QString &)> canView = [&](const QString &name) -> bool {
        const auto known = viewable.constFind(name);
        if (known != viewable.constEnd())
            return known.value();
        // Marking the name false before descending makes a cycle in the parent data end with false
        // instead of recursing without end.
        viewable.insert(name, false); // guards against a loop in the data
        bool v = own.value(name) & 1;
        for (const QString &child : below.value(name))
            if (canView(child))
                v = true;
        viewable.insert(name, v);
        return v;
    };

    QList<MenuItemRight> rights;
    for (const MenuItemSpec &item : menu) {
        const QString name = item.nameText().toLower();
        int flags = 0;
        // Separators and "-" captions have no digit of their own. They are viewable exactly when
        // their parent menu can be viewed, and they get no other flags.
        if (item.kind == MenuItemSpec::Kind::Separator || item.captionText() == QLatin1String("-"))
            flags = !item.parentText().isEmpty() && canView(item.parentText().toLower()) ? 1 : 0;
        else
            flags = own.value(name) | (canView(name) ? 1 : 0);
        // There is one entry per menu item, in menu order, including items that are not in the
        // tree.
        rights.append({item.nameText(), flags});
    }
    return rights;
}

QList<RightsTreeNode> ScreenItemNodes()
{
    // After every menu node: the rights digits of the menu leaves keep their
    // places, the screens' items take the digits after them.
    QList<RightsTreeNode> nodes;
    // The screens' items hang under one branch below the root, with one node per screen and that
    // screen's items as leaves. Only the item leaves carry item names.
    nodes.append({kItemsKey, kRootKey, QString(), QStringLiteral("دسترسي هاي درون صفحات")});
    QSet<QString> screens;
    // A screen's node is made at its first item. Later items of the same screen join that node
    // even when they are not adjacent in the list.
    for (const ScreenAccessItem &item : ScreenAccessItems()) {
        const QString screenKey = QStringLiteral("~S:") + item.screenText();
        if (!screens.contains(screenKey)) {
            screens.insert(screenKey);
            nodes.append({screenKey, kItemsKey, QString(), item.screenCaptionText()});
        }
        // Item nodes have no children, so each is a leaf. Their order after the menu leaves gives
        // each one its digit position.
        nodes.append({QStringLiteral("~I:") + item.nameText(), screenKey, item.nameText(), item.captionText()});
    }
    return nodes;
}

QList<RightsTreeNode> AccessRightsTree(const QList<MenuItemSpec> &menu) { return RightsTreeNodes(menu) + ScreenItemNodes(); }

QList<MenuItemRight> AccessRightsFromDigits(const QString &digits, const QList<MenuItemSpec> &menu)
{
    QList<MenuItemRight> rights = MenuRightsFromDigits(digits, menu);
    // first is the count of menu leaves, and screen item i reads digit first + i. With 3 menu
    // leaves and a string of 5 digits, items 0 and 1 read digits 3 and 4, and any further items
    // get 0.
    const qsizetype first = RightsLeafItems(RightsTreeNodes(menu)).size();
    const QList<ScreenAccessItem> &items = ScreenAccessItems();
    for (qsizetype i = 0; i < items.size(); ++i)
        rights.append({items.at(i).nameText(), first + i < digits.size() ? DigitFlags(digits.at(first + i)) : 0});
    return rights;
}

void WriteMenuRights(Connection &common, int userId, const QString &userName, qint64 systemLocationSerial, const QString &digits)
{
    // One transaction covers the user, the location link and all rights rows; the commit is
    // reached only if every statement succeeds.
    Transaction t(common);
    const int system = systemSerialNumber(common);
    // A user missing from uUser is added as active. It is named by the passed name or, when that
    // is empty, by its code.
    if (common.scalar(QStringLiteral("SELECT COUNT(*) FROM uUser WHERE UserID = ?"), {userId}).toInt() == 0)
        common.exec(QStringLiteral("INSERT INTO uUser (UserID, UserName, Active) VALUES (?, ?, 1)"),
                    {userId, userName.isEmpty() ? QString::number(userId) : userName});
    // The user is linked to the location with no group when no link exists yet; an existing link
    // is left as it is.
    if (common.scalar(QStringLiteral("SELECT COUNT(*) FROM uUserSystemLocation WHERE UserID = ? AND SystemLocationSN = ?"),
                      {userId, systemLocationSerial})
            .toInt() == 0)
        common.exec(QStringLiteral("INSERT INTO uUserSystemLocation (UserID, SystemLocationSN, UserGroupSN, Active) VALUES (?, ?, ?, 1)"),
                    {userId, systemLocationSerial, QVariant()});

    // A name can map to several access numbers, and each of them is written.
    QHash<QString, QList<int>> numbers; // lower-case item name -> access numbers
    const RowSet items = common.rows(QStringLiteral("SELECT AccessNO, Name FROM uAccess WHERE SystemID = ?"), {system});
    for (int i = 0; i < items.size(); ++i)
        numbers[items.value(i, 1).toString().toLower()] << items.value(i, 0).toInt();

    // The items the tree manages are written anew; rows of other items (an
    // alert or screen registered by hand) are kept.
    const QList<MenuItemRight> rights = AccessRightsFromDigits(digits, MenuTable());
    // Only access numbers belonging to items the tree manages are deleted, and only for this user,
    // location and system. A name with no uAccess row is skipped in both loops.
    for (const MenuItemRight &right : rights)
        for (int accessNo : numbers.value(right.itemName.toLower()))
            common.exec(QStringLiteral("DELETE FROM uUserAccess WHERE UserID = ? AND SystemLocationSN = ? AND SystemID = ? AND AccessNO = ?"),
                        {userId, systemLocationSerial, system, accessNo});
    const QString insert = QStringLiteral("INSERT INTO uUserAccess (UserID, SystemLocationSN, SystemID, AccessNO, Enabled, Ins, Upd, Del) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // For example, flags 5 (view and edit) write Enabled 1, Ins 0, Upd 1 and Del 0 for each access
    // number of the item.
    for (const MenuItemRight &right : rights) {
        const int f = right.flags;
        for (int accessNo : numbers.value(right.itemName.toLower()))
            common.exec(insert, {userId, systemLocationSerial, system, accessNo, (f & 1) ? 1 : 0, (f & 2) ? 1 : 0, (f & 4) ? 1 : 0,
                                 (f & 8) ? 1 : 0});
    }
    t.commit();
}

void RemoveUserRights(Connection &common, int userId, qint64 systemLocationSerial)
{
    Transaction t(common);
    // This removes the user's rows at this location for every system, not only this application's.
    common.exec(QStringLiteral("DELETE FROM uUserAccess WHERE UserID = ? AND SystemLocationSN = ?"), {userId, systemLocationSerial});
    t.commit();
}

// ---- the screen -------------------------------------------------------------------------


frmSetAccount2::frmSetAccount2(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSetAccount2"));
    setWindowTitle(QStringLiteral("كاربران"));
    setLayoutDirection(Qt::RightToLeft);
    buildUi();
    SetupChildForm(this);
    fraSave->hide();
    fraDetails->setEnabled(false);
    TreeView1->setEnabled(false);
    // loadLists reports its own errors. m_loaded also gates add() and makes activate() close the
    // screen. The tree below is built either way.
    m_loaded = loadLists();
    buildTree();
    if (!m_loaded) {
        // Without the lists the screen has nothing to work on.
        cmdAdd->setEnabled(false);
        cmdEdit->setEnabled(false);
        cmdDelete->setEnabled(false);
    }
}

frmSetAccount2::~frmSetAccount2() = default;

void frmSetAccount2::buildUi()
{
    auto named = [this](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    auto button = [&](QPushButton *&b, const char *name, const QString &text) {
        b = new QPushButton(text, this);
        named(b, name);
        b->setToolTip(text);
    };

    // The two lists.
    SSTab1 = new QTabWidget(this);
    named(SSTab1, "SSTab1");
    Data_dbGrid = new QTableWidget(0, 5, this);
    named(Data_dbGrid, "Data_dbGrid");
    Data_dbGrid->setHorizontalHeaderLabels({QStringLiteral("كد كاربر"), QStringLiteral("نام كاربر"), QStringLiteral("زمان شروع"),
                                            QStringLiteral("زمان پايان"), QStringLiteral("فعال")});
    dgrUsers = new QTableWidget(0, 2, this);
    named(dgrUsers, "dgrUsers");
    dgrUsers->setHorizontalHeaderLabels({QStringLiteral("كد كاربر"), QStringLiteral("نام كاربر")});
    // Both grids select single whole rows and are read only. Their current-cell changes drive
    // registrationMoved and userMoved.
    for (QTableWidget *grid : {Data_dbGrid, dgrUsers}) {
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
    }
    // Clicking a header of the users list sorts it through sortUsers.
    dgrUsers->horizontalHeader()->setSectionsClickable(true);
    SSTab1->addTab(Data_dbGrid, QString());
    SSTab1->addTab(dgrUsers, QString());

    // Details of a registration.
    fraDetails = new QFrame(this);
    named(fraDetails, "fraDetails");
    auto *details = new QGridLayout(fraDetails);
    dbcUsers = new QComboBox(fraDetails);
    named(dbcUsers, "dbcUsers");
    lblUserCode = new QLabel(fraDetails);
    named(lblUserCode, "lblUserCode");
    txtStartTime = new QLineEdit(fraDetails);
    named(txtStartTime, "txtStartTime");
    txtEndTime = new QLineEdit(fraDetails);
    named(txtEndTime, "txtEndTime");
    for (QLineEdit *box : {txtStartTime, txtEndTime}) {
        // The mask accepts only digits in the three fields, with '_' for blanks. timeInRange still
        // checks the values at save.
        box->setInputMask(QStringLiteral("99:99:99;_"));
        box->setLayoutDirection(Qt::LeftToRight);
    }
    chkActive = new QCheckBox(QStringLiteral("وضعيت - فعال"), fraDetails);
    named(chkActive, "chkActive");
    List1 = new QListWidget(fraDetails);
    named(List1, "List1");
    // The list order is the order of characters in the role string: a checked entry gives '1' and
    // an unchecked one '0'.
    const char16_t *roles[] = {u"كاربر خاص", u"مدير واحد", u"مسئول آموزش", u"كارمند اداري"};
    for (int i = 0; i < 4; ++i) {
        auto *role = new QListWidgetItem(QString::fromUtf16(roles[i]), List1);
        role->setData(Qt::UserRole, i + 1); // position in the role string
        role->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        role->setCheckState(Qt::Unchecked);
    }
    details->addWidget(new QLabel(QStringLiteral("كاربر"), fraDetails), 0, 0);
    details->addWidget(dbcUsers, 0, 1);
    details->addWidget(lblUserCode, 0, 2);
    details->addWidget(new QLabel(QStringLiteral("زمان شروع"), fraDetails), 1, 0);
    details->addWidget(txtStartTime, 1, 1);
    details->addWidget(new QLabel(QStringLiteral("زمان پايان"), fraDetails), 2, 0);
    details->addWidget(txtEndTime, 2, 1);
    details->addWidget(chkActive, 3, 1);
    details->addWidget(List1, 4, 0, 1, 3);

    // The rights tree with its tool bar.
    auto *treeBox = new QWidget(this);
    auto *treeLayout = new QVBoxLayout(treeBox);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(new QLabel(QStringLiteral("درخت دسترسي به منوهاي سيستم"), treeBox));
    Toolbar1 = new QToolBar(treeBox);
    named(Toolbar1, "Toolbar1");
    actCollapse = Toolbar1->addAction(QStringLiteral("بستن همه"));
    actCollapse->setObjectName(QStringLiteral("Button1"));
    Toolbar1->addSeparator();
    actExpand = Toolbar1->addAction(QStringLiteral("باز كردن همه"));
    actExpand->setObjectName(QStringLiteral("Button3"));
    treeLayout->addWidget(Toolbar1);
    TreeView1 = new QTreeWidget(treeBox);
    named(TreeView1, "TreeView1");
    TreeView1->setHeaderHidden(true);
    treeLayout->addWidget(TreeView1, 1);

    // Buttons; save and abort in their own frame.
    button(cmdAdd, "cmdAdd", QStringLiteral("تنظيم دسترسي ها"));
    button(cmdEdit, "cmdEdit", QStringLiteral("اصلاح ركورد"));
    button(cmdDelete, "cmdDelete", QStringLiteral("حذف"));
    button(cmdRefresh, "cmdRefresh", QStringLiteral("بازخواني"));
    button(Cmdini, "Cmdini", QStringLiteral("make ini"));
    button(Command6, "Command6", QStringLiteral("كاربر جديد"));
    button(cmdExit, "cmdExit", QStringLiteral("بازگشت"));
    fraSave = new QFrame(this);
    named(fraSave, "fraSave");
    auto *saveLayout = new QHBoxLayout(fraSave);
    saveLayout->setContentsMargins(0, 0, 0, 0);
    button(cmdSave, "cmdSave", QStringLiteral("ذخيره"));
    button(cmdAbort, "cmdAbort", QStringLiteral("انصراف"));
    // Save and abort live in fraSave so that setMode can show or hide both at once.
    cmdSave->setParent(fraSave);
    cmdAbort->setParent(fraSave);
    saveLayout->addWidget(cmdSave);
    saveLayout->addWidget(cmdAbort);

    auto *buttons = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{cmdAdd, cmdEdit, cmdDelete, cmdRefresh, fraSave, Command6, Cmdini})
        buttons->addWidget(w);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);

    auto *left = new QVBoxLayout;
    left->addWidget(SSTab1, 1);
    left->addWidget(fraDetails);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addWidget(treeBox, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(cmdAdd, &QPushButton::clicked, this, &frmSetAccount2::add);
    connect(cmdEdit, &QPushButton::clicked, this, &frmSetAccount2::edit);
    connect(cmdSave, &QPushButton::clicked, this, &frmSetAccount2::save);
    connect(cmdAbort, &QPushButton::clicked, this, &frmSetAccount2::abort);
    connect(cmdDelete, &QPushButton::clicked, this, &frmSetAccount2::remove);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmSetAccount2::refresh);
    connect(Cmdini, &QPushButton::clicked, this, &frmSetAccount2::makeIni);
    connect(cmdExit, &QPushButton::clicked, this, &frmSetAccount2::closeScreen);
    connect(actCollapse, &QAction::triggered, TreeView1, &QTreeWidget::collapseAll);
    connect(actExpand, &QAction::triggered, TreeView1, &QTreeWidget::expandAll);
    // Tree clicks go through clickNode, not through the checkboxes. Right nodes are not
    // user-checkable, so their check state only mirrors the picture.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { clickNode(item); });
    connect(Data_dbGrid, &QTableWidget::currentCellChanged, this, [this] { registrationMoved(); });
    connect(dgrUsers, &QTableWidget::currentCellChanged, this, [this] { userMoved(); });
    connect(dgrUsers->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmSetAccount2::sortUsers);
    // The code label follows the combo, and having no choice clears it.
    connect(dbcUsers, &QComboBox::currentIndexChanged, this, [this] {
        const int code = chosenUserId();
        lblUserCode->setText(code > 0 ? QString::number(code) : QString());
    });
}

void frmSetAccount2::showLoadError(const QString &text, bool network)
{
    ShowMessage(text, MsgCritical, network ? QStringLiteral("خطاي عمومي شبكــه ") : QStringLiteral("خطاي جديد در ارتباط باServer "));
}

bool frmSetAccount2::loadLists()
{
    ProcessGlobals &g = Globals();
    // Without an open security connection nothing is loaded, and the screen closes when it is
    // first shown.
    if (!g.SecurityConnection || g.SecurityConnection->State() != 1) {
        showLoadError(QStringLiteral(" بانك اطلاعاتي  پرسنل نمي تواند  باز گردد  ارتباط با  server برقرار نمي باشد."), true);
        return false;
    }
    try {
        fillUsers(0);
        // The combo lists every user by name.
        dbcUsers->blockSignals(true);
        dbcUsers->clear();
        for (const QStringList &u : std::as_const(m_users))
            dbcUsers->addItem(u.at(1), u.at(0).toInt());
        // With signals blocked, filling the combo and leaving it without a choice do not touch
        // lblUserCode.
        dbcUsers->setCurrentIndex(-1);
        dbcUsers->blockSignals(false);
        // Users and the combo are filled first because fillRegistrations leads to
        // registrationMoved. That call looks up the user in both the combo and the list of every
        // user.
        fillRegistrations(0);
    } catch (const DbError &e) {
        if (e.kind() == DbError::Kind::Connection)
            showLoadError(QStringLiteral(" بانك اطلاعاتي  پرسنل نمي تواند  باز گردد  ارتباط با  server برقرار نمي باشد."), true);
        else
            showLoadError(e.native() + QLatin1Char('\n') + e.message(), false);
        return false;
    }
    return true;
}

void frmSetAccount2::fillUsers(int keepUserId)
{
    // Each m_users row holds the code and then the name, ordered by name. Any earlier sort of the
    // grid is forgotten.
    const RowSet r = Globals().SecurityConnection->rows(QStringLiteral("SELECT DISTINCT UserID, UserName FROM Users ORDER BY UserName"));
    m_users.clear();
    for (int i = 0; i < r.size(); ++i)
        m_users.append({r.value(i, 0).toString(), r.value(i, 1).toString()});
    m_sortColumn = -1;
    m_sortAscending = true;
    // m_syncing silences userMoved while the grid is refilled and the kept row is selected.
    m_syncing = true;
    dgrUsers->setRowCount(static_cast<int>(m_users.size()));
    int keep = -1;
    for (int i = 0; i < m_users.size(); ++i) {
        dgrUsers->setItem(i, 0, cell(m_users.at(i).at(0)));
        dgrUsers->setItem(i, 1, cell(m_users.at(i).at(1)));
        if (m_users.at(i).at(0).toInt() == keepUserId)
            keep = i;
    }
    // The selected row is that of keepUserId, or the first row when that user is not listed.
    if (!m_users.isEmpty())
        dgrUsers->setCurrentCell(keep < 0 ? 0 : keep, 0);
    m_syncing = false;
}

void frmSetAccount2::fillRegistrations(int keepUserId)
{
    // Only registrations of the company's App are loaded, ordered by user code.
    const RowSet r = Globals().SecurityConnection->rows(QStringLiteral("SELECT * FROM V_ZebUsers WHERE App = ? ORDER BY UserID"),
                                                        {Globals().CompanyAppId});
    m_registrations.clear();
    for (int i = 0; i < r.size(); ++i) {
        // Each registration holds, in order: code, name, start, end, active as "1" or "0", the
        // rights digit string and the role string. showRegistration and the grid read these fields
        // by index.
        m_registrations.append({r.value(i, QStringLiteral("UserID")).toString(), r.value(i, QStringLiteral("UserName")).toString(),
                                r.value(i, QStringLiteral("userStartTime")).toString(), r.value(i, QStringLiteral("userEndTime")).toString(),
                                r.value(i, QStringLiteral("userActive")).toInt() != 0 ? QStringLiteral("1") : QStringLiteral("0"),
                                r.value(i, QStringLiteral("UserAccessString")).toString(), r.value(i, QStringLiteral("userRights")).toString()});
    }
    m_syncing = true;
    Data_dbGrid->setRowCount(static_cast<int>(m_registrations.size()));
    int keep = -1;
    for (int i = 0; i < m_registrations.size(); ++i) {
        const QStringList &reg = m_registrations.at(i);
        for (int c = 0; c < 4; ++c)
            Data_dbGrid->setItem(i, c, cell(reg.at(c)));
        Data_dbGrid->setItem(i, 4, cell(reg.at(4) == QLatin1String("1") ? QStringLiteral("فعال") : QStringLiteral("غير فعال")));
        if (reg.at(0).toInt() == keepUserId)
            keep = i;
    }
    m_syncing = false;
    if (!m_registrations.isEmpty()) {
        const int row = keep < 0 ? 0 : keep;
        // setCurrentCell emits no change when the row stays the same, so in that case the details
        // are refreshed directly.
        if (Data_dbGrid->currentRow() == row)
            registrationMoved();
        else
            Data_dbGrid->setCurrentCell(row, 0);
    }
}

void frmSetAccount2::buildTree()
{
    TreeView1->clear();
    m_nodes.clear();
    m_leafKeys.clear();
    // The root has key R and no item name. Nodes whose parent key is not found are put under it.
    auto *root = new QTreeWidgetItem(TreeView1, {QStringLiteral("منوي سيستم پرسنلي ") + GetCompanyName()});
    root->setData(0, KeyRole, kRootKey);
    m_nodes.insert(kRootKey, root);
    const QList<RightsTreeNode> nodes = AccessRightsTree(MenuTable());
    for (const RightsTreeNode &n : nodes) {
        // AccessRightsTree lists parents before their children, so each parent item already exists
        // when a child is added.
        auto *item = new QTreeWidgetItem(m_nodes.value(n.parentKey, root), {n.caption});
        item->setData(0, KeyRole, n.key);
        item->setData(0, ItemRole, n.itemName);
        m_nodes.insert(n.key, item);
    }
    // Every item without children gets its four rights, not granted.
    for (const RightsTreeNode &n : nodes) {
        QTreeWidgetItem *item = m_nodes.value(n.key);
        // Leaves are found from the built tree, and m_leafKeys records them in node order, which
        // is the digit order of the rights string.
        if (item->childCount() != 0)
            continue;
        m_leafKeys << n.key;
        for (const RightKind &r : kRights) {
            auto *right = new QTreeWidgetItem(item, {QString::fromUtf16(r.text)});
            const QString key = n.key + QLatin1String(r.suffix);
            right->setData(0, KeyRole, key);
            right->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            m_nodes.insert(key, right);
            // New right nodes start not granted. This also gives them a picture, which makes them
            // clickable.
            setRight(right, false);
        }
    }
    TreeView1->collapseAll();
}

QTreeWidgetItem *frmSetAccount2::node(const QString &key) const { return m_nodes.value(key); }

int frmSetAccount2::picture(const QTreeWidgetItem *node)
{
    // A null node reads as 0, the same as a node that is not a right.
    return node ? node->data(0, PictureRole).toInt() : 0;
}

void frmSetAccount2::setRight(QTreeWidgetItem *node, bool granted)
{
    if (!node)
        return;
    node->setData(0, PictureRole, granted ? kGranted : kNotGranted);
    node->setCheckState(0, granted ? Qt::Checked : Qt::Unchecked);
}

void frmSetAccount2::clickNode(QTreeWidgetItem *clicked)
{
    // The click is ignored on null, on nodes without a picture, and while the tree is disabled.
    if (!clicked || picture(clicked) == 0 || !TreeView1->isEnabled())
        return;
    const QString key = clicked->data(0, KeyRole).toString();
    // A right's key is its leaf key plus two letters: 20513RAA gives leaf 20513R and kind AA.
    const QString item = key.left(key.size() - 2);
    const QString kind = key.right(2);
    auto right = [&](const char *suffix) { return m_nodes.value(item + QLatin1String(suffix)); };
    // A click flips the right: not granted becomes granted, and granted becomes not granted.
    const bool tick = picture(clicked) == kNotGranted;
    setRight(clicked, tick);
    // This keeps the rights consistent: add, edit and delete need view, and delete needs add and
    // edit. Clearing view clears the other three, granting delete grants all four, and clearing
    // add also clears delete.
    if (kind == QLatin1String("AA")) {
        if (!tick)
            for (const char *s : {"BB", "CC", "DD"})
                setRight(right(s), false);
    } else if (kind == QLatin1String("BB")) {
        if (tick)
            setRight(right("AA"), true);
        else
            setRight(right("DD"), false);
    } else if (kind == QLatin1String("CC")) {
        if (tick)
            setRight(right("AA"), true);
    } else if (kind == QLatin1String("DD")) {
        if (tick)
            for (const char *s : {"AA", "BB", "CC"})
                setRight(right(s), true);
    }
}

// Each leaf becomes one upper-case hex digit of its granted flags. View and edit give 1 + 4 = 5,
// all four give F, and none give 0.
QString frmSetAccount2::rightsFromTree() const
{
    QString digits;
    for (const QString &leaf : m_leafKeys) {
        int value = 0;
        for (const RightKind &r : kRights)
            if (picture(m_nodes.value(leaf + QLatin1String(r.suffix))) == kGranted)
                value += r.flag;
        digits += QString::number(value, 16).toUpper();
    }
    return digits;
}

void frmSetAccount2::rightsToTree(const QString &digits)
{
    // Each right is set from DigitGrants of the leaf's digit and the right's flag. Leaves past the
    // end of the string keep whatever state they had.
    for (int i = 0; i < m_leafKeys.size() && i < digits.size(); ++i)
        for (const RightKind &r : kRights)
            setRight(m_nodes.value(m_leafKeys.at(i) + QLatin1String(r.suffix)), DigitGrants(digits.at(i).toUpper(), r.flag));
}

// The string has one character per role entry in list order; "1010" means the first and third
// entries are checked.
QString frmSetAccount2::rolesFromList() const
{
    QString roles;
    for (int i = 0; i < List1->count(); ++i)
        roles += List1->item(i)->checkState() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
    return roles;
}

// ---- registrations ----

int frmSetAccount2::registrationCount() const { return static_cast<int>(m_registrations.size()); }

int frmSetAccount2::currentRegistration() const
{
    const int row = Data_dbGrid->currentRow();
    // Returns -1 when no row is current or when the row lies outside m_registrations.
    return row >= 0 && row < m_registrations.size() ? row : -1;
}

int frmSetAccount2::currentUserId() const
{
    const int row = currentRegistration();
    return row < 0 ? 0 : m_registrations.at(row).at(0).toInt();
}

bool frmSetAccount2::selectRegistration(int userId)
{
    for (int i = 0; i < m_registrations.size(); ++i)
        if (m_registrations.at(i).at(0).toInt() == userId) {
            Data_dbGrid->setCurrentCell(i, 0);
            return true;
        }
    return false;
}

int frmSetAccount2::chosenUserId() const
{
    // 0 means no user is chosen, which save rejects.
    return dbcUsers->currentIndex() < 0 ? 0 : dbcUsers->currentData().toInt();
}

bool frmSetAccount2::chooseUser(int userId)
{
    const int index = dbcUsers->findData(userId);
    // An unknown code leaves the combo without a choice and returns false.
    dbcUsers->setCurrentIndex(index);
    return index >= 0;
}

void frmSetAccount2::showRegistration(int row)
{
    if (row < 0 || row >= m_registrations.size())
        return;
    const QStringList &reg = m_registrations.at(row);
    // Choosing in the combo also sets the code label. The label is set again from the row, which
    // covers users missing from the combo.
    chooseUser(reg.at(0).toInt());
    lblUserCode->setText(reg.at(0));
    txtStartTime->setText(reg.at(2));
    txtEndTime->setText(reg.at(3));
    chkActive->setChecked(reg.at(4) == QLatin1String("1"));
    const QString roles = reg.at(6);
    for (int i = 0; i < List1->count(); ++i) {
        const int position = List1->item(i)->data(Qt::UserRole).toInt();
        // The role entry at position p reads character p - 1 of the string. A shorter string
        // leaves the remaining entries unchecked.
        List1->item(i)->setCheckState(roles.mid(position - 1, 1) == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
    }
    // The rights are only kept here, not shown. edit() and activate() put them into the tree, so
    // in View mode the tree keeps showing the last rights loaded.
    m_keptRights = reg.at(5);
}

void frmSetAccount2::registrationMoved()
{
    // Ignored while the grids are being filled or synced by code.
    if (m_syncing)
        return;
    const int row = currentRegistration();
    if (row < 0)
        return;
    showRegistration(row);
    // The list of every user follows to the same user.
    m_syncing = true;
    // The user is matched by code text. A registration whose user is not in the list leaves that
    // list where it is.
    const QString code = m_registrations.at(row).at(0);
    for (int i = 0; i < m_users.size(); ++i)
        if (m_users.at(i).at(0) == code) {
            dgrUsers->setCurrentCell(i, dgrUsers->currentColumn() < 0 ? 0 : dgrUsers->currentColumn());
            break;
        }
    m_syncing = false;
}

void frmSetAccount2::userMoved()
{
    if (m_syncing)
        return;
    const int row = dgrUsers->currentRow();
    if (row < 0 || row >= m_users.size())
        return;
    const int code = m_users.at(row).at(0).toInt();
    // In View mode the registration grid is moved with m_syncing set, so registrationMoved does
    // not move this list back; the details are then shown directly. A user with no registration
    // leaves the details unchanged, and in Edit mode nothing follows.
    if (m_mode == Mode::View) {
        m_syncing = true;
        const bool found = selectRegistration(code);
        m_syncing = false;
        if (found)
            showRegistration(currentRegistration());
    } else if (m_mode == Mode::New) {
        // While adding, the list of every user picks the user to register.
        chooseUser(code);
    }
}

void frmSetAccount2::sortUsers(int column)
{
    // Clicking the same column again reverses the order, while a new column starts ascending.
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = column;
    const int row = dgrUsers->currentRow();
    const QString keep = row >= 0 && row < m_users.size() ? m_users.at(row).at(0) : QString();
    std::stable_sort(m_users.begin(), m_users.end(), [column, this](const QStringList &a, const QStringList &b) {
        // Column 0 compares codes as numbers, so 9 sorts before 10. The other column compares
        // names by locale, and the stable sort keeps ties in their previous order.
        const int c = column == 0 ? (a.at(0).toLongLong() < b.at(0).toLongLong() ? -1 : a.at(0).toLongLong() > b.at(0).toLongLong() ? 1 : 0)
                                  : a.at(1).localeAwareCompare(b.at(1));
        return m_sortAscending ? c < 0 : c > 0;
    });
    // The row count is unchanged, so only the cells are rewritten, and the same user stays
    // current.
    m_syncing = true;
    int current = 0;
    for (int i = 0; i < m_users.size(); ++i) {
        dgrUsers->setItem(i, 0, cell(m_users.at(i).at(0)));
        dgrUsers->setItem(i, 1, cell(m_users.at(i).at(1)));
        if (m_users.at(i).at(0) == keep)
            current = i;
    }
    if (!m_users.isEmpty())
        dgrUsers->setCurrentCell(current, 0);
    m_syncing = false;
}

// ---- opening and modes ----

void frmSetAccount2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The one-time setup runs on the first show only.
    if (!m_activated)
        activate();
}

void frmSetAccount2::activate()
{
    m_activated = true;
    SSTab1->setTabText(0, QStringLiteral("ليست كاربران پرسنلي"));
    SSTab1->setTabText(1, QStringLiteral("ليست كلي كاربران"));
    QFont tabFont(QStringLiteral("Nazanin"), 12);
    tabFont.setBold(true);
    SSTab1->tabBar()->setFont(tabFont);
    SSTab1->tabBar()->setTabTextColor(0, Qt::blue);
    SSTab1->tabBar()->setTabTextColor(1, Qt::blue);
    SSTab1->setCurrentIndex(1);
    if (!m_loaded) {
        // The close is queued so the screen closes after the show event has been handled, not from
        // inside it.
        QMetaObject::invokeMethod(this, &frmSetAccount2::closeScreen, Qt::QueuedConnection);
        return;
    }
    // The current registration is shown again and its rights are put into the tree. Until
    // rightsToTree runs, every right in the tree is not granted.
    showRegistration(currentRegistration());
    rightsToTree(m_keptRights);
    setMode(Mode::View);
}

void frmSetAccount2::setMode(Mode mode)
{
    m_mode = mode;
    // Editing enables the details, the tree and the save frame, and locks the registration grid so
    // the row being edited cannot change.
    const bool editing = mode != Mode::View;
    fraSave->setVisible(editing);
    fraDetails->setEnabled(editing);
    TreeView1->setEnabled(editing);
    Data_dbGrid->setEnabled(!editing);
    cmdAdd->setEnabled(!editing && m_loaded);
    cmdRefresh->setEnabled(!editing);
    // Edit and Delete need at least one registration.
    const bool any = !m_registrations.isEmpty();
    cmdEdit->setEnabled(!editing && any);
    cmdDelete->setEnabled(!editing && any);
}

void frmSetAccount2::add()
{
    if (!m_loaded)
        return;
    // A new registration starts with no user, the whole day from 00:00:00 to 23:59:59, active, and
    // no rights.
    dbcUsers->setCurrentIndex(-1);
    lblUserCode->clear();
    txtStartTime->setText(QStringLiteral("00:00:00"));
    txtEndTime->setText(QStringLiteral("23:59:59"));
    m_keptRights.clear();
    chkActive->setChecked(true);
    for (const QString &leaf : std::as_const(m_leafKeys))
        for (const RightKind &r : kRights)
            setRight(m_nodes.value(leaf + QLatin1String(r.suffix)), false);
    setMode(Mode::New);
}

void frmSetAccount2::edit()
{
    if (currentRegistration() < 0)
        return;
    // The stored rights are loaded again, so unsaved clicks left from an aborted edit are not
    // carried over.
    rightsToTree(m_keptRights);
    setMode(Mode::Edit);
}

bool frmSetAccount2::save()
{
    // Only New or Edit mode saves; the return value tells callers whether it did.
    if (m_mode == Mode::View)
        return false;
    const int user = chosenUserId();
    if (user <= 0) {
        ShowMessage(QStringLiteral("كاربر انتخاب نشده است"), MsgExclamation, QStringLiteral("خطاي اپراتور"));
        return false;
    }
    const QString start = txtStartTime->text().trimmed();
    const QString end = txtEndTime->text().trimmed();
    // Same-width hh:mm:ss strings compare as times. 08:00:00 to 17:30:00 passes, and an end equal
    // to the start fails.
    if (!(end > start)) {
        ShowMessage(QStringLiteral("زمان پايان بايد بزرگتر از زمان شروع باشد"), MsgExclamation, TitleText(MessageTitle::Warning));
        return false;
    }
    if (!timeInRange(end)) {
        ShowMessage(QStringLiteral("زمان پايان در محدوده مجاز نيست"), MsgExclamation, TitleText(MessageTitle::Warning));
        return false;
    }
    if (!timeInRange(start)) {
        ShowMessage(QStringLiteral("زمان شروع در محدوده مجاز نيست"), MsgExclamation, TitleText(MessageTitle::Warning));
        return false;
    }
    // The rights are read before the transaction, and the same digits go to the stored procedure
    // and to WriteMenuRights.
    const QString rights = rightsFromTree();
    ProcessGlobals &g = Globals();
    try {
        if (!g.SecurityConnection || !g.CommonConnection)
            throw DbError(DbError::Kind::Connection, QStringLiteral("no connection"));
        // The registration and the rights the login reads change together:
        // the registration is committed only after the rights are.
        Transaction security(*g.SecurityConnection);
        // The arguments follow the procedure's order: code as text, application, active flag,
        // start, end, rights digits, role string.
        QVariantList args{QString::number(user), g.CompanyAppId, chkActive->isChecked() ? 1 : 0, start, end,
                          rights.trimmed(), rolesFromList()};
        // A new registration goes through AppUsers_Insert, and an edit goes through
        // Update_AppUsers.
        g.SecurityConnection->CallSP(m_mode == Mode::New ? QStringLiteral("AppUsers_Insert") : QStringLiteral("Update_AppUsers"), args);
        // The common rights commit in their own transaction. If they throw, the security commit
        // below is not reached.
        WriteMenuRights(*g.CommonConnection, user, dbcUsers->currentText(), g.SystemLocationSerial, rights);
        security.commit();
    } catch (const DbError &e) {
        switch (e.kind()) {
        case DbError::Kind::Duplicate:
            ShowMessage(QStringLiteral("اين نام يا كد يا كلمه عبور قبلا وارد شده است"), MsgExclamation, TitleText(MessageTitle::Warning));
            break;
        case DbError::Kind::Conflict:
            ShowMessage(QStringLiteral("اطلاعات اين ركورد توسط كاربر ديگري تغيير كرده و تغييرات شما اعمال نخواهد شد لطفا دوباره سعي كنيد"),
                        48, TitleText(MessageTitle::Warning));
            // A conflict drops the edit and returns to View, showing the registration as stored.
            abort();
            return false;
        case DbError::Kind::Required:
            ShowMessage(QStringLiteral("كدشناسائي و كلمه عبور و نام كاربر حتما بايد وارد شود"), MsgExclamation, TitleText(MessageTitle::Warning));
            break;
        default:
            ShowMessage(e.userMessage(), MsgExclamation, TitleText(MessageTitle::Warning));
            break;
        }
        return false;
    }
    try {
        // Reloading keeps the saved user current. A failure here is only reported, because the
        // save itself succeeded.
        fillRegistrations(user);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgExclamation, TitleText(MessageTitle::Warning));
    }
    setMode(Mode::View);
    return true;
}

void frmSetAccount2::abort()
{
    setMode(Mode::View);
    showRegistration(currentRegistration());
}

bool frmSetAccount2::remove()
{
    const int row = currentRegistration();
    // Deleting is allowed only in View mode, on a current registration, and after confirmation.
    if (row < 0 || m_mode != Mode::View)
        return false;
    if (!ask(this, QStringLiteral("اين كاربر حذف شود؟"), QStringLiteral("پيام")))
        return false;
    const int user = m_registrations.at(row).at(0).toInt();
    ProcessGlobals &g = Globals();
    try {
        Transaction security(*g.SecurityConnection);
        // Only the registration for this application is removed; the user's row in Users is not
        // touched here.
        g.SecurityConnection->exec(QStringLiteral("DELETE FROM AppUsers WHERE UserID = ? AND App = ?"), {user, g.CompanyAppId});
        RemoveUserRights(*g.CommonConnection, user, g.SystemLocationSerial);
        security.commit();
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgExclamation, TitleText(MessageTitle::Warning));
        return false;
    }
    // refresh keeps the current user when it can. With that user just removed, fillRegistrations
    // falls back to the first row.
    refresh();
    return true;
}

void frmSetAccount2::refresh()
{
    try {
        // The current user stays selected if still registered.
        fillRegistrations(currentUserId());
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgExclamation, TitleText(MessageTitle::Warning));
    }
    // Re-applying View updates Edit and Delete for the new registration count. In New or Edit mode
    // the buttons stay as they are.
    if (m_mode == Mode::View)
        setMode(Mode::View);
}

void frmSetAccount2::makeIni()
{
    // The wait cursor covers SaveAllIniData and is restored even when there is no main connection.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (Globals().MainConnection)
        Globals().MainConnection->SaveAllIniData();
    QApplication::restoreOverrideCursor();
}

void frmSetAccount2::closeScreen()
{
    // Inside an MDI area the sub-window is closed, taking the screen with it. Elsewhere the widget
    // closes itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void RegisterUserAdminScreens()
{
    // Each name is paired with a factory that makes a fresh screen. Neither factory uses the host
    // passed in.
    RegisterScreen(QStringLiteral("frmSetAccount2"), [](ScreenHost &) { return new frmSetAccount2; });
    RegisterScreen(QStringLiteral("frmUsersInThisApp"), [](ScreenHost &) { return new frmUsersInThisApp; });
}
