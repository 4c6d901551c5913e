/*
 * Checks the two ways a sense is fitted for storing: StorableSense replaces or drops characters
 * that the build's offset cannot encode, and ShortenedSense cuts a sense to a number of UTF-16
 * units. Each has its own case table and parameterized test. The expected texts of the first table
 * hold only for certain encodable characters, so a separate test pins those facts through
 * SurvivesEncoding.
 */
#include <gtest/gtest.h>

#include "StorableSense.h"
#include "lookup/codec/Codec.h"
#include "lookup/codec/ShiftOffset.h"

namespace torvane::tool {
namespace {

struct StorableCase {
    const char* name;
    std::u16string sense;
    std::u16string stored;
};

void PrintTo(const StorableCase& c, std::ostream* os) { *os << c.name; }

class StorableSenseTest : public ::testing::TestWithParam<StorableCase> {};

// One unstorable character affects the whole sense. 大軸子|大轴子 stays as it is when alone, since 軸 can
// be stored, but loses its traditional half when 三個|三个 stands beside it. A pair is recognized by
// equal lengths, so 個|个人, one character against two, is kept.
TEST_P(StorableSenseTest, KeepsWhatCanBeStoredAndMendsTheRest) {
    const std::u16string stored = StorableSense(GetParam().sense, ShiftOffset);
    // The result may still hold an unstorable character: Æ stays, while the pair beside it is
    // reduced.
    EXPECT_TRUE(stored == GetParam().stored);
}

// 個, ö, superscripts and combining marks cannot be stored at this build's offset; 轴,
// 軸, é and ü can; Æ has no plain letter.
const StorableCase kSenses[] = {
    {"StorableSenseUnchanged", u"see 大軸子|大轴子[da4 zhou4 zi5]", u"see 大軸子|大轴子[da4 zhou4 zi5]"},
    {"TraditionalFormDropped", u"variant of 個|个[ge4]", u"variant of 个[ge4]"},
    {"EveryTraditionalFormDropped", u"三個|三个 and 大軸子|大轴子", u"三个 and 大轴子"},
    {"RunsOfOtherLengthsKept", u"abbr. for 個人所得稅|个人所得税 or 個|个人", u"abbr. for 个人所得税 or 個|个人"},
    {"MarkedLetterMadePlain", u"Wilhelm Conrad Röntgen", u"Wilhelm Conrad Rontgen"},
    {"StorableMarksKept", u"Röntgen, café, Müller", u"Rontgen, café, Müller"},
    {"LetterWithoutPlainFormKept", u"Ægir 個|个", u"Ægir 个"},
    {"SuperscriptsAfterACaret", u"1.6 x 10⁻¹³ joules, 100 m², 個|个", u"1.6 x 10^-13 joules, 100 m^2, 个"},
    {"CombiningMarksDropped", u"Tai-lo pr. [e\u0302-ka\u0301ng] 個|个", u"Tai-lo pr. [e-kang] 个"},
};

INSTANTIATE_TEST_SUITE_P(Senses, StorableSenseTest, ::testing::ValuesIn(kSenses),
                         [](const auto& info) { return std::string(info.param.name); });

// When this fails after a change of offset, the table above has to be chosen anew; StorableSense
// itself may still be right.
TEST(StorableSenseTest, TheFactsTheCasesRestOn) {
    for (const std::u16string unstorable : {u"個", u"ö", u"⁻", u"²", u"\u0301"})
        EXPECT_FALSE(SurvivesEncoding(unstorable, ShiftOffset));
    for (const std::u16string storable : {u"轴", u"軸", u"é", u"ü", u"个人所得税", u"…"})
        EXPECT_TRUE(SurvivesEncoding(storable, ShiftOffset));
}

struct ShortenedCase {
    const char* name;
    std::u16string sense;
    std::u16string shortened;
};

void PrintTo(const ShortenedCase& c, std::ostream* os) { *os << c.name; }

class ShortenedSenseTest : public ::testing::TestWithParam<ShortenedCase> {};

// Cut to at most 12 units.
TEST_P(ShortenedSenseTest, CutsAfterTheLastClauseThatFits) {
    // The limit counts the ellipsis, so at most 11 units of the sense remain. "a, b; c, defghijkl"
    // is cut at its second comma, which is dropped, and gives 8 units.
    const std::u16string shortened = ShortenedSense(GetParam().sense, 12);
    EXPECT_TRUE(shortened == GetParam().shortened);
    EXPECT_LE(shortened.size(), 12u);
}

// The cases go from the best cut to the last resort: a clause, a word, then inside a word. In the
// surrogate case 𠮷 takes units 11 and 12, and only its first half would fit, so the cut falls
// after 10.
const ShortenedCase kLongSenses[] = {
    {"FitsUnchanged", u"twelve units", u"twelve units"},
    {"AfterTheLastClause", u"a, b; c, defghijkl", u"a, b; c…"},
    {"SemicolonOrComma", u"abcd; ef, ghijkl", u"abcd; ef…"},
    {"AfterAWordWithoutClauses", u"abc defg hijklmn", u"abc defg…"},
    {"AnywhereInOneWord", u"abcdefghijklmnop", u"abcdefghijk…"},
    {"NeverInsideASurrogatePair", u"abcdefghij𠮷xyz", u"abcdefghij…"},
};

// The suite name Senses can be used again because the fixture differs.
INSTANTIATE_TEST_SUITE_P(Senses, ShortenedSenseTest, ::testing::ValuesIn(kLongSenses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace torvane::tool
