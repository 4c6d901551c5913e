/*
 * Writes UTF-16 text as code page 936 bytes into a buffer sized ahead, through a raw write
 * pointer. ASCII is copied directly and other units go through Cp936Table; those without a code
 * become character references, after which the buffer is sized again for the rest. The template
 * flag alone separates the two public functions.
 */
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

template <bool kGreaterThanAsEr>
void Append(std::string& out, std::u16string_view text) {
    const Cp936Table& table = Cp936Table::Instance();
    // Room for two bytes a unit, the most a character the code page writes takes; a
    // character reference, longer, takes the slow path below.
    const std::size_t base = out.size();
    out.resize(base + 2 * text.size());
    char* write = out.data() + base;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] < 0x80 && !(kGreaterThanAsEr && text[i] == u'>')) {  // ASCII stands for itself
            *write++ = static_cast<char>(text[i]);
            continue;
        }
        const char16_t unit = (kGreaterThanAsEr && text[i] == u'>') ? u'二' : text[i];
        const std::int16_t code = table.CodeOf(unit);
        // The table gives unmapped units the question mark's code, so only a unit that is not
        // itself a question mark counts as unmapped.
        if (code == kQuestionMarkCode && unit != u'?') {
            // Cut to the bytes really written, so that the reference is appended right behind them
            // and not after the unused room.
            out.resize(static_cast<std::size_t>(write - out.data()));
            if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
                // For D83D DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600, written as &#128512;.
                AppendReference(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
                ++i;
            } else {
                AppendReference(out, IsHigh(unit) || IsLow(unit) ? 0xFFFD : unit);
            }
            // Appending may have moved the buffer, so the write pointer must be taken anew.
            const std::size_t written = out.size();
            out.resize(written + 2 * (text.size() - i - 1));
            write = out.data() + written;
        } else if (code >= 0) {
            *write++ = static_cast<char>(code);
        } else {
            // Two-byte codes are negative as signed numbers: B6 FE is held as -18690 and goes out
            // high byte first.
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
