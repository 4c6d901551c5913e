#include "lookup/codec/Cp936Encoder.h"

#include "lookup/codec/Cp936Table.h"
#include "lookup/codec/Utf.h"

namespace torvane {
namespace {

void AppendReference(std::string& out, char32_t codePoint) {
    out += "&#";
    out += std::to_string(static_cast<unsigned long>(codePoint));
    out += ';';
}


// In an entry text, the markup characters that could open a tag or a reference. ">" is
// written as 二 before this, so nothing of an entry can become markup of the page.
const char* EntryEscape(char16_t unit) {
    switch (unit) {
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    default: return nullptr;
    }
}

template <bool kEntry>
void Append(std::string& out, std::u16string_view text) {
    const Cp936Table& table = Cp936Table::Instance();
    // Room for two bytes a unit, the most a character the code page writes takes; a
    // longer text (a reference, an escape) takes the slow path of spill.
    const std::size_t base = out.size();
    out.resize(base + 2 * text.size());
    char* write = out.data() + base;
    // Appends a text of any length after what is written, then room for the units after i.
    auto spill = [&](std::size_t i, auto&& append) {
        out.resize(static_cast<std::size_t>(write - out.data()));
        append();
        const std::size_t written = out.size();
        out.resize(written + 2 * (text.size() - i - 1));
        write = out.data() + written;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 0x80 && !(kEntry && text[i] == u'>')) {  // ASCII stands for itself
            if (const char* escape = kEntry ? EntryEscape(text[i]) : nullptr)
                spill(i, [&] { out += escape; });
            else
                *write++ = static_cast<char>(text[i]);
            continue;
        }
        const char16_t unit = (kEntry && text[i] == u'>') ? u'二' : text[i];
        const std::int16_t code = table.CodeOf(unit);
        if (code == Cp936Table::kQuestionMarkCode && unit != u'?') {
            if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
                const char32_t codePoint = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
                spill(i, [&] { AppendReference(out, codePoint); });
            } else {
                spill(i, [&] { AppendReference(out, IsSurrogate(unit) ? 0xFFFD : unit); });
            }
        } else if (code >= 0) {
            *write++ = static_cast<char>(code);
        } else {
            const auto bytes = static_cast<std::uint16_t>(code);
            *write++ = static_cast<char>(bytes >> 8);
            *write++ = static_cast<char>(bytes & 0xFF);
        }
    }
    out.resize(static_cast<std::size_t>(write - out.data()));
}

}  // namespace

void AppendCp936Html(std::string& out, std::u16string_view text) { Append<false>(out, text); }
void AppendCp936HtmlEntry(std::string& out, std::u16string_view text) { Append<true>(out, text); }

}  // namespace torvane
