/*
 * Turns a QTableView's visible content into an HTML table file or an XlsxSheet, and wraps the
 * prompts the export screens use. Both exporters first build a GridPlan with planGrid. The plan
 * picks the visible rows and columns, adds the header as caption row -1 when it is shown, and
 * folds merged ranges into one anchor cell. The exporters then walk the plan's output cells, skip
 * covered ones, and read the model cell that sourceCell names. Check boxes become "Y" or empty,
 * and numberOf decides which spreadsheet cells carry a number rather than text.
 */
#include "dataview/gridexport.h"

#include "dataview/dvgrid.h"
#include "dataview/frmexporttoexcel.h"
#include "ui/prompts.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QSaveFile>
#include <QSet>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <cmath>

namespace {

// Packs row and column into one 64-bit key, row in the high half. Negative values are cast to
// 32-bit unsigned first, so they stay in their own half. Example: row 2, column 5 gives
// 0x0000000200000005. GridToXlsxSheet unpacks anchors the same way.
quint64 cellId(int row, int col) { return (quint64(quint32(row)) << 32) | quint32(col); }

// Which cells of the grid go out, and how the merged ones fold: output rows
// and columns are the visible ones only; a merged range is written once, at
// its first visible cell, with the text of its top-left cell and spanning
// its visible rows and columns.
struct GridPlan {
    QList<int> rows;                  // model rows in output order; -1 is the caption row
    QList<int> cols;                  // model columns in output order
    QHash<quint64, QSize> spanOf;     // output anchor -> (columns, rows) it spans
    QHash<quint64, QPoint> sourceOf;  // output anchor -> model (column, row) shown there
    QSet<quint64> covered;            // output cells folded into an anchor
};

// rows and cols each count one extra caption line, so one less of each is taken from the model,
// clamped to its size. Example: rows 11 and cols 6 on a 20 by 10 model plan 10 model rows and 5
// model columns.
GridPlan planGrid(const QTableView *view, int rows, int cols)
{
    GridPlan plan;
    const QAbstractItemModel *m = view->model();
    const int nRows = std::clamp(rows - 1, 0, m->rowCount());
    const int nCols = std::clamp(cols - 1, 0, m->columnCount());

    // Map each model index to its output position; -1 marks an index that is not written.
    QList<int> colOut(nCols, -1), rowOut(nRows, -1);
    for (int c = 0; c < nCols; ++c) {
        // A column of width 0 counts as hidden, just like one the view hides.
        if (view->isColumnHidden(c) || view->columnWidth(c) <= 0)
            continue;
        colOut[c] = int(plan.cols.size());
        plan.cols << c;
    }
    // The caption row goes first, only when the header is shown and rows is at least 1. It shifts
    // every model row's output position down by one.
    if (rows >= 1 && !view->horizontalHeader()->isHidden())
        plan.rows << -1;
    for (int r = 0; r < nRows; ++r) {
        if (view->isRowHidden(r) || view->rowHeight(r) <= 0)
            continue;
        rowOut[r] = int(plan.rows.size());
        plan.rows << r;
    }

    // Spans report the same extent for every cell they cover; in row order
    // the first cell met of a span is its top-left.
    QSet<quint64> seen;
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < nCols; ++c) {
            // Cells inside a span already handled are skipped, so each span is planned once.
            if (!seen.isEmpty() && seen.contains(cellId(r, c)))
                continue;
            const int h = view->rowSpan(r, c);
            const int w = view->columnSpan(r, c);
            if (h <= 1 && w <= 1)
                continue;
            // A span reaching past the planned rows or columns only counts its part inside them.
            const int lastRow = std::min(r + h, nRows);
            const int lastCol = std::min(c + w, nCols);
            int firstOutRow = -1, outRows = 0, firstOutCol = -1, outCols = 0;
            for (int rr = r; rr < lastRow; ++rr) {
                for (int cc = c; cc < lastCol; ++cc)
                    seen.insert(cellId(rr, cc));
                if (rowOut[rr] >= 0) {
                    if (firstOutRow < 0)
                        firstOutRow = rowOut[rr];
                    ++outRows;
                }
            }
            for (int cc = c; cc < lastCol; ++cc) {
                if (colOut[cc] >= 0) {
                    if (firstOutCol < 0)
                        firstOutCol = colOut[cc];
                    ++outCols;
                }
            }
            // A span with no visible row or no visible column is dropped entirely.
            if (outRows == 0 || outCols == 0)
                continue;
            // The anchor is the first visible output cell, which differs from the top-left model
            // cell when that row or column is hidden. sourceOf still names the top-left, so its
            // text is used. Example: a 2 by 2 span at model row 3, column 1, with column 1 hidden,
            // becomes one column by two rows, anchored at column 2's output position.
            const quint64 anchor = cellId(firstOutRow, firstOutCol);
            plan.spanOf.insert(anchor, QSize(outCols, outRows));
            plan.sourceOf.insert(anchor, QPoint(c, r));
            // Every other cell of the folded rectangle is marked covered so both writers skip it.
            for (int i = 0; i < outRows; ++i)
                for (int j = 0; j < outCols; ++j)
                    if (i || j)
                        plan.covered.insert(cellId(firstOutRow + i, firstOutCol + j));
        }
    }
    return plan;
}

// The model cell shown at an output cell (caption row: row -1).
QPoint sourceCell(const GridPlan &plan, int outRow, int outCol)
{
    const auto it = plan.sourceOf.constFind(cellId(outRow, outCol));
    if (it != plan.sourceOf.constEnd())
        return it.value();
    // Cells outside any merge map straight through the plan's lists; for the caption row,
    // plan.rows gives -1.
    return QPoint(plan.cols[outCol], plan.rows[outRow]);
}

// Brushes and colours both yield a colour. Any other or missing value gives an invalid QColor,
// which callers replace with a palette colour.
QColor colorOf(const QVariant &v)
{
    if (!v.isValid())
        return QColor();
    if (v.typeId() == QMetaType::QBrush)
        return v.value<QBrush>().color();
    if (v.typeId() == QMetaType::QColor)
        return v.value<QColor>();
    return QColor();
}

bool isCheckCell(const QModelIndex &idx)
{
    return idx.data(Qt::CheckStateRole).isValid();
}

// The text a cell shows; a ticked check box reads "Y".
QString cellText(const QAbstractItemModel *m, const QPoint &cell)
{
    if (cell.y() < 0)
        return m->headerData(cell.x(), Qt::Horizontal, Qt::DisplayRole).toString();
    const QModelIndex idx = m->index(cell.y(), cell.x());
    const QVariant check = idx.data(Qt::CheckStateRole);
    // Any state other than unchecked reads "Y", partially checked included.
    if (check.isValid())
        return check.toInt() != Qt::Unchecked ? QStringLiteral("Y") : QString();
    return idx.data(Qt::DisplayRole).toString();
}

bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isIntegerType(const QVariant &v)
{
    // Double and float are left out, so they are compared with a tolerance rather than exactly.
    return isNumberType(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// A cell goes to the spreadsheet as a number when the grid holds a number
// there and its text shows that same number (digits of any script,
// thousands separators allowed). A text the screen put over the value, a
// combo's name for a code, or a code held as text stay text.
QVariant numberOf(const QModelIndex &idx, const QString &text, const QVariant &shown)
{
    // A display value that is already a number is taken as it is.
    if (isNumberType(shown))
        return shown;
    if (!GridTextIsNumber(text))
        return QVariant();
    // The edit value must hold a number as well; a text that only looks numeric stays text.
    const QVariant value = idx.data(Qt::EditRole);
    if (!isNumberType(value))
        return QVariant();
    QString plain;
    plain.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == QLatin1Char(',') || ch == QChar(0x066C))
            continue;
        const int d = ch.digitValue();
        plain += d >= 0 ? QChar(u'0' + d) : ch;
    }
    bool ok = false;
    if (isIntegerType(value)) {
        const qlonglong n = plain.toLongLong(&ok);
        // Unsigned 64-bit values are compared unsigned, so values above the signed range still
        // match; a text that parses as negative fails.
        if (ok && value.typeId() == QMetaType::ULongLong)
            return (n >= 0 && quint64(n) == value.toULongLong()) ? value : QVariant();
        // Example: text "1,200" over an edit value of 1200 returns the value; the same text over
        // 12 returns nothing, so the cell stays text.
        return ok && n == value.toLongLong() ? value : QVariant();
    }
    // The tolerance is 1e-6 of the value, or 1e-6 absolute below magnitude 1. Example: shown 3.14
    // over 3.14159 differs by 0.0016 and stays text, while 1234567.8 over 1234567.81 passes. When
    // it passes, the parsed text is returned rather than the stored value.
    const double d = plain.toDouble(&ok);
    const double v = value.toDouble();
    if (!ok || !std::isfinite(v))
        return QVariant();
    // The grid may round what it shows; the shown number is what the user saw.
    return std::fabs(d - v) <= 1e-6 * std::max(1.0, std::fabs(v)) ? QVariant(d) : QVariant();
}

QString htmlColor(const QColor &c)
{
    // Quoted upper-case #RRGGBB; alpha is dropped.
    return QLatin1Char('"') + c.name(QColor::HexRgb).toUpper() + QLatin1Char('"');
}

// Only these four characters are escaped: enough for element text and double-quoted attributes.
// Apostrophes pass through.
QString escapeHtml(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += ch;
        }
    }
    return out;
}

// Alignment attributes of a cell. The grid's natural side (no alignment,
// or leading) is "general": check boxes centred, numbers right-aligned, the
// rest left to the page (right-to-left). Other alignments are written as
// the side they appear on screen.
QString alignAttributes(const QVariant &role, bool check, bool date, const QString &text, Qt::LayoutDirection dir)
{
    // A missing role gives an empty alignment, which falls into the general case.
    const Qt::Alignment a = role.isValid() ? Qt::Alignment(role.toInt()) : Qt::Alignment();
    const Qt::Alignment h = a & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute);
    const Qt::Alignment v = a & Qt::AlignVertical_Mask;
    const QString valign = (v & Qt::AlignTop) ? QStringLiteral(" VALIGN=TOP")
        : (v & Qt::AlignBottom)                ? QStringLiteral(" VALIGN=BOTTOM")
                                               : QString();
    QString align;
    // Justify is treated like the natural side. Date cells are kept out of the right-aligned
    // number case.
    if (h == Qt::Alignment() || h == Qt::AlignLeading || h == Qt::AlignJustify) {
        if (check)
            align = QStringLiteral(" ALIGN=CENTER");
        else if (!date && GridTextIsNumber(text))
            align = QStringLiteral(" ALIGN=RIGHT");
    } else if (h & Qt::AlignHCenter) {
        align = QStringLiteral(" ALIGN=CENTER");
    } else {
        // visualAlignment resolves leading and trailing against the view's direction, so in
        // right-to-left AlignTrailing ends up on the left.
        const Qt::Alignment side = QStyle::visualAlignment(dir, h);
        align = (side & Qt::AlignRight) ? QStringLiteral(" ALIGN=RIGHT") : QStringLiteral(" ALIGN=LEFT");
    }
    return align + valign;
}

QColor gridLineColor(const QTableView *view)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    const int hint = view->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, view);
    // A hint of 0 is taken as no colour, and the palette's Mid colour is used instead.
    return hint != 0 ? QColor::fromRgba(static_cast<QRgb>(hint)) : view->palette().color(QPalette::Mid);
}

bool writeChunk(QSaveFile &file, QString &buffer)
{
    // Encodes and empties the buffer, then returns false on a short write; the caller stops
    // writing rows after that.
    const QByteArray utf8 = buffer.toUtf8();
    buffer.clear();
    return file.write(utf8) == utf8.size();
}

} // namespace

QString GridExportAskSaveFile(QWidget *parent, const QString &filter, const QString &defaultSuffix)
{
    // The default suffix is added only when the chosen name has none; an empty name is returned
    // unchanged.
    QString name = CurrentPrompts().fileName(filter, defaultSuffix, false, parent);
    if (!name.isEmpty() && !defaultSuffix.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + defaultSuffix;
    return name;
}

bool GridExportOpenUrl(const QUrl &url) { return CurrentPrompts().openUrl(url); }

void GridExportMessage(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    // Each message box icon becomes the matching prompt flag; any other icon gives 0.
    const int buttons = icon == QMessageBox::Critical      ? MsgCritical
                        : icon == QMessageBox::Warning     ? MsgExclamation
                        : icon == QMessageBox::Information ? MsgInformation
                        : icon == QMessageBox::Question    ? MsgQuestion
                                                           : 0;
    CurrentPrompts().message(text, buttons, title, parent);
}

// Accepts digits of any script, commas anywhere, at most one point and a sign only in first place,
// and needs at least one digit. Examples: "-1,234.5" passes; "1.2.3", "+", "1-2" and the empty
// text fail.
bool GridTextIsNumber(const QString &text)
{
    bool digit = false;
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isDigit()) {
            digit = true;
        } else if (ch == QLatin1Char(',')) {
        } else if (ch == QLatin1Char('.')) {
            if (point)
                return false;
            point = true;
        } else if ((ch == QLatin1Char('-') || ch == QLatin1Char('+')) && i == 0) {
        } else {
            return false;
        }
    }
    return digit;
}

bool WriteGridAsHtml(DvFlexGrid &grid, const QString &path, QString *error)
{
    // A grid without a view reaches the overload's null check.
    return WriteGridAsHtml(grid.Grid(), path, error);
}

bool WriteGridAsHtml(QTableView *view, const QString &path, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!view || !view->model())
        return fail(QStringLiteral("جدولي براي ذخيره وجود ندارد"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("فايل %1 باز نشد: %2").arg(QDir::toNativeSeparators(path), file.errorString()));

    const QAbstractItemModel *m = view->model();
    // Passing the model's sizes plus one makes planGrid take every model row and column.
    const GridPlan plan = planGrid(view, m->rowCount() + 1, m->columnCount() + 1);
    const QHeaderView *header = view->horizontalHeader();
    const QPalette gridPalette = view->palette();
    const QPalette headerPalette = header->palette();
    const QFont gridFont = view->font();
    const QFont headerFont = header->font();
    const Qt::LayoutDirection dir = view->layoutDirection();

    // The window title names the page; failing that, the file name without its extension does.
    QString title = view->window() ? view->window()->windowTitle() : QString();
    if (title.isEmpty())
        title = QFileInfo(path).completeBaseName();

    QString out;
    out += QStringLiteral("<HTML>\r\n<HEAD>\r\n<META charset=\"utf-8\">\r\n<TITLE>");
    out += escapeHtml(title);
    // The body is always right-to-left, whatever the view's direction.
    out += QStringLiteral("</TITLE>\r\n</HEAD>\r\n<BODY dir = rtl>\r\n\r\n");

    QList<int> widths;
    qint64 sumWidth = 0;
    for (int c : plan.cols) {
        widths << view->columnWidth(c);
        sumWidth += widths.back();
    }
    out += QStringLiteral("<FONT FACE=\"%1\" SIZE=1>\r\n").arg(escapeHtml(gridFont.family()));
    // Table width is the sum of the pixel widths times 1.3; each cell's width below is its share
    // of that sum in percent.
    out += QStringLiteral("<TABLE BORDER CELLSPACING=0 CELLPADDING=2 VALIGN=CENTER BGCOLOR=%1 BORDERCOLOR=%2 WIDTH=%3>\r\n")
               .arg(htmlColor(gridPalette.color(QPalette::Base)), htmlColor(gridLineColor(view)))
               .arg(qRound64(double(sumWidth) * 1.3));

    bool ok = true;
    for (int outRow = 0; ok && outRow < plan.rows.size(); ++outRow) {
        out += QLatin1String("<TR>");
        const bool fixed = plan.rows[outRow] < 0;
        for (int outCol = 0; outCol < plan.cols.size(); ++outCol) {
            const quint64 id = cellId(outRow, outCol);
            if (plan.covered.contains(id))
                continue;
            const QSize span = plan.spanOf.value(id, QSize(1, 1));
            const QPoint src = sourceCell(plan, outRow, outCol);

            qint64 spanWidth = 0;
            for (int i = 0; i < span.width(); ++i)
                spanWidth += widths[outCol + i];
            // Example: columns 100 and 300 pixels wide get 25% and 75%; a merged cell over both
            // gets 100%.
            QString td = QStringLiteral("<TD WIDTH=%1%").arg(sumWidth > 0 ? qRound64(spanWidth * 100.0 / sumWidth) : 0);
            if (span.width() > 1)
                td += QStringLiteral(" COLSPAN=%1").arg(span.width());
            if (span.height() > 1)
                td += QStringLiteral(" ROWSPAN=%1").arg(span.height());

            const QString text = cellText(m, src);
            QColor back, fore;
            QFont font;
            QVariant align;
            bool check = false, date = false;
            // Caption cells read header data and fall back to the header palette's button colours
            // and the header font.
            if (fixed) {
                back = colorOf(m->headerData(src.x(), Qt::Horizontal, Qt::BackgroundRole));
                fore = colorOf(m->headerData(src.x(), Qt::Horizontal, Qt::ForegroundRole));
                if (!back.isValid())
                    back = headerPalette.color(QPalette::Button);
                if (!fore.isValid())
                    fore = headerPalette.color(QPalette::ButtonText);
                const QVariant f = m->headerData(src.x(), Qt::Horizontal, Qt::FontRole);
                font = f.isValid() ? f.value<QFont>() : headerFont;
                align = m->headerData(src.x(), Qt::Horizontal, Qt::TextAlignmentRole);
            } else {
                const QModelIndex idx = m->index(src.y(), src.x());
                back = colorOf(idx.data(Qt::BackgroundRole));
                fore = colorOf(idx.data(Qt::ForegroundRole));
                if (!back.isValid())
                    back = gridPalette.color(QPalette::Base);
                if (!fore.isValid())
                    fore = gridPalette.color(QPalette::Text);
                const QVariant f = idx.data(Qt::FontRole);
                font = f.isValid() ? f.value<QFont>() : gridFont;
                align = idx.data(Qt::TextAlignmentRole);
                check = isCheckCell(idx);
                // Date cells are detected by the edit value's type, not by the shown text.
                const int type = idx.data(Qt::EditRole).typeId();
                date = type == QMetaType::QDate || type == QMetaType::QDateTime;
            }
            td += QStringLiteral(" BGCOLOR=") + htmlColor(back);
            if (fixed)
                td += QStringLiteral(" BORDERCOLOR=") + htmlColor(headerPalette.color(QPalette::Mid));
            td += alignAttributes(align, check, date, text, dir);
            td += QLatin1Char('>');

            td += QLatin1String("<FONT");
            if (font.family() != gridFont.family())
                td += QStringLiteral(" FACE=\"%1\"").arg(escapeHtml(font.family()));
            td += QStringLiteral(" COLOR=") + htmlColor(fore) + QLatin1Char('>');
            if (font.bold())
                td += QLatin1String("<B>");
            if (font.italic())
                td += QLatin1String("<I>");
            if (font.underline())
                td += QLatin1String("<U>");
            // Empty cells get a non-breaking space so the cell is never left without content.
            td += text.isEmpty() ? QStringLiteral("&nbsp;") : escapeHtml(text);
            if (font.underline())
                td += QLatin1String("</U>");
            if (font.italic())
                td += QLatin1String("</I>");
            if (font.bold())
                td += QLatin1String("</B>");
            td += QLatin1String("</FONT></TD>");
            out += td;
        }
        out += QLatin1String("</TR>\r\n");
        // Once the buffer passes 65536 characters it is written out, keeping memory bounded on
        // long grids; a failed write stops the row loop.
        if (out.size() > (1 << 16))
            ok = writeChunk(file, out);
    }
    out += QStringLiteral("</TABLE>\r\n</FONT>\r\n</BODY>\r\n</HTML>\r\n");
    if (ok)
        ok = writeChunk(file, out);
    // On any failure the pending file is discarded, leaving the target path as it was.
    if (!ok || !file.commit()) {
        // The error text is read before cancelWriting, which could replace it.
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(QStringLiteral("فايل %1 ذخيره نشد: %2").arg(QDir::toNativeSeparators(path), why));
    }
    return true;
}

// Unlike the HTML writer, rows and cols come from the caller; a null view or model yields an empty
// sheet that only has its name and direction.
XlsxSheet GridToXlsxSheet(QTableView *view, int rows, int cols, bool styled, int gridStyle, const QString &sheetName)
{
    XlsxSheet sheet;
    sheet.name = sheetName;
    sheet.rightToLeft = true;
    if (!view || !view->model())
        return sheet;
    const QAbstractItemModel *m = view->model();
    const GridPlan plan = planGrid(view, rows, cols);
    const QPalette gridPalette = view->palette();
    const QPalette headerPalette = view->horizontalHeader()->palette();
    // Only a background the screen chose is copied; the default white is left
    // to the spreadsheet.
    const QColor base = gridPalette.color(QPalette::Base);
    const QColor gridBack = base != QColor(Qt::white) ? base : QColor();

    sheet.rows.reserve(plan.rows.size());
    for (int outRow = 0; outRow < plan.rows.size(); ++outRow) {
        // Sized to every output column; covered cells stay default-constructed.
        QList<XlsxCell> line(plan.cols.size());
        const bool fixed = plan.rows[outRow] < 0;
        for (int outCol = 0; outCol < plan.cols.size(); ++outCol) {
            if (plan.covered.contains(cellId(outRow, outCol)))
                continue;
            XlsxCell &cell = line[outCol];
            const QPoint src = sourceCell(plan, outRow, outCol);
            // Each role of a cell is asked once: long grids ask a lot.
            const QModelIndex idx = fixed ? QModelIndex() : m->index(src.y(), src.x());
            const QVariant check = fixed ? QVariant() : idx.data(Qt::CheckStateRole);
            const QVariant shown = fixed || check.isValid() ? QVariant() : idx.data(Qt::DisplayRole);
            const QString text = fixed ? cellText(m, src)
                : check.isValid()      ? (check.toInt() != Qt::Unchecked ? QStringLiteral("Y") : QString())
                                       : shown.toString();
            if (fixed) {
                // Caption cells are always bold and centred; their colours are copied only when
                // styled, and an empty caption leaves the value unset.
                if (!text.isEmpty())
                    cell.value = text;
                cell.bold = true;
                cell.align = Qt::AlignHCenter | Qt::AlignVCenter;
                if (styled) {
                    cell.background = colorOf(m->headerData(src.x(), Qt::Horizontal, Qt::BackgroundRole));
                    if (!cell.background.isValid())
                        cell.background = headerPalette.color(QPalette::Button);
                    cell.foreground = colorOf(m->headerData(src.x(), Qt::Horizontal, Qt::ForegroundRole));
                }
                continue;
            }
            if (!text.isEmpty()) {
                // Check cells never become numbers; other cells get a number only when numberOf
                // confirms one.
                const QVariant number = check.isValid() ? QVariant() : numberOf(idx, text, shown);
                cell.value = number.isValid() ? number : QVariant(text);
            }
            if (check.isValid()) {
                cell.align = Qt::AlignHCenter;
            } else {
                const QVariant a = idx.data(Qt::TextAlignmentRole);
                // Only centring is carried over; other alignments are left to the spreadsheet.
                if (a.isValid() && (Qt::Alignment(a.toInt()) & Qt::AlignHCenter))
                    cell.align = Qt::AlignHCenter;
            }
            if (styled) {
                cell.background = colorOf(idx.data(Qt::BackgroundRole));
                if (!cell.background.isValid())
                    cell.background = gridBack;
                cell.foreground = colorOf(idx.data(Qt::ForegroundRole));
                const QVariant f = idx.data(Qt::FontRole);
                // Without a font role, boldness follows the view's font.
                cell.bold = f.isValid() ? f.value<QFont>().bold() : view->font().bold();
            }
        }
        sheet.rows.append(std::move(line));
    }
    // Each anchor becomes a merge rectangle in output coordinates: x is the column, y the row,
    // width in columns, height in rows.
    for (auto it = plan.spanOf.constBegin(); it != plan.spanOf.constEnd(); ++it) {
        const int outRow = int(it.key() >> 32);
        const int outCol = int(it.key() & 0xFFFFFFFFu);
        sheet.merges << QRect(outCol, outRow, it.value().width(), it.value().height());
    }
    // Styled sheets are auto-fitted and get borders when gridStyle is not 0. Plain sheets get
    // fixed widths at 7 pixels per character, at least 1. Example: a 140-pixel column becomes 20.
    if (styled) {
        sheet.autoFit = true;
        sheet.borders = gridStyle != 0;
    } else {
        // Pixels to character widths of the spreadsheet's default font.
        for (int c : plan.cols)
            sheet.columnWidths << std::max(1.0, view->columnWidth(c) / 7.0);
    }
    return sheet;
}

void ExportGridToExcel(QWidget *owner, QTableView *grid, int rows, int cols, int gridStyle, const QString &sheetName)
{
    frmExportToExcel dialog(owner);
    dialog.inti(grid, rows, cols, gridStyle, sheetName);
    dialog.exec();
}

void ExportGridToExcel(QWidget *owner, DvFlexGrid &grid, int rows, int cols, int gridStyle, const QString &sheetName)
{
    // The grid's view goes to the QTableView overload with the same arguments.
    ExportGridToExcel(owner, grid.Grid(), rows, cols, gridStyle, sheetName);
}
