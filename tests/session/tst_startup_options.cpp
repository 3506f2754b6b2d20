/*
 * Checks how the personnel program starts: parsing options into a StartupOptions value, deriving
 * the server address from the workstation address and a subnet table in an INI file, and trimming
 * the executable name. Two more tests run the built program on a folder made by personnel-admin.
 * Those runs use the offscreen platform and send messages to stderr, so a test can read what the
 * program would show, and each run gets its own temporary data folder.
 */
#include "session/connections.h"
#include "session/startup_options.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// personnel-admin init on a folder: its exit code.
int initFolder(const QString &folder)
{
    QProcess admin;
    admin.start(QStringLiteral(PERSONNEL_ADMIN_BIN), {QStringLiteral("init"), QStringLiteral("--sqlite"), folder, QStringLiteral("--password-stdin")});
    // Returns -1 when the tool cannot start or runs past 60 seconds, so a caller comparing with 0
    // fails either way.
    if (!admin.waitForStarted())
        return -1;
    // The password goes in on standard input, and closing the channel ends that input.
    admin.write("pw\n");
    admin.closeWriteChannel();
    if (!admin.waitForFinished(60000))
        return -1;
    return admin.exitCode();
}

} // namespace

class TestStartupOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void serverAddress_data();
    void serverAddress();
    void exeBaseName_data();
    void exeBaseName();
    void singleInstance();
    void filesOpenToOthersWarned();
};

void TestStartupOptions::parse_data()
{
    // Target is the SQLite folder or the PostgreSQL connection string, depending on the engine.
    // Words are the bare arguments, and at most five of them are kept. Error rows check only that
    // error text is set.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("postgres");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("error");
    QTest::newRow("nothing") << QStringList{} << false << "" << QStringList{} << false;
    QTest::newRow("sqlite") << QStringList{u"--sqlite"_s, u"/tmp/d"_s} << false << u"/tmp/d"_s << QStringList{} << false;
    QTest::newRow("postgres and words")
        << QStringList{u"--postgres"_s, u"host=127.0.0.1 port=5"_s, u"1"_s, u"pw"_s, u"0A"_s} << true << u"host=127.0.0.1 port=5"_s
        << QStringList{u"1"_s, u"pw"_s, u"0A"_s} << false;
    QTest::newRow("five words") << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s} << false << u""_s << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s} << false;
    QTest::newRow("six words: the sixth is not used")
        << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s} << false << u""_s << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s} << false;
    QTest::newRow("missing value") << QStringList{u"--sqlite"_s} << false << u""_s << QStringList{} << true;
    QTest::newRow("unknown option") << QStringList{u"--mysql"_s, u"x"_s} << false << u""_s << QStringList{} << true;
}

void TestStartupOptions::parse()
{
    QFETCH(QStringList, args);
    QFETCH(bool, postgres);
    QFETCH(QString, target);
    QFETCH(QStringList, words);
    QFETCH(bool, error);
    // The list is given as argv would be, with the program name first.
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
    // Keys are the third part of the workstation address, and values are the last part of the
    // server address.
    f.write("[ServerBySubnet]\n12=5\n20=200\n30=31\nDefault=1\n");
    f.close();
    QCOMPARE(DeriveServerAddressFrom(workstation, ini, fifthWord), server);
}

void TestStartupOptions::exeBaseName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("base");
    // The directory and extension are removed, then a trailing exe in any case is cut, so
    // PersonnelEXE.exe becomes PersonnelEXE and then Personnel. A name that is only exe stays as
    // it is.
    QTest::newRow("plain") << "/opt/p/personnel" << "personnel";
    QTest::newRow("windows") << "C:\\p\\Personnel.exe" << "Personnel";
    QTest::newRow("ends in exe") << "/opt/p/PersonnelExe" << "Personnel";
    QTest::newRow("ends in EXE with extension") << "C:/p/PersonnelEXE.exe" << "Personnel";
    QTest::newRow("only exe") << "/opt/p/exe" << "exe";
}

void TestStartupOptions::exeBaseName()
{
    QFETCH(QString, path);
    QFETCH(QString, base);
    // Backslashes become slashes first, so the Windows rows split into directory and name on any
    // platform.
    QCOMPARE(ExeBaseNameOf(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))), base);
}

void TestStartupOptions::singleInstance()
{
    // Two starts on one data folder: the second says so and leaves.
    QTemporaryDir data;
    // The program needs a folder made by init, and a nonzero exit stops the test here.
    QCOMPARE(initFolder(data.path()), 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PERSONNEL_MESSAGES_TO_STDERR"), QStringLiteral("1"));
    QProcess first, second;
    first.setProcessEnvironment(env);
    second.setProcessEnvironment(env);
    first.start(QStringLiteral(PERSONNEL_BIN), {QStringLiteral("--sqlite"), data.path()});
    QVERIFY(first.waitForStarted());
    QTest::qWait(1500); // the first copy is up, holding its lock
    // If the first copy had already exited, the second would meet no running copy and the test
    // would prove nothing.
    QCOMPARE(first.state(), QProcess::Running);
    // An access item the database lost meanwhile: a copy that got as far as
    // its start-up writes would register it again.
    const QString common = QDir(data.path()).filePath(QStringLiteral("Common.sqlite"));
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {common, QStringLiteral("DELETE FROM uUserAccess WHERE AccessNO IN (SELECT AccessNO FROM uAccess WHERE Name = 'mnuCity'); "
                                                                    "DELETE FROM uAccess WHERE Name = 'mnuCity';")});
    QVERIFY(sqlite.waitForFinished(30000));
    QCOMPARE(sqlite.exitCode(), 0);
    // The second copy must leave on its own within 30 seconds and print its message to stderr.
    second.start(QStringLiteral(PERSONNEL_BIN), {QStringLiteral("--sqlite"), data.path()});
    QVERIFY(second.waitForFinished(30000));
    QVERIFY(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("نسخه ديگري از برنامه اجرا شده است")));
    // A count of 0 shows that the second copy left before its start-up writes could register
    // mnuCity again.
    sqlite.start(QStringLiteral("sqlite3"), {common, QStringLiteral("SELECT COUNT(*) FROM uAccess WHERE Name = 'mnuCity';")});
    QVERIFY(sqlite.waitForFinished(30000));
    QCOMPARE(QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed(), QStringLiteral("0"));
    // The first copy is still running after the second leaves, and it is killed here so it does
    // not outlive the test.
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

// Salaries and password hashes in files other local accounts can read: the
// program names them in a Persian warning at start (and changes nothing).
void TestStartupOptions::filesOpenToOthersWarned()
{
    QTemporaryDir data;
    QCOMPARE(initFolder(data.path()), 0);
    const QString personnel = QDir(data.path()).filePath(QStringLiteral("Personnel.sqlite"));
    // The init tool leaves the file readable and writable by its owner only, so the first start
    // below must not warn.
    QCOMPARE(QFile::permissions(personnel), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // Runs the program on the folder with a screenshot path set, waits up to a minute for it to
    // end, and returns what it wrote to stderr.
    const auto start = [&] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("PERSONNEL_MESSAGES_TO_STDERR"), QStringLiteral("1"));
        env.insert(QStringLiteral("PERSONNEL_SCREENSHOT"), QDir(data.path()).filePath(QStringLiteral("shot.png")));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(PERSONNEL_BIN), {QStringLiteral("--sqlite"), data.path()});
        program.waitForFinished(60000);
        return QString::fromUtf8(program.readAllStandardError());
    };
    QVERIFY(!start().contains(QStringLiteral("هشدار")));
    // Adding group and other read permission is what makes the second start warn and name this
    // file's path.
    QFile::setPermissions(personnel, QFile::permissions(personnel) | QFileDevice::ReadOther | QFileDevice::ReadGroup);
    const QString said = start();
    QVERIFY2(said.contains(QStringLiteral("هشدار")) && said.contains(personnel), qPrintable(said));
    QVERIFY(QFile::permissions(personnel) & QFileDevice::ReadOther);
}

// No application object is created in the test process, because the program's window runs only in
// child processes.
QTEST_APPLESS_MAIN(TestStartupOptions)
#include "tst_startup_options.moc"
