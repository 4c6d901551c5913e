// torvane-dict build [--glossary DIR] [--cedict ALL.JS] -o DICT
// torvane-dict offsets [--glossary DIR] [--cedict ALL.JS]
#include <iostream>
#include <optional>

#include "lookup/codec/Codec.h"
#include "Command.h"
#include "DefaultRows.h"
#include "PairWriter.h"
#include "lookup/codec/ShiftOffset.h"

namespace torvane::tool {
namespace {

struct Sources {
    std::optional<std::filesystem::path> glossary;
    std::optional<std::filesystem::path> cedict;
};

Sources TakeSources(Arguments& args) {
    Sources sources;
    // TakeOption returns an empty string for an absent option, so a source stays nullopt unless a
    // non-empty value was given.
    if (const std::string dir = TakeOption(args, "--glossary"); !dir.empty())
        sources.glossary = PathFromUtf8(dir);
    if (const std::string file = TakeOption(args, "--cedict"); !file.empty())
        sources.cedict = PathFromUtf8(file);
    if (!sources.glossary && !sources.cedict)
        throw UsageError{"give --glossary DIR, --cedict ALL.JS or both"};
    return sources;
}

}  // namespace

int RunBuild(Arguments args) {
    const std::string output = TakeOption(args, "-o");
    if (output.empty())
        throw UsageError{"build needs -o DICT"};
    const Sources sources = TakeSources(args);
    // The options above were removed from args as they were taken, so whatever remains is a
    // mistake, a second -o included.
    if (!args.empty())
        throw UsageError{"unexpected argument " + args.front()};

    // Progress goes to stderr and the summary to stdout, so the summary can be redirected on its
    // own.
    std::cerr << "reading the sources...\n";
    DefaultRowsReport report;
    const std::vector<DefaultRow> rows = CollectDefaultRows(sources.glossary, sources.cedict, report);

    std::vector<std::filesystem::path> inputs;
    for (const auto& source : {sources.glossary, sources.cedict})
        if (source)
            inputs.push_back(*source);
    PairWriter writer(PathFromUtf8(output), ShiftOffset, inputs);
    std::size_t fromGlossary = 0, done = 0;
    for (const DefaultRow& row : rows) {
        // Counts a glossary row when Add reports true; the summary subtracts this count from
        // Written() to get the CC-CEDICT share.
        if (writer.Add(row.row) && row.fromGlossary)
            ++fromGlossary;
        // Multiplying by 100 before dividing keeps the integer percentage: 45000 rows report at
        // 20000 (44%), 40000 (88%) and 45000 (100%). With no rows the loop body does not run, so
        // nothing is divided by zero.
        if (++done % 20000 == 0 || done == rows.size())
            std::cerr << "writing rows: " << done << " of " << rows.size() << " (" << done * 100 / rows.size() << "%)\n";
    }
    writer.Commit();

    report.Print(std::cout);
    std::cout << "wrote " << writer.Written() << " rows (" << fromGlossary << " from the glossary, "
              << writer.Written() - fromGlossary << " from CC-CEDICT) to " << output << "; left out " << writer.LeftOut()
              << " that do not survive encoding with shift offset " << ShiftOffset << "\n";
    return kExitOk;
}

// Tries the shifts from -16 to 16 except 0 on one set of rows, collected once. CollectDefaultRows
// has already fitted the CC-CEDICT texts to this build's ShiftOffset, so the other shifts are
// measured on those same texts.
int RunOffsets(Arguments args) {
    const Sources sources = TakeSources(args);
    DefaultRowsReport report;
    const std::vector<DefaultRow> rows = CollectDefaultRows(sources.glossary, sources.cedict, report);
    report.Print(std::cout);
    std::cout << "offset  rows kept  rows lost\n";
    for (int offset = -16; offset <= 16; ++offset) {
        if (offset == 0)
            continue;  // no shift at all: the texts would be stored in the clear
        const auto shift = static_cast<std::int16_t>(offset);
        std::size_t kept = 0;
        // Adds 1 when both texts survive and 0 otherwise. The dereferences rely on DefaultRow
        // holding no NULL text.
        for (const DefaultRow& row : rows)
            kept += SurvivesEncoding(*row.row.cn, shift) && SurvivesEncoding(*row.row.en, shift);
        std::cout << (offset > 0 ? "+" : "") << offset << "\t" << kept << "\t" << rows.size() - kept
                  << (shift == ShiftOffset ? "\t(this build)" : "") << "\n";
    }
    return kExitOk;
}

}  // namespace torvane::tool
