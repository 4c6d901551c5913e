/*
 * Opens a dictionary by the format detected for the path, not by anything the caller states. Only
 * SQLite yields a store; every other outcome leaves as a LookupError carrying the path.
 */
#include "DictionaryStore.h"

#include "DictionaryFormat.h"
#include "LookupError.h"
#include "SqliteDictionary.h"

namespace torvane {

DictionaryStore DictionaryStore::Open(const std::filesystem::path& path) {
    switch (DetectDictionaryFormat(path)) {
    case DictionaryFormat::Sqlite:
        return DictionaryStore(std::make_unique<SqliteDictionary>(path));
    case DictionaryFormat::Jet3:
    case DictionaryFormat::Jet4:
        throw LookupError(LookupErrorCode::NotADictionary, path, "Access (Jet) dictionaries are not supported by this build");
    case DictionaryFormat::Unknown:
        // Leaves the switch for the throw below it.
        break;
    }
    throw LookupError(LookupErrorCode::NotADictionary, path, "not a dictionary database");
}

}  // namespace torvane
