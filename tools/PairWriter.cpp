#include "PairWriter.h"

#include "lookup/codec/Codec.h"

namespace torvane::tool {

PairWriter::PairWriter(const std::filesystem::path& target, std::int16_t offset, const std::vector<std::filesystem::path>& inputs)
    : offset_(offset), writer_(target, offset, true, inputs) {}

bool PairWriter::Add(const std::u16string& cn, const std::u16string& en) {
    if (!SurvivesEncoding(cn, offset_) || !SurvivesEncoding(en, offset_)) {
        ++leftOut_;
        return false;
    }
    writer_.Add({EncodeText(cn, offset_), EncodeText(en, offset_)});
    ++written_;
    return true;
}

}  // namespace torvane::tool
