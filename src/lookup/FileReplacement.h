#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "lookup/FileError.h"

namespace torvane {

// Replaces a file whole or not at all. The new contents are written to a temporary file
// beside the target, under a name of its own (a user's "X.part" is never touched);
// Commit flushes it to disk, renames it over the target and flushes the folder, so that
// neither a failure nor a power loss leaves a torn file under the target's name. A
// replacement dropped without Commit removes its temporary file, and so does SIGINT or
// SIGTERM once InstallWriteSafety has run.
//
// Refused at once, before anything is written: a target that exists and is no regular
// file (a device, a FIFO, a folder), and a target that is one of the inputs, judged by
// file identity, not by name. Failures throw FileError with the given code.
class FileReplacement {
public:
    FileReplacement(std::filesystem::path target, FileErrorCode failure, const std::vector<std::filesystem::path>& inputs = {});
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }

    // Writes bytes as the whole new contents of the temporary file.
    void Write(const std::string& bytes);

    // The temporary file is complete and closed: make it the target.
    void Commit();

private:
    [[noreturn]] void Fail(const std::string& reason) const;

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    FileErrorCode failure_;
    bool committed_ = false;
};

// Once at the start of a program that writes files: a write beyond the file-size limit
// fails with an error instead of killing the process (SIGXFSZ ignored), and SIGINT and
// SIGTERM remove the temporary files of unfinished replacements before the process ends.
void InstallWriteSafety();

}  // namespace torvane
