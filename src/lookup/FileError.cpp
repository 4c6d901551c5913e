/*
 * Builds the error's message from path and reason, while keeping both separately for callers.
 */
#include "lookup/FileError.h"

namespace torvane {

std::string PathInMessage(const std::filesystem::path& path) {
    const std::u8string text = std::filesystem::path(path).make_preferred().u8string();
    return std::string(text.begin(), text.end());
}

// The base class is initialized first, so the message reads path before it is moved away.
FileError::FileError(FileErrorCode code, std::filesystem::path path, const std::string& reason)
    : std::runtime_error(PathInMessage(path) + ": " + reason),
      code_(code), path_(std::move(path)), reason_(reason) {}

}  // namespace torvane
