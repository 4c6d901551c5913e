#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lookup/store/StoredRow.h"

namespace torvane {

// One row of a dictionary in clear text, as a person reads and writes it (a glossary line,
// a test's fixture): the texts before the shift offset is applied; nullopt is a NULL.
struct ClearRow {
    std::optional<std::u16string> cn;
    std::optional<std::u16string> en;

    bool operator==(const ClearRow&) const = default;
};

// Both texts shifted by `offset` (EncodeText), or back (DecodeText); a NULL stays a NULL.
// Whether a text survives the trip is the caller's question (SurvivesEncoding).
StoredRow EncodeRow(const ClearRow& row, std::int16_t offset);
ClearRow DecodeRow(const StoredRow& row, std::int16_t offset);

}  // namespace torvane
