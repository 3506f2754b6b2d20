// The yearly raise as one group-decree batch (decrees/groupdecree.h) over
// every active employee of a copy of the large sample database, set against
// a bare batched insert of the same rows (each employee's salary decree, its
// companion personnel decree and its pay items) in one transaction with
// prepared statements. The batch adds the reading of each employee's latest
// decree, items and children, the pay computation, the raises, the numbers
// and the batch row. Both write through the same triggers of the decree
// change log.
//
// Taken in turns within one loop (the batch is withdrawn and the bare rows
// removed after each, untimed), so the machine's drift moves both alike;
// the ratio is of their sums. Memory: the growth of the resident set while
// a batch runs, sampled at every slice, for one place of work and for
// everybody: it should not follow the number of employees.
//
// The database: see bench/bench_data.h (BENCH_EMPLOYEES, BENCH_DATA).

#include "bench/bench_data.h"
#include "bench/ratio_reporter.h"
#include "db/connection.h"
#include "decrees/decreerules.h"
#include "decrees/groupdecree.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> gDir;
std::unique_ptr<Connection> gC;
double gBatchSeconds = 0, gBareSeconds = 0;
int gTurns = 0, gCount = 0;

struct Row {
    QVariantList decree; // kDecreeColumns values
    std::vector<std::pair<int, qint64>> items;
};
std::vector<Row> gRows;

// The program's own resident memory: the pages of the database file that
// SQLite maps for reading count in VmRSS too, but they are the file's (the
// system's cache), not memory the batch holds.
qint64 residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

GroupDecreeOptions options(int section, qint64 *peakKb)
{
    GroupDecreeOptions o;
    o.start = QStringLiteral("14100101");
    o.kind = 1;
    o.section = section;
    o.description = QStringLiteral("افزايش سالانه");
    o.stamp = QStringLiteral("bench");
    o.raisesGiven = true;
    o.raises = {{1, 7.5, 0}, {13, 10, 50000}};
    if (peakKb)
        o.progress = [peakKb](int, int) {
            *peakKb = std::max(*peakKb, residentKb());
            return true;
        };
    return o;
}

double batchOnce()
{
    QElapsedTimer t;
    t.start();
    const GroupDecreeResult r = RunGroupDecree(*gC, options(0, nullptr));
    const double s = t.nsecsElapsed() / 1e9;
    gCount = r.count;
    WithdrawGroupDecree(*gC, r.batchId);
    return s;
}

double bareOnce()
{
    QStringList names, marks;
    for (const char *n : kDecreeColumns) {
        names << QLatin1String(n);
        marks << QStringLiteral("?");
    }
    QElapsedTimer t;
    t.start();
    {
        Transaction tr(*gC);
        QSqlQuery decree(gC->database()), item(gC->database());
        decree.prepare(QStringLiteral("INSERT INTO Ahkam (%1, BatchId) VALUES (%2, -1) RETURNING AhkamId")
                           .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        item.prepare(QStringLiteral("INSERT INTO MazayaAhkam (AhkamId, MazayaId, RiyalMazaya) VALUES (?, ?, ?)"));
        for (const Row &row : gRows) {
            qint64 id = 0;
            for (int kind = 0; kind < 2; ++kind) {
                for (int i = 0; i < kDecreeColumnCount; ++i) {
                    const QVariant &v = row.decree.at(i);
                    decree.bindValue(i, i == 16                                                                         ? QVariant(kind)
                                        : !v.isNull() && v.typeId() == QMetaType::QString && v.toString().isNull() ? QVariant(QStringLiteral(""))
                                                                                                                     : v);
                }
                if (!decree.exec() || !decree.next())
                    throw gC->failure(decree.lastError(), QStringLiteral("bare decree"));
                if (kind == 0)
                    id = decree.value(0).toLongLong();
                decree.finish();
            }
            for (const auto &[m, amount] : row.items) {
                item.bindValue(0, id);
                item.bindValue(1, m);
                item.bindValue(2, amount);
                if (!item.exec())
                    throw gC->failure(item.lastError(), QStringLiteral("bare item"));
            }
        }
        tr.commit();
    }
    const double s = t.nsecsElapsed() / 1e9;
    Transaction tr(*gC);
    gC->exec(QStringLiteral("DELETE FROM MazayaAhkam WHERE AhkamId IN (SELECT AhkamId FROM Ahkam WHERE BatchId = -1)"));
    gC->exec(QStringLiteral("DELETE FROM Ahkam WHERE BatchId = -1"));
    tr.commit();
    return s;
}

// The rows a batch wrote, for the bare insert.
void keepRows(qint64 batchId)
{
    QStringList names;
    for (const char *n : kDecreeColumns)
        names << QLatin1String(n);
    QSqlQuery q = gC->exec(QStringLiteral("SELECT AhkamId, %1 FROM Ahkam WHERE BatchId = ? AND IsPersonel = 0 ORDER BY AhkamId").arg(names.join(QStringLiteral(", "))),
                           {batchId});
    QHash<qint64, size_t> at;
    while (q.next()) {
        Row row;
        for (int i = 0; i < kDecreeColumnCount; ++i)
            row.decree << q.value(1 + i);
        at.insert(q.value(0).toLongLong(), gRows.size());
        gRows.push_back(std::move(row));
    }
    QSqlQuery items = gC->exec(QStringLiteral("SELECT m.AhkamId, m.MazayaId, m.RiyalMazaya FROM MazayaAhkam m INNER JOIN Ahkam a ON a.AhkamId = m.AhkamId "
                                              "WHERE a.BatchId = ?"),
                               {batchId});
    while (items.next())
        gRows[at.value(items.value(0).toLongLong())].items.emplace_back(items.value(1).toInt(), items.value(2).toLongLong());
}

void BM_BatchAndBare(benchmark::State &state)
{
    for (auto _ : state) {
        const bool batchFirst = (gTurns % 2) == 0;
        for (int pass = 0; pass < 2; ++pass) {
            const bool doBatch = (pass == 0) == batchFirst;
            (doBatch ? gBatchSeconds : gBareSeconds) += doBatch ? batchOnce() : bareOnce();
        }
        ++gTurns;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    benchmark::Initialize(&argc, argv);
    RegisterDecreeProcedures();
    // A copy of the sample database: the runs change it (and bring it to
    // this program's schema).
    const DatabaseTarget source = benchDatabase();
    gDir = std::make_unique<QTemporaryDir>();
    for (const QString &name : {QStringLiteral("KelvoraSecurity.sqlite"), QStringLiteral("Common.sqlite"), QStringLiteral("Personnel.sqlite")})
        if (!QFile::copy(source.folder + QLatin1Char('/') + name, gDir->filePath(name))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(name));
            return 1;
        }
    gC = provisioning::open(DatabaseTarget::sqlite(gDir->path()), DatabaseKind::Personnel);
    gC->exec(QStringLiteral("UPDATE Initial SET CloseMonth = ''"));

    // Memory while a batch runs: one place of work, then everybody.
    const int section = gC->scalar(QStringLiteral("SELECT Sectionid FROM personel WHERE Status = 1 AND Sectionid IS NOT NULL "
                                                  "GROUP BY Sectionid ORDER BY COUNT(*) LIMIT 1"))
                            .toInt();
    struct Size {
        int section;
        int count = 0;
        qint64 growthKb = 0;
    } sizes[] = {{section}, {0}};
    for (Size &s : sizes) {
        const qint64 before = residentKb();
        qint64 peak = before;
        const GroupDecreeResult r = RunGroupDecree(*gC, options(s.section, &peak));
        s.count = r.count;
        s.growthKb = peak - before;
        std::printf("batch of %d decrees written; resident set grew %lld KB\n", s.count, s.growthKb);
        if (s.section == 0)
            keepRows(r.batchId); // what the bare insert writes
        WithdrawGroupDecree(*gC, r.batchId);
    }

    std::printf("%lld employees, %zu decrees a batch; memory growth during a batch: %d decrees %lld KB, %d decrees %lld KB\n",
                gC->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toLongLong(), gRows.size(), sizes[0].count,
                sizes[0].growthKb, sizes[1].count, sizes[1].growthKb);

    benchmark::RegisterBenchmark("BM_BatchAndBare", BM_BatchAndBare)->Unit(benchmark::kMillisecond)->Iterations(qMax(1, qEnvironmentVariableIntValue("BENCH_TURNS")));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nbatch %8.1f ms, bare inserts %8.1f ms (%d decrees), ratio %5.2fx (goal <= 3x)\n", 1000 * gBatchSeconds / gTurns,
                1000 * gBareSeconds / gTurns, gCount, gBatchSeconds / gBareSeconds);
    benchmark::Shutdown();
    gC.reset();
    return 0;
}
