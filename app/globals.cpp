/*
 * Holds the process-wide globals, created on first use, and the mutex-guarded message handler that
 * ShowMessage calls.
 */
#include "globals.h"

#include <QMutex>

#include <cstdio>

ProcessGlobals &Globals()
{
    static ProcessGlobals globals;
    return globals;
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
        // The handler is copied under the lock and called outside it, so the handler itself may
        // call ShowMessage or SetMessageHandler. With no handler set, the message goes to stderr
        // and the result is 0.
        h = handler;
    }
    if (h)
        return h(text, buttons, title);
    std::fprintf(stderr, "%s%s%s\n", qPrintable(title), title.isEmpty() ? "" : ": ", qPrintable(text));
    return 0;
}
