#pragma once
// The command line of personnel-admin: one table of commands, each with the
// options it takes and what their values must be. A word the table does not
// know, a stray word or a value that is not what the option takes is refused
// with the command's usage before anything is opened or written.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Where a command works.
enum class AdminTarget {
    None,     // no database target (version, backup-info, sms fake-gateway, copy)
    Default,  // --sqlite DIR or --postgres CONN, else the default data folder
    Explicit, // replaces, deletes or fills data: --sqlite DIR or --postgres CONN must be given
};

enum class AdminValue {
    Flag,    // no value
    Text,    // any text
    Number,  // a whole number within [min, max] (Persian digits read as digits)
    Date,    // a Solar Hijri date that exists (yyyymmdd or yymmdd)
    Many,    // a text, repeatable (--raise)
    KeyValue // KEY=VALUE, repeatable (--param)
};

struct AdminOption {
    QString name; // "--employee"
    AdminValue value = AdminValue::Text;
    qint64 min = 0;
    qint64 max = 0;
};

struct AdminCommand {
    QString path;           // "user add", "backup", ...
    QString words;          // the positional words after the path, for the usage ("CODE", "FILE", "[NAME]")
    int minWords = 0;
    int maxWords = 0;
    AdminTarget target = AdminTarget::Default;
    QList<AdminOption> options;
    QString usage;          // the usage line(s) after "personnel-admin PATH WORDS"
    QString explicitWhen;   // a flag that makes the target explicit (init --force), else empty
};

// Every command, in the order the usage lists them.
const QList<AdminCommand> &AdminCommands();

struct AdminArgs {
    const AdminCommand *command = nullptr;
    QStringList words;               // positional words after the command's path
    QHash<QString, QString> values;  // --name value
    QSet<QString> flags;             // --flag
    QHash<QString, QString> params;  // --param KEY=VALUE
    QStringList raises;              // --raise ... (each in order)
    bool help = false;               // --help: print the command's usage, do nothing
    QString error;                   // set when the command line is refused
    QString usage;                   // the usage to show with the error

    bool has(const QString &name) const { return values.contains(name) || flags.contains(name); }
    QString value(const QString &name, const QString &fallback = QString()) const { return values.value(name, fallback); }
    // A --number option the table checked already; `fallback` when absent.
    qint64 number(const QString &name, qint64 fallback) const;
};

// Parses the words after the program's name. With an empty `error` the
// command, its words and options are all known and well formed.
AdminArgs ParseAdminArgs(const QStringList &arguments);

// "usage: personnel-admin ..." for one command, or the whole list.
QString AdminCommandUsage(const AdminCommand &command);
QString AdminUsage();
