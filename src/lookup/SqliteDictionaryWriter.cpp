/*
 * Builds a dictionary from rows handed over one at a time, inserted within a single transaction.
 * The constructor creates the tables and prepares the inserts, Add stores a row and its pairs, and
 * Commit derives the trigram index and the packed copy from the finished table before closing and
 * renaming the file. Add must not follow Commit, which finalizes the statements it needs.
 */
#include "SqliteDictionaryWriter.h"

#include <string>
#include <system_error>

#include <sqlite3.h>

#include "LookupError.h"
#include "PackedRows.h"

namespace torvane {
namespace {

// An empty string is stored as empty text, distinct from NULL. SQLite copies the bytes, so the
// caller's value need not outlive the call.
void BindText(sqlite3_stmt* stmt, int index, const std::optional<std::u16string>& value) {
    if (value)
        sqlite3_bind_text16(stmt, index, value->data(), static_cast<int>(value->size() * 2), SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(stmt, index);
}

}  // namespace

SqliteDictionaryWriter::SqliteDictionaryWriter(std::filesystem::path target, std::int16_t offset, bool withIndex)
    : target_(std::move(target)), withIndex_(withIndex) {
    temporary_ = target_;
    temporary_ += ".part";
    std::error_code ec;
    // A file left by an interrupted run would make CREATE TABLE fail. The error code is ignored
    // because usually there is nothing to remove.
    std::filesystem::remove(temporary_, ec);
    if (sqlite3_open_v2(reinterpret_cast<const char*>(temporary_.u8string().c_str()), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the handle is closed.
        const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw LookupError(LookupErrorCode::DictionaryWriteFailed, temporary_, "cannot create the dictionary: " + reason);
    }
    // Without a journal or syncing, a crash can ruin the file, which is bearable because only the
    // temporary file is at stake. Both settings must come before BEGIN, as they cannot be changed
    // inside a transaction.
    Exec("PRAGMA journal_mode = OFF");
    Exec("PRAGMA synchronous = OFF");
    Exec(sqlite_format::kMainTableSql);
    Exec((std::string("CREATE TABLE ") + sqlite_format::kMetaTable + " (key TEXT PRIMARY KEY, value TEXT)").c_str());
    Exec((std::string("INSERT INTO ") + sqlite_format::kMetaTable + " VALUES ('" + sqlite_format::kFormatKey + "', '" +
          sqlite_format::kFormatValue + "'), ('" + sqlite_format::kOffsetKey + "', '" + std::to_string(offset) + "')")
             .c_str());
    if (withIndex_)
        Exec((std::string("CREATE TABLE ") + sqlite_format::kPairTable + " (pair TEXT, id INTEGER, PRIMARY KEY (pair, id)) WITHOUT ROWID").c_str());
    // Stays open until Commit; otherwise every insert would be a transaction of its own.
    Exec("BEGIN");
    // Without indexes insertPair_ stays null, which is how Add knows to store no pairs.
    if (sqlite3_prepare_v2(db_, "INSERT INTO main (cn, en) VALUES (?1, ?2)", -1, &insert_, nullptr) != SQLITE_OK ||
        (withIndex_ && sqlite3_prepare_v2(db_, (std::string("INSERT INTO ") + sqlite_format::kPairTable + " VALUES (?1, ?2)").c_str(), -1,
                                          &insertPair_, nullptr) != SQLITE_OK))
        throw LookupError(LookupErrorCode::DictionaryWriteFailed, temporary_, sqlite3_errmsg(db_));
}

SqliteDictionaryWriter::~SqliteDictionaryWriter() {
    // Statements go first, since sqlite3_close refuses while one is open, and the file is closed
    // before it is removed. After a finished Commit the pointers are null and these calls do
    // nothing.
    sqlite3_finalize(insert_);
    sqlite3_finalize(insertPair_);
    sqlite3_close(db_);
    if (!committed_) {
        std::error_code ec;
        std::filesystem::remove(temporary_, ec);
    }
}

void SqliteDictionaryWriter::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocates the message, so it is copied and then freed before the throw.
        const std::string reason = message ? message : "unknown failure";
        sqlite3_free(message);
        throw LookupError(LookupErrorCode::DictionaryWriteFailed, temporary_, "cannot write the dictionary: " + reason);
    }
}

void SqliteDictionaryWriter::Add(const std::optional<std::u16string>& cn, const std::optional<std::u16string>& en) {
    BindText(insert_, 1, cn);
    BindText(insert_, 2, en);
    const int rc = sqlite3_step(insert_);
    // Reset before the result is checked, so the statement is ready for the next row; the error
    // message survives the reset.
    sqlite3_reset(insert_);
    if (rc != SQLITE_DONE)
        throw LookupError(LookupErrorCode::DictionaryWriteFailed, temporary_, std::string("cannot write a row: ") + sqlite3_errmsg(db_));
    if (!insertPair_ || !cn)
        return;
    // Ties the pairs to the row just stored: a cn of 123 in row 7 adds (12, 7) and (23, 7).
    const sqlite3_int64 row = sqlite3_last_insert_rowid(db_);
    for (const std::u16string& pair : sqlite_format::IndexPairs(*cn)) {
        sqlite3_bind_text16(insertPair_, 1, pair.data(), static_cast<int>(pair.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insertPair_, 2, row);
        const int step = sqlite3_step(insertPair_);
        sqlite3_reset(insertPair_);
        if (step != SQLITE_DONE)
            throw LookupError(LookupErrorCode::DictionaryWriteFailed, temporary_, std::string("cannot index a row: ") + sqlite3_errmsg(db_));
    }
}

// Copies main into blobs of kRowsPerBlob rows, each keyed by the rowid of its first row. If that
// constant were 2, rows 1 to 5 would give blobs keyed 1, 3 and 5.
void SqliteDictionaryWriter::WritePackedRows() {
    Exec((std::string("CREATE TABLE ") + sqlite_format::kPackedTable + " (first_row INTEGER PRIMARY KEY, rows BLOB)").c_str());
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* write = nullptr;
    const bool prepared =
        sqlite3_prepare_v2(db_, "SELECT rowid, cn, en FROM main ORDER BY rowid", -1, &read, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, (std::string("INSERT INTO ") + sqlite_format::kPackedTable + " VALUES (?1, ?2)").c_str(), -1, &write,
                           nullptr) == SQLITE_OK;
    auto fail = [&](const char* what) {
        // The reason is built before the statements are finalized, as that can replace the
        // connection's message. Finalizing a null statement does nothing, so this also serves a
        // half-done prepare.
        const std::string reason = std::string(what) + sqlite3_errmsg(db_);
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        throw LookupError(LookupErrorCode::DictionaryWriteFailed, temporary_, reason);
    };
    if (!prepared)
        fail("cannot pack the rows: ");
    // The view points into SQLite's memory and lasts only until read is stepped again, so it must
    // be used at once.
    auto text = [read](int column) -> std::optional<std::string_view> {
        if (sqlite3_column_type(read, column) == SQLITE_NULL)
            return std::nullopt;
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(read, column));
        return std::string_view(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(read, column)));
    };
    std::string blob;
    sqlite3_int64 firstRow = 0;
    std::size_t rows = 0;
    auto flush = [&] {
        sqlite3_bind_int64(write, 1, firstRow);
        // Bound without a copy: blob is left alone until the step is done, and the next flush
        // binds it anew.
        sqlite3_bind_blob64(write, 2, blob.data(), blob.size(), SQLITE_STATIC);
        const int rc = sqlite3_step(write);
        sqlite3_reset(write);
        if (rc != SQLITE_DONE)
            fail("cannot write packed rows: ");
        blob.clear();
        rows = 0;
    };
    int rc;
    while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
        if (rows == 0)
            firstRow = sqlite3_column_int64(read, 0);
        packed_rows::AppendValue(blob, text(1));
        packed_rows::AppendValue(blob, text(2));
        if (++rows == packed_rows::kRowsPerBlob)
            flush();
    }
    if (rc != SQLITE_DONE)
        fail("cannot read the rows back: ");
    // Writes the last, partly filled blob; an empty table or an exact multiple leaves nothing
    // over.
    if (rows > 0)
        flush();
    sqlite3_finalize(read);
    sqlite3_finalize(write);
}

void SqliteDictionaryWriter::Commit() {
    if (withIndex_) {
        // An index over the table's own texts (external content): no text stored twice.
        const std::string index = sqlite_format::kIndexTable;
        Exec(("CREATE VIRTUAL TABLE " + index + " USING fts5(cn, en, content='main', content_rowid='rowid', tokenize='trigram')").c_str());
        // Creating an external content index does not fill it; this command reads all of main, so
        // it must follow the last Add.
        Exec(("INSERT INTO " + index + "(" + index + ") VALUES ('rebuild')").c_str());
        WritePackedRows();
        // Any later edit of main by another program marks the indexes stale.
        for (const char* event : sqlite_format::kEditEvents)
            Exec(sqlite_format::EditTriggerSql(event).c_str());
        // Written only after every helper is complete, since readers take this value as leave to
        // use them.
        Exec((std::string("INSERT INTO ") + sqlite_format::kMetaTable + " VALUES ('" + sqlite_format::kIndexesKey + "', '" +
              sqlite_format::kIndexesCurrent + "')")
                 .c_str());
    }
    Exec("COMMIT");
    // Needed for the close below to succeed; the pointers are then cleared so that the destructor
    // does not finalize them twice.
    sqlite3_finalize(insert_);
    sqlite3_finalize(insertPair_);
    insert_ = insertPair_ = nullptr;
    if (sqlite3_close(db_) != SQLITE_OK)
        throw LookupError(LookupErrorCode::DictionaryWriteFailed, temporary_, "cannot close the dictionary");
    db_ = nullptr;
    std::error_code ec;
    // Replaces an existing target. If it fails, committed_ is still false and the destructor
    // removes the temporary file.
    std::filesystem::rename(temporary_, target_, ec);
    if (ec)
        throw LookupError(LookupErrorCode::DictionaryWriteFailed, target_, "cannot move the new dictionary into place: " + ec.message());
    committed_ = true;
}

}  // namespace torvane
