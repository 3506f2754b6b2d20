#pragma once
// The status history of an employee (UnActive) and the rules that keep it
// consistent, without widgets: the latest row, the description line of the
// activation window, the right per row, the checks before Edit, Save and
// Delete (with their questions) and the writes that follow them.
//
// The latest row is the first in the order TarkDate descending, then UnAcID
// descending. personel.Status equals the latest row's status (0 without
// rows); personel.HireDate equals the date of the hire-date row while there
// is one. A check that passes returns the statements its answers call for
// (moving the hire-date mark); the window runs them, the row's own write and
// the resynchronisation in one transaction.

#include "personnel/personnelrules.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class Connection;

struct LatestStatus {
    qint64 key = 0; // UnAcID of the latest row, 0 without rows
    int status = 0; // its status (absolute value), 0 without rows
    QString date;   // its TarkDate
};
LatestStatus LatestStatusOf(Connection &connection, qint64 personelId);

// The red line of the window: the current status, then "does not match the
// table" (mismatch: the button to resynchronise shows) and "no hire date".
struct StatusDescription {
    QString text;
    bool mismatch = false;
    bool noHireDate = false;
};
StatusDescription DescribeStatus(Connection &connection, qint64 personelId, const LatestStatus &latest);

// The right on a row: the user's right R on the latest row (and on the only
// row); on older rows only viewing and adding (R's own add and view bits).
int StatusRowRight(int userRight, bool latestRow, bool onlyRow);

// Whether the settlement status is a column (preference TasviehStatus = 1).
bool SettlementStatusShown(Connection &connection);

// A row of the history as the window edits it.
struct StatusRow {
    qint64 unAcId = 0; // 0 for a new row
    QString tarkDate;  // yyyymmdd
    int flagStatus = 1; // 1, 0 or -1 (a ticked box)
    int alatTark = 0;
    int defaultHireDate = 0;
};

// One statement to run with the row's write.
struct StatusStatement {
    QString sql;
    QVariantList binds;
};

// Yes/No questions of the checks (true for Yes).
using StatusQuestion = std::function<bool(const QString &text, const QString &title)>;

struct StatusCheckResult {
    std::optional<RuleMessage> refusal;
    QList<StatusStatement> moves;
};

// Edit: the hire-date row cannot change once work records (Karkard) exist
// from its month on.
std::optional<RuleMessage> StatusEditRefusal(Connection &connection, qint64 personelId, const StatusRow &row);

// Save, in order: empty date; dated before the latest other row; an
// inactive hire date; a repeated status; an active row's reason becomes 0;
// a second hire date (asks, then moves the mark here); the hire-date mark
// taken off the row under edit (`hireRowUnderEdit`, 0 when none: moves the
// mark to the active row at the last work record, asking first).
StatusCheckResult StatusSaveCheck(Connection &connection, qint64 personelId, StatusRow &row, const LatestStatus &latest,
                                  qint64 hireRowUnderEdit, const StatusQuestion &ask);

// Delete: an inactive row goes without checks; the hire-date row of an
// employee with one row is refused; otherwise the hire-date mark moves to
// the active row at the last work record (asking first).
StatusCheckResult StatusDeleteCheck(Connection &connection, qint64 personelId, const StatusRow &row, const StatusQuestion &ask);

// After every write: ticked boxes stored as -1 become 1 (every employee),
// personel.Status becomes the latest row's status (0 without rows) and
// personel.HireDate the date of the hire-date row when there is one.
void ResyncStatus(Connection &connection, qint64 personelId);

// The messages (for the tests and the window).
QString StatusMessageNoDate();
QString StatusMessageBadDate();
QString StatusMessageInactiveHire();
QString StatusMessageRepeated();
QString StatusMessageKarkard();
QString StatusMessageHireNotSaved();
QString StatusMessageHireNotChanged();
QString StatusMessageHireNotDeleted();
