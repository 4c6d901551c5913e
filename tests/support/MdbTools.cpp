/*
 * Runs mdb-export as a child process and turns its output into a header and rows, for tests that
 * compare a table with what mdbtools reads. The output is collected whole, then split twice, by
 * row and by field, at control characters passed on the command line. InCi reads the environment,
 * so that a caller can choose between failing and skipping.
 */
#include "MdbTools.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#ifdef _WIN32
#define popen _popen
#define pclose _pclose
#endif

namespace torvane::testing {
namespace {

// Field and row separators no text of the fixtures holds.
constexpr char kField = '\x01';
constexpr char kRow = '\x02';

// Gives one piece more than there are separators, empty ones included: split by a comma, "a,,b"
// gives "a", "" and "b". An empty text gives one empty piece, so the result has a front().
std::vector<std::string> Split(std::string_view text, char by) {
    std::vector<std::string> out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(by, start);
        out.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return out;
        start = end + 1;
    }
}

}  // namespace

bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string_view(ci) == "true";
}

std::optional<Exported> MdbExport(const std::filesystem::path& file, const std::string& table) {
    const std::string command = std::string("mdb-export -b strip -Q -d '") + kField + "' -R '" + kRow + "' '" +
                                file.string() + "' '" + table + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return std::nullopt;
    std::string out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe.get()))
        out.append(buffer, n);
    // release() keeps the deleter from closing the stream a second time. The exit status matters
    // because popen starts a shell and succeeds even when the shell cannot find mdb-export.
    if (pclose(pipe.release()) != 0 || out.empty())
        return std::nullopt;
    std::vector<std::string> lines = Split(out, kRow);
    // A separator after the last row leaves an empty piece, which is no row.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    Exported exported;
    exported.header = Split(lines.front(), kField);
    for (std::size_t i = 1; i < lines.size(); ++i)
        exported.rows.push_back(Split(lines[i], kField));
    return exported;
}

}  // namespace torvane::testing
