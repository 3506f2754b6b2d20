/*
 * Builds the shared report pieces: the SQL that shows a stored date, the footer line with the
 * reporter's name, the company name lookup, and a new report that starts with the standard header.
 */
#include "reports/reportparts.h"

#include "db/connection.h"
#include "report/standardparts.h"
#include "session/messages.h"

QString ShownDateSql(const QString &column)
{
    // The column name fills all six %1 places. Example: "14020315" becomes "1402/03/15", while a
    // value of any other length becomes ''.
    return QStringLiteral("CASE WHEN LENGTH(%1) = 8 THEN SUBSTR(%1, 1, 4) || '/' || SUBSTR(%1, 5, 2) || '/' || SUBSTR(%1, 7, 2) ELSE '' END")
        .arg(column);
}

void AddReporterFooter(Report &report, const QString &caption, const QString &userName)
{
    ReportSection &footer = report.pageFooter();
    // The footer is at least 20 high, and a taller footer keeps its own height.
    footer.height = qMax<qreal>(footer.height, 20);
    footer.line(0, 1, report.printableWidth(), 1);
    footer.label(caption + userName, 0, 4, 260, 14).named(QStringLiteral("lblReporter"));
}

QString CompanyNameOf(Connection &c)
{
    return c.scalar(QStringLiteral("SELECT CompanyName FROM Initial ORDER BY InitialID LIMIT 1")).toString();
}

std::unique_ptr<Report> NewHeadedReport(Connection &c, const QString &title, qreal *top, bool landscape)
{
    auto report = std::make_unique<Report>();
    report->setPaperCode(9);
    if (landscape)
        report->orientation = QPageLayout::Landscape;
    report->title = title;
    report->emptyText = QStringLiteral("اطلاعاتي براي چاپ وجود ندارد");
    report->emptyTitle = TitleText(MessageTitle::System);
    report->onInitialize = [](Report &r) { SetupReportWindow(r); };
    StandardHeader header;
    header.company = CompanyNameOf(c);
    header.title = title;
    *top = AddStandardPageHeader(*report, header);
    return report;
}
