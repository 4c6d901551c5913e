/*
 * Stores optional strings in a blob, each as a four-byte little-endian length and then its bytes,
 * and reads them back two to a row. Rows carry no mark of their own, so values must be appended in
 * the order cn, en. The views ReadValue returns point into the blob.
 */
#include "lookup/store/sqlite/PackedRows.h"

#include <cstdint>
#include <stdexcept>

namespace torvane::packed_rows {
namespace {

// Distinct from length 0, so a NULL and an empty string stay apart.
constexpr std::uint32_t kNull = 0xFFFFFFFFu;

std::optional<std::string_view> ReadValue(std::string_view blob, std::size_t& at) {
    if (blob.size() - at < 4)
        throw std::out_of_range("a packed value's length is cut off");
    const auto* bytes = reinterpret_cast<const unsigned char*>(blob.data() + at);
    const std::uint32_t length = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    at += 4;
    if (length == kNull)
        return std::nullopt;
    if (blob.size() - at < length)
        throw std::out_of_range("a packed value runs past the end of its blob");
    const std::string_view value = blob.substr(at, length);
    at += length;
    return value;
}

}  // namespace

void AppendValue(std::string& blob, std::optional<std::string_view> value) {
    const std::uint32_t length = value ? static_cast<std::uint32_t>(value->size()) : kNull;
    for (int i = 0; i < 4; ++i)
        blob += static_cast<char>((length >> (8 * i)) & 0xFF);
    if (value)
        blob += *value;
}

bool ReadRow(std::string_view blob, std::size_t& at, StoredRowView& row) {
    // Only an end on a row boundary gives false; a blob cut inside a row throws from ReadValue.
    if (at >= blob.size())
        return false;
    row.cn = ReadValue(blob, at);
    row.en = ReadValue(blob, at);
    return true;
}

}  // namespace torvane::packed_rows
