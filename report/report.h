#pragma once
// The banded report engine.
//
// A report is a class derived from Report whose constructor describes its
// sections and controls; the engine reads the rows (a SELECT on a connection,
// rows handed over, or rows supplied one by one through FetchData), raises
// the events and lays the sections out into pages (reportpages.h).
//
// Geometry is in points (1/72 inch). Reports are right-to-left: a control's
// `right` is its distance from the right edge of the printable area, so the
// first column of a list is the rightmost one; `Leading` alignment means the
// right side of the box and `Trailing` the left side. With rightToLeft off
// the same numbers are read from the left edge instead.
//
// Order of events in a run:
//   Initialize (once, before the first run) - the data source is opened -
//   DataInitialize - ReportStart (may read Eof() and call Cancel()) -
//   per record: FetchData (unbound reports), group headers, detail, group
//   footers, each section: Format, BeforePrint, (placed), AfterPrint -
//   per page: page header Format ... page footer Format, PageEnd (with the
//   page to draw on) -
//   ReportEnd.

#include "report/reportpages.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class Connection;
struct RowSet;
class Report;
struct RptSubLayout; // a sub-report described as data (report/layoutformat.h)

enum class RptAlign { Leading, Center, Trailing };

enum class RptKind { Label, Field, Line, Box, Image, CheckBox, SubReport };

// Summaries of a field: the sum of its column or the number of rows.
enum class RptSummary { None, Sum, Count };
// Which rows a summary covers: those of the enclosing group (or of the whole
// report when there is none), or all rows so far whatever the groups.
enum class RptRunning { Group, All };

// Texts the engine fills itself. Date: today's Solar Hijri date as the
// control's format shows a stored date ("yyyy/mm/dd" when it has none);
// Time: the time of day as a QTime format gives it ("HH:mm" by default).
enum class RptSpecial { None, PageNumber, PageCount, PageNofM, Date, Time };

// Paper: A4 and A5, the 80-column continuous paper (8.5 x 11 in) and the
// 132-column one (14 7/8 x 11 in).
enum class RptPaper { A4, A5, Column80, Column132 };

enum RptNewPage { NoPageBreak = 0, PageBreakBefore = 1, PageBreakAfter = 2 };

class ReportControl {
public:
    RptKind kind = RptKind::Label;
    QString name;
    // right, top, width, height (points, `right` from the section's right edge).
    // A line goes from (right, top) to (right2, top2).
    qreal right = 0, top = 0, width = 0, height = 0;
    qreal right2 = 0, top2 = 0;

    QString text;      // a label's caption; a field's text once formatted
    QString dataField; // bound column (Field, Image, CheckBox)
    // Display format of a field: "#,##0" (thousands grouping, zero shown),
    // "##,###" (zero left empty), "0.00", "yyyy/mm/dd" (a stored Solar Hijri
    // date yyyymmdd shown with slashes), "yy/mm/dd"; "fa:" before any of
    // them (or "fa" alone) gives the text in Persian digits ("fa:#,##0":
    // ۱۲٬۵۰۰).
    QString format;
    // A text around the value: "%1" stands for it ("صفحه %1", "%1 از %2").
    QString pattern;
    RptAlign align = RptAlign::Leading;
    Qt::Alignment vAlign = Qt::AlignVCenter;
    bool wordWrap = false;
    bool canGrow = false; // the section grows when the text needs more lines
    // The font: the report's, unless `font` is set (hasFont); then family,
    // size and weight when given here.
    QFont font;
    bool hasFont = false;
    QString family;
    qreal fontSize = 0;
    int weightBold = -1; // -1 as the font, 0 regular, 1 bold
    QColor foreColor = Qt::black;
    QColor backColor;     // invalid: transparent
    bool border = false;  // frame around a label or field; a Box is always framed
    qreal penWidth = 0.5;
    bool visible = true;
    QImage image;

    RptSummary summary = RptSummary::None;
    RptRunning running = RptRunning::Group;
    RptSpecial special = RptSpecial::None;

    // A sub-report, made fresh for every printed instance of the section.
    std::function<std::unique_ptr<Report>(Report &host)> subReport;
    // The same sub-report as data, when it came from a saved layout (what
    // saving the layout again writes).
    std::shared_ptr<const RptSubLayout> subLayout;

    // The bound value of the current instance (set before Format).
    QVariant value;

    // Builders.
    ReportControl &named(const QString &n) { name = n; return *this; }
    ReportControl &aligned(RptAlign a) { align = a; return *this; }
    ReportControl &fmt(const QString &f) { format = f; return *this; }
    ReportControl &withPattern(const QString &p) { pattern = p; return *this; }
    ReportControl &bold(bool on = true);
    ReportControl &pointSize(qreal size);
    ReportControl &fontFamily(const QString &family);
    ReportControl &framed(bool on = true) { border = on; return *this; }
    ReportControl &filled(const QColor &c) { backColor = c; return *this; }
    ReportControl &colored(const QColor &c) { foreColor = c; return *this; }
    ReportControl &wrapping(bool grow = true) { wordWrap = true; canGrow = grow; return *this; }
    ReportControl &sum(RptRunning r = RptRunning::Group) { summary = RptSummary::Sum; running = r; return *this; }
    ReportControl &count(RptRunning r = RptRunning::Group) { summary = RptSummary::Count; running = r; return *this; }

private:
    friend class Report;
    friend class ReportSection;
    int m_column = -2;    // resolved column of dataField (-1: none)
    int m_resetLevel = -1; // summary restarts when this group level starts (-1: never)
    double m_sum = 0;
    qint64 m_count = 0;
};

enum class RptSectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

class ReportSection {
public:
    explicit ReportSection(RptSectionKind kind, Report *report) : m_kind(kind), m_report(report) {}
    ReportSection(const ReportSection &) = delete;
    ReportSection &operator=(const ReportSection &) = delete;

    RptSectionKind kind() const { return m_kind; }
    Report &report() const { return *m_report; }

    QString name;
    qreal height = 0;
    bool visible = true;
    int newPage = NoPageBreak;
    QColor backColor;
    // Detail only: instances placed in columns, the first column rightmost
    // (leftmost in a left-to-right report). Across then down fills a row of
    // columns before the next row; down then across fills a column down to
    // the page's bottom before the next column, and the next page after the
    // last column. Another section ends the columns below the longest one.
    int columnCount = 1;
    enum class ColumnOrder { AcrossThenDown, DownThenAcross };
    ColumnOrder columnOrder = ColumnOrder::AcrossThenDown;

    std::function<void(ReportSection &)> onFormat;
    std::function<void(ReportSection &)> onBeforePrint;
    std::function<void(ReportSection &)> onAfterPrint;

    ReportControl &label(const QString &text, qreal right, qreal top, qreal width, qreal height);
    ReportControl &field(const QString &dataField, qreal right, qreal top, qreal width, qreal height);
    ReportControl &line(qreal right, qreal top, qreal right2, qreal top2, qreal penWidth = 0.5);
    ReportControl &box(qreal right, qreal top, qreal width, qreal height);
    ReportControl &image(const QImage &image, qreal right, qreal top, qreal width, qreal height);
    ReportControl &imageField(const QString &dataField, qreal right, qreal top, qreal width, qreal height);
    ReportControl &checkBox(const QString &dataField, qreal right, qreal top, qreal width, qreal height);
    ReportControl &subReport(std::function<std::unique_ptr<Report>(Report &host)> make, qreal right, qreal top,
                             qreal width, qreal height);
    ReportControl &special(RptSpecial what, qreal right, qreal top, qreal width, qreal height);

    // By name; nullptr when there is none.
    ReportControl *control(const QString &name);
    // By name; a missing name is a fault of the layout (throws std::logic_error).
    ReportControl &operator[](const QString &name);
    std::deque<ReportControl> &controls() { return m_controls; }
    const std::deque<ReportControl> &controls() const { return m_controls; }

private:
    friend class Report;
    ReportControl &add(RptKind kind, qreal right, qreal top, qreal width, qreal height);
    RptSectionKind m_kind;
    Report *m_report;
    std::deque<ReportControl> m_controls;
};

struct ReportGroup {
    ReportGroup(Report *r, QStringList f)
        : fields(std::move(f)), header(RptSectionKind::GroupHeader, r), footer(RptSectionKind::GroupFooter, r)
    {
    }
    // The group changes when any of these columns changes.
    QStringList fields;
    ReportSection header;
    ReportSection footer;
};

// One column of a list (see Report::columns).
struct RptColumn {
    RptColumn(QString caption_, QString field_, qreal width_ = 60, QString format_ = {},
              RptAlign align_ = RptAlign::Leading, bool rowNumber_ = false, bool total_ = false)
        : caption(std::move(caption_)), field(std::move(field_)), width(width_), format(std::move(format_)),
          align(align_), rowNumber(rowNumber_), total(total_)
    {
    }
    QString caption;
    QString field;       // empty with rowNumber or an empty cell
    qreal width = 60;
    QString format;
    RptAlign align = RptAlign::Leading;
    bool rowNumber = false; // "رديف": the running row count of the group
    bool total = false;     // summed into the footer row, when there is one
    QString name;           // control name (default: the field)
};

struct RptColumnStyle {
    qreal right = 0;        // first column's distance from the right edge
    qreal headTop = 0;
    qreal headHeight = 18;
    qreal rowTop = 0;
    qreal rowHeight = 16;
    bool frames = true;     // a frame around every cell
    QColor headFill = QColor(225, 225, 225);
    bool headBold = true;
    qreal padding = 2;      // inner space between frame and text
};

// The page being finished, for drawing on at PageEnd (frame lines around
// the rows, a closing line under the last one): where its body began, where
// the last section placed on it ended and where its footer begins. x is
// measured as a control's `right`, from the printable area's reading edge;
// y in points from the top of the page. What is drawn joins the page's
// drawing list, so the preview, the printer and every file show it.
class ReportCanvas {
public:
    ReportCanvas(ReportPage &page, qreal left, qreal width, bool rightToLeft, qreal bodyTop, qreal y, qreal bodyBottom)
        : m_page(page), m_left(left), m_width(width), m_rtl(rightToLeft), m_bodyTop(bodyTop), m_y(y), m_bodyBottom(bodyBottom)
    {
    }
    qreal bodyTop() const { return m_bodyTop; }
    qreal y() const { return m_y; }
    qreal bodyBottom() const { return m_bodyBottom; }
    qreal width() const { return m_width; }
    ReportPage &page() { return m_page; }

    void line(qreal x1, qreal y1, qreal x2, qreal y2, qreal penWidth = 0.5, const QColor &color = Qt::black);
    void rect(qreal x, qreal top, qreal width, qreal height, qreal penWidth = 0.5, const QColor &fill = QColor());
    void text(const QString &text, qreal x, qreal top, qreal width, qreal height, const QFont &font,
              RptAlign align = RptAlign::Leading);

private:
    qreal pageX(qreal x) const { return m_rtl ? m_left + m_width - x : m_left + x; }
    ReportPage &m_page;
    qreal m_left, m_width;
    bool m_rtl;
    qreal m_bodyTop, m_y, m_bodyBottom;
};

class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    // ---- page ----
    RptPaper paper = RptPaper::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(28, 28, 28, 28); // points
    bool rightToLeft = true;
    QFont font;
    QString title;
    // Sets paper and orientation from the old paper codes (9 A4, 11 A5, 1 the
    // 80-column and 39 the 132-column paper); false for another code.
    bool setPaperCode(int code);
    static QSizeF paperSize(RptPaper paper, QPageLayout::Orientation orientation); // points
    QSizeF pageSize() const { return paperSize(paper, orientation); }
    qreal printableWidth() const;

    // ---- sections ----
    ReportSection &reportHeader() { return m_reportHeader; }
    ReportSection &pageHeader() { return m_pageHeader; }
    ReportSection &detail() { return m_detail; }
    ReportSection &pageFooter() { return m_pageFooter; }
    ReportSection &reportFooter() { return m_reportFooter; }
    const ReportSection &reportHeader() const { return m_reportHeader; }
    const ReportSection &pageHeader() const { return m_pageHeader; }
    const ReportSection &detail() const { return m_detail; }
    const ReportSection &pageFooter() const { return m_pageFooter; }
    const ReportSection &reportFooter() const { return m_reportFooter; }
    // Adds the next (inner) group level.
    ReportGroup &addGroup(const QStringList &fields);
    ReportGroup &addGroup(const QString &field) { return addGroup(QStringList{field}); }
    ReportGroup &group(int level) { return *m_groups.at(level); }
    const ReportGroup &group(int level) const { return *m_groups.at(level); }
    int groupCount() const { return static_cast<int>(m_groups.size()); }

    // A list laid out from the right: captions in `head`, one bound cell per
    // column in `row`; with `foot`, the totals of the columns marked `total`
    // under their columns. Returns the width used.
    qreal columns(ReportSection &head, ReportSection &row, const QList<RptColumn> &cols,
                  const RptColumnStyle &style = {}, ReportSection *foot = nullptr);

    // ---- data ----
    // A SELECT (or a procedure call) on a connection, with bound values.
    void setSource(Connection &connection, const QString &sql, const QVariantList &binds = {});
    // Rows read elsewhere.
    void setRecordset(const RowSet &rows);
    // Unbound: FetchData supplies the rows, setting these fields.
    void setUnbound(const QStringList &fields);
    Connection *connection() const { return m_connection; }
    QString source() const { return m_sql; }

    // The current record. Unknown names give an invalid QVariant.
    QVariant value(const QString &field) const;
    // In FetchData: a field of the row being supplied.
    void setValue(const QString &field, const QVariant &value);
    // No (more) rows. Valid from ReportStart on.
    bool Eof() const;
    int rowCount() const; // -1 for unbound reports
    // The rows read (the SELECT's, or those handed over) and their columns,
    // from DataInitialize on; no rows for unbound reports.
    const QList<QVariantList> &heldRows() const { return m_rows; }
    const QStringList &fieldNames() const { return m_columns; }
    int rowIndex() const { return m_rowIndex; }

    // ---- events ----
    std::function<void(Report &)> onInitialize;
    std::function<void(Report &)> onDataInitialize;
    std::function<void(Report &)> onReportStart;
    std::function<void(Report &, bool &eof)> onFetchData;
    // After the page footer, with the page to draw on.
    std::function<void(Report &, ReportCanvas &page)> onPageEnd;
    std::function<void(Report &)> onReportEnd;
    std::function<void(Report &, const QString &caption)> onToolbarClick;
    // The report window's: a key pressed in it (Qt::Key_F1 for the help;
    // true when the report took the key), and the window becoming the
    // active one.
    std::function<bool(Report &, int key, Qt::KeyboardModifiers modifiers)> onKeyDown;
    std::function<void(Report &)> onActivate;

    // ---- running ----
    // Abandons the report before it runs (from Initialize or ReportStart).
    void Cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }
    // Ends a running report after the page being laid out.
    void Stop() { m_stopped = true; }
    bool stopped() const { return m_stopped; }
    bool running() const { return m_running; }

    // Raises Initialize (once).
    void Initialize();
    // Opens the data and raises DataInitialize and ReportStart. False when
    // the report was cancelled, or is empty and checkEmpty is set (after the
    // empty message).
    bool start();
    // Lays out the pages (after start()); emits pageAdded after each page.
    void render();
    // start() and render(); false when cancelled.
    bool run();

    // Empty reports: the message and its title; off for reports that print
    // an empty page (and for sub-reports).
    bool checkEmpty = true;
    QString emptyText;
    QString emptyTitle;
    // Lets the application handle its events between two pages.
    bool processEventsBetweenPages = false;

    int pageNumber() const { return m_pageNumber; }
    int pageCount() const { return m_document.count(); }
    ReportDocument &pages() { return m_document; }
    const ReportDocument &pages() const { return m_document; }

    // ---- window (read by the report window) ----
    struct Toolbar {
        QStringList tools; // our own tools, by caption, after the engine's
        QFont font;
        bool visible = true;
    } toolbar;
    int zoom = -1; // -1: page width; -2: whole page; else percent
    QStringList localized; // 0 page list, 1 page width, 2 whole page
    void Localize(int index, const QString &text);

    // Where the engine's messages go (an empty report, a failing export):
    // the program's prompts, installed at start; the log without them.
    static std::function<void(const QString &text, const QString &title)> &messageHook();
    static void showMessage(const QString &text, const QString &title);

    // Formats a value as a field with `format` shows it.
    static QString formatValue(const QVariant &value, const QString &format);

signals:
    void pageAdded(int pageNumber);
    // Rows done of all rows (total -1 when unknown).
    void progress(int done, int total);
    void finished();

private:
    struct Slice {
        qreal height = 0;
        QList<ReportItem> items; // y from the slice's top, x from the printable area's left
    };
    void prepare();
    bool fetch(); // moves to the next row; false at the end
    void resolveControls(ReportSection &s);
    void bindValues(ReportSection &s);
    void accumulate();
    void resetSummaries(int level);
    QString controlText(const ReportControl &c) const;
    std::vector<Slice> buildInstance(ReportSection &s, qreal width);
    void emitItems(ReportSection &s, qreal width, qreal dy, QList<ReportItem> &out, qreal &height,
                   std::vector<Slice> *subSlices);
    void placeSection(ReportSection &s);
    void openPage();
    void closePage();
    bool nextPage();
    qreal bodyBottom() const;
    std::vector<Slice> renderAsSubReport(qreal width);
    QVariant groupKey(int level, const QVariantList &row) const;

    ReportSection m_reportHeader{RptSectionKind::ReportHeader, this};
    ReportSection m_pageHeader{RptSectionKind::PageHeader, this};
    ReportSection m_detail{RptSectionKind::Detail, this};
    ReportSection m_pageFooter{RptSectionKind::PageFooter, this};
    ReportSection m_reportFooter{RptSectionKind::ReportFooter, this};
    std::vector<std::unique_ptr<ReportGroup>> m_groups;

    Connection *m_connection = nullptr;
    QString m_sql;
    QVariantList m_binds;
    enum class Mode { None, Sql, Rows, Unbound } m_mode = Mode::None;
    QStringList m_columns;
    QList<QVariantList> m_rows;
    QVariantList m_current, m_next;
    QVariantList m_supplied;
    bool m_hasCurrent = false, m_hasNext = false, m_endReached = false;
    int m_rowIndex = -1, m_readIndex = 0;

    bool m_initialized = false, m_started = false, m_cancelled = false, m_stopped = false, m_running = false;
    int m_pageNumber = 0;
    ReportDocument m_document;
    ReportPage *m_page = nullptr;
    qreal m_y = 0;
    qreal m_bodyTop = 0; // below the page header
    bool m_pageHasBody = false;
    bool m_breakPending = false;
    void endDetailColumns();
    int m_detailColumn = 0;
    qreal m_detailRowTop = 0, m_detailRowHeight = 0;
    bool m_downOpen = false; // columns filled down then across, begun on this page
    qreal m_downY = 0;       // where the next instance goes in the current column
    bool m_asSubReport = false;
    qreal m_bodyWidth = 0;
    std::vector<Slice> *m_subOut = nullptr;
    std::vector<ReportControl *> m_summaries;
};

// The width of the printable area of a report's page.
inline qreal Report::printableWidth() const
{
    return pageSize().width() - margins.left() - margins.right();
}
