#pragma once
// Reports that look back over the decrees: the pay items of each employee's
// last two salary decrees side by side (RptCompareAhkam), a decree form per
// employee with the items that changed (rptHokmCompare), the dates of the
// decrees in force against a base date (rptHokmDate) and the history of
// decrees with their pay items (rptfinalhokmpid). Rows are read with bound
// values; "the unit of an employee" is the unit of the latest decree.

#include "db/rowset.h"
#include "report/report.h"
#include "reports/rptpersonellist.h"

#include <QHash>
#include <QList>

#include <memory>

class Connection;

// Last two salary decrees, per employee and pay item (employees with at
// least two): PID, pName, mName, ROLD, RNew, RDiff; unit 0 for everybody.
RowSet CompareAhkamRows(Connection &c, qint64 unit);
std::unique_ptr<Report> MakeCompareAhkamReport(Connection &c, const RowSet &rows, const QString &userName);

// The decree-difference form: per employee with a salary decree, the data
// of the latest decree and the items whose amount differs from the decree
// before (old, new, change).
RowSet HokmDifferenceRows(Connection &c);
std::unique_ptr<Report> MakeHokmCompareReport(Connection &c, const RowSet &rows);

// Decrees in force (each employee's latest salary decree).
struct HokmDateSelection {
    enum class Scope { All, Employee, Unit } scope = Scope::All;
    qint64 key = 0;
};
RowSet HokmDateRows(Connection &c, const HokmDateSelection &s);
// The end date is printed red when it lies before `baseDate` (yyyymmdd).
std::unique_ptr<Report> MakeHokmDateReport(Connection &c, const RowSet &rows, const QString &baseDate, const QString &userName);

// Decree history with the pay items (amounts other than 0, active staff).
struct FinalHokmSelection {
    bool lastOnly = false; // the latest decree starting in or before `month`
    QString month;         // yyyymm (default the current month)
    enum class Scope { Section, Employee, Unit } scope = Scope::Section;
    qint64 key = -1;
};
// The message for a selection without its place of work, employee or unit.
QString CheckFinalHokmSelection(const FinalHokmSelection &s);
RowSet FinalHokmRows(Connection &c, const FinalHokmSelection &s);
std::unique_ptr<Report> MakeFinalHokmReport(Connection &c, const RowSet &rows, const QString &userName);

// personnel-admin report NAME for the four.
QList<HeadlessReport> DecreeHistoryHeadlessReports();
bool IsDecreeHistoryHeadlessReport(const QString &name);
std::unique_ptr<Report> MakeDecreeHistoryHeadlessReport(Connection &c, const QString &name, const QHash<QString, QString> &params,
                                                        const QString &userName, QString *error);
