#pragma once

#include <optional>

#include "lookup/store/jet/JetPages.h"
#include "lookup/store/jet/JetTableDefinition.h"

namespace torvane {

// The value of one column in one row: nullopt for a NULL (the row's null mask says so),
// else the value's bytes, empty for an empty text. A row's own column count may be
// smaller than the table's, for columns added later: those read as NULL. Every offset
// inside the row is checked against it. Throws JetDamage.
std::optional<JetBytes> JetRowValue(const JetFormat& format, const JetBytes& row, const JetColumn& column);

}  // namespace torvane
