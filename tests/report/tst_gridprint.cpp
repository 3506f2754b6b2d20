// Grid printouts and the report window on a real database (SQLite, or the
// server with PERSONNEL_TEST_ENGINE=pg): wide grids read back from the PDF
// with every number whole, the screen closed while its printout is laid
// out, a saved document opened while a report is being laid out, captions
// of two lines inside their cells, and the spreadsheet and RTF exports
// read back (openpyxl, the RTF text).

#include "dataview/cxdataview.h"
#include "db/connection.h"
#include "report/gridprint.h"
#include "report/reportexport.h"
#include "report/reportwindow.h"
#include "report/standardparts.h"
#include "report/tablereport.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The wide fixture: the columns of the personnel list, each holding a
// personnel number, a long number, a date or a text.
enum class Kind { Id, Long, Date, Text };
struct WideColumn {
    QString name;
    QString caption;
    Kind kind;
};

QList<WideColumn> wideColumns()
{
    const struct {
        const char16_t *name, *caption;
        Kind kind;
    } list[] = {
        {u"Personelid", u"كد پرسنل", Kind::Id}, {u"KartId", u"شماره كارت", Kind::Long}, {u"PersOnelName", u"نام", Kind::Text},
        {u"PersonelFamily", u"نام خانوادگي", Kind::Text}, {u"IDNumber", u"شماره شناسنامه", Kind::Long},
        {u"codeMelli", u"كد ملي", Kind::Long}, {u"BirthDate", u"تاريخ تولد شناسنامه اي", Kind::Date},
        {u"realBirthDate", u"تاريخ تولد واقعي", Kind::Date}, {u"CityCode", u"شهر تولد", Kind::Text},
        {u"CitySodoor", u"شهر صدور", Kind::Text}, {u"FatherName", u"نام پدر", Kind::Text}, {u"jensiat", u"جنسيت", Kind::Text},
        {u"Vazeaitfamilly", u"وضعيت تاهل", Kind::Text}, {u"WeddingDate", u"تاريخ ازدواج", Kind::Date},
        {u"vazeaitkhedmat", u"وضعيت خدمت", Kind::Text}, {u"Resonmoeaf", u"دليل معافيت", Kind::Text}, {u"Tel", u"تلفن", Kind::Long},
        {u"Mobile", u"تلفن همراه", Kind::Long}, {u"TelZarory", u"تلفن ضروري", Kind::Long},
        {u"citysokonat", u"شهر محل سكونت", Kind::Text}, {u"Address", u"آدرس", Kind::Text}, {u"Address2", u"آدرس 2", Kind::Text},
        {u"TypeOfSokonat", u"نوع محل سكونت", Kind::Text}, {u"Rahn", u"مبلغ رهن", Kind::Long}, {u"Ejareh", u"مبلغ اجاره", Kind::Long},
        {u"BimehId", u"شماره بيمه", Kind::Long}, {u"NumBimeh", u"", Kind::Long}, {u"HireDate", u"تاريخ استخدام", Kind::Date},
        {u"BooldGroup", u"گروه خوني", Kind::Text}, {u"Din", u"دين", Kind::Text}, {u"status", u"وضعيت", Kind::Text},
        {u"Body", u"وضعيت جسماني", Kind::Text}, {u"Semat", u"سمت", Kind::Text}, {u"flagBimehOlad", u"بيمه", Kind::Id},
        {u"AccountNo", u"شماره حساب", Kind::Long}, {u"BankName", u"نام بانك", Kind::Text}, {u"isjanbaz", u"جانباز بودن", Kind::Id},
        {u"perslastStekhdamname", u"استخدام", Kind::Text}, {u"perslastSecname", u"مكان استقرار", Kind::Text},
        {u"LastDeparteman", u"نام واحد", Kind::Text}, {u"Rotbeh", u"گروه شغلي", Kind::Id},
        {u"PerLastDepatmat", u"واحد سرپرست", Kind::Text}, {u"Madrak", u"نوع مدرك", Kind::Text},
        {u"ReshteTahsili", u"رشته تحصيلي", Kind::Text}, {u"MozdeMabna", u"مزد مبنا", Kind::Long}, {u"Mazaya", u"مزايا", Kind::Long},
        {u"MozdAndMazaya", u"مزد و مزايا", Kind::Long}, {u"Tarkdate", u"تاريخ ترك كار", Kind::Date},
        {u"alatTark", u"علت ترك كار", Kind::Text}, {u"ActivityName", u"حوزه فعاليت", Kind::Text}, {u"Nationality", u"مليت", Kind::Text},
    };
    QList<WideColumn> out;
    for (const auto &c : list)
        out.append({QString::fromUtf16(c.name), QString::fromUtf16(c.caption), c.kind});
    return out;
}

constexpr int kWideRows = 4;

// The value of column k in row r (1-based), as the fixture stores it and a
// reader reads it: personnel numbers 1001.., long numbers 2566478000 and up,
// dates 1398/01/1r, texts of two words.
QVariant wideValue(const WideColumn &c, int k, int r)
{
    switch (c.kind) {
    case Kind::Id: return 1000 + r;
    case Kind::Long: return qint64(2566478000) + qint64(k) * 1111 + r;
    case Kind::Date: return QStringLiteral("1398/01/1%1").arg(r);
    case Kind::Text: return QStringLiteral("مقدار %1").arg(r);
    }
    return {};
}

// Every whitespace-separated word pdftotext reads from a PDF, without the
// direction marks it puts around runs.
QStringList pdfWords(const QString &pdf)
{
    QString text = RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]")));
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// A screen with one data view listing a table, as the screens build theirs.
class ListScreen : public QWidget {
public:
    ListScreen(Connection &c, const QString &table, const QList<QPair<QString, QString>> &fields, QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setLayoutDirection(Qt::RightToLeft);
        auto *layout = new QVBoxLayout(this);
        auto *commands = new QWidget(this);
        auto *grid = new QWidget(this);
        layout->addWidget(commands);
        layout->addWidget(grid, 1);
        dv = std::make_unique<CXDataView>(c);
        dv->Init(grid, nullptr, commands, nullptr, 127);
        dv->setTableName(table);
        for (const auto &[name, caption] : fields)
            dv->addField(name, QStringLiteral("TextBox")).Caption = caption;
        dv->setSQLOrderBy(fields.first().first);
        resize(900, 600);
    }
    ~ListScreen() override { dv->Done(); }
    std::unique_ptr<CXDataView> dv;
};

ReportWindow *reportWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *rw = qobject_cast<ReportWindow *>(w))
            return rw;
    return nullptr;
}

// Many rows, supplied one by one.
std::unique_ptr<Report> longReport(int rows)
{
    auto r = std::make_unique<Report>();
    r->setUnbound({QStringLiteral("n")});
    r->columns(r->pageHeader(), r->detail(), {{QStringLiteral("رديف"), QStringLiteral("n"), 60}});
    r->onFetchData = [rows, n = 0](Report &rep, bool &eof) mutable {
        eof = ++n > rows;
        if (!eof)
            rep.setValue(QStringLiteral("n"), QStringLiteral("سطر زنده %1").arg(n));
    };
    return r;
}

QString pythonWithOpenpyxl()
{
    for (const QString &candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
        QProcess p;
        p.start(candidate, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return candidate;
    }
    return QString();
}

// The first sheet's used range, row by row: [[value, ...], ...] with
// numbers as numbers and empty cells as null.
const char *kSheetReader = R"PY(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows = [[c.value for c in row] for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=ws.max_column)]
print(json.dumps({'columns': ws.max_column, 'rows': rows}, ensure_ascii=False))
)PY";

} // namespace

class TestGridPrint : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_target;
    std::unique_ptr<Connection> m_db;
    std::unique_ptr<RecordingPrompts> m_prompts;
    QTemporaryDir m_dir;
    QString m_answer; // what the file dialog returns
    QStringList m_messages;

private slots:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_target = std::make_unique<TestTarget>();
        m_target->init();
        m_db = m_target->open(DatabaseKind::Personnel);
        m_prompts = std::make_unique<RecordingPrompts>();
        m_prompts->onMessage = [this](const QString &text, int, const QString &title) {
            m_messages << title + QLatin1Char('|') + text;
            return AnswerOk;
        };
        m_prompts->onFileName = [this](const QString &, const QString &, bool) { return m_answer; };
        InstallGridPrinting([] {
            StandardHeader h;
            h.company = QStringLiteral("شركت نمونه");
            return h;
        });

        // The wide table.
        const QList<WideColumn> cols = wideColumns();
        QStringList defs, marks;
        for (const WideColumn &c : cols) {
            defs << c.name + (c.kind == Kind::Long ? u" BIGINT"_s : c.kind == Kind::Id ? u" INTEGER"_s : u" VARCHAR(40)"_s);
            marks << QStringLiteral("?");
        }
        m_db->exec(QStringLiteral("CREATE TABLE tst_gp_wide (%1)").arg(defs.join(u", "_s)));
        for (int r = 1; r <= kWideRows; ++r) {
            QVariantList values;
            for (int k = 0; k < cols.size(); ++k)
                values << wideValue(cols[k], k, r);
            m_db->exec(QStringLiteral("INSERT INTO tst_gp_wide VALUES (%1)").arg(marks.join(u", "_s)), values);
        }

        // A long list for printouts of several pages.
        m_db->exec(u"CREATE TABLE tst_gp_long (id INTEGER PRIMARY KEY, name VARCHAR(40), code BIGINT)"_s);
        for (int i = 1; i <= 300; ++i)
            m_db->exec(u"INSERT INTO tst_gp_long VALUES (?, ?, ?)"_s, {i, QStringLiteral("كارمند %1").arg(i), qint64(2566478000) + i});
    }

    void cleanupTestCase()
    {
        CXDataView::setPrintHandler({});
        m_db.reset();
        m_target.reset();
    }

    void init()
    {
        m_answer.clear();
        m_messages.clear();
    }

    // Every column of the personnel list on one printout: personnel
    // numbers, ten-digit numbers and dates come back from the PDF whole;
    // the font shrinks no further than is read easily, and the columns that
    // do not fit go onto pages meant to lie side by side, each repeating
    // the personnel number, holding the same rows at the same heights, and
    // saying which columns it holds.
    void wideGridKeepsNumbersWhole_data()
    {
        QTest::addColumn<bool>("fromScreen");
        QTest::newRow("the screen's grid, printed with its Print command") << true;
        QTest::newRow("the table printed without a window") << false;
    }
    void wideGridKeepsNumbersWhole()
    {
        QFETCH(bool, fromScreen);
        const QList<WideColumn> cols = wideColumns();
        ReportDocument doc;
        if (fromScreen) {
            QList<QPair<QString, QString>> fields;
            for (const WideColumn &c : cols)
                fields.append({c.name, c.caption});
            ListScreen screen(*m_db, u"tst_gp_wide"_s, fields);
            screen.show();
            QVERIFY(screen.dv->Refresh());
            QCOMPARE(screen.dv->FlexGrid().TextMatrix(1, 2), u"2566479112"_s);
            QTest::mouseClick(screen.dv->commandButton(CmdPrint), Qt::LeftButton);
            QTRY_VERIFY(reportWindow() && !reportWindow()->isRendering());
            QPointer<ReportWindow> w = reportWindow();
            doc = w->document();
            delete w;
        } else {
            GridReportOptions options;
            options.header.company = QStringLiteral("شركت نمونه");
            QString error;
            auto report = MakeTableGridReport(*m_db, u"tst_gp_wide"_s, {}, options, &error);
            QVERIFY2(report, qPrintable(error));
            QVERIFY(report->run());
            doc = report->pages();
        }
        const QString pdf = m_dir.filePath(QStringLiteral("wide.pdf"));
        QVERIFY(ExportReportPdf(doc, pdf));
        const QStringList words = pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        for (int r = 1; r <= kWideRows; ++r)
            for (int k = 0; k < cols.size(); ++k) {
                if (cols[k].kind == Kind::Text)
                    continue;
                const QString value = wideValue(cols[k], k, r).toString();
                QVERIFY2(words.contains(value), qPrintable(QStringLiteral("%1 of row %2 (%3) not whole").arg(cols[k].name).arg(r).arg(value)));
            }
        // Nothing printed beyond the page, nothing in a font under 7 points.
        for (const ReportPage &page : doc.pages)
            for (const ReportItem &it : page.items) {
                QVERIFY(it.rect.left() >= -0.01 && it.rect.right() <= page.size.width() + 0.01);
                if (it.kind == ReportItem::Text && !it.text.isEmpty())
                    QVERIFY2(it.font.pointSizeF() >= kGridReadableSize, qPrintable(it.text));
            }
        // Four rows make one stretch: one page per group of columns, all
        // saying so, each with the personnel numbers of all four rows at the
        // same heights, every caption on some page and, past the repeated
        // key, on one page only.
        const int pages = doc.count();
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QCOMPARE(PdfPageCount(pdf), pages);
        QList<qreal> keyTops;
        QHash<QString, int> captionPages;
        // The screen shows the captions; the table printout the column names.
        auto captionOf = [fromScreen](const WideColumn &c) { return fromScreen ? c.caption : c.name; };
        for (int i = 0; i < pages; ++i) {
            const QString text = PdfPageText(pdf, i + 1);
            QVERIFY2(text.contains(PdfNormalised(QStringLiteral("هر رديف در %1 صفحه كنار هم چاپ شده است").arg(pages))), qPrintable(text));
            // The personnel number: the rightmost cell of its row.
            QList<QPair<qreal, qreal>> key(kWideRows, {-1, 0}); // (right edge, top) per row
            bool which = false;
            for (const ReportItem &it : doc.pages[i].items) {
                which = which || it.text.contains(QStringLiteral("اين صفحه %1 از %2").arg(i + 1).arg(pages));
                if (it.kind != ReportItem::Text || !it.border)
                    continue;
                for (int r = 1; r <= kWideRows; ++r)
                    if (it.text == QString::number(1000 + r) && it.rect.right() > key[r - 1].first)
                        key[r - 1] = {it.rect.right(), it.rect.top()};
                for (const WideColumn &c : cols)
                    if (!captionOf(c).isEmpty() && it.text.compare(captionOf(c), Qt::CaseInsensitive) == 0)
                        ++captionPages[captionOf(c)];
            }
            QVERIFY(which);
            QList<qreal> tops;
            for (const auto &[right, top] : key) {
                QVERIFY2(std::abs(right - (doc.pages[i].size.width() - 28)) < 0.5, qPrintable(QString::number(right)));
                tops << top;
            }
            if (i == 0)
                keyTops = tops;
            QCOMPARE(tops, keyTops);
        }
        for (const WideColumn &c : cols) {
            if (captionOf(c).isEmpty())
                continue;
            const int expected = c.name == cols.first().name ? pages : 1;
            QVERIFY2(captionPages.value(captionOf(c)) == expected,
                     qPrintable(captionOf(c) + QStringLiteral(" on %1 pages").arg(captionPages.value(captionOf(c)))));
        }
    }

    // The grid printout of the report screens: the fonts chosen on the
    // screen for the caption row and the cells (read back from the PDF's
    // fonts), each column's texts on the side the grid shows them, and the
    // narrow margins of its page.
    void screenChoicesReachTheGridPrintout()
    {
        const QList<QPair<QString, QString>> fields = {{u"Personelid"_s, u"كد پرسنل"_s}, {u"PersonelFamily"_s, u"نام خانوادگي"_s},
                                                       {u"Rahn"_s, u"مبلغ رهن"_s}, {u"BirthDate"_s, u"تاريخ تولد شناسنامه اي"_s}};
        ListScreen screen(*m_db, u"tst_gp_wide"_s, fields);
        screen.show();
        QVERIFY(screen.dv->Refresh());
        DvFlexGrid &grid = screen.dv->FlexGrid();
        // As the screen sets its columns up: numbers to the left edge, the
        // personnel number centred, the rest as the grid leaves them.
        grid.setColAlignment(1, Qt::AlignHCenter);
        grid.setColAlignment(3, Qt::AlignRight);
        QFont heading(u"Nazli"_s, 12);
        heading.setBold(true);
        const QFont cells(u"Titr"_s, 8);
        StandardHeader header;
        header.company = u"شركت نمونه"_s;
        auto report = Rpt_k_ToGrid(grid, u"گزارش اولپ"_s, 9, false, header, u"مدير سيستم"_s, 1, heading, cells);
        QVERIFY(report->run());
        const ReportPage &page = report->pages().pages.first();
        // Columns as the grid holds them, first rightmost.
        struct Cell {
            QString caption, value;
            int side; // Qt::AlignRight, AlignLeft or AlignHCenter
        };
        const QList<Cell> expected = {{u"كد پرسنل"_s, u"1001"_s, Qt::AlignHCenter},
                                      {u"نام خانوادگي"_s, wideValue(wideColumns()[3], 3, 1).toString(), Qt::AlignRight},
                                      {u"مبلغ رهن"_s, wideValue(wideColumns()[23], 23, 1).toString(), Qt::AlignLeft},
                                      {u"تاريخ تولد شناسنامه اي"_s, u"1398/01/11"_s, Qt::AlignRight}};
        qreal rightmost = 0, topmost = 1e9;
        QList<qreal> captionLefts;
        for (const Cell &c : expected) {
            const ReportItem *caption = nullptr, *value = nullptr;
            for (const ReportItem &it : page.items) {
                if (it.kind != ReportItem::Text)
                    continue;
                if (it.text == c.caption)
                    caption = &it;
                if (it.text == c.value && it.border)
                    value = &it;
            }
            QVERIFY2(caption && value, qPrintable(c.caption));
            QCOMPARE(caption->font.family(), heading.family());
            QCOMPARE(caption->font.pointSizeF(), 12.0);
            QVERIFY(caption->font.bold());
            QCOMPARE(value->font.family(), cells.family());
            QCOMPARE(value->font.pointSizeF(), 8.0);
            QCOMPARE(value->flags & (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter), c.side);
            captionLefts << caption->rect.left();
        }
        for (int i = 1; i < captionLefts.size(); ++i)
            QVERIFY(captionLefts[i] < captionLefts[i - 1]);
        for (const ReportItem &it : page.items) {
            rightmost = std::max(rightmost, it.kind == ReportItem::Line ? std::max(it.rect.left(), it.rect.right()) : it.rect.right());
            topmost = std::min(topmost, it.rect.top());
        }
        // Margins: 72 twips on the right, 144 at the top.
        QVERIFY2(std::abs(page.size.width() - rightmost - 3.6) < 0.01, qPrintable(QString::number(page.size.width() - rightmost)));
        QVERIFY2(std::abs(topmost - 7.2) < 0.01, qPrintable(QString::number(topmost)));
        QCOMPARE(report->margins, QMarginsF(14.4, 7.2, 3.6, 7.2));
        // The PDF embeds both fonts chosen.
        const QString pdf = m_dir.filePath(QStringLiteral("olap.pdf"));
        QVERIFY(ExportReportPdf(report->pages(), pdf));
        const QString fonts = RunProgram(QStringLiteral("pdffonts"), {pdf});
        QVERIFY2(fonts.contains(u"Nazli-Bold"_s) || fonts.contains(u"NazliBold"_s) || fonts.contains(u"Nazli"_s), qPrintable(fonts));
        QVERIFY2(fonts.contains(u"Titr"_s), qPrintable(fonts));
        QVERIFY(PdfPageText(pdf, 1).contains(PdfNormalised(u"مدير سيستم"_s)));
    }

    // The screen is closed while its printout is being laid out: the
    // printout goes on from its own copy of the rows (a screen inside the
    // main window), or ends with the screen's window (a screen of its own).
    void closingTheScreenWhilePrinting_data()
    {
        QTest::addColumn<bool>("insideMainWindow");
        QTest::newRow("screen inside the main window") << true;
        QTest::newRow("screen in a window of its own") << false;
    }
    void closingTheScreenWhilePrinting()
    {
        QFETCH(bool, insideMainWindow);
        QWidget main;
        main.resize(1000, 700);
        auto *mainLayout = new QVBoxLayout(&main);
        QPointer<ListScreen> screen = new ListScreen(*m_db, u"tst_gp_long"_s,
                                                     {{u"id"_s, u"رديف"_s}, {u"name"_s, u"نام"_s}, {u"code"_s, u"كد"_s}},
                                                     insideMainWindow ? &main : nullptr);
        if (insideMainWindow)
            mainLayout->addWidget(screen);
        main.show();
        screen->show();
        QVERIFY(screen->dv->Refresh());

        // Closed as the user would while the second page is being laid out.
        int pagesWhenClosed = -1;
        QPointer<ReportWindow> window;
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, this, [&] {
            ReportWindow *rw = reportWindow();
            if (!screen || !rw || !rw->isRendering() || rw->document().count() < 2)
                return;
            window = rw;
            pagesWhenClosed = rw->document().count();
            watch.stop();
            screen->close();
            delete screen.data();
        });
        watch.start();
        QTest::mouseClick(screen->dv->commandButton(CmdPrint), Qt::LeftButton);
        QTRY_VERIFY(screen.isNull());
        QVERIFY(pagesWhenClosed >= 2);
        if (insideMainWindow) {
            QTRY_VERIFY(window && !window->isRendering());
            // Every row printed, the last one on the last page.
            const ReportDocument &doc = window->document();
            QVERIFY(doc.count() > pagesWhenClosed);
            QStringList last;
            for (const ReportItem &it : doc.pages.last().items)
                last << it.text;
            QVERIFY(last.contains(u"كارمند 300"_s));
            QVERIFY(last.contains(u"2566478300"_s));
            delete window.data();
        } else {
            QTRY_VERIFY(window.isNull());
            QTRY_VERIFY(!reportWindow());
        }
    }

    // "بازيابي" clicked while a long report is being laid out: the laying
    // out stops and the window shows the two saved pages only.
    void openingASavedDocumentWhileRendering()
    {
        Report saved;
        saved.setUnbound({QStringLiteral("n")});
        saved.detail().field(QStringLiteral("n"), 0, 0, 200, 16);
        saved.detail().newPage = PageBreakAfter;
        saved.onFetchData = [n = 0](Report &r, bool &eof) mutable {
            eof = ++n > 2;
            if (!eof)
                r.setValue(QStringLiteral("n"), QStringLiteral("صفحه ذخيره شده %1").arg(n));
        };
        QVERIFY(saved.run());
        QCOMPARE(saved.pageCount(), 2);
        const QString file = m_dir.filePath(QStringLiteral("saved.rdf"));
        QVERIFY(saved.pages().save(file));

        auto live = longReport(5000);
        SetupReportWindow(*live);
        bool clicked = false;
        connect(live.get(), &Report::pageAdded, this, [&](int page) {
            if (page != 3 || clicked)
                return;
            clicked = true;
            QTimer::singleShot(0, this, [&] {
                ReportWindow *rw = reportWindow();
                QVERIFY(rw && rw->isRendering());
                m_answer = file;
                QTest::mouseClick(rw->toolBar()->widgetForAction(rw->tool(u"بازيابي"_s)), Qt::LeftButton);
            });
        });
        QPointer<ReportWindow> w = ShowReport(std::move(live));
        QVERIFY(w);
        QVERIFY(clicked);
        QVERIFY(!w->isRendering());
        QVERIFY(w->report()->pageCount() < 10); // stopped, not laid out to the end
        QCOMPARE(w->document().count(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(w->document().pages[i].items.size(), saved.pages().pages[i].items.size());
            QVERIFY(w->document().pageImage(i, 40) == saved.pages().pageImage(i, 40));
        }
        for (const ReportPage &page : w->document().pages)
            for (const ReportItem &it : page.items)
                QVERIFY2(!it.text.contains(u"سطر زنده"_s), qPrintable(it.text));
        w->clickTool(u"بعدي"_s);
        w->clickTool(u"بعدي"_s);
        QCOMPARE(w->currentPage(), 1);
        QVERIFY(m_messages.isEmpty());
        delete w.data();
    }

    // A caption of two lines (wrapped in a narrow column, or broken by the
    // caption itself) lies inside its cell; the caption row grows as one
    // and the first row starts below it.
    void twoLineCaptionsFitTheirCells_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<qreal>("width");
        QTest::newRow("wrapped in a narrow column") << u"تاريخ استخدام"_s << qreal(20);
        QTest::newRow("broken in the caption") << u"تاريخ\nاستخدام"_s << qreal(150);
    }
    void twoLineCaptionsFitTheirCells()
    {
        QFETCH(QString, caption);
        QFETCH(qreal, width);
        GridReportOptions options;
        auto report = LayoutGridReport({u"كد پرسنل"_s, caption, u"نام"_s}, {60, width, 100}, {u"a"_s, u"b"_s, u"c"_s}, options,
                                       {{u"1001"_s, u"1398/01/15"_s, u"احمد رضايي"_s}});
        report->setRecordset(RowSet{{u"a"_s, u"b"_s, u"c"_s}, {{1001, u"1398/01/15"_s, u"احمد رضايي"_s}}});
        QVERIFY(report->run());
        const ReportPage &page = report->pages().pages.first();
        const ReportItem *head = nullptr;
        QList<const ReportItem *> captions;
        qreal firstRowTop = 1e9;
        for (const ReportItem &it : page.items) {
            if (it.kind != ReportItem::Text || !it.border)
                continue;
            if (it.text == caption)
                head = &it;
            if (it.text == caption || it.text == u"كد پرسنل"_s || it.text == u"نام"_s)
                captions << &it;
            if (it.text == u"1001"_s)
                firstRowTop = it.rect.top();
        }
        QVERIFY(head);
        QCOMPARE(captions.size(), 3);
        // Two lines of the caption's font, at 72 dots per inch as on the page.
        QImage device(1, 1, QImage::Format_RGB32);
        device.setDotsPerMeterX(2835);
        device.setDotsPerMeterY(2835);
        const QFontMetricsF fm(head->font, &device);
        const qreal oneLine = fm.boundingRect(QRectF(0, 0, 1e6, 1e6), head->flags, u"تاريخ"_s).height();
        QVERIFY2(head->rect.height() >= 2 * oneLine, qPrintable(QStringLiteral("%1 %2").arg(head->rect.height()).arg(oneLine)));
        const QRectF needed = fm.boundingRect(QRectF(0, 0, head->rect.width() - 4, 1e6), head->flags, head->text);
        QVERIFY(needed.width() <= head->rect.width() - 4 + 0.5);
        QVERIFY(needed.height() <= head->rect.height());
        for (const ReportItem *c : captions) {
            QCOMPARE(c->rect.top(), head->rect.top());
            QCOMPARE(c->rect.height(), head->rect.height());
        }
        QVERIFY(firstRowTop >= head->rect.bottom() - 0.01);
        // Both words read back from the PDF.
        const QString pdf = m_dir.filePath(QStringLiteral("caption.pdf"));
        QVERIFY(ExportReportPdf(report->pages(), pdf));
        const QString text = PdfPageText(pdf, 1);
        QVERIFY(text.contains(PdfNormalised(u"تاريخ"_s)));
        QVERIFY(text.contains(PdfNormalised(u"استخدام"_s)));
    }

    // The spreadsheet of a table printout has the layout's columns and no
    // other; the RTF keeps its centred lines centred.
    void spreadsheetAndRtfKeepTheLayout()
    {
        const QString python = pythonWithOpenpyxl();
        if (python.isEmpty())
            QSKIP("python3 with openpyxl not found");
        GridReportOptions options;
        options.header.company = QStringLiteral("شركت نمونه");
        options.header.title = QStringLiteral("ليست كاركنان");
        options.reporterName = QStringLiteral("مدير سيستم");
        options.reporterNumber = 1;
        QString error;
        auto report = MakeTableGridReport(*m_db, u"tst_gp_long"_s, {u"id"_s, u"name"_s, u"code"_s}, options, &error);
        QVERIFY2(report, qPrintable(error));
        QVERIFY(report->run());
        const QString xlsx = m_dir.filePath(QStringLiteral("list.xlsx"));
        QVERIFY2(ExportReportXlsx(report->pages(), xlsx, &error), qPrintable(error));

        QProcess p;
        p.start(python, {QStringLiteral("-c"), QString::fromUtf8(kSheetReader), xlsx});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const QJsonObject sheet = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        QCOMPARE(sheet.value(u"columns"_s).toInt(), 3);
        const QJsonArray rows = sheet.value(u"rows"_s).toArray();
        int dataRows = 0, captionRows = 0;
        QList<int> filled(3, 0);
        for (const QJsonValue &v : rows) {
            const QJsonArray row = v.toArray();
            QCOMPARE(row.size(), 3);
            for (int c = 0; c < 3; ++c)
                filled[c] += row.at(c).isNull() ? 0 : 1;
            if (row.at(0).toString().compare(u"id"_s, Qt::CaseInsensitive) == 0) {
                ++captionRows;
                QCOMPARE(row.at(1).toString().toLower(), u"name"_s);
                QCOMPARE(row.at(2).toString().toLower(), u"code"_s);
            }
            if (row.at(0).isDouble()) {
                ++dataRows;
                const int id = row.at(0).toInt();
                QCOMPARE(row.at(1).toString(), QStringLiteral("كارمند %1").arg(id));
                QCOMPARE(row.at(2).toDouble(), 2566478000.0 + id);
            }
        }
        QCOMPARE(dataRows, 300);
        QCOMPARE(captionRows, report->pageCount());
        for (int c = 0; c < 3; ++c)
            QVERIFY(filled[c] >= 300);

        // RTF: the company and the title are centred paragraphs.
        const QByteArray rtf = ReportRtf(report->pages());
        auto encoded = [](const QString &s) {
            QByteArray out;
            for (QChar c : s)
                out += c == QLatin1Char(' ') ? QByteArray(" ") : "\\u" + QByteArray::number(c.unicode()) + '?';
            return out;
        };
        for (const QString &centred : {options.header.company, options.header.title}) {
            const qsizetype at = rtf.indexOf(encoded(centred));
            QVERIFY(at > 0);
            const qsizetype paragraph = rtf.lastIndexOf("\\pard", at);
            QVERIFY(rtf.mid(paragraph, at - paragraph).contains("\\qc"));
        }
        // The reporter line is not centred.
        const qsizetype reporter = rtf.indexOf(encoded(u"مدير سيستم"_s));
        QVERIFY(reporter > 0);
        QVERIFY(!rtf.mid(rtf.lastIndexOf("\\pard", reporter), 30).contains("\\qc"));
    }
};

QTEST_MAIN(TestGridPrint)
#include "tst_gridprint.moc"
