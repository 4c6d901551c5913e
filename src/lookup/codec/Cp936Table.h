#pragma once

#include <cstdint>

namespace torvane {

// Character codes of Windows code page 936, as the dictionary codec counts them:
// a character written as one byte b has code b; one written as lead L and trail T has
// code L*256+T read as signed 16-bit (always negative, every lead byte is 0x81 or above).
// Both directions are read once per process from the platform's converter (see
// Cp936Converter) and then answered by table, so a lookup never calls the converter.
class Cp936Table {
public:
    static const Cp936Table& Instance();

    // Code of one UTF-16 unit. A unit that code page 936 cannot write (a surrogate half,
    // an unmapped character) has the code of '?', 63.
    std::int16_t CodeOf(char16_t unit) const { return codeOfUnit_[unit]; }

    // Unit that a code stands for, or kNoCharacter when the code is no character of the
    // code page: a lone lead byte, an undefined pair, or 256..32767 (two single bytes).
    char16_t UnitOf(std::int16_t code) const { return unitOfCode_[static_cast<std::uint16_t>(code)]; }

    static constexpr char16_t kNoCharacter = 0;  // stands in the table only; see UnitOf
    static constexpr std::int16_t kQuestionMarkCode = 63;  // the code of what cannot be written
    bool IsCharacter(std::int16_t code) const { return isCharacter_[static_cast<std::uint16_t>(code)]; }

private:
    Cp936Table();

    std::int16_t codeOfUnit_[65536];
    char16_t unitOfCode_[65536];
    bool isCharacter_[65536];
};

}  // namespace torvane
