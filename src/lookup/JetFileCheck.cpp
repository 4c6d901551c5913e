/*
 * Refuses a damaged Access file by throwing before libmdb follows its pointers. The constructor
 * works out from page 0 the format, page size and page count that the later checks measure
 * against. CheckFile looks at the file as a whole and ends in CheckTableDefinition for the
 * catalog, which walks the chain of definition pages and, for Jet 4, hands both usage-map pointers
 * to CheckRowPointer. Pages are read afresh from disk, and findings leave through Fail as one kind
 * of LookupError.
 */
#include "JetFileCheck.h"

#include <fstream>

#include "LookupError.h"

namespace torvane {
namespace {

// Up to 64 continuation pages are followed and a further link fails, so a chain that loops back on
// itself still ends.
constexpr std::uint32_t kMaxTdefChain = 64;

// Low byte first: 0x34 0x12 gives 0x1234. The casts keep bytes from 0x80 up from being
// sign-extended; at + 1 must lie within the page.
std::uint32_t Get16(const std::string& page, std::size_t at) {
    return static_cast<unsigned char>(page[at]) | static_cast<unsigned char>(page[at + 1]) << 8;
}
std::uint32_t Get32(const std::string& page, std::size_t at) { return Get16(page, at) | Get16(page, at + 2) << 16; }

}  // namespace

// Page reads pageSize_ bytes, so the default of 4096 must still stand when page 0 is fetched; the
// real size is set only afterwards.
JetFileCheck::JetFileCheck(const std::filesystem::path& path) : path_(path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        Fail("the file size cannot be read");
    const std::string header = Page(0).substr(0, 0x18);  // page 0 at the Jet 4 size covers both headers
    jet4_ = header.size() > 0x14 && header[0x14] != 0;
    pageSize_ = jet4_ ? 4096 : 2048;
    // 10240 bytes make five Jet 3 pages but two and a half Jet 4 ones, which is refused.
    if (size % pageSize_ != 0)
        Fail("the file is truncated or padded (its size is not a whole number of pages)");
    pageCount_ = static_cast<std::uint32_t>(size / pageSize_);
}

void JetFileCheck::Fail(const std::string& reason) const {
    throw LookupError(LookupErrorCode::NotADictionary, path_, "damaged Access database: " + reason);
}

std::string JetFileCheck::Page(std::uint32_t page) const {
    std::ifstream in(path_, std::ios::binary);
    std::string bytes(pageSize_, '\0');
    in.seekg(static_cast<std::streamoff>(page) * static_cast<std::streamoff>(pageSize_));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that cannot be opened ends here too, because gcount is then 0.
    if (static_cast<std::size_t>(in.gcount()) != bytes.size())
        Fail("page " + std::to_string(page) + " lies beyond the end of the file");
    return bytes;
}

void JetFileCheck::CheckFile() const {
    if (pageCount_ < 3)
        Fail("the file is too short to hold a catalog");
    if (Page(0)[0] != 0)
        Fail("the header page is not a header");
    CheckTableDefinition(2);
}

// A row pointer is (page << 8) | slot; the slot must exist on that page and its row lie
// within the page, or libmdb reads outside its buffer.
void JetFileCheck::CheckRowPointer(std::uint32_t pointer, const char* what) const {
    // 0x503 means page 5, slot 3.
    const std::uint32_t page = pointer >> 8, slot = pointer & 0xFF;
    if (page == 0 || page >= pageCount_)
        Fail(std::string("the ") + what + " points to page " + std::to_string(page) + ", which does not exist");
    const std::string bytes = Page(page);
    const std::size_t slotTable = jet4_ ? 12 : 8;
    const std::uint32_t rows = Get16(bytes, slotTable);
    if (slot >= rows || slotTable + 2 + 2 * rows > pageSize_)
        Fail(std::string("the ") + what + " points to row " + std::to_string(slot) + " of page " + std::to_string(page) +
             ", which has no such row");
    const std::uint32_t start = Get16(bytes, slotTable + 2 + 2 * slot) & 0x1FFF;
    // Rows fill the page from its end downwards, so a row stops where the row of the slot before
    // it starts. In Jet 4, slot 3 has its start at offset 20 and its end at offset 18.
    const std::uint32_t end = slot == 0 ? static_cast<std::uint32_t>(pageSize_) : Get16(bytes, slotTable + 2 * slot) & 0x1FFF;
    if (start < slotTable + 2 + 2 * rows || start >= end || end > pageSize_)
        Fail(std::string("the ") + what + " row on page " + std::to_string(page) + " lies outside its page");
    // An indirect map names bitmap pages, each of which must exist.
    if (bytes[start] == 1)
        for (std::uint32_t at = start + 1; at + 4 <= end; at += 4)
            if (const std::uint32_t bitmap = Get32(bytes, at); bitmap >= pageCount_)
                Fail(std::string("the ") + what + " names bitmap page " + std::to_string(bitmap) + ", which does not exist");
}

void JetFileCheck::CheckTableDefinition(std::uint32_t page) const {
    if (page == 0 || page >= pageCount_)
        Fail("a table definition is said to be on page " + std::to_string(page) + ", which does not exist");
    const std::string first = Page(page);
    if (first[0] != 0x02)
        Fail("page " + std::to_string(page) + " is not a table definition");
    // The definition may continue on further pages; each must be one too.
    std::size_t length = pageSize_;
    for (std::uint32_t next = Get32(first, 4), links = 0; next != 0; ++links) {
        if (links == kMaxTdefChain || next >= pageCount_ || Page(next)[0] != 0x02)
            Fail("the table definition on page " + std::to_string(page) + " continues to a page that is not one");
        // The first 8 bytes of a continuation page do not count: one such page in Jet 4 gives 4096
        // + 4088 = 8184.
        length += pageSize_ - 8;
        next = Get32(Page(next), 4);
    }
    if (!jet4_)
        return;  // the rest of these offsets are those of Jet 4
    const std::uint32_t columns = Get16(first, 45), realIndexes = Get32(first, 51);
    // Ten columns and two indexes need 63 + 24 + 250 = 337 bytes.
    if (columns == 0 || columns > 255 || realIndexes > 255 || 63 + 12 * realIndexes + 25 * columns > length)
        Fail("the table definition on page " + std::to_string(page) + " does not fit its pages");
    CheckRowPointer(Get32(first, 55), "used-pages map");
    CheckRowPointer(Get32(first, 59), "free-space map");
}

}  // namespace torvane
