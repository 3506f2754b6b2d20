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
    // Landscape when the columns do not fit upright (see LayoutGridReport).
    bool autoOrientation = true;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    StandardHeader header;
};

// The page, caption row, columns and footer; the rows come from the caller.
// No printed text is ever cut: each column is at least as wide as the
// longest number, date or word it prints (`rows`: the texts to print, one
// list per row in column order); texts with spaces wrap and their row
// grows, captions too. When the columns do not fit the page they turn it
// (autoOrientation), then give up their spare width, and last the font
// shrinks, with a note above the caption row saying so. A report whose
// rows come from its SELECT is laid out again from them when it starts.
std::unique_ptr<Report> LayoutGridReport(const QStringList &captions, QList<qreal> widths, const QStringList &fields,
                                         const GridReportOptions &options, const QList<QStringList> &rows = {});

// The same printout of a table's or view's rows without a window (the
// columns given, or all of them); nullptr with `error` for unknown names.
std::unique_ptr<Report> MakeTableGridReport(Connection &connection, const QString &table, const QStringList &columns,
                                            const GridReportOptions &options, QString *error = nullptr);

