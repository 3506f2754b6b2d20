#pragma once
// "گزارشات اطلاعات پرسنلي": employees with one chosen piece of information,
// filtered by status, location or units, in a grid that can be printed and
// sent to the spreadsheet export.

#include "reports/rptinformation.h"

#include <QWidget>

#include <memory>

class CXDataView;
class Connection;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class ReportWindow;
class ShamsiD;

class frmrptInformationPersonel : public QWidget {
    Q_OBJECT
public:
    explicit frmrptInformationPersonel(Connection &personnel, QWidget *parent = nullptr);
    ~frmrptInformationPersonel() override;

    QList<QRadioButton *> optKind; // in the order of InfoKinds()
    ShamsiD *DateF = nullptr;
    ShamsiD *DateT = nullptr;
    QRadioButton *optActive = nullptr;
    QRadioButton *optInactive = nullptr;
    QRadioButton *optAllSections = nullptr;
    QRadioButton *optSection = nullptr;
    QComboBox *DCbsec = nullptr;
    QListWidget *lstDeparteman = nullptr;
    QListWidget *lstStekhdam = nullptr;
    QPushButton *cmdReport = nullptr;
    QPushButton *cmdExcel = nullptr;
    QWidget *picResult = nullptr;

    CXDataView &dataView() { return *m_dv; }
    InfoKind chosenKind() const;
    // The selection as the controls stand.
    InfoSelection selection() const;
    // "گــــــــزارش": the checks, the grid, and (after the question) the
    // printed report; the report window when one was shown.
    ReportWindow *RunReport();
    void ExportToExcel();

private:
    void kindChosen();
    void placeChosen();

    Connection &m_c;
    std::unique_ptr<CXDataView> m_dv;
};

void RegisterInformationReportScreens();
