#include "lookup/store/jet/JetTableScan.h"

#include "lookup/store/jet/JetDamage.h"

namespace torvane {
namespace {

// Flags in the high bits of a row's offset word; the low 13 bits are the offset.
constexpr std::uint16_t kDeletedRow = 0x8000;   // also set on a row's new place after a move
constexpr std::uint16_t kMovedRow = 0x4000;     // the row holds a pointer to where it now lies
constexpr std::uint16_t kOffsetMask = 0x1FFF;

// A moved row is moved once when it grows; a few hops more allow for repeated moves,
// and anything longer is a loop of pointers.
constexpr int kMaxMoves = 8;

std::string PageName(std::uint32_t page) { return "page " + std::to_string(page); }

// A row as its data page holds it: its bytes and the flags of its offset word.
struct PageRow {
    JetBytes bytes;
    std::uint16_t flags = 0;
};

// Row `slot` of a data page: its bytes run from its offset to the offset of the slot
// before it (the page end for slot 0), since rows are packed down from the end.
PageRow RowOf(const JetFormat& format, const std::vector<std::uint8_t>& storage, std::uint32_t page, std::uint32_t slot) {
    const JetBytes bytes(storage);
    const std::uint32_t count = bytes.U16(format.rowCountAt, "the row count");
    const std::size_t slotsEnd = format.SlotsAt() + 2 * std::size_t{count};
    if (slotsEnd > bytes.size())
        throw JetDamage(PageName(page) + " gives " + std::to_string(count) + " rows, more than the page holds");
    if (slot >= count)
        throw JetDamage(PageName(page) + " has no row " + std::to_string(slot) + " (it has " + std::to_string(count) + ")");
    const std::uint16_t word = bytes.U16(format.SlotsAt() + 2 * slot, "a row offset");
    const std::size_t start = word & kOffsetMask;
    const std::size_t end = slot == 0 ? bytes.size() : bytes.U16(format.SlotsAt() + 2 * (slot - 1), "a row offset") & kOffsetMask;
    if (start < slotsEnd || start > end || end > bytes.size())
        throw JetDamage("row " + std::to_string(slot) + " of " + PageName(page) + " lies outside its page (bytes " +
                        std::to_string(start) + " to " + std::to_string(end) + ")");
    return {bytes.Sub(start, end - start, "a row"), static_cast<std::uint16_t>(word & ~kOffsetMask)};
}

void NeedDataPage(const std::vector<std::uint8_t>& page, std::uint32_t number, std::uint32_t owner, const char* role) {
    if (page[0] != kJetDataPage || JetBytes(page).U32(4, "the owner of a data page") != owner)
        throw JetDamage(PageName(number) + ", " + role + ", is no data page of the table defined on page " +
                        std::to_string(owner));
}

// The pages whose bits are set in a bitmap, the first bit standing for page `first`.
void AddMarkedPages(const JetBytes& bitmap, std::uint64_t first, std::uint32_t pageCount, std::vector<std::uint32_t>& out) {
    for (std::size_t i = 0; i < bitmap.size(); ++i) {
        const std::uint8_t byte = bitmap.U8(i, "a usage map byte");
        for (int bit = 0; bit < 8; ++bit) {
            if (!(byte & (1u << bit)))
                continue;
            const std::uint64_t page = first + 8 * std::uint64_t{i} + bit;
            if (page >= pageCount)
                throw JetDamage("the usage map names page " + std::to_string(page) + ", beyond the end of the file (" +
                                std::to_string(pageCount) + " pages)");
            out.push_back(static_cast<std::uint32_t>(page));
        }
    }
}

// A usage map is one row: type 0 holds a bitmap of pages from a start page on; type 1
// holds page numbers of bitmap pages, the k-th covering the k-th run of pages as many
// as one bitmap page has bits.
std::vector<std::uint32_t> MapPages(JetPages& pages, std::uint32_t pointer, std::uint32_t table) {
    const JetFormat& format = pages.Format();
    std::vector<std::uint8_t> holder, bitmapPage;
    const std::uint32_t page = pointer >> 8, slot = pointer & 0xFF;
    pages.Read(page, holder, "the usage map of the table defined on page " + std::to_string(table));
    if (holder[0] != kJetDataPage)
        throw JetDamage("the usage map of the table defined on page " + std::to_string(table) + " points to " +
                        PageName(page) + ", which is no data page");
    const PageRow map = RowOf(format, holder, page, slot);
    std::vector<std::uint32_t> out;
    const std::uint8_t type = map.bytes.U8(0, "the usage map type");
    if (type == 0) {
        AddMarkedPages(map.bytes.Sub(5, map.bytes.size() - std::min<std::size_t>(5, map.bytes.size()), "the usage map bitmap"),
                       map.bytes.U32(1, "the usage map start page"), pages.Count(), out);
    } else if (type == 1) {
        const std::uint64_t bitsPerPage = 8 * std::uint64_t{format.pageSize - 4};
        for (std::size_t k = 0; 1 + 4 * k + 4 <= map.bytes.size(); ++k) {
            const std::uint32_t bitmap = map.bytes.U32(1 + 4 * k, "a usage map page number");
            if (bitmap == 0)
                continue;
            pages.Read(bitmap, bitmapPage, "a usage map page");
            if (bitmapPage[0] != kJetMapPage)
                throw JetDamage(PageName(bitmap) + ", named by a usage map, is no usage map page");
            AddMarkedPages(JetBytes(bitmapPage).Sub(4, format.pageSize - 4, "a usage map page"), k * bitsPerPage,
                           pages.Count(), out);
        }
    } else {
        throw JetDamage("the usage map of the table defined on page " + std::to_string(table) + " is of unknown type " +
                        std::to_string(type));
    }
    return out;
}

}  // namespace

JetTableScan::JetTableScan(JetPages& pages, const JetTableDefinition& table)
    : pages_(pages), table_(table), dataPages_(MapPages(pages, table.usedMap, table.page)) {}

void JetTableScan::ForEachRow(const std::function<void(const JetBytes& row)>& visit) {
    const JetFormat& format = pages_.Format();
    for (const std::uint32_t number : dataPages_) {
        pages_.Read(number, page_, "a data page of the table defined on page " + std::to_string(table_.page));
        NeedDataPage(page_, number, table_.page, "named by the usage map");
        const std::uint32_t count = JetBytes(page_).U16(format.rowCountAt, "the row count");
        for (std::uint32_t slot = 0; slot < count; ++slot) {
            PageRow row = RowOf(format, page_, number, slot);
            if (row.flags & kDeletedRow)
                continue;
            // A moved row: its slot holds the row number, then three bytes of page number.
            for (int moves = 0; row.flags & kMovedRow; ++moves) {
                if (moves == kMaxMoves)
                    throw JetDamage("the moved row " + std::to_string(slot) + " of " + PageName(number) +
                                    " leads through more than " + std::to_string(kMaxMoves) + " row pointers (a loop)");
                const std::uint32_t pointer = row.bytes.U32(0, "the pointer of a moved row");
                const std::uint32_t targetPage = pointer >> 8;
                pages_.Read(targetPage, target_, "the new place of row " + std::to_string(slot) + " of " + PageName(number));
                NeedDataPage(target_, targetPage, table_.page, "where a row was moved");
                row = RowOf(format, target_, targetPage, pointer & 0xFF);
                // The new place carries the deleted flag so that a scan passes it; only the
                // pointer leads to it, so the flag means nothing here.
            }
            // What is wrong inside a row is told with the row's place.
            try {
                visit(row.bytes);
            } catch (const JetDamage& e) {
                throw JetDamage("row " + std::to_string(slot) + " of " + PageName(number) + ": " + e.what());
            }
        }
    }
}

}  // namespace torvane
