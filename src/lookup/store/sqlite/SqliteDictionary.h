#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lookup/store/DictionaryStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace torvane {

// Names of our SQLite dictionary format, shared by the reader and the writer.
namespace sqlite_format {
inline constexpr const char* kMetaTable = "torvane_meta";
inline constexpr const char* kOffsetKey = "shift_offset";
inline constexpr const char* kFormatKey = "format";
inline constexpr const char* kFormatValue = "torvane-dictionary-1";
// A trigram index over cn and en as FoldedStoredText makes them, kept in the file by the
// writer: it narrows a search for three or more characters to candidate rows, which the
// exact test then checks.
inline constexpr const char* kIndexTable = "main_trigrams";
// Every pair of neighbouring characters of each cn value, folded (FoldedStoredText),
// with its row: the index for two-character Chinese keywords, the common case, which
// the trigram index cannot serve.
inline constexpr const char* kPairTable = "main_cn_pairs";
// Table main's rows packed into blobs (see PackedRows.h): what a search reads when no
// index serves it, two Latin letters say.
inline constexpr const char* kPackedTable = "main_packed";
// Whether the indexes and packed rows still hold what table main holds: the writer
// records "current", and triggers record "stale" once anything else edits main. Only a
// file whose indexes are current, whose main is as written and whose digest (FileDigest.h)
// holds is searched through them: damage anywhere sends lookups to the scan of main.
inline constexpr const char* kIndexesKey = "indexes";
inline constexpr const char* kIndexesCurrent = "current";

// The statements that make table main and the triggers that watch it. The indexes are
// trusted only while main and its triggers are exactly these: a main rebuilt, renamed or
// replaced, or triggers dropped, is a change that no trigger saw.
inline constexpr const char* kMainTableSql = "CREATE TABLE main (cn TEXT, en TEXT)";
inline constexpr const char* kEditEvents[] = {"INSERT", "UPDATE", "DELETE"};
std::string EditTriggerSql(const char* event);

// The two-character pieces of a text under which the pair index files it, each once.
std::vector<std::u16string> IndexPairs(std::u16string_view text);
}  // namespace sqlite_format

// A SQLite connection, closed when the last holder lets go of it.
using SqliteConnection = std::shared_ptr<sqlite3>;

// Opens a SQLite file read-only; the file is never created. Throws FileError.
SqliteConnection OpenSqliteReadOnly(const std::filesystem::path& path);

// Table main of a SQLite dictionary: the file is checked when opened (table main with
// cn and en; the recorded offset, if any, equal to this build's). A query goes through
// the file's indexes where they serve it and are current, else it scans the rows.
class SqliteDictionary : public DictionaryBackend {
public:
    explicit SqliteDictionary(const std::filesystem::path& path);
    std::unique_ptr<EntryCursor> FindEntries(Column column, std::u16string_view encodedKeyword) override;
    std::unique_ptr<EntryCursor> AllEntries() override;
    std::optional<std::int16_t> RecordedOffset() const override { return recordedOffset_; }
    std::string FormatName() const override;
    std::vector<std::string> Findings() override;  // in SqliteDictionaryCheck.cpp

private:
    std::filesystem::path path_;
    SqliteConnection db_;
    std::optional<std::int16_t> recordedOffset_;
    bool ours_ = false;     // made by our writer (it records its format)
    bool current_ = false;  // its indexes are recorded current and main is as written
    bool indexed_ = false;  // holds the trigram index
    bool paired_ = false;   // holds the pair index
    bool packed_ = false;   // holds the packed rows
};

}  // namespace torvane
