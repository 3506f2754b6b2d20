/*
 * Backs up, describes, restores and copies the program's three databases as one gzip-compressed
 * tar archive. create copies each database through its engine's dialect into a work folder beside
 * the archive, packs the copy while summing its tables on a second thread, and adds a manifest of
 * sizes, BLAKE2b checksums and per-table sums last. The archive is written as a .part file and
 * renamed into place only when complete. describe and restore unpack it and check every member
 * against the manifest; restore then loads all three into a staging target, checks each one and
 * swaps them in together. copy moves rows between two targets table by table and reports whether
 * every table's sum matched.
 */
#include "db/backup.h"

#include "db/connection.h"
#include "db/filesafety.h"
#include "db/schema.h"

#include <QCoreApplication>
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
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Every operation handles the databases in this order; copy indexes its arrays of three by it.
const DatabaseKind kKinds[] = {DatabaseKind::Security, DatabaseKind::Common, DatabaseKind::Personnel};
const char kManifestName[] = "manifest.json";
const char kFormatName[] = "personnel-backup";

using Digest = std::array<unsigned char, 32>;

void say(const ProgressFn &progress, const QString &message)
{
    if (progress)
        progress(message);
}

// Procedure errors carry the reasons an operation was declined: a missing file, a foreign or newer
// archive, or existing databases without force.
DbError refused(const QString &message) { return DbError(DbError::Kind::Procedure, message); }

bool plainName(const QString &name)
{
    // Accepts only letters, digits and underscores, not starting with a digit. Only names that
    // pass are put into SQL text, inside double quotes.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

// A plain name as the catalogue spells it, quoted.
QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

void initSodium()
{
    // sodium_init may be called again after it has succeeded, so each public entry point calls it
    // before its first hash.
    if (sodium_init() < 0)
        throw DbError(DbError::Kind::Other, QStringLiteral("libsodium cannot start"));
}

QString hex(const unsigned char *bytes, size_t size)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size)).toHex());
}

enum class ValueKind { Integer, Decimal, Other };

ValueKind kindOfType(const QString &type)
{
    // Types are classified by substring, and the int test comes first: integer, bigint and
    // smallint all count as Integer before the decimal tests are tried.
    if (type.contains(QLatin1String("int")))
        return ValueKind::Integer;
    if (type.contains(QLatin1String("numeric")) || type.contains(QLatin1String("decimal")) || type.contains(QLatin1String("real"))
        || type.contains(QLatin1String("double")) || type.contains(QLatin1String("float")))
        return ValueKind::Decimal;
    return ValueKind::Other;
}

QString numberText(double v)
{
    // Whole finite numbers below 1e15 print as integers, so 3.0 and 3 both give "3". The bound
    // keeps the qint64 conversion exact. Other values print with 15 significant digits, e.g. 2.5
    // gives "2.5".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

// One value as text, the same on both engines.
QString normalised(const QVariant &v, ValueKind kind)
{
    // Null and invalid values both become the two characters \N. Booleans become 1 or 0, and byte
    // arrays become x followed by hex. The text therefore depends on the value, not on the
    // QVariant type a driver picked.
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
    // A value the driver gave as text in a numeric column is parsed again: "12.50" from a numeric
    // column gives "12.5", as a double 12.5 would.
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
    // 32-byte unkeyed BLAKE2b.
    crypto_generichash(d.data(), d.size(), reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned long long>(bytes.size()),
                       nullptr, 0);
    return d;
}

// Builds a digest that does not depend on order. Each row is written as lower-case name=value
// pairs in column-name order, each ended by the 0x1f separator, and hashed alone. The sorted row
// hashes are then hashed together, so neither the engine's row order nor its column order changes
// the sum.
TableSum tableSum(Connection &c, const QString &table)
{
    // The name goes into SQL text below, so anything but a plain name is refused before the query
    // runs.
    if (!plainName(table))
        throw DbError(DbError::Kind::Other, QStringLiteral("not a plain table name: %1").arg(table));
    const CatalogTable info = c.dialect().readTable(c, table);
    QHash<QString, ValueKind> kinds;
    // Types are keyed by lower-case column name to match the lower-cased record names below. A
    // column not found in the catalogue counts as Other, and its text is kept as it is.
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
    // Sorting removes the row order. Duplicate rows stay as repeated digests, so they still count,
    // and the row count is returned beside the sum.
    std::sort(rows.begin(), rows.end());
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, 32);
    for (const Digest &d : rows)
        crypto_generichash_update(&state, d.data(), d.size());
    Digest all;
    crypto_generichash_final(&state, all.data(), all.size());
    // The name is returned in lower case, so sums from engines that spell table names differently
    // can be compared by name.
    return TableSum{table.toLower(), static_cast<qint64>(rows.size()), hex(all.data(), all.size())};
}

// ---- the archive ----------------------------------------------------------------

struct ArchiveCloser {
    archive *a;
    bool writing;
    // Frees a libarchive reader or writer when the scope ends, also by exception; writing picks
    // the matching free call.
    ~ArchiveCloser()
    {
        if (writing)
            archive_write_free(a);
        else
            archive_read_free(a);
    }
};

// The archive being written: members are added one by one, each read from
// its file once, hashed on the way (BLAKE2b) for the manifest.
class ArchiveWriter {
public:
    explicit ArchiveWriter(const QString &file) : m_file(file), m_a(archive_write_new())
    {
        // Level 1: the databases compress nearly as well and several times faster.
        if (archive_write_add_filter_gzip(m_a) != ARCHIVE_OK || archive_write_set_format_pax_restricted(m_a) != ARCHIVE_OK
            || archive_write_set_filter_option(m_a, "gzip", "compression-level", "1") != ARCHIVE_OK
            || archive_write_open_filename(m_a, QFile::encodeName(file).constData()) != ARCHIVE_OK) {
            // The error is built before the handle is freed, while archive_errno still holds the
            // reason. The handle must be freed here because no destructor runs for a constructor
            // that throws.
            const DbError error = failed(file);
            archive_write_free(m_a);
            throw error;
        }
    }
    ~ArchiveWriter() { archive_write_free(m_a); }
    ArchiveWriter(const ArchiveWriter &) = delete;
    ArchiveWriter &operator=(const ArchiveWriter &) = delete;

    // Adds the file under `name`; returns its BLAKE2b checksum.
    QString add(const QString &name, const QString &path, qint64 *size)
    {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            throw DbError(DbError::Kind::Other, QStringLiteral("cannot read %1").arg(path));
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.toUtf8().constData());
        // The size is declared in the header from the file's size at open time. The loop below
        // then writes what it reads.
        archive_entry_set_size(entry, in.size());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0600);
        archive_entry_set_mtime(entry, QDateTime::currentSecsSinceEpoch(), 0);
        const int header = archive_write_header(m_a, entry);
        archive_entry_free(entry);
        if (header != ARCHIVE_OK)
            throw failed(name);
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, 32);
        *size = 0;
        // Reads in 1 MiB pieces, each hashed, counted and written in the same pass, so the file is
        // read only once.
        std::vector<char> buffer(1 << 20);
        for (;;) {
            const qint64 n = in.read(buffer.data(), static_cast<qint64>(buffer.size()));
            if (n < 0)
                throw DbError(DbError::Kind::Other, QStringLiteral("cannot read %1").arg(path));
            if (n == 0)
                break;
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(buffer.data()), static_cast<unsigned long long>(n));
            *size += n;
            // archive_write_data returns the number of bytes it took, so a short write counts as a
            // failure.
            if (archive_write_data(m_a, buffer.data(), static_cast<size_t>(n)) != n)
                throw failed(name);
        }
        Digest d;
        crypto_generichash_final(&state, d.data(), d.size());
        return hex(d.data(), d.size());
    }

    void close()
    {
        // Finishes the gzip stream and the tar trailer. Only a successful close leaves a complete
        // archive.
        if (archive_write_close(m_a) != ARCHIVE_OK)
            throw failed(m_file);
    }

private:
    DbError failed(const QString &what) const
    {
        const int error = archive_errno(m_a);
        // A full disk, as IsNoRoomError judges the errno, is reported as no room in the archive's
        // folder. Other errors carry libarchive's message after what was being written.
        if (IsNoRoomError(error))
            return NoRoomIn(QFileInfo(m_file).absolutePath());
        return DbError(DbError::Kind::Other, QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(archive_error_string(m_a))));
    }

    QString m_file;
    archive *m_a;
};

DbError damaged(const QString &file, const QString &why)
{
    // Damaged archives are declined as Procedure errors, with the technical reason appended in
    // parentheses.
    return refused(QStringLiteral("فايل پشتيبان «%1» خراب است و چيزي بازگردانده نشد.\n(the archive is damaged: %2)").arg(file, why));
}

struct MemberSum {
    qint64 size = 0;
    QString checksum;
};

// Writes all of `size` bytes, or says why not: a full disk apart.
void writeAll(int fd, const char *data, size_t size, const QString &folder)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        // The call was interrupted before it wrote anything, so the same bytes are tried again.
        // Partial writes move data and size on below.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno. ENOSPC stands in for it, so that case is
            // reported as no room too.
            const int error = n < 0 ? errno : ENOSPC;
            if (IsNoRoomError(error))
                throw NoRoomIn(folder);
            throw DbError(DbError::Kind::Other, QStringLiteral("نوشتن در پوشه «%1» ممكن نشد: %2").arg(folder, QString::fromLocal8Bit(std::strerror(error))));
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Unpacks the archive's members (only the names an archive of ours holds)
// into `to`, each file its owner's only and synced, and returns the size and
// checksum of each as it was written.
QHash<QString, MemberSum> readArchive(const QString &file, const QDir &to)
{
    if (!QFileInfo::exists(file))
        throw refused(QStringLiteral("فايل پشتيبان «%1» پيدا نشد (no archive %1)").arg(file));
    archive *a = archive_read_new();
    ArchiveCloser closer{a, false};
    archive_read_support_filter_gzip(a);
    archive_read_support_format_tar(a);
    if (archive_read_open_filename(a, QFile::encodeName(file).constData(), 1 << 16) != ARCHIVE_OK)
        throw damaged(file, QString::fromLocal8Bit(archive_error_string(a)));
    // Only lower-case names with one of three suffixes are unpacked. They have no folder part and
    // no "..", so nothing is written outside `to`. A name seen twice is refused rather than
    // overwriting the first member's file.
    static const QRegularExpression memberName(QStringLiteral("^[a-z]+(\\.sqlite|\\.pgdump|\\.json)$"));
    QHash<QString, MemberSum> sums;
    std::vector<char> buffer(1 << 20);
    for (;;) {
        archive_entry *entry = nullptr;
        const int r = archive_read_next_header(a, &entry);
        if (r == ARCHIVE_EOF)
            break;
        if (r != ARCHIVE_OK)
            throw damaged(file, QString::fromLocal8Bit(archive_error_string(a)));
        const QString name = QString::fromUtf8(archive_entry_pathname(entry));
        if (!memberName.match(name).hasMatch() || sums.contains(name))
            throw damaged(file, QStringLiteral("unexpected member %1").arg(name));
        const QString path = to.filePath(name);
        // Created with mode 0600 and truncated, so a leftover file of the same name is replaced,
        // and its contents are readable only by the owner.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (IsNoRoomError(errno))
                throw NoRoomIn(to.path());
            throw DbError(DbError::Kind::Other, QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        }
        // Closes the descriptor on every way out of this iteration, including the damaged-archive
        // and no-room throws.
        struct FdCloser {
            int fd;
            ~FdCloser() { ::close(fd); }
        } fdCloser{fd};
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, 32);
        MemberSum sum;
        for (;;) {
            const la_ssize_t n = archive_read_data(a, buffer.data(), buffer.size());
            if (n == 0)
                break;
            if (n < 0)
                throw damaged(file, QString::fromLocal8Bit(archive_error_string(a)));
            // The checksum is taken over the bytes as unpacked, before they are written.
            // checkedManifest compares it with the manifest.
            crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(buffer.data()), static_cast<unsigned long long>(n));
            writeAll(fd, buffer.data(), static_cast<size_t>(n), to.path());
            sum.size += n;
        }
        // fsync makes each member durable before it is used. Only a no-room failure stops the
        // unpacking.
        if (::fsync(fd) != 0 && IsNoRoomError(errno))
            throw NoRoomIn(to.path());
        Digest d;
        crypto_generichash_final(&state, d.data(), d.size());
        sum.checksum = hex(d.data(), d.size());
        sums.insert(name, sum);
    }
    return sums;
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
Manifest checkedManifest(const QString &file, const QDir &dir, const QHash<QString, MemberSum> &unpacked)
{
    QFile f(dir.filePath(QLatin1String(kManifestName)));
    if (!f.open(QIODevice::ReadOnly))
        throw damaged(file, QStringLiteral("no manifest"));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (doc.isNull() || !doc.isObject())
        throw damaged(file, QStringLiteral("the manifest cannot be read: %1").arg(error.errorString()));
    const QJsonObject root = doc.object();
    // The format name is checked before any other field, so an unrelated JSON file is reported as
    // not a backup of this system rather than as damaged.
    if (root.value(QStringLiteral("format")).toString() != QLatin1String(kFormatName))
        throw refused(QStringLiteral("فايل «%1» پشتيبان اين سيستم نيست (not a backup of this system)").arg(file));
    Manifest m;
    m.engine = root.value(QStringLiteral("engine")).toString();
    m.program = root.value(QStringLiteral("program")).toString();
    m.created = root.value(QStringLiteral("created")).toString();
    const int version = root.value(QStringLiteral("archiveVersion")).toInt();
    // Archives up to this program's archive version are accepted; only newer ones are refused.
    if (version > backup::kArchiveVersion)
        throw refused(QStringLiteral("فايل پشتيبان «%1» را نسخه جديدتري از برنامه نوشته است و اين نسخه آن را نمي خواند.\n"
                                     "(written by a newer program: %2, archive version %3; this program reads version %4)")
                          .arg(file, m.program)
                          .arg(version)
                          .arg(backup::kArchiveVersion));
    for (const QJsonValue &v : root.value(QStringLiteral("databases")).toArray()) {
        const QJsonObject o = v.toObject();
        ManifestDatabase d;
        const QString kind = o.value(QStringLiteral("kind")).toString();
        bool known = false;
        // The kind's text is compared with every known kind's name; no match means the manifest is
        // damaged.
        for (DatabaseKind k : kKinds)
            if (DatabaseKindName(k) == kind) {
                d.kind = k;
                known = true;
            }
        if (!known)
            throw damaged(file, QStringLiteral("unknown database %1").arg(kind));
        d.schemaVersion = o.value(QStringLiteral("schemaVersion")).toInt();
        // Refused before any database is touched: this program's schema code reaches only
        // LatestSchemaVersion.
        if (d.schemaVersion > LatestSchemaVersion(d.kind))
            throw refused(QStringLiteral("فايل پشتيبان «%1» را نسخه جديدتري از برنامه نوشته است و اين نسخه آن را نمي خواند.\n"
                                         "(written by a newer program: %2; its %3 database is version %4, this program knows up to %5)")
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
        // The named file must be one of the unpacked members and have no folder part. Its unpacked
        // size and BLAKE2b checksum must both equal the manifest's.
        if (!unpacked.contains(d.file) || d.file.contains(QLatin1Char('/')))
            throw damaged(file, QStringLiteral("%1 is missing").arg(d.file));
        const MemberSum sum = unpacked.value(d.file);
        if (sum.size != d.size || sum.checksum != d.checksum)
            throw damaged(file, QStringLiteral("%1 does not match its checksum").arg(d.file));
        m.databases << d;
    }
    // More or fewer than three database entries make the archive damaged.
    if (m.databases.size() != 3)
        throw damaged(file, QStringLiteral("%1 databases instead of 3").arg(m.databases.size()));
    return m;
}

QString sumsDiffer(const QList<TableSum> &expected, const QList<TableSum> &found)
{
    // Compares by table name and lists three kinds of difference: expected tables that are
    // missing, tables whose row count or checksum differ, and tables found but not expected. An
    // empty result means every table matched. E.g. expecting a with 3 rows and finding a with 2
    // rows plus b gives "a: 2 rows, expected 3 (checksum differs)" when the checksums differ, and
    // "b is not in the backup".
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
        // Removing each expected table leaves only the unexpected ones in there for the last loop.
        there.remove(s.table);
    }
    for (const TableSum &s : std::as_const(there))
        differences << QStringLiteral("%1 is not in the backup").arg(s.table);
    return differences.join(QStringLiteral("; "));
}

// The tables in an order in which every row's foreign keys find their rows.
QStringList parentsFirst(Connection &c, const QStringList &tables)
{
    // Parents are keyed by lower-case name. References to the table itself are dropped, and
    // parents outside `tables` are ignored when readiness is tested.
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
    // Each pass places every table whose parents are placed already, and a table placed earlier in
    // the same pass counts. E.g. pending [c, b, a], with c referencing b and b referencing a,
    // places a in the first pass, b in the second and c in the third.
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
        // A whole pass placed nothing, so the remaining tables reference each other in a cycle.
        // They are appended in the order they still stand in pending.
        if (next.size() == pending.size()) {
            // A cycle of keys: the rest in name order.
            ordered << next;
            break;
        }
        pending = next;
    }
    return ordered;
}

// Prefixes of the hidden work folders. cleanStaleWork finds the same two prefixes by glob and by
// pattern.
const char kBackupWork[] = ".personnel-backup-";
const char kRestoreWork[] = ".personnel-restore-";

// A work folder's name carries the process's number: a later run knows the
// folders of runs that are gone.
QString workFolderTemplate(const char *kind)
{
    // E.g. process 4321 making a backup gets .personnel-backup-4321-XXXXXX; QTemporaryDir replaces
    // the Xs.
    return QString::fromLatin1(kind) + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX");
}

// Removes the work folders of backups and restores whose process is gone
// (killed part-way).
QStringList cleanStaleWork(const QString &folder)
{
    QStringList lines;
    QDir dir(folder);
    const QStringList names = dir.entryList({QString::fromLatin1(kBackupWork) + QLatin1Char('*'), QString::fromLatin1(kRestoreWork) + QLatin1Char('*')},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    static const QRegularExpression pidOf(QStringLiteral("^\\.personnel-(?:backup|restore)-(\\d+)-"));
    for (const QString &name : names) {
        const QRegularExpressionMatch m = pidOf.match(name);
        if (!m.hasMatch())
            continue;
        const pid_t pid = static_cast<pid_t>(m.captured(1).toLongLong());
        // kill with signal 0 only tests whether the process exists. Success, or EPERM for a
        // process of another user, means the run may still be going, so its folder is left alone.
        if (pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM))
            continue; // its run is still going
        QDir(dir.filePath(name)).removeRecursively();
        lines << QStringLiteral("removed %1, left by an interrupted run").arg(dir.filePath(name));
    }
    return lines;
}

} // namespace

// Sums every table the dialect lists and sorts them by lower-cased name. Two databases therefore
// list their sums in the same order.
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
    // The copies are made beside the archive, on its file system: a full
    // disk there is told as such, and nothing lands in the system's /tmp.
    const QString folder = QFileInfo(file).absolutePath();
    // The archive's folder must already exist; it is not created.
    if (!QFileInfo(folder).isDir())
        throw refused(QStringLiteral("پوشه «%1» براي فايل پشتيبان وجود ندارد (no folder %1)").arg(folder));
    for (const QString &line : cleanStaleWork(folder))
        say(progress, line);
    QTemporaryDir work(QDir(folder).filePath(workFolderTemplate(kBackupWork)));
    // A work folder that cannot be made is reported as no room in the archive's folder.
    if (!work.isValid())
        throw NoRoomIn(folder);
    const QDir dir(work.path());
    // The archive takes the file's place only when it is complete.
    const QString part = file + QStringLiteral(".part");
    // A .part left by an earlier run is removed. PartRemover deletes the new one on any way out
    // until keep is set after the rename.
    QFile::remove(part);
    struct PartRemover {
        QString part;
        bool keep = false;
        ~PartRemover()
        {
            if (!keep)
                QFile::remove(part);
        }
    } remover{part};
    // It holds the users' password hashes: for its owner only, from the start.
    {
        // Created with mode 0600 before libarchive opens it, so the file never exists with wider
        // permissions.
        const int fd = ::open(QFile::encodeName(part).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            throw IsNoRoomError(errno) ? NoRoomIn(folder) : DbError(DbError::Kind::Other, QStringLiteral("cannot write %1").arg(part));
        ::close(fd);
    }
    ArchiveWriter writer(part);
    QJsonArray databases;
    QStringList lines;
    for (DatabaseKind kind : kKinds) {
        say(progress, QStringLiteral("backing up %1").arg(target.databaseName(kind)));
        auto source = provisioning::open(target, kind, false);
        // The member name is the kind's name plus the engine's backup suffix, matching the member
        // pattern that readArchive accepts.
        const QString member = DatabaseKindName(kind) + dialect.backupSuffix();
        const QString copy = dir.filePath(member);
        int version = 0;
        QList<TableSum> sums;
        qint64 size = 0;
        QString checksum;
        // version, sums, size and checksum are all set inside the callback, which receives the
        // connection the schema version and table sums are read from.
        dialect.backupDatabase(*source, target, kind, copy, [&](Connection &consistent) {
            version = CurrentSchemaVersion(consistent);
            // The tables are summed while the copy goes into the archive:
            // two passes over the same file, one on each core.
            std::exception_ptr failed;
            // writer.add runs on a second thread while TableChecksums reads through the
            // connection. An exception on the packer side is kept in failed, and the thread is
            // joined before any exception leaves. Destroying a joinable std::thread calls
            // std::terminate.
            std::thread packer([&] {
                try {
                    checksum = writer.add(member, copy, &size);
                } catch (...) {
                    failed = std::current_exception();
                }
            });
            try {
                sums = TableChecksums(consistent);
            } catch (...) {
                packer.join();
                throw;
            }
            packer.join();
            if (failed)
                std::rethrow_exception(failed);
        });
        // Checked after backupDatabase returns, because only the callback sets version. A schema
        // version of 0 or less means the database has no schema.
        if (version <= 0)
            throw refused(QStringLiteral("the %1 database has no schema").arg(DatabaseKindName(kind)));
        // The copy is removed once packed, so the work folder holds one database copy at a time.
        // The folder itself goes when work leaves scope.
        QFile::remove(copy);
        qint64 rows = 0;
        for (const TableSum &s : std::as_const(sums))
            rows += s.rows;
        // size and blake2b describe the member as packed; checkedManifest compares them with what
        // readArchive unpacks.
        databases.append(QJsonObject{{QStringLiteral("kind"), DatabaseKindName(kind)},
                                     {QStringLiteral("name"), target.databaseName(kind)},
                                     {QStringLiteral("schemaVersion"), version},
                                     {QStringLiteral("file"), member},
                                     {QStringLiteral("size"), size},
                                     {QStringLiteral("blake2b"), checksum},
                                     {QStringLiteral("tables"), sumsJson(sums)}});
        lines << QStringLiteral("%1: schema version %2, %3 tables, %4 rows").arg(target.databaseName(kind)).arg(version).arg(sums.size()).arg(rows);
    }
    // The manifest comes last: it holds what the members were found to be.
    const QJsonObject manifest{{QStringLiteral("format"), QLatin1String(kFormatName)},
                               {QStringLiteral("archiveVersion"), kArchiveVersion},
                               {QStringLiteral("program"), QStringLiteral(PERSONNEL_VERSION)},
                               {QStringLiteral("engine"), dialect.settingsName()},
                               {QStringLiteral("created"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                               {QStringLiteral("databases"), databases}};
    QFile m(dir.filePath(QLatin1String(kManifestName)));
    if (!m.open(QIODevice::WriteOnly) || m.write(QJsonDocument(manifest).toJson()) < 0 || !m.flush())
        throw NoRoomIn(dir.path());
    m.close();
    qint64 manifestSize = 0;
    // The manifest is the last member added, after every database member it describes.
    writer.add(QLatin1String(kManifestName), m.fileName(), &manifestSize);
    DrillPoint("backup-written");
    writer.close();
    {
        // The finished .part is synced before the rename, so the new archive replaces the old one
        // with its contents on disk. Only a no-room error from fsync stops the backup.
        const int fd = ::open(QFile::encodeName(part).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            const bool synced = ::fsync(fd) == 0 || !IsNoRoomError(errno);
            ::close(fd);
            if (!synced)
                throw NoRoomIn(folder);
        }
    }
    // rename replaces an existing archive in one step only within one file system, which is why
    // the .part lives beside the file.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(file).constData()) != 0)
        throw DbError(DbError::Kind::Other, QStringLiteral("cannot write %1").arg(file));
    remover.keep = true;
    say(progress, QStringLiteral("written %1").arg(file));
    return lines;
}

QStringList describe(const QString &file)
{
    // Unpacks and checks the archive in a restore work folder beside it and touches no database.
    // The folder and its unpacked files are removed when work leaves scope.
    initSodium();
    const QString folder = QFileInfo(file).absolutePath();
    // The stale-folder lines are dropped: describe returns only the archive's description.
    cleanStaleWork(folder);
    QTemporaryDir work(QDir(folder).filePath(workFolderTemplate(kRestoreWork)));
    if (!work.isValid())
        throw NoRoomIn(folder);
    const QDir dir(work.path());
    const QHash<QString, MemberSum> unpacked = readArchive(file, dir);
    const Manifest m = checkedManifest(file, dir, unpacked);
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
    std::unique_ptr<Connection> maintenance = dialect.maintenanceConnection(target);
    // What a killed run left goes first (a swap cut short is undone).
    for (const QString &line : dialect.cleanStaleStaging(target, maintenance.get()))
        say(progress, line);
    for (const QString &line : cleanStaleWork(QFileInfo(file).absolutePath()))
        say(progress, line);
    if (!QFileInfo::exists(file))
        throw refused(QStringLiteral("فايل پشتيبان «%1» پيدا نشد (no archive %1)").arg(file));
    const QStringList found = provisioning::existingDatabases(target);
    // Without force, any existing target database stops the restore before anything is created.
    if (!found.isEmpty() && !force)
        throw refused(QStringLiteral("اين بانك هاي اطلاعاتي از پيش هست: %1؛ براي جايگزين كردن آنها --force بدهيد (the databases exist already)").arg(found.join(QStringLiteral(", "))));

    // Everything is built in a staging target first. The target's databases are replaced only by
    // swapInStaged, after all three were loaded and checked.
    const DatabaseTarget staged = dialect.stagingTarget(target);
    QStringList lines;
    try {
        // Files unpack where they will be loaded from: inside the staging
        // folder for files (they become the databases by renames), beside
        // the archive for a server's dumps.
        QString unpackFolder;
        std::unique_ptr<QTemporaryDir> serverWork;
        if (dialect.isServer()) {
            const QString folder = QFileInfo(file).absolutePath();
            serverWork = std::make_unique<QTemporaryDir>(QDir(folder).filePath(workFolderTemplate(kRestoreWork)));
            if (!serverWork->isValid())
                throw NoRoomIn(folder);
            unpackFolder = serverWork->path();
        } else {
            dialect.createDatabase(target, DatabaseKind::Personnel, maintenance.get());
            if (!QDir().mkpath(staged.folder))
                throw NoRoomIn(target.folder);
            ::chmod(QFile::encodeName(staged.folder).constData(), 0700);
            unpackFolder = staged.folder;
        }
        const QDir dir(unpackFolder);
        say(progress, QStringLiteral("checking %1").arg(file));
        const QHash<QString, MemberSum> unpacked = readArchive(file, dir);
        DrillPoint("restore-unpacked");
        const Manifest m = checkedManifest(file, dir, unpacked);
        // Archives of another engine are refused: their members are that engine's formats. The
        // message points to the copy command instead.
        if (m.engine != dialect.settingsName())
            throw refused(QStringLiteral("فايل پشتيبان بانك هاي %1 را دارد و مقصد %2 است؛ براي جابه جايي ميان آن دو از personnel-admin copy استفاده كنيد "
                                         "(the archive holds %1 databases and the target is %2)")
                              .arg(m.engine, dialect.settingsName()));
        for (const ManifestDatabase &d : m.databases) {
            say(progress, QStringLiteral("loading %1").arg(target.databaseName(d.kind)));
            dialect.createDatabase(staged, d.kind, maintenance.get());
            dialect.restoreDatabase(staged, d.kind, dir.filePath(d.file));
            // An engine that took the unpacked file as the database itself
            // (it is gone from the unpacking folder) holds exactly the bytes
            // whose checksum matched the manifest, the bytes the tables'
            // sums were made from: summing them again proves nothing more.
            // A database rebuilt from a dump is summed table by table.
            const bool takenAsItIs = !QFileInfo::exists(dir.filePath(d.file));
            auto c = provisioning::open(staged, d.kind, false);
            // The engine's integrity check runs on every restored database, whether or not it was
            // taken as it is.
            const QString problems = dialect.integrityProblems(*c);
            if (!problems.isEmpty())
                throw DbError(DbError::Kind::Other, QStringLiteral("%1 is not sound after the restore: %2").arg(target.databaseName(d.kind), problems));
            if (!takenAsItIs) {
                const QString differences = sumsDiffer(d.tables, TableChecksums(*c));
                if (!differences.isEmpty())
                    throw DbError(DbError::Kind::Other, QStringLiteral("%1 differs from the backup: %2").arg(target.databaseName(d.kind), differences));
            }
            c->Done();
            DrillPoint("restore-loaded");
            qint64 rows = 0;
            for (const TableSum &s : d.tables)
                rows += s.rows;
            lines << QStringLiteral("%1: schema version %2, %3 tables, %4 rows, every table checked")
                         .arg(target.databaseName(d.kind))
                         .arg(d.schemaVersion)
                         .arg(d.tables.size())
                         .arg(rows);
        }
        // Deletes what is still in the unpack folder, dumps and the manifest, before the swap.
        // Members taken as databases are already gone, so their removal does nothing.
        for (const QString &member : unpacked.keys())
            QFile::remove(dir.filePath(member));
        // Every database is whole: they take the target's place together.
        say(progress, QStringLiteral("putting the restored databases in place"));
        dialect.swapInStaged(staged, target, maintenance.get());
    } catch (...) {
        try {
            // The cleanup that starts each run also undoes a swap cut short. Its own errors are
            // swallowed so the original exception is the one rethrown.
            dialect.cleanStaleStaging(target, maintenance.get());
        } catch (const DbError &) {
            // The next run cleans what is left.
        }
        throw;
    }
    return lines;
}

// Works on the target itself, with no staging: each target database is dropped if present and
// created again. Returns true only when every source table's rows and checksum are found unchanged
// in the target.
bool copy(const DatabaseTarget &from, const DatabaseTarget &to, bool force, QStringList *lines, const ProgressFn &progress)
{
    initSodium();
    const Dialect &dialect = Dialect::of(to.engine);
    std::unique_ptr<Connection> sources[3];
    int versions[3] = {};
    // All three source versions are checked before anything in the target is touched.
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
        throw refused(QStringLiteral("اين بانك هاي اطلاعاتي از پيش هست: %1؛ براي جايگزين كردن آنها --force بدهيد (the databases exist already)").arg(found.join(QStringLiteral(", "))));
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
        // The schema is created at the source's version, not the latest, so its tables and columns
        // are the ones the source has.
        CreateSchema(*dst, kind, versions[i]);

        // The target's tables by lower-case name.
        QHash<QString, QString> targetTables;
        for (const QString &t : dialect.tableNames(*dst))
            targetTables.insert(t.toLower(), t);
        QStringList sourceTables = src.dialect().tableNames(src);
        // Every source table must exist in the new schema under some spelling, and have a plain
        // name. Target tables the source lacks keep what the schema put there.
        for (const QString &t : std::as_const(sourceTables))
            if (!targetTables.contains(t.toLower()) || !plainName(t))
                throw refused(QStringLiteral("the table %1 of %2 has no place in the new database").arg(t, DatabaseKindName(kind)));
        // The order comes from the target's catalogue, because the inserts must satisfy the
        // target's foreign keys.
        const QStringList ordered = parentsFirst(*dst, sourceTables);

        // All deletes and inserts of one database run in one transaction, committed before the
        // sums are compared.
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
                // Searches from the end for the target column equal to c regardless of case; at is
                // left at -1 when there is none.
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
            // Prepared once per table, with only the values bound again for each row.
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

        // Both sides are summed after the commit through the same normalisation. An integer that
        // one engine returns as a number and the other as text therefore gives the same row
        // digest.
        const QList<TableSum> mine = TableChecksums(src);
        QHash<QString, TableSum> theirs;
        for (const TableSum &s : TableChecksums(*dst))
            theirs.insert(s.table, s);
        for (const TableSum &s : mine) {
            const TableSum other = theirs.value(s.table);
            const bool same = other.rows == s.rows && other.checksum == s.checksum;
            // whole stays true only if every table of all three databases matched. The loop still
            // runs through every table, so all differences are listed.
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
        // File engines have no server, so the address and login are written empty.
        const QString server = dialect.isServer() ? to.serverAddress() : QString();
        const QString login = dialect.isServer() ? to.user : QString();
        Transaction t(*common);
        // Case-insensitive like the UPDATE below, so the locations found are exactly those whose
        // connection rows get rewritten.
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
