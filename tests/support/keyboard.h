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

class QComboBox;
class QTableView;

// The column of a data-view grid that shows a field (-1 when none).
int GridColumnOf(QTableView *view, const QString &field);
// A click on the cell of a row that shows a field (the test fails when the
// grid has no such column).
void ClickGridCell(QTableView *view, int row, const QString &field);
// Typed over that cell as a clerk does: a click, Ctrl+A, the text, Enter.
void TypeInGridCell(QTableView *view, int row, const QString &field, const QString &text);
// An entry of a combo's list chosen by keys: the list opened with a click,
// Home, `downs` times Down, Enter.
void ChooseInCombo(QComboBox *combo, int downs);
