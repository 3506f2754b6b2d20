#pragma once
// Renumbering an employee (a new personnel number for an existing one).
//
// The new number is checked first (RenumberCheck); then RenumberEmployee
// rewrites the employee row (number, personnel ledger code, user stamp) and
// carries the new number into every table that holds it, all in one
// transaction: a failure anywhere leaves the old number everywhere.
//
// Tables whose employee column references personel with ON UPDATE CASCADE
// follow the employee row inside that statement (decrees, contracts,
// computed pay, work records, status history, documents and through them
// their scans and properties, every sub-record of the employee file). The
// procedure sp_updatepid_In_No_Hokm (old, new) moves the rest: the decree
// log, the SMS log and this firm's own rows of the group's ban list
// (RenumberedLogColumns). The action log is history and keeps the number
// it was written with; the renumbering itself is logged.

#include "personnel/personnelrules.h"

#include <QList>
#include <QString>

#include <optional>

class Connection;

// The longest personnel number: the personnel ledger code is ten characters.
inline constexpr int kMaxPersonnelNumberDigits = 10;

struct RenumberPlan {
    qint64 oldId = 0;
    qint64 newId = 0;
    QString ledgerCode; // the new personnel ledger code
};

// The checks of the renumbering window, in its order; the plan when they
// pass. `oldText` is the chosen employee's number, `newText` the new number
// as typed (Persian digits read as digits). The new number must fit the
// site as a new employee's number does: at most ten digits, not 0, not an
// existing employee's; at the two sites with branch prefixes it must pass
// their ledger-code rule (seven digits at BRUNEPERSONNEL, the branch prefix
// first), and the ledger code follows that site's rule (the ten-character
// padded number elsewhere). `siteCode` / `branchPrefix` as the preference
// AppName_personnel gives them.
struct RenumberCheckResult {
    std::optional<RenumberPlan> plan;
    std::optional<RuleMessage> refusal;
};
RenumberCheckResult RenumberCheck(Connection &connection, const QString &oldText, const QString &newText,
                                  const QString &siteCode, qint64 branchPrefix);
// The same with the site read from the database.
RenumberCheckResult RenumberCheck(Connection &connection, const QString &oldText, const QString &newText);

// Columns holding a personnel number that the database does not carry
// itself, in the order sp_updatepid_In_No_Hokm updates them.
struct PersonnelNumberColumn {
    QString table;
    QString column;
    QString extraCondition; // ANDed to the row choice ("" for none)
};
const QList<PersonnelNumberColumn> &RenumberedLogColumns();

// Renumbers in one transaction (a savepoint inside one already open) and
// logs it. `userStamp` goes into personel.userid_name. Throws DbError; then
// nothing has changed.
void RenumberEmployee(Connection &connection, const RenumberPlan &plan, const QString &userStamp);

// The success message and the messages of the window.
QString RenumberDoneText();
QString RenumberFailedText();

// Registers sp_updatepid_In_No_Hokm (1 old number, 2 new number).
void RegisterRenumberProcedure();
