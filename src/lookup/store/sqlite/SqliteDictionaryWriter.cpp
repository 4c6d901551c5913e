/*
 * Builds a new dictionary under a temporary path and puts it in place only when complete. The
 * constructor creates the tables and opens one transaction, Add writes each row to main and, if
 * asked, to both indexes, and Commit derives the packed rows, marks the indexes current, closes
 * the database, seals the digest and hands the file over. Commit is the last call: it gives up the
 * statements that Add needs. Without indexes the file holds just main and its meta table, which
 * the reader scans.
 */
#include "lookup/store/sqlite/SqliteDictionaryWriter.h"

#include <string>

#include <sqlite3.h>

#include "lookup/store/sqlite/FileDigest.h"
#include "lookup/FileError.h"
#include "lookup/store/sqlite/PackedRows.h"
#include "lookup/store/StoredTextMatch.h"

namespace torvane {
namespace {

// Bindings survive a reset, so a missing value must be bound as NULL or the previous row's text
// would be written again. SQLite copies the text because callers pass temporaries that are gone
// before the statement runs.
void BindText(sqlite3_stmt* stmt, int index, const std::optional<std::u16string>& value) {
    if (value)
        sqlite3_bind_text16(stmt, index, value->data(), static_cast<int>(value->size() * 2), SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(stmt, index);
}

}  // namespace

void SqliteDictionaryWriter::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close(db); }
void SqliteDictionaryWriter::FinalizeStatement::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

SqliteDictionaryWriter::SqliteDictionaryWriter(std::filesystem::path target, std::int16_t offset, bool withIndex,
                                               const std::vector<std::filesystem::path>& inputs)
    : file_(std::move(target), FileErrorCode::DictionaryWriteFailed, inputs), withIndex_(withIndex) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(reinterpret_cast<const char*>(file_.TemporaryPath().u8string().c_str()), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Taken over before the result is checked, so the handle is closed when Fail throws and Fail
    // can read its message.
    db_.reset(raw);
    if (rc != SQLITE_OK)
        Fail("cannot create the dictionary: ");
    // No journal while the new file is built: it is not the target until Commit, which
    // syncs it whole before the rename.
    Exec("PRAGMA journal_mode = OFF");
    // With neither journal nor syncing, a build that breaks off leaves a file that cannot be
    // relied on; it has to be started afresh.
    Exec("PRAGMA synchronous = OFF");
    Exec(sqlite_format::kMainTableSql);
    Exec((std::string("CREATE TABLE ") + sqlite_format::kMetaTable + " (key TEXT PRIMARY KEY, value TEXT)").c_str());
    Exec((std::string("INSERT INTO ") + sqlite_format::kMetaTable + " VALUES ('" + sqlite_format::kFormatKey + "', '" +
          sqlite_format::kFormatValue + "'), ('" + sqlite_format::kOffsetKey + "', '" + std::to_string(offset) + "')")
             .c_str());
    if (withIndex_) {
        // Pair comes first in the key, so all rows of one pair lie together and a lookup reads a
        // single range.
        Exec((std::string("CREATE TABLE ") + sqlite_format::kPairTable + " (pair TEXT, id INTEGER, PRIMARY KEY (pair, id)) WITHOUT ROWID").c_str());
        // The trigram index holds the folded texts (FoldedStoredText), given row by row,
        // and no text of its own (contentless): it is only asked for row numbers.
        Exec((std::string("CREATE VIRTUAL TABLE ") + sqlite_format::kIndexTable +
              " USING fts5(cn, en, content='', tokenize='trigram case_sensitive 1')")
                 .c_str());
    }
    // All rows go into one transaction, which Commit ends; otherwise SQLite would run a
    // transaction for every insert.
    Exec("BEGIN");
    insert_ = Prepare("INSERT INTO main (cn, en) VALUES (?1, ?2)");
    if (withIndex_) {
        insertPair_ = Prepare(std::string("INSERT INTO ") + sqlite_format::kPairTable + " VALUES (?1, ?2)");
        insertTrigrams_ = Prepare(std::string("INSERT INTO ") + sqlite_format::kIndexTable + " (rowid, cn, en) VALUES (?1, ?2, ?3)");
    }
}

SqliteDictionaryWriter::~SqliteDictionaryWriter() = default;

// Always throws. The text comes from the connection's latest error, so it must be called before
// another SQLite call replaces that.
void SqliteDictionaryWriter::Fail(const std::string& what) {
    throw FileError(FileErrorCode::DictionaryWriteFailed, file_.TemporaryPath(),
                      what + (db_ ? sqlite3_errmsg(db_.get()) : "out of memory"));
}

SqliteDictionaryWriter::Statement SqliteDictionaryWriter::Prepare(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        Fail("cannot write the dictionary: ");
    return Statement(stmt);
}

// For statements that give no rows: anything but SQLITE_DONE is a failure. The reset comes first,
// so the statement is ready for new bindings in either case.
void SqliteDictionaryWriter::Run(sqlite3_stmt* stmt, const char* what) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
        Fail(what);
}

void SqliteDictionaryWriter::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message belongs to SQLite and is copied before it is freed, since the throw leaves
        // no later chance.
        const std::string reason = message ? message : "unknown failure";
        sqlite3_free(message);
        throw FileError(FileErrorCode::DictionaryWriteFailed, file_.TemporaryPath(), "cannot write the dictionary: " + reason);
    }
}

void SqliteDictionaryWriter::Add(const StoredRow& row) {
    const std::optional<std::u16string>& cn = row.cn;
    const std::optional<std::u16string>& en = row.en;
    BindText(insert_.get(), 1, cn);
    BindText(insert_.get(), 2, en);
    Run(insert_.get(), "cannot write a row: ");
    if (!withIndex_)
        return;
    // Read before anything else is inserted, because the insert into the trigram table can change
    // what SQLite reports as the last rowid.
    const sqlite3_int64 rowid = sqlite3_last_insert_rowid(db_.get());
    auto folded = [](const std::optional<std::u16string>& text) -> std::optional<std::u16string> {
        return text ? std::optional(FoldedStoredText<char16_t>(*text)) : std::nullopt;
    };
    // The index row takes main's rowid, which is what lets the reader turn a match back into a row
    // of main.
    sqlite3_bind_int64(insertTrigrams_.get(), 1, rowid);
    BindText(insertTrigrams_.get(), 2, folded(cn));
    BindText(insertTrigrams_.get(), 3, folded(en));
    Run(insertTrigrams_.get(), "cannot index a row: ");
    // Only cn values are filed by pair, so a row without one is finished here.
    if (!cn)
        return;
    for (const std::u16string& pair : sqlite_format::IndexPairs(*cn)) {
        sqlite3_bind_text16(insertPair_.get(), 1, pair.data(), static_cast<int>(pair.size() * 2), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insertPair_.get(), 2, rowid);
        Run(insertPair_.get(), "cannot index a row: ");
    }
}

// Reads main back in rowid order and packs it. For 5000 rows numbered from 1 it writes three blobs
// of 2048, 2048 and 904 rows, with first_row 1, 2049 and 4097.
void SqliteDictionaryWriter::WritePackedRows() {
    Exec((std::string("CREATE TABLE ") + sqlite_format::kPackedTable + " (first_row INTEGER PRIMARY KEY, rows BLOB)").c_str());
    const Statement read = Prepare("SELECT rowid, cn, en FROM main ORDER BY rowid");
    const Statement write = Prepare(std::string("INSERT INTO ") + sqlite_format::kPackedTable + " VALUES (?1, ?2)");
    // The views last only until the next step of read; AppendValue puts their bytes into blob
    // before that.
    auto text = [stmt = read.get()](int column) -> std::optional<std::string_view> {
        if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
            return std::nullopt;
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return std::string_view(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
    };
    std::string blob;
    sqlite3_int64 firstRow = 0;
    std::size_t rows = 0;
    auto flush = [&] {
        sqlite3_bind_int64(write.get(), 1, firstRow);
        // SQLite may use the bytes in place, since blob stays unchanged until Run has finished.
        // The next flush binds anew before it steps.
        sqlite3_bind_blob64(write.get(), 2, blob.data(), blob.size(), SQLITE_STATIC);
        Run(write.get(), "cannot write packed rows: ");
        blob.clear();
        rows = 0;
    };
    int rc;
    // Stepped directly because Run would take a row for a failure.
    while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
        if (rows == 0)
            firstRow = sqlite3_column_int64(read.get(), 0);
        packed_rows::AppendValue(blob, text(1));
        packed_rows::AppendValue(blob, text(2));
        if (++rows == packed_rows::kRowsPerBlob)
            flush();
    }
    // The loop also ends on an error, which must not pass for the end of the table and leave a
    // short copy.
    if (rc != SQLITE_DONE)
        Fail("cannot read the rows back: ");
    // Writes the last, partly filled blob. An empty main, or a row count that is a multiple of
    // 2048, leaves nothing to write.
    if (rows > 0)
        flush();
}

void SqliteDictionaryWriter::Commit() {
    if (withIndex_) {
        const std::string index = sqlite_format::kIndexTable;
        // Merges the pieces that the row by row inserts left in the FTS5 index, so that searches
        // read fewer of them.
        Exec(("INSERT INTO " + index + "(" + index + ") VALUES ('optimize')").c_str());
        WritePackedRows();
        // Any later edit of main by another program marks the indexes stale.
        for (const char* event : sqlite_format::kEditEvents)
            Exec(sqlite_format::EditTriggerSql(event).c_str());
        // Recorded in the same transaction as the data it vouches for, after the packed rows are
        // complete.
        Exec((std::string("INSERT INTO ") + sqlite_format::kMetaTable + " VALUES ('" + sqlite_format::kIndexesKey + "', '" +
              sqlite_format::kIndexesCurrent + "')")
                 .c_str());
        // The digest of the finished file, sealed into it once it is closed.
        Exec((std::string("INSERT INTO ") + sqlite_format::kMetaTable + " VALUES ('" + std::string(file_digest::kMarker) + "', '" +
              std::string(file_digest::kUnsealed) + "')")
                 .c_str());
    }
    Exec("COMMIT");
    // sqlite3_close refuses while a statement is still open, so all three are given up first.
    insert_.reset();
    insertPair_.reset();
    insertTrigrams_.reset();
    if (sqlite3_close(db_.get()) != SQLITE_OK)
        Fail("cannot close the dictionary: ");
    // The connection is already closed; releasing it keeps the owner from closing it a second
    // time. When closing fails, the owner still has it and Fail can read the reason.
    db_.release();
    if (withIndex_) {
        try {
            SealFileDigest(file_.TemporaryPath());
        } catch (const std::runtime_error& e) {
            throw FileError(FileErrorCode::DictionaryWriteFailed, file_.TemporaryPath(), std::string("cannot seal the digest: ") + e.what());
        }
    }
    file_.Commit();
}

}  // namespace torvane
