#pragma once

#include <QRect>

namespace torvane::ui {

// Layouts are designed in twips; at 96 dots per inch 15 twips make one logical pixel.
constexpr int Twips(int twips) { return twips / 15; }
constexpr QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(Twips(left), Twips(top), Twips(width), Twips(height));
}

}  // namespace torvane::ui
