// The chart class as the reports use it: slices with a name, a value and a colour, drawn
// into a rectangle of a drawing target (the printer or a picture box), in its units.
// This build keeps the slices and the settings; drawing them is still to come, so
// PintaPorciones leaves the target as it is.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class DrawingTarget;
}  // namespace platform

class GraficosDatos {
public:
    struct Porcion {
        QString nombre;
        double valor = 0;
        int color = 0;  // 0x00BBGGRR
    };
    static constexpr int kMaximoPorciones = 70;

    GraficosDatos();
    virtual ~GraficosDatos();
    GraficosDatos(const GraficosDatos&) = delete;
    GraficosDatos& operator=(const GraficosDatos&) = delete;

    // A new chart: the installed maker's (tests), or one of this class.
    static std::unique_ptr<GraficosDatos> Crear();
    static void FijarFabrica(std::function<std::unique_ptr<GraficosDatos>()> fabrica);

    // Keeps the target and the rectangle (x1, y1)-(x2, y2) in the target's units, as given;
    // draws nothing. The bar width is not used.
    virtual void InicializaGrafico(platform::DrawingTarget* destino, int x1, int y1, int x2, int y2, int anchoBarra);
    // Adds a slice and its value to the total; the first twelve take the class's colour for
    // their place, written back into color. 0, or 1 when the chart is full.
    virtual int AñadidoDato(const QString& nombre, const QString& codigo, double valor, int& color);
    virtual void PintaPorciones(bool dibujarTodo);

    int Orientacion() const { return orientacion_; }
    void SetOrientacion(int valor) { orientacion_ = valor; }
    const QString& Titulo() const { return titulo_; }
    void SetTitulo(const QString& valor) { titulo_ = valor; }
    int ColorTexto() const { return colorTexto_; }
    void SetColorTexto(int valor) { colorTexto_ = valor; }
    int TipoGrafico() const { return tipoGrafico_; }
    void SetTipoGrafico(int valor) { tipoGrafico_ = valor; }
    bool MostrarTitulo() const { return mostrarTitulo_; }
    void SetMostrarTitulo(bool valor) { mostrarTitulo_ = valor; }
    bool MostrarCajas() const { return mostrarCajas_; }
    void SetMostrarCajas(bool valor) { mostrarCajas_ = valor; }
    bool MostrarValores() const { return mostrarValores_; }
    void SetMostrarValores(bool valor) { mostrarValores_ = valor; }
    int TotalCandidatos() const { return totalCandidatos_; }
    void SetTotalCandidatos(int valor) { totalCandidatos_ = valor; }

    const std::vector<Porcion>& Porciones() const { return porciones_; }
    double Total() const { return total_; }
    platform::DrawingTarget* Destino() const { return destino_; }

private:
    platform::DrawingTarget* destino_ = nullptr;
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    int orientacion_ = 1;
    QString titulo_;
    int colorTexto_ = 0;
    int tipoGrafico_ = 2;
    bool mostrarTitulo_ = true;
    bool mostrarCajas_ = false;
    bool mostrarValores_ = false;
    int totalCandidatos_ = 0;
    std::vector<Porcion> porciones_;
    double total_ = 0;
};
