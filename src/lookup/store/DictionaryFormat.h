#pragma once

#include <filesystem>

namespace torvane {

enum class DictionaryFormat { Sqlite, Jet3, Jet4, Unknown };

// What the file holds, judged by its first bytes, not by its name. Throws FileError
// when the file is missing or cannot be read.
DictionaryFormat DetectDictionaryFormat(const std::filesystem::path& path);

}  // namespace torvane
