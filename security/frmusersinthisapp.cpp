/*
 * Shows the rights users hold at the current system location, read from the common database into a
 * CXViewer that draws in picGrid. The constructor lays out the buttons and wires Escape and exit
 * to close the screen. When a common connection exists, it also makes the viewer and refreshes at
 * once. refresh runs _spv_SystemUserAccess_M, hands the rows to the viewer and then calls
 * decorateGrid. decorateGrid draws the right columns as check boxes and merges repeated user
 * cells. The destructor calls Done on the viewer only when one was made.
 */
#include "security/frmusersinthisapp.h"

#include "dataview/cxviewer.h"
#include "db/connection.h"
#include "session/globals.h"
#include "ui/appearance.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// A right cell ("1"/"0", true/false) drawn as a check box without its text.
class RightCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A value counts as granted unless, trimmed, it is empty, "0" or "false" in any letter case;
    // so "1", "True" or "-1" all show as ticked.
    static bool granted(const QVariant &value)
    {
        const QString text = value.toString().trimmed();
        return !text.isEmpty() && text != QLatin1String("0") && text.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cell's background and selection are drawn with the text cleared, so the raw "1"/"0"
        // never shows beside the box.
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        item.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
        QStyleOptionViewItem check = option;
        // Only the enabled flag is kept from the cell's state, so selection or focus does not
        // change how the box is drawn; the value is read in EditRole.
        check.state = (option.state & QStyle::State_Enabled) | (granted(index.data(Qt::EditRole)) ? QStyle::State_On : QStyle::State_Off);
        const QSize box(style->pixelMetric(QStyle::PM_IndicatorWidth, &check, widget),
                        style->pixelMetric(QStyle::PM_IndicatorHeight, &check, widget));
        // The box takes the style's indicator size and is centred in the cell.
        check.rect = QRect(option.rect.center() - QPoint(box.width() / 2, box.height() / 2), box);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
    }
};

// decorateGrid matches these header texts case-insensitively.
const QStringList kRightColumns{QStringLiteral("Enable"), QStringLiteral("Ins"), QStringLiteral("Upd"), QStringLiteral("Del")};
const QStringList kMergedColumns{QStringLiteral("UserID"), QStringLiteral("UserName")};

} // namespace

frmUsersInThisApp::frmUsersInThisApp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUsersInThisApp"));
    setWindowTitle(QStringLiteral("دسترسيهاي كاربران"));
    setLayoutDirection(Qt::RightToLeft);
    picGrid = new QWidget(this);
    picGrid->setObjectName(QStringLiteral("picGrid"));
    cmdRefresh = new QPushButton(QStringLiteral("بازخواني"), this);
    cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
    cmdReportToExcel = new QPushButton(QStringLiteral("Report to EXCEL"), this);
    cmdReportToExcel->setObjectName(QStringLiteral("cmdReportToExcel"));
    cmdExit = new QPushButton(QStringLiteral("خروج"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdReportToExcel);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picGrid, 1);
    layout->addLayout(buttons);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    // Escape anywhere in this widget or its children, and the exit button, close the MDI
    // sub-window when the screen sits in one, otherwise the widget itself.
    auto closeScreen = [this] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            sub->close();
        else
            close();
    };
    connect(escape, &QShortcut::activated, this, closeScreen);
    connect(cmdExit, &QPushButton::clicked, this, closeScreen);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmUsersInThisApp::refresh);
    SetupChildForm(this);

    // Without a common connection no viewer is made: the grid stays empty and refresh returns
    // false.
    if (Globals().CommonConnection) {
        m_viewer = std::make_unique<CXViewer>(*Globals().CommonConnection);
        m_viewer->Init(picGrid);
        refresh();
    }
}

frmUsersInThisApp::~frmUsersInThisApp()
{
    if (m_viewer)
        m_viewer->Done();
}

bool frmUsersInThisApp::refresh()
{
    ProcessGlobals &g = Globals();
    if (!m_viewer || !g.CommonConnection)
        return false;
    // The button stays disabled while loading and is enabled again afterwards, also after a
    // DbError, since the error is caught here.
    cmdRefresh->setEnabled(false);
    bool ok = true;
    try {
        const RowSet rows = g.CommonConnection->SPRecordset(QStringLiteral("_spv_SystemUserAccess_M"),
                                                            {ApplicationNumber, g.SystemLocationSerial, 0});
        m_viewer->setDataSource(rows);
        ok = m_viewer->Refresh();
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        ok = false;
    }
    // Runs after a failure too, on whatever model the grid then holds.
    decorateGrid();
    cmdRefresh->setEnabled(true);
    return ok;
}

void frmUsersInThisApp::decorateGrid()
{
    QTableView *grid = m_viewer ? m_viewer->Grid() : nullptr;
    if (!grid || !grid->model())
        return;
    QAbstractItemModel *model = grid->model();
    // Delegates set on the previous load's columns are cleared first, because the right columns
    // may sit elsewhere in the new rows.
    for (int c : std::as_const(m_checkColumns))
        grid->setItemDelegateForColumn(c, nullptr);
    m_checkColumns.clear();
    QList<int> merged;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString name = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (kRightColumns.contains(name, Qt::CaseInsensitive)) {
            m_checkColumns << c;
            // One delegate, owned by the grid and found by its object name, serves every right
            // column.
            auto *delegate = grid->findChild<RightCheckDelegate *>(QStringLiteral("rightCheck"));
            if (!delegate) {
                delegate = new RightCheckDelegate(grid);
                delegate->setObjectName(QStringLiteral("rightCheck"));
            }
            grid->setItemDelegateForColumn(c, delegate);
        } else if (kMergedColumns.contains(name, Qt::CaseInsensitive)) {
            merged << c;
        }
    }
    // A user's code and name once over all the user's rows; rows banded.
    grid->clearSpans();
    const int rows = model->rowCount();
    for (int c : std::as_const(merged)) {
        int start = 0;
        // Runs of equal adjacent values become one span; r reaches rows so the last run is closed.
        // Example UserID 5,5,5,7: at r=3 the value 7 differs, giving a span of rows 0–2 and
        // start=3; at r=4 (=rows) the run of one row gets no span. Equal values that are not
        // adjacent are not merged.
        for (int r = 1; r <= rows; ++r) {
            const bool same = r < rows && model->index(r, c).data(Qt::EditRole) == model->index(start, c).data(Qt::EditRole);
            if (same)
                continue;
            if (r - start > 1)
                grid->setSpan(start, c, r - start, 1);
            start = r;
        }
    }
    grid->setAlternatingRowColors(true);
}
