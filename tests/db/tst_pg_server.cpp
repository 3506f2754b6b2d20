// The PostgreSQL server started by the test command is reachable through the
// Qt driver, and Persian text survives a bound round trip.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// One test that checks a live server can be reached, reports a new enough version, and stores
// bound text unchanged.
class TestPgServer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void connectAndRoundTrip();
};

void TestPgServer::connectAndRoundTrip()
{
    // Expected as space-separated key=value pairs; an empty value means no server was provided.
    const QString conn = qEnvironmentVariable("PERSONNEL_TEST_PG");
    if (conn.isEmpty()) {
        // Setting PERSONNEL_REQUIRE_PG at all, even to an empty value, turns the missing server
        // into a failure instead of a skip.
        if (qEnvironmentVariableIsSet("PERSONNEL_REQUIRE_PG"))
            QFAIL("PERSONNEL_TEST_PG is not set");
        QSKIP("no PostgreSQL server (run the tests through ./run-tests)");
    }
    QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")));
    // The connection is named "probe", so it stays apart from Qt's default connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("probe"));
    // Only host, port and user are read, and other keys are ignored. section(..., 1) keeps
    // everything after the first '=', so for "port=5433" the port becomes 5433, and a non-numeric
    // port becomes 0.
    for (const QString &pair : conn.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = pair.section(QLatin1Char('='), 0, 0);
        const QString value = pair.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host"))
            db.setHostName(value);
        else if (key == QLatin1String("port"))
            db.setPort(value.toInt());
        else if (key == QLatin1String("user"))
            db.setUserName(value);
    }
    db.setDatabaseName(QStringLiteral("postgres"));
    db.setPassword(qEnvironmentVariable("PGPASSWORD"));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    {
        // The query lives in its own block, so it is released before db.close().
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("SELECT current_setting('server_version_num')")));
        QVERIFY(q.next());
        QVERIFY(q.value(0).toInt() >= 150000);
        // A temporary table disappears with the session, so repeated runs leave nothing behind.
        QVERIFY2(q.exec(QStringLiteral("CREATE TEMPORARY TABLE probe (name VARCHAR(50))")), qPrintable(q.lastError().text()));
        QVERIFY(q.prepare(QStringLiteral("INSERT INTO probe (name) VALUES (?)")));
        // The value carries single quotes and an OR clause; because it is bound rather than
        // spliced into the SQL text, it must come back byte for byte.
        q.addBindValue(QStringLiteral("علی' OR '1'='1 کریمی"));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        QVERIFY(q.exec(QStringLiteral("SELECT name FROM probe")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("علی' OR '1'='1 کریمی"));
    }
    db.close();
}

// No QApplication is created, since no widgets are used.
QTEST_APPLESS_MAIN(TestPgServer)
#include "tst_pg_server.moc"
