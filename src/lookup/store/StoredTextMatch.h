#pragma once

#include <string>
#include <string_view>

#include "lookup/codec/ShiftOffset.h"

namespace torvane {

// What "the stored text holds the encoded keyword" means, for every store alike: letters
// compare without regard to case (A to Z against a to z) and every other code only as
// itself: no wildcards, and a code 0 matches only a code 0.
//
// Case is that of the clear letters. The stored texts are shifted, so with offset -1 a
// stored 'A' and 'a' are '@' and '`', while the stored '[' and '{' (clear '\' and '|')
// are no letters at all. Folding the stored codes as ASCII letters would keep "BEARING"
// from finding "bearing" and join other characters instead.
inline constexpr int kStoredCapitalA = 'A' + ShiftOffset;
inline constexpr int kStoredCapitalZ = 'Z' + ShiftOffset;
static_assert(kStoredCapitalA > 0 && kStoredCapitalZ + 32 < 0x80,
              "the shifted letters must stay ASCII, so that UTF-8 bytes fold like characters");

// The stored code of a clear capital letter becomes that of its small letter.
template <typename Char>
constexpr Char FoldStoredLetter(Char c) {
    return (c >= Char(kStoredCapitalA) && c <= Char(kStoredCapitalZ)) ? static_cast<Char>(c + 32) : c;
}

// A stored text as our dictionary files' indexes hold it: every code folded as above, so
// that an index lookup of the folded keyword finds exactly the candidates the test below
// accepts, and more only where the index is coarser (trigrams, pairs).
template <typename Char>
std::basic_string<Char> FoldedStoredText(std::basic_string_view<Char> text) {
    std::basic_string<Char> folded(text);
    for (Char& c : folded)
        c = FoldStoredLetter(c);
    return folded;
}

// Tests stored texts for one encoded keyword: UTF-8 texts as SQLite and the Access reader
// give them, or UTF-16 ones. On UTF-8 this is a byte search, since the folded codes are
// ASCII and ASCII bytes stand only for ASCII characters there.
template <typename Char>
class BasicStoredTextMatch {
public:
    explicit BasicStoredTextMatch(std::basic_string_view<Char> keyword) : folded_(FoldedStoredText(keyword)) {}

    bool operator()(std::basic_string_view<Char> text) const {
        const std::size_t size = folded_.size();
        if (size == 0)
            return true;
        for (std::size_t i = 0; i + size <= text.size(); ++i) {
            if (FoldStoredLetter(text[i]) != folded_[0])
                continue;
            std::size_t j = 1;
            while (j < size && FoldStoredLetter(text[i + j]) == folded_[j])
                ++j;
            if (j == size)
                return true;
        }
        return false;
    }

private:
    std::basic_string<Char> folded_;
};

using StoredTextMatch = BasicStoredTextMatch<char>;
using StoredTextMatch16 = BasicStoredTextMatch<char16_t>;

}  // namespace torvane
