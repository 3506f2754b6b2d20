#include "session/startup_options.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

StartupOptions ParseStartupOptions(const QStringList &arguments)
{
    StartupOptions o;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        auto value = [&](const QString &name) -> QString {
            if (i + 1 >= arguments.size()) {
                o.error = QStringLiteral("%1 needs a value").arg(name);
                return QString();
            }
            return arguments.at(++i);
        };
        if (a == QLatin1String("--sqlite")) {
            o.engine = StartupOptions::Engine::Sqlite;
            o.sqliteFolder = value(a);
        } else if (a == QLatin1String("--postgres")) {
            o.engine = StartupOptions::Engine::Postgres;
            o.postgres = value(a);
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            o.error = QStringLiteral("unknown option %1").arg(a);
        } else if (o.loginWords.size() < 5) {
            o.loginWords << a; // words after the fifth are not used
        }
        if (!o.error.isEmpty())
            break;
    }
    return o;
}

QString StartupUsage()
{
    return QStringLiteral(
        "usage: personnel [--sqlite DIR | --postgres \"host=H port=P user=U dbname=D\"]\n"
        "                 [user-code password company server-word server-address]\n"
        "  --sqlite DIR     the folder of the embedded databases (default: %1)\n"
        "  --postgres CONN  a PostgreSQL server; the password comes from PGPASSWORD or ~/.pgpass\n")
        .arg(DefaultDataFolder());
}

QString DefaultDataFolder()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
    const QFileInfo besideInfo(beside);
    const QFileInfo programDir(QCoreApplication::applicationDirPath());
    if ((besideInfo.exists() && besideInfo.isDir() && besideInfo.isWritable())
        || (!besideInfo.exists() && programDir.isWritable()))
        return beside;
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

QString ExeBaseNameOf(const QString &programPath)
{
    QString name = QFileInfo(programPath).completeBaseName();
    if (name.size() > 3 && name.right(3).compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0)
        name.chop(3);
    return name;
}
