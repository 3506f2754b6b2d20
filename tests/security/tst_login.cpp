// Logging in as users do, through the login window and from the command
// line, on a fixture made by provisioning (SQLite, or the server with
// PERSONNEL_TEST_ENGINE=pg); and the rights that gate the menus.

#include "app/mainwindow.h"
#include "db/provision.h"
#include "security/access.h"
#include "security/frmgetpass.h"
#include "security/password.h"
#include "session/connections.h"
#include "session/accessitems.h"
#include "session/globals.h"
#include "session/loginticket.h"
#include "session/menutable.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QAction>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QDateTime>
#include <QSettings>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

// Drives logins the way users do, through the frmGetPass window with keys or clicks and through
// CommandLineLogin with a one-time ticket, on a provisioned target with the administrator and a
// view-only user 2. Both paths change process-wide state: connections and current user in
// Globals() and the AccessList singleton. connect() resets that state and reopens the security and
// common connections; init runs it before each test. The end-of-program and location-choice hooks
// become counters, so a refused login shows as m_ends rising, not the process quitting. Tests that
// change database rows put them back.
class TestLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<RecordingPrompts> m_prompts;

    std::unique_ptr<TestTarget> m_t;

    // A fresh one-time ticket for a command-line login, as personnel-admin
    // user token mints it.
    QString ticket(int code)
    {
        // Each call mints a new ticket in the security database, since a ticket already used is
        // refused.
        auto security = m_t->open(DatabaseKind::Security);
        return MintLoginTicket(*security, code);
    }
    // Every prompt text, in the order shown.
    QStringList m_messages;
    // Calls to the end-of-program hook.
    int m_ends = 0;
    // Calls to the location-choice hook.
    int m_choices = 0;
    // Serves as the program folder for the login code, set in initTestCase.
    QTemporaryDir m_programFolder;

    void connect()
    {
        ProcessGlobals &g = Globals();
        // Closes the main connection and clears the user, location and company, so nothing from an
        // earlier login carries into the next one.
        CloseConnection(g.MainConnection);
        g.SystemLocationSerial = 0;
        g.CurrentUserId = 0;
        g.CommandLineCompanyNo = 0;
        AccessList::instance().clear();
        // Set apart from clear(), because the super-user flag must also be reset.
        AccessList::instance().IsSuperUser = false;
        QVERIFY(OpenSecurityConnection());
        QVERIFY(OpenCommonConnection());
    }

    void type(QLineEdit *box, const QString &text)
    {
        // Gives the focus and puts the whole text in one step, unlike logInAs, which sends each
        // key.
        box->setFocus();
        box->setText(text);
    }

    // Types a user's code and password into the window and presses Enter,
    // as a clerk does.
    void logInAs(frmGetPass &login, const QString &code, const QString &password)
    {
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        login.txtUserID->setFocus();
        QTest::keyClicks(login.txtUserID, code);
        // Return in the code box moves on to the password box.
        QTest::keyClick(login.txtUserID, Qt::Key_Return);
        QTest::keyClicks(login.txtInputPass, password);
        // Return in the password box submits the login.
        QTest::keyClick(login.txtInputPass, Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        InitOptions o;
        o.adminPassword = QStringLiteral("admin-pass");
        o.force = true;
        o.accessItems = AllAccessItems();
        provisioning::init(m_t->target(), o);
        provisioning::UserOptions viewer;
        viewer.code = 2;
        viewer.name = QStringLiteral("بيننده");
        viewer.password = QStringLiteral("view-pass");
        // The digit 1 grants only the view bit (see DigitGrants in rightsTable), which the later
        // tests read back as access right 8.
        viewer.rights = QStringLiteral("1");
        provisioning::addUser(m_t->target(), viewer);
        // The login code reads the target and program folder from Globals, so both are set before
        // any window is built.
        Globals().target = m_t->target();
        Globals().programFolder = m_programFolder.path();
        m_prompts = std::make_unique<RecordingPrompts>();
        m_prompts->onMessage = [this](const QString &text, int, const QString &) {
            m_messages << text;
            return AnswerOk;
        };
        // Counting instead of ending keeps the test process alive after a refused login, Cancel or
        // Esc.
        frmGetPass::setEndProcessHook([this] { ++m_ends; });
        // Stands in for the location window and always answers serial 1;
        // locationWindowShowsServersToSuperUsers removes it for a while to see the real window,
        // then sets it back.
        frmGetPass::setChooseLocationHook([this](const QString &, qint64 &serial, QString &text) {
            ++m_choices;
            serial = 1;
            text = QStringLiteral("محل اول");
            return true;
        });
    }

    void init()
    {
        // Reset before each test so the counts and messages belong to that test alone.
        m_messages.clear();
        m_ends = 0;
        m_choices = 0;
        connect();
    }

    void cleanupTestCase()
    {
        ProcessGlobals &g = Globals();
        // All three connections are closed before the target is released.
        CloseConnection(g.MainConnection);
        CloseConnection(g.CommonConnection);
        CloseConnection(g.SecurityConnection);
        m_prompts.reset();
        m_t.reset();
    }

    void rightsTable_data()
    {
        // flags is what GetAccessFlags returns for the row, right what GetAccessRight returns.
        QTest::addColumn<QStringList>("cells"); // Enabled, Ins, Upd, Del
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("right");
        QTest::newRow("all") << QStringList{u"1"_s, u"1"_s, u"1"_s, u"1"_s} << 15 << 15;
        // A blank cell counts as unset.
        QTest::newRow("view only") << QStringList{u"1"_s, u"0"_s, u""_s, u"0"_s} << 1 << 8;
        // Ins, Upd and Del without Enabled give flags 2 + 4 + 8 = 14 and right 7, with no view
        // bit.
        QTest::newRow("no view, the rest") << QStringList{u"0"_s, u"1"_s, u"1"_s, u"1"_s} << 14 << 7;
        // "True" and "-1" count as set like "1", so Enabled and Upd give flags 1 + 4 = 5 and right
        // 10.
        QTest::newRow("view and edit") << QStringList{u"True"_s, u"0"_s, u"-1"_s, u""_s} << 5 << 10;
        QTest::newRow("nothing") << QStringList{u"0"_s, u"0"_s, u"0"_s, u"0"_s} << 0 << 0;
    }

    void rightsTable()
    {
        QFETCH(QStringList, cells);
        QFETCH(int, flags);
        QFETCH(int, right);
        AccessList list;
        list.setRows({QStringList{QStringLiteral("mnu106")} + cells});
        // The name is matched without regard to case.
        QCOMPARE(list.GetAccessFlags(QStringLiteral("MNU106")), flags);
        QCOMPARE(list.GetAccessRight(QStringLiteral("mnu106")), right);
        // mnu107, with no row, is expected to give 0, while the name unknown gives 255.
        QCOMPARE(list.GetAccessFlags(QStringLiteral("mnu107")), 0);
        QCOMPARE(list.GetAccessFlags(QStringLiteral("unknown")), 255);
        list.IsSuperUser = true;
        // As super user every flag and the full right 15 are returned, even for an item with no
        // row.
        QCOMPARE(list.GetAccessFlags(QStringLiteral("mnu107")), 255);
        QCOMPARE(list.GetAccessRight(QStringLiteral("mnu107")), 15);
        // Without a list nothing is granted.
        AccessList empty;
        // With no rows loaded, even a name that is not known gets 0.
        QCOMPARE(empty.GetAccessFlags(QStringLiteral("UnKnown")), 0);
        // The rights digits of a registration: 5 is view and edit.
        QVERIFY(DigitGrants(QLatin1Char('5'), 1) && DigitGrants(QLatin1Char('5'), 4));
        QVERIFY(!DigitGrants(QLatin1Char('5'), 2) && !DigitGrants(QLatin1Char('5'), 8));
        // 10 is 8 for view plus 2 for edit, matching the "view and edit" row above.
        const SplitRight s = SplitRights(10);
        QVERIFY(s.view && s.edit && !s.add && !s.remove);
    }

    void loginThroughTheWindow()
    {
        MDIfrmPersonel main;
        // Menus stay hidden until a login loads rights.
        QVERIFY(!main.menuAction(QStringLiteral("mnu106"))->isVisible());
        frmGetPass login(&main);
        type(login.txtUserID, QStringLiteral("1"));
        // A known code shows the user's name in the status bar before any password is typed.
        QVERIFY(login.validateUserCode());
        QCOMPARE(main.statusText(QStringLiteral("CurrentUser")), InitOptions().adminName);
        // Two wrong passwords, then the right one.
        type(login.txtInputPass, QStringLiteral("wrong"));
        QTest::mouseClick(login.cmdOk, Qt::LeftButton);
        // Differs from admin-pass only by the case of its first letter and still fails, so the
        // check is case-sensitive.
        type(login.txtInputPass, QStringLiteral("Admin-pass"));
        QTest::mouseClick(login.cmdOk, Qt::LeftButton);
        QCOMPARE(login.failures(), 2);
        // A failed attempt empties the password box.
        QVERIFY(login.txtInputPass->text().isEmpty());
        // Two failures do not end the program; three do, as the next test shows.
        QCOMPARE(m_ends, 0);
        type(login.txtInputPass, QStringLiteral("admin-pass"));
        QTest::mouseClick(login.cmdOk, Qt::LeftButton);
        QCOMPARE(login.result(), int(QDialog::Accepted));
        // With a single location the choice hook is never called.
        QCOMPARE(m_choices, 0); // one location: no choice offered
        ProcessGlobals &g = Globals();
        QCOMPARE(g.CurrentUserId, 1);
        QCOMPARE(g.SystemLocationSerial, 1);
        QVERIFY(g.MainConnection && g.MainConnection->State() == 1);
        QVERIFY(main.windowTitle().contains(InitOptions().companyName));
        QVERIFY(main.menuAction(QStringLiteral("mnu106"))->isVisible());
        QVERIFY(main.menuAction(QStringLiteral("mnu1"))->isVisible());
        // After login the status text carries a prefix before the name.
        QVERIFY(main.statusText(QStringLiteral("CurrentUser")).startsWith(QStringLiteral("كاربر فعال : ")));
        // A menu item whose screen is not built opens a small window saying so.
        QMdiSubWindow *sub = main.openItem(QStringLiteral("mnu106"));
        QVERIFY(sub);
        QCOMPARE(sub->widget()->objectName(), QStringLiteral("frmPersonnel"));
        QCOMPARE(sub->widget()->windowTitle(), QStringLiteral("اطلاعات پرسنلي"));
        QVERIFY(sub->widget()->findChild<QLabel *>(QStringLiteral("lblUnbuilt")));
        // Opening it again brings the same window forward.
        QCOMPARE(main.openItem(QStringLiteral("mnu106")), sub);
    }

    void threeWrongPasswordsEndTheProgram()
    {
        MDIfrmPersonel main;
        frmGetPass login(&main);
        type(login.txtUserID, QStringLiteral("1"));
        // Three failures in the same window.
        for (int i = 0; i < 3; ++i) {
            type(login.txtInputPass, QStringLiteral("nope"));
            QTest::mouseClick(login.cmdOk, Qt::LeftButton);
        }
        QCOMPARE(m_ends, 1);
        // The refused user loaded no rights, so the menus stay hidden.
        QVERIFY(!main.menuAction(QStringLiteral("mnu106"))->isVisible());
    }

    void unknownAndEmptyCodes()
    {
        MDIfrmPersonel main;
        frmGetPass login(&main);
        type(login.txtUserID, QString());
        // An empty code is refused and its message shown.
        QVERIFY(!login.validateUserCode());
        QCOMPARE(m_messages.value(0), QStringLiteral("كد كاربر وارد نشده است"));
        type(login.txtUserID, QStringLiteral("4321"));
        // An unknown code passes this check but shows its message; the refusal comes at the
        // password.
        QVERIFY(login.validateUserCode());
        QCOMPARE(m_messages.value(1), QStringLiteral("كد كاربر وجود ندارد "));
        // An unknown code is refused like a wrong password.
        type(login.txtInputPass, QStringLiteral("x"));
        QTest::mouseClick(login.cmdOk, Qt::LeftButton);
        // Counted as one failure, the same as a wrong password.
        QCOMPARE(login.failures(), 1);
    }

    void viewOnlyUserSeesMenusButCannotWrite()
    {
        MDIfrmPersonel main;
        frmGetPass login(&main);
        type(login.txtUserID, QStringLiteral("2"));
        type(login.txtInputPass, QStringLiteral("view-pass"));
        QTest::mouseClick(login.cmdOk, Qt::LeftButton);
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QVERIFY(main.menuAction(QStringLiteral("mnu106"))->isVisible());
        // The rights string "1" from initTestCase reads as 8 for each item, two of them checked
        // here.
        QCOMPARE(GetAccessRight(QStringLiteral("mnu106")), 8);
        QCOMPARE(GetAccessRight(QStringLiteral("FrmCheckNewHokm")), 8);
        // Rights taken away for one menu hide it at the next login.
        auto common = m_t->open(DatabaseKind::Common);
        // Removes only user 2's grant for mnu1.
        common->exec(QStringLiteral("DELETE FROM uUserAccess WHERE UserID = 2 AND AccessNO = (SELECT AccessNO FROM uAccess WHERE Name = 'mnu1')"));
        // Needed because this test already logged in once in this process.
        connect();
        MDIfrmPersonel again;
        // The command-line words are the user code, then a ticket.
        QVERIFY(frmGetPass::CommandLineLogin(again, {QStringLiteral("2"), ticket(2)}));
        QVERIFY(!again.menuAction(QStringLiteral("mnu1"))->isVisible());
        // mnu2 still shows, so the removal acts on one item only.
        QVERIFY(again.menuAction(QStringLiteral("mnu2"))->isVisible());
    }

    void commandLineLogin()
    {
        MDIfrmPersonel main;
        // A wrong word 2 leaves the main window without menus.
        QVERIFY(!frmGetPass::CommandLineLogin(main, {QStringLiteral("1"), QStringLiteral("not-the-transformed-password")}));
        QVERIFY(!main.menuAction(QStringLiteral("mnu106"))->isVisible());
        // Unlike three wrong passwords, a refused command-line login does not end the program.
        QCOMPARE(m_ends, 0);
        // Logs out between logins so each main window begins with no rights.
        connect();
        MDIfrmPersonel ok;
        const QString once = ticket(1);
        QVERIFY(frmGetPass::CommandLineLogin(ok, {QStringLiteral("1"), once}));
        QVERIFY(ok.menuAction(QStringLiteral("mnu106"))->isVisible());
        // The same ticket a second time is refused.
        connect();
        MDIfrmPersonel twice;
        QVERIFY(!frmGetPass::CommandLineLogin(twice, {QStringLiteral("1"), once}));
        QVERIFY(!twice.menuAction(QStringLiteral("mnu106"))->isVisible());
    }

    // The second word of a command-line login is a ticket: once, in time,
    // for its own user and installation; the lasting transformed password
    // only where the site turns it on.
    void commandLineTickets()
    {
        auto security = m_t->open(DatabaseKind::Security);
        QString why;
        // now is passed in, so time limits are tested without waiting.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Used within its time, then never again.
        const QString fresh = MintLoginTicket(*security, 1, 120, now);
        QVERIFY(fresh.startsWith(QLatin1String("t1.")));
        QCOMPARE(UseLoginTicket(*security, QStringLiteral("1"), fresh, &why, now + 119), TicketCheck::Accepted);
        // The second use is refused, and why receives the reason text.
        QCOMPARE(UseLoginTicket(*security, QStringLiteral("1"), fresh, &why, now + 119), TicketCheck::Refused);
        QVERIFY(why.contains(QLatin1String("used already")));
        // Out of time.
        const QString late = MintLoginTicket(*security, 1, 120, now);
        QCOMPARE(UseLoginTicket(*security, QStringLiteral("1"), late, &why, now + 121), TicketCheck::Refused);
        QVERIFY(why.contains(QLatin1String("expired")));
        // Another user's ticket, and then by its own user it still works.
        const QString users = MintLoginTicket(*security, 2, 120, now);
        // Presented under user 1 it is refused but not used up, since user 2 still logs in with it
        // next.
        QCOMPARE(UseLoginTicket(*security, QStringLiteral("1"), users, &why, now), TicketCheck::Refused);
        QVERIFY(why.contains(QLatin1String("another user")));
        QCOMPARE(UseLoginTicket(*security, QStringLiteral("2"), users, &why, now), TicketCheck::Accepted);
        // Only its hash is stored.
        QCOMPARE(security->scalar(QStringLiteral("SELECT COUNT(*) FROM LoginTickets WHERE TicketHash = ?"), {fresh}).toInt(), 0);
        // Minted on another installation (another key): nothing here knows it.
        const QString elsewhere = MintLoginTicket(*security, 1, 120, now);
        const QString key = security->scalar(QStringLiteral("SELECT KeyHex FROM InstallationKey")).toString();
        // With another key in place the ticket is not found; the saved key is written back
        // afterwards so later tickets work.
        security->exec(QStringLiteral("UPDATE InstallationKey SET KeyHex = ?"), {QString(64, QLatin1Char('7'))});
        QCOMPARE(UseLoginTicket(*security, QStringLiteral("1"), elsewhere, &why, now), TicketCheck::Refused);
        QVERIFY(why.contains(QLatin1String("no such ticket")));
        security->exec(QStringLiteral("UPDATE InstallationKey SET KeyHex = ?"), {key});
        // An inactive user's ticket.
        const QString inactive = MintLoginTicket(*security, 2, 120, now);
        // The user is switched back on straight after the check so later tests can log in as user
        // 2.
        security->exec(QStringLiteral("UPDATE Users SET Active = 0 WHERE UserID = 2"));
        QCOMPARE(UseLoginTicket(*security, QStringLiteral("2"), inactive, &why, now), TicketCheck::Refused);
        security->exec(QStringLiteral("UPDATE Users SET Active = 1 WHERE UserID = 2"));

        // The old transformed password: refused unless the site turns it on.
        const QString transformed = TransformPassword(QStringLiteral("1"), QStringLiteral("admin-pass"));
        // A transformed password is reported as NotATicket rather than Refused; CommandLineLogin
        // accepts it only with the setting below on.
        QCOMPARE(UseLoginTicket(*security, QStringLiteral("1"), transformed, &why, now), TicketCheck::NotATicket);
        connect();
        MDIfrmPersonel off;
        QVERIFY(!frmGetPass::CommandLineLogin(off, {QStringLiteral("1"), transformed}));
        QVERIFY(!off.menuAction(QStringLiteral("mnu106"))->isVisible());
        {
            // Scoped so the QSettings object writes the file when it is destroyed, before the
            // login reads it.
            QSettings ini(StartInfoFile(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("personnel/CommandLinePasswordLogin"), 1);
        }
        connect();
        MDIfrmPersonel on;
        QVERIFY(frmGetPass::CommandLineLogin(on, {QStringLiteral("1"), transformed}));
        QVERIFY(on.menuAction(QStringLiteral("mnu106"))->isVisible());
        {
            QSettings ini(StartInfoFile(), QSettings::IniFormat);
            // Removed so later tests see the setting off again.
            ini.remove(QStringLiteral("personnel/CommandLinePasswordLogin"));
        }
    }

    void severalLocationsOfferAChoice()
    {
        auto common = m_t->open(DatabaseKind::Common);
        // A second location for company 1, then linked to user 1.
        common->exec(QStringLiteral("INSERT INTO uSystemLocation (SystemLocationSN, SystemSN, CompanySn, SystemLocationNo, Sharh) VALUES (2, 1, 1, 2, 'دوم')"));
        common->exec(QStringLiteral("INSERT INTO uUserSystemLocation (UserID, SystemLocationSN, UserGroupSN) VALUES (1, 2, 1)"));
        MDIfrmPersonel main;
        QVERIFY(frmGetPass::CommandLineLogin(main, {QStringLiteral("1"), ticket(1)}));
        // With two locations the choice is offered once, and the serial the hook gave is the one
        // used.
        QCOMPARE(m_choices, 1);
        QCOMPARE(Globals().SystemLocationSerial, 1);
        // Both rows go, so other tests see one location again.
        common->exec(QStringLiteral("DELETE FROM uUserSystemLocation WHERE SystemLocationSN = 2"));
        common->exec(QStringLiteral("DELETE FROM uSystemLocation WHERE SystemLocationSN = 2"));
    }

    void systemInactiveForTheCompany()
    {
        auto security = m_t->open(DatabaseKind::Security);
        // Switches off every CompanyApp row.
        security->exec(QStringLiteral("UPDATE CompanyApp SET Active = 0"));
        MDIfrmPersonel main;
        QVERIFY(!frmGetPass::CommandLineLogin(main, {QStringLiteral("1"), ticket(1)}));
        QVERIFY(m_messages.contains(QStringLiteral("اين سيستم در اين شركت غير فعال شده است")));
        // A refusal here also ends the program.
        QCOMPARE(m_ends, 1);
        security->exec(QStringLiteral("UPDATE CompanyApp SET Active = 1"));
        // No registration at all.
        security->exec(QStringLiteral("UPDATE CompanyApp SET CompanyID = CompanyID"));
    }

    // The user's registration decides: gone, switched off or outside its
    // hours, the user is refused with the message of a refused location.
    void registrationDecidesTheLogin_data()
    {
        QTest::addColumn<QString>("change"); // on AppUsers of user 2; empty: none
        QTest::addColumn<bool>("allowed");
        QTest::newRow("active, all day") << QString() << true;
        QTest::newRow("switched off") << u"UPDATE AppUsers SET UserActive = 0 WHERE UserID = 2"_s << false;
        QTest::newRow("outside its hours") << u"hours"_s << false;
        QTest::newRow("registration deleted") << u"DELETE FROM AppUsers WHERE UserID = 2"_s << false;
    }

    void registrationDecidesTheLogin()
    {
        QFETCH(QString, change);
        QFETCH(bool, allowed);
        auto security = m_t->open(DatabaseKind::Security);
        // The user's registration is saved so it can be written back whatever the row changed.
        const RowSet before = security->rows(QStringLiteral("SELECT App, UserStartTime, UserEndTime, UserActive, UserAccessString, UserRights FROM AppUsers WHERE UserID = 2"));
        QCOMPARE(before.size(), 1);
        if (change == QLatin1String("hours")) {
            // An hour that is not now on the server's clock.
            const QString now = security->scalar(security->dialect().serverTimeQuery()).toString();
            // Times compare as zero-padded HH:MM:SS strings, e.g. "09:15:00" < "12:00:00"; a
            // morning clock gets 20:00 to 21:00, any later time 01:00 to 02:00, and neither window
            // holds the current time.
            const bool morning = now < QLatin1String("12:00:00");
            security->exec(QStringLiteral("UPDATE AppUsers SET UserStartTime = ?, UserEndTime = ? WHERE UserID = 2"),
                           {morning ? u"20:00:00"_s : u"01:00:00"_s, morning ? u"21:00:00"_s : u"02:00:00"_s});
        } else if (!change.isEmpty()) {
            security->exec(change);
        }
        MDIfrmPersonel main;
        frmGetPass login(&main);
        // Real key presses, so the login takes the path a clerk's does.
        logInAs(login, QStringLiteral("2"), QStringLiteral("view-pass"));
        ProcessGlobals &g = Globals();
        if (allowed) {
            QCOMPARE(login.result(), int(QDialog::Accepted));
            QCOMPARE(m_ends, 0);
            QVERIFY(g.MainConnection && g.MainConnection->State() == 1);
        } else {
            QCOMPARE(m_ends, 1);
            QVERIFY(m_messages.contains(QStringLiteral("اجازه كار با سيستم را نداريد")));
            // A refused user leaves no main connection behind.
            QVERIFY(!g.MainConnection);
            QVERIFY(!main.menuAction(QStringLiteral("mnu106"))->isVisible());
        }
        // The saved values are bound in the SELECT's column order, which matches the INSERT list
        // after UserID.
        security->exec(QStringLiteral("DELETE FROM AppUsers WHERE UserID = 2"));
        security->exec(QStringLiteral("INSERT INTO AppUsers (UserID, App, UserStartTime, UserEndTime, UserActive, UserAccessString, UserRights) "
                                      "VALUES (2, ?, ?, ?, ?, ?, ?)"),
                       before.rows.constFirst());
    }

    // Esc with the focus anywhere in the window ends the program, as Cancel.
    void escapeEndsTheProgram()
    {
        MDIfrmPersonel main;
        frmGetPass login(&main);
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        login.cmdOk->setFocus();
        // Esc is sent to the OK button, not the code box, to show it works from anywhere in the
        // window.
        QTest::keyClick(login.cmdOk, Qt::Key_Escape);
        QCOMPARE(m_ends, 1);
        QVERIFY(!login.isVisible());
    }

    // Leaving the code box checks it: no code keeps the focus there; a
    // known code shows the user in the status bar.
    void leavingTheCodeBoxChecksIt()
    {
        MDIfrmPersonel main;
        frmGetPass login(&main);
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        login.txtUserID->setFocus();
        // Tab out of the empty code box.
        QTest::keyClick(login.txtUserID, Qt::Key_Tab);
        // QTRY because the message and the focus return follow the focus-out, after the key event.
        QTRY_COMPARE(m_messages, QStringList{QStringLiteral("كد كاربر وارد نشده است")});
        QTRY_VERIFY(login.txtUserID->hasFocus());
        QTest::keyClicks(login.txtUserID, QStringLiteral("2"));
        QTest::keyClick(login.txtUserID, Qt::Key_Tab);
        QTRY_COMPARE(main.statusText(QStringLiteral("CurrentUser")), QStringLiteral("بيننده"));
        // A known code adds no message.
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(login.txtInputPass->hasFocus());
    }

    // The location window shows the server columns to a super user only,
    // known by the code before any right is read.
    void locationWindowShowsServersToSuperUsers()
    {
        // Runs once as an ordinary user, once as a super user.
        for (const bool super : {false, true}) {
            AccessList::instance().clear();
            AccessList::instance().IsSuperUser = false;
            // Super-user status comes from the code list, since no rights are read before the
            // location is chosen.
            AccessList::instance().setSuperUserCodes(super ? QList<int>{2} : QList<int>{});
            // An empty hook lets chooseLocation open the real window.
            frmGetPass::setChooseLocationHook({});
            // Starts opposite to the expected value, so the compare fails unless the column was
            // really inspected.
            bool serverShown = !super;
            bool seen = false;
            // chooseLocation blocks in the modal window's event loop, so the inspection is queued
            // to run once that window is active.
            QTimer::singleShot(0, this, [&] {
                QWidget *dialog = QApplication::activeModalWidget();
                QVERIFY(dialog);
                auto *grid = dialog->findChild<QTableView *>();
                QVERIFY(grid);
                for (int c = 0; c < grid->model()->columnCount(); ++c)
                    if (grid->model()->headerData(c, Qt::Horizontal).toString().trimmed() == QLatin1String("ServerIP")) {
                        serverShown = !grid->isColumnHidden(c);
                        seen = true;
                    }
                // Return accepts the current row, which gives serial 1.
                QTest::keyClick(dialog, Qt::Key_Return);
            });
            qint64 serial = 0;
            QString text;
            QVERIFY(frmGetPass::chooseLocation(QStringLiteral("2"), serial, text));
            QVERIFY(seen);
            QCOMPARE(serverShown, super);
            QCOMPARE(serial, qint64(1));
        }
        AccessList::instance().setSuperUserCodes({});
        AccessList::instance().IsSuperUser = false;
        // The same hook as in initTestCase, so later tests count choices again.
        frmGetPass::setChooseLocationHook([this](const QString &, qint64 &serial, QString &text) {
            ++m_choices;
            serial = 1;
            text = QStringLiteral("محل اول");
            return true;
        });
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
