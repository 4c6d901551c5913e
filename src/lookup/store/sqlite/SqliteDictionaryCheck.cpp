// The full check of a SQLite dictionary, for verifying a file: SQLite's own integrity
// check, our file's digest, and each derived table against table main.
#include <algorithm>
#include <fstream>
#include <random>

#include "lookup/store/sqlite/FileDigest.h"
#include "lookup/FileError.h"
#include "lookup/store/sqlite/PackedRows.h"
#include "lookup/store/sqlite/SqliteDictionary.h"
#include "lookup/store/sqlite/SqliteStatement.h"
#include "lookup/codec/Utf.h"

namespace torvane {
namespace {

using sqlite_statement::Prepare;
using sqlite_statement::Statement;
using sqlite_statement::Step;

// Keeps a thoroughly damaged file from producing one finding per row.
constexpr std::size_t kMostFindingsPerCheck = 10;

// Copies the value, so it stays valid after the statement moves on. The length comes from SQLite,
// not from a terminator, so a code 0 inside the text is kept.
std::optional<std::string> Text(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// Virtual tables are listed in the schema as tables too, so this also finds the trigram index.
bool HasTable(const std::filesystem::path& path, sqlite3* db, const char* name) {
    Statement stmt = Prepare(path, db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    sqlite3_bind_text(stmt.get(), 1, name, -1, SQLITE_STATIC);
    return Step(path, db, stmt.get());
}

void SqliteIntegrity(const std::filesystem::path& path, sqlite3* db, std::vector<std::string>& findings) {
    // SQLite stops after ten problems; a sound database gives the single row ok, which is no
    // finding.
    Statement check = Prepare(path, db, "PRAGMA integrity_check(10)");
    while (Step(path, db, check.get()))
        if (const auto line = Text(check.get(), 0); line && *line != "ok")
            findings.push_back("SQLite: " + *line);
}

// Walks main and the packed rows side by side in rowid order and compares them place by place. Row
// numbers in the findings count from 1 in that order and are not rowids: with rowids 1, 2 and 5,
// the last is row 3.
void PackedRowsHoldMain(const std::filesystem::path& path, sqlite3* db, std::vector<std::string>& findings) {
    Statement rows = Prepare(path, db, "SELECT rowid, cn, en FROM main ORDER BY rowid");
    Statement blobs = Prepare(path, db, std::string("SELECT rows FROM ") + sqlite_format::kPackedTable + " ORDER BY first_row");
    std::string_view blob;
    std::size_t at = 0;
    StoredRowView packed;
    std::size_t row = 0, wrong = 0;
    // Gives the next packed row across blob borders. The views in packed last only until the
    // following call, which may step to another blob.
    auto nextPacked = [&]() -> bool {
        while (!packed_rows::ReadRow(blob, at, packed)) {
            if (!Step(path, db, blobs.get()))
                return false;
            blob = std::string_view(static_cast<const char*>(sqlite3_column_blob(blobs.get(), 0)),
                                    static_cast<std::size_t>(sqlite3_column_bytes(blobs.get(), 0)));
            at = 0;
        }
        return true;
    };
    try {
        while (Step(path, db, rows.get())) {
            ++row;
            if (!nextPacked()) {
                findings.push_back("the packed rows end before row " + std::to_string(row) + " of main");
                return;
            }
            const auto same = [](const std::optional<std::string>& a, const std::optional<std::string_view>& b) {
                // NULL equals only NULL: a NULL packed as an empty text is a difference.
                return a.has_value() == b.has_value() && (!a || *a == *b);
            };
            // wrong counts every differing row, but only the first ten are reported. The walk
            // still goes on, so that a missing or surplus row is noticed afterwards.
            if ((!same(Text(rows.get(), 1), packed.cn) || !same(Text(rows.get(), 2), packed.en)) && ++wrong <= kMostFindingsPerCheck)
                findings.push_back("the packed copy of row " + std::to_string(row) + " differs from main");
        }
        // One row left over is enough to show a surplus; the rest are not counted.
        if (nextPacked())
            findings.push_back("the packed rows hold more rows than main's " + std::to_string(row));
    } catch (const std::out_of_range& damage) {
        findings.push_back(std::string("the packed rows are damaged: ") + damage.what());
    }
}

// Rebuilds the pairs with the writer's own IndexPairs and compares them with the stored ones. Both
// lists are held in memory whole and sorted, so the order in which SQLite gives the entries does
// not matter, while a missing, surplus or misfiled entry does.
void PairIndexHoldsMain(const std::filesystem::path& path, sqlite3* db, std::vector<std::string>& findings) {
    std::vector<std::pair<sqlite3_int64, std::u16string>> expected, stored;
    Statement rows = Prepare(path, db, "SELECT rowid, cn FROM main WHERE cn IS NOT NULL");
    // The query leaves out NULL values, so the optional always holds a text here. The writer files
    // no pairs for such rows either.
    while (Step(path, db, rows.get()))
        for (std::u16string& pair : sqlite_format::IndexPairs(FromUtf8(*Text(rows.get(), 1))))
            expected.emplace_back(sqlite3_column_int64(rows.get(), 0), std::move(pair));
    Statement pairs = Prepare(path, db, std::string("SELECT id, pair FROM ") + sqlite_format::kPairTable);
    while (Step(path, db, pairs.get()))
        stored.emplace_back(sqlite3_column_int64(pairs.get(), 0), FromUtf8(Text(pairs.get(), 1).value_or("")));
    std::sort(expected.begin(), expected.end());
    std::sort(stored.begin(), stored.end());
    if (expected != stored)
        findings.push_back("the pair index does not hold the pairs of main's cn values (" + std::to_string(stored.size()) + " entries, " +
                           std::to_string(expected.size()) + " expected)");
}

// FTS5 checks its index against the content table by an INSERT command, which a
// read-only connection refuses: it runs on a private copy of the file.
void TrigramIndexHoldsMain(const std::filesystem::path& path, std::vector<std::string>& findings) {
    std::error_code ec;
    const std::filesystem::path copy = std::filesystem::temp_directory_path(ec) /
                                       ("torvane-verify-" + std::to_string(std::random_device{}()) + ".sqlite");
    // copy_file refuses to overwrite, so a name already taken ends in a finding and leaves the
    // other file alone.
    if (ec || !std::filesystem::copy_file(path, copy, ec)) {
        findings.push_back("the trigram index could not be checked: no private copy (" + ec.message() + ")");
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(reinterpret_cast<const char*>(copy.u8string().c_str()), &db, SQLITE_OPEN_READWRITE, nullptr);
    const std::string index = sqlite_format::kIndexTable;
    char* message = nullptr;
    // An insert into the column named like the table is how FTS5 takes commands; it adds no row.
    if (sqlite3_exec(db, ("INSERT INTO " + index + "(" + index + ", rank) VALUES ('integrity-check', 1)").c_str(), nullptr, nullptr,
                     &message) != SQLITE_OK)
        findings.push_back(std::string("the trigram index does not hold what main holds: ") + (message ? message : sqlite3_errmsg(db)));
    sqlite3_free(message);
    // The copy is closed before it is removed, since some platforms do not delete an open file. A
    // failed removal is not reported.
    sqlite3_close(db);
    std::filesystem::remove(copy, ec);
}

}  // namespace

// An empty result means that no check found anything. SQLite's own check runs on any file, the
// rest only on one whose indexes are recorded current.
std::vector<std::string> SqliteDictionary::Findings() {
    std::vector<std::string> findings;
    sqlite3* db = db_.get();
    try {
        SqliteIntegrity(path_, db, findings);
        if (!current_)
            return findings;  // no derived table is trusted: lookups scan main
        // The checks go on after a failed digest, to show which derived table is affected.
        if (!FileDigestHolds(path_))
            findings.push_back("the file's digest does not hold: it was changed or damaged after it was written");
        // Asks the file for the table and not packed_, which is false whenever the digest failed
        // at opening. A table that is absent is simply not checked.
        if (HasTable(path_, db, sqlite_format::kPackedTable))
            PackedRowsHoldMain(path_, db, findings);
        if (HasTable(path_, db, sqlite_format::kPairTable))
            PairIndexHoldsMain(path_, db, findings);
        if (HasTable(path_, db, sqlite_format::kIndexTable))
            TrigramIndexHoldsMain(path_, findings);
    } catch (const FileError& e) {
        // A failure to read ends the remaining checks but keeps the findings gathered so far.
        findings.push_back(e.reason());
    }
    return findings;
}

}  // namespace torvane
