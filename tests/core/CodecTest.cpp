/*
 * Checks the conversion between UTF-16 units and signed 16-bit code page 936 codes, and the text
 * encoding that adds an offset to those codes. The first tests fix the character mapping in both
 * directions; the later ones build on it to check shifting, carry, wrap-around and loss. A unit
 * the code page cannot write becomes 63, the code of '?', and a code that is no character becomes
 * kReplacementCharacter, so a round trip holds only for text that meets neither.
 */
#include <gtest/gtest.h>

#include "lookup/codec/Codec.h"
#include "lookup/codec/ShiftOffset.h"

namespace torvane {
namespace {

// Lets a test state an expected character by its code instead of by a literal.
std::u16string TextOfCode(std::int16_t code) { return std::u16string(1, CharacterOfCode(code)); }

struct CodeCase {
    const char* name;
    char16_t unit;
    std::int16_t code;
};

// Test lists name a case by its name.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class CharacterCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CharacterCodeTest, MatchesCodePage936) { EXPECT_EQ(CharacterCode(GetParam().unit), GetParam().code); }

// Double-byte codes are negative because the lead byte fills the high half of a signed 16-bit
// value: 中 is D6D0, and 54992 - 65536 = -10544. Units without a code in the page, lone surrogates
// included, all give 63.
INSTANTIATE_TEST_SUITE_P(
    Codes, CharacterCodeTest,
    ::testing::Values(CodeCase{"Zhong", u'中', -10544}, CodeCase{"LetterA", u'a', 97}, CodeCase{"Tilde", u'~', 126},
                      CodeCase{"Nul", u'\0', 0}, CodeCase{"QuestionMark", u'?', 63},
                      CodeCase{"Er", u'二', static_cast<std::int16_t>(0xB6FE - 0x10000)},
                      CodeCase{"IdeographicSpace", u'\u3000', static_cast<std::int16_t>(0xA1A1 - 0x10000)},
                      CodeCase{"ThaiMissingFrom936", u'\u0E01', 63}, CodeCase{"HighSurrogateAlone", u'\xD83D', 63},
                      CodeCase{"LowSurrogateAlone", u'\xDE00', 63}),
    [](const auto& info) { return std::string(info.param.name); });

// The page writer copies ASCII without looking it up.
TEST(CodecTest, EveryAsciiUnitIsItsOwnCode) {
    for (char16_t unit = 0; unit < 0x80; ++unit)
        ASSERT_EQ(CharacterCode(unit), unit) << "unit " << static_cast<int>(unit);
}

TEST(CodecTest, EveryWritableUnitComesBackFromItsCode) {
    // The counter is 32 bits wide because a char16_t would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (std::uint32_t u = 0; u < 0x10000; ++u) {
        const auto unit = static_cast<char16_t>(u);
        const std::int16_t code = CharacterCode(unit);
        // 63 stands for every unwritable unit, so it cannot lead back to the unit it came from.
        // The real '?' is skipped along with them.
        if (code != 63) {
            ASSERT_EQ(CharacterOfCode(code), unit) << "unit " << u;
        }
    }
}

TEST(CodecTest, CodesThatAreNoCharacterDecodeToTheReplacement) {
    const std::int16_t noCharacter[] = {
        256, 0x4142, 32767,                                   // two single bytes, not one character
        static_cast<std::int16_t>(0x8100),                    // lead byte 81 with an invalid trail 00
        static_cast<std::int16_t>(0xB67F),                    // 7F is never a trail byte
        static_cast<std::int16_t>(0x8000),                    // 80 is no lead byte
        static_cast<std::int16_t>(0xFFFF),
        0x81,                                                 // a lone lead byte
    };
    for (const std::int16_t code : noCharacter)
        EXPECT_EQ(CharacterOfCode(code), kReplacementCharacter) << code;
}

TEST(CodecTest, EmptyTextStaysEmpty) {
    EXPECT_EQ(EncodeText(u"", ShiftOffset), u"");
    EXPECT_EQ(DecodeText(u"", ShiftOffset), u"");
}

TEST(CodecTest, ShiftMovesEveryCodeByTheOffset) {
    const std::u16string clear = u"bearing 轴承 Φ10";
    for (const std::int16_t offset : {std::int16_t{1}, std::int16_t{-1}, std::int16_t{2}}) {
        const std::u16string encoded = EncodeText(clear, offset);
        ASSERT_EQ(encoded.size(), clear.size());
        for (std::size_t i = 0; i < clear.size(); ++i)
            if (encoded[i] != kReplacementCharacter) {
                // With offset 1, 'b' goes from 98 to 99. The expected sum is a plain int, so this
                // comparison also requires that no code wraps.
                EXPECT_EQ(CharacterCode(encoded[i]), CharacterCode(clear[i]) + offset) << i;
            }
        EXPECT_EQ(DecodeText(encoded, offset), clear) << offset;
    }
}

TEST(CodecTest, CarryOutOfTheTrailByteGoesIntoTheLeadByte) {
    // B0 FE + 0x42 = B1 40: both are characters of the code page.
    const std::u16string before = TextOfCode(static_cast<std::int16_t>(0xB0FE - 0x10000));
    const std::u16string after = TextOfCode(static_cast<std::int16_t>(0xB140 - 0x10000));
    // Both codes must be real characters, or the comparisons below would say nothing about the
    // carry.
    ASSERT_NE(before[0], kReplacementCharacter);
    ASSERT_NE(after[0], kReplacementCharacter);
    EXPECT_EQ(EncodeText(before, 0x42), after);
    EXPECT_EQ(DecodeText(after, 0x42), before);
}

TEST(CodecTest, ShiftWrapsAtTheSixteenBitEndsWithoutDamagingNeighbours) {
    // 'a' + 32767 and 'a' - (-32768) leave the range and wrap into 80xx: no character.
    EXPECT_EQ(EncodeText(u"a", 32767), std::u16string(1, kReplacementCharacter));
    // 97 + 32768 and 98 + 32768 are 8061 and 8062 as bit patterns, so each unit is replaced
    // separately.
    EXPECT_EQ(DecodeText(u"ab", -32768), std::u16string(2, kReplacementCharacter));
    // 中 - 30000 wraps below -32768 into 256..32767: no character either.
    EXPECT_EQ(EncodeText(u"中x", -30000), std::u16string(1, kReplacementCharacter) + TextOfCode(CharacterCode(u'x') - 30000));
}

TEST(CodecTest, CharactersThe936PageCannotWriteDoNotSurvive) {
    EXPECT_FALSE(SurvivesEncoding(u"\u0E01", ShiftOffset));
    EXPECT_FALSE(SurvivesEncoding(u"smile \U0001F600", ShiftOffset));
    // The Thai letter has already become 63 before the shift, so from there on it cannot be told
    // from a typed '?'.
    EXPECT_EQ(DecodeText(EncodeText(u"\u0E01", ShiftOffset), ShiftOffset), DecodeText(EncodeText(u"?", ShiftOffset), ShiftOffset));
    EXPECT_TRUE(SurvivesEncoding(u"滚动轴承 rolling bearing", ShiftOffset));
}

TEST(CodecTest, ASurrogatePairCountsAsTwoQuestionMarks) {
    // Offset 0 leaves the codes unshifted, so the 63 of each surrogate half shows directly as '?'.
    const std::u16string encoded = EncodeText(u"\U0001F600", 0);
    EXPECT_EQ(encoded, u"??");
}

TEST(CodecTest, TextsLongerThanSixteenBitPositionsRoundTrip) {
    std::u16string clear;
    // 40000 units go past 32767, the last position a signed 16-bit index can hold.
    for (int i = 0; i < 40000; ++i)
        clear += (i % 2) ? u'轴' : u'x';
    const std::u16string encoded = EncodeText(clear, ShiftOffset);
    ASSERT_EQ(encoded.size(), clear.size());
    EXPECT_EQ(DecodeText(encoded, ShiftOffset), clear);
}

}  // namespace
}  // namespace torvane
