#pragma once

#include <cstdint>
#include <string>

namespace torvane::tool {

// A CC-CEDICT sense that code page 936 cannot store at `offset`, made storable where a
// reader loses nothing by it: a reference written "traditional|simplified" (個|个[ge4])
// keeps its simplified form only, and a Latin letter with a mark that cannot be stored
// becomes its plain letter (Évariste, Röntgen → Evariste, Rontgen). Everything else is
// left as it is, so the result may still not survive encoding; a sense that does is
// returned unchanged.
std::u16string StorableSense(const std::u16string& sense, std::int16_t offset);

}  // namespace torvane::tool
