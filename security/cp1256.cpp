/*
 * Converts between QString and the single-byte code page one byte per character: codes below 0x80
 * map to themselves, the upper 128 bytes go through the kCp1256High table, and encoding looks
 * characters up in a reverse hash built from that same table.
 */
#include "security/cp1256.h"

#include <QHash>

namespace {

#include "security/cp1256_table.inc"

const QHash<char16_t, unsigned char> &reverseTable()
{
    // Built on the first lookup of a non-ASCII character and kept for the rest of the process.
    static const QHash<char16_t, unsigned char> table = [] {
        QHash<char16_t, unsigned char> t;
        for (int i = 0; i < 128; ++i)
            t.insert(kCp1256High[i], static_cast<unsigned char>(0x80 + i));
        return t;
    }();
    return table;
}

} // namespace

namespace cp1256 {

std::optional<unsigned char> encodeChar(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII passes through unchanged without touching the table.
    if (u < 0x80)
        return static_cast<unsigned char>(u);
    const auto &t = reverseTable();
    const auto it = t.constFind(u);
    if (it == t.constEnd())
        return std::nullopt;
    return it.value();
}

std::optional<QByteArray> encode(const QString &text, QChar *bad)
{
    QByteArray out;
    // Encoding stops at the first character without a byte; the partly built output is dropped and
    // nothing is returned.
    out.reserve(text.size());
    for (QChar c : text) {
        const auto b = encodeChar(c);
        if (!b) {
            if (bad)
                *bad = c;
            return std::nullopt;
        }
        out.append(static_cast<char>(*b));
    }
    return out;
}

QChar decodeByte(unsigned char b)
{
    // Every byte has a character, so decoding cannot fail and yields exactly one character per
    // byte.
    return b < 0x80 ? QChar(char16_t(b)) : QChar(kCp1256High[b - 0x80]);
}

QString decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out.append(decodeByte(static_cast<unsigned char>(c)));
    return out;
}

} // namespace cp1256
