#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "lookup/store/jet/JetFormat.h"

namespace torvane {

// Bytes of one page or one row, every read checked against their end: a read past it
// throws JetDamage saying what was being read.
class JetBytes {
public:
    JetBytes() = default;
    explicit JetBytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t size() const { return bytes_.size(); }
    std::uint8_t U8(std::size_t at, const char* what) const;
    std::uint16_t U16(std::size_t at, const char* what) const;
    std::uint32_t U32(std::size_t at, const char* what) const;
    // size bytes from at, which must lie inside.
    JetBytes Sub(std::size_t at, std::size_t size, const char* what) const;
    std::span<const std::uint8_t> span() const { return bytes_; }

private:
    void Need(std::size_t at, std::size_t size, const char* what) const;
    std::span<const std::uint8_t> bytes_;
};

// The pages of an Access file, read one at a time as they are asked for. The header page
// tells Jet 3 from Jet 4 and so the page size; the file must be a whole number of pages.
// Throws JetDamage for a file that is no Jet 3 or Jet 4 database, a short file and a page
// beyond its end; std::ios_base::failure never escapes, a failed read is JetDamage too.
class JetPages {
public:
    explicit JetPages(const std::filesystem::path& path);

    const JetFormat& Format() const { return *format_; }
    std::uint32_t Count() const { return count_; }

    // Page `page` into `buffer` (resized to the page size); `what` names the page's role
    // for the message when it does not exist ("a data page of ...").
    void Read(std::uint32_t page, std::vector<std::uint8_t>& buffer, const std::string& what);

private:
    std::ifstream in_;
    const JetFormat* format_ = &kJet4Format;
    std::uint32_t count_ = 0;
};

}  // namespace torvane
