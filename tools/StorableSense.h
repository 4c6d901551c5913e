#pragma once

#include <cstdint>
#include <string>

namespace torvane::tool {

// A CC-CEDICT sense that code page 936 cannot store at `offset`, made storable where a
// reader loses nothing by it: a reference written "traditional|simplified" (個|个[ge4])
// keeps its simplified form only; of the units that cannot be stored, a Latin letter with
// a mark becomes its plain letter (Évariste, Röntgen → Evariste, Rontgen), superscripts
// are written after a caret (10⁻¹³, m² → 10^-13, m^2) and combining marks are dropped
// (the letter they sit on stays). Everything else is left as it is, so the result may
// still not survive encoding; a sense that does is returned unchanged.
std::u16string StorableSense(const std::u16string& sense, std::int16_t offset);

// A sense longer than maxUnits cut after its last clause that fits ("; " or ", ", else
// a space, else anywhere but inside a surrogate pair), with "…" to show the cut; a sense
// that fits is returned unchanged. maxUnits must leave room for more than the mark.
std::u16string ShortenedSense(const std::u16string& sense, std::size_t maxUnits);

}  // namespace torvane::tool
