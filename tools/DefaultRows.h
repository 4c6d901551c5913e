#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "lookup/store/ClearRow.h"

namespace torvane::tool {

// A row of the default dictionary, neither text NULL, and where it came from.
struct DefaultRow {
    ClearRow row;
    bool fromGlossary = false;
};

// What was read and left out on the way to the default dictionary's rows.
struct DefaultRowsReport {
    struct Field {
        std::string file;
        std::size_t pairs = 0;  // taken from this file
    };
    std::vector<Field> glossaryFields;
    std::size_t glossaryPairs = 0;
    std::size_t glossaryDuplicates = 0;
    std::size_t cedictHeadwords = 0;
    std::size_t cedictSenses = 0;
    std::size_t variantNotes = 0;
    std::size_t crossReferences = 0;
    std::size_t classifierNotes = 0;
    std::size_t surnames = 0;
    std::size_t pronunciationNotes = 0;
    std::size_t onomatopoeia = 0;
    std::size_t literaryGlosses = 0;
    std::size_t generalSensesOfTerms = 0;  // the English of a glossary term, for a headword that is none
    std::size_t keptAsOnlySense = 0;       // would be left out, but the headword has no other row
    std::size_t cedictDuplicates = 0;      // equal to an earlier pair, in the glossary or CC-CEDICT
    std::size_t shortenedSenses = 0;       // of CC-CEDICT, cut to fit an Access Text column
    std::size_t tooLong = 0;               // over 255 characters, more than an Access Text column holds

    void Print(std::ostream& out) const;
};

// The rows of the default dictionary in order: the glossary files of the folder (by
// file name, then line order), then CC-CEDICT's (headword, sense) pairs in source
// order; identical pairs once; glossary texts over 255 characters left out, which no
// term needs and the Access format cannot hold. A CC-CEDICT sense that cannot be stored
// as it is, is made storable where it can be (StorableSense), and one over 255
// characters is cut after a clause (ShortenedSense), so that its headword keeps the row.
// Of CC-CEDICT, senses that no engineer looks up are left out (see ClassifySense), and
// so is a sense that is exactly the English of a glossary term, but for its "to " or
// "a ", when its headword is no glossary term (仪态 "bearing", 坚果 "nut", 拢攥 "to
// clutch"), so that general words do not crowd engineering lookups. No headword loses
// all its rows: when every sense of one would go, its first term (or else its first
// sense) stays.
std::vector<DefaultRow> CollectDefaultRows(const std::optional<std::filesystem::path>& glossaryDir,
                                          const std::optional<std::filesystem::path>& cedictAllJs, DefaultRowsReport& report);

}  // namespace torvane::tool
