// The supplementary lists of an employee and the commendations on a sample
// database (SQLite, or the PostgreSQL server with PERSONNEL_TEST_ENGINE=pg),
// used with keys and clicks by an ordinary user with every right: e-mail
// addresses checked before a save, the status filter, a five-year goal
// stamped with today's date, teaching dates, a language recorded once with
// its skill and certificate, a reprimand recorded in the details panel.

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "personnel/frmotherinfo.h"
#include "personnel/frmtarfitanbih.h"
#include "personnel/supplementaryrules.h"
#include "security/access.h"
#include "session/accessitems.h"
#include "session/globals.h"
#include "session/rights.h"
#include "tests/support/keyboard.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"
#include "tools/demo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

// The test class drives the supplementary windows as user 2 on the sample data; the connection,
// the access list and the prompts are set once in initTestCase and shared by every test, and all
// tests write to the same database, so later tests see earlier tests' rows.
class TestSupplementary : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    // Borrowed from Globals().MainConnection, which owns it; it stays usable only until
    // cleanupTestCase resets that pointer.
    Connection *m_c = nullptr;
    // Records questions and messages instead of showing dialogs; its message hook, set in
    // initTestCase, appends each text to m_messages and answers Ok.
    std::unique_ptr<RecordingPrompts> m_prompts;
    // The texts of the messages shown, cleared by init before each test; tests compare it or join
    // it with '|' into a failure message.
    QStringList m_messages;

    // Runs a query expected to yield one number, such as a COUNT(*), and returns it as qint64; the
    // binds fill the ? placeholders in order.
    qint64 count(const QString &sql, const QVariantList &binds = {}) { return m_c->scalar(sql, binds).toLongLong(); }

    // Insert, the cells typed, Ctrl+S.
    bool addRow(CXDataView &dv, const QList<QPair<QString, QString>> &cells)
    {
        QTableView *view = dv.Grid();
        view->setFocus();
        PressInFocus(Qt::Key_Insert);
        // If Insert did not put the view into the add state, nothing is typed and the row is
        // reported as not saved.
        if (dv.State() != StateAdd)
            return false;
        // The new row comes after the existing data rows, so with 3 rows shown its index is 3.
        const int row = dv.DataRows();
        for (const auto &c : cells)
            TypeInGridCell(view, row, c.first, c.second);
        view->setFocus();
        PressInFocus(Qt::Key_S, Qt::ControlModifier);
        // A save refused by a check leaves the view in the add state, so false means nothing was
        // written; the caller can retype a cell and save again, as emails does.
        return dv.State() == StateBrowse;
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init(u"admin-pass"_s, AllAccessItems());
        DemoOptions o;
        o.employees = 40;
        FillDemoData(m_t->target(), o);
        Globals().MainConnection = m_t->open(DatabaseKind::Personnel);
        m_c = Globals().MainConnection.get();
        auto common = m_t->open(DatabaseKind::Common);
        AccessList &access = AccessList::instance();
        // Cleared so the windows are used as an ordinary user, which the check on the loaded right
        // below relies on.
        access.IsSuperUser = false;
        QVERIFY(RefreshAccess(access, *common, ApplicationNumber, 2, 1));
        // The stored right on the e-mail table must be 15 for setup to pass; any other value stops
        // every test.
        QCOMPARE(GetAccessRight(u"Personel_Emails"_s), 15);
        m_prompts = std::make_unique<RecordingPrompts>();
        m_prompts->onMessage = [this](const QString &text, int, const QString &) {
            m_messages << text;
            return AnswerOk;
        };
        // Every question a window asks is answered yes unless a test changes this.
        m_prompts->answer = true;
    }

    // Released in the reverse order of setup: prompts, access list, the shared connection, then
    // the target that opened it.
    void cleanupTestCase()
    {
        m_prompts.reset();
        AccessList::instance().clear();
        Globals().MainConnection.reset();
        m_t.reset();
    }

    // Only the messages are reset; the prompts' answer stays true and the database keeps earlier
    // tests' rows.
    void init() { m_messages.clear(); }

    // Each row pairs an address with whether EmailRefusal must accept it; the first two rows put
    // the shortest accepted length at five characters.
    void emailRule_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("valid");
        QTest::newRow("five characters") << "a@b.c" << true;
        QTest::newRow("four characters") << "a@bc" << false;
        QTest::newRow("usual") << "reza.karimi@example.co.ir" << true;
        QTest::newRow("no domain dot") << "reza@example" << false;
        QTest::newRow("two at signs") << "reza@@example.ir" << false;
        QTest::newRow("blank inside") << "reza karimi@example.ir" << false;
        QTest::newRow("quote") << "x'or'1@example.ir" << true; // a legal address, stored as typed, never spliced
        QTest::newRow("dot at the end of the name") << "reza.@example.ir" << false;
    }

    void emailRule()
    {
        QFETCH(QString, address);
        QFETCH(bool, valid);
        // EmailRefusal returns a value only when it refuses, so no value means the address is
        // valid.
        QCOMPARE(!EmailRefusal(address).has_value(), valid);
    }

    void teachingAndLanguageRules()
    {
        // A start equal to or later than the end is refused, an earlier start passes, and a blank
        // date on either side is never refused.
        QVERIFY(TeachingDatesRefusal(u"14020101"_s, u"14020101"_s));
        QVERIFY(TeachingDatesRefusal(u"14020201"_s, u"14020101"_s));
        QVERIFY(!TeachingDatesRefusal(u"14020101"_s, u"14020102"_s));
        QVERIFY(!TeachingDatesRefusal(u""_s, u"14020101"_s));
        QVERIFY(!TeachingDatesRefusal(u"14020101"_s, u""_s));
        // Outside editing the condition is "1 = 0", which matches no row, so no language is
        // offered.
        QCOMPARE(LanguageChoices(LanguageList::Language, false, 1001, 1).condition, u"1 = 0"_s);
        // While editing: the languages the employee does not have, its own kept.
        const ChoiceCondition c = LanguageChoices(LanguageList::Language, true, 1001, 3);
        // Rows from the sample data are cleared first so the count depends only on the two
        // inserted here.
        m_c->exec(u"DELETE FROM Personel_Language WHERE PL_PersonelID = 1001"_s);
        m_c->exec(u"INSERT INTO Personel_Language (PL_PersonelID, PL_LanguageID) VALUES (1001, 1), (1001, 3)"_s);
        const qint64 offered = count(u"SELECT COUNT(*) FROM Languages WHERE "_s + c.condition, c.values);
        QCOMPARE(offered, count(u"SELECT COUNT(*) FROM Languages"_s) - 1);
        // Removed again so later tests find employee 1001 without languages.
        m_c->exec(u"DELETE FROM Personel_Language WHERE PL_PersonelID = 1001"_s);
    }

    // E-mail addresses and the status filter.
    void emails()
    {
        FrmOtherInfo w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The highest-numbered employee is made inactive so at least one is, which the assertion
        // below requires.
        m_c->exec(u"UPDATE personel SET Status = 0 WHERE Personelid IN (SELECT MAX(Personelid) FROM personel)"_s);
        const qint64 all = count(u"SELECT COUNT(*) FROM personel"_s);
        const qint64 active = count(u"SELECT COUNT(*) FROM personel WHERE Status = 1"_s);
        QVERIFY(active < all);
        // Both is clicked first so the click on active is a change of choice whatever the window
        // opened with.
        QTest::mouseClick(w.optBoth, Qt::LeftButton);
        QTest::mouseClick(w.optActive, Qt::LeftButton);
        QCOMPARE(w.employees().DataRows(), int(active));
        QTest::mouseClick(w.optBoth, Qt::LeftButton);
        QCOMPARE(w.employees().DataRows(), int(all));
        QTest::mouseClick(w.optInactive, Qt::LeftButton);
        QCOMPARE(w.employees().DataRows(), int(all - active));
        QTest::mouseClick(w.optActive, Qt::LeftButton);
        // The person is whichever employee is current once the active filter is back on, read from
        // the list's Personelid field.
        const qint64 person = w.employees().Fields(u"Personelid"_s)->Value().toLongLong();
        const qint64 before = count(u"SELECT COUNT(*) FROM Personel_Emails WHERE PE_PersonelID = ?"_s, {person});

        // The address has four characters and is refused; the view stays in the add state with
        // that single message recorded.
        QVERIFY(!addRow(w.emails(), {{u"PE_Email"_s, u"a@bc"_s}}));
        QCOMPARE(m_messages, QStringList{u"ايميل وارد شده صحيح نيست"_s});
        // The refused row is still open, so the valid address is typed into the same row and then
        // saved.
        TypeInGridCell(w.emails().Grid(), w.emails().DataRows(), u"PE_Email"_s, u"sara.karimi@example.ir"_s);
        w.emails().Grid()->setFocus();
        PressInFocus(Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(w.emails().State() == StateBrowse, qPrintable(m_messages.join(u'|')));
        QCOMPARE(count(u"SELECT COUNT(*) FROM Personel_Emails WHERE PE_PersonelID = ?"_s, {person}), before + 1);
        QCOMPARE(count(u"SELECT COUNT(*) FROM Personel_Emails WHERE PE_PersonelID = ? AND PE_Email = 'sara.karimi@example.ir'"_s, {person}), 1);
    }

    // A goal stamped with today; teaching dates refused when the start is
    // not before the end.
    void talents()
    {
        frmTalents w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The window opens on tab 5; clicking the centre of tab 0's rectangle switches to the
        // goals tab.
        QCOMPARE(w.ssTabTalents->currentIndex(), 5);
        const qint64 person = w.employees().Fields(u"Personelid"_s)->Value().toLongLong();
        QTest::mouseClick(w.ssTabTalents->tabBar(), Qt::LeftButton, {}, w.ssTabTalents->tabBar()->tabRect(0).center());
        QCOMPARE(w.ssTabTalents->currentIndex(), 0);
        QVERIFY2(addRow(w.visions(), {{u"VisionName"_s, u"مدير توليد"_s}, {u"AchievementMethod"_s, u"دوره مديريت"_s}}),
                 qPrintable(m_messages.join(u'|')));
        const RowSet v = m_c->rows(u"SELECT CreateDate FROM Vision WHERE PersonelID = ? AND VisionName = ?"_s, {person, u"مدير توليد"_s});
        QCOMPARE(v.size(), 1);
        // CreateDate was not typed: the save stamps it with today's date in the LONG form.
        QCOMPARE(v.value(0, 0).toString(), TodayShamsi(u"LONG"_s));

        QTest::mouseClick(w.ssTabTalents->tabBar(), Qt::LeftButton, {}, w.ssTabTalents->tabBar()->tabRect(2).center());
        QCOMPARE(w.ssTabTalents->currentIndex(), 2);
        CXDataView &t = w.teaching();
        const qint64 before = count(u"SELECT COUNT(*) FROM TeachingExperience"_s);
        // A course is inserted and the combo refreshed so typing its first letters in CourseName
        // can pick it.
        m_c->exec(u"INSERT INTO tblTeachingCourse (CourseName) VALUES ('ايمني كار')"_s);
        t.RefreshCombo(u"TeachingCourseID"_s);
        QTableView *view = t.Grid();
        view->setFocus();
        PressInFocus(Qt::Key_Insert);
        const int row = t.DataRows();
        ClickGridCell(view, row, u"CourseName"_s);
        TypeIntoFocus(u"اي"_s);
        PressInFocus(Qt::Key_Return);
        ClickGridCell(view, row, u"StartDate"_s);
        // Dates are typed day, month, year; 01021402 is stored as 14020201, as checked at the end.
        TypeIntoFocus(u"01021402"_s);
        PressInFocus(Qt::Key_Return);
        ClickGridCell(view, row, u"EndDate"_s);
        TypeIntoFocus(u"01021402"_s);
        PressInFocus(Qt::Key_Return);
        view->setFocus();
        PressInFocus(Qt::Key_S, Qt::ControlModifier);
        // Equal start and end dates are refused; nothing is written and the row stays open for the
        // next edit.
        QCOMPARE(m_messages, QStringList{u"تاريخ شروع نمي تواند از تاريخ پايان بزرگتر يا مساوي باشد."_s});
        QCOMPARE(count(u"SELECT COUNT(*) FROM TeachingExperience"_s), before);
        ClickGridCell(view, row, u"EndDate"_s);
        // A later end date, so this save passes and stores 14020630.
        TypeIntoFocus(u"30061402"_s);
        PressInFocus(Qt::Key_Return);
        view->setFocus();
        PressInFocus(Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(t.State() == StateBrowse, qPrintable(m_messages.join(u'|')));
        const RowSet r = m_c->rows(u"SELECT StartDate, EndDate FROM TeachingExperience WHERE PersonelID = ?"_s, {person});
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.value(0, 0).toString(), u"14020201"_s);
        QCOMPARE(r.value(0, 1).toString(), u"14020630"_s);
    }

    // A language once; its skill and certificate under it.
    void languages()
    {
        frmPersonelLanguageSkill w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const qint64 person = w.employees().Fields(u"Personelid"_s)->Value().toLongLong();
        // The employee's languages are removed and the list refreshed so the first language added
        // starts from the full choice list.
        m_c->exec(u"DELETE FROM Personel_Language WHERE PL_PersonelID = ?"_s, {person});
        w.employees().Refresh(true);
        CXDataView &l = w.languages();
        QTableView *view = l.Grid();
        view->setFocus();
        PressInFocus(Qt::Key_Insert);
        QCOMPARE(l.State(), int(StateAdd));
        ClickGridCell(view, l.DataRows(), u"L_Name"_s);
        TypeIntoFocus(u"ان"_s); // انگلیسی
        auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QVERIFY(combo);
        // The number of languages offered while the employee has none, compared after one is
        // recorded.
        const int offered = combo->count();
        QVERIFY(combo->findText(u"انگلیسی"_s) >= 0);
        PressInFocus(Qt::Key_Return);
        view->setFocus();
        PressInFocus(Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(l.State() == StateBrowse, qPrintable(m_messages.join(u'|')));
        QCOMPARE(count(u"SELECT COUNT(*) FROM Personel_Language p JOIN Languages g ON g.L_ID = p.PL_LanguageID WHERE p.PL_PersonelID = ? "
                       "AND g.L_Name = ?"_s,
                       {person, u"انگلیسی"_s}),
                 1);
        // A second language: the one recorded is no longer offered.
        view->setFocus();
        PressInFocus(Qt::Key_Insert);
        ClickGridCell(view, l.DataRows(), u"L_Name"_s);
        TypeIntoFocus(u"ع"_s);
        combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QVERIFY(combo);
        // One fewer than before: the recorded language is left out of the choices.
        QCOMPARE(combo->count(), offered - 1);
        QCOMPARE(combo->findText(u"انگلیسی"_s), -1);
        // Escape closes the combo, then Abort drops the unsaved second row.
        PressInFocus(Qt::Key_Escape);
        QTest::mouseClick(l.commandButton(CmdAbort), Qt::LeftButton);

        // A skill of it.
        ClickGridCell(view, 0, u"L_Name"_s);
        // Skills belong to the language row selected in the grid, clicked just before.
        CXDataView &s = w.skills();
        QTableView *sv = s.Grid();
        sv->setFocus();
        PressInFocus(Qt::Key_Insert);
        QCOMPARE(s.State(), int(StateAdd));
        ClickGridCell(sv, s.DataRows(), u"LS_Title"_s);
        TypeIntoFocus(u"خو"_s); // خواندن
        PressInFocus(Qt::Key_Return);
        sv->setFocus();
        PressInFocus(Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(s.State() == StateBrowse, qPrintable(m_messages.join(u'|')));
        // The skill picked by typing its first letters is expected to be stored with id 1.
        QCOMPARE(count(u"SELECT COUNT(*) FROM Personel_Language_Skill k JOIN Personel_Language p ON p.PL_ID = k.PLS_PLID "
                       "WHERE p.PL_PersonelID = ? AND k.PLS_LSID = 1"_s,
                       {person}),
                 1);
    }

    // A reprimand recorded through the details panel.
    void reprimand()
    {
        frmTarfiTanbih w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        CXDataView &dv = w.notes();
        const qint64 before = count(u"SELECT COUNT(*) FROM TarfiTanbih"_s);
        QTest::mouseClick(dv.commandButton(CmdNew), Qt::LeftButton);
        QCOMPARE(dv.State(), int(StateAdd));
        // The details panel holds an editor for each field; Component returns the widget bound to
        // the given field.
        auto *person = qobject_cast<QComboBox *>(dv.Component(*dv.Fields(u"Personelid"_s)));
        QVERIFY(person);
        person->setFocus();
        // Item 1 is taken as the first person; typing its first four letters picks it.
        const QString first = person->itemText(1);
        TypeIntoFocus(first.left(4));
        PressInFocus(Qt::Key_Return);
        QWidget *date = dv.Component(*dv.Fields(u"Date"_s));
        QVERIFY(date);
        date->setFocus();
        TypeIntoFocus(u"05041402"_s);
        QWidget *kind = dv.Component(*dv.Fields(u"FlagTaTOb"_s));
        // FlagTaTOb is edited with two radio buttons; the second stores 1, as checked below.
        const QList<QRadioButton *> options = kind->findChildren<QRadioButton *>();
        QCOMPARE(options.size(), 2);
        QTest::mouseClick(options.at(1), Qt::LeftButton); // توبيخ
        auto *subject = qobject_cast<QLineEdit *>(dv.Component(*dv.Fields(u"MOzoea"_s)));
        QVERIFY(subject);
        subject->setFocus();
        TypeIntoFocus(u"تاخير مكرر"_s);
        QTest::mouseClick(dv.commandButton(CmdSave), Qt::LeftButton);
        QVERIFY2(dv.State() == StateBrowse, qPrintable(m_messages.join(u'|')));
        QCOMPARE(count(u"SELECT COUNT(*) FROM TarfiTanbih"_s), before + 1);
        // The newest row by TARfID is taken as the one just saved.
        const RowSet r = m_c->rows(u"SELECT Date, FlagTaTOb, MOzoea FROM TarfiTanbih ORDER BY TARfID DESC LIMIT 1"_s);
        QCOMPARE(r.value(0, 0).toString(), u"14020405"_s);
        QCOMPARE(r.value(0, 1).toInt(), 1);
        QCOMPARE(r.value(0, 2).toString(), u"تاخير مكرر"_s);
    }
};

// QTEST_MAIN creates the application and runs the private slots: initTestCase first, init before
// each test, cleanupTestCase last.
QTEST_MAIN(TestSupplementary)
#include "tst_supplementary.moc"
