// The contract rules and the word-processor documents without a database:
// which fixed layout prints a contract, the parts a type opens, the length
// of a contract and the checks before saving, the end-date rules of the
// login-time warning; a template filled in one pass (placeholders split
// over runs, values escaped and never read again), protected, its macros,
// outside links and field codes gone, read back by python-docx as well;
// damaged templates refused with their message.

#include "contracts/contractdocx.h"
#include "contracts/contractrules.h"

#include <QDomDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The WordprocessingML namespace declaration used by the document part built below.
const QString kW = QStringLiteral("xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"");

// Wraps body paragraphs in a complete document part that also declares w14 and lists it in
// mc:Ignorable; fillsInOnePass expects both to survive the rewrite.
QByteArray documentXml(const QString &body)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document ") + kW
            + QStringLiteral(" xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
                             "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"w14\"><w:body>")
            + body + QStringLiteral("</w:body></w:document>"))
        .toUtf8();
}

// One right-to-left run whose text keeps its spaces. The text is inserted as it is, so callers
// pass XML-safe strings.
QString run(const QString &text) { return QStringLiteral("<w:r><w:rPr><w:rtl/></w:rPr><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(text); }

// A template as a word processor leaves it: placeholders cut over runs
// with spelling marks between, a field, a macro part, a link to an outside
// template, a blank run.
QByteArray fixtureTemplate()
{
    // [name] is split over three runs with a spelling mark between, and [sdate] over three runs.
    // [EDATE] is in capitals while its value is keyed as [Edate]. The last two paragraphs hold a
    // complex INCLUDETEXT field with its earlier result and a simple DDEAUTO field.
    const QString body = QStringLiteral("<w:p>") + run(QStringLiteral("نام: [na")) + QStringLiteral("<w:proofErr w:type=\"spellStart\"/>")
        + run(QStringLiteral("m")) + run(QStringLiteral("e] پدر: [fname]")) + QStringLiteral("</w:p>") + QStringLiteral("<w:p>")
        + run(QStringLiteral("[")) + run(QStringLiteral("sdate")) + run(QStringLiteral("]")) + run(QStringLiteral(" ")) + run(QStringLiteral("[EDATE]"))
        + QStringLiteral("</w:p><w:p>") + run(QStringLiteral("[mozdeshoghl] ريال، [name] [unknown]")) + QStringLiteral("</w:p>")
        + QStringLiteral("<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> INCLUDETEXT \"c:\\\\x.docx\" "
                         "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>")
        + run(QStringLiteral("نتيجه قبلي")) + QStringLiteral("<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>")
        + QStringLiteral("<w:p><w:fldSimple w:instr=\" DDEAUTO excel x \">") + run(QStringLiteral("ساده")) + QStringLiteral("</w:fldSimple></w:p>");
    // Content types declaring the .bin macro extension and a macro-enabled main part, both of
    // which the fill must rewrite.
    const QByteArray types = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.ms-word.document.macroEnabled.main+xml\"/>"
        "<Override PartName=\"/word/settings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
        "</Types>");
    // Package relationships pointing at word/document.xml.
    const QByteArray rels = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
        "</Relationships>");
    // Document relationships to settings, the macro part and an external hyperlink. Only the
    // settings and hyperlink entries are expected to remain.
    const QByteArray docRels = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" Target=\"settings.xml\"/>"
        "<Relationship Id=\"rId2\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" Target=\"vbaProject.bin\"/>"
        "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" Target=\"https://example.org/\" TargetMode=\"External\"/>"
        "</Relationships>");
    // Settings with an attached template and updateFields, both expected to go, and with zoom and
    // defaultTabStop on either side of where the protection element must land.
    const QByteArray settings = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<w:zoom w:percent=\"100\"/><w:attachedTemplate r:id=\"rId9\"/><w:updateFields w:val=\"true\"/><w:defaultTabStop w:val=\"720\"/></w:settings>");
    // The external target that attachedTemplate's rId9 refers to.
    const QByteArray settingsRels = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/attachedTemplate\" "
        "Target=\"http://evil.example/t.dotm\" TargetMode=\"External\"/></Relationships>");
    // Each pair is a part name inside the zip and its bytes; vbaProject.bin holds 10 bytes of
    // plain text.
    return MakeDocxPackage({{QStringLiteral("[Content_Types].xml"), types},
                            {QStringLiteral("_rels/.rels"), rels},
                            {QStringLiteral("word/document.xml"), documentXml(body)},
                            {QStringLiteral("word/_rels/document.xml.rels"), docRels},
                            {QStringLiteral("word/settings.xml"), settings},
                            {QStringLiteral("word/_rels/settings.xml.rels"), settingsRels},
                            {QStringLiteral("word/vbaProject.bin"), QByteArray("macro code", 10)}});
}

// A missing part reads as an empty string, so absence checks pass and presence checks fail instead
// of crashing.
QString part(const QByteArray &docx, const QString &name) { return QString::fromUtf8(DocxPart(docx, name).value_or(QByteArray())); }

} // namespace

// Runs without a database or GUI, though fillsInOnePass calls python3.
class TestContractRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the contract type as stored text, the layout choice, the expected layout name
    // (empty for none) and whether a message is expected.
    void layoutChoice_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("message");
        const bool msg = true, none = false;
        QTest::newRow("10 choice 1") << "10" << 1 << "rptGrardadMoayyamNew1" << none;
        // The type text is trimmed, and choice 3 falls to New1 just as choice 1 does.
        QTest::newRow("10 choice 3") << " 10 " << 3 << "rptGrardadMoayyamNew1" << none;
        QTest::newRow("10 choice 6") << "10" << 6 << "rptGrardadMoayyamKix" << none;
        QTest::newRow("10 choice 2") << "10" << 2 << "rptGrardadMoayyamBelmo" << none;
        // With choice -1, type 10 falls back to Belmo, the same as choice 2.
        QTest::newRow("10 missing choice") << "10" << -1 << "rptGrardadMoayyamBelmo" << none;
        QTest::newRow("11 choice 2") << "11" << 2 << "rptgarardadAzmayeshiBelmo" << none;
        QTest::newRow("11 choice 5") << "11" << 5 << "rptgarardadAzmayeshinew" << none;
        // 4 + 3 is 7: type 12 gets the part-time layout whatever the choice.
        QTest::newRow("12 any") << "12" << 4 + 3 << "rptgharardad_saati" << none;
        QTest::newRow("19 choice 2") << "19" << 2 << "rptGrardadMoayyamBelmo2" << none;
        // Type 19 with any choice but 2 gives neither a layout nor a message.
        QTest::newRow("19 other choice: nothing, silently") << "19" << 1 << "" << none;
        QTest::newRow("choice 4 type 2") << "2" << 4 << "rptGrardadMoayyamRuv" << none;
        // Choice 4 gives Ruv for type 2, but for type 10 it gives no layout and a message.
        QTest::newRow("choice 4 refuses 10") << "10" << 4 << "" << msg;
        QTest::newRow("no layout for 13") << "13" << 1 << "" << msg;
        // A blank type yields the message checked in the slot body.
        QTest::newRow("no type") << "  " << 1 << "" << msg;
    }
    void layoutChoice()
    {
        QFETCH(QString, type);
        QFETCH(int, choice);
        QFETCH(QString, layout);
        QFETCH(bool, message);
        // The layout's name and whether a message is set are compared separately.
        const ContractLayoutChoice c = ChooseContractLayout(type, choice);
        QCOMPARE(ContractLayoutName(c.layout), layout);
        QCOMPARE(!c.message.isEmpty(), message);
        if (type.trimmed().isEmpty())
            QCOMPARE(c.message, QStringLiteral("نوع قرارداد مشخص نمي باشد ."));
        // Names are looked up regardless of case: the upper-cased name maps back to the same
        // layout.
        if (!layout.isEmpty())
            QCOMPARE(ContractLayoutByName(layout.toUpper()), c.layout);
    }

    // Type 12 opens both the hours and subject parts, 13 only the subject and 10 neither.
    void framesByType()
    {
        QVERIFY(ContractTypeFrames(12).hours && ContractTypeFrames(12).subject);
        QVERIFY(!ContractTypeFrames(13).hours && ContractTypeFrames(13).subject);
        QVERIFY(!ContractTypeFrames(10).hours && !ContractTypeFrames(10).subject);
    }

    void lengthAndChecks()
    {
        // Both ends counted: a common year's 1385/01/01..1385/12/29 is 365 days.
        QCOMPARE(ContractDays(QStringLiteral("85/01/01"), QStringLiteral("85/12/29")), std::optional<int>(365));
        // An eight-digit start and a slashed end mix in one call, and counting both ends gives 31
        // days.
        QCOMPARE(ContractDays(QStringLiteral("14030101"), QStringLiteral("1403/01/31")), std::optional<int>(31));
        QCOMPARE(ContractDays(QStringLiteral("14030101"), QStringLiteral("14030101")), std::optional<int>(1));
        // A range whose end comes before its start, or one with a missing date, gives no length.
        QVERIFY(!ContractDays(QStringLiteral("14030201"), QStringLiteral("14030101")));
        QVERIFY(!ContractDays(QString(), QStringLiteral("14030101")));

        // CheckContract returns an empty string when the input passes. Employee 0 is refused first
        // with its own message, and a missing start is refused. A missing end or one equal to the
        // start passes, while an end before the start fails, as does the impossible 14031399.
        QCOMPARE(CheckContract(0, QStringLiteral("14030101"), QString()), QStringLiteral("ابتدا پرسنل مورد نظر خود را انتخاب كنيد"));
        QVERIFY(!CheckContract(5, QString(), QString()).isEmpty());
        QVERIFY(CheckContract(5, QStringLiteral("14030101"), QString()).isEmpty());
        QVERIFY(CheckContract(5, QStringLiteral("14030101"), QStringLiteral("14030101")).isEmpty());
        QVERIFY(!CheckContract(5, QStringLiteral("14030102"), QStringLiteral("14030101")).isEmpty());
        QVERIFY(!CheckContract(5, QStringLiteral("14030101"), QStringLiteral("14031399")).isEmpty());
    }

    void endDates()
    {
        // The limit is the date plus the day count. From 1402/12/25, the last four days of the
        // year and 26 days of the new one add up to 30, giving 14030126.
        QCOMPARE(ContractWarningLimit(QStringLiteral("14021225"), 30), QStringLiteral("14030126"));
        const QString limit = ContractWarningLimit(QStringLiteral("14030101"), 30);
        // From 14030101 the limit is 14030131, and the comparison is strict: 14030130 counts but
        // 14030131 does not.
        QVERIFY(ContractEndsBefore(QStringLiteral("14030130"), limit));
        QVERIFY(!ContractEndsBefore(QStringLiteral("14030131"), limit));
        // A slashed end date compares just like an eight-digit one.
        QVERIFY(ContractEndsBefore(QStringLiteral("1402/12/29"), limit));
        QVERIFY(!ContractEndsBefore(QString(), limit)); // open-ended
    }

    // Fills the fixture template and checks the text, the escaping, what was stripped from the
    // package, the protection element, and that python-docx reads the result.
    void fillsInOnePass()
    {
        // The value for [name] carries <, & and quotes to test escaping.
        const QList<QPair<QString, QString>> values{
            {QStringLiteral("[name]"), QStringLiteral("علی <رضایی> & \"پسران\"")},
            {QStringLiteral("[fname]"), QStringLiteral("[name]")}, // stays literal
            {QStringLiteral("[sdate]"), QStringLiteral("1402/01/01")},
            {QStringLiteral("[Edate]"), QStringLiteral("1402/12/29")},
            {QStringLiteral("[mozdeshoghl]"), QString()}, // an empty value removes its placeholder
        };
        QString error;
        // site-key-1 is the key whose hash is checked further down.
        const auto out = FillContractTemplate(fixtureTemplate(), values, QStringLiteral("site-key-1"), &error);
        QVERIFY2(out, qPrintable(error));
        const QString text = DocxText(*out);
        // [name], split around a spelling mark, comes out whole, while [fname] shows the bracketed
        // text it was given.
        QVERIFY2(text.contains(QStringLiteral("نام: علی <رضایی> & \"پسران\" پدر: [name]")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1402/01/01 1402/12/29")), qPrintable(text)); // blank run kept, case ignored
        // The empty value leaves nothing before the currency word, and [unknown], having no value,
        // stays as written.
        QVERIFY2(text.contains(QStringLiteral(" ريال، علی <رضایی> & \"پسران\" [unknown]")), qPrintable(text));
        // Field results stay as plain text even though their fields are removed.
        QVERIFY(text.contains(QStringLiteral("نتيجه قبلي")) && text.contains(QStringLiteral("ساده")));

        const QString body = part(*out, QStringLiteral("word/document.xml"));
        // In the XML the specials must be entities, since a raw < before the name would break the
        // markup.
        QVERIFY(body.contains(QStringLiteral("&lt;رضایی")) && body.contains(QStringLiteral("&amp;")) && !body.contains(QStringLiteral("<رضایی")));
        QVERIFY(!body.contains(QStringLiteral("instrText")) && !body.contains(QStringLiteral("fldChar")) && !body.contains(QStringLiteral("fldSimple")));
        QVERIFY(!body.contains(QStringLiteral("INCLUDETEXT")) && !body.contains(QStringLiteral("DDEAUTO")));
        // mc:Ignorable is kept, so the w14 declaration it names has to stay too.
        QVERIFY(body.contains(QStringLiteral("mc:Ignorable=\"w14\"")) && body.contains(QStringLiteral("xmlns:w14=")));

        // Nothing that runs or reaches out stays.
        QVERIFY(!DocxPartNames(*out).contains(QStringLiteral("word/vbaProject.bin")));
        // The macro content type and extension leave [Content_Types].xml along with the part.
        const QString types = part(*out, QStringLiteral("[Content_Types].xml"));
        QVERIFY(!types.contains(QStringLiteral("macroEnabled")) && !types.contains(QStringLiteral("vbaProject")));
        const QString docRels = part(*out, QStringLiteral("word/_rels/document.xml.rels"));
        // Only the macro relationship is dropped, and the external hyperlink stays.
        QVERIFY(!docRels.contains(QStringLiteral("vbaProject")) && docRels.contains(QStringLiteral("example.org")));
        // The attached-template target is gone from the settings relationships.
        QVERIFY(!part(*out, QStringLiteral("word/_rels/settings.xml.rels")).contains(QStringLiteral("evil.example")));

        // Protected: only comments, enforced, the key hashed with the salt.
        const QString settings = part(*out, QStringLiteral("word/settings.xml"));
        QVERIFY(!settings.contains(QStringLiteral("updateFields")) && !settings.contains(QStringLiteral("attachedTemplate")));
        QDomDocument d;
        QVERIFY(d.setContent(settings, false));
        // Takes the first documentProtection element; if there is none, the attribute checks fail.
        const QDomElement p = d.elementsByTagName(QStringLiteral("w:documentProtection")).at(0).toElement();
        QCOMPARE(p.attribute(QStringLiteral("w:edit")), QStringLiteral("comments"));
        QCOMPARE(p.attribute(QStringLiteral("w:enforcement")), QStringLiteral("1"));
        QCOMPARE(p.attribute(QStringLiteral("w:cryptAlgorithmSid")), QStringLiteral("14"));
        // The salt is stored as base64 and must decode to 16 bytes.
        const QByteArray salt = QByteArray::fromBase64(p.attribute(QStringLiteral("w:salt")).toLatin1());
        QCOMPARE(salt.size(), 16);
        const int spin = p.attribute(QStringLiteral("w:cryptSpinCount")).toInt();
        // The stored hash must match one recomputed with the same key, salt and spin count, and a
        // different key must give a different hash.
        QCOMPARE(p.attribute(QStringLiteral("w:hash")).toLatin1(), ContractProtectionHash(QStringLiteral("site-key-1"), salt, spin));
        QVERIFY(ContractProtectionHash(QStringLiteral("site-key-2"), salt, spin) != ContractProtectionHash(QStringLiteral("site-key-1"), salt, spin));
        // Its place: after the zoom, before the tab stops.
        QVERIFY(settings.indexOf(QStringLiteral("w:zoom")) < settings.indexOf(QStringLiteral("documentProtection")));
        QVERIFY(settings.indexOf(QStringLiteral("documentProtection")) < settings.indexOf(QStringLiteral("defaultTabStop")));

        // Another reader opens it.
        QTemporaryDir dir;
        // The result is written out so another program can open it.
        const QString file = dir.filePath(QStringLiteral("c.docx"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(*out);
        f.close();
        QProcess py;
        // Needs python3 at that path with the docx module. It prints each paragraph's text, and a
        // nonzero exit means the package could not be opened.
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys,docx; d=docx.Document(sys.argv[1]); print('\\n'.join(p.text for p in d.paragraphs))"), file});
        QVERIFY(py.waitForFinished(60000));
        QCOMPARE(py.exitCode(), 0);
        // python-docx joins the runs of each paragraph, so the literal [name] given to [fname]
        // shows up whole.
        QVERIFY(QString::fromUtf8(py.readAllStandardOutput()).contains(QStringLiteral("پدر: [name]")));
    }

    // Each placeholder in the sample template is split over runs. Filling them with distinct V<n>V
    // values must leave every value in the text and no bracket behind.
    void sampleTemplateHoldsEveryPlaceholder()
    {
        const QByteArray sample = MakeSampleContractTemplate();
        QVERIFY(CheckContractTemplate(sample).isEmpty());
        const QString body = part(sample, QStringLiteral("word/document.xml"));
        QList<QPair<QString, QString>> values;
        int i = 0;
        for (const ContractPlaceholder &p : ContractPlaceholders()) {
            QVERIFY2(!body.contains(p.placeholder), qPrintable(p.placeholder)); // every one split over runs
            values.append({p.placeholder, QStringLiteral("V%1V").arg(i++)});
        }
        // The catalogue has 36 entries, and the sample template must carry each one for the checks
        // above to pass.
        QCOMPARE(ContractPlaceholders().size(), 36);
        // No error pointer is passed in this call.
        const auto out = FillContractTemplate(sample, values, QStringLiteral("k"));
        QVERIFY(out);
        const QString text = DocxText(*out);
        for (int k = 0; k < values.size(); ++k)
            QVERIFY2(text.contains(QStringLiteral("V%1V").arg(k)), qPrintable(values[k].first));
        QVERIFY(!text.contains(QLatin1Char('[')));
    }

    // Five damaged inputs that CheckContractTemplate and FillContractTemplate must each refuse
    // with the same message.
    void damagedTemplatesRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = fixtureTemplate();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not a zip") << QByteArray("{\\rtf1 an old document}");
        // Half of a valid zip loses the central directory stored at its end.
        QTest::newRow("cut short") << good.left(good.size() / 2);
        // A zip without word/document.xml.
        QTest::newRow("no document") << MakeDocxPackage({{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")}});
        // A document.xml that is not well-formed.
        QTest::newRow("broken xml") << MakeDocxPackage({{QStringLiteral("[Content_Types].xml"), QByteArray("<Types/>")},
                                                        {QStringLiteral("word/document.xml"), QByteArray("<w:document><w:body>")}});
    }
    void damagedTemplatesRefused()
    {
        QFETCH(QByteArray, bytes);
        const QString m = CheckContractTemplate(bytes);
        QCOMPARE(m, QStringLiteral("فايل قالب يك سند معتبر Word (docx) نيست و قابل استفاده نمي باشد."));
        QString error;
        // The fill refuses the same input and reports the same text through error.
        QVERIFY(!FillContractTemplate(bytes, {}, QStringLiteral("k"), &error));
        QCOMPARE(error, m);
    }

    // One byte over kMaxContractTemplateBytes, the message names both 2097152 and the actual size.
    // At exactly the limit, the size message is gone.
    void sizeLimit()
    {
        QByteArray big(kMaxContractTemplateBytes + 1, 'x');
        QVERIFY(CheckContractTemplate(big).contains(QStringLiteral("2097152")));
        QVERIFY(CheckContractTemplate(big).contains(QString::number(kMaxContractTemplateBytes + 1)));
        big.chop(1);
        QVERIFY(!CheckContractTemplate(big).contains(QStringLiteral("2097152 بايت")));
    }

    // WriteContractFile must write under XDG_RUNTIME_DIR, with a new name on every call,
    // owner-only access and a Template<employee id>D name prefix.
    void privateFolder()
    {
        QTemporaryDir home;
        // Points the runtime folder at a temporary directory, so the files land where the test can
        // check them.
        qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
        QString error;
        const QString a = WriteContractFile(QByteArray("one"), 7, &error);
        const QString b = WriteContractFile(QByteArray("two"), 7, &error);
        QVERIFY2(!a.isEmpty() && !b.isEmpty(), qPrintable(error));
        QVERIFY(a != b); // the same employee twice at once: two files
        QVERIFY(a.startsWith(home.path()));
        const QFileInfo dir(QFileInfo(a).absolutePath());
        // The mask 0x7077 keeps Qt's owner, group and other permission bits and drops the
        // current-user ones, so the folder must be read, write and enter for its owner only.
        QCOMPARE(int(dir.permissions() & 0x7077), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFileInfo(a).fileName().startsWith(QStringLiteral("Template7D")));
        // Each file is readable and writable by its owner only.
        QCOMPARE(int(QFileInfo(a).permissions() & 0x7077), int(QFile::ReadOwner | QFile::WriteOwner));
    }
};

QTEST_GUILESS_MAIN(TestContractRules)
#include "tst_contractrules.moc"
