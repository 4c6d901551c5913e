#pragma once

#include <filesystem>

#include "lookup/page/PageTemplates.h"
#include "lookup/rank/ResultList.h"

namespace torvane {

// A written result page: where it is and whether it lists any entry.
struct WrittenPage {
    std::filesystem::path PagePath;
    bool Found = false;
};

// temp.html in the page folder in use (PageFolderInUse: appDir/tmp when the user can
// write it, else the per-user copy of it).
std::filesystem::path ResultPagePath(const std::filesystem::path& appDir);

// Writes the page of a sorted list to ResultPagePath(appDir) in code page 936 with CR LF
// line ends: the not-found notice and the new-word link when the list is empty, the head
// template, three lines for each of the first kPageEntryCapacity entries, the tail
// template. The page is written to a temporary file beside it and renamed over the old
// one, so a failed write leaves the previous page whole. appDir/tmp is never created.
// Throws FileError (PageDirectoryMissing, PageWriteFailed).
WrittenPage WriteResultPage(const ResultList& list, const PageTemplates& templates, const std::filesystem::path& appDir);

}  // namespace torvane
