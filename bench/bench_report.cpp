// A list report of 1,000 A4 pages to PDF through the report engine (rows in,
// layout, page list, PDF), against QPdfWriter drawing the same texts at the
// same places with the same fonts without the engine, in the same run.
//
// BENCH_PAGES changes the number of pages (default 1000).

#include "bench/ratio_reporter.h"
#include "db/rowset.h"
#include "report/report.h"
#include "report/reportexport.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

std::unique_ptr<QTemporaryDir> gDir;
RowSet gRows;
int gPages = 1000;
constexpr int kRowsPerPage = 47;

struct Drawn {
    QRectF rect;
    int flags;
    QString text;
    QFont font;
};
QList<QList<Drawn>> gBare; // per page

class ListReport : public Report {
public:
    ListReport()
    {
        setRecordset(gRows);
        RptColumnStyle style;
        style.frames = false;
        style.headFill = QColor();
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
    for (int i = 0; i < rows; ++i)
        gRows.rows.append({1000 + i, names[i % 10], families[(i / 10) % 10] + QStringLiteral(" ") + names[(i / 7) % 10],
                           QStringLiteral("13%1%2%3").arg(80 + i % 20).arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                           qint64(8000000 + (i * 7919) % 9000000), posts[i % 5]});
}

void BM_Engine_ListToPdf(benchmark::State &state)
{
    const QString path = gDir->filePath(QStringLiteral("engine.pdf"));
    for (auto _ : state) {
        ListReport r;
        r.checkEmpty = false;
        r.run();
        ExportReportPdf(r.pages(), path);
        state.counters["pages"] = r.pageCount();
    }
}

void BM_Bare_QPdfWriter(benchmark::State &state)
{
    const QString path = gDir->filePath(QStringLiteral("bare.pdf"));
    const QSizeF size = Report::paperSize(RptPaper::A4, QPageLayout::Portrait);
    for (auto _ : state) {
        QPdfWriter w(path);
        w.setResolution(72);
        w.setPageLayout(QPageLayout(QPageSize(size, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&w);
        for (int i = 0; i < gBare.size(); ++i) {
            if (i)
                w.newPage();
            for (const Drawn &d : gBare[i]) {
                p.setFont(d.font);
                p.drawText(d.rect, d.flags, d.text);
            }
        }
        p.end();
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIntValue("BENCH_PAGES") > 0)
        gPages = qEnvironmentVariableIntValue("BENCH_PAGES");
    gDir = std::make_unique<QTemporaryDir>();
    makeRows();
    {
        // What the bare loop draws: the engine's texts, places and fonts.
        ListReport r;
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
    benchmark::RegisterBenchmark("BM_Engine_ListToPdf", BM_Engine_ListToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("BM_Bare_QPdfWriter", BM_Bare_QPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(2);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto o = reporter.adjusted.find("BM_Engine_ListToPdf/iterations:2");
    const auto b = reporter.adjusted.find("BM_Bare_QPdfWriter/iterations:2");
    if (o != reporter.adjusted.end() && b != reporter.adjusted.end() && b->second > 0)
        std::printf("\n%-40s engine %8.0f ms, bare %8.0f ms, ratio %5.2fx (goal <= 2x)\n", "list report to PDF:",
                    o->second, b->second, o->second / b->second);
    benchmark::Shutdown();
    return 0;
}
