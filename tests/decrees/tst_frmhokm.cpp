// The decree editor on a demo database (SQLite, or the PostgreSQL server with
// PERSONNEL_TEST_ENGINE=pg), driven offscreen: a new decree pre-filled from
// the latest one, its pay items computed, one amount adjusted, saved with its
// companion row and items and shown on top with its totals; the refusals of
// a save in their order; older decrees and decrees with computed pay kept as
// they are; withdrawing a decree; pay computed after the closed month.

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "db/connection.h"
#include "decrees/decreerules.h"
#include "decrees/frmhokm.h"
#include "security/access.h"
#include "session/globals.h"
#include "session/accessitems.h"
#include "session/rights.h"
#include "tests/support/keyboard.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"
#include "tools/demo.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Picks the combo entry whose item data equals the value; an invalid QVariant selects index 0,
// which the save check later in this file treats as an empty choice. A failed check marks the test
// failed and returns from this helper only.
void setCombo(FrmHokm &w, const QString &field, const QVariant &value)
{
    auto *c = qobject_cast<QComboBox *>(w.fieldControl(field));
    QVERIFY2(c, qPrintable(field));
    // findData returns -1 when no entry carries the value, so a code missing from the combo's list
    // is reported with the field name and the wanted value.
    const int at = value.isValid() ? c->findData(value) : 0;
    QVERIFY2(at >= 0, qPrintable(field + QLatin1Char('=') + value.toString()));
    c->setCurrentIndex(at);
}

// Selecting all and pressing Delete before typing makes the typed text replace what the pre-fill
// put there instead of being appended to it.
void setText(FrmHokm &w, const QString &field, const QString &text)
{
    auto *e = qobject_cast<QLineEdit *>(w.fieldControl(field));
    QVERIFY2(e, qPrintable(field));
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    TypeText(e, text);
}

// Takes the date in the stored form the tests build elsewhere, the year string followed by month
// and day (for example the year and "1229").
void setDate(FrmHokm &w, const QString &field, const QString &stored)
{
    auto *d = qobject_cast<ShamsiD *>(w.fieldControl(field));
    QVERIFY2(d, qPrintable(field));
    d->setDateText(stored);
}

// Returns the grid row whose ColId cell holds the given item code, compared as integers, or -1
// when the item is not listed. The first match wins.
int rowOfItem(QTableWidget *grid, int item)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, FrmHokm::ColId)->text().toInt() == item)
            return r;
    return -1;
}

} // namespace

// The tests share one demo database for the whole run. Different tests pass different nth values
// to activeEmployee so that their writes fall on different employees.
class TestFrmHokm : public QObject {
    Q_OBJECT
    std::unique_ptr<RecordingPrompts> m_prompts;

    // Owns the database target; the connection in Globals is opened from it and is dropped before
    // it in cleanupTestCase.
    std::unique_ptr<TestTarget> m_t;
    // Borrowed from Globals().MainConnection and valid until cleanupTestCase resets that pointer.
    Connection *m_c = nullptr;
    // Filled by the message hook in initTestCase. Tests clear it before the step they check and
    // then read entry 0.
    QStringList m_messages;
    QStringList m_questions;
    // Returned to every question the form asks. init sets it back to true, so a test that answers
    // No sets it just before the save concerned.
    bool m_answer = true;
    // The current Shamsi year as digits. Month, day or "/" is appended to it to build stored
    // dates, closed months and decree numbers.
    QString m_year;

    // A NULL result, such as MIN over no rows, converts to 0 through toLongLong.
    qint64 count(const QString &sql, const QVariantList &binds = {}) { return m_c->scalar(sql, binds).toLongLong(); }

    // An active employee whose latest decree is the demo's yearly one.
    qint64 activeEmployee(int nth = 0)
    {
        // Restricts to active employees in a payroll employment type whose salary decree
        // (IsPersonel = 0) starts on the first day of this year and who have at least two salary
        // decrees. The older decree is what newDecreePrefilledAdjustedAndSaved tries to edit.
        const RowSet r = m_c->rows(QStringLiteral("SELECT a.PersonelID FROM Ahkam a INNER JOIN personel p ON p.Personelid = a.PersonelID "
                                                  "INNER JOIN Stekhdam s ON s.stekhdamid = a.StekhdamID "
                                                  "WHERE p.Status = 1 AND a.IsPersonel = 0 AND s.InPayroll = 1 AND a.DateStart = ? "
                                                  "AND (SELECT COUNT(*) FROM Ahkam b WHERE b.PersonelID = a.PersonelID AND b.IsPersonel = 0) >= 2 "
                                                  "ORDER BY a.PersonelID"),
                                   {m_year + QStringLiteral("0101")});
        // nth indexes the rows in PersonelID order.
        return r.value(nth, 0).toLongLong();
    }

    // Fills what a new decree still needs after the pre-fill.
    void completeNewDecree(FrmHokm &w, const QString &start)
    {
        // The end date is set after the start so that leaveEndDate compares it against the new
        // start. Calling leaveEndDate is the path that empties an end earlier than the start.
        setDate(w, QStringLiteral("DateStart"), start);
        setDate(w, QStringLiteral("DateEnd"), m_year + QStringLiteral("1229"));
        w.leaveEndDate();
        // Kind 4 has to be offered in the HokmType list, or setCombo reports the field.
        setCombo(w, QStringLiteral("HokmType"), 4);
    }

private Q_SLOTS:
    // Setup order matters: the target is initialised and filled with 40 demo employees before the
    // personnel connection is opened and stored in Globals, and the decree procedures are
    // registered on that open connection.
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        // The program's access items are registered before the sample users
        // (2 every right, 3 view only, 4 view and add) are given theirs.
        m_t->init(QStringLiteral("admin-pass"), AllAccessItems());
        DemoOptions o;
        o.employees = 40;
        FillDemoData(m_t->target(), o);
        Globals().MainConnection = m_t->open(DatabaseKind::Personnel);
        // User 2 and this name are what the saved decree records in userid_name, checked as "2 _
        // آزمون" further down.
        Globals().CurrentUserId = 2;
        Globals().CurrentUserName = QStringLiteral("آزمون");
        m_c = Globals().MainConnection.get();
        RegisterDecreeProcedures();
        // Most tests run as super user so that rights do not block the commands.
        // ordinaryUsersByTheirRights turns this off for its own rows and back on afterwards.
        AccessList::instance().IsSuperUser = true;
        // Taken from CalendarToday, so the dates the tests build fall in the year current when
        // they run.
        m_year = QString::number(ShamsiFromQDate(CalendarToday()).year);
        m_prompts = std::make_unique<RecordingPrompts>();
        // Every message is recorded and answered with AnswerOk, so no dialog waits for input.
        m_prompts->onMessage = [this](const QString &text, int, const QString &) {
            m_messages << text;
            return AnswerOk;
        };
        // Questions are recorded and answered with m_answer, which lets a test take the No branch
        // and then the Yes branch of the same save.
        m_prompts->onQuestion = [this](const QString &text, const QString &) {
            m_questions << text;
            return m_answer;
        };
    }

    void cleanupTestCase()
    {
        // Teardown reverses the setup: hooks, super user flag, connection, then the target.
        m_prompts.reset();
        AccessList::instance().IsSuperUser = false;
        Globals().MainConnection.reset();
        m_t.reset();
    }

    // Runs before each test function. It resets the recorded prompts and the answer, and opens the
    // closed month, so a month closed by an earlier test cannot refuse this test's saves.
    void init()
    {
        m_messages.clear();
        m_questions.clear();
        m_answer = true;
        // m_c stays null when initTestCase stopped before opening the connection.
        if (m_c)
            m_c->exec(QStringLiteral("UPDATE Initial SET CloseMonth = ''"));
    }

    // Ordinary users work by the rights they were given, with no super user
    // involved: all rights issue a decree, view only sees decrees and changes
    // nothing, view and add adds but neither edits nor withdraws.
    void ordinaryUsersByTheirRights_data()
    {
        QTest::addColumn<int>("user");
        // The three flags follow the order of the commands list in the test: CmdNew, CmdEdit,
        // CmdDelete.
        QTest::addColumn<QList<bool>>("enabled"); // new, edit, delete
        QTest::newRow("user 2: every right") << 2 << QList<bool>{true, true, true};
        QTest::newRow("user 3: view only") << 3 << QList<bool>{false, false, false};
        QTest::newRow("user 4: view and add") << 4 << QList<bool>{true, false, false};
    }

    // Loads the real rights of the given user from the common database in place of the super user
    // flag, then checks which command buttons the form enables for them.
    void ordinaryUsersByTheirRights()
    {
        QFETCH(int, user);
        QFETCH(QList<bool>, enabled);
        AccessList &access = AccessList::instance();
        access.IsSuperUser = false;
        auto common = m_t->open(DatabaseKind::Common);
        // The 1 passed after the user is kept exactly as shown.
        QVERIFY(RefreshAccess(access, *common, ApplicationNumber, user, 1));
        {
            // The inner scope destroys the form before the rights are cleared and the super user
            // flag restored.
            FrmHokm w;
            w.show();
            const qint64 person = activeEmployee(6);
            QVERIFY(w.chooseEmployee(person));
            const QList<int> commands{int(CmdNew), int(CmdEdit), int(CmdDelete)};
            for (int i = 0; i < commands.size(); ++i)
                QCOMPARE(w.decrees().commandButton(commands.at(i))->isEnabled(), enabled.at(i));
            if (enabled.at(0)) {
                const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ?"), {person});
                QTest::mouseClick(w.decrees().commandButton(CmdNew), Qt::LeftButton);
                completeNewDecree(w, m_year + QStringLiteral("1101"));
                QVERIFY2(w.decrees().Save(), qPrintable(m_messages.join(QLatin1Char('|'))));
                // One save writes two Ahkam rows for the employee, the salary decree and its
                // companion row.
                QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ?"), {person}), before + 2);
                // Withdrawn again for the next row of the table.
                m_c->exec(QStringLiteral("DELETE FROM MazayaAhkam WHERE AhkamId IN (SELECT AhkamId FROM Ahkam WHERE PersonelID = ? AND DateStart = ?)"),
                          {person, m_year + QStringLiteral("1101")});
                m_c->exec(QStringLiteral("DELETE FROM Ahkam WHERE PersonelID = ? AND DateStart = ?"), {person, m_year + QStringLiteral("1101")});
            }
        }
        access.clear();
        access.IsSuperUser = true;
    }

    // Checks the browse view of one employee: the row count, the current (newest) decree, its
    // stored items and totals. It then checks the employee search and the inactive list.
    void listsSalaryDecreesNewestFirstWithTotals()
    {
        FrmHokm w;
        QCOMPARE(w.decrees().DataRows(), 0); // nobody chosen yet
        const qint64 person = activeEmployee();
        QVERIFY(person > 0);
        QVERIFY(w.chooseEmployee(person));
        // Only rows with IsPersonel = 0 are listed, so the companion rows written beside salary
        // decrees do not appear.
        QCOMPARE(w.decrees().DataRows(), int(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND IsPersonel = 0"), {person})));
        // The current row after choosing is this year's first-day decree, which activeEmployee's
        // query picks as the latest one.
        QCOMPARE(w.decrees().Fields(QStringLiteral("DateStart"))->Value().toString(), m_year + QStringLiteral("0101"));
        const qint64 id = w.decrees().Fields(QStringLiteral("AhkamId"))->Value().toLongLong();
        QCOMPARE(w.storedItems().DataRows(), int(count(QStringLiteral("SELECT COUNT(*) FROM MazayaAhkam WHERE AhkamId = ?"), {id})));
        // The total is the sum of the stored amounts, formatted by FormatThousands. The check for
        // a comma below requires that sum to reach at least a thousand.
        QCOMPARE(w.totalLabel()->text(), FormatThousands(m_c->scalar(QStringLiteral("SELECT SUM(RiyalMazaya) FROM MazayaAhkam WHERE AhkamId = ?"), {id})));
        QVERIFY(w.totalLabel()->text().contains(QLatin1Char(',')));
        QCOMPARE(w.baseTotalLabel()->text(),
                 FormatThousands(m_c->scalar(QStringLiteral("SELECT RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ? AND MazayaId = 1"), {id})));
        // The pay grid is shown only while a decree is being added or edited.
        QVERIFY(w.payGrid()->isHidden());
        // Part of the family name typed with Arabic letters finds the employee.
        const RowSet someone = m_c->rows(QStringLiteral("SELECT Personelid, PersonelFamily FROM personel WHERE Status = 1 AND "
                                                        "(PersonelFamily LIKE ? OR PersonelFamily LIKE ?) ORDER BY Personelid LIMIT 1"),
                                         {QStringLiteral("%\u06CC%"), QStringLiteral("%\u06A9%")});
        QVERIFY(!someone.isEmpty());
        const qint64 wanted = someone.value(0, 0).toLongLong();
        QString typed = someone.value(0, 1).toString();
        typed.replace(QChar(0x06CC), QChar(0x064A)).replace(QChar(0x06A9), QChar(0x0643));
        QVERIFY(typed != someone.value(0, 1).toString());
        QLineEdit *edit = w.employeeCombo()->lineEdit();
        edit->clear();
        // Each character goes in as a key press that carries only its text, so the completer
        // filters as it does while a user types.
        for (QChar c : typed) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
        QCompleter *completer = w.employeeCompleter();
        QVERIFY(completer->completionCount() >= 1);
        bool found = false;
        for (int i = 0; i < completer->completionCount() && !found; ++i) {
            completer->setCurrentRow(i);
            const QModelIndex at = completer->currentIndex();
            // The completer's current index belongs to its proxy model, so it is mapped back to
            // the source row. That row matches the combo's row, whose item data is the employee
            // id.
            const int row = qobject_cast<const QAbstractProxyModel *>(at.model())->mapToSource(at).row();
            found = w.employeeCombo()->itemData(row).toLongLong() == wanted;
        }
        QVERIFY(found);

        // The inactive list holds other people.
        w.setShowInactive(true);
        // With inactive shown, the combo holds exactly the Status = 0 employees, so the active
        // employee chosen above is no longer found.
        QCOMPARE(w.employeeCombo()->count(), int(count(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Status = 0"))));
        QCOMPARE(w.employeeCombo()->findData(person), -1);
    }

    // Walks through adding a decree from the keyboard and mouse: pre-fill, pay grid, typing one
    // amount into a cell, saving, and the stored result.
    void newDecreePrefilledAdjustedAndSaved()
    {
        FrmHokm w;
        w.resize(1200, 800);
        w.show();
        w.activateWindow();
        // The window must be active for the clicks and key presses on the grid to reach its cell
        // editor.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const qint64 person = activeEmployee(1);
        QVERIFY(w.chooseEmployee(person));
        // Read before AddNew so the pre-filled values can be compared with the newest salary
        // decree.
        const RowSet latest = m_c->rows(QStringLiteral("SELECT AhkamId, DepID, SectionID, StekhdamID, Rotbeh, JobID, Paye FROM Ahkam "
                                                       "WHERE PersonelID = ? AND IsPersonel = 0 ORDER BY DateStart DESC LIMIT 1"),
                                        {person});
        QVERIFY(w.decrees().AddNew());
        // The top strip is disabled while adding, so the employee cannot change under an unsaved
        // decree.
        QVERIFY(!w.topStrip()->isEnabled());
        // Pre-filled from the latest decree; dates and kind are not copied.
        QCOMPARE(w.decrees().Fields(QStringLiteral("DepID"))->Value().toLongLong(), latest.value(0, 1).toLongLong());
        QCOMPARE(w.decrees().Fields(QStringLiteral("SectionID"))->Value().toLongLong(), latest.value(0, 2).toLongLong());
        QCOMPARE(w.decrees().Fields(QStringLiteral("StekhdamID"))->Value().toLongLong(), latest.value(0, 3).toLongLong());
        QCOMPARE(w.decrees().Fields(QStringLiteral("Rotbeh"))->Value().toLongLong(), latest.value(0, 4).toLongLong());
        QCOMPARE(w.decrees().Fields(QStringLiteral("JobID"))->Value().toLongLong(), latest.value(0, 5).toLongLong());
        QVERIFY(w.decrees().Fields(QStringLiteral("DateStart"))->Value().toString().isEmpty());
        QVERIFY(!w.payGrid()->isHidden());

        // The grid: every decree item, computed ones locked, the others open.
        QTableWidget *grid = w.payGrid();
        QVERIFY(grid->rowCount() >= 10);
        // Child is a computed item and must be locked; item 13 is the transport amount the clerk
        // may type.
        const int child = rowOfItem(grid, PayItemCode::Child), transport = rowOfItem(grid, 13), base = rowOfItem(grid, PayItemCode::BaseWage);
        QVERIFY(child >= 0 && transport >= 0 && base >= 0);
        QVERIFY(!(grid->item(child, FrmHokm::ColAmount)->flags() & Qt::ItemIsEditable));
        QVERIFY(grid->item(transport, FrmHokm::ColAmount)->flags() & Qt::ItemIsEditable);
        // The base item is carried over from the latest decree unchanged and shown with thousands
        // separators.
        QCOMPARE(grid->item(base, FrmHokm::ColAmount)->text(), // grouped by thousands as the totals are
                 FormatThousands(m_c->scalar(QStringLiteral("SELECT RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ? AND MazayaId = 1"), {latest.value(0, 0)})));

        const QString start = m_year + QStringLiteral("0901");
        completeNewDecree(w, start);
        QVERIFY(w.decrees().Fields(QStringLiteral("Hokm_No"))->Value().toString().isEmpty()); // given on save
        // The clerk types the transport amount into its cell.
        const QRect cell = grid->visualItemRect(grid->item(transport, FrmHokm::ColAmount));
        // A single click selects the cell and the double click opens its editor. QTRY waits until
        // that editor, a QLineEdit inside the grid, has focus.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()) && grid->isAncestorOf(QApplication::focusWidget()));
        // Ctrl+A selects the shown amount so the typed digits replace it.
        PressInFocus(Qt::Key_A, Qt::ControlModifier);
        TypeIntoFocus(QStringLiteral("777000"));
        PressInFocus(Qt::Key_Return);
        QTRY_COMPARE(grid->item(transport, FrmHokm::ColAmount)->text(), QStringLiteral("777,000")); // committed on the next turn of the loop
        QVERIFY2(w.decrees().Save(), qPrintable(m_messages.join(QLatin1Char('|'))));
        const QString number = w.decrees().Fields(QStringLiteral("Hokm_No"))->Value().toString();
        // The number given on save is the year followed by "/".
        QVERIFY(number.startsWith(m_year + QLatin1Char('/')));
        QVERIFY(w.topStrip()->isEnabled());
        QVERIFY(w.payGrid()->isHidden());

        // On top of the list, with its companion row and its items.
        QCOMPARE(w.decrees().Fields(QStringLiteral("DateStart"))->Value().toString(), start);
        const qint64 id = w.decrees().Fields(QStringLiteral("AhkamId"))->Value().toLongLong();
        // Two rows carry the new start date: the salary decree and its companion row.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND DateStart = ?"), {person, start}), qint64(2));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT Hokm_No FROM Ahkam WHERE AhkamId = ?"), {id}).toString(), number);
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT userid_name FROM Ahkam WHERE AhkamId = ?"), {id}).toString(), QStringLiteral("2 _ آزمون"));
        // The cell showed "777,000" but the stored amount is the plain number 777000.
        QCOMPARE(count(QStringLiteral("SELECT RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ? AND MazayaId = 13"), {id}), qint64(777000));
        QCOMPARE(count(QStringLiteral("SELECT RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ? AND MazayaId = 1"), {id}),
                 count(QStringLiteral("SELECT RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ? AND MazayaId = 1"), {latest.value(0, 0)}));
        QCOMPARE(w.totalLabel()->text(), FormatThousands(m_c->scalar(QStringLiteral("SELECT SUM(RiyalMazaya) FROM MazayaAhkam WHERE AhkamId = ?"), {id})));

        // The older decree can no longer be edited.
        QVERIFY(w.decrees().engine().setCurrentRow(1));
        m_messages.clear();
        QVERIFY(!w.decrees().Edit());
        QCOMPARE(m_messages.value(0), QStringLiteral(" به علت وجود حکمهايي بزرگتر از حکم جاري ، شما مجاز به ويرايش/حذف حکم نمي باشيد "));
        QCOMPARE(w.decrees().State(), int(StateBrowse));
    }

    // Triggers each save refusal separately, each time removing the previous cause before setting
    // up the next one, and checks the first message of each.
    void saveRefusalsInTheirOrder()
    {
        FrmHokm w;
        const qint64 person = activeEmployee(2);
        QVERIFY(w.chooseEmployee(person));
        QVERIFY(w.decrees().AddNew());
        const QString start = m_year + QStringLiteral("0901");
        completeNewDecree(w, start);
        // Read before the failed saves so the abort at the end can be checked to leave the list as
        // it was.
        const int before = w.decrees().DataRows();

        // Rotbeh is accepted as a whole number from 1 to 20. For example "5.5" fails the decimal
        // check, "0" the lower bound, "21" the upper bound, and "x" is rejected as not a number.
        const struct {
            const char *group;
            QString message;
        } groups[] = {
            {"5.5", QStringLiteral("گروه نبايد اعشاري باشد")},
            {"0", QStringLiteral("گروه نبايد كوچكتر از 1 باشد")},
            {"21", QStringLiteral("گروه نبايد بزرگتر از 20 باشد")},
            {"x", QStringLiteral("گروه وارد شده اشتباه است")},
        };
        for (const auto &g : groups) {
            m_messages.clear();
            setText(w, QStringLiteral("Rotbeh"), QLatin1String(g.group));
            QVERIFY(!w.decrees().Save());
            QCOMPARE(m_messages.value(0), g.message);
        }
        // "5.0" counts as whole, so later saves get past the Rotbeh checks.
        setText(w, QStringLiteral("Rotbeh"), QStringLiteral("5.0"));

        // Several empty fields in one message, the unit first.
        setCombo(w, QStringLiteral("DepID"), QVariant());
        setCombo(w, QStringLiteral("ActivityID"), QVariant());
        m_messages.clear();
        QVERIFY(!w.decrees().Save());
        QVERIFY(m_messages.value(0).startsWith(QStringLiteral("\nواحد  مورد نظر را انتخاب كنيد \nحوزه فعاليت پرسنل را تعيين نماييد")));
        // Repeating the save is refused again and leaves the form in Add, so nothing was written
        // in between.
        w.decrees().Save(); // refused again: nothing written meanwhile
        QCOMPARE(w.decrees().State(), int(StateAdd));
        w.decrees().command(CmdAbort);

        // Start before the hire date.
        QVERIFY(w.decrees().AddNew());
        completeNewDecree(w, start);
        // The real hire date is kept so it can be restored after the refusal, before the next
        // check uses this employee.
        const QString hire = EmployeeHireDate(*m_c, person);
        m_c->exec(QStringLiteral("UPDATE personel SET HireDate = ? WHERE Personelid = ?"), {m_year + QStringLiteral("1001"), person});
        m_messages.clear();
        QVERIFY(!w.decrees().Save());
        QCOMPARE(m_messages.value(0), QStringLiteral("تاريخ شروع حکم پرسنلي کوچکتر از تاريخ استخدام پرسنل مي باشد\nرکورد نمي تواند ذخيره گردد ."));
        m_c->exec(QStringLiteral("UPDATE personel SET HireDate = ? WHERE Personelid = ?"), {hire, person});

        // Work time of that month counted at another place of work.
        const qint64 section = w.decrees().Fields(QStringLiteral("SectionID"))->Value().toLongLong();
        // The lowest section id other than the decree's own, used as the other place of work.
        const qint64 other = count(QStringLiteral("SELECT MIN(sectionid) FROM section WHERE sectionid <> ?"), {section});
        // Karkard is keyed by month, start.left(6) being the year and month of the decree start.
        // Work time in another section that month refuses the save.
        m_c->exec(QStringLiteral("INSERT INTO Karkard (PersonelID, DateK, Sectionid) VALUES (?, ?, ?)"), {person, start.left(6), other});
        m_messages.clear();
        QVERIFY(!w.decrees().Save());
        QCOMPARE(m_messages.value(0), QStringLiteral("حكم جابجايي قابل ذخيره نميباشد .\n كاركرد پرسنل در تاريخ حكم، مربوط به مكان استقرار ديگري مي باشد ."));
        m_c->exec(QStringLiteral("DELETE FROM Karkard WHERE PersonelID = ?"), {person});

        // A closed month.
        m_c->exec(QStringLiteral("UPDATE Initial SET CloseMonth = ?"), {start.left(6)});
        m_messages.clear();
        QVERIFY(!w.decrees().Save());
        QCOMPARE(m_messages.value(0), QStringLiteral("تاريخ حکم کوچکتر از ماه محاسبه کارکرد است."));
        m_c->exec(QStringLiteral("UPDATE Initial SET CloseMonth = ''"));

        // An end before the start is emptied on leaving its box.
        setDate(w, QStringLiteral("DateEnd"), m_year + QStringLiteral("0801"));
        m_messages.clear();
        w.leaveEndDate();
        QCOMPARE(m_messages.value(0), QStringLiteral("تاريخ پايان كوچكتر از تاريخ شروع ميباشد."));
        QVERIFY(qobject_cast<ShamsiD *>(w.fieldControl(QStringLiteral("DateEnd")))->dateText().isEmpty());
        QVERIFY(w.decrees().Fields(QStringLiteral("DateEnd"))->Value().toString().isEmpty());

        w.decrees().command(CmdAbort);
        QCOMPARE(w.decrees().DataRows(), before);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND DateStart = ?"), {person, start}), qint64(0));
    }

    // Pay stored against a decree blocks editing and withdrawing it. Pay stored after the closed
    // month makes a new decree's save ask first and delete that pay only on Yes.
    void computedPayKeepsDecreesAndIsDeletedOnlyWithConsent()
    {
        FrmHokm w;
        const qint64 person = activeEmployee(3);
        QVERIFY(w.chooseEmployee(person));
        const qint64 latest = w.decrees().Fields(QStringLiteral("AhkamId"))->Value().toLongLong();

        // Pay computed with the decree: neither edited nor withdrawn.
        m_c->exec(QStringLiteral("INSERT INTO StoreHoghogh (ahkamid, PersonelId, MazayaId, ShDate, Mablagh) VALUES (?, ?, 1, ?, 1)"),
                  {latest, person, m_year + QStringLiteral("01")});
        for (int command : {int(CmdEdit), int(CmdDelete)}) {
            m_messages.clear();
            // command returns false when refused, and the same message is given for Edit and
            // Delete.
            QVERIFY(!w.decrees().command(command));
            QCOMPARE(m_messages.value(0), QStringLiteral(" به علت محاسبه حقوق با اين حكم، شما مجاز به ويرايش/حذف حکم نمي باشيد "));
        }
        m_c->exec(QStringLiteral("DELETE FROM StoreHoghogh WHERE PersonelId = ?"), {person});

        // Pay computed after the closed month: asked; No keeps everything.
        m_c->exec(QStringLiteral("UPDATE Initial SET CloseMonth = ?"), {m_year + QStringLiteral("07")});
        m_c->exec(QStringLiteral("INSERT INTO StoreHoghogh (PersonelId, MazayaId, ShDate, Mablagh) VALUES (?, 1, ?, 1), (?, 1, ?, 1)"),
                  {person, m_year + QStringLiteral("08"), person, m_year + QStringLiteral("10")});
        QVERIFY(w.decrees().AddNew());
        completeNewDecree(w, m_year + QStringLiteral("0901"));
        m_answer = false;
        // On No the save is refused and both pay rows stay.
        QVERIFY(!w.decrees().Save());
        QVERIFY(m_questions.last().startsWith(QStringLiteral("اين پرسنل در اين بازه تاريخي داراي حقوق محاسبه شده مي باشد")));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM StoreHoghogh WHERE PersonelId = ?"), {person}), qint64(2));
        // Yes: the decree is saved and that pay deleted, in one go.
        m_answer = true;
        QVERIFY2(w.decrees().Save(), qPrintable(m_messages.join(QLatin1Char('|'))));
        // On Yes one of the two pay rows is removed with the save; the month 08 row lies before
        // the decree's start in month 09.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM StoreHoghogh WHERE PersonelId = ?"), {person}), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND DateStart = ?"), {person, m_year + QStringLiteral("0901")}), qint64(2));

        // Withdrawing the new decree takes its companion and items with it.
        const qint64 id = w.decrees().Fields(QStringLiteral("AhkamId"))->Value().toLongLong();
        QVERIFY(count(QStringLiteral("SELECT COUNT(*) FROM MazayaAhkam WHERE AhkamId = ?"), {id}) > 0);
        m_questions.clear();
        // m_answer is still true from the save above, so the deletion question is confirmed. The
        // decree, its companion and its items all go.
        QVERIFY(w.decrees().DeleteRecord());
        QCOMPARE(m_questions.value(0), QStringLiteral("آيا مطمن به حذف جزييات مي باشيد ؟"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND DateStart = ?"), {person, m_year + QStringLiteral("0901")}), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM MazayaAhkam WHERE AhkamId = ?"), {id}), qint64(0));
    }

    // A table the checks read is gone (renamed by a careless upgrade): Edit
    // says so and stays in browsing; the window keeps working.
    void missingTableOnEditIsReported()
    {
        FrmHokm w;
        w.show();
        const qint64 person = activeEmployee(4);
        QVERIFY(w.chooseEmployee(person));
        // Renaming the table makes the queries the edit checks run against StoreHoghogh fail.
        m_c->exec(QStringLiteral("ALTER TABLE StoreHoghogh RENAME TO StoreHoghoghGone"));
        m_messages.clear();
        QToolButton *edit = w.decrees().commandButton(CmdEdit);
        QVERIFY(edit && edit->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton);
        // The name is restored right after the click, before any check, so later tests find the
        // table even when a check here fails.
        m_c->exec(QStringLiteral("ALTER TABLE StoreHoghoghGone RENAME TO StoreHoghogh"));
        // The failure is reported as exactly one message and the form stays in Browse.
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(w.decrees().State(), int(StateBrowse));
        // With the table back the same click edits.
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(w.decrees().State(), int(StateEdit));
        QVERIFY(w.decrees().command(CmdAbort));
    }

    void newEmployeeTakesTheValuesLastShown()
    {
        // A fixed id for an employee added here, who starts with no decrees.
        const qint64 fresh = 980001;
        m_c->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, HireDate, Status) VALUES (?, 'نرگس', 'احمدي', ?, 1)"),
                  {fresh, m_year + QStringLiteral("0101")});
        FrmHokm w;
        const qint64 person = activeEmployee(4);
        // The employee shown first supplies the unit and employment type that the new employee's
        // first decree takes.
        QVERIFY(w.chooseEmployee(person));
        const QVariant unit = w.decrees().Fields(QStringLiteral("DepID"))->Value();
        const QVariant type = w.decrees().Fields(QStringLiteral("StekhdamID"))->Value();
        QVERIFY(w.chooseEmployee(fresh));
        // The fresh employee has no decrees, so AddNew has no latest decree of their own to copy
        // from.
        QCOMPARE(w.decrees().DataRows(), 0);
        QVERIFY(w.decrees().AddNew());
        QCOMPARE(w.decrees().Fields(QStringLiteral("DepID"))->Value().toLongLong(), unit.toLongLong());
        QCOMPARE(w.decrees().Fields(QStringLiteral("StekhdamID"))->Value().toLongLong(), type.toLongLong());
        // Without any amount the user is asked; No keeps nothing.
        completeNewDecree(w, m_year + QStringLiteral("0201"));
        // Every amount is set to zero directly on the items, without the cell editor, so the save
        // finds no amount at all.
        for (int r = 0; r < w.payGrid()->rowCount(); ++r)
            w.payGrid()->item(r, FrmHokm::ColAmount)->setText(QStringLiteral("0"));
        m_answer = false;
        QVERIFY(!w.decrees().Save());
        QCOMPARE(m_questions.last(), QStringLiteral("هيچگونه ريالي براي اين حكم ثبت نشده است آيا ميخواهيد ادامه دهيد؟"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ?"), {fresh}), qint64(0));
        m_answer = true;
        QVERIFY2(w.decrees().Save(), qPrintable(m_messages.join(QLatin1Char('|'))));
        // On Yes both rows are written, but no item is stored, since every amount was zero.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ?"), {fresh}), qint64(2));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM MazayaAhkam m INNER JOIN Ahkam a ON a.AhkamId = m.AhkamId WHERE a.PersonelID = ?"), {fresh}),
                 qint64(0));
    }
    // Edits the latest decree: the kind list while editing, the rewritten items, and the companion
    // row that follows the change.
    void editingTheLatestDecreeRewritesItsItems()
    {
        FrmHokm w;
        const qint64 person = activeEmployee(5);
        QVERIFY(w.chooseEmployee(person));
        const qint64 id = w.decrees().Fields(QStringLiteral("AhkamId"))->Value().toLongLong();
        const QString start = w.decrees().Fields(QStringLiteral("DateStart"))->Value().toString();
        // Kinds no longer in use are not offered while editing; the decree keeps its own.
        const qint64 kind = w.decrees().Fields(QStringLiteral("HokmType"))->Value().toLongLong();
        // Any second kind different from the decree's own, so one disabled kind is kept and the
        // other dropped.
        const qint64 otherKind = kind == 5 ? 6 : 5;
        m_c->exec(QStringLiteral("UPDATE KindHokm SET KH_Status = 0 WHERE pkid IN (?, ?)"), {kind, otherKind});
        QVERIFY(w.decrees().Edit());
        auto *kinds = qobject_cast<QComboBox *>(w.fieldControl(QStringLiteral("HokmType")));
        // The list loaded at Edit still offers the disabled kind. It is reloaded when the combo
        // gets focus.
        QVERIFY(kinds->findData(otherKind) >= 0);
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(kinds, &focus);
        // After focus the disabled other kind is gone, while the decree's own disabled kind stays
        // selected and in the field.
        QCOMPARE(kinds->findData(otherKind), -1);
        QCOMPARE(kinds->currentData().toLongLong(), kind);
        QCOMPARE(w.decrees().Fields(QStringLiteral("HokmType"))->Value().toLongLong(), kind);
        // Sets every kind back to in use, not just the two changed above.
        m_c->exec(QStringLiteral("UPDATE KindHokm SET KH_Status = 1"));
        const int transport = rowOfItem(w.payGrid(), 13);
        QVERIFY(transport >= 0);
        w.payGrid()->item(transport, FrmHokm::ColAmount)->setText(QStringLiteral("123456"));
        setText(w, QStringLiteral("HokmDes"), QStringLiteral("اصلاح ایاب و ذهاب"));
        QVERIFY2(w.decrees().Save(), qPrintable(m_messages.join(QLatin1Char('|'))));
        QVERIFY(kinds->findData(otherKind) >= 0); // the full list again after the save
        // The saved kind is unchanged even though it was disabled during the edit.
        QCOMPARE(count(QStringLiteral("SELECT HokmType FROM Ahkam WHERE AhkamId = ?"), {id}), kind);
        QCOMPARE(count(QStringLiteral("SELECT RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ? AND MazayaId = 13"), {id}), qint64(123456));
        // The companion follows its salary decree.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND DateStart = ? AND HokmDes = ?"),
                       {person, start, QStringLiteral("اصلاح ایاب و ذهاب")}),
                 qint64(2));

        // The amount column takes digits only.
        QStyleOptionViewItem option;
        // A standalone editor from the amount column's delegate, created with an empty index. The
        // unique_ptr deletes it when the test ends.
        std::unique_ptr<QWidget> editor(w.payGrid()->itemDelegateForColumn(FrmHokm::ColAmount)->createEditor(w.payGrid(), option, QModelIndex()));
        auto *e = qobject_cast<QLineEdit *>(editor.get());
        QVERIFY(e);
        // Letters and the dot are refused, so "12a.5" leaves "125".
        QTest::keyClicks(e, QStringLiteral("12a.5"));
        QCOMPARE(e->text(), QStringLiteral("125"));
    }

    void postPermanenceOfferedAtItsSite()
    {
        // The site written as a clerk may type it: the same site.
        m_c->exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = ' zpersonal' WHERE LOWER(PreferenceKey) = LOWER('AppName_personnel')"));
        const qint64 person = 980101;
        m_c->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, HireDate, Status) VALUES (?, 'حسن', 'موسوي', '13900101', 1)"),
                  {person});
        // The old decree starts 400 days before today, and that gap appears in the question.
        const QString today = TodayShamsi(QStringLiteral("LONG"));
        const QString first = ShamsiSubtractDays(today, 400, QStringLiteral("LONG"));
        // The lowest salary decree in a payroll employment type serves as a model; its columns are
        // copied into the first decree of the new employee.
        const qint64 model = count(QStringLiteral("SELECT MIN(a.AhkamId) FROM Ahkam a INNER JOIN Stekhdam s ON s.stekhdamid = a.StekhdamID "
                                                  "WHERE a.IsPersonel = 0 AND s.InPayroll = 1"));
        m_c->exec(QStringLiteral("INSERT INTO Ahkam (PersonelID, DateStart, DateEnd, DateSodoor, HokmType, DepID, ActivityID, JobID, SectionID, StekhdamID, "
                                 "Rotbeh, Rotbeh_New, Paye, IsPersonel) "
                                 "SELECT ?, ?, '', ?, HokmType, DepID, ActivityID, JobID, SectionID, StekhdamID, Rotbeh, Rotbeh_New, Paye, 0 FROM Ahkam WHERE AhkamId = ?"),
                  {person, first, first, model});
        // The new employee has only the decree just inserted, so this scalar is its id.
        const qint64 old = count(QStringLiteral("SELECT AhkamId FROM Ahkam WHERE PersonelID = ?"), {person});
        WritePayItems(*m_c, old, {{1, QStringLiteral("30000000")}, {8, QStringLiteral("150010")}});

        FrmHokm w;
        QVERIFY(w.chooseEmployee(person));
        QVERIFY(w.decrees().AddNew());
        completeNewDecree(w, today);
        // Item 8 is carried into the new decree from the old one's stored amount, shown grouped.
        QCOMPARE(w.payGrid()->item(rowOfItem(w.payGrid(), 8), FrmHokm::ColAmount)->text(), QStringLiteral("150,010"));
        QVERIFY2(w.decrees().Save(), qPrintable(m_messages.join(QLatin1Char('|'))));
        // The question is confirmed, because m_answer is true. The message then names the employee
        // as shown in the combo, and the amount is stored as item 9.
        QVERIFY(m_questions.value(0).startsWith(QStringLiteral("از دريافت حق پست پرسنل ")));
        QVERIFY(m_questions.value(0).contains(QStringLiteral("  400 روز مي گذرد. \nآيا مايل به برقراري ماندگاري پست مي باشيد ؟")));
        QVERIFY(m_messages.contains(QStringLiteral(" ماندگاري پست ") + w.employeeCombo()->currentText() + QStringLiteral(" مقدار 7500  ريال منظور گشت .")));
        const qint64 id = w.decrees().Fields(QStringLiteral("AhkamId"))->Value().toLongLong();
        QCOMPARE(count(QStringLiteral("SELECT RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ? AND MazayaId = 9"), {id}), qint64(7500));
        // The preference is cleared so later runs do not take this site.
        m_c->exec(QStringLiteral("UPDATE Preferences SET PrefVarCharValue = NULL WHERE LOWER(PreferenceKey) = LOWER('AppName_personnel')"));
    }
};

// QTEST_MAIN builds the QApplication the widgets need and runs every private slot in order. The
// moc include follows because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFrmHokm)
#include "tst_frmhokm.moc"
