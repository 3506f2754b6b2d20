/*
 * Keeps the registry of screen factories keyed by lowercased form name and builds screens through
 * them, turning exceptions into error messages. It also makes placeholder screens and places
 * sub-windows centred in the MDI area.
 */
#include "ui/screenhost.h"

#include "db/connection.h"
#include "ui/prompts.h"

#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QWidget>

ScreenHost::~ScreenHost() = default;

namespace {

QHash<QString, ScreenFactory> &screens()
{
    static QHash<QString, ScreenFactory> s;
    return s;
}

} // namespace

// Names are case-insensitive; registering a name again replaces its factory.
void RegisterScreen(const QString &formName, ScreenFactory factory) { screens().insert(formName.toLower(), std::move(factory)); }

// An unknown name gives an empty ScreenFactory.
ScreenFactory FindScreen(const QString &formName) { return screens().value(formName.toLower()); }

QWidget *CreateScreen(const ScreenFactory &factory, ScreenHost &host, const QString &formName)
{
    // A factory that throws yields nullptr after the user is told: database errors show their own
    // user message, others the window name and the exception text.
    try {
        return factory(host);
    } catch (const DbError &e) {
        CurrentPrompts().message(e.userMessage(), MsgCritical, TitleText(MessageTitle::Error), host.hostWindow());
    } catch (const std::exception &e) {
        CurrentPrompts().message(QStringLiteral("پنجره %1 باز نشد: %2").arg(formName, QString::fromLocal8Bit(e.what())), MsgCritical,
                                 TitleText(MessageTitle::Error), host.hostWindow());
    }
    return nullptr;
}

QWidget *MakeUnbuiltScreen(const QString &formName, const QString &caption)
{
    auto *w = new QWidget;
    w->setObjectName(formName);
    w->setWindowTitle(caption.trimmed());
    w->setLayoutDirection(Qt::RightToLeft);
    auto *l = new QVBoxLayout(w);
    auto *label = new QLabel(QStringLiteral("این بخش هنوز ساخته نشده است"), w);
    label->setObjectName(QStringLiteral("lblUnbuilt"));
    label->setAlignment(Qt::AlignCenter);
    l->addWidget(label);
    auto *name = new QLabel(formName, w);
    name->setAlignment(Qt::AlignCenter);
    name->setEnabled(false);
    l->addWidget(name);
    w->resize(420, 160);
    return w;
}

QRect CentredPlacement(const QSize &wanted, const QRect &area)
{
    // The size is clamped to the area and never negative. Example: 800x600 wanted in
    // (0,0,1000,500) gives 800x500 at (100,0).
    const QSize size = wanted.boundedTo(area.size()).expandedTo(QSize(0, 0));
    return QRect(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
}

void PlaceScreen(QMdiSubWindow *sub, QMdiArea *area)
{
    // Nothing is placed while the area is not visible.
    if (!sub || !area || !area->isVisible())
        return;
    QWidget *screen = sub->widget();
    QSize wanted = sub->sizeHint();
    if (screen && screen->testAttribute(Qt::WA_Resized)) {
        // The screen chose its size: that plus the sub-window's frame and title.
        const QSize frame = screen->sizeHint().isValid() ? wanted - screen->sizeHint() : QSize(0, 0);
        wanted = screen->size() + frame;
    }
    // The minimum size hint wins over the wanted size, and the viewport then clamps the result.
    sub->setGeometry(CentredPlacement(wanted.expandedTo(sub->minimumSizeHint()), area->viewport()->rect()));
}
