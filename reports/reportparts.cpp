#include "reports/reportparts.h"

#include "db/connection.h"

QString ShownDateSql(const QString &column)
{
    return QStringLiteral("CASE WHEN LENGTH(%1) = 8 THEN SUBSTR(%1, 1, 4) || '/' || SUBSTR(%1, 5, 2) || '/' || SUBSTR(%1, 7, 2) ELSE '' END")
        .arg(column);
}

void AddReporterFooter(Report &report, const QString &caption, const QString &userName)
{
    ReportSection &footer = report.pageFooter();
    footer.height = qMax<qreal>(footer.height, 20);
    footer.line(0, 1, report.printableWidth(), 1);
    footer.label(caption + userName, 0, 4, 260, 14).named(QStringLiteral("lblReporter"));
}

QString CompanyNameOf(Connection &c)
{
    return c.scalar(QStringLiteral("SELECT CompanyName FROM Initial ORDER BY InitialID LIMIT 1")).toString();
}
