#pragma once
// How every screen looks: the workstation's background colour and font
// (settings "FormBackColor", "gFontName", "gFontSize" under ZOQ/Personnel),
// the fonts of a window's controls, and its place in the main window.

#include <QColor>
#include <QString>
#include <QVariant>

class QApplication;
class QStyle;
class QWidget;

// Colours are kept as Windows colour numbers (red in the lowest byte).
QColor ColorFromNumber(qint64 number);
qint64 NumberFromColor(const QColor &color);

// The settings file (tests, a site's shared file) and the file of the
// machine-wide values; empty: the platform's per-user and machine-wide
// stores under ZOQ/Personnel (a user file without a machine file: none).
void SetAppearanceSettingsFile(const QString &path, const QString &machinePath = QString());
// A value: the user's own, else the machine-wide one, else the built-in
// default, which is then written to the user's store (only that value). A
// store that cannot be written still answers.
QString ReadSetting(const QString &valueName);
bool WriteSetting(const QString &valueName, const QString &value);

struct StoredLook {
    qint64 backColor = 0; // 0 until first read
    QString fontName;
    int fontSize = 8;
};
StoredLook &StoredAppearance();
// Forgets what was read (tests; the settings screen after saving).
void ResetStoredAppearance();

// Fonts of a window's controls: buttons, combos, check and option buttons,
// lists in the window font; grids white with a pale alternate colour;
// frames and tab pages in the stored background colour.
void ApplyStandardFonts(QWidget *window, const QString &windowFont, const QString &textBoxFont, const QString &labelFont);
// What every screen calls while loading: centred in the main window area,
// standard fonts, the stored background colour.
void SetupChildForm(QWidget *window, QWidget *mainArea = nullptr);
void CenterInMainWindow(QWidget *window, QWidget *mainArea);
// Persian fonts the old screens name ("Tahoma", "Nazanin", "Zar") are drawn
// with an installed Persian font when they are missing.
void InstallFontSubstitutes();

// The program's look: right to left, an installed Persian font, and the
// standard style whose text-box frames are drawn once a size and state and
// kept (a details panel redraws dozens of boxes on every move).
void ApplyProgramLook(QApplication &app);
// That style, for a widget or a test of its own.
QStyle *NewProgramStyle();
