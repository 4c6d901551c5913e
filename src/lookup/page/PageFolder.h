#pragma once

#include <filesystem>

namespace torvane {

// The folder the result page is written to, with the page's images/ and js/ beside it.
//
// appDir/tmp when the user can write it, exactly as it is; also when it is missing or no
// folder, so that writing the page reports that. When it cannot be written (the program
// is installed for everyone), the per-user folder UserCacheFolder()/tmp, first made or
// refreshed as a copy of appDir/tmp's files so that the page's relative links resolve.
// Throws FileError (PageWriteFailed) when the per-user folder cannot be made.
std::filesystem::path PageFolderInUse(const std::filesystem::path& appDir);

// Whether a file can be made in the folder, judged by making and removing one under a
// name of its own (permission bits say nothing of read-only mounts or access lists).
bool FolderIsWritable(const std::filesystem::path& folder);

// Copies every file under from into to, where the copy is missing or differs from the
// file in size or time, except a result page left in from; files of to that from lacks
// (the user's result page) stay. Each copy is
// whole or absent. Throws FileError (PageWriteFailed) naming the file that failed.
void RefreshPageAssets(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace torvane
