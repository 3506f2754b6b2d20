/*
 * Gives a DvFlexGrid's table view a fixed, read-only report look. ApplyGridLook switches the
 * grid's redrawing off, sets editing, selection and grid lines on the view, installs a delegate
 * that right-aligns every cell and hides the focus frame, then sets the colour, font and column
 * sizes before switching redrawing on again.
 */
#include "dataview/gridprop.h"

#include "dataview/dvgrid.h"

#include <QColor>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// Right-aligned cells (whatever the model proposes) without a focus rectangle.
class RightAlignedCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base class has filled the option, so any alignment the model returns is
        // overridden. AlignAbsolute keeps right as right in a right-to-left layout.
        option->displayAlignment = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
        option->state &= ~QStyle::State_HasFocus;
    }
};

} // namespace

void ApplyGridLook(DvFlexGrid &grid)
{
    QTableView *view = grid.Grid();
    // A grid without a view is left as it was, with its redraw state untouched.
    if (!view)
        return;
    grid.setRedraw(false);

    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(false);
    view->setWordWrap(false);
    view->setShowGrid(true);
    // The type test keeps repeated calls from installing a second delegate. The delegate is
    // parented to the view, which deletes it.
    if (!dynamic_cast<RightAlignedCells *>(view->itemDelegate()))
        view->setItemDelegate(new RightAlignedCells(view));
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    view->horizontalHeader()->setSectionsMovable(false);

    grid.setBackColor(QColor(255, 224, 192));
    // The font first: the columns are sized for the text as it will be drawn.
    grid.setFont(10, true);
    grid.AutoSize();

    grid.setRedraw(true);
}
