/*
 * Takes command lines apart and converts paths for the subcommands. The argument list is shared
 * state that shrinks: TakeOption cuts out an option with its value wherever it stands, so a
 * command must take its options before TakeSinglePositional, which rejects leftover dashed words
 * and expects one argument to remain.
 */
#include "Command.h"

#include <algorithm>

#include "lookup/FileError.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace torvane::tool {

std::string TakeOption(Arguments& args, const std::string& name, const std::string& fallback) {
    const auto it = std::find(args.begin(), args.end(), name);
    if (it == args.end())
        return fallback;
    if (it + 1 == args.end())
        throw UsageError{"option " + name + " needs a value"};
    // Copied before the erase, which invalidates the iterator.
    std::string value = *(it + 1);
    args.erase(it, it + 2);
    return value;
}

std::string TakeSinglePositional(Arguments& args, const std::string& what) {
    for (const auto& arg : args)
        if (arg.size() > 1 && arg.front() == '-' && arg != "--")
            throw UsageError{"unknown option " + arg};
    args.erase(std::remove(args.begin(), args.end(), "--"), args.end());
    if (args.size() != 1)
        throw UsageError{"expected one " + what};
    return args.front();
}

std::filesystem::path PathFromUtf8(const std::string& text) {
    // A u8string is read as UTF-8 on every platform, whereas a plain string would be read in the
    // native narrow encoding on Windows.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string PathToUtf8(const std::filesystem::path& path) { return PathInMessage(path); }

std::filesystem::path ExecutableDirectory() {
#ifdef _WIN32
    wchar_t buffer[32768];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, 32768);
    return std::filesystem::path(std::wstring(buffer, length)).parent_path();
#else
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
#endif
}

}  // namespace torvane::tool
