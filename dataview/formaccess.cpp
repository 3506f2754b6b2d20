/*
 * Applies a user's right to a screen. Kind 1 gives the data view a right looked up by its table
 * name. Kind 0 splits the screen's own right and enables its command buttons by name. With
 * skipLookup, both kinds use the fixed right 8 instead of a lookup.
 */
#include "dataview/formaccess.h"

#include "dataview/cxdataview.h"
#include "security/access.h"
#include "session/globals.h"

#include <QAbstractButton>

void SetFormAccess(QWidget *screen, int kind, CXDataView *dataView, bool skipLookup)
{
    if (kind == 1) {
        // A kind 1 call without a data view does nothing and shows no message.
        if (dataView)
            dataView->setAccessRight(skipLookup ? 8 : GetAccessRight(dataView->TableName()));
        return;
    }
    // Any other kind, or kind 0 without a screen, only shows the error.
    if (kind != 0 || !screen) {
        ShowMessage(QStringLiteral("Error in Users Access !!! "), 0);
        return;
    }
    const int right = skipLookup ? 8 : GetAccessRight(screen->objectName());
    const SplitRight r = SplitRights(right);
    auto button = [screen](const char *name) { return screen->findChild<QAbstractButton *>(QString::fromLatin1(name)); };
    if (auto *b = button("cmdNewRecord"))
        b->setEnabled(r.add);
    if (auto *b = button("cmdEdit"))
        b->setEnabled(r.edit);
    if (auto *b = button("cmdDelete"))
        b->setEnabled(r.remove);
    // Save and abort stay enabled when either adding or editing is allowed.
    for (const char *name : {"cmdabort", "cmdSave"})
        if (auto *b = button(name))
            b->setEnabled(r.add || r.edit);
}
