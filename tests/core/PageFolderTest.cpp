/*
 * Checks which folder the result page goes to and which dictionary is read, using real files in a
 * temporary application folder. The installed tmp/ is used while it can be written; when it exists
 * but is read-only, the page moves to a folder in the user's cache, which RefreshPageAssets fills
 * with the files that the page needs. The user folders follow from environment variables, so tests
 * that depend on them set these through ScopedVariable first and get the old values back at the
 * end of the scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "lookup/store/DictionaryStore.h"
#include "lookup/Lookup.h"
#include "lookup/FileError.h"
#include "lookup/page/PageFolder.h"
#include "TempAppDir.h"
#include "lookup/UserFolders.h"

namespace torvane {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempAppDir;
using testing::WriteFileBytes;

// Sets (or, with nullopt, unsets) an environment variable for the life of the object.
class ScopedVariable {
public:
    // Keeps the name pointer without copying it, so the name must outlive the object; the callers
    // pass string literals.
    ScopedVariable(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string before Set runs, because changing the environment
        // may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        Set(value);
    }
    // An empty old_ means that the variable did not exist, and Set then removes it again. Objects
    // in one scope are destroyed in reverse order, so nested changes of one variable would unwind
    // correctly.
    ~ScopedVariable() { Set(old_); }

private:
    void Set(const std::optional<std::string>& value) {
#ifdef _WIN32
        // On Windows an empty value removes the variable, so unset and empty are the same there.
        _putenv_s(name_, value ? value->c_str() : "");
#else
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
#endif
    }
    const char* name_;
    std::optional<std::string> old_;
};

// An application folder with the page assets in tmp/ and an empty user cache.
class PageFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFileBytes(installed() / "welcome.html", "<p>welcome</p>");
        fs::create_directories(installed() / "images");
        WriteFileBytes(installed() / "images" / "result.png", "PNG bytes");
    }

    fs::path installed() const { return app_.path() / "tmp"; }
    // SetUp does not create this folder; RefreshPageAssets has to make it, including its parent.
    fs::path own() const { return app_.path() / "user" / "tmp"; }

    TempAppDir app_;
};

TEST_F(PageFolderTest, RefreshCopiesEveryAssetWithItsTime) {
    RefreshPageAssets(installed(), own());
    for (const char* asset : {"welcome.html", "images/result.png"}) {
        EXPECT_EQ(ReadFileBytes(own() / asset), ReadFileBytes(installed() / asset)) << asset;
        // The copy must carry the time of its source, since a later refresh can tell an updated
        // asset of equal size only by its time.
        EXPECT_EQ(fs::last_write_time(own() / asset), fs::last_write_time(installed() / asset)) << asset;
    }
}

TEST_F(PageFolderTest, RefreshReplacesAChangedAssetAndKeepsThePage) {
    RefreshPageAssets(installed(), own());
    // Both folders now hold a temp.html. It is the page itself and not an asset, so the refresh
    // must leave the user's copy alone.
    WriteFileBytes(own() / "temp.html", "the last page");
    WriteFileBytes(installed() / "temp.html", "a page root wrote beside the program");
    // The same size, another time: an update of the installed program.
    WriteFileBytes(installed() / "welcome.html", "<p>updated</p>");
    // Old and new text are both 14 bytes long, and two quick writes may get the same time stamp.
    // Moving the time by an hour makes the difference certain.
    fs::last_write_time(installed() / "welcome.html", fs::last_write_time(installed() / "welcome.html") + std::chrono::hours(1));
    RefreshPageAssets(installed(), own());
    EXPECT_EQ(ReadFileBytes(own() / "welcome.html"), "<p>updated</p>");
    EXPECT_EQ(ReadFileBytes(own() / "temp.html"), "the last page");
}

TEST_F(PageFolderTest, RefreshIntoAFileNamesIt) {
    // Only the parent is created, so that a plain file can take the place of the folder and no
    // folder can be made there.
    fs::create_directories(own().parent_path());
    WriteFileBytes(own(), "a file where the folder goes");
    try {
        RefreshPageAssets(installed(), own());
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.code(), FileErrorCode::PageWriteFailed);
        EXPECT_EQ(error.path(), own());
    }
}

TEST_F(PageFolderTest, AWritableFolderIsUsedAsItIs) {
    const ScopedVariable cache("XDG_CACHE_HOME", (app_.path() / "user").string());
    EXPECT_TRUE(FolderIsWritable(installed()));
    EXPECT_EQ(PageFolderInUse(app_.path()), installed());
    // Choosing a writable folder must have no side effect: the cache folder is not even created.
    EXPECT_FALSE(fs::exists(app_.path() / "user"));
    // The two entries are welcome.html and images, as the iterator does not descend. A file left
    // over from the write probe would be a third.
    EXPECT_EQ(std::distance(fs::directory_iterator(installed()), fs::directory_iterator()), 2) << "the probe stays";
}

// A missing folder is not writable either, yet it does not lead to the user cache. The installed
// path is returned unchanged, so the missing folder shows up as an error when the page is written.
TEST_F(PageFolderTest, AMissingFolderIsLeftToThePageWrite) {
    fs::remove_all(installed());
    EXPECT_FALSE(FolderIsWritable(installed()));
    EXPECT_EQ(PageFolderInUse(app_.path()), installed());
}

#ifndef _WIN32
TEST_F(PageFolderTest, AReadOnlyFolderSendsThePageToTheUserCache) {
    // Read and execute rights let the assets be listed and copied out, while new files in the
    // folder are refused.
    fs::permissions(installed(), fs::perms::owner_read | fs::perms::owner_exec);
    if (FolderIsWritable(installed()))
        GTEST_SKIP() << "permissions do not bind this user (root); tests/install/install_test.sh runs this as another user";
    const ScopedVariable cache("XDG_CACHE_HOME", (app_.path() / "cache").string());
    const fs::path expected = app_.path() / "cache" / "torvane" / "tmp";
    EXPECT_EQ(PageFolderInUse(app_.path()), expected);
    // Nothing here calls RefreshPageAssets, so finding the picture shows that PageFolderInUse
    // filled the folder before returning it.
    EXPECT_EQ(ReadFileBytes(expected / "images" / "result.png"), "PNG bytes");
}

// One environment and the two folders expected from it. An empty expected path means that no user
// folder can be derived.
struct FolderCase {
    const char* name;
    std::optional<std::string> xdg;  // both XDG_CACHE_HOME and XDG_DATA_HOME
    std::optional<std::string> home;
    const char* cache;
    const char* data;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class UserFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UserFolderTest, FollowsTheBaseDirectorySpecification) {
    const FolderCase& c = GetParam();
    const ScopedVariable cacheHome("XDG_CACHE_HOME", c.xdg);
    const ScopedVariable dataHome("XDG_DATA_HOME", c.xdg);
    const ScopedVariable home("HOME", c.home);
    EXPECT_EQ(UserCacheFolder(), fs::path(c.cache));
    EXPECT_EQ(UserDataFolder(), fs::path(c.data));
}

// An XDG value counts only when it is an absolute path; "rel/base" and the empty string both fall
// back to HOME, giving /home/u/.cache and /home/u/.local/share. HOME must be absolute too, so
// "home/u" yields an empty path rather than a folder relative to the working directory.
INSTANTIATE_TEST_SUITE_P(
    Environments, UserFolderTest,
    ::testing::Values(FolderCase{"xdg_set", "/x/base", "/home/u", "/x/base/torvane", "/x/base/torvane"},
                      FolderCase{"xdg_relative_is_ignored", "rel/base", "/home/u", "/home/u/.cache/torvane", "/home/u/.local/share/torvane"},
                      FolderCase{"xdg_empty", "", "/home/u", "/home/u/.cache/torvane", "/home/u/.local/share/torvane"},
                      FolderCase{"home_only", std::nullopt, "/home/u", "/home/u/.cache/torvane", "/home/u/.local/share/torvane"},
                      FolderCase{"home_relative", std::nullopt, "home/u", "", ""},
                      FolderCase{"nothing", std::nullopt, std::nullopt, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UserDictionaryTest, TheUsersOwnComesFirstWhenPresent) {
    TempAppDir app;
    const ScopedVariable data("XDG_DATA_HOME", (app.path() / "share").string());
    EXPECT_EQ(DictionaryPath(app.path()), app.dictionary());
    const fs::path own = app.path() / "share" / "torvane" / "dict.mdb";
    fs::create_directories(own.parent_path());
    // The file's presence alone decides, not its content. Opening it then fails with the user's
    // own path in the error, so a broken personal dictionary is reported and not silently replaced
    // by the installed one.
    WriteFileBytes(own, "not even a dictionary");
    EXPECT_EQ(DictionaryPath(app.path()), own);
    try {
        DictionaryStore::Open(DictionaryPath(app.path()));
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), own);
    }
}
#endif

}  // namespace
}  // namespace torvane
