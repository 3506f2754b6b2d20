/*
 * Tunes frames of option buttons: each group box holding radio buttons directly gets a
 * FrameCaption label laid over its own title, and its radio buttons are filled with the colour
 * behind the frame. ChangeCtlContainer first clears earlier tuning through RollbackTuning, then
 * numbers and tunes the frames one by one. Each FrameCaption keeps itself matched to its frame by
 * filtering the frame's resize, font, palette, style and direction events. Tuning elements are
 * recognised only by their object-name prefixes, and RollbackTuning, ChangeContainer and the
 * data-view pass all find them that way. backgroundBehind supplies the one colour used for both
 * the caption fill and the radio buttons.
 */
#include "ui/clsmanifest.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

bool isTuningElement(const QObject *o)
{
    // Matches the names built by labelName and pictureName; any other widget whose name starts the
    // same way is treated as tuning too and will be deleted or skipped with it.
    const QString n = o->objectName();
    return n.startsWith(QLatin1String("FrameTuning_lbl")) || n.startsWith(QLatin1String("FrameTuning_pic"));
}

bool holdsRadioDirectly(const QWidget *w)
{
    // Only direct children count, so radio buttons inside a nested panel of the frame leave the
    // frame itself untuned.
    return !w->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly).isEmpty();
}

// Where the group box draws its own title (empty when it has none).
QRect titleRect(const QGroupBox *frame)
{
    if (frame->title().isEmpty())
        return QRect();
    // The option is filled as the group box fills it for its own painting, so the style returns
    // the label rectangle it will really draw the title in.
    QStyleOptionGroupBox opt;
    opt.initFrom(frame);
    opt.text = frame->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = frame->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (frame->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    opt.features = frame->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    return frame->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, frame);
}

// A radio button painted in a given colour.
void paintRadio(QRadioButton *radio, const QColor &color)
{
    // Both the background role and Window are set, and auto-fill makes the button draw that colour
    // instead of letting its parent show through.
    QPalette p = radio->palette();
    p.setColor(radio->backgroundRole(), color);
    p.setColor(QPalette::Window, color);
    radio->setPalette(p);
    radio->setAutoFillBackground(true);
}

// The caption of a tuned frame, laid over the group box's own title.
class FrameCaption : public QLabel {
public:
    FrameCaption(QGroupBox *frame, int index, bool withText) : QLabel(frame), m_frame(frame)
    {
        setObjectName(ClsManiFest::labelName(index));
        // A flat frame still gets a label, empty, which paints over the title and so hides it.
        setText(withText ? frame->title() : QString());
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        // Clicks pass through to the group box below, so a checkable frame's box stays usable
        // under the caption.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        follow();
        // From here on the label follows its frame; as a child of the frame it is destroyed with
        // it.
        frame->installEventFilter(this);
        show();
        // Raised above the frame's other children so the title stays covered.
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_frame) {
            switch (event->type()) {
            case QEvent::Resize:
            case QEvent::FontChange:
            case QEvent::PaletteChange:
            case QEvent::StyleChange:
            case QEvent::LayoutDirectionChange:
                follow();
                break;
            default:
                break;
            }
        }
        // Events are never consumed; the frame still handles them itself.
        return QLabel::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        // Hides the group box's own title under the colour behind the frame.
        if (!m_cover.isEmpty()) {
            // The fill colour is read at paint time, so the update() calls in
            // ChangeCtlContainer_DataView are enough to show a new colour around the frame.
            QPainter p(this);
            p.fillRect(rect(), ClsManiFest::backgroundBehind(m_frame));
        }
        QLabel::paintEvent(event);
    }

private:
    // Text colour, direction and font of the frame; right-aligned at the top.
    void follow()
    {
        QFont f = m_frame->font();
        f.setUnderline(true);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, m_frame->palette().color(QPalette::WindowText));
        setPalette(p);
        setLayoutDirection(m_frame->layoutDirection());

        constexpr int kRightMargin = 5;
        // Recomputed on every call, since size, font and style all move the title.
        m_cover = titleRect(m_frame);
        const QSize hint = sizeHint();
        const int right = m_frame->width() - kRightMargin;
        // Example: frame 200 wide, hint 60x16, title at (120,2,70,14): right is 195, r starts as
        // (135,2,60,16), the union spans x 120 to 194 and y 2 to 17, and the right edge is pushed
        // to 195, so the label covers the whole title and holds the caption text.
        QRect r(right - hint.width(), m_cover.isEmpty() ? 0 : m_cover.top(), hint.width(), hint.height());
        if (!m_cover.isEmpty()) {
            r = r.united(m_cover);
            r.setRight(qMax(r.right(), right));
        }
        setGeometry(r);
        update();
    }

    QGroupBox *m_frame;
    QRect m_cover;
};

} // namespace

ClsManiFest::ClsManiFest(QObject *parent) : QObject(parent) {}

ClsManiFest &ClsManiFest::instance()
{
    // Created on first call and kept for the program's life.
    static ClsManiFest one;
    return one;
}

QColor ClsManiFest::backgroundBehind(const QWidget *w)
{
    const QWidget *at = w;
    // Climbs while the widget does not fill its own background, stopping at a window or at the
    // top; a null argument gives an invalid QColor.
    while (at && !at->autoFillBackground() && !at->isWindow() && at->parentWidget())
        at = at->parentWidget();
    if (!at)
        return QColor();
    return at->palette().color(at->backgroundRole());
}

int ClsManiFest::ChangeCtlContainer(QWidget *form, bool haveBorderStyle)
{
    if (!form)
        return 0;
    // Removing first keeps one label per frame and restarts the numbering at 1 on every call.
    RollbackTuning(form);
    int index = 0;
    // The list is taken once before tuning starts; each frame holding a radio button directly gets
    // the next number, so the return value equals the last number given.
    for (QGroupBox *frame : form->findChildren<QGroupBox *>())
        if (holdsRadioDirectly(frame))
            FrameTuning(form, frame, ++index, haveBorderStyle);
    return index;
}

void ClsManiFest::RollbackTuning(QWidget *form)
{
    if (!form)
        return;
    // Pointers are gathered first and guarded, so if deleting one element also destroys another
    // that was its child, the second entry reads null and deleting null does nothing.
    QList<QPointer<QWidget>> doomed;
    for (QWidget *w : form->findChildren<QWidget *>())
        if (isTuningElement(w))
            doomed << w;
    for (const QPointer<QWidget> &w : doomed)
        delete w.data();
}

void ClsManiFest::FrameTuning(QWidget *form, QGroupBox *frame, int index, bool haveBorder)
{
    Q_UNUSED(haveBorder)
    if (!form || !frame || (frame != form && !form->isAncestorOf(frame)))
        return;
    // Only this frame's own earlier caption is removed; the tuning of other frames stays.
    for (QWidget *old : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (isTuningElement(old))
            delete old;
    // A frame without border shows no caption.
    new FrameCaption(frame, index, !frame->isFlat());
    // The radio buttons get the colour behind the frame, the same colour the caption fills with.
    const QColor behind = backgroundBehind(frame);
    for (QRadioButton *radio : frame->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        paintRadio(radio, behind);
}

void ClsManiFest::ChangeContainer(QWidget *form, QWidget *oldContainer, QWidget *newContainer)
{
    if (!form || !oldContainer || !newContainer || oldContainer == newContainer)
        return;
    // Both containers must be the window itself or inside it.
    auto inForm = [form](QWidget *w) { return w == form || form->isAncestorOf(w); };
    if (!inForm(oldContainer) || !inForm(newContainer))
        return;
    // Skipped: the new container and anything holding it (moving those would make the new
    // container its own descendant), separate windows, and tuning captions.
    for (QWidget *w : oldContainer->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // A frame's tuning caption stays with its frame.
        if (w == newContainer || w->isWindow() || w->isAncestorOf(newContainer) || isTuningElement(w))
            continue;
        // Read before setParent, which hides a reparented widget; the old geometry is reused as
        // coordinates inside the new container, and a layout there, if any, takes over placement
        // afterwards.
        const bool shown = !w->isHidden();
        const QRect place = w->geometry();
        w->setParent(newContainer);
        w->setGeometry(place);
        if (newContainer->layout())
            newContainer->layout()->addWidget(w);
        w->setVisible(shown);
    }
}

void ClsManiFest::ChangeCtlContainer_DataView(QWidget *form)
{
    if (!form)
        return;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        // Group boxes are included here as well; only widgets holding radio buttons directly are
        // touched.
        if (isTuningElement(w) || !holdsRadioDirectly(w))
            continue;
        // A panel of option buttons follows the colour around it.
        if (!qobject_cast<QGroupBox *>(w) && w->autoFillBackground() && w->parentWidget()) {
            // A filled container that is not a group box takes the colour seen behind its parent;
            // for example, a white panel on a grey form turns grey.
            const QColor around = backgroundBehind(w->parentWidget());
            if (w->palette().color(w->backgroundRole()) != around) {
                QPalette p = w->palette();
                p.setColor(w->backgroundRole(), around);
                w->setPalette(p);
            }
        }
        // Read after any recolouring above, so the radio buttons match the container's new colour.
        const QColor behind = backgroundBehind(w);
        for (QRadioButton *radio : w->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            paintRadio(radio, behind);
    }
    // Captions repaint with the colour now behind their frames; their position is not recomputed
    // here.
    for (QWidget *w : form->findChildren<QWidget *>())
        if (isTuningElement(w))
            w->update();
}
