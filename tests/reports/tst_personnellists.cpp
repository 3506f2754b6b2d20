// The staff lists of "ليست پرسنل" on a small fixture (SQLite, or the
// PostgreSQL server with PERSONNEL_TEST_ENGINE=pg), read back from the PDF
// with pdftotext: the three grouped lists (latest personnel decree's section
// and unit, latest employment type; "نامشخص" without one), the plain lists
// by number and by family name, the inactive list (one line per inactive
// row, with its reason); the window used with keys and clicks; and
// personnel-admin report RptTafkikPersonel / RptlistPersonel.

#include "db/connection.h"
#include "report/reportexport.h"
#include "report/reportwindow.h"
#include "reports/frmpersonellist.h"
#include "reports/rptpersonellists.h"
#include "security/access.h"
#include "session/accessitems.h"
#include "session/globals.h"
#include "tests/support/adminrun.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The positions of texts in a page, in reading order: -1 for a missing one.
QList<qsizetype> positions(const QString &page, const QStringList &texts)
{
    QList<qsizetype> out;
    for (const QString &t : texts)
        out << page.indexOf(PdfNormalised(t));
    return out;
}

bool inOrder(const QList<qsizetype> &p)
{
    for (qsizetype i = 0; i < p.size(); ++i)
        if (p.at(i) < 0 || (i > 0 && p.at(i) <= p.at(i - 1)))
            return false;
    return true;
}

} // namespace

class TestPersonnelLists : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    Connection *m_c = nullptr;
    QTemporaryDir m_dir;

    QString pdfOf(PersonnelListKind kind, const QString &name)
    {
        std::unique_ptr<Report> r = MakePersonnelListsReport(*m_c, kind, u"كاربر آزمون"_s);
        if (!r->run())
            return {};
        const QString pdf = m_dir.filePath(name + u".pdf"_s);
        if (!ExportReportPdf(r->pages(), pdf))
            return {};
        return PdfPages(pdf).join(u'\n');
    }

    void person(qint64 id, const QString &family, const QString &name, int status, const QVariant &stekhdam = QVariant())
    {
        m_c->exec(u"INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, Status, KartId, HireDate, StekhdamId) "
                  "VALUES (?, ?, ?, ?, ?, '13990101', ?)"_s,
                  {id, name, family, status, QString::number(id * 10), stekhdam});
    }
    void decree(qint64 id, const QString &start, int personnel, int section, qint64 unit, int stekhdam)
    {
        m_c->exec(u"INSERT INTO Ahkam (PersonelID, DateStart, IsPersonel, SectionID, DepID, StekhdamID) VALUES (?, ?, ?, ?, ?, ?)"_s,
                  {id, start, personnel, section, unit, stekhdam});
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init(u"admin-pass"_s, AllAccessItems());
        Globals().MainConnection = m_t->open(DatabaseKind::Personnel);
        m_c = Globals().MainConnection.get();
        m_c->exec(u"UPDATE Initial SET CompanyName = 'شركت آزمون'"_s);
        m_c->exec(u"INSERT INTO section (sectionid, sectionname) VALUES (801, 'كارخانه شمال'), (802, 'دفتر مركزي')"_s);
        const qint64 finance = m_c->scalar(u"INSERT INTO Departeman (depname) VALUES ('امور مالي') RETURNING depid"_s).toLongLong();
        const qint64 technical = m_c->scalar(u"INSERT INTO Departeman (depname) VALUES ('واحد فني') RETURNING depid"_s).toLongLong();
        // 501: an older decree elsewhere, the latest in the north factory,
        // finance, employment type 3.
        person(501, u"احمدي"_s, u"علي"_s, 1);
        decree(501, u"14000101"_s, 1, 802, technical, 1);
        decree(501, u"14020101"_s, 1, 801, finance, 3);
        // 502: the head office, technical, type 1; a later salary decree in
        // the factory does not count for the section and unit lists.
        person(502, u"بهرامي"_s, u"مريم"_s, 1);
        decree(502, u"14010101"_s, 1, 802, technical, 1);
        decree(502, u"14030101"_s, 0, 801, finance, 1);
        // 503: no decree; the employment type of the record (2).
        person(503, u"زارعي"_s, u"حسن"_s, 1, 2);
        // 504: inactive, left twice.
        person(504, u"كاظمي"_s, u"رضا"_s, 0);
        m_c->exec(u"INSERT INTO UnActive (PersonelID, TarkDate, flagStatus, AlatTark) VALUES (504, '14000101', 1, 0), "
                  "(504, '14010510', 0, 1), (504, '14011001', 1, 0), (504, '14020303', 0, 7)"_s);
    }

    void cleanupTestCase()
    {
        Globals().MainConnection.reset();
        m_t.reset();
    }

    void groupedLists_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("order"); // title, then each group and its people
        QTest::newRow("section") << int(PersonnelListKind::BySection)
                                 << QStringList{u"به تفكيك اماكن استقرار"_s, u"كارخانه شمال"_s, u"احمدي"_s, u"دفتر مركزي"_s, u"بهرامي"_s,
                                                u"نامشخص"_s, u"زارعي"_s};
        QTest::newRow("unit") << int(PersonnelListKind::ByUnit)
                              << QStringList{u"به تفكيك واحدهاي شركت"_s, u"امور مالي"_s, u"احمدي"_s, u"واحد فني"_s, u"بهرامي"_s,
                                             u"نامشخص"_s, u"زارعي"_s};
        QTest::newRow("employment") << int(PersonnelListKind::ByEmployment)
                                    << QStringList{u"به تفكيك نوع استخدام"_s, u"رسمی"_s, u"بهرامي"_s, u"دائم"_s, u"زارعي"_s, u"پیمانی"_s,
                                                   u"احمدي"_s};
    }

    void groupedLists()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, order);
        const QString text = pdfOf(PersonnelListKind(kind), QString::number(kind));
        QVERIFY2(inOrder(positions(text, order)), qPrintable(text));
        QVERIFY(text.contains(PdfNormalised(u"شركت آزمون"_s)));
        QVERIFY(text.contains(PdfNormalised(u"گزارش گيرنده فعال :كاربر آزمون"_s)));
        QVERIFY(!text.contains(PdfNormalised(u"كاظمي"_s))); // active staff only
    }

    void plainLists()
    {
        QString text = pdfOf(PersonnelListKind::ByNumber, u"number"_s);
        QVERIFY2(inOrder(positions(text, {u"به ترتيب كد پرسنلي"_s, u"501"_s, u"502"_s, u"503"_s})), qPrintable(text));
        QVERIFY(text.contains(u"5010"_s)); // card number
        QVERIFY(!text.contains(u"504"_s));
        text = pdfOf(PersonnelListKind::ByFamily, u"family"_s);
        QVERIFY2(inOrder(positions(text, {u"به ترتيب نام خانوادگي"_s, u"احمدي"_s, u"بهرامي"_s, u"زارعي"_s})), qPrintable(text));
        // The inactive list: one line per inactive row, date and reason.
        text = pdfOf(PersonnelListKind::Inactive, u"inactive"_s);
        QVERIFY2(text.contains(PdfNormalised(u"ليست پرسنل غير فعال"_s)), qPrintable(text));
        QCOMPARE(text.count(PdfNormalised(u"كاظمي"_s)), 2);
        QVERIFY2(inOrder(positions(text, {u"1401/05/10"_s, u"مستعفی"_s, u"1402/03/03"_s, u"ترک کار"_s})), qPrintable(text));
        QVERIFY(text.contains(u"1399/01/01"_s)); // hire date
        QVERIFY(text.contains(PdfNormalised(u"تاريخ ترك"_s)));
        QVERIFY(!text.contains(PdfNormalised(u"احمدي"_s)));
    }

    // The window: an option chosen with the keyboard, Enter prints.
    void window()
    {
        RecordingPrompts prompts;
        frmPersonelList w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.OptUnActive->setFocus();
        QTest::keyClick(w.OptUnActive, Qt::Key_Space);
        QVERIFY(w.OptUnActive->isChecked());
        QTest::keyClick(&w, Qt::Key_Return);
        QList<ReportWindow *> shown;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<ReportWindow *>(t); r && r->isVisible())
                shown << r;
        QCOMPARE(shown.size(), 1);
        for (ReportWindow *r : shown)
            r->close();
        QCoreApplication::processEvents();
        QVERIFY(prompts.messageTexts().isEmpty());
    }

    // Without a window, through personnel-admin.
    void adminCommand()
    {
        const DatabaseTarget &t = m_t->target();
        const QStringList target = t.engine == Engine::Sqlite
            ? QStringList{u"--sqlite"_s, t.folder}
            : QStringList{u"--postgres"_s, qEnvironmentVariable("PERSONNEL_TEST_PG") + u" dbprefix="_s + t.prefix};
        const QString grouped = m_dir.filePath(u"admin-grouped.pdf"_s);
        AdminRun run = RunAdmin(QStringList{u"report"_s, u"RptTafkikPersonel"_s, u"--by"_s, u"unit"_s, u"--pdf"_s, grouped} + target);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QString text = PdfPages(grouped).join(u'\n');
        QVERIFY2(inOrder(positions(text, {u"امور مالي"_s, u"احمدي"_s, u"واحد فني"_s, u"بهرامي"_s})), qPrintable(text));
        // Defaults: the section list and the list by number.
        run = RunAdmin(QStringList{u"report"_s, u"RptTafkikPersonel"_s, u"--pdf"_s, grouped} + target);
        QCOMPARE(run.code, 0);
        QVERIFY(PdfPages(grouped).join(u'\n').contains(PdfNormalised(u"كارخانه شمال"_s)));
        const QString plain = m_dir.filePath(u"admin-plain.pdf"_s);
        run = RunAdmin(QStringList{u"report"_s, u"RptlistPersonel"_s, u"--order"_s, u"inactive"_s, u"--pdf"_s, plain} + target);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QCOMPARE(PdfPages(plain).join(u'\n').count(PdfNormalised(u"كاظمي"_s)), 2);
        run = RunAdmin(QStringList{u"report"_s, u"RptlistPersonel"_s, u"--order"_s, u"age"_s, u"--pdf"_s, plain} + target);
        QVERIFY(run.code != 0);
        QVERIFY(run.err.contains(u"--order is number, family or inactive"_s));
        run = RunAdmin(QStringList{u"report"_s, u"--list"_s} + target);
        QVERIFY(run.out.contains(u"RptTafkikPersonel"_s) && run.out.contains(u"RptlistPersonel"_s));
    }
};

QTEST_MAIN(TestPersonnelLists)
#include "tst_personnellists.moc"
