/*
 * Builds the warning windows and runs the login checks. FrmAlert shows one AlertList, and
 * FrmCheckPersonelStatus shows one tab per status-history page; each fills its CXDataView grids
 * through fillView and calls Done on them when destroyed. RunLoginChecks and RunStatusHistoryAlert
 * keep only the checks the user's rights grant, then run them one by one on the caller's
 * connection, opening a window for each check that found employees. LoginChecksRun runs the same
 * checks on up to two threads, each with its own connection built from the copied settings in
 * m_place. Results come back queued to the run's thread and wait in m_waiting, and flush shows
 * them in check order.
 */
#include "alerts/frmalerts.h"

#include "alerts/alertreport.h"
#include "dataview/cxdataview.h"
#include "dataview/gridexport.h"
#include "db/connection.h"
#include "report/reportwindow.h"
#include "security/access.h"
#include "session/connections.h"
#include "session/globals.h"
#include "session/messages.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The rows as the list shows them (dates yyyy/mm/dd) for a read-only view.
RowSet shownRows(const AlertList &list)
{
    // Every cell is the displayed text from shownRow, not a typed value, so sorting and export see
    // strings.
    RowSet r;
    r.columns = list.columns;
    for (int i = 0; i < list.rows.size(); ++i) {
        QVariantList row;
        for (const QString &t : list.shownRow(i))
            row << t;
        r.rows << row;
    }
    return r;
}

// The data goes in first and the captions then overwrite row 0 from column 1 on. The bound i + 1 <
// Cols stops extra captions: with 5 captions and a 4-column grid, only columns 1 to 3 get one.
void fillView(CXDataView &dv, const AlertList &list)
{
    dv.setDataSource(shownRows(list));
    DvFlexGrid &grid = dv.FlexGrid();
    for (int i = 0; i < list.captions.size() && i + 1 < grid.Cols(); ++i)
        grid.setTextMatrix(0, i + 1, list.captions.at(i));
}

// The banner: the large warning word beside the text.
QWidget *makeBanner(const QString &word, const QString &text, QLabel **label, QWidget *parent)
{
    // The warning word is bold, 8 points above the default size and dark red. The text label wraps
    // and takes the stretch. The label is written to *label only when label is non-null: FrmAlert
    // passes &m_banner, the status pages pass nullptr.
    auto *box = new QWidget(parent);
    auto *row = new QHBoxLayout(box);
    auto *sign = new QLabel(word, box);
    QFont big = sign->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 8);
    sign->setFont(big);
    sign->setStyleSheet(QStringLiteral("color: #b00000;"));
    auto *lbl = new QLabel(text, box);
    lbl->setObjectName(QStringLiteral("lblBanner"));
    lbl->setWordWrap(true);
    QFont bold = lbl->font();
    bold.setBold(true);
    lbl->setFont(bold);
    row->addWidget(sign);
    row->addWidget(lbl, 1);
    if (label)
        *label = lbl;
    return box;
}

QString companyName()
{
    return GetCompanyName();
}

} // namespace

// ---- one list ----

FrmAlert::FrmAlert(Connection &c, AlertCheck check, const AlertList &list, const QString &title, QWidget *parent)
    : QWidget(parent), m_check(check), m_list(list), m_title(title), m_dv(std::make_unique<CXDataView>(c))
{
    // The window's object name comes from the check's info. The banner is added only when the info
    // has banner text, so m_banner stays nullptr otherwise. Contracts and ChildrenOver18 get a
    // different warning word from the other checks.
    const AlertCheckInfo &info = AlertInfo(check);
    setObjectName(info.window);
    setWindowTitle(title);
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    if (!info.banner.isEmpty())
        layout->addWidget(makeBanner(check == AlertCheck::Contracts || check == AlertCheck::ChildrenOver18 ? QStringLiteral(" اخطار! ")
                                                                                                            : QStringLiteral(" هشدار!"),
                                     info.banner, &m_banner, this));
    auto *picMain = new QWidget(this);
    picMain->setObjectName(QStringLiteral("picMain"));
    layout->addWidget(picMain, 1);
    m_dv->Init(picMain, nullptr, nullptr, nullptr, 127);
    fillView(*m_dv, m_list);
    if (check == AlertCheck::Birthdays) {
        // The birthday list: Tahoma, not bold, on white with light-blue alternate rows.
        if (QTableView *grid = m_dv->FlexGrid().Grid()) {
            QFont font(QStringLiteral("Tahoma"));
            font.setBold(false);
            grid->setFont(font);
            QPalette palette = grid->palette();
            palette.setColor(QPalette::Base, Qt::white);
            palette.setColor(QPalette::AlternateBase, QColor(0xE6, 0xED, 0xFB)); // 16510694
            grid->setPalette(palette);
            grid->setAlternatingRowColors(true);
        }
    }
    auto *buttons = new QHBoxLayout;
    // On the post-permanence window the single action button exports instead of printing, and its
    // object name changes to cmdExcel, so lookups by name must use that name there.
    const bool excel = check == AlertCheck::PostPermanence;
    m_cmdPrint = new QPushButton(excel ? QStringLiteral("اکسل") : QStringLiteral("چاپ"), this);
    m_cmdPrint->setObjectName(excel ? QStringLiteral("cmdExcel") : QStringLiteral("cmdPrint"));
    m_cmdExit = new QPushButton(QStringLiteral("خروج"), this);
    m_cmdExit->setObjectName(QStringLiteral("cmdExit"));
    buttons->addWidget(m_cmdPrint);
    buttons->addWidget(m_cmdExit);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_cmdPrint, &QPushButton::clicked, this, [this, excel] { excel ? exportGrid() : print(); });
    // Inside an MDI sub-window the frame is closed, so the frame goes away together with the form;
    // otherwise the form closes itself.
    connect(m_cmdExit, &QPushButton::clicked, this, [this] {
        if (QWidget *frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
            frame->close();
        else
            close();
    });
    resize(760, 460);
}

// Done runs on the view here, before the unique_ptr member destroys it.
FrmAlert::~FrmAlert()
{
    m_dv->Done();
}

// The current user appears twice, in the page header and as the reporter name.
std::unique_ptr<Report> FrmAlert::makeReport() const
{
    StandardHeader header;
    header.company = companyName();
    header.user = Globals().CurrentUserName;
    return MakeAlertReport(m_title, m_list, header, Globals().CurrentUserName);
}

void FrmAlert::print()
{
    ShowReport(makeReport(), window());
}

void FrmAlert::exportGrid()
{
    DvFlexGrid &grid = m_dv->FlexGrid();
    // Exports every row and column the grid currently holds.
    ExportGridToExcel(this, grid, grid.rows(), grid.Cols(), 1, QString());
}

// ---- the status-history pages ----

FrmCheckPersonelStatus::FrmCheckPersonelStatus(Connection &c, const QList<AlertList> &pages, QWidget *parent) : QWidget(parent), m_pages(pages)
{
    // The window title comes from the status-history info, not from a caller-given title.
    const AlertCheckInfo &info = AlertInfo(AlertCheck::StatusHistory);
    setObjectName(info.window);
    setWindowTitle(info.title);
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabPages"));
    layout->addWidget(m_tabs, 1);
    const QStringList captions = StatusHistoryPageCaptions();
    const QStringList banners = StatusHistoryPageBanners();
    // Tab captions and banners are matched to pages by index; value(i) yields an empty string when
    // a list is shorter than the pages. A tab whose page has no rows is hidden.
    for (int i = 0; i < m_pages.size(); ++i) {
        auto *page = new QWidget(m_tabs);
        auto *col = new QVBoxLayout(page);
        col->addWidget(makeBanner(QStringLiteral(" هشدار!"), banners.value(i), nullptr, page));
        auto *picMain = new QWidget(page);
        picMain->setObjectName(QStringLiteral("picMain%1").arg(i));
        auto *picNavigation = new QWidget(page);
        col->addWidget(picMain, 1);
        col->addWidget(picNavigation);
        // Views are pushed in the same order as the tabs are added, so tab i and m_views[i] show
        // the same page; the Excel handler relies on this.
        auto dv = std::make_unique<CXDataView>(c);
        dv->Init(picMain, nullptr, nullptr, picNavigation, 127);
        fillView(*dv, m_pages.at(i));
        m_views.push_back(std::move(dv));
        m_tabs->addTab(page, captions.value(i));
        m_tabs->setTabVisible(i, !m_pages.at(i).rows.isEmpty());
    }
    // Selects the first tab that has rows; when every tab is hidden the current index is left as
    // it was.
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->isTabVisible(i)) {
            m_tabs->setCurrentIndex(i);
            break;
        }
    auto *buttons = new QHBoxLayout;
    m_cmdExcel = new QPushButton(QStringLiteral("اکسل"), this);
    m_cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    m_cmdExit = new QPushButton(QStringLiteral("خروج"), this);
    m_cmdExit->setObjectName(QStringLiteral("cmdExit"));
    buttons->addWidget(m_cmdExcel);
    buttons->addWidget(m_cmdExit);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(m_cmdExcel, &QPushButton::clicked, this, [this] {
        const int i = m_tabs->currentIndex();
        // The current index can be -1 when there are no tabs, so the range check guards the lookup
        // in m_views.
        if (i < 0 || i >= static_cast<int>(m_views.size()))
            return;
        DvFlexGrid &grid = m_views.at(static_cast<size_t>(i))->FlexGrid();
        ExportGridToExcel(this, grid, grid.rows(), grid.Cols(), 1, QString());
    });
    connect(m_cmdExit, &QPushButton::clicked, this, [this] {
        if (QWidget *frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
            frame->close();
        else
            close();
    });
    resize(760, 480);
}

FrmCheckPersonelStatus::~FrmCheckPersonelStatus()
{
    // Each view gets Done before the vector releases it.
    for (auto &dv : m_views)
        dv->Done();
}

// ---- the run ----

namespace {

QList<AlertCheck> grantedChecks(const AlertContext &context, const std::function<int(const QString &)> &right, const QList<AlertCheck> &checks)
{
    // With no right function given, GetAccessRight decides. The granted checks keep the order of
    // the input list.
    const std::function<int(const QString &)> rightOf = right ? right : [](const QString &item) { return GetAccessRight(item); };
    QList<AlertCheck> granted;
    for (AlertCheck check : checks)
        if (AlertGranted(check, context, rightOf))
            granted << check;
    return granted;
}

void reportFailure(AlertCheck check, const QString &message)
{
    // One check failing leaves the others and the login going.
    ShowMessage(QStringLiteral("بررسي «%1» انجام نشد.\n%2").arg(AlertInfo(check).title.trimmed(), message), MsgCritical, MessageTitle::Error);
}

// The check's window when it found employees.
QWidget *openWindow(ScreenHost &host, Connection &c, const AlertContext &context, AlertCheck check, const QList<AlertList> &lists)
{
    // A check that found nobody opens no window and returns nullptr.
    if (!AlertFound(lists))
        return nullptr;
    const AlertCheckInfo &info = AlertInfo(check);
    QWidget *w = nullptr;
    // The status-history window takes every list as a page; the other checks show only the first
    // list. The contracts title gets the number of days from context appended.
    if (check == AlertCheck::StatusHistory) {
        w = new FrmCheckPersonelStatus(c, lists);
    } else {
        QString title = info.title;
        if (check == AlertCheck::Contracts)
            title += QStringLiteral(" ( ") + QString::number(context.contractDays) + QStringLiteral(" روز ديگر )");
        w = new FrmAlert(c, check, lists.front(), title);
    }
    host.showScreen(w, info.window);
    return w;
}

QList<QWidget *> runChecks(ScreenHost &host, Connection &c, const AlertContext &context, const QList<AlertCheck> &checks)
{
    QList<QWidget *> opened;
    for (AlertCheck check : checks) {
        QList<AlertList> lists;
        // The wait cursor is restored on both paths before any message, keeping the
        // override-cursor stack balanced. A DbError skips only this check.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            lists = RunAlertCheck(c, check, context);
            QApplication::restoreOverrideCursor();
        } catch (const DbError &e) {
            QApplication::restoreOverrideCursor();
            reportFailure(check, e.userMessage());
            continue;
        }
        if (QWidget *w = openWindow(host, c, context, check, lists))
            opened << w;
    }
    return opened;
}

QList<AlertCheck> allChecks()
{
    QList<AlertCheck> all;
    // The order is that of AlertChecks(), which is the order checks run and windows open.
    for (const AlertCheckInfo &i : AlertChecks())
        all << i.check;
    return all;
}

} // namespace

QList<QWidget *> RunLoginChecks(ScreenHost &host, Connection &c, const AlertContext &context, const std::function<int(const QString &)> &right)
{
    // Runs synchronously on c; returns only after every granted check has run.
    return runChecks(host, c, context, grantedChecks(context, right, allChecks()));
}

QList<QWidget *> RunStatusHistoryAlert(ScreenHost &host, Connection &c, const AlertContext &context,
                                       const std::function<int(const QString &)> &right)
{
    // The same synchronous run, limited to the status-history check.
    return runChecks(host, c, context, grantedChecks(context, right, {AlertCheck::StatusHistory}));
}

// ---- the run beside the screens ----

LoginChecksRun::LoginChecksRun(ScreenHost &host, Connection &c, const AlertContext &context, const QList<AlertCheck> &checks)
    : QObject(host.hostWindow()), m_host(host), m_c(c), m_place(std::make_unique<Connection>(c.engine())), m_context(context), m_checks(checks)
{
    // A fresh, unopened connection on the same engine with the screen's settings. The workers read
    // only this copy, never m_c.
    m_place->SQLServerName = c.SQLServerName;
    m_place->SQLDatabaseName = c.SQLDatabaseName;
    m_place->SQLUserId = c.SQLUserId;
    m_place->SQLPassword = c.SQLPassword;
    m_place->Port = c.Port;
    m_place->Options = c.Options;
    m_place->ConnectionTimeout = c.ConnectionTimeout;
    m_place->CommandTimeout = c.CommandTimeout;
    m_place->IniFileName = c.IniFileName;
    m_place->IniFileSectionHasDBName = c.IniFileSectionHasDBName;
    m_place->DateFormat = c.DateFormat;
}

LoginChecksRun::~LoginChecksRun()
{
    // m_stop makes each worker leave its loop before taking another check. wait() lets a running
    // statement finish, then the thread is deleted.
    m_stop = true;
    for (QThread *t : m_threads) {
        t->wait();
        delete t;
    }
}

QList<QWidget *> LoginChecksRun::windows() const
{
    QList<QWidget *> out;
    // A QPointer becomes null once its window is deleted, so closed windows drop out of the list.
    for (const QPointer<QWidget> &w : m_windows)
        if (w)
            out << w.data();
    return out;
}

void LoginChecksRun::start()
{
    // Two at once: the checks are reads, and the screen's thread stays free.
    m_workers = std::min<int>(m_checks.size(), std::clamp(QThread::idealThreadCount(), 1, 2));
    if (m_workers == 0) {
        QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
        return;
    }
    for (int i = 0; i < m_workers; ++i) {
        // The threads have no parent; m_threads owns them until the destructor.
        QThread *t = QThread::create([this] { work(); });
        m_threads.push_back(t);
        t->start(QThread::LowPriority);
    }
}

// On a thread of the run: a connection of its own to the same database (a
// connection belongs to the thread that opened it); the checks taken one at
// a time, each result handed to the screen's thread.
void LoginChecksRun::work()
{
    const Connection &place = *m_place;
    auto own = std::make_unique<Connection>(place.engine());
    own->SQLServerName = place.SQLServerName;
    own->SQLDatabaseName = place.SQLDatabaseName;
    own->SQLUserId = place.SQLUserId;
    own->SQLPassword = place.SQLPassword;
    own->Port = place.Port;
    own->Options = place.Options;
    own->ConnectionTimeout = place.ConnectionTimeout;
    own->CommandTimeout = place.CommandTimeout;
    own->IniFileName = place.IniFileName;
    own->IniFileSectionHasDBName = place.IniFileSectionHasDBName;
    own->DateFormat = place.DateFormat;
    // m_beside is set as soon as any thread opens its connection. A thread that cannot open one
    // takes no check but still reports workerDone.
    if (own->OpenConnection()) {
        m_beside = true;
        for (;;) {
            if (m_stop)
                break;
            // fetch_add hands each index to exactly one thread. With two threads and three checks,
            // indexes 0, 1 and 2 are taken, and the fetches that return 3 and 4 end the threads.
            const int index = m_next.fetch_add(1);
            if (index >= m_checks.size())
                break;
            Result r;
            // Only DbError is turned into the result's error text; the lists stay empty in that
            // case.
            try {
                r.lists = RunAlertCheck(*own, m_checks.at(index), m_context);
            } catch (const DbError &e) {
                r.error = e.userMessage();
            }
            // The result is copied into the call, and done runs on the run's own thread, the host
            // window's.
            QMetaObject::invokeMethod(this, [this, index, r] { done(index, r); }, Qt::QueuedConnection);
        }
        own->Done();
    }
    own.reset();
    // After every result of this thread (they are delivered in order).
    QMetaObject::invokeMethod(this, [this] { workerDone(); }, Qt::QueuedConnection);
}

void LoginChecksRun::done(int index, const Result &result)
{
    // m_received marks the index as handled so workerDone does not run it again.
    m_received << index;
    m_waiting.insert(index, result);
    flush();
}

void LoginChecksRun::workerDone()
{
    // Only the last worker to report goes on; the others just count down.
    if (--m_workers > 0)
        return;
    // Checks no thread could take (none could open a connection of its
    // own): on the screen's connection.
    if (!m_stop)
        for (int i = 0; i < m_checks.size(); ++i) {
            // Checks left unreceived are those no thread took. This happens when no worker opened
            // a connection; when even one did, it takes every index. They run here one by one on
            // m_c, each under the wait cursor.
            if (m_received.contains(i))
                continue;
            Result r;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            try {
                r.lists = RunAlertCheck(m_c, m_checks.at(i), m_context);
            } catch (const DbError &e) {
                r.error = e.userMessage();
            }
            QApplication::restoreOverrideCursor();
            m_received << i;
            m_waiting.insert(i, r);
        }
    flush();
}

void LoginChecksRun::show(int index, const Result &result)
{
    const AlertCheck check = m_checks.at(index);
    // A failed check shows its message and opens no window.
    if (!result.error.isEmpty()) {
        reportFailure(check, result.error);
        return;
    }
    // openWindow can still throw a DbError while building the window; it is reported like a failed
    // check.
    try {
        if (QWidget *w = openWindow(m_host, m_c, m_context, check, result.lists))
            m_windows << w;
    } catch (const DbError &e) {
        reportFailure(check, e.userMessage());
    }
}

// The results in the checks' order. A message shown on the way may let
// further results in; they wait for this loop.
void LoginChecksRun::flush()
{
    // show can open a message whose event loop delivers another done() call, which re-enters
    // flush. The m_flushing guard makes that inner call return at once, and this loop then picks
    // up the new result. If result 1 arrives before result 0, it waits until 0 arrives, and then
    // both are shown.
    if (m_flushing)
        return;
    m_flushing = true;
    while (m_waiting.contains(m_nextToShow)) {
        const Result r = m_waiting.take(m_nextToShow);
        show(m_nextToShow, r);
        ++m_nextToShow;
    }
    m_flushing = false;
    // finished is emitted once. It needs every worker to have reported and either a stop or every
    // check shown.
    if (m_running && m_workers == 0 && (m_stop || m_nextToShow >= m_checks.size())) {
        m_running = false;
        Q_EMIT finished();
    }
}

LoginChecksRun *StartLoginChecks(ScreenHost &host, Connection &c, const AlertContext &context, const std::function<int(const QString &)> &right)
{
    // The run is parented to the host's window, so it is deleted with that window.
    auto *run = new LoginChecksRun(host, c, context, grantedChecks(context, right, allChecks()));
    run->start();
    return run;
}

LoginChecksRun *StartStatusHistoryAlert(ScreenHost &host, Connection &c, const AlertContext &context,
                                        const std::function<int(const QString &)> &right)
{
    // The same run, limited to the status-history check.
    auto *run = new LoginChecksRun(host, c, context, grantedChecks(context, right, {AlertCheck::StatusHistory}));
    run->start();
    return run;
}
