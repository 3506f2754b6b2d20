// The report preview placed in a tab of a screen, used as a user would:
// its tools clicked (next and previous page, zoom, whole page, page width,
// page list), a page number typed, the preview's keys pressed; two previews
// in two tabs each keep their own keys; "بازگشت" asks the screen to close
// the tab; the report's KeyDown gets the keys no tool took.

#include "db/rowset.h"
#include "report/report.h"
#include "report/reportpreview.h"
#include "report/standardparts.h"
#include "tests/support/keyboard.h"
#include "tests/support/recordingprompts.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Rows enough for several pages: a line per person.
std::unique_ptr<Report> staffList(int rows)
{
    auto r = std::make_unique<Report>();
    RowSet set;
    set.columns = {u"n"_s, u"name"_s};
    for (int i = 1; i <= rows; ++i)
        set.rows.append({i, u"كارمند %1"_s.arg(i)});
    r->setRecordset(set);
    r->pageHeader().label(u"فهرست كاركنان"_s, 0, 0, 200, 18).bold();
    r->pageHeader().height = 22;
    r->detail().field(u"n"_s, 0, 0, 40, 14);
    r->detail().field(u"name"_s, 40, 0, 160, 14);
    r->detail().height = 16;
    SetupReportWindow(*r);
    return r;
}

// A screen with tabs, the preview in the second.
struct Screen {
    QWidget window;
    QTabWidget *tabs = nullptr;
    explicit Screen()
    {
        window.setLayoutDirection(Qt::RightToLeft);
        auto *layout = new QVBoxLayout(&window);
        tabs = new QTabWidget(&window);
        tabs->addTab(new QLabel(u"مشخصات"_s), u"مشخصات"_s);
        layout->addWidget(tabs);
        window.resize(900, 700);
    }
    ReportPreview *addPreview(const QString &title)
    {
        auto *p = new ReportPreview;
        tabs->addTab(p, title);
        // "بازگشت" closes the tab.
        QObject::connect(p, &ReportPreview::closeRequested, p, [this, p] {
            tabs->removeTab(tabs->indexOf(p));
            p->deleteLater();
        });
        return p;
    }
};

} // namespace

class TestReportPreview : public QObject {
    Q_OBJECT
    std::unique_ptr<RecordingPrompts> m_prompts;

    static void clickTool(ReportPreview *p, const QString &caption)
    {
        QAction *a = p->tool(caption);
        QVERIFY2(a, qPrintable(caption));
        QWidget *button = p->toolBar()->widgetForAction(a);
        QVERIFY(button && button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static QSize viewport(ReportPreview *p) { return p->findChild<QScrollArea *>()->viewport()->size(); }

private slots:
    void initTestCase() { m_prompts = std::make_unique<RecordingPrompts>(); }

    void toolsAndKeysInATab()
    {
        Screen screen;
        ReportPreview *preview = screen.addPreview(u"پيش نمايش"_s);
        screen.window.show();
        screen.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen.window));
        QTest::mouseClick(screen.tabs->tabBar(), Qt::LeftButton, {}, screen.tabs->tabBar()->tabRect(1).center());
        QCOMPARE(screen.tabs->currentWidget(), preview);

        QList<int> keys;
        auto report = staffList(200);
        report->onKeyDown = [&](Report &, int key, Qt::KeyboardModifiers) {
            if (key != Qt::Key_Control && key != Qt::Key_Shift)
                keys << key;
            return key == Qt::Key_F1;
        };
        QVERIFY(preview->run(std::move(report)));
        const int pages = preview->document().count();
        QVERIFY(pages >= 4);
        QCOMPARE(preview->currentPage(), 0);
        auto *pageBox = preview->toolBar()->findChild<QSpinBox *>();
        QVERIFY(pageBox);
        QCOMPARE(pageBox->maximum(), pages);

        // Paging by the tools; the first page's "previous" cannot be clicked.
        QVERIFY(!preview->tool(u"قبلي"_s)->isEnabled());
        clickTool(preview, u"بعدي"_s);
        clickTool(preview, u"بعدي"_s);
        QCOMPARE(preview->currentPage(), 2);
        QCOMPARE(pageBox->value(), 3);
        clickTool(preview, u"قبلي"_s);
        QCOMPARE(preview->currentPage(), 1);

        // The page shown is the page at the preview's scale.
        QWidget *view = preview->pageView();
        const QSizeF pageSize = preview->document().pages[1].size;
        QCOMPARE(view->size(), (pageSize * preview->scale()).toSize());
        // Another page, other pixels.
        const QImage second = view->grab().toImage();
        clickTool(preview, u"بعدي"_s);
        QVERIFY(view->grab().toImage() != second);
        clickTool(preview, u"قبلي"_s);
        QCOMPARE(view->grab().toImage(), second);

        // Page width fills the width; whole page fits; zoom steps between.
        clickTool(preview, u"عرض صفحه"_s);
        QVERIFY(std::abs(view->width() - (viewport(preview).width() - 24)) <= 1);
        QVERIFY(view->height() > viewport(preview).height());
        clickTool(preview, u"كل صفحه"_s);
        QVERIFY(view->width() <= viewport(preview).width() && view->height() <= viewport(preview).height());
        const qreal whole = preview->scale();
        clickTool(preview, u"بزرگنمايي"_s);
        const qreal larger = preview->scale();
        QVERIFY(larger > whole);
        QVERIFY(preview->zoom() > 0);
        clickTool(preview, u"كوچكنمايي"_s);
        QVERIFY(preview->scale() < larger);

        // A page number typed into the box.
        QTest::mouseClick(pageBox, Qt::LeftButton);
        QTest::keyClick(pageBox, Qt::Key_A, Qt::ControlModifier);
        TypeIntoFocus(QString::number(pages));
        QTest::keyClick(pageBox, Qt::Key_Return);
        QCOMPARE(preview->currentPage(), pages - 1);
        QVERIFY(!preview->tool(u"بعدي"_s)->isEnabled());

        // The keys, with the focus on the page.
        QTest::mouseClick(view, Qt::LeftButton);
        QVERIFY(view->hasFocus());
        PressInFocus(Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(preview->currentPage(), 0);
        PressInFocus(Qt::Key_PageDown);
        PressInFocus(Qt::Key_PageDown);
        QCOMPARE(preview->currentPage(), 2);
        PressInFocus(Qt::Key_PageUp);
        QCOMPARE(preview->currentPage(), 1);
        PressInFocus(Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(preview->currentPage(), pages - 1);
        const qreal before = preview->scale();
        PressInFocus(Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(preview->scale() > before);
        PressInFocus(Qt::Key_Minus, Qt::ControlModifier);
        PressInFocus(Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(preview->scale() < before);
        // Keys no tool took go to the report (the modifiers come down too, each on its own).
        keys.clear();
        PressInFocus(Qt::Key_F1);
        PressInFocus(Qt::Key_F6);
        QCOMPARE(keys, (QList<int>{Qt::Key_F1, Qt::Key_F6}));

        // The page list, and a page picked in it.
        QVERIFY(!preview->pageListVisible());
        clickTool(preview, u"فهرست"_s);
        QVERIFY(preview->pageListVisible());
        auto *list = preview->findChild<QListWidget *>();
        QCOMPARE(list->count(), pages);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(preview->currentPage(), 1);

        // "بازگشت": the screen closes the tab.
        QPointer<ReportPreview> alive(preview);
        clickTool(preview, u"بازگشت"_s);
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(screen.tabs->count(), 1);
    }

    // Two previews in two tabs of one screen: the keys move the pages of
    // the one holding the focus only.
    void twoPreviewsKeepTheirKeys()
    {
        Screen screen;
        ReportPreview *first = screen.addPreview(u"اول"_s);
        ReportPreview *second = screen.addPreview(u"دوم"_s);
        screen.window.show();
        screen.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen.window));
        screen.tabs->setCurrentWidget(first);
        QVERIFY(first->run(staffList(150)));
        screen.tabs->setCurrentWidget(second);
        QVERIFY(second->run(staffList(150)));

        QTest::mouseClick(second->pageView(), Qt::LeftButton);
        PressInFocus(Qt::Key_PageDown);
        QCOMPARE(second->currentPage(), 1);
        QCOMPARE(first->currentPage(), 0);
        QTest::mouseClick(screen.tabs->tabBar(), Qt::LeftButton, {}, screen.tabs->tabBar()->tabRect(1).center());
        QTest::mouseClick(first->pageView(), Qt::LeftButton);
        PressInFocus(Qt::Key_PageDown);
        PressInFocus(Qt::Key_PageDown);
        QCOMPARE(first->currentPage(), 2);
        QCOMPARE(second->currentPage(), 1);
    }

    // An empty report shows nothing: the message, no pages.
    void emptyReportIsSaid()
    {
        m_prompts->clear();
        ReportPreview preview;
        QVERIFY(!preview.run(staffList(0)));
        QCOMPARE(m_prompts->messageTexts(), QStringList{u"اطلاعاتي براي چاپ وجود ندارد"_s});
        QCOMPARE(preview.document().count(), 0);
    }
};

QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
