// A long grid to a spreadsheet: the grid export (the grid's cells, types
// and layout into our writer) against a bare libxlsxwriter loop writing the
// same cell texts, in the same run.
//
// Rows: GRID_ROWS (default 100000) employees of a demo database made in a
// temporary folder (or BENCH_DATA=<folder made by personnel-admin demo>).

#include "bench/ratio_reporter.h"
#include "dataview/cxdataview.h"
#include "dataview/gridexport.h"
#include "db/connection.h"
#include "db/provision.h"
#include "report/xlsxexport.h"
#include "tools/demo.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <memory>

namespace {

// Created first in main and kept to exit, so the demo database and both xlsx files stay in place
// through every benchmark.
std::unique_ptr<QTemporaryDir> gDir;
DatabaseTarget gTarget;
std::unique_ptr<Connection> gConnection;
std::unique_ptr<QWidget> gHost;
// Filled and refreshed once in main. Every benchmark reads the same loaded grid, so none of them
// pays for the query.
std::unique_ptr<CXDataView> gView;
// Default size of the demo fill and of the id filter; GRID_ROWS overrides it when positive.
int gRows = 100000;

void BM_GridExport(benchmark::State &state)
{
    const QString path = gDir->filePath(QStringLiteral("grid.xlsx"));
    DvFlexGrid &grid = gView->FlexGrid();
    for (auto _ : state) {
        // Both conversion and file writing sit inside the loop, so the measured time covers the
        // whole export.
        const XlsxSheet sheet = GridToXlsxSheet(grid.Grid(), grid.rows(), grid.Cols(), false, 1, QStringLiteral("grid"));
        QString error;
        if (!WriteXlsx(path, {sheet}, &error))
            state.SkipWithError(qPrintable(error));
    }
}

// The two halves of the export, to see where the time goes.
void BM_GridToSheetOnly(benchmark::State &state)
{
    // Times the first half alone: the grid to an in-memory sheet, with nothing written.
    DvFlexGrid &grid = gView->FlexGrid();
    for (auto _ : state) {
        const XlsxSheet sheet = GridToXlsxSheet(grid.Grid(), grid.rows(), grid.Cols(), false, 1, QStringLiteral("grid"));
        benchmark::DoNotOptimize(sheet.rows.size());
    }
}

void BM_ReadCellsOnly(benchmark::State &state)
{
    DvFlexGrid &grid = gView->FlexGrid();
    for (auto _ : state) {
        qsizetype n = 0;
        // Starts at column 1, as the other loops do. Summing text lengths keeps every read from
        // being optimised away.
        for (int r = 0; r < grid.rows(); ++r)
            for (int c = 1; c < grid.Cols(); ++c)
                n += grid.TextMatrix(r, c).size();
        benchmark::DoNotOptimize(n);
    }
}

void BM_BareLibxlsxwriter(benchmark::State &state)
{
    const QByteArray path = gDir->filePath(QStringLiteral("bare.xlsx")).toUtf8();
    DvFlexGrid &grid = gView->FlexGrid();
    // The same cells: number cells where the export writes numbers (columns
    // whose values are numbers), texts elsewhere.
    QList<bool> numeric;
    // Decided once, outside timing, from each field's value in row 0: LongLong, Int and Double
    // count as numeric. Grid column c maps to field c - 1.
    for (int c = 1; c < grid.Cols(); ++c) {
        const QVariant v = gView->FieldValue(c - 1, 0);
        numeric << (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double);
    }
    for (auto _ : state) {
        lxw_workbook *book = workbook_new(path.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "grid");
        // Right-to-left direction, so the bare sheet carries the same layout setting.
        worksheet_right_to_left(sheet);
        for (int r = 0; r < grid.rows(); ++r)
            for (int c = 1; c < grid.Cols(); ++c) {
                const QString text = grid.TextMatrix(r, c);
                bool number = false;
                // Only numeric columns are parsed; text that fails to parse falls through and is
                // written as a string.
                const double v = numeric.at(c - 1) ? text.toDouble(&number) : 0;
                // Row 0 is always written as text, even in numeric columns.
                if (number && r > 0)
                    worksheet_write_number(sheet, r, c - 1, v, nullptr);
                else
                    worksheet_write_string(sheet, r, c - 1, text.toUtf8().constData(), nullptr);
            }
        // Writes the file and frees the workbook, so the write cost falls inside the iteration.
        workbook_close(book);
    }
}

BENCHMARK(BM_GridExport)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLibxlsxwriter)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridToSheetOnly)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCellsOnly)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Defaults to offscreen only when no platform is set, so widgets can be created without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIntValue("GRID_ROWS") > 0)
        gRows = qEnvironmentVariableIntValue("GRID_ROWS");
    gDir = std::make_unique<QTemporaryDir>();
    // With BENCH_DATA set, gRows no longer sizes the data; it only bounds the filter below.
    if (!qEnvironmentVariable("BENCH_DATA").isEmpty()) {
        gTarget = DatabaseTarget::sqlite(qEnvironmentVariable("BENCH_DATA"));
    } else {
        gTarget = DatabaseTarget::sqlite(gDir->filePath(QStringLiteral("db")));
        InitOptions init;
        init.adminPassword = QStringLiteral("bench");
        provisioning::init(gTarget, init);
        DemoOptions demo;
        demo.employees = gRows;
        FillDemoData(gTarget, demo);
    }
    gConnection = provisioning::open(gTarget, DatabaseKind::Personnel);
    gHost = std::make_unique<QWidget>();
    // Parented to gHost, which deletes it.
    auto *grid = new QWidget(gHost.get());
    gView = std::make_unique<CXDataView>(*gConnection);
    gView->Init(grid, nullptr, nullptr, nullptr, 127);
    gView->setTableName(QStringLiteral("personel"));
    for (const char *f : {"Personelid", "PersOnelName", "PersonelFamily", "FatherName", "CodeMelli", "BirthDate", "HireDate", "Mobile"})
        gView->addField(QString::fromLatin1(f));
    // Keeps ids below 1001 + gRows; for example, a gRows of 100000 keeps ids up to 101000.
    gView->setSQLWhere(QStringLiteral("personel.Personelid < ?"), {qint64(1001) + gRows});
    gView->Refresh();
    std::printf("rows: %d\n", gView->DataRows());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Single-iteration names carry the "/iterations:1" suffix; the ratio is printed only if both
    // ran and the bare time is positive.
    const auto ours = reporter.seconds.find("BM_GridExport/iterations:1");
    const auto bare = reporter.seconds.find("BM_BareLibxlsxwriter/iterations:1");
    if (ours != reporter.seconds.end() && bare != reporter.seconds.end() && bare->second > 0)
        std::printf("\ngrid export %.2f s, bare libxlsxwriter %.2f s, ratio %.2fx (goal: at most 1.3x)\n", ours->second, bare->second,
                    ours->second / bare->second);
    benchmark::Shutdown();
    // The view goes first, while the connection it was built on still exists, and all three are
    // released before app is destroyed.
    gView.reset();
    gHost.reset();
    gConnection.reset();
    return 0;
}
