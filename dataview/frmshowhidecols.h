#pragma once
// The column chooser of the report-like screens ("انتخاب ستونها"): the user
// ticks the grid columns to show; the screen then stores the choice for the
// user and the screen (SaveColsSetting) and applies it again each time its
// grid is filled (LoadColsSetting).
//
// A column is offered ("choosable") when its key, trimmed, is neither empty
// nor "TimeStamp", and its caption, trimmed and upper-cased, starts with
// neither "HIDDEN" nor "_H_I_D_D_E_N_". Columns that are not choosable are
// never listed and are always hidden by LoadColsSetting.
//
// The choices live in the table ViewerSettings of the personnel database
// (per user, screen and grid), so they follow the user to any workstation.

#include <QDialog>
#include <QPointer>
#include <QString>

class Connection;
class DvFlexGrid;
class QPushButton;
class QTableWidget;

class frmShowHideCols : public QDialog {
    Q_OBJECT

public:
    explicit frmShowHideCols(QWidget *parent = nullptr);

    static bool isChoosable(const QString &key, const QString &caption);

    // Lists the choosable columns of the grid (key, caption, shown); the
    // caller then shows the chooser modally (exec). "تاييد" applies the ticks
    // to the grid and closes; "انصراف" closes without change.
    void ShowCols(DvFlexGrid &grid);

    // Stores, for every choosable column, whether it is shown (and its width).
    static void SaveColsSetting(Connection &c, int userId, DvFlexGrid &grid, const QString &formName,
                                const QString &gridName = QString());
    // Applies the stored choice: a choosable column takes its stored value or
    // is shown when none is stored; a column that is not choosable is hidden.
    static void LoadColsSetting(Connection &c, int userId, DvFlexGrid &grid, const QString &formName,
                                const QString &gridName = QString());

    // The list as it stands (tests, screens that read it).
    int count() const;
    QString keyAt(int row) const;
    QString captionAt(int row) const;
    bool isTicked(int row) const;
    void setTicked(int row, bool on);
    QTableWidget *list() const { return m_list; }

private:
    void tickAll(bool on);
    void apply();

    QTableWidget *m_list = nullptr;
    QPushButton *m_all = nullptr;
    QPushButton *m_none = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    DvFlexGrid *m_grid = nullptr;
};
