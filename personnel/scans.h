#pragma once
// Scans of an employee's delivered documents (PersonelMadarekScan), without
// widgets: which files are accepted, the upload of a batch in one
// transaction, reading one back and deleting it.
//
// A file is judged by its content, never by its name: PNG, JPEG, BMP, TIFF
// and PDF are accepted (their first bytes), anything else is refused, and
// so is a file larger than kMaxScanBytes. The name is stored without its
// extension (FileName); the extension kept (FileExtension) is the file's own
// when it names the content's kind (jpeg stays jpeg), else the kind's usual
// one (a PNG named scan.dat is stored as png).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class Connection;

// 10 MiB: a page scanned at 300 dpi in colour stays well below it.
inline constexpr qint64 kMaxScanBytes = 10 * 1024 * 1024;

enum class ScanKind { None, Png, Jpeg, Bmp, Tiff, Pdf };

// The kind by the first bytes.
ScanKind ScanKindOf(const QByteArray &head);
// The kind's usual extension ("png", "jpg", "bmp", "tif", "pdf"; empty for None).
QString ScanKindExtension(ScanKind kind);
// Whether an extension (any case, no dot) names the kind.
bool ExtensionFits(ScanKind kind, const QString &extension);

struct ScanFile {
    QString path;
    QString fileName;  // without extension
    QString extension; // kept with the row
    QByteArray bytes;
    ScanKind kind = ScanKind::None;
};

// Reads a file and checks it. The refusal names the file (Persian).
struct ScanFileResult {
    std::optional<ScanFile> file;
    QString refusal;
};
ScanFileResult ReadScanFile(const QString &path);

// Stores the files as scans of the document `pmid`, in list order, in one
// transaction: every file is stored or none. Every file is read and checked
// first; one refused file refuses the batch (nothing written) and its
// refusal is returned. `progress(done, total)` after each stored file.
// Returns the new keys. Throws DbError on a database failure (nothing
// written).
struct ScanUploadResult {
    QList<qint64> keys;
    QString refusal; // empty when stored
};
ScanUploadResult UploadScans(Connection &connection, qint64 pmid, const QStringList &paths,
                             const std::function<void(int done, int total)> &progress = {});

// One stored scan: its bytes and kind (judged again by content).
struct StoredScan {
    qint64 key = 0;
    qint64 pmid = 0;
    QString fileName;
    QString extension;
    QByteArray bytes;
    ScanKind kind = ScanKind::None;
};
std::optional<StoredScan> ReadScan(Connection &connection, qint64 scanKey);
// The scans of a document, in key order (keys only).
QList<qint64> ScanKeysOf(Connection &connection, qint64 pmid);
// Deletes one scan; false when there was none.
bool DeleteScan(Connection &connection, qint64 scanKey);

// The document's property list: its kind's active properties when its state
// is 2 (delivered), else none. The condition for the property combo.
struct PropertyListCondition {
    QString condition;
    QVariantList values;
};
PropertyListCondition DocumentPropertyCondition(const QVariant &statusCode, const QVariant &kindId);
