/*
 * Shifts text by adding an offset to each character's code page 936 code, with Cp936Table giving
 * the mapping both ways. Decoding is the same shift with the offset negated, and SurvivesEncoding
 * runs both to tell whether a text comes back unchanged.
 */
#include "Codec.h"

#include "Cp936Table.h"

namespace torvane {
namespace {

std::u16string Shift(std::u16string_view text, std::int16_t delta) {
    const Cp936Table& table = Cp936Table::Instance();
    std::u16string out(text.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The sum wraps at 16 bits, so adding the negated offset undoes it: 32767 + 1 becomes
        // -32768, and -1 leads back.
        const auto shifted = static_cast<std::int16_t>(static_cast<std::uint16_t>(table.CodeOf(text[i]) + delta));
        out[i] = table.IsCharacter(shifted) ? table.UnitOf(shifted) : kReplacementCharacter;
    }
    return out;
}

}  // namespace

std::int16_t CharacterCode(char16_t unit) { return Cp936Table::Instance().CodeOf(unit); }

char16_t CharacterOfCode(std::int16_t code) {
    const Cp936Table& table = Cp936Table::Instance();
    return table.IsCharacter(code) ? table.UnitOf(code) : kReplacementCharacter;
}

std::u16string EncodeText(std::u16string_view text, std::int16_t offset) { return Shift(text, offset); }

std::u16string DecodeText(std::u16string_view text, std::int16_t offset) {
    return Shift(text, static_cast<std::int16_t>(-offset));
}

// Fails for a unit without a code, which decodes as a question mark, and for a shift that lands on
// NUL.
bool SurvivesEncoding(std::u16string_view text, std::int16_t offset) {
    const std::u16string encoded = EncodeText(text, offset);
    return encoded.find(u'\0') == std::u16string::npos && DecodeText(encoded, offset) == text;
}

}  // namespace torvane
