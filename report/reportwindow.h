#pragma once
// The window every printed report shows its pages in, with the engine's own
// tools (page list, print, page width, whole page, previous and next page)
// and the tools a report adds (SetupReportWindow: save, open, the four
// exports, stop and back), and the routines behind those tools.

#include "report/report.h"
#include "report/standardparts.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QDockWidget;
class QLabel;
class QListWidget;
class QPrinter;
class QProgressBar;
class QScrollArea;
class QSpinBox;
class QToolBar;
class ReportPageView;

class ReportWindow : public QMainWindow {
    Q_OBJECT
public:
    // Owns the report; without one the window shows a document (reopened
    // with "بازيابي" or OpenReportDocument).
    explicit ReportWindow(std::unique_ptr<Report> report, QWidget *mainWindow = nullptr);
    ~ReportWindow() override;

    Report *report() const { return m_report.get(); }
    // The pages shown: the report's, or the document opened into the window.
    ReportDocument &document();

    QToolBar *toolBar() const { return m_toolBar; }
    // Every tool in toolbar order, by caption.
    QStringList toolCaptions() const;
    QAction *tool(const QString &caption) const;
    // As if the tool were clicked: the engine's own action, then the
    // report's ToolbarClick (HandleReportToolbar when it has none).
    void clickTool(const QString &caption);

    int currentPage() const { return m_page; } // 0-based
    void setCurrentPage(int index);
    // -1 page width, -2 whole page, else percent.
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }
    qreal scale() const; // screen pixels per point
    bool pageListVisible() const;

    // Lays the report out page by page, showing each page as it is ready
    // and handling events in between (the stop tool works meanwhile).
    void render();
    bool isRendering() const { return m_rendering; }
    // After the document was replaced.
    void documentChanged();
    // Shows a document read from a file in place of the report's pages; a
    // report still being laid out is stopped first, so that none of its
    // pages mix with the document's.
    void showDocument(ReportDocument document);

    // The print dialog, then the pages to the printer.
    void print();
    static bool printDocument(const ReportDocument &doc, QPrinter &printer);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Keys no control of the window took (F1, ...) and the window's
    // activation go to the report's KeyDown and Activate.
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void addTool(const QString &caption, bool engineTool);
    void updatePageControls();
    void engineTool(const QString &caption);

    // Shared with a layout run in progress, which may outlive the window
    // (the window closes with its parent while the pages are laid out).
    std::shared_ptr<Report> m_report;
    ReportDocument m_opened;
    bool m_useOpened = false;
    QToolBar *m_toolBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    ReportPageView *m_view = nullptr;
    QDockWidget *m_listDock = nullptr;
    QListWidget *m_list = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QProgressBar *m_progress = nullptr;
    QStringList m_engineCaptions;
    int m_page = 0;
    int m_zoom = -1;
    bool m_rendering = false;
    bool m_closeWanted = false;
};

// Runs a report into a new window over the main window: ReportStart first
// (an empty or cancelled report shows no window and returns nullptr), then
// the window appears and the pages are laid out into it. The window deletes
// itself when closed.
ReportWindow *ShowReport(std::unique_ptr<Report> report, QWidget *mainWindow = nullptr);

// Our own tools by caption; other captions are left to the engine.
void HandleReportToolbar(ReportWindow &window, const QString &caption);
// 0 text, 1 spreadsheet, 2 PDF, 3 RTF. False without a message when no file
// was chosen; a failing export says why.
bool ExportReport(int kind, ReportWindow &window);
bool SaveReportDocument(ReportWindow &window);
bool OpenReportDocument(ReportWindow &window);

// The common file dialog (through the program's prompts). `filter` as "Text Format (*.txt)|*.txt";
// `defaultExt` as ".txt" is added to a name without a suffix. Empty when
// the dialog was left without a name.
QString AskFileName(const QString &filter, const QString &defaultExt, bool showOpen);
