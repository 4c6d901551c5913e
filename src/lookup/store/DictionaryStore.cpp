/*
 * Chooses the backend by the file's leading bytes, whatever its extension, and wraps it in the
 * store, which forwards its calls there.
 */
#include "lookup/store/DictionaryStore.h"

#include "lookup/store/DictionaryFormat.h"
#include "lookup/store/jet/JetDictionary.h"
#include "lookup/FileError.h"
#include "lookup/store/sqlite/SqliteDictionary.h"

namespace torvane {

DictionaryStore DictionaryStore::Open(const std::filesystem::path& path) {
    const DictionaryFormat format = DetectDictionaryFormat(path);
    switch (format) {
    case DictionaryFormat::Sqlite:
        return DictionaryStore(std::make_unique<SqliteDictionary>(path));
    case DictionaryFormat::Jet3:
    case DictionaryFormat::Jet4:
        return DictionaryStore(std::make_unique<JetDictionary>(path, format));
    case DictionaryFormat::Unknown:
        // Falls out to the throw below: a Jet header whose version byte is 2, for example, ends
        // here.
        break;
    }
    throw FileError(FileErrorCode::NotADictionary, path, "not a dictionary database");
}

}  // namespace torvane
