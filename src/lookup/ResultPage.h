#pragma once

#include <filesystem>

#include "PageTemplates.h"
#include "ResultList.h"

namespace torvane {

// A written result page: where it is and whether it lists any entry.
struct WrittenPage {
    std::filesystem::path PagePath;
    bool Found = false;
};

std::filesystem::path ResultPagePath(const std::filesystem::path& appDir);

// Writes the page of a sorted list to appDir/tmp/temp.html in code page 936 with CR LF
// line ends: the not-found notice and the new-word link when the list is empty, the head
// template, three lines for each of the first kPageEntryCapacity entries, the tail
// template. The page is written to a temporary file in tmp/ and renamed over the old
// one, so a failed write leaves the previous page whole. tmp/ is never created.
// Throws LookupError (PageDirectoryMissing, PageWriteFailed).
WrittenPage WriteResultPage(const ResultList& list, const PageTemplates& templates, const std::filesystem::path& appDir);

}  // namespace torvane
