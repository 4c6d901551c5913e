/*
 * Gives bounds-checked access to the bytes of a Jet file and reads the file page by page. Opening
 * it settles the version from the header, and with it the page size that the length checks and
 * later seeks depend on. Read then fills a buffer supplied by the caller, and JetBytes can decode
 * little-endian numbers from such bytes without owning them.
 */
#include "lookup/store/jet/JetPages.h"

#include <array>
#include <limits>

#include "lookup/store/jet/JetDamage.h"

namespace torvane {

void JetBytes::Need(std::size_t at, std::size_t size, const char* what) const {
    // Subtracting after the first test avoids the wraparound that at + size could suffer. With 12
    // bytes, at 10 and size 4, only 2 remain, so it throws; at 12 with size 0 passes.
    if (at > bytes_.size() || size > bytes_.size() - at)
        throw JetDamage(std::string(what) + " lies beyond the bytes it belongs to");
}

std::uint8_t JetBytes::U8(std::size_t at, const char* what) const {
    Need(at, 1, what);
    return bytes_[at];
}

std::uint16_t JetBytes::U16(std::size_t at, const char* what) const {
    Need(at, 2, what);
    return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8);
}

std::uint32_t JetBytes::U32(std::size_t at, const char* what) const {
    Need(at, 4, what);
    // The top byte is widened to unsigned before the shift, since a value of 0x80 or more would
    // otherwise reach the sign bit of int.
    return bytes_[at] | bytes_[at + 1] << 8 | bytes_[at + 2] << 16 | static_cast<std::uint32_t>(bytes_[at + 3]) << 24;
}

JetBytes JetBytes::Sub(std::size_t at, std::size_t size, const char* what) const {
    Need(at, size, what);
    // The result views the same memory, so it is valid only while the underlying buffer is.
    return JetBytes(bytes_.subspan(at, size));
}

JetPages::JetPages(const std::filesystem::path& path) : in_(path, std::ios::binary) {
    if (!in_)
        throw JetDamage("the file cannot be opened for reading");
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec)
        throw JetDamage("the file size cannot be read");
    // Page 0 starts alike in both versions: byte 0 is 0 and the version sits at 0x14.
    std::array<char, 0x15> head{};
    if (!in_.read(head.data(), head.size()))
        throw JetDamage("the file is too short to hold a header page");
    if (head[0] != 0)
        throw JetDamage("the header page is not a header");
    if (head[0x14] == 0)
        format_ = &kJet3Format;
    else if (head[0x14] == 1)
        format_ = &kJet4Format;
    else
        throw JetDamage("the header names neither Jet 3 nor Jet 4");
    if (size % format_->pageSize != 0)
        throw JetDamage("the file is cut short or padded (its size, " + std::to_string(size) +
                        " bytes, is not a whole number of " + std::to_string(format_->pageSize) + "-byte pages)");
    // Checked before the cast below, which would silently drop the high bits.
    if (size / format_->pageSize > std::numeric_limits<std::uint32_t>::max())
        throw JetDamage("the file has more pages than a page number can name");
    count_ = static_cast<std::uint32_t>(size / format_->pageSize);
    // The catalog is on page 2, so at least three pages are needed.
    if (count_ <= kJetCatalogPage)
        throw JetDamage("the file is too short to hold a catalog");
}

void JetPages::Read(std::uint32_t page, std::vector<std::uint8_t>& buffer, const std::string& what) {
    if (page >= count_)
        throw JetDamage(what + " (page " + std::to_string(page) + ") lies beyond the end of the file (" +
                        std::to_string(count_) + " pages)");
    buffer.resize(format_->pageSize);
    // An earlier short read leaves the stream failed, and seekg would then do nothing.
    in_.clear();
    // Widened before multiplying: page 1,048,576 of 4,096 bytes starts at 4 GiB, beyond 32 bits.
    in_.seekg(static_cast<std::streamoff>(page) * static_cast<std::streamoff>(format_->pageSize));
    in_.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
    if (static_cast<std::size_t>(in_.gcount()) != buffer.size())
        throw JetDamage("page " + std::to_string(page) + " cannot be read (the file was cut short while open)");
}

}  // namespace torvane
