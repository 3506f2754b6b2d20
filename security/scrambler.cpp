#include "security/scrambler.h"

#include "security/cp1256.h"

#include <QRandomGenerator>

unsigned char RotateByte(unsigned char value, int count, bool right)
{
    const int n = ((count % 8) + 8) % 8;
    unsigned int v = value;
    for (int i = 0; i < n; ++i) {
        if (right)
            v = ((v >> 1) | ((v & 1u) << 7)) & 0xFFu;
        else
            v = ((v << 1) | (v >> 7)) & 0xFFu;
    }
    return static_cast<unsigned char>(v);
}

QString ByteToHex(unsigned char value)
{
    static const char digits[] = "0123456789ABCDEF";
    QString s(2, QLatin1Char('0'));
    s[0] = QLatin1Char(digits[value >> 4]);
    s[1] = QLatin1Char(digits[value & 0x0F]);
    return s;
}

static int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

int HexToByte(QStringView twoDigits)
{
    if (twoDigits.size() != 2)
        return -1;
    const int hi = hexDigit(twoDigits[0]);
    const int lo = hexDigit(twoDigits[1]);
    if (hi < 0 || lo < 0)
        return -1;
    return hi * 16 + lo;
}

QString ScrambleTextWith(const QString &plain, int mode, int salt, QString *error)
{
    if (plain.isEmpty())
        return QString();
    QChar bad;
    const auto bytes = cp1256::encode(plain, &bad);
    if (!bytes) {
        if (error)
            *error = QStringLiteral("نویسه «%1» (U+%2) در رمز قابل نگهداری نیست؛ آن را با نویسه دیگری عوض کنید.")
                         .arg(bad)
                         .arg(QString::number(bad.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        return QString();
    }
    mode &= 7;
    const auto s = static_cast<unsigned char>(salt);
    const bool right = mode & 2;
    QString body;
    body.reserve(bytes->size() * 2);
    unsigned int sum = 0;
    for (qsizetype i = 0; i < bytes->size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes->at(i));
        const int position = static_cast<int>(i + 1);
        unsigned char out;
        if (mode & 4)
            out = s ^ RotateByte(c, position, right);
        else
            out = RotateByte(s ^ c, position, right);
        body += ByteToHex(out);
        sum = (sum + out) & 0xFFu;
    }
    const auto check = static_cast<unsigned char>(255u ^ sum);
    if (mode & 1)
        return ByteToHex(static_cast<unsigned char>(mode)) + ByteToHex(s) + ByteToHex(check) + body;
    return ByteToHex(static_cast<unsigned char>(mode)) + body + ByteToHex(s) + ByteToHex(check);
}

QString ScrambleText(const QString &plain, QString *error)
{
    auto *rng = QRandomGenerator::system();
    const int salt = 1 + static_cast<int>(rng->bounded(255u));
    const int mode = static_cast<int>(rng->bounded(8u));
    return ScrambleTextWith(plain, mode, salt, error);
}

QString UnscrambleText(const QString &scrambled)
{
    const QString t = scrambled;
    const qsizetype len = t.size();
    // Mode, salt and check, and a body of whole pairs.
    if (len < 8 || len % 2 != 0)
        return QString();
    const QStringView v(t);
    const int mode = HexToByte(v.mid(0, 2));
    if (mode < 0)
        return QString();
    int salt, check;
    qsizetype bodyStart;
    if (mode & 1) {
        salt = HexToByte(v.mid(2, 2));
        check = HexToByte(v.mid(4, 2));
        bodyStart = 6;
    } else {
        salt = HexToByte(v.mid(len - 4, 2));
        check = HexToByte(v.mid(len - 2, 2));
        bodyStart = 2;
    }
    if (salt < 0 || check < 0)
        return QString();
    const bool right = !(mode & 2); // the opposite direction of scrambling
    const qsizetype bodyLength = len - 6;
    QByteArray plain;
    plain.reserve(bodyLength / 2);
    unsigned int sum = 0;
    for (qsizetype i = 0; i < bodyLength / 2; ++i) {
        const int b = HexToByte(v.mid(bodyStart + 2 * i, 2));
        if (b < 0)
            return QString();
        const int position = static_cast<int>(i + 1);
        unsigned char c;
        if (mode & 4)
            c = RotateByte(static_cast<unsigned char>(salt ^ b), position, right);
        else
            c = static_cast<unsigned char>(salt) ^ RotateByte(static_cast<unsigned char>(b), position, right);
        plain.append(static_cast<char>(c));
        sum = (sum + static_cast<unsigned int>(b)) & 0xFFu;
    }
    if ((sum ^ static_cast<unsigned int>(check)) != 255u)
        return QString();
    return cp1256::decode(plain);
}
