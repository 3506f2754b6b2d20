// The data-view engine on the real personnel schema (SQLite, or the
// PostgreSQL server with PERSONNEL_TEST_ENGINE=pg): field names, lookups
// found from the foreign keys, the command cycle with its events, dates,
// rights, master/child, concurrent changes and long lists.

#include "dataview/dvengine.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "tests/support/test_target.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// Runs DvEngine on the personnel schema without any widgets. Every slot shares one connection.
// initTestCase seeds three employees (101 to 103) and three Family rows, and later counts depend
// on them: lookupsFromForeignKeys expects three rows and longListsArePaged expects 1503. So tests
// that add employees or dependants delete them again before they end.
class TestDvEngine : public QObject {
    Q_OBJECT

    std::unique_ptr<TestTarget> m_t;
    // The connection all views in the slots read and write through. changedByAnotherUser opens a
    // second one from m_t to play the other user.
    std::unique_ptr<Connection> m_c;

    // Seeds one employee. city defaults to 1, and CitySodoor 2, Din 1 and the date are fixed.
    // lookupsFromForeignKeys reads these back: sodoor's key is 2 and the date shows as 1360/01/01.
    void addPerson(qint64 id, const QString &name, const QString &family, int city = 1)
    {
        // The four placeholders are bound by position, in the order of the column list, from the
        // QVariantList below.
        m_c->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, CityCode, CitySodoor, Din, BirthDate) "
                                 "VALUES (?, ?, ?, ?, 2, 1, '13600101')"),
                  {id, name, family, city});
    }

    // The employee view most tests use.
    std::unique_ptr<DvEngine> personnelView(Connection &c)
    {
        // Field order fixes the column numbers the tests pass to FieldText(column, row): 0 id, 1
        // name, 2 family, 3 city, 4 sodoor, 5 Din, 6 BirthDate, 7 fullname.
        auto dv = std::make_unique<DvEngine>(c);
        dv->TableName = QStringLiteral("personel");
        // addField returns the new field by reference, so its Caption can be set in the same
        // statement. With no control spec given, the id gets no editing control kind.
        dv->addField(QStringLiteral("Personelid")).Caption = QStringLiteral("كد پرسنلي");
        dv->addField(QStringLiteral("PersOnelName"), QStringLiteral("TextBox"));
        dv->addField(QStringLiteral("PersonelFamily"), QStringLiteral("TextBox"));
        // The lookup names no table. lookupsFromForeignKeys shows the engine finds city through
        // the foreign key and joins it.
        dv->addField(QStringLiteral("CityCode->Cityname"), QStringLiteral("DataCombo"));
        // city is joined a second time for CitySodoor, under the alias sodoor. The test at 489
        // expects a second join name containing city_2 in the generated SQL.
        dv->addField(QStringLiteral("CitySodoor->Cityname as sodoor"), QStringLiteral("DataCombo"));
        // The lookup table is named outright, tblDin, instead of being found from a foreign key.
        dv->addField(QStringLiteral("Din->tblDin.din"), QStringLiteral("DataCombo"));
        // With kAttrShamsiDate the value is kept as bare digits, such as 14031230, and shown with
        // slashes, such as 1360/01/01.
        dv->addField(QStringLiteral("BirthDate"), QStringLiteral("TextBox"), kAttrShamsiDate);
        // A computed field: the braces hold an SQL expression and the alias fullname becomes its
        // key. The || concatenation is valid on both SQLite and PostgreSQL.
        dv->addField(QStringLiteral("{PersonelFamily || ' _ ' || PersOnelName} as fullname"));
        // Ordering by id puts 101 in row 0. Tests that check CurrentKey() right after Refresh()
        // depend on this.
        dv->SQLOrderBy = QStringLiteral("personel.Personelid");
        return dv;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Guards the slot on a test target being configured before anything below opens a
        // database.
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        m_c = m_t->open(DatabaseKind::Personnel);
        // Employees 101 and 103 live in city 1 and 102 in city 3. Row 1's city text therefore
        // differs from row 0's, which commandCycleAndEvents uses.
        addPerson(101, QStringLiteral("علي"), QStringLiteral("رضايي"));
        addPerson(102, QStringLiteral("مريم"), QStringLiteral("كريمي"), 3);
        addPerson(103, QStringLiteral("حسن"), QStringLiteral("احمدي"));
        // Dependants: 101 has two, born 13900505 and 13920606, and 102 has one. 103 has none, so
        // writesThroughProcedures starts from an empty list for 103.
        m_c->exec(QStringLiteral("INSERT INTO Family (Personelid, nameTakafol, BirthDate) VALUES (101, 'سارا', '13900505')"));
        m_c->exec(QStringLiteral("INSERT INTO Family (Personelid, nameTakafol, BirthDate) VALUES (101, 'امير', '13920606')"));
        m_c->exec(QStringLiteral("INSERT INTO Family (Personelid, nameTakafol, BirthDate) VALUES (102, 'نيما', '13950101')"));
    }

    // The connection is released before the target that opened it.
    void cleanupTestCase()
    {
        m_c.reset();
        m_t.reset();
    }

    // key is the name a field is looked up by: the alias for a computed field, the key column for
    // a lookup. lookupTable stays empty when the name gives none.
    void fieldNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("lookupTable");
        QTest::addColumn<QString>("lookupColumn");
        QTest::addColumn<bool>("valid");
        using K = FieldName::Kind;
        QTest::newRow("plain") << "cityCode" << int(K::Column) << "cityCode" << "" << "" << true;
        QTest::newRow("qualified") << "TarfiTanbih.Date" << int(K::Column) << "Date" << "" << "" << true;
        QTest::newRow("lookup") << "CityCode->Cityname" << int(K::Lookup) << "CityCode" << "" << "Cityname" << true;
        QTest::newRow("lookup qualified") << "TaminJobId->TaminJobs.JobDesc" << int(K::Lookup) << "TaminJobId" << "TaminJobs" << "JobDesc" << true;
        // Blanks around and inside the alias are trimmed; the key here is jobid.
        QTest::newRow("lookup alias, blanks") << "jobid->TitelJob  as jobid " << int(K::Lookup) << "jobid" << "" << "TitelJob" << true;
        // Square brackets around the table are stripped, leaving Countries.
        QTest::newRow("lookup bracketed") << "C_ID->[Countries].C_Name" << int(K::Lookup) << "C_ID" << "Countries" << "C_Name" << true;
        // A lookup onto a braced expression has its own kind and records no lookup table or
        // column, only the key column.
        QTest::newRow("lookup expression") << "Personelid->{PersonelFamily || ' _ ' || PersOnelName}" << int(K::LookupExpr) << "Personelid" << "" << "" << true;
        // The extra blank before the alias is ignored and the key is sen.
        QTest::newRow("computed") << "{(case when 1=1 then 0 end)} as  sen" << int(K::Computed) << "sen" << "" << "" << true;
        // A computed field without an alias has no key and is rejected.
        QTest::newRow("computed without alias") << "{1+1}" << int(K::Computed) << "" << "" << "" << false;
        // Blanks between words and a statement separator both make a name invalid. For invalid
        // names only the valid flag is compared.
        QTest::newRow("not a name") << "a b c" << int(K::Column) << "" << "" << "" << false;
        QTest::newRow("injection") << "x; DROP TABLE personel" << int(K::Column) << "" << "" << "" << false;
    }

    void fieldNames()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, lookupTable);
        QFETCH(QString, lookupColumn);
        QFETCH(bool, valid);
        // ParseFieldName returns a FieldName value. The other members are compared only when the
        // name parsed as valid.
        const FieldName f = ParseFieldName(text);
        QCOMPARE(f.valid, valid);
        if (!valid)
            return;
        QCOMPARE(int(f.kind), kind);
        QCOMPARE(f.key(), key);
        QCOMPARE(f.lookupTable, lookupTable);
        QCOMPARE(f.lookupColumn, lookupColumn);
    }

    // Control specs are matched without regard to case. Three spellings (Disable, <disabled> and
    // ->disabled) all give a read-only text.
    void controlKinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("options");
        using K = ControlSpec::Kind;
        QTest::newRow("none") << "" << int(K::None) << QStringList();
        QTest::newRow("textbox any case") << "Textbox" << int(K::TextBox) << QStringList();
        QTest::newRow("disable") << "Disable" << int(K::ReadOnlyText) << QStringList();
        QTest::newRow("textbox disabled") << "Textbox <disabled>" << int(K::ReadOnlyText) << QStringList();
        QTest::newRow("textbox arrow disabled") << "TextBox->disabled" << int(K::ReadOnlyText) << QStringList();
        QTest::newRow("textbox disable in any case") << "TEXTBOX <DISABLE>" << int(K::ReadOnlyText) << QStringList();
        QTest::newRow("combo") << "DataCombo" << int(K::DataCombo) << QStringList();
        // A blank between Frame and its parenthesis is allowed. The options are split on commas
        // and kept in order.
        QTest::newRow("frame with blank") << u"Frame (آقاي,خانم)"_s << int(K::OptionFrame) << QStringList({u"آقاي"_s, u"خانم"_s});
        QTest::newRow("frame") << u"Frame(مرد,زن,نامشخص)"_s << int(K::OptionFrame) << QStringList({u"مرد"_s, u"زن"_s, u"نامشخص"_s});
    }

    void controlKinds()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QStringList, options);
        // An empty spec gives Kind::None with no options.
        const ControlSpec c = ParseControlSpec(text);
        QCOMPARE(int(c.kind), kind);
        QCOMPARE(c.options, options);
    }

    void lookupsFromForeignKeys()
    {
        auto dv = personnelView(*m_c);
        // On failure Refresh() returns false and lastError() holds the reason, printed with the
        // failed check.
        QVERIFY2(dv->Refresh(), qPrintable(dv->lastError()));
        QCOMPARE(dv->DataRows(), 3);
        // The same table twice: two joins.
        QVERIFY(dv->sql().contains(QLatin1String("city_2"), Qt::CaseInsensitive));
        // Row 0 is employee 101, whose CityCode is 1. The text is the joined city name, not the
        // key.
        QCOMPARE(dv->FieldText(3, 0), QStringLiteral("تهران"));
        // sodoor (column 4) joins city a second time through CitySodoor = 2. It is checked against
        // the database rather than a literal.
        QCOMPARE(dv->FieldText(4, 0), m_c->scalar(QStringLiteral("SELECT Cityname FROM city WHERE cityCode = 2")).toString());
        QCOMPARE(dv->FieldText(3, 1), m_c->scalar(QStringLiteral("SELECT Cityname FROM city WHERE cityCode = 3")).toString());
        QCOMPARE(dv->FieldText(5, 0), QStringLiteral("اسلام - شیعه"));
        // The computed fullname column evaluates the expression family || ' _ ' || name for row 0.
        QCOMPARE(dv->FieldText(7, 0), QStringLiteral("رضايي _ علي"));
        QCOMPARE(dv->FieldText(6, 0), QStringLiteral("1360/01/01"));
        // A lookup field is found by its key column and gives the key.
        QCOMPARE(dv->field(QStringLiteral("CityCode"))->Value().toInt(), 1);
        // The alias sodoor finds the field, and so does its key column spelt in lower case. Both
        // give the key 2, not the city name.
        QCOMPARE(dv->field(QStringLiteral("sodoor"))->Value().toInt(), 2);
        QCOMPARE(dv->field(QStringLiteral("citysodoor"))->Value().toInt(), 2);
        // CurrentKey() gives the current row's key as text.
        QCOMPARE(dv->CurrentKey(), QStringLiteral("101"));
        // Combo rows honour their condition and order.
        DvField *city = dv->field(QStringLiteral("CityCode"));
        // The condition's placeholder is bound from ComboWhereValues, so only cities of province 1
        // are listed. The count must match a direct query.
        city->ComboWhereCondition = QStringLiteral("city.ProvinceID = ?");
        city->ComboWhereValues = {1};
        const RowSet inTehran = city->comboRows();
        QVERIFY(inTehran.size() >= 2);
        QCOMPARE(inTehran.size(), m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM city WHERE ProvinceID = 1")).toInt());
        // Clearing both the condition and its values lists every city again, which is more than
        // province 1 alone.
        city->ComboWhereCondition.clear();
        city->ComboWhereValues.clear();
        QVERIFY(city->comboRows().size() > inTehran.size());
        // A condition with a bound value re-reads other rows.
        dv->setSQLWhere(QStringLiteral("personel.PersonelFamily_key LIKE ?"), {QStringLiteral("%کریمی%")});
        // The bound LIKE pattern leaves employee 102 as the only row, and it becomes the current
        // one.
        QVERIFY(dv->Refresh(true));
        QCOMPARE(dv->DataRows(), 1);
        QCOMPARE(dv->CurrentKey(), QStringLiteral("102"));
    }

    // The table a record is written to is a plain name: a name carrying
    // more than that writes and deletes nothing.
    void tableNameMustBePlain()
    {
        auto dv = personnelView(*m_c);
        QStringList messages;
        // Every refusal is expected to raise exactly one message; the counts at 531 and 535 check
        // this.
        dv->onMessage = [&](const QString &m) { messages << m; };
        QVERIFY(dv->Refresh());
        const int before = m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toInt();
        QVERIFY(dv->Edit());
        dv->field(QStringLiteral("PersOnelName"))->setValue(QStringLiteral("تغيير"));
        // The table name is changed after the rows were read and while an edit is open. The next
        // Save must refuse it.
        dv->TableName = QStringLiteral("personel SET PersOnelName = 'x' --");
        QVERIFY(!dv->Save());
        QCOMPARE(messages.size(), 1);
        // Neither the edited value nor the one carried in the table name reached the database.
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE PersOnelName IN ('x', 'تغيير')")).toInt(), 0);
        // Abort still leaves the edit, so the delete below starts from browse.
        QVERIFY(dv->Abort());
        // Delete is refused for the same reason and raises a second message; the row count is
        // unchanged.
        QVERIFY(!dv->DeleteRecord());
        QCOMPARE(messages.size(), 2);
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toInt(), before);
    }

    // What views know of a table is kept between views; a table changed
    // meanwhile is read again by the next view (its new column shown, a
    // column gone no longer asked for).
    void changedTableReadAgain()
    {
        m_c->exec(QStringLiteral("CREATE TABLE cat_changed (id INTEGER PRIMARY KEY, a VARCHAR(10), gone VARCHAR(10))"));
        m_c->exec(QStringLiteral("INSERT INTO cat_changed (id, a, gone) VALUES (1, 'x', 'y')"));
        // Each call builds a new DvEngine on the same connection. The cached table description is
        // therefore shared between the three views, as the comment above says.
        const auto view = [&](const QStringList &fields) {
            auto dv = std::make_unique<DvEngine>(*m_c);
            dv->TableName = QStringLiteral("cat_changed");
            for (const QString &f : fields)
                dv->addField(f, QStringLiteral("TextBox"));
            return dv;
        };
        auto first = view({QStringLiteral("id"), QStringLiteral("a"), QStringLiteral("gone")});
        QVERIFY2(first->Refresh(), qPrintable(first->lastError()));
        QCOMPARE(first->field(QStringLiteral("gone"))->Text(), QStringLiteral("y"));

        // A column added after the first view read the table. The second view must see it in both
        // its data and meta().
        m_c->exec(QStringLiteral("ALTER TABLE cat_changed ADD COLUMN b VARCHAR(10)"));
        m_c->exec(QStringLiteral("UPDATE cat_changed SET b = 'z'"));
        auto second = view({QStringLiteral("id"), QStringLiteral("a"), QStringLiteral("b")});
        QVERIFY2(second->Refresh(), qPrintable(second->lastError()));
        QCOMPARE(second->field(QStringLiteral("b"))->Text(), QStringLiteral("z"));
        QVERIFY(second->meta().table(QStringLiteral("cat_changed")).hasColumn(QStringLiteral("b")));

        // Once gone is dropped, the third view's Refresh must not ask for it, and meta() must no
        // longer list it.
        m_c->exec(QStringLiteral("ALTER TABLE cat_changed DROP COLUMN gone"));
        auto third = view({QStringLiteral("id"), QStringLiteral("a")});
        QVERIFY2(third->Refresh(), qPrintable(third->lastError()));
        QVERIFY(!third->meta().table(QStringLiteral("cat_changed")).hasColumn(QStringLiteral("gone")));
        // Drops the scratch table so later slots see the schema as seeded.
        m_c->exec(QStringLiteral("DROP TABLE cat_changed"));
    }

    void commandCycleAndEvents()
    {
        auto dv = personnelView(*m_c);
        QStringList events;
        bool cancelSave = false;
        // The handler gets the command code and a cancel flag by reference. Setting the flag for
        // CmdSave stops the save before anything is written.
        dv->onCommandClick = [&](int code, bool &cancel) {
            events << QStringLiteral("click %1").arg(code);
            if (code == CmdSave && cancelSave)
                cancel = true;
        };
        // Logs the after event with its code, to be compared with the click events at 604.
        dv->onAfterCommandClick = [&](int code) { events << QStringLiteral("after %1").arg(code); };
        QStringList messages;
        dv->onMessage = [&](const QString &m) { messages << m; };
        QVERIFY(dv->Refresh());

        // AddNew() logs click 0 and after 0, then leaves the view in StateAdd.
        QVERIFY(dv->AddNew());
        QCOMPARE(dv->State(), int(StateAdd));
        dv->field(QStringLiteral("Personelid"))->setValue(104);
        dv->field(QStringLiteral("PersOnelName"))->setValue(QStringLiteral("زهرا"));
        dv->field(QStringLiteral("PersonelFamily"))->setValue(QStringLiteral("موسوي"));
        // CityCode is set by key. Text() then gives the city name, which must equal row 1's city
        // column (employee 102, also in city 3).
        dv->field(QStringLiteral("CityCode"))->setValue(3);
        QCOMPARE(dv->field(QStringLiteral("CityCode"))->Text(), dv->FieldText(3, 1));
        // 1403/12/30 is accepted and stored as 14031230. badInputKeepsTheRecord expects 1402/12/30
        // to be refused.
        dv->field(QStringLiteral("BirthDate"))->setValue(QStringLiteral("1403/12/30"));
        // Cancelled in CommandClick: nothing written, still adding.
        cancelSave = true;
        // Cancelled: Save() returns false, the state stays Add, and no row 104 exists.
        QVERIFY(!dv->Save());
        QCOMPARE(dv->State(), int(StateAdd));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = 104")).toInt(), 0);
        cancelSave = false;
        QVERIFY2(dv->Save(), qPrintable(messages.join(QLatin1Char('\n'))));
        QCOMPARE(dv->State(), int(StateBrowse));
        QCOMPARE(dv->CurrentKey(), QStringLiteral("104"));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT BirthDate FROM personel WHERE Personelid = 104")).toString(), QStringLiteral("14031230"));
        // Traced: AddNew gives click 0 and after 0. The cancelled save gives click 4 with no after
        // event. The saved one gives click 4 and after 4.
        QCOMPARE(events, QStringList({u"click 0"_s, u"after 0"_s, u"click 4"_s, u"click 4"_s, u"after 4"_s}));

        // Edit, then abort: the record is as it was.
        QVERIFY(dv->Edit());
        // Aborting discards this change, so the family name reads back as the saved value.
        dv->field(QStringLiteral("PersonelFamily"))->setValue(QStringLiteral("تغيير"));
        QVERIFY(dv->Abort());
        QCOMPARE(dv->field(QStringLiteral("PersonelFamily"))->Value().toString(), QStringLiteral("موسوي"));
        // Edit and save.
        QVERIFY(dv->Edit());
        dv->field(QStringLiteral("PersonelFamily"))->setValue(QStringLiteral("موسوی‌نژاد"));
        // On failure the messages collected so far are printed with the check.
        QVERIFY2(dv->Save(), qPrintable(messages.join(QLatin1Char('\n'))));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT PersonelFamily FROM personel WHERE Personelid = 104")).toString(), QStringLiteral("موسوی‌نژاد"));
        // The list's text for the current row reflects the save without another Refresh().
        QCOMPARE(dv->FieldText(2, dv->currentRow()), QStringLiteral("موسوی‌نژاد"));

        // Delete asks; "no" keeps the row.
        dv->onAskDelete = [](const QString &) { return false; };
        // onAskDelete returning false cancels the delete; the row stays in the table.
        QVERIFY(!dv->DeleteRecord());
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = 104")).toInt(), 1);
        dv->onAskDelete = [](const QString &) { return true; };
        const int before = dv->DataRows();
        // A confirmed delete removes the row from both the database and the list.
        QVERIFY(dv->DeleteRecord());
        QCOMPARE(dv->DataRows(), before - 1);
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = 104")).toInt(), 0);
    }

    // A screen's callback that fails on the database (a table renamed, the
    // server gone) shows its message and cancels what it was part of; no
    // exception reaches the event loop.
    void failingCallbacksAreReported_data()
    {
        // callback selects which handler fails; command is the code it fails on.
        QTest::addColumn<QString>("callback");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("done");  // what the command reports
        QTest::addColumn<int>("state");  // the view's state afterwards
        QTest::addColumn<int>("rows");   // rows of the employee 105 afterwards
        // A failure in onCommandClick cancels the command. New and Edit leave the view browsing,
        // and Save stays in Add with nothing written.
        QTest::newRow("command: new") << u"command"_s << int(CmdNew) << false << int(StateBrowse) << 0;
        QTest::newRow("command: edit") << u"command"_s << int(CmdEdit) << false << int(StateBrowse) << 0;
        QTest::newRow("command: save") << u"command"_s << int(CmdSave) << false << int(StateAdd) << 0;
        QTest::newRow("command: delete") << u"command"_s << int(CmdDelete) << false << int(StateBrowse) << 0;
        // A failure after the command is reported, but the command itself still stands.
        QTest::newRow("after command: new") << u"after"_s << int(CmdNew) << true << int(StateAdd) << 0;
        // The record is written before the after handler fails, so employee 105 exists afterwards.
        QTest::newRow("after command: save") << u"after"_s << int(CmdSave) << true << int(StateBrowse) << 1;
        QTest::newRow("fill details: new") << u"fill"_s << int(CmdNew) << true << int(StateAdd) << 0;
        QTest::newRow("fill details: refresh") << u"fill"_s << int(CmdRefresh) << true << int(StateBrowse) << 0;
        // A failing validation handler refuses the save and keeps the view in Add.
        QTest::newRow("validation: save") << u"validation"_s << int(CmdSave) << false << int(StateAdd) << 0;
    }

    void failingCallbacksAreReported()
    {
        QFETCH(QString, callback);
        QFETCH(int, command);
        QFETCH(bool, done);
        QFETCH(int, state);
        QFETCH(int, rows);
        auto dv = personnelView(*m_c);
        QStringList messages;
        dv->onMessage = [&](const QString &m) { messages << m; };
        dv->onAskDelete = [](const QString &) { return true; };
        QVERIFY(dv->Refresh());
        // Only save and delete need a prepared record. Save gets a new employee 105. Delete acts
        // on row 0, employee 101, which must still be there at 700.
        if (command == CmdSave || command == CmdDelete) {
            // A new record ready to save; for a delete, the first row.
            if (command == CmdSave) {
                QVERIFY(dv->AddNew());
                dv->field(QStringLiteral("Personelid"))->setValue(105);
                dv->field(QStringLiteral("PersOnelName"))->setValue(QStringLiteral("ليلا"));
                dv->field(QStringLiteral("PersonelFamily"))->setValue(QStringLiteral("رحيمي"));
            }
        }
        // The total is taken before the command, to show that a cancelled delete removed nothing.
        const int before = m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toInt();
        // Every callback reads a table that is not there.
        const auto failing = [this] { m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM no_such_table")); };
        // Only the handler named by the row is set. The lambdas capture command by reference,
        // which stays valid for the whole call.
        if (callback == QLatin1String("command"))
            dv->onCommandClick = [&](int code, bool &) {
                if (code == command)
                    failing();
            };
        else if (callback == QLatin1String("after"))
            dv->onAfterCommandClick = [&](int code) {
                if (code == command)
                    failing();
            };
        else if (callback == QLatin1String("fill"))
            dv->onFillDetailsWithData = [&](const DvClip &, bool) { failing(); };
        else
            dv->onGetDataValidation = [&](const DvClip &, QStringList &) { failing(); };

        bool result = false;
        try {
            // command() runs a code the way a command button would. Whatever the failing read
            // raises must stay inside the engine, since the catch below fails the test.
            result = dv->command(command);
        } catch (...) {
            QFAIL("an exception left the data view");
        }
        QCOMPARE(result, done);
        QCOMPARE(dv->State(), state);
        // Every failure must be shown to the user through onMessage.
        QVERIFY2(!messages.isEmpty(), "the failure was not reported");
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = 105")).toInt(), rows);
        if (command == CmdDelete)
            QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toInt(), before);
        // Removes 105 in case the row wrote it, such as after command: save, so each data row
        // starts from the same table.
        m_c->exec(QStringLiteral("DELETE FROM personel WHERE Personelid = 105"));
    }

    // messagePart is a piece of text the refusal message must contain.
    void badInputKeepsTheRecord_data()
    {
        QTest::addColumn<QString>("birthDate");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("messagePart");
        QTest::newRow("Esfand 30 of a common year") << "1402/12/30" << qint64(105) << "تاريخ";
        QTest::newRow("month 13") << "14021301" << qint64(105) << "تاريخ";
        // 101 already exists, so the save fails on the key, not on the date, which is valid here.
        QTest::newRow("duplicate key") << "1400/01/01" << qint64(101) << "تكرار";
    }

    void badInputKeepsTheRecord()
    {
        QFETCH(QString, birthDate);
        QFETCH(qint64, id);
        QFETCH(QString, messagePart);
        auto dv = personnelView(*m_c);
        QString message;
        // Only the last message is kept; it is the one the save produced.
        dv->onMessage = [&](const QString &m) { message = m; };
        QVERIFY(dv->Refresh());
        QVERIFY(dv->AddNew());
        dv->field(QStringLiteral("Personelid"))->setValue(id);
        dv->field(QStringLiteral("PersOnelName"))->setValue(QStringLiteral("نام"));
        dv->field(QStringLiteral("PersonelFamily"))->setValue(QStringLiteral("خانوادگي"));
        dv->field(QStringLiteral("BirthDate"))->setValue(birthDate);
        // Each bad input is refused at save. The view stays in Add and keeps what was typed, so
        // the clerk can correct it.
        QVERIFY(!dv->Save());
        QVERIFY2(message.contains(messagePart), qPrintable(message));
        QCOMPARE(dv->State(), int(StateAdd));
        QCOMPARE(dv->field(QStringLiteral("PersOnelName"))->Value().toString(), QStringLiteral("نام"));
        QVERIFY(dv->Abort());
        // After Abort nothing was written, whichever row ran.
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = 105")).toInt(), 0);
    }

    void changedByAnotherUser()
    {
        // A second connection and view stand for another user editing the same employee, 101.
        auto other = m_t->open(DatabaseKind::Personnel);
        auto mine = personnelView(*m_c);
        auto theirs = personnelView(*other);
        QString message;
        mine->onMessage = [&](const QString &m) { message = m; };
        QVERIFY(mine->Refresh());
        QVERIFY(theirs->Refresh());
        QVERIFY(mine->Edit());
        mine->field(QStringLiteral("PersOnelName"))->setValue(QStringLiteral("عليرضا"));
        QVERIFY(theirs->Edit());
        theirs->field(QStringLiteral("PersonelFamily"))->setValue(QStringLiteral("رضايي‌پور"));
        // The other user saves first. Our save of the same row must then be refused with the
        // message below.
        QVERIFY(theirs->Save());
        QVERIFY(!mine->Save());
        QCOMPARE(message, QStringLiteral("اطلاعات اين ركورد توسط كاربر ديگري تغيير كرده و تغييرات شما اعمال نخواهد شد لطفا دوباره سعي كنيد"));
        // Their change stands, ours is not applied, and the row was re-read.
        QCOMPARE(mine->State(), int(StateBrowse));
        // After the refusal the view is browsing and has re-read the row: it shows their family
        // name. Our name change is not in the database.
        QCOMPARE(mine->field(QStringLiteral("PersonelFamily"))->Value().toString(), QStringLiteral("رضايي‌پور"));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT PersOnelName FROM personel WHERE Personelid = 101")).toString(), QStringLiteral("علي"));
        // A row that was only read again by someone else saves normally.
        QVERIFY(mine->Edit());
        // The other user rewrites the name with its own value. The test expects our save to go
        // through anyway.
        other->exec(QStringLiteral("UPDATE personel SET PersOnelName = PersOnelName WHERE Personelid = 101"));
        QVERIFY(mine->Save());
        // A row deleted meanwhile cannot be saved: refused, and gone from the list.
        other->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily) VALUES (150, 'موقت', 'موقتي')"));
        // Row 150 was added through the other connection. This view sees it only after Refresh(),
        // and as the highest id it is the last row.
        QVERIFY(mine->Refresh());
        const int rows = mine->DataRows();
        QVERIFY(mine->setCurrentRow(rows - 1));
        QCOMPARE(mine->CurrentKey(), QStringLiteral("150"));
        QVERIFY(mine->Edit());
        mine->field(QStringLiteral("PersOnelName"))->setValue(QStringLiteral("دائم"));
        // The row is deleted while we edit it. Save is refused with the other-user message.
        other->exec(QStringLiteral("DELETE FROM personel WHERE Personelid = 150"));
        message.clear();
        QVERIFY(!mine->Save());
        QVERIFY(message.contains(QStringLiteral("كاربر ديگري")));
        // The refused row is also dropped from our list, one row fewer.
        QCOMPARE(mine->DataRows(), rows - 1);
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = 150")).toInt(), 0);
    }

    void rightsGateCommands_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("canNew");
        QTest::addColumn<bool>("canEdit");
        QTest::addColumn<bool>("canDelete");
        // The AccessRight values are given as they stand; each row lists which of New, Edit and
        // Delete they allow.
        QTest::newRow("view only") << 8 << false << false << false;
        QTest::newRow("view and add") << 9 << true << false << false;
        QTest::newRow("edit and delete") << 14 << false << true << true;
        QTest::newRow("all") << 15 << true << true << true;
    }

    void rightsGateCommands()
    {
        QFETCH(int, right);
        QFETCH(bool, canNew);
        QFETCH(bool, canEdit);
        QFETCH(bool, canDelete);
        auto dv = personnelView(*m_c);
        // Set before Refresh(). commandAllowed() then reports each command, and Edit() succeeds
        // only where editing is allowed.
        dv->AccessRight = right;
        QVERIFY(dv->Refresh());
        QCOMPARE(dv->commandAllowed(CmdNew), canNew);
        QCOMPARE(dv->commandAllowed(CmdEdit), canEdit);
        QCOMPARE(dv->commandAllowed(CmdDelete), canDelete);
        // Abort is needed only when Edit() actually entered edit state.
        QCOMPARE(dv->Edit(), canEdit);
        if (canEdit)
            QVERIFY(dv->Abort());
    }

    void childFollowsMaster()
    {
        auto master = personnelView(*m_c);
        // The child view of dependants. setParent below ties its rows to the master's current
        // employee.
        auto child = std::make_unique<DvEngine>(*m_c);
        child->TableName = QStringLiteral("Family");
        // PKSN is read but kept out of the list by kAttrNotInGrid.
        child->addField(QStringLiteral("PKSN"), QString(), kAttrNotInGrid);
        child->addField(QStringLiteral("nameTakafol"), QStringLiteral("TextBox"));
        child->addField(QStringLiteral("BirthDate"), QStringLiteral("TextBox"), kAttrShamsiDate);
        child->SQLOrderBy = QStringLiteral("Family.BirthDate");
        // From here on the child's rows follow whichever employee row the master has current.
        child->setParent(master.get());
        // Before the master has rows the child shows nothing and cannot add.
        QVERIFY(child->Refresh());
        // The master has not been read yet: the child has no rows and refuses New.
        QCOMPARE(child->DataRows(), 0);
        QVERIFY(!child->commandAllowed(CmdNew));
        QVERIFY(master->Refresh());
        QCOMPARE(master->CurrentKey(), QStringLiteral("101"));
        // Refreshing the master re-reads the child for 101. Ordered by BirthDate, the dependant
        // born 13900505 comes first.
        QCOMPARE(child->DataRows(), 2);
        QCOMPARE(child->FieldText(1, 0), QStringLiteral("سارا"));
        // Moving the master to row 1 (employee 102) re-reads the child; it now holds 102's one
        // dependant.
        QVERIFY(master->setCurrentRow(1));
        QCOMPARE(child->DataRows(), 1);
        QCOMPARE(child->FieldText(1, 0), QStringLiteral("نيما"));
        // A new dependant belongs to the master's current employee.
        QVERIFY(child->AddNew());
        // No employee id is set on the new dependant; the save takes it from the master (checked
        // at 833).
        child->field(QStringLiteral("nameTakafol"))->setValue(QStringLiteral("آرش"));
        child->field(QStringLiteral("BirthDate"))->setValue(QStringLiteral("1401/02/03"));
        // The master cannot move while the child is editing.
        QVERIFY(!master->setCurrentRow(0));
        // The master refused to move while the child was in Add; saving the child ends that.
        QVERIFY2(child->Save(), qPrintable(child->lastError()));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT Personelid FROM Family WHERE nameTakafol = 'آرش'")).toLongLong(), 102);
        QCOMPARE(child->DataRows(), 2);
        // Back on 101 the child again shows 101's two dependants.
        QVERIFY(master->setCurrentRow(0));
        QCOMPARE(child->DataRows(), 2);
        // Deleting an employee that has dependants is refused with a message
        // when the database protects them; here they go with the employee.
        m_c->exec(QStringLiteral("DELETE FROM Family WHERE nameTakafol = 'آرش'"));
    }

    void comboWithoutArrowFindsItsTable()
    {
        DvEngine dv(*m_c);
        dv.TableName = QStringLiteral("personel");
        dv.addField(QStringLiteral("Personelid"));
        // Din names only a key column, with no lookup table. The engine still turns it into a
        // lookup.
        DvField &din = dv.addField(QStringLiteral("Din"), QStringLiteral("DataCombo"));
        // booldGroup is left empty in the seeded rows. Its lookup must not drop those rows from
        // the list.
        dv.addField(QStringLiteral("booldGroup"), QStringLiteral("DataCombo"));
        dv.SQLOrderBy = QStringLiteral("personel.Personelid");
        QVERIFY2(dv.Refresh(), qPrintable(dv.lastError()));
        QVERIFY(din.isLookup());
        QCOMPARE(din.Value().toInt(), 1);
        QCOMPARE(din.Text(), QStringLiteral("اسلام - شیعه"));
        // The combo offers every row of tblDin.
        QCOMPARE(din.comboRows().size(), m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM tblDin")).toInt());
        // No blood group: no text, and the row is not lost.
        QCOMPARE(dv.FieldText(2, 0), QString());
        // The list still counts every employee, even though the blood-group text is empty.
        QCOMPARE(dv.DataRows(), m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toInt());
    }

    void writesThroughProcedures()
    {
        // Procedures take the written columns in field order.
        QList<QVariantList> calls;
        // Registered under a name the view's InsertSPName points to, taking three values. in(1) to
        // in(3) are the written columns in field order. The callback returns the new PKSN.
        RegisterProcedure(QStringLiteral("tst_Family_Insert"), 3, [&](ProcedureCall &call) {
            calls << QVariantList{call.in(1), call.in(2), call.in(3)};
            return call.connection().scalar(QStringLiteral("INSERT INTO Family (Personelid, nameTakafol, BirthDate) VALUES (?, ?, ?) RETURNING PKSN"),
                                            {call.in(1), call.in(2), call.in(3)}).toInt();
        });
        // For an update the key PKSN comes first as in(1), then the written columns: in(3) is the
        // name and in(4) the date.
        RegisterProcedure(QStringLiteral("tst_Family_Update"), 4, [&](ProcedureCall &call) {
            calls << QVariantList{call.in(1), call.in(2), call.in(3), call.in(4)};
            call.connection().exec(QStringLiteral("UPDATE Family SET nameTakafol = ?, BirthDate = ? WHERE PKSN = ?"), {call.in(3), call.in(4), call.in(1)});
            return 0;
        });
        // A delete gets the key alone.
        RegisterProcedure(QStringLiteral("tst_Family_Delete"), 1, [&](ProcedureCall &call) {
            calls << QVariantList{call.in(1)};
            call.connection().exec(QStringLiteral("DELETE FROM Family WHERE PKSN = ?"), {call.in(1)});
            return 0;
        });
        DvEngine dv(*m_c);
        dv.TableName = QStringLiteral("Family");
        dv.InsertSPName = QStringLiteral("tst_Family_Insert");
        dv.UpdateSPName = QStringLiteral("tst_Family_Update");
        dv.DeleteSPName = QStringLiteral("tst_Family_Delete");
        // PKSN is the key; the procedure's return value fills it on insert.
        dv.addField(QStringLiteral("PKSN"), QString(), kAttrNotInGrid);
        dv.addField(QStringLiteral("Personelid"));
        dv.addField(QStringLiteral("nameTakafol"), QStringLiteral("TextBox"));
        dv.addField(QStringLiteral("BirthDate"), QStringLiteral("TextBox"), kAttrShamsiDate);
        // Employee 103 has no dependants, so the view starts empty.
        dv.setSQLWhere(QStringLiteral("Family.Personelid = ?"), {103});
        QList<int> afterSp;
        dv.onAfterSPExecute = [&](int kind, const QVariantList &) { afterSp << kind; };
        QVERIFY(dv.Refresh());
        QCOMPARE(dv.DataRows(), 0);
        QVERIFY(dv.AddNew());
        dv.field(QStringLiteral("Personelid"))->setValue(103);
        dv.field(QStringLiteral("nameTakafol"))->setValue(QStringLiteral("ليلا"));
        dv.field(QStringLiteral("BirthDate"))->setValue(QStringLiteral("1399/12/30"));
        QVERIFY2(dv.Save(), qPrintable(dv.lastError()));
        // The date reaches the procedure as bare digits, not as typed.
        QCOMPARE(calls.last(), QVariantList({103, QStringLiteral("ليلا"), QStringLiteral("13991230")}));
        // A value left out keeps its place: the procedure reads by position.
        QVERIFY(dv.AddNew());
        // No BirthDate is set this time. The call still gets three values, the last one empty, so
        // the positions do not shift.
        dv.field(QStringLiteral("Personelid"))->setValue(103);
        dv.field(QStringLiteral("nameTakafol"))->setValue(QStringLiteral("بي تاريخ"));
        calls.clear();
        QVERIFY2(dv.Save(), qPrintable(dv.lastError()));
        QCOMPARE(calls.last().size(), 3);
        QCOMPARE(calls.last().at(1).toString(), QStringLiteral("بي تاريخ"));
        QVERIFY(calls.last().at(2).toString().isEmpty());
        // The dateless row is removed directly, leaving one row after the Refresh.
        m_c->exec(QStringLiteral("DELETE FROM Family WHERE nameTakafol = ?"), {QStringLiteral("بي تاريخ")});
        QVERIFY(dv.Refresh());
        QVERIFY(dv.setCurrentRow(0));
        QCOMPARE(dv.DataRows(), 1);
        QVERIFY(!dv.CurrentKey().isEmpty());
        QVERIFY(dv.Edit());
        dv.field(QStringLiteral("nameTakafol"))->setValue(QStringLiteral("ليلي"));
        QVERIFY(dv.Save());
        // The update procedure got four values: the key and the three columns.
        QCOMPARE(calls.last().size(), 4);
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT nameTakafol FROM Family WHERE Personelid = 103")).toString(), QStringLiteral("ليلي"));
        const QString key = dv.CurrentKey();
        QVERIFY(dv.DeleteRecord());
        QCOMPARE(calls.last().size(), 1);
        // The delete procedure got the row's key, equal to CurrentKey() as text.
        QCOMPARE(calls.last().first().toString(), key);
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM Family WHERE Personelid = 103")).toInt(), 0);
        // onAfterSPExecute logged three kinds for the four procedure calls.
        QCOMPARE(afterSp, QList<int>({1, 1, 2}));
    }

    void threeLevelsFollowTheirMasters()
    {
        // 101 gets language 1 and 102 gets language 2.
        m_c->exec(QStringLiteral("INSERT INTO Personel_Language (PL_PersonelID, PL_LanguageID) VALUES (101, 1), (102, 2)"));
        const QVariant pl = m_c->scalar(QStringLiteral("SELECT PL_ID FROM Personel_Language WHERE PL_PersonelID = 101"));
        // 101's language row gets two skills, with LS ids 1 and 2.
        m_c->exec(QStringLiteral("INSERT INTO Personel_Language_Skill (PLS_PLID, PLS_LSID) VALUES (?, 1), (?, 2)"), {pl, pl});
        auto master = personnelView(*m_c);
        DvEngine languages(*m_c), skills(*m_c);
        languages.TableName = QStringLiteral("Personel_Language");
        languages.addField(QStringLiteral("PL_ID"), QString(), kAttrNotInGrid);
        languages.addField(QStringLiteral("PL_LanguageID"), QStringLiteral("DataCombo"));
        languages.setParent(master.get());
        skills.TableName = QStringLiteral("Personel_Language_Skill");
        skills.addField(QStringLiteral("PLS_LSID->LS_Title"), QStringLiteral("DataCombo"));
        skills.SQLOrderBy = QStringLiteral("Personel_Language_Skill.PLS_LSID");
        // Three levels: skills follow the current language row, which follows the current
        // employee.
        skills.setParent(&languages);
        QVERIFY(master->Refresh());
        QCOMPARE(languages.DataRows(), 1);
        QCOMPARE(skills.DataRows(), 2);
        // Ordered by PLS_LSID, row 1 is the skill with id 2.
        QCOMPARE(skills.FieldText(0, 1), QStringLiteral("نوشتن"));
        // Moving to 102 cascades: its one language row becomes current, and that row has no
        // skills.
        QVERIFY(master->setCurrentRow(1));
        QCOMPARE(languages.DataRows(), 1);
        QCOMPARE(skills.DataRows(), 0);
        // A skill added at the third level belongs to the second level's row.
        QVERIFY(skills.AddNew());
        skills.field(QStringLiteral("PLS_LSID"))->setValue(3);
        QVERIFY2(skills.Save(), qPrintable(skills.lastError()));
        QCOMPARE(m_c->scalar(QStringLiteral("SELECT l.PL_PersonelID FROM Personel_Language_Skill s JOIN Personel_Language l ON l.PL_ID = s.PLS_PLID WHERE s.PLS_LSID = 3")).toLongLong(), 102);
        // Clears the language rows so the table is as the seed left it.
        m_c->exec(QStringLiteral("DELETE FROM Personel_Language"));
    }

    void findTreatsLettersAlike()
    {
        auto dv = personnelView(*m_c);
        QVERIFY(dv->Refresh());
        // Typed with the Persian kaf and yeh; stored with the Arabic ones.
        QCOMPARE(dv->findRow(2, QStringLiteral("کریمی"), 0), 1);
        QCOMPARE(dv->findRow(2, QStringLiteral("کریمی"), 2), -1);
        // A computed column is searched too.
        QCOMPARE(dv->findRow(7, QStringLiteral("_ علی"), 0), 0);
        // A view fed a RowSet directly, with no table, searches its columns the same way: row 2 is
        // 103's family.
        DvEngine handed(*m_c);
        handed.setDataSource(m_c->rows(QStringLiteral("SELECT Personelid, PersonelFamily FROM personel ORDER BY Personelid")));
        QCOMPARE(handed.findRow(1, QStringLiteral("احمدی"), 0), 2);
    }

    void chainedJoins()
    {
        // The employee's city, and through the city its province.
        DvEngine dv(*m_c);
        dv.TableName = QStringLiteral("personel");
        // Joins city to personel and, below, Province to city. The second join reaches its table
        // through the first.
        dv.AddJoin(QStringLiteral("personel"), 3, QStringLiteral("city"), QStringLiteral("CityCode"), QStringLiteral("cityCode"));
        dv.AddJoin(QStringLiteral("city"), 1, QStringLiteral("Province"), QStringLiteral("ProvinceID"), QStringLiteral("ProvinceID"));
        dv.addField(QStringLiteral("Personelid"));
        dv.addField(QStringLiteral("CityCode->Cityname"), QStringLiteral("DataCombo"));
        // The field is qualified with city, so the province is looked up from the joined city's
        // ProvinceID.
        dv.addField(QStringLiteral("city.ProvinceID->Province.ProvinceName as province"));
        dv.SQLOrderBy = QStringLiteral("personel.Personelid");
        QVERIFY2(dv.Refresh(), qPrintable(dv.lastError()));
        QCOMPARE(dv.FieldText(2, 0), m_c->scalar(QStringLiteral("SELECT p.ProvinceName FROM city c JOIN Province p ON p.ProvinceID = c.ProvinceID WHERE c.cityCode = 1")).toString());
        // A column of a joined table is read-only. CityCode, a column of personel itself, can be
        // written.
        QVERIFY(!dv.field(QStringLiteral("province"))->writable()); // another table's column
        QVERIFY(dv.field(QStringLiteral("CityCode"))->writable());
    }

    void longListsArePaged()
    {
        {
            // The 1500 inserts run in one transaction. Family names are padded to four digits, so
            // text order follows the number.
            Transaction t(*m_c);
            for (int i = 0; i < 1500; ++i)
                m_c->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, CityCode) VALUES (?, ?, ?, 1)"),
                          {200000 + i, QStringLiteral("نام %1").arg(i), QStringLiteral("خانواده %1").arg(i, 4, 10, QLatin1Char('0'))});
            t.commit();
        }
        auto dv = personnelView(*m_c);
        dv->SQLOrderBy = QStringLiteral("personel.PersonelFamily DESC");
        QVERIFY(dv->Refresh());
        // 3 seeded employees plus 1500 added make 1503; the tests above removed 104, 105 and 150
        // again.
        QCOMPARE(dv->DataRows(), 1503);
        // Nothing but the first page is read until rows are looked at.
        QVERIFY(dv->FieldText(2, 0).startsWith(QStringLiteral("كريمي")) || dv->FieldText(2, 0).startsWith(QStringLiteral("خانواده")));
        // Row 1502, the last in descending order, holds the family name that sorts first
        // ascending.
        QCOMPARE(dv->FieldText(2, 1502), m_c->scalar(QStringLiteral("SELECT PersonelFamily FROM personel ORDER BY PersonelFamily ASC, Personelid ASC LIMIT 1")).toString());
        // Reads every row's id, reaching every page of the list.
        for (int i = 0; i < dv->DataRows(); ++i)
            QVERIFY(!dv->FieldText(0, i).isEmpty());
        // Every row in order, without holding them all.
        QString previous;
        // Sampling every 97th row, each family name must sort at or after the next one: the order
        // is descending throughout.
        for (int i = 0; i < dv->DataRows(); i += 97) {
            const QString f = dv->FieldText(2, i);
            if (!previous.isEmpty())
                QVERIFY(QString::compare(previous, f) >= 0);
            previous = f;
        }
        // Removes the 1500 rows so later counts see only the seed.
        m_c->exec(QStringLiteral("DELETE FROM personel WHERE Personelid >= 200000"));
    }

    // A view on a complete SELECT (report grids) takes the screen's
    // condition, the user's filter and the order like a table view.
    void selectViewTakesConditionFilterAndOrder()
    {
        // Counted before the three rows below are added.
        const int total = m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toInt();
        m_c->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, Status) VALUES "
                                 "(7101, 'الف', 'يك', 0), (7102, 'ب', 'دو', 0), (7103, 'پ', 'سه', 1)"));
        DvEngine dv(*m_c);
        // The SELECT ends with a semicolon, yet the view's own condition, filter and order are
        // still applied to it.
        dv.SqlSelect = QStringLiteral("SELECT Personelid, PersOnelName, Status FROM personel;");
        QVERIFY(dv.Refresh());
        QCOMPARE(dv.DataRows(), total + 3);
        dv.setSQLWhere(QStringLiteral("Status = ?"), {0});
        dv.SQLOrderBy = QStringLiteral("Personelid DESC");
        // Status = 0 and descending ids put 7102 first among the inactive rows.
        QVERIFY(dv.Refresh());
        const int inactive = m_c->scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Status = 0")).toInt();
        QCOMPARE(dv.DataRows(), inactive);
        QCOMPARE(dv.FieldValue(0, 0).toLongLong(), 7102);
        // The filter is added on top of the condition, so 7101 becomes the first row.
        dv.setFilter(QStringLiteral("Personelid < ?"), {7102});
        QVERIFY(dv.Refresh());
        QCOMPARE(dv.FieldValue(0, 0).toLongLong(), 7101);
        // Removes the three rows again.
        m_c->exec(QStringLiteral("DELETE FROM personel WHERE Personelid IN (7101, 7102, 7103)"));
    }

    // Display formats: amounts grouped by thousands in the grid's texts,
    // with or without decimals; what is no number shows as it is.
    void amountsShowGrouped_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("millions") << u"#,##0"_s << QVariant(1500000) << u"1,500,000"_s;
        // This older grouping pattern also groups every three digits.
        QTest::newRow("the old pattern") << u"##,#"_s << QVariant(qint64(12345678901)) << u"12,345,678,901"_s;
        QTest::newRow("below a thousand") << u"#,##0"_s << QVariant(999) << u"999"_s;
        QTest::newRow("negative") << u"#,##0"_s << QVariant(-2500) << u"-2,500"_s;
        // A number held as text is formatted too, padded to two decimals.
        QTest::newRow("decimals") << u"#,##0.00"_s << QVariant(u"1234.5"_s) << u"1,234.50"_s;
        // A format without decimals rounds 1234.5 up to 1,235.
        QTest::newRow("rounded to whole") << u"#,##0"_s << QVariant(1234.5) << u"1,235"_s;
        // Text that is no number is shown unchanged.
        QTest::newRow("a text") << u"#,##0"_s << QVariant(u"ندارد"_s) << u"ندارد"_s;
        // With an empty format the value is shown without grouping.
        QTest::newRow("no format") << QString() << QVariant(1500000) << u"1500000"_s;
    }

    void amountsShowGrouped()
    {
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        DvEngine dv(*m_c);
        // One column named Amount holding a single row with the test value. field(0) picks the
        // column by position.
        dv.setDataSource(RowSet{{u"Amount"_s}, {{value}}});
        dv.field(0)->Format = format;
        QCOMPARE(dv.FieldText(0, 0), shown);
    }

    void rowsHandedOverAreCopied()
    {
        DvEngine dv(*m_c);
        {
            RowSet rows = m_c->rows(QStringLiteral("SELECT Personelid, PersonelFamily FROM personel ORDER BY Personelid"));
            // rows goes out of scope at the brace. The checks below pass only if the view kept its
            // own rows.
            dv.setDataSource(rows);
        }
        QCOMPARE(dv.DataRows(), 3);
        QCOMPARE(dv.fieldCount(), 2);
        QCOMPARE(dv.FieldText(1, 2), QStringLiteral("احمدي"));
        // A view fed rows directly has no table to write to, so New is not allowed.
        QVERIFY(!dv.commandAllowed(CmdNew));
        // A complete SELECT with its own columns.
        DvEngine report(*m_c);
        // The LEFT JOIN keeps employees without dependants; COUNT gives them 0.
        report.SqlSelect = QStringLiteral("SELECT p.Personelid AS pid, COUNT(f.PKSN) AS children FROM personel p "
                                          "LEFT JOIN Family f ON f.Personelid = p.Personelid GROUP BY p.Personelid ORDER BY p.Personelid");
        QVERIFY(report.Refresh());
        QCOMPARE(report.DataRows(), 3);
        // Row 0 is 101, with its two seeded dependants.
        QCOMPARE(report.FieldValue(1, 0).toInt(), 2);
    }
};

// Runs the tests without a GUI application, since no widgets are created.
QTEST_GUILESS_MAIN(TestDvEngine)
#include "tst_dvengine.moc"
