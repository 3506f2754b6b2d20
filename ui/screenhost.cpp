#include "ui/screenhost.h"

#include "db/connection.h"
#include "ui/prompts.h"

#include <QHash>
#include <QLabel>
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

void RegisterScreen(const QString &formName, ScreenFactory factory) { screens().insert(formName.toLower(), std::move(factory)); }

ScreenFactory FindScreen(const QString &formName) { return screens().value(formName.toLower()); }

QWidget *CreateScreen(const ScreenFactory &factory, ScreenHost &host, const QString &formName)
{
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
