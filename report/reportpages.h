#pragma once
// The rendered pages of a report: one display list per page, in points
// (1/72 inch) from the page's top-left corner. They are what the preview
// shows, the printer and the PDF writer draw, the exports read, and what the
// report document (".rdf") stores, so a saved report reopens without its
// database.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

class QFontMetricsF;
class QPainter;

// Font metrics in the pages' units (points), whatever the screen: what a
// text needs in a box of the layout.
QFontMetricsF ReportFontMetrics(const QFont &font);

struct ReportItem {
    enum Kind : quint8 { Text, Line, Rect, Image, Check };
    Kind kind = Text;
    // Text, Rect, Image, Check: the box. Line: from topLeft to bottomRight.
    QRectF rect;
    QString text;
    QFont font;
    QColor color = Qt::black;
    QColor fill; // invalid: none
    qreal penWidth = 0.5;
    int flags = 0;       // Qt alignment and text flags, absolute (not mirrored again)
    bool border = false; // Text: frame around the box
    bool checked = false;
    QImage image;
    // Text of a bound number: the number itself, for the spreadsheet.
    QVariant value;
    // The text still holds the page-count mark (replaced when the run ends).
    bool pageCount = false;

    friend bool operator==(const ReportItem &a, const ReportItem &b);
};

struct ReportPage {
    QSizeF size; // points
    QList<ReportItem> items;
};

class ReportDocument {
public:
    // Stands for the number of pages in a text until the run is over.
    static const QChar kPageCountMark;

    QList<ReportPage> pages;
    bool rightToLeft = true;
    QString title;

    int count() const { return static_cast<int>(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }
    void clear() { pages.clear(); }

    // Draws one page; the painter's coordinates are points of the page.
    void paintPage(QPainter &painter, int index) const;
    // The page as an image at `dpi` (white background).
    QImage pageImage(int index, qreal dpi) const;

    // Our report document: a header, a format version and the pages.
    bool save(const QString &path, QString *error = nullptr) const;
    bool load(const QString &path, QString *error = nullptr);
    QByteArray toBytes() const;
    bool fromBytes(const QByteArray &bytes, QString *error = nullptr);

    // Replaces the page-count marks by the final number of pages.
    void resolvePageCount();
};
