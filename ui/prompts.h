#pragma once
// Every message box, yes/no question and common dialog (file name, a line
// of text, colour, font, opening a file with its program) of the program goes through one
// Prompts object. The program runs with DialogPrompts; tests install a
// recording one and answer in its place. Installing also routes the
// messages of the layers below the screens (the session's ShowMessage, the
// report engine) to the same object.

#include "session/messages.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

class QUrl;
class QWidget;

class Prompts {
public:
    virtual ~Prompts();
    // A message box; returns the answer (AnswerOk ...).
    virtual int message(const QString &text, int buttons, const QString &title, QWidget *parent = nullptr) = 0;
    // Yes or No, No the default; true for Yes.
    virtual bool question(const QString &text, const QString &title, QWidget *parent = nullptr) = 0;
    // A file name; `filter` as Qt writes it ("Excel (*.xlsx);;HTML (*.htm)"),
    // `defaultSuffix` ("xlsx", no dot) added to a name without one. Empty
    // when the dialog was left without a name.
    virtual QString fileName(const QString &filter, const QString &defaultSuffix, bool open, QWidget *parent = nullptr) = 0;
    // Opens a file with its program, or a folder in the file manager.
    virtual bool openUrl(const QUrl &url) = 0;
    // A line of text; nullopt when cancelled.
    virtual std::optional<QString> text(const QString &title, const QString &label, QWidget *parent = nullptr) = 0;
    virtual std::optional<QColor> color(const QColor &current, const QString &title, QWidget *parent = nullptr) = 0;
    virtual std::optional<QFont> font(const QFont &current, const QString &title, QWidget *parent = nullptr) = 0;
};

// The real dialogs, right to left.
class DialogPrompts : public Prompts {
public:
    int message(const QString &text, int buttons, const QString &title, QWidget *parent = nullptr) override;
    bool question(const QString &text, const QString &title, QWidget *parent = nullptr) override;
    QString fileName(const QString &filter, const QString &defaultSuffix, bool open, QWidget *parent = nullptr) override;
    bool openUrl(const QUrl &url) override;
    std::optional<QString> text(const QString &title, const QString &label, QWidget *parent = nullptr) override;
    std::optional<QColor> color(const QColor &current, const QString &title, QWidget *parent = nullptr) override;
    std::optional<QFont> font(const QFont &current, const QString &title, QWidget *parent = nullptr) override;

private:
    QString m_lastFolder; // the file dialog keeps its place
};

// The prompts in use (DialogPrompts until others are installed).
Prompts &CurrentPrompts();
// Installs prompts (not owned) and returns the ones in place before.
// nullptr: the screens' dialogs again, and the messages of the layers below
// on standard error.
Prompts *InstallPrompts(Prompts *prompts);

// "Name (*.x)|*.x|Other (*.y)|*.y" (the report window's form) as a Qt filter.
QString QtFileFilter(const QString &pipeFilter);
