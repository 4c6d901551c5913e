#pragma once

#include <string>
#include <string_view>

namespace torvane {

// Appends text in code page 936. A character the code page cannot write goes in as an
// HTML decimal character reference (&#NNNN;, a surrogate pair as one code point), so
// nothing is lost on the page; a lone surrogate half becomes &#65533;.
void AppendCp936Html(std::string& out, std::u16string_view text);

// How an entry text goes into the page: the same, with every ">" written as 二 (bytes
// B6 FE), then "&" as "&amp;" and "<" as "&lt;", so that an entry shows as the text it
// is and never acts as markup.
void AppendCp936HtmlEntry(std::string& out, std::u16string_view text);

}  // namespace torvane
