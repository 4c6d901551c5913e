#include "lookup/codec/Utf.h"

#include <cstdint>

namespace torvane {

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    AppendFromUtf8(text, out);
    return out;
}

namespace {

// Widens well-formed UTF-8 of characters below U+10000, the whole of what a dictionary
// holds, without a library call; false, with out's tail undefined, at anything else.
bool WidenPlainUtf8(std::string_view text, char16_t* out, std::size_t& written) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0, o = 0;
    auto continuation = [&](std::size_t at) { return at < size && (in[at] & 0xC0) == 0x80; };
    while (i < size) {
        const unsigned char lead = in[i];
        if (lead < 0x80) {
            out[o++] = lead;
            ++i;
        } else if (lead >= 0xC2 && lead <= 0xDF && continuation(i + 1)) {
            out[o++] = static_cast<char16_t>(((lead & 0x1F) << 6) | (in[i + 1] & 0x3F));
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
            const auto unit = static_cast<char16_t>(((lead & 0x0F) << 12) | ((in[i + 1] & 0x3F) << 6) | (in[i + 2] & 0x3F));
            if (unit < 0x800 || IsSurrogate(unit))
                return false;  // overlong, or a surrogate
            out[o++] = unit;
            i += 3;
        } else {
            return false;
        }
    }
    written = o;
    return true;
}

// Decodes any bytes: each maximal subpart of an ill-formed sequence (a lead byte and the
// continuation bytes that could still have completed it) becomes one U+FFFD, the rule of
// Unicode's chapter 3 that ICU follows too.
std::size_t WidenAnyUtf8(std::string_view text, char16_t* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0, o = 0;
    while (i < size) {
        const unsigned char lead = in[i];
        if (lead < 0x80) {
            out[o++] = lead;
            ++i;
            continue;
        }
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;  // the range of the first continuation byte
        std::uint32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1, code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2, code = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;   // shorter forms are overlong
            if (lead == 0xED) high = 0x9F;  // beyond are the surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3, code = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;  // beyond is past U+10FFFF
        } else {
            out[o++] = 0xFFFD;
            ++i;
            continue;
        }
        std::size_t at = i + 1;
        for (int k = 0; k < more; ++k, ++at) {
            if (at >= size || in[at] < low || in[at] > high)
                break;
            code = (code << 6) | (in[at] & 0x3F);
            low = 0x80, high = 0xBF;
        }
        if (at - i != static_cast<std::size_t>(more) + 1) {
            out[o++] = 0xFFFD;
        } else if (code >= 0x10000) {
            out[o++] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out[o++] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out[o++] = static_cast<char16_t>(code);
        }
        i = at;
    }
    return o;
}

}  // namespace

void AppendFromUtf8(std::string_view text, std::u16string& out) {
    const std::size_t start = out.size();
    out.resize(start + text.size());  // never more units than bytes
    std::size_t written = 0;
    if (!WidenPlainUtf8(text, out.data() + start, written))
        written = WidenAnyUtf8(text, out.data() + start);
    out.resize(start + written);
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 3);  // never more than three bytes a unit
    auto put = [&out](std::uint32_t byte) { out += static_cast<char>(byte); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t code = text[i];
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsSurrogate(text[i])) {
            code = 0xFFFD;  // a lone half stands for no character
        }
        if (code < 0x80) {
            put(code);
        } else if (code < 0x800) {
            put(0xC0 | (code >> 6)), put(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            put(0xE0 | (code >> 12)), put(0x80 | ((code >> 6) & 0x3F)), put(0x80 | (code & 0x3F));
        } else {
            put(0xF0 | (code >> 18)), put(0x80 | ((code >> 12) & 0x3F)), put(0x80 | ((code >> 6) & 0x3F)), put(0x80 | (code & 0x3F));
        }
    }
    return out;
}

}  // namespace torvane
