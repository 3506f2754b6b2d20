#pragma once
// Our own viewer of document scans: images (PNG, JPEG, BMP, TIFF where the
// Qt image plug-in is there) and PDF pages (rendered with poppler), with
// zoom, fit to the window, rotation, the document's previous and next scan
// and, for a PDF, its previous and next page.

#include "personnel/scans.h"

#include <QDialog>
#include <QImage>

class Connection;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolButton;

// The pages of a scan as images (one for an image, every page of a PDF at
// `dpi`); empty when the bytes cannot be shown.
QList<QImage> ScanPages(const QByteArray &bytes, ScanKind kind, double dpi = 110);

class ScanViewer : public QDialog {
    Q_OBJECT
public:
    // The scans of a document, showing `current` first.
    ScanViewer(Connection &connection, const QList<qint64> &scans, qint64 current, QWidget *parent = nullptr);

    qint64 currentScan() const { return m_scans.value(m_index); }
    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }
    int rotation() const { return m_rotation; }
    const QImage &shownImage() const { return m_shown; }

    QToolButton *btnZoomIn = nullptr;
    QToolButton *btnZoomOut = nullptr;
    QToolButton *btnFit = nullptr;
    QToolButton *btnRotate = nullptr;
    QToolButton *btnPrevious = nullptr; // previous scan
    QToolButton *btnNext = nullptr;     // next scan
    QToolButton *btnPageUp = nullptr;   // previous page of a PDF
    QToolButton *btnPageDown = nullptr; // next page of a PDF
    QToolButton *btnPrint = nullptr;    // the print dialog, then every page
    QLabel *lblInfo = nullptr;

public Q_SLOTS:
    void zoomIn();
    void zoomOut();
    void fitToWindow();
    void rotate();
    void showPrevious();
    void showNext();
    void previousPage();
    void nextPage();
    void print();

public:
    // Every page of the scan shown, one sheet each, fitted to the page and
    // turned as shown; false when there is nothing to print.
    bool printPages(QPrinter &printer);

private:
    void load();
    void render();

    Connection &m_c;
    QList<qint64> m_scans;
    int m_index = 0;
    QList<QImage> m_pages;
    int m_page = 0;
    double m_zoom = 1.0;
    bool m_fit = true;
    int m_rotation = 0;
    QImage m_shown;
    QLabel *m_image = nullptr;
    QScrollArea *m_area = nullptr;
};
