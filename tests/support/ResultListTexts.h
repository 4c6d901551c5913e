#pragma once

#include <string>
#include <vector>

#include "lookup/rank/ResultList.h"

namespace torvane::testing {

// The texts of every slot, in slot order.
inline std::vector<std::u16string> EntryTextsOf(const ResultList& list) {
    std::vector<std::u16string> texts;
    for (std::size_t slot = 0; slot < list.EntryCount(); ++slot)
        texts.emplace_back(list.EntryText(slot));
    return texts;
}

}  // namespace torvane::testing
