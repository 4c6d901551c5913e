#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace torvane::tool {

// Exit codes of torvane-dict.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNotFound = 1;
inline constexpr int kExitError = 2;

// A command-line mistake; main prints it with the usage.
struct UsageError {
    std::string message;
};

using Arguments = std::vector<std::string>;

// Takes "-o FILE" (or another option with one value) out of the arguments.
std::string TakeOption(Arguments& args, const std::string& name, const std::string& fallback = {});
// The one remaining positional argument; UsageError when there is none or more than one.
std::string TakeSinglePositional(Arguments& args, const std::string& what);

std::filesystem::path PathFromUtf8(const std::string& text);
// A path in UTF-8 as messages show it (see PathInMessage).
std::string PathToUtf8(const std::filesystem::path& path);

// The folder that holds this program.
std::filesystem::path ExecutableDirectory();

int RunBuild(Arguments args);
int RunConvert(Arguments args);
int RunExport(Arguments args);
int RunImport(Arguments args);
int RunLookup(Arguments args);
int RunOffsets(Arguments args);
int RunVerify(Arguments args);

}  // namespace torvane::tool
