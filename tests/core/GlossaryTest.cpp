// Keeps the glossary files of the default dictionary well formed: two fields a line,
// no pair twice, nothing a stored dictionary could not give back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "lookup/codec/Codec.h"
#include "lookup/codec/ShiftOffset.h"
#include "lookup/codec/Utf.h"

namespace torvane {
namespace {

std::vector<std::filesystem::path> GlossaryFiles() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(TORVANE_GLOSSARY_DIR))
        if (entry.path().extension() == ".tsv")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A sense that holds only in a context names it at the end, "grade (of a material)"; no
// other parentheses, so no labels such as "(abbr.)" in front of or inside a term.
bool HasAtMostATrailingQualifier(const std::string& en) {
    const std::size_t open = en.find('(');
    if (open == std::string::npos)
        return en.find(')') == std::string::npos;
    return open > 1 && en[open - 1] == ' ' && en.back() == ')' && en.find('(', open + 1) == std::string::npos &&
           en.find(')') == en.size() - 1 && en.size() > open + 2;
}

TEST(GlossaryTest, EveryLineIsOneStorablePairAndNoPairRepeats) {
    const auto files = GlossaryFiles();
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string where = file.filename().string() + ":" + std::to_string(number);
            if (line.empty() || line.front() == '#')
                continue;
            const std::size_t tab = line.find('\t');
            ASSERT_NE(tab, std::string::npos) << where;
            ASSERT_EQ(line.find('\t', tab + 1), std::string::npos) << where;
            const std::string cn = line.substr(0, tab), en = line.substr(tab + 1);
            EXPECT_FALSE(cn.empty() || en.empty()) << where;
            EXPECT_EQ(line.find('\r'), std::string::npos) << where;
            EXPECT_EQ(ToUtf8(FromUtf8(line)), line) << where << ": not UTF-8";
            EXPECT_TRUE(en.front() != ' ' && en.back() != ' ' && cn.front() != ' ' && cn.back() != ' ') << where;
            EXPECT_TRUE(HasAtMostATrailingQualifier(en)) << where << ": parentheses only for one context, at the end";
            EXPECT_TRUE(pairs.emplace(cn, en).second) << where << ": the pair is already listed";
            EXPECT_TRUE(SurvivesEncoding(FromUtf8(cn), ShiftOffset)) << where;
            EXPECT_TRUE(SurvivesEncoding(FromUtf8(en), ShiftOffset)) << where;
        }
    }
    EXPECT_GE(pairs.size(), 40000u);
}

}  // namespace
}  // namespace torvane
