#pragma once
// "ليست پرسنل": the six staff lists (reports/rptpersonellists.h) in the
// shared report window.

#include "reports/rptpersonellists.h"

#include <QWidget>

class Connection;
class QPushButton;
class QRadioButton;
class ReportWindow;

class frmPersonelList : public QWidget {
    Q_OBJECT
public:
    explicit frmPersonelList(Connection &personnel, QWidget *parent = nullptr);

    QRadioButton *Optsec = nullptr;
    QRadioButton *OptDep = nullptr;
    QRadioButton *Optstekhdam = nullptr;
    QRadioButton *OptPid = nullptr;
    QRadioButton *OptFamily = nullptr;
    QRadioButton *OptUnActive = nullptr;
    QPushButton *Cmdok = nullptr;     // "تاييـد" (default button)
    QPushButton *Cmdcancel = nullptr; // "انصـراف"

    // "تاييـد": the chosen list in the report window; with no option chosen
    // the window closes. nullptr when nothing was shown.
    ReportWindow *Print();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void closeScreen();
    Connection &m_c;
};

void RegisterPersonnelListScreen();
