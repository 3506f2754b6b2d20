// The decree look-back screens as a clerk uses them, on the group-decree
// fixture after the yearly batch of place 31 from 1403/01/01 (the amounts
// worked by hand in tst_decreereports.cpp: 98001 44,000,000 -> 86,000,000,
// 98002 2,000,005 -> 74,450,005; together a difference of 114,450,000).
// 98001 and 98002 get the batch's decree; 98003..98006 keep their own.
// - the decree dates: "يك پرسنــــــل خاص" clicked and an employee chosen
//   from the list, "نمايش در گريد" shows that employee's salary decree in
//   force, "ارسال به اكسل" under the grid writes the grid's rows to a
//   spreadsheet that is read back; without a choice the screen asks for one;
// - the comparison of the last two decrees, for everybody, and the unit
//   option without a unit;
// - the decree history of one employee chosen from the list, all decrees
//   and the latest.
#include "db/connection.h"
#include "decrees/groupdecree.h"
#include "reports/frmrptdecreehistory.h"
#include "dataview/frmexporttoexcel.h"
#include "report/reportexport.h"
#include "report/reportwindow.h"
#include "tests/decrees/groupdecree_fixture.h"
#include "tests/reports/infofixture.h"
#include "tests/support/keyboard.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestDecreeReportScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    std::unique_ptr<Connection> m_c;
    std::unique_ptr<RecordingPrompts> m_prompts;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        m_c = m_t->open(DatabaseKind::Personnel);
        m_prompts = std::make_unique<RecordingPrompts>();
        FillGroupDecreeFixture(*m_c);
        GroupDecreeOptions o;
        o.start = u"14030101"_s;
        o.section = 31;
        o.description = u"افزايش سالانه"_s;
        o.raisesGiven = true;
        o.raises = {{1, 2.5, 0}, {10, 5, 100000}, {13, 10, 0}};
        QCOMPARE(RunGroupDecree(*m_c, o).count, 2);
    }

    // The report window a button opened, its pages as text.
    QString shownReport(const QString &name)
    {
        ReportWindow *rw = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *r = qobject_cast<ReportWindow *>(top); r && r->isVisible())
                rw = r;
        if (!rw)
            return u"(no report window)"_s;
        if (!QTest::qWaitFor([rw] { return !rw->isRendering(); }, 30000))
            return QString();
        const QString pdf = m_dir.filePath(name + u".pdf"_s);
        if (!ExportReportPdf(rw->document(), pdf))
            return QString();
        rw->close();
        QCoreApplication::processEvents();
        return PdfPages(pdf).join(u'\n');
    }

    static void expectIn(const QString &text, const QStringList &present, const QStringList &absent)
    {
        for (const QString &e : present)
            QVERIFY2(text.contains(PdfNormalised(e)), qPrintable(e + u" missing in:\n"_s + text));
        for (const QString &a : absent)
            QVERIFY2(!text.contains(PdfNormalised(a)), qPrintable(a + u" should not be in:\n"_s + text));
    }

    void cleanupTestCase()
    {
        m_prompts.reset();
        m_c.reset();
        m_t.reset();
    }

    void decreeDatesGridAndSpreadsheet()
    {
        frmRptHokmDate w(*m_c);
        w.resize(900, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.excelButton()->isVisible());

        // No employee chosen yet: the screen asks for one.
        QTest::mouseClick(w.option(1), Qt::LeftButton);
        QVERIFY(w.option(1)->isChecked());
        QVERIFY(w.filterCombo()->isEnabled());
        m_prompts->messages.clear();
        QTest::mouseClick(w.gridButton(), Qt::LeftButton);
        QCOMPARE(m_prompts->messageTexts(), QStringList{u"شما هيچ فردي را انتخاب نکرده ايد."_s});
        QVERIFY(!w.grid()->isVisible());

        // The list is ordered by its text: 98001_..., 98002_...
        ChooseInCombo(w.filterCombo(), 1);
        QVERIFY(w.filterCombo()->currentText().startsWith(u"98002_"_s));
        QTest::mouseClick(w.gridButton(), Qt::LeftButton);
        QTableWidget *grid = w.grid();
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 0)->text(), u"98002"_s);
        QCOMPARE(grid->item(0, 3)->text(), u"1403/01/01"_s);
        QVERIFY(w.excelButton()->isVisible());

        // "ارسال به اكسل": the first format, the file name asked.
        const QString path = m_dir.filePath(u"hokmdate.xlsx"_s);
        m_prompts->fileNames = {path};
        QTimer::singleShot(0, this, [] {
            if (auto *dialog = qobject_cast<frmExportToExcel *>(QApplication::activeModalWidget())) {
                dialog->setFormatIndex(frmExportToExcel::FormatI);
                dialog->findChild<QPushButton *>(u"cmdExport"_s)->click();
            }
        });
        QTest::mouseClick(w.excelButton(), Qt::LeftButton);
        const QHash<QString, QString> cells = ReadXlsxCells(path);
        const QStringList values = cells.values();
        QVERIFY2(values.contains(u"98002"_s), qPrintable(values.join(u',')));
        QVERIFY(values.contains(u"1403/01/01"_s));
        QVERIFY(values.contains(u"تاريخ شروع"_s));
        QVERIFY(!values.contains(u"98001"_s));

        // Every employee with a salary decree (98004 and 98006 have none):
        // the batch's decree for 98001, 98002; 98003's own of 1403/02/01
        // (the batch passed it over); 98005's of 1402 (place 32).
        QTest::mouseClick(w.option(0), Qt::LeftButton);
        QVERIFY(!w.filterCombo()->isEnabled());
        QTest::mouseClick(w.gridButton(), Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 4);
        const QStringList expected{u"98001 1403/01/01"_s, u"98002 1403/01/01"_s, u"98003 1403/02/01"_s, u"98005 1402/01/01"_s};
        for (int r = 0; r < 4; ++r)
            QCOMPARE(grid->item(r, 0)->text() + u' ' + grid->item(r, 3)->text(), expected.at(r));
    }

    void lastTwoDecreesCompared()
    {
        frmRptAhkamCompare w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The unit option without a unit: asked for one.
        QTest::mouseClick(w.unitOption(), Qt::LeftButton);
        QVERIFY(w.unitCombo()->isEnabled());
        m_prompts->messages.clear();
        QTest::mouseClick(w.okButton(), Qt::LeftButton);
        QCOMPARE(m_prompts->messageTexts(), QStringList{u"شما هيچ واحدي را انتخاب نکرده ايد."_s});
        // Everybody.
        QTest::mouseClick(w.allOption(), Qt::LeftButton);
        QVERIFY(!w.unitCombo()->isEnabled());
        QTest::mouseClick(w.okButton(), Qt::LeftButton);
        expectIn(shownReport(u"compare"_s),
                 {u"گزارش مقايسه دو حكم آخر"_s, u"98001"_s, u"98002"_s, u"44,000,000"_s, u"86,000,000"_s, u"42,000,000"_s, u"72,450,000"_s,
                  u"46,000,005"_s, u"160,450,005"_s, u"114,450,000"_s},
                 {u"98005"_s});
    }

    void historyOfOneEmployee()
    {
        FrmrptfinalHokmPid w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.scope(0), Qt::LeftButton);
        QVERIFY(w.combo(0)->isEnabled());
        QVERIFY(!w.combo(1)->isEnabled());
        m_prompts->messages.clear();
        QTest::mouseClick(w.okButton(), Qt::LeftButton);
        QCOMPARE(m_prompts->messageTexts(), QStringList{u" لطفا پرسنل مورد نظر خود را انتخاب كنيد."_s});
        // 98001 from the list (ordered by personnel number).
        int at = -1;
        for (int i = 0; i < w.combo(0)->count() && at < 0; ++i)
            if (w.combo(0)->itemData(i).toLongLong() == 98001)
                at = i;
        QVERIFY(at >= 0);
        ChooseInCombo(w.combo(0), at);
        QCOMPARE(w.combo(0)->currentData().toLongLong(), qint64(98001));
        QTest::mouseClick(w.okButton(), Qt::LeftButton);
        expectIn(shownReport(u"history"_s), {u"گزارش احكام پرسنل"_s, u"02/01/01"_s, u"03/01/01"_s, u"44,000,000"_s, u"86,000,000"_s, u"51,250,000"_s},
                 {u"98002"_s});
        // The latest decree (up to this month): the batch's of 1403 alone.
        QTest::mouseClick(w.lastDecree(), Qt::LeftButton);
        QTest::mouseClick(w.okButton(), Qt::LeftButton);
        expectIn(shownReport(u"latest"_s), {u"03/01/01"_s, u"86,000,000"_s}, {u"02/01/01"_s});
    }
};

QTEST_MAIN(TestDecreeReportScreens)
#include "tst_decreereportscreens.moc"
