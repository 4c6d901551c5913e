/*
 * Checks both texts of a row before encoding either, then passes the encoded row to the SQLite
 * writer or counts it as left out.
 */
#include "PairWriter.h"

#include "lookup/codec/Codec.h"

namespace torvane::tool {

PairWriter::PairWriter(const std::filesystem::path& target, std::int16_t offset, const std::vector<std::filesystem::path>& inputs)
    : offset_(offset), writer_(target, offset, true, inputs) {}

bool PairWriter::Add(const ClearRow& row) {
    // A NULL text passes, having nothing to lose in encoding.
    const auto survives = [this](const std::optional<std::u16string>& text) { return !text || SurvivesEncoding(*text, offset_); };
    if (!survives(row.cn) || !survives(row.en)) {
        ++leftOut_;
        return false;
    }
    writer_.Add(EncodeRow(row, offset_));
    ++written_;
    return true;
}

}  // namespace torvane::tool
