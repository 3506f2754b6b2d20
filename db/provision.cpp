/*
 * Builds, migrates and fills the security, common and personnel databases of a target, and adds
 * users or resets their passwords. init refuses to replace existing databases unless forced. It
 * then drops and recreates each kind through the engine's Dialect and a maintenance connection,
 * and creates each schema. After that it registers the company, system, location and connection
 * row, the access items, the administrator and the company settings. registerUser is shared by
 * init and addUser: it hashes the password, writes both user tables, calls the AppUsers_Insert
 * procedure, and grants the location and per-item rights inside one transaction on each
 * connection.
 */
#include "db/provision.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "security/access.h"
#include "security/password.h"

#include <QDir>
#include <QFile>

namespace provisioning {

namespace {

// Order in which every loop checks, drops, creates and migrates the three databases.
const DatabaseKind kAllKinds[] = {DatabaseKind::Security, DatabaseKind::Common, DatabaseKind::Personnel};

// The progress callback is optional; with an empty function the messages are dropped.
void say(const ProgressFn &progress, const QString &message)
{
    if (progress)
        progress(message);
}

// These wrappers route each server-level operation to the Dialect of the target's engine.
std::unique_ptr<Connection> maintenanceConnection(const DatabaseTarget &target)
{
    return Dialect::of(target.engine).maintenanceConnection(target);
}

bool exists(const DatabaseTarget &target, DatabaseKind kind, Connection *maintenance)
{
    return Dialect::of(target.engine).databaseExists(target, kind, maintenance);
}

void dropDatabase(const DatabaseTarget &target, DatabaseKind kind, Connection *maintenance)
{
    Dialect::of(target.engine).dropDatabase(target, kind, maintenance);
}

void createDatabase(const DatabaseTarget &target, DatabaseKind kind, Connection *maintenance)
{
    Dialect::of(target.engine).createDatabase(target, kind, maintenance);
}

// A null digit gives an empty string; otherwise one copy per access item, e.g. 'F' with 4 items
// gives "FFFF".
QString rightsString(QChar digit, int count)
{
    return digit.isNull() ? QString() : QString(count, digit);
}

// Registers a user in the security and common databases with a rights digit
// on every access item of this system.
void registerUser(Connection &security, Connection &common, const UserOptions &user, bool insertUser)
{
    const QString transformed = TransformPassword(QString::number(user.code), user.password);
    const QString hash = HashTransformedPassword(transformed);
    // An empty hash is treated as failure before anything is written.
    if (hash.isEmpty())
        throw DbError(DbError::Kind::Other, QStringLiteral("cannot hash the password"));
    // Only the first character of the rights counts, upper-cased; empty rights give a null digit,
    // so flags 0 and an empty rights string.
    const QChar digit = user.rights.isEmpty() ? QChar() : user.rights.at(0).toUpper();
    // Bits used below: 1 Enabled, 2 Ins, 4 Upd, 8 Del; 15 means all four.
    const int flags = digit.isNull() ? 0 : DigitFlags(digit);

    // The location must already exist in the security database; its CompanyAppID is the App key of
    // the AppUsers row and of the PersonelId update.
    const QVariant app = security.scalar(
        QStringLiteral("SELECT l.CompanyAppID FROM SystemLocations l WHERE l.SystemLocationSN = ?"), {user.systemLocationSN});
    if (app.isNull())
        throw DbError(DbError::Kind::Procedure, QStringLiteral("no system location %1").arg(user.systemLocationSN));
    // The number of this application's access items, read before the transactions, sets the length
    // of the rights string.
    const int accessItems = common
                                .scalar(QStringLiteral("SELECT COUNT(*) FROM uAccess a INNER JOIN uSystem s ON s.SystemSN = a.SystemID "
                                                       "WHERE s.SystemNO = ?"),
                                        {kApplicationNumber})
                                .toInt();

    // Both transactions are committed only after every write below has succeeded; a throw on the
    // way leaves both uncommitted.
    Transaction ts(security);
    Transaction tc(common);
    if (insertUser) {
        security.exec(QStringLiteral("INSERT INTO Users (UserID, UserName, PasswordHash, Active, CreateDate) VALUES (?, ?, ?, 1, ?)"),
                      {user.code, user.name, hash, TodayShamsi(QStringLiteral("LONG"))});
        common.exec(QStringLiteral("INSERT INTO uUser (UserID, UserName, Active) VALUES (?, ?, 1)"), {user.code, user.name});
    }
    // Positions follow AppUsers_Insert: code as text, app, active, start, end, rights digits, role
    // string; "00:00:00" sorts before "23:59:59", so the procedure's end-after-start check passes.
    QVariantList args{QString::number(user.code), app, 1, QStringLiteral("00:00:00"), QStringLiteral("23:59:59"),
                      rightsString(digit, accessItems), QStringLiteral("0000")};
    security.CallSP(QStringLiteral("AppUsers_Insert"), args);
    // PersonelId is set only for a positive value.
    if (user.personelId > 0)
        security.exec(QStringLiteral("UPDATE AppUsers SET PersonelId = ? WHERE UserID = ? AND App = ?"), {user.personelId, user.code, app});
    // Group 1 when the user has all four rights, otherwise group 2; init seeds exactly these two
    // group numbers.
    common.exec(QStringLiteral("INSERT INTO uUserSystemLocation (UserID, SystemLocationSN, UserGroupSN, Active) VALUES (?, ?, ?, 1)"),
                {user.code, user.systemLocationSN, flags == 15 ? 1 : 2});
    // Without rights no uUserAccess rows are written; otherwise each access item of the
    // application gets a row with the same four values.
    if (flags != 0) {
        common.exec(QStringLiteral("INSERT INTO uUserAccess (UserID, SystemLocationSN, SystemID, AccessNO, Enabled, Ins, Upd, Del) "
                                   "SELECT ?, ?, a.SystemID, a.AccessNO, ?, ?, ?, ? FROM uAccess a "
                                   "INNER JOIN uSystem s ON s.SystemSN = a.SystemID WHERE s.SystemNO = ?"),
                    {user.code, user.systemLocationSN, (flags & 1) ? 1 : 0, (flags & 2) ? 1 : 0, (flags & 4) ? 1 : 0,
                     (flags & 8) ? 1 : 0, kApplicationNumber});
    }
    ts.commit();
    tc.commit();
}

} // namespace

// Throws a Connection error naming the kind, the target and the driver's last error; with
// migrateIt the schema is brought up to date before the connection is returned.
std::unique_ptr<Connection> open(const DatabaseTarget &target, DatabaseKind kind, bool migrateIt)
{
    auto c = target.connection(kind);
    if (!c->OpenConnection())
        throw DbError(DbError::Kind::Connection,
                      QStringLiteral("cannot open the %1 database (%2): %3").arg(DatabaseKindName(kind), target.describe(), c->lastError()));
    if (migrateIt)
        MigrateSchema(*c, kind);
    return c;
}

// Opens its own maintenance connection and returns the database names of the kinds that already
// exist.
QStringList existingDatabases(const DatabaseTarget &target)
{
    std::unique_ptr<Connection> maintenance = maintenanceConnection(target);
    QStringList found;
    for (DatabaseKind kind : kAllKinds)
        if (exists(target, kind, maintenance.get()))
            found << target.databaseName(kind);
    return found;
}

void init(const DatabaseTarget &target, const InitOptions &options, const ProgressFn &progress)
{
    if (options.adminPassword.isEmpty())
        throw DbError(DbError::Kind::Required, QStringLiteral("the administrator's password is empty"));
    // Both checks run before any database is touched.
    if (options.adminCode <= 0 || options.adminCode > 9999)
        throw DbError(DbError::Kind::Invalid, QStringLiteral("the administrator's code must be 1..9999"));
    std::unique_ptr<Connection> maintenance = maintenanceConnection(target);
    const QStringList found = existingDatabases(target);
    // Without force, nothing is dropped while any of the three databases exists.
    if (!found.isEmpty() && !options.force)
        throw DbError(DbError::Kind::Duplicate,
                      QStringLiteral("اين بانك هاي اطلاعاتي از پيش هست: %1؛ براي جايگزين كردن آنها --force بدهيد (the databases exist already)").arg(found.join(QStringLiteral(", "))));

    // Each kind is dropped if present, recreated, opened with CreateIfMissing and given a fresh
    // schema, in kAllKinds order.
    for (DatabaseKind kind : kAllKinds) {
        if (exists(target, kind, maintenance.get())) {
            say(progress, QStringLiteral("dropping %1").arg(target.databaseName(kind)));
            dropDatabase(target, kind, maintenance.get());
        }
        say(progress, QStringLiteral("creating %1").arg(target.databaseName(kind)));
        createDatabase(target, kind, maintenance.get());
        auto c = target.connection(kind);
        c->CreateIfMissing = true;
        if (!c->OpenConnection())
            throw DbError(DbError::Kind::Connection, c->lastError());
        CreateSchema(*c, kind);
    }

    // No migration here, since CreateSchema has just built the current schema.
    auto security = open(target, DatabaseKind::Security, false);
    auto common = open(target, DatabaseKind::Common, false);
    auto personnel = open(target, DatabaseKind::Personnel, false);
    say(progress, QStringLiteral("registering the company, the system and its location"));
    {
        Transaction ts(*security);
        Transaction tc(*common);
        security->exec(QStringLiteral("INSERT INTO Companies (CompanyID, CompanyName, Identifier, Active) VALUES (?, ?, ?, 1)"),
                       {options.companyNo, options.companyName, options.companyIdentifier});
        security->exec(QStringLiteral("INSERT INTO Systems (ApplicationID, SystemName) VALUES (?, ?)"),
                       {kApplicationNumber, QStringLiteral("سيستم پرسنلي")});
        // RETURNING yields the generated CompanyAppID, which the location row below refers to.
        const QVariant app = security->scalar(
            QStringLiteral("INSERT INTO CompanyApp (CompanyID, ApplicationID, Active) VALUES (?, ?, 1) RETURNING CompanyAppID"),
            {options.companyNo, kApplicationNumber});
        security->exec(QStringLiteral("INSERT INTO SystemLocations (SystemLocationSN, CompanyAppID, SystemLocationNo, Sharh, Active) "
                                      "VALUES (?, ?, 1, ?, 1)"),
                       {options.systemLocationSN, app, options.locationName});

        const QVariant system = common->scalar(QStringLiteral("SELECT SystemSN FROM uSystem WHERE SystemNO = ?"), {kApplicationNumber});
        int systemSN = system.toInt();
        // When the schema has no row for this application, it is added with SystemSN 1.
        if (system.isNull()) {
            systemSN = 1;
            common->exec(QStringLiteral("INSERT INTO uSystem (SystemSN, SystemNO, Sharh) VALUES (?, ?, ?)"),
                         {systemSN, kApplicationNumber, QStringLiteral("سيستم پرسنلي")});
        }
        // CompanySn and CompanyNO both take the company number, so the location row below, keyed
        // by CompanySn, joins to it.
        common->exec(QStringLiteral("INSERT INTO ___uCompany (CompanySn, CompanyNO, Sharh, Identifier) VALUES (?, ?, ?, ?)"),
                     {options.companyNo, options.companyNo, options.companyName, options.companyIdentifier});
        // The two user groups are seeded only into an empty table.
        if (common->scalar(QStringLiteral("SELECT COUNT(*) FROM uUserGroup")).toInt() == 0) {
            common->exec(QStringLiteral("INSERT INTO uUserGroup (UserGroupSN, Sharh) VALUES (1, ?)"), {QStringLiteral("مديران سيستم")});
            common->exec(QStringLiteral("INSERT INTO uUserGroup (UserGroupSN, Sharh) VALUES (2, ?)"), {QStringLiteral("كاربران پرسنلي")});
        }
        // File engines store an empty server address and login; server engines store the target's
        // address as both ServerIP and ServerName.
        const QString server = Dialect::of(target.engine).isServer() ? target.serverAddress() : QString();
        common->exec(QStringLiteral("INSERT INTO uSystemLocation (SystemLocationSN, SystemSN, CompanySn, SystemLocationNo, Sharh, ServerIP, ServerName, Active) "
                                    "VALUES (?, ?, ?, 1, ?, ?, ?, 1)"),
                     {options.systemLocationSN, systemSN, options.companyNo, options.locationName, server, server});
        // On a server engine the login falls back to the target's user when no personnel login is
        // given.
        const QString login = !Dialect::of(target.engine).isServer() ? QString()
                                                                     : (options.personnelLogin.isEmpty() ? target.user : options.personnelLogin);
        // The 'Main' row is what _sp_GetConnectionInfo reads back, matched case-insensitively; the
        // password is stored empty, with time-outs 15 and 60.
        common->exec(QStringLiteral("INSERT INTO uConnection (SystemLocationSN, ConnectionName, ServerAddress, DatabaseName, LoginName, LoginPassword, ConnectTimeout, CommandTimeout) "
                                    "VALUES (?, 'Main', ?, ?, ?, '', 15, 60)"),
                     {options.systemLocationSN, server, target.databaseName(DatabaseKind::Personnel), login});
        ts.commit();
        tc.commit();
    }
    // Runs after the block above has committed the uSystem row it needs, and before the
    // administrator, whose rights string must cover these items.
    registerAccessItems(*common, options.accessItems);
    say(progress, QStringLiteral("registering the administrator %1").arg(options.adminCode));
    UserOptions admin;
    admin.code = options.adminCode;
    admin.name = options.adminName;
    admin.password = options.adminPassword;
    admin.systemLocationSN = options.systemLocationSN;
    admin.rights = QStringLiteral("F");
    registerUser(*security, *common, admin, true);

    say(progress, QStringLiteral("writing the company settings"));
    {
        Transaction tp(*personnel);
        // Initial keeps a single row: insert it when the table is empty, otherwise rename every
        // row.
        if (personnel->scalar(QStringLiteral("SELECT COUNT(*) FROM Initial")).toInt() == 0)
            personnel->exec(QStringLiteral("INSERT INTO Initial (CompanyName, CloseMonth, add_sherkat) VALUES (?, '', '')"), {options.companyName});
        else
            personnel->exec(QStringLiteral("UPDATE Initial SET CompanyName = ?"), {options.companyName});
        tp.commit();
    }
    say(progress, QStringLiteral("done: %1").arg(target.describe()));
}

// Returns the number of items added: 0 for an empty list or when the application has no uSystem
// row.
int registerAccessItems(Connection &common, const QList<AccessItemDef> &items)
{
    if (items.isEmpty())
        return 0;
    const QVariant system = common.scalar(QStringLiteral("SELECT SystemSN FROM uSystem WHERE SystemNO = ?"), {kApplicationNumber});
    if (system.isNull())
        return 0;
    Transaction t(common);
    // New items are numbered on from the current maximum, e.g. with 12 existing the next two get
    // 13 and 14.
    int next = common.scalar(QStringLiteral("SELECT COALESCE(MAX(AccessNO), 0) FROM uAccess WHERE SystemID = ?"), {system}).toInt();
    int added = 0;
    for (const AccessItemDef &item : items) {
        const RowSet known = common.rows(QStringLiteral("SELECT AccessNO, Type FROM uAccess WHERE SystemID = ? AND LOWER(Name) = LOWER(?)"),
                                         {system, item.name});
        // Names match case-insensitively; a known item only has its type brought up to date.
        if (!known.isEmpty()) {
            if (known.value(0, 1).toString() != item.type)
                common.exec(QStringLiteral("UPDATE uAccess SET Type = ? WHERE SystemID = ? AND AccessNO = ?"), {item.type, system, known.value(0, 0)});
            continue;
        }
        // The caption is cut to 50 characters.
        common.exec(QStringLiteral("INSERT INTO uAccess (SystemID, AccessNO, AccessSN, Name, Sharh, DefaultEnable, Type) VALUES (?, ?, 0.021, ?, ?, 0, ?)"),
                    {system, ++next, item.name, item.caption.left(50), item.type});
        ++added;
    }
    t.commit();
    return added;
}

QStringList migrate(const DatabaseTarget &target)
{
    QStringList report;
    for (DatabaseKind kind : kAllKinds) {
        auto c = open(target, kind, false);
        const int before = CurrentSchemaVersion(*c);
        const int applied = MigrateSchema(*c, kind);
        // The after-version is derived as before plus the number applied, e.g. version 3 with 2
        // applied reports "3 -> 5".
        report << QStringLiteral("%1: version %2 -> %3 (%4 migration(s))")
                      .arg(target.databaseName(kind)).arg(before).arg(before + applied).arg(applied);
    }
    return report;
}

void addUser(const DatabaseTarget &target, const UserOptions &user)
{
    if (user.code <= 0 || user.code > 9999)
        throw DbError(DbError::Kind::Invalid, QStringLiteral("a user code is 1..9999"));
    if (user.password.isEmpty())
        throw DbError(DbError::Kind::Required, QStringLiteral("the password is empty"));
    auto security = open(target, DatabaseKind::Security);
    auto common = open(target, DatabaseKind::Common);
    // Duplicates are looked for only in the security database's Users table.
    const bool known = security->scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserID = ?"), {user.code}).toInt() > 0;
    if (known)
        throw DbError(DbError::Kind::Duplicate, QStringLiteral("user %1 exists already").arg(user.code));
    registerUser(*security, *common, user, true);
}

void setPassword(const DatabaseTarget &target, int code, const QString &password)
{
    if (password.isEmpty())
        throw DbError(DbError::Kind::Required, QStringLiteral("the password is empty"));
    auto security = open(target, DatabaseKind::Security);
    // Uses the same transform and hash as registerUser, so the new password checks like one set at
    // registration.
    const QString hash = HashTransformedPassword(TransformPassword(QString::number(code), password));
    if (hash.isEmpty())
        throw DbError(DbError::Kind::Other, QStringLiteral("cannot hash the password"));
    QSqlQuery q = security->exec(QStringLiteral("UPDATE Users SET PasswordHash = ? WHERE UserID = ?"), {hash, code});
    // Exactly one row must change; none means no user with that code.
    if (q.numRowsAffected() != 1)
        throw DbError(DbError::Kind::Procedure, QStringLiteral("no user %1").arg(code));
}

} // namespace provisioning
