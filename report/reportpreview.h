#pragma once
// The pages of a report as a widget: the toolbar with the engine's tools
// (page list, print, page width, whole page, zoom in and out, previous and
// next page with the page number) and the tools the report adds, the page
// list beside the page and the page at the chosen scale. The report window
// shows one; a screen may place one in a tab of its own.
//
// Keys, whichever control of the preview holds the focus: Page Down and
// Page Up the next and previous page, Ctrl+Home and Ctrl+End the first and
// last, Ctrl++ and Ctrl+- zoom in and out. Other keys no control took go to
// the report's KeyDown; the window holding the preview becoming the active
// one raises the report's Activate (while the preview is shown).

#include "report/report.h"

#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QListWidget;
class QPrinter;
class QProgressBar;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class QToolBar;
class ReportPageView;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    // Owns the report; without one it shows a document (reopened with
    // "بازيابي" or OpenReportDocument).
    explicit ReportPreview(std::unique_ptr<Report> report = nullptr, QWidget *parent = nullptr);
    ~ReportPreview() override;

    // Replaces the report (a run in progress is stopped first) and its tools.
    void setReport(std::unique_ptr<Report> report);
    // ReportStart, then the pages laid out into the preview. False (nothing
    // shown) for an empty or cancelled report, or one whose rows could not
    // be read (after the message).
    bool run(std::unique_ptr<Report> report);

    Report *report() const { return m_report.get(); }
    ReportDocument &document();

    QToolBar *toolBar() const { return m_toolBar; }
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
    void setPageListVisible(bool visible);
    // The widget the page is drawn on (inside the scrolled area).
    QWidget *pageView() const;

    void render();
    bool isRendering() const { return m_rendering; }
    void stop();
    void documentChanged();
    void showDocument(ReportDocument document);

    void print();
    static bool printDocument(const ReportDocument &doc, QPrinter &printer);

    // The report's KeyDown; true when it took the key.
    bool reportKey(QKeyEvent *event);

signals:
    void currentPageChanged(int index);
    void zoomChanged(int zoom);
    // "بازگشت": the window or tab holding the preview should close.
    void closeRequested();
    void renderingFinished();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar();
    void addTool(const QString &caption, bool engineTool);
    void updatePageControls();
    void engineTool(const QString &caption);
    void zoomBy(int direction);
    void syncView();

    std::shared_ptr<Report> m_report;
    ReportDocument m_opened;
    bool m_useOpened = false;
    QToolBar *m_toolBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    ReportPageView *m_view = nullptr;
    QListWidget *m_list = nullptr;
    QSpinBox *m_pageBox = nullptr;
    QLabel *m_pageCount = nullptr;
    QStatusBar *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QStringList m_engineCaptions;
    int m_page = 0;
    int m_zoom = -1;
    bool m_rendering = false;
    bool m_syncing = false;
};

// Our own tools by caption; other captions are left to the engine.
void HandleReportToolbar(ReportPreview &preview, const QString &caption);
// 0 text, 1 spreadsheet, 2 PDF, 3 RTF. False without a message when no file
// was chosen; a failing export says why.
bool ExportReport(int kind, ReportPreview &preview);
bool SaveReportDocument(ReportPreview &preview);
bool OpenReportDocument(ReportPreview &preview);

// The common file dialog (through the program's prompts). `filter` as "Text Format (*.txt)|*.txt";
// `defaultExt` as ".txt" is added to a name without a suffix. Empty when
// the dialog was left without a name.
QString AskFileName(const QString &filter, const QString &defaultExt, bool showOpen);
