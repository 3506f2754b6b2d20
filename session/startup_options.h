#pragma once
// The program's command line: up to five login words, plus the database
// target shared with personnel-admin (--sqlite DIR or --postgres CONN).

#include <QString>
#include <QStringList>

struct StartupOptions {
    enum class Engine { Sqlite, Postgres };
    Engine engine = Engine::Sqlite;
    QString sqliteFolder;   // empty: the default data folder
    QString postgres;       // "host=H port=P user=U ..." (password from PGPASSWORD or ~/.pgpass)
    QStringList loginWords; // up to five words, in order
    QString error;          // set when the command line cannot be used
    bool help = false;
};

StartupOptions ParseStartupOptions(const QStringList &arguments);
QString StartupUsage();
// The data folder used without --sqlite: "data" beside the program when that
// folder can be written, else the user's own data folder.
QString DefaultDataFolder();

// The program's name without its extension and without a trailing "Exe"
// (any letter case): names the settings section and the log files.
QString ExeBaseNameOf(const QString &programPath);
