/*
 * Each Connection owns one named Qt SQL connection, opened through the dialect for its engine.
 * OpenConnection loads the ini values, registers the driver under a unique name, lets the dialect
 * prepare and open it, and then runs the session statements and sets the audit identity. exec,
 * scalar and rows go through ensureUsable, which reopens a lost connection unless a transaction is
 * open. begin, commit and rollback share m_depth: the outermost level uses the driver's
 * transaction and inner levels use savepoints. Driver errors become DbError kinds, and CallSP and
 * SPRecordset run a registered procedure inside a Transaction that is committed after it runs.
 */
#include "db/connection.h"

#include "db/procedures.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDriver>

namespace {

// Shared by every Connection in the process. It is atomic so that connections created at the same
// time in different threads still get distinct names in Qt's connection registry, which is keyed
// by name.
QAtomicInt connectionCounter;

QString uniqueConnectionName()
{
    return QStringLiteral("pers-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
}

} // namespace

// ---- DbError -------------------------------------------------------------------

DbError::DbError(Kind kind, const QString &message, const QString &native)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_native(native)
{
}

// Returns fixed user-facing text for each kind. Procedure returns the stored message unchanged,
// while Other falls out of the switch to a generic text with the message appended.
QString DbError::userMessage() const
{
    switch (m_kind) {
    case Kind::Connection:
        return QStringLiteral("ارتباط با بانك اطلاعاتي برقرار نشد.\n%1").arg(m_message);
    case Kind::ConnectionLost:
        return QStringLiteral("ارتباط با سرور بانك اطلاعاتي قطع شده است و آخرين تغييرات شما ثبت نشد.\n"
                              "پس از برقراري دوباره ارتباط، كار را تكرار كنيد.");
    case Kind::Duplicate:
        return QStringLiteral("اين اطلاعات قبلا ثبت شده است و تكرار آن مجاز نيست.");
    case Kind::Reference:
        return QStringLiteral("اين اطلاعات به اطلاعات ديگري وابسته است و اين تغيير ممكن نيست.");
    case Kind::Required:
        return QStringLiteral("مقدار يكي از فيلدهاي ضروري وارد نشده است.");
    case Kind::Invalid:
        return QStringLiteral("مقدار واردشده مجاز نيست.");
    case Kind::Conflict:
        return QStringLiteral("اطلاعات اين ركورد توسط كاربر ديگري تغيير كرده و تغييرات شما اعمال نخواهد شد لطفا دوباره سعي كنيد");
    case Kind::Procedure:
        return m_message;
    case Kind::Busy:
        return QStringLiteral("بانك اطلاعاتي در دست كار ديگري است و اين تغيير اكنون ثبت نشد.\n"
                              "آنچه وارد كرده ايد باقي است؛ چند لحظه بعد دوباره ثبت كنيد.");
    case Kind::NoRoom:
        return QStringLiteral("جاي خالي براي نوشتن در بانك اطلاعاتي نيست و اين تغيير ثبت نشد.\n"
                              "از مدير سيستم بخواهيد جاي خالي ديسك را فراهم كند.");
    case Kind::Other:
        break;
    }
    return QStringLiteral("خطا در بانك اطلاعاتي:\n%1").arg(m_message);
}

// The checks run in order and the first match wins, so a SQLite text "UNIQUE constraint failed:
// t.x" becomes Duplicate before any later test is tried. Any SQLSTATE in class 22 (data
// exceptions) counts as Invalid. ConnectionError is tested last, so a constraint failure still
// gets its own kind whatever error type the driver gives it.
DbError DbError::fromSqlError(const QSqlError &error, const QString &context)
{
    const QString native = error.nativeErrorCode();
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    const QString message = context.isEmpty() ? text : context + QStringLiteral(": ") + text;
    Kind kind = Kind::Other;
    // PostgreSQL reports the SQLSTATE; SQLite a result code and its message.
    if (native == QLatin1String("23505") || text.contains(QLatin1String("UNIQUE constraint failed")))
        kind = Kind::Duplicate;
    else if (native == QLatin1String("23503") || text.contains(QLatin1String("FOREIGN KEY constraint failed")))
        kind = Kind::Reference;
    else if (native == QLatin1String("23502") || text.contains(QLatin1String("NOT NULL constraint failed")))
        kind = Kind::Required;
    else if (native == QLatin1String("23514") || native.startsWith(QLatin1String("22"))
             || text.contains(QLatin1String("CHECK constraint failed")))
        kind = Kind::Invalid;
    // Another writer holding the database past the busy time (SQLite 5 and
    // 6; the server's lock time-out, deadlock and serialisation failures).
    else if (native == QLatin1String("5") || native == QLatin1String("6") || native == QLatin1String("55P03") || native == QLatin1String("40P01")
             || native == QLatin1String("40001") || text.contains(QLatin1String("database is locked"))
             || text.contains(QLatin1String("database table is locked")))
        kind = Kind::Busy;
    // A full disk (SQLite 13, the server's 53100).
    else if (native == QLatin1String("13") || native == QLatin1String("53100") || text.contains(QLatin1String("database or disk is full")))
        kind = Kind::NoRoom;
    else if (error.type() == QSqlError::ConnectionError)
        kind = Kind::Connection;
    return DbError(kind, message, native);
}

// ---- Connection ------------------------------------------------------------------

Connection::Connection(Engine engine) : m_dialect(&Dialect::of(engine)), m_name(uniqueConnectionName()) {}

Connection::~Connection() { Done(); }

// Fills only fields that are still unset (Port 0, empty Options or database name), so values set
// in code win over the file. A missing file or empty name leaves everything unchanged.
void Connection::LoadIniData()
{
    if (IniFileName.isEmpty() || !QFileInfo::exists(IniFileName))
        return;
    QSettings ini(IniFileName, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Connection"));
    if (Port == 0)
        Port = ini.value(QStringLiteral("Port"), 0).toInt();
    if (Options.isEmpty())
        Options = ini.value(QStringLiteral("Options")).toString();
    if (IniFileSectionHasDBName && SQLDatabaseName.isEmpty())
        SQLDatabaseName = ini.value(QStringLiteral("Database")).toString();
    ini.endGroup();
}

// Returns false at once without a file name. Otherwise success is whatever QSettings reports after
// sync. The database name is written only when IniFileSectionHasDBName is set.
bool Connection::SaveAllIniData() const
{
    if (IniFileName.isEmpty())
        return false;
    QSettings ini(IniFileName, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Connection"));
    ini.setValue(QStringLiteral("Engine"), m_dialect->settingsName());
    ini.setValue(QStringLiteral("Server"), SQLServerName);
    ini.setValue(QStringLiteral("Port"), Port);
    if (IniFileSectionHasDBName)
        ini.setValue(QStringLiteral("Database"), SQLDatabaseName);
    ini.setValue(QStringLiteral("User"), SQLUserId);
    ini.setValue(QStringLiteral("Options"), Options);
    ini.setValue(QStringLiteral("ConnectionTimeout"), ConnectionTimeout);
    ini.setValue(QStringLiteral("CommandTimeout"), CommandTimeout);
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

// The identity is stored before anything else so a later OpenConnection applies it. It is applied
// now only when the connection is open, and the call throws if the dialect refuses it.
void Connection::setAuditIdentity(const QString &app, const QString &host, const QString &user)
{
    m_auditApp = app;
    m_auditHost = host;
    m_auditUser = user;
    QSqlDatabase db = database();
    if (State() == 1 && !m_dialect->applyAuditIdentity(db, app, host, user))
        throw DbError(DbError::Kind::Other, QStringLiteral("the audit identity could not be set"));
}

// Done comes first so any earlier registration under this name is dropped. Each failure path
// clears the local handles (db, q) before removeDatabase, because Qt expects no live copies of a
// connection when it is removed. The error text is left in m_lastError.
bool Connection::OpenConnection()
{
    Done();
    LoadIniData();
    m_lastError.clear();
    m_lost = false;
    QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
    if (!db.isValid()) {
        m_lastError = QStringLiteral("the database driver %1 is not installed").arg(m_dialect->driverName());
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    // On failure the dialect fills m_lastError itself.
    if (!m_dialect->prepare(db, *this, &m_lastError)) {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    if (!db.open()) {
        m_lastError = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    // ok && q.exec short-circuits: after the first failing statement no further ones run, so
    // q.lastError() describes that statement.
    QSqlQuery q(db);
    bool ok = true;
    for (const QString &statement : m_dialect->sessionStatements(*this))
        ok = ok && q.exec(statement);
    QString failed;
    if (!ok)
        failed = q.lastError().text();
    else if (!m_dialect->applyAuditIdentity(db, m_auditApp, m_auditHost, m_auditUser))
        failed = QStringLiteral("the audit identity could not be set");
    if (!failed.isEmpty()) {
        m_lastError = failed;
        q = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    return true;
}

// The inner block destroys the local handle before removeDatabase. m_depth is reset because any
// open transaction ends with the connection, but m_lost is left as it is.
void Connection::Done()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_depth = 0;
}

// Returns only 0 (not registered or closed) or 1 (open).
int Connection::State() const
{
    if (!QSqlDatabase::contains(m_name))
        return 0;
    return QSqlDatabase::database(m_name, false).isOpen() ? 1 : 0;
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

// A lost connection is checked before normal classification and sets m_lost, so the next
// ensureUsable reopens the connection instead of reusing it.
DbError Connection::failure(const QSqlError &error, const QString &context) const
{
    if (m_dialect->connectionLost(error)) {
        m_lost = true;
        return DbError(DbError::Kind::ConnectionLost, context.isEmpty() ? error.text() : context + QStringLiteral(": ") + error.text(),
                       error.nativeErrorCode());
    }
    return DbError::fromSqlError(error, context);
}

// Reconnects silently only outside a transaction. On failure m_lost stays set, so each later call
// tries to reopen again, and const_cast lets const query methods do that reopening.
void Connection::ensureUsable() const
{
    // A server connection that the driver closed after a failure is lost too.
    if (!m_lost && m_dialect->isServer() && QSqlDatabase::contains(m_name) && !database().isOpen())
        m_lost = true;
    if (!m_lost)
        return;
    // The transaction went with the old connection: its statements are not
    // carried over into a new one.
    if (m_depth > 0)
        throw DbError(DbError::Kind::ConnectionLost, QStringLiteral("the connection was lost inside a transaction"));
    auto *self = const_cast<Connection *>(this);
    if (!self->OpenConnection()) {
        m_lost = true;
        throw DbError(DbError::Kind::ConnectionLost, QStringLiteral("the connection cannot be opened again: %1").arg(m_lastError));
    }
}

// Runs forward-only. The SQL is truncated to its first 200 characters to serve as the error
// context. Values are bound by position, in the order the binds list gives them.
QSqlQuery Connection::exec(const QString &sql, const QVariantList &binds) const
{
    ensureUsable();
    QSqlDatabase db = database();
    if (!db.isOpen())
        throw DbError(DbError::Kind::Connection, QStringLiteral("the connection is not open"));
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Statements without values run directly: PostgreSQL cannot prepare
    // utility statements (CREATE, DROP, SET, ...).
    if (binds.isEmpty()) {
        if (!q.exec(sql))
            throw failure(q.lastError(), sql.left(200));
        return q;
    }
    if (!q.prepare(sql))
        throw failure(q.lastError(), sql.left(200));
    // A null QString is an empty text here; NULL is bound with QVariant().
    for (const QVariant &v : binds) {
        // (A NULL read from the database is a null variant and stays NULL.)
        if (!v.isNull() && v.typeId() == QMetaType::QString && v.toString().isNull())
            q.addBindValue(QStringLiteral(""));
        else
            q.addBindValue(v);
    }
    if (!q.exec())
        throw failure(q.lastError(), sql.left(200));
    return q;
}

// Gives the first column of the first row. No rows and a NULL value both come back as a null
// QVariant.
QVariant Connection::scalar(const QString &sql, const QVariantList &binds) const
{
    QSqlQuery q = exec(sql, binds);
    return q.next() ? q.value(0) : QVariant();
}

RowSet Connection::rows(const QString &sql, const QVariantList &binds) const
{
    QSqlQuery q = exec(sql, binds);
    return RowSet::fromQuery(q);
}

// The depth rises only after the begin succeeds. Trace: begin (0→1, dialect begin), begin
// (SAVEPOINT sp1, 1→2), commit (2→1, RELEASE sp1), commit (1→0, driver commit).
void Connection::begin()
{
    ensureUsable();
    QSqlDatabase db = database();
    if (!db.isOpen())
        throw DbError(DbError::Kind::Connection, QStringLiteral("the connection is not open"));
    if (m_depth == 0) {
        try {
            m_dialect->begin(db);
        } catch (const DbError &e) {
            // The DbError is rebuilt as a QSqlError so connectionLost can judge it. A lost
            // connection is rethrown through failure, which marks it lost, and any other error is
            // rethrown unchanged.
            const QSqlError said(QString(), e.message(), QSqlError::TransactionError, e.native());
            if (m_dialect->connectionLost(said) || m_dialect->connectionLost(db.lastError()))
                throw failure(said, QStringLiteral("begin"));
            throw;
        }
    } else {
        exec(QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    }
    ++m_depth;
}

// Without an open transaction this does nothing. The depth drops before the commit is tried, so it
// is zero afterwards whether the commit works or not.
void Connection::commit()
{
    if (m_depth <= 0)
        return;
    --m_depth;
    if (m_depth == 0) {
        QSqlDatabase db = database();
        if (m_dialect->isServer() && (m_lost || !db.isOpen())) {
            m_lost = true;
            throw DbError(DbError::Kind::ConnectionLost, QStringLiteral("the connection was lost before the commit"));
        }
        if (!db.commit()) {
            const QSqlError e = db.lastError();
            // A failed commit is rolled back before the classified error is thrown.
            db.rollback();
            throw failure(e, QStringLiteral("commit"));
        }
    } else {
        exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth));
    }
}

// Without an open transaction this does nothing. The outermost rollback ignores its result. An
// inner level rolls back to its savepoint and then releases it, because ROLLBACK TO leaves the
// savepoint in place.
void Connection::rollback()
{
    if (m_depth <= 0)
        return;
    --m_depth;
    if (m_depth == 0) {
        database().rollback();
    } else {
        exec(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(m_depth));
        exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth));
    }
}

// Calls RegisterCoreProcedures before each lookup. An unknown name throws DbError of kind Other.
static ProcedureInfo procedureOrThrow(const QString &name)
{
    RegisterCoreProcedures();
    std::optional<ProcedureInfo> p = FindProcedure(name);
    if (!p)
        throw DbError(DbError::Kind::Other, QStringLiteral("no procedure named %1").arg(name));
    return *p;
}

// Too many arguments throws. Too few are padded with null variants, so a three-argument procedure
// given [a] runs with [a, null, null].
static void fitArguments(const ProcedureInfo &p, QVariantList &args)
{
    if (args.size() > p.arguments)
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("%1 takes %2 arguments, %3 given").arg(p.name).arg(p.arguments).arg(args.size()));
    while (args.size() < p.arguments)
        args << QVariant();
}

// args is padded in place before the run. The procedure works on a copy, and its output values are
// written back to args only after the commit succeeds. Returns the procedure's own result.
int Connection::CallSP(const QString &name, QVariantList &args)
{
    const ProcedureInfo p = procedureOrThrow(name);
    fitArguments(p, args);
    QVariantList work = args;
    Transaction t(*this);
    ProcedureCall call(*this, work, nullptr);
    const int result = p.run(call);
    t.commit();
    args = work;
    return result;
}

// The caller's arguments stay untouched and only a padded copy is used. Rows come from the
// ProcedureCall, and the procedure's int result is discarded.
RowSet Connection::SPRecordset(const QString &name, const QVariantList &args)
{
    const ProcedureInfo p = procedureOrThrow(name);
    QVariantList work = args;
    fitArguments(p, work);
    RowSet rows;
    Transaction t(*this);
    ProcedureCall call(*this, work, &rows);
    p.run(call);
    t.commit();
    return rows;
}
