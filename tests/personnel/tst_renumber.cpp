// Renumbering an employee on a sample database (SQLite, or the PostgreSQL
// server with PERSONNEL_TEST_ENGINE=pg): the checks of the new number per
// site; an employee with decrees, contracts, documents and their scans, the
// sub-records and the logs moves to the new number everywhere; a failure in
// the last table leaves the old number everywhere; the window used with the
// keyboard by an ordinary user with the right to open it.

#include "db/connection.h"
#include "personnel/frmupdatepersonelid.h"
#include "personnel/renumber.h"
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
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Every column that holds a personnel number, by hand.
const QList<QPair<QString, QString>> kNumberColumns{
    {u"personel"_s, u"Personelid"_s},
    {u"personelPic"_s, u"PersonelId"_s},
    {u"UnActive"_s, u"PersonelID"_s},
    {u"Karkard"_s, u"PersonelID"_s},
    {u"TarfiTanbih"_s, u"Personelid"_s},
    {u"SavabeqTahsili"_s, u"PersonelID"_s},
    {u"SabeqehKAreQabli"_s, u"Personelid"_s},
    {u"Language"_s, u"Personelid"_s},
    {u"Amozeshi"_s, u"Personelid"_s},
    {u"Family"_s, u"Personelid"_s},
    {u"KasrMadarek"_s, u"personelId"_s},
    {u"Zamen"_s, u"personelId"_s},
    {u"Personel_Nationalities"_s, u"PN_PersonelID"_s},
    {u"Personel_Emails"_s, u"PE_PersonelID"_s},
    {u"Vision"_s, u"PersonelID"_s},
    {u"Sport"_s, u"PersonelID"_s},
    {u"TeachingExperience"_s, u"PersonelID"_s},
    {u"PersonelSkill"_s, u"PersonelID"_s},
    {u"PersonelPaper"_s, u"PersonelID"_s},
    {u"Personel_Characteristics"_s, u"PC_PersonelID"_s},
    {u"Personel_Language"_s, u"PL_PersonelID"_s},
    {u"PersonelMadarek"_s, u"PersonelID"_s},
    {u"Ahkam"_s, u"PersonelID"_s},
    {u"StoreHoghogh"_s, u"PersonelId"_s},
    {u"Garardad"_s, u"personelid"_s},
    {u"_LOG_Ahkam"_s, u"personelid"_s},
    {u"smslog"_s, u"personelid"_s},
    {u"GroupBannedPersonnel"_s, u"PersonelId"_s},
};

} // namespace

// Test fixture for renumbering an employee, run by Qt Test in declaration order. The checks_data
// rows cover the checks of the new number, failureLeavesTheOldNumber covers a failed renumber, and
// windowMovesEveryRow drives the window. The fixture shares one connection and one employee number
// across all of them.
class TestRenumber : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    // Borrowed from Globals().MainConnection. It stays valid until cleanupTestCase resets that
    // connection.
    Connection *m_c = nullptr;
    // Set once in initTestCase. windowMovesEveryRow moves it to 345 at its end, so the fixture
    // keeps following the same employee.
    qint64 m_person = 0;

    // A NULL scalar converts to 0, so an empty MIN() in initTestCase shows up as 0 and fails the
    // QVERIFY that follows.
    qint64 count(const QString &sql, const QVariantList &binds = {}) { return m_c->scalar(sql, binds).toLongLong(); }

    // Takes a snapshot, per table, of how many rows carry the given number. Comparing two
    // snapshots with QCOMPARE checks every table at once, and a difference names the table.
    QMap<QString, qint64> countsOf(qint64 id)
    {
        QMap<QString, qint64> out;
        for (const auto &c : kNumberColumns)
            out.insert(c.first, count(u"SELECT COUNT(*) FROM %1 WHERE %2 = ?"_s.arg(c.first, c.second), {id}));
        // Scans and properties have no number column of their own; they are reached through
        // PersonelMadarek.PMID. They count under a number only while their parent document row
        // carries it.
        out.insert(u"scans"_s, count(u"SELECT COUNT(*) FROM PersonelMadarekScan s JOIN PersonelMadarek m ON m.PMID = s.PersonelMadarekId "
                                     "WHERE m.PersonelID = ?"_s,
                                     {id}));
        out.insert(u"properties"_s, count(u"SELECT COUNT(*) FROM MadarekProperties p JOIN PersonelMadarek m ON m.PMID = p.personelMadrakId "
                                          "WHERE m.PersonelID = ?"_s,
                                          {id}));
        return out;
    }

    // Delete-then-insert leaves exactly one AppName_personnel row. The case-insensitive delete
    // also removes rows stored with the key in another case. The prefix is written to
    // PrefInt1Value.
    void setSite(const QString &site, const QVariant &prefix)
    {
        m_c->exec(u"DELETE FROM Preferences WHERE LOWER(PreferenceKey) = LOWER('AppName_personnel')"_s);
        m_c->exec(u"INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefInt1Value, PrefState) VALUES ('AppName_personnel', ?, ?, 1)"_s,
                  {site, prefix});
    }

    // Rows of every kind for the employee: what the sample data did not give.
    void giveEverything(qint64 id)
    {
        m_c->exec(u"INSERT INTO Karkard (PersonelID, DateK, S_Date) VALUES (?, '140301', '14030131')"_s, {id});
        m_c->exec(u"INSERT INTO personelPic (PersonelId, Pic) VALUES (?, ?)"_s, {id, QByteArray("\x89PNG....")});
        m_c->exec(u"INSERT INTO TarfiTanbih (Personelid, Date, FlagTaTOb, MOzoea) VALUES (?, '14020101', 1, 'تاخير')"_s, {id});
        m_c->exec(u"INSERT INTO Vision (PersonelID, VisionName, CreateDate) VALUES (?, 'مدير', '14020101')"_s, {id});
        // RETURNING PMID gives the new document's id, so the property and scan rows below hang off
        // this employee's document. MIN(KMID) takes any existing document kind.
        const qint64 pm = m_c->scalar(u"INSERT INTO PersonelMadarek (PersonelID, KindMadrakid, TahvilDate) "
                                      "VALUES (?, (SELECT MIN(KMID) FROM KindMadarek), '14020101') RETURNING PMID"_s,
                                      {id})
                              .toLongLong();
        m_c->exec(u"INSERT INTO MadarekProperties (personelMadrakId, Description) VALUES (?, 'x')"_s, {pm});
        m_c->exec(u"INSERT INTO PersonelMadarekScan (PersonelMadarekId, Scan, FileName, FileExtension) VALUES (?, ?, 'a', 'png')"_s,
                  {pm, QByteArray("\x89PNG....")});
        m_c->exec(u"INSERT INTO _LOG_Ahkam (personelid, ahkamid) VALUES (?, 1)"_s, {id});
        m_c->exec(u"INSERT INTO smslog (personelid, SmsDsc) VALUES (?, 'تولد')"_s, {id});
        // An existing CompanyID is kept; 5 is used only when it is NULL, so the subquery in the
        // next insert yields a company.
        m_c->exec(u"UPDATE Initial SET CompanyID = COALESCE(CompanyID, 5)"_s);
        m_c->exec(u"INSERT INTO GroupBannedPersonnel (Companyid, PersonelId, Pname) VALUES ((SELECT CompanyID FROM Initial), ?, 'x')"_s, {id});
        // Another firm's row of the same number stays as it is.
        m_c->exec(u"INSERT INTO GroupBannedPersonnel (Companyid, PersonelId, Pname) VALUES (9999, ?, 'y')"_s, {id});
    }

private Q_SLOTS:
    // The demo data is filled before the personnel connection is opened. The current user is set
    // to 4 with a name, and the window test later expects userid_name to be "4 _ " followed by
    // that name.
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init(u"admin-pass"_s, AllAccessItems());
        DemoOptions o;
        o.employees = 30;
        FillDemoData(m_t->target(), o);
        Globals().MainConnection = m_t->open(DatabaseKind::Personnel);
        m_c = Globals().MainConnection.get();
        Globals().CurrentUserId = 4;
        Globals().CurrentUserName = u"كاربر آزمون"_s;
        RegisterRenumberProcedure();
        // An employee with decrees, given a contract of its own.
        m_person = count(u"SELECT MIN(PersonelID) FROM Ahkam WHERE PersonelID > 1003"_s);
        QVERIFY(m_person > 0);
        // The insert supplies gararid itself as MAX+1; on an empty Garardad table this gives 1.
        m_c->exec(u"INSERT INTO Garardad (gararid, personelid, Sdate, edate) VALUES ((SELECT COALESCE(MAX(gararid), 0) + 1 FROM Garardad), ?, "
                  "'14020101', '14021229')"_s,
                  {m_person});
        giveEverything(m_person);
    }

    // The AccessList singleton is cleared because the window test changed it. The global
    // connection is released before the target it was opened from.
    void cleanupTestCase()
    {
        AccessList::instance().clear();
        Globals().MainConnection.reset();
        m_t.reset();
    }

    // The checks of the new number, per site.
    void checks_data()
    {
        // The site column is the AppName_personnel value and typed is the raw text entered. Each
        // row fills exactly one of ledger (the expected persTafzilyid of the plan) and message
        // (the expected refusal text). For example, 34567 at an ordinary site is left-padded to
        // ten digits, giving 0000034567, and the Persian digits ۳۴۵ are accepted as 345.
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ledger");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "" << "" << "لطفا شماره پرسنل مورد نظر خود را وارد کنيد .";
        QTest::newRow("zero") << "" << "000" << "" << "کد صفر قابل قبول نمي باشد";
        QTest::newRow("five digits at an ordinary site") << "" << "34567" << "0000034567" << "";
        QTest::newRow("persian digits") << "ZPERSONAL" << "۳۴۵" << "0000000345" << "";
        QTest::newRow("ten digits") << "" << "9876543210" << "9876543210" << "";
        QTest::newRow("eleven digits") << "" << "98765432101" << "" << "کد پرسنلي نمي تواند از 10 رقم بيشتر باشد";
        QTest::newRow("in use") << "" << "1002" << ""
                                << "کد پرسنلي انتخاب شده قابل تغيير نمي باشد . \nکد  وارد شده در سيستم وجود دارد . ";
        QTest::newRow("brune seven digits") << "BRUNEPERSONNEL" << "5121234" << "5120001234" << "";
        QTest::newRow("brune four digits") << "BRUNEPERSONNEL" << "1234" << "" << ".کد پرسنلي بايد هفت رقمي باشد ";
        QTest::newRow("wo five digits") << "WOPERSONNEL" << "51245" << "5127000045" << "";
        QTest::newRow("wo other branch") << "WOPERSONNEL" << "61245" << ""
                                         << " شروع کد پرسنلي مطابق با پيش فرض تعيين شده نمي باشد.  \nمقدار پيش فرض شعبه :512";
    }

    // RenumberCheck takes the old number as text plus the typed text and returns an optional
    // refusal and an optional plan. An absent one compares as an empty string, so a single row
    // checks both. Every row uses 512 as the prefix, and the site is reset afterwards.
    void checks()
    {
        QFETCH(QString, site);
        QFETCH(QString, typed);
        QFETCH(QString, ledger);
        QFETCH(QString, message);
        setSite(site, 512);
        const RenumberCheckResult r = RenumberCheck(*m_c, QString::number(m_person), typed);
        QCOMPARE(r.refusal ? r.refusal->text : QString(), message);
        QCOMPARE(r.plan ? r.plan->ledgerCode : QString(), ledger);
        setSite(QString(), 0);
    }

    // A failure in the last table the number moves to: nothing changed.
    void failureLeavesTheOldNumber()
    {
        const QMap<QString, qint64> before = countsOf(m_person);
        const QString ledger = m_c->scalar(u"SELECT persTafzilyid FROM personel WHERE Personelid = ?"_s, {m_person}).toString();
        // The forced failure goes on smslog because it is last in RenumberedLogColumns, so every
        // earlier table has already been updated when the error hits.
        QCOMPARE(RenumberedLogColumns().last().table, u"smslog"_s);
        // PostgreSQL needs a trigger function that raises; SQLite raises directly in the trigger
        // body with RAISE(ABORT).
        if (m_c->dialect().isServer()) {
            m_c->exec(u"CREATE FUNCTION forced_failure() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'forced'; END $$ LANGUAGE plpgsql"_s);
            m_c->exec(u"CREATE TRIGGER tr_forced BEFORE UPDATE ON smslog FOR EACH ROW EXECUTE FUNCTION forced_failure()"_s);
        } else {
            m_c->exec(u"CREATE TRIGGER tr_forced BEFORE UPDATE ON smslog BEGIN SELECT RAISE(ABORT, 'forced'); END"_s);
        }
        // The plan for 777 must be accepted first; RenumberEmployee is given that plan and the
        // user label.
        const RenumberCheckResult r = RenumberCheck(*m_c, QString::number(m_person), u"777"_s);
        QVERIFY(r.plan);
        bool thrown = false;
        try {
            RenumberEmployee(*m_c, *r.plan, u"4 _ x"_s);
        } catch (const DbError &) {
            thrown = true;
        }
        // The trigger is dropped before any assertion, because a failing QVERIFY returns from the
        // slot and would otherwise leave it in place for the window test.
        if (m_c->dialect().isServer()) {
            m_c->exec(u"DROP TRIGGER tr_forced ON smslog"_s);
            m_c->exec(u"DROP FUNCTION forced_failure()"_s);
        } else {
            m_c->exec(u"DROP TRIGGER tr_forced"_s);
        }
        QVERIFY(thrown);
        // Unchanged counts under the old number, nothing under 777, the same ledger code and no
        // renumber entry in _persLogs together show that every update done before the failure was
        // undone.
        QCOMPARE(countsOf(m_person), before);
        const QMap<QString, qint64> moved = countsOf(777);
        for (auto it = moved.cbegin(); it != moved.cend(); ++it)
            QVERIFY2(it.value() == 0, qPrintable(it.key()));
        QCOMPARE(m_c->scalar(u"SELECT persTafzilyid FROM personel WHERE Personelid = ?"_s, {m_person}).toString(), ledger);
        QCOMPARE(count(u"SELECT COUNT(*) FROM _persLogs WHERE ObjectCaption = ?"_s, {u"تغيير کد پرسنلي"_s}), 0);
    }

    // The window, as a clerk uses it: the employee picked by typing its
    // number, the new number typed with a stray letter and a leading zero.
    void windowMovesEveryRow()
    {
        // User 4 of the sample data: rights "3" (view and add), not a super user.
        auto common = m_t->open(DatabaseKind::Common);
        // Rights are refreshed from the common database for user 4 with IsSuperUser off, so only
        // the user's own rights apply. Bit 1 on mnuupdatepid must be set for the test to go on.
        AccessList &access = AccessList::instance();
        access.IsSuperUser = false;
        QVERIFY(RefreshAccess(access, *common, ApplicationNumber, 4, 1));
        QVERIFY(GetAccessFlags(u"mnuupdatepid"_s) & 1);

        // Each listed table must already hold rows, so a move that skipped one would show up in
        // the after-snapshot.
        const QMap<QString, qint64> before = countsOf(m_person);
        for (const QString &t : {u"Ahkam"_s, u"Garardad"_s, u"PersonelMadarek"_s, u"scans"_s, u"properties"_s, u"UnActive"_s,
                                 u"Family"_s, u"_LOG_Ahkam"_s, u"smslog"_s, u"GroupBannedPersonnel"_s, u"Karkard"_s})
            QVERIFY2(before.value(t) > 0, qPrintable(t));
        // The row under Companyid 9999 must exist, otherwise the later "-1" adjustment would prove
        // nothing.
        const qint64 otherFirm = count(u"SELECT COUNT(*) FROM GroupBannedPersonnel WHERE PersonelId = ? AND Companyid = 9999"_s, {m_person});
        QCOMPARE(otherFirm, 1);

        // Collects the texts of the messages the window shows, read back through messageTexts.
        RecordingPrompts prompts;
        frmupdatepersonelid w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Typing the number into the focused combo picks the employee. Return must move focus to
        // Txtnewpid, as asserted next.
        w.DCbpid->setFocus();
        TypeIntoFocus(QString::number(m_person));
        PressInFocus(Qt::Key_Return); // Enter moves on to the new number
        QCOMPARE(QApplication::focusWidget(), w.Txtnewpid);
        // Typing "0x345" leaves "345": the field drops the letter and the leading zero.
        TypeIntoFocus(u"0x345"_s);
        QCOMPARE(w.Txtnewpid->text(), u"345"_s);
        // Exactly one message, the done text, is expected, and the new-number field is cleared
        // afterwards.
        QTest::mouseClick(w.Cmdok, Qt::LeftButton);
        QCOMPARE(prompts.messageTexts(), QStringList{RenumberDoneText()});
        QCOMPARE(w.Txtnewpid->text(), QString());

        // The expected counts are the before counts less the other firm's row plus one _LOG_Ahkam
        // row per decree. For example, with 3 decrees and 2 log rows before, 5 log rows are
        // expected under 345.
        QMap<QString, qint64> after = countsOf(345);
        QMap<QString, qint64> expected = before;
        expected[u"GroupBannedPersonnel"_s] -= 1; // the other firm's row keeps its number
        expected[u"_LOG_Ahkam"_s] += before.value(u"Ahkam"_s); // each decree's new number is a change the decree log records
        QCOMPARE(after, expected);
        QMap<QString, qint64> left = countsOf(m_person);
        QCOMPARE(left.value(u"GroupBannedPersonnel"_s), 1);
        left.remove(u"GroupBannedPersonnel"_s);
        for (auto it = left.cbegin(); it != left.cend(); ++it)
            QVERIFY2(it.value() == 0, qPrintable(it.key()));
        // The ledger code is padded to ten digits, and userid_name is built from the current
        // user's id and name.
        const RowSet p = m_c->rows(u"SELECT persTafzilyid, userid_name FROM personel WHERE Personelid = 345"_s);
        QCOMPARE(p.value(0, 0).toString(), u"0000000345"_s);
        QCOMPARE(p.value(0, 1).toString(), u"4 _ كاربر آزمون"_s);
        // Exactly one renumber log entry is expected, with the old number in Detail1 and the new
        // one in Detail2.
        QCOMPARE(count(u"SELECT COUNT(*) FROM _persLogs WHERE ObjectCaption = ? AND Detail1 = ? AND Detail2 = '345'"_s,
                       {u"تغيير کد پرسنلي"_s, QString::number(m_person)}),
                 1);
        // The list shows the new number; the old one is gone.
        QVERIFY(w.DCbpid->findData(345) >= 0);
        // The list is reloaded after the move, so the old number no longer appears in it.
        QCOMPARE(w.DCbpid->findData(m_person), -1);

        // A number in use: refused, nothing changes.
        prompts.clear();
        // Renumbering 345 to 1002 must be refused with a single message, and the row for 345 must
        // remain.
        w.DCbpid->setFocus();
        TypeIntoFocus(u"345"_s);
        w.Txtnewpid->setFocus();
        TypeIntoFocus(u"1002"_s);
        QTest::mouseClick(w.Cmdok, Qt::LeftButton);
        QCOMPARE(prompts.messageTexts().size(), 1);
        QVERIFY(prompts.messageTexts().first().contains(u"در سيستم وجود دارد"_s));
        QCOMPARE(count(u"SELECT COUNT(*) FROM personel WHERE Personelid = 345"_s), 1);
        m_person = 345;
    }
};

// Builds the application object the window needs and runs the private slots in order.
QTEST_MAIN(TestRenumber)
#include "tst_renumber.moc"
