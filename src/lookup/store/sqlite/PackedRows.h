#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lookup/store/StoredRow.h"

namespace torvane {

// Table main's rows copied, in rowid order, into blobs of a few thousand rows each, so a
// search that no index serves reads a handful of blobs instead of stepping through
// every row. A blob is a sequence of rows; a row is its cn value, then its en value;
// a value is its byte length as four bytes, least significant first, then its UTF-8
// bytes exactly as table main holds them. The length 0xFFFFFFFF stands for a NULL and
// has no bytes.
namespace packed_rows {

inline constexpr std::size_t kRowsPerBlob = 2048;

// value is nullopt for a NULL.
void AppendValue(std::string& blob, std::optional<std::string_view> value);

// Reads the row at `at`, its values pointing into blob, and moves `at` past it. False
// when the blob ends at `at`; throws std::out_of_range when a length runs past the end
// of the blob.
bool ReadRow(std::string_view blob, std::size_t& at, StoredRowView& row);

}  // namespace packed_rows
}  // namespace torvane
