// Gregorian <-> Solar Hijri conversion per call: our routines against Qt's
// Jalali calendar and ICU's Persian calendar, measured in the same run. The
// ratios at the end are what matter (absolute times vary with the machine).

#include "bench/ratio_reporter.h"
#include "calendar/shamsi.h"

#include <QCalendar>
#include <QDate>

#include <benchmark/benchmark.h>
#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// A spread of days over 1300..1430 visited in a fixed, non-sequential order so
// no implementation profits from a cache of the previous answer.
constexpr int kDays = 4096;
// Base day for every sampled date. dayAt adds an offset below 47600 to it, so all six conversion
// benchmarks visit the same days.
const qint64 kFirstDay = GregorianDayNumber(1921, 3, 21);

// Multiplying by 11701 and reducing modulo 47600 scatters consecutive indices over the span; for
// example, i = 5 gives 58505 % 47600 = 10905 days after kFirstDay.
qint64 dayAt(int i) { return kFirstDay + (static_cast<qint64>(i) * 11701) % 47600; }

void BM_Ours_ToShamsi(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        int y, m, d;
        // kDays is a power of two, so masking with kDays - 1 wraps the counter to 0..4095 without
        // a division, and the sequence of days repeats every 4096 iterations.
        DayNumberToShamsi(dayAt(i++ & (kDays - 1)), y, m, d);
        // Passing the sum of the parts to DoNotOptimize stops the compiler from dropping a
        // conversion whose outputs are otherwise unused.
        benchmark::DoNotOptimize(y + m + d);
    }
}

void BM_Qt_ToShamsi(benchmark::State &state)
{
    // Built once outside the loop, so only the per-date conversion is timed.
    const QCalendar jalali(QCalendar::System::Jalali);
    int i = 0;
    for (auto _ : state) {
        // The Qt path must first build a QDate through fromJulianDay, so adding the constant and
        // constructing the date count in its time.
        const QDate date = QDate::fromJulianDay(dayAt(i++ & (kDays - 1)) + 1721425);
        const auto parts = jalali.partsFromDate(date);
        benchmark::DoNotOptimize(parts.year + parts.month + parts.day);
    }
}

void BM_Icu_ToShamsi(benchmark::State &state)
{
    UErrorCode status = U_ZERO_ERROR;
    // createInstance adopts the cloned GMT zone. A zero-offset zone makes the midnight instants
    // computed below fall on the intended day.
    std::unique_ptr<icu::Calendar> cal(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("fa_IR@calendar=persian"), status));
    // If the ICU data lacks the Persian calendar, the benchmark is marked skipped instead of
    // timing failing calls, and main then prints no ratio for it.
    if (U_FAILURE(status)) {
        state.SkipWithError("ICU Persian calendar unavailable");
        return;
    }
    // Gregorian day number 719163 is 1 January 1970.
    int i = 0;
    for (auto _ : state) {
        // The day difference from the epoch times 86400000 ms gives the UDate that setTime takes;
        // for example, day 719164 becomes 86400000.0, midnight on 2 January 1970.
        const double millis = static_cast<double>(dayAt(i++ & (kDays - 1)) - 719163) * 86400000.0;
        cal->setTime(millis, status);
        const int y = cal->get(UCAL_YEAR, status);
        // ICU months count from zero, unlike ours and Qt's. That does not matter here, because
        // only the sum is kept.
        const int m = cal->get(UCAL_MONTH, status);
        const int d = cal->get(UCAL_DATE, status);
        benchmark::DoNotOptimize(y + m + d);
    }
}

void BM_Ours_FromShamsi(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        const int k = i++ & (kDays - 1);
        // Years run 1300..1429, months 1..12 and days 1..29; for example, k = 4095 gives 1365/4/7.
        // The Qt and ICU variants derive the same triples from k.
        const int y = 1300 + k % 130, m = 1 + k % 12, d = 1 + k % 29;
        int gy, gm, gd;
        // Two steps, date to day number and then day number to Gregorian parts, the reverse of the
        // ToShamsi path.
        DayNumberToGregorian(ShamsiDayNumber(y, m, d), gy, gm, gd);
        benchmark::DoNotOptimize(gy + gm + gd);
    }
}

void BM_Qt_FromShamsi(benchmark::State &state)
{
    const QCalendar jalali(QCalendar::System::Jalali);
    int i = 0;
    for (auto _ : state) {
        const int k = i++ & (kDays - 1);
        // Reading year(), month() and day() back makes Qt produce the Gregorian parts of the
        // Jalali date.
        const QDate date = jalali.dateFromParts(1300 + k % 130, 1 + k % 12, 1 + k % 29);
        benchmark::DoNotOptimize(date.year() + date.month() + date.day());
    }
}

void BM_Icu_FromShamsi(benchmark::State &state)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> persian(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("fa_IR@calendar=persian"), status));
    std::unique_ptr<icu::Calendar> gregorian(
        icu::Calendar::createInstance(icu::TimeZone::getGMT()->clone(), icu::Locale("en_US@calendar=gregorian"), status));
    // A single status is shared by both createInstance calls, so a failure in either one skips the
    // benchmark.
    if (U_FAILURE(status)) {
        state.SkipWithError("ICU calendars unavailable");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const int k = i++ & (kDays - 1);
        // clear() discards every field set or computed in the previous iteration, so only the
        // three fields set next determine the instant.
        persian->clear();
        // The month is k % 12 because ICU months are zero-based; this is the same month as 1 + k %
        // 12 in the other variants.
        persian->set(1300 + k % 130, k % 12, 1 + k % 29);
        // Handing the instant to a Gregorian calendar in the same zero-offset zone performs the
        // conversion without shifting the day.
        gregorian->setTime(persian->getTime(status), status);
        const int y = gregorian->get(UCAL_YEAR, status);
        const int m = gregorian->get(UCAL_MONTH, status);
        const int d = gregorian->get(UCAL_DATE, status);
        benchmark::DoNotOptimize(y + m + d);
    }
}

// The text routines the screens call, for scale.
void BM_Ours_TextToShamsi(benchmark::State &state)
{
    const QString format = QStringLiteral("LONG");
    const QString text = QStringLiteral("20250320");
    // The same text and format are used every iteration, so this times the string handling alone;
    // no ratio in main uses it.
    for (auto _ : state)
        benchmark::DoNotOptimize(GregorianToShamsi(text, format));
}

BENCHMARK(BM_Ours_ToShamsi);
BENCHMARK(BM_Qt_ToShamsi);
BENCHMARK(BM_Icu_ToShamsi);
BENCHMARK(BM_Ours_FromShamsi);
BENCHMARK(BM_Qt_FromShamsi);
BENCHMARK(BM_Icu_FromShamsi);
BENCHMARK(BM_Ours_TextToShamsi);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints other / ours for one pair. It skips the pair when either benchmark did not run or
    // ours has no positive time, which avoids dividing by zero.
    auto ratio = [&](const char *other, const char *ours) {
        const auto o = reporter.adjusted.find(other);
        const auto u = reporter.adjusted.find(ours);
        if (o == reporter.adjusted.end() || u == reporter.adjusted.end() || u->second <= 0)
            return;
        std::printf("ratio %-20s / %-20s = %6.2fx (ours faster when > 1)\n", other, ours, o->second / u->second);
    };
    std::printf("\n");
    ratio("BM_Icu_ToShamsi", "BM_Ours_ToShamsi");
    ratio("BM_Qt_ToShamsi", "BM_Ours_ToShamsi");
    ratio("BM_Icu_FromShamsi", "BM_Ours_FromShamsi");
    ratio("BM_Qt_FromShamsi", "BM_Ours_FromShamsi");
    // The goal is only printed; main returns 0 whatever the ratios are.
    std::printf("goal: at least 5x against ICU, at least 1x against Qt\n");
    benchmark::Shutdown();
    return 0;
}
