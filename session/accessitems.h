#pragma once
// The access items screens ask for besides the menu items: the tables of
// their data views, their tabs and buttons with rights of their own, and the
// login-time alerts. Each is registered in the common database like the menu
// items, so that it can be granted, and shows in the user-administration
// tree under its screen.

#include "db/provision.h"

#include <QList>
#include <QString>

struct ScreenAccessItem {
    enum class Kind {
        Table,  // a data view's table (its rights are the view's rights)
        Button, // a button with a right of its own
        Alert,  // a login-time alert
    };
    const char16_t *name;    // the access item's name
    const char16_t *caption; // as the administrator reads it
    Kind kind;
    const char16_t *screen;  // the form that asks for it
    const char16_t *screenCaption;

    QString nameText() const { return QString::fromUtf16(name); }
    QString captionText() const { return QString::fromUtf16(caption); }
    QString screenText() const { return QString::fromUtf16(screen); }
    QString screenCaptionText() const { return QString::fromUtf16(screenCaption); }
    // The item's type in the access-item table ("Tbl", "Btn", "Alr").
    QString typeText() const;
};

// In screen order; a name stands once.
const QList<ScreenAccessItem> &ScreenAccessItems();

// Every access item with its caption and type ("Mnu" for the menu items),
// menu items first: what the program registers in the common database.
QList<AccessItemDef> AllAccessItems();
