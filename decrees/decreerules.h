#pragma once
// The salary decree without widgets: the checks the decree editor makes
// before a command, the pay items of a decree (computed, written, totalled)
// and the post-permanence allowance. The decree editor is thin over these;
// the procedures that write decrees (procs_decrees.cpp) repeat the checks
// that protect the payroll, so that no other caller can get round them.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

class Connection;

// ---- the decree record as the procedures take it ----

// Arguments of Ahkam_Insert_WithIsPersonel (these 21, then the new decree's
// id as an output in position 22) and of Ahkam_Update_WithIsPersonel (the
// decree's id, then these 21). Ahkam_Delete_WithIsPersonel takes the id.
inline constexpr int kDecreeColumnCount = 21;
extern const char *const kDecreeColumns[kDecreeColumnCount];

// Standard pay items shipped with the database (Mazaya codes) that the pay
// computation fills from the base pay tables.
namespace PayItemCode {
inline constexpr int BaseWage = 1;       // مزد مبنا
inline constexpr int Child = 2;          // حق اولاد (the default item of HaghEOlad)
inline constexpr int Housing = 3;        // کمک هزینه مسکن
inline constexpr int Goods = 4;          // کمک هزینه اقلام مصرفی
inline constexpr int JobAllowance = 7;   // فوق‌العاده شغل
inline constexpr int Marriage = 12;      // حق تاهل
inline constexpr int Rank = 14;          // حق رتبه
} // namespace PayItemCode

// ---- arithmetic ----

// numerator / denominator rounded to a whole number, halves to the even
// neighbour (denominator > 0).
qint64 RoundHalfEven(qint64 numerator, qint64 denominator);
qint64 RoundHalfEven(double value);
// 5 % of the post allowance, halves to even (150,010 -> 7,500).
qint64 PostPermanenceAmount(qint64 postAllowance);
// "1,234,567"; empty for no value.
QString FormatThousands(const QVariant &amount);

// ---- checks before a command ----

// The group box: empty when acceptable, otherwise the message (numeric,
// whole, 1..20). "5.0" passes.
QString GroupTextError(const QString &text);

// What the required-field check looks at (texts as shown; a date counts as
// empty when it holds no digits).
struct DecreeEntry {
    QString unit, activity, post, section, employment, start, end, issued;
};
// The message lines (each after a line break), in the check's order; empty
// when nothing is missing.
QString MissingDecreeFields(const DecreeEntry &entry);

// yyyymm month key of a decree date (either date form); empty when not a date.
QString DecreeMonth(const QString &date);

// The work-time month of the decree's start is counted at `section` (or
// has not been counted at all).
bool CheckWorkSection(Connection &c, qint64 person, const QString &startDate, const QVariant &section);
// CheckHokmAdd: decrees of `month` (yyyymm, or yymm read as 13yy) may still
// be added, changed or removed.
bool DecreeMonthOpen(Connection &c, const QString &month);
// spHokmNoGen: the next decree number (empty when no employee is chosen).
QString NewDecreeNumber(Connection &c, qint64 person);
// Raises the decree-number counter of the Solar Hijri `year` by `count`
// (0 only locks and reads it) and returns the last number now handed out;
// the counter row stays locked until the caller's transaction ends.
qint64 AdvanceDecreeNumbers(Connection &c, int year, qint64 count);
// Months of pay computed with this decree.
int ComputedPayCount(Connection &c, qint64 decreeId);
// A decree of the employee starting after `startDate` exists.
bool HasLaterDecree(Connection &c, qint64 person, const QString &startDate);
// The employee's hire date (yyyymmdd, empty when unknown).
QString EmployeeHireDate(Connection &c, qint64 person);
// Pay computed for the employee from `month` on (items of type 3 aside),
// counted only when that month lies after the last closed payroll month.
int ComputedPayFrom(Connection &c, qint64 person, const QString &month);
void DeleteComputedPayFrom(Connection &c, qint64 person, const QString &month);

// ---- pay items ----

struct PayItem {
    int id = 0;
    QString name;
    qint64 amount = 0;
    int type = 0; // Mazaya.TypeMazId: 2 computed (not typed over)
    bool computed = false; // from the base tables; otherwise carried over from the decree in force
};

struct PayInputs {
    qint64 person = 0;
    QString group, employment, step, rank; // as typed
    QString date;                          // the decree's start; empty: today
};

// SpCalMazaya: every active decree item with its amount for these inputs
// (empty when the group or employment type is not a number, or the type is
// not on the payroll).
std::vector<PayItem> ComputePayItems(Connection &c, const PayInputs &inputs);

// The pay computation itself, on facts read as at the decree's start date
// (SpCalMazaya reads them from the base tables and the employee's file; the
// sample data gives the same facts from its own tables):
//   base wage       = the wage row's mozd
//   job allowance   = mozd x darsad / 100 when darsad is set, else FogholAdeShoghl
//   seniority       = step x paye (the seniority item is a site preference)
//   rank            = rank x Emtiaz x Zarib when both are set, else rank x Rotbe
//   child allowance = entitled children x the child rate of the employment type
//   housing         = the married or the single housing parameter
//   goods           = the goods parameter
//   marriage        = the marriage parameter, married employees only
// Married means marital status 1 with the wedding date (when known) on or
// before the start date. Whole rials; every rounding is half to even.
struct PayFacts {
    bool hasWage = false; // a base-wage row applies on the date
    qint64 mozd = 0, fogholAdeShoghl = 0, paye = 0, rotbe = 0;
    double darsad = 0, emtiaz = 0, zarib = 0;
    qint64 step = 0, rank = 0;
    int seniorityItem = 5;
    bool hasChildRate = false;
    int childItem = PayItemCode::Child;
    qint64 childRate = 0;
    int entitledChildren = 0;
    bool married = false;
    qint64 housingMarried = 0, housingSingle = 0, goods = 0, marriage = 0; // parameter values on the date
};
// The computed items, item code -> amount.
std::vector<std::pair<int, qint64>> ComputedPayAmounts(const PayFacts &facts);
// Marital status 1 on `date` (yyyymmdd): married, and the wedding (yyyymmdd,
// '' when unknown) not after the date.
bool MarriedOn(int maritalStatus, const QString &weddingDate, const QString &date);

// The what-if of the payroll office: the pay items of `person` for a decree
// starting on `date` (yyyymmdd). Group, rank, step and employment type not
// given (empty) are those of the employee's latest salary decree on or
// before the date (else the earliest one). Empty without any of them.
struct PayWhatIf {
    PayInputs inputs;          // as used
    std::vector<PayItem> items; // every item, amount 0 included
    qint64 total = 0;
    QString error;             // why nothing could be computed
};
PayWhatIf ComputePayWhatIf(Connection &c, qint64 person, const QString &date, const QString &group = QString(),
                           const QString &rank = QString(), const QString &step = QString(), const QString &employment = QString());

// Replaces the decree's items with these (item id, amount as typed); an
// amount that is empty or 0 gets no row; one that is not a whole number is
// refused (DbError with the message) before anything is written.
void WritePayItems(Connection &c, qint64 decreeId, const std::vector<std::pair<int, QString>> &items);
// At least one amount would be stored.
bool HasStoredAmount(const std::vector<std::pair<int, QString>> &items);
// The amount column's text as a number; nullopt when it is not one.
std::optional<qint64> ParseAmount(const QString &text);

struct DecreeTotals {
    QString baseWage; // sum of the base-wage items, "##,#"; empty without any
    QString total;    // sum of all items
};
DecreeTotals DecreeTotalsOf(Connection &c, qint64 decreeId);

// The employee's post allowance history, for the post-permanence offer.
struct PostPermanenceFacts {
    bool found = false;
    qint64 postAllowance = 0; // on the latest salary decree carrying it
    qint64 permanence = 0;    // post-permanence amount on that decree
    int days = 0;             // from the first decree with a post allowance to `today`
};
PostPermanenceFacts QueryPostPermanence(Connection &c, qint64 person, int postItem, int permanenceItem, const QString &today);
// Offered only after more than 335 days of post allowance and while no
// post-permanence amount is paid.
bool PostPermanenceDue(const PostPermanenceFacts &facts);

// ---- pre-filling a new decree ----

struct DecreeValues {
    QVariant unit, section, activity, employment, post, group, rank, step, secondment, taxCategory;
};
// From the employee's latest decree of any kind; nullopt without one.
std::optional<DecreeValues> LatestDecreeValues(Connection &c, qint64 person);

// Registers the decree procedures (Ahkam_*_WithIsPersonel, CheckHokmAdd,
// spHokmNoGen, SpCalMazaya).
void RegisterDecreeProcedures();
