// The login-time checks on a real installation (SQLite, or the server with
// PERSONNEL_TEST_ENGINE=pg): each check's employees at its boundaries, the
// birthday window over month and year ends, the windows an ordinary user
// sees by the rights granted, their printout, a check that fails, and
// personnel-admin alerts.

#include "alerts/alertchecks.h"
#include "alerts/frmalerts.h"
#include "app/mainwindow.h"
#include "calendar/shamsi.h"
#include "dataview/cxdataview.h"
#include "dataview/frmexporttoexcel.h"
#include "personnel/frmunactivenew.h"
#include "db/connection.h"
#include "db/provision.h"
#include "report/reportexport.h"
#include "report/reportwindow.h"
#include "security/access.h"
#include "session/accessitems.h"
#include "session/connections.h"
#include "session/globals.h"
#include "session/rights.h"
#include "tests/support/adminrun.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"
#include "tests/reports/infofixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Every check's fixture is read on this date (1404/09/15) unless a case says otherwise.
const QString kAsOf = u"14040915"_s;

QString before(int days, const QString &date = kAsOf)
{
    const auto d = ParseShamsiDate(ShamsiAddDays(date, -days, u"LONG"_s));
    return d ? ShamsiStorageText(*d) : QString();
}

QList<qint64> idsOf(const AlertList &list)
{
    QList<qint64> ids;
    for (const QVariantList &row : list.rows)
        if (!ids.contains(row.value(0).toLongLong()))
            ids << row.value(0).toLongLong();
    return ids;
}

} // namespace

class TestAlerts : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    std::unique_ptr<Connection> m_c;
    std::unique_ptr<RecordingPrompts> m_prompts;
    QTemporaryDir m_dir;
    int m_contract = 1;
    int m_section = 0;

    // An active employee with nothing to warn about: hired 1400/01/01 (one
    // active hire-date row), a signed contract running to 1410.
    void employee(qint64 id, int sex = 0, const QString &birth = QString(), int status = 1, bool contract = true)
    {
        m_c->exec(u"INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, Jensiat, BirthDate, HireDate, Status, Sectionid) "
                  "VALUES (?, ?, ?, ?, ?, '14000101', ?, ?)"_s,
                  {id, u"نام%1"_s.arg(id), u"خانواده%1"_s.arg(id), sex, birth, status, m_section});
        m_c->exec(u"INSERT INTO UnActive (PersonelID, TarkDate, flagStatus, AlatTark, DefaultHireDate) VALUES (?, '14000101', 1, 0, 1)"_s, {id});
        if (status == 0)
            m_c->exec(u"INSERT INTO UnActive (PersonelID, TarkDate, flagStatus, AlatTark, DefaultHireDate) VALUES (?, '14020101', 0, 1, 0)"_s, {id});
        if (contract)
            addContract(id, u"14100101"_s, 1);
    }
    void addContract(qint64 id, const QString &end, int signedFlag)
    {
        m_c->exec(u"INSERT INTO Garardad (gararid, personelid, stekhdamid, Sdate, edate, signflag) VALUES (?, ?, 10, ?, ?, ?)"_s,
                  {m_contract++, id, before(400), end, signedFlag});
    }
    void child(qint64 id, const QString &birth, int certificate = 0, const QString &certificateDate = QString())
    {
        m_c->exec(u"INSERT INTO Family (Personelid, nameTakafol, familyTakafol, BirthDate, Relation, IsTakafol, govahi18, dategovahi18) "
                  "VALUES (?, ?, ?, ?, 3, 1, ?, ?)"_s,
                  {id, u"فرزند"_s, u"خانواده%1"_s.arg(id), birth, certificate, certificateDate});
    }
    // A decree with its pay items (code -> amount); salary decrees carry
    // seniority (item 5) unless the items say otherwise.
    void decree(qint64 id, const QString &start, int isPersonel, QMap<int, qint64> items = {{5, 100000}})
    {
        const qint64 key = m_c->scalar(u"INSERT INTO Ahkam (PersonelID, DateStart, Hokm_No, HokmType, SectionID, IsPersonel) "
                                       "VALUES (?, ?, ?, 1, ?, ?) RETURNING AhkamId"_s,
                                       {id, start, u"H%1"_s.arg(id), m_section, isPersonel})
                                .toLongLong();
        if (isPersonel == 0)
            for (auto it = items.constBegin(); it != items.constEnd(); ++it)
                m_c->exec(u"INSERT INTO MazayaAhkam (AhkamId, MazayaId, RiyalMazaya) VALUES (?, ?, ?)"_s, {key, it.key(), it.value()});
    }

    QStringList targetArgs() const
    {
        const DatabaseTarget &t = m_t->target();
        return t.engine == Engine::Sqlite
            ? QStringList{u"--sqlite"_s, t.folder}
            : QStringList{u"--postgres"_s, qEnvironmentVariable("PERSONNEL_TEST_PG") + u" dbprefix="_s + t.prefix};
    }

    void closeWindows(MDIfrmPersonel &w)
    {
        w.mdiArea()->closeAllSubWindows();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<ReportWindow *>(top))
                top->close();
        QCoreApplication::processEvents();
    }

    QStringList openWindows(MDIfrmPersonel &w)
    {
        QStringList names;
        for (QMdiSubWindow *sub : w.mdiArea()->subWindowList())
            names << sub->objectName() + u":"_s + sub->widget()->windowTitle();
        return names;
    }

    // The user logs in: the rights of the access list as the login reads them.
    void loginAs(int code)
    {
        auto common = m_t->open(DatabaseKind::Common);
        AccessList::instance().IsSuperUser = false;
        Globals().CurrentUserId = code;
        Globals().CurrentUserName = u"كاربر %1"_s.arg(code);
        QVERIFY(RefreshAccess(AccessList::instance(), *common, ApplicationNumber, code, 1));
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init(u"admin-pass"_s, AllAccessItems());
        m_c = m_t->open(DatabaseKind::Personnel);
        m_prompts = std::make_unique<RecordingPrompts>();
        m_section = m_c->scalar(u"SELECT MIN(sectionid) FROM section"_s).toInt();
        m_c->exec(u"UPDATE Preferences SET PrefVarCharValue = 'ZPERSONAL' WHERE PreferenceKey = 'AppName_personnel'"_s);
        m_c->exec(u"UPDATE Preferences SET PrefInt1Value = 10 WHERE PreferenceKey = 'ModateHoshdargharardad'"_s);
        // The old six-character form of a date is read as 13yy.
        m_c->exec(u"UPDATE Preferences SET PrefVarCharValue = '510101' WHERE PreferenceKey = 'EstablishDateCompany'"_s);

        // 1. children over 18 (the insurance flag on each father).
        for (qint64 id : {101, 102, 103, 104}) {
            employee(id);
            m_c->exec(u"UPDATE personel SET flagBimehOlad = 1 WHERE Personelid = ?"_s, {id});
        }
        child(101, before(6571));                   // one day past 18 years: listed
        child(102, before(6570));                   // exactly 6570 days: still entitled
        child(103, before(7000), 1, kAsOf);         // certificate valid today
        child(104, before(7000), 1, before(1));     // certificate ran out yesterday: listed
        // 2. contracts (30 days ahead: before 1404/10/15).
        employee(201, 0, QString(), 1, false);
        addContract(201, ShamsiStorageText(*ParseShamsiDate(ShamsiAddDays(kAsOf, 29, u"LONG"_s))), 1); // ends within the days: listed
        employee(202, 0, QString(), 1, false);
        addContract(202, ShamsiStorageText(*ParseShamsiDate(ShamsiAddDays(kAsOf, 30, u"LONG"_s))), 1); // on the limit: not
        employee(203, 0, QString(), 1, false); // no contract: listed
        employee(204, 0, QString(), 1, false);
        addContract(204, u"14100101"_s, 0); // unsigned: listed
        employee(205, 0, QString(), 0, false); // inactive without a contract: not
        // 3. new personnel decrees (10 days back).
        for (qint64 id : {301, 302, 303, 304})
            employee(id);
        decree(301, before(10), 1); // first day of the window: listed
        decree(302, before(11), 1); // one day earlier: not
        decree(303, kAsOf, 0);      // a salary decree: not
        decree(304, u"14031228"_s, 1); // Esfand of the year before (read on 1404/01/05)
        // 4. the child allowance missing on the latest salary decree.
        for (qint64 id : {401, 402, 403, 404}) {
            employee(id);
            m_c->exec(u"UPDATE personel SET flagBimehOlad = 1 WHERE Personelid = ?"_s, {id});
        }
        child(401, before(1000));
        decree(401, before(100), 0); // no child allowance: listed
        child(402, before(1000));
        decree(402, before(100), 0, {{5, 100000}, {2, 500000}}); // paid: not
        child(403, before(1000)); // no decree at all: not this check's
        child(404, before(6571)); // over 18: the children's check, not this one
        decree(404, before(100), 0);
        // 5. seniority missing on the latest salary decree.
        employee(501);
        m_c->exec(u"UPDATE personel SET HireDate = ? WHERE Personelid = 501"_s, {before(365)});
        m_c->exec(u"UPDATE UnActive SET TarkDate = ? WHERE PersonelID = 501"_s, {before(365)});
        decree(501, before(10), 0, {{1, 9000000}}); // a year of service: listed
        employee(502);
        m_c->exec(u"UPDATE personel SET HireDate = ? WHERE Personelid = 502"_s, {before(364)});
        m_c->exec(u"UPDATE UnActive SET TarkDate = ? WHERE PersonelID = 502"_s, {before(364)});
        decree(502, before(10), 0, {{1, 9000000}}); // a day short: not
        employee(503);
        decree(503, before(200), 0, {{1, 9000000}});
        decree(503, before(20), 0); // the latest pays seniority: not
        employee(504);
        decree(504, before(200), 0);
        decree(504, before(20), 0, {{1, 9000000}}); // the latest stopped paying it: listed
        decree(504, u"14100101"_s, 0);               // a decree after the date does not count
        // 6. birthdays.
        employee(601, 0, u"13701228"_s);
        employee(602, 1, u"13751230"_s); // born on Esfand 30 of a leap year
        employee(603, 0, u"13800103"_s);
        employee(604, 0, u"13800104"_s);
        employee(605, 0, u"13801227"_s);
        employee(606, 1, u"13650704"_s);
        employee(607, 0, u"13650705"_s);
        employee(608, 0, u"13650701"_s, 0); // inactive
        employee(609, 0, u"13700917"_s);    // two days after 1404/09/15
        // 7. status histories.
        employee(701);
        m_c->exec(u"INSERT INTO UnActive (PersonelID, TarkDate, flagStatus, AlatTark) VALUES (701, '14030101', 0, 1)"_s); // status still 1
        employee(702);
        m_c->exec(u"INSERT INTO UnActive (PersonelID, TarkDate, flagStatus, AlatTark) VALUES (702, '        ', 0, 1)"_s); // no date (and first)
        employee(703);
        m_c->exec(u"UPDATE UnActive SET TarkDate = '14010101' WHERE PersonelID = 703"_s);
        m_c->exec(u"INSERT INTO UnActive (PersonelID, TarkDate, flagStatus, AlatTark) VALUES (703, '14000101', 0, 1)"_s); // starts inactive
        employee(704);
        m_c->exec(u"INSERT INTO UnActive (PersonelID, TarkDate, flagStatus, AlatTark) VALUES (704, '14010101', 1, 0)"_s); // active twice
        employee(705);
        m_c->exec(u"UPDATE personel SET HireDate = '' WHERE Personelid = 705"_s); // no hire date
        employee(706);
        m_c->exec(u"UPDATE UnActive SET TarkDate = '13501229' WHERE PersonelID = 706"_s); // before 1351/01/01
        employee(707);
        m_c->exec(u"UPDATE UnActive SET TarkDate = '13510101' WHERE PersonelID = 707"_s); // the day itself: not
        employee(708, 0, QString(), 0); // inactive, consistently
        // 8, 9. women with a small child.
        for (qint64 id : {801, 802, 803, 804})
            employee(id, 1);
        employee(805, 0);
        employee(806, 1, QString(), 0);
        child(801, before(2159)); // under 6
        child(802, before(2160)); // six years to the day: not
        child(803, before(719));  // under 2 (and 6)
        child(804, before(720));  // two years to the day: under 6 only
        child(805, before(100));  // a man's child: not
        child(806, before(100));  // inactive: not
        // 10. post permanence (site ZPERSONAL).
        for (qint64 id : {1001, 1002, 1003})
            employee(id);
        decree(1001, before(336), 0, {{5, 1}, {8, 150010}});
        decree(1001, before(30), 0, {{5, 1}, {8, 150010}}); // 336 days of post allowance, no permanence: listed
        decree(1002, before(335), 0, {{5, 1}, {8, 150010}}); // 335 days: not yet
        decree(1003, before(400), 0, {{5, 1}, {8, 150010}});
        decree(1003, before(30), 0, {{5, 1}, {8, 150010}, {9, 7500}}); // already paid: not

        // Ordinary users: every right; view only; every right but the birthday alert.
        for (const auto &[code, rights] : {std::pair{2, u"F"_s}, std::pair{3, u"1"_s}, std::pair{4, u"F"_s}}) {
            provisioning::UserOptions u;
            u.code = code;
            u.name = u"كاربر %1"_s.arg(code);
            u.password = u"pass%1"_s.arg(code);
            u.rights = rights;
            provisioning::addUser(m_t->target(), u);
        }
        auto common = m_t->open(DatabaseKind::Common);
        common->exec(u"DELETE FROM uUserAccess WHERE UserID = 4 AND AccessNO = (SELECT AccessNO FROM uAccess WHERE Name = 'AlarmBirthDay')"_s);
        Globals().MainConnection = m_t->open(DatabaseKind::Personnel);
    }

    void cleanupTestCase()
    {
        AccessList::instance().clear();
        Globals().MainConnection.reset();
        m_c.reset();
        m_prompts.reset();
        m_t.reset();
    }

    // Each check lists the employee who must appear and leaves out the one at
    // its boundary.
    void checks_data()
    {
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("asOf");
        QTest::addColumn<int>("list"); // the status-history page
        QTest::addColumn<QList<qint64>>("ids");
        using L = QList<qint64>;
        QTest::newRow("children over 18") << int(AlertCheck::ChildrenOver18) << kAsOf << 0 << L{101, 104, 404};
        QTest::newRow("contracts") << int(AlertCheck::Contracts) << kAsOf << 0 << L{203, 201, 204};
        QTest::newRow("new decrees") << int(AlertCheck::NewDecrees) << kAsOf << 0 << L{301};
        QTest::newRow("new decrees over the year's end") << int(AlertCheck::NewDecrees) << u"14040105"_s << 0 << L{304};
        QTest::newRow("child allowance") << int(AlertCheck::ChildAllowance) << kAsOf << 0 << L{401};
        QTest::newRow("seniority") << int(AlertCheck::Seniority) << kAsOf << 0 << L{501, 504};
        QTest::newRow("birthdays") << int(AlertCheck::Birthdays) << kAsOf << 0 << L{609};
        QTest::newRow("birthdays: 1403/12/28 to 1404/01/03 (leap Esfand)") << int(AlertCheck::Birthdays) << u"14031228"_s << 0 << L{601, 602, 603};
        QTest::newRow("birthdays: 1404/12/27, Esfand 30 kept on the 29th") << int(AlertCheck::Birthdays) << u"14041227"_s << 0
                                                                             << L{605, 601, 602, 603};
        QTest::newRow("birthdays: over a month's end") << int(AlertCheck::Birthdays) << u"14040630"_s << 0 << L{606};
        QTest::newRow("status: unlike the latest row") << int(AlertCheck::StatusHistory) << kAsOf << 0 << L{701};
        QTest::newRow("status: no date") << int(AlertCheck::StatusHistory) << kAsOf << 1 << L{702};
        QTest::newRow("status: starts inactive") << int(AlertCheck::StatusHistory) << kAsOf << 2 << L{702, 703};
        QTest::newRow("status: repeated") << int(AlertCheck::StatusHistory) << kAsOf << 3 << L{704};
        QTest::newRow("status: no hire date") << int(AlertCheck::StatusHistory) << kAsOf << 4 << L{705};
        QTest::newRow("status: before the establishment") << int(AlertCheck::StatusHistory) << kAsOf << 5 << L{706};
        QTest::newRow("women, child under 6") << int(AlertCheck::WomenChildUnder6) << kAsOf << 0 << L{801, 803, 804};
        QTest::newRow("women, child under 2") << int(AlertCheck::WomenChildUnder2) << kAsOf << 0 << L{803};
        QTest::newRow("post permanence") << int(AlertCheck::PostPermanence) << kAsOf << 0 << L{1001};
    }

    void checks()
    {
        QFETCH(int, check);
        QFETCH(QString, asOf);
        QFETCH(int, list);
        QFETCH(QList<qint64>, ids);
        const AlertContext x = LoadAlertContext(*m_c, asOf);
        QCOMPARE(x.asOf, asOf);
        const QList<AlertList> lists = RunAlertCheck(*m_c, AlertCheck(check), x);
        QVERIFY(list < lists.size());
        QCOMPARE(idsOf(lists.at(list)), ids);
    }

    // What the lists say besides the employee: days, amounts, dates as shown.
    void listValues()
    {
        const AlertContext x = LoadAlertContext(*m_c, kAsOf);
        QCOMPARE(x.establishDate, u"13510101"_s);
        QCOMPARE(x.contractDays, 30);
        const AlertList seniority = MissingSeniority(*m_c, kAsOf, 5);
        QCOMPARE(seniority.shownRow(0), (QStringList{u"501"_s, u"نام501"_s, u"خانواده501"_s, InsertDateSlashes(before(365)), u"365"_s}));
        const AlertList post = PostPermanenceDue(*m_c, kAsOf, 8, 9);
        // 5 % of 150,010 is 7,500.5: halves go to the even neighbour.
        QCOMPARE(post.shownRow(0).mid(3), (QStringList{u"150010"_s, InsertDateSlashes(before(336)), u"336"_s, u"7500"_s}));
        const AlertList birthdays = BirthdaysAhead(*m_c, u"14031228"_s);
        QCOMPARE(birthdays.shownRow(1).mid(1, 4), (QStringList{u"خانم"_s, u"نام602"_s, u"خانواده602"_s, u"1375/12/30"_s}));
        QCOMPARE(BirthdayWindowKeys(u"14031228"_s), (QStringList{u"1228"_s, u"1229"_s, u"1230"_s, u"0101"_s, u"0102"_s, u"0103"_s}));
        QCOMPARE(BirthdayWindowKeys(u"14041227"_s), (QStringList{u"1227"_s, u"1228"_s, u"1229"_s, u"1230"_s, u"0101"_s, u"0102"_s, u"0103"_s}));
        const QList<AlertList> status = StatusHistoryProblems(*m_c, x.establishDate, x.conclusionDate);
        QCOMPARE(status.at(0).shownRow(0).mid(3), (QStringList{u"فعال"_s, u"غيرفعال"_s}));
        QCOMPARE(StatusHistoryMask(status), 1111110);
    }

    // Who sees which window: an ordinary user by the rights granted.
    void windowsByRights_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<QStringList>("windows");
        QTest::newRow("every right") << 2
                                     << QStringList{u"FrmEtmamOlad:اتمام حق اولاد"_s,
                                                    u"FrmEtmamgarardad:هشدار پرسنل فاقد قرارداد ( 30 روز ديگر )"_s,
                                                    u"FrmCheckNewHokm:هشدار تغيير حکم پرسنلي"_s,
                                                    u"frmcheckHagheOlad:پرسنل فاقد حق اولاد"_s,
                                                    u"frmCheckSanavat:هشدار پرسنل فاقد سنوات"_s,
                                                    u"frmCheckBirthdate:هشدار پرسنل داراي تاريخ تولد در 5 روز آينده"_s,
                                                    u"FrmCheckPersonelStatus:هشدار وضعيت پرسنل"_s,
                                                    u"frmcheckMandegariPost:هشدار ماندگاري پست "_s};
        // View only: the status check and the two small-child windows.
        QTest::newRow("view only") << 3
                                   << QStringList{u"FrmCheckPersonelStatus:هشدار وضعيت پرسنل"_s,
                                                  u"frmCheckFamilyOld:پرسنل خانم كه فرزند زير 6 سال دارند"_s,
                                                  u"frmCheckFamilyOld:پرسنل خانم كه فرزند زير 2 سال دارند"_s};
        // Every right but the birthday alert's: no birthday window.
        QTest::newRow("no birthday right") << 4
                                           << QStringList{u"FrmEtmamOlad:اتمام حق اولاد"_s,
                                                          u"FrmEtmamgarardad:هشدار پرسنل فاقد قرارداد ( 30 روز ديگر )"_s,
                                                          u"FrmCheckNewHokm:هشدار تغيير حکم پرسنلي"_s,
                                                          u"frmcheckHagheOlad:پرسنل فاقد حق اولاد"_s,
                                                          u"frmCheckSanavat:هشدار پرسنل فاقد سنوات"_s,
                                                          u"FrmCheckPersonelStatus:هشدار وضعيت پرسنل"_s,
                                                          u"frmcheckMandegariPost:هشدار ماندگاري پست "_s};
    }

    void windowsByRights()
    {
        QFETCH(int, user);
        QFETCH(QStringList, windows);
        loginAs(user);
        MDIfrmPersonel w;
        w.show();
        RunLoginChecks(w, *m_c, LoadAlertContext(*m_c, kAsOf));
        QCOMPARE(openWindows(w), windows);
        closeWindows(w);
        AccessList::instance().clear();
    }

    // A window as the user meets it: the list, printed with its title and
    // rows numbered; the status window shows only the pages with employees.
    void windowPrintsItsList()
    {
        loginAs(2);
        MDIfrmPersonel w;
        w.show();
        RunLoginChecks(w, *m_c, LoadAlertContext(*m_c, u"14031228"_s));
        auto *birthdays = w.findChild<FrmAlert *>(u"frmCheckBirthdate"_s);
        QVERIFY(birthdays);
        DvFlexGrid &grid = birthdays->view().FlexGrid();
        QCOMPARE(grid.rows(), 4);
        QCOMPARE(grid.TextMatrix(0, 1), u"كد پرسنلي"_s);
        QCOMPARE(grid.TextMatrix(2, 5), u"1375/12/30"_s);
        QCOMPARE(birthdays->banner()->text(), u"نمايش پرسنل فعالي كه تاريخ تولد آنها در 5 روز آينده مي باشد!!!"_s);
        QTest::mouseClick(birthdays->cmdPrint(), Qt::LeftButton);
        ReportWindow *rw = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<ReportWindow *>(top); r && r->isVisible())
                rw = r;
        QVERIFY(rw);
        QTRY_VERIFY(!rw->isRendering());
        const QString pdf = m_dir.filePath(u"birthdays.pdf"_s);
        QVERIFY(ExportReportPdf(rw->document(), pdf));
        const QString text = PdfPages(pdf).join(u'\n');
        for (const QString &part : {u"هشدار پرسنل داراي تاريخ تولد در 5 روز آينده"_s, u"خانواده602"_s, u"1375/12/30"_s, u"رديف"_s})
            QVERIFY2(text.contains(PdfNormalised(part)), qPrintable(part + u'\n' + text));
        auto *status = w.findChild<FrmCheckPersonelStatus *>(u"FrmCheckPersonelStatus"_s);
        QVERIFY(status);
        QCOMPARE(status->tabs()->isTabVisible(0), true);
        QCOMPARE(status->view(3).FlexGrid().TextMatrix(1, 1), u"704"_s);
        // Closing with "خروج".
        QTest::mouseClick(birthdays->cmdExit(), Qt::LeftButton);
        QTRY_VERIFY(!w.findChild<FrmAlert *>(u"frmCheckBirthdate"_s));
        closeWindows(w);
        AccessList::instance().clear();
    }

    // "اکسل" as the user runs it: the button, the first format in the
    // dialog, the file name asked; the sheet read back.
    QHash<QString, QString> exportThrough(QPushButton *button, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        m_prompts->fileNames = {path};
        QTimer::singleShot(0, this, [] {
            if (auto *dialog = qobject_cast<frmExportToExcel *>(QApplication::activeModalWidget())) {
                dialog->setFormatIndex(frmExportToExcel::FormatI);
                dialog->findChild<QPushButton *>(u"cmdExport"_s)->click();
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
        return ReadXlsxCells(path);
    }

    // The status window exports the page shown; the post-permanence window its list.
    void windowsExport()
    {
        loginAs(2);
        MDIfrmPersonel w;
        w.show();
        RunLoginChecks(w, *m_c, LoadAlertContext(*m_c, kAsOf));
        auto *status = w.findChild<FrmCheckPersonelStatus *>(u"FrmCheckPersonelStatus"_s);
        QVERIFY(status);
        QTabWidget *tabs = status->tabs();
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(4).center());
        QCOMPARE(tabs->currentIndex(), 4);
        QHash<QString, QString> cells = exportThrough(status->cmdExcel(), u"status.xlsx"_s);
        QVERIFY2(cells.values().contains(u"705"_s), qPrintable(QStringList(cells.values()).join(u',')));
        QVERIFY(cells.values().contains(u"كد پرسنلي"_s) || cells.values().contains(u"کد پرسنلي"_s));
        QVERIFY(!cells.values().contains(u"701"_s));
        auto *post = w.findChild<FrmAlert *>(u"frmcheckMandegariPost"_s);
        QVERIFY(post);
        QCOMPARE(post->cmdPrint()->text(), u"اکسل"_s);
        cells = exportThrough(post->cmdPrint(), u"post.xlsx"_s);
        QVERIFY(cells.values().contains(u"1001"_s));
        QVERIFY(cells.values().contains(u"7500"_s));
        closeWindows(w);
        AccessList::instance().clear();
    }

    // personnel-admin alerts: each check's employees as the windows list them.
    void headless()
    {
        const AdminRun run = RunAdmin(QStringList{u"alerts"_s, u"--as-of"_s, u"14031228"_s, u"--check"_s, u"birthdays"_s} + targetArgs());
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out.split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{u"== birthdays\tهشدار پرسنل داراي تاريخ تولد در 5 روز آينده\t3"_s,
                              u"601\tآقاي\tنام601\tخانواده601\t1370/12/28\t"_s + m_c->scalar(u"SELECT sectionname FROM section WHERE sectionid = ?"_s, {m_section}).toString(),
                              u"602\tخانم\tنام602\tخانواده602\t1375/12/30\t"_s + m_c->scalar(u"SELECT sectionname FROM section WHERE sectionid = ?"_s, {m_section}).toString(),
                              u"603\tآقاي\tنام603\tخانواده603\t1380/01/03\t"_s + m_c->scalar(u"SELECT sectionname FROM section WHERE sectionid = ?"_s, {m_section}).toString()}));
        const QString pdfDir = m_dir.filePath(u"morning"_s);
        const AdminRun all = RunAdmin(QStringList{u"alerts"_s, u"--as-of"_s, kAsOf, u"--pdf"_s, pdfDir} + targetArgs());
        QCOMPARE(all.code, 0);
        QVERIFY(all.out.contains(u"== contracts\tهشدار پرسنل فاقد قرارداد\t3\n"_s));
        QVERIFY(all.out.contains(u"== status-history/3\tهشدار وضعيت پرسنل - تكراري\t1\n704\tنام704\tخانواده704\n"_s));
        QVERIFY(all.out.contains(u"== post-permanence\t"_s));
        QVERIFY(PdfPages(QDir(pdfDir).filePath(u"contracts.pdf"_s)).join(u'\n').contains(u"203"_s));
        const AdminRun bad = RunAdmin(QStringList{u"alerts"_s, u"--as-of"_s, u"14041399"_s} + targetArgs());
        QCOMPARE(bad.code, 1);
    }

    // The login itself runs the checks on today's date.
    void afterLoginRunsTheChecks()
    {
        SetCalendarClock([] { return QDate(2025, 12, 6); });
        QCOMPARE(TodayShamsi(u"LONG"_s), kAsOf);
        loginAs(3);
        MDIfrmPersonel w;
        w.show();
        // The checks run beside the main window, on a connection of their
        // own: the windows come as each check is done, in the checks' order.
        w.After_Login();
        QTRY_COMPARE(openWindows(w), (QStringList{u"FrmCheckPersonelStatus:هشدار وضعيت پرسنل"_s,
                                                  u"frmCheckFamilyOld:پرسنل خانم كه فرزند زير 6 سال دارند"_s,
                                                  u"frmCheckFamilyOld:پرسنل خانم كه فرزند زير 2 سال دارند"_s}));
        auto *status = w.findChild<FrmCheckPersonelStatus *>(u"FrmCheckPersonelStatus"_s);
        QVERIFY(status);
        QCOMPARE(status->view(3).FlexGrid().TextMatrix(1, 1), u"704"_s);
        closeWindows(w);
        // A login whose window closes while its checks still run: the run
        // stops with it.
        {
            auto early = std::make_unique<MDIfrmPersonel>();
            early->show();
            early->After_Login();
            early.reset();
        }
        QCoreApplication::processEvents();
        SetCalendarClock({});
        AccessList::instance().clear();
    }

    // The status-history check runs again when the activation window closes.
    void statusCheckAfterTheActivationWindow()
    {
        RegisterActivationScreen();
        loginAs(3);
        MDIfrmPersonel w;
        w.show();
        QMdiSubWindow *sub = w.openItem(u"mnuUnActiveNEW"_s);
        QVERIFY(sub);
        QCOMPARE(openWindows(w), QStringList{u"frmUnActiveNew:فعال و غير فعال كردن پرسنل"_s});
        sub->close();
        QTRY_COMPARE(openWindows(w), QStringList{u"FrmCheckPersonelStatus:هشدار وضعيت پرسنل"_s});
        auto *status = w.findChild<FrmCheckPersonelStatus *>(u"FrmCheckPersonelStatus"_s);
        QVERIFY(status);
        QCOMPARE(status->view(0).FlexGrid().TextMatrix(1, 1), u"701"_s);
        closeWindows(w);
        AccessList::instance().clear();
    }

    // A check that fails says so; the other checks and the login go on.
    void failingCheckLetsTheOthersRun()
    {
        m_c->exec(u"DROP VIEW vwCheckNewHokm"_s);
        loginAs(2);
        MDIfrmPersonel w;
        w.show();
        m_prompts->messages.clear();
        RunLoginChecks(w, *m_c, LoadAlertContext(*m_c, kAsOf));
        QCOMPARE(m_prompts->messages.size(), 1);
        QVERIFY2(m_prompts->messages.at(0).text.startsWith(u"بررسي «هشدار تغيير حکم پرسنلي» انجام نشد."_s), qPrintable(m_prompts->messages.at(0).text));
        const QStringList open = openWindows(w);
        QVERIFY(open.contains(u"FrmEtmamgarardad:هشدار پرسنل فاقد قرارداد ( 30 روز ديگر )"_s));
        QVERIFY(open.contains(u"frmcheckMandegariPost:هشدار ماندگاري پست "_s));
        QCOMPARE(open.size(), 7);
        closeWindows(w);
        // The same beside the main window: the message, then the other windows.
        m_prompts->messages.clear();
        LoginChecksRun *beside = StartLoginChecks(w, *m_c, LoadAlertContext(*m_c, kAsOf));
        QSignalSpy finished(beside, &LoginChecksRun::finished);
        QVERIFY(finished.wait(30000));
        QCOMPARE(m_prompts->messages.size(), 1);
        QVERIFY(m_prompts->messages.at(0).text.startsWith(u"بررسي «هشدار تغيير حکم پرسنلي» انجام نشد."_s));
        QCOMPARE(openWindows(w), open);
        QCOMPARE(beside->windows().size(), 7);
        QVERIFY(beside->ranBeside());
        delete beside;
        closeWindows(w);
        const AdminRun run = RunAdmin(QStringList{u"alerts"_s, u"--as-of"_s, kAsOf} + targetArgs());
        QCOMPARE(run.code, 1);
        QVERIFY(run.err.contains(u"new-decrees"_s));
        QVERIFY(run.out.contains(u"== seniority\t"_s));
        AccessList::instance().clear();
    }
};

QTEST_MAIN(TestAlerts)
#include "tst_alerts.moc"
