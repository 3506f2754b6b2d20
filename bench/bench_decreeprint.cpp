// Printing the decrees in force for every active employee to PDF (the
// records read, the pay items read, one A4 decree page each, the PDF written)
// against the report engine's bare list layout of the same records (one line
// per record, read already) to PDF, in the same run, on the sample data of
// personnel-admin demo in SQLite. Compared in pages per second; the goal is
// at least half the list's rate.
//
// Number of employees: BENCH_EMPLOYEES (default 10000).

#include "bench/ratio_reporter.h"
#include "calendar/shamsi.h"
#include "db/connection.h"
#include "db/provision.h"
#include "report/reportexport.h"
#include "reports/rpthokm.h"
#include "tools/demo.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

// Removed at exit with its contents: the database folder "db" and the two PDFs, which are
// overwritten on each iteration.
std::unique_ptr<QTemporaryDir> gDir;
std::unique_ptr<Connection> gDb;
DecreePrintSettings gSettings;
DecreeSelection gSelection;
// Read once in main, before the benchmarks are registered. ListReport lays out this set without
// reading the database again.
RowSet gRecords;
int gEmployees = 10000;
// Page counts left by the last iteration of each benchmark; main divides them by the measured
// seconds.
int gDecreePages = 0, gListPages = 0;

// The records as a plain list: the columns a clerk would check.
class ListReport : public Report {
public:
    // Must be constructed only after main has filled gRecords, because the record set is taken at
    // construction.
    ListReport()
    {
        setRecordset(gRecords);
        checkEmpty = false;
        RptColumnStyle style;
        style.frames = false;
        style.headFill = QColor();
        // Each column gives a Persian header text, the record field it shows, and a width; the
        // field names must exist in the rows of gRecords.
        columns(pageHeader(), detail(),
                {{QStringLiteral("كد پرسنل"), QStringLiteral("PID"), 50},
                 {QStringLiteral("نام"), QStringLiteral("NAME"), 60},
                 {QStringLiteral("نام خانوادگي"), QStringLiteral("FAM"), 80},
                 {QStringLiteral("نوع حكم"), QStringLiteral("kindhokm"), 80},
                 {QStringLiteral("تاريخ اجرا"), QStringLiteral("DS"), 55},
                 {QStringLiteral("سمت"), QStringLiteral("Tjb"), 110},
                 {QStringLiteral("گروه"), QStringLiteral("Gj"), 30},
                 {QStringLiteral("واحد"), QStringLiteral("D"), 74}},
                style);
        // In the pattern, %1 and %2 receive the page number and the page count.
        pageFooter().special(RptSpecial::PageNofM, 0, 0, 150, 14).withPattern(QStringLiteral("صفحه %1 از %2"));
    }
};

void BM_DecreePrint_ToPdf(benchmark::State &state)
{
    const QString path = gDir->filePath(QStringLiteral("decrees.pdf"));
    for (auto _ : state) {
        // Built and run inside the loop, so the decree report's own reads of records and pay items
        // are timed, whereas ListReport reuses gRecords.
        std::unique_ptr<Report> r = MakeDecreePrint(*gDb, gSelection, DecreePrintKind::Normal, gSettings);
        r->run();
        ExportReportPdf(r->pages(), path);
        gDecreePages = r->pageCount();
        // The rows counter and pageCount() are set from the same run that wrote the PDF.
        state.counters["pages"] = r->pageCount();
        // kIsRate divides the page count by the iteration time, giving pages per second in the
        // benchmark's own output.
        state.counters["pages/s"] = benchmark::Counter(r->pageCount(), benchmark::Counter::kIsRate);
    }
}

void BM_ListLayout_ToPdf(benchmark::State &state)
{
    const QString path = gDir->filePath(QStringLiteral("list.pdf"));
    for (auto _ : state) {
        ListReport r;
        r.run();
        ExportReportPdf(r.pages(), path);
        gListPages = r.pageCount();
        state.counters["pages"] = r.pageCount();
        state.counters["pages/s"] = benchmark::Counter(r.pageCount(), benchmark::Counter::kIsRate);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Keeps any platform already chosen, otherwise selects offscreen, so QGuiApplication starts
    // without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIntValue("BENCH_EMPLOYEES") > 0)
        gEmployees = qEnvironmentVariableIntValue("BENCH_EMPLOYEES");
    gDir = std::make_unique<QTemporaryDir>();
    const DatabaseTarget target = DatabaseTarget::sqlite(gDir->filePath(QStringLiteral("db")));
    {
        // The demo fill is timed only for this message; it is not part of any benchmark.
        const auto t0 = std::chrono::steady_clock::now();
        InitOptions init;
        init.adminPassword = QStringLiteral("bench");
        provisioning::init(target, init);
        DemoOptions demo;
        demo.employees = gEmployees;
        FillDemoData(target, demo);
        std::printf("demo data: %d employees in %.1f s\n", gEmployees,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    gDb = provisioning::open(target, DatabaseKind::Personnel);
    gSettings = ReadDecreePrintSettings(*gDb);
    gSelection.scope = DecreeSelection::Scope::AllActive;
    // Decrees in force on today's date, in the LONG Shamsi form ReadDecreeRecords and
    // MakeDecreePrint receive.
    gSelection.date = TodayShamsi(QStringLiteral("LONG"));
    {
        const auto t0 = std::chrono::steady_clock::now();
        gRecords = ReadDecreeRecords(*gDb, gSelection);
        std::printf("%d decrees in force on %s (records read in %.2f s)\n", gRecords.size(), qPrintable(ShamsiDisplayText(gSelection.date)),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    // Registered here, after the data exists. Iterations(1) appends "/iterations:1" to the
    // reported names, which is why the lookups below include it.
    benchmark::RegisterBenchmark("BM_DecreePrint_ToPdf", BM_DecreePrint_ToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("BM_ListLayout_ToPdf", BM_ListLayout_ToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto d = reporter.seconds.find("BM_DecreePrint_ToPdf/iterations:1");
    const auto l = reporter.seconds.find("BM_ListLayout_ToPdf/iterations:1");
    if (d != reporter.seconds.end() && l != reporter.seconds.end() && d->second > 0 && l->second > 0) {
        // Pages divided by seconds; for example, 10000 pages in 20 s is 500 pages/s.
        const double decreeRate = gDecreePages / d->second;
        const double listRate = gListPages / l->second;
        std::printf("\n%-34s %6d pages %8.0f ms %8.1f pages/s\n", "decrees in force to PDF:", gDecreePages, d->second * 1000, decreeRate);
        std::printf("%-34s %6d pages %8.0f ms %8.1f pages/s\n", "list of the same records to PDF:", gListPages, l->second * 1000, listRate);
        // The 0.5x goal is only printed, not enforced; main returns 0 regardless.
        std::printf("%-34s %5.2fx (goal >= 0.5x)\n", "pages per second, decree/list:", decreeRate / listRate);
    }
    benchmark::Shutdown();
    // Closes the connection while app still exists; gDir removes the folder later, at exit.
    gDb.reset();
    return 0;
}
