#pragma once
// The grid report screens' rows and printouts: language skills
// (vw_PersonelLanguageSkill), the multi-dimensional month view
// (usp_k_OlapViewMaster / usp_k_OlapView, month yyyymm), active and inactive
// personnel (vw_k_RptUnActive), activity areas (vw_rptHozehFaaliat,
// RptHozehFaaliat) and fields of study (vw_rptReshteTahsili,
// rptReshteTahsili). Conditions are fixed pieces with bound values.

#include "db/rowset.h"
#include "report/report.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Connection;

// ---- language skills ----
struct LanguageSkillSelection {
    enum class Mode { Skill, Certificate, Both } mode = Mode::Both;
    std::optional<qint64> section; // location of the latest decree
    QList<qint64> languages, skills, levels, certificates;
    int status = 1; // 1 active, 0 inactive, -1 all
};
struct IdText {
    qint64 id;
    QString text;
};
// The four lists: languages that some employee has, skills, levels,
// certificates.
QList<IdText> LanguageList(Connection &c);
QList<IdText> LanguageSkillList(Connection &c);
QList<IdText> LanguageLevelList(Connection &c);
QList<IdText> LanguageCertificateList(Connection &c);
RowSet LanguageSkillRows(Connection &c, const LanguageSkillSelection &s);
// A view column's caption: blanks for its underscores.
QString ViewColumnCaption(const QString &column);

// ---- the multi-dimensional month view ----
// month: yyyymm.
RowSet OlapMasterRows(Connection &c, const QString &month);
RowSet OlapDetailRows(Connection &c, const QString &month);
// yyyymm of a year and month (1..12).
QString OlapMonthKey(int year, int month);
// The years the year combo offers: those of the work records and the
// current one, newest first.
QList<int> OlapYears(Connection &c);

// ---- active and inactive personnel ----
// status 1 active, 0 inactive, -1 both.
RowSet UnActiveRows(Connection &c, int status);
QString UnActiveCaption(const QString &column);

// ---- activity areas ----
struct HozehSelection {
    bool active = true, inactive = false;
    QList<qint64> activities;
    QString date; // yyyymmdd: each employee's latest personnel decree on or before it
};
QString CheckHozehSelection(const HozehSelection &s);
struct Condition {
    QString where;
    QVariantList binds;
};
Condition HozehWhere(const HozehSelection &s);
QList<IdText> ActivityList(Connection &c);
RowSet HozehRows(Connection &c, const HozehSelection &s);
std::unique_ptr<Report> MakeHozehFaaliatReport(Connection &c, const HozehSelection &s, const QString &userName = QString());

// ---- fields of study ----
RowSet ReshteRows(Connection &c);
std::unique_ptr<Report> MakeReshteTahsiliReport(Connection &c, const QString &userName = QString());

// A grid printout of rows (captions by column), for the grid screens
// printed without a window.
std::unique_ptr<Report> MakeRowsGridReport(Connection &c, const RowSet &rows, const QStringList &captions, const QString &title,
                                           const QString &userName = QString());

void RegisterOlapProcedures();
