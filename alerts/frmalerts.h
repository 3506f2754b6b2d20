#pragma once
// The warning windows of the login-time checks and the run of the checks.
// Each window shows a warning line over a read-only list of the employees
// concerned, prints it ("چاپ") or exports it ("اکسل") and closes
// ("خروج"); none changes anything. The status-history window has a page per
// kind of inconsistency and shows only the pages with employees.

#include "alerts/alertchecks.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class Connection;
class CXDataView;
class QLabel;
class QPushButton;
class QTabWidget;
class Report;
class ScreenHost;

// One list: FrmEtmamOlad, FrmEtmamgarardad, FrmCheckNewHokm,
// frmcheckHagheOlad, frmCheckSanavat, frmCheckBirthdate, frmCheckFamilyOld,
// frmcheckMandegariPost (object name = the form name).
class FrmAlert : public QWidget {
    Q_OBJECT
public:
    FrmAlert(Connection &c, AlertCheck check, const AlertList &list, const QString &title, QWidget *parent = nullptr);
    ~FrmAlert() override;

    AlertCheck check() const { return m_check; }
    const AlertList &list() const { return m_list; }
    CXDataView &view() { return *m_dv; }
    QLabel *banner() const { return m_banner; }
    // "چاپ", or "اکسل" on the post-permanence window.
    QPushButton *cmdPrint() const { return m_cmdPrint; }
    QPushButton *cmdExit() const { return m_cmdExit; }
    // The printout the print button shows.
    std::unique_ptr<Report> makeReport() const;

private:
    void print();
    void exportGrid();

    AlertCheck m_check;
    AlertList m_list;
    QString m_title;
    std::unique_ptr<CXDataView> m_dv;
    QLabel *m_banner = nullptr;
    QPushButton *m_cmdPrint = nullptr;
    QPushButton *m_cmdExit = nullptr;
};

// FrmCheckPersonelStatus: the six pages of the status-history check.
class FrmCheckPersonelStatus : public QWidget {
    Q_OBJECT
public:
    FrmCheckPersonelStatus(Connection &c, const QList<AlertList> &pages, QWidget *parent = nullptr);
    ~FrmCheckPersonelStatus() override;

    QTabWidget *tabs() const { return m_tabs; }
    CXDataView &view(int page) { return *m_views.at(page); }
    const AlertList &page(int index) const { return m_pages.at(index); }
    QPushButton *cmdExcel() const { return m_cmdExcel; }
    QPushButton *cmdExit() const { return m_cmdExit; }

private:
    QList<AlertList> m_pages;
    std::vector<std::unique_ptr<CXDataView>> m_views;
    QTabWidget *m_tabs = nullptr;
    QPushButton *m_cmdExcel = nullptr;
    QPushButton *m_cmdExit = nullptr;
};

// Runs the checks in their order for the logged-in user (rights through
// GetAccessRight unless `right` is given) and opens a window for each check
// that finds employees. A check that fails shows its message and the others
// go on. Returns the windows opened.
QList<QWidget *> RunLoginChecks(ScreenHost &host, Connection &c, const AlertContext &context,
                                const std::function<int(const QString &)> &right = {});
// The status-history check alone (after the activation window).
QList<QWidget *> RunStatusHistoryAlert(ScreenHost &host, Connection &c, const AlertContext &context,
                                       const std::function<int(const QString &)> &right = {});
