// Access (Jet 4) files: the ones our writer makes, read back by our reader and by
// mdbtools' own tools, and a real file made by Access.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "Codec.h"
#include "DictionaryStore.h"
#include "JetDictionary.h"
#include "JetDictionaryWriter.h"
#include "LookupError.h"
#include "ShiftOffset.h"
#include "TempAppDir.h"
#include "Utf.h"

namespace torvane {
namespace {

using testing::TempAppDir;

// What a command prints, or nullopt when it cannot run.
std::optional<std::string> Output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get()))
        out.append(buffer, n);
    return out;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Rows that exercise the text forms: compressible, Chinese, a character whose low byte
// is 0 (一 is U+4E00), one starting with U+FEFF, the longest value, NULL and empty.
const std::vector<JetDictionaryWriter::Row> kRows = {
    {u"轴承", u"bearing"},
    {u"一", u"one"},
    {u"\uFEFF标记", u"mark"},
    {std::u16string(255, u'长'), std::u16string(255, u'x')},
    {u"空值", std::nullopt},
    {std::u16string(), u"empty cn"},
    {u"é café", u"ÿ\u00A0"},
};

std::vector<JetDictionary::Record> ReadAll(const std::filesystem::path& path) {
    DictionaryStore store = DictionaryStore::Open(path);
    std::vector<JetDictionary::Record> records;
    for (auto cursor = store.AllEntries(); !cursor->Eof(); cursor->MoveNext())
        records.push_back({cursor->FieldValue(Column::Cn), cursor->FieldValue(Column::En)});
    return records;
}

TEST(JetTest, OurReaderGivesBackEveryStoredTextNullsAndOrderIncluded) {
    TempAppDir dir;
    JetDictionaryWriter::Write(dir.dictionary(), kRows);
    const auto records = ReadAll(dir.dictionary());
    ASSERT_EQ(records.size(), kRows.size());
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        EXPECT_EQ(records[i].cn, kRows[i].cn) << "row " << i + 1;
        EXPECT_EQ(records[i].en, kRows[i].en) << "row " << i + 1;
    }
}

TEST(JetTest, ManyPagesKeepTheirOrder) {
    TempAppDir dir;
    std::vector<JetDictionaryWriter::Row> rows;
    for (int i = 0; i < 20000; ++i)
        rows.push_back({u"词" + FromUtf8(std::to_string(i)), u"term " + FromUtf8(std::to_string(i))});
    JetDictionaryWriter::Write(dir.dictionary(), rows);
    const auto records = ReadAll(dir.dictionary());
    ASSERT_EQ(records.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); i += 997)
        EXPECT_EQ(records[i].en, rows[i].en);
    EXPECT_EQ(records.back().cn, rows.back().cn);
}

TEST(JetTest, MdbtoolsReadsOurFiles) {
    TempAppDir dir;
    JetDictionaryWriter::Write(dir.dictionary(), {{u"轴承", u"bearing"}, {u"主轴", std::nullopt}, {u"一", u"one"}});
    const auto version = Output("mdb-ver " + Quoted(dir.dictionary()) + " 2>/dev/null");
    if (!version)
        GTEST_SKIP() << "mdbtools is not installed";
    EXPECT_EQ(*version, "JET4\n");
    const std::string schema = Output("mdb-schema " + Quoted(dir.dictionary()) + " 2>/dev/null").value_or("");
    EXPECT_NE(schema.find("CREATE TABLE [main]"), std::string::npos) << schema;
    EXPECT_NE(schema.find("[cn]\t\t\tText (255)"), std::string::npos) << schema;
    EXPECT_NE(schema.find("[en]\t\t\tText (255)"), std::string::npos) << schema;
    EXPECT_EQ(Output("mdb-export " + Quoted(dir.dictionary()) + " main 2>/dev/null").value_or(""),
              "cn,en\n\"轴承\",\"bearing\"\n\"主轴\",\n\"一\",\"one\"\n");
}

TEST(JetTest, ValuesJetCannotHoldAreRefusedWithTheirRow) {
    TempAppDir dir;
    const std::vector<std::vector<JetDictionaryWriter::Row>> refused = {
        {{u"ok", u"ok"}, {u"ok", std::u16string(256, u'x')}},
        {{std::u16string(u"a\0b", 3), u"nul"}},
    };
    for (const auto& rows : refused) {
        try {
            JetDictionaryWriter::Write(dir.dictionary(), rows);
            ADD_FAILURE() << "a value Jet cannot hold was written";
        } catch (const LookupError& e) {
            EXPECT_EQ(e.code(), LookupErrorCode::DictionaryWriteFailed);
            EXPECT_NE(e.reason().find("row " + std::to_string(rows.size())), std::string::npos) << e.reason();
        }
        EXPECT_FALSE(std::filesystem::exists(dir.dictionary())) << "nothing half-written is left";
    }
}

const std::filesystem::path kAccessFile = TORVANE_SHARED_FIXTURES "/access-jet4-datetest.mdb";

TEST(JetTest, ARealAccessFileWithoutMainIsAClearError) {
    if (!std::filesystem::exists(kAccessFile))
        GTEST_SKIP() << "the shared fixture " << kAccessFile << " is not beside the project";
    try {
        DictionaryStore::Open(kAccessFile);
        FAIL() << "a file without table main opened";
    } catch (const LookupError& e) {
        EXPECT_EQ(e.code(), LookupErrorCode::NoMainTable);
        EXPECT_EQ(e.path(), kAccessFile);
    }
}

TEST(JetTest, ARealAccessFilesTextColumnsReadAsMdbExportShowsThem) {
    if (!std::filesystem::exists(kAccessFile))
        GTEST_SKIP() << "the shared fixture " << kAccessFile << " is not beside the project";
    const auto exported = Output("mdb-export -H -d '|' -R '#END#' -Q " + Quoted(kAccessFile) + " DateTest 2>/dev/null");
    if (!exported || exported->empty())
        GTEST_SKIP() << "mdbtools is not installed";
    JetDictionary table(kAccessFile, DictionaryFormat::Jet4, {"DateTest", "LongTextCol", "ShortTextCol"});
    std::string read;
    for (auto cursor = table.AllEntries(); !cursor->Eof(); cursor->MoveNext()) {
        std::string line;
        for (const Column column : {Column::Cn, Column::En})
            line += (line.empty() ? "" : "|") + ToUtf8(cursor->FieldValue(column).value_or(u""));
        read += line + "#END#";
    }
    std::string expected;  // the last two of mdb-export's columns
    for (std::size_t start = 0, end; (end = exported->find("#END#", start)) != std::string::npos; start = end + 5) {
        const std::string line = exported->substr(start, end - start);
        std::size_t cut = line.rfind('|');
        cut = line.rfind('|', cut - 1);
        expected += line.substr(cut + 1) + "#END#";
    }
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read, expected);
}

// Files that once made a reader crash or hang, and damaged copies of a sound file:
// each must give an answer or a clear error.
TEST(JetTest, DamagedFilesGiveAnAnswerOrAClearError) {
    TempAppDir dir;
    JetDictionaryWriter::Write(dir.dictionary(), kRows);
    const std::string sound = testing::ReadFileBytes(dir.dictionary());
    std::vector<std::string> damaged;
    for (const std::size_t size : {std::size_t{100}, std::size_t{4096}, std::size_t{3 * 4096}, sound.size() - 1})
        damaged.push_back(sound.substr(0, size));
    for (std::size_t at = 0; at < sound.size(); at += 4096 / 8) {  // a flipped byte in every part of every page
        std::string copy = sound;
        copy[at + 63] = static_cast<char>(copy[at + 63] ^ 0xFF);
        damaged.push_back(copy);
        copy = sound;
        copy[at + 55 % 4096] = static_cast<char>(0x7F);
        damaged.push_back(copy);
    }
    if (std::filesystem::is_directory(TORVANE_JET_CORPUS))
        for (const auto& entry : std::filesystem::directory_iterator(TORVANE_JET_CORPUS))
            damaged.push_back(testing::ReadFileBytes(entry.path()));

    for (std::size_t i = 0; i < damaged.size(); ++i) {
        testing::WriteFileBytes(dir.dictionary(), damaged[i]);
        try {
            DictionaryStore store = DictionaryStore::Open(dir.dictionary());
            for (auto cursor = store.FindEntries(Column::En, EncodeText(u"ar", ShiftOffset)); !cursor->Eof(); cursor->MoveNext())
                (void)cursor->FieldValue(Column::Cn);
        } catch (const LookupError& e) {
            EXPECT_FALSE(e.reason().empty()) << "case " << i;
        }
    }
}

}  // namespace
}  // namespace torvane
