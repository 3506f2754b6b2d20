#pragma once
// The keyboard as a user types: every character a key press and release
// carrying its text (Persian letters and digits included).

#include <QString>
#include <Qt>

class QWidget;

// Every character to one widget.
void TypeText(QWidget *target, const QString &text);
// Each character to whatever holds the focus at that moment, so that a
// control's own focus moves (a date's boxes, a grid cell's editor) decide
// where the next key lands. ASCII characters arrive with their key codes.
void TypeIntoFocus(const QString &text);
// One key (with modifiers) to the widget holding the focus.
void PressInFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
