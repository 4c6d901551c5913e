/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions. Malformed input does not
 * make a conversion fail: it turns into U+FFFD, and the cases also fix how many of these a broken
 * sequence produces. Where ICU is available, random byte strings are converted by both
 * implementations and must give the same text.
 */
#include <gtest/gtest.h>

#include <random>

#ifndef _WIN32
#include <unicode/ustring.h>
#endif

#include "lookup/codec/Utf.h"

namespace torvane {
namespace {

#ifndef _WIN32
// ICU's own conversion with the same substitution: what FromUtf8 promises to equal.
std::u16string IcuFromUtf8(std::string_view text) {
    // As many units as there are bytes is enough: one to three bytes make one unit, four bytes
    // make two, and a malformed byte gives at most one replacement character.
    std::u16string out(text.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // When the output fills the buffer there is no room for a terminating zero. ICU reports that
    // as a warning, which U_SUCCESS still counts as success.
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(), static_cast<int32_t>(text.size()),
                         0xFFFD, nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    return out;
}
#endif

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u16string text;
};

// Test lists name a case by its name.
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class FromUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(FromUtf8Test, WellFormedTextIsWidenedAndMalformedBytesBecomeReplacementCharacters) {
    EXPECT_EQ(FromUtf8(GetParam().bytes), GetParam().text);
    // Starts with text already in the string, to show that AppendFromUtf8 adds behind it and does
    // not overwrite it.
    std::u16string appended = u"前";
    AppendFromUtf8(GetParam().bytes, appended);
    EXPECT_EQ(appended, u"前" + GetParam().text);
}

// A sequence that begins correctly and breaks off counts as one error, so E8 BD gives a single
// U+FFFD. Bytes that cannot begin or continue a valid sequence count one by one: C0 AF gives two,
// and ED A0 80 gives three because A0 may not follow ED. The literals are split before "a" and
// "b", which would otherwise be read as hexadecimal digits of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, FromUtf8Test,
    ::testing::Values(Utf8Case{"Empty", "", u""}, Utf8Case{"Ascii", "bearing 6204", u"bearing 6204"},
                      Utf8Case{"TwoBytes", "\xC3\xA9t\xC3\xA9", u"été"}, Utf8Case{"ThreeBytes", "\xE8\xBD\xB4\xE6\x89\xBF", u"轴承"},
                      Utf8Case{"FourBytesBecomeASurrogatePair", "\xF0\x9F\x98\x80", u"\U0001F600"},
                      Utf8Case{"StrayContinuation", "a\x80" "b", u"a\uFFFDb"},
                      Utf8Case{"TruncatedAtTheEnd", "\xE8\xBD", u"\uFFFD"},
                      Utf8Case{"TruncatedBeforeAscii", "\xE8\xBD" "a", u"\uFFFDa"},
                      Utf8Case{"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
                      Utf8Case{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                      Utf8Case{"MalformedAfterWellFormed", "\xE8\xBD\xB4\xFF", u"轴\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Utf16Case {
    const char* name;
    std::u16string text;
    std::string bytes;
};

void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.name; }

class ToUtf8Test : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(ToUtf8Test, CharactersAreWrittenAndLoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(ToUtf8(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToUtf8Test,
    ::testing::Values(Utf16Case{"Empty", u"", ""}, Utf16Case{"Ascii", u"6204 bearing", "6204 bearing"},
                      Utf16Case{"TwoBytes", u"été", "\xC3\xA9t\xC3\xA9"}, Utf16Case{"ThreeBytes", u"轴承", "\xE8\xBD\xB4\xE6\x89\xBF"},
                      Utf16Case{"SurrogatePairIsFourBytes", u"\U0001F600", "\xF0\x9F\x98\x80"},
                      Utf16Case{"LoneHighSurrogate", std::u16string{u'a', char16_t(0xD83D), u'b'}, "a\xEF\xBF\xBD" "b"},
                      Utf16Case{"LoneLowSurrogate", std::u16string{char16_t(0xDE00)}, "\xEF\xBF\xBD"},
                      Utf16Case{"HighSurrogateAtTheEnd", std::u16string{u'轴', char16_t(0xD83D)}, "\xE8\xBD\xB4\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

// ICU is the oracle where it is at hand: not in the Windows build, which has no ICU.
#ifndef _WIN32
TEST(FromUtf8Test, AgreesWithIcuOnArbitraryBytes) {
    // The fixed seed makes the run repeatable with the same standard library, so the round number
    // in a failure message leads back to the same bytes.
    std::mt19937 random(11);
    // Bytes drawn mostly from the ranges that make or nearly make UTF-8 sequences.
    const unsigned char pool[] = {'a', 'Z', '>', 0x7F, 0x80, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xE8, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1), length(0, 12);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        // The length, 0 to 12 bytes, is drawn once at the start of the loop and then counted down.
        // Strings this short often end in the middle of a sequence.
        for (std::size_t n = length(random); n > 0; --n)
            bytes += static_cast<char>(pool[pick(random)]);
        ASSERT_EQ(FromUtf8(bytes), IcuFromUtf8(bytes)) << "round " << round;
    }
}
#endif

}  // namespace
}  // namespace torvane
