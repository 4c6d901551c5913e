#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "SqliteDictionary.h"

namespace torvane {

// Writes a new SQLite dictionary: table main (cn, en) in the order of Add, and the offset
// the texts were encoded with. Rows go to a temporary file beside the target, which
// Commit renames over it; a writer destroyed without Commit removes the temporary file,
// so a failed run never leaves a half-written dictionary. Throws LookupError.
class SqliteDictionaryWriter {
public:
    // withIndex adds the indexes that speed up searches: trigrams for keywords of three
    // or more characters, pairs for two-character Chinese keywords, the rows packed into
    // blobs for the rest.
    SqliteDictionaryWriter(std::filesystem::path target, std::int16_t offset, bool withIndex = true);
    ~SqliteDictionaryWriter();
    SqliteDictionaryWriter(const SqliteDictionaryWriter&) = delete;
    SqliteDictionaryWriter& operator=(const SqliteDictionaryWriter&) = delete;

    // Values in their stored (encoded) form; nullopt stores a NULL.
    void Add(const std::optional<std::u16string>& cn, const std::optional<std::u16string>& en);
    void Commit();

private:
    void Exec(const char* sql);
    void WritePackedRows();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* insertPair_ = nullptr;
    bool withIndex_;
    bool committed_ = false;
};

}  // namespace torvane
