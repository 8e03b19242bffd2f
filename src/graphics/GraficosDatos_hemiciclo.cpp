// Chart type 5: the seats as an upper half-disc of coloured wedges with a drop shadow and a
// hollow centre, value labels, a legend in rows of four, a title and a frame.
#include "graphics/GraficosDatos.h"
#include "graphics/GraficosInternos.h"
#include "graphics/Redondeo.h"
#include "graphics/modFuncionesGrafico.h"
#include "platform/DrawingTarget.h"
#include "reports/maquetacion/modFuncionesInformes.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Globales.h"

#include <QStringList>

#include <cmath>

using namespace graficos::interno;
using modFuncionesGrafico::RadianesAGrados;

namespace {

// The scale factors set to 1 for a while, and given back whatever happens.
class FactoresUno {
public:
    FactoresUno() : x_(App().nFactorEscalaX), y_(App().nFactorEscalaY) {
        App().nFactorEscalaX = 1;
        App().nFactorEscalaY = 1;
    }
    ~FactoresUno() {
        App().nFactorEscalaX = x_;
        App().nFactorEscalaY = y_;
    }
    FactoresUno(const FactoresUno&) = delete;
    FactoresUno& operator=(const FactoresUno&) = delete;

private:
    float x_, y_;
};

bool EsCorteNombre(QChar c) { return c == u' ' || c == u'-' || c == u'/'; }

// The text, or the longest start of it that fits the width with "…" after it: a name is never
// cut without a mark.
QString CortarAlAncho(platform::DrawingTarget& d, QString texto, double ancho) {
    if (d.TextWidth(texto) <= ancho) return texto;
    const QChar marca(0x2026);
    while (!texto.isEmpty() && d.TextWidth(texto + marca) > ancho) texto.chop(1);
    while (texto.endsWith(u' ')) texto.chop(1);
    return texto + marca;
}

// The lines of a legend's name within the width of its cell (twips of the target): one line
// in Arial 6 or smaller down to 4.5 points, else two lines down to 4 points, cut at the width
// with its mark when even that is too long. The target keeps the font of the lines.
QStringList AjustarNombre(platform::DrawingTarget& d, const QString& nombre, double ancho) {
    const auto fuente = [&](float puntos) {
        modFuncionesInformes::EstablecerFuente(d, QStringLiteral("Arial"), puntos, false, false);
    };
    for (float p = 6; p >= 4.5f; p -= 0.5f) {
        fuente(p);
        if (d.TextWidth(nombre) <= ancho) return {nombre};
    }
    QStringList lineas;
    for (float p = 5.5f; p >= 4; p -= 0.5f) {
        fuente(p);
        // The first line takes all it can up to a word after a blank, "-" or "/"; the second,
        // the rest.
        lineas.clear();
        for (qsizetype i = nombre.size() - 1; i > 0; --i) {
            if (!EsCorteNombre(nombre.at(i - 1)) || EsCorteNombre(nombre.at(i))) continue;
            const QString primera = nombre.left(i).trimmed();
            if (primera.isEmpty() || d.TextWidth(primera) > ancho) continue;
            lineas = QStringList{primera, nombre.mid(i).trimmed()};
            break;
        }
        if (!lineas.isEmpty() && d.TextWidth(lineas.at(1)) <= ancho) return lineas;
    }
    if (lineas.isEmpty()) return {CortarAlAncho(d, nombre, ancho)};
    lineas[1] = CortarAlAncho(d, lineas.at(1), ancho);
    return lineas;
}

}  // namespace

void GraficosDatos::PintaHemiciclo() {
    const int32_t n = Porciones.Count();
    if (n == 0) return;
    platform::DrawingTarget& d = Objetivo();
    const float fX = FactorX(), fY = FactorY();

    d.SetFontName(QStringLiteral("Arial"));
    d.SetFontSize(14.0f * fY);
    d.SetFontBold(false);
    d.SetDrawWidth(1);

    const int32_t W = CLng(double(x2_) - x1_), H = CLng(double(y2_) - y1_);
    anchoDibujo_ = W;
    altoDibujo_ = H;
    const int32_t D = CLng(orientacion_ == 1 ? H / 3.0 : H / 4.0);
    const double R = W / 3.0;
    const int32_t CX = CLng(double(x1_) + CLng(W / 2.0));
    const int32_t CY = CLng((double(y1_) + D) + D / 2.0);

    Ajustes guardados;
    guardados.Guardar(d);

    d.SetFontName(QStringLiteral("Arial"));
    d.SetFontSize(7.0f * fY);
    d.SetFillStyle(0);
    d.SetForeColor(colorTexto_);
    float A = -kVuelta;

    // The drop shadow: thirty half-discs from white, far off, to grey next to the disc.
    int g = 255;
    for (int k = 30; k >= 1; --k) {
        d.SetFillColor(RGB(g, g, g));
        Arco(d, {double(CX) + 3 * k, double(CY) + 3 * k, R, RGB(g, g, g), -kVuelta, -kMediaVuelta});
        g -= 5;
    }

    EstadoEtiquetas etiquetas;
    for (int32_t i = 1; i <= n; ++i) {
        const ClsPorcion& s = Porciones.Item(i);
        const float p = s.Porcentaje();
        if (!(p > 0)) continue;
        d.SetFillColor(s.Color());
        const float S = A;
        const float S0 = std::abs(RadianesAGrados(S)) < 360 ? S : 0.0f;
        if (A == -kVuelta)
            A = CSng(double(p / 100.0f) * -6.2831852);
        else if (i == n)
            A = -kMediaVuelta;
        else
            A = CSng(double(S) + double(p / 100.0f) * -6.2831852);
        Arco(d, {double(CX), double(CY), R, s.Color(), S, n == 1 ? -kMediaVuelta : A});
        if (!mostrarValores_) continue;

        const float V = -(S0 + (A - S0) / 2);
        const float grados = RadianesAGrados(V);
        const QString texto = ValorEnTexto(s.PorcenEti());
        const float TH = float(d.TextHeight(texto)), TW = float(d.TextWidth(texto));
        const double rE = double(fX * 150.0f) + R;
        const int32_t Ex = CLng(rE * std::cos(V) + CX), Ey = CLng(CY - rE * std::sin(V));
        RECT caja;
        if (grados >= 89 && grados <= 91) {
            const double rL = double(fX * 300.0f) + R;
            const int32_t Lx = CLng(rL * std::cos(V) + CX), Ly = CLng(CY - rL * std::sin(V));
            d.DrawLine(Ex, Ey, Lx, Ly, 0);
            caja.Left = CLng(Lx - TW / 2.0);
            caja.Top = CLng(double(Ly) - TH);
            caja.Right = CLng(double(caja.Left) + TW);
            caja.Bottom = CLng(double(caja.Top) + TH);
        } else {
            const bool derecha = grados < 89;
            const int32_t Ly = CLng(CY - (double(fY * 500.0f) + R) * std::sin(V));
            int32_t Lx;
            int32_t y = Ly;
            if (derecha) {
                Lx = CLng(double(fX * 300.0f) + R + CX);
                if (etiquetas.primeraDerecha)
                    etiquetas.primeraDerecha = false;
                else if (y > etiquetas.ultimaDerecha - double(TH))
                    y = CLng(etiquetas.ultimaDerecha - double(TH));
                etiquetas.ultimaDerecha = y;
            } else {
                Lx = CLng(CX - (double(fX * 300.0f) + R));
                if (y < etiquetas.ultimaIzquierda + double(TH)) y = CLng(etiquetas.ultimaIzquierda + double(TH));
                etiquetas.ultimaIzquierda = y;
            }
            caja = EtiquetaLateral(etiquetas, derecha, Ex, Ey, Lx, y, TH, TW, fX * 300.0f);
        }
        d.SetCurrentX(caja.Left);
        d.SetCurrentY(caja.Top);
        d.SetForeColor(colorTexto_);
        d.PrintLine(texto);
    }

    // The hollow centre: a grey fringe towards the upper left, white over the rest.
    g = 110;
    for (int k = 1; k <= 30; ++k) {
        d.SetFillColor(RGB(g, g, g));
        Arco(d, {double(CX) + 3 * k, double(CY) + 3 * k, R / 3, RGB(g, g, g), -kVuelta, -kMediaVuelta});
        g += 5;
    }

    // The title in 9 points bold whatever the page scale.
    {
        FactoresUno unos;
        if (mostrarTitulo_) {
            modFuncionesInformes::EstablecerFuente(d, QStringLiteral("Arial"), 9, false, true);
            modFuncionesInformes::ImprimirTexto(d, modFuncionesInformes::kCentro, float(CY / 567.0),
                                                float((CX - R / 3) / 567 + 0.4), float((R / 3 * 2) / 567), titulo_);
        }
    }

    int32_t y = 0;
    if (mostrarCajas_) {
        modFuncionesInformes::EstablecerFuente(d, QStringLiteral("Arial"), 6, false, false);
        y = CLng(double(fY * 150.0f) + CY);
        const double Lt = CX - R, Rt = CX + R;
        const int32_t x0 = CLng(Lt - (Lt - x1_) / 2), xFin = CLng(Rt + (x2_ - Rt) / 2);
        const int32_t columna = CLng((double(xFin) - x0) / 4);
        int32_t x = x0;
        int nCaja = 0;
        const double lado = fX * 250.0f, alto = fY * 250.0f;
        for (int32_t i = n; i >= 1; --i) {
            const ClsPorcion& s = Porciones.Item(i);
            ++nCaja;
            g = 255;
            for (int k = 20; k >= 4; --k) {
                d.FillBox(double(x) + 3 * k, double(y) + 3 * k, x + lado + 3 * k, y + alto + 3 * k, RGB(g, g, g));
                g -= 10;
            }
            d.FillBox(x, y, x + lado, y + alto, s.Color());
            const QString t = ValorLeyenda(s.PorcenEti());
            d.SetCurrentX(x + (double(fX * 200.0f) - d.TextWidth(t)) / 2);
            d.SetCurrentY(y + (double(fY * 200.0f) - d.TextHeight(t)) / 2);
            d.SetForeColor(TintaSobre(s.Color()));
            d.PrintLine(t);
            // The name stays in its cell, clear of the next box.
            const double anchoNombre = double(columna) + 200 - double(fX * (325.0f + 60.0f));
            const QStringList lineas = AjustarNombre(d, s.NOMBRE().trimmed(), anchoNombre);
            const double altoLinea = d.TextHeight(lineas.value(0));
            double yNombre = y + (alto - altoLinea * double(lineas.size())) / 2;
            d.SetForeColor(0);
            for (const QString& linea : lineas) {
                d.SetCurrentX(x + double(fX * 325.0f));
                d.SetCurrentY(yNombre);
                d.PrintLine(linea);
                yNombre += altoLinea;
            }
            modFuncionesInformes::EstablecerFuente(d, QStringLiteral("Arial"), 6, false, false);
            if (nCaja % 4 != 0) {
                x = CLng(double(x) + columna + 200);
            } else {
                y = CLng(double(fY * 315.0f) + y);
                x = x0;
            }
        }
    }

    if (encuadraGrafico_) {
        d.SetFillStyle(1);
        const double arriba = CY - R - (mostrarValores_ ? 300 : 100);
        const double abajo = mostrarCajas_ ? y + 350.0 : CY + 250.0;
        const double margen = mostrarValores_ || mostrarCajas_ ? 500 : 0;
        d.DrawBox(x1_ - margen, arriba, x2_ + margen, abajo, RGB(0, 0, 0));
        d.SetFillStyle(0);
    }

    guardados.Restaurar(d, true, false);
}
