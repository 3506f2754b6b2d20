// The site the program runs at: one matching rule for every feature that
// differs by site.

#include "session/site.h"

#include <QtTest>

class TestSite : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows show that case and blanks around the code are ignored, but the whole code must match: a
    // prefix, extra characters or an empty string all give Other.
    void matching_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("site");
        QTest::newRow("as the sites write it") << QStringLiteral("ZPERSONAL") << int(Site::Z);
        QTest::newRow("lower case") << QStringLiteral("zpersonal") << int(Site::Z);
        QTest::newRow("blanks around") << QStringLiteral("  BRUNEPERSONNEL ") << int(Site::Brune);
        QTest::newRow("mixed case") << QStringLiteral("MorvanPersonnel") << int(Site::Morvan);
        QTest::newRow("underscore kept") << QStringLiteral("elm_personnel") << int(Site::Elm);
        // The code matches as spelled here, doubled R included.
        QTest::newRow("the odd spelling of one site") << QStringLiteral("QUPERRSONEL") << int(Site::Qu);
        QTest::newRow("the plain one") << QStringLiteral("PERSONAL") << int(Site::Personal);
        QTest::newRow("a part is no site") << QStringLiteral("ZPERSONA") << int(Site::Other);
        QTest::newRow("a longer word is no site") << QStringLiteral("WOPERSONNEL2") << int(Site::Other);
        QTest::newRow("empty") << QString() << int(Site::Other);
    }

    // Site goes through the data table as int, and the result is cast the same way so the two can
    // be compared.
    void matching()
    {
        QFETCH(QString, code);
        QFETCH(int, site);
        QCOMPARE(int(SiteOf(code)), site);
    }

    // For each listed site, SiteCode must give a non-empty code that SiteOf maps back to that
    // site, also in lower case, so the two functions agree both ways.
    void everyCodeReadsBack()
    {
        for (Site s : {Site::Wo, Site::Qu, Site::Ye, Site::Miro, Site::Morvan, Site::Brune, Site::Xi, Site::Ov, Site::Elm, Site::Z, Site::Personal}) {
            QVERIFY(!SiteCode(s).isEmpty());
            QCOMPARE(SiteOf(SiteCode(s)), s);
            QCOMPARE(SiteOf(SiteCode(s).toLower()), s);
        }
        // Other has no code, which fits how an empty string maps to Other.
        QVERIFY(SiteCode(Site::Other).isEmpty());
    }
};

QTEST_MAIN(TestSite)
#include "tst_site.moc"
