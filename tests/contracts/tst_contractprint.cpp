// Contracts printed and written on a real database (SQLite, or the server
// with PERSONNEL_TEST_ENGINE=pg): each fixed layout of a fixture contract
// read back from its PDF; a designed layout saved, read back and printed
// for a unit, one page per contract; stored layouts that cannot be read or
// reach for other tables refused; the word-processor document of an
// employee and the checks before it; the same through personnel-admin.

#include "contracts/contractdocx.h"
#include "contracts/contractformats.h"
#include "contracts/contractlayouts.h"
#include "contracts/contractrules.h"
#include "db/connection.h"
#include "report/reportexport.h"
#include "tests/contracts/contractfixture.h"
#include "tests/support/adminrun.h"
#include "tests/support/pdftext.h"
#include "tests/support/test_target.h"
#include "tools/demo.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Expected strings go through PdfNormalised before they are looked for in PDF text, so both sides
// are compared in the same form.
QString n(const QString &s) { return PdfNormalised(s); }

} // namespace

// The slots run in declaration order against one database filled in initTestCase.
// longNamePrintsSmaller puts back the family name it changes, so later slots still see the fixture
// as built.
class TestContractPrint : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    // Connection to the personnel database of m_t. cleanupTestCase resets it before m_t.
    std::unique_ptr<Connection> m_c;
    ContractFixture m_f;
    // Holds every PDF and docx the slots write, and goes with the test object.
    QTemporaryDir m_dir;
    // Owns the report from the latest printed call, so a Report* handed out through keep stays
    // valid until the next call or cleanupTestCase.
    std::unique_ptr<Report> m_last;

    // Builds the report for a fixed layout, runs it, exports it to "<layout name>.pdf" in m_dir
    // and returns the text of all pages joined. An empty string means one of the three steps
    // failed, and keep is set only on success.
    QString printed(ContractLayout layout, const ContractPrintSettings &settings, const ContractPrintValues &values, Report **keep = nullptr)
    {
        std::unique_ptr<Report> &last = m_last;
        // Assigning m_last destroys the previous call's report, so any pointer an earlier keep
        // gave out is no longer usable.
        last = MakeContractReport(*m_c, layout, values, settings);
        if (!last || !last->run())
            return QString();
        // The file name comes from the layout, so data rows with the same layout write over one
        // file.
        const QString pdf = m_dir.filePath(ContractLayoutName(layout) + QStringLiteral(".pdf"));
        if (!ExportReportPdf(last->pages(), pdf))
            return QString();
        if (keep)
            *keep = last.get();
        // Page boundaries are dropped, because callers only ask whether a string appears anywhere.
        return PdfPages(pdf).join(QString());
    }

private Q_SLOTS:
    // Creates the database and fills it with 40 demo employees. Then it builds the fixture and
    // stores under NameModirAmel the manager name that the Ruv row expects to see printed.
    void initTestCase()
    {
        // Checked first, before anything touches a database.
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        DemoOptions o;
        // The fixture picks two of these employees, and wordDocument also needs at least one left
        // without any contract.
        o.employees = 40;
        FillDemoData(m_t->target(), o);
        m_c = m_t->open(DatabaseKind::Personnel);
        m_f.build(*m_c);
        m_c->exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefState) VALUES ('NameModirAmel', ?, 1)"),
                  {QStringLiteral("آقاي مدير آزمون")});
    }

    // Each row gives a fixed layout by its report name, the layout choice and noDate flag to set,
    // the strings that must appear in the PDF and the strings that must not.
    void fixedLayouts_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("noDate");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Pay as printed with thousands separators: the four items, the daily wage, their total
        // 16,545,000 and the contract amount.
        const QStringList pay{QStringLiteral("12,345,000"), QStringLiteral("411,500"), QStringLiteral("1,500,000"), QStringLiteral("2,000,000"),
                              QStringLiteral("700,000"), QStringLiteral("16,545,000"), QStringLiteral("98,765,432")};
        // Start, end and length of contract 9001. Counting both ends gives 365 days.
        const QStringList dates{QStringLiteral("1402/01/01"), QStringLiteral("1402/12/29"), QStringLiteral("365")};
        // Family name first, then given name, as the fixed layouts print it.
        const QString name = QStringLiteral("کاظمی - مریم");
        const QString fixedTitle = QStringLiteral("قرارداد کار مدت معين");
        const QString issue = QStringLiteral("1401/12/20");
        // New1 must print the contract number, the issue date and its own labels, and must not
        // print the label that Belmo carries.
        QTest::newRow("New1, choice 1") << "rptGrardadMoayyamNew1" << 1 << false
                                        << (QStringList{fixedTitle, name, issue, QStringLiteral("9001"), QStringLiteral("فوق العاده شغل"),
                                                        QStringLiteral("پايان قرارداد")} + pay + dates)
                                        << QStringList{QStringLiteral("حق جذب")};
        // Belmo prints the label that New1 must leave out.
        QTest::newRow("Belmo, choice 2") << "rptGrardadMoayyamBelmo" << 2 << false << (QStringList{fixedTitle, name, QStringLiteral("حق جذب")} + pay + dates)
                                         << QStringList{};
        // Belmo2's title carries a leading 2.
        QTest::newRow("Belmo2, choice 2") << "rptGrardadMoayyamBelmo2" << 2 << false
                                          << (QStringList{QStringLiteral("2 قرارداد کار مدت معين"), name} + pay + dates) << QStringList{};
        QTest::newRow("Kix, choice 6") << "rptGrardadMoayyamKix" << 6 << false << (QStringList{fixedTitle, name} + pay + dates) << QStringList{};
        // Ruv prints the manager name stored in initTestCase and fixed clauses of its own. Of the
        // pay, only the amount and the dates are checked.
        QTest::newRow("Ruv, choice 4") << "rptGrardadMoayyamRuv" << 4 << false
                                       << QStringList{QStringLiteral("قرارداد كار براي مدت معين"), name, QStringLiteral("آقاي مدير آزمون"),
                                                      QStringLiteral("اين قرارداد در سه نسخه"), QStringLiteral("در موارد پيش بيني نشده"), QStringLiteral("98,765,432"),
                                                      QStringLiteral("1402/01/01"), QStringLiteral("1402/12/29")}
                                       << QStringList{};
        // Both probationary layouts are given contract A, a fixed-term one: the layout is passed
        // by name, so the contract's own type does not choose it.
        QTest::newRow("AzmayeshiBelmo, choice 2") << "rptgarardadAzmayeshiBelmo" << 2 << false
                                                  << (QStringList{QStringLiteral("قرارداد کار آزمايشي"), name} + pay + dates) << QStringList{};
        QTest::newRow("Azmayeshinew, choice 0") << "rptgarardadAzmayeshinew" << 0 << false
                                                << (QStringList{QStringLiteral("قرارداد کار آزمايشي"), name} + pay + dates) << QStringList{};
        // The part-time layout prints the fixture's contract title.
        QTest::newRow("part-time") << "rptgharardad_saati" << 1 << false
                                   << QStringList{QStringLiteral("قرارداد پاره وقت"), name, QStringLiteral("موضوع آزمون"), QStringLiteral("98,765,432"),
                                                  QStringLiteral("1402/01/01"), QStringLiteral("1402/12/29")}
                                   << QStringList{};
        // With noDate, the dates and the day count disappear while the name, issue date and amount
        // still print.
        QTest::newRow("New1 without dates") << "rptGrardadMoayyamNew1" << 1 << true << QStringList{name, issue, QStringLiteral("98,765,432")} << dates;
        QTest::newRow("part-time without dates") << "rptgharardad_saati" << 1 << true << QStringList{name}
                                                 << QStringList{QStringLiteral("1402/01/01"), QStringLiteral("1402/12/29")};
    }
    // Prints A's latest contract with the row's layout and settings and expects a single page. It
    // checks every present and absent string, then checks that short text items holding the given
    // name are at 10 points.
    void fixedLayouts()
    {
        QFETCH(QString, layout);
        QFETCH(int, choice);
        QFETCH(bool, noDate);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // Starts from the stored print settings, so only the two fields under test differ from
        // what the application would use.
        ContractPrintSettings settings = ReadContractPrintSettings(*m_c);
        settings.layoutChoice = choice;
        settings.noDate = noDate;
        const auto values = LatestContractValues(*m_c, m_f.a);
        QVERIFY(values);
        // Confirms the latest contract is the fixture's 9001 before any text is checked, so a
        // missing string cannot come from picking the wrong contract.
        QCOMPARE(values->contractNo, QStringLiteral("9001"));
        Report *report = nullptr;
        const QString text = printed(ContractLayoutByName(layout), settings, *values, &report);
        QVERIFY2(!text.isEmpty(), "nothing printed");
        // report is set here, because printed returned text.
        QCOMPARE(report->pageCount(), 1);
        for (const QString &p : present)
            QVERIFY2(text.contains(n(p)), qPrintable(QStringLiteral("missing «%1» in %2").arg(p, text)));
        for (const QString &p : absent)
            QVERIFY2(!text.contains(n(p)), qPrintable(QStringLiteral("«%1» printed").arg(p)));
        // The name at size 10 (14 characters).
        for (const ReportItem &it : report->pages().pages.at(0).items)
            if (it.text.contains(QStringLiteral("مریم")) && it.text.size() < 20)
                QCOMPARE(it.font.pointSizeF(), 10.0);
    }

    // A 23-character name, against 14 characters for the fixture's, must drop to 9 points on
    // Belmo. The family name is put back right after printing and before any check, so a failing
    // check cannot leave the longer name for later slots.
    void longNamePrintsSmaller()
    {
        m_c->exec(QStringLiteral("UPDATE personel SET PersonelFamily = ? WHERE Personelid = ?"), {QStringLiteral("کاظمی نژاد اصل"), m_f.a});
        const auto values = LatestContractValues(*m_c, m_f.a);
        Report *report = nullptr;
        // The report stays owned by m_last, so the pointer outlives the restore below.
        printed(ContractLayout::MoayyamBelmo, ReadContractPrintSettings(*m_c), *values, &report);
        m_c->exec(QStringLiteral("UPDATE personel SET PersonelFamily = ? WHERE Personelid = ?"), {QStringLiteral("کاظمی"), m_f.a});
        QVERIFY(report);
        bool seen = false;
        // Only the item whose text is exactly the joined name is checked. seen makes the test fail
        // if no such item exists.
        for (const ReportItem &it : report->pages().pages.at(0).items)
            if (it.text == QStringLiteral("کاظمی نژاد اصل  -  مریم")) { // 23 characters
                QCOMPARE(it.font.pointSizeF(), 9.0);
                seen = true;
            }
        QVERIFY(seen);
    }

    // Saves a designed layout with three columns, reads it back and prints it for the fixture's
    // unit, with and without a page per record. It then checks which rows each scope selects, and
    // finally copies and deletes the format.
    void designedLayoutForUnit()
    {
        QList<ContractItem> items;
        // Picks the name, mozdeshoghl and sdate items out of the catalogue. The count check fails
        // if one is missing or appears twice.
        for (const ContractItem &item : ContractItems(*m_c))
            if (item.column == QLatin1String("name") || item.column == QLatin1String("mozdeshoghl") || item.column == QLatin1String("sdate"))
                items << item;
        QCOMPARE(items.size(), 3);
        // NewContractLayout turns the page-per-record setting on, as the check after reading back
        // confirms.
        const QByteArray layout = NewContractLayout(items);
        // The name is padded on both sides to check how it is trimmed on insert.
        const qint64 id = InsertContractFormat(*m_c, QStringLiteral("  قالب واحد  "), layout);
        QVERIFY(id > 0);
        bool found = false;
        for (const ContractFormat &f : ContractFormats(*m_c))
            if (f.id == id) {
                QCOMPARE(f.name, QStringLiteral(" قالب واحد")); // as the form always stored it
                // createDate is stored as an eight-character date string.
                QCOMPARE(f.createDate.size(), 8);
                found = true;
            }
        QVERIFY(found);
        // The stored bytes must match what was saved, byte for byte.
        const auto stored = ContractFormatLayout(*m_c, id);
        QVERIFY(stored && *stored == layout);
        QVERIFY(LayoutNewPagePerRecord(*stored));
        QString error;
        // Unit scope with the fixture's unit, which holds the latest decrees of both employees, so
        // two contracts are selected.
        std::unique_ptr<Report> r = MakeDesignedContractReport(*m_c, *stored, ContractScope::Unit, m_f.unit, &error);
        QVERIFY2(r, qPrintable(error));
        QVERIFY(r->run());
        QCOMPARE(r->pageCount(), 2); // a page per contract of the unit
        const QString pdf = m_dir.filePath(QStringLiteral("designed.pdf"));
        QVERIFY(ExportReportPdf(r->pages(), pdf));
        const QStringList pages = PdfPages(pdf);
        QCOMPARE(pages.size(), 2);
        // Each fixture employee appears somewhere across the two pages.
        QVERIFY(pages.join(QString()).contains(n(QStringLiteral("مریم"))) && pages.join(QString()).contains(n(QStringLiteral("نادری"))));
        // This layout prints the base wage without separators, unlike the fixed layouts.
        QVERIFY(pages.join(QString()).contains(n(QStringLiteral("12345000"))));

        // One page for all without the new-page setting; nothing for no unit.
        const QByteArray together = WithNewPagePerRecord(*stored, false);
        // Turning the setting off must show in the layout bytes themselves.
        QVERIFY(!LayoutNewPagePerRecord(together));
        // The changed layout goes back into the same format id. The report is then rebuilt from
        // the layout read back, so what is tested is what was stored.
        QVERIFY(UpdateContractFormat(*m_c, id, together));
        r = MakeDesignedContractReport(*m_c, *ContractFormatLayout(*m_c, id), ContractScope::Unit, m_f.unit, &error);
        QVERIFY(r && r->run());
        QCOMPARE(r->pageCount(), 1);
        // Unit scope with no unit selects nothing, whereas employee scope with no employee selects
        // at least the fixture's two contracts.
        QCOMPARE(DesignedContractRows(*m_c, ContractScope::Unit, std::nullopt).size(), 0);
        QCOMPARE(DesignedContractRows(*m_c, ContractScope::Employee, m_f.b).size(), 1);
        QVERIFY(DesignedContractRows(*m_c, ContractScope::Employee, std::nullopt).size() >= 2);

        // The copy gets a larger id and the same bytes as the updated format. Once it is deleted,
        // its layout can no longer be read.
        const qint64 copy = CopyContractFormat(*m_c, QStringLiteral("رونوشت"), id);
        QVERIFY(copy > id);
        QCOMPARE(*ContractFormatLayout(*m_c, copy), together);
        QVERIFY(DeleteContractFormat(*m_c, copy));
        QVERIFY(!ContractFormatLayout(*m_c, copy));
    }

    // Each row is a stored layout that MakeDesignedContractReport must refuse, together with text
    // its error must contain.
    void storedLayoutsRefused_data()
    {
        QTest::addColumn<QByteArray>("layout");
        QTest::addColumn<QString>("message");
        // Bytes in some other format entirely.
        QTest::newRow("not a layout") << QByteArray("\x01\x02" "ActiveReports") << QStringLiteral("قابل خواندن نيست");
        // A valid layout cut to its first 60 bytes, so it no longer reads as a whole.
        QTest::newRow("cut short") << NewContractLayout({{QStringLiteral("name"), QStringLiteral("نام")}}).left(60) << QStringLiteral("قابل خواندن نيست");
        // A sub-report whose source is the Users view, showing its Password field, is refused with
        // a message about the sub-report.
        QTest::newRow("other tables") << QByteArray(R"({"format":"personnel-report-layout","version":1,"sections":{"detail":{"height":40,"items":[
            {"kind":"subReport","right":0,"top":0,"width":100,"height":30,"layout":{"sections":{"detail":{"height":12,"items":[
            {"kind":"field","field":"Password","right":0,"top":0,"width":90,"height":12}]}}},"source":{"view":"Users"}}]}}})")
                                      << QStringLiteral("زير گزارش");
        // A field that is not a contract column is refused with a message naming the column.
        QTest::newRow("unknown column") << QByteArray(R"({"format":"personnel-report-layout","version":1,"sections":{"detail":{"height":20,"items":[
            {"kind":"field","field":"HokmDes","right":0,"top":0,"width":90,"height":12}]}}})")
                                        << QStringLiteral("HokmDes");
    }
    void storedLayoutsRefused()
    {
        QFETCH(QByteArray, layout);
        QFETCH(QString, message);
        QString error;
        // Employee scope for A, so the refusal comes from the layout and not from an empty
        // selection.
        QVERIFY(!MakeDesignedContractReport(*m_c, layout, ContractScope::Employee, m_f.a, &error));
        QVERIFY2(error.contains(message), qPrintable(error));
    }

    // Fills the first contract type's Word template for A and checks the text, that nothing
    // bracketed is left and that editing is limited to comments. Then it checks the site key and
    // each refusal of MakeWordContract in turn.
    void wordDocument()
    {
        // The lowest CT_ID serves as the sample template, and the check below requires one to
        // exist.
        const qint64 sample = m_c->scalar(QStringLiteral("SELECT MIN(CT_ID) FROM k_p_ContractTypes")).toLongLong();
        QVERIFY(sample > 0);
        WordContract c = MakeWordContract(*m_c, m_f.a, sample);
        QVERIFY2(c.docx, qPrintable(c.message));
        const QString text = DocxText(*c.docx);
        // Values reach the document unformatted: 12345000 and 16545000 carry no separators, and
        // the name has two spaces on each side of the dash.
        for (const QString &s : {QStringLiteral("کاظمی  -  مریم"), QStringLiteral("1402/01/01"), QStringLiteral("1402/12/29"), QStringLiteral("12345000"),
                                 QStringLiteral("16545000"), QStringLiteral("9001"), QStringLiteral("مدت قرارداد (روز) : 365")})
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" | ") + text));
        // A placeholder left unfilled would still show as a bracket.
        QVERIFY(!text.contains(QLatin1Char('[')));
        // The result is dereferenced directly, because the generated document is expected to carry
        // word/settings.xml.
        const QString settings = QString::fromUtf8(*DocxPart(*c.docx, QStringLiteral("word/settings.xml")));
        QVERIFY(settings.contains(QStringLiteral("w:edit=\"comments\"")));
        // The site's key: drawn once, the same for the next document.
        const QString key = ContractProtectionKey(*m_c);
        // A 15-character key, and the second call returns the same one.
        QCOMPARE(key.size(), 15);
        QCOMPARE(ContractProtectionKey(*m_c), key);

        // The checks in their order.
        QCOMPARE(MakeWordContract(*m_c, 0, sample).message, QStringLiteral("لطفا پرسنل مورد نظر خود را انتخاب نمائيد ."));
        // The lowest employee with no row in Garardad. The demo data is expected to hold at least
        // one.
        const qint64 none = m_c->scalar(QStringLiteral("SELECT MIN(p.Personelid) FROM personel p WHERE NOT EXISTS "
                                                       "(SELECT 1 FROM Garardad g WHERE g.personelid = p.Personelid)")).toLongLong();
        // A real employee without a contract gets the no-contract message.
        QCOMPARE(MakeWordContract(*m_c, none, sample).message, QStringLiteral("براي اين پرسنل قرارداد ثبت نشده است"));
        // An employee with a contract but a CT_ID with no row, such as 987654, gets the
        // type-missing message, whose trailing space is part of the text.
        QCOMPARE(MakeWordContract(*m_c, m_f.a, 987654).message, QStringLiteral("اطلاعات نوع قرارداد وجود ندارد "));
        // A template that begins with the zip signature but is not a zip. No document comes back,
        // only the invalid-template message.
        const qint64 damaged = m_c->scalar(QStringLiteral("INSERT INTO k_p_ContractTypes (CT_Name, CT_WordImage) VALUES (?, ?) RETURNING CT_ID"),
                                           {QStringLiteral("خراب"), QByteArray("PK\x03\x04 not really a zip")}).toLongLong();
        c = MakeWordContract(*m_c, m_f.a, damaged);
        QVERIFY(!c.docx);
        QCOMPARE(c.message, QStringLiteral("فايل قالب يك سند معتبر Word (docx) نيست و قابل استفاده نمي باشد."));
    }

    // Runs personnel-admin against the same database. It prints A's contract with the layout the
    // tool picks and B's with the part-time layout, then writes B's Word document. Last, it
    // expects exit code 1 and the type-missing message for an unknown template.
    void commandLine()
    {
        const DatabaseTarget &t = m_t->target();
        // SQLite takes the folder. The server takes the connection string from PERSONNEL_TEST_PG
        // with dbprefix appended, so the tool opens the same prefixed databases as the test.
        const QStringList target = t.engine == Engine::Sqlite
            ? QStringList{QStringLiteral("--sqlite"), t.folder}
            : QStringList{QStringLiteral("--postgres"), qEnvironmentVariable("PERSONNEL_TEST_PG") + QStringLiteral(" dbprefix=") + t.prefix};
        const QString pdf = m_dir.filePath(QStringLiteral("admin.pdf"));
        // Without --layout the tool chooses the layout itself; the base wage on page 1 shows that
        // A's pay was printed.
        AdminRun r = RunAdmin(QStringList{QStringLiteral("contract"), QStringLiteral("print"), QStringLiteral("--employee"), QString::number(m_f.a),
                                          QStringLiteral("--pdf"), pdf} + target);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(PdfPageText(pdf, 1).contains(n(QStringLiteral("12,345,000"))));
        // The same PDF path is written over, this time with the layout forced by name.
        r = RunAdmin(QStringList{QStringLiteral("contract"), QStringLiteral("print"), QStringLiteral("--employee"), QString::number(m_f.b),
                                 QStringLiteral("--layout"), QStringLiteral("rptgharardad_saati"), QStringLiteral("--pdf"), pdf} + target);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(PdfPageText(pdf, 1).contains(n(QStringLiteral("قرارداد پاره وقت"))));
        const QString docx = m_dir.filePath(QStringLiteral("admin.docx"));
        const qint64 sample = m_c->scalar(QStringLiteral("SELECT MIN(CT_ID) FROM k_p_ContractTypes")).toLongLong();
        r = RunAdmin(QStringList{QStringLiteral("contract"), QStringLiteral("docx"), QStringLiteral("--employee"), QString::number(m_f.b),
                                 QStringLiteral("--template"), QString::number(sample), QStringLiteral("--out"), docx} + target);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(docx);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(DocxText(f.readAll()).contains(QStringLiteral("نادری  -  رضا")));
        // The same Word run with a template id that has no row must fail.
        r = RunAdmin(QStringList{QStringLiteral("contract"), QStringLiteral("docx"), QStringLiteral("--employee"), QString::number(m_f.b),
                                 QStringLiteral("--template"), QStringLiteral("987654"), QStringLiteral("--out"), docx} + target);
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("اطلاعات نوع قرارداد وجود ندارد")));
    }

    // The last report and the connection are released before the target that holds the database.
    void cleanupTestCase()
    {
        m_last.reset();
        m_c.reset();
        m_t.reset();
    }
};

QTEST_MAIN(TestContractPrint)
#include "tst_contractprint.moc"
