/*
 * Builds a grid report for a warning list. The first column, "c0", numbers the rows from 1, and
 * each caption of the list adds a column "c1", "c2" and so on. The report's recordset holds the
 * same texts as the printed cells.
 */
#include "alerts/alertreport.h"

#include "report/tablereport.h"

std::unique_ptr<Report> MakeAlertReport(const QString &title, const AlertList &list, const StandardHeader &header,
                                        const QString &reporterName)
{
    GridReportOptions o;
    o.header = header;
    o.header.title = title;
    o.reporterName = reporterName;
    QStringList captions{QStringLiteral("رديف")};
    QStringList fields{QStringLiteral("c0")};
    QList<qreal> widths{30};
    for (int i = 0; i < list.captions.size(); ++i) {
        captions << list.captions.at(i);
        fields << QStringLiteral("c%1").arg(i + 1);
        // Caption width is 5 units per character, with a floor of 50. A 14-character caption gives
        // 70, and a 6-character caption gives 30, which is raised to 50.
        widths << qMax<qreal>(50, list.captions.at(i).size() * 5.0);
    }
    QList<QStringList> texts;
    RowSet held;
    held.columns = fields;
    for (int r = 0; r < list.rows.size(); ++r) {
        QStringList row{QString::number(r + 1)};
        row << list.shownRow(r);
        texts << row;
        QVariantList values;
        for (const QString &t : row)
            values << t;
        held.rows << values;
    }
    auto report = LayoutGridReport(captions, widths, fields, o, texts);
    report->setRecordset(held);
    report->emptyText = QStringLiteral("اطلاعاتي براي چاپ وجود ندارد");
    report->emptyTitle = QStringLiteral("سيستم پرسنلي");
    return report;
}
