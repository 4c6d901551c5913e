#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/store/DictionaryFormat.h"
#include "lookup/store/DictionaryStore.h"
#include "lookup/store/StoredRow.h"

namespace torvane {

// Which table and columns hold the two texts: main, cn and en in a dictionary (other
// names only to read other Access files the same way).
struct JetLayout {
    std::string table = "main";
    std::string cn = "cn";
    std::string en = "en";
};

// Table main of an Access (Jet 3 or Jet 4) file, read by our own reader (JetReader).
// The whole table is read once, when the store opens, so a damaged file fails then, as a
// whole, never as a shorter table; each query walks the texts kept in memory in file
// order and applies the store's matching rules itself: the encoded keyword anywhere in
// the value, ASCII letters folded, NULL never matching. Jet 3 text is read as code page
// 936. The file records no shift offset.
class JetDictionary : public DictionaryBackend {
public:
    JetDictionary(const std::filesystem::path& path, DictionaryFormat format, JetLayout layout = JetLayout());
    ~JetDictionary() override;

    std::unique_ptr<EntryCursor> FindEntries(Column column, std::u16string_view encodedKeyword) override;
    std::unique_ptr<EntryCursor> AllEntries() override;
    std::optional<std::int16_t> RecordedOffset() const override { return std::nullopt; }
    std::string FormatName() const override;

private:
    // Where a value lies in pool_; kNull for a NULL.
    struct Value {
        static constexpr std::uint32_t kNull = 0xFFFFFFFFu;
        std::size_t start = 0;
        std::uint32_t size = kNull;
    };
    // A row's two texts, as places in pool_.
    struct PooledRow {
        Value cn, en;
    };

    void Read(const JetLayout& layout);
    // The rows keep accepts (given their cn and en; nullopt for a NULL), in file order.
    std::vector<StoredRow> Select(
        const std::function<bool(std::optional<std::u16string_view>, std::optional<std::u16string_view>)>& keep) const;
    std::optional<std::u16string_view> View(const Value& value) const;

    std::filesystem::path path_;
    DictionaryFormat format_;
    std::u16string pool_;  // every text of the table, back to back
    std::vector<PooledRow> rows_;
};

}  // namespace torvane
