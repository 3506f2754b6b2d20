// The widgets around the data view on the real personnel schema (SQLite, or
// the PostgreSQL server with PERSONNEL_TEST_ENGINE=pg): the read-only viewer,
// the column chooser and its stored choices, the fixed grid look and the
// tuning of frames of option buttons.

#include "dataview/cxviewer.h"
#include "dataview/dvgrid.h"
#include "dataview/frmshowhidecols.h"
#include "dataview/gridprop.h"
#include "db/connection.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"
#include "ui/clsmanifest.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Everyone the tests add has a number from 8000 on.
const QString kOurs = QStringLiteral("SELECT Personelid, PersOnelName, PersonelFamily FROM personel WHERE Personelid >= ? ORDER BY Personelid");

// A screen with a grid box and a navigator box.
struct Screen {
    // Owns both boxes through Qt parenting, so destroying a Screen also destroys the boxes and
    // whatever a viewer placed inside them.
    QWidget window;
    QWidget *grid = nullptr;
    QWidget *navigator = nullptr;
    Screen()
    {
        // Every child inherits this right-to-left direction, including any grid or dialog placed
        // in the boxes; gridLook's right-alignment check and frame captions depend on the grid
        // seeing it.
        window.setLayoutDirection(Qt::RightToLeft);
        auto *l = new QVBoxLayout(&window);
        grid = new QWidget(&window);
        grid->setObjectName(QStringLiteral("picGrid"));
        navigator = new QWidget(&window);
        navigator->setObjectName(QStringLiteral("picNavigation"));
        // Stretch 1 gives the grid box all spare height; the navigator box keeps its size hint.
        l->addWidget(grid, 1);
        l->addWidget(navigator);
        window.resize(700, 400);
    }
};

// Searches every descendant, not only direct children, and returns the first push button whose
// text matches exactly; nullptr when none does, which chooserButtons reports with the missing
// title.
QPushButton *buttonTitled(QWidget *w, const QString &text)
{
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Distinct colours in a rectangle of an image.
int coloursIn(const QImage &image, const QRect &r)
{
    // Colours are compared as full QRgb values, alpha included.
    QSet<QRgb> seen;
    // Clipping to the image keeps pixel() inside its bounds; a rectangle wholly outside yields an
    // empty area and a count of 0.
    const QRect inside = r.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            seen.insert(image.pixel(x, y));
    // A blank area of one fill colour counts 1, and any drawn text makes it more than 1;
    // frameTuning uses this to tell a drawn frame title from an empty strip.
    return int(seen.size());
}

// Collects names starting with FrameTuning_ from all descendants, or only direct children when
// asked, in findChildren order; used to count the elements the tuner adds.
QStringList tuningNames(const QWidget *w, Qt::FindChildOptions how = Qt::FindChildrenRecursively)
{
    QStringList names;
    for (const QWidget *c : w->findChildren<QWidget *>(how))
        if (c->objectName().startsWith(QLatin1String("FrameTuning_")))
            names << c->objectName();
    return names;
}

} // namespace

// Every test shares one connection opened in initTestCase, and the three people inserted there;
// m_messages is cleared before each test function.
class TestDvWidgets : public QObject {
    Q_OBJECT
    std::unique_ptr<RecordingPrompts> m_prompts;

    std::unique_ptr<TestTarget> m_t;
    std::unique_ptr<Connection> m_c;
    // Texts received by the prompts' onMessage; viewerFailures counts them, and failed refreshes
    // print them.
    QStringList m_messages;

    // Values are bound, not spliced into the statement; CityCode, CitySodoor, Din and BirthDate
    // get fixed values so that each row carries them, and only the id and the names vary.
    void addPerson(qint64 id, const QString &name, const QString &family)
    {
        m_c->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, CityCode, CitySodoor, Din, BirthDate) "
                                 "VALUES (?, ?, ?, 1, 2, 1, '13600101')"),
                  {id, name, family});
    }

    // A report-like grid: an ordinary key, a column captioned HIDDEN..., a
    // TimeStamp column, the family name and a column captioned _H_I_D_D_E_N_.
    std::unique_ptr<CXViewer> reportGrid(Screen &s, bool withCity = false)
    {
        // The caller owns the viewer and must declare its Screen first, so the viewer is destroyed
        // before the boxes it was placed in.
        auto v = std::make_unique<CXViewer>(*m_c);
        v->Init(s.grid, s.navigator);
        // Aliasing CodePosti to TimeStamp and FatherName to Baba gives columns that the chooser
        // must refuse: one by key, one by its _h_i_d_d_e_n_ caption.
        QString select = QStringLiteral("SELECT p.Personelid, p.PersOnelName, p.CodePosti AS TimeStamp, p.PersonelFamily, p.FatherName AS Baba");
        if (withCity)
            select += QStringLiteral(", c.Cityname");
        select += QStringLiteral(" FROM personel p");
        if (withCity)
            select += QStringLiteral(" LEFT JOIN city c ON c.cityCode = p.CityCode");
        select += QStringLiteral(" WHERE p.Personelid >= ? ORDER BY p.Personelid");
        // The one bound value 8000 limits the rows to the people inserted by the tests.
        v->setSqlSelect(select, {8000});
        // The connection's context is the viewer itself, so the lambda's raw pointer cannot
        // outlive it.
        connect(v.get(), &CXViewer::GetGridProperties, v.get(), [v = v.get(), withCity] {
            // One caption per grid column, separated by '|': the empty entry before the first bar
            // is column 0, then one entry per selected column in order; the blanks and the lower
            // case exercise the chooser's trimming and case rules.
            QString captions = QStringLiteral("|كد پرسنلي|HIDDEN نام| زمان |نام خانوادگي|  _h_i_d_d_e_n_ پدر");
            if (withCity)
                captions += QStringLiteral("|شهر");
            v->FlexGrid().setFormatString(captions);
        });
        // A failing refresh only logs the messages; the calling test's own checks then fail on the
        // empty grid.
        if (!v->Refresh())
            qWarning() << m_messages;
        return v;
    }

    // Starts at column 1 because grid column 0 carries no field; keys are lowered because
    // PostgreSQL folds unquoted names to lower case, while SQLite keeps them as written.
    static QStringList shownKeys(DvFlexGrid &g)
    {
        QStringList keys;
        for (int c = 1; c < g.Cols(); ++c)
            if (!g.ColHidden(c))
                keys << g.ColKey(c).toLower();
        return keys;
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_prompts = std::make_unique<RecordingPrompts>();
        m_prompts->answer = true;
        // Records each message text and answers AnswerOk; the other two arguments are ignored.
        m_prompts->onMessage = [this](const QString &m, int, const QString &) {
            m_messages << m;
            return AnswerOk;
        };
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        m_c = m_t->open(DatabaseKind::Personnel);
        // Ids 8001 to 8003 are what kOurs bound to 8000 returns; the third family name is long
        // enough to test column widths.
        addPerson(8001, QStringLiteral("علي"), QStringLiteral("رضايي"));
        addPerson(8002, QStringLiteral("مريم"), QStringLiteral("كريمي"));
        addPerson(8003, QStringLiteral("حسن"), QStringLiteral("احمدي طولاني نام خانوادگي"));
    }

    void cleanupTestCase()
    {
        // The prompts go first, then the connection, then the target that opened it.
        m_prompts.reset();
        m_c.reset();
        m_t.reset();
    }

    // Runs before every test function, so message counts start at zero.
    void init() { m_messages.clear(); }

    // ---------------------------------------------------------------- viewer

    void viewerRows_data()
    {
        // A case names either a select with bound values or a view, then a condition and order
        // added on top; rows counts the caption row too, so 1 means no data.
        QTest::addColumn<QString>("select");
        QTest::addColumn<QVariantList>("selectValues");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QVariantList>("whereValues");
        QTest::addColumn<QString>("orderBy");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstCell");
        const QVariantList none;
        QTest::newRow("select returning nothing") << "SELECT Personelid, PersOnelName FROM personel WHERE Personelid < 0" << none << "" << ""
                                                  << none << "" << 1 << "";
        // Three people plus the caption row gives 4, ordered ascending, so row 1 starts with 8001.
        QTest::newRow("select with bound value") << kOurs << QVariantList{8000} << "" << "" << none << "" << 4 << "8001";
        // The condition drops 8001; descending order leaves 8003 and 8002, so 3 rows with 8003
        // first.
        QTest::newRow("condition and order over a select")
            << kOurs << QVariantList{8000} << "" << "PersOnelName <> ?" << QVariantList{QStringLiteral("علي")} << "Personelid DESC" << 3 << "8003";
        // BETWEEN 8001 AND 8002, descending, gives 2 data rows plus captions, first 8002.
        QTest::newRow("view with condition and order")
            << "" << none << "V_PersName" << "PersonelID BETWEEN ? AND ?" << QVariantList{8001, 8002} << "PersonelID DESC" << 3 << "8002";
        QTest::newRow("view, condition matching nothing") << "" << none << "V_PersName" << "PersonelID = ?" << QVariantList{-5} << "" << 1 << "";
        // The value is bound, so the quoted text matches no name and does not widen the condition:
        // only the caption row.
        QTest::newRow("condition value is not SQL")
            << "" << none << "V_PersName" << "Name = ?" << QVariantList{QStringLiteral("x' OR '1'='1")} << "" << 1 << "";
    }

    void viewerRows()
    {
        QFETCH(QString, select);
        QFETCH(QVariantList, selectValues);
        QFETCH(QString, view);
        QFETCH(QString, where);
        QFETCH(QVariantList, whereValues);
        QFETCH(QString, orderBy);
        QFETCH(int, rows);
        QFETCH(QString, firstCell);
        Screen s;
        CXViewer v(*m_c);
        v.Init(s.grid, s.navigator);
        // Select and view are set only when given; condition and order are set even when empty.
        if (!select.isEmpty())
            v.setSqlSelect(select, selectValues);
        if (!view.isEmpty())
            v.setViewName(view);
        v.setSQLWhere(where, whereValues);
        v.setSQLOrderBy(orderBy);
        QVERIFY2(v.Refresh(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QCOMPARE(v.FlexGrid().rows(), rows);
        // Holds even when no row comes back, because the columns come from the statement itself.
        QVERIFY(v.FlexGrid().Cols() >= 3); // the columns are there even without rows
        // With no data rows the expected first cell is the empty string.
        QCOMPARE(v.FlexGrid().TextMatrix(1, 1), firstCell);
        QCOMPARE(v.State(), int(StateBrowse));
    }

    void viewerDataSourceAndRefreshAfterNewCondition()
    {
        Screen s;
        CXViewer v(*m_c);
        v.Init(s.grid, nullptr);
        // Rows from 8002 on: 8002 and 8003 plus the caption row make 3, and row 2 column 3 is the
        // family of 8003.
        v.setDataSource(m_c->rows(kOurs, {8002}));
        QVERIFY(v.Refresh());
        QCOMPARE(v.FlexGrid().rows(), 3);
        QCOMPARE(v.FlexGrid().TextMatrix(2, 3), QStringLiteral("احمدي طولاني نام خانوادگي"));

        // A screen narrowing its list re-reads with the new condition; the
        // captions it set keep their place.
        CXViewer w(*m_c);
        Screen s2;
        w.Init(s2.grid, s2.navigator);
        // Counts GetGridProperties emissions across both refreshes.
        int gridProperties = 0;
        connect(&w, &CXViewer::GetGridProperties, this, [&] {
            ++gridProperties;
            w.FlexGrid().setFormatString(QStringLiteral("|كد|نام|نام خانوادگي"));
        });
        w.setViewName(QStringLiteral("personel"));
        w.setSQLWhere(QStringLiteral("Personelid >= ?"), {8000});
        w.setSQLOrderBy(QStringLiteral("Personelid"));
        QVERIFY(w.Refresh());
        QCOMPARE(w.FlexGrid().rows(), 4);
        // The second refresh with the narrower condition leaves only 8003: one data row plus
        // captions.
        w.setSQLWhere(QStringLiteral("Personelid = ?"), {8003});
        QVERIFY(w.Refresh());
        QCOMPARE(w.FlexGrid().rows(), 2);
        QCOMPARE(w.FlexGrid().TextMatrix(1, 1), QStringLiteral("8003"));
        // The signal fired on the first refresh only, yet the caption set then still stands after
        // the re-read.
        QCOMPARE(gridProperties, 1);
        QCOMPARE(w.FlexGrid().TextMatrix(0, 2), QStringLiteral("نام"));
    }

    void viewerFormatStringCaptions()
    {
        Screen s;
        CXViewer v(*m_c);
        v.Init(s.grid, s.navigator);
        v.setSqlSelect(kOurs, {8000});
        // As the system-locations screen does: captions through FormatString,
        // one column hidden by key.
        connect(&v, &CXViewer::GetGridProperties, this, [&v] {
            // Columns are found by key through ColIndex, so the hidden one does not depend on its
            // position.
            DvFlexGrid &g = v.FlexGrid();
            g.setFormatString(QStringLiteral("|كد پرسنلي|نام|نام خانوادگي"));
            g.setColHidden(g.ColIndex(QStringLiteral("PersOnelName")), true);
            g.AutoSize();
        });
        QVERIFY(v.Refresh());
        DvFlexGrid &g = v.FlexGrid();
        // Column 0 plus the three selected fields; PersOnelName lands in column 2, which is the
        // hidden one.
        QCOMPARE(g.Cols(), 4);
        const QStringList captions{g.TextMatrix(0, 1), g.TextMatrix(0, 2), g.TextMatrix(0, 3)};
        QCOMPARE(captions, QStringList({QStringLiteral("كد پرسنلي"), QStringLiteral("نام"), QStringLiteral("نام خانوادگي")}));
        QVERIFY(g.ColHidden(2));
        QVERIFY(!g.ColHidden(3));
        QCOMPARE(g.TextMatrix(1, 3), QStringLiteral("رضايي"));
    }

    void viewerLayout_data()
    {
        QTest::addColumn<bool>("withNavigator");
        QTest::newRow("grid and navigator") << true;
        QTest::newRow("grid alone") << false;
    }

    void viewerLayout()
    {
        QFETCH(bool, withNavigator);
        Screen s;
        CXViewer v(*m_c);
        // With no navigator box passed, only the grid is built.
        v.Init(s.grid, withNavigator ? s.navigator : nullptr);
        v.setSqlSelect(kOurs, {8000});
        QVERIFY(v.Refresh());
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));

        QVERIFY(v.Grid());
        QVERIFY(v.Grid()->isVisible());
        QCOMPARE(v.Grid()->parentWidget(), s.grid);
        // Grid() and FlexGrid().Grid() are the same table view.
        QCOMPARE(v.Grid(), v.FlexGrid().Grid());
        // Read-only: no details panel, no command bar, no editing.
        QVERIFY(!s.window.findChild<QWidget *>(QStringLiteral("dvDetails")));
        QVERIFY(!s.window.findChild<QWidget *>(QStringLiteral("dvCommands")));
        QCOMPARE(v.Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!v.Viewer().command(CmdNew));
        QVERIFY(!v.Viewer().command(CmdEdit));
        QVERIFY(!v.Viewer().command(CmdDelete));

        auto *navigator = s.window.findChild<QWidget *>(QStringLiteral("dvNavigator"));
        QCOMPARE(navigator != nullptr, withNavigator);
        if (withNavigator) {
            QCOMPARE(navigator->parentWidget(), s.navigator);
            // Button 3 is the last-row button; with three data rows the zero-based current row
            // becomes 2.
            QTest::mouseClick(v.Viewer().navigationButton(3), Qt::LeftButton); // last
            QCOMPARE(v.Viewer().engine().currentRow(), 2);
        } else {
            // Without a navigator box nothing is created in that box.
            QVERIFY(s.navigator->children().isEmpty());
        }
        // Done must tolerate a second call; after it no table view is left in the window.
        v.Done();
        v.Done(); // the screen's unload and the destructor both call it
        QVERIFY(!s.window.findChild<QTableView *>());
    }

    void viewerCommandEvents()
    {
        Screen s;
        CXViewer v(*m_c);
        v.Init(s.grid, s.navigator);
        v.setSqlSelect(kOurs, {8000});
        QVERIFY(v.Refresh());
        QList<int> clicked, after;
        bool refuse = true;
        // Setting cancel to true stops the command: command() returns false and AfterCommandClick
        // is not emitted.
        connect(&v, &CXViewer::CommandClick, this, [&](int code, bool &cancel) {
            clicked << code;
            cancel = refuse;
        });
        connect(&v, &CXViewer::AfterCommandClick, this, [&](int code) { after << code; });
        // Refused: the handler saw the code once, and no after-event followed.
        QVERIFY(!v.Viewer().command(CmdRefresh));
        QCOMPARE(clicked, QList<int>({CmdRefresh}));
        QVERIFY(after.isEmpty()); // cancelled: nothing ran
        refuse = false;
        // Allowed now: the command runs and the after-event carries the same code.
        QVERIFY(v.Viewer().command(CmdRefresh));
        QCOMPARE(after, QList<int>({CmdRefresh}));
    }

    void viewerFailures()
    {
        Screen s;
        CXViewer v(*m_c);
        v.Init(s.grid, nullptr);
        v.setSqlSelect(QStringLiteral("SELECT nothing_here FROM no_such_table"));
        // A bad statement gives false, exactly one message and a grid holding only its caption
        // row.
        QVERIFY(!v.Refresh());
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(v.FlexGrid().rows(), 1);
        // A view name goes into the statement: only a name is taken.
        QVERIFY_THROWS_EXCEPTION(DbError, v.setViewName(QStringLiteral("personel; DROP TABLE personel")));
        // setViewName throws DbError for text that is not a bare name; the unchanged count of
        // three shows the table was untouched.
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid >= 8000")).toInt(), 3);
    }

    void viewerCellTooltip_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("off") << false;
        QTest::newRow("on") << true;
    }

    void viewerCellTooltip()
    {
        QFETCH(bool, on);
        Screen s;
        CXViewer v(*m_c);
        v.Init(s.grid, s.navigator);
        v.setSqlSelect(kOurs, {8000});
        QVERIFY(v.Refresh());
        QVERIFY(!v.CellTextInTooltip());
        v.setCellTextInTooltip(on);
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        // Hides any tooltip left from before and waits until it is gone, so visibility below
        // reflects this event only.
        QToolTip::hideText();
        QTRY_VERIFY(!QToolTip::isVisible());

        QTableView *grid = v.Grid();
        // Model indexes skip the caption row and column 0: model row 1, column 2 is grid row 2,
        // column 3, the family of 8002.
        const QModelIndex cell = grid->model()->index(1, 2);
        const QPoint at = grid->visualRect(cell).center();
        // A synthetic tooltip event at the cell's centre, sent to the viewport where item views
        // handle it.
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &help);
        if (on) {
            QTRY_VERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), QStringLiteral("كريمي"));
        } else {
            // Allows 50 ms in which a tooltip could have appeared before checking that none did.
            QTest::qWait(50);
            QVERIFY(!QToolTip::isVisible());
        }
        QToolTip::hideText();
    }

    // ---------------------------------------------------------------- column chooser

    void choosableRule_data()
    {
        // Key and caption are trimmed and compared without case: a blank key, a TimeStamp key, or
        // a caption starting with hidden or _h_i_d_d_e_n_ is refused; HIDDEN further on, or an
        // empty caption, is allowed.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("choosable");
        QTest::newRow("ordinary") << "PersonelFamily" << "نام خانوادگي" << true;
        QTest::newRow("empty key") << "  " << "نام" << false;
        QTest::newRow("TimeStamp") << " TimeStamp " << "زمان" << false;
        QTest::newRow("timestamp as PostgreSQL names it") << "timestamp" << "timestamp" << false;
        QTest::newRow("HIDDEN caption, blanks, lower case") << "Name" << "  hidden نام" << false;
        QTest::newRow("_H_I_D_D_E_N_ caption") << "Baba" << " _h_i_d_d_e_n_ پدر" << false;
        QTest::newRow("HIDDEN not at the start") << "Note" << "NOT HIDDEN" << true;
        QTest::newRow("empty caption") << "Code" << "" << true;
    }

    void choosableRule()
    {
        QFETCH(QString, key);
        QFETCH(QString, caption);
        QFETCH(bool, choosable);
        QCOMPARE(frmShowHideCols::isChoosable(key, caption), choosable);
    }

    void chooserListsChoosableColumns()
    {
        Screen s;
        auto v = reportGrid(s);
        DvFlexGrid &g = v->FlexGrid();
        // Column 0 plus five selected columns.
        QCOMPARE(g.Cols(), 6);
        g.setColHidden(g.ColIndex(QStringLiteral("PersonelFamily")), true);

        frmShowHideCols dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("انتخاب ستونها"));
        QCOMPARE(dlg.layoutDirection(), Qt::RightToLeft);
        dlg.ShowCols(g);
        // Only the personnel number and family name are offered; PersOnelName and Baba are refused
        // by caption and TimeStamp by key.
        QCOMPARE(dlg.count(), 2);
        QCOMPARE(dlg.keyAt(0).toLower(), QStringLiteral("personelid"));
        QCOMPARE(dlg.captionAt(0), QStringLiteral("كد پرسنلي"));
        // Each tick mirrors the grid: shown columns ticked, hidden ones not.
        QVERIFY(dlg.isTicked(0));
        QCOMPARE(dlg.keyAt(1).toLower(), QStringLiteral("personelfamily"));
        QCOMPARE(dlg.captionAt(1), QStringLiteral("نام خانوادگي"));
        QVERIFY(!dlg.isTicked(1)); // hidden in the grid
        // The key column is not shown to the user; the captions are.
        QVERIFY(dlg.list()->isColumnHidden(0));
        QVERIFY(!dlg.list()->isColumnHidden(1));

        // Filling again from another grid starts afresh.
        Screen s2;
        // Filling again from the grid with a city column clears the earlier list, giving three
        // entries with the city last.
        auto w = reportGrid(s2, true);
        dlg.ShowCols(w->FlexGrid());
        QCOMPARE(dlg.count(), 3);
        QCOMPARE(dlg.keyAt(2).toLower(), QStringLiteral("cityname"));
    }

    void chooserButtons_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<int>("untick"); // a row unticked by hand before the last click, -1 none
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("shown");
        // The expected outcome when cancelling, since the family column is hidden before the
        // dialog opens.
        const QStringList before{QStringLiteral("personelid")}; // family hidden at the start
        QTest::newRow("all, confirm") << QStringList({u"همه"_s, u"تاييد"_s}) << -1 << int(QDialog::Accepted)
                                      << QStringList({u"personelid"_s, u"personelfamily"_s});
        QTest::newRow("none, confirm") << QStringList({u"هيچ كدام"_s, u"تاييد"_s}) << -1 << int(QDialog::Accepted) << QStringList();
        // Row 0, the personnel number, is unticked after همه and before the confirming click, so
        // only the family stays shown.
        QTest::newRow("all, one unticked, confirm") << QStringList({u"همه"_s, u"تاييد"_s}) << 0 << int(QDialog::Accepted)
                                                    << QStringList({u"personelfamily"_s});
        QTest::newRow("all, cancel") << QStringList({u"همه"_s, u"انصراف"_s}) << -1 << int(QDialog::Rejected) << before;
        QTest::newRow("none, cancel") << QStringList({u"هيچ كدام"_s, u"انصراف"_s}) << -1 << int(QDialog::Rejected) << before;
    }

    void chooserButtons()
    {
        QFETCH(QStringList, clicks);
        QFETCH(int, untick);
        QFETCH(int, result);
        QFETCH(QStringList, shown);
        Screen s;
        auto v = reportGrid(s);
        DvFlexGrid &g = v->FlexGrid();
        // The starting hidden states are set on purpose: family hidden, TimeStamp shown, Baba
        // hidden; the last two are not offered and must come out unchanged.
        const int family = g.ColIndex(QStringLiteral("PersonelFamily"));
        g.setColHidden(family, true);
        // Columns that are not offered stay as they were, whatever is chosen.
        g.setColHidden(g.ColIndex(QStringLiteral("TimeStamp")), false);
        g.setColHidden(g.ColIndex(QStringLiteral("Baba")), true);

        frmShowHideCols dlg;
        dlg.ShowCols(g);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        for (int i = 0; i < clicks.size(); ++i) {
            if (i == clicks.size() - 1 && untick >= 0) {
                // The tick box sits inside a cell widget in column 2 of the row.
                auto *tick = dlg.list()->cellWidget(untick, 2)->findChild<QCheckBox *>();
                QVERIFY(tick && tick->isChecked());
                // Clicks the box's centre so the press lands on the box itself.
                QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(tick->width() / 2, tick->height() / 2));
                QVERIFY(!tick->isChecked());
            }
            QPushButton *b = buttonTitled(&dlg, clicks.at(i));
            QVERIFY2(b, qPrintable(clicks.at(i)));
            QTest::mouseClick(b, Qt::LeftButton);
            if (clicks.at(i) == QStringLiteral("همه"))
                for (int r = 0; r < dlg.count(); ++r)
                    QVERIFY(dlg.isTicked(r));
            if (clicks.at(i) == QStringLiteral("هيچ كدام"))
                for (int r = 0; r < dlg.count(); ++r)
                    QVERIFY(!dlg.isTicked(r));
        }
        // Confirming and cancelling both close the dialog.
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), result);
        // TimeStamp is expected shown in every case because the dialog leaves it alone.
        QStringList expected = shown;
        expected << QStringLiteral("timestamp");
        QStringList actual = shownKeys(g);
        // PersOnelName's state is not compared, so it is removed before comparing the sorted
        // lists.
        actual.removeAll(QStringLiteral("personelname")); // captioned HIDDEN, not touched either
        actual.sort();
        expected.sort();
        QCOMPARE(actual, expected);
        QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("Baba"))));
    }

    // ---------------------------------------------------------------- stored choices

    void storedChoicesFollowUserAndScreen()
    {
        const QString form = QStringLiteral("frmLanguageReport");
        // Starts from an empty settings table, so stored rows come only from this test.
        m_c->exec(QStringLiteral("DELETE FROM ViewerSettings"));
        {
            // User 1 hides the family name, user 2 the personnel number.
            Screen s;
            auto v = reportGrid(s);
            DvFlexGrid &g = v->FlexGrid();
            g.setColHidden(g.ColIndex(QStringLiteral("PersonelFamily")), true);
            frmShowHideCols::SaveColsSetting(*m_c, 1, g, form);
            g.setColHidden(g.ColIndex(QStringLiteral("PersonelFamily")), false);
            g.setColHidden(g.ColIndex(QStringLiteral("Personelid")), true);
            frmShowHideCols::SaveColsSetting(*m_c, 2, g, form);
        }
        // Only choosable columns are stored.
        const RowSet stored = m_c->rows(QStringLiteral("SELECT ColumnName FROM ViewerSettings WHERE UserID = ? ORDER BY ColumnName"), {1});
        QStringList storedKeys;
        for (int i = 0; i < stored.size(); ++i)
            storedKeys << stored.value(i, 0).toString().toLower();
        // Both choosable columns are stored for user 1, the hidden one included; TimeStamp,
        // PersOnelName and Baba are not.
        QCOMPARE(storedKeys, QStringList({u"personelfamily"_s, u"personelid"_s}));

        // Each case loads for one user and screen and lists the keys expected shown afterwards, in
        // column order.
        struct Case {
            int user;
            QString form;
            QStringList shown;
        };
        // The grid gained a city column since: shown, as nothing is stored for it.
        const QList<Case> cases{
            {1, form, {u"personelid"_s, u"cityname"_s}},
            {2, form, {u"personelfamily"_s, u"cityname"_s}},
            {3, form, {u"personelid"_s, u"personelfamily"_s, u"cityname"_s}},               // nothing stored
            {1, QStringLiteral("frmOther"), {u"personelid"_s, u"personelfamily"_s, u"cityname"_s}}, // another screen
        };
        // Each case builds a fresh grid with the city column, which no stored row mentions.
        for (const Case &c : cases) {
            Screen s;
            auto v = reportGrid(s, true);
            DvFlexGrid &g = v->FlexGrid();
            // TimeStamp shown beforehand: the load hides it all the same.
            g.setColHidden(g.ColIndex(QStringLiteral("TimeStamp")), false);
            // Stored rows are matched on both user and screen; user 3 and frmOther find none, so
            // every choosable column stays shown.
            frmShowHideCols::LoadColsSetting(*m_c, c.user, g, c.form);
            QCOMPARE(shownKeys(g), c.shown);
            // The load hides non-choosable columns whatever their state before.
            QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("TimeStamp"))));
            QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("PersOnelName"))));
            QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("Baba"))));
        }
    }

    void storedChoicesChangeAndWidths()
    {
        const QString form = QStringLiteral("frmBasePay");
        Screen s;
        auto v = reportGrid(s);
        DvFlexGrid &g = v->FlexGrid();
        const int family = g.ColIndex(QStringLiteral("PersonelFamily"));
        g.setColHidden(family, true);
        // User 7 saved with family hidden, then again below with it shown.
        frmShowHideCols::SaveColsSetting(*m_c, 7, g, form);
        // Chosen again: shown, and widened by the user.
        g.setColHidden(family, false);
        // View columns have no grid column 0, so grid column family is view column family - 1.
        g.Grid()->setColumnWidth(family - 1, 233);
        frmShowHideCols::SaveColsSetting(*m_c, 7, g, form);
        // Two rows after two saves: the second save replaced the first, one row per choosable
        // column.
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM ViewerSettings WHERE UserID = ? AND FormName = ?"), {7, form}).toInt(), 2);

        Screen s2;
        auto w = reportGrid(s2);
        DvFlexGrid &g2 = w->FlexGrid();
        g2.setColHidden(g2.ColIndex(QStringLiteral("PersonelFamily")), true);
        // Family is hidden beforehand on the new grid; the load shows it again and restores its
        // stored width.
        frmShowHideCols::LoadColsSetting(*m_c, 7, g2, form);
        QCOMPARE(shownKeys(g2), QStringList({u"personelid"_s, u"personelfamily"_s}));
        // The width of 233 saved from the first grid comes back on the second.
        QCOMPARE(g2.Grid()->columnWidth(g2.ColIndex(QStringLiteral("PersonelFamily")) - 1), 233);
    }

    // ---------------------------------------------------------------- grid look

    void gridLook()
    {
        Screen s;
        CXViewer v(*m_c);
        v.Init(s.grid, s.navigator);
        v.setSqlSelect(kOurs, {8000});
        QVERIFY(v.Refresh());
        DvFlexGrid &g = v.FlexGrid();
        QTableView *view = g.Grid();
        // Narrow columns, as a screen might leave them.
        for (int c = 0; c < view->model()->columnCount(); ++c)
            view->setColumnWidth(c, 20);
        // Widths of 20 make any widening by ApplyGridLook visible below.
        ApplyGridLook(g);
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));

        // The base colour ApplyGridLook is expected to set.
        const QColor warm(255, 224, 192);
        QVERIFY(view->updatesEnabled());
        QCOMPARE(view->palette().color(QPalette::Base), warm);
        QVERIFY(!view->alternatingRowColors());
        QCOMPARE(view->font().pointSize(), 10);
        QVERIFY(view->font().bold());
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        // Sized for the bold text actually drawn.
        const QFontMetrics fm(view->font());
        // Each data cell's text, measured in the bold grid font, must fit its column's width.
        for (int c = 1; c < g.Cols(); ++c)
            for (int r = 1; r < g.rows(); ++r)
                QVERIFY2(view->columnWidth(c - 1) >= fm.horizontalAdvance(g.TextMatrix(r, c)),
                         qPrintable(QStringLiteral("column %1 row %2").arg(c).arg(r)));

        // Right-aligned: in a widened text column (the grid's own choice
        // there is the other side) the text sits at the right.
        view->setColumnWidth(1, 300);
        // No selection or current cell, so no highlight colours the cell that is sampled.
        view->clearSelection();
        view->setCurrentIndex(QModelIndex());
        QApplication::processEvents();
        // A grab of the viewport, in the same coordinates as visualRect.
        const QImage shot = view->viewport()->grab().toImage();
        // Model row 2, column 1 is grid row 3, column 2: the first name of 8003; the 2-pixel inset
        // keeps grid lines out.
        const QRect cell = view->visualRect(view->model()->index(2, 1)).adjusted(2, 2, -2, -2);
        // Starting inkLeft at the right edge and inkRight at the left means no dark pixel leaves
        // inkRight below inkLeft.
        int inkLeft = cell.right(), inkRight = cell.left();
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 120) {
                    inkLeft = qMin(inkLeft, x);
                    inkRight = qMax(inkRight, x);
                }
        // Gray values under 120 count as text; none found means nothing was drawn.
        QVERIFY2(inkRight > inkLeft, "no text drawn");
        // All ink beginning right of the centre shows the text is right-aligned in a 300-pixel
        // column.
        QVERIFY2(inkLeft > cell.center().x(), qPrintable(QStringLiteral("text from x=%1 in %2..%3").arg(inkLeft).arg(cell.left()).arg(cell.right())));
        // A pixel 3 in from the left, on the middle line, shows the warm base colour, not ink.
        QCOMPARE(QColor(shot.pixel(cell.left() + 3, cell.center().y())), warm);
    }

    // ---------------------------------------------------------------- frame tuning

    void frameTuning()
    {
        QWidget form;
        form.setLayoutDirection(Qt::RightToLeft);
        auto *page = new QVBoxLayout(&form);
        // Adds a titled group box with its own layout to the page and returns it.
        auto frameWith = [&](const QString &title, bool flat, const QString &name) {
            auto *gb = new QGroupBox(title, &form);
            gb->setObjectName(name);
            gb->setFlat(flat);
            new QVBoxLayout(gb);
            page->addWidget(gb);
            return gb;
        };
        // Two frames with option buttons of their own, one bordered with its
        // own colour, one without border.
        QGroupBox *sex = frameWith(QStringLiteral("جنسيت"), false, QStringLiteral("fraSex"));
        // Autofill with a palette colour gives the frame its own colour, which its option buttons
        // must take after tuning.
        sex->setAutoFillBackground(true);
        QPalette p = sex->palette();
        p.setColor(QPalette::Window, QColor(200, 230, 255));
        sex->setPalette(p);
        auto *male = new QRadioButton(QStringLiteral("مرد"), sex);
        auto *female = new QRadioButton(QStringLiteral("زن"), sex);
        sex->layout()->addWidget(male);
        sex->layout()->addWidget(female);
        QGroupBox *plain = frameWith(QStringLiteral("وضعيت تاهل"), true, QStringLiteral("fraMarried"));
        plain->layout()->addWidget(new QRadioButton(QStringLiteral("مجرد"), plain));
        plain->layout()->addWidget(new QRadioButton(QStringLiteral("متاهل"), plain));
        // Option buttons inside a panel of a frame, and a frame without any.
        QGroupBox *nested = frameWith(QStringLiteral("خدمت"), false, QStringLiteral("fraService"));
        auto *panel = new QWidget(nested);
        panel->setAutoFillBackground(true);
        QPalette pp = panel->palette();
        pp.setColor(QPalette::Window, QColor(255, 200, 200));
        panel->setPalette(pp);
        auto *panelLayout = new QVBoxLayout(panel);
        auto *served = new QRadioButton(QStringLiteral("پايان خدمت"), panel);
        panelLayout->addWidget(served);
        nested->layout()->addWidget(panel);
        QGroupBox *checks = frameWith(QStringLiteral("ساير"), false, QStringLiteral("fraOther"));
        checks->layout()->addWidget(new QCheckBox(QStringLiteral("بيمه"), checks));
        form.resize(420, 420);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // The untuned borderless frame shows its title.
        auto titleArea = [](QGroupBox *gb) {
            // The title strip is taken as the frame's full width and the height of a label holding
            // the title.
            QLabel probe(gb->title());
            return QRect(0, 0, gb->width(), probe.sizeHint().height());
        };
        // Before tuning the borderless frame draws its title: more than one colour in that strip.
        QVERIFY(coloursIn(plain->grab().toImage(), titleArea(plain)) > 1);

        ClsManiFest &tuner = ClsManiFest::instance();
        // Of the four frames only two hold option buttons as direct children, so 2 are tuned; the
        // nested panel and the check box do not count.
        QCOMPARE(tuner.ChangeCtlContainer(&form, true), 2);
        // A second pass reports the same count and, as checked below, adds no further elements.
        QCOMPARE(tuner.ChangeCtlContainer(&form, false), 2); // a window laid out again
        QApplication::processEvents();

        // One tuning element per tuned frame, numbered in the window's order.
        QCOMPARE(tuningNames(sex, Qt::FindDirectChildrenOnly), QStringList({u"FrameTuning_lbl1"_s}));
        QCOMPARE(tuningNames(plain, Qt::FindDirectChildrenOnly), QStringList({u"FrameTuning_lbl2"_s}));
        // Two elements in the whole window, none in the untuned frames.
        QCOMPARE(tuningNames(&form).size(), 2);
        QVERIFY(tuningNames(nested).isEmpty());
        QVERIFY(tuningNames(checks).isEmpty());

        // The bordered frame's caption: its title, underlined, at the right.
        auto *caption = sex->findChild<QLabel *>(QStringLiteral("FrameTuning_lbl1"));
        // The bordered frame's element is a visible label carrying the title, underlined.
        QVERIFY(caption && caption->isVisible());
        QCOMPARE(caption->text(), sex->title());
        QVERIFY(caption->font().underline());
        // Right edge within 8 pixels of the frame's right border and top within 2 pixels of its
        // top, as right-to-left puts it.
        QVERIFY(qAbs(caption->geometry().right() - (sex->width() - 1)) <= 8);
        QVERIFY(caption->geometry().top() <= 2);
        QCOMPARE(caption->palette().color(QPalette::WindowText), sex->palette().color(QPalette::WindowText));
        // The frame's colour under its option buttons.
        for (QRadioButton *r : {male, female}) {
            QVERIFY(r->autoFillBackground());
            // The top-right corner pixel of each button shows the frame's colour.
            QCOMPARE(QColor(r->grab().toImage().pixel(r->width() - 1, 0)), QColor(200, 230, 255));
        }
        // The frame without border shows no caption at all.
        auto *empty = plain->findChild<QLabel *>(QStringLiteral("FrameTuning_lbl2"));
        // The borderless frame also gets an element, but with empty text.
        QVERIFY(empty);
        QVERIFY(empty->text().isEmpty());
        const QImage plainShot = plain->grab().toImage();
        // Under that element the title strip is now one colour: the title is no longer drawn.
        QCOMPARE(coloursIn(plainShot, empty->geometry().intersected(titleArea(plain))), 1);
        // Nested option buttons are left alone.
        QVERIFY(!served->autoFillBackground());

        // After a data-view command the details panel changed colour: panels
        // of option buttons and their buttons follow.
        QPalette np = nested->palette();
        // Recolours the nested frame and the bordered frame, then asks the tuner to follow.
        np.setColor(QPalette::Window, QColor(230, 255, 230));
        nested->setAutoFillBackground(true);
        nested->setPalette(np);
        p.setColor(QPalette::Window, QColor(255, 255, 210));
        sex->setPalette(p);
        // The panel and its button take the nested frame's new colour, the bordered frame's
        // buttons its new one, and the element count stays 2.
        tuner.ChangeCtlContainer_DataView(&form);
        QCOMPARE(panel->palette().color(QPalette::Window), QColor(230, 255, 230));
        QCOMPARE(served->palette().color(served->backgroundRole()), QColor(230, 255, 230));
        QCOMPARE(QColor(male->grab().toImage().pixel(male->width() - 1, 0)), QColor(255, 255, 210));
        QCOMPARE(tuningNames(&form).size(), 2);

        // Rolled back: nothing of the tuning is left.
        tuner.RollbackTuning(&form);
        // Rollback removes every element and leaves the frame title as it was.
        QVERIFY(tuningNames(&form).isEmpty());
        QCOMPARE(sex->title(), QStringLiteral("جنسيت"));

        // One frame tuned on its own, twice: still one element.
        tuner.FrameTuning(&form, sex, 5, false);
        // Tuning the same frame twice with number 5 keeps a single element, named after that
        // number.
        tuner.FrameTuning(&form, sex, 5, false);
        QCOMPARE(tuningNames(&form), QStringList({u"FrameTuning_lbl5"_s}));
    }

    void changeContainer()
    {
        QWidget form;
        auto *from = new QGroupBox(QStringLiteral("الف"), &form);
        auto *to = new QWidget(&form);
        auto *a = new QRadioButton(QStringLiteral("يك"), from);
        auto *b = new QRadioButton(QStringLiteral("دو"), from);
        a->setGeometry(10, 20, 80, 20);
        b->hide();
        QWidget elsewhere;
        auto *outside = new QWidget(&elsewhere);

        // A separate instance from the shared one above, so state from frameTuning cannot leak in.
        ClsManiFest tuner;
        // Only from holds option buttons, the hidden one included.
        QCOMPARE(tuner.ChangeCtlContainer(&form, false), 1);
        // The target lies outside form, so nothing moves.
        tuner.ChangeContainer(&form, from, outside); // not in the window: nothing moves
        QCOMPARE(a->parentWidget(), from);
        // Both buttons move to the target, keeping geometry and hidden state.
        tuner.ChangeContainer(&form, from, to);
        QCOMPARE(a->parentWidget(), to);
        QCOMPARE(b->parentWidget(), to);
        QCOMPARE(a->geometry().topLeft(), QPoint(10, 20));
        QVERIFY(!a->isHidden());
        QVERIFY(b->isHidden());
        // The frame no longer holds option buttons: its earlier tuning goes.
        QCOMPARE(tuner.ChangeCtlContainer(&form, false), 0);
        // With no option buttons left, the frame is no longer tuned and its element is gone.
        QVERIFY(tuningNames(&form).isEmpty());
    }
};

// Creates the application object the widget tests need and runs every private slot in order; the
// moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestDvWidgets)
#include "tst_dvwidgets.moc"
