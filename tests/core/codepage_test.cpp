/*
 * Checks the cp1250 encoder and decoder against fixed byte values, then against each other, so a
 * mistake the two share cannot cancel out unnoticed.
 */
#include <gtest/gtest.h>

#include "core/codepage.h"

using namespace kelta;

TEST(CodePage, EveryPolishLetterBothWays) {
    const struct {
        char16_t letter;
        uint8_t byte;
    } cases[] = {
        {u'ą', 0xB9}, {u'ć', 0xE6}, {u'ę', 0xEA}, {u'ł', 0xB3}, {u'ń', 0xF1}, {u'ó', 0xF3},
        {u'ś', 0x9C}, {u'ź', 0x9F}, {u'ż', 0xBF}, {u'Ą', 0xA5}, {u'Ć', 0xC6}, {u'Ę', 0xCA},
        {u'Ł', 0xA3}, {u'Ń', 0xD1}, {u'Ó', 0xD3}, {u'Ś', 0x8C}, {u'Ź', 0x8F}, {u'Ż', 0xAF},
        {u'€', 0x80}, {u'§', 0xA7}, {u'°', 0xB0}, {u'ß', 0xDF}, {u'˙', 0xFF},
    };
    for (const auto& c : cases) {
        const QString s(QChar(c.letter));
        EXPECT_EQ(cp1250::Encode(s), QByteArray(1, char(c.byte))) << int(c.letter);
        EXPECT_EQ(cp1250::Decode(QByteArray(1, char(c.byte))), s) << int(c.byte);
    }
    const QString word = QString::fromUtf8("Zażółć gęślą jaźń ŹDŹBŁO");
    EXPECT_EQ(cp1250::Decode(cp1250::Encode(word)), word);
}

TEST(CodePage, CharactersTheCodePageLacksBecomeOneQuestionMark) {
    EXPECT_EQ(cp1250::Encode(QString::fromUtf8("ø")), "?");
    EXPECT_EQ(cp1250::Encode(QString::fromUtf8("a日b")), "a?b");
    EXPECT_EQ(cp1250::Encode(QString::fromUtf8("x\U0001F600y")), "x?y"); // outside the basic plane
    EXPECT_EQ(cp1250::Encode(QString()), QByteArray());
}

TEST(CodePage, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Windows-1250 leaves a few bytes such as 0x81 unassigned; these too must decode to distinct
    // characters that encode back.
    EXPECT_EQ(cp1250::Encode(cp1250::Decode(all)), all);
    EXPECT_EQ(cp1250::Decode("abc 123"), "abc 123");
}
