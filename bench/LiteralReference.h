#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torvane::bench {

// The codec done the slow way, one converter call per character and direction: the
// reference the table-driven DecodeText is measured against.
std::u16string DecodeByConverter(std::u16string_view text, std::int16_t offset);

}  // namespace torvane::bench
