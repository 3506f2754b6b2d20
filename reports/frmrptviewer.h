#pragma once
// "ليست پرسنل": every employee of the personnel list view, with printing,
// spreadsheet export and the column chooser.

#include "dataview/cxdataview.h"

#include <QRadioButton>
#include <QPushButton>
#include <QWidget>

#include <memory>

class frmRptViewer : public QWidget {
    Q_OBJECT
public:
    explicit frmRptViewer(Connection &personnel, QWidget *parent = nullptr);
    ~frmRptViewer() override;
    CXDataView &dataView() { return *m_dv; }
    QRadioButton *optActive = nullptr;
    QRadioButton *optInactive = nullptr;
    QRadioButton *optBoth = nullptr;
    QPushButton *cmdExcel = nullptr;
    QPushButton *cmdColumns = nullptr;
    // Which employees: 0 active, 1 inactive, 2 both.
    void showStatus(int which);

private:
    std::unique_ptr<CXDataView> m_dv;
};

void RegisterReportViewerScreen();
