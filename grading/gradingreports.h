#pragma once
// The grading and plan reports: the grading report (rptRotbehBandi), the
// rank changes (rptHokmLastRotbeh), the list of posts (rptJobs) and the
// grading run itself (RotbeBandi); each also without a window through
// personnel-admin report NAME --param KEY=VALUE.

#include "db/rowset.h"
#include "report/report.h"
#include "reports/rptpersonellist.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class Connection;

// Whom the grading report covers.
struct GradingReportChoice {
    enum class Scope { All, Person, Unit } scope = Scope::All;
    qint64 id = 0; // the person or the unit
    QString date;  // the date service is counted to (any date form)
};

// Service inside the company from `hireDate` (yyyymmdd or slashed) to
// `date`, as "years : months" with years = days / 365 and months =
// floor(fraction of the year x 365 / 30).
QString ServiceInside(const QString &hireDate, const QString &date);

// The grading report's rows (PID, fName, Family, HireDate, jobid, Rotbeh,
// AkharinMadrak, SabeqeInside, SabeqeOutside, PostEhraz, JobGroupEhraz,
// MadrakEhraz, TajrobeEhraz), ordered by PID. Values are bound.
RowSet GradingReportRows(Connection &c, const GradingReportChoice &choice);
// The same rows for the spreadsheet, with Persian column names and the
// years and months of service in columns of their own.
RowSet GradingSheetRows(Connection &c, const GradingReportChoice &choice);
std::unique_ptr<Report> MakeGradingReport(Connection &c, const GradingReportChoice &choice, const QString &userName);
std::unique_ptr<Report> MakeRankChangesReport(Connection &c, const QString &userName);
std::unique_ptr<Report> MakeJobListReport(Connection &c, const QString &userName);
// The grading result of a date as a printout.
std::unique_ptr<Report> MakeGradingRunReport(Connection &c, const QString &date, const QString &userName);

// The plan list (rptTarhTabagheBandi): active employees of the places of
// work given (or one employee) with one day's wage, last degree, hire date
// and service inside the company to `date` in years and months: D days,
// years D / 365 (toward zero), months (D mod 365) / 30, one more when the
// rest of that is above 25, never below 0.
struct PlanListChoice {
    QList<qint64> sections; // all personnel of these places
    qint64 person = 0;      // or this one employee (when not 0)
    QString date;
};
void PlanService(int days, int *years, int *months);
RowSet PlanListRows(Connection &c, const PlanListChoice &choice);
std::unique_ptr<Report> MakePlanListReport(Connection &c, const PlanListChoice &choice, const QString &userName);
// The promotion report (frmrptErtegha): each personnel decree of kind 4, 8,
// 9 or 15 of an active employee, with the employee's latest field of study
// and degree and the education the plan requires for the decree's post and
// group.
RowSet PromotionRows(Connection &c);
const QStringList &PromotionCaptions();

QList<HeadlessReport> GradingHeadlessReports();
bool IsGradingHeadlessReport(const QString &name);
std::unique_ptr<Report> MakeGradingHeadlessReport(Connection &c, const QString &name, const QHash<QString, QString> &params, QString *error);
