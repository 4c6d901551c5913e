#pragma once

#include <cstddef>
#include <cstdint>

namespace torvane {

// Where Jet 3 (Access 97) and Jet 4 (Access 2000 and later) keep the things a dictionary
// needs. The two versions share their structures and differ in sizes and offsets.
struct JetFormat {
    bool jet4;
    std::size_t pageSize;
    // Data pages: the row count, followed by one two-byte offset a row slot.
    std::size_t rowCountAt;
    // Table definitions.
    std::size_t columnCountAt;      // number of columns, two bytes
    std::size_t realIndexCountAt;   // number of index entries stored before the columns, four bytes
    std::size_t usedMapAt;          // row pointer to the map of the table's data pages
    std::size_t realIndexesAt;      // where those index entries start
    std::size_t realIndexSize;
    std::size_t columnRecordSize;
    std::size_t nameLengthSize;     // a column name is this many bytes of length, then the name
    // Inside a column record.
    std::size_t columnNumberAt, varIndexAt, flagsAt, fixedOffsetAt, sizeAt;
    // Rows: the column count and every offset and count inside a row take this many bytes.
    std::size_t rowFieldSize;

    std::size_t SlotsAt() const { return rowCountAt + 2; }
};

inline constexpr JetFormat kJet3Format{false, 2048, 8, 25, 31, 35, 43, 8, 18, 1, 1, 3, 13, 14, 16, 1};
inline constexpr JetFormat kJet4Format{true, 4096, 12, 45, 51, 55, 63, 12, 25, 2, 5, 7, 15, 21, 23, 2};

// Column types the reader gives meaning to; every other type is laid out by its record alone.
inline constexpr std::uint8_t kJetInt16 = 0x03;
inline constexpr std::uint8_t kJetInt32 = 0x04;
inline constexpr std::uint8_t kJetText = 0x0A;

inline constexpr std::uint8_t kJetDataPage = 0x01;
inline constexpr std::uint8_t kJetTableDefinitionPage = 0x02;
inline constexpr std::uint8_t kJetMapPage = 0x05;

// The catalog, MSysObjects, is always defined on page 2.
inline constexpr std::uint32_t kJetCatalogPage = 2;

}  // namespace torvane
