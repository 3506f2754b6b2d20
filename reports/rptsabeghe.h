#pragma once
// The work-history report ("سابقه كار پرسنل"): every previous-work item of
// the chosen employees grouped by unit or location (RptSabeghePersonel, also
// as a spreadsheet), or the dates and durations of each employee's items as
// the procedures sp_SabegheAll / sp_Sabeghe give them (rptSabegheKar).

#include "db/rowset.h"
#include "report/report.h"

#include <QString>

#include <memory>

class Connection;

struct SabegheSelection {
    bool active = true, inactive = true;  // "فعــــــــال", "غير فعــال"
    bool inside = true, outside = true;   // "سابقه داخل مجموعه", "سابقه خارج از مجموعه"
    enum class Breakdown { All, Unit, Section } breakdown = Breakdown::All;
    qint64 unit = -1;     // the unit or location of the breakdown (-1: none chosen)
    qint64 employee = -1; // one employee (-1: all)
};

// The warning for a selection that cannot run (empty when it can).
QString CheckSabegheSelection(const SabegheSelection &s, bool oneEmployee);

// The condition on vw_SabegheKarReport (status, inside/outside, breakdown,
// employee) with its bound values.
struct SabegheCondition {
    QString where;
    QVariantList binds;
};
SabegheCondition SabegheWhere(const SabegheSelection &s);
// The employees the person combo offers: PersonelID, PersName, DepID,
// DepName, SecID, SecName, for the status and breakdown chosen.
RowSet SabegheEmployees(Connection &c, const SabegheSelection &s);
// The rows of every item, in the report's order.
RowSet SabegheItems(Connection &c, const SabegheSelection &s);
QString SabegheTitle(const SabegheSelection &s);

std::unique_ptr<Report> MakeSabeghePersonelReport(Connection &c, const SabegheSelection &s, const QString &userName = QString());

// The dates form: 1 both, 2 active, 3 inactive employees; or one employee.
enum class SabegheWho { Both = 1, Active = 2, Inactive = 3 };
RowSet SabegheDates(Connection &c, SabegheWho who);
RowSet SabegheDatesOf(Connection &c, qint64 employee);
std::unique_ptr<Report> MakeSabegheKarReport(Connection &c, const RowSet &rows, const QString &userName = QString());

// Years, months and days from one stored date to another (months of 30
// days, years of 12 months); false when either is not a date or the end is
// before the start.
bool SabegheDuration(const QString &from, const QString &to, int *years, int *months, int *days);

// sp_SabegheAll, sp_Sabeghe and the multi-dimensional month view's
// procedures (usp_k_OlapViewMaster, usp_k_OlapView); registered on first use.
void RegisterReportProcedures();
// The two work-history procedures alone (RegisterReportProcedures calls it).
void RegisterSabegheProcedures();
