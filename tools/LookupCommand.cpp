// torvane-dict lookup [--app-dir DIR] KEYWORD
#include <iostream>

#include "Command.h"
#include "lookup/Lookup.h"
#include "lookup/codec/Utf.h"

namespace torvane::tool {

int RunLookup(Arguments args) {
    const std::string appDir = TakeOption(args, "--app-dir");
    const std::u16string keyword = FromUtf8(TakeSinglePositional(args, "keyword"));

    // RunLocalLookup fills this through its last argument; the returned outcome only says whether
    // a lookup ran and found something.
    ResultList matches;
    const LookupOutcome outcome = RunLocalLookup(keyword, DefaultPageTemplates(),
                                                 appDir.empty() ? ExecutableDirectory() : PathFromUtf8(appDir), matches);
    // An empty outcome means no lookup ran, unlike one whose Found is false, yet both end in
    // kExitNotFound.
    if (!outcome) {
        std::cerr << "the keyword is shorter than 2 characters: nothing was looked up\n";
        return kExitNotFound;
    }
    // Printing stops at kPageEntryCapacity even when there are more matches.
    const std::size_t shown = std::min(matches.EntryCount(), kPageEntryCapacity);
    for (std::size_t i = 0; i < shown; ++i)
        std::cout << ToUtf8(matches.EntryText(i)) << '\n';
    return outcome->Found ? kExitOk : kExitNotFound;
}

}  // namespace torvane::tool
