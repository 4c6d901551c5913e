#include "lookup/Lookup.h"

#include <algorithm>
#include <new>
#include <system_error>

#include "lookup/codec/Codec.h"
#include "lookup/store/DictionaryStore.h"
#include "lookup/FileError.h"
#include "lookup/codec/ShiftOffset.h"
#include "lookup/UserFolders.h"

namespace torvane {
namespace {

bool IsTrimmed(char16_t c) { return c == u' ' || c == u'\u3000'; }

// Appends the decoded value; a NULL value shows as the empty text.
void AppendDecodedField(const EntryCursor& cursor, Column column, std::u16string& text) {
    const std::size_t start = text.size();
    if (cursor.AppendFieldValue(column, text))
        DecodeTail(text, start, ShiftOffset);
}

ResultList CollectMatches(DictionaryStore& store, std::u16string_view keyword) {
    ResultList list;
    const Column searched = SearchedColumn(keyword);
    const auto divisor = static_cast<double>(keyword.size());
    const std::unique_ptr<EntryCursor> cursor = store.FindEntries(searched, EncodeText(keyword, ShiftOffset));
    std::u16string text;  // one entry at a time, reused
    for (; !cursor->Eof(); cursor->MoveNext()) {
        text.clear();
        AppendDecodedField(*cursor, searched, text);
        const double score = static_cast<double>(text.size()) / divisor;
        text += u':';
        AppendDecodedField(*cursor, OtherColumn(searched), text);
        list.Add(text, score);
    }
    return list;
}

}  // namespace

namespace {

// The CJK ideographs: the unified blocks, extension A and the compatibility block in the
// Basic Multilingual Plane, and the high surrogates of planes 2 and 3 (extension B on).
bool IsIdeograph(char16_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xD840 && c <= 0xD8BF);
}

}  // namespace

Column SearchedColumn(std::u16string_view trimmedKeyword) {
    if (std::any_of(trimmedKeyword.begin(), trimmedKeyword.end(), IsIdeograph))
        return Column::Cn;
    return !trimmedKeyword.empty() && trimmedKeyword.front() > u'~' ? Column::Cn : Column::En;
}

std::filesystem::path DictionaryPath(const std::filesystem::path& appDir) {
    const std::filesystem::path own = UserDataFolder();
    if (!own.empty()) {
        const std::filesystem::path path = own / "dict.mdb";
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(path, ec);
        // One that cannot even be looked at is still the user's: opening it says why.
        if (std::filesystem::exists(status) || (ec && ec != std::errc::no_such_file_or_directory))
            return path;
    }
    return appDir / "data" / "dict.mdb";
}

std::u16string_view TrimKeyword(std::u16string_view keyword) {
    while (!keyword.empty() && IsTrimmed(keyword.front()))
        keyword.remove_prefix(1);
    while (!keyword.empty() && IsTrimmed(keyword.back()))
        keyword.remove_suffix(1);
    return keyword;
}

LookupOutcome RunLocalLookup(std::u16string_view keyword, const PageTemplates& templates,
                             const std::filesystem::path& appDir) {
    ResultList matches;
    return RunLocalLookup(keyword, templates, appDir, matches);
}

LookupOutcome RunLocalLookup(std::u16string_view keyword, const PageTemplates& templates,
                             const std::filesystem::path& appDir, ResultList& list) {
    list = ResultList();
    {
        // Every request opens the dictionary, a too short one too, and lets it go before
        // the page is written.
        DictionaryStore store = DictionaryStore::Open(DictionaryPath(appDir));
        if (keyword.size() < 2)
            return std::nullopt;
        // A keyword of blanks only would match every value and divide every score by
        // zero: it finds nothing instead.
        const std::u16string_view trimmed = TrimKeyword(keyword);
        try {
            if (!trimmed.empty())
                list = CollectMatches(store, trimmed);
        } catch (const std::bad_alloc&) {
            throw FileError(FileErrorCode::QueryFailed, DictionaryPath(appDir), "out of memory while collecting the matches");
        }
    }
    SortResults(list);
    return WriteResultPage(list, templates, appDir);
}

}  // namespace torvane
