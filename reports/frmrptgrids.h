/*
 * Five report forms are declared here. Each is a QWidget bound to one personnel Connection, and
 * each owns its grid through a std::unique_ptr<CXDataView>, so the grid is destroyed with the
 * form. Controls are public raw pointers, and every one starts as nullptr. Forms that filter rows
 * turn their checked controls into a selection struct from reports/rptgrids.h
 * (LanguageSkillSelection, HozehSelection). The month view differs from the others: it keeps a
 * master and a detail grid instead of one.
 */
#pragma once
// The grid report screens: language skills, the multi-dimensional month
// view (OLAP), active and inactive personnel, activity areas and fields of
// study. Each shows its rows in a read-only grid that goes to the
// spreadsheet export; the last three print.

#include "reports/rptgrids.h"

#include <QWidget>

#include <memory>

class CXDataView;
class Connection;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class ReportWindow;
class ShamsiD;

class FrmRptPersonelLanguageSkill : public QWidget {
    Q_OBJECT
public:
    explicit FrmRptPersonelLanguageSkill(Connection &personnel, QWidget *parent = nullptr);
    ~FrmRptPersonelLanguageSkill() override;
    QListWidget *lstLanguages = nullptr, *lstSkill = nullptr, *lstSkillType = nullptr, *lstCertificate = nullptr;
    QRadioButton *optSkill = nullptr, *optCertificate = nullptr, *optBoth = nullptr;
    QRadioButton *optAllSections = nullptr, *optSection = nullptr;
    QComboBox *dcbSec = nullptr;
    QRadioButton *optActive = nullptr, *optInactive = nullptr, *optAll = nullptr;
    QPushButton *cmdReport = nullptr, *cmdExcel = nullptr, *cmdColumns = nullptr, *cmdPrint = nullptr, *cmdBack = nullptr;
    QPushButton *cmdFont = nullptr, *cmdTitleFont = nullptr; // the grid's cells and its caption row
    // Dereferences m_dv without a check, so it is only valid while the form owns a view.
    CXDataView &dataView() { return *m_dv; }
    // Reads the current state of the lists and option buttons into one value; it is const and
    // changes no control.
    LanguageSkillSelection selection() const;
    bool Report();

private:
    void modeChosen();
    Connection &m_c;
    std::unique_ptr<CXDataView> m_dv;
};

class FrmOLAPView : public QWidget {
    Q_OBJECT
public:
    explicit FrmOLAPView(Connection &personnel, QWidget *parent = nullptr);
    ~FrmOLAPView() override;
    QComboBox *cmbYear = nullptr, *cmbMonth = nullptr;
    QRadioButton *opt80 = nullptr, *opt132 = nullptr, *optA4 = nullptr, *optA5 = nullptr;
    QRadioButton *optLandscape = nullptr, *optPortrait = nullptr;
    QPushButton *cmdExcel = nullptr, *cmdFont = nullptr, *cmdTitleFont = nullptr, *cmdColumns = nullptr, *cmdPrint = nullptr, *cmdBack = nullptr;
    CXDataView &master() { return *m_master; }
    CXDataView &detail() { return *m_detail; }
    // yyyymm of the combos.
    QString monthKey() const;
    void Reload();
    ReportWindow *Print();

private:
    Connection &m_c;
    // The master and detail grids, reached through master() and detail(); both are dereferenced
    // unchecked.
    std::unique_ptr<CXDataView> m_master, m_detail;
    // Stays empty until a font is set, so "no font chosen" can be told apart from a default QFont.
    std::optional<QFont> m_font, m_titleFont;
    // Starts true before the constructor body runs.
    bool m_loading = true;
};

class frmRptUnctive : public QWidget {
    Q_OBJECT
public:
    explicit frmRptUnctive(Connection &personnel, QWidget *parent = nullptr);
    ~frmRptUnctive() override;
    QRadioButton *optBoth = nullptr, *optInactive = nullptr, *optActive = nullptr;
    QPushButton *cmdExcel = nullptr, *cmdColumns = nullptr;
    CXDataView &dataView() { return *m_dv; }

private:
    void showStatus(int status);
    Connection &m_c;
    std::unique_ptr<CXDataView> m_dv;
};

class frmRptHozehFaaliat : public QWidget {
    Q_OBJECT
public:
    explicit frmRptHozehFaaliat(Connection &personnel, QWidget *parent = nullptr);
    ~frmRptHozehFaaliat() override;
    QListWidget *lstActivity = nullptr;
    QPushButton *cmdSelectAll = nullptr, *cmdClearAll = nullptr;
    QCheckBox *chkActive = nullptr, *chkInactive = nullptr;
    ShamsiD *txtDate = nullptr;
    QPushButton *cmdToday = nullptr, *cmdShow = nullptr, *cmdPrint = nullptr, *cmdExcel = nullptr, *cmdCancel = nullptr;
    // Unlike the other forms, this returns a pointer; get() yields nullptr if m_dv holds no view.
    CXDataView *dataView() { return m_dv.get(); }
    HozehSelection selection() const;
    bool ShowGrid();
    ReportWindow *Print();

private:
    void changed();
    Connection &m_c;
    std::unique_ptr<CXDataView> m_dv;
    QWidget *m_gridHost = nullptr;
};

class frmRptReshteTahsili : public QWidget {
    Q_OBJECT
public:
    explicit frmRptReshteTahsili(Connection &personnel, QWidget *parent = nullptr);
    ~frmRptReshteTahsili() override;
    QPushButton *cmdPrint = nullptr, *cmdExcel = nullptr;
    CXDataView &dataView() { return *m_dv; }
    ReportWindow *Print();

private:
    Connection &m_c;
    std::unique_ptr<CXDataView> m_dv;
};
