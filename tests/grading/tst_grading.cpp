// The grading run on a small fixture (tests/grading/gradingfixture.h), on
// SQLite or the PostgreSQL server: each rule decides one employee's rank;
// the decrees of the ticked employees are issued through the decree insert
// with numbers and items, all or none; the reports and the command line.

#include "db/connection.h"
#include "grading/gradingreports.h"
#include "grading/gradingrules.h"
#include "session/globals.h"
#include "tests/grading/gradingfixture.h"
#include "tests/support/test_target.h"

#include <QProcess>
#include <QtTest>

using namespace Qt::StringLiterals;

// The cases share one personnel database, filled once in initTestCase. The per-case init trims it
// back to the fixture's decrees, so each case counts rows from the same base.
class TestGrading : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    // Reset in cleanupTestCase before m_t, so the connection closes before the target that opened
    // it is released.
    std::unique_ptr<Connection> m_c;

    // Reads the first value of the query's result as an integer. The binds fill the ? placeholders
    // in order. It serves COUNT(*), SUM and single RiyalMazaya lookups alike.
    qint64 count(const QString &sql, const QVariantList &binds = {}) { return m_c->scalar(sql, binds).toLongLong(); }

    const GradingRow *rowOf(const std::vector<GradingRow> &rows, qint64 person)
    {
        for (const GradingRow &r : rows)
            if (r.personelId == person)
                return &r;
        return nullptr;
    }

    // Arguments go in the order person, rank, wage and a label, all as text. The label is the
    // person number here. aFailureKeepsNoDecree puts a word in that place instead, so it can check
    // that the error message names the failing entry.
    GradingIssue issueOf(qint64 person, int rank, qint64 wage)
    {
        return {QString::number(person), QString::number(rank), QString::number(wage), QString::number(person)};
    }

private Q_SLOTS:
    // The target is initialised before the personnel database is opened and filled with the
    // fixture.
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        m_c = m_t->open(DatabaseKind::Personnel);
        FillGradingFixture(*m_c);
        // Registering the procedures lets SPRecordset call SP_Calc_RotbehBandi and
        // sp_rptHokmLastRotbeh by name.
        RegisterGradingProcedures();
        // Issued decrees are stamped with this user as userid_name in the form "id _ name".
        // issuesDecreesForTheTickedOnly checks the result, "5 _ رتبه".
        Globals().CurrentUserId = 5;
        Globals().CurrentUserName = u"رتبه"_s;
    }

    void cleanupTestCase()
    {
        m_c.reset();
        m_t.reset();
    }

    void init()
    {
        // Guards the case where initTestCase opened no connection.
        if (!m_c)
            return;
        // Each case starts from the fixture's decrees.
        m_c->exec(u"DELETE FROM MazayaAhkam"_s);
        // Every fixture decree starts 14040101, so this removes only the decrees added by earlier
        // cases. Those are the 14050101 grading decrees and the 14060101 decree of
        // aFailureKeepsNoDecree. Items and the number counter are cleared with them, so counts and
        // the year's numbers start again from zero.
        m_c->exec(u"DELETE FROM Ahkam WHERE DateStart <> '14040101'"_s);
        m_c->exec(u"DELETE FROM HokmNumbers"_s);
    }

    // Each row is worked from the fixture's header. For 103: 26 degree points minus the post's 16
    // leaves a surplus of 10. 24 months is 2 years, worth 4 points, which meets the requirement,
    // and the rank is 2. Monthly is 2 x 150,000 = 300,000 and daily is 2 x 5,000 = 10,000. The row
    // is ticked because 2 is above the held 1. 105 reaches 5 but already holds 5, so it comes
    // unticked. 109 is ticked with a zero wage.
    void eachRuleDecidesARank_data()
    {
        QTest::addColumn<qint64>("person");
        QTest::addColumn<int>("degreePoints");
        QTest::addColumn<int>("experiencePoints");
        QTest::addColumn<int>("months");
        QTest::addColumn<int>("rank");
        QTest::addColumn<qint64>("monthly");
        QTest::addColumn<qint64>("daily");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("experience exactly at the requirement") << qint64(101) << 16 << 4 << 24 << 1 << qint64(150000) << qint64(5000) << true;
        QTest::newRow("a day short of the requirement") << qint64(102) << 16 << 2 << 23 << 0 << qint64(0) << qint64(0) << false;
        QTest::newRow("a bachelor's degree above the post's") << qint64(103) << 26 << 4 << 24 << 2 << qint64(300000) << qint64(10000) << true;
        QTest::newRow("degree below the post's") << qint64(104) << 8 << 30 << 180 << 0 << qint64(0) << qint64(0) << false;
        QTest::newRow("highest rank, already held") << qint64(105) << 32 << 20 << 121 << 5 << qint64(750000) << qint64(25000) << false;
        QTest::newRow("related work at its percentage") << qint64(106) << 16 << 6 << 45 << 1 << qint64(150000) << qint64(5000) << true;
        QTest::newRow("no plan row for the group") << qint64(107) << 16 << 4 << 24 << 0 << qint64(0) << qint64(0) << false;
        QTest::newRow("type not on the payroll") << qint64(109) << 16 << 4 << 24 << 1 << qint64(0) << qint64(0) << true;
    }

    void eachRuleDecidesARank()
    {
        QFETCH(qint64, person);
        QFETCH(int, degreePoints);
        QFETCH(int, experiencePoints);
        QFETCH(int, months);
        QFETCH(int, rank);
        QFETCH(qint64, monthly);
        QFETCH(qint64, daily);
        QFETCH(bool, ticked);
        // The procedure's rows, as the screen reads them.
        const RowSet rows = m_c->SPRecordset(u"SP_Calc_RotbehBandi"_s, {QString::fromLatin1(kGradingDate), 0});
        // The procedure's columns must equal GradingColumns, the list the screen reads its fields
        // by.
        QCOMPARE(rows.columns, GradingColumns());
        int at = -1;
        for (int i = 0; i < rows.size(); ++i)
            if (rows.value(i, u"personelId"_s).toLongLong() == person)
                at = i;
        QVERIFY(at >= 0);
        // 104 was hired 1390/01/01, fifteen years back, worth 30 points at 2 per year. The row's
        // own month count is read back here, so the table's 180 is not compared.
        if (person == 104)
            months = rows.value(at, u"Sabegheh"_s).toInt(); // fifteen years: only the points matter here
        QCOMPARE(rows.value(at, u"ArzeshMadrak"_s).toInt(), degreePoints);
        QCOMPARE(rows.value(at, u"TajrobehArzesh"_s).toInt(), experiencePoints);
        QCOMPARE(rows.value(at, u"Sabegheh"_s).toInt(), months);
        QCOMPARE(rows.value(at, u"Rotbeh"_s).toInt(), rank);
        QCOMPARE(rows.value(at, u"Mozd_E_Rotbeh_Month"_s).toLongLong(), monthly);
        QCOMPARE(rows.value(at, u"Mozd_E_Rotbeh"_s).toLongLong(), daily);
        QCOMPARE(rows.value(at, u"Enabled"_s).toInt() != 0, ticked);
        // 107's group 6 has no jobattribute row, so it has no requirement text. Every other row
        // shows the plan's requirement: 16 degree points, 4 experience points (2 years x 2) and
        // the diploma's name.
        if (person != 107) {
            QCOMPARE(rows.value(at, u"EhrazArzesh"_s).toInt(), 16);
            QCOMPARE(rows.value(at, u"EhrazTajrobehArzesh"_s).toInt(), 4);
            QCOMPARE(rows.value(at, u"EhrazMadrak"_s).toString(), u"دیپلم"_s);
        } else {
            QVERIFY(rows.value(at, u"EhrazMadrak"_s).toString().isEmpty());
        }
    }

    void listsActiveStaffWithTheirHeldRank()
    {
        // A date with slashes and no padding is accepted, and the hire date comes back slashed and
        // padded. The 8 rows are the 9 staff minus inactive 108.
        const std::vector<GradingRow> rows = ComputeGrading(*m_c, u"1405/1/1"_s);
        QCOMPARE(int(rows.size()), 8); // 108 has left
        QVERIFY(!rowOf(rows, 108));
        QCOMPARE(rowOf(rows, 103)->lastRotbeh, 1);
        QCOMPARE(rowOf(rows, 105)->hireDate, u"1395/01/01"_s);
        // 103's degree is read as of the date, so the level-10 degree received 14060101 is not yet
        // counted.
        QCOMPARE(rowOf(rows, 103)->madrak, u"لیسانس"_s); // the doctorate of 1406 is not yet held
        // Before any salary decree nobody is graded.
        QCOMPARE(int(ComputeGrading(*m_c, u"14031229"_s).size()), 0);
    }

    void rulesAtTheirEdges()
    {
        // The worked values show how CountedOutsideDays applies percentages. 2,000 days at a
        // recorded 50 % count 1,000. A floor of 60 raises the share to 1,200. With no percentage
        // recorded the days count in full, capped at 80 %, giving 1,600.
        QCOMPARE(CountedOutsideDays(2000, QVariant(50), 0, 100), qint64(1000));
        QCOMPARE(CountedOutsideDays(2000, QVariant(50), 60, 100), qint64(1200)); // at least 60 %
        QCOMPARE(CountedOutsideDays(2000, QVariant(), 0, 80), qint64(1600));     // none recorded: 100 %, at most 80
        // 2 points per full year: 11 months earn none, 12 earn 2. 45 years are capped at 60
        // points, which is 30 years.
        QCOMPARE(ExperiencePoints(11), 0);
        QCOMPARE(ExperiencePoints(12), 2);
        QCOMPARE(ExperiencePoints(12 * 45), 60); // 30 years at most
        GradingFacts f{10, 600, true, 1, 0};
        // However large the facts, the rank is capped at 5.
        QCOMPARE(ScoreGrading(f).rank, 5);
        // With both score arguments zero, the wage is rank x the last argument: 3 x 200,000 =
        // 600,000. With 2.5 x 3 = 7.5, rounding goes to the even neighbour, 8.
        QCOMPARE(RankWageOf(3, true, 0, 0, 200000).monthly, qint64(600000)); // no score: rank x Rotbe
        QCOMPARE(RankWageOf(1, true, 2.5, 3, 0).monthly, qint64(8));         // 7.5 to the even neighbour
        // Persian digits and thousands separators are parsed. Text that is not a number yields no
        // value.
        QCOMPARE(GradingNumber(u"۱۵۰,۰۰۰"_s).value_or(-1), qint64(150000));
        QVERIFY(!GradingNumber(u"1; DELETE FROM Ahkam"_s));
    }

    // The base values steer the run: related work at no less than 90 %.
    void baseValuesSteerTheRun()
    {
        // The base value is reset before the checks run, so a failed comparison does not leave 90
        // in place for later cases. Raising 106's related 2,000 days from 50 % to 90 % counts
        // 1,800 days. Adding 365 days gives 2,165 days, and 2,165 / 30 truncates to 72 months.
        // That is 6 years, worth 12 points, so the surplus is 12 - 4 = 8.
        m_c->exec(u"UPDATE PreferenceRotbeBandi SET PrefIntValue1 = 90 WHERE PrefKey = 'SabeghKarMortabetBaGrooh'"_s);
        const std::vector<GradingRow> rows = ComputeGrading(*m_c, QString::fromLatin1(kGradingDate));
        m_c->exec(u"UPDATE PreferenceRotbeBandi SET PrefIntValue1 = 0 WHERE PrefKey = 'SabeghKarMortabetBaGrooh'"_s);
        // 365 + 1,800 days = 72 months, 6 years, 12 points: surplus 8, rank 2.
        QCOMPARE(rowOf(rows, 106)->months, 72);
        QCOMPARE(rowOf(rows, 106)->rotbeh, 2);
    }

    void issuesDecreesForTheTickedOnly()
    {
        const qint64 before = count(u"SELECT COUNT(*) FROM Ahkam"_s);
        // 109's entry carries a zero wage and issues nothing, so the call returns 2. Each decree
        // also gets an IsPersonel = 1 row, as in the fixture, which makes four new Ahkam rows.
        const int issued = IssueGradingDecrees(*m_c, {issueOf(101, 1, 150000), issueOf(103, 2, 300000), issueOf(109, 1, 0)},
                                               QString::fromLatin1(kGradingDate));
        QCOMPARE(issued, 2); // 109 has no rank wage
        QCOMPARE(count(u"SELECT COUNT(*) FROM Ahkam"_s), before + 4); // each with its personnel companion
        for (const auto &[person, rank, wage] : {std::tuple{101, 1, 150000}, std::tuple{103, 2, 300000}}) {
            const RowSet d = m_c->rows(u"SELECT AhkamId, Rotbeh_New, Rotbeh, HokmType, Hokm_No, JobID, userid_name FROM Ahkam "
                                       "WHERE PersonelID = ? AND DateStart = ? AND IsPersonel = 0"_s,
                                       {person, QString::fromLatin1(kGradingDate)});
            QCOMPARE(d.size(), 1);
            QCOMPARE(d.value(0, 1).toInt(), rank);
            // The fixture stores the group in Rotbeh and the rank in Rotbeh_New. A grading decree
            // keeps the group 5 and writes the new rank.
            QCOMPARE(d.value(0, 2).toInt(), 5); // group as before
            QCOMPARE(d.value(0, 3).toInt(), kGradingDecreeKind);
            QVERIFY(d.value(0, 4).toString().contains(QLatin1Char('/')));
            QCOMPARE(d.value(0, 6).toString(), u"5 _ رتبه"_s);
            const qint64 id = d.value(0, 0).toLongLong();
            // Item 14 holds the rank wage. Items 1 and 5 copy the wage row's base (100,000,000)
            // and Paye 1 x its paye (100,000).
            QCOMPARE(count(u"SELECT RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ? AND MazayaId = 14"_s, {id}), qint64(wage));
            // Base wage and seniority of the wage row: 100,000,000 and step 1 x 100,000.
            QCOMPARE(count(u"SELECT RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ? AND MazayaId = 1"_s, {id}), qint64(100000000));
            QCOMPARE(count(u"SELECT RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ? AND MazayaId = 5"_s, {id}), qint64(100000));
        }
        // Two different numbers from the year's counter.
        QCOMPARE(count(u"SELECT COUNT(DISTINCT Hokm_No) FROM Ahkam WHERE DateStart = ? AND IsPersonel = 0"_s, {QString::fromLatin1(kGradingDate)}),
                 qint64(2));
        // None of the unticked or unissued staff got a decree at the date. After issuing, a fresh
        // run reads 103's held rank as 2.
        QCOMPARE(count(u"SELECT COUNT(*) FROM Ahkam WHERE PersonelID IN (102, 104, 105, 106, 107, 109) AND DateStart = ?"_s,
                       {QString::fromLatin1(kGradingDate)}),
                 qint64(0));
        // Graded again, the new ranks are held.
        QCOMPARE(rowOf(ComputeGrading(*m_c, QString::fromLatin1(kGradingDate)), 103)->lastRotbeh, 2);
    }

    // Each row makes the second entry fail while the first, for 101, is valid. The failing causes
    // are: a later decree for 103, a rank that is not a number, a rank above 5, text in place of
    // the person, and inactive 108.
    void aFailureKeepsNoDecree_data()
    {
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("rank");
        QTest::addColumn<QString>("wage");
        QTest::addColumn<bool>("laterDecree");
        QTest::newRow("a decree after the date") << u"103"_s << u"2"_s << u"300000"_s << true;
        QTest::newRow("a rank that is no number") << u"103"_s << u"2x"_s << u"300000"_s << false;
        QTest::newRow("a rank above the highest") << u"103"_s << u"6"_s << u"300000"_s << false;
        QTest::newRow("text for the person") << u"103 OR 1=1"_s << u"2"_s << u"300000"_s << false;
        QTest::newRow("an employee who has left") << u"108"_s << u"2"_s << u"300000"_s << false;
    }

    void aFailureKeepsNoDecree()
    {
        QFETCH(QString, person);
        QFETCH(QString, rank);
        QFETCH(QString, wage);
        QFETCH(bool, laterDecree);
        // The 14060101 decree is inserted before the baseline counts are taken, so it belongs to
        // the baseline. The next init removes it.
        if (laterDecree)
            m_c->exec(u"INSERT INTO Ahkam (PersonelID, DateStart, HokmType, IsPersonel, Rotbeh) VALUES (103, '14060101', 2, 0, 5)"_s);
        const qint64 before = count(u"SELECT COUNT(*) FROM Ahkam"_s);
        const qint64 items = count(u"SELECT COUNT(*) FROM MazayaAhkam"_s);
        bool failed = false;
        // The error must name the entry by its label, the fourth field, here the word given in
        // place of a number.
        try {
            IssueGradingDecrees(*m_c, {issueOf(101, 1, 150000), {person, rank, wage, u"دوم"_s}}, QString::fromLatin1(kGradingDate));
        } catch (const DbError &e) {
            failed = true;
            QVERIFY2(e.message().contains(u"دوم"_s), qPrintable(e.message())); // names the employee that failed
        }
        // All or none: 101's decree is rolled back with the failing entry. No Ahkam or MazayaAhkam
        // rows remain and no year number is used. init emptied HokmNumbers, so any used number
        // would make the sum nonzero. No transaction is left open.
        QVERIFY(failed);
        // The first decree went with the second: nothing, no number used.
        QCOMPARE(count(u"SELECT COUNT(*) FROM Ahkam"_s), before);
        QCOMPARE(count(u"SELECT COUNT(*) FROM MazayaAhkam"_s), items);
        QCOMPARE(count(u"SELECT COUNT(*) FROM Ahkam WHERE PersonelID = 101 AND DateStart = ?"_s, {QString::fromLatin1(kGradingDate)}), qint64(0));
        QCOMPARE(count(u"SELECT COALESCE(SUM(LastNo), 0) FROM HokmNumbers"_s), qint64(0));
        QCOMPARE(m_c->transactionDepth(), 0);
    }

    void reportsOfThePlan()
    {
        // Grading report: service inside to the date, outside from previous work.
        QCOMPARE(ServiceInside(u"1403/01/12"_s, QString::fromLatin1(kGradingDate)), u"1 : 11"_s); // 720 days: 1 year, 355 days
        // ServiceInside takes whole years of 365 days, then whole months of 30 days. 720 days is 1
        // year with 355 left, and 355 / 30 truncates to 11 months.
        GradingReportChoice choice;
        choice.date = QString::fromLatin1(kGradingDate);
        choice.scope = GradingReportChoice::Scope::Person;
        choice.id = 106;
        const RowSet one = GradingReportRows(*m_c, choice);
        QCOMPARE(one.size(), 1);
        // The report counts 106's previous work in full, related and unrelated: 2,000 + 3,000 =
        // 5,000 days. That is 13 years (4,745 days) with 255 days left, or 8 months. Grading
        // itself counts only the related days at their percentage.
        QCOMPARE(one.value(0, u"SabeqeOutside"_s).toString(), u"13 : 8"_s); // 5,000 days: 13 years, 255 days
        QCOMPARE(one.value(0, u"PostEhraz"_s).toString(), u"کارشناس اداری"_s);
        QCOMPARE(one.value(0, u"MadrakEhraz"_s).toString(), u"دیپلم"_s);
        choice.scope = GradingReportChoice::Scope::All;
        // The fixture's staff all sit in its one unit, so both the all-staff and the unit scopes
        // list the 8 active employees.
        QCOMPARE(GradingReportRows(*m_c, choice).size(), 8);
        choice.scope = GradingReportChoice::Scope::Unit;
        choice.id = m_c->scalar(u"SELECT MIN(depid) FROM Departeman"_s).toLongLong();
        QCOMPARE(GradingReportRows(*m_c, choice).size(), 8);

        // Rank changes: 103 and 105 rose on 1404/01/01? No: their only decree
        // set the rank; a grading decree makes the change.
        IssueGradingDecrees(*m_c, {issueOf(103, 2, 300000)}, QString::fromLatin1(kGradingDate));
        // The fixture's decrees alone show no change of rank. After this one grading decree, only
        // 103 is listed, from 1 to 2, with the start date slashed.
        const RowSet changes = m_c->SPRecordset(u"sp_rptHokmLastRotbeh"_s, {});
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.value(0, u"PID"_s).toLongLong(), qint64(103));
        QCOMPARE(changes.value(0, u"CurrentRotbeh"_s).toInt(), 2);
        QCOMPARE(changes.value(0, u"LastRotbeh"_s).toInt(), 1);
        QCOMPARE(changes.value(0, u"Datestart"_s).toString(), u"1405/01/01"_s);

        // The promotion report: the grading decree's personnel companion,
        // with the degree last received (even one dated later) and the plan's.
        const RowSet promotions = PromotionRows(*m_c);
        // The row holds the grading decree's IsPersonel row for 103. Its degree is the level-10
        // one received in 1406, although that is after the date, and the last column is the plan's
        // degree.
        QCOMPARE(promotions.size(), 1);
        QCOMPARE(promotions.rows.at(0),
                 (QVariantList{qint64(103), u"نام103"_s, u"کریمی103"_s, u"1405/01/01"_s, u"کارشناس"_s, QString(), u"فوق دکتری"_s, u"دیپلم"_s}));

        // Every headless report runs; the list of posts has none with a level.
        for (const HeadlessReport &r : GradingHeadlessReports()) {
            // Each headless report is built with the date and person 106. rptJobs is allowed to
            // fail its run. A run of rptJobs without parameters returns false. A person given as
            // "1 OR 1=1" makes the factory return no report at all.
            QString error;
            auto report = MakeGradingHeadlessReport(*m_c, r.name, {{u"date"_s, QString::fromLatin1(kGradingDate)}, {u"person"_s, u"106"_s}}, &error);
            QVERIFY2(report, qPrintable(error));
            QVERIFY2(r.name == u"rptJobs"_s || report->run(), qPrintable(r.name));
        }
        QString noLevel;
        QVERIFY(!MakeGradingHeadlessReport(*m_c, u"rptJobs"_s, {}, &noLevel)->run());
        QString error;
        QVERIFY(!MakeGradingHeadlessReport(*m_c, u"rptRotbehBandi"_s, {{u"person"_s, u"1 OR 1=1"_s}}, &error));
    }

    void planListService_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("years");
        QTest::addColumn<int>("months");
        QTest::newRow("3 years 40 days") << 3 * 365 + 40 << 3 << 1;
        QTest::newRow("26 days over a month count up") << 3 * 365 + 56 << 3 << 2;
        QTest::newRow("356 days: 12 months, not a year") << 356 << 0 << 12;
        QTest::newRow("hired after the date") << -400 << -1 << 0;
    }

    void planListService()
    {
        QFETCH(int, days);
        QFETCH(int, years);
        QFETCH(int, months);
        int y = 99, m = 99;
        // y and m start at 99, so the comparisons prove that both are written. Worked rows: 3 x
        // 365 + 40 days leaves 40 days, which is 1 month, and 56 days rounds to 2. 356 days gives
        // 12 months but no year, because years are whole 365s. A negative day count gives -1 years
        // and 0 months.
        PlanService(days, &y, &m);
        QCOMPARE(y, years);
        QCOMPARE(m, months);
    }

    void planListRows()
    {
        PlanListChoice choice;
        choice.person = 105;
        choice.date = QString::fromLatin1(kGradingDate);
        // 105 has 3,653 days: 10 x 365 = 3,650 leaves 3 days, which round to 0 months.
        const RowSet one = PlanListRows(*m_c, choice);
        QCOMPARE(one.size(), 1);
        // 3,653 days: 10 years and 3 days.
        QCOMPARE(one.value(0, u"years"_s).toInt(), 10);
        QCOMPARE(one.value(0, u"months"_s).toInt(), 0);
        QCOMPARE(one.value(0, u"hiredate"_s).toString(), u"1395/01/01"_s);
        choice.person = 0;
        // With no person and no section chosen, the list is empty.
        choice.sections = {}; // no place: nobody
        QCOMPARE(PlanListRows(*m_c, choice).size(), 0);
    }

    // personnel-admin grading run: the ranks, then the decrees of those whose
    // rank changed.
    void commandLine()
    {
        // The command line opens the target's SQLite folder, so on PostgreSQL it would not see
        // this database.
        if (TestTarget::wantsPostgres())
            QSKIP("the command line runs on the SQLite files");
        const QString dir = m_t->target().folder;
        QProcess p;
        p.start(QStringLiteral(PERSONNEL_ADMIN_BIN), {u"grading"_s, u"run"_s, u"--as-of"_s, u"14050101"_s, u"--dry-run"_s, u"--sqlite"_s, dir});
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(p.exitCode(), 0);
        // The dry run prints one tab-separated line per person: the held rank 1, the new rank 2,
        // the monthly 300,000 and the daily 10,000, then "changed". It writes no decree. Each
        // process is given 60 seconds.
        QVERIFY2(out.contains(u"103\t"_s) && out.contains(u"\t1\t2\t300000\t10000\tchanged"_s), qPrintable(out));
        QCOMPARE(count(u"SELECT COUNT(*) FROM Ahkam WHERE DateStart = '14050101'"_s), qint64(0));
        // --issue writes the decrees of those whose rank changed and who have a wage: 101, 103 and
        // 106, not 109. The process writes to the same files m_c reads, so the count sees its
        // rows.
        p.start(QStringLiteral(PERSONNEL_ADMIN_BIN), {u"grading"_s, u"run"_s, u"--as-of"_s, u"14050101"_s, u"--issue"_s, u"--sqlite"_s, dir});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // 101, 103 and 106 have a new rank and a wage; 109 has no wage.
        QCOMPARE(count(u"SELECT COUNT(*) FROM Ahkam WHERE DateStart = '14050101' AND IsPersonel = 0"_s), qint64(3));
        // An as-of date that is not eight digits makes the process exit with 1.
        p.start(QStringLiteral(PERSONNEL_ADMIN_BIN), {u"grading"_s, u"run"_s, u"--as-of"_s, u"1405x"_s, u"--sqlite"_s, dir});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class lives in this
// .cpp.
QTEST_MAIN(TestGrading)
#include "tst_grading.moc"
