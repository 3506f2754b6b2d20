// Screen rights, help topics and the menu-item tool on a real installation
// (SQLite, or the server with PERSONNEL_TEST_ENGINE=pg).

#include "app/mainwindow.h"
#include "dataview/cxdataview.h"
#include "dataview/formaccess.h"
#include "db/provision.h"
#include "security/access.h"
#include "security/frmmnunameverify.h"
#include "session/connections.h"
#include "session/globals.h"
#include "session/accessitems.h"
#include "session/menutable.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"
#include "ui/help.h"
#include "ui/screenhost.h"

#include <QAction>
#include <QMdiArea>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTime>
#include <QVBoxLayout>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

using namespace Qt::StringLiterals;

// Fixture for the main-window tests. m_program is a temporary folder used as the program folder,
// so the help tests write their pages under it. m_messages collects the text of each message the
// prompts are asked to show; tests clear it before an action and inspect it afterwards.
class TestMainWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<RecordingPrompts> m_prompts;
    std::unique_ptr<TestTarget> m_t;
    QTemporaryDir m_program;
    QStringList m_messages;

private Q_SLOTS:
    // Provisions the target with force set, password p and every access item, then points the
    // process globals at that target and at the temporary program folder. The message hook records
    // the text and answers Ok, so no test blocks on a dialog. OpenCommonConnection comes last
    // because it follows the target just stored in the globals.
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        InitOptions o;
        o.adminPassword = QStringLiteral("p");
        o.force = true;
        o.accessItems = AllAccessItems();
        provisioning::init(m_t->target(), o);
        ProcessGlobals &g = Globals();
        g.target = m_t->target();
        g.programFolder = m_program.path();
        m_prompts = std::make_unique<RecordingPrompts>();
        m_prompts->onMessage = [this](const QString &text, int, const QString &) {
            m_messages << text;
            return AnswerOk;
        };
        QVERIFY(OpenCommonConnection());
    }

    void cleanupTestCase()
    {
        // Closes the common connection before the prompts and the target are released.
        CloseConnection(Globals().CommonConnection);
        m_prompts.reset();
        m_t.reset();
    }

    void screenRights_data()
    {
        // Each row gives the screen item's four cells and whether the skip flag is passed; the
        // expected list covers new, edit, delete, save and abort. For example, add only (1,1,0,0)
        // leaves new, save and abort on and edit and delete off. Save and abort follow whichever
        // of Ins, Upd or Del is granted. With the skip flag every button is off, even under full
        // rights.
        QTest::addColumn<QStringList>("cells"); // Enabled, Ins, Upd, Del of the screen's item
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QList<bool>>("enabled"); // new, edit, delete, save, abort
        QTest::newRow("all") << QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s} << false << QList<bool>{true, true, true, true, true};
        QTest::newRow("view only") << QStringList{u"1"_s, u"0"_s, u"0"_s, u"0"_s} << false << QList<bool>{false, false, false, false, false};
        QTest::newRow("add only") << QStringList{u"1"_s, u"1"_s, u"0"_s, u"0"_s} << false << QList<bool>{true, false, false, true, true};
        QTest::newRow("edit and delete") << QStringList{u"1"_s, u"0"_s, u"1"_s, u"1"_s} << false << QList<bool>{false, true, true, true, true};
        QTest::newRow("lookup skipped") << QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s} << true << QList<bool>{false, false, false, false, false};
    }

    void screenRights()
    {
        QFETCH(QStringList, cells);
        QFETCH(bool, skip);
        QFETCH(QList<bool>, enabled);
        AccessList::instance().IsSuperUser = false;
        // Two rows: frmPlain with this row's cells, and personel with Enabled and Upd only, which
        // the data-view check below uses.
        AccessList::instance().setRows({QStringList{QStringLiteral("frmPlain")} + cells, QStringList{u"personel"_s, u"1"_s, u"0"_s, u"1"_s, u"0"_s}});
        QWidget screen;
        screen.setObjectName(QStringLiteral("frmPlain"));
        const QStringList names{u"cmdNewRecord"_s, u"cmdEdit"_s, u"cmdDelete"_s, u"cmdSave"_s, u"cmdabort"_s};
        QList<QPushButton *> buttons;
        for (const QString &n : names) {
            auto *b = new QPushButton(&screen);
            b->setObjectName(n);
            buttons << b;
        }
        // Kind 0 with no view looks the screen up by its object name frmPlain and sets the buttons
        // it finds by their names.
        SetFormAccess(&screen, 0, nullptr, skip);
        for (int i = 0; i < names.size(); ++i)
            QVERIFY2(buttons.at(i)->isEnabled() == enabled.at(i), qPrintable(names.at(i)));
        // A screen with a data view takes the view's table right.
        auto personnel = m_t->open(DatabaseKind::Personnel);
        CXDataView dv(*personnel);
        dv.setTableName(QStringLiteral("personel"));
        SetFormAccess(&screen, 1, &dv, skip);
        // Kind 1 takes the right from the view's table personel rather than from frmPlain: 10
        // without the skip flag and 8 with it, in every row whatever frmPlain's cells are.
        QCOMPARE(dv.AccessRight(), skip ? 8 : 10);
        // Any other kind says so.
        m_messages.clear();
        // Exactly one message, whose text includes its trailing space.
        SetFormAccess(&screen, 2, nullptr, false);
        QCOMPARE(m_messages, QStringList{QStringLiteral("Error in Users Access !!! ")});
        // Cleared so the next row and later tests do not inherit these rights.
        AccessList::instance().clear();
    }

    void backupFromTheSystemMenu_data()
    {
        // Cells of mnuU, the users item; only the row with all four rights expects the backup item
        // to be visible.
        QTest::addColumn<QStringList>("usersRight"); // Enabled, Ins, Upd, Del of the users screen
        QTest::addColumn<bool>("offered");
        QTest::newRow("administrator") << QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s} << true;
        QTest::newRow("views the users only") << QStringList{u"1"_s, u"0"_s, u"0"_s, u"0"_s} << false;
        QTest::newRow("no right on the users") << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s} << false;
    }

    // Whoever may manage the users backs the databases up from the system
    // menu into a file of their choice.
    void backupFromTheSystemMenu()
    {
        QFETCH(QStringList, usersRight);
        QFETCH(bool, offered);
        AccessList::instance().IsSuperUser = false;
        // mnuU is the only row, so nothing else can make the backup item visible.
        AccessList::instance().setRows({QStringList{u"mnuU"_s} + usersRight});
        MDIfrmPersonel window;
        window.ApplyMenuAccess();
        auto *backup = window.findChild<QAction *>(u"mnuBackup"_s);
        QVERIFY(backup);
        QCOMPARE(backup->isVisible(), offered);
        // Cleared before the early return so every row leaves the list empty; the backup below is
        // triggered with no rights in the list.
        AccessList::instance().clear();
        if (!offered)
            return;
        QTemporaryDir out;
        const QString file = out.filePath(u"nightly.tgz"_s);
        // Queues the path the file prompt hands back when the backup asks where to write.
        m_prompts->fileNames << file;
        m_messages.clear();
        backup->trigger();
        // One message, and it names the chosen file.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().contains(file), qPrintable(m_messages.first()));
        // The archive is listed with the system tar; the names are sorted so the order tar writes
        // them in does not matter.
        QProcess tar;
        tar.start(u"tar"_s, {u"-tzf"_s, file});
        QVERIFY(tar.waitForFinished(60000));
        QStringList members = QString::fromUtf8(tar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        members.sort();
        // Each of the three databases carries the engine's suffix, .sqlite for SQLite and .pgdump
        // for the server, beside manifest.json.
        const QString suffix = m_t->target().engine == Engine::Sqlite ? u".sqlite"_s : u".pgdump"_s;
        QCOMPARE(members, (QStringList{u"common"_s + suffix, u"manifest.json"_s, u"personnel"_s + suffix, u"security"_s + suffix}));
        // Nowhere to write: said in Persian, nothing left behind.
        m_prompts->fileNames << out.filePath(u"missing/folder/x.tgz"_s);
        m_messages.clear();
        backup->trigger();
        // Still exactly one message, now the Persian failure text instead of the file name.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().startsWith(u"پشتيبان گيري انجام نشد"_s), qPrintable(m_messages.first()));
    }

    void helpTopics()
    {
        // A topic whose page does not exist returns false. Topics use backslashes and are resolved
        // under help in the program folder, here help/Html.
        QVERIFY(!ShowHelpTopic(QStringLiteral("Html\\missing.htm")));
        QDir(m_program.path()).mkpath(QStringLiteral("help/Html"));
        QFile page(m_program.filePath(QStringLiteral("help/Html/city.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>شهرها</title></head><body>راهنماي شهرها</body></html>");
        page.close();
        // Now the page exists, so the call returns true.
        QVERIFY(ShowHelpTopic(QStringLiteral("Html\\city.htm")));
        auto *window = qobject_cast<QTextBrowser *>(QApplication::activeWindow() ? QApplication::activeWindow() : nullptr);
        Q_UNUSED(window)
        QTextBrowser *help = nullptr;
        // The help window is found by its object name helpWindow among the top-level widgets; the
        // last match wins.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("helpWindow"))
                help = qobject_cast<QTextBrowser *>(w);
        QVERIFY(help);
        // It must show the page's body text.
        QVERIFY(help->toPlainText().contains(QStringLiteral("راهنماي شهرها")));
        // Paths out of the help folder are not followed.
        QVERIFY(!ShowHelpTopic(QStringLiteral("..\\..\\etc\\passwd")));
    }

    // A screen whose opening fails on the database says so; the program and
    // the other windows go on.
    void failingScreenIsReported()
    {
        // Finds the menu entry named mnuCity so its target screen name can be used for
        // registration.
        const MenuItemSpec *city = nullptr;
        for (const MenuItemSpec &item : MenuTable())
            if (item.nameText() == QLatin1String("mnuCity"))
                city = &item;
        QVERIFY(city);
        auto database = m_t->open(DatabaseKind::Common);
        // This factory queries a table that does not exist, so opening the screen fails on the
        // database. It captures the local database by reference, which is why it is replaced
        // before the function ends.
        RegisterScreen(city->targetText(), [&database](ScreenHost &) -> QWidget * {
            database->scalar(QStringLiteral("SELECT COUNT(*) FROM no_such_table"));
            return new QWidget;
        });
        MDIfrmPersonel main;
        m_messages.clear();
        QAction *action = main.menuAction(QStringLiteral("mnuCity"));
        QVERIFY(action);
        action->trigger();
        // No sub-window is left, and one non-empty message reports the failure; its exact wording
        // is not checked.
        QCOMPARE(main.mdiArea()->subWindowList().size(), 0);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(!m_messages.constFirst().isEmpty());
        // Registered again without the fault, the same item opens its window.
        RegisterScreen(city->targetText(), [](ScreenHost &) -> QWidget * { return new QWidget; });
        action->trigger();
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        // An empty factory replaces the test's lambda, whose captured database does not outlive
        // this function.
        RegisterScreen(city->targetText(), {});
    }

    void menuItemTool()
    {
        auto common = m_t->open(DatabaseKind::Common);
        // One menu item the database lost, one caption that changed.
        common->exec(QStringLiteral("DELETE FROM uUserAccess WHERE AccessNO = (SELECT AccessNO FROM uAccess WHERE Name = 'mnuCity')"));
        common->exec(QStringLiteral("DELETE FROM uAccess WHERE Name = 'mnuCity'"));
        // The caption change gives the update compare exactly one difference to find.
        common->exec(QStringLiteral("UPDATE uAccess SET Sharh = 'old caption' WHERE Name = 'mnu106'"));
        MDIfrmPersonel main;
        // The tool is built on the main window and shown, and it must be active before any clicks
        // are sent.
        FrmMnuNameVerify tool(main);
        tool.show();
        QVERIFY(QTest::qWaitForWindowActive(&tool));
        // Without a connection the buttons do nothing.
        QTest::mouseClick(tool.CmdData, Qt::LeftButton);
        // No rows are listed before connecting.
        QCOMPARE(tool.GrdData->rowCount(), 0);
        // The administrator types the server's password (a file database needs none) and connects.
        QTest::mouseClick(tool.txtPass, Qt::LeftButton);
        // Ctrl+A then Delete clears whatever the field holds before the password is typed.
        QTest::keyClick(tool.txtPass, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(tool.txtPass, Qt::Key_Delete);
        QTest::keyClicks(tool.txtPass, qEnvironmentVariable("PGPASSWORD"));
        QTest::mouseClick(tool.cmdConnect, Qt::LeftButton);
        QVERIFY(tool.connected());
        QTest::mouseClick(tool.CmdData, Qt::LeftButton);
        // Once connected, the data button lists one row per entry of MenuTable.
        QCOMPARE(tool.GrdData->rowCount(), int(MenuTable().size()));
        // With only-compare checked, Insert lists the missing items instead of writing them: one
        // row, with mnuCity in column 1.
        QTest::mouseClick(tool.ChkJustCompareInsert, Qt::LeftButton);
        QVERIFY(tool.ChkJustCompareInsert->isChecked());
        QTest::mouseClick(tool.CmdInsert, Qt::LeftButton);
        QCOMPARE(tool.GrdData->rowCount(), 1);
        QCOMPARE(tool.GrdData->item(0, 1)->text(), QStringLiteral("mnuCity"));
        // In the same way, Update lists only the changed caption, with mnu106 in column 0.
        QTest::mouseClick(tool.ChkJustCompareUpdate, Qt::LeftButton);
        QTest::mouseClick(tool.CmdUpdate, Qt::LeftButton);
        QCOMPARE(tool.GrdData->rowCount(), 1);
        QCOMPARE(tool.GrdData->item(0, 0)->text(), QStringLiteral("mnu106"));
        // Both boxes are unchecked, so the next Insert and Update write to uAccess.
        QTest::mouseClick(tool.ChkJustCompareInsert, Qt::LeftButton);
        QTest::mouseClick(tool.ChkJustCompareUpdate, Qt::LeftButton);
        QVERIFY(!tool.ChkJustCompareInsert->isChecked() && !tool.ChkJustCompareUpdate->isChecked());
        QTest::mouseClick(tool.CmdInsert, Qt::LeftButton);
        QTest::mouseClick(tool.CmdUpdate, Qt::LeftButton);
        // mnuCity is back exactly once with Type Mnu, and mnu106 has the caption the tool writes
        // instead of old caption.
        QCOMPARE(common->scalar(QStringLiteral("SELECT COUNT(*) FROM uAccess WHERE Name = 'mnuCity' AND Type = 'Mnu'")).toInt(), 1);
        QCOMPARE(common->scalar(QStringLiteral("SELECT Sharh FROM uAccess WHERE Name = 'mnu106'")).toString(), QStringLiteral("اطلاعات پرسنلي"));
        // The count taken before a repeated Insert, to compare against after it.
        const int items = common->scalar(QStringLiteral("SELECT COUNT(*) FROM uAccess")).toInt();
        QTest::mouseClick(tool.CmdInsert, Qt::LeftButton); // nothing new the second time
        QCOMPARE(common->scalar(QStringLiteral("SELECT COUNT(*) FROM uAccess")).toInt(), items);
    }

    // The help window belongs to the main window: closing the program closes
    // it (it no longer keeps the process and its lock alive).
    void helpClosesWithTheProgram()
    {
        // Writes help/Html/index.htm under the program folder, so F1 has a page to show.
        QDir(m_program.path()).mkpath(QStringLiteral("help/Html"));
        QFile page(m_program.filePath(QStringLiteral("help/Html/index.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><title>راهنما</title></head><body>فهرست</body></html>");
        page.close();
        // Allocated with new so it can be closed and then deleted explicitly while the QPointer
        // watches the help window.
        auto *main = new MDIfrmPersonel;
        main->show();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClick(main, Qt::Key_F1);
        QTextBrowser *help = nullptr;
        // Only a visible helpWindow counts, so a hidden one left over from an earlier test is not
        // taken for this one.
        for (QWidget *w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("helpWindow") && w->isVisible())
                help = qobject_cast<QTextBrowser *>(w);
        QVERIFY(help);
        // The help's top-level window has the main window as its parent.
        QCOMPARE(help->window()->parentWidget(), main);
        QPointer<QTextBrowser> alive(help);
        QVERIFY(main->close());
        // After close, the help is either gone or at least hidden.
        QVERIFY(!alive || !alive->isVisible());
        delete main;
        // Deleting the main window deletes the help with it, so the guarded pointer is null.
        QVERIFY(!alive);
    }

    // The status bar: the clock moves, NUM and CAPS follow what is typed,
    // the version panel has its tool tip.
    void statusBarPanels()
    {
        MDIfrmPersonel main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // Both lock panels always show their fixed captions; whether a lock is on is shown by
        // whether its label is enabled.
        QCOMPARE(main.statusText(QStringLiteral("NUM")), QStringLiteral("NUM"));
        QCOMPARE(main.statusText(QStringLiteral("CAPS")), QStringLiteral("CAPS"));
        auto *caps = main.findChild<QLabel *>(QStringLiteral("CAPS"));
        auto *num = main.findChild<QLabel *>(QStringLiteral("NUM"));
        QVERIFY(caps && num);
        // CAPS starts off.
        QVERIFY(!caps->isEnabled());
        QTest::keyClick(&main, 'A'); // an upper-case letter without Shift
        QVERIFY(caps->isEnabled());
        // A lower-case letter then turns CAPS off again.
        QTest::keyClick(&main, 'a');
        QVERIFY(!caps->isEnabled());
        // Home from the keypad leaves NUM off, and keypad 7 turns it on.
        QTest::keyClick(&main, Qt::Key_Home, Qt::KeypadModifier);
        QVERIFY(!num->isEnabled());
        QTest::keyClick(&main, Qt::Key_7, Qt::KeypadModifier);
        QVERIFY(num->isEnabled());
        // The clock panel is set to a placeholder and must show the current HH:mm within three
        // seconds, so the clock has to refresh on its own.
        main.setStatusText(QStringLiteral("MyTime"), QStringLiteral("--:--"));
        QTRY_COMPARE_WITH_TIMEOUT(main.statusText(QStringLiteral("MyTime")), QTime::currentTime().toString(QStringLiteral("HH:mm")), 3000);
        main.setStatusText(QStringLiteral("Version"), QStringLiteral("نسخه : 1.2.3"));
        // The version panel's tool tip carries the same text as the panel.
        QCOMPARE(main.findChild<QLabel *>(QStringLiteral("Version"))->toolTip(), QStringLiteral("نسخه : 1.2.3"));
    }

    // Ctrl+P opens the employee file even while a data view has the focus;
    // the view's print does not take the menu's key.
    void menuKeysWinOverDataViews()
    {
        auto personnel = m_t->open(DatabaseKind::Personnel);
        int printed = 0;
        // The print handler only counts calls, so printing can be observed without a printer.
        CXDataView::setPrintHandler([&printed](CXDataView &) { ++printed; });
        std::unique_ptr<CXDataView> view;
        // frmcity, opened by mnuCity, hosts a data view over the city table with one field. The
        // view is kept in the outer unique_ptr so the test can reach its grid and buttons.
        RegisterScreen(QStringLiteral("frmcity"), [&](ScreenHost &) -> QWidget * {
            auto *w = new QWidget;
            auto *l = new QVBoxLayout(w);
            auto *grid = new QWidget(w);
            auto *commands = new QWidget(w);
            l->addWidget(grid);
            l->addWidget(commands);
            view = std::make_unique<CXDataView>(*personnel);
            view->Init(grid, nullptr, commands, nullptr, 255);
            view->setTableName(QStringLiteral("city"));
            view->setAccessRight(15);
            view->addField(QStringLiteral("Cityname"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام شهر");
            view->Refresh();
            return w;
        });
        // frmPersonnel is a blank widget; the test only needs its sub-window to appear.
        RegisterScreen(QStringLiteral("frmPersonnel"), [](ScreenHost &) -> QWidget * { return new QWidget; });
        // A user who may open both windows.
        AccessList::instance().setRows({{u"mnu1"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s},
                                        {u"mnu106"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s},
                                        {u"mnuCity"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s}});
        {
            // Scoped so the main window is destroyed before the rights, the print handler and the
            // registrations are reset below.
            MDIfrmPersonel main;
            main.ApplyMenuAccess();
            main.show();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            main.menuAction(QStringLiteral("mnuCity"))->trigger();
            QVERIFY(view && view->Grid());
            view->Grid()->setFocus();
            QVERIFY(view->Grid()->hasFocus());
            // Ctrl+P sent to the focused grid must still reach the main window's menu.
            QTest::keyClick(view->Grid(), Qt::Key_P, Qt::ControlModifier);
            bool employeeFile = false;
            // Sub-window names are compared without case to find frmPersonnel.
            for (QMdiSubWindow *sub : main.mdiArea()->subWindowList())
                if (sub->objectName().compare(QLatin1String("frmPersonnel"), Qt::CaseInsensitive) == 0)
                    employeeFile = true;
            QVERIFY(employeeFile);
            // The view did not print on Ctrl+P.
            QCOMPARE(printed, 0);
            // The view's own keys still work: F5 refreshes, its Print button prints.
            QTest::mouseClick(view->commandButton(CmdPrint), Qt::LeftButton);
            // The view's own Print button still reaches the handler.
            QCOMPARE(printed, 1);
            // The view is destroyed while main and the widgets it was built on still exist.
            view.reset();
        }
        view.reset();
        AccessList::instance().clear();
        // Global hooks and registrations are reset so later tests start without them.
        CXDataView::setPrintHandler({});
        RegisterScreen(QStringLiteral("frmcity"), {});
        RegisterScreen(QStringLiteral("frmPersonnel"), {});
    }

    // An employee screen opened from the menu key comes up at the size its
    // content asks for, centred in the main window's client area; in a small
    // main window it is no bigger than that area, and still centred.
    void screenOpensSizedAndCentred_data()
    {
        QTest::addColumn<QSize>("mainSize");
        QTest::addColumn<bool>("roomy");
        // In roomy the client area is larger than the screen asks for; cramped, at 520 by 360, is
        // smaller than the screen's size hint in at least one direction.
        QTest::newRow("roomy") << QSize(1400, 900) << true;
        QTest::newRow("cramped") << QSize(520, 360) << false;
    }

    void screenOpensSizedAndCentred()
    {
        QFETCH(QSize, mainSize);
        QFETCH(bool, roomy);
        auto personnel = m_t->open(DatabaseKind::Personnel);
        std::unique_ptr<CXDataView> view;
        // The employee screen is built right to left: a command strip, then a grid and a details
        // panel stretched 2 to 3. A data view over personel with eight text fields sits on them,
        // and its right is read by GetAccessRight when the factory runs.
        RegisterScreen(QStringLiteral("frmPersonnel"), [&](ScreenHost &) -> QWidget * {
            auto *w = new QWidget;
            w->setLayoutDirection(Qt::RightToLeft);
            auto *l = new QVBoxLayout(w);
            auto *commands = new QWidget(w);
            auto *grid = new QWidget(w);
            auto *details = new QWidget(w);
            l->addWidget(commands);
            l->addWidget(grid, 2);
            l->addWidget(details, 3);
            view = std::make_unique<CXDataView>(*personnel);
            view->Init(grid, details, commands, nullptr, 223);
            view->setTableName(QStringLiteral("personel"));
            view->setAccessRight(GetAccessRight(QStringLiteral("personel")));
            const QList<QPair<QString, QString>> fields{
                {u"Personelid"_s, u"كد پرسنلي"_s},    {u"PersOnelName"_s, u"نام"_s}, {u"PersonelFamily"_s, u"نام خانوادگي"_s},
                {u"FatherName"_s, u"نام پدر"_s},      {u"CodeMelli"_s, u"كد ملي"_s}, {u"IDNumber"_s, u"شماره شناسنامه"_s},
                {u"Mobile"_s, u"تلفن همراه"_s},       {u"Tel"_s, u"تلفن"_s}};
            for (const auto &[name, caption] : fields)
                view->addField(name, QStringLiteral("TextBox")).Caption = caption;
            view->Refresh();
            return w;
        });
        // An ordinary user who may open the employee file.
        AccessList::instance().IsSuperUser = false;
        // The personel row grants all four rights, which GetAccessRight picks up when the menu key
        // opens the screen.
        AccessList::instance().setRows({{u"mnu1"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s},
                                        {u"mnu106"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s},
                                        {u"personel"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s}});
        {
            MDIfrmPersonel main;
            main.ApplyMenuAccess();
            main.resize(mainSize);
            main.show();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            // Ctrl+P opens the employee file, as in the previous test.
            QTest::keyClick(&main, Qt::Key_P, Qt::ControlModifier);
            QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
            QMdiSubWindow *sub = main.mdiArea()->subWindowList().constFirst();
            // The view must have built its details panel and shown it.
            QVERIFY(view && view->detailsPanel() && view->detailsPanel()->isVisible());
            // Geometry is measured against the MDI viewport, the client area the screen is placed
            // in.
            const QRect area = main.mdiArea()->viewport()->rect();
            const QRect at = sub->geometry();
            const QSize hint = sub->sizeHint();
            QVERIFY2(area.contains(at), qPrintable(u"%1,%2 %3x%4 beyond the area"_s.arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())));
            // As much room on the left as on the right, above as below.
            QVERIFY(qAbs(at.left() - (area.right() - at.right())) <= 1);
            QVERIFY(qAbs(at.top() - (area.bottom() - at.bottom())) <= 1);
            if (roomy) {
                // With room to spare, the window takes exactly its size hint.
                QCOMPARE(at.size(), hint);
            } else {
                // Otherwise each side is clamped on its own: a hint of 700 by 300 in a 500 by 340
                // area gives 500 by 300.
                QVERIFY(hint.width() > area.width() || hint.height() > area.height());
                QCOMPARE(at.width(), qMin(hint.width(), area.width()));
                QCOMPARE(at.height(), qMin(hint.height(), area.height()));
            }
            // Destroyed before main, as in the previous test.
            view.reset();
        }
        AccessList::instance().clear();
        RegisterScreen(QStringLiteral("frmPersonnel"), {});
    }
};

// Creates the application the widgets need and runs each private slot of the class in order.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
