/*
 * Brings each database kind to a schema version using schema texts compiled into the program. The
 * migration table lists the resources for each kind and version, and SchemaVersion records the
 * version reached. CreateSchema runs versions 1 up to the target on an empty database in a single
 * transaction. MigrateSchema runs each missing version in its own transaction. SchemaStatements
 * splits each text into statements, keeps trigger and function bodies whole, and expands
 * placeholders for the connection's dialect.
 */
#include "db/schema.h"

#include "db/connection.h"

#include <QFile>

namespace {

// Several entries can share a kind and version. applyVersion runs them in array order, so for
// version 1 the schema text runs before its standard rows.
struct Migration {
    DatabaseKind kind;
    int version;
    const char *resource; // schema text applied to reach `version`; "{engine}"
                          // stands for the engine's name where the engines
                          // need texts of their own (triggers)
};

// Version 1 is the base schema and its standard rows; each later version is
// one migration text.
const Migration kMigrations[] = {
    {DatabaseKind::Security, 1, ":/db/schema/security.sql"},
    {DatabaseKind::Common, 1, ":/db/schema/common.sql"},
    {DatabaseKind::Personnel, 1, ":/db/schema/personnel.sql"},
    {DatabaseKind::Common, 1, ":/db/seed/common.sql"},
    {DatabaseKind::Personnel, 1, ":/db/seed/personnel.sql"},
    {DatabaseKind::Personnel, 2, ":/db/migrations/personnel_002.sql"},
    {DatabaseKind::Personnel, 3, ":/db/migrations/personnel_003.sql"},
    {DatabaseKind::Personnel, 4, ":/db/migrations/personnel_004_{engine}.sql"},
    {DatabaseKind::Security, 2, ":/db/migrations/security_002.sql"},
};

QString readResource(const Connection &c, const char *resource)
{
    // With the SQLite dialect, whose settings name is "sqlite", the personnel version-4 entry
    // reads :/db/migrations/personnel_004_sqlite.sql.
    const QString path = QString::fromLatin1(resource).replace(QLatin1String("{engine}"), c.dialect().settingsName());
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::Other, QStringLiteral("missing schema text %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

void runText(Connection &c, const QString &text)
{
    for (const QString &statement : SchemaStatements(c, text))
        c.exec(statement);
}

void setVersion(Connection &c, int version)
{
    // The table keeps one row: the old version is deleted before the new one is inserted.
    c.exec(QStringLiteral("DELETE FROM SchemaVersion"));
    c.exec(QStringLiteral("INSERT INTO SchemaVersion (Version) VALUES (?)"), {version});
}

void applyVersion(Connection &c, DatabaseKind kind, int version)
{
    // A version with no entry for the kind runs nothing, and the caller still records it.
    for (const Migration &m : kMigrations)
        if (m.kind == kind && m.version == version)
            runText(c, readResource(c, m.resource));
}

} // namespace

QString DatabaseBaseName(DatabaseKind kind)
{
    switch (kind) {
    case DatabaseKind::Security:
        return QStringLiteral("KelvoraSecurity");
    case DatabaseKind::Common:
        return QStringLiteral("Common");
    case DatabaseKind::Personnel:
        break;
    }
    return QStringLiteral("Personnel");
}

QString DatabaseKindName(DatabaseKind kind)
{
    switch (kind) {
    case DatabaseKind::Security:
        return QStringLiteral("security");
    case DatabaseKind::Common:
        return QStringLiteral("common");
    case DatabaseKind::Personnel:
        break;
    }
    return QStringLiteral("personnel");
}

int LatestSchemaVersion(DatabaseKind kind)
{
    int latest = 0;
    // Gives 0 for a kind with no entries. With the table above: Security 2, Common 1, Personnel 4.
    for (const Migration &m : kMigrations)
        if (m.kind == kind)
            latest = qMax(latest, m.version);
    return latest;
}

QStringList SchemaStatements(const Connection &connection, const QString &text)
{
    QStringList statements;
    QString current;
    // A function body between $$ marks and a trigger body between a line
    // ending in BEGIN and a line "END;" keep their inner semicolons.
    bool inDollarBody = false;
    bool inBlock = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        // Blank and "--" lines are dropped before any state check, so a ';' on them never ends a
        // statement.
        if (line.isEmpty() || line.startsWith(QLatin1String("--")))
            continue;
        current += raw;
        current += QLatin1Char('\n');
        // An odd count of $$ on a line opens or closes a body. A line holding two marks, such as
        // "AS $$ SELECT 1; $$;", leaves the state unchanged and can still end a statement.
        if (line.count(QLatin1String("$$")) % 2 == 1)
            inDollarBody = !inDollarBody;
        if (!inDollarBody && (line.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0
                              || line.endsWith(QLatin1String(" BEGIN"), Qt::CaseInsensitive)))
            inBlock = true;
        // The END; line clears the block and falls through, so the ';' check below closes the
        // whole trigger as one statement.
        if (inBlock && line.compare(QLatin1String("END;"), Qt::CaseInsensitive) == 0)
            inBlock = false;
        else if (inBlock || inDollarBody)
            continue;
        // Only a ';' at the end of a trimmed line ends a statement. It is chopped off, so each
        // statement is passed without its terminator.
        if (line.endsWith(QLatin1Char(';'))) {
            QString s = current.trimmed();
            s.chop(1);
            statements << connection.dialect().expandSchema(s);
            current.clear();
        }
    }
    // Text after the last ';' becomes a final statement, with nothing chopped.
    if (!current.trimmed().isEmpty())
        statements << connection.dialect().expandSchema(current.trimmed());
    return statements;
}

int CurrentSchemaVersion(Connection &connection)
{
    // A database without the table counts as version 0, which CreateSchema requires and
    // MigrateSchema refuses.
    if (!connection.dialect().hasTable(connection, QStringLiteral("SchemaVersion")))
        return 0;
    return connection.scalar(QStringLiteral("SELECT MAX(Version) FROM SchemaVersion")).toInt();
}

void CreateSchema(Connection &connection, DatabaseKind kind, int version)
{
    if (version <= 0)
        version = LatestSchemaVersion(kind);
    if (CurrentSchemaVersion(connection) != 0)
        throw DbError(DbError::Kind::Other, QStringLiteral("the %1 database already has a schema").arg(DatabaseKindName(kind)));
    Transaction t(connection);
    for (int v = 1; v <= version; ++v)
        applyVersion(connection, kind, v);
    setVersion(connection, version);
    t.commit();
}

int MigrateSchema(Connection &connection, DatabaseKind kind)
{
    const int current = CurrentSchemaVersion(connection);
    const int latest = LatestSchemaVersion(kind);
    if (current == 0)
        throw DbError(DbError::Kind::Other, QStringLiteral("the %1 database has no schema; create it with personnel-admin init").arg(DatabaseKindName(kind)));
    if (current > latest)
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("the %1 database is version %2, newer than this program (%3)").arg(DatabaseKindName(kind)).arg(current).arg(latest));
    int applied = 0;
    // Each version commits together with its record, so a later failure keeps the versions already
    // committed, and the next run resumes after them. Example: current 2 and latest 4 apply
    // versions 3 and 4 and return 2.
    for (int v = current + 1; v <= latest; ++v) {
        Transaction t(connection);
        applyVersion(connection, kind, v);
        setVersion(connection, v);
        t.commit();
        ++applied;
    }
    return applied;
}
