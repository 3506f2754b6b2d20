/*
 * Converts a report layout to and from a versioned JSON document, and builds the sub-report
 * controls such documents describe. Writer emits the page settings and then the body: title, font,
 * the five fixed sections and the groups, leaving out most values equal to their defaults. Reader
 * fills a Report key by key, keeps the Report's current value (or a fixed default) for absent
 * keys, and throws Refused at the first malformed value with a slash-separated path to it. The
 * entry points turn both into bool-and-message results, and the file variants add QFile and
 * QSaveFile input and output. A sub-report control keeps its layout JSON and builds a child Report
 * with its own SQL each time the host runs it.
 */
#include "report/layoutformat.h"

#include "db/connection.h"
#include "db/dialect.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// document() refuses a document whose "format" key differs from this before it looks at the
// version.
const QString kFormatName = QStringLiteral("personnel-report-layout");

// Numbers a layout may hold: anything beyond is a damaged file, not a page.
constexpr double kMaxPoints = 20000;
// Upper bound for every font size read, the report's and an item's; the lower bound used with it
// is 0.5.
constexpr double kMaxFontSize = 400;
// A detail section's column count is read as a number from 1 to this and then truncated to int, so
// 2.7 becomes 2.
constexpr int kMaxColumns = 50;
// A Reader at this depth refuses a further sub-report, and each nested layout is read by a Reader
// one deeper, so a document may nest eight sub-reports and a ninth is refused.
constexpr int kMaxSubDepth = 8;

// ---------------------------------------------------------------- names

template <typename E>
struct Name {
    // Each table below serves both directions: nameOf maps a value to its text for writing,
    // Reader::choice maps text back to the value when reading.
    E value;
    const char *text;
};

const Name<RptPaper> kPapers[] = {
    {RptPaper::A4, "A4"}, {RptPaper::A5, "A5"}, {RptPaper::Column80, "column80"}, {RptPaper::Column132, "column132"}};
const Name<QPageLayout::Orientation> kOrientations[] = {{QPageLayout::Portrait, "portrait"}, {QPageLayout::Landscape, "landscape"}};
const Name<RptAlign> kAligns[] = {{RptAlign::Leading, "leading"}, {RptAlign::Center, "center"}, {RptAlign::Trailing, "trailing"}};
const Name<Qt::Alignment> kVAligns[] = {{Qt::AlignTop, "top"}, {Qt::AlignVCenter, "center"}, {Qt::AlignBottom, "bottom"}};
// "both" is the OR of the before and after flags, so a section with both bits set writes "both"
// and reads back the same mask; a mask no entry matches is written with the first entry's text,
// "none".
const Name<int> kNewPages[] = {{NoPageBreak, "none"},
                               {PageBreakBefore, "before"},
                               {PageBreakAfter, "after"},
                               {PageBreakBefore | PageBreakAfter, "both"}};
const Name<ReportSection::ColumnOrder> kColumnOrders[] = {{ReportSection::ColumnOrder::AcrossThenDown, "acrossThenDown"},
                                                          {ReportSection::ColumnOrder::DownThenAcross, "downThenAcross"}};
const Name<RptSummary> kSummaries[] = {{RptSummary::None, "none"}, {RptSummary::Sum, "sum"}, {RptSummary::Count, "count"}};
const Name<RptRunning> kRunnings[] = {{RptRunning::Group, "group"}, {RptRunning::All, "all"}};
// These names share the "kind" key with kKinds: a Field carrying a special is written under the
// special's name, and Reader::item turns that name back into a Field plus the special.
const Name<RptSpecial> kSpecials[] = {{RptSpecial::PageNumber, "pageNumber"},
                                      {RptSpecial::PageCount, "pageCount"},
                                      {RptSpecial::PageNofM, "pageNofM"},
                                      {RptSpecial::Date, "date"},
                                      {RptSpecial::Time, "time"}};
// "picture" is the document's spelling of RptKind::Image.
const Name<RptKind> kKinds[] = {{RptKind::Label, "label"},   {RptKind::Field, "field"},       {RptKind::Line, "line"},
                                {RptKind::Box, "box"},       {RptKind::Image, "picture"},     {RptKind::CheckBox, "checkBox"},
                                {RptKind::SubReport, "subReport"}};

// Linear scan of the table, for example nameOf(kAligns, RptAlign::Center) gives "center"; a value
// the table lacks gives names[0].text instead of failing.
template <typename E, size_t N>
QString nameOf(const Name<E> (&names)[N], E value)
{
    for (const Name<E> &n : names)
        if (n.value == value)
            return QLatin1String(n.text);
    return QLatin1String(names[0].text);
}

// The sections of a report by their keys in the document.
struct SectionKey {
    // One accessor for reading into a Report and a const one for writing from it, so the same
    // table drives both directions in the same section order.
    const char *key;
    ReportSection &(*of)(Report &);
    const ReportSection &(*ofConst)(const Report &);
};
// The five sections every report has; group headers and footers go in the separate "groups" array.
const SectionKey kSections[] = {
    {"reportHeader", [](Report &r) -> ReportSection & { return r.reportHeader(); },
     [](const Report &r) -> const ReportSection & { return r.reportHeader(); }},
    {"pageHeader", [](Report &r) -> ReportSection & { return r.pageHeader(); },
     [](const Report &r) -> const ReportSection & { return r.pageHeader(); }},
    {"detail", [](Report &r) -> ReportSection & { return r.detail(); },
     [](const Report &r) -> const ReportSection & { return r.detail(); }},
    {"pageFooter", [](Report &r) -> ReportSection & { return r.pageFooter(); },
     [](const Report &r) -> const ReportSection & { return r.pageFooter(); }},
    {"reportFooter", [](Report &r) -> ReportSection & { return r.reportFooter(); },
     [](const Report &r) -> const ReportSection & { return r.reportFooter(); }},
};

QString colorText(const QColor &c)
{
    // Alpha below 255 writes #AARRGGBB, otherwise #RRGGBB: opaque red is "#ff0000", red at alpha
    // 128 is "#80ff0000"; QColor::fromString reads both forms back.
    return c.name(c.alpha() < 255 ? QColor::HexArgb : QColor::HexRgb);
}

// ---------------------------------------------------------------- writing

struct Writer {
    // Set only when item() meets a sub-report it cannot write; read by the caller after a false
    // return.
    QString error;

    // Family, size and bold are always written; italic and underline only when set, since the
    // reader keeps the current value for an absent key.
    QJsonObject font(const QFont &f)
    {
        QJsonObject o{{u"family"_s, f.family()}, {u"size"_s, f.pointSizeF()}, {u"bold"_s, f.bold()}};
        if (f.italic())
            o[u"italic"_s] = true;
        if (f.underline())
            o[u"underline"_s] = true;
        return o;
    }

    bool item(const ReportControl &c, QJsonObject &o)
    {
        // A default-constructed control; align, vAlign, foreColor, penWidth and running are
        // written only when they differ from its values.
        const ReportControl plain;
        // A special field is written under the special's name rather than "field".
        if (c.kind == RptKind::Field && c.special != RptSpecial::None)
            o[u"kind"_s] = nameOf(kSpecials, c.special);
        else
            o[u"kind"_s] = nameOf(kKinds, c.kind);
        if (!c.name.isEmpty())
            o[u"name"_s] = c.name;
        o[u"right"_s] = c.right;
        o[u"top"_s] = c.top;
        // A line is stored as two end points, every other kind as a corner and a size.
        if (c.kind == RptKind::Line) {
            o[u"right2"_s] = c.right2;
            o[u"top2"_s] = c.top2;
        } else {
            o[u"width"_s] = c.width;
            o[u"height"_s] = c.height;
        }
        // Text is kept only for labels and checkboxes; any text of other kinds is not written.
        if (!c.text.isEmpty() && (c.kind == RptKind::Label || c.kind == RptKind::CheckBox))
            o[u"text"_s] = c.text;
        if (!c.dataField.isEmpty())
            o[u"field"_s] = c.dataField;
        if (!c.format.isEmpty())
            o[u"format"_s] = c.format;
        if (!c.pattern.isEmpty())
            o[u"pattern"_s] = c.pattern;
        if (c.align != plain.align)
            o[u"align"_s] = nameOf(kAligns, c.align);
        if (c.vAlign != plain.vAlign)
            o[u"verticalAlign"_s] = nameOf(kVAligns, c.vAlign);
        if (c.wordWrap)
            o[u"wordWrap"_s] = true;
        if (c.canGrow)
            o[u"canGrow"_s] = true;
        // f gathers the full font when hasFont is set, then the per-item overrides family, size
        // and bold, which replace same-named keys of the full font; weightBold -1 writes nothing,
        // 1 writes true, 0 false. No "font" key is written when f stays empty.
        QJsonObject f;
        if (c.hasFont) {
            f = font(c.font);
        }
        if (!c.family.isEmpty())
            f[u"family"_s] = c.family;
        if (c.fontSize > 0)
            f[u"size"_s] = c.fontSize;
        if (c.weightBold >= 0)
            f[u"bold"_s] = c.weightBold == 1;
        if (!f.isEmpty())
            o[u"font"_s] = f;
        if (c.foreColor != plain.foreColor)
            o[u"color"_s] = colorText(c.foreColor);
        if (c.backColor.isValid())
            o[u"background"_s] = colorText(c.backColor);
        // Written only when it differs from the kind's default, on for boxes and off for
        // everything else; the reader uses the same default.
        if (c.border != (c.kind == RptKind::Box))
            o[u"border"_s] = c.border;
        if (c.penWidth != plain.penWidth)
            o[u"penWidth"_s] = c.penWidth;
        if (!c.visible)
            o[u"visible"_s] = false;
        // The running scope is written only alongside a summary.
        if (c.summary != RptSummary::None) {
            o[u"summary"_s] = nameOf(kSummaries, c.summary);
            if (c.running != plain.running)
                o[u"running"_s] = nameOf(kRunnings, c.running);
        }
        // An embedded picture, one with no bound field, is stored as base64 PNG; on reading, the
        // presence of an "image" key marks an embedded picture.
        if (c.kind == RptKind::Image && c.dataField.isEmpty() && !c.image.isNull()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            c.image.save(&buffer, "PNG");
            o[u"image"_s] = QString::fromLatin1(png.toBase64());
        }
        // Only a sub-report built from a layout, with subLayout set, can be written; one without
        // it stops the whole write with an error naming the control.
        if (c.kind == RptKind::SubReport) {
            if (!c.subLayout) {
                error = QStringLiteral("زيرگزارش «%1» در كد ساخته شده است و در قالب ذخيره نمي شود.").arg(c.name);
                return false;
            }
            o[u"layout"_s] = c.subLayout->layout;
            QJsonArray links;
            for (const RptSubLayout::Link &l : c.subLayout->links)
                links.append(QJsonObject{{u"column"_s, l.column}, {u"hostField"_s, l.hostField}});
            o[u"source"_s] = QJsonObject{{u"view"_s, c.subLayout->view},
                                         {u"link"_s, links},
                                         {u"order"_s, QJsonArray::fromStringList(c.subLayout->order)}};
        }
        return true;
    }

    // Height is always written, and "items" is written even when empty.
    bool section(const ReportSection &s, QJsonObject &o)
    {
        if (!s.name.isEmpty())
            o[u"name"_s] = s.name;
        o[u"height"_s] = s.height;
        if (!s.visible)
            o[u"visible"_s] = false;
        if (s.newPage != NoPageBreak)
            o[u"newPage"_s] = nameOf(kNewPages, s.newPage);
        if (s.backColor.isValid())
            o[u"background"_s] = colorText(s.backColor);
        // Columns belong only to the detail section and are written only when they differ from one
        // column ordered across then down.
        if (s.kind() == RptSectionKind::Detail && (s.columnCount != 1 || s.columnOrder != ReportSection::ColumnOrder::AcrossThenDown))
            o[u"columns"_s] = QJsonObject{{u"count"_s, s.columnCount}, {u"order"_s, nameOf(kColumnOrders, s.columnOrder)}};
        QJsonArray items;
        for (const ReportControl &c : s.controls()) {
            QJsonObject item;
            if (!this->item(c, item))
                return false;
            items.append(item);
        }
        o[u"items"_s] = items;
        return true;
    }

    // The layout without the document's header: what a sub-report keeps.
    bool body(const Report &r, QJsonObject &o)
    {
        // The body is shared with sub-reports, whose "layout" object has no format, version or
        // page keys; a default Report supplies the emptyText default.
        const Report plain;
        if (!r.title.isEmpty())
            o[u"title"_s] = r.title;
        o[u"font"_s] = font(r.font);
        if (r.emptyText != plain.emptyText)
            o[u"emptyText"_s] = r.emptyText;
        if (!r.checkEmpty)
            o[u"checkEmpty"_s] = false;
        QJsonObject sections;
        for (const SectionKey &k : kSections) {
            QJsonObject s;
            if (!section(k.ofConst(r), s))
                return false;
            sections[QLatin1String(k.key)] = s;
        }
        o[u"sections"_s] = sections;
        QJsonArray groups;
        // Groups are written in their order, and the reader adds them back in that order with
        // addGroup.
        for (int l = 0; l < r.groupCount(); ++l) {
            const ReportGroup &g = r.group(l);
            QJsonObject header, footer;
            if (!section(g.header, header) || !section(g.footer, footer))
                return false;
            groups.append(QJsonObject{{u"fields"_s, QJsonArray::fromStringList(g.fields)}, {u"header"_s, header}, {u"footer"_s, footer}});
        }
        if (!groups.isEmpty())
            o[u"groups"_s] = groups;
        return true;
    }
};

// ---------------------------------------------------------------- reading

// A fault of the document, with where it lies; ends the reading.
struct Refused {
    // The message is complete, path included, and is handed to the caller as the error text.
    QString message;
};

// m_path is the stack of keys and item numbers leading to the value being read, pushed before and
// popped after each nested object, so a message can name a place such as sections/detail/3/width.
class Reader {
public:
    explicit Reader(int depth = 0) : m_depth(depth) {}

    // Marked noreturn so the value-returning helpers below need no return after calling it.
    [[noreturn]] void damaged(const QString &key) const
    {
        throw Refused{QStringLiteral("فايل قالب گزارش خراب است: مقدار «%1» نادرست است.").arg(where(key))};
    }

    QString where(const QString &key) const
    {
        QStringList parts = m_path;
        if (!key.isEmpty())
            parts.append(key);
        return parts.join(QLatin1Char('/'));
    }

    // The value of a key of the object being read, as a type; absent keys
    // keep `fallback`.
    QJsonObject object(const QJsonObject &o, const QString &key) const
    {
        // An absent key gives an empty object, so the caller then finds every key absent and keeps
        // its fallbacks; a present non-object value is a fault.
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return {};
        if (!v.isObject())
            damaged(key);
        return v.toObject();
    }
    QJsonArray array(const QJsonObject &o, const QString &key) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return {};
        if (!v.isArray())
            damaged(key);
        return v.toArray();
    }
    QString text(const QJsonObject &o, const QString &key, const QString &fallback = QString()) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isString())
            damaged(key);
        return v.toString();
    }
    bool flag(const QJsonObject &o, const QString &key, bool fallback) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            damaged(key);
        return v.toBool();
    }
    double number(const QJsonObject &o, const QString &key, double fallback, double low = -kMaxPoints, double high = kMaxPoints) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        // A non-number yields NaN here and fails the isfinite test; the range defaults to plus or
        // minus kMaxPoints. A width of -3 read with low 0 fails, and so does "5" given as a
        // string.
        const double d = v.toDouble(std::nan(""));
        if (!v.isDouble() || !std::isfinite(d) || d < low || d > high)
            damaged(key);
        return d;
    }
    QColor color(const QJsonObject &o, const QString &key, const QColor &fallback) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        // A non-string value converts to an empty string, which is no valid colour, and the
        // isString test refuses it as well.
        const QColor c = QColor::fromString(v.toString());
        if (!v.isString() || !c.isValid())
            damaged(key);
        return c;
    }
    // The fallback covers only an absent key; a present value matching no spelling, a non-string
    // included since it converts to an empty string, is a fault.
    template <typename E, size_t N>
    E choice(const QJsonObject &o, const QString &key, const Name<E> (&names)[N], E fallback) const
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return fallback;
        for (const Name<E> &n : names)
            if (v.toString() == QLatin1String(n.text))
                return n.value;
        damaged(key);
    }
    // Each entry must be a non-empty string; an absent key gives an empty list.
    QStringList names(const QJsonObject &o, const QString &key) const
    {
        QStringList out;
        for (const QJsonValue &v : array(o, key)) {
            if (!v.isString() || v.toString().isEmpty())
                damaged(key);
            out.append(v.toString());
        }
        return out;
    }

    // Each absent key keeps into's current value, so a partial font object changes only what it
    // names.
    void font(const QJsonObject &f, QFont &into) const
    {
        into.setFamily(text(f, u"family"_s, into.family()));
        into.setPointSizeF(number(f, u"size"_s, into.pointSizeF(), 0.5, kMaxFontSize));
        into.setBold(flag(f, u"bold"_s, into.bold()));
        into.setItalic(flag(f, u"italic"_s, into.italic()));
        into.setUnderline(flag(f, u"underline"_s, into.underline()));
    }

    void item(const QJsonObject &o, ReportSection &s)
    {
        // A missing kind reads as an empty string, matches no name and is refused as unknown.
        const QString kind = text(o, u"kind"_s);
        std::optional<RptKind> k;
        RptSpecial special = RptSpecial::None;
        // Both tables are scanned; a special name turns the item into a Field with that special.
        for (const Name<RptKind> &n : kKinds)
            if (kind == QLatin1String(n.text))
                k = n.value;
        for (const Name<RptSpecial> &n : kSpecials)
            if (kind == QLatin1String(n.text)) {
                k = RptKind::Field;
                special = n.value;
            }
        if (!k)
            throw Refused{QStringLiteral("نوع «%1» در قالب گزارش شناخته نيست (%2). شايد قالب با نسخه ديگري از برنامه ساخته شده باشد.")
                              .arg(kind, where(u"kind"_s))};
        // Corners default to 0; a line's second end defaults to its first, so a line without
        // right2 and top2 is a single point.
        const qreal right = number(o, u"right"_s, 0), top = number(o, u"top"_s, 0);
        ReportControl *c = nullptr;
        if (*k == RptKind::Line) {
            c = &s.line(right, top, number(o, u"right2"_s, right), number(o, u"top2"_s, top));
        } else {
            // Width and height must lie from 0 to kMaxPoints.
            const qreal width = number(o, u"width"_s, 0, 0), height = number(o, u"height"_s, 0, 0);
            switch (*k) {
            case RptKind::Label:
                c = &s.label(text(o, u"text"_s), right, top, width, height);
                break;
            case RptKind::Field:
                c = special == RptSpecial::None ? &s.field(text(o, u"field"_s), right, top, width, height)
                                                : &s.special(special, right, top, width, height);
                break;
            case RptKind::Box:
                c = &s.box(right, top, width, height);
                break;
            case RptKind::Image:
                // Decoding aborts on bad base64; empty or non-PNG bytes are a fault rather than an
                // empty picture.
                if (o.contains(u"image"_s)) {
                    QImage img;
                    const QByteArray bytes = QByteArray::fromBase64(text(o, u"image"_s).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
                    if (bytes.isEmpty() || !img.loadFromData(bytes, "PNG"))
                        damaged(u"image"_s);
                    c = &s.image(img, right, top, width, height);
                } else {
                    c = &s.imageField(text(o, u"field"_s), right, top, width, height);
                }
                break;
            case RptKind::CheckBox:
                c = &s.checkBox(text(o, u"field"_s), right, top, width, height);
                // A checkbox has both a bound field and its own caption text.
                c->text = text(o, u"text"_s);
                break;
            case RptKind::SubReport:
                // subLayout reads and checks the nested layout before the control is added to the
                // section.
                c = &AddSubLayout(s, subLayout(o), right, top, width, height);
                break;
            // Lines are made in the branch above; the case is here only so the switch names every
            // kind.
            case RptKind::Line:
                break;
            }
        }
        // Common properties are set after the section's factory made the control, overriding its
        // values; absent keys give empty strings.
        c->name = text(o, u"name"_s);
        c->format = text(o, u"format"_s);
        c->pattern = text(o, u"pattern"_s);
        // The value's place in the pattern (and the count's, in "n of m").
        if (!c->pattern.isEmpty()
            && (!c->pattern.contains(u"%1"_s) || (special == RptSpecial::PageNofM && !c->pattern.contains(u"%2"_s))))
            damaged(u"pattern"_s);
        // Alignments fall back to what the factory set.
        c->align = choice(o, u"align"_s, kAligns, c->align);
        c->vAlign = choice(o, u"verticalAlign"_s, kVAligns, c->vAlign);
        c->wordWrap = flag(o, u"wordWrap"_s, false);
        c->canGrow = flag(o, u"canGrow"_s, false);
        // Item font keys fill the override fields: family, fontSize (0 when absent) and weightBold
        // (-1 when absent, else 1 or 0); italic or underline needs a full font, which sets
        // hasFont.
        if (o.contains(u"font"_s)) {
            const QJsonObject f = object(o, u"font"_s);
            // Pushed after object() has read it, so a fault of "font" itself names the item while
            // a fault inside names font/key.
            m_path.append(u"font"_s);
            c->family = text(f, u"family"_s);
            c->fontSize = number(f, u"size"_s, 0, 0.5, kMaxFontSize);
            c->weightBold = f.contains(u"bold"_s) ? (flag(f, u"bold"_s, false) ? 1 : 0) : -1;
            if (f.contains(u"italic"_s) || f.contains(u"underline"_s)) {
                c->hasFont = true;
                // body() reads the report font before any section, so this starts from the
                // document's font rather than the Report's initial one.
                c->font = s.report().font;
                c->font.setItalic(flag(f, u"italic"_s, false));
                c->font.setUnderline(flag(f, u"underline"_s, false));
            }
            m_path.removeLast();
        }
        c->foreColor = color(o, u"color"_s, c->foreColor);
        // An invalid QColor stands for no background.
        c->backColor = color(o, u"background"_s, QColor());
        c->border = flag(o, u"border"_s, *k == RptKind::Box);
        c->penWidth = number(o, u"penWidth"_s, c->penWidth, 0, 100);
        c->visible = flag(o, u"visible"_s, true);
        c->summary = choice(o, u"summary"_s, kSummaries, RptSummary::None);
        c->running = choice(o, u"running"_s, kRunnings, RptRunning::Group);
    }

    // The layout JSON is stored as it stands and read again on every run; view, links and order
    // are read here under the path "source".
    std::shared_ptr<const RptSubLayout> subLayout(const QJsonObject &o)
    {
        if (m_depth >= kMaxSubDepth)
            damaged(u"layout"_s);
        auto sub = std::make_shared<RptSubLayout>();
        sub->layout = object(o, u"layout"_s);
        const QJsonObject source = object(o, u"source"_s);
        m_path.append(u"source"_s);
        sub->view = text(source, u"view"_s);
        // A non-object entry converts to an empty object whose column and hostField read empty, so
        // it is refused as well.
        for (const QJsonValue &v : array(source, u"link"_s)) {
            const QJsonObject link = v.toObject();
            const RptSubLayout::Link l{text(link, u"column"_s), text(link, u"hostField"_s)};
            if (!v.isObject() || l.column.isEmpty() || l.hostField.isEmpty())
                damaged(u"link"_s);
            sub->links.append(l);
        }
        sub->order = names(source, u"order"_s);
        m_path.removeLast();
        // Read now, so that a fault in it is the file's, not the run's.
        Report check;
        // The inner Reader is one level deeper and continues this path, so a fault deep inside a
        // nested layout is reported at load time with its full location.
        Reader inner(m_depth + 1);
        inner.m_path = m_path;
        inner.m_path.append(u"layout"_s);
        inner.body(sub->layout, check);
        return sub;
    }

    // Items are read first, numbered from 1 in the path, then the section's own settings; a
    // missing height keeps the section's current one, and it may not be negative.
    void section(const QJsonObject &o, ReportSection &s)
    {
        const QJsonArray items = array(o, u"items"_s);
        for (int i = 0; i < items.size(); ++i) {
            m_path.append(QString::number(i + 1));
            if (!items[i].isObject())
                damaged(QString());
            item(items[i].toObject(), s);
            m_path.removeLast();
        }
        s.name = text(o, u"name"_s);
        s.height = number(o, u"height"_s, s.height, 0);
        s.visible = flag(o, u"visible"_s, true);
        s.newPage = choice(o, u"newPage"_s, kNewPages, int(NoPageBreak));
        s.backColor = color(o, u"background"_s, QColor());
        // A "columns" key on any section but detail is ignored.
        if (s.kind() == RptSectionKind::Detail && o.contains(u"columns"_s)) {
            const QJsonObject columns = object(o, u"columns"_s);
            m_path.append(u"columns"_s);
            s.columnCount = static_cast<int>(number(columns, u"count"_s, 1, 1, kMaxColumns));
            s.columnOrder = choice(columns, u"order"_s, kColumnOrders, s.columnOrder);
            m_path.removeLast();
        }
    }

    // An absent section key leaves that section as the Report already has it.
    void sectionAt(const QJsonObject &parent, const QString &key, ReportSection &s)
    {
        if (!parent.contains(key))
            return;
        const QJsonObject o = object(parent, key);
        m_path.append(key);
        section(o, s);
        m_path.removeLast();
    }

    void body(const QJsonObject &o, Report &r)
    {
        r.title = text(o, u"title"_s, r.title);
        if (o.contains(u"font"_s)) {
            m_path.append(u"font"_s);
            font(object(o, u"font"_s), r.font);
            m_path.removeLast();
        }
        r.emptyText = text(o, u"emptyText"_s, r.emptyText);
        r.checkEmpty = flag(o, u"checkEmpty"_s, r.checkEmpty);
        const QJsonObject sections = object(o, u"sections"_s);
        m_path.append(u"sections"_s);
        // An unknown section key is refused rather than skipped; a known key that is absent simply
        // keeps its section.
        for (const QString &key : sections.keys()) {
            bool known = false;
            for (const SectionKey &k : kSections)
                known = known || key == QLatin1String(k.key);
            if (!known)
                throw Refused{QStringLiteral("بخش «%1» در قالب گزارش شناخته نيست (%2).").arg(key, where(QString()))};
        }
        for (const SectionKey &k : kSections)
            sectionAt(sections, QLatin1String(k.key), k.of(r));
        m_path.removeLast();
        const QJsonArray groups = array(o, u"groups"_s);
        for (int i = 0; i < groups.size(); ++i) {
            // The path step is "groups/N", counted from 1.
            m_path.append(QStringLiteral("groups/%1").arg(i + 1));
            if (!groups[i].isObject())
                damaged(QString());
            const QJsonObject g = groups[i].toObject();
            const QStringList fields = names(g, u"fields"_s);
            // A group needs at least one field name to group on.
            if (fields.isEmpty())
                damaged(u"fields"_s);
            ReportGroup &group = r.addGroup(fields);
            sectionAt(g, u"header"_s, group.header);
            sectionAt(g, u"footer"_s, group.footer);
            m_path.removeLast();
        }
    }

    void document(const QJsonObject &o, Report &r)
    {
        // Page settings are read only here; body() serves sub-layouts too.
        if (o.value(u"format"_s).toString() != kFormatName)
            throw Refused{QStringLiteral("اين فايل قالب گزارش اين برنامه نيست.")};
        const QJsonValue v = o.value(u"version"_s);
        // The version must be an integer of at least 1 given as a number: 1.5, 0 and "2" as a
        // string are all refused.
        const double version = v.toDouble(-1);
        if (!v.isDouble() || version < 1 || version != std::floor(version))
            damaged(u"version"_s);
        // A newer version gets its own message; the number shown is capped at 1e15 before
        // conversion so it fits in qint64.
        if (version > kReportLayoutVersion)
            throw Refused{QStringLiteral("اين قالب گزارش با نسخه جديدتري از برنامه ساخته شده است (نسخه قالب %1؛ اين برنامه تا نسخه %2 را مي خواند). "
                                         "لطفا برنامه را به روز كنيد.")
                              .arg(static_cast<qint64>(std::min(version, 1e15)))
                              .arg(kReportLayoutVersion)};
        const QJsonObject page = object(o, u"page"_s);
        m_path.append(u"page"_s);
        r.paper = choice(page, u"paper"_s, kPapers, r.paper);
        r.orientation = choice(page, u"orientation"_s, kOrientations, r.orientation);
        // Each margin must lie from 0 to 1000, and an absent one keeps the Report's current
        // margin.
        const QJsonObject m = object(page, u"margins"_s);
        m_path.append(u"margins"_s);
        r.margins = QMarginsF(number(m, u"left"_s, r.margins.left(), 0, 1000), number(m, u"top"_s, r.margins.top(), 0, 1000),
                              number(m, u"right"_s, r.margins.right(), 0, 1000), number(m, u"bottom"_s, r.margins.bottom(), 0, 1000));
        m_path.removeLast();
        r.rightToLeft = flag(page, u"rightToLeft"_s, r.rightToLeft);
        m_path.removeLast();
        body(o, r);
    }

private:
    int m_depth;
    QStringList m_path;
};

// An identifier as the catalogue spells it, or empty when it is none of the
// table's (layouts name columns; they never reach the SQL as given).
QString catalogueName(const QStringList &known, const QString &name)
{
    // Only the catalogue's own spelling is returned, and only when it is a plain identifier: with
    // known {"EmpId"}, "empid" gives "EmpId"; with known {"Emp Id"} it gives empty.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    for (const QString &k : known)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return plain.match(k).hasMatch() ? k : QString();
    return {};
}

} // namespace

// ---------------------------------------------------------------- sub-reports

ReportControl &AddSubLayout(ReportSection &section, std::shared_ptr<const RptSubLayout> sub, qreal right, qreal top,
                            qreal width, qreal height)
{
    // The statement, made once per connection from the catalogue's names.
    struct Statement {
        // Shared by every copy of the factory below and rebuilt when the host runs on a different
        // connection than the one it was built for.
        Connection *connection = nullptr;
        QString sql;
        QStringList hostFields;
    };
    auto statement = std::make_shared<Statement>();
    ReportControl &c = section.subReport(
        [sub, statement](Report &host) -> std::unique_ptr<Report> {
            // Without a connection the sub-report yields no child.
            Connection *connection = host.connection();
            if (!connection)
                return nullptr;
            if (statement->connection != connection) {
                statement->connection = connection;
                statement->sql.clear();
                statement->hostFields.clear();
                const CatalogTable table = connection->dialect().readTable(*connection, sub->view);
                // The view name is checked against itself, since the catalogue lookup reports only
                // its existence; it passes only as a plain identifier.
                const QString view = table.exists ? catalogueName(QStringList{sub->view}, sub->view) : QString();
                QStringList where, order;
                // Any link or order column missing from the table clears ok and leaves the SQL
                // empty; the lists are still filled, and ok alone decides.
                bool ok = !view.isEmpty();
                for (const RptSubLayout::Link &l : sub->links) {
                    const QString column = catalogueName(table.columns, l.column);
                    ok = ok && !column.isEmpty();
                    where.append(column + QStringLiteral(" = ?"));
                    // Host fields are kept in link order, matching the order of the placeholders.
                    statement->hostFields.append(l.hostField);
                }
                for (const QString &o : sub->order) {
                    const QString column = catalogueName(table.columns, o);
                    ok = ok && !column.isEmpty();
                    order.append(column);
                }
                // For view "v", a link from column EmpId to host field Id, and order Name, this
                // gives "SELECT * FROM v WHERE EmpId = ? ORDER BY Name".
                if (ok)
                    statement->sql = QStringLiteral("SELECT * FROM ") + view
                        + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
                        + (order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", ")));
            }
            // The empty SQL is kept too, so later runs on the same connection return null without
            // reading the catalogue again.
            if (statement->sql.isEmpty())
                return nullptr; // a view or column the database does not have: no rows
            // A fresh child is read from the stored JSON on every run, so no state carries over
            // between host rows.
            auto child = std::make_unique<Report>();
            try {
                Reader().body(sub->layout, *child);
            } catch (const Refused &) {
                return nullptr; // read once when loaded; not reached
            }
            QVariantList binds;
            // The host's current values for the link fields, bound to the placeholders in order.
            for (const QString &f : statement->hostFields)
                binds.append(host.value(f));
            child->setSource(*connection, statement->sql, binds);
            return child;
        },
        right, top, width, height);
    // Attached so that Writer can save this control back as a layout.
    c.subLayout = std::move(sub);
    return c;
}

// ---------------------------------------------------------------- entry points

bool ReportLayoutToJson(const Report &report, QJsonObject &out, QString *error)
{
    // The header and page come first, then the body; out is left untouched when the body fails.
    Writer w;
    QJsonObject o{{u"format"_s, kFormatName}, {u"version"_s, kReportLayoutVersion}};
    QJsonObject margins{{u"left"_s, report.margins.left()},
                        {u"top"_s, report.margins.top()},
                        {u"right"_s, report.margins.right()},
                        {u"bottom"_s, report.margins.bottom()}};
    o[u"page"_s] = QJsonObject{{u"paper"_s, nameOf(kPapers, report.paper)},
                                {u"orientation"_s, nameOf(kOrientations, report.orientation)},
                                {u"margins"_s, margins},
                                {u"rightToLeft"_s, report.rightToLeft}};
    if (!w.body(report, o)) {
        if (error)
            *error = w.error;
        return false;
    }
    out = o;
    return true;
}

// Serialises the JSON object as indented text; a failure keeps error from ReportLayoutToJson.
bool WriteReportLayout(const Report &report, QByteArray &out, QString *error)
{
    QJsonObject o;
    if (!ReportLayoutToJson(report, o, error))
        return false;
    out = QJsonDocument(o).toJson(QJsonDocument::Indented);
    return true;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves any existing file as it was.
bool SaveReportLayoutFile(const Report &report, const QString &path, QString *error)
{
    QByteArray bytes;
    if (!WriteReportLayout(report, bytes, error))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("قالب گزارش در فايل %1 نوشته نشد.").arg(path);
        return false;
    }
    return true;
}

// Reader writes straight into `into`, so a refusal part way through can leave it partly changed; a
// JSON syntax error reports the character offset.
bool ReadReportLayout(const QByteArray &data, Report &into, QString *error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parse);
    QString message;
    if (parse.error != QJsonParseError::NoError) {
        message = QStringLiteral("فايل قالب گزارش خراب يا ناقص است و خوانده نشد (نزديك نويسه %1).").arg(parse.offset);
    } else if (!doc.isObject()) {
        message = QStringLiteral("اين فايل قالب گزارش اين برنامه نيست.");
    } else {
        try {
            Reader().document(doc.object(), into);
            return true;
        } catch (const Refused &r) {
            message = r.message;
        }
    }
    if (error)
        *error = message;
    return false;
}

// Reads into a fresh Report, so a failure discards whatever was partly read.
std::unique_ptr<Report> LoadReportLayout(const QByteArray &data, QString *error)
{
    auto report = std::make_unique<Report>();
    if (!ReadReportLayout(data, *report, error))
        return nullptr;
    return report;
}

// An unopenable file gets its own message naming the path; any other failure is the reader's.
std::unique_ptr<Report> LoadReportLayoutFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("فايل قالب گزارش %1 باز نشد.").arg(path);
        return nullptr;
    }
    return LoadReportLayout(file.readAll(), error);
}
