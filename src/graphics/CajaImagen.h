// A picture box: a drawing surface whose drawing persists (the box draws with
// AutoRedraw on), sized in twips like the forms that hold it. Image() is the drawing
// the device context paints on, Picture() the persistent picture that Cls shows again.
#pragma once

#include "platform/DrawingTarget.h"

#include <QImage>

#include <cstdint>
#include <memory>

class QPainter;

namespace graficos {

class CajaImagen {
public:
    static constexpr int kTwipsPorPixel = 15;
    static constexpr int kEscalaTwips = 1;
    static constexpr int kEscalaPixeles = 3;

    // Outer size in twips, a border of that many pixels on each side (0: none),
    // background colour as &HBBGGRR.
    explicit CajaImagen(int anchoTwips = 0, int altoTwips = 0, int bordePixeles = 0, uint32_t backColor = 0xFFFFFF);

    // Outer size in twips; the box snaps to whole pixels.
    int Width() const { return anchoPx_ * kTwipsPorPixel; }
    int Height() const { return altoPx_ * kTwipsPorPixel; }
    void SetWidth(int twips);
    void SetHeight(int twips);
    // Both at once: what SetHeight then SetWidth give, with one new drawing instead of two.
    void SetTamano(int anchoTwips, int altoTwips);

    int ScaleMode() const { return scaleMode_; }
    void SetScaleMode(int modo) { scaleMode_ = modo; }
    // The inside (outer size less the border) in the current scale: twips or pixels.
    int ScaleWidth() const;
    int ScaleHeight() const;

    uint32_t BackColor() const { return backColor_; }
    void SetBackColor(uint32_t color) { backColor_ = color; }

    // Clears the drawing to the background colour with the persistent picture on it.
    void Cls();

    QImage& Image() { return imagen_; }
    const QImage& Image() const { return imagen_; }
    const QImage& Picture() const { return picture_; }
    void SetPicture(const QImage& picture) { picture_ = picture; }

    // Inside size in pixels.
    int AnchoInterior() const;
    int AltoInterior() const;

    // A copy with the sizes alone: sizing it draws nothing, so that a caller learns where
    // sizing would leave the box before it does so.
    CajaImagen SoloMedidas() const;
    // The box at that outer size (twips) showing exactly that drawing, as large as the inside:
    // what clearing it, sizing it and drawing the whole drawing into it would leave.
    void FijarDibujo(int anchoTwips, int altoTwips, const QImage& dibujo);

private:
    void AjustarImagen();
    static int APixeles(int twips);

    int anchoPx_ = 0, altoPx_ = 0, borde_ = 0;
    bool soloMedidas_ = false;
    int scaleMode_ = kEscalaTwips;
    uint32_t backColor_;
    QImage imagen_;
    QImage picture_;
};

// A picture box as a drawing target: what is drawn goes into its persistent drawing, in
// twips. The box keeps its size while a target draws on it.
class DestinoCaja : public platform::DrawingTarget {
public:
    explicit DestinoCaja(CajaImagen& caja);
    ~DestinoCaja() override;
    // Ends the drawing, so that the box's image holds all of it; drawing again goes on.
    void Terminar();

protected:
    QPainter* Painter() override;
    QPaintDevice* Device() override { return &caja_.Image(); }
    double TwipsPerPixel() const override { return CajaImagen::kTwipsPorPixel; }

private:
    CajaImagen& caja_;
    std::unique_ptr<QPainter> pintor_;
};

// &HBBGGRR to a Qt colour, and back.
QRgb ColorARgb(uint32_t color);
uint32_t RgbAColor(QRgb rgb);

// Draws an image unscaled with its corner at a point, as a painter would. Opaque 32-bit
// images on each other are copied row by row: a painter costs more than the copy itself.
void DibujarImagen(QImage& destino, const QPoint& esquina, const QImage& imagen);

}  // namespace graficos
