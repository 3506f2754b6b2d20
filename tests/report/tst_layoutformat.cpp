// Report layouts saved as data: a layout written in C++ with every kind of
// item, saved, read back and run on the same rows gives the same pages (and
// the same document when saved again); the PDF of the loaded layout read
// back with pdftotext has the bound values in their order and in their
// columns; a document written by hand with the defaults left out runs; and
// damaged, cut, newer or unknown documents are refused with a Persian
// message, fuzzed ones never crash the reader or the engine.

#include "db/connection.h"
#include "db/rowset.h"
#include "report/layoutformat.h"
#include "report/report.h"
#include "report/reportexport.h"
#include "tests/support/pdftext.h"
#include "tests/support/test_target.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Employee {
    int id;
    QString name;
    QString dept;
    int deptOrder;
    qint64 salary;
    QString hired;
    bool active;
};

const QList<Employee> kStaff = {
    {101, u"احمد رضايي"_s, u"اداري"_s, 0, 12500000, u"13980115"_s, true},
    {102, u"مريم كاظمي"_s, u"اداري"_s, 0, 9800000, u"14000301"_s, false},
    {103, u"زهرا حسيني"_s, u"مالي"_s, 1, 11000000, u"13990710"_s, true},
    {104, u"حسين كريمي"_s, u"مالي"_s, 1, 13200000, u"14010505"_s, true},
    {105, u"امير باقري"_s, u"فني"_s, 2, 16000000, u"13930606"_s, false},
};

QImage smallPicture(QColor colour)
{
    QImage img(12, 8, QImage::Format_RGB32);
    img.fill(colour);
    QPainter p(&img);
    p.fillRect(2, 2, 4, 4, Qt::black);
    return img;
}

QByteArray pngOf(const QImage &img)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// A sub-report's layout, written in C++ like any other: the pay items.
QJsonObject payItemsLayout()
{
    Report pay;
    pay.font = QFont(u"DejaVu Sans"_s, 7);
    pay.detail().field(u"item"_s, 0, 0, 110, 12);
    pay.detail().field(u"amount"_s, 110, 0, 80, 12).fmt(u"#,##0"_s).aligned(RptAlign::Trailing);
    QJsonObject o;
    ReportLayoutToJson(pay, o);
    return o;
}

// Every kind of item, section and setting the format has.
std::unique_ptr<Report> showcase()
{
    auto r = std::make_unique<Report>();
    r->paper = RptPaper::A5;
    r->orientation = QPageLayout::Landscape;
    r->margins = QMarginsF(20, 24, 22, 26);
    r->title = u"ليست نمونه"_s;
    r->font = QFont(u"DejaVu Sans"_s, 8);
    r->emptyText = u"كسي در فهرست نيست"_s;
    const qreal w = r->printableWidth();

    ReportSection &rh = r->reportHeader();
    rh.label(u"گزارش نمونه"_s, 0, 0, 300, 20).named(u"lblTitle"_s).bold().pointSize(12).filled(QColor(230, 230, 250)).aligned(RptAlign::Center);
    rh.image(smallPicture(Qt::red), 320, 2, 24, 16).named(u"logo"_s);
    rh.backColor = QColor(250, 250, 240);

    ReportSection &ph = r->pageHeader();
    ph.special(RptSpecial::Date, 0, 0, 140, 14).named(u"today"_s).withPattern(u"تاريخ : %1"_s);
    ph.special(RptSpecial::Time, 150, 0, 60, 14).named(u"hour"_s).fmt(u"HH"_s).colored(QColor(80, 0, 0));
    ReportControl &italic = ph.label(u"Layout"_s, 220, 0, 80, 14).named(u"lblLatin"_s);
    italic.hasFont = true;
    italic.font = r->font;
    italic.font.setItalic(true);
    ph.line(0, 16, w, 16, 0.8);
    ph.name = u"pageHead"_s;

    ReportGroup &unit = r->addGroup(u"dept"_s);
    unit.header.newPage = PageBreakBefore;
    unit.header.field(u"dept"_s, 0, 2, 200, 16).withPattern(u"واحد : %1"_s).bold();
    unit.footer.label(u"جمع واحد"_s, 0, 0, 120, 16).bold();
    unit.footer.field(u"salary"_s, 240, 0, 90, 16).sum().fmt(u"#,##0"_s).named(u"unitTotal"_s).framed();
    unit.footer.box(0, 18, 330, 4).filled(QColor(200, 200, 200));
    unit.footer.newPage = PageBreakAfter;

    ReportSection &d = r->detail();
    d.field(QString(), 0, 0, 30, 16).count().aligned(RptAlign::Center).named(u"rowNumber"_s);
    d.field(u"id"_s, 30, 0, 40, 16);
    d.field(u"name"_s, 70, 0, 110, 16).fontFamily(u"DejaVu Sans"_s);
    d.field(u"hired"_s, 180, 0, 70, 16).fmt(u"yyyy/mm/dd"_s).aligned(RptAlign::Center);
    d.field(u"salary"_s, 250, 0, 90, 16).fmt(u"#,##0"_s).aligned(RptAlign::Trailing);
    d.checkBox(u"active"_s, 340, 0, 60, 16).text = u"فعال"_s;
    d.imageField(u"photo"_s, 400, 0, 24, 16);
    d.field(u"note"_s, 430, 0, 90, 16).wrapping().pointSize(7);
    d.field(u"hidden"_s, 0, 0, 10, 10).visible = false;
    auto pay = std::make_shared<RptSubLayout>();
    pay->layout = payItemsLayout();
    pay->view = u"tst_lay_pay"_s;
    pay->links = {{u"emp"_s, u"id"_s}};
    pay->order = {u"id"_s};
    AddSubLayout(d, pay, 70, 18, 190, 12).named(u"payItems"_s);
    d.height = 32;
    d.columnOrder = ReportSection::ColumnOrder::DownThenAcross;

    ReportSection &pf = r->pageFooter();
    pf.special(RptSpecial::PageNofM, 0, 0, 150, 14).withPattern(u"صفحه %1 از %2"_s);
    pf.special(RptSpecial::PageNumber, 160, 0, 40, 14).named(u"pageNo"_s);
    pf.special(RptSpecial::PageCount, 210, 0, 40, 14).withPattern(u"(%1)"_s).aligned(RptAlign::Trailing);
    pf.label(u"پايين"_s, 260, 0, 60, 14).framed().filled(QColor(240, 240, 240)).colored(Qt::blue);
    pf.box(0, 15, w, 2).penWidth = 1.2;

    ReportSection &rf = r->reportFooter();
    rf.label(u"جمع كل"_s, 0, 0, 120, 16).bold();
    rf.field(u"salary"_s, 240, 0, 90, 16).sum(RptRunning::All).fmt(u"#,##0"_s).named(u"grandTotal"_s);
    ReportControl &v = rf.label(u"پايان"_s, 0, 20, 120, 16);
    v.vAlign = Qt::AlignBottom;
    return r;
}

// The words of a PDF page with their boxes in points, as pdftotext -bbox gives them.
struct Word {
    QString text;
    QRectF box;
};
QList<Word> pdfWords(const QString &pdf, int page)
{
    const QString html = RunProgram(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, QString::number(page), u"-l"_s,
                                                      QString::number(page), pdf, u"-"_s});
    static const QRegularExpression word(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    QList<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

bool hasPersianLetters(const QString &s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

// Rows for the fuzzed layouts, without a database.
RowSet fuzzRows()
{
    RowSet rows;
    rows.columns = {u"id"_s, u"name"_s, u"dept"_s, u"salary"_s, u"hired"_s, u"active"_s, u"photo"_s, u"note"_s};
    for (const Employee &e : kStaff)
        rows.rows.append({e.id, e.name, e.dept, e.salary, e.hired, e.active, pngOf(smallPicture(Qt::green)), e.name});
    return rows;
}

// Loads a document; when it loads, runs it to pages. The message when not.
QString loadAndRun(const QByteArray &doc, const RowSet &rows, bool *loaded = nullptr)
{
    QString error;
    std::unique_ptr<Report> r = LoadReportLayout(doc, &error);
    if (loaded)
        *loaded = r != nullptr;
    if (r) {
        r->setRecordset(rows);
        r->checkEmpty = false;
        r->run();
        ReportTextLines(r->pages()); // the pages read as lines, as the exports read them
    }
    return error;
}

} // namespace

class TestLayoutFormat : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_target;
    std::unique_ptr<Connection> m_db;
    QTemporaryDir m_dir;
    QByteArray m_saved; // the showcase as a document

    std::unique_ptr<Report> loaded()
    {
        QString error;
        std::unique_ptr<Report> r = LoadReportLayout(m_saved, &error);
        if (!r)
            qWarning("%s", qPrintable(error));
        return r;
    }
    void bind(Report &r)
    {
        r.setSource(*m_db, u"SELECT id, name, dept, salary, hired, active, photo, note FROM tst_lay_emp ORDER BY dept_order, id"_s);
    }

private slots:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_target = std::make_unique<TestTarget>();
        m_target->init();
        m_db = m_target->open(DatabaseKind::Personnel);
        m_db->exec(u"CREATE TABLE tst_lay_emp (id INTEGER PRIMARY KEY, name VARCHAR(50), dept VARCHAR(20), dept_order INTEGER, "
                   "salary BIGINT, hired VARCHAR(8), active INTEGER, photo BLOB, note VARCHAR(200))"_s);
        m_db->exec(u"CREATE TABLE tst_lay_pay (id INTEGER PRIMARY KEY, emp INTEGER, item VARCHAR(40), amount BIGINT)"_s);
        int pay = 0;
        for (const Employee &e : kStaff) {
            m_db->exec(u"INSERT INTO tst_lay_emp VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                       {e.id, e.name, e.dept, e.deptOrder, e.salary, e.hired, e.active ? 1 : 0,
                        pngOf(smallPicture(e.active ? Qt::green : Qt::yellow)),
                        u"يادداشت بلند درباره "_s + e.name + u" كه در چند سطر مي آيد"_s});
            m_db->exec(u"INSERT INTO tst_lay_pay VALUES (?, ?, ?, ?)"_s, {++pay, e.id, u"حق مسكن"_s, 1200000 + e.id});
            m_db->exec(u"INSERT INTO tst_lay_pay VALUES (?, ?, ?, ?)"_s, {++pay, e.id, u"حق اولاد"_s, 500000 + e.id});
        }
        QString error;
        QVERIFY2(WriteReportLayout(*showcase(), m_saved, &error), qPrintable(error));
        QVERIFY(!m_saved.isEmpty());
    }

    // Saved, read back and run on the same rows: the pages are the C++
    // layout's, item for item, and saving the loaded layout gives the same
    // document.
    void loadedLayoutRendersAsItsCppLayout()
    {
        std::unique_ptr<Report> cpp = showcase();
        std::unique_ptr<Report> back = loaded();
        QVERIFY(back);
        QByteArray again;
        QVERIFY(WriteReportLayout(*back, again));
        QCOMPARE(QString::fromUtf8(again), QString::fromUtf8(m_saved));

        bind(*cpp);
        bind(*back);
        QVERIFY(cpp->run());
        QVERIFY(back->run());
        QVERIFY(cpp->pageCount() >= 3);
        QCOMPARE(back->pageCount(), cpp->pageCount());
        for (int p = 0; p < cpp->pageCount(); ++p) {
            const QList<ReportItem> &a = cpp->pages().pages[p].items;
            const QList<ReportItem> &b = back->pages().pages[p].items;
            QCOMPARE(b.size(), a.size());
            for (int i = 0; i < a.size(); ++i)
                QVERIFY2(a[i] == b[i], qPrintable(u"page %1 item %2: \"%3\" at %4,%5 vs \"%6\" at %7,%8"_s.arg(p + 1).arg(i)
                                                      .arg(a[i].text).arg(a[i].rect.x()).arg(a[i].rect.y())
                                                      .arg(b[i].text).arg(b[i].rect.x()).arg(b[i].rect.y())));
        }
        // Every kind drew something: pictures (the fixed one and the bound
        // ones), check boxes, lines, boxes and the sub-report's rows.
        QSet<int> kinds;
        int pictures = 0;
        for (const ReportPage &page : back->pages().pages)
            for (const ReportItem &it : page.items) {
                kinds.insert(it.kind);
                pictures += it.kind == ReportItem::Image;
            }
        QCOMPARE(kinds, (QSet<int>{ReportItem::Text, ReportItem::Line, ReportItem::Rect, ReportItem::Image, ReportItem::Check}));
        QCOMPARE(pictures, 1 + int(kStaff.size()));
    }

    // The loaded layout's PDF as a reader gives it back: each unit on pages
    // of its own, the rows of a unit in order with their pay items under
    // them and the unit's total after them; numbers in their columns.
    void loadedLayoutPdfReadsBack()
    {
        std::unique_ptr<Report> r = loaded();
        QVERIFY(r);
        bind(*r);
        QVERIFY(r->run());
        const QString pdf = m_dir.filePath(u"loaded.pdf"_s);
        QString error;
        QVERIFY2(ExportReportPdf(r->pages(), pdf, &error), qPrintable(error));
        const int n = PdfPageCount(pdf);
        QCOMPARE(n, r->pageCount());
        const QStringList pages = PdfPages(pdf);
        QCOMPARE(pages.size(), n);
        auto at = [&](int page, const QString &text) { return pages[page].indexOf(PdfNormalised(text)); };

        // The report header on the first page; the first unit from the
        // next (a unit starts a page), its rows in order, each with its pay
        // items under it, then the unit's total.
        QVERIFY(at(0, u"گزارش نمونه"_s) >= 0);
        QVERIFY(at(0, kStaff[0].name) < 0);
        QVERIFY2(at(1, u"واحد : اداري"_s) >= 0, qPrintable(pages[1]));
        QVERIFY(at(1, u"واحد : مالي"_s) < 0);
        const int first = at(1, kStaff[0].name), second = at(1, kStaff[1].name);
        QVERIFY2(first >= 0 && second > first, qPrintable(pages[1]));
        const int firstPay = at(1, u"1,200,101"_s), secondPay = at(1, u"1,200,102"_s);
        QVERIFY(firstPay > first && firstPay < second);
        QVERIFY(secondPay > second);
        QVERIFY(at(1, u"500,101"_s) > firstPay);
        QVERIFY(at(1, u"22,300,000"_s) > secondPay);
        QVERIFY(at(1, u"1398/01/15"_s) >= 0);
        // The units follow in order, each starting a page.
        int unitPage = -1;
        for (const QString &unit : {u"اداري"_s, u"مالي"_s, u"فني"_s}) {
            int found = -1;
            for (int p = 0; p < n && found < 0; ++p)
                if (at(p, u"واحد : "_s + unit) >= 0)
                    found = p;
            QVERIFY2(found > unitPage, qPrintable(unit));
            unitPage = found;
        }
        // The last unit's page ends it; the grand total follows on a page of its own.
        QVERIFY(at(n - 2, u"16,000,000"_s) >= 0);
        QVERIFY(at(n - 1, u"62,500,000"_s) >= 0);
        QVERIFY(at(n - 1, u"16,000,000"_s) < 0);
        for (int p = 0; p < n; ++p)
            QVERIFY2(at(p, u"صفحه %1 از %2"_s.arg(p + 1).arg(n)) >= 0, qPrintable(pages[p]));

        // Places: the salary, code and hire date of the first employee in
        // the boxes of their columns (right-to-left: from the right edge).
        const QList<Word> words = pdfWords(pdf, 2);
        QVERIFY(!words.isEmpty());
        const qreal edge = r->margins.left() + r->printableWidth();
        for (const auto &[text, name] : {std::pair{u"12,500,000"_s, u"salary"_s}, std::pair{u"101"_s, u"id"_s},
                                         std::pair{u"1398/01/15"_s, u"hired"_s}}) {
            const ReportControl *c = r->detail().control(name);
            QVERIFY(c);
            const qreal left = edge - c->right - c->width, right = edge - c->right;
            bool placed = false;
            for (const Word &w : words)
                if (w.text == text)
                    placed = placed || (w.box.left() >= left - 1 && w.box.right() <= right + 1);
            QVERIFY2(placed, qPrintable(text + u" not within "_s + QString::number(left) + u".."_s + QString::number(right)));
        }
    }

    // A document written by hand, the defaults left out: A4 portrait, the
    // report's font, leading alignment; the values in the rows' order.
    void handWrittenDocumentRuns()
    {
        const QByteArray doc = R"({
          "format": "personnel-report-layout", "version": 1,
          "sections": {
            "pageHeader": {"height": 18, "items": [{"kind": "label", "text": "نام", "right": 0, "top": 0, "width": 120, "height": 16}]},
            "detail": {"height": 16, "items": [
              {"kind": "field", "field": "name", "right": 0, "top": 0, "width": 120, "height": 16},
              {"kind": "field", "field": "salary", "format": "#,##0", "right": 130, "top": 0, "width": 90, "height": 16}]}
          }
        })";
        QString error;
        std::unique_ptr<Report> r = LoadReportLayout(doc, &error);
        QVERIFY2(r, qPrintable(error));
        QCOMPARE(r->paper, RptPaper::A4);
        QCOMPARE(r->orientation, QPageLayout::Portrait);
        QCOMPARE(r->detail().controls().at(1).align, RptAlign::Leading);
        bind(*r);
        QVERIFY(r->run());
        const QString pdf = m_dir.filePath(u"hand.pdf"_s);
        QVERIFY(ExportReportPdf(r->pages(), pdf));
        const QString text = PdfPageText(pdf, 1);
        int last = -1;
        for (const Employee &e : kStaff) {
            const int at = text.indexOf(PdfNormalised(e.name));
            QVERIFY2(at > last, qPrintable(e.name));
            last = at;
        }
        QVERIFY(text.contains(u"16,000,000"_s));
    }

    // Documents that cannot be read: refused, the message in Persian saying
    // what is wrong (and where).
    void refusedDocuments_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<QString>("says");
        const QByteArray head = R"("format": "personnel-report-layout", "version": 1)";
        auto with = [&](const QByteArray &rest) { return "{" + head + ", " + rest + "}"; };
        auto item = [&](const QByteArray &fields) {
            return with(R"("sections": {"detail": {"items": [{"kind": "field", "field": "a", )" + fields + "}]}}");
        };
        QTest::newRow("not JSON") << QByteArray("<layout/>") << u"خراب"_s;
        QTest::newRow("empty") << QByteArray() << u"خراب"_s;
        QTest::newRow("cut short") << m_saved.left(m_saved.size() / 2) << u"خراب"_s;
        QTest::newRow("an array") << QByteArray("[1, 2]") << u"قالب گزارش اين برنامه نيست"_s;
        QTest::newRow("another format") << QByteArray(R"({"format": "other", "version": 1})") << u"قالب گزارش اين برنامه نيست"_s;
        QTest::newRow("newer version") << QByteArray(R"({"format": "personnel-report-layout", "version": 2})") << u"نسخه جديدتري"_s;
        QTest::newRow("far newer version") << QByteArray(R"({"format": "personnel-report-layout", "version": 1e300})") << u"نسخه جديدتري"_s;
        QTest::newRow("version as text") << QByteArray(R"({"format": "personnel-report-layout", "version": "1"})") << u"version"_s;
        QTest::newRow("version 0") << QByteArray(R"({"format": "personnel-report-layout", "version": 0})") << u"version"_s;
        QTest::newRow("unknown kind") << with(R"("sections": {"detail": {"items": [{"kind": "chart"}]}})") << u"«chart»"_s;
        QTest::newRow("no kind") << with(R"("sections": {"detail": {"items": [{"right": 3}]}})") << u"نوع «»"_s;
        QTest::newRow("unknown section") << with(R"("sections": {"sideBar": {}})") << u"«sideBar»"_s;
        QTest::newRow("unknown paper") << with(R"("page": {"paper": "B5"})") << u"page/paper"_s;
        QTest::newRow("margin too large") << with(R"("page": {"margins": {"left": 5000}})") << u"page/margins/left"_s;
        QTest::newRow("position as text") << item(R"("top": "x")") << u"sections/detail/1/top"_s;
        QTest::newRow("position out of range") << item(R"("right": 1e300)") << u"sections/detail/1/right"_s;
        QTest::newRow("negative width") << item(R"("width": -4)") << u"width"_s;
        QTest::newRow("font size zero") << item(R"("font": {"size": 0})") << u"font/size"_s;
        QTest::newRow("colour") << item(R"("color": "reddish")") << u"color"_s;
        QTest::newRow("alignment") << item(R"("align": "justify")") << u"align"_s;
        QTest::newRow("pattern without its value") << item(R"("pattern": "مبلغ")") << u"pattern"_s;
        QTest::newRow("summary") << item(R"("summary": "average")") << u"summary"_s;
        QTest::newRow("items not a list") << with(R"("sections": {"detail": {"items": {}}})") << u"items"_s;
        QTest::newRow("item not an object") << with(R"("sections": {"detail": {"items": [3]}})") << u"sections/detail/1"_s;
        QTest::newRow("no columns") << with(R"("sections": {"detail": {"columns": {"count": 0}}})") << u"columns/count"_s;
        QTest::newRow("picture not PNG") << with(R"("sections": {"detail": {"items": [{"kind": "picture", "image": "AAAA"}]}})") << u"image"_s;
        QTest::newRow("group without fields") << with(R"("groups": [{"fields": []}])") << u"groups/1/fields"_s;
        QTest::newRow("sub-report link") << with(R"("sections": {"detail": {"items": [{"kind": "subReport", "source": {"view": "v", "link": [{"column": "a"}]}}]}})")
                                         << u"source/link"_s;
        QTest::newRow("inside a sub-report") << with(R"("sections": {"detail": {"items": [{"kind": "subReport", "layout": {"sections": {"detail": {"items": [{"kind": "gauge"}]}}}}]}})")
                                             << u"«gauge»"_s;
    }

    void refusedDocuments()
    {
        QFETCH(QByteArray, doc);
        QFETCH(QString, says);
        QString error;
        QVERIFY(!LoadReportLayout(doc, &error));
        QVERIFY2(hasPersianLetters(error), qPrintable(error));
        QVERIFY2(error.contains(says), qPrintable(error));
    }

    void missingFileIsSaid()
    {
        QString error;
        QVERIFY(!LoadReportLayoutFile(m_dir.filePath(u"none.json"_s), &error));
        QVERIFY(hasPersianLetters(error));
        // Saved to a file and read from it: the same document.
        const QString path = m_dir.filePath(u"showcase.json"_s);
        QVERIFY(SaveReportLayoutFile(*showcase(), path, &error));
        std::unique_ptr<Report> r = LoadReportLayoutFile(path, &error);
        QVERIFY2(r, qPrintable(error));
        QByteArray again;
        QVERIFY(WriteReportLayout(*r, again));
        QCOMPARE(again, m_saved);
    }

    // A sub-report made by code has nothing to save: said, not written.
    void codeSubReportIsNotSaved()
    {
        Report r;
        r.detail().subReport([](Report &) { return std::make_unique<Report>(); }, 0, 0, 100, 10).named(u"byCode"_s);
        QByteArray out;
        QString error;
        QVERIFY(!WriteReportLayout(r, out, &error));
        QVERIFY(error.contains(u"byCode"_s));
        QVERIFY(hasPersianLetters(error));
    }

    // The document cut at every length, and with bytes changed at random:
    // read or refused with a Persian message, and what is read runs.
    void fuzzedBytes()
    {
        const RowSet rows = fuzzRows();
        for (int cut = 0; cut < m_saved.size(); cut += 3) {
            bool ok = true;
            const QString error = loadAndRun(m_saved.left(cut), rows, &ok);
            QVERIFY2(ok || hasPersianLetters(error), qPrintable(u"cut at %1: %2"_s.arg(cut).arg(error)));
        }
        QRandomGenerator random(20240611);
        const QByteArray alphabet = "{}[]\":,.-+0123456789eE truefalsn\\u";
        int loaded = 0;
        for (int round = 0; round < 1500; ++round) {
            QByteArray doc = m_saved;
            for (int k = 1 + random.bounded(4); k > 0 && !doc.isEmpty(); --k) {
                const int at = random.bounded(int(doc.size()));
                switch (random.bounded(3)) {
                case 0: doc[at] = alphabet[random.bounded(int(alphabet.size()))]; break;
                case 1: doc.remove(at, 1 + random.bounded(8)); break;
                default: doc.insert(at, doc.mid(random.bounded(int(doc.size())), 1 + random.bounded(12))); break;
                }
            }
            bool ok = true;
            const QString error = loadAndRun(doc, rows, &ok);
            loaded += ok;
            QVERIFY2(ok || hasPersianLetters(error), qPrintable(u"round %1: %2"_s.arg(round).arg(error)));
        }
        QVERIFY(loaded > 0); // some mutations leave a readable document (a changed digit)
    }

    // Every value of the document replaced in turn by a value of another
    // type or out of range: read or refused, never a crash, and what is
    // read runs.
    void fuzzedValues()
    {
        const RowSet rows = fuzzRows();
        const QJsonObject root = QJsonDocument::fromJson(m_saved).object();
        const QList<QJsonValue> strange = {QJsonValue(u"x"_s), QJsonValue(-1), QJsonValue(1e9), QJsonValue(0),
                                           QJsonValue(QJsonValue::Null), QJsonValue(QJsonArray{1}), QJsonValue(QJsonObject{}),
                                           QJsonValue(true)};
        int documents = 0, refused = 0;
        // Each path to a value, as a function that rebuilds the document
        // with that value replaced.
        std::function<void(const QJsonValue &, const std::function<QJsonValue(const QJsonValue &)> &)> walk;
        walk = [&](const QJsonValue &v, const std::function<QJsonValue(const QJsonValue &)> &rebuild) {
            for (const QJsonValue &s : strange) {
                const QByteArray doc = QJsonDocument(rebuild(s).toObject()).toJson(QJsonDocument::Compact);
                bool ok = true;
                const QString error = loadAndRun(doc, rows, &ok);
                ++documents;
                refused += !ok;
                QVERIFY2(ok || hasPersianLetters(error), qPrintable(error));
            }
            if (v.isObject()) {
                const QJsonObject o = v.toObject();
                for (auto it = o.begin(); it != o.end(); ++it) {
                    const QString key = it.key();
                    walk(it.value(), [&, o, key](const QJsonValue &x) {
                        QJsonObject copy = o;
                        copy[key] = x;
                        return rebuild(copy);
                    });
                }
            } else if (v.isArray()) {
                const QJsonArray a = v.toArray();
                for (int i = 0; i < a.size(); ++i)
                    walk(a[i], [&, a, i](const QJsonValue &x) {
                        QJsonArray copy = a;
                        copy[i] = x;
                        return rebuild(copy);
                    });
            }
        };
        walk(root, [](const QJsonValue &x) { return x; });
        QVERIFY(documents > 500);
        QVERIFY(refused > documents / 4);
    }
};

QTEST_MAIN(TestLayoutFormat)
#include "tst_layoutformat.moc"
