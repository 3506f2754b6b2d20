#pragma once
// Solar Hijri (Persian) calendar routines.
//
// Day arithmetic only: a 33-year leap cycle for the Solar Hijri calendar, the
// proleptic Gregorian rules for the Western calendar and a fixed offset of
// 226894 days between the two day counts (1 Farvardin 1400 = 21 March 2021).
//
// Date texts:
//   long   yyyymmdd   the form the databases store (empty text: no date)
//   short  yymmdd     old texts; the year is read as 13yy (Gregorian: 19yy)
//   yyyy/mm/dd        what screens and prints show
// Every routine reads both compact forms. A text that is not a date (letters,
// a wrong length, a month outside 1..12) gives an empty result instead of
// throwing; callers test for it.
//
// Format arguments: "LONG" gives yyyymmdd, anything else (empty included) the
// short yymmdd. The overloads taking `QString &format` upper-case it in place
// and set it to "SHORT" when empty, as the old callers expect.

#include <QDate>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// ---- month-length tables -------------------------------------------------

// Fills the month-length tables. They are compile-time constants here, so the
// call is only kept for the start-up order; calling it is harmless.
void InitCalendarTables();

// Month 1..12, leap 0 or 1; month 0 gives 0 days. Out-of-range months give 0.
int ShamsiMonthDays(int month, int leap);
int GregorianMonthDays(int month, int leap);

// ---- leap years and day numbers ------------------------------------------

int IsShamsiLeap(qint32 year);
int IsGregorianLeap(qint32 year);
int ShamsiLeapYearsUpTo(qint32 n);

// Day 1 = 1 Farvardin of year 1 / 1 January of year 1 (proleptic Gregorian).
qint64 ShamsiDayNumber(int year, int month, int day);
qint64 GregorianDayNumber(int year, int month, int day);

// Gregorian day number -> Solar Hijri date.
void DayNumberToShamsi(qint64 gregorianDay, int &year, int &month, int &day);
// Solar Hijri day number -> Gregorian date.
void DayNumberToGregorian(qint64 shamsiDay, int &year, int &month, int &day);

inline constexpr qint64 kShamsiToGregorianOffset = 226894;

// ---- date texts ----------------------------------------------------------

QString GregorianToShamsi(const QString &text, QString &format);
QString GregorianToShamsi(const QString &text, const QString &format = QString());
QString ShamsiToGregorian(const QString &text, QString &format);
QString ShamsiToGregorian(const QString &text, const QString &format = QString());

// Today's Solar Hijri date from the workstation's clock.
QString TodayShamsi(QString &format);
QString TodayShamsi(const QString &format = QString());

// "LONG": the weekday's name; otherwise its index 0 (Saturday) .. 6 (Friday)
// as text. Empty for a text that is not a date.
QString WeekdayOfShamsi(const QString &text, QString &format);
QString WeekdayOfShamsi(const QString &text, const QString &format = QString());
// The index alone; -1 for a text that is not a date.
int WeekdayIndexOfShamsi(QStringView text);
// Saturday first, as printed on reports.
const QString &WeekdayName(int index);

// Second minus first in days. Every "/" is removed from both texts first
// (the caller's texts are changed accordingly in the reference overload).
// std::nullopt when either text is not a date.
std::optional<int> ShamsiDaysBetween(QString &first, QString &second);
std::optional<int> ShamsiDaysBetween(const QString &first, const QString &second);

QString ShamsiAddDays(const QString &text, int days, QString &format);
QString ShamsiAddDays(const QString &text, int days, const QString &format = QString());
QString ShamsiSubtractDays(const QString &text, int days, QString &format);
QString ShamsiSubtractDays(const QString &text, int days, const QString &format = QString());

// yyyymmdd -> yyyy/mm/dd, yymmdd -> yy/mm/dd; empty stays empty.
QString InsertDateSlashes(const QString &text);
// "1403/1/5" -> "14030105"; "#Error" when the text has fewer than two slashes.
QString CompactSlashedDate(const QString &text);

// ---- today's date from the database server ----------------------------

// Implemented by the database layer: the server's current (Gregorian) date,
// or nullopt when the server returned nothing.
class ServerDateSource {
public:
    virtual ~ServerDateSource() = default;
    virtual std::optional<QDate> serverCurrentDate() = 0;
};

// The source used by ServerDate (not owned; nullptr detaches it).
void SetServerDateSource(ServerDateSource *source);
// Shown when the server gives no date (title, text). Without a handler the
// message goes to the warning log.
void SetServerDateFailureHandler(std::function<void(const QString &title, const QString &text)> handler);
// "Full": yyyy/mm/dd; "SysYear": yyyy; anything else: yyyymmdd. The server is
// asked once per calendar day of the workstation; an empty text when it fails.
QString ServerDate(const QString &mode);
void ForgetServerDate();

// Replaces the workstation clock (tests). An empty function restores it.
void SetCalendarClock(std::function<QDate()> clock);
QDate CalendarToday();

// 0..9 for an ASCII, Persian (U+06F0..) or Arabic-Indic (U+0660..) digit;
// -1 for anything else.
int DigitValue(QChar c);

// ---- structured dates ------------------------------------------------------

struct ShamsiDate {
    int year = 0;
    int month = 0;
    int day = 0;
    bool isValid() const;
    friend bool operator==(const ShamsiDate &, const ShamsiDate &) = default;
};

// Reads yyyymmdd, yymmdd (13yy), yyyy/mm/dd, yy/mm/dd (month and day may have
// one digit in the slashed forms), Persian or Arabic digits included. The
// date must exist (month 1..12, day within the month).
std::optional<ShamsiDate> ParseShamsiDate(QStringView text);
bool IsValidShamsiDate(QStringView text);
// yyyymmdd, the stored form; empty for an invalid date.
QString ShamsiStorageText(const ShamsiDate &date);
// yyyy/mm/dd for a stored text; empty for an empty or invalid text.
QString ShamsiDisplayText(QStringView stored);
ShamsiDate ShamsiFromQDate(const QDate &date);
QDate QDateFromShamsi(const ShamsiDate &date);
