/*
 * Writes result pages from lists built by hand and compares the bytes on disk, mostly line by
 * line. A page is the head template, an empty line, three lines for each entry, the end template
 * and a last empty line; with no entries, two notice lines go in front. Write splits the page into
 * lines and also keeps the raw bytes in bytes_ for checks that concern the whole file. The last
 * tests cover what happens to an existing page and to the folder when a write cannot succeed.
 */
#include <gtest/gtest.h>

#include <csignal>
#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "lookup/FileError.h"
#include "lookup/page/ResultPage.h"
#include "TempAppDir.h"
#include "lookup/codec/Utf.h"

namespace torvane {
namespace {

using testing::TempAppDir;

// The file split at CR LF; every line must end with CR LF, so a remainder is a failure.
std::vector<std::string> CrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each round moves past one line end, so "a\r\n\r\n" gives "a" and an empty line, and start
    // finishes at the file size exactly when the last line is closed.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "bytes after the last CR LF";
    // The split consumes only whole pairs, so a lone CR or LF stays inside a line: "a\nb\r\n"
    // becomes the single line "a\nb" and fails here.
    for (const auto& line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare CR or LF in: " << line;
    return lines;
}

ResultList ListOf(const std::vector<std::u16string>& texts) {
    ResultList list;
    // Equal scores are enough, because the page takes the entries in the order in which the list
    // holds them.
    for (const auto& text : texts)
        list.Add(text, 1.0);
    return list;
}

// The line indices in the tests below are computed from these two counts, so they must change
// together with the templates. TemplatesHaveTheirLineCounts checks them directly; when it fails,
// failures in the other tests may be mere shifts.
constexpr std::size_t kHeadLines = 69;
constexpr std::size_t kTailLines = 40;

class ResultPageTest : public ::testing::Test {
protected:
    std::vector<std::string> Write(const std::vector<std::u16string>& texts, bool expectFound) {
        const WrittenPage written = WriteResultPage(ListOf(texts), DefaultPageTemplates(), dir_.path());
        EXPECT_EQ(written.PagePath, dir_.page());
        EXPECT_EQ(written.Found, expectFound);
        bytes_ = testing::ReadFileBytes(dir_.page());
        return CrLfLines(bytes_);
    }

    TempAppDir dir_;
    std::string bytes_;
};

TEST_F(ResultPageTest, TemplatesHaveTheirLineCounts) {
    EXPECT_EQ(CrLfLines(ToUtf8(DefaultPageTemplates().HeadText)).size(), kHeadLines);
    EXPECT_EQ(CrLfLines(ToUtf8(DefaultPageTemplates().EndText)).size(), kTailLines);
}

TEST_F(ResultPageTest, AnEmptyListGivesTheNotFoundPage) {
    const auto lines = Write({}, false);
    // 2 + 69 + 1 + 40 + 1 = 113 lines: the notice, the head, the empty line where entries would
    // go, the end and the closing empty line.
    ASSERT_EQ(lines.size(), 2 + kHeadLines + 1 + kTailLines + 1);
    EXPECT_EQ(lines[0].size(), 54u) << "the notice line in code page 936";
    EXPECT_EQ(lines[0].rfind("\xD7\xD6\xB5\xE4", 0), 0u);  // 字典
    EXPECT_TRUE(lines[0].ends_with("<br><br>"));
    EXPECT_TRUE(lines[1].starts_with("<a href=\"") && lines[1].ends_with("/dz/forum-132-1.html\" target=\"_blank\">\xB5\xE3\xBB\xF7\xCC\xE1\xBD\xBB\xC9\xFA\xB4\xCA</a>"));
    EXPECT_TRUE(lines[2].starts_with("<!DOCTYPE html PUBLIC"));
    EXPECT_EQ(lines[2 + kHeadLines - 1], "<div class=\"description\">");
    EXPECT_EQ(lines[2 + kHeadLines], "");
    EXPECT_EQ(lines[2 + kHeadLines + 1], "</div>");
    EXPECT_EQ(bytes_.find("<li>"), std::string::npos);
    EXPECT_TRUE(bytes_.ends_with("</html>\r\n\r\n"));
    // The page is in code page 936, so it must not begin with the UTF-8 byte order mark.
    EXPECT_NE(bytes_.substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(ResultPageTest, EntriesAreThreeLinesEachInSlotOrder) {
    const auto lines = Write({u"bearing:轴承", u"rolling bearing:滚动轴承"}, true);
    ASSERT_EQ(lines.size(), kHeadLines + 1 + 6 + kTailLines + 1);
    EXPECT_TRUE(lines[0].starts_with("<!DOCTYPE html PUBLIC")) << "no notice when something was found";
    // Skips the head and the empty line after it, then takes the six lines of two entries.
    const std::vector<std::string> entries(lines.begin() + kHeadLines + 1, lines.begin() + kHeadLines + 7);
    EXPECT_EQ(entries, (std::vector<std::string>{"<li>", "bearing:\xD6\xE1\xB3\xD0<br>", "</li>", "<li>",
                                                 "rolling bearing:\xB9\xF6\xB6\xAF\xD6\xE1\xB3\xD0<br>", "</li>"}));
    EXPECT_EQ(lines[kHeadLines + 7], "</div>");
    EXPECT_TRUE(bytes_.ends_with("</html>\r\n\r\n"));
}

// An entry shows as the text it is: ">" as 二, then "&" and "<" escaped, nothing else.
TEST_F(ResultPageTest, EntryTextsCannotBecomeMarkup) {
    const auto lines = Write({u"a > b >c & <d> \"q\" &amp;", u"<img src=x onerror=\"alert(1)\"", u"x<br>&#60;"}, true);
    // The text line of an entry is its second one, hence the offsets 2, 5 and 8. The literal is
    // split before "c" because c is a hexadecimal digit and would otherwise be read as part of the
    // escape. An "&amp;" in the input becomes "&amp;amp;", so the reader sees it as it was typed.
    EXPECT_EQ(lines[kHeadLines + 2], "a \xB6\xFE b \xB6\xFE" "c &amp; &lt;d\xB6\xFE \"q\" &amp;amp;<br>");
    EXPECT_EQ(lines[kHeadLines + 5], "&lt;img src=x onerror=\"alert(1)\"<br>");
    EXPECT_EQ(lines[kHeadLines + 8], "x&lt;br\xB6\xFE&amp;#60;<br>");
}

TEST_F(ResultPageTest, CharactersOutsideTheCodePageBecomeCharacterReferences) {
    const auto lines = Write({u"\u0E01:\U0001F600?"}, true);
    // References are decimal and name whole characters: 0x0E01 is 3585, and the surrogate pair of
    // U+1F600 gives the one number 128512, not two references.
    EXPECT_EQ(lines[kHeadLines + 2], "&#3585;:&#128512;?<br>");
}

TEST_F(ResultPageTest, AShorterPageLeavesNothingOfALongerOne) {
    // The long page exists only to be replaced. If the new page were written over it without
    // cutting the rest, old lines would follow and the count would exceed 114.
    Write(std::vector<std::u16string>(500, u"long entry:长条目"), true);
    const auto lines = Write({u"x:叉"}, true);
    EXPECT_EQ(lines.size(), kHeadLines + 1 + 3 + kTailLines + 1);
}

TEST_F(ResultPageTest, AMissingPageDirectoryIsAnErrorAndIsNotCreated) {
    std::filesystem::remove_all(dir_.path() / "tmp");
    try {
        WriteResultPage(ListOf({u"a:b"}), DefaultPageTemplates(), dir_.path());
        FAIL() << "the page was written without tmp/";
    } catch (const FileError& e) {
        EXPECT_EQ(e.code(), FileErrorCode::PageDirectoryMissing);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "tmp"));
}

#ifndef _WIN32
// A file size limit below the new page makes its write fail, as a full disk would,
// also for root, whom permissions do not stop.
TEST_F(ResultPageTest, AFailedWriteKeepsThePreviousPageWhole) {
    Write({u"old:旧"}, true);
    const std::string before = bytes_;

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Crossing the file size limit raises SIGXFSZ, which ends the process by default. It must be
    // ignored before the limit is lowered, so that the write returns an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit goes down; with the hard limit unchanged, the process may raise it again
    // without special rights. An entry here takes 6 + 22 + 7 = 35 bytes, so a few hundred fill the
    // 16,384 bytes allowed.
    small.rlim_cur = 16 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Starts with a code other than the expected one, so a write that throws nothing also fails
    // the check below.
    FileErrorCode code = FileErrorCode::QueryFailed;
    try {
        WriteResultPage(ListOf(std::vector<std::u16string>(2000, u"new entry:新条目")), DefaultPageTemplates(), dir_.path());
    } catch (const FileError& e) {
        code = e.code();
    }
    // The limit and the signal handler belong to the whole process, so they are restored before
    // the checks, where a failure could otherwise leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(code, FileErrorCode::PageWriteFailed);
    EXPECT_EQ(testing::ReadFileBytes(dir_.page()), before);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path() / "tmp"))
        EXPECT_EQ(entry.path().filename(), "temp.html") << "a temporary file was left behind";
}
#endif

}  // namespace
}  // namespace torvane
