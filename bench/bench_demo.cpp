// Filling the sample data (personnel-admin demo) against the plainest
// possible load of the same number of rows: one transaction, one prepared
// INSERT of the three required personel columns, repeated for as many rows as
// the fill wrote in all (employees, decrees, pay items, dependants, ...).
// Both on SQLite in a temporary folder, measured in the same run; creating
// the databases is not timed. The ratio at the end is what matters, with the
// peak memory after the fill.
//
// Number of employees: DEMO_EMPLOYEES or --employees=N (default 100000).

#include "bench/ratio_reporter.h"
#include "db/connection.h"
#include "db/provision.h"
#include "tools/demo.h"

#include <QSqlDriver>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

int gEmployees = 100000;
long gPeakKb = 0;
long gPeakBeforeKb = 0;
double gFillRows = 0;

DatabaseTarget freshInstallation(const QTemporaryDir &dir, const char *name)
{
    const DatabaseTarget t = DatabaseTarget::sqlite(dir.filePath(QString::fromLatin1(name)));
    InitOptions init;
    init.adminPassword = QStringLiteral("bench");
    provisioning::init(t, init);
    return t;
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss; // kilobytes on Linux
}

void BM_FillDemoData(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        const DatabaseTarget target = freshInstallation(dir, "demo");
        DemoOptions options;
        options.employees = gEmployees;
        options.seed = 1;
        gPeakBeforeKb = peakKb();
        const auto start = std::chrono::steady_clock::now();
        const DemoReport report = FillDemoData(target, options);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        gPeakKb = peakKb();
        // Every row written to the personnel database (untimed).
        auto c = provisioning::open(target, DatabaseKind::Personnel);
        QSqlQuery tables = c->exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        QStringList names;
        while (tables.next())
            names << tables.value(0).toString();
        double rows = 0;
        // Table names read from the catalogue, quoted by the driver.
        for (const QString &name : names)
            rows += c->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(c->database().driver()->escapeIdentifier(name, QSqlDriver::TableName)))
                        .toDouble();
        gFillRows = rows;
        state.counters["employees"] = report.employees;
        state.counters["rows"] = rows;
    }
}

void BM_BareInsert(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        const DatabaseTarget target = freshInstallation(dir, "bare");
        auto c = provisioning::open(target, DatabaseKind::Personnel);
        const auto start = std::chrono::steady_clock::now();
        {
            Transaction t(*c);
            {
                QSqlQuery q(c->database());
                if (!q.prepare(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily) VALUES (?, ?, ?)")))
                    state.SkipWithError("prepare failed");
                const QString name = QStringLiteral("علی"), family = QStringLiteral("محمدی");
                const qint64 rows = gFillRows > 0 ? static_cast<qint64>(gFillRows) : gEmployees;
                for (qint64 i = 0; i < rows; ++i) {
                    q.bindValue(0, 1001 + i);
                    q.bindValue(1, name);
                    q.bindValue(2, family);
                    if (!q.exec()) {
                        state.SkipWithError("insert failed");
                        break;
                    }
                }
            }
            t.commit();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        state.counters["rows"] = gFillRows > 0 ? gFillRows : gEmployees;
    }
}

BENCHMARK(BM_FillDemoData)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareInsert)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIntValue("DEMO_EMPLOYEES") > 0)
        gEmployees = qEnvironmentVariableIntValue("DEMO_EMPLOYEES");
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--employees=", 12) == 0 && std::atoi(argv[i] + 12) > 0)
            gEmployees = std::atoi(argv[i] + 12);
    std::printf("employees: %d\n", gEmployees);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto fill = reporter.seconds.find("BM_FillDemoData/iterations:1/manual_time");
    const auto bare = reporter.seconds.find("BM_BareInsert/iterations:1/manual_time");
    std::printf("\n");
    if (fill != reporter.seconds.end() && bare != reporter.seconds.end() && bare->second > 0) {
        std::printf("fill %.2f s, bare insert %.2f s\n", fill->second, bare->second);
        std::printf("ratio fill / bare insert of the same %.0f rows = %6.2fx (goal: at most 3x)\n", gFillRows, fill->second / bare->second);
        std::printf("that is %.1f rows per employee, %.1f us per employee\n", gFillRows / gEmployees, fill->second * 1e6 / gEmployees);
    }
    std::printf("peak memory after the fill: %.1f MB (ru_maxrss; %.1f MB before it)\n", gPeakKb / 1024.0, gPeakBeforeKb / 1024.0);
    benchmark::Shutdown();
    return 0;
}
