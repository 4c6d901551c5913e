#pragma once

#include <string>
#include <string_view>

namespace torvane {

// Malformed input becomes U+FFFD, one for each ill-formed sequence (ICU's rules): a stray
// continuation byte, a truncated sequence, an overlong form or a lone surrogate.
std::u16string FromUtf8(std::string_view text);
// The same, appended to out.
void AppendFromUtf8(std::string_view text, std::u16string& out);
std::string ToUtf8(std::u16string_view text);

}  // namespace torvane
