#pragma once
// Small pieces the report screens share: a stored date shown as yyyy/mm/dd
// in SQL (both engines), the reporter line of the page footer, and the
// company name.

#include "report/report.h"

#include <QString>

#include <memory>

class Connection;

// The SQL expression showing a stored yyyymmdd column as yyyy/mm/dd (empty
// when the column holds no full date). `column` is a fixed column name of
// the statement, never typed text.
QString ShownDateSql(const QString &column);

// The page footer line: caption and the user's name.
void AddReporterFooter(Report &report, const QString &caption, const QString &userName);

QString CompanyNameOf(Connection &c);

// A new report on A4 (landscape when asked) with the company's standard page
// header over `title`, the usual text when nothing is selected, and the
// report window's tools; *top is where the body starts under the header.
std::unique_ptr<Report> NewHeadedReport(Connection &c, const QString &title, qreal *top, bool landscape = false);
