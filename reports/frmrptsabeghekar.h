#pragma once
// "سابقه كار پرسنل": employees' previous work items printed grouped by unit
// or location (RptSabeghePersonel, also to the spreadsheet), or the dates
// and durations of each employee's items (rptSabegheKar).

#include "reports/rptsabeghe.h"

#include <QWidget>

#include <memory>

class CXDataView;
class Connection;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class ReportWindow;

class frmrptSabegheKar : public QWidget {
    Q_OBJECT
public:
    explicit frmrptSabegheKar(Connection &personnel, QWidget *parent = nullptr);
    ~frmrptSabegheKar() override;

    QRadioButton *optAllItems = nullptr;   // "گزارش كليه موارد سابقه كار"
    QRadioButton *optDates = nullptr;      // "گزارش تاريخ سوابق"
    QGroupBox *fraStatus = nullptr, *fraRelated = nullptr, *fraBreakdown = nullptr, *fraFor = nullptr, *fraPerson = nullptr;
    QCheckBox *chkActive = nullptr, *chkInactive = nullptr;
    QCheckBox *chkInside = nullptr, *chkOutside = nullptr;
    QRadioButton *optAllUnits = nullptr, *optUnit = nullptr, *optSection = nullptr;
    QComboBox *dcbDep = nullptr;
    QRadioButton *optEveryone = nullptr, *optOne = nullptr;
    QComboBox *dcbPersID = nullptr;
    QRadioButton *optPActive = nullptr, *optPInactive = nullptr, *optPBoth = nullptr, *optPOne = nullptr;
    QComboBox *dcbPersonel = nullptr;
    QPushButton *cmdOk = nullptr, *cmdExcel = nullptr, *cmdCancel = nullptr;

    SabegheSelection selection() const;
    // "تاييـد": the report in the viewer window; nullptr when nothing was shown.
    ReportWindow *Print();
    // "ارسال به اكسل": the items of the all-items form in a hidden grid sent
    // to the spreadsheet export; false when the selection was refused.
    bool ExportToExcel();
    CXDataView *exportView() const { return m_export.get(); }

private:
    void formChosen();
    void breakdownChosen();
    void fillPersons();

    Connection &m_c;
    std::unique_ptr<CXDataView> m_export;
    QWidget *m_exportHost = nullptr;
};
