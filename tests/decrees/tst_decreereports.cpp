// The four decree look-back reports printed to PDF by personnel-admin
// report NAME and read back with pdftotext, on the group-decree fixture
// after the batch of tst_groupdecree.cpp (place 31 from 1403/01/01):
//   98001 1402: base 40,000,000, attraction 3,000,000, transport 1,000,000
//         = 44,000,000; 1403: 86,000,000; difference 42,000,000
//   98002 1402: transport 2,000,005; 1403: 74,450,005; difference 72,450,000
//   together 46,000,005 -> 160,450,005, difference 114,450,000.

#include "db/connection.h"
#include "decrees/groupdecree.h"
#include "tests/decrees/groupdecree_fixture.h"
#include "tests/support/adminrun.h"
#include "tests/support/pdftext.h"
#include "tests/support/test_target.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// Prints each decree report through the admin tool and searches the text pdftotext gives back. The
// fixture and group decree are written once in initTestCase and shared by every row. The PDFs go
// into m_dir, which QTemporaryDir removes when the object is destroyed.
class TestDecreeReports : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    // Opened on the target in initTestCase and released before m_t in cleanupTestCase.
    std::unique_ptr<Connection> m_c;
    QTemporaryDir m_dir;

    // Database arguments for the admin tool. SQLite passes the target's folder. PostgreSQL passes
    // the connection string from PERSONNEL_TEST_PG with the target's table prefix appended as
    // dbprefix.
    QStringList target() const
    {
        const DatabaseTarget &t = m_t->target();
        return t.engine == Engine::Sqlite
                   ? QStringList{QStringLiteral("--sqlite"), t.folder}
                   : QStringList{QStringLiteral("--postgres"), qEnvironmentVariable("PERSONNEL_TEST_PG") + QStringLiteral(" dbprefix=") + t.prefix};
    }

    // The report's text, or the tool's error.
    QString printed(const QString &name, const QStringList &params)
    {
        // The file name carries a hash of the joined parameters, so rows that print the same
        // report with different parameters write separate PDFs. For example, rptfinalhokmpid is
        // printed by four rows.
        const QString pdf = m_dir.filePath(name + QString::number(qHash(params.join(QLatin1Char(' ')))) + QStringLiteral(".pdf"));
        QStringList args{QStringLiteral("report"), name, QStringLiteral("--pdf"), pdf, QStringLiteral("--user"), QStringLiteral("آزمون")};
        for (const QString &p : params)
            args << QStringLiteral("--param") << p;
        const AdminRun run = RunAdmin(args + target());
        // A nonzero exit becomes text starting with "FAILED " followed by the tool's error output,
        // which callers detect by that prefix.
        if (run.code != 0)
            return QStringLiteral("FAILED ") + run.err;
        // Pages are joined into one string so each expected phrase is searched across the whole
        // report.
        return PdfPages(pdf).join(QLatin1Char('\n'));
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        m_c = m_t->open(DatabaseKind::Personnel);
        FillGroupDecreeFixture(*m_c);
        GroupDecreeOptions o;
        o.start = QStringLiteral("14030101");
        o.section = 31;
        o.description = QStringLiteral("افزايش سالانه");
        o.raisesGiven = true;
        o.raises = {{1, 2.5, 0}, {10, 5, 100000}, {13, 10, 0}};
        // The group decree must write exactly two decrees, for 98001 and 98002. Every total in the
        // rows below depends on that pair.
        QCOMPARE(RunGroupDecree(*m_c, o).count, 2);
        // A decree of 98005 ending before the base date of the dates report.
        m_c->exec(QStringLiteral("UPDATE Ahkam SET DateEnd = '14021229' WHERE PersonelID = 98005"));
    }

    void cleanupTestCase()
    {
        // Released in the reverse order of creation, so the connection is closed before the target
        // that opened it is torn down.
        m_c.reset();
        m_t.reset();
    }

    void reportsReadBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("params");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // Each row lists phrases that must appear and phrases that must not. The sums check out as
        // 44,000,000 + 2,000,005 = 46,000,005 and 86,000,000 + 74,450,005 = 160,450,005. Their
        // difference, 114,450,000, equals 42,000,000 + 72,450,000. 98005 is not part of the group
        // decree and must stay out.
        QTest::newRow("last two decrees") << u"RptCompareAhkam"_s << QStringList()
                                          << QStringList{u"گزارش مقايسه دو حكم آخر"_s, u"ريال قديم"_s, u"اختلاف"_s, u"98001"_s, u"98002"_s, u"11,250,000"_s,
                                                         u"44,000,000"_s, u"86,000,000"_s, u"42,000,000"_s, u"72,450,000"_s, u":جمع كل"_s, u"46,000,005"_s,
                                                         u"160,450,005"_s, u"114,450,000"_s, u"گزارش گيرنده"_s}
                                          << QStringList{u"98005"_s};
        QTest::newRow("decree difference") << u"rptHokmCompare"_s << QStringList()
                                           << QStringList{u"گزارش تفاوت احكام"_s, u": شماره پرسنلي"_s, u"98001"_s, u"42,000,000"_s, u"72,450,000"_s, u"200,000"_s,
                                                          u"پس از كسر كسورات قانوني قابل پرداخت است"_s, u": مدير عامل"_s, u"امور مالي"_s}
                                           << QStringList();
        // The base date is passed as date=14030101. The 98005 decree ended 1402/12/29 by
        // initTestCase must be listed with that end date.
        QTest::newRow("dates of the decrees in force")
            << u"rptHokmDate"_s << QStringList{u"date=14030101"_s}
            << QStringList{u"گزارش تاريخ احكام كارگزيني"_s, u":تاريخ مبنا"_s, u"03/01/01"_s, u"1403/01/01"_s, u"1403/02/01"_s, u"1402/12/29"_s, u"98005"_s}
            << QStringList();
        QTest::newRow("history of one employee") << u"rptfinalhokmpid"_s << QStringList{u"employee=98001"_s}
                                                 << QStringList{u"گزارش احكام پرسنل"_s, u"02/01/01"_s, u"03/01/01"_s, u"44,000,000"_s, u"86,000,000"_s,
                                                                u"تغيير مزد و مزايا"_s, u"51,250,000"_s}
                                                 << QStringList();
        // The latest decree up to 1402/12 leaves out the one of 1403.
        QTest::newRow("latest decree up to a month") << u"rptfinalhokmpid"_s << QStringList{u"employee=98001"_s, u"last=1"_s, u"month=140212"_s}
                                                     << QStringList{u"02/01/01"_s, u"44,000,000"_s} << QStringList{u"86,000,000"_s, u"51,250,000"_s};
        // Only a section is given, so both decree holders of place 31 appear with 98002's 1403
        // total, while 98005 does not.
        QTest::newRow("history of a place of work") << u"rptfinalhokmpid"_s << QStringList{u"section=31"_s}
                                                    << QStringList{u"98001"_s, u"98002"_s, u"74,450,005"_s} << QStringList{u"98005"_s};
    }
    void reportsReadBack()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, params);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        const QString text = printed(name, params);
        // Checked first so that a failed run is reported with the tool's error, not as a long list
        // of missing phrases.
        QVERIFY2(!text.startsWith(QLatin1String("FAILED")), qPrintable(text));
        // Expected phrases pass through PdfNormalised so they match the form pdftotext gives the
        // Persian text. The failure message carries the full report text.
        for (const QString &e : expected)
            QVERIFY2(text.contains(PdfNormalised(e)), qPrintable(e + QStringLiteral(" missing in:\n") + text));
        for (const QString &a : absent)
            QVERIFY2(!text.contains(PdfNormalised(a)), qPrintable(a + QStringLiteral(" should not be in:\n") + text));
    }

    // A selection without its place of work is refused with the screen's
    // message.
    void historyNeedsAChoice()
    {
        // Neither an employee nor a section is passed, so the tool must exit with an error and not
        // print a PDF.
        const QString text = printed(QStringLiteral("rptfinalhokmpid"), {});
        QVERIFY(text.startsWith(QLatin1String("FAILED")));
        QVERIFY(text.contains(QStringLiteral("لطفا مراكز استقرار واحد")));
    }
};

QTEST_GUILESS_MAIN(TestDecreeReports)
#include "tst_decreereports.moc"
