#pragma once
// The grading screens: frmRotbeBandi ("رتبه بندي پرسنل "), the grading run
// as of a date in a tickable grid with the decrees it issues, and
// frmEditValueBAseRotbeBandi, the base values of grading. The rules are in
// grading/gradingrules.h.

#include "decrees/frmbasedata.h"

#include <QWidget>

#include <memory>

class CXDataView;
class Connection;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class ScreenHost;
class ShamsiD;

class frmRotbeBandi : public QWidget {
    Q_OBJECT

public:
    explicit frmRotbeBandi(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    ~frmRotbeBandi() override;

    ShamsiD *dateBox() const { return m_txtDate; }
    QPushButton *okButton() const { return m_cmdOk; }
    QPushButton *backButton() const { return m_cmdBack; }
    QPushButton *selectAllButton() const { return m_cmdSelectAll; }
    QPushButton *clearAllButton() const { return m_cmdClearAll; }
    QPushButton *excelButton() const { return m_cmdExcel; }
    QPushButton *issueButton() const { return m_cmdHokm; }
    QProgressBar *progress() const { return m_progress; }
    QLabel *progressLabel() const { return m_lblProgress; }
    CXDataView &result() { return *m_dv; }
    // Ticks of the rows (grid order).
    QList<bool> ticks() const;

    // "تاييد": the grading for the date in the box.
    void loadGrading();
    void setAll(bool on);
    void exportToExcel();
    // "صدور حكم اتوماتيك". Returns the decrees issued (-1: stopped or failed).
    int issueDecrees();

private:
    void showResultParts(bool on);
    Connection &m_c;
    ScreenHost *m_host = nullptr;
    std::unique_ptr<CXDataView> m_dv;
    ShamsiD *m_txtDate = nullptr;
    QPushButton *m_cmdOk = nullptr;
    QPushButton *m_cmdBack = nullptr;
    QCheckBox *m_chkRelated = nullptr;
    QWidget *m_picGrid = nullptr;
    QWidget *m_picNavigator = nullptr;
    QPushButton *m_cmdSelectAll = nullptr;
    QPushButton *m_cmdClearAll = nullptr;
    QPushButton *m_cmdExcel = nullptr;
    QPushButton *m_cmdHokm = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_lblProgress = nullptr;
    QString m_loadedDate; // the date of the rows shown (yyyymmdd)
};

class frmEditValueBAseRotbeBandi : public BaseDataWindow {
    Q_OBJECT
public:
    explicit frmEditValueBAseRotbeBandi(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    CXDataView &values() { return *m_views.at(0); }
};

// The classification plan: jobs with their groups, posts and the degrees
// each post accepts.
class frmNewjob : public BaseDataWindow {
    Q_OBJECT
public:
    explicit frmNewjob(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    CXDataView &jobs() { return *m_views.at(0); }
    CXDataView &groups() { return *m_views.at(1); }
    CXDataView &posts() { return *m_views.at(2); }
    CXDataView &degrees() { return *m_views.at(3); }
    QTabWidget *tabs() const { return m_tabs; }
    QWidget *jobOptions() const { return m_jobOptions; }
    QWidget *postOptions() const { return m_postOptions; }

private:
    QTabWidget *m_tabs = nullptr;
    QWidget *m_jobOptions = nullptr;
    QWidget *m_postOptions = nullptr;
};

// The organisation's posts, with the social-insurance job import.
class frmJobs : public BaseDataWindow {
    Q_OBJECT
public:
    explicit frmJobs(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    CXDataView &posts() { return *m_views.at(0); }
    QPushButton *taminButton() const { return m_cmdTamin; }

private:
    QPushButton *m_cmdTamin = nullptr;
};

// Posts allotted to units.
class frmDjobMe : public BaseDataWindow {
    Q_OBJECT
public:
    explicit frmDjobMe(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    CXDataView &units() { return *m_views.at(0); }
    CXDataView &allotted() { return *m_views.at(1); }
};

class FrmJobCategories : public BaseDataWindow {
    Q_OBJECT
public:
    explicit FrmJobCategories(Connection *connection = nullptr, ScreenHost *host = nullptr, QWidget *parent = nullptr);
    CXDataView &categories() { return *m_views.at(0); }
};

// Registers the grading and plan screens, and the grading reports opened
// from the menu.
void RegisterGradingScreens();
