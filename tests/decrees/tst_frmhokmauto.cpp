// The group-decree screen used by a clerk with granted rights (not a super
// user): the start date typed, the place of work chosen from its list,
// "ثبت احکام " answered Yes, with the raise kept in its table; the amounts
// are the hand-worked ones of tst_groupdecree.cpp for 98002 (transport
// 2,000,005 raised 10 % -> 2,200,005). A cancel pressed while the batch
// runs leaves nothing; "حذف احكام" takes the batch back. Also the personnel
// decrees of an employee and the log screens open read-only for the clerk.

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "dataview/cxdataview.h"
#include "db/connection.h"
#include "db/provision.h"
#include "decrees/frmdecreelog.h"
#include "decrees/frmhokmauto.h"
#include "decrees/groupdecree.h"
#include "security/access.h"
#include "session/accessitems.h"
#include "session/globals.h"
#include "session/rights.h"
#include "tests/decrees/groupdecree_fixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

constexpr int kUser = 7;

void typeInto(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    TypeText(box, text);
}

void typeDate(ShamsiD *date, const QString &stored)
{
    typeInto(date->dayBox(), stored.mid(6, 2));
    typeInto(date->monthBox(), stored.mid(4, 2));
    typeInto(date->yearBox(), stored.left(4));
    QTest::keyClick(date->yearBox(), Qt::Key_Tab);
}

} // namespace

class TestFrmHokmAuto : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    Connection *m_c = nullptr;
    std::unique_ptr<RecordingPrompts> m_prompts;
    QStringList m_messages;

    int count(const QString &sql) { return m_c->scalar(sql).toInt(); }

    void prepareScreen(frmhokmAuto &w)
    {
        w.resize(900, 700);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typeDate(w.startDate(), QStringLiteral("14030101"));
        QCOMPARE(w.startDate()->dateText(), QStringLiteral("14030101"));
        QTest::mouseClick(w.groupOption(), Qt::LeftButton);
        QVERIFY(w.sectionCombo()->isEnabled());
        ChooseInCombo(w.sectionCombo(), w.sectionCombo()->findText(QStringLiteral("کارخانه")));
        QCOMPARE(w.sectionCombo()->currentData().toInt(), 31);
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init(QStringLiteral("admin-pass"), AllAccessItems());
        provisioning::UserOptions clerk;
        clerk.code = kUser;
        clerk.name = QStringLiteral("آزمون");
        clerk.password = QStringLiteral("clerk-pass");
        clerk.rights = QStringLiteral("F");
        provisioning::addUser(m_t->target(), clerk);
        Globals().MainConnection = m_t->open(DatabaseKind::Personnel);
        m_c = Globals().MainConnection.get();
        Globals().CurrentUserId = kUser;
        Globals().CurrentUserName = clerk.name;
        m_c->setAuditIdentity(QStringLiteral("personnel"), QStringLiteral("WS-3"), QStringLiteral("7 _ آزمون"));
        AccessList &access = AccessList::instance();
        access.IsSuperUser = false;
        auto common = m_t->open(DatabaseKind::Common);
        QVERIFY(RefreshAccess(access, *common, ApplicationNumber, kUser, 1));
        QVERIFY(GetAccessRight(QStringLiteral("Ahkam")) & 1);
        m_prompts = std::make_unique<RecordingPrompts>();
        m_prompts->onMessage = [this](const QString &text, int buttons, const QString &) {
            m_messages << text;
            return (buttons & 0xf) == 4 ? AnswerYes : AnswerOk;
        };
        m_prompts->answer = true;
        FillGroupDecreeFixture(*m_c);
        m_c->exec(QStringLiteral("INSERT INTO MazayaInAutoHokm (MazayaId, IncPercent, IncPrice) VALUES (13, 10, 0)"));
    }

    void cleanupTestCase()
    {
        m_prompts.reset();
        AccessList::instance().clear();
        Globals().MainConnection.reset();
        m_t.reset();
    }

    void init() { m_messages.clear(); }

    // Typed, chosen, issued, listed; then withdrawn with the button.
    void issueAndWithdraw()
    {
        frmhokmAuto w;
        prepareScreen(w);
        // The raise of the batch: transport (13), 10 % (kept in its table).
        QCOMPARE(w.raises().DataRows(), 1);
        QTest::mouseClick(w.issueButton(), Qt::LeftButton);
        QVERIFY2(m_messages.contains(QStringLiteral("عمليات  ثبت حکم تمام شد .")), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QVERIFY(w.lastBatch() > 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE BatchId = %1 AND IsPersonel = 0").arg(w.lastBatch())), 2);
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT m.RiyalMazaya FROM MazayaAhkam m INNER JOIN Ahkam a ON a.AhkamId = m.AhkamId "
                                            "WHERE a.BatchId = ? AND a.PersonelID = 98002 AND m.MazayaId = 13"),
                             {w.lastBatch()})
                     .toLongLong(),
                 qint64(2200005));
        // The two left out are listed with their reasons.
        QVERIFY(w.skippedList()->isVisible());
        QCOMPARE(w.skippedList()->rowCount(), 2);
        QCOMPARE(w.skippedList()->item(0, 0)->text(), QStringLiteral("98003"));
        QCOMPARE(w.skippedList()->item(1, 0)->text(), QStringLiteral("98004"));
        // Logged as the clerk.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM _LOG_Ahkam WHERE log_status = 'INSERT' AND log_username = '7 _ آزمون' "
                                      "AND datestart = '14030101'")),
                 4);

        m_messages.clear();
        QTest::mouseClick(w.withdrawButton(), Qt::LeftButton);
        QVERIFY2(m_messages.contains(QStringLiteral("عمليات  حذف حکم تمام شد .")), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE DateStart = '14030101'")), 0);
    }

    // The cancel pressed while the batch runs: nothing stays.
    void cancelLeavesNothing()
    {
        frmhokmAuto w;
        prepareScreen(w);
        const int decrees = count(QStringLiteral("SELECT COUNT(*) FROM Ahkam"));
        const int batches = count(QStringLiteral("SELECT COUNT(*) FROM HokmBatch"));
        bool wasRunning = false;
        QTimer::singleShot(0, &w, [&w, &wasRunning] {
            wasRunning = w.running() && w.progressBar()->isVisible();
            QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
        });
        QTest::mouseClick(w.issueButton(), Qt::LeftButton);
        QVERIFY(wasRunning);
        QVERIFY(!w.running());
        QVERIFY(w.isVisible()); // the cancel stopped the batch, not the screen
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam")), decrees);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM HokmBatch")), batches);
        QVERIFY(!m_messages.contains(QStringLiteral("عمليات  ثبت حکم تمام شد .")));
    }

    // The checks before a run, first failure wins.
    void checksBeforeRunning()
    {
        frmhokmAuto w;
        w.show();
        QTest::mouseClick(w.groupOption(), Qt::LeftButton);
        QTest::mouseClick(w.issueButton(), Qt::LeftButton);
        QCOMPARE(m_messages.value(0), QStringLiteral(" انتخاب گروهي از پرسنل الزامي است. "));
        QTest::mouseClick(w.allOption(), Qt::LeftButton);
        QVERIFY(!w.sectionCombo()->isEnabled());
        QTest::mouseClick(w.withoutPlanOption(), Qt::LeftButton);
        QVERIFY(w.rateBox()->isEnabled());
        m_messages.clear();
        QTest::mouseClick(w.issueButton(), Qt::LeftButton);
        QCOMPARE(m_messages.value(0), QStringLiteral("لطفا نرخ سنوات را وارد نماييد."));
        // A method the site has not set up stops before any change.
        QTest::mouseClick(w.withPlanOption(), Qt::LeftButton);
        m_c->exec(QStringLiteral("UPDATE Preferences SET PrefInt1Value = 3 WHERE PreferenceKey = 'FlagMozd_e_Shoghl'"));
        m_messages.clear();
        const int decrees = count(QStringLiteral("SELECT COUNT(*) FROM Ahkam"));
        QTest::mouseClick(w.issueButton(), Qt::LeftButton);
        m_c->exec(QStringLiteral("UPDATE Preferences SET PrefInt1Value = 0 WHERE PreferenceKey = 'FlagMozd_e_Shoghl'"));
        QVERIFY(m_messages.contains(QStringLiteral(" مدير سيستم تنظيمات پيش فرض را چك فرماييد")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam")), decrees);
    }

    // The raise typed over in its grid and saved with Ctrl+S is the one the
    // batch applies: transport (13) of 98002, 2,000,005 raised 20 % and
    // 1,000 rials = 2,401,006.
    void raiseTypedInItsGrid()
    {
        frmhokmAuto w;
        prepareScreen(w);
        QTableView *grid = w.raises().Grid();
        QVERIFY(grid);
        ClickGridCell(grid, 0, QStringLiteral("IncPercent"));
        grid->setFocus();
        PressInFocus(Qt::Key_F2);
        QCOMPARE(w.raises().State(), int(StateEdit));
        TypeInGridCell(grid, 0, QStringLiteral("IncPercent"), QStringLiteral("20"));
        TypeInGridCell(grid, 0, QStringLiteral("IncPrice"), QStringLiteral("1000"));
        grid->setFocus();
        PressInFocus(Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(w.raises().State(), int(StateBrowse));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT IncPercent FROM MazayaInAutoHokm WHERE MazayaId = 13")).toDouble(), 20.0);
        QTest::mouseClick(w.issueButton(), Qt::LeftButton);
        QVERIFY2(m_messages.contains(QStringLiteral("عمليات  ثبت حکم تمام شد .")), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT m.RiyalMazaya FROM MazayaAhkam m INNER JOIN Ahkam a ON a.AhkamId = m.AhkamId "
                                            "WHERE a.BatchId = ? AND a.PersonelID = 98002 AND m.MazayaId = 13"),
                             {w.lastBatch()})
                     .toLongLong(),
                 qint64(2401006));
        m_messages.clear();
        QTest::mouseClick(w.withdrawButton(), Qt::LeftButton);
        QVERIFY(m_messages.contains(QStringLiteral("عمليات  حذف حکم تمام شد .")));
        m_c->exec(QStringLiteral("UPDATE MazayaInAutoHokm SET IncPercent = 10, IncPrice = 0 WHERE MazayaId = 13"));
    }

    // The personnel decrees of one employee, and the log screens, which
    // offer no way to change a row even to a clerk with every right.
    void personnelDecreesAndLogScreens()
    {
        FrmhokmPerView view;
        view.show();
        view.showEmployee(98001);
        QCOMPARE(view.decrees().DataRows(), 1); // the companion of the 1402 decree
        FrmlogHokmHoghogh salaryLog;
        QVERIFY(salaryLog.decrees().DataRows() > 0);
        for (int command : {int(CmdNew), int(CmdEdit), int(CmdDelete)}) {
            QVERIFY(!salaryLog.decrees().CommandEnabled(command));
            QVERIFY(!salaryLog.items().CommandEnabled(command));
        }
        frmlogahkam personnelLog;
        QVERIFY(personnelLog.decrees().DataRows() > 0);
        QVERIFY(!personnelLog.decrees().CommandEnabled(CmdDelete));
    }
};

QTEST_MAIN(TestFrmHokmAuto)
#include "tst_frmhokmauto.moc"
