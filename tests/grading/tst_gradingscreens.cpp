// The grading screen and the plan screens as a clerk uses them, logged in as
// an ordinary user with the rights the administrator gave (not a super
// user): the date typed, the run confirmed, promotions ticked and coloured,
// ticks changed with the mouse and the space bar, the decrees issued for
// the ticked rows only; a user without the issuing right does not see the
// button; the base values refused outside 0..100; a plan job with a group,
// an organisational post and a unit's post typed in and saved.

#include "calendar/shamsid.h"
#include "dataview/cxdataview.h"
#include "dataview/dvgrid.h"
#include "db/connection.h"
#include "grading/frmgradingreports.h"
#include "grading/frmrotbebandi.h"
#include "grading/gradingrules.h"
#include "security/access.h"
#include "session/accessitems.h"
#include "session/globals.h"
#include "session/rights.h"
#include "tests/grading/gradingfixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Matches a field name against each column's UserRole header, ignoring case. Returns -1 when no
// column carries that field.
int columnOf(CXDataView &dv, const QString &field)
{
    QAbstractItemModel *m = dv.Grid()->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal, Qt::UserRole).toString().compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// The cell is scrolled into view first, because visualRect of a cell outside the viewport gives a
// point the click would miss. Callers pass DataRows() as the row to reach the row being added.
void clickCell(CXDataView &dv, int row, const QString &field)
{
    QTableView *v = dv.Grid();
    const QModelIndex at = v->model()->index(row, columnOf(dv, field));
    v->scrollTo(at);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(at).center());
}

void click(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

} // namespace

class TestGradingScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    std::unique_ptr<Connection> m_c;
    std::unique_ptr<RecordingPrompts> m_prompts;

    qint64 count(const QString &sql, const QVariantList &binds = {}) { return m_c->scalar(sql, binds).toLongLong(); }

    // The access singleton is cleared and super-user mode switched off, then the user's rights are
    // reloaded from the Common database. If the reload fails, the case fails. The Common
    // connection is dropped when this returns.
    void loginAs(int user)
    {
        AccessList &access = AccessList::instance();
        access.clear();
        access.IsSuperUser = false;
        auto common = m_t->open(DatabaseKind::Common);
        QVERIFY(RefreshAccess(access, *common, ApplicationNumber, user, 1));
    }

    // Each box is clicked, Ctrl+A selects its old text, and the new text replaces it. The boxes go
    // in the order day, month, year. Return on the year box commits the date.
    void typeDate(ShamsiD *box, const QString &day, const QString &month, const QString &year)
    {
        for (const auto &[b, text] : {std::pair{box->dayBox(), day}, std::pair{box->monthBox(), month}, std::pair{box->yearBox(), year}}) {
            QTest::mouseClick(b, Qt::LeftButton);
            QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(b, text);
        }
        QTest::keyClick(box->yearBox(), Qt::Key_Return);
    }

    // Looks the person up through GradingColumns' index of personelId, the same field order the
    // view holds. Returns -1 when absent.
    int rowOf(CXDataView &dv, qint64 person)
    {
        const int f = GradingColumns().indexOf(u"personelId"_s);
        for (int r = 0; r < dv.DataRows(); ++r)
            if (dv.FieldValue(f, r).toLongLong() == person)
                return r;
        return -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        // The target is set up with the administrator and every access item. Clerk 6 is given
        // rights "F" and clerk 7 rights "0", which the cases use as all rights and none.
        m_t->init(u"admin-pass"_s, AllAccessItems());
        // A clerk with every right, one with none.
        for (const auto &[code, rights] : {std::pair{6, "F"}, std::pair{7, "0"}}) {
            provisioning::UserOptions o;
            o.code = code;
            o.name = u"كاربر %1"_s.arg(code);
            o.password = u"pass-%1"_s.arg(code);
            o.rights = QString::fromLatin1(rights);
            provisioning::addUser(m_t->target(), o);
        }
        m_c = m_t->open(DatabaseKind::Personnel);
        FillGradingFixture(*m_c);
        RegisterGradingProcedures();
        // Decrees issued from the screen are stamped "6 _ " plus this name.
        Globals().CurrentUserId = 6;
        Globals().CurrentUserName = u"كاربر 6"_s;
        m_prompts = std::make_unique<RecordingPrompts>();
        // Every question the screens ask is answered yes. The messages and questions are recorded
        // for the checks.
        m_prompts->answer = true;
    }

    void cleanupTestCase()
    {
        m_prompts.reset();
        AccessList::instance().clear();
        m_c.reset();
        m_t.reset();
    }

    void init()
    {
        if (m_prompts)
            m_prompts->clear();
        // Each case logs in again as 6, so issuingIsARightOfItsOwn's login as 7 does not carry
        // over to later cases.
        loginAs(6);
    }

    void gradingRunTickedAndIssued()
    {
        frmRotbeBandi w(m_c.get());
        w.resize(1400, 700);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Opened for today: nobody has a decree dated after the fixture's,
        // so everyone active is listed already.
        QCOMPARE(w.result().DataRows(), 8);
        // Typing 01/01/1405 must produce the fixture's grading date. OK then reruns the grading
        // for it.
        typeDate(w.dateBox(), u"01"_s, u"01"_s, u"1405"_s);
        QCOMPARE(w.dateBox()->DateString(), QString::fromLatin1(kGradingDate));
        click(w.okButton());
        CXDataView &dv = w.result();
        QCOMPARE(dv.DataRows(), 8);
        QVERIFY(w.issueButton()->isVisible());
        QCOMPARE(dv.Grid()->model()->headerData(columnOf(dv, u"Mozd_E_Rotbeh_Month"_s), Qt::Horizontal).toString(), u"مزد رتبه ماهانه"_s);
        // Promotions come ticked and coloured: 101, 103, 106, 109.
        const QList<bool> expected{true, false, true, false, false, true, false, true};
        // Rows come in personnel order 101..109 without 108. The ticks fall on 101, 103, 106 and
        // 109, whose new rank is above the held one.
        QCOMPARE(w.ticks(), expected);
        const int promoted = rowOf(dv, 103), same = rowOf(dv, 105);
        const int rankColumn = columnOf(dv, u"Rotbeh"_s);
        // Only a changed rank is coloured. 105 keeps 5 and keeps its normal background.
        QCOMPARE(dv.Grid()->model()->index(promoted, rankColumn).data(Qt::BackgroundRole).value<QColor>(), QColor(245, 170, 141));
        QVERIFY(dv.Grid()->model()->index(same, rankColumn).data(Qt::BackgroundRole).value<QColor>() != QColor(245, 170, 141));

        // Clear all, then the clerk ticks 101 with a click on its box and 103
        // with the space bar.
        click(w.clearAllButton());
        QCOMPARE(w.ticks(), QList<bool>(8, false));
        QTableView *grid = dv.Grid();
        const QModelIndex box101 = grid->model()->index(rowOf(dv, 101), columnOf(dv, u"Enabled"_s));
        const QRect r = grid->visualRect(box101);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
        // A click on the check box itself ticks the row. If the click lands beside the box, the
        // space bar ticks the focused cell instead.
        if (!w.ticks().at(rowOf(dv, 101))) // a click on the cell's box ticks it; on the cell, the space bar does
            QTest::keyClick(grid, Qt::Key_Space);
        QVERIFY(w.ticks().at(rowOf(dv, 101)));
        clickCell(dv, rowOf(dv, 103), u"Enabled"_s);
        QTest::keyClick(grid, Qt::Key_Space);
        QVERIFY(w.ticks().at(rowOf(dv, 103)));
        QCOMPARE(w.ticks().count(true), 2);

        const qint64 before = count(u"SELECT COUNT(*) FROM Ahkam"_s);
        click(w.issueButton());
        // Issuing asks one question, answered yes, and shows no message afterwards. The progress
        // bar is hidden again by the time the call returns.
        QCOMPARE(m_prompts->questions.size(), 1);
        QVERIFY(m_prompts->messages.isEmpty()); // no summary after a run
        QVERIFY(w.progress()->isHidden());
        // Two decrees, each with its IsPersonel row, make four new Ahkam rows. 103's item 14 holds
        // 300,000.
        QCOMPARE(count(u"SELECT COUNT(*) FROM Ahkam"_s), before + 4);
        QCOMPARE(count(u"SELECT COUNT(*) FROM Ahkam WHERE DateStart = ? AND IsPersonel = 0 AND PersonelID IN (101, 103)"_s,
                       {QString::fromLatin1(kGradingDate)}),
                 qint64(2));
        QCOMPARE(count(u"SELECT RiyalMazaya FROM MazayaAhkam m INNER JOIN Ahkam a ON a.AhkamId = m.AhkamId "
                       "WHERE a.PersonelID = 103 AND a.DateStart = ? AND a.IsPersonel = 0 AND m.MazayaId = 14"_s,
                       {QString::fromLatin1(kGradingDate)}),
                 qint64(300000));
        QCOMPARE(m_c->scalar(u"SELECT userid_name FROM Ahkam WHERE PersonelID = 101 AND DateStart = ? AND IsPersonel = 0"_s,
                             {QString::fromLatin1(kGradingDate)})
                     .toString(),
                 u"6 _ كاربر 6"_s);

        // Again: the same decree date is refused, nothing more is written.
        click(w.selectAllButton());
        QCOMPARE(w.ticks(), QList<bool>(8, true));
        m_prompts->clear();
        click(w.issueButton());
        // Issuing again for the same date is refused with one message, and the Ahkam count is
        // unchanged.
        QCOMPARE(m_prompts->messages.size(), 1);
        QCOMPARE(count(u"SELECT COUNT(*) FROM Ahkam"_s), before + 4);

        // Nothing ticked: the clerk is told to tick a row.
        click(w.clearAllButton());
        m_prompts->clear();
        click(w.issueButton());
        QCOMPARE(m_prompts->messageTexts(), QStringList{u"براي صدور حكم اتوماتيك لازم است كه حداقل يك گزينه را انتخاب نماييد"_s});
        // init in this class leaves the database alone, so the case removes its own decrees and
        // items for the cases after it.
        m_c->exec(u"DELETE FROM MazayaAhkam"_s);
        m_c->exec(u"DELETE FROM Ahkam WHERE DateStart = ?"_s, {QString::fromLatin1(kGradingDate)});
    }

    void issuingIsARightOfItsOwn()
    {
        loginAs(7);
        frmRotbeBandi w(m_c.get());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Without the issuing right the button is hidden, but ticking stays available.
        // issueDecrees called directly returns -1.
        QVERIFY(!w.issueButton()->isVisible());
        QVERIFY(w.selectAllButton()->isVisible());
        QCOMPARE(w.issueDecrees(), -1);
    }

    void baseValuesWithinRange()
    {
        frmEditValueBAseRotbeBandi w(m_c.get());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        CXDataView &dv = w.values();
        // The two preference rows can be edited but not added to.
        QCOMPARE(dv.DataRows(), 2);
        QVERIFY(!dv.commandButton(CmdNew)->isVisible());
        for (const auto &[typed, stored] : {std::pair{u"150"_s, 0}, std::pair{u"۴۰"_s, 40}}) {
            m_prompts->clear();
            dv.Grid()->setFocus();
            PressInFocus(Qt::Key_F2);
            QCOMPARE(dv.State(), int(StateEdit));
            clickCell(dv, 0, u"PrefIntValue1"_s);
            // The first key opens the cell's editor and replaces the old value. Ctrl+S then asks
            // the view to save.
            TypeIntoFocus(typed); // the first key opens the cell's editor over the old value
            QVERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
            PressInFocus(Qt::Key_Return);
            dv.Grid()->setFocus();
            PressInFocus(Qt::Key_S, Qt::ControlModifier);
            // 150 is outside 0..100: the view shows a message and stays in edit. Abort returns it
            // to browsing with nothing stored. The Persian ۴۰ is saved as 40.
            if (stored == 0) {
                QVERIFY(!m_prompts->messages.isEmpty()); // refused by the view
                QVERIFY(dv.State() != StateBrowse);
                QTest::mouseClick(dv.commandButton(CmdAbort), Qt::LeftButton);
                QTRY_COMPARE(dv.State(), int(StateBrowse));
            } else {
                QVERIFY2(dv.State() == StateBrowse, qPrintable(m_prompts->messageTexts().join(u'|')));
            }
            QCOMPARE(count(u"SELECT PrefIntValue1 FROM PreferenceRotbeBandi WHERE PrefId = ?"_s, {dv.FieldValue(0, 0)}), qint64(stored));
        }
        // Resets the value so later runs grade with no minimum.
        m_c->exec(u"UPDATE PreferenceRotbeBandi SET PrefIntValue1 = 0"_s);
    }

    // The plan: a job typed in, then a group under it on its tab.
    void planJobWithAGroup()
    {
        frmNewjob w(m_c.get());
        w.resize(1000, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        CXDataView &jobs = w.jobs();
        // Only the fixture's active job J1 is listed at first.
        QCOMPARE(jobs.DataRows(), 1);
        jobs.Grid()->setFocus();
        PressInFocus(Qt::Key_Insert);
        QCOMPARE(jobs.State(), int(StateAdd));
        clickCell(jobs, jobs.DataRows(), u"jobcode"_s);
        TypeIntoFocus(u"J2"_s);
        PressInFocus(Qt::Key_Return);
        clickCell(jobs, jobs.DataRows(), u"jobname"_s);
        TypeIntoFocus(u"تکنسین برق"_s);
        PressInFocus(Qt::Key_Return);
        jobs.Grid()->setFocus();
        PressInFocus(Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(jobs.State() == StateBrowse, qPrintable(m_prompts->messageTexts().join(u'|')));
        // A new job is saved with jobstatus 1.
        QCOMPARE(count(u"SELECT jobstatus FROM job WHERE jobcode = 'J2'"_s), qint64(1));

        // The groups of the current job (the new one).
        CXDataView &groups = w.groups();
        // The group view follows the current job, the new J2, which has no groups yet.
        QCOMPARE(groups.DataRows(), 0);
        QTest::mouseClick(groups.commandButton(CmdNew), Qt::LeftButton);
        clickCell(groups, groups.DataRows(), u"jobgroup"_s);
        TypeIntoFocus(u"۷"_s);
        PressInFocus(Qt::Key_Return);
        clickCell(groups, groups.DataRows(), u"tajrobe"_s);
        TypeIntoFocus(u"3"_s);
        PressInFocus(Qt::Key_Return);
        QTest::mouseClick(groups.commandButton(CmdSave), Qt::LeftButton);
        QVERIFY2(groups.State() == StateBrowse, qPrintable(m_prompts->messageTexts().join(u'|')));
        // The Persian digit ۷ is stored as group 7.
        QCOMPARE(count(u"SELECT tajrobe FROM jobattribute WHERE jobcode = 'J2' AND jobgroup = 7"_s), qint64(3));

        // "هر دو" lists the inactive jobs too.
        m_c->exec(u"UPDATE job SET jobstatus = 0 WHERE jobcode = 'J2'"_s);
        // With J1 active and J2 inactive: opt2 lists both, while opt0 and opt1 each list one.
        click(w.jobOptions()->findChild<QAbstractButton *>(u"opt1"_s));
        QCOMPARE(jobs.DataRows(), 1);
        click(w.jobOptions()->findChild<QAbstractButton *>(u"opt2"_s));
        QCOMPARE(jobs.DataRows(), 2);
        click(w.jobOptions()->findChild<QAbstractButton *>(u"opt0"_s));
        QCOMPARE(jobs.DataRows(), 1);
    }

    // The report screens refuse a choice left empty, each with its message.
    void reportChoicesLeftEmpty()
    {
        {
            frmRptRotbehBandi w(m_c.get());
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // The person list is enabled only with the person option. It holds all nine fixture
            // staff, 108 included.
            QVERIFY(!w.filter()->isEnabled());
            click(w.personOption());
            QVERIFY(w.filter()->isEnabled());
            QCOMPARE(w.filter()->count(), 9); // active and inactive
            click(w.okButton());
            click(w.unitOption());
            click(w.okButton());
            // OK with no person chosen, then with the unit option and no unit, shows one message
            // each, in that order.
            QCOMPARE(m_prompts->messageTexts(),
                     (QStringList{u"شما هيچ فردي را انتخاب نکرده ايد."_s, u"شما هيچ واحدي را انتخاب نکرده ايد."_s}));
        }
        m_prompts->clear();
        frmtarhtabaghebandi w(m_c.get());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // This screen opens on the date 13791230, with the person box disabled until the person
        // option is chosen.
        QCOMPARE(w.dateBox()->DateString(), u"13791230"_s);
        QVERIFY(!w.person()->isEnabled());
        // The first OK has no place ticked, the second no person chosen, and each gives its own
        // message.
        click(w.okButton()); // every employee, no place ticked
        click(w.personOption());
        QVERIFY(w.person()->isEnabled());
        click(w.okButton()); // one employee, none chosen
        QCOMPARE(m_prompts->messageTexts(),
                 (QStringList{u" لطفا مراكز استقرار واحد (واحدها) مورد نظر خود را وارد كنيد."_s, u"پرسنل مورد نظر خود را وارد كنيد"_s}));
    }

    // An organisational post typed in; a unit's post gets 255.
    void postsAndPostsOfUnits()
    {
        {
            frmJobs w(m_c.get());
            w.resize(1200, 600);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            CXDataView &dv = w.posts();
            QCOMPARE(dv.DataRows(), 1);
            // The fixture's post is the one listed. A post typed in is saved with Enabled = 1.
            QVERIFY(w.taminButton()->isVisible());
            dv.Grid()->setFocus();
            PressInFocus(Qt::Key_Insert);
            clickCell(dv, dv.DataRows(), u"titeljob"_s);
            TypeIntoFocus(u"تکنسین"_s);
            PressInFocus(Qt::Key_Return);
            dv.Grid()->setFocus();
            PressInFocus(Qt::Key_S, Qt::ControlModifier);
            QVERIFY2(dv.State() == StateBrowse, qPrintable(m_prompts->messageTexts().join(u'|')));
            QCOMPARE(count(u"SELECT COUNT(*) FROM jobs WHERE titeljob = 'تکنسین' AND Enabled = 1"_s), qint64(1));
        }
        frmDjobMe w(m_c.get());
        w.resize(1000, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.units().DataRows() >= 1);
        CXDataView &dv = w.allotted();
        const int before = dv.DataRows();
        QTest::mouseClick(dv.commandButton(CmdNew), Qt::LeftButton);
        QCOMPARE(dv.State(), int(StateAdd));
        // The new post is switched off first: only enabled posts are offered.
        m_c->exec(u"UPDATE jobs SET Enabled = 0 WHERE titeljob = 'تکنسین'"_s);
        clickCell(dv, dv.DataRows(), u"jobid"_s);
        TypeIntoFocus(u"ک"_s);
        auto *combo = qobject_cast<QComboBox *>(QApplication::focusWidget());
        QVERIFY(combo);
        // The first key opens the post combo. Only enabled posts are offered, so the disabled new
        // post is missing and the fixture's post is current.
        QCOMPARE(combo->findText(u"تکنسین"_s), -1);
        QCOMPARE(combo->currentText(), u"کارشناس اداری"_s);
        PressInFocus(Qt::Key_Return);
        QTest::mouseClick(dv.commandButton(CmdSave), Qt::LeftButton);
        QVERIFY2(dv.State() == StateBrowse, qPrintable(m_prompts->messageTexts().join(u'|')));
        QCOMPARE(dv.DataRows(), before + 1);
        // The allotted row is saved for the fixture's post, the lowest jobid, with numbers set to
        // 255.
        QCOMPARE(count(u"SELECT numbers FROM DepJob WHERE jobid = (SELECT MIN(jobid) FROM jobs)"_s), qint64(255));
    }
};

// QTEST_MAIN supplies main, and the moc include is needed because the Q_OBJECT class lives in this
// .cpp.
QTEST_MAIN(TestGradingScreens)
#include "tst_gradingscreens.moc"
