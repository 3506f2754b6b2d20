#pragma once
// "ترفيع و تنبيه": commendations and reprimands of employees, a list with a
// details panel.

#include "dataview/cxdataview.h"

#include <QWidget>

#include <memory>

class Connection;

class frmTarfiTanbih : public QWidget {
    Q_OBJECT
public:
    explicit frmTarfiTanbih(Connection &personnel, QWidget *parent = nullptr);
    ~frmTarfiTanbih() override;
    CXDataView &notes() { return *m_dv; }

private:
    Connection &m_c;
    std::unique_ptr<CXDataView> m_dv;
};

void RegisterCommendationScreen();
