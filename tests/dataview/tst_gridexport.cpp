// Grid export: a personnel grid (a data view on real rows) goes out in the
// four formats of the export dialog; spreadsheets are read back by an
// independent reader (openpyxl), HTML tables are parsed back. The file
// dialog, the opening of files and the message boxes are hooked.

#include "dataview/cxdataview.h"
#include "dataview/frmexporttoexcel.h"
#include "dataview/gridexport.h"
#include "db/connection.h"
#include "report/xlsxexport.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Persian yeh/kaf (U+06CC, U+06A9) and their Arabic look-alikes (U+064A,
// U+0643) are different letters in the data and must stay so.
const QString kNamePersian = QStringLiteral("علی");
const QString kFamilyPersian = QStringLiteral("کریمی");
const QString kNameArabic = QStringLiteral("علي");
const QString kFamilyArabic = QStringLiteral("كريمي");
// Holds <, >, & and double quotes, so the HTML checks can see them escaped as &lt; &gt; &amp;
// &quot;, while the spreadsheet checks expect them back unchanged.
const QString kAddress = QStringLiteral("خیابان <آزادی> & \"بهار\"");
// Setup paints this colour on the first data row's name cell. Styled spreadsheets read it back as
// FFFFCC00, which is opaque alpha followed by RGB, and HTML reads it back as #FFCC00.
const QColor kMarked(0xFF, 0xCC, 0x00);

// ---- the independent spreadsheet reader ---------------------------------------

QString pythonWithOpenpyxl()
{
    // The lambda runs once per process and its result is cached, even when empty. The absolute
    // path is tried first, then a PATH lookup. A candidate is accepted only if "import openpyxl"
    // finishes within 30 s, exits normally and returns code 0.
    static const QString found = [] {
        for (const QString &candidate : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
            QProcess p;
            p.start(candidate, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
            if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
                return candidate;
        }
        // An empty result means no usable interpreter; readXlsx turns this into its failure
        // reason.
        return QString();
    }();
    return found;
}

// Every sheet: name, right-to-left, cells (type, value, fill, font colour,
// bold, border), merged ranges and the column widths set.
const char *kReader = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = []
for ws in wb.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if type(c).__name__ == 'MergedCell':
                continue
            v = c.value
            t = type(v).__name__
            if hasattr(v, 'isoformat'):
                v = v.isoformat()
            fill = c.fill.fgColor.rgb if c.fill is not None and c.fill.fill_type == 'solid' else None
            font = None
            if c.font is not None and c.font.color is not None and isinstance(c.font.color.rgb, str):
                font = c.font.color.rgb
            cells[c.coordinate] = {'t': t, 'v': v, 'fill': fill, 'font': font,
                                   'bold': bool(c.font.b), 'border': c.border.left.style}
    widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
    out.append({'name': ws.title, 'rtl': bool(ws.sheet_view.rightToLeft), 'cells': cells,
                'merges': sorted(str(r) for r in ws.merged_cells.ranges), 'widths': widths})
print(json.dumps(out, ensure_ascii=False))
)PY";

// Runs the reader script with the workbook path as argv[1] and parses its stdout into one JSON
// object per sheet. On any failure it returns an empty array and writes a reason through why,
// which must not be null.
QJsonArray readXlsx(const QString &path, QString *why)
{
    const QString python = pythonWithOpenpyxl();
    if (python.isEmpty()) {
        *why = QStringLiteral("python3 with openpyxl not found");
        return {};
    }
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    // Both a timeout and a nonzero exit end here, and the reason is whatever the script printed to
    // stderr.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        *why = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    // Output that is not a JSON array parses to an empty array, so READ_XLSX still fails, but with
    // an empty reason.
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// Declares var in the caller's scope so it can be used after the check. QVERIFY2 returns from the
// enclosing function on failure, so the macro only belongs in void test slots.
#define READ_XLSX(var, path)                                                                                          \
    QJsonArray var;                                                                                                    \
    do {                                                                                                               \
        QString why_;                                                                                                  \
        var = readXlsx(path, &why_);                                                                                   \
        QVERIFY2(!var.isEmpty(), qPrintable(QStringLiteral("reading %1: %2").arg(path, why_)));                        \
    } while (0)

// A cell the reader did not report gives an empty object. The tests use isEmpty() on that result
// to assert that a row or column was not written.
QJsonObject cellOf(const QJsonObject &sheet, const QString &ref)
{
    return sheet.value(QStringLiteral("cells")).toObject().value(ref).toObject();
}

// ---- the HTML table read back ------------------------------------------------

struct HtmlCell {
    // The raw text between "<TD" and ">", for example " ALIGN=RIGHT BGCOLOR=...". The tests only
    // check it with substring matches.
    QString attrs;
    QString text;   // inner text with the tags removed, entities kept
};

// Matching is case-sensitive, on the uppercase TR/TD tags the writer emits. The non-greedy
// patterns stop each match at the first closing tag. A TR with no TD still yields an empty row,
// which the all-columns-hidden case relies on.
QList<QList<HtmlCell>> htmlRows(const QString &html)
{
    QList<QList<HtmlCell>> rows;
    static const QRegularExpression tr(QStringLiteral("<TR>(.*?)</TR>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression td(QStringLiteral("<TD([^>]*)>(.*?)</TD>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (auto r = tr.globalMatch(html); r.hasNext();) {
        QList<HtmlCell> cells;
        const QString inner = r.next().captured(1);
        for (auto c = td.globalMatch(inner); c.hasNext();) {
            const auto m = c.next();
            // Strips tags inside the cell, so "<B>b0</B>" reads as "b0", but entities such as
            // &nbsp; stay as written.
            cells.append({m.captured(1), QString(m.captured(2)).remove(tag)});
        }
        rows.append(cells);
    }
    return rows;
}

// Returns an empty string when the file cannot be opened, so the later checks fail on content.
QString readUtf8(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Sets only the value; colours, bold and the other XlsxCell fields keep their defaults.
XlsxCell valueCell(const QVariant &value)
{
    XlsxCell cell;
    cell.value = value;
    return cell;
}

// Hidden files are listed too, so a leftover temporary dotfile would still show up when two
// listings are compared.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// All tests share one grid, built once in initTestCase. Tests that change its filter, hidden parts
// or colours put them back with scope guards, so later tests see rows 7001 to 7003 with the mark.
class TestGridExport : public QObject {
    Q_OBJECT
    std::unique_ptr<RecordingPrompts> m_prompts;

    std::unique_ptr<TestTarget> m_t;
    std::unique_ptr<Connection> m_c;
    // The right-to-left parent of the grid and of every export dialog. Members are destroyed in
    // reverse order, so it outlives the members declared after it.
    QWidget m_window;
    // Owned by m_window through its layout; the pointer is kept only for Init.
    QWidget *m_gridBox = nullptr;
    std::unique_ptr<CXDataView> m_dv;
    // Every file the tests write with m_dir.filePath lands here and is removed with the fixture.
    QTemporaryDir m_dir;

    // What the hooks saw.
    QString m_answer;                 // the file name the "user" picks
    // One entry per file dialog shown, so its size counts the dialogs.
    QStringList m_filters;
    // URLs the code asked to open; the hook opens nothing.
    QList<QUrl> m_opened;
    QStringList m_messages;
    // Filled only for messages titled EXCEL. It lines up with m_titles, not with m_messages, once
    // data-view messages are mixed in.
    QList<QMessageBox::Icon> m_icons;
    QStringList m_titles;

    // Leaves m_answer alone; runFormat sets it right after clearing.
    void resetHooks()
    {
        m_filters.clear();
        m_opened.clear();
        m_messages.clear();
        m_icons.clear();
        m_titles.clear();
    }

    // Runs the dialog for the data view's grid as a screen does.
    void runFormat(int format, const QString &answer, const QString &sheetName = QString())
    {
        // Each run starts with empty records, so every check sees only what this run did.
        resetHooks();
        m_answer = answer;
        frmExportToExcel dialog(&m_window);
        DvFlexGrid &flex = m_dv->FlexGrid();
        // Passes the grid's full row and column counts, so the caption row and the marker column
        // are offered too.
        dialog.inti(flex, flex.rows(), flex.Cols(), 1, sheetName);
        dialog.setFormatIndex(format);
        // The click runs the export synchronously; the dialog is never exec'd. Every caller,
        // including cancelled and failed writes, therefore expects the dialog to end Accepted.
        dialog.findChild<QPushButton *>(QStringLiteral("cmdExport"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Points the standard locations used by the code under test at test directories instead of
        // the user's.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        m_c = m_t->open(DatabaseKind::Personnel);
        // Each row covers edge cases: a code with a leading zero, text that only looks like a
        // number, a ticked check box, and an address that needs escaping. The ORDER BY below puts
        // 7001 in grid row 1.
        m_c->exec(QStringLiteral("INSERT INTO personel (Personelid, CodeMelli, PersOnelName, PersonelFamily, Ejareh, Semat, flagBimehOlad, Address) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {7001, QStringLiteral("0012345678"), kNamePersian, kFamilyPersian, 1500000, QStringLiteral("-12.5"), 1, kAddress});
        // Null code and address check empty cells, which become &nbsp; in HTML and a missing value
        // in the sheet. Ejareh 0 checks that zero stays the integer 0. "1.2.3" must not count as a
        // number.
        m_c->exec(QStringLiteral("INSERT INTO personel (Personelid, CodeMelli, PersOnelName, PersonelFamily, Ejareh, Semat, flagBimehOlad, Address) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {7002, QString(), kNameArabic, kFamilyArabic, 0, QStringLiteral("1.2.3"), 0, QString()});
        m_c->exec(QStringLiteral("INSERT INTO personel (Personelid, CodeMelli, PersOnelName, PersonelFamily, Ejareh, Semat, flagBimehOlad, Address) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {7003, QStringLiteral("1234567890"), QStringLiteral("مریم"), QStringLiteral("رضایی"), 250000, QStringLiteral("کارشناس"), 0,
                   QStringLiteral("تهران")});

        // The export dialog's messages carry its title; the data view's others.
        m_prompts = std::make_unique<RecordingPrompts>();
        // An empty m_answer plays the part of a cancelled file dialog.
        m_prompts->onFileName = [this](const QString &filter, const QString &, bool) {
            m_filters << filter;
            return m_answer;
        };
        // Messages are sorted by title. Those titled EXCEL come from the export dialog and are
        // recorded with title and icon. All others get a "dataview: " prefix, so any stray one
        // shows up in an isEmpty() check.
        m_prompts->onMessage = [this](const QString &text, int buttons, const QString &title) {
            if (title != QLatin1String("EXCEL")) {
                m_messages << QStringLiteral("dataview: ") + text;
                return AnswerOk;
            }
            m_titles << title;
            m_messages << text;
            // Turns the icon encoded in the button flags into QMessageBox::Icon, so the tests can
            // compare against that enum. Anything unrecognised becomes NoIcon.
            const MessageIcon icon = IconOfButtons(buttons);
            m_icons << (icon == MessageIcon::Critical      ? QMessageBox::Critical
                        : icon == MessageIcon::Warning     ? QMessageBox::Warning
                        : icon == MessageIcon::Information ? QMessageBox::Information
                        : icon == MessageIcon::Question    ? QMessageBox::Question
                                                           : QMessageBox::NoIcon);
            return AnswerOk;
        };
        // Reports success without launching anything, so the code under test behaves as if the
        // file or folder opened.
        m_prompts->onOpenUrl = [this](const QUrl &url) {
            m_opened << url;
            return true;
        };

        // Child widgets inherit this direction, and the exports reflect it as a right-to-left
        // sheet and as dir = rtl in HTML.
        m_window.setLayoutDirection(Qt::RightToLeft);
        auto *layout = new QVBoxLayout(&m_window);
        m_gridBox = new QWidget;
        layout->addWidget(m_gridBox);
        m_dv = std::make_unique<CXDataView>(*m_c);
        m_dv->Init(m_gridBox, nullptr, nullptr, nullptr, 127);
        m_dv->setTableName(QStringLiteral("personel"));
        // These eight fields, in this order, become grid columns 1 to 8. Column 0 is the marker
        // column, which is why Cols() is 9 but the exports have 8 columns, A to H.
        m_dv->addField(QStringLiteral("Personelid"), QStringLiteral("TextBox")).Caption = QStringLiteral("كد پرسنلي");
        m_dv->addField(QStringLiteral("PersOnelName"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام");
        m_dv->addField(QStringLiteral("PersonelFamily"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام خانوادگي");
        m_dv->addField(QStringLiteral("CodeMelli"), QStringLiteral("TextBox")).Caption = QStringLiteral("كد ملي");
        m_dv->addField(QStringLiteral("Ejareh"), QStringLiteral("TextBox")).Caption = QStringLiteral("اجاره");
        m_dv->addField(QStringLiteral("Semat"), QStringLiteral("TextBox")).Caption = QStringLiteral("سمت");
        m_dv->addField(QStringLiteral("flagBimehOlad"), QStringLiteral("CheckBox")).Caption = QStringLiteral("بيمه اولاد");
        m_dv->addField(QStringLiteral("Address"), QStringLiteral("TextBox")).Caption = QStringLiteral("نشاني");
        // Limits the grid to the three inserted rows and fixes their order: grid row 1 is 7001,
        // row 2 is 7002, row 3 is 7003.
        m_dv->setSQLWhere(QStringLiteral("personel.Personelid >= ?"), {7000});
        m_dv->setSQLOrderBy(QStringLiteral("personel.Personelid"));
        m_window.resize(1000, 500);
        m_window.show();
        QVERIFY(m_dv->Refresh());
        // Four rows: the caption row plus three data rows.
        QCOMPARE(m_dv->FlexGrid().rows(), 4);
        QCOMPARE(m_dv->FlexGrid().Cols(), 9);
        // A screen marks a cell (first row, name column).
        m_dv->FlexGrid().setCellBackColor(1, 2, kMarked);
    }

    void cleanupTestCase()
    {
        // Drops the hooks first so their captured this is not used while the rest is torn down.
        m_prompts.reset();
        // Format VI's files of this run.
        QDir(frmExportToExcel::workingFolder()).removeRecursively();
        // The pointer is null if initTestCase stopped before creating it.
        if (m_dv)
            m_dv->Done();
    }

    // Format I: the grid's cells as typed spreadsheet cells, captions first.
    void formatIWritesTypedCells()
    {
        const QString path = m_dir.filePath(QStringLiteral("list.xlsx"));
        runFormat(frmExportToExcel::FormatI, path);

        QCOMPARE(m_filters.size(), 1);
        QVERIFY2(m_filters[0].contains(QLatin1String("*.xlsx")), qPrintable(m_filters[0]));
        // The \b keeps "*.xlsx" from matching, since the x after "xls" continues the word. Only a
        // bare legacy "*.xls" pattern fails this check.
        QVERIFY(!m_filters[0].contains(QRegularExpression(QStringLiteral("\\*\\.xls\\b"))));
        QCOMPARE(m_messages, QStringList{QStringLiteral("فايل ذخيره شد")});
        QCOMPARE(m_titles, QStringList{QStringLiteral("EXCEL")});
        // value(0) gives a default icon when nothing was recorded, so an empty list fails the
        // comparison instead of indexing out of range.
        QCOMPARE(m_icons.value(0), QMessageBox::Information);
        QVERIFY(m_opened.isEmpty());

        READ_XLSX(book, path);
        QCOMPARE(book.size(), 1);
        const QJsonObject sheet = book[0].toObject();
        QVERIFY(sheet[QStringLiteral("rtl")].toBool());

        // type holds Python type names as the reader reports them: int, str, float, bool, datetime
        // or NoneType.
        struct Expect {
            const char *ref;
            const char *type;
            QJsonValue value;
        };
        // Grid column c becomes letter c, counting column 1 as A, because the marker column is
        // dropped. Grid row r becomes sheet row r+1, with captions in row 1. For example, 7003 in
        // grid row 3, column 1 is A4.
        const Expect cells[] = {
            {"A1", "str", QStringLiteral("كد پرسنلي")},
            {"H1", "str", QStringLiteral("نشاني")},
            {"A2", "int", 7001},                               // personnel number: a number
            {"B2", "str", kNamePersian},
            {"C2", "str", kFamilyPersian},
            {"B3", "str", kNameArabic},                       // Arabic letters kept apart
            {"C3", "str", kFamilyArabic},
            {"D2", "str", QStringLiteral("0012345678")},     // a code held as text keeps its zeros
            {"E2", "int", 1500000},
            {"E3", "int", 0},
            {"F2", "str", QStringLiteral("-12.5")},          // a text that looks like a number stays text
            {"G2", "str", QStringLiteral("Y")},              // ticked check box
            {"G3", "NoneType", QJsonValue::Null},
            {"H2", "str", kAddress},
            {"A4", "int", 7003},
        };
        for (const Expect &e : cells) {
            const QJsonObject c = cellOf(sheet, QString::fromLatin1(e.ref));
            QCOMPARE(c[QStringLiteral("t")].toString(), QString::fromLatin1(e.type));
            QVERIFY2(c[QStringLiteral("v")] == e.value,
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(e.ref), c[QStringLiteral("v")].toVariant().toString())));
        }
        QVERIFY(cellOf(sheet, QStringLiteral("A1"))[QStringLiteral("bold")].toBool());
        // No row beyond the grid, no marker column.
        QVERIFY(cellOf(sheet, QStringLiteral("A5")).isEmpty());
        QVERIFY(cellOf(sheet, QStringLiteral("I1")).isEmpty());
        // Plain format: no colours copied; the grid's widths are set.
        QVERIFY(cellOf(sheet, QStringLiteral("B2"))[QStringLiteral("fill")].isNull());
        const QJsonObject widths = sheet[QStringLiteral("widths")].toObject();
        // Eight widths, one per exported column, each above 1, so every width comes from the grid
        // and none is zero.
        QCOMPARE(widths.size(), 8);
        for (const QString &col : widths.keys())
            QVERIFY2(widths[col].toDouble() > 1.0, qPrintable(col));
    }

    // Format VI: colours, borders and fitted columns, written to the working
    // folder and opened.
    void formatVIWritesStyledSheetAndOpensIt()
    {
        // Format VI asks for no file name and takes the sheet name passed to inti.
        runFormat(frmExportToExcel::FormatVI, QString(), QStringLiteral("پرسنل"));
        QVERIFY(m_filters.isEmpty());   // no file dialog
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QCOMPARE(m_opened.size(), 1);
        const QString path = m_opened[0].toLocalFile();
        QVERIFY2(path.endsWith(QLatin1String(".xlsx")), qPrintable(path));
        // The file sits directly in the working folder, and that folder grants no read access to
        // group or others.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(frmExportToExcel::workingFolder()).absoluteFilePath());
        QVERIFY(!(QFileInfo(frmExportToExcel::workingFolder()).permissions() & (QFile::ReadOther | QFile::ReadGroup)));

        READ_XLSX(book, path);
        const QJsonObject sheet = book[0].toObject();
        QCOMPARE(sheet[QStringLiteral("name")].toString(), QStringLiteral("پرسنل"));
        QVERIFY(sheet[QStringLiteral("rtl")].toBool());
        // B2 is grid cell (1,2), the marked name of 7001, with alpha FF in front of FFCC00. B3,
        // the same column one row down, has no fill.
        QCOMPARE(cellOf(sheet, QStringLiteral("B2"))[QStringLiteral("fill")].toString(), QStringLiteral("FFFFCC00"));
        QVERIFY(cellOf(sheet, QStringLiteral("B3"))[QStringLiteral("fill")].isNull());
        QVERIFY(!cellOf(sheet, QStringLiteral("A1"))[QStringLiteral("fill")].isNull());   // caption row coloured
        // Borders reach the caption row, the inner cells and the last cell, H4.
        for (const char *ref : {"A1", "B2", "G3", "H4"})
            QCOMPARE(cellOf(sheet, QString::fromLatin1(ref))[QStringLiteral("border")].toString(), QStringLiteral("thin"));
        QCOMPARE(cellOf(sheet, QStringLiteral("A2"))[QStringLiteral("t")].toString(), QStringLiteral("int"));
        QCOMPARE(cellOf(sheet, QStringLiteral("C3"))[QStringLiteral("v")].toString(), kFamilyArabic);
        // Fitted: the address column is wider than the personnel number's.
        const QJsonObject widths = sheet[QStringLiteral("widths")].toObject();
        QCOMPARE(widths.size(), 8);
        QVERIFY(widths[QStringLiteral("H")].toDouble() > widths[QStringLiteral("A")].toDouble());
        // Autofit makes the address column at least as many units wide as kAddress has characters.
        QVERIFY(widths[QStringLiteral("H")].toDouble() >= kAddress.size());
    }

    // Formats II and III: the HTML file, then its folder or the file opened.
    void htmlFormatsWriteAndOpen_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("opensFile");
        QTest::newRow("II shows the folder") << int(frmExportToExcel::FormatII) << false;
        QTest::newRow("III opens the file") << int(frmExportToExcel::FormatIII) << true;
    }
    void htmlFormatsWriteAndOpen()
    {
        QFETCH(int, format);
        QFETCH(bool, opensFile);
        const QString path = m_dir.filePath(QStringLiteral("list%1.html").arg(format));
        runFormat(format, path);
        QVERIFY(m_filters.value(0).contains(QLatin1String("*.html")));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QCOMPARE(m_opened.size(), 1);
        // Format II opens the containing folder and Format III opens the file itself; either way
        // exactly one URL.
        QCOMPARE(m_opened[0], QUrl::fromLocalFile(opensFile ? path : QFileInfo(path).absolutePath()));

        const QString html = readUtf8(path);
        QVERIFY(html.contains(QLatin1String("<META charset=\"utf-8\">"), Qt::CaseInsensitive));
        QVERIFY(!html.contains(QLatin1String("1256")));
        QVERIFY(!html.contains(QLatin1String("Generator"), Qt::CaseInsensitive));
        // Matched verbatim, spaces included, because the check is a plain substring search.
        QVERIFY(html.contains(QLatin1String("<BODY dir = rtl>")));
        const auto rows = htmlRows(html);
        // Four rows, the caption plus three data rows, each with eight cells because the marker
        // column is left out.
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0].size(), 8);
        QCOMPARE(rows[0][1].text, QStringLiteral("نام"));
        QCOMPARE(rows[1][1].text, kNamePersian);
        QCOMPARE(rows[1][2].text, kFamilyPersian);
        QCOMPARE(rows[2][1].text, kNameArabic);
        QCOMPARE(rows[2][2].text, kFamilyArabic);
        // The writer escapes the address, and htmlRows keeps entities, so the escaped form is
        // compared.
        QCOMPARE(rows[1][7].text, QStringLiteral("خیابان &lt;آزادی&gt; &amp; &quot;بهار&quot;"));
        QCOMPARE(rows[2][7].text, QStringLiteral("&nbsp;"));
        QCOMPARE(rows[1][6].text, QStringLiteral("Y"));
        QVERIFY(rows[1][6].attrs.contains(QLatin1String("ALIGN=CENTER")));
        QVERIFY(rows[1][1].attrs.contains(QLatin1String("BGCOLOR=\"#FFCC00\"")));
        // Number-looking text is right-aligned by GridTextIsNumber's rule. "-12.5" qualifies,
        // "1.2.3" gets no ALIGN, and the name gets none either.
        QVERIFY(rows[1][0].attrs.contains(QLatin1String("ALIGN=RIGHT")));   // 7001
        QVERIFY(rows[1][5].attrs.contains(QLatin1String("ALIGN=RIGHT")));   // "-12.5"
        QVERIFY(!rows[2][5].attrs.contains(QLatin1String("ALIGN")));       // "1.2.3"
        QVERIFY(!rows[1][1].attrs.contains(QLatin1String("ALIGN")));
        // Only caption cells are expected to carry BORDERCOLOR.
        QVERIFY(rows[0][0].attrs.contains(QLatin1String("BORDERCOLOR=")));  // caption cells
    }

    // Hidden rows and columns of the data view's grid stay out of both files.
    void hiddenRowsAndColumnsStayOut()
    {
        DvFlexGrid &flex = m_dv->FlexGrid();
        // Flex cells count the caption as row 0, but Grid()'s view rows start at the first data
        // row. So view row 1 is 7002, and flex column 4 is the fourth field.
        flex.setColHidden(4, true);              // CodeMelli
        flex.Grid()->setRowHidden(1, true);      // 7002
        // The guard runs even when a check returns early, so later tests see the full grid.
        const auto restore = qScopeGuard([&] {
            flex.setColHidden(4, false);
            flex.Grid()->setRowHidden(1, false);
        });

        const QString xlsx = m_dir.filePath(QStringLiteral("hidden.xlsx"));
        runFormat(frmExportToExcel::FormatI, xlsx);
        READ_XLSX(book, xlsx);
        const QJsonObject sheet = book[0].toObject();
        // With the code column gone, Ejareh moves from E to D. With 7002 hidden, 7003 moves from
        // A4 to A3. Only seven columns remain, so H1 is empty.
        QCOMPARE(cellOf(sheet, QStringLiteral("D1"))[QStringLiteral("v")].toString(), QStringLiteral("اجاره"));
        QCOMPARE(cellOf(sheet, QStringLiteral("A3"))[QStringLiteral("v")].toInt(), 7003);
        QVERIFY(cellOf(sheet, QStringLiteral("A4")).isEmpty());
        QVERIFY(cellOf(sheet, QStringLiteral("H1")).isEmpty());

        const QString html = m_dir.filePath(QStringLiteral("hidden.html"));
        // This overload writes straight from the flex grid, with no dialog.
        QVERIFY(WriteGridAsHtml(flex, html));
        const QString text = readUtf8(html);
        QVERIFY(!text.contains(kNameArabic));
        QVERIFY(!text.contains(QLatin1String("0012345678")));
        const auto rows = htmlRows(text);
        // Three rows, the caption plus 7001 and 7003, each with seven cells.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[1].size(), 7);
    }

    // Cancelling the file dialog writes nothing and says nothing.
    void cancelledDialogWritesNothing_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("I") << int(frmExportToExcel::FormatI);
        QTest::newRow("II") << int(frmExportToExcel::FormatII);
        QTest::newRow("III") << int(frmExportToExcel::FormatIII);
    }
    void cancelledDialogWritesNothing()
    {
        QFETCH(int, format);
        // A file written under an empty or relative name would appear in this empty temporary
        // folder.
        QTemporaryDir empty;
        const QString folder = frmExportToExcel::workingFolder();
        const QStringList working = filesIn(folder);
        const QString oldCwd = QDir::currentPath();
        QDir::setCurrent(empty.path());
        // Declared after empty, so the old working directory comes back before the temporary
        // folder is removed.
        const auto back = qScopeGuard([&] { QDir::setCurrent(oldCwd); });
        runFormat(format, QString());
        QCOMPARE(m_filters.size(), 1);
        QVERIFY(filesIn(empty.path()).isEmpty());
        // The working folder must list exactly the same files as before.
        QCOMPARE(filesIn(folder), working);
        QVERIFY(m_messages.isEmpty());
        QVERIFY(m_opened.isEmpty());
    }

    // Format I on a grid holding only its caption row: no dialog, no file,
    // no message. The other formats still write the captions.
    void captionRowOnly()
    {
        // No id is below zero, so the grid keeps only its caption row.
        m_dv->setSQLWhere(QStringLiteral("personel.Personelid < ?"), {0});
        QVERIFY(m_dv->Refresh());
        // Restores the filter, the rows and the mark on cell (1,2) as initTestCase left them.
        const auto back = qScopeGuard([&] {
            m_dv->setSQLWhere(QStringLiteral("personel.Personelid >= ?"), {7000});
            m_dv->Refresh();
            m_dv->FlexGrid().setCellBackColor(1, 2, kMarked);
        });
        QCOMPARE(m_dv->FlexGrid().rows(), 1);
        const QString path = m_dir.filePath(QStringLiteral("captions.xlsx"));
        runFormat(frmExportToExcel::FormatI, path);
        QVERIFY(m_filters.isEmpty());
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!QFile::exists(path));

        const QString html = m_dir.filePath(QStringLiteral("captions.html"));
        runFormat(frmExportToExcel::FormatIII, html);
        // Format III still writes the single caption row and opens the file.
        QCOMPARE(htmlRows(readUtf8(html)).size(), 1);
        QCOMPARE(m_opened.size(), 1);
    }

    // A failed write is told, nothing is opened, and no file is claimed.
    void failedWriteIsReported_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("I") << int(frmExportToExcel::FormatI);
        QTest::newRow("II") << int(frmExportToExcel::FormatII);
        QTest::newRow("III") << int(frmExportToExcel::FormatIII);
    }
    void failedWriteIsReported()
    {
        QFETCH(int, format);
        // The subfolder does not exist, so the write fails for every format; the same name is used
        // for all three.
        const QString path = m_dir.filePath(QStringLiteral("no-such-folder/list.out"));
        runFormat(format, path);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_icons.value(0), QMessageBox::Warning);
        QVERIFY(m_messages[0] != QStringLiteral("فايل ذخيره شد"));
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // The screens' entry point shows the dialog modally over the grid.
    void exportGridToExcelShowsDialog()
    {
        // ExportGridToExcel runs the dialog modally, so the timer fires inside the dialog's event
        // loop. There the dialog is the active modal widget, and the timer drives it from within.
        resetHooks();
        const QString path = m_dir.filePath(QStringLiteral("modal.html"));
        m_answer = path;
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<frmExportToExcel *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The dialog must carry its title and start at format index 0.
            seen = dialog->windowTitle() == QStringLiteral("ارسال به اكسل") && dialog->formatIndex() == 0;
            dialog->setFormatIndex(frmExportToExcel::FormatIII);
            dialog->findChild<QPushButton *>(QStringLiteral("cmdExport"))->click();
        });
        DvFlexGrid &flex = m_dv->FlexGrid();
        // Returns only after the dialog closes, so seen and m_opened are settled when checked.
        ExportGridToExcel(&m_window, flex, flex.rows(), flex.Cols(), 1, QString());
        QVERIFY(seen);
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(path)});
        QVERIFY(readUtf8(path).contains(kFamilyArabic));
    }

    // HTML of hand-made grids: merged cells, hidden parts, escaping,
    // alignment and colours.
    void htmlCases()
    {
        // Grids built by hand check WriteGridAsHtml's layout rules without a database behind them.
        struct Case {
            const char *name;
            std::function<void(QStandardItemModel &, QTableView &)> setup;
            // Expected table: per row the cell texts; attributes checked below.
            QList<QStringList> texts;
            // x is the cell index within the row and y is the row index as htmlRows returns them;
            // row 0 is the header row.
            QList<std::pair<QPoint, QString>> attrs;    // (column, row) of the HTML cell -> attribute it has
            QList<std::pair<QPoint, QString>> noAttrs;  // ... and attributes it must not have
        };
        // Every case starts from a 2x4 model with header c0 to c3 and cells a0 to a3 and b0 to b3.
        // Each expected table therefore starts with the header row.
        const QList<Case> cases = {
            {"merged cell over three columns",
             [](QStandardItemModel &, QTableView &v) { v.setSpan(0, 1, 1, 3); },
             {{u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s}, {u"a0"_s, u"a1"_s}, {u"b0"_s, u"b1"_s, u"b2"_s, u"b3"_s}},
             {{QPoint(1, 1), u"COLSPAN=3"_s}, {QPoint(1, 1), u"WIDTH=75%"_s}, {QPoint(0, 1), u"WIDTH=25%"_s}},
             {{QPoint(1, 1), u"ROWSPAN"_s}}},
            {"merged block of two rows and two columns",
             [](QStandardItemModel &, QTableView &v) { v.setSpan(0, 0, 2, 2); },
             {{u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s}, {u"a0"_s, u"a2"_s, u"a3"_s}, {u"b2"_s, u"b3"_s}},
             {{QPoint(0, 1), u"COLSPAN=2"_s}, {QPoint(0, 1), u"ROWSPAN=2"_s}},
             {}},
            {"merge over a hidden column counts the visible ones",
             [](QStandardItemModel &, QTableView &v) {
                 // The three-column span loses hidden column 1, leaving visible columns 0 and 2.
                 // The span becomes COLSPAN=2, and a2, covered by the span, is not written.
                 v.setSpan(0, 0, 1, 3);
                 v.setColumnHidden(1, true);
             },
             {{u"c0"_s, u"c2"_s, u"c3"_s}, {u"a0"_s, u"a3"_s}, {u"b0"_s, u"b2"_s, u"b3"_s}},
             {{QPoint(0, 1), u"COLSPAN=2"_s}},
             {}},
            {"hidden and zero-size rows and columns skipped",
             [](QStandardItemModel &, QTableView &v) {
                 // Hiding row 0 removes a0 to a3. Hiding column 2 and giving column 3 a width of 0
                 // both remove their cells, leaving only c0, c1, b0 and b1.
                 v.setRowHidden(0, true);
                 v.setColumnHidden(2, true);
                 v.setColumnWidth(3, 0);
             },
             {{u"c0"_s, u"c1"_s}, {u"b0"_s, u"b1"_s}},
             {},
             {}},
            {"all columns hidden: rows without cells",
             [](QStandardItemModel &m, QTableView &v) {
                 // Every TR is still written but contains no TD, giving three empty rows.
                 for (int c = 0; c < m.columnCount(); ++c)
                     v.setColumnHidden(c, true);
             },
             {{}, {}, {}},
             {},
             {}},
            {"escaping and empty cells",
             [](QStandardItemModel &m, QTableView &) {
                 // The markup must come out as escaped text, and an empty text becomes &nbsp;.
                 m.item(0, 0)->setText(QStringLiteral("<b>x & y</b> \"q\""));
                 m.item(0, 1)->setText(QString());
             },
             {{u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s}, {u"&lt;b&gt;x &amp; y&lt;/b&gt; &quot;q&quot;"_s, u"&nbsp;"_s, u"a2"_s, u"a3"_s}, {u"b0"_s, u"b1"_s, u"b2"_s, u"b3"_s}},
             {},
             {}},
            {"numbers right-aligned, other texts left to the page",
             [](QStandardItemModel &m, QTableView &) {
                 // "-12.5" and the Persian digits with a comma are numbers and are right-aligned.
                 // "1.2.3" and "12-5" are not numbers and get no ALIGN.
                 m.item(0, 0)->setText(QStringLiteral("-12.5"));
                 m.item(0, 1)->setText(QStringLiteral("1.2.3"));
                 m.item(0, 2)->setText(QStringLiteral("۱۲,۳۴۵"));
                 m.item(0, 3)->setText(QStringLiteral("12-5"));
             },
             {{u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s}, {u"-12.5"_s, u"1.2.3"_s, u"۱۲,۳۴۵"_s, u"12-5"_s}, {u"b0"_s, u"b1"_s, u"b2"_s, u"b3"_s}},
             {{QPoint(0, 1), u"ALIGN=RIGHT"_s}, {QPoint(2, 1), u"ALIGN=RIGHT"_s}},
             {{QPoint(1, 1), u"ALIGN"_s}, {QPoint(3, 1), u"ALIGN"_s}}},
            {"explicit alignment, check boxes, colours and bold",
             [](QStandardItemModel &m, QTableView &) {
                 // An explicit alignment wins over the number rule. AlignHCenter with AlignTop
                 // gives ALIGN=CENTER VALIGN=TOP.
                 m.item(0, 0)->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
                 // The view is right-to-left, so trailing maps to ALIGN=LEFT.
                 m.item(0, 1)->setTextAlignment(Qt::AlignTrailing | Qt::AlignVCenter);   // the left side in RTL
                 // A checked box with empty text becomes a centered Y, and an unchecked one
                 // becomes a centered &nbsp;.
                 m.item(0, 2)->setCheckable(true);
                 m.item(0, 2)->setCheckState(Qt::Checked);
                 m.item(0, 2)->setText(QString());
                 m.item(1, 2)->setCheckable(true);
                 m.item(1, 2)->setCheckState(Qt::Unchecked);
                 m.item(1, 2)->setText(QString());
                 // The background becomes the cell's BGCOLOR, and the foreground becomes a font
                 // COLOR inside the cell.
                 m.item(0, 3)->setBackground(QColor(0x12, 0x34, 0x56));
                 m.item(0, 3)->setForeground(QColor(0xAB, 0xCD, 0xEF));
                 QFont bold = m.item(1, 0)->font();
                 bold.setBold(true);
                 m.item(1, 0)->setFont(bold);
             },
             {{u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s}, {u"a0"_s, u"a1"_s, u"Y"_s, u"a3"_s}, {u"b0"_s, u"b1"_s, u"&nbsp;"_s, u"b3"_s}},
             {{QPoint(0, 1), u"ALIGN=CENTER VALIGN=TOP"_s},
              {QPoint(1, 1), u"ALIGN=LEFT"_s},
              {QPoint(2, 1), u"ALIGN=CENTER"_s},
              {QPoint(2, 2), u"ALIGN=CENTER"_s},
              {QPoint(3, 1), u"BGCOLOR=\"#123456\""_s}},
             {}},
        };

        for (const Case &tc : cases) {
            // A fresh model and view for each case, so one case's spans and hidden parts do not
            // carry into the next.
            QStandardItemModel model(2, 4);
            model.setHorizontalHeaderLabels({u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s});
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 4; ++c)
                    model.setItem(r, c, new QStandardItem(QStringLiteral("%1%2").arg(QChar(u'a' + r)).arg(c)));
            QTableView view;
            view.setLayoutDirection(Qt::RightToLeft);
            view.setModel(&model);
            // With four equal widths of 100, the spans come out as even percentages: three columns
            // give 300/400 = 75%, one gives 25%.
            for (int c = 0; c < 4; ++c)
                view.setColumnWidth(c, 100);
            tc.setup(model, view);

            const QString path = m_dir.filePath(QStringLiteral("case.html"));
            QString error;
            // The pointer overload reports failure through error, which the message shows.
            QVERIFY2(WriteGridAsHtml(&view, path, &error), qPrintable(error));
            const QString html = readUtf8(path);
            const auto rows = htmlRows(html);
            QList<QStringList> texts;
            for (const auto &row : rows) {
                QStringList t;
                for (const HtmlCell &c : row)
                    t << c.text;
                texts << t;
            }
            // On a mismatch the message includes the whole HTML, and QVERIFY2 returns. The
            // indexing below therefore only runs once the table has the expected shape.
            QVERIFY2(texts == tc.texts, qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(tc.name), html)));
            for (const auto &[at, attr] : tc.attrs)
                QVERIFY2(rows[at.y()][at.x()].attrs.contains(attr),
                         qPrintable(QStringLiteral("%1: %2 in %3").arg(QString::fromLatin1(tc.name), attr, rows[at.y()][at.x()].attrs)));
            for (const auto &[at, attr] : tc.noAttrs)
                QVERIFY2(!rows[at.y()][at.x()].attrs.contains(attr),
                         qPrintable(QStringLiteral("%1: no %2 in %3").arg(QString::fromLatin1(tc.name), attr, rows[at.y()][at.x()].attrs)));
            // Font colour and bold sit inside the cell, where htmlRows strips tags, so they are
            // checked on the raw HTML.
            if (QByteArray(tc.name).startsWith("explicit")) {
                QVERIFY(html.contains(QLatin1String("COLOR=\"#ABCDEF\">a3")));
                QVERIFY(html.contains(QLatin1String("<B>b0</B>")));
            }
        }
    }

    // An unwritable path: false, a reason, no file; an old file stays.
    void htmlWriteFailure()
    {
        QStandardItemModel model(1, 1);
        QTableView view;
        view.setModel(&model);
        QString error;
        // A missing parent folder must give false with a reason.
        QVERIFY(!WriteGridAsHtml(&view, m_dir.filePath(QStringLiteral("missing/x.html")), &error));
        QVERIFY(!error.isEmpty());
        // The cast selects the QTableView pointer overload. A null view returns false without
        // creating the file.
        QVERIFY(!WriteGridAsHtml(static_cast<QTableView *>(nullptr), m_dir.filePath(QStringLiteral("null.html")), &error));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("null.html"))));
    }

    // Counted as numbers: digits with an optional leading sign, one decimal point, thousands
    // commas, or Persian digits. Not numbers: a second point, an inner sign, a lone sign or point,
    // empty text, slashes, spaces and exponents.
    void textIsNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("digits") << "7001" << true;
        QTest::newRow("minus, point") << "-12.5" << true;
        QTest::newRow("plus") << "+3" << true;
        QTest::newRow("thousands") << "1,500,000" << true;
        QTest::newRow("Persian digits") << "۱۲۳۴" << true;
        QTest::newRow("two points") << "1.2.3" << false;
        QTest::newRow("sign inside") << "12-5" << false;
        QTest::newRow("sign alone") << "-" << false;
        QTest::newRow("point alone") << "." << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("Shamsi date") << "1402/05/12" << false;
        QTest::newRow("space") << "12 5" << false;
        QTest::newRow("exponent") << "1e5" << false;
    }
    void textIsNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(GridTextIsNumber(text), number);
    }

    // ---- the spreadsheet writer itself ----

    // Values keep their types; texts are never numbers or formulas; numbers a
    // spreadsheet cannot hold exactly are written as text.
    void xlsxValueTypes()
    {
        // out is the JSON value the reader must print for the cell written from in.
        struct V {
            QVariant in;
            const char *type;
            QJsonValue out;
        };
        // 40000 characters is past the cell limit, so only the first 32767 are expected back.
        const QString longText(40000, QChar(0x06CC));
        const QList<V> values = {
            {QVariant(7001), "int", 7001},
            {QVariant(qlonglong(7000000001LL)), "int", 7000000001.0},
            {QVariant(2.5), "float", 2.5},
            {QVariant(QStringLiteral("0123")), "str", QStringLiteral("0123")},
            {QVariant(QStringLiteral("۱۲۳")), "str", QStringLiteral("۱۲۳")},
            {QVariant(QStringLiteral("=1+1")), "str", QStringLiteral("=1+1")},
            {QVariant(qlonglong(9007199254740993LL)), "str", QStringLiteral("9007199254740993")},
            {QVariant(std::nan("")), "str", QStringLiteral("nan")},
            {QVariant(true), "bool", true},
            {QVariant(QDate(2024, 3, 20)), "datetime", QStringLiteral("2024-03-20T00:00:00")},
            {QVariant(), "NoneType", QJsonValue::Null},
            {QVariant(kFamilyPersian + QStringLiteral("\n") + kFamilyArabic), "str", kFamilyPersian + QStringLiteral("\n") + kFamilyArabic},
        };
        XlsxSheet sheet;
        // One value per row in column A, so values[i] ends up in row i+1.
        for (const V &v : values)
            sheet.rows.append({valueCell(v.in)});
        sheet.rows.append({valueCell(longText)});
        const QString path = m_dir.filePath(QStringLiteral("types.xlsx"));
        QString error;
        QVERIFY2(WriteXlsx(path, {sheet}, &error), qPrintable(error));
        READ_XLSX(book, path);
        const QJsonObject s = book[0].toObject();
        for (int i = 0; i < values.size(); ++i) {
            const QJsonObject c = cellOf(s, QStringLiteral("A%1").arg(i + 1));
            QCOMPARE(c[QStringLiteral("t")].toString(), QString::fromLatin1(values[i].type));
            QVERIFY2(c[QStringLiteral("v")] == values[i].out, qPrintable(QStringLiteral("row %1: %2").arg(i + 1).arg(c[QStringLiteral("v")].toVariant().toString())));
        }
        // The longest text a cell holds.
        QCOMPARE(cellOf(s, QStringLiteral("A%1").arg(values.size() + 1))[QStringLiteral("v")].toString(), longText.left(32767));
    }

    // Colours (black included), bold, borders, merges, widths, direction,
    // sheet names.
    void xlsxLooksAndSheets()
    {
        // Sheet a has 300 rows of 3 cells: column 0 is filled with kMarked, and column 1 has a
        // black bold font. borders is on for every cell.
        XlsxSheet a;
        a.name = QStringLiteral("پرسنل");
        a.borders = true;
        for (int r = 0; r < 300; ++r) {
            QList<XlsxCell> row;
            for (int c = 0; c < 3; ++c) {
                XlsxCell cell = valueCell(QStringLiteral("x%1").arg(c));
                if (c == 0)
                    cell.background = kMarked;
                if (c == 1) {
                    cell.foreground = QColor(Qt::black);
                    cell.bold = true;
                }
                row << cell;
            }
            a.rows << row;
        }
        // QRect takes x = column, y = row, width and height. So (0, 300, 3, 1) is sheet row 301
        // across columns A to C, which is A301:C301. Its cell still gets a border.
        a.merges << QRect(0, 300, 3, 1);   // a row below the data, merged over three columns
        // A width of 0 leaves column B without a custom width; A and C keep roughly 20 and 5.
        a.columnWidths = {20, 0, 5};
        XlsxSheet b;
        // A repeated name gets " (2)" appended.
        b.name = QStringLiteral("پرسنل");          // the same name again
        b.rightToLeft = false;
        b.autoFit = true;
        b.rows = {{valueCell(QStringLiteral("کوتاه")), valueCell(QString(60, QChar(0x06A9)))}};
        XlsxSheet c;
        // The characters forbidden in sheet names become underscores, and the expected name is one
        // character shorter than this input.
        c.name = QStringLiteral("a/b:c*d?[e]'");
        XlsxSheet d;
        // Forty characters are cut to the 31 a sheet name may have.
        d.name = QString(40, QChar(0x06CC));

        const QString path = m_dir.filePath(QStringLiteral("looks.xlsx"));
        QString error;
        QVERIFY2(WriteXlsx(path, {a, b, c, d}, &error), qPrintable(error));
        READ_XLSX(book, path);
        QCOMPARE(book.size(), 4);
        const QJsonObject s1 = book[0].toObject(), s2 = book[1].toObject();
        QCOMPARE(s1[QStringLiteral("name")].toString(), QStringLiteral("پرسنل"));
        QCOMPARE(s2[QStringLiteral("name")].toString(), QStringLiteral("پرسنل (2)"));
        QCOMPARE(book[2].toObject()[QStringLiteral("name")].toString(), QStringLiteral("a_b_c_d__e_"));
        QCOMPARE(book[3].toObject()[QStringLiteral("name")].toString(), QString(31, QChar(0x06CC)));
        QVERIFY(s1[QStringLiteral("rtl")].toBool());
        QVERIFY(!s2[QStringLiteral("rtl")].toBool());

        QCOMPARE(cellOf(s1, QStringLiteral("A300"))[QStringLiteral("fill")].toString(), QStringLiteral("FFFFCC00"));
        // Black is written explicitly as FF000000 and is not dropped as a default colour.
        QCOMPARE(cellOf(s1, QStringLiteral("B1"))[QStringLiteral("font")].toString(), QStringLiteral("FF000000"));
        QVERIFY(cellOf(s1, QStringLiteral("B1"))[QStringLiteral("bold")].toBool());
        QCOMPARE(cellOf(s1, QStringLiteral("C1"))[QStringLiteral("border")].toString(), QStringLiteral("thin"));
        QCOMPARE(cellOf(s1, QStringLiteral("A301"))[QStringLiteral("border")].toString(), QStringLiteral("thin"));
        QCOMPARE(s1[QStringLiteral("merges")].toArray(), QJsonArray{QStringLiteral("A301:C301")});

        const QJsonObject w1 = s1[QStringLiteral("widths")].toObject();
        QVERIFY(std::abs(w1[QStringLiteral("A")].toDouble() - 20) < 1.0);
        QVERIFY(!w1.contains(QStringLiteral("B")));
        QVERIFY(std::abs(w1[QStringLiteral("C")].toDouble() - 5) < 1.0);
        const QJsonObject w2 = s2[QStringLiteral("widths")].toObject();
        // Autofit gives the 60-character column at least 60 units, while the short text stays
        // under 15.
        QVERIFY(w2[QStringLiteral("B")].toDouble() >= 60);
        QVERIFY(w2[QStringLiteral("A")].toDouble() < 15);
    }

    // A failed write leaves the old file as it was and no stray file behind.
    void xlsxFailureKeepsOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("overlap");
        // The merges A1:B1 and B1:C1 share B1, so the write fails on a file that already exists.
        QTest::newRow("overlapping merges") << "old.xlsx" << true;
        // With no folder, no old file is created, and the check is only that nothing appears.
        QTest::newRow("missing folder") << "missing/old.xlsx" << false;
    }
    void xlsxFailureKeepsOldFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, overlap);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (overlap) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        XlsxSheet sheet;
        sheet.rows = {{valueCell(1), valueCell(2), valueCell(3)}};
        if (overlap)
            sheet.merges = {QRect(0, 0, 2, 1), QRect(1, 0, 2, 1)};
        QString error;
        QVERIFY(!WriteXlsx(path, {sheet}, &error));
        QVERIFY(!error.isEmpty());
        if (overlap) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old"));
            // Only the old file remains, so no partial or temporary file was left beside it.
            QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("old.xlsx")});
        } else {
            QVERIFY(!QFile::exists(path));
        }
    }

    void xlsxColumnNames()
    {
        // Indexes are 0-based. 26 letters end at 25 (Z), two letters end at 26 + 676 - 1 = 701
        // (ZZ), and 16383 is XFD, the last column a sheet allows.
        const std::pair<int, const char *> names[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
        for (const auto &[col, name] : names)
            QCOMPARE(XlsxColumnName(col), QString::fromLatin1(name));
    }
};

// Builds the application object that the widgets and the modal dialog need, then runs every
// private slot in declaration order.
QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
