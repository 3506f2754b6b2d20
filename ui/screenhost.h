#pragma once
// What a screen may ask of the window it lives in, and the registry of
// screens by form name. The main window implements ScreenHost; screens and
// the login window see only this, so no screen depends on the program's
// top level.

#include <QRect>
#include <QString>

#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QWidget;

class ScreenHost {
public:
    virtual ~ScreenHost();

    // The area child windows open in (placement of a new screen).
    virtual QMdiArea *mdiArea() const = 0;
    // The host as a window (parent of dialogs).
    virtual QWidget *hostWindow() = 0;
    // Opens (or brings forward) what a menu item opens.
    virtual QMdiSubWindow *openItem(const QString &itemName) = 0;
    // Shows a window as a child of the host.
    virtual QMdiSubWindow *showScreen(QWidget *screen, const QString &formName) = 0;
    virtual QAction *menuAction(const QString &itemName) const = 0;
    virtual QString statusText(const QString &panel) const = 0;
    virtual void setStatusText(const QString &panel, const QString &text) = 0;

    // The session's menus: all hidden (no one logged in), shown by the
    // user's rights, and the values loaded once a user is verified.
    virtual void HideAllMenus() = 0;
    virtual void ApplyMenuAccess() = 0;
    virtual void After_Login() = 0;
};

// Screens register by their form name; a menu item whose screen is not
// registered opens a small window saying so.
using ScreenFactory = std::function<QWidget *(ScreenHost &)>;
void RegisterScreen(const QString &formName, ScreenFactory factory);
// The registered factory (empty when none).
ScreenFactory FindScreen(const QString &formName);
// Runs a screen's factory. A database error on the way shows its message
// and gives nullptr; nothing thrown reaches the event loop.
QWidget *CreateScreen(const ScreenFactory &factory, ScreenHost &host, const QString &formName);

// The window shown for a screen that is not built yet.
QWidget *MakeUnbuiltScreen(const QString &formName, const QString &caption);

// Where a window of a wanted size opens in an area: no wider or taller than
// the area, centred in it.
QRect CentredPlacement(const QSize &wanted, const QRect &area);
// Sizes a screen's sub-window to its content (the size the screen gave
// itself, else its size hint) and centres it in the area's client part.
// While the area is not shown yet the area's own placement applies.
void PlaceScreen(QMdiSubWindow *sub, QMdiArea *area);
