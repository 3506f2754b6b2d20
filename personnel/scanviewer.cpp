/*
 * ScanViewer is a dialog that steps through a list of scan keys, showing one scan at a time at a
 * chosen zoom and rotation. load reads the current key with ReadScan and turns its bytes into page
 * images with ScanPages, resetting page, rotation and fit mode. render then derives everything on
 * screen from m_index, m_page, m_rotation, m_zoom and m_fit, including which buttons are enabled
 * and the info label. Moving between scans goes through load, while page, zoom and rotation
 * changes go only through render. print hands every page of the current scan to printPages at the
 * current rotation.
 */
#include "personnel/scanviewer.h"

#include "db/connection.h"
#include "session/messages.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

#include <poppler-qt6.h>

// One image per page; an empty list means nothing could be shown, which render turns into a
// placeholder text.
QList<QImage> ScanPages(const QByteArray &bytes, ScanKind kind, double dpi)
{
    QList<QImage> pages;
    if (kind == ScanKind::Pdf) {
        std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(bytes);
        // A PDF that cannot be loaded or is password-locked gives no pages.
        if (!doc || doc->isLocked())
            return pages;
        doc->setRenderHint(Poppler::Document::Antialiasing);
        doc->setRenderHint(Poppler::Document::TextAntialiasing);
        // Each page is rasterised at dpi in both directions; a page that cannot be fetched is
        // skipped, so the list may be shorter than numPages.
        for (int i = 0; i < doc->numPages(); ++i) {
            std::unique_ptr<Poppler::Page> page = doc->page(i);
            if (page)
                pages << page->renderToImage(dpi, dpi);
        }
        return pages;
    }
    if (kind == ScanKind::None)
        return pages;
    // The image reader reads from this in-memory buffer, which must be open before the first read.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The kind is known from the content: no other reader probes it.
    const QByteArray format = kind == ScanKind::Png ? QByteArray("png")
                              : kind == ScanKind::Jpeg ? QByteArray("jpeg")
                              : kind == ScanKind::Bmp  ? QByteArray("bmp")
                                                       : QByteArray("tiff");
    // Pdf and None have already returned, so the last branch of the format choice above is TIFF.
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(false);
    // Applies the orientation stored in the image's metadata, so the picture is upright before any
    // rotation the user adds.
    reader.setAutoTransform(true);
    // A TIFF may hold several pages.
    do {
        // A null image ends the loop, on the first read when decoding fails (no pages) or later;
        // for single-image formats jumpToNextImage returns false, giving one page.
        QImage image = reader.read();
        if (image.isNull())
            break;
        pages << image;
    } while (reader.jumpToNextImage());
    return pages;
}

namespace {

// The tooltip is the text followed by two spaces and the shortcut in the platform's notation in
// parentheses.
QToolButton *tool(QWidget *parent, QHBoxLayout *row, const QString &name, const QString &text, const QKeySequence &key)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setShortcut(key);
    b->setToolTip(text + QStringLiteral("  (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    row->addWidget(b);
    return b;
}

} // namespace

ScanViewer::ScanViewer(Connection &connection, const QList<qint64> &scans, qint64 current, QWidget *parent)
    : QDialog(parent), m_c(connection), m_scans(scans)
{
    setObjectName(QStringLiteral("ScanViewer"));
    setWindowTitle(QStringLiteral("مشاهده مدرك"));
    setLayoutDirection(Qt::RightToLeft);
    // indexOf gives -1 when current is not in the list, so the viewer then starts at the first
    // scan.
    m_index = std::max(0, int(m_scans.indexOf(current)));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    btnPrevious = tool(this, row, QStringLiteral("btnPrevious"), QStringLiteral("تصوير قبلي"), QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    btnNext = tool(this, row, QStringLiteral("btnNext"), QStringLiteral("تصوير بعدي"), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    btnPageUp = tool(this, row, QStringLiteral("btnPageUp"), QStringLiteral("صفحه قبل"), QKeySequence(Qt::Key_PageUp));
    btnPageDown = tool(this, row, QStringLiteral("btnPageDown"), QStringLiteral("صفحه بعد"), QKeySequence(Qt::Key_PageDown));
    btnZoomIn = tool(this, row, QStringLiteral("btnZoomIn"), QStringLiteral("بزرگنمايي"), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    btnZoomOut = tool(this, row, QStringLiteral("btnZoomOut"), QStringLiteral("كوچك نمايي"), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    btnFit = tool(this, row, QStringLiteral("btnFit"), QStringLiteral("اندازه پنجره"), QKeySequence(Qt::CTRL | Qt::Key_0));
    btnRotate = tool(this, row, QStringLiteral("btnRotate"), QStringLiteral("چرخش"), QKeySequence(Qt::CTRL | Qt::Key_R));
    btnPrint = tool(this, row, QStringLiteral("btnPrint"), QStringLiteral("چاپ"), QKeySequence(Qt::CTRL | Qt::Key_P));
    row->addStretch();
    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    row->addWidget(lblInfo);
    layout->addLayout(row);
    m_area = new QScrollArea(this);
    m_area->setAlignment(Qt::AlignCenter);
    m_image = new QLabel(m_area);
    m_image->setAlignment(Qt::AlignCenter);
    m_area->setWidget(m_image);
    // Not resizable: the label keeps the pixmap's size, so scrollbars appear when the zoomed image
    // is larger than the view.
    m_area->setWidgetResizable(false);
    layout->addWidget(m_area, 1);
    connect(btnZoomIn, &QToolButton::clicked, this, &ScanViewer::zoomIn);
    connect(btnZoomOut, &QToolButton::clicked, this, &ScanViewer::zoomOut);
    connect(btnFit, &QToolButton::clicked, this, &ScanViewer::fitToWindow);
    connect(btnRotate, &QToolButton::clicked, this, &ScanViewer::rotate);
    connect(btnPrevious, &QToolButton::clicked, this, &ScanViewer::showPrevious);
    connect(btnNext, &QToolButton::clicked, this, &ScanViewer::showNext);
    connect(btnPageUp, &QToolButton::clicked, this, &ScanViewer::previousPage);
    connect(btnPageDown, &QToolButton::clicked, this, &ScanViewer::nextPage);
    connect(btnPrint, &QToolButton::clicked, this, &ScanViewer::print);
    resize(900, 700);
    // Called last, because render touches every button and label created above.
    load();
}

void ScanViewer::load()
{
    // Each scan starts on its first page, unrotated and fitted; m_zoom is left as it was and
    // recomputed by the fit.
    m_pages.clear();
    m_page = 0;
    m_rotation = 0;
    m_fit = true;
    try {
        // With an empty key list value gives 0, and ReadScan looks up that key.
        if (const std::optional<StoredScan> s = ReadScan(m_c, m_scans.value(m_index)))
            m_pages = ScanPages(s->bytes, s->kind);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
    }
    render();
}

void ScanViewer::render()
{
    // Buttons are enabled from the state on every render, so they follow the index and page
    // bounds.
    btnPrevious->setEnabled(m_index > 0);
    btnNext->setEnabled(m_index + 1 < m_scans.size());
    btnPageUp->setEnabled(m_page > 0);
    btnPageDown->setEnabled(m_page + 1 < m_pages.size());
    // With no pages the label shows text instead of a pixmap, and the info gives only the scan
    // position.
    if (m_pages.isEmpty()) {
        m_shown = QImage();
        m_image->setPixmap(QPixmap());
        m_image->setText(QStringLiteral("فايل مورد نظر وجود ندارد"));
        m_image->adjustSize();
        lblInfo->setText(QStringLiteral("تصوير %1 از %2").arg(m_index + 1).arg(m_scans.size()));
        return;
    }
    QImage image = m_pages.at(m_page);
    // Rotation comes before the fit, so fitting uses the rotated width and height.
    if (m_rotation != 0)
        image = image.transformed(QTransform().rotate(m_rotation), Qt::SmoothTransformation);
    if (m_fit) {
        // A viewport of 804×604 gives room 800×600; an A4 scan of 2480×3508 then gets
        // min(800/2480, 600/3508) = min(0.323, 0.171) = 0.171, shown as 17%. A viewport of 10
        // pixels or less, not yet laid out, keeps the previous zoom.
        const QSize room = m_area->viewport()->size() - QSize(4, 4);
        if (room.width() > 10 && room.height() > 10 && !image.isNull())
            m_zoom = std::min(double(room.width()) / image.width(), double(room.height()) / image.height());
    }
    // Each side is at least 1 pixel, so a very small zoom still gives a valid image.
    m_shown = image.scaled(std::max(1, int(image.width() * m_zoom)), std::max(1, int(image.height() * m_zoom)), Qt::KeepAspectRatio,
                           Qt::SmoothTransformation);
    m_image->setPixmap(QPixmap::fromImage(m_shown));
    m_image->adjustSize();
    QString info = QStringLiteral("تصوير %1 از %2").arg(m_index + 1).arg(m_scans.size());
    if (m_pages.size() > 1)
        info += QStringLiteral("  -  صفحه %1 از %2").arg(m_page + 1).arg(m_pages.size());
    // Shown as a rounded percent, 1.5625 giving 156%.
    info += QStringLiteral("  -  %1%").arg(qRound(m_zoom * 100));
    lblInfo->setText(info);
}

void ScanViewer::zoomIn()
{
    m_fit = false;
    // Leaves fit mode so render keeps the zoom set here; each step multiplies by 1.25 up to 8, 1.0
    // giving 1.25 then 1.5625.
    m_zoom = std::min(8.0, m_zoom * 1.25);
    render();
}

void ScanViewer::zoomOut()
{
    m_fit = false;
    // Each step divides by 1.25, down to 0.05 (5%).
    m_zoom = std::max(0.05, m_zoom / 1.25);
    render();
}

void ScanViewer::fitToWindow()
{
    // The next render recomputes the zoom from the viewport size.
    m_fit = true;
    render();
}

void ScanViewer::rotate()
{
    // Cycles through 0, 90, 180 and 270; fit mode is kept, so a fitted image is refitted to its
    // rotated shape.
    m_rotation = (m_rotation + 90) % 360;
    render();
}

void ScanViewer::showPrevious()
{
    // Another scan goes through load, which resets page, rotation and fit.
    if (m_index > 0) {
        --m_index;
        load();
    }
}

void ScanViewer::showNext()
{
    if (m_index + 1 < m_scans.size()) {
        ++m_index;
        load();
    }
}

void ScanViewer::previousPage()
{
    // Paging within a scan keeps zoom, rotation and fit mode.
    if (m_page > 0) {
        --m_page;
        render();
    }
}

void ScanViewer::nextPage()
{
    if (m_page + 1 < m_pages.size()) {
        ++m_page;
        render();
    }
}

void ScanViewer::print()
{
    // With nothing to print no dialog is shown.
    if (m_pages.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    // Printing happens only when the dialog is accepted, with the printer settings chosen there.
    if (dialog.exec() == QDialog::Accepted)
        printPages(printer);
}

// Prints every page of the current scan, not only the one shown, each at the current rotation;
// false when painting cannot begin, a new page cannot be started, or end fails.
bool ScanViewer::printPages(QPrinter &printer)
{
    if (m_pages.isEmpty())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        // A new sheet is started before each page after the first.
        if (i > 0 && !printer.newPage())
            return false;
        QImage image = m_pages.at(i);
        if (m_rotation != 0)
            image = image.transformed(QTransform().rotate(m_rotation), Qt::SmoothTransformation);
        const QRect page = painter.viewport();
        // Scaled to the printable viewport keeping the aspect ratio, then centred: a 1000×1400
        // image on a 4800×6000 viewport becomes 4285×6000 and is drawn 257 pixels in from the
        // left.
        const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(page.x() + (page.width() - size.width()) / 2, page.y() + (page.height() - size.height()) / 2), size), image);
    }
    return painter.end();
}
