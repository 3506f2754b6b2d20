#pragma once
// The staff lists of "ليست پرسنل": grouped lists (RptTafkikPersonel) of the
// active staff under the section or the unit of their latest personnel
// decree, or under their latest employment type; and plain lists
// (RptlistPersonel) of the active staff by personnel number or by family
// name, and of the inactive staff with the date and reason of leaving (one
// line per inactive status row). Also run without a window by
// personnel-admin report RptTafkikPersonel / RptlistPersonel.

#include "report/report.h"

#include <memory>

class Connection;

enum class PersonnelListKind {
    BySection,    // Optsec: grouped by the section of the latest personnel decree
    ByUnit,       // OptDep: grouped by its unit
    ByEmployment, // Optstekhdam: grouped by the latest employment type
    ByNumber,     // OptPid: plain, by personnel number
    ByFamily,     // OptFamily: plain, by family name
    Inactive,     // OptUnActive: plain, the inactive staff
};

// The group text of an employee without a decree (or type).
QString UnknownGroupText();
// The title printed over a list.
QString PersonnelListTitle(PersonnelListKind kind);
bool IsGroupedPersonnelList(PersonnelListKind kind);

// The SELECT of a list (no values to bind): PID, PF, PN and G (the group
// text) for grouped lists; PID, KID, PF, PN, S (post) for the plain ones,
// with TD (date of leaving, yyyy/mm/dd), AT (reason) and hdate (hire date)
// for the inactive list.
QString PersonnelListSql(PersonnelListKind kind);

// The report: A4 portrait, company name, weekday and date, time, title and
// page number at the top of every page, the user at the bottom ("userName").
std::unique_ptr<Report> MakePersonnelListsReport(Connection &personnel, PersonnelListKind kind, const QString &userName = QString());

// The command-line words: section, unit, employment (grouped); number,
// family, inactive (plain). False for another word.
bool PersonnelListKindFromWord(const QString &word, bool grouped, PersonnelListKind *kind);
