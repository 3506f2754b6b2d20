#include "connections.h"
#include "globals.h"
#include "startup_options.h"

#include <QDir>
#include <QMessageBox>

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

    // Messages of the non-UI routines as right-to-left message boxes.
    SetMessageHandler([](const QString &text, int buttons, const QString &title) {
        QMessageBox box;
        box.setLayoutDirection(Qt::RightToLeft);
        box.setWindowTitle(title.isEmpty() ? QStringLiteral("پيام سيستم") : title);
        box.setText(text);
        box.setIcon((buttons & 0x70) == 16 ? QMessageBox::Critical
                        : (buttons & 0x70) == 48 ? QMessageBox::Warning
                        : (buttons & 0x70) == 64 ? QMessageBox::Information
                                                 : QMessageBox::NoIcon);
        return box.exec();
    });

    ProcessGlobals &g = Globals();
    g.programFolder = QCoreApplication::applicationDirPath();
    g.commandLineWords = options.loginWords;
    if (options.engine == StartupOptions::Engine::Postgres) {
        QString error;
        const auto target = DatabaseTarget::postgres(options.postgres, &error);
        if (!target) {
            std::fprintf(stderr, "personnel: --postgres: %s\n", qPrintable(error));
            return 2;
        }
        g.target = *target;
    } else {
        g.target = DatabaseTarget::sqlite(options.sqliteFolder.isEmpty() ? DefaultDataFolder() : options.sqliteFolder);
    }
    if (g.target.engine == Engine::Sqlite && !QDir(g.target.folder).exists(QStringLiteral("Common.sqlite"))) {
        ShowMessage(QStringLiteral("بانك اطلاعاتي در اين پوشه ساخته نشده است:\n%1\n\npersonnel-admin init --sqlite \"%1\"")
                        .arg(g.target.folder),
                    16, QStringLiteral("خطا"));
        return 1;
    }
    if (!OpenSecurityConnection() || !OpenCommonConnection())
        return 1;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("سيستــــم پرسنلـــــي"));
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(1024, 700);
    auto *label = new QLabel(&window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.statusBar()->showMessage(g.target.describe());
    window.show();
    return app.exec();
}
