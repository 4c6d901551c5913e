/*
 * Fills both lookup directions by asking the converter about every 16-bit value once, when
 * Instance is first called. The converter lives only as long as the constructor; afterwards the
 * arrays are only read, so threads can share the table without a lock.
 */
#include "lookup/codec/Cp936Table.h"

#include "lookup/codec/Cp936Converter.h"
#include "lookup/codec/Utf.h"

namespace torvane {

const Cp936Table& Cp936Table::Instance() {
    static const Cp936Table table;
    return table;
}

Cp936Table::Cp936Table() {
    const Cp936Converter converter;

    for (std::uint32_t u = 0; u < 65536; ++u) {
        codeOfUnit_[u] = kQuestionMarkCode;
        if (IsSurrogate(static_cast<char16_t>(u)))
            continue;  // a surrogate half is no character on its own
        const std::string bytes = converter.Encode(static_cast<char16_t>(u));
        // The casts through unsigned char keep high bytes positive: 0xFF must give 255, not -1.
        // For two bytes, D6 D0 gives 0xD6D0 = 54992, which as signed 16-bit is -10544.
        if (bytes.size() == 1)
            codeOfUnit_[u] = static_cast<unsigned char>(bytes[0]);
        else if (bytes.size() == 2)
            codeOfUnit_[u] = static_cast<std::int16_t>(
                static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1])));
    }

    // v is the code's bit pattern, the same index UnitOf and IsCharacter make from a negative
    // code: -10544 is looked up at 54992.
    for (std::uint32_t v = 0; v < 65536; ++v) {
        unitOfCode_[v] = kNoCharacter;
        isCharacter_[v] = false;
        std::string bytes;
        if (v <= 255)
            bytes = {static_cast<char>(v)};
        else if (v >= 0x8000)
            bytes = {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
        else
            continue;  // 256..32767: a pair of single bytes, not one character
        const std::optional<char16_t> unit = converter.Decode(bytes);
        if (!unit || IsSurrogate(*unit))
            continue;
        unitOfCode_[v] = *unit;
        isCharacter_[v] = true;
    }
}

}  // namespace torvane
