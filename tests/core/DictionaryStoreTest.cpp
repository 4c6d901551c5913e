/*
 * Checks that a dictionary store finds exactly the records whose clear text holds a keyword,
 * whatever kind of file it reads, and that bad files end in a typed FileError. Tests write a
 * dictionary into a temporary folder, sometimes alter it through SQLite directly, then open a
 * store and compare what its cursor yields. Keywords are encoded with ShiftOffset before the
 * lookup, and results are decoded for comparison or compared as stored. Indexed files are held
 * against a plain scan of table main, which serves as the reference answer, also after outside
 * edits and damage.
 */
#include <gtest/gtest.h>

#include <random>

#include <sqlite3.h>

#include "lookup/codec/Codec.h"
#include "lookup/store/DictionaryStore.h"
#include "lookup/FileError.h"
#include "lookup/codec/ShiftOffset.h"
#include "lookup/store/StoredTextMatch.h"
#include "TempAppDir.h"
#include "lookup/codec/Utf.h"

namespace torvane {
namespace {

using testing::TempAppDir;

// Expected results follow the order of these rows, so moving a row changes them. A missing value
// and an empty one are separate rows, because an empty keyword must find the second but not the
// first. A row without cn shows up as "NULL" in the results.
const std::vector<ClearRow> kRows = {
    {u"轴承", u"bearing"},
    {u"滚动轴承", u"rolling bearing"},
    {u"撇号", u"o'clock"},
    {u"百分比", u"100% load"},
    {u"下划线", u"snake_case"},
    {u"方括号", u"[a-z] range"},
    {u"反斜杠", u"back\\slash"},
    {u"空值", std::nullopt},
    {std::nullopt, u"orphan bearing"},
    {u"空串", u""},
    {u"大写", u"SHRINK HOUSING"},
    {u"T形槽", u"slot"},
    {u"重音", u"Épure"},
    {u"铝", u"aluminum"},
};

// Clear cn texts of the records found, in the order the store yields them ("NULL" for none).
std::vector<std::u16string> FoundCn(DictionaryStore& store, Column column, std::u16string_view clearKeyword) {
    std::vector<std::u16string> found;
    // The store is given the keyword in encoded form, the form in which the file holds its texts.
    // The cursor starts on the first record, so Eof is tested before anything is read.
    auto cursor = store.FindEntries(column, EncodeText(clearKeyword, ShiftOffset));
    for (; !cursor->Eof(); cursor->MoveNext()) {
        const auto cn = cursor->FieldValue(Column::Cn);
        EXPECT_EQ(cn, cursor->FieldValue(Column::Cn)) << "reading a field twice gives the same value";
        found.push_back(cn ? DecodeText(*cn, ShiftOffset) : u"NULL");
    }
    return found;
}

struct QueryCase {
    const char* name;
    Column column;
    std::u16string keyword;
    std::vector<std::u16string> found;
};

// Test lists name a case by its name.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

// Every kind of dictionary file must answer every query alike.
class DictionaryStoreQueryTest : public ::testing::TestWithParam<std::tuple<testing::DictionaryKind, QueryCase>> {};

// Each combination writes its own file in its own folder, so no case depends on another having run
// before it.
TEST_P(DictionaryStoreQueryTest, FindsExactlyTheRecordsHoldingTheKeyword) {
    const auto& [kind, query] = GetParam();
    TempAppDir dir;
    dir.WriteDictionary(kRows, kind);
    DictionaryStore store = DictionaryStore::Open(dir.dictionary());
    EXPECT_EQ(FoundCn(store, query.column, query.keyword), query.found);
}

// Each case lists the cn texts expected, in the order of kRows. Were "%" a LIKE wildcard, it would
// find all values that are not null instead of the one row holding a percent sign. The empty
// keyword finds 13 of the 14 rows, leaving out only the one whose en is null. Case folding covers
// ASCII letters alone, so "ép" does not find "Épure", and fullwidth letters do not find their
// ASCII forms.
const QueryCase kQueries[] = {
        QueryCase{"SubstringInNaturalOrder", Column::En, u"bearing", {u"轴承", u"滚动轴承", u"NULL"}},
        QueryCase{"ChineseColumn", Column::Cn, u"轴承", {u"轴承", u"滚动轴承"}},
        QueryCase{"Apostrophe", Column::En, u"o'c", {u"撇号"}},
        QueryCase{"PercentIsNoWildcard", Column::En, u"0% l", {u"百分比"}},
        QueryCase{"PercentAloneMatchesOnlyPercent", Column::En, u"%", {u"百分比"}},
        QueryCase{"UnderscoreIsNoWildcard", Column::En, u"e_c", {u"下划线"}},
        QueryCase{"UnderscoreMatchesNoOtherCharacter", Column::En, u"g_h", {}},
        QueryCase{"BracketIsItself", Column::En, u"[a-z]", {u"方括号"}},
        QueryCase{"EscapeCharacterIsItself", Column::En, u"k\\s", {u"反斜杠"}},
        QueryCase{"EncodedLettersIgnoreCase", Column::En, u"housing", {u"大写"}},
        QueryCase{"NoMatch", Column::En, u"gearbox", {}},
        // Case is that of the clear letters, whatever the shift made of them.
        QueryCase{"CapitalsFindSmallLetters", Column::En, u"BEARING", {u"轴承", u"滚动轴承", u"NULL"}},
        QueryCase{"CapitalAFindsSmallA", Column::En, u"Alum", {u"铝"}},
        QueryCase{"TwoLettersWithCapitalA", Column::En, u"AL", {u"铝"}},
        QueryCase{"BraceIsNoCapitalBracket", Column::En, u"{a-z", {}},
        // U+0001 encodes to a code 0, which matches only a code 0.
        QueryCase{"CodeZeroIsNoEndOfKeyword", Column::En, u"\x01\x01", {}},
        QueryCase{"CodeZeroAfterALetter", Column::En, u"a\x01", {}},
        QueryCase{"EmptyKeywordMatchesEveryValueButNull", Column::En, u"",
                  {u"轴承", u"滚动轴承", u"撇号", u"百分比", u"下划线", u"方括号", u"反斜杠", u"NULL", u"空串", u"大写", u"T形槽", u"重音", u"铝"}},
        QueryCase{"TwoChineseCharactersWithALetterFoldCase", Column::Cn, u"t形", {u"T形槽"}},
        QueryCase{"TwoChineseCharactersInTheMiddle", Column::Cn, u"形槽", {u"T形槽"}},
        QueryCase{"QuoteInALongKeyword", Column::En, u"o'clock", {u"撇号"}},
        QueryCase{"DoubleQuoteIsNoIndexSyntax", Column::En, u"\"bearing\" OR x", {}},
        QueryCase{"IndexCaseFoldingIsCheckedExactly", Column::En, u"ＢＥＡＲＩＮＧ", {}},
        // Keywords too short for the trigram index.
        QueryCase{"TwoLettersIgnoreCase", Column::En, u"HO", {u"大写"}},
        QueryCase{"OneLetter", Column::En, u"z", {u"方括号"}},
        QueryCase{"TwoCharactersWithAPercent", Column::En, u"0%", {u"百分比"}},
        QueryCase{"TwoCharactersWithAnUnderscore", Column::En, u"e_", {u"下划线"}},
        QueryCase{"TwoCharactersWithTheEscapeCharacter", Column::En, u"k\\", {u"反斜杠"}},
        QueryCase{"AccentedCapitalIsNotFolded", Column::En, u"ép", {}},
        QueryCase{"AccentedCapitalMatchesItself", Column::En, u"Ép", {u"重音"}},
        QueryCase{"FullwidthLettersAreNotFolded", Column::En, u"ｈｏ", {}},
        QueryCase{"OneChineseCharacter", Column::Cn, u"形", {u"T形槽"}},
};

// Combine crosses every query with the three kinds of file, and the test name joins both, so a
// failure shows which format gave the different answer.
INSTANTIATE_TEST_SUITE_P(
    Semantics, DictionaryStoreQueryTest,
    ::testing::Combine(::testing::Values(testing::DictionaryKind::SqliteIndexed, testing::DictionaryKind::SqlitePlain,
                                         testing::DictionaryKind::Jet4),
                       ::testing::ValuesIn(kQueries)),
    [](const auto& info) {
        return testing::KindName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
    });

void ExecSql(const std::filesystem::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, which lets tests build a database with a schema of
    // their own. A path that already holds a database is opened and altered instead.
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
    // Empty SQL is valid here and changes nothing. A failed ASSERT leaves only this helper, not
    // the test that called it.
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Runs insert, a statement with parameters ?1 and ?2, on the file, binding the two clear
// texts encoded as a dictionary stores them: an edit made by another program.
void InsertEncoded(const std::filesystem::path& path, const char* insert, std::u16string_view first, std::u16string_view second) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, insert, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    const std::u16string one = EncodeText(first, ShiftOffset), two = EncodeText(second, ShiftOffset);
    // The length is given in bytes, two for each unit, so the 11 units of "new bearing" make 22.
    // SQLITE_STATIC makes SQLite use the buffers without copying them, so one and two must outlive
    // the statement; both live until after it is finalized.
    sqlite3_bind_text16(stmt, 1, one.data(), static_cast<int>(one.size() * 2), SQLITE_STATIC);
    sqlite3_bind_text16(stmt, 2, two.data(), static_cast<int>(two.size() * 2), SQLITE_STATIC);
    // EXPECT rather than ASSERT, so that the statement is finalized and the file closed even when
    // the step fails.
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Both columns of every record found, in the order the store yields them.
std::vector<StoredRow> Found(DictionaryStore& store, Column column, std::u16string_view clearKeyword) {
    // The values stay encoded, so two stores can be compared on exactly what they hand over, nulls
    // included.
    std::vector<StoredRow> found;
    for (auto cursor = store.FindEntries(column, EncodeText(clearKeyword, ShiftOffset)); !cursor->Eof(); cursor->MoveNext())
        found.push_back({cursor->FieldValue(Column::Cn), cursor->FieldValue(Column::En)});
    return found;
}

// The indexes and packed rows of an indexed file stand in for a scan of table main: for
// every keyword of one or two characters (the packed rows, the pair index) and some of
// three (the trigram index), over texts made of letters in both cases, LIKE's special
// characters, accented and Chinese characters, both files give the same records.
TEST(DictionaryStoreTest, AnIndexedFileFindsWhatAScanOfItsTableFinds) {
    const std::u16string alphabet = u"aAmMb%_\\Éé中文 ";  // m and M stay letters when encoded
    // The fixed seed gives the same rows on every run with the same library, so a failing keyword
    // can be examined again.
    std::mt19937 random(5);
    // One value in 16 is null on average. The others have 0 to 6 units, so empty texts occur too,
    // as do texts shorter than the keywords.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1), length(0, 6), nullChance(0, 15);
    auto text = [&]() -> std::optional<std::u16string> {
        if (nullChance(random) == 0)
            return std::nullopt;
        std::u16string value;
        for (std::size_t n = length(random); n > 0; --n)
            value += alphabet[pick(random)];
        return value;
    };
    std::vector<ClearRow> rows;
    for (int k = 0; k < 3000; ++k)
        rows.push_back({text(), text()});  // past one blob of packed rows
    // Both files receive the same rows in the same order, so any difference between the results
    // comes from how the lookup was answered.
    TempAppDir indexed, plain;
    indexed.WriteDictionary(rows, testing::DictionaryKind::SqliteIndexed);
    plain.WriteDictionary(rows, testing::DictionaryKind::SqlitePlain);
    DictionaryStore fast = DictionaryStore::Open(indexed.dictionary());
    DictionaryStore scan = DictionaryStore::Open(plain.dictionary());

    const std::u16string keywordAlphabet = alphabet + u'\x01';  // encodes to U+0000 with some offsets
    std::vector<std::u16string> keywords;
    // The 14 units give 14 keywords of one unit and 14 * 14 = 196 of two. With the four longer
    // ones added below, that makes 214 keywords for each column.
    for (const char16_t a : keywordAlphabet) {
        keywords.push_back(std::u16string(1, a));
        for (const char16_t b : keywordAlphabet)
            keywords.push_back(std::u16string{a, b});
    }
    keywords.insert(keywords.end(), {u"aAb", u"%_\\", u"中文 ", u"Éé中"});
    for (const Column column : {Column::Cn, Column::En})
        for (const std::u16string& keyword : keywords) {
            // The units are reported as numbers because a keyword may hold a control character or
            // a space, which a failure message would not show.
            std::string units;
            for (const char16_t unit : keyword)
                units += " " + std::to_string(static_cast<int>(unit));
            // Comparing inside ASSERT_TRUE keeps a failure from printing two long lists of encoded
            // rows. The first difference ends the test.
            ASSERT_TRUE(Found(fast, column, keyword) == Found(scan, column, keyword))
                << (column == Column::Cn ? "cn" : "en") << ", keyword units" << units;
        }
}

// Edits of main by another program, seen by its triggers or not: each must send lookups
// to the scan, which finds the row the edit added.
struct UnwatchedEdit {
    const char* name;
    const char* sql;
};

// Test lists name a case by its name.
void PrintTo(const UnwatchedEdit& c, std::ostream* os) { *os << c.name; }

class UnwatchedEditTest : public ::testing::TestWithParam<UnwatchedEdit> {};

TEST_P(UnwatchedEditTest, SendsLookupsToTheScan) {
    TempAppDir dir;
    dir.WriteDictionary({{u"齿轮", u"gear"}, {u"轴承", u"bearing"}});
    // The edit comes before the insert, so the added row arrives in the state the edit left
    // behind, with the triggers in place or without them.
    ExecSql(dir.dictionary(), GetParam().sql);
    InsertEncoded(dir.dictionary(), "INSERT INTO main VALUES (?1, ?2)", u"新轴承", u"new bearing");

    DictionaryStore store = DictionaryStore::Open(dir.dictionary());
    const std::vector<std::u16string> both = {u"轴承", u"新轴承"};
    // Three keywords, because each kind of index is consulted separately: one that failed to
    // notice the edit would miss 新轴承 in its own lookup only.
    EXPECT_EQ(FoundCn(store, Column::En, u"bearing"), both) << "trigram index";
    EXPECT_EQ(FoundCn(store, Column::Cn, u"轴承"), both) << "pair index";
    EXPECT_EQ(FoundCn(store, Column::En, u"ng"), both) << "packed rows";
}

// The first case runs no SQL, so only the insert that follows is an edit, and the triggers see it.
// In SQLite, dropping a table drops its triggers, and renaming it takes them along to the new
// name; after either rebuild the new main therefore has none. ORDER BY en can also give the copied
// rows other rowids than the indexes recorded.
const UnwatchedEdit kUnwatchedEdits[] = {
    {"InsertSeenByTheTriggers", ""},
    {"RebuiltAndRenamed", "CREATE TABLE main2 AS SELECT cn, en FROM main ORDER BY en; DROP TABLE main; ALTER TABLE main2 RENAME TO main"},
    {"RenamedAndCopied", "ALTER TABLE main RENAME TO old; CREATE TABLE main (cn TEXT, en TEXT); INSERT INTO main SELECT cn, en FROM old ORDER BY en"},
    {"InsertTriggerDropped", "DROP TRIGGER main_edited_INSERT"},
    {"AllTriggersDropped", "DROP TRIGGER main_edited_INSERT; DROP TRIGGER main_edited_UPDATE; DROP TRIGGER main_edited_DELETE"},
};

INSTANTIATE_TEST_SUITE_P(Edits, UnwatchedEditTest, ::testing::ValuesIn(kUnwatchedEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DictionaryStoreTest, DamagedPackedRowsAreNotTrusted) {
    TempAppDir dir;
    dir.WriteDictionary({{u"轴承", u"bearing"}});
    // The first four bytes give the length 5, low byte first, and only the byte 41 follows. Table
    // main is not touched, so the record must still be found, with a keyword of the kind that is
    // answered from the packed rows.
    ExecSql(dir.dictionary(), "UPDATE main_packed SET rows = x'0500000041'");  // five bytes promised, one there
    DictionaryStore store = DictionaryStore::Open(dir.dictionary());
    EXPECT_EQ(FoundCn(store, Column::En, u"ng"), std::vector<std::u16string>{u"轴承"});
}

// What a scan of table main gives on the file as it is, read straight through SQLite and
// tested with the stores' own rule: the answer a damaged file must give, if any.
std::optional<std::vector<std::u16string>> ScanOfMain(const std::filesystem::path& path, Column column, std::u16string_view clearKeyword) {
    sqlite3* db = nullptr;
    std::vector<std::u16string> found;
    // Opened read-only, so computing the reference answer cannot alter the damaged file before the
    // store reads it.
    bool sound = sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    sound = sound && sqlite3_prepare_v2(db, "SELECT cn, en FROM main ORDER BY rowid", -1, &stmt, nullptr) == SQLITE_OK;
    // The rule compares UTF-8, the form sqlite3_column_text returns below, so the encoded keyword
    // is converted to UTF-8 as well.
    const StoredTextMatch holds(ToUtf8(EncodeText(clearKeyword, ShiftOffset)));
    int rc = SQLITE_ERROR;
    while (sound && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const int index = column == Column::Cn ? 0 : 1;
        // The text is requested before its byte count, so that the count is that of the UTF-8
        // form. A null value gives a null pointer and never matches, not even for an empty
        // keyword.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, index));
        if (text && holds(std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, index))))) {
            // Asking for UTF-16 can convert the value in place and invalidate the UTF-8 pointer of
            // the same column, so this comes only after the match has been decided.
            const auto* cn = reinterpret_cast<const char16_t*>(sqlite3_column_text16(stmt, 0));
            found.push_back(cn ? DecodeText(cn, ShiftOffset) : u"NULL");
        }
    }
    // Finalizing a null statement does nothing, and a handle must be closed even after a failed
    // open, so both calls run on every path.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // Only SQLITE_DONE means that the scan reached the end of the table. Any other result could
    // leave a partial list, so it counts as no answer.
    if (!sound || rc != SQLITE_DONE)
        return std::nullopt;
    return found;
}

// A byte changed anywhere in an indexed file: every lookup gives what a scan of main
// gives, or a clear error, never a silent subset from a damaged index.
TEST(DictionaryStoreTest, ADamagedFileGivesTheScanOrAnError) {
    std::vector<ClearRow> rows;
    for (int k = 0; k < 3000; ++k)
        rows.push_back({u"轴承" + FromUtf8(std::to_string(k)), u"bearing " + FromUtf8(std::to_string(k))});
    TempAppDir dir;
    dir.WriteDictionary(rows);
    const std::string sound = testing::ReadFileBytes(dir.dictionary());
    std::mt19937 random(11);
    for (int flip = 0; flip < 60; ++flip) {
        // Each round starts from the sound bytes again, so the file never differs from them in
        // more than one bit.
        std::string bytes = sound;
        // Positions start at 100, behind the SQLite file header, so the damage falls on page
        // contents.
        const std::size_t at = std::uniform_int_distribution<std::size_t>(100, bytes.size() - 1)(random);
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        testing::WriteFileBytes(dir.dictionary(), bytes);
        // The keywords cover the trigram index, the pair index and the packed rows. "bearing 12"
        // matches the numbers 12, 120 to 129 and 1200 to 1299, 111 rows in all, so a subset would
        // be noticed.
        for (const auto& [column, keyword] : {std::pair{Column::En, u"bearing 12"}, {Column::Cn, u"轴承"}, {Column::En, u"ng"}}) {
            // Computed from the damaged file, not from the rows written, because a flip inside
            // main itself changes what a correct lookup finds.
            const auto expected = ScanOfMain(dir.dictionary(), column, keyword);
            try {
                DictionaryStore store = DictionaryStore::Open(dir.dictionary());
                const std::vector<std::u16string> found = FoundCn(store, column, keyword);
                // When the scan itself fails, expected is empty and any list the store returns is
                // wrong; it has to throw. An error is accepted even where the scan succeeded.
                EXPECT_TRUE(expected && found == *expected) << "byte " << at << " changed";
            } catch (const FileError& e) {
                EXPECT_EQ(e.path(), dir.dictionary());
            }
        }
    }
}

TEST(DictionaryStoreTest, ANullInTheOtherColumnIsHandedOverAsNull) {
    TempAppDir dir;
    dir.WriteDictionary(kRows);
    DictionaryStore store = DictionaryStore::Open(dir.dictionary());
    auto cursor = store.FindEntries(Column::Cn, EncodeText(u"空值", ShiftOffset));
    ASSERT_FALSE(cursor->Eof());
    // A null must stay apart from an empty text, so the expected value is nullopt and not u"".
    EXPECT_EQ(cursor->FieldValue(Column::En), std::nullopt);
    cursor->MoveNext();
    EXPECT_TRUE(cursor->Eof());
}

TEST(DictionaryStoreTest, EachOpenSeesTheFileAsItThenIs) {
    TempAppDir dir;
    dir.WriteDictionary({{u"轴", u"shaft"}});
    {
        // The inner block destroys the first store before the file is written again, so the second
        // result comes from a fresh open.
        DictionaryStore store = DictionaryStore::Open(dir.dictionary());
        EXPECT_EQ(FoundCn(store, Column::En, u"shaft").size(), 1u);
    }
    dir.WriteDictionary({{u"轴", u"shaft"}, {u"主轴", u"main shaft"}});
    DictionaryStore store = DictionaryStore::Open(dir.dictionary());
    EXPECT_EQ(FoundCn(store, Column::En, u"shaft").size(), 2u);
}

// Returns the code of the error that opening path throws, and checks on the way that the error
// names that path. An exception of another type passes through and fails the test.
FileErrorCode OpenFailure(const std::filesystem::path& path) {
    try {
        DictionaryStore::Open(path);
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), path);
        return e.code();
    }
    ADD_FAILURE() << "the store opened " << path;
    // Reached only if the open succeeded, which has already been recorded as a failure. No caller
    // here expects this code, so it cannot pass for the right one.
    return FileErrorCode::QueryFailed;
}

TEST(DictionaryStoreTest, BadFilesGiveTypedErrorsNamingTheFile) {
    TempAppDir dir;
    // All cases share this one path, so most remove what the previous case left; otherwise ExecSql
    // would add its table to the old database.
    const auto path = dir.dictionary();

    EXPECT_EQ(OpenFailure(path), FileErrorCode::DictionaryMissing);
    EXPECT_FALSE(std::filesystem::exists(path)) << "a missing dictionary is never created";

    testing::WriteFileBytes(path, "this is a text file, not a database\n");
    EXPECT_EQ(OpenFailure(path), FileErrorCode::NotADictionary);

    // SQLite accepts a file of zero bytes as an empty database, so without a check of its own the
    // store would report a missing table instead.
    testing::WriteFileBytes(path, "");
    EXPECT_EQ(OpenFailure(path), FileErrorCode::NotADictionary);

    std::filesystem::remove(path);
    ExecSql(path, "CREATE TABLE words (cn TEXT, en TEXT)");
    EXPECT_EQ(OpenFailure(path), FileErrorCode::NoMainTable);

    std::filesystem::remove(path);
    ExecSql(path, "CREATE TABLE main (cn TEXT, english TEXT)");
    EXPECT_EQ(OpenFailure(path), FileErrorCode::NoColumn);

    // A view of rows without end would never let the lookup return.
    std::filesystem::remove(path);
    ExecSql(path, "CREATE VIEW main AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT 'a' AS cn, 'b' AS en FROM n");
    // The view has the right name and both columns, so only its being a view sets it apart. It has
    // to be refused before any row is read.
    EXPECT_EQ(OpenFailure(path), FileErrorCode::NoMainTable);

    std::filesystem::remove(path);
    // A directory exists but cannot be read as a file, so the expected code differs from that of a
    // missing dictionary. The remove that follows works because the directory is empty.
    std::filesystem::create_directory(path);
    EXPECT_EQ(OpenFailure(path), FileErrorCode::DictionaryUnreadable);

    std::filesystem::remove(path);
    // The file is written with an offset other than the build's. Decoding it with ShiftOffset
    // would give wrong characters, so the open must fail instead of returning them.
    dir.WriteDictionary({{u"轴", u"shaft"}}, static_cast<std::int16_t>(ShiftOffset + 3));
    EXPECT_EQ(OpenFailure(path), FileErrorCode::OffsetMismatch);
}

TEST(DictionaryStoreTest, AGeneratedColumnIsReadLikeAnyOther) {
    TempAppDir dir;
    ExecSql(dir.dictionary(), "CREATE TABLE main (cn TEXT, raw TEXT, en TEXT GENERATED ALWAYS AS (raw))");
    InsertEncoded(dir.dictionary(), "INSERT INTO main (cn, raw) VALUES (?1, ?2)", u"轴承", u"bearing");
    DictionaryStore store = DictionaryStore::Open(dir.dictionary());
    EXPECT_EQ(FoundCn(store, Column::En, u"bearing"), std::vector<std::u16string>{u"轴承"});
}

TEST(DictionaryStoreTest, ASqliteHeaderOverGarbageIsNotADictionary) {
    TempAppDir dir;
    dir.WriteDictionary({{u"轴", u"shaft"}});
    std::string bytes = testing::ReadFileBytes(dir.dictionary());
    // The first 100 bytes, the SQLite file header, stay as they were, so the file still carries
    // the database signature. The store cannot go by that alone and has to notice that the pages
    // behind it are unreadable.
    for (std::size_t i = 100; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5);
    testing::WriteFileBytes(dir.dictionary(), bytes);
    EXPECT_EQ(OpenFailure(dir.dictionary()), FileErrorCode::NotADictionary);
}

TEST(DictionaryStoreTest, AFileWithoutARecordedOffsetIsReadWithTheBuildOffset) {
    TempAppDir dir;
    ExecSql(dir.dictionary(), "CREATE TABLE main (id INTEGER, en TEXT, cn TEXT, note TEXT)");
    // Here ?1 goes to en and ?2 to cn, following this table's column order. The store must
    // therefore find its columns by name; going by position would pick id and en.
    InsertEncoded(dir.dictionary(), "INSERT INTO main VALUES (7, ?1, ?2, 'other columns are ignored')", u"spindle", u"主轴");

    DictionaryStore store = DictionaryStore::Open(dir.dictionary());
    EXPECT_EQ(FoundCn(store, Column::En, u"spin"), std::vector<std::u16string>{u"主轴"});
}

}  // namespace
}  // namespace torvane
