/*
 * Checks that SortResults gives the same order as ExchangeSort, the slow reference procedure,
 * including the order of equal scores, which is not the order of insertion. Each entry carries its
 * original position in its text, so a test can see which of several equal entries went where.
 * Small lists are compared with orders written out by hand and with the reference; large and
 * random ones with the reference alone.
 */
#include <gtest/gtest.h>

#include <random>

#include "ExchangeSortOracle.h"
#include "lookup/rank/ResultList.h"
#include "ResultListTexts.h"

namespace torvane {
namespace {

// Entry k carries the text "#k" (1-based record number), so the order shows identity.
ResultList NumberedList(const std::vector<double>& scores) {
    ResultList list;
    // The number is a single character, '0' + k + 1, so the labels are digits only for lists of up
    // to nine entries.
    for (std::size_t k = 0; k < scores.size(); ++k)
        list.Add(u"#" + std::u16string(1, static_cast<char16_t>(u'0' + k + 1)), scores[k]);
    return list;
}

// Takes the list by value, so the reference sorts its own copy. Texts and scores are exchanged
// together and stay paired.
std::vector<std::u16string> OracleOrder(ResultList list) {
    testing::ExchangeSort(list.EntryTexts, list.EntryScores);
    return testing::EntryTextsOf(list);
}

struct TieCase {
    std::vector<double> scores;
    std::vector<std::u16string> order;
};

// Test lists name a case by its scores.
void PrintTo(const TieCase& c, std::ostream* os) {
    for (const double score : c.scores)
        *os << score << ' ';
}

class SortResultsTieTest : public ::testing::TestWithParam<TieCase> {};

TEST_P(SortResultsTieTest, LeavesTheExchangeOrder) {
    ResultList list = NumberedList(GetParam().scores);
    SortResults(list);
    EXPECT_EQ(testing::EntryTextsOf(list), GetParam().order);
    EXPECT_EQ(testing::EntryTextsOf(list), OracleOrder(NumberedList(GetParam().scores)));
}

// For the scores 1, 1, 2 the procedure first exchanges slots 0 and 2, giving #3 #2 #1, then slots
// 1 and 0, giving #2 #3 #1, and last slots 2 and 1, giving #2 #1 #3. The scores end up sorted but
// the two equal entries have changed places, which a stable sort would not do. With 1, 1, 1 no
// score is strictly smaller, so nothing moves.
INSTANTIATE_TEST_SUITE_P(Ties, SortResultsTieTest,
                         ::testing::Values(TieCase{{1, 1, 2}, {u"#2", u"#1", u"#3"}},
                                           TieCase{{2, 1, 1}, {u"#2", u"#3", u"#1"}},
                                           TieCase{{1, 2, 1}, {u"#1", u"#3", u"#2"}},
                                           TieCase{{2, 2, 1}, {u"#3", u"#2", u"#1"}},
                                           TieCase{{2, 1, 2, 1}, {u"#2", u"#4", u"#3", u"#1"}},
                                           TieCase{{1, 1, 1}, {u"#1", u"#2", u"#3"}},
                                           TieCase{{}, {}}, TieCase{{5}, {u"#1"}}),
                         [](const auto& info) {
                             // Builds names such as Scores_1_1_2; the empty list is plain
                             // "Scores". The names must differ, so each case needs its own scores.
                             std::string name = "Scores";
                             for (const double score : info.param.scores)
                                 name += "_" + std::to_string(static_cast<int>(score));
                             return name;
                         });

// Identities as numbers, so the order shows which entry went where.
void ExpectOracleOrder(std::vector<double> scores, unsigned seed) {
    const std::size_t n = scores.size();
    ResultList list;
    std::vector<std::size_t> ids(n);
    for (std::size_t k = 0; k < n; ++k) {
        ids[k] = k;
        // The index is split into two UTF-16 units, low half first, because one unit ends at
        // 65,535. Index 70,000 becomes 0x1170 and 1, and the check below joins them again.
        list.Add(std::u16string(1, static_cast<char16_t>(k & 0xFFFF)) + std::u16string(1, static_cast<char16_t>(k >> 16)), scores[k]);
    }
    // This sorts ids and scores in place, so the list must have received its scores in the
    // original order before this call.
    testing::ExchangeSort(ids, scores);
    SortResults(list);
    ASSERT_EQ(list.EntryCount(), n);
    for (std::size_t k = 0; k < n; ++k) {
        const std::u16string_view text = list.EntryText(k);
        const std::size_t id = text[0] | (static_cast<std::size_t>(text[1]) << 16);
        ASSERT_EQ(id, ids[k]) << "slot " << k << " of " << n << ", seed " << seed;
        ASSERT_EQ(list.EntryScores[k], scores[k]);
    }
}

// Random lists, scores from a few distinct values so ties abound.
void ExpectOracleOrder(std::size_t n, int distinct, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(1, distinct);
    std::vector<double> scores(n);
    // Equal picks give exactly equal quotients, so they are true ties for the comparison.
    for (double& score : scores)
        score = pick(random) / 3.0;
    ExpectOracleOrder(std::move(scores), seed);
}

TEST(SortResultsTest, RandomListsWithManyTiesMatchTheExchangeProcedure) {
    // Sizes run from 1 to 40 with one to five distinct scores; a seed divisible by 5 gives a list
    // in which all scores are equal. The number of comparisons grows with the square of the size,
    // which is why only six lists have 3,000 entries.
    for (unsigned seed = 1; seed <= 300; ++seed)
        ExpectOracleOrder(1 + seed % 40, 1 + static_cast<int>(seed % 5), seed);
    for (unsigned seed = 1; seed <= 6; ++seed)
        ExpectOracleOrder(3000, 1 + static_cast<int>(seed * 7 % 60), seed);
}

TEST(SortResultsTest, ListsBeyondSixteenBitIndicesFollowTheSameProcedure) {
    // 33,000 is just above 32,767, the largest signed 16-bit index.
    ExpectOracleOrder(33000, 40, 42);
}

// A run of equal scores longer than 65,536 entries, turned by the smaller ones among it.
TEST(SortResultsTest, ARunTooLongForSixteenBitPositionsFollowsTheSameProcedure) {
    std::mt19937 random(5);
    // About 5 percent of the entries, some 3,500, get the smaller score. The remaining 66,500 or
    // so still form a run longer than 65,536.
    std::bernoulli_distribution smaller(0.05);
    std::vector<double> scores(70000);
    for (double& score : scores)
        score = smaller(random) ? 1.0 : 2.0;
    ExpectOracleOrder(std::move(scores), 5);
}

}  // namespace
}  // namespace torvane
