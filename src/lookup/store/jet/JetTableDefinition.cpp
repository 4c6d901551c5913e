#include "lookup/store/jet/JetTableDefinition.h"

#include <algorithm>

#include "lookup/store/jet/JetDamage.h"

namespace torvane {
namespace {

// Jet allows 255 columns a table; anything more is damage, not a table.
constexpr std::uint32_t kMaxColumns = 255;
// 255 columns with long names and the most indexes fill a few pages; a longer chain is
// damage, and following it would read (and keep) much of the file.
constexpr std::size_t kMaxDefinitionPages = 64;

// The bytes of the definition: the first page whole, then each continuation page from
// byte 8 on. A chain longer than the file, or one that comes back to a page, is damage.
std::vector<std::uint8_t> DefinitionBytes(JetPages& pages, std::uint32_t first) {
    std::vector<std::uint8_t> bytes, page;
    std::vector<std::uint32_t> seen;
    for (std::uint32_t at = first; at != 0;) {
        if (std::find(seen.begin(), seen.end(), at) != seen.end())
            throw JetDamage("the table definition on page " + std::to_string(first) + " continues in a cycle");
        if (seen.size() == kMaxDefinitionPages)
            throw JetDamage("the table definition on page " + std::to_string(first) + " continues over more than " +
                            std::to_string(kMaxDefinitionPages) + " pages");
        seen.push_back(at);
        pages.Read(at, page, at == first ? "a table definition" : "a continuation of the table definition on page " + std::to_string(first));
        if (page[0] != kJetTableDefinitionPage)
            throw JetDamage("page " + std::to_string(at) + (at == first ? " is not a table definition"
                                                                        : ", a continuation of the table definition on page " +
                                                                              std::to_string(first) + ", is not one"));
        bytes.insert(bytes.end(), page.begin() + (at == first ? 0 : 8), page.end());
        at = JetBytes(page).U32(4, "the link to the next page");
    }
    return bytes;
}

std::u16string ColumnName(const JetBytes& name, bool jet4) {
    std::u16string out;
    if (jet4) {
        if (name.size() % 2 != 0)
            throw JetDamage("a column name has an odd number of bytes");
        for (std::size_t i = 0; i < name.size(); i += 2)
            out += static_cast<char16_t>(name.U16(i, "a column name"));
        return out;
    }
    // Jet 3 names are in the file's code page; ASCII is all that is compared, the rest
    // is kept only as something that cannot match an ASCII name.
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::uint8_t b = name.U8(i, "a column name");
        out += b < 0x80 ? static_cast<char16_t>(b) : u'\uFFFD';
    }
    return out;
}

}  // namespace

bool JetNamesEqual(std::u16string_view a, std::u16string_view b) {
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return fold(x) == fold(y); });
}

const JetColumn* JetTableDefinition::Find(std::u16string_view name) const {
    for (const JetColumn& column : columns)
        if (JetNamesEqual(column.name, name))
            return &column;
    return nullptr;
}

JetTableDefinition JetTableDefinition::Read(JetPages& pages, std::uint32_t page) {
    const JetFormat& format = pages.Format();
    const std::vector<std::uint8_t> storage = DefinitionBytes(pages, page);
    const JetBytes bytes(storage);
    JetTableDefinition table;
    table.page = page;
    table.usedMap = bytes.U32(format.usedMapAt, "the pointer to the map of data pages");
    const std::uint32_t columnCount = bytes.U16(format.columnCountAt, "the column count");
    const std::uint32_t realIndexes = bytes.U32(format.realIndexCountAt, "the index count");
    if (columnCount == 0 || columnCount > kMaxColumns)
        throw JetDamage("the table definition on page " + std::to_string(page) + " gives " + std::to_string(columnCount) +
                        " columns");
    const std::uint64_t columnsAt = format.realIndexesAt + std::uint64_t{realIndexes} * format.realIndexSize;
    if (columnsAt + std::uint64_t{columnCount} * format.columnRecordSize > bytes.size())
        throw JetDamage("the table definition on page " + std::to_string(page) + " gives more columns and indexes (" +
                        std::to_string(columnCount) + ", " + std::to_string(realIndexes) + ") than its pages hold");

    std::size_t at = static_cast<std::size_t>(columnsAt);
    for (std::uint32_t i = 0; i < columnCount; ++i, at += format.columnRecordSize) {
        const JetBytes record = bytes.Sub(at, format.columnRecordSize, "a column record");
        JetColumn column;
        column.type = record.U8(0, "a column type");
        column.number = record.U16(format.columnNumberAt, "a column number");
        column.varIndex = record.U16(format.varIndexAt, "a variable column index");
        column.fixed = (record.U8(format.flagsAt, "column flags") & 0x01) != 0;
        column.fixedOffset = record.U16(format.fixedOffsetAt, "a fixed column offset");
        column.size = record.U16(format.sizeAt, "a column size");
        table.columns.push_back(column);
    }
    for (JetColumn& column : table.columns) {
        const std::size_t length =
            format.nameLengthSize == 1 ? bytes.U8(at, "a column name's length") : bytes.U16(at, "a column name's length");
        at += format.nameLengthSize;
        column.name = ColumnName(bytes.Sub(at, length, "a column name"), format.jet4);
        at += length;
    }
    return table;
}

}  // namespace torvane
