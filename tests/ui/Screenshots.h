#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QString>
#include <QtTest>

namespace torvane::testing {

// True when the picture is all one colour: a screen on which nothing has been drawn yet.
inline bool IsOneColour(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] != first)
                return false;
    }
    return true;
}

// Saves the whole screen as NAME.png under $TORVANE_SCREENSHOT_DIR, when that is set,
// so a person can look at what the tests saw. What a test waits for (a window exposed,
// a page's images loaded) comes before the screen shows it: widgets paint and the browser
// composites its page in events still to come. So the picture is taken once the screen
// has settled: not all one colour, and the same in several grabs in a row with the
// events handled between them. A text cursor that blinks only restarts the count.
inline void SaveScreenshot(const QString& name) {
    const QString dir = qEnvironmentVariable("TORVANE_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    constexpr int kSameGrabs = 4;
    constexpr int kSettleTimeoutMs = 10000;
    QScreen* screen = QGuiApplication::primaryScreen();
    QImage last;
    int same = 0;
    const bool settled = QTest::qWaitFor(
        [&] {
            QImage now = screen->grabWindow(0).toImage();
            same = now == last && !IsOneColour(now) ? same + 1 : 1;
            last = std::move(now);
            return same >= kSameGrabs;
        },
        kSettleTimeoutMs);
    if (!settled)
        qWarning("the screen did not settle: %s is saved as it last was", qPrintable(name));
    last.save(dir + u'/' + name + QStringLiteral(".png"));
}

}  // namespace torvane::testing
