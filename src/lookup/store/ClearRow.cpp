#include "lookup/store/ClearRow.h"

#include "lookup/codec/Codec.h"

namespace torvane {
namespace {

std::optional<std::u16string> Shifted(const std::optional<std::u16string>& text, std::int16_t offset, bool encode) {
    if (!text)
        return std::nullopt;
    return encode ? EncodeText(*text, offset) : DecodeText(*text, offset);
}

}  // namespace

StoredRow EncodeRow(const ClearRow& row, std::int16_t offset) {
    return {Shifted(row.cn, offset, true), Shifted(row.en, offset, true)};
}

ClearRow DecodeRow(const StoredRow& row, std::int16_t offset) {
    return {Shifted(row.cn, offset, false), Shifted(row.en, offset, false)};
}

}  // namespace torvane
