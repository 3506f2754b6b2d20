// Filters on data views, on the real personnel schema (SQLite, or the
// PostgreSQL server with PERSONNEL_TEST_ENGINE=pg): every operator on texts,
// numbers, dates and lookups, Arabic/Persian letters and digits alike, all
// versus any, hostile values, the stored text form, and the filter window
// driven through its buttons with saved filters kept per user and per view.

#include "dataview/cxdataview.h"
#include "dataview/dvengine.h"
#include "dataview/dvfilter.h"
#include "dataview/frmfilter.h"
#include "db/connection.h"
#include "tests/support/keyboard.h"
#include "tests/support/recordingprompts.h"
#include "tests/support/test_target.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

using Ids = QList<qint64>;
// The id-list alias and the two filter types are registered as metatypes so QTest data columns can
// hold them and QFETCH can read them back.
Q_DECLARE_METATYPE(Ids)
Q_DECLARE_METATYPE(DvFilter)
Q_DECLARE_METATYPE(DvFilterCondition)

namespace {

// The fixture: (id, name, family, city, birth date, mobile, rent). City 1 is
// تهران in the seed. Letters are deliberately mixed: some rows stored with
// the Arabic yeh/kaf, some with the Persian ones.
struct Person {
    // Every expected-id list below assumes these ids ascend in fixture order, because the view
    // sorts on Personelid.
    qint64 id;
    const char *name;
    const char *family;
    // Zero is inserted as NULL, not as a key, so row 9003 is the only one with no city; the lookup
    // filters treat it as empty.
    int city; // 0: none
    // An empty birth date is stored as an empty string, not NULL, and the date filters still have
    // to treat it as empty (row 9003).
    const char *birth;
    const char *mobile;
    // A rent of 0 is a stored value, so "not empty" on Ejareh still matches the three rows that
    // hold 0.
    qint64 rent;
};

// Row 9002 keeps the Arabic kaf and yeh and row 9001 the Persian ones, so typed text in one form
// must find stored text in the other. Families "x_y" and "xzy" tell a literal underscore apart
// from a LIKE wildcard.
const Person kPeople[] = {
    {9001, "علی", "رضایی", 1, "13600101", "", 500},
    {9002, "مريم", "كريمي", 2, "13651215", "09121234567", 1500},
    {9003, "حسن", "احمدی", 0, "", "", 0},
    {9004, "Sara", "Smith", 2, "13700520", "", 2500},
    {9005, "زهرا", "x_y", 1, "13651216", "", 0},
    {9006, "محمد", "xzy", 1, "13800101", "", 0},
};

// Gives the ids in fixture order, which is also the order the view shows them in. That makes it
// the expected result for any filter that keeps every row.
Ids allIds()
{
    Ids ids;
    for (const Person &p : kPeople)
        ids << p.id;
    return ids;
}

// Builds one condition. The value list defaults to empty for the operators that take no value
// (IsEmpty, IsNotEmpty).
DvFilterCondition cond(const QString &field, DvFilterOp op, const QStringList &values = {})
{
    return DvFilterCondition{field, op, values};
}

// Takes the first push button whose caption matches exactly, or nullptr. press() turns nullptr
// into a failure that names the caption.
QPushButton *buttonWithText(QWidget *window, const QString &text)
{
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// A screen with one data view drawn into it.
struct Screen {
    // Owns grid and commands through Qt parenting. grid and commands are created in the member
    // initialisers, before the constructor body lays them out.
    QWidget window;
    QWidget *grid = new QWidget(&window);
    QWidget *commands = new QWidget(&window);
    // Declared after window, so it is destroyed first, while the widgets it was drawn into still
    // exist.
    std::unique_ptr<CXDataView> dv;

    // Only creates the view. Callers must still call Init with grid and commands, or
    // clickFilterButton finds no command button.
    explicit Screen(Connection &c)
    {
        auto *l = new QVBoxLayout(&window);
        l->addWidget(commands);
        l->addWidget(grid);
        dv = std::make_unique<CXDataView>(c);
        window.resize(600, 400);
    }
    // Shows the window first if it is hidden, then clicks the view's command 101. The test fails
    // (and returns early) if that button is missing or disabled.
    void clickFilterButton()
    {
        if (!window.isVisible())
            window.show();
        QToolButton *b = dv->commandButton(101);
        QVERIFY(b);
        QVERIFY(b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

} // namespace

class TestDvFilter : public QObject {
    Q_OBJECT
    std::unique_ptr<RecordingPrompts> m_prompts;

    // The test database target. m_c is the personnel connection opened from it and is shared by
    // every test.
    std::unique_ptr<TestTarget> m_t;
    std::unique_ptr<Connection> m_c;
    // Text of every message the code under test raised through the prompts. Tests clear it first,
    // then expect it empty or a fixed count.
    QStringList m_messages;

    // The employee view the filters run on: only the fixture's rows.
    void setUpPersonnel(DvEngine &dv)
    {
        // Field order matters: shownIds reads column 0, so Personelid must stay the first field.
        dv.TableName = QStringLiteral("personel");
        dv.addField(QStringLiteral("Personelid")).Caption = QStringLiteral("كد پرسنلي");
        dv.addField(QStringLiteral("PersOnelName"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام");
        dv.addField(QStringLiteral("PersonelFamily"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام خانوادگي");
        // A lookup field. Filters name it "CityCode" and compare against the city text, as the
        // operators data does with تهران.
        dv.addField(QStringLiteral("CityCode->Cityname"), QStringLiteral("DataCombo")).Caption = QStringLiteral("شهر");
        dv.addField(QStringLiteral("BirthDate"), QStringLiteral("TextBox"), kAttrShamsiDate).Caption = QStringLiteral("تاريخ تولد");
        dv.addField(QStringLiteral("Mobile"), QStringLiteral("TextBox")).Caption = QStringLiteral("موبايل");
        dv.addField(QStringLiteral("Ejareh"), QStringLiteral("TextBox")).Caption = QStringLiteral("اجاره");
        // A computed field in braces with an alias. Filters address it by the alias, "fullname",
        // which evaluates to, for example, "Smith Sara" for row 9004.
        dv.addField(QStringLiteral("{PersonelFamily || ' ' || PersOnelName} as fullname")).Caption = QStringLiteral("نام كامل");
        // Keeps seed rows out: only fixture ids, all 9001 and above, reach the view.
        dv.setSQLWhere(QStringLiteral("personel.Personelid >= ?"), {9000});
        dv.SQLOrderBy = QStringLiteral("personel.Personelid");
    }

    // Reads column 0 of every shown row, so it relies on the id being the first field of the view.
    static Ids shownIds(DvEngine &dv)
    {
        Ids ids;
        for (int r = 0; r < dv.DataRows(); ++r)
            ids << dv.FieldValue(0, r).toLongLong();
        return ids;
    }

    // The ids the filter shows, or an empty optional (with the reason) when it is refused.
    std::optional<Ids> run(const DvFilter &filter, QString *error = nullptr)
    {
        DvEngine dv(*m_c);
        setUpPersonnel(dv);
        QString why;
        if (!ApplyFilter(dv, filter, &why)) {
            if (error)
                *error = why;
            return std::nullopt;
        }
        if (!dv.Refresh()) {
            if (error)
                *error = dv.lastError();
            return std::nullopt;
        }
        return shownIds(dv);
    }

    // Counts the whole table, seed rows included. Tests compare it before and after to show that
    // no row was deleted.
    int personnelCount() const { return m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toInt(); }

    // Saved filters are keyed by user and by the view's id. For table views that id is the table
    // name, as in the calls that pass "personel".
    int savedCount(int user, const QString &view) const
    {
        return m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM tFilterName WHERE UserID = ? AND DataViewID = ?"), {user, view}).toInt();
    }

    // The installed, shared filter window. It is valid only after InstallFilterWindow.
    FrmFilter *window() const { return FilterWindow(); }

    // Drives one condition row the way a user would. It clicks "add condition" until the row
    // exists (row 1 on a one-row window takes one click) and picks the field by its caption and
    // the operator by its caption. It then types both values after clearing them, so a second
    // bound left over from a Between never leaks into a later condition.
    void setRow(int row, const QString &fieldCaption, DvFilterOp op, const QString &value, const QString &value2 = {})
    {
        FrmFilter *w = window();
        while (w->conditionRows() <= row)
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdAddCondition")), Qt::LeftButton);
        const int f = w->fieldBox(row)->findText(fieldCaption);
        // Reports the missing caption, which shows which field the window did not list.
        QVERIFY2(f >= 0, qPrintable(fieldCaption));
        w->fieldBox(row)->setCurrentIndex(f);
        w->operatorBox(row)->setCurrentIndex(w->operatorBox(row)->findText(DvFilterOpCaption(op)));
        w->valueBox(row)->clear();
        TypeText(w->valueBox(row), value);
        w->secondValueBox(row)->clear();
        TypeText(w->secondValueBox(row), value2);
    }

    // Clicks a window button found by its caption, failing with that caption if no such button
    // exists.
    void press(const QString &caption)
    {
        QPushButton *b = buttonWithText(window(), caption);
        QVERIFY2(b, qPrintable(caption));
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Clicks the saved filter of that name in the window's list.
    void chooseSaved(const QString &name)
    {
        // The window's own list of saved filters. Column 1 holds the name.
        CXDataView *saved = window()->savedFilters();
        QVERIFY(saved);
        int row = -1;
        // Does not stop at the first hit, so with duplicate names the last matching row is
        // clicked.
        for (int r = 0; r < saved->DataRows(); ++r)
            if (saved->FieldText(1, r) == name)
                row = r;
        QVERIFY2(row >= 0, qPrintable(name));
        QTableView *grid = saved->Grid();
        // Clicks the centre of the row's first cell on the grid viewport, the way a mouse selects
        // a row. The test fails if that cell has no rect to click.
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QVERIFY(cell.isValid());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Stops here when no test target is configured, before any database is opened.
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        m_c = m_t->open(DatabaseKind::Personnel);
        // Loads the fixture. The city of 0 becomes NULL, while empty birth dates and mobiles go in
        // as empty strings.
        for (const Person &p : kPeople)
            m_c->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, CityCode, BirthDate, Mobile, Ejareh) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                      {p.id, QString::fromUtf8(p.name), QString::fromUtf8(p.family), p.city ? QVariant(p.city) : QVariant(),
                       QString::fromUtf8(p.birth), QString::fromUtf8(p.mobile), p.rent});
        // The lookup expectations depend on city 1 being تهران, so a different seed fails here
        // rather than in the filter tests.
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT Cityname FROM city WHERE cityCode = 1")).toString(), QStringLiteral("تهران"));
        m_prompts = std::make_unique<RecordingPrompts>();
        m_prompts->answer = true;
        // Records each message and answers OK, so no dialog waits for input and tests can count
        // what was said.
        m_prompts->onMessage = [this](const QString &m, int, const QString &) {
            m_messages << m;
            return AnswerOk;
        };
    }

    void cleanupTestCase()
    {
        // The window goes first, then the prompts, and the connection before the target that
        // opened it.
        UninstallFilterWindow();
        m_prompts.reset();
        m_c.reset();
        m_t.reset();
    }

    // ---- one condition, every operator -------------------------------------------

    void operators_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("op");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<Ids>("expected");
        using O = DvFilterOp;
        auto row = [](const char *name, const QString &field, O op, QStringList values, Ids ids) {
            QTest::newRow(name) << field << int(op) << values << ids;
        };
        // Texts: search key, case, trimming.
        row("= Arabic yeh finds Persian", u"PersOnelName"_s, O::Equal, {u"علي"_s}, {9001});
        row("= Persian kaf/yeh find Arabic", u"PersonelFamily"_s, O::Equal, {u"کریمی"_s}, {9002});
        row("= ignores case", u"PersonelFamily"_s, O::Equal, {u"SMITH"_s}, {9004});
        row("= ignores blanks around", u"PersOnelName"_s, O::Equal, {u"  علی "_s}, {9001});
        // Persian digits become Latin before comparing, so they match 9002's stored 09121234567.
        row("= Persian digits in a text", u"Mobile"_s, O::Equal, {u"۰۹۱۲۱۲۳۴۵۶۷"_s}, {9002});
        // The non-joiner inside the typed name is disregarded, so it still equals row 9003's حسن.
        row("= with a zero-width non-joiner", u"PersOnelName"_s, O::Equal, {u"حس\u200Cن"_s}, {9003});
        // Families رضایی, كريمي and احمدی each hold a yeh in one form or the other. Smith, x_y and
        // xzy hold none.
        row("contains, either yeh", u"PersonelFamily"_s, O::Contains, {u"ي"_s}, {9001, 9002, 9003});
        row("contains ignores case", u"fullname"_s, O::Contains, {u"smith sara"_s}, {9004});
        // A LIKE wildcard would also match xzy. Only 9005's literal x_y is expected.
        row("contains: _ is a letter", u"PersonelFamily"_s, O::Contains, {u"x_y"_s}, {9005});
        row("contains: % is a letter", u"PersonelFamily"_s, O::Contains, {u"%"_s}, {});
        row("starts with", u"PersOnelName"_s, O::StartsWith, {u"م"_s}, {9002, 9006});
        // Families x_y and xzy contain "y" but none starts with it.
        row("starts with is not contains", u"PersonelFamily"_s, O::StartsWith, {u"y"_s}, {});
        // The row with no city (9003) counts as "not تهران" together with city 2's rows 9002 and
        // 9004.
        row("<> counts rows without a value", u"CityCode"_s, O::NotEqual, {u"تهران"_s}, {9002, 9003, 9004});
        row("= on a lookup's text", u"CityCode"_s, O::Equal, {u"تهران"_s}, {9001, 9005, 9006});
        // Numbers as numbers ("500" > "1000" as texts).
        row("= number in Persian digits", u"Personelid"_s, O::Equal, {u"۹۰۰۲"_s}, {9002});
        // Compared as numbers, only 1500 and 2500 pass. As texts, 500 would pass too, since "500"
        // > "1000".
        row("> number", u"Ejareh"_s, O::Greater, {u"1000"_s}, {9002, 9004});
        row("< number", u"Ejareh"_s, O::Less, {u"600"_s}, {9001, 9003, 9005, 9006});
        row("<= number", u"Ejareh"_s, O::LessEqual, {u"1500"_s}, {9001, 9002, 9003, 9005, 9006});
        row(">= number", u"Ejareh"_s, O::GreaterEqual, {u"2500"_s}, {9004});
        row("> decimal number", u"Ejareh"_s, O::Greater, {u"1499.5"_s}, {9002, 9004});
        row("<> number", u"Ejareh"_s, O::NotEqual, {u"0"_s}, {9001, 9002, 9004});
        row("between numbers, bounds inclusive", u"Ejareh"_s, O::Between, {u"500"_s, u"1500"_s}, {9001, 9002});
        // Bounds 2000 and 1000 are taken as 1000..2000, so only 9002's 1500 falls inside.
        row("between numbers, bounds reversed", u"Ejareh"_s, O::Between, {u"2000"_s, u"1000"_s}, {9002});
        // Dates on the stored form.
        row("= date typed slashed", u"BirthDate"_s, O::Equal, {u"1360/01/01"_s}, {9001});
        row("= date typed compact", u"BirthDate"_s, O::Equal, {u"13651215"_s}, {9002});
        row("= date in Persian digits", u"BirthDate"_s, O::Equal, {u"۱۳۷۰/۰۵/۲۰"_s}, {9004});
        // Row 9003's empty date would sort below 13650101 as text, yet an empty date never passes
        // an ordering test.
        row("< date skips empty dates", u"BirthDate"_s, O::Less, {u"1365/01/01"_s}, {9001});
        row("<= date skips empty dates", u"BirthDate"_s, O::LessEqual, {u"1365/12/15"_s}, {9001, 9002});
        // 1365/1/1 is padded to 13650101, so 13651215 and every later date pass.
        row("> date, one-digit month", u"BirthDate"_s, O::Greater, {u"1365/1/1"_s}, {9002, 9004, 9005, 9006});
        row(">= date", u"BirthDate"_s, O::GreaterEqual, {u"1370/05/20"_s}, {9004, 9006});
        row("<> date counts empty dates", u"BirthDate"_s, O::NotEqual, {u"1360/01/01"_s}, {9002, 9003, 9004, 9005, 9006});
        // Inclusive from 13651215 to 13700520: 9002, 9004 and 9005 (13651216) pass, while 9006's
        // 13800101 is out.
        row("between dates inclusive", u"BirthDate"_s, O::Between, {u"1365/12/15"_s, u"1370/05/20"_s}, {9002, 9004, 9005});
        // Reversed bounds become 13651216..13700520, which drops 9002's 13651215.
        row("between dates reversed", u"BirthDate"_s, O::Between, {u"1370/05/20"_s, u"1365/12/16"_s}, {9004, 9005});
        // Starts-with on a date works on the stored compact text, so "1365" matches 13651215 and
        // 13651216.
        row("starts with on a date", u"BirthDate"_s, O::StartsWith, {u"1365"_s}, {9002, 9005});
        // Empty and not empty.
        row("empty date", u"BirthDate"_s, O::IsEmpty, {}, {9003});
        row("empty lookup (no key)", u"CityCode"_s, O::IsEmpty, {}, {9003});
        row("empty text", u"Mobile"_s, O::IsEmpty, {}, {9001, 9003, 9004, 9005, 9006});
        row("not empty text", u"Mobile"_s, O::IsNotEmpty, {}, {9002});
        // Zero rents are values, so every fixture row passes.
        row("not empty number", u"Ejareh"_s, O::IsNotEmpty, {}, allIds());
    }

    void operators()
    {
        QFETCH(QString, field);
        QFETCH(int, op);
        QFETCH(QStringList, values);
        QFETCH(Ids, expected);
        DvFilter f;
        // The data column holds the operator as an int; it is cast back to DvFilterOp here.
        f.conditions << cond(field, DvFilterOp(op), values);
        QString error;
        const auto ids = run(f, &error);
        // A refused filter or failed query fails the row, with the reason as the message.
        QVERIFY2(ids, qPrintable(error));
        QCOMPARE(*ids, expected);
    }

    // ---- several conditions ---------------------------------------------------------------

    void allAndAny_data()
    {
        QTest::addColumn<DvFilter>("filter");
        QTest::addColumn<Ids>("expected");
        using O = DvFilterOp;
        // City تهران gives {9001, 9005, 9006} and rent below 100 gives {9003, 9005, 9006}.
        const QList<DvFilterCondition> tehranNoRent{cond(u"CityCode"_s, O::Equal, {u"تهران"_s}), cond(u"Ejareh"_s, O::Less, {u"100"_s})};
        // All: the intersection, {9005, 9006}.
        QTest::newRow("all") << DvFilter{tehranNoRent, true} << Ids{9005, 9006};
        // Any: the union, listed in id order.
        QTest::newRow("any") << DvFilter{tehranNoRent, false} << Ids{9001, 9003, 9005, 9006};
        // "sara" matches Sara regardless of case, and احمدي with Arabic yeh matches 9003's Persian
        // احمدی.
        QTest::newRow("any of two names") << DvFilter{{cond(u"PersOnelName"_s, O::Equal, {u"sara"_s}), cond(u"PersonelFamily"_s, O::Equal, {u"احمدي"_s})}, false}
                                          << Ids{9003, 9004};
        // Only 9004 has rent above 2000 and only 9003 lacks a date, so no row meets both.
        QTest::newRow("all, nothing in common") << DvFilter{{cond(u"Ejareh"_s, O::Greater, {u"2000"_s}), cond(u"BirthDate"_s, O::IsEmpty)}, true} << Ids{};
        // An empty condition list keeps every row, whatever the match flag says.
        QTest::newRow("no conditions") << DvFilter{{}, false} << allIds();
    }

    void allAndAny()
    {
        QFETCH(DvFilter, filter);
        QFETCH(Ids, expected);
        QString error;
        const auto ids = run(filter, &error);
        QVERIFY2(ids, qPrintable(error));
        QCOMPARE(*ids, expected);
    }

    // ---- refused filters leave the view as it was ------------------------------------------

    void refused_data()
    {
        QTest::addColumn<DvFilterCondition>("condition");
        using O = DvFilterOp;
        QTest::newRow("unknown field") << cond(u"Salary"_s, O::Equal, {u"1"_s});
        // Text that reads as SQL is looked up as a field name and is not found.
        QTest::newRow("field name as SQL") << cond(u"1=1) OR (1"_s, O::IsNotEmpty);
        // Month 13 does not exist, so the date is refused.
        QTest::newRow("impossible date") << cond(u"BirthDate"_s, O::Equal, {u"1365/13/01"_s});
        QTest::newRow("date as words") << cond(u"BirthDate"_s, O::Less, {u"ديروز"_s});
        QTest::newRow("not a number") << cond(u"Ejareh"_s, O::Greater, {u"abc"_s});
        // A number followed by anything else is not a number.
        QTest::newRow("SQL as a number") << cond(u"Personelid"_s, O::Equal, {u"9001 OR 1=1"_s});
        // Blanks alone trim to nothing, which counts as no value for an operator that needs one.
        QTest::newRow("missing value") << cond(u"PersOnelName"_s, O::Equal, {u"  "_s});
        // Between needs both bounds.
        QTest::newRow("between with one bound") << cond(u"Ejareh"_s, O::Between, {u"1"_s});
    }

    // A view on a complete SELECT lists the SELECT's columns in the filter
    // window and is filtered on them; record-set views keep their own ids.
    void selectAndRecordSetViews()
    {
        QWidget window;
        auto *l = new QVBoxLayout(&window);
        auto *grid = new QWidget;
        l->addWidget(grid);
        CXDataView dv(*m_c);
        // Only a grid, no command widget, so this view has no filter button and is driven
        // directly.
        dv.Init(grid, nullptr, nullptr, nullptr, 0);
        dv.setSqlSelect(QStringLiteral("SELECT Personelid, PersOnelName AS name FROM personel WHERE Personelid BETWEEN 9001 AND 9006"));
        QVERIFY(dv.Refresh(false, false));
        QCOMPARE(dv.DataRows(), 6);
        FrmFilter w;
        w.setDataView(&dv);
        // The window lists at least one condition row and at least two fields for this SELECT.
        QVERIFY(w.conditionRows() >= 1);
        QComboBox *fields = w.fieldBox(0);
        QVERIFY(fields);
        QVERIFY(fields->count() >= 2);
        // The filter refers to the SELECT's alias "name". Arabic yeh typed still finds 9001's
        // Persian-yeh name.
        QVERIFY(ApplyFilter(dv.engine(), DvFilter{{cond(u"name"_s, DvFilterOp::Equal, {u"علي"_s})}, true}));
        QVERIFY(dv.Refresh(false, false));
        QCOMPARE(shownIds(dv.engine()), Ids{9001});
        // Detaches the window from the view before both go out of scope.
        w.setDataView(nullptr);

        // Views over handed-over rows each get their own id, unlike table views that use the table
        // name. Saved filters keyed by that id therefore never mix.
        DvEngine a(*m_c), b(*m_c);
        a.setDataSource(RowSet{{u"x"_s, u"y"_s}, {}});
        b.setDataSource(RowSet{{u"p"_s, u"q"_s}, {}});
        QVERIFY(a.id() != b.id());
        QVERIFY(a.id() != DvEngine(*m_c).id());
    }

    // Rows handed over by a screen (a procedure's result) are filtered
    // through the window like a table's: the window lists their columns,
    // numbers compare as numbers, letters in either form alike, and the
    // filter stays on when the rows are shown again. Saved filters stay
    // with their own view.
    void recordSetViewFilteredThroughTheWindow()
    {
        m_messages.clear();
        // Starts with no saved filters, so the counts below begin at zero.
        m_c->exec(QStringLiteral("DELETE FROM tFilterName"));
        InstallFilterWindow();
        // Saved filters are written under this user.
        FrmFilter::setCurrentUser(7);
        RowSet rows;
        rows.columns = {u"name"_s, u"amount"_s, u"paydate"_s};
        // Amounts 900, 12000, 2500 and 1001. مريم has no paydate (NULL), and names use the Arabic
        // yeh.
        rows.rows = {{u"علي"_s, 900, u"14020101"_s}, {u"علي رضا"_s, 12000, u"14020505"_s}, {u"مريم"_s, 2500, QVariant()}, {u"نيما"_s, 1001, u"14011230"_s}};
        Screen s(*m_c);
        // Commands is passed this time, so the view gets the filter button that clickFilterButton
        // presses.
        s.dv->Init(s.grid, nullptr, s.commands, nullptr, 64);
        s.dv->setDataSource(rows);
        s.window.show();
        QCOMPARE(s.dv->DataRows(), 4);
        s.clickFilterButton();
        FrmFilter *w = window();
        QVERIFY(w && w->isVisible());
        QVERIFY(w->fieldBox(0)->findText(u"amount"_s) >= 0);
        QVERIFY(w->fieldBox(0)->findText(u"name"_s) >= 0);

        // 1001 > 1000 as numbers (as texts "900" would pass too).
        setRow(0, u"amount"_s, DvFilterOp::Greater, u"۱۰۰۰"_s);
        press(QStringLiteral("فيلتر"));
        // 12000, 2500 and 1001 pass; 900 does not. The first remaining row keeps the handed-over
        // order, so it is علي رضا.
        QCOMPARE(s.dv->DataRows(), 3);
        QCOMPARE(s.dv->FieldText(0, 0), u"علي رضا"_s);
        // Persian yeh typed, Arabic yeh stored; both conditions.
        setRow(1, u"name"_s, DvFilterOp::StartsWith, u"علی"_s);
        press(QStringLiteral("فيلتر"));
        QCOMPARE(s.dv->DataRows(), 1);
        QCOMPARE(s.dv->FieldValue(1, 0).toInt(), 12000);
        // The same rows handed over again keep the user's filter.
        s.dv->setDataSource(rows);
        QCOMPARE(s.dv->DataRows(), 1);
        TypeText(w->nameBox(), u"حقوق بالا"_s);
        press(QStringLiteral("فيلتر جديد"));
        // Counted under the row-set view's own id, not a table name.
        QCOMPARE(savedCount(7, s.dv->id()), 1);
        press(QStringLiteral("لغو فيلتر"));
        QCOMPARE(s.dv->DataRows(), 4);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));

        // Another list of rows handed over: its own saved filters.
        Screen t(*m_c);
        t.dv->Init(t.grid, nullptr, t.commands, nullptr, 64);
        RowSet other;
        other.columns = {u"title"_s, u"count"_s};
        other.rows = {{u"الف"_s, 1}};
        t.dv->setDataSource(other);
        // Clicking the second view's button moves the shared window onto that view, and its list
        // holds none of the first view's filters.
        t.clickFilterButton();
        QCOMPARE(window()->dataView(), t.dv.get());
        QCOMPARE(window()->savedFilters()->DataRows(), 0);
        QVERIFY(t.dv->id() != s.dv->id());
        // A date typed with slashes compares with the stored form; an empty
        // date never passes an ordering test.
        window()->hide();
        // 1402/02/01 becomes 14020201. That keeps 14020101 and 14011230, drops 14020505, and drops
        // مريم's missing date.
        QVERIFY(ApplyFilter(s.dv->engine(), DvFilter{{cond(u"paydate"_s, DvFilterOp::Less, {u"1402/02/01"_s})}, true}));
        QVERIFY(s.dv->Refresh());
        QCOMPARE(s.dv->DataRows(), 2);
    }

    void refused()
    {
        QFETCH(DvFilterCondition, condition);
        DvEngine dv(*m_c);
        setUpPersonnel(dv);
        // Sets a valid filter first, so the test can show that a refused one leaves it untouched.
        QVERIFY(ApplyFilter(dv, DvFilter{{cond(u"Personelid"_s, DvFilterOp::Equal, {u"9004"_s})}, true}));
        // The engine's current filter, kept to compare after the refusal.
        const QString before = dv.filter();
        QString error;
        QVERIFY(!ApplyFilter(dv, DvFilter{{condition}, true}, &error));
        QVERIFY(!error.isEmpty());
        // Refusal changes neither the stored filter nor, after a refresh, the rows shown.
        QCOMPARE(dv.filter(), before);
        QVERIFY(dv.Refresh());
        QCOMPARE(shownIds(dv), Ids{9004});
    }

    // ---- hostile values are values ------------------------------------------------------------

    void injectionFindsNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        using O = DvFilterOp;
        // Quotes inside the value should stay part of the value. A match on this literal finds
        // nobody.
        const QString quoteOr = QStringLiteral("x' OR '1'='1");
        // If executed, this would empty the table. personnelCount before and after shows it never
        // ran.
        const QString drop = QStringLiteral("'; DELETE FROM personel; --");
        QTest::newRow("= quote or") << "PersOnelName" << int(O::Equal) << quoteOr;
        QTest::newRow("contains quote or") << "PersOnelName" << int(O::Contains) << quoteOr;
        QTest::newRow("starts with delete") << "PersonelFamily" << int(O::StartsWith) << drop;
        QTest::newRow("lookup text delete") << "CityCode" << int(O::Equal) << drop;
        QTest::newRow("computed quote or") << "fullname" << int(O::Equal) << quoteOr;
    }

    void injectionFindsNothing()
    {
        QFETCH(QString, field);
        QFETCH(int, op);
        QFETCH(QString, value);
        const int before = personnelCount();
        DvEngine dv(*m_c);
        setUpPersonnel(dv);
        // The hostile text is accepted as an ordinary value, not refused.
        QVERIFY(ApplyFilter(dv, DvFilter{{cond(field, DvFilterOp(op), {value})}, true}));
        // The value's text never appears in the generated SQL.
        QVERIFY(!dv.sql().contains(QLatin1String("'1'='1")));
        QVERIFY2(dv.Refresh(), qPrintable(dv.lastError()));
        QCOMPARE(dv.DataRows(), 0);
        QCOMPARE(personnelCount(), before);
    }

    // ---- the stored form --------------------------------------------------------------------

    void clipRoundTrip()
    {
        DvFilter f;
        // Set to "any" so the match flag's round trip is checked too.
        f.matchAll = false;
        // One condition per operator, each with exactly as many values as that operator takes.
        for (DvFilterOp op : DvFilterOps()) {
            QStringList values;
            for (int i = 0; i < DvFilterOpArity(op); ++i)
                values << QStringLiteral("مقدار \"%1\" ' \\ %%_ ۱۲").arg(i);
            f.conditions << cond(QStringLiteral("PersOnelName"), op, values);
        }
        const QString clip = f.toClip();
        QString error;
        const auto back = DvFilter::fromClip(clip, &error);
        QVERIFY2(back, qPrintable(error));
        QCOMPARE(*back, f);
        // Against the view's fields too, and the same rows both ways.
        DvEngine dv(*m_c);
        setUpPersonnel(dv);
        const DvFilter rent{{cond(u"Ejareh"_s, DvFilterOp::Between, {u"۱۰۰۰"_s, u"3000"_s}), cond(u"BirthDate"_s, DvFilterOp::IsNotEmpty)}, true};
        // This overload also checks the fields against the view. Persian digits stay as typed in
        // the value, since the result must equal the original.
        const auto again = DvFilter::fromClip(rent.toClip(), dv, &error);
        QVERIFY2(again, qPrintable(error));
        QCOMPARE(*again, rent);
        // Rent 1000..3000 with a birth date keeps 1500 (9002) and 2500 (9004). 9001's 500 is below
        // the range.
        QCOMPARE(*run(*again), (Ids{9002, 9004}));
    }

    void clipRejected_data()
    {
        QTest::addColumn<QString>("clip");
        // True only for a clip that is well formed but names a field this view lacks.
        QTest::addColumn<bool>("readsWithoutView"); // only the view's fields refuse it
        const QString good = DvFilter{{cond(u"PersOnelName"_s, DvFilterOp::Equal, {u"علی"_s})}, true}.toClip();
        // Changes one piece of the good clip. The assertion makes sure the piece exists, so a
        // changed format cannot quietly leave the clip valid.
        auto edited = [&](const QString &from, const QString &to) {
            QString s = good;
            Q_ASSERT(s.contains(from));
            return s.replace(from, to);
        };
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("not JSON") << QStringLiteral("hello") << false;
        QTest::newRow("SQL text") << QStringLiteral("PersOnelName = 'x' OR 1=1") << false;
        QTest::newRow("cut short") << good.left(good.size() - 5) << false;
        QTest::newRow("a JSON array") << QStringLiteral("[1,2]") << false;
        // The clip carries a kind tag, a version number and a match word. A changed tag is
        // refused.
        QTest::newRow("another kind") << edited(QStringLiteral("\"dvfilter\""), QStringLiteral("\"report\"")) << false;
        QTest::newRow("newer version") << edited(QStringLiteral("\"version\":1"), QStringLiteral("\"version\":2")) << false;
        QTest::newRow("version as text") << edited(QStringLiteral("\"version\":1"), QStringLiteral("\"version\":\"1\"")) << false;
        QTest::newRow("unknown match") << edited(QStringLiteral("\"all\""), QStringLiteral("\"most\"")) << false;
        QTest::newRow("unknown operator") << edited(QStringLiteral("\"eq\""), QStringLiteral("\"sql\"")) << false;
        QTest::newRow("operator as SQL") << edited(QStringLiteral("\"eq\""), QStringLiteral("\"= 1 OR 1 =\"")) << false;
        // Equal takes one value, so two or none are refused, as is a number in place of a text.
        QTest::newRow("too many values") << edited(QStringLiteral("[\"علی\"]"), QStringLiteral("[\"a\",\"b\"]")) << false;
        QTest::newRow("no values") << edited(QStringLiteral("[\"علی\"]"), QStringLiteral("[]")) << false;
        QTest::newRow("value not a text") << edited(QStringLiteral("[\"علی\"]"), QStringLiteral("[5]")) << false;
        QTest::newRow("field as SQL") << edited(QStringLiteral("\"PersOnelName\""), QStringLiteral("\"1=1) OR (1\"")) << false;
        QTest::newRow("conditions not a list") << QStringLiteral("{\"kind\":\"dvfilter\",\"version\":1,\"match\":\"all\",\"conditions\":{}}") << false;
        // Reads without a view because its shape is valid. Only the view's field list refuses
        // Salary.
        QTest::newRow("field the view lacks") << edited(QStringLiteral("\"PersOnelName\""), QStringLiteral("\"Salary\"")) << true;
    }

    void clipRejected()
    {
        QFETCH(QString, clip);
        QFETCH(bool, readsWithoutView);
        QString error;
        // The view-free read succeeds exactly for the rows marked so.
        QCOMPARE(bool(DvFilter::fromClip(clip, &error)), readsWithoutView);
        DvEngine dv(*m_c);
        setUpPersonnel(dv);
        error.clear();
        // Checked against the view, every row in the data is refused with a message.
        QVERIFY(!DvFilter::fromClip(clip, dv, &error));
        QVERIFY(!error.isEmpty());
    }

    // ---- the window --------------------------------------------------------------------------

    void window_appliesSavesAndReloads()
    {
        m_messages.clear();
        m_c->exec(QStringLiteral("DELETE FROM tFilterName"));
        InstallFilterWindow();
        FrmFilter::setCurrentUser(7);
        Screen s(*m_c);
        // Same setup as the view shown to users, with commands given so the filter button exists.
        s.dv->Init(s.grid, nullptr, s.commands, nullptr, 223);
        setUpPersonnel(s.dv->engine());
        s.window.show();
        QVERIFY(s.dv->Refresh());
        QCOMPARE(s.dv->DataRows(), 6);

        // The view's Filter button opens the window for this view.
        s.clickFilterButton();
        FrmFilter *w = window();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("فيلتر"));
        QCOMPARE(w->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(w->dataView(), s.dv.get());
        QVERIFY(w->savedFilters());
        QCOMPARE(w->savedFilters()->DataRows(), 0);
        // Fields are listed by their captions, not their column names.
        QVERIFY(w->fieldBox(0)->findText(QStringLiteral("تاريخ تولد")) >= 0);

        // Apply.
        setRow(0, QStringLiteral("نام"), DvFilterOp::Contains, QStringLiteral("علي"));
        press(QStringLiteral("فيلتر"));
        // Only 9001's علی contains علي once yeh forms are treated alike.
        QCOMPARE(shownIds(s.dv->engine()), Ids{9001});

        // Without a name, or without a condition: nothing kept, nothing said.
        press(QStringLiteral("فيلتر جديد"));
        QCOMPARE(savedCount(7, QStringLiteral("personel")), 0);
        TypeText(w->nameBox(), QStringLiteral("علی ها"));
        // A name but an empty value: still nothing saved and nothing said.
        w->valueBox(0)->clear();
        press(QStringLiteral("فيلتر جديد"));
        QCOMPARE(savedCount(7, QStringLiteral("personel")), 0);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));

        // Kept as new: the key comes from the database, the text is the structured form.
        TypeText(w->valueBox(0), QStringLiteral("علي"));
        press(QStringLiteral("فيلتر جديد"));
        QCOMPARE(savedCount(7, QStringLiteral("personel")), 1);
        // The key is filled in by the database, and the stored text parses back to exactly what
        // the editor holds.
        const RowSet kept = m_c->rows(QStringLiteral("SELECT FilterNameSN, Name, FilterClip FROM tFilterName WHERE UserID = 7"));
        QVERIFY(!kept.value(0, 0).isNull());
        QCOMPARE(kept.value(0, 1).toString(), QStringLiteral("علی ها"));
        QCOMPARE(DvFilter::fromClip(kept.value(0, 2).toString()).value(), w->editorFilter());
        QCOMPARE(w->savedFilters()->DataRows(), 1);

        // A second one, then corrected in place.
        setRow(0, QStringLiteral("اجاره"), DvFilterOp::Greater, QStringLiteral("1000"));
        w->nameBox()->clear();
        TypeText(w->nameBox(), QStringLiteral("اجاره بالا"));
        press(QStringLiteral("فيلتر جديد"));
        QCOMPARE(savedCount(7, QStringLiteral("personel")), 2);
        // The saved filter is changed in place. The count stays 2 and the row named اجاره بالا now
        // holds 2000.
        setRow(0, QStringLiteral("اجاره"), DvFilterOp::Greater, QStringLiteral("2000"));
        press(QStringLiteral("تصحيح فيلتر"));
        QCOMPARE(savedCount(7, QStringLiteral("personel")), 2);
        const QString corrected = m_c->scalar(QStringLiteral("SELECT FilterClip FROM tFilterName WHERE Name = ?"), {QStringLiteral("اجاره بالا")}).toString();
        QCOMPARE(DvFilter::fromClip(corrected)->conditions.value(0).values, QStringList{QStringLiteral("2000")});
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        // The rows on the view are still the applied filter's until "فيلتر".
        QCOMPARE(shownIds(s.dv->engine()), Ids{9001});
        press(QStringLiteral("فيلتر"));
        // Rent above 2000 leaves only 9004's 2500.
        QCOMPARE(shownIds(s.dv->engine()), Ids{9004});

        // Remove the filter.
        press(QStringLiteral("لغو فيلتر"));
        QCOMPARE(shownIds(s.dv->engine()), allIds());

        // Choosing a saved filter loads it into the editor.
        chooseSaved(QStringLiteral("علی ها"));
        QCOMPARE(w->nameBox()->text(), QStringLiteral("علی ها"));
        QCOMPARE(w->editorFilter(), (DvFilter{{cond(u"PersOnelName"_s, DvFilterOp::Contains, {u"علي"_s})}, true}));
        QCOMPARE(w->valueBox(0)->text(), QStringLiteral("علي"));
        press(QStringLiteral("فيلتر"));
        QCOMPARE(shownIds(s.dv->engine()), Ids{9001});

        // "any" chosen in the window.
        setRow(0, QStringLiteral("نام"), DvFilterOp::Equal, QStringLiteral("sara"));
        // The first bound in Persian digits, the second Latin. Both become 13600101..13601229,
        // which only 9001 falls in.
        setRow(1, QStringLiteral("تاريخ تولد"), DvFilterOp::Between, QStringLiteral("۱۳۶۰/۰۱/۰۱"), QStringLiteral("1360/12/29"));
        QTest::mouseClick(w->matchAnyButton(), Qt::LeftButton);
        press(QStringLiteral("فيلتر"));
        // Any: sara (9004) or the 1360 birth (9001).
        QCOMPARE(shownIds(s.dv->engine()), (Ids{9001, 9004}));

        // A date the calendar does not have: said, and the view keeps its rows.
        setRow(1, QStringLiteral("تاريخ تولد"), DvFilterOp::Equal, QStringLiteral("1365/12/31"));
        press(QStringLiteral("فيلتر"));
        // Exactly one message, and the previously applied rows stay.
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(shownIds(s.dv->engine()), (Ids{9001, 9004}));
        m_messages.clear();

        // Close: the window goes, the list is released; reopening shows the view's filter.
        press(QStringLiteral("لغو"));
        // Closing hides the window and drops its saved-filter list.
        QVERIFY(!w->isVisible());
        QVERIFY(!w->savedFilters());
        s.clickFilterButton();
        QVERIFY(w->isVisible());
        // Reopening shows the filter applied to the view (two rows, any, sara), not the refused
        // edit.
        QCOMPARE(w->conditionRows(), 2);
        QVERIFY(w->matchAnyButton()->isChecked());
        QCOMPARE(w->valueBox(0)->text(), QStringLiteral("sara"));
        press(QStringLiteral("لغو"));
    }

    void window_savedFiltersPerUserAndView()
    {
        m_messages.clear();
        m_c->exec(QStringLiteral("DELETE FROM tFilterName"));
        InstallFilterWindow();
        Screen people(*m_c);
        people.dv->Init(people.grid, nullptr, people.commands, nullptr, 223);
        setUpPersonnel(people.dv->engine());
        QVERIFY(people.dv->Refresh());
        Screen cities(*m_c);
        cities.dv->Init(cities.grid, nullptr, cities.commands, nullptr, 223);
        // A second, table-backed view. Its saved filters go under its own view id, separate from
        // personel's.
        cities.dv->setTableName(QStringLiteral("city"));
        cities.dv->addField(QStringLiteral("Cityname"), QStringLiteral("TextBox")).Caption = QStringLiteral("نام شهر");
        QVERIFY(cities.dv->Refresh());
        // Kept so the city filter below can be shown to narrow the list.
        const int allCities = cities.dv->DataRows();

        // (user, screen, filter name, field caption, value)
        struct Save {
            int user;
            Screen *screen;
            QString name, caption, value;
        };
        const QList<Save> saves{
            {7, &people, QStringLiteral("هفت كاركنان"), QStringLiteral("نام"), QStringLiteral("حسن")},
            {7, &cities, QStringLiteral("هفت شهرها"), QStringLiteral("نام شهر"), QStringLiteral("تهران")},
            {8, &people, QStringLiteral("هشت كاركنان"), QStringLiteral("نام خانوادگي"), QStringLiteral("x")},
        };
        // Each save opens the window from its own screen under its user, types the condition and
        // name, saves, then closes.
        for (const Save &sv : saves) {
            FrmFilter::setCurrentUser(sv.user);
            sv.screen->clickFilterButton();
            setRow(0, sv.caption, DvFilterOp::Contains, sv.value);
            window()->nameBox()->clear();
            TypeText(window()->nameBox(), sv.name);
            press(QStringLiteral("فيلتر جديد"));
            press(QStringLiteral("لغو"));
        }
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        // Exactly the three saves, no more.
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM tFilterName")).toInt(), 3);

        // Each user sees only their own, and only the view's.
        struct Look {
            int user;
            Screen *screen;
            QStringList names;
        };
        const QList<Look> looks{
            {7, &people, {QStringLiteral("هفت كاركنان")}},
            {7, &cities, {QStringLiteral("هفت شهرها")}},
            {8, &people, {QStringLiteral("هشت كاركنان")}},
            {8, &cities, {}},
            {9, &people, {}},
        };
        // Each pair of user and view must list exactly its own saved names. User 8 on cities and
        // user 9 anywhere see none.
        for (const Look &l : looks) {
            FrmFilter::setCurrentUser(l.user);
            l.screen->clickFilterButton();
            CXDataView *saved = window()->savedFilters();
            QVERIFY(saved);
            QStringList names;
            for (int r = 0; r < saved->DataRows(); ++r)
                names << saved->FieldText(1, r);
            QCOMPARE(names, l.names);
            press(QStringLiteral("لغو"));
        }

        // The city filter works on the city view, through a chosen saved filter.
        FrmFilter::setCurrentUser(7);
        cities.clickFilterButton();
        // Loads user 7's city filter on the city view and applies it.
        chooseSaved(QStringLiteral("هفت شهرها"));
        press(QStringLiteral("فيلتر"));
        // The filter must keep some cities and drop others, and every kept city name must contain
        // تهران.
        QVERIFY(cities.dv->DataRows() >= 1 && cities.dv->DataRows() < allCities);
        for (int r = 0; r < cities.dv->DataRows(); ++r)
            QVERIFY(cities.dv->FieldText(0, r).contains(QStringLiteral("تهران")));
        press(QStringLiteral("لغو"));
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
    }

    void window_refusesPlantedText()
    {
        m_messages.clear();
        m_c->exec(QStringLiteral("DELETE FROM tFilterName"));
        const int before = personnelCount();
        // Texts written into the table by someone else: SQL, and a filter naming a column the view lacks.
        const QString foreignField = DvFilter{{cond(u"Salary"_s, DvFilterOp::Greater, {u"0"_s})}, true}.toClip();
        for (const auto &[name, clip] : QList<QPair<QString, QString>>{
                 {QStringLiteral("SQL"), QStringLiteral("1=1; DELETE FROM personel")},
                 {QStringLiteral("بيگانه"), foreignField},
             })
            m_c->exec(QStringLiteral("INSERT INTO tFilterName (Name, UserID, DataViewID, FilterClip) VALUES (?, 7, 'personel', ?)"), {name, clip});
        InstallFilterWindow();
        FrmFilter::setCurrentUser(7);
        Screen s(*m_c);
        s.dv->Init(s.grid, nullptr, s.commands, nullptr, 223);
        setUpPersonnel(s.dv->engine());
        QVERIFY(s.dv->Refresh());
        s.clickFilterButton();
        // Applies a known filter first, so the test can show that planted ones change nothing.
        setRow(0, QStringLiteral("كد پرسنلي"), DvFilterOp::Equal, QStringLiteral("9003"));
        press(QStringLiteral("فيلتر"));
        const DvFilter inEditor = window()->editorFilter();
        for (const QString &name : {QStringLiteral("SQL"), QStringLiteral("بيگانه")}) {
            m_messages.clear();
            // Choosing each planted entry raises one message and leaves the editor as it was.
            chooseSaved(name);
            QCOMPARE(m_messages.size(), 1);
            QCOMPARE(window()->editorFilter(), inEditor);
            press(QStringLiteral("فيلتر"));
            // Applying afterwards still gives the earlier result, 9003.
            QCOMPARE(shownIds(s.dv->engine()), Ids{9003});
        }
        // The planted DELETE never ran.
        QCOMPARE(personnelCount(), before);
        press(QStringLiteral("لغو"));
    }
};

// Runs the test object with a QApplication. The generated moc file that follows is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestDvFilter)
#include "tst_dvfilter.moc"
