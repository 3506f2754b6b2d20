#pragma once
// The window every printed report shows its pages in: a report preview
// (reportpreview.h: the engine's own tools and the tools a report adds,
// SetupReportWindow: save, open, the four exports, stop and back) filling a
// window of its own over the main window.

#include "report/report.h"
#include "report/reportpreview.h"
#include "report/standardparts.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QPrinter;
class QToolBar;

class ReportWindow : public QMainWindow {
    Q_OBJECT
public:
    // Owns the report; without one the window shows a document (reopened
    // with "بازيابي" or OpenReportDocument).
    explicit ReportWindow(std::unique_ptr<Report> report, QWidget *mainWindow = nullptr);
    ~ReportWindow() override;

    // The pages, tools and keys (reportpreview.h); what follows is its.
    ReportPreview *preview() const { return m_preview; }

    Report *report() const { return m_preview->report(); }
    // The pages shown: the report's, or the document opened into the window.
    ReportDocument &document() { return m_preview->document(); }

    QToolBar *toolBar() const { return m_preview->toolBar(); }
    // Every tool in toolbar order, by caption.
    QStringList toolCaptions() const { return m_preview->toolCaptions(); }
    QAction *tool(const QString &caption) const { return m_preview->tool(caption); }
    // As if the tool were clicked: the engine's own action, then the
    // report's ToolbarClick (HandleReportToolbar when it has none).
    void clickTool(const QString &caption) { m_preview->clickTool(caption); }

    int currentPage() const { return m_preview->currentPage(); } // 0-based
    void setCurrentPage(int index) { m_preview->setCurrentPage(index); }
    // -1 page width, -2 whole page, else percent.
    void setZoom(int zoom) { m_preview->setZoom(zoom); }
    int zoom() const { return m_preview->zoom(); }
    qreal scale() const { return m_preview->scale(); } // screen pixels per point
    bool pageListVisible() const { return m_preview->pageListVisible(); }

    // Lays the report out page by page, showing each page as it is ready
    // and handling events in between (the stop tool works meanwhile).
    void render();
    bool isRendering() const { return m_preview->isRendering(); }
    // After the document was replaced.
    void documentChanged() { m_preview->documentChanged(); }
    // Shows a document read from a file in place of the report's pages; a
    // report still being laid out is stopped first, so that none of its
    // pages mix with the document's.
    void showDocument(ReportDocument document) { m_preview->showDocument(std::move(document)); }

    // The print dialog, then the pages to the printer.
    void print() { m_preview->print(); }
    static bool printDocument(const ReportDocument &doc, QPrinter &printer)
    {
        return ReportPreview::printDocument(doc, printer);
    }

protected:
    void closeEvent(QCloseEvent *event) override;
    // Keys no control of the window took (F1, ...) go to the report's
    // KeyDown, once: those from inside the preview were offered there.
    void keyPressEvent(QKeyEvent *event) override;

private:
    ReportPreview *m_preview = nullptr;
    bool m_closeWanted = false;
};

// Runs a report into a new window over the main window: ReportStart first
// (an empty or cancelled report shows no window and returns nullptr), then
// the window appears and the pages are laid out into it. The window deletes
// itself when closed.
ReportWindow *ShowReport(std::unique_ptr<Report> report, QWidget *mainWindow = nullptr);

// The same routines as the preview's, for the window's preview
// ("بازگشت" closes the window).
void HandleReportToolbar(ReportWindow &window, const QString &caption);
bool ExportReport(int kind, ReportWindow &window);
bool SaveReportDocument(ReportWindow &window);
bool OpenReportDocument(ReportWindow &window);
