// Damaged Access files: each is a clear error (FileError, NotADictionary, naming the
// file and the damage), never a crash, a hang or a shorter table.
#include <gtest/gtest.h>

#include <functional>

#include "lookup/codec/Codec.h"
#include "lookup/store/DictionaryStore.h"
#include "lookup/store/jet/JetDictionaryWriter.h"
#include "lookup/FileError.h"
#include "MdbTools.h"
#include "lookup/codec/ShiftOffset.h"
#include "JetFileEdit.h"
#include "TempAppDir.h"
#include "lookup/codec/Utf.h"

namespace torvane {
namespace {

using testing::TempAppDir;

using namespace testing::jet_file;

// Feeds broken Jet files to the dictionary reader and checks that it answers with a FileError. A
// table pairs an edit of the file's bytes with a piece of the reason the reader must give; the
// parameterised test applies one edit to a newly made sound file, writes it back and reads it.
// Damage that takes a loop to build, or comes from a fixture or the corpus, has plain tests of its
// own below. The table and the long chain of definition pages demand an error, while the byte
// flips also accept an answer, since a flip may change no more than a letter of a text.
struct Damage {
    const char* name;
    // Edits the whole file image in place and may shorten it, so places are worked out from the
    // string passed in.
    std::function<void(std::string&)> apply;
    const char* reason;  // a piece of the error's reason
};

// Test lists name a case by its name.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }

// Places used by the edits: a table definition holds the number of its continuation page at byte
// 4, its column count at 45, its index count at 51 and the pointer to its usage map at 55. Column
// records of 25 bytes start at 63, so with two columns the first name's length stands at 63 + 2 *
// 25 = 113. A data page holds its table's definition page at 4 and its row count at 12. A usage
// map row is a type byte, a four-byte start page and a bitmap from byte 5, where page 4 is bit
// 0x10.
const Damage kDamages[] = {
    {"cut at a page boundary", [](std::string& f) { f.resize(f.size() - kPage); }, "beyond the end of the file"},
    {"cut inside the last page", [](std::string& f) { f.resize(f.size() - 100); }, "not a whole number"},
    {"cut inside the header page", [](std::string& f) { f.resize(1000); }, "not a whole number"},
    {"cut before the catalog", [](std::string& f) { f.resize(2 * kPage); }, "too short to hold a catalog"},
    {"usage map starting past the end", [](std::string& f) { Put32(f, MapRowAt(f) + 1, 100000); },
     "beyond the end of the file"},
    {"usage map naming main's definition page",
     [](std::string& f) { f[MapRowAt(f) + 5] = static_cast<char>(f[MapRowAt(f) + 5] | 1 << kMainPage); },
     "page 4, named by the usage map, is no data page"},
    {"usage map naming the catalog's data page",
     [](std::string& f) { f[MapRowAt(f) + 5] = static_cast<char>(f[MapRowAt(f) + 5] | 1 << kCatalogRows); },
     "page 3, named by the usage map, is no data page of the table defined on page 4"},
    {"usage map of an unknown type", [](std::string& f) { f[MapRowAt(f)] = 7; }, "unknown type"},
    {"usage map pointing to a missing row", [](std::string& f) { Put32(f, PageAt(kMainPage) + 55, kMapPage << 8 | 200); },
     "has no row 200"},
    {"usage map pointing past the file", [](std::string& f) { Put32(f, PageAt(kMainPage) + 55, 5000u << 8); },
     "beyond the end of the file"},
    {"data page turned into an index page", [](std::string& f) { f[PageAt(kFirstDataPage + 1)] = 0x03; },
     "is no data page"},
    {"data page of another table", [](std::string& f) { Put32(f, PageAt(kFirstDataPage + 2) + 4, kCatalogPage); },
     "is no data page of the table defined on page 4"},
    {"row offset past its page", [](std::string& f) { Put16(f, SlotAt(kFirstDataPage, 3), 0x1FFF); },
     "lies outside its page"},
    {"row offset inside the slot table", [](std::string& f) { Put16(f, SlotAt(kFirstDataPage, 0), 16); },
     "lies outside its page"},
    {"row count larger than the page", [](std::string& f) { Put16(f, PageAt(kFirstDataPage) + 12, 3000); },
     "more than the page holds"},
    {"moved row pointing to itself",
     [](std::string& f) {
         // 0x4000 marks the slot as a pointer to a moved row. Or-ing it in keeps the offset in the
         // low bits, so the pointer is written where the row stood.
         Put16(f, SlotAt(kFirstDataPage, 0), Get16(f, SlotAt(kFirstDataPage, 0)) | 0x4000);
         // A row pointer has the row number in its low byte and the page number above it; this one
         // leads back to the very slot it is read from.
         Put32(f, RowAt(f, kFirstDataPage, 0), kFirstDataPage << 8 | 0);
     },
     "a loop"},
    {"two moved rows pointing to each other",
     [](std::string& f) {
         for (std::size_t slot : {0, 1}) {
             Put16(f, SlotAt(kFirstDataPage, slot), Get16(f, SlotAt(kFirstDataPage, slot)) | 0x4000);
             // Slot 0 points to row 1 and slot 1 to row 0, so neither points to itself and the
             // loop shows only after two steps.
             Put32(f, RowAt(f, kFirstDataPage, slot), static_cast<std::uint32_t>(kFirstDataPage << 8 | (1 - slot)));
         }
     },
     "a loop"},
    {"moved row pointing past the file",
     [](std::string& f) {
         Put16(f, SlotAt(kFirstDataPage, 0), Get16(f, SlotAt(kFirstDataPage, 0)) | 0x4000);
         Put32(f, RowAt(f, kFirstDataPage, 0), 70000u << 8);
     },
     "beyond the end of the file"},
    {"moved row pointing to the catalog's rows",
     [](std::string& f) {
         Put16(f, SlotAt(kFirstDataPage, 0), Get16(f, SlotAt(kFirstDataPage, 0)) | 0x4000);
         // Page 3 exists and is a data page, so a check against the file's size would let this
         // pointer through; what gives it away is the page's owner.
         Put32(f, RowAt(f, kFirstDataPage, 0), kCatalogRows << 8);
     },
     "no data page of the table defined on page 4"},
    {"absurd column count", [](std::string& f) { Put16(f, PageAt(kMainPage) + 45, 0xFFFF); }, "gives 65535 columns"},
    {"no columns", [](std::string& f) { Put16(f, PageAt(kMainPage) + 45, 0); }, "gives 0 columns"},
    {"more columns than the page holds", [](std::string& f) { Put16(f, PageAt(kMainPage) + 45, 200); },
     "than its pages hold"},
    {"absurd index count", [](std::string& f) { Put32(f, PageAt(kMainPage) + 51, 0x7FFFFFFF); }, "than its pages hold"},
    {"table definition continuing into itself", [](std::string& f) { Put32(f, PageAt(kMainPage) + 4, kMainPage); },
     "in a cycle"},
    {"table definition continuing into a data page", [](std::string& f) { Put32(f, PageAt(kMainPage) + 4, kFirstDataPage); },
     "is not one"},
    {"catalog definition page that is none", [](std::string& f) { f[PageAt(kCatalogPage)] = 0x01; },
     "page 2 is not a table definition"},
    {"catalog naming main's definition past the file",
     [](std::string& f) { Put32(f, RowAt(f, kCatalogRows, 1) + 2, 90000); }, "beyond the end of the file"},
    {"column name longer than the definition", [](std::string& f) { Put16(f, PageAt(kMainPage) + 63 + 2 * 25, 0xF000); },
     "a column name"},
    {"variable value offset past its row",
     [](std::string& f) {
         // The row's last bytes: end offset, two start offsets, their count, the null mask.
         const std::size_t end = PageAt(kFirstDataPage) + kPage;
         // Rows are stacked from the page's end downwards, so row 0 ends with the page. In a page
         // of 4096 bytes the null mask is byte 4095, the count starts at 4093 and the start offset
         // next to it at 4091.
         Put16(f, end - 1 - 2 - 2, 0x0FFF);
     },
     "outside its row"},
    {"variable value count beyond the row", [](std::string& f) { Put16(f, PageAt(kFirstDataPage) + kPage - 3, 0x0FFF); },
     "too short for its table of offsets"},
    {"odd-length text", [](std::string& f) {
         const std::size_t end = PageAt(kFirstDataPage) + kPage;
         // Moving a border between values by one byte makes a length odd, which uncompressed text
         // of two bytes a unit cannot have. Compressed text takes one byte a character and could
         // be odd, so the case depends on Chinese in this row.
         Put16(f, end - 1 - 2 - 2, Get16(f, end - 1 - 2 - 2) + 1);  // cn one byte longer, uncompressed Chinese
     },
     "odd number of bytes"},
};

class JetDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(JetDamageTest, IsAClearErrorNamingTheFile) {
    TempAppDir dir;
    std::string file = SoundFile(dir);
    GetParam().apply(file);
    // SoundFile has already left the undamaged file at this path; without this write the reader
    // would see that one.
    testing::WriteFileBytes(dir.dictionary(), file);
    // Just FileError is caught here: an exception of another type leaves the test body and
    // GoogleTest reports it as a failure.
    try {
        ReadRows(dir.dictionary());
        FAIL() << "a damaged file opened";
    } catch (const FileError& e) {
        EXPECT_EQ(e.code(), FileErrorCode::NotADictionary) << e.what();
        EXPECT_EQ(e.path(), dir.dictionary());
        // Ties the case to its own check. If another check refuses the file first, the code and
        // path still match but the reason does not.
        EXPECT_NE(e.reason().find(GetParam().reason), std::string::npos) << e.reason();
    }
}

// GoogleTest takes only letters, digits and underscores in a case name, so "odd-length text"
// becomes odd_length_text. Names must stay unique after this: two that differ only in punctuation
// would collide.
std::string CaseName(const ::testing::TestParamInfo<Damage>& info) {
    std::string name;
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// The prefix makes this suite Cases/JetDamageTest, apart from the plain JetDamageTest suite of the
// TESTs below. GoogleTest does not allow TESTs and a fixture class to share one suite name.
INSTANTIATE_TEST_SUITE_P(Cases, JetDamageTest, ::testing::ValuesIn(kDamages), CaseName);

TEST(JetDamageTest, ATableDefinitionRunningOverTooManyPagesIsAClearError) {
    TempAppDir dir;
    std::vector<StoredRow> rows;
    for (int i = 0; i < 9000; ++i)
        rows.push_back({u"轴承" + FromUtf8(std::to_string(i)), u"bearing " + FromUtf8(std::to_string(i))});
    JetDictionaryWriter::Write(dir.dictionary(), rows);
    std::string file = testing::ReadFileBytes(dir.dictionary());
    const std::size_t pages = file.size() / kPage;
    // Ensures at least 71 pages for the chain after main's own; with fewer rows the reader's limit
    // might not be reached.
    ASSERT_GT(pages, kFirstDataPage + 70);
    // main's definition continues through every data page, each a definition page in turn.
    Put32(file, PageAt(kMainPage) + 4, kFirstDataPage);
    // The chain runs straight on and ends with 0: of 80 pages, page 78 names 79 and page 79 names
    // none. No page comes twice, so a check for cycles finds nothing and the limit on length has
    // to act. The type byte 0x02 is needed too, or the first link would be refused as no
    // definition page.
    for (std::size_t page = kFirstDataPage; page < pages; ++page) {
        file[PageAt(page)] = 0x02;
        Put32(file, PageAt(page) + 4, static_cast<std::uint32_t>(page + 1 < pages ? page + 1 : 0));
    }
    testing::WriteFileBytes(dir.dictionary(), file);
    try {
        ReadRows(dir.dictionary());
        FAIL() << "opened";
    } catch (const FileError& e) {
        EXPECT_EQ(e.code(), FileErrorCode::NotADictionary);
        EXPECT_NE(e.reason().find("continues over more than"), std::string::npos) << e.reason();
    }
}

// The Access 97 dictionary of the shared fixtures (Jet 3: one-byte row offsets and jump
// tables), cut short and with every third byte flipped in turn.
TEST(JetDamageTest, Jet3FilesCutOrFlippedGiveAnAnswerOrAClearError) {
    const std::filesystem::path fixture = std::filesystem::path(TORVANE_SHARED_FIXTURES) / "access97-dict.mdb";
    TORVANE_REQUIRE_OR_SKIP(std::filesystem::exists(fixture), "the shared fixture " << fixture << " is not beside the project");
    const std::string sound = testing::ReadFileBytes(fixture);
    TempAppDir dir;
    // Jet 3 pages are 2048 bytes: the first cut removes one whole page, the second ends inside a
    // page. Neither may open, unlike the flips below.
    for (const std::size_t cut : {std::size_t{2048}, std::size_t{1000}}) {
        testing::WriteFileBytes(dir.dictionary(), sound.substr(0, sound.size() - cut));
        try {
            ReadRows(dir.dictionary());
            ADD_FAILURE() << "a file cut " << cut << " bytes short opened";
        } catch (const FileError& e) {
            EXPECT_EQ(e.code(), FileErrorCode::NotADictionary) << e.what();
        }
    }
    for (std::size_t at = 0; at < sound.size(); at += 3) {
        std::string copy = sound;
        // Inverting all eight bits changes the byte whatever it held, 0x01 to 0xFE for instance.
        // Each flip starts from a new copy of the sound file, so damage does not add up.
        copy[at] = static_cast<char>(copy[at] ^ 0xFF);
        testing::WriteFileBytes(dir.dictionary(), copy);
        try {
            ReadRows(dir.dictionary());
        } catch (const FileError& e) {
            EXPECT_FALSE(e.reason().empty()) << "byte " << at;
        }
    }
}

// A flipped byte anywhere in a sound file, a cut at every page boundary, and the files
// that once made a reader crash or hang (kept in the corpus): each gives an answer or a
// clear error.
TEST(JetDamageTest, AnyByteFlippedCutOrReplayedGivesAnAnswerOrAClearError) {
    TempAppDir dir;
    const std::string sound = SoundFile(dir);
    std::vector<std::string> damaged;
    // Steps of half a page give the empty file, cuts at page boundaries and cuts in the middle of
    // pages.
    for (std::size_t size = 0; size < sound.size(); size += kPage / 2)
        damaged.push_back(sound.substr(0, size));
    // 7 shares no factor with the page size, so flips fall on other offsets from page to page:
    // 4095 in the first page, then 4102, which is byte 6 of the second. Each case keeps a full
    // copy, so memory grows with the square of the sound file's size.
    for (std::size_t at = 0; at < sound.size(); at += 7) {
        std::string copy = sound;
        copy[at] = static_cast<char>(copy[at] ^ 0xFF);
        damaged.push_back(copy);
    }
    // Cases from this number on come from the corpus, which helps to trace a failing "case"
    // number. The check after the loop keeps an empty corpus directory from passing unnoticed.
    const std::size_t replayed = damaged.size();
    ASSERT_TRUE(std::filesystem::is_directory(TORVANE_JET_CORPUS));
    for (const auto& entry : std::filesystem::directory_iterator(TORVANE_JET_CORPUS))
        damaged.push_back(testing::ReadFileBytes(entry.path()));
    ASSERT_GT(damaged.size(), replayed);

    for (std::size_t i = 0; i < damaged.size(); ++i) {
        testing::WriteFileBytes(dir.dictionary(), damaged[i]);
        try {
            // Goes through the store's search instead of a plain read of the rows, and fetches Cn
            // as well, a column the search does not look in. Store and cursor end with the try
            // block, before the next case overwrites the file.
            DictionaryStore store = DictionaryStore::Open(dir.dictionary());
            for (auto cursor = store.FindEntries(Column::En, EncodeText(u"ar", ShiftOffset)); !cursor->Eof(); cursor->MoveNext())
                (void)cursor->FieldValue(Column::Cn);
        } catch (const FileError& e) {
            EXPECT_FALSE(e.reason().empty()) << "case " << i;
        }
    }
}

}  // namespace
}  // namespace torvane
