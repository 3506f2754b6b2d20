/*
 * Fills a personnel database that has no employees with a reproducible sample company.
 * `FillDemoData` opens the database and, inside one transaction, runs `loadSeeded`, which reads
 * the seeded rows and checks the pay items, and `buildReference`, which writes the places of work,
 * unit tree, classification plan, education lists and yearly pay tables. It then has one
 * `EmployeeWriter` write each employee with status rows, dependants, education, paired decrees
 * with pay items, contracts for contract employment types, and side rows. All randomness comes
 * from one `mt19937` engine read through `Random`'s integer arithmetic, so the order and number of
 * draws fix every row: changing, adding or reordering a draw changes all later data for a seed.
 * After the commit, the sample users are added to the security database and counted in the report.
 */
#include "tools/demo.h"

#include "calendar/shamsi.h"
#include "contracts/contractdocx.h"
#include "db/connection.h"
#include "decrees/decreerules.h"
#include "personnel/personnelrules.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <vector>

// How the sample firm looks:
//   * a unit tree of four levels under the top unit, eight places of work, a
//     small classification plan (plan jobs, plan posts, organisational posts)
//     and the posts each unit offers;
//   * base pay tables (job wages with the rank score and coefficient of
//     grading, child allowance, housing parameters) for the last four years;
//   * employees numbered from 1001; every one has a hire status row, a decree
//     history (a salary decree and its companion personnel decree per date,
//     pay items on the salary decree), education, a document checklist and a
//     nationality; most have dependants, some previous jobs, contracts (the
//     contract employment types), courses, languages, guarantors, documents.
// Dates are derived from 1 Farvardin of the current Solar Hijri year (the
// reference day), so the same seed gives the same rows for the whole year;
// the latest decree of an active employee starts on the reference day.

namespace {

// ---- random numbers ------------------------------------------------------------

// The engine's raw output only (the standard distributions differ between
// libraries; the same seed must give the same data everywhere).
class Random {
public:
    // `std::mt19937`'s output sequence is fixed by the C++ standard, so seeding it with the 32-bit
    // option value gives the same raw numbers everywhere.
    explicit Random(quint32 seed) : m_g(seed) {}
    quint32 next() { return m_g(); }
    // This maps one 32-bit draw into [0, n) by multiplying and shifting. For example, with n = 10
    // and a draw of 2^31, (2^31 × 10) >> 32 = 5. When n <= 1 it returns 0 without drawing, so the
    // draw count depends on n.
    int below(int n) { return n <= 1 ? 0 : static_cast<int>((static_cast<quint64>(m_g()) * static_cast<quint64>(n)) >> 32); }
    // The range is inclusive at both ends, and `hi <= lo` returns `lo` without a draw. For
    // example, `range(1, 9)` is 1 + `below(9)`.
    int range(int lo, int hi) { return hi <= lo ? lo : lo + below(hi - lo + 1); }
    // Each call costs exactly one draw: `percent(0)` is always false and `percent(100)` is always
    // true.
    bool percent(int p) { return below(100) < p; }
    // Two 32-bit draws are combined into 64 bits and reduced modulo the span, so the result lies
    // in [lo, hi] inclusive. This is wide enough for day-number ranges of any length used here.
    qint64 between(qint64 lo, qint64 hi)
    {
        if (hi <= lo)
            return lo;
        const quint64 wide = (static_cast<quint64>(m_g()) << 32) | m_g();
        return lo + static_cast<qint64>(wide % static_cast<quint64>(hi - lo + 1));
    }
    // An index chosen by relative weights.
    template <size_t N>
    int weighted(const std::array<int, N> &weights)
    {
        int total = 0;
        for (int w : weights)
            total += w;
        int r = below(total);
        for (size_t i = 0; i < N; ++i) {
            if (r < weights[i])
                return static_cast<int>(i);
            r -= weights[i];
        }
        return static_cast<int>(N) - 1;
    }
    // This makes `count` decimal characters. With `nonZeroFirst`, the first one comes from 1 to 9,
    // so the string never starts with 0; every other digit uses one `below(10)` draw.
    QString digits(int count, bool nonZeroFirst = true)
    {
        QString s(count, QLatin1Char('0'));
        for (int i = 0; i < count; ++i)
            s[i] = QLatin1Char(static_cast<char>('0' + (i == 0 && nonZeroFirst ? range(1, 9) : below(10))));
        return s;
    }
    // These pick one element uniformly with a single `below` draw over the list's size, so the
    // list lengths are part of the random sequence.
    template <typename T>
    const T &pick(const std::vector<T> &list) { return list[static_cast<size_t>(below(static_cast<int>(list.size())))]; }
    const QString &pick(const QStringList &list) { return list[below(static_cast<int>(list.size()))]; }

private:
    std::mt19937 m_g;
};

// ---- dates (Solar Hijri day numbers) ----------------------------------------------

struct Ymd {
    int y, m, d;
};

// A day number here is whatever `ShamsiDayNumber` returns; differences between two day numbers are
// counts of days.
qint64 dayOf(int y, int m, int d) { return ShamsiDayNumber(y, m, d); }

// This converts `dayOf`'s numbering back to year, month and day, shifting by
// `kShamsiToGregorianOffset` before calling `DayNumberToShamsi`.
Ymd ymdOf(qint64 day)
{
    Ymd r{};
    DayNumberToShamsi(day + kShamsiToGregorianOffset, r.y, r.m, r.d);
    return r;
}

int yearOf(qint64 day) { return ymdOf(day).y; }

// The result is always eight characters, yyyymmdd with zero padding, which is the text form the
// date columns and `ParseShamsiDate` use.
QString dateText(qint64 day)
{
    const Ymd t = ymdOf(day);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.y, t.m, t.d);
    return QString::fromLatin1(buf, 8);
}

qint64 yearStart(int y) { return dayOf(y, 1, 1); }
// The year ends on the day before the next 1 Farvardin, so a leap year's last day is included
// without testing for leap years here.
qint64 yearEnd(int y) { return dayOf(y + 1, 1, 1) - 1; }

// Months are counted from zero, and the year shift uses floor division so negative offsets work.
// The day is clamped to the target month's length. For example, day 31 of month 6 plus one month
// gives day 30 of month 7, and month 1 of 1402 minus one month gives month 12 of 1401.
qint64 addMonths(qint64 day, int months)
{
    Ymd t = ymdOf(day);
    int m = t.m - 1 + months;
    t.y += m >= 0 ? m / 12 : -((11 - m) / 12);
    t.m = ((m % 12) + 12) % 12 + 1;
    t.d = std::min(t.d, ShamsiMonthDays(t.m, IsShamsiLeap(t.y)));
    return dayOf(t.y, t.m, t.d);
}

// Being twelve months at a time, the last day of a leap year's final month moves to that month's
// last day in a common year.
qint64 addYears(qint64 day, int years) { return addMonths(day, years * 12); }

// Whole years from `from` to `to`.
int yearsBetween(qint64 from, qint64 to)
{
    if (to < from)
        return 0;
    const Ymd a = ymdOf(from), b = ymdOf(to);
    int years = b.y - a.y;
    if (b.m < a.m || (b.m == a.m && b.d < a.d))
        --years;
    return std::max(0, years);
}

// ---- money --------------------------------------------------------------------------

// Amounts are whole rials rounded to a thousand.
qint64 money(qint64 rials) { return std::max<qint64>(1000, (rials + 500) / 1000 * 1000); }

// The monthly minimum wage of a year as announced; years outside the table
// are carried on by a fixed yearly rise (integer arithmetic: the same on
// every machine).
qint64 minimumWage(int year)
{
    static const std::pair<int, qint64> known[] = {{1398, 15166500},  {1399, 19110000},  {1400, 26554950}, {1401, 41796600},
                                                   {1402, 53086800},  {1403, 71661840},  {1404, 103906000}};
    if (year < known[0].first) {
        qint64 w = known[0].second;
        for (int y = known[0].first; y > year; --y)
            w = w * 10 / 12;
        return std::max<qint64>(w, 1000);
    }
    for (const auto &k : known)
        if (k.first == year)
            return k.second;
    qint64 w = known[std::size(known) - 1].second;
    for (int y = known[std::size(known) - 1].first; y < year; ++y)
        w = w * 13 / 10;
    return w;
}

// Group 1 earns the minimum wage and each further group earns 4% more. For example, year 1402 and
// group 3: 53,086,800 × 108 / 100 = 57,333,744, which `money` rounds to 57,334,000.
qint64 baseWage(int year, int group) { return money(minimumWage(year) * (100 + 4 * (group - 1)) / 100); }
// The job allowance is (5 + group)% of the rounded base wage, such as 8% for group 3.
qint64 jobAllowance(int year, int group) { return money(baseWage(year, group) * (5 + group) / 100); }
// These allowances are fixed per-mille or percentage shares of the year's minimum wage, each
// rounded by `money`. Responsibility scales with its level, at 8% of the minimum wage per level.
qint64 seniorityPerYear(int year) { return money(minimumWage(year) * 25 / 1000); }
qint64 housingMarried(int year) { return money(minimumWage(year) * 9 / 100); }
qint64 housingSingle(int year) { return money(minimumWage(year) * 6 / 100); }
qint64 goodsAllowance(int year) { return money(minimumWage(year) * 21 / 100); }
qint64 childAllowance(int year) { return money(minimumWage(year) / 10); }
qint64 marriageAllowance(int year) { return money(minimumWage(year) * 5 / 100); }
qint64 responsibilityAllowance(int year, int level) { return money(minimumWage(year) * level * 8 / 100); }
qint64 transportAllowance(int year) { return money(minimumWage(year) * 3 / 100); }
// The grading rank wage: each rank is worth kRankScore points of the wage
// row, each point the year's coefficient (the rank item is rank x score x
// coefficient); hourly rows carry none.
constexpr int kRankScore = 10;
// For example, in 1402 the coefficient is 53,086,800 / 1000 = 53,086, rounded to 53,000, so rank R
// is worth R × 10 × 53,000 rials.
qint64 rankCoefficient(int year) { return money(minimumWage(year) / 1000); }

// Hourly staff (employment type 12) are paid by the hour: their wage rows
// hold the monthly figures over 220 hours, in whole rials.
constexpr int kHourlyType = 12;
constexpr int kFirstPayYear = 1360; // the earliest hire year; base tables start there
constexpr int kStepCap = 30;        // the highest step (one a year of service)
// These are the three figures of one wage row: base wage (`mozd`), job allowance (`job`) and
// seniority per year (`paye`), as `wageRow` fills them.
struct WageRow {
    qint64 mozd, job, paye;
};
// Hourly rows divide each monthly figure by 220, rounding to the nearest rial through the +110.
// For example, 57,334,000 / 220 gives 260,609.
WageRow wageRow(int type, int year, int group)
{
    const WageRow monthly{baseWage(year, group), jobAllowance(year, group), seniorityPerYear(year)};
    if (type != kHourlyType)
        return monthly;
    return {(monthly.mozd + 110) / 220, (monthly.job + 110) / 220, (monthly.paye + 110) / 220};
}

// ---- national codes -----------------------------------------------------------------

QString withCheckDigit(const QString &nine)
{
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += (nine.at(i).unicode() - '0') * (10 - i);
    const int r = sum % 11;
    return nine + QChar(u'0' + (r < 2 ? r : 11 - r));
}

// Codes of employees and of dependants come from two disjoint ranges of the
// first three digits; inside a range the last six are a permutation of the
// running number, so no code repeats.
QString nationalCode(Random &rnd, qint64 serial, bool dependant, quint32 offset)
{
    const int prefix = dependant ? rnd.range(500, 899) : rnd.range(1, 499);
    const qint64 body = (serial * 7919 + offset) % 1000000;
    return withCheckDigit(QStringLiteral("%1%2").arg(prefix, 3, 10, QLatin1Char('0')).arg(body, 6, 10, QLatin1Char('0')));
}

// ---- fixed lists ------------------------------------------------------------------

const QStringList kMaleNames = {
    QStringLiteral("محمد"), QStringLiteral("علی"), QStringLiteral("حسین"), QStringLiteral("رضا"), QStringLiteral("مهدی"),
    QStringLiteral("حسن"), QStringLiteral("امیر"), QStringLiteral("سعید"), QStringLiteral("مجید"), QStringLiteral("احمد"),
    QStringLiteral("جواد"), QStringLiteral("محسن"), QStringLiteral("حمید"), QStringLiteral("مصطفی"), QStringLiteral("علیرضا"),
    QStringLiteral("محمدرضا"), QStringLiteral("سجاد"), QStringLiteral("عباس"), QStringLiteral("مرتضی"), QStringLiteral("ابوالفضل"),
    QStringLiteral("هادی"), QStringLiteral("وحید"), QStringLiteral("یاسر"), QStringLiteral("بهزاد"), QStringLiteral("فرهاد"),
    QStringLiteral("کامران"), QStringLiteral("پرویز"), QStringLiteral("داوود"), QStringLiteral("ناصر"), QStringLiteral("مسعود"),
    QStringLiteral("بهروز"), QStringLiteral("کاظم"), QStringLiteral("یوسف"), QStringLiteral("اکبر"), QStringLiteral("جعفر"),
    QStringLiteral("رسول"), QStringLiteral("قاسم"), QStringLiteral("اسماعیل"), QStringLiteral("ابراهیم"), QStringLiteral("منصور"),
    QStringLiteral("سیاوش"), QStringLiteral("بابک"), QStringLiteral("آرش"), QStringLiteral("پویا"), QStringLiteral("امید"),
    QStringLiteral("میلاد"), QStringLiteral("سامان"), QStringLiteral("پیمان"), QStringLiteral("کیوان"), QStringLiteral("روح‌الله"),
    QStringLiteral("عرفان"), QStringLiteral("ایمان"), QStringLiteral("شهرام"), QStringLiteral("فرشید"), QStringLiteral("مهران"),
    QStringLiteral("حامد"), QStringLiteral("نادر"), QStringLiteral("غلامرضا"), QStringLiteral("محمدحسین"), QStringLiteral("امین"),
};

// The name, street and bank lists are read only through `Random::pick`. Their lengths enter the
// draws, so adding or removing an entry changes the rows generated for a seed.
const QStringList kFemaleNames = {
    QStringLiteral("فاطمه"), QStringLiteral("زهرا"), QStringLiteral("مریم"), QStringLiteral("معصومه"), QStringLiteral("زینب"),
    QStringLiteral("سمیه"), QStringLiteral("نرگس"), QStringLiteral("الهام"), QStringLiteral("لیلا"), QStringLiteral("مهسا"),
    QStringLiteral("سارا"), QStringLiteral("نازنین"), QStringLiteral("مینا"), QStringLiteral("شیرین"), QStringLiteral("پریسا"),
    QStringLiteral("فرزانه"), QStringLiteral("الناز"), QStringLiteral("نسرین"), QStringLiteral("ناهید"), QStringLiteral("طاهره"),
    QStringLiteral("اعظم"), QStringLiteral("منیژه"), QStringLiteral("پروین"), QStringLiteral("شهلا"), QStringLiteral("رویا"),
    QStringLiteral("سیمین"), QStringLiteral("مهناز"), QStringLiteral("آزاده"), QStringLiteral("هانیه"), QStringLiteral("کوثر"),
    QStringLiteral("ریحانه"), QStringLiteral("فرشته"), QStringLiteral("سپیده"), QStringLiteral("نیلوفر"), QStringLiteral("آرزو"),
    QStringLiteral("مژگان"), QStringLiteral("صدیقه"), QStringLiteral("راضیه"), QStringLiteral("حمیده"), QStringLiteral("سمانه"),
    QStringLiteral("مرضیه"), QStringLiteral("بهاره"), QStringLiteral("ساناز"), QStringLiteral("یگانه"), QStringLiteral("ملیکا"),
    QStringLiteral("عاطفه"), QStringLiteral("نگار"), QStringLiteral("ترانه"), QStringLiteral("شبنم"), QStringLiteral("هدی"),
    QStringLiteral("محدثه"), QStringLiteral("فائزه"), QStringLiteral("زهره"), QStringLiteral("اکرم"), QStringLiteral("سهیلا"),
};

const QStringList kFamilyNames = {
    QStringLiteral("محمدی"), QStringLiteral("حسینی"), QStringLiteral("احمدی"), QStringLiteral("رضایی"), QStringLiteral("کریمی"),
    QStringLiteral("موسوی"), QStringLiteral("جعفری"), QStringLiteral("صادقی"), QStringLiteral("رحیمی"), QStringLiteral("هاشمی"),
    QStringLiteral("قاسمی"), QStringLiteral("عباسی"), QStringLiteral("حیدری"), QStringLiteral("نوری"), QStringLiteral("کاظمی"),
    QStringLiteral("مرادی"), QStringLiteral("اکبری"), QStringLiteral("سلطانی"), QStringLiteral("شریفی"), QStringLiteral("عزیزی"),
    QStringLiteral("ابراهیمی"), QStringLiteral("نجفی"), QStringLiteral("یوسفی"), QStringLiteral("کرمی"), QStringLiteral("طاهری"),
    QStringLiteral("فتحی"), QStringLiteral("بهرامی"), QStringLiteral("زمانی"), QStringLiteral("نظری"), QStringLiteral("قربانی"),
    QStringLiteral("امیری"), QStringLiteral("سعیدی"), QStringLiteral("رستمی"), QStringLiteral("خسروی"), QStringLiteral("میرزایی"),
    QStringLiteral("باقری"), QStringLiteral("فرهادی"), QStringLiteral("جلالی"), QStringLiteral("منصوری"), QStringLiteral("شجاعی"),
    QStringLiteral("عسگری"), QStringLiteral("توکلی"), QStringLiteral("افشار"), QStringLiteral("کیانی"), QStringLiteral("صالحی"),
    QStringLiteral("سبحانی"), QStringLiteral("تهرانی"), QStringLiteral("اصفهانی"), QStringLiteral("شیرازی"), QStringLiteral("تبریزی"),
    QStringLiteral("مشهدی"), QStringLiteral("کرمانی"), QStringLiteral("یزدانی"), QStringLiteral("رفیعی"), QStringLiteral("حسن‌زاده"),
    QStringLiteral("علیزاده"), QStringLiteral("قلی‌زاده"), QStringLiteral("نعمتی"), QStringLiteral("پورمحمدی"), QStringLiteral("زارعی"),
    QStringLiteral("مختاری"), QStringLiteral("فاضلی"), QStringLiteral("دهقان"), QStringLiteral("بابایی"), QStringLiteral("اسدی"),
    QStringLiteral("غفاری"), QStringLiteral("ملکی"), QStringLiteral("شاکری"), QStringLiteral("نیک‌نام"), QStringLiteral("خلیلی"),
    QStringLiteral("وحیدی"), QStringLiteral("آقایی"), QStringLiteral("انصاری"), QStringLiteral("برزگر"), QStringLiteral("پاکزاد"),
    QStringLiteral("ترابی"), QStringLiteral("ثابتی"), QStringLiteral("جهانگیری"), QStringLiteral("چراغی"), QStringLiteral("خدابنده"),
    QStringLiteral("درویشی"), QStringLiteral("ذوالفقاری"), QStringLiteral("رنجبر"), QStringLiteral("سپهری"), QStringLiteral("شفیعی"),
    QStringLiteral("صفری"), QStringLiteral("ضیایی"), QStringLiteral("طالبی"), QStringLiteral("ظهیری"), QStringLiteral("عطایی"),
    QStringLiteral("فروتن"), QStringLiteral("قنبری"), QStringLiteral("کاویانی"), QStringLiteral("گودرزی"), QStringLiteral("لطفی"),
    QStringLiteral("مهدوی"), QStringLiteral("نادری"), QStringLiteral("واعظی"), QStringLiteral("همتی"), QStringLiteral("یگانه"),
};

const QStringList kStreets = {
    QStringLiteral("آزادی"), QStringLiteral("انقلاب"), QStringLiteral("ولیعصر"), QStringLiteral("امام خمینی"), QStringLiteral("شریعتی"),
    QStringLiteral("فردوسی"), QStringLiteral("حافظ"), QStringLiteral("سعدی"), QStringLiteral("بهار"), QStringLiteral("جمهوری"),
    QStringLiteral("طالقانی"), QStringLiteral("مطهری"), QStringLiteral("ستارخان"), QStringLiteral("پاسداران"), QStringLiteral("نیایش"),
};

const QStringList kBanks = {
    QStringLiteral("ملی"), QStringLiteral("ملت"), QStringLiteral("صادرات"), QStringLiteral("تجارت"),
    QStringLiteral("سپه"), QStringLiteral("رفاه کارگران"), QStringLiteral("پاسارگاد"), QStringLiteral("کشاورزی"),
};

// A mobile number is a prefix from this list followed by seven digits that may start with 0,
// giving eleven characters in all.
const QStringList kMobilePrefixes = {
    QStringLiteral("0912"), QStringLiteral("0913"), QStringLiteral("0914"), QStringLiteral("0915"), QStringLiteral("0916"),
    QStringLiteral("0917"), QStringLiteral("0918"), QStringLiteral("0919"), QStringLiteral("0901"), QStringLiteral("0902"),
    QStringLiteral("0930"), QStringLiteral("0933"), QStringLiteral("0935"), QStringLiteral("0936"), QStringLiteral("0937"),
    QStringLiteral("0938"), QStringLiteral("0939"), QStringLiteral("0990"), QStringLiteral("0991"), QStringLiteral("0921"),
};

// Telephone area codes by province number (Province.ProvinceID 1..31).
const char *const kAreaCodes[] = {"021", "041", "044", "045", "031", "026", "084", "077", "038", "056", "051",
                                  "058", "061", "024", "023", "054", "071", "028", "025", "087", "034", "083",
                                  "074", "017", "013", "066", "011", "086", "076", "081", "035"};

// Previous-job rows pick the employer and the leaving reason uniformly from these two lists.
const QStringList kPreviousEmployers = {
    QStringLiteral("شرکت ایران خودرو"), QStringLiteral("شرکت سایپا"), QStringLiteral("شرکت فولاد مبارکه"),
    QStringLiteral("شرکت ملی صنایع مس ایران"), QStringLiteral("بانک ملت"), QStringLiteral("شرکت مخابرات ایران"),
    QStringLiteral("شرکت پتروشیمی جم"), QStringLiteral("گروه صنعتی گلرنگ"), QStringLiteral("شرکت داروسازی سبحان"),
    QStringLiteral("شرکت کاله"), QStringLiteral("شرکت فرآورده‌های لبنی پگاه"), QStringLiteral("شرکت پخش البرز"),
};

const QStringList kLeaveReasons = {
    QStringLiteral("پایان قرارداد"), QStringLiteral("شرایط بهتر کاری"), QStringLiteral("تغییر محل سکونت"),
    QStringLiteral("ادامه تحصیل"), QStringLiteral("تعدیل نیرو"),
};

// Diploma fields are used only on school rows of level 5.
const QStringList kDiplomaFields = {
    QStringLiteral("ریاضی فیزیک"), QStringLiteral("علوم تجربی"), QStringLiteral("ادبیات و علوم انسانی"),
    QStringLiteral("فنی و حرفه‌ای - برق"), QStringLiteral("فنی و حرفه‌ای - مکانیک"), QStringLiteral("کار و دانش - حسابداری"),
};

const QStringList kGuarantorRelations = {
    QStringLiteral("برادر"), QStringLiteral("پدر"), QStringLiteral("دوست"), QStringLiteral("همکار سابق"), QStringLiteral("دایی"),
};

const QStringList kGuarantorJobs = {
    QStringLiteral("کارمند بانک"), QStringLiteral("معلم"), QStringLiteral("کاسب"), QStringLiteral("بازنشسته"), QStringLiteral("مهندس"),
};

// Unit kinds decide the staff posts of a unit and its places of work.
enum UnitKind { General, People, Finance, Support, Production, Quality, Technical, Information, Sales };

// `parent` must point to an earlier entry: `buildReference` looks a parent up as `ref.units[parent
// + 1]` while the list is still being filled, with the top unit at position 0.
struct UnitSpec {
    const char16_t *name;
    int parent; // index in the list; -1: the top unit
    UnitKind kind;
};

// Entries with parent −1 become level-2 units, their children level 3, and so on. The trailing
// numbers are the indexes that other entries name as parents.
const UnitSpec kUnits[] = {
    {u"معاونت اداری و مالی", -1, People},           // 0
    {u"معاونت تولید", -1, Production},              // 1
    {u"معاونت فنی و مهندسی", -1, Technical},        // 2
    {u"معاونت بازرگانی", -1, Sales},                // 3
    {u"دفتر مدیرعامل", -1, General},                // 4
    {u"حراست", -1, General},                        // 5
    {u"مدیریت منابع انسانی", 0, People},            // 6
    {u"مدیریت مالی", 0, Finance},                   // 7
    {u"مدیریت پشتیبانی", 0, Support},               // 8
    {u"مدیریت تولید", 1, Production},               // 9
    {u"مدیریت کنترل کیفیت", 1, Quality},            // 10
    {u"مدیریت برنامه‌ریزی تولید", 1, Production},   // 11
    {u"مدیریت نگهداری و تعمیرات", 2, Technical},    // 12
    {u"مدیریت فناوری اطلاعات", 2, Information},     // 13
    {u"مدیریت طرح‌ها", 2, Technical},               // 14
    {u"مدیریت فروش", 3, Sales},                     // 15
    {u"مدیریت بازاریابی", 3, Sales},                // 16
    {u"مدیریت خرید", 3, Support},                   // 17
    {u"اداره کارگزینی", 6, People},                 // 18
    {u"اداره آموزش", 6, People},                    // 19
    {u"اداره رفاه و خدمات", 6, General},            // 20
    {u"اداره حسابداری", 7, Finance},                // 21
    {u"اداره بودجه", 7, Finance},                   // 22
    {u"اداره تدارکات", 8, Support},                 // 23
    {u"انبار", 8, Support},                         // 24
    {u"سالن تولید یک", 9, Production},              // 25
    {u"سالن تولید دو", 9, Production},              // 26
    {u"آزمایشگاه", 10, Quality},                    // 27
    {u"تعمیرات مکانیکی", 12, Technical},            // 28
    {u"تعمیرات برق", 12, Technical},                // 29
    {u"اداره فروش داخلی", 15, Sales},               // 30
    {u"اداره صادرات", 15, Sales},                   // 31
};

// Places of work (after the seeded central office) and the city each is in.
struct SectionSpec {
    // The city is found by name among the loaded cities; a name that is not there falls back to
    // city index 0.
    const char16_t *name;
    const char16_t *city;
};
// These become indexes 1 to 7 of `ref.sections`, after the seeded central office at index 0, and
// their ids continue from the largest existing section id.
const SectionSpec kSections[] = {
    {u"کارخانه شماره یک", u"شهریار"}, {u"کارخانه شماره دو", u"قزوین"}, {u"انبار مرکزی", u"اسلامشهر"},
    {u"دفتر فروش تهران", u"تهران"},    {u"شعبه تبریز", u"تبریز"},       {u"شعبه اصفهان", u"اصفهان"},
    {u"شعبه مشهد", u"مشهد"},
};

// Organisational posts. rr: ResponsibilityRow (1 operational .. 7 managing
// director); degree: the tblMadrak level the post asks for; category: index
// into kJobCategories.
struct PostSpec {
    // `group` is the job group (1 to 20) that chooses the wage row. `degree` is both the education
    // level a holder needs and the index into `buildReference`'s list of degree names.
    // `experience` is in years.
    const char16_t *title;
    int group;
    int rr;
    int degree;
    int experience;
    int category;
};
// Other code names entries by index: heads use 0 to 3, `staffPosts` lists staff posts by number,
// and `rr` chooses the organisational level. Reordering this list changes all of those.
const PostSpec kPosts[] = {
    {u"مدیرعامل", 16, 7, 8, 15, 0},                 // 0
    {u"معاون", 15, 6, 8, 12, 0},                    // 1
    {u"مدیر", 13, 5, 7, 10, 0},                     // 2
    {u"رئیس اداره", 11, 4, 7, 8, 0},                // 3
    {u"سرپرست", 9, 3, 6, 5, 2},                     // 4
    {u"کارشناس منابع انسانی", 7, 2, 7, 2, 0},       // 5
    {u"کارشناس مالی", 7, 2, 7, 2, 0},               // 6
    {u"حسابدار", 5, 1, 6, 1, 0},                    // 7
    {u"کارشناس فناوری اطلاعات", 8, 2, 7, 2, 1},     // 8
    {u"مهندس تولید", 8, 2, 7, 2, 1},                // 9
    {u"کارشناس کنترل کیفیت", 7, 2, 7, 2, 1},        // 10
    {u"تکنسین فنی", 5, 1, 6, 1, 1},                 // 11
    {u"اپراتور تولید", 3, 1, 5, 0, 2},              // 12
    {u"کارشناس فروش", 6, 2, 7, 1, 4},               // 13
    {u"کارشناس خرید", 6, 2, 7, 1, 4},               // 14
    {u"انباردار", 4, 1, 5, 1, 3},                   // 15
    {u"کارمند اداری", 4, 1, 5, 0, 0},               // 16
    {u"منشی", 3, 1, 5, 0, 0},                       // 17
    {u"راننده", 2, 1, 3, 2, 3},                     // 18
    {u"نگهبان", 2, 1, 3, 0, 3},                     // 19
    {u"کارگر خدماتی", 1, 1, 2, 0, 3},               // 20
};
// This count bounds the classification-plan loop, and the previous jobs' titles come from
// `kPosts[5..kPostCount-1]`.
constexpr int kPostCount = static_cast<int>(std::size(kPosts));

// `PostSpec::category` indexes this list, and the decrees store the matching inserted id.
const char16_t *const kJobCategories[] = {u"اداری و مالی", u"فنی و مهندسی", u"تولیدی", u"خدماتی", u"بازرگانی"};

// Staff posts (indexes into kPosts) per unit kind.
std::vector<int> staffPosts(UnitKind kind)
{
    switch (kind) {
    case People: return {5, 16, 17};
    case Finance: return {6, 7, 16};
    case Support: return {14, 15, 18, 19, 20};
    case Production: return {9, 11, 12, 12, 12, 4};
    case Quality: return {10, 11, 12};
    case Technical: return {9, 11, 11, 4};
    case Information: return {8, 8, 16};
    case Sales: return {13, 13, 16, 18};
    case General: break;
    }
    return {16, 17, 18, 19, 20};
}

// Sections (indexes: 0 the central office, 1.. kSections) per unit kind.
std::vector<int> sectionsFor(UnitKind kind)
{
    switch (kind) {
    case Production:
    case Quality:
    case Technical: return {1, 1, 2};
    case Support: return {3, 0};
    case Sales: return {4, 5, 6, 7};
    default: break;
    }
    return {0};
}

// `type` picks the field's group from `kFieldTypes`.
struct FieldSpec {
    const char16_t *name;
    int type; // index into kFieldTypes
};
const char16_t *const kFieldTypes[] = {u"فنی و مهندسی", u"علوم انسانی", u"علوم پایه"};
const FieldSpec kFields[] = {
    {u"مهندسی صنایع", 0}, {u"مهندسی مکانیک", 0}, {u"مهندسی برق", 0}, {u"مهندسی کامپیوتر", 0}, {u"مهندسی شیمی", 0},
    {u"مهندسی عمران", 0}, {u"حسابداری", 1},      {u"مدیریت بازرگانی", 1}, {u"مدیریت صنعتی", 1}, {u"اقتصاد", 1},
    {u"حقوق", 1},         {u"روانشناسی", 1},     {u"مدیریت دولتی", 1},   {u"شیمی", 2},         {u"ریاضی", 2},
    {u"فیزیک", 2},        {u"آمار", 2},
};
struct SpecialisationSpec {
    int field;
    const char16_t *name;
};
// `field` indexes `kFields`. A specialisation can only be chosen for an employee whose degree is
// in that field.
const SpecialisationSpec kSpecialisations[] = {
    {0, u"تولید صنعتی"}, {0, u"برنامه‌ریزی و تحلیل سیستم‌ها"}, {2, u"قدرت"}, {2, u"الکترونیک"},
    {2, u"کنترل"},       {3, u"نرم‌افزار"},                    {3, u"سخت‌افزار"}, {7, u"بازاریابی"}, {7, u"مالی"},
};

struct UniversitySpec {
    const char16_t *name;
    int type; // position in the seeded university types (0 state, 1 Azad, 2 Payame Noor, 4 applied science)
    const char16_t *city;
};
// `type` is a position in the seeded university types read back in id order; a position beyond
// them is stored as NULL.
const UniversitySpec kUniversities[] = {
    {u"دانشگاه تهران", 0, u"تهران"},
    {u"دانشگاه صنعتی شریف", 0, u"تهران"},
    {u"دانشگاه صنعتی امیرکبیر", 0, u"تهران"},
    {u"دانشگاه علم و صنعت ایران", 0, u"تهران"},
    {u"دانشگاه شهید بهشتی", 0, u"تهران"},
    {u"دانشگاه تبریز", 0, u"تبریز"},
    {u"دانشگاه اصفهان", 0, u"اصفهان"},
    {u"دانشگاه صنعتی اصفهان", 0, u"اصفهان"},
    {u"دانشگاه فردوسی مشهد", 0, u"مشهد"},
    {u"دانشگاه شیراز", 0, u"شیراز"},
    {u"دانشگاه آزاد اسلامی واحد تهران مرکزی", 1, u"تهران"},
    {u"دانشگاه آزاد اسلامی واحد کرج", 1, u"کرج"},
    {u"دانشگاه پیام نور مرکز تهران", 2, u"تهران"},
    {u"دانشگاه جامع علمی کاربردی", 4, u"تهران"},
};

const char16_t *const kSkillTypes[] = {u"فنی", u"مدیریتی", u"عمومی"};
struct CourseSpec {
    const char16_t *name;
    int skillType;
    int hours;
};
// `skillType` indexes `kSkillTypes`. `hours` sets both a course's length in days (hours / 8) and
// its fee (hours × 250,000 rials).
const CourseSpec kCourses[] = {
    {u"ایمنی و بهداشت کار", 2, 16},        {u"اطفای حریق", 2, 8},          {u"کمک‌های اولیه", 2, 12},
    {u"مدیریت زمان", 1, 8},                {u"اکسل پیشرفته", 0, 24},       {u"مستندسازی ایزو ۹۰۰۱", 1, 16},
    {u"مهارت‌های ارتباطی", 1, 12},          {u"قانون کار و تامین اجتماعی", 2, 8}, {u"نگهداری و تعمیرات پیشگیرانه", 0, 32},
    {u"زبان انگلیسی عمومی", 2, 40},        {u"مدیریت پروژه", 1, 24},       {u"حسابداری صنعتی", 0, 24},
};

// Index 0 is the in-company institute, used for inside courses; outside courses draw from indexes
// 1 to 3.
const char16_t *const kInstitutes[] = {u"مرکز آموزش شرکت", u"سازمان فنی و حرفه‌ای", u"سازمان مدیریت صنعتی", u"جهاد دانشگاهی"};

// Employees hand in kinds 0 and 2, and kind 2 is the one that gets detail rows and per-employee
// property rows.
const char16_t *const kDocumentKinds[] = {u"کارت ملی", u"شناسنامه", u"مدرک تحصیلی", u"کارت پایان خدمت", u"گواهی عدم سوء پیشینه", u"گواهی سلامت"};

// Standard decree descriptions; the decree kinds below use them by index.
const char16_t *const kDecreeTexts[] = {
    u"به موجب این حکم از تاریخ اجرا به خدمت شرکت پذیرفته می‌شوید و حقوق و مزایای شما به شرح زیر تعیین می‌گردد.",
    u"به استناد مصوبه شورای عالی کار، مزد و مزایای شما از تاریخ اجرای این حکم به شرح زیر تعیین می‌گردد.",
    u"با توجه به ارتقای گروه شغلی، حقوق و مزایای شما از تاریخ اجرای این حکم به شرح زیر اصلاح می‌گردد.",
    u"به موجب این حکم از تاریخ اجرا به واحد مندرج در این حکم منتقل می‌شوید.",
    u"به موجب این حکم از تاریخ اجرا به پست سازمانی مندرج در این حکم منصوب می‌شوید.",
    u"با توجه به تمدید قرارداد، حقوق و مزایای شما از تاریخ اجرای این حکم به شرح زیر تعیین می‌گردد.",
    u"با توجه به ارائه مدرک تحصیلی بالاتر، گروه شغلی و حقوق شما به شرح زیر اصلاح می‌گردد.",
    u"به استناد سنوات خدمت، پایه سنواتی شما از تاریخ اجرای این حکم افزایش می‌یابد.",
};

// Decree kinds (seeded KindHokm codes) of the decrees after the first.
enum : int { KindHire = 2, KindExtend = 3, KindGroup = 4, KindTransfer = 5, KindPost = 7, KindSeniority = 10, KindDegree = 15, KindYearly = 16 };

// Seeded pay items.
enum : int {
    // These are the nine pay item codes that `loadSeeded` requires to exist in `Mazaya`.
    ItemBase = 1, ItemChild = 2, ItemHousing = 3, ItemGoods = 4, ItemSeniority = 5, ItemJob = 7,
    ItemResponsibility = 11, ItemMarriage = 12, ItemTransport = 13,
};

// Contract employment types (seeded Stekhdam codes with contracts).
bool hasContracts(int stekhdam) { return stekhdam == 10 || stekhdam == 11 || stekhdam == 12 || stekhdam == 13 || stekhdam == 19; }

// ---- statements --------------------------------------------------------------------

QVariant nullInt() { return QVariant(QMetaType(QMetaType::Int)); }
// Zero and negative values become a typed NULL integer; for example, a specialisation id of 0
// means none.
QVariant intOrNull(qint64 v) { return v > 0 ? QVariant(v) : nullInt(); }

// One prepared statement, bound by position and executed once per row.
class Statement {
public:
    // The statement is prepared once and executed many times; a failure throws `DbError` with the
    // first 200 characters of the SQL. Results are only ever read forward.
    Statement(const Connection &c, const QString &sql) : m_q(c.database()), m_sql(sql)
    {
        m_q.setForwardOnly(true);
        if (!m_q.prepare(sql))
            throw DbError::fromSqlError(m_q.lastError(), sql.left(200));
    }
    // Text columns are NOT NULL with '' for "none": an empty text is bound
    // as '' (a null QString would become NULL). NULL is bound with nullInt().
    Statement &operator<<(const QVariant &v)
    {
        // A `QVariant` holding a null `QString`, such as `QString()` for "no wedding date", is
        // bound as '' so that NOT NULL text columns accept it.
        if (v.typeId() == QMetaType::QString && v.toString().isNull())
            m_q.bindValue(m_next++, QStringLiteral(""));
        else
            m_q.bindValue(m_next++, v);
        return *this;
    }
    // Values must be streamed in placeholder order, one per placeholder. Resetting the position
    // here lets the next row start binding again at 0.
    void exec()
    {
        m_next = 0;
        if (!m_q.exec())
            throw DbError::fromSqlError(m_q.lastError(), m_sql.left(200));
    }
    // For INSERT ... RETURNING key.
    qint64 execKey()
    {
        // The key comes from the first result row. `finish()` releases that result so the same
        // prepared statement can run again for the next row.
        exec();
        if (!m_q.next())
            throw DbError(DbError::Kind::Other, QStringLiteral("no key returned: %1").arg(m_sql.left(200)));
        const qint64 key = m_q.value(0).toLongLong();
        m_q.finish();
        return key;
    }

private:
    QSqlQuery m_q;
    QString m_sql;
    int m_next = 0;
};

// ---- the reference data the employees point to ---------------------------------------

struct City {
    int code;
    QString name;
    int province;
};

// `staffPostIndex` keeps the repeated entries from `staffPosts` so that draws stay weighted.
// `headJob` is the jobs id of `headPost`.
struct Unit {
    qint64 depid;
    UnitKind kind;
    int level; // 1 top, 2.. below
    std::vector<int> staffPostIndex;
    qint64 headJob;
    int headPost;
};

// Each per-list id vector is aligned with its constant table, so `jobIds[i]` and `postIds[i]`
// belong to `kPosts[i]`, and the index kept in a decree or on an employee finds the right id.
struct Reference {
    int year = 0;         // the reference year
    qint64 refDay = 0;    // 1 Farvardin of it
    std::vector<City> cities;
    std::vector<int> sections; // section ids: central office first
    std::vector<int> sectionCity; // city index per section
    std::vector<Unit> units;   // top unit first
    std::vector<qint64> jobIds, postIds; // per kPosts entry
    std::vector<qint64> jobCategoryIds, activityIds, taxCategoryIds, secondmentIds;
    std::vector<qint64> fieldIds, specialisationIds, universityIds;
    std::vector<int> universityCity;
    std::vector<qint64> courseIds, documentKindIds, languageIds;
    std::vector<int> payrollTypes; // Stekhdam codes with InPayroll = 1
    qint64 documentDetail = 0;
    int cityIndex(const QString &name) const
    {
        // The first city with an exactly equal name wins, and an unknown name gives index 0.
        for (size_t i = 0; i < cities.size(); ++i)
            if (cities[i].name == name)
                return static_cast<int>(i);
        return 0;
    }
};

// This collects the first column of every row as a `qint64`, in the query's order.
std::vector<qint64> keys(Connection &c, const QString &sql)
{
    std::vector<qint64> out;
    QSqlQuery q = c.exec(sql);
    while (q.next())
        out.push_back(q.value(0).toLongLong());
    return out;
}

// Cities are read ordered by code and languages by priority, so index 0 of each is stable. Payroll
// types are those in payroll and active. The pay item check insists that all nine listed codes
// exist.
void loadSeeded(Connection &c, Reference &ref)
{
    QSqlQuery q = c.exec(QStringLiteral("SELECT cityCode, Cityname, ProvinceID FROM city ORDER BY cityCode"));
    while (q.next())
        ref.cities.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt()});
    if (ref.cities.empty())
        throw DbError(DbError::Kind::Other, QStringLiteral("the personnel database has no cities (seed rows missing)"));
    for (qint64 t : keys(c, QStringLiteral("SELECT stekhdamid FROM Stekhdam WHERE InPayroll = 1 AND S_Status = 1 ORDER BY stekhdamid")))
        ref.payrollTypes.push_back(static_cast<int>(t));
    ref.languageIds = keys(c, QStringLiteral("SELECT L_ID FROM Languages ORDER BY L_Periority, L_ID"));
    const std::vector<qint64> needed = keys(c, QStringLiteral("SELECT COUNT(*) FROM Mazaya WHERE MazayaId IN (1, 2, 3, 4, 5, 7, 11, 12, 13)"));
    if (needed.empty() || needed[0] != 9)
        throw DbError(DbError::Kind::Other, QStringLiteral("the standard pay items are missing from Mazaya"));
}

// This turns a `u"..."` literal from the tables into a `QString`.
QString s(const char16_t *text) { return QString::fromUtf16(text); }

// The order of these steps matters. Jobs and posts must exist before units, because heads need
// `jobIds`. Units must exist before `DepJob` and secondments, fields before specialisations, and
// cities (from `loadSeeded`) before sections and universities.
void buildReference(Connection &c, Reference &ref, const QString &user)
{
    // 1 Farvardin 1395 is the creation or version date written on every reference row that has
    // one.
    const QString since = dateText(yearStart(1395));

    // Places of work: seeded central office first, then ours (codes MAX + 1).
    const int firstSection = static_cast<int>(c.scalar(QStringLiteral("SELECT MIN(sectionid) FROM section")).toInt());
    int nextSection = c.scalar(QStringLiteral("SELECT COALESCE(MAX(sectionid), 0) FROM section")).toInt() + 1;
    ref.sections.push_back(firstSection);
    // The central office's city is looked up as Tehran by name, or city 0 if that name is absent.
    ref.sectionCity.push_back(ref.cityIndex(QStringLiteral("تهران")));
    {
        Statement ins(c, QStringLiteral("INSERT INTO section (sectionid, sectionname, isavtive) VALUES (?, ?, 1)"));
        for (const SectionSpec &sp : kSections) {
            ins << nextSection << s(sp.name);
            ins.exec();
            ref.sections.push_back(nextSection++);
            ref.sectionCity.push_back(ref.cityIndex(s(sp.city)));
        }
    }

    // Organisational levels, job categories, fields of activity, tax-file
    // categories.
    std::vector<qint64> levels;
    {
        Statement ins(c, QStringLiteral("INSERT INTO Sath_E_Sazemani (titelRade) VALUES (?) RETURNING radeid"));
        for (const char16_t *name : {u"مدیریت ارشد", u"مدیریت میانی", u"سرپرستی", u"کارشناسی", u"عملیاتی"}) {
            ins << s(name);
            levels.push_back(ins.execKey());
        }
    }
    {
        Statement ins(c, QStringLiteral("INSERT INTO tblJobcategories (jcName, jc_MdCode, jc_status) VALUES (?, ?, 1) RETURNING jcID"));
        int n = 0;
        for (const char16_t *name : kJobCategories) {
            // Category codes run JC1 to JC5, in the order of `kJobCategories`.
            ins << s(name) << QStringLiteral("JC%1").arg(++n);
            ref.jobCategoryIds.push_back(ins.execKey());
        }
    }
    {
        Statement ins(c, QStringLiteral("INSERT INTO tblActivity (ActivityName, Description, CreateDate) VALUES (?, '', ?) RETURNING ActivityID"));
        for (const char16_t *name : {u"تولید", u"فروش و بازاریابی", u"پشتیبانی و خدمات", u"امور مالی و اداری", u"تحقیق و توسعه"}) {
            ins << s(name) << since;
            ref.activityIds.push_back(ins.execKey());
        }
    }
    {
        Statement ins(c, QStringLiteral("INSERT INTO mal_rastehtype (rastetype) VALUES (?) RETURNING rastehid"));
        for (const char16_t *name : {u"کارکنان عادی", u"کارکنان مناطق کمتر توسعه‌یافته", u"ایثارگران"}) {
            ins << s(name);
            ref.taxCategoryIds.push_back(ins.execKey());
        }
    }

    // The classification plan: a plan job, its plan post and one
    // organisational post for every entry of kPosts.
    {
        Statement job(c, QStringLiteral("INSERT INTO job (jobcode, jobname, jobstatus, jobdes) VALUES (?, ?, 1, '')"));
        Statement attr(c, QStringLiteral("INSERT INTO jobattribute (jobcode, Attrcode, jobgroup, tahsilid, tajrobe, Attrstatus, Attrdes) "
                                         "VALUES (?, 1, ?, ?, ?, 1, '')"));
        Statement post(c, QStringLiteral("INSERT INTO Post (jobcode, postcode, postname, radeid, poststatus, postdes) "
                                         "VALUES (?, ?, ?, ?, 1, '') RETURNING pkid"));
        Statement postDegree(c, QStringLiteral("INSERT INTO Post_madrak (postmadrakid, tahsilid, elzami, userid_name) VALUES (?, ?, 1, ?)"));
        Statement jobs(c, QStringLiteral("INSERT INTO jobs (ONVANjob, titeljob, anjobid, postid, radeid, ResponsibilityRowID, groupjob, "
                                         "TajrobhJob, tahsil, Enabled) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1) RETURNING jobid"));
        // The list is indexed by `PostSpec::degree`, with index 0 empty. `value()` returns a null
        // string past the end, which `Statement` binds as ''.
        const QStringList degreeNames = {QString(), QStringLiteral("بی سواد"), QStringLiteral("ابتدایی"), QStringLiteral("سیکل"),
                                         QStringLiteral("زیر دیپلم"), QStringLiteral("دیپلم"), QStringLiteral("فوق دیپلم"),
                                         QStringLiteral("لیسانس"), QStringLiteral("فوق لیسانس")};
        for (int i = 0; i < kPostCount; ++i) {
            const PostSpec &p = kPosts[i];
            // Plan job codes are J101 upward and post codes P101 upward, one of each per `kPosts`
            // entry.
            const QString code = QStringLiteral("J%1").arg(101 + i);
            // `rr` 6–7 maps to level 0, 4–5 to 1, 3 to 2, 2 to 3 and 1 to 4. For example, a
            // manager (`rr` 5) gets the second level.
            const qint64 level = levels[static_cast<size_t>(p.rr >= 6 ? 0 : p.rr >= 4 ? 1 : p.rr == 3 ? 2 : p.rr == 2 ? 3 : 4)];
            job << code << s(p.title);
            job.exec();
            // Requirements for the groups around the post's own group.
            for (int g = std::max(1, p.group - 2); g <= std::min(20, p.group + 4); ++g) {
                attr << code << g << std::min(10, p.degree + (g > p.group + 2 ? 1 : 0)) << p.experience + std::max(0, g - p.group) * 2;
                attr.exec();
            }
            post << code << QStringLiteral("P%1").arg(101 + i) << s(p.title) << level;
            const qint64 postId = post.execKey();
            postDegree << postId << p.degree << user;
            postDegree.exec();
            // The jobs row gets the text code 1001 + i and points to the post just inserted; its
            // key is what units, decrees and employees use.
            jobs << s(p.title) << s(p.title) << QStringLiteral("%1").arg(1001 + i) << postId << level << p.rr << p.group
                 << p.experience << degreeNames.value(p.degree);
            ref.postIds.push_back(postId);
            ref.jobIds.push_back(jobs.execKey());
        }
    }

    // The unit tree under the seeded top unit, and the posts of each unit.
    const QVariant top = c.scalar(QStringLiteral("SELECT MIN(depid) FROM Departeman WHERE ParentID IS NULL OR ParentID = depid"));
    if (top.isNull())
        throw DbError(DbError::Kind::Other, QStringLiteral("the personnel database has no top unit"));
    // The top unit is headed by `kPosts[0]`, is level 1 and has no staff list yet; its staff posts
    // are filled in by the `DepJob` step.
    ref.units.push_back({top.toLongLong(), General, 1, {}, ref.jobIds[0], 0});
    c.exec(QStringLiteral("UPDATE Departeman SET codemoin = ?, codemarkaz = ?, datever = ? WHERE depid = ?"),
           {QStringLiteral("100"), QStringLiteral("1000"), since, top});
    {
        Statement ins(c, QStringLiteral("INSERT INTO Departeman (depname, ParentID, codemoin, codemarkaz, datever, flaglife, ModirId) "
                                        "VALUES (?, ?, ?, ?, ?, 1, ?) RETURNING depid"));
        int n = 0;
        for (const UnitSpec &u : kUnits) {
            // Because `ref.units[0]` is the top unit, kUnits entry n sits at `ref.units[n + 1]`,
            // and parent −1 maps to the top.
            const Unit &parent = ref.units[static_cast<size_t>(u.parent + 1)];
            const int level = parent.level + 1;
            ++n;
            // The n-th unit gets codes 100 + n and 1000 + 10n, so the third unit gets 103 and
            // 1030. `ModirId` is set to the parent's depid.
            ins << s(u.name) << parent.depid << QStringLiteral("%1").arg(100 + n) << QStringLiteral("%1").arg(1000 + 10 * n) << since
                << parent.depid;
            const qint64 depid = ins.execKey();
            // Level-2 General units are headed by post 3 and other level-2 units by post 1.
            // Level-3 units are headed by post 2, and deeper units by post 3.
            const int head = level == 2 ? (u.kind == General ? 3 : 1) : level == 3 ? 2 : 3;
            ref.units.push_back({depid, u.kind, level, {}, ref.jobIds[static_cast<size_t>(head)], head});
        }
    }
    {
        // Each unit gets one place for its head post, then 255 places for each distinct staff
        // post. The top unit's staff are posts 16, 17 and 18.
        Statement ins(c, QStringLiteral("INSERT INTO DepJob (DepId, jobid, numbers) VALUES (?, ?, ?)"));
        for (Unit &u : ref.units) {
            std::vector<int> posts = u.level == 1 ? std::vector<int>{16, 17, 18} : staffPosts(u.kind);
            ins << u.depid << u.headJob << 1;
            ins.exec();
            std::vector<int> added;
            for (int p : posts) {
                u.staffPostIndex.push_back(p);
                if (std::find(added.begin(), added.end(), p) != added.end() || p == u.headPost)
                    continue;
                added.push_back(p);
                ins << u.depid << ref.jobIds[static_cast<size_t>(p)] << 255;
                ins.exec();
            }
        }
    }
    {
        Statement ins(c, QStringLiteral("INSERT INTO Mamor (MamorName, Sectionid, Depid, CodeMoin, codeMarkaz, codeTafzily) "
                                        "VALUES (?, ?, ?, '', '', '') RETURNING MamorId"));
        // Two secondment targets are made: one on the top unit and one on the first unit of
        // `kUnits`, both at the central office. Decrees only ever use the first.
        ins << QStringLiteral("مامور به وزارت صنعت، معدن و تجارت") << ref.sections[0] << ref.units[0].depid;
        ref.secondmentIds.push_back(ins.execKey());
        ins << QStringLiteral("مامور به سازمان تامین اجتماعی") << ref.sections[0] << ref.units[1].depid;
        ref.secondmentIds.push_back(ins.execKey());
    }
    {
        // Rows go in `kDecreeTexts` order, and each decree also stores its text copied from that
        // list.
        Statement ins(c, QStringLiteral("INSERT INTO SHarhHokm (SharhHokm, SharhStatus, userid_name) VALUES (?, 1, ?)"));
        for (const char16_t *text : kDecreeTexts) {
            ins << s(text) << user;
            ins.exec();
        }
    }

    // Education: field types, fields, specialisations, universities.
    {
        std::vector<qint64> types;
        Statement type(c, QStringLiteral("INSERT INTO tblReshtehType (TypeName) VALUES (?) RETURNING ReshteTypeID"));
        for (const char16_t *name : kFieldTypes) {
            type << s(name);
            types.push_back(type.execKey());
        }
        // Fields and specialisations are listed under the bachelor's degree.
        Statement field(c, QStringLiteral("INSERT INTO tblReshteTahsili (ReshteName, ReshteTypeID, MadrakID, Description, CreateDate) "
                                          "VALUES (?, ?, 7, '', ?) RETURNING RTID"));
        for (const FieldSpec &f : kFields) {
            field << s(f.name) << types[static_cast<size_t>(f.type)] << since;
            ref.fieldIds.push_back(field.execKey());
        }
        Statement spec(c, QStringLiteral("INSERT INTO tblGerayesh (GerayeshName, RTID, MadrakID) VALUES (?, ?, 7) RETURNING GerayeshID"));
        for (const SpecialisationSpec &g : kSpecialisations) {
            spec << s(g.name) << ref.fieldIds[static_cast<size_t>(g.field)];
            ref.specialisationIds.push_back(spec.execKey());
        }
        // University types are read in id order, and `UniversitySpec::type` picks from them by
        // position.
        const std::vector<qint64> uniTypes = keys(c, QStringLiteral("SELECT UniTypeID FROM tblUniType ORDER BY UniTypeID"));
        Statement uni(c, QStringLiteral("INSERT INTO tblUniversity (UniName, UniTypeID, CityCode, Country, Description, CreateDate) "
                                        "VALUES (?, ?, ?, ?, '', ?) RETURNING UniversityID"));
        for (const UniversitySpec &u : kUniversities) {
            const int city = ref.cityIndex(s(u.city));
            uni << s(u.name) << (static_cast<size_t>(u.type) < uniTypes.size() ? QVariant(uniTypes[static_cast<size_t>(u.type)]) : nullInt())
                << ref.cities[static_cast<size_t>(city)].code << QStringLiteral("ایران") << since;
            ref.universityIds.push_back(uni.execKey());
            ref.universityCity.push_back(city);
        }
    }

    // Training courses and document kinds.
    {
        std::vector<qint64> skillTypes;
        Statement type(c, QStringLiteral("INSERT INTO tblSkillType (SkillTypeName) VALUES (?) RETURNING SkillTypeID"));
        for (const char16_t *name : kSkillTypes) {
            type << s(name);
            skillTypes.push_back(type.execKey());
        }
        Statement course(c, QStringLiteral("INSERT INTO CategoriesAmozesh (NameDoreh, SkillTypeID) VALUES (?, ?) RETURNING Dorehid"));
        for (const CourseSpec &k : kCourses) {
            course << s(k.name) << skillTypes[static_cast<size_t>(k.skillType)];
            ref.courseIds.push_back(course.execKey());
        }
        Statement kind(c, QStringLiteral("INSERT INTO KindMadarek (MadrakName, Status) VALUES (?, 1) RETURNING KMID"));
        for (const char16_t *name : kDocumentKinds) {
            kind << s(name);
            ref.documentKindIds.push_back(kind.execKey());
        }
        // Two details are added to document kind 2, but only the first one's id is kept for
        // employees' document property rows.
        Statement detail(c, QStringLiteral("INSERT INTO MadarekDetails (PkMadarek, MdetailsDSC, Status) VALUES (?, ?, 1) RETURNING MDID"));
        detail << ref.documentKindIds[2] << QStringLiteral("تصویر برابر اصل");
        ref.documentDetail = detail.execKey();
        detail << ref.documentKindIds[2] << QStringLiteral("تاییدیه تحصیلی");
        detail.exec();
    }

    // Base pay tables of every year a decree can start in.
    {
        Statement wage(c, QStringLiteral("INSERT INTO Mozd_E_Shoghl (StekhdamID, dateActive, Groupid, mozd, darsad, FogholAdeShoghl, "
                                         "nerkhsanavat, paye, Rotbe, nerkhrotbe, Emtiaz, Zarib, userid_name) "
                                         "VALUES (?, ?, ?, ?, 0, ?, 0, ?, 0, 0, ?, ?, ?)"));
        Statement child(c, QStringLiteral("INSERT INTO HaghEOlad (StekhdamID, Activedate, mazayaid, MyValue, userid_name) VALUES (?, ?, 2, ?, ?)"));
        Statement param(c, QStringLiteral("INSERT INTO ParamValues (ParamId, StartDate, EndDate, ParamValue) VALUES (?, ?, ?, ?)"));
        // Rows are written for every year from 1360 through the reference year, for each payroll
        // type. Each type and year gets 20 group rows plus one child-allowance row, and each year
        // gets four parameter rows (ids 1–4: housing married, housing single, goods, marriage).
        // For instance, with three payroll types and reference year 1404, that is 45 × 3 × 20 =
        // 2700 wage rows.
        for (int y = kFirstPayYear; y <= ref.year; ++y) {
            const QString from = dateText(yearStart(y));
            for (int type : ref.payrollTypes) {
                for (int g = 1; g <= 20; ++g) {
                    const WageRow w = wageRow(type, y, g);
                    // Hourly rows carry a zero rank score and coefficient, matching
                    // `writeDecrees`, which sets no rank facts for hourly staff.
                    const bool ranked = type != kHourlyType;
                    wage << type << from << g << w.mozd << w.job << w.paye << (ranked ? kRankScore : 0) << (ranked ? rankCoefficient(y) : 0) << user;
                    wage.exec();
                }
                child << type << from << childAllowance(y) << user;
                child.exec();
            }
            param << 1 << from << dateText(yearEnd(y)) << housingMarried(y);
            param.exec();
            param << 2 << from << dateText(yearEnd(y)) << housingSingle(y);
            param.exec();
            param << 3 << from << dateText(yearEnd(y)) << goodsAllowance(y);
            param.exec();
            param << 4 << from << dateText(yearEnd(y)) << marriageAllowance(y);
            param.exec();
        }
    }

    // Signatures and the other site values the prints show.
    {
        const std::pair<const char *, QString> values[] = {
            {"NameModirAmel", QStringLiteral("مهندس محمدرضا کیانی")},
            {"NameModirEdari", QStringLiteral("علی اکبری")},
            {"NameEmza1", QStringLiteral("علی اکبری")},
            {"NameEmza1Cap", QStringLiteral("مدیر منابع انسانی")},
            {"NameEmza2", QStringLiteral("مریم صالحی")},
            {"NameEmza2Cap", QStringLiteral("معاون اداری و مالی")},
            {"NameEmza3", QStringLiteral("مهندس محمدرضا کیانی")},
            {"NameEmza3Cap", QStringLiteral("مدیرعامل")},
            {"EstablishDateCompany", QStringLiteral("13600101")},
        };
        // Keys are matched ignoring case. A key that has no row updates nothing, and no error is
        // raised.
        Statement upd(c, QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE LOWER(PreferenceKey) = LOWER(?)"));
        for (const auto &v : values) {
            upd << v.second << QString::fromLatin1(v.first);
            upd.exec();
        }
        c.exec(QStringLiteral("UPDATE Preferences SET PrefInt1Value = 30 WHERE LOWER(PreferenceKey) = LOWER('ModateHoshdargharardad')"));
        // The company address and workshop number are filled in only while the address is still
        // empty, so existing values are kept.
        c.exec(QStringLiteral("UPDATE Initial SET add_sherkat = ?, NoKargah = ? WHERE add_sherkat = ''"),
               {QStringLiteral("تهران، خیابان ولیعصر، بالاتر از میدان ونک، پلاک ۱۲۴۰"), QStringLiteral("1234567890")});
    }

    // Text messages and a few persons outside the company.
    {
        Statement sms(c, QStringLiteral("INSERT INTO smsDefaults (SmsDsc, Status) VALUES (?, ?)"));
        sms << QStringLiteral("همکار گرامی، فیش حقوقی این ماه در سامانه قابل مشاهده است.") << 2;
        sms.exec();
        sms << QStringLiteral("تولدتان مبارک؛ با آرزوی سلامتی و موفقیت.") << 2;
        sms.exec();
        sms << QStringLiteral("جلسه هماهنگی فردا ساعت ۱۰ در دفتر مرکزی برگزار می‌شود.") << 1;
        sms.exec();
        const std::vector<qint64> locations = keys(c, QStringLiteral("SELECT LocationId FROM Location ORDER BY LocationId"));
        Statement out(c, QStringLiteral("INSERT INTO persOutOfCompany (PersCode, PersName, PersFamily, Jensiat, Mobile, birthdate, LocationId, Semat) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        // This generator has its own fixed seed, so these ten rows are the same for every seed
        // option and take no draws from the employees' engine.
        Random r(977);
        const QStringList titles = {QStringLiteral("مشاور حقوقی"), QStringLiteral("نماینده فروش"), QStringLiteral("پیمانکار"),
                                    QStringLiteral("مشاور مالیاتی"), QStringLiteral("بازرس")};
        for (int i = 1; i <= 10; ++i) {
            const bool woman = r.percent(30);
            const QString first = r.pick(woman ? kFemaleNames : kMaleNames);
            const QString last = r.pick(kFamilyNames);
            const QString prefix = r.pick(kMobilePrefixes);
            const QString mobile = prefix + r.digits(7, false);
            const int by = r.range(1340, 1380);
            const int bm = r.range(1, 12);
            // Days stop at 29 so that any month of any year is valid.
            const int bd = r.range(1, 29);
            out << i << first << last << (woman ? 1 : 0) << mobile << dateText(dayOf(by, bm, bd))
                << (locations.empty() ? nullInt() : QVariant(r.pick(locations))) << r.pick(titles);
            out.exec();
        }
    }
}

// ---- one employee ------------------------------------------------------------------------

struct Relative {
    int relation;
    QString name, family, father;
    qint64 birth;
    int gender;
};

// `unit`, `post` and `section` are indexes, not database ids. `years` sets the decree's rank and
// step.
struct Decree {
    qint64 start;
    int kind;
    int unit;     // index into ref.units
    int post;     // index into kPosts
    int section;  // index into ref.sections
    int group;
    int years;    // whole years of service at the start
};

// `other` counts every row not counted elsewhere: status, education, previous jobs, languages,
// courses, checklist, guarantors, nationality, e-mail, notes and documents.
struct Counts {
    qint64 employees = 0, inactive = 0, decrees = 0, payItems = 0, contracts = 0, dependants = 0, other = 0;
};

// All statements are prepared once here and reused for every employee. The engine and the running
// counters (decree numbers, contract keys, dependant serials) carry over from one employee to the
// next, so employees must be written in order from 0.
class EmployeeWriter {
public:
    EmployeeWriter(Connection &c, const Reference &ref, quint32 seed, const QString &user)
        : m_ref(ref), m_rnd(seed), m_user(user),
          m_personel(c, QStringLiteral(
                            "INSERT INTO personel (Personelid, CodeMelli, PersOnelName, PersonelFamily, FatherName, BirthDate, realBirthDate, "
                            "IDNumber, Jensiat, CodePosti, VazeaitKhedmat, ResonMoeaf, CitySodoor, CityCode, Din, Body, booldGroup, "
                            "VazeaitFamilly, flagBimehOlad, NumBimeh, HireDate, WeddingDate, TypeOFSokonat, Ejareh, Rahn, Tel, TelZarory, "
                            "Address, Address2, EMail, Mobile, StekhdamId, Status, Semat, AccountNo, BankName, Sectionid, HaveBimeh, "
                            "isjanbaz, persTafzilyid, userid_name, CitySokonat) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          m_status(c, QStringLiteral("INSERT INTO UnActive (PersonelID, TarkDate, flagStatus, AlatTark, DefaultHireDate, Tozihat, TasviehStatus) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)")),
          m_family(c, QStringLiteral("INSERT INTO Family (Personelid, nameTakafol, familyTakafol, BirthDate, Idnum, CodeMeli, SodoorCityId, "
                                     "fathername, Relation, MadrakID, NumBimeh, IsTakafol, HasBimeMokamel, govahi18, dategovahi18, userid_name, Job) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          m_education(c, QStringLiteral("INSERT INTO SavabeqTahsili (PersonelID, AkharinMadrak, reshtetahsiliID, GerayeshID, Reshteh, StartDate, "
                                        "ReciveDate, PresentDate, CityCode, ReciveCountry, UniversityID, nameMakan, Average, IsFinished) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)")),
          m_previous(c, QStringLiteral("INSERT INTO SabeqehKAreQabli (Personelid, ComPanyName, Semat, StartDate, EndDate, Sabeghe, "
                                       "MortabetBaSherkat, DarSadSabeghe, ResonLeave, Cityid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          m_decree(c, QStringLiteral("INSERT INTO Ahkam (PersonelID, DateStart, DateEnd, DateSodoor, Hokm_No, HokmType, HokmDes, DepID, "
                                     "ActivityID, JobID, SectionID, StekhdamID, Rotbeh, Rotbeh_New, Paye, MamorID, PK_Rastemaliat, "
                                     "JobCategoryID, IsPersonel, userid_name) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING AhkamId")),
          m_payItem(c, QStringLiteral("INSERT INTO MazayaAhkam (AhkamId, MazayaId, RiyalMazaya) VALUES (?, ?, ?)")),
          m_contract(c, QStringLiteral("INSERT INTO Garardad (gararid, personelid, stekhdamid, pkid, Sdate, edate, datesodoor, titel, "
                                       "minhozoor, maxhozoor, Grial, isbime, signflag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          m_oldLanguage(c, QStringLiteral("INSERT INTO Language (Personelid, Langid, Readlanguag, Mokatebeh, dialog) VALUES (?, ?, ?, ?, ?)")),
          m_language(c, QStringLiteral("INSERT INTO Personel_Language (PL_PersonelID, PL_LanguageID) VALUES (?, ?) RETURNING PL_ID")),
          m_languageSkill(c, QStringLiteral("INSERT INTO Personel_Language_Skill (PLS_PLID, PLS_LSID, PLS_LSTIS) VALUES (?, ?, ?)")),
          m_languageCertificate(c, QStringLiteral("INSERT INTO Personel_Language_Certificate (PLC_PLID, PLC_LCID, PLC_Rank, PLC_Date, PLC_LIID) "
                                                  "VALUES (?, ?, ?, ?, ?)")),
          m_course(c, QStringLiteral("INSERT INTO Amozeshi (Personelid, IncoOutCo, incoOutCo2, Dorehid, Modat, arzeshyabi, Datestart, dateEnd, "
                                     "Shahrih, Result, Tozihat, namemoaseseh) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, '', ?)")),
          m_checklist(c, QStringLiteral("INSERT INTO KasrMadarek (personelId, Photo, Shenascopy, MadrakTahsilcopy, Khedmatcopy, Drivingcopy, "
                                        "Sabeqhkar, Addiction, photocopyBime, Photocopypersoneli, Formstekhdam, SoeaPishineh, zemanat, tozihat, "
                                        "checkOrsefte, mablaghzemanat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?)")),
          m_guarantor(c, QStringLiteral("INSERT INTO Zamen (personelId, FirstName, LastName, Relation, HomeAddress, HomeTel, Job, TypeJobId, "
                                        "Mobile, ZamenType, ZemanatTypeId, ZemanatPrice, BankName, Account) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)")),
          m_nationality(c, QStringLiteral("INSERT INTO Personel_Nationalities (PN_PersonelID, PN_CountryID, PN_Default) VALUES (?, 1, 1)")),
          m_email(c, QStringLiteral("INSERT INTO Personel_Emails (PE_PersonelID, PE_Email, PE_Default) VALUES (?, ?, 1)")),
          m_note(c, QStringLiteral("INSERT INTO TarfiTanbih (Personelid, Date, FlagTaTOb, MOzoea, Description) VALUES (?, ?, ?, ?, ?)")),
          m_document(c, QStringLiteral("INSERT INTO PersonelMadarek (PersonelID, KindMadrakid, StatusCode, TahvilDate, Tozihat) "
                                       "VALUES (?, ?, 2, ?, '') RETURNING PMID")),
          m_documentProperty(c, QStringLiteral("INSERT INTO MadarekProperties (personelMadrakId, PersonelDetailsId, Description) VALUES (?, ?, '')"))
    {
        // The national-code offset is the engine's first draw, so code bodies depend on the seed
        // and the draw happens before any employee.
        m_codeOffset = m_rnd.next() % 1000000;
    }

    const Counts &counts() const { return m_counts; }

    // Employee number i (0-based); the first employees head the units.
    void write(int i);

private:
    // The area code comes from the city's province when it is 1..31, with "021" otherwise,
    // followed by eight digits that do not start with 0.
    QString phone(int cityIndex)
    {
        const int province = m_ref.cities[static_cast<size_t>(cityIndex)].province;
        const char *area = province >= 1 && province <= 31 ? kAreaCodes[province - 1] : "021";
        return QString::fromLatin1(area) + m_rnd.digits(8);
    }
    QString mobile()
    {
        const QString prefix = m_rnd.pick(kMobilePrefixes);
        return prefix + m_rnd.digits(7, false);
    }
    QString address(int cityIndex)
    {
        return QStringLiteral("%1، خیابان %2، کوچه %3، پلاک %4")
            .arg(m_ref.cities[static_cast<size_t>(cityIndex)].name, m_rnd.pick(kStreets))
            .arg(m_rnd.range(1, 40))
            .arg(m_rnd.range(1, 250));
    }
    // The day is drawn within the chosen month's actual length, so the date always exists.
    qint64 birthIn(int fromYear, int toYear)
    {
        const int y = m_rnd.range(fromYear, toYear);
        const int m = m_rnd.range(1, 12);
        return dayOf(y, m, m_rnd.range(1, ShamsiMonthDays(m, IsShamsiLeap(y))));
    }
    // Cities are drawn uniformly from all loaded cities.
    int randomCity() { return m_rnd.below(static_cast<int>(m_ref.cities.size())); }

    void writeDecrees(qint64 id, int stekhdam, const std::vector<Decree> &decrees, qint64 leave, int marital, qint64 wedding,
                      const std::vector<ChildAllowanceFacts> &children, bool transport, int taxCategory, int activity);
    void writeContracts(qint64 id, int stekhdam, const Decree &last, qint64 hire, qint64 until, bool leaves);

    const Reference &m_ref;
    Random m_rnd;
    QString m_user;
    quint32 m_codeOffset = 0;
    qint64 m_dependantSerial = 0;
    // Decree numbers run on across all employees, and both rows of a decree pair share one number.
    qint64 m_decreeNumber = 0;
    // Contract keys are given explicitly and run on across all employees, starting at 1.
    int m_nextContract = 1;
    Counts m_counts;
    Statement m_personel, m_status, m_family, m_education, m_previous, m_decree, m_payItem, m_contract, m_oldLanguage, m_language,
        m_languageSkill, m_languageCertificate, m_course, m_checklist, m_guarantor, m_nationality, m_email, m_note, m_document,
        m_documentProperty;
};

// The calls below draw in a fixed order: identity, unit and post, hire, leave, family, employment
// and decrees, home, the personnel row, then the side rows. Inserting a draw anywhere changes
// everything after it.
void EmployeeWriter::write(int i)
{
    Random &r = m_rnd;
    const qint64 id = 1001 + i;
    const int unitCount = static_cast<int>(m_ref.units.size());
    // The first `unitCount` employees head the units in `ref.units` order, so employee i heads
    // unit i, starting with the top unit.
    const bool head = i < unitCount;
    const int Y = m_ref.year;
    const qint64 ref = m_ref.refDay;

    // Who: sex, names, birth, status.
    const bool active = head || !r.percent(8);
    const int gender = (head ? r.percent(15) : r.percent(30)) ? 1 : 0;
    const QString name = r.pick(gender ? kFemaleNames : kMaleNames);
    const QString family = r.pick(kFamilyNames);
    const QString father = r.pick(kMaleNames);
    // The youngest birth year is the reference year − 19, but no later than 1385; for reference
    // year 1404 it is 1385. Heads are born no later than 1370, and former employees may be born
    // from 1330.
    const int youngest = std::min(1385, Y - 19);
    const qint64 birth = birthIn(head ? 1340 : (active ? 1340 : 1330), head ? std::min(youngest, 1370) : youngest);
    const Ymd born = ymdOf(birth);
    const QString code = nationalCode(r, i, false, m_codeOffset);
    const int birthCity = randomCity();

    // Education decides the group; the head of a unit holds its head post.
    int unit = head ? i : 1 + r.below(unitCount - 1);
    const Unit &u = m_ref.units[static_cast<size_t>(unit)];
    int post = head ? u.headPost : u.staffPostIndex[static_cast<size_t>(r.below(static_cast<int>(u.staffPostIndex.size())))];
    int degree = kPosts[post].degree;
    // 55% keep the post's degree, 37% hold one level more and 8% two levels more. The result is
    // capped at 9 and raised to at least 2.
    const int lift = r.weighted(std::array<int, 4>{55, 25, 12, 8}); // some hold more than the post asks for
    degree = std::min(9, degree + (lift == 3 ? 2 : lift >= 1 ? 1 : 0));
    if (degree < 2)
        degree = 2;

    // Hire between age 18 (or the university degree) and the end of last year.
    const int studyYears = degree >= 9 ? 30 : degree == 8 ? 25 : degree == 7 ? 23 : degree == 6 ? 21 : 18;
    qint64 hireFrom = std::max(addYears(birth, studyYears), dayOf(1360, 1, 1));
    const qint64 hireTo = ref - 1;
    if (hireFrom > hireTo)
        hireFrom = std::max(addYears(birth, 18), dayOf(1360, 1, 1));
    // Later hires are more common: the later of two draws.
    const qint64 hire = std::max(r.between(hireFrom, hireTo), r.between(hireFrom, hireTo));
    const int hireYear = yearOf(hire);

    qint64 leave = 0;
    int reason = 0;
    if (!active) {
        // The leaving day falls between 180 days after hire (or the day before the reference day,
        // if that is earlier) and the day before the reference day. Leavers aged 58 or more get
        // reason 0; otherwise reason 0 has weight 0, and the reason indexes the leaving notes
        // below.
        leave = r.between(std::min(hire + 180, ref - 1), ref - 1);
        const int age = yearsBetween(birth, leave);
        reason = age >= 58 ? 0 : r.weighted(std::array<int, 9>{0, 38, 25, 2, 8, 10, 3, 9, 8});
    }
    // For an active employee the last day is the reference day; for a former employee it is the
    // leaving day.
    const qint64 lastDay = active ? ref : leave;
    const int ageNow = yearsBetween(birth, lastDay);

    // Family.
    int marital = 0;
    // The chance of marriage is 20% under 25, 65% under 35 and 88% above. `weighted` then gives
    // 0–2, so `marital` ends up 1–3, or 0 when single.
    const int marriedChance = ageNow < 25 ? 20 : ageNow < 35 ? 65 : 88;
    if (r.percent(marriedChance))
        marital = r.weighted(std::array<int, 3>{94, 4, 2}) + 1; // 1 married, 2 divorced, 3 widowed
    qint64 wedding = 0;
    if (marital != 0) {
        const qint64 from = addYears(birth, gender ? 19 : 22);
        // The wedding is drawn from age 22 for men (19 for women) up to age 34, and always falls
        // before the last day.
        wedding = r.between(std::min(from, lastDay - 1), std::max(from, std::min(addYears(birth, 34), lastDay - 1)));
        if (wedding >= lastDay)
            wedding = lastDay - 1;
    }
    std::vector<Relative> relatives;
    if (marital == 1) {
        const bool husband = gender == 1;
        // Both branches draw a family name, so the draw count is the same either way. A husband is
        // 0–5 years older than the employee; a wife is born 0–6 years after.
        relatives.push_back({2, r.pick(husband ? kMaleNames : kFemaleNames), husband ? r.pick(kFamilyNames) : r.pick(kFamilyNames),
                             r.pick(kMaleNames), addYears(birth, husband ? -r.range(0, 5) : r.range(0, 6)), husband ? 0 : 1});
    }
    if (marital != 0) {
        // There are 0–4 children, weighted. The first is born 300–900 days after the wedding and
        // each next one 540–2200 days later, stopping within 30 days of the reference day.
        // Children take the family and father name of the male parent: the employee, the spouse,
        // or a random name when there is no spouse.
        int count = r.weighted(std::array<int, 5>{20, 30, 35, 12, 3});
        qint64 next = wedding + r.range(300, 900);
        const QString childFamily = gender == 0 ? family : (relatives.empty() ? r.pick(kFamilyNames) : relatives[0].family);
        const QString childFather = gender == 0 ? name : (relatives.empty() ? r.pick(kMaleNames) : relatives[0].name);
        while (count-- > 0 && next < ref - 30) {
            const int g = r.percent(50) ? 1 : 0;
            relatives.push_back({3, r.pick(g ? kFemaleNames : kMaleNames), childFamily, childFather, next, g});
            next += r.range(540, 2200);
        }
    } else if (r.percent(10)) {
        relatives.push_back({0, r.pick(kFemaleNames), r.pick(kFamilyNames), QString(), addYears(birth, -r.range(20, 32)), 1});
    }

    // Employment and the decree history.
    int stekhdam = 2;
    if (!head) {
        static const std::array<int, 10> typeWeights{5, 30, 5, 38, 3, 3, 5, 2, 2, 7};
        static const int types[] = {1, 2, 3, 10, 11, 12, 13, 14, 15, 19};
        stekhdam = types[r.weighted(typeWeights)];
        if (std::find(m_ref.payrollTypes.begin(), m_ref.payrollTypes.end(), stekhdam) == m_ref.payrollTypes.end())
            stekhdam = m_ref.payrollTypes.empty() ? 2 : m_ref.payrollTypes.front();
    }
    // A section is drawn for heads too, so the draw count does not depend on being a head; heads
    // then take their kind's first section.
    const std::vector<int> sections = sectionsFor(u.kind);
    int section = sections[static_cast<size_t>(r.below(static_cast<int>(sections.size())))];
    if (head)
        section = sectionsFor(u.kind).front();

    std::vector<Decree> decrees;
    // The group is the post's group plus the extra degree levels, less 0 or 1, clamped to 1..20.
    // For example, group 7 with one extra degree and a draw of −1 stays 7.
    int group = std::clamp(kPosts[post].group + (degree - kPosts[post].degree) + r.range(-1, 0), 1, 20);
    decrees.push_back({hire, KindHire, unit, post, section, group, 0});
    {
        const int lastYear = yearOf(lastDay);
        // A decree in force for every year from the hire to the last day:
        // the yearly decree at least, some years a promotion, a transfer, ...
        for (int y = hireYear + 1; y <= lastYear; ++y) {
            const qint64 start = yearStart(y);
            if (start > lastDay)
                break;
            Decree d = decrees.back();
            d.start = start;
            // Years of service are counted at each decree's start and later set its rank and step.
            d.years = yearsBetween(hire, start);
            const int k = r.weighted(std::array<int, 7>{62, 12, 8, 5, 5, 3, 5});
            d.kind = KindYearly;
            if (k == 1 && d.group < 20) {
                d.kind = KindGroup;
                ++d.group;
            } else if (k == 2) {
                d.kind = KindSeniority;
            } else if (k == 3 && !head) {
                d.kind = KindTransfer;
                d.unit = 1 + r.below(unitCount - 1);
                const Unit &nu = m_ref.units[static_cast<size_t>(d.unit)];
                d.post = nu.staffPostIndex[static_cast<size_t>(r.below(static_cast<int>(nu.staffPostIndex.size())))];
                const std::vector<int> ns = sectionsFor(nu.kind);
                d.section = ns[static_cast<size_t>(r.below(static_cast<int>(ns.size())))];
            } else if (k == 4 && !head) {
                d.kind = KindPost;
                const Unit &cu = m_ref.units[static_cast<size_t>(d.unit)];
                d.post = cu.staffPostIndex[static_cast<size_t>(r.below(static_cast<int>(cu.staffPostIndex.size())))];
            } else if (k == 5 && d.group < 20) {
                d.kind = KindDegree;
                ++d.group;
            } else if (k == 6 && hasContracts(stekhdam)) {
                d.kind = KindExtend;
            }
            decrees.push_back(d);
        }
    }
    // The last decree's unit, post and section are the ones written on the personnel row.
    const Decree &current = decrees.back();
    unit = current.unit;
    post = current.post;
    section = current.section;

    // Home, contact, bank.
    const int homeCity = r.percent(80) ? m_ref.sectionCity[static_cast<size_t>(section)] : randomCity();
    // Single employees under 30 get housing type 4 or 2. Others get 1, 2 or 3 from the weights,
    // whose first and last entries are 0. Only type 2 gets rent (20–80% of a minimum wage) and a
    // deposit (5–40 minimum wages).
    const int housing = marital == 0 && ageNow < 30 ? (r.percent(60) ? 4 : 2) : r.weighted(std::array<int, 5>{0, 48, 40, 4, 0}) + 0;
    const int housingType = housing == 0 ? 1 : housing;
    const qint64 rent = housingType == 2 ? money(minimumWage(Y) * r.range(20, 80) / 100) : 0;
    const qint64 deposit = housingType == 2 ? money(minimumWage(Y) * r.range(5, 40)) : 0;
    const bool hasMail = r.percent(30);
    const QString email = hasMail ? QStringLiteral("p%1.%2@sample-co.ir").arg(id).arg(r.range(10, 99)) : QString();
    int service = 0, exemption = 0;
    // Military service applies to men only: codes 1/2/3 at 70/25/5%. Exemption codes 1–5 go with
    // code 2 and 6–8 with code 3; women keep 0 and 0.
    if (gender == 0) {
        const int k = r.weighted(std::array<int, 3>{70, 25, 5});
        service = k == 0 ? 1 : k == 1 ? 2 : 3;
        exemption = service == 2 ? r.range(1, 5) : service == 3 ? r.range(6, 8) : 0;
    }
    // Each trailing zero weight is never chosen, so religion and body codes run 1–5 and blood
    // groups 1–8.
    const int din = r.weighted(std::array<int, 6>{90, 7, 1, 1, 1, 0}) + 1;
    const int body = r.weighted(std::array<int, 6>{95, 2, 1, 1, 1, 0}) + 1;
    const int blood = r.weighted(std::array<int, 8>{35, 5, 28, 4, 20, 3, 4, 1}) + 1;
    const bool insured = r.percent(97);
    const QString insurance = insured ? r.digits(10) : QString();
    // People born before 1368 get a random identity number; later ones use their national code.
    const QString idNumber = born.y < 1368 ? QString::number(r.range(1, 99999)) : code;

    // Values must follow the 42 columns of the INSERT in order. Birth date and real birth date are
    // the same, and the issue city equals the birth city. The child-insurance flag is set after
    // 720 days between hire and last day, and `persTafzilyid` is the id zero-padded to ten
    // characters.
    m_personel << id << code << name << family << father << dateText(birth) << dateText(birth) << idNumber << gender << r.digits(10)
               << service << exemption << m_ref.cities[static_cast<size_t>(birthCity)].code << m_ref.cities[static_cast<size_t>(birthCity)].code
               << din << body << blood << marital << ((lastDay - hire) >= 720 ? 1 : 0) << insurance << dateText(hire)
               << (wedding > 0 ? dateText(wedding) : QString()) << housingType << rent << deposit << phone(homeCity) << mobile()
               << address(homeCity) << address(r.percent(50) ? homeCity : randomCity()) << email << mobile() << stekhdam << (active ? 1 : 0)
               << s(kPosts[post].title) << r.digits(13) << r.pick(kBanks) << m_ref.sections[static_cast<size_t>(section)]
               << (insured ? 1 : 0) << (r.percent(1) ? 1 : 0) << QStringLiteral("%1").arg(id, 10, 10, QLatin1Char('0')) << m_user
               << m_ref.cities[static_cast<size_t>(homeCity)].code;
    m_personel.exec();
    ++m_counts.employees;

    // Status history: the hire row, and the leaving row of a former employee.
    m_status << id << dateText(hire) << 1 << 0 << 1 << QStringLiteral("شروع به کار") << 0;
    m_status.exec();
    ++m_counts.other;
    if (!active) {
        static const QStringList notes = {QStringLiteral("بازنشستگی"), QStringLiteral("استعفا"), QStringLiteral("پایان مدت قرارداد"),
                                          QStringLiteral("فوت"), QStringLiteral("اخراج"), QStringLiteral("انتقال به شرکت دیگر گروه"),
                                          QStringLiteral("از کار افتادگی"), QStringLiteral("ترک کار"), QStringLiteral("اخراج - لیست سیاه")};
        m_status << id << dateText(leave) << 0 << reason << 0 << notes[reason] << (r.percent(80) ? 1 : 0);
        m_status.exec();
        ++m_counts.other;
        ++m_counts.inactive;
    }

    // Dependants (the children's allowance facts kept for the decrees).
    std::vector<ChildAllowanceFacts> childFacts;
    // A dependant's age is taken at the reference day. Children's education follows age up to 18,
    // then is 5 or 7; other dependants get 3–8.
    for (const Relative &rel : relatives) {
        const int age = yearsBetween(rel.birth, ref);
        int madrak = 0;
        if (rel.relation == 3)
            madrak = age < 7 ? 0 : age < 13 ? 2 : age < 16 ? 3 : age < 18 ? 4 : r.percent(50) ? 5 : 7;
        else
            madrak = r.range(3, 8);
        // Children are supported under 18, and daughters 70% of the time after that. A spouse is
        // supported only by a male employee, and the other dependant always is.
        const bool supported = rel.relation == 3 ? age < 18 || (rel.gender == 1 && r.percent(70)) : rel.relation == 2 ? gender == 0 : true;
        // Children aged 18–24 hold a study certificate 40% of the time, valid to the end of the
        // reference year; the same facts feed the allowance checks in `writeDecrees`.
        const bool certificate = rel.relation == 3 && age >= 18 && age < 25 && r.percent(40);
        if (rel.relation == 3)
            childFacts.push_back({(lastDay - hire) >= 720, dateText(rel.birth), supported, certificate, certificate ? dateText(yearEnd(Y)) : QString()});
        // Dependants use their own running serial and the 500–899 prefixes, so their codes cannot
        // equal an employee's.
        const QString relCode = nationalCode(r, m_dependantSerial++, true, m_codeOffset);
        // The identity number follows the employee's rule by birth year. The insurance number is
        // the employee's own, and only for supported dependants of an insured employee.
        m_family << id << rel.name << rel.family << dateText(rel.birth) << (yearOf(rel.birth) < 1368 ? QString::number(r.range(1, 99999)) : relCode)
                 << relCode << m_ref.cities[static_cast<size_t>(r.percent(70) ? homeCity : randomCity())].code
                 << rel.father << rel.relation << madrak << (insured && supported ? insurance : QString()) << (supported ? 1 : 0)
                 << (r.percent(60) ? 1 : 0) << (certificate ? 1 : 0) << (certificate ? dateText(yearEnd(Y)) : QString()) << m_user
                 << (rel.relation == 2 ? (r.percent(40) ? QStringLiteral("کارمند") : QStringLiteral("خانه‌دار")) : QString());
        m_family.exec();
        ++m_counts.dependants;
    }

    // Education: the last degree, and the diploma / bachelor before it.
    {
        const int diplomaYear = born.y + 18;
        // Levels 5 and below are school rows, with no field or university and a diploma field only
        // at level 5. Higher levels pick a university and a field; each matching specialisation is
        // kept with 50% chance, the last one kept wins, and none at all gives NULL. Averages are
        // two-decimal values from 12.00 (school) or 13.00 up to 19.50.
        auto writeDegree = [&](int level, int finishYear, bool last) {
            if (level <= 5) {
                const int city = r.percent(70) ? birthCity : randomCity();
                m_education << id << level << nullInt() << nullInt() << (level == 5 ? r.pick(kDiplomaFields) : QStringLiteral(" "))
                            << dateText(yearStart(finishYear - (level == 5 ? 3 : 2)) + 180) << dateText(yearStart(finishYear) + 100)
                            << (last ? dateText(hire) : QString()) << m_ref.cities[static_cast<size_t>(city)].code << QStringLiteral("ایران")
                            << nullInt() << QStringLiteral("دبیرستان %1").arg(r.pick(kFamilyNames)) << QVariant(r.range(1200, 1950) / 100.0);
            } else {
                const int uni = r.below(static_cast<int>(m_ref.universityIds.size()));
                const int field = r.below(static_cast<int>(m_ref.fieldIds.size()));
                qint64 spec = 0;
                for (size_t k = 0; k < std::size(kSpecialisations); ++k)
                    if (kSpecialisations[k].field == field && r.percent(50))
                        spec = m_ref.specialisationIds[k];
                // The study span in years is 2 for level 6, 4 for level 7, 2 for level 8 and 5
                // above that; studies start 190 days into the year `span` years before finishing.
                const int span = level == 6 ? 2 : level == 7 ? 4 : level == 8 ? 2 : 5;
                m_education << id << level << m_ref.fieldIds[static_cast<size_t>(field)] << intOrNull(spec) << s(kFields[field].name)
                            << dateText(yearStart(finishYear - span) + 190) << dateText(yearStart(finishYear) + 120)
                            << (last ? dateText(hire) : QString())
                            << m_ref.cities[static_cast<size_t>(m_ref.universityCity[static_cast<size_t>(uni)])].code << QStringLiteral("ایران")
                            << m_ref.universityIds[static_cast<size_t>(uni)] << s(kUniversities[uni].name)
                            << QVariant(r.range(1300, 1950) / 100.0);
            }
            m_education.exec();
            ++m_counts.other;
        };
        // Degrees 7 and up get a diploma row first, and 8 and up also a bachelor row four years
        // later. For example, someone born in 1360 with degree 8 has a diploma in 1378, a bachelor
        // in 1382 and a master in 1384, capped at the hire year. Only the last row gets the hire
        // date as its presentation date.
        if (degree >= 7)
            writeDegree(5, diplomaYear, false);
        if (degree >= 8)
            writeDegree(7, diplomaYear + 4, false);
        const int finish = degree <= 5 ? born.y + (degree == 5 ? 18 : degree == 4 ? 16 : degree == 3 ? 15 : 11)
                                       : diplomaYear + (degree == 6 ? 2 : degree == 7 ? 4 : degree == 8 ? 6 : 11);
        writeDegree(degree, std::min(finish, hireYear), true);
    }

    // Previous jobs between age 18 and the hire.
    const qint64 workFrom = std::max(addYears(birth, 18), addYears(hire, -15));
    if (hire - workFrom > 400 && r.percent(35)) {
        int jobs = r.percent(30) ? 2 : 1;
        qint64 start = r.between(workFrom, hire - 400);
        while (jobs-- > 0 && start < hire - 60) {
            const qint64 end = std::min(hire - 30, start + r.range(180, 2500));
            const bool related = r.percent(50);
            // The stored service is the job's length in days, credited at 100% when related to the
            // company and 50% otherwise.
            m_previous << id << r.pick(kPreviousEmployers) << s(kPosts[r.range(5, kPostCount - 1)].title) << dateText(start) << dateText(end)
                       << static_cast<int>(end - start) << (related ? 1 : 0) << QVariant(related ? 100 : 50) << r.pick(kLeaveReasons)
                       << m_ref.cities[static_cast<size_t>(randomCity())].code;
            m_previous.exec();
            ++m_counts.other;
            start = end + r.range(30, 300);
        }
    }

    // Transport, tax category and activity are drawn once per employee and apply to every decree
    // of that employee.
    const bool transport = r.percent(50);
    const int taxCategory = r.below(static_cast<int>(m_ref.taxCategoryIds.size()));
    const int activity = r.below(static_cast<int>(m_ref.activityIds.size()));
    // Active employees pass a leaving day of 0, so their last decree runs to the end of its year.
    writeDecrees(id, stekhdam, decrees, active ? 0 : leave, marital, wedding, childFacts, transport, taxCategory, activity);
    if (hasContracts(stekhdam))
        writeContracts(id, stekhdam, current, hire, lastDay, !active);

    // Languages (the old one-row-per-language list and the newer one).
    if (r.percent(25) && !m_ref.languageIds.empty()) {
        const qint64 language = m_ref.languageIds[static_cast<size_t>(r.percent(80) ? 0 : r.below(static_cast<int>(m_ref.languageIds.size())))];
        m_oldLanguage << id << language << r.range(1, 3) << r.range(1, 3) << r.range(1, 3);
        m_oldLanguage.exec();
        m_language << id << language;
        const qint64 pl = m_language.execKey();
        for (int skill : {1, 3}) {
            m_languageSkill << pl << skill << r.range(1, 4);
            m_languageSkill.exec();
        }
        m_counts.other += 4;
        if (r.percent(20)) {
            // The certificate score is 5.0–8.5 written with one decimal, dated between 2000 days
            // before hire (or age 20, whichever is later) and the day before the reference day.
            m_languageCertificate << pl << r.range(1, 4) << QStringLiteral("%1").arg(r.range(50, 85) / 10.0, 0, 'f', 1)
                                  << dateText(r.between(std::max(hire - 2000, addYears(birth, 20)), ref - 1)) << r.range(1, 4);
            m_languageCertificate.exec();
            ++m_counts.other;
        }
    }

    // Courses taken while employed.
    if (lastDay - hire > 120 && r.percent(40)) {
        int n = r.range(1, 3);
        while (n-- > 0) {
            const int k = r.below(static_cast<int>(m_ref.courseIds.size()));
            const qint64 start = r.between(hire + 30, lastDay - 30);
            const bool inside = r.percent(60);
            m_course << id << (inside ? 1 : 0) << (inside ? 0 : 1) << m_ref.courseIds[static_cast<size_t>(k)] << kCourses[k].hours
                     << r.range(12, 20) << dateText(start) << dateText(start + kCourses[k].hours / 8) << money(kCourses[k].hours * 250000)
                     << s(kInstitutes[inside ? 0 : r.range(1, 3)]);
            m_course.exec();
            ++m_counts.other;
        }
    }

    // Document checklist (one row each), guarantors, nationality, e-mail,
    // commendations, documents handed in.
    {
        // Each checklist column is 0, 1 or 2 with weights 10/85/5; the military-service copy is
        // fixed at 2 for women.
        auto flag = [&]() { return r.weighted(std::array<int, 3>{10, 85, 5}); };
        // Contract employment types always have a guarantee; others have one 20% of the time. The
        // guarantee amount is 2–10 minimum wages, and 0 without a guarantee.
        const bool guaranteed = hasContracts(stekhdam) || r.percent(20);
        m_checklist << id << flag() << flag() << flag() << (gender == 0 ? flag() : 2) << flag() << flag() << flag() << flag() << flag()
                    << flag() << flag() << (guaranteed ? 1 : 2) << (r.percent(50) ? 1 : 0)
                    << (guaranteed ? money(minimumWage(Y) * r.range(2, 10)) : 0);
        m_checklist.exec();
        ++m_counts.other;
        // Sixty percent of guaranteed employees also get a guarantor row, living in the home city
        // 80% of the time.
        if (guaranteed && r.percent(60)) {
            const int city = r.percent(80) ? homeCity : randomCity();
            m_guarantor << id << r.pick(kMaleNames) << r.pick(kFamilyNames) << r.pick(kGuarantorRelations) << address(city) << phone(city)
                        << r.pick(kGuarantorJobs) << r.range(1, 6) << mobile() << r.range(1, 6) << money(minimumWage(Y) * r.range(2, 10))
                        << r.pick(kBanks) << r.digits(13);
            m_guarantor.exec();
            ++m_counts.other;
        }
    }
    // Every employee gets exactly one default nationality row, for country 1.
    m_nationality << id;
    m_nationality.exec();
    ++m_counts.other;
    if (hasMail) {
        m_email << id << email;
        m_email.exec();
        ++m_counts.other;
    }
    // Five percent of employees with more than 90 days of service get one note: a reprimand 30% of
    // the time, otherwise a commendation.
    if (lastDay - hire > 90 && r.percent(5)) {
        const bool reprimand = r.percent(30);
        m_note << id << dateText(r.between(hire + 30, lastDay - 1)) << (reprimand ? 1 : 0)
               << (reprimand ? QStringLiteral("تاخیر مکرر در ورود") : QStringLiteral("عملکرد برجسته در پروژه"))
               << (reprimand ? QStringLiteral("تذکر کتبی") : QStringLiteral("تقدیرنامه مدیرعامل"));
        m_note.exec();
        ++m_counts.other;
    }
    // One employee in five has handed in document kinds 0 and 2 on the hire date; kind 2 also gets
    // a property row pointing to `ref.documentDetail`.
    if (r.percent(20)) {
        for (int k : {0, 2}) {
            m_document << id << m_ref.documentKindIds[static_cast<size_t>(k)] << dateText(hire);
            const qint64 pm = m_document.execKey();
            ++m_counts.other;
            if (k == 2) {
                m_documentProperty << pm << m_ref.documentDetail;
                m_documentProperty.exec();
                ++m_counts.other;
            }
        }
    }
}

// Each decree is written as two rows plus the salary row's pay items. Decree end dates depend on
// the start of the next decree, so the list must be in start order.
void EmployeeWriter::writeDecrees(qint64 id, int stekhdam, const std::vector<Decree> &decrees, qint64 leave, int marital, qint64 wedding,
                                  const std::vector<ChildAllowanceFacts> &children, bool transport, int taxCategory, int activity)
{
    Random &r = m_rnd;
    const QVariant noSecondment = nullInt();
    // One percent of employees are seconded, and only their last decree pair carries the first
    // secondment id.
    const bool seconded = r.percent(1);
    for (size_t k = 0; k < decrees.size(); ++k) {
        const Decree &d = decrees[k];
        const int y = yearOf(d.start);
        // A decree holds to the end of its year (or the day before the
        // next one, or the leaving day).
        qint64 end = yearEnd(y);
        if (k + 1 < decrees.size())
            end = std::min(end, decrees[k + 1].start - 1);
        if (leave > 0)
            end = std::min(end, std::max(leave, d.start));
        // The hire decree is issued on its start day; later decrees are issued 0–12 days before
        // they start.
        const qint64 issued = k == 0 ? d.start : d.start - r.range(0, 12);
        // The number is "year/running number", such as "1401/57", and both rows of the pair share
        // it.
        const QString number = QStringLiteral("%1/%2").arg(y).arg(++m_decreeNumber);
        // The kind picks a standard text; seniority, and any kind not listed, use text 7.
        const int text = d.kind == KindHire ? 0 : d.kind == KindYearly ? 1 : d.kind == KindGroup ? 2 : d.kind == KindTransfer ? 3
                         : d.kind == KindPost ? 4 : d.kind == KindExtend ? 5 : d.kind == KindDegree ? 6 : 7;
        const PostSpec &post = kPosts[d.post];
        const Unit &unit = m_ref.units[static_cast<size_t>(d.unit)];
        const qint64 job = m_ref.jobIds[static_cast<size_t>(d.post)];
        qint64 salary = 0;
        // The salary decree, then its companion personnel decree (same
        // employee and start date), as the decree editor stores them.
        for (int personnel = 0; personnel <= 1; ++personnel) {
            m_decree << id << dateText(d.start) << dateText(end) << dateText(issued) << number << d.kind << s(kDecreeTexts[text])
                     << unit.depid << m_ref.activityIds[static_cast<size_t>(activity)] << job
                     << m_ref.sections[static_cast<size_t>(d.section)] << stekhdam << d.group << std::min(5, 1 + d.years / 5)
                     << std::min(kStepCap, d.years)
                     << (seconded && k + 1 == decrees.size() ? QVariant(m_ref.secondmentIds[0]) : noSecondment)
                     << m_ref.taxCategoryIds[static_cast<size_t>(taxCategory)]
                     << m_ref.jobCategoryIds[static_cast<size_t>(post.category)] << personnel << m_user;
            const qint64 key = m_decree.execKey();
            if (personnel == 0)
                salary = key;
            ++m_counts.decrees;
        }

        // Pay items of the salary decree, by the decree editor's own pay
        // computation on the facts of the start date (an item of amount 0
        // has no row); responsibility and transport are typed by hand.
        const QString on = dateText(d.start);
        // These facts copy the wage row and the allowance rates of the decree's year; hourly staff
        // get no rank score or coefficient.
        PayFacts facts;
        const WageRow w = wageRow(stekhdam, y, d.group);
        facts.hasWage = true;
        facts.mozd = w.mozd;
        facts.fogholAdeShoghl = w.job;
        facts.paye = w.paye;
        facts.step = std::min(kStepCap, d.years);
        facts.rank = std::min(5, 1 + d.years / 5);
        if (stekhdam != kHourlyType) {
            facts.emtiaz = kRankScore;
            facts.zarib = static_cast<double>(rankCoefficient(y));
        }
        facts.hasChildRate = true;
        facts.childRate = childAllowance(y);
        // Only children `ChildAllowanceEntitled` accepts on the start date are counted, and
        // marriage is judged by `MarriedOn` on that date.
        for (const ChildAllowanceFacts &child : children)
            if (ChildAllowanceEntitled(child, on))
                ++facts.entitledChildren;
        facts.married = MarriedOn(marital, wedding > 0 ? dateText(wedding) : QString(), on);
        facts.housingMarried = housingMarried(y);
        facts.housingSingle = housingSingle(y);
        facts.goods = goodsAllowance(y);
        facts.marriage = marriageAllowance(y);
        // Responsibility applies from `rr` 3 at level `rr` − 2; for example, a manager (`rr` 5)
        // gets level 3, which is 24% of the minimum wage. Transport is 3% for half the employees.
        // Items of amount 0 or less get no row.
        std::vector<std::pair<int, qint64>> items = ComputedPayAmounts(facts);
        items.emplace_back(ItemResponsibility, post.rr >= 3 ? responsibilityAllowance(y, post.rr - 2) : 0);
        items.emplace_back(ItemTransport, transport ? transportAllowance(y) : 0);
        for (const auto &item : items) {
            if (item.second <= 0)
                continue;
            m_payItem << salary << item.first << item.second;
            m_payItem.exec();
            ++m_counts.payItems;
        }
    }
}

// Contracts run from the later of hire and 1 Farvardin two years before the last day's year. For
// leavers they end at the leaving day; otherwise they cover up to the first day of month 9 of the
// reference year. There are at most 12, each of 3, 6 or 12 months (weights 20/30/50).
void EmployeeWriter::writeContracts(qint64 id, int stekhdam, const Decree &last, qint64 hire, qint64 until, bool leaves)
{
    Random &r = m_rnd;
    // Consecutive contracts of 3, 6 or 12 months over the last two years:
    // up to the leaving day, or (still employed) into the second half of
    // the reference year so that some end soon.
    qint64 start = std::max(hire, yearStart(yearOf(until) - 2));
    const qint64 coverTo = leaves ? until : dayOf(m_ref.year, 9, 1);
    const qint64 post = m_ref.postIds[static_cast<size_t>(last.post)];
    const QString subject = QStringLiteral("انجام امور %1").arg(s(kPosts[last.post].title));
    for (int n = 0; n < 12; ++n) {
        static const int months[] = {3, 6, 12};
        qint64 end = addMonths(start, months[r.weighted(std::array<int, 3>{20, 30, 50})]) - 1;
        // The contract whose end reaches the cover date is the last. Only that one may be
        // unsigned, with a 50% chance; for leavers its end is clipped to the leaving day.
        const bool final = end >= coverTo;
        if (leaves && end > until)
            end = until;
        const bool signedCopy = !final || r.percent(50);
        // Working hours are set at 176 minimum and 220 maximum. The wage is the base wage of the
        // contract's start year for the last decree's group.
        m_contract << m_nextContract++ << id << stekhdam << post << dateText(start) << dateText(end)
                   << dateText(std::max(hire, start - r.range(0, 7))) << subject << 176 << 220 << baseWage(yearOf(start), last.group)
                   << 0 << (signedCopy ? 1 : 0);
        m_contract.exec();
        ++m_counts.contracts;
        if (final)
            break;
        start = end + 1;
    }
}

struct DemoUser {
    int code;
    const char16_t *name;
    const char *rights;
};
// Rights follow `user add`'s single character: "F" for all and "1" for view only.
const DemoUser kDemoUsers[] = {
    {2, u"کارشناس کارگزینی", "F"},
    {3, u"کاربر مشاهده", "1"},
    {4, u"کارمند اداری", "3"},
};

} // namespace

DemoReport FillDemoData(const DatabaseTarget &target, const DemoOptions &options, const ProgressFn &progress)
{
    // The number of employees must be 1 to 900,000; anything else is refused before any database
    // is opened.
    if (options.employees <= 0 || options.employees > 900000)
        throw DbError(DbError::Kind::Invalid, QStringLiteral("the number of sample employees must be 1..900000"));
    auto say = [&](const QString &m) {
        if (progress)
            progress(m);
    };
    QElapsedTimer clock;
    clock.start();

    auto personnel = provisioning::open(target, DatabaseKind::Personnel);
    Connection &c = *personnel;
    // Any existing employee row stops the run, because employee ids start at 1001 and would
    // collide.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toLongLong() > 0)
        throw DbError(DbError::Kind::Duplicate, QStringLiteral("the personnel database already has employees"));

    // This label is written as the acting user on every row that records one.
    const QString user = QStringLiteral("1 _ داده نمونه");
    Reference ref;
    ref.year = ShamsiFromQDate(CalendarToday()).year;
    ref.refDay = yearStart(ref.year);

    Counts counts;
    {
        // All reference data, employees and the contract template go into one transaction, and
        // `commit()` is reached only after every step has succeeded. An exception leaves the block
        // before that line.
        Transaction t(c);
        say(QStringLiteral("reference data"));
        loadSeeded(c, ref);
        buildReference(c, ref, user);

        {
            EmployeeWriter writer(c, ref, options.seed, user);
            // Progress is reported every 1% of employees and at the end. For example, 250
            // employees gives a step of 2, so every second employee.
            const int step = std::max(1, options.employees / 100);
            for (int i = 0; i < options.employees; ++i) {
                writer.write(i);
                if ((i + 1) % step == 0 || i + 1 == options.employees)
                    say(QStringLiteral("employees %1/%2").arg(i + 1).arg(options.employees));
            }
            counts = writer.counts();
        }
        // A contract template for the word processor, every placeholder in it.
        c.exec(QStringLiteral("INSERT INTO k_p_ContractTypes (CT_Name, CT_WordImage, IUserId, IDate, IHostName) VALUES (?, ?, 1, ?, '')"),
               {QStringLiteral("قرارداد کار مدت معین (نمونه)"), MakeSampleContractTemplate(), dateText(ref.refDay)});
        say(QStringLiteral("committing"));
        t.commit();
    }
    // The personnel connection is closed before the security database is opened.
    personnel.reset();

    // Users with different rights (skipped when the code is taken).
    DemoReport report;
    QStringList users;
    {
        auto security = provisioning::open(target, DatabaseKind::Security);
        // User codes that already exist are skipped. Each new user gets the password "demo"
        // followed by its code, and only new users are counted and listed.
        for (const DemoUser &u : kDemoUsers) {
            if (security->scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserID = ?"), {u.code}).toInt() > 0)
                continue;
            provisioning::UserOptions o;
            o.code = u.code;
            o.name = QString::fromUtf16(u.name);
            o.password = QStringLiteral("demo%1").arg(u.code);
            o.rights = QString::fromLatin1(u.rights);
            provisioning::addUser(target, o);
            users << QStringLiteral("%1 (rights %2)").arg(u.code).arg(o.rights);
            ++report.users;
        }
    }

    report.employees = static_cast<int>(counts.employees);
    report.decrees = static_cast<int>(counts.decrees);
    report.payItems = static_cast<int>(counts.payItems);
    report.contracts = static_cast<int>(counts.contracts);
    report.dependants = static_cast<int>(counts.dependants);
    // The summary reports each count and the time elapsed since the start, in seconds with one
    // decimal.
    report.summary = QStringLiteral("sample data: %1 employees (%2 inactive), %3 decrees, %4 pay items, %5 contracts, %6 dependants, "
                                    "%7 other rows in %8 s; users %9 (password \"demo\" + code, e.g. demo2)")
                         .arg(counts.employees)
                         .arg(counts.inactive)
                         .arg(counts.decrees)
                         .arg(counts.payItems)
                         .arg(counts.contracts)
                         .arg(counts.dependants)
                         .arg(counts.other)
                         .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
                         .arg(users.isEmpty() ? QStringLiteral("none new") : users.join(QStringLiteral(", ")));
    return report;
}
