/*
 * Builds two lookup arrays from ICU's windows-936 converter, one from UTF-16 unit to code and one
 * from code to unit. A code is a signed 16-bit number: 0 to 255 for one byte, negative for two
 * bytes with the lead byte high. The converter lives only while the constructor runs; afterwards
 * lookups need just the arrays.
 */
#include "Cp936Table.h"

#include <stdexcept>
#include <string>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include "Utf.h"

namespace torvane {
namespace {


// Owns the ICU handle, so it is closed on every way out of the table's constructor; copying is
// barred because two owners would close it twice.
struct Converter {
    UConverter* handle = nullptr;
    Converter() {
        UErrorCode status = U_ZERO_ERROR;
        handle = ucnv_open("windows-936", &status);
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("ICU has no converter for windows-936: ") + u_errorName(status));
        // Only round-trip mappings count: an unmappable or invalid sequence is an error,
        // never a substitution or a best-fit guess.
        ucnv_setFallback(handle, false);
        ucnv_setFromUCallBack(handle, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setToUCallBack(handle, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    }
    ~Converter() { ucnv_close(handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
};

}  // namespace

const Cp936Table& Cp936Table::Instance() {
    // Built on first use; the language makes this initialization run once even when several
    // threads arrive together.
    static const Cp936Table table;
    return table;
}

Cp936Table::Cp936Table() {
    Converter cnv;

    // The counter is wider than 16 bits because a 16-bit one would wrap to 0 and never reach
    // 65536.
    for (std::uint32_t u = 0; u < 65536; ++u) {
        // Set before converting, so each early continue leaves the unit marked as unmapped.
        codeOfUnit_[u] = kQuestionMarkCode;
        if (IsSurrogate(static_cast<char16_t>(u)))
            continue;  // a surrogate half is no character on its own
        const UChar unit = static_cast<UChar>(u);
        char bytes[8];
        UErrorCode status = U_ZERO_ERROR;
        ucnv_resetFromUnicode(cnv.handle);
        const int32_t n = ucnv_fromUChars(cnv.handle, bytes, sizeof bytes, &unit, 1, &status);
        if (U_FAILURE(status))
            continue;
        if (n == 1)
            codeOfUnit_[u] = static_cast<unsigned char>(bytes[0]);
        else if (n == 2)
            codeOfUnit_[u] = static_cast<std::int16_t>(
                static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1])));
    }

    // The index is the unsigned form of the code: -18690 is found at 46846, which is 0xB6FE.
    for (std::uint32_t v = 0; v < 65536; ++v) {
        unitOfCode_[v] = kNoCharacter;
        isCharacter_[v] = false;
        char bytes[2];
        int32_t length = 0;
        if (v <= 255) {
            bytes[0] = static_cast<char>(v);
            length = 1;
        } else if (v >= 0x8000) {
            bytes[0] = static_cast<char>(v >> 8);
            bytes[1] = static_cast<char>(v & 0xFF);
            length = 2;
        } else {
            continue;  // 256..32767: a pair of single bytes, not one character
        }
        UChar out[4];
        UErrorCode status = U_ZERO_ERROR;
        ucnv_resetToUnicode(cnv.handle);
        const int32_t n = ucnv_toUChars(cnv.handle, out, 4, bytes, length, &status);
        // Exactly one whole unit must come out, since an entry holds no more; a lead byte without
        // its trail byte fails here.
        if (U_FAILURE(status) || n != 1 || IsSurrogate(static_cast<char16_t>(out[0])))
            continue;
        unitOfCode_[v] = out[0];
        isCharacter_[v] = true;
    }
}

}  // namespace torvane
