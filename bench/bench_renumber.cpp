// Renumbering an employee (personnel/renumber.h) on a copy of the large
// sample database: an employee given 40 decrees and rows in every table
// that holds a personnel number (sub-records, documents with scans, status
// history, contracts, work records, the logs), renumbered back and forth.
// Set against the bare statements that change the same rows in one
// transaction: the employee row (the tables referencing it follow it inside
// that statement, as in the real run) and the three log tables the database
// does not carry itself. The renumbering adds its checks (number in use,
// the site's rule), the procedure call and the action-log row.
//
// Both are taken in turns within one loop, one renumbering each way per
// turn, so that the machine's drift moves both alike; the ratio is of their
// sums. The copy is made in a temporary folder: the sample database itself
// is not changed.
//
// The database: see bench/bench_data.h (BENCH_EMPLOYEES, BENCH_DATA).

#include "bench/bench_data.h"
#include "bench/ratio_reporter.h"
#include "db/connection.h"
#include "personnel/renumber.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> gDir;
std::unique_ptr<Connection> gC;
qint64 gA = 0, gB = 0; // the employee's two numbers, in turns
bool gAtA = true;
double gRenumberSeconds = 0, gBareSeconds = 0;
int gTurns = 0;

void exec(const QString &sql, const QVariantList &binds = {}) { gC->exec(sql, binds); }

// Gives the employee 40 decrees and rows of every kind.
void prepare(qint64 id)
{
    Transaction t(*gC);
    const qint64 have = gC->scalar(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ?"), {id}).toLongLong();
    const qint64 model = gC->scalar(QStringLiteral("SELECT MAX(AhkamId) FROM Ahkam WHERE PersonelID = ?"), {id}).toLongLong();
    for (qint64 i = have; i < 40; ++i)
        exec(QStringLiteral("INSERT INTO Ahkam (PersonelID, DateStart, IsPersonel, DepID, SectionID, StekhdamID, JobID, Rotbeh, Paye) "
                            "SELECT PersonelID, ?, IsPersonel, DepID, SectionID, StekhdamID, JobID, Rotbeh, Paye FROM Ahkam WHERE AhkamId = ?"),
             {QStringLiteral("1360%1").arg(i % 12 + 1, 2, 10, QLatin1Char('0')) + QStringLiteral("01"), model});
    exec(QStringLiteral("INSERT INTO Karkard (PersonelID, DateK, S_Date) VALUES (?, '136001', '13600131')"), {id});
    exec(QStringLiteral("INSERT INTO TarfiTanbih (Personelid, Date, FlagTaTOb, MOzoea) VALUES (?, '14020101', 0, 'x')"), {id});
    exec(QStringLiteral("INSERT INTO Vision (PersonelID, VisionName) VALUES (?, 'x')"), {id});
    exec(QStringLiteral("INSERT INTO Personel_Emails (PE_PersonelID, PE_Email, PE_Default) VALUES (?, 'a@b.ir', 0)"), {id});
    exec(QStringLiteral("INSERT INTO PersonelPaper (PersonelID, PaperName) VALUES (?, 'x')"), {id});
    const qint64 pm = gC->scalar(QStringLiteral("INSERT INTO PersonelMadarek (PersonelID, KindMadrakid) VALUES (?, (SELECT MIN(KMID) FROM KindMadarek)) "
                                                "RETURNING PMID"),
                                 {id})
                          .toLongLong();
    exec(QStringLiteral("INSERT INTO PersonelMadarekScan (PersonelMadarekId, Scan, FileName, FileExtension) VALUES (?, ?, 'a', 'png')"),
         {pm, QByteArray(200000, 'x')});
    for (int i = 0; i < 5; ++i) {
        exec(QStringLiteral("INSERT INTO _LOG_Ahkam (personelid, ahkamid) VALUES (?, ?)"), {id, model});
        exec(QStringLiteral("INSERT INTO smslog (personelid, SmsDsc) VALUES (?, 'x')"), {id});
    }
    exec(QStringLiteral("UPDATE Initial SET CompanyID = COALESCE(CompanyID, 5)"));
    exec(QStringLiteral("INSERT INTO GroupBannedPersonnel (Companyid, PersonelId, Pname) VALUES ((SELECT CompanyID FROM Initial), ?, 'x')"), {id});
    t.commit();
}

double renumberOnce(qint64 from, qint64 to)
{
    QElapsedTimer timer;
    timer.start();
    const RenumberCheckResult check = RenumberCheck(*gC, QString::number(from), QString::number(to));
    if (!check.plan) {
        std::fprintf(stderr, "refused: %s\n", qPrintable(check.refusal->text));
        std::exit(1);
    }
    RenumberEmployee(*gC, *check.plan, QStringLiteral("1 _ bench"));
    return timer.nsecsElapsed() / 1e9;
}

double bareOnce(qint64 from, qint64 to)
{
    QElapsedTimer timer;
    timer.start();
    Transaction t(*gC);
    gC->exec(QStringLiteral("UPDATE personel SET Personelid = ?, persTafzilyid = ?, userid_name = ? WHERE Personelid = ?"),
             {to, QString::number(to).rightJustified(10, QLatin1Char('0')), QStringLiteral("1 _ bench"), from});
    gC->exec(QStringLiteral("UPDATE GroupBannedPersonnel SET PersonelId = ? WHERE PersonelId = ? AND Companyid = "
                            "(SELECT i.CompanyID FROM Initial i ORDER BY i.InitialID LIMIT 1)"),
             {to, from});
    gC->exec(QStringLiteral("UPDATE _LOG_Ahkam SET personelid = ? WHERE personelid = ?"), {to, from});
    gC->exec(QStringLiteral("UPDATE smslog SET personelid = ? WHERE personelid = ?"), {to, from});
    t.commit();
    return timer.nsecsElapsed() / 1e9;
}

// One turn: the renumbering and the bare statements, each once each way;
// which goes first alternates.
void BM_RenumberAndBare(benchmark::State &state)
{
    for (auto _ : state) {
        const bool renumberFirst = (gTurns % 2) == 0;
        for (int pass = 0; pass < 2; ++pass) {
            const bool doRenumber = (pass == 0) == renumberFirst;
            const qint64 from = gAtA ? gA : gB, to = gAtA ? gB : gA;
            const double s = doRenumber ? renumberOnce(from, to) : bareOnce(from, to);
            gAtA = !gAtA;
            (doRenumber ? gRenumberSeconds : gBareSeconds) += s;
        }
        ++gTurns;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterRenumberProcedure();
    // A copy of the sample database: the runs change it.
    const DatabaseTarget source = benchDatabase();
    gDir = std::make_unique<QTemporaryDir>();
    for (const QString &name : {QStringLiteral("KelvoraSecurity.sqlite"), QStringLiteral("Common.sqlite"), QStringLiteral("Personnel.sqlite")})
        if (!QFile::copy(source.folder + QLatin1Char('/') + name, gDir->filePath(name))) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(name));
            return 1;
        }
    gC = provisioning::open(DatabaseTarget::sqlite(gDir->path()), DatabaseKind::Personnel);
    gA = gC->scalar(QStringLiteral("SELECT MIN(Personelid) FROM personel WHERE Personelid > 1500")).toLongLong();
    gB = gC->scalar(QStringLiteral("SELECT MAX(Personelid) FROM personel")).toLongLong() + 1000;
    prepare(gA);
    const auto rowsOf = [](qint64 id) {
        return gC->scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ?) + (SELECT COUNT(*) FROM UnActive WHERE PersonelID = ?) "
                                         "+ (SELECT COUNT(*) FROM Family WHERE Personelid = ?) + (SELECT COUNT(*) FROM SavabeqTahsili WHERE PersonelID = ?)"),
                          {id, id, id, id})
            .toLongLong();
    };
    std::printf("%lld employees; employee %lld with %lld decrees (decrees, status, dependants and education rows: %lld)\n",
                gC->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toLongLong(), gA,
                gC->scalar(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ?"), {gA}).toLongLong(), rowsOf(gA));
    // Warm the pages both read.
    renumberOnce(gA, gB);
    renumberOnce(gB, gA);

    benchmark::RegisterBenchmark("BM_RenumberAndBare", BM_RenumberAndBare)->Unit(benchmark::kMillisecond)->Iterations(60);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double per = 2.0 * gTurns;
    std::printf("\nrenumbering %8.2f ms, bare updates %8.2f ms, ratio %5.2fx (goal <= 3x)\n", 1000 * gRenumberSeconds / per,
                1000 * gBareSeconds / per, gRenumberSeconds / gBareSeconds);
    benchmark::Shutdown();
    gC.reset();
    return 0;
}
