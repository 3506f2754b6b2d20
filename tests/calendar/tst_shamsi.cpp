/*
 * Tests the Shamsi (Solar Hijri) calendar functions: leap rules, text conversion in long and short
 * forms, weekdays, day arithmetic, slashes and parsing. Dates link through two day-number scales,
 * one per calendar, that differ by kShamsiToGregorianOffset. Sweeps over the Gregorian years 700
 * to 2700, and a day-by-day check against Qt's Jalali calendar, test the arithmetic as a whole.
 * The calendar clock, the server date source and the failure handler are process-wide hooks. Each
 * test that sets one restores it before returning, so later tests see the real clock and no
 * server.
 */
#include "calendar/shamsi.h"

#include <QCalendar>
#include <QtTest>

namespace {

// Server date source for the tests: it returns whatever is stored in date and counts each query,
// so a test can see when ServerDate asks again. An empty date makes the query fail.
class FakeServer : public ServerDateSource {
public:
    std::optional<QDate> date;
    // Number of serverCurrentDate calls so far; the caching tests compare it to see whether a kept
    // date was reused.
    int calls = 0;
    std::optional<QDate> serverCurrentDate() override
    {
        ++calls;
        return date;
    }
};

} // namespace

class TestShamsi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // InitCalendarTables is called once, before the first test function and so ahead of every
    // conversion below.
    void initTestCase() { InitCalendarTables(); }

    void leapYears_data();
    void leapYears();
    void leapCountUpTo();
    void yearEnds();
    void textConversions_data();
    void textConversions();
    void formatArgumentIsNormalisedInPlace();
    void weekdays();
    void daysBetween();
    void addAndSubtract();
    void slashes_data();
    void slashes();
    void invalidTextsGiveEmptyResults_data();
    void invalidTextsGiveEmptyResults();
    void parseAndDisplay_data();
    void parseAndDisplay();
    void roundTripGregorian700To2700();
    void gregorianSideAgreesWithQDate();
    void crossCheckWithQtJalali();
    void todayFollowsTheClock();
    void serverDateKeptForTheDayOnly();
    void serverDateFailure();
};

void TestShamsi::leapYears_data()
{
    // Rows by year mod 33: remainders 1, 13, 17 and 22 are leap (1387, 1399, 1403, 1408), while 0,
    // 14 and 18 are common (1386, 1400, 1404).
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("leap");
    QTest::newRow("1403 (mod 33 = 17)") << 1403 << 1;
    QTest::newRow("1399") << 1399 << 1;
    QTest::newRow("1400") << 1400 << 0;
    QTest::newRow("1404") << 1404 << 0;
    QTest::newRow("1408 (mod 33 = 22)") << 1408 << 1;
    QTest::newRow("1387 (mod 33 = 1)") << 1387 << 1;
    QTest::newRow("1386") << 1386 << 0;
}

void TestShamsi::leapYears()
{
    QFETCH(int, year);
    QFETCH(int, leap);
    QCOMPARE(IsShamsiLeap(year), leap);
    // Esfand, month 12, has 29 + leap days: 30 in 1403, 29 in 1404.
    QCOMPARE(ShamsiMonthDays(12, IsShamsiLeap(year)), 29 + leap);
    // The Gregorian rule is checked on every row, whatever the year: 2000 (divisible by 400) is
    // leap, 1900 (by 100 only) is not, and 2024 (by 4) is.
    QCOMPARE(IsGregorianLeap(2000), 1);
    QCOMPARE(IsGregorianLeap(1900), 0);
    QCOMPARE(IsGregorianLeap(2024), 1);
}

void TestShamsi::leapCountUpTo()
{
    // ShamsiLeapYearsUpTo counts leap years from 1 through n inclusive. Year 1 is itself leap (1
    // gives 1), a full 33-year cycle holds 8, and year 33 adds none. For 1387 = 42 × 33 + 1 that
    // gives 42 × 8 + 1 = 337.
    QCOMPARE(ShamsiLeapYearsUpTo(32), 8);
    QCOMPARE(ShamsiLeapYearsUpTo(33), 8);
    QCOMPARE(ShamsiLeapYearsUpTo(1387), 337);
    QCOMPARE(ShamsiLeapYearsUpTo(0), 0);
    QCOMPARE(ShamsiLeapYearsUpTo(1), 1);
}

void TestShamsi::yearEnds()
{
    int y, m, d;
    // Last day of the leap year 1403 is 30 Esfand, not 1 Farvardin 1404.
    const qint64 lastOf1403 = ShamsiDayNumber(1403, 12, 30) + kShamsiToGregorianOffset;
    // The Shamsi day number plus kShamsiToGregorianOffset is what DayNumberToShamsi reads. Further
    // down, the Gregorian side subtracts the same offset before DayNumberToGregorian. So each
    // converter takes a number on the other calendar's scale.
    DayNumberToShamsi(lastOf1403, y, m, d);
    QCOMPARE(QList<int>({y, m, d}), QList<int>({1403, 12, 30}));
    // One day later must roll over into the new year; an error in the leap rule would show here as
    // a year ending a day early or late.
    DayNumberToShamsi(lastOf1403 + 1, y, m, d);
    QCOMPARE(QList<int>({y, m, d}), QList<int>({1404, 1, 1}));
    // A common year ends on 29 Esfand.
    DayNumberToShamsi(ShamsiDayNumber(1402, 12, 29) + kShamsiToGregorianOffset + 1, y, m, d);
    QCOMPARE(QList<int>({y, m, d}), QList<int>({1403, 1, 1}));
    // Gregorian side: 31 December of a leap year, then 1 January.
    DayNumberToGregorian(GregorianDayNumber(2024, 12, 31) - kShamsiToGregorianOffset, y, m, d);
    QCOMPARE(QList<int>({y, m, d}), QList<int>({2024, 12, 31}));
    // Adding one day after 31 December 2024 on the Shamsi scale must reach 1 January 2025.
    DayNumberToGregorian(GregorianDayNumber(2024, 12, 31) - kShamsiToGregorianOffset + 1, y, m, d);
    QCOMPARE(QList<int>({y, m, d}), QList<int>({2025, 1, 1}));
}

void TestShamsi::textConversions_data()
{
    QTest::addColumn<QString>("gregorian");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("shamsi");
    // Only "LONG", in any letter case, gives eight characters. An empty format, "SHORT" or
    // anything else such as "dd/mm" gives six, dropping the first two year digits: 14000101
    // becomes 000101.
    QTest::newRow("1400/01/01") << "20210321" << "LONG" << "14000101";
    QTest::newRow("1403/12/30 leap end") << "20250320" << "LONG" << "14031230";
    QTest::newRow("1404/01/01") << "20250321" << "long" << "14040101";
    QTest::newRow("short format") << "20210321" << "" << "000101";
    // A six-character Gregorian text is read as 19yy: 790211 is 11 February 1979, which is
    // 1357/11/22.
    QTest::newRow("six-char Gregorian is 19yy") << "790211" << "LONG" << "13571122";
    QTest::newRow("1388/01/01") << "20090321" << "LONG" << "13880101";
    QTest::newRow("1357/11/22") << "19790211" << "SHORT" << "571122";
    QTest::newRow("unknown format is short") << "20210321" << "dd/mm" << "000101";
}

void TestShamsi::textConversions()
{
    QFETCH(QString, gregorian);
    QFETCH(QString, format);
    QFETCH(QString, shamsi);
    QCOMPARE(GregorianToShamsi(gregorian, format), shamsi);
    // The way back, long form (a short Gregorian text cannot be compared: 19yy).
    if (shamsi.size() == 8 && gregorian.size() == 8)
        QCOMPARE(ShamsiToGregorian(shamsi, QStringLiteral("LONG")), gregorian);
    // Six-character Solar Hijri texts are years of the 1300s: 010101 is 1301/01/01.
    QCOMPARE(ShamsiToGregorian(QStringLiteral("010101"), QStringLiteral("LONG")),
             ShamsiToGregorian(QStringLiteral("13010101"), QStringLiteral("LONG")));
}

void TestShamsi::formatArgumentIsNormalisedInPlace()
{
    // An empty format comes back rewritten as "SHORT", and a lower-case one as "LONG". A caller
    // that passes a variable sees the normalised name afterwards.
    QString empty;
    GregorianToShamsi(QStringLiteral("20210321"), empty);
    QCOMPARE(empty, QStringLiteral("SHORT"));
    QString lower = QStringLiteral("long");
    // TodayShamsi normalises the same way, and its long form has eight characters whatever today
    // is.
    QCOMPARE(TodayShamsi(lower).size(), 8);
    QCOMPARE(lower, QStringLiteral("LONG"));
}

void TestShamsi::weekdays()
{
    // 1 Farvardin 1388 was a Saturday.
    QCOMPARE(WeekdayOfShamsi(QStringLiteral("13880101")), QStringLiteral("0"));
    // With no format, the weekday comes back as an index text, with Saturday as "0". The
    // six-character 880101 is read as 1388.
    QCOMPARE(WeekdayOfShamsi(QStringLiteral("880101"), QString()), QStringLiteral("0"));
    QCOMPARE(WeekdayOfShamsi(QStringLiteral("13880101"), QStringLiteral("LONG")), QStringLiteral("شنبه"));
    // 1 Farvardin 1400 = Sunday 21 March 2021.
    QCOMPARE(WeekdayIndexOfShamsi(u"14000101"), 1);
    // WeekdayIndexOfShamsi counts from Saturday = 0, so 1 Farvardin 1400, a Sunday, gives 1.
    QCOMPARE(WeekdayOfShamsi(QStringLiteral("14000101"), QStringLiteral("LONG")), QStringLiteral("يكشنبه"));
    // Tuesday carries a zero-width non-joiner after "سه".
    QCOMPARE(WeekdayName(3), QStringLiteral("سه\u200Cشنبه"));
    // Index 6 is Friday, the last day of the Saturday-based week.
    QCOMPARE(WeekdayName(6), QStringLiteral("جمعه"));
    // Every day agrees with QDate's day of the week (Monday 1 .. Sunday 7).
    for (int offset = 0; offset < 30; ++offset) {
        // Thirty consecutive days from 1 Farvardin 1403, each as a long text that ParseShamsiDate
        // must accept.
        const QString s = ShamsiAddDays(QStringLiteral("14030101"), offset, QStringLiteral("LONG"));
        const QDate g = QDateFromShamsi(*ParseShamsiDate(s));
        // (dayOfWeek + 1) % 7 maps QDate's Monday 1 .. Sunday 7 onto the Saturday-based index:
        // Saturday 6 gives 0, Sunday 7 gives 1, Monday 1 gives 2.
        QCOMPARE((g.dayOfWeek() + 1) % 7, WeekdayIndexOfShamsi(s));
    }
}

void TestShamsi::daysBetween()
{
    // a and b are variables because ShamsiDaysBetween rewrites the texts it is given.
    QString a = QStringLiteral("88/01/01");
    QString b = QStringLiteral("1388/01/10");
    // The short 88 is read as 1388, so 1 to 10 Farvardin gives 9.
    QCOMPARE(ShamsiDaysBetween(a, b), std::optional<int>(9));
    // The caller's texts lose their slashes.
    QCOMPARE(a, QStringLiteral("880101"));
    QCOMPARE(b, QStringLiteral("13880110"));
    // A later first date gives a negative count. From 1399/12/30 it is 1 day to 1400/01/01, then
    // 365 + 365 + 365 + 366 days for 1400..1403 (1403 is leap): 1462 in all.
    QCOMPARE(ShamsiDaysBetween(QStringLiteral("14040101"), QStringLiteral("13991230")), std::optional<int>(-1462));
    QCOMPARE(ShamsiDaysBetween(QStringLiteral("14031230"), QStringLiteral("14040101")), std::optional<int>(1));
    // A blank date from an empty date box is not a date.
    QCOMPARE(ShamsiDaysBetween(QStringLiteral("      "), QStringLiteral("14040101")), std::nullopt);
    // Blank or empty texts give std::nullopt, not a count.
    QCOMPARE(ShamsiDaysBetween(QString(), QStringLiteral("14040101")), std::nullopt);
}

void TestShamsi::addAndSubtract()
{
    // Adding zero still turns a six-character text into the long form.
    QCOMPARE(ShamsiAddDays(QStringLiteral("880101"), 0, QStringLiteral("LONG")), QStringLiteral("13880101"));
    // Common 1402 ends on 29 Esfand, while leap 1403 goes on to 30 Esfand.
    QCOMPARE(ShamsiAddDays(QStringLiteral("14021229"), 1, QStringLiteral("LONG")), QStringLiteral("14030101"));
    QCOMPARE(ShamsiAddDays(QStringLiteral("14031229"), 1, QStringLiteral("LONG")), QStringLiteral("14031230"));
    QCOMPARE(ShamsiSubtractDays(QStringLiteral("14040101"), 1, QStringLiteral("LONG")), QStringLiteral("14031230"));
    // 1400 is common, so 365 days reach 1401/01/01, and the empty format gives the short 010101.
    QCOMPARE(ShamsiAddDays(QStringLiteral("14000101"), 365, QString()), QStringLiteral("010101"));
    // 16-bit offsets are what the callers pass; the largest ones work too.
    const qint16 big = 32767;
    // 32767 days, the largest qint16, take 1300/01/01 about 89 years on. Counting back and
    // subtracting must both undo the step exactly.
    const QString far = ShamsiAddDays(QStringLiteral("13000101"), big, QStringLiteral("LONG"));
    QCOMPARE(ShamsiDaysBetween(QStringLiteral("13000101"), far), std::optional<int>(32767));
    QCOMPARE(ShamsiSubtractDays(far, big, QStringLiteral("LONG")), QStringLiteral("13000101"));
}

void TestShamsi::slashes_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("compacted");
    // CompactSlashedDate trims the text, drops spaces around the slashes and pads a one-digit
    // month or day to two digits. It leaves a two-digit year as it is.
    QTest::newRow("long") << "1403/12/30" << "14031230";
    QTest::newRow("one-digit parts") << " 1403/1/5 " << "14030105";
    QTest::newRow("spaces inside") << "1403 / 2 / 15" << "14030215";
    QTest::newRow("short year kept") << "88/1/1" << "880101";
    // Fewer than two slashes, including an empty text, give "#Error".
    QTest::newRow("one slash") << "1403/12" << "#Error";
    QTest::newRow("no slash") << "14031230" << "#Error";
    QTest::newRow("empty") << "" << "#Error";
}

void TestShamsi::slashes()
{
    QFETCH(QString, input);
    QFETCH(QString, compacted);
    QCOMPARE(CompactSlashedDate(input), compacted);
    // These fixed checks run on every data row. InsertDateSlashes splits eight characters 4/2/2
    // and six characters 2/2/2, and leaves empty text empty.
    QCOMPARE(InsertDateSlashes(QStringLiteral("14031230")), QStringLiteral("1403/12/30"));
    QCOMPARE(InsertDateSlashes(QStringLiteral("880101")), QStringLiteral("88/01/01"));
    QCOMPARE(InsertDateSlashes(QString()), QString());
}

void TestShamsi::invalidTextsGiveEmptyResults_data()
{
    QTest::addColumn<QString>("text");
    // Every function below refuses each of these texts: blanks, a letter, a month outside 1..12,
    // seven characters, a slashed text (they take compact text only) and all zeros.
    QTest::newRow("blanks") << "      ";
    QTest::newRow("letters") << "14a30101";
    QTest::newRow("month 13") << "14031301";
    QTest::newRow("month 0") << "14030001";
    QTest::newRow("seven chars") << "1403010";
    QTest::newRow("slashed") << "1403/01/01";
    QTest::newRow("zeros") << "000000";
}

void TestShamsi::invalidTextsGiveEmptyResults()
{
    QFETCH(QString, text);
    // A refusal shows as an empty text, or as -1 for the weekday index.
    QVERIFY(ShamsiToGregorian(text, QStringLiteral("LONG")).isEmpty());
    QVERIFY(ShamsiAddDays(text, 3, QStringLiteral("LONG")).isEmpty());
    QVERIFY(WeekdayOfShamsi(text, QStringLiteral("LONG")).isEmpty());
    QCOMPARE(WeekdayIndexOfShamsi(text), -1);
    QVERIFY(GregorianToShamsi(text, QStringLiteral("LONG")).isEmpty());
}

void TestShamsi::parseAndDisplay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored"); // empty: not a date
    // ParseShamsiDate takes compact or slashed text with six or eight digits, in ASCII, Persian or
    // Arabic-Indic digits, and reads a two-digit year as 13yy.
    QTest::newRow("stored") << "14030105" << "14030105";
    QTest::newRow("old six") << "880101" << "13880101";
    QTest::newRow("slashed long") << "1403/1/5" << "14030105";
    QTest::newRow("slashed short") << "88/12/29" << "13881229";
    QTest::newRow("persian digits") << QStringLiteral("۱۴۰۳/۰۱/۰۵") << "14030105";
    QTest::newRow("arabic-indic digits") << QStringLiteral("١٤٠٣٠١٠٥") << "14030105";
    // Month lengths are checked: Esfand has a 30th day only in a leap year, month 7 stops at 30
    // and month 6 has 31.
    QTest::newRow("30 Esfand leap") << "1403/12/30" << "14031230";
    QTest::newRow("30 Esfand common") << "1402/12/30" << "";
    QTest::newRow("31 Mehr") << "1403/07/31" << "";
    QTest::newRow("31 Shahrivar") << "1403/06/31" << "14030631";
    QTest::newRow("day 0") << "14030100" << "";
    QTest::newRow("three slashes") << "1403/01/01/" << "";
    QTest::newRow("empty") << "" << "";
}

void TestShamsi::parseAndDisplay()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    const auto date = ParseShamsiDate(text);
    // A date is expected exactly when the row gives a stored form.
    QCOMPARE(date.has_value(), !stored.isEmpty());
    if (date) {
        // ShamsiStorageText writes the eight-character form, and ShamsiDisplayText of that form
        // must equal the slashed text.
        QCOMPARE(ShamsiStorageText(*date), stored);
        QCOMPARE(ShamsiDisplayText(stored), InsertDateSlashes(stored));
    }
}

void TestShamsi::roundTripGregorian700To2700()
{
    // Every day number from 700-01-01 to 2700-12-31 is checked four ways. The Shamsi date must be
    // valid, and ShamsiDayNumber must map it back. It must directly follow the previous day's
    // date, and the Gregorian side must round-trip too.
    const qint64 first = GregorianDayNumber(700, 1, 1);
    const qint64 last = GregorianDayNumber(2700, 12, 31);
    // previous = -1 means there is no earlier day yet, so the first day skips the succession
    // check.
    qint64 previous = -1;
    int py = 0, pm = 0, pd = 0;
    for (qint64 g = first; g <= last; ++g) {
        int y, m, d;
        DayNumberToShamsi(g, y, m, d);
        // Validity uses that year's month length, so 30 Esfand passes only in leap years; each
        // failure names the day number and the dates involved.
        if (m < 1 || m > 12 || d < 1 || d > ShamsiMonthDays(m, IsShamsiLeap(y)))
            QFAIL(qPrintable(QStringLiteral("day %1 gives %2/%3/%4").arg(g).arg(y).arg(m).arg(d)));
        const qint64 s = ShamsiDayNumber(y, m, d);
        if (s + kShamsiToGregorianOffset != g)
            QFAIL(qPrintable(QStringLiteral("day %1 -> %2/%3/%4 -> %5").arg(g).arg(y).arg(m).arg(d).arg(s)));
        // Consecutive days are consecutive dates.
        if (previous >= 0) {
            // The only allowed successors: the next day in the same month, day 1 of the next
            // month, or 1 Farvardin of the next year.
            const bool next = (y == py && m == pm && d == pd + 1) || (y == py && m == pm + 1 && d == 1)
                || (y == py + 1 && m == 1 && d == 1);
            if (!next)
                QFAIL(qPrintable(QStringLiteral("day %1 follows %2/%3/%4 with %5/%6/%7")
                                     .arg(g).arg(py).arg(pm).arg(pd).arg(y).arg(m).arg(d)));
        }
        int gy, gm, gd;
        DayNumberToGregorian(s, gy, gm, gd);
        if (GregorianDayNumber(gy, gm, gd) != g)
            QFAIL(qPrintable(QStringLiteral("Gregorian day %1 back as %2-%3-%4").arg(g).arg(gy).arg(gm).arg(gd)));
        previous = g;
        py = y;
        pm = m;
        pd = d;
    }
}

void TestShamsi::gregorianSideAgreesWithQDate()
{
    const QDate first(700, 1, 1);
    const QDate last(2700, 12, 31);
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        // QDate's Julian day minus 1721425 must equal GregorianDayNumber for the same date, which
        // ties the Gregorian scale to QDate over the whole range.
        const qint64 g = d.toJulianDay() - 1721425;
        if (GregorianDayNumber(d.year(), d.month(), d.day()) != g)
            QFAIL(qPrintable(d.toString(Qt::ISODate)));
        int y, m, dd;
        // Subtracting the offset gives the Shamsi-scale number that DayNumberToGregorian reads,
        // and the result must be d again.
        DayNumberToGregorian(g - kShamsiToGregorianOffset, y, m, dd);
        if (QDate(y, m, dd) != d)
            QFAIL(qPrintable(d.toString(Qt::ISODate)));
    }
}

void TestShamsi::crossCheckWithQtJalali()
{
    // Every day of 1300..1435, to the day.
    const QCalendar jalali(QCalendar::System::Jalali);
    // Years with any day on which Qt's Jalali calendar disagrees. They are collected rather than
    // failing at once, so the message can give how many years differ and the first one.
    QSet<int> differingYears;
    int days = 0;
    for (int year = 1300; year <= 1435; ++year) {
        const bool leapHere = IsShamsiLeap(year);
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= ShamsiMonthDays(month, leapHere); ++day) {
                ++days;
                const QDate g = QDateFromShamsi(ShamsiDate{year, month, day});
                const QCalendar::YearMonthDay qt = jalali.partsFromDate(g);
                if (qt.year != year || qt.month != month || qt.day != day)
                    differingYears.insert(year);
            }
        }
    }
    // The days visited must match the span of day numbers from 1300/01/01 to 1436/01/01, so
    // ShamsiMonthDays and ShamsiDayNumber agree on every year's length.
    QCOMPARE(days, int(ShamsiDayNumber(1436, 1, 1) - ShamsiDayNumber(1300, 1, 1)));
    QList<int> years = differingYears.values();
    // Sorted so that value(0) is the earliest differing year; value(0) gives 0 on an empty list,
    // but the message is used only when the check fails.
    std::sort(years.begin(), years.end());
    QVERIFY2(years.isEmpty(), qPrintable(QStringLiteral("Qt's Jalali calendar differs in %1 years, the first %2")
                                             .arg(years.size()).arg(years.value(0))));
}

void TestShamsi::todayFollowsTheClock()
{
    // SetCalendarClock replaces today's date with the function's result. 20 March 2025 is 30
    // Esfand 1403, and the next day is 1 Farvardin 1404.
    SetCalendarClock([] { return QDate(2025, 3, 20); });
    QCOMPARE(TodayShamsi(QStringLiteral("LONG")), QStringLiteral("14031230"));
    SetCalendarClock([] { return QDate(2025, 3, 21); });
    QCOMPARE(TodayShamsi(QStringLiteral("LONG")), QStringLiteral("14040101"));
    // Without a format, TodayShamsi gives the short form.
    QCOMPARE(TodayShamsi(), QStringLiteral("040101"));
    // An empty function restores the real clock for the remaining tests.
    SetCalendarClock({});
    QCOMPARE(TodayShamsi(QStringLiteral("LONG")), ShamsiStorageText(ShamsiFromQDate(QDate::currentDate())));
}

void TestShamsi::serverDateKeptForTheDayOnly()
{
    FakeServer server;
    server.date = QDate(2021, 3, 21);
    QDate workstationDay(2021, 3, 21);
    // The clock captures workstationDay by reference, so moving that variable later changes what
    // the calendar treats as today.
    SetCalendarClock([&] { return workstationDay; });
    SetServerDateSource(&server);
    // "Full" gives the slashed long form, "SysYear" only the year, and an empty format the compact
    // long form.
    QCOMPARE(ServerDate(QStringLiteral("Full")), QStringLiteral("1400/01/01"));
    QCOMPARE(ServerDate(QStringLiteral("SysYear")), QStringLiteral("1400"));
    QCOMPARE(ServerDate(QStringLiteral("")), QStringLiteral("14000101"));
    // Three formats but only one query: the server's date is kept for the workstation's current
    // day.
    QCOMPARE(server.calls, 1);
    // Past midnight the server is asked again.
    workstationDay = workstationDay.addDays(1);
    server.date = QDate(2021, 3, 22);
    // A new workstation day forces exactly one more query; "full" in lower case is accepted.
    QCOMPARE(ServerDate(QStringLiteral("full")), QStringLiteral("1400/01/02"));
    QCOMPARE(server.calls, 2);
    // server lives on this stack frame and the clock captures a local, so both hooks are cleared
    // before returning.
    SetServerDateSource(nullptr);
    SetCalendarClock({});
}

void TestShamsi::serverDateFailure()
{
    // date is left empty, so every query fails until it is set.
    FakeServer server; // returns no date
    QStringList shown;
    // The handler receives a title and a message; the test records both instead of showing them.
    SetServerDateFailureHandler([&](const QString &title, const QString &text) { shown << title << text; });
    SetServerDateSource(&server);
    // A failed query gives an empty text and one call of the handler.
    QCOMPARE(ServerDate(QStringLiteral("Full")), QString());
    QCOMPARE(shown, QStringList({QStringLiteral("????? ?????"), QStringLiteral("??? ?? ???? ????? ?????")}));
    // Nothing is kept: the next call asks again and then succeeds.
    server.date = QDate(2025, 3, 20);
    QCOMPARE(ServerDate(QStringLiteral("SysYear")), QStringLiteral("1403"));
    // Two queries in all: the failure was not kept, so the next call asked the server again.
    QCOMPARE(server.calls, 2);
    SetServerDateSource(nullptr);
    // Both hooks are reset so that the stack-held server and the captured list are not used after
    // return.
    SetServerDateFailureHandler({});
}

// QTEST_APPLESS_MAIN runs without creating an application object; nothing in these tests uses
// widgets or events.
QTEST_APPLESS_MAIN(TestShamsi)
#include "tst_shamsi.moc"
