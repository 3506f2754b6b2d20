// The personnel information report (latest education of every active
// employee of the sample database, Rptpid) to PDF and to a spreadsheet
// through the program's path (its SELECT, the rows, the layout, the page
// list, the writer) against the bare work it cannot avoid, in the same run:
//   bare query   the same SELECT read into rows, nothing else;
//   bare PDF     the texts, frames and lines the engine drew, drawn by a
//                bare QPainter on a QPdfWriter;
//   bare xlsx    the cells the spreadsheet export writes, written by a bare
//                libxlsxwriter loop.
// Ratios: program / (bare query + bare writer); goal at most 2x.
// One iteration a run, three runs, the medians compared.
//
// The sample database is the one of bench/bench_data.h (BENCH_DATA, or
// BENCH_EMPLOYEES employees, default 100000, made once and kept).

#include "bench/bench_data.h"
#include "bench/ratio_reporter.h"
#include "db/connection.h"
#include "db/rowset.h"
#include "report/report.h"
#include "report/reportexport.h"
#include "reports/rptinformation.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<QTemporaryDir> gDir;
std::unique_ptr<Connection> gPersonnel;
// Read both by the program path and by InfoSelect, so the bare query is the program's own
// statement.
InfoSelection gSelection; // the screen's start: latest education, active staff, every location

// Same marks as the program drew: fill, frame, text and line are separate entries.
struct Mark {
    enum Kind { Text, Frame, Fill, Line } kind;
    QRectF rect;
    int flags = 0;
    QString text;
    QFont font;
    QColor color;
    qreal pen = 0.5;
};
struct BarePage {
    QSizeF size;
    std::vector<Mark> marks;
};
// Built once in main from the program's pages; the bare PDF loop draws from it.
std::vector<BarePage> gBarePages;
// The cells the spreadsheet export writes for the program's pages, taken once in main for the bare
// xlsx loop.
ReportSheet gSheet;

// The whole program path in one call: rows read, report built and laid out. Both program
// benchmarks call it inside their timed loop, so the SELECT is timed with them.
std::unique_ptr<Report> programReport()
{
    const RowSet rows = ReadInfoRows(*gPersonnel, gSelection);
    auto r = MakeInfoReport(*gPersonnel, gSelection, rows, QStringLiteral("bench"));
    r->run();
    return r;
}

void takeBare(const ReportDocument &doc)
{
    for (const ReportPage &page : doc.pages) {
        BarePage bare{page.size, {}};
        for (const ReportItem &it : page.items) {
            switch (it.kind) {
            case ReportItem::Text:
            case ReportItem::Check:
            case ReportItem::Rect:
                // Fill, then frame, then text, in painting order. A framed cell's text is narrowed
                // by 2 points on each side; Rect items carry no text and images give no mark.
                if (it.fill.isValid())
                    bare.marks.push_back({Mark::Fill, it.rect, 0, QString(), QFont(), it.fill, 0});
                if (it.border)
                    bare.marks.push_back({Mark::Frame, it.rect, 0, QString(), QFont(), it.color, it.penWidth});
                if (it.kind != ReportItem::Rect && !it.text.isEmpty())
                    bare.marks.push_back({Mark::Text, it.border ? it.rect.adjusted(2, 0, -2, 0) : it.rect, it.flags, it.text, it.font, it.color, 0});
                break;
            case ReportItem::Line:
                bare.marks.push_back({Mark::Line, it.rect, 0, QString(), QFont(), it.color, it.penWidth});
                break;
            case ReportItem::Image:
                break;
            }
        }
        gBarePages.push_back(std::move(bare));
    }
}

void BM_Program_InfoToPdf(benchmark::State &state)
{
    const QString path = gDir->filePath(QStringLiteral("program.pdf"));
    for (auto _ : state) {
        std::unique_ptr<Report> r = programReport();
        ExportReportPdf(r->pages(), path);
        state.counters["pages"] = r->pageCount();
        state.counters["rows"] = r->rowCount();
    }
}

// Same path as the PDF benchmark up to the pages; only the writer differs.
void BM_Program_InfoToXlsx(benchmark::State &state)
{
    const QString path = gDir->filePath(QStringLiteral("program.xlsx"));
    for (auto _ : state) {
        std::unique_ptr<Report> r = programReport();
        ExportReportXlsx(r->pages(), path);
    }
}

void BM_Bare_Query(benchmark::State &state)
{
    // The statement and binds are built once outside the loop; only reading the rows is timed.
    const InfoStatement st = InfoSelect(gSelection);
    for (auto _ : state) {
        const RowSet rows = gPersonnel->rows(st.sql, st.binds);
        benchmark::DoNotOptimize(rows.rows.size());
    }
}

void BM_Bare_Pdf(benchmark::State &state)
{
    const QString path = gDir->filePath(QStringLiteral("bare.pdf"));
    for (auto _ : state) {
        QPdfWriter w(path);
        w.setResolution(72);
        // The first page's size, used as given with Portrait, so a landscape size keeps its width
        // and height.
        w.setPageLayout(QPageLayout(QPageSize(gBarePages.front().size, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&w);
        for (size_t i = 0; i < gBarePages.size(); ++i) {
            if (i)
                w.newPage();
            for (const Mark &m : gBarePages[i].marks) {
                switch (m.kind) {
                case Mark::Text:
                    p.setFont(m.font);
                    p.setPen(m.color);
                    p.drawText(m.rect, m.flags, m.text);
                    break;
                case Mark::Frame:
                    // Frames are stroked with no brush; fills are drawn by fillRect, which does
                    // not touch pen or brush.
                    p.setPen(QPen(m.color, m.pen));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(m.rect);
                    break;
                case Mark::Fill:
                    p.fillRect(m.rect, m.color);
                    break;
                case Mark::Line:
                    p.setPen(QPen(m.color, m.pen));
                    p.drawLine(m.rect.topLeft(), m.rect.bottomRight());
                    break;
                }
            }
        }
        p.end();
    }
}

void BM_Bare_Xlsx(benchmark::State &state)
{
    const QByteArray path = gDir->filePath(QStringLiteral("bare.xlsx")).toUtf8();
    for (auto _ : state) {
        // A new workbook each iteration; workbook_close below writes the file, so the writing is
        // timed.
        lxw_workbook *book = workbook_new(path.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "report");
        // The sheet is set right to left.
        worksheet_right_to_left(sheet);
        for (int r = 0; r < gSheet.rows.size(); ++r) {
            const QList<ReportSheetCell> &row = gSheet.rows[r];
            for (int c = 0; c < row.size(); ++c) {
                const QVariant &v = row[c].value;
                // Empty cells are not written at all.
                if (!v.isValid() || v.isNull())
                    continue;
                // Strings are written as strings and every other value as a number; for example,
                // an integer 1403 is written as 1403.0.
                if (v.typeId() == QMetaType::QString)
                    worksheet_write_string(sheet, r, c, v.toString().toUtf8().constData(), nullptr);
                else
                    worksheet_write_number(sheet, r, c, v.toDouble(), nullptr);
            }
        }
        workbook_close(book);
    }
}

double timeOf(const RatioReporter &reporter, const std::string &prefix)
{
    const auto endsWith = [](const std::string &s, const std::string &end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    };
    // Median of the three repetitions first; if there is none, the one plain entry that is not a
    // mean, deviation or coefficient.
    for (const auto &[name, ms] : reporter.adjusted)
        if (name.rfind(prefix, 0) == 0 && endsWith(name, "_median"))
            return ms;
    for (const auto &[name, ms] : reporter.adjusted)
        if (name.rfind(prefix, 0) == 0 && !endsWith(name, "_mean") && !endsWith(name, "_stddev") && !endsWith(name, "_cv"))
            return ms;
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gDir = std::make_unique<QTemporaryDir>();
    // Opened before programReport, which reads through this connection.
    gPersonnel = provisioning::open(benchDatabase(), DatabaseKind::Personnel);
    {
        // What the program draws and writes, taken once for the bare loops.
        std::unique_ptr<Report> r = programReport();
        // One untimed program run supplies both the marks and the sheet, so the bare writers redo
        // exactly this output.
        takeBare(r->pages());
        gSheet = ReportSheetOf(r->pages());
        size_t marks = 0;
        for (const BarePage &p : gBarePages)
            marks += p.marks.size();
        std::printf("information report: %d active employees, %d pages, %zu texts, frames and lines, %d sheet rows\n", r->rowCount(),
                    r->pageCount(), marks, int(gSheet.rows.size()));
    }
    // Five benchmarks, each one iteration a run and three runs, with only aggregates reported, so
    // timeOf finds their medians.
    for (const auto &[name, fn] : std::vector<std::pair<const char *, void (*)(benchmark::State &)>>{
             {"BM_Program_InfoToPdf", BM_Program_InfoToPdf},
             {"BM_Program_InfoToXlsx", BM_Program_InfoToXlsx},
             {"BM_Bare_Query", BM_Bare_Query},
             {"BM_Bare_Pdf", BM_Bare_Pdf},
             {"BM_Bare_Xlsx", BM_Bare_Xlsx}})
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // One query time serves both ratios.
    const double query = timeOf(reporter, "BM_Bare_Query/");
    // Ratio is program / (query + bare writer): program 900 ms, query 200 ms and writer 250 ms
    // give 2.00x. Nothing is printed unless all three times are known.
    const auto ratio = [&](const char *what, const char *program, const char *bare) {
        const double o = timeOf(reporter, program), b = timeOf(reporter, bare);
        if (o > 0 && b > 0 && query > 0)
            std::printf("%-40s program %8.0f ms, bare query %6.0f ms + bare writer %8.0f ms, ratio %5.2fx (goal <= 2x)\n", what, o, query, b,
                        o / (query + b));
    };
    std::printf("\n");
    ratio("information report to PDF:", "BM_Program_InfoToPdf/", "BM_Bare_Pdf/");
    ratio("information report to xlsx:", "BM_Program_InfoToXlsx/", "BM_Bare_Xlsx/");
    benchmark::Shutdown();
    // Closes the connection while app is still alive, before main returns.
    gPersonnel.reset();
    return 0;
}
