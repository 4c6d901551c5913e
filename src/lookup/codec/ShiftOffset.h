#pragma once

#include <cstdint>

#include "lookup/LookupSettings.h"

namespace torvane {

// The offset by which every stored cn and en text is shifted, a build setting
// (TORVANE_SHIFT_OFFSET). Dictionaries record the offset they were made with and the
// store refuses one made with another. How the default (-1) was chosen is told beside
// the setting in cmake/Settings.cmake.
inline constexpr std::int16_t ShiftOffset = TORVANE_SHIFT_OFFSET;

}  // namespace torvane
