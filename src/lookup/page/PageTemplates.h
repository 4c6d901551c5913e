#pragma once

#include <string>

namespace torvane {

// The three fixed texts of the result page, kept as the files page/head.html,
// page/tail.html and page/new-word-link.html (UTF-8, every line ended by CR LF; the link
// has no line end). The window holds them in its boxes HeadText, EndText and PostNewWord
// and passes their current texts to every lookup.
struct PageTemplates {
    std::u16string HeadText;
    std::u16string EndText;
    std::u16string PostNewWord;
};

// The templates as this build ships them, with the link hosts of the build settings.
const PageTemplates& DefaultPageTemplates();

}  // namespace torvane
