#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "lookup/store/StoredRow.h"

namespace torvane {

// Writes a new dictionary file row by row, in the order of Add; Commit replaces the
// target whole (FileReplacement), and a writer dropped without Commit leaves nothing.
// The target is never one of the inputs. Throws FileError.
class DictionaryWriter {
public:
    virtual ~DictionaryWriter() = default;
    virtual void Add(const StoredRow& row) = 0;
    virtual void Commit() = 0;
};

// The formats a dictionary is written in: ours (SQLite with its indexes) and the Access
// (Jet 4) form of older editions.
enum class DictionaryFileFormat { Sqlite, Jet4 };

// A writer of that format; offset is what the texts are encoded with, recorded where the
// format can record it.
std::unique_ptr<DictionaryWriter> MakeDictionaryWriter(DictionaryFileFormat format, const std::filesystem::path& target,
                                                       std::int16_t offset, const std::vector<std::filesystem::path>& inputs = {});

}  // namespace torvane
