#pragma once
// The warning windows of the login-time checks and the run of the checks.
// Each window shows a warning line over a read-only list of the employees
// concerned, prints it ("چاپ") or exports it ("اکسل") and closes
// ("خروج"); none changes anything. The status-history window has a page per
// kind of inconsistency and shows only the pages with employees.

#include "alerts/alertchecks.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class Connection;
class CXDataView;
class QLabel;
class QPushButton;
class QTabWidget;
class QThread;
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

// The checks of a login run off the screen's thread, on connections of
// their own to the same database (two at once where the machine has the
// cores): the main window is usable at once and each check's window opens as
// soon as it and the checks before it are done, in the checks' order. A
// check that fails shows its message and the others go on. Deleting the run
// (or its host window) stops it after the statements at hand.
class LoginChecksRun : public QObject {
    Q_OBJECT
public:
    ~LoginChecksRun() override;

    bool isRunning() const { return m_running; }
    // The windows opened so far.
    QList<QWidget *> windows() const;
    // Whether the checks ran on connections of their own (otherwise, when
    // none could be opened, on the screen's).
    bool ranBeside() const { return m_beside; }

Q_SIGNALS:
    // Every check is done (or the run was stopped).
    void finished();

private:
    friend LoginChecksRun *StartLoginChecks(ScreenHost &, Connection &, const AlertContext &, const std::function<int(const QString &)> &);
    friend LoginChecksRun *StartStatusHistoryAlert(ScreenHost &, Connection &, const AlertContext &, const std::function<int(const QString &)> &);
    struct Result {
        QList<AlertList> lists;
        QString error;
    };
    LoginChecksRun(ScreenHost &host, Connection &c, const AlertContext &context, const QList<AlertCheck> &checks);
    void start();
    void work();
    void done(int index, const Result &result);
    void workerDone();
    void show(int index, const Result &result);
    void flush();

    ScreenHost &m_host;
    Connection &m_c; // the screen's own, used on the screen's thread only
    // The screen's connection data, copied when the run is made: the
    // threads never read the screen's connection, which a new login may
    // close meanwhile.
    std::unique_ptr<Connection> m_place;
    AlertContext m_context;
    QList<AlertCheck> m_checks;
    QList<QPointer<QWidget>> m_windows;
    std::vector<QThread *> m_threads;
    std::atomic_int m_next{0};
    std::atomic_bool m_stop{false};
    std::atomic_bool m_beside{false};
    // On the screen's thread: results waiting for the checks before them.
    QHash<int, Result> m_waiting;
    QSet<int> m_received;
    int m_nextToShow = 0;
    int m_workers = 0;
    bool m_flushing = false;
    bool m_running = true;
};

// The checks the user may see run as above; the run belongs to the host's
// window. Nothing to run: a run that has already finished.
LoginChecksRun *StartLoginChecks(ScreenHost &host, Connection &c, const AlertContext &context,
                                 const std::function<int(const QString &)> &right = {});
LoginChecksRun *StartStatusHistoryAlert(ScreenHost &host, Connection &c, const AlertContext &context,
                                        const std::function<int(const QString &)> &right = {});
