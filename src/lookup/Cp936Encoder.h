#pragma once

#include <string>
#include <string_view>

namespace torvane {

// Appends text in code page 936. A character the code page cannot write goes in as an
// HTML decimal character reference (&#NNNN;, a surrogate pair as one code point), so
// nothing is lost on the page; a lone surrogate half becomes &#65533;.
void AppendCp936Html(std::string& out, std::u16string_view text);

// The same, writing every ">" as 二 (bytes B6 FE): how an entry text goes into the page.
void AppendCp936HtmlEntry(std::string& out, std::u16string_view text);

}  // namespace torvane
