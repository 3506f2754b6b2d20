// The layout designer as its user works it: columns clicked in the list and
// placed with a click on a band, items dragged, nudged with the arrow keys,
// resized at their corner, settings changed in the panel, every edit undone
// and done again with Ctrl+Z and Ctrl+Y, the layout saved with Ctrl+S. The
// saved bytes are read back with the layout format and run on a table of
// known rows; the PDF read with pdftotext has the bound values in the places
// the mouse and keys gave their fields.

#include "db/connection.h"
#include "report/layoutdesigner.h"
#include "report/layoutformat.h"
#include "report/report.h"
#include "report/reportexport.h"
#include "tests/support/keyboard.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Employee {
    int id;
    QString name;
    qint64 salary;
};

const QList<Employee> kStaff = {
    {101, u"احمد رضايي"_s, 12500000}, {102, u"مريم كاظمي"_s, 9800000}, {103, u"زهرا حسيني"_s, 11000000},
    {104, u"حسين كريمي"_s, 13200000}, {105, u"امير باقري"_s, 16000000},
};

const QList<DesignerColumn> kColumns = {{u"id"_s, u"كد"_s}, {u"name"_s, u"نام"_s}, {u"salary"_s, u"حقوق"_s}};

struct Word {
    QString text;
    QRectF box;
};
QList<Word> pdfWords(const QString &pdf, int page)
{
    const QString html = RunProgram(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, QString::number(page), u"-l"_s,
                                                      QString::number(page), pdf, u"-"_s});
    static const QRegularExpression word(
        uR"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"_s);
    QList<Word> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return out;
}

const ReportControl *fieldOf(const ReportSection &s, const QString &column)
{
    for (const ReportControl &c : s.controls())
        if (c.kind == RptKind::Field && c.dataField == column)
            return &c;
    return nullptr;
}

} // namespace

class TestLayoutDesigner : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_target;
    std::unique_ptr<Connection> m_db;
    std::unique_ptr<RecordingPrompts> m_prompts;
    QTemporaryDir m_dir;
    std::unique_ptr<LayoutDesigner> m_designer;

    LayoutDesigner &designer() { return *m_designer; }
    QWidget *canvas() { return m_designer->canvas(); }
    qreal snapped(qreal v) const { return std::round(v / m_designer->gridSize()) * m_designer->gridSize(); }

    // The canvas pixel of a point of a band, x from the page's left.
    QPoint pixel(int band, qreal x, qreal y)
    {
        const QRect body = designer().bandRect(band);
        return QPoint(body.left() + qRound(x * designer().scale()), body.top() + qRound(y * designer().scale()));
    }
    // What a click at a pixel gives as the reading corner of a right-to-left item.
    QPointF readingCorner(int band, QPoint px)
    {
        const QRect body = designer().bandRect(band);
        return {snapped(designer().layout().printableWidth() - (px.x() - body.left()) / designer().scale()),
                snapped((px.y() - body.top()) / designer().scale())};
    }
    void clickColumn(const QString &caption)
    {
        QListWidget *list = designer().columnList();
        const QList<QListWidgetItem *> found = list->findItems(caption, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    }
    void clickTool(const QString &caption)
    {
        QAction *a = designer().action(caption);
        QVERIFY2(a, qPrintable(caption));
        QTest::mouseClick(designer().toolBar()->widgetForAction(a), Qt::LeftButton);
    }
    void drag(QWidget *w, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(w, Qt::LeftButton, modifiers, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(w, from + (to - from) * step / 4);
        QTest::mouseRelease(w, Qt::LeftButton, modifiers, to);
    }
    // On the box itself (the check box may be wider than its caption).
    void clickCheckBox(QCheckBox *box)
    {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(canvas(), k, modifiers); }
    template<typename W> W *panel(const QString &name) { return designer().findChild<W *>(name); }

private slots:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_target = std::make_unique<TestTarget>();
        m_target->init();
        m_db = m_target->open(DatabaseKind::Personnel);
        m_db->exec(u"CREATE TABLE tst_des_emp (id INTEGER PRIMARY KEY, name VARCHAR(50), salary BIGINT)"_s);
        for (const Employee &e : kStaff)
            m_db->exec(u"INSERT INTO tst_des_emp VALUES (?, ?, ?)"_s, {e.id, e.name, e.salary});
        m_prompts = std::make_unique<RecordingPrompts>();
    }

    void init()
    {
        m_prompts->clear();
        m_designer = std::make_unique<LayoutDesigner>(kColumns);
        m_designer->resize(1200, 900);
        m_designer->show();
        m_designer->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_designer.get()));
        QCOMPARE(m_designer->layoutDirection(), Qt::RightToLeft);
    }

    void cleanup() { m_designer.reset(); }

    // Two fields placed from the column list, one dragged and nudged, the
    // nudges undone and done again, a heading typed into a label; saved with
    // Ctrl+S, the bytes run on the table: each value in its field's box, the
    // rows one under another at the detail's height.
    void builtLayoutRendersInPlace()
    {
        const int detail = designer().bandOf(RptSectionKind::Detail);
        const int header = designer().bandOf(RptSectionKind::PageHeader);
        const qreal width = designer().layout().printableWidth();
        const qreal grid = designer().gridSize();
        QVERIFY(grid > 0);

        // The code at the right edge, the salary further left.
        clickColumn(u"كد"_s);
        const QPoint idAt = pixel(detail, width - 10, 2);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, idAt);
        clickColumn(u"حقوق"_s);
        const QPoint salaryAt = pixel(detail, width - 150, 2);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, salaryAt);
        const ReportSection &d = designer().layout().detail();
        QCOMPARE(d.controls().size(), std::size_t(2));
        const ReportControl *id = fieldOf(d, u"id"_s);
        const ReportControl *salary = fieldOf(d, u"salary"_s);
        QVERIFY(id && salary);
        QCOMPARE(QPointF(id->right, id->top), readingCorner(detail, idAt));
        QCOMPARE(QPointF(salary->right, salary->top), readingCorner(detail, salaryAt));
        // A click with nothing chosen selects; it places nothing.
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixel(detail, 40, 2));
        QCOMPARE(designer().layout().detail().controls().size(), std::size_t(2));

        // The salary dragged 90 pixels to the left and a little down.
        const QRect salaryBox = designer().itemRect({detail, 1});
        const qreal startRight = salary->right, startTop = salary->top;
        drag(canvas(), salaryBox.center(), salaryBox.center() + QPoint(-90, 6));
        salary = fieldOf(designer().layout().detail(), u"salary"_s);
        const qreal dragRight = snapped(startRight + 90 / designer().scale());
        const qreal dragTop = snapped(startTop + 6 / designer().scale());
        QCOMPARE(salary->right, dragRight);
        QCOMPARE(salary->top, dragTop);
        QCOMPARE(designer().selection(), (QList<LayoutDesigner::Item>{{detail, 1}}));

        // Two steps of the grid to the left with the keys; one undone, done again.
        key(Qt::Key_Left);
        key(Qt::Key_Left);
        QCOMPARE(fieldOf(designer().layout().detail(), u"salary"_s)->right, dragRight + 2 * grid);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(fieldOf(designer().layout().detail(), u"salary"_s)->right, dragRight + grid);
        key(Qt::Key_Z, Qt::ControlModifier);
        key(Qt::Key_Z, Qt::ControlModifier);
        salary = fieldOf(designer().layout().detail(), u"salary"_s);
        QCOMPARE(QPointF(salary->right, salary->top), QPointF(startRight, startTop)); // the drag undone too
        key(Qt::Key_Y, Qt::ControlModifier);
        key(Qt::Key_Y, Qt::ControlModifier);
        salary = fieldOf(designer().layout().detail(), u"salary"_s);
        QCOMPARE(QPointF(salary->right, salary->top), QPointF(dragRight + grid, dragTop));
        // Adding two fields, the drag and the two nudges: five steps.
        QCOMPARE(designer().undoStack()->count(), 5);
        QCOMPARE(designer().undoStack()->index(), 4);

        // A heading in the page header, its text typed in the panel.
        clickTool(u"برچسب"_s);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixel(header, width - 10, 2));
        QCOMPARE(designer().layout().pageHeader().controls().size(), std::size_t(1));
        auto *text = panel<QLineEdit>(u"text"_s);
        QVERIFY(text && text->isEnabled());
        QTest::mouseClick(text, Qt::LeftButton);
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        TypeText(text, u"فهرست حقوق"_s);
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(designer().layout().pageHeader().controls().front().text, u"فهرست حقوق"_s);
        QVERIFY(designer().isModified());

        // Ctrl+S: the bytes to the caller.
        QSignalSpy saved(&designer(), &LayoutDesigner::saved);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, designer().itemRect({detail, 0}).center());
        key(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saved.size(), 1);
        const QByteArray bytes = saved.first().first().toByteArray();
        QVERIFY(!designer().isModified());

        QString error;
        std::unique_ptr<Report> r = LoadReportLayout(bytes, &error);
        QVERIFY2(r, qPrintable(error));
        QVERIFY(r->rightToLeft);
        r->setSource(*m_db, u"SELECT id, name, salary FROM tst_des_emp ORDER BY id"_s);
        QVERIFY(r->run());
        const QString pdf = m_dir.filePath(u"designed.pdf"_s);
        QVERIFY2(ExportReportPdf(r->pages(), pdf, &error), qPrintable(error));
        QCOMPARE(PdfPageCount(pdf), 1);
        const QString page = PdfPageText(pdf, 1);
        QVERIFY2(page.contains(PdfNormalised(u"فهرست حقوق"_s)), qPrintable(page));

        const QList<Word> words = pdfWords(pdf, 1);
        const qreal edge = r->margins.left() + r->printableWidth();
        const ReportControl *idField = fieldOf(r->detail(), u"id"_s);
        const ReportControl *salaryField = fieldOf(r->detail(), u"salary"_s);
        QVERIFY(idField && salaryField);
        QCOMPARE(salaryField->right, dragRight + grid);
        auto find = [&](const QString &t) {
            for (const Word &w : words)
                if (w.text == t)
                    return w.box;
            return QRectF();
        };
        qreal previousTop = -1;
        for (const Employee &e : kStaff) {
            const QRectF idBox = find(QString::number(e.id));
            const QRectF salaryBox = find(QString::number(e.salary));
            QVERIFY2(!idBox.isNull() && !salaryBox.isNull(), qPrintable(QString::number(e.id)));
            for (const auto &[box, field] : {std::pair{idBox, idField}, std::pair{salaryBox, salaryField}}) {
                const qreal left = edge - field->right - field->width, right = edge - field->right;
                QVERIFY2(box.left() >= left - 1 && box.right() <= right + 1,
                         qPrintable(u"%1..%2 not within %3..%4"_s.arg(box.left()).arg(box.right()).arg(left).arg(right)));
            }
            // The salary stands lower than the code by what the drag moved it.
            QVERIFY(std::abs((salaryBox.top() - idBox.top()) - (salaryField->top - idField->top)) < 1.5);
            if (previousTop >= 0)
                QVERIFY(std::abs(idBox.top() - previousTop - r->detail().height) < 0.6);
            previousTop = idBox.top();
        }
        // Loaded into a designer again: the same bytes come out.
        LayoutDesigner again(kColumns);
        QVERIFY(again.load(bytes, &error));
        QCOMPARE(again.save(), bytes);
        QVERIFY(!again.isModified());
    }

    // Resized at the corner and with Shift and the arrows; band height,
    // bold, alignment, several lines and the detail's new page set in the
    // panel: each step changes what it says, and Ctrl+Z walks back to the
    // empty layout, Ctrl+Y forward to the last one.
    void everyEditIsUndone()
    {
        const int detail = designer().bandOf(RptSectionKind::Detail);
        const QByteArray empty = designer().save();
        clickColumn(u"نام"_s);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixel(detail, designer().layout().printableWidth() - 100, 0));
        auto name = [&] { return designer().layout().detail().controls().front(); };
        const qreal width0 = name().width, height0 = name().height, right0 = name().right;

        // The free corner of a right-to-left item is its lower left one.
        const QRect box = designer().itemRect({detail, 0});
        drag(canvas(), box.bottomLeft(), box.bottomLeft() + QPoint(-40, 10));
        QCOMPARE(name().right, right0);
        QCOMPARE(name().width, snapped(width0 + 40 / designer().scale()));
        QCOMPARE(name().height, snapped(height0 + 10 / designer().scale()));
        QVERIFY(designer().layout().detail().height >= name().top + name().height);
        const qreal width1 = name().width;
        key(Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(name().width, width1 - designer().gridSize());

        auto *height = panel<QDoubleSpinBox>(u"bandHeight"_s);
        QTest::mouseClick(height, Qt::LeftButton);
        QTest::keyClick(height, Qt::Key_A, Qt::ControlModifier);
        TypeIntoFocus(u"60"_s);
        QTest::keyClick(height, Qt::Key_Return);
        QCOMPARE(designer().layout().detail().height, 60.0);

        auto *bold = panel<QCheckBox>(u"bold"_s);
        clickCheckBox(bold);
        QCOMPARE(name().weightBold, 1);
        auto *align = panel<QComboBox>(u"align"_s);
        align->setFocus();
        QTest::keyClick(align, Qt::Key_Down); // right to centre
        QCOMPARE(name().align, RptAlign::Center);
        auto *canGrow = panel<QCheckBox>(u"canGrow"_s);
        clickCheckBox(canGrow);
        QVERIFY(name().canGrow && name().wordWrap);
        auto *newPage = panel<QComboBox>(u"newPage"_s);
        QVERIFY(newPage->isEnabled());
        newPage->setFocus();
        QTest::keyClick(newPage, Qt::Key_Down);
        QTest::keyClick(newPage, Qt::Key_Down);
        QCOMPARE(designer().layout().detail().newPage, int(PageBreakAfter));

        // Add, resize (mouse), resize (keys), height, bold, alignment, lines, two new-page steps.
        QCOMPARE(designer().undoStack()->count(), 9);
        const QByteArray last = designer().save();
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixel(detail, 5, 50));
        for (int i = 0; i < 9; ++i)
            key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(designer().save(), empty);
        QVERIFY(designer().layout().detail().controls().empty());
        for (int i = 0; i < 9; ++i)
            key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(designer().save(), last);
    }

    // Two labels framed by a drag over the empty page, aligned to the top
    // of the first; Delete removes both, Ctrl+Z brings them back.
    void frameSelectAlignDelete()
    {
        const int detail = designer().bandOf(RptSectionKind::Detail);
        const qreal width = designer().layout().printableWidth();
        clickTool(u"برچسب"_s);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixel(detail, width - 20, 0));
        clickTool(u"برچسب"_s);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixel(detail, width - 150, 12));
        const auto &controls = designer().layout().detail().controls();
        QCOMPARE(controls.size(), std::size_t(2));
        QVERIFY(controls[0].top != controls[1].top);
        QAction *alignTop = designer().action(u"تراز بالا"_s);
        QVERIFY(!alignTop->isEnabled()); // one selected

        const QRect a = designer().itemRect({detail, 0}), b = designer().itemRect({detail, 1});
        const QRect around = a.united(b).adjusted(-8, -4, 8, 4);
        drag(canvas(), around.bottomLeft(), around.topRight());
        QCOMPARE(designer().selection().size(), 2);
        QVERIFY(alignTop->isEnabled());
        clickTool(u"تراز بالا"_s);
        QCOMPARE(designer().layout().detail().controls()[1].top, designer().layout().detail().controls()[0].top);

        key(Qt::Key_Delete);
        QVERIFY(designer().layout().detail().controls().empty());
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(designer().layout().detail().controls().size(), std::size_t(2));
        QCOMPARE(designer().selection().size(), 2);
    }

    // Bytes that are no layout: refused with the reader's Persian message,
    // the layout shown kept.
    void damagedBytesAreRefused()
    {
        clickColumn(u"نام"_s);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, pixel(designer().bandOf(RptSectionKind::Detail), 100, 0));
        const QByteArray before = designer().save();
        QString error;
        QVERIFY(!designer().load(before.left(before.size() / 2), &error));
        QVERIFY(error.contains(u"خراب"_s));
        QCOMPARE(designer().save(), before);
    }
};

QTEST_MAIN(TestLayoutDesigner)
#include "tst_layoutdesigner.moc"
