#pragma once
// "گزارش حــكم كارگزينـي ": the decrees in force at a date, printed for one
// employee or for the active staff of a unit, in the normal form, compared
// with the previous decree, or with the employee's picture. Also the decree
// editor's "چاپ حكم" button (PrintDecreeFromEditor).

#include "reports/rpthokm.h"

#include <QWidget>

class Connection;
class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class ReportWindow;
class ShamsiD;

class frmRprHokm : public QWidget {
    Q_OBJECT
public:
    explicit frmRprHokm(Connection &personnel, QWidget *parent = nullptr);
    ~frmRprHokm() override;

    ShamsiD *txtDate = nullptr;
    QPushButton *cmdToday = nullptr;
    QGroupBox *fraFor = nullptr;      // "گزارش براي"
    QRadioButton *optUnit = nullptr;  // "براي پرسنل يك واحد:"
    QComboBox *dcbDep = nullptr;
    QRadioButton *optPerson = nullptr; // "براي يك پرسنــل:"
    QGroupBox *fraStatus = nullptr;    // the inner frame of the person option
    QRadioButton *optActive = nullptr;
    QRadioButton *optInactive = nullptr;
    QRadioButton *optBoth = nullptr;
    QComboBox *dcbPersonel = nullptr;
    QGroupBox *fraKind = nullptr;      // "نوع گزارش"
    QRadioButton *optNormal = nullptr;
    QRadioButton *optCompare = nullptr;
    QRadioButton *optPicture = nullptr;
    QPushButton *cmdOk = nullptr;      // "تاييـــد"
    QPushButton *cmdCancel = nullptr;  // "انصـــراف"

    // "تاييـــد": the checks, then the report in the viewer window; nullptr
    // when nothing was shown.
    ReportWindow *Print();
    // The unit or personnel number chosen in a combo; -1 when its text does
    // not name an entry of its list.
    static qint64 ChosenKey(const QComboBox *combo);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void fillUnits();
    void fillPersonnel();
    void chooseUnitOption();
    void choosePersonOption();

    Connection &m_c;
};

void RegisterDecreePrintScreen();

// The decree editor's "چاپ حكم": the decree on screen (its key, as text)
// in ActRptHokm in the viewer window, after the checks with their messages.
void PrintDecreeFromEditor(QWidget *parent, Connection &c, const QString &ahkamId);
