#pragma once
// Grading under the job classification plan, without widgets: the points
// for education and experience, the requirements of the post, the rank and
// its wage as of an effective date (SP_Calc_RotbehBandi), and the salary
// decree that follows a new rank (SP_AutoInsertHokmByRotbeh). The grading
// screen and `personnel-admin grading` are thin over these.
//
// The rules, for an active employee whose latest salary decree on or before
// the effective date D names a post and a job group:
//   degree          the highest degree level (tblMadrak code, the same
//                   levels as tahsil) received on or before D
//   experience      days from the hire date to D, plus previous work related
//                   to the group (SabeqehKAreQabli.MortabetBaSherkat = 1),
//                   each item's days at its own percentage (100 when none)
//                   held between the two base values of
//                   SabeghKarMortabetBaGrooh; whole months of 30 days
//   requirement     the plan row (jobattribute) of the post's plan job for
//                   the decree's group: degree level and years of experience
//   points          DegreePoints(level); 2 per whole year of experience, at
//                   most 30 years
//   rank            0 (not graded) when the requirement is unmet or the plan
//                   has no row; otherwise 1 + surplus / 8, at most 5, where
//                   surplus = (degree points - required degree points)
//                           + (experience points - required experience points)
//   rank wage       from the wage row (Mozd_E_Shoghl) of the decree's
//                   employment type and group on D, as the decree's rank pay
//                   item: rank x Emtiaz x Zarib when both are set, else
//                   rank x Rotbe; daily = monthly / 30; 0 for a type not on
//                   the payroll.

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class Connection;
#include "db/rowset.h"

inline constexpr int kGradingMaxRank = 5;
inline constexpr int kGradingPointsPerRank = 8;
inline constexpr int kGradingPointsPerYear = 2;
inline constexpr int kGradingMaxYears = 30;
// The decree kind of a grading decree ("ارتقای رتبه").
inline constexpr int kGradingDecreeKind = 9;

// Points of a degree level 0..10 (tblMadrak code / tahsil id).
int DegreePoints(int level);
// Points of `months` of counted experience.
int ExperiencePoints(int months);

// What decides one employee's rank.
struct GradingFacts {
    int degree = 0;             // level held
    int months = 0;             // counted experience
    bool hasRequirement = false; // the plan has a row for the post and group
    int requiredDegree = 0;     // level the post requires
    int requiredYears = 0;      // experience it requires
};
struct GradingScore {
    int degreePoints = 0, requiredDegreePoints = 0;
    int experiencePoints = 0, requiredExperiencePoints = 0;
    bool met = false;
    int rank = 0;
};
GradingScore ScoreGrading(const GradingFacts &facts);

// The wage of a rank: the wage row's score and coefficient (or its rank
// amount when they are not set).
struct RankWage {
    double emtiaz = 0; // score of the rank (rank x the row's Emtiaz)
    double zarib = 0;
    qint64 monthly = 0;
    qint64 daily = 0;
};
RankWage RankWageOf(int rank, bool hasWageRow, double emtiaz, double zarib, qint64 rotbe);

// Counted days of one previous job: its days at its percentage (empty: 100)
// held between `least` and `most`.
qint64 CountedOutsideDays(qint64 days, const QVariant &percent, int least, int most);

// One row of the grading result, in the result's column order.
struct GradingRow {
    bool enabled = false; // pre-selected: the rank is above the last one
    qint64 personelId = 0;
    QString name, family;
    QString hireDate;     // yyyy/mm/dd
    QVariant jobGroup;    // group of the decree (null without)
    QString madrak;       // degree held (its name)
    int months = 0;
    QString ehrazMadrak;  // required degree (its name)
    QVariant ehrazGroup;  // job group of the post
    QVariant ehrazTajrobeh; // required years
    int arzeshMadrak = 0, ehrazArzesh = 0, tajrobehArzesh = 0, ehrazTajrobehArzesh = 0;
    int lastRotbeh = 0;
    int rotbeh = 0;
    double emtiaz = 0, zarib = 0;
    qint64 daily = 0, monthly = 0;
};

// Every active employee with a salary decree on or before `date` (any date
// form; yyyymmdd as stored), ordered by personnel number.
std::vector<GradingRow> ComputeGrading(Connection &c, const QString &date);
// The result as SP_Calc_RotbehBandi returns it (columns Enabled, personelId,
// ..., Mozd_E_Rotbeh_Month).
RowSet GradingRowSet(const std::vector<GradingRow> &rows);
// The result columns and their headings, in order.
const QStringList &GradingColumns();
const QStringList &GradingHeadings();

// One decree to issue: the three values of a row, as typed or shown.
struct GradingIssue {
    QString personelId, rank, monthlyWage;
    QString label; // who, for the progress and the messages
};
// Issues the decrees of `rows` with a monthly wage above 0 (others are
// passed over) as of `date`, in one transaction: all or none. Each value
// is checked and bound. `progress(i)` is called before row i. Returns how
// many were issued; throws DbError naming the employee that failed.
int IssueGradingDecrees(Connection &c, const std::vector<GradingIssue> &rows, const QString &date,
                        const std::function<void(int index, const GradingIssue &row)> &progress = {});

// A whole number in a cell text (Persian digits, thousands separators
// allowed); nullopt otherwise.
std::optional<qint64> GradingNumber(const QString &text);

// The grading base values (PreferenceRotbeBandi): the least and most
// percentage of a kind of previous work.
struct GradingBase {
    int relatedLeast = 0, relatedMost = 100;
};
GradingBase ReadGradingBase(Connection &c);

// Registers SP_Calc_RotbehBandi, SP_AutoInsertHokmByRotbeh and
// sp_rptHokmLastRotbeh (and the decree procedures they use).
void RegisterGradingProcedures();
