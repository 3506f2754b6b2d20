#include "report/tablereport.h"

#include "dataview/dbmeta.h"
#include "db/connection.h"
#include "db/rowset.h"
#include "report/standardparts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QSet>

#include <cmath>
#include <numeric>

namespace {

constexpr qreal kCellPadding = 6;   // the frame's insets and a little air
constexpr qreal kMeasureSlack = 1.06; // printers and PDF readers may set a text a little wider
constexpr qreal kCaptionHeight = 18;
constexpr qreal kRowHeight = 16;
constexpr qreal kNoteHeight = 14;

struct GridPlan {
    QStringList captions;
    QList<qreal> widths;
    QStringList fields;
    GridReportOptions options;
    // Columns spread over pages side by side: the columns of each page
    // (one list when they fit one page), how tall each row is on all of
    // them, and how many rows each stretch of pages holds.
    QList<QList<int>> bands;
    QList<qreal> rowHeights;
    QList<int> stretches;
    // The rows as handed over, before they were put in page order.
    std::optional<RowSet> source;
};

// The report's columns that say where a row of a banded printout goes.
const QString kBandField = QStringLiteral("gridBand");
const QString kStartField = QStringLiteral("gridStart");
const QString kHeightField = QStringLiteral("gridHeight");

// The pieces of a text that never break: numbers, dates, words.
QStringList unbreakable(const QString &text)
{
    QStringList out;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text.at(i).isSpace();
        if (space && start >= 0) {
            out << text.mid(start, i - start);
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return out;
}

qreal widest(const QFontMetricsF &fm, const QSet<QString> &pieces)
{
    qreal w = 0;
    for (const QString &p : pieces)
        w = std::max(w, fm.horizontalAdvance(p));
    return w;
}

// The height a wrapping text needs in a cell, as the engine measures it.
qreal textHeight(const QFontMetricsF &fm, const QString &text, qreal width)
{
    if (text.isEmpty())
        return 0;
    const qreal room = width - 4; // the frame's insets
    if (!text.contains(QLatin1Char('\n')) && fm.horizontalAdvance(text) <= room)
        return fm.height() + 2;
    return fm.boundingRect(QRectF(0, 0, room, 1e6), Qt::AlignRight | Qt::TextWordWrap, text).height() + 2;
}

// Lays the printout out (again): page, header, caption row, cells, footer.
void layOut(Report &report, GridPlan &g, const QList<QStringList> &rows)
{
    for (ReportSection *s : {&report.pageHeader(), &report.detail(), &report.pageFooter()}) {
        s->controls().clear();
        s->height = 0;
        s->onFormat = nullptr;
        s->newPage = NoPageBreak;
    }
    const GridReportOptions &options = g.options;
    report.paper = options.paper;
    report.orientation = options.orientation;
    if (options.margins)
        report.margins = *options.margins;
    report.title = options.header.title;
    const int n = static_cast<int>(g.captions.size());
    QList<qreal> widths = options.columnWidths.size() == g.widths.size() ? options.columnWidths : g.widths;

    // What may not break, per column: the caption's words and every piece
    // of every cell.
    QList<QSet<QString>> headPieces(n), cellPieces(n);
    for (int i = 0; i < n; ++i)
        for (const QString &p : unbreakable(g.captions.at(i)))
            headPieces[i].insert(p);
    for (const QStringList &row : rows)
        for (int i = 0; i < n && i < row.size(); ++i)
            for (const QString &p : unbreakable(row.at(i)))
                cellPieces[i].insert(p);
    const QFont cellBase = options.detailFont.value_or(report.font);
    QFont headBase = cellBase;
    if (options.headingFont)
        headBase = *options.headingFont;
    else
        headBase.setBold(true);
    const qreal baseSize = cellBase.pointSizeF() > 0 ? cellBase.pointSizeF() : 9;
    const qreal headBaseSize = headBase.pointSizeF() > 0 ? headBase.pointSizeF() : baseSize;
    const qreal smallest = std::min(kGridReadableSize, baseSize);
    auto cellFont = [&](qreal size) {
        QFont f = cellBase;
        f.setPointSizeF(size);
        return f;
    };
    auto headFont = [&](qreal size) {
        QFont f = headBase;
        f.setPointSizeF(std::max<qreal>(1, std::round(headBaseSize * size / baseSize * 4) / 4));
        return f;
    };
    auto needs = [&](qreal size) {
        const QFontMetricsF cellMetrics = ReportFontMetrics(cellFont(size)), headMetrics = ReportFontMetrics(headFont(size));
        QList<qreal> need(n);
        for (int i = 0; i < n; ++i)
            need[i] = std::ceil(std::max(widest(headMetrics, headPieces[i]), widest(cellMetrics, cellPieces[i])) * kMeasureSlack)
                + kCellPadding;
        return need;
    };
    auto sum = [](const QList<qreal> &l) { return std::accumulate(l.begin(), l.end(), qreal(0)); };

    QList<qreal> need = needs(baseSize);
    for (int i = 0; i < n; ++i)
        widths[i] = std::max(widths[i], need[i]);
    if (options.autoOrientation && sum(widths) > report.printableWidth())
        report.orientation = QPageLayout::Landscape;
    const qreal room = report.printableWidth();
    qreal size = baseSize;
    bool banded = false;
    if (sum(widths) > room) {
        if (sum(need) > room) {
            // Even the narrowest columns are too wide: a smaller font, in
            // quarter points, until they fit or it is as small as is read
            // easily.
            const qreal texts = sum(need) - n * kCellPadding;
            size = texts > 0 ? std::floor(baseSize * std::max<qreal>(0, room - n * kCellPadding) / texts * 4) / 4 : baseSize;
            size = std::clamp<qreal>(size, smallest, baseSize);
            need = needs(size);
            while (size > smallest && sum(need) > room) {
                size = std::max(smallest, size - 0.25);
                need = needs(size);
            }
            widths = need;
            banded = sum(need) > room;
        } else {
            // The columns give up their spare width, each in proportion.
            const qreal spare = sum(widths) - sum(need);
            const qreal keep = (room - sum(need)) / spare;
            for (int i = 0; i < n; ++i)
                widths[i] = need[i] + (widths[i] - need[i]) * keep;
        }
    }

    // The pages side by side: as many columns on each as fit, the first
    // column (the row's key) again on each when it takes at most a quarter
    // of the page.
    g.bands.clear();
    if (!banded) {
        QList<int> all(n);
        std::iota(all.begin(), all.end(), 0);
        g.bands << all;
    } else {
        const bool repeatKey = n > 1 && widths[0] <= room / 4;
        QList<int> band;
        qreal used = 0;
        for (int i = 0; i < n; ++i) {
            const bool onlyKey = band.size() == (repeatKey && !g.bands.isEmpty() ? 1 : 0);
            if (!onlyKey && used + widths[i] > room) {
                g.bands << band;
                band.clear();
                used = 0;
                if (repeatKey) {
                    band << 0;
                    used = widths[0];
                }
            }
            band << i;
            used += widths[i];
        }
        g.bands << band;
    }

    qreal top = AddStandardPageHeader(report, options.header);
    if (size < baseSize || banded) {
        report.pageHeader()
                    .label(QStringLiteral("براي جا شدن همه ستونها در صفحه، قلم گزارش از %1 به %2 پوينت كوچك شد")
                               .arg(baseSize)
                               .arg(size),
                           0, top + 2, report.printableWidth(), kNoteHeight)
                    .named(QStringLiteral("lblFontNote"))
                    .pointSize(8);
        top += kNoteHeight + 2;
    }
    // The caption row: as tall as the tallest caption on every page of a
    // banded printout, so that all its pages hold the same rows.
    qreal captionHeight = kCaptionHeight;
    if (banded) {
        const QFontMetricsF fm = ReportFontMetrics(headFont(size));
        for (int i = 0; i < n; ++i)
            captionHeight = std::max(captionHeight, textHeight(fm, g.captions.at(i), widths.at(i)));
    }
    const QFont printedCell = cellFont(size), printedHead = headFont(size);
    QHash<QString, int> bandOf; // control name -> page of the band
    for (int b = 0; b < g.bands.size(); ++b) {
        QList<RptColumn> cols;
        for (int i : g.bands[b]) {
            RptColumn col(g.captions.at(i), g.fields.at(i), widths.at(i), QString(), options.alignments.value(i, RptAlign::Leading));
            col.name = b == 0 ? g.fields.at(i) : QStringLiteral("%1_%2").arg(g.fields.at(i)).arg(b + 1);
            cols << col;
            bandOf.insert(col.name, b);
            bandOf.insert(QStringLiteral("lbl") + col.name, b);
        }
        RptColumnStyle style;
        style.headTop = top + 4;
        style.headHeight = captionHeight;
        style.rowHeight = kRowHeight;
        style.headBold = !options.headingFont;
        report.columns(report.pageHeader(), report.detail(), cols, style);
        // Captions and cells wrap between words; their row grows unless the
        // pages side by side fix its height.
        for (const RptColumn &col : cols) {
            ReportControl *head = report.pageHeader().control(QStringLiteral("lbl") + col.name);
            ReportControl *cell = report.detail().control(col.name);
            for (ReportControl *c : {head, cell}) {
                if (!c)
                    continue;
                c->wrapping(!banded);
                c->hasFont = true;
                c->font = c == head ? printedHead : printedCell;
                c->fontSize = 0;
                if (c == head && options.headingFont)
                    c->weightBold = -1;
            }
        }
    }
    if (!options.reporterName.isEmpty() || options.reporterNumber != 0)
        report.pageFooter()
            .label(QStringLiteral("گزارش گيرنده : ") + options.reporterName + QStringLiteral(" - ") + QString::number(options.reporterNumber), 0, 2,
                   report.printableWidth(), 14);

    g.rowHeights.clear();
    g.stretches.clear();
    if (!banded)
        return;

    // Every row as tall as its tallest cell on any of the pages.
    const QFontMetricsF fm = ReportFontMetrics(printedCell);
    g.rowHeights.reserve(rows.size());
    for (const QStringList &row : rows) {
        qreal h = kRowHeight;
        for (int i = 0; i < n && i < row.size(); ++i)
            h = std::max(h, textHeight(fm, row.at(i), widths.at(i)));
        g.rowHeights << h;
    }
    // The rows of each page, as the engine fills it.
    const qreal bodyTop = report.margins.top() + report.pageHeader().height;
    const qreal bodyBottom = report.pageSize().height() - report.margins.bottom() - report.pageFooter().height;
    qreal y = bodyTop;
    int count = 0;
    for (qreal h : g.rowHeights) {
        if (count > 0 && y + h > bodyBottom - 0.001) {
            g.stretches << count;
            count = 0;
            y = bodyTop;
        }
        y += h;
        ++count;
    }
    if (count > 0)
        g.stretches << count;

    const int bandCount = static_cast<int>(g.bands.size());
    const QStringList captions = g.captions;
    const QList<QList<int>> bands = g.bands;
    const qreal fontSize = size;
    report.pageHeader().onFormat = [previous = report.pageHeader().onFormat, bandOf, bandCount, bands, captions,
                                    fontSize](ReportSection &s) {
        if (previous)
            previous(s);
        const int band = s.report().value(kBandField).toInt();
        for (ReportControl &c : s.controls())
            if (const auto at = bandOf.constFind(c.name); at != bandOf.cend())
                c.visible = *at == band;
        if (ReportControl *c = s.control(QStringLiteral("lblFontNote"))) {
            const QList<int> cols = bands.value(band);
            // The first column of its own (past the repeated key) and the last.
            const int from = cols.size() > 1 && band > 0 && cols.first() == 0 ? cols.at(1) : cols.value(0);
            c->text = QStringLiteral("همه ستونها در عرض يك صفحه جا نمي شوند (قلم %1 پوينت): هر رديف در %2 صفحه كنار هم چاپ شده است؛ "
                                     "اين صفحه %3 از %2، ستونهاي «%4» تا «%5»")
                          .arg(fontSize)
                          .arg(bandCount)
                          .arg(band + 1)
                          .arg(captions.value(from), captions.value(cols.value(cols.size() - 1)));
        }
    };
    report.detail().onFormat = [bandOf](ReportSection &s) {
        const Report &r = s.report();
        const int band = r.value(kBandField).toInt();
        const qreal h = r.value(kHeightField).toDouble();
        s.newPage = r.value(kStartField).toInt() != 0 ? PageBreakBefore : NoPageBreak;
        s.height = h;
        for (ReportControl &c : s.controls()) {
            c.visible = bandOf.value(c.name, -1) == band;
            c.height = h;
        }
    };
}

// The rows put in page order: for each stretch of rows, its rows for the
// first page of columns, then the same rows for the next, and so on.
RowSet inPageOrder(const GridPlan &g, const RowSet &rows)
{
    RowSet out;
    out.columns = rows.columns;
    out.columns << kBandField << kStartField << kHeightField;
    int first = 0;
    for (int count : g.stretches) {
        for (int b = 0; b < g.bands.size(); ++b)
            for (int r = first; r < first + count && r < rows.rows.size(); ++r) {
                QVariantList row = rows.rows.at(r);
                while (row.size() < rows.columns.size())
                    row << QVariant();
                row << b << (r == first ? 1 : 0) << g.rowHeights.value(r, kRowHeight);
                out.rows << row;
            }
        first += count;
    }
    return out;
}

} // namespace

std::unique_ptr<Report> LayoutGridReport(const QStringList &captions, QList<qreal> widths, const QStringList &fields,
                                         const GridReportOptions &options, const QList<QStringList> &rows)
{
    auto report = std::make_unique<Report>();
    auto plan = std::make_shared<GridPlan>(GridPlan{captions, widths, fields, options, {}, {}, {}, {}});
    layOut(*report, *plan, rows);
    // Rows read by the report itself (or handed over): laid out again from
    // them, before the first page.
    auto previous = report->onDataInitialize;
    report->onDataInitialize = [plan, previous](Report &r) {
        if (!r.heldRows().isEmpty()) {
            // A second run starts again from the rows as they came.
            const RowSet given = plan->source && r.fieldNames().contains(kBandField) ? *plan->source
                                                                                     : RowSet{r.fieldNames(), r.heldRows()};
            QList<int> index;
            for (const QString &f : plan->fields) {
                int at = -1;
                for (int i = 0; at < 0 && i < given.columns.size(); ++i)
                    if (given.columns.at(i).compare(f, Qt::CaseInsensitive) == 0)
                        at = i;
                index << at;
            }
            QList<QStringList> texts;
            texts.reserve(given.rows.size());
            for (const QVariantList &row : given.rows) {
                QStringList t;
                for (int i : index)
                    t << (i >= 0 && i < row.size() ? Report::formatValue(row.at(i), QString()) : QString());
                texts << t;
            }
            layOut(r, *plan, texts);
            if (plan->bands.size() > 1) {
                plan->source = given;
                r.setRecordset(inPageOrder(*plan, given));
            }
        }
        if (previous)
            previous(r);
    };
    return report;
}

std::unique_ptr<Report> MakeTableGridReport(Connection &connection, const QString &table, const QStringList &columns,
                                            const GridReportOptions &options, QString *error)
{
    // Only names the database knows reach the statement.
    DbMeta meta(connection);
    const TableMeta &t = meta.table(table);
    if (!t.exists) {
        if (error)
            *error = QStringLiteral("no table or view named %1").arg(table);
        return nullptr;
    }
    QStringList fields;
    for (const QString &c : columns.isEmpty() ? t.columns : columns) {
        const QString real = t.columnName(c.trimmed());
        if (real.isEmpty()) {
            if (error)
                *error = QStringLiteral("%1 has no column %2").arg(table, c);
            return nullptr;
        }
        if (!real.endsWith(QLatin1String("_key"), Qt::CaseInsensitive))
            fields << real;
    }
    QList<qreal> widths;
    for (const QString &f : fields)
        widths << qMax<qreal>(40, f.size() * 6.0);
    auto report = LayoutGridReport(fields, widths, fields, options);
    // The table's name was found in the catalogue above (checked, not typed through).
    report->setSource(connection, QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(fields.join(QStringLiteral(", ")), table));
    return report;
}

