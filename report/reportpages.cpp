/*
 * Draws, finishes and stores a report's display lists. paintPage walks a page's items in order,
 * painting fills, then frames, then text, and it remembers the last font and pen colour so it only
 * sets them on the painter when they change. pageImage reuses paintPage on a white image scaled
 * from points to the requested dots per inch. resolvePageCount must run once the page count is
 * final. toBytes and fromBytes write and read the same field order behind a magic number and
 * version, and save and load wrap them with file input and output.
 */
#include "report/reportpages.h"

#include <QDataStream>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QSaveFile>

// A single character, so QString::replace finds it anywhere a layout put it and can swap it for a
// number of any width.
const QChar ReportDocument::kPageCountMark = QChar(0xE000);

namespace {
// "PRDF", then the format version.
constexpr quint32 kMagic = 0x50524446;
// Written after the magic number. fromBytes rejects a greater version and accepts this one or an
// older one.
constexpr quint16 kVersion = 1;
// Applied only sideways, on both sides, and only to framed items: a 100-point cell leaves 96
// points for its text.
constexpr qreal kTextInset = 2; // between a cell's frame and its text
} // namespace

// Built once and shared by every call. Metrics taken against this device come out in points
// whatever the screen, matching what paintPage draws with its rescaled fonts.
QFontMetricsF ReportFontMetrics(const QFont &font)
{
    // An image of 72 dots per inch: one pixel is one point.
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(2835);
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return QFontMetricsF(font, &device);
}

// Compares every stored field, including the image, the bound value and the page-count flag.
bool operator==(const ReportItem &a, const ReportItem &b)
{
    return a.kind == b.kind && a.rect == b.rect && a.text == b.text && a.font == b.font && a.color == b.color
        && a.fill == b.fill && a.penWidth == b.penWidth && a.flags == b.flags && a.border == b.border
        && a.checked == b.checked && a.image == b.image && a.value == b.value && a.pageCount == b.pageCount;
}

void ReportDocument::paintPage(QPainter &p, int index) const
{
    // An index outside the pages draws nothing and leaves the painter as it was.
    if (index < 0 || index >= pages.size())
        return;
    // The loop changes pen, brush and font freely; restore hands the caller's state back.
    p.save();
    // The painter's units are points: fonts are sized for 72 dots per inch
    // whatever the device, so that texts keep to their boxes on the screen,
    // the printer and in the PDF alike.
    const int deviceDpi = p.device() ? p.device()->logicalDpiY() : 72;
    // Example: a 600 dpi printer gives 0.12, so a 10-point font is set to 1.2 points, and the
    // caller's 600/72 scale brings it back to 10 points of the page. A device reporting no
    // positive dpi keeps sizes as they are.
    const qreal fontScale = deviceDpi > 0 ? 72.0 / deviceDpi : 1.0;
    // current holds the unscaled font last applied, so comparing it with each item's font avoids
    // rescaling on every text.
    QFont current = p.font();
    bool fontSet = false;
    // The pen colour last set for text. It is made invalid after every frame, line or check box
    // sets another pen, which forces the next text to set its colour again.
    QColor penColor;
    for (const ReportItem &it : pages[index].items) {
        switch (it.kind) {
        case ReportItem::Text:
        case ReportItem::Check: {
            // The fill comes first, then the frame, then the text, so the text stays on top.
            if (it.fill.isValid())
                p.fillRect(it.rect, it.fill);
            if (it.border) {
                p.setPen(QPen(it.color, it.penWidth));
                p.setBrush(Qt::NoBrush);
                p.drawRect(it.rect);
                penColor = QColor();
            }
            QRectF r = it.rect;
            if (it.kind == ReportItem::Check) {
                // The box on the leading side, the caption beside it.
                const qreal side = std::min<qreal>(9, r.height() - 2);
                // A right-alignment flag puts the box at the right edge, with the caption to its
                // left.
                const bool rtl = it.flags & Qt::AlignRight;
                // The box is 1 point in from the edge and centred vertically in the row.
                QRectF box(rtl ? r.right() - side - 1 : r.left() + 1, r.center().y() - side / 2, side, side);
                p.setPen(QPen(it.color, 0.7));
                p.setBrush(Qt::NoBrush);
                p.drawRect(box);
                if (it.checked) {
                    // The tick is two strokes, placed at fractions of the box side so it scales
                    // with the box.
                    p.drawLine(QPointF(box.left() + side * 0.2, box.top() + side * 0.55),
                               QPointF(box.left() + side * 0.42, box.bottom() - side * 0.2));
                    p.drawLine(QPointF(box.left() + side * 0.42, box.bottom() - side * 0.2),
                               QPointF(box.right() - side * 0.15, box.top() + side * 0.2));
                }
                penColor = QColor();
                // The caption loses the box width plus 4 points on the box's side: 9 + 4 = 13
                // points with a full-size box.
                r = rtl ? r.adjusted(0, 0, -side - 4, 0) : r.adjusted(side + 4, 0, 0, 0);
            }
            // An empty text still gets its fill, frame and box, but it skips the font and pen
            // changes.
            if (it.text.isEmpty())
                break;
            if (!fontSet || !(current == it.font)) {
                QFont f = it.font;
                if (f.pointSizeF() > 0 && fontScale != 1.0)
                    f.setPointSizeF(f.pointSizeF() * fontScale);
                p.setFont(f);
                current = it.font;
                fontSet = true;
            }
            if (penColor != it.color) {
                p.setPen(it.color);
                penColor = it.color;
            }
            // Only framed texts are inset, so unframed texts may touch the edges of their box.
            if (it.border)
                r.adjust(kTextInset, 0, -kTextInset, 0);
            p.drawText(r, it.flags, it.text);
            break;
        }
        // A horizontal line has a rect of zero height; the pen width comes from the item.
        case ReportItem::Line:
            p.setPen(QPen(it.color, it.penWidth));
            penColor = QColor();
            p.drawLine(it.rect.topLeft(), it.rect.bottomRight());
            break;
        case ReportItem::Rect:
            if (it.fill.isValid())
                p.fillRect(it.rect, it.fill);
            if (it.border) {
                p.setPen(QPen(it.color, it.penWidth));
                p.setBrush(Qt::NoBrush);
                p.drawRect(it.rect);
                penColor = QColor();
            }
            break;
        case ReportItem::Image: {
            if (it.image.isNull())
                break;
            QSizeF s = it.image.size();
            // Example: a 200×100 image in a 50×50 box becomes 50×25 and is centred vertically.
            s.scale(it.rect.size(), Qt::KeepAspectRatio);
            QRectF target(QPointF(), s);
            target.moveCenter(it.rect.center());
            p.drawImage(target, it.image);
            break;
        }
        }
    }
    p.restore();
}

QImage ReportDocument::pageImage(int index, qreal dpi) const
{
    if (index < 0 || index >= pages.size())
        return {};
    // Example: a 595×842-point page at 144 dpi gives a 1190×1684-pixel image.
    const QSizeF size = pages[index].size * dpi / 72.0;
    QImage img(size.toSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // After scaling, painter units are points, as paintPage expects. paintPage's font scaling uses
    // the image's own dots per inch, not `dpi`, so text size follows this scale.
    p.scale(dpi / 72.0, dpi / 72.0);
    paintPage(p, index);
    return img;
}

void ReportDocument::resolvePageCount()
{
    // Computed once: every flagged item on every page gets the same number.
    const QString n = QString::number(count());
    for (ReportPage &page : pages)
        for (ReportItem &it : page.items)
            if (it.pageCount) {
                it.text.replace(kPageCountMark, n);
                // Clearing the flag makes a second call leave these texts alone.
                it.pageCount = false;
            }
}

QByteArray ReportDocument::toBytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The header is written before setVersion, so its encoding does not depend on the stream
    // version; fromBytes reads it the same way.
    out << kMagic << kVersion;
    // Pins how QFont, QColor, QImage and QVariant are encoded, so reading uses the same version.
    out.setVersion(QDataStream::Qt_6_4);
    out << rightToLeft << title << qint32(pages.size());
    for (const ReportPage &page : pages) {
        out << page.size << qint32(page.items.size());
        for (const ReportItem &it : page.items) {
            // This order must match fromBytes exactly. The trailing bool tells the reader whether
            // an image follows.
            out << quint8(it.kind) << it.rect << it.text << it.font << it.color << it.fill << it.penWidth
                << qint32(it.flags) << it.border << it.checked << it.value << it.pageCount << !it.image.isNull();
            if (!it.image.isNull())
                out << it.image;
        }
    }
    return bytes;
}

bool ReportDocument::fromBytes(const QByteArray &bytes, QString *error)
{
    // Sets the reason only when the caller asked for one, and always yields false.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QDataStream in(bytes);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    // Catches data too short for the header as well as a wrong magic number.
    if (in.status() != QDataStream::Ok || magic != kMagic)
        return fail(QStringLiteral("فايل سند گزارش نيست"));
    if (version > kVersion)
        return fail(QStringLiteral("اين سند گزارش با نسخه جديدتري از برنامه ذخيره شده است"));
    in.setVersion(QDataStream::Qt_6_4);
    // Reads into a fresh document and assigns it only at the end, so a failed read leaves *this
    // unchanged.
    ReportDocument doc;
    qint32 pageCount = 0;
    in >> doc.rightToLeft >> doc.title >> pageCount;
    // The stream status catches truncated data; a negative count is rejected separately.
    if (in.status() != QDataStream::Ok || pageCount < 0)
        return fail(QStringLiteral("سند گزارش خراب است"));
    for (qint32 p = 0; p < pageCount; ++p) {
        ReportPage page;
        qint32 n = 0;
        in >> page.size >> n;
        if (in.status() != QDataStream::Ok || n < 0)
            return fail(QStringLiteral("سند گزارش خراب است"));
        page.items.reserve(n);
        for (qint32 i = 0; i < n; ++i) {
            ReportItem it;
            quint8 kind = 0;
            qint32 flags = 0;
            bool hasImage = false;
            in >> kind >> it.rect >> it.text >> it.font >> it.color >> it.fill >> it.penWidth >> flags >> it.border
                >> it.checked >> it.value >> it.pageCount >> hasImage;
            if (hasImage)
                in >> it.image;
            // Checked once the whole item, image included, has been read. A kind past Check is
            // rejected.
            if (in.status() != QDataStream::Ok || kind > ReportItem::Check)
                return fail(QStringLiteral("سند گزارش خراب است"));
            it.kind = ReportItem::Kind(kind);
            it.flags = flags;
            page.items.append(std::move(it));
        }
        doc.pages.append(std::move(page));
    }
    *this = std::move(doc);
    return true;
}

bool ReportDocument::save(const QString &path, QString *error) const
{
    // QSaveFile replaces `path` only on commit, so a failed write leaves any existing file as it
    // was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(toBytes()) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool ReportDocument::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // The whole file is read at once; fromBytes's reason passes through to the caller.
    return fromBytes(f.readAll(), error);
}
