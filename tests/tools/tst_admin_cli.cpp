// personnel-admin as a user runs it: a real process, its exit codes and
// what it prints, on SQLite and on the PostgreSQL server.

#include "db/connection.h"
#include "security/password.h"
#include "session/loginticket.h"
#include "tests/support/adminrun.h"
#include "tests/support/pdftext.h"
#include "tests/support/test_target.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

using Run = AdminRun;

} // namespace

class TestAdminCli : public QObject {
    Q_OBJECT

    std::unique_ptr<TestTarget> m_t;
    QStringList m_target; // --sqlite DIR or --postgres CONN
    QString m_sumsBeforeBadLines; // the tables before the refused command lines

    Run admin(QStringList args, const QByteArray &input = QByteArray())
    {
        args << m_target;
        return RunAdmin(args, input, 120000);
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
        // The second word of a command-line login: a one-time ticket, after
        // the user's own password; a wrong password gets none.
        const Run token = admin({QStringLiteral("user"), QStringLiteral("token"), QStringLiteral("12"), QStringLiteral("--password-stdin")}, "new-pw\n");
        QCOMPARE(token.code, 0);
        const QString ticket = token.out.trimmed();
        QVERIFY(ticket.startsWith(QLatin1String("t1.")));
        QVERIFY(ticket != TransformPassword(QStringLiteral("12"), QStringLiteral("new-pw")));
        QCOMPARE(UseLoginTicket(*security, QStringLiteral("12"), ticket), TicketCheck::Accepted);
        QCOMPARE(UseLoginTicket(*security, QStringLiteral("12"), ticket), TicketCheck::Refused);
        const Run wrong = admin({QStringLiteral("user"), QStringLiteral("token"), QStringLiteral("12"), QStringLiteral("--password-stdin")}, "not-it\n");
        QCOMPARE(wrong.code, 1);
        QVERIFY(wrong.out.trimmed().isEmpty());
        const Run unknown = admin({QStringLiteral("user"), QStringLiteral("passwd"), QStringLiteral("99"), QStringLiteral("--password-stdin")}, "x\n");
        QVERIFY(unknown.code != 0);
    }

    // For administrators answering "why can't I ...": a user's effective
    // rights, and the program's own login checks without the program.
    void userRightsAndVerify()
    {
        // The administrator of init may do everything without being a super user.
        const Run admin7 = admin({QStringLiteral("user"), QStringLiteral("rights"), QStringLiteral("7")});
        QVERIFY2(admin7.code == 0, qPrintable(admin7.err + admin7.out));
        QVERIFY(!admin7.out.contains(QLatin1String("super user")));
        QVERIFY(admin7.out.contains(QRegularExpression(QStringLiteral("\\nAhkam +Tbl VAED"))));
        QVERIFY(admin7.out.contains(QRegularExpression(QStringLiteral("\\nmnu106 +Mnu VAED"))));
        // User 12 was given view only.
        const Run viewer = admin({QStringLiteral("user"), QStringLiteral("rights"), QStringLiteral("12")});
        QVERIFY2(viewer.code == 0, qPrintable(viewer.err));
        QVERIFY(viewer.out.contains(QRegularExpression(QStringLiteral("\\nAhkam +Tbl V---"))));
        QVERIFY(viewer.out.contains(QRegularExpression(QStringLiteral("\\ncmdPerOld +Btn V---"))));

        const Run ok = admin({QStringLiteral("user"), QStringLiteral("verify"), QStringLiteral("12"), QStringLiteral("--password-stdin")}, "new-pw\n");
        QVERIFY2(ok.code == 0, qPrintable(ok.err));
        const Run wrong = admin({QStringLiteral("user"), QStringLiteral("verify"), QStringLiteral("12"), QStringLiteral("--password-stdin")}, "nope\n");
        QCOMPARE(wrong.code, 1);
        QVERIFY(wrong.err.contains(QStringLiteral("كد كاربر يا رمز عبور درست نيست")));
        {
            auto security = m_t->open(DatabaseKind::Security);
            security->exec(QStringLiteral("UPDATE AppUsers SET UserActive = 0 WHERE UserID = 12"));
        }
        const Run inactive = admin({QStringLiteral("user"), QStringLiteral("verify"), QStringLiteral("12"), QStringLiteral("--password-stdin")}, "new-pw\n");
        QCOMPARE(inactive.code, 1);
        QVERIFY2(inactive.err.contains(QStringLiteral("اجازه كار با سيستم را نداريد")), qPrintable(inactive.err));
        auto security = m_t->open(DatabaseKind::Security);
        security->exec(QStringLiteral("UPDATE AppUsers SET UserActive = 1 WHERE UserID = 12"));
    }

    void migrateAndVersion()
    {
        const Run m = admin({QStringLiteral("migrate")});
        QVERIFY2(m.code == 0, qPrintable(m.err));
        QCOMPARE(m.out.count(QLatin1String("0 migration(s)")), 3);
        const Run v = RunAdmin({QStringLiteral("version")});
        QCOMPARE(v.code, 0);
        QVERIFY(v.out.startsWith(QLatin1String("personnel-admin ")));
    }

    void reportsWithoutAWindow()
    {
        const Run list = admin({QStringLiteral("report"), QStringLiteral("--list")});
        QCOMPARE(list.code, 0);
        QVERIFY(list.out.contains(QLatin1String("personelList")));
        QTemporaryDir out;
        // No employees yet: nothing to print, and it says so.
        const Run empty = admin({QStringLiteral("report"), QStringLiteral("personelList"), QStringLiteral("--pdf"), out.filePath(QStringLiteral("e.pdf"))});
        QVERIFY(empty.code != 0);
        QVERIFY(empty.err.contains(QStringLiteral("اطلاعاتي براي چاپ وجود ندارد")));
        QVERIFY(!QFile::exists(out.filePath(QStringLiteral("e.pdf"))));
        {
            auto p = m_t->open(DatabaseKind::Personnel);
            p->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, CodeMelli) VALUES (4711, 'نرگس', 'کاظمی', '0012345678')"));
        }
        const QString pdf = out.filePath(QStringLiteral("list.pdf"));
        const Run made = admin({QStringLiteral("report"), QStringLiteral("personelList"), QStringLiteral("--pdf"), pdf});
        QVERIFY2(made.code == 0, qPrintable(made.err));
        // The PDF carries shaped letters; read back in their plain form.
        const QString read = PdfNormalised(RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
        QVERIFY2(read.contains(PdfNormalised(QStringLiteral("کاظمی"))), qPrintable(read.left(300)));
        QVERIFY(read.contains(QStringLiteral("4711")));
        QVERIFY(read.contains(QStringLiteral("0012345678")));
        const QString txt = out.filePath(QStringLiteral("list.txt"));
        QCOMPARE(admin({QStringLiteral("report"), QStringLiteral("personelList"), QStringLiteral("--status"), QStringLiteral("active"), QStringLiteral("--txt"), txt}).code, 0);
        QFile t(txt);
        QVERIFY(t.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(t.readAll()).contains(QStringLiteral("نرگس")));
        // The spreadsheet output read back by an independent reader.
        const QString xlsx = out.filePath(QStringLiteral("list.xlsx"));
        QCOMPARE(admin({QStringLiteral("report"), QStringLiteral("personelList"), QStringLiteral("--xlsx"), xlsx}).code, 0);
        QProcess reader;
        reader.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"), QStringLiteral("import openpyxl,sys\n"
                                                           "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                                           "cells = [c.value for row in ws.iter_rows() for c in row if c.value is not None]\n"
                                                           "print('rtl', ws.sheet_view.rightToLeft)\n"
                                                           "print('name', any(str(v) == 'کاظمی' for v in cells))\n"
                                                           "print('number', any(v == 4711 and not isinstance(v, str) for v in cells))\n"),
                      xlsx});
        QVERIFY(reader.waitForFinished(60000));
        const QString readBack = QString::fromUtf8(reader.readAllStandardOutput());
        QVERIFY2(readBack.contains(QLatin1String("rtl True")) && readBack.contains(QLatin1String("name True"))
                     && readBack.contains(QLatin1String("number True")),
                 qPrintable(readBack + QString::fromUtf8(reader.readAllStandardError())));
        // Any table's rows as a grid printout; names the database does not
        // know are refused.
        const QString grid = out.filePath(QStringLiteral("grid.txt"));
        const Run g = admin({QStringLiteral("report"), QStringLiteral("grid"), QStringLiteral("--table"), QStringLiteral("city"),
                             QStringLiteral("--columns"), QStringLiteral("cityCode,Cityname"), QStringLiteral("--txt"), grid});
        QVERIFY2(g.code == 0, qPrintable(g.err));
        QFile gf(grid);
        QVERIFY(gf.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(gf.readAll()).contains(QStringLiteral("تهران")));
        QVERIFY(admin({QStringLiteral("report"), QStringLiteral("grid"), QStringLiteral("--table"), QStringLiteral("city; DROP TABLE city"),
                       QStringLiteral("--txt"), grid}).code != 0);
        QVERIFY(admin({QStringLiteral("report"), QStringLiteral("grid"), QStringLiteral("--table"), QStringLiteral("city"),
                       QStringLiteral("--columns"), QStringLiteral("Cityname, 1 AS x"), QStringLiteral("--txt"), grid}).code != 0);
        // Unknown reports and missing outputs are refused.
        QVERIFY(admin({QStringLiteral("report"), QStringLiteral("noSuchReport"), QStringLiteral("--pdf"), pdf}).code != 0);
        QVERIFY(admin({QStringLiteral("report"), QStringLiteral("personelList")}).code != 0);
    }

    // Stored national codes failing the check digit, listed for correcting;
    // the rows stay as they are.
    void nationalCodesFailingTheCheckListed()
    {
        qint64 child = 0;
        {
            auto p = m_t->open(DatabaseKind::Personnel);
            p->exec(QStringLiteral("DELETE FROM personel WHERE Personelid = 4711"));
            p->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, CodeMelli) VALUES (4712, 'مهسا', 'احمدی', '0499370898')"));
            p->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, CodeMelli) VALUES (4713, 'سینا', 'نوری', '0499370899')"));
            p->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, CodeMelli) VALUES (4714, 'تینا', 'نوری', '')"));
            child = p->scalar(QStringLiteral("INSERT INTO Family (Personelid, nameTakafol, familyTakafol, CodeMeli) VALUES (4713, 'آوا', 'نوری', '1111111111') RETURNING PKSN"))
                        .toLongLong();
            p->exec(QStringLiteral("INSERT INTO Family (Personelid, nameTakafol, familyTakafol, CodeMeli) VALUES (4713, 'آرش', 'نوری', '1234567891')"));
        }
        const Run r = admin({QStringLiteral("check"), QStringLiteral("national-codes")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("employee\t4712\tمهسا احمدی\t0499370898\ndependant\t%1\tآوا نوری\t1111111111\n").arg(child));
        {
            auto p = m_t->open(DatabaseKind::Personnel);
            QCOMPARE(p->scalar(QStringLiteral("SELECT CodeMelli FROM personel WHERE Personelid = 4712")).toString(), QStringLiteral("0499370898"));
            p->exec(QStringLiteral("DELETE FROM Family WHERE Personelid = 4713"));
            p->exec(QStringLiteral("DELETE FROM personel WHERE Personelid IN (4712, 4713, 4714)"));
        }
        // Nothing left to list: nothing printed, still a success.
        const Run none = admin({QStringLiteral("check"), QStringLiteral("national-codes")});
        QCOMPARE(none.code, 0);
        QCOMPARE(none.out, QString());
        const Run bad = admin({QStringLiteral("check"), QStringLiteral("postal-codes")});
        QVERIFY(bad.code != 0);
        QVERIFY2(bad.err.contains(QLatin1String("usage: personnel-admin check national-codes")), qPrintable(bad.err));
    }

    // Misspelled options, stray words, numbers that are not numbers or out of
    // range, and data-changing commands without a named target: refused with
    // the command's usage before anything is opened, nothing written.
    void badCommandLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("withTarget");
        QTest::addColumn<QString>("said");
        const auto row = [](const char *name, QStringList args, bool withTarget, const QString &said) {
            QTest::newRow(name) << args << withTarget << said;
        };
        row("unknown command", {u"frobnicate"_s}, true, u"فرمان ناشناخته"_s);
        row("a group without its command", {u"user"_s}, true, u"زيرفرمان"_s);
        row("demo without a count", {u"demo"_s}, true, u"--employees"_s);
        row("user without code", {u"user"_s, u"add"_s}, true, u"CODE"_s);
        row("misspelled target", {u"migrate"_s, u"--sqllite"_s, u"/tmp/elsewhere"_s}, true, u"گزينه ناشناخته"_s);
        row("restore to a misspelled target", {u"restore"_s, u"x.tgz"_s, u"--sqllite"_s, u"/tmp/elsewhere"_s, u"--force"_s}, false,
            u"گزينه ناشناخته"_s);
        row("restore without a target", {u"restore"_s, u"x.tgz"_s, u"--force"_s}, false, u"--sqlite DIR"_s);
        row("init --force without a target", {u"init"_s, u"--force"_s, u"--password-stdin"_s}, false, u"--sqlite DIR"_s);
        row("batch without a target", {u"decree"_s, u"batch"_s, u"--start"_s, u"14050101"_s}, false, u"--sqlite DIR"_s);
        row("grading issue without a target", {u"grading"_s, u"run"_s, u"--as-of"_s, u"14040101"_s, u"--issue"_s}, false, u"--sqlite DIR"_s);
        row("a letter O in a section", {u"decree"_s, u"batch"_s, u"--start"_s, u"14050101"_s, u"--section"_s, u"8O1"_s}, true, u"عدد صحيح"_s);
        row("a section in words", {u"decree"_s, u"batch"_s, u"--start"_s, u"14050101"_s, u"--section"_s, u"abc"_s}, true, u"عدد صحيح"_s);
        row("a kind with a letter", {u"decree"_s, u"batch"_s, u"--start"_s, u"14050101"_s, u"--kind"_s, u"99x"_s}, true, u"عدد صحيح"_s);
        row("a date that does not exist", {u"decree"_s, u"batch"_s, u"--start"_s, u"14051301"_s}, true, u"تاريخ معتبر"_s);
        row("a group in words", {u"decree"_s, u"compute"_s, u"--employee"_s, u"1001"_s, u"--date"_s, u"14040101"_s, u"--group"_s, u"abc"_s}, true,
            u"عدد صحيح"_s);
        row("no employees", {u"demo"_s, u"--employees"_s, u"0"_s}, true, u"بين 1 و"_s);
        row("a stray word", {u"demo"_s, u"--employees"_s, u"10"_s, u"extra"_s}, true, u"واژه اضافي"_s);
        row("two user codes", {u"user"_s, u"passwd"_s, u"12"_s, u"13"_s}, true, u"واژه اضافي"_s);
        row("an option of another command", {u"checksums"_s, u"--force"_s}, true, u"گزينه ناشناخته"_s);
        row("a port out of range", {u"sms"_s, u"fake-gateway"_s, u"--port"_s, u"70000"_s}, false, u"بين 0 و 65535"_s);
        row("a parameter without a value", {u"report"_s, u"RptBirthday"_s, u"--param"_s, u"month"_s, u"--pdf"_s, u"x.pdf"_s}, true, u"KEY=VALUE"_s);
        row("an option twice", {u"alerts"_s, u"--check"_s, u"a"_s, u"--check"_s, u"b"_s}, true, u"دو بار"_s);
        row("rights of nobody", {u"user"_s, u"rights"_s, u"4242"_s}, true, u"ثبت نشده"_s);
    }

    void badCommandLines()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, withTarget);
        QFETCH(QString, said);
        if (m_sumsBeforeBadLines.isEmpty()) {
            const Run before = admin({QStringLiteral("checksums")});
            QCOMPARE(before.code, 0);
            m_sumsBeforeBadLines = before.out;
        }
        const Run r = withTarget ? admin(args) : RunAdmin(args, QByteArray("pw\n"), 60000);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    // Not one of the refused command lines above changed a table.
    void badCommandLinesWroteNothing()
    {
        QVERIFY(!m_sumsBeforeBadLines.isEmpty());
        const Run after = admin({QStringLiteral("checksums")});
        QCOMPARE(after.code, 0);
        QCOMPARE(after.out, m_sumsBeforeBadLines);
    }

    // Every command and sub-command answers --help with its usage.
    void helpEverywhere()
    {
        for (const QStringList &args : {QStringList{u"sms"_s, u"settings"_s, u"--help"_s}, QStringList{u"sms"_s, u"fake-gateway"_s, u"--help"_s},
                                        QStringList{u"restore"_s, u"--help"_s}, QStringList{u"decree"_s, u"batch"_s, u"--help"_s},
                                        QStringList{u"user"_s, u"token"_s, u"--help"_s}}) {
            const Run r = RunAdmin(args, QByteArray(), 30000);
            QCOMPARE(r.code, 0);
            QVERIFY2(r.out.startsWith(QLatin1String("usage: personnel-admin ") + args.mid(0, args.size() - 1).join(QLatin1Char(' '))), qPrintable(r.out));
        }
        const Run all = RunAdmin({u"--help"_s}, QByteArray(), 30000);
        QCOMPARE(all.code, 0);
        QVERIFY(all.out.contains(QLatin1String("decree withdraw-batch ID")));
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
