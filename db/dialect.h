#pragma once
// Everything in which SQLite and PostgreSQL differ, one subclass per engine
// (SqliteDialect, PostgresDialect): SQL spellings, the catalogue, how a
// connection is opened and a transaction begun, where databases live and how
// they are made. All other SQL of the system is written once in the subset
// both understand, with bound parameters; no code outside db/ asks which
// engine it runs on.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Connection;
class QSqlDatabase;
class QSqlError;
struct DatabaseTarget;
enum class DatabaseKind;

enum class Engine { Sqlite, Postgres };

// A table or view as the catalogue describes it.
struct CatalogForeignKey {
    QString column;      // in this table
    QString refTable;    // the table it points to
    QString refColumn;
};
struct CatalogTable {
    bool exists = false;
    QStringList columns; // as the catalogue spells them
    QStringList types;   // declared type of each column, lower case
    QStringList primaryKey;
    QList<CatalogForeignKey> foreignKeys;
    QStringList generated; // columns the engine computes (never written)
};

class Dialect {
public:
    virtual ~Dialect();
    // The shared dialect of an engine.
    static const Dialect &of(Engine engine);

    virtual Engine engine() const = 0;
    virtual QString driverName() const = 0;
    // The engine as description files name it ("sqlite", "postgres").
    virtual QString settingsName() const = 0;
    // A server with logins of its own (false: database files in a folder).
    virtual bool isServer() const = 0;

    // ---- SQL
    // Schema texts: {IDENTITY} (an auto-filled integer key), {BLOB},
    // {SEARCHKEY(column)} (the normalised search key expression).
    QString expandSchema(const QString &sql) const;
    // One row, one column: today's date on the server as 'yyyy-mm-dd'.
    virtual QString serverDateQuery() const = 0;
    // One row, one column: the server's time of day as 'hh:mm:ss'.
    virtual QString serverTimeQuery() const = 0;
    // A case-insensitive equality test of a column against one bound value.
    QString ciEquals(const QString &column) const;
    // A case-insensitive LIKE of a column against one bound pattern.
    virtual QString ciLike(const QString &column) const = 0;
    // Equality in which NULL equals NULL, against one bound value.
    virtual QString nullSafeEquals(const QString &column) const = 0;
    // Put after a SELECT whose rows the transaction goes on to change, so
    // that another workstation waits for it (empty where the whole database
    // has one writer at a time).
    virtual QString lockRowsClause() const = 0;

    // ---- catalogue
    // Whether the connected database has a table of this name (any case).
    virtual bool hasTable(Connection &connection, const QString &name) const = 0;
    // A table or view by name (any case); `exists` false when there is none.
    virtual CatalogTable readTable(Connection &connection, const QString &name) const = 0;
    // Every table of the connected database (not views, not the engine's own),
    // as the catalogue spells them, in name order.
    virtual QStringList tableNames(Connection &connection) const = 0;
    // After rows were written with their own identity values: the next value
    // an identity column hands out follows the largest one stored.
    virtual void resetIdentities(Connection &connection, const QString &table) const = 0;
    // The engine's own check of the database's structure: empty when sound,
    // else what it found.
    virtual QString integrityProblems(Connection &connection) const = 0;
    // A statement of one row whose values change whenever a table, view or
    // column of the connected database is made, changed or dropped (what a
    // catalogue kept between screens is checked against); empty where the
    // engine has none, and nothing is kept.
    virtual QString catalogueStampQuery() const = 0;

    // ---- connections
    // The database file of a connection (empty on a server).
    virtual QString databaseFile(const Connection &connection) const = 0;
    // Sets the driver's place, login and options; false with `error` when the
    // database cannot be opened (a file not there and not to be created).
    virtual bool prepare(QSqlDatabase &db, const Connection &connection, QString *error) const = 0;
    // Statements run once on every new connection.
    virtual QStringList sessionStatements(const Connection &connection) const = 0;
    // Who works on the connection, as the decree change log records it
    // (the application, the workstation and the user): handed to the
    // database so that its triggers can read it. Empty texts: the engine's
    // own defaults. Called after the session statements and whenever the
    // identity changes.
    virtual bool applyAuditIdentity(QSqlDatabase &db, const QString &app, const QString &host, const QString &user) const = 0;
    // Switches off the triggers of a table inside the connection's open
    // transaction (rows copied into a new database are no change to log)
    // and returns the statements that switch them on again before the
    // commit.
    virtual QStringList suspendTriggers(Connection &connection, const QString &table) const = 0;
    // Begins the outermost transaction (throws DbError).
    virtual void begin(QSqlDatabase &db) const = 0;
    // Whether a failed statement means the connection itself is gone (the
    // server stopped or the network broke); the connection is then opened
    // again on its next use.
    virtual bool connectionLost(const QSqlError &error) const = 0;
    // Points a connection at an address as login screens and location rows
    // write it: a folder for files; "host" or "host:port" for a server.
    virtual void setAddress(Connection &connection, const QString &address) const = 0;

    // ---- where the databases live
    virtual QString databaseName(const QString &prefix, const QString &baseName) const = 0;
    // As kept in connection data: the folder, or host[:port].
    virtual QString serverAddress(const DatabaseTarget &target) const = 0;
    // Copies the target's place and login into a closed connection.
    virtual void placeConnection(const DatabaseTarget &target, Connection &connection) const = 0;
    virtual QString describe(const DatabaseTarget &target) const = 0;

    // ---- provisioning
    // A connection for creating and dropping databases (nullptr for files).
    virtual std::unique_ptr<Connection> maintenanceConnection(const DatabaseTarget &target) const = 0;
    virtual bool databaseExists(const DatabaseTarget &target, DatabaseKind kind, Connection *maintenance) const = 0;
    virtual void dropDatabase(const DatabaseTarget &target, DatabaseKind kind, Connection *maintenance) const = 0;
    virtual void createDatabase(const DatabaseTarget &target, DatabaseKind kind, Connection *maintenance) const = 0;

    // ---- backups
    // One database as a single file, consistent while others go on writing:
    // the engine's own backup (SQLite's online backup, the server's dump).
    // `inspect` runs on a connection that sees exactly what the file holds.
    virtual void backupDatabase(Connection &source, const DatabaseTarget &target, DatabaseKind kind, const QString &file,
                                const std::function<void(Connection &consistent)> &inspect) const = 0;
    // Loads such a file into the target's database of that kind, which
    // exists and is empty (just created).
    virtual void restoreDatabase(const DatabaseTarget &target, DatabaseKind kind, const QString &file) const = 0;
    // The name a backup file of this engine carries in an archive.
    virtual QString backupSuffix() const = 0;

    // ---- restoring without losing the current databases
    // Where a restore loads the databases before they take the target's
    // place: a folder inside the target's folder (the same file system, so
    // the swap is renames only), or databases of their own on the server.
    virtual DatabaseTarget stagingTarget(const DatabaseTarget &target) const = 0;
    // Puts the three staged databases in the target's place. The previous
    // ones are kept until every staged one is in place; a failure part-way
    // puts them back. On a server the renames are one transaction.
    virtual void swapInStaged(const DatabaseTarget &staged, const DatabaseTarget &target, Connection *maintenance) const = 0;
    // What a killed restore left behind: staged databases are removed, and
    // a swap that was cut short is undone (the previous databases put back).
    // One line for each thing done.
    virtual QStringList cleanStaleStaging(const DatabaseTarget &target, Connection *maintenance) const = 0;

    // ---- who may read the files
    // Makes the target's place readable by its owner only (folder 0700,
    // files 0600) or, with `group`, by the owner and that group (folder
    // 2770, files 0660). A server keeps its own rights: nothing is done.
    virtual void restrictAccess(const DatabaseTarget &target, const QString &group) const = 0;
    // Persian warnings naming the folder or files that other local
    // accounts can read (none for a server).
    virtual QStringList accessWarnings(const DatabaseTarget &target) const = 0;

protected:
    virtual QString identityType() const = 0;
    virtual QString blobType() const = 0;
};
