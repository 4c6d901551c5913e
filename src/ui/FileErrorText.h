#pragma once

#include <QString>

namespace torvane {
class FileError;
}

namespace torvane::ui {

// The message the window shows when a lookup fails on a file, in Chinese: what failed,
// which file and why.
QString FileErrorText(const FileError& error);

}  // namespace torvane::ui
