#include "app/mainwindow.h"

#include "alerts/frmalerts.h"

#include "dataview/cxdataview.h"

#include "calendar/shamsi.h"
#include "db/backup.h"
#include "db/connection.h"
#include "security/access.h"
#include "session/connections.h"
#include "session/globals.h"
#include "session/login.h"
#include "session/messages.h"
#include "session/preferences.h"
#include "session/workstation.h"
#include "ui/help.h"
#include "ui/prompts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTime>
#include <QVBoxLayout>

MDIfrmPersonel::MDIfrmPersonel(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDIfrmPersonel"));
    setWindowTitle(QStringLiteral("سيستــــم پرسنلـــــي"));
    setLayoutDirection(Qt::RightToLeft);
    m_mdi = new QMdiArea(this);
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdi);
    buildMenus();
    buildStatusBar();
    HideAllMenus();
    Globals().WorkstationAddress = GetWorkstationAddress(false);
    SetHelpOwner(this);
    // The menus' keys belong to the menus: a data view does not take them.
    QList<QKeySequence> menuKeys;
    for (QAction *a : std::as_const(m_actions))
        if (!a->shortcut().isEmpty())
            menuKeys << a->shortcut();
    CXDataView::setReservedKeys(menuKeys);
    // F1: the active screen's help topic (its "helpTopic" property), else the contents.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] {
        QString topic = QStringLiteral("Html\\index.htm");
        if (QMdiSubWindow *sub = m_mdi->activeSubWindow(); sub && sub->widget() && sub->widget()->property("helpTopic").isValid())
            topic = sub->widget()->property("helpTopic").toString();
        ShowHelpTopic(topic);
    });
    resize(1200, 800);
}

MDIfrmPersonel::~MDIfrmPersonel() = default;

void MDIfrmPersonel::buildMenus()
{
    QHash<QString, QMenu *> menus;
    // An item that others hang under opens a submenu, whatever else it says.
    QSet<QString> parents;
    for (const MenuItemSpec &item : MenuTable())
        parents.insert(item.parentText().toLower());
    for (const MenuItemSpec &item : MenuTable()) {
        const QString name = item.nameText();
        const QString parent = item.parentText().toLower();
        m_items.insert(name.toLower(), &item);
        QAction *action = nullptr;
        if (item.kind == MenuItemSpec::Kind::Submenu || parent.isEmpty() || parents.contains(name.toLower())) {
            QMenu *menu = parent.isEmpty() ? menuBar()->addMenu(item.captionText()) : menus.value(parent)->addMenu(item.captionText());
            menu->setObjectName(name);
            menu->setLayoutDirection(Qt::RightToLeft);
            menus.insert(name.toLower(), menu);
            action = menu->menuAction();
            if (parent.isEmpty() && item.kind != MenuItemSpec::Kind::Submenu) {
                // A top-level item that acts at once (exit).
                connect(menu, &QMenu::aboutToShow, this, [this, name, menu] {
                    menu->hide();
                    openItem(name);
                });
            }
        } else {
            QMenu *owner = menus.value(parent);
            if (!owner)
                continue;
            if (item.kind == MenuItemSpec::Kind::Separator) {
                action = owner->addSeparator();
            } else {
                action = owner->addAction(item.captionText());
                if (!item.shortcutText().isEmpty())
                    action->setShortcut(QKeySequence(item.shortcutText()));
                action->setEnabled(item.kind != MenuItemSpec::Kind::Disabled);
                connect(action, &QAction::triggered, this, [this, name] { openItem(name); });
            }
        }
        action->setObjectName(name);
        m_actions.insert(name.toLower(), action);
    }
    if (QMenu *system = menus.value(QStringLiteral("mnuuser"))) {
        m_backup = system->addAction(QStringLiteral("پشتيبان گيري از بانك هاي اطلاعاتي ..."));
        m_backup->setObjectName(QStringLiteral("mnuBackup"));
        connect(m_backup, &QAction::triggered, this, &MDIfrmPersonel::backupDatabases);
    }
}

void MDIfrmPersonel::backupDatabases()
{
    const QString file = CurrentPrompts().fileName(QStringLiteral("پشتيبان بانك هاي اطلاعاتي (*.tgz)"), QStringLiteral("tgz"), false, this);
    if (file.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const QStringList lines = backup::create(Globals().target, file);
        QApplication::restoreOverrideCursor();
        CurrentPrompts().message(QStringLiteral("پشتيبان بانك هاي اطلاعاتي در فايل زير ذخيره شد:\n%1\n\n%2").arg(file, lines.join(QLatin1Char('\n'))),
                                 MsgInformation, TitleText(MessageTitle::SystemMessage), this);
    } catch (const DbError &e) {
        QApplication::restoreOverrideCursor();
        CurrentPrompts().message(QStringLiteral("پشتيبان گيري انجام نشد.\n%1").arg(e.userMessage()), MsgExclamation, TitleText(MessageTitle::Error), this);
    }
}

void MDIfrmPersonel::buildStatusBar()
{
    const QStringList panels{QStringLiteral("User"),        QStringLiteral("Version"),     QStringLiteral("MyDtae"), QStringLiteral("MyTime"),
                             QStringLiteral("CurrentUser"), QStringLiteral("WorkStation"), QStringLiteral("NUM"),    QStringLiteral("CAPS")};
    for (const QString &p : panels) {
        auto *label = new QLabel(this);
        label->setObjectName(p);
        statusBar()->addPermanentWidget(label);
        m_panels.insert(p, label);
    }
    setStatusText(QStringLiteral("NUM"), QStringLiteral("NUM"));
    setStatusText(QStringLiteral("CAPS"), QStringLiteral("CAPS"));
    showLockKeys();
    // The clock moves; at midnight the date follows.
    auto *clock = new QTimer(this);
    clock->setObjectName(QStringLiteral("statusClock"));
    connect(clock, &QTimer::timeout, this, &MDIfrmPersonel::tick);
    clock->start(1000);
    tick();
    qApp->installEventFilter(this);
}

void MDIfrmPersonel::tick()
{
    setStatusText(QStringLiteral("MyTime"), QTime::currentTime().toString(QStringLiteral("HH:mm")));
    const QString today = TodayShamsi(QStringLiteral("LONG"));
    if (!m_shownDay.isEmpty() && today != m_shownDay && !Globals().CurrentUserName.isEmpty())
        setStatusText(QStringLiteral("MyDtae"), WeekdayOfShamsi(today, QStringLiteral("LONG")) + QStringLiteral("  ") + InsertDateSlashes(today));
    m_shownDay = today;
}

void MDIfrmPersonel::showLockKeys()
{
    if (auto num = m_panels.value(QStringLiteral("NUM")))
        num->setEnabled(m_numLock);
    if (auto caps = m_panels.value(QStringLiteral("CAPS")))
        caps->setEnabled(m_capsLock);
}

bool MDIfrmPersonel::eventFilter(QObject *watched, QEvent *event)
{
    // The lock keys' state as the typed keys show it (Qt has no portable
    // query): a letter's case against Shift, a keypad key as digit or not.
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        if (key->key() == Qt::Key_CapsLock) {
            m_capsLock = !m_capsLock;
        } else if (key->key() == Qt::Key_NumLock) {
            m_numLock = !m_numLock;
        } else if (text.size() == 1 && text.at(0).isLetter() && text.at(0).toUpper() != text.at(0).toLower()
                   && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) {
            m_capsLock = text.at(0).isUpper() != shift;
        } else if (key->modifiers() & Qt::KeypadModifier) {
            if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9)
                m_numLock = true;
            else if (key->key() == Qt::Key_Home || key->key() == Qt::Key_End || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down
                     || key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_PageUp
                     || key->key() == Qt::Key_PageDown || key->key() == Qt::Key_Insert)
                m_numLock = false;
        }
        showLockKeys();
    }
    return QMainWindow::eventFilter(watched, event);
}

QString MDIfrmPersonel::statusText(const QString &panel) const
{
    const auto label = m_panels.value(panel);
    return label ? label->text() : QString();
}

void MDIfrmPersonel::setStatusText(const QString &panel, const QString &text)
{
    if (auto label = m_panels.value(panel)) {
        label->setText(text);
        if (panel == QLatin1String("Version"))
            label->setToolTip(text);
    }
}

void MDIfrmPersonel::HideAllMenus()
{
    for (QAction *a : std::as_const(m_actions))
        a->setVisible(false);
    if (m_backup)
        m_backup->setVisible(false);
}

void MDIfrmPersonel::ApplyMenuAccess()
{
    AccessList &access = AccessList::instance();
    if (access.isSuperUserCode(Globals().CurrentUserId))
        access.IsSuperUser = true;
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it)
        it.value()->setVisible(access.GetAccessFlags(it.value()->objectName()) != 0);
    // Whoever has every right on the users screen (the administrator, a
    // super user) may take a backup.
    if (m_backup)
        m_backup->setVisible((access.GetAccessFlags(QStringLiteral("mnuU")) & 15) == 15);
}

void MDIfrmPersonel::After_Login()
{
    ProcessGlobals &g = Globals();
    LoadPreferences();
    // The login-time checks: a window for each that finds employees, opened
    // as each check is done while the main window is already in use.
    if (g.MainConnection && g.MainConnection->State() == 1) {
        try {
            delete m_loginChecks;
            m_loginChecks = StartLoginChecks(*this, *g.MainConnection, LoadAlertContext(*g.MainConnection));
            connect(m_loginChecks, &LoginChecksRun::finished, this, [this, run = m_loginChecks] {
                // The warning windows in a cascade, unless the user has
                // opened screens of his own meanwhile.
                const QList<QWidget *> opened = run->windows();
                bool onlyWarnings = !opened.isEmpty();
                for (QMdiSubWindow *sub : m_mdi->subWindowList())
                    onlyWarnings = onlyWarnings && opened.contains(sub->widget());
                if (onlyWarnings)
                    m_mdi->cascadeSubWindows();
                run->deleteLater();
            });
        } catch (const DbError &e) {
            ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        }
    }
    setWindowTitle(QStringLiteral("سيســتم پرسنلي   ") + GetCompanyName() + QStringLiteral("     Server IP :") + g.MainServerName);
    GetPersonelID(g.CurrentUserId);
    setStatusText(QStringLiteral("CurrentUser"), QStringLiteral("كاربر فعال : ") + g.CurrentUserName);
    setStatusText(QStringLiteral("MyDtae"), WeekdayOfShamsi(TodayShamsi(QStringLiteral("LONG")), QStringLiteral("LONG")) + QStringLiteral("  ")
                                              + InsertDateSlashes(TodayShamsi(QStringLiteral("LONG"))));
    setStatusText(QStringLiteral("WorkStation"), g.WorkstationAddress.trimmed() + QStringLiteral(" : ايستگاه كاري "));
    setStatusText(QStringLiteral("Version"), QStringLiteral("نسخه : ") + QCoreApplication::applicationVersion());
}

QMdiSubWindow *MDIfrmPersonel::showChild(QWidget *child, const QString &formName)
{
    child->setAttribute(Qt::WA_DeleteOnClose);
    if (child->objectName().isEmpty())
        child->setObjectName(formName);
    QMdiSubWindow *sub = m_mdi->addSubWindow(child);
    sub->setObjectName(formName);
    RegisterOpenForm(formName);
    connect(child, &QObject::destroyed, this, [formName] { UnregisterOpenForm(formName); });
    // After the activation window the status histories are checked again
    // (queued: nothing runs once the main window itself is going).
    if (formName.compare(QLatin1String("frmUnActiveNew"), Qt::CaseInsensitive) == 0)
        connect(child, &QObject::destroyed, this, [this] { RunStatusHistoryCheck(); }, Qt::QueuedConnection);
    child->show();
    // Sized to its content and centred, never beyond the area.
    PlaceScreen(sub, m_mdi);
    sub->setFocus();
    return sub;
}

void MDIfrmPersonel::RunStatusHistoryCheck()
{
    ProcessGlobals &g = Globals();
    if (!g.MainConnection || g.MainConnection->State() != 1)
        return;
    try {
        LoginChecksRun *run = StartStatusHistoryAlert(*this, *g.MainConnection, LoadAlertContext(*g.MainConnection));
        connect(run, &LoginChecksRun::finished, run, &QObject::deleteLater);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
    }
}

QMdiSubWindow *MDIfrmPersonel::openItem(const QString &itemName)
{
    const MenuItemSpec *item = m_items.value(itemName.toLower());
    if (!item)
        return nullptr;
    switch (item->kind) {
    case MenuItemSpec::Kind::Exit:
        close();
        return nullptr;
    case MenuItemSpec::Kind::Cascade:
        m_mdi->cascadeSubWindows();
        return nullptr;
    case MenuItemSpec::Kind::Screen:
    case MenuItemSpec::Kind::Report:
        break;
    default:
        return nullptr;
    }
    const QString form = item->targetText();
    // A window already open comes forward instead of opening twice.
    for (QMdiSubWindow *sub : m_mdi->subWindowList())
        if (sub->objectName().compare(form, Qt::CaseInsensitive) == 0) {
            m_mdi->setActiveSubWindow(sub);
            return sub;
        }
    const ScreenFactory factory = FindScreen(form);
    QWidget *child = factory ? CreateScreen(factory, *this, form) : MakeUnbuiltScreen(form, item->captionText());
    if (!child)
        return nullptr;
    return showChild(child, form);
}

void MDIfrmPersonel::closeEvent(QCloseEvent *event)
{
    // Every other window goes first, then the personnel connection.
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    CloseConnection(Globals().MainConnection);
    // Help and other windows of the program's own close with it.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isWindow() && w->parentWidget() == this)
            w->close();
    event->accept();
}
