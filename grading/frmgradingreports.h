/*
 * Declares three report screens that share one constructor shape: an optional connection, an
 * optional screen host and a parent widget. Public accessors hand out each screen's date box,
 * options, combo, list and buttons, so callers reach the controls without touching the private
 * members. frmRptRotbehBandi and frmrptErtegha each own a CXDataView through a std::unique_ptr and
 * declare their destructors out of line. That lets this header name CXDataView by a forward
 * declaration alone. frmtarhtabaghebandi holds no view and declares no destructor.
 */
#pragma once
// The report screens of grading: frmRptRotbehBandi (the grading report for
// everyone, one employee or a unit, printed or sent to a spreadsheet),
// frmtarhtabaghebandi (the plan list by places of work or for one employee)
// and frmrptErtegha (promotions beside the plan's education).

#include <QWidget>

#include <memory>

class CXDataView;
class Connection;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class ScreenHost;
class ShamsiD;
struct GradingReportChoice;

class frmRptRotbehBandi : public QWidget {
    Q_OBJECT
public:
    explicit frmRptRotbehBandi(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    ~frmRptRotbehBandi() override;
    ShamsiD *dateBox() const { return m_txtDate; }
    QRadioButton *allOption() const { return m_optAll; }
    QRadioButton *personOption() const { return m_optPerson; }
    QRadioButton *unitOption() const { return m_optUnit; }
    QComboBox *filter() const { return m_cboFilter; }
    QPushButton *okButton() const { return m_cmdOk; }
    QPushButton *excelButton() const { return m_cmdExcel; }
    // Dereferences the owned view without a check, so it is only valid while m_dv holds one.
    CXDataView &sheet() { return *m_dv; }
    // "تاييـد" / "Excel": false when refused (nothing chosen).
    bool showReport();
    bool exportSheet();

private:
    void optionChanged();
    // Fills out with what the options and filter currently select; showReport and exportSheet
    // return false when it reports nothing chosen.
    bool choice(GradingReportChoice *out);
    Connection &m_c;
    ScreenHost *m_host = nullptr;
    // Owned here so the view lives and dies with the screen, unlike the child widgets, which Qt
    // parents.
    std::unique_ptr<CXDataView> m_dv;
    ShamsiD *m_txtDate = nullptr;
    QRadioButton *m_optAll = nullptr, *m_optPerson = nullptr, *m_optUnit = nullptr;
    QComboBox *m_cboFilter = nullptr;
    QPushButton *m_cmdOk = nullptr, *m_cmdExcel = nullptr, *m_cmdCancel = nullptr;
    QWidget *m_hidden = nullptr;
};

class frmtarhtabaghebandi : public QWidget {
    Q_OBJECT
public:
    explicit frmtarhtabaghebandi(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    ShamsiD *dateBox() const { return m_ShD2; }
    QRadioButton *allOption() const { return m_optAll; }
    QRadioButton *personOption() const { return m_optOne; }
    QComboBox *person() const { return m_cboPerson; }
    QListWidget *places() const { return m_lstPlaces; }
    QPushButton *okButton() const { return m_cmdOk; }
    bool showReport();

private:
    // A reference, so the constructor must bind it to a connection; it cannot be reseated
    // afterwards.
    Connection &m_c;
    ScreenHost *m_host = nullptr;
    ShamsiD *m_ShD2 = nullptr;
    QRadioButton *m_optAll = nullptr, *m_optOne = nullptr;
    QComboBox *m_cboPerson = nullptr;
    QListWidget *m_lstPlaces = nullptr;
    QPushButton *m_cmdOk = nullptr, *m_cmdCancel = nullptr;
};

class frmrptErtegha : public QWidget {
    Q_OBJECT
public:
    explicit frmrptErtegha(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    ~frmrptErtegha() override;
    CXDataView &list() { return *m_dv; }
    QPushButton *printButton() const { return m_cmdPrint; }
    QPushButton *excelButton() const { return m_cmdExcel; }

private:
    Connection &m_c;
    std::unique_ptr<CXDataView> m_dv;
    QPushButton *m_cmdBack = nullptr, *m_cmdPrint = nullptr, *m_cmdExcel = nullptr;
};

// RegisterGradingScreens calls this after registering its own screens and before its two direct
// reports.
void RegisterGradingReportScreens();
