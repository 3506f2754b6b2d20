// The database layer on a real installation (SQLite files, or the PostgreSQL
// server with PERSONNEL_TEST_ENGINE=pg): schema and migration, procedures,
// transactions, concurrent writers, provisioning, connections of the
// program, preferences, the action log and file storage.

#include "db/connection.h"
#include "db/procedures.h"
#include "db/provision.h"
#include "db/schema.h"
#include "db/server_date.h"
#include "db/textkey.h"
#include "security/password.h"
#include "session/connections.h"
#include "session/globals.h"
#include "session/preferences.h"
#include "session/workstation.h"
#include "tests/support/test_target.h"

#include <QTemporaryFile>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace Qt::StringLiterals;

// Runs each private slot as a Qt Test case against one installation that initTestCase builds and
// opens as three shared connections (security, common, personnel). Qt runs the slots in
// declaration order, so whatever one case leaves in those databases is seen by the cases after it.
// Most cases delete their own rows or restore what they changed, but some additions stay, such as
// the viewer user and the action-log rows. Log rows use a distinct UserID range in each case so
// that counts do not mix. Cases that need a database other than the shared ones build their own
// TestTarget, and cases that drive the process-wide Globals call resetGlobals so the program's
// connections do not carry over.
class TestDbCore : public QObject {
    Q_OBJECT

private:
    // Owns the test installation whose target() description the open() calls and the provisioning
    // functions all use; cleanupTestCase resets it last, after every connection into it has gone.
    std::unique_ptr<TestTarget> m_t;
    // Opened once in initTestCase and shared by every case, so each case sees the rows that
    // earlier cases left behind.
    std::unique_ptr<Connection> m_security, m_common, m_personnel;

    // Closes the main, common and security connections held in Globals and clears
    // SystemLocationSerial, so a later ConnectMain finds no location until a case sets one.
    void resetGlobals()
    {
        ProcessGlobals &g = Globals();
        CloseConnection(g.MainConnection);
        CloseConnection(g.CommonConnection);
        CloseConnection(g.SecurityConnection);
        g.SystemLocationSerial = 0;
    }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        m_security = m_t->open(DatabaseKind::Security);
        m_common = m_t->open(DatabaseKind::Common);
        m_personnel = m_t->open(DatabaseKind::Personnel);
        // Prints each message the code under test reports to the test log with a "message:"
        // prefix, and answers 0 to every one.
        SetMessageHandler([](const QString &text, int, const QString &) {
            qInfo().noquote() << "message:" << text;
            return 0;
        });
    }

    void cleanupTestCase()
    {
        // Globals is cleared first so its connections close before the member connections and then
        // the installation they point into are released.
        resetGlobals();
        m_security.reset();
        m_common.reset();
        m_personnel.reset();
        m_t.reset();
    }

    void schemaVersionsAreCurrent()
    {
        // A freshly initialised installation must leave all three databases at the newest version
        // the program knows.
        QCOMPARE(CurrentSchemaVersion(*m_security), LatestSchemaVersion(DatabaseKind::Security));
        QCOMPARE(CurrentSchemaVersion(*m_common), LatestSchemaVersion(DatabaseKind::Common));
        QCOMPARE(CurrentSchemaVersion(*m_personnel), LatestSchemaVersion(DatabaseKind::Personnel));
        // migrationKeepsData builds a personnel schema at latest - 1, so the latest version must
        // be at least 2 for that older version to exist.
        QVERIFY(LatestSchemaVersion(DatabaseKind::Personnel) >= 2);
        // Standard rows came with the schema.
        QVERIFY(m_personnel->scalar(QStringLiteral("SELECT COUNT(*) FROM KindHokm")).toInt() > 5);
        QVERIFY(m_common->scalar(QStringLiteral("SELECT COUNT(*) FROM uAccess")).toInt() > 0);
    }

    // Uses its own TestTarget so the shared personnel database stays at the latest version for the
    // other cases.
    void migrationKeepsData()
    {
        // A personnel database of the previous version with an employee in it.
        TestTarget other;
        auto c = other.target().connection(DatabaseKind::Personnel);
        c->CreateIfMissing = true;
        // On PostgreSQL the personnel database must exist before the connection opens, so it is
        // created through a connection to the server's "postgres" database; the SQLite path relies
        // on CreateIfMissing instead.
        if (other.target().engine == Engine::Postgres) {
            auto m = other.target().connection(DatabaseKind::Common);
            m->SQLDatabaseName = QStringLiteral("postgres");
            QVERIFY(m->OpenConnection());
            m->exec(QStringLiteral("CREATE DATABASE %1").arg(other.target().databaseName(DatabaseKind::Personnel)));
        }
        QVERIFY2(c->OpenConnection(), qPrintable(c->lastError()));
        const int latest = LatestSchemaVersion(DatabaseKind::Personnel);
        // Builds the schema as it was one version back, giving a real older database to migrate.
        CreateSchema(*c, DatabaseKind::Personnel, latest - 1);
        QCOMPARE(CurrentSchemaVersion(*c), latest - 1);
        c->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily) VALUES (?, ?, ?)"),
                {12345, QStringLiteral("علي"), QStringLiteral("كريمي")});
        // Before the decree log's version its rows could still be removed.
        c->exec(QStringLiteral("INSERT INTO _LOG_Ahkam (personelid, ahkamid) VALUES (12345, 1)"));
        // At the older version a DELETE on the decree log still succeeds; one row is then inserted
        // again so the migration has a log row it must keep.
        c->exec(QStringLiteral("DELETE FROM _LOG_Ahkam"));
        c->exec(QStringLiteral("INSERT INTO _LOG_Ahkam (personelid, ahkamid) VALUES (12345, 1)"));
        // The return value counts the version steps applied: 1 here for latest - 1 to latest, and
        // 0 later once the database is already current.
        QCOMPARE(MigrateSchema(*c, DatabaseKind::Personnel), 1);
        QCOMPARE(CurrentSchemaVersion(*c), latest);
        QCOMPARE(c->scalar(QStringLiteral("SELECT PersonelFamily FROM personel WHERE Personelid = 12345")).toString(), QStringLiteral("كريمي"));
        // Both tables can be queried after migration and start empty, while the employee row
        // inserted before it keeps its values.
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM ViewerSettings")).toInt(), 0);
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM HokmNumbers")).toInt(), 0);
        // ...and the migrated database keeps its log rows.
        QVERIFY_THROWS_EXCEPTION(DbError, c->exec(QStringLiteral("DELETE FROM _LOG_Ahkam")));
        QCOMPARE(c->scalar(QStringLiteral("SELECT COUNT(*) FROM _LOG_Ahkam")).toInt(), 1);
        QCOMPARE(MigrateSchema(*c, DatabaseKind::Personnel), 0);
        // A database newer than the program is refused, not downgraded.
        c->exec(QStringLiteral("UPDATE SchemaVersion SET Version = ?"), {latest + 1});
        QVERIFY_THROWS_EXCEPTION(DbError, MigrateSchema(*c, DatabaseKind::Personnel));
        c->Done();
    }

    // Checks that provisioning never replaces existing databases unless force is set, and that a
    // password is always required.
    void initRefusesToOverwrite()
    {
        TestTarget other;
        InitOptions o;
        o.adminPassword = QStringLiteral("first");
        provisioning::init(other.target(), o);
        {
            auto p = provisioning::open(other.target(), DatabaseKind::Personnel);
            p->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily) VALUES (1, 'a', 'b')"));
        }
        // One database each for security, common and personnel, giving 3.
        QCOMPARE(provisioning::existingDatabases(other.target()).size(), 3);
        try {
            // Without force a second init must throw a Duplicate DbError and leave the employee
            // row in place.
            provisioning::init(other.target(), o);
            QFAIL("init replaced existing databases");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::Kind::Duplicate);
        }
        {
            auto p = provisioning::open(other.target(), DatabaseKind::Personnel);
            QCOMPARE(p->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toInt(), 1);
        }
        // With force the databases are rebuilt, so the personnel table is empty again.
        o.force = true;
        provisioning::init(other.target(), o);
        auto p = provisioning::open(other.target(), DatabaseKind::Personnel);
        QCOMPARE(p->scalar(QStringLiteral("SELECT COUNT(*) FROM personel")).toInt(), 0);
        // An empty password is never accepted.
        o.adminPassword.clear();
        // An empty administrator password throws even though force is still set.
        QVERIFY_THROWS_EXCEPTION(DbError, provisioning::init(other.target(), o));
    }

    void adminPasswordIsHashed()
    {
        // The stored value must be an argon2id encoded hash that does not contain the plain
        // password.
        const QString hash = m_security->scalar(QStringLiteral("SELECT PasswordHash FROM Users WHERE UserID = 1")).toString();
        QVERIFY(hash.startsWith(QLatin1String("$argon2id$")));
        QVERIFY(!hash.contains(QLatin1String("admin-pass")));
        // The password is combined with the user ID string "1" before it is checked; changing the
        // case of a single letter must fail.
        QVERIFY(VerifyTransformedPassword(hash, TransformPassword(QStringLiteral("1"), QStringLiteral("admin-pass"))));
        QVERIFY(!VerifyTransformedPassword(hash, TransformPassword(QStringLiteral("1"), QStringLiteral("admin-pasS"))));
        provisioning::setPassword(m_t->target(), 1, QStringLiteral("changed"));
        const QString changed = m_security->scalar(QStringLiteral("SELECT PasswordHash FROM Users WHERE UserID = 1")).toString();
        QVERIFY(VerifyTransformedPassword(changed, TransformPassword(QStringLiteral("1"), QStringLiteral("changed"))));
        // Setting the password of a user ID with no Users row (77) throws instead of doing
        // nothing.
        QVERIFY_THROWS_EXCEPTION(DbError, provisioning::setPassword(m_t->target(), 77, QStringLiteral("x")));
        // Restores the original password so the installation ends this case as it started.
        provisioning::setPassword(m_t->target(), 1, QStringLiteral("admin-pass"));
    }

    void loginProcedures()
    {
        // CallSP takes the argument list by reference and appends the procedure's outputs after
        // the inputs: these two inputs grow to three entries, with the count at index 2.
        QVariantList count{19, QStringLiteral("1")};
        // A return of 0 means the call succeeded; a refusing procedure returns non-zero instead of
        // throwing.
        QCOMPARE(m_common->CallSP(QStringLiteral("_sp_Count_SystemLocation"), count), 0);
        QCOMPARE(count.size(), 3);
        QCOMPARE(count.at(2).toInt(), 1);

        QVariantList info{19, QStringLiteral("1")};
        QCOMPARE(m_common->CallSP(QStringLiteral("_sp_GetSystemLocationInfo"), info), 0);
        QCOMPARE(info.at(2).toInt(), 1);
        QVERIFY(!info.at(3).toString().isEmpty());

        QVariantList company{1};
        m_common->CallSP(QStringLiteral("_sp_GetCompanyID_A2"), company);
        QCOMPARE(company.at(2).toInt(), 1);

        // With one input, the output lands at index 1; 1001 is the company identifier that the log
        // cases later pass as their first argument.
        QVariantList identifier{1};
        m_common->CallSP(QStringLiteral("_sp_GetIdentifier"), identifier);
        QCOMPARE(identifier.at(1).toLongLong(), 1001);

        // A user registered nowhere: no location, and the single-location
        // procedure refuses.
        QVariantList none{19, QStringLiteral("4321")};
        m_common->CallSP(QStringLiteral("_sp_Count_SystemLocation"), none);
        QCOMPARE(none.at(2).toInt(), 0);
        QVariantList refused{19, QStringLiteral("4321")};
        QVERIFY(m_common->CallSP(QStringLiteral("_sp_GetSystemLocationInfo"), refused) != 0);

        // A second location for the administrator: two locations, and the
        // single-location procedure no longer answers.
        m_common->exec(QStringLiteral("INSERT INTO uSystemLocation (SystemLocationSN, SystemSN, CompanySn, SystemLocationNo, Sharh) VALUES (2, 1, 1, 2, 'b')"));
        m_common->exec(QStringLiteral("INSERT INTO uUserSystemLocation (UserID, SystemLocationSN, UserGroupSN) VALUES (1, 2, 1)"));
        QVariantList two{19, QStringLiteral("1")};
        m_common->CallSP(QStringLiteral("_sp_Count_SystemLocation"), two);
        QCOMPARE(two.at(2).toInt(), 2);
        QVariantList notOne{19, QStringLiteral("1")};
        QVERIFY(m_common->CallSP(QStringLiteral("_sp_GetSystemLocationInfo"), notOne) != 0);
        m_common->exec(QStringLiteral("DELETE FROM uUserSystemLocation WHERE SystemLocationSN = 2"));
        m_common->exec(QStringLiteral("DELETE FROM uSystemLocation WHERE SystemLocationSN = 2"));

        // Wrong argument counts are refused.
        QVariantList tooMany{1, 2, 3, 4};
        QVERIFY_THROWS_EXCEPTION(DbError, m_common->CallSP(QStringLiteral("_sp_GetIdentifier"), tooMany));
        QVariantList unknown;
        QVERIFY_THROWS_EXCEPTION(DbError, m_common->CallSP(QStringLiteral("_sp_NoSuchThing"), unknown));
    }

    void connectionInfo()
    {
        // The lookup grows the list to 11 entries; "main" finds the row whose stored name is
        // "Main", which is returned at index 3.
        QVariantList args{1, QStringLiteral("main")};
        m_common->CallSP(QStringLiteral("_sp_GetConnectionInfo"), args);
        QCOMPARE(args.size(), 11);
        QCOMPARE(args.at(3).toString(), QStringLiteral("Main"));
        QCOMPARE(args.at(4).toString(), m_t->target().databaseName(DatabaseKind::Personnel));
        QVERIFY(args.at(7).toInt() > 0);
        // A name with no connection row does not throw; it leaves the name field empty.
        QVariantList missing{1, QStringLiteral("Archive")};
        m_common->CallSP(QStringLiteral("_sp_GetConnectionInfo"), missing);
        QVERIFY(missing.at(3).toString().isEmpty());
    }

    void accessProcedures()
    {
        const int items = m_common->scalar(QStringLiteral("SELECT COUNT(*) FROM uAccess")).toInt();
        // One row per access item for user 1 at location 1; columns 1 to 4 are Enabled, Ins, Upd
        // and Del, and the administrator has every one of them set to 1.
        const RowSet rights = m_common->SPRecordset(QStringLiteral("_spv_SystemUserAccess"), {19, 1, 1});
        QCOMPARE(rights.size(), items);
        QCOMPARE(rights.columns, QStringList({u"Name"_s, u"Enabled"_s, u"Ins"_s, u"Upd"_s, u"Del"_s}));
        for (int r = 0; r < rights.size(); ++r)
            for (int c = 1; c <= 4; ++c)
                QCOMPARE(rights.value(r, c).toInt(), 1);
        // A view-only user.
        provisioning::UserOptions viewer;
        viewer.code = 25;
        viewer.name = QStringLiteral("بيننده");
        viewer.password = QStringLiteral("v");
        viewer.rights = QStringLiteral("1");
        provisioning::addUser(m_t->target(), viewer);
        const RowSet v = m_common->SPRecordset(QStringLiteral("_spv_SystemUserAccess"), {19, 25, 1});
        QCOMPARE(v.size(), items);
        QCOMPARE(v.value(0, QStringLiteral("Enabled")).toInt(), 1);
        QCOMPARE(v.value(0, QStringLiteral("Ins")).toInt() + v.value(0, QStringLiteral("Upd")).toInt() + v.value(0, QStringLiteral("Del")).toInt(), 0);
        // Adding the same user code a second time throws.
        QVERIFY_THROWS_EXCEPTION(DbError, provisioning::addUser(m_t->target(), viewer));
        // Every user at the location, the four rights in columns 5 to 8.
        const RowSet all = m_common->SPRecordset(QStringLiteral("_spv_SystemUserAccess_M"), {19, 1, 0});
        QCOMPARE(all.size(), 2 * items);
        QCOMPARE(all.columns.mid(5, 4), QStringList({u"Enable"_s, u"Ins"_s, u"Upd"_s, u"Del"_s}));
        QCOMPARE(all.value(0, 0).toInt(), 1);
        // A nonzero third argument keeps only that user's rows.
        const RowSet one = m_common->SPRecordset(QStringLiteral("_spv_SystemUserAccess_M"), {19, 1, 25});
        QCOMPARE(one.size(), items);
    }

    void registrationProcedures()
    {
        const int app = m_security->scalar(QStringLiteral("SELECT CompanyAppID FROM CompanyApp")).toInt();
        m_security->exec(QStringLiteral("INSERT INTO Users (UserID, UserName) VALUES (40, ?)"), {QStringLiteral("كاربر چهل")});
        // The user ID " 40 " and the end time "16:00:00 " carry stray spaces, and the access
        // string is in lower case; the view must show them trimmed and in upper case ("15F1").
        QVariantList add{QStringLiteral(" 40 "), app, 1, QStringLiteral("08:00:00"), QStringLiteral("16:00:00 "), QStringLiteral("15f1"), QStringLiteral("1010")};
        m_security->CallSP(QStringLiteral("AppUsers_Insert"), add);
        const RowSet r = m_security->rows(QStringLiteral("SELECT * FROM V_ZebUsers WHERE App = ? AND UserID = 40"), {app});
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.value(0, QStringLiteral("userEndTime")).toString(), QStringLiteral("16:00:00"));
        QCOMPARE(r.value(0, QStringLiteral("UserAccessString")).toString(), QStringLiteral("15F1"));
        QCOMPARE(r.value(0, QStringLiteral("userRights")).toString(), QStringLiteral("1010"));
        QCOMPARE(r.value(0, QStringLiteral("UserName")).toString(), QStringLiteral("كاربر چهل"));
        // The same registration twice.
        QVariantList again = add;
        try {
            m_security->CallSP(QStringLiteral("AppUsers_Insert"), again);
            QFAIL("duplicate registration accepted");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::Kind::Duplicate);
        }
        // End not after start.
        QVariantList badTimes{QStringLiteral("40"), app, 0, QStringLiteral("10:00:00"), QStringLiteral("10:00:00"), QString(), QString()};
        QVERIFY_THROWS_EXCEPTION(DbError, m_security->CallSP(QStringLiteral("Update_AppUsers"), badTimes));
        // The third argument, 0 here, becomes the registration's UserActive flag.
        QVariantList update{QStringLiteral("40"), app, 0, QStringLiteral("07:30:00"), QStringLiteral("23:59:59"), QStringLiteral("F"), QStringLiteral("0001")};
        m_security->CallSP(QStringLiteral("Update_AppUsers"), update);
        QCOMPARE(m_security->scalar(QStringLiteral("SELECT UserActive FROM AppUsers WHERE UserID = 40")).toInt(), 0);
        // A registration that is gone: the change is refused as a conflict.
        QVariantList gone{QStringLiteral("41"), app, 1, QStringLiteral("00:00:00"), QStringLiteral("23:59:59"), QString(), QString()};
        try {
            m_security->CallSP(QStringLiteral("Update_AppUsers"), gone);
            QFAIL("update of a missing registration reported success");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::Kind::Conflict);
        }
    }

    void companyNameAndLog()
    {
        // One empty slot is passed, and the procedure writes the company name into index 0; it
        // must equal the default InitOptions name used to build the installation.
        QVariantList name{QVariant()};
        m_personnel->CallSP(QStringLiteral("CompanyName"), name);
        QCOMPARE(name.at(0).toString(), InitOptions().companyName);
        // Index 1 is the UserID (3, a value no other case logs under) and index 5 is the caption;
        // the stored LogDate is text eight characters long.
        QVariantList log{1001, 3, QStringLiteral("Form"), QStringLiteral("7"), 2, QStringLiteral("ثبت حكم"), QStringLiteral("a"), QStringLiteral("b"), 0, QStringLiteral("0"), 1001};
        m_personnel->CallSP(QStringLiteral("_persLogs_Insert"), log);
        const RowSet r = m_personnel->rows(QStringLiteral("SELECT UserID, ObjectCaption, ActionCode, LogDate FROM _persLogs WHERE UserID = 3"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.value(0, 1).toString(), QStringLiteral("ثبت حكم"));
        QCOMPARE(r.value(0, 3).toString().size(), 8);
    }

    void failedProcedureLeavesNothing()
    {
        // Registers a one-argument procedure that inserts a row and then throws, to show that
        // CallSP undoes the procedure's own writes when it fails.
        RegisterProcedure(QStringLiteral("tst_HalfWay"), 1, [](ProcedureCall &call) -> int {
            call.connection().exec(QStringLiteral("INSERT INTO tFilterName (Name, UserID, DataViewID) VALUES (?, 99, 'dv')"), {call.text(1)});
            throw DbError(DbError::Kind::Procedure, QStringLiteral("stopped half-way"));
        });
        QVariantList args{QStringLiteral("first")};
        QVERIFY_THROWS_EXCEPTION(DbError, m_personnel->CallSP(QStringLiteral("tst_HalfWay"), args));
        // UserID 99 marks this case's rows, and nothing of the failed call remains.
        QCOMPARE(m_personnel->scalar(QStringLiteral("SELECT COUNT(*) FROM tFilterName WHERE UserID = 99")).toInt(), 0);
        // Inside an outer transaction only the procedure's own work goes.
        {
            Transaction outer(*m_personnel);
            m_personnel->exec(QStringLiteral("INSERT INTO tFilterName (Name, UserID, DataViewID) VALUES ('outer', 99, 'dv')"));
            QVariantList inner{QStringLiteral("inner")};
            QVERIFY_THROWS_EXCEPTION(DbError, m_personnel->CallSP(QStringLiteral("tst_HalfWay"), inner));
            outer.commit();
        }
        const RowSet r = m_personnel->rows(QStringLiteral("SELECT Name FROM tFilterName WHERE UserID = 99"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("outer"));
        // A constraint broken by a statement is reported by kind.
        try {
            // A NULL in the required Name column is reported as a Required DbError that carries a
            // message for the user.
            m_personnel->exec(QStringLiteral("INSERT INTO tFilterName (Name, UserID, DataViewID) VALUES (NULL, 1, 'dv')"));
            QFAIL("NULL accepted in a required column");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::Kind::Required);
            QVERIFY(!e.userMessage().isEmpty());
        }
        // Removes the remaining "outer" row so tFilterName ends this case as it started.
        m_personnel->exec(QStringLiteral("DELETE FROM tFilterName WHERE UserID = 99"));
    }

    void concurrentWritersDoNotCollide()
    {
        constexpr int perThread = 150;
        std::atomic<int> failures{0};
        // Each thread opens its own personnel connection instead of sharing m_personnel, and
        // counts failures in an atomic because both threads write to it.
        auto work = [&](int user) {
            auto c = m_t->open(DatabaseKind::Personnel);
            for (int i = 0; i < perThread; ++i) {
                QVariantList log{1001, user, QStringLiteral("Form"), QString::number(i), 1, QStringLiteral("x"), QString(), QString(), 0, QStringLiteral("0"), 1001};
                try {
                    c->CallSP(QStringLiteral("_persLogs_Insert"), log);
                } catch (const DbError &e) {
                    qWarning() << e.message();
                    ++failures;
                }
            }
        };
        // Users 501 and 502 keep these rows apart from the other log cases; each thread waits up
        // to 120000 ms, two minutes.
        QThread *a = QThread::create(work, 501);
        QThread *b = QThread::create(work, 502);
        a->start();
        b->start();
        QVERIFY(a->wait(120000));
        QVERIFY(b->wait(120000));
        delete a;
        delete b;
        QCOMPARE(failures.load(), 0);
        // 2 * 150 = 300 rows must arrive with 300 distinct LogIDs, so concurrent inserts never
        // reuse an ID.
        QCOMPARE(m_personnel->scalar(QStringLiteral("SELECT COUNT(*) FROM _persLogs WHERE UserID IN (501, 502)")).toInt(), 2 * perThread);
        QCOMPARE(m_personnel->scalar(QStringLiteral("SELECT COUNT(DISTINCT LogID) FROM _persLogs WHERE UserID IN (501, 502)")).toInt(), 2 * perThread);
    }

    void searchKeyColumnsMatchTheCode()
    {
        // Worked example: Arabic yeh and kaf become the Persian letters, the zero-width non-joiner
        // is dropped, and the mixed Persian and Arabic-Indic digits become 123, so the key is "علی
        // کاظمینیا 123ی", while UserName keeps the text as typed.
        const QString typed = QStringLiteral("علي كاظمي\u200Cنيا ۱۲٣ی");
        m_common->exec(QStringLiteral("INSERT INTO uUser (UserID, UserName) VALUES (77, ?)"), {typed});
        const QString stored = m_common->scalar(QStringLiteral("SELECT UserName FROM uUser WHERE UserID = 77")).toString();
        const QString key = m_common->scalar(QStringLiteral("SELECT UserName_key FROM uUser WHERE UserID = 77")).toString();
        QCOMPARE(stored, typed); // kept as typed
        QCOMPARE(key, SearchKey(typed));
        QCOMPARE(key, QStringLiteral("علی کاظمینیا 123ی"));
        // Found whichever letters the search is typed with.
        QCOMPARE(m_common->scalar(QStringLiteral("SELECT COUNT(*) FROM uUser WHERE UserName_key LIKE ?"),
                                  {QLatin1Char('%') + SearchKey(QStringLiteral("كاظمي")) + QLatin1Char('%')}).toInt(), 1);
        m_common->exec(QStringLiteral("DELETE FROM uUser WHERE UserID = 77"));
    }

    void serverDate()
    {
        ConnectionServerDate source(m_personnel.get());
        const auto d = source.serverCurrentDate();
        QVERIFY(d.has_value());
        // One day of slack allows for a server clock or time zone on the other side of midnight.
        QVERIFY(qAbs(d->daysTo(QDate::currentDate())) <= 1);
    }

    void makeConnectionReuseAndReplace()
    {
        // Starts from empty Globals so ConnectMain cannot reuse a connection from an earlier case.
        resetGlobals();
        ProcessGlobals &g = Globals();
        g.target = m_t->target();
        QTemporaryDir programFolder;
        g.programFolder = programFolder.path();
        QVERIFY(OpenCommonConnection());
        QVERIFY(OpenSecurityConnection());
        // No location yet: no main connection.
        QVERIFY(!ConnectMain());
        QVERIFY(!g.MainConnection);
        g.SystemLocationSerial = 1;
        QVERIFY(ConnectMain());
        Connection *first = g.MainConnection.get();
        // State() of 1 is what the case expects of an open connection.
        QVERIFY(first && first->State() == 1);
        QCOMPARE(GetCompanyName(), InitOptions().companyName);
        QCOMPARE(g.MainDatabaseName, m_t->target().databaseName(DatabaseKind::Personnel));
        // Unchanged data: the open connection is kept.
        QVERIFY(ConnectMain());
        QCOMPARE(g.MainConnection.get(), first);
        // A database that cannot be opened: the old connection stays usable.
        m_common->exec(QStringLiteral("UPDATE uConnection SET DatabaseName = ? WHERE SystemLocationSN = 1"), {QStringLiteral("nosuchdb")});
        QVERIFY(!ConnectMain());
        QCOMPARE(g.MainConnection.get(), first);
        QCOMPARE(g.MainConnection->State(), 1);
        // Changed data: replaced by a connection to the new place (a second
        // personnel database beside the first).
        const QString second = m_t->target().databaseName(DatabaseKind::Personnel) + QStringLiteral("_second");
        {
            // On PostgreSQL the second database is dropped first, so a run that stopped before
            // finishing does not break CREATE DATABASE.
            if (m_t->target().engine == Engine::Postgres) {
                auto m = m_t->target().connection(DatabaseKind::Common);
                m->SQLDatabaseName = QStringLiteral("postgres");
                QVERIFY(m->OpenConnection());
                m->exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(second));
                m->exec(QStringLiteral("CREATE DATABASE %1").arg(second));
            }
            auto c = m_t->target().connection(DatabaseKind::Personnel);
            c->SQLDatabaseName = second;
            c->CreateIfMissing = true;
            QVERIFY2(c->OpenConnection(), qPrintable(c->lastError()));
            // Without a version argument the schema is built at the latest version.
            CreateSchema(*c, DatabaseKind::Personnel);
        }
        m_common->exec(QStringLiteral("UPDATE uConnection SET DatabaseName = ? WHERE SystemLocationSN = 1"), {second});
        QVERIFY(ConnectMain());
        QVERIFY(g.MainConnection.get() != first);
        QCOMPARE(g.MainConnection->SQLDatabaseName, second);
        // Points the row back to the shared personnel database so later cases that look it up find
        // the usual one.
        m_common->exec(QStringLiteral("UPDATE uConnection SET DatabaseName = ? WHERE SystemLocationSN = 1"),
                       {m_t->target().databaseName(DatabaseKind::Personnel)});
        // A name with no connection data.
        QVERIFY(!MakeConnection(g.MainConnection, QStringLiteral("Archive")));
        QVERIFY(g.MainConnection);
        // The description file is written without the password.
        g.CommonConnection->SQLPassword = QStringLiteral("secret-password");
        g.CommonConnection->IniFileName = programFolder.filePath(QStringLiteral("personnelCommon.dbi"));
        QVERIFY(g.CommonConnection->SaveAllIniData());
        QFile ini(g.CommonConnection->IniFileName);
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QVERIFY(text.contains("Database="));
        QVERIFY(!text.contains("secret-password"));
        // Closes everything this case opened in Globals before the temporary folder goes.
        resetGlobals();
    }

    void preferences()
    {
        Connection &p = *m_personnel;
        // Starts from an empty table so only the rows below decide what ReadPreferences returns.
        p.exec(QStringLiteral("DELETE FROM Preferences"));
        const QString insert = QStringLiteral("INSERT INTO Preferences (PreferenceKey, PrefVarCharValue, PrefInt1Value, PrefState) VALUES (?, ?, ?, ?)");
        // Keys are matched without regard to case; for the two active NameEmza3 rows the value
        // read is "دوم", the one inserted second.
        p.exec(insert, {QStringLiteral("NAMEEMZA1"), QStringLiteral("احمد رضايي"), QVariant(), 1});
        // PrefState 0 counts as absent: SignatureName2 comes back empty and PreferenceText returns
        // its default "-".
        p.exec(insert, {QStringLiteral("NameEmza2"), QStringLiteral("غيرفعال"), QVariant(), 0});
        p.exec(insert, {QStringLiteral("nameemza3"), QStringLiteral("اول"), QVariant(), 1});
        p.exec(insert, {QStringLiteral("NameEmza3"), QStringLiteral("دوم"), QVariant(), 1});
        p.exec(insert, {QStringLiteral("AppName_personnel"), QStringLiteral("ZPERSONAL"), 101, 1});
        // 40000 is above 32767, so a value held in a signed 16-bit field would come back wrong.
        p.exec(insert, {QStringLiteral("PkMazForHaghPost"), QVariant(), 40000, 1});
        // The integer 1 is read as the text "1"; NewDecreeAlertDays has no row and comes back 0.
        p.exec(insert, {QStringLiteral("NoDate"), QVariant(), 1, 1});
        const SitePreferences s = ReadPreferences(p);
        QCOMPARE(s.SignatureName1, QStringLiteral("احمد رضايي"));
        QCOMPARE(s.SignatureName2, QString());
        QCOMPARE(s.SignatureName3, QStringLiteral("دوم"));
        QCOMPARE(s.SiteCode, QStringLiteral("ZPERSONAL"));
        QCOMPARE(s.PostAllowancePayItem, 40000); // not cut to 16 bits
        QCOMPARE(s.NewDecreeAlertDays, 0);
        QCOMPARE(s.ContractNoDate, QStringLiteral("1"));
        QCOMPARE(PreferenceNumber(p, QStringLiteral("appname_PERSONNEL")).toInt(), 101);
        QCOMPARE(PreferenceNumber(p, QStringLiteral("TasviehStatus"), 0).toInt(), 0);
        QCOMPARE(PreferenceText(p, QStringLiteral("NameEmza2"), QStringLiteral("-")).toString(), QStringLiteral("-"));
    }

    void logActionKinds_data()
    {
        QTest::addColumn<int>("kind");
        // kind is passed to LogAction, and code is the ActionCode expected in the stored row.
        QTest::addColumn<int>("code"); // 0: nothing logged
        QTest::addColumn<QString>("detail1");
        QTest::addColumn<QString>("detail2");
        // Kinds 0, 1 and 6 all log code 1 without Detail1, kind 3 logs code 3 without Detail2,
        // kind -1 logs code 4 with both details, and kind 5 logs nothing.
        QTest::newRow("0") << 0 << 1 << "" << "d2";
        QTest::newRow("1") << 1 << 1 << "" << "d2";
        QTest::newRow("6") << 6 << 1 << "" << "d2";
        QTest::newRow("2") << 2 << 2 << "d1" << "d2";
        QTest::newRow("3") << 3 << 3 << "d1" << "";
        QTest::newRow("-1") << -1 << 4 << "d1" << "d2";
        QTest::newRow("5") << 5 << 0 << "" << "";
    }

    void logActionKinds()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(QString, detail1);
        QFETCH(QString, detail2);
        ProcessGlobals &g = Globals();
        // LogAction writes through the main connection in Globals, so a fresh personnel connection
        // is put there and closed again once the row has been read through m_personnel.
        g.MainConnection = m_t->open(DatabaseKind::Personnel);
        // Gives each data row its own user, from 909 for kind -1 to 916 for kind 6, so rows from
        // other data rows or other cases never match the query.
        g.CurrentUserId = 900 + kind + 10;
        g.CompanyIdentifier = 1001;
        // LogAction returns true exactly when a row is written, that is when code is nonzero.
        QCOMPARE(LogAction(QStringLiteral("Form"), 12, kind, QStringLiteral("فرم"), QStringLiteral("d1"), QStringLiteral("d2")), code != 0);
        const RowSet r = m_personnel->rows(QStringLiteral("SELECT ActionCode, COALESCE(Detail1, ''), COALESCE(Detail2, ''), RecordKey FROM _persLogs WHERE UserID = ?"),
                                           {g.CurrentUserId});
        CloseConnection(g.MainConnection);
        if (code == 0) {
            QCOMPARE(r.size(), 0);
            return;
        }
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.value(0, 0).toInt(), code);
        QCOMPARE(r.value(0, 1).toString(), detail1);
        QCOMPARE(r.value(0, 2).toString(), detail2);
        // The integer record key 12 is stored as the text "12".
        QCOMPARE(r.value(0, 3).toString(), QStringLiteral("12"));
    }

    void storeFileInField()
    {
        Connection &p = *m_personnel;
        p.exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily) VALUES (5001, 'مريم', 'احمدي')"));
        // scalar returns the key generated by the RETURNING clause.
        const QVariant kind = p.scalar(QStringLiteral("INSERT INTO KindMadarek (MadrakName) VALUES ('شناسنامه') RETURNING KMID"));
        const QVariant pm = p.scalar(QStringLiteral("INSERT INTO PersonelMadarek (PersonelID, KindMadrakid) VALUES (5001, ?) RETURNING PMID"), {kind});
        QTemporaryFile file;
        QVERIFY(file.open());
        // A PNG file header, 3000 zero bytes and "end", so embedded zero bytes must survive the
        // round trip into the column.
        QByteArray bytes("\x89PNG\r\n\x1a\n");
        bytes.append(QByteArray(3000, '\0'));
        bytes.append("end");
        file.write(bytes);
        // Flushed so the file on disk holds every byte before StoreFileInField reads it by name.
        file.flush();
        QString message;
        // No row.
        QVERIFY(!StoreFileInField(p, QStringLiteral("PersonelMadarekScan"), file.fileName(), QStringLiteral("PersonelMadarekId"), pm.toLongLong(), QStringLiteral("Scan"), &message));
        QCOMPARE(message, QStringLiteral("ركوردي يافت نشد."));
        // One row.
        p.exec(QStringLiteral("INSERT INTO PersonelMadarekScan (PersonelMadarekId, FileName) VALUES (?, 'a')"), {pm});
        // With exactly one matching row the file's bytes are stored unchanged in the Scan column.
        QVERIFY(StoreFileInField(p, QStringLiteral("PersonelMadarekScan"), file.fileName(), QStringLiteral("PersonelMadarekId"), pm.toLongLong(), QStringLiteral("Scan"), &message));
        QCOMPARE(p.scalar(QStringLiteral("SELECT Scan FROM PersonelMadarekScan WHERE PersonelMadarekId = ?"), {pm}).toByteArray(), bytes);
        // Two rows: nothing changes.
        p.exec(QStringLiteral("INSERT INTO PersonelMadarekScan (PersonelMadarekId, FileName) VALUES (?, 'b')"), {pm});
        message.clear();
        // Two matching rows are refused with the record-count message: the first row keeps the
        // bytes stored before and the second stays NULL, giving one NULL.
        QVERIFY(!StoreFileInField(p, QStringLiteral("PersonelMadarekScan"), file.fileName(), QStringLiteral("PersonelMadarekId"), pm.toLongLong(), QStringLiteral("Scan"), &message));
        QCOMPARE(message, QStringLiteral("اشكال در تعداد ركورد."));
        QCOMPARE(p.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonelMadarekScan WHERE Scan IS NULL")).toInt(), 1);
        // Blank path, and names that are not plain names.
        QVERIFY(!StoreFileInField(p, QStringLiteral("PersonelMadarekScan"), QStringLiteral("  "), QStringLiteral("PersonelMadarekId"), pm.toLongLong(), QStringLiteral("Scan"), &message));
        message.clear();
        // A table name holding a second statement is refused with a message, and the employee row
        // it names is still there.
        QVERIFY(!StoreFileInField(p, QStringLiteral("personel; DROP TABLE personel"), file.fileName(), QStringLiteral("Personelid"), 5001, QStringLiteral("Scan"), &message));
        QVERIFY(!message.isEmpty());
        QCOMPARE(p.scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = 5001")).toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDbCore)
#include "tst_db_core.moc"
