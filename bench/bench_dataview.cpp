// Opening a long list: an employee view with seven lookups over the sample
// data, through the data-view engine (keys of every matching row, then the
// first page; a page far down the list), against the bare queries that read
// the same rows, in the same run.
//
// The database: BENCH_DATA=<folder made by personnel-admin init + demo>, or
// a new one with BENCH_EMPLOYEES employees (default 20000) in a temporary
// folder.

#include "bench/ratio_reporter.h"
#include "dataview/dvengine.h"
#include "db/connection.h"
#include "db/provision.h"
#include "tools/demo.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// Set once in main before RunSpecifiedBenchmarks. Each benchmark opens its own connection from it,
// so no connection state is shared between them.
DatabaseTarget gTarget;
// Holds the temporary folder only when BENCH_DATA is unset. It lives to program exit, so the
// generated database outlasts every benchmark.
std::unique_ptr<QTemporaryDir> gDir;

// Both the engine benchmarks and the bare ones configure their view here, so probe.sql() yields
// exactly the joins, filter and order the engine runs. The seven DataCombo fields are the seven
// lookups.
void setUpView(DvEngine &dv)
{
    dv.TableName = QStringLiteral("personel");
    dv.addField(QStringLiteral("Personelid"));
    dv.addField(QStringLiteral("PersOnelName"));
    dv.addField(QStringLiteral("PersonelFamily"));
    dv.addField(QStringLiteral("CityCode"), QStringLiteral("DataCombo"));
    dv.addField(QStringLiteral("CitySodoor"), QStringLiteral("DataCombo"));
    dv.addField(QStringLiteral("Din"), QStringLiteral("DataCombo"));
    dv.addField(QStringLiteral("booldGroup"), QStringLiteral("DataCombo"));
    dv.addField(QStringLiteral("VazeaitFamilly"), QStringLiteral("DataCombo"));
    dv.addField(QStringLiteral("StekhdamId"), QStringLiteral("DataCombo"));
    dv.addField(QStringLiteral("Sectionid"), QStringLiteral("DataCombo"));
    dv.addField(QStringLiteral("BirthDate"), QStringLiteral("TextBox"), kAttrShamsiDate);
    // The bare benchmarks reuse this SQL text, so they must bind the same value 1 for the
    // placeholder themselves.
    dv.setSQLWhere(QStringLiteral("personel.Status = ?"), {1});
    // The paging offsets in BM_Bare_PageFarDown refer to positions in this order.
    dv.SQLOrderBy = QStringLiteral("personel.PersonelFamily_key, personel.PersOnelName_key");
}

void BM_Engine_OpenFirstPage(benchmark::State &state)
{
    auto c = provisioning::open(gTarget, DatabaseKind::Personnel);
    for (auto _ : state) {
        // The engine is built and refreshed inside the loop, so each iteration pays for gathering
        // every matching key plus loading the first page.
        DvEngine dv(*c);
        setUpView(dv);
        dv.Refresh();
        // Reading row 0 forces the first page to load. The rows counter then shows how many keys
        // the refresh gathered.
        benchmark::DoNotOptimize(dv.FieldText(3, 0));
        state.counters["rows"] = dv.DataRows();
    }
}

void BM_Bare_FirstPage(benchmark::State &state)
{
    auto c = provisioning::open(gTarget, DatabaseKind::Personnel);
    // The same joins, the same order, only the first page.
    DvEngine probe(*c);
    setUpView(probe);
    // 128 rows stand for the first page. The text has a single placeholder, for Status.
    const QString sql = probe.sql() + QStringLiteral(" LIMIT 128");
    for (auto _ : state) {
        const RowSet r = c->rows(sql, {1});
        benchmark::DoNotOptimize(r.size());
    }
}

void BM_Engine_PageFarDown(benchmark::State &state)
{
    auto c = provisioning::open(gTarget, DatabaseKind::Personnel);
    DvEngine dv(*c);
    setUpView(dv);
    // Refresh runs once, before timing starts, so the loop measures only fetching pages.
    dv.Refresh();
    int row = dv.DataRows() - 1;
    for (auto _ : state) {
        // A page not read before each time.
        benchmark::DoNotOptimize(dv.FieldText(3, row));
        // Stepping back a page size from the last row lands on an unread page each time; below row
        // 0 it wraps to the last row.
        row -= DvRows::kPageSize;
        if (row < 0)
            row = dv.DataRows() - 1;
    }
}

void BM_Bare_PageFarDown(benchmark::State &state)
{
    auto c = provisioning::open(gTarget, DatabaseKind::Personnel);
    DvEngine probe(*c);
    setUpView(probe);
    // The filter matches setSQLWhere's filter with the value written inline, so the count equals
    // the engine's row count.
    const int rows = c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Status = 1")).toInt();
    const QString sql = probe.sql() + QStringLiteral(" LIMIT 128 OFFSET ?");
    // Starts at the last full page of 128 and moves toward the top, mirroring
    // BM_Engine_PageFarDown.
    int offset = rows - 128;
    for (auto _ : state) {
        // The binds follow the placeholders in order: first Status, then the offset appended after
        // LIMIT.
        const RowSet r = c->rows(sql, {1, offset});
        benchmark::DoNotOptimize(r.size());
        offset -= 128;
        if (offset < 0)
            offset = rows - 128;
    }
}

BENCHMARK(BM_Engine_OpenFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_FirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_PageFarDown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_PageFarDown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString data = qEnvironmentVariable("BENCH_DATA");
    // With BENCH_DATA set, that database is used as it is. Otherwise a fresh one with
    // BENCH_EMPLOYEES employees (20000 when unset or not positive) is provisioned and filled
    // before any timing.
    if (!data.isEmpty()) {
        gTarget = DatabaseTarget::sqlite(data);
    } else {
        gDir = std::make_unique<QTemporaryDir>();
        gTarget = DatabaseTarget::sqlite(gDir->path());
        InitOptions init;
        init.adminPassword = QStringLiteral("bench");
        provisioning::init(gTarget, init);
        DemoOptions demo;
        demo.employees = qEnvironmentVariableIntValue("BENCH_EMPLOYEES") > 0 ? qEnvironmentVariableIntValue("BENCH_EMPLOYEES") : 20000;
        FillDemoData(gTarget, demo);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints engine, bare and engine / bare for one pair. A pair that did not run, or a bare time
    // that is not positive, prints nothing.
    auto ratio = [&](const char *ours, const char *bare, const char *what) {
        const auto o = reporter.adjusted.find(ours), b = reporter.adjusted.find(bare);
        if (o != reporter.adjusted.end() && b != reporter.adjusted.end() && b->second > 0)
            std::printf("%-40s engine %8.2f ms, bare %8.2f ms, ratio %5.2fx\n", what, o->second, b->second, o->second / b->second);
    };
    std::printf("\n");
    ratio("BM_Engine_OpenFirstPage", "BM_Bare_FirstPage", "open the list, first rows shown:");
    ratio("BM_Engine_PageFarDown", "BM_Bare_PageFarDown", "a page far down the list:");
    benchmark::Shutdown();
    return 0;
}
