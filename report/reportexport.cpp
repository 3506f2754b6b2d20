#include "report/reportexport.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <map>

#if __has_include("xlsxexport.h")
#include "report/xlsxexport.h"
#define REPORT_HAVE_XLSX 1
#endif

namespace {

constexpr qreal kCharWidth = 6;      // points per character of the text export
constexpr qreal kSheetCharWidth = 5.25; // points per character width of a spreadsheet column

QString itemText(const ReportItem &it)
{
    QString t = it.text;
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t = t.trimmed();
    if (it.kind == ReportItem::Check && it.checked)
        t = t.isEmpty() ? QStringLiteral("✓") : QStringLiteral("✓ ") + t;
    return t;
}

// Distance of a box's reading edge from the page's reading edge.
qreal readingOffset(const ReportItem &it, const ReportPage &page, bool rtl)
{
    return rtl ? page.size.width() - it.rect.right() : it.rect.left();
}

bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace

QList<QList<const ReportItem *>> ReportPageLines(const ReportPage &page, bool rtl)
{
    QList<const ReportItem *> texts;
    for (const ReportItem &it : page.items)
        if ((it.kind == ReportItem::Text || it.kind == ReportItem::Check) && !itemText(it).isEmpty())
            texts.append(&it);
    std::stable_sort(texts.begin(), texts.end(),
                     [](const ReportItem *a, const ReportItem *b) { return a->rect.center().y() < b->rect.center().y(); });
    QList<QList<const ReportItem *>> lines;
    qreal lineMiddle = 0, lineHalf = 0;
    for (const ReportItem *it : texts) {
        const qreal middle = it->rect.center().y();
        const qreal half = it->rect.height() / 2;
        if (lines.isEmpty() || std::abs(middle - lineMiddle) > std::min(half, lineHalf)) {
            lines.append(QList<const ReportItem *>());
            lineMiddle = middle;
            lineHalf = half;
        }
        lines.last().append(it);
    }
    for (auto &line : lines)
        std::stable_sort(line.begin(), line.end(), [&](const ReportItem *a, const ReportItem *b) {
            return readingOffset(*a, page, rtl) < readingOffset(*b, page, rtl);
        });
    return lines;
}

bool ExportReportPdf(const ReportDocument &doc, const QString &path, QString *error)
{
    if (doc.isEmpty()) {
        if (error)
            *error = QStringLiteral("گزارش صفحه اي ندارد");
        return false;
    }
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("سيستم پرسنلي"));
    writer.setTitle(doc.title);
    writer.setPageLayout(
        QPageLayout(QPageSize(doc.pages[0].size, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    QPainter p;
    if (!p.begin(&writer)) {
        if (error)
            *error = QStringLiteral("فايل PDF ساخته نشد: ") + path;
        return false;
    }
    for (int i = 0; i < doc.count(); ++i) {
        if (i > 0) {
            if (doc.pages[i].size != doc.pages[i - 1].size)
                writer.setPageSize(QPageSize(doc.pages[i].size, QPageSize::Point));
            writer.newPage();
        }
        doc.paintPage(p, i);
    }
    if (!p.end()) {
        if (error)
            *error = QStringLiteral("فايل PDF نوشته نشد: ") + path;
        return false;
    }
    return true;
}

QStringList ReportTextLines(const ReportDocument &doc)
{
    QStringList out;
    for (int i = 0; i < doc.count(); ++i) {
        const ReportPage &page = doc.pages[i];
        if (i > 0)
            out.append(QStringLiteral("\f"));
        for (const auto &line : ReportPageLines(page, doc.rightToLeft)) {
            QString s;
            for (const ReportItem *it : line) {
                const int column = static_cast<int>(std::lround(readingOffset(*it, page, doc.rightToLeft) / kCharWidth));
                if (s.size() < column)
                    s += QString(column - s.size(), QLatin1Char(' '));
                else if (!s.isEmpty())
                    s += QLatin1Char(' ');
                s += itemText(*it);
            }
            out.append(s);
        }
    }
    return out;
}

bool ExportReportText(const ReportDocument &doc, const QString &path, QString *error)
{
    const QStringList lines = ReportTextLines(doc);
    return writeFile(path, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), error);
}

namespace {
QByteArray rtfEscape(const QString &text)
{
    QByteArray out;
    for (QChar ch : text) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 128) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

int twips(qreal points)
{
    return static_cast<int>(std::lround(points * 20));
}
} // namespace

QByteArray ReportRtf(const ReportDocument &doc)
{
    constexpr qreal margin = 18; // points
    const bool rtl = doc.rightToLeft;
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1256\\deff0\\deflang1065"
                     "{\\fonttbl{\\f0\\fnil\\fcharset178 Tahoma;}}\n";
    if (!doc.isEmpty()) {
        const QSizeF s = doc.pages[0].size;
        out += "\\paperw" + QByteArray::number(twips(s.width())) + "\\paperh" + QByteArray::number(twips(s.height()))
            + "\\margl" + QByteArray::number(twips(margin)) + "\\margr" + QByteArray::number(twips(margin))
            + "\\margt" + QByteArray::number(twips(margin)) + "\\margb" + QByteArray::number(twips(margin));
    }
    if (rtl)
        out += "\\rtldoc";
    out += '\n';
    for (int i = 0; i < doc.count(); ++i) {
        const ReportPage &page = doc.pages[i];
        if (i > 0)
            out += "\\page\n";
        for (const auto &line : ReportPageLines(page, rtl)) {
            // A text on a line of its own, centred on the page (a title):
            // a centred paragraph.
            const ReportItem *only = line.size() == 1 ? line.first() : nullptr;
            if (only && (only->flags & Qt::AlignHCenter)
                && std::abs(only->rect.center().x() - page.size.width() / 2) < page.size.width() / 20) {
                const int half = static_cast<int>(std::lround((only->font.pointSizeF() > 0 ? only->font.pointSizeF() : 9) * 2));
                out += rtl ? "\\pard\\rtlpar\\qc {\\rtlch\\f0\\fs" : "\\pard\\ltrpar\\qc {\\ltrch\\f0\\fs";
                out += QByteArray::number(half);
                if (only->font.bold())
                    out += "\\b";
                out += ' ' + rtfEscape(itemText(*only)) + "}\\par\n";
                continue;
            }
            out += rtl ? "\\pard\\rtlpar\\qr" : "\\pard\\ltrpar\\ql";
            // A tab stop where each text begins, measured from the reading
            // margin; a centred text is centred on a stop in its box's middle.
            QList<int> stops;
            for (const ReportItem *it : line) {
                const bool centred = it->flags & Qt::AlignHCenter;
                stops.append(std::max(0, twips(readingOffset(*it, page, rtl) - margin + (centred ? it->rect.width() / 2 : 0))));
            }
            for (int k = 1; k < stops.size(); ++k)
                if (stops[k] > stops[k - 1])
                    out += QByteArray((line[k]->flags & Qt::AlignHCenter) ? "\\tqc" : "") + "\\tx" + QByteArray::number(stops[k]);
            out += ' ';
            bool first = true;
            for (const ReportItem *it : line) {
                if (!first)
                    out += "\\tab";
                first = false;
                const int half = static_cast<int>(std::lround(
                    (it->font.pointSizeF() > 0 ? it->font.pointSizeF() : 9) * 2));
                out += rtl ? "{\\rtlch\\f0\\fs" : "{\\ltrch\\f0\\fs";
                out += QByteArray::number(half);
                if (it->font.bold())
                    out += "\\b";
                out += ' ' + rtfEscape(itemText(*it)) + '}';
            }
            out += "\\par\n";
        }
    }
    out += "}\n";
    return out;
}

bool ExportReportRtf(const ReportDocument &doc, const QString &path, QString *error)
{
    return writeFile(path, ReportRtf(doc), error);
}

ReportSheet ReportSheetOf(const ReportDocument &doc)
{
    ReportSheet sheet;
    sheet.rightToLeft = doc.rightToLeft;
    // Columns: the cells of the layout's lists (framed boxes) where it has
    // any, each distinct reading edge one column (to the point); a report
    // without framed cells takes the edges of all its texts. Texts outside
    // the cells (titles, the date, a footer line) go into the column they
    // start in, so they bring no column of their own.
    bool framed = false;
    for (const ReportPage &page : doc.pages)
        for (const ReportItem &it : page.items)
            framed = framed || ((it.kind == ReportItem::Text || it.kind == ReportItem::Check) && it.border);
    std::map<long, qreal> edges; // edge -> widest box starting there
    for (const ReportPage &page : doc.pages)
        for (const ReportItem &it : page.items) {
            if (it.kind != ReportItem::Text && it.kind != ReportItem::Check)
                continue;
            if (framed ? !it.border : itemText(it).isEmpty())
                continue;
            const long e = std::lround(readingOffset(it, page, doc.rightToLeft));
            edges[e] = std::max(edges[e], it.rect.width());
        }
    std::map<long, int> column;
    QList<long> keys;
    for (const auto &[e, w] : edges) {
        column[e] = static_cast<int>(keys.size());
        keys.append(e);
    }
    auto columnOf = [&](long e) {
        auto at = column.upper_bound(e);
        return at == column.begin() ? 0 : std::prev(at)->second;
    };
    for (int i = 0; i < keys.size(); ++i) {
        const qreal span = i + 1 < keys.size() ? std::min<qreal>(keys[i + 1] - keys[i], edges[keys[i]])
                                               : edges[keys[i]];
        sheet.columnWidths.append(std::max(2.0, std::round(span / kSheetCharWidth * 10) / 10));
    }
    for (const ReportPage &page : doc.pages)
        for (const auto &line : ReportPageLines(page, doc.rightToLeft)) {
            QList<ReportSheetCell> row(std::max<qsizetype>(1, keys.size()));
            for (const ReportItem *it : line) {
                ReportSheetCell &cell = row[columnOf(std::lround(readingOffset(*it, page, doc.rightToLeft)))];
                if (cell.value.isValid()) { // two texts in the same column
                    cell.value = cell.value.toString() + QLatin1Char(' ') + itemText(*it);
                    continue;
                }
                cell.value = it->value.isValid() ? it->value : QVariant(itemText(*it));
                cell.bold = it->font.bold();
                cell.background = it->fill;
                cell.align = Qt::Alignment(it->flags) & (Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute);
            }
            sheet.rows.append(row);
        }
    return sheet;
}

bool ExportReportXlsx(const ReportDocument &doc, const QString &path, QString *error)
{
#ifdef REPORT_HAVE_XLSX
    const ReportSheet table = ReportSheetOf(doc);
    XlsxSheet sheet;
    sheet.name = doc.title.isEmpty() ? QStringLiteral("گزارش") : doc.title.left(31);
    sheet.rightToLeft = table.rightToLeft;
    for (const auto &row : table.rows) {
        QList<XlsxCell> cells;
        for (const ReportSheetCell &c : row) {
            XlsxCell x;
            x.value = c.value;
            x.background = c.background;
            x.bold = c.bold;
            x.align = c.align;
            cells.append(x);
        }
        sheet.rows.append(cells);
    }
    for (double w : table.columnWidths)
        sheet.columnWidths.append(w);
    return WriteXlsx(path, {sheet}, error);
#else
    Q_UNUSED(doc);
    Q_UNUSED(path);
    if (error)
        *error = QStringLiteral("نوشتن فايل اكسل در اين نسخه از برنامه ممكن نيست");
    return false;
#endif
}
