// SQLite: one database file per database in a folder, opened with foreign
// keys on, write-ahead logging and a busy timeout.

#include "db/connection.h"
#include "db/dialect.h"
#include "db/schema.h"
#include "db/target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace {

class SqliteDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::Sqlite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    QString settingsName() const override { return QStringLiteral("sqlite"); }
    bool isServer() const override { return false; }

    QString serverDateQuery() const override { return QStringLiteral("SELECT date('now', 'localtime')"); }
    QString serverTimeQuery() const override { return QStringLiteral("SELECT time('now', 'localtime')"); }
    QString ciLike(const QString &column) const override { return QStringLiteral("%1 LIKE ?").arg(column); }
    QString nullSafeEquals(const QString &column) const override { return QStringLiteral("%1 IS ?").arg(column); }
    // One writer at a time: the transaction holds the write lock from its start.
    QString lockRowsClause() const override { return QString(); }

    bool hasTable(Connection &c, const QString &name) const override
    {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND LOWER(name) = LOWER(?)"), {name}).toInt() > 0;
    }

    // Counted up by SQLite itself on every change of the schema, by any
    // connection to the file.
    QString catalogueStampQuery() const override { return QStringLiteral("PRAGMA schema_version"); }

    CatalogTable readTable(Connection &c, const QString &name) const override
    {
        CatalogTable t;
        // Pragmas take no bound values; the name is checked against the
        // catalogue first and only its own spelling is used.
        const QVariant real = c.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND LOWER(name) = LOWER(?)"), {name});
        if (real.isNull())
            return t;
        const QString table = real.toString();
        t.exists = true;
        const RowSet cols = c.rows(QStringLiteral("SELECT name, pk, type FROM pragma_table_xinfo(?) ORDER BY cid"), {table});
        QList<QPair<int, QString>> pk;
        for (int i = 0; i < cols.size(); ++i) {
            t.columns << cols.value(i, 0).toString();
            t.types << cols.value(i, 2).toString().toLower();
            if (cols.value(i, 1).toInt() > 0)
                pk << qMakePair(cols.value(i, 1).toInt(), cols.value(i, 0).toString());
        }
        std::sort(pk.begin(), pk.end());
        for (const auto &p : pk)
            t.primaryKey << p.second;
        const RowSet fks = c.rows(QStringLiteral("SELECT \"from\", \"table\", \"to\" FROM pragma_foreign_key_list(?) ORDER BY id, seq"), {table});
        for (int i = 0; i < fks.size(); ++i)
            t.foreignKeys << CatalogForeignKey{fks.value(i, 0).toString(), fks.value(i, 1).toString(), fks.value(i, 2).toString()};
        return t;
    }

    QString databaseFile(const Connection &c) const override
    {
        const QString folder = c.SQLServerName.isEmpty() ? QStringLiteral(".") : c.SQLServerName;
        return QDir(folder).filePath(c.SQLDatabaseName + QStringLiteral(".sqlite"));
    }

    bool prepare(QSqlDatabase &db, const Connection &c, QString *error) const override
    {
        const QString file = databaseFile(c);
        if (!c.CreateIfMissing && !QFileInfo::exists(file)) {
            *error = QStringLiteral("the database file %1 does not exist").arg(file);
            return false;
        }
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(1, c.ConnectionTimeout) * 1000));
        return true;
    }

    QStringList sessionStatements(const Connection &) const override
    {
        return {QStringLiteral("PRAGMA foreign_keys = ON"), QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = NORMAL")};
    }

    void begin(QSqlDatabase &db) const override
    {
        // Take the file's write lock now (waiting out the busy time): a
        // transaction that read first and wrote later would otherwise be
        // refused outright when another workstation wrote in between.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw DbError::fromSqlError(q.lastError(), QStringLiteral("begin"));
    }

    void setAddress(Connection &c, const QString &address) const override { c.SQLServerName = address; }

    QString databaseName(const QString &prefix, const QString &baseName) const override { return prefix + baseName; }
    QString serverAddress(const DatabaseTarget &t) const override { return t.folder; }
    void placeConnection(const DatabaseTarget &t, Connection &c) const override { c.SQLServerName = t.folder; }
    QString describe(const DatabaseTarget &t) const override { return QStringLiteral("SQLite files in %1").arg(t.folder); }

    std::unique_ptr<Connection> maintenanceConnection(const DatabaseTarget &) const override { return nullptr; }
    bool databaseExists(const DatabaseTarget &t, DatabaseKind kind, Connection *) const override
    {
        return QFile::exists(databaseFile(*t.connection(kind)));
    }
    void dropDatabase(const DatabaseTarget &t, DatabaseKind kind, Connection *) const override
    {
        const QString file = databaseFile(*t.connection(kind));
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
    }
    void createDatabase(const DatabaseTarget &t, DatabaseKind, Connection *) const override { QDir().mkpath(t.folder); }

protected:
    QString identityType() const override { return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"); }
    QString blobType() const override { return QStringLiteral("BLOB"); }
};

} // namespace

const Dialect &SqliteDialectInstance()
{
    static const SqliteDialect d;
    return d;
}
