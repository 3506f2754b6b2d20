// The personnel information, birthday and work-history report screens on a
// small hand-made installation (SQLite, or the server with
// PERSONNEL_TEST_ENGINE=pg), used as an ordinary user with the view right:
// options and filters through the controls, the printed reports read back
// from PDF, the spreadsheet exports read back from the xlsx files, and the
// same reports from personnel-admin.

#include "calendar/shamsi.h"
#include "calendar/shamsid.h"
#include "dataview/cxdataview.h"
#include "dataview/frmexporttoexcel.h"
#include "report/reportexport.h"
#include "report/reportwindow.h"
#include "reports/frmrptbirthday.h"
#include "reports/frmrptinformation.h"
#include "reports/frmrptsabeghekar.h"
#include "tests/reports/infofixture.h"
#include "tests/support/adminrun.h"
#include "tests/support/recordingprompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Only the searched part goes through PdfNormalised; the text is matched as given, so callers pass
// text that came from PdfPages or pdfOf. Without that step a part written in the source's form
// could miss an equal string in the extracted PDF text.
bool has(const QString &text, const QString &part)
{
    return text.contains(PdfNormalised(part));
}

// Splits an eight-character yyyymmdd string across the three boxes: characters 6–7 go to the day,
// 4–5 to the month and 0–3 to the year. For example, "14031225" types "25", "12" and "1403". The
// boxes are filled day, month, then year, and only then is Return pressed in the year box.
void typeDate(ShamsiD *date, const QString &yyyymmdd)
{
    for (const auto &[box, text] : {std::pair{date->dayBox(), yyyymmdd.mid(6, 2)}, std::pair{date->monthBox(), yyyymmdd.mid(4, 2)},
                                    std::pair{date->yearBox(), yyyymmdd.left(4)}}) {
        // The click gives the box focus, so the key events that follow reach this box and not the
        // previously focused one.
        QTest::mouseClick(box, Qt::LeftButton);
        // Ctrl+A selects whatever the box already shows, so the typed digits replace it instead of
        // being appended to it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // Return is sent once, after all three parts are in place, so the date is confirmed as a
    // whole.
    QTest::keyClick(date->yearBox(), Qt::Key_Return);
}

// The grid's rows: the texts of one column by its caption.
QStringList column(CXDataView &dv, const QString &caption)
{
    // Column 0 is never compared. Header captions are read from row 0, starting at column 1.
    DvFlexGrid &g = dv.FlexGrid();
    int c = -1;
    // There is no break, so if two columns share a caption the rightmost one is used.
    for (int i = 1; i < g.Cols(); ++i)
        if (g.TextMatrix(0, i) == caption)
            c = i;
    QStringList out;
    // When the caption is missing, the result is a single line that names the caption and every
    // header joined by '|'. A QCOMPARE against the expected ids then fails and shows which columns
    // the grid really has, instead of an empty list.
    if (c < 0) {
        QStringList captions;
        for (int i = 1; i < g.Cols(); ++i)
            captions << g.TextMatrix(0, i);
        return {QStringLiteral("<no column %1 in %2>").arg(caption, captions.join(QLatin1Char('|')))};
    }
    // Data rows start at 1, below the header. Each cell is trimmed, so the expected values in the
    // data tables carry no padding at their ends.
    for (int r = 1; r < g.rows(); ++r)
        out << g.TextMatrix(r, c).trimmed();
    return out;
}

// With no window the result is empty. If the export fails, its error text is returned in place of
// the pages, so the has() checks fail with the error shown in their message. Otherwise all pages
// are joined by newlines.
QString pdfOf(ReportWindow *w, const QString &path)
{
    if (!w)
        return QString();
    QString error;
    if (!ExportReportPdf(w->document(), path, &error))
        return error;
    return PdfPages(path).join(QLatin1Char('\n'));
}

} // namespace

// Drives the report forms through their widgets with a RecordingPrompts object in place. Message
// boxes are recorded instead of shown, yes/no questions take their answers from a queued list, and
// file dialogs take their names from a queued list. State set in initTestCase lasts for the whole
// run.
class TestRptInformation : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    // This is the connection to the personnel database that every form is built on. It is opened
    // after the fixture is built and released before m_t in cleanupTestCase.
    std::unique_ptr<Connection> m_c;
    // Holds the recorded messages and questions, plus the queued answers and file names. It is
    // emptied before each test by init().
    std::unique_ptr<RecordingPrompts> m_prompts;
    // The fixture's ids (such as u1, u2 and s1), the company name and the login are used by the
    // data tables and checks below.
    InfoFixture m_f;
    // Every PDF and xlsx written by the tests goes here. QTemporaryDir removes the folder when the
    // object is destroyed.
    QTemporaryDir m_dir;

    // Closes every top-level ReportWindow, then processes events so the closes take effect. The
    // lookups that keep the last visible ReportWindow would otherwise find a window from an
    // earlier step.
    void closeReportWindows()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportWindow *>(w))
                w->close();
        QCoreApplication::processEvents();
    }

    // The spreadsheet export as the user runs it: the button, the first
    // format in the dialog, the file name asked.
    QHash<QString, QString> exportThrough(QPushButton *button, const QString &name)
    {
        // The file is named in the temporary folder. Queuing that name lets the export's file-name
        // prompt receive it without a dialog.
        const QString path = m_dir.filePath(name);
        m_prompts->fileNames = {path};
        // The zero timer is queued before the click. The click opens the modal export dialog,
        // whose own event loop then fires the timer. The lambda finds that dialog as the active
        // modal widget, picks FormatI and presses cmdExport. If no frmExportToExcel is active, it
        // does nothing.
        QTimer::singleShot(0, this, [] {
            if (auto *dialog = qobject_cast<frmExportToExcel *>(QApplication::activeModalWidget())) {
                dialog->setFormatIndex(frmExportToExcel::FormatI);
                dialog->findChild<QPushButton *>(QStringLiteral("cmdExport"))->click();
            }
        });
        // The click returns once the modal dialog has closed, so the file at path has been written
        // (or not) by the time it is read.
        QTest::mouseClick(button, Qt::LeftButton);
        return ReadXlsxCells(path);
    }

    // personnel-admin's target words for this installation.
    QStringList targetArgs() const
    {
        // SQLite installations pass "--sqlite" and the folder. Otherwise "--postgres" is followed
        // by one argument: the PERSONNEL_TEST_PG connection string with " dbprefix=" and the
        // target's prefix appended.
        const DatabaseTarget &t = m_t->target();
        return t.engine == Engine::Sqlite
            ? QStringList{QStringLiteral("--sqlite"), t.folder}
            : QStringList{QStringLiteral("--postgres"), qEnvironmentVariable("PERSONNEL_TEST_PG") + QStringLiteral(" dbprefix=") + t.prefix};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Must come first: it decides whether the test can run at all before anything is built.
        REQUIRE_TEST_TARGET();
        QVERIFY(m_dir.isValid());
        // Today is 1405/01/01.
        SetCalendarClock([] { return QDate(2026, 3, 21); });
        QCOMPARE(TodayShamsi(QStringLiteral("LONG")), QStringLiteral("14050101"));
        m_t = std::make_unique<TestTarget>();
        // The target is set up with the admin password and every access item, then the fixture
        // builds its data on it.
        m_t->init(QStringLiteral("admin-pass"), AllAccessItems());
        m_f.build(*m_t);
        m_c = m_t->open(DatabaseKind::Personnel);
        // The report forms run as the fixture's user and not as the admin. The login must succeed
        // before any form is opened.
        QVERIFY(m_f.login(*m_t));
        // Created last, but before any test function, because init() dereferences m_prompts.
        m_prompts = std::make_unique<RecordingPrompts>();
    }

    void cleanupTestCase()
    {
        // Report windows are closed while the connection still exists. After that the access list
        // is cleared and the real clock is restored with an empty function.
        closeReportWindows();
        AccessList::instance().clear();
        SetCalendarClock({});
        // Release order matters: the prompts first, then the connection, then the target the
        // connection was opened from.
        m_prompts.reset();
        m_c.reset();
        m_t.reset();
    }

    // Runs before every test function and every data row, so messages, questions and leftover
    // answers from an earlier row never count in the next one.
    void init() { m_prompts->clear(); }

    // ---- the information report ----

    void informationOptions_data()
    {
        QTest::addColumn<int>("option");        // index in InfoKinds()
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<int>("section");       // 0: every location
        QTest::addColumn<QList<int>>("units");  // 1: U1, 2: U2
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("caption");   // the value column
        QTest::addColumn<QStringList>("pids");
        QTest::addColumn<QStringList>("values");
        const QStringList none;
        // Each row gives the option's index into w.optKind and the filters. It also gives the
        // value column's caption, plus the expected ids and values in grid order; values[i]
        // belongs to pids[i].
        QTest::newRow("education: highest degree") << 0 << false << 0 << QList<int>{} << QList<int>{} << QString() << QString()
                                                   << QStringLiteral("مدرك تحصيلي") << QStringList{u"5001"_s, u"5002"_s, u"5004"_s, u"5005"_s}
                                                   << QStringList{u"فوق لیسانس"_s, u"دیپلم"_s, QString(), QString()};
        // With the inactive filter only 5003 appears. Its empty value means the degree cell is
        // blank, not that the row is missing.
        QTest::newRow("education, inactive") << 0 << true << 0 << QList<int>{} << QList<int>{} << QString() << QString() << QStringLiteral("مدرك تحصيلي")
                                             << QStringList{u"5003"_s} << QStringList{QString()};
        // A section of 801 or 802 is typed as a location name by informationOptions (801 is
        // "كارخانه آزمون", anything else is "دفتر آزمون"). When the caption is the id column, the
        // values simply repeat the ids.
        QTest::newRow("education at a location") << 0 << false << 802 << QList<int>{} << QList<int>{} << QString() << QString()
                                                 << QStringLiteral("كد پرسنلي") << QStringList{u"5002"_s, u"5005"_s}
                                                 << QStringList{u"5002"_s, u"5005"_s};
        // Units 1 and 2 stand for the fixture's u1 and u2 ids and are clicked in the unit list.
        QTest::newRow("education, unit of the latest decree U1") << 0 << false << 0 << QList<int>{1} << QList<int>{} << QString() << QString()
                                                                 << QStringLiteral("كد پرسنلي") << QStringList{u"5002"_s, u"5004"_s}
                                                                 << QStringList{u"5002"_s, u"5004"_s};
        QTest::newRow("education, units U2") << 0 << false << 0 << QList<int>{2} << QList<int>{} << QString() << QString()
                                             << QStringLiteral("كد پرسنلي") << QStringList{u"5001"_s, u"5005"_s} << QStringList{u"5001"_s, u"5005"_s};
        // Each age cell holds two numbers separated by a run of spaces. Trimming removes only the
        // ends, so the inner spacing must match exactly.
        QTest::newRow("age from today") << 1 << false << 0 << QList<int>{} << QList<int>{} << QString() << QString() << QStringLiteral("تاريخ تولد")
                                        << QStringList{u"5001"_s, u"5002"_s, u"5004"_s, u"5005"_s}
                                        << QStringList{u"39                  12"_s, u"1                  0"_s, u"0                  12"_s, u"0                  11"_s};
        QTest::newRow("insurance number") << 2 << false << 0 << QList<int>{} << QList<int>{} << QString() << QString() << QStringLiteral("شماره بيمه")
                                          << QStringList{u"5001"_s, u"5002"_s, u"5004"_s, u"5005"_s}
                                          << QStringList{u"11122233"_s, QString(), u"77788899"_s, u"12"_s};
        QTest::newRow("without insurance") << 3 << false << 0 << QList<int>{} << QList<int>{} << QString() << QString() << QStringLiteral("مكان استقرار")
                                           << QStringList{u"5002"_s, u"5005"_s} << QStringList{u"دفتر آزمون"_s, u"دفتر آزمون"_s};
        QTest::newRow("posts of the latest personnel decree") << 4 << false << 0 << QList<int>{} << QList<int>{} << QString() << QString()
                                                              << QStringLiteral("سمت") << QStringList{u"5001"_s, u"5002"_s, u"5004"_s, u"5005"_s}
                                                              << QStringList{u"تكنسين فني"_s, u"كارشناس مالي"_s, u"كارشناس مالي"_s, QString()};
        QTest::newRow("posts at a location") << 4 << false << 801 << QList<int>{} << QList<int>{} << QString() << QString() << QStringLiteral("سمت")
                                             << QStringList{u"5001"_s, u"5004"_s} << QStringList{u"تكنسين فني"_s, u"كارشناس مالي"_s};
        // Dependant rows repeat the employee's id, once for each dependant.
        QTest::newRow("dependants") << 5 << false << 0 << QList<int>{} << QList<int>{} << QString() << QString() << QStringLiteral("نام تحت تكفل")
                                    << QStringList{u"5001"_s, u"5001"_s} << QStringList{u"سارا"_s, u"امير"_s};
        // In this option the employee's own row comes first, followed by the dependants. The range
        // 13900101–14050101 is typed into both date boxes.
        QTest::newRow("dependants by hire date: the employee first") << 6 << false << 0 << QList<int>{} << QList<int>{} << QStringLiteral("13900101")
                                                                     << QStringLiteral("14050101") << QStringLiteral("نسبت")
                                                                     << QStringList{u"5001"_s, u"5001"_s, u"5001"_s}
                                                                     << QStringList{u"اصلي"_s, u"فرزند"_s, u"همسر"_s};
        QTest::newRow("wedding dates in the range") << 7 << false << 0 << QList<int>{} << QList<int>{} << QStringLiteral("13000101")
                                                    << QStringLiteral("14050101") << QStringLiteral("تاريخ ازدواج") << QStringList{u"5001"_s, u"5004"_s}
                                                    << QStringList{u"1390/06/10"_s, u"1403/05/05"_s};
        // The start date is in the old year and the end date is 1405/01/01, so the range crosses
        // year boundaries. Only 5004's wedding falls inside it.
        QTest::newRow("wedding dates across the new year") << 7 << false << 0 << QList<int>{} << QList<int>{} << QStringLiteral("13991201")
                                                           << QStringLiteral("14050101") << QStringLiteral("تاريخ ازدواج") << QStringList{u"5004"_s}
                                                           << QStringList{u"1403/05/05"_s};
        QTest::newRow("hire dates, personnel decree needed") << 8 << false << 0 << QList<int>{} << QList<int>{} << QStringLiteral("14000101")
                                                             << QStringLiteral("14050101") << QStringLiteral("تاريخ استخدام")
                                                             << QStringList{u"5002"_s, u"5004"_s} << QStringList{u"1402/01/15"_s, u"1404/01/05"_s};
        // Type ids are passed as they are, as item ids of the employment-type list. The
        // contract-end range runs from 1405/01/01 to 1405/12/29.
        QTest::newRow("contract ends of one type") << 9 << false << 0 << QList<int>{} << QList<int>{10} << QStringLiteral("14050101")
                                                   << QStringLiteral("14051229") << QStringLiteral("تاريخ اتمام قرارداد") << QStringList{u"5001"_s}
                                                   << QStringList{u"1405/06/30"_s};
        QTest::newRow("contract ends of two types") << 9 << false << 0 << QList<int>{} << QList<int>{10, 2} << QStringLiteral("14050101")
                                                    << QStringLiteral("14051229") << QStringLiteral("توضيحات") << QStringList{u"5001"_s, u"5002"_s}
                                                    << QStringList{u"قرارداد شش ماهه"_s, u"قرارداد دائم"_s};
        // This option is grid-only: like option 6, it asks no print question (checked in
        // informationOptions).
        QTest::newRow("all columns by hire date") << 10 << false << 0 << QList<int>{} << QList<int>{} << QStringLiteral("13950101")
                                                  << QStringLiteral("14020101") << QStringLiteral("مدرك تحصيلي") << QStringList{u"5001"_s, u"5005"_s}
                                                  << QStringList{u"فوق لیسانس"_s, QString()};
    }

    void informationOptions()
    {
        QFETCH(int, option);
        QFETCH(bool, inactive);
        QFETCH(int, section);
        QFETCH(QList<int>, units);
        QFETCH(QList<int>, types);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, caption);
        QFETCH(QStringList, pids);
        QFETCH(QStringList, values);
        frmrptInformationPersonel w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The result area stays hidden until a report has been run.
        QVERIFY(!w.picResult->isVisible());
        Choose(w.optKind[option]);
        if (inactive)
            Choose(w.optInactive);
        // Choosing a location disables the unit list. The location is then picked by typing its
        // name into the focused combo.
        if (section) {
            Choose(w.optSection);
            QVERIFY(!w.lstDeparteman->isEnabled());
            w.DCbsec->setFocus();
            TypeText(w.DCbsec, section == 801 ? QStringLiteral("كارخانه آزمون") : QStringLiteral("دفتر آزمون"));
        }
        // The table's 1 and 2 are mapped to the fixture's real unit ids before clicking.
        QList<qint64> unitIds;
        for (int u : units)
            unitIds << (u == 1 ? m_f.u1 : m_f.u2);
        ClickItems(w.lstDeparteman, unitIds);
        // The employment-type list is usable only for the contract-end option, 9.
        QCOMPARE(w.lstStekhdam->isEnabled(), option == 9);
        QList<qint64> typeIds;
        for (int t : types)
            typeIds << t;
        ClickItems(w.lstStekhdam, typeIds);
        // Dates are typed only when the row gives a start date; such rows always give an end date
        // as well.
        if (!from.isEmpty()) {
            typeDate(w.DateF, from);
            typeDate(w.DateT, to);
        }
        // A false answer declines printing, so the report stops at the grid that the checks below
        // read.
        m_prompts->answers = {false};
        QTest::mouseClick(w.cmdReport, Qt::LeftButton);
        // Any recorded message means the selection was refused. The failure message shows the
        // recorded texts.
        QVERIFY2(m_prompts->messages.isEmpty(), qPrintable(m_prompts->messageTexts().join(QLatin1Char('\n'))));
        QVERIFY(w.picResult->isVisible());
        // Grid-only options are never offered for print.
        QCOMPARE(m_prompts->questions.size(), option == 6 || option == 10 ? 0 : 1);
        // Both the id column and the value column are compared row by row. The value column uses
        // QVERIFY2 so a mismatch prints the cells joined by '|'.
        QCOMPARE(column(w.dataView(), QStringLiteral("كد پرسنلي")), pids);
        const QStringList shown = column(w.dataView(), caption);
        QVERIFY2(shown == values, qPrintable(shown.join(QLatin1Char('|'))));
    }

    // Refused selections: a message and no query.
    void informationChecks_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("section");
        QTest::addColumn<QString>("message");
        // Each row is a selection that must be refused with exactly this message text.
        QTest::newRow("contract ends without a type") << 9 << QString() << QString() << false << QStringLiteral("لطفا نوع استخدام را مشخص كنيد .");
        QTest::newRow("start after end") << 8 << QStringLiteral("14030101") << QStringLiteral("14020101") << false
                                         << QStringLiteral("تاريخ شروع نميتواند از تاريخ اتمام بزرگتر باشد");
        // The location option is chosen but no location is typed.
        QTest::newRow("no location chosen") << 0 << QString() << QString() << true << QStringLiteral("لطفا مكان استقرار پرسنل خود را وارد كنيد.");
    }

    void informationChecks()
    {
        QFETCH(int, option);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, section);
        QFETCH(QString, message);
        frmrptInformationPersonel w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        Choose(w.optKind[option]);
        if (!from.isEmpty()) {
            typeDate(w.DateF, from);
            typeDate(w.DateT, to);
        }
        if (section)
            Choose(w.optSection);
        QTest::mouseClick(w.cmdReport, Qt::LeftButton);
        // Exactly one message is expected, and it must match the row's text exactly.
        QCOMPARE(m_prompts->messageTexts(), QStringList{message});
        QVERIFY(!w.picResult->isVisible());
        QVERIFY(m_prompts->questions.isEmpty());
    }

    // An empty date in a date option.
    void informationEmptyDate()
    {
        frmrptInformationPersonel w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Option 7 takes a date range. Only the year box of the start date is emptied, which is
        // enough to make the range invalid.
        Choose(w.optKind[7]);
        QTest::mouseClick(w.DateF->yearBox(), Qt::LeftButton);
        QTest::keyClick(w.DateF->yearBox(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w.DateF->yearBox(), Qt::Key_Delete);
        QTest::mouseClick(w.cmdReport, Qt::LeftButton);
        // The check needs this message among the recorded ones; other messages may appear
        // alongside it.
        QVERIFY(m_prompts->messageTexts().contains(QStringLiteral("محدوده تاريخ اشتباه است.")));
        QVERIFY(!w.picResult->isVisible());
    }

    // Printing after the question: Rptpid with the option's column and the
    // location in the title; the dependants report; women by unit.
    void informationPrinted()
    {
        frmrptInformationPersonel w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Only the employees of "كارخانه آزمون" are printed. The true answer accepts the print
        // question.
        Choose(w.optSection);
        w.DCbsec->setFocus();
        TypeText(w.DCbsec, QStringLiteral("كارخانه آزمون"));
        m_prompts->answers = {true};
        QTest::mouseClick(w.cmdReport, Qt::LeftButton);
        QCOMPARE(m_prompts->questions.value(0).text, QStringLiteral("آيا مايل به چاپ گزارش ميباشيد ؟"));
        // The last visible ReportWindow among the top-level widgets is taken. This relies on
        // earlier report windows having been closed.
        ReportWindow *rw = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<ReportWindow *>(top); r && r->isVisible())
                rw = r;
        QVERIFY(rw);
        // QTRY_VERIFY polls until rendering ends, up to its default timeout, because the export
        // reads the finished document.
        QTRY_VERIFY(!rw->isRendering());
        const QString text = pdfOf(rw, m_dir.filePath(QStringLiteral("rptpid.pdf")));
        for (const QString &part : {m_f.company, QStringLiteral("كارخانه آزمون اطلاعات پرسنلي قسمت"), QStringLiteral("آخرين مدرك"),
                                    QStringLiteral("فوق لیسانس"), QStringLiteral("رضايي"), QStringLiteral("موسوي"),
                                    QStringLiteral("گزارش گيرنده فعال :كاربر گزارش")})
            QVERIFY2(has(text, part), qPrintable(part + QLatin1Char('\n') + text));
        // The check that this name is absent shows that the location filter also reaches the
        // printed report, not only the grid.
        QVERIFY(!has(text, QStringLiteral("احمدي"))); // at the other location
        closeReportWindows();

        // The dependants, per employee.
        Choose(w.optAllSections);
        Choose(w.optKind[5]);
        m_prompts->answers = {true};
        QTest::mouseClick(w.cmdReport, Qt::LeftButton);
        ReportWindow *deps = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<ReportWindow *>(top); r && r->isVisible())
                deps = r;
        QVERIFY(deps);
        QTRY_VERIFY(!deps->isRendering());
        const QString t2 = pdfOf(deps, m_dir.filePath(QStringLiteral("takafol2.pdf")));
        for (const QString &part : {QStringLiteral("افراد تحت تكفل پرسنل اطلاعات پرسنلي"), QStringLiteral("سارا"), QStringLiteral("محمدي"),
                                    QStringLiteral("همسر"), QStringLiteral("1368/01/01"), QStringLiteral("امير"), QStringLiteral("فرزند")})
            QVERIFY2(has(t2, part), qPrintable(part + QLatin1Char('\n') + t2));
        closeReportWindows();

        // No to the question: the grid stays, no report.
        Choose(w.optKind[2]);
        m_prompts->answers = {false};
        QTest::mouseClick(w.cmdReport, Qt::LeftButton);
        for (QWidget *top : QApplication::topLevelWidgets())
            QVERIFY(!(qobject_cast<ReportWindow *>(top) && top->isVisible()));
        QCOMPARE(w.dataView().DataRows(), 4);

        // Women by unit: no grid, the report straight away.
        Choose(w.optKind[11]);
        ReportWindow *women = w.RunReport();
        QVERIFY(women);
        QTRY_VERIFY(!women->isRendering());
        const QString t3 = pdfOf(women, m_dir.filePath(QStringLiteral("women.pdf")));
        for (const QString &part : {QStringLiteral("ليست پرسنل خانم"), QStringLiteral("واحد مالي آزمون"), QStringLiteral("احمدي"), QStringLiteral("موسوي"),
                                    QStringLiteral("رديف كلي")})
            QVERIFY2(has(t3, part), qPrintable(part + QLatin1Char('\n') + t3));
        // This employee is absent from the list of women, while the two names checked above are
        // present.
        QVERIFY(!has(t3, QStringLiteral("رضايي")));
        closeReportWindows();
    }

    // The spreadsheet export of the grid, read back from the file.
    void informationToSpreadsheet()
    {
        frmrptInformationPersonel w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Exporting before any report has filled the grid gives only the nothing-to-send message.
        QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
        QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("هيچ ركوردي براي ارسال وجود ندارد .")});
        m_prompts->clear();
        // The report is run without printing, so the grid holds the default option's rows for the
        // export.
        m_prompts->answers = {false};
        QTest::mouseClick(w.cmdReport, Qt::LeftButton);
        const QStringList rows = XlsxRows(exportThrough(w.cmdExcel, QStringLiteral("info.xlsx")));
        // Five rows means the header plus the four active employees.
        QVERIFY2(rows.size() == 5, qPrintable(rows.join(QLatin1Char('\n'))));
        QVERIFY(rows[0].contains(QStringLiteral("كد پرسنلي")) && rows[0].contains(QStringLiteral("مدرك تحصيلي")) && rows[0].contains(QStringLiteral("نام دانشگاه")));
        QVERIFY2(rows[1].contains(QStringLiteral("5001")) && rows[1].contains(QStringLiteral("فوق لیسانس")) && rows[1].contains(QStringLiteral("شبانه")),
                 qPrintable(rows[1]));
        // The second data row must contain "دانشجو".
        QVERIFY(rows[2].contains(QStringLiteral("دانشجو")));
    }

    // The same reports from the command line: PDF and spreadsheet.
    void informationHeadless()
    {
        const QString pdf = m_dir.filePath(QStringLiteral("cli-rptpid.pdf"));
        // Rptpid runs headless with option=post and section=801 into a PDF. A zero exit code is
        // required, and stderr is shown on failure.
        AdminRun r = RunAdmin(QStringList{QStringLiteral("report"), QStringLiteral("Rptpid"), QStringLiteral("--param"), QStringLiteral("option=post"),
                               QStringLiteral("--param"), QStringLiteral("section=801"), QStringLiteral("--pdf"), pdf} + targetArgs());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString text = PdfPages(pdf).join(QLatin1Char('\n'));
        // The headless run must apply the same location filter as the screen: the 801 employee is
        // present and the other location's employee is absent.
        QVERIFY(has(text, QStringLiteral("تكنسين فني")) && has(text, QStringLiteral("موسوي")) && !has(text, QStringLiteral("احمدي")));
        const QString xlsx = m_dir.filePath(QStringLiteral("cli-rptpid4.xlsx"));
        // Rptpid4 runs with two employment types and an end date, written to xlsx. The sheet must
        // show the contract end and both contract kinds.
        r = RunAdmin(QStringList{QStringLiteral("report"), QStringLiteral("Rptpid4"), QStringLiteral("--param"), QStringLiteral("types=10,2"),
                      QStringLiteral("--param"), QStringLiteral("to=14051229"), QStringLiteral("--xlsx"), xlsx} + targetArgs());
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString sheet = XlsxRows(ReadXlsxCells(xlsx)).join(QLatin1Char('\n'));
        for (const QString &part : {QStringLiteral("اتمام قرارداد"), QStringLiteral("1405/06/30"), QStringLiteral("قرارداد دائم"), QStringLiteral("5002")})
            QVERIFY2(sheet.contains(part), qPrintable(part + QLatin1Char('\n') + sheet));
        // An unknown option value makes the run exit with 1.
        r = RunAdmin(QStringList{QStringLiteral("report"), QStringLiteral("Rptpid"), QStringLiteral("--param"), QStringLiteral("option=nothing"),
                      QStringLiteral("--pdf"), pdf} + targetArgs());
        QCOMPARE(r.code, 1);
        // A misspelled parameter name also exits with 1, and the error output must name the bad
        // parameter.
        r = RunAdmin(QStringList{QStringLiteral("report"), QStringLiteral("Rptpid"), QStringLiteral("--param"), QStringLiteral("optoin=post"),
                                 QStringLiteral("--pdf"), pdf} + targetArgs());
        QVERIFY2(r.code == 1 && r.err.contains(QStringLiteral("optoin")), qPrintable(r.err));
        // Every report of these screens runs bare.
        for (const QString &name : {QStringLiteral("Rpttahafolpid"), QStringLiteral("RptFemal"), QStringLiteral("frmrptInformationPersonel"),
                                    QStringLiteral("frmrptBirthDay"), QStringLiteral("RptSabeghePersonel"), QStringLiteral("rptSabegheKar")}) {
            const QString out = m_dir.filePath(name + QStringLiteral(".pdf"));
            r = RunAdmin(QStringList{QStringLiteral("report"), name, QStringLiteral("--pdf"), out} + targetArgs());
            QVERIFY2(r.code == 0 && PdfPageCount(out) >= 1, qPrintable(name + QLatin1Char(' ') + r.err));
        }
        // The --list output must name each of these reports.
        r = RunAdmin(QStringList{QStringLiteral("report"), QStringLiteral("--list")} + targetArgs());
        for (const QString &name : {QStringLiteral("RptSabeghePersonel"), QStringLiteral("rptSabegheKar"), QStringLiteral("Rptpid"), QStringLiteral("RptFemal")})
            QVERIFY(r.out.contains(name));
    }

    // ---- birthdays ----

    // The lists come from the active employees' birth dates and follow them.
    void birthdayLists()
    {
        // Collects the texts of a list widget's items in order.
        const auto texts = [](QListWidget *l) {
            QStringList out;
            for (int i = 0; i < l->count(); ++i)
                out << l->item(i)->text();
            return out;
        };
        {
            // Each form lives in its own scope because the lists are filled when the form is
            // constructed. After a data change, only a new form shows the change.
            frmrptBirthDay w(*m_c);
            QCOMPARE(texts(w.ListSal), (QStringList{u"1404"_s, u"1403"_s, u"1365"_s}));
            QCOMPARE(texts(w.ListMah), (QStringList{u"فروردين 1"_s, u"اسفند 12"_s}));
            // Building the form fills the lists but not the grid.
            QCOMPARE(w.dataView().DataRows(), 0); // empty until "نمايش"
        }
        // Employee 5009 is born 1370/08/05. This adds 1370 to the years, between 1403 and 1365,
        // and "آبان 8" to the months, between the first and last entries.
        InfoFixture::employee(*m_c, 5009, QStringLiteral("سعيد"), QStringLiteral("تابع"), 1, 0, 0, m_f.s1, QStringLiteral("14000101"),
                              QStringLiteral("13700805"), QString(), QString());
        {
            frmrptBirthDay w(*m_c);
            QCOMPARE(texts(w.ListSal), (QStringList{u"1404"_s, u"1403"_s, u"1370"_s, u"1365"_s}));
            QCOMPARE(texts(w.ListMah), (QStringList{u"فروردين 1"_s, u"آبان 8"_s, u"اسفند 12"_s}));
        }
        // With Status 0 the employee counts as inactive, and 1370 disappears from the years again.
        m_c->exec(QStringLiteral("UPDATE personel SET Status = 0 WHERE Personelid = 5009"));
        {
            frmrptBirthDay w(*m_c);
            QCOMPARE(texts(w.ListSal), (QStringList{u"1404"_s, u"1403"_s, u"1365"_s}));
        }
        // The employee is deleted so the later tests see only the original employees.
        m_c->exec(QStringLiteral("DELETE FROM personel WHERE Personelid = 5009"));
    }

    void birthdayOptions_data()
    {
        QTest::addColumn<int>("period"); // 0 year, 1 month, 2 range
        QTest::addColumn<QList<qint64>>("items");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("marital"); // 0 all, 1 single, 2 married
        QTest::addColumn<int>("sex");     // 0 all, 1 men, 2 women
        QTest::addColumn<int>("sections"); // -1 all, 0 by location none chosen, else the location
        QTest::addColumn<QStringList>("pids");
        // The birthday range runs from 1403/12/25 to 1404/01/05, across the new year, and finds
        // 5002 and 5004.
        QTest::newRow("range across the new year") << 2 << QList<qint64>{} << QStringLiteral("14031225") << QStringLiteral("14040105") << 0 << 0 << -1
                                                   << QStringList{u"5002"_s, u"5004"_s};
        // A reversed range is not refused. It finds nobody, and birthdayOptions still expects no
        // message.
        QTest::newRow("range reversed: nobody") << 2 << QList<qint64>{} << QStringLiteral("14040105") << QStringLiteral("14031225") << 0 << 0 << -1
                                                << QStringList{};
        // Year items are clicked by their year value as the item id. Month items use the month
        // number, so 1 is Farvardin.
        QTest::newRow("year 1404") << 0 << QList<qint64>{1404} << QString() << QString() << 0 << 0 << -1 << QStringList{u"5004"_s, u"5005"_s};
        QTest::newRow("year 1404, women") << 0 << QList<qint64>{1404} << QString() << QString() << 0 << 2 << -1 << QStringList{u"5004"_s};
        QTest::newRow("years 1365 and 1403, men") << 0 << QList<qint64>{1365, 1403} << QString() << QString() << 0 << 1 << -1 << QStringList{u"5001"_s};
        QTest::newRow("Farvardin, married") << 1 << QList<qint64>{1} << QString() << QString() << 2 << 0 << -1 << QStringList{u"5001"_s, u"5004"_s};
        QTest::newRow("Farvardin, single, no birth city") << 1 << QList<qint64>{1} << QString() << QString() << 1 << 0 << -1 << QStringList{u"5005"_s};
        QTest::newRow("Farvardin at a location") << 1 << QList<qint64>{1} << QString() << QString() << 0 << 0 << 802 << QStringList{u"5005"_s};
        // Choosing by location without clicking any location gives an empty grid, not a message.
        QTest::newRow("by location, none chosen: nobody") << 1 << QList<qint64>{1, 12} << QString() << QString() << 0 << 0 << 0 << QStringList{};
    }

    void birthdayOptions()
    {
        QFETCH(int, period);
        QFETCH(QList<qint64>, items);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, marital);
        QFETCH(int, sex);
        QFETCH(int, sections);
        QFETCH(QStringList, pids);
        frmrptBirthDay w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Period 0 keeps the default year mode and only clicks years. Modes 1 and 2 first switch
        // the mode and check which controls it enables.
        if (period == 0) {
            ClickItems(w.ListSal, items);
        } else if (period == 1) {
            Choose(w.optMonth);
            QVERIFY(!w.ListSal->isEnabled() && w.ListMah->isEnabled() && !w.txtDateFrom->isEnabled());
            ClickItems(w.ListMah, items);
        } else {
            Choose(w.optRange);
            QVERIFY(!w.ListSal->isEnabled() && !w.ListMah->isEnabled() && w.txtDateFrom->isEnabled());
            typeDate(w.txtDateFrom, from);
            typeDate(w.txtDateTo, to);
        }
        // A value of 0 chooses the "all" button for both marital status and sex, so every row sets
        // both groups explicitly.
        Choose(marital == 1 ? w.optSingle : marital == 2 ? w.optMarried : w.optAllMarital);
        Choose(sex == 1 ? w.optMen : sex == 2 ? w.optWomen : w.optAllSex);
        // A value of -1 leaves the location mode unchosen. Zero chooses the mode but clicks no
        // location.
        if (sections >= 0) {
            Choose(w.optSections);
            if (sections > 0)
                ClickItems(w.ListSection, {sections});
        }
        QTest::mouseClick(w.cmdShow, Qt::LeftButton);
        QVERIFY2(m_prompts->messages.isEmpty(), qPrintable(m_prompts->messageTexts().join(QLatin1Char('\n'))));
        QStringList shown = column(w.dataView(), QStringLiteral("كد پرسنلي"));
        QCOMPARE(shown, pids);
    }

    void birthdayNoYearAndSpreadsheet()
    {
        frmrptBirthDay w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // With no year chosen, Show gives exactly the choose-a-year message.
        QTest::mouseClick(w.cmdShow, Qt::LeftButton);
        QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("لطفاً سال مورد نظر خود را انتخاب نماييد")});
        m_prompts->clear();
        // "همه" selects every year; the export re-reads and writes the grid.
        QTest::mouseClick(w.cmdYearAll, Qt::LeftButton);
        // Five rows means the header plus the four active employees.
        const QStringList rows = XlsxRows(exportThrough(w.cmdExcel, QStringLiteral("birthdays.xlsx")));
        QVERIFY2(rows.size() == 5, qPrintable(rows.join(QLatin1Char('\n'))));
        QVERIFY(rows[0].contains(QStringLiteral("تاريخ تولد")) && rows[0].contains(QStringLiteral("مكان استقرار")));
        // Ordered by birth date: 5001 (1365) first, 5005 (1404/01/10) last.
        QVERIFY2(rows[1].contains(QStringLiteral("5001")) && rows[1].contains(QStringLiteral("1365/01/15")) && rows[1].contains(QStringLiteral("فروردين"))
                     && rows[1].contains(QStringLiteral("واحد فني آزمون")),
                 qPrintable(rows[1]));
        QVERIFY(rows[4].contains(QStringLiteral("5005")));
        // After clearing every year, Show must refuse again with the same message.
        QTest::mouseClick(w.cmdYearNone, Qt::LeftButton);
        m_prompts->clear();
        QTest::mouseClick(w.cmdShow, Qt::LeftButton);
        QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("لطفاً سال مورد نظر خود را انتخاب نماييد")});
    }

    // ---- work history ----

    void workHistoryItems_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("inactive");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("outside");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // These three company names are searched for in the printed report to tell which history
        // items were included.
        const QString sister = QStringLiteral("شركت خواهر آزمون"), outsideCo = QStringLiteral("كارگاه بيروني آزمون"), old = QStringLiteral("شركت قديمي آزمون");
        QTest::newRow("everything") << true << true << true << true << QStringList{sister, outsideCo, old, QStringLiteral("واحد فني آزمون")} << QStringList{};
        QTest::newRow("active only") << true << false << true << true << QStringList{sister, outsideCo} << QStringList{old};
        // The stored "نیست" (Persian yeh) matches the chosen "نيست".
        QTest::newRow("outside the group only") << true << true << false << true << QStringList{outsideCo, old} << QStringList{sister};
        // Inside the group and inactive matches no item, so printing is refused with a message.
        QTest::newRow("inside, inactive") << false << true << true << false << QStringList{} << QStringList{sister, outsideCo, old};
    }

    void workHistoryItems()
    {
        QFETCH(bool, active);
        QFETCH(bool, inactive);
        QFETCH(bool, inside);
        QFETCH(bool, outside);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        frmrptSabegheKar w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The form opens with all items chosen and the person frame disabled.
        QVERIFY(w.optAllItems->isChecked() && !w.fraPerson->isEnabled());
        // Each box is toggled only when its state differs from the row, so Choose acts as a toggle
        // to the wanted state.
        for (auto [box, on] : {std::pair{w.chkActive, active}, std::pair{w.chkInactive, inactive}, std::pair{w.chkInside, inside},
                               std::pair{w.chkOutside, outside}})
            if (box->isChecked() != on)
                Choose(box);
        // Print returns the report window, or null when there is nothing to print.
        ReportWindow *rw = w.Print();
        // An empty present list means a refusal is expected: no window and exactly the
        // nothing-to-print message.
        if (present.isEmpty()) {
            QVERIFY(!rw);
            QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("اطلاعاتي براي چاپ وجود ندارد")});
            return;
        }
        QVERIFY(rw);
        QTRY_VERIFY(!rw->isRendering());
        const QString text = pdfOf(rw, m_dir.filePath(QStringLiteral("sabeghe.pdf")));
        QVERIFY(has(text, QStringLiteral("گزارش سابقه كار پرسنل")));
        for (const QString &p : present)
            QVERIFY2(has(text, p), qPrintable(p + QLatin1Char('\n') + text));
        for (const QString &a : absent)
            QVERIFY2(!has(text, a), qPrintable(a));
        closeReportWindows();
    }

    void workHistoryBreakdownAndDates()
    {
        frmrptSabegheKar w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A unit breakdown without a unit.
        Choose(w.optUnit);
        QVERIFY(w.dcbDep->isEnabled());
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("  لطفأ واحد مورد نظر خود را انتخاب كنيد .")});
        m_prompts->clear();
        // One employee of a location: the person list follows the location.
        Choose(w.optSection);
        w.dcbDep->setFocus();
        TypeText(w.dcbDep, QStringLiteral("كارخانه آزمون"));
        Choose(w.optOne);
        QStringList persons;
        for (int i = 0; i < w.dcbPersID->count(); ++i)
            persons << w.dcbPersID->itemText(i);
        QCOMPARE(persons.size(), 2);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("  لطفأ پرسنل مورد نظر خود را انتخاب كنيد .")});
        m_prompts->clear();
        w.dcbPersID->setFocus();
        // Employee 5003 is chosen. The printed history must show the old company and the location,
        // but not the sister company.
        TypeText(w.dcbPersID, QStringLiteral("5003"));
        ReportWindow *rw = w.Print();
        QVERIFY(rw);
        QTRY_VERIFY(!rw->isRendering());
        QString text = pdfOf(rw, m_dir.filePath(QStringLiteral("one.pdf")));
        QVERIFY(has(text, QStringLiteral("شركت قديمي آزمون")) && has(text, QStringLiteral("كارخانه آزمون")) && !has(text, QStringLiteral("شركت خواهر آزمون")));
        closeReportWindows();

        // The spreadsheet of the items: the same selection.
        const QStringList rows = XlsxRows(exportThrough(w.cmdExcel, QStringLiteral("sabeghe.xlsx")));
        QVERIFY2(rows.size() == 2, qPrintable(rows.join(QLatin1Char('\n'))));
        QVERIFY(rows[0].contains(QStringLiteral("درصد مؤثر در ارزشيابي")) && rows[0].contains(QStringLiteral("وضعيت پرسنل")));
        QVERIFY2(rows[1].contains(QStringLiteral("5003")) && rows[1].contains(QStringLiteral("شركت قديمي آزمون")) && rows[1].contains(QStringLiteral("غيرفعال")),
                 qPrintable(rows[1]));

        // The dates form for one employee: durations and their totals.
        qInfo() << m_prompts->messageTexts();
        m_prompts->clear();
        // The dates form enables the person frame and disables the status frame. Pressing OK with
        // one person chosen but no person selected gives the message.
        Choose(w.optDates);
        QVERIFY(w.fraPerson->isEnabled() && !w.fraStatus->isEnabled());
        Choose(w.optPOne);
        QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("لطفا پرسنل مورد نظر خود را انتخاب كنيد.")});
        w.dcbPersonel->setFocus();
        // For 5001 the report lists each history period with its duration, followed by totals.
        TypeText(w.dcbPersonel, QStringLiteral("5001"));
        rw = w.Print();
        QVERIFY(rw);
        QTRY_VERIFY(!rw->isRendering());
        text = pdfOf(rw, m_dir.filePath(QStringLiteral("dates.pdf")));
        const QStringList lines = text.split(QLatin1Char('\n'));
        // 1380/03/10-1384/03/09: 3 years 11 months 29 days; 1385/01/01-1387/06/15:
        // 2 years 5 months 14 days; totals 5, 16, 43.
        const auto line = [&lines](const QString &a, const QString &b) {
            for (const QString &l : lines)
                if (l.contains(PdfNormalised(a)) && l.contains(PdfNormalised(b)))
                    return l;
            return QString();
        };
        QVERIFY2(!line(QStringLiteral("1380/03/10"), QStringLiteral("29")).isEmpty(), qPrintable(text));
        const QString first = line(QStringLiteral("1380/03/10"), QStringLiteral("1384/03/09"));
        QVERIFY2(first.contains(QStringLiteral(" 11 ")) || first.contains(QStringLiteral("11")), qPrintable(first));
        // The totals are summed part by part with no carrying: 3+2 years is 5, 11+5 months is 16
        // and 29+14 days is 43.
        QVERIFY2(has(text, QStringLiteral("43")) && has(text, QStringLiteral("16")), qPrintable(text));
        closeReportWindows();
    }
};

// QTEST_MAIN creates the application object and runs the private slots in declaration order.
// init() runs before each test function and each data row.
QTEST_MAIN(TestRptInformation)
#include "tst_rptinformation.moc"
