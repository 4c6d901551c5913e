#pragma once

namespace torvane::app {

// Settings the embedded browser needs before the application object exists: shared
// OpenGL contexts, and no sandbox for the root user, for whom it cannot start.
void PrepareBrowserEngine();

}  // namespace torvane::app
