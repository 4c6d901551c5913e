#pragma once

// The road of one lookup, and the folder of each stage:
//   keyword, as the box holds it → trimmed, too short? (Lookup.cpp)
//   → the column searched (SearchedColumn, below)
//   → the keyword encoded with the shift offset (codec/Codec, codec/ShiftOffset)
//   → the store finds the matching records (store/DictionaryStore: DictionaryFormat picks
//     store/sqlite/SqliteDictionary or store/jet/JetDictionary; store/StoredTextMatch says
//     what a match is)
//   → both columns decoded into entry texts with their scores (rank/ResultList)
//   → shortest first, ties as the exchange procedure leaves them (rank/SortResults)
//   → the page written in code page 936 (page/ResultPage with the templates page/*.html,
//     codec/Cp936Encoder, FileReplacement).
// A new store format is one more reader and writer in a folder of store/, one line in
// DictionaryStore::Open and one in MakeDictionaryWriter; the page is changed in page/.

#include <filesystem>
#include <optional>
#include <string_view>

#include "lookup/store/Column.h"
#include "lookup/page/PageTemplates.h"
#include "lookup/page/ResultPage.h"

namespace torvane {

// Empty when the keyword was too short and nothing was looked up; otherwise the page.
using LookupOutcome = std::optional<WrittenPage>;

// The user's own dictionary, UserDataFolder()/dict.mdb, when there is one; else the
// installed appDir/data/dict.mdb.
std::filesystem::path DictionaryPath(const std::filesystem::path& appDir);

// Looks the keyword up in DictionaryPath(appDir) and writes the result page, the matches
// ordered shortest first. The keyword is taken untrimmed, as the keyword box holds it.
// Throws FileError when the dictionary cannot be read (then no page is written) or the
// page cannot be written.
LookupOutcome RunLocalLookup(std::u16string_view keyword, const PageTemplates& templates,
                             const std::filesystem::path& appDir);

// The same, also handing back the sorted matches (the page shows the first
// kPageEntryCapacity of them).
LookupOutcome RunLocalLookup(std::u16string_view keyword, const PageTemplates& templates,
                             const std::filesystem::path& appDir, ResultList& matches);

// The column a trimmed keyword searches: cn when it holds a Chinese character anywhere
// (so that V带 or 3D打印 find their Chinese terms) or its first character lies beyond '~'
// (full-width forms, accented letters...), en otherwise.
Column SearchedColumn(std::u16string_view trimmedKeyword);

// The keyword without spaces (U+0020) and ideographic spaces (U+3000) at either end.
std::u16string_view TrimKeyword(std::u16string_view keyword);

}  // namespace torvane
