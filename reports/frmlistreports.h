#pragma once
// The report screens of the personnel lists, the pyramid and budget counts,
// and the training and document reports: small windows of options, combos
// and lists over the layouts of rptlistreports.h, rptheram.h and
// rptamozesh.h. "تاييـد" shows the report, "انصـراف" closes the screen,
// Escape closes it and F1 opens its help page where it has one.

#include "reports/rptamozesh.h"
#include "reports/rptheram.h"
#include "reports/rptlistreports.h"

#include <QWidget>

#include <memory>

class CXDataView;
class Connection;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class ReportWindow;
class ShamsiD;

// What the screens share: the help page, Escape and F1.
class ListReportScreen : public QWidget {
    Q_OBJECT
public:
    ListReportScreen(Connection &personnel, const QString &formName, const QString &title, const QString &helpTopic, QWidget *parent);
    QPushButton *cmdOk = nullptr, *cmdCancel = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Shows a refusal (error icon, the title given) and gives true when
    // there was one.
    bool refused(const QString &message, const QString &title);
    ReportWindow *showReport(std::unique_ptr<Report> report);
    Connection &m_c;
    QString m_help;
};

// ---- personnel lists ----

// The guarantor and dependant screens: unit, location and person choice.
class PersonChoiceScreen : public ListReportScreen {
    Q_OBJECT
public:
    PersonChoiceScreen(Connection &personnel, const QString &formName, const QString &title, QWidget *parent);
    QRadioButton *optAllUnits = nullptr, *optUnit = nullptr, *optSection = nullptr;
    QLabel *lblDep = nullptr;
    QComboBox *dcbDep = nullptr;
    QRadioButton *optEveryone = nullptr, *optOne = nullptr;
    QComboBox *dcbPersID = nullptr;
    PersonChoice choice() const;

protected:
    void breakdownChosen();
    void fillPersons();
    virtual RowSet employees(const PersonChoice &c) = 0;
    QWidget *m_options = nullptr; // the screen's own frame
};

class frmrptZamen : public PersonChoiceScreen {
    Q_OBJECT
public:
    explicit frmrptZamen(Connection &personnel, QWidget *parent = nullptr);
    QCheckBox *chkActive = nullptr, *chkInactive = nullptr;
    ZamenSelection selection() const;
    ReportWindow *Print();

protected:
    RowSet employees(const PersonChoice &c) override;
};

class frmRptTakafol : public PersonChoiceScreen {
    Q_OBJECT
public:
    explicit frmRptTakafol(Connection &personnel, QWidget *parent = nullptr);
    QRadioButton *optHas = nullptr, *optHasNot = nullptr, *optAll = nullptr;
    TakafolSelection selection() const;
    ReportWindow *Print();

protected:
    RowSet employees(const PersonChoice &c) override;
};

class frmRptPersonelDep : public ListReportScreen {
    Q_OBJECT
public:
    explicit frmRptPersonelDep(Connection &personnel, QWidget *parent = nullptr);
    QRadioButton *optAll = nullptr, *optUnit = nullptr, *optUnitWithSubs = nullptr, *optSection = nullptr;
    QLabel *lblDep = nullptr;
    QComboBox *dcbDep = nullptr;
    ReportWindow *Print();

private:
    void kindChosen();
};

class frmrptolad : public ListReportScreen {
    Q_OBJECT
public:
    explicit frmrptolad(Connection &personnel, QWidget *parent = nullptr);
    QListWidget *lstSections = nullptr;
    QRadioButton *optAll = nullptr, *optOne = nullptr;
    QComboBox *dcbName = nullptr;
    QRadioButton *optDetails = nullptr, *optSummary = nullptr;
    ReportWindow *Print();
};

class frmrPersonnelInfo : public ListReportScreen {
    Q_OBJECT
public:
    explicit frmrPersonnelInfo(Connection &personnel, QWidget *parent = nullptr);
    QRadioButton *optAll = nullptr, *optUnit = nullptr, *optEmployee = nullptr;
    QComboBox *dcbUnit = nullptr, *dcbEmployee = nullptr;
    QCheckBox *chkPicture = nullptr;
    QRadioButton *optBoth = nullptr, *optActive = nullptr, *optInactive = nullptr;
    ReportWindow *Print();
};

// ---- pyramid and budget ----

class frmHeramPersonel : public ListReportScreen {
    Q_OBJECT
public:
    explicit frmHeramPersonel(Connection &personnel, QWidget *parent = nullptr);
    ~frmHeramPersonel() override;
    ShamsiD *jReportDate = nullptr;
    QRadioButton *optDetailed = nullptr, *optCounts = nullptr;
    QRadioButton *optService = nullptr, *optPost = nullptr;
    QListWidget *lstUnits = nullptr, *lstSections = nullptr, *lstLevels = nullptr, *lstEducations = nullptr, *lstTypes = nullptr;
    QRadioButton *optWithSubs = nullptr, *optAlone = nullptr;
    QRadioButton *optWomen = nullptr, *optMen = nullptr, *optBothSexes = nullptr;
    QRadioButton *optSingle = nullptr, *optMarried = nullptr, *optBothMarital = nullptr;
    QComboBox *cboGrade = nullptr, *cboTakafol = nullptr;
    QPushButton *cmdExcel = nullptr, *cmdChart = nullptr;
    HeramSelection selection() const;
    // "تاييد": the detailed list in the report window, or the count table
    // as a child window; nullptr when nothing was shown.
    QWidget *Print();
    // "نمايش در EXCEL".
    bool ExportToExcel();
    // "نمودار هرم": the pyramid drawn.
    ReportWindow *ShowChart();
    CXDataView *exportView() const { return m_export.get(); }
    // The last run's date and units (merged with sub-units or as chosen),
    // which the count table reads.
    QString lastDate() const { return m_lastDate; }
    QList<qint64> lastUnits() const { return m_lastUnits; }

private:
    std::unique_ptr<CXDataView> m_export;
    QWidget *m_exportHost = nullptr;
    QString m_lastDate;
    QList<qint64> m_lastUnits;
};

class frmResultheramkoli : public QWidget {
    Q_OBJECT
public:
    frmResultheramkoli(Connection &personnel, const QString &date, const QList<qint64> &units, QWidget *parent = nullptr);
    ~frmResultheramkoli() override;
    CXDataView &view() { return *m_dv; }
    QPushButton *cmdColumns = nullptr;

private:
    std::unique_ptr<CXDataView> m_dv;
};

class FrmrptBoodje : public ListReportScreen {
    Q_OBJECT
public:
    explicit FrmrptBoodje(Connection &personnel, QWidget *parent = nullptr);
    ShamsiD *txtDate1 = nullptr, *txtDate2 = nullptr;
    QPushButton *cmdMadrak = nullptr, *cmdSabeghe = nullptr, *cmdSen = nullptr, *cmdVahed = nullptr;
    ReportWindow *Print(BudgetKind kind);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// ---- training and documents ----

// Status, range and one combo that lists units or employees.
class frmRPTAmozeshPersonel : public ListReportScreen {
    Q_OBJECT
public:
    explicit frmRPTAmozeshPersonel(Connection &personnel, QWidget *parent = nullptr, const QString &formName = QStringLiteral("frmRPTAmozeshPersonel"),
                                   const QString &title = QStringLiteral("نمايش شناسنامه آموزشي پرسنل"), const QString &help = QString());
    QRadioButton *optActive = nullptr, *optInactive = nullptr;
    QRadioButton *optAll = nullptr, *optUnit = nullptr, *optEmployee = nullptr;
    QComboBox *dcmFilter = nullptr;
    StaffRange range() const;
    virtual ReportWindow *Print();

protected:
    void rangeChosen();
};

class frmRptKasr : public frmRPTAmozeshPersonel {
    Q_OBJECT
public:
    explicit frmRptKasr(Connection &personnel, QWidget *parent = nullptr);
    ReportWindow *Print() override;
};

class FrmRpMadarek : public ListReportScreen {
    Q_OBJECT
public:
    explicit FrmRpMadarek(Connection &personnel, QWidget *parent = nullptr);
    QCheckBox *chkByKind = nullptr;
    QListWidget *lstKinds = nullptr;
    QRadioButton *optActive = nullptr, *optInactive = nullptr, *optBoth = nullptr;
    QRadioButton *optAll = nullptr, *optUnit = nullptr, *optEmployee = nullptr;
    QComboBox *dcbUnit = nullptr, *dcbEmployee = nullptr;
    ReportWindow *Print();

private:
    void fillEmployees();
};

class frmARamozesh : public ListReportScreen {
    Q_OBJECT
public:
    explicit frmARamozesh(Connection &personnel, QWidget *parent = nullptr);
    QCheckBox *chkDates = nullptr;
    ShamsiD *txtFrom = nullptr, *txtTo = nullptr;
    QRadioButton *optAll = nullptr, *optEmployee = nullptr, *optUnit = nullptr;
    QComboBox *dcbEmployee = nullptr, *dcbUnit = nullptr;
    QRadioButton *optInside = nullptr, *optOutside = nullptr, *optBothPlaces = nullptr;
    QRadioButton *optPassed = nullptr, *optFailed = nullptr, *optBothResults = nullptr;
    QRadioButton *optAllCourses = nullptr, *optOneCourse = nullptr;
    QCheckBox *chkCourseList = nullptr, *chkCourseName = nullptr;
    QComboBox *dcbCourse = nullptr;
    QLineEdit *txtCourseName = nullptr;
    QRadioButton *optByEmployee = nullptr, *optByCourse = nullptr;
    QRadioButton *optByCompany = nullptr, *optBeforeJoining = nullptr, *optBothOrganisers = nullptr;
    QRadioButton *optStActive = nullptr, *optStInactive = nullptr, *optStBoth = nullptr;
    CoursesSelection selection() const;
    ReportWindow *Print();
};

class frmrptDoreh : public ListReportScreen {
    Q_OBJECT
public:
    explicit frmrptDoreh(Connection &personnel, QWidget *parent = nullptr);
    QRadioButton *optName = nullptr, *optNumber = nullptr;
    ReportWindow *Print();
};

// The screens by form name, and the two lists shown straight from the menu
// (ARPpersonel, rptlistpers).
void RegisterListReportScreens();
