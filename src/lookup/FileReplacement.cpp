#include "lookup/FileReplacement.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <chrono>
#include <thread>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace torvane {
namespace {

using NativeChar = std::filesystem::path::value_type;

// The temporary files of unfinished replacements, for the signal handler: slots that it
// can read without a lock. A replacement beyond the slots is still removed by its
// destructor; only a signal would leave it.
std::array<std::atomic<NativeChar*>, 16> gPending{};

NativeChar* CopyOf(const std::filesystem::path& path) {
    const auto& native = path.native();
    auto* copy = new NativeChar[native.size() + 1];
    std::copy(native.begin(), native.end(), copy);
    copy[native.size()] = 0;
    return copy;
}

void RemoveNative(const NativeChar* path) {
#ifdef _WIN32
    _wremove(path);
#else
    unlink(path);
#endif
}

void Register(const std::filesystem::path& path) {
    NativeChar* copy = CopyOf(path);
    for (auto& slot : gPending) {
        NativeChar* empty = nullptr;
        if (slot.compare_exchange_strong(empty, copy))
            return;
    }
    delete[] copy;
}

void Unregister(const std::filesystem::path& path) {
    for (auto& slot : gPending) {
        NativeChar* held = slot.load();
        if (held && path.native() == held && slot.compare_exchange_strong(held, nullptr)) {
            delete[] held;
            return;
        }
    }
}

extern "C" void RemovePendingAndEnd(int signal) {
    for (auto& slot : gPending)
        if (NativeChar* held = slot.exchange(nullptr))
            RemoveNative(held);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::filesystem::path UniqueTemporaryPath(const std::filesystem::path& target) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    for (;;) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        std::filesystem::path name(".");
        name += target.filename();
        name += ".tmp-";
        name += suffix;
        const std::filesystem::path candidate = target.parent_path() / name;
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)))
            return candidate;
    }
}

// Asks the system to put the file's (or folder's) data on the disk. Only a failure to
// sync a file counts: folders cannot be opened for this everywhere.
bool SyncToDisk(const std::filesystem::path& path, bool folder) {
#ifdef _WIN32
    if (folder)
        return true;  // renames are journalled by NTFS; a folder has no handle to flush here
    const int fd = _wopen(path.c_str(), _O_RDWR | _O_BINARY);
    if (fd < 0)
        return false;
    const bool synced = _commit(fd) == 0;
    _close(fd);
    return synced;
#else
    const int fd = open(path.c_str(), O_RDONLY | (folder ? O_DIRECTORY : 0));
    if (fd < 0)
        return folder;
    const bool synced = fsync(fd) == 0 || folder;
    close(fd);
    return synced;
#endif
}

// Puts the temporary file in the target's place. On Windows a rename cannot replace a file
// that another handle has open; ReplaceFileW can, when the reader shares deletion (as
// browsers do): the old file waits aside until its reader closes it. A target not there
// yet is simply moved to. A reader that shares nothing is waited for a little, as it
// usually closes soon.
std::error_code RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef _WIN32
    for (int attempt = 0;; ++attempt) {
        if (ReplaceFileW(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return {};
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return {};
        const DWORD error = GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) || attempt == 40)
            return std::error_code(static_cast<int>(error), std::system_category());
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
#else
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    return ec;
#endif
}

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path target, FileErrorCode failure, const std::vector<std::filesystem::path>& inputs)
    : target_(std::move(target)), failure_(failure) {
    std::error_code ec;
    const auto status = std::filesystem::status(target_, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        Fail("the output exists and is no regular file; it is left as it is");
    for (const auto& input : inputs)
        if (std::filesystem::exists(status) && std::filesystem::equivalent(input, target_, ec))
            Fail("the output is the input file; writing it would destroy what is read");
    temporary_ = UniqueTemporaryPath(target_);
    Register(temporary_);
}

FileReplacement::~FileReplacement() {
    if (committed_)
        return;
    std::error_code ec;
    std::filesystem::remove(temporary_, ec);
    Unregister(temporary_);
}

void FileReplacement::Fail(const std::string& reason) const { throw FileError(failure_, target_, reason); }

void FileReplacement::Write(const std::string& bytes) {
    std::ofstream out(temporary_, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (out)
        out.close();
    if (!out) {
        const int error = errno;
        Fail("cannot be written: " + std::generic_category().message(error));
    }
}

void FileReplacement::Commit() {
    if (!SyncToDisk(temporary_, false))
        Fail("cannot be flushed to disk: " + std::generic_category().message(errno));
    if (const std::error_code ec = RenameOver(temporary_, target_))
        Fail("cannot replace the old file: " + ec.message());
    committed_ = true;
    Unregister(temporary_);
    SyncToDisk(target_.parent_path().empty() ? std::filesystem::path(".") : target_.parent_path(), true);
}

void InstallWriteSafety() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    std::signal(SIGINT, RemovePendingAndEnd);
    std::signal(SIGTERM, RemovePendingAndEnd);
}

}  // namespace torvane
