// The pay of a decree on a small fixture with amounts worked out by hand
// (SQLite, or the PostgreSQL server with PERSONNEL_TEST_ENGINE=pg): an
// employee of a payroll type of the test's own, married since 1402/06/15,
// with an adult student child holding a certificate, a child who turns 18
// in 1402/10, and a child the employee does not support; base tables for
// 1401, 1402 and 1403. The computation at three start dates, the same
// through personnel-admin decree compute, the child-allowance age limit,
// decree numbers drawn once inside the insert, and the decree editor used
// as a clerk uses it: the start date typed, the items following it, a typed
// amount kept, the number given on save and kept through an edit, an
// abandoned new decree leaving no gap.

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "db/connection.h"
#include "db/provision.h"
#include "decrees/decreerules.h"
#include "decrees/frmhokm.h"
#include "personnel/personnelrules.h"
#include "security/access.h"
#include "session/accessitems.h"
#include "session/globals.h"
#include "session/rights.h"
#include "tests/support/adminrun.h"
#include "tests/support/keyboard.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"
#include "tools/demo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <map>

namespace {

constexpr qint64 kPerson = 97001;
constexpr int kType = 77;  // the fixture's own payroll employment type
constexpr int kUser = 7;   // a clerk with every right, not a super user
const QString kD1 = QStringLiteral("14010701");
const QString kD2 = QStringLiteral("14020701");
const QString kD3 = QStringLiteral("14030701");

using Amounts = std::map<int, qint64>;

// Group 5, step 3, rank 2 on the fixture's base tables, worked by hand.
// Item 13 (transport, typed) is carried from the 1401/01/01 decree.
//   1401/07/01: single (wedding 1402/06/15), children entitled: the student
//     (certificate to 1403/12/29) and the 16-year-old = 2.
//     base 40,000,000; job 4,000,000 (fixed); seniority 3 x 1,000,000;
//     rank 2 x 0; child 2 x 4,000,000; housing (single) 4,000,000;
//     goods 11,000,000; marriage 0; transport 1,000,000 -> 71,000,000
//   1402/07/01: married; the younger child is 17 -> 2 children.
//     base 52,000,000; job 12.5 % = 6,500,000; seniority 3 x 1,300,000;
//     rank 2 x 500,000; child 2 x 5,000,000; housing (married) 9,000,000;
//     goods 14,000,000; marriage 2,600,000; transport 1,000,000 -> 100,000,000
//   1403/07/01: the younger child is 18 without a certificate -> 1 child.
//     base 70,000,000; job 9,000,000; seniority 3 x 1,750,000;
//     rank 2 x 1,000,001 x 1.25 = 2,500,002.5 -> 2,500,002 (half to even);
//     child 1 x 7,000,000; housing 9,000,000; goods 22,000,000;
//     marriage 3,500,000; transport 1,000,000 -> 129,250,002
const Amounts kAt1401 = {{1, 40000000}, {2, 8000000}, {3, 4000000}, {4, 11000000}, {5, 3000000}, {7, 4000000}, {13, 1000000}};
const Amounts kAt1402 = {{1, 52000000}, {2, 10000000}, {3, 9000000}, {4, 14000000}, {5, 3900000}, {7, 6500000},
                         {12, 2600000}, {13, 1000000}, {14, 1000000}};
const Amounts kAt1403 = {{1, 70000000}, {2, 7000000}, {3, 9000000}, {4, 22000000}, {5, 5250000}, {7, 9000000},
                         {12, 3500000}, {13, 1000000}, {14, 2500002}};

qint64 total(const Amounts &a)
{
    qint64 t = 0;
    for (const auto &[item, amount] : a)
        t += amount;
    return t;
}

void typeInto(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    TypeText(box, text);
}

// A date typed box by box as a clerk types it, then Tab out of the control.
void typeDate(ShamsiD *date, const QString &stored)
{
    typeInto(date->dayBox(), stored.mid(6, 2));
    typeInto(date->monthBox(), stored.mid(4, 2));
    typeInto(date->yearBox(), stored.left(4));
    QTest::keyClick(date->yearBox(), Qt::Key_Tab);
}

} // namespace

class TestPayComputation : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    Connection *m_c = nullptr;
    std::unique_ptr<RecordingPrompts> m_prompts;
    QStringList m_messages;

    Amounts computed(const QString &date, qint64 person = kPerson)
    {
        PayInputs in;
        in.person = person;
        in.group = QStringLiteral("5");
        in.employment = QString::number(kType);
        in.step = QStringLiteral("3");
        in.rank = QStringLiteral("2");
        in.date = date;
        Amounts out;
        for (const PayItem &item : ComputePayItems(*m_c, in))
            if (item.amount != 0)
                out[item.id] = item.amount;
        return out;
    }

    Amounts stored(qint64 decree)
    {
        Amounts out;
        for (const QVariantList &row : m_c->rows(QStringLiteral("SELECT MazayaId, RiyalMazaya FROM MazayaAhkam WHERE AhkamId = ?"), {decree}).rows)
            out[row.value(0).toInt()] = row.value(1).toLongLong();
        return out;
    }

    // The decree procedure's 21 values for the fixture employee.
    QVariantList decreeArgs(const QString &start, const QString &number = QString())
    {
        const RowSet model = m_c->rows(QStringLiteral("SELECT DepID, ActivityID, JobID, SectionID FROM Ahkam WHERE IsPersonel = 0 AND PersonelID <> ? "
                                                      "ORDER BY AhkamId LIMIT 1"),
                                       {kPerson});
        QVariantList v; // in the procedures' order (kDecreeColumns)
        v << kPerson << start << QString() << QStringLiteral("14030105") << number << 5 << 2 << 3 << kType << 4 << model.value(0, 0)
          << model.value(0, 1) << model.value(0, 2) << QStringLiteral("آزمون") << model.value(0, 3) << QVariant() << 0 << QVariant()
          << QStringLiteral("7 _ آزمون") << QVariant() << QVariant();
        return v;
    }

    qint64 insertDecree(const QVariantList &values)
    {
        QVariantList args = values;
        args << QVariant();
        m_c->CallSP(QStringLiteral("Ahkam_Insert_WithIsPersonel"), args);
        return args.value(kDecreeColumnCount).toLongLong();
    }

    QStringList target() const
    {
        const DatabaseTarget &t = m_t->target();
        return t.engine == Engine::Sqlite
                   ? QStringList{QStringLiteral("--sqlite"), t.folder}
                   : QStringList{QStringLiteral("--postgres"), qEnvironmentVariable("PERSONNEL_TEST_PG") + QStringLiteral(" dbprefix=") + t.prefix};
    }

    qint64 highestNumber(const QString &year)
    {
        qint64 h = 0;
        for (const QVariantList &row : m_c->rows(QStringLiteral("SELECT Hokm_No FROM Ahkam WHERE Hokm_No LIKE ?"), {year + QStringLiteral("/%")}).rows)
            h = std::max(h, row.value(0).toString().mid(5).toLongLong());
        return h;
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init(QStringLiteral("admin-pass"), AllAccessItems());
        DemoOptions o;
        o.employees = 12;
        FillDemoData(m_t->target(), o);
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
        RegisterDecreeProcedures();
        AccessList &access = AccessList::instance();
        access.IsSuperUser = false;
        auto common = m_t->open(DatabaseKind::Common);
        QVERIFY(RefreshAccess(access, *common, ApplicationNumber, kUser, 1));
        m_prompts = std::make_unique<RecordingPrompts>();
        m_prompts->onMessage = [this](const QString &text, int, const QString &) {
            m_messages << text;
            return AnswerOk;
        };
        m_prompts->answer = true;

        // The fixture's own base tables: a payroll type and parameters of its
        // own, so the sample data's tables do not take part.
        Connection &c = *m_c;
        c.exec(QStringLiteral("UPDATE Initial SET CloseMonth = ''"));
        c.exec(QStringLiteral("INSERT INTO Stekhdam (stekhdamid, stekhdamname, InPayroll, S_Status) VALUES (?, ?, 1, 1)"), {kType, QStringLiteral("آزمون حقوق")});
        const struct {
            const char *date;
            qint64 mozd;
            double darsad;
            qint64 fixed, paye, rotbe;
            double emtiaz, zarib;
            qint64 child;
        } wages[] = {{"14010101", 40000000, 0, 4000000, 1000000, 0, 0, 0, 4000000},
                     {"14020101", 52000000, 12.5, 0, 1300000, 500000, 0, 0, 5000000},
                     {"14030101", 70000000, 0, 9000000, 1750000, 0, 1000001, 1.25, 7000000}};
        for (const auto &w : wages) {
            c.exec(QStringLiteral("INSERT INTO Mozd_E_Shoghl (StekhdamID, dateActive, Groupid, mozd, darsad, FogholAdeShoghl, nerkhsanavat, paye, Rotbe, "
                                  "nerkhrotbe, Emtiaz, Zarib, userid_name) VALUES (?, ?, 5, ?, ?, ?, 0, ?, ?, 0, ?, ?, '')"),
                   {kType, QString::fromLatin1(w.date), w.mozd, w.darsad, w.fixed, w.paye, w.rotbe, w.emtiaz, w.zarib});
            c.exec(QStringLiteral("INSERT INTO HaghEOlad (StekhdamID, Activedate, mazayaid, MyValue, userid_name) VALUES (?, ?, 2, ?, '')"),
                   {kType, QString::fromLatin1(w.date), w.child});
        }
        const struct {
            int param;
            qint64 y1401, y1402, y1403;
        } params[] = {{91, 6500000, 9000000, 9000000}, {92, 4000000, 5500000, 6000000}, {93, 11000000, 14000000, 22000000}, {94, 2000000, 2600000, 3500000}};
        const char *prefs[] = {"ParamidFormaskan1", "ParamidFormaskan2", "ParamidKalaBon", "ParamidTaahol"};
        for (int i = 0; i < 4; ++i) {
            const auto &p = params[i];
            c.exec(QStringLiteral("INSERT INTO Parameters (ParamId, ParamName) VALUES (?, ?)"), {p.param, QStringLiteral("آزمون %1").arg(p.param)});
            c.exec(QStringLiteral("INSERT INTO ParamValues (ParamId, StartDate, EndDate, ParamValue) VALUES (?, '14010101', '14011229', ?), "
                                  "(?, '14020101', '14021229', ?), (?, '14030101', '14031230', ?)"),
                   {p.param, p.y1401, p.param, p.y1402, p.param, p.y1403});
            c.exec(QStringLiteral("DELETE FROM Preferences WHERE LOWER(PreferenceKey) = LOWER(?)"), {QString::fromLatin1(prefs[i])});
            c.exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefInt1Value) VALUES (?, ?)"), {QString::fromLatin1(prefs[i]), p.param});
        }
        c.exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, HireDate, Status, VazeaitFamilly, WeddingDate, flagBimehOlad, "
                              "StekhdamId) VALUES (?, ?, ?, '13990101', 1, 1, '14020615', 1, ?)"),
               {kPerson, QStringLiteral("ژاله"), QStringLiteral("آزمونيان"), kType});
        // The student (over 18 at every date, certificate to 1403/12/29), the
        // younger child (18 on 1402/10/10), and a child not supported.
        c.exec(QStringLiteral("INSERT INTO Family (Personelid, nameTakafol, BirthDate, Relation, IsTakafol, govahi18, dategovahi18) VALUES "
                              "(?, 'سارا', '13820101', 3, 1, 1, '14031229'), (?, 'امير', '13841010', 3, 1, 0, ''), "
                              "(?, 'نيما', '13950101', 3, 0, 0, '')"),
               {kPerson, kPerson, kPerson});
        // The decree in force since 1401/01/01 carries the typed transport.
        const qint64 first = insertDecree(decreeArgs(QStringLiteral("14010101")));
        WritePayItems(c, first, {{13, QStringLiteral("1000000")}});
    }

    void cleanupTestCase()
    {
        m_prompts.reset();
        AccessList::instance().clear();
        Globals().MainConnection.reset();
        m_t.reset();
    }

    void init() { m_messages.clear(); }

    // The age limit: 6570 days old still draws, a day more does not unless
    // a certificate runs on the date; the insurance flag and the support
    // decide before the age.
    void childEntitlement_data()
    {
        QTest::addColumn<int>("ageDays");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QString>("certificateUntil"); // '' none; "day" the date itself; "before" the day before
        QTest::addColumn<bool>("entitled");
        QTest::newRow("newborn") << 0 << true << true << "" << true;
        QTest::newRow("6570 days") << 6570 << true << true << "" << true;
        QTest::newRow("6571 days") << 6571 << true << true << "" << false;
        QTest::newRow("6571 days, certificate to the day") << 6571 << true << true << "day" << true;
        QTest::newRow("6571 days, certificate ran out") << 6571 << true << true << "before" << false;
        QTest::newRow("no 720-day flag") << 100 << false << true << "" << false;
        QTest::newRow("not supported") << 100 << true << false << "" << false;
        QTest::newRow("born after the date") << -1 << true << true << "" << false;
    }
    void childEntitlement()
    {
        QFETCH(int, ageDays);
        QFETCH(bool, flag);
        QFETCH(bool, supported);
        QFETCH(QString, certificateUntil);
        const QString date = QStringLiteral("14030701");
        ChildAllowanceFacts child;
        child.insuranceFlag = flag;
        child.supported = supported;
        child.birthDate = ageDays >= 0 ? ShamsiSubtractDays(date, ageDays, QStringLiteral("LONG")) : ShamsiAddDays(date, 1, QStringLiteral("LONG"));
        child.certificate = !certificateUntil.isEmpty();
        child.certificateDate = certificateUntil == QLatin1String("day") ? date
                                : certificateUntil == QLatin1String("before") ? ShamsiSubtractDays(date, 1, QStringLiteral("LONG"))
                                                                              : QString();
        QTEST(ChildAllowanceEntitled(child, date), "entitled");
        QVERIFY(!ChildAllowanceEntitled(ChildAllowanceFacts{true, QString(), true, false, QString()}, date)); // no birth date
    }

    // The three start dates give the amounts worked by hand; without the
    // 720-day flag no child draws the allowance.
    void computationAtThreeStartDates()
    {
        QCOMPARE(computed(kD1), kAt1401);
        QCOMPARE(computed(kD2), kAt1402);
        QCOMPARE(computed(kD3), kAt1403);
        QCOMPARE(total(kAt1401), qint64(71000000));
        QCOMPARE(total(kAt1402), qint64(100000000));
        QCOMPARE(total(kAt1403), qint64(129250002));
        // The day before the wedding the employee is single.
        const Amounts dayBefore = computed(QStringLiteral("14020614"));
        QCOMPARE(dayBefore.at(3), qint64(5500000));
        QVERIFY(!dayBefore.count(12));

        m_c->exec(QStringLiteral("UPDATE personel SET flagBimehOlad = 0 WHERE Personelid = ?"), {kPerson});
        const Amounts noFlag = computed(kD2);
        m_c->exec(QStringLiteral("UPDATE personel SET flagBimehOlad = 1 WHERE Personelid = ?"), {kPerson});
        QVERIFY(!noFlag.count(2));
        QCOMPARE(total(noFlag), total(kAt1402) - 10000000);
    }

    // The same figures from the command line.
    void whatIfCommand()
    {
        const AdminRun run = RunAdmin(QStringList{QStringLiteral("decree"), QStringLiteral("compute"), QStringLiteral("--employee"), QString::number(kPerson),
                                                  QStringLiteral("--date"), QStringLiteral("1403/07/01"), QStringLiteral("--group"), QStringLiteral("5"),
                                                  QStringLiteral("--step"), QStringLiteral("3"), QStringLiteral("--rank"), QStringLiteral("2")}
                                      + target());
        QVERIFY2(run.code == 0, qPrintable(run.err));
        Amounts printed;
        qint64 printedTotal = -1;
        for (const QString &line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList f = line.split(QLatin1Char('\t'));
            if (f.value(0) == QLatin1String("total"))
                printedTotal = f.value(2).toLongLong();
            else if (f.size() == 3 && f.value(0).toInt() > 0 && f.value(2).toLongLong() != 0)
                printed[f.value(0).toInt()] = f.value(2).toLongLong();
        }
        QVERIFY2(run.out.contains(QStringLiteral("type\t%1").arg(kType)), qPrintable(run.out)); // from the decree in force
        QCOMPARE(printed, kAt1403);
        QCOMPARE(printedTotal, qint64(129250002));

        const AdminRun bad = RunAdmin(QStringList{QStringLiteral("decree"), QStringLiteral("compute"), QStringLiteral("--employee"), QStringLiteral("424242"),
                                                  QStringLiteral("--date"), QStringLiteral("14030701")}
                                      + target());
        QCOMPARE(bad.code, 1);
        QVERIFY2(bad.err.contains(QStringLiteral("424242")), qPrintable(bad.err));
    }

    // A number is drawn by the insert (of the issue date's year), kept by
    // every update whatever is sent, and given back when the insert's
    // transaction is rolled back.
    void numbersDrawnOnceInsideTheInsert()
    {
        const qint64 highest = highestNumber(QStringLiteral("1403"));
        const qint64 a = insertDecree(decreeArgs(QStringLiteral("14030301")));
        const QString first = m_c->scalar(QStringLiteral("SELECT Hokm_No FROM Ahkam WHERE AhkamId = ?"), {a}).toString();
        QCOMPARE(first, QStringLiteral("1403/%1").arg(highest + 1));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND DateStart = '14030301' AND Hokm_No = ?"), {kPerson, first})
                     .toInt(),
                 2); // the companion carries it too

        QVariantList update = decreeArgs(QStringLiteral("14030301"), QStringLiteral("1403/99999"));
        update.prepend(a);
        m_c->CallSP(QStringLiteral("Ahkam_Update_WithIsPersonel"), update);
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM Ahkam WHERE PersonelID = ? AND Hokm_No = ?"), {kPerson, first}).toInt(), 2);

        {
            Transaction t(*m_c);
            insertDecree(decreeArgs(QStringLiteral("14030401")));
        } // not committed
        const qint64 b = insertDecree(decreeArgs(QStringLiteral("14030501")));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT Hokm_No FROM Ahkam WHERE AhkamId = ?"), {b}).toString(), QStringLiteral("1403/%1").arg(highest + 2));

        // A number brought over from elsewhere is kept as given.
        const qint64 c = insertDecree(decreeArgs(QStringLiteral("14030601"), QStringLiteral("1403/7")));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT Hokm_No FROM Ahkam WHERE AhkamId = ?"), {c}).toString(), QStringLiteral("1403/7"));
        for (qint64 id : {c, b, a}) {
            QVariantList args{id};
            m_c->CallSP(QStringLiteral("Ahkam_Delete_WithIsPersonel"), args);
        }
    }

    // The decree editor as the clerk uses it.
    void editorPricesAtTheStartDateAndNumbersOnSave()
    {
        FrmHokm w;
        w.resize(1200, 800);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // The employee by part of the family name, from the list that opens.
        QLineEdit *who = w.employeeCombo()->lineEdit();
        typeInto(who, QStringLiteral("آزمونيان"));
        QTRY_VERIFY(w.employeeCompleter()->popup()->isVisible());
        QTest::keyClick(w.employeeCompleter()->popup(), Qt::Key_Down);
        QTest::keyClick(w.employeeCompleter()->popup(), Qt::Key_Return);
        QCOMPARE(w.chosenEmployee(), kPerson);

        const QString year = TodayShamsi(QStringLiteral("LONG")).left(4);
        const qint64 highest = highestNumber(year);
        auto *start = qobject_cast<ShamsiD *>(w.fieldControl(QStringLiteral("DateStart")));
        auto *end = qobject_cast<ShamsiD *>(w.fieldControl(QStringLiteral("DateEnd")));
        QVERIFY(start && end);
        QTableWidget *grid = w.payGrid();
        auto amountOf = [grid](int item) -> QString {
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->item(r, FrmHokm::ColId)->text().toInt() == item)
                    return grid->item(r, FrmHokm::ColAmount)->text();
            return QStringLiteral("missing");
        };
        auto chooseKind = [&w] {
            auto *kind = qobject_cast<QComboBox *>(w.fieldControl(QStringLiteral("HokmType")));
            QVERIFY(kind);
            QTest::mouseClick(kind, Qt::LeftButton);
            if (QAbstractItemView *list = kind->view(); list && list->isVisible()) {
                QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Return);
            } else {
                QTest::keyClick(kind, Qt::Key_Down);
            }
            QVERIFY(kind->currentIndex() >= 0);
        };

        // A new decree abandoned: no number is used.
        QTest::mouseClick(w.decrees().commandButton(CmdNew), Qt::LeftButton);
        QCOMPARE(w.decrees().State(), int(StateAdd));
        typeDate(start, kD1);
        QTest::mouseClick(w.decrees().commandButton(CmdAbort), Qt::LeftButton);
        QCOMPARE(w.decrees().State(), int(StateBrowse));

        QTest::mouseClick(w.decrees().commandButton(CmdNew), Qt::LeftButton);
        QVERIFY(w.decrees().Fields(QStringLiteral("Hokm_No"))->Value().toString().isEmpty());
        QVERIFY(!w.fieldControl(QStringLiteral("Hokm_No"))->isEnabled() || qobject_cast<QLineEdit *>(w.fieldControl(QStringLiteral("Hokm_No")))->isReadOnly());
        typeDate(start, kD2);
        QCOMPARE(amountOf(1), QStringLiteral("52,000,000"));
        QCOMPARE(amountOf(2), QStringLiteral("10,000,000"));
        QCOMPARE(amountOf(12), QStringLiteral("2,600,000"));
        // The clerk types the transport; it stays while the start date moves.
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, FrmHokm::ColId)->text().toInt() == 13) {
                const QRect cell = grid->visualItemRect(grid->item(r, FrmHokm::ColAmount));
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
                QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()) && grid->isAncestorOf(QApplication::focusWidget()));
                PressInFocus(Qt::Key_A, Qt::ControlModifier);
                TypeIntoFocus(QStringLiteral("1250000"));
                PressInFocus(Qt::Key_Return);
            }
        QTRY_COMPARE(amountOf(13), QStringLiteral("1,250,000")); // the editor commits on the next turn of the loop
        // (The offscreen platform leaves the employee list's closed popup
        // active; the clerk's window is active again as on a desktop.)
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        typeDate(start, kD3);
        QCOMPARE(amountOf(1), QStringLiteral("70,000,000"));
        QCOMPARE(amountOf(2), QStringLiteral("7,000,000"));
        QCOMPARE(amountOf(14), QStringLiteral("2,500,002"));
        QCOMPARE(amountOf(13), QStringLiteral("1,250,000"));
        typeDate(end, QStringLiteral("14031230"));
        chooseKind();
        QCOMPARE(w.decrees().State(), int(StateAdd));
        QTest::mouseClick(w.decrees().commandButton(CmdSave), Qt::LeftButton);
        QVERIFY2(w.decrees().State() == StateBrowse, qPrintable(m_messages.join(QLatin1Char('|'))));

        const qint64 id = m_c->scalar(QStringLiteral("SELECT AhkamId FROM Ahkam WHERE PersonelID = ? AND DateStart = ? AND IsPersonel = 0"), {kPerson, kD3})
                              .toLongLong();
        Amounts expected = kAt1403;
        expected[13] = 1250000;
        QCOMPARE(stored(id), expected);
        const QString number = QStringLiteral("%1/%2").arg(year).arg(highest + 1); // the abandoned one took none
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT Hokm_No FROM Ahkam WHERE AhkamId = ?"), {id}).toString(), number);
        QCOMPARE(w.decrees().Fields(QStringLiteral("Hokm_No"))->Value().toString(), number);

        // Edited and saved again: the number stays.
        QTest::mouseClick(w.decrees().commandButton(CmdEdit), Qt::LeftButton);
        QCOMPARE(w.decrees().State(), int(StateEdit));
        QTest::mouseClick(w.decrees().commandButton(CmdSave), Qt::LeftButton);
        QVERIFY2(w.decrees().State() == StateBrowse, qPrintable(m_messages.join(QLatin1Char('|'))));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT Hokm_No FROM Ahkam WHERE AhkamId = ?"), {id}).toString(), number);
        QCOMPARE(highestNumber(year), highest + 1);
    }
};

QTEST_MAIN(TestPayComputation)
#include "tst_paycomputation.moc"
