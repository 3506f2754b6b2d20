#pragma once
// MDIfrmPersonel: the program's one top-level window. Its menu bar reaches
// every screen (each item is also an access item), its status bar shows who
// works where, and After_Login turns a verified user into a working session.

#include "session/menutable.h"
#include "ui/screenhost.h"

#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

class LoginChecksRun;
class QAction;
class QMdiSubWindow;

class MDIfrmPersonel : public QMainWindow, public ScreenHost {
    Q_OBJECT

public:
    explicit MDIfrmPersonel(QWidget *parent = nullptr);
    ~MDIfrmPersonel() override;

    void HideAllMenus() override;
    void ApplyMenuAccess() override;
    void After_Login() override;

    // Opens (or brings forward) what a menu item opens.
    QMdiSubWindow *openItem(const QString &itemName) override;
    QMdiSubWindow *showScreen(QWidget *screen, const QString &formName) override { return showChild(screen, formName); }
    QAction *menuAction(const QString &itemName) const override { return m_actions.value(itemName.toLower()); }
    QMdiArea *mdiArea() const override { return m_mdi; }
    QWidget *hostWindow() override { return this; }
    QString statusText(const QString &panel) const override;
    void setStatusText(const QString &panel, const QString &text) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The status-history check of the login-time checks, run after the
    // activation window (frmUnActiveNew) closes.
    void RunStatusHistoryCheck();

private:
    void buildMenus();
    void buildStatusBar();
    QMdiSubWindow *showChild(QWidget *child, const QString &formName);
    // Backs the three databases up to a file the user chooses.
    void backupDatabases();

    QMdiArea *m_mdi = nullptr;
    QHash<QString, QAction *> m_actions; // lower-case item name -> action
    QHash<QString, const MenuItemSpec *> m_items;
    // The backup item of the system menu: seen by those who may manage the
    // users (it is no access item of its own).
    QAction *m_backup = nullptr;
    QHash<QString, QPointer<QLabel>> m_panels;
    // The login-time checks while they run.
    QPointer<LoginChecksRun> m_loginChecks;
    void tick();
    void showLockKeys();
    QString m_shownDay;
    bool m_numLock = true;
    bool m_capsLock = false;
};
