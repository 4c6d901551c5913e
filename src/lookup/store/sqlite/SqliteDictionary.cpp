/*
 * Serves keyword searches and full listings of a SQLite file's table main as cursors. Opening the
 * file settles which search routes may be used: the constructor checks table, format, indexes,
 * digest and offset, and leaves flags that FindEntries reads later. FindEntries then picks a route
 * by the keyword's length and column: an index, the packed rows or a plain scan. Each route
 * applies the same test to the stored text and gives rows in rowid order. Cursors hold a share of
 * the connection, so they may outlive the dictionary that made them, and they widen a value to
 * UTF-16 only when it is asked for.
 */
#include "lookup/store/sqlite/SqliteDictionary.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include <sqlite3.h>

#include "lookup/store/sqlite/FileDigest.h"
#include "lookup/FileError.h"
#include "lookup/store/sqlite/PackedRows.h"
#include "lookup/codec/ShiftOffset.h"
#include "lookup/store/sqlite/SqliteStatement.h"
#include "lookup/store/StoredTextMatch.h"
#include "lookup/codec/Utf.h"

namespace torvane {
namespace {

using sqlite_statement::Fail;
using sqlite_statement::Prepare;
using sqlite_statement::Statement;
using sqlite_statement::Step;

// The trigram index query for candidate rows whose column may hold the keyword: the
// folded keyword as one phrase (every run between code 0s, which no index holds, of at
// least three units, the runs joined by AND), quotes doubled so that no character is read
// as query syntax. Empty when no such run exists and the index cannot serve the keyword.
// Candidates are checked anyway, so a long keyword is queried by its first
// kMaxPhraseUnits only: the query's cost stays bounded whatever was pasted into the box.
constexpr std::size_t kMaxPhraseUnits = 64;

// Folding aside, the Cn keyword abcd, code 0, xyz becomes cn : "abcd" AND cn : "xyz", while ab,
// code 0, cdef becomes just cn : "cdef".
std::u16string IndexPhrase(Column column, std::u16string_view keyword) {
    // Cutting the keyword can only let more candidates through, since a row that holds all of it
    // also holds its first part; the cursor's filter still tests the whole keyword.
    const std::u16string folded = FoldedStoredText(keyword.substr(0, kMaxPhraseUnits));
    std::u16string query;
    std::size_t i = 0;
    while (i < folded.size()) {
        std::size_t end = folded.find(u'\0', i);
        if (end == std::u16string::npos)
            end = folded.size();
        // The trigram index has no entry shorter than three characters, so a shorter run is
        // dropped instead of making the query fail to match. That loosens the candidates and loses
        // none.
        if (end - i >= 3) {
            query += query.empty() ? u"" : u" AND ";
            // The column prefix applies to one phrase only, so each run joined by AND repeats it.
            query += column == Column::Cn ? u"cn : \"" : u"en : \"";
            for (const char16_t c : std::u16string_view(folded).substr(i, end - i)) {
                if (c == u'"')
                    query += u'"';
                query += c;
            }
            query += u'"';
        }
        // Steps over the code 0 that ended the run. After the last run this goes one past the
        // size, which the loop condition allows for.
        i = end + 1;
    }
    return query;
}

// A cursor that reads its values in place: FieldValue is AppendFieldValue into a fresh
// string.
class InPlaceCursor : public EntryCursor {
public:
    // Keeps NULL apart from an empty text: the first gives nullopt, the second an empty string.
    std::optional<std::u16string> FieldValue(Column column) const final {
        std::u16string value;
        if (!AppendFieldValue(column, value))
            return std::nullopt;
        return value;
    }

    // Adds to out without clearing it. Both cursors below give false for a NULL or at the end, and
    // then leave out untouched.
    bool AppendFieldValue(Column column, std::u16string& out) const override = 0;
};

// The rows a statement gives; with a keyword, only those whose column holds it.
class SqliteCursor : public InPlaceCursor {
public:
    struct Filter {
        Column column;
        StoredTextMatch match;
    };

    // Moves to the first fitting row at once, so a new cursor is either on a row or at Eof. With a
    // filter that nothing passes, construction itself steps through the whole result.
    SqliteCursor(std::filesystem::path path, SqliteConnection db, Statement stmt, std::optional<Filter> filter = std::nullopt)
        : path_(std::move(path)), db_(std::move(db)), stmt_(std::move(stmt)), filter_(std::move(filter)) {
        MoveNext();
    }

    bool Eof() const override { return eof_; }

    bool AppendFieldValue(Column column, std::u16string& out) const override {
        const int index = column == Column::Cn ? 0 : 1;
        if (eof_ || sqlite3_column_type(stmt_.get(), index) == SQLITE_NULL)
            return false;
        // Read as stored (UTF-8) and widen here: cheaper than SQLite's own UTF-16 copy.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), index));
        // The length is asked for after sqlite3_column_text, because that call may convert the
        // value and the byte count must be that of the UTF-8 form.
        const int bytes = sqlite3_column_bytes(stmt_.get(), index);
        AppendFromUtf8(std::string_view(text, static_cast<std::size_t>(bytes)), out);
        return true;
    }

    // Stops on the next row that passes the filter, or at the end. The filter sees the UTF-8 bytes
    // as SQLite holds them, so rejected rows are never widened.
    void MoveNext() override {
        while (!eof_) {
            // Once eof_ is set the statement is not stepped again: SQLite would restart a finished
            // query from its first row.
            eof_ = !Step(path_, db_.get(), stmt_.get());
            if (eof_ || !filter_)
                return;
            const int index = filter_->column == Column::Cn ? 0 : 1;
            // A NULL holds no text to search, so the row is passed over before its bytes are asked
            // for.
            if (sqlite3_column_type(stmt_.get(), index) == SQLITE_NULL)
                continue;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), index));
            if (filter_->match(std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_.get(), index)))))
                return;
        }
    }

private:
    std::filesystem::path path_;
    SqliteConnection db_;
    Statement stmt_;
    std::optional<Filter> filter_;
    bool eof_ = false;
};

// The rows of the packed copy whose column holds the keyword, NULL matching nothing.
class PackedRowsCursor : public InPlaceCursor {
public:
    PackedRowsCursor(std::filesystem::path path, SqliteConnection db, Statement blobs, Column column, StoredTextMatch match)
        : path_(std::move(path)), db_(std::move(db)), blobs_(std::move(blobs)), column_(column), match_(std::move(match)) {
        MoveNext();
    }

    bool Eof() const override { return eof_; }

    // After the last step row_ may still point into a blob that SQLite has let go, so eof_ is
    // tested before any byte is read.
    bool AppendFieldValue(Column column, std::u16string& out) const override {
        const std::optional<std::string_view>& value = row_.Text(column);
        if (eof_ || !value)
            return false;
        AppendFromUtf8(*value, out);
        return true;
    }

    void MoveNext() override {
        while (!eof_) {
            if (!NextRow()) {
                eof_ = true;
                return;
            }
            const std::optional<std::string_view>& value = row_.Text(column_);
            if (value && match_(*value))
                return;
        }
    }

private:
    // Moves row_ to the next packed row, fetching blobs as they run out. The loop starts with an
    // empty view, so the first call fetches the first blob, and an empty blob is passed over in
    // the same way.
    bool NextRow() {
        try {
            while (!packed_rows::ReadRow(blob_, at_, row_)) {
                // This step ends the life of the bytes behind blob_ and row_. It is taken only
                // when the current blob has been read to its end.
                if (!Step(path_, db_.get(), blobs_.get()))
                    return false;
                const void* bytes = sqlite3_column_blob(blobs_.get(), 0);
                blob_ = std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(blobs_.get(), 0)));
                at_ = 0;
            }
            return true;
        } catch (const std::out_of_range& damage) {
            // ReadRow knows nothing of files, so its range error is turned here into a FileError
            // that names the path.
            throw FileError(FileErrorCode::NotADictionary, path_, std::string("the packed rows are damaged: ") + damage.what());
        }
    }

    std::filesystem::path path_;
    SqliteConnection db_;
    Statement blobs_;
    Column column_;
    StoredTextMatch match_;
    std::string_view blob_;  // the current blob, as SQLite holds it until the next step
    std::size_t at_ = 0;
    StoredRowView row_;  // points into blob_
    bool eof_ = false;
};

// The type of the schema object of that name ("table", "view"...), if there is one.
std::optional<std::string> SchemaType(const std::filesystem::path& path, sqlite3* db, const char* name) {
    // SQLite treats table names without regard to case, hence NOCASE: a table created as Main is
    // found too.
    Statement stmt = Prepare(path, db, "SELECT type FROM sqlite_schema WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE");
    sqlite3_bind_text(stmt.get(), 1, name, -1, SQLITE_STATIC);
    if (!Step(path, db, stmt.get()))
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
}

// A missing object gives nullopt, which equals no string, so both absence and a view of that name
// count as no table.
bool HasTable(const std::filesystem::path& path, sqlite3* db, const char* name) { return SchemaType(path, db, name) == "table"; }

// True when main and the triggers on it are exactly what our writer made.
bool MainIsAsWritten(const std::filesystem::path& path, sqlite3* db) {
    // Four texts are expected, the table and its three triggers, and they are compared character
    // by character. An extra or altered trigger fails inside the loop; a dropped one leaves seen
    // at 3 and fails the count.
    Statement schema = Prepare(path, db, "SELECT type, sql FROM sqlite_schema WHERE tbl_name = 'main' AND type IN ('table', 'trigger')");
    std::vector<std::string> expected{sqlite_format::kMainTableSql};
    for (const char* event : sqlite_format::kEditEvents)
        expected.push_back(sqlite_format::EditTriggerSql(event));
    std::size_t seen = 0;
    while (Step(path, db, schema.get())) {
        const char* sql = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 1));
        if (!sql || std::find(expected.begin(), expected.end(), sql) == expected.end())
            return false;
        ++seen;
    }
    return seen == expected.size();
}

// A missing key gives nullopt, while a key whose value is NULL gives an empty string.
std::optional<std::string> MetaValue(const std::filesystem::path& path, sqlite3* db, const char* key) {
    Statement meta = Prepare(path, db, std::string("SELECT value FROM ") + sqlite_format::kMetaTable + " WHERE key = ?1");
    sqlite3_bind_text(meta.get(), 1, key, -1, SQLITE_STATIC);
    if (!Step(path, db, meta.get()))
        return std::nullopt;
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 0));
    return std::string(text ? text : "");
}

}  // namespace

// The writer runs this text and MainIsAsWritten compares against it. Changing a single character
// makes files written before the change count as not current, and their searches fall back to
// scanning main.
std::string sqlite_format::EditTriggerSql(const char* event) {
    return std::string("CREATE TRIGGER main_edited_") + event + " AFTER " + event + " ON main BEGIN UPDATE " + kMetaTable +
           " SET value = 'stale' WHERE key = '" + kIndexesKey + "'; END";
}

// The text abab has the neighbouring pairs ab, ba and ab, and gives ab and ba, folding aside. A
// text of fewer than two units gives none.
std::vector<std::u16string> sqlite_format::IndexPairs(std::u16string_view text) {
    std::vector<std::u16string> pairs;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        pairs.push_back({FoldStoredLetter(text[i]), FoldStoredLetter(text[i + 1])});
    // Each pair once, in linear-logarithmic time even for a very long text.
    std::sort(pairs.begin(), pairs.end());
    // The pair table's primary key is pair and row together, so a repeated pair within one text
    // would make the writer's insert fail.
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

SqliteConnection OpenSqliteReadOnly(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    // SQLite takes the file name as UTF-8 on every platform. NOMUTEX leaves out SQLite's own
    // locking, so the connection, and with it the dictionary and all its cursors, must not be used
    // by two threads at once.
    const int rc = sqlite3_open_v2(reinterpret_cast<const char*>(path.u8string().c_str()), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite usually hands back a handle even when opening fails, so it gets its owner before the
    // result is looked at.
    SqliteConnection db(raw, &sqlite3_close_v2);
    if (rc != SQLITE_OK)
        Fail(path, raw, rc);
    // Waits up to two seconds for a lock held by another program before a read gives up as busy.
    sqlite3_busy_timeout(raw, 2000);
    return db;
}

SqliteDictionary::SqliteDictionary(const std::filesystem::path& path) : path_(path), db_(OpenSqliteReadOnly(path)) {
    sqlite3* db = db_.get();
    // A view could give rows without end; only a table is read.
    const std::optional<std::string> mainType = SchemaType(path_, db, "main");
    // Also true when there is no main at all, since an empty optional differs from any string; the
    // message tells the two cases apart.
    if (mainType != "table")
        throw FileError(FileErrorCode::NoMainTable, path_,
                          mainType ? "'main' is a " + *mainType + ", not a table" : "the database has no table 'main'");

    // Generated columns count: they are read like any other.
    bool hasCn = false, hasEn = false;
    Statement columns = Prepare(path_, db, "SELECT name FROM pragma_table_xinfo('main')");
    while (Step(path_, db, columns.get())) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
        // Column names are compared without case, as SQLite itself does when the queries below
        // name cn and en.
        hasCn = hasCn || sqlite3_stricmp(name.c_str(), "cn") == 0;
        hasEn = hasEn || sqlite3_stricmp(name.c_str(), "en") == 0;
    }
    // When both columns are missing, the message names cn.
    if (!hasCn || !hasEn)
        throw FileError(FileErrorCode::NoColumn, path_,
                          std::string("table 'main' has no column '") + (hasCn ? "en" : "cn") + "'");

    // Without the meta table every flag stays false and no offset is known: such a file is still
    // readable, by scanning main.
    if (HasTable(path_, db, sqlite_format::kMetaTable)) {
        ours_ = MetaValue(path_, db, sqlite_format::kFormatKey) == std::optional<std::string>(sqlite_format::kFormatValue);
        current_ = ours_ && MetaValue(path_, db, sqlite_format::kIndexesKey) == std::optional<std::string>(sqlite_format::kIndexesCurrent) &&
                   MainIsAsWritten(path_, db);
        // A digest that fails leaves current_ true but the three route flags false. FindEntries
        // then scans main, while Findings can still report the failed digest.
        if (current_ && FileDigestHolds(path_)) {
            indexed_ = HasTable(path_, db, sqlite_format::kIndexTable);
            paired_ = HasTable(path_, db, sqlite_format::kPairTable);
            packed_ = HasTable(path_, db, sqlite_format::kPackedTable);
        }
        if (const std::optional<std::string> recorded = MetaValue(path_, db, sqlite_format::kOffsetKey)) {
            const std::string& value = *recorded;
            int offset = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), offset);
            // The whole value must be a number that fits 16 bits: -12 passes, while 12x, a leading
            // space and 40000 are refused.
            if (ec != std::errc() || end != value.data() + value.size() || offset < -32768 || offset > 32767)
                throw FileError(FileErrorCode::NotADictionary, path_, "the recorded shift offset '" + value + "' is no number");
            recordedOffset_ = static_cast<std::int16_t>(offset);
        }
    }
    // A file that records no offset is accepted as it is.
    if (recordedOffset_ && *recordedOffset_ != ShiftOffset)
        throw FileError(FileErrorCode::OffsetMismatch, path_,
                          "the dictionary was made with shift offset " + std::to_string(*recordedOffset_) +
                              ", this program reads shift offset " + std::to_string(ShiftOffset));
}

std::unique_ptr<EntryCursor> SqliteDictionary::FindEntries(Column column, std::u16string_view encodedKeyword) {
    // The query texts are fixed; the keyword is only ever a bound parameter.
    SqliteCursor::Filter filter{column, StoredTextMatch(ToUtf8(encodedKeyword))};
    const std::u16string phrase = indexed_ ? IndexPhrase(column, encodedKeyword) : std::u16string();
    // Two units make exactly one pair, and only cn values are filed by pair. A two-unit en keyword
    // therefore goes to the packed rows or the scan.
    const bool usePairs = paired_ && column == Column::Cn && encodedKeyword.size() == 2 &&
                          encodedKeyword[0] != 0 && encodedKeyword[1] != 0;
    if (phrase.empty() && !usePairs) {
        if (packed_) {
            Statement blobs = Prepare(path_, db_.get(), std::string("SELECT rows FROM ") + sqlite_format::kPackedTable + " ORDER BY first_row");
            return std::make_unique<PackedRowsCursor>(path_, db_, std::move(blobs), column, std::move(filter.match));
        }
        return std::make_unique<SqliteCursor>(path_, db_, Prepare(path_, db_.get(), "SELECT cn, en FROM main.\"main\" ORDER BY rowid"),
                                              std::move(filter));
    }
    // Candidates from an index, each checked by the filter.
    const std::string candidates =
        phrase.empty() ? "SELECT id FROM " + std::string(sqlite_format::kPairTable) + " WHERE pair = ?1"
                       : "SELECT rowid FROM " + std::string(sqlite_format::kIndexTable) + " WHERE " + sqlite_format::kIndexTable + " MATCH ?1";
    // Sorting by rowid gives candidates in the same order as a scan, so the route taken does not
    // show in the order of results.
    Statement stmt = Prepare(path_, db_.get(), "SELECT cn, en FROM main.\"main\" WHERE rowid IN (" + candidates + ") ORDER BY rowid");
    const std::u16string probe = phrase.empty() ? sqlite_format::IndexPairs(encodedKeyword).front() : phrase;
    // The length is in bytes, so a two-unit pair is bound as 4. SQLite must take its own copy
    // because probe is gone once this function returns, before the cursor's later steps.
    sqlite3_bind_text16(stmt.get(), 1, probe.data(), static_cast<int>(probe.size() * 2), SQLITE_TRANSIENT);
    return std::make_unique<SqliteCursor>(path_, db_, std::move(stmt), std::move(filter));
}

}  // namespace torvane

namespace torvane {

// Reads main itself even when packed rows exist, and with no filter, so rows holding NULLs are
// given too.
std::unique_ptr<EntryCursor> SqliteDictionary::AllEntries() {
    Statement stmt = Prepare(path_, db_.get(), "SELECT cn, en FROM main.\"main\" ORDER BY rowid");
    return std::make_unique<SqliteCursor>(path_, db_, std::move(stmt));
}

// Goes by the recorded format alone; a file of our format keeps this name when its indexes are
// stale.
std::string SqliteDictionary::FormatName() const {
    return ours_ ? "SQLite dictionary (Torvane format)" : "SQLite database with table main";
}

}  // namespace torvane
