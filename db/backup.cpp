#include "db/backup.h"

#include "db/connection.h"
#include "db/schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

const DatabaseKind kKinds[] = {DatabaseKind::Security, DatabaseKind::Common, DatabaseKind::Personnel};
const char kManifestName[] = "manifest.json";
const char kFormatName[] = "personnel-backup";

using Digest = std::array<unsigned char, 32>;

void say(const ProgressFn &progress, const QString &message)
{
    if (progress)
        progress(message);
}

DbError refused(const QString &message) { return DbError(DbError::Kind::Procedure, message); }

bool plainName(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// A plain name as the catalogue spells it, quoted.
QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

void initSodium()
{
    if (sodium_init() < 0)
        throw DbError(DbError::Kind::Other, QStringLiteral("libsodium cannot start"));
}

QString hex(const unsigned char *bytes, size_t size)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size)).toHex());
}

QString fileChecksum(const QString &path, qint64 *size)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::Other, QStringLiteral("cannot read %1").arg(path));
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, 32);
    *size = 0;
    QByteArray chunk;
    while (!(chunk = f.read(1 << 20)).isEmpty()) {
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(chunk.constData()), static_cast<unsigned long long>(chunk.size()));
        *size += chunk.size();
    }
    Digest d;
    crypto_generichash_final(&state, d.data(), d.size());
    return hex(d.data(), d.size());
}

enum class ValueKind { Integer, Decimal, Other };

ValueKind kindOfType(const QString &type)
{
    if (type.contains(QLatin1String("int")))
        return ValueKind::Integer;
    if (type.contains(QLatin1String("numeric")) || type.contains(QLatin1String("decimal")) || type.contains(QLatin1String("real"))
        || type.contains(QLatin1String("double")) || type.contains(QLatin1String("float")))
        return ValueKind::Decimal;
    return ValueKind::Other;
}

QString numberText(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

// One value as text, the same on both engines.
QString normalised(const QVariant &v, ValueKind kind)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("\\N");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QString::number(v.toLongLong());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(v.toDouble());
    case QMetaType::QByteArray:
        return QStringLiteral("x") + QString::fromLatin1(v.toByteArray().toHex());
    default:
        break;
    }
    const QString text = v.toString();
    if (kind != ValueKind::Other) {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (ok)
            return numberText(d);
    }
    return text;
}

Digest hashOf(const QByteArray &bytes)
{
    Digest d;
    crypto_generichash(d.data(), d.size(), reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned long long>(bytes.size()),
                       nullptr, 0);
    return d;
}

TableSum tableSum(Connection &c, const QString &table)
{
    if (!plainName(table))
        throw DbError(DbError::Kind::Other, QStringLiteral("not a plain table name: %1").arg(table));
    const CatalogTable info = c.dialect().readTable(c, table);
    QHash<QString, ValueKind> kinds;
    for (qsizetype i = 0; i < info.columns.size(); ++i)
        kinds.insert(info.columns.at(i).toLower(), kindOfType(info.types.value(i)));
    QSqlQuery q = c.exec(QStringLiteral("SELECT * FROM %1").arg(quoted(table)));
    const QSqlRecord record = q.record();
    // Columns in name order, whatever order the engine keeps them in.
    std::vector<std::pair<QString, int>> order;
    for (int i = 0; i < record.count(); ++i)
        order.emplace_back(record.fieldName(i).toLower(), i);
    std::sort(order.begin(), order.end());
    std::vector<Digest> rows;
    QString line;
    while (q.next()) {
        line.clear();
        for (const auto &[name, pos] : order) {
            line += name;
            line += QLatin1Char('=');
            line += normalised(q.value(pos), kinds.value(name, ValueKind::Other));
            line += QChar(0x1f);
        }
        rows.push_back(hashOf(line.toUtf8()));
    }
    std::sort(rows.begin(), rows.end());
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, 32);
    for (const Digest &d : rows)
        crypto_generichash_update(&state, d.data(), d.size());
    Digest all;
    crypto_generichash_final(&state, all.data(), all.size());
    return TableSum{table.toLower(), static_cast<qint64>(rows.size()), hex(all.data(), all.size())};
}

// ---- the archive ----------------------------------------------------------------

struct ArchiveCloser {
    archive *a;
    bool writing;
    ~ArchiveCloser()
    {
        if (writing)
            archive_write_free(a);
        else
            archive_read_free(a);
    }
};

void writeArchive(const QString &file, const QStringList &members, const QDir &from)
{
    archive *a = archive_write_new();
    ArchiveCloser closer{a, true};
    const auto failed = [&](const QString &what) {
        return DbError(DbError::Kind::Other, QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(archive_error_string(a))));
    };
    if (archive_write_add_filter_gzip(a) != ARCHIVE_OK || archive_write_set_format_pax_restricted(a) != ARCHIVE_OK)
        throw failed(QStringLiteral("archive"));
    if (archive_write_open_filename(a, QFile::encodeName(file).constData()) != ARCHIVE_OK)
        throw failed(file);
    for (const QString &name : members) {
        QFile in(from.filePath(name));
        if (!in.open(QIODevice::ReadOnly))
            throw DbError(DbError::Kind::Other, QStringLiteral("cannot read %1").arg(in.fileName()));
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.toUtf8().constData());
        archive_entry_set_size(entry, in.size());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0600);
        archive_entry_set_mtime(entry, QDateTime::currentSecsSinceEpoch(), 0);
        const int header = archive_write_header(a, entry);
        archive_entry_free(entry);
        if (header != ARCHIVE_OK)
            throw failed(name);
        QByteArray chunk;
        while (!(chunk = in.read(1 << 20)).isEmpty())
            if (archive_write_data(a, chunk.constData(), static_cast<size_t>(chunk.size())) != chunk.size())
                throw failed(name);
    }
    if (archive_write_close(a) != ARCHIVE_OK)
        throw failed(file);
}

DbError damaged(const QString &file, const QString &why)
{
    return refused(QStringLiteral("the archive %1 is damaged (%2); nothing was restored").arg(file, why));
}

// Unpacks the archive's members (only the names an archive of ours holds)
// into `to`.
void readArchive(const QString &file, const QDir &to)
{
    if (!QFileInfo::exists(file))
        throw refused(QStringLiteral("no archive %1").arg(file));
    archive *a = archive_read_new();
    ArchiveCloser closer{a, false};
    archive_read_support_filter_gzip(a);
    archive_read_support_format_tar(a);
    if (archive_read_open_filename(a, QFile::encodeName(file).constData(), 1 << 16) != ARCHIVE_OK)
        throw damaged(file, QString::fromLocal8Bit(archive_error_string(a)));
    static const QRegularExpression memberName(QStringLiteral("^[a-z]+(\\.sqlite|\\.pgdump|\\.json)$"));
    for (;;) {
        archive_entry *entry = nullptr;
        const int r = archive_read_next_header(a, &entry);
        if (r == ARCHIVE_EOF)
            break;
        if (r != ARCHIVE_OK)
            throw damaged(file, QString::fromLocal8Bit(archive_error_string(a)));
        const QString name = QString::fromUtf8(archive_entry_pathname(entry));
        if (!memberName.match(name).hasMatch())
            throw damaged(file, QStringLiteral("unexpected member %1").arg(name));
        QFile out(to.filePath(name));
        if (!out.open(QIODevice::WriteOnly))
            throw DbError(DbError::Kind::Other, QStringLiteral("cannot write %1").arg(out.fileName()));
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const la_ssize_t n = archive_read_data(a, buffer.data(), buffer.size());
            if (n == 0)
                break;
            if (n < 0)
                throw damaged(file, QString::fromLocal8Bit(archive_error_string(a)));
            out.write(buffer.data(), n);
        }
    }
}

QJsonArray sumsJson(const QList<TableSum> &sums)
{
    QJsonArray tables;
    for (const TableSum &s : sums)
        tables.append(QJsonObject{{QStringLiteral("name"), s.table}, {QStringLiteral("rows"), s.rows}, {QStringLiteral("checksum"), s.checksum}});
    return tables;
}

struct ManifestDatabase {
    DatabaseKind kind;
    int schemaVersion = 0;
    QString file;
    qint64 size = 0;
    QString checksum;
    QList<TableSum> tables;
};

struct Manifest {
    QString engine;
    QString program;
    QString created;
    QList<ManifestDatabase> databases;
};

// Reads and checks an unpacked archive: every file there, whole, and not
// newer than this program.
Manifest checkedManifest(const QString &file, const QDir &dir)
{
    QFile f(dir.filePath(QLatin1String(kManifestName)));
    if (!f.open(QIODevice::ReadOnly))
        throw damaged(file, QStringLiteral("no manifest"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (doc.isNull() || !doc.isObject())
        throw damaged(file, QStringLiteral("the manifest cannot be read: %1").arg(error.errorString()));
    const QJsonObject root = doc.object();
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName))
        throw refused(QStringLiteral("%1 is not a backup of this system").arg(file));
    Manifest m;
    m.engine = root.value(QStringLiteral("engine")).toString();
    m.program = root.value(QStringLiteral("program")).toString();
    m.created = root.value(QStringLiteral("created")).toString();
    const int version = root.value(QStringLiteral("archiveVersion")).toInt();
    if (version > backup::kArchiveVersion)
        throw refused(QStringLiteral("the archive %1 was written by a newer program (%2, archive version %3); this program reads version %4")
                          .arg(file, m.program)
                          .arg(version)
                          .arg(backup::kArchiveVersion));
    for (const QJsonValue &v : root.value(QStringLiteral("databases")).toArray()) {
        const QJsonObject o = v.toObject();
        ManifestDatabase d;
        const QString kind = o.value(QStringLiteral("kind")).toString();
        bool known = false;
        for (DatabaseKind k : kKinds)
            if (DatabaseKindName(k) == kind) {
                d.kind = k;
                known = true;
            }
        if (!known)
            throw damaged(file, QStringLiteral("unknown database %1").arg(kind));
        d.schemaVersion = o.value(QStringLiteral("schemaVersion")).toInt();
        if (d.schemaVersion > LatestSchemaVersion(d.kind))
            throw refused(QStringLiteral("the archive %1 was written by a newer program (%2): its %3 database is version %4, this program knows up to %5")
                              .arg(file, m.program, kind)
                              .arg(d.schemaVersion)
                              .arg(LatestSchemaVersion(d.kind)));
        d.file = o.value(QStringLiteral("file")).toString();
        d.size = o.value(QStringLiteral("size")).toInteger();
        d.checksum = o.value(QStringLiteral("blake2b")).toString();
        for (const QJsonValue &t : o.value(QStringLiteral("tables")).toArray()) {
            const QJsonObject to = t.toObject();
            d.tables << TableSum{to.value(QStringLiteral("name")).toString(), to.value(QStringLiteral("rows")).toInteger(),
                                 to.value(QStringLiteral("checksum")).toString()};
        }
        if (!QFileInfo::exists(dir.filePath(d.file)) || d.file.contains(QLatin1Char('/')))
            throw damaged(file, QStringLiteral("%1 is missing").arg(d.file));
        qint64 size = 0;
        const QString sum = fileChecksum(dir.filePath(d.file), &size);
        if (size != d.size || sum != d.checksum)
            throw damaged(file, QStringLiteral("%1 does not match its checksum").arg(d.file));
        m.databases << d;
    }
    if (m.databases.size() != 3)
        throw damaged(file, QStringLiteral("%1 databases instead of 3").arg(m.databases.size()));
    return m;
}

QString sumsDiffer(const QList<TableSum> &expected, const QList<TableSum> &found)
{
    QStringList differences;
    QHash<QString, TableSum> there;
    for (const TableSum &s : found)
        there.insert(s.table, s);
    for (const TableSum &s : expected) {
        const auto it = there.constFind(s.table);
        if (it == there.constEnd())
            differences << QStringLiteral("%1 is missing").arg(s.table);
        else if (it->rows != s.rows || it->checksum != s.checksum)
            differences << QStringLiteral("%1: %2 rows, expected %3 (checksum %4)").arg(s.table).arg(it->rows).arg(s.rows).arg(
                it->checksum == s.checksum ? QStringLiteral("same") : QStringLiteral("differs"));
        there.remove(s.table);
    }
    for (const TableSum &s : std::as_const(there))
        differences << QStringLiteral("%1 is not in the backup").arg(s.table);
    return differences.join(QStringLiteral("; "));
}

// The tables in an order in which every row's foreign keys find their rows.
QStringList parentsFirst(Connection &c, const QStringList &tables)
{
    QHash<QString, QStringList> parents;
    for (const QString &t : tables) {
        const CatalogTable info = c.dialect().readTable(c, t);
        for (const CatalogForeignKey &fk : info.foreignKeys)
            if (fk.refTable.toLower() != t.toLower())
                parents[t.toLower()] << fk.refTable.toLower();
    }
    QStringList ordered;
    QSet<QString> placed;
    QStringList pending = tables;
    while (!pending.isEmpty()) {
        QStringList next;
        for (const QString &t : std::as_const(pending)) {
            bool ready = true;
            for (const QString &p : parents.value(t.toLower()))
                if (!placed.contains(p) && tables.contains(p, Qt::CaseInsensitive))
                    ready = false;
            if (ready) {
                ordered << t;
                placed.insert(t.toLower());
            } else {
                next << t;
            }
        }
        if (next.size() == pending.size()) {
            // A cycle of keys: the rest in name order.
            ordered << next;
            break;
        }
        pending = next;
    }
    return ordered;
}

} // namespace

QList<TableSum> TableChecksums(Connection &connection)
{
    initSodium();
    QList<TableSum> sums;
    for (const QString &table : connection.dialect().tableNames(connection))
        sums << tableSum(connection, table);
    std::sort(sums.begin(), sums.end(), [](const TableSum &a, const TableSum &b) { return a.table < b.table; });
    return sums;
}

namespace backup {

QStringList create(const DatabaseTarget &target, const QString &file, const ProgressFn &progress)
{
    initSodium();
    if (file.isEmpty())
        throw refused(QStringLiteral("no archive file given"));
    const Dialect &dialect = Dialect::of(target.engine);
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/personnel-backup-XXXXXX"));
    if (!work.isValid())
        throw DbError(DbError::Kind::Other, QStringLiteral("no room for a temporary folder"));
    const QDir dir(work.path());
    QJsonArray databases;
    QStringList members{QLatin1String(kManifestName)};
    QStringList lines;
    for (DatabaseKind kind : kKinds) {
        say(progress, QStringLiteral("backing up %1").arg(target.databaseName(kind)));
        auto source = provisioning::open(target, kind, false);
        const QString member = DatabaseKindName(kind) + dialect.backupSuffix();
        int version = 0;
        QList<TableSum> sums;
        dialect.backupDatabase(*source, target, kind, dir.filePath(member), [&](Connection &consistent) {
            version = CurrentSchemaVersion(consistent);
            sums = TableChecksums(consistent);
        });
        if (version <= 0)
            throw refused(QStringLiteral("the %1 database has no schema").arg(DatabaseKindName(kind)));
        qint64 size = 0;
        const QString checksum = fileChecksum(dir.filePath(member), &size);
        qint64 rows = 0;
        for (const TableSum &s : std::as_const(sums))
            rows += s.rows;
        databases.append(QJsonObject{{QStringLiteral("kind"), DatabaseKindName(kind)},
                                     {QStringLiteral("name"), target.databaseName(kind)},
                                     {QStringLiteral("schemaVersion"), version},
                                     {QStringLiteral("file"), member},
                                     {QStringLiteral("size"), size},
                                     {QStringLiteral("blake2b"), checksum},
                                     {QStringLiteral("tables"), sumsJson(sums)}});
        members << member;
        lines << QStringLiteral("%1: schema version %2, %3 tables, %4 rows").arg(target.databaseName(kind)).arg(version).arg(sums.size()).arg(rows);
    }
    const QJsonObject manifest{{QStringLiteral("format"), QLatin1String(kFormatName)},
                               {QStringLiteral("archiveVersion"), kArchiveVersion},
                               {QStringLiteral("program"), QStringLiteral(PERSONNEL_VERSION)},
                               {QStringLiteral("engine"), dialect.settingsName()},
                               {QStringLiteral("created"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                               {QStringLiteral("databases"), databases}};
    QFile m(dir.filePath(QLatin1String(kManifestName)));
    if (!m.open(QIODevice::WriteOnly) || m.write(QJsonDocument(manifest).toJson()) < 0)
        throw DbError(DbError::Kind::Other, QStringLiteral("cannot write the manifest"));
    m.close();
    // The archive takes the file's place only when it is complete.
    const QString part = file + QStringLiteral(".part");
    QFile::remove(part);
    try {
        writeArchive(part, members, dir);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    // It holds the users' password hashes: for its owner only.
    QFile::setPermissions(part, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(file);
    if (!QFile::rename(part, file))
        throw DbError(DbError::Kind::Other, QStringLiteral("cannot write %1").arg(file));
    say(progress, QStringLiteral("written %1").arg(file));
    return lines;
}

QStringList describe(const QString &file)
{
    initSodium();
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/personnel-restore-XXXXXX"));
    const QDir dir(work.path());
    readArchive(file, dir);
    const Manifest m = checkedManifest(file, dir);
    QStringList lines{QStringLiteral("%1 backup by program %2 at %3").arg(m.engine, m.program, m.created)};
    for (const ManifestDatabase &d : m.databases) {
        qint64 rows = 0;
        for (const TableSum &s : d.tables)
            rows += s.rows;
        lines << QStringLiteral("%1: schema version %2, %3 tables, %4 rows").arg(DatabaseKindName(d.kind)).arg(d.schemaVersion).arg(d.tables.size()).arg(rows);
    }
    return lines;
}

QStringList restore(const QString &file, const DatabaseTarget &target, bool force, const ProgressFn &progress)
{
    initSodium();
    const Dialect &dialect = Dialect::of(target.engine);
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/personnel-restore-XXXXXX"));
    if (!work.isValid())
        throw DbError(DbError::Kind::Other, QStringLiteral("no room for a temporary folder"));
    const QDir dir(work.path());
    say(progress, QStringLiteral("checking %1").arg(file));
    readArchive(file, dir);
    const Manifest m = checkedManifest(file, dir);
    if (m.engine != dialect.settingsName())
        throw refused(QStringLiteral("the archive holds %1 databases and the target is %2 (personnel-admin copy moves data between the two)")
                          .arg(m.engine, dialect.settingsName()));
    const QStringList found = provisioning::existingDatabases(target);
    if (!found.isEmpty() && !force)
        throw refused(QStringLiteral("these databases exist already: %1 (use --force to replace them)").arg(found.join(QStringLiteral(", "))));
    std::unique_ptr<Connection> maintenance = dialect.maintenanceConnection(target);
    QStringList lines;
    for (const ManifestDatabase &d : m.databases) {
        if (dialect.databaseExists(target, d.kind, maintenance.get())) {
            say(progress, QStringLiteral("dropping %1").arg(target.databaseName(d.kind)));
            dialect.dropDatabase(target, d.kind, maintenance.get());
        }
        say(progress, QStringLiteral("restoring %1").arg(target.databaseName(d.kind)));
        dialect.createDatabase(target, d.kind, maintenance.get());
        dialect.restoreDatabase(target, d.kind, dir.filePath(d.file));
        auto c = provisioning::open(target, d.kind, false);
        const QString problems = dialect.integrityProblems(*c);
        if (!problems.isEmpty())
            throw DbError(DbError::Kind::Other, QStringLiteral("%1 is not sound after the restore: %2").arg(target.databaseName(d.kind), problems));
        const QString differences = sumsDiffer(d.tables, TableChecksums(*c));
        if (!differences.isEmpty())
            throw DbError(DbError::Kind::Other, QStringLiteral("%1 differs from the backup: %2").arg(target.databaseName(d.kind), differences));
        qint64 rows = 0;
        for (const TableSum &s : d.tables)
            rows += s.rows;
        lines << QStringLiteral("%1: schema version %2, %3 tables, %4 rows, every table checked").arg(target.databaseName(d.kind)).arg(d.schemaVersion).arg(d.tables.size()).arg(rows);
    }
    return lines;
}

bool copy(const DatabaseTarget &from, const DatabaseTarget &to, bool force, QStringList *lines, const ProgressFn &progress)
{
    initSodium();
    const Dialect &dialect = Dialect::of(to.engine);
    std::unique_ptr<Connection> sources[3];
    int versions[3] = {};
    for (int i = 0; i < 3; ++i) {
        sources[i] = provisioning::open(from, kKinds[i], false);
        versions[i] = CurrentSchemaVersion(*sources[i]);
        if (versions[i] <= 0)
            throw refused(QStringLiteral("the %1 database of %2 has no schema").arg(DatabaseKindName(kKinds[i]), from.describe()));
        if (versions[i] > LatestSchemaVersion(kKinds[i]))
            throw refused(QStringLiteral("the %1 database is version %2, newer than this program").arg(DatabaseKindName(kKinds[i])).arg(versions[i]));
    }
    const QStringList found = provisioning::existingDatabases(to);
    if (!found.isEmpty() && !force)
        throw refused(QStringLiteral("these databases exist already: %1 (use --force to replace them)").arg(found.join(QStringLiteral(", "))));
    std::unique_ptr<Connection> maintenance = dialect.maintenanceConnection(to);
    bool whole = true;
    for (int i = 0; i < 3; ++i) {
        const DatabaseKind kind = kKinds[i];
        Connection &src = *sources[i];
        if (dialect.databaseExists(to, kind, maintenance.get()))
            dialect.dropDatabase(to, kind, maintenance.get());
        dialect.createDatabase(to, kind, maintenance.get());
        auto dst = to.connection(kind);
        dst->CreateIfMissing = true;
        if (!dst->OpenConnection())
            throw DbError(DbError::Kind::Connection, dst->lastError());
        CreateSchema(*dst, kind, versions[i]);

        // The target's tables by lower-case name.
        QHash<QString, QString> targetTables;
        for (const QString &t : dialect.tableNames(*dst))
            targetTables.insert(t.toLower(), t);
        QStringList sourceTables = src.dialect().tableNames(src);
        for (const QString &t : std::as_const(sourceTables))
            if (!targetTables.contains(t.toLower()) || !plainName(t))
                throw refused(QStringLiteral("the table %1 of %2 has no place in the new database").arg(t, DatabaseKindName(kind)));
        const QStringList ordered = parentsFirst(*dst, sourceTables);

        Transaction t(*dst);
        // The standard rows the schema brought are replaced by the source's.
        for (auto it = ordered.crbegin(); it != ordered.crend(); ++it)
            dst->exec(QStringLiteral("DELETE FROM %1").arg(quoted(targetTables.value(it->toLower()))));
        for (const QString &table : ordered) {
            say(progress, QStringLiteral("copying %1.%2").arg(DatabaseKindName(kind), table));
            const CatalogTable theirs = dialect.readTable(*dst, targetTables.value(table.toLower()));
            // Names as each catalogue spells them, quoted (a column may
            // be called like a keyword); plain names only.
            QStringList columns, targetColumns;
            const CatalogTable ours = src.dialect().readTable(src, table);
            for (const QString &c : ours.columns) {
                // Computed columns compute themselves again.
                if (ours.generated.contains(c) || theirs.generated.contains(c, Qt::CaseInsensitive))
                    continue;
                qsizetype at = theirs.columns.size() - 1;
                while (at >= 0 && theirs.columns.at(at).compare(c, Qt::CaseInsensitive) != 0)
                    --at;
                if (!plainName(c) || at < 0 || !plainName(theirs.columns.at(at)))
                    throw refused(QStringLiteral("the column %1.%2 has no place in the new database").arg(table, c));
                columns << quoted(c);
                targetColumns << quoted(theirs.columns.at(at));
            }
            QStringList marks;
            for (qsizetype c = 0; c < columns.size(); ++c)
                marks << QStringLiteral("?");
            QSqlQuery read = src.exec(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), quoted(table)));
            dst->ensureUsable();
            // Copied rows are no change: the change logs' triggers stay out.
            const QStringList restoreTriggers = dialect.suspendTriggers(*dst, targetTables.value(table.toLower()));
            QSqlQuery write(dst->database());
            const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(quoted(targetTables.value(table.toLower())), targetColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            if (!write.prepare(insert))
                throw dst->failure(write.lastError(), insert.left(200));
            while (read.next()) {
                for (int c = 0; c < columns.size(); ++c)
                    write.bindValue(c, read.value(c));
                if (!write.exec())
                    throw dst->failure(write.lastError(), QStringLiteral("copying %1").arg(table));
            }
            write.finish();
            for (const QString &statement : restoreTriggers)
                dst->exec(statement);
            dialect.resetIdentities(*dst, targetTables.value(table.toLower()));
        }
        t.commit();

        const QList<TableSum> mine = TableChecksums(src);
        QHash<QString, TableSum> theirs;
        for (const TableSum &s : TableChecksums(*dst))
            theirs.insert(s.table, s);
        for (const TableSum &s : mine) {
            const TableSum other = theirs.value(s.table);
            const bool same = other.rows == s.rows && other.checksum == s.checksum;
            whole = whole && same;
            if (lines)
                *lines << QStringLiteral("%1.%2 %3 %4 -> %5 %6 %7")
                              .arg(DatabaseKindName(kind), s.table)
                              .arg(s.rows)
                              .arg(s.checksum.left(16))
                              .arg(other.rows)
                              .arg(other.checksum.left(16), same ? QStringLiteral("ok") : QStringLiteral("DIFFERS"));
        }
    }
    // The system locations that pointed at the source's personnel database
    // now point at the copy (as init writes them), once every table is
    // known to have arrived whole.
    if (whole) {
        auto common = provisioning::open(to, DatabaseKind::Common, false);
        const QString server = dialect.isServer() ? to.serverAddress() : QString();
        const QString login = dialect.isServer() ? to.user : QString();
        Transaction t(*common);
        const RowSet moved = common->rows(QStringLiteral("SELECT SystemLocationSN FROM uConnection WHERE LOWER(DatabaseName) = LOWER(?)"),
                                          {from.databaseName(DatabaseKind::Personnel)});
        for (int r = 0; r < moved.size(); ++r)
            common->exec(QStringLiteral("UPDATE uSystemLocation SET ServerIP = ?, ServerName = ? WHERE SystemLocationSN = ?"), {server, server, moved.value(r, 0)});
        common->exec(QStringLiteral("UPDATE uConnection SET ServerAddress = ?, DatabaseName = ?, LoginName = ? WHERE LOWER(DatabaseName) = LOWER(?)"),
                     {server, to.databaseName(DatabaseKind::Personnel), login, from.databaseName(DatabaseKind::Personnel)});
        t.commit();
        if (lines)
            *lines << QStringLiteral("common.uconnection: %1 system location(s) now point at %2").arg(moved.size()).arg(to.describe());
    }
    return whole;
}

} // namespace backup
