#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace torvane::tool {

// Why a sense of CC-CEDICT is no English term that an engineer looks up.
enum class SenseVerdict {
    Term,
    VariantNote,
    CrossReference,
    ClassifierNote,
    Surname,
    PronunciationNote,
    Onomatopoeia,
    LiteraryGloss,
};

// Classifies one sense as it stands: "variant of ...", "old variant of ...",
// "erhua variant of ..." are variant notes; "see ...", "see also ...", "used in ...",
// "also written ...", "abbr. for ..." point to another entry; "CL:..." names the
// measure words; "surname Wang" alone is a surname sense; "Taiwan pr. [...]",
// "also pr. [...]" tell a pronunciation; "(onom.) ..." and "onomat. ..." are sounds; for a
// headword of one character, "(literary) ...", "(archaic) ...", "(old) ...",
// "(classical) ..." are glosses of old texts. Everything else is a term.
SenseVerdict ClassifySense(std::string_view sense, bool singleCharacterHeadword = false);

// Reads the all.js file of the cc-cedict package ("export default {"all": [[traditional,
// simplified, pinyin, senses, variants, classifiers], ...], ...}", senses one string or
// an array) and hands every (simplified headword, sense) to the visitor in source order.
// Throws std::runtime_error naming the file when it is not of that shape.
struct CedictCounts {
    std::size_t headwords = 0;
    std::size_t senses = 0;
};
CedictCounts ReadCedict(const std::filesystem::path& allJs,
                        const std::function<void(const std::string& simplified, const std::string& sense)>& visit);

}  // namespace torvane::tool
