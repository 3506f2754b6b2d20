#pragma once
// The documents employees hand in: the catalogue of document kinds and
// their properties (frmmadarek, "مدارك مورد نياز") and, per employee, the
// documents delivered with their state, properties and scans
// (frmPidMadarek, "اطلاعات مدارك پرسنل"). Scans are stored in the database,
// shown in our own viewer and, on request, opened in the desktop's program
// for their kind from a private temporary folder removed with the window.

#include "dataview/cxdataview.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class Connection;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTemporaryDir;
class ScanViewer;

class frmmadarek : public QWidget {
    Q_OBJECT
public:
    explicit frmmadarek(Connection &personnel, QWidget *parent = nullptr);
    ~frmmadarek() override;
    CXDataView &kinds() { return *m_kinds; }
    CXDataView &properties() { return *m_properties; }

private:
    Connection &m_c;
    std::unique_ptr<CXDataView> m_kinds, m_properties;
};

class frmPidMadarek : public QWidget {
    Q_OBJECT
public:
    explicit frmPidMadarek(Connection &personnel, QWidget *parent = nullptr);
    ~frmPidMadarek() override;

    CXDataView &employees() { return *m_employees; }
    CXDataView &documents() { return *m_documents; }
    CXDataView &documentProperties() { return *m_properties; }
    CXDataView &scans() { return *m_scans; }

    QRadioButton *OptActive = nullptr;
    QRadioButton *Optunactive = nullptr;
    QRadioButton *OptALL = nullptr;
    QTabWidget *SSTab1 = nullptr;
    QPushButton *cmdSave = nullptr;    // "ذخيره تصوير جديد"
    QPushButton *cmdDelete = nullptr;  // "حذف تصوير"
    QPushButton *cmdRefresh = nullptr; // "بازخواني"
    QPushButton *cmdPrint = nullptr;   // "نمايش و چاپ": our viewer
    QPushButton *cmdOpen = nullptr;    // "باز كردن با برنامه ديگر"
    QProgressBar *ProgressBar1 = nullptr;

    // Where new scans come from (the file dialog; tests answer in its place).
    static std::function<QStringList(QWidget *parent)> &chooseFiles();

    // The buttons.
    bool saveScans();
    bool deleteScan();
    ScanViewer *showScan();
    bool openScanOutside();
    // The private folder scans are written to for the outside program.
    QString tempFolder() const;

private:
    void filter(int status);
    void documentFetched();
    qint64 currentDocument();
    qint64 currentScanKey();

    Connection &m_c;
    std::unique_ptr<CXDataView> m_employees, m_documents, m_properties, m_scans;
    std::unique_ptr<QTemporaryDir> m_temp;
};

void RegisterDocumentScreens();
