#include "connections.h"
#include "startup_options.h"

#include <QTemporaryDir>

#include <QtTest>

class TestStartupOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void serverAddress_data();
    void serverAddress();
};

void TestStartupOptions::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("error");
    QTest::newRow("nothing") << QStringList{} << false << "" << QStringList{} << false;
    QTest::newRow("sqlite") << QStringList{"--sqlite", "/tmp/d"} << false << "/tmp/d" << QStringList{} << false;
    QTest::newRow("postgres and words")
        << QStringList{"--postgres", "host=127.0.0.1 port=5", "1", "pw", "0A"} << true << "host=127.0.0.1 port=5"
        << QStringList{"1", "pw", "0A"} << false;
    QTest::newRow("five words") << QStringList{"1", "2", "3", "4", "5"} << false << "" << QStringList{"1", "2", "3", "4", "5"} << false;
    QTest::newRow("six words") << QStringList{"1", "2", "3", "4", "5", "6"} << false << "" << QStringList{"1", "2", "3", "4", "5"} << true;
    QTest::newRow("missing value") << QStringList{"--sqlite"} << false << "" << QStringList{} << true;
    QTest::newRow("unknown option") << QStringList{"--mysql", "x"} << false << "" << QStringList{} << true;
}

void TestStartupOptions::parse()
{
    QFETCH(QStringList, args);
    QFETCH(bool, postgres);
    QFETCH(QString, target);
    QFETCH(QStringList, words);
    QFETCH(bool, error);
    args.prepend(QStringLiteral("personnel"));
    const StartupOptions o = ParseStartupOptions(args);
    QCOMPARE(!o.error.isEmpty(), error);
    if (error)
        return;
    QCOMPARE(o.engine == StartupOptions::Engine::Postgres, postgres);
    QCOMPARE(postgres ? o.postgres : o.sqliteFolder, target);
    QCOMPARE(o.loginWords, words);
}

void TestStartupOptions::serverAddress_data()
{
    QTest::addColumn<QString>("workstation");
    QTest::addColumn<QString>("fifthWord");
    QTest::addColumn<QString>("server");
    QTest::newRow("subnet in the site table") << "192.168.12.57" << "" << "192.168.12.5";
    QTest::newRow("another listed subnet") << "10.1.020.9" << "" << "10.1.20.200";
    QTest::newRow("default host number") << "172.16.3.4" << "" << "172.16.3.1";
    QTest::newRow("fifth word wins") << "192.168.12.57" << " db.example.local " << "db.example.local";
    QTest::newRow("no address") << "" << "" << "";
}

void TestStartupOptions::serverAddress()
{
    QFETCH(QString, workstation);
    QFETCH(QString, fifthWord);
    QFETCH(QString, server);
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("StartInfo.ini"));
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[ServerBySubnet]\n12=5\n20=200\n30=31\nDefault=1\n");
    f.close();
    QCOMPARE(DeriveServerAddressFrom(workstation, ini, fifthWord), server);
}

QTEST_APPLESS_MAIN(TestStartupOptions)
#include "tst_startup_options.moc"
