#pragma once

#include <string>

namespace torvane {

// The three fixed texts of the result page. The window holds them in its boxes HeadText,
// EndText and PostNewWord and passes their current texts to every lookup.
struct PageTemplates {
    std::u16string HeadText;     // 69 lines, each ended by CR LF
    std::u16string EndText;      // 40 lines, each ended by CR LF
    std::u16string PostNewWord;  // one line, no line end
};

// The templates as this build ships them, with the link hosts of the build settings.
const PageTemplates& DefaultPageTemplates();

}  // namespace torvane
