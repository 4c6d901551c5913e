#pragma once

#include <filesystem>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookup/store/Column.h"
#include "lookup/store/EntryCursor.h"

namespace torvane {

// One kind of dictionary file behind the store.
class DictionaryBackend {
public:
    virtual ~DictionaryBackend() = default;
    virtual std::unique_ptr<EntryCursor> FindEntries(Column column, std::u16string_view encodedKeyword) = 0;
    virtual std::unique_ptr<EntryCursor> AllEntries() = 0;
    // The shift offset the file records, or nullopt for a file that records none.
    virtual std::optional<std::int16_t> RecordedOffset() const = 0;
    virtual std::string FormatName() const = 0;
    // What a full check of the file finds wrong beyond reading its rows (damaged pages,
    // derived tables that do not hold what the table holds); empty when it is sound.
    // Slow: for verifying a file, never for a lookup.
    virtual std::vector<std::string> Findings() { return {}; }
};

// Read access to the dictionary file of one lookup. Every match is a record of table
// main whose column holds the encoded keyword at any position: letters compared without
// regard to ASCII case, every other character as itself (wildcards of the database's
// pattern syntax included), a NULL never matching, the empty keyword matching every
// value; records in the table's natural order.
class DictionaryStore {
public:
    // Opens the file read-only and checks it is a dictionary this build can read.
    // Throws FileError naming the file and the reason. Never creates a file.
    static DictionaryStore Open(const std::filesystem::path& path);

    std::unique_ptr<EntryCursor> FindEntries(Column column, std::u16string_view encodedKeyword) {
        return backend_->FindEntries(column, encodedKeyword);
    }

    // Every record of table main, NULLs included, in natural order (for the tool).
    std::unique_ptr<EntryCursor> AllEntries() { return backend_->AllEntries(); }
    std::optional<std::int16_t> RecordedOffset() const { return backend_->RecordedOffset(); }
    std::string FormatName() const { return backend_->FormatName(); }
    std::vector<std::string> Findings() { return backend_->Findings(); }

private:
    explicit DictionaryStore(std::unique_ptr<DictionaryBackend> backend) : backend_(std::move(backend)) {}
    std::unique_ptr<DictionaryBackend> backend_;
};

}  // namespace torvane
