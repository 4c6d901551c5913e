// A file replaced whole while another handle has it open: the browser reading the last
// result page while the next lookup writes it, a viewer holding an exported file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

#include "lookup/FileReplacement.h"
#include "TempAppDir.h"

namespace torvane {
namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Replace(const std::filesystem::path& target, const std::string& bytes) {
    FileReplacement replacement(target, FileErrorCode::PageWriteFailed);
    replacement.Write(bytes);
    replacement.Commit();
}

// A reader that lets others replace the file, as browsers open what they show: on
// Windows that takes FILE_SHARE_DELETE, which the C library's own opening never gives.
class HeldReader {
public:
    explicit HeldReader(const std::filesystem::path& path) {
#ifdef _WIN32
        handle_ = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        open_ = handle_ != INVALID_HANDLE_VALUE;
#else
        in_.open(path, std::ios::binary);
        open_ = in_.is_open();
#endif
    }
    ~HeldReader() {
#ifdef _WIN32
        if (open_)
            CloseHandle(handle_);
#endif
    }
    HeldReader(const HeldReader&) = delete;
    HeldReader& operator=(const HeldReader&) = delete;

    bool IsOpen() const { return open_; }

private:
#ifdef _WIN32
    HANDLE handle_ = INVALID_HANDLE_VALUE;
#else
    std::ifstream in_;
#endif
    bool open_ = false;
};

class FileReplacementTest : public ::testing::Test {
protected:
    torvane::testing::TempAppDir dir_;
    std::filesystem::path target_ = dir_.page();
};

TEST_F(FileReplacementTest, AFileHeldOpenByAReaderIsStillReplaced) {
    Replace(target_, "first page");
    const HeldReader reader(target_);
    ASSERT_TRUE(reader.IsOpen());
    Replace(target_, "second page");
    EXPECT_EQ(Contents(target_), "second page");
    Replace(target_, "third page");
    EXPECT_EQ(Contents(target_), "third page");
}

// On Windows the old file may have to wait aside for its reader to close it.
TEST_F(FileReplacementTest, NothingIsLeftBesideOnceTheReaderClosed) {
    Replace(target_, "first page");
    {
        const HeldReader reader(target_);
        Replace(target_, "second page");
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(target_.parent_path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"temp.html"});
}

}  // namespace
}  // namespace torvane
