/*
 * Writes sheets of typed cells (XlsxSheet) into an .xlsx workbook through libxlsxwriter. WriteXlsx
 * checks the path, opens a workbook on a temporary file beside the target, gives each sheet a
 * cleaned, unique name and hands it to a SheetWriter, then closes the workbook and renames the
 * temporary file over the target. SheetWriter checks and places the merged ranges first, then
 * writes each cell according to the kind that classify gives its value, and finally sets column
 * widths, either the given ones or estimates from the written text. One FormatCache serves every
 * sheet of a workbook, so cells that look the same share one lxw_format.
 */
#include "report/xlsxexport.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTime>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxTextLength = 32767;      // characters a spreadsheet cell holds
constexpr double kMaxColumnWidth = 255.0;  // widest column, in characters
// Narrowest width an auto-fitted column gets when it has any estimated text at all.
constexpr double kMinFittedWidth = 3.0;
// Integers beyond this magnitude cannot all be held exactly by a double, so classify writes them
// as text.
constexpr qint64 kMaxExactInteger = 9007199254740992LL;  // 2^53

enum class NumFormat : quint8 { None, Date, DateTime, Time };

// Everything that makes two cells look different, packed into one key so the
// format cache costs a hash lookup per cell.
struct FormatKey {
    // The extra 0x1000000 bit keeps black (rgb 0) apart from "no colour"; see colorKey.
    quint32 background = 0;  // 0: none, else 0x1RRGGBB
    quint32 foreground = 0;
    bool bold = false;
    quint8 hAlign = LXW_ALIGN_NONE;
    quint8 vAlign = LXW_ALIGN_NONE;
    bool border = false;
    bool wrap = false;
    NumFormat num = NumFormat::None;

    // Bit layout: background in bits 0-24, foreground in 25-49, bold in 50, hAlign in 51-54,
    // vAlign in 55-58, border in 59, wrap in 60 and num in 61-62; each colour keeps its flag bit,
    // so two keys pack equal exactly when their fields are equal.
    quint64 packed() const
    {
        return quint64(background & 0x1FFFFFF) | (quint64(foreground & 0x1FFFFFF) << 25)
            | (quint64(bold) << 50) | (quint64(hAlign & 0xF) << 51) | (quint64(vAlign & 0xF) << 55)
            | (quint64(border) << 59) | (quint64(wrap) << 60) | (quint64(num) << 61);
    }
    // All-zero means every field is at its default, and FormatCache then hands out no format
    // (nullptr), which libxlsxwriter takes as the default look.
    bool isPlain() const { return packed() == 0; }
};

// An invalid colour maps to 0 (none); any valid one gets the flag bit, e.g. pure black becomes
// 0x1000000 and red becomes 0x1FF0000. Alpha is dropped.
quint32 colorKey(const QColor &color)
{
    if (!color.isValid())
        return 0;
    return 0x1000000u | (color.rgb() & 0xFFFFFFu);
}

// libxlsxwriter reads 0 as "no colour"; black is spelled with the extra bit.
lxw_color_t lxwColor(quint32 key)
{
    const quint32 rgb = key & 0xFFFFFFu;
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb);
}

// Tests run in a fixed order, so a combination such as AlignHCenter|AlignRight yields centre.
quint8 horizontalAlign(Qt::Alignment a)
{
    // Leading/trailing are the same bits as left/right in Qt; a right-to-left
    // sheet is mirrored by the spreadsheet program itself.
    if (a & Qt::AlignHCenter)
        return LXW_ALIGN_CENTER;
    if (a & Qt::AlignJustify)
        return LXW_ALIGN_JUSTIFY;
    if (a & Qt::AlignRight)
        return LXW_ALIGN_RIGHT;
    if (a & Qt::AlignLeft)
        return LXW_ALIGN_LEFT;
    return LXW_ALIGN_NONE;
}

quint8 verticalAlign(Qt::Alignment a)
{
    if (a & Qt::AlignTop)
        return LXW_ALIGN_VERTICAL_TOP;
    if (a & Qt::AlignBottom)
        return LXW_ALIGN_VERTICAL_BOTTOM;
    if (a & Qt::AlignVCenter)
        return LXW_ALIGN_VERTICAL_CENTER;
    return LXW_ALIGN_NONE;
}

class FormatCache {
public:
    explicit FormatCache(lxw_workbook *book) : m_book(book) {}

    // A one-entry memo of the last key skips the hash for runs of same-looking cells; otherwise
    // the packed key is looked up and the format is created on first use. The workbook owns the
    // formats, so the cache never frees them.
    lxw_format *get(const FormatKey &key)
    {
        if (key.isPlain())
            return nullptr;
        const quint64 k = key.packed();
        if (k == m_lastKey && m_last)
            return m_last;
        lxw_format *&slot = m_formats[k];
        // If create fails, the slot stays null and the next request for this key tries again.
        if (!slot)
            slot = create(key);
        m_lastKey = k;
        m_last = slot;
        return slot;
    }

private:
    lxw_format *create(const FormatKey &key)
    {
        // The format lives in the workbook and is freed by workbook_close.
        lxw_format *f = workbook_add_format(m_book);
        if (!f)
            return nullptr;
        if (key.background) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, lxwColor(key.background));
        }
        if (key.foreground)
            format_set_font_color(f, lxwColor(key.foreground));
        if (key.bold)
            format_set_bold(f);
        if (key.hAlign != LXW_ALIGN_NONE)
            format_set_align(f, key.hAlign);
        // Both alignments go through format_set_align; libxlsxwriter keeps horizontal and vertical
        // values apart, so the second call does not replace the first.
        if (key.vAlign != LXW_ALIGN_NONE)
            format_set_align(f, key.vAlign);
        if (key.border)
            format_set_border(f, LXW_BORDER_THIN);
        if (key.wrap)
            format_set_text_wrap(f);
        switch (key.num) {
        case NumFormat::Date: format_set_num_format(f, "yyyy/mm/dd"); break;
        case NumFormat::DateTime: format_set_num_format(f, "yyyy/mm/dd hh:mm:ss"); break;
        case NumFormat::Time: format_set_num_format(f, "hh:mm:ss"); break;
        case NumFormat::None: break;
        }
        return f;
    }

    lxw_workbook *m_book;
    QHash<quint64, lxw_format *> m_formats;
    quint64 m_lastKey = 0;
    lxw_format *m_last = nullptr;
};

enum class Kind { Empty, Number, Text, Boolean, Date, DateTime, Time };

// How a value goes into a cell. Texts stay texts whatever they look like.
struct Classified {
    Kind kind = Kind::Empty;
    double number = 0;
    QString text;
};

// Null and invalid values, and invalid dates or times, come out Empty. For dates and times only
// the kind is set: SheetWriter reads the value from the QVariant again.
Classified classify(const QVariant &v)
{
    Classified c;
    if (!v.isValid() || v.isNull())
        return c;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        c.kind = Kind::Number;
        c.number = v.toDouble();
        return c;
    case QMetaType::LongLong: {
        const qint64 n = v.toLongLong();
        // Example: 9007199254740993 (2^53 + 1) is written as the text "9007199254740993" instead
        // of a number that would show ...992.
        if (n > kMaxExactInteger || n < -kMaxExactInteger) {
            c.kind = Kind::Text;   // a double would round the last digits
            c.text = QString::number(n);
        } else {
            c.kind = Kind::Number;
            c.number = double(n);
        }
        return c;
    }
    case QMetaType::ULongLong: {
        const quint64 n = v.toULongLong();
        if (n > quint64(kMaxExactInteger)) {
            c.kind = Kind::Text;
            c.text = QString::number(n);
        } else {
            c.kind = Kind::Number;
            c.number = double(n);
        }
        return c;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Infinity and NaN have no spreadsheet number, so they are written as the text
        // QString::number gives for them.
        if (!std::isfinite(d)) {
            c.kind = Kind::Text;
            c.text = QString::number(d);
        } else {
            c.kind = Kind::Number;
            c.number = d;
        }
        return c;
    }
    case QMetaType::Bool:
        c.kind = Kind::Boolean;
        c.number = v.toBool() ? 1 : 0;
        return c;
    case QMetaType::QDate:
        c.kind = v.toDate().isValid() ? Kind::Date : Kind::Empty;
        return c;
    case QMetaType::QDateTime:
        c.kind = v.toDateTime().isValid() ? Kind::DateTime : Kind::Empty;
        return c;
    case QMetaType::QTime:
        c.kind = v.toTime().isValid() ? Kind::Time : Kind::Empty;
        return c;
    // Raw bytes are taken to be UTF-8.
    case QMetaType::QByteArray:
        c.kind = Kind::Text;
        c.text = QString::fromUtf8(v.toByteArray());
        return c;
    default:
        c.kind = Kind::Text;
        c.text = v.toString();
        return c;
    }
}

QString numberText(double d)
{
    // Fifteen significant digits; the result only feeds the column-width estimate and is never
    // written.
    return QString::number(d, 'g', 15);
}

lxw_datetime toLxw(const QDate &d, const QTime &t)
{
    // Zero-initialised, so a date alone leaves the time at midnight and a time alone leaves year,
    // month and day at 0.
    lxw_datetime dt{};
    if (d.isValid()) {
        dt.year = d.year();
        dt.month = d.month();
        dt.day = d.day();
    }
    if (t.isValid()) {
        dt.hour = t.hour();
        dt.min = t.minute();
        // Milliseconds become a fraction of a second, e.g. 12:30:05.250 gives sec = 5.25.
        dt.sec = t.second() + t.msec() / 1000.0;
    }
    return dt;
}

// A spreadsheet cell holds at most 32767 characters; longer texts are cut
// there (the spreadsheet program would refuse the whole file otherwise).
QByteArray cellText(const QString &text)
{
    if (text.size() <= kMaxTextLength)
        return text.toUtf8();
    int cut = kMaxTextLength;
    // The count is in UTF-16 units; if the last kept unit opens a surrogate pair, one fewer is
    // kept so no half character is written.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut).toUtf8();
}

// Forbidden characters and control characters become '_', the result is trimmed, leading and
// trailing apostrophes are stripped, "History" (any case) gets a '_', an empty name becomes
// "Sheet<index+1>", and it is clipped to LXW_SHEETNAME_MAX without splitting a surrogate pair.
// Names are unique without regard to case: two sheets called "Sales" give "Sales" and "Sales (2)",
// the base being shortened so that the suffix fits. `used` collects the lowercased names already
// handed out.
QString cleanSheetName(const QString &wanted, int index, QSet<QString> &used)
{
    QString name = wanted;
    for (QChar &ch : name) {
        if (QStringLiteral("[]:*?/\\").contains(ch) || ch.unicode() < 0x20)
            ch = QLatin1Char('_');
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('\'')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\'')))
        name.chop(1);
    if (name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        name += QLatin1Char('_');
    if (name.isEmpty())
        name = QStringLiteral("Sheet%1").arg(index + 1);
    auto clip = [](const QString &s, int max) {
        QString out = s.left(max);
        if (!out.isEmpty() && out.back().isHighSurrogate())
            out.chop(1);
        return out;
    };
    name = clip(name, LXW_SHEETNAME_MAX);
    QString candidate = name;
    // The lowercased comparison makes "sales" clash with "Sales".
    for (int n = 2; used.contains(candidate.toLower()); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        candidate = clip(name, LXW_SHEETNAME_MAX - suffix.size()) + suffix;
    }
    used.insert(candidate.toLower());
    return candidate;
}

QString lxwReason(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

class SheetWriter {
public:
    SheetWriter(lxw_worksheet *ws, FormatCache &formats) : m_ws(ws), m_formats(formats) {}

    bool write(const XlsxSheet &sheet, QString *error);

private:
    bool fail(QString *error, const QString &what, lxw_error e)
    {
        if (error)
            *error = what + QStringLiteral(": ") + lxwReason(e);
        return false;
    }

    lxw_worksheet *m_ws;
    FormatCache &m_formats;
};

// Returns false with a Persian message in `error` (when it is non-null) at the first problem, so a
// sheet can be left partly written; WriteXlsx then drops the whole file.
bool SheetWriter::write(const XlsxSheet &sheet, QString *error)
{
    // Rows may differ in length; the widest row sets the column count.
    const int rowCount = int(sheet.rows.size());
    int colCount = 0;
    for (const auto &row : sheet.rows)
        colCount = std::max(colCount, int(row.size()));
    if (rowCount > LXW_ROW_MAX || colCount > LXW_COL_MAX) {
        if (error)
            *error = QStringLiteral("جدول بزرگتر از گنجايش يك برگ اكسل است (%1 سطر، %2 ستون)")
                         .arg(rowCount)
                         .arg(colCount);
        return false;
    }

    if (sheet.rightToLeft)
        worksheet_right_to_left(m_ws);

    // Merged ranges: checked, then marked so the loop below leaves their
    // covered cells alone.
    QList<QRect> merges;
    for (const QRect &m : sheet.merges) {
        const QRect r = m.normalized();
        // Ranges covering a single cell need no merge and are dropped.
        if (r.width() <= 1 && r.height() <= 1)
            continue;
        if (r.left() < 0 || r.top() < 0 || r.right() >= LXW_COL_MAX || r.bottom() >= LXW_ROW_MAX) {
            if (error)
                *error = QStringLiteral("محدوده ادغام نادرست است");
            return false;
        }
        // Each range is compared with those already accepted; the message names the top-left cells
        // of both overlapping ranges.
        for (const QRect &other : std::as_const(merges)) {
            if (other.intersects(r)) {
                if (error)
                    *error = QStringLiteral("محدوده هاي ادغام روي هم افتاده اند (%1%2 و %3%4)")
                                 .arg(XlsxColumnName(r.left()))
                                 .arg(r.top() + 1)
                                 .arg(XlsxColumnName(other.left()))
                                 .arg(other.top() + 1);
                return false;
            }
        }
        merges.append(r);
    }
    // A merge may reach past the last row or column given, so the used area extends to its bottom
    // and right edges.
    const int usedRows = std::max(rowCount, merges.isEmpty() ? 0 : [&] {
        int b = 0;
        for (const QRect &r : merges)
            b = std::max(b, r.bottom() + 1);
        return b;
    }());
    const int usedCols = std::max(colCount, merges.isEmpty() ? 0 : [&] {
        int b = 0;
        for (const QRect &r : merges)
            b = std::max(b, r.right() + 1);
        return b;
    }());

    // (row, column) of every cell covered by a merge but not its top-left.
    QSet<quint64> covered;
    // Row in the high 32 bits, column in the low 32 bits.
    auto cellId = [](int r, int c) { return (quint64(quint32(r)) << 32) | quint32(c); };
    static const XlsxCell emptyCell;
    // Cells outside the rows given read as a static empty cell, which lets merges and bordered
    // grids reach past the data.
    auto cellAt = [&](int r, int c) -> const XlsxCell & {
        if (r < rowCount && c < sheet.rows[r].size())
            return sheet.rows[r][c];
        return emptyCell;
    };

    // The border comes from the sheet, not the cell; wrap is set only for text containing a line
    // break.
    auto keyOf = [&](const XlsxCell &cell, const Classified &v) {
        FormatKey k;
        k.background = colorKey(cell.background);
        k.foreground = colorKey(cell.foreground);
        k.bold = cell.bold;
        k.hAlign = horizontalAlign(cell.align);
        k.vAlign = verticalAlign(cell.align);
        k.border = sheet.borders;
        k.wrap = v.kind == Kind::Text && v.text.contains(QLatin1Char('\n'));
        switch (v.kind) {
        case Kind::Date: k.num = NumFormat::Date; break;
        case Kind::DateTime: k.num = NumFormat::DateTime; break;
        case Kind::Time: k.num = NumFormat::Time; break;
        default: break;
        }
        return k;
    };

    for (const QRect &r : std::as_const(merges)) {
        const XlsxCell &cell = cellAt(r.top(), r.left());
        const Classified v = classify(cell.value);
        lxw_format *f = m_formats.get(keyOf(cell, v));
        // The range takes the top-left cell's look and an empty string; the main loop below then
        // writes the top-left value over it, since only the other cells of the range are marked as
        // covered.
        const lxw_error e = worksheet_merge_range(m_ws, r.top(), r.left(), r.bottom(), r.right(), "", f);
        if (e != LXW_NO_ERROR)
            return fail(error, QStringLiteral("ادغام خانه ها ممكن نشد"), e);
        for (int rr = r.top(); rr <= r.bottom(); ++rr)
            for (int cc = r.left(); cc <= r.right(); ++cc)
                if (rr != r.top() || cc != r.left())
                    covered.insert(cellId(rr, cc));
    }
    // Columns whose width a merge spanning several columns must not drive.
    QSet<quint64> spansColumns;
    // Keyed by the top-left cell, the only cell of a merge that the loop writes.
    for (const QRect &r : std::as_const(merges))
        if (r.width() > 1)
            spansColumns.insert(cellId(r.top(), r.left()));

    QList<double> fitted(sheet.autoFit ? usedCols : 0, 0.0);
    // With borders, every cell of the used rectangle, including the empty ones, is visited so that
    // it gets a bordered blank; without borders only the cells given are written.
    const int lastRow = sheet.borders ? usedRows : rowCount;

    for (int r = 0; r < lastRow; ++r) {
        const int rowLength = sheet.borders ? usedCols : (r < rowCount ? int(sheet.rows[r].size()) : 0);
        for (int c = 0; c < rowLength; ++c) {
            if (!covered.isEmpty() && covered.contains(cellId(r, c)))
                continue;
            const XlsxCell &cell = cellAt(r, c);
            const Classified v = classify(cell.value);
            // Most cells of a list have no look of their own.
            const bool plain = !sheet.borders && !cell.bold && !cell.align && !cell.background.isValid()
                && !cell.foreground.isValid() && (v.kind == Kind::Number || v.kind == Kind::Empty || v.kind == Kind::Text);
            // Plain cells skip the format lookup entirely and are written with no format.
            lxw_format *f = plain ? nullptr : m_formats.get(keyOf(cell, v));
            lxw_error e = LXW_NO_ERROR;
            QString shown;
            switch (v.kind) {
            case Kind::Empty:
                // An empty cell is written only when it has a look to show; otherwise it is left
                // out of the file.
                if (f)
                    e = worksheet_write_blank(m_ws, r, c, f);
                break;
            case Kind::Number:
                e = worksheet_write_number(m_ws, r, c, v.number, f);
                if (sheet.autoFit)
                    shown = numberText(v.number);
                break;
            case Kind::Boolean:
                e = worksheet_write_boolean(m_ws, r, c, v.number != 0, f);
                // "FALSE" is the longer of the two words, so it sizes the column for both values.
                if (sheet.autoFit)
                    shown = QStringLiteral("FALSE");
                break;
            case Kind::Date:
            case Kind::DateTime:
            case Kind::Time: {
                const QDate d = v.kind == Kind::Date ? cell.value.toDate()
                    : v.kind == Kind::DateTime      ? cell.value.toDateTime().date()
                                                    : QDate();
                const QTime t = v.kind == Kind::Time ? cell.value.toTime()
                    : v.kind == Kind::DateTime       ? cell.value.toDateTime().time()
                                                     : QTime();
                lxw_datetime dt = toLxw(d, t);
                e = worksheet_write_datetime(m_ws, r, c, &dt, f);
                if (sheet.autoFit)
                    shown = v.kind == Kind::Date ? QStringLiteral("0000/00/00")
                        : v.kind == Kind::Time   ? QStringLiteral("00:00:00")
                                                 : QStringLiteral("0000/00/00 00:00:00");
                break;
            }
            case Kind::Text: {
                const QByteArray utf8 = cellText(v.text);
                e = worksheet_write_string(m_ws, r, c, utf8.constData(), f);
                // The width is estimated from the full text, even when cellText cut it;
                // XlsxEstimateWidth caps the width anyway.
                if (sheet.autoFit)
                    shown = v.text;
                break;
            }
            }
            if (e != LXW_NO_ERROR)
                return fail(error,
                            QStringLiteral("نوشتن خانه %1%2 ممكن نشد").arg(XlsxColumnName(c)).arg(r + 1), e);
            // A merge spanning several columns shows its text across all of them, so it does not
            // widen its first column.
            if (sheet.autoFit && !shown.isEmpty() && !spansColumns.contains(cellId(r, c)))
                fitted[c] = std::max(fitted[c], XlsxEstimateWidth(shown, cell.bold));
        }
    }

    const int widthColumns = sheet.autoFit ? usedCols : int(sheet.columnWidths.size());
    for (int c = 0; c < widthColumns && c < LXW_COL_MAX; ++c) {
        double w = 0;
        if (sheet.autoFit)
            w = fitted[c] > 0 ? std::max(kMinFittedWidth, fitted[c]) : LXW_DEF_COL_WIDTH;
        else
            w = sheet.columnWidths[c];
        // Given widths of zero or less leave that column at the default.
        if (w <= 0)
            continue;
        const lxw_error e = worksheet_set_column(m_ws, c, c, std::min(w, kMaxColumnWidth), nullptr);
        if (e != LXW_NO_ERROR)
            return fail(error, QStringLiteral("عرض ستون %1 تنظيم نشد").arg(XlsxColumnName(c)), e);
    }
    return true;
}

} // namespace

// Bijective base 26: 0 gives "A", 25 gives "Z", and 27 gives n = 28, so 'B' is added first and
// then n = 27 / 26 = 1 gives 'A', producing "AB".
QString XlsxColumnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

double XlsxEstimateWidth(const QString &text, bool bold)
{
    // Longest line, counted in characters; wide enough for Persian script in
    // the default font with a little padding, as the spreadsheet's own
    // auto-fit would give.
    qsizetype longest = 0;
    for (const QStringView line : QStringView(text).split(u'\n'))
        longest = std::max(longest, line.size());
    // Example: a longest line of 10 characters gives 10 × 1.1 + 2 = 13, and 14.3 when bold.
    double w = double(longest) * 1.1 + 2.0;
    if (bold)
        w *= 1.1;
    return std::min(w, kMaxColumnWidth);
}

// Refuses an empty path, a path that is a folder, and a missing parent folder before creating
// anything. Returns true only after the new file has replaced the target; on failure it sets
// `error` (when it is non-null) and removes the temporary file.
bool WriteXlsx(const QString &path, const QList<XlsxSheet> &sheets, QString *error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("نام فايل داده نشده است");
        return false;
    }
    const QFileInfo target(path);
    if (target.isDir()) {
        if (error)
            *error = QStringLiteral("%1 يك پوشه است").arg(QDir::toNativeSeparators(path));
        return false;
    }
    if (!QFileInfo(target.absolutePath()).isDir()) {
        if (error)
            *error = QStringLiteral("پوشه %1 وجود ندارد").arg(QDir::toNativeSeparators(target.absolutePath()));
        return false;
    }
    // Written beside the target and moved over it at the end, so a failed
    // export never leaves half a file where the old one was.
    const QString temp = target.absolutePath() + QStringLiteral("/.")
        + target.fileName() + QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // Encoded for the file system, because libxlsxwriter and std::rename take narrow C strings.
    const QByteArray tempName = QFile::encodeName(temp);

    lxw_workbook *book = workbook_new(tempName.constData());
    if (!book) {
        if (error)
            *error = QStringLiteral("ساخت فايل اكسل ممكن نشد");
        return false;
    }
    // One cache for the whole workbook, because formats belong to the workbook, not to a sheet.
    FormatCache formats(book);
    QSet<QString> usedNames;
    bool ok = true;
    QString reason;

    QList<XlsxSheet> all = sheets;
    if (all.isEmpty())
        all.append(XlsxSheet{});   // a workbook needs one sheet
    // Stops at the first sheet that fails; later sheets are not written.
    for (int i = 0; ok && i < all.size(); ++i) {
        const QByteArray name = cleanSheetName(all[i].name, i, usedNames).toUtf8();
        lxw_worksheet *ws = workbook_add_worksheet(book, name.constData());
        if (!ws) {
            ok = false;
            reason = QStringLiteral("برگ «%1» ساخته نشد").arg(QString::fromUtf8(name));
            break;
        }
        SheetWriter writer(ws, formats);
        ok = writer.write(all[i], &reason);
    }

    const lxw_error closed = workbook_close(book);   // frees the workbook in every case
    // An earlier failure keeps its own reason; a closing error is reported only when everything
    // before it succeeded.
    if (ok && closed != LXW_NO_ERROR) {
        ok = false;
        reason = QStringLiteral("ذخيره فايل %1 ممكن نشد: %2")
                     .arg(QDir::toNativeSeparators(path), lxwReason(closed));
    }
    // The target is replaced only after the workbook has closed without error.
    if (ok && std::rename(tempName.constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        ok = false;
        reason = QStringLiteral("ذخيره فايل %1 ممكن نشد: %2")
                     .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!ok) {
        QFile::remove(temp);
        if (error)
            *error = reason;
    }
    return ok;
}
