#pragma once
// Creating the three databases of an installation and keeping their users:
// what personnel-admin does (and what the tests use to build fixtures).

#include "db/target.h"

#include <QString>
#include <QStringList>

#include <QList>
#include <QPair>

#include <functional>

// An access item as the common database keeps it: name, caption and type
// ("Mnu" a menu item, "Tbl" a data view's table, "Btn" a button, "Alr" an
// alert).
struct AccessItemDef {
    QString name;
    QString caption;
    QString type = QStringLiteral("Mnu");
};

struct InitOptions {
    int adminCode = 1;
    QString adminName = QStringLiteral("مدير سيستم");
    QString adminPassword; // never empty; read from the terminal or standard input
    bool force = false;    // replace existing databases
    int companyNo = 1;
    QString companyName = QStringLiteral("شركت نمونه صنعتي");
    qint64 companyIdentifier = 1001;
    int systemLocationSN = 1;
    QString locationName = QStringLiteral("پرسنلي - دفتر مركزي");
    // Access items registered before the administrator (the program's menu
    // items and the items its screens ask for); the administrator gets every
    // right on them.
    QList<AccessItemDef> accessItems;
    // The personnel database's login kept in the connection data (PostgreSQL;
    // empty: the user of the target). Its password is not kept: the server's
    // own password file or PGPASSWORD supplies it.
    QString personnelLogin;
};

using ProgressFn = std::function<void(const QString &message)>;

namespace provisioning {

// The system number of this personnel system.
inline constexpr int kApplicationNumber = 19;

// Which of the three databases already exist on the target.
QStringList existingDatabases(const DatabaseTarget &target);
// Creates the three databases with their schema, registers the company, this
// system, one system location with its connection data and the first
// administrator. Refuses (DbError) when a database exists, unless `force`.
void init(const DatabaseTarget &target, const InitOptions &options, const ProgressFn &progress = {});
// Brings every database of the target to the program's schema version.
QStringList migrate(const DatabaseTarget &target);

struct UserOptions {
    int code = 0;
    QString name;
    QString password;
    int systemLocationSN = 1;
    // The rights digits of the registration and the rights on every access
    // item ("F": all, "1": view only, ...); empty: none.
    QString rights;
    qint64 personelId = 0;
};
void addUser(const DatabaseTarget &target, const UserOptions &user);
void setPassword(const DatabaseTarget &target, int code, const QString &password);

// Opens the database of a kind (throws DbError when it cannot).
std::unique_ptr<Connection> open(const DatabaseTarget &target, DatabaseKind kind, bool migrate = true);

// Adds the access items the common database does not know yet (numbered
// after the last item); an item known under another type takes the type
// given. Returns how many were added.
int registerAccessItems(Connection &common, const QList<AccessItemDef> &items);

} // namespace provisioning
