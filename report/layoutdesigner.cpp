/*
 * Edits a report layout on screen. The canvas draws the bands in print order, one above the other,
 * and turns mouse and key input into calls on the designer: placeAt, moveSelection,
 * resizeSelection, alignSelection and deleteSelection. Each change is made in place and then
 * recorded by edit or commit, which compare the layout serialized before and after it and push a
 * DesignerCommand holding both byte states and the selection and band of each side. Undo and redo
 * reload those bytes through restore. Positions are in points, measured from the reading edge, and
 * become canvas pixels through kMargin and kScale. updatePanel fills the side panel from the
 * current band and the first selected item, with m_filling set so that those writes don't come
 * back as edits.
 */
#include "report/layoutdesigner.h"

#include "report/layoutformat.h"
#include "session/messages.h"
#include "ui/prompts.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolBar>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr int kMargin = 16; // around the page on the canvas, pixels
constexpr int kStrip = 18;  // a band's caption strip, pixels
constexpr int kHandle = 7;  // the resize handle's side, pixels
constexpr qreal kScale = 1.25; // canvas pixels per point

// Merge ids of the panel's edits: a spin box stepped many times is one step.
enum Merge { NoMerge = -1, MergeFamily = 1, MergeSize, MergeBandHeight };

// The toolbar captions are also the actions' object names, so action() finds an action by these
// strings. The picture caption also labels an image item that has no column.
const QString kLabelTool = u"برچسب"_s;
const QString kLineTool = u"خط"_s;
const QString kBoxTool = u"كادر"_s;
const QString kPictureTool = u"تصوير"_s;
const QString kDeleteTool = u"حذف"_s;
const QString kUndoTool = u"برگشت"_s;
const QString kRedoTool = u"انجام دوباره"_s;
const QString kSaveTool = u"ذخيره"_s;
const QString kSnapTool = u"شبكه"_s;
const QString kAlignRight = u"تراز راست"_s;
const QString kAlignLeft = u"تراز چپ"_s;
const QString kAlignTop = u"تراز بالا"_s;
const QString kAlignBottom = u"تراز پايين"_s;

// The placement fields of a control. These are kept for each selected item when the mouse is
// pressed, so each move event can put the items back and apply the whole offset since the press at
// once.
struct Geometry {
    qreal right, top, width, height, right2, top2;
};
Geometry geometryOf(const ReportControl &c)
{
    return {c.right, c.top, c.width, c.height, c.right2, c.top2};
}
} // namespace

// One edit of the layout: the layout before and after it, as the layout
// format writes it, with the selection of each side.
class DesignerCommand : public QUndoCommand {
public:
    using Item = LayoutDesigner::Item;
    // Both states are complete serialized layouts, so undo and redo replace the whole layout
    // rather than reverse single fields. The band indices say which band was current before and
    // after.
    DesignerCommand(LayoutDesigner *d, const QString &text, QByteArray before, QByteArray after, QList<Item> selBefore,
                    QList<Item> selAfter, int bandBefore, int bandAfter, int mergeId)
        : QUndoCommand(text), m_designer(d), m_before(std::move(before)), m_after(std::move(after)),
          m_selBefore(std::move(selBefore)), m_selAfter(std::move(selAfter)), m_bandBefore(bandBefore),
          m_bandAfter(bandAfter), m_mergeId(mergeId)
    {
    }
    // Reloads the earlier bytes together with the selection and current band as they were before
    // the edit.
    void undo() override { m_designer->restore(m_before, m_selBefore, m_bandBefore); }
    void redo() override
    {
        // Pushed after the edit was made.
        if (m_done) {
            // QUndoStack::push calls redo once, straight away. The edit is already in the layout
            // at that point, so that first call only clears the flag, and every later redo reloads
            // m_after.
            m_done = false;
            return;
        }
        m_designer->restore(m_after, m_selAfter, m_bandAfter);
    }
    // QUndoStack tries mergeWith only with the command on top of the stack that has the same id,
    // and never when the id is -1 (NoMerge).
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *o = static_cast<const DesignerCommand *>(other);
        // Two steps merge only if the new one starts from the selection and band this one ended
        // with. Stepping the size box on one item and then on another stays two steps. The merged
        // step keeps its own before state and takes the newer after state.
        if (o->m_selBefore != m_selAfter || o->m_bandBefore != m_bandAfter)
            return false;
        m_after = o->m_after;
        m_selAfter = o->m_selAfter;
        m_bandAfter = o->m_bandAfter;
        return true;
    }

private:
    LayoutDesigner *m_designer;
    QByteArray m_before, m_after;
    QList<Item> m_selBefore, m_selAfter;
    int m_bandBefore, m_bandAfter;
    int m_mergeId;
    // True until the first redo, the one that push makes.
    bool m_done = true;
};

// The page with its bands.
class DesignerCanvas : public QWidget {
public:
    using Item = LayoutDesigner::Item;
    // Strong focus lets the canvas take arrow, Delete and Escape keys after a click. The opaque
    // flag is matched by paintEvent filling the whole rectangle first.
    explicit DesignerCanvas(LayoutDesigner *d) : QWidget(nullptr), m_d(d)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // Sizes the canvas to the page width plus a margin on each side, and down to the last band's
    // bottom plus a margin. For example, a 500-point page is 625 + 32 = 657 pixels wide.
    void relayout()
    {
        const int n = m_d->bandCount();
        const QRect last = m_d->bandRect(n - 1);
        resize(int(m_d->layout().printableWidth() * kScale) + 2 * kMargin, last.bottom() + kMargin);
        update();
    }
    // A crosshair shows while a placement tool is armed.
    void armed(bool on) { setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    enum class Drag { None, Move, Resize, BandHeight, Frame };
    // A band's hit range runs from the top of its caption strip to one pixel below its body. Bands
    // are tried top to bottom, so the row shared with the next band's strip goes to the upper
    // band. The result is -1 above the first band or below the last.
    int bandAt(QPoint pos) const
    {
        for (int i = 0; i < m_d->bandCount(); ++i) {
            const QRect body = m_d->bandRect(i);
            if (pos.y() >= body.top() - kStrip && pos.y() <= body.bottom() + 1)
                return i;
        }
        return -1;
    }
    // Searches from the last band and the last control backwards, the reverse of paint order, so
    // the item drawn on top wins. Each rectangle is widened by 2 pixels so thin lines can still be
    // hit.
    Item itemAt(QPoint pos) const
    {
        for (int b = m_d->bandCount() - 1; b >= 0; --b) {
            const auto &controls = m_d->band(b).controls();
            for (int i = int(controls.size()) - 1; i >= 0; --i)
                if (m_d->itemRect({b, i}).adjusted(-2, -2, 2, 2).contains(pos))
                    return {b, i};
        }
        return {};
    }
    // Only a single selected item gets a handle: a 7-pixel square centred on the corner that
    // resizing moves. For a line that is its far end (right2, top2); otherwise it is the bottom
    // corner away from the reading edge, which is bottom-left on a right-to-left page. An empty
    // rectangle means no handle.
    QRect handleRect() const
    {
        if (m_d->m_selection.size() != 1)
            return {};
        const Item it = m_d->m_selection.first();
        const ReportControl &c = m_d->control(it);
        const QRect r = m_d->itemRect(it);
        QPoint corner;
        if (c.kind == RptKind::Line) {
            const bool rtl = m_d->layout().rightToLeft;
            const qreal w = m_d->layout().printableWidth();
            const QRect body = m_d->bandRect(it.band);
            corner = QPointF(kMargin + (rtl ? w - c.right2 : c.right2) * kScale, body.top() + c.top2 * kScale).toPoint();
        } else {
            corner = m_d->layout().rightToLeft ? r.bottomLeft() : r.bottomRight();
        }
        return QRect(corner - QPoint(kHandle / 2, kHandle / 2), QSize(kHandle, kHandle));
    }

    LayoutDesigner *m_d;
    Drag m_drag = Drag::None;
    QPoint m_press;
    // The layout bytes, selection and band as they were at the press. A drag changes the layout
    // directly, then on release these are committed as the before state of a single undo step.
    QByteArray m_before;
    QList<Item> m_selBefore;
    int m_bandBefore = 0;
    // The geometry of each selected control at the press, in the same order as selectedControls()
    // returns during the drag.
    QList<Geometry> m_orig;
    int m_dragBand = -1;
    qreal m_origHeight = 0;
    QRect m_frame;
    // Set once the pointer has moved 2 pixels (Manhattan distance) from the press. Until then the
    // press counts as a click and commits nothing.
    bool m_moved = false;
};

void DesignerCanvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(190, 190, 195));
    const Report &r = m_d->layout();
    const qreal pageWidth = r.printableWidth();
    const bool rtl = r.rightToLeft;
    p.setRenderHint(QPainter::Antialiasing);
    // Each band paints its caption strip (tinted when it is the current band), then its body, then
    // the grid, then its controls clipped to the body. An item that runs past the band's height is
    // cut off at the edge.
    for (int b = 0; b < m_d->bandCount(); ++b) {
        const ReportSection &s = m_d->band(b);
        const QRect body = m_d->bandRect(b);
        const QRect strip(body.left(), body.top() - kStrip, body.width(), kStrip);
        p.fillRect(strip, b == m_d->currentBand() ? QColor(200, 215, 240) : QColor(225, 225, 230));
        p.setPen(Qt::black);
        p.drawText(strip.adjusted(4, 0, -4, 0), Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
                   m_d->bandCaption(b));
        p.fillRect(body, s.backColor.isValid() ? s.backColor : QColor(Qt::white));
        // The grid, every fifth line, faintly.
        if (m_d->m_snap && m_d->m_grid > 0) {
            p.setPen(QColor(232, 232, 240));
            // Grid lines are drawn every five grid steps. With a 5-point grid that is 5 × 5 × 1.25
            // = 31.25 pixels apart. Vertical lines are counted from the reading edge.
            const qreal step = m_d->m_grid * 5 * kScale;
            for (qreal y = body.top() + step; y < body.bottom(); y += step)
                p.drawLine(QPointF(body.left(), y), QPointF(body.right(), y));
            for (qreal x = step; x < body.width(); x += step) {
                const qreal px = rtl ? body.right() - x : body.left() + x;
                p.drawLine(QPointF(px, body.top()), QPointF(px, body.bottom()));
            }
        }
        p.save();
        p.setClipRect(body);
        const auto &controls = s.controls();
        for (int i = 0; i < int(controls.size()); ++i) {
            const ReportControl &c = controls[i];
            const QRectF box = m_d->itemRect({b, i});
            if (c.kind == RptKind::Line) {
                // A line's two ends are stored as distances from the reading edge. On a
                // right-to-left page x is mirrored as page width minus distance before scaling.
                // The pen is always at least one pixel wide.
                const QPointF a(kMargin + (rtl ? pageWidth - c.right : c.right) * kScale, body.top() + c.top * kScale);
                const QPointF z(kMargin + (rtl ? pageWidth - c.right2 : c.right2) * kScale, body.top() + c.top2 * kScale);
                p.setPen(QPen(c.foreColor, std::max<qreal>(1, c.penWidth * kScale)));
                p.drawLine(a, z);
                continue;
            }
            if (c.backColor.isValid())
                p.fillRect(box, c.backColor);
            if (c.kind == RptKind::Box || c.border) {
                p.setPen(QPen(c.foreColor, std::max<qreal>(1, c.penWidth * kScale)));
                p.drawRect(box);
            } else {
                // Items without a border get a faint dotted outline, so an empty label or field
                // still shows where it is.
                p.setPen(QPen(QColor(170, 170, 190), 1, Qt::DotLine));
                p.drawRect(box);
            }
            if (c.kind == RptKind::Image && !c.image.isNull()) {
                p.drawImage(box, c.image);
                continue;
            }
            QString text;
            // Labels show their own text and fields show their column's caption in brackets.
            // Special fields and a column-less counting field show fixed words instead. Kinds that
            // reach the default case draw no text.
            switch (c.kind) {
            case RptKind::Label:
                text = c.text;
                break;
            case RptKind::Field:
                if (c.special != RptSpecial::None)
                    text = u"[%1]"_s.arg(c.special == RptSpecial::Date ? u"تاريخ"_s
                                         : c.special == RptSpecial::Time ? u"ساعت"_s
                                                                         : u"صفحه"_s);
                else if (c.dataField.isEmpty() && c.summary == RptSummary::Count)
                    text = u"[رديف]"_s;
                else
                    text = u"[%1]"_s.arg(m_d->captionOf(c.dataField));
                break;
            case RptKind::Image:
                text = c.dataField.isEmpty() ? kPictureTool : u"[%1]"_s.arg(m_d->captionOf(c.dataField));
                break;
            case RptKind::CheckBox:
                text = u"☐ "_s + (c.text.isEmpty() ? m_d->captionOf(c.dataField) : c.text);
                break;
            case RptKind::SubReport:
                text = u"زيرگزارش"_s;
                break;
            default:
                break;
            }
            if (text.isEmpty())
                continue;
            // The font is built the way the item would print: its own font or the report's, then
            // any family, size and bold overrides. A fontSize of 0 or a negative weightBold means
            // the value is inherited. The pixel size is points × 1.25, at least 4, so a 10-point
            // font draws at 13 pixels.
            QFont f = c.hasFont ? c.font : r.font;
            if (!c.family.isEmpty())
                f.setFamily(c.family);
            if (c.fontSize > 0)
                f.setPointSizeF(c.fontSize);
            if (c.weightBold >= 0)
                f.setBold(c.weightBold == 1);
            f.setPixelSize(std::max(4, qRound(f.pointSizeF() * kScale)));
            p.setFont(f);
            // Hidden items are drawn in gray so they stay visible on the canvas.
            p.setPen(c.visible ? c.foreColor : QColor(Qt::gray));
            // Leading means the reading side, which is the right on a right-to-left page.
            Qt::Alignment h = Qt::AlignHCenter;
            if (c.align == RptAlign::Leading)
                h = rtl ? Qt::AlignRight : Qt::AlignLeft;
            else if (c.align == RptAlign::Trailing)
                h = rtl ? Qt::AlignLeft : Qt::AlignRight;
            p.drawText(box.adjusted(2, 0, -2, 0), int(h | c.vAlign) | (c.wordWrap ? Qt::TextWordWrap : 0), text);
        }
        p.restore();
    }
    // The selection, the first item (which the others are aligned to) solid.
    for (int k = 0; k < m_d->m_selection.size(); ++k) {
        p.setPen(QPen(QColor(30, 90, 220), k == 0 ? 2 : 1, k == 0 ? Qt::SolidLine : Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_d->itemRect(m_d->m_selection[k]).adjusted(-1, -1, 1, 1));
    }
    if (const QRect h = handleRect(); !h.isNull())
        p.fillRect(h, QColor(30, 90, 220));
    if (m_drag == Drag::Frame) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(m_frame);
    }
}

void DesignerCanvas::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pos = e->position().toPoint();
    const int band = bandAt(pos);
    m_press = pos;
    m_moved = false;
    // The before state is taken first, ahead of anything this press may change. That way a move,
    // resize or band-height drag commits as one step from here.
    m_before = m_d->snapshot();
    m_selBefore = m_d->m_selection;
    m_bandBefore = m_d->m_currentBand;
    // With a tool armed, the press places the item in the band under the pointer, in points from
    // the page's left and the body's top. A press outside every band places nothing and leaves the
    // tool armed.
    if (m_d->m_place != LayoutDesigner::Place::None) {
        if (band >= 0) {
            const QRect body = m_d->bandRect(band);
            m_d->placeAt(band, QPointF((pos.x() - kMargin) / kScale, std::max(0, pos.y() - body.top()) / kScale));
        }
        return;
    }
    // The handle is checked before items, so it wins over the item it sits on.
    if (handleRect().adjusted(-2, -2, 2, 2).contains(pos)) {
        m_drag = Drag::Resize;
    } else if (const Item it = itemAt(pos); it.band >= 0) {
        QList<Item> sel = m_d->m_selection;
        // Ctrl or Shift toggles the item in or out of the selection. A plain press on an
        // unselected item makes it the only selection.
        if (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) {
            if (sel.contains(it))
                sel.removeAll(it);
            else
                sel.append(it);
        } else if (!sel.contains(it)) {
            sel = {it};
        } else {
            // The item pressed leads the move.
            sel.removeAll(it);
            sel.prepend(it);
        }
        m_d->m_currentBand = it.band;
        m_d->select(sel);
        // A modifier press that removed the item starts no drag.
        m_drag = sel.contains(it) ? Drag::Move : Drag::None;
    } else if (band >= 0 && std::abs(pos.y() - m_d->bandRect(band).bottom()) <= 3) {
        m_drag = Drag::BandHeight;
        m_dragBand = band;
        m_origHeight = m_d->band(band).height;
        m_d->m_currentBand = band;
        m_d->select({});
    } else {
        if (band >= 0)
            m_d->m_currentBand = band;
        // A press on empty space starts a frame. Without a modifier the old selection is dropped
        // first.
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)))
            m_d->select({});
        m_drag = Drag::Frame;
        m_frame = QRect(pos, pos);
    }
    // Geometry is recorded after the selection has settled, in selectedControls() order, which
    // mouseMoveEvent relies on.
    m_orig.clear();
    for (const ReportControl *c : m_d->selectedControls())
        m_orig.append(geometryOf(*c));
    m_d->updatePanel();
    update();
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint pos = e->position().toPoint();
    if (m_drag == Drag::None)
        return;
    if (!m_moved && (pos - m_press).manhattanLength() < 2)
        return;
    m_moved = true;
    const bool rtl = m_d->layout().rightToLeft;
    const qreal dx = (pos.x() - m_press.x()) / kScale, dy = (pos.y() - m_press.y()) / kScale;
    const QList<ReportControl *> controls = m_d->selectedControls();
    // Every event puts the selected controls back to their press geometry and applies the whole
    // offset since the press. Snapping therefore works on absolute positions, and dragging back to
    // the start returns the items exactly.
    if (m_drag == Drag::Move || m_drag == Drag::Resize) {
        for (int i = 0; i < controls.size() && i < m_orig.size(); ++i) {
            const Geometry &g = m_orig[i];
            ReportControl &c = *controls[i];
            c.right = g.right;
            c.top = g.top;
            c.width = g.width;
            c.height = g.height;
            c.right2 = g.right2;
            c.top2 = g.top2;
        }
        if (m_drag == Drag::Move)
            m_d->moveSelection(dx, dy, m_d->m_snap);
        else
            m_d->resizeSelection(rtl ? -dx : dx, dy);
    } else if (m_drag == Drag::BandHeight) {
        // The new height is snapped and kept at zero or more. fitBands then raises it back to the
        // lowest item, so a band can't be dragged shorter than its contents.
        m_d->band(m_dragBand).height = std::max<qreal>(0, m_d->snap(m_origHeight + dy));
        m_d->fitBands();
        relayout();
    } else if (m_drag == Drag::Frame) {
        m_frame = QRect(m_press, pos).normalized();
    }
    update();
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const Drag drag = m_drag;
    m_drag = Drag::None;
    // A frame only changes the selection, which is not an undo step. Items wholly inside the frame
    // join the selection that stood after the press.
    if (drag == Drag::Frame) {
        QList<Item> sel = m_d->m_selection;
        if (m_moved) {
            for (int b = 0; b < m_d->bandCount(); ++b)
                for (int i = 0; i < int(m_d->band(b).controls().size()); ++i)
                    if (m_frame.contains(m_d->itemRect({b, i})) && !sel.contains(Item{b, i}))
                        sel.append({b, i});
        }
        m_d->select(sel);
        m_d->updatePanel();
        update();
        return;
    }
    // A press released without moving leaves the layout as it was and pushes nothing.
    if (!m_moved)
        return;
    m_d->fitBands();
    const QString text = drag == Drag::Move     ? u"جابجايي"_s
                         : drag == Drag::Resize ? u"تغيير اندازه"_s
                                                : u"ارتفاع بخش"_s;
    // commit compares bytes, so a drag that ends where it started adds no step.
    m_d->commit(text, m_before, m_selBefore, m_bandBefore);
}

void DesignerCanvas::keyPressEvent(QKeyEvent *e)
{
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool fine = e->modifiers() & Qt::ControlModifier;
    // Arrows step by one grid unit, or by one point with Ctrl or when the grid is 0. With a
    // 5-point grid each press moves 5 points. Shift resizes instead of moving, and Ctrl also turns
    // off snapping for the move.
    const qreal step = fine || m_d->m_grid <= 0 ? 1 : m_d->m_grid;
    qreal dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left: dx = -step; break;
    case Qt::Key_Right: dx = step; break;
    case Qt::Key_Up: dy = -step; break;
    case Qt::Key_Down: dy = step; break;
    case Qt::Key_Delete:
        m_d->deleteSelection();
        return;
    case Qt::Key_Escape:
        m_d->arm(LayoutDesigner::Place::None);
        m_d->select({});
        m_d->updatePanel();
        update();
        return;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    // Arrow keys with nothing selected go to the base handler, which passes them on to the parent
    // widgets.
    if (m_d->m_selection.isEmpty()) {
        QWidget::keyPressEvent(e);
        return;
    }
    const bool rtl = m_d->layout().rightToLeft;
    if (shift)
        m_d->edit(u"تغيير اندازه"_s, [&] { m_d->resizeSelection(rtl ? -dx : dx, dy); });
    else
        m_d->edit(u"جابجايي"_s, [&] { m_d->moveSelection(dx, dy, m_d->m_snap && !fine); });
}

// ---------------------------------------------------------------- designer

LayoutDesigner::LayoutDesigner(const QList<DesignerColumn> &columns, QWidget *parent) : QWidget(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    m_undo = new QUndoStack(this);
    m_layout = std::make_unique<Report>();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_toolBar = new QToolBar(this);
    outer->addWidget(m_toolBar);
    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    // The columns on the reading side, the page, then the panel.
    auto *columnsBox = new QGroupBox(u"ستون‌ها"_s, this);
    auto *columnsLayout = new QVBoxLayout(columnsBox);
    m_columns = new QListWidget(columnsBox);
    m_columns->setObjectName(u"columns"_s);
    columnsLayout->addWidget(m_columns);
    columnsBox->setMaximumWidth(180);
    body->addWidget(columnsBox);
    // A click or activation on a column arms field placement with the column name held in the
    // item's UserRole data. The next press on a band places the field.
    connect(m_columns, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { arm(Place::Field, item->data(Qt::UserRole).toString()); });
    connect(m_columns, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { arm(Place::Field, item->data(Qt::UserRole).toString()); });

    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The canvas is created without a parent and the scroll area takes it over. relayout sets its
    // size.
    m_canvas = new DesignerCanvas(this);
    m_canvas->setLayoutDirection(Qt::RightToLeft);
    m_scroll->setWidget(m_canvas);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    body->addWidget(m_scroll, 1);

    auto *panel = new QWidget(this);
    panel->setMaximumWidth(240);
    buildPanel(panel);
    body->addWidget(panel);

    // The panel and actions must exist before setColumns and newLayout, because refresh fills the
    // panel and looks up the delete action.
    buildActions();
    // Saving, and undoing or redoing across the saved state, change cleanness, and the panel is
    // refilled when that happens.
    connect(m_undo, &QUndoStack::cleanChanged, this, [this] { updatePanel(); });
    setColumns(columns);
    newLayout();
    resize(1100, 750);
}

LayoutDesigner::~LayoutDesigner()
{
    // The commands refer to the designer; they go first.
    m_undo->clear();
}

void LayoutDesigner::buildActions()
{
    // Each action is added both to the designer and to the toolbar. With
    // WidgetWithChildrenShortcut its keys work while focus is anywhere inside the designer. Its
    // caption is also its object name, which action() looks up.
    auto add = [this](const QString &caption, const QList<QKeySequence> &keys = {}) {
        auto *a = new QAction(caption, this);
        a->setObjectName(caption);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        m_toolBar->addAction(a);
        return a;
    };
    auto *group = new QActionGroup(this);
    // At most one placement tool is checked at a time, and the checked one can be unchecked, which
    // disarms.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const std::pair<QString, Place> places[] = {
        {kLabelTool, Place::Label}, {kLineTool, Place::Line}, {kBoxTool, Place::Box}, {kPictureTool, Place::Picture}};
    for (const auto &[caption, what] : places) {
        QAction *a = add(caption);
        a->setCheckable(true);
        group->addAction(a);
        m_placeActions.append(a);
        connect(a, &QAction::triggered, this, [this, what](bool on) { arm(on ? what : Place::None); });
    }
    m_toolBar->addSeparator();
    connect(add(kDeleteTool), &QAction::triggered, this, &LayoutDesigner::deleteSelection);
    QAction *undo = add(kUndoTool, {QKeySequence::Undo});
    QAction *redo = add(kRedoTool, {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(undo, &QAction::triggered, m_undo, &QUndoStack::undo);
    connect(redo, &QAction::triggered, m_undo, &QUndoStack::redo);
    connect(m_undo, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(m_undo, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(m_undo, &QUndoStack::undoTextChanged, undo, [undo](const QString &t) { undo->setToolTip(kUndoTool + u": "_s + t); });
    connect(m_undo, &QUndoStack::redoTextChanged, redo, [redo](const QString &t) { redo->setToolTip(kRedoTool + u": "_s + t); });
    undo->setEnabled(false);
    redo->setEnabled(false);
    m_toolBar->addSeparator();
    // Edge indices follow the caption order, 0 right, 1 left, 2 top and 3 bottom, matching the
    // cases of alignSelection.
    int edge = 0;
    for (const QString &caption : {kAlignRight, kAlignLeft, kAlignTop, kAlignBottom}) {
        QAction *a = add(caption);
        connect(a, &QAction::triggered, this, [this, edge] { alignSelection(edge); });
        m_alignActions.append(a);
        ++edge;
    }
    m_toolBar->addSeparator();
    QAction *snapTool = add(kSnapTool);
    snapTool->setCheckable(true);
    snapTool->setChecked(true);
    // The grid stays set when snapping is off. snap() and the painted grid both check m_snap.
    connect(snapTool, &QAction::toggled, this, [this](bool on) {
        m_snap = on;
        m_canvas->update();
    });
    m_toolBar->addSeparator();
    connect(add(kSaveTool, {QKeySequence::Save}), &QAction::triggered, this, &LayoutDesigner::requestSave);
}

void LayoutDesigner::buildPanel(QWidget *panel)
{
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(4, 4, 4, 4);

    auto *bandBox = new QGroupBox(u"بخش"_s, panel);
    auto *bf = new QFormLayout(bandBox);
    m_bandName = new QLabel(bandBox);
    bf->addRow(u"نام:"_s, m_bandName);
    m_bandHeight = new QDoubleSpinBox(bandBox);
    m_bandHeight->setObjectName(u"bandHeight"_s);
    m_bandHeight->setRange(0, 800);
    m_bandHeight->setDecimals(1);
    // Typed numbers count when they are complete (Enter or leaving the box).
    m_bandHeight->setKeyboardTracking(false);
    bf->addRow(u"ارتفاع:"_s, m_bandHeight);
    m_newPage = new QComboBox(bandBox);
    m_newPage->setObjectName(u"newPage"_s);
    m_newPage->addItems({u"ندارد"_s, u"پيش از آن"_s, u"پس از آن"_s, u"پيش و پس از آن"_s});
    bf->addRow(u"صفحه جديد:"_s, m_newPage);
    v->addWidget(bandBox);
    // m_filling is set while updatePanel writes these widgets, so those writes don't become edits.
    // Signals that only user action emits (activated, clicked) need no such check.
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this, [this](double h) {
        if (m_filling)
            return;
        // Successive height steps share MergeBandHeight, so they fold into one undo step as long
        // as the band and selection stay the same.
        edit(u"ارتفاع بخش"_s, [&] { band(m_currentBand).height = h; }, MergeBandHeight);
    });
    connect(m_newPage, &QComboBox::activated, this, [this](int index) {
        edit(u"صفحه جديد"_s, [&] { band(m_currentBand).newPage = index; });
    });

    m_itemBox = new QGroupBox(u"قلم و متن"_s, panel);
    auto *f = new QFormLayout(m_itemBox);
    m_text = new QLineEdit(m_itemBox);
    m_text->setObjectName(u"text"_s);
    f->addRow(u"متن:"_s, m_text);
    m_family = new QFontComboBox(m_itemBox);
    m_family->setObjectName(u"family"_s);
    f->addRow(u"قلم:"_s, m_family);
    m_size = new QDoubleSpinBox(m_itemBox);
    m_size->setObjectName(u"size"_s);
    m_size->setRange(0, 200);
    m_size->setDecimals(1);
    m_size->setKeyboardTracking(false);
    // A size of 0 shows the special text and means the item inherits the report's size. Values
    // below 0.5 are stored as 0.
    m_size->setSpecialValueText(u"قلم گزارش"_s);
    f->addRow(u"اندازه:"_s, m_size);
    m_bold = new QCheckBox(u"پررنگ"_s, m_itemBox);
    m_bold->setObjectName(u"bold"_s);
    f->addRow(m_bold);
    m_align = new QComboBox(m_itemBox);
    m_align->setObjectName(u"align"_s);
    m_align->addItems({u"راست"_s, u"وسط"_s, u"چپ"_s});
    f->addRow(u"تراز:"_s, m_align);
    m_canGrow = new QCheckBox(u"چند سطري (بخش بلند مي شود)"_s, m_itemBox);
    m_canGrow->setObjectName(u"canGrow"_s);
    f->addRow(m_canGrow);
    v->addWidget(m_itemBox);
    v->addStretch();

    connect(m_text, &QLineEdit::editingFinished, this, [this] {
        if (m_filling)
            return;
        const QString t = m_text->text();
        edit(u"متن"_s, [&] {
            // Only labels and check boxes in the selection take the text. Other kinds keep theirs.
            for (ReportControl *c : selectedControls())
                if (c->kind == RptKind::Label || c->kind == RptKind::CheckBox)
                    c->text = t;
        });
    });
    connect(m_family, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        if (m_filling)
            return;
        edit(u"قلم"_s, [&] {
            for (ReportControl *c : selectedControls())
                c->family = font.family();
        }, MergeFamily);
    });
    connect(m_size, &QDoubleSpinBox::valueChanged, this, [this](double size) {
        if (m_filling)
            return;
        edit(u"اندازه قلم"_s, [&] {
            for (ReportControl *c : selectedControls())
                c->fontSize = size < 0.5 ? 0 : size;
        }, MergeSize);
    });
    connect(m_bold, &QCheckBox::clicked, this, [this](bool on) {
        edit(u"پررنگ"_s, [&] {
            for (ReportControl *c : selectedControls())
                c->weightBold = on ? 1 : 0;
        });
    });
    connect(m_align, &QComboBox::activated, this, [this](int index) {
        // The first entry is the right side: the leading one of a right-to-left report.
        const bool rtl = m_layout->rightToLeft;
        // The entries are right, centre and left. On a right-to-left report, index 0 maps to
        // Leading and index 2 to Trailing; on a left-to-right report it is the reverse.
        const RptAlign a = index == 1 ? RptAlign::Center
                           : (index == 0) == rtl ? RptAlign::Leading
                                                 : RptAlign::Trailing;
        edit(u"تراز متن"_s, [&] {
            for (ReportControl *c : selectedControls())
                c->align = a;
        });
    });
    connect(m_canGrow, &QCheckBox::clicked, this, [this](bool on) {
        edit(u"چند سطري"_s, [&] {
            for (ReportControl *c : selectedControls()) {
                // Growing and word wrap are always set together.
                c->canGrow = on;
                c->wordWrap = on;
            }
        });
    });
}

// Each entry shows the caption, or the name when the caption is empty, and carries the name as
// UserRole data and as its tooltip. The canvas repaints because field texts come from the
// captions.
void LayoutDesigner::setColumns(const QList<DesignerColumn> &columns)
{
    m_columnDefs = columns;
    m_columns->clear();
    for (const DesignerColumn &c : columns) {
        auto *item = new QListWidgetItem(c.caption.isEmpty() ? c.name : c.caption, m_columns);
        item->setData(Qt::UserRole, c.name);
        item->setToolTip(c.name);
    }
    m_canvas->update();
}

// Names are matched regardless of case. An unknown column is shown by its own name.
QString LayoutDesigner::captionOf(const QString &column) const
{
    for (const DesignerColumn &c : m_columnDefs)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.caption.isEmpty() ? c.name : c.caption;
    return column;
}

// A fresh layout whose page header is 24 points high, detail 20 and page footer 20; the other
// bands keep Report's own heights. The undo history and selection are cleared and the detail band
// becomes current.
void LayoutDesigner::newLayout()
{
    m_layout = std::make_unique<Report>();
    m_layout->pageHeader().height = 24;
    m_layout->detail().height = 20;
    m_layout->pageFooter().height = 20;
    m_undo->clear();
    m_selection.clear();
    m_currentBand = bandOf(RptSectionKind::Detail);
    refresh();
}

// If loading fails, the current layout, history and selection stay as they were, and the loader's
// message is in error. A loaded layout starts with an empty history.
bool LayoutDesigner::load(const QByteArray &bytes, QString *error)
{
    std::unique_ptr<Report> r = LoadReportLayout(bytes, error);
    if (!r)
        return false;
    m_layout = std::move(r);
    m_undo->clear();
    m_selection.clear();
    m_currentBand = bandOf(RptSectionKind::Detail);
    refresh();
    return true;
}

// Empty bytes mean failure, which requestSave relies on.
QByteArray LayoutDesigner::save(QString *error) const
{
    QByteArray out;
    if (!WriteReportLayout(*m_layout, out, error))
        return {};
    return out;
}

bool LayoutDesigner::isModified() const
{
    return !m_undo->isClean();
}

// setClean marks this point in the history as saved before saved is emitted, so isModified turns
// false.
void LayoutDesigner::requestSave()
{
    QString error;
    const QByteArray bytes = save(&error);
    if (bytes.isEmpty()) {
        Report::showMessage(error, TitleText(MessageTitle::System));
        return;
    }
    m_undo->setClean();
    emit saved(bytes);
}

// A linear search of the designer's actions by object name, giving nullptr if none matches.
QAction *LayoutDesigner::action(const QString &caption) const
{
    for (QAction *a : actions())
        if (a->objectName() == caption)
            return a;
    return nullptr;
}

QWidget *LayoutDesigner::canvas() const
{
    return m_canvas;
}

qreal LayoutDesigner::gridSize() const
{
    return m_grid;
}

// A negative size becomes 0, which turns snapping off.
void LayoutDesigner::setGridSize(qreal points)
{
    m_grid = std::max<qreal>(0, points);
    m_canvas->update();
}

qreal LayoutDesigner::scale() const
{
    return kScale;
}

// Rounds to the nearest multiple of the grid. With a 5-point grid, 12.4 gives 10 and 12.6 gives
// 15.
qreal LayoutDesigner::snap(qreal v) const
{
    if (!m_snap || m_grid <= 0)
        return v;
    return std::round(v / m_grid) * m_grid;
}

// Report header, page header, one header and one footer per group, detail, page footer and report
// footer. That is five plus two per group, so 9 with two groups.
int LayoutDesigner::bandCount() const
{
    return 5 + 2 * m_layout->groupCount();
}

// Bands are in print order. With two groups: 0 report header, 1 page header, 2 and 3 the headers
// of group(0) and group(1), 4 detail, 5 group(1)'s footer, 6 group(0)'s footer, 7 page footer, 8
// report footer. Any index past the page footer gives the report footer.
ReportSection &LayoutDesigner::band(int index) const
{
    Report &r = *m_layout;
    const int g = r.groupCount();
    if (index == 0)
        return r.reportHeader();
    if (index == 1)
        return r.pageHeader();
    if (index < 2 + g)
        return r.group(index - 2).header;
    if (index == 2 + g)
        return r.detail();
    if (index < 3 + 2 * g)
        return r.group(g - 1 - (index - 3 - g)).footer; // the innermost footer first
    if (index == 3 + 2 * g)
        return r.pageFooter();
    return r.reportFooter();
}

// Groups are numbered from 1 so a header and its footer share a number. With two groups, index 3
// gives header 2 and index 5 gives footer 2.
QString LayoutDesigner::bandCaption(int index) const
{
    const ReportSection &s = band(index);
    const int g = m_layout->groupCount();
    switch (s.kind()) {
    case RptSectionKind::ReportHeader: return u"سر گزارش"_s;
    case RptSectionKind::PageHeader: return u"سر صفحه"_s;
    case RptSectionKind::GroupHeader: return u"سر گروه %1"_s.arg(index - 1);
    case RptSectionKind::Detail: return u"جزئيات"_s;
    case RptSectionKind::GroupFooter: return u"پاي گروه %1"_s.arg(g - (index - 3 - g));
    case RptSectionKind::PageFooter: return u"پاي صفحه"_s;
    case RptSectionKind::ReportFooter: return u"پاي گزارش"_s;
    }
    return {};
}

// group matters only for group headers and footers, whose sections are matched by address. The
// result is -1 when no band has the kind.
int LayoutDesigner::bandOf(RptSectionKind kind, int group) const
{
    for (int i = 0; i < bandCount(); ++i) {
        const ReportSection &s = band(i);
        if (s.kind() != kind)
            continue;
        if (kind == RptSectionKind::GroupHeader && &s != &m_layout->group(group).header)
            continue;
        if (kind == RptSectionKind::GroupFooter && &s != &m_layout->group(group).footer)
            continue;
        return i;
    }
    return -1;
}

QRect LayoutDesigner::bandRect(int index) const
{
    const int width = int(m_layout->printableWidth() * kScale);
    int y = kMargin;
    for (int i = 0;; ++i) {
        const int body = std::max(6, qRound(band(i).height * kScale));
        if (i == index)
            return QRect(kMargin, y + kStrip, width, body);
        y += kStrip + body;
        if (i >= bandCount() - 1)
            return {};
    }
}

// An out-of-range item gives an empty rectangle. On a right-to-left 500-point page, right 20 and
// width 60 put the left edge at 420, which is pixel 16 + 525 = 541. A line's rectangle spans its
// two ends, widened by 2 pixels.
QRect LayoutDesigner::itemRect(const Item &item) const
{
    if (item.band < 0 || item.band >= bandCount() || item.index < 0
        || item.index >= int(band(item.band).controls().size()))
        return {};
    const ReportControl &c = control(item);
    const QRect body = bandRect(item.band);
    const qreal w = m_layout->printableWidth();
    const bool rtl = m_layout->rightToLeft;
    if (c.kind == RptKind::Line) {
        const QPointF a(kMargin + (rtl ? w - c.right : c.right) * kScale, body.top() + c.top * kScale);
        const QPointF z(kMargin + (rtl ? w - c.right2 : c.right2) * kScale, body.top() + c.top2 * kScale);
        return QRectF(a, z).normalized().toRect().adjusted(-2, -2, 2, 2);
    }
    const qreal left = rtl ? w - c.right - c.width : c.right;
    return QRectF(kMargin + left * kScale, body.top() + c.top * kScale, c.width * kScale, c.height * kScale).toRect();
}

// The item must name an existing control. select() keeps the selection to such items.
ReportControl &LayoutDesigner::control(const Item &item) const
{
    return band(item.band).controls()[std::size_t(item.index)];
}

// Pointers in selection order; the first is the lead that moves and aligns the others.
QList<ReportControl *> LayoutDesigner::selectedControls() const
{
    QList<ReportControl *> out;
    for (const Item &it : m_selection)
        out.append(&control(it));
    return out;
}

// Items that name no existing control are dropped and the order of the rest is kept. This way a
// selection stored in an undo step can't point past a band's end.
void LayoutDesigner::select(const QList<Item> &items)
{
    m_selection.clear();
    for (const Item &it : items)
        if (it.band >= 0 && it.band < bandCount() && it.index >= 0 && it.index < int(band(it.band).controls().size()))
            m_selection.append(it);
}

// The bytes serve both as undo states and for checking whether an edit changed anything.
QByteArray LayoutDesigner::snapshot() const
{
    QByteArray out;
    WriteReportLayout(*m_layout, out);
    return out;
}

// If loading fails, the layout stays as it is and a warning is logged. The band index is clamped
// into the range of bands.
void LayoutDesigner::restore(const QByteArray &bytes, const QList<Item> &selection, int band)
{
    QString error;
    std::unique_ptr<Report> r = LoadReportLayout(bytes, &error);
    if (!r) {
        qWarning("layout designer: %s", qPrintable(error));
        return;
    }
    m_layout = std::move(r);
    m_currentBand = std::clamp(band, 0, bandCount() - 1);
    select(selection);
    refresh();
    emit changed();
}

// Panel, key, toolbar and placement edits all run through here: the change is made in place, the
// bands grow to fit, and commit records one step from the state before it.
void LayoutDesigner::edit(const QString &text, const std::function<void()> &change, int mergeId)
{
    const QByteArray before = snapshot();
    const QList<Item> selection = m_selection;
    const int band = m_currentBand;
    change();
    fitBands();
    commit(text, before, selection, band, mergeId);
}

// An unchanged layout pushes and emits nothing, but the canvas and panel are still refreshed. The
// after selection and band are the current ones.
void LayoutDesigner::commit(const QString &text, const QByteArray &before, const QList<Item> &selectionBefore,
                            int bandBefore, int mergeId)
{
    const QByteArray after = snapshot();
    if (after != before) {
        m_undo->push(new DesignerCommand(this, text, before, after, selectionBefore, m_selection, bandBefore,
                                         m_currentBand, mergeId));
        emit changed();
    }
    refresh();
}

void LayoutDesigner::refresh()
{
    m_canvas->relayout();
    updatePanel();
}

void LayoutDesigner::updatePanel()
{
    m_filling = true;
    const ReportSection &s = band(m_currentBand);
    m_bandName->setText(bandCaption(m_currentBand));
    m_bandHeight->setValue(s.height);
    // The index is clamped to the four entries. Page header and footer can't force new pages, so
    // the box is disabled for them.
    m_newPage->setCurrentIndex(std::clamp(s.newPage, 0, 3));
    m_newPage->setEnabled(s.kind() != RptSectionKind::PageHeader && s.kind() != RptSectionKind::PageFooter);
    const QList<ReportControl *> sel = selectedControls();
    m_itemBox->setEnabled(!sel.isEmpty());
    // Aligning needs a lead and at least one other item.
    for (QAction *a : m_alignActions)
        a->setEnabled(sel.size() > 1);
    if (QAction *a = action(kDeleteTool))
        a->setEnabled(!sel.isEmpty());
    // The item box shows the first selected item's values. An edit made from it applies to every
    // selected item.
    if (!sel.isEmpty()) {
        const ReportControl &c = *sel.first();
        m_text->setText(c.text);
        m_text->setEnabled(c.kind == RptKind::Label || c.kind == RptKind::CheckBox);
        QFont f = c.hasFont ? c.font : m_layout->font;
        if (!c.family.isEmpty())
            f.setFamily(c.family);
        m_family->setCurrentFont(f);
        m_size->setValue(c.fontSize);
        // A negative weightBold inherits, so the box shows the bold of the font the item would
        // use.
        m_bold->setChecked(c.weightBold >= 0 ? c.weightBold == 1 : f.bold());
        const bool rtl = m_layout->rightToLeft;
        m_align->setCurrentIndex(c.align == RptAlign::Center ? 1 : (c.align == RptAlign::Leading) == rtl ? 0 : 2);
        m_canGrow->setChecked(c.canGrow);
    }
    m_filling = false;
    m_canvas->update();
}

void LayoutDesigner::arm(Place what, const QString &column)
{
    m_place = what;
    m_placeColumn = column;
    // Field and None uncheck every placement tool. Any choice other than Field clears the column
    // list, with its signals blocked meanwhile.
    if (what == Place::None || what == Place::Field)
        for (QAction *a : m_placeActions)
            a->setChecked(false);
    if (what != Place::Field) {
        const QSignalBlocker b(m_columns);
        m_columns->clearSelection();
        m_columns->setCurrentRow(-1);
    }
    m_canvas->armed(what != Place::None);
}

namespace {
// A name no control of the layout has yet: `base`, or base with a number.
QString uniqueName(const LayoutDesigner &d, const QString &base)
{
    // taken checks every band, so names are unique across the whole layout.
    auto taken = [&](const QString &name) {
        for (int b = 0; b < d.bandCount(); ++b)
            if (d.band(b).control(name))
                return true;
        return false;
    };
    // base is used as it stands only when it is unused, starts with a letter and doesn't end in a
    // digit. Otherwise the first free name among base1, base2 and so on is used, so a second
    // "label" becomes "label1" and a column "x2" becomes "x21".
    if (!base.isEmpty() && !taken(base) && base.at(0).isLetter() && !base.at(base.size() - 1).isDigit())
        return base;
    for (int n = 1;; ++n)
        if (!taken(base + QString::number(n)))
            return base + QString::number(n);
}
} // namespace

void LayoutDesigner::placeAt(int bandIndex, QPointF point)
{
    const Place what = m_place;
    const QString column = m_placeColumn;
    QImage picture;
    if (what == Place::Picture) {
        const QString file = CurrentPrompts().fileName(u"تصوير (*.png *.jpg *.jpeg *.bmp)"_s, u"png"_s, true, this);
        // The tool is disarmed before the file prompt, so a cancelled or unreadable picture leaves
        // nothing armed.
        arm(Place::None);
        if (file.isEmpty())
            return;
        if (!picture.load(file)) {
            Report::showMessage(u"تصوير «%1» خوانده نشد."_s.arg(file), TitleText(MessageTitle::System));
            return;
        }
    }
    const qreal w = m_layout->printableWidth();
    const bool rtl = m_layout->rightToLeft;
    // The item's reading corner at the point.
    const qreal right = snap(std::clamp(rtl ? w - point.x() : point.x(), 0.0, w));
    const qreal top = snap(std::max<qreal>(0, point.y()));
    QSizeF size(80, 16);
    switch (what) {
    case Place::Label: size = QSizeF(60, 16); break;
    case Place::Box: size = QSizeF(100, 40); break;
    // A picture is 40 points wide, with its height in whole-number proportion: a 300×200 image
    // gives 40 × 200 / 300 = 26.
    case Place::Picture: size = QSizeF(40, 40 * picture.height() / std::max(1, picture.width())); break;
    case Place::Line: size = QSizeF(100, 0); break;
    default: break;
    }
    // The reading-side offset is pulled back so the default width fits on the page. On a 500-point
    // page, a box placed at right 450 starts at 400.
    const qreal r = std::min(right, std::max<qreal>(0, w - size.width()));
    QString text;
    switch (what) {
    case Place::Field: text = u"افزودن %1"_s.arg(captionOf(column)); break;
    case Place::Label: text = u"افزودن برچسب"_s; break;
    case Place::Line: text = u"افزودن خط"_s; break;
    case Place::Box: text = u"افزودن كادر"_s; break;
    case Place::Picture: text = u"افزودن تصوير"_s; break;
    case Place::None: return;
    }
    arm(Place::None);
    // The target band becomes current before edit, so the undo step records it as the after band.
    m_currentBand = bandIndex;
    edit(text, [&] {
        ReportSection &s = band(bandIndex);
        ReportControl *c = nullptr;
        switch (what) {
        case Place::Field:
            c = &s.field(column, r, top, size.width(), size.height()).named(uniqueName(*this, column));
            break;
        case Place::Label:
            c = &s.label(u"برچسب"_s, r, top, size.width(), size.height()).named(uniqueName(*this, u"label"_s));
            break;
        case Place::Line:
            c = &s.line(r, top, r + size.width(), top).named(uniqueName(*this, u"line"_s));
            break;
        case Place::Box:
            c = &s.box(r, top, size.width(), size.height()).named(uniqueName(*this, u"box"_s));
            break;
        case Place::Picture:
            c = &s.image(picture, r, top, size.width(), size.height()).named(uniqueName(*this, u"picture"_s));
            break;
        case Place::None:
            return;
        }
        Q_UNUSED(c);
        // The new control is taken as the last of the band's controls and becomes the only
        // selection.
        m_selection = {Item{bandIndex, int(s.controls().size()) - 1}};
    });
}

void LayoutDesigner::deleteSelection()
{
    if (m_selection.isEmpty())
        return;
    edit(u"حذف"_s, [&] {
        // From the last so that the places of the others hold.
        QList<Item> items = m_selection;
        // Bands are sorted descending, and within each band indices are sorted descending.
        std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) {
            return a.band != b.band ? a.band > b.band : a.index > b.index;
        });
        for (const Item &it : items) {
            auto &controls = band(it.band).controls();
            controls.erase(controls.begin() + it.index);
        }
        m_selection.clear();
    });
}

void LayoutDesigner::moveSelection(qreal dx, qreal dy, bool snapped)
{
    const QList<ReportControl *> sel = selectedControls();
    if (sel.isEmpty())
        return;
    const qreal w = m_layout->printableWidth();
    const bool rtl = m_layout->rightToLeft;
    const ReportControl &lead = *sel.first();
    // dx and dy are canvas directions in points. On a right-to-left page, moving right lowers the
    // distance from the right edge.
    const qreal wantRight = lead.right + (rtl ? -dx : dx);
    const qreal wantTop = lead.top + dy;
    // Only the lead's new place is snapped, and the same offset moves the rest, so the spacing
    // between items is kept.
    qreal dRight = (snapped ? snap(wantRight) : wantRight) - lead.right;
    qreal dTop = (snapped ? snap(wantTop) : wantTop) - lead.top;
    // Everything stays on the page and in its band.
    for (const ReportControl *c : sel) {
        const qreal lo = c->kind == RptKind::Line ? std::min(c->right, c->right2) : c->right;
        const qreal hi = c->kind == RptKind::Line ? std::max(c->right, c->right2) : c->right + c->width;
        const qreal top = c->kind == RptKind::Line ? std::min(c->top, c->top2) : c->top;
        // The offset shrinks to what every item allows. If an item sits at right 10 and the move
        // asks for -30, all items move -10. Moving down is not limited; fitBands grows the band.
        dRight = std::max(dRight, -lo);
        dRight = std::min(dRight, w - hi);
        dTop = std::max(dTop, -top);
    }
    for (ReportControl *c : sel) {
        c->right += dRight;
        c->top += dTop;
        if (c->kind == RptKind::Line) {
            c->right2 += dRight;
            c->top2 += dTop;
        }
    }
}

void LayoutDesigner::resizeSelection(qreal dWidth, qreal dHeight)
{
    const qreal w = m_layout->printableWidth();
    // With a 5-point grid, a 7-point-wide box shrunk by 10 snaps to -5 and is held at 5. Widths
    // also stop at the page's far edge.
    const qreal least = m_grid > 0 ? m_grid : 2;
    for (ReportControl *c : selectedControls()) {
        if (c->kind == RptKind::Line) {
            // The far end moves; dWidth is away from the reading edge either way.
            c->right2 = std::clamp(snap(c->right2 + dWidth), 0.0, w);
            c->top2 = std::max<qreal>(0, snap(c->top2 + dHeight));
            continue;
        }
        c->width = std::clamp(snap(c->width + dWidth), least, std::max(least, w - c->right));
        c->height = std::max(least, snap(c->height + dHeight));
    }
}

void LayoutDesigner::alignSelection(int edge)
{
    // Lines in the selection are left alone. The lead is the first selected item; a plain press on
    // an already selected item makes it the lead.
    if (m_selection.size() < 2)
        return;
    const QString texts[] = {kAlignRight, kAlignLeft, kAlignTop, kAlignBottom};
    edit(texts[std::clamp(edge, 0, 3)], [&] {
        const QList<ReportControl *> sel = selectedControls();
        const ReportControl &lead = *sel.first();
        const qreal w = m_layout->printableWidth();
        const bool rtl = m_layout->rightToLeft;
        // left() and setLeft() measure from the page's left, so "right" is the physical right in
        // both reading directions. Edge 0 meets the lead's right edge: a lead at left 100 and 60
        // wide puts a 40-wide item at left 120.
        auto left = [&](const ReportControl &c) { return rtl ? w - c.right - c.width : c.right; };
        auto setLeft = [&](ReportControl &c, qreal x) { c.right = rtl ? w - x - c.width : x; };
        for (ReportControl *c : sel.mid(1)) {
            if (c->kind == RptKind::Line)
                continue;
            switch (edge) {
            case 0: setLeft(*c, left(lead) + lead.width - c->width); break;
            case 1: setLeft(*c, left(lead)); break;
            case 2: c->top = lead.top; break;
            default: c->top = lead.top + lead.height - c->height; break;
            }
            // An aligned item is pulled back onto the page if it would stick out.
            c->right = std::clamp(c->right, 0.0, std::max(0.0, w - c->width));
            c->top = std::max<qreal>(0, c->top);
        }
    });
}

void LayoutDesigner::fitBands()
{
    // A band holds its items: it grows under the lowest.
    for (int b = 0; b < bandCount(); ++b) {
        ReportSection &s = band(b);
        for (const ReportControl &c : s.controls()) {
            const qreal bottom = c.kind == RptKind::Line ? std::max(c.top, c.top2) : c.top + c.height;
            s.height = std::max(s.height, bottom);
        }
    }
}
