#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace torvane {

enum class FileErrorCode {
    DictionaryMissing,   // no file at the dictionary path
    DictionaryUnreadable,  // the file exists but cannot be opened or read
    NotADictionary,      // neither of the database formats the store reads
    NoMainTable,         // a database without table main
    NoColumn,            // table main lacks cn or en
    OffsetMismatch,      // made with another shift offset than this build's
    QueryFailed,         // the database refused or broke off the query
    DictionaryWriteFailed,  // a new dictionary could not be written
    PageDirectoryMissing,  // no tmp directory for the result page
    PageWriteFailed,     // the result page could not be written
};

// A path as a message shows it: UTF-8, every separator the platform's own (a path put
// together from a user's "C:/x" and our "data\dict.mdb" reads C:\x\data\dict.mdb).
std::string PathInMessage(const std::filesystem::path& path);

// A file that could not be read or written as it had to be: the dictionary a lookup or
// the tool reads, a dictionary being written, the result page or its folder. It names
// the file and the reason, and code() says which of those failed and how. what() is an
// English message for logs and the tool; the window words its own message from code()
// and path().
class FileError : public std::runtime_error {
public:
    FileError(FileErrorCode code, std::filesystem::path path, const std::string& reason);

    FileErrorCode code() const noexcept { return code_; }
    const std::filesystem::path& path() const noexcept { return path_; }
    const std::string& reason() const noexcept { return reason_; }

private:
    FileErrorCode code_;
    std::filesystem::path path_;
    std::string reason_;
};

}  // namespace torvane
