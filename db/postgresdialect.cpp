// PostgreSQL: one database each on a server, with its own logins.

#include "db/connection.h"
#include "db/dialect.h"
#include "db/schema.h"
#include "db/target.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSysInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>

namespace {

// ASCII letters, digits and underscores, not starting with a digit: such a name can be put between
// double quotes without any escaping.
bool plainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// A libpq connection string value, quoted when it must be.
QString conninfoValue(const QString &v)
{
    // Returned as it is unless it is empty or holds a space, a quote or a backslash. An empty
    // value becomes '' so that its key still gets a value; O'Hara becomes 'O\'Hara' and "a b"
    // becomes 'a b'.
    if (!v.isEmpty() && !v.contains(QLatin1Char(' ')) && !v.contains(QLatin1Char('\'')) && !v.contains(QLatin1Char('\\')))
        return v;
    QString q = v;
    // Backslashes are doubled before quotes are escaped, so the backslashes added for the quotes
    // are not doubled again.
    q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    q.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// The server's own dump tools (pg_dump, pg_restore) of the client package.
QString serverTool(const QString &name)
{
    // The fixed folder is tried first; the empty entry means a search of PATH. When neither finds
    // the tool, DbError is thrown.
    for (const QString &dir : {QStringLiteral("/usr/lib/postgresql/15/bin"), QString()}) {
        const QString found = dir.isEmpty() ? QStandardPaths::findExecutable(name) : QStandardPaths::findExecutable(name, {dir});
        if (!found.isEmpty())
            return found;
    }
    throw DbError(DbError::Kind::Other, QStringLiteral("%1 is not installed (package postgresql-client)").arg(name));
}

// Runs a dump tool on one database of the target; the password goes through
// the environment, never the command line.
void runServerTool(const DatabaseTarget &t, DatabaseKind kind, const QString &tool, QStringList args)
{
    // The libpq connection string is space-separated key=value pairs. Port and user are added only
    // when set. Each ';'-separated option is appended as its own pair, so the options must already
    // be in key=value form. The whole string goes to the tool as a single --dbname argument.
    QStringList conninfo{QStringLiteral("host=") + conninfoValue(t.host), QStringLiteral("dbname=") + conninfoValue(t.databaseName(kind))};
    if (t.port > 0)
        conninfo << QStringLiteral("port=%1").arg(t.port);
    if (!t.user.isEmpty())
        conninfo << QStringLiteral("user=") + conninfoValue(t.user);
    for (const QString &o : t.options.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        conninfo << o.trimmed();
    args << QStringLiteral("--dbname=") + conninfo.join(QLatin1Char(' '));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a password the tool gets only the inherited environment.
    if (!t.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), t.password);
    p.setProcessEnvironment(env);
    // Standard error is kept apart so that it can be read for the failure message.
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(serverTool(tool), args);
    // waitForFinished(-1) waits with no limit. A tool that does not start, crashes or exits with a
    // nonzero code throws, with its standard error as the message.
    if (!p.waitForStarted() || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw DbError(DbError::Kind::Other, QStringLiteral("%1 failed for %2: %3")
                                                .arg(tool, t.databaseName(kind), QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
}

// Stateless, so one shared instance serves every connection. Database and table names are
// lower-cased throughout because the server folds unquoted names to lower case.
class PostgresDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::Postgres; }
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    QString settingsName() const override { return QStringLiteral("postgres"); }
    bool isServer() const override { return true; }

    QString serverDateQuery() const override { return QStringLiteral("SELECT to_char(CURRENT_DATE, 'YYYY-MM-DD')"); }
    QString serverTimeQuery() const override { return QStringLiteral("SELECT to_char(LOCALTIME, 'HH24:MI:SS')"); }
    // ILIKE is PostgreSQL's case-insensitive LIKE.
    QString ciLike(const QString &column) const override { return QStringLiteral("%1 ILIKE ?").arg(column); }
    // IS NOT DISTINCT FROM is true when both sides are NULL, where = would give NULL.
    QString nullSafeEquals(const QString &column) const override { return QStringLiteral("%1 IS NOT DISTINCT FROM ?").arg(column); }
    // The leading space lets the clause be appended directly to a SELECT.
    QString lockRowsClause() const override { return QStringLiteral(" FOR UPDATE"); }

    // relkind 'r' is an ordinary table and 'p' a partitioned one, so views do not count. Only the
    // current schema is searched, and the name is lower-cased so that any spelling finds a table
    // created without quotes.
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
        // attnum > 0 skips the system columns and attisdropped skips dropped ones. format_type
        // with a NULL modifier gives the bare type, such as "character varying" without its
        // length. attgenerated is non-blank only for generated columns.
        const RowSet cols = c.rows(QStringLiteral("SELECT a.attname, format_type(a.atttypid, NULL), a.attgenerated FROM pg_attribute a "
                                                  "JOIN pg_class r ON r.oid = a.attrelid JOIN pg_namespace n ON n.oid = r.relnamespace "
                                                  "WHERE n.nspname = current_schema() AND r.relname = ? AND a.attnum > 0 AND NOT a.attisdropped "
                                                  "ORDER BY a.attnum"),
                                   {lower});
        // No columns means no such relation, so exists stays false; a relation with zero columns
        // reads the same way.
        if (cols.isEmpty())
            return t;
        t.exists = true;
        for (int i = 0; i < cols.size(); ++i) {
            t.columns << cols.value(i, 0).toString();
            t.types << cols.value(i, 1).toString().toLower();
            if (!cols.value(i, 2).toString().trimmed().isEmpty())
                t.generated << cols.value(i, 0).toString();
        }
        // WITH ORDINALITY keeps the key's declared order: a key declared as (A, B) yields A and
        // then B.
        const RowSet pk = c.rows(QStringLiteral("SELECT a.attname FROM pg_constraint k JOIN pg_class r ON r.oid = k.conrelid "
                                                "JOIN pg_namespace n ON n.oid = r.relnamespace "
                                                "CROSS JOIN LATERAL unnest(k.conkey) WITH ORDINALITY AS u(attnum, ord) "
                                                "JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = u.attnum "
                                                "WHERE n.nspname = current_schema() AND r.relname = ? AND k.contype = 'p' ORDER BY u.ord"),
                                 {lower});
        for (int i = 0; i < pk.size(); ++i)
            t.primaryKey << pk.value(i, 0).toString();
        // Unnesting both arrays together pairs each local column with its referenced column by
        // position. A key of two columns therefore gives two entries with the same refTable. Rows
        // are ordered by constraint name and then position, so the columns of one key stay
        // together.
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

    QStringList tableNames(Connection &c) const override
    {
        QStringList names;
        // The same relkind filter as hasTable; names come back as stored, which is lower case for
        // tables created without quotes.
        const RowSet r = c.rows(QStringLiteral("SELECT r.relname FROM pg_class r JOIN pg_namespace n ON n.oid = r.relnamespace "
                                               "WHERE n.nspname = current_schema() AND r.relkind IN ('r', 'p') ORDER BY r.relname"));
        for (int i = 0; i < r.size(); ++i)
            names << r.value(i, 0).toString();
        return names;
    }

    void resetIdentities(Connection &c, const QString &table) const override
    {
        // Selects identity columns (attidentity non-empty) and serial columns (those that own a
        // sequence).
        const RowSet cols = c.rows(QStringLiteral("SELECT a.attname FROM pg_attribute a JOIN pg_class r ON r.oid = a.attrelid "
                                                  "JOIN pg_namespace n ON n.oid = r.relnamespace "
                                                  "WHERE n.nspname = current_schema() AND r.relname = ? AND a.attnum > 0 "
                                                  "AND NOT a.attisdropped AND (a.attidentity <> '' OR pg_get_serial_sequence(r.relname, a.attname) IS NOT NULL)"),
                                   {table.toLower()});
        for (int i = 0; i < cols.size(); ++i) {
            const QString column = cols.value(i, 0).toString();
            // Names from the catalogue, used only when plain.
            if (!plainName(table) || !plainName(column))
                throw DbError(DbError::Kind::Other, QStringLiteral("not a plain name: %1.%2").arg(table, column));
            // setval with false makes the next nextval return exactly the given value. With MAX =
            // 41 it is set to 42, so the next row gets 42; on an empty table COALESCE gives 0 and
            // the next row gets 1.
            c.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), COALESCE((SELECT MAX(\"%2\") FROM \"%1\"), 0) + 1, false)").arg(table, column),
                   {table.toLower(), column});
        }
    }

    // The server keeps its own pages sound; what a client can check is that
    // every foreign key still finds its row (constraints are enforced).
    QString integrityProblems(Connection &) const override { return QString(); }

    bool connectionLost(const QSqlError &error) const override
    {
        const QString code = error.nativeErrorCode();
        // SQLSTATE class 08 holds the connection exceptions; 57P01, 57P02 and 57P03 are an
        // administrator shutdown, a crash shutdown and a server not yet accepting connections.
        if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01") || code == QLatin1String("57P02") || code == QLatin1String("57P03"))
            return true;
        // The texts are matched too, for failures that carry no SQLSTATE, such as a socket the
        // driver found closed.
        const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
        for (const char *said : {"server closed the connection", "no connection to the server", "terminating connection",
                                 "could not send data to server", "could not receive data from server", "connection to server",
                                 "the database system is shutting down", "Connection refused"})
            if (text.contains(QLatin1String(said), Qt::CaseInsensitive))
                return true;
        return false;
    }

    void backupDatabase(Connection &source, const DatabaseTarget &t, DatabaseKind kind, const QString &file,
                        const std::function<void(Connection &)> &inspect) const override
    {
        // The dump and our own reading share one snapshot of the database.
        Transaction tr(source);
        // SET TRANSACTION only takes effect before the transaction's first query, so it has to
        // follow begin immediately.
        source.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
        // An exported snapshot lives only as long as its transaction, so pg_dump must run, and
        // inspect must finish, before the commit. If pg_dump throws, Transaction's destructor
        // rolls back.
        const QString snapshot = source.scalar(QStringLiteral("SELECT pg_export_snapshot()")).toString();
        // pg_dump makes its own connection with the target's login to the target's database, and
        // reads it through the exported snapshot.
        runServerTool(t, kind, QStringLiteral("pg_dump"),
                      {QStringLiteral("--format=custom"), QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                       QStringLiteral("--snapshot=") + snapshot, QStringLiteral("--file=") + file});
        if (inspect)
            inspect(source);
        tr.commit();
    }

    void restoreDatabase(const DatabaseTarget &t, DatabaseKind kind, const QString &file) const override
    {
        // With --single-transaction and --exit-on-error, a failure of any item leaves the database
        // as empty as it was. --no-owner and --no-privileges make the restoring login own
        // everything.
        runServerTool(t, kind, QStringLiteral("pg_restore"),
                      {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--exit-on-error"),
                       QStringLiteral("--single-transaction"), file});
    }

    QString backupSuffix() const override { return QStringLiteral(".pgdump"); }

    QString databaseFile(const Connection &) const override { return QString(); }

    // Nothing here can fail; a wrong place or login only shows when the connection is opened.
    bool prepare(QSqlDatabase &db, const Connection &c, QString *) const override
    {
        db.setHostName(c.SQLServerName);
        if (c.Port > 0)
            db.setPort(c.Port);
        // Lower-cased to match the names databaseName hands out.
        db.setDatabaseName(c.SQLDatabaseName.toLower());
        db.setUserName(c.SQLUserId);
        if (!c.SQLPassword.isEmpty())
            db.setPassword(c.SQLPassword);
        QStringList options;
        // connect_timeout comes first, then each user option, all joined with ';' as the QPSQL
        // driver's connect options expect.
        if (c.ConnectionTimeout > 0)
            options << QStringLiteral("connect_timeout=%1").arg(c.ConnectionTimeout);
        for (const QString &o : c.Options.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            options << o.trimmed();
        db.setConnectOptions(options.join(QLatin1Char(';')));
        return true;
    }

    QStringList sessionStatements(const Connection &c) const override
    {
        // statement_timeout is in milliseconds: a CommandTimeout of 30 gives 30000. Zero or a
        // negative value gives 0, which the server takes as no limit. client_min_messages =
        // WARNING keeps NOTICE messages from reaching the client.
        return {QStringLiteral("SET statement_timeout = %1").arg(qMax(0, c.CommandTimeout) * 1000), QStringLiteral("SET client_min_messages = WARNING")};
    }

    bool applyAuditIdentity(QSqlDatabase &db, const QString &app, const QString &host, const QString &user) const override
    {
        // Session settings the change-log triggers read (empty: the
        // triggers fall back to the connection's own application name,
        // client address and login).
        QSqlQuery q(db);
        // With false as the third argument, set_config keeps the setting for the whole session, so
        // it survives commits. A new session starts without it.
        q.prepare(QStringLiteral("SELECT set_config('pers.log_app', ?, false), set_config('pers.log_host', ?, false), "
                                 "set_config('pers.log_user', ?, false)"));
        // An empty application becomes the program's application name and an empty host the
        // machine's host name; the user is bound as given, even when empty.
        q.addBindValue(app.isEmpty() ? QCoreApplication::applicationName() : app);
        q.addBindValue(host.isEmpty() ? QSysInfo::machineHostName() : host);
        q.addBindValue(user);
        return q.exec();
    }

    QStringList suspendTriggers(Connection &c, const QString &table) const override
    {
        // The program's own triggers only (not those of the foreign keys).
        const QString name = QStringLiteral("\"%1\"").arg(QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
        // DISABLE TRIGGER USER leaves the system triggers that enforce foreign keys running, so
        // references are still checked while rows are copied.
        c.exec(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER USER").arg(name));
        return {QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER USER").arg(name)};
    }

    void begin(QSqlDatabase &db) const override
    {
        // Only the outermost level comes here; nested levels use savepoints.
        if (!db.transaction())
            throw DbError::fromSqlError(db.lastError(), QStringLiteral("begin"));
    }

    void setAddress(Connection &c, const QString &address) const override
    {
        // "db1:5433" gives host db1 and port 5433. Without a colon, Port keeps its value. A port
        // that is not a number becomes 0, the server's default.
        c.SQLServerName = address.section(QLatin1Char(':'), 0, 0).trimmed();
        if (address.contains(QLatin1Char(':')))
            c.Port = address.section(QLatin1Char(':'), 1).toInt();
    }

    QString databaseName(const QString &prefix, const QString &baseName) const override
    {
        // Prefix "acme" and base name "Common" give "acme_common"; with an empty prefix the result
        // is just "common".
        return (prefix.isEmpty() ? baseName : prefix + QLatin1Char('_') + baseName).toLower();
    }
    QString serverAddress(const DatabaseTarget &t) const override
    {
        return t.port > 0 ? t.host + QLatin1Char(':') + QString::number(t.port) : t.host;
    }
    // The database name is left as it is; only the place and the login are copied.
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
        // For example "PostgreSQL at db1:5433 as hr (databases acme_...)".
        return QStringLiteral("PostgreSQL at %1%2 as %3%4")
            .arg(t.host, t.port > 0 ? QStringLiteral(":%1").arg(t.port) : QString(), t.user,
                 t.prefix.isEmpty() ? QString() : QStringLiteral(" (databases %1_...)").arg(t.prefix));
    }

    std::unique_ptr<Connection> maintenanceConnection(const DatabaseTarget &t) const override
    {
        // Uses the Common database's login, but connects to the "postgres" database, since a
        // database cannot be dropped or renamed by a session connected to it.
        auto c = t.connection(DatabaseKind::Common);
        c->SQLDatabaseName = QStringLiteral("postgres");
        if (!c->OpenConnection())
            throw DbError(DbError::Kind::Connection, QStringLiteral("cannot reach %1: %2").arg(t.describe(), c->lastError()));
        return c;
    }
    bool databaseExists(const DatabaseTarget &t, DatabaseKind kind, Connection *maintenance) const override
    {
        // The names from databaseName are already lower case, so an exact match is enough.
        return maintenance->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {t.databaseName(kind)}).toInt() > 0;
    }
    void dropDatabase(const DatabaseTarget &t, DatabaseKind kind, Connection *maintenance) const override
    {
        // The name comes from our own fixed names and a checked prefix.
        maintenance->exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(t.databaseName(kind)));
    }
    void createDatabase(const DatabaseTarget &t, DatabaseKind kind, Connection *maintenance) const override
    {
        // template0 lets the encoding be chosen freely and starts the database without anything
        // added locally to template1.
        maintenance->exec(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8' TEMPLATE template0").arg(t.databaseName(kind)));
    }

    // Restores load into databases of their own beside the target's
    // ("restoring_…"); the target's are renamed aside ("previous_…") and the
    // staged ones take their names in one transaction.
    static DatabaseTarget withRole(const DatabaseTarget &t, const char *role)
    {
        // A '-' never stands in an installation's own prefix: these names
        // cannot be another installation's databases.
        DatabaseTarget other = t;
        // Prefix "acme" becomes "restoring-acme", whose Common database is
        // "restoring-acme_common"; an empty prefix gives "restoring-_common". The '-' means these
        // names must always be double-quoted, as every statement here does.
        other.prefix = QLatin1String(role) + QLatin1Char('-') + t.prefix;
        return other;
    }

    DatabaseTarget stagingTarget(const DatabaseTarget &t) const override { return withRole(t, "restoring"); }

    static void closeOtherSessions(Connection *maintenance, const QStringList &names)
    {
        // Renaming a database fails while any other session is connected to it, so every other
        // session on both the target and the staged names is ended.
        for (const QString &name : names)
            maintenance->exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()"), {name});
    }

    // With prefix acme, acme_common becomes previous-acme_common and restoring-acme_common becomes
    // acme_common, and likewise for the other two kinds. Leftover previous databases are dropped
    // first so that the renames do not collide.
    void swapInStaged(const DatabaseTarget &staged, const DatabaseTarget &t, Connection *maintenance) const override
    {
        const DatabaseTarget previous = withRole(t, "previous");
        const DatabaseKind kinds[] = {DatabaseKind::Security, DatabaseKind::Common, DatabaseKind::Personnel};
        QStringList names;
        for (DatabaseKind kind : kinds) {
            names << t.databaseName(kind) << staged.databaseName(kind);
            if (databaseExists(previous, kind, maintenance))
                dropDatabase(previous, kind, maintenance);
        }
        // Every name below comes from our own fixed names and a checked prefix.
        closeOtherSessions(maintenance, names);
        {
            Transaction tr(*maintenance);
            for (DatabaseKind kind : kinds) {
                // On a first install there is no target database to move aside, and only the
                // staged one is renamed.
                if (databaseExists(t, kind, maintenance))
                    maintenance->exec(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(t.databaseName(kind), previous.databaseName(kind)));
                maintenance->exec(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(staged.databaseName(kind), t.databaseName(kind)));
            }
            tr.commit();
        }
        // After the commit the previous databases are no longer needed and are dropped.
        for (DatabaseKind kind : kinds)
            if (databaseExists(previous, kind, maintenance))
                dropDatabase(previous, kind, maintenance);
    }

    QStringList cleanStaleStaging(const DatabaseTarget &t, Connection *maintenance) const override
    {
        // The renames are one transaction: what is left is either the staged
        // databases (the swap never happened) or the previous ones (it did).
        QStringList lines;
        // Both roles are checked for every kind; one line is reported for each database dropped.
        for (const char *role : {"restoring", "previous"}) {
            const DatabaseTarget left = withRole(t, role);
            for (DatabaseKind kind : {DatabaseKind::Security, DatabaseKind::Common, DatabaseKind::Personnel})
                if (databaseExists(left, kind, maintenance)) {
                    dropDatabase(left, kind, maintenance);
                    lines << QStringLiteral("the database %1 an interrupted restore left was removed").arg(left.databaseName(kind));
                }
        }
        return lines;
    }

    void restrictAccess(const DatabaseTarget &, const QString &) const override {}
    QStringList accessWarnings(const DatabaseTarget &) const override { return {}; }

protected:
    // BY DEFAULT accepts explicit values on insert, which copied rows need; resetIdentities then
    // moves the counter past them.
    QString identityType() const override { return QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"); }
    QString blobType() const override { return QStringLiteral("BYTEA"); }
};

} // namespace

const Dialect &PostgresDialectInstance()
{
    // A function-local static, built on first use; its initialisation runs once even when several
    // threads call at the same time.
    static const PostgresDialect d;
    return d;
}
