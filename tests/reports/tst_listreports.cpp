// The personnel list, pyramid, budget, training and document reports on a
// small hand-made fixture (SQLite, or the PostgreSQL server with
// PERSONNEL_TEST_ENGINE=pg), read back from the PDF with pdftotext: every
// layout through its headless name, the pyramid's counts across a birthday
// worked by hand, the main screens used as an ordinary user uses them (keys,
// clicks), the training record of one employee with its four sub-reports,
// the unit tree order and personnel-admin report.
//
// On top of the information fixture (infofixture.h), at 1404/01/15:
//   5006 شيدا صالحي  woman single, born 1374/01/15 (30 that day), hired 1400/01/01, unit U2
//   5003 (inactive) left 1404/02/01: still at work on the date
//   5009 كيان اميني  inactive, hired 1404/02/01 and left 1404/03/01: not at work on the date
//   U2 and U3 (with its sub-unit U4) and U5 under U1, U1 under the seed's top unit
//   guarantors of 5001 (active) and 5003 (inactive); 5001 and 5004 insured with children
//   courses, a teaching course, a document and the document checklist of 5001; 5001's photo

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "dataview/cxdataview.h"
#include "report/reportexport.h"
#include "report/reportwindow.h"
#include "reports/frmlistreports.h"
#include "reports/rptlistsheadless.h"
#include "tests/reports/infofixture.h"
#include "tests/support/adminrun.h"
#include "tests/support/recordingprompts.h"
#include "session/menutable.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Only the expected part is passed through PdfNormalised; text is assumed to be extracted PDF text
// already. Every check uses this helper rather than plain contains.
bool has(const QString &text, const QString &part)
{
    return text.contains(PdfNormalised(part));
}

// Fills day, month and year in that order. For "14040115" the boxes get "15", "01" and "1404":
// each box is clicked, its text selected with Ctrl+A and then replaced, and Return on the year box
// finishes the entry.
void typeDate(ShamsiD *date, const QString &yyyymmdd)
{
    for (const auto &[box, text] : {std::pair{date->dayBox(), yyyymmdd.mid(6, 2)}, std::pair{date->monthBox(), yyyymmdd.mid(4, 2)},
                                    std::pair{date->yearBox(), yyyymmdd.left(4)}}) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    QTest::keyClick(date->yearBox(), Qt::Key_Return);
}

// When the export fails, the error text is returned in place of the page text, so the check that
// follows fails with the reason shown.
QString pdfText(ReportDocument &doc, const QString &path)
{
    QString error;
    if (!ExportReportPdf(doc, path, &error))
        return error;
    return PdfPages(path).join(QLatin1Char('\n'));
}

// Returns the first visible ReportWindow among the top-level widgets, or null when no report is
// open.
ReportWindow *shownReport()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *r = qobject_cast<ReportWindow *>(w); r && r->isVisible())
            return r;
    return nullptr;
}

// What a screen's factory asks of the main window.
class FakeHost : public ScreenHost {
public:
    // Serves only as the host window handed to factories. Every other override returns null or
    // empty or does nothing, so screens get no MDI area or menu actions.
    QWidget window;
    QMdiArea *mdiArea() const override { return nullptr; }
    QWidget *hostWindow() override { return &window; }
    QMdiSubWindow *openItem(const QString &) override { return nullptr; }
    QMdiSubWindow *showScreen(QWidget *, const QString &) override { return nullptr; }
    QAction *menuAction(const QString &) const override { return nullptr; }
    QString statusText(const QString &) const override { return QString(); }
    void setStatusText(const QString &, const QString &) override {}
    void HideAllMenus() override {}
    void ApplyMenuAccess() override {}
    void After_Login() override {}
};

} // namespace

class TestListReports : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    std::unique_ptr<Connection> m_c;
    std::unique_ptr<RecordingPrompts> m_prompts;
    // build() is run on this fixture in initTestCase, so its key fields are only valid from then
    // on.
    InfoFixture m_f;
    QTemporaryDir m_dir;
    // Set by extend(): the added units U3, U4 and U5, the seed's top unit and the two course ids.
    qint64 m_u3 = 0, m_u4 = 0, m_u5 = 0, m_top = 0, m_course1 = 0, m_course2 = 0;

    // Closes report windows and count tables, then processes events so the closes take effect
    // before the next check searches the top-level widgets.
    void closeReportWindows()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportWindow *>(w) || qobject_cast<frmResultheramkoli *>(w))
                w->close();
        QCoreApplication::processEvents();
    }

    // Waits up to 20 s, polling every 20 ms, for rendering to finish. After the timeout it exports
    // whatever is there. Returns an empty string when no report window is shown.
    QString windowText(const QString &name)
    {
        ReportWindow *rw = shownReport();
        if (!rw)
            return QString();
        QElapsedTimer t;
        t.start();
        while (rw->isRendering() && t.elapsed() < 20000)
            QTest::qWait(20);
        return pdfText(rw->document(), m_dir.filePath(name + u".pdf"_s));
    }

    // A refused report gives "<refused: reason>" and a report that runs with nothing to print
    // gives "<empty: message>". The message is caught through the report's message hook, and
    // layouts() compares these markers whole.
    QString headless(const QString &name, const QHash<QString, QString> &params, QString *error = nullptr)
    {
        QString e;
        std::unique_ptr<Report> r = MakeListHeadlessReport(*m_c, name, params, &e);
        if (error)
            *error = e;
        if (!r)
            return u"<refused: "_s + e + u">"_s;
        QString empty;
        r->messageHook() = [&empty](const QString &text, const QString &) { empty = text; };
        if (!r->run())
            return u"<empty: "_s + empty + u">"_s;
        return pdfText(r->pages(), m_dir.filePath(name + u".pdf"_s));
    }

    // Adds the rows the list reports need on top of the info fixture: unit nesting, a newer and a
    // departed employee, guarantors, more dependants, courses, documents and a photo.
    void extend()
    {
        Connection &c = *m_c;
        // The top unit is the smallest depid whose ParentID points to itself. U1 is placed under
        // it, and U2 becomes a sub-unit of U1.
        m_top = c.scalar(u"SELECT MIN(depid) FROM Departeman WHERE depid = ParentID"_s).toLongLong();
        c.exec(u"UPDATE Departeman SET ParentID = ? WHERE depid = ?"_s, {m_top, m_f.u1});
        c.exec(u"UPDATE Departeman SET ParentID = ? WHERE depid = ?"_s, {m_f.u1, m_f.u2});
        const auto unit = [&c](const QString &name, qint64 parent) {
            return c.scalar(u"INSERT INTO Departeman (depname, flaglife, ParentID) VALUES (?, 1, ?) RETURNING depid"_s, {name, parent}).toLongLong();
        };
        m_u3 = unit(u"واحد سوم آزمون"_s, m_f.u1);
        m_u4 = unit(u"واحد چهارم آزمون"_s, m_u3);
        m_u5 = unit(u"واحد پنجم آزمون"_s, m_f.u1);
        // 5006 turns 30 on 1404/01/15, which is why the pyramid rows on either side of that date
        // differ.
        InfoFixture::employee(c, 5006, u"شيدا"_s, u"صالحي"_s, 1, 1, 0, m_f.s2, u"14000101"_s, u"13740115"_s, u"99988877"_s, QString());
        InfoFixture::decree(c, 5006, u"14000101"_s, 1, m_f.u2, m_f.j2, m_f.s2, m_f.a1);
        InfoFixture::employee(c, 5009, u"كيان"_s, u"اميني"_s, 0, 0, 0, m_f.s1, u"14040201"_s, u"13700101"_s, u"55"_s, QString());
        // Both leaving dates go in one multi-row insert. 5003 leaves after the report date and
        // 5009 was hired after it.
        c.exec(u"INSERT INTO UnActive (PersonelID, TarkDate, flagStatus) VALUES (5003, '14040201', 0), (5009, '14040301', 0)"_s);
        // Guarantors.
        c.exec(u"INSERT INTO Zamen (personelId, FirstName, LastName, Relation, ZemanatTypeId, ZemanatPrice, ZamenType) VALUES (5001, ?, ?, ?, 2, 50000000, 0)"_s,
               {u"بهرام"_s, u"ضامني"_s, u"برادر"_s});
        c.exec(u"INSERT INTO Zamen (personelId, FirstName, LastName, Relation, ZamenType) VALUES (5003, ?, ?, ?, 0)"_s,
               {u"كاوه"_s, u"ضامندوم"_s, u"دوست"_s});
        // Children: 5001's son insured, a second child; 5004 one child.
        c.exec(u"UPDATE Family SET HasBimeMokamel = 1 WHERE Personelid = 5001 AND Relation = 3"_s);
        c.exec(u"INSERT INTO Family (Personelid, nameTakafol, familyTakafol, BirthDate, Relation, Idnum) VALUES (5001, ?, ?, '14000101', 3, '7788')"_s,
               {u"نيما"_s, u"رضايي"_s});
        c.exec(u"INSERT INTO Family (Personelid, nameTakafol, familyTakafol, BirthDate, Relation, Idnum) VALUES (5004, ?, ?, '14040601', 3, '9900')"_s,
               {u"سينا"_s, u"موسوي"_s});
        // HaveBimeh is set only for 5001 and 5004, the two employees given children.
        c.exec(u"UPDATE personel SET HaveBimeh = 1 WHERE Personelid IN (5001, 5004)"_s);
        // Courses.
        m_course1 = c.scalar(u"INSERT INTO CategoriesAmozesh (NameDoreh) VALUES (?) RETURNING Dorehid"_s, {u"ايمني كار آزمون"_s}).toLongLong();
        m_course2 = c.scalar(u"INSERT INTO CategoriesAmozesh (NameDoreh) VALUES (?) RETURNING Dorehid"_s, {u"حسابداري قديم آزمون"_s}).toLongLong();
        // 5001's course inside the company with Result 1 ends 1402/05/10, the date the training
        // record test looks for.
        c.exec(u"INSERT INTO Amozeshi (Personelid, IncoOutCo, incoOutCo2, Dorehid, Modat, Datestart, dateEnd, Result, namemoaseseh) "
               "VALUES (5001, 1, 1, ?, 16, '14020501', '14020510', 1, ?)"_s,
               {m_course1, u"مركز آموزش آزمون"_s});
        // IncoOutCo 0 and a date before the hiring put this course in the before-joining section
        // of the training record.
        c.exec(u"INSERT INTO Amozeshi (Personelid, IncoOutCo, incoOutCo2, Dorehid, Modat, Datestart, dateEnd, Result, namemoaseseh, Tozihat) "
               "VALUES (5001, 0, 0, ?, 40, '13891201', '13900101', 1, ?, ?)"_s,
               {m_course2, u"آموزشگاه بيروني آزمون"_s, u"پيش از استخدام"_s});
        // Result 0 makes 5004 the only employee in the "courses, failed" layout.
        c.exec(u"INSERT INTO Amozeshi (Personelid, IncoOutCo, incoOutCo2, Dorehid, Modat, Datestart, dateEnd, Result, namemoaseseh) "
               "VALUES (5004, 1, 1, ?, 16, '14040220', '14040301', 0, ?)"_s,
               {m_course1, u"مركز آموزش آزمون"_s});
        const qint64 teach = c.scalar(u"INSERT INTO tblTeachingCourse (CourseName) VALUES (?) RETURNING TeachingCourseID"_s, {u"تدريس بودجه آزمون"_s}).toLongLong();
        c.exec(u"INSERT INTO TeachingExperience (PersonelID, TeachingCourseID, StartDate) VALUES (5001, ?, '14010101')"_s, {teach});
        // Documents.
        const qint64 kind = c.scalar(u"INSERT INTO KindMadarek (MadrakName) VALUES (?) RETURNING KMID"_s, {u"كارت پايان خدمت آزمون"_s}).toLongLong();
        c.exec(u"INSERT INTO PersonelMadarek (PersonelID, KindMadrakid, TahvilDate, Tozihat) VALUES (5001, ?, '14010203', ?)"_s, {kind, u"اصل تحويل شد"_s});
        c.exec(u"INSERT INTO KasrMadarek (personelId, Photo, tozihat) VALUES (5001, 1, ?)"_s, {u"توضيح كسري آزمون"_s});
        // A short byte value stored as 5001's picture, so 5001 is left out of the no-photo list.
        c.exec(u"INSERT INTO personelPic (PersonelId, Pic) VALUES (5001, ?)"_s, {QByteArray("\x89PNG\r\n\x1a\n", 8)});
    }

private Q_SLOTS:
    // The calendar clock is pinned before anything reads the date. The fixture is built and
    // extended on its own connection, and login() comes after the user exists.
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        QVERIFY(m_dir.isValid());
        // Today is 1405/01/01.
        SetCalendarClock([] { return QDate(2026, 3, 21); });
        m_t = std::make_unique<TestTarget>();
        m_t->init(u"admin-pass"_s, AllAccessItems());
        m_f.build(*m_t);
        m_c = m_t->open(DatabaseKind::Personnel);
        extend();
        // Screens that read the global main connection get their own connection to the same
        // personnel database.
        Globals().MainConnection = m_t->open(DatabaseKind::Personnel);
        QVERIFY(m_f.login(*m_t));
        m_prompts = std::make_unique<RecordingPrompts>();
    }

    // Undoes initTestCase in roughly reverse order and restores the real clock by passing an empty
    // function.
    void cleanupTestCase()
    {
        closeReportWindows();
        AccessList::instance().clear();
        SetCalendarClock({});
        m_prompts.reset();
        Globals().MainConnection.reset();
        m_c.reset();
        m_t.reset();
    }

    // Recorded prompts are cleared before each test, so each messageTexts comparison sees only
    // that test's messages.
    void init() { m_prompts->clear(); }
    void cleanup() { closeReportWindows(); }

    // ---- the pyramid ----

    void pyramidAcrossBirthday_data()
    {
        QTest::addColumn<QString>("date");
        // Pairs are flattened, so index 2b is the men count of band b and 2b+1 the women count.
        QTest::addColumn<QList<int>>("age");     // men, women per band: <20, 20-29, 30-39, 40-49
        QTest::addColumn<QList<int>>("service"); // men, women per band: <5, 5-9, 10-14, 15-19
        // At work: 5001 m 38 (8 y), 5002 w 0 (2 y), 5003 m 48 (15 y, leaves later),
        // 5004 w 0 (0 y), 5005 m 0 (2 y), 5006 w 29 or 30 (4 y); not 5009.
        QTest::newRow("day before the birthday") << u"14040114"_s << QList<int>{1, 2, 0, 1, 1, 0, 1, 0} << QList<int>{1, 3, 1, 0, 0, 0, 1, 0};
        // Only 5006 changes between the rows. The women count of 20-29 (index 3) drops from 1 to 0
        // and that of 30-39 (index 5) rises from 0 to 1. Service stays the same.
        QTest::newRow("the birthday") << u"14040115"_s << QList<int>{1, 2, 0, 0, 1, 1, 1, 0} << QList<int>{1, 3, 1, 0, 0, 0, 1, 0};
    }

    void pyramidAcrossBirthday()
    {
        QFETCH(QString, date);
        QFETCH(QList<int>, age);
        QFETCH(QList<int>, service);
        HeramSelection s;
        s.date = date;
        const PyramidCounts counts = HeramPyramid(*m_c, s);
        // Six employees: 5003 still counts because the leaving date is after the report date, and
        // 5009 is left out.
        QCOMPARE(counts.total, 6);
        for (int b = 0; b < 4; ++b) {
            QCOMPARE(QList<int>({counts.age[b].men, counts.age[b].women}), age.mid(2 * b, 2));
            QCOMPARE(QList<int>({counts.service[b].men, counts.service[b].women}), service.mid(2 * b, 2));
        }
        // The bare count of the same groups agrees.
        const BoundSql bare = BarePyramidSql(date);
        int n = 0;
        for (const QVariantList &r : m_c->rows(bare.sql, bare.binds).rows)
            n += r[3].toInt();
        QCOMPARE(n, 6);
        // The drawing: searchable Persian labels and the numbers.
        const QString text = headless(u"RptHeramNemoodar"_s, {{u"date"_s, date}});
        for (const QString &t : {u"هرم سني پرسنل"_s, u"هرم سابقه خدمت پرسنل"_s, u"20 تا 29 سال"_s, u"مردان"_s, u"زنان"_s,
                                 u"جمع مردان 3"_s, u"جمع زنان 3"_s})
            QVERIFY2(has(text, t), qPrintable(t + u'\n' + text));
    }

    void pyramidRowsAndFilters()
    {
        HeramSelection s;
        s.date = u"14040115"_s;
        QStringList pids;
        const RowSet rows = HeramRows(*m_c, s);
        for (int i = 0; i < rows.size(); ++i)
            pids << rows.value(i, u"pid"_s).toString();
        // The ids are sorted before the comparison, so the order in which HeramRows returns them
        // does not matter.
        pids.sort();
        // The inactive 5003 who leaves after the date counts; 5009, hired
        // after the date, does not.
        QCOMPARE(pids, (QStringList{u"5001"_s, u"5002"_s, u"5003"_s, u"5004"_s, u"5005"_s, u"5006"_s}));
        // Sub-units: the merged list holds each unit once, whole ids.
        QCOMPARE(UnitsWithSubUnits(*m_c, {m_f.u1, m_u3}), (QList<qint64>{m_f.u1, m_f.u2, m_u3, m_u4, m_u5}));
        // Restricts the rows to men who are married under U1.
        s.units = {m_f.u1};
        s.sex = 0;
        s.married = 1;
        pids.clear();
        const RowSet men = HeramRows(*m_c, s);
        for (int i = 0; i < men.size(); ++i)
            pids << men.value(i, u"pid"_s).toString();
        // Only 5001 and 5003 are married men, and both have their latest decree in U2.
        QCOMPARE(pids, (QStringList{u"5001"_s, u"5003"_s})); // U2 lies under U1
    }

    void pyramidScreen_data()
    {
        QTest::addColumn<bool>("withSubUnits");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // With sub-units, صالحي (5006, in U2) appears. رضايي and نوري are men and are left out by
        // the women choice.
        QTest::newRow("with sub-units") << true << QStringList{u"احمدي"_s, u"موسوي"_s, u"صالحي"_s, u"گزارش تفضيلي پرسنلي"_s}
                                        << QStringList{u"رضايي"_s, u"نوري"_s};
        QTest::newRow("alone") << false << QStringList{u"احمدي"_s, u"موسوي"_s} << QStringList{u"صالحي"_s, u"رضايي"_s};
    }

    void pyramidScreen()
    {
        QFETCH(bool, withSubUnits);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        frmHeramPersonel w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        typeDate(w.jReportDate, u"14040115"_s);
        ClickItems(w.lstUnits, {m_f.u1});
        Choose(withSubUnits ? w.optWithSubs : w.optAlone);
        // Choose only women. The count table below ignores this option.
        Choose(w.optWomen);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        const QString text = windowText(u"heram"_s);
        for (const QString &p : present)
            QVERIFY2(has(text, p), qPrintable(p + u'\n' + text));
        for (const QString &a : absent)
            QVERIFY2(!has(text, a), qPrintable(a));
        closeReportWindows();

        // The count table of the same run: per unit, only the unit choice.
        Choose(w.optCounts);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        frmResultheramkoli *table = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<frmResultheramkoli *>(top); t && t->isVisible())
                table = t;
        QVERIFY(table);
        DvFlexGrid &g = table->view().FlexGrid();
        int women = -1, men = -1, name = -1;
        // Column 0 is skipped, and headers are matched with their exact spaces, so a change in
        // spacing makes women, men or name stay -1.
        for (int col = 1; col < g.Cols(); ++col) {
            if (g.TextMatrix(0, col) == u"زن "_s)
                women = col;
            if (g.TextMatrix(0, col) == u" مرد "_s)
                men = col;
            if (g.TextMatrix(0, col) == u" واحد "_s)
                name = col;
        }
        QVERIFY(women > 0 && men > 0 && name > 0);
        QMap<QString, QString> byUnit;
        for (int r = 1; r < g.rows(); ++r)
            byUnit[g.TextMatrix(r, name)] = g.TextMatrix(r, women) + u'/' + g.TextMatrix(r, men);
        // U1 has women 5002 and 5004 and no men. With sub-units, U2 adds woman 5006 and men 5001,
        // 5003 and 5005 (1/3), which shows the sex option is not applied.
        QMap<QString, QString> expected{{u"واحد مالي آزمون"_s, u"2/0"_s}};
        if (withSubUnits)
            expected.insert(u"واحد فني آزمون"_s, u"1/3"_s);
        QCOMPARE(byUnit, expected);
        table->close();

        // The pyramid drawn.
        QTest::mouseClick(w.cmdChart, Qt::LeftButton);
        const QString chart = windowText(u"chart"_s);
        QVERIFY2(has(chart, u"هرم سني پرسنل"_s) && has(chart, u"30 تا 39 سال"_s), qPrintable(chart));
    }

    void budgetScreen()
    {
        FrmrptBoodje w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.cmdSen, Qt::LeftButton);
        // Without dates, the first click only gives the empty-date message.
        QCOMPARE(m_prompts->messageTexts(), QStringList{u"تاريخ نمي تواند خالي بماند ."_s});
        typeDate(w.txtDate1, u"14040114"_s);
        typeDate(w.txtDate2, u"14040115"_s);
        QTest::mouseClick(w.cmdSen, Qt::LeftButton);
        const QString text = windowText(u"sen"_s);
        QVERIFY2(has(text, u"برنامه و بودجه سال"_s) && has(text, u"1405"_s) && has(text, u"20 تا 29 سال"_s) && has(text, u"جمع"_s), qPrintable(text));
        // Worked by hand: 5006 is 29 up to the first date and 30 on the second.
        const RowSet rows = BudgetRows(*m_c, BudgetKind::Sen, u"14040114"_s, u"14040115"_s);
        QMap<QString, QString> counts;
        for (const QVariantList &r : rows.rows)
            counts[r[0].toString()] = r[1].toString() + u'/' + r[2].toString();
        QCOMPARE(counts, (QMap<QString, QString>{{u"كمتر از 20 سال"_s, u"3/3"_s}, {u"20 تا 29 سال"_s, u"1/0"_s},
                                                 {u"30 تا 39 سال"_s, u"1/2"_s}, {u"40 تا 49 سال"_s, u"1/1"_s}}));
        QCOMPARE(BudgetTitle(u"920520"_s), u"برنامه و بودجه سال  1393"_s);
    }

    // ---- every layout by its name ----

    void layouts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("params"); // key=value
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        const auto id = [](qint64 v) { return QString::number(v); };
        QTest::newRow("guarantors, active") << u"RptZamenPersoel"_s << QStringList{u"status=active"_s}
                                            << QStringList{u"بهرام ضامني"_s, u"برادر"_s, u"50,000,000"_s, u"ليست ضامن هاي پرسنل به تفكيك واحدهاي شركت"_s}
                                            << QStringList{u"ضامندوم"_s};
        QTest::newRow("guarantors, neither status") << u"RptZamenPersoel"_s << QStringList{u"status=none"_s}
                                                    << QStringList{u"<empty: اطلاعاتي براي چاپ وجود ندارد>"_s} << QStringList{};
        QTest::newRow("dependants insured") << u"rptPersonelFamily"_s << QStringList{u"insurance=has"_s}
                                            << QStringList{u"امير"_s, u"گزارش افراد تحت تكفل"_s} << QStringList{u"سارا"_s, u"نيما"_s};
        QTest::newRow("unit staff with sub-units") << u"RptPersoeldep"_s << QStringList{u"unit="_s + id(m_f.u1), u"subunits=yes"_s}
                                                   << QStringList{u"احمدي"_s, u"صالحي"_s, u"رضايي"_s, u"به همراه زير واحدها"_s}
                                                   << QStringList{u"كريمي"_s};
        QTest::newRow("unit staff of one unit") << u"RptPersoeldep"_s << QStringList{u"unit="_s + id(m_f.u1)}
                                                << QStringList{u"احمدي"_s, u"موسوي"_s} << QStringList{u"صالحي"_s, u"رضايي"_s};
        QTest::newRow("child allowance in short") << u"actrptOlad"_s << QStringList{}
                                                  << QStringList{u"بيش از يك فرزند"_s, u"يك فرزند"_s, u"ليست پرسنل گيرنده حق اولاد"_s}
                                                  << QStringList{u"احمدي"_s};
        QTest::newRow("child allowance details") << u"actrptOladdetails"_s << QStringList{u"employee=5001"_s}
                                                 << QStringList{u"رضايي_امير"_s, u"رضايي_نيما"_s} << QStringList{u"سارا"_s, u"سينا"_s};
        QTest::newRow("personnel record, single woman") << u"rptPersonelInfo"_s << QStringList{u"employee=5002"_s}
                                                        << QStringList{u"احمدي"_s, u"مجرد"_s, u"گزارش اطلاعات پرسنلي در سال"_s, u"1405"_s}
                                                        << QStringList{u"تاريخ ازدواج"_s, u"علت معافيت"_s, u"رضايي"_s};
        QTest::newRow("pyramid list, women") << u"RptHeramTafzil"_s << QStringList{u"date=14040115"_s, u"sex=women"_s}
                                             << QStringList{u"احمدي"_s, u"موسوي"_s, u"صالحي"_s} << QStringList{u"رضايي"_s, u"كريمي"_s};
        QTest::newRow("count table") << u"frmResultheramkoli"_s << QStringList{u"date=14040115"_s}
                                     << QStringList{u"گزارش كلي پرسنل"_s, u"واحد فني آزمون"_s} << QStringList{};
        QTest::newRow("budget by education") << u"rptmadrak"_s << QStringList{u"from=14040114"_s, u"to=14040115"_s}
                                             << QStringList{u"مدرک تحصيلي"_s, u"جمع"_s} << QStringList{};
        QTest::newRow("budget by service") << u"rptsabeghe"_s << QStringList{u"from=14040114"_s, u"to=14040115"_s}
                                           << QStringList{u"كمتر از 5 سال"_s, u"15 تا 19 سال"_s} << QStringList{};
        QTest::newRow("budget by location") << u"rpttedadinvahed"_s << QStringList{u"from=14040114"_s, u"to=14040115"_s}
                                            << QStringList{u"مکان استقرار"_s, u"كارخانه آزمون"_s, u"واحد فني آزمون"_s} << QStringList{};
        QTest::newRow("no photo") << u"ARPpersonel"_s << QStringList{} << QStringList{u"نوري"_s, u"صالحي"_s, u"فاقد عكس"_s}
                                  << QStringList{u"رضايي"_s, u"كريمي"_s};
        QTest::newRow("courses, failed") << u"ArAmozesh"_s << QStringList{u"result=failed"_s}
                                         << QStringList{u"موسوي"_s, u"ايمني كار آزمون"_s, u"نتيجه دوره: ناموفق"_s} << QStringList{u"رضايي"_s};
        QTest::newRow("courses by name, either letter form") << u"ArAmozesh"_s << QStringList{u"name=ايمنی"_s}
                                                             << QStringList{u"ايمني كار آزمون"_s} << QStringList{u"حسابداري قديم آزمون"_s};
        QTest::newRow("courses by course") << u"Aramozesh2"_s << QStringList{}
                                           << QStringList{u"ايمني كار آزمون"_s, u"حسابداري قديم آزمون"_s, u"به تفكيك دوره"_s} << QStringList{};
        QTest::newRow("course list") << u"actrptDoreh"_s << QStringList{u"order=number"_s}
                                     << QStringList{u"ايمني كار آزمون"_s, u"حسابداري قديم آزمون"_s} << QStringList{};
        QTest::newRow("documents per employee") << u"ActrptMadrak"_s << QStringList{}
                                                << QStringList{u"كارت پايان خدمت آزمون"_s, u"اصل تحويل شد"_s, u"اطلاعات مدارك پرسنلي"_s} << QStringList{};
        QTest::newRow("documents by kind") << u"ActrptMadrak2"_s << QStringList{}
                                           << QStringList{u"كارت پايان خدمت آزمون"_s, u"رضايي"_s, u"مدارك تفكيكي پرسنل"_s} << QStringList{};
        QTest::newRow("missing documents") << u"ActrptKasr"_s << QStringList{u"employee=5001"_s}
                                           << QStringList{u"توضيح كسري آزمون"_s, u"كسـري مدارك پرسنـل"_s} << QStringList{};
        QTest::newRow("a unit not chosen") << u"RPTAmozeshPersonel"_s << QStringList{u"unit=-1"_s}
                                           << QStringList{u"<refused: شما هيچ واحدي را انتخاب نکرده ايد.>"_s} << QStringList{};
    }

    void layouts()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, params);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QHash<QString, QString> p;
        for (const QString &kv : params)
            p.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
        const QString text = headless(name, p);
        for (const QString &t : present)
            QVERIFY2(text.startsWith(u'<') ? text == t : has(text, t), qPrintable(t + u'\n' + text));
        for (const QString &t : absent)
            QVERIFY2(!has(text, t), qPrintable(t));
    }

    void documentsByKindWithoutKinds()
    {
        MadarekSelection s;
        s.byKind = true;
        std::unique_ptr<Report> r = MakeMadarekReport(*m_c, s);
        QString empty;
        r->messageHook() = [&empty](const QString &text, const QString &) { empty = text; };
        // Asking for documents by kind with no kinds chosen runs to nothing and reports the empty
        // message through the hook.
        QVERIFY(!r->run());
        QCOMPARE(empty, u"اطلاعاتي براي چاپ وجود ندارد"_s);
    }

    void unitTreeOrder()
    {
        const RowSet rows = UnitsInTreeOrder(*m_c);
        QList<qint64> order;
        for (const QVariantList &r : rows.rows)
            order << r[1].toLongLong();
        // The unit, its leaf sub-units, then the subtrees of the others.
        QCOMPARE(order.mid(order.indexOf(m_f.u1), 5), (QList<qint64>{m_f.u1, m_f.u2, m_u5, m_u3, m_u4}));
        const QString text = headless(u"rptlistpers"_s, {});
        QVERIFY2(has(text, u"صالحي"_s) && has(text, u".پرسنلي در اين واحد وجود ندارد"_s), qPrintable(text));
        const qsizetype u3 = text.indexOf(PdfNormalised(u"واحد سوم آزمون"_s)), u5 = text.indexOf(PdfNormalised(u"واحد پنجم آزمون"_s));
        // In the printed list, U5 comes before U3, matching the tree order above.
        QVERIFY(u5 >= 0 && u3 > u5);
    }

    // ---- screens as the clerk uses them ----

    void guarantorScreen()
    {
        frmrptZamen w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Choosing the unit option without a unit gives the please-choose message before anything
        // is printed.
        Choose(w.optUnit);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        QCOMPARE(m_prompts->messageTexts(), QStringList{u"  لطفأ واحد مورد نظر خود را انتخاب كنيد ."_s});
        m_prompts->clear();
        w.dcbDep->setFocus();
        TypeText(w.dcbDep, u"واحد فني آزمون"_s);
        Choose(w.optOne);
        // With U2 chosen, the employee list holds only 5001 and 5003, the two employees with
        // guarantors.
        QCOMPARE(w.dcbPersID->count(), 2); // 5001 and 5003 have guarantors in U2
        w.dcbPersID->setFocus();
        TypeText(w.dcbPersID, u"كريمي - حسن"_s);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        const QString text = windowText(u"zamen"_s);
        QVERIFY2(has(text, u"كاوه ضامندوم"_s) && !has(text, u"بهرام"_s), qPrintable(text));
    }

    void trainingRecordOfOneEmployee()
    {
        frmRPTAmozeshPersonel w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Choose(w.optEmployee);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        // The employee option without an employee gives a message instead of a report.
        QCOMPARE(m_prompts->messageTexts(), QStringList{u"شما هيچ فردي را انتخاب نکرده ايد."_s});
        w.dcmFilter->setFocus();
        TypeText(w.dcmFilter, u"5001_رضايي  علي"_s);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        const QString text = windowText(u"amozesh"_s);
        // The form and its four sub-reports, each with its rows.
        for (const QString &t : {u"شناسنامه آموزشي پرسنل"_s, u"رضايي - علي"_s,
                                 u"دوره هاي آموزشي طي شده در داخل و خارج از سازمان پس از ورود به اين شرکت"_s, u"ايمني كار آزمون"_s,
                                 u"مركز آموزش آزمون"_s, u"1402/05/10"_s,
                                 u"دوره هاي آموزشي طي شده در داخل و خارج از کشور قبل از ورود به اين شرکت"_s, u"حسابداري قديم آزمون"_s,
                                 u"پيش از استخدام"_s, u"سوابق تحصيلي"_s, u"1392/04/01"_s, u"سابقه مهارت تدريس و آموزش"_s, u"تدريس بودجه آزمون"_s})
            QVERIFY2(has(text, t), qPrintable(t + u'\n' + text));
        QVERIFY(!has(text, u"موسوي"_s));
    }

    void coursesScreenChecks()
    {
        frmARamozesh w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Checked in their order: the grouping (no default) before the course.
        Choose(w.optOneCourse);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        QCOMPARE(m_prompts->messageTexts(), QStringList{u"لطفا گروه بندي دلخواه  را وارد كنيد تا براساس آن تفكيك انجام پذيريد."_s});
        m_prompts->clear();
        Choose(w.optByCourse);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        QCOMPARE(m_prompts->messageTexts(), QStringList{u"لطفا دوره مورد نظر را وارد كنيد ."_s});
        m_prompts->clear();
        QTest::mouseClick(w.chkCourseName, Qt::LeftButton);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        QCOMPARE(m_prompts->messageTexts(), QStringList{u"لطفا نام دوره را وارد كنيد."_s});
        m_prompts->clear();
        w.txtCourseName->setFocus();
        // Typed with a different final letter than the stored course name. The report still finds
        // the stored name.
        TypeText(w.txtCourseName, u"حسابداری"_s);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        const QString text = windowText(u"courses"_s);
        QVERIFY2(has(text, u"حسابداري قديم آزمون"_s) && has(text, u"رضايي"_s) && !has(text, u"ايمني كار آزمون"_s), qPrintable(text));
    }

    // Every menu entry of these reports opens its screen, or shows its list
    // straight away.
    void menuEntriesOpen()
    {
        RegisterListReportScreens();
        const QStringList screens{u"frmrptZamen"_s, u"frmRptTakafol"_s, u"frmRptPersonelDep"_s, u"frmrptolad"_s, u"frmrPersonnelInfo"_s,
                                  u"frmHeramPersonel"_s, u"FrmrptBoodje"_s, u"frmRPTAmozeshPersonel"_s, u"frmARamozesh"_s,
                                  u"frmrptDoreh"_s, u"FrmRpMadarek"_s, u"frmRptKasr"_s};
        const QStringList direct{u"ARPpersonel"_s, u"rptlistpers"_s};
        QStringList inMenu;
        for (const MenuItemSpec &item : MenuTable())
            if (screens.contains(item.targetText()) || direct.contains(item.targetText()))
                inMenu << item.targetText();
        // Counts menu items whose target is one of the 14 names, and the count must equal the
        // combined size of both lists.
        QCOMPARE(inMenu.size(), screens.size() + direct.size());
        FakeHost host;
        for (const QString &name : screens) {
            const ScreenFactory f = FindScreen(name);
            QVERIFY2(f, qPrintable(name));
            std::unique_ptr<QWidget> w(CreateScreen(f, host, name));
            // Each factory must build a widget whose object name equals its registered name.
            QVERIFY2(w && w->objectName() == name, qPrintable(name));
        }
        for (const QString &name : direct) {
            // These entries build no widget; they open a report window directly, and that window
            // must render at least one page.
            QVERIFY(!CreateScreen(FindScreen(name), host, name));
            QVERIFY2(shownReport(), qPrintable(name));
            QTRY_VERIFY_WITH_TIMEOUT(!shownReport()->isRendering(), 20000);
            QVERIFY(shownReport()->document().count() > 0);
            closeReportWindows();
        }
    }

    void headlessThroughTheTool()
    {
        const DatabaseTarget &t = m_t->target();
        // SQLite targets pass the database folder; PostgreSQL targets pass the connection text
        // from PERSONNEL_TEST_PG with the test's database prefix added.
        const QStringList target = t.engine == Engine::Sqlite
            ? QStringList{u"--sqlite"_s, t.folder}
            : QStringList{u"--postgres"_s, qEnvironmentVariable("PERSONNEL_TEST_PG") + u" dbprefix="_s + t.prefix};
        const QString pdf = m_dir.filePath(u"tool.pdf"_s);
        const AdminRun run = RunAdmin(QStringList{u"report"_s, u"RptHeramNemoodar"_s, u"--param"_s, u"date=14040115"_s, u"--pdf"_s, pdf} + target);
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QVERIFY(has(PdfPages(pdf).join(u'\n'), u"هرم سابقه خدمت پرسنل"_s));
        const AdminRun list = RunAdmin(QStringList{u"report"_s, u"--list"_s} + target);
        for (const QString &n : {u"RptZamenPersoel"_s, u"RptHeramTafzil"_s, u"rpttedadinvahed"_s, u"RPTAmozeshPersonel"_s, u"ActrptKasr"_s})
            QVERIFY2(list.out.contains(n), qPrintable(n));
        // "1404" is not a full date, so the tool must exit with a nonzero code and say so on its
        // error output.
        const AdminRun bad = RunAdmin(QStringList{u"report"_s, u"rptsen"_s, u"--param"_s, u"from=1404"_s, u"--pdf"_s, pdf} + target);
        QVERIFY(bad.code != 0 && bad.err.contains(u"not a date"_s));
    }
};

QTEST_MAIN(TestListReports)
#include "tst_listreports.moc"
