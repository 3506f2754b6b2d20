// The personnel list screen and the printout of any grid, on the demo data
// (SQLite, or the server with PERSONNEL_TEST_ENGINE=pg).

#include "report/gridprint.h"
#include "report/reportexport.h"
#include "reports/frmrptviewer.h"
#include "security/access.h"
#include "session/accessitems.h"
#include "session/globals.h"
#include "session/rights.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"
#include "tools/demo.h"

#include <QProcess>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

// Checks the personnel list screen and the grid printout against demo data. initTestCase builds
// the target, fills it with 60 demo employees and keeps one personnel connection that every test
// shares, while the prompt recorder logs each message and answers it with OK. Each test builds its
// own frmRptViewer over that connection. The rights test loads a user's access into the shared
// AccessList singleton and clears it afterwards. The printout tests hide grid columns, build
// reports from the grid and read them back through a text export.
class TestRptViewer : public QObject {
    Q_OBJECT
    std::unique_ptr<RecordingPrompts> m_prompts;
    std::unique_ptr<TestTarget> m_t;
    std::unique_ptr<Connection> m_c;

private Q_SLOTS:
    void initTestCase()
    {
        // Stops here when no test target is set up, before anything is created.
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        // The program's access items are registered before the sample users
        // (2 every right, 3 view only, 4 view and add) are given theirs.
        m_t->init(QStringLiteral("admin-pass"), AllAccessItems());
        // The tests below rely on this count: gridPrintout expects at least two pages and
        // statusOptions expects some inactive employees.
        DemoOptions demo;
        demo.employees = 60;
        FillDemoData(m_t->target(), demo);
        m_c = m_t->open(DatabaseKind::Personnel);
        m_prompts = std::make_unique<RecordingPrompts>();
        // Each message is logged and answered OK, so no dialog waits for a click during a test.
        m_prompts->onMessage = [](const QString &m, int, const QString &) {
            qInfo() << m;
            return AnswerOk;
        };
    }

    void cleanupTestCase()
    {
        // Released in reverse order of creation, so the connection goes before the target it was
        // opened from.
        m_prompts.reset();
        m_c.reset();
        m_t.reset();
    }

    // An ordinary user prints the list with the view right the report was
    // granted; without it the print command is off.
    void printByTheUsersRight_data()
    {
        // user is the sample user's code; withdrawn removes that user's V_rptpersonel grant first;
        // print is the expected state of the print command.
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("withdrawn");
        QTest::addColumn<bool>("print");
        QTest::newRow("user 3: view only") << 3 << false << true;
        QTest::newRow("user 4 without the report") << 4 << true << false;
    }

    void printByTheUsersRight()
    {
        QFETCH(int, user);
        QFETCH(bool, withdrawn);
        QFETCH(bool, print);
        auto common = m_t->open(DatabaseKind::Common);
        // Only the row linking this user to the report's access item is deleted, so the user's
        // other rights stay.
        if (withdrawn)
            common->exec(QStringLiteral("DELETE FROM uUserAccess WHERE UserID = ? AND AccessNO = (SELECT AccessNO FROM uAccess WHERE Name = 'V_rptpersonel')"),
                         {user});
        // Loads the user's rights into the shared AccessList; the screen built next reads its
        // commands' state from there.
        QVERIFY(RefreshAccess(AccessList::instance(), *common, ApplicationNumber, user, 1));
        {
            frmRptViewer screen(*m_c);
            QCOMPARE(screen.dataView().commandButton(CmdPrint)->isEnabled(), print);
            // Neither row grants the add right through this report, so New stays off in both.
            QVERIFY(!screen.dataView().commandButton(CmdNew)->isEnabled());
        }
        // Empties the shared list so the next row and later tests start without this user's
        // rights.
        AccessList::instance().clear();
    }

    void statusOptions()
    {
        frmRptViewer screen(*m_c);
        CXDataView &dv = screen.dataView();
        QVERIFY(screen.optBoth->isChecked());
        // Expected counts come straight from the table, with Status = 1 counted as active.
        const int all = m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toInt();
        const int active = m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Status = 1")).toInt();
        QCOMPARE(dv.DataRows(), all);
        screen.optActive->click();
        QCOMPARE(dv.DataRows(), active);
        screen.optInactive->click();
        QCOMPARE(dv.DataRows(), all - active);
        // Without inactive rows the inactive filter would match an empty grid and prove nothing.
        QVERIFY(all - active > 0);
        screen.optBoth->click();
        QCOMPARE(dv.DataRows(), all);
        // The captions of the list, first column rightmost.
        QCOMPARE(dv.FlexGrid().TextMatrix(0, 1), QStringLiteral("كد پرسنل"));
        QCOMPARE(dv.FlexGrid().TextMatrix(0, 4), QStringLiteral("نام خانوادگي"));
    }

    void pageOptionsAndDesign()
    {
        frmRptViewer screen(*m_c);
        DvFlexGrid &grid = screen.dataView().FlexGrid();
        // Column 0 is left as it is; only columns 1 to 3 stay visible, so the design form later
        // reports three widths.
        for (int c = 1; c < grid.Cols(); ++c)
            grid.setColHidden(c, c > 3);
        StandardHeader header;
        header.company = QStringLiteral("شركت آزمايشي");
        // The options 11 and true are expected to give an A5 landscape page; the user name and the
        // 1 passed last come back in the footer line checked in the export.
        auto a5 = Rpt_k_ToGrid(grid, QStringLiteral("ليست"), 11, true, header, QStringLiteral("مدير سيستم"), 1);
        QCOMPARE(a5->paper, RptPaper::A5);
        QCOMPARE(a5->orientation, QPageLayout::Landscape);
        // This toolbar offers Excel export but not the save tool.
        QVERIFY(!a5->toolbar.tools.contains(QStringLiteral("ذخيره")));
        QVERIFY(a5->toolbar.tools.contains(QStringLiteral("Excel")));
        QVERIFY(a5->run());
        QTemporaryDir dir;
        QVERIFY(ExportReportText(a5->pages(), dir.filePath(QStringLiteral("a5.txt"))));
        QFile f(dir.filePath(QStringLiteral("a5.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(f.readAll()).contains(QStringLiteral("گزارش گيرنده : مدير سيستم - 1")));
        // With option 1, false and no user, the paper is expected to be the 80-column kind.
        auto columns80 = Rpt_k_ToGrid(grid, QStringLiteral("ليست"), 1, false, header);
        QCOMPARE(columns80->paper, RptPaper::Column80);
        // The design form: edges dragged, then started again.
        frmDesign design(grid, {});
        design.show();
        QVERIFY(QTest::qWaitForWindowExposed(&design));
        // Restart takes the widths from the grid, so initial is the baseline that the later
        // Restart must give again.
        design.Restart();
        const QList<qreal> initial = design.widths();
        QCOMPARE(initial.size(), 3);
        const int room = design.picHeader->width();
        // The three sizes still add up to room: the first pane gets all but 80 pixels and the
        // other two 40 each, so the first grows.
        design.picHeader->setSizes({room - 80, 40, 40});
        QVERIFY(design.widths().first() > initial.first());
        design.Restart();
        QCOMPARE(design.widths(), initial);
        // Widths chosen there are the printout's.
        GridReportOptions options;
        // One width for each visible column, three here.
        options.columnWidths = {150, 60, 60};
        auto designed = MakeGridReport(grid, options);
        QVERIFY(designed->run());
    }

    void gridPrintout()
    {
        frmRptViewer screen(*m_c);
        DvFlexGrid &grid = screen.dataView().FlexGrid();
        // Only a few columns shown: the printout follows the grid.
        for (int c = 1; c < grid.Cols(); ++c)
            grid.setColHidden(c, c > 4);
        GridReportOptions options;
        options.header.company = QStringLiteral("شركت آزمايشي");
        options.header.title = QStringLiteral("ليست پرسنل");
        std::unique_ptr<Report> report = MakeGridReport(grid, options);
        QVERIFY(report->run());
        // 60 employees do not fit one portrait page.
        QVERIFY(report->pageCount() >= 2);
        QCOMPARE(report->orientation, QPageLayout::Portrait);
        QTemporaryDir dir;
        const QString txt = dir.filePath(QStringLiteral("grid.txt"));
        QVERIFY(ExportReportText(report->pages(), txt));
        QFile f(txt);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.contains(QStringLiteral("كد پرسنل")));
        QVERIFY(text.contains(QStringLiteral("نام خانوادگي")));
        QVERIFY(!text.contains(QStringLiteral("شماره شناسنامه"))); // a hidden column
        // The last row's fourth column must be in the export, so the final page holds the grid's
        // last row.
        QVERIFY(text.contains(grid.TextMatrix(grid.rows() - 1, 4)));
        // Every column shown: too wide upright, so it turns.
        for (int c = 1; c < grid.Cols(); ++c)
            grid.setColHidden(c, false);
        std::unique_ptr<Report> wide = MakeGridReport(grid, options);
        // Same options as before and only the visible columns changed, so the turn to landscape
        // comes from the width alone.
        QCOMPARE(wide->orientation, QPageLayout::Landscape);
    }
};

QTEST_MAIN(TestRptViewer)
#include "tst_rptviewer.moc"
