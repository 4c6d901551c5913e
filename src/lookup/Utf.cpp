/*
 * Converts between UTF-8 and UTF-16. Decoding first tries a plain loop and, where that gives up,
 * has ICU redo the whole text; encoding goes straight to ICU. ICU puts U+FFFD in place of
 * malformed input.
 */
#include "Utf.h"

#include <unicode/ustring.h>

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
    // The bound is tested first, so a sequence cut off at the end of the text is not read past it.
    auto continuation = [&](std::size_t at) { return at < size && (in[at] & 0xC0) == 0x80; };
    while (i < size) {
        const unsigned char lead = in[i];
        if (lead < 0x80) {
            out[o++] = lead;
            ++i;
        } else if (lead >= 0xC2 && lead <= 0xDF && continuation(i + 1)) {
            // Leads C0 and C1 are left out above because they could only spell ASCII in two bytes.
            out[o++] = static_cast<char16_t>(((lead & 0x1F) << 6) | (in[i + 1] & 0x3F));
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
            // E4 B8 AD gives 4000 | 0E00 | 2D, which is 4E2D.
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

}  // namespace

void AppendFromUtf8(std::string_view text, std::u16string& out) {
    const std::size_t start = out.size();
    out.resize(start + text.size());  // never more units than bytes
    std::size_t written = 0;
    if (WidenPlainUtf8(text, out.data() + start, written)) {
        out.resize(start + written);
        return;
    }
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // Starts again at start, overwriting what the loop left.
    u_strFromUTF8WithSub(out.data() + start, static_cast<int32_t>(text.size()), &length, text.data(),
                         static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    // On failure out returns to its former length.
    out.resize(start + (U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0));
}

std::string ToUtf8(std::u16string_view text) {
    std::string out(text.size() * 3, '\0');  // never more than three bytes a unit
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    // A result that fills the buffer exactly only draws a warning about the missing terminator,
    // which counts as success.
    out.resize(U_SUCCESS(status) ? length : 0);
    return out;
}

}  // namespace torvane
