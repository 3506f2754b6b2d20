// The employee-file screens reached from the main window's menus by an
// ordinary user whose rights open them (SQLite, or the server with
// PERSONNEL_TEST_ENGINE=pg): each item opens its own screen, never the
// "not built yet" window.

#include "app/mainwindow.h"
#include "personnel/frmmadarek.h"
#include "personnel/frmotherinfo.h"
#include "personnel/frmtarfitanbih.h"
#include "personnel/frmunactivenew.h"
#include "personnel/frmupdatepersonelid.h"
#include "reports/frmpersonellist.h"
#include "security/access.h"
#include "session/accessitems.h"
#include "session/globals.h"
#include "session/menutable.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"
#include "ui/screenhost.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

// Test class for the employee menus: m_t owns the test target that supplies the database
// connection, and m_prompts is created once in initTestCase and kept until cleanupTestCase.
class TestEmployeeMenus : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    std::unique_ptr<RecordingPrompts> m_prompts;

private Q_SLOTS:
    // Runs once. The target is set up with the admin password and every access item before the
    // personnel connection is opened into Globals().MainConnection. The Register calls come before
    // any test, so each menu item triggered below has a screen to open.
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init(u"admin-pass"_s, AllAccessItems());
        Globals().MainConnection = m_t->open(DatabaseKind::Personnel);
        m_prompts = std::make_unique<RecordingPrompts>();
        RegisterRenumberScreen();
        RegisterActivationScreen();
        RegisterCommendationScreen();
        RegisterDocumentScreens();
        RegisterSupplementaryScreens();
        RegisterPersonnelListScreen();
    }

    // Tears down in reverse order: rights first, then the shared connection, which is dropped
    // before m_t because the target opened it.
    void cleanupTestCase()
    {
        AccessList::instance().clear();
        Globals().MainConnection.reset();
        m_prompts.reset();
        m_t.reset();
    }

    void menuOpensTheScreen_data()
    {
        // Each row names a menu item, the menu that holds it, the object name the opened screen
        // must carry (compared without case), and the table whose rights the screen needs; two
        // rows share the table personel.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("table");
        QTest::newRow("kinds of documents") << "MnuMadarek" << "mnu1" << "frmmadarek" << "KindMadarek";
        QTest::newRow("employees' documents") << "MNUPersonnelMadarek" << "mnu1" << "frmPidMadarek" << "PersonelMadarek";
        QTest::newRow("supplementary information") << "mnuOtherInfo" << "mnu1" << "FrmOtherInfo" << "Personel_Emails";
        QTest::newRow("talents") << "mnuTalents" << "mnu1" << "frmTalents" << "Vision";
        QTest::newRow("language skills") << "mnuPersonelLanguageSkill" << "mnu1" << "frmPersonelLanguageSkill" << "Personel_Language";
        QTest::newRow("activation") << "mnuUnActiveNEW" << "mnu1" << "frmUnActiveNew" << "UnActive";
        QTest::newRow("renumbering") << "mnuupdatepid" << "mnu2" << "frmupdatepersonelid" << "personel";
        QTest::newRow("commendations") << "mnu208" << "mnu2" << "frmTarfiTanbih" << "TarfiTanbih";
        QTest::newRow("personnel lists") << "mnu301" << "mnu3" << "frmPersonelList" << "personel";
    }

    void menuOpensTheScreen()
    {
        QFETCH(QString, item);
        QFETCH(QString, parent);
        QFETCH(QString, form);
        QFETCH(QString, table);
        // The super-user flag is cleared so only the rows below decide. Each row is a name
        // followed by Enabled, Ins, Upd and Del: the parent menu and personel are view-only, while
        // the item and its table get all four rights.
        AccessList::instance().IsSuperUser = false;
        AccessList::instance().setRows({{parent, u"1"_s, u"0"_s, u"0"_s, u"0"_s},
                                        {item, u"1"_s, u"1"_s, u"1"_s, u"1"_s},
                                        {u"personel"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s},
                                        {table, u"1"_s, u"1"_s, u"1"_s, u"1"_s}});
        // A fresh window for each data row; ApplyMenuAccess runs before show, so the item's state
        // already reflects the rows when it is looked up.
        MDIfrmPersonel main;
        main.ApplyMenuAccess();
        main.resize(1300, 900);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QAction *action = main.menuAction(item);
        QVERIFY(action);
        // Visible alone is not enough; the ordinary user must also be able to trigger the item.
        QVERIFY(action->isVisible() && action->isEnabled());
        action->trigger();
        // Exactly one sub-window: the item opens one screen and nothing alongside it.
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        QWidget *screen = main.mdiArea()->subWindowList().constFirst()->widget();
        // For example, frmPidMadarek must match the widget's object name in any letter case.
        QCOMPARE(screen->objectName().toLower(), form.toLower());
        // Every label of the screen is checked for the placeholder window's text, so a fallback
        // screen that carries the right object name still fails here.
        for (QLabel *l : screen->findChildren<QLabel *>())
            QVERIFY(!l->text().contains(u"هنوز ساخته نشده است"_s));
        // Sub-windows are closed while main is still alive, before it is destroyed at the end of
        // the row.
        main.mdiArea()->closeAllSubWindows();
    }

    // Esc and "انصراف" close the screen, not the main window.
    void escapeClosesOnlyTheScreen()
    {
        // Rights only for the renumbering and personnel-list items and their parent menus.
        AccessList::instance().IsSuperUser = false;
        AccessList::instance().setRows({{u"mnu2"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s}, {u"mnuupdatepid"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s},
                                        {u"mnu3"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s}, {u"mnu301"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s}});
        MDIfrmPersonel main;
        main.ApplyMenuAccess();
        main.resize(1300, 900);
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        main.menuAction(u"mnuupdatepid"_s)->trigger();
        auto *renumber = qobject_cast<frmupdatepersonelid *>(main.mdiArea()->subWindowList().constFirst()->widget());
        QVERIFY(renumber);
        // Escape goes to the new-number field, not to the screen itself, so it has to reach the
        // screen from a focused child.
        QTest::keyClick(renumber->Txtnewpid, Qt::Key_Escape);
        // Polled, because the sub-window may go away only after events are processed; the main
        // window must still be visible afterwards.
        QTRY_COMPARE(main.mdiArea()->subWindowList().size(), 0);
        QVERIFY(main.isVisible());
        main.menuAction(u"mnu301"_s)->trigger();
        auto *lists = qobject_cast<frmPersonelList *>(main.mdiArea()->subWindowList().constFirst()->widget());
        QVERIFY(lists);
        // The same check, this time through the lists screen's cancel button.
        QTest::mouseClick(lists->Cmdcancel, Qt::LeftButton);
        QTRY_COMPARE(main.mdiArea()->subWindowList().size(), 0);
        QVERIFY(main.isVisible());
    }

    // Without the right the item is not offered.
    void noRightNoItem()
    {
        // The user has mnu2 and mnu208 but no row for mnuupdatepid.
        AccessList::instance().IsSuperUser = false;
        AccessList::instance().setRows({{u"mnu2"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s}, {u"mnu208"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s}});
        MDIfrmPersonel main;
        main.ApplyMenuAccess();
        // The action exists even without the right; it only has to be hidden or disabled, and no
        // show is needed since ApplyMenuAccess alone sets that.
        QAction *action = main.menuAction(u"mnuupdatepid"_s);
        QVERIFY(action);
        QVERIFY(!action->isVisible() || !action->isEnabled());
    }
};

// Creates the application the widgets need and runs each private slot of the class in order.
QTEST_MAIN(TestEmployeeMenus)
#include "tst_employeemenus.moc"
