#pragma once

#include <string>

#include "lookup/store/jet/JetPages.h"

namespace torvane {

// A Text value as the file stores it, into UTF-16. Jet 3 keeps text in code page 936,
// the code page the Chinese dictionaries were written on; a byte sequence that is no
// character there becomes U+FFFD, one for each byte. Jet 4 keeps UTF-16LE, or the
// compressed form: FF FE, then one byte a character below U+0100, a 0 byte switching to
// and from two-byte units. An odd byte left over is damage: JetDamage.
std::u16string JetText(const JetBytes& value, bool jet4);

}  // namespace torvane
