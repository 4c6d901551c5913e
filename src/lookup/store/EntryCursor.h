#pragma once

#include <optional>
#include <string>

#include "lookup/store/Column.h"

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

    // The same value appended to out, or false and nothing appended for a NULL. Stores
    // that can read a value in place override it to spare the copy.
    virtual bool AppendFieldValue(Column column, std::u16string& out) const {
        const std::optional<std::u16string> value = FieldValue(column);
        if (value)
            out += *value;
        return value.has_value();
    }

    virtual void MoveNext() = 0;
};

}  // namespace torvane
