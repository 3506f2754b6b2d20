#pragma once
// The printout of a grid: its visible columns in the order they show (the
// first one rightmost), the caption row repeated on every page, the rows as
// the grid shows their texts. The data views print through it.

#include "report.h"
#include "reportwindow.h"

#include <functional>
#include <memory>

class CXDataView;
class DvFlexGrid;

struct GridReportOptions {
    RptPaper paper = RptPaper::A4;
    // Landscape when the columns do not fit upright; columns still too wide
    // are narrowed to the page.
    bool autoOrientation = true;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    StandardHeader header;
};

std::unique_ptr<Report> MakeGridReport(DvFlexGrid &grid, const GridReportOptions &options);

// Every data view's Print prints its grid this way; `header` gives the
// company and user lines of the moment.
void InstallGridPrinting(std::function<StandardHeader()> header);
