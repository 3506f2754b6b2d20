// Renumbering an employee: the checks, the procedure that moves the rows the
// database does not carry itself, and the one transaction around both.

#include "personnel/renumber.h"

#include "db/connection.h"
#include "db/procedures.h"
#include "session/globals.h"
#include "session/preferences.h"
#include "session/site.h"

namespace {

// Checks a requested change of personnel number and, once the checks pass, applies it.
// RenumberCheck normalises both typed numbers and stops at the first failed check with a title and
// text. When every check passes it returns a plan with both ids and the new ledger code.
// RenumberEmployee takes that plan and, inside one Transaction, updates the personel row, calls
// sp_updatepid_In_No_Hokm and writes an action log row. RegisterRenumberProcedure registers, under
// that procedure name, a handler that walks RenumberedLogColumns; kSiteKey is the preference key
// both the site code and branch prefix are read from.
const QString kSiteKey = QStringLiteral("AppName_personnel");
const QString kOperatorError = QStringLiteral("خطاي اپراتور");
const QString kSystemWarning = QStringLiteral("هشدار سيستم");

// True only for a non-empty string of ASCII 0 to 9, so both "" and "12a" fail; step 1 relies on
// this to refuse an empty or non-numeric old number.
bool allDigits(const QString &s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

// A result with no plan and one message; every refusal in RenumberCheck goes through here except
// the ledger rule's own, which is passed on unchanged.
RenumberCheckResult refuse(const QString &title, const QString &text) { return {std::nullopt, RuleMessage{title, text}}; }

} // namespace

RenumberCheckResult RenumberCheck(Connection &connection, const QString &oldText, const QString &newText,
                                  const QString &siteCode, qint64 branchPrefix)
{
    // The old number keeps any leading zeros, but toLongLong below still reads "0012" as 12.
    const QString oldNumber = AsciiDigits(oldText.trimmed());
    QString newNumber = AsciiDigits(newText.trimmed());
    // 1. Both numbers are needed.
    if (oldNumber.isEmpty() || newNumber.isEmpty() || !allDigits(oldNumber))
        return refuse(kOperatorError, QStringLiteral("لطفا شماره پرسنل مورد نظر خود را وارد کنيد ."));
    // Reached only with a non-empty new number, so this message is about characters other than
    // digits.
    if (!allDigits(newNumber))
        return refuse(kOperatorError, QStringLiteral("کد پرسنلي فقط از رقم تشکيل مي شود ."));
    // Leading zeros are not part of a number.
    while (newNumber.size() > 1 && newNumber.startsWith(QLatin1Char('0')))
        newNumber.remove(0, 1);
    // 2. The length the ledger code allows.
    if (newNumber.size() > kMaxPersonnelNumberDigits)
        return refuse(kOperatorError, QStringLiteral("کد پرسنلي نمي تواند از %1 رقم بيشتر باشد").arg(kMaxPersonnelNumberDigits));
    // 3. Zero.
    const qint64 newId = newNumber.toLongLong();
    // Stripping runs before the length and zero checks: "00000000042" (11 characters) becomes "42"
    // and passes, while "000" becomes "0" and is refused here.
    if (newId == 0)
        return refuse(kSystemWarning, QStringLiteral("کد صفر قابل قبول نمي باشد"));
    // The old number must belong to an existing employee; a missing one gets the same message as
    // empty input.
    const qint64 oldId = oldNumber.toLongLong();
    if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = ?"), {oldId}).toLongLong() == 0)
        return refuse(kOperatorError, QStringLiteral("لطفا شماره پرسنل مورد نظر خود را وارد کنيد ."));
    // 4. A number in use.
    if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = ?"), {newId}).toLongLong() > 0)
        return refuse(kSystemWarning, QStringLiteral("کد پرسنلي انتخاب شده قابل تغيير نمي باشد . ") + QLatin1Char('\n')
                                          + QStringLiteral("کد  وارد شده در سيستم وجود دارد . "));
    // 5. The site's rule for a personnel number and its ledger code.
    const LedgerCodeResult ledger = PersonnelLedgerCode(newNumber, siteCode, branchPrefix);
    // PersonnelLedgerCode applies the site's number rule and builds the ledger code; when it
    // refuses, its message is returned as it stands.
    if (ledger.refusal)
        return {std::nullopt, ledger.refusal};
    // The plan is built only after every check has passed; RenumberEmployee takes it as given.
    return {RenumberPlan{oldId, newId, ledger.code}, std::nullopt};
}

RenumberCheckResult RenumberCheck(Connection &connection, const QString &oldText, const QString &newText)
{
    // An unset preference gives an empty site code and prefix 0, which then go to the full
    // overload.
    const QString site = PreferenceText(connection, kSiteKey, QString()).toString().trimmed();
    const qint64 prefix = PreferenceNumber(connection, kSiteKey, 0).toLongLong();
    return RenumberCheck(connection, oldText, newText, site, prefix);
}

const QList<PersonnelNumberColumn> &RenumberedLogColumns()
{
    // Built once, on the first call. The procedure splices table and column into SQL text, so
    // these must stay fixed identifiers. The ban-list condition limits the update to rows whose
    // Companyid equals the CompanyID of the Initial row with the lowest InitialID.
    static const QList<PersonnelNumberColumn> columns{
        {QStringLiteral("GroupBannedPersonnel"), QStringLiteral("PersonelId"),
         QStringLiteral("Companyid = (SELECT i.CompanyID FROM Initial i ORDER BY i.InitialID LIMIT 1)")},
        {QStringLiteral("_LOG_Ahkam"), QStringLiteral("personelid"), QString()},
        {QStringLiteral("smslog"), QStringLiteral("personelid"), QString()},
    };
    return columns;
}

void RenumberEmployee(Connection &connection, const RenumberPlan &plan, const QString &userStamp)
{
    // commit is the last step, so an exception from any exec or CallSP below leaves before
    // anything is committed.
    Transaction t(connection);
    // The employee row; the tables referencing it follow in this statement.
    connection.exec(QStringLiteral("UPDATE personel SET Personelid = ?, persTafzilyid = ?, userid_name = ? WHERE Personelid = ?"),
                    {plan.newId, plan.ledgerCode, userStamp.left(100), plan.oldId});
    // Old number first, then new, matching call.number(1) and call.number(2) in the registered
    // handler.
    QVariantList args{plan.oldId, plan.newId};
    connection.CallSP(QStringLiteral("sp_updatepid_In_No_Hokm"), args);
    // The action log, in the same transaction (nothing logged when it fails).
    const ProcessGlobals &g = Globals();
    // Eleven values in _persLogs_Insert's parameter order: the company identifier at both ends,
    // the table name, and the new number twice and the old once as text.
    QVariantList log{g.CompanyIdentifier, g.CurrentUserId, QStringLiteral("personel"), QString::number(plan.newId), 2,
                     QStringLiteral("تغيير کد پرسنلي"), QString::number(plan.oldId), QString::number(plan.newId), 0,
                     QStringLiteral("0"), g.CompanyIdentifier};
    connection.CallSP(QStringLiteral("_persLogs_Insert"), log);
    t.commit();
}

QString RenumberDoneText() { return QStringLiteral(" اصلاح کد پرسنلي با موفقيت انجام شد ."); }
QString RenumberFailedText() { return QStringLiteral(" اصلاح کد پرسنلي امکان پذير نمي باشد ."); }

void RegisterRenumberProcedure()
{
    // Registered with two parameters, which the handler reads 1-based.
    RegisterProcedure(QStringLiteral("sp_updatepid_In_No_Hokm"), 2, [](ProcedureCall &call) {
        Connection &c = call.connection();
        const qint64 oldId = call.number(1);
        const qint64 newId = call.number(2);
        for (const PersonnelNumberColumn &col : RenumberedLogColumns()) {
            // %2 appears twice, so one arg fills both SET and WHERE; for the ban list this gives
            // "UPDATE GroupBannedPersonnel SET PersonelId = ? WHERE PersonelId = ? AND Companyid =
            // (...)", bound to new then old.
            QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(col.table, col.column);
            if (!col.extraCondition.isEmpty())
                sql += QStringLiteral(" AND ") + col.extraCondition;
            c.exec(sql, {newId, oldId});
        }
        // Returns 0 whatever number of rows each UPDATE touched.
        return 0;
    });
}
