#include "security/password.h"

#include <QByteArray>

#include <sodium.h>

namespace {

const char kLoginDomain[] = "personnel-login-transform-v1";

QByteArray domainKey()
{
    QByteArray key(crypto_generichash_KEYBYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char *>(key.data()), static_cast<size_t>(key.size()),
                       reinterpret_cast<const unsigned char *>(kLoginDomain), sizeof(kLoginDomain) - 1, nullptr, 0);
    return key;
}

} // namespace

bool InitSodium()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QString TransformPassword(const QString &codeAndPassword)
{
    InitSodium();
    static const QByteArray key = domainKey();
    const QByteArray input = codeAndPassword.toUtf8();
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(input.constData()),
                       static_cast<unsigned long long>(input.size()), reinterpret_cast<const unsigned char *>(key.constData()),
                       static_cast<size_t>(key.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(out), sizeof out).toHex());
}

QString TransformPassword(const QString &userCode, const QString &password)
{
    return TransformPassword(userCode.trimmed() + password.trimmed());
}

QString HashTransformedPassword(const QString &transformed)
{
    if (!InitSodium())
        return QString();
    const QByteArray input = transformed.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, input.constData(), static_cast<unsigned long long>(input.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool VerifyTransformedPassword(const QString &hash, const QString &transformed)
{
    if (!InitSodium() || hash.isEmpty())
        return false;
    const QByteArray h = hash.toLatin1();
    const QByteArray input = transformed.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), input.constData(), static_cast<unsigned long long>(input.size())) == 0;
}

void VerifyAgainstNothing(const QString &transformed)
{
    static const QString dummy = HashTransformedPassword(QStringLiteral("no such user"));
    VerifyTransformedPassword(dummy, transformed);
}
