#pragma once

#include <QString>

namespace torvane {
class LookupError;
}

namespace torvane::ui {

// The message the window shows for a failed lookup, in Chinese: what failed, which file
// and why.
QString LookupErrorText(const LookupError& error);

}  // namespace torvane::ui
