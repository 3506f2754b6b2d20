#include "startup_options.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <cstdio>

namespace {

// Without a display Qt aborts with a message that names no remedy.
bool displayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

void applyPersianFont(QApplication &app)
{
    const QStringList preferred{QStringLiteral("Noto Sans Arabic"), QStringLiteral("Vazirmatn"),
                                QStringLiteral("Nazli"), QStringLiteral("DejaVu Sans")};
    const QStringList families = QFontDatabase::families();
    for (const QString &f : preferred) {
        if (families.contains(f)) {
            QFont font(f, 10);
            app.setFont(font);
            return;
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable()) {
        std::fputs("personnel: no display found. Start it in a graphical session, or set QT_QPA_PLATFORM "
                   "(for example QT_QPA_PLATFORM=offscreen, or xcb with DISPLAY set).\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("personnel"));
    QApplication::setOrganizationName(QStringLiteral("ZOQ"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    applyPersianFont(app);

    const StartupOptions options = ParseStartupOptions(QApplication::arguments());
    if (options.help) {
        std::fputs(qPrintable(StartupUsage()), stdout);
        return 0;
    }
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "personnel: %s\n%s", qPrintable(options.error), qPrintable(StartupUsage()));
        return 2;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("سيستــــم پرسنلـــــي"));
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(1024, 700);
    auto *label = new QLabel(&window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    const QString where = options.engine == StartupOptions::Engine::Postgres
        ? options.postgres
        : (options.sqliteFolder.isEmpty() ? DefaultDataFolder() : options.sqliteFolder);
    window.statusBar()->showMessage(where);
    window.show();
    return app.exec();
}
