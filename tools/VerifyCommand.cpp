// torvane-dict verify DICT
#include <iostream>

#include "Codec.h"
#include "Command.h"
#include "DictionaryStore.h"
#include "ShiftOffset.h"

namespace torvane::tool {
namespace {

// A stored value is sound when its clear text encodes back to exactly it.
bool DecodesSoundly(const std::u16string& stored) {
    const std::u16string clear = DecodeText(stored, ShiftOffset);
    return clear.find(kReplacementCharacter) == std::u16string::npos && EncodeText(clear, ShiftOffset) == stored;
}

}  // namespace

int RunVerify(Arguments args) {
    const std::filesystem::path path = PathFromUtf8(TakeSinglePositional(args, "dictionary"));
    DictionaryStore store = DictionaryStore::Open(path);

    std::size_t rows = 0, nullCn = 0, nullEn = 0, damaged = 0;
    for (auto cursor = store.AllEntries(); !cursor->Eof(); cursor->MoveNext()) {
        ++rows;
        for (const Column column : {Column::Cn, Column::En}) {
            const auto value = cursor->FieldValue(column);
            if (!value)
                ++(column == Column::Cn ? nullCn : nullEn);
            else if (!DecodesSoundly(*value)) {
                if (++damaged <= 10)
                    std::cout << "row " << rows << ": the " << ColumnName(column) << " value does not decode to text that encodes back\n";
            }
        }
    }

    std::cout << "file:    " << PathToUtf8(path) << "\n"
              << "format:  " << store.FormatName() << "\n"
              << "offset:  ";
    if (const auto offset = store.RecordedOffset())
        std::cout << *offset << " (recorded)\n";
    else
        std::cout << "none recorded; read with this build's " << ShiftOffset << "\n";
    std::cout << "rows:    " << rows << "\n"
              << "NULL:    " << nullCn << " in cn, " << nullEn << " in en\n"
              << "damaged: " << damaged << " values that do not decode to text that encodes back\n"
              << (damaged == 0 ? "sound\n" : "NOT sound\n");
    return damaged == 0 ? kExitOk : kExitError;
}

}  // namespace torvane::tool
