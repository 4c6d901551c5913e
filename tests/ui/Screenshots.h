#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QString>

namespace torvane::testing {

// Saves the whole screen as NAME.png under $TORVANE_SCREENSHOT_DIR, when that is set,
// so a person can look at what the tests saw.
inline void SaveScreenshot(const QString& name) {
    const QString dir = qEnvironmentVariable("TORVANE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + u'/' + name + QStringLiteral(".png"));
}

}  // namespace torvane::testing
