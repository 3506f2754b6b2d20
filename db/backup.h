#pragma once
// Backing up, restoring and moving an installation's three databases.
//
// A backup is one archive (tar, gzip) holding each database as its engine's
// own consistent copy (SQLite's online backup, or the server's dump) and a
// manifest: the program and archive versions, the engine, each database's
// schema version, the size and BLAKE2b checksum of its file, and the row
// count and checksum of every table as the copy holds it. A restore checks
// all of that before it touches the target, and the tables it loaded against
// the manifest afterwards.

#include "db/provision.h"

#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// A table's rows and a checksum of its contents that does not depend on the
// engine or the order the rows come in: every value is normalised to text
// (numbers as numbers, NULL apart from an empty text, bytes in hex), each row
// hashed (columns in name order), and the sorted row hashes hashed again.
struct TableSum {
    QString table; // lower case
    qint64 rows = 0;
    QString checksum;
};
QList<TableSum> TableChecksums(Connection &connection);

namespace backup {

// The archive layout this program writes and reads.
inline constexpr int kArchiveVersion = 1;

// Writes the archive of the target's three databases to `file` (replaced
// only once the new archive is complete). Returns one line per database.
QStringList create(const DatabaseTarget &target, const QString &file, const ProgressFn &progress = {});

// Restores an archive into the target. Refuses (DbError) a damaged archive,
// one from a newer program or another engine, and a target that already has
// any of the databases unless `force`. Returns one line per database.
QStringList restore(const QString &file, const DatabaseTarget &target, bool force, const ProgressFn &progress = {});

// What an archive holds, after checking it (as restore does before it
// writes anything).
QStringList describe(const QString &file);

// Copies every row of every table of the three databases from one target to
// another (SQLite files to a server, typically), keys and identity values
// kept, into databases created with the source's schema version. Refuses a
// target that has any of the databases unless `force`. `lines` gets one line
// per table: its rows and checksum on both sides. Returns whether every table
// arrived whole.
bool copy(const DatabaseTarget &from, const DatabaseTarget &to, bool force, QStringList *lines, const ProgressFn &progress = {});

} // namespace backup
