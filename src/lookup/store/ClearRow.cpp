/*
 * Converts dictionary rows between clear and stored form by running one codec function over both
 * columns; the two directions differ only in the function handed to Shifted.
 */
#include "lookup/store/ClearRow.h"

#include "lookup/codec/Codec.h"

namespace torvane {
namespace {

using Shift = std::u16string (*)(std::u16string_view, std::int16_t);

std::optional<std::u16string> Shifted(const std::optional<std::u16string>& text, std::int16_t offset, Shift shift) {
    // An empty text is not a NULL and still goes through shift.
    if (!text)
        return std::nullopt;
    return shift(*text, offset);
}

}  // namespace

StoredRow EncodeRow(const ClearRow& row, std::int16_t offset) {
    return {Shifted(row.cn, offset, EncodeText), Shifted(row.en, offset, EncodeText)};
}

ClearRow DecodeRow(const StoredRow& row, std::int16_t offset) {
    return {Shifted(row.cn, offset, DecodeText), Shifted(row.en, offset, DecodeText)};
}

}  // namespace torvane
