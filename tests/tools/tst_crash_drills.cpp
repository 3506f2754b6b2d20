// Crash drills: the sample-data fill and a long decree write killed part-way
// (SIGKILL), the server stopped under a writer and started again, and two
// programs saving the same employee. Afterwards the databases pass the
// engine's check, hold whole transactions only, and keep working.

#include "dataview/dvengine.h"
#include "db/connection.h"
#include "tests/support/test_target.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const QString kOtherUser = QStringLiteral("اطلاعات اين ركورد توسط كاربر ديگري تغيير كرده و تغييرات شما اعمال نخواهد شد لطفا دوباره سعي كنيد");
const QString kLost = QStringLiteral("ارتباط با سرور بانك اطلاعاتي قطع شده است");
const char kPgBin[] = "/usr/lib/postgresql/15/bin";

QStringList where(const DatabaseTarget &t)
{
    if (t.engine == Engine::Sqlite)
        return {QStringLiteral("--sqlite"), t.folder};
    QString text = QStringLiteral("host=%1 port=%2 user=%3").arg(t.host).arg(t.port).arg(t.user);
    if (!t.prefix.isEmpty())
        text += QStringLiteral(" dbprefix=") + t.prefix;
    return {QStringLiteral("--postgres"), text};
}

// A child process whose output is read as it comes.
struct Child {
    QProcess p;
    QString out;
    QString err;
    void start(const QString &program, const QStringList &args)
    {
        p.start(program, args);
        QVERIFY(p.waitForStarted());
    }
    // Waits until the output matches (or the process ends, or a minute passes).
    bool waitFor(const QRegularExpression &pattern, int count = 1)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 120000) {
            out += QString::fromUtf8(p.readAllStandardOutput());
            err += QString::fromUtf8(p.readAllStandardError());
            int found = 0;
            for (auto it = pattern.globalMatch(out + err); it.hasNext(); it.next())
                ++found;
            if (found >= count)
                return true;
            if (p.state() == QProcess::NotRunning)
                return false;
            p.waitForReadyRead(50);
        }
        return false;
    }
    int finish()
    {
        p.waitForFinished(120000);
        out += QString::fromUtf8(p.readAllStandardOutput());
        err += QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    void killHard()
    {
        p.kill(); // SIGKILL: no handler, no clean-up
        p.waitForFinished(30000);
    }
};

// The engine's own check of each database file (nothing to check on a
// server, which keeps its own pages).
void verifySound(const DatabaseTarget &t)
{
    if (t.engine != Engine::Sqlite)
        return;
    for (const QString &name : {QStringLiteral("KelvoraSecurity"), QStringLiteral("Common"), QStringLiteral("Personnel")}) {
        Connection c(Engine::Sqlite);
        c.SQLServerName = t.folder;
        c.SQLDatabaseName = name;
        QVERIFY(c.OpenConnection());
        QCOMPARE(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QCOMPARE(c.rows(QStringLiteral("PRAGMA foreign_key_check")).size(), 0);
    }
}

// Every decree of the employee whole: the salary decree, its companion
// personnel decree of the same start, and one row per pay item.
int verifyWholeDecrees(Connection &c, qint64 employee, int items)
{
    const RowSet decrees = c.rows(QStringLiteral("SELECT AhkamId, DateStart FROM Ahkam WHERE PersonelID = ? AND IsPersonel = 0"), {employee});
    for (int i = 0; i < decrees.size(); ++i) {
        const qint64 id = decrees.value(i, 0).toLongLong();
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND IsPersonel = 1 AND DateStart = ?"), {employee, decrees.value(i, 1)}).toInt() != 1)
            return -1;
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM MazayaAhkam WHERE AhkamId = ?"), {id}).toInt() != items)
            return -1;
    }
    // No companion without its salary decree.
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND IsPersonel = 1"), {employee}).toInt() != decrees.size())
        return -1;
    return decrees.size();
}

// A PostgreSQL server of this test alone (it is stopped and started again,
// which the suite's shared server must not be).
class PrivateServer {
public:
    bool start(QString *why)
    {
        if (!QFileInfo::exists(QLatin1String(kPgBin) + QStringLiteral("/initdb"))) {
            *why = QStringLiteral("no PostgreSQL 15 server binaries");
            return false;
        }
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return false;
        m_port = probe.serverPort();
        probe.close();
        m_password = qEnvironmentVariable("PGPASSWORD");
        if (m_password.isEmpty()) {
            m_password = QStringLiteral("drill-%1").arg(QRandomGenerator::global()->generate());
            qputenv("PGPASSWORD", m_password.toUtf8());
        }
        QFile pw(m_dir.filePath(QStringLiteral("pwfile")));
        pw.open(QIODevice::WriteOnly);
        pw.write(m_password.toUtf8() + '\n');
        pw.close();
        if (getuid() == 0)
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres"), m_dir.path()});
        if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), data(), QStringLiteral("-U"), QStringLiteral("drill"),
                                            QStringLiteral("--pwfile=") + pw.fileName(), QStringLiteral("--auth=scram-sha-256"),
                                            QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale")},
                 why))
            return false;
        return up(why);
    }
    bool up(QString *why)
    {
        return run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-l"), m_dir.filePath(QStringLiteral("log")),
                                              QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"),
                                              QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(m_port).arg(m_dir.path()),
                                              QStringLiteral("start")},
                   why);
    }
    // Stopped at once, as by a power cut: no checkpoint, clients cut off.
    bool down(QString *why)
    {
        return run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")}, why);
    }
    ~PrivateServer()
    {
        QString ignored;
        if (QFileInfo::exists(data() + QStringLiteral("/postmaster.pid")))
            run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")}, &ignored);
    }
    DatabaseTarget target() const
    {
        return *DatabaseTarget::postgres(QStringLiteral("host=127.0.0.1 port=%1 user=drill").arg(m_port));
    }

private:
    QString data() const { return m_dir.filePath(QStringLiteral("data")); }
    bool run(const QString &tool, const QStringList &args, QString *why)
    {
        QProcess p;
        const QString program = QLatin1String(kPgBin) + QLatin1Char('/') + tool;
        if (getuid() == 0)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} << args);
        else
            p.start(program, args);
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            *why = tool + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
            return false;
        }
        return true;
    }
    QTemporaryDir m_dir{QStringLiteral("/tmp/personnel-drill-XXXXXX")};
    int m_port = 0;
    QString m_password;
};

} // namespace

class TestCrashDrills : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { REQUIRE_TEST_TARGET(); }

    void demoKilledPartWay_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("among the first employees") << QStringLiteral("employees 6/600");
        QTest::newRow("half way") << QStringLiteral("employees 300/600");
        QTest::newRow("while committing") << QStringLiteral("committing");
    }

    // The fill is one transaction: killed anywhere, it leaves all or nothing.
    void demoKilledPartWay()
    {
        QFETCH(QString, when);
        TestTarget t;
        t.init();
        Child demo;
        demo.start(QStringLiteral(PERSONNEL_ADMIN_BIN), QStringList{QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("600")} << where(t.target()));
        QVERIFY2(demo.waitFor(QRegularExpression(QRegularExpression::escape(when))), qPrintable(demo.err));
        // The progress lines come on stderr.
        demo.killHard();
        verifySound(t.target());
        auto c = t.open(DatabaseKind::Personnel);
        const int employees = c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toInt();
        QVERIFY2(employees == 0 || employees == 600, qPrintable(QString::number(employees)));
        if (employees == 0) {
            QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM Ahkam")).toInt(), 0);
            QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM MazayaAhkam")).toInt(), 0);
            // And the fill runs again from the start.
            Child again;
            again.start(QStringLiteral(PERSONNEL_ADMIN_BIN), QStringList{QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("5")} << where(t.target()));
            QVERIFY2(again.finish() == 0, qPrintable(again.err));
            QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toInt(), 5);
        }
    }

    // Decrees with every pay item, one transaction each, killed between and
    // inside them: each decree is there whole or not at all.
    void decreeWriteKilled()
    {
        TestTarget t;
        t.init();
        auto c = t.open(DatabaseKind::Personnel);
        c->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily) VALUES (9001, 'سارا', 'احمدي')"));
        const int items = c->scalar(QStringLiteral("SELECT COUNT(*) FROM Mazaya")).toInt();
        QVERIFY(items > 5);
        Child writer;
        writer.start(QStringLiteral(DRILL_WRITER_BIN), QStringList{QStringLiteral("decrees"), QStringLiteral("--employee"), QStringLiteral("9001"),
                                                                   QStringLiteral("--count"), QStringLiteral("500")}
                                                           << where(t.target()));
        QVERIFY2(writer.waitFor(QRegularExpression(QStringLiteral("committed \\d+\\n")), 4), qPrintable(writer.err + writer.out));
        writer.killHard();
        const int committed = int(writer.out.count(QLatin1String("committed")));
        verifySound(t.target());
        const int whole = verifyWholeDecrees(*c, 9001, items);
        QVERIFY2(whole >= committed && whole < 500, qPrintable(QStringLiteral("%1 whole, %2 committed").arg(whole).arg(committed)));
    }

    // Two programs have the same employee open; the one that saves second is
    // told another user changed it, and nothing of the first is overwritten.
    void twoProgramsEditOneEmployee()
    {
        TestTarget t;
        t.init();
        auto c = t.open(DatabaseKind::Personnel);
        c->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily) VALUES (9002, 'مريم', 'اصلي')"));
        Child first, second;
        first.start(QStringLiteral(DRILL_WRITER_BIN), QStringList{QStringLiteral("edit"), QStringLiteral("--employee"), QStringLiteral("9002"),
                                                                  QStringLiteral("--family"), QStringLiteral("كريمي")}
                                                          << where(t.target()));
        second.start(QStringLiteral(DRILL_WRITER_BIN), QStringList{QStringLiteral("edit"), QStringLiteral("--employee"), QStringLiteral("9002"),
                                                                   QStringLiteral("--family"), QStringLiteral("رحيمي")}
                                                           << where(t.target()));
        QVERIFY2(first.waitFor(QRegularExpression(QStringLiteral("editing"))), qPrintable(first.err));
        QVERIFY2(second.waitFor(QRegularExpression(QStringLiteral("editing"))), qPrintable(second.err));
        second.p.write("\n");
        QCOMPARE(second.finish(), 0);
        QVERIFY(second.out.contains(QLatin1String("saved")));
        first.p.write("\n");
        QCOMPARE(first.finish(), 4);
        QVERIFY2(first.out.contains(QStringLiteral("refused: ") + kOtherUser), qPrintable(first.out));
        QCOMPARE(c->scalar(QStringLiteral("SELECT PersonelFamily FROM personel WHERE Personelid = 9002")).toString(), QStringLiteral("رحيمي"));
    }

    // The server stops under a decree writer and an open program: the writer
    // ends with the Persian message and whole decrees only; the program says
    // the connection is lost, and works again once the server is back.
    void serverStoppedPartWay()
    {
        if (!TestTarget::wantsPostgres())
            QSKIP("a server drill");
        PrivateServer server;
        QString why;
        if (!server.start(&why))
            QFAIL(qPrintable(why));
        const DatabaseTarget target = server.target();
        InitOptions o;
        o.adminPassword = QStringLiteral("admin-pass");
        provisioning::init(target, o);
        auto c = provisioning::open(target, DatabaseKind::Personnel, false);
        c->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily) VALUES (9003, 'رضا', 'نوري')"));
        const int items = c->scalar(QStringLiteral("SELECT COUNT(*) FROM Mazaya")).toInt();

        // A data view in the middle of an edit, as on a clerk's screen.
        DvEngine dv(*c);
        dv.TableName = QStringLiteral("personel");
        dv.addField(QStringLiteral("Personelid"));
        dv.addField(QStringLiteral("PersonelFamily"), QStringLiteral("TextBox"));
        QString message;
        dv.onMessage = [&message](const QString &m) { message = m; };
        QVERIFY(dv.Refresh());
        QVERIFY(dv.Edit());
        dv.field(QStringLiteral("PersonelFamily"))->setValue(QStringLiteral("نوري‌زاده"));

        Child writer;
        writer.start(QStringLiteral(DRILL_WRITER_BIN), QStringList{QStringLiteral("decrees"), QStringLiteral("--employee"), QStringLiteral("9003"),
                                                                   QStringLiteral("--count"), QStringLiteral("2000")}
                                                           << where(target));
        QVERIFY2(writer.waitFor(QRegularExpression(QStringLiteral("committed \\d+\\n")), 3), qPrintable(writer.err + writer.out));
        QVERIFY2(server.down(&why), qPrintable(why));
        QCOMPARE(writer.finish(), 3);
        QVERIFY2(writer.err.contains(kLost), qPrintable(writer.err));
        const int committed = int(writer.out.count(QLatin1String("committed")));

        // While it is down: said in Persian, nothing saved, the edit kept.
        try {
            c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel"));
            QFAIL("a statement ran without a server");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::Kind::ConnectionLost);
            QVERIFY(e.userMessage().startsWith(kLost));
        }
        QVERIFY(!dv.Save());
        QVERIFY2(message.contains(kLost), qPrintable(message));
        QCOMPARE(dv.State(), int(StateEdit));

        // Back again: the same connection and the same edit go on.
        QVERIFY2(server.up(&why), qPrintable(why));
        QVERIFY2(dv.Save(), qPrintable(message));
        QCOMPARE(c->scalar(QStringLiteral("SELECT PersonelFamily FROM personel WHERE Personelid = 9003")).toString(), QStringLiteral("نوري‌زاده"));
        const int whole = verifyWholeDecrees(*c, 9003, items);
        QVERIFY2(whole >= committed, qPrintable(QStringLiteral("%1 whole, %2 committed").arg(whole).arg(committed)));
    }
};

QTEST_GUILESS_MAIN(TestCrashDrills)
#include "tst_crash_drills.moc"
