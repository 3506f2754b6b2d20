// The contract windows as a clerk with granted rights (not a super user)
// uses them, on a real database (SQLite, or the server with
// PERSONNEL_TEST_ENGINE=pg): the register (empty until an employee is
// chosen, New refused without one, the amount and kind of work a new
// contract starts with, the parts each type opens, the date check, the
// save, the fixed layout printed, the no-date setting); the word window
// (a damaged file refused, a template attached, the contract written to the
// private folder and handed to the desktop); the format designer (a new
// layout named and saved, printed for a unit, a damaged stored layout
// refused with a message, a layout deleted).

#include "calendar/shamsid.h"
#include "contracts/contractdocx.h"
#include "contracts/frmgharardad.h"
#include "contracts/frmpersonelcontract.h"
#include "contracts/frmprintword2.h"
#include "db/connection.h"
#include "report/layoutdesigner.h"
#include "report/reportexport.h"
#include "report/reportpreview.h"
#include "security/access.h"
#include "session/accessitems.h"
#include "session/globals.h"
#include "session/menutable.h"
#include "ui/screenhost.h"
#include "session/rights.h"
#include "tests/contracts/contractfixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"
#include "tools/demo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// QVERIFY in a helper only returns from the helper, so a disabled or missing button is recorded as
// a failure and the calling test then goes on to its next step.
void click(QAbstractButton *b)
{
    QVERIFY(b && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types an entry's text into an editable combo, as the clerk does.
void typeEntry(QComboBox *combo, const QString &text, bool enter = true)
{
    combo->setFocus();
    combo->lineEdit()->selectAll();
    // Selecting all and pressing Delete clears the text already there, so the typed entry replaces
    // it and is not appended to it.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    TypeText(combo->lineEdit(), text);
    if (enter)
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
}

// Gives an empty string when no entry holds `key`, so typing it then matches nothing.
QString entryOf(const QComboBox *combo, const QVariant &key)
{
    const int at = combo->findData(key);
    return at < 0 ? QString() : combo->itemText(at);
}

// Down or Up on a closed list until the entry with `key` is current.
void pickByKeys(QComboBox *combo, const QVariant &key)
{
    combo->setFocus();
    // Down stops at the last entry, so a key that sits above the current one is reached by the Up
    // loop that follows; each loop is capped at 60 presses, and the final compare fails if neither
    // loop reaches the key.
    for (int i = 0; i < 60 && combo->currentData() != key; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    for (int i = 0; i < 60 && combo->currentData() != key; ++i)
        QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(combo->currentData(), key);
}

// Takes the digits as day, month and year, e.g. "01011403" is saved as "14030101"; Tab leaves the
// control so the typed date is taken before the next step.
void typeDate(QWidget *control, const QString &dayMonthYear)
{
    auto *d = qobject_cast<ShamsiD *>(control);
    QVERIFY(d);
    d->setFocus();
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(d->width() - 8, d->height() / 2));
    TypeIntoFocus(dayMonthYear);
    PressInFocus(Qt::Key_Tab);
}

// The main window as the screens see it: its area and its menu items.
class Host : public ScreenHost {
public:
    QMdiArea area;
    // const_cast is needed because the const override must hand out a non-const area.
    QMdiArea *mdiArea() const override { return const_cast<QMdiArea *>(&area); }
    QWidget *hostWindow() override { return &area; }
    QMdiSubWindow *openItem(const QString &itemName) override
    {
        // Finds the menu entry by name and builds the screen its target names; gives nullptr when
        // no entry matches or the screen cannot be created.
        for (const MenuItemSpec &item : MenuTable())
            if (item.nameText() == itemName) {
                QWidget *w = CreateScreen(FindScreen(item.targetText()), *this, item.targetText());
                return w ? showScreen(w, item.targetText()) : nullptr;
            }
        return nullptr;
    }
    QMdiSubWindow *showScreen(QWidget *screen, const QString &) override
    {
        QMdiSubWindow *sub = area.addSubWindow(screen);
        screen->show();
        return sub;
    }
    // The remaining host duties do nothing here, because these tests only need windows to open
    // inside the area.
    QAction *menuAction(const QString &) const override { return nullptr; }
    QString statusText(const QString &) const override { return {}; }
    void setStatusText(const QString &, const QString &) override {}
    void HideAllMenus() override {}
    void ApplyMenuAccess() override {}
    void After_Login() override {}
};

} // namespace

class TestContractScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    // Borrowed from Globals().MainConnection, which owns it until cleanupTestCase.
    Connection *m_c = nullptr;
    std::unique_ptr<RecordingPrompts> m_prompts;
    // Used as XDG_RUNTIME_DIR, so the word window's private folder is created inside it and
    // wordWindow can check that the written file lies under it.
    QTemporaryDir m_runtime;
    ContractFixture m_f;

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        // Set before any screen exists, so every file the screens write in this run goes into the
        // temporary folder.
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toUtf8());
        m_t = std::make_unique<TestTarget>();
        m_t->init(QStringLiteral("admin-pass"), AllAccessItems());
        DemoOptions o;
        o.employees = 40;
        FillDemoData(m_t->target(), o);
        Globals().MainConnection = m_t->open(DatabaseKind::Personnel);
        m_c = Globals().MainConnection.get();
        // The fixture supplies the employees a and b, the post and the unit that the tests below
        // expect on screen.
        m_f.build(*m_c);
        // The screens stamp rows with this id; wordWindow checks UUserId is 2 on the template it
        // attaches.
        Globals().CurrentUserId = 2;
        Globals().CurrentUserName = QStringLiteral("كارمند آزمون");
        // A clerk with the rights the administrator gave (user 2: every right).
        AccessList &access = AccessList::instance();
        // With the super-user flag off, every right must come from the rows RefreshAccess loads
        // for user 2, and the compares below confirm those rows were read.
        access.IsSuperUser = false;
        auto common = m_t->open(DatabaseKind::Common);
        QVERIFY(RefreshAccess(access, *common, ApplicationNumber, 2, 1));
        QCOMPARE(access.GetAccessRight(QStringLiteral("Garardad")), 15);
        QCOMPARE(access.GetAccessRight(QStringLiteral("k_p_ContractTypes")), 15);
        QVERIFY(access.GetAccessFlags(QStringLiteral("mnuPrintWord")) & 1);
        m_prompts = std::make_unique<RecordingPrompts>();
        // Registered once here, before openItem looks screens up by their menu targets.
        RegisterContractScreens();
    }

    // Each menu entry opens its window (not the "not built yet" one), and
    // the register's buttons open the other two through the main window.
    void menuEntriesOpenTheirScreens()
    {
        Host host;
        host.area.show();
        const QHash<QString, QString> expected{{QStringLiteral("mnu206"), QStringLiteral("frmGharardad")},
                                               {QStringLiteral("mnuPrintWord"), QStringLiteral("FrmPrintWord2")},
                                               {QStringLiteral("mnuContractFormat"), QStringLiteral("FrmPersonelContract")}};
        // Each window is closed before the next entry is opened, so the unordered hash order does
        // not change the result.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            QVERIFY(AccessList::instance().GetAccessFlags(it.key()) & 1);
            QMdiSubWindow *sub = host.openItem(it.key());
            QVERIFY2(sub && sub->widget(), qPrintable(it.key()));
            // Only "frmGharardad" starts with lowercase "frm", so the other two entries are
            // compared with their own class names.
            QCOMPARE(sub->widget()->metaObject()->className(), it.value().startsWith(QLatin1String("frm")) ? "frmGharardad" : qPrintable(it.value()));
            sub->close();
        }
        QMdiSubWindow *reg = host.openItem(QStringLiteral("mnu206"));
        auto *w = qobject_cast<frmGharardad *>(reg->widget());
        QVERIFY(w);
        click(w->cmdPrintWord);
        // QTRY waits because the register opens the other window through the host rather than at
        // once.
        QTRY_VERIFY(!host.area.findChildren<FrmPrintWord2 *>().isEmpty());
        click(w->cmdNewAR);
        QTRY_VERIFY(!host.area.findChildren<FrmPersonelContract *>().isEmpty());
        host.area.closeAllSubWindows();
    }

    void registerAndPrint()
    {
        // Cleared so the exact-list compares below see only this test's messages.
        m_prompts->clear();
        frmGharardad w(m_c);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        CXDataView &dv = w.contracts();
        QCOMPARE(dv.DataRows(), 0); // empty until an employee is chosen

        // New with no employee chosen shows the message and leaves the view browsing instead of
        // adding a row.
        click(dv.commandButton(CmdNew));
        QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("ابتدا پرسنل مورد نظر خود را انتخاب كنيد")});
        QCOMPARE(dv.State(), int(StateBrowse));

        typeEntry(w.dcbPersonel, entryOf(w.dcbPersonel, m_f.a));
        QCOMPARE(w.chosenEmployee(), m_f.a);
        // Choosing employee a loads the fixture's one contract, 9001.
        QTRY_COMPARE(dv.DataRows(), 1);
        QCOMPARE(dv.CurrentKey(), QStringLiteral("9001"));

        // The fixed layout of the contract shown.
        click(w.CmdPrint);
        // The report must exist and finish rendering before it is exported, or the PDF could be
        // empty or partial.
        QTRY_VERIFY(w.lastReport());
        QTRY_VERIFY(!w.lastReport()->isRendering());
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("c.pdf"));
        QVERIFY(ExportReportPdf(w.lastReport()->document(), pdf));
        const QString text = PdfPages(pdf).join(QString());
        // Each expected string is put through PdfNormalised so it is compared in the same form as
        // the extracted text; 12,345,000 is the same base wage a new contract starts with below.
        for (const QString &s : {QStringLiteral("کاظمی - مریم"), QStringLiteral("1402/01/01"), QStringLiteral("1402/12/29"), QStringLiteral("365"),
                                 QStringLiteral("12,345,000"), QStringLiteral("98,765,432")})
            QVERIFY2(text.contains(PdfNormalised(s)), qPrintable(s));
        w.lastReport()->close();

        // The no-date setting: on, then off again.
        auto noDate = [&] {
            // Read straight from the database, so each click on the box must write the setting at
            // once.
            return m_c->scalar(QStringLiteral("SELECT PrefInt1Value FROM Preferences WHERE PreferenceKey = 'NoDate'")).toInt();
        };
        QVERIFY(!w.chkNoDate->isChecked());
        click(w.chkNoDate);
        QCOMPARE(noDate(), 1);
        click(w.chkNoDate);
        QCOMPARE(noDate(), 0);

        // A new contract: the latest decree's base wage, the kind of work of
        // the contract shown before.
        click(dv.commandButton(CmdNew));
        QCOMPARE(dv.State(), int(StateAdd));
        // Filled in when the row is added, before anything is typed: 12345000 from the latest
        // decree and the post from the contract shown before.
        QCOMPARE(dv.Fields(QStringLiteral("Grial"))->Value().toLongLong(), 12345000);
        QCOMPARE(dv.Fields(QStringLiteral("pkid"))->Value().toLongLong(), m_f.post);

        auto *type = qobject_cast<QComboBox *>(w.fieldControl(QStringLiteral("stekhdamid")));
        QVERIFY(type);
        // Open for typing (the data view makes closed boxes read-only).
        auto enabled = [&](const char *field) {
            auto *e = qobject_cast<QLineEdit *>(w.fieldControl(QString::fromLatin1(field)));
            return e && e->isEnabled() && !e->isReadOnly();
        };
        // Type 12 opens minimum, maximum and title; 13 opens only the title; 10 opens none of the
        // three, and 10 is the type that gets saved.
        pickByKeys(type, 12);
        QTRY_VERIFY(enabled("minhozoor") && enabled("maxhozoor") && enabled("titel"));
        pickByKeys(type, 13);
        QTRY_VERIFY(!enabled("minhozoor") && !enabled("maxhozoor") && enabled("titel"));
        pickByKeys(type, 10);
        QTRY_VERIFY(!enabled("minhozoor") && !enabled("maxhozoor") && !enabled("titel"));

        // The window is activated again before typing so the keys reach its controls.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto *number = qobject_cast<QLineEdit *>(w.fieldControl(QStringLiteral("gararid")));
        QVERIFY(number);
        number->setFocus();
        QTest::keyClicks(number, QStringLiteral("9100"));
        typeDate(w.fieldControl(QStringLiteral("Sdate")), QStringLiteral("01011403"));
        // An end of 1402/12/29 before a start of 1403/01/01 is refused with the message, and the
        // view stays in add mode so the end date can be corrected.
        typeDate(w.fieldControl(QStringLiteral("edate")), QStringLiteral("29121402")); // before the start
        m_prompts->clear();
        click(dv.commandButton(CmdSave));
        QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("تاريخ خاتمه قرارداد پيش از تاريخ شروع آن است.")});
        QCOMPARE(dv.State(), int(StateAdd));
        // "30121403" becomes 14031230, after the start, so the save goes through.
        typeDate(w.fieldControl(QStringLiteral("edate")), QStringLiteral("30121403"));
        click(dv.commandButton(CmdSave));
        QTRY_COMPARE(dv.State(), int(StateBrowse));
        // Checked in the table itself rather than on screen, to prove every typed or defaulted
        // value was written.
        const RowSet saved = m_c->rows(QStringLiteral("SELECT personelid, stekhdamid, pkid, Sdate, edate, Grial FROM Garardad WHERE gararid = 9100"));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(saved.value(0, 0).toLongLong(), m_f.a);
        QCOMPARE(saved.value(0, 1).toInt(), 10);
        QCOMPARE(saved.value(0, 2).toLongLong(), m_f.post);
        QCOMPARE(saved.value(0, 3).toString(), QStringLiteral("14030101"));
        QCOMPARE(saved.value(0, 4).toString(), QStringLiteral("14031230"));
        QCOMPARE(saved.value(0, 5).toLongLong(), 12345000);
        // Two rows: the fixture's 9001 and the new 9100.
        QCOMPARE(dv.DataRows(), 2);
        // Removed so the employee again has only the fixture's contract for later tests and
        // reruns.
        m_c->exec(QStringLiteral("DELETE FROM Garardad WHERE gararid = 9100"));
    }

    void wordWindow()
    {
        m_prompts->clear();
        frmGharardad reg(m_c);
        reg.show();
        click(reg.cmdPrintWord);
        QTRY_VERIFY(reg.wordWindow());
        auto *w = qobject_cast<FrmPrintWord2 *>(reg.wordWindow());
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // At least one template row is needed; the current row's key is the one the attached file
        // must land on.
        QVERIFY(w->templates().DataRows() >= 1);
        const qint64 key = w->templates().CurrentKey().toLongLong();
        QVERIFY(key > 0);

        // No employee yet.
        click(w->cmdShow);
        QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("لطفا پرسنل مورد نظر خود را انتخاب نمائيد .")});

        // A damaged file is refused; a template is attached.
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("bad.docx"));
        const QString good = dir.filePath(QStringLiteral("good.docx"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The bytes start with the zip signature letters but are not a document, so the check has
        // to go beyond the first bytes to refuse it.
        f.write("PK not a document");
        f.close();
        QFile g(good);
        QVERIFY(g.open(QIODevice::WriteOnly));
        const QByteArray sample = MakeSampleContractTemplate();
        g.write(sample);
        g.close();
        m_prompts->clear();
        // The two clicks below receive these names in turn: the damaged file first, then the good
        // one.
        m_prompts->fileNames = {bad, good};
        click(w->cmdAssign);
        QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("فايل قالب يك سند معتبر Word (docx) نيست و قابل استفاده نمي باشد.")});
        click(w->cmdAssign);
        QCOMPARE(m_prompts->messageTexts().last(), QStringLiteral("عمليات به روز رساني با موفقيت به اتمام رسيد."));
        // The stored bytes must equal the file exactly, and the row carries user 2 set in
        // initTestCase.
        const RowSet row = m_c->rows(QStringLiteral("SELECT CT_WordImage, UUserId FROM k_p_ContractTypes WHERE CT_ID = ?"), {key});
        QCOMPARE(row.value(0, 0).toByteArray(), sample);
        QCOMPARE(row.value(0, 1).toInt(), 2);

        // The contract: written privately and handed to the desktop.
        typeEntry(w->dcbPersonel, entryOf(w->dcbPersonel, m_f.b), false);
        m_prompts->clear();
        click(w->cmdShow);
        // No message, and exactly one opened address, which must be the file the window reports as
        // its last.
        QCOMPARE(m_prompts->messageTexts(), QStringList{});
        QCOMPARE(m_prompts->openedUrls.size(), 1);
        const QString file = m_prompts->openedUrls.first().toLocalFile();
        QCOMPARE(file, w->lastFile());
        QVERIFY(file.startsWith(m_runtime.path()));
        // The mask keeps the owner, group and other bits: owner rwx gives 0x7000, and any group or
        // other bit would make the compare fail, so the folder must be open to its owner only.
        QCOMPARE(int(QFileInfo(QFileInfo(file).absolutePath()).permissions() & 0x7077), int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QFile out(file);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray docx = out.readAll();
        QVERIFY(DocxText(docx).contains(QStringLiteral("نادری  -  رضا")));
        // The written document's settings part must have enforcement switched on.
        QVERIFY(QString::fromUtf8(*DocxPart(docx, QStringLiteral("word/settings.xml"))).contains(QStringLiteral("w:enforcement=\"1\"")));
        // Twice in the same second: a second file, the first kept.
        click(w->cmdShow);
        QCOMPARE(m_prompts->openedUrls.size(), 2);
        // The second file must have a different name, and the first must still exist.
        QVERIFY(m_prompts->openedUrls.at(1).toLocalFile() != file && QFileInfo::exists(file));
        w->close();
    }

    void formatDesigner()
    {
        m_prompts->clear();
        frmGharardad reg(m_c);
        reg.show();
        click(reg.cmdNewAR);
        QTRY_VERIFY(reg.designerWindow());
        auto *d = qobject_cast<FrmPersonelContract *>(reg.designerWindow());
        QVERIFY(d);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        // By default the per-employee list shows and the unit list is hidden.
        QVERIFY(d->dcbPersonel->isVisibleTo(d) && !d->cboDeparteman->isVisibleTo(d));

        click(d->CmdOk);
        QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("هيچ نوع فرمتي انتخاب نشده است.")});

        // Create shows the new-format panel, disables the command frame, and starts the layout
        // with one control per row of PersonelContractItems.
        click(d->CmdCreat);
        QVERIFY(d->PicNewFormat->isVisible());
        QVERIFY(!d->FraCommand->isEnabled());
        QCOMPARE(d->designer()->layout().detail().controls().size(), size_t(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM PersonelContractItems")).toInt()));
        m_prompts->clear();
        // Saving with no name is refused with the message, and nothing is stored.
        click(d->CmdSave);
        QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("انتخاب نام براي فرمت الزامي ميباشد")});
        TypeText(d->txtFormatName, QStringLiteral("قالب واحد آزمون"));
        click(d->CmdSave);
        QCOMPARE(m_prompts->messageTexts().last(), QStringLiteral("فرمت جديد ذخيره شد"));
        QVERIFY(!d->PicNewFormat->isVisible());
        QVERIFY(d->FraCommand->isEnabled());
        // The stored name carries a leading space, and the lookup here and the later typing both
        // use that stored form.
        const qint64 id = m_c->scalar(QStringLiteral("SELECT FormatID FROM PersonelContractFormats WHERE FormatName = ?"),
                                      {QStringLiteral(" قالب واحد آزمون")})
                              .toLongLong();
        QVERIFY(id > 0);

        // Printed for the fixture's unit: a page per contract.
        typeEntry(d->dcbFormat, QStringLiteral(" قالب واحد آزمون"));
        // Choosing the saved format loads its layout into the designer, with more than three
        // controls.
        QVERIFY(d->designer()->layout().detail().controls().size() > 3);
        // Choosing by unit swaps which of the two lists is visible.
        click(d->OpDeparteman);
        QVERIFY(d->cboDeparteman->isVisibleTo(d) && !d->dcbPersonel->isVisibleTo(d));
        typeEntry(d->cboDeparteman, QStringLiteral("واحد قراردادهاي آزمون"));
        m_prompts->clear();
        click(d->CmdOk);
        QCOMPARE(m_prompts->messageTexts(), QStringList{});
        // A successful OK switches to the preview tab, and the count waits until rendering has
        // finished.
        QCOMPARE(d->SSTab1->currentIndex(), 1);
        QTRY_VERIFY(!d->preview()->isRendering());
        QCOMPARE(d->preview()->document().count(), 2);

        // A stored layout that cannot be read: a message, nothing else.
        m_c->exec(QStringLiteral("INSERT INTO PersonelContractFormats (FormatName, CreateDate, ImageFormat) VALUES (?, '14030101', ?)"),
                  {QStringLiteral("خراب"), QByteArray("\x00\x01 old engine bytes", 18)});
        // The test relies on this create-and-abort round trip to get back to the lists with the
        // row just inserted.
        click(d->CmdCreat);
        click(d->cmdabortnewformat); // the lists again
        m_prompts->clear();
        typeEntry(d->dcbFormat, QStringLiteral("خراب"));
        // Exactly one message, and it must say the layout cannot be read.
        QCOMPARE(m_prompts->messageTexts().size(), 1);
        QVERIFY(m_prompts->messageTexts().first().contains(QStringLiteral("قابل خواندن نيست")));

        // Deleting asks first.
        typeEntry(d->dcbFormat, QStringLiteral(" قالب واحد آزمون"));
        m_prompts->clear();
        // The first delete is answered no and must leave the row; the second is answered yes.
        m_prompts->answers = {false, true};
        click(d->CmdDel);
        // One question was asked and declined, and the row count confirms nothing was deleted.
        QCOMPARE(m_prompts->questions.size(), 1);
        QVERIFY(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM PersonelContractFormats WHERE FormatID = ?"), {id}).toInt() == 1);
        click(d->CmdDel);
        QCOMPARE(m_prompts->messageTexts().last(), QStringLiteral(" ركورد حذف شد"));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM PersonelContractFormats WHERE FormatID = ?"), {id}).toInt(), 0);
        d->close();
    }

    // Prompts and the main connection are released before the test target they depend on is torn
    // down.
    void cleanupTestCase()
    {
        m_prompts.reset();
        Globals().MainConnection.reset();
        m_t.reset();
    }
};

// Creates the application and runs the private slots in the order they are declared, with
// initTestCase first and cleanupTestCase last.
QTEST_MAIN(TestContractScreens)
#include "tst_contractscreens.moc"
