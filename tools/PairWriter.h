#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "lookup/store/ClearRow.h"
#include "lookup/store/sqlite/SqliteDictionaryWriter.h"

namespace torvane::tool {

// Encodes clear rows and writes them to a new dictionary. A row whose text would not
// come back whole from its stored form is left out and counted, never stored damaged.
class PairWriter {
public:
    PairWriter(const std::filesystem::path& target, std::int16_t offset, const std::vector<std::filesystem::path>& inputs);

    // True when the row was written.
    bool Add(const ClearRow& row);
    void Commit() { writer_.Commit(); }

    std::size_t Written() const { return written_; }
    std::size_t LeftOut() const { return leftOut_; }

private:
    std::int16_t offset_;
    SqliteDictionaryWriter writer_;
    std::size_t written_ = 0;
    std::size_t leftOut_ = 0;
};

}  // namespace torvane::tool
