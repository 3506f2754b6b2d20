#include "session/loginticket.h"

#include "db/connection.h"
#include "security/password.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlQuery>

#include <sodium.h>

#include <array>

namespace {

const QLatin1String kPrefix("t1.");

qint64 clock(qint64 now) { return now >= 0 ? now : QDateTime::currentSecsSinceEpoch(); }

// The installation's key, made once: a second maker that loses the race
// reads the winner's.
QByteArray installationKey(Connection &security)
{
    QString hex = security.scalar(QStringLiteral("SELECT KeyHex FROM InstallationKey WHERE KeyID = 1")).toString();
    if (hex.isEmpty()) {
        std::array<unsigned char, 32> key{};
        randombytes_buf(key.data(), key.size());
        const QString made = QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(key.data()), key.size()).toHex());
        security.exec(QStringLiteral("INSERT INTO InstallationKey (KeyID, KeyHex) SELECT 1, ? WHERE NOT EXISTS (SELECT 1 FROM InstallationKey WHERE KeyID = 1)"),
                      {made});
        hex = security.scalar(QStringLiteral("SELECT KeyHex FROM InstallationKey WHERE KeyID = 1")).toString();
    }
    return QByteArray::fromHex(hex.toLatin1());
}

QString ticketHash(const QByteArray &key, const QString &ticket)
{
    const QByteArray bytes = ticket.toLatin1();
    std::array<unsigned char, 32> out{};
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<unsigned long long>(bytes.size()),
                       reinterpret_cast<const unsigned char *>(key.constData()), static_cast<size_t>(key.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(out.data()), out.size()).toHex());
}

bool ticketForm(const QString &word)
{
    static const QRegularExpression form(QStringLiteral("^t1\\.[A-Za-z0-9_-]{43}$"));
    return form.match(word).hasMatch();
}

} // namespace

QString MintLoginTicket(Connection &security, int userCode, int seconds, qint64 now)
{
    if (!InitSodium())
        throw DbError(DbError::Kind::Other, QStringLiteral("libsodium cannot start"));
    std::array<unsigned char, 32> random{};
    randombytes_buf(random.data(), random.size());
    const QString ticket = kPrefix
        + QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(random.data()), random.size())
                                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    sodium_memzero(random.data(), random.size());
    Transaction t(security);
    const QByteArray key = installationKey(security);
    const qint64 at = clock(now);
    // Tickets that ran out a day ago or more go.
    security.exec(QStringLiteral("DELETE FROM LoginTickets WHERE ExpiresAt < ?"), {at - 86400});
    security.exec(QStringLiteral("INSERT INTO LoginTickets (TicketHash, UserID, ExpiresAt) VALUES (?, ?, ?)"),
                  {ticketHash(key, ticket), userCode, at + qMax(1, seconds)});
    t.commit();
    return ticket;
}

TicketCheck UseLoginTicket(Connection &security, const QString &userCode, const QString &word, QString *why, qint64 now)
{
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return TicketCheck::Refused;
    };
    if (!ticketForm(word.trimmed())) {
        if (why)
            *why = QStringLiteral("the second word is not a login ticket");
        return TicketCheck::NotATicket;
    }
    bool numeric = false;
    const int code = userCode.trimmed().toInt(&numeric);
    if (!numeric || code <= 0)
        return refuse(QStringLiteral("the first word is not a user code"));
    if (!InitSodium())
        return refuse(QStringLiteral("libsodium cannot start"));
    try {
        Transaction t(security);
        const QByteArray key = installationKey(security);
        const QString hash = ticketHash(key, word.trimmed());
        const qint64 at = clock(now);
        // Used in the same statement that checks it: of two logins with one
        // ticket, one changes the row and the other finds it used.
        QSqlQuery q = security.exec(QStringLiteral("UPDATE LoginTickets SET UsedAt = ? WHERE TicketHash = ? AND UserID = ? AND UsedAt IS NULL "
                                                   "AND ExpiresAt >= ? AND EXISTS (SELECT 1 FROM Users u WHERE u.UserID = LoginTickets.UserID AND u.Active = 1)"),
                                    {at, hash, code, at});
        const bool used = q.numRowsAffected() == 1;
        QString reason;
        if (!used) {
            const RowSet r = security.rows(QStringLiteral("SELECT UserID, ExpiresAt, UsedAt FROM LoginTickets WHERE TicketHash = ?"), {hash});
            if (r.isEmpty())
                reason = QStringLiteral("no such ticket on this installation");
            else if (r.value(0, 0).toInt() != code)
                reason = QStringLiteral("the ticket was minted for another user");
            else if (!r.value(0, 2).isNull())
                reason = QStringLiteral("the ticket was used already");
            else if (r.value(0, 1).toLongLong() < at)
                reason = QStringLiteral("the ticket has expired");
            else
                reason = QStringLiteral("the user is not active");
        }
        t.commit();
        return used ? TicketCheck::Accepted : refuse(reason);
    } catch (const DbError &e) {
        return refuse(QStringLiteral("the ticket could not be checked: %1").arg(e.message()));
    }
}

bool TransformedPasswordLoginAllowed(const QString &startInfoFile)
{
    QSettings ini(startInfoFile, QSettings::IniFormat);
    return ini.value(QStringLiteral("personnel/CommandLinePasswordLogin")).toString().trimmed() == QLatin1String("1");
}

QString TransformedPasswordLoginWarning()
{
    return QStringLiteral("هشدار: ورود از خط فرمان با رمز تبديل شده روشن است (CommandLinePasswordLogin=1 در StartInfo.ini). "
                          "آن واژه هميشگي است و هر كس آن را در فهرست فرايندها ببيند مي تواند به جاي كاربر وارد شود؛ "
                          "به جاي آن از بليت يك بار مصرف (personnel-admin user token) استفاده كنيد.");
}
