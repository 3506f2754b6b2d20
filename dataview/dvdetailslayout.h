#pragma once
// The arrangement of a details panel: each field beside its caption, the
// pairs flowing into as many label/field columns as the panel's width takes.
//
// Pairs are placed in reading order: the first one at the leading edge of
// the first row (the right edge in a right-to-left panel), then across the
// row, then on the next row; each caption sits on the leading side of its
// field. All columns have one width, so the captions and fields line up
// from row to row. A panel too narrow for two columns shows one; the panel
// re-flows whenever its width changes, and its height follows the width
// (height for width), so a scroll area around it scrolls what does not fit.
//
// Widths: text boxes and combos take the room of their cell (a column is
// never stretched beyond half again its natural width); check boxes, date
// controls, option frames and other controls that do not expand keep their
// own width. The focus chain of the fields follows the reading order.

#include <QLayout>
#include <QList>
#include <QRect>

class QLabel;
class QTableView;

class DvDetailsLayout : public QLayout {
    Q_OBJECT

public:
    explicit DvDetailsLayout(QWidget *parent = nullptr);
    ~DvDetailsLayout() override;

    // Appends a field with a caption label made for it (the label is
    // returned; no label for an empty caption).
    QLabel *addField(const QString &caption, QWidget *field);
    // The same at a place among the fields (-1: at the end). A screen may
    // put a control of its own among the engine's this way.
    QLabel *insertField(int index, const QString &caption, QWidget *field);
    int indexOfField(const QWidget *field) const;
    int fieldCount() const { return int(m_pairs.size()); }
    QWidget *fieldAt(int index) const;
    QLabel *labelAt(int index) const;

    // Label/field columns the fields take at a width of the panel.
    int columnsForWidth(int width) const;
    // Columns of the present arrangement.
    int columnCount() const { return m_columns; }

    // Puts the fields' focusable parts into the focus chain in reading
    // order, starting where the first of them stands now (call after adding
    // fields).
    void chainTabOrder();

    // QLayout
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

private:
    struct Pair {
        QLayoutItem *label = nullptr;
        QLayoutItem *field = nullptr;
    };
    struct Measures {
        int labelWidth = 0;   // widest caption
        int fieldWidth = 0;   // the room a field cell should have
        int fieldMinimum = 0; // the least a field cell can do with
        int pairs = 0;        // pairs shown (hidden fields take no place)
    };
    struct Placement {
        QRect label, field; // logical (left-to-right) rectangles
    };

    Measures measure() const;
    int horizontalGap() const;
    int verticalGap() const;
    int columnGap() const;
    int pairWidth(const Measures &m) const;
    // Places the shown pairs in a content rectangle; returns the height used.
    int arrange(const QRect &content, QList<Placement> *places, int *columns) const;
    QList<const Pair *> shownPairs() const;

    QList<Pair> m_pairs;
    int m_columns = 0;
    mutable Measures m_measures; // valid while m_measured
    mutable bool m_measured = false;
    mutable int m_hfwWidth = -1;
    mutable int m_hfwHeight = -1;
};

// The grid of a view that also has a details panel keeps at least `rows`
// rows in sight (with its header and a horizontal scroll bar), however small
// the window and however big the panel.
constexpr int kGridRowsBesideDetails = 5;
void KeepGridRowsVisible(QTableView *grid, int rows);
