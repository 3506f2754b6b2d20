#pragma once
// One employee's personnel decrees (FrmhokmPerView, opened from the decree
// editor) and the two screens of the database's decree change log
// (FrmlogHokmHoghogh for salary decrees with their pay items, frmlogahkam
// for personnel decrees). The log screens only show: the log is written by
// the database and cannot be changed.

#include "dataview/cxdataview.h"

#include <QWidget>

#include <memory>

class Connection;
class ScreenHost;
class QComboBox;

class FrmhokmPerView : public QWidget {
    Q_OBJECT
public:
    explicit FrmhokmPerView(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    ~FrmhokmPerView() override;
    QComboBox *employeeCombo() const { return m_dcbpid; }
    CXDataView &decrees() { return *m_dv; }
    // Shows the employee's personnel decrees (as choosing in the combo does).
    void showEmployee(qint64 person);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void employeeChosen();
    void onCommand(int command, bool &cancel);
    Connection &m_c;
    ScreenHost *m_host = nullptr;
    QComboBox *m_dcbpid = nullptr;
    std::unique_ptr<CXDataView> m_dv;
    qint64 m_person = 0;
};

class FrmlogHokmHoghogh : public QWidget {
    Q_OBJECT
public:
    explicit FrmlogHokmHoghogh(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    ~FrmlogHokmHoghogh() override;
    CXDataView &decrees() { return *m_dvLog; }
    CXDataView &items() { return *m_dvItems; }

private:
    Connection &m_c;
    std::unique_ptr<CXDataView> m_dvLog, m_dvItems;
};

class frmlogahkam : public QWidget {
    Q_OBJECT
public:
    explicit frmlogahkam(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    ~frmlogahkam() override;
    CXDataView &decrees() { return *m_dvLog; }

private:
    Connection &m_c;
    std::unique_ptr<CXDataView> m_dvLog;
};

void RegisterDecreeLogScreens();
