/*
 * Checks the text scrambler: byte rotation and two-digit hex helpers, the layout of a scrambled
 * text, round trips for every mode and a few salts, the random choice of mode and salt, the
 * rejection of damaged or unreadable input, and the Windows-1256 table used to turn characters
 * into bytes. As these tests show it, a scrambled text is hex. It has two mode digits, then either
 * body, salt and check (even modes) or salt, check and body (odd modes), so n characters give 2n +
 * 6 digits. An unreadable text unscrambles to an empty string. A character with no code-page byte
 * makes scrambling return an empty string and fill the error text.
 */
#include "security/cp1256.h"
#include "security/scrambler.h"

#include <QtTest>

class TestScrambler : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rotateAndHex();
    void roundTripEveryModeAndSalt_data();
    void roundTripEveryModeAndSalt();
    void layoutOfTheText();
    void oneCharacter();
    void randomSaltAndMode();
    void positionsEightAndSixteenOnlySalted();
    void damagedTextIsRejected();
    void lowerCaseDigitsAccepted();
    void unreadableTexts_data();
    void unreadableTexts();
    void characterOutsideTheCodePageIsRefused();
    void codePageTable();
};

void TestScrambler::rotateAndHex()
{
    // With true the byte rotates right and with false it rotates left, so 0x01 rotated right by
    // one wraps round to 0x80.
    QCOMPARE(RotateByte(0x01, 1, true), static_cast<unsigned char>(0x80));
    QCOMPARE(RotateByte(0x80, 1, false), static_cast<unsigned char>(0x01));
    // Counts are taken modulo 8: a rotation by 8 gives the same byte back, and a rotation by 9
    // acts as a rotation by 1.
    QCOMPARE(RotateByte(0x96, 8, true), static_cast<unsigned char>(0x96));
    QCOMPARE(RotateByte(0x96, 9, false), RotateByte(0x96, 1, false));
    // 0xB4 is 10110100; rotated left by three it becomes 10100101, which is 0xA5.
    QCOMPARE(RotateByte(0xB4, 3, false), static_cast<unsigned char>(0xA5));
    // For every byte and every count from 0 to 7, a right rotation undoes a left one, and the hex
    // text reads back to the same value.
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<unsigned char>(v);
        for (int n = 0; n < 8; ++n)
            QCOMPARE(RotateByte(RotateByte(b, n, true), n, false), b);
        QCOMPARE(HexToByte(ByteToHex(b)), v);
    }
    QCOMPARE(ByteToHex(0x0A), QStringLiteral("0A"));
    QCOMPARE(ByteToHex(0xFF), QStringLiteral("FF"));
    // Lower-case digits read fine; a non-hex digit or a length other than two gives -1.
    QCOMPARE(HexToByte(u"ff"), 255);
    QCOMPARE(HexToByte(u"G0"), -1);
    QCOMPARE(HexToByte(u"1"), -1);
}

void TestScrambler::roundTripEveryModeAndSalt_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("latin") << QStringLiteral("Pa$$w0rd with spaces!");
    QTest::newRow("arabic letters of the code page") << QStringLiteral("رمز عبور كاربر ي پژوهش گچ");
    // Bytes 1 to 255 are decoded through the code page, so every code-page character except the
    // one for byte 0 gets scrambled.
    QTest::newRow("every byte") << cp1256::decode([] {
        QByteArray all;
        for (int i = 1; i < 256; ++i)
            all.append(static_cast<char>(i));
        return all;
    }());
}

void TestScrambler::roundTripEveryModeAndSalt()
{
    QFETCH(QString, plain);
    for (int mode = 0; mode < 8; ++mode) {
        // The two ends of the salt range 1..255 and one value between them.
        for (int salt : {1, 255, 0x5A}) {
            const QString s = ScrambleTextWith(plain, mode, salt);
            // Two digits per character plus two each for mode, salt and check: "AB" gives 10
            // digits.
            QCOMPARE(s.size(), 2 * plain.size() + 6);
            // In both layouts the first two digits carry the mode.
            QCOMPARE(HexToByte(QStringView(s).left(2)), mode);
            QCOMPARE(UnscrambleText(s), plain);
        }
    }
}

void TestScrambler::layoutOfTheText()
{
    // "AB" with mode 0, salt 1: body = rotl(1^0x41, 1), rotl(1^0x42, 2).
    const unsigned char b1 = RotateByte(0x01 ^ 0x41, 1, false);
    // The false argument means a left rotation; character position 1 is rotated by 1 and position
    // 2 by 2.
    const unsigned char b2 = RotateByte(0x01 ^ 0x42, 2, false);
    // The check is 255 XOR the low byte of the body sum, and in even modes it comes after the
    // salt.
    const unsigned char check = 255 ^ ((b1 + b2) & 0xFF);
    QCOMPARE(ScrambleTextWith(QStringLiteral("AB"), 0, 1),
             QStringLiteral("00") + ByteToHex(b1) + ByteToHex(b2) + QStringLiteral("01") + ByteToHex(check));
    // Mode 1 puts salt and check in front of the body.
    const QString m1 = ScrambleTextWith(QStringLiteral("AB"), 1, 1);
    QCOMPARE(m1, QStringLiteral("01") + QStringLiteral("01") + ByteToHex(check) + ByteToHex(b1) + ByteToHex(b2));
    // Mode 6: rotate right, and the salt comes after the rotation.
    const unsigned char r1 = 0x07 ^ RotateByte(0x41, 1, true);
    // In an even mode, digits 2 and 3 hold the first body byte.
    QCOMPARE(ScrambleTextWith(QStringLiteral("A"), 6, 7).mid(2, 2), ByteToHex(r1));
    // An empty text stays empty in both directions.
    QCOMPARE(ScrambleText(QString()), QString());
    QCOMPARE(UnscrambleText(QString()), QString());
}

void TestScrambler::oneCharacter()
{
    for (int mode = 0; mode < 8; ++mode) {
        const QString s = ScrambleTextWith(QStringLiteral("x"), mode, 200);
        // One character gives 2 mode, 2 body, 2 salt and 2 check digits.
        QCOMPARE(s.size(), 8);
        QCOMPARE(UnscrambleText(s), QStringLiteral("x"));
    }
}

void TestScrambler::randomSaltAndMode()
{
    QSet<int> modes, salts;
    // The test asks that 400 runs show all eight modes and more than 100 distinct salts.
    for (int i = 0; i < 400; ++i) {
        const QString s = ScrambleText(QStringLiteral("secret"));
        QCOMPARE(UnscrambleText(s), QStringLiteral("secret"));
        const int mode = HexToByte(QStringView(s).left(2));
        QVERIFY(mode >= 0 && mode <= 7);
        modes.insert(mode);
        // Odd modes keep the salt right after the mode; even modes keep it four digits from the
        // end, just before the check.
        const int salt = (mode & 1) ? HexToByte(QStringView(s).mid(2, 2)) : HexToByte(QStringView(s).mid(s.size() - 4, 2));
        QVERIFY(salt >= 1 && salt <= 255);
        salts.insert(salt);
    }
    QCOMPARE(modes.size(), 8);
    QVERIFY(salts.size() > 100);
}

void TestScrambler::positionsEightAndSixteenOnlySalted()
{
    const QString plain = QStringLiteral("ABCDEFGHIJKLMNOP"); // H at 8, P at 16
    for (int mode : {0, 2, 4, 6}) {
        const QString s = ScrambleTextWith(plain, mode, 0x33);
        // In an even mode the body starts after the two mode digits: 16 characters take 32 digits.
        const QStringView body = QStringView(s).mid(2, 32);
        // Character 8 sits at body digits 14 and 15 and is rotated by 8, which is no rotation, so
        // only the salt XOR is left; position 16 works the same way. Character 7 is rotated by 7,
        // so its byte differs from the salted letter alone.
        QCOMPARE(HexToByte(body.mid(14, 2)), 0x33 ^ 'H');
        QCOMPARE(HexToByte(body.mid(30, 2)), 0x33 ^ 'P');
        QVERIFY(HexToByte(body.mid(12, 2)) != (0x33 ^ 'G'));
    }
}

void TestScrambler::damagedTextIsRejected()
{
    // Mode 0, salt 77 and eight characters give 22 digits, with the body in digits 2 to 17.
    const QString good = ScrambleTextWith(QStringLiteral("password"), 0, 77);
    // Change one body digit: the sum changes, so the check fails.
    for (int i = 2; i < good.size() - 4; ++i) {
        QString bad = good;
        bad[i] = bad[i] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(UnscrambleText(bad), QString());
    }
    // A change that keeps the byte sum goes unnoticed (the check covers the sum only).
    QString kept = good;
    const int first = HexToByte(QStringView(kept).mid(2, 2));
    const int second = HexToByte(QStringView(kept).mid(4, 2));
    // Raising the first byte by one and lowering the second by one keeps the sum the same; the
    // guard keeps each byte within 0..255.
    if (first < 255 && second > 0) {
        kept.replace(2, 2, ByteToHex(static_cast<unsigned char>(first + 1)));
        kept.replace(4, 2, ByteToHex(static_cast<unsigned char>(second - 1)));
        const QString read = UnscrambleText(kept);
        QCOMPARE(read.size(), 8);
        QVERIFY(read != QStringLiteral("password"));
    }
}

void TestScrambler::lowerCaseDigitsAccepted()
{
    // Mode 5 is odd, so salt and check come before the body; toLower turns every hex letter into
    // lower case.
    const QString s = ScrambleTextWith(QStringLiteral("Zebra-42"), 5, 0xAB);
    QCOMPARE(UnscrambleText(s.toLower()), QStringLiteral("Zebra-42"));
}

void TestScrambler::unreadableTexts_data()
{
    QTest::addColumn<QString>("text");
    // Six digits is just mode, salt and check, with an empty body.
    QTest::newRow("too short for mode 0") << "000102";
    QTest::newRow("too short for mode 1") << "0101";
    // Nine digits cannot split into two-digit bytes.
    QTest::newRow("odd length") << "0041010BE";
    QTest::newRow("not hex") << "00ZZ01FF";
    QTest::newRow("not hex mode") << "QQ4101BE";
    QTest::newRow("plain text") << "hello world";
}

void TestScrambler::unreadableTexts()
{
    QFETCH(QString, text);
    QCOMPARE(UnscrambleText(text), QString());
}

void TestScrambler::characterOutsideTheCodePageIsRefused()
{
    // The Persian yeh (U+06CC) and Persian digits have no Windows-1256 byte:
    // scrambling them would change the secret, so they are refused.
    QString error;
    // The error names the refused character by its hex code point.
    QCOMPARE(ScrambleText(QStringLiteral("رمزی"), &error), QString());
    QVERIFY(error.contains(QStringLiteral("06CC")));
    error.clear();
    QCOMPARE(ScrambleTextWith(QStringLiteral("pass۱۲۳"), 0, 1, &error), QString());
    QVERIFY(!error.isEmpty());
    // The Arabic yeh of the code page is fine.
    error.clear();
    // This word ends in U+064A, which the table maps to byte 0xED.
    QVERIFY(!ScrambleText(QStringLiteral("رمزي"), &error).isEmpty());
    QVERIFY(error.isEmpty());
}

void TestScrambler::codePageTable()
{
    QCOMPARE(cp1256::decodeByte(0x81), QChar(0x067E)); // پ
    QCOMPARE(cp1256::decodeByte(0x98), QChar(0x06A9)); // ک
    QCOMPARE(cp1256::decodeByte(0xED), QChar(0x064A)); // ي
    QCOMPARE(cp1256::decodeByte(0xC7), QChar(0x0627)); // ا
    // Each of the 256 bytes decodes to a character that encodes back to the same byte, so decoding
    // is one-to-one.
    for (int b = 0; b < 256; ++b)
        QCOMPARE(cp1256::encodeChar(cp1256::decodeByte(static_cast<unsigned char>(b))), std::optional<unsigned char>(b));
}

// No application object is created; none of these tests uses widgets.
QTEST_APPLESS_MAIN(TestScrambler)
#include "tst_scrambler.moc"
