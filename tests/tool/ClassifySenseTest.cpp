#include <gtest/gtest.h>

#include "CedictReader.h"

namespace torvane::tool {
namespace {

struct SenseCase {
    const char* sense;
    SenseVerdict verdict;
};

class ClassifySenseTest : public ::testing::TestWithParam<SenseCase> {};

TEST_P(ClassifySenseTest, TellsTermsFromNotes) { EXPECT_EQ(ClassifySense(GetParam().sense), GetParam().verdict); }

INSTANTIATE_TEST_SUITE_P(
    Senses, ClassifySenseTest,
    ::testing::Values(SenseCase{"(mechanical) bearing", SenseVerdict::Term}, SenseCase{"ball bearing", SenseVerdict::Term},
                      SenseCase{"surname Wang and the like", SenseVerdict::Term},
                      SenseCase{"to see off", SenseVerdict::Term},
                      SenseCase{"variant of 個|个[ge4]", SenseVerdict::VariantNote},
                      SenseCase{"old variant of 表[biao3]", SenseVerdict::VariantNote},
                      SenseCase{"erhua variant of 一點|一点[yi1 dian3]", SenseVerdict::VariantNote},
                      SenseCase{"Japanese variant of 號|号", SenseVerdict::VariantNote},
                      SenseCase{"see 大軸子|大轴子[da4 zhou4 zi5]", SenseVerdict::CrossReference},
                      SenseCase{"see also 軸|轴", SenseVerdict::CrossReference},
                      SenseCase{"used in 軲轆|轱辘[gu1 lu5]", SenseVerdict::CrossReference},
                      SenseCase{"abbr. for 北京大學|北京大学", SenseVerdict::CrossReference},
                      SenseCase{"CL:根[gen1]", SenseVerdict::ClassifierNote},
                      SenseCase{"surname Wang", SenseVerdict::Surname}));

}  // namespace
}  // namespace torvane::tool
