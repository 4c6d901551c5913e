#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "lookup/store/ClearRow.h"

namespace torvane::testing {

// The kinds of dictionary file the store reads, for tests that must hold for each.
enum class DictionaryKind { SqliteIndexed, SqlitePlain, Jet4 };
std::string KindName(DictionaryKind kind);
inline void PrintTo(DictionaryKind kind, std::ostream* os) { *os << KindName(kind); }

// A fresh application folder with data/ and tmp/, removed afterwards.
class TempAppDir {
public:
    TempAppDir();
    ~TempAppDir();
    TempAppDir(const TempAppDir&) = delete;
    TempAppDir& operator=(const TempAppDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path dictionary() const { return path_ / "data" / "dict.mdb"; }
    std::filesystem::path page() const { return path_ / "tmp" / "temp.html"; }

    // Writes data/dict.mdb with the rows encoded with the build's offset (or another).
    void WriteDictionary(const std::vector<ClearRow>& rows) const;
    void WriteDictionary(const std::vector<ClearRow>& rows, std::int16_t offset) const;
    void WriteDictionary(const std::vector<ClearRow>& rows, DictionaryKind kind) const;

private:
    std::filesystem::path path_;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace torvane::testing
