#pragma once
// Where the system's databases live: a folder of SQLite files, or a
// PostgreSQL server (one database each). Shared by personnel and
// personnel-admin (--sqlite DIR, --postgres "host=H port=P user=U").

#include "db/dialect.h"
#include "db/schema.h"

#include <QString>

#include <memory>
#include <optional>

class Connection;

struct DatabaseTarget {
    Engine engine = Engine::Sqlite;
    QString folder;   // SQLite
    QString host;     // PostgreSQL
    int port = 0;
    QString user;
    QString password; // from the text, else libpq's PGPASSWORD or ~/.pgpass
    QString options;  // further libpq options, "key=value;key=value"
    QString prefix;   // put before every database name (dbprefix=), to keep several installations on one server

    static DatabaseTarget sqlite(const QString &folder);
    // "host=H port=P user=U [password=W] [dbprefix=X] [other libpq options]"
    static std::optional<DatabaseTarget> postgres(const QString &text, QString *error = nullptr);

    // The database of a kind on this target: "Common", "t1_common", ...
    QString databaseName(DatabaseKind kind) const;
    // Server address as kept in connection data: the folder, or host[:port].
    QString serverAddress() const;
    // A closed connection set up for the database of that kind.
    std::unique_ptr<Connection> connection(DatabaseKind kind) const;
    // Human-readable, without the password.
    QString describe() const;
};
