/*
 * Picks the folder for the result page and, when the installed one is read-only, keeps a per-user
 * copy of its assets up to date. PageFolderInUse tests the installed folder by writing a probe
 * file and falls back to RefreshPageAssets, which walks the tree and copies only files whose size
 * or time differs. The time stamped on each copy is what the next refresh compares, so CopyWhole
 * and IsCurrentCopy must agree on it.
 */
#include "lookup/page/PageFolder.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

#include "lookup/FileReplacement.h"
#include "lookup/FileError.h"
#include "lookup/UserFolders.h"

namespace torvane {
namespace {

namespace fs = std::filesystem;

// A random name keeps two programs probing the same folder from removing each other's file. The
// text takes 13 + 16 characters and a terminator, which fits the 40.
fs::path ProbeName() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    char name[40];
    std::snprintf(name, sizeof name, ".write-probe-%016llx", static_cast<unsigned long long>(random()));
    return name;
}

// Whether the copy is current: a regular file of the source's size and time.
bool IsCurrentCopy(const fs::path& source, const fs::path& copy) {
    std::error_code sourceError, copyError;
    if (!fs::is_regular_file(copy, copyError) || fs::file_size(copy, copyError) != fs::file_size(source, sourceError))
        return false;
    const bool sameTime = fs::last_write_time(copy, copyError) == fs::last_write_time(source, sourceError);
    // A failed last_write_time returns the smallest time, so two failures would compare equal; the
    // error codes turn that into "not current", and the file is copied again.
    return sameTime && !sourceError && !copyError;
}

[[noreturn]] void Fail(const fs::path& path, const std::string& what, const std::error_code& ec) {
    throw FileError(FileErrorCode::PageWriteFailed, path, what + ": " + ec.message());
}

void CopyWhole(const fs::path& source, const fs::path& target) {
    std::ifstream in(source, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A failed open sets failbit without eofbit and throws here, while an empty asset passes and
    // gives an empty copy.
    if (!in.good() && !in.eof())
        throw FileError(FileErrorCode::PageWriteFailed, source, "the page asset cannot be read");
    FileReplacement copy(target, FileErrorCode::PageWriteFailed);
    copy.Write(bytes);
    copy.Commit();
    // The copy takes the source's time, which is how a later start tells it is current.
    std::error_code ec;
    // Failure to read or set the time is ignored, since it costs no more than another copy at a
    // later refresh.
    const auto time = fs::last_write_time(source, ec);
    if (!ec)
        fs::last_write_time(target, time, ec);
}

}  // namespace

bool FolderIsWritable(const fs::path& folder) {
    std::error_code ec;
    fs::path probe;
    // exists returns false on an error too, so the loop ends and the attempt to open the file
    // decides.
    do
        probe = folder / ProbeName();
    while (fs::exists(probe, ec));
    bool written;
    {
        // The inner scope closes the file before the removal, because Windows does not normally
        // remove an open one. The flush pushes the byte out, so a full disk can show up as a
        // failed write.
        std::ofstream file(probe, std::ios::binary);
        written = file.is_open() && (file << 'x') && file.flush();
    }
    fs::remove(probe, ec);
    return written;
}

void RefreshPageAssets(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_directories(to, ec);
    if (ec)
        Fail(to, "the per-user page folder cannot be made", ec);
    fs::recursive_directory_iterator entry(from, ec), end;
    if (ec)
        Fail(from, "the page assets cannot be listed", ec);
    // An increment that fails sets ec and makes entry the end iterator, so the loop stops and the
    // check after it reports the error. A folder is visited before its contents, so a file's
    // parent exists by the time it is copied.
    for (; entry != end; entry.increment(ec)) {
        const fs::path relative = entry->path().lexically_relative(from);
        // A page left in the installed folder (by root, who can write it) is no asset.
        if (relative == "temp.html")
            continue;
        const fs::path target = to / relative;
        if (entry->is_directory(ec)) {
            fs::create_directories(target, ec);
            if (ec)
                Fail(target, "the page folder cannot be made", ec);
        } else if (entry->is_regular_file(ec) && !IsCurrentCopy(entry->path(), target)) {
            CopyWhole(entry->path(), target);
        }
    }
    if (ec)
        Fail(from, "the page assets cannot be listed", ec);
}

fs::path PageFolderInUse(const fs::path& appDir) {
    const fs::path installed = appDir / "tmp";
    std::error_code ec;
    if (!fs::is_directory(installed, ec) || FolderIsWritable(installed))
        return installed;
    const fs::path cache = UserCacheFolder();
    // Without this check an empty cache path would make own the relative path "tmp", under
    // whatever the current directory is.
    if (cache.empty())
        throw FileError(FileErrorCode::PageWriteFailed, installed,
                          "the page folder cannot be written and no per-user folder is known (HOME is not set)");
    const fs::path own = cache / "tmp";
    RefreshPageAssets(installed, own);
    return own;
}

}  // namespace torvane
