/*
 * Builds a printable Report from a DvFlexGrid and makes it the print action of the data views.
 * MakeGridReport takes the grid's visible columns from column 1 on and turns their on-screen
 * widths into points. It turns the page to landscape, then narrows the widths if they still
 * overflow, and lays out the row-0 captions as the page header's columns. Rows are not copied: the
 * fetch callback reads TextMatrix from the live grid row by row through a raw pointer, so the grid
 * must outlive the report. InstallGridPrinting stores one lambda both as the interface's
 * report-form hook and as the data views' print handler.
 */
#include "gridreport.h"

#include "cxdataview.h"
#include "cxinterface.h"
#include "dvgrid.h"

#include <QTableView>

std::unique_ptr<Report> MakeGridReport(DvFlexGrid &grid, const GridReportOptions &options)
{
    auto report = std::make_unique<Report>();
    report->paper = options.paper;
    report->orientation = options.orientation;
    report->title = options.header.title;

    // The visible columns and their widths on screen, in points.
    QList<int> shown;
    QList<qreal> widths;
    QStringList fields;
    for (int c = 1; c < grid.Cols(); ++c) {
        if (grid.ColHidden(c))
            continue;
        shown << c;
        // Grid column c is drawn in view column c-1. Without a view, each column is taken as 80
        // pixels. The factor 0.75 turns 96-per-inch pixels into points, with a 24-point floor: 200
        // px gives 150 pt, and 20 px gives 24 pt.
        const int pixels = grid.Grid() ? grid.Grid()->columnWidth(c - 1) : 80;
        widths << qMax<qreal>(24, pixels * 0.75);
        fields << QStringLiteral("c%1").arg(c);
    }
    qreal total = 0;
    for (qreal w : widths)
        total += w;
    if (options.autoOrientation && total > report->printableWidth())
        report->orientation = QPageLayout::Landscape;
    const qreal fit = report->printableWidth();
    // Runs after the orientation has been chosen, so the widths are fitted to the landscape width
    // when it applies. Every width is scaled by the same factor: columns totalling 900 pt on a 700
    // pt line each shrink to 7/9 of their size.
    if (total > fit && total > 0)
        for (qreal &w : widths)
            w *= fit / total;

    const qreal top = AddStandardPageHeader(*report, options.header);
    QList<RptColumn> cols;
    for (int i = 0; i < shown.size(); ++i)
        cols << RptColumn(grid.TextMatrix(0, shown.at(i)), fields.at(i), widths.at(i));
    RptColumnStyle style;
    style.headTop = top + 4;
    report->columns(report->pageHeader(), report->detail(), cols, style);

    // Rows as the grid shows them, one by one.
    report->setUnbound(fields);
    // The counter is shared by both callbacks. onDataInitialize rewinds it to 1, the first row
    // after the captions, each time the report starts its data again.
    auto row = std::make_shared<int>(1);
    DvFlexGrid *source = &grid;
    report->onDataInitialize = [row](Report &) { *row = 1; };
    report->onFetchData = [row, source, shown, fields](Report &r, bool &eof) {
        // rows() is read at each fetch, so rows added to or removed from the grid after the report
        // was made are followed.
        if (*row >= source->rows()) {
            eof = true;
            return;
        }
        for (int i = 0; i < shown.size(); ++i)
            r.setValue(fields.at(i), source->TextMatrix(*row, shown.at(i)));
        ++*row;
        eof = false;
    };
    return report;
}

void InstallGridPrinting(std::function<StandardHeader()> header)
{
    auto print = [header](CXDataView &view) {
        GridReportOptions options;
        if (header)
            options.header = header();
        // Falls back to the view's table name when there is no header source or it gives no title.
        if (options.header.title.isEmpty())
            options.header.title = view.TableName();
        ShowReport(MakeGridReport(view.FlexGrid(), options), view.Grid() ? view.Grid()->window() : nullptr);
    };
    CXInterface::instance().GetReportForm = print;
    CXDataView::setPrintHandler(print);
}
