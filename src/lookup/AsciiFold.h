#pragma once

#include <string_view>

namespace torvane {

// Letters compare without regard to ASCII case, as the Jet engine compares text; every
// other character stands for itself. On UTF-8 bytes this folds the same letters, since
// ASCII bytes stand only for ASCII characters there.
template <typename Char>
constexpr Char FoldAscii(Char c) {
    return (c >= Char('A') && c <= Char('Z')) ? static_cast<Char>(c + 32) : c;
}

template <typename Char>
bool ContainsIgnoringAsciiCase(std::basic_string_view<Char> text, std::basic_string_view<Char> needle) {
    if (needle.size() > text.size())
        return false;
    for (std::size_t i = 0; i + needle.size() <= text.size(); ++i) {
        std::size_t j = 0;
        while (j < needle.size() && FoldAscii(text[i + j]) == FoldAscii(needle[j]))
            ++j;
        if (j == needle.size())
            return true;
    }
    return false;
}

}  // namespace torvane
