#pragma once
// Windows-1256, the single-byte Arabic/Persian code page that scrambled
// secrets are written in (Qt has no codec for it).

#include <QByteArray>
#include <QString>

#include <optional>

namespace cp1256 {

// The byte of a character, or nullopt when the code page has none for it
// (for example the Persian yeh U+06CC or Persian digits).
std::optional<unsigned char> encodeChar(QChar c);
// Every character of the text, or nullopt when one has no byte; `bad` then
// holds the first such character.
std::optional<QByteArray> encode(const QString &text, QChar *bad = nullptr);
QChar decodeByte(unsigned char b);
QString decode(const QByteArray &bytes);

} // namespace cp1256
