// Group decrees and the decree change log on a small fixture with amounts
// worked out by hand (SQLite, or the PostgreSQL server with
// PERSONNEL_TEST_ENGINE=pg).
//
// Fixture: employment type 78 on the payroll, wage table of group 5 from
// 1403/01/01 (mozd 50,000,000, job allowance 10 %, seniority 1,000,000 a
// step, rank 400,000 a rank, child 3,000,000), parameters for 1403: housing
// married 8,000,000 / single 5,000,000, goods 10,000,000, marriage 2,000,000.
// Place of work 31:
//   98001 married since 1400, one supported child born 1395; decree of
//         1402/01/01, group 5 rank 1 step 2, items base 40,000,000,
//         attraction (10) 3,000,000, transport (13) 1,000,000
//   98002 single; decree of 1402/01/01, group 5 rank 0 step 1, transport
//         2,000,005
//   98003 a decree of 1402/01/01 and one of 1403/02/01 (after the batch)
//   98004 no decree
//   98006 inactive
// Place of work 32: 98005 like 98002.
//
// Batch from 1403/01/01 for place 31, raises: base 2.5 %, attraction 5 %
// + 100,000, transport 10 %:
//   98001 base 50,000,000 + 1,250,000 = 51,250,000; job 5,000,000;
//         seniority 2 x 1,000,000 = 2,000,000; rank 1 x 400,000 = 400,000;
//         child 1 x 3,000,000; housing 8,000,000; goods 10,000,000;
//         marriage 2,000,000; transport 1,000,000 + 100,000 = 1,100,000;
//         attraction 3,000,000 + 150,000 + 100,000 = 3,250,000
//         -> 86,000,000
//   98002 base 51,250,000; job 5,000,000; seniority 1,000,000; housing
//         (single) 5,000,000; goods 10,000,000; transport 2,000,005 +
//         200,000.5 (half to even: 200,000) = 2,200,005; no attraction
//         (a raise grants no item) -> 74,450,005
//   total after 160,450,005; before 44,000,000 + 2,000,005 = 46,000,005
//   98003 and 98004 are listed with their reasons.

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "decrees/decreerules.h"
#include "decrees/groupdecree.h"
#include "tests/decrees/groupdecree_fixture.h"
#include "tests/support/adminrun.h"
#include "tests/support/test_target.h"
#include "tools/demo.h"

#include <QProcess>
#include <QtTest>

#include <map>

namespace {

using Amounts = std::map<int, qint64>;

// Start date of every batch in this file, in the stored form without slashes; the command-line
// runs spell the same day as 1403/01/01.
const QString kStart = QStringLiteral("14030101");
// Items 98001's batch decree must hold, keyed by item id, checked against the header's hand-worked
// amounts: 1 base 51,250,000, 2 child, 3 housing married, 4 goods, 5 seniority 2 x 1,000,000, 7
// job, 10 attraction 3,250,000, 12 marriage, 13 transport 1,100,000, 14 rank. The values add up to
// 86,000,000.
const Amounts kA = {{1, 51250000}, {2, 3000000}, {3, 8000000}, {4, 10000000}, {5, 2000000}, {7, 5000000},
                    {10, 3250000},  {12, 2000000}, {13, 1100000}, {14, 400000}};
// 98002's items: housing (3) is the single rate 5,000,000, seniority (5) is one step, and there is
// no attraction (10) because a raise only changes items the old decree already had. Total
// 74,450,005.
const Amounts kB = {{1, 51250000}, {3, 5000000}, {4, 10000000}, {5, 1000000}, {7, 5000000}, {13, 2200005}};

// Adds the amounts in 64 bits, because the totals pass 2^31 (86,000,000 + 74,450,005 = 160,450,005
// still fits in 32 bits, but the dry run's 234,900,010 does not). An empty map gives 0.
qint64 sum(const Amounts &a)
{
    qint64 t = 0;
    for (const auto &[k, v] : a)
        t += v;
    return t;
}

// The header's raises as item, percent and fixed rials: base 2.5 %, attraction 5 % plus 100,000,
// transport 10 %.
std::vector<GroupDecreeRaise> raises() { return {{1, 2.5, 0}, {10, 5, 100000}, {13, 10, 0}}; }

} // namespace

class TestGroupDecree : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    // Connection to the personnel database, shared by every test slot. Slots run in declaration
    // order, and later slots rely on the state earlier ones leave behind.
    std::unique_ptr<Connection> m_c;

    QVariantList decreeArgs(qint64 person, const QString &start, int group, int rank, int step, int section)
    {
        // One value for each column, in kDecreeColumns order. Only person, the start date (given
        // twice), group, rank, step and section vary; 78 is the fixture's payroll employment type.
        QVariantList v; // kDecreeColumns order
        v << person << start << QString() << start << QString() << group << rank << step << 78 << 1 << QVariant() << QVariant() << QVariant()
          << QStringLiteral("حکم قبلي") << section << QVariant() << 0 << QVariant() << QStringLiteral("1 _ مدير") << QVariant() << QVariant();
        return v;
    }
    qint64 insertDecree(const QVariantList &values)
    {
        QVariantList args = values;
        // Extra trailing slot that the procedure fills with the new decree's id. It sits at index
        // kDecreeColumnCount, so decreeArgs must supply exactly that many values.
        args << QVariant();
        m_c->CallSP(QStringLiteral("Ahkam_Insert_WithIsPersonel"), args);
        return args.value(kDecreeColumnCount).toLongLong();
    }
    Amounts itemsOf(qint64 decree)
    {
        Amounts out;
        // Item id mapped to rials. A decree without items gives an empty map, which is how the
        // companion's lack of items is checked; a repeated item id keeps the last row read.
        for (const QVariantList &row : m_c->rows(QStringLiteral("SELECT MazayaId, RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ?"), {decree}).rows)
            out[row.value(0).toInt()] = row.value(1).toLongLong();
        return out;
    }
    // Everything a batch may touch, as text: decrees, items, numbers.
    QString snapshot(Connection &c)
    {
        QStringList out;
        // Rows are ordered by key, so two snapshots of the same state compare equal. HokmNumbers
        // is included, so a number counter that was advanced and not given back shows up as a
        // difference. The log tables and HokmBatch are left out; they are checked by their counts.
        for (const QString &sql : {QStringLiteral("SELECT AhkamId, PersonelID, DateStart, Hokm_No, IsPersonel, HokmDes FROM Ahkam ORDER BY AhkamId"),
                                   QStringLiteral("SELECT id, AhkamId, MazayaId, RiyalMazaya FROM MazayaAhkam ORDER BY id"),
                                   QStringLiteral("SELECT HokmYear, LastNo FROM HokmNumbers ORDER BY HokmYear")}) {
            const RowSet r = c.rows(sql);
            for (const QVariantList &row : r.rows) {
                QStringList f;
                for (const QVariant &v : row)
                    f << v.toString();
                out << f.join(QLatin1Char('|'));
            }
            // Separator between tables, so a row that moved from one table to another cannot
            // produce the same text.
            out << QStringLiteral("--");
        }
        return out.join(QLatin1Char('\n'));
    }
    GroupDecreeOptions options(int section = 31)
    {
        GroupDecreeOptions o;
        o.start = kStart;
        // Section 31 limits the batch to place of work 31. nothingLeftBehind passes 0, and its dry
        // run then also takes 98005 of place 32.
        o.kind = 1;
        o.section = section;
        o.description = QStringLiteral("افزايش سالانه");
        o.stamp = GroupDecreeStamp(1, QStringLiteral("مدير"), QStringLiteral("10:00:00"), QStringLiteral("14030105"));
        // Marks the raise list as given explicitly; the command-line run at 660 passes no --raise.
        o.raisesGiven = true;
        o.raises = raises();
        return o;
    }
    QStringList target() const
    {
        const DatabaseTarget &t = m_t->target();
        // Arguments that point the admin tool at the database this test uses: the SQLite folder,
        // or the PostgreSQL connection from PERSONNEL_TEST_PG with this target's table prefix.
        return t.engine == Engine::Sqlite
                   ? QStringList{QStringLiteral("--sqlite"), t.folder}
                   : QStringList{QStringLiteral("--postgres"), qEnvironmentVariable("PERSONNEL_TEST_PG") + QStringLiteral(" dbprefix=") + t.prefix};
    }
    int count(const QString &sql, const QVariantList &binds = {}) { return m_c->scalar(sql, binds).toInt(); }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        m_c = m_t->open(DatabaseKind::Personnel);
        // Application, workstation and user that every log row written through m_c must carry;
        // everyChangeLoggedOnce checks all three.
        m_c->setAuditIdentity(QStringLiteral("tst_groupdecree"), QStringLiteral("WS-17"), QStringLiteral("7 _ آزمون"));
        // The procedures are registered before the fixture is filled and before any CallSP on m_c.
        RegisterDecreeProcedures();
        FillGroupDecreeFixture(*m_c);
    }

    void cleanupTestCase()
    {
        m_c.reset();
        m_t.reset();
    }

    // The batch gives the amounts worked by hand, numbered, with companions,
    // and lists the employees it leaves out; the withdrawal brings back the
    // state before it.
    void batchAndWithdrawal()
    {
        // Decree numbers are counted per year of the current Shamsi date, not per year of the
        // batch start.
        const int year = TodayShamsi(QStringLiteral("LONG")).left(4).toInt();
        // A step of 0 reads the year's last number without moving it. The same call at 451 returns
        // lastNo + 2 once the batch has run.
        const qint64 lastNo = AdvanceDecreeNumbers(*m_c, year, 0);
        const QString before = snapshot(*m_c);
        const int logBefore = count(QStringLiteral("SELECT COUNT(*) FROM _LOG_Ahkam"));
        int calls = 0;
        GroupDecreeOptions o = options();
        // Never asks to stop, because done <= total always holds; it only counts calls, so the
        // test can show progress was reported at least once.
        o.progress = [&calls](int done, int total) {
            ++calls;
            return done <= total;
        };
        const GroupDecreeResult r = RunGroupDecree(*m_c, o);
        QVERIFY(r.batchId > 0);
        QVERIFY(calls >= 1);
        // 98001 to 98004 of place 31 are considered; the inactive 98006 is not. Only 98001 and
        // 98002 get a decree.
        QCOMPARE(r.considered, 4);
        QCOMPARE(r.count, 2);
        QCOMPARE(r.totalAfter, sum(kA) + sum(kB));
        QCOMPARE(r.totalAfter, qint64(160450005));
        QCOMPARE(r.totalBefore, qint64(46000005));
        QCOMPARE(int(r.skipped.size()), 2);
        QCOMPARE(r.skipped.at(0).person, qint64(98003));
        // 98003 is skipped because of its later decree of 1403/02/01, and the reason names that
        // date.
        QVERIFY(r.skipped.at(0).reason.contains(QStringLiteral("1403/02/01")));
        QCOMPARE(r.skipped.at(1).person, qint64(98004));

        const auto decreeOf = [this](qint64 person, int isPersonel) {
            return m_c->rows(QStringLiteral("SELECT AhkamId, Hokm_No, HokmType, HokmDes, Rotbeh, Rotbeh_New, Paye, SectionID, DateSodoor FROM Ahkam "
                                            "WHERE PersonelID = ? AND DateStart = ? AND IsPersonel = ?"),
                             {person, kStart, isPersonel});
        };
        const RowSet a = decreeOf(98001, 0), b = decreeOf(98002, 0);
        QCOMPARE(a.size(), 1);
        QCOMPARE(b.size(), 1);
        QCOMPARE(itemsOf(a.value(0, 0).toLongLong()), kA);
        QCOMPARE(itemsOf(b.value(0, 0).toLongLong()), kB);
        const QString prefix = QString::number(year) + QLatin1Char('/');
        // Numbers follow the order of issue: 98001 gets lastNo + 1 and 98002 gets lastNo + 2, each
        // as year/number.
        QCOMPARE(a.value(0, 1).toString(), prefix + QString::number(lastNo + 1));
        QCOMPARE(b.value(0, 1).toString(), prefix + QString::number(lastNo + 2));
        // The counter moved by exactly two, so the companion decrees share their main decree's
        // number and take none of their own.
        QCOMPARE(AdvanceDecreeNumbers(*m_c, year, 0), lastNo + 2);
        QCOMPARE(a.value(0, 2).toInt(), 1);
        QCOMPARE(a.value(0, 3).toString(), QStringLiteral("افزايش سالانه"));
        // Columns follow decreeOf's SELECT: Rotbeh, Rotbeh_New, Paye and SectionID keep the old
        // decree's 5, 1, 2 and 31.
        QCOMPARE(a.value(0, 4).toInt(), 5); // group, rank, step, place kept
        QCOMPARE(a.value(0, 5).toInt(), 1);
        QCOMPARE(a.value(0, 6).toInt(), 2);
        QCOMPARE(a.value(0, 7).toInt(), 31);
        // The issue date is today, not the batch start.
        QCOMPARE(a.value(0, 8).toString(), TodayShamsi(QStringLiteral("LONG")));
        // The companion personnel decree, same number, no items.
        const RowSet companion = decreeOf(98001, 1);
        QCOMPARE(companion.size(), 1);
        QCOMPARE(companion.value(0, 1).toString(), a.value(0, 1).toString());
        QVERIFY(itemsOf(companion.value(0, 0).toLongLong()).empty());
        // 98005 is in place 32, so the section filter leaves it out.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = 98005 AND DateStart = ?"), {kStart}), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = 98006")), 0);
        // Four decrees written, four log rows.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM _LOG_Ahkam")), logBefore + 4);

        // Withdrawn: the state before it, numbers included; only the log
        // remembers.
        const GroupDecreeWithdrawal w = WithdrawGroupDecree(*m_c, r.batchId);
        // Only main decrees are counted, as removed or kept; their companions go with them.
        QCOMPARE(w.removed, 2);
        QCOMPARE(w.kept, 0);
        // Equal to the snapshot taken before the run, so the number counter was given back too.
        // Only the log keeps the DELETE rows.
        QCOMPARE(snapshot(*m_c), before);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM _LOG_Ahkam WHERE log_status = 'DELETE' AND ahkamid = ?"), {a.value(0, 0)}), 1);
        // The batch no longer exists, so withdrawing it a second time fails instead of returning
        // zero counts.
        QVERIFY_THROWS_EXCEPTION(DbError, WithdrawGroupDecree(*m_c, r.batchId));
    }

    // A decree with computed pay stays when its batch is withdrawn; the
    // others go.
    void withdrawalKeepsPaidDecrees()
    {
        // Runs on the fixture as batchAndWithdrawal left it, so the same two employees get decrees
        // again.
        const GroupDecreeResult r = RunGroupDecree(*m_c, options());
        QCOMPARE(r.count, 2);
        const qint64 paid = m_c->scalar(QStringLiteral("SELECT AhkamId FROM Ahkam WHERE PersonelID = 98001 AND BatchId = ? AND IsPersonel = 0"), {r.batchId})
                                .toLongLong();
        // One stored pay row is what makes 98001's decree count as paid.
        m_c->exec(QStringLiteral("INSERT INTO StoreHoghogh (ahkamid, PersonelId, MazayaId, ShDate, Mablagh) VALUES (?, 98001, 1, '140301', 1)"), {paid});
        const GroupDecreeWithdrawal w = WithdrawGroupDecree(*m_c, r.batchId);
        // 98002's decree is removed and 98001's stays.
        QCOMPARE(w.removed, 1);
        QCOMPARE(w.kept, 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE BatchId = ?"), {r.batchId}), 2); // 98001 and its companion
        // Clean up for the tests that follow (pay taken away by the payroll).
        m_c->exec(QStringLiteral("DELETE FROM StoreHoghogh WHERE ahkamid = ?"), {paid});
        QVariantList del{paid};
        m_c->CallSP(QStringLiteral("Ahkam_Delete_WithIsPersonel"), del);
    }

    // A batch that fails half-way, is cancelled or is only tried leaves no
    // decree, item, batch or number behind.
    void nothingLeftBehind_data()
    {
        QTest::addColumn<QString>("how");
        // All three rows use section 0, so every place of work is in the batch.
        QTest::newRow("failure after the first employee") << "fail";
        QTest::newRow("cancel at the progress") << "cancel";
        QTest::newRow("dry run") << "dry";
    }
    void nothingLeftBehind()
    {
        QFETCH(QString, how);
        const QString before = snapshot(*m_c);
        const int batches = count(QStringLiteral("SELECT COUNT(*) FROM HokmBatch"));
        const int logRows = count(QStringLiteral("SELECT COUNT(*) FROM _LOG_Ahkam"));
        GroupDecreeOptions o = options(0);
        GroupDecreeResult r;
        if (how == QLatin1String("fail")) {
            // Throws after the first employee has been written, so that employee's rows have to be
            // rolled back as well.
            o.afterEmployee = [](int done) {
                if (done == 1)
                    throw DbError(DbError::Kind::Other, QStringLiteral("forced"));
            };
            // r stays default-constructed here, which is why the batchId check at 531 also holds
            // for this row.
            QVERIFY_THROWS_EXCEPTION(DbError, RunGroupDecree(*m_c, o));
        } else if (how == QLatin1String("cancel")) {
            // Refuses at the first progress report, so the batch is cancelled instead of finished.
            o.progress = [](int, int) { return false; };
            r = RunGroupDecree(*m_c, o);
            QVERIFY(r.cancelled);
        } else {
            o.dryRun = true;
            r = RunGroupDecree(*m_c, o);
            QCOMPARE(r.count, 3); // 98001, 98002 and 98005
            // 98005 gets the same items as 98002, so the total is 160,450,005 + 74,450,005 =
            // 234,900,010.
            QCOMPARE(r.totalAfter, qint64(160450005) + 74450005);
        }
        // Whether the batch failed, was cancelled or was only tried, no batch id is handed out.
        QCOMPARE(r.batchId, qint64(0));
        QCOMPARE(snapshot(*m_c), before);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HokmBatch")), batches);
        // No log rows either, so the log does not record decrees that never stayed.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM _LOG_Ahkam")), logRows);
    }

    // Every change of a decree or a pay item gives exactly one log row of its
    // kind with the connection's application, workstation and user.
    void everyChangeLoggedOnce()
    {
        // Collects the status of each log row in order. A wrong application, host or user, or a
        // time not from today, adds a marker entry, so the plain-list comparisons below fail and
        // show the reason.
        const auto logRows = [this](qint64 id) {
            QStringList kinds;
            for (const QVariantList &row :
                 m_c->rows(QStringLiteral("SELECT log_status, log_AppName, log_hostname, log_username, log_datetime, ispersonel FROM _LOG_Ahkam "
                                          "WHERE ahkamid = ? ORDER BY A_pk"),
                           {id})
                     .rows) {
                kinds << row.value(0).toString();
                if (row.value(1).toString() != QLatin1String("tst_groupdecree") || row.value(2).toString() != QLatin1String("WS-17")
                    || row.value(3).toString() != QStringLiteral("7 _ آزمون"))
                    kinds << QStringLiteral("wrong identity");
                const QString when = row.value(4).toString();
                // The log time has 17 characters and begins with today's 8-character Shamsi date.
                if (when.size() != 17 || when.left(8) != TodayShamsi(QStringLiteral("LONG")))
                    kinds << QStringLiteral("wrong time ") + when;
            }
            return kinds;
        };
        const auto itemLog = [this](qint64 id) {
            QStringList kinds;
            for (const QVariantList &row :
                 m_c->rows(QStringLiteral("SELECT log_status, mazayaid, mazayariyal, log_username FROM _log_mazayaahkam WHERE Ahkamid = ? ORDER BY LogID"), {id})
                     .rows)
                kinds << row.value(0).toString() + QLatin1Char(' ') + row.value(1).toString() + QLatin1Char(' ') + row.value(2).toString();
            return kinds;
        };
        // 98004 has no decree in the fixture, so this insert and its automatic companion are the
        // only decrees found for 98004.
        const qint64 id = insertDecree(decreeArgs(98004, QStringLiteral("14030301"), 5, 0, 1, 31));
        const qint64 companion =
            m_c->scalar(QStringLiteral("SELECT AhkamId FROM Ahkam WHERE PersonelID = 98004 AND IsPersonel = 1")).toLongLong();
        QCOMPARE(logRows(id), QStringList{QStringLiteral("INSERT")});
        QCOMPARE(logRows(companion), QStringList{QStringLiteral("INSERT")});

        QVariantList update{id};
        // The decree id comes first, then the full column list; the group changes from 5 to 6.
        update << decreeArgs(98004, QStringLiteral("14030301"), 6, 0, 1, 31);
        m_c->CallSP(QStringLiteral("Ahkam_Update_WithIsPersonel"), update);
        QCOMPARE(logRows(id), (QStringList{QStringLiteral("INSERT"), QStringLiteral("UPDATE")}));
        // The update of the main decree also updates its companion, with one log row of its own.
        QCOMPARE(logRows(companion), (QStringList{QStringLiteral("INSERT"), QStringLiteral("UPDATE")}));

        // Item 13 is written as 500, then changed to 600 with plain SQL and not through the
        // program, so the UPDATE log row comes from the database itself.
        WritePayItems(*m_c, id, {{13, QStringLiteral("500")}});
        m_c->exec(QStringLiteral("UPDATE MazayaAhkam SET RiyalMazaya = 600 WHERE AhkamId = ?"), {id});
        QVariantList del{id};
        m_c->CallSP(QStringLiteral("Ahkam_Delete_WithIsPersonel"), del);
        // The DELETE row records the last value, 600, and not the first.
        QCOMPARE(itemLog(id), (QStringList{QStringLiteral("INSERT 13 500"), QStringLiteral("UPDATE 13 600"), QStringLiteral("DELETE 13 600")}));
        QCOMPARE(logRows(id), (QStringList{QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")}));
        QCOMPARE(logRows(companion), (QStringList{QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE")}));
    }

    // The log is append-only in the database itself; only a changed
    // personnel number may follow the employee into it.
    void logRefusesChanges_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("rewrite a decree's log row") << "UPDATE _LOG_Ahkam SET hokmdes = 'x'" << false;
        // Changing personelid is allowed only on its own; in one statement together with
        // log_username it is still refused.
        QTest::newRow("rewrite who did it") << "UPDATE _LOG_Ahkam SET log_username = 'someone', personelid = personelid + 1" << false;
        QTest::newRow("remove decree log rows") << "DELETE FROM _LOG_Ahkam" << false;
        QTest::newRow("rewrite an item's log row") << "UPDATE _log_mazayaahkam SET mazayariyal = 1" << false;
        QTest::newRow("remove item log rows") << "DELETE FROM _log_mazayaahkam" << false;
        // The one change the database accepts.
        QTest::newRow("personnel number changed") << "UPDATE _LOG_Ahkam SET personelid = 98999 WHERE personelid = 98005" << true;
    }
    void logRefusesChanges()
    {
        QFETCH(QString, sql);
        QFETCH(bool, allowed);
        // The decree log's text and the item log's row count before the statement; 623 compares
        // them with the state after it.
        const QString before = [this] {
            QStringList rows;
            for (const QVariantList &r : m_c->rows(QStringLiteral("SELECT A_pk, hokmdes, log_username FROM _LOG_Ahkam ORDER BY A_pk")).rows)
                rows << r.value(0).toString() + r.value(1).toString() + r.value(2).toString();
            rows << m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM _log_mazayaahkam")).toString();
            return rows.join(QLatin1Char(';'));
        }();
        // The item log must hold rows, or a refused DELETE could not be told apart from one that
        // had nothing to remove.
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM _log_mazayaahkam")) > 0);
        if (allowed) {
            m_c->exec(sql);
            // The statement actually changed rows, which needs at least one log row of 98005 to
            // exist.
            QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM _LOG_Ahkam WHERE personelid = 98999")) > 0);
            // Put back, so the comparison below and the later runs see the same log.
            m_c->exec(QStringLiteral("UPDATE _LOG_Ahkam SET personelid = 98005 WHERE personelid = 98999"));
        } else {
            // Refused as a DbError, with nothing changed.
            QVERIFY_THROWS_EXCEPTION(DbError, m_c->exec(sql));
        }
        QStringList rows;
        for (const QVariantList &r : m_c->rows(QStringLiteral("SELECT A_pk, hokmdes, log_username FROM _LOG_Ahkam ORDER BY A_pk")).rows)
            rows << r.value(0).toString() + r.value(1).toString() + r.value(2).toString();
        rows << m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM _log_mazayaahkam")).toString();
        QCOMPARE(rows.join(QLatin1Char(';')), before);
    }

    // The same batch from the command line: id, counts and totals printed;
    // withdrawn again by its id.
    void batchCommand()
    {
        const QString before = snapshot(*m_c);
        // The same batch as options(): --raise takes item=percent, or item=percent+rials as in
        // 10=5+100000.
        AdminRun run = RunAdmin(QStringList{QStringLiteral("decree"), QStringLiteral("batch"), QStringLiteral("--start"), QStringLiteral("1403/01/01"),
                                            QStringLiteral("--section"), QStringLiteral("31"), QStringLiteral("--raise"), QStringLiteral("1=2.5"),
                                            QStringLiteral("--raise"), QStringLiteral("10=5+100000"), QStringLiteral("--raise"), QStringLiteral("13=10")}
                                + target());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QMap<QString, QString> printed;
        QStringList skipped;
        // stdout has tab-separated key and value lines; each "skipped" line names one employee
        // left out, in order.
        for (const QString &line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.at(0) == QLatin1String("skipped"))
                skipped << f.value(1);
            else
                printed.insert(f.at(0), f.value(1));
        }
        QCOMPARE(printed.value(QStringLiteral("count")), QStringLiteral("2"));
        QCOMPARE(printed.value(QStringLiteral("total-after")), QStringLiteral("160450005"));
        QCOMPARE(printed.value(QStringLiteral("total-before")), QStringLiteral("46000005"));
        QCOMPARE(skipped, (QStringList{QStringLiteral("98003"), QStringLiteral("98004")}));
        // Progress goes to stderr, so it never mixes with the results on stdout.
        QVERIFY(run.err.contains(QStringLiteral("progress\t")));
        const QString batch = printed.value(QStringLiteral("batch"));
        // Two decrees and their two companions carry the batch id.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE BatchId = ?"), {batch.toLongLong()}), 4);
        // The admin tool logs under its own application name, not under this test's connection
        // identity.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM _LOG_Ahkam WHERE log_AppName = 'personnel-admin' AND log_status = 'INSERT'")), 4);

        run = RunAdmin(QStringList{QStringLiteral("decree"), QStringLiteral("withdraw-batch"), batch} + target());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY(run.out.contains(QStringLiteral("removed\t2")));
        QCOMPARE(snapshot(*m_c), before);
        // A month already closed refuses the whole batch.
        m_c->exec(QStringLiteral("UPDATE Initial SET CloseMonth = '140301'"));
        run = RunAdmin(QStringList{QStringLiteral("decree"), QStringLiteral("batch"), QStringLiteral("--start"), kStart} + target());
        // Reopened before the assertions, so the later test starts with an open month even when an
        // assertion here fails.
        m_c->exec(QStringLiteral("UPDATE Initial SET CloseMonth = ''"));
        // The month check refuses before anything is written, so the state is unchanged.
        QVERIFY(run.code != 0);
        QCOMPARE(snapshot(*m_c), before);
    }

    // A batch process killed with SIGKILL in the middle of a large batch
    // leaves no decree, item or number.
    void killedBatchLeavesNothing()
    {
        // A separate database, so the shared fixture stays as it is for the other slots.
        TestTarget big;
        big.init();
        DemoOptions demo;
        // Enough employees that the batch is still running when the first progress line arrives.
        demo.employees = 3000;
        FillDemoData(big.target(), demo);
        auto c = big.open(DatabaseKind::Personnel);
        // Cleared so a closed month cannot refuse the batch before it starts writing.
        c->exec(QStringLiteral("UPDATE Initial SET CloseMonth = ''"));
        const QString before = snapshot(*c);
        const DatabaseTarget &t = big.target();
        const QStringList where = t.engine == Engine::Sqlite
                                      ? QStringList{QStringLiteral("--sqlite"), t.folder}
                                      : QStringList{QStringLiteral("--postgres"),
                                                    qEnvironmentVariable("PERSONNEL_TEST_PG") + QStringLiteral(" dbprefix=") + t.prefix};
        QProcess p;
        p.start(QStringLiteral(PERSONNEL_ADMIN_BIN), QStringList{QStringLiteral("decree"), QStringLiteral("batch"), QStringLiteral("--start"),
                                                                  QStringLiteral("14100101"), QStringLiteral("--raise"), QStringLiteral("1=10")}
                                                         + where);
        QVERIFY(p.waitForStarted());
        QByteArray err;
        // Reads stderr in 100 ms steps until the first progress line, or until the process ends on
        // its own.
        while (!err.contains("progress\t") && p.state() == QProcess::Running) {
            p.waitForReadyRead(100);
            err += p.readAllStandardError();
        }
        QVERIFY2(err.contains("progress\t"), err.constData());
        p.kill(); // SIGKILL
        QVERIFY(p.waitForFinished());
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        // A finished batch prints its batch line on stdout; if that line is there, the kill came
        // too late and the check below would prove nothing.
        QVERIFY2(!p.readAllStandardOutput().contains("batch\t"), "the batch finished before it was killed");
        c.reset();
        // A fresh connection reads what the killed process left in the database.
        c = big.open(DatabaseKind::Personnel);
        QCOMPARE(snapshot(*c), before);
        // The new database had no batch before, so none may remain.
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM HokmBatch")).toInt(), 0);
        c.reset();
    }
};

// No widgets are needed here, unlike in the decree screen test.
QTEST_GUILESS_MAIN(TestGroupDecree)
#include "tst_groupdecree.moc"
