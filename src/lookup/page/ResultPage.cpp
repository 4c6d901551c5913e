/*
 * Builds the whole result page in memory as code page 936 bytes and then puts it in place of
 * temp.html. WriteResultPage settles the path first, so a folder problem throws before any text is
 * built, and touches the page file only in SaveReplacing at the end. Markup goes through WriteLine
 * and dictionary text through WriteEntryLine; swapping them would let entries act as markup or
 * show the page's tags as text.
 */
#include "lookup/page/ResultPage.h"

#include <algorithm>
#include <system_error>

#include "lookup/codec/Cp936Encoder.h"
#include "lookup/FileReplacement.h"
#include "lookup/FileError.h"
#include "lookup/page/PageFolder.h"

namespace torvane {
namespace {

constexpr std::u16string_view kNotFoundNotice = u"字典中无此单词，请确认输入，或者提交生词到论坛<br><br>";

// One write of the page: the text, then CR LF.
void WriteLine(std::string& page, std::u16string_view text) {
    AppendCp936Html(page, text);
    page += "\r\n";
}

void WriteEntryLine(std::string& page, std::u16string_view text) {
    AppendCp936HtmlEntry(page, text);  // ">" as 二
    // The tag is added after the entry is escaped and so stays markup: "a>b" ends up as "a二b<br>".
    page += "<br>\r\n";
}

void SaveReplacing(const std::filesystem::path& target, const std::string& bytes) {
    const std::filesystem::path directory = target.parent_path();
    std::error_code ec;
    const auto status = std::filesystem::status(directory, ec);
    // A missing directory and one that cannot be examined both end here with the same error code;
    // only the second carries the system's message.
    if (!std::filesystem::exists(status))
        throw FileError(FileErrorCode::PageDirectoryMissing, directory,
                          ec && ec != std::errc::no_such_file_or_directory ? "the page directory cannot be reached: " + ec.message()
                                                                           : "the page directory does not exist");
    if (!std::filesystem::is_directory(status))
        throw FileError(FileErrorCode::PageDirectoryMissing, directory, "the page directory is a file, not a directory");
    FileReplacement page(target, FileErrorCode::PageWriteFailed);
    page.Write(bytes);
    page.Commit();
}

}  // namespace

// Asking for the path can do real work: PageFolderInUse may write a probe file, copy assets or
// throw.
std::filesystem::path ResultPagePath(const std::filesystem::path& appDir) { return PageFolderInUse(appDir) / "temp.html"; }

WrittenPage WriteResultPage(const ResultList& list, const PageTemplates& templates, const std::filesystem::path& appDir) {
    WrittenPage written{ResultPagePath(appDir), true};
    const std::size_t shown = std::min(list.EntryCount(), kPageEntryCapacity);

    std::string page;
    std::size_t estimate = 2 * (templates.HeadText.size() + templates.EndText.size() + templates.PostNewWord.size()) + 256;
    // Two bytes a unit plus 24 covers the 19 bytes of tags and line ends around an entry: 6 for
    // "<li>", 6 for "<br>", 7 for "</li>", each with CR LF. References and escapes can exceed the
    // estimate, and then the string just grows.
    for (std::size_t i = 0; i < shown; ++i)
        estimate += 2 * list.EntryTexts[i].Length + 24;
    page.reserve(estimate);
    // The notice and the link come before HeadText, and the head and tail still follow, so an
    // empty list also gives a full page.
    if (list.EntryCount() == 0) {
        WriteLine(page, kNotFoundNotice);
        WriteLine(page, templates.PostNewWord);
        written.Found = false;
    }
    WriteLine(page, templates.HeadText);
    for (std::size_t i = 0; i < shown; ++i) {
        WriteLine(page, u"<li>");
        WriteEntryLine(page, list.EntryText(i));
        WriteLine(page, u"</li>");
    }
    WriteLine(page, templates.EndText);

    SaveReplacing(written.PagePath, page);
    return written;
}

}  // namespace torvane
