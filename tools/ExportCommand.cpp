// torvane-dict export DICT -o ENTRIES.tsv
#include <iostream>
#include <stdexcept>

#include "lookup/codec/Codec.h"
#include "Command.h"
#include "lookup/store/DictionaryStore.h"
#include "lookup/store/DictionaryWriter.h"
#include "lookup/FileReplacement.h"
#include "lookup/codec/ShiftOffset.h"
#include "lookup/codec/Utf.h"

namespace torvane::tool {
namespace {

// A NULL exports as the empty text. A value holding a TAB or a line end would break the
// line format, so it stops the export instead of being written damaged.
std::string ClearField(const std::optional<std::u16string>& stored, std::size_t row) {
    const std::string clear = stored ? ToUtf8(DecodeText(*stored, ShiftOffset)) : std::string();
    if (clear.find_first_of("\t\r\n") != std::string::npos)
        throw std::runtime_error("row " + std::to_string(row) + " holds a TAB or a line end, which a TSV line cannot carry");
    return clear;
}

// The stored texts, unchanged, into a dictionary file of another format.
int ExportStored(DictionaryStore& store, DictionaryFileFormat format, const std::filesystem::path& target,
                 const std::filesystem::path& input) {
    const std::unique_ptr<DictionaryWriter> writer = MakeDictionaryWriter(format, target, ShiftOffset, {input});
    std::size_t rows = 0;
    for (auto cursor = store.AllEntries(); !cursor->Eof(); cursor->MoveNext(), ++rows)
        writer->Add({cursor->FieldValue(Column::Cn), cursor->FieldValue(Column::En)});
    writer->Commit();
    std::cout << "exported " << rows << " rows to " << PathToUtf8(target) << (format == DictionaryFileFormat::Jet4 ? " (Jet 4)\n" : "\n");
    return kExitOk;
}

}  // namespace

int RunExport(Arguments args) {
    const std::string output = TakeOption(args, "-o");
    if (output.empty())
        throw UsageError{"export needs -o FILE"};
    const std::string format = TakeOption(args, "--format", "tsv");
    if (format != "tsv" && format != "jet")
        throw UsageError{"--format is tsv or jet"};
    const std::filesystem::path input = PathFromUtf8(TakeSinglePositional(args, "dictionary"));
    DictionaryStore store = DictionaryStore::Open(input);
    if (format == "jet")
        return ExportStored(store, DictionaryFileFormat::Jet4, PathFromUtf8(output), input);

    FileReplacement file(PathFromUtf8(output), FileErrorCode::DictionaryWriteFailed, {input});
    std::string tsv;
    std::size_t rows = 0;
    for (auto cursor = store.AllEntries(); !cursor->Eof(); cursor->MoveNext()) {
        ++rows;
        tsv += ClearField(cursor->FieldValue(Column::Cn), rows) + '\t' + ClearField(cursor->FieldValue(Column::En), rows) + '\n';
    }
    file.Write(tsv);
    file.Commit();
    std::cout << "exported " << rows << " rows to " << output << "\n";
    return kExitOk;
}

}  // namespace torvane::tool
