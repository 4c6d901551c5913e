// libFuzzer target: any bytes as an Access file, read by the Jet reader directly, past
// the store's look at the first bytes, so that mutations of the header reach the reader
// too. Reading must give rows or throw FileError; a crash, a hang, a sanitizer report
// or a runaway allocation is a finding. Run with scripts/fuzz.sh SECONDS jet_reader_fuzzer.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "lookup/codec/Codec.h"
#include "lookup/store/jet/JetDictionary.h"
#include "lookup/FileError.h"
#include "lookup/codec/ShiftOffset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("torvane-jet-fuzz-" + std::to_string(::getpid()) + ".mdb");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        torvane::JetDictionary table(path, torvane::DictionaryFormat::Jet4);
        for (auto cursor = table.AllEntries(); !cursor->Eof(); cursor->MoveNext())
            (void)cursor->FieldValue(torvane::Column::En);
        auto cursor = table.FindEntries(torvane::Column::Cn, torvane::EncodeText(u"轴", torvane::ShiftOffset));
        (void)cursor->Eof();
    } catch (const torvane::FileError&) {
    }
    return 0;
}
