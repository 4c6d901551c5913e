// libFuzzer target: any bytes as data/dict.mdb, opened and queried as a lookup would.
// The store must answer or throw FileError; a crash, a hang or a sanitizer report is
// a finding. Run with scripts/fuzz.sh.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "lookup/codec/Codec.h"
#include "lookup/store/DictionaryStore.h"
#include "lookup/FileError.h"
#include "lookup/codec/ShiftOffset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("torvane-fuzz-" + std::to_string(::getpid()) + ".mdb");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        torvane::DictionaryStore store = torvane::DictionaryStore::Open(path);
        for (const auto column : {torvane::Column::En, torvane::Column::Cn}) {
            auto cursor = store.FindEntries(column, torvane::EncodeText(u"ar", torvane::ShiftOffset));
            for (int rows = 0; !cursor->Eof() && rows < 100000; cursor->MoveNext(), ++rows)
                (void)cursor->FieldValue(torvane::Column::Cn);
        }
    } catch (const torvane::FileError&) {
    }
    return 0;
}
