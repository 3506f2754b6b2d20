// SQLite: one database file per database in a folder, opened with foreign
// keys on, write-ahead logging and a busy timeout.

#include "db/connection.h"
#include "db/dialect.h"
#include "db/filesafety.h"
#include "db/schema.h"
#include "db/target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSysInfo>
#include <QTime>

#include "calendar/shamsi.h"

#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

namespace {

bool plainTableName(const QString &name)
{
    for (const QChar ch : name)
        if (!(ch.isLetterOrNumber() && ch.unicode() < 128) && ch != QLatin1Char('_'))
            return false;
    return !name.isEmpty();
}

// What the change-log triggers read through pers_log('app' | 'host' |
// 'user' | 'time'): the identity of the connection, private to it (a
// function registered on this connection only; a program that has not
// registered it cannot write to the logged tables at all).
struct AuditIdentity {
    QByteArray app, host, user;
};

void auditValue(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const auto *id = static_cast<const AuditIdentity *>(sqlite3_user_data(context));
    const char *what = argc == 1 ? reinterpret_cast<const char *>(sqlite3_value_text(argv[0])) : nullptr;
    const QByteArray key = what ? QByteArray(what) : QByteArray();
    QByteArray value;
    if (key == "app")
        value = id->app;
    else if (key == "host")
        value = id->host;
    else if (key == "user")
        value = id->user;
    else if (key == "time")
        value = (TodayShamsi(QStringLiteral("LONG")) + QLatin1Char(' ') + QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))).toUtf8();
    else {
        sqlite3_result_error(context, "pers_log: unknown value", -1);
        return;
    }
    sqlite3_result_text(context, value.constData(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

class SqliteDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::Sqlite; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    QString settingsName() const override { return QStringLiteral("sqlite"); }
    bool isServer() const override { return false; }

    QString serverDateQuery() const override { return QStringLiteral("SELECT date('now', 'localtime')"); }
    QString serverTimeQuery() const override { return QStringLiteral("SELECT time('now', 'localtime')"); }
    QString ciLike(const QString &column) const override { return QStringLiteral("%1 LIKE ?").arg(column); }
    QString nullSafeEquals(const QString &column) const override { return QStringLiteral("%1 IS ?").arg(column); }
    // One writer at a time: the transaction holds the write lock from its start.
    QString lockRowsClause() const override { return QString(); }

    bool hasTable(Connection &c, const QString &name) const override
    {
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND LOWER(name) = LOWER(?)"), {name}).toInt() > 0;
    }

    // Counted up by SQLite itself on every change of the schema, by any
    // connection to the file.
    QString catalogueStampQuery() const override { return QStringLiteral("PRAGMA schema_version"); }

    CatalogTable readTable(Connection &c, const QString &name) const override
    {
        CatalogTable t;
        // Pragmas take no bound values; the name is checked against the
        // catalogue first and only its own spelling is used.
        const QVariant real = c.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND LOWER(name) = LOWER(?)"), {name});
        if (real.isNull())
            return t;
        const QString table = real.toString();
        t.exists = true;
        const RowSet cols = c.rows(QStringLiteral("SELECT name, pk, type, hidden FROM pragma_table_xinfo(?) ORDER BY cid"), {table});
        QList<QPair<int, QString>> pk;
        for (int i = 0; i < cols.size(); ++i) {
            t.columns << cols.value(i, 0).toString();
            t.types << cols.value(i, 2).toString().toLower();
            if (cols.value(i, 3).toInt() >= 2)
                t.generated << cols.value(i, 0).toString();
            if (cols.value(i, 1).toInt() > 0)
                pk << qMakePair(cols.value(i, 1).toInt(), cols.value(i, 0).toString());
        }
        std::sort(pk.begin(), pk.end());
        for (const auto &p : pk)
            t.primaryKey << p.second;
        const RowSet fks = c.rows(QStringLiteral("SELECT \"from\", \"table\", \"to\" FROM pragma_foreign_key_list(?) ORDER BY id, seq"), {table});
        for (int i = 0; i < fks.size(); ++i)
            t.foreignKeys << CatalogForeignKey{fks.value(i, 0).toString(), fks.value(i, 1).toString(), fks.value(i, 2).toString()};
        return t;
    }

    QStringList tableNames(Connection &c) const override
    {
        QStringList names;
        const RowSet r = c.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name"));
        for (int i = 0; i < r.size(); ++i)
            names << r.value(i, 0).toString();
        return names;
    }

    // AUTOINCREMENT keys follow the largest key written already.
    void resetIdentities(Connection &, const QString &) const override {}

    // The file's structure checked table by table (each with its indexes)
    // in two shares, the larger tables spread over both, one share on a
    // connection of its own beside the caller's: a large personnel file is
    // checked in about half the time. Then the foreign keys.
    QString integrityProblems(Connection &c) const override
    {
        std::vector<std::pair<qint64, QString>> tables;
        for (const QString &t : tableNames(c)) {
            if (!plainTableName(t))
                return QStringLiteral("unexpected table name %1").arg(t);
            qint64 weight = 0;
            try {
                weight = c.scalar(QStringLiteral("SELECT MAX(rowid) FROM \"%1\"").arg(t)).toLongLong();
            } catch (const DbError &) {
                weight = 0; // a table without rowids
            }
            tables.emplace_back(weight, t);
        }
        std::sort(tables.begin(), tables.end(), std::greater<>());
        QStringList shares[2];
        qint64 load[2] = {0, 0};
        for (const auto &[weight, name] : tables) {
            const int to = load[0] <= load[1] ? 0 : 1;
            shares[to] << name;
            load[to] += qMax<qint64>(weight, 1);
        }
        QStringList besideProblems;
        const QByteArray file = QFile::encodeName(databaseFile(c));
        std::thread beside([&] {
            sqlite3 *db = nullptr;
            if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
                besideProblems << QStringLiteral("cannot open %1").arg(QString::fromUtf8(file));
                sqlite3_close(db);
                return;
            }
            sqlite3_busy_timeout(db, 30000);
            for (const QString &t : std::as_const(shares[1])) {
                sqlite3_stmt *st = nullptr;
                const QByteArray sql = QStringLiteral("PRAGMA integrity_check(\"%1\")").arg(t).toUtf8();
                if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
                    besideProblems << QString::fromUtf8(sqlite3_errmsg(db));
                    sqlite3_finalize(st);
                    continue;
                }
                int rc;
                while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                    const QString said = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
                    if (said != QLatin1String("ok"))
                        besideProblems << said;
                }
                if (rc != SQLITE_DONE)
                    besideProblems << QString::fromUtf8(sqlite3_errmsg(db));
                sqlite3_finalize(st);
            }
            sqlite3_close(db);
        });
        QStringList problems;
        try {
            for (const QString &t : std::as_const(shares[0])) {
                const RowSet r = c.rows(QStringLiteral("PRAGMA integrity_check(\"%1\")").arg(t));
                for (int i = 0; i < r.size(); ++i)
                    if (r.value(i, 0).toString() != QLatin1String("ok"))
                        problems << r.value(i, 0).toString();
            }
        } catch (...) {
            beside.join();
            throw;
        }
        beside.join();
        problems << besideProblems;
        const RowSet fk = c.rows(QStringLiteral("PRAGMA foreign_key_check"));
        for (int i = 0; i < fk.size(); ++i)
            problems << QStringLiteral("%1: row %2 points to nothing in %3").arg(fk.value(i, 0).toString(), fk.value(i, 1).toString(), fk.value(i, 2).toString());
        return problems.join(QLatin1Char('\n'));
    }

    bool connectionLost(const QSqlError &) const override { return false; }

    void backupDatabase(Connection &source, const DatabaseTarget &, DatabaseKind, const QString &file,
                        const std::function<void(Connection &)> &inspect) const override
    {
        copyDatabase(databaseFile(source), file, false);
        // What the copy holds, read from the copy itself.
        Connection copy(Engine::Sqlite);
        copy.SQLServerName = QFileInfo(file).absolutePath();
        copy.SQLDatabaseName = QFileInfo(file).completeBaseName();
        if (!copy.OpenConnection())
            throw DbError(DbError::Kind::Other, QStringLiteral("the copy %1 cannot be read: %2").arg(file, copy.lastError()));
        if (inspect)
            inspect(copy);
        copy.Done();
    }

    void restoreDatabase(const DatabaseTarget &t, DatabaseKind kind, const QString &file) const override
    {
        const QString to = databaseFile(*t.connection(kind));
        // A backup's file unpacked into the target's own folder is the
        // database already (its checksum was checked): it only takes its name.
        if (QFileInfo(file).absolutePath() == QFileInfo(to).absolutePath()) {
            renameOrThrow(file, to);
            return;
        }
        copyDatabase(file, to, true);
        setFileMode(to);
    }

    QString backupSuffix() const override { return QStringLiteral(".sqlite"); }

    // SQLite's online backup: page by page under one read transaction, so the
    // copy is the database as one moment saw it, while other connections go
    // on writing (write-ahead log). Into an existing database it writes
    // through the destination's own locks.
    static void copyDatabase(const QString &from, const QString &to, bool createTarget)
    {
        sqlite3 *src = nullptr;
        sqlite3 *dst = nullptr;
        const auto closeBoth = [&] {
            sqlite3_close(src);
            sqlite3_close(dst);
        };
        const auto failure = [&](sqlite3 *db, const QString &what) {
            const QString text = QStringLiteral("%1: %2").arg(what, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory"));
            closeBoth();
            return DbError(DbError::Kind::Other, text);
        };
        if (!QFileInfo::exists(from))
            throw DbError(DbError::Kind::Connection, QStringLiteral("the database file %1 does not exist").arg(from));
        if (sqlite3_open_v2(QFile::encodeName(from).constData(), &src, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw failure(src, from);
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        Q_UNUSED(createTarget);
        if (sqlite3_open_v2(QFile::encodeName(to).constData(), &dst, flags, nullptr) != SQLITE_OK)
            throw failure(dst, to);
        sqlite3_busy_timeout(src, 30000);
        sqlite3_busy_timeout(dst, 30000);
        sqlite3_backup *backup = sqlite3_backup_init(dst, "main", src, "main");
        if (!backup)
            throw failure(dst, to);
        int rc = SQLITE_OK;
        // Every page in one step: one read transaction on the source, one
        // consistent moment. A writer holding the lock is waited for.
        for (int tries = 0; tries < 600; ++tries) {
            rc = sqlite3_backup_step(backup, -1);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                break;
            QThread::msleep(50);
        }
        sqlite3_backup_finish(backup);
        if (rc == SQLITE_FULL || sqlite3_errcode(dst) == SQLITE_FULL) {
            closeBoth();
            throw NoRoomIn(QFileInfo(to).absolutePath());
        }
        if (rc != SQLITE_DONE)
            throw failure(dst, QStringLiteral("backup of %1").arg(from));
        closeBoth();
    }

    // ---- the files' own rights
    // A new database file is its owner's only (0600), or also its group's
    // (0660) in a folder shared with a group; SQLite gives its journal files
    // the same mode.
    static mode_t fileModeFor(const QString &folder)
    {
        struct stat st{};
        if (::stat(QFile::encodeName(folder).constData(), &st) == 0 && (st.st_mode & S_IRWXG) == S_IRWXG)
            return 0660;
        return 0600;
    }
    static void setFileMode(const QString &file)
    {
        ::chmod(QFile::encodeName(file).constData(), fileModeFor(QFileInfo(file).absolutePath()));
    }
    // A folder made for databases is its owner's only (0700), whatever the
    // process's umask.
    static void makeFolder(const QString &folder)
    {
        if (QFileInfo(folder).isDir())
            return;
        if (!QDir().mkpath(folder))
            throw DbError(DbError::Kind::Other, QStringLiteral("پوشه «%1» ساخته نشد (cannot create the folder)").arg(folder));
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    static void renameOrThrow(const QString &from, const QString &to)
    {
        if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
            throw DbError(DbError::Kind::Other, QStringLiteral("«%1» به جاي «%2» گذاشته نشد: %3").arg(from, to, QString::fromLocal8Bit(std::strerror(errno))));
    }
    static void syncFolder(const QString &folder)
    {
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }

    QString databaseFile(const Connection &c) const override
    {
        const QString folder = c.SQLServerName.isEmpty() ? QStringLiteral(".") : c.SQLServerName;
        return QDir(folder).filePath(c.SQLDatabaseName + QStringLiteral(".sqlite"));
    }

    bool prepare(QSqlDatabase &db, const Connection &c, QString *error) const override
    {
        const QString file = databaseFile(c);
        if (!c.CreateIfMissing && !QFileInfo::exists(file)) {
            *error = QStringLiteral("the database file %1 does not exist").arg(file);
            return false;
        }
        // A new file is made here first, with its owner-only mode, so that
        // SQLite (and its journal files) never make it readable by others.
        if (c.CreateIfMissing && !QFileInfo::exists(file)) {
            makeFolder(QFileInfo(file).absolutePath());
            const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd >= 0) {
                ::fchmod(fd, fileModeFor(QFileInfo(file).absolutePath()));
                ::close(fd);
            }
        }
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(qMax(1, c.ConnectionTimeout) * 1000));
        return true;
    }

    QStringList sessionStatements(const Connection &) const override
    {
        // Reads through a map of the file rather than a copy per page: the
        // long reads of a large personnel file (the login-time checks, the
        // lists) spend much of their time copying pages otherwise.
        return {QStringLiteral("PRAGMA foreign_keys = ON"), QStringLiteral("PRAGMA journal_mode = WAL"), QStringLiteral("PRAGMA synchronous = NORMAL"),
                QStringLiteral("PRAGMA mmap_size = 2147418112")};
    }

    bool applyAuditIdentity(QSqlDatabase &db, const QString &app, const QString &host, const QString &user) const override
    {
        const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
        if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
            return false;
        sqlite3 *raw = *static_cast<sqlite3 *const *>(handle.data());
        if (!raw)
            return false;
        auto *id = new AuditIdentity;
        id->app = (app.isEmpty() ? QCoreApplication::applicationName() : app).toUtf8();
        id->host = (host.isEmpty() ? QSysInfo::machineHostName() : host).toUtf8();
        id->user = (user.isEmpty() ? qEnvironmentVariable("USER", QStringLiteral("?")) : user).toUtf8();
        // Replacing the function frees the identity it carried before.
        return sqlite3_create_function_v2(raw, "pers_log", 1, SQLITE_UTF8, id, auditValue, nullptr, nullptr,
                                          [](void *p) { delete static_cast<AuditIdentity *>(p); })
            == SQLITE_OK;
    }

    QStringList suspendTriggers(Connection &c, const QString &table) const override
    {
        // SQLite cannot switch a trigger off: it is dropped and made again
        // from its own text (both inside the transaction).
        const RowSet r = c.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND LOWER(tbl_name) = LOWER(?)"), {table});
        QStringList restore;
        for (const QVariantList &row : r.rows) {
            c.exec(QStringLiteral("DROP TRIGGER \"%1\"").arg(row.value(0).toString()));
            restore << row.value(1).toString();
        }
        return restore;
    }

    void begin(QSqlDatabase &db) const override
    {
        // Take the file's write lock now (waiting out the busy time): a
        // transaction that read first and wrote later would otherwise be
        // refused outright when another workstation wrote in between.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
            throw DbError::fromSqlError(q.lastError(), QStringLiteral("begin"));
    }

    void setAddress(Connection &c, const QString &address) const override { c.SQLServerName = address; }

    QString databaseName(const QString &prefix, const QString &baseName) const override { return prefix + baseName; }
    QString serverAddress(const DatabaseTarget &t) const override { return t.folder; }
    void placeConnection(const DatabaseTarget &t, Connection &c) const override { c.SQLServerName = t.folder; }
    QString describe(const DatabaseTarget &t) const override { return QStringLiteral("SQLite files in %1").arg(t.folder); }

    std::unique_ptr<Connection> maintenanceConnection(const DatabaseTarget &) const override { return nullptr; }
    bool databaseExists(const DatabaseTarget &t, DatabaseKind kind, Connection *) const override
    {
        return QFile::exists(databaseFile(*t.connection(kind)));
    }
    void dropDatabase(const DatabaseTarget &t, DatabaseKind kind, Connection *) const override
    {
        const QString file = databaseFile(*t.connection(kind));
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
    }
    void createDatabase(const DatabaseTarget &t, DatabaseKind, Connection *) const override { makeFolder(t.folder); }

    // The staging folder lies inside the target's folder: the same file
    // system, so that the databases take their places by renames.
    static QString stagingFolder(const DatabaseTarget &t) { return QDir(t.folder).filePath(QStringLiteral(".restore-staging")); }
    static QString swapMarker(const QString &stage) { return QDir(stage).filePath(QStringLiteral("SWAPPING")); }

    DatabaseTarget stagingTarget(const DatabaseTarget &t) const override
    {
        DatabaseTarget staged = t;
        staged.folder = stagingFolder(t);
        return staged;
    }

    void swapInStaged(const DatabaseTarget &staged, const DatabaseTarget &t, Connection *) const override
    {
        const QDir stage(staged.folder);
        const QString previous = stage.filePath(QStringLiteral("previous"));
        if (!QDir().mkpath(previous))
            throw DbError(DbError::Kind::Other, QStringLiteral("پوشه «%1» ساخته نشد").arg(previous));
        const DatabaseKind kinds[] = {DatabaseKind::Security, DatabaseKind::Common, DatabaseKind::Personnel};
        // The marker names the databases the target had: a swap cut short
        // is undone from it on the next run.
        QStringList had;
        for (DatabaseKind kind : kinds)
            if (QFileInfo::exists(databaseFile(*t.connection(kind))))
                had << QFileInfo(databaseFile(*t.connection(kind))).fileName();
        {
            QFile marker(swapMarker(staged.folder));
            if (!marker.open(QIODevice::WriteOnly) || marker.write(had.join(QLatin1Char('\n')).toUtf8() + '\n') < 0 || !marker.flush())
                throw NoRoomIn(staged.folder);
            ::fsync(marker.handle());
        }
        syncFolder(staged.folder);
        try {
            for (DatabaseKind kind : kinds) {
                const QString file = databaseFile(*t.connection(kind));
                const QString name = QFileInfo(file).fileName();
                for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                    if (QFileInfo::exists(file + suffix))
                        renameOrThrow(file + suffix, QDir(previous).filePath(name + suffix));
                DrillPoint("restore-swap-aside");
                for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
                    if (QFileInfo::exists(stage.filePath(name + suffix)))
                        renameOrThrow(stage.filePath(name + suffix), file + suffix);
                renameOrThrow(stage.filePath(name), file);
                setFileMode(file);
                DrillPoint("restore-swap-in");
            }
        } catch (...) {
            undoSwap(staged.folder, t);
            throw;
        }
        syncFolder(t.folder);
        DrillPoint("restore-swapped");
        // The commit point: without the marker the new databases stand.
        QFile::remove(swapMarker(staged.folder));
        syncFolder(staged.folder);
        DrillPoint("restore-committed");
        QDir(staged.folder).removeRecursively();
    }

    // Puts back the databases a swap moved aside; those the target did not
    // have before are removed.
    void undoSwap(const QString &stageFolder, const DatabaseTarget &t) const
    {
        QFile marker(swapMarker(stageFolder));
        QStringList had;
        if (marker.open(QIODevice::ReadOnly))
            had = QString::fromUtf8(marker.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QString previous = QDir(stageFolder).filePath(QStringLiteral("previous"));
        for (DatabaseKind kind : {DatabaseKind::Security, DatabaseKind::Common, DatabaseKind::Personnel}) {
            const QString file = databaseFile(*t.connection(kind));
            const QString name = QFileInfo(file).fileName();
            const QString kept = QDir(previous).filePath(name);
            if (had.contains(name) && !QFileInfo::exists(kept))
                continue; // not moved yet: still in its place
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                QFile::remove(file + suffix);
            for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
                if (QFileInfo::exists(kept + suffix))
                    std::rename(QFile::encodeName(kept + suffix).constData(), QFile::encodeName(file + suffix).constData());
        }
        syncFolder(t.folder);
        QFile::remove(swapMarker(stageFolder));
    }

    QStringList cleanStaleStaging(const DatabaseTarget &t, Connection *) const override
    {
        const QString stage = stagingFolder(t);
        if (!QFileInfo(stage).isDir())
            return {};
        QStringList lines;
        if (QFileInfo::exists(swapMarker(stage))) {
            undoSwap(stage, t);
            lines << QStringLiteral("a restore that was cut short while its databases took their places was undone: the previous databases are back");
        }
        QDir(stage).removeRecursively();
        lines << QStringLiteral("the staging folder an interrupted restore left (%1) was removed").arg(stage);
        return lines;
    }

    void restrictAccess(const DatabaseTarget &t, const QString &group) const override
    {
        makeFolder(t.folder);
        const QByteArray folder = QFile::encodeName(t.folder);
        gid_t gid = static_cast<gid_t>(-1);
        if (!group.isEmpty()) {
            const struct group *g = ::getgrnam(group.toLocal8Bit().constData());
            if (!g)
                throw DbError(DbError::Kind::Invalid, QStringLiteral("گروهي به نام «%1» در اين كامپيوتر نيست").arg(group));
            gid = g->gr_gid;
            if (::chown(folder.constData(), static_cast<uid_t>(-1), gid) != 0)
                throw DbError(DbError::Kind::Other, QStringLiteral("گروه پوشه «%1» به «%2» تغيير نكرد: %3").arg(t.folder, group, QString::fromLocal8Bit(std::strerror(errno))));
        }
        ::chmod(folder.constData(), group.isEmpty() ? 0700 : 02770);
        const QDir dir(t.folder);
        for (const QString &name : dir.entryList({QStringLiteral("*.sqlite"), QStringLiteral("*.sqlite-wal"), QStringLiteral("*.sqlite-shm")}, QDir::Files)) {
            const QByteArray file = QFile::encodeName(dir.filePath(name));
            if (!group.isEmpty())
                ::chown(file.constData(), static_cast<uid_t>(-1), gid);
            ::chmod(file.constData(), group.isEmpty() ? 0600 : 0660);
        }
    }

    QStringList accessWarnings(const DatabaseTarget &t) const override
    {
        QStringList warnings;
        struct stat st{};
        const QByteArray folder = QFile::encodeName(t.folder);
        if (::stat(folder.constData(), &st) == 0 && (st.st_mode & (S_IROTH | S_IXOTH)) != 0)
            warnings << QStringLiteral("هشدار: پوشه «%1» براي همه كاربران اين كامپيوتر باز است؛ حقوق، كدهاي ملي و رمزهاي كاربران در آن است. "
                                       "آن را فقط براي صاحبش باز كنيد (chmod 700) يا با --shared-group به يك گروه بدهيد.")
                            .arg(t.folder);
        const QDir dir(t.folder);
        for (const QString &name : dir.entryList({QStringLiteral("*.sqlite")}, QDir::Files)) {
            if (::stat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0 && (st.st_mode & S_IROTH) != 0)
                warnings << QStringLiteral("هشدار: فايل «%1» را همه كاربران اين كامپيوتر مي توانند بخوانند (chmod 600).").arg(dir.filePath(name));
        }
        return warnings;
    }

protected:
    QString identityType() const override { return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"); }
    QString blobType() const override { return QStringLiteral("BLOB"); }
};

} // namespace

const Dialect &SqliteDialectInstance()
{
    static const SqliteDialect d;
    return d;
}
