#include "session/login.h"

#include "security/access.h"
#include "security/password.h"
#include "session/connections.h"
#include "session/globals.h"
#include "session/rights.h"

void PrepareVerifier()
{
    InitSodium();
}

bool VerifyUser(Connection &security, const QString &userCode, const QString &transformedPassword)
{
    bool numeric = false;
    const int code = userCode.trimmed().toInt(&numeric);
    QString hash;
    if (numeric && code > 0) {
        try {
            hash = security.scalar(QStringLiteral("SELECT PasswordHash FROM Users WHERE UserID = ? AND Active = 1"), {code}).toString();
        } catch (const DbError &) {
            hash.clear();
        }
    }
    if (hash.isEmpty()) {
        VerifyAgainstNothing(transformedPassword);
        return false;
    }
    return VerifyTransformedPassword(hash, transformedPassword);
}

bool RegistrationAllowsLogin(bool active, const QString &startTime, const QString &endTime, const QString &now)
{
    const QString start = startTime.trimmed();
    const QString end = endTime.trimmed();
    const QString t = now.trimmed();
    return active && !t.isEmpty() && start <= t && t <= end;
}

LoginOutcome CheckSystemLocation(const QString &userCode, const LoginHooks &hooks)
{
    ProcessGlobals &g = Globals();
    const QString code = userCode.trimmed();
    try {
        Connection &common = *g.CommonConnection;
        QVariantList count{ApplicationNumber, code};
        common.CallSP(QStringLiteral("_sp_Count_SystemLocation"), count);
        const int locations = count.value(2).toInt();
        if (locations >= 2) {
            qint64 serial = 0;
            QString text;
            if (!hooks.chooseLocation || !hooks.chooseLocation(code, serial, text))
                return LoginOutcome::EndProcess;
            g.SystemLocationSerial = serial;
            g.SystemLocationText = text;
        } else if (locations == 1) {
            QVariantList info{ApplicationNumber, code};
            if (common.CallSP(QStringLiteral("_sp_GetSystemLocationInfo"), info) != 0) {
                ShowMessage(QStringLiteral("اجازه كار با سيستم را نداريد"), 1, MessageTitle::Error);
                return LoginOutcome::EndProcess;
            }
            g.SystemLocationSerial = info.value(2).toLongLong();
            g.SystemLocationText = info.value(3).toString();
        } else {
            ShowMessage(QStringLiteral("اجازه كار با اين سيستم را نداريد"), MsgCritical, MessageTitle::Error);
            return LoginOutcome::EndProcess;
        }

        QVariantList company{g.SystemLocationSerial};
        common.CallSP(QStringLiteral("_sp_GetCompanyID_A2"), company);
        g.CompanyId = company.value(2).toInt();

        const RowSet app = g.SecurityConnection->rows(
            QStringLiteral("SELECT CompanyAppID, Active FROM CompanyApp WHERE CompanyID = ? AND ApplicationID = ?"), {g.CompanyId, ApplicationNumber});
        if (app.isEmpty()) {
            ShowMessage(QStringLiteral("اين سيستم در اين شركت وجود ندارد"), MsgCritical, MessageTitle::Error);
            return LoginOutcome::EndProcess;
        }
        g.CompanyAppId = app.value(0, 0).toInt();
        if (app.value(0, 1).toInt() == 0) {
            ShowMessage(QStringLiteral("اين سيستم در اين شركت غير فعال شده است"), MsgCritical, MessageTitle::Error);
            return LoginOutcome::EndProcess;
        }

        // The user's own registration here: missing (deleted), inactive or
        // outside its hours, the user may not work with the system.
        const RowSet registration = g.SecurityConnection->rows(
            QStringLiteral("SELECT UserActive, UserStartTime, UserEndTime FROM AppUsers WHERE UserID = ? AND App = ?"), {code.toLongLong(), g.CompanyAppId});
        const QString now = g.SecurityConnection->scalar(g.SecurityConnection->dialect().serverTimeQuery()).toString();
        if (registration.isEmpty()
            || !RegistrationAllowsLogin(registration.value(0, 0).toInt() != 0, registration.value(0, 1).toString(), registration.value(0, 2).toString(), now)) {
            ShowMessage(QStringLiteral("اجازه كار با سيستم را نداريد"), MsgCritical, MessageTitle::Error);
            return LoginOutcome::EndProcess;
        }

        QVariantList identifier{g.SystemLocationSerial};
        common.CallSP(QStringLiteral("_sp_GetIdentifier"), identifier);
        g.CompanyIdentifier = identifier.value(1).toDouble();
        g.CurrentUserId = code.toInt();
        AccessList &access = AccessList::instance();
        if (access.isSuperUserCode(g.CurrentUserId))
            access.IsSuperUser = true;
        RefreshAccess(access, common, ApplicationNumber, g.CurrentUserId, g.SystemLocationSerial);
        ConnectMain();
        SetMainAuditIdentity();
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
    }
    if (!g.MainConnection || g.MainConnection->State() != 1) {
        ShowMessage(QStringLiteral("خطا در اتصال"), 0);
        return LoginOutcome::EndProcess;
    }
    return LoginOutcome::LoggedIn;
}

void GetPersonelID(int userCode)
{
    ProcessGlobals &g = Globals();
    g.CurrentUserPersonelId = 0;
    if (!g.SecurityConnection)
        return;
    try {
        const RowSet r = g.SecurityConnection->rows(QStringLiteral("SELECT * FROM V_ZebUsers WHERE App = ? AND UserID = ? ORDER BY 1"),
                                                    {g.CompanyAppId, userCode});
        if (r.isEmpty())
            return;
        g.CurrentUserPersonelId = r.value(0, QStringLiteral("PersonelId")).toLongLong();
        const QVariant name = r.value(0, QStringLiteral("UserName"));
        g.CurrentUserName = name.isNull() ? QStringLiteral("0") : name.toString();
        SetMainAuditIdentity();
    } catch (const DbError &) {
    }
}

void SetMainAuditIdentity()
{
    ProcessGlobals &g = Globals();
    if (!g.MainConnection)
        return;
    // The decree change log records the user as the user stamps do.
    g.MainConnection->setAuditIdentity(QStringLiteral("personnel"), g.WorkstationAddress.trimmed(),
                                       QString::number(g.CurrentUserId) + QStringLiteral(" _ ") + g.CurrentUserName);
}
