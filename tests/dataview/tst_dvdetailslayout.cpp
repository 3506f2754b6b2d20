// The details panel as a clerk sees it: the fields of an employee flow into
// as many caption/field columns as the window's width gives, each caption
// to the right of its field, re-flowing as the window is resized; Tab walks
// the fields in reading order; a panel too tall for its room scrolls while
// the list above it keeps rows in sight. On SQLite and on the server.

#include "calendar/shamsid.h"
#include "dataview/cxdataview.h"
#include "db/connection.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// An employee screen: command bar, list and details panel, nine fields of
// every kind the engine makes.
struct PanelScreen {
    QWidget window;
    QWidget *grid, *details, *commands;
    std::unique_ptr<CXDataView> dv;

    explicit PanelScreen(Connection &c)
    {
        window.setLayoutDirection(Qt::RightToLeft);
        auto *l = new QVBoxLayout(&window);
        commands = new QWidget;
        grid = new QWidget;
        details = new QWidget;
        // The command bar gives way on a narrow window (its buttons are not
        // what is looked at here).
        commands->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->addWidget(commands);
        l->addWidget(grid, 2);
        l->addWidget(details, 3);
        dv = std::make_unique<CXDataView>(c);
        dv->Init(grid, details, commands, nullptr, 223);
        dv->setTableName(u"personel"_s);
        dv->addField(u"Personelid"_s, u"TextBox"_s).Caption = u"كد پرسنلي"_s;
        dv->addField(u"PersOnelName"_s, u"TextBox"_s).Caption = u"نام"_s;
        dv->addField(u"PersonelFamily"_s, u"TextBox"_s).Caption = u"نام خانوادگي"_s;
        dv->addField(u"FatherName"_s, u"TextBox"_s).Caption = u"نام پدر"_s;
        dv->addField(u"BirthDate"_s, u"TextBox"_s, kAttrShamsiDate).Caption = u"تاريخ تولد"_s;
        dv->addField(u"CityCode->Cityname"_s, u"DataCombo"_s).Caption = u"شهر"_s;
        dv->addField(u"flagBimehOlad"_s, u"CheckBox"_s).Caption = u"بيمه اولاد"_s;
        dv->addField(u"Jensiat"_s, u"Frame(مرد,زن)"_s).Caption = u"جنسيت"_s;
        dv->addField(u"Mobile"_s, u"TextBox"_s).Caption = u"تلفن همراه"_s;
        dv->setSQLOrderBy(u"personel.Personelid"_s);
    }

    QWidget *panel() const { return dv->detailsPanel(); }
    QScrollArea *area() const { return details->findChild<QScrollArea *>(); }
    int fieldCount() const { return dv->engine().fieldCount(); }
    QWidget *control(int i) const { return dv->Component(*dv->Fields(i)); }
    QLabel *caption(int i) const
    {
        for (QLabel *label : panel()->findChildren<QLabel *>())
            if (label->buddy() == control(i))
                return label;
        return nullptr;
    }
    QRect place(const QWidget *w) const { return QRect(w->mapTo(panel(), QPoint(0, 0)), w->size()); }
    // The field whose control holds a widget (-1: none of them).
    int fieldOf(const QWidget *w) const
    {
        for (int i = 0; i < fieldCount(); ++i)
            if (w && (w == control(i) || control(i)->isAncestorOf(w)))
                return i;
        return -1;
    }
    void resize(int width, int height)
    {
        window.resize(width, height);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
};

struct Arrangement {
    int columns = 0;       // pairs in the first row
    QList<QRect> captions; // per field
    QList<int> readingOrder; // fields by place: rows top down, right to left in a row
};

// Looks at the panel and checks what holds at any width: every caption to
// the right of its own field on the field's line, nothing overlapping,
// nothing beyond the panel's right edge.
Arrangement look(const PanelScreen &s)
{
    Arrangement a;
    QList<QRect> all;
    QList<QPair<QRect, int>> byPlace;
    for (int i = 0; i < s.fieldCount(); ++i) {
        QLabel *caption = s.caption(i);
        if (!caption) {
            qWarning("field %d has no caption", i);
            return {};
        }
        const QRect field = s.place(s.control(i));
        const QRect label = s.place(caption);
        const int gap = label.left() - field.right() - 1;
        if (gap < 0 || gap > 24)
            qWarning("field %d: caption %d px from its field", i, gap);
        if (qAbs(label.center().y() - field.center().y()) > 1)
            qWarning("field %d: caption off its field's line", i);
        if (gap < 0 || gap > 24 || qAbs(label.center().y() - field.center().y()) > 1)
            return {};
        all << field << label;
        a.captions << label;
        byPlace.append({label, i});
    }
    for (int i = 0; i < all.size(); ++i) {
        if (all.at(i).right() >= s.panel()->width())
            return {};
        for (int j = i + 1; j < all.size(); ++j)
            if (all.at(i).intersects(all.at(j))) {
                qWarning("parts %d and %d overlap", i, j);
                return {};
            }
    }
    std::sort(byPlace.begin(), byPlace.end(), [](const QPair<QRect, int> &x, const QPair<QRect, int> &y) {
        return x.first.top() != y.first.top() ? x.first.top() < y.first.top() : x.first.right() > y.first.right();
    });
    for (const auto &p : byPlace)
        a.readingOrder << p.second;
    for (const QRect &r : std::as_const(a.captions))
        if (r.top() == a.captions.constFirst().top())
            ++a.columns;
    return a;
}

} // namespace

class TestDvDetailsLayout : public QObject {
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
        // Eight employees: more than the rows the list keeps in sight.
        for (int i = 1; i <= 8; ++i)
            m_c->exec(u"INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, CityCode, Jensiat) VALUES (?, ?, ?, 1, 0)"_s,
                      {20 + i, u"نام %1"_s.arg(i), u"خانواده %1"_s.arg(i)});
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

    // Wide, the nine fields stand in several columns, in reading order; narrow,
    // in one; resized back, the panel flows as it did.
    void flowsWithTheWidth()
    {
        PanelScreen s(*m_c);
        QVERIFY(s.dv->Refresh());
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        const struct {
            int width;
            int fewest, most; // columns
        } steps[] = {{1500, 3, 9}, {380, 1, 1}, {860, 2, 4}, {1500, 3, 9}};
        QList<Arrangement> seen;
        for (const auto &step : steps) {
            s.resize(step.width, 700);
            const Arrangement a = look(s);
            QVERIFY2(a.columns >= step.fewest && a.columns <= step.most,
                     qPrintable(u"%1 columns at %2 px"_s.arg(a.columns).arg(step.width)));
            QList<int> fieldOrder;
            for (int i = 0; i < s.fieldCount(); ++i)
                fieldOrder << i;
            QCOMPARE(a.readingOrder, fieldOrder);
            // Every full row holds as many pairs as the first.
            QCOMPARE(a.captions.at(a.columns - 1).top(), a.captions.constFirst().top());
            if (a.columns < s.fieldCount())
                QVERIFY(a.captions.at(a.columns).top() > a.captions.constFirst().bottom());
            seen << a;
        }
        QVERIFY(seen.at(2).columns < seen.at(0).columns);
        QCOMPARE(seen.at(3).captions, seen.at(0).captions);
        // The first pair stands at the panel's right edge.
        QVERIFY(s.panel()->width() - 1 - seen.at(0).captions.constFirst().right() <= 12);
    }

    // A field the screen hides leaves no hole: the next one takes its place,
    // and its caption goes with it; shown again, it is back where it was.
    void hiddenFieldLeavesNoHole()
    {
        PanelScreen s(*m_c);
        QVERIFY(s.dv->Refresh());
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        s.resize(860, 700);
        const QRect fatherAt = s.place(s.control(3));
        const QRect fatherCaptionAt = s.place(s.caption(3));
        s.control(3)->hide();
        QCoreApplication::processEvents();
        QCOMPARE(s.place(s.caption(4)).topRight(), fatherCaptionAt.topRight());
        QCOMPARE(s.place(s.control(4)).right(), fatherAt.right());
        QVERIFY(s.caption(3)->width() == 0 || !s.caption(3)->isVisible());
        s.control(3)->show();
        QCoreApplication::processEvents();
        QCOMPARE(s.place(s.control(3)), fatherAt);
        QCOMPARE(s.place(s.caption(3)), fatherCaptionAt);
    }

    // Text boxes and the combo take their cells; the check box, the date
    // and the option frame keep their own widths.
    void controlsKeepSensibleWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1500;
        QTest::newRow("narrow") << 380;
    }

    void controlsKeepSensibleWidths()
    {
        QFETCH(int, width);
        PanelScreen s(*m_c);
        QVERIFY(s.dv->Refresh());
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        s.resize(width, 700);
        auto *name = qobject_cast<QLineEdit *>(s.control(1));
        auto *date = qobject_cast<ShamsiD *>(s.control(4));
        auto *city = qobject_cast<QComboBox *>(s.control(5));
        auto *insured = qobject_cast<QCheckBox *>(s.control(6));
        auto *gender = qobject_cast<QGroupBox *>(s.control(7));
        QVERIFY(name && date && city && insured && gender);
        QCOMPARE(date->width(), date->sizeHint().width());
        QCOMPARE(insured->width(), insured->sizeHint().width());
        QCOMPARE(gender->width(), gender->sizeHint().width());
        QCOMPARE(city->width(), name->width());
        QVERIFY(name->width() >= date->width());
        QVERIFY(name->width() >= name->minimumSizeHint().width());
        // Controls that keep their width stand next to their captions.
        for (int i : {4, 6, 7})
            QVERIFY(s.place(s.caption(i)).left() - s.place(s.control(i)).right() <= 24);
    }

    // Tab from the first field walks the fields in reading order; on a small
    // window the panel scrolls to the field that has the focus.
    void tabFollowsReadingOrder_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("wide") << QSize(1500, 700);
        QTest::newRow("medium") << QSize(860, 700);
        QTest::newRow("narrow and short") << QSize(380, 420);
    }

    void tabFollowsReadingOrder()
    {
        QFETCH(QSize, size);
        PanelScreen s(*m_c);
        QVERIFY(s.dv->Refresh());
        s.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&s.window));
        s.resize(size.width(), size.height());
        const Arrangement a = look(s);
        QCOMPARE(a.captions.size(), s.fieldCount());
        // Edit (F2 in the list), then the clerk clicks into the first field.
        QTest::mouseClick(s.dv->Grid()->viewport(), Qt::LeftButton, {}, s.dv->Grid()->visualRect(s.dv->Grid()->model()->index(0, 0)).center());
        QTest::keyClick(s.dv->Grid(), Qt::Key_F2);
        QCOMPARE(s.dv->State(), int(StateEdit));
        s.area()->ensureWidgetVisible(s.control(0));
        QTest::mouseClick(s.control(0), Qt::LeftButton);
        QCOMPARE(s.fieldOf(QApplication::focusWidget()), 0);
        QList<int> visited{0};
        for (int presses = 0; presses < 40; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            const int field = s.fieldOf(focus);
            if (field < 0)
                break; // out of the panel
            // The focused part is in sight inside the panel's scroll area.
            const QRect seen(focus->mapTo(s.area()->viewport(), QPoint(0, 0)), focus->size());
            QVERIFY2(s.area()->viewport()->rect().contains(seen), qPrintable(u"field %1 out of sight"_s.arg(field)));
            if (field != visited.constLast())
                visited << field;
        }
        QCOMPARE(visited, a.readingOrder);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(s.dv->State(), int(StateBrowse));
    }

    // A small window and a big panel: the panel scrolls, the list keeps five
    // whole rows in sight.
    void smallWindowKeepsGridRows()
    {
        PanelScreen s(*m_c);
        QVERIFY(s.dv->Refresh());
        QCOMPARE(s.dv->DataRows(), 8);
        s.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        s.resize(380, 300);
        QTableView *grid = s.dv->Grid();
        int whole = 0;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(r, 0))))
                ++whole;
        QVERIFY2(whole >= 5, qPrintable(u"%1 rows in sight"_s.arg(whole)));
        // The panel is taller than its room and scrolls.
        QScrollBar *bar = s.area()->verticalScrollBar();
        QVERIFY(bar->isVisible());
        QVERIFY(bar->maximum() > 0);
        QVERIFY(s.panel()->height() > s.area()->viewport()->height());
        // Page Down on the scroll bar brings the last field into sight.
        QWidget *last = s.control(s.fieldCount() - 1);
        const auto inSight = [&] {
            const QRect r(last->mapTo(s.area()->viewport(), QPoint(0, 0)), last->size());
            return s.area()->viewport()->rect().contains(r);
        };
        QVERIFY(!inSight());
        for (int i = 0; i < 10 && !inSight(); ++i)
            QTest::keyClick(bar, Qt::Key_PageDown);
        QVERIFY(inSight());
    }
};

QTEST_MAIN(TestDvDetailsLayout)
#include "tst_dvdetailslayout.moc"
