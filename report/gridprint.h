#pragma once
// The printout of a data view's grid: its visible columns in the order they show (the
// first one rightmost), the caption row repeated on every page, the rows as
// the grid shows their texts, each column's texts on the side of their cells
// the grid shows them on. The data views print through it.

#include "report/standardparts.h"
#include "report/tablereport.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <memory>
#include <optional>

class CXDataView;
class DvFlexGrid;

std::unique_ptr<Report> MakeGridReport(DvFlexGrid &grid, const GridReportOptions &options);
// The grid report with the page options of the report screens: paper codes
// 1 (80 columns), 39 (132 columns), 9 (A4), 11 (A5), upright or landscape,
// the fonts chosen on the screen for the caption row and for the cells,
// each column's texts where the grid shows them, and narrow margins (a
// quarter inch on the left, a tenth at top and bottom, a twentieth on the
// right).
std::unique_ptr<Report> Rpt_k_ToGrid(DvFlexGrid &grid, const QString &title, int paperCode, bool landscape, const StandardHeader &header,
                                     const QString &reporterName = QString(), int reporterNumber = 0,
                                     const std::optional<QFont> &headingFont = std::nullopt,
                                     const std::optional<QFont> &detailFont = std::nullopt);

// The print-design form "طراحي": the printout's caption row (picHeader) and
// a sample row (picDetail) whose column edges can be dragged; "طراحي مجدد"
// starts again from the grid's widths, "بازگشت" closes.
class QSplitter;
class QPushButton;
class frmDesign : public QDialog {
    Q_OBJECT
public:
    frmDesign(DvFlexGrid &grid, const QList<qreal> &widths, QWidget *parent = nullptr);
    QSplitter *picHeader = nullptr;
    QSplitter *picDetail = nullptr;
    QPushButton *cmdRestart = nullptr;
    QPushButton *cmdBack = nullptr;
    // The widths (points) as laid out now, one per visible column.
    QList<qreal> widths() const;
    void Restart();

private:
    void apply(const QList<int> &pixels);
    QList<int> m_initial;
};

// The widths designed for a data view (by its id), used by its next printout.
QHash<QString, QList<qreal>> &GridDesigns();

// Every data view's Print prints its grid this way; `header` gives the
// company and user lines of the moment.
void InstallGridPrinting(std::function<StandardHeader()> header);
