/*
 * Shows a report's pages in a scrollable, zoomable preview with a page list, a toolbar, and
 * progress while pages render, and offers printing, saving, opening and exporting. ReportPreview
 * holds the running report and reads pages either from it or from an opened document, chosen by
 * m_useOpened; ReportPageView asks the preview for the document, page and scale each time it syncs
 * or paints. Every change of page, document or zoom goes through updatePageControls or setZoom,
 * which refresh the spin box, list and buttons and resize the view through syncView. Toolbar
 * clicks are handled by caption: built-in tools in engineTool, then the report's handler,
 * otherwise HandleReportToolbar.
 */
#include "report/reportpreview.h"

#include "db/connection.h"
#include "report/reportexport.h"
#include "session/messages.h"
#include "ui/prompts.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {
const QString kPrint = QStringLiteral("چاپ");
const QString kPrevious = QStringLiteral("قبلي");
const QString kNext = QStringLiteral("بعدي");
const QString kZoomIn = QStringLiteral("بزرگنمايي");
const QString kZoomOut = QStringLiteral("كوچكنمايي");
// The percentages zooming in and out steps through.
constexpr std::array<int, 11> kZoomSteps = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 800};
} // namespace

// One page at the preview's scale.
class ReportPageView : public QWidget {
public:
    // QScrollArea::setWidget later reparents the view. Strong focus lets the preview's shortcuts
    // fire while the page has the focus.
    explicit ReportPageView(ReportPreview *p) : QWidget(nullptr), m_preview(p) { setFocusPolicy(Qt::StrongFocus); }
    void sync()
    {
        const ReportDocument &doc = m_preview->document();
        const int page = m_preview->currentPage();
        // Without a valid page the view shrinks to a 10×10 placeholder.
        if (page < 0 || page >= doc.count())
            resize(10, 10);
        else
            resize((doc.pages[page].size * m_preview->scale()).toSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The white fill is drawn even when there is no page, so the placeholder is never left
        // unpainted.
        p.fillRect(rect(), Qt::white);
        const ReportDocument &doc = m_preview->document();
        const int page = m_preview->currentPage();
        if (page < 0 || page >= doc.count())
            return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // paintPage draws in points; this scale turns them into the view's pixels.
        p.scale(m_preview->scale(), m_preview->scale());
        doc.paintPage(p, page);
    }

private:
    ReportPreview *m_preview;
};

ReportPreview::ReportPreview(std::unique_ptr<Report> report, QWidget *parent)
    : QWidget(parent), m_report(std::move(report))
{
    // Right to left, so the page list, added first to the row, sits at the right of the page.
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    // The page list on the reading side of the page.
    m_list = new QListWidget(this);
    m_list->setMaximumWidth(140);
    // Hidden until the list tool toggles it.
    m_list->hide();
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // Ignores -1 from a cleared list and the row already shown.
        if (row >= 0 && row != m_page)
            setCurrentPage(row);
    });
    body->addWidget(m_list);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new ReportPageView(this);
    m_scroll->setWidget(m_view);
    // Lets the fitted zoom modes refit the page whenever the viewport changes size.
    m_scroll->viewport()->installEventFilter(this);
    body->addWidget(m_scroll, 1);
    layout->addLayout(body, 1);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    // Shown only while render runs; the status bar is hidden otherwise.
    m_progress = new QProgressBar(m_status);
    m_progress->setMaximumWidth(200);
    m_status->addPermanentWidget(m_progress);
    m_status->hide();
    layout->addWidget(m_status);

    // The keys of the preview, whichever of its controls has the focus.
    auto key = [this](const QList<QKeySequence> &keys, auto slot) {
        // Each action belongs to the preview, and its slot uses the preview as context, so both go
        // away with it.
        auto *a = new QAction(this);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
    };
    // Keys past the first or last page are clamped by setCurrentPage.
    key({QKeySequence(Qt::Key_PageDown)}, [this] { setCurrentPage(m_page + 1); });
    key({QKeySequence(Qt::Key_PageUp)}, [this] { setCurrentPage(m_page - 1); });
    key({QKeySequence(Qt::CTRL | Qt::Key_Home)}, [this] { setCurrentPage(0); });
    key({QKeySequence(Qt::CTRL | Qt::Key_End)}, [this] { setCurrentPage(document().count() - 1); });
    // Both Ctrl+Plus and Ctrl+= zoom in.
    key({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}, [this] { zoomBy(1); });
    key({QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { zoomBy(-1); });

    // Built after the layout exists, because buildToolBar inserts into it at index 0.
    buildToolBar();
    updatePageControls();
}

ReportPreview::~ReportPreview()
{
    // Stops a report that may still be rendering.
    if (m_report)
        m_report->Stop();
}

void ReportPreview::buildToolBar()
{
    // A new toolbar for every report: its font, visibility and tools are the report's.
    delete m_toolBar;
    m_toolBar = new QToolBar(QStringLiteral("toolbar"), this);
    m_toolBar->setMovable(false);
    // Index 0 puts the toolbar above the page list and scroll area.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_toolBar);
    m_pageBox = new QSpinBox(m_toolBar);
    m_pageBox->setMinimum(1);
    // The spin box counts from 1 and pages from 0, hence v - 1.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) {
        if (v - 1 != m_page)
            setCurrentPage(v - 1);
    });
    m_pageCount = new QLabel(m_toolBar);
    // Rebuilt in the order tools are added: 0 list toggle, 1 print, 2 page width, 3 whole page, 4
    // zoom in, 5 zoom out, 6 previous, 7 next. engineTool relies on these positions.
    m_engineCaptions.clear();
    // value() gives an empty caption past the end of a short list.
    const QStringList names = m_report ? m_report->localized
                                       : QStringList{QStringLiteral("فهرست"), QStringLiteral("عرض صفحه"),
                                                     QStringLiteral("كل صفحه")};
    if (m_report) {
        m_toolBar->setFont(m_report->toolbar.font);
        m_toolBar->setVisible(m_report->toolbar.visible);
        // The report's own zoom replaces the current one.
        m_zoom = m_report->zoom;
    }
    addTool(names.value(0), true);
    addTool(kPrint, true);
    m_toolBar->addSeparator();
    addTool(names.value(1), true);
    addTool(names.value(2), true);
    addTool(kZoomIn, true);
    addTool(kZoomOut, true);
    m_toolBar->addSeparator();
    addTool(kPrevious, true);
    m_toolBar->addWidget(m_pageBox);
    m_toolBar->addWidget(m_pageCount);
    addTool(kNext, true);
    // The report's tools follow a separator and are not engine tools, so clicks on them go only to
    // handlers.
    if (m_report && !m_report->toolbar.tools.isEmpty()) {
        m_toolBar->addSeparator();
        for (const QString &caption : m_report->toolbar.tools)
            addTool(caption, false);
    }
}

void ReportPreview::setReport(std::unique_ptr<Report> report)
{
    // The old report is stopped before it is replaced.
    if (m_report)
        m_report->Stop();
    m_report = std::move(report);
    // The preview switches back to the new report's pages, starting at the first page.
    m_useOpened = false;
    m_page = 0;
    buildToolBar();
    updatePageControls();
}

bool ReportPreview::run(std::unique_ptr<Report> report)
{
    if (!report)
        return false;
    try {
        if (!report->start())
            return false;
    } catch (const DbError &e) {
        // A database error from start becomes a message, and the preview keeps its current report.
        Report::showMessage(e.userMessage(), TitleText(MessageTitle::System));
        return false;
    }
    setReport(std::move(report));
    // Renders at once; pages appear as they are added.
    render();
    return true;
}

ReportDocument &ReportPreview::document()
{
    // An opened document wins over the report's pages, as does the lack of any report.
    if (m_useOpened || !m_report)
        return m_opened;
    return m_report->pages();
}

QWidget *ReportPreview::pageView() const
{
    return m_view;
}

void ReportPreview::addTool(const QString &caption, bool engine)
{
    QAction *a = m_toolBar->addAction(caption);
    // The caption doubles as the object name, so the action can be found by name.
    a->setObjectName(caption);
    if (engine)
        m_engineCaptions.append(caption);
    connect(a, &QAction::triggered, this, [this, caption] { clickTool(caption); });
}

QStringList ReportPreview::toolCaptions() const
{
    QStringList out;
    // Skips separators and the text-less actions of the toolbar's widgets.
    for (QAction *a : m_toolBar->actions())
        if (!a->isSeparator() && !a->text().isEmpty())
            out.append(a->text());
    return out;
}

QAction *ReportPreview::tool(const QString &caption) const
{
    // Returns the first action with that caption, or nullptr when none has it.
    for (QAction *a : m_toolBar->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

void ReportPreview::engineTool(const QString &caption)
{
    // Fixed captions are compared first. The list toggle and the two fit modes are found by
    // position, because their captions come from the report: index 2 is page width (-1) and index
    // 3 whole page (-2).
    if (caption == kPrint)
        print();
    else if (caption == kPrevious)
        setCurrentPage(m_page - 1);
    else if (caption == kNext)
        setCurrentPage(m_page + 1);
    else if (caption == kZoomIn)
        zoomBy(1);
    else if (caption == kZoomOut)
        zoomBy(-1);
    else if (caption == m_engineCaptions.value(0))
        setPageListVisible(!pageListVisible());
    else if (caption == m_engineCaptions.value(2))
        setZoom(-1);
    else if (caption == m_engineCaptions.value(3))
        setZoom(-2);
}

void ReportPreview::clickTool(const QString &caption)
{
    // An engine tool acts first, and the report's handler then sees the same caption too.
    if (m_engineCaptions.contains(caption))
        engineTool(caption);
    if (m_report && m_report->onToolbarClick) {
        // The handler may close what holds the preview; the report stays.
        const std::shared_ptr<Report> report = m_report;
        report->onToolbarClick(*report, caption);
    } else if (!m_engineCaptions.contains(caption)) {
        // Only captions that are not engine tools, and only when the report has no handler.
        HandleReportToolbar(*this, caption);
    }
}

void ReportPreview::setCurrentPage(int index)
{
    const int n = document().count();
    // Example: with 5 pages, 7 becomes 4 and -1 becomes 0. An empty document stays at page 0.
    index = n == 0 ? 0 : std::clamp(index, 0, n - 1);
    const bool changed = index != m_page;
    m_page = index;
    // Controls refresh even when the page is unchanged; the signal fires only on a change.
    updatePageControls();
    if (changed)
        emit currentPageChanged(m_page);
}

void ReportPreview::setZoom(int zoom)
{
    // Positive is a percentage, -1 fits the page width and -2 the whole page, as scale() reads it.
    m_zoom = zoom;
    syncView();
    emit zoomChanged(zoom);
}

void ReportPreview::zoomBy(int direction)
{
    // Example: on a 96 dpi screen, 1 point is 1.333 pixels, so a scale of 2 is 150%; zooming in
    // gives 200. With no step beyond the current zoom, it goes to 800 or 10.
    const qreal screen = logicalDpiX() / 72.0;
    const qreal now = scale() / screen * 100;
    int next = direction > 0 ? kZoomSteps.back() : kZoomSteps.front();
    if (direction > 0) {
        for (int step : kZoomSteps)
            if (step > now + 0.5) {
                next = step;
                break;
            }
    } else {
        for (auto it = kZoomSteps.rbegin(); it != kZoomSteps.rend(); ++it)
            if (*it < now - 0.5) {
                next = *it;
                break;
            }
    }
    setZoom(next);
}

bool ReportPreview::pageListVisible() const
{
    return m_list->isVisible();
}

void ReportPreview::setPageListVisible(bool visible)
{
    m_list->setVisible(visible);
}

qreal ReportPreview::scale() const
{
    const ReportDocument &doc = const_cast<ReportPreview *>(this)->document();
    // Pixels per point at 100% on this screen.
    const qreal screen = logicalDpiX() / 72.0;
    if (m_zoom > 0)
        return screen * m_zoom / 100.0;
    if (doc.isEmpty())
        return screen;
    // The page is clamped, so a current page out of range still gives a size.
    const QSizeF page = doc.pages[std::clamp(m_page, 0, doc.count() - 1)].size;
    // Leaves 24 pixels around the page inside the viewport.
    const QSize area = m_scroll->viewport()->size() - QSize(24, 24);
    const qreal byWidth = area.width() / page.width();
    if (m_zoom == -2)
        return std::max<qreal>(0.05, std::min(byWidth, area.height() / page.height()));
    return std::max<qreal>(0.05, byWidth);
}

void ReportPreview::syncView()
{
    // Resizing the page may bring a scroll bar, which resizes the viewport.
    if (m_syncing)
        return;
    m_syncing = true;
    m_view->sync();
    m_syncing = false;
}

void ReportPreview::updatePageControls()
{
    const int n = document().count();
    {
        // Blocking signals keeps these updates from calling setCurrentPage again.
        const QSignalBlocker b1(m_pageBox);
        // At least 1, since the minimum is 1 even with no pages.
        m_pageBox->setMaximum(std::max(1, n));
        m_pageBox->setValue(m_page + 1);
    }
    m_pageCount->setText(QStringLiteral(" از %1 ").arg(n));
    {
        const QSignalBlocker b2(m_list);
        // Rows are trimmed or appended to match the page count, so pages arriving during a render
        // only add rows.
        while (m_list->count() > n)
            delete m_list->takeItem(m_list->count() - 1);
        for (int i = m_list->count(); i < n; ++i)
            m_list->addItem(QStringLiteral("صفحه %1").arg(i + 1));
        m_list->setCurrentRow(m_page);
    }
    if (QAction *a = tool(kPrevious))
        a->setEnabled(m_page > 0);
    if (QAction *a = tool(kNext))
        a->setEnabled(m_page + 1 < n);
    syncView();
}

void ReportPreview::render()
{
    // report->render processes events between pages, so a second click could re-enter; the flag
    // turns it away.
    if (!m_report || m_rendering)
        return;
    m_rendering = true;
    m_useOpened = false;
    // The run keeps its report; the preview may go while the run handles
    // the program's events between two pages.
    const std::shared_ptr<Report> report = m_report;
    // Detects the preview being deleted during the run, and then no member is touched afterwards.
    const QPointer<ReportPreview> alive(this);
    report->processEventsBetweenPages = true;
    // A 0–0 range shows a busy bar until progress reports a total.
    m_progress->setRange(0, 0);
    m_status->show();
    const auto onPage = connect(report.get(), &Report::pageAdded, this, [this](int n) {
        m_status->showMessage(QStringLiteral("صفحه %1").arg(n));
        updatePageControls();
    });
    const auto onProgress = connect(report.get(), &Report::progress, this, [this](int done, int total) {
        if (total > 0) {
            m_progress->setRange(0, total);
            m_progress->setValue(done);
        }
    });
    // Returns only when the run ends or is stopped.
    report->render();
    if (!alive)
        return;
    // Removing these connections keeps a later run from updating twice.
    disconnect(onPage);
    disconnect(onProgress);
    m_status->clearMessage();
    m_status->hide();
    m_rendering = false;
    updatePageControls();
    emit renderingFinished();
}

void ReportPreview::stop()
{
    if (m_report)
        m_report->Stop();
}

void ReportPreview::documentChanged()
{
    // A new document always opens at its first page.
    m_page = 0;
    updatePageControls();
}

void ReportPreview::showDocument(ReportDocument document)
{
    // A render in progress is stopped, and the opened document replaces its pages.
    if (m_report && m_rendering)
        m_report->Stop();
    m_opened = std::move(document);
    m_useOpened = true;
    documentChanged();
}

bool ReportPreview::reportKey(QKeyEvent *event)
{
    if (!m_report || !m_report->onKeyDown)
        return false;
    const std::shared_ptr<Report> report = m_report;
    // The handler returns true when it consumed the key.
    return report->onKeyDown(*report, event->key(), event->modifiers());
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    // The report sees the key first; otherwise default handling goes on.
    if (reportKey(event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool ReportPreview::event(QEvent *event)
{
    // The holding window passes its activation down to its shown children.
    if (event->type() == QEvent::WindowActivate && m_report && m_report->onActivate && isVisible()) {
        const std::shared_ptr<Report> report = m_report;
        report->onActivate(*report);
    }
    return QWidget::event(event);
}

bool ReportPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Only the viewport's resizes refit the page; every event still goes on to the base class.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        syncView();
    return QWidget::eventFilter(watched, event);
}

bool ReportPreview::printDocument(const ReportDocument &doc, QPrinter &printer)
{
    if (doc.isEmpty())
        return false;
    printer.setFullPage(true);
    // Every printed page takes the first page's size, with no margins.
    printer.setPageLayout(
        QPageLayout(QPageSize(doc.pages[0].size, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    // A zero from the printer means no range. Example: a 2–3 selection prints indices 1 and 2.
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int to = printer.toPage() > 0 ? printer.toPage() - 1 : doc.count() - 1;
    to = std::min(to, doc.count() - 1);
    QPainter p;
    if (!p.begin(&printer))
        return false;
    // Example: a 1200 dpi printer scales points by 16.67.
    const qreal s = printer.resolution() / 72.0;
    for (int i = from; i <= to; ++i) {
        // A new page goes between pages, never before the first one.
        if (i > from)
            printer.newPage();
        p.save();
        p.scale(s, s);
        doc.paintPage(p, i);
        p.restore();
    }
    // end() reports whether the printing finished.
    return p.end();
}

void ReportPreview::print()
{
    if (document().isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // Limits the dialog's page range to this document.
    dialog.setMinMax(1, document().count());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printDocument(document(), printer))
        Report::showMessage(QStringLiteral("چاپ انجام نشد"), TitleText(MessageTitle::System));
}

// ---------------------------------------------------------------- routines

void HandleReportToolbar(ReportPreview &preview, const QString &caption)
{
    // Captions not listed here are ignored. The numbers passed to ExportReport index the kinds
    // table below.
    if (caption == QStringLiteral("بازگشت"))
        emit preview.closeRequested();
    else if (caption == QStringLiteral("ذخيره"))
        SaveReportDocument(preview);
    else if (caption == QStringLiteral("بازيابي"))
        OpenReportDocument(preview);
    else if (caption == QStringLiteral("PDF"))
        ExportReport(2, preview);
    else if (caption == QStringLiteral("RTF"))
        ExportReport(3, preview);
    else if (caption == QStringLiteral("Excel"))
        ExportReport(1, preview);
    else if (caption == QStringLiteral("Text"))
        ExportReport(0, preview);
    else if (caption == QStringLiteral("توقف"))
        preview.stop();
}

bool ExportReport(int kind, ReportPreview &preview)
{
    struct Kind {
        QString filter, ext;
        bool (*write)(const ReportDocument &, const QString &, QString *);
    };
    // Indexed by kind: 0 text, 1 spreadsheet, 2 PDF, 3 RTF.
    static const Kind kinds[] = {
        {QStringLiteral("Text Format (*.txt)|*.txt"), QStringLiteral(".txt"), &ExportReportText},
        {QStringLiteral("Excel Format (*.xlsx)|*.xlsx"), QStringLiteral(".xlsx"), &ExportReportXlsx},
        {QStringLiteral("Portable Document Format (*.pdf)|*.pdf"), QStringLiteral(".pdf"), &ExportReportPdf},
        {QStringLiteral("Rich Text Format (*.rtf)|*.rtf"), QStringLiteral(".rtf"), &ExportReportRtf},
    };
    if (kind < 0 || kind > 3)
        return false;
    // An empty name means the user cancelled.
    const QString name = AskFileName(kinds[kind].filter, kinds[kind].ext, false);
    if (name.isEmpty())
        return false;
    QString error;
    if (!kinds[kind].write(preview.document(), name, &error)) {
        Report::showMessage(error, TitleText(MessageTitle::System));
        return false;
    }
    return true;
}

bool SaveReportDocument(ReportPreview &preview)
{
    const QString name = AskFileName(QStringLiteral("Report Document File (*.rdf)|*.rdf"), QStringLiteral(".rdf"), false);
    if (name.isEmpty())
        return false;
    QString error;
    // Saves whatever is shown, whether the report's pages or an opened document.
    if (!preview.document().save(name, &error)) {
        Report::showMessage(error, TitleText(MessageTitle::System));
        return false;
    }
    return true;
}

bool OpenReportDocument(ReportPreview &preview)
{
    const QString name = AskFileName(QStringLiteral("Report Document File (*.rdf)|*.rdf"), QStringLiteral(".rdf"), true);
    if (name.isEmpty())
        return false;
    // Loaded into a separate document, so the preview keeps its pages if loading fails.
    ReportDocument doc;
    QString error;
    if (!doc.load(name, &error)) {
        Report::showMessage(error, TitleText(MessageTitle::System));
        return false;
    }
    preview.showDocument(std::move(doc));
    return true;
}

QString AskFileName(const QString &filter, const QString &defaultExt, bool showOpen)
{
    QString name = CurrentPrompts().fileName(QtFileFilter(filter), QString(defaultExt).remove(QLatin1Char('.')), showOpen);
    // Adds the extension only when the name has no suffix: "out" becomes "out.pdf", while "x.txt"
    // is left as it is.
    if (!name.isEmpty() && !defaultExt.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += defaultExt.startsWith(QLatin1Char('.')) ? defaultExt : QLatin1Char('.') + defaultExt;
    return name;
}
