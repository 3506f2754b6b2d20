#pragma once
// The printout of rows as a grid: the standard page header, one caption row
// repeated on every page, the columns right to left (the first one
// rightmost), and the reporter line in the page footer. The data views'
// grid printouts and the headless table printout share it.

#include "report/report.h"
#include "report/standardparts.h"

#include <memory>

class Connection;

struct GridReportOptions {
    // Print widths (points) of the visible columns chosen in the design
    // form; empty: the widths on screen.
    QList<qreal> columnWidths;
    // The footer line "گزارش گيرنده : name - number" (empty: none).
    QString reporterName;
    int reporterNumber = 0;
    RptPaper paper = RptPaper::A4;
    // Landscape when the columns do not fit upright; columns still too wide
    // are narrowed to the page.
    bool autoOrientation = true;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    StandardHeader header;
};

// The page, caption row, columns and footer; the rows come from the caller.
// Columns wider than the page together are narrowed to it.
std::unique_ptr<Report> LayoutGridReport(const QStringList &captions, QList<qreal> widths, const QStringList &fields,
                                         const GridReportOptions &options);

// The same printout of a table's or view's rows without a window (the
// columns given, or all of them); nullptr with `error` for unknown names.
std::unique_ptr<Report> MakeTableGridReport(Connection &connection, const QString &table, const QStringList &columns,
                                            const GridReportOptions &options, QString *error = nullptr);

