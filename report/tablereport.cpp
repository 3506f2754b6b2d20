#include "report/tablereport.h"

#include "dataview/dbmeta.h"
#include "db/connection.h"
#include "report/standardparts.h"

#include <QFontMetricsF>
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
};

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

// Lays the printout out (again): page, header, caption row, cells, footer.
void layOut(Report &report, const GridPlan &g, const QList<QStringList> &rows)
{
    for (ReportSection *s : {&report.pageHeader(), &report.detail(), &report.pageFooter()}) {
        s->controls().clear();
        s->height = 0;
        s->onFormat = nullptr;
    }
    const GridReportOptions &options = g.options;
    report.paper = options.paper;
    report.orientation = options.orientation;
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
    const qreal baseSize = report.font.pointSizeF() > 0 ? report.font.pointSizeF() : 9;
    auto needs = [&](qreal size) {
        QFont cell = report.font;
        cell.setPointSizeF(size);
        QFont head = cell;
        head.setBold(true);
        const QFontMetricsF cellMetrics = ReportFontMetrics(cell), headMetrics = ReportFontMetrics(head);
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
    if (sum(widths) > room) {
        if (sum(need) > room) {
            // Even the narrowest columns are too wide: a smaller font, in
            // quarter points, until they fit.
            const qreal texts = sum(need) - n * kCellPadding;
            size = texts > 0 ? std::floor(baseSize * std::max<qreal>(0, room - n * kCellPadding) / texts * 4) / 4 : baseSize;
            size = std::clamp<qreal>(size, 1, baseSize);
            need = needs(size);
            while (size > 1 && sum(need) > room) {
                size -= 0.25;
                need = needs(size);
            }
            widths = need;
        } else {
            // The columns give up their spare width, each in proportion.
            const qreal spare = sum(widths) - sum(need);
            const qreal keep = (room - sum(need)) / spare;
            for (int i = 0; i < n; ++i)
                widths[i] = need[i] + (widths[i] - need[i]) * keep;
        }
    }

    qreal top = AddStandardPageHeader(report, options.header);
    if (size < baseSize) {
        report.pageHeader()
            .label(QStringLiteral("براي جا شدن همه ستونها در صفحه، قلم گزارش از %1 به %2 پوينت كوچك شد")
                       .arg(baseSize)
                       .arg(size),
                   0, top + 2, report.printableWidth(), kNoteHeight)
            .named(QStringLiteral("lblFontNote"))
            .pointSize(8);
        top += kNoteHeight + 2;
    }
    QList<RptColumn> cols;
    for (int i = 0; i < n; ++i)
        cols << RptColumn(g.captions.at(i), g.fields.at(i), widths.at(i));
    RptColumnStyle style;
    style.headTop = top + 4;
    style.headHeight = kCaptionHeight;
    style.rowHeight = kRowHeight;
    report.columns(report.pageHeader(), report.detail(), cols, style);
    // Captions and cells wrap between words and their row grows.
    for (int i = 0; i < n; ++i) {
        const QString name = g.fields.at(i);
        for (ReportControl *c : {report.pageHeader().control(QStringLiteral("lbl") + name), report.detail().control(name)}) {
            if (!c)
                continue;
            c->wrapping(true);
            if (size < baseSize)
                c->pointSize(size);
        }
    }
    if (!options.reporterName.isEmpty() || options.reporterNumber != 0)
        report.pageFooter()
            .label(QStringLiteral("گزارش گيرنده : ") + options.reporterName + QStringLiteral(" - ") + QString::number(options.reporterNumber), 0, 2,
                   report.printableWidth(), 14);
}

} // namespace

std::unique_ptr<Report> LayoutGridReport(const QStringList &captions, QList<qreal> widths, const QStringList &fields,
                                         const GridReportOptions &options, const QList<QStringList> &rows)
{
    auto report = std::make_unique<Report>();
    auto plan = std::make_shared<GridPlan>(GridPlan{captions, widths, fields, options});
    layOut(*report, *plan, rows);
    // Rows read by the report itself: laid out again from them, before the
    // first page.
    auto previous = report->onDataInitialize;
    report->onDataInitialize = [plan, previous](Report &r) {
        if (!r.heldRows().isEmpty()) {
            QList<int> index;
            for (const QString &f : plan->fields) {
                int at = -1;
                for (int i = 0; at < 0 && i < r.fieldNames().size(); ++i)
                    if (r.fieldNames().at(i).compare(f, Qt::CaseInsensitive) == 0)
                        at = i;
                index << at;
            }
            QList<QStringList> texts;
            texts.reserve(r.heldRows().size());
            for (const QVariantList &row : r.heldRows()) {
                QStringList t;
                for (int i : index)
                    t << (i >= 0 && i < row.size() ? Report::formatValue(row.at(i), QString()) : QString());
                texts << t;
            }
            layOut(r, *plan, texts);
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

