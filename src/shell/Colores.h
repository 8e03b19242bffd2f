// Colours are kept as the original stored them: 0x00BBGGRR, red in the low byte.
// This is the one place where such a value becomes a QColor.
#pragma once

#include <QColor>

inline QColor ColorBGR(int nColor) {
    return QColor(nColor & 0xFF, (nColor >> 8) & 0xFF, (nColor >> 16) & 0xFF);
}
