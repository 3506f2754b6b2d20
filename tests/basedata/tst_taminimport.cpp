// The social-security job import without its window: the Iran System code
// page (letters in their drawn shapes, visual order) read into Unicode, the
// agency's DBF file written with shapelib and imported twice (new codes
// once, then nothing new), a cut-off and a foreign file refused with nothing
// imported, and "personnel-admin import tamin" on the same file.

#include "basedata/iransystem.h"
#include "basedata/taminjobs.h"
#include "db/connection.h"
#include "db/textkey.h"
#include "tests/basedata/jobfile.h"
#include "tests/support/test_target.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestTaminImport : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    std::unique_ptr<Connection> m_c;
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The bytes written as a file of that name, read as the import reads it.
    TaminJobFile readBytes(const QString &name, const QByteArray &bytes)
    {
        QFile out(path(name));
        if (out.open(QIODevice::WriteOnly)) {
            out.write(bytes);
            out.close();
        }
        return ReadTaminJobFile(path(name));
    }

    qint64 jobs() { return m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM TaminJobs")).toLongLong(); }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        m_c = m_t->open(DatabaseKind::Personnel);
        QVERIFY(WriteJobFile(path(QStringLiteral("TAB_JOB.dbf"))));
    }

    void init()
    {
        if (m_c) {
            m_c->exec(QStringLiteral("DELETE FROM TaminJobs"));
            m_c->exec(QStringLiteral("INSERT INTO TaminJobs (JobCode, JobDesc) VALUES ('1003', 'موجود')"));
        }
    }

    void codePageBytes_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("text");
        QTest::newRow("digit zero") << 0x80 << QStringLiteral("\u06F0");
        QTest::newRow("digit nine") << 0x89 << QStringLiteral("\u06F9");
        QTest::newRow("alef isolated") << 0x90 << QStringLiteral("\u0627");
        QTest::newRow("beh initial") << 0x93 << QStringLiteral("\u0628");
        QTest::newRow("ain medial") << 0xE3 << QStringLiteral("\u0639");
        QTest::newRow("lam-alef") << 0xF2 << QStringLiteral("\u0644\u0627");
        QTest::newRow("yeh isolated") << 0xFD << QStringLiteral("\u06CC");
        QTest::newRow("kaf final") << 0xED << QStringLiteral("\u06A9");
        QTest::newRow("gaf initial") << 0xF0 << QStringLiteral("\u06AF");
        QTest::newRow("heh medial") << 0xFA << QStringLiteral("\u0647");
        QTest::newRow("box corner") << 0xDA << QStringLiteral("\u250C");
        QTest::newRow("ascii") << 0x41 << QStringLiteral("A");
    }
    void codePageBytes()
    {
        QFETCH(int, byte);
        QFETCH(QString, text);
        QCOMPARE(IranSystemByte(static_cast<unsigned char>(byte)), text);
    }

    // Visual order turned into typing order; numbers and Latin words keep
    // their own order; brackets change sides.
    void visualOrder_data()
    {
        QTest::addColumn<QByteArray>("visual");
        QTest::addColumn<QString>("logical");
        QTest::newRow("word") << jobBytes({0xA4, 0x91, 0x9B, 0xF7}) << QStringLiteral("نجار");
        QTest::newRow("lam-alef in a word") << jobBytes({0xA7, 0xF2, 0xEE}) << QStringLiteral("کلاس");
        QTest::newRow("yeh and kaf") << jobBytes({0xED, 0xFE, 0x95}) << QStringLiteral("پیک");
        QTest::newRow("number after the word") << jobBytes({'1', '2', ' ', 0xA4, 0x91, 0x9B, 0xF7}) << QStringLiteral("نجار 12");
        QTest::newRow("persian digits") << jobBytes({0x81, 0x82, ' ', 0xA4, 0x91, 0x9B, 0xF7}) << QStringLiteral("نجار ۱۲");
        QTest::newRow("latin words") << jobBytes({'I', 'B', 'M', ' ', 'P', 'C', ' ', 0xA4, 0x91, 0x9B, 0xF7}) << QStringLiteral("نجار IBM PC");
        QTest::newRow("brackets") << jobBytes({'(', 0xA4, 0x91, 0x9B, 0xF7, ')'}) << QStringLiteral("(نجار)");
        QTest::newRow("two words, padding") << jobBytes({0xED, 0xFE, 0x95, ' ', 0xA4, 0x91, 0x9B, 0xF7, ' ', ' '}) << QStringLiteral("نجار پیک");
    }
    void visualOrder()
    {
        QFETCH(QByteArray, visual);
        QFETCH(QString, logical);
        QCOMPARE(IranSystemToUnicode(visual), logical);
    }

    void fileReadInOrder()
    {
        const TaminJobFile f = ReadTaminJobFile(path(QStringLiteral("TAB_JOB.dbf")));
        QVERIFY2(f.ok, qPrintable(f.error));
        QCOMPARE(f.jobs.size(), 4);
        QCOMPARE(f.jobs.at(0).code, QStringLiteral("1001"));
        QCOMPARE(f.jobs.at(0).description, QStringLiteral("نجار"));
        QCOMPARE(f.jobs.at(1).description, QStringLiteral("پیک"));
        QCOMPARE(f.jobs.at(2).description, QStringLiteral("کلاس"));
    }

    // New codes once (1001 with its first description, 1002); 1003 was
    // there already; the second run finds nothing new.
    void importedOnceThenNothingNew()
    {
        const TaminJobFile f = ReadTaminJobFile(path(QStringLiteral("TAB_JOB.dbf")));
        QVERIFY(f.ok);
        const int added = ImportTaminJobs(*m_c, f.jobs);
        QCOMPARE(added, 2);
        QCOMPARE(TaminImportMessage(added), QStringLiteral("تعداد 2ركورد جديد در سيستم ثبت گرديد"));
        const RowSet r = m_c->rows(QStringLiteral("SELECT JobCode, JobDesc FROM TaminJobs ORDER BY JobCode"));
        QCOMPARE(r.size(), 3);
        QCOMPARE(r.value(0, 1).toString(), QStringLiteral("نجار"));
        QCOMPARE(r.value(1, 1).toString(), QStringLiteral("پیک"));
        QCOMPARE(r.value(2, 1).toString(), QStringLiteral("موجود"));
        // Found by its description in either letter form.
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT JobCode FROM TaminJobs WHERE JobDesc_key = ?"), {SearchKey(QStringLiteral("پيك"))}).toString(),
                 QStringLiteral("1002"));
        const int again = ImportTaminJobs(*m_c, f.jobs);
        QCOMPARE(again, 0);
        QCOMPARE(TaminImportMessage(again), QStringLiteral("اطلاعات جديدي وجود نداشت"));
        QCOMPARE(jobs(), 3);
    }

    void damagedFilesRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QFile whole(path(QStringLiteral("TAB_JOB.dbf")));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray all = whole.readAll();
        QTest::newRow("cut off in the records") << QStringLiteral("cut.dbf") << all.left(all.size() - 40);
        QTest::newRow("cut off in the header") << QStringLiteral("head.dbf") << all.left(40);
        QTest::newRow("a text file") << QStringLiteral("text.dbf") << QByteArray("Job_Code,Job_Desc\n1001,x\n");
        QTest::newRow("empty") << QStringLiteral("empty.dbf") << QByteArray();
    }
    void damagedFilesRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const TaminJobFile f = readBytes(name, bytes);
        QVERIFY(!f.ok);
        QVERIFY(f.jobs.isEmpty());
        QCOMPARE(f.error, QStringLiteral("فايل «%1» يك فايل DBF سالم نيست و خوانده نشد.\nهيچ اطلاعاتي ثبت نشد.").arg(name));
        QCOMPARE(jobs(), 1);
    }

    // The agency's file with bytes changed where a reader would take them
    // as data: refused whole, the record named, nothing written.
    void mutatedFilesRefused_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("said");
        QTest::newRow("a letter in a code") << QStringLiteral("code") << QStringLiteral("ركورد 2");
        QTest::newRow("a control byte in a description") << QStringLiteral("desc") << QStringLiteral("ركورد 3");
        QTest::newRow("a garbled deletion mark") << QStringLiteral("mark") << QStringLiteral("ركورد 4");
        QTest::newRow("the description column typed as a number") << QStringLiteral("type") << QStringLiteral("جدول مشاغل");
        QTest::newRow("random bytes over the records") << QStringLiteral("random") << QStringLiteral("ركورد");
    }
    void mutatedFilesRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, said);
        QFile whole(path(QStringLiteral("TAB_JOB.dbf")));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QByteArray bytes = whole.readAll();
        const int header = quint8(bytes.at(8)) | quint8(bytes.at(9)) << 8;
        const int record = quint8(bytes.at(10)) | quint8(bytes.at(11)) << 8;
        const auto at = [&](int r, int offset) { return header + r * record + offset; };
        if (change == QLatin1String("code"))
            bytes[at(1, 1 + 2)] = 'O'; // 1002 -> 10O2
        else if (change == QLatin1String("desc"))
            bytes[at(2, 1 + 10 + 1)] = char(0x07);
        else if (change == QLatin1String("mark"))
            bytes[at(3, 0)] = 'x';
        else if (change == QLatin1String("type"))
            bytes[32 + 32 + 11] = 'N';
        else {
            // Fifteen bytes of every record's code changed to arbitrary
            // values (the same every run).
            quint32 seed = 12345;
            for (int i = 0; i < 15; ++i) {
                seed = seed * 1103515245u + 12345u;
                const int r = int(seed >> 8) % 4;
                bytes[at(r, 1 + int(seed >> 20) % 4)] = char(0xA0 + int(seed >> 12) % 0x40);
            }
        }
        const QString name = QStringLiteral("mutated-%1.dbf").arg(change);
        const TaminJobFile f = readBytes(name, bytes);
        QVERIFY(!f.ok);
        QVERIFY(f.jobs.isEmpty());
        QVERIFY2(f.error.contains(said) && f.error.contains(name) && f.error.contains(QStringLiteral("هيچ اطلاعاتي ثبت نشد")), qPrintable(f.error));
        QCOMPARE(jobs(), 1);
    }

    void noPathAsked()
    {
        const TaminJobFile f = ReadTaminJobFile(QStringLiteral("  "));
        QVERIFY(!f.ok);
        QCOMPARE(f.error, QStringLiteral("لطفا آدرس فايل را دقيقا مشخص نماييد"));
    }

    // The command line on the SQLite files of the test.
    void commandLine()
    {
        if (TestTarget::wantsPostgres())
            QSKIP("the command line is run on the SQLite files");
        const auto run = [&](const QString &file) {
            QProcess p;
            p.start(QStringLiteral(PERSONNEL_ADMIN_BIN),
                    {QStringLiteral("import"), QStringLiteral("tamin"), file, QStringLiteral("--sqlite"), m_t->target().folder});
            p.waitForFinished(60000);
            return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
        };
        m_c.reset();
        auto first = run(path(QStringLiteral("TAB_JOB.dbf")));
        QCOMPARE(first.first, 0);
        QVERIFY2(first.second.contains(QStringLiteral("تعداد 2ركورد جديد در سيستم ثبت گرديد")), qPrintable(first.second));
        auto second = run(path(QStringLiteral("TAB_JOB.dbf")));
        QCOMPARE(second.first, 0);
        QVERIFY2(second.second.contains(QStringLiteral("اطلاعات جديدي وجود نداشت")), qPrintable(second.second));
        auto bad = run(path(QStringLiteral("cut.dbf")));
        QCOMPARE(bad.first, 1);
        QVERIFY2(bad.second.contains(QStringLiteral("سالم نيست")), qPrintable(bad.second));
        m_c = m_t->open(DatabaseKind::Personnel);
        QCOMPARE(jobs(), 3);
    }
};

QTEST_GUILESS_MAIN(TestTaminImport)
#include "tst_taminimport.moc"
