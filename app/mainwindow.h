#pragma once
// MDIfrmPersonel: the program's one top-level window. Its menu bar reaches
// every screen (each item is also an access item), its status bar shows who
// works where, and After_Login turns a verified user into a working session.

#include "menutable.h"

#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

#include <functional>

class QAction;
class QMdiSubWindow;

class MDIfrmPersonel : public QMainWindow {
    Q_OBJECT

public:
    explicit MDIfrmPersonel(QWidget *parent = nullptr);
    ~MDIfrmPersonel() override;

    // Screens register by their form name; a menu item whose screen is not
    // registered opens a small window saying so.
    using ScreenFactory = std::function<QWidget *(MDIfrmPersonel &)>;
    static void registerScreen(const QString &formName, ScreenFactory factory);

    void HideAllMenus();
    void ApplyMenuAccess();
    void After_Login();
    // A file name from the shared dialog; empty when cancelled.
    QString GetFileName_MdiMain(const QString &filter, const QString &defaultExt, bool showOpen);
    static void setFileDialogHook(std::function<QString(const QString &filter, const QString &ext, bool open)> hook);

    // Opens (or brings forward) what a menu item opens.
    QMdiSubWindow *openItem(const QString &itemName);
    QAction *menuAction(const QString &itemName) const { return m_actions.value(itemName.toLower()); }
    QMdiArea *mdiArea() const { return m_mdi; }
    QString statusText(const QString &panel) const;
    void setStatusText(const QString &panel, const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildStatusBar();
    QMdiSubWindow *showChild(QWidget *child, const QString &formName);

    QMdiArea *m_mdi = nullptr;
    QHash<QString, QAction *> m_actions; // lower-case item name -> action
    QHash<QString, const MenuItemSpec *> m_items;
    QHash<QString, QPointer<QLabel>> m_panels;
};

// The window shown for a screen that is not built yet.
QWidget *MakeUnbuiltScreen(const QString &formName, const QString &caption);
