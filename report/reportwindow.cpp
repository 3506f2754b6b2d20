#include "report/reportwindow.h"

#include "db/connection.h"
#include "report/reportexport.h"
#include "session/messages.h"
#include "ui/prompts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QKeyEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>

namespace {
const QString kPrint = QStringLiteral("چاپ");
const QString kPrevious = QStringLiteral("قبلي");
const QString kNext = QStringLiteral("بعدي");
} // namespace

// One page at the window's scale.
class ReportPageView : public QWidget {
public:
    explicit ReportPageView(ReportWindow *w) : QWidget(nullptr), m_window(w) {}
    void sync()
    {
        const ReportDocument &doc = m_window->document();
        const int page = m_window->currentPage();
        if (page < 0 || page >= doc.count()) {
            resize(10, 10);
        } else {
            const QSizeF s = doc.pages[page].size * m_window->scale();
            resize(s.toSize());
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const ReportDocument &doc = m_window->document();
        const int page = m_window->currentPage();
        if (page < 0 || page >= doc.count())
            return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(m_window->scale(), m_window->scale());
        doc.paintPage(p, page);
    }

private:
    ReportWindow *m_window;
};

ReportWindow::ReportWindow(std::unique_ptr<Report> report, QWidget *mainWindow)
    : QMainWindow(mainWindow, Qt::Window), m_report(std::move(report))
{
    setLayoutDirection(Qt::RightToLeft);
    setWindowTitle(m_report && !m_report->title.isEmpty() ? m_report->title : TitleText(MessageTitle::System));
    const QStringList names = m_report ? m_report->localized
                                       : QStringList{QStringLiteral("فهرست"), QStringLiteral("عرض صفحه"),
                                                     QStringLiteral("كل صفحه")};

    m_toolBar = addToolBar(QStringLiteral("toolbar"));
    m_toolBar->setMovable(false);
    if (m_report) {
        m_toolBar->setFont(m_report->toolbar.font);
        m_toolBar->setVisible(m_report->toolbar.visible);
        m_zoom = m_report->zoom;
    }
    // The engine's own tools.
    addTool(names.value(0), true);
    addTool(kPrint, true);
    m_toolBar->addSeparator();
    addTool(names.value(1), true);
    addTool(names.value(2), true);
    m_toolBar->addSeparator();
    addTool(kPrevious, true);
    m_pageBox = new QSpinBox(this);
    m_pageBox->setMinimum(1);
    m_toolBar->addWidget(m_pageBox);
    m_pageCount = new QLabel(this);
    m_toolBar->addWidget(m_pageCount);
    addTool(kNext, true);
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) {
        if (v - 1 != m_page)
            setCurrentPage(v - 1);
    });
    // The report's own tools.
    if (m_report && !m_report->toolbar.tools.isEmpty()) {
        m_toolBar->addSeparator();
        for (const QString &caption : m_report->toolbar.tools)
            addTool(caption, false);
    }

    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new ReportPageView(this);
    m_scroll->setWidget(m_view);
    setCentralWidget(m_scroll);

    m_list = new QListWidget(this);
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != m_page)
            setCurrentPage(row);
    });
    m_listDock = new QDockWidget(names.value(0), this);
    m_listDock->setWidget(m_list);
    m_listDock->setFeatures(QDockWidget::DockWidgetClosable);
    addDockWidget(Qt::RightDockWidgetArea, m_listDock);
    m_listDock->hide();

    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(200);
    m_progress->hide();
    statusBar()->addPermanentWidget(m_progress);

    resize(900, 700);
    updatePageControls();
}

ReportWindow::~ReportWindow()
{
    if (m_report)
        m_report->Stop();
}

ReportDocument &ReportWindow::document()
{
    if (m_useOpened || !m_report)
        return m_opened;
    return m_report->pages();
}

void ReportWindow::addTool(const QString &caption, bool engine)
{
    QAction *a = m_toolBar->addAction(caption);
    a->setObjectName(caption);
    if (engine)
        m_engineCaptions.append(caption);
    connect(a, &QAction::triggered, this, [this, caption] { clickTool(caption); });
}

QStringList ReportWindow::toolCaptions() const
{
    QStringList out;
    for (QAction *a : m_toolBar->actions())
        if (!a->isSeparator() && !a->text().isEmpty())
            out.append(a->text());
    return out;
}

QAction *ReportWindow::tool(const QString &caption) const
{
    for (QAction *a : m_toolBar->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

void ReportWindow::engineTool(const QString &caption)
{
    if (caption == kPrint)
        print();
    else if (caption == kPrevious)
        setCurrentPage(m_page - 1);
    else if (caption == kNext)
        setCurrentPage(m_page + 1);
    else if (caption == m_engineCaptions.value(0))
        m_listDock->setVisible(!m_listDock->isVisible());
    else if (caption == m_engineCaptions.value(2))
        setZoom(-1);
    else if (caption == m_engineCaptions.value(3))
        setZoom(-2);
}

void ReportWindow::clickTool(const QString &caption)
{
    if (m_engineCaptions.contains(caption))
        engineTool(caption);
    QPointer<ReportWindow> alive(this);
    if (m_report && m_report->onToolbarClick)
        m_report->onToolbarClick(*m_report, caption);
    else if (!m_engineCaptions.contains(caption))
        HandleReportToolbar(*this, caption);
    Q_UNUSED(alive);
}

void ReportWindow::setCurrentPage(int index)
{
    const int n = document().count();
    if (n == 0)
        index = 0;
    else
        index = std::clamp(index, 0, n - 1);
    m_page = index;
    updatePageControls();
}

void ReportWindow::setZoom(int zoom)
{
    m_zoom = zoom;
    m_view->sync();
}

bool ReportWindow::pageListVisible() const
{
    return m_listDock->isVisible();
}

qreal ReportWindow::scale() const
{
    const ReportDocument &doc = const_cast<ReportWindow *>(this)->document();
    const qreal screen = logicalDpiX() / 72.0;
    if (m_zoom > 0)
        return screen * m_zoom / 100.0;
    if (doc.isEmpty())
        return screen;
    const QSizeF page = doc.pages[std::clamp(m_page, 0, doc.count() - 1)].size;
    const QSize area = m_scroll->viewport()->size() - QSize(24, 24);
    const qreal byWidth = area.width() / page.width();
    if (m_zoom == -2)
        return std::max<qreal>(0.05, std::min(byWidth, area.height() / page.height()));
    return std::max<qreal>(0.05, byWidth);
}

void ReportWindow::updatePageControls()
{
    const int n = document().count();
    {
        const QSignalBlocker b1(m_pageBox);
        m_pageBox->setMaximum(std::max(1, n));
        m_pageBox->setValue(m_page + 1);
    }
    m_pageCount->setText(QStringLiteral(" از %1 ").arg(n));
    {
        const QSignalBlocker b2(m_list);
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
    m_view->sync();
}

void ReportWindow::render()
{
    if (!m_report || m_rendering)
        return;
    m_rendering = true;
    m_useOpened = false;
    // The run keeps its report; the window may go while the run handles the
    // program's events between two pages.
    const std::shared_ptr<Report> report = m_report;
    const QPointer<ReportWindow> alive(this);
    report->processEventsBetweenPages = true;
    m_progress->setRange(0, 0);
    m_progress->show();
    const auto onPage = connect(m_report.get(), &Report::pageAdded, this, [this](int n) {
        statusBar()->showMessage(QStringLiteral("صفحه %1").arg(n));
        updatePageControls();
    });
    const auto onProgress = connect(m_report.get(), &Report::progress, this, [this](int done, int total) {
        if (total > 0) {
            m_progress->setRange(0, total);
            m_progress->setValue(done);
        }
    });
    report->render();
    if (!alive)
        return;
    disconnect(onPage);
    disconnect(onProgress);
    m_progress->hide();
    statusBar()->clearMessage();
    m_rendering = false;
    updatePageControls();
    if (m_closeWanted)
        close();
}

void ReportWindow::documentChanged()
{
    m_page = 0;
    updatePageControls();
}

void ReportWindow::showDocument(ReportDocument document)
{
    if (m_report && m_rendering)
        m_report->Stop();
    m_opened = std::move(document);
    m_useOpened = true;
    documentChanged();
}

void ReportWindow::closeEvent(QCloseEvent *event)
{
    if (m_rendering) {
        // Leave the layout loop first; the window closes when it has.
        m_closeWanted = true;
        m_report->Stop();
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void ReportWindow::keyPressEvent(QKeyEvent *event)
{
    if (m_report && m_report->onKeyDown && m_report->onKeyDown(*m_report, event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool ReportWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_report && m_report->onActivate) {
        const std::shared_ptr<Report> report = m_report;
        report->onActivate(*report);
    }
    return QMainWindow::event(event);
}

void ReportWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    m_view->sync();
}

bool ReportWindow::printDocument(const ReportDocument &doc, QPrinter &printer)
{
    if (doc.isEmpty())
        return false;
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(doc.pages[0].size, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    int to = printer.toPage() > 0 ? printer.toPage() - 1 : doc.count() - 1;
    to = std::min(to, doc.count() - 1);
    QPainter p;
    if (!p.begin(&printer))
        return false;
    const qreal s = printer.resolution() / 72.0;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            printer.newPage();
        p.save();
        p.scale(s, s);
        doc.paintPage(p, i);
        p.restore();
    }
    return p.end();
}

void ReportWindow::print()
{
    if (document().isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, document().count());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printDocument(document(), printer))
        Report::showMessage(QStringLiteral("چاپ انجام نشد"), TitleText(MessageTitle::System));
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
    QPointer<ReportWindow> alive(w);
    w->render();
    return alive.data();
}

void HandleReportToolbar(ReportWindow &window, const QString &caption)
{
    if (caption == QStringLiteral("بازگشت"))
        window.close();
    else if (caption == QStringLiteral("ذخيره"))
        SaveReportDocument(window);
    else if (caption == QStringLiteral("بازيابي"))
        OpenReportDocument(window);
    else if (caption == QStringLiteral("PDF"))
        ExportReport(2, window);
    else if (caption == QStringLiteral("RTF"))
        ExportReport(3, window);
    else if (caption == QStringLiteral("Excel"))
        ExportReport(1, window);
    else if (caption == QStringLiteral("Text"))
        ExportReport(0, window);
    else if (caption == QStringLiteral("توقف")) {
        if (window.report())
            window.report()->Stop();
    }
}

bool ExportReport(int kind, ReportWindow &window)
{
    struct Kind {
        QString filter, ext;
        bool (*write)(const ReportDocument &, const QString &, QString *);
    };
    static const Kind kinds[] = {
        {QStringLiteral("Text Format (*.txt)|*.txt"), QStringLiteral(".txt"), &ExportReportText},
        {QStringLiteral("Excel Format (*.xlsx)|*.xlsx"), QStringLiteral(".xlsx"), &ExportReportXlsx},
        {QStringLiteral("Portable Document Format (*.pdf)|*.pdf"), QStringLiteral(".pdf"), &ExportReportPdf},
        {QStringLiteral("Rich Text Format (*.rtf)|*.rtf"), QStringLiteral(".rtf"), &ExportReportRtf},
    };
    if (kind < 0 || kind > 3)
        return false;
    const QString name = AskFileName(kinds[kind].filter, kinds[kind].ext, false);
    if (name.isEmpty())
        return false;
    QString error;
    if (!kinds[kind].write(window.document(), name, &error)) {
        Report::showMessage(error, TitleText(MessageTitle::System));
        return false;
    }
    return true;
}

bool SaveReportDocument(ReportWindow &window)
{
    const QString name = AskFileName(QStringLiteral("Report Document File (*.rdf)|*.rdf"), QStringLiteral(".rdf"), false);
    if (name.isEmpty())
        return false;
    QString error;
    if (!window.document().save(name, &error)) {
        Report::showMessage(error, TitleText(MessageTitle::System));
        return false;
    }
    return true;
}

bool OpenReportDocument(ReportWindow &window)
{
    const QString name = AskFileName(QStringLiteral("Report Document File (*.rdf)|*.rdf"), QStringLiteral(".rdf"), true);
    if (name.isEmpty())
        return false;
    ReportDocument doc;
    QString error;
    if (!doc.load(name, &error)) {
        Report::showMessage(error, TitleText(MessageTitle::System));
        return false;
    }
    window.showDocument(std::move(doc));
    return true;
}

QString AskFileName(const QString &filter, const QString &defaultExt, bool showOpen)
{
    QString name = CurrentPrompts().fileName(QtFileFilter(filter), QString(defaultExt).remove(QLatin1Char('.')), showOpen);
    if (!name.isEmpty() && !defaultExt.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += defaultExt.startsWith(QLatin1Char('.')) ? defaultExt : QLatin1Char('.') + defaultExt;
    return name;
}

