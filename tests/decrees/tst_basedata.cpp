// The decree code tables and base pay on a demo database (SQLite, or the
// PostgreSQL server with PERSONNEL_TEST_ENGINE=pg), used by an ordinary user
// with every right: a decree kind and the six signatures typed into their
// grids reach the printed decree; the standard-description picker puts the
// chosen text into the decree being edited; the job allowance rule; the
// base-pay report's totals row, summed by hand, kept across a refresh.

#include "calendar/shamsi.h"
#include "db/connection.h"
#include "decrees/basedatarules.h"
#include "decrees/frmbasedata.h"
#include "decrees/frmbasepay.h"
#include "decrees/frmhokm.h"
#include "report/reportexport.h"
#include "reports/rpthokm.h"
#include "security/access.h"
#include "session/accessitems.h"
#include "session/globals.h"
#include "session/rights.h"
#include "tests/support/keyboard.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"
#include "tools/demo.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Finds the column by field name through GridColumnOf, so the checks do not depend on the grid's
// column order.
QString shown(QTableView *view, int row, const QString &field)
{
    return view->model()->index(row, GridColumnOf(view, field)).data(Qt::DisplayRole).toString();
}

} // namespace

// Every test function shares one demo database and one connection, so rows added by one test stay
// visible to the tests after it.
class TestBaseData : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    // Borrowed from Globals().MainConnection, which owns it; it stays valid until cleanupTestCase
    // resets that pointer.
    Connection *m_c = nullptr;
    std::unique_ptr<RecordingPrompts> m_prompts;
    // Holds the text of every message shown through the prompts; init empties it before each test.
    QStringList m_messages;
    // Holds the exported PDF and is removed together with the test object.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init(u"admin-pass"_s, AllAccessItems());
        DemoOptions o;
        // Twelve sample employees are enough to give the later queries an employee who already has
        // decrees.
        o.employees = 12;
        FillDemoData(m_t->target(), o);
        Globals().MainConnection = m_t->open(DatabaseKind::Personnel);
        m_c = Globals().MainConnection.get();
        // User id 2 is the same user whose rights RefreshAccess loads below.
        Globals().CurrentUserId = 2;
        Globals().CurrentUserName = u"كاربر آزمون"_s;
        RegisterDecreeProcedures();
        // User 2 of the sample data: every right, not a super user.
        auto common = m_t->open(DatabaseKind::Common);
        AccessList &access = AccessList::instance();
        // Super-user status is cleared before loading, so the rights come only from user 2's
        // access rows. The Preferences check confirms they were loaded before any screen opens.
        access.IsSuperUser = false;
        QVERIFY(RefreshAccess(access, *common, ApplicationNumber, 2, 1));
        QCOMPARE(GetAccessRight(u"Preferences"_s), 15);
        m_prompts = std::make_unique<RecordingPrompts>();
        // Every message is recorded and answered OK, and questions are answered yes, so no modal
        // dialog stops the test.
        m_prompts->onMessage = [this](const QString &text, int, const QString &) {
            m_messages << text;
            return AnswerOk;
        };
        m_prompts->answer = true;
    }

    void cleanupTestCase()
    {
        // Teardown runs in reverse dependency order: the prompts go first, then the access list,
        // then the connection opened from m_t, and m_t last.
        m_prompts.reset();
        AccessList::instance().clear();
        Globals().MainConnection.reset();
        m_t.reset();
    }

    // Clears messages, so each test's failure text and message checks see only its own messages.
    void init() { m_messages.clear(); }

    // A new decree kind and the signatures, typed into their grids, are on
    // the decree printed from the editor.
    void kindAndSignaturesReachThePrintedDecree()
    {
        const QString kindName = u"ارتقاي آزمايشي"_s;
        {
            FrmKindHokm w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTableView *view = w.kinds().Grid();
            view->setFocus();
            // Insert puts the kinds grid into add state, and the new row is typed at index
            // DataRows(), read after the key press.
            PressInFocus(Qt::Key_Insert);
            QCOMPARE(w.kinds().State(), int(StateAdd));
            const int row = w.kinds().DataRows();
            TypeInGridCell(view, row, u"kindhokm"_s, kindName);
            view->setFocus();
            // Ctrl+S saves the row. If it is refused, the state stays in add and the recorded
            // messages explain why.
            PressInFocus(Qt::Key_S, Qt::ControlModifier);
            QVERIFY2(w.kinds().State() == StateBrowse, qPrintable(m_messages.join(u'|')));
        }
        const qint64 kind = m_c->scalar(u"SELECT pkid FROM KindHokm WHERE kindhokm = ?"_s, {kindName}).toLongLong();
        QVERIFY(kind > 0);
        // The kind must also be the newest pkid, which rules out an older row with the same name
        // being the one found.
        QCOMPARE(m_c->scalar(u"SELECT MAX(pkid) FROM KindHokm"_s).toLongLong(), kind);

        // The six rows in key order; names and titles typed.
        const QStringList typed{u"بهرام نادري"_s, u"مدير منابع انساني"_s, u"ژاله فرهادي"_s, u"معاون مالي"_s, u"كامران توكلي"_s, u"مديرعامل"_s};
        {
            frmEmza w;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            CXDataView &dv = w.signatures();
            QCOMPARE(dv.DataRows(), 6);
            QTableView *view = dv.Grid();
            // The New command is hidden, so the six rows are fixed and can only be edited.
            QCOMPARE(dv.commandButton(CmdNew)->isVisible(), false);
            const QStringList keys = DecreeSignatureKeys();
            for (int r = 0; r < 6; ++r)
                QCOMPARE(shown(view, r, u"PreferenceKey"_s).toLower(), keys.at(r).toLower());
            for (int r = 0; r < 6; ++r) {
                // The cell is clicked first, so F2 opens editing on row r and the save applies to
                // that row.
                ClickGridCell(view, r, u"PrefVarCharValue"_s);
                view->setFocus();
                PressInFocus(Qt::Key_F2);
                QCOMPARE(dv.State(), int(StateEdit));
                TypeInGridCell(view, r, u"PrefVarCharValue"_s, typed.at(r));
                view->setFocus();
                PressInFocus(Qt::Key_S, Qt::ControlModifier);
                QVERIFY2(dv.State() == StateBrowse, qPrintable(m_messages.join(u'|')));
            }
        }
        // A row of another key does not show on the screen.
        m_c->exec(u"INSERT INTO Preferences (PreferenceKey, PreDesc, PrefVarCharValue) VALUES ('NameEmza4', '', 'x')"_s);
        {
            frmEmza w;
            QCOMPARE(w.signatures().DataRows(), 6);
        }

        // A decree of that kind for an employee of the sample data, printed
        // as the editor's button prints it.
        const qint64 person = m_c->scalar(u"SELECT MIN(PersonelID) FROM Ahkam WHERE IsPersonel = 0"_s).toLongLong();
        const qint64 latest = m_c->scalar(u"SELECT AhkamId FROM Ahkam WHERE PersonelID = ? AND IsPersonel = 0 ORDER BY DateStart DESC, AhkamId DESC LIMIT 1"_s,
                                          {person}).toLongLong();
        // Giving that decree the new kind is what puts the kind name on the print.
        m_c->exec(u"UPDATE Ahkam SET HokmType = ? WHERE AhkamId = ?"_s, {kind, latest});
        std::unique_ptr<Report> report = MakeEditorDecreePrint(*m_c, latest, ReadDecreePrintSettings(*m_c));
        QVERIFY(report->run());
        const QString pdf = m_dir.filePath(u"decree.pdf"_s);
        QString error;
        QVERIFY2(ExportReportPdf(report->pages(), pdf, &error), qPrintable(error));
        const QString text = PdfPageText(pdf, 1);
        // Every typed name and title, plus the kind name, must appear on page one, each compared
        // in the form PdfNormalised gives.
        for (const QString &t : typed + QStringList{kindName})
            QVERIFY2(text.contains(PdfNormalised(t)), qPrintable(t));
    }

    // "..." on the decree editor: the picker's insert button replaces the
    // description with the row the user picked; from the menu it is hidden.
    void pickerInsertsTheChosenDescription()
    {
        // Two active descriptions are added, and the second is expected to be the last grid row
        // picked below.
        m_c->exec(u"INSERT INTO SHarhHokm (SharhHokm, SharhStatus) VALUES (?, 1), (?, 1)"_s,
                  {u"به موجب مصوبه هيئت مديره"_s, u"در اجراي طرح طبقه بندي مشاغل"_s});
        {
            frmsharhHokm fromMenu;
            // Opened on its own, the picker hides its insert button; opened from the editor, it
            // shows it.
            QVERIFY(fromMenu.insertButton()->isHidden());
        }
        FrmHokm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Takes the lowest active employee with at least one decree, so chooseEmployee has a
        // record to land on.
        const qint64 person = m_c->scalar(u"SELECT MIN(p.Personelid) FROM personel p WHERE p.Status = 1 "
                                          "AND EXISTS (SELECT 1 FROM Ahkam a WHERE a.PersonelID = p.Personelid AND a.IsPersonel = 0)"_s).toLongLong();
        QVERIFY(w.chooseEmployee(person));
        QTest::mouseClick(w.decrees().commandButton(CmdNew), Qt::LeftButton);
        QCOMPARE(w.decrees().State(), int(StateAdd));
        auto *description = qobject_cast<QLineEdit *>(w.fieldControl(u"HokmDes"_s));
        QVERIFY(description);
        description->setFocus();
        // Text is typed first, so the check proves the picked row replaces it rather than being
        // appended.
        TypeText(description, u"متن قبلي"_s);
        auto *dots = w.findChild<QPushButton *>(u"Command1"_s);
        QVERIFY(dots);
        QTest::mouseClick(dots, Qt::LeftButton);
        frmsharhHokm *picker = w.findChild<frmsharhHokm *>();
        QVERIFY(picker);
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        QVERIFY(picker->insertButton()->isVisible());
        QTableView *view = picker->descriptions().Grid();
        const int last = picker->descriptions().DataRows() - 1;
        ClickGridCell(view, last, u"SharhHokm"_s);
        const QString chosen = shown(view, last, u"SharhHokm"_s);
        QCOMPARE(chosen, u"در اجراي طرح طبقه بندي مشاغل"_s);
        // QPointer turns null if the picker is deleted after insert; QTRY_VERIFY accepts either
        // deleted or hidden.
        QPointer<frmsharhHokm> guard(picker);
        QTest::mouseClick(picker->insertButton(), Qt::LeftButton);
        QCOMPARE(description->text(), chosen);
        QCOMPARE(w.decrees().Fields(u"HokmDes"_s)->Value().toString(), chosen);
        QTRY_VERIFY(!guard || !guard->isVisible());
        // Abort discards the new decree, so nothing from this test is saved.
        QTest::mouseClick(w.decrees().commandButton(CmdAbort), Qt::LeftButton);
    }

    // The job allowance: a percentage of the wage rounded to the even
    // neighbour, or a fixed amount, never both.
    void jobAllowance_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<double>("percent");
        QTest::addColumn<qint64>("fixed");
        QTest::addColumn<qint64>("wage");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<qint64>("allowance");
        // Worked rows: 7.5% of 1,000,010 is 75,000.75, which rounds to 75,001. 2.5 goes to the
        // even 2, 3.5 to 4, 12.25% of 200 (24.5) to 24, and 12.75% (25.5) to 26. When editing, 10%
        // of 9,000,000 gives 900,000.
        QTest::newRow("7.5% of 1,000,010") << false << 7.5 << qint64(0) << qint64(1000010) << false << qint64(75001);
        QTest::newRow("half, even below") << false << 2.5 << qint64(0) << qint64(100) << false << qint64(2);
        QTest::newRow("half, even above") << false << 3.5 << qint64(0) << qint64(100) << false << qint64(4);
        QTest::newRow("12.25% of 200") << false << 12.25 << qint64(0) << qint64(200) << false << qint64(24);
        QTest::newRow("12.75% of 200") << false << 12.75 << qint64(0) << qint64(200) << false << qint64(26);
        QTest::newRow("fixed only") << false << 0.0 << qint64(500000) << qint64(9000000) << false << qint64(500000);
        QTest::newRow("new row with both") << false << 10.0 << qint64(500000) << qint64(9000000) << true << qint64(0);
        QTest::newRow("edited row: percentage wins") << true << 10.0 << qint64(500000) << qint64(9000000) << false << qint64(900000);
    }
    void jobAllowance()
    {
        QFETCH(bool, editing);
        QFETCH(double, percent);
        QFETCH(qint64, fixed);
        QFETCH(qint64, wage);
        QFETCH(bool, refused);
        QFETCH(qint64, allowance);
        const JobWageDecision d = DecideJobWage(editing, percent, fixed, wage);
        QCOMPARE(d.refused, refused);
        // A refused decision has no meaningful allowance, so the amount is compared only when the
        // decision is accepted.
        if (!refused)
            QCOMPARE(d.allowance, allowance);
    }

    // The base-pay report by unit on a small fixture: two units (one below
    // the other), three active employees of which one's decree starts after
    // the date, one who has left. Totals by hand.
    void basePayTotalsRow()
    {
        // RETURNING gives the new unit ids, and the child unit is placed under the parent unit.
        const qint64 parent = m_c->scalar(u"INSERT INTO Departeman (depname, flaglife) VALUES (?, 1) RETURNING depid"_s, {u"اداره كل آزمون"_s}).toLongLong();
        const qint64 child = m_c->scalar(u"INSERT INTO Departeman (depname, ParentID, flaglife) VALUES (?, ?, 1) RETURNING depid"_s,
                                         {u"دفتر آزمون"_s, parent}).toLongLong();
        struct Person {
            qint64 id;
            int status;
            qint64 unit;
            const char16_t *start;
            qint64 base, housing;
        };
        // Expected in the report: 9101 (child unit) and 9102 (parent unit). 9103 has left, and
        // 9104's decree starts after the report date.
        const Person people[] = {{9101, 1, child, u"14010101", 1000000, 250000},
                                 {9102, 1, parent, u"14010101", 2000000, 0},
                                 {9103, 0, child, u"14010101", 5000000, 700000},
                                 {9104, 1, child, u"14990101", 3000000, 100000}};
        for (const Person &p : people) {
            m_c->exec(u"INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, Status, HireDate) VALUES (?, ?, ?, ?, '14000101')"_s,
                      {p.id, u"نام"_s, u"آزمون"_s, p.status});
            const qint64 id = m_c->scalar(u"INSERT INTO Ahkam (PersonelID, DateStart, HokmType, DepID, IsPersonel) VALUES (?, ?, 1, ?, 0) RETURNING AhkamId"_s,
                                          {p.id, QString::fromUtf16(p.start), p.unit}).toLongLong();
            m_c->exec(u"INSERT INTO MazayaAhkam (AhkamId, MazayaId, RiyalMazaya) VALUES (?, 1, ?)"_s, {id, p.base});
            // A housing row is inserted only when the amount is nonzero, so 9102 has none.
            if (p.housing)
                m_c->exec(u"INSERT INTO MazayaAhkam (AhkamId, MazayaId, RiyalMazaya) VALUES (?, 3, ?)"_s, {id, p.housing});
        }

        Frmrptbasehoghogh w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.option(0)->setFocus();
        QTest::keyClick(w.option(0), Qt::Key_Space);
        QVERIFY(w.option(0)->isChecked());
        QListWidget *list = w.choices();
        QListWidgetItem *mine = nullptr;
        // Finds the unit item whose UserRole holds the parent id.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toLongLong() == parent)
                mine = list->item(i);
        QVERIFY(mine);
        // None ticked: refused.
        QTest::mouseClick(w.okButton(), Qt::LeftButton);
        QCOMPARE(m_messages, QStringList{u"لطفا واحد هاي   مورد نظر خود  را انتخاب كنيد. "_s});
        list->scrollToItem(mine);
        // The item is clicked first so it becomes current, and Space then ticks it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(mine).center());
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(mine->checkState(), Qt::Checked);
        QTest::mouseClick(w.okButton(), Qt::LeftButton);
        frmBaseHoghogh *result = w.lastResult();
        QVERIFY(result);
        CXDataView &dv = result->result();
        DvFlexGrid &g = dv.FlexGrid();
        // 9101 and 9102 only, then the totals row.
        QCOMPARE(dv.DataRows(), 2);
        QCOMPARE(g.TextMatrix(1, 1), u"9101"_s);
        QCOMPARE(g.TextMatrix(2, 1), u"9102"_s);
        // Searches the header row from column 1 and returns -1 when no caption matches.
        auto captionColumn = [&g](const QString &caption) {
            for (int c = 1; c < g.Cols(); ++c)
                if (g.TextMatrix(0, c) == caption)
                    return c;
            return -1;
        };
        const int base = captionColumn(m_c->scalar(u"SELECT MazayaName FROM Mazaya WHERE MazayaId = 1"_s).toString());
        const int housing = captionColumn(m_c->scalar(u"SELECT MazayaName FROM Mazaya WHERE MazayaId = 3"_s).toString());
        const int total = captionColumn(u"جمع"_s);
        // All three columns must be at index 8 or later, because summing starts there.
        QVERIFY2(base >= 8 && housing >= 8 && total >= 8, qPrintable(QStringLiteral("%1 %2 %3 of %4").arg(base).arg(housing).arg(total).arg(g.Cols())));
        auto checkTotals = [&] {
            // Header row 0 and data rows 1–2 put the totals in row 3. Base is 1,000,000 +
            // 2,000,000 = 3,000,000, housing is 250,000 + 0, and the total is 3,250,000.
            QCOMPARE(result->totalsRow(), 3);
            QCOMPARE(g.rows(), 4);
            QCOMPARE(g.TextMatrix(3, 1), u"جمع كل"_s);
            QCOMPARE(g.TextMatrix(3, base), u"3,000,000"_s);
            QCOMPARE(g.TextMatrix(3, housing), u"250,000"_s);
            QCOMPARE(g.TextMatrix(3, total), u"3,250,000"_s);
            // Columns before the eighth are not summed.
            QCOMPARE(g.TextMatrix(3, 2), QString());
        };
        checkTotals();
        // The totals must come out the same after a refresh, neither lost nor added twice.
        result->refreshRows();
        checkTotals();
        delete result;
    }
};

// Creates the QApplication that the widget tests need.
QTEST_MAIN(TestBaseData)
#include "tst_basedata.moc"
