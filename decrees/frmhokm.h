#pragma once
// FrmHokm ("حکم کارگزيني"): the salary decrees of one employee, newest first
// (dvHokm over Ahkam, written through the three decree procedures), the
// decree's details, the pay-item grid of a decree being added or edited and
// the stored pay items with their two totals.
//
// The checks and the pay arithmetic are decreerules.h's; this window carries
// values between the controls and those routines and shows their messages.

#include "dataview/cxdataview.h"
#include "decrees/decreerules.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class Connection;
class ScreenHost;
class QCheckBox;
class QComboBox;
class QCompleter;
class QStringListModel;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class frmsharhHokm;

class FrmHokm : public QWidget {
    Q_OBJECT

public:
    // Pay-item grid columns.
    enum PayColumn { ColName = 0, ColAmount = 1, ColType = 2, ColId = 3 };

    explicit FrmHokm(Connection *connection = nullptr, ScreenHost *mainWindow = nullptr, QWidget *parent = nullptr);
    ~FrmHokm() override;

    CXDataView &decrees() { return *m_dvHokm; }
    CXDataView &storedItems() { return *m_dvMazaya; }
    QComboBox *employeeCombo() const { return m_dcbpid; }
    QCompleter *employeeCompleter() const { return m_completer; }
    QCheckBox *inactiveBox() const { return m_chkUnActive; }
    QTableWidget *payGrid() const { return m_fgMazaya; }
    QLabel *baseTotalLabel() const { return m_lbMazayaSum; }
    QLabel *totalLabel() const { return m_lbSum; }
    QLabel *parentUnitLabel() const { return m_lblsarparast; }
    QLabel *jobTitleLabel() const { return m_lbljobdsc; }
    QPushButton *printButton() const { return m_cmdPrint; }
    QWidget *topStrip() const { return m_strip; }
    // The control of a dvHokm field ("DateStart", "Rotbeh", ...).
    QWidget *fieldControl(const QString &field) const;

    // The employee list: active (false) or inactive (true) staff.
    void setShowInactive(bool inactive);
    // Chooses the employee in the combo and lists their decrees; false when
    // the employee is not in the list.
    bool chooseEmployee(qint64 personelId);
    qint64 chosenEmployee() const;

    // Recomputes the pay-item grid from the employee, group, step, rank,
    // employment type and start date on screen (an empty start date prices
    // at today until one is typed).
    void FillPayItemGrid();
    // The computed items again for what is on screen now (the start date
    // moved, the group changed, ...); amounts typed into the other items
    // stay. The whole grid is filled again when its items differ.
    void UpdateComputedItems();
    // The post-permanence offer for the current employee (true when shown
    // and accepted; the grid's post-permanence row then holds the amount).
    bool OfferPostPermanence();
    // What leaving the end-date box does: an end before the start is
    // emptied. (The number is given when a new decree is saved.)
    void leaveEndDate();
    // The grid's (item, amount as typed) rows.
    std::vector<std::pair<int, QString>> payItemsOnGrid() const;

    // What the print button runs for the decree on screen (installed by the
    // program with the decree print).
    using PrintHandler = std::function<void(QWidget *parent, Connection &connection, const QString &decreeId)>;
    static void setPrintHandler(PrintHandler handler);
    void printCurrentDecree();
    // The "..." button: the standard descriptions, whose insert button
    // puts the chosen text into this decree's description.
    frmsharhHokm *openDescriptionPicker();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildWindow();
    void buildDecreeView();
    void buildItemView();
    void hookControls();
    void bindEmployees();
    void showDecrees();
    void onCommandClick(int command, bool &cancel);
    void onAfterCommandClick(int command);
    void onFillDetails(const DvClip &clip, bool fetched);
    void onAfterProcedure(int kind, const QVariantList &args);
    void onUnitChanged();
    void onPostChanged();
    void showParentUnit(const QVariant &unit);
    void onEmploymentClicked();
    void limitCombo(const QString &field, const QString &condition);
    void liftFocusLimits();
    void setUnitLimit(bool on);
    void showTotals(qint64 decreeId);
    void setGridVisible(bool on);
    void prefillNewDecree();
    // The pay items for what is on screen; `date` is the start date they are
    // priced at. Nothing when no employee, group or type is given, or when
    // the computation failed (`failed`, the message shown).
    std::optional<std::vector<PayItem>> computeItemsOnScreen(QString *date, bool *failed);
    bool unitMatches() const;
    QString textOf(const QString &field) const;
    QVariant valueOf(const QString &field) const;
    void setValueOf(const QString &field, const QVariant &value);
    bool ask(const QString &text, const QString &title) const;
    bool editing() const;

    Connection &m_c;
    ScreenHost *m_main = nullptr; // outlives its screens

    QWidget *m_strip = nullptr;
    QPushButton *m_cmdPerOld = nullptr, *m_cmdPrint = nullptr, *m_command1 = nullptr;
    QCheckBox *m_chkUnActive = nullptr;
    QComboBox *m_dcbpid = nullptr;
    QCompleter *m_completer = nullptr;
    QString m_pricedAt; // the start date the grid's computed items are for
    QStringListModel *m_employeeKeys = nullptr;
    QWidget *m_picGrid = nullptr, *m_picDetails = nullptr, *m_picCommand = nullptr, *m_picNavigation = nullptr;
    QTabWidget *m_tab = nullptr;
    QWidget *m_itemGrid = nullptr, *m_itemNav = nullptr;
    QLabel *m_lbMazayaSum = nullptr, *m_lbSum = nullptr, *m_lblsarparast = nullptr, *m_lbljobdsc = nullptr;
    QLabel *m_lblNew = nullptr, *m_lblList = nullptr;
    QTableWidget *m_fgMazaya = nullptr;

    std::unique_ptr<CXDataView> m_dvHokm, m_dvMazaya;

    // The remembered decree values (from the decree shown, or the latest).
    DecreeValues m_remembered;
    // Month from which computed pay is deleted with the save (the user agreed).
    QString m_deletePayFrom;
};

// Registers the window under its form name with the main window.
void RegisterDecreeScreen();
