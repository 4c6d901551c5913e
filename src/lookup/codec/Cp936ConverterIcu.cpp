/*
 * Converts single characters through one ICU converter, opened by the constructor, kept in handle_
 * and closed by the destructor. Both directions report a missing mapping as an empty result
 * instead of throwing; only a failed open throws. The const methods still change the converter's
 * internal state, so one object must not be used by two threads at once.
 */
#include "lookup/codec/Cp936Converter.h"

#include <stdexcept>

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

namespace torvane {
namespace {

UConverter* Handle(void* handle) { return static_cast<UConverter*>(handle); }

}  // namespace

Cp936Converter::Cp936Converter() {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-936", &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("ICU has no converter for windows-936: ") + u_errorName(status));
    // An unmappable or invalid sequence is an error, never a substitution or a best-fit guess.
    ucnv_setFallback(converter, false);
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    handle_ = converter;
}

Cp936Converter::~Cp936Converter() { ucnv_close(Handle(handle_)); }

std::string Cp936Converter::Encode(char16_t unit) const {
    const UChar in = static_cast<UChar>(unit);
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(Handle(handle_));
    const int32_t n = ucnv_fromUChars(Handle(handle_), bytes, sizeof bytes, &in, 1, &status);
    // A length outside 1 to 2 is refused because the codes built from these bytes have room for
    // two at most.
    if (U_FAILURE(status) || n < 1 || n > 2)
        return {};
    return std::string(bytes, static_cast<std::size_t>(n));
}

std::optional<char16_t> Cp936Converter::Decode(const std::string& bytes) const {
    UChar out[4];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(Handle(handle_));
    const int32_t n = ucnv_toUChars(Handle(handle_), out, 4, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    // Exactly one unit must come out: the bytes of "ab" would give two, and so would a character
    // that needs a surrogate pair.
    if (U_FAILURE(status) || n != 1)
        return std::nullopt;
    return static_cast<char16_t>(out[0]);
}

}  // namespace torvane
