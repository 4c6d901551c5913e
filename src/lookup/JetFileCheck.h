#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace torvane {

// libmdb trusts the file it reads: a usage-map pointer past the rows of its page, for
// one, makes it read out of bounds. These checks look at what it will follow before it
// is handed the file, and throw LookupError (NotADictionary) naming what is wrong.
class JetFileCheck {
public:
    explicit JetFileCheck(const std::filesystem::path& path);

    // The file as a whole: header, size, the catalog's table definition at page 2.
    void CheckFile() const;
    // One table definition page (the one libmdb is about to read) and its usage maps.
    void CheckTableDefinition(std::uint32_t page) const;

    std::uint32_t PageCount() const { return pageCount_; }

private:
    [[noreturn]] void Fail(const std::string& reason) const;
    std::string Page(std::uint32_t page) const;
    void CheckRowPointer(std::uint32_t pointer, const char* what) const;

    std::filesystem::path path_;
    std::size_t pageSize_ = 4096;
    bool jet4_ = true;
    std::uint32_t pageCount_ = 0;
};

}  // namespace torvane
