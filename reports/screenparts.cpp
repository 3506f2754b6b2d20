/*
 * Helpers the report screens share: closing a screen whether or not it sits in a main-window
 * frame, reading a date control as yyyymmdd text, multi-select list widgets that carry a 64-bit id
 * as each item's user data, and loading a RowSet into a data view with captions kept apart from
 * column keys. ShowRows and HideGridColumns both work on the grid behind a CXDataView, where data
 * columns start at 1 and column 0 is left alone.
 */
#include "reports/screenparts.h"

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "dataview/cxdataview.h"

#include <QRegularExpression>

void CloseReportScreen(QWidget *screen)
{
    // Inside the main window the frame around the screen is closed.
    if (QWidget *frame = screen->parentWidget(); frame && frame->inherits("QMdiSubWindow"))
        frame->close();
    else
        screen->close();
}

QString ReportDateOf(ShamsiD *date)
{
    // Text typed but not accepted by the control makes the result empty before DateString is read
    // at all; a value that IsValidShamsiDate rejects also comes back empty.
    if (date->hasPendingText() && !date->ISDataOK())
        return QString();
    const QString value = date->DateString();
    return IsValidShamsiDate(value) ? value : QString();
}

QListWidget *MakeIdList(QWidget *parent, const QString &name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    return list;
}

void AddIdItem(QListWidget *list, qint64 id, const QString &text)
{
    auto *item = new QListWidgetItem(text, list);
    // The id goes in Qt::UserRole, where SelectedIds reads it back with toLongLong.
    item->setData(Qt::UserRole, id);
}

QList<qint64> SelectedIds(const QListWidget *list)
{
    QList<qint64> ids;
    // Ids come back in list order, not in the order they were picked; no items or no selection
    // gives an empty list.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            ids << list->item(i)->data(Qt::UserRole).toLongLong();
    return ids;
}

void SelectAllItems(QListWidget *list, bool on)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(on);
}

void ShowRows(CXDataView &dv, RowSet rows, const std::function<QString(const QString &name)> &caption)
{
    // The original names are kept in `names` before any renaming, so the header still shows them:
    // columns {PersName, "Start date"} become keys PersName and col2, while the header row reads
    // both original names (or `caption` of each).
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QStringList names = rows.columns;
    for (int i = 0; i < rows.columns.size(); ++i)
        if (!plain.match(rows.columns[i]).hasMatch())
            rows.columns[i] = QStringLiteral("col%1").arg(i + 1);
    dv.setDataSource(rows);
    DvFlexGrid &grid = dv.FlexGrid();
    // Grid column i+1 holds rows column i; the second bound stops at the grid's last column if the
    // view shows fewer columns than the rows carry.
    for (int i = 0; i < names.size() && i + 1 < grid.Cols(); ++i)
        grid.setTextMatrix(0, i + 1, caption ? caption(names[i]) : names[i]);
}

void HideGridColumns(CXDataView &dv, const QStringList &prefixes)
{
    DvFlexGrid &grid = dv.FlexGrid();
    // Matching is against the keys, including the colN keys ShowRows gives, never the captions,
    // and ignores case, so the prefix "dep" hides DepID and DepName alike.
    for (int c = 1; c < grid.Cols(); ++c)
        for (const QString &p : prefixes)
            if (grid.ColKey(c).startsWith(p, Qt::CaseInsensitive))
                grid.setColHidden(c, true);
}
