/*
 * Opens help pages from the help folder under the program folder in one shared right-to-left
 * browser window, which is rebuilt when the owner changes.
 */
#include "ui/help.h"

#include "session/globals.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

QString HelpFolder()
{
    return QDir(Globals().programFolder).filePath(QStringLiteral("help"));
}

namespace {

QPointer<QWidget> &helpOwner()
{
    // A QPointer, so a destroyed owner reads as null.
    static QPointer<QWidget> owner;
    return owner;
}

} // namespace

void SetHelpOwner(QWidget *owner) { helpOwner() = owner; }

bool ShowHelpTopic(const QString &topic)
{
    const QString relative = QString(topic).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = QDir(HelpFolder()).filePath(relative);
    // Backslashes become slashes first, so "Html\\city.htm" resolves; any ".." and anything that
    // is not an existing file return false without opening a window.
    if (relative.contains(QLatin1String("..")) || !QFileInfo(path).isFile())
        return false;
    static QPointer<QTextBrowser> window;
    // A window made for another owner is replaced, so the new one belongs to the current owner.
    if (window && window->parentWidget() != helpOwner()) {
        window->close();
        delete window;
    }
    if (!window) {
        // A window of its own that belongs to the main window: it closes
        // with the program instead of keeping it alive.
        window = new QTextBrowser(helpOwner());
        window->setWindowFlag(Qt::Window);
        // Closing deletes the window and nulls the pointer, so the next topic builds a fresh one.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QStringLiteral("helpWindow"));
        window->setLayoutDirection(Qt::RightToLeft);
        window->setOpenExternalLinks(false);
        window->resize(700, 550);
    }
    // Relative links and images in the page resolve inside the help folder.
    window->setSearchPaths({HelpFolder()});
    window->setSource(QUrl::fromLocalFile(path));
    window->setWindowTitle(window->documentTitle().isEmpty() ? QStringLiteral("راهنما") : window->documentTitle());
    window->show();
    window->raise();
    return true;
}
