/*
 * Turns SQLite result codes into exceptions at one point, so callers of Prepare and Step see a
 * usable statement, a row or the end, and never a raw code.
 */
#include "lookup/store/sqlite/SqliteStatement.h"

#include "lookup/FileError.h"

namespace torvane::sqlite_statement {
namespace {

FileErrorCode CodeOfSqliteFailure(int rc) {
    // The low byte is the primary code: an extended one such as SQLITE_IOERR_READ (266) becomes
    // 10, SQLITE_IOERR.
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return FileErrorCode::NotADictionary;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM:
        return FileErrorCode::DictionaryUnreadable;
    default:
        return FileErrorCode::QueryFailed;
    }
}

}  // namespace

[[noreturn]] void Fail(const std::filesystem::path& path, sqlite3* db, int rc) {
    throw FileError(CodeOfSqliteFailure(rc), path, std::string("SQLite: ") + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

Statement Prepare(const std::filesystem::path& path, sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    // On failure SQLite leaves stmt null, so the throw below leaks nothing.
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK)
        Fail(path, db, rc);
    return Statement(stmt, &sqlite3_finalize);
}

bool Step(const std::filesystem::path& path, sqlite3* db, sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Fail(path, db, rc);
}

}  // namespace torvane::sqlite_statement
