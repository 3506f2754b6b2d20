#pragma once
// Creating and migrating the three databases of the system. The schema texts
// are compiled into the program; each database carries its version in the
// table SchemaVersion, and an older database is brought forward on open.

#include <QString>
#include <QStringList>

class Connection;

enum class DatabaseKind { Security, Common, Personnel };

// "KelvoraSecurity", "Common", "Personnel".
QString DatabaseBaseName(DatabaseKind kind);
QString DatabaseKindName(DatabaseKind kind);

// The newest version this program knows for the kind.
int LatestSchemaVersion(DatabaseKind kind);
// The version of an open database; 0 when it has no schema yet.
int CurrentSchemaVersion(Connection &connection);

// Creates the schema (with its standard rows) in an empty database, up to
// `version` (the latest when 0). One transaction: all or nothing.
void CreateSchema(Connection &connection, DatabaseKind kind, int version = 0);
// Applies the migrations the database lacks, each in its own transaction.
// Returns how many were applied. A database newer than the program is refused.
int MigrateSchema(Connection &connection, DatabaseKind kind);

// The statements of a schema text, placeholders expanded for the connection's
// engine (split at a ';' that ends a line; lines starting with "--" dropped).
QStringList SchemaStatements(const Connection &connection, const QString &text);
