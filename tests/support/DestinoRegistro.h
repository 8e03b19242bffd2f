// A drawing target that records, in order, everything that reaches it: texts, boxes,
// lines and arcs with the colours, fill and line width they were drawn with. Texts are
// measured at a fixed width per character and a fixed height.
#pragma once

#include "platform/DrawingTarget.h"

#include <QString>

#include <vector>

class DestinoRegistro : public platform::DrawingTarget {
public:
    enum class Tipo { Texto, Caja, CajaLlena, Linea, Arco };
    struct Trazo {
        Tipo tipo;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // corners, a line's ends, a text's position
        int color = 0;                          // outline, line or text colour
        int relleno = 0;                        // the fill colour of the moment
        bool solido = false;                    // fill style solid
        int grosor = 1;
        platform::Arc arco;
        QString texto, fuente;
        double puntos = 0;
        bool negrita = false;
    };

    double twipsPorPixel = 15;
    double anchoCaracter = 100;
    double altoTexto = 200;
    std::vector<Trazo> trazos;

    double TextWidth(const QString& texto) override { return texto.size() * anchoCaracter; }
    double TextHeight(const QString&) override { return altoTexto; }

    std::vector<Trazo> De(Tipo tipo) const;
    // The first text printed that reads so, or nullptr.
    const Trazo* Texto(const QString& texto) const;

protected:
    void PaintText(double x, double y, const QString& texto) override;
    void PaintBox(double x1, double y1, double x2, double y2, int colorBorde) override;
    void PaintFilledBox(double x1, double y1, double x2, double y2, int color) override;
    void PaintLine(double x1, double y1, double x2, double y2, int color) override;
    void PaintCircle(const platform::Arc& arco) override;
    QPainter* Painter() override { return nullptr; }
    QPaintDevice* Device() override { return nullptr; }
    double TwipsPerPixel() const override { return twipsPorPixel; }

private:
    Trazo Nuevo(Tipo tipo, int color) const;
};
