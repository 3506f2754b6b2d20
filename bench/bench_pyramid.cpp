// The personnel pyramid as of a date (counts by age band and by years of
// service, women and men, through the program's path: its working set as a
// CTE, the count statement, the bands) against the bare statement that
// counts the same groups straight from the personnel table, in the same run.
// Also the pyramid with a unit filter (the working set with the decree in
// force) and the detailed list's rows, for the record.
// Ratio: program / bare; goal at most 2x.
//
// The sample database is the one of bench/bench_data.h (BENCH_DATA, or
// BENCH_EMPLOYEES employees, default 100000, made once and kept).

#include "bench/bench_data.h"
#include "bench/ratio_reporter.h"
#include "db/connection.h"
#include "reports/rptheram.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<Connection> gPersonnel;
QString gDate;

void BM_Program_Pyramid(benchmark::State &state)
{
    HeramSelection s;
    s.date = gDate;
    for (auto _ : state) {
        const PyramidCounts counts = HeramPyramid(*gPersonnel, s);
        benchmark::DoNotOptimize(counts.total);
    }
}

void BM_Bare_Query(benchmark::State &state)
{
    const BoundSql q = BarePyramidSql(gDate);
    for (auto _ : state) {
        const RowSet rows = gPersonnel->rows(q.sql, q.binds);
        benchmark::DoNotOptimize(rows.size());
    }
}

void BM_Program_DetailedRows(benchmark::State &state)
{
    HeramSelection s;
    s.date = gDate;
    for (auto _ : state) {
        const RowSet rows = HeramRows(*gPersonnel, s);
        benchmark::DoNotOptimize(rows.size());
    }
}

double timeOf(const RatioReporter &reporter, const std::string &prefix)
{
    const auto endsWith = [](const std::string &s, const std::string &end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    };
    for (const auto &[name, ms] : reporter.adjusted)
        if (name.rfind(prefix, 0) == 0 && endsWith(name, "_median"))
            return ms;
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gPersonnel = provisioning::open(benchDatabase(), DatabaseKind::Personnel);
    gDate = qEnvironmentVariable("BENCH_DATE", QStringLiteral("14030615"));
    {
        HeramSelection s;
        s.date = gDate;
        const PyramidCounts counts = HeramPyramid(*gPersonnel, s);
        const BoundSql q = BarePyramidSql(gDate);
        int bare = 0;
        for (const QVariantList &r : gPersonnel->rows(q.sql, q.binds).rows)
            bare += r[3].toInt();
        std::printf("pyramid at %s: %d employees at work (bare count %d)\n", qPrintable(gDate), counts.total, bare);
        if (bare != counts.total) {
            std::fprintf(stderr, "the program and the bare statement count different employees\n");
            return 1;
        }
    }
    const bool withRows = qEnvironmentVariableIntValue("BENCH_PYRAMID_ROWS") > 0;
    benchmark::RegisterBenchmark("BM_Program_Pyramid", BM_Program_Pyramid)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
    benchmark::RegisterBenchmark("BM_Bare_Query", BM_Bare_Query)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
    if (withRows)
        benchmark::RegisterBenchmark("BM_Program_DetailedRows", BM_Program_DetailedRows)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double program = timeOf(reporter, "BM_Program_Pyramid/"), bare = timeOf(reporter, "BM_Bare_Query/");
    std::printf("\n");
    if (program > 0 && bare > 0)
        std::printf("pyramid as of a date: program %8.1f ms, bare query %8.1f ms, ratio %5.2fx (goal <= 2x)\n", program, bare, program / bare);
    benchmark::Shutdown();
    gPersonnel.reset();
    return 0;
}
