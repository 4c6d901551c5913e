#include "lookup/store/DictionaryFormat.h"

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

#include "lookup/FileError.h"

namespace torvane {

DictionaryFormat DetectDictionaryFormat(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        throw FileError(FileErrorCode::DictionaryMissing, path, "the dictionary file does not exist");
    if (ec)  // a loop of symbolic links, a folder without access...
        throw FileError(FileErrorCode::DictionaryUnreadable, path, "the dictionary file cannot be reached: " + ec.message());
    if (std::filesystem::is_directory(status))
        throw FileError(FileErrorCode::DictionaryUnreadable, path, "this is a directory, not a dictionary file");
    // Only a regular file is opened: a FIFO would block the reader for good, a device or
    // a socket is no dictionary.
    if (!std::filesystem::is_regular_file(status))
        throw FileError(FileErrorCode::DictionaryUnreadable, path, "this is no regular file (a FIFO, device or socket), not a dictionary file");

    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError(FileErrorCode::DictionaryUnreadable, path, "the dictionary file cannot be opened for reading");
    std::array<char, 21> head{};
    in.read(head.data(), head.size());
    const auto got = static_cast<std::size_t>(in.gcount());

    static constexpr char kSqlite[] = "SQLite format 3";  // with its NUL: 16 bytes
    if (got >= sizeof kSqlite && std::memcmp(head.data(), kSqlite, sizeof kSqlite) == 0)
        return DictionaryFormat::Sqlite;

    // A Jet file starts with page 0: 4 bytes, the engine name at offset 4, and the
    // version byte at 0x14 (0 for Jet 3, 1 for Jet 4; later values are ACE files).
    static constexpr char kJet[] = "Standard Jet DB";
    if (got == head.size() && std::memcmp(head.data() + 4, kJet, sizeof kJet) == 0) {
        if (head[0x14] == 0)
            return DictionaryFormat::Jet3;
        if (head[0x14] == 1)
            return DictionaryFormat::Jet4;
    }
    return DictionaryFormat::Unknown;
}

}  // namespace torvane
