/*
 * Builds the column chooser dialog, plus the static routines that save and restore each column's
 * visibility and width. ShowCols fills a three-column list from grid column 1 onward: a hidden
 * key, the caption and a centred check box. It also keeps a pointer to the grid. The OK button
 * then runs apply, which finds each listed key's grid column through ColIndex and hides the
 * unticked ones, so the grid must outlive the dialog's exec. SaveColsSetting and LoadColsSetting
 * never touch the dialog; they match grid columns to ViewerSettings rows by key.
 */
#include "dataview/frmshowhidecols.h"

#include "dataview/dvgrid.h"
#include "db/connection.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Column indexes of m_list. ColKey holds the grid key that apply uses to find the grid column
// again.
enum ListColumn { ColKey = 0, ColCaption = 1, ColShown = 2 };

// Returns the check box inside the row's ColShown cell widget, or null when that row has no cell
// widget, for example a row not filled by ShowCols.
QCheckBox *tickOf(const QTableWidget *list, int row)
{
    QWidget *cell = list->cellWidget(row, ColShown);
    return cell ? cell->findChild<QCheckBox *>() : nullptr;
}

} // namespace

frmShowHideCols::frmShowHideCols(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmShowHideCols"));
    setWindowTitle(QStringLiteral("انتخاب ستونها"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    m_list = new QTableWidget(0, 3, this);
    m_list->setObjectName(QStringLiteral("grdCols"));
    m_list->setHorizontalHeaderLabels({QStringLiteral("كد ستون"), QStringLiteral("عنوان ستون"), QStringLiteral("نمايش")});
    // The key stays in the list so keyAt can read it, but the user never sees it.
    m_list->setColumnHidden(ColKey, true);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With editing off, only the check boxes change; keys and captions stay as read from the grid.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->horizontalHeader()->setStretchLastSection(true);

    m_all = new QPushButton(QStringLiteral("همه"), this);
    m_none = new QPushButton(QStringLiteral("هيچ كدام"), this);
    m_ok = new QPushButton(QStringLiteral("تاييد"), this);
    m_cancel = new QPushButton(QStringLiteral("انصراف"), this);
    m_all->setObjectName(QStringLiteral("cmdAll"));
    m_none->setObjectName(QStringLiteral("cmdNone"));
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_ok->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_all);
    buttons->addWidget(m_none);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *page = new QVBoxLayout(this);
    page->addWidget(m_list);
    page->addLayout(buttons);

    connect(m_all, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(m_none, &QPushButton::clicked, this, [this] { tickAll(false); });
    // apply runs before accept, so the grid already shows the new choice when exec returns.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        apply();
        accept();
    });
    // Cancel never reaches apply, so the grid keeps its columns as they were.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 420);
}

// Example: key " timestamp " trims to a case-insensitive match and is refused; caption "  hidden
// total" upper-cases to "HIDDEN TOTAL" and is refused too.
bool frmShowHideCols::isChoosable(const QString &key, const QString &caption)
{
    const QString k = key.trimmed();
    if (k.isEmpty() || k.compare(QLatin1String("TimeStamp"), Qt::CaseInsensitive) == 0)
        return false;
    const QString c = caption.trimmed().toUpper();
    return !c.startsWith(QLatin1String("HIDDEN")) && !c.startsWith(QLatin1String("_H_I_D_D_E_N_"));
}

void frmShowHideCols::ShowCols(DvFlexGrid &grid)
{
    // Kept for apply; if ShowCols has not run, pressing OK changes nothing.
    m_grid = &grid;
    // clearContents alone keeps the old row count, so the rows are also set to zero before the
    // list is rebuilt.
    m_list->clearContents();
    m_list->setRowCount(0);
    // The loop starts at grid column 1, and grid row 0 supplies each caption.
    for (int col = 1; col < grid.Cols(); ++col) {
        const QString key = grid.ColKey(col);
        const QString caption = grid.TextMatrix(0, col);
        if (!isChoosable(key, caption))
            continue;
        // Rows are appended, so list rows stop lining up with grid columns once any column is
        // skipped; apply therefore goes back through the key.
        const int row = m_list->rowCount();
        m_list->insertRow(row);
        m_list->setItem(row, ColKey, new QTableWidgetItem(key));
        auto *captionItem = new QTableWidgetItem(caption);
        captionItem->setTextAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        m_list->setItem(row, ColCaption, captionItem);
        // The tick sits centred in its cell.
        auto *cell = new QWidget;
        auto *box = new QHBoxLayout(cell);
        box->setContentsMargins(0, 0, 0, 0);
        box->setAlignment(Qt::AlignCenter);
        auto *tick = new QCheckBox(cell);
        // The tick starts from the grid's current hidden state, not from stored settings.
        tick->setChecked(!grid.ColHidden(col));
        box->addWidget(tick);
        // The list takes ownership of the cell widget and its check box.
        m_list->setCellWidget(row, ColShown, cell);
    }
    m_list->resizeColumnsToContents();
}

void frmShowHideCols::tickAll(bool on)
{
    for (int row = 0; row < m_list->rowCount(); ++row)
        setTicked(row, on);
}

void frmShowHideCols::apply()
{
    if (!m_grid)
        return;
    for (int row = 0; row < m_list->rowCount(); ++row) {
        // Only columns of 1 or more are touched, which keeps grid column 0 out of reach.
        const int col = m_grid->ColIndex(keyAt(row));
        if (col >= 1)
            m_grid->setColHidden(col, !isTicked(row));
    }
}

int frmShowHideCols::count() const { return m_list->rowCount(); }

QString frmShowHideCols::keyAt(int row) const
{
    const QTableWidgetItem *item = m_list->item(row, ColKey);
    return item ? item->text() : QString();
}

QString frmShowHideCols::captionAt(int row) const
{
    const QTableWidgetItem *item = m_list->item(row, ColCaption);
    return item ? item->text() : QString();
}

bool frmShowHideCols::isTicked(int row) const
{
    const QCheckBox *tick = tickOf(m_list, row);
    // A row without a check box reads as unticked.
    return tick && tick->isChecked();
}

void frmShowHideCols::setTicked(int row, bool on)
{
    // Rows without a check box are ignored silently.
    if (QCheckBox *tick = tickOf(m_list, row))
        tick->setChecked(on);
}

void frmShowHideCols::SaveColsSetting(Connection &c, int userId, DvFlexGrid &grid, const QString &formName, const QString &gridName)
{
    // Every update and insert of the loop runs inside this one transaction, which is committed
    // after the last column.
    Transaction t(c);
    for (int col = 1; col < grid.Cols(); ++col) {
        // The key is stored trimmed, to match the trimmed, lower-cased lookup in LoadColsSetting.
        const QString key = grid.ColKey(col).trimmed();
        if (!isChoosable(key, grid.TextMatrix(0, col)))
            continue;
        const bool shown = !grid.ColHidden(col);
        // Hidden columns, and grids without a view, store width 0. The view column index is one
        // less than the grid column.
        const int width = shown && grid.Grid() ? grid.Grid()->columnWidth(col - 1) : 0;
        const QVariantList where{userId, formName, gridName, key};
        const int updated = c.exec(QStringLiteral("UPDATE ViewerSettings SET Visible = ?, Width = ? "
                                                  "WHERE UserID = ? AND FormName = ? AND GridName = ? AND ColumnName = ?"),
                                   QVariantList{shown ? 1 : 0, width} + where)
                                .numRowsAffected();
        // No matching row means a first save for this column, so a new row is inserted. A later
        // save then only updates it.
        if (updated <= 0)
            c.exec(QStringLiteral("INSERT INTO ViewerSettings (UserID, FormName, GridName, ColumnName, Visible, Width) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   where + QVariantList{shown ? 1 : 0, width});
    }
    t.commit();
}

void frmShowHideCols::LoadColsSetting(Connection &c, int userId, DvFlexGrid &grid, const QString &formName, const QString &gridName)
{
    struct Stored {
        bool visible;
        int width;
    };
    // Keyed by trimmed, lower-case column name, so case or padding in stored names does not
    // matter. If a name occurs twice, the later row wins.
    QHash<QString, Stored> stored;
    const RowSet rows = c.rows(QStringLiteral("SELECT ColumnName, Visible, Width FROM ViewerSettings "
                                              "WHERE UserID = ? AND FormName = ? AND GridName = ?"),
                               {userId, formName, gridName});
    for (int i = 0; i < rows.size(); ++i)
        stored.insert(rows.value(i, 0).toString().trimmed().toLower(), Stored{rows.value(i, 1).toInt() != 0, rows.value(i, 2).toInt()});

    for (int col = 1; col < grid.Cols(); ++col) {
        const QString key = grid.ColKey(col);
        if (!isChoosable(key, grid.TextMatrix(0, col))) {
            grid.setColHidden(col, true);
            continue;
        }
        const auto it = stored.constFind(key.trimmed().toLower());
        const bool shown = it == stored.constEnd() || it->visible;
        grid.setColHidden(col, !shown);
        // Width is restored only for a shown column with a stored width above 0. The 0 written for
        // hidden columns leaves the current width alone.
        if (shown && it != stored.constEnd() && it->width > 0 && grid.Grid())
            grid.Grid()->setColumnWidth(col - 1, it->width);
    }
}
