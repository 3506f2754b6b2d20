#pragma once
// Parts every printed report shares: the standard page header and the
// standard toolbar of the report window (as data; the window reads it).

#include "report/report.h"

// The report's toolbar and window settings: called from Initialize. Our
// tools: save, open, the four exports, stop and back.
void SetupReportWindow(Report &report);

// The standard page header: company name, the active user (when given),
// weekday and date, time and page number. Lays its labels out at `top` of
// the page header (after the paper is chosen) and fills them every page;
// returns the height used. Labels: lblCompany, lblTitle, lblUser, lblDate,
// lblTime, lblPage.
struct StandardHeader {
    QString company;
    QString user;  // empty: no user line
    QString title; // empty: no title
    bool pageNumber = true;
};
qreal AddStandardPageHeader(Report &report, const StandardHeader &info, qreal top = 0);
// Fills those of the labels above that the header has (for layouts that
// place them themselves).
void FillStandardPageHeader(ReportSection &header, const StandardHeader &info);
