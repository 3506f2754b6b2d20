#pragma once
// The report layout designer: a page with its bands (report header, page
// header, group headers, detail, group footers, page footer, report footer)
// drawn one under another, the columns a screen offers for binding listed
// by their Persian captions beside it, and a small panel of the selected
// items' and band's settings.
//
// Adding: a column clicked in the list, or a tool (label, line, box,
// picture), then a click on a band places the item with its reading corner
// at the point. Items are selected by a click (Ctrl or Shift adds to the
// selection) or by a frame dragged around them; moved by dragging or with
// the arrow keys, resized at their free corner or with Shift and the arrows;
// positions snap to the grid (Ctrl with the arrows moves a single point).
// A band's lower edge drags its height. Every edit is one step of the undo
// stack (Ctrl+Z, Ctrl+Y). The layout is kept as the layout format gives it
// (layoutformat.h); "ذخيره" (Ctrl+S) hands its bytes to the caller, which
// stores them where it keeps layouts.

#include "report/report.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollArea;
class QToolBar;
class QUndoStack;
class DesignerCanvas;

// A column the layout may bind: its name in the rows and its caption.
struct DesignerColumn {
    QString name;
    QString caption;
};

class LayoutDesigner : public QWidget {
    Q_OBJECT
public:
    explicit LayoutDesigner(const QList<DesignerColumn> &columns = {}, QWidget *parent = nullptr);
    ~LayoutDesigner() override;

    void setColumns(const QList<DesignerColumn> &columns);
    QString captionOf(const QString &column) const;

    // An empty layout: A4 portrait, right to left, a page header, detail
    // and page footer of a line each. Clears the undo stack.
    void newLayout();
    // A saved layout; false with the reader's message (the layout shown is
    // kept). Clears the undo stack.
    bool load(const QByteArray &bytes, QString *error = nullptr);
    // The layout as the layout format writes it.
    QByteArray save(QString *error = nullptr) const;
    // Edits since the last load or "ذخيره".
    bool isModified() const;

    const Report &layout() const { return *m_layout; }
    QUndoStack *undoStack() const { return m_undo; }
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *action(const QString &caption) const;
    QListWidget *columnList() const { return m_columns; }
    QWidget *canvas() const;

    // The grid positions snap to, in points (0: no snapping).
    qreal gridSize() const;
    void setGridSize(qreal points);

    // The bands in the order drawn.
    int bandCount() const;
    ReportSection &band(int index) const;
    QString bandCaption(int index) const;
    int bandOf(RptSectionKind kind, int group = 0) const;

    // An item of the layout by its band and place in the band.
    struct Item {
        int band = -1;
        int index = -1;
        friend bool operator==(const Item &, const Item &) = default;
    };
    QList<Item> selection() const { return m_selection; }
    int currentBand() const { return m_currentBand; }

    // Where things are drawn on the canvas, in its pixels.
    QRect bandRect(int band) const; // the band's body, below its caption strip
    QRect itemRect(const Item &item) const;
    qreal scale() const; // canvas pixels per point

signals:
    // "ذخيره": the layout's bytes, for the caller to store.
    void saved(const QByteArray &bytes);
    // After every edit, undo and redo.
    void changed();

private:
    friend class DesignerCanvas;
    friend class DesignerCommand;
    enum class Place { None, Field, Label, Line, Box, Picture };

    void buildActions();
    void buildPanel(QWidget *panel);
    void refresh();
    void updatePanel();
    QByteArray snapshot() const;
    void restore(const QByteArray &bytes, const QList<Item> &selection, int band);
    // Runs a change of the layout as one undo step (merged with the step
    // before when both carry the same merge id and selection).
    void edit(const QString &text, const std::function<void()> &change, int mergeId = -1);
    void commit(const QString &text, const QByteArray &before, const QList<Item> &selectionBefore, int bandBefore,
                int mergeId = -1);
    ReportControl &control(const Item &item) const;
    QList<ReportControl *> selectedControls() const;
    void select(const QList<Item> &items);
    void arm(Place what, const QString &column = {});
    void placeAt(int band, QPointF point);
    void deleteSelection();
    void moveSelection(qreal dx, qreal dy, bool snap); // points, dx toward the left edge of the page
    void resizeSelection(qreal dWidth, qreal dHeight);
    void alignSelection(int edge); // 0 right, 1 left, 2 top, 3 bottom (of the page)
    void fitBands();
    qreal snap(qreal v) const;
    void requestSave();

    std::unique_ptr<Report> m_layout;
    QList<DesignerColumn> m_columnDefs;
    QUndoStack *m_undo = nullptr;
    QToolBar *m_toolBar = nullptr;
    QListWidget *m_columns = nullptr;
    QScrollArea *m_scroll = nullptr;
    DesignerCanvas *m_canvas = nullptr;
    QList<Item> m_selection;
    int m_currentBand = 0;
    Place m_place = Place::None;
    QString m_placeColumn;
    qreal m_grid = 4;
    bool m_snap = true;
    bool m_filling = false;

    // The panel.
    QLabel *m_bandName = nullptr;
    QDoubleSpinBox *m_bandHeight = nullptr;
    QComboBox *m_newPage = nullptr;
    QWidget *m_itemBox = nullptr;
    QLineEdit *m_text = nullptr;
    QFontComboBox *m_family = nullptr;
    QDoubleSpinBox *m_size = nullptr;
    QCheckBox *m_bold = nullptr;
    QComboBox *m_align = nullptr;
    QCheckBox *m_canGrow = nullptr;
    QList<QAction *> m_placeActions;
    QList<QAction *> m_alignActions;
};
