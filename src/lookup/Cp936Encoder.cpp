#include "Cp936Encoder.h"

#include "Cp936Table.h"

namespace torvane {
namespace {

constexpr std::int16_t kQuestionMarkCode = 63;

void AppendReference(std::string& out, char32_t codePoint) {
    out += "&#";
    out += std::to_string(static_cast<unsigned long>(codePoint));
    out += ';';
}

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

}  // namespace

void AppendCp936Html(std::string& out, std::u16string_view text) {
    const Cp936Table& table = Cp936Table::Instance();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const std::int16_t code = table.CodeOf(unit);
        if (code == kQuestionMarkCode && unit != u'?') {
            if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
                AppendReference(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
                ++i;
            } else if (IsHigh(unit) || IsLow(unit)) {
                AppendReference(out, 0xFFFD);
            } else {
                AppendReference(out, unit);
            }
        } else if (code >= 0) {
            out.push_back(static_cast<char>(code));
        } else {
            const auto bytes = static_cast<std::uint16_t>(code);
            const char pair[2] = {static_cast<char>(bytes >> 8), static_cast<char>(bytes & 0xFF)};
            out.append(pair, 2);
        }
    }
}

}  // namespace torvane
