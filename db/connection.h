#pragma once
// A connection to one of the system's databases (security, common or a
// firm's personnel database) on SQLite or PostgreSQL, with the members the
// rest of the program has always used: the SQL... connection data, the
// description file, OpenConnection/Done, CallSP and SPRecordset.
//
// Server and database mean, per engine:
//   SQLite:     SQLServerName = the data folder, SQLDatabaseName = the file's
//               base name (folder/Name.sqlite)
//   PostgreSQL: SQLServerName = host name or address, SQLDatabaseName = the
//               database (folded to lower case, as unquoted names are)

#include "db/dialect.h"
#include "db/rowset.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <stdexcept>

class DbError : public std::runtime_error {
public:
    enum class Kind {
        Connection, // cannot reach or open the database
        ConnectionLost, // the server went away; the connection opens again on its next use
        Duplicate,  // a unique key already holds the value
        Reference,  // a foreign key: the row is used elsewhere, or points nowhere
        Required,   // a required value is missing
        Invalid,    // a check constraint or a value of the wrong type
        Conflict,   // the row was changed or deleted by another user since it was read
        Procedure,  // a procedure refused the call (its own message)
        Busy,       // another writer held the database longer than the busy time
        NoRoom,     // the disk (or the server's) is full
        Other,
    };
    DbError(Kind kind, const QString &message, const QString &native = QString());
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    QString native() const { return m_native; }
    // A message for the user, in Persian.
    QString userMessage() const;
    static DbError fromSqlError(const QSqlError &error, const QString &context = QString());

private:
    Kind m_kind;
    QString m_message;
    QString m_native;
};

class Connection {
public:
    explicit Connection(Engine engine = Engine::Sqlite);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Connection data (compared when a connection is to be reused).
    QString SQLServerName;
    QString SQLDatabaseName;
    QString SQLUserId;
    QString SQLPassword;
    int Port = 0;          // PostgreSQL; 0: the server's default
    QString Options;       // PostgreSQL connection options "key=value;key=value"
    int ConnectionTimeout = 15; // seconds
    int CommandTimeout = 30;    // seconds; 0: no limit
    // The connection-description file (see SaveAllIniData) and whether its
    // section carries the database name.
    QString IniFileName;
    bool IniFileSectionHasDBName = true;
    int DateFormat = 0;
    // SQLite: create the file when it does not exist (provisioning only).
    bool CreateIfMissing = false;

    Engine engine() const { return m_dialect->engine(); }
    void setEngine(Engine engine) { m_dialect = &Dialect::of(engine); }
    const Dialect &dialect() const { return *m_dialect; }

    // Opens the database; false with lastError() set when it cannot.
    bool OpenConnection();
    // Closes and releases the database.
    void Done();
    // 1 when open, 0 otherwise.
    int State() const;
    QString lastError() const { return m_lastError; }
    QSqlDatabase database() const;
    // The database file of this connection (empty on a server).
    QString databaseFile() const { return m_dialect->databaseFile(*this); }

    // Statements; every value is bound (a null QString binds as an empty
    // text, QVariant() as NULL). Errors throw DbError.
    QSqlQuery exec(const QString &sql, const QVariantList &binds = {}) const;
    QVariant scalar(const QString &sql, const QVariantList &binds = {}) const;
    RowSet rows(const QString &sql, const QVariantList &binds = {}) const;

    // Runs a registered procedure by name with positional arguments. Output
    // arguments are written back into `args` (missing trailing ones are
    // added). Returns the procedure's return value. The procedure runs in a
    // transaction of its own (a savepoint inside one already open): a failure
    // leaves nothing behind and throws DbError.
    int CallSP(const QString &name, QVariantList &args);
    // The same for a procedure that returns rows.
    RowSet SPRecordset(const QString &name, const QVariantList &args);

    // A failed statement's error as a DbError; a lost connection is noted so
    // that the next use opens it again.
    DbError failure(const QSqlError &error, const QString &context) const;
    // Opens the connection again when it was lost and no transaction of the
    // old one is still pending (throws DbError::Kind::ConnectionLost when it
    // cannot, or while such a transaction is). Every statement calls it.
    void ensureUsable() const;
    bool lost() const { return m_lost; }

    // Transactions; nested calls use savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // Who works on this connection, as the database's change logs record it
    // (kept across a reconnection).
    void setAuditIdentity(const QString &app, const QString &host, const QString &user);

    // Writes the connection description (never the password) to IniFileName.
    bool SaveAllIniData() const;
    // Reads what the description file gives for values not set yet.
    void LoadIniData();

private:
    const Dialect *m_dialect;
    QString m_name;
    QString m_lastError;
    int m_depth = 0;
    mutable bool m_lost = false;
    QString m_auditApp, m_auditHost, m_auditUser;
};

// Commits on commit(), rolls back when left without it.
class Transaction {
public:
    explicit Transaction(Connection &c) : m_c(c) { m_c.begin(); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_c.rollback();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        m_c.commit();
        m_done = true;
    }

private:
    Connection &m_c;
    bool m_done = false;
};
