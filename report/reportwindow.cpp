/*
 * Wraps a report preview in a right-to-left top-level window and runs reports into it. ShowReport
 * calls the report's start (a DbError shows its message and yields nullptr), then makes a window
 * that deletes itself on close, places it over the main window's client area, shows it and
 * renders. closeEvent and render share m_closeWanted, so a close asked for during layout stops the
 * run and takes effect once render returns. The free routines hand their work to the window's
 * preview.
 */
#include "report/reportwindow.h"

#include "db/connection.h"
#include "session/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>

ReportWindow::ReportWindow(std::unique_ptr<Report> report, QWidget *mainWindow) : QMainWindow(mainWindow, Qt::Window)
{
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(report && !report->title.isEmpty() ? report->title : TitleText(MessageTitle::System));
    m_preview = new ReportPreview(std::move(report), this);
    setCentralWidget(m_preview);
    connect(m_preview, &ReportPreview::closeRequested, this, &QWidget::close);
    resize(900, 700);
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::render()
{
    // The preview handles events while it renders, so the window may be destroyed meanwhile; the
    // guard is checked before the window is touched again.
    const QPointer<ReportWindow> alive(this);
    m_preview->render();
    if (alive && m_closeWanted)
        close();
}

void ReportWindow::closeEvent(QCloseEvent *event)
{
    if (m_preview->isRendering()) {
        // Leave the layout loop first; the window closes when it has.
        m_closeWanted = true;
        m_preview->stop();
        // Ignoring keeps the window open until render returns and closes it.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void ReportWindow::keyPressEvent(QKeyEvent *event)
{
    // A key from inside the preview was offered to the report there.
    const QWidget *focus = QApplication::focusWidget();
    const bool fromPreview = focus && (focus == m_preview || m_preview->isAncestorOf(focus));
    // The preview already offered keys from its own controls to reportKey, so asking again would
    // run KeyDown twice.
    if (!fromPreview && m_preview->reportKey(event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ---------------------------------------------------------------- routines

ReportWindow *ShowReport(std::unique_ptr<Report> report, QWidget *mainWindow)
{
    if (!report)
        return nullptr;
    try {
        if (!report->start())
            return nullptr;
    } catch (const DbError &e) {
        Report::showMessage(e.userMessage(), TitleText(MessageTitle::System));
        return nullptr;
    }
    auto *w = new ReportWindow(std::move(report), mainWindow);
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (mainWindow) {
        // Over the main window's client area.
        const QRect area = mainWindow->contentsRect();
        w->setGeometry(QRect(mainWindow->mapToGlobal(area.topLeft()), area.size()));
    }
    w->show();
    // With WA_DeleteOnClose the window may be gone after render; the caller then gets nullptr.
    QPointer<ReportWindow> alive(w);
    w->render();
    return alive.data();
}

void HandleReportToolbar(ReportWindow &window, const QString &caption)
{
    HandleReportToolbar(*window.preview(), caption);
}

bool ExportReport(int kind, ReportWindow &window)
{
    return ExportReport(kind, *window.preview());
}

bool SaveReportDocument(ReportWindow &window)
{
    return SaveReportDocument(*window.preview());
}

bool OpenReportDocument(ReportWindow &window)
{
    return OpenReportDocument(*window.preview());
}
