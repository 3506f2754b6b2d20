/*
 * Applies a user's access rights to a screen and opens help pages. Kind 1 gives a data view the
 * right of its table. Kind 0 looks up the right by the screen's object name, splits it, and
 * enables the add, edit, delete, save and abort buttons by object name. Any other kind, or a null
 * screen, only shows an error message.
 */
#include "formaccess.h"

#include "access.h"
#include "cxdataview.h"
#include "globals.h"

#include <QAbstractButton>
#include <QPointer>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>

void SetFormAccess(QWidget *screen, int kind, CXDataView *dataView, bool skipLookup)
{
    if (kind == 1) {
        if (dataView)
            dataView->setAccessRight(skipLookup ? 8 : GetAccessRight(dataView->TableName()));
        return;
    }
    if (kind != 0 || !screen) {
        ShowMessage(QStringLiteral("Error in Users Access !!! "), 0);
        return;
    }
    const int right = skipLookup ? 8 : GetAccessRight(screen->objectName());
    const SplitRight r = SplitRights(right);
    // Buttons are found among the screen's children by object name; a missing button is skipped.
    auto button = [screen](const char *name) { return screen->findChild<QAbstractButton *>(QString::fromLatin1(name)); };
    if (auto *b = button("cmdNewRecord"))
        b->setEnabled(r.add);
    if (auto *b = button("cmdEdit"))
        b->setEnabled(r.edit);
    if (auto *b = button("cmdDelete"))
        b->setEnabled(r.remove);
    for (const char *name : {"cmdabort", "cmdSave"})
        if (auto *b = button(name))
            b->setEnabled(r.add || r.edit);
}

QString HelpFolder()
{
    return QDir(Globals().programFolder).filePath(QStringLiteral("help"));
}

bool ShowHelpTopic(const QString &topic)
{
    // Backslashes become slashes so topics written with '\' resolve. A topic containing ".." or
    // not naming an existing file under the help folder returns false and opens nothing.
    const QString relative = QString(topic).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = QDir(HelpFolder()).filePath(relative);
    if (relative.contains(QLatin1String("..")) || !QFileInfo(path).isFile())
        return false;
    // One browser is shared by every call. WA_DeleteOnClose deletes it when closed, the QPointer
    // then turns null, and the next call builds a new one.
    static QPointer<QTextBrowser> window;
    if (!window) {
        window = new QTextBrowser;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QStringLiteral("helpWindow"));
        window->setLayoutDirection(Qt::RightToLeft);
        window->setOpenExternalLinks(false);
        window->resize(700, 550);
    }
    window->setSearchPaths({HelpFolder()});
    window->setSource(QUrl::fromLocalFile(path));
    window->setWindowTitle(window->documentTitle().isEmpty() ? QStringLiteral("راهنما") : window->documentTitle());
    window->show();
    window->raise();
    return true;
}
