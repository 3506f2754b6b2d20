// The printed employment decree on a small hand-made installation (SQLite,
// or the server with PERSONNEL_TEST_ENGINE=pg): which decree is in force at a
// date, the pay items and their totals as printed, the comparison with the
// previous decree, site rules, the hire-date checks of both print paths, the
// print screen and personnel-admin report decree. Printed pages are read
// back from real PDF files with pdftotext.

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "db/connection.h"
#include "report/reportexport.h"
#include "report/reportwindow.h"
#include "reports/frmrprhokm.h"
#include "reports/rpthokm.h"
#include "reports/rptpersonellist.h"
#include "session/globals.h"
#include "ui/searchcombo.h"
#include "tests/support/keyboard.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QFontMetricsF>
#include <QImage>
#include <QSet>
#include <QtTest>

namespace {

// Searches a page read back by PdfPages for an expected text. Only the expected text goes through
// PdfNormalised, so callers can pass strings as they stand in the database or the layout and still
// compare them in the form PdfNormalised produces.
bool has(const QString &page, const QString &text)
{
    return page.contains(PdfNormalised(text));
}

// A column by its exact name (the record has R and r).
QVariant cell(const RowSet &set, int row, const QString &name)
{
    // QStringList::indexOf matches case-sensitively, which keeps "R" and "r" apart; the qsizetype
    // index is narrowed to int for RowSet::value.
    const int c = static_cast<int>(set.columns.indexOf(name));
    // A missing column yields an invalid QVariant, so toLongLong and toInt give 0 and toString
    // gives an empty string. A misspelt column therefore shows up as a wrong value in a QCOMPARE
    // rather than as a crash.
    return c < 0 ? QVariant() : set.value(row, c);
}

// Collects the PID column row by row in the record set's own order, so unitPrint can check both
// which employees were selected and the order they come in.
QList<qint64> pids(const RowSet &set)
{
    QList<qint64> out;
    for (int i = 0; i < set.size(); ++i)
        out << cell(set, i, QStringLiteral("PID")).toLongLong();
    return out;
}

// Builds a small solid dark-blue PNG in memory. printScreen stores these bytes in Initial.Arm so
// the screen finds a logo and prints the picture form without warning.
QByteArray pngLogo()
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    QByteArray bytes;
    // The buffer writes into bytes. It must be open for writing before QImage::save, which
    // otherwise writes nothing.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// MazayaId values of the pay items the fixture stores in MazayaAhkam. itemName looks up their
// printed names, so tests never hardcode item captions. Transport and Overtime are stored only on
// 1701's first decree.
enum Item { Base = 1, Child = 2, Housing = 3, Goods = 4, Transport = 13, Overtime = 15 };

} // namespace

// All tests share one fixture built once in initTestCase and run in declaration order. init resets
// only the site code, the logo and the recorded messages. Any other row a test adds stays for the
// tests after it, such as unit and employee 1706 added by searchablePersianText.
class TestRptHokm : public QObject {
    Q_OBJECT
    std::unique_ptr<RecordingPrompts> m_prompts;

    // m_t owns the test installation and m_c the Personnel connection opened on it.
    // cleanupTestCase releases the connection before the target.
    std::unique_ptr<TestTarget> m_t;
    std::unique_ptr<Connection> m_c;
    // Receives every PDF the tests write; each data row of a test overwrites the file of the same
    // name.
    QTemporaryDir m_dir;
    // Cleared by init, and again by tests before each step whose messages they compare in full and
    // in order.
    QStringList m_messages; // "title|text", from the program and from the reports
    // Written into Initial.CompanyName, then searched for on laid-out pages and in PDFs. Among the
    // sites, siteRules expects it to be left out only for WOPERSONNEL.
    QString m_company = QStringLiteral("شركت آزمون فرمان");
    // Keys returned by the Departeman inserts: unit 1 is the finance unit and unit 2 the technical
    // one.
    qint64 m_unit1 = 0, m_unit2 = 0;
    // Keys of the two jobs rows, used as the decrees' JobID. m_post1 has groupjob 7 and m_post2
    // groupjob 4, and both point to the same Post row.
    qint64 m_post1 = 0, m_post2 = 0;
    // Fixed key of the single section row. Every decree is bound to it, which is why secname is
    // the same for every date.
    int m_section = 901;
    // Salary decrees of employee 1701: hired 1399, raised 1402, raised 1405.
    qint64 m_d1 = 0, m_d2 = 0, m_d3 = 0;
    // 1705 is hired 14010101 and this decree starts 14000101, a year earlier. hireDateChecks and
    // adminCommand use the key to provoke the refusals.
    qint64 m_early = 0; // employee 1705's decree, dated before the hire

    // Runs an INSERT ... RETURNING through scalar and gives back the new key as qint64, so the
    // same statement text serves both database engines.
    qint64 key(const QString &sql, const QVariantList &binds)
    {
        return m_c->scalar(sql, binds).toLongLong();
    }

    // Inserts one personel row. Father name, birth date 13700512, ID number and VazeaitFamilly 1
    // are the same for every employee. CodeMelli is id*1000+7 padded to ten digits, so 1701 gives
    // "0001701007". NumBimeh is "88" followed by the id, e.g. "881701".
    void employee(qint64 id, const QString &name, const QString &family, const QString &hired, int status, int sex = 0)
    {
        // Takes the smallest existing city code, so CitySodoor refers to a city present in the
        // installation's reference data.
        const qint64 city = m_c->scalar(QStringLiteral("SELECT MIN(cityCode) FROM city")).toLongLong();
        m_c->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, FatherName, BirthDate, IDNumber, "
                                 "Jensiat, CitySodoor, HireDate, Status, VazeaitFamilly, CodeMelli, NumBimeh) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                  {id, name, family, QStringLiteral("حسن"), QStringLiteral("13700512"), QStringLiteral("4521"), sex, city, hired, status,
                   QStringLiteral("%1").arg(id * 1000 + 7, 10, 10, QLatin1Char('0')), QStringLiteral("88%1").arg(id)});
    }

    // A salary decree and its companion personnel decree; the items go on
    // the salary decree. Returns the salary decree's key.
    qint64 decree(qint64 person, const QString &start, int kind, qint64 unit, qint64 post, int group,
                  const QList<QPair<int, qint64>> &items, const QString &text = QStringLiteral("شرح آزمون"))
    {
        // The loop writes two Ahkam rows with identical values, IsPersonel 0 then 1. The first is
        // the salary decree, and its key is kept. decreeInForce expects the personnel decree's key
        // to be the salary key plus one. That holds only while the two inserts follow each other
        // directly.
        qint64 salary = 0;
        for (int personnel = 0; personnel <= 1; ++personnel) {
            // In bind order, Rotbeh takes group, Rotbeh_New is the fixed 3 and Paye is group+4, so
            // group 6 gives 10. StekhdamID is fixed at 2 and DateSodoor equals DateStart. Hokm_No
            // joins the year and the person, e.g. "1402/1701".
            const qint64 id = key(QStringLiteral("INSERT INTO Ahkam (PersonelID, DateStart, DateSodoor, Hokm_No, HokmType, HokmDes, DepID, JobID, "
                                                 "SectionID, StekhdamID, Rotbeh, Rotbeh_New, Paye, IsPersonel) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 2, ?, 3, ?, ?) RETURNING AhkamId"),
                                  {person, start, start, QStringLiteral("%1/%2").arg(start.left(4)).arg(person), kind, text, unit, post,
                                   m_section, group, group + 4, personnel});
            if (personnel == 0)
                salary = id;
        }
        // Items go only on the salary decree; the personnel decree gets none. An empty list leaves
        // a decree without pay items.
        for (const auto &item : items)
            m_c->exec(QStringLiteral("INSERT INTO MazayaAhkam (AhkamId, MazayaId, RiyalMazaya) VALUES (?, ?, ?)"),
                      {salary, item.first, item.second});
        return salary;
    }

    // Reads the stored kind text for a HokmType code, so expectations follow the installation's
    // own reference table.
    QString kindName(int kind) { return m_c->scalar(QStringLiteral("SELECT kindhokm FROM KindHokm WHERE pkid = ?"), {kind}).toString(); }
    // Reads the stored caption of a pay item, for the same reason as kindName.
    QString itemName(int item) { return m_c->scalar(QStringLiteral("SELECT MazayaName FROM Mazaya WHERE MazayaId = ?"), {item}).toString(); }

    // Selects one employee at a date in the stored eight-digit form. An empty date lets
    // ReadDecreeRecords take the latest decrees, as decreeInForce checks.
    DecreeSelection at(qint64 person, const QString &date)
    {
        DecreeSelection s;
        s.scope = DecreeSelection::Scope::Employee;
        s.key = person;
        s.date = date;
        return s;
    }

    // Starts from the stored print settings and replaces the site code with the argument. A print
    // made through here uses the standard layout unless a site is named, whatever Preferences
    // holds.
    DecreePrintSettings settings(const QString &site = QString())
    {
        DecreePrintSettings s = ReadDecreePrintSettings(*m_c);
        s.siteCode = site;
        return s;
    }

    // Runs a report and reads its pages back from a PDF.
    QStringList printed(Report &report, const QString &name)
    {
        // A failed run gives an empty list, so the caller's page-count comparison fails instead of
        // reading a file that was never written.
        if (!report.run())
            return {};
        const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));
        QString error;
        // An export error is only warned about. PdfPages then reads whatever file is there, and
        // the page checks report the failure.
        if (!ExportReportPdf(report.pages(), pdf, &error))
            qWarning() << error;
        return PdfPages(pdf);
    }

    // Counts only visible top-level ReportWindow widgets, so a closed window no longer counts as
    // an open print.
    QList<ReportWindow *> reportWindows()
    {
        QList<ReportWindow *> out;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<ReportWindow *>(w); r && r->isVisible())
                out << r;
        return out;
    }
    void closeReportWindows()
    {
        for (ReportWindow *w : reportWindows())
            w->close();
        // Lets the events queued by closing the windows run before the next test looks at the
        // top-level widgets.
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    // Builds the shared fixture once: company name, signatures, two units, one section, one job
    // with two jobs rows, and five employees with their decrees. The values are chosen so each
    // test can trace its expected amounts and dates back to these inserts.
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        m_c = m_t->open(DatabaseKind::Personnel);
        Connection &c = *m_c;
        c.exec(QStringLiteral("UPDATE Initial SET CompanyName = ?"), {m_company});
        const QStringList signatures = {QStringLiteral("علي اكبري"), QStringLiteral("مدير منابع انساني"), QStringLiteral("مريم صالحي"),
                                        QStringLiteral("معاون اداري و مالي"), QStringLiteral("محمدرضا كياني"), QStringLiteral("مديرعامل")};
        const QStringList keys = {QStringLiteral("NameEmza1"), QStringLiteral("NameEmza1Cap"), QStringLiteral("NameEmza2"),
                                  QStringLiteral("NameEmza2Cap"), QStringLiteral("NameEmza3"), QStringLiteral("NameEmza3Cap")};
        // Each signature text goes to the preference key at the same index. Keys compare
        // case-insensitively through LOWER on both sides. These are UPDATEs, so they change only
        // preference rows that already exist.
        for (int i = 0; i < keys.size(); ++i)
            c.exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE LOWER(PreferenceKey) = LOWER(?)"), {signatures[i], keys[i]});

        m_unit1 = key(QStringLiteral("INSERT INTO Departeman (depname, flaglife) VALUES (?, 1) RETURNING depid"), {QStringLiteral("امور مالي آزمون")});
        m_unit2 = key(QStringLiteral("INSERT INTO Departeman (depname, flaglife) VALUES (?, 1) RETURNING depid"), {QStringLiteral("امور فني آزمون")});
        c.exec(QStringLiteral("INSERT INTO section (sectionid, sectionname) VALUES (?, ?)"), {m_section, QStringLiteral("دفتر مركزي آزمون")});
        // Job T-1 gets one Post row at the organisational level inserted just before, and a
        // jobattribute row with Attrcode 12 and jobgroup 6.
        c.exec(QStringLiteral("INSERT INTO job (jobcode, jobname) VALUES ('T-1', ?)"), {QStringLiteral("حسابدار")});
        const qint64 level = key(QStringLiteral("INSERT INTO Sath_E_Sazemani (titelRade) VALUES (?) RETURNING radeid"), {QStringLiteral("كارشناسي")});
        const qint64 post = key(QStringLiteral("INSERT INTO Post (jobcode, postname, radeid) VALUES ('T-1', ?, ?) RETURNING pkid"),
                                {QStringLiteral("حسابدار"), level});
        c.exec(QStringLiteral("INSERT INTO jobattribute (jobcode, Attrcode, jobgroup) VALUES ('T-1', 12, 6)"));
        // Two jobs rows share that post: m_post1 with groupjob 7 and m_post2 with groupjob 4.
        // decreeInForce reads these groupjob values back through the r column.
        m_post1 = key(QStringLiteral("INSERT INTO jobs (titeljob, postid, groupjob) VALUES (?, ?, 7) RETURNING jobid"),
                      {QStringLiteral("كارشناس حقوق و دستمزد"), post});
        m_post2 = key(QStringLiteral("INSERT INTO jobs (titeljob, postid, groupjob) VALUES (?, ?, 4) RETURNING jobid"),
                      {QStringLiteral("كمك حسابدار"), post});

        // 1701: the employee whose decrees are printed.
        employee(1701, QStringLiteral("نرگس"), QStringLiteral("كاظمي"), QStringLiteral("13990101"), 1, 1);
        // 1701 has three decrees. d1 is on the hire day: kind 2, m_post2, group 5, five items
        // including transport and overtime. d2 on 14020101 and d3 on 14050101 both use kind 16,
        // m_post1 and group 6. Each later decree drops an item of the one before.
        m_d1 = decree(1701, QStringLiteral("13990101"), 2, m_unit1, m_post2, 5,
                      {{Base, 100000000}, {Housing, 9000000}, {Goods, 11000000}, {Transport, 4500000}, {Overtime, 777000}});
        m_d2 = decree(1701, QStringLiteral("14020101"), 16, m_unit1, m_post1, 6, {{Base, 150000000}, {Housing, 12000000}, {Goods, 14000000}});
        m_d3 = decree(1701, QStringLiteral("14050101"), 16, m_unit1, m_post1, 6, {{Base, 200000000}, {Housing, 16000000}});
        // Two relation-3 members are born 13980101 and 14010101, plus one relation-2 member.
        // decreeInForce expects Child 2, so the relation-2 row is not counted. The editor's print
        // of d1, dated 1399, expects 1, since the second child was born later.
        c.exec(QStringLiteral("INSERT INTO Family (Personelid, nameTakafol, familyTakafol, BirthDate, Relation) VALUES (1701, ?, ?, '13980101', 3)"),
               {QStringLiteral("سارا"), QStringLiteral("كاظمي")});
        c.exec(QStringLiteral("INSERT INTO Family (Personelid, nameTakafol, familyTakafol, BirthDate, Relation) VALUES (1701, ?, ?, '14010101', 3)"),
               {QStringLiteral("علي"), QStringLiteral("كاظمي")});
        c.exec(QStringLiteral("INSERT INTO Family (Personelid, nameTakafol, familyTakafol, BirthDate, Relation) VALUES (1701, ?, ?, '13500101', 2)"),
               {QStringLiteral("رضا"), QStringLiteral("احمدي")});
        // A finished bachelor's degree, a master's not finished.
        c.exec(QStringLiteral("INSERT INTO SavabeqTahsili (PersonelID, AkharinMadrak, Reshteh, IsFinished) VALUES (1701, 7, ?, 1)"), {QStringLiteral("حسابداري")});
        // Madrak 7 and Reshteh come from the finished row, so the unfinished code-8 row must be
        // passed over.
        c.exec(QStringLiteral("INSERT INTO SavabeqTahsili (PersonelID, AkharinMadrak, Reshteh, IsFinished) VALUES (1701, 8, ?, 0)"), {QStringLiteral("مديريت")});

        // 1702 moves from unit 1 to unit 2 in 1403; 1703 has left; 1704's
        // first decree starts in the middle of 1403; 1705's decree starts
        // before the hire date.
        employee(1702, QStringLiteral("حميد"), QStringLiteral("رستمي"), QStringLiteral("13950101"), 1);
        // 1702 keeps m_post2 and group 4 but changes unit on 14030101 with kind 5. 1703 has status
        // 0. 1704 is hired on the day of its first decree.
        decree(1702, QStringLiteral("14000101"), 2, m_unit1, m_post2, 4, {{Base, 90000000}});
        decree(1702, QStringLiteral("14030101"), 5, m_unit2, m_post2, 4, {{Base, 120000000}});
        employee(1703, QStringLiteral("مهدي"), QStringLiteral("صادقي"), QStringLiteral("13950101"), 0);
        decree(1703, QStringLiteral("14000101"), 2, m_unit1, m_post2, 4, {{Base, 90000000}});
        employee(1704, QStringLiteral("سارا"), QStringLiteral("اميني"), QStringLiteral("14030601"), 1);
        decree(1704, QStringLiteral("14030601"), 2, m_unit1, m_post2, 4, {{Base, 130000000}});
        employee(1705, QStringLiteral("رضا"), QStringLiteral("جعفري"), QStringLiteral("14010101"), 1);
        m_early = decree(1705, QStringLiteral("14000101"), 2, m_unit2, m_post2, 4, {{Base, 95000000}});

        // Records every message the code raises as "title|text" and answers OK, so tests can
        // compare the exact sequence of warnings. An empty title leaves the string starting with
        // "|".
        m_prompts = std::make_unique<RecordingPrompts>();
        m_prompts->onMessage = [this](const QString &text, int, const QString &title) {
            m_messages << title + QLatin1Char('|') + text;
            return AnswerOk;
        };
    }

    void cleanupTestCase()
    {
        // Report windows are closed while the connection still exists. Then prompts, connection
        // and target are released in that order.
        closeReportWindows();
        m_prompts.reset();
        m_c.reset();
        m_t.reset();
    }

    void init()
    {
        // siteRules stores a site code and printScreen stores a logo. Clearing both before each
        // test makes every test start with no site and no logo, whatever ran before it.
        m_messages.clear();
        m_c->exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = NULL WHERE LOWER(PreferenceKey) = LOWER('AppName_personnel')"));
        m_c->exec(QStringLiteral("UPDATE Initial SET Arm = NULL"));
    }

    // The decree in force at a date: the personnel decree printed with the
    // salary decree in force and the one before it. A six-digit date is read
    // as 13yy; an empty date takes the latest decrees.
    void decreeInForce_data()
    {
        // The salary column is an index into the salaries array of decreeInForce: 1 for m_d1, 2
        // for m_d2, 3 for m_d3. The keys are only known after initTestCase. oldGroup is a null
        // QVariant where there is no earlier decree.
        QTest::addColumn<QString>("date");
        QTest::addColumn<qint64>("salary"); // 0: nothing printed
        QTest::addColumn<QString>("start");
        QTest::addColumn<QVariant>("group");
        QTest::addColumn<QVariant>("oldGroup");
        QTest::addColumn<QString>("post");
        QTest::addColumn<QString>("oldPost");
        QTest::addColumn<int>("kind");
        QTest::newRow("hire day") << "13990101" << qint64(1) << "1399/01/01" << QVariant(5) << QVariant() << "كمك حسابدار" << "" << 2;
        // 991230 is read as 13991230, which falls between the hire and the 1402 raise, so d1 is in
        // force.
        QTest::newRow("six digits, 13yy") << "991230" << qint64(1) << "1399/01/01" << QVariant(5) << QVariant() << "كمك حسابدار" << "" << 2;
        QTest::newRow("day before the raise") << "14011229" << qint64(1) << "1399/01/01" << QVariant(5) << QVariant() << "كمك حسابدار" << "" << 2;
        QTest::newRow("raise day") << "14020101" << qint64(2) << "1402/01/01" << QVariant(6) << QVariant(5) << "كارشناس حقوق و دستمزد"
                                   << "كمك حسابدار" << 16;
        // With no date the latest decree, d3, is chosen, and its predecessor is d2. Hence old
        // group 6 and the same post as old and new.
        QTest::newRow("no date: latest") << "" << qint64(3) << "1405/01/01" << QVariant(6) << QVariant(6) << "كارشناس حقوق و دستمزد"
                                         << "كارشناس حقوق و دستمزد" << 16;
        // 13981229 is the day before the hire and before any decree, so no row is read.
        QTest::newRow("before the hire") << "13981229" << qint64(0) << "" << QVariant() << QVariant() << "" << "" << 0;
    }
    void decreeInForce()
    {
        QFETCH(QString, date);
        QFETCH(qint64, salary);
        const RowSet r = ReadDecreeRecords(*m_c, at(1701, date));
        // An expected 0 means ReadDecreeRecords must return no row at all, not an empty one.
        if (salary == 0) {
            QCOMPARE(r.size(), 0);
            return;
        }
        QCOMPARE(r.size(), 1);
        // Index 0 is unused, so the data's 1 to 3 map straight onto the keys.
        const qint64 salaries[] = {0, m_d1, m_d2, m_d3};
        QCOMPARE(cell(r, 0, QStringLiteral("SalaryAhkamId")).toLongLong(), salaries[salary]);
        // The printed row is the companion personnel decree.
        QCOMPARE(cell(r, 0, QStringLiteral("A")).toLongLong(), salaries[salary] + 1);
        QTEST(cell(r, 0, QStringLiteral("DS")).toString(), "start");
        QFETCH(QVariant, group);
        QFETCH(QVariant, oldGroup);
        QCOMPARE(cell(r, 0, QStringLiteral("Gj")).toInt(), group.toInt());
        // Comparing isNull first separates "no previous decree" from a previous group of 0, which
        // toInt alone would confuse.
        QCOMPARE(cell(r, 0, QStringLiteral("GJOld")).isNull(), oldGroup.isNull());
        QCOMPARE(cell(r, 0, QStringLiteral("GJOld")).toInt(), oldGroup.toInt());
        QTEST(cell(r, 0, QStringLiteral("Tjb")).toString(), "post");
        QTEST(cell(r, 0, QStringLiteral("TjbOld")).toString(), "oldPost");
        QFETCH(int, kind);
        QCOMPARE(cell(r, 0, QStringLiteral("kindhokm")).toString(), kindName(kind));
        // Rank and the post's job group differ only in letter case.
        QCOMPARE(cell(r, 0, QStringLiteral("R")).toInt(), 3);
        QCOMPARE(cell(r, 0, QStringLiteral("P")).toInt(), group.toInt() + 4);
        QCOMPARE(cell(r, 0, QStringLiteral("r")).toInt(), salary == 1 ? 4 : 7);
        // The same for every date: identity, all children, last finished degree.
        QCOMPARE(cell(r, 0, QStringLiteral("hd")).toString(), QStringLiteral("1399/01/01"));
        // The stored dates "13990101" and "13700512" come back with slashes. For sex 1, Jns1 and
        // Jns2 come out as the texts "False" and "True".
        QCOMPARE(cell(r, 0, QStringLiteral("BD")).toString(), QStringLiteral("1370/05/12"));
        QCOMPARE(cell(r, 0, QStringLiteral("Jns1")).toString(), QStringLiteral("False"));
        QCOMPARE(cell(r, 0, QStringLiteral("Jns2")).toString(), QStringLiteral("True"));
        QCOMPARE(cell(r, 0, QStringLiteral("Child")).toInt(), 2);
        QCOMPARE(cell(r, 0, QStringLiteral("Madrak")).toInt(), 7);
        QCOMPARE(cell(r, 0, QStringLiteral("Reshteh")).toString(), QStringLiteral("حسابداري"));
        QCOMPARE(cell(r, 0, QStringLiteral("secname")).toString(), QStringLiteral("دفتر مركزي آزمون"));
        QCOMPARE(cell(r, 0, QStringLiteral("RM")).toString(), QString()); // exemption "-" prints empty
    }

    // Pay items of the decree in force: stored active decree items only, base
    // wage first, then by amount (at MORVANPERSONNEL by the items' print
    // order, descending); the items of an emptied date are the latest.
    void payItems_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QList<qint64>>("amounts");
        // d1 is in force in 1401. The base wage of 100M comes first, then goods 11M, housing 9M
        // and transport 4.5M by falling amount. Overtime 777000 is stored on d1 but is not among
        // them.
        QTest::newRow("1401") << "14010601" << "" << QList<qint64>{100000000, 11000000, 9000000, 4500000};
        // At MORVANPERSONNEL the same four items come out as base, then transport, goods and
        // housing. So the print order, not the amount, decides there.
        QTest::newRow("1401, MORVANPERSONNEL") << "14010601" << "MORVANPERSONNEL" << QList<qint64>{100000000, 4500000, 11000000, 9000000};
        // d2 is in force in 1404, with base 150M, goods 14M and housing 12M.
        QTest::newRow("1404") << "14040101" << "" << QList<qint64>{150000000, 14000000, 12000000};
        QTest::newRow("no date") << "" << "" << QList<qint64>{200000000, 16000000};
    }
    void payItems()
    {
        QFETCH(QString, date);
        QFETCH(QString, site);
        QFETCH(QList<qint64>, amounts);
        const RowSet r = ReadDecreeRecords(*m_c, at(1701, date));
        QCOMPARE(r.size(), 1);
        // Items are read for the salary decree and its predecessor taken from the decree row, with
        // layout RptMozd and false as the fifth argument. The site code comes straight from the
        // data.
        const RowSet items = ReadDecreePayItems(*m_c, PayItemLayout::RptMozd, cell(r, 0, QStringLiteral("SalaryAhkamId")).toLongLong(),
                                                cell(r, 0, QStringLiteral("PrevAhkamId")).toLongLong(), false, site);
        QList<qint64> got;
        for (int i = 0; i < items.size(); ++i)
            got << cell(items, i, QStringLiteral("RM")).toLongLong();
        QCOMPARE(got, amounts);
        // TM marks the first row, the base wage, with 1 and the next row with 0.
        QCOMPARE(cell(items, 0, QStringLiteral("TM")).toInt(), 1);
        QCOMPARE(cell(items, 1, QStringLiteral("TM")).toInt(), 0);
    }

    // The fixture employee's decree on paper: identity, kind, dates, every
    // pay item with its amount, the totals and the three signatures, on one
    // A4 page with the company's name.
    void printedDecree()
    {
        // 1404 selects d2, whose items are a 150M base, 14M goods and 12M housing. The grand total
        // is 150+14+12 = 176M.
        std::unique_ptr<Report> report = MakeDecreePrint(*m_c, at(1701, QStringLiteral("14040101")), DecreePrintKind::Normal, settings());
        QCOMPARE(report->title, QStringLiteral("ActRptHokm"));
        QCOMPARE(report->paper, RptPaper::A4);
        const QStringList pages = printed(*report, QStringLiteral("decree"));
        QCOMPARE(pages.size(), 1);
        const QString &p = pages[0];
        // Expected texts include d2's kind, date and number "1402/1701", the three signature pairs
        // set in initTestCase, and the standard layout's three copy captions. They also include
        // today's weekday and date, so the print date is the current date.
        const QStringList expected = {
            m_company, QStringLiteral("حـــــكم كارگزينـــي"), QStringLiteral("1701"), QStringLiteral("نرگس"), QStringLiteral("كاظمي"),
            QStringLiteral("حسن"), QStringLiteral("4521"), QStringLiteral("1370/05/12"), QStringLiteral("متاهل"), QStringLiteral("1399/01/01"),
            kindName(16), QStringLiteral("1402/01/01"), QStringLiteral("1402/1701"), QStringLiteral("كارشناس حقوق و دستمزد"),
            QStringLiteral("امور مالي آزمون"), QStringLiteral("دفتر مركزي آزمون"), QStringLiteral("شرح آزمون"), QStringLiteral("كارشناسي"),
            QStringLiteral(":نوع حـــكم "), QStringLiteral(":تاريخ اجراي حكـم"), QStringLiteral("مــزد مبنـــا "), QStringLiteral("مـزايـــا"),
            itemName(Base), itemName(Housing), itemName(Goods), QStringLiteral("150,000,000"), QStringLiteral("14,000,000"),
            QStringLiteral("12,000,000"), QStringLiteral("جــمع مزد مبنا"), QStringLiteral("جــمع كل مزد و مزايا"), QStringLiteral("176,000,000"),
            QStringLiteral("علي اكبري"), QStringLiteral("مدير منابع انساني"), QStringLiteral("مريم صالحي"), QStringLiteral("معاون اداري و مالي"),
            QStringLiteral("محمدرضا كياني"), QStringLiteral("مديرعامل"), QStringLiteral("شاغل- صورتي"), QStringLiteral("مالي - آبي"),
            QStringLiteral("منابع انساني- سفيد"), QStringLiteral(":تاريـخ "), QStringLiteral(" : ساعت  "),
            WeekdayOfShamsi(TodayShamsi(QStringLiteral("LONG")), QStringLiteral("LONG")) + QLatin1Char(' ')
                + ShamsiDisplayText(TodayShamsi(QStringLiteral("LONG"))),
        };
        for (const QString &text : expected)
            QVERIFY2(has(p, text), qPrintable(text + QStringLiteral(" missing in: ") + p));
        // The heading as laid out (a PDF reader mirrors its brackets).
        QStringList texts;
        // Searches the layout's own item texts, because pdftotext returns the heading with its
        // brackets mirrored.
        for (const ReportItem &it : report->pages().pages.first().items)
            texts << it.text;
        QVERIFY(texts.contains(QStringLiteral("(( حـــــكم كارگزينـــي)) ")));
        // Items of other decrees and items that are not decree items stay off.
        QVERIFY(!has(p, QStringLiteral("100,000,000")));
        QVERIFY(!has(p, itemName(Transport)));
        // The base-wage total appears twice (row and total), the grand total once.
        QCOMPARE(p.count(QStringLiteral("150,000,000")), 2);
    }

    // The active staff of a unit with the decree in force at the date: no
    // one who has left, moved away, or starts later; one page each.
    void unitPrint_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QList<qint64>>("printed");
        // In mid-1402 the finance unit has 1701, and 1702, who moves only in 1403. 1703 has left,
        // 1704 is not yet hired, and 1705 belongs to unit 2.
        QTest::newRow("1402, finance") << "14020601" << 1 << QList<qint64>{1701, 1702};
        // In mid-1403 1702 has moved away, and 1704 joins on exactly 14030601. A decree starting
        // on the selected date therefore counts.
        QTest::newRow("1403, finance") << "14030601" << 1 << QList<qint64>{1701, 1704};
        // The technical unit holds 1702 after the move and 1705, whose only decree is in unit 2.
        QTest::newRow("1403, technical") << "14030601" << 2 << QList<qint64>{1702, 1705};
        // 13900101 precedes every decree, so no one is selected.
        QTest::newRow("before anyone") << "13900101" << 1 << QList<qint64>{};
    }
    void unitPrint()
    {
        QFETCH(QString, date);
        QFETCH(int, unit);
        QFETCH(QList<qint64>, printed);
        DecreeSelection s;
        s.scope = DecreeSelection::Scope::Unit;
        s.key = unit == 1 ? m_unit1 : m_unit2;
        s.date = date;
        // The record set's PID order must equal the expected order, not only contain the same
        // employees.
        QCOMPARE(pids(ReadDecreeRecords(*m_c, s)), printed);
        // Only the finance unit is printed to PDF; the technical row checks the selection alone.
        if (unit != 1)
            return;
        std::unique_ptr<Report> report = MakeDecreePrint(*m_c, s, DecreePrintKind::Normal, settings());
        const QStringList pages = this->printed(*report, QStringLiteral("unit"));
        // Each employee gets one page, and page i must carry the i-th PID.
        QCOMPARE(pages.size(), printed.size());
        for (int i = 0; i < printed.size(); ++i)
            QVERIFY(pages[i].contains(QString::number(printed[i])));
        // An empty unit gives no page and exactly one message, titled with the application's name.
        if (printed.isEmpty())
            QCOMPARE(m_messages, QStringList{QStringLiteral("سيستم پرسنلي|اطلاعاتي براي چاپ وجود ندارد")});
    }

    // The comparison: every active item in either decree, an item dropped
    // from the new decree with 0 and a negative change.
    void comparison()
    {
        // d2 is in force in 1404 and d1 is its predecessor: the pair compared below.
        const RowSet r = ReadDecreeRecords(*m_c, at(1701, QStringLiteral("14040101")));
        QCOMPARE(cell(r, 0, QStringLiteral("SalaryAhkamId")).toLongLong(), m_d2);
        QCOMPARE(cell(r, 0, QStringLiteral("PrevAhkamId")).toLongLong(), m_d1);
        // RptMozdNew gives each item its new amount RM, its old amount RMOld and RMChange = RM -
        // RMOld. Base gives 150M - 100M = 50M; transport gives 0 - 4.5M = -4.5M.
        const RowSet items = ReadDecreePayItems(*m_c, PayItemLayout::RptMozdNew, m_d2, m_d1, false);
        QHash<qint64, QList<qint64>> byItem;
        for (int i = 0; i < items.size(); ++i)
            byItem[cell(items, i, QStringLiteral("Mazayaid")).toLongLong()] = {cell(items, i, QStringLiteral("RM")).toLongLong(),
                                                                              cell(items, i, QStringLiteral("RMOld")).toLongLong(),
                                                                              cell(items, i, QStringLiteral("RMChange")).toLongLong()};
        // The four items are base, housing, goods and transport. Goods, 14M against 11M, is
        // present, but its amounts are not asserted.
        QCOMPARE(byItem.size(), 4); // overtime is no decree item
        QCOMPARE(byItem.value(Base), (QList<qint64>{150000000, 100000000, 50000000}));
        QCOMPARE(byItem.value(Housing), (QList<qint64>{12000000, 9000000, 3000000}));
        QCOMPARE(byItem.value(Transport), (QList<qint64>{0, 4500000, -4500000}));
        // Transport's new amount is 0, the smallest, so it sorts last.
        QCOMPARE(cell(items, items.size() - 1, QStringLiteral("Mazayaid")).toInt(), int(Transport)); // smallest amount last

        std::unique_ptr<Report> report = MakeDecreePrint(*m_c, at(1701, QStringLiteral("14040101")), DecreePrintKind::Compare, settings());
        QCOMPARE(report->title, QStringLiteral("ActRptHokmWithChanges"));
        const QStringList pages = printed(*report, QStringLiteral("compare"));
        QCOMPARE(pages.size(), 1);
        // 176,000,000 is d2's total and 124,500,000 is d1's: 100M + 9M + 11M + 4.5M. Overtime is
        // left out of the old total as well.
        for (const QString &text : {QStringLiteral(":سمت جديد"), QStringLiteral("كارشناس حقوق و دستمزد"), QStringLiteral(":سمت قديم"),
                                    QStringLiteral("كمك حسابدار"), QStringLiteral(":گروه قديم"), itemName(Transport), QStringLiteral("-4,500,000"),
                                    QStringLiteral("4,500,000"), QStringLiteral("50,000,000"), QStringLiteral("176,000,000"),
                                    QStringLiteral("124,500,000")})
            QVERIFY2(has(pages[0], text), qPrintable(text + QStringLiteral(" missing in: ") + pages[0]));
    }

    // Site rules: company name, copy labels, hidden parts and layouts. The
    // printed texts are read from the laid-out page, the company name and the
    // copy labels also from the PDF.
    void siteRules_data()
    {
        // company says whether the company name prints. copies lists, in order, the captions of
        // check boxes other than the two sex boxes. shown and absent are texts that must or must
        // not be among the layout's text items. normal and picture are the layout names chosen for
        // those kinds.
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("company");
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<QString>("picture");
        const QStringList standard = {QStringLiteral("شاغل- صورتي"), QStringLiteral("مالي - آبي"), QStringLiteral("منابع انساني- سفيد")};
        // The standard layout's job-title line, carrying T-1's post name; several sites drop or
        // reword it.
        const QString jobTitle = QStringLiteral(":  عنوان شغل حسابدار");
        QTest::newRow("none") << "" << true << standard << QStringList{jobTitle, QStringLiteral(":نسخـه")} << QStringList{}
                              << "ActRptHokm" << "ActrpthokmPic";
        // WOPERSONNEL prints no company name and has its own three copy labels.
        QTest::newRow("WOPERSONNEL") << "WOPERSONNEL" << false
                                     << QStringList{QStringLiteral("شاغل"), QStringLiteral("مالي"), QStringLiteral("اداري")}
                                     << QStringList{QStringLiteral(":نسخـه")} << QStringList{jobTitle} << "ActRptHokm" << "ActrpthokmPic";
        // QUPERRSONEL prints no copy boxes and no copy heading, but still shows the first
        // signature name.
        QTest::newRow("QUPERRSONEL") << "QUPERRSONEL" << true << QStringList{} << QStringList{QStringLiteral("علي اكبري"), jobTitle}
                                     << QStringList{QStringLiteral(":نسخـه")} << "ActRptHokm" << "ActrpthokmPic";
        // ZPERSONAL words the job title differently and prints the level name followed by 12.
        QTest::newRow("ZPERSONAL") << "ZPERSONAL" << true << standard
                                   << QStringList{QStringLiteral("عنوان شغل:حسابدار"), QStringLiteral("كارشناسي  12")} << QStringList{jobTitle}
                                   << "ActRptHokm" << "ActrpthokmPic";
        // MORVANPERSONNEL changes the middle copy label and hides four captions along with the
        // job-title line. It uses its own layout for both the normal and the picture print.
        QTest::newRow("MORVANPERSONNEL") << "MORVANPERSONNEL" << true
                                         << QStringList{QStringLiteral("شاغل- صورتي"), QStringLiteral("مالي"), QStringLiteral("منابع انساني- سفيد")}
                                         << QStringList{QStringLiteral(":نوع حـــكم ")}
                                         << QStringList{QStringLiteral(":رتبـه "), QStringLiteral(":رشته تحصيلي"), QStringLiteral(" : سطح سازماني"), jobTitle}
                                         << "ActRptHokmMorvan" << "ActRptHokmMorvan";
        // A site code the program does not know prints like no site.
        QTest::newRow("unknown site") << "ANOTHER" << true << standard << QStringList{jobTitle} << QStringList{} << "ActRptHokm"
                                      << "ActrpthokmPic";
    }
    // Amounts of the pay items stand right-aligned in one column so that
    // units line up whatever their length; the organisational level's
    // caption does not run into its value.
    void amountsLineUpAndLevelStandsApart()
    {
        // The stored settings are used as read. init has cleared the site code, so the standard
        // layout prints.
        const DecreePrintSettings s = ReadDecreePrintSettings(*m_c);
        std::unique_ptr<Report> report = MakeDecreePrint(*m_c, at(1701, QStringLiteral("14040101")), DecreePrintKind::Normal, s);
        QVERIFY(report->run());
        QList<ReportItem> amounts;
        const ReportItem *caption = nullptr, *level = nullptr;
        for (const ReportItem &it : report->pages().pages.first().items) {
            if (it.kind != ReportItem::Text)
                continue;
            // Amounts are recognised as text items that carry a value and show a thousands comma;
            // captions carry no value.
            if (it.value.isValid() && it.text.contains(QLatin1Char(',')))
                amounts << it;
            if (it.text == QStringLiteral(" : سطح سازماني"))
                caption = &it;
        }
        QVERIFY2(amounts.size() >= 3, qPrintable(QString::number(amounts.size())));
        QSet<int> lengths;
        for (const ReportItem &it : amounts) {
            QVERIFY2(it.flags & Qt::AlignRight, qPrintable(it.text));
            // Every amount must share the first amount's right edge, whatever the length of its
            // text.
            QCOMPARE(it.rect.right(), amounts.first().rect.right());
            lengths.insert(int(it.text.size()));
        }
        // d2's amounts include "150,000,000" (11 characters) and "14,000,000" (10). Two lengths
        // sharing one right edge shows right alignment, not just equal widths.
        QVERIFY(lengths.size() >= 2); // amounts of different lengths, one right edge
        QVERIFY(caption);
        // The level value is the text item on the caption's row (tops within 1 point) that ends at
        // or left of the caption's left edge, with 0.5 tolerance. Of those items it is the closest
        // one, the one with the greatest right edge.
        for (const ReportItem &it : report->pages().pages.first().items)
            if (it.kind == ReportItem::Text && &it != caption && qAbs(it.rect.top() - caption->rect.top()) < 1 && it.rect.right() <= caption->rect.left() + 0.5
                && (!level || it.rect.right() > level->rect.right()))
                level = &it;
        QVERIFY(level);
        // Requires a gap of at least 3 points between the level value's right edge and the
        // caption's left edge.
        QVERIFY2(caption->rect.left() - level->rect.right() >= 3, "no room between the caption and the level");
        // Its text fits its box, measured at the report's 72 points an inch.
        QImage device(1, 1, QImage::Format_RGB32);
        // 2835 dots per metre is about 72 dots per inch (72 / 0.0254 ≈ 2834.6), so the font
        // metrics come out in the report's point units.
        device.setDotsPerMeterX(2835);
        device.setDotsPerMeterY(2835);
        const QFontMetricsF fm(caption->font, &device);
        QVERIFY2(fm.horizontalAdvance(caption->text) <= caption->rect.width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(fm.horizontalAdvance(caption->text)).arg(caption->rect.width())));
    }
    void siteRules()
    {
        QFETCH(QString, site);
        QFETCH(bool, company);
        QFETCH(QStringList, copies);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        // The site code as the installation stores it.
        m_c->exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ? WHERE LOWER(PreferenceKey) = LOWER('AppName_personnel')"), {site});
        const DecreePrintSettings s = ReadDecreePrintSettings(*m_c);
        QCOMPARE(s.siteCode, site);
        // Checks the layout choice by site and kind apart from printing. The comparison layout is
        // the same for every site.
        QTEST(DecreeLayoutName(ChooseDecreeLayout(site, DecreePrintKind::Normal)), "normal");
        QTEST(DecreeLayoutName(ChooseDecreeLayout(site, DecreePrintKind::Picture)), "picture");
        QCOMPARE(ChooseDecreeLayout(site, DecreePrintKind::Compare), DecreeLayout::ActRptHokmWithChanges);
        std::unique_ptr<Report> report = MakeDecreePrint(*m_c, at(1701, QStringLiteral("14040101")), DecreePrintKind::Normal, s);
        const QStringList pages = printed(*report, QStringLiteral("site"));
        QCOMPARE(pages.size(), 1);
        QStringList texts, boxes;
        // Leaves out the check items captioned with the two sexes, so only the copy boxes are
        // compared, in layout order.
        for (const ReportItem &it : report->pages().pages.first().items) {
            if (it.kind == ReportItem::Text)
                texts << it.text;
            else if (it.kind == ReportItem::Check && it.text != QStringLiteral("زن") && it.text != QStringLiteral("مـرد"))
                boxes << it.text;
        }
        QCOMPARE(boxes, copies);
        // Checks the company name both in the layout and in the PDF, so a name that is laid out
        // but lost on export still fails.
        QCOMPARE(texts.contains(m_company), company);
        QCOMPARE(has(pages[0], m_company), company);
        for (const QString &t : copies)
            QVERIFY2(has(pages[0], t), qPrintable(t + QStringLiteral(" missing in: ") + pages[0]));
        for (const QString &t : shown)
            QVERIFY2(texts.contains(t), qPrintable(t + QStringLiteral(" missing in: ") + texts.join(QLatin1Char('|'))));
        for (const QString &t : absent)
            QVERIFY2(!texts.contains(t), qPrintable(t + QStringLiteral(" printed")));
    }

    void degreeTexts_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QString>("text");
        // Codes 0 to 9 map to these texts by index. Code 0 gives "-", and code 7 gives the degree
        // text printed for 1701.
        const QStringList texts = {QStringLiteral("-"), QStringLiteral("بيسواد"), QStringLiteral("ابتدايي"), QStringLiteral("سيكل"),
                                   QStringLiteral("زير ديپلم"), QStringLiteral("ديپلم"), QStringLiteral("فوق ديپلم"),
                                   QStringLiteral("كارشناسي"), QStringLiteral("كارشناسي ارشد"), QStringLiteral("دكترا")};
        for (int i = 0; i < texts.size(); ++i)
            QTest::newRow(qPrintable(QString::number(i))) << QVariant(i) << texts[i];
        // A numeric string is treated like the number. 10, outside the table, and a non-numeric
        // text both come back unchanged as text.
        QTest::newRow("text code") << QVariant(QStringLiteral("5")) << QStringLiteral("ديپلم");
        QTest::newRow("10 stays") << QVariant(10) << QStringLiteral("10");
        QTest::newRow("text stays") << QVariant(QStringLiteral("ليسانس")) << QStringLiteral("ليسانس");
    }
    void degreeTexts()
    {
        QFETCH(QVariant, code);
        QTEST(DegreeCodeText(code), "text");
    }

    // The hire date: the editor's button refuses a decree starting before
    // it; the print of decrees in force stops at such a first record.
    void hireDateChecks()
    {
        // CheckDecreeForPrint takes the decree key as text. An empty key is refused with a
        // choose-a-decree message and m_early with the hire-date message. d1, dated on the hire
        // day, passes.
        QCOMPARE(CheckDecreeForPrint(*m_c, QString()).message, QStringLiteral("بايد يك حكم را انتخاب نماييد"));
        QCOMPARE(CheckDecreeForPrint(*m_c, QString::number(m_early)).message, QStringLiteral("تاريخ اين حكم از تاريخ استخدام كوچكتر است"));
        QVERIFY(CheckDecreeForPrint(*m_c, QString::number(m_d1)).ok);

        // The editor's print shows the refusal as a message with an empty title and opens no
        // report window.
        PrintDecreeFromEditor(nullptr, *m_c, QString::number(m_early));
        QCOMPARE(m_messages, QStringList{QStringLiteral("|تاريخ اين حكم از تاريخ استخدام كوچكتر است")});
        QVERIFY(reportWindows().isEmpty());

        m_messages.clear();
        // The in-force print for 1705 at 14020101 meets m_early, dated before the hire, as its
        // first record and stops. run() returns false, and the message names personnel code 1705.
        std::unique_ptr<Report> report = MakeDecreePrint(*m_c, at(1705, QStringLiteral("14020101")), DecreePrintKind::Normal, settings());
        QVERIFY(!report->run());
        QCOMPARE(m_messages, QStringList{QStringLiteral("سيستم پرسنلي|براي كد پرسنلي 1705 تاريخ شروع حكم از تاريخ استخدام كوچكتر مي باشد ")});
        // The comparison only checks for emptiness.
        m_messages.clear();
        // The compare kind does not stop at the same record, since it only refuses an empty
        // selection.
        std::unique_ptr<Report> compare = MakeDecreePrint(*m_c, at(1705, QStringLiteral("14020101")), DecreePrintKind::Compare, settings());
        QVERIFY(compare->run());
        QVERIFY(m_messages.isEmpty());
    }

    // The editor's print: that decree's own values, its children by then,
    // every stored item, shown in the report window.
    void editorPrint()
    {
        // Printing d1 from the editor opens one report window and raises no message. Its document
        // is exported and the window closed before the PDF is read.
        PrintDecreeFromEditor(nullptr, *m_c, QString::number(m_d1));
        QVERIFY(m_messages.isEmpty());
        const QList<ReportWindow *> windows = reportWindows();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows[0]->report()->title, QStringLiteral("ActRptHokm"));
        const QString pdf = m_dir.filePath(QStringLiteral("editor.pdf"));
        QVERIFY(ExportReportPdf(windows[0]->document(), pdf));
        closeReportWindows();
        const QStringList pages = PdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        // Overtime, 777,000, is printed here, unlike the in-force print. The total 125,277,000 is
        // 100M + 9M + 11M + 4.5M + 0.777M.
        for (const QString &text : {kindName(2), QStringLiteral("1399/01/01"), QStringLiteral("كمك حسابدار"), QStringLiteral("100,000,000"),
                                    itemName(Overtime), QStringLiteral("777,000"), QStringLiteral("4,500,000"), QStringLiteral("125,277,000")})
            QVERIFY2(has(pages[0], text), qPrintable(text + QStringLiteral(" missing in: ") + pages[0]));
        QVERIFY(!has(pages[0], QStringLiteral("150,000,000")));

        // Scope Decree selects a decree by its own key. A is m_d1 itself, not the companion
        // personnel decree, and children are counted at d1's date.
        DecreeSelection one;
        one.scope = DecreeSelection::Scope::Decree;
        one.key = m_d1;
        const RowSet r = ReadDecreeRecords(*m_c, one);
        QCOMPARE(r.size(), 1);
        QCOMPARE(cell(r, 0, QStringLiteral("A")).toLongLong(), m_d1);
        QCOMPARE(cell(r, 0, QStringLiteral("Child")).toInt(), 1); // the second child was born later
        QCOMPARE(cell(r, 0, QStringLiteral("kindhokm")).toString(), kindName(2));
        // This scope's column list differs from the in-force one; codemelli must not be in it.
        QVERIFY(r.columns.indexOf(QStringLiteral("codemelli")) < 0);
    }

    // The unit and employee lists find names typed in the other letter
    // form (Persian ی/ک for the stored Arabic ي/ك), as the decree editor does.
    void printScreenFindsEitherLetterForm()
    {
        // The screen must be shown and active, so mouse clicks and typed keys reach its line
        // edits.
        frmRprHokm screen(*m_c);
        screen.show();
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        QLineEdit *unit = screen.dcbDep->lineEdit();
        QTest::mouseClick(unit, Qt::LeftButton);
        // Typed with Persian yeh, while the unit is stored with Arabic yeh. Exactly one
        // completion, the finance unit, must be offered.
        TypeText(unit, QStringLiteral("مالی"));
        QCompleter *completer = screen.dcbDep->findChild<SearchCompleter *>()->completer();
        QTRY_VERIFY(completer->popup()->isVisible());
        QCOMPARE(completer->completionCount(), 1);
        // Down selects the single completion and Return accepts it. The combo then shows the unit
        // as "key-name".
        QTest::keyClick(completer->popup(), Qt::Key_Down);
        QTest::keyClick(completer->popup(), Qt::Key_Return);
        QCOMPARE(screen.dcbDep->currentText(), QStringLiteral("%1-امور مالي آزمون").arg(m_unit1));
        QCOMPARE(frmRprHokm::ChosenKey(screen.dcbDep), m_unit1);

        // An employee typed out in full with the other letters and digits.
        QTest::mouseClick(screen.optPerson, Qt::LeftButton);
        QLineEdit *person = screen.dcbPersonel->lineEdit();
        QTest::mouseClick(person, Qt::LeftButton);
        // Typed with Persian digits and Persian kaf and yeh. ChosenKey must still resolve 1701
        // without any completion being picked.
        TypeText(person, QStringLiteral("۱۷۰۱-نرگس کاظمی"));
        QCOMPARE(frmRprHokm::ChosenKey(screen.dcbPersonel), qint64(1701));
    }

    // The print screen: its start, its options and their messages.
    void printScreen()
    {
        frmRprHokm screen(*m_c);
        // Checks the screen's defaults on opening: title, today's date, the unit, normal and
        // active options, unit list enabled and status frame disabled.
        QCOMPARE(screen.windowTitle(), QStringLiteral("گزارش حــكم كارگزينـي "));
        QCOMPARE(screen.txtDate->DateString(), TodayShamsi(QStringLiteral("LONG")));
        QVERIFY(screen.optUnit->isChecked() && screen.optNormal->isChecked() && screen.optActive->isChecked());
        QVERIFY(screen.dcbDep->isEnabled());
        QVERIFY(!screen.fraStatus->isEnabled());
        QVERIFY(screen.dcbDep->findText(QStringLiteral("%1-امور مالي آزمون").arg(m_unit1)) >= 0);
        // The employee list holds every active employee, counted from the database. At this point
        // that is 1701, 1702, 1704 and 1705; 1706 is added only by the last test.
        const int active = m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Status = 1")).toInt();
        QCOMPARE(screen.dcbPersonel->count(), active);

        // No unit chosen: the logo warning (none is stored), then the refusal.
        QCOMPARE(screen.Print(), nullptr);
        QCOMPARE(m_messages, (QStringList{QStringLiteral("هشدار سيستم|آرم شركت در سيستم zeb وارد نشده است .\n لطفا جهت ثبت آرم اقدام نمائيد ."),
                                          QStringLiteral("هشدار سيستم|شما هيچ واحدي را انتخاب نکرده ايد.")}));

        // The person option: the other frame, lists by status.
        screen.optPerson->click();
        QVERIFY(!screen.dcbDep->isEnabled());
        QVERIFY(screen.fraStatus->isEnabled());
        // Inactive lists only 1703, the one status-0 employee. Both lists all five fixture
        // employees and leaves the edit text empty.
        screen.optInactive->click();
        QCOMPARE(screen.dcbPersonel->count(), 1);
        QCOMPARE(screen.dcbPersonel->itemText(0), QStringLiteral("1703-مهدي صادقي"));
        screen.optBoth->click();
        QCOMPARE(screen.dcbPersonel->count(), 5);
        QVERIFY(screen.dcbPersonel->currentText().isEmpty());
        m_messages.clear();
        // With no person chosen, Print returns null, and the missing-number message is the only
        // one recorded.
        QCOMPARE(screen.Print(), nullptr);
        QCOMPARE(m_messages, QStringList{QStringLiteral("هشدار سيستم|  لطفأ شماره پرسنلي را وارد كنيد .")});

        // A person, the date emptied: the latest decree; with a logo stored
        // the picture form and no warning.
        m_messages.clear();
        // With a logo stored, the date emptied and the picture option, Print opens the picture
        // layout for 1701's latest decree. That is d3, with 200,000,000 from 1405/01/01, and no
        // warning is raised.
        m_c->exec(QStringLiteral("UPDATE Initial SET Arm = ?"), {pngLogo()});
        screen.dcbPersonel->setEditText(QStringLiteral("1701-نرگس كاظمي"));
        screen.txtDate->setDateString(QString());
        screen.optPicture->click();
        ReportWindow *w = screen.Print();
        QVERIFY(w);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(w->report()->title, QStringLiteral("ActrpthokmPic"));
        const QString pdf = m_dir.filePath(QStringLiteral("screen.pdf"));
        QVERIFY(ExportReportPdf(w->document(), pdf));
        bool picture = false;
        // Some page of the document must hold an Image item with a non-null image.
        for (const ReportPage &page : w->document().pages)
            for (const ReportItem &it : page.items)
                picture = picture || (it.kind == ReportItem::Image && !it.image.isNull());
        QVERIFY(picture); // the company logo
        closeReportWindows();
        const QStringList pages = PdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY(has(pages[0], QStringLiteral("200,000,000")));
        QVERIFY(has(pages[0], QStringLiteral("1405/01/01")));
        // "امروز" puts today back.
        screen.cmdToday->click();
        QCOMPARE(screen.txtDate->DateString(), TodayShamsi(QStringLiteral("LONG")));
        // A person who is not in the list.
        m_messages.clear();
        // An edit text that matches no list entry is refused with the no-person message.
        screen.dcbPersonel->setEditText(QStringLiteral("9999-كسي"));
        QCOMPARE(screen.Print(), nullptr);
        QCOMPARE(m_messages, QStringList{QStringLiteral("هشدار سيستم|شما هيچ فردي را انتخاب نکرده ايد.")});
    }

    // personnel-admin report decree writes a real PDF.
    void adminCommand()
    {
        const DatabaseTarget &t = m_t->target();
        // Points the command at the same installation: the SQLite folder, or the server connection
        // string from PERSONNEL_TEST_PG with the target's dbprefix appended.
        const QStringList target = t.engine == Engine::Sqlite
            ? QStringList{QStringLiteral("--sqlite"), t.folder}
            : QStringList{QStringLiteral("--postgres"), qEnvironmentVariable("PERSONNEL_TEST_PG") + QStringLiteral(" dbprefix=") + t.prefix};
        // Runs the admin binary with the arguments followed by the target and waits up to 120 s,
        // capturing standard error when asked. It returns -1 when the process did not exit
        // normally, so a crash never passes as exit code 0.
        auto admin = [&](const QStringList &args, QString *err = nullptr) {
            QProcess p;
            p.start(QStringLiteral(PERSONNEL_ADMIN_BIN), args + target);
            p.waitForFinished(120000);
            if (err)
                *err = QString::fromUtf8(p.readAllStandardError());
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QString err;
        const QString pdf = m_dir.filePath(QStringLiteral("admin.pdf"));
        // 991230 reads as 13991230, so d1's 100,000,000 base wage must appear on the single page.
        QCOMPARE(admin({QStringLiteral("report"), QStringLiteral("decree"), QStringLiteral("--employee"), QStringLiteral("1701"),
                        QStringLiteral("--date"), QStringLiteral("991230"), QStringLiteral("--pdf"), pdf},
                       &err),
                 0);
        QStringList pages = PdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(has(pages[0], QStringLiteral("100,000,000")) && has(pages[0], QStringLiteral("كاظمي")), qPrintable(pages.value(0) + err));
        const QString unit = m_dir.filePath(QStringLiteral("admin-unit.pdf"));
        // A unit comparison at 14020601 covers 1701 and 1702, one page each; the second page is
        // 1702's.
        QCOMPARE(admin({QStringLiteral("report"), QStringLiteral("decree"), QStringLiteral("--unit"), QString::number(m_unit1),
                        QStringLiteral("--date"), QStringLiteral("14020601"), QStringLiteral("--kind"), QStringLiteral("compare"),
                        QStringLiteral("--pdf"), unit}),
                 0);
        pages = PdfPages(unit);
        QCOMPARE(pages.size(), 2);
        QVERIFY(has(pages[1], QStringLiteral("رستمي")));
        // Refusals say why.
        QVERIFY(admin({QStringLiteral("report"), QStringLiteral("decree"), QStringLiteral("--decree"), QString::number(m_early),
                       QStringLiteral("--pdf"), pdf},
                      &err)
                != 0);
        QVERIFY(err.contains(QStringLiteral("تاريخ اين حكم از تاريخ استخدام كوچكتر است")));
        QVERIFY(admin({QStringLiteral("report"), QStringLiteral("decree"), QStringLiteral("--employee"), QStringLiteral("1701"),
                       QStringLiteral("--date"), QStringLiteral("13981229"), QStringLiteral("--pdf"), pdf},
                      &err)
                != 0);
        QVERIFY(err.contains(QStringLiteral("اطلاعاتي براي چاپ وجود ندارد")));
        QVERIFY(admin({QStringLiteral("report"), QStringLiteral("decree"), QStringLiteral("--employee"), QStringLiteral("1701"),
                       QStringLiteral("--date"), QStringLiteral("14021340"), QStringLiteral("--pdf"), pdf})
                != 0);
    }

    // What a PDF reader gives back is the text as typed: pdftotext, with no
    // folding of any kind, finds a family name and a unit name spelt with
    // Persian letters, a first name with lam-alef (and older names with
    // Arabic kaf and yeh) in the decree and in the personnel list, letters
    // in reading order, and no joined letter forms anywhere.
    void searchablePersianText()
    {
        // Adds a unit and an employee spelt with Persian letters. They stay in the database for
        // the rest of the run.
        const qint64 unit = key(QStringLiteral("INSERT INTO Departeman (depname, flaglife) VALUES (?, 1) RETURNING depid"),
                                {QStringLiteral("واحد پژوهش و فناوری")});
        employee(1706, QStringLiteral("جلال"), QStringLiteral("سعیدی"), QStringLiteral("14000101"), 1);
        // The decree runs from 14010101 in the new unit with m_post1. The print at 14020101
        // therefore shows this decree and its Arabic-letter job title.
        decree(1706, QStringLiteral("14010101"), 2, unit, m_post1, 5, {{Base, 120000000}, {Housing, 9000000}});

        // Works like printed(), but reads the PDF with pdftotext directly and without normalising.
        // Any standard-error output counts as failure, and the lambda then returns an empty
        // string.
        auto rawText = [&](Report &report, const QString &name) {
            if (!report.run())
                return QString();
            const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));
            QString error;
            if (!ExportReportPdf(report.pages(), pdf, &error))
                qWarning() << error;
            // Read strictly: a damaged cross-reference table or stream length
            // makes poppler complain on its error output.
            QProcess reader;
            reader.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            reader.waitForFinished(60000);
            const QString complaints = QString::fromUtf8(reader.readAllStandardError());
            if (!complaints.isEmpty())
                qWarning() << name << complaints;
            return complaints.isEmpty() ? QString::fromUtf8(reader.readAllStandardOutput()) : QString();
        };
        std::unique_ptr<Report> decreePrint = MakeDecreePrint(*m_c, at(1706, QStringLiteral("14020101")), DecreePrintKind::Normal, settings());
        // The personnel list of every status includes both the new employee and 1701.
        std::unique_ptr<Report> list = MakePersonnelListReport(*m_c, StaffStatus::All);
        const QList<QPair<QString, QString>> printouts = {{QStringLiteral("decree-1706"), rawText(*decreePrint, QStringLiteral("decree-1706"))},
                                                          {QStringLiteral("list"), rawText(*list, QStringLiteral("list"))}};
        for (const auto &[name, text] : printouts) {
            QVERIFY2(!text.isEmpty(), qPrintable(name));
            for (const QString &typed : {QStringLiteral("سعیدی"), QStringLiteral("جلال"), QStringLiteral("واحد پژوهش و فناوری"), m_company})
                QVERIFY2(text.contains(typed), qPrintable(name + QStringLiteral(": ") + typed + QStringLiteral(" missing in: ") + text));
            // U+FB50 to U+FEFE covers the Arabic presentation forms, the joined letter shapes. Any
            // of them in the text fails, so the PDF must carry base letters.
            for (QChar c : text)
                QVERIFY2(!(c.unicode() >= 0xFB50 && c.unicode() <= 0xFEFE),
                         qPrintable(name + QStringLiteral(": joined form U+%1 in: ").arg(c.unicode(), 4, 16) + text));
        }
        // Arabic kaf and yeh stay as typed.
        QVERIFY(printouts[0].second.contains(QStringLiteral("كارشناس حقوق و دستمزد")));
        // 1701's family name is stored with Arabic kaf and yeh and must appear in the list
        // unchanged.
        QVERIFY(printouts[1].second.contains(QStringLiteral("كاظمي")));
    }
};

// Creates the QApplication that the screen and report-window tests need, then runs the private
// slots in declaration order.
QTEST_MAIN(TestRptHokm)
#include "tst_rpthokm.moc"
