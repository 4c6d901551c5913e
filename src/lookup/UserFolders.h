#pragma once

#include <filesystem>

namespace torvane {

// The program's folders in the user's own space, for when the program's folder belongs to
// someone else. Empty when the environment names no home for them.
//   cache: $XDG_CACHE_HOME/torvane (~/.cache/torvane); %LOCALAPPDATA%\Torvane on Windows
//   data:  $XDG_DATA_HOME/torvane (~/.local/share/torvane); %APPDATA%\Torvane on Windows
std::filesystem::path UserCacheFolder();
std::filesystem::path UserDataFolder();

}  // namespace torvane
