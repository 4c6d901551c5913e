#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace torvane::tool {

struct ClearPair {
    std::u16string cn;
    std::u16string en;
    bool fromGlossary = false;
};

// What was read and left out on the way to the default dictionary's rows.
struct DefaultRowsReport {
    std::size_t glossaryFiles = 0;
    std::size_t glossaryPairs = 0;
    std::size_t glossaryDuplicates = 0;
    std::size_t cedictHeadwords = 0;
    std::size_t cedictSenses = 0;
    std::size_t variantNotes = 0;
    std::size_t crossReferences = 0;
    std::size_t classifierNotes = 0;
    std::size_t surnames = 0;
    std::size_t cedictDuplicates = 0;  // equal to an earlier pair, in the glossary or CC-CEDICT
    std::size_t tooLong = 0;           // over 255 characters, more than an Access Text column holds

    void Print(std::ostream& out) const;
};

// The rows of the default dictionary in order: the glossary files of the folder (by
// file name, then line order), then CC-CEDICT's (headword, sense) pairs in source
// order; identical pairs once; senses that are no English term left out, and so are
// texts over 255 characters, which no term needs and the Access format cannot hold.
std::vector<ClearPair> CollectDefaultRows(const std::optional<std::filesystem::path>& glossaryDir,
                                          const std::optional<std::filesystem::path>& cedictAllJs, DefaultRowsReport& report);

}  // namespace torvane::tool
