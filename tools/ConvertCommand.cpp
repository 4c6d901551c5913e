// torvane-dict convert FILE.mdb -o DICT
#include <iostream>

#include "Command.h"
#include "DictionaryStore.h"
#include "ShiftOffset.h"
#include "SqliteDictionaryWriter.h"

namespace torvane::tool {

// The stored texts of any dictionary the store reads (an Access file, say), unchanged
// and in order, into our SQLite format. The file records no offset of its own, so the
// new one records this build's, with which the texts are read.
int RunConvert(Arguments args) {
    const std::string output = TakeOption(args, "-o");
    if (output.empty())
        throw UsageError{"convert needs -o DICT"};
    const std::filesystem::path input = PathFromUtf8(TakeSinglePositional(args, "dictionary"));
    DictionaryStore store = DictionaryStore::Open(input);
    SqliteDictionaryWriter writer(PathFromUtf8(output), store.RecordedOffset().value_or(ShiftOffset), true, {input});
    std::size_t rows = 0;
    for (auto cursor = store.AllEntries(); !cursor->Eof(); cursor->MoveNext(), ++rows)
        writer.Add(cursor->FieldValue(Column::Cn), cursor->FieldValue(Column::En));
    writer.Commit();
    std::cout << "converted " << rows << " rows of " << store.FormatName() << " to " << output << "\n";
    return kExitOk;
}

}  // namespace torvane::tool
