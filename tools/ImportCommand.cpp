// torvane-dict import ENTRIES.tsv -o DICT
#include <iostream>

#include "Command.h"
#include "lookup/codec/ShiftOffset.h"
#include "PairWriter.h"
#include "TsvReader.h"

namespace torvane::tool {

// Each data row goes from the reader straight into the writer, so "read" equals the written count
// plus the left-out count.
int RunImport(Arguments args) {
    const std::string output = TakeOption(args, "-o");
    if (output.empty())
        throw UsageError{"import needs -o DICT"};
    const std::filesystem::path input = PathFromUtf8(TakeSinglePositional(args, "TSV file"));

    // The reader comes first: an input that cannot be opened throws before the writer is
    // constructed.
    TsvReader reader(input);
    PairWriter writer(PathFromUtf8(output), ShiftOffset, {input});
    std::size_t read = 0;
    while (const auto line = reader.Next()) {
        ++read;
        if (!writer.Add(line->row))
            std::cerr << PathToUtf8(input) << ":" << line->line << ": left out: the text does not survive encoding with shift offset "
                      << ShiftOffset << "\n";
    }
    // Reached only once the reader has returned its end; a malformed line throws out of the loop
    // and skips the commit.
    writer.Commit();
    std::cout << "read " << read << " pairs, wrote " << writer.Written() << ", left out " << writer.LeftOut()
              << " that do not survive encoding\n";
    return kExitOk;
}

}  // namespace torvane::tool
