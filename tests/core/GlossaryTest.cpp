// Keeps the glossary files of the default dictionary well formed: two fields a line,
// no pair twice, nothing a stored dictionary could not give back.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "Codec.h"
#include "ShiftOffset.h"
#include "Utf.h"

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

TEST(GlossaryTest, EveryLineIsOneStorablePairAndNoPairRepeats) {
    const auto files = GlossaryFiles();
    ASSERT_EQ(files.size(), 8u) << "one file for each field";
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
            EXPECT_EQ(en.find('('), std::string::npos) << where << ": no labels in parentheses";
            EXPECT_TRUE(pairs.emplace(cn, en).second) << where << ": the pair is already listed";
            EXPECT_TRUE(SurvivesEncoding(FromUtf8(cn), ShiftOffset)) << where;
            EXPECT_TRUE(SurvivesEncoding(FromUtf8(en), ShiftOffset)) << where;
        }
    }
    EXPECT_GE(pairs.size(), 6000u);
}

}  // namespace
}  // namespace torvane
