/*
 * Declares the three decree-report screens and the function that registers them. Each screen is a
 * QWidget holding a reference to the Connection it was built on, so that connection must outlive
 * the screen. Accessors hand out the child controls so other code can drive a screen. run() and
 * print() return the opened report window, or nullptr when the choice was refused or the query
 * failed.
 */
#pragma once
// The screens of the decree look-back reports (rptdecreehistory.h):
// frmRptAhkamCompare, frmRptHokmDate (with its grid), FrmrptfinalHokmPid,
// and the menu entry rptHokmCompare that shows its report directly.

#include <QWidget>

class Connection;
class QComboBox;
class QPushButton;
class QRadioButton;
class QTableWidget;
class ReportWindow;
class ShamsiD;

class frmRptAhkamCompare : public QWidget {
    Q_OBJECT
public:
    explicit frmRptAhkamCompare(Connection &c, QWidget *parent = nullptr);
    // These accessors return the controls built in the constructor and never a null pointer after
    // construction.
    QRadioButton *allOption() const { return m_optAll; }
    QRadioButton *unitOption() const { return m_optUnit; }
    QComboBox *unitCombo() const { return m_dcbDep; }
    QPushButton *okButton() const { return m_cmdOk; }
    ReportWindow *run();

private:
    Connection &m_c;
    QRadioButton *m_optAll, *m_optUnit;
    QComboBox *m_dcbDep;
    QPushButton *m_cmdOk, *m_cmdCancel;
};

class frmRptHokmDate : public QWidget {
    Q_OBJECT
public:
    explicit frmRptHokmDate(Connection &c, QWidget *parent = nullptr);
    ShamsiD *dateBox() const { return m_date; }
    // i is 0 for all personnel, 1 for one employee and 2 for a unit, the order the constructor
    // creates them in, and it must be 0 to 2.
    QRadioButton *option(int i) const { return m_opt[i]; }
    QComboBox *filterCombo() const { return m_combo; }
    QTableWidget *grid() const { return m_grid; }
    QPushButton *gridButton() const { return m_cmdGrid; }
    // "ارسال به اكسل" under the grid.
    QPushButton *excelButton() const { return m_cmdExcel; }
    ReportWindow *print();
    void showGrid();

private:
    // Writes the scope code 0, 1 or 2 and the combo key. false means a warning was already shown.
    bool selection(int *scope, qint64 *key);
    Connection &m_c;
    ShamsiD *m_date;
    QRadioButton *m_opt[3];
    QComboBox *m_combo;
    QTableWidget *m_grid;
    QPushButton *m_cmdPrint, *m_cmdGrid, *m_cmdCancel, *m_cmdExcel;
};

class FrmrptfinalHokmPid : public QWidget {
    Q_OBJECT
public:
    explicit FrmrptfinalHokmPid(Connection &c, QWidget *parent = nullptr);
    QRadioButton *allDecrees() const { return m_optAllDecrees; }
    QRadioButton *lastDecree() const { return m_optLast; }
    // Uses the same index order as m_scope below, and combo(i) is the list that option i reads its
    // key from.
    QRadioButton *scope(int i) const { return m_scope[i]; }
    QComboBox *combo(int i) const { return m_combos[i]; }
    QPushButton *okButton() const { return m_cmdOk; }
    ReportWindow *run();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void scopeChanged();
    Connection &m_c;
    QRadioButton *m_optAllDecrees, *m_optLast;
    QRadioButton *m_scope[3]; // employee, all (by place of work), unit
    QComboBox *m_combos[3];
    QPushButton *m_cmdOk, *m_cmdCancel;
};

void RegisterDecreeHistoryScreens();
