// Backup and restore of the sample installation against the plain tools on
// the same files in the same run: "sqlite3 FILE .backup COPY" for each
// database and "tar -czf" of the copies, then "tar -xzf" and
// "sqlite3 NEW .restore FILE" back. Turns alternate which goes first.
//
//   BENCH_EMPLOYEES=100000 BENCH_TURNS=3 build/bin/bench_backup

#include "bench/bench_data.h"
#include "bench/ratio_reporter.h"
#include "db/backup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

DatabaseTarget gSource;
std::unique_ptr<QTemporaryDir> gWork;
int gTurns = 0;
double gBackup = 0, gBareBackup = 0, gRestore = 0, gBareRestore = 0;
qint64 gArchiveSize = 0, gBareArchiveSize = 0;

const QStringList kFiles{QStringLiteral("KelvoraSecurity.sqlite"), QStringLiteral("Common.sqlite"), QStringLiteral("Personnel.sqlite")};

bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return false;
    }
    return true;
}

QString fresh(const QString &name)
{
    const QString path = gWork->filePath(name);
    QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
    return path;
}

double ours()
{
    const QString archive = fresh(QStringLiteral("ours.tgz"));
    QElapsedTimer t;
    t.start();
    backup::create(gSource, archive);
    const double b = t.nsecsElapsed() / 1e9;
    gBackup += b;
    gArchiveSize = QFileInfo(archive).size();
    const QString into = fresh(QStringLiteral("ours-restored"));
    t.restart();
    backup::restore(archive, DatabaseTarget::sqlite(into), false);
    gRestore += t.nsecsElapsed() / 1e9;
    return b;
}

double bare()
{
    const QString copies = fresh(QStringLiteral("bare-copies"));
    QDir().mkpath(copies);
    const QString archive = fresh(QStringLiteral("bare.tgz"));
    QElapsedTimer t;
    t.start();
    for (const QString &f : kFiles)
        run(QStringLiteral("sqlite3"), {QDir(gSource.folder).filePath(f), QStringLiteral(".backup '%1'").arg(QDir(copies).filePath(f))});
    run(QStringLiteral("tar"), QStringList{QStringLiteral("-czf"), archive, QStringLiteral("-C"), copies} << kFiles);
    const double b = t.nsecsElapsed() / 1e9;
    gBareBackup += b;
    gBareArchiveSize = QFileInfo(archive).size();
    const QString unpacked = fresh(QStringLiteral("bare-unpacked"));
    const QString into = fresh(QStringLiteral("bare-restored"));
    QDir().mkpath(unpacked);
    QDir().mkpath(into);
    t.restart();
    run(QStringLiteral("tar"), {QStringLiteral("-xzf"), archive, QStringLiteral("-C"), unpacked});
    for (const QString &f : kFiles)
        run(QStringLiteral("sqlite3"), {QDir(into).filePath(f), QStringLiteral(".restore '%1'").arg(QDir(unpacked).filePath(f))});
    gBareRestore += t.nsecsElapsed() / 1e9;
    return b;
}

void BM_BackupRestoreAndBare(benchmark::State &state)
{
    for (auto _ : state) {
        if (gTurns % 2 == 0) {
            ours();
            bare();
        } else {
            bare();
            ours();
        }
        ++gTurns;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    gSource = benchDatabase();
    gWork = std::make_unique<QTemporaryDir>(QDir(gSource.folder).filePath(QStringLiteral("../bench-backup-XXXXXX")));
    qint64 size = 0;
    for (const QString &f : kFiles)
        size += QFileInfo(QDir(gSource.folder).filePath(f)).size();
    std::printf("%d employees; the three databases %.1f MB\n", benchEmployees(), size / 1e6);
    const int turns = qMax(1, qEnvironmentVariableIntValue("BENCH_TURNS") > 0 ? qEnvironmentVariableIntValue("BENCH_TURNS") : 3);
    benchmark::RegisterBenchmark("BM_BackupRestoreAndBare", BM_BackupRestoreAndBare)->Unit(benchmark::kSecond)->Iterations(turns);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double n = qMax(1, gTurns);
    std::printf("\nbackup  %8.2f s, sqlite3 .backup + tar -czf %8.2f s, ratio %5.2fx (goal <= 1.5x); archives %.1f MB and %.1f MB\n", gBackup / n,
                gBareBackup / n, gBackup / gBareBackup, gArchiveSize / 1e6, gBareArchiveSize / 1e6);
    std::printf("restore %8.2f s, tar -xzf + sqlite3 .restore  %8.2f s, ratio %5.2fx (goal <= 1.5x)\n", gRestore / n, gBareRestore / n,
                gRestore / gBareRestore);
    benchmark::Shutdown();
    gWork.reset();
    return 0;
}
