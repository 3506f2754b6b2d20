// Employees' documents and their scans on a sample database (SQLite, or the
// PostgreSQL server with PERSONNEL_TEST_ENGINE=pg), used by an ordinary user
// with every right: a document kind typed into the catalogue; a PNG and a
// two-page PDF stored as scans of a document and shown in the viewer (zoom,
// rotation, pages, next scan); a text file named .png refused by its
// content; a batch failing half-way leaves no row; the scan opened outside
// from a private folder that goes with the window.

#include "db/connection.h"
#include "personnel/frmmadarek.h"
#include "personnel/scans.h"
#include "personnel/scanviewer.h"
#include "security/access.h"
#include "session/accessitems.h"
#include "session/globals.h"
#include "session/rights.h"
#include "tests/support/keyboard.h"
#include "tests/support/pdftext.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"
#include "tools/demo.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestDocuments : public QObject {
    Q_OBJECT
    std::unique_ptr<TestTarget> m_t;
    Connection *m_c = nullptr;
    std::unique_ptr<RecordingPrompts> m_prompts;
    QStringList m_messages;
    QTemporaryDir m_dir;
    QString m_png, m_pdf, m_fake, m_jpeg;
    qint64 m_person = 0;
    qint64 m_pmid = 0;
    QStringList m_files; // what the file dialog answers

    qint64 count(const QString &sql, const QVariantList &binds = {}) { return m_c->scalar(sql, binds).toLongLong(); }
    qint64 scans() { return count(u"SELECT COUNT(*) FROM PersonelMadarekScan WHERE PersonelMadarekId = ?"_s, {m_pmid}); }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init(u"admin-pass"_s, AllAccessItems());
        DemoOptions o;
        o.employees = 6;
        FillDemoData(m_t->target(), o);
        Globals().MainConnection = m_t->open(DatabaseKind::Personnel);
        m_c = Globals().MainConnection.get();
        auto common = m_t->open(DatabaseKind::Common);
        AccessList &access = AccessList::instance();
        access.IsSuperUser = false;
        QVERIFY(RefreshAccess(access, *common, ApplicationNumber, 2, 1));
        QCOMPARE(GetAccessRight(u"PersonelMadarekScan"_s), 15);
        m_prompts = std::make_unique<RecordingPrompts>();
        m_prompts->onMessage = [this](const QString &text, int, const QString &) {
            m_messages << text;
            return AnswerOk;
        };
        frmPidMadarek::chooseFiles() = [this](QWidget *) { return m_files; };

        // The files a clerk picks.
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        m_png = m_dir.filePath(u"passport.png"_s);
        QVERIFY(image.save(m_png, "PNG"));
        m_jpeg = m_dir.filePath(u"card.jpeg"_s);
        QVERIFY(image.save(m_jpeg, "JPEG"));
        m_pdf = m_dir.filePath(u"degree.pdf"_s);
        {
            QPdfWriter pdf(m_pdf);
            QPainter p(&pdf);
            p.drawText(100, 100, u"page one"_s);
            pdf.newPage();
            p.drawText(100, 100, u"page two"_s);
        }
        m_fake = m_dir.filePath(u"notes.png"_s);
        QFile f(m_fake);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("these are only notes, not a picture\n");
        f.close();

        // The first active employee, with a delivered document.
        m_person = count(u"SELECT MIN(Personelid) FROM personel WHERE Status = 1"_s);
        m_c->exec(u"DELETE FROM PersonelMadarek WHERE PersonelID = ?"_s, {m_person});
        m_pmid = m_c->scalar(u"INSERT INTO PersonelMadarek (PersonelID, KindMadrakid, StatusCode, TahvilDate) "
                             "VALUES (?, (SELECT MIN(KMID) FROM KindMadarek), 2, '14020101') RETURNING PMID"_s,
                             {m_person})
                     .toLongLong();
    }

    void cleanupTestCase()
    {
        m_prompts.reset();
        AccessList::instance().clear();
        Globals().MainConnection.reset();
        m_t.reset();
    }

    void init()
    {
        m_messages.clear();
        m_prompts->clear();
        m_prompts->answer = true;
    }

    // Judged by content; the extension kept is the file's own when it fits.
    void contentDecides()
    {
        ScanFileResult r = ReadScanFile(m_png);
        QVERIFY(r.file);
        QCOMPARE(r.file->fileName, u"passport"_s);
        QCOMPARE(r.file->extension, u"png"_s);
        r = ReadScanFile(m_jpeg);
        QCOMPARE(r.file->extension, u"jpeg"_s);
        QCOMPARE(r.file->fileName, u"card"_s);
        r = ReadScanFile(m_pdf);
        QCOMPARE(r.file->kind, ScanKind::Pdf);
        // A TIFF keeps its four-letter extension and is shown.
        const QString tiff = m_dir.filePath(u"scan.tiff"_s);
        QImage page(80, 100, QImage::Format_RGB32);
        page.fill(Qt::gray);
        QVERIFY(page.save(tiff, "TIFF"));
        r = ReadScanFile(tiff);
        QCOMPARE(r.file->kind, ScanKind::Tiff);
        QCOMPARE(r.file->extension, u"tiff"_s);
        QCOMPARE(ScanPages(r.file->bytes, r.file->kind).size(), 1);
        r = ReadScanFile(m_fake);
        QVERIFY(!r.file);
        QVERIFY(r.refusal.contains(u"notes.png"_s));
        // A PNG under another name is stored as a PNG.
        const QString renamed = m_dir.filePath(u"scan.dat"_s);
        QVERIFY(QFile::copy(m_png, renamed));
        r = ReadScanFile(renamed);
        QCOMPARE(r.file->extension, u"png"_s);
        QCOMPARE(r.file->fileName, u"scan.dat"_s);
        // Too large.
        const QString big = m_dir.filePath(u"big.png"_s);
        QFile b(big);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write(QByteArray("\x89PNG\r\n\x1a\n", 8));
        b.write(QByteArray(int(kMaxScanBytes), '\0'));
        b.close();
        r = ReadScanFile(big);
        QVERIFY(!r.file);
        QVERIFY(r.refusal.contains(u"مگابايت"_s));
        // The properties offered follow the document's state.
        QCOMPARE(DocumentPropertyCondition(2, 7).values, QVariantList{7});
        QCOMPARE(DocumentPropertyCondition(1, 7).condition, u"1 = 2"_s);
        QCOMPARE(DocumentPropertyCondition(QVariant(), 7).condition, u"1 = 2"_s);
    }

    // A document kind typed into the catalogue.
    void catalogue()
    {
        frmmadarek w(*m_c);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTableView *view = w.kinds().Grid();
        view->setFocus();
        PressInFocus(Qt::Key_Insert);
        QCOMPARE(w.kinds().State(), int(StateAdd));
        const int row = w.kinds().DataRows();
        ClickGridCell(view, row, u"MadrakName"_s);
        TypeIntoFocus(u"گواهي عدم سوء پيشينه"_s);
        PressInFocus(Qt::Key_Return);
        view->setFocus();
        PressInFocus(Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(w.kinds().State() == StateBrowse, qPrintable(m_messages.join(u'|')));
        QCOMPARE(count(u"SELECT COUNT(*) FROM KindMadarek WHERE MadrakName = ? AND Status = 1"_s, {u"گواهي عدم سوء پيشينه"_s}), 1);
    }

    // Scans stored, refused, shown and opened outside, through the window.
    void scansThroughTheWindow()
    {
        QString temp;
        {
            frmPidMadarek w(*m_c);
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QVERIFY(w.OptActive->isChecked());
            QCOMPARE(w.employees().Fields(u"Personelid"_s)->Value().toLongLong(), m_person);
            QCOMPARE(w.documents().DataRows(), 1);
            QTest::mouseClick(w.SSTab1->tabBar(), Qt::LeftButton, {}, w.SSTab1->tabBar()->tabRect(0).center());
            QCOMPARE(w.SSTab1->currentIndex(), 0);

            // Nothing chosen: the message, nothing stored.
            m_files.clear();
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            QCOMPARE(m_messages, QStringList{u"شما بايد حداقل يك فايل را انتخاب نماييد"_s});
            QCOMPARE(scans(), 0);

            // A text file named .png among real ones: the batch is refused whole.
            m_messages.clear();
            m_files = {m_png, m_fake};
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            QCOMPARE(m_messages.size(), 1);
            QVERIFY(m_messages.first().contains(u"notes.png"_s));
            QCOMPARE(scans(), 0);

            // The database fails on the second file: nothing is left.
            m_messages.clear();
            if (m_c->dialect().isServer()) {
                m_c->exec(u"CREATE FUNCTION forced_failure() RETURNS trigger AS $$ BEGIN IF NEW.filename = 'degree' THEN "
                          "RAISE EXCEPTION 'forced'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"_s);
                m_c->exec(u"CREATE TRIGGER tr_forced BEFORE INSERT ON PersonelMadarekScan FOR EACH ROW EXECUTE FUNCTION forced_failure()"_s);
            } else {
                m_c->exec(u"CREATE TRIGGER tr_forced BEFORE INSERT ON PersonelMadarekScan WHEN NEW.FileName = 'degree' "
                          "BEGIN SELECT RAISE(ABORT, 'forced'); END"_s);
            }
            m_files = {m_png, m_pdf};
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            if (m_c->dialect().isServer()) {
                m_c->exec(u"DROP TRIGGER tr_forced ON PersonelMadarekScan"_s);
                m_c->exec(u"DROP FUNCTION forced_failure()"_s);
            } else {
                m_c->exec(u"DROP TRIGGER tr_forced"_s);
            }
            QCOMPARE(m_messages.size(), 1);
            QCOMPARE(scans(), 0);

            // The PNG and the PDF stored, after the question.
            m_messages.clear();
            m_prompts->clear();
            QTest::mouseClick(w.cmdSave, Qt::LeftButton);
            QCOMPARE(m_prompts->questions.size(), 1);
            QCOMPARE(m_prompts->questions.first().text, u"2 فايل انتخاب شده است\nآيا عمليات ثبت انجام گردد؟"_s);
            QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(u'|')));
            QCOMPARE(scans(), 2);
            const RowSet stored = m_c->rows(u"SELECT FileName, FileExtension FROM PersonelMadarekScan WHERE PersonelMadarekId = ? "
                                            "ORDER BY PersonelMadarekScanId"_s,
                                            {m_pmid});
            QCOMPARE(stored.value(0, 0).toString(), u"passport"_s);
            QCOMPARE(stored.value(0, 1).toString(), u"png"_s);
            QCOMPARE(stored.value(1, 0).toString(), u"degree"_s);
            QCOMPARE(stored.value(1, 1).toString(), u"pdf"_s);
            QCOMPARE(w.scans().DataRows(), 2);

            // The PDF in our viewer: two pages; zoom, rotation, the other scan.
            ClickGridCell(w.scans().Grid(), 1, u"FileName"_s);
            ScanViewer *v = w.showScan();
            QVERIFY(v);
            v->show();
            QVERIFY(QTest::qWaitForWindowExposed(v));
            QCOMPARE(v->pageCount(), 2);
            QVERIFY(!v->shownImage().isNull());
            // Printed: both pages.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_dir.filePath(u"printed.pdf"_s));
            QVERIFY(v->printPages(printer));
            QCOMPARE(PdfPageCount(m_dir.filePath(u"printed.pdf"_s)), 2);
            QTest::mouseClick(v->btnPageDown, Qt::LeftButton);
            QCOMPARE(v->currentPage(), 1);
            const double fitted = v->zoom();
            QTest::mouseClick(v->btnZoomIn, Qt::LeftButton);
            QVERIFY(v->zoom() > fitted);
            const QSize before = v->shownImage().size();
            QTest::mouseClick(v->btnRotate, Qt::LeftButton);
            QCOMPARE(v->rotation(), 90);
            // Turned a quarter: width and height change places (a pixel or two of rounding).
            QVERIFY(std::abs(v->shownImage().width() - before.height()) <= 3);
            QVERIFY(std::abs(v->shownImage().height() - before.width()) <= 3);
            QTest::mouseClick(v->btnPrevious, Qt::LeftButton);
            QCOMPARE(v->pageCount(), 1); // the PNG
            QCOMPARE(v->rotation(), 0);
            v->close();

            // Opened outside: written into the window's private folder, under
            // the name its content gives.
            ClickGridCell(w.scans().Grid(), 1, u"FileName"_s);
            QTest::mouseClick(w.cmdOpen, Qt::LeftButton);
            QCOMPARE(m_prompts->openedUrls.size(), 1);
            const QString opened = m_prompts->openedUrls.first().toLocalFile();
            temp = w.tempFolder();
            QVERIFY(!temp.isEmpty());
            QVERIFY(opened.startsWith(temp));
            QVERIFY(opened.endsWith(u".pdf"_s));
            QVERIFY(QFile::exists(opened));
            QCOMPARE(QFile::permissions(opened) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

            // Deleting one after the question.
            QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
            QCOMPARE(scans(), 1);
            QCOMPARE(w.scans().DataRows(), 1);
        }
        // The private folder goes with the window.
        QVERIFY(!QFile::exists(temp));
    }
};

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
