#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torvane {

// What a code becomes when, after the shift, it is no character of code page 936
// (a lone lead byte, a pair the code page does not define, 256..32767): U+FFFD.
// Such text cannot have come from a sound dictionary, and U+FFFD never encodes back to
// the code it came from, so the damage stays visible instead of turning into other text.
inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

// Code of one UTF-16 unit (see Cp936Table): 97 for 'a', -10544 for 中, 63 for a unit the
// code page cannot write, a surrogate half included.
std::int16_t CharacterCode(char16_t unit);

// Unit of a code, or kReplacementCharacter when the code is no character.
char16_t CharacterOfCode(std::int16_t code);

// Every unit's code plus (EncodeText) or minus (DecodeText) the offset, in signed 16-bit
// arithmetic that wraps at both ends. The output has as many units as the input.
std::u16string EncodeText(std::u16string_view text, std::int16_t offset);
std::u16string DecodeText(std::u16string_view text, std::int16_t offset);
// DecodeText on the units of text from `from` on, in place.
void DecodeTail(std::u16string& text, std::size_t from, std::int16_t offset);

// True when decoding the encoding of text gives text back and the encoded form holds no
// U+0000 (which no store keeps as text): such a text can be stored without damage.
bool SurvivesEncoding(std::u16string_view text, std::int16_t offset);

}  // namespace torvane
