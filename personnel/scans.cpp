// Scans of delivered documents: content checks, batch upload, read, delete.

#include "personnel/scans.h"

#include "db/connection.h"

#include <QFile>
#include <QFileInfo>
#include <QVariant>

// Decides whether a file may be stored as a document scan and moves scans between files, memory
// and the PersonelMadarekScan table. ScanKindOf reads the kind from the leading bytes, and
// ScanKindExtension and ExtensionFits settle which extension is stored with it. ReadScanFile
// combines these with a size limit to build a ScanFile or a refusal. UploadScans runs ReadScanFile
// over a whole batch before inserting anything, and ReadScan, ScanKeysOf and DeleteScan read back,
// list and remove rows by key, judging the kind of stored bytes again by content.
// DocumentPropertyCondition builds the row filter for a document's property list.
ScanKind ScanKindOf(const QByteArray &head)
{
    if (head.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)))
        return ScanKind::Png;
    if (head.startsWith(QByteArray("\xff\xd8\xff", 3)))
        return ScanKind::Jpeg;
    // Lengths are explicit because the TIFF signatures contain a NUL byte, where the length-less
    // QByteArray constructor would stop.
    if (head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4)))
        return ScanKind::Tiff;
    if (head.startsWith("%PDF-"))
        return ScanKind::Pdf;
    // BMP: "BM", then the file size and a header size of a known version.
    if (head.size() >= 18 && head.startsWith("BM")) {
        // Four bytes read little-endian: bytes 28 00 00 00 at offset 14 give 40.
        const auto u32 = [&head](int at) {
            return quint32(quint8(head[at])) | quint32(quint8(head[at + 1])) << 8 | quint32(quint8(head[at + 2])) << 16
                   | quint32(quint8(head[at + 3])) << 24;
        };
        // The 18-byte minimum checked above is exactly what reading offsets 14 to 17 needs.
        const quint32 info = u32(14);
        if (info == 12 || info == 40 || info == 52 || info == 56 || info == 64 || info == 108 || info == 124)
            return ScanKind::Bmp;
    }
    return ScanKind::None;
}

QString ScanKindExtension(ScanKind kind)
{
    switch (kind) {
    case ScanKind::Png:
        return QStringLiteral("png");
    case ScanKind::Jpeg:
        return QStringLiteral("jpg");
    case ScanKind::Bmp:
        return QStringLiteral("bmp");
    case ScanKind::Tiff:
        return QStringLiteral("tif");
    case ScanKind::Pdf:
        return QStringLiteral("pdf");
    case ScanKind::None:
        break;
    }
    // Only None gets here, giving the empty extension.
    return QString();
}

bool ExtensionFits(ScanKind kind, const QString &extension)
{
    // Lowercased first, so "JPG" and "Jpeg" both fit Jpeg.
    const QString e = extension.toLower();
    switch (kind) {
    case ScanKind::Png:
        return e == QLatin1String("png");
    case ScanKind::Jpeg:
        return e == QLatin1String("jpg") || e == QLatin1String("jpeg") || e == QLatin1String("jpe") || e == QLatin1String("jfif");
    case ScanKind::Bmp:
        return e == QLatin1String("bmp") || e == QLatin1String("dib");
    case ScanKind::Tiff:
        return e == QLatin1String("tif") || e == QLatin1String("tiff");
    case ScanKind::Pdf:
        return e == QLatin1String("pdf");
    case ScanKind::None:
        break;
    }
    // None fits no extension.
    return false;
}

ScanFileResult ReadScanFile(const QString &path)
{
    const QFileInfo info(path);
    const QString shown = info.fileName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("فايل «%1» خوانده نمي شود.").arg(shown)};
    // Checked before reading, so an oversized file is refused without being loaded; the message
    // gives the limit in MiB, 10.
    if (f.size() > kMaxScanBytes)
        return {std::nullopt, QStringLiteral("فايل «%1» بزرگتر از %2 مگابايت است و ذخيره نمي شود.").arg(shown).arg(kMaxScanBytes / (1024 * 1024))};
    ScanFile s;
    s.path = path;
    s.bytes = f.readAll();
    // A read error, or fewer bytes than size() reported, counts as unreadable; the size is checked
    // again on the bytes actually read, since those are what get stored.
    if (f.error() != QFileDevice::NoError || s.bytes.size() != f.size())
        return {std::nullopt, QStringLiteral("فايل «%1» خوانده نمي شود.").arg(shown)};
    if (s.bytes.size() > kMaxScanBytes)
        return {std::nullopt, QStringLiteral("فايل «%1» بزرگتر از %2 مگابايت است و ذخيره نمي شود.").arg(shown).arg(kMaxScanBytes / (1024 * 1024))};
    // 32 bytes cover every signature checked, the longest needing 18 for BMP.
    s.kind = ScanKindOf(s.bytes.left(32));
    if (s.kind == ScanKind::None)
        return {std::nullopt, QStringLiteral("فايل «%1» تصوير (PNG، JPEG، BMP، TIFF) يا PDF نيست و ذخيره نمي شود.").arg(shown)};
    const QString suffix = info.suffix();
    // suffix is the part after the last dot. "scan.JPEG" holding a JPEG keeps "jpeg" and the name
    // "scan"; "scan.dat" holding a PNG gets "png" and keeps "scan.dat" whole as its name, as does
    // a file with no dot.
    s.extension = ExtensionFits(s.kind, suffix) ? suffix.toLower() : ScanKindExtension(s.kind);
    s.fileName = ExtensionFits(s.kind, suffix) ? info.completeBaseName() : info.fileName();
    return {s, QString()};
}

ScanUploadResult UploadScans(Connection &connection, qint64 pmid, const QStringList &paths, const std::function<void(int, int)> &progress)
{
    ScanUploadResult result;
    QList<ScanFile> files;
    // Every file is read into memory before any write, so the first refused file, with its own
    // message, stops the batch with no keys and nothing written.
    for (const QString &p : paths) {
        ScanFileResult r = ReadScanFile(p);
        if (!r.file) {
            result.refusal = r.refusal;
            return result;
        }
        files << *r.file;
    }
    // Inserts in list order, so keys[i] belongs to paths[i]; name and extension are cut to 260 and
    // 10 characters.
    Transaction t(connection);
    int done = 0;
    for (const ScanFile &s : files) {
        const qint64 key = connection
                               .scalar(QStringLiteral("INSERT INTO PersonelMadarekScan (PersonelMadarekId, Scan, FileName, FileExtension) "
                                                      "VALUES (?, ?, ?, ?) RETURNING PersonelMadarekScanId"),
                                       {pmid, s.bytes, s.fileName.left(260), s.extension.left(10)})
                               .toLongLong();
        result.keys << key;
        // progress is optional; done runs from 1 up to the number of files.
        if (progress)
            progress(++done, int(files.size()));
    }
    // Committed after the last insert only; an insert that throws leaves before this.
    t.commit();
    return result;
}

std::optional<StoredScan> ReadScan(Connection &connection, qint64 scanKey)
{
    // COALESCE turns a null name or extension into an empty string; the kind comes from the stored
    // bytes, not from FileExtension.
    const RowSet r = connection.rows(QStringLiteral("SELECT PersonelMadarekScanId, PersonelMadarekId, COALESCE(FileName, ''), "
                                                    "COALESCE(FileExtension, ''), Scan FROM PersonelMadarekScan WHERE PersonelMadarekScanId = ?"),
                                     {scanKey});
    // An unknown key gives nullopt.
    if (r.isEmpty())
        return std::nullopt;
    StoredScan s;
    s.key = r.value(0, 0).toLongLong();
    s.pmid = r.value(0, 1).toLongLong();
    s.fileName = r.value(0, 2).toString();
    s.extension = r.value(0, 3).toString();
    s.bytes = r.value(0, 4).toByteArray();
    s.kind = ScanKindOf(s.bytes.left(32));
    return s;
}

QList<qint64> ScanKeysOf(Connection &connection, qint64 pmid)
{
    QList<qint64> keys;
    const RowSet r = connection.rows(QStringLiteral("SELECT PersonelMadarekScanId FROM PersonelMadarekScan WHERE PersonelMadarekId = ? "
                                                    "ORDER BY PersonelMadarekScanId"),
                                     {pmid});
    for (const QVariantList &row : r.rows)
        keys << row.value(0).toLongLong();
    return keys;
}

bool DeleteScan(Connection &connection, qint64 scanKey)
{
    // True only when a row was removed; an unknown key gives false.
    return connection.exec(QStringLiteral("DELETE FROM PersonelMadarekScan WHERE PersonelMadarekScanId = ?"), {scanKey}).numRowsAffected() > 0;
}

PropertyListCondition DocumentPropertyCondition(const QVariant &statusCode, const QVariant &kindId)
{
    // Both values must be present and non-null, and the status must convert to 2; otherwise "1 =
    // 2" matches no row and the list is empty.
    if (statusCode.isValid() && !statusCode.isNull() && statusCode.toInt() == 2 && kindId.isValid() && !kindId.isNull())
        return {QStringLiteral("Status = 1 AND PkMadarek = ?"), {kindId.toLongLong()}};
    return {QStringLiteral("1 = 2"), {}};
}
