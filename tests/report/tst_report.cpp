// The report engine, its exports and the report window, on a real SQLite
// database: pages read back from real PDF files with poppler's pdftotext and
// pdftoppm, the saved report document reopened, the text and RTF exports,
// and the window's tools with a scripted file dialog.

#include "db/connection.h"
#include "report/report.h"
#include "report/reportexport.h"
#include "report/reportwindow.h"
#include "tests/support/keyboard.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// One row of tst_rpt_emp as the tests insert it. The hire date is kept as eight-digit text (year,
// month, day), which the "yyyy/mm/dd" format later splits into 1398/01/15 and similar. The salary
// is qint64 to match the BIGINT column.
struct Employee {
    int id;
    QString name;
    QString dept;
    qint64 salary;
    QString hired;
};

// Three units with ids in ascending order: 1–3 are اداري, 4–10 are مالي and 11–12 are فني. Several
// expected totals below come from these salaries. The first unit sums to 12,500,000 + 9,800,000 +
// 15,000,000 = 37,300,000, and the last to 16,000,000 + 15,500,000 = 31,500,000.
const QList<Employee> kStaff = {
    {1, QStringLiteral("احمد رضايي"), QStringLiteral("اداري"), 12500000, QStringLiteral("13980115")},
    {2, QStringLiteral("مريم كاظمي"), QStringLiteral("اداري"), 9800000, QStringLiteral("14000301")},
    {3, QStringLiteral("علي محمدي"), QStringLiteral("اداري"), 15000000, QStringLiteral("13951120")},
    {4, QStringLiteral("زهرا حسيني"), QStringLiteral("مالي"), 11000000, QStringLiteral("13990710")},
    {5, QStringLiteral("حسين كريمي"), QStringLiteral("مالي"), 13200000, QStringLiteral("14010505")},
    {6, QStringLiteral("فاطمه نوري"), QStringLiteral("مالي"), 8700000, QStringLiteral("13970202")},
    {7, QStringLiteral("رضا جعفري"), QStringLiteral("مالي"), 10100000, QStringLiteral("13960909")},
    {8, QStringLiteral("سارا اميني"), QStringLiteral("مالي"), 9900000, QStringLiteral("14020101")},
    {9, QStringLiteral("مهدي صادقي"), QStringLiteral("مالي"), 14300000, QStringLiteral("13941212")},
    {10, QStringLiteral("نرگس رحيمي"), QStringLiteral("مالي"), 12000000, QStringLiteral("13990817")},
    {11, QStringLiteral("امير باقري"), QStringLiteral("فني"), 16000000, QStringLiteral("13930606")},
    {12, QStringLiteral("ليلا قاسمي"), QStringLiteral("فني"), 15500000, QStringLiteral("14001010")},
};

// Renders one page of a PDF to a PNG through pdftoppm and loads it. Every call writes the same
// file "page.png" under dir, so each result must be loaded before the next call overwrites it.
QImage pdfPageImage(const QString &pdf, int page, const QString &dir)
{
    // With -singlefile, pdftoppm appends only ".png" to this prefix and adds no page number, which
    // is why the path can be rebuilt on the return line.
    const QString prefix = dir + QStringLiteral("/page");
    // "-r 40" renders at 40 dpi, so one point becomes 40/72 ≈ 0.556 pixels; callers use the same
    // factor to turn report coordinates into pixels. "-f" and "-l" set to the same page restrict
    // the output to that single page.
    RunProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                                     QStringLiteral("-l"), QString::number(page), pdf, prefix});
    // If pdftoppm wrote nothing, QImage gets a missing file and is null, which the callers check
    // with isNull().
    return QImage(prefix + QStringLiteral(".png"));
}

// Mean darkness (0 white .. 255 black) of a part of an image.
double darkness(const QImage &img, const QRect &r)
{
    // Walks every pixel of r, with both edges included as QRect's bottom() and right() are. It
    // adds 255 minus the grey level, so a white pixel adds 0 and a black one adds 255.
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            sum += 255 - qGray(img.pixel(x, y));
            ++n;
        }
    // An empty rectangle yields 0 rather than a division by zero.
    return n ? sum / n : 0;
}

// Pay items per employee, as a sub-report fed per row of its host.
class PayItems : public Report {
public:
    // The employee value comes from the host row and is bound to the "?" of the query. Each host
    // row therefore gets its own sub-report listing only that employee's pay items.
    PayItems(Connection &c, const QVariant &employee)
    {
        setSource(c, QStringLiteral("SELECT item, amount FROM tst_rpt_pay WHERE emp = ? ORDER BY id"), {employee});
        detail().field(QStringLiteral("item"), 0, 0, 110, 13).pointSize(8);
        // The amount starts at x 110, where the 110-wide item field ends. The two together are 190
        // wide, the same width StaffReport gives the sub-report's box.
        detail().field(QStringLiteral("amount"), 110, 0, 80, 13).fmt(QStringLiteral("#,##0")).pointSize(8);
    }
};

// The fixture: the standard header, a group per unit starting on a new page,
// a running row number, a sub-report per employee, group and report totals
// and "page n of m" in the page footer.
class StaffReport : public Report {
public:
    // A5 paper and the grouped, sub-reported layout below. pdfReadsBack, textExport, rtfExport and
    // the window tests all check their output against this fixture.
    explicit StaffReport(Connection &c)
    {
        paper = RptPaper::A5;
        title = QStringLiteral("ليست حقوق");
        // Ordering by dept_order keeps each unit's rows together, so the "dept" group breaks once
        // per unit. initTestCase sets dept_order to the unit's index in its list: 0, 1, 2.
        setSource(c, QStringLiteral("SELECT id, name, dept, salary, hired FROM tst_rpt_emp ORDER BY dept_order, id"));
        // The standard header returns the y where it ends. The column headings are then placed at
        // that y through style.headTop, so they print under the header instead of over it.
        const qreal top = AddStandardPageHeader(*this, {QStringLiteral("شركت نمونه"), QStringLiteral("مدير سيستم"),
                                                        QStringLiteral("ليست حقوق"), true});
        ReportGroup &unit = addGroup(QStringLiteral("dept"));
        // Each unit heading forces a new page. This is why pdfReadsBack expects the first unit on
        // page 1 and the last unit alone on the last page.
        unit.header.newPage = PageBreakBefore;
        unit.header.field(QStringLiteral("dept"), 0, 2, 200, 16).withPattern(QStringLiteral("واحد : %1")).bold();
        RptColumnStyle style;
        style.headTop = top;
        // Column widths are 30 + 30 + 110 + 70 = 240, so the salary column starts at x 240. The
        // group and report totals below are placed at x 240 with the same width 90 so they line up
        // under it. The first column has no field name.
        columns(pageHeader(), detail(),
                {{QStringLiteral("رديف"), QString(), 30, QString(), RptAlign::Center, true},
                 {QStringLiteral("كد"), QStringLiteral("id"), 30},
                 {QStringLiteral("نام"), QStringLiteral("name"), 110},
                 {QStringLiteral("تاريخ استخدام"), QStringLiteral("hired"), 70, QStringLiteral("yyyy/mm/dd")},
                 {QStringLiteral("حقوق"), QStringLiteral("salary"), 90, QStringLiteral("#,##0"), RptAlign::Trailing}},
                style);
        // The factory runs once per detail row and reads that row's "id" from the host. c is
        // captured by reference, so the Connection must outlive the report's run. The box at (60,
        // 16) sits under the row's 16-point line.
        detail().subReport([&c](Report &host) { return std::make_unique<PayItems>(c, host.value(QStringLiteral("id"))); },
                           60, 16, 190, 14);
        // 32 points covers the 16-point line plus the sub-report box from y 16 to 30.
        detail().height = 32;
        unit.footer.label(QStringLiteral("جمع واحد"), 0, 0, 120, 16).bold();
        // The sum restarts for each unit. The first unit's footer is expected to read 37,300,000.
        unit.footer.field(QStringLiteral("salary"), 240, 0, 90, 16).sum().fmt(QStringLiteral("#,##0")).named(QStringLiteral("unitTotal"));
        reportFooter().label(QStringLiteral("جمع كل"), 0, 0, 120, 16).bold();
        // The same sum in the report footer covers every row, not one unit.
        reportFooter().field(QStringLiteral("salary"), 240, 0, 90, 16).sum().fmt(QStringLiteral("#,##0"));
        // %1 takes the page number and %2 the page count. pdfReadsBack checks "صفحه i از n" on
        // every page.
        pageFooter().special(RptSpecial::PageNofM, 0, 0, 150, 14).withPattern(QStringLiteral("صفحه %1 از %2"));
    }
};

// Rows given as texts, as a sub-report.
class TextRows : public Report {
public:
    // An unbound report whose single column "t" is filled from texts, one row per element, in
    // order.
    explicit TextRows(QStringList texts)
    {
        setUnbound({QStringLiteral("t")});
        detail().field(QStringLiteral("t"), 0, 0, 120, 12);
        // The lambda is mutable so its own copy of texts and its counter n persist between
        // fetches. Each call either sets the next text or reports eof.
        onFetchData = [texts = std::move(texts), n = 0](Report &r, bool &eof) mutable {
            // eof becomes true once n reaches the list's size. An empty list therefore gives no
            // rows at all.
            eof = n >= texts.size();
            if (!eof)
                r.setValue(QStringLiteral("t"), texts.at(n++));
        };
    }
};

// Two employees, each with two sub-reports one under the other (courses,
// then awards) and texts around them.
class TwoSubReports : public Report {
public:
    // Two rows, E1 and E2. Each has a three-row sub-report at y 16, the label "between" at 30, a
    // one-row sub-report at 44 and "end" at 58. The section is 72 high.
    TwoSubReports()
    {
        setUnbound({QStringLiteral("emp")});
        detail().field(QStringLiteral("emp"), 0, 0, 120, 14);
        // The first sub-report yields e-c1, e-c2 and e-c3. Three 12-point rows need more than the
        // 14 points before "between" at y 30, so the test expects the engine to push the rest of
        // the section down rather than overlap.
        detail().subReport([](Report &host) {
            const QString e = host.value(QStringLiteral("emp")).toString();
            return std::make_unique<TextRows>(QStringList{e + QStringLiteral("-c1"), e + QStringLiteral("-c2"), e + QStringLiteral("-c3")});
        }, 20, 16, 150, 12);
        detail().label(QStringLiteral("between"), 0, 30, 120, 12).named(QStringLiteral("between"));
        detail().subReport([](Report &host) {
            return std::make_unique<TextRows>(QStringList{host.value(QStringLiteral("emp")).toString() + QStringLiteral("-a1")});
        }, 20, 44, 150, 12);
        detail().label(QStringLiteral("end"), 0, 58, 120, 12);
        // 72 is the nominal height. severalSubReportsInOneSection checks that the grown section
        // still keeps its texts in order with no overlap.
        detail().height = 72;
        // ++n runs before the comparison, so rows are made for n = 1 and 2, and eof comes on the
        // third call.
        onFetchData = [n = 0](Report &r, bool &eof) mutable {
            eof = ++n > 2;
            if (!eof)
                r.setValue(QStringLiteral("emp"), QStringLiteral("E%1").arg(n));
        };
    }
};

// A list with a black first column, for the mirror check.
class MirrorReport : public Report {
public:
    // rtl flips the page direction only. Everything else is identical, so firstColumnIsRightmost
    // can compare the two renderings.
    explicit MirrorReport(bool rtl)
    {
        rightToLeft = rtl;
        paper = RptPaper::A5;
        setUnbound({QStringLiteral("a"), QStringLiteral("b")});
        // A 90-by-40 solid black box in the first column's position gives the pixel test a dark
        // area to find on one side of the page.
        detail().label(QString(), 0, 0, 90, 40).filled(Qt::black);
        detail().field(QStringLiteral("a"), 90, 0, 120, 40);
        detail().field(QStringLiteral("b"), 210, 0, 120, 40);
        // Exactly one row: the second call sets eof and returns without touching the values.
        onFetchData = [n = 0](Report &r, bool &eof) mutable {
            if (++n > 1) {
                eof = true;
                return;
            }
            r.setValue(QStringLiteral("a"), QStringLiteral("متن"));
            r.setValue(QStringLiteral("b"), 42);
        };
    }
};

// Many rows, supplied one by one.
class LongReport : public Report {
public:
    // The report footer label "پايان گزارش" prints only if the report runs to its end. events uses
    // this to tell a stopped run from a completed one.
    explicit LongReport(int rows)
    {
        setUnbound({QStringLiteral("n"), QStringLiteral("name")});
        columns(pageHeader(), detail(),
                {{QStringLiteral("رديف"), QStringLiteral("n"), 50}, {QStringLiteral("نام"), QStringLiteral("name"), 200}});
        reportFooter().label(QStringLiteral("پايان گزارش"), 0, 0, 200, 16);
        // n counts rows already supplied. The values run from 1 to rows and the names are "كارمند
        // 1" and onward, which the tests count by that prefix.
        onFetchData = [rows, n = 0](Report &r, bool &eof) mutable {
            if (n >= rows) {
                eof = true;
                return;
            }
            ++n;
            r.setValue(QStringLiteral("n"), n);
            r.setValue(QStringLiteral("name"), QStringLiteral("كارمند %1").arg(n));
        };
    }
};

} // namespace

// Shares one test database and one temporary directory across all tests. RecordingPrompts stands
// in for the message box and the file dialog: each message is logged, and each file request is
// answered with m_answer.
class TestReport : public QObject {
    Q_OBJECT
    std::unique_ptr<RecordingPrompts> m_prompts;

    // Members are destroyed in reverse order, so m_db, declared after m_target, is closed before
    // the target it was opened from.
    std::unique_ptr<TestTarget> m_target;
    std::unique_ptr<Connection> m_db;
    QTemporaryDir m_dir;
    // Each entry is "title|text" for one message shown during the current test.
    QStringList m_messages;
    QStringList m_asked; // filters the file dialog was shown with
    // An empty answer acts as a cancelled dialog: exportTools expects no file and no message in
    // that case.
    QString m_answer;    // what the file dialog returns

private slots:
    // Runs once: creates and fills the two tables and installs the prompt hooks that every window
    // test depends on.
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_target = std::make_unique<TestTarget>();
        m_target->init();
        // The tables below are created in the database opened here, and every report in this file
        // reads from this connection.
        m_db = m_target->open(DatabaseKind::Personnel);
        m_db->exec(QStringLiteral("CREATE TABLE tst_rpt_emp (id INTEGER PRIMARY KEY, name VARCHAR(50), dept VARCHAR(20), "
                                  "dept_order INTEGER, salary BIGINT, hired VARCHAR(8))"));
        m_db->exec(QStringLiteral("CREATE TABLE tst_rpt_pay (id INTEGER PRIMARY KEY, emp INTEGER, item VARCHAR(40), amount BIGINT)"));
        const QStringList depts = {QStringLiteral("اداري"), QStringLiteral("مالي"), QStringLiteral("فني")};
        int pay = 0;
        for (const Employee &e : kStaff) {
            // depts.indexOf gives dept_order 0, 1 or 2, the order StaffReport sorts its units by.
            m_db->exec(QStringLiteral("INSERT INTO tst_rpt_emp VALUES (?, ?, ?, ?, ?, ?)"),
                       {e.id, e.name, e.dept, depts.indexOf(e.dept), e.salary, e.hired});
            // Four pay items per employee, with ids kept in insertion order by the shared counter.
            // Each amount is a base plus the employee id, so the amounts differ per employee. For
            // example, employee 1 gets 1,200,001 and employee 3 gets 500,003, both of which
            // pdfReadsBack looks for.
            m_db->exec(QStringLiteral("INSERT INTO tst_rpt_pay VALUES (?, ?, ?, ?)"),
                       {++pay, e.id, QStringLiteral("حق مسكن"), 1200000 + e.id});
            m_db->exec(QStringLiteral("INSERT INTO tst_rpt_pay VALUES (?, ?, ?, ?)"),
                       {++pay, e.id, QStringLiteral("حق اولاد"), 500000 + e.id});
            m_db->exec(QStringLiteral("INSERT INTO tst_rpt_pay VALUES (?, ?, ?, ?)"),
                       {++pay, e.id, QStringLiteral("حق خواربار"), 300000 + e.id});
            m_db->exec(QStringLiteral("INSERT INTO tst_rpt_pay VALUES (?, ?, ?, ?)"),
                       {++pay, e.id, QStringLiteral("حق جذب"), 800000 + e.id});
        }
        m_prompts = std::make_unique<RecordingPrompts>();
        // Logs the message and always answers OK, so no test blocks on a dialog.
        m_prompts->onMessage = [this](const QString &text, int, const QString &title) {
            m_messages << title + QLatin1Char('|') + text;
            return AnswerOk;
        };
        // Records whether an open or a save dialog was asked for, with its filter, then returns
        // whatever the running test put in m_answer.
        m_prompts->onFileName = [this](const QString &filter, const QString &, bool open) {
            m_asked << (open ? QStringLiteral("open:") : QStringLiteral("save:")) + filter;
            return m_answer;
        };
    }

    // Clears the logs and the dialog answer before each test, so each one's checks see only its
    // own messages and dialogs.
    void init()
    {
        m_messages.clear();
        m_asked.clear();
        m_answer.clear();
    }

    // The fixture to PDF and back through pdftotext: Persian text, numbers
    // and dates as formatted, units each from a new page, the overflowing
    // unit continued on the next page, page numbers and count.
    void pdfReadsBack()
    {
        // The pages come from the engine's own layout. The PDF must then have the same number of
        // pages the report counted.
        StaffReport r(*m_db);
        QVERIFY(r.run());
        const int n = r.pageCount();
        const QString pdf = m_dir.filePath(QStringLiteral("staff.pdf"));
        QString error;
        QVERIFY2(ExportReportPdf(r.pages(), pdf, &error), qPrintable(error));
        QCOMPARE(PdfPageCount(pdf), n);

        QStringList pages;
        for (int i = 1; i <= n; ++i)
            pages << PdfPageText(pdf, i);
        // Returns the 1-based numbers of every page whose extracted text contains text. Both sides
        // are compared in the form PdfNormalised gives, since Persian text read back by pdftotext
        // is compared only after that normalisation.
        auto pageOf = [&](const QString &text) {
            QList<int> found;
            for (int i = 0; i < n; ++i)
                if (pages[i].contains(PdfNormalised(text)))
                    found << i + 1;
            return found;
        };
        // Every page repeats the standard header and the column headings, and its footer shows its
        // own number and the total.
        for (int i = 1; i <= n; ++i) {
            QVERIFY2(pages[i - 1].contains(PdfNormalised(QStringLiteral("صفحه %1 از %2").arg(i).arg(n))), qPrintable(pages[i - 1]));
            QVERIFY(pages[i - 1].contains(PdfNormalised(QStringLiteral("شركت نمونه"))));
            QVERIFY(pages[i - 1].contains(PdfNormalised(QStringLiteral("گزارش گيرنده فعال :مدير سيستم"))));
            QVERIFY(pages[i - 1].contains(PdfNormalised(QStringLiteral("تاريخ استخدام"))));
        }
        // Every unit heading once, in order, each on a page of its own.
        const QList<int> admin = pageOf(QStringLiteral("واحد : اداري"));
        const QList<int> finance = pageOf(QStringLiteral("واحد : مالي"));
        const QList<int> tech = pageOf(QStringLiteral("واحد : فني"));
        // Each unit heading is found exactly once. The first unit is on page 1 and the last unit
        // on the last page.
        QCOMPARE(admin, QList<int>{1});
        QCOMPARE(finance.size(), 1);
        QCOMPARE(tech, QList<int>{n});
        // The finance heading lies after page 1, and at least one page lies between it and the
        // last page. This means finance's seven rows overflow onto a page of their own before the
        // tech unit starts.
        QVERIFY(finance[0] > 1 && finance[0] < n - 1); // the finance unit needs more than one page
        QCOMPARE(pageOf(kStaff[0].name), QList<int>{1});
        QCOMPARE(pageOf(kStaff[3].name), QList<int>{finance[0]});
        // value(0, -1) yields -1 if the name is missing, so a missing row fails the comparison
        // instead of indexing an empty list.
        QCOMPARE(pageOf(kStaff[9].name).value(0, -1) > finance[0], true);
        // Formats, sub-report rows and the totals.
        QVERIFY(pages[0].contains(QStringLiteral("12,500,000")));
        // The stored "13980115" shown through "yyyy/mm/dd".
        QVERIFY(pages[0].contains(QStringLiteral("1398/01/15")));
        QVERIFY(pages[0].contains(PdfNormalised(QStringLiteral("حق مسكن"))));
        QVERIFY(pages[0].contains(QStringLiteral("1,200,001")));
        QVERIFY(pages[0].contains(QStringLiteral("500,003")));
        QVERIFY(pages[0].contains(PdfNormalised(QStringLiteral("جمع واحد"))));
        // Sum of the first unit's three salaries, from its group footer on page 1.
        QVERIFY(pages[0].contains(QStringLiteral("37,300,000")));
        // The last unit's total, 16,000,000 + 15,500,000.
        QVERIFY(pages[n - 1].contains(QStringLiteral("31,500,000")));
        qint64 all = 0;
        for (const Employee &e : kStaff)
            all += e.salary;
        // The grand total is formatted with the engine's own formatValue, so the expectation and
        // the report use the same grouping.
        QVERIFY(pages[n - 1].contains(Report::formatValue(all, QStringLiteral("#,##0"))));
        QVERIFY(pages[n - 1].contains(PdfNormalised(QStringLiteral("جمع كل"))));
    }

    // Every sub-report of a section prints, each where it stands, the rest
    // of the section following their rows.
    void severalSubReportsInOneSection()
    {
        // Only page 1 is read, so all fourteen texts of both rows are expected on it.
        TwoSubReports r;
        QVERIFY(r.run());
        QList<QPair<qreal, QString>> seen; // (top on the page, text), page 1
        QVERIFY(r.pageCount() >= 1);
        for (const ReportItem &it : r.pages().pages.first().items)
            if (it.kind == ReportItem::Text && !it.text.isEmpty())
                seen << qMakePair(it.rect.top(), it.text);
        // stable_sort orders by top only. Items at the same top keep the order the engine emitted
        // them in.
        std::stable_sort(seen.begin(), seen.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList order;
        for (const auto &p : seen)
            order << p.second;
        const QStringList expected{u"E1"_s, u"E1-c1"_s, u"E1-c2"_s, u"E1-c3"_s, u"between"_s, u"E1-a1"_s, u"end"_s,
                                   u"E2"_s, u"E2-c1"_s, u"E2-c2"_s, u"E2-c3"_s, u"between"_s, u"E2-a1"_s, u"end"_s};
        // Each text must start at least 11.5 points below the previous one, a little under the
        // 12-point sub-report row height, which allows for rounding.
        QCOMPARE(order, expected);
        // Nothing overlaps: each text starts below the one before.
        for (int i = 1; i < seen.size(); ++i)
            QVERIFY2(seen.at(i).first >= seen.at(i - 1).first + 11.5, qPrintable(seen.at(i).second));
    }

    // The first column prints at the right edge of a right-to-left report
    // (and at the left edge of a left-to-right one), on the PDF's pixels.
    void firstColumnIsRightmost_data()
    {
        // The same report is run in both directions, and the black box's side is checked against
        // it.
        QTest::addColumn<bool>("rtl");
        QTest::newRow("right-to-left") << true;
        QTest::newRow("left-to-right") << false;
    }
    void firstColumnIsRightmost()
    {
        // Renders page 1 of the PDF at 40 dpi and compares how dark the right and left thirds of
        // the row's band are.
        QFETCH(bool, rtl);
        MirrorReport r(rtl);
        QVERIFY(r.run());
        const QString pdf = m_dir.filePath(QStringLiteral("mirror.pdf"));
        QVERIFY(ExportReportPdf(r.pages(), pdf));
        const QImage img = pdfPageImage(pdf, 1, m_dir.path());
        QVERIFY(!img.isNull());
        // The row: 40 points below the top margin, at 40 dpi.
        const qreal k = 40.0 / 72;
        // Only the middle 30 points of the 40-high row are sampled, so the band stays inside the
        // row. For example, with a 36-point top margin, top = int(41 × 0.556) = 22 and bottom =
        // int(71 × 0.556) = 39.
        const int top = int((r.margins.top() + 5) * k), bottom = int((r.margins.top() + 35) * k);
        const int third = img.width() / 3;
        // Width third - 1 keeps the sampled box inside the image. For a 233-pixel-wide page, third
        // is 77 and the box covers x 154 to 229.
        const double right = darkness(img, QRect(2 * third, top, third - 1, bottom - top));
        const double left = darkness(img, QRect(0, top, third, bottom - top));
        // A margin of 60 on the 0–255 scale: the black box must darken its third clearly more than
        // text alone would.
        if (rtl)
            QVERIFY2(right > left + 60, qPrintable(QStringLiteral("right %1 left %2").arg(right).arg(left)));
        else
            QVERIFY2(left > right + 60, qPrintable(QStringLiteral("right %1 left %2").arg(right).arg(left)));
    }

    void fieldFormats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        // Each row gives a value, a format and the exact text formatValue must return for it.
        QTest::newRow("grouping") << QVariant(12500000) << "#,##0" << "12,500,000";
        QTest::newRow("grouping, zero shown") << QVariant(0) << "#,##0" << "0";
        // "#,##0" forces a 0 digit, while "##,###" has none, so zero prints as an empty string.
        QTest::newRow("grouping, zero empty") << QVariant(0) << "##,###" << "";
        QTest::newRow("negative") << QVariant(-1234567) << "#,#" << "-1,234,567";
        QTest::newRow("text with separators") << QVariant(u"1,250"_s) << u"#,##0"_s << u"1,250"_s;
        QTest::newRow("decimals") << QVariant(1234.5) << "#,##0.00" << "1,234.50";
        QTest::newRow("under a thousand") << QVariant(999) << "##,###" << "999";
        QTest::newRow("stored date") << QVariant(u"14030512"_s) << u"yyyy/mm/dd"_s << u"1403/05/12"_s;
        // A six-digit stored date is expected to gain the "13" century: "980115" becomes
        // 1398/01/15.
        QTest::newRow("short stored date") << QVariant(u"980115"_s) << u"yyyy/mm/dd"_s << u"1398/01/15"_s;
        QTest::newRow("two-digit year") << QVariant(u"14030512"_s) << u"yy/mm/dd"_s << u"03/05/12"_s;
        // Month 13 and day 99 are not a valid date, so the stored text comes back unchanged, as it
        // does for text that is not a number.
        QTest::newRow("not a date") << QVariant(u"14031399"_s) << u"yyyy/mm/dd"_s << u"14031399"_s;
        QTest::newRow("not a number") << QVariant(u"ندارد"_s) << u"#,##0"_s << u"ندارد"_s;
        QTest::newRow("null") << QVariant() << "#,##0" << "";
        // A "fa:" prefix asks for Persian digits and separators on top of the format that follows.
        // "fa" alone converts digits in text kept as stored.
        QTest::newRow("persian digits, grouped") << QVariant(12500) << u"fa:#,##0"_s << u"۱۲٬۵۰۰"_s;
        QTest::newRow("persian digits, decimals") << QVariant(1234.5) << u"fa:#,##0.00"_s << u"۱٬۲۳۴٫۵۰"_s;
        QTest::newRow("persian digits, date") << QVariant(u"14030512"_s) << u"fa:yyyy/mm/dd"_s << u"۱۴۰۳/۰۵/۱۲"_s;
        QTest::newRow("persian digits, as stored") << QVariant(u"پلاك 12"_s) << u"fa"_s << u"پلاك ۱۲"_s;
        QTest::newRow("persian digits, null") << QVariant() << u"fa:#,##0"_s << u""_s;
    }
    void fieldFormats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QCOMPARE(Report::formatValue(value, format), shown);
    }

    void paperSizes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSizeF>("points");
        // Each row pairs a paper code and an orientation with the page size in points that the
        // report must produce.
        QTest::newRow("A4") << 9 << false << QSizeF(595, 842);
        QTest::newRow("A4 landscape") << 9 << true << QSizeF(842, 595);
        QTest::newRow("A5") << 11 << false << QSizeF(420, 595);
        QTest::newRow("80 columns") << 1 << false << QSizeF(612, 792);
        QTest::newRow("132 columns") << 39 << false << QSizeF(1071, 792);
    }
    void paperSizes()
    {
        QFETCH(int, code);
        QFETCH(bool, landscape);
        QFETCH(QSizeF, points);
        // 200 rows is enough to need several pages even on the largest paper in the table, so the
        // page-overflow check runs on every size.
        LongReport r(200);
        QVERIFY(r.setPaperCode(code));
        // Landscape swaps the two sides, so code 9 gives 842 × 595 instead of 595 × 842.
        r.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        QVERIFY(r.run());
        const QSizeF s = r.pages().pages[0].size;
        QVERIFY2(qAbs(s.width() - points.width()) < 1 && qAbs(s.height() - points.height()) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(s.width()).arg(s.height())));
        // Every row once, none below the page footer's edge.
        int rows = 0;
        for (const ReportPage &p : r.pages().pages)
            for (const ReportItem &it : p.items) {
                // No item may cross the bottom margin. The 0.01 allows for floating-point error.
                QVERIFY(it.rect.bottom() <= s.height() - r.margins.bottom() + 0.01);
                // The bool adds 1 for each row name found. Exactly 200 means no row was lost or
                // repeated across page breaks.
                rows += it.text.startsWith(QStringLiteral("كارمند "));
            }
        QCOMPARE(rows, 200);
        // 5 is not among the accepted codes, so the call is expected to return false.
        QVERIFY(!r.setPaperCode(5));
    }

    // Events: order, Cancel in ReportStart, Format seeing the row's values,
    // group footers seeing the group's last row, Stop between pages.
    void events()
    {
        // Records each event as a short string, so the full firing order can be compared in one
        // go.
        QStringList seen;
        Report r;
        // id <= 4 keeps employees 1–3 of the first unit and employee 4 of the second, giving two
        // groups.
        r.setSource(*m_db, QStringLiteral("SELECT id, dept FROM tst_rpt_emp WHERE id <= ? ORDER BY dept_order, id"), {4});
        ReportGroup &g = r.addGroup(QStringLiteral("dept"));
        g.header.height = 10;
        g.footer.height = 10;
        r.detail().field(QStringLiteral("id"), 0, 0, 50, 10);
        r.onInitialize = [&](Report &) { seen << QStringLiteral("init"); };
        r.onDataInitialize = [&](Report &) { seen << QStringLiteral("data"); };
        // At ReportStart the first row is expected to be already fetched: eof is 0 and id is 1.
        r.onReportStart = [&](Report &rep) { seen << QStringLiteral("start eof=%1 id=%2").arg(rep.Eof()).arg(rep.value(u"id"_s).toInt()); };
        g.header.onFormat = [&](ReportSection &s) { seen << QStringLiteral("gh ") + s.report().value(u"dept"_s).toString(); };
        r.detail().onFormat = [&](ReportSection &s) { seen << QStringLiteral("d ") + s[QStringLiteral("id")].text; };
        // The group footer must still see the group's last row. That gives "gf 3", not the 4 of
        // the next group's first row.
        g.footer.onFormat = [&](ReportSection &s) { seen << QStringLiteral("gf %1").arg(s.report().value(u"id"_s).toInt()); };
        r.onPageEnd = [&](Report &rep, ReportCanvas &) { seen << QStringLiteral("page %1").arg(rep.pageNumber()); };
        r.onReportEnd = [&](Report &) { seen << QStringLiteral("end"); };
        QVERIFY(r.run());
        // All events on one page: initialise, data, start, then headers, details and footers per
        // group. PageEnd comes once before ReportEnd.
        const QStringList expected = {
            u"init"_s, u"data"_s, u"start eof=0 id=1"_s, u"gh اداري"_s, u"d 1"_s, u"d 2"_s, u"d 3"_s, u"gf 3"_s, u"gh مالي"_s, u"d 4"_s, u"gf 4"_s, u"page 1"_s, u"end"_s};
        QCOMPARE(seen, expected);

        Report cancelled;
        cancelled.setSource(*m_db, QStringLiteral("SELECT id FROM tst_rpt_emp"));
        // Cancelling in ReportStart makes run() return false with no pages, and no message is
        // shown.
        cancelled.onReportStart = [](Report &rep) { rep.Cancel(); };
        QVERIFY(!cancelled.run());
        QCOMPARE(cancelled.pageCount(), 0);
        QVERIFY(m_messages.isEmpty());

        LongReport stopped(5000);
        // Stop is called when page 2 is added. The run still returns true with exactly those two
        // pages, and the report footer, which only prints after the last row, is absent.
        connect(&stopped, &Report::pageAdded, &stopped, [&](int page) {
            if (page == 2)
                stopped.Stop();
        });
        QVERIFY(stopped.run());
        QCOMPARE(stopped.pageCount(), 2);
        for (const ReportItem &it : stopped.pages().pages.last().items)
            QVERIFY(it.text != QStringLiteral("پايان گزارش"));
    }

    // Rows supplied one by one, two units, row numbers restarting per unit
    // and a multi-column detail placing the first instance rightmost.
    void unboundGroupsAndColumns()
    {
        // Rows come from onFetchData instead of a query. The fields named here are the ones
        // setValue can fill.
        Report r;
        r.setUnbound({QStringLiteral("unit"), QStringLiteral("name")});
        const QList<QPair<QString, QString>> rows = {{u"الف"_s, u"يك"_s}, {u"الف"_s, u"دو"_s}, {u"ب"_s, u"سه"_s}};
        // rows is captured by reference. This is enough because run() finishes inside this test
        // while rows is still alive.
        r.onFetchData = [&, i = 0](Report &rep, bool &eof) mutable {
            if (i >= rows.size()) {
                eof = true;
                return;
            }
            rep.setValue(QStringLiteral("unit"), rows[i].first);
            rep.setValue(QStringLiteral("name"), rows[i].second);
            ++i;
        };
        ReportGroup &g = r.addGroup(QStringLiteral("unit"));
        g.header.field(QStringLiteral("unit"), 0, 0, 100, 14);
        // Two instances of the detail side by side on each line.
        r.detail().columnCount = 2;
        // A field with no name and count() numbers the rows. The expected output shows it
        // restarting at 1 in the second group.
        r.detail().field(QString(), 0, 0, 20, 14).count().named(QStringLiteral("n"));
        r.detail().field(QStringLiteral("name"), 20, 0, 100, 14);
        QVERIFY(r.run());
        const QStringList lines = ReportTextLines(r.pages());
        QStringList trimmed;
        for (const QString &l : lines)
            trimmed << l.simplified();
        // One line per printed line: the unit, then its rows paired two to a line. The count is 1
        // 2 in the first unit and 1 in the second.
        QCOMPARE(trimmed, (QStringList{u"الف"_s, u"1 يك 2 دو"_s, u"ب"_s, u"1 سه"_s}));
        // Two instances side by side: the first one on the right half.
        QList<qreal> xs;
        for (const ReportItem &it : r.pages().pages[0].items)
            if (it.text == QStringLiteral("يك") || it.text == QStringLiteral("دو"))
                xs << it.rect.center().x();
        QCOMPARE(xs.size(), 2);
        const qreal middle = r.pageSize().width() / 2;
        // The first instance's name is centred right of the page's middle, the second left of it.
        QVERIFY(xs[0] > middle && xs[1] < middle);
    }

    // A detail in columns, in both orders and both directions: every
    // instance in the column, line and page the order gives it (the first
    // column on the reading side), and the report footer below the longest
    // column of the last page.
    void detailColumns_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // The enum values are passed as ints in the data table and converted back in the test.
        const int across = int(ReportSection::ColumnOrder::AcrossThenDown), down = int(ReportSection::ColumnOrder::DownThenAcross);
        QTest::newRow("across then down, right to left") << across << true << 3 << 100;
        QTest::newRow("across then down, left to right") << across << false << 3 << 100;
        QTest::newRow("down then across, right to left") << down << true << 3 << 100;
        QTest::newRow("down then across, left to right") << down << false << 3 << 100;
        // 60 rows in four columns fit one page. The last column is shorter, so the footer must
        // follow the longest column, not the last one.
        QTest::newRow("down then across, one page, short last column") << down << true << 4 << 60;
        // 120 rows in two columns take three pages with this page height and a 20-point row.
        QTest::newRow("down then across, three pages") << down << true << 2 << 120;
    }
    void detailColumns()
    {
        QFETCH(int, order);
        QFETCH(bool, rtl);
        QFETCH(int, columns);
        QFETCH(int, rows);
        // The row height h also sets how many lines fit in a column on a page.
        constexpr qreal h = 20;
        Report r;
        r.paper = RptPaper::A5;
        r.rightToLeft = rtl;
        r.setUnbound({u"n"_s});
        // Row texts are i0, i1 and so on, so each printed item tells its own index.
        r.onFetchData = [rows, i = 0](Report &rep, bool &eof) mutable {
            eof = i >= rows;
            if (!eof)
                rep.setValue(u"n"_s, QStringLiteral("i%1").arg(i++));
        };
        r.detail().columnCount = columns;
        r.detail().columnOrder = ReportSection::ColumnOrder(order);
        r.detail().field(u"n"_s, 0, 0, 40, h);
        r.reportFooter().label(u"پايان"_s, 0, 0, 60, 14);
        QVERIFY(r.run());

        const qreal top = r.margins.top();
        // Lines per column is the printable height divided by h, rounded down. The expected
        // positions assume there is no page header or footer.
        const int perColumn = int((r.pageSize().height() - r.margins.top() - r.margins.bottom()) / h);
        // Each column gets an equal share of the printable width.
        const qreal columnWidth = r.printableWidth() / columns;
        auto expected = [&](int i) { // page, column, line
            if (order == int(ReportSection::ColumnOrder::DownThenAcross)) {
                const int within = i % (perColumn * columns);
                return std::make_tuple(i / (perColumn * columns), within / perColumn, within % perColumn);
            }
            const int line = i / columns;
            return std::make_tuple(line / perColumn, i % columns, line % perColumn);
        };
        int found = 0;
        for (int p = 0; p < r.pageCount(); ++p)
            for (const ReportItem &it : r.pages().pages[p].items) {
                if (!it.text.startsWith(u'i'))
                    continue;
                const int i = it.text.mid(1).toInt();
                // Distance of the item's centre from the edge reading starts at: the right margin
                // for right-to-left, the left margin otherwise.
                const qreal fromReadingEdge = rtl ? r.margins.left() + r.printableWidth() - it.rect.center().x() : it.rect.center().x() - r.margins.left();
                const auto [page, column, line] = expected(i);
                QCOMPARE(p, page);
                // The field is 40 wide at x 0, so its centre must lie exactly 20 points from its
                // own column's reading edge.
                QCOMPARE(int(fromReadingEdge / columnWidth), column);
                // Inside its column at the reading side.
                QVERIFY(std::abs(fromReadingEdge - column * columnWidth - 20) < 0.01);
                // Each line sits one row height lower, counted from the top margin.
                QCOMPARE(it.rect.top(), top + line * h);
                ++found;
            }
        QCOMPARE(found, rows);
        // The last row's page decides how many pages there must be.
        const int last = std::get<0>(expected(rows - 1));
        QCOMPARE(r.pageCount(), last + 1);
        // The footer under the longest column of the last page.
        int longest = 0;
        // Finds the deepest line used on the last page. The report footer is expected right under
        // it.
        for (int i = 0; i < rows; ++i)
            if (std::get<0>(expected(i)) == last)
                longest = std::max(longest, std::get<2>(expected(i)) + 1);
        const ReportItem *footer = nullptr;
        for (const ReportItem &it : r.pages().pages.last().items)
            if (it.text == u"پايان"_s)
                footer = &it;
        QVERIFY(footer);
        QCOMPARE(footer->rect.top(), top + longest * h);
    }

    // PageEnd draws on the page it ends: a frame from below the page
    // header down to the last row of each page (the last page's shorter),
    // a line of the page's own under it; the frame prints in the PDF and
    // stays in the saved document.
    void pageEndDrawsOnThePage()
    {
        // 70 rows on A5 give at least three pages, so both full pages and a shorter last page are
        // checked.
        LongReport r(70);
        r.paper = RptPaper::A5;
        struct Frame {
            qreal top, bottom;
        };
        QList<Frame> frames;
        r.onPageEnd = [&](Report &rep, ReportCanvas &page) {
            // The frame runs from the body's top down to the canvas's current y, where the page's
            // content ended. It is 250 wide with a pen width of 1.5, and the loop below finds it
            // by that width.
            page.rect(0, page.bodyTop(), 250, page.y() - page.bodyTop(), 1.5);
            page.text(QStringLiteral("پايان صفحه %1").arg(rep.pageNumber()), 0, page.y() + 2, 250, 14, rep.font);
            // Records each call's frame, so the count can be compared with the page count and the
            // last frame with the first.
            frames << Frame{page.bodyTop(), page.y()};
        };
        QVERIFY(r.run());
        const int n = r.pageCount();
        QVERIFY(n >= 3);
        QCOMPARE(frames.size(), n);
        // The frame's bottom is the bottom of the page's last row (of the
        // report footer after them on the last page).
        for (int p = 0; p < n; ++p) {
            // The rows' extent on the page, with the report footer label also counted on the last
            // page.
            qreal lastRow = 0, firstRow = 1e9;
            const ReportItem *frame = nullptr;
            for (const ReportItem &it : r.pages().pages[p].items) {
                if (it.kind == ReportItem::Text && (it.text.startsWith(u"كارمند"_s) || it.text == u"پايان گزارش"_s)) {
                    lastRow = std::max(lastRow, it.rect.bottom());
                    firstRow = std::min(firstRow, it.rect.top());
                }
                // The 1.5 pen width tells the frame apart from any other rectangle on the page.
                if (it.kind == ReportItem::Rect && it.penWidth == 1.5)
                    frame = &it;
            }
            QVERIFY(frame);
            // The frame drawn at canvas y must end exactly where the page's last text ends.
            QCOMPARE(frame->rect.bottom(), lastRow);
            QVERIFY(frame->rect.top() <= firstRow);
            // Right to left: the frame stands at the right edge.
            QCOMPARE(frame->rect.right(), r.pageSize().width() - r.margins.right());
        }
        // Shorter on the last page, where the rows end.
        QVERIFY(frames.last().bottom < frames.first().bottom);
        // Exported after the run, so what PageEnd drew must be part of the pages the PDF is
        // written from.
        const QString pdf = m_dir.filePath(u"frames.pdf"_s);
        QVERIFY(ExportReportPdf(r.pages(), pdf));
        QVERIFY(PdfPageText(pdf, n).contains(PdfNormalised(QStringLiteral("پايان صفحه %1").arg(n))));
        // On the last page's pixels: the frame's bottom edge is drawn, and
        // nothing lies a little below it, past the footer text.
        const QImage img = pdfPageImage(pdf, n, m_dir.path());
        QVERIFY(!img.isNull());
        // Points to pixels at pdfPageImage's 40 dpi.
        const qreal dots = 40.0 / 72;
        const qreal right = r.pageSize().width() - r.margins.right();
        const int y = qRound(frames.last().bottom * dots);
        // A 3-pixel band centred on the frame's bottom edge, from 240 to 20 points left of the
        // frame's right side, so it lies on the bottom line and within the 250-wide frame.
        const QRect edge(qRound((right - 240) * dots), y - 1, qRound(220 * dots), 3);
        // The same band 40 points lower, past the line of text drawn under the frame, where the
        // page should be blank.
        const QRect below(edge.translated(0, qRound(40 * dots)));
        // The edge must be more than four times as dark as the band below, plus 20, so a faint
        // mark below cannot pass.
        QVERIFY2(darkness(img, edge) > 4 * darkness(img, below) + 20, qPrintable(QStringLiteral("%1 %2").arg(darkness(img, edge)).arg(darkness(img, below))));
        // The saved document keeps what PageEnd drew.
        ReportDocument reopened;
        // A round trip through toBytes and fromBytes must keep the last page's items equal, the
        // frame among them.
        QVERIFY(reopened.fromBytes(r.pages().toBytes()));
        QCOMPARE(reopened.pages.last().items, r.pages().pages.last().items);
    }

    // The preview hands keys no tool took to the report (F1 opens the
    // help of the rptJobs and rptlistpers previews) with their modifiers,
    // and tells it when its window becomes the active one.
    void previewKeysAndActivation()
    {
        // The report is set up for the window before ownership passes to ShowReport. Callbacks are
        // set through r while it still owns the report.
        auto r = std::make_unique<LongReport>(40);
        SetupReportWindow(*r);
        QList<QPair<int, int>> keys; // key, modifiers
        int activated = 0;
        // Records keys with their modifiers and returns true only for F1.
        r->onKeyDown = [&](Report &, int key, Qt::KeyboardModifiers modifiers) {
            // The modifier keys come down too, each on its own.
            if (key != Qt::Key_Shift && key != Qt::Key_Control)
                keys << qMakePair(key, int(modifiers));
            // F1 is claimed in both of its presses, yet both are still expected to reach this
            // callback with their own modifiers.
            return key == Qt::Key_F1;
        };
        r->onActivate = [&](Report &) { ++activated; };
        // w is a QPointer, so it becomes null if the window deletes itself on closing.
        QPointer<ReportWindow> w = ShowReport(std::move(r));
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The first activation may arrive after the window is active, hence the QTRY wait. before
        // then marks the baseline.
        QTRY_VERIFY(activated >= 1);
        const int before = activated;
        PressInFocus(Qt::Key_F1);
        PressInFocus(Qt::Key_F1, Qt::ShiftModifier);
        PressInFocus(Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(keys, (QList<QPair<int, int>>{{Qt::Key_F1, int(Qt::NoModifier)}, {Qt::Key_F1, int(Qt::ShiftModifier)},
                                               {Qt::Key_F5, int(Qt::ControlModifier)}}));
        // Another window, then back to the preview: activated again.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Switching to another window and back must raise exactly one more activation.
        QTRY_COMPARE(activated, before + 1);
        w->close();
    }

    // No rows: the message with its title, no window.
    void emptyReportShowsNoWindow()
    {
        auto r = std::make_unique<StaffReport>(*m_db);
        // Replaces the fixture's query with one that matches no row, while keeping the rest of its
        // layout.
        r->setSource(*m_db, QStringLiteral("SELECT id, name, dept, salary, hired FROM tst_rpt_emp WHERE id < 0"));
        const int windows = QApplication::topLevelWidgets().size();
        // With no rows ShowReport returns nullptr. The expected message, logged as "title|text",
        // is the only trace.
        QCOMPARE(ShowReport(std::move(r)), nullptr);
        // The exact title and text of the one message shown.
        QCOMPARE(m_messages, QStringList{QStringLiteral("سيستم پرسنلي|اطلاعاتي براي چاپ وجود ندارد")});
        // The count of top-level widgets is unchanged, so no window was even created.
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    }

    // "ذخيره" then "بازيابي" in a window without the report: the same pages.
    void savedDocumentReopens()
    {
        auto r = std::make_unique<StaffReport>(*m_db);
        SetupReportWindow(*r);
        QPointer<ReportWindow> w = ShowReport(std::move(r));
        QVERIFY(w);
        const ReportDocument &shown = w->document();
        QVERIFY(shown.count() > 1);
        // The answer has no extension. The save tool is expected to add ".rdf" itself.
        m_answer = m_dir.filePath(QStringLiteral("staff"));
        w->clickTool(QStringLiteral("ذخيره"));
        QVERIFY(QFile::exists(m_answer + QStringLiteral(".rdf")));

        // A window with no report behind it. It can only show pages loaded from a saved document.
        ReportWindow reopened(nullptr);
        m_answer += QStringLiteral(".rdf");
        QVERIFY(OpenReportDocument(reopened));
        // One save dialog, then one open dialog, both with the report document filter.
        QCOMPARE(m_asked, (QStringList{u"save:Report Document File (*.rdf)"_s, u"open:Report Document File (*.rdf)"_s}));
        QCOMPARE(reopened.document().count(), shown.count());
        for (int i = 0; i < shown.count(); ++i) {
            QCOMPARE(reopened.document().pages[i].items.size(), shown.pages[i].items.size());
            // Pages are compared by item count and by their images rendered at 50, not by raw
            // bytes.
            QVERIFY2(reopened.document().pageImage(i, 50) == shown.pageImage(i, 50), qPrintable(QString::number(i)));
        }
        // A file that is not a report document: a message, the pages kept.
        QFile junk(m_dir.filePath(QStringLiteral("junk.rdf")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a report");
        junk.close();
        m_answer = junk.fileName();
        // A file of arbitrary bytes makes the open fail with exactly one message. The pages
        // already shown stay as they were.
        QVERIFY(!OpenReportDocument(reopened));
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(reopened.document().count(), shown.count());
        // The return tool closes the window. The QPointer turns null once the window is deleted.
        w->clickTool(QStringLiteral("بازگشت"));
        QTRY_VERIFY(w.isNull());
    }

    // The text export: one line per printed line, each in reading order
    // (row number, code, name, date, salary), UTF-8, pages apart.
    void textExport()
    {
        // Same fixture as the PDF test, but read back as plain text lines.
        StaffReport r(*m_db);
        QVERIFY(r.run());
        const QString path = m_dir.filePath(QStringLiteral("staff.txt"));
        QVERIFY(ExportReportText(r.pages(), path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // Pages are separated by a line holding only a form feed, so there are one fewer than the
        // page count.
        QCOMPARE(lines.count(QStringLiteral("\f")), r.pageCount() - 1);
        QStringList found;
        for (const QString &l : lines)
            if (l.contains(kStaff[1].name))
                found << l.simplified();
        // The row number and the code both read 2, followed by name, formatted date and grouped
        // salary in reading order. The sub-report's lines do not contain the name.
        QCOMPARE(found, QStringList{QStringLiteral("2 2 مريم كاظمي 1400/03/01 9,800,000")});
        for (const QString &l : lines)
            if (l.contains(QStringLiteral("تاريخ استخدام")))
                QCOMPARE(l.simplified(), QStringLiteral("رديف كد نام تاريخ استخدام حقوق"));
    }

    void rtfExport()
    {
        StaffReport r(*m_db);
        QVERIFY(r.run());
        // ReportRtf returns the bytes directly, so no file is involved in this test.
        const QByteArray rtf = ReportRtf(r.pages());
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QVERIFY(rtf.contains("\\rtlpar"));
        QVERIFY(rtf.contains("\\rtlch"));
        QByteArray name;
        for (QChar c : kStaff[0].name)
            name += c == QLatin1Char(' ') ? QByteArray(" ") : "\\u" + QByteArray::number(c.unicode()) + '?';
        QVERIFY(rtf.contains(name));
        // One \page between consecutive pages.
        QCOMPARE(rtf.count("\\page"), r.pageCount() - 1);
        QVERIFY(rtf.contains("12,500,000"));
    }

    // Every export through the window's tools: the filter shown, nothing
    // written and nothing said when the dialog is cancelled, a file of the
    // right kind with the default extension otherwise.
    void exportTools_data()
    {
        // Each row gives the tool caption, the filter the save dialog must show, the extension
        // added to the answer and the bytes the file must start with. The text row has no such
        // bytes.
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("text") << "Text" << "Text Format (*.txt)" << ".txt" << QByteArray();
        QTest::newRow("spreadsheet") << "Excel" << "Excel Format (*.xlsx)" << ".xlsx" << QByteArray("PK");
        QTest::newRow("pdf") << "PDF" << "Portable Document Format (*.pdf)" << ".pdf" << QByteArray("%PDF");
        QTest::newRow("rtf") << "RTF" << "Rich Text Format (*.rtf)" << ".rtf" << QByteArray("{\\rtf1");
    }
    void exportTools()
    {
        QFETCH(QString, tool);
        QFETCH(QString, filter);
        QFETCH(QString, ext);
        QFETCH(QByteArray, magic);
        auto r = std::make_unique<StaffReport>(*m_db);
        SetupReportWindow(*r);
        QPointer<ReportWindow> w = ShowReport(std::move(r));
        QVERIFY(w);
        QTemporaryDir out;
        // An empty answer makes this first click a cancelled dialog.
        m_answer.clear();
        w->clickTool(tool);
        QCOMPARE(m_asked, QStringList{QStringLiteral("save:") + filter});
        // The cancelled export wrote nothing into the fresh directory.
        QVERIFY(QDir(out.path()).isEmpty());
        QVERIFY(m_messages.isEmpty());

        // Answered without extension, so the file is expected at this path plus ext.
        m_answer = out.filePath(QStringLiteral("report"));
        w->clickTool(tool);
        QFile f(m_answer + ext);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(m_messages.join(QLatin1Char('\n'))));
        const QByteArray bytes = f.readAll();
        // An empty magic, as for text, passes for any content.
        QVERIFY(bytes.startsWith(magic));
        QVERIFY(m_messages.isEmpty());
        if (ext == QStringLiteral(".xlsx")) {
            // A right-to-left sheet; salaries are number cells, not texts.
            const QString xml = RunProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), f.fileName(), QStringLiteral("xl/worksheets/sheet1.xml")});
            QVERIFY(xml.contains(QStringLiteral("rightToLeft=\"1\"")));
            // The cell must hold 12500000 as a <v> value with at most a style attribute, and no
            // type attribute that would mark it as text.
            QVERIFY2(QRegularExpression(QStringLiteral("<c r=\"[A-Z]+\\d+\"( s=\"\\d+\")?><v>12500000</v>")).match(xml).hasMatch(),
                     qPrintable(xml.left(2000)));
        }
        // Deleting through the QPointer closes the window at once, before out and the report go
        // away.
        delete w;
    }

    // The window: our tools after the engine's, in order; zoom and paging;
    // "توقف" ends a long report between pages and keeps the pages so far.
    void windowTools()
    {
        // 3000 rows give far more pages than the stop check allows, so the run cannot finish
        // before the stop tool is clicked.
        auto r = std::make_unique<LongReport>(3000);
        SetupReportWindow(*r);
        Report *report = r.get();
        bool stopAsked = false;
        // Reacts once, when page 3 is added. stopAsked keeps later pages from queueing more
        // clicks.
        connect(report, &Report::pageAdded, report, [&](int page) {
            if (page == 3 && !stopAsked) {
                stopAsked = true;
                // As the user would, while the pages are being laid out.
                QTimer::singleShot(0, [&] {
                    for (QWidget *top : QApplication::topLevelWidgets())
                        if (auto *rw = qobject_cast<ReportWindow *>(top))
                            rw->clickTool(QStringLiteral("توقف"));
                });
            }
        });
        QPointer<ReportWindow> w = ShowReport(std::move(r));
        QVERIFY(w);
        // The stop really ran, which also means the window was found among the top-level widgets.
        QVERIFY(stopAsked);
        // The stop lands soon after page 3. Two more pages are allowed for the queued click's
        // delay.
        QVERIFY(w->document().count() >= 3 && w->document().count() <= 5);
        QStringList captions = w->toolCaptions();
        const QStringList ours = {u"ذخيره"_s, u"بازيابي"_s, u"PDF"_s, u"RTF"_s, u"Excel"_s, u"Text"_s, u"توقف"_s, u"بازگشت"_s};
        // The last eight captions are this program's tools, in this order.
        QCOMPARE(captions.mid(captions.size() - ours.size()), ours);
        // Each engine tool must exist and come before the program's own tools.
        for (const char *engine : {"فهرست", "چاپ", "عرض صفحه", "كل صفحه", "قبلي", "بعدي"})
            QVERIFY2(captions.indexOf(QString::fromUtf8(engine)) >= 0
                         && captions.indexOf(QString::fromUtf8(engine)) < captions.size() - ours.size(),
                     engine);

        // A fixed size so the two zoom modes give different scales. Fitting the width enlarges
        // beyond fitting the whole page.
        w->resize(800, 600);
        w->clickTool(QStringLiteral("كل صفحه"));
        const qreal whole = w->scale();
        w->clickTool(QStringLiteral("عرض صفحه"));
        // Paging starts at 0. Two "بعدي" clicks reach page 2 and one "قبلي" click comes back to 1.
        QVERIFY(w->scale() > whole);
        QCOMPARE(w->currentPage(), 0);
        w->clickTool(QStringLiteral("بعدي"));
        w->clickTool(QStringLiteral("بعدي"));
        QCOMPARE(w->currentPage(), 2);
        w->clickTool(QStringLiteral("قبلي"));
        QCOMPARE(w->currentPage(), 1);
        // The page list starts hidden, and the "فهرست" tool shows it once the window is visible.
        QVERIFY(!w->pageListVisible());
        w->show();
        w->clickTool(QStringLiteral("فهرست"));
        QVERIFY(w->pageListVisible());
        // Return closes the window. The QPointer turns null once it is deleted.
        w->clickTool(QStringLiteral("بازگشت"));
        QTRY_VERIFY(w.isNull());
    }
};

// Creates the QApplication the window tests need and runs every private slot above.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
