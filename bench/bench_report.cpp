// Report to PDF through the engine against QPdfWriter drawing what the
// engine drew without it, in the same run:
//   list        a list of 1,000 A4 pages of rows made here (rows in, layout,
//               page list, PDF) against the same texts at the same places
//               with the same fonts;
//   personnel   the program's personnel list of every active employee of the
//               sample database (its SELECT on V_rptpersonel, the standard
//               page header, framed cells; landscape A4) against the same
//               texts, cell frames, fills and lines drawn by a bare painter.
//               One iteration a run, three runs, the medians compared.
//
// BENCH_PAGES changes the number of pages of the first (default 1000); the
// sample database is the one of bench/bench_data.h (BENCH_DATA, or
// BENCH_EMPLOYEES employees, default 100000, made once and kept).

#include "bench/bench_data.h"
#include "bench/ratio_reporter.h"
#include "db/connection.h"
#include "db/rowset.h"
#include "report/report.h"
#include "report/reportexport.h"
#include "reports/rptpersonellist.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Holds every file the benchmarks write; each iteration overwrites the same file name, so the
// folder never grows past one file per benchmark, and it is deleted with its contents when the
// pointer is released at exit.
std::unique_ptr<QTemporaryDir> gDir;
// The list report's records, filled by makeRows before any ListReport is built, because the
// constructor hands this set to setRecordset.
RowSet gRows;
// Pages the made-up list aims at; BENCH_PAGES replaces it only when it is a positive number.
int gPages = 1000;
// The number of rows makeRows makes per page: 1,000 pages give 47,000 rows, and the page count
// printed in main shows how many pages the layout actually made of them.
constexpr int kRowsPerPage = 47;

// One text the engine placed in the list report, kept with its rectangle, alignment flags and font
// so the bare loop can draw it at the same place.
struct Drawn {
    QRectF rect;
    int flags;
    QString text;
    QFont font;
};
// Filled once in main from an untimed run of ListReport; its size sets how many pages the bare PDF
// gets, so both sides write the same page count.
QList<QList<Drawn>> gBare; // per page

class ListReport : public Report {
public:
    ListReport()
    {
        // gRows must already be filled here.
        setRecordset(gRows);
        // With frames off and no header fill the cells are plain texts, and plain texts are all
        // the bare loop copies (main keeps only Text items for gBare).
        RptColumnStyle style;
        style.frames = false;
        style.headFill = QColor();
        // Field names must match gRows.columns as set in makeRows; the hired column gets a date
        // pattern and pay a thousands pattern, aligned to the trailing side.
        columns(pageHeader(), detail(),
                {{QStringLiteral("رديف"), QString(), 35, QString(), RptAlign::Center, true},
                 {QStringLiteral("كد پرسنل"), QStringLiteral("id"), 55},
                 {QStringLiteral("نام"), QStringLiteral("name"), 90},
                 {QStringLiteral("نام خانوادگي"), QStringLiteral("family"), 120},
                 {QStringLiteral("تاريخ استخدام"), QStringLiteral("hired"), 75, QStringLiteral("yyyy/mm/dd")},
                 {QStringLiteral("مزد مبنا"), QStringLiteral("pay"), 90, QStringLiteral("#,##0"), RptAlign::Trailing},
                 {QStringLiteral("سمت"), QStringLiteral("post"), 70}},
                style);
        pageFooter().special(RptSpecial::PageNofM, 0, 0, 150, 14).withPattern(QStringLiteral("صفحه %1 از %2"));
    }
};

void makeRows()
{
    const QStringList names = {u"احمد"_s, u"مريم"_s, u"علي"_s, u"زهرا"_s, u"حسين"_s, u"فاطمه"_s, u"رضا"_s, u"سارا"_s, u"مهدي"_s, u"نرگس"_s};
    const QStringList families = {u"رضايي"_s, u"كاظمي"_s, u"محمدي"_s, u"حسيني"_s, u"كريمي"_s, u"نوري"_s, u"جعفري"_s, u"اميني"_s, u"صادقي"_s, u"رحيمي"_s};
    const QStringList posts = {u"كارشناس"_s, u"كارمند"_s, u"مدير"_s, u"سرپرست"_s, u"تكنسين"_s};
    gRows.columns = {u"id"_s, u"name"_s, u"family"_s, u"hired"_s, u"pay"_s, u"post"_s};
    const int rows = gPages * kRowsPerPage;
    // Each value cycles through the lists. For example, i = 13 gives id 1013, name names[3],
    // family families[1] plus names[1], hired "13930214" (80+13, month 1+13%12 = 2, day 1+13 =
    // 14), pay 8000000 + 102947 = 8102947, post posts[3].
    for (int i = 0; i < rows; ++i)
        gRows.rows.append({1000 + i, names[i % 10], families[(i / 10) % 10] + QStringLiteral(" ") + names[(i / 7) % 10],
                           QStringLiteral("13%1%2%3").arg(80 + i % 20).arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                           qint64(8000000 + (i * 7919) % 9000000), posts[i % 5]});
}

// Each iteration builds a fresh report, lays it out and writes the PDF, so layout, page list and
// writer are all timed.
void BM_Engine_ListToPdf(benchmark::State &state)
{
    const QString path = gDir->filePath(QStringLiteral("engine.pdf"));
    for (auto _ : state) {
        ListReport r;
        r.checkEmpty = false;
        r.run();
        ExportReportPdf(r.pages(), path);
        // Reports the page count the layout produced next to the time.
        state.counters["pages"] = r.pageCount();
    }
}

void BM_Bare_QPdfWriter(benchmark::State &state)
{
    const QString path = gDir->filePath(QStringLiteral("bare.pdf"));
    // The engine's own A4 size in points, so the bare pages match the engine's.
    const QSizeF size = Report::paperSize(RptPaper::A4, QPageLayout::Portrait);
    for (auto _ : state) {
        QPdfWriter w(path);
        // At 72 dpi one painter unit is one point, the unit the page size is given in, so the
        // engine's rectangles land at the same places.
        w.setResolution(72);
        // Zero margins put the painter's origin at the page corner, as in the engine's page
        // coordinates.
        w.setPageLayout(QPageLayout(QPageSize(size, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&w);
        for (int i = 0; i < gBare.size(); ++i) {
            // The writer already has its first page open, so a new page is started only before the
            // second page and each one after.
            if (i)
                w.newPage();
            for (const Drawn &d : gBare[i]) {
                p.setFont(d.font);
                p.drawText(d.rect, d.flags, d.text);
            }
        }
        // Ending the painter finishes the file inside the timed loop, so writing the PDF counts
        // too.
        p.end();
    }
}

// ---- the personnel list of the sample database

std::unique_ptr<Connection> gPersonnel;

// What the engine drew on a page, as the bare loop draws it: texts with
// their fonts and alignment (a framed cell's text inset as the engine
// insets it), cell frames and fills, lines.
struct Mark {
    // Fill, frame and text are separate marks, so one framed, filled cell becomes up to three
    // marks.
    enum Kind { Text, Frame, Fill, Line } kind;
    QRectF rect;
    int flags = 0;
    QString text;
    QFont font;
    QColor color;
    // Line and frame width when the item gives none; takeBare always passes the item's own width.
    qreal pen = 0.5;
};
// Only the first page's size is given to the writer as the layout.
struct BarePage {
    QSizeF size;
    std::vector<Mark> marks;
};
std::vector<BarePage> gPersonnelBare;
int gPersonnelRows = 0;

// A fresh report on each call with the same arguments, so the untimed setup run and each timed run
// produce the same pages; gPersonnel must be open first.
std::unique_ptr<Report> personnelList()
{
    return MakePersonnelListReport(*gPersonnel, StaffStatus::Active, QStringLiteral("bench"));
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
                // Fill, then frame, then text, in the order they are pushed and later painted: the
                // fill lies under the frame and the text over both.
                if (it.fill.isValid())
                    bare.marks.push_back({Mark::Fill, it.rect, 0, QString(), QFont(), it.fill, 0});
                if (it.border)
                    bare.marks.push_back({Mark::Frame, it.rect, 0, QString(), QFont(), it.color, it.penWidth});
                // Rect items give only fill and frame; a Check item's text is drawn, but no check
                // box is drawn for it.
                if (it.kind != ReportItem::Rect && !it.text.isEmpty())
                    bare.marks.push_back({Mark::Text, it.border ? it.rect.adjusted(2, 0, -2, 0) : it.rect, it.flags, it.text,
                                          it.font, it.color, 0});
                break;
            case ReportItem::Line:
                // The item's rectangle serves as the line's two ends, top-left to bottom-right.
                bare.marks.push_back({Mark::Line, it.rect, 0, QString(), QFont(), it.color, it.penWidth});
                break;
            // Images produce no mark, so the bare loop draws none.
            case ReportItem::Image:
                break;
            }
        }
        gPersonnelBare.push_back(std::move(bare));
    }
}

// Report creation (its SELECT), layout and PDF are all inside the timed iteration.
void BM_Engine_PersonnelListToPdf(benchmark::State &state)
{
    const QString path = gDir->filePath(QStringLiteral("personnel-engine.pdf"));
    for (auto _ : state) {
        std::unique_ptr<Report> r = personnelList();
        r->run();
        ExportReportPdf(r->pages(), path);
        state.counters["pages"] = r->pageCount();
        state.counters["rows"] = r->rowCount();
    }
}

void BM_Bare_PersonnelListPdf(benchmark::State &state)
{
    const QString path = gDir->filePath(QStringLiteral("personnel-bare.pdf"));
    for (auto _ : state) {
        QPdfWriter w(path);
        w.setResolution(72);
        // The size is used as given; with Portrait the orientation does not swap width and height,
        // so a landscape size stays landscape.
        w.setPageLayout(QPageLayout(QPageSize(gPersonnelBare.front().size, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&w);
        for (size_t i = 0; i < gPersonnelBare.size(); ++i) {
            if (i)
                w.newPage();
            for (const Mark &m : gPersonnelBare[i].marks) {
                switch (m.kind) {
                case Mark::Text:
                    p.setFont(m.font);
                    p.setPen(m.color);
                    // The text takes the pen colour the engine gave the item.
                    p.drawText(m.rect, m.flags, m.text);
                    break;
                case Mark::Frame:
                    p.setPen(QPen(m.color, m.pen));
                    // No brush, so drawRect only strokes the outline and does not cover a fill
                    // drawn before it.
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(m.rect);
                    break;
                case Mark::Fill:
                    // fillRect uses the given colour and leaves pen and brush as they are.
                    p.fillRect(m.rect, m.color);
                    break;
                case Mark::Line:
                    p.setPen(QPen(m.color, m.pen));
                    // A horizontal line's rectangle has zero height, so its diagonal is the line
                    // itself.
                    p.drawLine(m.rect.topLeft(), m.rect.bottomRight());
                    break;
                }
            }
        }
        p.end();
    }
}

// The median of a benchmark's repetitions, or its one time (-1: not run).
double timeOf(const RatioReporter &reporter, const std::string &prefix)
{
    const auto endsWith = [](const std::string &s, const std::string &end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    };
    // First the repetitions' median, named like the prefix followed by "_median"; the trailing
    // slash in each prefix keeps one benchmark's name from matching another's that merely begins
    // the same way.
    for (const auto &[name, ms] : reporter.adjusted)
        if (name.rfind(prefix, 0) == 0 && endsWith(name, "_median"))
            return ms;
    // Benchmarks run without repetitions have no aggregates, so their single entry is taken,
    // skipping mean, deviation and coefficient entries.
    for (const auto &[name, ms] : reporter.adjusted)
        if (name.rfind(prefix, 0) == 0 && !endsWith(name, "_mean") && !endsWith(name, "_stddev") && !endsWith(name, "_cv"))
            return ms;
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    // An offscreen platform unless one is already set, so the GUI application that fonts and PDF
    // painting need starts without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIntValue("BENCH_PAGES") > 0)
        gPages = qEnvironmentVariableIntValue("BENCH_PAGES");
    gDir = std::make_unique<QTemporaryDir>();
    // Rows first: the ListReport below reads gRows.
    makeRows();
    {
        // What the bare loop draws: the engine's texts, places and fonts.
        ListReport r;
        // An untimed run whose texts become gBare.
        r.run();
        for (const ReportPage &page : r.pages().pages) {
            QList<Drawn> texts;
            for (const ReportItem &it : page.items)
                if (it.kind == ReportItem::Text && !it.text.isEmpty())
                    texts.append({it.rect, it.flags, it.text, it.font});
            gBare.append(texts);
        }
        std::printf("%d rows, %d pages\n", int(gRows.rows.size()), r.pageCount());
    }
    // The personnel list: what the engine draws for it, taken once for the
    // bare loop (BENCH_PERSONNEL=0 leaves it out).
    const bool personnel = qEnvironmentVariable("BENCH_PERSONNEL") != QLatin1String("0");
    if (personnel) {
        gPersonnel = provisioning::open(benchDatabase(), DatabaseKind::Personnel);
        std::unique_ptr<Report> r = personnelList();
        r->run();
        // Kept for the summary line printed below.
        gPersonnelRows = r->rowCount();
        takeBare(r->pages());
        size_t marks = 0;
        for (const BarePage &p : gPersonnelBare)
            marks += p.marks.size();
        std::printf("personnel list: %d active employees, %d pages, %zu texts, frames and lines\n", gPersonnelRows,
                    r->pageCount(), marks);
    }
    benchmark::RegisterBenchmark("BM_Engine_ListToPdf", BM_Engine_ListToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("BM_Bare_QPdfWriter", BM_Bare_QPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(2);
    // The personnel benchmarks are registered only when the setup above filled gPersonnelBare.
    if (personnel) {
        benchmark::RegisterBenchmark("BM_Engine_PersonnelListToPdf", BM_Engine_PersonnelListToPdf)
            ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
        benchmark::RegisterBenchmark("BM_Bare_PersonnelListPdf", BM_Bare_PersonnelListPdf)
            ->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints only when both times are known; for example, engine 3000 ms and bare 1500 ms give
    // 2.00x. A benchmark that did not run gives -1, and nothing is printed.
    const auto ratio = [&](const char *what, const char *engine, const char *bare) {
        const double o = timeOf(reporter, engine), b = timeOf(reporter, bare);
        if (o > 0 && b > 0)
            std::printf("%-44s engine %8.0f ms, bare %8.0f ms, ratio %5.2fx (goal <= 2x)\n", what, o, b, o / b);
    };
    std::printf("\n");
    ratio("list report to PDF:", "BM_Engine_ListToPdf/", "BM_Bare_QPdfWriter/");
    ratio("personnel list of the sample data to PDF:", "BM_Engine_PersonnelListToPdf/", "BM_Bare_PersonnelListPdf/");
    benchmark::Shutdown();
    // Closes the connection here, while app and main's other locals are still alive; the global
    // would otherwise be destroyed only after main returns.
    gPersonnel.reset();
    return 0;
}
