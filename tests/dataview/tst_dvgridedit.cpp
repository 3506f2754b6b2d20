// A grid edited in place, as a clerk edits it: a cell is clicked and typed
// into, Enter takes the cell, Ctrl+S saves the row. Each column kind has its
// editor: a lookup picks the shown text and stores the key, a date is typed
// day, month, year and stored yyyymmdd, an amount takes Persian digits and
// refuses letters with a message, an option column picks a caption, a check
// column is ticked with the space bar.

#include "calendar/shamsid.h"
#include "dataview/cxdataview.h"
#include "db/connection.h"
#include "tests/support/keyboard.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

struct PayScreen {
    QWidget window;
    QWidget *grid, *commands;
    std::unique_ptr<CXDataView> dv;

    explicit PayScreen(Connection &c)
    {
        window.setLayoutDirection(Qt::RightToLeft);
        auto *l = new QVBoxLayout(&window);
        commands = new QWidget;
        grid = new QWidget;
        l->addWidget(commands);
        l->addWidget(grid);
        dv = std::make_unique<CXDataView>(c);
        dv->Init(grid, nullptr, commands, nullptr, 223);
        dv->setTableName(u"gx_pay"_s);
        dv->addField(u"citycode->cityname"_s, u"DataCombo"_s).Caption = u"شهر"_s;
        dv->addField(u"paydate"_s, u"TextBox"_s, kAttrShamsiDate).Caption = u"تاريخ"_s;
        DvField &amount = dv->addField(u"amount"_s, u"TextBox"_s);
        amount.Caption = u"مبلغ"_s;
        amount.Format = u"#,##0"_s;
        dv->addField(u"kind"_s, u"Frame(نقدي,چك)"_s).Caption = u"نوع"_s;
        dv->Fields(u"kind"_s)->OptionBase = 1;
        dv->addField(u"paid"_s, u"CheckBox"_s).Caption = u"پرداخت شده"_s;
        dv->setSQLOrderBy(u"gx_pay.payid"_s);
        dv->setEditInGrid(true);
        window.resize(900, 500);
        window.show();
    }

    QTableView *view() const { return dv->Grid(); }
    int column(const QString &field) const
    {
        for (int c = 0; c < view()->model()->columnCount(); ++c)
            if (view()->model()->headerData(c, Qt::Horizontal, Qt::UserRole).toString().compare(field, Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }
    // Clicks a cell of a row.
    void click(int row, const QString &field) const
    {
        const QRect r = view()->visualRect(view()->model()->index(row, column(field)));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, r.center());
    }
    QString shown(int row, const QString &field) const
    {
        return view()->model()->index(row, column(field)).data(Qt::DisplayRole).toString();
    }
    bool editorOpen() const
    {
        QWidget *f = QApplication::focusWidget();
        return f && f != view()->viewport() && view()->viewport()->isAncestorOf(f);
    }
};

} // namespace

class TestDvGridEdit : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    std::unique_ptr<Connection> m_c;
    std::unique_ptr<RecordingPrompts> m_prompts;
    QStringList m_messages;

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        m_c = m_t->open(DatabaseKind::Personnel);
        m_c->exec(u"CREATE TABLE gx_city (citycode INTEGER PRIMARY KEY, cityname VARCHAR(40))"_s);
        m_c->exec(m_c->dialect().expandSchema(u"CREATE TABLE gx_pay (payid {IDENTITY}, citycode INTEGER REFERENCES gx_city (citycode), "
                                              "paydate VARCHAR(8), amount INTEGER, kind INTEGER, paid INTEGER)"_s));
        m_c->exec(u"INSERT INTO gx_city (citycode, cityname) VALUES (1, 'تهران'), (7, 'شيراز'), (9, 'اصفهان')"_s);
        m_c->exec(u"INSERT INTO gx_pay (citycode, paydate, amount, kind, paid) VALUES (1, '14010101', 500, 1, 0)"_s);
        m_prompts = std::make_unique<RecordingPrompts>();
        m_prompts->onMessage = [this](const QString &m, int, const QString &) {
            m_messages << m;
            return AnswerOk;
        };
    }

    void cleanupTestCase()
    {
        m_prompts.reset();
        m_c.reset();
        m_t.reset();
    }

    void init() { m_messages.clear(); }

    // A new row typed cell by cell and saved with Ctrl+S.
    void newRowTypedInTheGrid()
    {
        PayScreen s(*m_c);
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        QVERIFY(s.dv->Refresh());
        QList<int> edited;
        connect(s.dv.get(), &CXDataView::CellEdited, this, [&](int field) { edited << field; });
        s.view()->setFocus();
        PressInFocus(Qt::Key_Insert);
        QCOMPARE(s.dv->State(), int(StateAdd));
        const int row = 1; // the new record is the row after the last

        // The lookup: a letter picks the city, the cell shows its name.
        s.click(row, u"citycode"_s);
        TypeIntoFocus(u"ش"_s);
        QVERIFY(qobject_cast<QComboBox *>(QApplication::focusWidget()));
        PressInFocus(Qt::Key_Return);
        QVERIFY(!s.editorOpen());
        QCOMPARE(s.shown(row, u"citycode"_s), u"شيراز"_s);

        // The date: day, month, year, as in the date control everywhere.
        s.click(row, u"paydate"_s);
        TypeIntoFocus(u"15031402"_s);
        PressInFocus(Qt::Key_Return);
        QVERIFY(!s.editorOpen());
        QCOMPARE(s.shown(row, u"paydate"_s), u"1402/03/15"_s);

        // The amount: a letter is refused and the editor keeps the text.
        s.click(row, u"amount"_s);
        TypeIntoFocus(u"12ب"_s);
        PressInFocus(Qt::Key_Return);
        QCOMPARE(m_messages, QStringList{u"«مبلغ»: عدد وارد كنيد."_s});
        QVERIFY(s.editorOpen());
        QCOMPARE(qobject_cast<QLineEdit *>(QApplication::focusWidget())->text(), u"12ب"_s);
        // Saving with it still there is refused too: nothing is written.
        QTest::mouseClick(s.dv->commandButton(CmdSave), Qt::LeftButton);
        QCOMPARE(s.dv->State(), int(StateAdd));
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(m_c->scalar(u"SELECT COUNT(*) FROM gx_pay"_s).toInt(), 1);
        // Persian digits are digits.
        QVERIFY(s.editorOpen());
        PressInFocus(Qt::Key_A, Qt::ControlModifier);
        TypeIntoFocus(u"۱۲۵۰۰"_s);
        PressInFocus(Qt::Key_Return);
        QVERIFY(!s.editorOpen());
        QCOMPARE(s.shown(row, u"amount"_s), u"12,500"_s);

        // The option column picks a caption; the check column is ticked.
        s.click(row, u"kind"_s);
        TypeIntoFocus(u"چ"_s);
        PressInFocus(Qt::Key_Return);
        QCOMPARE(s.shown(row, u"kind"_s), u"چك"_s);
        s.click(row, u"paid"_s);
        PressInFocus(Qt::Key_Space);

        s.view()->setFocus();
        PressInFocus(Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(s.dv->State() == StateBrowse, qPrintable(m_messages.join(u'|')));
        const RowSet r = m_c->rows(u"SELECT citycode, paydate, amount, kind, paid FROM gx_pay WHERE payid <> 1"_s);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.value(0, 0).toInt(), 7);
        QCOMPARE(r.value(0, 1).toString(), u"14020315"_s);
        QCOMPARE(r.value(0, 2).toInt(), 12500);
        QCOMPARE(r.value(0, 3).toInt(), 2);
        QCOMPARE(r.value(0, 4).toInt(), 1);
        // The screen heard of each cell taken (city, date, amount, kind).
        for (const QString &name : {u"citycode"_s, u"paydate"_s, u"amount"_s, u"kind"_s})
            QVERIFY2(edited.contains(s.dv->Fields(name)->index()), qPrintable(name));
        m_c->exec(u"DELETE FROM gx_pay WHERE payid <> 1"_s);
    }

    // An existing row: F2, a new city and a date still being typed when
    // Save is clicked; the typed date counts, a wrong one stops the save.
    void existingRowEditedAndTypedDateTaken()
    {
        PayScreen s(*m_c);
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        QVERIFY(s.dv->Refresh());
        s.view()->setFocus();
        PressInFocus(Qt::Key_F2);
        QCOMPARE(s.dv->State(), int(StateEdit));
        s.click(0, u"citycode"_s);
        TypeIntoFocus(u"ا"_s);
        PressInFocus(Qt::Key_Return);
        QCOMPARE(s.shown(0, u"citycode"_s), u"اصفهان"_s);
        s.click(0, u"paydate"_s);
        TypeIntoFocus(u"3113"_s); // day 31 of month 13: no date
        TypeIntoFocus(u"1401"_s);
        QTest::mouseClick(s.dv->commandButton(CmdSave), Qt::LeftButton);
        QCOMPARE(s.dv->State(), int(StateEdit));
        QCOMPARE(m_messages, QStringList{u"«تاريخ»: تاريخ وارد شده معتبر نيست."_s});
        QCOMPARE(m_c->scalar(u"SELECT citycode FROM gx_pay WHERE payid = 1"_s).toInt(), 1);
        // Typed again (the control put the focus back in the day box).
        s.click(0, u"paydate"_s);
        QVERIFY(s.editorOpen());
        PressInFocus(Qt::Key_A, Qt::ControlModifier);
        TypeIntoFocus(u"3106"_s);
        TypeIntoFocus(u"1401"_s);
        QTest::mouseClick(s.dv->commandButton(CmdSave), Qt::LeftButton);
        QVERIFY2(s.dv->State() == StateBrowse, qPrintable(m_messages.join(u'|')));
        const RowSet r = m_c->rows(u"SELECT citycode, paydate FROM gx_pay WHERE payid = 1"_s);
        QCOMPARE(r.value(0, 0).toInt(), 9);
        QCOMPARE(r.value(0, 1).toString(), u"14010631"_s);
        QCOMPARE(s.shown(0, u"paydate"_s), u"1401/06/31"_s);
    }

    // Typed numbers as stored.
    void numberTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // "-" refused
        QTest::newRow("ascii") << u"1250"_s << u"1250"_s;
        QTest::newRow("persian digits") << u"۱۲۵۰"_s << u"1250"_s;
        QTest::newRow("arabic-indic digits") << u"١٢٥٠"_s << u"1250"_s;
        QTest::newRow("grouped") << u"2,566,478,000"_s << u"2566478000"_s;
        QTest::newRow("persian decimal sign") << u"۱۲٫۵"_s << u"12.5"_s;
        QTest::newRow("negative") << u"-40"_s << u"-40"_s;
        QTest::newRow("blank") << u"  "_s << QString();
        QTest::newRow("letter") << u"12ب"_s << u"-"_s;
        QTest::newRow("two points") << u"1.2.3"_s << u"-"_s;
    }

    void numberTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const std::optional<QString> got = DvNumberText(typed);
        if (stored == u"-"_s)
            QVERIFY(!got);
        else
            QCOMPARE(got.value_or(u"-"_s), stored);
    }
};

QTEST_MAIN(TestDvGridEdit)
#include "tst_dvgridedit.moc"
