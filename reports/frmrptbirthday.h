#pragma once
// "گزارش تاريخ تولد پرسنل": active employees by birth year, month or a range
// of birth dates, narrowed by marital status, sex and location, in a
// read-only grid that goes to the spreadsheet export.

#include "reports/rptbirthday.h"

#include <QWidget>

#include <memory>

class CXDataView;
class Connection;
class QListWidget;
class QPushButton;
class QRadioButton;
class ShamsiD;

class frmrptBirthDay : public QWidget {
    Q_OBJECT
public:
    explicit frmrptBirthDay(Connection &personnel, QWidget *parent = nullptr);
    ~frmrptBirthDay() override;

    QRadioButton *optYear = nullptr, *optMonth = nullptr, *optRange = nullptr;
    QListWidget *ListSal = nullptr, *ListMah = nullptr, *ListSection = nullptr;
    QPushButton *cmdYearAll = nullptr, *cmdYearNone = nullptr, *cmdMonthAll = nullptr, *cmdMonthNone = nullptr;
    ShamsiD *txtDateFrom = nullptr, *txtDateTo = nullptr;
    QRadioButton *optAllSections = nullptr, *optSections = nullptr;
    QRadioButton *optAllMarital = nullptr, *optSingle = nullptr, *optMarried = nullptr;
    QRadioButton *optAllSex = nullptr, *optMen = nullptr, *optWomen = nullptr;
    QPushButton *cmdShow = nullptr, *cmdExcel = nullptr, *cmdBack = nullptr;

    CXDataView &dataView() { return *m_dv; }
    BirthdaySelection selection() const;
    // "نمايش": false when the selection was refused.
    bool Show();

private:
    void periodChosen();
    Connection &m_c;
    std::unique_ptr<CXDataView> m_dv;
};
