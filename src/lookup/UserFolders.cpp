/*
 * Works out the per-user cache and data folders from environment variables alone; it neither
 * creates a folder nor checks that one exists.
 */
#include "lookup/UserFolders.h"

#include <cstdlib>

namespace torvane {
namespace {

#ifdef _WIN32
std::filesystem::path FromEnvironment(const wchar_t* name) {
    const wchar_t* value = _wgetenv(name);
    return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path InWindowsFolder(const wchar_t* variable) {
    const std::filesystem::path base = FromEnvironment(variable);
    // An empty base stays empty, because joining the name to it would give a path relative to the
    // working directory.
    return base.empty() ? base : base / "Torvane";
}
#else
// The XDG base directory rules ignore a relative value, as if it were unset.
std::filesystem::path XdgFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return std::filesystem::path(value) / "torvane";
    const char* home = std::getenv("HOME");
    // HOME must be absolute as well, or the folder would move with the working directory.
    if (home && *home == '/')
        return std::filesystem::path(home) / underHome / "torvane";
    return {};
}
#endif

}  // namespace

std::filesystem::path UserCacheFolder() {
#ifdef _WIN32
    return InWindowsFolder(L"LOCALAPPDATA");
#else
    return XdgFolder("XDG_CACHE_HOME", ".cache");
#endif
}

std::filesystem::path UserDataFolder() {
#ifdef _WIN32
    return InWindowsFolder(L"APPDATA");
#else
    return XdgFolder("XDG_DATA_HOME", ".local/share");
#endif
}

}  // namespace torvane
