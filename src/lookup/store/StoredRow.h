#pragma once

#include <optional>
#include <string>

namespace torvane {

// One record of table main as a dictionary file stores it: both texts still encoded with
// the shift offset; nullopt is a NULL.
struct StoredRow {
    std::optional<std::u16string> cn;
    std::optional<std::u16string> en;

    bool operator==(const StoredRow&) const = default;
};

}  // namespace torvane
