#pragma once
// frmGharardad ("ثبت قرارداد"): the employment contracts of one employee at a
// time. The clerk picks the employee, lists, adds and edits the contracts
// in a data view on Garardad, and prints the contract shown in its fixed
// layout, through a word-processor template (FrmPrintWord2) or in a layout
// the office designed (FrmPersonelContract).
//
// The rules (layout choice, frames by type, checks, the amount a new
// contract starts with) are contractrules.h's; this window carries the
// choices to them.

#include "contracts/contractlayouts.h"
#include "dataview/cxdataview.h"
#include "report/reportwindow.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>

class Connection;
class ScreenHost;
class QCheckBox;
class QComboBox;
class QPushButton;


class frmGharardad : public QWidget {
    Q_OBJECT
public:
    explicit frmGharardad(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    ~frmGharardad() override;

    CXDataView &contracts() { return *m_dv; }
    // The chosen employee (0 when none).
    qint64 chosenEmployee() const;
    // The control of a field of the data view.
    QWidget *fieldControl(const QString &field) const;
    // The contract as the window shows it.
    ContractPrintValues shownContract() const;

    // The last report window this screen opened (the fixed layout).
    ReportWindow *lastReport() const { return m_lastReport; }
    // The windows opened by the two other buttons (without a main window).
    QWidget *wordWindow() const { return m_word; }
    QWidget *designerWindow() const { return m_designer; }

    QComboBox *dcbPersonel = nullptr;
    QPushButton *CmdPrint = nullptr;
    QCheckBox *chkNoDate = nullptr;
    QPushButton *cmdPrintWord = nullptr;
    QPushButton *cmdNewAR = nullptr;

    static const QString &helpTopic();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildWindow();
    void buildView();
    void bindEmployees();
    void chooseEmployee();
    void onCommandClick(int command, bool &cancel);
    void onAfterCommandClick(int command);
    void onFill(const DvClip &clip, bool fetched);
    void hookType();
    void applyFrames();
    void setNoDate(bool on);
    void printFixed();
    void openWord();
    void openDesigner();
    QWidget *openOther(const QString &menuItem, const QString &formName, QPointer<QWidget> &own);
    QString textOf(const QString &field) const;

    Connection &m_c;
    ScreenHost *m_host;
    std::unique_ptr<CXDataView> m_dv;
    QWidget *m_picMain = nullptr, *m_picDetails = nullptr, *m_picCommand = nullptr, *m_picNavigation = nullptr;
    qint64 m_pkid = 0; // the post of the last contract shown
    QSet<QString> m_locked; // fields the contract type closes
    QPointer<QComboBox> m_typeCombo;
    QPointer<ReportWindow> m_lastReport;
    QPointer<QWidget> m_word, m_designer;
};

// Registers the three contract windows under their form names.
void RegisterContractScreens();
