#pragma once
// This computer's name and IPv4 address, the action log, and small record
// utilities shared by several screens.

#include "db/connection.h"

#include <QString>
#include <QStringList>

#include <array>

// The host name, the dotted IPv4 address and its four octets. The last
// non-loopback IPv4 address of the machine is taken (the loopback address
// when it has no other). False when the machine has no IPv4 address at all.
bool GetHostAddress(QString &hostName, QString &address, std::array<int, 4> &octets);
// The host name when `wantName`, else the dotted IPv4 address; empty on failure.
QString GetWorkstationAddress(bool wantName);

// Writes a row to the personnel database's action log. Kinds 0, 1 and 6 log
// code 1 without the first detail, 2 logs code 2, 3 logs code 3 without the
// second detail, -1 logs code 4; any other kind logs nothing. Returns whether
// a row was written.
bool LogAction(const QString &objectType, qint64 recordKey, int kind, const QString &caption, const QString &detail1,
               const QString &detail2);

// Stores a file's bytes in `field` of the one row of `table` whose
// `keyColumn` equals `keyValue`. Table, field and key column must be names of
// the personnel schema (anything else is refused). No row: "ركوردي يافت نشد.",
// several: "اشكال در تعداد ركورد.", each with false and nothing changed.
bool StoreFileInField(const QString &table, const QString &filePath, const QString &keyColumn, qint64 keyValue, const QString &field);
// The checks of StoreFileInField on a given connection (tests, tools).
bool StoreFileInField(Connection &connection, const QString &table, const QString &filePath, const QString &keyColumn,
                      qint64 keyValue, const QString &field, QString *message = nullptr);

// Rows of a query on the main connection, read once (bound values only).
RowSet OpenReadOnlyRecordset(const QString &sql, const QVariantList &binds = {});

// Open windows by type name: the windows register themselves while loaded.
void RegisterOpenForm(const QString &typeName);
void UnregisterOpenForm(const QString &typeName);
bool IsFormOpen(const QString &typeName);
QStringList OpenForms();
