// Backups as an administrator takes them: personnel-admin backup while a
// clerk goes on saving, restore into an empty place, the archives a restore
// must refuse, and the move of SQLite data to the server. Every comparison
// reads the tables with this test's own queries.

#include "db/connection.h"
#include "tests/support/adminrun.h"
#include "tests/support/test_target.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <sys/stat.h>
#include <thread>

namespace {

using Run = AdminRun;

Run admin(const QStringList &args, const QByteArray &input = QByteArray()) { return RunAdmin(args, input); }

// Builds the target arguments that every personnel-admin call in this test appends: a SQLite
// target is named by its folder, and a server target by the connection string from
// PERSONNEL_TEST_PG followed by " dbprefix=" and the target's prefix.
QStringList where(const DatabaseTarget &t)
{
    if (t.engine == Engine::Sqlite)
        return {QStringLiteral("--sqlite"), t.folder};
    return {QStringLiteral("--postgres"), qEnvironmentVariable("PERSONNEL_TEST_PG") + QStringLiteral(" dbprefix=") + t.prefix};
}

// The three databases of one installation, in the order the whole-database comparisons and the
// copy check walk them.
const DatabaseKind kKinds[] = {DatabaseKind::Security, DatabaseKind::Common, DatabaseKind::Personnel};

// Lists the user tables of the open database, sorted by name, so that two databases can be
// compared with one list comparison. On SQLite the internal sqlite_ tables are left out. On the
// server only base tables of the current schema are counted, so views are not listed.
QStringList tablesOf(Connection &c)
{
    const QString sql = c.engine() == Engine::Sqlite
        ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name")
        : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
                         "AND table_type = 'BASE TABLE' ORDER BY table_name");
    QStringList names;
    QSqlQuery q = c.exec(sql);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// Every row of a table as text, sorted.
QStringList rowsOf(Connection &c, const QString &table)
{
    // The table name is double-quoted so that mixed-case names such as Initial are read as they
    // are stored. The result is sorted afterwards, so row order in storage never affects a
    // comparison.
    QSqlQuery q = c.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
    QStringList rows;
    while (q.next()) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        rows << values.join(QLatin1Char('|'));
    }
    rows.sort();
    return rows;
}

// personnel-admin stopped as a kill would stop it at a named point of its run.
int runKilledAt(const QString &point, const QStringList &args)
{
    // Sets PERSONNEL_DRILL_KILL_AT in a copy of the system environment, so the child stops at that
    // point of its run and the rest of its environment stays as it was.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PERSONNEL_DRILL_KILL_AT"), point);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(PERSONNEL_ADMIN_BIN), args);
    // After five minutes with no end, -2 is returned. A crash exit, which is how the stop at the
    // named point shows, returns -1. Otherwise the plain exit code is returned, so a run that
    // ended normally cannot be confused with a killed one.
    if (!p.waitForFinished(300000))
        return -2;
    return p.exitStatus() == QProcess::CrashExit ? -1 : p.exitCode();
}

// What "personnel-admin checksums" says of a target: every table's rows and sum.
QString checksumsOf(const DatabaseTarget &t)
{
    const AdminRun r = RunAdmin(QStringList{QStringLiteral("checksums")} << where(t));
    // On failure the error text itself is returned, so a comparison of two checksum reports fails
    // and shows why, instead of passing on two empty strings.
    return r.code == 0 ? r.out : QStringLiteral("checksums failed: ") + r.err;
}

// Work a killed run may leave: the staging folder and the backups' and
// restores' work folders.
QStringList leftovers(const QString &folder)
{
    // QDir::Hidden is needed because both patterns start with a dot. Only folders are listed, so a
    // stray file with such a name is not counted.
    return QDir(folder).entryList({QStringLiteral(".restore-staging"), QStringLiteral(".personnel-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Reports whether a restore created anything in the target.
bool anyDatabase(const DatabaseTarget &t)
{
    // For SQLite this means any *.sqlite file in the folder.
    if (t.engine == Engine::Sqlite)
        return !QDir(t.folder).entryList({QStringLiteral("*.sqlite")}, QDir::Files).isEmpty();
    // For the server, the check connects to the maintenance database postgres and counts the
    // databases whose names start with the prefix and an underscore. If that connection fails, the
    // answer is false.
    auto c = t.connection(DatabaseKind::Common);
    c->SQLDatabaseName = QStringLiteral("postgres");
    if (!c->OpenConnection())
        return false;
    // The backslash escapes the underscore, which is a wildcard in LIKE. With prefix t1, the
    // pattern matches t1_personnel but not t10_personnel.
    return c->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname LIKE ?"), {t.prefix + QStringLiteral("\\_%")}).toInt() > 0;
}

// Each batch of the clerk: five employees and the company's name, in one
// transaction.
constexpr qint64 kFirstClerkId = 500000;
// Each batch writes five rows but reserves ten ids, so an id maps back to its batch by integer
// division.
constexpr int kBatchRows = 5;

// Batch b inserts ids kFirstClerkId + 10b through +10b+4 (batch 2 gives 500020 to 500024) and sets
// CompanyName to the batch's label. All six statements commit together, which is what lets a
// consistent backup hold either all of a batch or none of it.
void clerkBatch(Connection &c, int batch)
{
    Transaction t(c);
    for (int k = 0; k < kBatchRows; ++k)
        c.exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily) VALUES (?, ?, ?)"),
               {kFirstClerkId + batch * 10 + k, QStringLiteral("كارمند"), QStringLiteral("دسته %1").arg(batch)});
    c.exec(QStringLiteral("UPDATE Initial SET CompanyName = ?"), {QStringLiteral("دسته %1").arg(batch)});
    t.commit();
}

} // namespace

// Runs the backup, restore and copy checks of personnel-admin against one shared installation that
// initTestCase seeds with demo data. QtTest runs the slots in the order they are declared.
// refusals writes good.tgz into m_files, and the later slots check that the file exists and then
// use it, so they depend on that order.
class TestBackup : public QObject {
    Q_OBJECT

    std::unique_ptr<TestTarget> m_t;
    // Holds every archive the tests write and is removed with the test object.
    QTemporaryDir m_files;

    // Gives the path of an archive named name inside the temporary folder.
    QString archive(const QString &name) const { return m_files.filePath(name); }

private Q_SLOTS:
    // Prepares the shared installation: the temporary folder must exist, the target is
    // initialised, and demo fills it with 40 employees. backupWhileAClerkSaves counts on those 40
    // rows.
    void initTestCase()
    {
        REQUIRE_TEST_TARGET();
        QVERIFY(m_files.isValid());
        m_t = std::make_unique<TestTarget>();
        m_t->init();
        const Run demo = admin(QStringList{QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("40")} << where(m_t->target()));
        QVERIFY2(demo.code == 0, qPrintable(demo.err));
    }

    // Drops the shared target at the end of the run, before the test object and its temporary
    // folder go.
    void cleanupTestCase() { m_t.reset(); }

    // A clerk saves batch after batch while the backup runs; the restored
    // databases are the originals as one moment saw them.
    void backupWhileAClerkSaves()
    {
        // stop ends the clerk's loop. batches holds the number of the last committed batch, which
        // the main thread reads while the clerk runs.
        std::atomic<bool> stop{false};
        std::atomic<int> batches{0};
        QString clerkError;
        const DatabaseTarget target = m_t->target();
        // The clerk works on a connection it opens itself, on its own thread. It stops on stop, on
        // an error, or after 899 batches, so its ids stay below 508995.
        std::thread clerk([&] {
            try {
                auto c = provisioning::open(target, DatabaseKind::Personnel, false);
                for (int batch = 1; !stop && batch < 900; ++batch) {
                    clerkBatch(*c, batch);
                    batches = batch;
                }
            } catch (const DbError &e) {
                clerkError = e.message();
            }
        });
        // The backup starts only once at least three batches are committed, which is what makes
        // the lower bound k >= 3 below hold. It also starts if the clerk has already failed, so
        // the test does not wait forever.
        while (batches < 3 && clerkError.isEmpty())
            QThread::msleep(5);
        const Run backup = admin(QStringList{QStringLiteral("backup"), archive(QStringLiteral("live.tgz"))} << where(target));
        // Read after the backup has returned and before the clerk is stopped, this is an upper
        // bound for the last batch the archive can hold.
        const int duringBackup = batches;
        stop = true;
        clerk.join();
        QVERIFY2(clerkError.isEmpty(), qPrintable(clerkError));
        QVERIFY2(backup.code == 0, qPrintable(backup.err));
        // The archive must be readable and writable by its owner only, with no group or other bits
        // set.
        QVERIFY(QFileInfo(archive(QStringLiteral("live.tgz"))).permissions() == (QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser));

        // A fresh, empty target that receives the restore.
        TestTarget copy;
        const Run restore = admin(QStringList{QStringLiteral("restore"), archive(QStringLiteral("live.tgz"))} << where(copy.target()));
        QVERIFY2(restore.code == 0, qPrintable(restore.err));

        auto source = m_t->open(DatabaseKind::Personnel);
        auto restored = copy.open(DatabaseKind::Personnel);
        // Whole batches only, the first k of them, and the company name of the k-th.
        QSqlQuery q = restored->exec(QStringLiteral("SELECT Personelid FROM personel WHERE Personelid >= ? ORDER BY Personelid"), {kFirstClerkId});
        QMap<int, int> perBatch;
        while (q.next())
            ++perBatch[int((q.value(0).toLongLong() - kFirstClerkId) / 10)];
        // k is the highest batch present in the restore, or 0 when no clerk row came back.
        const int k = perBatch.isEmpty() ? 0 : perBatch.lastKey();
        QVERIFY2(k >= 3 && k <= duringBackup, qPrintable(QStringLiteral("k %1, during %2").arg(k).arg(duringBackup)));
        // Each batch up to k must be complete with five rows. A missing or partial batch below k
        // would mean the backup did not see one moment.
        for (int b = 1; b <= k; ++b)
            QCOMPARE(perBatch.value(b), kBatchRows);
        // The company name must carry the label of batch k, the same batch as the last complete
        // set of rows. This holds only because the backup saw both tables at the same moment.
        QCOMPARE(restored->scalar(QStringLiteral("SELECT CompanyName FROM Initial")).toString(), QStringLiteral("دسته %1").arg(k));

        // Every other row as it is in the original.
        for (DatabaseKind kind : kKinds) {
            auto a = m_t->open(kind);
            auto b = copy.open(kind);
            const QStringList tables = tablesOf(*a);
            QCOMPARE(tablesOf(*b), tables);
            for (const QString &table : tables) {
                // personel and Initial are left out of this loop because the clerk kept changing
                // them after the backup. They are checked on their own above and below.
                if (kind == DatabaseKind::Personnel && (table.compare(QLatin1String("personel"), Qt::CaseInsensitive) == 0
                                                        || table.compare(QLatin1String("Initial"), Qt::CaseInsensitive) == 0))
                    continue;
                QVERIFY2(rowsOf(*a, table) == rowsOf(*b, table), qPrintable(table));
            }
        }
        // Deleting from the source the batches after k leaves it at the archive's moment. With k =
        // 5, ids from 500060 up are deleted.
        source->exec(QStringLiteral("DELETE FROM personel WHERE Personelid >= ?"), {kFirstClerkId + (k + 1) * 10});
        QCOMPARE(rowsOf(*restored, QStringLiteral("personel")), rowsOf(*source, QStringLiteral("personel")));
        // At least the 40 demo employees plus three batches of five, so 55 rows.
        QVERIFY(rowsOf(*restored, QStringLiteral("personel")).size() >= 40 + 3 * kBatchRows);
        // The program can log in on what was restored.
        const Run login = admin(QStringList{QStringLiteral("user"), QStringLiteral("verify"), QStringLiteral("1"), QStringLiteral("--password-stdin")}
                                    << where(copy.target()),
                                "admin-pass\n");
        QVERIFY2(login.code == 0, qPrintable(login.err));
    }

    // Each row names a kind of damage and the text that the refusal's error output must contain.
    void refusals_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("said");
        QTest::newRow("a byte changed") << QStringLiteral("flip") << QStringLiteral("damaged");
        QTest::newRow("cut short") << QStringLiteral("cut") << QStringLiteral("damaged");
        QTest::newRow("a database file changed") << QStringLiteral("member") << QStringLiteral("does not match its checksum");
        QTest::newRow("schema of a newer program") << QStringLiteral("schema") << QStringLiteral("newer program");
        QTest::newRow("archive of a newer program") << QStringLiteral("format") << QStringLiteral("newer program");
        QTest::newRow("not an archive") << QStringLiteral("text") << QStringLiteral("damaged");
    }

    // A restore that must not happen leaves the target as it was.
    void refusals()
    {
        QFETCH(QString, damage);
        QFETCH(QString, said);
        // good.tgz is made once by the first data row and reused by the other rows and by the
        // later tests.
        const QString good = archive(QStringLiteral("good.tgz"));
        if (!QFile::exists(good)) {
            const Run b = admin(QStringList{QStringLiteral("backup"), good} << where(m_t->target()));
            QVERIFY2(b.code == 0, qPrintable(b.err));
        }
        const QString bad = archive(QStringLiteral("bad-%1.tgz").arg(damage));
        // QFile::copy does not overwrite an existing file, so a file left from an earlier run is
        // removed first.
        QFile::remove(bad);
        QVERIFY(QFile::copy(good, bad));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        if (damage == QLatin1String("flip")) {
            // XOR with the non-zero 0x5a always changes the middle byte, so the archive's checksum
            // can no longer match.
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
        } else if (damage == QLatin1String("cut")) {
            // Keeps the first two thirds: a 3000-byte archive becomes 2000 bytes.
            bytes.truncate(bytes.size() * 2 / 3);
        } else if (damage == QLatin1String("text")) {
            bytes = "just some text\n";
        } else {
            // Unpacked and packed again with tar, one thing changed.
            QTemporaryDir dir;
            // The other kinds of damage are made inside a valid archive. It is unpacked, one
            // member is changed, and it is packed again, so the archive itself stays well formed.
            QCOMPARE(QProcess::execute(QStringLiteral("tar"), {QStringLiteral("-xzf"), bad, QStringLiteral("-C"), dir.path()}), 0);
            if (damage == QLatin1String("member")) {
                // Takes the first file whose name starts with "personnel." and appends one byte to
                // it, so the file no longer matches its manifest entry.
                const QString member = QDir(dir.path()).entryList({QStringLiteral("personnel.*")}).value(0);
                QFile m(dir.filePath(member));
                QVERIFY(m.open(QIODevice::Append));
                m.write("x");
            } else {
                QFile m(dir.filePath(QStringLiteral("manifest.json")));
                QVERIFY(m.open(QIODevice::ReadOnly));
                QJsonObject root = QJsonDocument::fromJson(m.readAll()).object();
                m.close();
                if (damage == QLatin1String("format")) {
                    // An archive format number the program cannot know.
                    root.insert(QStringLiteral("archiveVersion"), 99);
                } else {
                    // Raises the schema version of the manifest's last database entry and writes
                    // the array back into the root object.
                    QJsonArray dbs = root.value(QStringLiteral("databases")).toArray();
                    QJsonObject last = dbs.last().toObject();
                    last.insert(QStringLiteral("schemaVersion"), 99);
                    dbs.replace(dbs.size() - 1, last);
                    root.insert(QStringLiteral("databases"), dbs);
                }
                QVERIFY(m.open(QIODevice::WriteOnly | QIODevice::Truncate));
                m.write(QJsonDocument(root).toJson());
            }
            QStringList members = QDir(dir.path()).entryList(QDir::Files);
            // Packs with -C into the folder so that the members keep bare names, as in the
            // original archive.
            QCOMPARE(QProcess::execute(QStringLiteral("tar"), QStringList{QStringLiteral("-czf"), bad, QStringLiteral("-C"), dir.path()} << members), 0);
            // tar replaced the file, so f is reopened to read the repacked bytes. The common write
            // below then puts back exactly those bytes.
            f.close();
            QVERIFY(f.open(QIODevice::ReadWrite));
            bytes = f.readAll();
        }
        // Truncates before writing. Without that, a shorter replacement such as the plain text
        // would leave the old tail behind it.
        f.resize(0);
        f.seek(0);
        f.write(bytes);
        f.close();

        TestTarget empty;
        // --force is given and the target is empty, so the refusal can only come from the archive
        // itself, not from a target that already holds data.
        const Run r = admin(QStringList{QStringLiteral("restore"), bad, QStringLiteral("--force")} << where(empty.target()));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        // A refused restore must not have created any database in the target.
        QVERIFY(!anyDatabase(empty.target()));
    }

    // A database file damaged inside the archive whose manifest was made to
    // match it (size and checksum): the structure check refuses it, and the
    // target gets nothing.
    void damagedDatabaseWithAMatchingManifest()
    {
        if (m_t->target().engine != Engine::Sqlite)
            QSKIP("the server rebuilds its databases from a dump");
        const QString good = archive(QStringLiteral("good.tgz"));
        QVERIFY(QFile::exists(good));
        QTemporaryDir dir;
        QCOMPARE(QProcess::execute(QStringLiteral("tar"), {QStringLiteral("-xzf"), good, QStringLiteral("-C"), dir.path()}), 0);
        QFile member(dir.filePath(QStringLiteral("personnel.sqlite")));
        QVERIFY(member.open(QIODevice::ReadWrite));
        // The page is overwritten in place, so the file keeps its size and the manifest's size
        // still matches. Only the checksum has to be made to agree.
        const qint64 size = member.size();
        // A whole page in the middle of the file overwritten.
        member.seek((size / 2) / 4096 * 4096);
        member.write(QByteArray(4096, char(0x5a)));
        member.close();
        QProcess sum;
        // BLAKE2b with a 256-bit digest prints 64 hex characters and then the file name. The first
        // field, taken next, is the digest.
        sum.start(QStringLiteral("b2sum"), {QStringLiteral("-l"), QStringLiteral("256"), member.fileName()});
        QVERIFY(sum.waitForFinished());
        const QString checksum = QString::fromLatin1(sum.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
        QCOMPARE(checksum.size(), 64);
        QFile m(dir.filePath(QStringLiteral("manifest.json")));
        QVERIFY(m.open(QIODevice::ReadOnly));
        QJsonObject root = QJsonDocument::fromJson(m.readAll()).object();
        m.close();
        QJsonArray dbs = root.value(QStringLiteral("databases")).toArray();
        for (int i = 0; i < dbs.size(); ++i) {
            QJsonObject d = dbs.at(i).toObject();
            // Only the entry for personnel.sqlite gets the new checksum. The other databases keep
            // their true entries.
            if (d.value(QStringLiteral("file")).toString() == QLatin1String("personnel.sqlite")) {
                d.insert(QStringLiteral("blake2b"), checksum);
                dbs.replace(i, d);
            }
        }
        root.insert(QStringLiteral("databases"), dbs);
        QVERIFY(m.open(QIODevice::WriteOnly | QIODevice::Truncate));
        m.write(QJsonDocument(root).toJson());
        m.close();
        const QString bad = archive(QStringLiteral("bad-page.tgz"));
        QCOMPARE(QProcess::execute(QStringLiteral("tar"), QStringList{QStringLiteral("-czf"), bad, QStringLiteral("-C"), dir.path()}
                                                              << QDir(dir.path()).entryList(QDir::Files)),
                 0);
        TestTarget empty;
        const Run r = admin(QStringList{QStringLiteral("restore"), bad} << where(empty.target()));
        QCOMPARE(r.code, 1);
        // Refused by the check of the file's structure, not its checksum.
        QVERIFY2(!r.err.contains(QLatin1String("checksum")) && (r.err.contains(QLatin1String("not sound")) || r.err.contains(QLatin1String("malformed"))),
                 qPrintable(r.err));
        QVERIFY(!anyDatabase(empty.target()));
        // Whatever the failed restore unpacked or staged must also be gone.
        QVERIFY(leftovers(empty.target().folder).isEmpty());
    }

    // A target with databases is replaced only when asked to.
    void existingTargetOnlyWithForce()
    {
        const QString good = archive(QStringLiteral("good.tgz"));
        QVERIFY(QFile::exists(good));
        auto before = m_t->open(DatabaseKind::Personnel);
        // A row that exists only after the backup, so it shows whether the restore replaced the
        // database.
        before->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily) VALUES (777777, 'بعد', 'از پشتيبان')"));
        const Run refused = admin(QStringList{QStringLiteral("restore"), good} << where(m_t->target()));
        QCOMPARE(refused.code, 1);
        QVERIFY2(refused.err.contains(QLatin1String("--force")), qPrintable(refused.err));
        // The refused restore left the database untouched, and the row is still there.
        QCOMPARE(before->scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = 777777")).toInt(), 1);
        // This test's connection is closed before the forced restore replaces the database.
        before.reset();
        const Run forced = admin(QStringList{QStringLiteral("restore"), good, QStringLiteral("--force")} << where(m_t->target()));
        QVERIFY2(forced.code == 0, qPrintable(forced.err));
        auto after = m_t->open(DatabaseKind::Personnel);
        // The forced restore brought back the archive's state, which has no row 777777.
        QCOMPARE(after->scalar(QStringLiteral("SELECT COUNT(*) FROM personel WHERE Personelid = 777777")).toInt(), 0);
    }

    // SQLite files to the server: every row, keys and identities kept.
    void copyToServer()
    {
        if (!TestTarget::wantsPostgres())
            QSKIP("the move to the server runs with the server tests");
        // A separate SQLite installation with its own demo data is the source. The server target
        // receives the copy.
        TestTarget files(Engine::Sqlite);
        files.init();
        const Run demo = admin(QStringList{QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("25")} << where(files.target()));
        QVERIFY2(demo.code == 0, qPrintable(demo.err));
        {
            auto p = files.open(DatabaseKind::Personnel);
            // A non-ASCII family name together with a NULL column checks that text and NULL both
            // cross over as they are.
            p->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily, Body) VALUES (4711, 'نرگس', 'کاظمی‌نژاد', NULL)"));
            // The length 4 is passed explicitly because the literal starts with a NUL byte.
            // Without it the value would be cut at that byte, and the zero and high bytes would
            // not be tested.
            p->exec(QStringLiteral("INSERT INTO Preferences (PreferenceKey, prefArm) VALUES ('logo', ?)"), {QByteArray("\x00\x01\xfe\xff", 4)});
        }
        TestTarget server(Engine::Postgres);
        const Run copy = admin(QStringList{QStringLiteral("copy"), QStringLiteral("--from-sqlite"), files.target().folder, QStringLiteral("--to-postgres"),
                                           qEnvironmentVariable("PERSONNEL_TEST_PG") + QStringLiteral(" dbprefix=") + server.target().prefix});
        QVERIFY2(copy.code == 0, qPrintable(copy.err));
        QVERIFY(!copy.out.contains(QLatin1String("DIFFERS")));
        int tables = 0;
        for (DatabaseKind kind : kKinds) {
            auto a = files.open(kind);
            auto b = server.open(kind);
            for (const QString &table : tablesOf(*a)) {
                const int rows = a->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table)).toInt();
                // Every table must hold the same number of rows on the server as in the SQLite
                // files.
                QCOMPARE(b->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), rows);
                // The copy's report must have a line for each table with the kind's name, the
                // table in lower case, the same row count on both sides of "->" and "ok".
                QVERIFY2(copy.out.contains(QRegularExpression(QStringLiteral("\\n%1\\.%2 +%3 \\S+ -> +%3 \\S+ ok\\n").arg(DatabaseKindName(kind), table.toLower()).arg(rows))),
                         qPrintable(table));
                ++tables;
            }
        }
        // Guards against a comparison that passes only because few or no tables were found.
        QVERIFY(tables > 100);
        auto p = server.open(DatabaseKind::Personnel);
        const RowSet r = p->rows(QStringLiteral("SELECT PersonelFamily, Body FROM personel WHERE Personelid = 4711"));
        QCOMPARE(r.value(0, 0).toString(), QStringLiteral("کاظمی‌نژاد"));
        QVERIFY(r.value(0, 1).isNull());
        QCOMPARE(p->scalar(QStringLiteral("SELECT prefArm FROM Preferences WHERE PreferenceKey = 'logo'")).toByteArray(), QByteArray("\x00\x01\xfe\xff", 4));
        // A new row takes the next key after the largest copied, not a used one.
        auto sqlite = files.open(DatabaseKind::Personnel);
        // If the largest copied cityCode is 30, the first row inserted on the server must get 31.
        // That shows the key sequence continues after the copied keys rather than reusing them.
        const qint64 largest = sqlite->scalar(QStringLiteral("SELECT MAX(cityCode) FROM city")).toLongLong();
        const qint64 next = p->scalar(QStringLiteral("INSERT INTO city (Cityname) VALUES ('شهر تازه') RETURNING cityCode")).toLongLong();
        QCOMPARE(next, largest + 1);
        // The program logs in on the server copy.
        const Run login = admin(QStringList{QStringLiteral("user"), QStringLiteral("verify"), QStringLiteral("2"), QStringLiteral("--password-stdin")}
                                    << where(server.target()),
                                "demo2\n");
        QVERIFY2(login.code == 0, qPrintable(login.err));
        // A second copy onto it is refused unless forced.
        const Run again = admin({QStringLiteral("copy"), QStringLiteral("--from-sqlite"), files.target().folder, QStringLiteral("--to-postgres"),
                                 qEnvironmentVariable("PERSONNEL_TEST_PG") + QStringLiteral(" dbprefix=") + server.target().prefix});
        QCOMPARE(again.code, 1);
        QVERIFY(again.err.contains(QLatin1String("--force")));
    }

    // A restore over an installation, killed at each point of its run: up to
    // the moment all three databases are in place the installation is as it
    // was; after it, the restored one stands whole. The next run clears what
    // the killed one left (and undoes a swap cut short).
    void killedRestore_data()
    {
        // point is the place where the child is stopped. restored says whether the installation
        // must afterwards hold the archive's state (true) or its own earlier state (false).
        QTest::addColumn<QString>("point");
        QTest::addColumn<bool>("restored");
        QTest::newRow("archive unpacked") << QStringLiteral("restore-unpacked") << false;
        QTest::newRow("two databases loaded") << QStringLiteral("restore-loaded:2") << false;
        QTest::newRow("first database moved aside") << QStringLiteral("restore-swap-aside:1") << false;
        QTest::newRow("first database in place") << QStringLiteral("restore-swap-in:1") << false;
        QTest::newRow("last database moved aside") << QStringLiteral("restore-swap-aside:3") << false;
        QTest::newRow("all in place, not yet committed") << QStringLiteral("restore-swapped") << false;
        QTest::newRow("committed, staging not yet removed") << QStringLiteral("restore-committed") << true;
    }
    void killedRestore()
    {
        QFETCH(QString, point);
        QFETCH(bool, restored);
        // The server cases run only the points before the swap.
        if (m_t->target().engine != Engine::Sqlite && point.startsWith(QLatin1String("restore-swap")))
            QSKIP("the server's swap is one transaction: there is no point inside it");
        if (m_t->target().engine != Engine::Sqlite && point == QLatin1String("restore-committed"))
            QSKIP("the server's swap is one transaction");
        const QString good = archive(QStringLiteral("good.tgz"));
        QVERIFY(QFile::exists(good));
        // The installation: the archive's databases, then a change of its own.
        TestTarget current;
        // The installation starts as the archive's state. Its checksum report is kept as
        // asArchived.
        const Run first = admin(QStringList{QStringLiteral("restore"), good} << where(current.target()));
        QVERIFY2(first.code == 0, qPrintable(first.err));
        const QString asArchived = checksumsOf(current.target());
        {
            auto c = current.open(DatabaseKind::Personnel);
            // Changes in two databases make the installation differ from the archive. That way a
            // half-done swap across databases would show in the checksums.
            c->exec(QStringLiteral("INSERT INTO personel (Personelid, PersOnelName, PersonelFamily) VALUES (888888, 'پس', 'از پشتيبان')"));
            auto s = current.open(DatabaseKind::Security);
            s->exec(QStringLiteral("UPDATE Users SET UserName = 'پس از پشتيبان' WHERE UserID = 1"));
        }
        const QString before = checksumsOf(current.target());
        // Guards that the two states can be told apart, or the comparison after the kill would
        // prove nothing.
        QVERIFY(before != asArchived);

        const int code = runKilledAt(point, QStringList{QStringLiteral("restore"), good, QStringLiteral("--force")} << where(current.target()));
        // -1 is the crash exit of runKilledAt, so the child really stopped at the named point
        // instead of finishing or failing.
        QCOMPARE(code, -1);
        // The next run clears what was left; what it finds is the state the
        // kill left the installation in.
        const Run check = admin(QStringList{QStringLiteral("restore"), archive(QStringLiteral("no-such.tgz")), QStringLiteral("--force")} << where(current.target()));
        QCOMPARE(check.code, 1);
        QCOMPARE(checksumsOf(current.target()), restored ? asArchived : before);
        // Work folders are looked for only in a SQLite target's folder.
        if (current.target().engine == Engine::Sqlite)
            QVERIFY2(leftovers(current.target().folder).isEmpty(), qPrintable(leftovers(current.target().folder).join(QLatin1Char(' '))));
        // And a restore that runs to its end brings the archive's state.
        const Run again = admin(QStringList{QStringLiteral("restore"), good, QStringLiteral("--force")} << where(current.target()));
        QVERIFY2(again.code == 0, qPrintable(again.err));
        QCOMPARE(checksumsOf(current.target()), asArchived);
    }

    // A disk that fills during a restore: "no room" in Persian, naming the
    // folder; the installation as it was; nothing staged left behind.
    void restoreOnAFullDisk()
    {
        if (m_t->target().engine != Engine::Sqlite)
            QSKIP("a full disk is tried with SQLite files");
        const QString good = archive(QStringLiteral("good.tgz"));
        QVERIFY(QFile::exists(good));
        // The size of the three databases, from a restore anywhere.
        TestTarget probe(Engine::Sqlite);
        // A throwaway restore only measures how large the three restored database files are.
        QVERIFY(admin(QStringList{QStringLiteral("restore"), good} << where(probe.target())).code == 0);
        qint64 size = 0;
        for (const QFileInfo &f : QDir(probe.target().folder).entryInfoList({QStringLiteral("*.sqlite")}, QDir::Files))
            size += f.size();
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        // Room for one copy of the databases and a half, not for two.
        const qint64 room = (size * 3 / 2 / 4096 + 64) * 4096;
        if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                         QStringLiteral("size=%1").arg(room), QStringLiteral("tmpfs"), mountPoint.path()}) != 0)
            QSKIP("a small file system cannot be mounted here (needs root)");
        // The destructor unmounts even when a QVERIFY returns early. It is declared after
        // mountPoint, so it runs before the temporary folder is removed.
        struct Unmount {
            QString path;
            ~Unmount() { QProcess::execute(QStringLiteral("umount"), {path}); }
        } unmount{mountPoint.path()};
        const DatabaseTarget small = DatabaseTarget::sqlite(QDir(mountPoint.path()).filePath(QStringLiteral("data")));
        // The first restore needs one copy and fits.
        const Run first = admin(QStringList{QStringLiteral("restore"), good} << where(small));
        QVERIFY2(first.code == 0, qPrintable(first.err));
        const QString before = checksumsOf(small);
        // With --force the old databases stay in place while the new ones are staged, which needs
        // two copies and cannot fit.
        const Run full = admin(QStringList{QStringLiteral("restore"), good, QStringLiteral("--force")} << where(small));
        QCOMPARE(full.code, 1);
        // The error must be the Persian no-room message and must name the target folder.
        QVERIFY2(full.err.contains(QStringLiteral("جاي خالي در پوشه")) && full.err.contains(small.folder), qPrintable(full.err));
        // Running out of space must not be reported as a damaged archive, in either language.
        QVERIFY2(!full.err.contains(QStringLiteral("خراب")) && !full.err.contains(QLatin1String("damaged")), qPrintable(full.err));
        QCOMPARE(checksumsOf(small), before);
        QVERIFY(leftovers(small.folder).isEmpty());
        // A backup into the full disk: no room, no half archive left.
        const QString there = QDir(mountPoint.path()).filePath(QStringLiteral("b.tgz"));
        const Run backup = admin(QStringList{QStringLiteral("backup"), there} << where(small));
        QCOMPARE(backup.code, 1);
        QVERIFY2(backup.err.contains(QStringLiteral("جاي خالي در پوشه")), qPrintable(backup.err));
        // Neither the archive nor its .part work file may remain on the full disk.
        QVERIFY(!QFile::exists(there) && !QFile::exists(there + QStringLiteral(".part")));
        QVERIFY(leftovers(mountPoint.path()).isEmpty());
    }

    // Databases, their folder and backups are their owner's only, whatever
    // the umask; a folder shared with a group is asked for by name.
    void filesForTheOwnerOnly()
    {
        if (m_t->target().engine != Engine::Sqlite)
            QSKIP("file modes are SQLite's");
        QTemporaryDir root;
        const QString folder = QDir(root.path()).filePath(QStringLiteral("office"));
        // umask 0 takes away any restriction the test's own environment would add, so each mode
        // seen below is the one the program set itself.
        const mode_t old = ::umask(0);
        const Run init = admin({QStringLiteral("init"), QStringLiteral("--password-stdin"), QStringLiteral("--sqlite"), folder}, "pw-1\n");
        const Run backup = admin({QStringLiteral("backup"), QDir(root.path()).filePath(QStringLiteral("b.tgz")), QStringLiteral("--sqlite"), folder});
        const QString restored = QDir(root.path()).filePath(QStringLiteral("restored"));
        const Run restore = admin({QStringLiteral("restore"), QDir(root.path()).filePath(QStringLiteral("b.tgz")), QStringLiteral("--sqlite"), restored});
        ::umask(old);
        QVERIFY2(init.code == 0, qPrintable(init.err));
        QVERIFY2(backup.code == 0, qPrintable(backup.err));
        QVERIFY2(restore.code == 0, qPrintable(restore.err));
        const auto mode = [](const QString &path) {
            struct stat st{};
            // Keeps the permission bits together with the setuid, setgid and sticky bits. A path
            // that cannot be read gives -1.
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        for (const QString &dir : {folder, restored}) {
            QCOMPARE(mode(dir), 0700);
            const QStringList files = QDir(dir).entryList({QStringLiteral("*.sqlite*")}, QDir::Files);
            // *.sqlite* also matches files that sit next to the databases. At least the three
            // databases must be there.
            QVERIFY(files.size() >= 3);
            for (const QString &f : files)
                QVERIFY2(mode(QDir(dir).filePath(f)) == 0600, qPrintable(QStringLiteral("%1 %2").arg(f).arg(mode(QDir(dir).filePath(f)), 0, 8)));
        }
        QCOMPARE(mode(QDir(root.path()).filePath(QStringLiteral("b.tgz"))), 0600);
        QVERIFY(!init.err.contains(QStringLiteral("هشدار")));

        // Opened up by hand: init and the tools warn in Persian.
        ::chmod(QFile::encodeName(folder).constData(), 0755);
        const Run again = admin({QStringLiteral("init"), QStringLiteral("--password-stdin"), QStringLiteral("--force"), QStringLiteral("--sqlite"), folder}, "pw-1\n");
        QVERIFY2(again.code == 0, qPrintable(again.err));
        QVERIFY2(again.err.contains(QStringLiteral("هشدار")) && again.err.contains(folder), qPrintable(again.err));
        QCOMPARE(mode(folder), 0700); // init closes it again

        // Shared with a group: 2770 and 0660.
        const Run shared = admin({QStringLiteral("init"), QStringLiteral("--password-stdin"), QStringLiteral("--force"), QStringLiteral("--shared-group"),
                                  QStringLiteral("root"), QStringLiteral("--sqlite"), folder},
                                 "pw-1\n");
        QVERIFY2(shared.code == 0, qPrintable(shared.err));
        // 2770 sets the setgid bit on the folder, so files created in it take the folder's group.
        // The group may read and write, and others get nothing.
        QCOMPARE(mode(folder), 02770);
        for (const QString &f : QDir(folder).entryList({QStringLiteral("*.sqlite")}, QDir::Files))
            QCOMPARE(mode(QDir(folder).filePath(f)), 0660);
        const Run noGroup = admin({QStringLiteral("init"), QStringLiteral("--password-stdin"), QStringLiteral("--force"), QStringLiteral("--shared-group"),
                                   QStringLiteral("no-such-group-here"), QStringLiteral("--sqlite"), folder},
                                  "pw-1\n");
        // A group name that does not exist is refused with code 1 and a Persian message.
        QCOMPARE(noGroup.code, 1);
        QVERIFY2(noGroup.err.contains(QStringLiteral("گروهي به نام")), qPrintable(noGroup.err));
    }
};

// Runs the tests without a GUI application. The .moc include is needed because a Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
