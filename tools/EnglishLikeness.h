#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace torvane {
class DictionaryStore;
}

namespace torvane::tool {

// How English the en column reads once decoded with an offset: the share of values in
// printable ASCII, and the share of vowels among their letters (about 38% in English
// text; a shift by one or more moves every vowel to a consonant or a sign).
struct EnglishLikeness {
    double printable = 0;
    double vowels = 0;
    bool English() const { return printable >= 0.9 && vowels >= 0.3 && vowels <= 0.5; }
};

EnglishLikeness MeasureEnglish(const std::vector<std::u16string>& values, std::int16_t offset);

// The stored en values of a dictionary, read for MeasureEnglish (at most `limit`).
std::vector<std::u16string> StoredEnglish(DictionaryStore& store, std::size_t limit = 20000);

}  // namespace torvane::tool
