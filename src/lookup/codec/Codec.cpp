/*
 * Shifts text by replacing each UTF-16 unit with the character whose code page 936 code lies delta
 * away. Encoding and decoding share ShiftUnits and differ only in the sign of delta. ShiftTable
 * works out the whole mapping for a delta beforehand, so the loop over a text only reads an array.
 */
#include "lookup/codec/Codec.h"

#include <map>
#include <memory>
#include <mutex>

#include "lookup/codec/Cp936Table.h"

namespace torvane {
namespace {

// What every unit becomes when its code is shifted by delta: one table a delta, made on
// first use and kept for the process, so a text is shifted with one lookup a unit.
const char16_t* ShiftTable(std::int16_t delta) {
    // Remembering the last table per thread lets repeated calls with one delta skip the mutex. The
    // pointer stays valid because no table is ever erased.
    thread_local std::int16_t lastDelta = 0;
    thread_local const char16_t* last = nullptr;
    if (last && lastDelta == delta)
        return last;
    static std::mutex mutex;
    static std::map<std::int16_t, std::unique_ptr<char16_t[]>> tables;
    const std::lock_guard<std::mutex> lock(mutex);
    std::unique_ptr<char16_t[]>& table = tables[delta];
    if (!table) {
        const Cp936Table& codes = Cp936Table::Instance();
        table = std::make_unique<char16_t[]>(65536);
        for (std::uint32_t unit = 0; unit < 65536; ++unit) {
            // The sum wraps in 16 bits: -32768 with delta -1 gives 32767, which is no character. A
            // unit the code page cannot write counts as 63, so delta -1 makes it '>' (62).
            const auto shifted = static_cast<std::int16_t>(static_cast<std::uint16_t>(codes.CodeOf(static_cast<char16_t>(unit)) + delta));
            table[unit] = codes.IsCharacter(shifted) ? codes.UnitOf(shifted) : kReplacementCharacter;
        }
    }
    lastDelta = delta;
    last = table.get();
    return last;
}

void ShiftUnits(const char16_t* in, char16_t* out, std::size_t count, std::int16_t delta) {
    const char16_t* const table = ShiftTable(delta);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = table[in[i]];
}

std::u16string Shift(std::u16string_view text, std::int16_t delta) {
    std::u16string out(text.size(), u'\0');
    ShiftUnits(text.data(), out.data(), text.size(), delta);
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

void DecodeTail(std::u16string& text, std::size_t from, std::int16_t offset) {
    // Working in place is possible because each output unit depends only on the input unit at the
    // same index. from must not exceed text.size(), or the count wraps.
    ShiftUnits(text.data() + from, text.data() + from, text.size() - from, static_cast<std::int16_t>(-offset));
}

bool SurvivesEncoding(std::u16string_view text, std::int16_t offset) {
    // With offset -1, U+0001 becomes U+0000 and fails the first test; a lone surrogate half
    // becomes '>', decodes to '?' and fails the second.
    const std::u16string encoded = EncodeText(text, offset);
    return encoded.find(u'\0') == std::u16string::npos && DecodeText(encoded, offset) == text;
}

}  // namespace torvane
