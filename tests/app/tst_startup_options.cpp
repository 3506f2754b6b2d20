#include "startup_options.h"

#include <QtTest>

class TestStartupOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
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

QTEST_APPLESS_MAIN(TestStartupOptions)
#include "tst_startup_options.moc"
