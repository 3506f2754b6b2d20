// The sample data of "personnel-admin demo": what the screens rely on holds
// for every row (valid national codes, a decree history with valid dates and
// pay items, status rows matching the status), the report tells the truth,
// a seed decides the data, a second run is refused and the sample users can
// sign in. Built twice: on SQLite files and on the PostgreSQL test server
// (DEMO_ON_PG).

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "db/provision.h"
#include "security/password.h"
#include "tools/demo.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSet>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The fill size. Tests use it as the expected row count and for the progress and percentage
// bounds. With 300, the inactive share must fall between 9 and 45 employees.
constexpr int kEmployees = 300;
// The fill seed. seedDecidesTheData expects a fresh fill with this value to reproduce the same
// personel digest, and one with kSeed + 1 to give a different one.
constexpr quint32 kSeed = 7;

// The national-code rule written out independently of the generator.
bool validNationalCode(const QString &code)
{
    // The check digit is derived from a weighted sum of the first nine digits, with weights 10
    // down to 2, taken modulo 11. If the remainder is below 2 the check digit is the remainder
    // itself, otherwise 11 minus it. For example, "0000000019" has sum 1*2 = 2, remainder 2, check
    // 9, so it passes.
    if (code.size() != 10)
        return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        if (!code.at(i).isDigit() || code.at(i).unicode() > '9')
            return false;
    for (int i = 0; i < 9; ++i)
        sum += (code.at(i).unicode() - '0') * (10 - i);
    const int r = sum % 11;
    return code.at(9).unicode() - '0' == (r < 2 ? r : 11 - r);
}

// Dates are kept as eight-character text with the year in the first four. Because the width is
// fixed, the tests can compare and order dates as plain strings.
bool storedDate(const QString &text) { return text.size() == 8 && IsValidShamsiDate(text); }

qint64 count(Connection &c, const QString &sql) { return c.scalar(sql).toLongLong(); }

} // namespace

// Every test slot reads one shared database, m_main, which initTestCase provisions and fills once.
// secondRunIsRefused tries a second fill on it and checks nothing changed. seedDecidesTheData
// fills extra fresh targets alongside it.
class TestDemo : public QObject {
    Q_OBJECT

private:
    DatabaseTarget freshTarget(const QString &tag);
    void dropAll();
    QString personelDigest(const DatabaseTarget &target);

    // Used only in the SQLite build. It holds each target's folder and removes them with itself.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_server;          // PostgreSQL: "host=... port=... user=..."
    QString m_suffix;          // keeps parallel runs apart on one server
    // Every target created, which dropAll walks. On PostgreSQL this is the only record of which
    // databases to drop.
    QList<DatabaseTarget> m_created;
    DatabaseTarget m_main;
    DemoReport m_report;
    // Released first in cleanupTestCase, before dropAll runs.
    std::unique_ptr<Connection> m_db;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void reportMatchesTables();
    void nationalCodesValidAndUnique();
    void everyEmployeeHasValidDecrees();
    void payItemsAreKnownWholeAmounts();
    void statusMatchesStatusHistory();
    void personalDatesAreConsistent();
    void sampleUsersCanSignIn_data();
    void sampleUsersCanSignIn();
    void secondRunIsRefused();
    void seedDecidesTheData();
};

// On PostgreSQL the target is a database-name prefix built from the server text, the run suffix
// and the tag. For example, suffix "4321_12345" and tag "main" give "tdemo4321_12345main_". On
// SQLite it is a folder named by the tag inside the temporary directory. Either way the target is
// recorded in m_created so that dropAll can find it.
DatabaseTarget TestDemo::freshTarget(const QString &tag)
{
#ifdef DEMO_ON_PG
    QString error;
    const auto t = DatabaseTarget::postgres(m_server + QStringLiteral(" dbprefix=tdemo") + m_suffix + tag + QLatin1Char('_'), &error);
    // A malformed server string leaves no usable target for any test, so the whole run stops here.
    if (!t)
        qFatal("bad PostgreSQL target: %s", qPrintable(error));
    m_created << *t;
    return *t;
#else
    const DatabaseTarget t = DatabaseTarget::sqlite(m_dir->filePath(tag));
    m_created << t;
    return t;
#endif
}

// On PostgreSQL, connects to the server's "postgres" database with the settings of the first
// target's Common connection. It then drops the Security, Common and Personnel databases of each
// target; WITH (FORCE) ends any sessions still attached. On SQLite only the list is cleared, since
// the files go with the temporary directory.
void TestDemo::dropAll()
{
#ifdef DEMO_ON_PG
    if (m_created.isEmpty())
        return;
    auto maintenance = m_created.first().connection(DatabaseKind::Common);
    maintenance->SQLDatabaseName = QStringLiteral("postgres");
    // If the maintenance connection fails it returns early, so the list is not cleared and nothing
    // is dropped.
    if (!maintenance->OpenConnection())
        return;
    for (const DatabaseTarget &t : std::as_const(m_created))
        for (DatabaseKind kind : {DatabaseKind::Security, DatabaseKind::Common, DatabaseKind::Personnel})
            maintenance->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(t.databaseName(kind)));
#endif
    m_created.clear();
}

// Hashes every column of every personel row in id order, each value taken as UTF-8 text. The
// result is "rows:hex", for example "300:" followed by 64 hex digits.
QString TestDemo::personelDigest(const DatabaseTarget &target)
{
    auto c = provisioning::open(target, DatabaseKind::Personnel);
    QSqlQuery q = c->exec(QStringLiteral("SELECT * FROM personel ORDER BY Personelid"));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    int rows = 0;
    while (q.next()) {
        ++rows;
        for (int i = 0; i < q.record().count(); ++i) {
            hash.addData(q.value(i).toString().toUtf8());
            // The 0x1f separator after each value keeps column boundaries in the hash, so "ab","c"
            // and "a","bc" give different digests.
            hash.addData(QByteArrayView("\x1f", 1));
        }
    }
    return QStringLiteral("%1:%2").arg(rows).arg(QString::fromLatin1(hash.result().toHex()));
}

// In the PostgreSQL build, a missing server setting makes the suite skip. It fails instead when
// PERSONNEL_REQUIRE_PG is set. The main target is then provisioned and filled once for all slots.
void TestDemo::initTestCase()
{
#ifdef DEMO_ON_PG
    m_server = qEnvironmentVariable("PERSONNEL_TEST_PG");
    if (m_server.isEmpty()) {
        if (qEnvironmentVariableIsSet("PERSONNEL_REQUIRE_PG"))
            QFAIL("PERSONNEL_TEST_PG is not set");
        QSKIP("no PostgreSQL server (run the tests through ./run-tests)");
    }
    // The process id and the last five digits of the millisecond clock separate concurrent runs.
    // For example, pid 4321 at ms …12345 gives "4321_12345".
    m_suffix = QStringLiteral("%1_%2").arg(QCoreApplication::applicationPid()).arg(QDateTime::currentMSecsSinceEpoch() % 100000);
#else
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
#endif
    m_main = freshTarget(QStringLiteral("main"));
    InitOptions init;
    init.adminPassword = QStringLiteral("secret");
    provisioning::init(m_main, init);
    DemoOptions demo;
    demo.employees = kEmployees;
    demo.seed = kSeed;
    QStringList progress;
    m_report = FillDemoData(m_main, demo, [&](const QString &m) { progress << m; });
    // The fill must have reported both the final employee count and the 30th employee through the
    // progress callback.
    QVERIFY(progress.contains(QStringLiteral("employees %1/%1").arg(kEmployees)));
    QVERIFY(progress.contains(QStringLiteral("employees 30/%1").arg(kEmployees)));
    m_db = provisioning::open(m_main, DatabaseKind::Personnel);
}

void TestDemo::cleanupTestCase()
{
    m_db.reset();
    dropAll();
}

void TestDemo::reportMatchesTables()
{
    QCOMPARE(m_report.employees, kEmployees);
    // Each reported count must be positive and equal the real row count of its table.
    const struct {
        const char *table;
        int reported;
    } cases[] = {
        {"personel", m_report.employees}, {"Ahkam", m_report.decrees}, {"MazayaAhkam", m_report.payItems},
        {"Garardad", m_report.contracts}, {"Family", m_report.dependants},
    };
    for (const auto &c : cases) {
        QVERIFY2(c.reported > 0, c.table);
        QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(c.table))), qint64(c.reported));
    }
    // Three sample users are reported. secondRunIsRefused finds four rows in Users, so one row
    // there does not come from this count.
    QCOMPARE(m_report.users, 3);
    QVERIFY(m_report.summary.contains(QStringLiteral("%1 employees").arg(kEmployees)));
    QVERIFY(m_report.summary.contains(QStringLiteral("demo")));
    // Something for the screens beyond the employee file.
    for (const char *table : {"Departeman", "section", "jobs", "DepJob", "Mozd_E_Shoghl", "HaghEOlad", "ParamValues", "SavabeqTahsili",
                              "UnActive", "Amozeshi", "Personel_Language", "KasrMadarek"})
        QVERIFY2(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))) > 0, table);
    // The unit tree hangs from the one top unit, three levels below it.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM Departeman WHERE ParentID IS NULL OR ParentID = depid")), qint64(1));
    // Counts chains of four units, each a child of the next, ending at a unit that is its own
    // parent, with each level distinct from the one above. Any such chain proves the tree is at
    // least four levels deep.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM Departeman d4 JOIN Departeman d3 ON d3.depid = d4.ParentID "
                                         "JOIN Departeman d2 ON d2.depid = d3.ParentID JOIN Departeman d1 ON d1.depid = d2.ParentID "
                                         "WHERE d1.ParentID = d1.depid AND d2.depid <> d1.depid AND d3.depid <> d2.depid")) > 0,
             true);
    // The signatures are filled in.
    for (const char *key : {"NameEmza1", "NameEmza2", "NameEmza3", "NameEmza1Cap", "NameModirAmel"})
        QVERIFY2(!m_db->scalar(QStringLiteral("SELECT PrefVarCharValue FROM Preferences WHERE PreferenceKey = ?"), {QString::fromLatin1(key)})
                      .toString().trimmed().isEmpty(),
                 key);
}

void TestDemo::nationalCodesValidAndUnique()
{
    // One set holds both employee and dependant codes, so a dependant code repeating an
    // employee's, or another dependant's, fails.
    QSet<QString> seen;
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT CodeMelli FROM personel"));
    while (q.next()) {
        const QString code = q.value(0).toString();
        QVERIFY2(validNationalCode(code), qPrintable(code));
        QVERIFY2(!seen.contains(code), qPrintable(code));
        seen.insert(code);
    }
    // Exactly one distinct valid code per employee.
    QCOMPARE(seen.size(), kEmployees);
    // Dependants carry valid codes of their own, none an employee's.
    QSqlQuery f = m_db->exec(QStringLiteral("SELECT CodeMeli FROM Family"));
    while (f.next()) {
        const QString code = f.value(0).toString();
        QVERIFY2(validNationalCode(code), qPrintable(code));
        QVERIFY2(!seen.contains(code), qPrintable(code));
        seen.insert(code);
    }
}

void TestDemo::everyEmployeeHasValidDecrees()
{
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM personel p WHERE NOT EXISTS "
                                         "(SELECT 1 FROM Ahkam a WHERE a.PersonelID = p.Personelid AND a.IsPersonel = 0)")),
             qint64(0));
    // A salary decree for every year from the hire: present staff up to this
    // year, former staff up to their leaving, one a year.
    {
        // Span example: for a hire year of 1395 and a current year of 1403, the span is 9. An
        // active employee (Status 1) must have exactly 9 salary decrees; anyone else must have
        // between 1 and 9.
        const int thisYear = ShamsiFromQDate(CalendarToday()).year;
        QSqlQuery y = m_db->exec(QStringLiteral("SELECT p.Personelid, p.HireDate, p.Status, COUNT(*), COUNT(DISTINCT SUBSTR(a.DateStart, 1, 4)) "
                                                "FROM personel p INNER JOIN Ahkam a ON a.PersonelID = p.Personelid AND a.IsPersonel = 0 "
                                                "GROUP BY p.Personelid, p.HireDate, p.Status"));
        while (y.next()) {
            const int span = thisYear - y.value(1).toString().left(4).toInt() + 1;
            // The decree count equals the count of distinct start years, so no year has two salary
            // decrees.
            QCOMPARE(y.value(3).toInt(), y.value(4).toInt());
            if (y.value(2).toInt() == 1)
                QCOMPARE(y.value(3).toInt(), span);
            else
                QVERIFY(y.value(3).toInt() >= 1 && y.value(3).toInt() <= span);
        }
    }
    // Every salary decree has its companion personnel decree of the same date.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM Ahkam s WHERE s.IsPersonel = 0 AND NOT EXISTS (SELECT 1 FROM Ahkam p "
                                         "WHERE p.PersonelID = s.PersonelID AND p.DateStart = s.DateStart AND p.IsPersonel = 1)")),
             qint64(0));

    // Walks salary decrees per employee in AhkamId order, that is, the order they were written. It
    // checks that the dates are valid and not before the hire, the group is within 1–20, and the
    // unit and job are set.
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT a.PersonelID, a.DateStart, a.DateEnd, a.DateSodoor, p.HireDate, a.Rotbeh, a.DepID, a.JobID "
                                            "FROM Ahkam a JOIN personel p ON p.Personelid = a.PersonelID "
                                            "WHERE a.IsPersonel = 0 ORDER BY a.PersonelID, a.AhkamId"));
    qint64 previousPerson = -1;
    QString previousStart;
    int decrees = 0;
    while (q.next()) {
        const qint64 person = q.value(0).toLongLong();
        const QString start = q.value(1).toString(), end = q.value(2).toString(), issued = q.value(3).toString();
        const QString context = QStringLiteral("%1 %2").arg(person).arg(start);
        QVERIFY2(storedDate(start), qPrintable(context));
        // End on or after start is a string comparison, which is valid only because of the fixed
        // eight-character format.
        QVERIFY2(storedDate(end) && end >= start, qPrintable(context));
        QVERIFY2(storedDate(issued), qPrintable(context));
        QVERIFY2(start >= q.value(4).toString(), qPrintable(context)); // not before the hire
        const int group = q.value(5).toInt();
        QVERIFY2(group >= 1 && group <= 20, qPrintable(context));
        QVERIFY2(!q.value(6).isNull() && !q.value(7).isNull(), qPrintable(context));
        // Written in date order: the last one written is the one in force.
        if (person == previousPerson)
            QVERIFY2(start > previousStart, qPrintable(context));
        previousPerson = person;
        previousStart = start;
        ++decrees;
    }
    // At least one salary decree per employee, which agrees with the first query of this test.
    QVERIFY(decrees >= kEmployees);
    // The employee file shows the post and place of the decree in force.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM personel p JOIN vwPersLast l ON l.PersonelID = p.Personelid "
                                         "JOIN Ahkam a ON a.AhkamId = l.LastSalaryAhkamID "
                                         "WHERE a.SectionID <> p.Sectionid OR a.StekhdamID <> p.StekhdamId")),
             qint64(0));
}

// Every pay item row must name an item present in Mazaya, and every amount must be a positive
// whole number.
void TestDemo::payItemsAreKnownWholeAmounts()
{
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM MazayaAhkam ma WHERE NOT EXISTS "
                                         "(SELECT 1 FROM Mazaya m WHERE m.MazayaId = ma.MazayaId)")),
             qint64(0));
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT RiyalMazaya FROM MazayaAhkam"));
    while (q.next()) {
        const QVariant v = q.value(0);
        bool whole = false;
        // The value is parsed from its text form so the check holds whatever type the driver
        // returns. Text such as "1500.5" or "0" fails.
        const qint64 amount = v.toString().toLongLong(&whole);
        QVERIFY2(whole && amount > 0, qPrintable(v.toString()));
    }
    // Every salary decree carries a base wage; the contract view shows pay.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM Ahkam a LEFT JOIN vwAhkamPaySum s ON s.AhkamId = a.AhkamId "
                                         "WHERE a.IsPersonel = 0 AND COALESCE(s.MozdeMabna, 0) <= 0")),
             qint64(0));
    // At least one contract row shows total pay above the job wage.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM v_gharardad WHERE sumhoghogh > mozdeshoghl")) > 0);
}

void TestDemo::statusMatchesStatusHistory()
{
    // Status equals the latest status row; every employee has one hire row.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM personel p JOIN vwPersLast l ON l.PersonelID = p.Personelid "
                                         "LEFT JOIN UnActive u ON u.UnAcID = l.LastUnAcID "
                                         "WHERE u.UnAcID IS NULL OR u.flagStatus <> p.Status")),
             qint64(0));
    // Each employee has exactly one UnActive row marked as the default hire whose date equals
    // HireDate.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM personel p WHERE (SELECT COUNT(*) FROM UnActive u "
                                         "WHERE u.PersonelID = p.Personelid AND u.DefaultHireDate = 1 AND u.TarkDate = p.HireDate) <> 1")),
             qint64(0));
    const qint64 inactive = count(*m_db, QStringLiteral("SELECT COUNT(*) FROM personel WHERE Status = 0"));
    // Between 3% and 15% of employees are inactive, using integer division; with 300 employees
    // that is 9 to 45.
    QVERIFY2(inactive >= kEmployees * 3 / 100 && inactive <= kEmployees * 15 / 100, qPrintable(QString::number(inactive)));
    // A former employee's decrees end by the leaving day.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM Ahkam a JOIN vwPersLast l ON l.PersonelID = a.PersonelID "
                                         "JOIN UnActive u ON u.UnAcID = l.LastUnAcID WHERE u.flagStatus = 0 AND a.DateEnd > u.TarkDate")),
             qint64(0));
}

void TestDemo::personalDatesAreConsistent()
{
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT Personelid, BirthDate, HireDate, WeddingDate, VazeaitFamilly, Mobile, Jensiat, VazeaitKhedmat "
                                            "FROM personel"));
    while (q.next()) {
        const QString id = q.value(0).toString(), birth = q.value(1).toString(), hire = q.value(2).toString();
        QVERIFY2(storedDate(birth) && storedDate(hire), qPrintable(id));
        const int birthYear = birth.left(4).toInt();
        // The birth year must fall within 1330–1385.
        QVERIFY2(birthYear >= 1330 && birthYear <= 1385, qPrintable(id));
        // Hired at 18 at the earliest, and not after this year.
        QVERIFY2(hire >= QString::number(birthYear + 18) + birth.mid(4), qPrintable(id));
        QVERIFY2(hire.left(4).toInt() <= ShamsiFromQDate(CalendarToday()).year, qPrintable(id));
        const QString wedding = q.value(3).toString();
        // VazeaitFamilly 0 must have no wedding date. Any other value needs a valid wedding date
        // after birth.
        QVERIFY2(q.value(4).toInt() == 0 ? wedding.isEmpty() : storedDate(wedding) && wedding > birth, qPrintable(id));
        const QString mobile = q.value(5).toString();
        QVERIFY2(mobile.size() == 11 && mobile.startsWith(QLatin1String("09")), qPrintable(id));
        // Men have a military-service status, women none.
        QVERIFY2((q.value(6).toInt() == 0) == (q.value(7).toInt() != 0), qPrintable(id));
    }
    // Children are born after the parent.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM Family f JOIN personel p ON p.Personelid = f.Personelid "
                                         "WHERE f.Relation = 3 AND (LENGTH(f.BirthDate) <> 8 OR f.BirthDate <= p.BirthDate)")),
             qint64(0));
    // Both sexes, several units and employment types.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(DISTINCT Jensiat) FROM personel")), qint64(2));
    // Decrees must spread over more than ten units, and employees over more than three employment
    // types.
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(DISTINCT DepID) FROM Ahkam")) > 10);
    QVERIFY(count(*m_db, QStringLiteral("SELECT COUNT(DISTINCT StekhdamId) FROM personel")) > 3);
}

// Each row gives a sample user id and the value expected for both the minimum and the maximum of
// Enabled, Ins and Del. Equal minimum and maximum means every access row of that user has the same
// flag.
void TestDemo::sampleUsersCanSignIn_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("enabled");
    QTest::addColumn<int>("insert");
    QTest::addColumn<int>("remove");
    QTest::newRow("full rights") << 2 << 1 << 1 << 1;
    QTest::newRow("view only") << 3 << 1 << 0 << 0;
    QTest::newRow("view and insert") << 4 << 1 << 1 << 0;
}

// A sample user's password is "demo" followed by the code, so user 3 signs in with "demo3". The
// bare "demo" must be rejected.
void TestDemo::sampleUsersCanSignIn()
{
    QFETCH(int, code);
    QFETCH(int, enabled);
    QFETCH(int, insert);
    QFETCH(int, remove);
    auto security = provisioning::open(m_main, DatabaseKind::Security);
    const QString hash = security->scalar(QStringLiteral("SELECT PasswordHash FROM Users WHERE UserID = ? AND Active = 1"), {code}).toString();
    QVERIFY(!hash.isEmpty());
    QVERIFY(VerifyTransformedPassword(hash, TransformPassword(QString::number(code), QStringLiteral("demo%1").arg(code))));
    QVERIFY(!VerifyTransformedPassword(hash, TransformPassword(QString::number(code), QStringLiteral("demo"))));
    auto common = provisioning::open(m_main, DatabaseKind::Common);
    const RowSet rights = common->rows(QStringLiteral("SELECT MIN(Enabled), MAX(Enabled), MIN(Ins), MAX(Ins), MIN(Del), MAX(Del), COUNT(*) "
                                                      "FROM uUserAccess WHERE UserID = ?"),
                                       {code});
    // Requires at least one access row. With none, MIN and MAX would be null, reading as 0, and a
    // zero expectation would pass without checking anything.
    QVERIFY(rights.value(0, 6).toInt() > 0);
    const int expected[] = {enabled, enabled, insert, insert, remove, remove};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(rights.value(0, i).toInt(), expected[i]);
}

// A second fill on the filled target must throw a DbError saying it already has employees.
// Afterwards the employee count, the unit rows and the four users must be unchanged.
void TestDemo::secondRunIsRefused()
{
    DemoOptions demo;
    demo.employees = 5;
    demo.seed = 99;
    try {
        FillDemoData(m_main, demo);
        QFAIL("a second run was not refused");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("already has employees")), qPrintable(e.message()));
    }
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM personel")), qint64(kEmployees));
    // The row count equals the distinct depid count, so no unit was inserted a second time.
    QCOMPARE(count(*m_db, QStringLiteral("SELECT COUNT(*) FROM Departeman")),
             count(*m_db, QStringLiteral("SELECT COUNT(DISTINCT depid) FROM Departeman")));
    auto security = provisioning::open(m_main, DatabaseKind::Security);
    QCOMPARE(count(*security, QStringLiteral("SELECT COUNT(*) FROM Users")), qint64(4));
}

// Each case fills a new target, added to m_created and so dropped at cleanup, with the given seed.
// The same seed must reproduce the main digest exactly; the next seed must not.
void TestDemo::seedDecidesTheData()
{
    const QString first = personelDigest(m_main);
    // The digest starts with the row count, here "300:".
    QVERIFY(first.startsWith(QStringLiteral("%1:").arg(kEmployees)));
    InitOptions init;
    init.adminPassword = QStringLiteral("secret");
    const struct {
        const char *tag;
        quint32 seed;
        bool same;
    } cases[] = {{"same", kSeed, true}, {"other", kSeed + 1, false}};
    for (const auto &c : cases) {
        const DatabaseTarget t = freshTarget(QString::fromLatin1(c.tag));
        provisioning::init(t, init);
        DemoOptions demo;
        demo.employees = kEmployees;
        demo.seed = c.seed;
        FillDemoData(t, demo);
        QCOMPARE(personelDigest(t) == first, c.same);
    }
}

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
