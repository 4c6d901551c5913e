#pragma once

// Byte-level edits of the Jet 4 files our writer makes, for tests that damage them or
// lay them out as Access may: the page numbers of the writer's layout, and helpers.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lookup/store/DictionaryStore.h"
#include "lookup/store/jet/JetDictionaryWriter.h"
#include "TempAppDir.h"
#include "lookup/codec/Utf.h"

namespace torvane::testing::jet_file {

// Our writer's layout: page 1 holds the usage maps (slot 2 that of main), page 2
// MSysObjects' definition, page 3 its rows, page 4 main's definition, 5 on main's rows.
inline constexpr std::size_t kPage = 4096;
inline constexpr std::size_t kMapPage = 1, kCatalogPage = 2, kCatalogRows = 3, kMainPage = 4, kFirstDataPage = 5;
inline constexpr std::size_t kDataPages = 6;

inline std::uint32_t Get16(const std::string& file, std::size_t at) {
    return static_cast<unsigned char>(file[at]) | static_cast<unsigned char>(file[at + 1]) << 8;
}
inline void Put16(std::string& file, std::size_t at, std::uint32_t value) {
    file[at] = static_cast<char>(value & 0xFF);
    file[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}
inline void Put32(std::string& file, std::size_t at, std::uint32_t value) {
    Put16(file, at, value & 0xFFFF);
    Put16(file, at + 2, value >> 16);
}
inline std::size_t PageAt(std::size_t page) { return page * kPage; }
// The offset word of a row slot on a data page, and where the row starts.
inline std::size_t SlotAt(std::size_t page, std::size_t slot) { return PageAt(page) + 14 + 2 * slot; }
inline std::size_t RowAt(const std::string& file, std::size_t page, std::size_t slot) {
    return PageAt(page) + (Get16(file, SlotAt(page, slot)) & 0x1FFF);
}
inline std::size_t MapRowAt(const std::string& file) { return RowAt(file, kMapPage, 2); }

// Rows that fill kDataPages pages of main.
inline std::vector<StoredRow> Rows() {
    std::vector<StoredRow> rows;
    for (int i = 0; i < 600; ++i)
        rows.push_back({u"轴承" + FromUtf8(std::to_string(i)), u"bearing " + FromUtf8(std::to_string(i))});
    return rows;
}

inline std::string SoundFile(const TempAppDir& dir) {
    JetDictionaryWriter::Write(dir.dictionary(), Rows());
    std::string file = ReadFileBytes(dir.dictionary());
    EXPECT_EQ(file.size(), (kFirstDataPage + kDataPages) * kPage) << "the cases below expect this layout";
    return file;
}

// Every row, cn and en, as the store reads them.
inline std::vector<std::optional<std::u16string>> ReadRows(const std::filesystem::path& path) {
    DictionaryStore store = DictionaryStore::Open(path);
    std::vector<std::optional<std::u16string>> out;
    for (auto cursor = store.AllEntries(); !cursor->Eof(); cursor->MoveNext()) {
        out.push_back(cursor->FieldValue(Column::Cn));
        out.push_back(cursor->FieldValue(Column::En));
    }
    return out;
}

}  // namespace torvane::testing::jet_file
