/*
 * Turns the CC-CEDICT module file into a stream of (headword, sense) pairs and sorts senses by the
 * wording they start with. ReadCedict loads and parses the whole file before its first visit, then
 * calls the visitor synchronously in source order while counting. It does no filtering:
 * ClassifySense is a separate, stateless step that the visitor may apply to each sense, and the
 * verdict's consequences are left to the caller.
 */
#include "CedictReader.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Command.h"

namespace torvane::tool {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

// The first matching rule decides, and a sense that matches none is a Term.
SenseVerdict ClassifySense(std::string_view sense, bool singleCharacterHeadword) {
    // Any number of plain words may come before "variant of", as in "old variant of", but digits
    // or brackets among them stop the match. The patterns are static so that they are compiled
    // once, not per sense.
    static const std::regex variant(R"(^([A-Za-z-]+ )*variant of )");
    static const std::regex surname(R"(^surname [A-Z][a-z]+$)");
    static const std::regex pronunciation(R"(^([A-Za-z-]+ )?pr\. \[)");
    if (std::regex_search(sense.begin(), sense.end(), variant))
        return SenseVerdict::VariantNote;
    for (const std::string_view prefix : {"see ", "used in ", "also written ", "abbr. for ", "same as "})
        if (StartsWith(sense, prefix))
            return SenseVerdict::CrossReference;
    if (StartsWith(sense, "CL:"))
        return SenseVerdict::ClassifierNote;
    // The whole sense must match: "surname Wang" is a bare surname, while "surname Wang; king"
    // goes on to the later rules and ends as a Term.
    if (std::regex_match(sense.begin(), sense.end(), surname))
        return SenseVerdict::Surname;
    if (std::regex_search(sense.begin(), sense.end(), pronunciation))
        return SenseVerdict::PronunciationNote;
    if (StartsWith(sense, "(onom.)") || StartsWith(sense, "onomat."))
        return SenseVerdict::Onomatopoeia;
    // These labels count only for a one-character headword; on a longer one, "(old) ..." stays a
    // Term.
    if (singleCharacterHeadword)
        for (const std::string_view label : {"(literary)", "(archaic)", "(old)", "(classical)"})
            if (StartsWith(sense, label))
                return SenseVerdict::LiteraryGloss;
    return SenseVerdict::Term;
}

// A malformed entry throws after the entries before it were visited, so a caller must discard what
// it gathered if this fails.
CedictCounts ReadCedict(const std::filesystem::path& allJs,
                        const std::function<void(const std::string&, const std::string&)>& visit) {
    std::ifstream in(allJs, std::ios::binary);
    if (!in)
        throw std::runtime_error(PathToUtf8(allJs) + ": cannot open the file for reading");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();

    static constexpr std::string_view kPrefix = "export default ";
    if (!StartsWith(text, kPrefix))
        throw std::runtime_error(PathToUtf8(allJs) + ": does not start with \"export default\"");
    nlohmann::json document;
    try {
        // The parser accepts nothing but whitespace after the object, so a closing semicolon would
        // be an error.
        document = nlohmann::json::parse(text.begin() + static_cast<std::ptrdiff_t>(kPrefix.size()), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(PathToUtf8(allJs) + ": not valid JSON after the prefix: " + e.what());
    }
    if (!document.is_object() || !document.contains("all") || !document["all"].is_array())
        throw std::runtime_error(PathToUtf8(allJs) + ": no \"all\" list of entries");

    CedictCounts counts;
    for (const auto& entry : document["all"]) {
        // The number in the message counts from 1, because headwords is raised only after this
        // check.
        if (!entry.is_array() || entry.size() < 4 || !entry[1].is_string())
            throw std::runtime_error(PathToUtf8(allJs) + ": entry " + std::to_string(counts.headwords + 1) +
                                     " is not [traditional, simplified, pinyin, senses, ...]");
        ++counts.headwords;
        const std::string& simplified = entry[1].get_ref<const std::string&>();
        const auto& senses = entry[3];
        if (senses.is_string()) {
            ++counts.senses;
            visit(simplified, senses.get<std::string>());
        } else if (senses.is_array()) {
            // Items that are not strings are skipped without being counted. An entry whose senses
            // are neither a string nor an array still counts as a headword.
            for (const auto& sense : senses)
                if (sense.is_string()) {
                    ++counts.senses;
                    visit(simplified, sense.get<std::string>());
                }
        }
    }
    return counts;
}

}  // namespace torvane::tool
