#pragma once
// Further lists of an employee, each under a list of employees filtered by
// status: e-mail addresses (FrmOtherInfo, "اطلاعات تكميلي پرسنلي"); goals,
// activities, teaching, skills, papers and personal characteristics
// (frmTalents, "استعداد ها و مهارت هاي پرسنل"); languages with their skills
// and certificates (frmPersonelLanguageSkill, "مهارت زبان هاي خارجي
// پرسنل"). Every list is edited in its grid; the rules are in
// personnel/supplementaryrules.h.

#include "dataview/cxdataview.h"

#include <QWidget>

#include <memory>
#include <vector>

class Connection;
class QRadioButton;
class QTabWidget;

// A window of an employee list (status filter above it) and child lists.
class EmployeeListsWindow : public QWidget {
    Q_OBJECT
public:
    EmployeeListsWindow(Connection &personnel, const QString &formName, const QString &title, QWidget *parent);
    ~EmployeeListsWindow() override;

    QRadioButton *optActive = nullptr;   // "نمايش پرسنل فعال"
    QRadioButton *optInactive = nullptr; // "نمايش پرسنل غير فعال "
    QRadioButton *optBoth = nullptr;     // "هر دو "
    CXDataView &employees() { return *m_views.front(); }
    CXDataView &view(int i) { return *m_views.at(size_t(i)); }

protected:
    // The employee list in `page` (read-only) and a child list of a table.
    CXDataView &addEmployees(QWidget *page);
    CXDataView &addList(QWidget *page, const QString &table, CXDataView &parent, int options = 223);
    void finish();
    Connection &m_c;

private:
    void filter(int status);
    std::vector<std::unique_ptr<CXDataView>> m_views;
};

class FrmOtherInfo : public EmployeeListsWindow {
    Q_OBJECT
public:
    explicit FrmOtherInfo(Connection &personnel, QWidget *parent = nullptr);
    CXDataView &emails() { return view(1); }
};

class frmTalents : public EmployeeListsWindow {
    Q_OBJECT
public:
    explicit frmTalents(Connection &personnel, QWidget *parent = nullptr);
    QTabWidget *ssTabTalents = nullptr;
    CXDataView &visions() { return view(1); }
    CXDataView &sports() { return view(2); }
    CXDataView &teaching() { return view(3); }
    CXDataView &skills() { return view(4); }
    CXDataView &papers() { return view(5); }
    CXDataView &characteristics() { return view(6); }
};

class frmPersonelLanguageSkill : public EmployeeListsWindow {
    Q_OBJECT
public:
    explicit frmPersonelLanguageSkill(Connection &personnel, QWidget *parent = nullptr);
    CXDataView &languages() { return view(1); }
    CXDataView &skills() { return view(2); }
    CXDataView &certificates() { return view(3); }
};

void RegisterSupplementaryScreens();
