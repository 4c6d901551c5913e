/*
 * Decodes shifted text one UTF-16 unit at a time: an ICU converter turns the unit into a
 * windows-936 code, the offset is subtracted, and the same converter turns the new code back into
 * a character.
 */
#include "LiteralReference.h"

#include <unicode/ucnv.h>

namespace torvane::bench {

std::u16string DecodeByConverter(std::u16string_view text, std::int16_t offset) {
    UErrorCode status = U_ZERO_ERROR;
    // Opened on the first call and kept for the life of the process. A converter holds state, so
    // calls must not overlap between threads.
    static UConverter* cnv = [] {
        UErrorCode s = U_ZERO_ERROR;
        UConverter* c = ucnv_open("windows-936", &s);
        ucnv_setFallback(c, false);
        return c;
    }();
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t unit : text) {
        char bytes[4];
        status = U_ZERO_ERROR;
        const int32_t n = ucnv_fromUChars(cnv, bytes, sizeof bytes, reinterpret_cast<const UChar*>(&unit), 1, &status);
        // Stands in as '?' unless the conversion gives one or two bytes.
        int code = 63;
        if (U_SUCCESS(status) && n == 1)
            code = static_cast<unsigned char>(bytes[0]);
        else if (U_SUCCESS(status) && n == 2)
            code = static_cast<std::int16_t>((static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]));
        // Arithmetic wraps at 16 bits. Bytes D6 D0 give the code -10544; with an offset of 1 that
        // becomes -10545, which is D6 CF again as unsigned.
        const auto shifted = static_cast<std::uint16_t>(static_cast<std::int16_t>(code - offset));
        char back[2] = {static_cast<char>(shifted >> 8), static_cast<char>(shifted & 0xFF)};
        // Codes up to 255 go back as the low byte alone, since a leading zero byte would count as
        // a character of its own.
        const bool single = shifted <= 255;
        UChar result[4];
        status = U_ZERO_ERROR;
        const int32_t m = ucnv_toUChars(cnv, result, 4, single ? back + 1 : back, single ? 1 : 2, &status);
        // Exactly one unit is appended per input unit, so the output keeps the input's length even
        // where decoding fails.
        out += (U_SUCCESS(status) && m == 1) ? static_cast<char16_t>(result[0]) : u'\uFFFD';
    }
    return out;
}

}  // namespace torvane::bench
