#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "lookup/store/ClearRow.h"

namespace torvane::tool {

// One data line of a "chinese<TAB>english" file: its line number and its texts, neither
// of them NULL.
struct TsvRow {
    std::size_t line = 0;
    ClearRow row;
};

// Reads the rows of a UTF-8 TSV file in order. Empty lines and lines starting with '#'
// are skipped, a CR before the line end is dropped. A line that is not exactly two
// fields, holds another CR or is not valid UTF-8 is an error (std::runtime_error naming
// file and line).
class TsvReader {
public:
    explicit TsvReader(const std::filesystem::path& path);
    std::optional<TsvRow> Next();

private:
    std::filesystem::path path_;
    std::ifstream in_;
    std::size_t line_ = 0;
};

}  // namespace torvane::tool
