// Screen units: places and sizes are designed in twips, 15 to the pixel (20 to the point).
#pragma once

constexpr int kTwipsPorPixel = 15;

constexpr int Px(int twips) { return twips / kTwipsPorPixel; }
constexpr int Twips(int px) { return px * kTwipsPorPixel; }

// Pixel size of a font designed in points (21.75 pt is 29 px).
constexpr int PixelesDeFuente(double puntos) { return static_cast<int>(puntos * 20 / kTwipsPorPixel + 0.5); }
