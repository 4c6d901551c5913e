/*
 * Gathers the arguments as UTF-8 and stops the standard streams from translating line ends. The
 * Windows branch takes the wide command line and ignores argc and argv; the other branch copies
 * argv unchanged.
 */
#include "ProgramArguments.h"

#ifdef _WIN32
#include <windows.h>  // before shellapi.h, which needs its types

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <stdio.h>
#endif

namespace torvane::tool {

#ifdef _WIN32

namespace {

std::string Utf8Of(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    // The length -1 makes the size include the terminating zero, so "ab" gives 3. A size of 1 is
    // an empty text and 0 a failed conversion; both become an empty string.
    if (size <= 1)
        return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    out.pop_back();  // the terminating zero
    return out;
}

}  // namespace

std::vector<std::string> ProgramArguments(int, char**) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; wide && i < count; ++i)
        arguments.push_back(Utf8Of(wide[i]));
    // Frees the one block that holds the array and its strings, hence only after the copies are
    // made.
    LocalFree(wide);
    return arguments;
}

void WriteStandardStreamsAsBytes() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

#else

std::vector<std::string> ProgramArguments(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }

void WriteStandardStreamsAsBytes() {}

#endif

}  // namespace torvane::tool
