#pragma once
// The rules of the employee record (personel), without widgets: what the
// employee window checks before it saves a row, the personnel ledger code,
// the re-employment ban check, the hire-date checks against Karkard and the
// gender / housing / marital rules of its combos.
//
// Every value goes to the database bound. Messages are the window's own
// texts, word for word; titles as the window shows them.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

class Connection;

// The personel columns the save rules read or set. Texts as typed (Persian
// or Arabic-Indic digits allowed); dates as stored (yyyymmdd, '' = none).
struct PersonnelRecord {
    QString Personelid;      // personnel number as typed
    QString CodeMelli;
    QString CodePosti;
    QString HireDate;
    int Jensiat = 0;         // 0 male, 1 female
    int VazeaitKhedmat = 0;  // service status (2 and 3 need a reason)
    int ResonMoeaf = 0;      // reason of the service status
    QString VazeaitKhedmatText; // the status as the combo shows it; read from tblVazeaitKhedmat when empty
    QString persTafzilyid;   // personnel ledger code (set when adding)
};

struct RuleMessage {
    QString title;
    QString text;
};

// ASCII digits for Persian / Arabic-Indic ones; other characters kept.
QString AsciiDigits(const QString &text);
// The national code as it is compared and stored: trimmed, ASCII digits.
QString NormalisedCodeMelli(const QString &text);

// The personnel ledger code of a new employee. `siteCode` from the
// preference AppName_personnel (text), `branchPrefix` its integer value.
struct LedgerCodeResult {
    QString code;                    // empty when refused
    std::optional<RuleMessage> refusal;
};
LedgerCodeResult PersonnelLedgerCode(const QString &personnelNumber, const QString &siteCode, qint64 branchPrefix);

// The re-employment ban check on the group-wide list (personnelLS): the
// refusal with the banned person's name and firm, or nothing. The firm's own
// row of `ownPersonelId` (the employee being edited; 0 when adding) is not a
// match: a banned former employee's own record may still be corrected.
std::optional<RuleMessage> ReEmploymentBan(Connection &connection, const QString &codeMelli, qint64 ownPersonelId = 0);

// ---- Child allowance ---------------------------------------------------------------
//
// A child (dependant of relation 3) draws the child allowance on a date when
// the employee has the 720-day insurance flag (flagBimehOlad), the child is
// supported (IsTakafol), was born by that date, and is at most 6570 days
// (18 years) old then, or older with a study certificate (govahi18) valid on
// that date (dategovahi18 not before it). A child without a birth date is not
// counted: the age limit cannot be checked. The login-time warning about
// children over 18 lists exactly the children this rule stops counting.
inline constexpr int kChildAllowanceAgeDays = 6570;
struct ChildAllowanceFacts {
    bool insuranceFlag = false; // the employee's flagBimehOlad
    QString birthDate;          // yyyymmdd
    bool supported = false;     // IsTakafol
    bool certificate = false;   // govahi18
    QString certificateDate;    // dategovahi18, yyyymmdd
};
bool ChildAllowanceEntitled(const ChildAllowanceFacts &child, const QString &date);
// The employee's children entitled on `date` (yyyymmdd).
int EntitledChildrenOn(Connection &connection, qint64 personelId, const QString &date);

// ---- National codes ------------------------------------------------------------------
//
// The check digit of an Iranian national code: with digits d1..d10,
// s = d1*10 + d2*9 + ... + d9*2 and r = s mod 11, the code is valid when
// d10 = r for r < 2 and d10 = 11 - r otherwise. Ten identical digits are
// never a code. The text is read as NormalisedCodeMelli reads it.
bool NationalCodeCheckDigitOk(const QString &codeMelli);
// The refusal of a ten-digit code that fails the check digit.
RuleMessage NationalCodeCheckDigitRefusal();
// A dependant's national code before a save: empty passes (not every
// dependant has one yet); otherwise exactly ten digits, then the check digit.
std::optional<RuleMessage> DependantNationalCodeRefusal(const QString &codeMeli);

// Stored employees and dependants whose (non-empty) national code fails the
// length or the check digit, employees first, each by its key. The rows stay
// as they are; this is the list to correct them from.
struct StoredNationalCode {
    enum Kind { Employee, Dependant };
    Kind kind = Employee;
    qint64 id = 0;   // Personelid, or the dependant's PKSN
    QString name;    // first and family name
    QString code;    // as stored
};
QList<StoredNationalCode> NationalCodesFailingTheCheck(Connection &connection);

// The hire-date checks of an edit: `remembered` is the hire date as it was
// when the edit began, `current` the one being saved.
std::optional<RuleMessage> HireDateChangeRefusal(Connection &connection, qint64 personelId, const QString &remembered,
                                                 const QString &current);

// The reason combo's list condition for a service status (bound value).
struct ComboCondition {
    QString condition;
    QVariantList values;
};
ComboCondition ReasonListCondition(const QVariant &serviceStatus);

// Housing and wedding date: with the view adding or editing and a housing
// type chosen, rent/deposit are open exactly for rented housing (2) and the
// wedding date exactly when the marital status is above 0. Nothing when
// `applies` is false (the controls keep their state).
struct HousingControls {
    bool applies = false;
    bool rentEnabled = false;
    bool weddingDateEnabled = false;
};
HousingControls HousingAndWeddingRule(int dataViewState, const QVariant &housingType, const QVariant &maritalStatus);

// A woman has no military-service status: both combos 0 and closed.
// Returns whether the service combos stay enabled.
bool ApplyGenderRule(PersonnelRecord &record);

// The checks run before a row is saved, in the window's order:
//  1. woman: service status and reason 0 (no service message);
//  2. service status 0 refused; a status other than 2/3 clears the reason;
//     2/3 without reason refused;                                   (stop)
//  3. national code: exactly 10 digits after normalising digits     (stop)
//  4. re-employment ban (not the edited employee's own row)         (stop)
//  5. national code check digit                                     (stop)
//  6. postal code longer than 10 characters          (refused, checks go on)
//  7. empty hire date                                               (stop)
//  8. adding: personnel ledger code into persTafzilyid        (may stop)
//  9. editing: the hire-date checks against Karkard.
// The record is updated as the window updates its controls (reason cleared,
// service 0 for a woman, the ledger code).
class PersonnelSaveCheck {
public:
    enum Mode { Adding = 1, Editing = 2 };

    // Site code and branch prefix from the preference AppName_personnel.
    explicit PersonnelSaveCheck(Connection &connection);
    PersonnelSaveCheck(Connection &connection, const QString &siteCode);

    QString siteCode() const { return m_siteCode; }

    // Empty list: the save may go on. `rememberedHireDate` is the hire date
    // as it was when the edit began (used only when editing).
    QList<RuleMessage> check(PersonnelRecord &record, Mode mode, const QString &rememberedHireDate = QString()) const;
    // The texts only.
    QStringList messages(PersonnelRecord &record, Mode mode, const QString &rememberedHireDate = QString()) const;

    // The branch prefix (0 when missing), read per call as the window does.
    qint64 branchPrefix() const;

private:
    Connection &m_connection;
    QString m_siteCode;
};

// ---- The sub-records of the employee file --------------------------------------------

// Leaving the national-code field while adding or editing: fewer than ten
// digits (after normalising) gives the "complete code" message, else the
// re-employment ban check runs (`ownPersonelId` as for ReEmploymentBan),
// then the check digit. Nothing when the code passes.
std::optional<RuleMessage> NationalCodeLeaveCheck(Connection &connection, const QString &codeMelli, qint64 ownPersonelId = 0);

// Employees whose hire date is not set up correctly: those with more than
// one status row marked as the hire row. The warning lists their names, or
// nothing when there are none.
std::optional<RuleMessage> HireDateWarning(Connection &connection);

// Education: which controls a degree opens. Field of study and
// specialisation: degrees 5 to 10; dates, university type and university,
// and the student / tuition / certificate / ministry / study-kind frames:
// university degrees 6 to 10. An empty degree opens nothing.
struct DegreeControls {
    bool fieldOfStudy = false;
    bool university = false;
};
DegreeControls DegreeControlsFor(const QVariant &degree);
inline bool IsUniversityDegree(const QVariant &degree) { return DegreeControlsFor(degree).university; }

// Education before a save: a student row (isFinished 0) may have no date the
// degree was obtained, and only a university degree. Both refusals can come
// together, the date first. Nothing for a graduate's row.
QList<RuleMessage> EducationSaveRefusals(const QVariant &isFinished, const QVariant &degree, const QString &receiveDate);

// Work history: days from start to end (the Solar Hijri day difference); 0
// when the end is not after the start; nothing (leave the days as they are)
// when either date is empty or not a date. Dates in any form the calendar reads.
std::optional<int> WorkHistoryDays(const QString &startDate, const QString &endDate);
// The length in months as the list shows it: days / 30, one decimal.
double WorkHistoryMonths(int days);

// The allowed range of the percentage a previous job counts in evaluation,
// per kind of experience (PreferenceRotbeBandi, read once by the window; a
// key without a row leaves its range at 0 to 0).
struct WorkHistoryLimits {
    double relatedMin = 0, relatedMax = 0; // SabeghKarMortabetBaGrooh
    double otherMin = 0, otherMax = 0;     // SabeghKarGhabli
};
WorkHistoryLimits ReadWorkHistoryLimits(Connection &connection);
// The refusal of a percentage outside its range; an empty percentage passes.
// A text that is not a number is outside every range.
std::optional<RuleMessage> WorkHistoryPercentRefusal(const WorkHistoryLimits &limits, bool related, const QVariant &percent);

// Guarantor before a save: every required field left empty (blank-only
// counts as empty), in the window's order, in one message; nothing when all
// are there. `value(name)` gives the field's value.
inline constexpr int kGuarantorRequiredFields = 13;
extern const char *const kGuarantorRequired[kGuarantorRequiredFields];
std::optional<RuleMessage> GuarantorMissingFields(const std::function<QVariant(const QString &)> &value);

// ---- The procedures of the employee record ---------------------------------------
//
// SP_Personel_Insert and SP_Personel_Update take the personel columns in this
// order (the order of the employee window's fields, so that a data view
// adding them in this order passes them straight through):
//    1 CodeMelli        2 Personelid       3 PersOnelName     4 PersonelFamily
//    5 FatherName       6 BirthDate        7 realBirthDate    8 IDNumber
//    9 Jensiat         10 CodePosti       11 VazeaitKhedmat  12 ResonMoeaf
//   13 CitySodoor      14 CityCode        15 Din             16 Body
//   17 booldGroup      18 VazeaitFamilly  19 flagBimehOlad   20 NumBimeh
//   21 HireDate        22 WeddingDate     23 TypeOFSokonat   24 Ejareh
//   25 Rahn            26 Tel             27 TelZarory       28 KartId
//   29 Address         30 Address2        31 EMail           32 Mobile
//   33 BimehId         34 StekhdamId      35 Groupid         36 Status
//   37 Semat           38 MaliatType      39 AccountNo       40 BankName
//   41 Sectionid       42 HaveBimeh       43 Dayskhedmat     44 isjanbaz
//   45 persTafzilyid   46 userid_name     47 vamsandogh      48 CitySokonat
// Codes (national code, postal code, numbers, telephones, account, ledger
// code) are stored with ASCII digits; dates are read in any form the
// calendar accepts and stored as yyyymmdd ('' = none, an invalid date is
// refused). A missing (NULL) value stores the column's default; an empty
// reference stores NULL. Insert leaves an empty ledger code to the site's
// rule (PersonnelLedgerCode) and returns the new personnel number (0 when it
// does not fit an int; the data view takes the key from argument 2 anyway).
// Update finds the row by argument 2 (renumbering is not done here).
//
// SP_Personel_Delete takes 1 Personelid. It refuses, and deletes nothing,
// while the employee has any record of its own: decrees, contracts, computed
// pay, work records, status history, photo or any sub-record of the employee
// file (dependants, education, work history, languages, courses, documents,
// guarantors, ...). The message names what is still there.
inline constexpr int kPersonnelProcedureArguments = 48;
extern const char *const kPersonnelProcedureColumns[kPersonnelProcedureArguments];
void RegisterPersonnelProcedures();
