/*
 * Turns stored text bytes into UTF-16 through one of three decoders. JetText picks the decoder
 * from the jet4 flag and, for Jet 4, from the value's first two bytes. Only the code page decoder
 * replaces what it cannot read; the other two throw JetDamage when a two-byte unit is cut short.
 */
#include "lookup/store/jet/JetText.h"

#include "lookup/codec/Cp936Table.h"
#include "lookup/store/jet/JetDamage.h"

namespace torvane {
namespace {

constexpr char16_t kNoText = u'\uFFFD';

std::u16string FromCodePage936(std::span<const std::uint8_t> bytes) {
    const Cp936Table& table = Cp936Table::Instance();
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
        } else if (table.IsCharacter(lead)) {
            out += table.UnitOf(lead);
        } else if (i + 1 < bytes.size() &&
                   table.IsCharacter(static_cast<std::int16_t>(static_cast<std::uint16_t>(lead << 8 | bytes[i + 1])))) {
            // The pair is looked up as a signed 16-bit key: B0 A1 becomes 0xB0A1, or -20319, so no
            // pair shares a key with a single byte, which stays positive.
            out += table.UnitOf(static_cast<std::int16_t>(static_cast<std::uint16_t>(lead << 8 | bytes[i + 1])));
            ++i;
        } else {
            // Only the lead byte is given up; the one after it is tried again as a lead.
            out += kNoText;
        }
    }
    return out;
}

std::u16string FromUtf16(std::span<const std::uint8_t> bytes) {
    if (bytes.size() % 2 != 0)
        throw JetDamage("a text value has an odd number of bytes");
    std::u16string out(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return out;
}

std::u16string FromCompressed(std::span<const std::uint8_t> bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    bool wide = false;
    for (std::size_t i = 0; i < bytes.size();) {
        // A 0 switches only where a character starts, so the high byte of a two-byte unit may be
        // 0. 41 00 2D 4E 00 42 gives A, U+4E2D, B.
        if (bytes[i] == 0) {
            wide = !wide;
            ++i;
        } else if (!wide) {
            out += static_cast<char16_t>(bytes[i++]);
        } else if (i + 1 < bytes.size()) {
            out += static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
            i += 2;
        } else {
            throw JetDamage("a compressed text value ends inside a character");
        }
    }
    return out;
}

}  // namespace

std::u16string JetText(const JetBytes& value, bool jet4) {
    const std::span<const std::uint8_t> bytes = value.span();
    if (!jet4)
        return FromCodePage936(bytes);
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return FromCompressed(bytes.subspan(2));
    return FromUtf16(bytes);
}

}  // namespace torvane
