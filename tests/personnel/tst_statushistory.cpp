// The status history (activation and deactivation) on a sample database
// (SQLite, or the PostgreSQL server with PERSONNEL_TEST_ENGINE=pg): the
// rules of a save and a delete with their questions, and the window used
// with keys and clicks by an ordinary user with the right on the table: the
// status follows the latest row, a deactivation before the hire date is
// refused, the hire date moves with the row's write or not at all.

#include "db/connection.h"
#include "personnel/frmunactivenew.h"
#include "personnel/statushistory.h"
#include "security/access.h"
#include "session/accessitems.h"
#include "session/globals.h"
#include "session/rights.h"
#include "tests/support/keyboard.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"
#include "tools/demo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestStatusHistory : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    Connection *m_c = nullptr;
    std::unique_ptr<RecordingPrompts> m_prompts;
    QStringList m_messages;
    int m_next = 9100;

    qint64 count(const QString &sql, const QVariantList &binds = {}) { return m_c->scalar(sql, binds).toLongLong(); }

    qint64 newEmployee(int status)
    {
        const qint64 id = m_next++;
        m_c->exec(u"INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, Status) VALUES (?, 'سارا', 'كريمي', ?)"_s, {id, status});
        return id;
    }
    qint64 addRow(qint64 id, const QString &date, int status, int hire = 0)
    {
        return m_c->scalar(u"INSERT INTO UnActive (PersonelID, TarkDate, flagStatus, DefaultHireDate) VALUES (?, ?, ?, ?) RETURNING UnAcID"_s,
                           {id, date, status, hire})
            .toLongLong();
    }
    QString hireRows(qint64 id)
    {
        const RowSet r = m_c->rows(u"SELECT TarkDate FROM UnActive WHERE PersonelID = ? AND DefaultHireDate = 1 ORDER BY TarkDate"_s, {id});
        QStringList out;
        for (const QVariantList &row : r.rows)
            out << row.value(0).toString();
        return out.join(u',');
    }
    int status(qint64 id) { return m_c->scalar(u"SELECT Status FROM personel WHERE Personelid = ?"_s, {id}).toInt(); }

    // Fails the next write of a row of UnActive with this key and the
    // hire-date mark set.
    void forceFailure(qint64 key)
    {
        if (m_c->dialect().isServer()) {
            m_c->exec(u"CREATE FUNCTION forced_failure() RETURNS trigger AS $$ BEGIN IF NEW.unacid = %1 AND NEW.defaulthiredate = 1 "
                      "THEN RAISE EXCEPTION 'forced'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"_s.arg(key));
            m_c->exec(u"CREATE TRIGGER tr_forced BEFORE UPDATE ON UnActive FOR EACH ROW EXECUTE FUNCTION forced_failure()"_s);
        } else {
            m_c->exec(u"CREATE TRIGGER tr_forced BEFORE UPDATE ON UnActive WHEN NEW.UnAcID = %1 AND NEW.DefaultHireDate = 1 "
                      "BEGIN SELECT RAISE(ABORT, 'forced'); END"_s.arg(key));
        }
    }
    void dropFailure()
    {
        if (m_c->dialect().isServer()) {
            m_c->exec(u"DROP TRIGGER tr_forced ON UnActive"_s);
            m_c->exec(u"DROP FUNCTION forced_failure()"_s);
        } else {
            m_c->exec(u"DROP TRIGGER tr_forced"_s);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init(u"admin-pass"_s, AllAccessItems());
        DemoOptions o;
        o.employees = 5;
        FillDemoData(m_t->target(), o);
        Globals().MainConnection = m_t->open(DatabaseKind::Personnel);
        m_c = Globals().MainConnection.get();
        Globals().CurrentUserId = 2;
        Globals().CurrentUserName = u"كاربر آزمون"_s;
        // User 2 of the sample data: every right, not a super user.
        auto common = m_t->open(DatabaseKind::Common);
        AccessList &access = AccessList::instance();
        access.IsSuperUser = false;
        QVERIFY(RefreshAccess(access, *common, ApplicationNumber, 2, 1));
        QCOMPARE(GetAccessRight(u"UnActive"_s), 15);
        QVERIFY(GetAccessFlags(u"mnuUnActiveNEW"_s) & 1);
        m_prompts = std::make_unique<RecordingPrompts>();
        m_prompts->onMessage = [this](const QString &text, int, const QString &) {
            m_messages << text;
            return AnswerOk;
        };
    }

    void cleanupTestCase()
    {
        m_prompts.reset();
        AccessList::instance().clear();
        Globals().MainConnection.reset();
        m_t.reset();
    }

    void init()
    {
        m_messages.clear();
        m_prompts->clear();
        m_prompts->answers.clear();
        m_prompts->answer = false;
    }

    // The checks of a save, each on an employee of its own: active (1) from
    // 1400/01/01 as the hire date, inactive (0) from 1402/06/15.
    void saveRules_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("hire");
        QTest::addColumn<bool>("editLatest");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("moves");
        QTest::newRow("no date") << "" << 1 << 0 << false << true << StatusMessageNoDate() << 0;
        QTest::newRow("before the latest row") << "14020614" << 1 << 0 << false << true << StatusMessageBadDate() << 0;
        QTest::newRow("same day as the latest row") << "14020615" << 1 << 0 << false << true << "" << 0;
        QTest::newRow("ticked box reads active") << "14030101" << -1 << 0 << false << true << "" << 0;
        QTest::newRow("inactive again") << "14030101" << 0 << 0 << false << true << StatusMessageRepeated() << 0;
        QTest::newRow("latest row itself edited") << "14020620" << 0 << 0 << true << true << "" << 0;
        QTest::newRow("inactive hire date") << "14030101" << 0 << 1 << false << true << StatusMessageInactiveHire() << 0;
        QTest::newRow("second hire date, yes") << "14030101" << 1 << 1 << false << true << "" << 1;
        QTest::newRow("second hire date, no") << "14030101" << 1 << 1 << false << false << StatusMessageHireNotSaved() << 0;
    }

    void saveRules()
    {
        QFETCH(QString, date);
        QFETCH(int, flag);
        QFETCH(int, hire);
        QFETCH(bool, editLatest);
        QFETCH(bool, answer);
        QFETCH(QString, message);
        QFETCH(int, moves);
        const qint64 id = newEmployee(0);
        addRow(id, u"14000101"_s, 1, 1);
        const qint64 latestKey = addRow(id, u"14020615"_s, 0);
        const LatestStatus latest = LatestStatusOf(*m_c, id);
        QCOMPARE(latest.key, latestKey);
        QCOMPARE(latest.status, 0);
        StatusRow row;
        row.unAcId = editLatest ? latestKey : 0;
        row.tarkDate = date;
        row.flagStatus = flag;
        row.alatTark = 3;
        row.defaultHireDate = hire;
        QStringList asked;
        const StatusCheckResult r = StatusSaveCheck(*m_c, id, row, latest, 0, [&](const QString &text, const QString &) {
            asked << text;
            return answer;
        });
        QCOMPARE(r.refusal ? r.refusal->text : QString(), message);
        QCOMPARE(r.moves.size(), moves);
        if (hire && flag)
            QCOMPARE(asked, QStringList{u"اين پرسنل در تاريخ 1400/01/01 داراي تاريخ استخدام است\nآيا مايليد تاريخ استخدام به 1403/01/01 تغيير يابد؟"_s});
        if (!r.refusal && std::abs(flag) == 1)
            QCOMPARE(row.alatTark, 0); // an active row has no reason for leaving
        // A check writes nothing itself.
        QCOMPARE(hireRows(id), u"14000101"_s);
    }

    // Taking the mark off the hire-date row, or deleting it: it moves to the
    // active row at the last work record, or the change is refused.
    void hireDateMoves()
    {
        const qint64 id = newEmployee(1);
        const qint64 hireKey = addRow(id, u"14000101"_s, 1, 1);
        StatusRow row{hireKey, u"14000101"_s, 1, 0, 0};
        // No work records at all: refused.
        StatusCheckResult r = StatusSaveCheck(*m_c, id, row, LatestStatusOf(*m_c, id), hireKey, [](const QString &, const QString &) { return true; });
        QCOMPARE(r.refusal ? r.refusal->text : QString(), StatusMessageHireNotChanged());
        // The only row cannot be deleted while it is the hire date.
        row.defaultHireDate = 1;
        r = StatusDeleteCheck(*m_c, id, row, [](const QString &, const QString &) { return true; });
        QCOMPARE(r.refusal ? r.refusal->text : QString(), StatusMessageHireNotDeleted());
        // Work records from 1400/01: the hire-date row cannot be edited.
        m_c->exec(u"INSERT INTO Karkard (PersonelID, DateK, S_Date) VALUES (?, '140001', '14020301')"_s, {id});
        QCOMPARE(StatusEditRefusal(*m_c, id, row) ? StatusEditRefusal(*m_c, id, row)->text : QString(), StatusMessageKarkard());
        // With an active row at the last work record the mark moves there.
        addRow(id, u"14020101"_s, 0);
        const qint64 target = addRow(id, u"14020301"_s, 1);
        QStringList asked;
        r = StatusDeleteCheck(*m_c, id, row, [&](const QString &text, const QString &) {
            asked << text;
            return true;
        });
        QVERIFY(!r.refusal);
        QCOMPARE(asked, QStringList{u"با حذف اين ركورد تاريخ استخدام ايشان به 1402/03/01 تغيير مي يابد\nآيا مايل به حذف ركورد تغيير تاريخ استخدام هستيد؟"_s});
        QCOMPARE(r.moves.size(), 2);
        QCOMPARE(r.moves.last().binds.value(0).toLongLong(), target);
    }

    // The window: a clerk hires, deactivates, reactivates an employee and
    // moves the hire date; the status always follows the latest row.
    void windowKeepsStatusAndHireDate()
    {
        const qint64 id = newEmployee(1);
        frmUnActiveNew w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        CXDataView &dv = w.history();
        QTableView *view = dv.Grid();

        // Chosen by typing its number: no rows, marked inactive, the status
        // on the record does not match, no hire date.
        w.dcbPersonel->setFocus();
        TypeIntoFocus(QString::number(id));
        PressInFocus(Qt::Key_Return);
        QCOMPARE(w.chosenId(), id);
        QCOMPARE(dv.DataRows(), 0);
        QVERIFY(w.lblDesc->text().contains(u"غيرفعال"_s));
        QVERIFY(w.lblDesc->text().contains(u"وضعيت ايشان با جدول همخواني ندارد."_s));
        QVERIFY(w.lblDesc->text().contains(u"تاريخ استخدام ندارد."_s));
        QVERIFY(!w.cmdChangeDefaultHireDate->isHidden());

        const auto newRow = [&](const QString &dayMonthYear, bool untickActive, bool tickHire) {
            view->setFocus();
            PressInFocus(Qt::Key_Insert);
            QCOMPARE(dv.State(), int(StateAdd));
            const int row = dv.DataRows();
            ClickGridCell(view, row, u"TarkDate"_s);
            TypeIntoFocus(dayMonthYear);
            PressInFocus(Qt::Key_Return);
            if (untickActive) {
                ClickGridCell(view, row, u"flagStatus"_s);
                PressInFocus(Qt::Key_Space);
            }
            if (tickHire) {
                ClickGridCell(view, row, u"DefaultHireDate"_s);
                PressInFocus(Qt::Key_Space);
            }
            view->setFocus();
            PressInFocus(Qt::Key_S, Qt::ControlModifier);
        };

        // Hired on 1400/01/01.
        newRow(u"01011400"_s, false, true);
        QVERIFY2(dv.State() == StateBrowse, qPrintable(m_messages.join(u'|')));
        QCOMPARE(status(id), 1);
        QCOMPARE(hireRows(id), u"14000101"_s);
        QCOMPARE(m_c->scalar(u"SELECT HireDate FROM personel WHERE Personelid = ?"_s, {id}).toString(), u"14000101"_s);
        QVERIFY(w.lblDesc->text().contains(u":فعال"_s));
        QVERIFY(w.cmdChangeDefaultHireDate->isHidden());

        // A deactivation before the hire date: refused, nothing written.
        newRow(u"15121399"_s, true, false);
        QCOMPARE(m_messages, QStringList{StatusMessageBadDate()});
        QCOMPARE(dv.State(), int(StateAdd));
        QTest::mouseClick(dv.commandButton(CmdAbort), Qt::LeftButton);
        QCOMPARE(count(u"SELECT COUNT(*) FROM UnActive WHERE PersonelID = ?"_s, {id}), 1);
        QCOMPARE(status(id), 1);

        // Deactivated on 1402/06/15: the status follows.
        m_messages.clear();
        newRow(u"15061402"_s, true, false);
        QVERIFY2(dv.State() == StateBrowse, qPrintable(m_messages.join(u'|')));
        QCOMPARE(status(id), 0);
        QVERIFY(w.lblDesc->text().contains(u"غيرفعال"_s));
        // Only the latest row may be edited or deleted.
        QCOMPARE(dv.DataRows(), 2);
        ClickGridCell(view, 1, u"Tozihat"_s);
        QVERIFY(!dv.CommandEnabled(CmdEdit));
        QVERIFY(!dv.CommandEnabled(CmdDelete));
        ClickGridCell(view, 0, u"Tozihat"_s);
        QVERIFY(dv.CommandEnabled(CmdEdit));

        // Reactivated on 1403/01/01.
        newRow(u"01011403"_s, false, false);
        QVERIFY2(dv.State() == StateBrowse, qPrintable(m_messages.join(u'|')));
        QCOMPARE(status(id), 1);
        const qint64 latest = count(u"SELECT UnAcID FROM UnActive WHERE PersonelID = ? AND TarkDate = '14030101'"_s, {id});

        // The hire date moved to the latest row: the user agrees, the row's
        // write fails; the old hire date stays, nothing half-done.
        const auto markLatestAsHire = [&] {
            ClickGridCell(view, 0, u"Tozihat"_s);
            view->setFocus();
            PressInFocus(Qt::Key_F2);
            QCOMPARE(dv.State(), int(StateEdit));
            ClickGridCell(view, 0, u"DefaultHireDate"_s);
            PressInFocus(Qt::Key_Space);
            view->setFocus();
            PressInFocus(Qt::Key_S, Qt::ControlModifier);
        };
        forceFailure(latest);
        m_prompts->answers = {true};
        m_messages.clear();
        markLatestAsHire();
        dropFailure();
        QCOMPARE(m_prompts->questions.size(), 1);
        QCOMPARE(m_messages.size(), 1); // the database's refusal
        QCOMPARE(hireRows(id), u"14000101"_s);
        QCOMPARE(m_c->scalar(u"SELECT HireDate FROM personel WHERE Personelid = ?"_s, {id}).toString(), u"14000101"_s);
        QTest::mouseClick(dv.commandButton(CmdAbort), Qt::LeftButton);

        // Again without the failure: the mark moves and the hire date with it.
        m_prompts->clear();
        m_prompts->answers = {true};
        m_messages.clear();
        markLatestAsHire();
        QVERIFY2(dv.State() == StateBrowse, qPrintable(m_messages.join(u'|')));
        QCOMPARE(hireRows(id), u"14030101"_s);
        QCOMPARE(m_c->scalar(u"SELECT HireDate FROM personel WHERE Personelid = ?"_s, {id}).toString(), u"14030101"_s);

        // The hire-date row of an employee without work records cannot be
        // deleted: the mark has nowhere to go.
        m_messages.clear();
        ClickGridCell(view, 0, u"Tozihat"_s);
        m_prompts->answer = true;
        QTest::mouseClick(dv.commandButton(CmdDelete), Qt::LeftButton);
        QCOMPARE(m_messages, QStringList{StatusMessageHireNotDeleted()});
        QCOMPARE(count(u"SELECT COUNT(*) FROM UnActive WHERE PersonelID = ?"_s, {id}), 3);

        // A record changed behind the window's back (a ticked box stored as
        // -1, the status out of step): the button puts it right.
        m_c->exec(u"UPDATE UnActive SET flagStatus = -1 WHERE UnAcID = ?"_s, {latest});
        m_c->exec(u"UPDATE personel SET Status = 0 WHERE Personelid = ?"_s, {id});
        w.choose(id);
        QVERIFY(!w.cmdChangeDefaultHireDate->isHidden());
        QTest::mouseClick(w.cmdChangeDefaultHireDate, Qt::LeftButton);
        QCOMPARE(status(id), 1);
        QCOMPARE(count(u"SELECT COUNT(*) FROM UnActive WHERE flagStatus = -1"_s), 0);
        QVERIFY(w.cmdChangeDefaultHireDate->isHidden());
    }
};

QTEST_MAIN(TestStatusHistory)
#include "tst_statushistory.moc"
