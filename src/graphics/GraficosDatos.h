// The chart class: slices with a name, a value and a colour, drawn into a rectangle of a
// drawing target (the printer or a picture box, in twips) as a pie (types 1 and 2, the
// second with a shadow), bars (3), three-dimensional bars (4) or the seat half-disc (5).
// The drawings trap no errors: an error of the target or of the arithmetic reaches the
// caller of PintaPorciones, with what was drawn left drawn.
#pragma once

#include "graphics/ClsPorciones.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {
class DrawingTarget;
}  // namespace platform

class GraficosDatos {
public:
    static constexpr int kMaximoPorciones = 70;

    // A rectangle in twips; its corners may come in any order.
    struct RECT {
        int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    };

    GraficosDatos();
    virtual ~GraficosDatos();
    GraficosDatos(const GraficosDatos&) = delete;
    GraficosDatos& operator=(const GraficosDatos&) = delete;

    // A new chart: the installed maker's (tests), or one of this class.
    static std::unique_ptr<GraficosDatos> Crear();
    static void FijarFabrica(std::function<std::unique_ptr<GraficosDatos>()> fabrica);

    // The slices, in the order added.
    ClsPorciones Porciones;

    // Adds a slice; the first twelve take the palette colour of their place (greys on a
    // monochrome printer), written back into oColor. 0 added, 1 the chart is full (70),
    // 4 the collection gave no slice.
    virtual int32_t AñadidoDato(const QString& sNombre, const QString& sCodigo, double nPorcEti, int32_t& oColor);
    // Removes every slice and draws the empty chart.
    void BorrarDatos();
    // The target and the rectangle to draw in; the bar width is not used. Before AñadidoDato,
    // which looks at the target.
    virtual void InicializaGrafico(platform::DrawingTarget* Destino, int32_t EsquinaSuperiorX, int32_t EsquinaSuperiorY,
                                   int32_t EsquinaInferiorX, int32_t EsquinaInferiorY, int anchobarras);
    int16_t TotalPorciones() const;
    // Separates equal colours and, with lPintaTodo, draws the chart of TipoGrafico.
    virtual void PintaPorciones(bool lPintaTodo);

    int32_t Orientacion() const { return orientacion_; }
    void SetOrientacion(int32_t valor) { orientacion_ = valor; }
    const QString& Titulo() const { return titulo_; }
    void SetTitulo(const QString& valor) { titulo_ = valor; }
    int32_t ColorTexto() const { return colorTexto_; }
    void SetColorTexto(int32_t valor) { colorTexto_ = valor; }
    int32_t TipoGrafico() const { return tipoGrafico_; }
    void SetTipoGrafico(int32_t valor) { tipoGrafico_ = valor; }
    bool MostrarValores() const { return mostrarValores_; }
    void SetMostrarValores(bool valor) { mostrarValores_ = valor; }
    bool MostrarTitulo() const { return mostrarTitulo_; }
    void SetMostrarTitulo(bool valor) { mostrarTitulo_ = valor; }
    bool MostrarCajas() const { return mostrarCajas_; }
    void SetMostrarCajas(bool valor) { mostrarCajas_ = valor; }
    // Seats to allocate (16 bits: a value beyond raises error 6).
    int16_t TotalCandidatos() const { return totalCandidatos_; }
    void SetTotalCandidatos(int valor);
    bool EncuadraGrafico() const { return encuadraGrafico_; }
    void SetEncuadraGrafico(bool valor) { encuadraGrafico_ = valor; }

    // The sum of the values (type 4: the largest), the sum of the shares once drawn.
    double Total() const { return total_; }
    // What the last drawing measured: the rectangle's width and height, the plot's for bars.
    int32_t AnchoDibujo() const { return anchoDibujo_; }
    int32_t AltoDibujo() const { return altoDibujo_; }
    platform::DrawingTarget* Destino() const { return destino_; }

protected:
    void PintaBarras();
    void PintaBarras3D();
    // Fills a four-cornered figure line by line in ColorRelleno, moving the edge F1-F2
    // towards F4-F3 one twip at a time, then outlines it in ColorContorno.
    void PintaCuadrilatero(const int32_t (&Puntos)[4][2], int32_t ColorContorno, int32_t ColorRelleno);
    void PintaTarta();
    // Whether two label rectangles overlap in the target's pixels, the second grown 25
    // twips downwards.
    bool HaySolapamiento(const RECT& Rect1, const RECT& Rect2) const;
    float GradosARadianes(float Grados) const;
    // Darkens the colour of the slice at a position when another slice has the same one.
    void DiferenciarColor(int16_t posicion);
    void PintaHemiciclo();
    // The values as shares of 100 (completo) or 50, each at least about 1, the last one
    // closing the figure.
    void CalculaPorcentajes(bool completo);
    void InvertirOrden();

private:
    // The placing of the value labels of one drawing.
    struct EstadoEtiquetas {
        bool primeraDerecha = true;
        int32_t ultimaDerecha = 0, ultimaIzquierda = 0;
        RECT marca, texto;
    };
    RECT EtiquetaLateral(EstadoEtiquetas& e, bool derecha, int32_t Ex, int32_t Ey, int32_t Lx, int32_t Ly, float TH,
                         float TW, float marca);
    struct Barras;
    Barras MedidasBarras();
    // The legend column; each flat bar's name leaves the text colour at tinta.
    void LeyendaBarras(const Barras& b, bool tresD, int tinta);
    platform::DrawingTarget& Objetivo() const;
    // The print scale factors (1 on a screen).
    float FactorX() const;
    float FactorY() const;

    platform::DrawingTarget* destino_ = nullptr;
    int32_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int32_t anchoDibujo_ = 0, altoDibujo_ = 0;
    int32_t orientacion_ = 1;
    QString titulo_;
    int32_t colorTexto_ = 0;
    int32_t tipoGrafico_ = 2;
    bool mostrarValores_ = false;
    bool mostrarTitulo_ = false;
    bool mostrarCajas_ = false;
    int16_t totalCandidatos_ = 0;
    bool encuadraGrafico_ = false;
    double total_ = 0;
    int16_t pasoOscurecer_ = 0;
};
