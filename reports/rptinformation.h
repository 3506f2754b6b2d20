#pragma once
// The personnel information report ("گزارشات اطلاعات پرسنلي"): employees with
// one chosen piece of information, filtered by status, location or units;
// the rows for the grid and the printed layouts Rptpid, Rptpid4,
// Rpttahafolpid and RptFemal. Every statement is made of fixed pieces with
// bound values.

#include "db/rowset.h"
#include "report/report.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Connection;

enum class InfoKind {
    Education,        // "آخرين مدارك تحصيلي پرسنلي"
    Age,              // "سن پرسنل"
    Insurance,        // "شماره بيمه"
    NoInsurance,      // "فاقد بيمه"
    Post,             // "سمت هاي پرسنل"
    Dependants,       // "افراد تحت تكفل پرسنل"
    DependantsByHire, // "افراد تحت تكفل پرسنل با فيلتر تاريخ استخدام"
    Wedding,          // "تاريخ ازدواج پرسنل"
    Hire,             // "تاريخ استخدام پرسنل"
    ContractEnd,      // "گزارش تاريخ اتمام قرارداد"
    AllColumns,       // "كليه ستون ها براساس تاريخ استخدام"
    Women,            // "پرسنل به تفكيك خانمها"
};

struct InfoSelection {
    InfoKind kind = InfoKind::Education;
    int status = 1;                 // 1 active, 0 inactive
    std::optional<qint64> section;  // a location; none: all locations
    QList<qint64> units;            // with all locations: units of the latest decree (none: every unit)
    QList<qint64> employmentTypes;  // the contract-end option
    QString from, to;               // yyyymmdd, the date options
};

// The options in screen order, their captions and their names on the
// command line (education, age, ...).
QList<InfoKind> InfoKinds();
QString InfoCaption(InfoKind kind);
QString InfoKeyword(InfoKind kind);
std::optional<InfoKind> InfoKindOfKeyword(const QString &keyword);
// The options that filter on the date range.
bool InfoUsesDates(InfoKind kind);
// Printed after the question (the two grid-only options are not).
bool InfoPrinted(InfoKind kind);

// The message the screen shows for a selection it cannot run (empty when it
// can): no employment type, a missing or reversed date range.
QString CheckInfoSelection(const InfoSelection &s);
QString InfoCheckTitle(const InfoSelection &s);

struct InfoStatement {
    QString sql;
    QVariantList binds;
};
InfoStatement InfoSelect(const InfoSelection &s);
// The rows of the option, with ages worked out from today.
RowSet ReadInfoRows(Connection &c, const InfoSelection &s);
// Age as the report shows it: whole years, 18 blanks, months (of 30 days)
// from yyyymmdd to today (yyyymmdd); empty when the birth date is not a date.
QString InfoAgeText(const QString &birth, const QString &today);

// The Persian caption of a grid column (by its key, any letter case); the
// key itself when it has none.
QString InfoColumnCaption(const QString &key);

// The printed report of the option (Rptpid, Rptpid4, Rpttahafolpid or
// RptFemal) on rows already read; the two grid-only options come out as a
// grid printout of their columns (for the command line).
std::unique_ptr<Report> MakeInfoReport(Connection &c, const InfoSelection &s, const RowSet &rows, const QString &userName = QString());
// RptFemal: active women by the unit of their latest decree.
std::unique_ptr<Report> MakeWomenByUnitReport(Connection &c, const QString &userName = QString());
