// PostgreSQL: one database each on a server, with its own logins.

#include "db/connection.h"
#include "db/dialect.h"
#include "db/schema.h"
#include "db/target.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

class PostgresDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::Postgres; }
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    QString settingsName() const override { return QStringLiteral("postgres"); }
    bool isServer() const override { return true; }

    QString serverDateQuery() const override { return QStringLiteral("SELECT to_char(CURRENT_DATE, 'YYYY-MM-DD')"); }
    QString serverTimeQuery() const override { return QStringLiteral("SELECT to_char(LOCALTIME, 'HH24:MI:SS')"); }
    QString ciLike(const QString &column) const override { return QStringLiteral("%1 ILIKE ?").arg(column); }
    QString nullSafeEquals(const QString &column) const override { return QStringLiteral("%1 IS NOT DISTINCT FROM ?").arg(column); }
    QString lockRowsClause() const override { return QStringLiteral(" FOR UPDATE"); }

    bool hasTable(Connection &c, const QString &name) const override
    {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class r JOIN pg_namespace n ON n.oid = r.relnamespace "
                                       "WHERE n.nspname = current_schema() AND r.relkind IN ('r', 'p') AND r.relname = ?"),
                        {name.toLower()})
                   .toInt()
            > 0;
    }

    // The server keeps no counter of schema changes that is cheap to read
    // (a dropped column leaves its table's row as it was): each view reads
    // its tables itself.
    QString catalogueStampQuery() const override { return QString(); }

    CatalogTable readTable(Connection &c, const QString &name) const override
    {
        CatalogTable t;
        // The system catalogue itself (the information schema views
        // answer the same in a hundred times the time).
        const QString lower = name.toLower();
        const RowSet cols = c.rows(QStringLiteral("SELECT a.attname, format_type(a.atttypid, NULL) FROM pg_attribute a "
                                                  "JOIN pg_class r ON r.oid = a.attrelid JOIN pg_namespace n ON n.oid = r.relnamespace "
                                                  "WHERE n.nspname = current_schema() AND r.relname = ? AND a.attnum > 0 AND NOT a.attisdropped "
                                                  "ORDER BY a.attnum"),
                                   {lower});
        if (cols.isEmpty())
            return t;
        t.exists = true;
        for (int i = 0; i < cols.size(); ++i) {
            t.columns << cols.value(i, 0).toString();
            t.types << cols.value(i, 1).toString().toLower();
        }
        const RowSet pk = c.rows(QStringLiteral("SELECT a.attname FROM pg_constraint k JOIN pg_class r ON r.oid = k.conrelid "
                                                "JOIN pg_namespace n ON n.oid = r.relnamespace "
                                                "CROSS JOIN LATERAL unnest(k.conkey) WITH ORDINALITY AS u(attnum, ord) "
                                                "JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = u.attnum "
                                                "WHERE n.nspname = current_schema() AND r.relname = ? AND k.contype = 'p' ORDER BY u.ord"),
                                 {lower});
        for (int i = 0; i < pk.size(); ++i)
            t.primaryKey << pk.value(i, 0).toString();
        const RowSet fks = c.rows(QStringLiteral("SELECT a.attname, fr.relname, fa.attname FROM pg_constraint k "
                                                 "JOIN pg_class r ON r.oid = k.conrelid JOIN pg_namespace n ON n.oid = r.relnamespace "
                                                 "JOIN pg_class fr ON fr.oid = k.confrelid "
                                                 "CROSS JOIN LATERAL unnest(k.conkey, k.confkey) WITH ORDINALITY AS u(attnum, fattnum, ord) "
                                                 "JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = u.attnum "
                                                 "JOIN pg_attribute fa ON fa.attrelid = k.confrelid AND fa.attnum = u.fattnum "
                                                 "WHERE n.nspname = current_schema() AND r.relname = ? AND k.contype = 'f' ORDER BY k.conname, u.ord"),
                                  {lower});
        for (int i = 0; i < fks.size(); ++i)
            t.foreignKeys << CatalogForeignKey{fks.value(i, 0).toString(), fks.value(i, 1).toString(), fks.value(i, 2).toString()};
        return t;
}

    QString databaseFile(const Connection &) const override { return QString(); }

    bool prepare(QSqlDatabase &db, const Connection &c, QString *) const override
    {
        db.setHostName(c.SQLServerName);
        if (c.Port > 0)
            db.setPort(c.Port);
        db.setDatabaseName(c.SQLDatabaseName.toLower());
        db.setUserName(c.SQLUserId);
        if (!c.SQLPassword.isEmpty())
            db.setPassword(c.SQLPassword);
        QStringList options;
        if (c.ConnectionTimeout > 0)
            options << QStringLiteral("connect_timeout=%1").arg(c.ConnectionTimeout);
        for (const QString &o : c.Options.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            options << o.trimmed();
        db.setConnectOptions(options.join(QLatin1Char(';')));
        return true;
    }

    QStringList sessionStatements(const Connection &c) const override
    {
        return {QStringLiteral("SET statement_timeout = %1").arg(qMax(0, c.CommandTimeout) * 1000), QStringLiteral("SET client_min_messages = WARNING")};
    }

    void begin(QSqlDatabase &db) const override
    {
        if (!db.transaction())
            throw DbError::fromSqlError(db.lastError(), QStringLiteral("begin"));
    }

    void setAddress(Connection &c, const QString &address) const override
    {
        c.SQLServerName = address.section(QLatin1Char(':'), 0, 0).trimmed();
        if (address.contains(QLatin1Char(':')))
            c.Port = address.section(QLatin1Char(':'), 1).toInt();
    }

    QString databaseName(const QString &prefix, const QString &baseName) const override
    {
        return (prefix.isEmpty() ? baseName : prefix + QLatin1Char('_') + baseName).toLower();
    }
    QString serverAddress(const DatabaseTarget &t) const override
    {
        return t.port > 0 ? t.host + QLatin1Char(':') + QString::number(t.port) : t.host;
    }
    void placeConnection(const DatabaseTarget &t, Connection &c) const override
    {
        c.SQLServerName = t.host;
        c.Port = t.port;
        c.SQLUserId = t.user;
        c.SQLPassword = t.password;
        c.Options = t.options;
    }
    QString describe(const DatabaseTarget &t) const override
    {
        return QStringLiteral("PostgreSQL at %1%2 as %3%4")
            .arg(t.host, t.port > 0 ? QStringLiteral(":%1").arg(t.port) : QString(), t.user,
                 t.prefix.isEmpty() ? QString() : QStringLiteral(" (databases %1_...)").arg(t.prefix));
    }

    std::unique_ptr<Connection> maintenanceConnection(const DatabaseTarget &t) const override
    {
        auto c = t.connection(DatabaseKind::Common);
        c->SQLDatabaseName = QStringLiteral("postgres");
        if (!c->OpenConnection())
            throw DbError(DbError::Kind::Connection, QStringLiteral("cannot reach %1: %2").arg(t.describe(), c->lastError()));
        return c;
    }
    bool databaseExists(const DatabaseTarget &t, DatabaseKind kind, Connection *maintenance) const override
    {
        return maintenance->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {t.databaseName(kind)}).toInt() > 0;
    }
    void dropDatabase(const DatabaseTarget &t, DatabaseKind kind, Connection *maintenance) const override
    {
        // The name comes from our own fixed names and a checked prefix.
        maintenance->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(t.databaseName(kind)));
    }
    void createDatabase(const DatabaseTarget &t, DatabaseKind kind, Connection *maintenance) const override
    {
        maintenance->exec(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(t.databaseName(kind)));
    }

protected:
    QString identityType() const override { return QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"); }
    QString blobType() const override { return QStringLiteral("BYTEA"); }
};

} // namespace

const Dialect &PostgresDialectInstance()
{
    static const PostgresDialect d;
    return d;
}
