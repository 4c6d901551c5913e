#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lookup/store/jet/JetPages.h"

namespace torvane {

// One column as its table definition lays it out.
struct JetColumn {
    std::u16string name;
    std::uint8_t type = 0;
    std::uint16_t number = 0;       // its bit in a row's null mask
    bool fixed = false;             // in the fixed area at fixedOffset, else the varIndex-th variable value
    std::uint16_t varIndex = 0;
    std::uint16_t fixedOffset = 0;
    std::uint16_t size = 0;
};

// A table definition (TDEF): its columns and where its map of data pages is. The
// definition may run over several pages, linked from the first; the pages are read here
// and their bytes checked before use. Throws JetDamage.
struct JetTableDefinition {
    std::uint32_t page = 0;
    std::uint32_t usedMap = 0;  // row pointer: page << 8 | slot
    std::vector<JetColumn> columns;

    static JetTableDefinition Read(JetPages& pages, std::uint32_t page);

    // The column of that name, ASCII letters folded as Jet folds them; nullptr if none.
    const JetColumn* Find(std::u16string_view name) const;
};

// Names compared as Jet compares object names: A-Z against a-z, all else as itself.
bool JetNamesEqual(std::u16string_view a, std::u16string_view b);

}  // namespace torvane
