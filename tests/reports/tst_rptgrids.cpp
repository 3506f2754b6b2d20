// The grid report screens (language skills, the month view, active and
// inactive personnel, activity areas, fields of study) on the small
// hand-made installation, used as an ordinary user with the view right;
// every report menu entry of these screens opening its working screen from
// the main window; printouts read back from PDF, exports from xlsx.

#include "app/mainwindow.h"
#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "dataview/cxdataview.h"
#include "dataview/frmexporttoexcel.h"
#include "report/reportexport.h"
#include "report/reportwindow.h"
#include "reports/frmrptgrids.h"
#include "reports/frmrptinformation.h"
#include "tests/reports/infofixture.h"
#include "tests/support/adminrun.h"
#include "tests/support/recordingprompts.h"
#include "ui/screenhost.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Only the expected part goes through PdfNormalised; the text is searched as given, so callers
// pass text already read back through PdfPages.
bool has(const QString &text, const QString &part)
{
    return text.contains(PdfNormalised(part));
}

// Finds the column whose row-0 caption equals caption and returns the trimmed cells of every later
// row, top to bottom. If the caption appears twice, the last match wins because c is overwritten.
// When nothing matches, it returns one entry naming the caption and every caption seen, such as
// "<no column X in A|B>". A failing QCOMPARE then shows what the grid really had.
QStringList column(CXDataView &dv, const QString &caption)
{
    DvFlexGrid &g = dv.FlexGrid();
    int c = -1;
    QStringList captions;
    // Column 0 is never considered, neither as a match nor in the list of captions.
    for (int i = 1; i < g.Cols(); ++i) {
        captions << g.TextMatrix(0, i);
        if (g.TextMatrix(0, i) == caption)
            c = i;
    }
    if (c < 0)
        return {QStringLiteral("<no column %1 in %2>").arg(caption, captions.join(QLatin1Char('|')))};
    QStringList out;
    // Row 0 holds the captions, so data starts at row 1; a grid with only the caption row gives an
    // empty list.
    for (int r = 1; r < g.rows(); ++r)
        out << g.TextMatrix(r, c).trimmed();
    return out;
}

// Captions of the columns that are not hidden, from column 1, in grid order; tests compare this
// list exactly, so both order and count matter.
QStringList visibleCaptions(CXDataView &dv)
{
    DvFlexGrid &g = dv.FlexGrid();
    QStringList out;
    for (int i = 1; i < g.Cols(); ++i)
        if (!g.ColHidden(i))
            out << g.TextMatrix(0, i);
    return out;
}

// Writes the window's document to path as a PDF and returns the text of its pages joined by
// newlines. A null window or a failed export returns a marker or the error text instead. That text
// then fails every has() check and appears in the failure message.
QString pdfOf(ReportWindow *w, const QString &path)
{
    if (!w)
        return QStringLiteral("<no report window>");
    QString error;
    if (!ExportReportPdf(w->document(), path, &error))
        return error;
    return PdfPages(path).join(QLatin1Char('\n'));
}

// Splits a yyyymmdd string over the three boxes: for "14040110" the day box gets "10", the month
// box "01" and the year box "1404". Each box is clicked, fully selected with Ctrl+A and
// overwritten. This happens in day, month, year order.
void typeDate(ShamsiD *date, const QString &yyyymmdd)
{
    for (const auto &[box, text] : {std::pair{date->dayBox(), yyyymmdd.mid(6, 2)}, std::pair{date->monthBox(), yyyymmdd.mid(4, 2)},
                                    std::pair{date->yearBox(), yyyymmdd.left(4)}}) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // Return is pressed once, in the year box, only after all three parts have been typed.
    QTest::keyClick(date->yearBox(), Qt::Key_Return);
}

} // namespace

class TestRptGrids : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    // Connection to the personnel database, shared by every screen built in the tests and by the
    // extra rows inserted in initTestCase.
    std::unique_ptr<Connection> m_c;
    // Records what the screens ask the user. It holds the messages shown and supplies the file
    // names and fonts handed back to them. Tests check and clear it.
    std::unique_ptr<RecordingPrompts> m_prompts;
    // Hand-made installation data; tests use its login and its two activity area keys a1 and a2.
    InfoFixture m_f;
    // Every PDF and xlsx written by the tests goes here; initTestCase fails if it could not be
    // created.
    QTemporaryDir m_dir;

    // Closes every top-level ReportWindow, visible or not. It then processes events so the closes
    // finish before the next step looks at the top-level widgets again.
    void closeReportWindows()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportWindow *>(w))
                w->close();
        QCoreApplication::processEvents();
    }

    // Exports through a screen's Excel button and returns the cells of the written file. The path
    // is queued as the answer to the file prompt first. Next a zero-delay timer is queued: once
    // the modal export dialog is up, it picks FormatI and clicks cmdExport. The timer must be
    // queued before the click so it can fire while the modal dialog holds control. If no
    // frmExportToExcel is the active modal widget at that moment, the lambda does nothing.
    QHash<QString, QString> exportThrough(QPushButton *button, const QString &name)
    {
        const QString path = m_dir.filePath(name);
        m_prompts->fileNames = {path};
        QTimer::singleShot(0, this, [] {
            if (auto *dialog = qobject_cast<frmExportToExcel *>(QApplication::activeModalWidget())) {
                dialog->setFormatIndex(frmExportToExcel::FormatI);
                dialog->findChild<QPushButton *>(QStringLiteral("cmdExport"))->click();
            }
        });
        QTest::mouseClick(button, Qt::LeftButton);
        return ReadXlsxCells(path);
    }

    // Command-line flags that point RunAdmin at the same database as the tests: the folder for
    // SQLite, or for PostgreSQL the PERSONNEL_TEST_PG connection text with the target's dbprefix
    // appended.
    QStringList targetArgs() const
    {
        const DatabaseTarget &t = m_t->target();
        return t.engine == Engine::Sqlite
            ? QStringList{QStringLiteral("--sqlite"), t.folder}
            : QStringList{QStringLiteral("--postgres"), qEnvironmentVariable("PERSONNEL_TEST_PG") + QStringLiteral(" dbprefix=") + t.prefix};
    }

private Q_SLOTS:
    // Runs once before all tests. It sets up the database, the fixture and the login that every
    // test relies on.
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        QVERIFY(m_dir.isValid());
        // Every date the screens take as today comes from this clock. That fixes the current
        // month, the default report date 14050101 and the year list. cleanupTestCase restores the
        // real clock.
        SetCalendarClock([] { return QDate(2026, 3, 21); }); // 1405/01/01
        m_t = std::make_unique<TestTarget>();
        // The target is created with the admin password and every access item, before the fixture
        // builds its data in it.
        m_t->init(QStringLiteral("admin-pass"), AllAccessItems());
        m_f.build(*m_t);
        m_c = m_t->open(DatabaseKind::Personnel);
        // Fields of study for their report.
        const qint64 type = InfoFixture::key(*m_c, QStringLiteral("INSERT INTO tblReshtehType (TypeName) VALUES (?) RETURNING ReshteTypeID"),
                                             {QStringLiteral("فني مهندسي آزمون")});
        const qint64 field = InfoFixture::key(*m_c, QStringLiteral("INSERT INTO tblReshteTahsili (ReshteName, ReshteTypeID, MadrakID) VALUES (?, ?, 7) RETURNING RTID"),
                                              {QStringLiteral("مهندسي برق آزمون"), type});
        m_c->exec(QStringLiteral("INSERT INTO tblGerayesh (GerayeshName, RTID, MadrakID) VALUES (?, ?, 7)"), {QStringLiteral("قدرت آزمون"), field});
        m_c->exec(QStringLiteral("INSERT INTO tblGerayesh (GerayeshName, RTID, MadrakID) VALUES (?, ?, 8)"), {QStringLiteral("الكترونيك آزمون"), field});
        // Logging in comes after the inserts, so the session starts on the complete data.
        QVERIFY(m_f.login(*m_t));
        // init() clears this object before every test function, so it has to exist before the
        // first one runs.
        m_prompts = std::make_unique<RecordingPrompts>();
    }

    // Teardown runs in the reverse order of setup. Report windows are closed first, and the access
    // list and clock are reset. The connection is dropped before the target that opened it.
    void cleanupTestCase()
    {
        closeReportWindows();
        AccessList::instance().clear();
        SetCalendarClock({});
        m_prompts.reset();
        m_c.reset();
        m_t.reset();
    }

    // Each test sees only its own prompts, so the checks for an empty message list are not spoiled
    // by earlier tests.
    void init() { m_prompts->clear(); }

    // Every report entry of these screens opens its working screen for the
    // user (and none says it is not built yet).
    void menuOpensScreens()
    {
        // The report screens are registered and the global main connection is set before the main
        // window is built. The window is built from these registered screens and opens them on
        // that connection.
        RegisterInformationReportScreens();
        ProcessGlobals &g = Globals();
        g.MainConnection = m_t->open(DatabaseKind::Personnel);
        {
            // The window lives only inside this block, so it and its sub-windows are destroyed
            // before the global connection is reset.
            MDIfrmPersonel main;
            main.ApplyMenuAccess();
            main.show();
            const QList<QPair<QString, QString>> items = {
                {u"mnu313"_s, u"frmrptInformationPersonel"_s},      {u"mnurptbirthDay"_s, u"frmrptBirthDay"_s},
                {u"mnuSabegheKar"_s, u"frmrptSabegheKar"_s},        {u"mnuRptPersonelLanguageSkill"_s, u"FrmRptPersonelLanguageSkill"_s},
                {u"mnuOlapView"_s, u"FrmOLAPView"_s},               {u"mnuRptUnctive"_s, u"frmRptUnctive"_s},
                {u"mnuRptHozehFaaliat"_s, u"frmRptHozehFaaliat"_s}, {u"mnuRptReshteTahsili"_s, u"frmRptReshteTahsili"_s}};
            // For each menu item, the entry must be visible, and triggering it must make a
            // sub-window active. That sub-window's widget must carry the expected object name and
            // must not contain an lblUnbuilt label. The sub-window is then closed before the next
            // item.
            for (const auto &[item, form] : items) {
                QVERIFY2(main.menuAction(item)->isVisible(), qPrintable(item));
                main.menuAction(item)->trigger();
                QMdiSubWindow *sub = main.mdiArea()->activeSubWindow();
                QVERIFY2(sub && sub->widget()->objectName() == form, qPrintable(form));
                QVERIFY(!sub->widget()->findChild<QLabel *>(QStringLiteral("lblUnbuilt")));
                sub->close();
            }
        }
        // Lets the closed windows finish tearing down before the connection they used is released.
        QCoreApplication::processEvents();
        g.MainConnection.reset();
        // Without the right the entries stay hidden.
        AccessList::instance().setRows({{u"mnu3"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s}});
        {
            MDIfrmPersonel main;
            main.ApplyMenuAccess();
            QVERIFY(!main.menuAction(QStringLiteral("mnu313"))->isVisible());
            QVERIFY(!main.menuAction(QStringLiteral("mnuOlapView"))->isVisible());
        }
        // Logging in again restores the access of a fresh session. Later tests then do not run
        // with the one-row list.
        QVERIFY(m_f.login(*m_t));
    }

    // ---- language skills ----

    void languageSkills_data()
    {
        QTest::addColumn<int>("mode");   // 0 skill, 1 certificate, 2 both
        QTest::addColumn<int>("status"); // 0 active, 1 inactive, 2 all
        QTest::addColumn<QList<qint64>>("skills");
        QTest::addColumn<QStringList>("people");
        QTest::addColumn<QStringList>("captions");
        const QStringList skillCols{u"پرسنل"_s, u"محل استقرار"_s, u"دپارتمان"_s, u"سمت"_s, u"زبان"_s, u"مهارت"_s, u"سطح"_s};
        const QStringList certCols{u"پرسنل"_s, u"محل استقرار"_s, u"دپارتمان"_s, u"سمت"_s, u"زبان"_s, u"مدرك"_s, u"تاريخ اخذ مدرك"_s, u"مركز اخذ مدرك"_s};
        const QStringList allCols{u"پرسنل"_s, u"محل استقرار"_s, u"دپارتمان"_s, u"سمت"_s, u"زبان"_s, u"مهارت"_s, u"سطح"_s, u"مدرك"_s,
                                  u"تاريخ اخذ مدرك"_s, u"مركز اخذ مدرك"_s};
        // People are compared in grid order, and captions exactly against the visible columns.
        // Mode 2 expects the skill columns followed by the certificate ones.
        QTest::newRow("both, active") << 2 << 0 << QList<qint64>{} << QStringList{u"رضايي - علي"_s} << allCols;
        QTest::newRow("both, everyone") << 2 << 2 << QList<qint64>{} << QStringList{u"رضايي - علي"_s, u"كريمي - حسن"_s} << allCols;
        // With "هر دو" the skill lists are not used.
        QTest::newRow("both, skill chosen: ignored") << 2 << 2 << QList<qint64>{3} << QStringList{u"رضايي - علي"_s, u"كريمي - حسن"_s} << allCols;
        // Skill 3 is chosen and the status is everyone, yet one person is expected, so only that
        // employee has skill 3.
        QTest::newRow("skill 3 of everyone") << 0 << 2 << QList<qint64>{3} << QStringList{u"كريمي - حسن"_s} << skillCols;
        QTest::newRow("skills, inactive") << 0 << 1 << QList<qint64>{} << QStringList{u"كريمي - حسن"_s} << skillCols;
        QTest::newRow("certificates of everyone") << 1 << 2 << QList<qint64>{} << QStringList{u"رضايي - علي"_s, u"كريمي - حسن"_s} << certCols;
    }

    // Printing is disabled until a report is made. The mode radio decides which lists are usable.
    // The certificate list is off only in skill mode, and the skill list only in certificate mode.
    // Skill items are clicked after the mode and status are set, then the report must run with no
    // messages.
    void languageSkills()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QFETCH(QList<qint64>, skills);
        QFETCH(QStringList, people);
        QFETCH(QStringList, captions);
        FrmRptPersonelLanguageSkill w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.cmdPrint->isEnabled());
        // Only the languages some employee has.
        QCOMPARE(w.lstLanguages->count(), 1);
        // Mode 0 picks optSkill, 1 picks optCertificate, and any other value picks optBoth.
        Choose(mode == 0 ? w.optSkill : mode == 1 ? w.optCertificate : w.optBoth);
        QCOMPARE(w.lstCertificate->isEnabled(), mode != 0);
        QCOMPARE(w.lstSkill->isEnabled(), mode != 1);
        Choose(status == 0 ? w.optActive : status == 1 ? w.optInactive : w.optAll);
        ClickItems(w.lstSkill, skills);
        QTest::mouseClick(w.cmdReport, Qt::LeftButton);
        QVERIFY(m_prompts->messages.isEmpty());
        QCOMPARE(column(w.dataView(), QStringLiteral("پرسنل")), people);
        QCOMPARE(visibleCaptions(w.dataView()), captions);
    }

    // Choosing a single location without naming one is refused with a message. After that, the
    // location filter is checked for the factory, then for the office, which gives no rows. Last
    // come the export and the grid fonts.
    void languageSkillLocation()
    {
        FrmRptPersonelLanguageSkill w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Choose(w.optSection);
        QTest::mouseClick(w.cmdReport, Qt::LeftButton);
        QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("مكان استقرار را مشخص نمائيد")});
        // 5001's latest decree is at the factory; 5003 is inactive.
        w.dcbSec->setFocus();
        TypeText(w.dcbSec, QStringLiteral("كارخانه آزمون"));
        Choose(w.optAll);
        QTest::mouseClick(w.cmdReport, Qt::LeftButton);
        QCOMPARE(column(w.dataView(), QStringLiteral("پرسنل")), (QStringList{u"رضايي - علي"_s, u"كريمي - حسن"_s}));
        QCOMPARE(column(w.dataView(), QStringLiteral("دپارتمان")), (QStringList{u"واحد فني آزمون"_s, u"واحد فني آزمون"_s}));
        // Waiting past the keyboard input interval keeps the next typed name from being taken as a
        // continuation of the previous keystrokes.
        QTest::qWait(QApplication::keyboardInputInterval() + 100);
        w.dcbSec->setFocus();
        TypeText(w.dcbSec, QStringLiteral("دفتر آزمون"));
        QTest::mouseClick(w.cmdReport, Qt::LeftButton);
        QCOMPARE(w.dataView().DataRows(), 0);
        // The spreadsheet of the grid: the visible columns only.
        Choose(w.optAllSections);
        Choose(w.optActive);
        QTest::mouseClick(w.cmdReport, Qt::LeftButton);
        // Only active staff over all locations are exported. The sheet must have exactly the
        // caption row plus one data row. It must not contain the hidden-column marker.
        const QStringList rows = XlsxRows(exportThrough(w.cmdExcel, QStringLiteral("languages.xlsx")));
        QVERIFY2(rows.size() == 2, qPrintable(rows.join(QLatin1Char('\n'))));
        QVERIFY(rows[0].contains(QStringLiteral("زبان")) && !rows[0].contains(QStringLiteral("_H_I_D_D_E_N_")));
        QVERIFY(rows[1].contains(QStringLiteral("IELTS")) && rows[1].contains(QStringLiteral("1401/01/01")));
        // The fonts of the cells and of the caption row.
        QFont cells = w.font(), captions = w.font();
        cells.setPointSize(15);
        captions.setPointSize(17);
        m_prompts->fonts = {cells, captions};
        QTest::mouseClick(w.cmdFont, Qt::LeftButton);
        QTest::mouseClick(w.cmdTitleFont, Qt::LeftButton);
        QCOMPARE(w.dataView().Grid()->font().pointSize(), 15);
        QCOMPARE(w.dataView().Grid()->horizontalHeader()->font().pointSize(), 17);
    }

    // ---- the month view ----

    void olapMonths()
    {
        // Building the screen already looks up the current month, 1405/01 by the pinned clock. The
        // "no data" message is therefore recorded before the window is shown.
        FrmOLAPView w(*m_c);
        // This month (1405/01) has no work records.
        QCOMPARE(m_prompts->messageTexts(true), QStringList{QStringLiteral("كارت ساعت |اطلاعاتي براي نمايش وجود ندارد.")});
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.optA4->isChecked() && w.optPortrait->isChecked());
        // Years of the records and this year, past 1400.
        QStringList years;
        for (int i = 0; i < w.cmbYear->count(); ++i)
            years << w.cmbYear->itemText(i);
        // The year list runs newest first: this year plus every year that has records.
        QCOMPARE(years, (QStringList{u"1405"_s, u"1404"_s, u"1403"_s}));
        QCOMPARE(w.cmbMonth->count(), 12);
        QCOMPARE(w.cmbMonth->itemText(0), QStringLiteral("فروردين"));
        // Mehr 1404: three employees, two locations.
        w.cmbYear->setFocus();
        // One Down moves the year from 1405 to 1404. Six Downs on the month move from month 1 to
        // month 7, so the key is 140407.
        QTest::keyClick(w.cmbYear, Qt::Key_Down);
        QCOMPARE(w.cmbYear->currentText(), QStringLiteral("1404"));
        w.cmbMonth->setFocus();
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(w.cmbMonth, Qt::Key_Down);
        QCOMPARE(w.monthKey(), QStringLiteral("140407"));
        // The detail rows are expected in this order, and the master grid has one row per location
        // with its head count.
        QCOMPARE(column(w.detail(), QStringLiteral("كد پرسنلي")), (QStringList{u"5002"_s, u"5001"_s, u"5004"_s}));
        QCOMPARE(column(w.master(), QStringLiteral("مكان استقرار")), (QStringList{u"دفتر آزمون"_s, u"كارخانه آزمون"_s}));
        QCOMPARE(column(w.master(), QStringLiteral("تعداد پرسنل")), (QStringList{u"1"_s, u"2"_s}));
        // Bahman 1403: the inactive employee's record.
        w.cmbYear->setFocus();
        // One more Down gives 1403. The month box is still on month 7, so four Downs reach month
        // 11 and the key 140311.
        QTest::keyClick(w.cmbYear, Qt::Key_Down);
        w.cmbMonth->setFocus();
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(w.cmbMonth, Qt::Key_Down);
        QCOMPARE(w.monthKey(), QStringLiteral("140311"));
        QCOMPARE(column(w.detail(), QStringLiteral("كد پرسنلي")), QStringList{u"5003"_s});
        QCOMPARE(column(w.master(), QStringLiteral("پرسنل غير فعال")), QStringList{u"1"_s});
        // The printout of the detail grid, landscape A5.
        Choose(w.optA5);
        Choose(w.optLandscape);
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        ReportWindow *rw = nullptr;
        // The report window is found among the top-level widgets; if several are visible, the last
        // one in the list is used.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<ReportWindow *>(top); r && r->isVisible())
                rw = r;
        QVERIFY(rw);
        // Paper, orientation and exported text are read only after rendering has finished.
        QTRY_VERIFY(!rw->isRendering());
        QCOMPARE(rw->report()->paper, RptPaper::A5);
        QCOMPARE(rw->report()->orientation, QPageLayout::Landscape);
        const QString text = pdfOf(rw, m_dir.filePath(QStringLiteral("olap.pdf")));
        for (const QString &part : {QStringLiteral("OLAP"), QStringLiteral("گزارش"), QStringLiteral("كريمي"), QStringLiteral("5003"), QStringLiteral("كارخانه آزمون")})
            QVERIFY2(has(text, part), qPrintable(part + QLatin1Char('\n') + text));
        closeReportWindows();
    }

    // ---- active and inactive ----

    void activeInactive()
    {
        frmRptUnctive w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Opening the screen shows all five employees at once. The status flag column used for
        // filtering stays hidden.
        QCOMPARE(column(w.dataView(), QStringLiteral("كد پرسنلي")), (QStringList{u"5001"_s, u"5002"_s, u"5003"_s, u"5004"_s, u"5005"_s}));
        QVERIFY(!visibleCaptions(w.dataView()).contains(QStringLiteral("Hidden_flagStatus")));
        // Changing the radio filters the grid directly, with no button press: inactive leaves only
        // 5003, active leaves four rows.
        Choose(w.optInactive);
        QCOMPARE(column(w.dataView(), QStringLiteral("كد پرسنلي")), QStringList{u"5003"_s});
        Choose(w.optActive);
        QCOMPARE(w.dataView().DataRows(), 4);
        const QStringList rows = XlsxRows(exportThrough(w.cmdExcel, QStringLiteral("unactive.xlsx")));
        // The export of the active view holds the caption row plus the four active employees. The
        // first data row carries a hire date.
        QVERIFY2(rows.size() == 5 && rows[0].contains(QStringLiteral("تاريخ استخدام")), qPrintable(rows.join(QLatin1Char('\n'))));
        QVERIFY(rows[1].contains(QStringLiteral("1395/03/01")));
    }

    // ---- activity areas ----

    void activityAreas_data()
    {
        // areas holds 1 for m_f.a1 and 2 for m_f.a2. The date is yyyymmdd and goes through
        // typeDate.
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<QList<int>>("areas"); // 1: A1, 2: A2
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("pids");
        // Each employee's latest personnel decree on or before the date.
        QTest::newRow("production, 1404/01/10") << true << false << QList<int>{1} << QStringLiteral("14040110") << QStringList{u"5001"_s, u"5004"_s};
        QTest::newRow("production, 1401/01/01") << true << false << QList<int>{1} << QStringLiteral("14010101") << QStringList{};
        QTest::newRow("office, 1401/01/01") << true << false << QList<int>{2} << QStringLiteral("14010101") << QStringList{u"5001"_s};
        QTest::newRow("both areas, both states") << true << true << QList<int>{1, 2} << QStringLiteral("14040110")
                                                 << QStringList{u"5001"_s, u"5003"_s, u"5004"_s, u"5002"_s};
        // With no state ticked or no area chosen, the grid is expected to be empty, and
        // activityAreas also requires that no message was shown.
        QTest::newRow("no state ticked") << false << false << QList<int>{1, 2} << QStringLiteral("14040110") << QStringList{};
        QTest::newRow("no area chosen") << true << true << QList<int>{} << QStringLiteral("14040110") << QStringList{};
    }

    // The screen opens with only the active box ticked and today's date, 14050101. Choose is
    // applied only to change a box from that default. Areas are clicked by their keys, and the
    // date is typed before cmdShow.
    void activityAreas()
    {
        QFETCH(bool, active);
        QFETCH(bool, inactive);
        QFETCH(QList<int>, areas);
        QFETCH(QString, date);
        QFETCH(QStringList, pids);
        frmRptHozehFaaliat w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.chkActive->isChecked() && !w.chkInactive->isChecked());
        QCOMPARE(w.txtDate->DateString(), QStringLiteral("14050101"));
        if (!active)
            Choose(w.chkActive);
        if (inactive)
            Choose(w.chkInactive);
        QList<qint64> ids;
        for (int a : areas)
            ids << (a == 1 ? m_f.a1 : m_f.a2);
        ClickItems(w.lstActivity, ids);
        typeDate(w.txtDate, date);
        QTest::mouseClick(w.cmdShow, Qt::LeftButton);
        QVERIFY(m_prompts->messages.isEmpty());
        QVERIFY(w.dataView());
        QCOMPARE(column(*w.dataView(), QStringLiteral("كد پرسنلي")), pids);
    }

    void activityAreaPrintAndFollow()
    {
        frmRptHozehFaaliat w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Area a1 and 1404/01/10 match the production row of activityAreas_data, which expects
        // 5001 and 5004.
        ClickItems(w.lstActivity, {m_f.a1});
        typeDate(w.txtDate, QStringLiteral("14040110"));
        // Printed before the grid was shown: the controls as they stand.
        QVERIFY(!w.dataView());
        ReportWindow *rw = w.Print();
        QVERIFY(rw);
        QTRY_VERIFY(!rw->isRendering());
        const QString text = pdfOf(rw, m_dir.filePath(QStringLiteral("hozeh.pdf")));
        for (const QString &part : {QStringLiteral("ليست حوزه هاي پرسنل"), QStringLiteral("حوزه توليد آزمون"), QStringLiteral("كارخانه آزمون"),
                                    QStringLiteral("رضايي - علي"), QStringLiteral("موسوي - زهرا"), QStringLiteral("1402/01/01"), QStringLiteral("1395/03/01")})
            QVERIFY2(has(text, part), qPrintable(part + QLatin1Char('\n') + text));
        // The printout must leave out this employee, who does not belong in the production area on
        // that date.
        QVERIFY(!has(text, QStringLiteral("احمدي")));
        closeReportWindows();
        // Once shown, the grid follows the controls.
        QTest::mouseClick(w.cmdShow, Qt::LeftButton);
        // The grid follows the same inputs: 2 rows for production as printed. Ticking inactive
        // gives 3. Clearing all areas gives 0. Selecting all gives 4, the same as the both-areas,
        // both-states row.
        QCOMPARE(w.dataView()->DataRows(), 2);
        Choose(w.chkInactive);
        QCOMPARE(w.dataView()->DataRows(), 3);
        QTest::mouseClick(w.cmdClearAll, Qt::LeftButton);
        QCOMPARE(w.dataView()->DataRows(), 0);
        QTest::mouseClick(w.cmdSelectAll, Qt::LeftButton);
        QCOMPARE(w.dataView()->DataRows(), 4);
        // An empty date is refused before any statement.
        QTest::mouseClick(w.txtDate->yearBox(), Qt::LeftButton);
        QTest::keyClick(w.txtDate->yearBox(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.txtDate->yearBox(), Qt::Key_Delete);
        QTest::mouseClick(w.txtDate->monthBox(), Qt::LeftButton);
        QTest::keyClick(w.txtDate->monthBox(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.txtDate->monthBox(), Qt::Key_Delete);
        QTest::keyClick(w.txtDate->monthBox(), Qt::Key_Return);
        // Prompts are cleared so that the refusal message is the only one checked. Print must then
        // return no window.
        m_prompts->clear();
        QVERIFY(!w.Print());
        QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("تاريخ گزارش را وارد كنيد.")});
    }

    // ---- fields of study ----

    void fieldsOfStudy()
    {
        frmRptReshteTahsili w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The two specialisations inserted in initTestCase appear in this order, both under the
        // field type inserted there.
        QCOMPARE(column(w.dataView(), QStringLiteral("نام گرايش")), (QStringList{u"الكترونيك آزمون"_s, u"قدرت آزمون"_s}));
        QCOMPARE(column(w.dataView(), QStringLiteral("رشته ي اصلي")), (QStringList{u"فني مهندسي آزمون"_s, u"فني مهندسي آزمون"_s}));
        QTest::mouseClick(w.cmdPrint, Qt::LeftButton);
        ReportWindow *rw = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<ReportWindow *>(top); r && r->isVisible())
                rw = r;
        QVERIFY(rw);
        QTRY_VERIFY(!rw->isRendering());
        const QString text = pdfOf(rw, m_dir.filePath(QStringLiteral("reshte.pdf")));
        for (const QString &part : {QStringLiteral("ليست رشته هاي تحصيلي"), QStringLiteral("فني مهندسي آزمون"), QStringLiteral("مهندسي برق آزمون"),
                                    QStringLiteral("قدرت آزمون"), QStringLiteral("لیسانس")})
            QVERIFY2(has(text, part), qPrintable(part + QLatin1Char('\n') + text));
        closeReportWindows();
        const QStringList rows = XlsxRows(exportThrough(w.cmdExcel, QStringLiteral("reshte.xlsx")));
        // The sheet must hold the caption row plus one row per specialisation.
        QVERIFY2(rows.size() == 3 && rows[0].contains(QStringLiteral("نام رشته")), qPrintable(rows.join(QLatin1Char('\n'))));
    }

    // The printed ones from the command line.
    void headless()
    {
        // The command line reports against the same database. This run passes only a date, the one
        // used by the office row of activityAreas_data. The PDF must name one employee and leave
        // out another.
        const QString pdf = m_dir.filePath(QStringLiteral("cli-hozeh.pdf"));
        AdminRun r = RunAdmin(QStringList{QStringLiteral("report"), QStringLiteral("RptHozehFaaliat"), QStringLiteral("--param"),
                                          QStringLiteral("date=14010101"), QStringLiteral("--pdf"), pdf} + targetArgs());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString text = PdfPages(pdf).join(QLatin1Char('\n'));
        QVERIFY(has(text, QStringLiteral("حوزه اداري آزمون")) && has(text, QStringLiteral("رضايي - علي")) && !has(text, QStringLiteral("موسوي")));
        const QString xlsx = m_dir.filePath(QStringLiteral("cli-olap.xlsx"));
        // The month 140407 is the same month the month view shows for 1404. The sheet must contain
        // its staff and the month.
        r = RunAdmin(QStringList{QStringLiteral("report"), QStringLiteral("Rpt_k_ToGrid"), QStringLiteral("--param"), QStringLiteral("month=140407"),
                                 QStringLiteral("--xlsx"), xlsx} + targetArgs());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString sheet = XlsxRows(ReadXlsxCells(xlsx)).join(QLatin1Char('\n'));
        for (const QString &part : {QStringLiteral("كد پرسنلي"), QStringLiteral("5004"), QStringLiteral("موسوي"), QStringLiteral("1404/07")})
            QVERIFY2(sheet.contains(part), qPrintable(part + QLatin1Char('\n') + sheet));
        // Each named report run without parameters must exit with 0 and write a PDF of at least
        // one page.
        for (const QString &name : {QStringLiteral("FrmRptPersonelLanguageSkill"), QStringLiteral("Rpt_k_ToGrid"), QStringLiteral("frmRptUnctive"),
                                    QStringLiteral("RptHozehFaaliat"), QStringLiteral("rptReshteTahsili")}) {
            const QString out = m_dir.filePath(name + QStringLiteral(".pdf"));
            r = RunAdmin(QStringList{QStringLiteral("report"), name, QStringLiteral("--pdf"), out} + targetArgs());
            QVERIFY2(r.code == 0 && PdfPageCount(out) >= 1, qPrintable(name + QLatin1Char(' ') + r.err));
        }
        // A four-digit month, unlike the six-digit yyyymm used above, must make the run exit with
        // code 1.
        r = RunAdmin(QStringList{QStringLiteral("report"), QStringLiteral("Rpt_k_ToGrid"), QStringLiteral("--param"), QStringLiteral("month=1404"),
                                 QStringLiteral("--pdf"), pdf} + targetArgs());
        QCOMPARE(r.code, 1);
    }
};

QTEST_MAIN(TestRptGrids)
#include "tst_rptgrids.moc"
