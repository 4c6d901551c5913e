// Layout of the file (page numbers):
//   0      database header; bytes 0x18..0x97 RC4-encrypted with the fixed key C7 DA 39 6B
//   1      data page owned by no table, holding the four usage maps as rows:
//          MSysObjects used / free, main used / free (type 0: inline bitmaps)
//   2      TDEF of MSysObjects: Id Long, Name Text, Type Int, Flags Long, LvProp OLE
//   3      MSysObjects data: (2, "MSysObjects", 1, 0x80000000) and (4, "main", 1, 0)
//   4      TDEF of main: cn Text(255), en Text(255)
//   5...   data pages of main, rows in order, at most 255 a page
#include "lookup/store/jet/JetDictionaryWriter.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "lookup/FileReplacement.h"
#include "lookup/FileError.h"

namespace torvane {
namespace {

constexpr std::size_t kPageSize = 4096;
constexpr std::size_t kMaxRowsPerPage = 255;
constexpr std::uint32_t kMapPage = 1;
constexpr std::uint32_t kCatalogPage = 2;
constexpr std::uint32_t kCatalogDataPage = 3;
constexpr std::uint32_t kMainPage = 4;
constexpr std::uint32_t kFirstDataPage = 5;

using Page = std::array<std::uint8_t, kPageSize>;
using Bytes = std::vector<std::uint8_t>;

void Put16(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t value) {
    Put16(at, value & 0xFFFF);
    Put16(at + 2, value >> 16);
}
void Append16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Append32(Bytes& out, std::uint32_t value) {
    Append16(out, value & 0xFFFF);
    Append16(out, value >> 16);
}

// Standard RC4; encrypting and decrypting are the same.
void Rc4(std::uint8_t* data, std::size_t size, const std::uint8_t* key, std::size_t keySize) {
    std::uint8_t s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<std::uint8_t>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % keySize]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    for (std::size_t n = 0, i = 0, j = 0; n < size; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[n] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

Page HeaderPage() {
    Page page{};
    page[1] = 0x01;
    std::memcpy(page.data() + 4, "Standard Jet DB", 16);
    Put32(page.data() + 0x14, 1);  // Jet 4
    // The encrypted region: all zero (database key 0, no password) but the code page.
    Put16(page.data() + 0x3C, 1252);
    static constexpr std::uint8_t kKey[] = {0xC7, 0xDA, 0x39, 0x6B};
    Rc4(page.data() + 0x18, 128, kKey, sizeof kKey);
    return page;
}

// A text value as Jet 4 stores it: the compressed form (FF FE, then one byte a
// character) when every character is below U+0100, otherwise UTF-16LE. A value whose
// first character is U+FEFF is written compressed, switched at once to two-byte mode,
// so it is not mistaken for the compressed form.
Bytes TextBytes(const std::u16string& text, std::size_t row, const char* column) {
    auto refuse = [&](const std::string& why) {
        throw FileError(FileErrorCode::DictionaryWriteFailed, {},
                          "row " + std::to_string(row) + ": the " + column + " value " + why);
    };
    if (text.size() > JetDictionaryWriter::kMaxTextUnits)
        refuse("is longer than 255 characters, the most a Text(255) column holds");
    bool narrow = true, lowZero = false;
    for (const char16_t c : text) {
        if (c == 0)
            refuse("holds U+0000, which a Jet text cannot carry");
        narrow = narrow && c < 0x100;
        lowZero = lowZero || (c & 0xFF) == 0;
    }
    Bytes out;
    if (narrow && !text.empty()) {
        out = {0xFF, 0xFE};
        for (const char16_t c : text)
            out.push_back(static_cast<std::uint8_t>(c));
        return out;
    }
    if (!text.empty() && text.front() == u'\uFEFF') {
        if (lowZero)
            refuse("starts with U+FEFF and holds a character whose low byte is 0, which Jet cannot store faithfully");
        out = {0xFF, 0xFE, 0x00};
    }
    for (const char16_t c : text)
        Append16(out, c);
    return out;
}

struct ColumnLayout {
    std::uint8_t type;
    const char16_t* name;
    int fixedOffset;  // -1 for a variable column
    int varIndex;
    std::uint16_t size;
};

// A table definition page: header, one 25-byte record a column, names, trailer.
Page TdefPage(const std::vector<ColumnLayout>& columns, std::uint32_t rowCount, bool system, std::uint32_t usedMap,
              std::uint32_t freeMap) {
    Bytes t(63, 0);
    t[0] = 0x02;
    t[1] = 0x01;
    Put32(&t[16], rowCount);
    t[24] = 0x01;
    t[40] = system ? 0x53 : 0x4E;
    int varCount = 0;
    for (const ColumnLayout& c : columns)
        varCount += c.fixedOffset < 0;
    Put16(&t[41], static_cast<std::uint32_t>(columns.size()));
    Put16(&t[43], static_cast<std::uint32_t>(varCount));
    Put16(&t[45], static_cast<std::uint32_t>(columns.size()));
    Put32(&t[55], usedMap);
    Put32(&t[59], freeMap);
    for (std::size_t n = 0; n < columns.size(); ++n) {
        const ColumnLayout& c = columns[n];
        const std::size_t at = t.size();
        t.resize(at + 25, 0);
        t[at] = c.type;
        Put16(&t[at + 5], static_cast<std::uint32_t>(n));
        Put16(&t[at + 7], c.fixedOffset < 0 ? static_cast<std::uint32_t>(c.varIndex) : 0);
        Put16(&t[at + 9], static_cast<std::uint32_t>(n));
        Put16(&t[at + 11], 0x0409);
        t[at + 15] = static_cast<std::uint8_t>(c.fixedOffset < 0 ? 0x02 : 0x03);
        t[at + 16] = c.type == 0x0A ? 0x01 : 0x00;
        Put16(&t[at + 21], c.fixedOffset < 0 ? 0 : static_cast<std::uint32_t>(c.fixedOffset));
        Put16(&t[at + 23], c.size);
    }
    for (const ColumnLayout& c : columns) {
        const std::u16string name = c.name;
        Append16(t, static_cast<std::uint32_t>(name.size() * 2));
        for (const char16_t ch : name)
            Append16(t, ch);
    }
    Append16(t, 0xFFFF);
    t.resize(t.size() + 8, 0);
    const std::size_t tdefLength = t.size() - 8;
    Put32(&t[8], static_cast<std::uint32_t>(tdefLength));
    Put16(&t[2], static_cast<std::uint32_t>(kPageSize - 8 - tdefLength));
    Page page{};
    std::memcpy(page.data(), t.data(), t.size());
    return page;
}

// A data page: header, slot offsets, rows packed down from the page end, back to back.
Page DataPage(std::uint32_t owner, const std::vector<Bytes>& rows) {
    Page page{};
    page[0] = 0x01;
    page[1] = 0x01;
    Put32(&page[4], owner);
    Put16(&page[12], static_cast<std::uint32_t>(rows.size()));
    std::size_t end = kPageSize;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        end -= rows[i].size();
        std::memcpy(page.data() + end, rows[i].data(), rows[i].size());
        Put16(&page[14 + 2 * i], static_cast<std::uint32_t>(end));
    }
    Put16(&page[2], static_cast<std::uint32_t>(end - (14 + 2 * rows.size())));
    return page;
}

std::size_t RowSpace(const Bytes& row) { return row.size() + 2; }  // the row and its slot

// A row of variable columns after the fixed area: the values back to back, then the
// end-of-data offset, the start offsets last column first, their count and the null mask.
Bytes RowBytes(const Bytes& fixed, const std::vector<std::optional<Bytes>>& values, std::size_t columnCount,
          const std::vector<int>& columnOfValue, std::uint8_t fixedNullMask) {
    Bytes row;
    Append16(row, static_cast<std::uint32_t>(columnCount));
    row.insert(row.end(), fixed.begin(), fixed.end());
    std::vector<std::uint32_t> starts;
    std::uint8_t nullMask = fixedNullMask;
    for (std::size_t v = 0; v < values.size(); ++v) {
        starts.push_back(static_cast<std::uint32_t>(row.size()));
        if (values[v]) {
            row.insert(row.end(), values[v]->begin(), values[v]->end());
            nullMask |= static_cast<std::uint8_t>(1u << columnOfValue[v]);
        }
    }
    Append16(row, static_cast<std::uint32_t>(row.size()));
    for (std::size_t v = values.size(); v-- > 0;)
        Append16(row, starts[v]);
    Append16(row, static_cast<std::uint32_t>(values.size()));
    row.push_back(nullMask);
    return row;
}

// A type-0 usage map: start page 0, then one bit for each page.
Bytes UsageMap(std::uint32_t firstPage, std::uint32_t pageCount) {
    Bytes map{0x00};
    Append32(map, 0);
    map.resize(map.size() + (firstPage + pageCount + 7) / 8, 0);
    for (std::uint32_t p = firstPage; p < firstPage + pageCount; ++p)
        map[5 + p / 8] |= static_cast<std::uint8_t>(1u << (p % 8));
    return map;
}

}  // namespace

JetDictionaryWriter::JetDictionaryWriter(std::filesystem::path target, std::vector<std::filesystem::path> inputs)
    : target_(std::move(target)), inputs_(std::move(inputs)) {}

void JetDictionaryWriter::Write(const std::filesystem::path& target, const std::vector<StoredRow>& rows,
                                const std::vector<std::filesystem::path>& inputs) {
    // main's rows, grouped into pages.
    std::vector<std::vector<Bytes>> pages(1);
    std::size_t used = 14;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::vector<std::optional<Bytes>> values;
        try {
            values.push_back(rows[i].cn ? std::optional<Bytes>(TextBytes(*rows[i].cn, i + 1, "cn")) : std::nullopt);
            values.push_back(rows[i].en ? std::optional<Bytes>(TextBytes(*rows[i].en, i + 1, "en")) : std::nullopt);
        } catch (const FileError& e) {
            throw FileError(e.code(), target, e.reason());
        }
        Bytes row = RowBytes({}, values, 2, {0, 1}, 0);
        if (pages.back().size() == kMaxRowsPerPage || used + RowSpace(row) > kPageSize) {
            pages.emplace_back();
            used = 14;
        }
        used += RowSpace(row);
        pages.back().push_back(std::move(row));
    }
    if (pages.back().empty())
        pages.pop_back();

    const auto dataPages = static_cast<std::uint32_t>(pages.size());
    const std::vector<Bytes> maps = {UsageMap(kCatalogDataPage, 1), UsageMap(0, 0), UsageMap(kFirstDataPage, dataPages),
                                     UsageMap(0, 0)};
    std::size_t mapSpace = 14;
    for (const Bytes& map : maps)
        mapSpace += RowSpace(map);
    if (mapSpace > kPageSize)
        throw FileError(FileErrorCode::DictionaryWriteFailed, target,
                          "too many rows for one usage-map page (" + std::to_string(rows.size()) + " rows)");

    // MSysObjects: Id, Name, Type, Flags in the fixed area at 0, -, 4, 6; LvProp left NULL.
    const std::vector<ColumnLayout> catalogColumns = {
        {0x04, u"Id", 0, 0, 4}, {0x0A, u"Name", -1, 0, 510}, {0x03, u"Type", 4, 0, 2}, {0x04, u"Flags", 6, 0, 4},
        {0x0B, u"LvProp", -1, 1, 0},
    };
    auto catalogRow = [](std::uint32_t id, const std::u16string& name, std::uint32_t flags) {
        Bytes fixed(10, 0);
        Put32(&fixed[0], id);
        Put16(&fixed[4], 1);  // a table
        Put32(&fixed[6], flags);
        return RowBytes(fixed, {TextBytes(name, 0, "Name"), std::nullopt}, 5, {1, 4}, 0x0D);  // Id, Type, Flags have values
    };
    const std::vector<ColumnLayout> mainColumns = {{0x0A, u"cn", -1, 0, 510}, {0x0A, u"en", -1, 1, 510}};

    std::vector<Page> file;
    file.push_back(HeaderPage());
    file.push_back(DataPage(0, maps));
    file.push_back(TdefPage(catalogColumns, 2, true, kMapPage << 8 | 0, kMapPage << 8 | 1));
    file.push_back(DataPage(kCatalogPage, {catalogRow(kCatalogPage, u"MSysObjects", 0x80000000u), catalogRow(kMainPage, u"main", 0)}));
    file.push_back(TdefPage(mainColumns, static_cast<std::uint32_t>(rows.size()), false, kMapPage << 8 | 2, kMapPage << 8 | 3));
    for (const auto& page : pages)
        file.push_back(DataPage(kMainPage, page));

    std::string bytes;
    bytes.reserve(file.size() * kPageSize);
    for (const Page& page : file)
        bytes.append(reinterpret_cast<const char*>(page.data()), kPageSize);
    FileReplacement replacement(target, FileErrorCode::DictionaryWriteFailed, inputs);
    replacement.Write(bytes);
    replacement.Commit();
}

}  // namespace torvane
