#pragma once
// The menu bar of the main window as data: name (also the access item),
// caption, parent item (empty: a top-level menu), shortcut, what it does.

#include <QList>
#include <QString>

struct MenuItemSpec {
    enum class Kind {
        Submenu,   // opens its submenu
        Separator,
        Screen,    // opens `target` as a child window
        Report,    // shows the report `target` directly
        Disabled,  // shown disabled, nothing enables it
        NoAction,
        Cascade,   // arranges the child windows
        Exit,      // closes the main window
    };
    const char16_t *name;
    const char16_t *caption;
    const char16_t *parent;
    const char16_t *shortcut;
    Kind kind;
    const char16_t *target;

    QString nameText() const { return QString::fromUtf16(name); }
    QString captionText() const { return QString::fromUtf16(caption); }
    QString parentText() const { return QString::fromUtf16(parent); }
    QString shortcutText() const { return QString::fromUtf16(shortcut); }
    QString targetText() const { return QString::fromUtf16(target); }
};

const QList<MenuItemSpec> &MenuTable();
