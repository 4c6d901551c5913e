// torvane-dict import ENTRIES.tsv -o DICT
#include <iostream>

#include "Codec.h"
#include "Command.h"
#include "LookupError.h"
#include "ShiftOffset.h"
#include "SqliteDictionaryWriter.h"
#include "TsvReader.h"

namespace torvane::tool {

int RunImport(Arguments args) {
    const std::string output = TakeOption(args, "-o");
    if (output.empty())
        throw UsageError{"import needs -o DICT"};
    const std::filesystem::path input = PathFromUtf8(TakeSinglePositional(args, "TSV file"));

    TsvReader reader(input);
    SqliteDictionaryWriter writer(PathFromUtf8(output), ShiftOffset);
    std::size_t read = 0, written = 0, damaged = 0;
    while (const auto pair = reader.Next()) {
        ++read;
        if (!SurvivesEncoding(pair->cn, ShiftOffset) || !SurvivesEncoding(pair->en, ShiftOffset)) {
            std::cerr << PathToUtf8(input) << ":" << pair->line << ": left out: the text does not survive encoding with shift offset "
                      << ShiftOffset << "\n";
            ++damaged;
            continue;
        }
        writer.Add(EncodeText(pair->cn, ShiftOffset), EncodeText(pair->en, ShiftOffset));
        ++written;
    }
    writer.Commit();
    std::cout << "read " << read << " pairs, wrote " << written << ", left out " << damaged << " that do not survive encoding\n";
    return kExitOk;
}

}  // namespace torvane::tool
