// Rows and tables laid out as Access may lay them out but our writer does not: rows
// deleted or moved, a usage map of the indirect form, a definition over two pages.
#include <gtest/gtest.h>

#include "JetFileEdit.h"
#include "MdbTools.h"
#include "TempAppDir.h"

namespace torvane {
namespace {

using testing::TempAppDir;
using namespace testing::jet_file;

TEST(JetLayoutTest, ADeletedRowIsSkipped) {
    TempAppDir dir;
    std::string file = SoundFile(dir);
    const auto sound = ReadRows(dir.dictionary());
    Put16(file, SlotAt(kFirstDataPage, 1), Get16(file, SlotAt(kFirstDataPage, 1)) | 0x8000);
    testing::WriteFileBytes(dir.dictionary(), file);
    auto expected = sound;
    expected.erase(expected.begin() + 2, expected.begin() + 4);
    EXPECT_EQ(ReadRows(dir.dictionary()), expected);
}

// Jet moves a row that grew out of its page: the slot keeps a pointer to the row's new
// place, which is flagged deleted so that a scan passes it. The row reads where it stood.
TEST(JetLayoutTest, AMovedRowIsReadWhereItStood) {
    TempAppDir dir;
    std::string file = SoundFile(dir);
    const auto sound = ReadRows(dir.dictionary());
    const std::size_t last = kFirstDataPage + kDataPages - 1;
    for (const std::size_t slot : {std::size_t{0}, std::size_t{5}}) {
        // The row of (first data page, slot) copied into a new slot at the end of the last page.
        const std::size_t start = RowAt(file, kFirstDataPage, slot);
        const std::size_t end = slot == 0 ? PageAt(kFirstDataPage) + kPage : RowAt(file, kFirstDataPage, slot - 1);
        const std::string row = file.substr(start, end - start);
        const std::size_t count = Get16(file, PageAt(last) + 12);
        const std::size_t lowest = Get16(file, SlotAt(last, count - 1)) & 0x1FFF;
        const std::size_t newStart = lowest - row.size();
        ASSERT_GT(newStart, 14 + 2 * (count + 1));
        file.replace(PageAt(last) + newStart, row.size(), row);
        Put16(file, PageAt(last) + 12, static_cast<std::uint32_t>(count + 1));
        Put16(file, SlotAt(last, count), static_cast<std::uint32_t>(newStart | 0x8000));
        // The old place: a pointer to the new one.
        Put16(file, SlotAt(kFirstDataPage, slot), Get16(file, SlotAt(kFirstDataPage, slot)) | 0x4000);
        Put32(file, start, static_cast<std::uint32_t>(last << 8 | count));
    }
    testing::WriteFileBytes(dir.dictionary(), file);
    EXPECT_EQ(ReadRows(dir.dictionary()), sound);
}

// The indirect form of a usage map: the map row names bitmap pages, the first of which
// covers pages 0 on. Big tables have one.
TEST(JetLayoutTest, AnIndirectUsageMapNamesTheSamePages) {
    TempAppDir dir;
    std::string file = SoundFile(dir);
    const auto sound = ReadRows(dir.dictionary());
    const std::size_t bitmapPage = file.size() / kPage;
    std::string page(kPage, '\0');
    page[0] = 0x05;
    page[1] = 0x01;
    for (std::size_t p = kFirstDataPage; p < kFirstDataPage + kDataPages; ++p)
        page[4 + p / 8] = static_cast<char>(page[4 + p / 8] | 1 << (p % 8));
    file += page;
    const std::size_t map = MapRowAt(file);
    file[map] = 0x01;
    Put32(file, map + 1, static_cast<std::uint32_t>(bitmapPage));
    for (std::size_t at = map + 5; at < RowAt(file, kMapPage, 1); ++at)
        file[at] = 0;  // no further bitmap pages
    testing::WriteFileBytes(dir.dictionary(), file);
    EXPECT_EQ(ReadRows(dir.dictionary()), sound);

    const auto exported = testing::MdbExport(dir.dictionary(), "main");
    TORVANE_REQUIRE_MDB_EXPORT_OR_SKIP(exported.has_value());
    EXPECT_EQ(exported->rows.size() * 2, sound.size());
}

// A definition continues on further pages, each from byte 8 on. Here index entries
// (which the reader skips) push main's column records across the end of its first page.
TEST(JetLayoutTest, ATableDefinitionReadsAcrossItsPages) {
    TempAppDir dir;
    std::string file = SoundFile(dir);
    const auto sound = ReadRows(dir.dictionary());
    constexpr std::size_t kColumnsAt = 63, kIndexEntry = 12, kIndexes = 336;  // columns start at byte 4095
    const std::string definition = file.substr(PageAt(kMainPage), kPage);
    std::string spread = definition.substr(0, kColumnsAt) + std::string(kIndexEntry * kIndexes, '\0') +
                         definition.substr(kColumnsAt);
    Put32(spread, 51, kIndexes);
    const std::size_t next = file.size() / kPage;
    Put32(spread, 4, static_cast<std::uint32_t>(next));
    std::string continuation(kPage, '\0');
    continuation[0] = 0x02;
    continuation[1] = 0x01;
    continuation.replace(8, spread.size() - kPage, spread.substr(kPage));
    file.replace(PageAt(kMainPage), kPage, spread.substr(0, kPage));
    file += continuation;
    testing::WriteFileBytes(dir.dictionary(), file);
    EXPECT_EQ(ReadRows(dir.dictionary()), sound);
}

}  // namespace
}  // namespace torvane
