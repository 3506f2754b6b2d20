#include "calendar/shamsi.h"

#include <QDebug>
#include <QMutex>

#include <array>
#include <cmath>

namespace {

constexpr std::array<std::array<int, 13>, 2> kShamsiMonthDays{{
    {0, 31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29},
    {0, 31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 30},
}};
constexpr std::array<std::array<int, 13>, 2> kGregorianMonthDays{{
    {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
    {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
}};
// Days before month m (index m), per leap flag.
constexpr std::array<std::array<int, 14>, 2> kGregorianDaysBefore{{
    {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
}};

constexpr double kMeanYear = 365.24242424242425; // 365 + 8/33

// Remainders of a 33-year cycle that are leap years.
constexpr std::array<int, 8> kLeapRemainders{1, 5, 9, 13, 17, 22, 26, 30};

qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

qint64 floorMod(qint64 a, qint64 b) { return a - floorDiv(a, b) * b; }

qint64 shamsiLeapsUpTo(qint64 n)
{
    const qint64 q = floorDiv(n, 33);
    const qint64 r = n - 33 * q;
    qint64 count = 8 * q;
    for (int v : kLeapRemainders)
        if (v <= r)
            ++count;
    return count;
}

bool shamsiLeap(qint64 y)
{
    const qint64 r = floorMod(y, 33);
    for (int v : kLeapRemainders)
        if (v == r)
            return true;
    return false;
}

bool gregorianLeap(qint64 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// Days of all Solar Hijri years before year y.
qint64 shamsiDaysBeforeYear(qint64 y) { return (y - 1) * 365 + shamsiLeapsUpTo(y - 1); }

qint64 gregorianDaysBeforeYear(qint64 y)
{
    const qint64 p = y - 1;
    return p * 365 + floorDiv(p, 4) - floorDiv(p, 100) + floorDiv(p, 400);
}

int shamsiYearLength(qint64 y) { return shamsiLeap(y) ? 366 : 365; }
int gregorianYearLength(qint64 y) { return gregorianLeap(y) ? 366 : 365; }

// The year estimate of a/365.2424 can be one year off near year ends (and is
// for the Gregorian side from time to time, whose mean year is longer): the
// estimate is corrected until the day of year lies within the year.
template <typename DaysBefore, typename YearLength>
void splitDayNumber(qint64 a, DaysBefore daysBefore, YearLength yearLength, qint64 &year, int &dayOfYear)
{
    qint64 y0 = static_cast<qint64>(std::floor(static_cast<double>(a) / kMeanYear));
    qint64 r = a - daysBefore(y0 + 1);
    while (r <= 0) {
        --y0;
        r += yearLength(y0 + 1);
    }
    while (r > yearLength(y0 + 1)) {
        r -= yearLength(y0 + 1);
        ++y0;
    }
    year = y0 + 1;
    dayOfYear = static_cast<int>(r);
}

bool readNumber(QStringView s, int &value)
{
    if (s.isEmpty())
        return false;
    int v = 0;
    for (QChar c : s) {
        const int d = DigitValue(c);
        if (d < 0)
            return false;
        v = v * 10 + d;
    }
    value = v;
    return true;
}

// A compact text: eight characters yyyymmdd or six yymmdd (century added).
// Month must be 1..12; the day is left to the arithmetic (0..99), like the
// old routines, so "14000132" still means 1 Ordibehesht.
bool readCompact(QStringView text, int centuryBase, int &y, int &m, int &d)
{
    if (text.size() == 8) {
        if (!readNumber(text.mid(0, 4), y) || !readNumber(text.mid(4, 2), m) || !readNumber(text.mid(6, 2), d))
            return false;
    } else if (text.size() == 6) {
        if (!readNumber(text.mid(0, 2), y) || !readNumber(text.mid(2, 2), m) || !readNumber(text.mid(4, 2), d))
            return false;
        y += centuryBase;
    } else {
        return false;
    }
    return m >= 1 && m <= 12;
}

bool isLongFormat(QString &format)
{
    format = format.toUpper();
    if (format.isEmpty())
        format = QStringLiteral("SHORT");
    return format == QLatin1String("LONG");
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

QString formatDate(int y, int m, int d, bool longForm)
{
    QString year = QString::number(y);
    if (longForm)
        year = year.rightJustified(4, QLatin1Char('0'));
    else
        year = year.right(2).rightJustified(2, QLatin1Char('0'));
    return year + twoDigits(m) + twoDigits(d);
}

// ---- the workstation clock and the server's date -------------------------

struct ServerDateState {
    QMutex mutex;
    ServerDateSource *source = nullptr;
    std::function<void(const QString &, const QString &)> failure;
    std::function<QDate()> clock;
    QString kept;      // yyyymmdd of the server's date
    QDate keptOnDay;   // the workstation's day when it was read
};

ServerDateState &serverState()
{
    static ServerDateState state;
    return state;
}

} // namespace

int DigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= 0x06F0 && u <= 0x06F9)
        return u - 0x06F0;
    if (u >= 0x0660 && u <= 0x0669)
        return u - 0x0660;
    return -1;
}

void InitCalendarTables() {}

int ShamsiMonthDays(int month, int leap)
{
    if (month < 0 || month > 12)
        return 0;
    return kShamsiMonthDays[leap ? 1 : 0][month];
}

int GregorianMonthDays(int month, int leap)
{
    if (month < 0 || month > 12)
        return 0;
    return kGregorianMonthDays[leap ? 1 : 0][month];
}

int IsShamsiLeap(qint32 year) { return shamsiLeap(year) ? 1 : 0; }
int IsGregorianLeap(qint32 year) { return gregorianLeap(year) ? 1 : 0; }
int ShamsiLeapYearsUpTo(qint32 n) { return static_cast<int>(shamsiLeapsUpTo(n)); }

qint64 ShamsiDayNumber(int year, int month, int day)
{
    // Months 1..6 have 31 days, 7..11 have 30: no table walk needed.
    const int m = qBound(1, month, 12);
    const int before = m <= 7 ? (m - 1) * 31 : 186 + (m - 7) * 30;
    return shamsiDaysBeforeYear(year) + before + day;
}

qint64 GregorianDayNumber(int year, int month, int day)
{
    const int m = qBound(1, month, 12);
    return gregorianDaysBeforeYear(year) + kGregorianDaysBefore[gregorianLeap(year) ? 1 : 0][m] + day;
}

void DayNumberToShamsi(qint64 gregorianDay, int &year, int &month, int &day)
{
    qint64 y = 0;
    int r = 0;
    splitDayNumber(gregorianDay - kShamsiToGregorianOffset, shamsiDaysBeforeYear, shamsiYearLength, y, r);
    year = static_cast<int>(y);
    if (r <= 186) {
        month = (r - 1) / 31 + 1;
        day = r - (month - 1) * 31;
    } else {
        month = (r - 187) / 30 + 7;
        day = r - 186 - (month - 7) * 30;
    }
}

void DayNumberToGregorian(qint64 shamsiDay, int &year, int &month, int &day)
{
    qint64 y = 0;
    int r = 0;
    splitDayNumber(shamsiDay + kShamsiToGregorianOffset, gregorianDaysBeforeYear, gregorianYearLength, y, r);
    year = static_cast<int>(y);
    const auto &before = kGregorianDaysBefore[gregorianLeap(y) ? 1 : 0];
    int m = (r - 1) / 31 + 1; // never past the right month, at most one short
    if (m < 12 && r > before[m + 1])
        ++m;
    month = m;
    day = r - before[m];
}

QString GregorianToShamsi(const QString &text, QString &format)
{
    const bool longForm = isLongFormat(format);
    int y, m, d;
    if (!readCompact(text, 1900, y, m, d))
        return QString();
    int sy, sm, sd;
    DayNumberToShamsi(GregorianDayNumber(y, m, d), sy, sm, sd);
    return formatDate(sy, sm, sd, longForm);
}

QString GregorianToShamsi(const QString &text, const QString &format)
{
    QString f = format;
    return GregorianToShamsi(text, f);
}

QString ShamsiToGregorian(const QString &text, QString &format)
{
    const bool longForm = isLongFormat(format);
    int y, m, d;
    if (!readCompact(text, 1300, y, m, d))
        return QString();
    int gy, gm, gd;
    DayNumberToGregorian(ShamsiDayNumber(y, m, d), gy, gm, gd);
    return formatDate(gy, gm, gd, longForm);
}

QString ShamsiToGregorian(const QString &text, const QString &format)
{
    QString f = format;
    return ShamsiToGregorian(text, f);
}

QString TodayShamsi(QString &format)
{
    const bool longForm = isLongFormat(format);
    const ShamsiDate s = ShamsiFromQDate(CalendarToday());
    return formatDate(s.year, s.month, s.day, longForm);
}

QString TodayShamsi(const QString &format)
{
    QString f = format;
    return TodayShamsi(f);
}

const QString &WeekdayName(int index)
{
    static const std::array<QString, 7> names{
        QStringLiteral("شنبه"),
        QStringLiteral("يكشنبه"),
        QStringLiteral("دوشنبه"),
        QStringLiteral("سه\u200Cشنبه"),
        QStringLiteral("چهارشنبه"),
        QStringLiteral("پنجشنبه"),
        QStringLiteral("جمعه"),
    };
    static const QString none;
    if (index < 0 || index > 6)
        return none;
    return names[static_cast<size_t>(index)];
}

int WeekdayIndexOfShamsi(QStringView text)
{
    int y, m, d;
    if (!readCompact(text, 1300, y, m, d))
        return -1;
    return static_cast<int>(floorMod(ShamsiDayNumber(y, m, d) - 3, 7));
}

QString WeekdayOfShamsi(const QString &text, QString &format)
{
    const bool longForm = isLongFormat(format);
    const int index = WeekdayIndexOfShamsi(text);
    if (index < 0)
        return QString();
    return longForm ? WeekdayName(index) : QString::number(index);
}

QString WeekdayOfShamsi(const QString &text, const QString &format)
{
    QString f = format;
    return WeekdayOfShamsi(text, f);
}

std::optional<int> ShamsiDaysBetween(QString &first, QString &second)
{
    first.remove(QLatin1Char('/'));
    second.remove(QLatin1Char('/'));
    int y1, m1, d1, y2, m2, d2;
    if (!readCompact(first, 1300, y1, m1, d1) || !readCompact(second, 1300, y2, m2, d2))
        return std::nullopt;
    return static_cast<int>(ShamsiDayNumber(y2, m2, d2) - ShamsiDayNumber(y1, m1, d1));
}

std::optional<int> ShamsiDaysBetween(const QString &first, const QString &second)
{
    QString a = first, b = second;
    return ShamsiDaysBetween(a, b);
}

QString ShamsiAddDays(const QString &text, int days, QString &format)
{
    const bool longForm = isLongFormat(format);
    int y, m, d;
    if (!readCompact(text, 1300, y, m, d))
        return QString();
    int ry, rm, rd;
    DayNumberToShamsi(ShamsiDayNumber(y, m, d) + days + kShamsiToGregorianOffset, ry, rm, rd);
    return formatDate(ry, rm, rd, longForm);
}

QString ShamsiAddDays(const QString &text, int days, const QString &format)
{
    QString f = format;
    return ShamsiAddDays(text, days, f);
}

QString ShamsiSubtractDays(const QString &text, int days, QString &format)
{
    return ShamsiAddDays(text, -days, format);
}

QString ShamsiSubtractDays(const QString &text, int days, const QString &format)
{
    QString f = format;
    return ShamsiAddDays(text, -days, f);
}

QString InsertDateSlashes(const QString &text)
{
    if (text.isEmpty())
        return QString();
    if (text.size() > 7)
        return text.left(4) + QLatin1Char('/') + text.mid(4, 2) + QLatin1Char('/') + text.right(2);
    return text.left(2) + QLatin1Char('/') + text.mid(2, 2) + QLatin1Char('/') + text.right(2);
}

QString CompactSlashedDate(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype first = t.indexOf(QLatin1Char('/'));
    const qsizetype second = first < 0 ? -1 : t.indexOf(QLatin1Char('/'), first + 1);
    if (first < 0 || second < 0)
        return QStringLiteral("#Error");
    const QString year = t.left(first).trimmed();
    QString month = t.mid(first + 1, second - first - 1).trimmed();
    QString day = t.mid(second + 1).trimmed();
    if (month.size() < 2)
        month.prepend(QLatin1Char('0'));
    if (day.size() < 2)
        day.prepend(QLatin1Char('0'));
    return year + month + day;
}

// ---- server date -----------------------------------------------------------

void SetServerDateSource(ServerDateSource *source)
{
    auto &s = serverState();
    QMutexLocker lock(&s.mutex);
    s.source = source;
    s.kept.clear();
    s.keptOnDay = QDate();
}

void SetServerDateFailureHandler(std::function<void(const QString &, const QString &)> handler)
{
    auto &s = serverState();
    QMutexLocker lock(&s.mutex);
    s.failure = std::move(handler);
}

void ForgetServerDate()
{
    auto &s = serverState();
    QMutexLocker lock(&s.mutex);
    s.kept.clear();
    s.keptOnDay = QDate();
}

void SetCalendarClock(std::function<QDate()> clock)
{
    auto &s = serverState();
    QMutexLocker lock(&s.mutex);
    s.clock = std::move(clock);
}

QDate CalendarToday()
{
    auto &s = serverState();
    std::function<QDate()> clock;
    {
        QMutexLocker lock(&s.mutex);
        clock = s.clock;
    }
    return clock ? clock() : QDate::currentDate();
}

QString ServerDate(const QString &mode)
{
    auto &s = serverState();
    const QDate today = CalendarToday();
    QString kept;
    std::function<void(const QString &, const QString &)> failure;
    {
        QMutexLocker lock(&s.mutex);
        if (s.kept.isEmpty() || s.keptOnDay != today) {
            s.kept.clear();
            std::optional<QDate> server;
            if (s.source)
                server = s.source->serverCurrentDate();
            if (server && server->isValid()) {
                s.kept = ShamsiStorageText(ShamsiFromQDate(*server));
                s.keptOnDay = today;
            } else {
                failure = s.failure;
            }
        }
        kept = s.kept;
    }
    if (kept.isEmpty()) {
        const QString title = QStringLiteral("????? ?????");
        const QString text = QStringLiteral("??? ?? ???? ????? ?????");
        if (failure)
            failure(title, text);
        else
            qWarning().noquote() << title << text;
        return QString();
    }
    if (mode.compare(QLatin1String("Full"), Qt::CaseInsensitive) == 0)
        return InsertDateSlashes(kept);
    if (mode.compare(QLatin1String("SysYear"), Qt::CaseInsensitive) == 0)
        return kept.left(4);
    return kept;
}

// ---- structured dates ----------------------------------------------------------

bool ShamsiDate::isValid() const
{
    return year >= 1 && month >= 1 && month <= 12 && day >= 1 && day <= ShamsiMonthDays(month, IsShamsiLeap(year));
}

std::optional<ShamsiDate> ParseShamsiDate(QStringView text)
{
    const QStringView t = text.trimmed();
    ShamsiDate date;
    if (t.contains(QLatin1Char('/'))) {
        const qsizetype a = t.indexOf(QLatin1Char('/'));
        const qsizetype b = t.indexOf(QLatin1Char('/'), a + 1);
        if (b < 0 || t.indexOf(QLatin1Char('/'), b + 1) >= 0)
            return std::nullopt;
        const QStringView ys = t.left(a).trimmed();
        const QStringView ms = t.mid(a + 1, b - a - 1).trimmed();
        const QStringView ds = t.mid(b + 1).trimmed();
        if ((ys.size() != 2 && ys.size() != 4) || ms.size() > 2 || ds.size() > 2)
            return std::nullopt;
        if (!readNumber(ys, date.year) || !readNumber(ms, date.month) || !readNumber(ds, date.day))
            return std::nullopt;
        if (ys.size() == 2)
            date.year += 1300;
    } else if (!readCompact(t, 1300, date.year, date.month, date.day)) {
        return std::nullopt;
    }
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool IsValidShamsiDate(QStringView text) { return ParseShamsiDate(text).has_value(); }

QString ShamsiStorageText(const ShamsiDate &date)
{
    if (!date.isValid())
        return QString();
    return formatDate(date.year, date.month, date.day, true);
}

QString ShamsiDisplayText(QStringView stored)
{
    const auto date = ParseShamsiDate(stored);
    if (!date)
        return QString();
    return InsertDateSlashes(ShamsiStorageText(*date));
}

ShamsiDate ShamsiFromQDate(const QDate &date)
{
    ShamsiDate s;
    if (!date.isValid())
        return s;
    // Julian day 1721426 is 1 January of year 1, Gregorian day number 1.
    DayNumberToShamsi(date.toJulianDay() - 1721425, s.year, s.month, s.day);
    return s;
}

QDate QDateFromShamsi(const ShamsiDate &date)
{
    if (!date.isValid())
        return QDate();
    return QDate::fromJulianDay(ShamsiDayNumber(date.year, date.month, date.day) + kShamsiToGregorianOffset + 1721425);
}
