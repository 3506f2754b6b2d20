#include "session/workstation.h"

#include "session/globals.h"

#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QMutex>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QSqlDriver>

bool GetHostAddress(QString &hostName, QString &address, std::array<int, 4> &octets)
{
    hostName = QHostInfo::localHostName();
    QHostAddress chosen;
    QHostAddress loopback;
    for (const QNetworkInterface &nic : QNetworkInterface::allInterfaces()) {
        if (!(nic.flags() & QNetworkInterface::IsUp))
            continue;
        for (const QNetworkAddressEntry &entry : nic.addressEntries()) {
            const QHostAddress a = entry.ip();
            if (a.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            if (a.isLoopback())
                loopback = a;
            else
                chosen = a; // the last one wins
        }
    }
    if (chosen.isNull())
        chosen = loopback;
    if (chosen.isNull()) {
        address.clear();
        octets = {0, 0, 0, 0};
        return false;
    }
    const quint32 v = chosen.toIPv4Address();
    octets = {int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
    address = QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
    return true;
}

QString GetWorkstationAddress(bool wantName)
{
    QString name, address;
    std::array<int, 4> octets{};
    if (!GetHostAddress(name, address, octets))
        return wantName ? name.trimmed() : QString();
    return wantName ? name.trimmed() : address;
}

bool LogAction(const QString &objectType, qint64 recordKey, int kind, const QString &caption, const QString &detail1,
               const QString &detail2)
{
    int code = 0;
    QString first = detail1, second = detail2;
    switch (kind) {
    case 0:
    case 1:
    case 6:
        code = 1;
        first.clear();
        break;
    case 2:
        code = 2;
        break;
    case 3:
        code = 3;
        second.clear();
        break;
    case -1:
        code = 4;
        break;
    default:
        return false;
    }
    ProcessGlobals &g = Globals();
    if (!g.MainConnection || g.MainConnection->State() != 1)
        return false;
    QVariantList args{g.CompanyIdentifier, g.CurrentUserId, objectType, QString::number(recordKey), code, caption, first, second,
                      0, QStringLiteral("0"), g.CompanyIdentifier};
    try {
        g.MainConnection->CallSP(QStringLiteral("_persLogs_Insert"), args);
    } catch (const DbError &e) {
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return false;
    }
    return true;
}

bool StoreFileInField(Connection &connection, const QString &table, const QString &filePath, const QString &keyColumn,
                      qint64 keyValue, const QString &field, QString *message)
{
    auto say = [&](const QString &m) {
        if (message)
            *message = m;
        else
            ShowMessage(m, MsgCritical);
        return false;
    };
    if (filePath.trimmed().isEmpty())
        return false;
    // Only plain names reach the statement; values are bound.
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    for (const QString &n : {table, keyColumn, field})
        if (!name.match(n).hasMatch())
            return say(QStringLiteral("نام نامعتبر: %1").arg(n));
    const QSqlDriver *driver = connection.database().driver();
    const QString t = driver->escapeIdentifier(table.toLower(), QSqlDriver::TableName);
    const QString k = driver->escapeIdentifier(keyColumn.toLower(), QSqlDriver::FieldName);
    const QString f = driver->escapeIdentifier(field.toLower(), QSqlDriver::FieldName);
    try {
        const int count = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t, k), {keyValue}).toInt();
        if (count == 0)
            return say(QStringLiteral("ركوردي يافت نشد."));
        if (count > 1)
            return say(QStringLiteral("اشكال در تعداد ركورد."));
        QFile file(filePath);
        if (!file.open(QIODevice::ReadOnly))
            return say(file.errorString());
        const QByteArray bytes = file.readAll();
        Transaction tr(connection);
        QSqlQuery q = connection.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(t, f, k), {bytes, keyValue});
        if (q.numRowsAffected() != 1)
            return say(QStringLiteral("اشكال در تعداد ركورد."));
        tr.commit();
        return true;
    } catch (const DbError &e) {
        return say(e.message());
    }
}

bool StoreFileInField(const QString &table, const QString &filePath, const QString &keyColumn, qint64 keyValue, const QString &field)
{
    ProcessGlobals &g = Globals();
    if (!g.MainConnection)
        return false;
    return StoreFileInField(*g.MainConnection, table, filePath, keyColumn, keyValue, field);
}

RowSet OpenReadOnlyRecordset(const QString &sql, const QVariantList &binds)
{
    ProcessGlobals &g = Globals();
    if (!g.MainConnection)
        throw DbError(DbError::Kind::Connection, QStringLiteral("no main connection"));
    return g.MainConnection->rows(sql, binds);
}

namespace {

QMutex formsMutex;
QStringList openForms;

} // namespace

void RegisterOpenForm(const QString &typeName)
{
    QMutexLocker lock(&formsMutex);
    openForms << typeName;
}

void UnregisterOpenForm(const QString &typeName)
{
    QMutexLocker lock(&formsMutex);
    openForms.removeOne(typeName);
}

bool IsFormOpen(const QString &typeName)
{
    QMutexLocker lock(&formsMutex);
    for (const QString &f : openForms)
        if (f.compare(typeName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList OpenForms()
{
    QMutexLocker lock(&formsMutex);
    return openForms;
}
