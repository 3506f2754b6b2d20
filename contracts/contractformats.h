#pragma once
// Contract layouts the personnel office designs itself (table
// PersonelContractFormats): stored as the report engine's declarative
// layout format (report/layoutformat.h, no code in it), listed, copied,
// changed and removed with bound values, and printed over the view
// v_gharardad for one employee, a unit, a section or an employment type.

#include "db/rowset.h"
#include "report/report.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Connection;

struct ContractFormat {
    qint64 id = 0;
    QString name;
    QString createDate; // yyyymmdd
};
QList<ContractFormat> ContractFormats(Connection &personnel);
// The stored layout; nullopt when there is no such row.
std::optional<QByteArray> ContractFormatLayout(Connection &personnel, qint64 formatId);

// A new row in one INSERT (name, today's date, layout), its key returned.
// The name is stored as the form always stored it: the trimmed name after
// one blank.
qint64 InsertContractFormat(Connection &personnel, const QString &name, const QByteArray &layout);
// A copy of a stored layout under a new name (one INSERT ... SELECT); 0 when
// the layout to copy is not there.
qint64 CopyContractFormat(Connection &personnel, const QString &name, qint64 fromId);
// False when the row is not there.
bool UpdateContractFormat(Connection &personnel, qint64 formatId, const QByteArray &layout);
bool DeleteContractFormat(Connection &personnel, qint64 formatId);

// The fields a new layout offers (PersonelContractItems, in the order read):
// column of v_gharardad and its Persian caption.
struct ContractItem {
    QString column;
    QString caption;
};
QList<ContractItem> ContractItems(Connection &personnel);
// The columns a contract layout may bind (those of v_gharardad).
QStringList ContractColumns(Connection &personnel);

// A new layout: one field per item in the detail section, bound to its
// column and showing its caption until bound, "Zar" bold 8, right-aligned,
// 150 points wide, the first 21 twips from the top and each next one 300
// twips lower; the detail starts a new page after each record.
QByteArray NewContractLayout(const QList<ContractItem> &items);

// Whether a layout's detail starts a new page after each record, and the
// same layout with that set or cleared.
bool LayoutNewPagePerRecord(const QByteArray &layout);
QByteArray WithNewPagePerRecord(const QByteArray &layout, bool on);

// Empty when a stored layout may be printed: it reads as a layout, holds no
// sub-report (which would read other tables) and binds only columns of the
// view; else the reason in Persian.
QString CheckContractLayout(const QByteArray &layout, const QStringList &columns);

// Whose contracts a designed layout prints.
enum class ContractScope { Employee, Unit, Section, EmploymentType };
// The rows of v_gharardad: the employee's (every contract in the view when
// `key` is empty), or those of the unit, section or employment type (none
// when `key` is empty).
RowSet DesignedContractRows(Connection &personnel, ContractScope scope, std::optional<qint64> key);

// The layout over those rows; nullptr with `error` when the layout cannot
// be read or is refused (CheckContractLayout).
std::unique_ptr<Report> MakeDesignedContractReport(Connection &personnel, const QByteArray &layout, ContractScope scope,
                                                   std::optional<qint64> key, QString *error);
