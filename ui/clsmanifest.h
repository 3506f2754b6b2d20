#pragma once
// Layout tuning of a window's frames of option buttons. Every group box that
// directly holds radio buttons gets one caption label, "FrameTuning_lbl<n>"
// (n counts the tuned frames of the window from 1, in the window's widget
// order), laid over the group box's own title: the frame's title, underlined,
// right-aligned near the frame's right edge, in the frame's text colour and
// direction, on the colour behind the frame. A frame without border (a flat
// group box) keeps no caption: its label is empty and covers the title. The
// radio buttons of a tuned frame are painted in the colour behind them.
//
// Tuning is idempotent: ChangeCtlContainer first removes earlier tuning, so a
// window tuned twice still has one label per frame. Radio buttons inside a
// nested widget of a frame do not make the frame tuned.
//
// Windows are tuned when they are laid out; data-view screens call
// ChangeCtlContainer_DataView after each command, when the details panel may
// have changed colour.

#include <QColor>
#include <QObject>
#include <QString>

class QGroupBox;
class QWidget;

class ClsManiFest : public QObject {
    Q_OBJECT

public:
    explicit ClsManiFest(QObject *parent = nullptr);
    // The one instance the program uses.
    static ClsManiFest &instance();

    static QString pictureName(int index) { return QStringLiteral("FrameTuning_pic%1").arg(index); }
    static QString labelName(int index) { return QStringLiteral("FrameTuning_lbl%1").arg(index); }

    // Removes earlier tuning of the window, then tunes every group box that
    // directly holds at least one radio button. Returns the number tuned.
    // `haveBorderStyle` is taken for the callers' sake: group boxes draw
    // their own border.
    int ChangeCtlContainer(QWidget *form, bool haveBorderStyle = false);
    // Removes every tuning element of the window.
    void RollbackTuning(QWidget *form);
    // Tunes one frame as number `index` (replacing earlier tuning of that frame).
    void FrameTuning(QWidget *form, QGroupBox *frame, int index, bool haveBorder);
    // Moves every widget directly inside `oldContainer` into `newContainer`
    // (both within the window), keeping position and visibility.
    void ChangeContainer(QWidget *form, QWidget *oldContainer, QWidget *newContainer);
    // After a data-view command: containers of radio buttons that are not
    // group boxes take the colour of what is behind them, and every radio
    // button of the window takes the colour of its container.
    void ChangeCtlContainer_DataView(QWidget *form);

    // The colour a widget is seen on: its own when it fills its background,
    // else that of the nearest ancestor that does (or the window's).
    static QColor backgroundBehind(const QWidget *w);
};
