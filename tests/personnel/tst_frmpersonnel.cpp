// The employee window on a demo database (SQLite, or the PostgreSQL server
// with PERSONNEL_TEST_ENGINE=pg), driven offscreen: finding by name in either
// letter form, refused and accepted saves through the procedures, the
// sub-record views following the employee, the photo and the decree strip.

#include "access.h"
#include "connection.h"
#include "demo.h"
#include "frmpersonnel.h"
#include "globals.h"
#include "personnelrules.h"
#include "shamsid.h"
#include "test_target.h"
#include "textkey.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kCodeMelli = QStringLiteral("  لطفا کد ملي را بصورت کامل وارد نمائيد . ");
const QString kPostal = QStringLiteral("  . كد پستي نمي تواند بيش از 10 رقم باشد ");
const QString kHireEmpty = QStringLiteral("  تاريخ استخدام نمي تواند خالي بماند. ");
const QString kNoData = QStringLiteral("اطلاعاتي يافت نشد");

QString arabicLetters(QString s)
{
    s.replace(QChar(0x06CC), QChar(0x064A)); // Persian yeh -> Arabic yeh
    s.replace(QChar(0x06A9), QChar(0x0643)); // Persian kaf -> Arabic kaf
    return s;
}

// Types as a keyboard would, Persian letters included.
void typeText(QWidget *w, const QString &text)
{
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

class TestFrmPersonnel : public QObject {
    Q_OBJECT

    std::unique_ptr<TestTarget> m_t;
    Connection *m_c = nullptr;
    QStringList m_messages;
    QTemporaryDir m_files;

    qint64 count(const QString &sql, const QVariantList &binds = {}) { return m_c->scalar(sql, binds).toLongLong(); }

    // Moves the window's list to an employee (all statuses, no search).
    void goTo(frmPersonnel &w, qint64 id)
    {
        w.setStatusFilter(frmPersonnel::ShowAll);
        DvEngine &e = w.personnel().engine();
        for (int row = 0; row < e.DataRows(); ++row) {
            if (e.FieldValue(e.field(QStringLiteral("Personelid"))->index(), row).toLongLong() == id) {
                QVERIFY(e.setCurrentRow(row));
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("employee %1 not listed").arg(id)));
    }

    QLineEdit *edit(frmPersonnel &w, const QString &field)
    {
        return qobject_cast<QLineEdit *>(w.personnel().Component(*w.personnel().Fields(field)));
    }

    void retype(QLineEdit *e, const QString &text)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        typeText(e, text);
    }

    QString writePng(const QString &name)
    {
        QImage img(8, 6, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        const QString path = m_files.filePath(name);
        img.save(path, "PNG");
        return path;
    }

    // An active employee with a work record, dependants and a decree.
    qint64 employeeWithEverything()
    {
        return m_c->scalar(QStringLiteral("SELECT MIN(p.Personelid) FROM personel p WHERE p.Status = 1 "
                                          "AND EXISTS (SELECT 1 FROM Family f WHERE f.Personelid = p.Personelid) "
                                          "AND EXISTS (SELECT 1 FROM Ahkam a WHERE a.PersonelID = p.Personelid)"))
            .toLongLong();
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        QVERIFY(m_files.isValid());
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        DemoOptions o;
        o.employees = 50;
        FillDemoData(m_t->target(), o);
        Globals().MainConnection = m_t->open(DatabaseKind::Personnel);
        Globals().CurrentUserName = QStringLiteral("آزمون");
        m_c = Globals().MainConnection.get();
        RegisterPersonnelProcedures();
        AccessList::instance().IsSuperUser = true;
        SetMessageHandler([this](const QString &text, int, const QString &) {
            m_messages << text;
            return 0;
        });
        CXDataView::setMessageHooks([this](const QString &m) { m_messages << m; }, [](const QString &) { return true; });
        frmPersonnel::setQuestionHook([](const QString &, const QString &) { return true; });
    }

    void cleanupTestCase()
    {
        frmPersonnel::setQuestionHook({});
        CXDataView::setMessageHooks({}, {});
        SetMessageHandler({});
        AccessList::instance().IsSuperUser = false;
        Globals().MainConnection.reset();
        m_t.reset();
    }

    void init() { m_messages.clear(); }

    void opensOnActiveEmployeesAndFilters()
    {
        frmPersonnel w;
        QCOMPARE(w.personnel().DataRows(), int(count(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Status = 1"))));
        // One more employee leaves (died) after the demo's last date.
        const qint64 leaver = m_c->scalar(QStringLiteral("SELECT MIN(Personelid) FROM personel WHERE Status = 1")).toLongLong();
        m_c->exec(QStringLiteral("UPDATE personel SET Status = 0 WHERE Personelid = ?"), {leaver});
        m_c->exec(QStringLiteral("INSERT INTO UnActive (PersonelID, TarkDate, flagStatus, AlatTark) VALUES (?, '14990101', 0, 3)"), {leaver});
        w.setStatusFilter(frmPersonnel::ShowInactive);
        const qint64 inactive = count(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Status = 0"));
        QCOMPARE(w.personnel().DataRows(), int(inactive));
        goTo(w, leaver);
        // An inactive employee's line names the reason and date of leaving.
        QCOMPARE(w.messageLabel()->text(), QStringLiteral(" غير فعال  فوت   در تاريخ :      1499/01/01"));
        // Back to active for the other cases.
        m_c->exec(QStringLiteral("DELETE FROM UnActive WHERE PersonelID = ? AND TarkDate = '14990101'"), {leaver});
        m_c->exec(QStringLiteral("UPDATE personel SET Status = 1 WHERE Personelid = ?"), {leaver});
        w.setStatusFilter(frmPersonnel::ShowAll);
        QCOMPARE(w.personnel().DataRows(), int(count(QStringLiteral("SELECT COUNT(*) FROM personel"))));
        for (int page = 0; page < w.tabs()->count(); ++page)
            QVERIFY(w.tabs()->isTabEnabled(page));
    }

    void findsByNameInEitherLetterForm_data()
    {
        QTest::addColumn<bool>("arabicForm");
        QTest::addColumn<bool>("familyName");
        QTest::newRow("family name as stored") << false << true;
        QTest::newRow("family name with Arabic letters") << true << true;
        QTest::newRow("first name with Arabic letters") << true << false;
    }

    void findsByNameInEitherLetterForm()
    {
        QFETCH(bool, arabicForm);
        QFETCH(bool, familyName);
        // A stored name with a Persian yeh or kaf in it; part of it is typed.
        const RowSet rows = m_c->rows(QStringLiteral("SELECT Personelid, PersOnelName, PersonelFamily FROM personel WHERE Status = 1 ORDER BY Personelid"));
        QString typed;
        qint64 target = 0;
        for (int r = 0; r < rows.size() && typed.isEmpty(); ++r) {
            const QString name = rows.value(r, familyName ? 2 : 1).toString();
            const int at = qMax(name.indexOf(QChar(0x06CC)), name.indexOf(QChar(0x06A9)));
            if (at >= 0 && name.size() >= 3) {
                typed = name.mid(qMax(0, at - 1), 3);
                target = rows.value(r, 0).toLongLong();
            }
        }
        QVERIFY(!typed.isEmpty());
        if (arabicForm)
            typed = arabicLetters(typed);
        // What a clerk expects: every active employee whose name holds the text.
        QSet<qint64> expected;
        for (int r = 0; r < rows.size(); ++r)
            if (SearchKey(rows.value(r, 1).toString()).contains(SearchKey(typed)) || SearchKey(rows.value(r, 2).toString()).contains(SearchKey(typed)))
                expected << rows.value(r, 0).toLongLong();

        frmPersonnel w;
        typeText(w.searchBox(), typed);
        QTest::keyClick(w.searchBox(), Qt::Key_Return);
        QSet<qint64> found;
        DvEngine &e = w.personnel().engine();
        for (int row = 0; row < e.DataRows(); ++row)
            found << e.FieldValue(e.field(QStringLiteral("Personelid"))->index(), row).toLongLong();
        QVERIFY(found.contains(target));
        QCOMPARE(found, expected);
        // The name is shown as stored, whatever form was typed.
        w.setSearchText(QString());
        QCOMPARE(w.personnel().DataRows(), rows.size());
    }

    void searchTextIsNeverSql_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("quote injection") << QStringLiteral("' OR '1'='1");
        QTest::newRow("wildcard typed") << QStringLiteral("%");
        QTest::newRow("unknown name") << QStringLiteral("ژژژژ");
    }

    void searchTextIsNeverSql()
    {
        QFETCH(QString, typed);
        frmPersonnel w;
        w.setSearchText(typed);
        QCOMPARE(w.personnel().DataRows(), 0);
        QVERIFY(m_messages.isEmpty());
    }

    void editRefusedByTheSaveRules_data()
    {
        QTest::addColumn<QString>("codeMelli"); // empty: left as it is
        QTest::addColumn<QString>("postal");
        QTest::addColumn<bool>("clearHireDate");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("national code of 9 digits") << QStringLiteral("123456789") << QString() << false << QStringList{kCodeMelli};
        QTest::newRow("9 Persian digits") << QStringLiteral("۱۲۳۴۵۶۷۸۹") << QString() << false << QStringList{kCodeMelli};
        QTest::newRow("postal code and hire date, in order") << QString() << QStringLiteral("12345678901") << true
                                                             << QStringList{kPostal, kHireEmpty};
    }

    void editRefusedByTheSaveRules()
    {
        QFETCH(QString, codeMelli);
        QFETCH(QString, postal);
        QFETCH(bool, clearHireDate);
        QFETCH(QStringList, messages);
        const qint64 id = m_c->scalar(QStringLiteral("SELECT MIN(Personelid) FROM personel WHERE Status = 1 AND LENGTH(CodeMelli) = 10")).toLongLong();
        const QString sql = QStringLiteral("SELECT CodeMelli, CodePosti, HireDate, userid_name FROM personel WHERE Personelid = ?");
        const RowSet before = m_c->rows(sql, {id});
        frmPersonnel w;
        goTo(w, id);
        QVERIFY(w.personnel().Edit());
        if (!codeMelli.isEmpty())
            retype(edit(w, QStringLiteral("CodeMelli")), codeMelli);
        if (!postal.isEmpty())
            retype(edit(w, QStringLiteral("CodePosti")), postal);
        if (clearHireDate)
            qobject_cast<ShamsiD *>(w.personnel().Component(*w.personnel().Fields(QStringLiteral("HireDate"))))->setDateText(QString());
        m_messages.clear();
        QVERIFY(!w.personnel().Save());
        QCOMPARE(m_messages, messages);
        // Still editing, the input kept, nothing written.
        QCOMPARE(w.personnel().State(), int(StateEdit));
        if (!codeMelli.isEmpty())
            QCOMPARE(edit(w, QStringLiteral("CodeMelli"))->text(), codeMelli);
        const RowSet after = m_c->rows(sql, {id});
        for (int c = 0; c < 4; ++c)
            QCOMPARE(after.value(0, c), before.value(0, c));
    }

    void editSavedWithTheUserStamp()
    {
        const qint64 id = m_c->scalar(QStringLiteral("SELECT MAX(Personelid) FROM personel WHERE Status = 1")).toLongLong();
        frmPersonnel w;
        goTo(w, id);
        QVERIFY(w.personnel().Edit());
        retype(edit(w, QStringLiteral("Mobile")), QStringLiteral("۰۹۱۲۷۷۷۶۶۵۵"));
        QVERIFY2(w.personnel().Save(), qPrintable(m_messages.join('\n')));
        const RowSet r = m_c->rows(QStringLiteral("SELECT Mobile, userid_name FROM personel WHERE Personelid = ?"), {id});
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("09127776655"));
        QCOMPARE(r.value(0, 1).toString(), QStringLiteral("آزمون"));
    }

    void newEmployeeThroughTheProcedures()
    {
        frmPersonnel w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.personnel().AddNew());
        QCOMPARE(w.personnel().State(), int(StateAdd));
        retype(edit(w, QStringLiteral("Personelid")), QStringLiteral("990123"));
        retype(edit(w, QStringLiteral("CodeMelli")), QStringLiteral("۰۰۵۵۶۶۷۷۸۸"));
        retype(edit(w, QStringLiteral("PersOnelName")), QStringLiteral("نیلوفر"));
        retype(edit(w, QStringLiteral("PersonelFamily")), QStringLiteral("كاظمي"));
        // A woman: no service status needed.
        QWidget *gender = w.personnel().Component(*w.personnel().Fields(QStringLiteral("Jensiat")));
        QTest::keyClick(gender->findChildren<QRadioButton *>().at(1), Qt::Key_Space);
        QCOMPARE(w.personnel().Fields(QStringLiteral("Jensiat"))->Value().toInt(), 1);
        QVERIFY(!w.personnel().Component(*w.personnel().Fields(QStringLiteral("VazeaitKhedmat")))->isEnabled());
        qobject_cast<ShamsiD *>(w.personnel().Component(*w.personnel().Fields(QStringLiteral("HireDate"))))->setDateText(QStringLiteral("1403/02/10"));
        QVERIFY2(w.personnel().Save(), qPrintable(m_messages.join('\n')));
        QCOMPARE(w.personnel().State(), int(StateBrowse));
        const RowSet r = m_c->rows(QStringLiteral("SELECT CodeMelli, PersonelFamily, Jensiat, VazeaitKhedmat, HireDate, persTafzilyid, "
                                                  "userid_name, Status FROM personel WHERE Personelid = 990123"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("0055667788"));
        QCOMPARE(r.value(0, 1).toString(), QStringLiteral("كاظمي")); // as typed
        QCOMPARE(r.value(0, 2).toInt(), 1);
        QCOMPARE(r.value(0, 3).toInt(), 0);
        QCOMPARE(r.value(0, 4).toString(), QStringLiteral("14030210"));
        QCOMPARE(r.value(0, 5).toString(), QStringLiteral("0000990123")); // the ordinary site's ledger code
        QCOMPARE(r.value(0, 6).toString(), QStringLiteral("آزمون"));
        QCOMPARE(r.value(0, 7).toInt(), 1);
        QCOMPARE(w.personnel().CurrentKey(), QStringLiteral("990123"));
        // Found again by the Arabic form of the family name.
        w.setSearchText(QStringLiteral("كاظمي"));
        QVERIFY(w.personnel().DataRows() >= 1);
    }

    void childViewsFollowTheEmployee()
    {
        const RowSet ids = m_c->rows(QStringLiteral("SELECT p.Personelid FROM personel p WHERE p.Status = 1 AND "
                                                    "(SELECT COUNT(*) FROM Family f WHERE f.Personelid = p.Personelid) > 0 "
                                                    "ORDER BY p.Personelid LIMIT 2"));
        QCOMPARE(ids.size(), 2);
        frmPersonnel w;
        for (int i = 0; i < 2; ++i) {
            const qint64 id = ids.value(i, 0).toLongLong();
            goTo(w, id);
            const struct {
                CXDataView *view;
                const char *sql;
            } views[] = {{&w.dependants(), "SELECT COUNT(*) FROM Family WHERE Personelid = ?"},
                         {&w.education(), "SELECT COUNT(*) FROM SavabeqTahsili WHERE PersonelID = ?"},
                         {&w.workHistory(), "SELECT COUNT(*) FROM SabeqehKAreQabli WHERE Personelid = ?"},
                         {&w.languages(), "SELECT COUNT(*) FROM Language WHERE Personelid = ?"},
                         {&w.courses(), "SELECT COUNT(*) FROM Amozeshi WHERE Personelid = ?"}};
            for (const auto &v : views)
                QVERIFY2(v.view->DataRows() == count(QLatin1String(v.sql), {id}), v.sql);
        }
    }

    void dependantAddedUnderTheEmployee()
    {
        const qint64 id = employeeWithEverything();
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Family WHERE Personelid = ?"), {id});
        frmPersonnel w;
        goTo(w, id);
        CXDataView &dv = w.dependants();
        QVERIFY(dv.AddNew());
        dv.Fields(QStringLiteral("nameTakafol"))->setValue(QStringLiteral("آرین"));
        dv.Fields(QStringLiteral("familyTakafol"))->setValue(QStringLiteral("رضايي"));
        dv.Fields(QStringLiteral("BirthDate"))->setValue(QStringLiteral("14010505"));
        dv.Fields(QStringLiteral("Relation"))->setValue(3);
        QVERIFY2(dv.Save(), qPrintable(m_messages.join('\n')));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Family WHERE Personelid = ?"), {id}), before + 1);
        const RowSet r = m_c->rows(QStringLiteral("SELECT Relation, userid_name FROM Family WHERE Personelid = ? AND nameTakafol = ?"),
                                   {id, QStringLiteral("آرین")});
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.value(0, 0).toInt(), 3);
        QCOMPARE(r.value(0, 1).toString(), QStringLiteral("آزمون"));
        QCOMPARE(dv.DataRows(), int(before + 1));
    }

    void photoRefusedStoredShownDeleted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("text file named .png") << "fake" << false;
        QTest::newRow("too large") << "large" << false;
        QTest::newRow("small png") << "png" << true;
    }

    void photoRefusedStoredShownDeleted()
    {
        QFETCH(QString, kind);
        QFETCH(bool, accepted);
        const qint64 id = employeeWithEverything();
        m_c->exec(QStringLiteral("DELETE FROM personelPic WHERE PersonelId = ?"), {id});
        QString path;
        if (kind == QLatin1String("png")) {
            path = writePng(QStringLiteral("small.png"));
        } else {
            path = m_files.filePath(kind + QStringLiteral(".png"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("fake"))
                f.write("this is not a picture");
            else
                f.write(QByteArray(frmPersonnel::kMaxPhotoBytes + 1, 'x'));
        }
        frmPersonnel w;
        goTo(w, id);
        QVERIFY(!w.hasPhotoShown());
        m_messages.clear();
        QCOMPARE(w.loadPhotoFromFile(path), accepted);
        const qint64 stored = count(QStringLiteral("SELECT COUNT(*) FROM personelPic WHERE PersonelId = ?"), {id});
        if (!accepted) {
            QCOMPARE(m_messages.size(), 1);
            QCOMPARE(w.messageLabel()->text(), m_messages.first());
            QCOMPARE(stored, 0);
            QVERIFY(!w.hasPhotoShown());
            return;
        }
        QCOMPARE(stored, 1);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT Pic FROM personelPic WHERE PersonelId = ?"), {id}).toByteArray(), f.readAll());
        QVERIFY(w.hasPhotoShown());
        // Shown again when the employee is opened again; not with the box unticked.
        frmPersonnel again;
        goTo(again, id);
        QVERIFY(again.hasPhotoShown());
        again.showPhotoBox()->setChecked(false);
        again.showPhoto();
        QVERIFY(!again.hasPhotoShown());
        // Deleted after the user's yes.
        QVERIFY(w.deletePhoto());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM personelPic WHERE PersonelId = ?"), {id}), 0);
        QVERIFY(!w.hasPhotoShown());
    }

    void stripShowsTheLatestDecree()
    {
        const qint64 id = employeeWithEverything();
        // A newer decree for the employee, with its own unit, section, employment type and post.
        const qint64 dep = m_c->scalar(QStringLiteral("SELECT MAX(depid) FROM Departeman")).toLongLong();
        const qint64 sec = m_c->scalar(QStringLiteral("SELECT MAX(sectionid) FROM section")).toLongLong();
        const qint64 stk = m_c->scalar(QStringLiteral("SELECT MAX(stekhdamid) FROM Stekhdam")).toLongLong();
        const qint64 job = m_c->scalar(QStringLiteral("SELECT MAX(jobid) FROM jobs WHERE titeljob <> ''")).toLongLong();
        const QString latest = m_c->scalar(QStringLiteral("SELECT MAX(DateStart) FROM Ahkam WHERE PersonelID = ?"), {id}).toString();
        QVERIFY(!latest.isEmpty());
        const QString newer = QString::number(latest.left(4).toInt() + 1) + QStringLiteral("0101");
        m_c->exec(QStringLiteral("INSERT INTO Ahkam (PersonelID, DateStart, HokmType, DepID, SectionID, StekhdamID, JobID, IsPersonel) "
                                 "VALUES (?, ?, (SELECT MIN(pkid) FROM KindHokm), ?, ?, ?, ?, 1)"),
                  {id, newer, dep, sec, stk, job});
        frmPersonnel w;
        goTo(w, id);
        QCOMPARE(w.stripUnit(), m_c->scalar(QStringLiteral("SELECT depname FROM Departeman WHERE depid = ?"), {dep}).toString());
        QCOMPARE(w.stripSection(), m_c->scalar(QStringLiteral("SELECT sectionname FROM section WHERE sectionid = ?"), {sec}).toString());
        QCOMPARE(w.stripEmployment(), m_c->scalar(QStringLiteral("SELECT stekhdamname FROM Stekhdam WHERE stekhdamid = ?"), {stk}).toString());
        QCOMPARE(w.stripPost(), m_c->scalar(QStringLiteral("SELECT titeljob FROM jobs WHERE jobid = ?"), {job}).toString());
        // A decree without those values: each label says nothing was found.
        m_c->exec(QStringLiteral("INSERT INTO Ahkam (PersonelID, DateStart, HokmType, IsPersonel) VALUES (?, ?, (SELECT MIN(pkid) FROM KindHokm), 1)"),
                  {id, QString::number(latest.left(4).toInt() + 2) + QStringLiteral("0101")});
        frmPersonnel later;
        goTo(later, id);
        for (const QString &text : {later.stripUnit(), later.stripSection(), later.stripEmployment(), later.stripPost()})
            QCOMPARE(text, kNoData);
    }
};

QTEST_MAIN(TestFrmPersonnel)
#include "tst_frmpersonnel.moc"
