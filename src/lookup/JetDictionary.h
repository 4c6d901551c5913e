#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "DictionaryFormat.h"
#include "DictionaryStore.h"

namespace torvane {

// Which table and columns hold the two texts: main, cn and en in a dictionary (other
// names only to read other Access files the same way).
struct JetLayout {
    std::string table = "main";
    std::string cn = "cn";
    std::string en = "en";
};

// Table main of an Access (Jet 3 or Jet 4) file, read through mdbtools' libmdb. The
// file is checked and the table opened once, when the store opens; each query walks the
// table in file order and applies the store's matching rules itself: the encoded
// keyword anywhere in the value, ASCII letters folded, NULL never matching. Jet 3 text
// is read as code page 936. The file records no shift offset.
class JetDictionary : public DictionaryBackend {
public:
    JetDictionary(const std::filesystem::path& path, DictionaryFormat format, JetLayout layout = JetLayout());
    ~JetDictionary() override;

    std::unique_ptr<EntryCursor> FindEntries(Column column, std::u16string_view encodedKeyword) override;
    std::unique_ptr<EntryCursor> AllEntries() override;
    std::optional<std::int16_t> RecordedOffset() const override { return std::nullopt; }
    std::string FormatName() const override;

    struct Record {
        std::optional<std::u16string> cn;
        std::optional<std::u16string> en;
    };

    // One record as libmdb hands it over: UTF-8 texts, NULL told apart from empty.
    struct RawRecord {
        std::string_view cn, en;
        bool cnNull = false, enNull = false;
    };

private:
    // Hands every record, in file order, to keep; returns those kept, widened to UTF-16.
    std::vector<Record> Walk(const std::function<bool(const RawRecord&)>& keep);

    struct OpenTable;  // libmdb's handle, the table and its bound columns

    std::filesystem::path path_;
    DictionaryFormat format_;
    std::unique_ptr<OpenTable> open_;
};

}  // namespace torvane
