/*
 * Turns a text file into rows, one per call, and throws at the first line it cannot accept. Each
 * line is counted, stripped of its line end and byte order mark, skipped if empty or a comment,
 * and only then split and converted. The file position and line count carry over between calls.
 */
#include "TsvReader.h"

#include <stdexcept>

#include "Command.h"
#include "lookup/codec/Utf.h"

namespace torvane::tool {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, std::size_t line, const std::string& reason) {
    throw std::runtime_error(PathToUtf8(path) + ":" + std::to_string(line) + ": " + reason);
}

}  // namespace

// Binary mode leaves carriage returns for Next to handle, the same on each platform.
TsvReader::TsvReader(const std::filesystem::path& path) : path_(path), in_(path, std::ios::binary) {
    if (!in_)
        throw std::runtime_error(PathToUtf8(path) + ": cannot open the file for reading");
}

std::optional<TsvRow> TsvReader::Next() {
    std::string text;
    while (std::getline(in_, text)) {
        // Counted before any line is skipped, so reported numbers match the file.
        ++line_;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        // Removed before the '#' test, or a comment on the first line would not be recognised.
        if (line_ == 1 && text.starts_with("\xEF\xBB\xBF"))
            text.erase(0, 3);
        if (text.empty() || text.front() == '#')
            continue;
        // A CR left after the line end's own (CR CR LF) would be stored and break the
        // file's export later.
        if (text.find('\r') != std::string::npos)
            Fail(path_, line_, "a carriage return inside the line");
        const std::size_t tab = text.find('\t');
        if (tab == std::string::npos || text.find('\t', tab + 1) != std::string::npos)
            Fail(path_, line_, "expected two fields separated by one TAB");
        std::u16string cn = FromUtf8(std::string_view(text).substr(0, tab));
        std::u16string en = FromUtf8(std::string_view(text).substr(tab + 1));
        // Invalid bytes do not come back the same after conversion to UTF-16 and back, so
        // comparing with the original line finds them.
        if (ToUtf8(cn) + '\t' + ToUtf8(en) != text)
            Fail(path_, line_, "the line is not valid UTF-8");
        return TsvRow{line_, {std::move(cn), std::move(en)}};
    }
    // getline also stops on a failed read; without this check a partly read file would look
    // complete.
    if (in_.bad())
        Fail(path_, line_, "read error");
    return std::nullopt;
}

}  // namespace torvane::tool
