#pragma once

#include <QRect>

namespace torvane {

// The windows are designed in twips, 1/1440 inch; at 96 dots per inch 15 twips make one
// logical pixel.
constexpr int PixelsFromTwips(int twips) { return twips / 15; }
constexpr QRect RectFromTwips(int left, int top, int width, int height) {
    return QRect(PixelsFromTwips(left), PixelsFromTwips(top), PixelsFromTwips(width), PixelsFromTwips(height));
}

}  // namespace torvane
