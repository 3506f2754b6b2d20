/*
 * Implements the real dialogs behind Prompts and the switch that decides which Prompts object
 * answers. CurrentPrompts returns the installed object or else a single static DialogPrompts.
 * InstallPrompts also points the session's message handler and the report engine's hook at
 * whatever CurrentPrompts returns at the moment each message arrives.
 */
#include "ui/prompts.h"

#include "report/report.h"
#include "session/globals.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>

Prompts::~Prompts() = default;

namespace {

// With no parent given, the dialog belongs to whichever window is active.
QWidget *parentOr(QWidget *parent) { return parent ? parent : QApplication::activeWindow(); }

} // namespace

int DialogPrompts::message(const QString &text, int buttons, const QString &title, QWidget *parent)
{
    // Without a widget application (a console run) nothing can be shown: the text goes to standard
    // error and the answer is always OK, so the caller never blocks.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s\n", qPrintable(title.isEmpty() ? text : title + QStringLiteral(": ") + text));
        return AnswerOk;
    }
    QMessageBox box(parentOr(parent));
    box.setLayoutDirection(Qt::RightToLeft);
    box.setWindowTitle(title.isEmpty() ? TitleText(MessageTitle::SystemMessage) : title);
    box.setText(text);
    static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Question, QMessageBox::Warning,
                                              QMessageBox::Information};
    // The table's order is no icon, critical, question, warning, information, indexed by what
    // IconOfButtons returns.
    box.setIcon(icons[int(IconOfButtons(buttons))]);
    // The low four bits choose the buttons: 1 gives OK and Cancel, 4 gives Yes and No, anything
    // else OK alone; for example 0x24 & 0x0F is 4.
    switch (buttons & 0x0F) {
    case 1:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case 4:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return AnswerCancel;
    case QMessageBox::Yes:
        return AnswerYes;
    case QMessageBox::No:
        return AnswerNo;
    // OK, and any other way the box ends, answers AnswerOk.
    default:
        return AnswerOk;
    }
}

bool DialogPrompts::question(const QString &text, const QString &title, QWidget *parent)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parentOr(parent));
    box.setLayoutDirection(Qt::RightToLeft);
    // No is the default, so Enter declines.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString DialogPrompts::fileName(const QString &filter, const QString &defaultSuffix, bool open, QWidget *parent)
{
    QFileDialog dialog(parentOr(parent));
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setNameFilter(filter);
    // Dots are stripped: ".xlsx" becomes "xlsx".
    dialog.setDefaultSuffix(QString(defaultSuffix).remove(QLatin1Char('.')));
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!m_lastFolder.isEmpty())
        dialog.setDirectory(m_lastFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString name = dialog.selectedFiles().constFirst();
    // The chosen file's folder is where the next dialog opens, for the life of this DialogPrompts.
    m_lastFolder = QFileInfo(name).absolutePath();
    return name;
}

bool DialogPrompts::openUrl(const QUrl &url) { return QDesktopServices::openUrl(url); }

std::optional<QString> DialogPrompts::text(const QString &title, const QString &label, QWidget *parent)
{
    QInputDialog dialog(parentOr(parent));
    dialog.setLayoutDirection(Qt::RightToLeft);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QColor> DialogPrompts::color(const QColor &current, const QString &title, QWidget *parent)
{
    const QColor c = QColorDialog::getColor(current, parentOr(parent), title);
    // QColorDialog returns an invalid colour when cancelled.
    if (!c.isValid())
        return std::nullopt;
    return c;
}

std::optional<QFont> DialogPrompts::font(const QFont &current, const QString &title, QWidget *parent)
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, current, parentOr(parent), title);
    if (!ok)
        return std::nullopt;
    return f;
}

namespace {

Prompts *&installed()
{
    static Prompts *p = nullptr;
    return p;
}

} // namespace

Prompts &CurrentPrompts()
{
    // A null installed pointer falls back to the one static DialogPrompts.
    if (Prompts *p = installed())
        return *p;
    static DialogPrompts dialogs;
    return dialogs;
}

Prompts *InstallPrompts(Prompts *prompts)
{
    Prompts *old = installed();
    installed() = prompts;
    // The layers below the screens speak through the same prompts; without
    // prompts installed they write to standard error as before.
    if (prompts) {
        // The lambdas look up CurrentPrompts when called, so a later InstallPrompts takes effect
        // without reinstalling the handlers.
        SetMessageHandler([](const QString &text, int buttons, const QString &title) { return CurrentPrompts().message(text, buttons, title); });
        Report::messageHook() = [](const QString &text, const QString &title) { CurrentPrompts().message(text, MsgInformation, title); };
    } else {
        SetMessageHandler({});
        Report::messageHook() = nullptr;
    }
    return old;
}

QString QtFileFilter(const QString &pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    // A single part is taken to be a Qt filter already and is returned unchanged.
    if (parts.size() < 2)
        return pipeFilter;
    QStringList out;
    // Parts are read as description and pattern pairs, and an odd last part is dropped. Example:
    // "Excel|*.xlsx|HTML (*.htm)|*.htm" gives "Excel (*.xlsx);;HTML (*.htm)", the second
    // description kept as is because it already has "(".
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out.append(parts[i].contains(QLatin1Char('(')) ? parts[i] : QStringLiteral("%1 (%2)").arg(parts[i], parts[i + 1]));
    return out.join(QStringLiteral(";;"));
}
