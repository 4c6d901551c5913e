#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <sqlite3.h>

namespace torvane::sqlite_statement {

// Running statements on a dictionary's connection, every failure a FileError naming
// the file: damage (SQLITE_CORRUPT, SQLITE_NOTADB) is NotADictionary, an unreadable file
// DictionaryUnreadable, anything else QueryFailed.
using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

[[noreturn]] void Fail(const std::filesystem::path& path, sqlite3* db, int rc);
Statement Prepare(const std::filesystem::path& path, sqlite3* db, const std::string& sql);
// Steps once; true when a row is current.
bool Step(const std::filesystem::path& path, sqlite3* db, sqlite3_stmt* stmt);

}  // namespace torvane::sqlite_statement
