// The decree-dates screen as a clerk uses it, on the group-decree fixture
// after the yearly batch of place 31 from 1403/01/01 (98001 and 98002 get a
// new salary decree; 98003..98006 keep their 1402 ones): "يك پرسنــــــل خاص"
// clicked and an employee chosen from the list, "نمايش در گريد" shows that
// employee's salary decree in force, "ارسال به اكسل" under the grid writes
// the grid's rows to a spreadsheet that is read back. Without a choice the
// screen asks for one.

#include "db/connection.h"
#include "decrees/groupdecree.h"
#include "reports/frmrptdecreehistory.h"
#include "dataview/frmexporttoexcel.h"
#include "tests/decrees/groupdecree_fixture.h"
#include "tests/reports/infofixture.h"
#include "tests/support/keyboard.h"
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

class TestDecreeDateScreen : public QObject {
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
        o.raisesGiven = true;
        o.raises = {{1, 2.5, 0}};
        QCOMPARE(RunGroupDecree(*m_c, o).count, 2);
    }

    void cleanupTestCase()
    {
        m_prompts.reset();
        m_c.reset();
        m_t.reset();
    }

    void gridAndSpreadsheet()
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
};

QTEST_MAIN(TestDecreeDateScreen)
#include "tst_decreedatescreen.moc"
