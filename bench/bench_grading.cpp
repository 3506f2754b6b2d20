// The grading run (SP_Calc_RotbehBandi: every active employee's points,
// rank and rank wage as of a date) on the sample database against the bare
// queries that read the same inputs, in the same run:
//   bare queries  the latest salary decree of every active employee, the
//                 degrees, the related previous work, the plan's posts and
//                 requirements, the wage rows and the base values, each read
//                 to its last row and nothing else;
//   program       the procedure as the grading screen calls it, its rows
//                 ready for the grid.
// Ratio: program / bare queries; goal at most 2x. One iteration a run,
// three runs, the medians compared.
//
// The sample database is the one of bench/bench_data.h (BENCH_DATA, or
// BENCH_EMPLOYEES employees, default 100000, made once and kept).

#include "bench/bench_data.h"
#include "bench/ratio_reporter.h"
#include "db/connection.h"
#include "db/rowset.h"
#include "calendar/shamsi.h"
#include "grading/gradingrules.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<Connection> gPersonnel;
QString gDate;

void BM_Program_Grading(benchmark::State &state)
{
    for (auto _ : state) {
        const RowSet rows = gPersonnel->SPRecordset(QStringLiteral("SP_Calc_RotbehBandi"), {gDate, 0});
        state.counters["rows"] = rows.size();
        benchmark::DoNotOptimize(rows.rows.size());
    }
}

qint64 readAll(const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q = gPersonnel->exec(sql, binds);
    qint64 n = 0;
    const int columns = q.record().count();
    while (q.next())
        for (int i = 0; i < columns; ++i)
            n += q.value(i).isValid() ? 1 : 0;
    return n;
}

void BM_Bare_Queries(benchmark::State &state)
{
    for (auto _ : state) {
        qint64 n = 0;
        n += readAll(QStringLiteral("SELECT PrefIntValue1, PrefIntValue2 FROM PreferenceRotbeBandi WHERE PrefKey = ?"),
                     {QStringLiteral("SabeghKarMortabetBaGrooh")});
        n += readAll(QStringLiteral("SELECT MadrakId, Madrak FROM tblMadrak"));
        n += readAll(QStringLiteral("SELECT tahsilid, tahsilname FROM tahsil"));
        n += readAll(QStringLiteral("SELECT j.jobid, j.groupjob, po.jobcode FROM jobs j LEFT JOIN Post po ON po.pkid = j.postid"));
        n += readAll(QStringLiteral("SELECT jobcode, jobgroup, tahsilid, tajrobe FROM jobattribute WHERE Attrstatus = 1 ORDER BY pkid"));
        n += readAll(QStringLiteral("SELECT w.StekhdamID, w.Groupid, w.Emtiaz, w.Zarib, w.Rotbe FROM Mozd_E_Shoghl w "
                                    "INNER JOIN Stekhdam s ON s.stekhdamid = w.StekhdamID "
                                    "WHERE s.InPayroll = 1 AND w.dateActive <= ? ORDER BY w.StekhdamID, w.Groupid, w.dateActive, w.pkid"),
                     {gDate});
        n += readAll(QStringLiteral("SELECT PersonelID, MAX(AkharinMadrak) FROM SavabeqTahsili WHERE ReciveDate <= ? GROUP BY PersonelID"), {gDate});
        n += readAll(QStringLiteral("SELECT Personelid, Sabeghe, DarSadSabeghe FROM SabeqehKAreQabli WHERE MortabetBaSherkat = 1"));
        n += readAll(QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, p.HireDate, a.JobID, a.Rotbeh, a.Rotbeh_New, a.StekhdamID "
                                    "FROM personel p INNER JOIN Ahkam a ON a.AhkamId = "
                                    "(SELECT a2.AhkamId FROM Ahkam a2 WHERE a2.PersonelID = p.Personelid AND a2.IsPersonel = 0 AND a2.DateStart <= ? "
                                    "ORDER BY a2.DateStart DESC, a2.AhkamId DESC LIMIT 1) "
                                    "WHERE p.Status = 1 ORDER BY p.Personelid"),
                     {gDate});
        benchmark::DoNotOptimize(n);
    }
}

double timeOf(const RatioReporter &reporter, const std::string &prefix)
{
    const auto endsWith = [](const std::string &s, const std::string &end) {
        return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
    };
    for (const auto &[name, ms] : reporter.adjusted)
        if (name.rfind(prefix, 0) == 0 && endsWith(name, "_median"))
            return ms;
    for (const auto &[name, ms] : reporter.adjusted)
        if (name.rfind(prefix, 0) == 0 && !endsWith(name, "_mean") && !endsWith(name, "_stddev") && !endsWith(name, "_cv"))
            return ms;
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gPersonnel = provisioning::open(benchDatabase(), DatabaseKind::Personnel);
    RegisterGradingProcedures();
    gDate = qEnvironmentVariable("BENCH_GRADING_DATE");
    if (gDate.isEmpty())
        gDate = TodayShamsi(QStringLiteral("LONG"));
    {
        const std::vector<GradingRow> rows = ComputeGrading(*gPersonnel, gDate);
        int ranked = 0, promoted = 0;
        for (const GradingRow &r : rows) {
            ranked += r.rotbeh > 0 ? 1 : 0;
            promoted += r.enabled ? 1 : 0;
        }
        std::printf("grading as of %s: %d employees graded, %d with a rank, %d promoted\n", qPrintable(gDate), int(rows.size()), ranked, promoted);
    }
    for (const auto &[name, fn] : std::vector<std::pair<const char *, void (*)(benchmark::State &)>>{
             {"BM_Program_Grading", BM_Program_Grading}, {"BM_Bare_Queries", BM_Bare_Queries}})
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double program = timeOf(reporter, "BM_Program_Grading/"), bare = timeOf(reporter, "BM_Bare_Queries/");
    if (program > 0 && bare > 0)
        std::printf("\n%-40s program %8.0f ms, bare queries %8.0f ms, ratio %5.2fx (goal <= 2x)\n", "grading run:", program, bare, program / bare);
    benchmark::Shutdown();
    gPersonnel.reset();
    return 0;
}
