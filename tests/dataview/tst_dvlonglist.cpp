// Long lists: a table's list shows its first page (a page and one row more)
// before its keys are all read; the rest follows from the event loop and is
// added after it. Orders, conditions, lookups, finding, the current row kept
// across a refresh, rows added and deleted meanwhile (here and by another
// user), a child following its master, failures on the way; then the grid,
// navigator, Ctrl+End and Find as a user drives them. On both engines.
//
// The fixture: items 1..3000, item n with the title "ردیف n", the rank
// (7n mod 3000, each rank once) and the group n mod 3 + 1 (named "الف", "ب",
// "پ"); 300 notes of item 1 and 2 of item 2.

#include "dataview/cxdataview.h"
#include "db/connection.h"
#include "db/textkey.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kItems = 3000;
constexpr int kFirstRead = 129; // a page of 128 and one row more

int rankOf(int n) { return (n * 7) % kItems; }
int groupOf(int n) { return n % 3 + 1; }
QString titleOf(qint64 n) { return u"ردیف %1"_s.arg(n); }
const QStringList kGroupNames{u"الف"_s, u"ب"_s, u"پ"_s};

// The items kept, in order (`before` decides ties too).
QList<qint64> items(const std::function<bool(int)> &keep, const std::function<bool(int, int)> &before)
{
    QList<qint64> out;
    for (int n = 1; n <= kItems; ++n)
        if (keep(n))
            out << n;
    std::sort(out.begin(), out.end(), [&](qint64 a, qint64 b) { return before(int(a), int(b)); });
    return out;
}

QList<qint64> byItem(int except = 0)
{
    return items([&](int n) { return n != except; }, [](int a, int b) { return a < b; });
}

QList<qint64> byRank()
{
    return items([](int) { return true; }, [](int a, int b) { return rankOf(a) < rankOf(b); });
}

// The item view the engine tests use: the key, the title, the group's name
// (a lookup) and the rank; its messages go to `messages`.
std::unique_ptr<DvEngine> itemView(Connection &c, const QString &order, QStringList &messages)
{
    auto dv = std::make_unique<DvEngine>(c);
    dv->onMessage = [&messages](const QString &text) { messages << text; };
    dv->TableName = u"tst_item"_s;
    dv->addField(u"ItemId"_s);
    dv->addField(u"Title"_s, u"TextBox"_s);
    dv->addField(u"GrpId->GrpName"_s, u"DataCombo"_s);
    dv->addField(u"ItemRank"_s, u"TextBox"_s);
    dv->SQLOrderBy = order;
    dv->ReadKeysLater = true;
    return dv;
}

QList<qint64> keysOf(DvEngine &dv)
{
    QList<qint64> keys;
    for (int r = 0; r < dv.DataRows(); ++r)
        keys << dv.FieldValue(0, r).toLongLong();
    return keys;
}

// A list screen: grid, command bar and navigator.
struct ItemScreen {
    QWidget window;
    QWidget *grid, *commands, *nav;
    std::unique_ptr<CXDataView> dv;

    explicit ItemScreen(Connection &c)
    {
        window.setLayoutDirection(Qt::RightToLeft);
        auto *l = new QVBoxLayout(&window);
        commands = new QWidget;
        grid = new QWidget;
        nav = new QWidget;
        l->addWidget(commands);
        l->addWidget(grid);
        l->addWidget(nav);
        dv = std::make_unique<CXDataView>(c);
        dv->Init(grid, nullptr, commands, nav, 127);
        dv->setTableName(u"tst_item"_s);
        dv->addField(u"ItemId"_s, u"TextBox"_s).Caption = u"شماره"_s;
        dv->addField(u"Title"_s, u"TextBox"_s).Caption = u"عنوان"_s;
        dv->addField(u"GrpId->GrpName"_s, u"DataCombo"_s).Caption = u"گروه"_s;
        dv->setSQLOrderBy(u"tst_item.ItemRank"_s);
        window.resize(700, 500);
        window.show();
    }
    QTableView *view() const { return dv->Grid(); }
    QString position() const { return nav->findChild<QLabel *>()->text(); }
    void clickCell(int row, int col) const
    {
        view()->scrollTo(view()->model()->index(row, col));
        const QRect r = view()->visualRect(view()->model()->index(row, col));
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, r.center());
    }
};

} // namespace

class TestDvLongList : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    std::unique_ptr<Connection> m_c;
    std::unique_ptr<Connection> m_other; // another user
    std::unique_ptr<RecordingPrompts> m_prompts;
    QStringList m_messages;

    // Items 1..3000 as the fixture has them, whatever a test changed.
    void restoreItems()
    {
        m_c->exec(u"DELETE FROM tst_item WHERE ItemId < 1 OR ItemId > ?"_s, {kItems});
        QSet<qint64> present;
        QSqlQuery q = m_c->exec(u"SELECT ItemId FROM tst_item"_s);
        while (q.next())
            present.insert(q.value(0).toLongLong());
        Transaction t(*m_c);
        QStringList marks;
        QVariantList values;
        const auto flush = [&] {
            if (values.isEmpty())
                return;
            m_c->exec(u"INSERT INTO tst_item (ItemId, Title, GrpId, ItemRank) VALUES "_s + marks.join(u", "_s), values);
            marks.clear();
            values.clear();
        };
        for (int n = 1; n <= kItems; ++n) {
            if (present.contains(n))
                continue;
            marks << u"(?, ?, ?, ?)"_s;
            values << n << titleOf(n) << groupOf(n) << rankOf(n);
            if (marks.size() == 150)
                flush();
        }
        flush();
        t.commit();
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        m_c = m_t->open(DatabaseKind::Personnel);
        m_other = m_t->open(DatabaseKind::Personnel);
        m_c->exec(u"CREATE TABLE tst_grp (GrpId INTEGER PRIMARY KEY, GrpName VARCHAR(20) NOT NULL)"_s);
        m_c->exec(u"CREATE TABLE tst_item (ItemId INTEGER PRIMARY KEY, Title VARCHAR(40) NOT NULL, "
                  "GrpId INTEGER REFERENCES tst_grp (GrpId), ItemRank INTEGER NOT NULL)"_s);
        m_c->exec(u"CREATE TABLE tst_note (NoteId INTEGER PRIMARY KEY, ItemId INTEGER NOT NULL REFERENCES tst_item (ItemId), "
                  "Body VARCHAR(40))"_s);
        m_c->exec(u"INSERT INTO tst_grp (GrpId, GrpName) VALUES (1, ?), (2, ?), (3, ?)"_s, {kGroupNames.at(0), kGroupNames.at(1), kGroupNames.at(2)});
        restoreItems();
        Transaction t(*m_c);
        for (int i = 1; i <= 302; ++i)
            m_c->exec(u"INSERT INTO tst_note (NoteId, ItemId, Body) VALUES (?, ?, ?)"_s, {i, i <= 300 ? 1 : 2, u"یادداشت %1"_s.arg(i)});
        t.commit();
        m_prompts = std::make_unique<RecordingPrompts>();
        m_prompts->onMessage = [this](const QString &text, int, const QString &) {
            m_messages << text;
            return AnswerOk;
        };
    }

    void cleanupTestCase()
    {
        m_prompts.reset();
        m_other.reset();
        m_c.reset();
        m_t.reset();
    }

    void init() { m_messages.clear(); }
    void cleanup() { restoreItems(); }

    // The first page (and one row more) with its lookups at once; the rest
    // from the event loop, added after it: every row once, in order.
    void firstPageThenTheRest_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QVariantList>("filterValues");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("by the key") << u"tst_item.ItemId"_s << QString() << QVariantList() << QString() << QVariantList() << byItem();
        QTest::newRow("by the rank") << u"tst_item.ItemRank"_s << QString() << QVariantList() << QString() << QVariantList() << byRank();
        QTest::newRow("a group, by the rank downwards")
            << u"tst_item.ItemRank DESC"_s << u"tst_item.GrpId = ?"_s << QVariantList{2} << QString() << QVariantList()
            << items([](int n) { return groupOf(n) == 2; }, [](int a, int b) { return rankOf(a) > rankOf(b); });
        QTest::newRow("by the looked-up group name downwards")
            << u"tst_grp.GrpName DESC"_s << QString() << QVariantList() << QString() << QVariantList()
            << items([](int) { return true; }, [](int a, int b) { return groupOf(a) != groupOf(b) ? groupOf(a) > groupOf(b) : a < b; });
        // As the filter window writes it: letters and digits in either form.
        QTest::newRow("the user's filter on the title")
            << u"tst_item.ItemId DESC"_s << QString() << QVariantList() << SearchKeySql(u"tst_item.Title"_s) + u" LIKE ?"_s
            << QVariantList{u"%"_s + SearchKey(u"۷"_s) + u"%"_s}
            << items([](int n) { return QString::number(n).contains(QLatin1Char('7')); }, [](int a, int b) { return a > b; });
        QTest::newRow("a condition that leaves a short list")
            << u"tst_item.ItemId"_s << u"tst_item.ItemId <= ?"_s << QVariantList{40} << QString() << QVariantList()
            << items([](int n) { return n <= 40; }, [](int a, int b) { return a < b; });
    }

    void firstPageThenTheRest()
    {
        QFETCH(QString, order);
        QFETCH(QString, condition);
        QFETCH(QVariantList, values);
        QFETCH(QString, filter);
        QFETCH(QVariantList, filterValues);
        QFETCH(QList<qint64>, expected);
        auto dv = itemView(*m_c, order, m_messages);
        dv->setSQLWhere(condition, values);
        dv->setFilter(filter, filterValues);
        QList<QPair<int, int>> appended;
        int resets = 0;
        dv->onRowsAppended = [&](int first, int last) { appended << qMakePair(first, last); };
        dv->onRowsReset = [&] { ++resets; };
        QVERIFY2(dv->Refresh(), qPrintable(dv->lastError()));
        const int first = qMin(kFirstRead, int(expected.size()));
        QCOMPARE(dv->DataRows(), first);
        QCOMPARE(dv->allRowsRead(), expected.size() <= kFirstRead);
        QCOMPARE(keysOf(*dv), expected.mid(0, first));
        QCOMPARE(dv->FieldText(1, 0), titleOf(expected.first()));
        QCOMPARE(dv->FieldText(2, first - 1), kGroupNames.at(groupOf(int(expected.at(first - 1))) - 1));
        QCOMPARE(dv->CurrentKey(), QString::number(expected.first()));
        QTRY_VERIFY(dv->allRowsRead());
        QCOMPARE(dv->DataRows(), int(expected.size()));
        QCOMPARE(keysOf(*dv), expected);
        QCOMPARE(dv->FieldText(1, int(expected.size()) - 1), titleOf(expected.last()));
        QCOMPARE(dv->FieldValue(3, int(expected.size()) - 1).toInt(), rankOf(int(expected.last())));
        if (expected.size() > kFirstRead)
            QCOMPARE(appended, (QList<QPair<int, int>>{{first, int(expected.size()) - 1}}));
        else
            QVERIFY(appended.isEmpty());
        QCOMPARE(resets, 1); // the refresh's own: the rest is added, the list not shown anew
        QCOMPARE(dv->currentRow(), 0);
    }

    // Finding reads on past the rows known; the current row is kept by its
    // key across a refresh, also beyond the first page; a filter it does
    // not pass moves to the first row without reading the rest at once.
    void findAndKeepTheCurrentRow()
    {
        const QList<qint64> expected = byRank();
        auto dv = itemView(*m_c, u"tst_item.ItemRank"_s, m_messages);
        QVERIFY(dv->Refresh());
        QVERIFY(!dv->allRowsRead());
        // Typed with the Arabic yeh and Persian digits; item 2000 has rank 2000.
        QCOMPARE(dv->findRow(1, u"رديف ۲۰۰۰"_s, 0), 2000);
        QVERIFY(dv->allRowsRead());
        QCOMPARE(dv->findRow(1, u"رديف ۲۰۰۰"_s, 2001), -1);
        QCOMPARE(dv->findRow(1, u"رديف ۹۹۹۹"_s, 0), -1);

        QVERIFY(dv->setCurrentRow(2500));
        QVERIFY(dv->Refresh());
        QCOMPARE(dv->currentRow(), 2500);
        QCOMPARE(dv->CurrentKey(), QString::number(expected.at(2500)));
        QCOMPARE(dv->field(u"Title"_s)->Value().toString(), titleOf(expected.at(2500)));
        QVERIFY(dv->allRowsRead());

        QVERIFY(dv->setCurrentRow(5));
        QVERIFY(dv->Refresh());
        QCOMPARE(dv->currentRow(), 5);
        QCOMPARE(dv->CurrentKey(), QString::number(expected.at(5)));
        QVERIFY(!dv->allRowsRead());

        const int otherGroup = groupOf(int(expected.at(5))) == 1 ? 2 : 1;
        dv->setFilter(u"tst_item.GrpId = ?"_s, {otherGroup});
        QVERIFY(dv->Refresh());
        QCOMPARE(dv->currentRow(), 0);
        QVERIFY(!dv->allRowsRead());
        QTRY_VERIFY(dv->allRowsRead());
        QCOMPARE(dv->DataRows(), kItems / 3);
    }

    // Rows added and deleted after the first page was read, by another
    // user or here, before the rest comes: no row twice, none lost that is
    // still there. Rows another user put before the rows shown come with
    // the next refresh.
    void changesMeanwhile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::addColumn<QList<qint64>>("afterRefresh");
        QList<qint64> added = byItem();
        added << 3001;
        QList<qint64> before = byItem();
        before.prepend(0);
        QList<qint64> savedHere = byItem();
        savedHere.insert(1, 5000);
        QList<qint64> savedHereRefreshed = byItem();
        savedHereRefreshed << 5000;
        QTest::newRow("added after the rows read") << u"insert 3001"_s << added << added;
        QTest::newRow("deleted among the rows to come") << u"delete 2000"_s << byItem(2000) << byItem(2000);
        QTest::newRow("added before the rows read") << u"insert 0"_s << byItem() << before;
        QTest::newRow("deleted just before the last row read") << u"delete 125"_s << byItem(125) << byItem(125);
        QTest::newRow("the last row read deleted") << u"delete 129"_s << byItem(129) << byItem(129);
        QTest::newRow("a record saved here") << u"save 5000"_s << savedHere << savedHereRefreshed;
        QTest::newRow("a record deleted here") << u"delete here 4"_s << byItem(4) << byItem(4);
        QTest::newRow("the last row read deleted here") << u"delete here 129"_s << byItem(129) << byItem(129);
    }

    void changesMeanwhile()
    {
        QFETCH(QString, change);
        QFETCH(QList<qint64>, expected);
        QFETCH(QList<qint64>, afterRefresh);
        auto dv = itemView(*m_c, u"tst_item.ItemId"_s, m_messages);
        QVERIFY(dv->Refresh());
        QCOMPARE(dv->DataRows(), kFirstRead);
        const qint64 id = change.section(QLatin1Char(' '), -1).toLongLong();
        if (change.startsWith(u"insert"_s)) {
            m_other->exec(u"INSERT INTO tst_item (ItemId, Title, GrpId, ItemRank) VALUES (?, ?, 1, ?)"_s, {id, titleOf(id), kItems + id});
        } else if (change.startsWith(u"delete here"_s)) {
            dv->onAskDelete = [](const QString &) { return true; };
            QVERIFY(dv->setCurrentRow(int(id) - 1));
            QVERIFY2(dv->DeleteRecord(), qPrintable(dv->lastError()));
        } else if (change.startsWith(u"delete"_s)) {
            m_other->exec(u"DELETE FROM tst_item WHERE ItemId = ?"_s, {id});
        } else {
            QVERIFY(dv->AddNew());
            dv->field(u"ItemId"_s)->setValue(id);
            dv->field(u"Title"_s)->setValue(titleOf(id));
            dv->field(u"GrpId"_s)->setValue(2);
            dv->field(u"ItemRank"_s)->setValue(kItems + id);
            QVERIFY2(dv->Save(), qPrintable(dv->lastError()));
            QCOMPARE(dv->currentRow(), 1);
        }
        QTRY_VERIFY(dv->allRowsRead());
        QCOMPARE(keysOf(*dv), expected);
        QVERIFY(m_messages.isEmpty());
        // The current record is still the one it was.
        const QString current = dv->CurrentKey();
        QVERIFY(dv->Refresh());
        QTRY_VERIFY(dv->allRowsRead());
        QCOMPARE(keysOf(*dv), afterRefresh);
        QCOMPARE(dv->CurrentKey(), current);
    }

    // A child follows its master while its own rest is still to come: the
    // rows of the master row left behind never join the new one's.
    void childFollowsWhileItsRestIsToCome()
    {
        auto master = itemView(*m_c, u"tst_item.ItemId"_s, m_messages);
        DvEngine notes(*m_c);
        notes.TableName = u"tst_note"_s;
        notes.addField(u"NoteId"_s);
        notes.addField(u"Body"_s, u"TextBox"_s);
        notes.SQLOrderBy = u"tst_note.NoteId"_s;
        notes.ReadKeysLater = true;
        notes.setParent(master.get());
        QVERIFY(master->Refresh());
        QCOMPARE(notes.DataRows(), kFirstRead);
        QVERIFY(!notes.allRowsRead());
        QVERIFY(master->setCurrentRow(1)); // item 2 before item 1's rest came
        QCOMPARE(notes.DataRows(), 2);
        QVERIFY(notes.allRowsRead());
        QTest::qWait(50);
        QCOMPARE(notes.DataRows(), 2);
        QCOMPARE(notes.FieldText(1, 0), u"یادداشت 301"_s);
        QVERIFY(master->setCurrentRow(0));
        QTRY_VERIFY(notes.allRowsRead());
        QCOMPARE(notes.DataRows(), 300);
        QCOMPARE(notes.FieldText(1, 299), u"یادداشت 300"_s);
    }

    // The table gone when the rest is read: one message, the first page
    // stays readable; read again once the table is back.
    void aFailedReadKeepsTheFirstPage()
    {
        auto dv = itemView(*m_c, u"tst_item.ItemId"_s, m_messages);
        QVERIFY(dv->Refresh());
        m_other->exec(u"ALTER TABLE tst_item RENAME TO tst_item_away"_s);
        QTRY_VERIFY(dv->allRowsRead());
        m_other->exec(u"ALTER TABLE tst_item_away RENAME TO tst_item"_s);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(dv->DataRows(), kFirstRead);
        QCOMPARE(dv->FieldText(1, kFirstRead - 1), titleOf(kFirstRead));
        QVERIFY(dv->Refresh());
        QTRY_VERIFY(dv->allRowsRead());
        QCOMPARE(dv->DataRows(), kItems);
        QCOMPARE(m_messages.size(), 1);
    }

    // Nothing is read inside a transaction left open (a message shown in the
    // middle of a save runs the event loop); the rest comes when it ends.
    // A view that goes away before its rest came leaves nothing behind.
    void waitsForAnOpenTransactionAndGoesAway()
    {
        auto dv = itemView(*m_c, u"tst_item.ItemId"_s, m_messages);
        QVERIFY(dv->Refresh());
        m_c->begin();
        QTest::qWait(150);
        QVERIFY(!dv->allRowsRead());
        m_c->rollback();
        QTRY_VERIFY(dv->allRowsRead());
        QCOMPARE(dv->DataRows(), kItems);
        QVERIFY(dv->Refresh());
        dv.reset();
        QTest::qWait(50);
    }

    // The connection dropped and opened again between refreshes: the
    // statements prepared before are prepared anew.
    void readsAgainAfterReconnecting()
    {
        auto dv = itemView(*m_c, u"tst_item.ItemRank"_s, m_messages);
        QVERIFY(dv->Refresh());
        QTRY_VERIFY(dv->allRowsRead());
        QVERIFY(dv->setCurrentRow(300));
        m_c->Done();
        QVERIFY2(m_c->OpenConnection(), qPrintable(m_c->lastError()));
        QVERIFY2(dv->Refresh(), qPrintable(dv->lastError()));
        QCOMPARE(dv->currentRow(), 300);
        QCOMPARE(dv->FieldText(1, 0), titleOf(byRank().first()));
        QTRY_VERIFY(dv->allRowsRead());
        QCOMPARE(dv->DataRows(), kItems);
        QVERIFY(m_messages.isEmpty());
    }

    // The grid shows the first page, then takes the rest as rows added at
    // its end: the row chosen, the scroll position and the selection stay;
    // the navigator's count is final once the rest is in.
    void gridTakesTheRestAsAddedRows()
    {
        ItemScreen s(*m_c);
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QVERIFY(s.dv->Refresh());
        QAbstractItemModel *model = s.view()->model();
        QCOMPARE(model->rowCount(), kFirstRead);
        QVERIFY(!s.position().endsWith(QString::number(kFirstRead)));
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(model, &QAbstractItemModel::modelReset);
        s.clickCell(40, 1);
        const int scrolled = s.view()->verticalScrollBar()->value();
        QTRY_VERIFY(s.dv->engine().allRowsRead());
        QCOMPARE(model->rowCount(), kItems);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), kFirstRead);
        QCOMPARE(inserted.at(0).at(2).toInt(), kItems - 1);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(s.dv->engine().currentRow(), 40);
        QCOMPARE(s.view()->currentIndex().row(), 40);
        QCOMPARE(s.view()->verticalScrollBar()->value(), scrolled);
        QCOMPARE(s.position(), u"41 از 3000"_s);
        QCOMPARE(s.view()->model()->index(kItems - 1, 1).data().toString(), titleOf(byRank().last()));
    }

    // The navigator's last button and Ctrl+End in the grid reach the true
    // last row before the rest has come.
    void lastRowBeforeTheRestCame_data()
    {
        QTest::addColumn<bool>("keyboard");
        QTest::newRow("navigator") << false;
        QTest::newRow("Ctrl+End") << true;
    }

    void lastRowBeforeTheRestCame()
    {
        QFETCH(bool, keyboard);
        ItemScreen s(*m_c);
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QVERIFY(s.dv->Refresh());
        QVERIFY(!s.dv->engine().allRowsRead());
        if (keyboard) {
            s.view()->setFocus();
            QTest::keyClick(s.view(), Qt::Key_End, Qt::ControlModifier);
        } else {
            QTest::mouseClick(s.dv->navigationButton(3), Qt::LeftButton);
        }
        QCOMPARE(s.dv->engine().currentRow(), kItems - 1);
        QCOMPARE(s.dv->CurrentKey(), QString::number(byRank().last()));
        QCOMPARE(s.view()->currentIndex().row(), kItems - 1);
        QCOMPARE(s.position(), u"3000 از 3000"_s);
    }

    // Find from the grid's column looks past the first page.
    void findFromTheGrid()
    {
        ItemScreen s(*m_c);
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QVERIFY(s.dv->Refresh());
        s.clickCell(0, 1); // the title column
        m_prompts->texts << u"ردیف 2000"_s;
        QTest::mouseClick(s.dv->commandButton(100), Qt::LeftButton);
        QCOMPARE(s.dv->engine().currentRow(), 2000);
        QCOMPARE(s.dv->CurrentKey(), u"2000"_s);
        QCOMPARE(s.view()->currentIndex().row(), 2000);
        QCOMPARE(s.position(), u"2001 از 3000"_s);
        QVERIFY(m_messages.isEmpty());
    }
};

QTEST_MAIN(TestDvLongList)
#include "tst_dvlonglist.moc"
