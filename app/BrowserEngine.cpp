/*
 * Sets one process-wide Qt attribute and, for root outside Windows, appends a Chromium switch to
 * the environment after any flags already there.
 */
#include "BrowserEngine.h"

#include <QByteArray>
#include <QCoreApplication>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace torvane::app {

void PrepareBrowserEngine() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#ifndef _WIN32
    if (geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        // The check keeps a second call from adding the switch twice.
        if (!flags.contains("--no-sandbox"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
    }
#endif
}

}  // namespace torvane::app
