#pragma once

#include <optional>
#include <string>

#include "Column.h"

namespace torvane {

// A forward walk over the records a query matched, first record current at the start.
class EntryCursor {
public:
    virtual ~EntryCursor() = default;

    // True when no record is current: no match at all, or the walk passed the last one.
    // (Named Eof because EOF is a macro of the C library.)
    virtual bool Eof() const = 0;

    // The current record's stored (still encoded) value, or nullopt for a NULL.
    virtual std::optional<std::u16string> FieldValue(Column column) const = 0;

    virtual void MoveNext() = 0;
};

}  // namespace torvane
