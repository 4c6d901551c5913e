#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "lookup/store/DictionaryWriter.h"
#include "lookup/FileReplacement.h"
#include "lookup/store/sqlite/SqliteDictionary.h"

namespace torvane {

// Writes a new SQLite dictionary: table main (cn, en) in the order of Add, and the offset
// the texts were encoded with. The target is replaced whole (FileReplacement): a writer
// destroyed without Commit, or failing anywhere, leaves no half-written dictionary, and
// the target is never one of the inputs. Throws FileError.
class SqliteDictionaryWriter : public DictionaryWriter {
public:
    // withIndex adds the indexes that speed up searches: trigrams for keywords of three
    // or more characters, pairs for two-character Chinese keywords, the rows packed into
    // blobs for the rest.
    SqliteDictionaryWriter(std::filesystem::path target, std::int16_t offset, bool withIndex = true,
                           const std::vector<std::filesystem::path>& inputs = {});
    ~SqliteDictionaryWriter() override;
    SqliteDictionaryWriter(const SqliteDictionaryWriter&) = delete;
    SqliteDictionaryWriter& operator=(const SqliteDictionaryWriter&) = delete;

    void Add(const StoredRow& row) override;
    void Commit() override;

private:
    void Exec(const char* sql);
    void WritePackedRows();

    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    Statement Prepare(const std::string& sql);
    // Steps a statement that gives no rows once and resets it for the next binding.
    void Run(sqlite3_stmt* stmt, const char* what);
    [[noreturn]] void Fail(const std::string& what);

    FileReplacement file_;
    bool withIndex_;
    // Declared after file_: closed before the temporary file is removed.
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    Statement insert_;
    Statement insertPair_;
    Statement insertTrigrams_;
};

}  // namespace torvane
