#include "report/reportexport.h"

#include <QFile>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>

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

namespace {

// ---- the text behind the glyphs of a PDF
//
// The PDF writer tells a reader which text each glyph of an embedded font
// stands for (the font's ToUnicode map) by the first character the font
// maps to that glyph. The joined forms of Persian and Arabic letters are
// mapped by the font from the presentation forms (U+FB50..U+FEFF), so a
// reader would give "ﺳﻌﯿﺪی" for "سعیدی" and find nothing when searching
// for the name. The maps are rewritten to the letters themselves: each form
// stands for the letter it is a form of, and a ligature (lam-alef) for its
// letters, written in the order the glyphs of a right-to-left run are laid
// on the page, so that the reader, who turns the run round, gives them back
// in the order typed. The pages themselves are not touched.

bool isPresentationForm(char16_t c)
{
    return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFE);
}

// The letters a glyph's text stands for.
QString logicalText(const QString &glyphText)
{
    QString out;
    for (QChar c : glyphText) {
        if (c.unicode() < 0x20) { // the space glyph reached through the tab
            out += QLatin1Char(' ');
            continue;
        }
        if (!isPresentationForm(c.unicode())) {
            out += c;
            continue;
        }
        QString letters = QString(c).normalized(QString::NormalizationForm_KC);
        letters.remove(QLatin1Char(' ')); // the isolated vowel signs: a space and the sign
        if (letters.size() > 1 && std::none_of(letters.begin(), letters.end(), [](QChar l) { return l.isMark(); }))
            std::reverse(letters.begin(), letters.end());
        out += letters;
    }
    return out;
}

QByteArray utf16Hex(const QString &text)
{
    QByteArray out = "<";
    for (QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

QString fromUtf16Hex(const QByteArray &hex)
{
    QString out;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        out += QChar(char16_t(hex.mid(i, 4).toUShort(nullptr, 16)));
    return out;
}

// The body of one "beginbfchar"/"beginbfrange" block with the texts
// rewritten; `range` for bfrange. Empty when the block is not understood.
std::optional<QByteArray> rewriteCMapBlock(const QByteArray &body, bool range, int *entries)
{
    // Tokens: <hex>, [ and ].
    QList<QByteArray> tokens;
    for (qsizetype i = 0; i < body.size();) {
        const char ch = body[i];
        if (ch == '<') {
            const qsizetype end = body.indexOf('>', i);
            if (end < 0)
                return std::nullopt;
            tokens << body.mid(i, end - i + 1);
            i = end + 1;
        } else if (ch == '[' || ch == ']') {
            tokens << QByteArray(1, ch);
            ++i;
        } else if (ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t') {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    auto hexOf = [](const QByteArray &t) { return t.mid(1, t.size() - 2); };
    QByteArray out = "\n";
    int count = 0;
    qsizetype k = 0;
    while (k < tokens.size()) {
        if (!range) {
            if (k + 1 >= tokens.size() || !tokens[k].startsWith('<') || !tokens[k + 1].startsWith('<'))
                return std::nullopt;
            out += tokens[k] + ' ' + utf16Hex(logicalText(fromUtf16Hex(hexOf(tokens[k + 1])))) + '\n';
            k += 2;
            ++count;
            continue;
        }
        if (k + 2 >= tokens.size() || !tokens[k].startsWith('<') || !tokens[k + 1].startsWith('<'))
            return std::nullopt;
        const uint low = hexOf(tokens[k]).toUInt(nullptr, 16);
        const uint high = hexOf(tokens[k + 1]).toUInt(nullptr, 16);
        if (high < low)
            return std::nullopt;
        const QByteArray lowToken = tokens[k], highToken = tokens[k + 1];
        QList<QString> texts;
        k += 2;
        if (tokens[k] == "[") {
            ++k;
            while (k < tokens.size() && tokens[k] != "]")
                texts << fromUtf16Hex(hexOf(tokens[k++]));
            if (k >= tokens.size())
                return std::nullopt;
            ++k;
        } else {
            // A run of consecutive characters from the first one.
            const QString first = fromUtf16Hex(hexOf(tokens[k++]));
            for (uint g = low; g <= high; ++g) {
                QString t = first;
                if (!t.isEmpty())
                    t[t.size() - 1] = QChar(char16_t(t.back().unicode() + (g - low)));
                texts << t;
            }
        }
        if (texts.size() != qsizetype(high - low + 1))
            return std::nullopt;
        out += lowToken + ' ' + highToken + " [";
        for (const QString &t : texts)
            out += utf16Hex(logicalText(t)) + ' ';
        out += "]\n";
        ++count;
    }
    *entries = count;
    return out;
}

// The PDF with its fonts' ToUnicode maps rewritten (see above); the file as
// it was when it is not laid out as expected.
QByteArray withLogicalText(const QByteArray &pdf)
{
    struct Edit {
        qsizetype at, length;
        QByteArray text;
    };
    QList<Edit> edits;
    QHash<qsizetype, qsizetype> streamGrowth; // position of a stream's length number -> growth
    QHash<qsizetype, qsizetype> lengthDigits;
    for (const bool range : {false, true}) {
        const QByteArray begin = range ? "beginbfrange" : "beginbfchar";
        const QByteArray end = range ? "endbfrange" : "endbfchar";
        for (qsizetype at = pdf.indexOf(begin); at >= 0; at = pdf.indexOf(begin, at + 1)) {
            const qsizetype from = at + begin.size();
            const qsizetype to = pdf.indexOf(end, from);
            if (to < 0)
                return pdf;
            int entries = 0;
            const auto body = rewriteCMapBlock(pdf.mid(from, to - from), range, &entries);
            if (!body)
                return pdf;
            // The entry count before the keyword.
            qsizetype countEnd = at;
            while (countEnd > 0 && pdf[countEnd - 1] == ' ')
                --countEnd;
            qsizetype countStart = countEnd;
            while (countStart > 0 && std::isdigit(static_cast<unsigned char>(pdf[countStart - 1])))
                --countStart;
            if (countStart == countEnd || pdf.mid(countStart, countEnd - countStart).toInt() != entries)
                return pdf;
            // The stream holding the block and its /Length.
            const qsizetype stream = pdf.lastIndexOf("stream", at);
            const qsizetype length = pdf.lastIndexOf("/Length ", stream);
            const qsizetype object = pdf.lastIndexOf(" obj", stream);
            if (stream < 0 || length < 0 || length < object)
                return pdf;
            qsizetype digits = length + 8;
            while (digits < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf[digits])))
                ++digits;
            if (digits == length + 8)
                return pdf;
            edits.append(Edit{from, to - from, *body});
            streamGrowth[length + 8] += body->size() - (to - from);
            lengthDigits[length + 8] = digits - (length + 8);
        }
    }
    if (edits.isEmpty())
        return pdf;
    for (auto it = streamGrowth.cbegin(); it != streamGrowth.cend(); ++it) {
        const qsizetype digits = lengthDigits.value(it.key());
        const qsizetype old = pdf.mid(it.key(), digits).toLongLong();
        edits.append(Edit{it.key(), digits, QByteArray::number(old + it.value())});
    }
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.at < b.at; });
    // Where each byte of the old file went.
    auto moved = [&edits](qsizetype old) {
        qsizetype shift = 0;
        for (const Edit &e : edits)
            if (e.at + e.length <= old)
                shift += e.text.size() - e.length;
        return old + shift;
    };
    // The cross-reference table: one line of 20 bytes per object.
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (startxref < 0)
        return pdf;
    qsizetype p = startxref + 9;
    while (p < pdf.size() && std::isspace(static_cast<unsigned char>(pdf[p])))
        ++p;
    qsizetype q = p;
    while (q < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf[q])))
        ++q;
    const qsizetype xref = pdf.mid(p, q - p).toLongLong();
    if (q == p || !pdf.mid(xref).startsWith("xref"))
        return pdf;
    edits.append(Edit{p, q - p, QByteArray::number(moved(xref))});
    qsizetype line = pdf.indexOf('\n', xref) + 1;
    const qsizetype header = pdf.indexOf('\n', line);
    const QList<QByteArray> section = pdf.mid(line, header - line).trimmed().split(' ');
    if (line <= 0 || header < 0 || section.size() != 2)
        return pdf;
    const int objects = section[1].toInt();
    line = header + 1;
    for (int i = 0; i < objects; ++i, line += 20) {
        if (line + 20 > pdf.size() || pdf[line + 17] != 'n')
            continue; // the free entry
        const qsizetype offset = pdf.mid(line, 10).toLongLong();
        edits.append(Edit{line, 10, QByteArray::number(moved(offset)).rightJustified(10, '0')});
    }
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.at < b.at; });
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qsizetype done = 0;
    for (const Edit &e : edits) {
        out += QByteArrayView(pdf).sliced(done, e.at - done);
        out += e.text;
        done = e.at + e.length;
    }
    out += QByteArrayView(pdf).sliced(done);
    return out;
}

} // namespace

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
    // The letters behind the glyphs, for a reader's search and copy.
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("فايل PDF نوشته نشد: ") + path;
        return false;
    }
    const QByteArray pdf = written.readAll();
    written.close();
    const QByteArray readable = withLogicalText(pdf);
    return readable.size() == pdf.size() && readable == pdf ? true : writeFile(path, readable, error);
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
