/*
 * Maps a requested format to its writer class, which the caller owns and uses through
 * DictionaryWriter alone.
 */
#include "lookup/store/DictionaryWriter.h"

#include "lookup/store/jet/JetDictionaryWriter.h"
#include "lookup/store/sqlite/SqliteDictionaryWriter.h"

namespace torvane {

std::unique_ptr<DictionaryWriter> MakeDictionaryWriter(DictionaryFileFormat format, const std::filesystem::path& target,
                                                       std::int16_t offset, const std::vector<std::filesystem::path>& inputs) {
    switch (format) {
    case DictionaryFileFormat::Sqlite:
        return std::make_unique<SqliteDictionaryWriter>(target, offset, true, inputs);
    case DictionaryFileFormat::Jet4:
        // offset is not passed on: rows reach Add already encoded, so it matters only for
        // recording.
        return std::make_unique<JetDictionaryWriter>(target, inputs);
    }
    // Reached only with a value that is no enumerator.
    return nullptr;
}

}  // namespace torvane
