/*
 * Runs whole lookups against a dictionary written into a temporary application folder, then checks
 * what they leave behind: the returned outcome, the entries in the caller's ResultList and the
 * page file. The fixture hands RunLocalLookup its own folder and list each time, so a second
 * lookup inside one test works on the list and page of the first. An empty outcome means that the
 * keyword was too short and no page was written, while an outcome with Found false still comes
 * with a page.
 */
#include <gtest/gtest.h>

#include "lookup/Lookup.h"
#include "lookup/FileError.h"
#include "ResultListTexts.h"
#include "TempAppDir.h"

namespace torvane {
namespace {

using testing::TempAppDir;

class LookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each row is a Chinese term and its English value. A new row must not contain a keyword
        // used below, as several tests compare the whole list of matches or its first entry.
        dir_.WriteDictionary({
            {u"轴承", u"bearing"},
            {u"滚动轴承", u"rolling bearing"},
            {u"轴", u"shaft"},
            {u"ab测试", u"ab"},
            {u"五字母", u"xabxx"},
            {u"波浪", u"~wave"},
            {u"é", u"accent"},
            {u"Ｂ全角", u"full width"},
            {u"无英文", std::nullopt},
            {u"比较", u"a > b > c & <d>"},
            {u"V带", u"V-belt"},
            {u"3D打印", u"3D printing"},
        });
    }

    // Entries arrive in matches_ and the page in dir_, so a test reads those two after the call;
    // the return value says only whether a lookup took place, whether it found something and where
    // the page is.
    LookupOutcome Lookup(std::u16string_view keyword) {
        return RunLocalLookup(keyword, DefaultPageTemplates(), dir_.path(), matches_);
    }

    TempAppDir dir_;
    ResultList matches_;
};

// The length counts UTF-16 units, so one Chinese character is as short as one Latin letter, even
// though 轴 is a complete term in the dictionary.
TEST_F(LookupTest, KeywordsShorterThanTwoUnitsLookNothingUp) {
    for (const std::u16string_view keyword : {u"", u"轴", u"a"}) {
        EXPECT_EQ(Lookup(keyword), std::nullopt);
        EXPECT_FALSE(std::filesystem::exists(dir_.page())) << "no page for a too short keyword";
    }
}

// The dictionary is looked for before the keyword's length is tested. With the two steps swapped,
// the empty keyword would return an empty outcome here and the missing file would go unnoticed.
TEST_F(LookupTest, EvenATooShortKeywordNeedsTheDictionary) {
    std::filesystem::remove(dir_.dictionary());
    try {
        Lookup(u"");
        FAIL() << "a lookup without a dictionary succeeded";
    } catch (const FileError& e) {
        EXPECT_EQ(e.code(), FileErrorCode::DictionaryMissing);
    }
}

TEST_F(LookupTest, FindsEnglishAsEnglishColonChinese) {
    const LookupOutcome outcome = Lookup(u"bearing");
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->Found);
    EXPECT_EQ(outcome->PagePath, dir_.page());
    // The searched column comes first in an entry. The shorter term leads, with 7 units over 7
    // against 15 over 7.
    EXPECT_EQ(testing::EntryTextsOf(matches_), (std::vector<std::u16string>{u"bearing:轴承", u"rolling bearing:滚动轴承"}));
}

TEST_F(LookupTest, FindsChineseAsChineseColonEnglish) {
    ASSERT_TRUE(Lookup(u"轴承"));
    EXPECT_EQ(testing::EntryTextsOf(matches_), (std::vector<std::u16string>{u"轴承:bearing", u"滚动轴承:rolling bearing"}));
}

// The score uses the length of the searched text alone, not of the whole entry: "ab" gives 2 / 2 =
// 1.0 and "xabxx" gives 5 / 2 = 2.5. Both values are exact in binary, so plain equality is enough.
TEST_F(LookupTest, ScoresAreLengthOverKeywordLengthShortestFirst) {
    ASSERT_TRUE(Lookup(u"ab"));
    ASSERT_EQ(matches_.EntryCount(), 2u);
    EXPECT_EQ(matches_.EntryText(0), u"ab:ab测试");
    EXPECT_EQ(matches_.EntryScores[0], 1.0);
    EXPECT_EQ(matches_.EntryText(1), u"xabxx:五字母");
    EXPECT_EQ(matches_.EntryScores[1], 2.5);
}

// A row without an English value is still found by its Chinese term, and the colon stays although
// nothing follows it.
TEST_F(LookupTest, ANullValueShowsAsEmptyText) {
    ASSERT_TRUE(Lookup(u"无英文"));
    EXPECT_EQ(testing::EntryTextsOf(matches_), std::vector<std::u16string>{u"无英文:"});
}

struct ColumnCase {
    const char* name;
    std::u16string keyword;
    std::u16string first;  // first entry found, showing which column was searched
};

// Test lists name a case by its name.
void PrintTo(const ColumnCase& c, std::ostream* os) { *os << c.name; }

// The parameter comes through WithParamInterface because TestWithParam would bring in a second
// ::testing::Test base beside the one of LookupTest.
class LookupColumnTest : public LookupTest, public ::testing::WithParamInterface<ColumnCase> {};

TEST_P(LookupColumnTest, AChineseCharacterOrElseTheFirstCharacterChoosesTheColumn) {
    ASSERT_TRUE(Lookup(GetParam().keyword));
    // Stops the test before EntryText(0) would read from an empty list.
    ASSERT_NE(matches_.EntryCount(), 0u);
    EXPECT_EQ(matches_.EntryText(0), GetParam().first);
}

// The order of the two halves gives the column away even where both hold the keyword: "3D" occurs
// in 3D打印 and in "3D printing", and only an English search puts the English half first. The
// keyword "轴 " has two units and so passes the length test, yet it finds 轴, which holds no blank,
// so the length is taken before the blanks are trimmed.
INSTANTIATE_TEST_SUITE_P(
    Columns, LookupColumnTest,
    ::testing::Values(ColumnCase{"TildeSearchesEnglish", u"~w", u"~wave:波浪"},
                      ColumnCase{"AccentedLetterSearchesChinese", u"é ", u"é:accent"},
                      ColumnCase{"FullWidthLetterSearchesChinese", u"Ｂ全", u"Ｂ全角:full width"},
                      ColumnCase{"ChineseAfterASpaceSearchesChinese", u" 轴", u"轴:shaft"},
                      ColumnCase{"OneChineseAndASpacePassesTheLengthTest", u"轴 ", u"轴:shaft"},
                      ColumnCase{"IdeographicSpacesAreTrimmed", u"\u3000bearing\u3000", u"bearing:轴承"},
                      // A Chinese term may start with a Latin letter or a digit.
                      ColumnCase{"LetterThenChineseSearchesChinese", u"V带", u"V带:V-belt"},
                      ColumnCase{"DigitsThenChineseSearchesChinese", u"3D打", u"3D打印:3D printing"},
                      ColumnCase{"LettersAloneSearchEnglish", u"V-b", u"V-belt:V带"},
                      ColumnCase{"DigitsAloneSearchEnglish", u"3D", u"3D printing:3D打印"}),
    [](const auto& info) { return std::string(info.param.name); });

// These keywords have two and three units, so they pass the length test and only then trim down to
// nothing. An empty text is contained in every term, yet the result has to be no match rather than
// the whole dictionary.
TEST_F(LookupTest, BlanksOnlyFindNothingAndWriteTheNotFoundPage) {
    for (const std::u16string_view keyword : {u"  ", u"\u3000 \u3000"}) {
        const LookupOutcome outcome = Lookup(keyword);
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->Found);
        EXPECT_EQ(matches_.EntryCount(), 0u);
        EXPECT_TRUE(std::filesystem::exists(dir_.page()));
    }
}

TEST_F(LookupTest, NoMatchWritesTheNotFoundPage) {
    const LookupOutcome outcome = Lookup(u"gearbox");
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->Found);
    // A search with rfind from position 0 can match only at the very start, so the result 0 means
    // that the page begins with these bytes.
    EXPECT_EQ(testing::ReadFileBytes(dir_.page()).rfind("\xD7\xD6\xB5\xE4", 0), 0u) << "the page starts with the notice";
}

TEST_F(LookupTest, AStoreFailureLeavesThePreviousPage) {
    ASSERT_TRUE(Lookup(u"bearing"));
    const std::string before = testing::ReadFileBytes(dir_.page());
    // The first lookup has left a good page; now the dictionary can no longer be read. The error
    // has to come before the page is touched, or the user would lose the last result.
    testing::WriteFileBytes(dir_.dictionary(), "garbage");
    EXPECT_THROW(Lookup(u"shaft"), FileError);
    EXPECT_EQ(testing::ReadFileBytes(dir_.page()), before);
}

#ifdef __linux__
// Every lookup lets go of the dictionary: many in a row leave no file open.
TEST_F(LookupTest, LookupsInARowLeaveNoFileOpen) {
    // The directory iterator holds a descriptor of its own while it counts. It is included in both
    // counts and so cancels out.
    auto openFiles = [] {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
            ++count;
        return count;
    };
    // One lookup runs before the first count, so that anything opened once and kept for the
    // process is already part of the baseline.
    Lookup(u"bearing");
    const std::size_t before = openFiles();
    // Takes turns between a keyword that is found, one that is not and one that is too short, 100
    // times each, so each way out of a lookup has to close the dictionary.
    for (int i = 0; i < 300; ++i)
        Lookup(i % 3 == 0 ? u"轴承" : i % 3 == 1 ? u"gearbox" : u"a");
    EXPECT_EQ(openFiles(), before);
}
#endif

TEST(LookupCapacityTest, MoreMatchesThanThePageHoldsAreAllOrderedAndThePageShowsTheFirst) {
    TempAppDir dir;
    std::vector<ClearRow> rows;
    const std::size_t total = kPageEntryCapacity + 9;
    // All rows but the last five read "abx" and score 3 / 2 = 1.5; the last five read "ab" and
    // score 1.0. Those five sit at indices kPageEntryCapacity + 4 to + 8, so they come first only
    // if the sort covers the full list before the page is cut to its capacity.
    for (std::size_t k = 0; k < total; ++k)
        rows.push_back({u"词", u"ab" + std::u16string(total - k > 5 ? 1 : 0, u'x')});  // the last five are shortest
    dir.WriteDictionary(rows);
    ResultList matches;
    ASSERT_TRUE(RunLocalLookup(u"ab", DefaultPageTemplates(), dir.path(), matches));
    ASSERT_EQ(matches.EntryCount(), total);
    EXPECT_EQ(matches.EntryText(0), u"ab:词") << "the shortest come first, also beyond the page's capacity";
    const std::string page = testing::ReadFileBytes(dir.page());
    std::size_t items = 0;
    // Each entry opens with a line of its own holding just this tag, so counting the tag together
    // with its line end counts the entries shown.
    for (std::size_t at = page.find("<li>\r\n"); at != std::string::npos; at = page.find("<li>\r\n", at + 1))
        ++items;
    EXPECT_EQ(items, kPageEntryCapacity);
}

}  // namespace
}  // namespace torvane
