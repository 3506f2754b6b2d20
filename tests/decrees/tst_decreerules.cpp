// Salary decrees without the window, on a demo database (SQLite, or the
// PostgreSQL server with PERSONNEL_TEST_ENGINE=pg): the editor's checks, the
// decree procedures (pairs, refusals, numbers), the pay computation against
// the base pay tables, the pay items, the post-permanence rule, and two
// workstations writing decrees at the same moment.

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "decrees/decreerules.h"
#include "tests/support/test_target.h"
#include "tools/demo.h"

#include <QtTest>

#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace {

// Builds the input list of the decree insert procedure. The group defaults to 5 and the type to 2.
// A section of 0 becomes null. The start date fills two slots, and slot 4, left empty here, takes
// the decree number (see twoWorkstationsAtOnce). The end date may be given with slashes;
// '1402/12/29' is stored as 14021229.
QVariantList decreeArgs(qint64 person, const QString &start, const QString &end, const QVariant &group = 5, int type = 2, int section = 0)
{
    // In the procedures' order (decreerules.h kDecreeColumns).
    QVariantList a;
    a << person << start << end << start << QString() << group << 1 << 2 << type << 4 << QVariant() << QVariant() << QVariant()
      << QStringLiteral("آزمون") << (section ? QVariant(section) : QVariant()) << QVariant() << 0 << QVariant() << QStringLiteral("1 _ آزمون")
      << QVariant() << QVariant();
    return a;
}

} // namespace

// Every test works on one demo database built in initTestCase, so rows accumulate across tests.
// Each test therefore uses its own employee ids (990001, 990010, 990020 and so on), and init
// reopens all months before each test.
class TestDecreeRules : public QObject {
    Q_OBJECT

    std::unique_ptr<TestTarget> m_t;
    std::unique_ptr<Connection> m_c;
    QString m_ref; // the demo's reference day (latest decrees of active staff)

    // Reads the first column of the first row as a number. It is also used for single values such
    // as IsPersonel, RiyalMazaya or a section id, not only counts.
    qint64 count(const QString &sql, const QVariantList &binds = {}) { return m_c->scalar(sql, binds).toLongLong(); }

    // Inserts only the columns the decree procedures and pay computation read here, and returns
    // the id it was given.
    qint64 newEmployee(qint64 id, const QString &hire = QStringLiteral("13900101"))
    {
        m_c->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, HireDate, VazeaitFamilly) VALUES (?, 'سارا', 'كريمي', ?, 0)"),
                  {id, hire});
        return id;
    }

    // Works on a copy because CallSP writes outputs into the list. The new decree id is read from
    // position kDecreeColumnCount, one past the input columns.
    qint64 insertDecree(const QVariantList &args)
    {
        QVariantList a = args;
        m_c->CallSP(QStringLiteral("Ahkam_Insert_WithIsPersonel"), a);
        return a.value(kDecreeColumnCount).toLongLong();
    }

    // Updates every Initial row, which is why initTestCase makes sure at least one exists.
    void setCloseMonth(const QString &month) { m_c->exec(QStringLiteral("UPDATE Initial SET CloseMonth = ?"), {month}); }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        DemoOptions o;
        o.employees = 60;
        FillDemoData(m_t->target(), o);
        m_c = m_t->open(DatabaseKind::Personnel);
        RegisterDecreeProcedures();
        // The first day of the current Shamsi year; for example, year 1404 gives "14040101".
        m_ref = QString::number(ShamsiFromQDate(CalendarToday()).year) + QStringLiteral("0101");
        if (count(QStringLiteral("SELECT COUNT(*) FROM Initial")) == 0)
            m_c->exec(QStringLiteral("INSERT INTO Initial (InitialID) VALUES (1)"));
    }

    void cleanupTestCase()
    {
        m_c.reset();
        m_t.reset();
    }

    void init()
    {
        // Clears a closed month left by an earlier test. The null check covers an initTestCase
        // that stopped before opening the connection.
        if (m_c)
            setCloseMonth(QString());
    }

    void groupText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // An empty message means the text is accepted. A whole value written with a decimal point,
        // or in Persian digits, is accepted.
        QTest::newRow("5.0 is whole") << "5.0" << QString();
        QTest::newRow("persian digits") << QStringLiteral("۱۲") << QString();
        QTest::newRow("5.5") << "5.5" << QStringLiteral("گروه نبايد اعشاري باشد");
        QTest::newRow("0") << "0" << QStringLiteral("گروه نبايد كوچكتر از 1 باشد");
        QTest::newRow("21") << "21" << QStringLiteral("گروه نبايد بزرگتر از 20 باشد");
        QTest::newRow("letters") << "ab" << QStringLiteral("گروه وارد شده اشتباه است");
        QTest::newRow("empty") << "" << QStringLiteral("گروه وارد شده اشتباه است");
    }
    void groupText()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QCOMPARE(GroupTextError(text), message);
    }

    void requiredFieldsInOneMessageUnitFirst()
    {
        DecreeEntry e;
        e.start = QStringLiteral("____/__/__");
        // The message starts with a line break, so splitting gives an empty first element and
        // eight messages. The unit comes first at index 1 and the issue date last at index 8.
        const QStringList lines = MissingDecreeFields(e).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 9); // a line break before each
        QCOMPARE(lines.at(1), QStringLiteral("واحد  مورد نظر را انتخاب كنيد "));
        QCOMPARE(lines.at(8), QStringLiteral("تاريخ صدور حكم را وارد كنيد"));
        e.unit = e.activity = e.post = e.section = e.employment = QStringLiteral("x");
        e.start = e.issued = QStringLiteral("14050101");
        // With all other fields filled, only the contract end message remains, still led by its
        // line break. An end date with slashes then satisfies it.
        QCOMPARE(MissingDecreeFields(e), QStringLiteral("\nتاريخ خاتمه قرار داد را وارد كنيد"));
        e.end = QStringLiteral("1405/12/29");
        QVERIFY(MissingDecreeFields(e).isEmpty());
    }

    void roundingHalfToEven_data()
    {
        QTest::addColumn<qint64>("numerator");
        QTest::addColumn<qint64>("denominator");
        QTest::addColumn<qint64>("expected");
        // 150,010 × 5 / 100 = 7,500.5, and an exact half goes to the even neighbour, giving 7,500.
        // Likewise 7,501.5 becomes 7,502. Then 75,000.75 rounds to 75,001, -2.5 to -2, and -2.7 to
        // -3.
        QTest::newRow("post 150,010 x 5%") << qint64(150010 * 5) << qint64(100) << qint64(7500);
        QTest::newRow("post 150,030 x 5%") << qint64(150030 * 5) << qint64(100) << qint64(7502);
        QTest::newRow("above half") << qint64(75000750) << qint64(1000) << qint64(75001);
        QTest::newRow("negative half") << qint64(-25) << qint64(10) << qint64(-2);
        QTest::newRow("negative above half") << qint64(-27) << qint64(10) << qint64(-3);
    }
    void roundingHalfToEven()
    {
        QFETCH(qint64, numerator);
        QFETCH(qint64, denominator);
        QFETCH(qint64, expected);
        QCOMPARE(RoundHalfEven(numerator, denominator), expected);
        // Runs for every data row. The results equal the first two rows, consistent with 5 %
        // rounded half to even.
        QCOMPARE(PostPermanenceAmount(150010), qint64(7500));
        QCOMPARE(PostPermanenceAmount(150030), qint64(7502));
        QCOMPARE(FormatThousands(QVariant(qint64(12345678))), QStringLiteral("12,345,678"));
        // A null value formats as an empty string, not "0".
        QCOMPARE(FormatThousands(QVariant()), QString());
    }

    // Every salary decree of the sample data, of present and former staff and
    // of every year, carries the amounts the computation gives for its own
    // start date (children counted by their entitlement on that date,
    // marital status on that date, steps within the cap, hourly staff on
    // hourly rates).
    void payComputationMatchesBaseTables()
    {
        // One row of each decree pair, the one with IsPersonel 0, as insertDecree returns.
        const RowSet decrees = m_c->rows(QStringLiteral(
            "SELECT a.AhkamId, a.PersonelID, a.Rotbeh, a.StekhdamID, a.Paye, a.Rotbeh_New, a.DateStart FROM Ahkam a "
            "WHERE a.IsPersonel = 0 ORDER BY a.AhkamId"));
        // Requires a sample large enough for the comparison to mean something.
        QVERIFY2(decrees.size() >= 100, qPrintable(QString::number(decrees.size())));
        int compared = 0;
        for (int r = 0; r < decrees.size(); ++r) {
            PayInputs in;
            in.person = decrees.value(r, 1).toLongLong();
            in.group = decrees.value(r, 2).toString();
            in.employment = decrees.value(r, 3).toString();
            in.step = decrees.value(r, 4).toString();
            in.rank = decrees.value(r, 5).toString();
            in.date = decrees.value(r, 6).toString();
            std::map<int, qint64> computed, stored;
            for (const PayItem &item : ComputePayItems(*m_c, in)) {
                QVERIFY(!item.name.isEmpty());
                // Zero amounts are dropped because WritePayItems stores no row for a zero or empty
                // amount (see decreeProceduresWriteThePair).
                if (item.amount != 0)
                    computed[item.id] = item.amount;
            }
            const RowSet items = m_c->rows(QStringLiteral("SELECT MazayaId, RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ?"), {decrees.value(r, 0)});
            for (const QVariantList &row : items.rows)
                stored[row.value(0).toInt()] = row.value(1).toLongLong();
            // The maps must match on both the item ids and the amounts.
            QCOMPARE(computed, stored);
            QVERIFY(in.step.toInt() <= 30);
            ++compared;
        }
        QCOMPARE(compared, decrees.size());
        // Every year from the hire on has a decree in force for present staff.
        const RowSet gaps = m_c->rows(QStringLiteral(
            "SELECT p.Personelid, p.HireDate, COUNT(a.AhkamId) FROM personel p LEFT JOIN Ahkam a ON a.PersonelID = p.Personelid AND a.IsPersonel = 0 "
            "WHERE p.Status = 1 GROUP BY p.Personelid, p.HireDate"));
        const int thisYear = m_ref.left(4).toInt();
        for (const QVariantList &row : gaps.rows) {
            const int hireYear = row.value(1).toString().left(4).toInt();
            // Present staff (Status 1) have one decree per year from the hire year through the
            // current year. For example, a hire in 1398 with a current year of 1404 gives 7
            // decrees.
            QCOMPARE(row.value(2).toInt(), thisYear - hireYear + 1);
        }
        // Hourly staff are paid by the hour.
        const qint64 hourly = m_c->scalar(QStringLiteral("SELECT MAX(m.RiyalMazaya) FROM MazayaAhkam m INNER JOIN Ahkam a ON a.AhkamId = m.AhkamId "
                                                         "WHERE a.StekhdamID = 12 AND m.MazayaId = 1")).toLongLong();
        const qint64 monthly = m_c->scalar(QStringLiteral("SELECT MIN(m.RiyalMazaya) FROM MazayaAhkam m INNER JOIN Ahkam a ON a.AhkamId = m.AhkamId "
                                                          "WHERE a.StekhdamID <> 12 AND m.MazayaId = 1 AND a.DateStart >= ?"), {m_ref}).toLongLong();
        // The highest hourly base wage times 50 must still be below the lowest monthly base wage
        // since the reference day. MAX over no rows reads as 0, which passes when there are no
        // hourly decrees.
        QVERIFY2(hourly == 0 || hourly * 50 < monthly, qPrintable(QStringLiteral("%1 %2").arg(hourly).arg(monthly)));
    }

    void payComputationRules()
    {
        // A wage row with the allowance as a percentage: 7.5 % of 1,000,010.
        const QString later = QString::number(m_ref.left(4).toInt() + 2) + QStringLiteral("0101");
        m_c->exec(QStringLiteral("INSERT INTO Mozd_E_Shoghl (StekhdamID, dateActive, Groupid, mozd, darsad, FogholAdeShoghl, paye, Rotbe, Emtiaz, Zarib) "
                                 "VALUES (11, ?, 7, 1000010, 7.5, 0, 1000, 300, 0, 0)"),
                  {later});
        const qint64 person = newEmployee(990001);
        PayInputs in;
        in.person = person;
        // A whole group written with ".0" matches Groupid 7, as GroupTextError accepts "5.0".
        in.group = QStringLiteral("7.0");
        in.employment = QStringLiteral("11");
        in.step = QStringLiteral("3");
        in.rank = QStringLiteral("2");
        in.date = later;
        std::map<int, qint64> got;
        for (const PayItem &item : ComputePayItems(*m_c, in))
            got[item.id] = item.amount;
        QCOMPARE(got[PayItemCode::BaseWage], qint64(1000010));
        // 1,000,010 × 7.5 % = 75,000.75, which rounds to 75,001.
        QCOMPARE(got[PayItemCode::JobAllowance], qint64(75001));
        QCOMPARE(got[5], qint64(3000));                // step x amount per step
        QCOMPARE(got[PayItemCode::Rank], qint64(600)); // rank x rank amount
        QCOMPARE(got[PayItemCode::Child], qint64(0));  // no children

        // Not on the payroll, or a group that is not a number: nothing.
        in.employment = QStringLiteral("20");
        QVERIFY(ComputePayItems(*m_c, in).empty());
        in.employment = QStringLiteral("11");
        in.group = QStringLiteral("هفت");
        QVERIFY(ComputePayItems(*m_c, in).empty());
    }

    void decreeProceduresWriteThePair()
    {
        const qint64 person = newEmployee(990010);
        // One call writes both rows of the pair with the same start date. The returned id is the
        // IsPersonel 0 row.
        const qint64 id = insertDecree(decreeArgs(person, QStringLiteral("14020101"), QStringLiteral("1402/12/29")));
        QVERIFY(id > 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND DateStart = '14020101'"), {person}), qint64(2));
        QCOMPARE(count(QStringLiteral("SELECT IsPersonel FROM Ahkam WHERE AhkamId = ?"), {id}), qint64(0));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT DateEnd FROM Ahkam WHERE AhkamId = ?"), {id}).toString(), QStringLiteral("14021229"));
        // Persian digits are accepted. The zero and empty amounts store nothing, so two items
        // remain: 1,200,000 and 50,000, totalling 1,250,000.
        WritePayItems(*m_c, id, {{1, QStringLiteral("۱۲۰۰۰۰۰")}, {7, QStringLiteral("0")}, {8, QString()}, {13, QStringLiteral("50000")}});
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM MazayaAhkam WHERE AhkamId = ?"), {id}), qint64(2));
        QCOMPARE(count(QStringLiteral("SELECT RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ? AND MazayaId = 1"), {id}), qint64(1200000));
        QCOMPARE(DecreeTotalsOf(*m_c, id).baseWage, QStringLiteral("1,200,000"));
        QCOMPARE(DecreeTotalsOf(*m_c, id).total, QStringLiteral("1,250,000"));
        // An amount that is not a number changes nothing.
        QVERIFY_THROWS_EXCEPTION(DbError, WritePayItems(*m_c, id, {{1, QStringLiteral("12a")}}));
        // The two items written before are still the only ones.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM MazayaAhkam WHERE AhkamId = ?"), {id}), qint64(2));

        // The companion follows an update; a second decree on the same day is refused.
        QVariantList upd = decreeArgs(person, QStringLiteral("14020201"), QStringLiteral("14021229"), 6);
        // The update takes the decree id first, then the insert's columns. Group 6 shows up as
        // Rotbeh 6 on both rows of the pair.
        upd.prepend(id);
        m_c->CallSP(QStringLiteral("Ahkam_Update_WithIsPersonel"), upd);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND DateStart = '14020201' AND Rotbeh = 6"), {person}), qint64(2));
        // The start 14020201 is now taken by the updated decree.
        QVERIFY_THROWS_EXCEPTION(DbError, insertDecree(decreeArgs(person, QStringLiteral("14020201"), QStringLiteral("14021229"))));

        // Only the latest decree may change; pay computed with a decree keeps it.
        const qint64 later = insertDecree(decreeArgs(person, QStringLiteral("14030101"), QStringLiteral("14031229")));
        QVariantList del{id};
        // Refused because the 1403 decree is now the latest.
        QVERIFY_THROWS_EXCEPTION(DbError, m_c->CallSP(QStringLiteral("Ahkam_Delete_WithIsPersonel"), del));
        // A stored pay row referring to the latest decree blocks its removal until that row is
        // deleted.
        m_c->exec(QStringLiteral("INSERT INTO StoreHoghogh (ahkamid, PersonelId, MazayaId, ShDate, Mablagh) VALUES (?, ?, 1, '140301', 1)"), {later, person});
        QVariantList delLater{later};
        QVERIFY_THROWS_EXCEPTION(DbError, m_c->CallSP(QStringLiteral("Ahkam_Delete_WithIsPersonel"), delLater));
        QCOMPARE(ComputedPayCount(*m_c, later), 1);
        m_c->exec(QStringLiteral("DELETE FROM StoreHoghogh WHERE ahkamid = ?"), {later});
        m_c->CallSP(QStringLiteral("Ahkam_Delete_WithIsPersonel"), delLater);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND DateStart = '14030101'"), {person}), qint64(0));
        // Withdrawing the first decree takes its items and companion with it.
        m_c->CallSP(QStringLiteral("Ahkam_Delete_WithIsPersonel"), del);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ?"), {person}), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM MazayaAhkam WHERE AhkamId = ?"), {id}), qint64(0));
    }

    void closedMonths()
    {
        setCloseMonth(QStringLiteral("140308"));
        QVERIFY(!DecreeMonthOpen(*m_c, QStringLiteral("140308")));
        QVERIFY(!DecreeMonthOpen(*m_c, QStringLiteral("0307"))); // yymm, read as 13yy
        QVERIFY(DecreeMonthOpen(*m_c, QStringLiteral("140309")));
        // Drops the slashes and the day.
        QCOMPARE(DecreeMonth(QStringLiteral("1403/09/15")), QStringLiteral("140309"));
        const qint64 person = newEmployee(990020);
        // Starting in the closed month is refused; the next month is accepted.
        QVERIFY_THROWS_EXCEPTION(DbError, insertDecree(decreeArgs(person, QStringLiteral("14030801"), QStringLiteral("14031229"))));
        QVERIFY(insertDecree(decreeArgs(person, QStringLiteral("14030901"), QStringLiteral("14031229"))) > 0);

        // Pay computed after the closed month is counted (type 3 items aside) and deleted on request.
        m_c->exec(QStringLiteral("INSERT INTO StoreHoghogh (PersonelId, MazayaId, ShDate, Mablagh) VALUES (?, 1, '140309', 10), (?, 15, '140310', 5), (?, 1, '140310', 10)"),
                  {person, person, person});
        // Counting from 140309 finds the item 1 rows of 140309 and 140310. The item 15 row of
        // 140310 is the type 3 item left out.
        QCOMPARE(ComputedPayFrom(*m_c, person, QStringLiteral("140309")), 2);
        QCOMPARE(ComputedPayFrom(*m_c, person, QStringLiteral("140308")), 0); // not after the closed month
        // Removes both 140310 rows, including item 15, leaving only the 140309 row.
        DeleteComputedPayFrom(*m_c, person, QStringLiteral("140310"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM StoreHoghogh WHERE PersonelId = ?"), {person}), qint64(1));
    }

    void workSectionAndLaterDecrees()
    {
        const qint64 person = newEmployee(990030);
        // Two section ids at the ends of the range, used as the counted section and another one.
        const qint64 section = count(QStringLiteral("SELECT MIN(sectionid) FROM section"));
        const qint64 other = count(QStringLiteral("SELECT MAX(sectionid) FROM section"));
        QVERIFY(CheckWorkSection(*m_c, person, QStringLiteral("14040501"), section)); // month not counted
        m_c->exec(QStringLiteral("INSERT INTO Karkard (PersonelID, DateK, Sectionid) VALUES (?, '140405', ?)"), {person, section});
        QVERIFY(CheckWorkSection(*m_c, person, QStringLiteral("1404/05/01"), section));
        // Once 140405 is counted in one section, a decree for another section in that month fails
        // the check.
        QVERIFY(!CheckWorkSection(*m_c, person, QStringLiteral("14040501"), other));
        insertDecree(decreeArgs(person, QStringLiteral("14040501"), QStringLiteral("14041229")));
        // A decree starting 14040501 is later than 14040101, but not later than its own start
        // date.
        QVERIFY(HasLaterDecree(*m_c, person, QStringLiteral("14040101")));
        QVERIFY(!HasLaterDecree(*m_c, person, QStringLiteral("1404/05/01")));
    }

    void postPermanenceAfter335Days_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("withPermanence");
        QTest::addColumn<bool>("due");
        // Due only after 335 days and only while the latest decree has no item 9. At 400 days the
        // amount written under item 9 prevents it.
        QTest::newRow("335 days") << 335 << false << false;
        QTest::newRow("336 days") << 336 << false << true;
        QTest::newRow("already paid") << 400 << true << false;
    }
    void postPermanenceAfter335Days()
    {
        QFETCH(int, days);
        QFETCH(bool, withPermanence);
        QFETCH(bool, due);
        // Static, so each data row gets a new employee: 990101, 990102 and 990103.
        static qint64 next = 990100;
        const qint64 person = newEmployee(++next);
        const QString today = TodayShamsi(QStringLiteral("LONG"));
        // The first decree starts the given number of days before today, and the latest starts 10
        // days before today. The facts must report the first decree's age and the latest decree's
        // item 8 amount.
        const qint64 first = insertDecree(decreeArgs(person, ShamsiSubtractDays(today, days, QStringLiteral("LONG")), QString()));
        WritePayItems(*m_c, first, {{8, QStringLiteral("150010")}});
        const qint64 latest = insertDecree(decreeArgs(person, ShamsiSubtractDays(today, 10, QStringLiteral("LONG")), QString()));
        // 7502 is PostPermanenceAmount(150030), written only in the already-paid row.
        WritePayItems(*m_c, latest, {{8, QStringLiteral("150030")}, {9, withPermanence ? QStringLiteral("7502") : QString()}});
        const PostPermanenceFacts f = QueryPostPermanence(*m_c, person, 8, 9, today);
        QVERIFY(f.found);
        QCOMPARE(f.postAllowance, qint64(150030));
        QCOMPARE(f.days, days);
        QCOMPARE(PostPermanenceDue(f), due);
    }

    void decreeNumbersFollowTheYear()
    {
        const QString year = TodayShamsi(QStringLiteral("LONG")).left(4);
        const qint64 highest = [&] {
            qint64 h = 0;
            // The numeric part after "yyyy/" of this year's numbers; for example, "1404/37" gives
            // 37, so the next call returns "1404/38".
            for (const QVariantList &row : m_c->rows(QStringLiteral("SELECT Hokm_No FROM Ahkam WHERE Hokm_No LIKE ?"), {year + QStringLiteral("/%")}).rows)
                h = std::max(h, row.value(0).toString().mid(5).toLongLong());
            return h;
        }();
        // Two calls with no decree written between them still give consecutive numbers.
        const QString first = NewDecreeNumber(*m_c, 1001), second = NewDecreeNumber(*m_c, 1002);
        QCOMPARE(first, year + QLatin1Char('/') + QString::number(highest + 1));
        QCOMPARE(second, year + QLatin1Char('/') + QString::number(highest + 2));
        // Person 0 gets no number.
        QVERIFY(NewDecreeNumber(*m_c, 0).isEmpty());
    }

    // Two workstations issue decrees for different employees at once: each
    // decree gets its own items and every number is different.
    void twoWorkstationsAtOnce()
    {
        const int perSide = 15;
        // Ids 995000–995014 for one side and 995100–995114 for the other.
        std::vector<qint64> people[2];
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < perSide; ++i)
                people[side].push_back(newEmployee(995000 + side * 100 + i));
        std::atomic<int> failures{0};
        QStringList errors[2];
        auto work = [&](int side) {
            // Each thread opens its own connection, as a second workstation would.
            std::unique_ptr<Connection> c = m_t->open(DatabaseKind::Personnel);
            for (int i = 0; i < perSide; ++i) {
                try {
                    const qint64 person = people[side][static_cast<size_t>(i)];
                    // The number is taken before the transaction and put into slot 4 of the insert
                    // arguments.
                    const QString number = NewDecreeNumber(*c, person);
                    // The decree pair and its items are committed together.
                    Transaction t(*c);
                    QVariantList args = decreeArgs(person, QStringLiteral("14040101"), QStringLiteral("14041229"));
                    args[4] = number;
                    c->CallSP(QStringLiteral("Ahkam_Insert_WithIsPersonel"), args);
                    const qint64 id = args.value(kDecreeColumnCount).toLongLong();
                    // The amount tells whose decree it was.
                    WritePayItems(*c, id, {{1, QString::number(person)}, {7, QString::number(side + 1)}});
                    t.commit();
                } catch (const DbError &e) {
                    ++failures;
                    // Each side appends only to its own list, so the threads never write to the
                    // same list.
                    errors[side] << e.userMessage();
                }
            }
        };
        std::thread a(work, 0), b(work, 1);
        a.join();
        b.join();
        QVERIFY2(failures == 0, qPrintable(errors[0].join(QLatin1Char('|')) + errors[1].join(QLatin1Char('|'))));
        std::set<QString> numbers;
        for (int side = 0; side < 2; ++side)
            for (qint64 person : people[side]) {
                const RowSet r = m_c->rows(QStringLiteral("SELECT a.Hokm_No, m.MazayaId, m.RiyalMazaya FROM Ahkam a INNER JOIN MazayaAhkam m ON m.AhkamId = a.AhkamId "
                                                          "WHERE a.PersonelID = ? AND a.IsPersonel = 0 ORDER BY m.MazayaId"),
                                           {person});
                // Ordered by item id: row 0 is item 1, holding the person id, and row 1 is item 7,
                // holding the side.
                QCOMPARE(r.size(), 2);
                QCOMPARE(r.value(0, 2).toLongLong(), person);
                QCOMPARE(r.value(1, 2).toLongLong(), qint64(side + 1));
                numbers.insert(r.value(0, 0).toString());
            }
        // Thirty distinct numbers mean no number was handed out twice across the two connections.
        QCOMPARE(int(numbers.size()), 2 * perSide);
    }
};

QTEST_GUILESS_MAIN(TestDecreeRules)
#include "tst_decreerules.moc"
