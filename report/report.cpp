/*
 * Builds banded reports and runs them into a ReportDocument of pages holding placed text, line,
 * box, image and check items. Sections get their controls through the ReportSection builders, and
 * rows come from an SQL query, a copied row set or an onFetchData callback, always read one row
 * ahead. start() loads the data and the first row; render() then walks the rows, placing group
 * headers, details and group footers and keeping summaries. placeSection, openPage and closePage
 * handle page breaks, page headers and footers, and detail columns. A sub-report is a child Report
 * whose renderAsSubReport slices emitItems splices into the host section.
 */
#include "report/report.h"

#include "calendar/shamsi.h"
#include "db/connection.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

// ---------------------------------------------------------------- controls

ReportControl &ReportControl::bold(bool on)
{
    // Stored as 1 or 0. emitItems changes the font's weight only when this is 0 or more, so a
    // negative value leaves the weight of the item's base font as it is.
    weightBold = on ? 1 : 0;
    return *this;
}

ReportControl &ReportControl::pointSize(qreal size)
{
    // emitItems applies the size only when it is above zero; zero or less keeps the base font's
    // size.
    fontSize = size;
    return *this;
}

ReportControl &ReportControl::fontFamily(const QString &f)
{
    // An empty family keeps the base font's family; emitItems sets it only when non-empty.
    family = f;
    return *this;
}

// Every builder below goes through here. The section is never shrunk, only grown to reach the
// control's bottom: a 16-point section given a control at top 10 with height 12 becomes 22 points
// high.
ReportControl &ReportSection::add(RptKind kind, qreal right, qreal top, qreal width, qreal height)
{
    ReportControl &c = m_controls.emplace_back();
    c.kind = kind;
    c.right = right;
    c.top = top;
    c.width = width;
    c.height = height;
    if (this->height < top + height)
        this->height = top + height;
    return c;
}

ReportControl &ReportSection::label(const QString &text, qreal right, qreal top, qreal width, qreal height)
{
    // Label text is drawn as given; no column is bound to it.
    ReportControl &c = add(RptKind::Label, right, top, width, height);
    c.text = text;
    return c;
}

ReportControl &ReportSection::field(const QString &dataField, qreal right, qreal top, qreal width, qreal height)
{
    // The name defaults to the column, so control() and operator[] find a field by its column name
    // unless named() changes it.
    ReportControl &c = add(RptKind::Field, right, top, width, height);
    c.dataField = dataField;
    c.name = dataField;
    return c;
}

ReportControl &ReportSection::line(qreal right, qreal top, qreal right2, qreal top2, qreal penWidth)
{
    // The bounding box goes to add() only so that the section grows to enclose the line. The
    // stored right and top are then overwritten with the first end point. For line(100, 20, 40,
    // 5), add() sees right 40, top 5, width 60 and height 15, the section reaches 20, and the
    // control keeps (100, 20) to (40, 5).
    ReportControl &c = add(RptKind::Line, std::min(right, right2), std::min(top, top2), std::abs(right2 - right),
                           std::abs(top2 - top));
    c.right = right;
    c.top = top;
    c.right2 = right2;
    c.top2 = top2;
    c.penWidth = penWidth;
    return c;
}

ReportControl &ReportSection::box(qreal right, qreal top, qreal width, qreal height)
{
    ReportControl &c = add(RptKind::Box, right, top, width, height);
    // A box is framed by default; its fill comes from the control's background colour.
    c.border = true;
    return c;
}

ReportControl &ReportSection::image(const QImage &img, qreal right, qreal top, qreal width, qreal height)
{
    // A picture fixed in the layout; emitItems uses c.image because dataField is empty.
    ReportControl &c = add(RptKind::Image, right, top, width, height);
    c.image = img;
    return c;
}

ReportControl &ReportSection::imageField(const QString &dataField, qreal right, qreal top, qreal width, qreal height)
{
    // With dataField set, emitItems draws the image held by the column's value in each row, as raw
    // bytes or as anything convertible to QImage.
    ReportControl &c = add(RptKind::Image, right, top, width, height);
    c.dataField = dataField;
    c.name = dataField;
    return c;
}

ReportControl &ReportSection::checkBox(const QString &dataField, qreal right, qreal top, qreal width, qreal height)
{
    // The box is ticked when the column's value passes isTrue; the control's text is its caption.
    ReportControl &c = add(RptKind::CheckBox, right, top, width, height);
    c.dataField = dataField;
    c.name = dataField;
    return c;
}

ReportControl &ReportSection::subReport(std::function<std::unique_ptr<Report>(Report &)> make, qreal right, qreal top,
                                        qreal width, qreal height)
{
    ReportControl &c = add(RptKind::SubReport, right, top, width, height);
    // The factory is called again each time the section is laid out, with the host report, so it
    // can read the host's current row; a null result leaves the sub-report empty.
    c.subReport = std::move(make);
    return c;
}

ReportControl &ReportSection::special(RptSpecial what, qreal right, qreal top, qreal width, qreal height)
{
    // Specials are Field controls so that they take the text path in emitItems; bindValues skips
    // them and controlText makes their text at layout time.
    ReportControl &c = add(RptKind::Field, right, top, width, height);
    c.special = what;
    return c;
}

ReportControl *ReportSection::control(const QString &name)
{
    // The first control whose name matches without regard to letter case wins; nullptr when none
    // does.
    for (ReportControl &c : m_controls)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

ReportControl &ReportSection::operator[](const QString &name)
{
    if (ReportControl *c = control(name))
        return *c;
    // Unlike control(), a missing name is an error here, thrown as std::logic_error carrying the
    // name.
    throw std::logic_error((QStringLiteral("report section has no control ") + name).toStdString());
}

// ---------------------------------------------------------------- page end

void ReportCanvas::line(qreal x1, qreal y1, qreal x2, qreal y2, qreal penWidth, const QColor &color)
{
    ReportItem it;
    it.kind = ReportItem::Line;
    // Only the x coordinates pass through pageX; y values are used as given.
    it.rect = QRectF(QPointF(pageX(x1), y1), QPointF(pageX(x2), y2));
    it.penWidth = penWidth;
    it.color = color;
    m_page.items.append(std::move(it));
}

void ReportCanvas::rect(qreal x, qreal top, qreal width, qreal height, qreal penWidth, const QColor &fill)
{
    ReportItem it;
    it.kind = ReportItem::Rect;
    const qreal a = pageX(x), b = pageX(x + width);
    // Whichever mapped edge is smaller becomes the left one, so the rectangle keeps a positive
    // width whichever way pageX runs.
    it.rect = QRectF(std::min(a, b), top, width, height);
    it.penWidth = penWidth;
    // A zero pen width gives a fill with no frame.
    it.border = penWidth > 0;
    it.fill = fill;
    m_page.items.append(std::move(it));
}

void ReportCanvas::text(const QString &text, qreal x, qreal top, qreal width, qreal height, const QFont &font, RptAlign align)
{
    ReportItem it;
    it.kind = ReportItem::Text;
    const qreal a = pageX(x), b = pageX(x + width);
    it.rect = QRectF(std::min(a, b), top, width, height);
    it.text = text;
    it.font = font;
    // Leading and Trailing follow the reading direction: in a right-to-left canvas Leading is the
    // right edge. AlignAbsolute keeps Qt from mirroring Left and Right again by layout direction.
    int h = Qt::AlignHCenter;
    if (align == RptAlign::Leading)
        h = m_rtl ? Qt::AlignRight : Qt::AlignLeft;
    else if (align == RptAlign::Trailing)
        h = m_rtl ? Qt::AlignLeft : Qt::AlignRight;
    it.flags = h | Qt::AlignVCenter | Qt::AlignAbsolute;
    m_page.items.append(std::move(it));
}

// ---------------------------------------------------------------- report

Report::Report(QObject *parent) : QObject(parent)
{
    // Defaults of every report; a loaded layout or the caller's code may replace them after
    // construction.
    font = QFont(QStringLiteral("Tahoma"), 9);
    toolbar.font = QFont(QStringLiteral("Tahoma"), 8);
    emptyText = QStringLiteral("اطلاعاتي براي چاپ وجود ندارد");
    emptyTitle = QStringLiteral("سيستم پرسنلي");
    localized = {QStringLiteral("فهرست"), QStringLiteral("عرض صفحه"), QStringLiteral("كل صفحه")};
}

Report::~Report() = default;

// Sizes are in points. The A sizes come from QPageSize; the two column papers are given in inches
// times 72.
QSizeF Report::paperSize(RptPaper paper, QPageLayout::Orientation orientation)
{
    QSizeF s;
    switch (paper) {
    case RptPaper::A4:
        s = QPageSize(QPageSize::A4).size(QPageSize::Point);
        break;
    case RptPaper::A5:
        s = QPageSize(QPageSize::A5).size(QPageSize::Point);
        break;
    case RptPaper::Column80:
        // 8.5 by 11 inches at 72 points per inch is 612 by 792 points.
        s = QSizeF(8.5 * 72, 11 * 72);
        break;
    case RptPaper::Column132:
        // 14.875 by 11 inches gives 1071 by 792 points.
        s = QSizeF(14.875 * 72, 11 * 72);
        break;
    }
    if (orientation == QPageLayout::Landscape)
        s.transpose();
    return s;
}

bool Report::setPaperCode(int code)
{
    // Only these four codes are known; any other returns false and leaves paper unchanged.
    switch (code) {
    case 9: paper = RptPaper::A4; return true;
    case 11: paper = RptPaper::A5; return true;
    case 1: paper = RptPaper::Column80; return true;
    case 39: paper = RptPaper::Column132; return true;
    default: return false;
    }
}

void Report::Localize(int index, const QString &text)
{
    // The list is padded with empty strings up to the index: with three entries, Localize(5, t)
    // appends three, and entry 5 becomes t.
    while (localized.size() <= index)
        localized.append(QString());
    localized[index] = text;
}

std::function<void(const QString &, const QString &)> &Report::messageHook()
{
    // A function-local static, so one hook is shared by every report in the process; while it is
    // empty, messages go to qWarning.
    static std::function<void(const QString &, const QString &)> hook;
    return hook;
}

void Report::showMessage(const QString &text, const QString &title)
{
    if (messageHook()) {
        messageHook()(text, title);
        return;
    }
    // Without a program's prompts (the command-line tool) the message goes
    // to the log.
    qWarning("%s: %s", qPrintable(title), qPrintable(text));
}

ReportGroup &Report::addGroup(const QStringList &fields)
{
    // Groups are numbered by the order they are added, outermost first; that index is the level
    // used by render, prepare and resetSummaries. Each group lives in its own allocation, so the
    // returned reference stays valid while more groups are added.
    m_groups.push_back(std::make_unique<ReportGroup>(this, fields));
    return *m_groups.back();
}

// Lays out a table: each column gets a caption in head, a cell in row and, when it has a total, a
// sum in foot, side by side from style.right. With style.right 10 and widths 50 and 80, the cells
// stand at 10 and 60 and the result is 130, the table's width. Controls are named "lbl", the
// column's name, and "sum" plus the name, the name falling back to the field.
qreal Report::columns(ReportSection &head, ReportSection &row, const QList<RptColumn> &cols,
                      const RptColumnStyle &style, ReportSection *foot)
{
    qreal x = style.right;
    for (const RptColumn &col : cols) {
        const QString name = col.name.isEmpty() ? col.field : col.name;
        ReportControl &h = head.label(col.caption, x, style.headTop, col.width, style.headHeight)
                               .aligned(RptAlign::Center)
                               .framed(style.frames)
                               .named(QStringLiteral("lbl") + name);
        // A caption longer than its column takes more lines; the caption
        // row grows to them.
        h.wordWrap = true;
        h.canGrow = true;
        if (style.headBold)
            h.bold();
        if (style.headFill.isValid())
            h.filled(style.headFill);
        if (col.rowNumber) {
            // A row-number column is a count with no field: its count, kept per group by prepare
            // and accumulate, numbers the rows.
            row.field(QString(), x, style.rowTop, col.width, style.rowHeight)
                .count()
                .aligned(RptAlign::Center)
                .framed(style.frames)
                .named(name.isEmpty() ? QStringLiteral("rowNumber") : name);
        } else {
            row.field(col.field, x, style.rowTop, col.width, style.rowHeight)
                .fmt(col.format)
                .aligned(col.align)
                .framed(style.frames)
                .named(name);
        }
        if (foot && col.total)
            foot->field(col.field, x, 0, col.width, style.rowHeight)
                .fmt(col.format)
                .aligned(col.align)
                .sum()
                .framed(style.frames)
                .bold()
                .named(QStringLiteral("sum") + name);
        x += col.width;
    }
    return x - style.right;
}

// ---- data

void Report::setSource(Connection &connection, const QString &sql, const QVariantList &binds)
{
    // Nothing is read here; start() runs the query. Only the connection's address is kept, so the
    // Connection has to outlive the run.
    m_connection = &connection;
    m_sql = sql;
    m_binds = binds;
    m_mode = Mode::Sql;
}

void Report::setRecordset(const RowSet &rows)
{
    // The rows are copied now; later changes to the RowSet are not seen.
    m_columns = rows.columns;
    m_rows = rows.rows;
    m_mode = Mode::Rows;
}

void Report::setUnbound(const QStringList &fields)
{
    // Rows will come from onFetchData; these names are the first columns, and setValue adds any
    // other one it is given.
    m_columns = fields;
    m_mode = Mode::Unbound;
}

namespace {
// A column by name: the one spelt exactly so first (layouts whose rows have
// columns differing only in letter case, such as "R" and "r"), else the
// first that matches without regard to case.
int columnOf(const QStringList &columns, const QString &name)
{
    // An empty name never matches, which is what leaves unbound controls with a column of -1.
    if (name.isEmpty())
        return -1;
    const qsizetype exact = columns.indexOf(name);
    if (exact >= 0)
        return static_cast<int>(exact);
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

QVariant Report::value(const QString &field) const
{
    // A name that matches no column gives an invalid QVariant.
    const int i = columnOf(m_columns, field);
    if (i < 0)
        return {};
    // Before the first fetch (as in onReportStart) m_hasCurrent is false, so the look-ahead row
    // answers: the first row of the report.
    const QVariantList &row = m_hasCurrent ? m_current : m_next;
    return i < row.size() ? row[i] : QVariant();
}

void Report::setValue(const QString &field, const QVariant &value)
{
    // Writes into m_supplied, which fetch() resets to blanks before each onFetchData call and then
    // copies as the next row; so values set outside that callback are lost at the next fetch. An
    // unknown field becomes a new column at the end.
    int i = columnOf(m_columns, field);
    if (i < 0) {
        m_columns.append(field);
        i = static_cast<int>(m_columns.size()) - 1;
    }
    while (m_supplied.size() <= i)
        m_supplied.append(QVariant());
    m_supplied[i] = value;
}

bool Report::Eof() const
{
    // True once there is no look-ahead row, even while the current row is still being printed.
    return !m_hasNext;
}

int Report::rowCount() const
{
    // Unbound sources give -1 because the count is unknown until onFetchData reports the end; a
    // report with no source gives 1, the single empty row that render walks once.
    switch (m_mode) {
    case Mode::Sql:
    case Mode::Rows:
        return static_cast<int>(m_rows.size());
    case Mode::None:
        return 1;
    case Mode::Unbound:
        break;
    }
    return -1;
}

// Moves the look-ahead row into the current one and reads the next. It returns false only when
// there was no look-ahead row; running dry while reading ahead still returns true and leaves Eof()
// true for the row just made current.
bool Report::fetch()
{
    if (!m_hasNext)
        return false;
    m_current = m_next;
    m_hasCurrent = true;
    ++m_rowIndex;
    // Read one row ahead: group footers need to know the next row.
    m_hasNext = false;
    switch (m_mode) {
    case Mode::Sql:
    case Mode::Rows:
        if (m_readIndex < m_rows.size()) {
            m_next = m_rows[m_readIndex++];
            m_hasNext = true;
        }
        break;
    case Mode::Unbound: {
        // Once onFetchData has reported the end it is not called again, and without onFetchData an
        // unbound report has no rows.
        if (m_endReached || !onFetchData)
            break;
        bool eof = false;
        m_supplied = QVariantList(m_columns.size());
        onFetchData(*this, eof);
        if (eof) {
            m_endReached = true;
            break;
        }
        m_next = m_supplied;
        m_hasNext = true;
        break;
    }
    // With no source m_hasNext stays false, so the one empty row set up by start() is the only
    // one.
    case Mode::None:
        break;
    }
    return true;
}

// ---- running

void Report::Initialize()
{
    // Runs onInitialize once for the life of the report, not on every start().
    if (m_initialized)
        return;
    m_initialized = true;
    if (onInitialize)
        onInitialize(*this);
}

// Clears the state of any earlier run, loads the rows, and reads the first one into the look-ahead
// slot so that onReportStart and Eof() can see whether there is data. start() itself does not
// clear m_cancelled, so a report cancelled before this returns false here.
bool Report::start()
{
    Initialize();
    m_document.clear();
    m_stopped = false;
    m_started = false;
    m_hasCurrent = m_hasNext = m_endReached = false;
    m_rowIndex = -1;
    m_readIndex = 0;
    if (m_cancelled)
        return false;
    if (m_mode == Mode::Sql) {
        // Sql mode reads every row of the query into memory at start, before onDataInitialize
        // runs.
        const RowSet rows = m_connection->rows(m_sql, m_binds);
        m_columns = rows.columns;
        m_rows = rows.rows;
    }
    if (onDataInitialize)
        onDataInitialize(*this);
    // The first row, so that ReportStart can see whether there is one.
    m_hasNext = true;
    m_hasCurrent = false;
    m_current.clear();
    if (m_mode == Mode::None) {
        m_next.clear();
    } else {
        m_rowIndex = -2; // fetch() moves it to -1 while reading the first row
        fetch();
        // fetch() copied the empty m_next into the current row; clearing it again keeps value()
        // reading the look-ahead row until render fetches.
        m_hasCurrent = false;
        m_current.clear();
    }
    m_rowIndex = -1;
    if (onReportStart)
        onReportStart(*this);
    // Only a top-level report with checkEmpty set and no first row shows emptyText and cancels; a
    // sub-report with no rows just renders nothing of its own.
    if (!m_cancelled && checkEmpty && !m_asSubReport && Eof()) {
        showMessage(emptyText, emptyTitle);
        Cancel();
    }
    m_started = !m_cancelled;
    return m_started;
}

bool Report::run()
{
    // start() must succeed before render(); render() does nothing when the report did not start.
    if (!start())
        return false;
    render();
    return true;
}

// Prepares every control for a run: finds its column once, zeroes its summary, and for summaries
// picks the group level at which they restart. A sum in the detail follows the innermost group;
// one in a group header or footer follows that group; one in any other section gets -1 and runs
// across the whole report, as does every running "all" summary.
void Report::prepare()
{
    m_summaries.clear();
    const int inner = groupCount() - 1;
    auto visit = [&](ReportSection &s, int level) {
        for (ReportControl &c : s.controls()) {
            // -1 when the field is empty or absent; bindValues then leaves the control to the
            // layout's own code.
            c.m_column = columnOf(m_columns, c.dataField);
            c.m_sum = 0;
            c.m_count = 0;
            if (c.summary == RptSummary::None)
                continue;
            if (c.running == RptRunning::All)
                c.m_resetLevel = -1;
            else if (s.kind() == RptSectionKind::Detail)
                c.m_resetLevel = inner;
            else
                c.m_resetLevel = level;
            m_summaries.push_back(&c);
        }
    };
    visit(m_reportHeader, -1);
    visit(m_pageHeader, -1);
    for (int l = 0; l < groupCount(); ++l) {
        visit(m_groups[l]->header, l);
        visit(m_groups[l]->footer, l);
    }
    visit(m_detail, -1);
    visit(m_pageFooter, -1);
    visit(m_reportFooter, -1);
}

namespace {
// Null or invalid counts as 0. Strings lose ASCII commas and U+066C before parsing, so "1,250"
// sums as 1250, and text that doesn't parse adds 0.
double numberOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString();
        s.remove(QLatin1Char(',')).remove(QChar(0x066C));
        return s.trimmed().toDouble();
    }
    return v.toDouble();
}

// Only the integer and floating types count; numbers held as text are not numbers here.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A bool is taken as it is. Otherwise the trimmed text must be "true" in any letter case or parse
// as a non-zero number: "2" ticks the box, while "0.0", "yes" and an empty value leave it empty.
bool isTrue(const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString s = v.toString().trimmed();
    if (s.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok && d != 0;
}
} // namespace

// Called once per row, after group headers and before the detail, so the detail and the footers
// that follow already include the row. Every summary counts the row; only sums with a known column
// add its value.
void Report::accumulate()
{
    for (ReportControl *c : m_summaries) {
        ++c->m_count;
        if (c->summary == RptSummary::Sum && c->m_column >= 0 && c->m_column < m_current.size())
            c->m_sum += numberOf(m_current[c->m_column]);
    }
}

void Report::resetSummaries(int level)
{
    for (ReportControl *c : m_summaries)
        if (c->m_resetLevel >= level && c->m_resetLevel >= 0) {
            c->m_sum = 0;
            c->m_count = 0;
        }
}

// The key is the list of the group's field values in the row; a field with no column adds an
// invalid QVariant, so it never breaks the group. render compares keys of the current and the next
// row.
QVariant Report::groupKey(int level, const QVariantList &row) const
{
    QVariantList key;
    for (const QString &f : m_groups[level]->fields) {
        const int i = columnOf(m_columns, f);
        key.append(i >= 0 && i < row.size() ? row[i] : QVariant());
    }
    return key;
}

QString Report::formatValue(const QVariant &value, const QString &format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // "fa:" before a format (or "fa" alone): the same text in Persian digits,
    // with the Persian thousands and decimal signs in numbers.
    if (format.compare(QLatin1String("fa"), Qt::CaseInsensitive) == 0 || format.startsWith(QLatin1String("fa:"), Qt::CaseInsensitive)) {
        // For "fa" alone mid(3) is empty, which formats as with no format.
        const QString rest = format.mid(3);
        // Signs are swapped only for a purely numeric format, so a date's slashes and other
        // characters stay; digits are always swapped. "fa:#,##0" with 1234.5 gives "1,235", then
        // Persian digits with U+066C as the comma.
        const bool number = !rest.isEmpty() && std::all_of(rest.begin(), rest.end(), [](QChar c) { return QStringLiteral("#0,.").contains(c); });
        QString out = formatValue(value, rest);
        for (QChar &c : out) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                c = QChar(0x06F0 + (c.unicode() - u'0'));
            else if (number && c == QLatin1Char(','))
                c = QChar(0x066C);
            else if (number && c == QLatin1Char('.'))
                c = QChar(0x066B);
        }
        return out;
    }
    if (format.isEmpty()) {
        // With no format a whole double prints without decimals and any other with two: 3.0 gives
        // "3", 2.5 gives "2.50".
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
            return QString::number(value.toDouble(), 'f', 0 == std::fmod(value.toDouble(), 1.0) ? 0 : 2);
        return value.toString();
    }
    const QString f = format.toLower();
    // Only these two date formats are recognised, in any letter case. The value is stripped of
    // slashes and must then be 8 digits; a six-digit one gets "13" put in front. "1402/05/07"
    // becomes "14020507" before ShamsiDisplayText; yy/mm/dd drops the first two characters of its
    // result.
    if (f == QLatin1String("yyyy/mm/dd") || f == QLatin1String("yy/mm/dd")) {
        QString s = value.toString().trimmed();
        s.remove(QLatin1Char('/'));
        if (s.size() == 6)
            s.prepend(QStringLiteral("13"));
        // A value of any other length, or one ShamsiDisplayText rejects, is shown as it stands.
        if (s.size() != 8)
            return value.toString();
        const QString full = ShamsiDisplayText(s);
        if (full.isEmpty())
            return value.toString();
        return f.size() == 10 ? full : full.mid(2);
    }
    static const QString numberChars = QStringLiteral("#0,.");
    bool numeric = true;
    for (QChar ch : f)
        numeric = numeric && numberChars.contains(ch);
    // A format with any other character (such as "HH:mm") is not interpreted: the value's own text
    // is returned.
    if (!numeric)
        return value.toString();

    bool ok = true;
    double d;
    if (value.typeId() == QMetaType::QString) {
        QString s = value.toString().trimmed();
        s.remove(QLatin1Char(','));
        d = s.toDouble(&ok);
    } else {
        d = value.toDouble(&ok);
    }
    if (!ok)
        return value.toString();
    // The digits after the dot set the decimals, a comma before it turns on grouping, and a 0 just
    // before the dot shows zero. "#,##0.00" gives 2 decimals, grouping and zeros: 1234.567 becomes
    // "1234.57", then "1,234.57".
    const int dot = static_cast<int>(f.indexOf(QLatin1Char('.')));
    const int decimals = dot < 0 ? 0 : static_cast<int>(f.size()) - dot - 1;
    const QString intPart = dot < 0 ? f : f.left(dot);
    const bool grouping = intPart.contains(QLatin1Char(','));
    const bool showZero = intPart.endsWith(QLatin1Char('0'));
    // Only a whole-number format rounds here; for decimals QString::number does the rounding.
    const double rounded = decimals == 0 ? std::round(d) : d;
    // A value that rounds to zero prints as nothing under a format like "#,###", so blank cells
    // replace zeros.
    if (rounded == 0 && !showZero && decimals == 0)
        return QString();
    QString digits = QString::number(std::abs(rounded), 'f', decimals);
    if (grouping) {
        int end = static_cast<int>(digits.indexOf(QLatin1Char('.')));
        if (end < 0)
            end = static_cast<int>(digits.size());
        // Commas go in every three digits counting left from the dot: for "1234567" at 4, then 1,
        // giving "1,234,567".
        for (int i = end - 3; i > 0; i -= 3)
            digits.insert(i, QLatin1Char(','));
    }
    // Without a showing zero, 0.5 under "#.##" prints ".50".
    if (!showZero && digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    return rounded < 0 ? QLatin1Char('-') + digits : digits;
}

// Sets value and text of the bound controls of a section for the current row, before onFormat sees
// them. Summaries show their count or sum, fields their column's value formatted, while images and
// check boxes get the value only.
void Report::bindValues(ReportSection &s)
{
    for (ReportControl &c : s.controls()) {
        if (c.kind != RptKind::Field && c.kind != RptKind::Image && c.kind != RptKind::CheckBox)
            continue;
        if (c.special != RptSpecial::None)
            continue;
        if (c.summary != RptSummary::None) {
            c.value = c.summary == RptSummary::Count ? QVariant(c.m_count) : QVariant(c.m_sum);
            c.text = formatValue(c.value, c.format);
            continue;
        }
        // -2 means the column was not looked up yet; it is found here by name. Controls that
        // prepare visited already hold a real index.
        if (c.m_column == -2)
            c.m_column = columnOf(m_columns, c.dataField);
        // Unbound controls keep whatever value and text the layout's code gave them.
        if (c.m_column < 0)
            continue; // filled by the layout's own code
        c.value = c.m_column < m_current.size() ? m_current[c.m_column] : QVariant();
        if (c.kind == RptKind::Field)
            c.text = formatValue(c.value, c.format);
    }
}

// Gives the text a control shows. The page count cannot be known yet, so a mark stands in its
// place; resolvePageCount replaces it once the last page is closed. The pattern, with the text at
// %1, applies to every kind but PageNofM, which uses its pattern itself (default "%1 / %2") and
// returns early.
QString Report::controlText(const ReportControl &c) const
{
    QString t;
    switch (c.special) {
    case RptSpecial::None:
        t = c.text;
        break;
    case RptSpecial::PageNumber:
        t = QString::number(m_pageNumber);
        break;
    case RptSpecial::PageCount:
        t = QString(ReportDocument::kPageCountMark);
        break;
    case RptSpecial::PageNofM:
        return (c.pattern.isEmpty() ? QStringLiteral("%1 / %2") : c.pattern)
            .arg(m_pageNumber)
            .arg(QString(ReportDocument::kPageCountMark));
    case RptSpecial::Date:
        // Today's date comes from TodayShamsi and goes through formatValue, yyyy/mm/dd unless the
        // control has a format.
        t = formatValue(TodayShamsi(QStringLiteral("LONG")), c.format.isEmpty() ? QStringLiteral("yyyy/mm/dd") : c.format);
        break;
    case RptSpecial::Time:
        t = QTime::currentTime().toString(c.format.isEmpty() ? QStringLiteral("HH:mm") : c.format);
        break;
    }
    if (!c.pattern.isEmpty())
        t = c.pattern.arg(t);
    return t;
}

namespace {
// Maps leading, centre and trailing to Qt flags as ReportCanvas::text does, but keeps the given
// vertical alignment.
int alignFlags(RptAlign a, Qt::Alignment v, bool rtl)
{
    int h = Qt::AlignHCenter;
    if (a == RptAlign::Leading)
        h = rtl ? Qt::AlignRight : Qt::AlignLeft;
    else if (a == RptAlign::Trailing)
        h = rtl ? Qt::AlignLeft : Qt::AlignRight;
    return h | int(v) | Qt::AlignAbsolute;
}
} // namespace

// Turns a section's controls into items at offset dy, sets height to the height used, and with
// subSlices splits the section at its topmost visible sub-report. The child is rendered at the
// box's width, and grow is how much its rows overrun the box: rows of 50 points in a 20-point box
// give 30.
void Report::emitItems(ReportSection &s, qreal width, qreal dy, QList<ReportItem> &out, qreal &height,
                       std::vector<Slice> *subSlices)
{
    // The topmost sub-report splits the section: what lies above its bottom
    // edge stays in the first part; what lies below (further sub-reports
    // included) follows its rows.
    ReportControl *sub = nullptr;
    if (subSlices)
        for (ReportControl &c : s.controls())
            if (c.kind == RptKind::SubReport && c.visible && c.subReport && (!sub || c.top < sub->top))
                sub = &c;
    qreal grow = 0;
    std::vector<Slice> subRows;
    if (sub) {
        std::unique_ptr<Report> child = sub->subReport(*this);
        if (child) {
            child->rightToLeft = rightToLeft;
            subRows = child->renderAsSubReport(sub->width);
        }
        qreal h = 0;
        for (const Slice &sl : subRows)
            h += sl.height;
        grow = std::max<qreal>(0, h - sub->height);
    }

    height = s.height;
    const qreal xOf = 0;
    QList<ReportItem> tail;
    QList<qsizetype> stretch; // indexes into `out` of the cells that follow the section's height
    // The controls below the sub-report, as a section of their own when
    // another sub-report is among them.
    std::optional<ReportSection> lower;
    if (sub) {
        const qreal cut = sub->top + sub->height;
        const bool another = std::any_of(s.controls().begin(), s.controls().end(), [&](const ReportControl &c) {
            return &c != sub && c.visible && c.kind == RptKind::SubReport && c.subReport && c.top >= cut;
        });
        // When another sub-report lies wholly below the cut, everything below becomes a section of
        // its own, shifted up by the cut, which the recursive call further down lays out with its
        // own split.
        if (another) {
            lower.emplace(s.kind(), this);
            lower->height = std::max<qreal>(0, s.height - cut);
            for (ReportControl &c : s.controls()) {
                if (&c == sub || c.top < cut)
                    continue;
                ReportControl &moved = lower->controls().emplace_back(c);
                moved.top -= cut;
                if (moved.kind == RptKind::Line)
                    moved.top2 -= cut;
            }
        }
    }
    for (ReportControl &c : s.controls()) {
        if (!c.visible || c.kind == RptKind::SubReport)
            continue;
        const bool below = sub && c.top >= sub->top + sub->height;
        if (below && lower)
            continue; // laid out with the part below
        QList<ReportItem> &target = below ? tail : out;
        const qreal shift = below ? grow : 0;
        // In a right-to-left report "right" is measured from the right edge: width 500, right 20
        // and width 100 give x 380.
        const qreal x = rightToLeft ? width - c.right - c.width : c.right;
        QRectF r(xOf + x, dy + c.top + shift, c.width, c.height);
        ReportItem it;
        it.color = c.foreColor;
        it.penWidth = c.penWidth;
        switch (c.kind) {
        case RptKind::Label:
        case RptKind::Field:
        case RptKind::CheckBox: {
            // The base font is the control's own when it has one, else the report's; family, size
            // and weight overrides then apply on top.
            QFont f = c.hasFont ? c.font : font;
            if (!c.family.isEmpty())
                f.setFamily(c.family);
            if (c.fontSize > 0)
                f.setPointSizeF(c.fontSize);
            if (c.weightBold >= 0)
                f.setBold(c.weightBold == 1);
            it.font = f;
            it.kind = c.kind == RptKind::CheckBox ? ReportItem::Check : ReportItem::Text;
            it.text = c.kind == RptKind::CheckBox ? c.text : controlText(c);
            it.checked = c.kind == RptKind::CheckBox && isTrue(c.value);
            it.flags = alignFlags(c.align, c.vAlign, rightToLeft) | (c.wordWrap ? Qt::TextWordWrap : 0);
            it.border = c.border;
            it.fill = c.backColor;
            it.pageCount = it.text.contains(ReportDocument::kPageCountMark);
            // Items carry the raw value only for summaries and numeric values; other fields carry
            // text only.
            if (c.kind == RptKind::Field && (c.summary != RptSummary::None || isNumber(c.value)))
                it.value = c.value;
            // Only a wrapping, growing cell with text is measured. Single-line text that fits
            // keeps its height; otherwise the wrapped height plus 2 is used, and the section grows
            // by the same amount, keeping the space below the cell: a 16-point cell needing 30 in
            // a 16-point section makes the section 30.
            if (c.canGrow && c.wordWrap && !it.text.isEmpty()) {
                const QFontMetricsF fm = ReportFontMetrics(f);
                const qreal room = c.width - 4; // the frame's insets
                qreal need = fm.height() + 2;
                if (it.text.contains(QLatin1Char('\n')) || fm.horizontalAdvance(it.text) > room)
                    need = fm.boundingRect(QRectF(0, 0, room, 1e6), it.flags, it.text).height() + 2;
                if (need > c.height) {
                    r.setHeight(need);
                    height = std::max(height, c.top + need + (s.height - c.top - c.height));
                }
            }
            // Framed or filled cells that reach the section's bottom grow
            // with it (the other cells of a row whose one cell wrapped).
            if ((c.border || c.backColor.isValid()) && !below && c.top + c.height >= s.height - 0.5)
                stretch.append(target.size());
            break;
        }
        case RptKind::Line: {
            // Each end is mirrored on its own, so a line keeps its direction in a right-to-left
            // report.
            const qreal x1 = rightToLeft ? width - c.right : c.right;
            const qreal x2 = rightToLeft ? width - c.right2 : c.right2;
            it.kind = ReportItem::Line;
            r = QRectF(QPointF(xOf + x1, dy + c.top + shift), QPointF(xOf + x2, dy + c.top2 + shift));
            break;
        }
        case RptKind::Box:
            it.kind = ReportItem::Rect;
            it.fill = c.backColor;
            it.border = c.border;
            break;
        case RptKind::Image:
            it.kind = ReportItem::Image;
            if (!c.dataField.isEmpty()) {
                if (c.value.typeId() == QMetaType::QByteArray)
                    it.image = QImage::fromData(c.value.toByteArray());
                else if (c.value.canConvert<QImage>())
                    it.image = c.value.value<QImage>();
            } else {
                it.image = c.image;
            }
            // An empty column value or an image that doesn't decode leaves no item at all, not an
            // empty frame.
            if (it.image.isNull())
                continue;
            break;
        case RptKind::SubReport:
            break;
        }
        it.rect = r;
        target.append(std::move(it));
    }
    // Cells that reach the bottom are stretched to the grown height only in a section without a
    // sub-report.
    if (!sub && height > s.height)
        for (qsizetype i : stretch)
            out[i].rect.setBottom(dy + height);
    if (sub) {
        *subSlices = std::move(subRows);
        // The child's rows were laid out at the box's width from zero; they move across to the
        // box's place.
        const qreal subX = rightToLeft ? width - sub->right - sub->width : sub->right;
        for (Slice &sl : *subSlices)
            for (ReportItem &it : sl.items)
                it.rect.translate(subX, 0);
        qreal subHeight = 0;
        for (const Slice &sl : *subSlices)
            subHeight += sl.height;
        if (lower) {
            // The part below, with its own sub-reports, after a gap where the
            // rows are shorter than the box.
            Slice t;
            // Rows shorter than the box leave a gap before the part below; rows longer than it
            // leave none.
            const qreal gap = std::max<qreal>(0, sub->height - subHeight);
            std::vector<Slice> more;
            emitItems(*lower, width, gap, t.items, t.height, &more);
            t.height += gap;
            subSlices->push_back(std::move(t));
            for (Slice &m : more)
                subSlices->push_back(std::move(m));
            // The first slice ends where the sub-report begins; the rows and the lower part follow
            // as slices.
            height = sub->top;
            return;
        }
        // The rest of the section follows the sub-report's rows (or its box,
        // when the rows are shorter than the box).
        Slice t;
        // The tail moves up so that it starts at the sub-report's bottom. With a 60-point section,
        // a box at 20 of height 20 and 50 points of rows, an item at 45 lands at 5 in a 20-point
        // slice, keeping its 5-point gap below the box.
        const qreal tailTop = sub->top + subHeight;
        t.height = std::max<qreal>(0, s.height + grow - tailTop);
        for (ReportItem &it : tail)
            it.rect.translate(0, -tailTop);
        t.items = std::move(tail);
        subSlices->push_back(std::move(t));
        height = sub->top; // the first part ends where the sub-report begins
    }
}

// Prepares and lays out one instance of a section. The order matters: values are bound first so
// that onFormat can see and change them or hide the section, and onBeforePrint only runs for a
// visible one. A hidden section gives no slices; otherwise the first slice is the section,
// followed by any sub-report rows and the parts after them.
std::vector<Report::Slice> Report::buildInstance(ReportSection &s, qreal width)
{
    bindValues(s);
    if (s.onFormat)
        s.onFormat(s);
    if (!s.visible)
        return {};
    if (s.onBeforePrint)
        s.onBeforePrint(s);
    std::vector<Slice> out(1);
    std::vector<Slice> rest;
    if (s.backColor.isValid()) {
        ReportItem bg;
        bg.kind = ReportItem::Rect;
        bg.fill = s.backColor;
        bg.rect = QRectF(0, 0, width, s.height);
        out[0].items.append(bg);
    }
    emitItems(s, width, 0, out[0].items, out[0].height, &rest);
    for (Slice &r : rest)
        out.push_back(std::move(r));
    return out;
}

qreal Report::bodyBottom() const
{
    // Room for the page footer is kept only while it is visible: on A4, 842 high with a bottom
    // margin of 28 and a 20-point footer, the body ends at 794.
    return pageSize().height() - margins.bottom() - (m_pageFooter.visible ? m_pageFooter.height : 0);
}

// Starts a page and lays out the page header on it, again for each page so that its fields and
// page number are current. m_page points at the page just appended and is used until closePage
// clears it.
void Report::openPage()
{
    ReportPage page;
    page.size = pageSize();
    m_document.pages.append(page);
    m_page = &m_document.pages.last();
    ++m_pageNumber;
    m_y = margins.top();
    m_pageHasBody = false;
    m_detailColumn = 0;
    m_downOpen = false;
    std::vector<Slice> header = buildInstance(m_pageHeader, printableWidth());
    for (Slice &sl : header) {
        for (ReportItem &it : sl.items) {
            it.rect.translate(margins.left(), m_y);
            m_page->items.append(std::move(it));
        }
        m_y += sl.height;
    }
    // Where the body starts, passed to onPageEnd through the canvas.
    m_bodyTop = m_y;
    if (m_pageHeader.onAfterPrint && !header.empty())
        m_pageHeader.onAfterPrint(m_pageHeader);
}

void Report::closePage()
{
    if (!m_page)
        return;
    // The footer stands at a fixed distance from the page's bottom, however far the body reached.
    const qreal top = pageSize().height() - margins.bottom() - m_pageFooter.height;
    std::vector<Slice> footer = buildInstance(m_pageFooter, printableWidth());
    qreal y = top;
    for (Slice &sl : footer) {
        for (ReportItem &it : sl.items) {
            it.rect.translate(margins.left(), y);
            m_page->items.append(std::move(it));
        }
        y += sl.height;
    }
    if (m_pageFooter.onAfterPrint && !footer.empty())
        m_pageFooter.onAfterPrint(m_pageFooter);
    // onPageEnd gets a canvas for drawing over the finished page, with the body's top, the end of
    // what was placed and the bottom of the body area.
    if (onPageEnd) {
        // Where the body ends: below the longest column of details laid out
        // in columns.
        const qreal end = m_detailColumn > 0 || m_downOpen ? std::max(m_y, m_detailRowTop + m_detailRowHeight) : m_y;
        ReportCanvas canvas(*m_page, margins.left(), printableWidth(), rightToLeft, m_bodyTop, end, bodyBottom());
        onPageEnd(*this, canvas);
    }
    m_page = nullptr;
    emit pageAdded(m_pageNumber);
    // Queued events are handled between pages when asked; anything that stops the report then is
    // seen by nextPage.
    if (processEventsBetweenPages)
        QCoreApplication::processEvents();
}

// False when the report was stopped while the old page closed; callers then stop placing.
bool Report::nextPage()
{
    closePage();
    if (m_stopped)
        return false; // stopped while the page ended: no page after it
    openPage();
    return true;
}

// A part-filled row of detail columns ends: the body goes on below its tallest entry.
void Report::endDetailColumns()
{
    if (m_detailColumn > 0 || m_downOpen)
        m_y = m_detailRowTop + m_detailRowHeight;
    m_detailColumn = 0;
    m_downOpen = false;
}

// Places one built section. In a sub-report its slices go to the host's list unpaged; otherwise it
// handles page breaks and lays details out in one column, across then down, or down then across.
// onAfterPrint runs only for a placed, non-empty section.
void Report::placeSection(ReportSection &s)
{
    if (!m_asSubReport && !m_page)
        return;
    const bool multi = s.kind() == RptSectionKind::Detail && s.columnCount > 1;
    // Another section ends the details laid out in columns.
    if (!multi)
        endDetailColumns();
    const qreal width = m_asSubReport ? m_bodyWidth : printableWidth();
    const qreal colWidth = multi ? width / s.columnCount : width;
    std::vector<Slice> slices = buildInstance(s, colWidth);
    bool empty = true;
    for (const Slice &sl : slices)
        empty = empty && sl.height <= 0 && sl.items.isEmpty();
    if (empty) // hidden, or a section with nothing in it
        return;

    if (m_asSubReport) {
        for (Slice &sl : slices)
            m_subOut->push_back(std::move(sl));
    } else {
        // A break before the section, or one left pending by the previous section's break after,
        // happens only when the page already has body, so no blank page appears.
        if (m_breakPending || ((s.newPage & PageBreakBefore) && m_pageHasBody)) {
            m_breakPending = false;
            if (m_pageHasBody && !nextPage())
                return;
        }
        if (multi && s.columnOrder == ReportSection::ColumnOrder::DownThenAcross) {
            qreal h = 0;
            for (const Slice &sl : slices)
                h += sl.height;
            if (!m_downOpen) {
                if (m_y + h > bodyBottom() && m_pageHasBody && !nextPage())
                    return;
                m_downOpen = true;
                m_detailColumn = 0;
                m_detailRowTop = m_downY = m_y;
                // Down-then-across: entries fill a column to the body's bottom, then the next
                // column starts again at m_detailRowTop; after the last column a new page starts.
                m_detailRowHeight = 0;
            } else if (m_downY + h > bodyBottom() && m_downY > m_detailRowTop) {
                // The column is full: the next one, or the next page.
                if (++m_detailColumn == s.columnCount) {
                    if (!nextPage())
                        return;
                    m_downOpen = true;
                    m_detailColumn = 0;
                    m_detailRowTop = m_y;
                    m_detailRowHeight = 0;
                }
                m_downY = m_detailRowTop;
            }
            // With 3 columns over 540 points each is 180 wide; in a right-to-left report column 0
            // starts 360 points in, at the right.
            const qreal x = margins.left()
                + (rightToLeft ? width - (m_detailColumn + 1) * colWidth : m_detailColumn * colWidth);
            for (Slice &sl : slices) {
                for (ReportItem &it : sl.items) {
                    it.rect.translate(x, m_downY);
                    m_page->items.append(std::move(it));
                }
                m_downY += sl.height;
            }
            m_detailRowHeight = std::max(m_detailRowHeight, m_downY - m_detailRowTop);
            m_pageHasBody = true;
        } else if (multi) {
            qreal h = 0;
            for (const Slice &sl : slices)
                h += sl.height;
            // Across-then-down: a new row of entries starts at the first column and moves to a new
            // page when its first entry doesn't fit; later entries of the row use the same top.
            if (m_detailColumn == 0) {
                if (m_y + h > bodyBottom() && m_pageHasBody && !nextPage())
                    return;
                m_detailRowTop = m_y;
                m_detailRowHeight = 0;
            }
            const qreal x = margins.left()
                + (rightToLeft ? width - (m_detailColumn + 1) * colWidth : m_detailColumn * colWidth);
            qreal y = m_detailRowTop;
            for (Slice &sl : slices) {
                for (ReportItem &it : sl.items) {
                    it.rect.translate(x, y);
                    m_page->items.append(std::move(it));
                }
                y += sl.height;
            }
            m_detailRowHeight = std::max(m_detailRowHeight, h);
            m_pageHasBody = true;
            // When the row is full the body goes on below its tallest entry.
            if (++m_detailColumn == s.columnCount) {
                m_detailColumn = 0;
                m_y = m_detailRowTop + m_detailRowHeight;
            }
        } else {
            for (Slice &sl : slices) {
                // Slices go one at a time, each moving to a new page when it doesn't fit, so a
                // sub-report's rows can span pages. A slice on an empty page is placed even if too
                // tall.
                if (m_y + sl.height > bodyBottom() && m_pageHasBody && !nextPage())
                    return;
                for (ReportItem &it : sl.items) {
                    it.rect.translate(margins.left(), m_y);
                    m_page->items.append(std::move(it));
                }
                m_y += sl.height;
                m_pageHasBody = true;
            }
        }
        // The break is only noted; it happens before the next non-empty section.
        if (s.newPage & PageBreakAfter)
            m_breakPending = true;
    }
    if (s.onAfterPrint)
        s.onAfterPrint(s);
}

// Walks the rows and places every section. For each row the group headers from the outermost
// changed level down are placed, each after its summaries restart; then the row is accumulated and
// the detail placed. Comparing with the next row finds the outermost group that ends, and footers
// from the innermost up to it follow.
void Report::render()
{
    if (!m_started)
        return;
    m_running = true;
    m_stopped = false;
    m_pageNumber = 0;
    m_document.clear();
    m_document.rightToLeft = rightToLeft;
    m_document.title = title;
    m_breakPending = false;
    m_detailColumn = 0;
    m_downOpen = false;
    prepare();

    if (!m_asSubReport)
        openPage();
    placeSection(m_reportHeader);
    const int levels = groupCount();
    int startLevel = 0;
    const int total = rowCount();
    while (!m_stopped && fetch()) {
        for (int l = startLevel; l < levels; ++l) {
            resetSummaries(l);
            placeSection(m_groups[l]->header);
        }
        accumulate();
        placeSection(m_detail);
        // Which groups end with this row.
        int endLevel = levels;
        // The last row closes every group.
        if (!m_hasNext) {
            endLevel = 0;
        } else {
            // With groups on Dept and Unit, a next row in the same Dept but another Unit gives
            // endLevel 1: only the Unit footer is placed, and the next row reopens only the Unit
            // header.
            for (int l = 0; l < levels; ++l)
                if (groupKey(l, m_current) != groupKey(l, m_next)) {
                    endLevel = l;
                    break;
                }
        }
        for (int l = levels - 1; l >= endLevel; --l)
            placeSection(m_groups[l]->footer);
        startLevel = endLevel;
        // Progress is reported for the first row, every 64th after it, and the last.
        if (!m_asSubReport && (m_rowIndex % 64 == 0 || !m_hasNext))
            emit progress(m_rowIndex + 1, total);
    }
    // A stopped report gets no report footer, but its last page is still closed and onReportEnd
    // still runs.
    if (!m_stopped)
        placeSection(m_reportFooter);
    if (!m_asSubReport) {
        endDetailColumns();
        closePage();
        m_document.resolvePageCount();
    }
    if (onReportEnd)
        onReportEnd(*this);
    m_running = false;
    if (!m_asSubReport)
        emit finished();
}

// Runs the child report with its output going into the local list; the host places the slices. As
// a sub-report no pages are opened, sections use the given width, and an empty result shows no
// message.
std::vector<Report::Slice> Report::renderAsSubReport(qreal width)
{
    std::vector<Slice> out;
    m_asSubReport = true;
    m_bodyWidth = width;
    m_subOut = &out;
    if (start())
        render();
    m_subOut = nullptr;
    return out;
}
