#include "report/tablereport.h"

#include "dataview/dbmeta.h"
#include "db/connection.h"
#include "report/standardparts.h"

// The page, caption row, columns (first one rightmost) and footer of a grid
// printout; the rows come from the caller.
std::unique_ptr<Report> LayoutGridReport(const QStringList &captions, QList<qreal> widths, const QStringList &fields,
                                         const GridReportOptions &options)
{
    auto report = std::make_unique<Report>();
    report->paper = options.paper;
    report->orientation = options.orientation;
    report->title = options.header.title;
    if (options.columnWidths.size() == widths.size())
        widths = options.columnWidths;
    qreal total = 0;
    for (qreal w : widths)
        total += w;
    if (options.autoOrientation && total > report->printableWidth())
        report->orientation = QPageLayout::Landscape;
    const qreal fit = report->printableWidth();
    if (total > fit && total > 0)
        for (qreal &w : widths)
            w *= fit / total;

    const qreal top = AddStandardPageHeader(*report, options.header);
    QList<RptColumn> cols;
    for (int i = 0; i < captions.size(); ++i)
        cols << RptColumn(captions.at(i), fields.at(i), widths.at(i));
    RptColumnStyle style;
    style.headTop = top + 4;
    report->columns(report->pageHeader(), report->detail(), cols, style);
    if (!options.reporterName.isEmpty() || options.reporterNumber != 0)
        report->pageFooter()
            .label(QStringLiteral("گزارش گيرنده : ") + options.reporterName + QStringLiteral(" - ") + QString::number(options.reporterNumber), 0, 2,
                   report->printableWidth(), 14);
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

