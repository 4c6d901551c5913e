// Access files read by our Jet reader, against mdbtools' mdb-export as the oracle: the
// Jet 4 files our writer makes, the Access 97 (Jet 3) dictionaries of the shared fixtures
// with their clear texts, and real files made by Access.
#include <gtest/gtest.h>

#include <fstream>

#include "lookup/store/DictionaryStore.h"
#include "lookup/store/jet/JetDictionary.h"
#include "lookup/store/jet/JetDictionaryWriter.h"
#include "lookup/FileError.h"
#include "MdbTools.h"
#include "lookup/codec/ShiftOffset.h"
#include "TempAppDir.h"
#include "lookup/codec/Utf.h"

namespace torvane {
namespace {

using testing::TempAppDir;
using Records = std::vector<StoredRow>;

const std::filesystem::path kFixtures = TORVANE_SHARED_FIXTURES;

// Rows that exercise the text forms: compressible, Chinese, a character whose low byte
// is 0 (一 is U+4E00), one starting with U+FEFF, the longest value, NULL and empty.
const std::vector<StoredRow> kRows = {
    {u"轴承", u"bearing"},
    {u"一", u"one"},
    {u"\uFEFF标记", u"mark"},
    {std::u16string(255, u'长'), std::u16string(255, u'x')},
    {u"空值", std::nullopt},
    {std::u16string(), u"empty cn"},
    {u"é café", u"ÿ\u00A0"},
    {std::nullopt, std::u16string()},
};

// Rows enough for many pages, with NULLs, empty texts and texts of 255 units among them.
std::vector<StoredRow> ManyRows(int count) {
    std::vector<StoredRow> rows;
    for (int i = 0; i < count; ++i) {
        const std::u16string n = FromUtf8(std::to_string(i));
        StoredRow row{u"词" + n, u"term " + n};
        if (i % 97 == 5)
            row.cn.reset();
        if (i % 89 == 7)
            row.en = u"";
        if (i % 101 == 3)
            row.cn = std::u16string(255 - n.size(), u'齿') + n;
        if (i % 103 == 9)
            row.en = std::u16string(255 - n.size(), u'q') + n;
        rows.push_back(row);
    }
    return rows;
}

Records ReadAll(const std::filesystem::path& path, JetLayout layout = {}) {
    JetDictionary table(path, DictionaryFormat::Unknown, std::move(layout));
    Records records;
    for (auto cursor = table.AllEntries(); !cursor->Eof(); cursor->MoveNext())
        records.push_back({cursor->FieldValue(Column::Cn), cursor->FieldValue(Column::En)});
    return records;
}

// Our texts against mdb-export's columns named cn and en, row by row; mdb-export shows
// a NULL as an empty field.
void ExpectSameAsMdbExport(const std::filesystem::path& path, const JetLayout& layout, const Records& records) {
    const auto exported = testing::MdbExport(path, layout.table);
    TORVANE_REQUIRE_MDB_EXPORT_OR_SKIP(exported.has_value());
    const auto column = [&](const std::string& name) {
        // Column names compare as Jet compares them, ASCII letters folded.
        auto fold = [](std::string text) {
            for (char& c : text)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        };
        const auto at = std::find_if(exported->header.begin(), exported->header.end(),
                                     [&](const std::string& header) { return fold(header) == fold(name); });
        EXPECT_NE(at, exported->header.end()) << name;
        return static_cast<std::size_t>(at - exported->header.begin());
    };
    const std::size_t cn = column(layout.cn), en = column(layout.en);
    ASSERT_EQ(records.size(), exported->rows.size()) << path << " " << layout.table;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const auto& row = exported->rows[i];
        ASSERT_GT(row.size(), std::max(cn, en)) << "row " << i + 1;
        EXPECT_EQ(ToUtf8(records[i].cn.value_or(u"")), row[cn]) << layout.table << " row " << i + 1;
        EXPECT_EQ(ToUtf8(records[i].en.value_or(u"")), row[en]) << layout.table << " row " << i + 1;
    }
}

void ExpectRows(const Records& records, const std::vector<StoredRow>& rows) {
    ASSERT_EQ(records.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(records[i].cn, rows[i].cn) << "row " << i + 1;
        EXPECT_EQ(records[i].en, rows[i].en) << "row " << i + 1;
    }
}

TEST(JetTest, OurFilesReadBackAsWrittenAndAsMdbExportReadsThem) {
    const std::vector<std::vector<StoredRow>> cases = {kRows, ManyRows(20000), {}};
    for (const auto& rows : cases) {
        TempAppDir dir;
        JetDictionaryWriter::Write(dir.dictionary(), rows);
        const Records records = ReadAll(dir.dictionary());
        ExpectRows(records, rows);
        if (!rows.empty())
            ExpectSameAsMdbExport(dir.dictionary(), {}, records);
    }
}

TEST(JetTest, TheStoreOpensOurFilesAsJet4) {
    TempAppDir dir;
    JetDictionaryWriter::Write(dir.dictionary(), kRows);
    EXPECT_EQ(DictionaryStore::Open(dir.dictionary()).FormatName(), "Access database (Jet 4)");
}

TEST(JetTest, MdbtoolsSeesOurTable) {
    TempAppDir dir;
    JetDictionaryWriter::Write(dir.dictionary(), kRows);
    const auto exported = testing::MdbExport(dir.dictionary(), "main");
    TORVANE_REQUIRE_MDB_EXPORT_OR_SKIP(exported.has_value());
    EXPECT_EQ(exported->header, (std::vector<std::string>{"cn", "en"}));
}

TEST(JetTest, ValuesJetCannotHoldAreRefusedWithTheirRow) {
    TempAppDir dir;
    const std::vector<std::vector<StoredRow>> refused = {
        {{u"ok", u"ok"}, {u"ok", std::u16string(256, u'x')}},
        {{std::u16string(u"a\0b", 3), u"nul"}},
    };
    for (const auto& rows : refused) {
        try {
            JetDictionaryWriter::Write(dir.dictionary(), rows);
            ADD_FAILURE() << "a value Jet cannot hold was written";
        } catch (const FileError& e) {
            EXPECT_EQ(e.code(), FileErrorCode::DictionaryWriteFailed);
            EXPECT_NE(e.reason().find("row " + std::to_string(rows.size())), std::string::npos) << e.reason();
        }
        EXPECT_FALSE(std::filesystem::exists(dir.dictionary())) << "nothing half-written is left";
    }
}

// The clear texts of a fixture dictionary: cn TAB en a line, \N for a NULL.
std::vector<ClearRow> ReadTsv(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<ClearRow> rows;
    auto field = [](const std::string& text) {
        return text == "\\N" ? std::nullopt : std::optional<std::u16string>(FromUtf8(text));
    };
    for (std::string line; std::getline(in, line);) {
        const std::size_t tab = line.find('\t');
        rows.push_back({field(line.substr(0, tab)), field(tab == std::string::npos ? "" : line.substr(tab + 1))});
    }
    return rows;
}

class JetAccess97DictionaryTest : public ::testing::TestWithParam<const char*> {};

TEST_P(JetAccess97DictionaryTest, ReadsAsMdbExportAndDecodesToItsClearTexts) {
    const std::filesystem::path file = kFixtures / (std::string(GetParam()) + ".mdb");
    TORVANE_REQUIRE_OR_SKIP(std::filesystem::exists(file), "the shared fixture " << file << " is not beside the project");
    DictionaryStore store = DictionaryStore::Open(file);
    EXPECT_EQ(store.FormatName(), "Access database (Jet 3)");
    Records records;
    for (auto cursor = store.AllEntries(); !cursor->Eof(); cursor->MoveNext())
        records.push_back({cursor->FieldValue(Column::Cn), cursor->FieldValue(Column::En)});
    const auto clear = ReadTsv(kFixtures / (std::string(GetParam()) + ".tsv"));
    ASSERT_EQ(records.size(), clear.size());
    for (std::size_t i = 0; i < clear.size(); ++i) {
        const ClearRow decoded = DecodeRow(records[i], ShiftOffset);
        EXPECT_EQ(decoded.cn, clear[i].cn) << "line " << i + 1;
        EXPECT_EQ(decoded.en, clear[i].en) << "line " << i + 1;
    }
    ExpectSameAsMdbExport(file, {}, records);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, JetAccess97DictionaryTest, ::testing::Values("access97-dict", "access97-dict-large"));

// Tables of the real Access files, each with two of its Text columns (of plain ASCII
// texts: Northwind's code page is 1252, while Jet 3 text is read as code page 936).
struct RealTable {
    const char* file;
    JetLayout layout;
};

// Test lists name a case by its table.
void PrintTo(const RealTable& c, std::ostream* os) { *os << c.file << ':' << c.layout.table; }

class JetRealFileTest : public ::testing::TestWithParam<RealTable> {};

TEST_P(JetRealFileTest, TheCatalogFindsTheTableAndItsTextReadsAsMdbExport) {
    const std::filesystem::path file = kFixtures / GetParam().file;
    TORVANE_REQUIRE_OR_SKIP(std::filesystem::exists(file), "the shared fixture " << file << " is not beside the project");
    const JetLayout& layout = GetParam().layout;
    const Records records = ReadAll(file, layout);
    ASSERT_FALSE(records.empty());
    ExpectSameAsMdbExport(file, layout, records);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, JetRealFileTest,
    ::testing::Values(RealTable{"access97-northwind.mdb", {"Shippers", "CompanyName", "Phone"}},
                      RealTable{"access97-northwind.mdb", {"orders", "CustomerID", "SHIPCOUNTRY"}},
                      RealTable{"access97-northwind.mdb", {"Customers", "CustomerID", "Phone"}},
                      RealTable{"access97-northwind.mdb", {"Employees", "LastName", "Title"}},
                      RealTable{"access97-northwind.mdb", {"Suppliers", "Phone", "Fax"}},
                      RealTable{"access97-northwind.mdb", {"Products", "QuantityPerUnit", "QuantityPerUnit"}},
                      RealTable{"access97-northwind.mdb", {"Categories", "CategoryName", "CategoryName"}},
                      RealTable{"access-jet4-datetest.mdb", {"DateTest", "ShortTextCol", "ShortTextCol"}}));

// Opening a real file as a dictionary: the error the store gives, naming the file.
struct RealFileError {
    const char* file;
    JetLayout layout;
    FileErrorCode code;
};

void PrintTo(const RealFileError& c, std::ostream* os) { *os << c.file << ':' << c.layout.table; }

class JetRealFileErrorTest : public ::testing::TestWithParam<RealFileError> {};

TEST_P(JetRealFileErrorTest, IsAClearError) {
    const std::filesystem::path file = kFixtures / GetParam().file;
    TORVANE_REQUIRE_OR_SKIP(std::filesystem::exists(file), "the shared fixture " << file << " is not beside the project");
    try {
        ReadAll(file, GetParam().layout);
        FAIL() << "opened";
    } catch (const FileError& e) {
        EXPECT_EQ(e.code(), GetParam().code) << e.what();
        EXPECT_EQ(e.path(), file);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, JetRealFileErrorTest,
    ::testing::Values(RealFileError{"access-jet4-datetest.mdb", {}, FileErrorCode::NoMainTable},
                      RealFileError{"access97-northwind.mdb", {}, FileErrorCode::NoMainTable},
                      // Found in the catalog, but with no Text column cn.
                      RealFileError{"access97-northwind.mdb", {"Order Details", "cn", "en"}, FileErrorCode::NoColumn},
                      // A Memo column is no Text column.
                      RealFileError{"access-jet4-datetest.mdb", {"DateTest", "LongTextCol", "ShortTextCol"},
                                    FileErrorCode::NotADictionary}));

}  // namespace
}  // namespace torvane
