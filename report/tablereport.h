#pragma once
// The printout of rows as a grid: the standard page header, one caption row
// repeated on every page, the columns right to left (the first one
// rightmost), and the reporter line in the page footer. The data views'
// grid printouts and the headless table printout share it.

#include "report/report.h"
#include "report/standardparts.h"

#include <QMarginsF>

#include <memory>
#include <optional>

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
    // The caption row's and the cells' fonts, as chosen on the screen (the
    // report's font, captions bold, when not given). The cells' size is the
    // one the layout starts from; captions shrink with it.
    std::optional<QFont> headingFont;
    std::optional<QFont> detailFont;
    // Per column in print order: where its texts sit in their cells (the
    // first side when not given).
    QList<RptAlign> alignments;
    // The page's margins in points (the report's own when not given).
    std::optional<QMarginsF> margins;
};

// The smallest font (points) a grid printout shrinks to; columns that
// still do not fit are spread over pages printed side by side.
constexpr qreal kGridReadableSize = 7;

// The page, caption row, columns and footer; the rows come from the caller.
// No printed text is ever cut: each column is at least as wide as the
// longest number, date or word it prints (`rows`: the texts to print, one
// list per row in column order); texts with spaces wrap and their row
// grows, captions too. When the columns do not fit the page they turn it
// (autoOrientation), then give up their spare width, and then the font
// shrinks, down to kGridReadableSize, with a note above the caption row
// saying so. Columns that still do not fit are spread over pages meant to
// lie side by side: each holds as many columns as fit (the first column,
// the row's key, repeated on each when it is narrow), every row is as tall
// on all of them, and the pages of one stretch of rows follow each other,
// each saying which columns it holds. The rows are laid out again from
// those the report holds when it starts (its SELECT's, or those handed over).
std::unique_ptr<Report> LayoutGridReport(const QStringList &captions, QList<qreal> widths, const QStringList &fields,
                                         const GridReportOptions &options, const QList<QStringList> &rows = {});

// The same printout of a table's or view's rows without a window (the
// columns given, or all of them); nullptr with `error` for unknown names.
std::unique_ptr<Report> MakeTableGridReport(Connection &connection, const QString &table, const QStringList &columns,
                                            const GridReportOptions &options, QString *error = nullptr);

