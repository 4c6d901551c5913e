/*
 * Searches an SQLite file for dictionary rows and hands them out through forward cursors. Opening
 * the file checks table main and its columns, then the meta table decides which search helpers may
 * be used and whether the recorded offset fits. A search takes the narrowest plan it can: an index
 * that picks candidate rows for LIKE, a scan of the packed copy, or LIKE over the whole table.
 * Each cursor keeps its own handle on the connection and already stands on its first match when
 * constructed, so callers test Eof before they call MoveNext.
 */
#include "SqliteDictionary.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string>

#include <sqlite3.h>

#include "AsciiFold.h"
#include "LookupError.h"
#include "PackedRows.h"
#include "ShiftOffset.h"
#include "Utf.h"

namespace torvane {
namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Extended result codes carry the primary code in their low byte: SQLITE_IOERR_READ is 266, and
// 266 & 0xFF is 10, SQLITE_IOERR. A lock that outlasts the busy timeout falls to the default,
// since it says nothing about the file itself.
LookupErrorCode CodeOfSqliteFailure(int rc) {
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return LookupErrorCode::NotADictionary;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
        return LookupErrorCode::DictionaryUnreadable;
    default:
        return LookupErrorCode::QueryFailed;
    }
}

[[noreturn]] void Fail(const std::filesystem::path& path, sqlite3* db, int rc) {
    // The connection's message describes its latest failed call, so no other call on db may come
    // between the failure and this line. A null db, left by an open that ran out of memory, has
    // only the text for rc.
    throw LookupError(CodeOfSqliteFailure(rc), path, std::string("SQLite: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

Statement Prepare(const std::filesystem::path& path, sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
    // A failed prepare leaves stmt null, so there is nothing to finalize before throwing.
    if (rc != SQLITE_OK)
        Fail(path, db, rc);
    return Statement(stmt, &sqlite3_finalize);
}

// Steps once; true when a row is current.
bool Step(const std::filesystem::path& path, sqlite3* db, sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Fail(path, db, rc);
}

// The keyword as a LIKE pattern that contains it: '%', '_' and the escape character
// itself match only themselves.
std::u16string ContainsPattern(std::u16string_view keyword) {
    std::u16string pattern = u"%";
    for (const char16_t c : keyword) {
        // The keyword 5% becomes %5\%%, where only the outer signs are wildcards. The backslash
        // has this meaning only because the query says ESCAPE '\'. An empty keyword gives %%,
        // which matches every value but NULL.
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern += u'\\';
        pattern += c;
    }
    pattern += u'%';
    return pattern;
}

// The index query for rows whose column holds the keyword: one phrase, its quotes
// doubled, so no character of the keyword is read as query syntax. The trigram
// tokenizer folds case more widely than the exact test, so it finds a superset.
std::u16string IndexPhrase(Column column, std::u16string_view keyword) {
    // The prefix limits the phrase to one column of the index. The keyword a"b in the other column
    // becomes en : "a""b".
    std::u16string phrase = column == Column::Cn ? u"cn : \"" : u"en : \"";
    for (const char16_t c : keyword) {
        if (c == u'"')
            phrase += u'"';
        phrase += c;
    }
    phrase += u'"';
    return phrase;
}

// A cursor that reads its values in place: FieldValue is AppendFieldValue into a fresh
// string.
class InPlaceCursor : public EntryCursor {
public:
    std::optional<std::u16string> FieldValue(Column column) const final {
        std::u16string value;
        if (!AppendFieldValue(column, value))
            return std::nullopt;
        return value;
    }

    // Adds to the end of what out already holds, so a caller can reuse one buffer. False means
    // NULL or no current row and leaves out unchanged; an empty text returns true and adds
    // nothing.
    bool AppendFieldValue(Column column, std::u16string& out) const override = 0;
};

// Reads straight from a running statement, which must select cn and en in that order because
// columns are fetched by position.
class SqliteCursor : public InPlaceCursor {
public:
    SqliteCursor(std::filesystem::path path, SqliteConnection db, Statement stmt)
        : path_(std::move(path)), db_(std::move(db)), stmt_(std::move(stmt)) {
        // Steps to the first row so that Eof is right from the start. A query that fails on its
        // first step therefore throws from the constructor, and parameters must be bound before
        // the cursor is made.
        MoveNext();
    }

    bool Eof() const override { return eof_; }

    bool AppendFieldValue(Column column, std::u16string& out) const override {
        const int index = column == Column::Cn ? 0 : 1;
        if (eof_ || sqlite3_column_type(stmt_.get(), index) == SQLITE_NULL)
            return false;
        // Read as stored (UTF-8) and widen here: cheaper than SQLite's own UTF-16 copy.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), index));
        // Asked after sqlite3_column_text, which may convert the value; the count is then that of
        // the UTF-8 bytes just fetched.
        const int bytes = sqlite3_column_bytes(stmt_.get(), index);
        AppendFromUtf8(std::string_view(text, static_cast<std::size_t>(bytes)), out);
        return true;
    }

    void MoveNext() override {
        // Once at the end the statement must not be stepped again: sqlite3_step would restart the
        // query and bring the rows back.
        if (!eof_)
            eof_ = !Step(path_, db_.get(), stmt_.get());
    }

private:
    std::filesystem::path path_;
    SqliteConnection db_;
    // Declared after db_ so that it is destroyed first, and the statement is finalized before the
    // cursor lets go of the connection.
    Statement stmt_;
    bool eof_ = false;
};

// The rows of the packed copy whose column holds the keyword, checked here with what
// LIKE '%keyword%' means there: ASCII letters equal regardless of case, every other
// character only itself, no wildcards (the keyword's own '%', '_' and '\' are plain),
// NULL matching nothing. On the UTF-8 bytes SQLite stores that is a byte search with
// ASCII letters folded.
class PackedRowsCursor : public InPlaceCursor {
public:
    PackedRowsCursor(std::filesystem::path path, SqliteConnection db, Statement blobs, Column column, std::string keyword)
        : path_(std::move(path)), db_(std::move(db)), blobs_(std::move(blobs)), column_(column), keyword_(std::move(keyword)) {
        // Folded once here, so the search folds only the text it runs through.
        for (char& c : keyword_)
            c = FoldAscii(c);
        MoveNext();
    }

    bool Eof() const override { return eof_; }

    bool AppendFieldValue(Column column, std::u16string& out) const override {
        const std::optional<std::string_view>& value = column == Column::Cn ? row_.cn : row_.en;
        if (eof_ || !value)
            return false;
        AppendFromUtf8(*value, out);
        return true;
    }

    void MoveNext() override {
        // Passes over rows until one matches or the blobs run out. The tested column is the one
        // given at construction, whichever column the caller reads afterwards.
        while (!eof_) {
            if (!NextRow()) {
                eof_ = true;
                return;
            }
            const std::optional<std::string_view>& value = column_ == Column::Cn ? row_.cn : row_.en;
            if (value && Contains(*value))
                return;
        }
    }

private:
    // keyword_ has its letters folded already.
    bool Contains(std::string_view text) const {
        const std::size_t size = keyword_.size();
        // An empty keyword matches every value that is not NULL, as the pattern %% does, and has
        // no first byte to read below.
        if (size == 0)
            return true;
        const char first = keyword_[0];
        // Adding to i rather than subtracting from text.size() keeps the unsigned sum right when
        // the keyword is longer: for 3 bytes in a text of 2, 0 + 3 <= 2 is false and the loop
        // never runs. A match cannot start inside a character, because UTF-8 lead and continuation
        // bytes never share a value.
        for (std::size_t i = 0; i + size <= text.size(); ++i) {
            if (FoldAscii(text[i]) != first)
                continue;
            std::size_t j = 1;
            while (j < size && FoldAscii(text[i + j]) == keyword_[j])
                ++j;
            if (j == size)
                return true;
        }
        return false;
    }

    bool NextRow() {
        try {
            // ReadRow returning false means the current blob has no further row. blob_ starts out
            // empty, so the first call fetches the first blob, and a blob without rows is passed
            // over by the same loop.
            while (!packed_rows::ReadRow(blob_, at_, row_)) {
                if (!Step(path_, db_.get(), blobs_.get()))
                    return false;
                const void* bytes = sqlite3_column_blob(blobs_.get(), 0);
                blob_ = std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(sqlite3_column_bytes(blobs_.get(), 0)));
                at_ = 0;
            }
            return true;
        } catch (const std::out_of_range& damage) {
            // Damage inside a blob shows up as out_of_range; it is turned into the error type that
            // the other failures here use.
            throw LookupError(LookupErrorCode::NotADictionary, path_, std::string("the packed rows are damaged: ") + damage.what());
        }
    }

    std::filesystem::path path_;
    SqliteConnection db_;
    Statement blobs_;
    Column column_;
    std::string keyword_;
    std::string_view blob_;  // the current blob, as SQLite holds it until the next step
    std::size_t at_ = 0;
    packed_rows::Row row_;
    bool eof_ = false;
};

bool HasTable(const std::filesystem::path& path, sqlite3* db, const char* name) {
    // Names are compared without case, as SQLite itself resolves them, and a view serves as well
    // as a table.
    Statement stmt = Prepare(path, db, "SELECT 1 FROM sqlite_schema WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE");
    sqlite3_bind_text(stmt.get(), 1, name, -1, SQLITE_STATIC);
    return Step(path, db, stmt.get());
}

// Tells a missing key, nullopt, from a key whose value is NULL, an empty string. The text is
// copied because it belongs to the statement, which ends with this function.
std::optional<std::string> MetaValue(const std::filesystem::path& path, sqlite3* db, const char* key) {
    Statement meta = Prepare(path, db, std::string("SELECT value FROM ") + sqlite_format::kMetaTable + " WHERE key = ?1");
    sqlite3_bind_text(meta.get(), 1, key, -1, SQLITE_STATIC);
    if (!Step(path, db, meta.get()))
        return std::nullopt;
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(meta.get(), 0));
    return std::string(text ? text : "");
}

}  // namespace

// Gives the overlapping two-unit pieces of a text, case folded, each once: 1212 holds 12, 21 and
// 12 again, so two pairs come back. The writer relies on this, because its pair table refuses the
// same pair twice for one row. Texts of fewer than two units give none. Searches use the same
// function, so stored and sought pairs fold alike.
std::vector<std::u16string> sqlite_format::IndexPairs(std::u16string_view text) {
    std::vector<std::u16string> pairs;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        std::u16string pair{FoldAscii(text[i]), FoldAscii(text[i + 1])};
        if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
            pairs.push_back(std::move(pair));
    }
    return pairs;
}

SqliteConnection OpenSqliteReadOnly(const std::filesystem::path& path) {
    sqlite3* raw = nullptr;
    // NOMUTEX leaves out SQLite's lock on the connection, so a dictionary and its cursors, which
    // share it, must not be used from two threads at once.
    const int rc = sqlite3_open_v2(reinterpret_cast<const char*>(path.u8string().c_str()), &raw,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before rc is checked, because a failed open can still leave a handle that has to be
    // closed.
    SqliteConnection db(raw, &sqlite3_close_v2);
    if (rc != SQLITE_OK)
        Fail(path, raw, rc);
    // Waits up to two seconds for another program's lock before a step fails as busy.
    sqlite3_busy_timeout(raw, 2000);
    return db;
}

SqliteDictionary::SqliteDictionary(const std::filesystem::path& path) : path_(path), db_(OpenSqliteReadOnly(path)) {
    sqlite3* db = db_.get();
    if (!HasTable(path_, db, "main"))
        throw LookupError(LookupErrorCode::NoMainTable, path_, "the database has no table 'main'");

    bool hasCn = false, hasEn = false;
    Statement columns = Prepare(path_, db, "SELECT name FROM pragma_table_info('main')");
    while (Step(path_, db, columns.get())) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 0));
        hasCn = hasCn || sqlite3_stricmp(name.c_str(), "cn") == 0;
        hasEn = hasEn || sqlite3_stricmp(name.c_str(), "en") == 0;
    }
    if (!hasCn || !hasEn)
        throw LookupError(LookupErrorCode::NoColumn, path_,
                          std::string("table 'main' has no column '") + (hasCn ? "en" : "cn") + "'");

    if (HasTable(path_, db, sqlite_format::kMetaTable)) {
        ours_ = MetaValue(path_, db, sqlite_format::kFormatKey) == std::optional<std::string>(sqlite_format::kFormatValue);
        // Helpers are looked for only while the meta table calls them current: one that missed an
        // edit would hide rows or show old text. Each is checked by itself, so a file with only
        // some of them still uses those.
        if (ours_ && MetaValue(path_, db, sqlite_format::kIndexesKey) == std::optional<std::string>(sqlite_format::kIndexesCurrent)) {
            indexed_ = HasTable(path_, db, sqlite_format::kIndexTable);
            paired_ = HasTable(path_, db, sqlite_format::kPairTable);
            packed_ = HasTable(path_, db, sqlite_format::kPackedTable);
        }
        if (const std::optional<std::string> recorded = MetaValue(path_, db, sqlite_format::kOffsetKey)) {
            const std::string& value = *recorded;
            int offset = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), offset);
            // The number must fill the whole value, so 12x is refused, as is the empty string a
            // NULL gives. The range is checked before the cast, which would otherwise turn 40000
            // into another offset.
            if (ec != std::errc() || end != value.data() + value.size() || offset < -32768 || offset > 32767)
                throw LookupError(LookupErrorCode::NotADictionary, path_, "the recorded shift offset '" + value + "' is no number");
            recordedOffset_ = static_cast<std::int16_t>(offset);
        }
    }
    // A file that records no offset is accepted without this check.
    if (recordedOffset_ && *recordedOffset_ != ShiftOffset)
        throw LookupError(LookupErrorCode::OffsetMismatch, path_,
                          "the dictionary was made with shift offset " + std::to_string(*recordedOffset_) +
                              ", this program reads shift offset " + std::to_string(ShiftOffset));
}

// With all helpers present, three or more units use the trigrams, two units in cn the pairs, and
// the rest, such as two units in en or a single one, the packed rows. Each plan returns rows in
// rowid order.
std::unique_ptr<EntryCursor> SqliteDictionary::FindEntries(Column column, std::u16string_view encodedKeyword) {
    // The query text is fixed but for the column, which is one of two constant names;
    // the keyword is always a bound parameter.
    const std::string name(ColumnName(column));
    // Stays in the query when an index is used: the index only narrows the rows, and this test
    // decides.
    const std::string exact = name + " LIKE ?1 ESCAPE '\\'";
    // SQLite's LIKE reads its pattern only up to a U+0000; with one in the keyword, the
    // scan alone gives what that means.
    const bool indexable = encodedKeyword.find(u'\0') == std::u16string_view::npos;
    const bool useTrigrams = indexable && indexed_ && encodedKeyword.size() >= 3;
    const bool usePairs = indexable && paired_ && column == Column::Cn && encodedKeyword.size() == 2;
    if (indexable && packed_ && !useTrigrams && !usePairs) {
        Statement blobs = Prepare(path_, db_.get(), std::string("SELECT rows FROM ") + sqlite_format::kPackedTable + " ORDER BY first_row");
        return std::make_unique<PackedRowsCursor>(path_, db_, std::move(blobs), column, ToUtf8(encodedKeyword));
    }
    std::string candidates;
    if (useTrigrams)
        candidates = "rowid IN (SELECT rowid FROM " + std::string(sqlite_format::kIndexTable) + " WHERE " +
                     sqlite_format::kIndexTable + " MATCH ?2) AND ";
    else if (usePairs)
        candidates = "rowid IN (SELECT id FROM " + std::string(sqlite_format::kPairTable) + " WHERE pair = ?2) AND ";
    // The first main is the schema, the second the table. With no candidates the condition is LIKE
    // alone, over every row.
    Statement stmt = Prepare(path_, db_.get(), "SELECT cn, en FROM main.\"main\" WHERE " + candidates + exact + " ORDER BY rowid");
    const std::u16string pattern = ContainsPattern(encodedKeyword);
    // The length is in bytes, two to a unit. SQLite takes its own copy because the cursor goes on
    // stepping after pattern is gone.
    sqlite3_bind_text16(stmt.get(), 1, pattern.data(), static_cast<int>(pattern.size() * 2), SQLITE_TRANSIENT);
    if (useTrigrams || usePairs) {
        // A two-unit keyword yields exactly one pair, so front() has something to return.
        const std::u16string probe = useTrigrams ? IndexPhrase(column, encodedKeyword) : sqlite_format::IndexPairs(encodedKeyword).front();
        sqlite3_bind_text16(stmt.get(), 2, probe.data(), static_cast<int>(probe.size() * 2), SQLITE_TRANSIENT);
    }
    return std::make_unique<SqliteCursor>(path_, db_, std::move(stmt));
}

}  // namespace torvane

namespace torvane {

std::unique_ptr<EntryCursor> SqliteDictionary::AllEntries() {
    Statement stmt = Prepare(path_, db_.get(), "SELECT cn, en FROM main.\"main\" ORDER BY rowid");
    return std::make_unique<SqliteCursor>(path_, db_, std::move(stmt));
}

std::string SqliteDictionary::FormatName() const {
    return ours_ ? "SQLite dictionary (Torvane format)" : "SQLite database with table main";
}

}  // namespace torvane
