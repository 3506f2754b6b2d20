#include "session/connections.h"

#include "db/server_date.h"
#include "security/scrambler.h"
#include "session/globals.h"
#include "session/workstation.h"

#include <QDebug>
#include <QDir>
#include <QSettings>

QString StartInfoFile()
{
    return QDir(Globals().programFolder).filePath(QStringLiteral("StartInfo.ini"));
}

QList<int> SuperUserCodes()
{
    QSettings ini(StartInfoFile(), QSettings::IniFormat);
    QList<int> codes;
    for (const QString &c : ini.value(QStringLiteral("Access/SuperUsers")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
        codes << c.trimmed().toInt();
    return codes;
}

QString DeriveServerAddressFrom(const QString &workstationAddress, const QString &startInfoFile, const QString &fifthWord)
{
    if (!fifthWord.trimmed().isEmpty())
        return fifthWord.trimmed();
    const QStringList octets = workstationAddress.split(QLatin1Char('.'));
    if (octets.size() != 4)
        return QString();
    QSettings ini(startInfoFile, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("ServerBySubnet"));
    const QString third = QString::number(octets.at(2).toInt());
    const QVariant fourth = ini.contains(third) ? ini.value(third) : ini.value(QStringLiteral("Default"), octets.at(3));
    ini.endGroup();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(octets.at(0).toInt())
        .arg(octets.at(1).toInt())
        .arg(octets.at(2).toInt())
        .arg(fourth.toInt());
}

QString DeriveServerAddress()
{
    const ProcessGlobals &g = Globals();
    return DeriveServerAddressFrom(GetWorkstationAddress(false), StartInfoFile(), g.commandLineWords.value(4));
}

namespace {

bool openStartupConnection(std::unique_ptr<Connection> &slot, DatabaseKind kind)
{
    ProcessGlobals &g = Globals();
    CloseConnection(slot);
    std::unique_ptr<Connection> c = g.target.connection(kind);
    if (c->dialect().isServer()) {
        QSettings ini(StartInfoFile(), QSettings::IniFormat);
        ini.beginGroup(g.ExeBaseName);
        const QString fifth = g.commandLineWords.value(4).trimmed();
        if (!fifth.isEmpty())
            c->SQLServerName = fifth;
        else if (c->SQLServerName.isEmpty())
            c->SQLServerName = DeriveServerAddress();
        if (c->SQLUserId.isEmpty())
            c->SQLUserId = ini.value(QStringLiteral("Login"), QStringLiteral("personnel")).toString();
        // A password in the start-up settings is kept scrambled; without one
        // the server's password file or PGPASSWORD supplies it.
        if (c->SQLPassword.isEmpty())
            c->SQLPassword = UnscrambleText(ini.value(QStringLiteral("ServerPassword")).toString().left(4095).trimmed());
        ini.endGroup();
    }
    c->ConnectionTimeout = 60;
    c->IniFileName = QDir(g.programFolder).filePath(g.ExeBaseName + QStringLiteral("Common.dbi"));
    if (!c->OpenConnection()) {
        ShowMessage(QStringLiteral("ارتباط با بانك اطلاعاتي %1 برقرار نشد.\n%2").arg(c->SQLDatabaseName, c->lastError()), MsgCritical,
                    MessageTitle::Error);
        return false;
    }
    try {
        MigrateSchema(*c, kind);
    } catch (const DbError &e) {
        qWarning().noquote() << e.message();
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        return false;
    }
    c->DateFormat = 0;
    slot = std::move(c);
    return true;
}

} // namespace

bool OpenSecurityConnection()
{
    return openStartupConnection(Globals().SecurityConnection, DatabaseKind::Security);
}

bool OpenCommonConnection()
{
    return openStartupConnection(Globals().CommonConnection, DatabaseKind::Common);
}

void CloseConnection(std::unique_ptr<Connection> &connection)
{
    if (connection) {
        if (connection->State() != 0)
            connection->Done();
        connection.reset();
    }
}

bool MakeConnection(std::unique_ptr<Connection> &connection, const QString &connectionName)
{
    ProcessGlobals &g = Globals();
    try {
        if (!g.CommonConnection)
            throw DbError(DbError::Kind::Connection, QStringLiteral("no common connection"));
        QVariantList args{g.SystemLocationSerial, connectionName};
        g.CommonConnection->CallSP(QStringLiteral("_sp_GetConnectionInfo"), args);
        const QString server = args.at(2).toString();
        const QString defined = args.at(3).toString();
        const QString database = args.at(4).toString();
        const QString login = args.at(5).toString();
        g.MainDatabaseName = database;
        g.MainLoginName = login;
        g.MainScrambledPassword = args.at(6).toString();
        if (defined.isEmpty()) {
            ShowMessage(QStringLiteral("Connections not defined"), 0);
            return false;
        }
        if (connectionName.compare(QLatin1String("Main"), Qt::CaseInsensitive) == 0 && !server.isEmpty())
            g.MainServerName = server;
        const QString password = UnscrambleText(g.MainScrambledPassword.trimmed());

        // The connection's place: an empty server is the common database's own
        // (its folder, or its host); "host:port" carries a port.
        const Connection &common = *g.CommonConnection;
        auto wanted = std::make_unique<Connection>(common.engine());
        wanted->SQLDatabaseName = database;
        wanted->SQLServerName = common.SQLServerName;
        wanted->Port = common.Port;
        if (!server.isEmpty())
            wanted->dialect().setAddress(*wanted, server);
        if (wanted->dialect().isServer()) {
            wanted->SQLUserId = login.isEmpty() ? common.SQLUserId : login;
            wanted->SQLPassword = password.isEmpty() ? common.SQLPassword : password;
            wanted->Options = common.Options;
        }
        if (connection && connection->State() == 1 && connection->SQLServerName == wanted->SQLServerName
            && connection->Port == wanted->Port && connection->SQLDatabaseName == wanted->SQLDatabaseName
            && connection->SQLUserId == wanted->SQLUserId && connection->SQLPassword == wanted->SQLPassword)
            return true;

        wanted->ConnectionTimeout = args.at(7).toInt() > 0 ? args.at(7).toInt() : 15;
        wanted->CommandTimeout = args.at(8).toInt();
        wanted->IniFileSectionHasDBName = false;
        wanted->IniFileName = QDir(g.programFolder).filePath(g.ExeBaseName + QStringLiteral(".dbi"));
        if (!wanted->OpenConnection())
            throw DbError(DbError::Kind::Connection, wanted->lastError());
        MigrateSchema(*wanted, DatabaseKind::Personnel);
        // Only now is the old connection given up.
        CloseConnection(connection);
        connection = std::move(wanted);
        return true;
    } catch (const DbError &e) {
        qWarning().noquote() << e.message();
        ShowMessage(e.userMessage(), MsgCritical, MessageTitle::Error);
        ShowMessage(QStringLiteral("خطا در تابع MakeConnection "), MsgCritical, MessageTitle::Error);
        return false;
    }
}

bool ConnectMain()
{
    ProcessGlobals &g = Globals();
    if (g.SystemLocationSerial <= 0)
        return false;
    if (!MakeConnection(g.MainConnection, QStringLiteral("Main")))
        return false;
    // Today's date for the screens is the main database server's.
    static struct : ServerDateSource {
        std::optional<QDate> serverCurrentDate() override { return ConnectionServerDate(Globals().MainConnection.get()).serverCurrentDate(); }
    } mainServerDate;
    SetServerDateSource(&mainServerDate);
    ForgetServerDate();
    return true;
}

QString GetCompanyName()
{
    ProcessGlobals &g = Globals();
    if (!g.MainConnection || g.MainConnection->State() != 1)
        return QString();
    try {
        QVariantList args{QVariant()};
        g.MainConnection->CallSP(QStringLiteral("CompanyName"), args);
        return args.at(0).toString();
    } catch (const DbError &) {
        return QString();
    }
}
