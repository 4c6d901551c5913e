#pragma once

#include <string>
#include <string_view>

namespace torvane {

// The halves of a surrogate pair, which stand for no character alone.
constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Malformed input becomes U+FFFD, one for each ill-formed sequence (ICU's rules): a stray
// continuation byte, a truncated sequence, an overlong form or a lone surrogate.
std::u16string FromUtf8(std::string_view text);
// The same, appended to out.
void AppendFromUtf8(std::string_view text, std::u16string& out);
std::string ToUtf8(std::u16string_view text);

}  // namespace torvane
