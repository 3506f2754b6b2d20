#pragma once
// The rules of employment contracts (table Garardad), without widgets: the
// contract types with behaviour of their own, which fixed layout prints a
// contract, the contract's length, the checks before a contract is saved,
// the amount a new contract starts with, and the end-date rules the
// login-time contract warning reads.
//
// The latest contract of an employee is the one with the greatest start
// date (then the greatest contract number), as the view vwPersLast has it.

#include <QList>
#include <QString>

#include <optional>

class Connection;

// Contract types (values of Garardad.stekhdamid, keys of Stekhdam).
inline constexpr int kContractPermanent = 2;   // the only type printed at sites with layout choice 4
inline constexpr int kContractFixedTerm = 10;  // fixed term
inline constexpr int kContractProbation = 11;  // probationary
inline constexpr int kContractHourly = 12;     // hourly: attendance hours and subject
inline constexpr int kContractTask = 13;       // a set task: subject
inline constexpr int kContractFixedTerm2 = 19; // fixed term, second layout

// Which parts of the register a type opens: the attendance hours
// ("ساعت حضور") and the subject ("موضوع قرارداد").
struct ContractFrames {
    bool hours = false;
    bool subject = false;
};
ContractFrames ContractTypeFrames(int type);

// The eight fixed layouts.
enum class ContractLayout {
    None,
    MoayyamNew1,    // rptGrardadMoayyamNew1
    MoayyamBelmo,   // rptGrardadMoayyamBelmo
    MoayyamBelmo2,  // rptGrardadMoayyamBelmo2
    MoayyamKix,     // rptGrardadMoayyamKix
    MoayyamRuv,     // rptGrardadMoayyamRuv
    AzmayeshiBelmo, // rptgarardadAzmayeshiBelmo
    Azmayeshinew,   // rptgarardadAzmayeshinew
    Saati,          // rptgharardad_saati
};
inline constexpr ContractLayout kAllContractLayouts[] = {
    ContractLayout::MoayyamNew1,    ContractLayout::MoayyamBelmo, ContractLayout::MoayyamBelmo2, ContractLayout::MoayyamKix,
    ContractLayout::MoayyamRuv,     ContractLayout::AzmayeshiBelmo, ContractLayout::Azmayeshinew, ContractLayout::Saati,
};
QString ContractLayoutName(ContractLayout layout);
// By its report name (letter case ignored); None for an unknown name.
ContractLayout ContractLayoutByName(const QString &name);

// The layout for a contract type (as shown in the register, trimmed) at a
// site whose layout choice (preference rptGharardad) is `siteChoice`. With
// no layout, `message` says why; an empty message with no layout means
// nothing is printed and nothing said (type 19 where the choice is not 2).
struct ContractLayoutChoice {
    ContractLayout layout = ContractLayout::None;
    QString message;
    QString title;
};
ContractLayoutChoice ChooseContractLayout(const QString &type, int siteChoice);

// The site's layout choice: PrefInt1Value of rptGharardad; -1 when the row
// or its value is missing.
int ContractLayoutSetting(Connection &personnel);
// The "print without dates" setting (NoDate): true when PrefInt1Value is 1.
bool ContractNoDateSetting(Connection &personnel);

// The length of a contract in days, both ends counted (from 1403/01/01 to
// 1403/01/31 is 31 days). Dates stored (yyyymmdd), slashed, or six
// characters (13yy). nullopt when either is not a date or the end lies
// before the start.
std::optional<int> ContractDays(const QString &start, const QString &end);

// The checks before a contract is saved: an employee chosen, the start
// date given, an end date not before the start. The first message that
// applies, or empty.
QString CheckContract(qint64 personelId, const QString &start, const QString &end);

// The amount a new contract starts with: the sum of the active pay items of
// type 1 of the employee's latest salary decree; nullopt without such items.
std::optional<qint64> LatestDecreePaySum(Connection &personnel, qint64 personelId);

// ---- end dates: what the login-time contract warning reads ----

// The latest contract of an employee.
struct LatestContract {
    qint64 contractId = 0;
    int type = 0;
    QString typeName;
    QString startDate; // yyyymmdd
    QString endDate;   // yyyymmdd (empty: open-ended)
    bool signedCopy = false;
};
std::optional<LatestContract> LatestContractOf(Connection &personnel, qint64 personelId);

// The last day a contract ending on or before it is warned about: today
// plus the warning days (yyyymmdd); empty when today is not a date.
QString ContractWarningLimit(const QString &today, int days);
// The warning days: DayAlarmeEtmamGharardad, 30 when missing.
int ContractWarningDays(Connection &personnel);

// An active employee the contract warning lists: no contract at all, the
// latest contract ending before the limit (today + warning days), or the
// latest contract not confirmed as signed.
struct ContractAlert {
    qint64 personelId = 0;
    QString name;      // first name - family name
    QString typeName;  // of the latest contract (empty without one)
    QString endDate;   // yyyymmdd of the latest contract (empty without one)
    bool hasContract = false;
    bool signedCopy = false;
    bool ending = false; // ends before the limit
};
// Ordered by end date, then personnel number (employees without a contract
// first).
QList<ContractAlert> ContractAlerts(Connection &personnel, const QString &today, int days);
// Whether a latest contract ending on `endDate` is warned about before
// `limit` (both yyyymmdd): an end date strictly before the limit. An empty
// end date (open-ended) never is.
bool ContractEndsBefore(const QString &endDate, const QString &limit);
