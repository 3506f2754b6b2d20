#pragma once
// Scrambling of short secrets (connection and gateway passwords) kept in
// tables or handed to other programs.
//
// A scrambled text is upper-case hexadecimal, one pair per byte, 2n + 6
// digits for n plain characters: mode (0..7), body (one byte per character),
// salt (1..255), check (255 XOR the body's byte sum). Mode bit 0 puts salt and
// check right after the mode instead of after the body; bit 1 rotates right
// instead of left; bit 2 rotates the plain byte and salts it afterwards
// (without it the byte is salted, then rotated).
// Characters are taken in their Windows-1256 byte, the code other programs
// reading these texts use.
//
// This hides a secret from a glance; it is not encryption (there is no key).

#include <QString>
#include <QStringView>

// The scrambled text with a random salt and mode; empty for an empty text.
// A text with a character that Windows-1256 cannot hold is refused: the
// result is empty and `error` (when given) says which character.
QString ScrambleText(const QString &plain, QString *error = nullptr);
// The same with a chosen mode (0..7) and salt (1..255).
QString ScrambleTextWith(const QString &plain, int mode, int salt, QString *error = nullptr);
// The plain text; empty for an empty text, a failed check or anything that
// cannot be read (lower-case digits are accepted).
QString UnscrambleText(const QString &scrambled);

// The byte rotated by (count mod 8) bits, right when `right` is set.
unsigned char RotateByte(unsigned char value, int count, bool right);
// Two upper-case hexadecimal digits.
QString ByteToHex(unsigned char value);
// The value of two hexadecimal digits, or -1 when they are not.
int HexToByte(QStringView twoDigits);
