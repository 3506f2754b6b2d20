// The status-history rules of the activation window.

#include "personnel/statushistory.h"

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "session/preferences.h"

#include <cstdlib>

namespace {

// Titles of the messages: refusals carry the first, and every question asked through `ask` carries
// the second.
const QString kError = QStringLiteral("خطا");
const QString kWarning = QStringLiteral("هشدار");

// Ties on TarkDate go to the higher UnAcID, so two rows on the same day still give one latest row;
// ResyncStatus repeats this order in its own SQL.
const QString kLatestOrder = QStringLiteral("ORDER BY TarkDate DESC, UnAcID DESC");

RuleMessage refusal(const QString &text) { return RuleMessage{kError, text}; }

// An eight-character yyyymmdd date gets its slashes for the question text; any other length is
// shown as stored.
QString shown(const QString &date) { return date.size() == 8 ? InsertDateSlashes(date) : date; }

// The active row at the employee's last work record, where the hire-date
// mark moves when it leaves its row (`except` is not a candidate). Several
// active rows that day: the latest of them. 0 when there is none.
qint64 hireTarget(Connection &c, qint64 personelId, qint64 except, QString *date)
{
    // Empty S_Date values are skipped; with no work records the result is empty, so `date` comes
    // back empty and the function returns 0 before the second query.
    const QString last = c.scalar(QStringLiteral("SELECT MAX(S_Date) FROM Karkard WHERE PersonelID = ? AND S_Date <> ''"), {personelId})
                             .toString();
    *date = last;
    // The date is written to `*date` before this return, so callers always receive the day used,
    // even when no target is found.
    if (last.isEmpty())
        return 0;
    // ABS counts a ticked row (-1) as active, so it can receive the mark as well.
    return c.scalar(QStringLiteral("SELECT UnAcID FROM UnActive WHERE PersonelID = ? AND TarkDate = ? AND ABS(flagStatus) = 1 "
                                   "AND UnAcID <> ? ORDER BY UnAcID DESC LIMIT 1"),
                    {personelId, last, except})
        .toLongLong();
}

} // namespace

QString StatusMessageNoDate() { return QStringLiteral("هيچ مقداري براي تاريخ غير فعال شدن ثبت نشده است"); }
QString StatusMessageBadDate() { return QStringLiteral("تاريخ وارد شده صحيح نمي باشد"); }
QString StatusMessageInactiveHire() { return QStringLiteral("تاريخ غيرفعالي را نميتوانيد تاريخ استخدام قرار دهيد"); }
QString StatusMessageRepeated() { return QStringLiteral("وضعيت تكراري است."); }
QString StatusMessageKarkard()
{
    return QStringLiteral("به دليل وابسته بودن وضعيت پرسنل به جدول كاركرد، نمي تواند تغيير كند. لطفا براي تغيير ابتدا كاركرد(هاي) پرسنل را حذف نمائيد");
}
QString StatusMessageHireNotSaved() { return QStringLiteral("اين سطر بدليل داشتن تاريخ استخدام قابل ثبت نيست."); }
QString StatusMessageHireNotChanged() { return QStringLiteral("اين سطر بدليل داشتن تاريخ استخدام قابل تغيير نيست."); }
QString StatusMessageHireNotDeleted() { return QStringLiteral("اين سطر بدليل داشتن تاريخ استخدام قابل حذف نيست."); }

LatestStatus LatestStatusOf(Connection &connection, qint64 personelId)
{
    // ABS makes a ticked row stored as -1 read as status 1.
    const RowSet r = connection.rows(QStringLiteral("SELECT UnAcID, ABS(flagStatus), TarkDate FROM UnActive WHERE PersonelID = ? ") + kLatestOrder
                                         + QStringLiteral(" LIMIT 1"),
                                     {personelId});
    // With no rows the defaults stay: key 0, status 0, empty date.
    LatestStatus latest;
    if (!r.isEmpty()) {
        latest.key = r.value(0, 0).toLongLong();
        latest.status = r.value(0, 1).toInt();
        latest.date = r.value(0, 2).toString();
    }
    return latest;
}

StatusDescription DescribeStatus(Connection &connection, qint64 personelId, const LatestStatus &latest)
{
    StatusDescription d;
    // Only status 1 reads as active; every other value, including 0 for no rows, reads as
    // inactive.
    d.text = latest.status == 1 ? QStringLiteral(" وضعيت کنوني پرسنل :فعال. ") : QStringLiteral("  وضعيت کنوني پرسنل :غيرفعال. ");
    const RowSet p = connection.rows(QStringLiteral("SELECT Status, HireDate FROM personel WHERE Personelid = ?"), {personelId});
    // Without a personel row the text is the status alone, and neither flag is set.
    if (p.isEmpty())
        return d;
    // With no history, latest.status is 0, so a personel.Status of 1 shows as a mismatch.
    if (p.value(0, 0).toInt() != latest.status) {
        d.mismatch = true;
        d.text += QStringLiteral("وضعيت ايشان با جدول همخواني ندارد.");
    }
    // A blank or whitespace-only HireDate counts as missing.
    if (p.value(0, 1).toString().trimmed().isEmpty()) {
        d.noHireDate = true;
        d.text += QStringLiteral("تاريخ استخدام ندارد.");
    }
    return d;
}

int StatusRowRight(int userRight, bool latestRow, bool onlyRow)
{
    // For example, a right of 15 on an older row becomes 9: only bits 8 and 1 are kept.
    if (latestRow || onlyRow)
        return userRight;
    return userRight & (8 | 1);
}

bool SettlementStatusShown(Connection &connection)
{
    // The preference defaults to 0, so the column stays hidden when it is not set.
    return PreferenceNumber(connection, QStringLiteral("TasviehStatus"), 0).toInt() == 1;
}

std::optional<RuleMessage> StatusEditRefusal(Connection &connection, qint64 personelId, const StatusRow &row)
{
    // Only the hire-date row is held back; every other row may always be edited.
    if (row.defaultHireDate != 1)
        return std::nullopt;
    // Work records are kept per month (yyyymm): any from the row's month on.
    const QString month = row.tarkDate.left(6);
    // The comparison is on strings. For example, a tarkDate of 14020315 gives the month 140203,
    // and work records of 140203 or later refuse the edit.
    if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM Karkard WHERE PersonelID = ? AND DateK >= ?"), {personelId, month}).toLongLong() > 0)
        return refusal(StatusMessageKarkard());
    return std::nullopt;
}

StatusCheckResult StatusSaveCheck(Connection &connection, qint64 personelId, StatusRow &row, const LatestStatus &latest,
                                  qint64 hireRowUnderEdit, const StatusQuestion &ask)
{
    StatusCheckResult result;
    // The checks use the trimmed date, but row.tarkDate itself is left unchanged.
    const QString date = row.tarkDate.trimmed();
    // 1. A date is needed.
    if (date.isEmpty()) {
        result.refusal = refusal(StatusMessageNoDate());
        return result;
    }
    // 2. Not before the latest row (the row itself aside when editing).
    const QString reference = connection
                                  .scalar(QStringLiteral("SELECT TarkDate FROM UnActive WHERE PersonelID = ? AND UnAcID <> ? ") + kLatestOrder
                                              + QStringLiteral(" LIMIT 1"),
                                          {personelId, row.unAcId})
                                  .toString();
    // Dates compare as yyyymmdd strings, so the same day as the reference passes. For example,
    // with a reference of 14020510, a date of 14020509 is refused.
    if (!reference.isEmpty() && date < reference) {
        result.refusal = refusal(StatusMessageBadDate());
        return result;
    }
    // A ticked row (-1) is checked as active.
    const int status = std::abs(row.flagStatus);
    // 3. An inactive row is never the hire date.
    if (status == 0 && row.defaultHireDate == 1) {
        result.refusal = refusal(StatusMessageInactiveHire());
        return result;
    }
    // 4. The latest row's status again (the latest row itself may be edited).
    if (status == latest.status && row.unAcId != latest.key) {
        // With no history, both latest.key and a new row's unAcId are 0, so the first row passes
        // whatever its status.
        result.refusal = refusal(StatusMessageRepeated());
        return result;
    }
    // 5. An active row has no reason for leaving.
    if (status == 1)
        row.alatTark = 0;
    // 6. A second hire date: the mark moves here when the user agrees.
    if (hireRowUnderEdit == 0 && row.defaultHireDate == 1) {
        // This is reached only when a row that was not the hire-date row is now marked. It looks
        // for the latest other row that still carries the mark.
        const QString other = connection
                                  .scalar(QStringLiteral("SELECT TarkDate FROM UnActive WHERE PersonelID = ? AND DefaultHireDate = 1 "
                                                         "AND UnAcID <> ? ")
                                              + kLatestOrder + QStringLiteral(" LIMIT 1"),
                                          {personelId, row.unAcId})
                                  .toString();
        if (!other.isEmpty()) {
            const QString question = QStringLiteral("اين پرسنل در تاريخ ") + shown(other) + QStringLiteral(" داراي تاريخ استخدام است") + QLatin1Char('\n')
                                     + QStringLiteral("آيا مايليد تاريخ استخدام به ") + shown(date) + QStringLiteral(" تغيير يابد؟");
            // Answering No refuses the save; nothing is written.
            if (!ask(question, kWarning)) {
                result.refusal = refusal(StatusMessageHireNotSaved());
                return result;
            }
            // This clears the mark on every other row of the employee, while the row's own write
            // keeps its 1. The statement is only collected here; the window runs it.
            result.moves << StatusStatement{QStringLiteral("UPDATE UnActive SET DefaultHireDate = 0 WHERE PersonelID = ? AND UnAcID <> ?"),
                                            {personelId, row.unAcId}};
        }
    }
    // 7. The mark taken off the hire-date row: it moves to the active row at
    // the last work record.
    if (hireRowUnderEdit != 0 && status == 1 && row.defaultHireDate == 0) {
        QString last;
        // The row losing the mark is excluded, so the mark cannot land back on it.
        const qint64 target = hireTarget(connection, personelId, row.unAcId, &last);
        // This is refused when there are no work records, or no other active row on the last work
        // date.
        if (target == 0) {
            result.refusal = refusal(StatusMessageHireNotChanged());
            return result;
        }
        const QString question = QStringLiteral("با حذف اين ركورد تاريخ استخدام ايشان به ") + shown(last) + QStringLiteral(" تغيير مي يابد")
                                 + QLatin1Char('\n') + QStringLiteral("آيا مايل به تغيير تاريخ استخدام هستيد؟");
        if (!ask(question, kWarning)) {
            result.refusal = refusal(StatusMessageHireNotChanged());
            return result;
        }
        // The row's own write stores its 0, and this statement marks the target. Together they
        // leave exactly one marked row.
        result.moves << StatusStatement{QStringLiteral("UPDATE UnActive SET DefaultHireDate = 1 WHERE UnAcID = ?"), {target}};
    }
    return result;
}

StatusCheckResult StatusDeleteCheck(Connection &connection, qint64 personelId, const StatusRow &row, const StatusQuestion &ask)
{
    StatusCheckResult result;
    // An inactive row, or a row without the mark, returns an empty result: no refusal and no
    // moves.
    if (row.flagStatus == 0 || row.defaultHireDate != 1)
        return result;
    // Every row of the employee is counted, so a lone hire-date row cannot be deleted.
    const qint64 rows = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM UnActive WHERE PersonelID = ?"), {personelId}).toLongLong();
    if (rows <= 1) {
        result.refusal = refusal(StatusMessageHireNotDeleted());
        return result;
    }
    QString last;
    const qint64 target = hireTarget(connection, personelId, row.unAcId, &last);
    if (target == 0) {
        result.refusal = refusal(StatusMessageHireNotDeleted());
        return result;
    }
    const QString question = QStringLiteral("با حذف اين ركورد تاريخ استخدام ايشان به ") + shown(last) + QStringLiteral(" تغيير مي يابد")
                             + QLatin1Char('\n') + QStringLiteral("آيا مايل به حذف ركورد تغيير تاريخ استخدام هستيد؟");
    if (!ask(question, kWarning)) {
        result.refusal = refusal(StatusMessageHireNotDeleted());
        return result;
    }
    // The order matters: clearing every row first and then marking the target leaves only the
    // target marked. The reverse order would clear the target too.
    result.moves << StatusStatement{QStringLiteral("UPDATE UnActive SET DefaultHireDate = 0 WHERE PersonelID = ?"), {personelId}}
                 << StatusStatement{QStringLiteral("UPDATE UnActive SET DefaultHireDate = 1 WHERE UnAcID = ?"), {target}};
    return result;
}

void ResyncStatus(Connection &connection, qint64 personelId)
{
    // This runs for every employee, not only `personelId`.
    connection.exec(QStringLiteral("UPDATE UnActive SET flagStatus = 1 WHERE flagStatus = -1"));
    // This uses the same order as kLatestOrder. COALESCE gives 0 when the employee has no rows
    // left.
    connection.exec(QStringLiteral("UPDATE personel SET Status = COALESCE((SELECT ABS(u.flagStatus) FROM UnActive u WHERE u.PersonelID = ? "
                                   "ORDER BY u.TarkDate DESC, u.UnAcID DESC LIMIT 1), 0) WHERE Personelid = ?"),
                    {personelId, personelId});
    // When no row carries the mark, COALESCE keeps the current HireDate instead of clearing it.
    connection.exec(QStringLiteral("UPDATE personel SET HireDate = COALESCE((SELECT u.TarkDate FROM UnActive u WHERE u.PersonelID = ? "
                                   "AND u.DefaultHireDate = 1 ORDER BY u.TarkDate DESC, u.UnAcID DESC LIMIT 1), HireDate) WHERE Personelid = ?"),
                    {personelId, personelId});
}
