#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lookup/store/Column.h"

namespace torvane {

// One record of table main as a dictionary file stores it: both texts still encoded with
// the shift offset; nullopt is a NULL.
struct StoredRow {
    std::optional<std::u16string> cn;
    std::optional<std::u16string> en;

    const std::optional<std::u16string>& Text(Column column) const { return column == Column::Cn ? cn : en; }
    bool operator==(const StoredRow&) const = default;
};

// A stored row read in place, without a copy: the UTF-8 bytes of both encoded texts as
// they lie in a buffer owned elsewhere (a blob of SQLite's packed rows), valid as long as
// that buffer is; nullopt is a NULL.
struct StoredRowView {
    std::optional<std::string_view> cn;
    std::optional<std::string_view> en;

    const std::optional<std::string_view>& Text(Column column) const { return column == Column::Cn ? cn : en; }
};

}  // namespace torvane
