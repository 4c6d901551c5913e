/*
 * Checks how ClassifySense sorts one English sense of a dictionary entry: a term to keep, or one
 * of several kinds of note. A table of cases feeds a single parameterized test, so a new rule
 * needs only a new row. Many rows come as near pairs, in which a small change of wording or of the
 * headword's length changes the verdict.
 */
#include <gtest/gtest.h>

#include "CedictReader.h"

namespace torvane::tool {
namespace {

// The verdict depends on both inputs. "(literary) grindstone" is a LiteraryGloss for a headword of
// one character, while "(literary) to be in mourning" stays a Term for a longer one.
struct SenseCase {
    const char* name;
    const char* sense;
    bool singleCharacterHeadword;
    SenseVerdict verdict;
};

// Test lists name a case by its name.
void PrintTo(const SenseCase& c, std::ostream* os) { *os << c.name; }

class ClassifySenseTest : public ::testing::TestWithParam<SenseCase> {};

// An exact comparison, so a note taken for the wrong kind of note fails just as one taken for a
// term does.
TEST_P(ClassifySenseTest, TellsTermsFromNotes) {
    EXPECT_EQ(ClassifySense(GetParam().sense, GetParam().singleCharacterHeadword), GetParam().verdict);
}

// The words of a note count by their place and by what follows. "surname Wang" is a Surname, but
// "surname Wang and the like" is a Term; "pr." opens a PronunciationNote, but inside a longer
// sense it leaves a Term.
const SenseCase kSenses[] = {
    {"LabelledTerm", "(mechanical) bearing", false, SenseVerdict::Term},
    {"PlainTerm", "ball bearing", false, SenseVerdict::Term},
    {"SurnameWithMore", "surname Wang and the like", false, SenseVerdict::Term},
    {"SeeInsideATerm", "to see off", false, SenseVerdict::Term},
    {"Variant", "variant of 個|个[ge4]", false, SenseVerdict::VariantNote},
    {"OldVariant", "old variant of 表[biao3]", false, SenseVerdict::VariantNote},
    {"ErhuaVariant", "erhua variant of 一點|一点[yi1 dian3]", false, SenseVerdict::VariantNote},
    {"JapaneseVariant", "Japanese variant of 號|号", false, SenseVerdict::VariantNote},
    {"See", "see 大軸子|大轴子[da4 zhou4 zi5]", false, SenseVerdict::CrossReference},
    {"SeeAlso", "see also 軸|轴", false, SenseVerdict::CrossReference},
    {"UsedIn", "used in 軲轆|轱辘[gu1 lu5]", false, SenseVerdict::CrossReference},
    {"Abbreviation", "abbr. for 北京大學|北京大学", false, SenseVerdict::CrossReference},
    {"Classifiers", "CL:根[gen1]", false, SenseVerdict::ClassifierNote},
    {"BareSurname", "surname Wang", false, SenseVerdict::Surname},
    {"TaiwanPronunciation", "Taiwan pr. [fang1]", true, SenseVerdict::PronunciationNote},
    {"AlsoPronounced", "also pr. [pou1]", false, SenseVerdict::PronunciationNote},
    {"PronouncedAlone", "pr. [biang4]", true, SenseVerdict::PronunciationNote},
    {"PronunciationInsideATerm", "(Tw) to cram (from Taiwanese, Tai-lo pr. [khè-su])", false, SenseVerdict::Term},
    {"Onomatopoeia", "(onom.) bang", true, SenseVerdict::Onomatopoeia},
    {"OnomatopoeiaFor", "onomat. for surprise", true, SenseVerdict::Onomatopoeia},
    {"OnomatopoeiaAsAWord", "onomatopoeia", false, SenseVerdict::Term},
    {"LiteraryCharacter", "(literary) grindstone", true, SenseVerdict::LiteraryGloss},
    {"ArchaicCharacter", "(archaic) vase; pitcher", true, SenseVerdict::LiteraryGloss},
    {"OldCharacter", "(old) beautiful; clever", true, SenseVerdict::LiteraryGloss},
    {"LiteraryWordStays", "(literary) to be in mourning", false, SenseVerdict::Term},
    {"BoundFormCharacterStays", "(bound form) milk", true, SenseVerdict::Term},
};

// The case name becomes part of the test's name, so it must be unique in the table and hold only
// letters and digits: GoogleTest rejects spaces there.
INSTANTIATE_TEST_SUITE_P(Senses, ClassifySenseTest, ::testing::ValuesIn(kSenses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace torvane::tool
