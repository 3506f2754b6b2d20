#pragma once
// The personnel pyramid and the workforce counts, without widgets:
//   - the working rows of the pyramid as of a date (one per employee: unit,
//     location, post, level, grade, education, employment type, sex, marital
//     status, dependants, contract end), read in one statement whose working
//     set is a CTE, so nothing is left on the server for other sessions to
//     see and both engines give the same rows;
//   - the detailed list RptHeramTafzil, the count table per unit of
//     frmResultheramkoli and the pyramid chart RptHeramNemoodar (bars by age
//     band and by years of service, women and men);
//   - the budget counts between two dates (rptmadrak, rptsabeghe, rptsen,
//     rpttedadinvahed);
//   - the fixed lists ARPpersonel (no photo) and rptlistpers (units in tree
//     order, each with its active staff, sub-report Rptsubchart).

#include "db/rowset.h"
#include "report/report.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

class Connection;

struct HeramSelection {
    QString date; // the report date, yyyymmdd
    QList<qint64> units;
    bool withSubUnits = true;
    QList<qint64> sections, levels, educations, employmentTypes;
    int sex = -1;        // 1 women, 0 men, -1 both
    int married = -1;    // 0 single, 1 married, -1 both
    int grade = 0;       // 1..20; 0 any
    int dependants = -1; // 0 none, 1 one, 2 two or more; -1 any
    bool showPost = false; // the switchable column: post (JD) or service status (kh)
};

// The selected units with every unit below them, each id once, in the order
// met (a unit below another selected unit is not repeated).
QList<qint64> UnitsWithSubUnits(Connection &c, const QList<qint64> &units);
// The units the selection stands for (merged with their sub-units or as chosen).
QList<qint64> HeramUnits(Connection &c, const HeramSelection &s);

struct BoundSql {
    QString sql;
    QVariantList binds;
};
// The pyramid's rows as of the date, filtered by the selection: columns pid,
// name, status, Td, HireDate, bdate, jj, j, tt, t, kh, JD, StekhdamId,
// depname, DepModir, dep, sec, secname, tahsil, tahsilid, rade, radeid, grad,
// stekhdam, reshte, tedadtakafol, EndDate, UniPlace; by unit and number.
// Only employees at work on the date: hired by it, and active or left on or
// after it.
BoundSql HeramRowsSql(Connection &c, const HeramSelection &s);
RowSet HeramRows(Connection &c, const HeramSelection &s);

// RptHeramTafzil on rows of HeramRows.
std::unique_ptr<Report> MakeHeramTafzilReport(Connection &c, const RowSet &rows, bool showPost, const QString &userName = QString());

// The count table of frmResultheramkoli: one row per unit of the employees
// at work on the date (only the unit choice applies), keys and captions as
// HeramCountCaption gives them.
RowSet HeramCountRows(Connection &c, const QString &date, const QList<qint64> &units);
QString HeramCountCaption(const QString &key);

// The pyramid as counts: one band per row, men and women.
struct PyramidBand {
    QString label;
    int men = 0;
    int women = 0;
};
struct PyramidCounts {
    QList<PyramidBand> age;     // youngest first
    QList<PyramidBand> service; // shortest first
    int total = 0;
};
QStringList AgeBandLabels();
QStringList ServiceBandLabels();
// The counts of the pyramid's employees (same selection and date) by age
// band and sex and by years of service and sex. Whole years as of the date:
// a birthday on the date itself counts.
PyramidCounts HeramPyramid(Connection &c, const HeramSelection &s);
// The bare statement counting the same groups with no selection (the
// benchmark's baseline): age, jj, n.
BoundSql BarePyramidSql(const QString &date);
// RptHeramNemoodar: the two pyramids drawn as bars with their numbers.
std::unique_ptr<Report> MakeHeramChartReport(Connection &c, const PyramidCounts &counts, const QString &date, const QString &userName = QString());

// ---- budget counts ----
enum class BudgetKind { Madrak, Sabeghe, Sen, TedadInVahed };
QString BudgetLayoutName(BudgetKind kind);
// One row per class with the employees at work up to each date: madrak,
// pids, pids2 / groupsab, p1, p2 / groupsen, p1, p2 / sec, dep, pdep, c1, c2.
RowSet BudgetRows(Connection &c, BudgetKind kind, const QString &date1, const QString &date2);
// "برنامه و بودجه سال" and the year after the second date's.
QString BudgetTitle(const QString &date2);
std::unique_ptr<Report> MakeBudgetReport(Connection &c, BudgetKind kind, const QString &date1, const QString &date2,
                                         const QString &userName = QString());
// The budget counts also as procedures (SP_Boodje_Madrak, SP_Boodje_sabeghe,
// SP_Boodje_sen, sp_Boodje_tedaddarVahed: two dates, the rows).
void RegisterBudgetProcedures();

// ---- fixed lists ----
std::unique_ptr<Report> MakeNoPhotoReport(Connection &c, const QString &userName = QString());
// Live units in tree order: the unit, its leaf sub-units, then the subtrees
// of its other sub-units (by code): did, mydepid, depname.
RowSet UnitsInTreeOrder(Connection &c);
std::unique_ptr<Report> MakeUnitTreeListReport(Connection &c, const QString &userName = QString());
