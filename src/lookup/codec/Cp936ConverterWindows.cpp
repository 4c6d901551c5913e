#include "lookup/codec/Cp936Converter.h"

#include <windows.h>

namespace torvane {
namespace {

constexpr UINT kCodePage = 936;

// The system's answer, or "" when it had to put its default character in.
std::string SystemEncode(char16_t unit) {
    const wchar_t in = static_cast<wchar_t>(unit);
    char bytes[8];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &in, 1, bytes, sizeof bytes, nullptr, &usedDefault);
    if (n < 1 || n > 2 || usedDefault)
        return {};
    return std::string(bytes, static_cast<std::size_t>(n));
}

std::optional<char16_t> SystemDecode(const std::string& bytes) {
    wchar_t out[4];
    // Not MB_ERR_INVALID_CHARS: it also refuses 0xFF, which does map (to U+F8F5) both ways.
    // What the system puts in for invalid bytes is weeded out by the round trip below.
    const int n = MultiByteToWideChar(kCodePage, 0, bytes.data(), static_cast<int>(bytes.size()), out, 4);
    if (n != 1)
        return std::nullopt;
    return static_cast<char16_t>(out[0]);
}

}  // namespace

// The system maps some codes one way only (best-fit characters, private-use stand-ins);
// keeping just the codes that encode back to the same bytes gives the round-trip table.
Cp936Converter::Cp936Converter() = default;
Cp936Converter::~Cp936Converter() = default;

std::string Cp936Converter::Encode(char16_t unit) const {
    std::string bytes = SystemEncode(unit);
    return !bytes.empty() && SystemDecode(bytes) == unit ? bytes : std::string();
}

std::optional<char16_t> Cp936Converter::Decode(const std::string& bytes) const {
    const std::optional<char16_t> unit = SystemDecode(bytes);
    if (!unit || SystemEncode(*unit) != bytes)
        return std::nullopt;
    return unit;
}

}  // namespace torvane
