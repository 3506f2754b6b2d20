// The login-time checks on the sample database against the bare work they
// cannot avoid, in the same run:
//   program      every check as the login runs it (settings read, each
//                check's statements, the rules applied in C++, the lists
//                built), the post-permanence check included;
//   bare         each check's SELECTs with the same bound values, read into
//                rows, nothing else.
// Ratio: program / bare; goal at most 2x. Also the whole login part with the
// warning windows opened (read-only grids filled) in a main-window area, on
// the login's thread and as the main window runs it (the checks beside the
// screens on a connection of their own, timed until the last window is
// open): goal under two seconds. Then each check alone.
// One iteration a run, three runs, the medians compared.
//
// The sample database is the one of bench/bench_data.h (BENCH_DATA, or
// BENCH_EMPLOYEES employees, default 100000, made once and kept).

#include "alerts/alertchecks.h"
#include "alerts/frmalerts.h"
#include "bench/bench_data.h"
#include "bench/ratio_reporter.h"
#include "calendar/shamsi.h"
#include "db/connection.h"
#include "db/rowset.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<Connection> gPersonnel;
AlertContext gContext;

QString before(int days)
{
    const auto d = ParseShamsiDate(ShamsiAddDays(gContext.asOf, -days, QStringLiteral("LONG")));
    return d ? ShamsiStorageText(*d) : QString();
}

// Every check runs: the rights of an administrator, the small-child checks'
// view right, the post-permanence site.
int benchRight(const QString &item)
{
    return item == QLatin1String("AlarmFamilyOld") ? 8 : 15;
}

void BM_Program_AllChecks(benchmark::State &state)
{
    for (auto _ : state) {
        AlertContext x = LoadAlertContext(*gPersonnel, gContext.asOf);
        x.siteZ = true;
        int rows = 0;
        for (const AlertCheckInfo &info : AlertChecks())
            if (AlertGranted(info.check, x, benchRight))
                for (const AlertList &l : RunAlertCheck(*gPersonnel, info.check, x))
                    rows += static_cast<int>(l.rows.size());
        state.counters["rows"] = rows;
    }
}

// Each check's statements as they stand, bound the same way.
void BM_Bare_Queries(benchmark::State &state)
{
    const QString asOf = gContext.asOf, over18 = before(6570), hiredBy = before(365), from = before(gContext.newDecreeDays);
    const QString latest = QStringLiteral("(SELECT a.AhkamId FROM Ahkam a WHERE a.PersonelID = p.Personelid AND a.IsPersonel = 0 AND a.DateStart <= ? "
                                          "ORDER BY a.DateStart DESC, a.AhkamId DESC LIMIT 1)");
    QStringList keys = BirthdayWindowKeys(asOf);
    QStringList marks;
    QVariantList keyBinds;
    for (const QString &k : keys) {
        marks << QStringLiteral("?");
        keyBinds << k;
    }
    const std::vector<std::pair<QString, QVariantList>> statements{
        {QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, f.nameTakafol, f.familyTakafol, f.BirthDate, f.govahi18, f.dategovahi18 "
                        "FROM personel p INNER JOIN Family f ON f.Personelid = p.Personelid WHERE p.Status = 1 AND p.flagBimehOlad = 1 "
                        "AND f.Relation = 3 AND f.IsTakafol = 1 AND f.BirthDate <> '' AND f.BirthDate < ? AND (f.govahi18 <> 1 OR f.dategovahi18 < ?) "
                        "ORDER BY p.Personelid, f.BirthDate"),
         {over18, asOf}},
        {QStringLiteral("SELECT PrefInt1Value FROM Preferences WHERE LOWER(PreferenceKey) = 'dayalarmeetmamgharardad' ORDER BY PrefrenceId DESC"), {}},
        {QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, g.gararid, COALESCE(s.stekhdamname, ''), g.edate, g.signflag "
                        "FROM personel p LEFT JOIN Garardad g ON g.gararid = (SELECT l.gararid FROM Garardad l WHERE l.personelid = p.Personelid "
                        "ORDER BY l.Sdate DESC, l.gararid DESC LIMIT 1) LEFT JOIN Stekhdam s ON s.stekhdamid = g.stekhdamid WHERE p.Status = 1"),
         {}},
        {QStringLiteral("SELECT Personelid, PersOnelName, PersonelFamily, Hokm_no, Kindhokm, dateStart, SectionName FROM vwCheckNewHokm "
                        "WHERE ispersonel = 1 AND dateStart BETWEEN ? AND ? ORDER BY dateStart, Personelid, AhkamId"),
         {from, asOf}},
        {QStringLiteral("WITH x AS MATERIALIZED (SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, %1 AS LastAhkam "
                        "FROM personel p WHERE p.Status = 1 AND p.flagBimehOlad = 1 AND EXISTS (SELECT 1 FROM Family f WHERE f.Personelid = p.Personelid "
                        "AND f.Relation = 3 AND f.IsTakafol = 1 AND f.BirthDate <> '' AND f.BirthDate <= ? AND (f.BirthDate >= ? OR (f.govahi18 = 1 "
                        "AND f.dategovahi18 <> '' AND f.dategovahi18 >= ?)))) SELECT x.Personelid, x.PersOnelName, x.PersonelFamily FROM x WHERE x.LastAhkam IS NOT NULL AND NOT EXISTS (SELECT 1 FROM MazayaAhkam m "
                        "WHERE m.AhkamId = x.LastAhkam AND m.MazayaId = ? AND m.RiyalMazaya > 0) ORDER BY x.Personelid")
             .arg(latest),
         {asOf, asOf, over18, asOf, 2}},
        {QStringLiteral("WITH x AS MATERIALIZED (SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, "
                        "p.HireDate, %1 AS LastAhkam FROM personel p WHERE p.Status = 1 AND p.HireDate <> '' AND p.HireDate <= ?) "
                        "SELECT x.Personelid, x.PersOnelName, x.PersonelFamily, x.HireDate FROM x WHERE x.LastAhkam IS NOT NULL AND NOT EXISTS (SELECT 1 FROM MazayaAhkam m WHERE m.AhkamId = x.LastAhkam AND m.MazayaId = ? "
                        "AND m.RiyalMazaya > 0) ORDER BY x.Personelid")
             .arg(latest),
         {asOf, hiredBy, gContext.seniorityItem}},
        {QStringLiteral("SELECT p.Personelid, p.Jensiat, p.PersOnelName, p.PersonelFamily, p.BirthDate, COALESCE((SELECT s.sectionname FROM Ahkam a "
                        "INNER JOIN section s ON s.sectionid = a.SectionID WHERE a.PersonelID = p.Personelid ORDER BY a.DateStart DESC, a.AhkamId DESC "
                        "LIMIT 1), (SELECT s.sectionname FROM section s WHERE s.sectionid = p.Sectionid)) FROM personel p WHERE p.Status = 1 "
                        "AND p.BirthDate <> '' AND SUBSTR(p.BirthDate, 5, 4) IN (%1)")
             .arg(marks.join(QStringLiteral(", "))),
         keyBinds},
        {QStringLiteral("SELECT x.Personelid, x.PersOnelName, x.PersonelFamily, x.Status, x.st FROM (SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, "
                        "p.Status, COALESCE((SELECT ABS(u.flagStatus) FROM UnActive u WHERE u.PersonelID = p.Personelid ORDER BY u.TarkDate DESC, "
                        "u.UnAcID DESC LIMIT 1), 0) AS st FROM personel p) x WHERE x.Status <> x.st ORDER BY x.Personelid"),
         {}},
        {QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily FROM personel p WHERE EXISTS (SELECT 1 FROM UnActive u "
                        "WHERE u.PersonelID = p.Personelid AND LENGTH(TRIM(u.TarkDate)) < 8) ORDER BY p.Personelid"),
         {}},
        {QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily FROM personel p WHERE (SELECT u.flagStatus FROM UnActive u "
                        "WHERE u.PersonelID = p.Personelid ORDER BY u.TarkDate, u.UnAcID LIMIT 1) = 0 ORDER BY p.Personelid"),
         {}},
        {QStringLiteral("WITH seq AS (SELECT PersonelID, ABS(flagStatus) AS st, LAG(ABS(flagStatus)) OVER (PARTITION BY PersonelID ORDER BY TarkDate, "
                        "UnAcID) AS prev FROM UnActive) SELECT p.Personelid, p.PersOnelName, p.PersonelFamily FROM personel p "
                        "WHERE p.Personelid IN (SELECT PersonelID FROM seq WHERE st = prev) ORDER BY p.Personelid"),
         {}},
        {QStringLiteral("SELECT Personelid, PersOnelName, PersonelFamily FROM personel WHERE LENGTH(TRIM(HireDate)) < 8 ORDER BY Personelid"), {}},
        {QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily FROM personel p WHERE EXISTS (SELECT 1 FROM UnActive u "
                        "WHERE u.PersonelID = p.Personelid AND LENGTH(TRIM(u.TarkDate)) = 8 AND u.TarkDate < ?) ORDER BY p.Personelid"),
         {gContext.establishDate}},
        {QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, f.BirthDate FROM personel p INNER JOIN Family f ON f.Personelid = p.Personelid "
                        "WHERE p.Status = 1 AND p.Jensiat = 1 AND f.Relation = 3 AND f.BirthDate > ? AND f.BirthDate <= ? ORDER BY p.Personelid, f.BirthDate"),
         {before(2160), asOf}},
        {QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, f.BirthDate FROM personel p INNER JOIN Family f ON f.Personelid = p.Personelid "
                        "WHERE p.Status = 1 AND p.Jensiat = 1 AND f.Relation = 3 AND f.BirthDate > ? AND f.BirthDate <= ? ORDER BY p.Personelid, f.BirthDate"),
         {before(720), asOf}},
        {QStringLiteral("WITH post AS (SELECT a.PersonelID, a.AhkamId, m.RiyalMazaya, ROW_NUMBER() OVER (PARTITION BY a.PersonelID ORDER BY a.DateStart DESC, "
                        "a.AhkamId DESC) AS rn FROM Ahkam a INNER JOIN MazayaAhkam m ON m.AhkamId = a.AhkamId WHERE a.IsPersonel = 0 AND m.MazayaId = ? "
                        "AND a.DateStart <= ?), firstpost AS (SELECT a.PersonelID, MIN(a.DateStart) AS d FROM Ahkam a INNER JOIN MazayaAhkam m "
                        "ON m.AhkamId = a.AhkamId WHERE m.MazayaId = ? AND m.RiyalMazaya > 0 AND a.DateStart <= ? GROUP BY a.PersonelID) "
                        "SELECT p.Personelid, p.PersOnelName, p.PersonelFamily, x.RiyalMazaya, f.d FROM personel p INNER JOIN post x "
                        "ON x.PersonelID = p.Personelid AND x.rn = 1 INNER JOIN firstpost f ON f.PersonelID = p.Personelid WHERE p.Status = 1 "
                        "AND x.RiyalMazaya > 0 AND f.d < ? AND NOT EXISTS (SELECT 1 FROM MazayaAhkam m2 WHERE m2.AhkamId = x.AhkamId "
                        "AND m2.MazayaId = ? AND m2.RiyalMazaya <> 0) ORDER BY p.Personelid"),
         {gContext.postItem, asOf, gContext.postItem, asOf, before(335), gContext.permanenceItem}},
    };
    for (auto _ : state) {
        int rows = 0;
        for (const auto &[sql, binds] : statements)
            rows += gPersonnel->rows(sql, binds).size();
        state.counters["rows"] = rows;
    }
}

// A main window's area as the login opens the windows in it.
class BenchHost : public ScreenHost {
public:
    QMdiArea area;
    QMdiArea *mdiArea() const override { return const_cast<QMdiArea *>(&area); }
    QWidget *hostWindow() override { return &area; }
    QMdiSubWindow *openItem(const QString &) override { return nullptr; }
    QMdiSubWindow *showScreen(QWidget *screen, const QString &formName) override
    {
        screen->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow *sub = area.addSubWindow(screen);
        sub->setObjectName(formName);
        screen->show();
        return sub;
    }
    QAction *menuAction(const QString &) const override { return nullptr; }
    QString statusText(const QString &) const override { return QString(); }
    void setStatusText(const QString &, const QString &) override {}
    void HideAllMenus() override {}
    void ApplyMenuAccess() override {}
    void After_Login() override {}
};

void BM_Login_ChecksWithWindows(benchmark::State &state)
{
    for (auto _ : state) {
        BenchHost host;
        host.area.resize(1200, 800);
        host.area.show();
        AlertContext x = LoadAlertContext(*gPersonnel, gContext.asOf);
        x.siteZ = true;
        const QList<QWidget *> windows = RunLoginChecks(host, *gPersonnel, x, benchRight);
        QCoreApplication::processEvents();
        state.counters["windows"] = static_cast<double>(windows.size());
        state.PauseTiming();
        host.area.closeAllSubWindows();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The login as the main window runs it: the checks beside the screens on a
// connection of their own; timed until the last warning window is open.
// Also the time until the main window is free again (the run started).
double gStartedMs = 0;
void BM_Login_ChecksBeside(benchmark::State &state)
{
    for (auto _ : state) {
        BenchHost host;
        host.area.resize(1200, 800);
        host.area.show();
        QElapsedTimer started;
        started.start();
        AlertContext x = LoadAlertContext(*gPersonnel, gContext.asOf);
        x.siteZ = true;
        LoginChecksRun *run = StartLoginChecks(host, *gPersonnel, x, benchRight);
        gStartedMs = std::max(gStartedMs, started.nsecsElapsed() / 1e6);
        QEventLoop loop;
        QObject::connect(run, &LoginChecksRun::finished, &loop, &QEventLoop::quit);
        if (run->isRunning())
            loop.exec();
        QCoreApplication::processEvents();
        state.counters["windows"] = static_cast<double>(run->windows().size());
        state.PauseTiming();
        delete run;
        host.area.closeAllSubWindows();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// Each check alone, once, for the note.
void printEachCheck()
{
    AlertContext x = LoadAlertContext(*gPersonnel, gContext.asOf);
    x.siteZ = true;
    for (const AlertCheckInfo &info : AlertChecks()) {
        if (!AlertGranted(info.check, x, benchRight))
            continue;
        QElapsedTimer t;
        t.start();
        int rows = 0;
        for (const AlertList &l : RunAlertCheck(*gPersonnel, info.check, x))
            rows += static_cast<int>(l.rows.size());
        std::printf("  %-22s %7.0f ms %7d rows\n", qPrintable(info.key), t.nsecsElapsed() / 1e6, rows);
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
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gPersonnel = provisioning::open(benchDatabase(), DatabaseKind::Personnel);
    // BENCH_AS_OF: the date the checks are read on (default today).
    gContext = LoadAlertContext(*gPersonnel, qEnvironmentVariable("BENCH_AS_OF"));
    const int employees = gPersonnel->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toInt();
    std::printf("login-time checks on %s: %d employees\n", qPrintable(InsertDateSlashes(gContext.asOf)), employees);
    for (const auto &[name, fn] : std::vector<std::pair<const char *, void (*)(benchmark::State &)>>{
             {"BM_Program_AllChecks", BM_Program_AllChecks},
             {"BM_Bare_Queries", BM_Bare_Queries},
             {"BM_Login_ChecksWithWindows", BM_Login_ChecksWithWindows},
             {"BM_Login_ChecksBeside", BM_Login_ChecksBeside}})
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double program = timeOf(reporter, "BM_Program_AllChecks/"), bare = timeOf(reporter, "BM_Bare_Queries/");
    const double login = timeOf(reporter, "BM_Login_ChecksWithWindows/");
    const double beside = timeOf(reporter, "BM_Login_ChecksBeside/");
    std::printf("\neach check once:\n");
    printEachCheck();
    std::printf("\n");
    if (program > 0 && bare > 0)
        std::printf("%-40s program %8.0f ms, bare queries %8.0f ms, ratio %5.2fx (goal <= 2x)\n", "all login-time checks:", program, bare,
                    program / bare);
    if (login > 0)
        std::printf("%-40s %8.0f ms\n", "checks and windows on the login's thread:", login);
    if (beside > 0)
        std::printf("%-40s %8.0f ms (goal < 2000 ms); the main window free after %.0f ms\n", "login with the checks beside it:", beside, gStartedMs);
    benchmark::Shutdown();
    gPersonnel.reset();
    return 0;
}
