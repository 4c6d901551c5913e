// Writes the code page 936 table that this build uses, both directions, as bytes on
// stdout: for each UTF-16 unit its code, then for each code its unit and whether it is
// a character (little-endian, 16 bits each). Two builds' tables compare with cmp.
#include <cstdint>
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "lookup/codec/Cp936Table.h"

int main() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const auto& table = torvane::Cp936Table::Instance();
    std::string bytes;
    auto put16 = [&bytes](std::uint16_t value) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
    };
    for (std::uint32_t unit = 0; unit < 65536; ++unit)
        put16(static_cast<std::uint16_t>(table.CodeOf(static_cast<char16_t>(unit))));
    for (std::uint32_t code = 0; code < 65536; ++code) {
        const auto signedCode = static_cast<std::int16_t>(static_cast<std::uint16_t>(code));
        put16(table.UnitOf(signedCode));
        bytes += table.IsCharacter(signedCode) ? '\1' : '\0';
    }
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() ? 0 : 1;
}
