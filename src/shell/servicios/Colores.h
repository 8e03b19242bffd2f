// Colours as the screens keep them: 0x00BBGGRR, red in the low byte. This is the one
// place where such a value becomes a QColor.
#pragma once

#include <QColor>

// A colour value from its red, green and blue parts.
constexpr int RGB(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

// The one conversion from a colour value to a QColor (and back).
inline QColor ColorQt(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
inline int ColorBGR(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
