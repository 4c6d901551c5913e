/*
 * Gives a test its own application folder under the system's temporary directory and fills it with
 * a dictionary of a chosen format. The WriteDictionary overloads encode clear rows first, then
 * hand them to the SQLite or the Jet writer. Both formats go to the same path, so the file's
 * extension does not tell them apart. The byte helpers let tests compare or damage files without
 * text conversion.
 */
#include "TempAppDir.h"

#include <fstream>
#include <random>
#include <sstream>

#include "lookup/codec/ShiftOffset.h"
#include "lookup/store/jet/JetDictionaryWriter.h"
#include "lookup/store/sqlite/SqliteDictionaryWriter.h"

namespace torvane::testing {

TempAppDir::TempAppDir() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() / ("torvane-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_ / "data");
    std::filesystem::create_directories(path_ / "tmp");
}

TempAppDir::~TempAppDir() {
    // A tmp/ without write permission would keep its files from being deleted, so the owner's
    // rights come back first. Both calls report failure through ec instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::permissions(path_ / "tmp", std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

namespace {

// The writer must get the same offset the rows are encoded with. Commit follows the last Add.
void WriteSqlite(const std::filesystem::path& path, const std::vector<ClearRow>& rows, std::int16_t offset, bool withIndex) {
    SqliteDictionaryWriter writer(path, offset, withIndex);
    for (const ClearRow& row : rows)
        writer.Add(EncodeRow(row, offset));
    writer.Commit();
}

}  // namespace

std::string KindName(DictionaryKind kind) {
    switch (kind) {
    case DictionaryKind::SqliteIndexed: return "SqliteIndexed";
    case DictionaryKind::SqlitePlain: return "SqlitePlain";
    case DictionaryKind::Jet4: return "Jet4";
    }
    // Reached only by a value that is none of the enumerators.
    return "Unknown";
}

void TempAppDir::WriteDictionary(const std::vector<ClearRow>& rows) const { WriteDictionary(rows, ShiftOffset); }

void TempAppDir::WriteDictionary(const std::vector<ClearRow>& rows, std::int16_t offset) const {
    WriteSqlite(dictionary(), rows, offset, true);
}

void TempAppDir::WriteDictionary(const std::vector<ClearRow>& rows, DictionaryKind kind) const {
    // The two SQLite kinds differ here only in the index. The Jet writer takes the rows in one
    // call, so they are gathered in a vector below.
    if (kind != DictionaryKind::Jet4) {
        WriteSqlite(dictionary(), rows, ShiftOffset, kind == DictionaryKind::SqliteIndexed);
        return;
    }
    std::vector<StoredRow> stored;
    for (const ClearRow& row : rows)
        stored.push_back(EncodeRow(row, ShiftOffset));
    JetDictionaryWriter::Write(dictionary(), stored);
}

// A file that is empty and one that cannot be opened both give an empty string.
std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace torvane::testing
