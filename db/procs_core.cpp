// Procedures of login, rights, connection data, user registrations, the
// company name and the action log.

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "db/procedures.h"

#include <QTime>

#include <QMutex>

namespace {

DbError refused(const QString &message) { return DbError(DbError::Kind::Procedure, message); }

// ---- common database ---------------------------------------------------------------

// 1 serial, 2 connection name; out 3 server, 4 marker (empty: not defined),
// 5 database, 6 login, 7 scrambled password, 8 connection time-out,
// 9 command time-out, 10 and 11 unused.
int getConnectionInfo(ProcedureCall &call)
{
    const RowSet r = call.connection().rows(
        QStringLiteral("SELECT ServerAddress, ConnectionName, DatabaseName, LoginName, LoginPassword, ConnectTimeout, CommandTimeout "
                       "FROM uConnection WHERE SystemLocationSN = ? AND LOWER(ConnectionName) = LOWER(?)"),
        {call.number(1), call.text(2)});
    for (int i = 3; i <= 7; ++i)
        call.out(i, QString());
    call.out(8, 0);
    call.out(9, 0);
    call.out(10, false);
    call.out(11, QString());
    if (r.isEmpty())
        return 0;
    call.out(3, r.value(0, 0).toString());
    call.out(4, r.value(0, 1).toString());
    call.out(5, r.value(0, 2).toString());
    call.out(6, r.value(0, 3).toString());
    call.out(7, r.value(0, 4).toString());
    call.out(8, r.value(0, 5).toInt());
    call.out(9, r.value(0, 6).toInt());
    return 0;
}

const QString kUserLocations = QStringLiteral(
    "SELECT SystemLocationSN, Sharh FROM V_UserSystemLocation WHERE SystemNO = ? AND UserID = ? ORDER BY SystemLocationNo");

// 1 system number, 2 user code; out 3 count of the user's locations.
int countSystemLocation(ProcedureCall &call)
{
    const RowSet r = call.connection().rows(kUserLocations, {call.number(1), call.text(2).trimmed().toLongLong()});
    call.out(3, r.size());
    return 0;
}

// 1 system number, 2 user code; out 3 serial, 4 description. Returns 0 when
// the user has exactly one location, 1 otherwise.
int getSystemLocationInfo(ProcedureCall &call)
{
    const RowSet r = call.connection().rows(kUserLocations, {call.number(1), call.text(2).trimmed().toLongLong()});
    call.out(3, 0);
    call.out(4, QString());
    if (r.size() != 1)
        return 1;
    call.out(3, r.value(0, 0));
    call.out(4, r.value(0, 1).toString());
    return 0;
}

// 1 serial; out 2 company description, 3 company number.
int getCompanyId(ProcedureCall &call)
{
    const RowSet r = call.connection().rows(
        QStringLiteral("SELECT c.Sharh, c.CompanyNO FROM uSystemLocation l INNER JOIN ___uCompany c ON c.CompanySn = l.CompanySn "
                       "WHERE l.SystemLocationSN = ?"),
        {call.number(1)});
    call.out(2, r.isEmpty() ? QString() : r.value(0, 0).toString());
    call.out(3, r.isEmpty() ? 0 : r.value(0, 1).toInt());
    return 0;
}

// 1 serial; out 2 company identifier.
int getIdentifier(ProcedureCall &call)
{
    const QVariant v = call.connection().scalar(
        QStringLiteral("SELECT c.Identifier FROM uSystemLocation l INNER JOIN ___uCompany c ON c.CompanySn = l.CompanySn "
                       "WHERE l.SystemLocationSN = ?"),
        {call.number(1)});
    call.out(2, v.isNull() ? QVariant(0) : QVariant(v.toDouble()));
    return 0;
}

// Column names are quoted so that both engines return them as written.
// 1 system number, 2 user code, 3 serial: the user's rights at the location,
// one row per access item (Name, Enabled, Ins, Upd, Del).
int systemUserAccess(ProcedureCall &call)
{
    call.setRows(call.connection().rows(
        QStringLiteral("SELECT a.Name AS \"Name\", ua.Enabled AS \"Enabled\", ua.Ins AS \"Ins\", ua.Upd AS \"Upd\", ua.Del AS \"Del\" "
                       "FROM uUserAccess ua "
                       "INNER JOIN uAccess a ON a.SystemID = ua.SystemID AND a.AccessNO = ua.AccessNO "
                       "INNER JOIN uSystem s ON s.SystemSN = ua.SystemID "
                       "INNER JOIN uUserSystemLocation ul ON ul.UserID = ua.UserID AND ul.SystemLocationSN = ua.SystemLocationSN "
                       "WHERE s.SystemNO = ? AND ua.UserID = ? AND ua.SystemLocationSN = ? AND ul.Active = 1 "
                       "ORDER BY a.AccessNO"),
        {call.number(1), call.number(2), call.number(3)}));
    return 0;
}

// 1 system number, 2 serial, 3 user code (0: every user): every user's rights
// at the location. Columns 5 to 8 are the four rights.
int systemUserAccessAll(ProcedureCall &call)
{
    RowSet r = call.connection().rows(
        QStringLiteral("SELECT u.UserID AS \"UserID\", u.UserName AS \"UserName\", a.AccessNO AS \"AccessID\", a.Sharh AS \"AcName\", "
                       "ua.Enabled AS \"Enable\", ua.Ins AS \"Ins\", ua.Upd AS \"Upd\", ua.Del AS \"Del\", a.Name AS \"Value\" "
                       "FROM uUserAccess ua "
                       "INNER JOIN uAccess a ON a.SystemID = ua.SystemID AND a.AccessNO = ua.AccessNO "
                       "INNER JOIN uSystem s ON s.SystemSN = ua.SystemID "
                       "INNER JOIN uUser u ON u.UserID = ua.UserID "
                       "WHERE s.SystemNO = ? AND ua.SystemLocationSN = ? AND (? = 0 OR ua.UserID = ?) "
                       "ORDER BY u.UserID, a.AccessNO"),
        {call.number(1), call.number(2), call.number(3), call.number(3)});
    // A running number first, as the working table of the old screen had.
    r.columns.prepend(QStringLiteral("TID"));
    for (int i = 0; i < r.rows.size(); ++i)
        r.rows[i].prepend(i + 1);
    call.setRows(std::move(r));
    return 0;
}

// ---- security database ---------------------------------------------------------------

QVariantList registrationValues(ProcedureCall &call)
{
    const QString start = call.text(4).trimmed();
    const QString end = call.text(5).trimmed();
    if (end <= start)
        throw refused(QStringLiteral("زمان پايان بايد بزرگتر از زمان شروع باشد"));
    QString roles = call.text(7).trimmed();
    if (roles.isEmpty())
        roles = QStringLiteral("0000");
    return {call.in(3).toBool() ? 1 : 0, start, end, call.text(6).trimmed().toUpper(), roles};
}

// 1 user code, 2 company registration, 3 active, 4 start time, 5 end time,
// 6 rights digits, 7 role string.
int appUsersInsert(ProcedureCall &call)
{
    QVariantList v = registrationValues(call);
    v.prepend(call.in(2).toLongLong());
    v.prepend(call.text(1).trimmed().toLongLong());
    call.connection().exec(
        QStringLiteral("INSERT INTO AppUsers (UserID, App, UserActive, UserStartTime, UserEndTime, UserAccessString, UserRights) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        v);
    return 0;
}

int appUsersUpdate(ProcedureCall &call)
{
    QVariantList v = registrationValues(call);
    v << call.text(1).trimmed().toLongLong() << call.in(2).toLongLong();
    QSqlQuery q = call.connection().exec(
        QStringLiteral("UPDATE AppUsers SET UserActive = ?, UserStartTime = ?, UserEndTime = ?, UserAccessString = ?, UserRights = ? "
                       "WHERE UserID = ? AND App = ?"),
        v);
    if (q.numRowsAffected() == 0)
        throw DbError(DbError::Kind::Conflict, QStringLiteral("the registration no longer exists"));
    return 0;
}

// ---- personnel database ----------------------------------------------------------------

// out 1 the company's name.
int companyName(ProcedureCall &call)
{
    const QVariant v = call.connection().scalar(QStringLiteral("SELECT CompanyName FROM Initial ORDER BY InitialID LIMIT 1"));
    call.out(1, v.toString());
    return 0;
}

// 1 company identifier, 2 user, 3 object type, 4 record key, 5 action code,
// 6 object caption, 7 and 8 details, 9 and 10 unused, 11 company identifier.
int persLogsInsert(ProcedureCall &call)
{
    call.connection().exec(
        QStringLiteral("INSERT INTO _persLogs (CompanyIdentifier, UserID, ObjectType, RecordKey, ActionCode, ObjectCaption, "
                       "Detail1, Detail2, Flag9, Text10, CompanyIdentifier2, LogDate, LogTime) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {call.in(1).toDouble(), call.in(2).toInt(), call.text(3), call.text(4), call.in(5).toInt(), call.text(6), call.text(7),
         call.text(8), call.in(9).toInt(), call.text(10), call.in(11).toDouble(), TodayShamsi(QStringLiteral("LONG")),
         QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))});
    return 0;
}

} // namespace

void RegisterCoreProcedures()
{
    static QMutex mutex;
    static bool done = false;
    QMutexLocker lock(&mutex);
    if (done)
        return;
    done = true;
    RegisterProcedure(QStringLiteral("_sp_GetConnectionInfo"), 11, getConnectionInfo);
    RegisterProcedure(QStringLiteral("_sp_Count_SystemLocation"), 3, countSystemLocation);
    RegisterProcedure(QStringLiteral("_sp_GetSystemLocationInfo"), 4, getSystemLocationInfo);
    RegisterProcedure(QStringLiteral("_sp_GetCompanyID_A2"), 3, getCompanyId);
    RegisterProcedure(QStringLiteral("_sp_GetIdentifier"), 2, getIdentifier);
    RegisterProcedure(QStringLiteral("_spv_SystemUserAccess"), 3, systemUserAccess);
    RegisterProcedure(QStringLiteral("_spv_SystemUserAccess_M"), 3, systemUserAccessAll);
    RegisterProcedure(QStringLiteral("AppUsers_Insert"), 7, appUsersInsert);
    RegisterProcedure(QStringLiteral("Update_AppUsers"), 7, appUsersUpdate);
    RegisterProcedure(QStringLiteral("CompanyName"), 1, companyName);
    RegisterProcedure(QStringLiteral("_persLogs_Insert"), 11, persLogsInsert);
}
