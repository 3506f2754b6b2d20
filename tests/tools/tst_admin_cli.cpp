// personnel-admin as a user runs it: a real process, its exit codes and
// what it prints, on SQLite and on the PostgreSQL server.

#include "connection.h"
#include "password.h"
#include "test_target.h"

#include <QProcess>
#include <QtTest>

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

} // namespace

class TestAdminCli : public QObject {
    Q_OBJECT

    std::unique_ptr<TestTarget> m_t;
    QStringList m_target; // --sqlite DIR or --postgres CONN

    Run admin(QStringList args, const QByteArray &input = QByteArray())
    {
        args << m_target;
        QProcess p;
        p.start(QStringLiteral(PERSONNEL_ADMIN_BIN), args);
        if (!p.waitForStarted())
            return {};
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(120000);
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        const DatabaseTarget &t = m_t->target();
        if (t.engine == Engine::Sqlite)
            m_target = QStringList{QStringLiteral("--sqlite"), t.folder};
        else
            m_target = QStringList{QStringLiteral("--postgres"), qEnvironmentVariable("PERSONNEL_TEST_PG") + QStringLiteral(" dbprefix=") + t.prefix};
    }

    void cleanupTestCase() { m_t.reset(); }

    void initCreatesAndRefusesToOverwrite()
    {
        const Run empty = admin({QStringLiteral("init"), QStringLiteral("--password-stdin")}, "\n");
        QVERIFY(empty.code != 0);
        QVERIFY(empty.err.contains(QLatin1String("empty")));

        const Run first = admin({QStringLiteral("init"), QStringLiteral("--password-stdin"), QStringLiteral("--admin-code"), QStringLiteral("7")},
                                "s3cret-Pass\n");
        QVERIFY2(first.code == 0, qPrintable(first.err));
        QVERIFY(!first.out.contains(QLatin1String("s3cret")) && !first.err.contains(QLatin1String("s3cret")));
        {
            auto security = m_t->open(DatabaseKind::Security);
            const QString hash = security->scalar(QStringLiteral("SELECT PasswordHash FROM Users WHERE UserID = 7")).toString();
            QVERIFY(VerifyTransformedPassword(hash, TransformPassword(QStringLiteral("7"), QStringLiteral("s3cret-Pass"))));
        }
        const Run second = admin({QStringLiteral("init"), QStringLiteral("--password-stdin")}, "other\n");
        QCOMPARE(second.code, 1);
        QVERIFY(second.err.contains(QLatin1String("--force")));
        {
            // The first administrator is still there.
            auto security = m_t->open(DatabaseKind::Security);
            QCOMPARE(security->scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserID = 7")).toInt(), 1);
        }
    }

    void users()
    {
        const Run add = admin({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("12"), QStringLiteral("--name"),
                               QStringLiteral("زهرا محمدی"), QStringLiteral("--rights"), QStringLiteral("1"), QStringLiteral("--password-stdin")},
                              "pw12\n");
        QVERIFY2(add.code == 0, qPrintable(add.err));
        const Run again = admin({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("12"), QStringLiteral("--name"),
                                 QStringLiteral("x"), QStringLiteral("--password-stdin")},
                                "pw\n");
        QVERIFY(again.code != 0);
        QVERIFY(again.err.contains(QLatin1String("exists")));
        const Run badRights = admin({QStringLiteral("user"), QStringLiteral("add"), QStringLiteral("13"), QStringLiteral("--name"),
                                     QStringLiteral("x"), QStringLiteral("--rights"), QStringLiteral("Z"), QStringLiteral("--password-stdin")},
                                    "pw\n");
        QVERIFY(badRights.code != 0);
        const Run passwd = admin({QStringLiteral("user"), QStringLiteral("passwd"), QStringLiteral("12"), QStringLiteral("--password-stdin")}, "new-pw\n");
        QVERIFY2(passwd.code == 0, qPrintable(passwd.err));
        auto security = m_t->open(DatabaseKind::Security);
        const RowSet r = security->rows(QStringLiteral("SELECT u.UserName, u.PasswordHash, a.UserAccessString FROM Users u INNER JOIN AppUsers a ON a.UserID = u.UserID WHERE u.UserID = 12"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("زهرا محمدی"));
        QVERIFY(VerifyTransformedPassword(r.value(0, 1).toString(), TransformPassword(QStringLiteral("12"), QStringLiteral("new-pw"))));
        const Run unknown = admin({QStringLiteral("user"), QStringLiteral("passwd"), QStringLiteral("99"), QStringLiteral("--password-stdin")}, "x\n");
        QVERIFY(unknown.code != 0);
    }

    void migrateAndVersion()
    {
        const Run m = admin({QStringLiteral("migrate")});
        QVERIFY2(m.code == 0, qPrintable(m.err));
        QCOMPARE(m.out.count(QLatin1String("0 migration(s)")), 3);
        const Run v = admin({QStringLiteral("version")});
        QCOMPARE(v.code, 0);
        QVERIFY(v.out.startsWith(QLatin1String("personnel-admin ")));
    }

    void badCommandLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown command") << QStringList{QStringLiteral("frobnicate")};
        QTest::newRow("demo without a count") << QStringList{QStringLiteral("demo")};
        QTest::newRow("user without code") << QStringList{QStringLiteral("user"), QStringLiteral("add")};
    }

    void badCommandLines()
    {
        QFETCH(QStringList, args);
        const Run r = admin(args);
        QVERIFY(r.code != 0);
        QVERIFY(!r.err.isEmpty());
    }

    void badPostgresText()
    {
        QProcess p;
        p.start(QStringLiteral(PERSONNEL_ADMIN_BIN), {QStringLiteral("migrate"), QStringLiteral("--postgres"), QStringLiteral("port=5432 dbprefix=Bad-Prefix")});
        QVERIFY(p.waitForFinished(30000));
        QVERIFY(p.exitCode() != 0);
        QVERIFY(!p.readAllStandardError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAdminCli)
#include "tst_admin_cli.moc"
