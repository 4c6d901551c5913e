#include "lookup/page/PageTemplates.h"

#include "lookup/codec/Utf.h"

namespace torvane {
namespace embedded {
// page/head.html, page/tail.html and page/new-word-link.html, with the link hosts of the
// build settings put in (see cmake/EmbedText.cmake).
extern const char kHeadTemplate[];
extern const char kTailTemplate[];
extern const char kNewWordLink[];
}  // namespace embedded

const PageTemplates& DefaultPageTemplates() {
    static const PageTemplates templates{FromUtf8(embedded::kHeadTemplate), FromUtf8(embedded::kTailTemplate),
                                         FromUtf8(embedded::kNewWordLink)};
    return templates;
}

}  // namespace torvane
