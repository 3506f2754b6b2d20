#pragma once
// The checks run after every login, without widgets: each asks the
// personnel database which employees need attention on a date (a contract
// ending, a child's allowance to stop, a new decree, a missing allowance or
// seniority payment, a birthday, an inconsistent status history, a woman
// with a small child, a post-permanence allowance to add) and returns them.
// Nothing is changed. The warning windows (alerts/frmalerts.h) and
// personnel-admin alerts show what these return.
//
// Dates are yyyymmdd; every value is bound. Day counts and look-ahead dates
// are worked out with the calendar routines and compared as stored texts.

#include "db/rowset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Connection;

// The checks in the order they run after a login.
enum class AlertCheck {
    ChildrenOver18,   // FrmEtmamOlad
    Contracts,        // FrmEtmamgarardad
    NewDecrees,       // FrmCheckNewHokm
    ChildAllowance,   // frmcheckHagheOlad
    Seniority,        // frmCheckSanavat
    Birthdays,        // frmCheckBirthdate
    StatusHistory,    // FrmCheckPersonelStatus
    WomenChildUnder6, // frmCheckFamilyOld (2160 days)
    WomenChildUnder2, // frmCheckFamilyOld (720 days)
    PostPermanence,   // frmcheckMandegariPost
};

// What a check is called and shown as.
struct AlertCheckInfo {
    AlertCheck check;
    QString key;       // the name personnel-admin alerts prints ("contracts", ...)
    QString window;    // the warning window's form name
    QString rightItem; // the access item that gates it
    QString title;     // the window's title
    QString banner;    // the warning line above the list
};
const QList<AlertCheckInfo> &AlertChecks();
const AlertCheckInfo &AlertInfo(AlertCheck check);

// Age limits in days: the end of a child's allowance (kChildAllowanceAgeDays
// of the personnel rules) and the small-child checks.
inline constexpr int kSmallChildDays6 = 2160;
inline constexpr int kSmallChildDays2 = 720;
// Birthdays from the date on, this many days ahead.
inline constexpr int kBirthdayLookAheadDays = 5;
// Service before a seniority payment is due.
inline constexpr int kSeniorityDueDays = 365;

// The settings the checks read, loaded once per run.
struct AlertContext {
    QString asOf;            // yyyymmdd
    bool siteMiro = false;   // MIROPERSONNEL: no children-over-18 check
    bool siteZ = false;      // ZPERSONAL: the post-permanence check
    int newDecreeDays = 0;   // ModateHoshdargharardad (0 when missing)
    int contractDays = 30;   // DayAlarmeEtmamGharardad (30 when missing)
    QString establishDate;   // EstablishDateCompany, yyyymmdd (13510101 when missing)
    QString conclusionDate;  // ConclusionDateCompany, yyyymmdd (empty: no limit)
    int seniorityItem = 5;   // PkMazForSanavatJari
    int postItem = 8;        // PkMazForHaghPost
    int permanenceItem = 9;  // PkMazForMandegariPost
};
// `asOf` as yyyymmdd, or a six-character 13yy text; empty: today.
AlertContext LoadAlertContext(Connection &personnel, const QString &asOf = QString());

// Whether the user may see a check: `right` gives the data-view right on an
// access item (15 all, 8 view). Checks 1-6 and 10 need 15; the
// status-history check 15, 1 or 8; the small-child checks exactly 8. The
// site rules of checks 1 and 10 apply too.
bool AlertGranted(AlertCheck check, const AlertContext &context, const std::function<int(const QString &)> &right);

// The employees of one check: columns with their captions, one row each.
struct AlertList {
    QStringList columns;  // keys (plain names)
    QStringList captions; // headings, in column order
    QList<QVariantList> rows;
    // Texts as shown: dates yyyy/mm/dd.
    QStringList shownRow(int row) const;
    RowSet rowSet() const { return RowSet{columns, rows}; }
};

// ---- the checks, each as a function of the database and the date ----

// 1. Supported children (relation 3) of active employees with the insurance
// flag whom the child-allowance rule (ChildAllowanceEntitled) stops
// counting on the date because of their age: older than 6570 days with no
// study certificate valid on the date.
AlertList ChildrenOver18(Connection &c, const QString &asOf);
// 2. Active employees without a contract, whose latest contract ends before
// the date plus `days`, or whose latest contract is unsigned.
AlertList ContractsDue(Connection &c, const QString &asOf, int days);
// 3. Personnel decrees starting from the date less `days` to the date.
AlertList NewDecrees(Connection &c, const QString &asOf, int days);
// 4. Active employees with a child entitled to the allowance on the date
// whose latest salary decree (on or before the date) pays no child allowance.
AlertList MissingChildAllowance(Connection &c, const QString &asOf);
// 5. Active employees in service at least kSeniorityDueDays whose latest
// salary decree (on or before the date) pays no seniority item.
AlertList MissingSeniority(Connection &c, const QString &asOf, int seniorityItem);
// 6. Active employees whose birthday (month and day) falls on the date or
// one of the next five days; across month and year ends, and a birthday of
// Esfand 30 falls on Esfand 29 in a common year.
AlertList BirthdaysAhead(Connection &c, const QString &asOf);
// The month-and-day keys ("mmdd") of the birthday window.
QStringList BirthdayWindowKeys(const QString &asOf);
// 7. The six kinds of inconsistent status history, one list each (the
// window's pages, in order): status unlike the latest row; a history row
// without a date; a history starting inactive; a row repeating the status
// of the row before it; no hire date; a row dated before the firm's
// establishment or after its conclusion.
QList<AlertList> StatusHistoryProblems(Connection &c, const QString &establishDate, const QString &conclusionDate);
// 8, 9. Active women employees with a child younger than `ageDays` days on
// the date.
AlertList WomenWithSmallChild(Connection &c, const QString &asOf, int ageDays);
// 10. Active employees whose latest salary decree with a post allowance
// pays no post-permanence amount although the post allowance was first paid
// more than 335 days before the date.
AlertList PostPermanenceDue(Connection &c, const QString &asOf, int postItem, int permanenceItem);

// One check run with the context's settings (the status-history check: its
// six lists; every other check: one).
QList<AlertList> RunAlertCheck(Connection &c, AlertCheck check, const AlertContext &context);
// Whether a check found anything.
bool AlertFound(const QList<AlertList> &lists);

// The captions of the status-history pages and their warning lines.
QStringList StatusHistoryPageCaptions();
QStringList StatusHistoryPageBanners();
// The decimal mask of the status-history pages found (10 page 0, 100 page 1
// ... 1000000 page 5), as the window hides pages by it.
int StatusHistoryMask(const QList<AlertList> &pages);
