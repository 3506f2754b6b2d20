#include "session/messages.h"

#include <QMutex>

#include <cstdio>

QString TitleText(MessageTitle title)
{
    switch (title) {
    case MessageTitle::Error:
        return QStringLiteral("خطا");
    case MessageTitle::UserError:
        return QStringLiteral("خطاي كاربر");
    case MessageTitle::SystemWarning:
        return QStringLiteral("هشدار سيستم");
    case MessageTitle::System:
        return QStringLiteral("سيستم پرسنلي");
    case MessageTitle::SystemMessage:
        return QStringLiteral("پيام سيستم");
    case MessageTitle::Warning:
        return QStringLiteral("اخطار");
    case MessageTitle::Delete:
        return QStringLiteral("حذف");
    }
    return QString();
}

MessageIcon IconOfButtons(int buttons)
{
    switch (buttons & 0x70) {
    case MsgCritical:
        return MessageIcon::Critical;
    case MsgQuestion:
        return MessageIcon::Question;
    case MsgExclamation:
        return MessageIcon::Warning;
    case MsgInformation:
        return MessageIcon::Information;
    default:
        return MessageIcon::None;
    }
}

namespace {

QMutex handlerMutex;
MessageHandler handler;

} // namespace

void SetMessageHandler(MessageHandler h)
{
    QMutexLocker lock(&handlerMutex);
    handler = std::move(h);
}

int ShowMessage(const QString &text, int buttons, const QString &title)
{
    MessageHandler h;
    {
        QMutexLocker lock(&handlerMutex);
        h = handler;
    }
    if (h)
        return h(text, buttons, title);
    std::fprintf(stderr, "%s%s%s\n", qPrintable(title), title.isEmpty() ? "" : ": ", qPrintable(text));
    return 0;
}

int ShowMessage(const QString &text, int buttons, MessageTitle title) { return ShowMessage(text, buttons, TitleText(title)); }
