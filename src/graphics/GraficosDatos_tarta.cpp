// Chart types 1 and 2: the slices as wedges of one ellipse, type 2 flattened and with a dark
// band under its lower half; a legend, value labels, a title and a frame.
#include "graphics/GraficosDatos.h"
#include "graphics/GraficosInternos.h"
#include "graphics/Redondeo.h"
#include "graphics/modFuncionesGrafico.h"
#include "platform/DrawingTarget.h"
#include "reports/maquetacion/modFuncionesInformes.h"
#include "shell/servicios/Globales.h"

#include <cmath>

using namespace graficos::interno;
using modFuncionesGrafico::RadianesAGrados;

void GraficosDatos::PintaTarta() {
    const int32_t n = Porciones.Count();
    // With no slices or a zero total the function returns before saving any settings, so the
    // target is left as it was.
    if (total_ == 0 || n == 0) return;
    platform::DrawingTarget& d = Objetivo();
    const EstadoAplicacion& app = App();
    const float fX = app.nFactorEscalaX, fY = app.nFactorEscalaY;
    constexpr int kCm = modFuncionesInformes::kTwipsPorCentimetro;

    // The line width is set before the settings are saved, and the closing restore brings back
    // only fill and font. So width 1 and the text colour set next stay on the target after return.
    d.SetDrawWidth(1);
    Ajustes guardados;
    guardados.Guardar(d);
    d.SetForeColor(colorTexto_);
    d.SetFillStyle(0);
    const int32_t W = CLng(double(x2_) - x1_), H = CLng(double(y2_) - y1_);
    anchoDibujo_ = W;
    altoDibujo_ = H;
    // The horizontal radius is a third of the frame width, so the pie spans the middle two thirds.
    // The vertical radius KR is K times it.
    const double R = W / 3.0;
    const int32_t CX = CLng(W / 2.0 + x1_), CY = CLng(H / 2.0 + y1_);
    // N is the depth of the type-2 band in rows: with a vertical scale of 1 it is CLng(181.44) =
    // 181.
    const int32_t N = CLng(double(fY) * 181.44);
    const float K = tipoGrafico_ == 1 ? 1.0f : 0.68f;
    const double KR = double(K) * R;
    // A full negative turn marks that no slice has been drawn yet. Angles run negative from 0, and
    // each slice's end is the next one's start.
    float A = -kVuelta;

    EstadoEtiquetas etiquetas;
    for (int32_t i = 1; i <= n; ++i) {
        const ClsPorcion& s = Porciones.Item(i);
        const float p = s.Porcentaje();
        if (!(p > 0)) continue;

        d.SetFillColor(s.Color());
        const float S = A;
        // S0 is the start used by the band and label tests; a start of 360 degrees or more by
        // magnitude counts as 0.
        const float S0 = std::abs(RadianesAGrados(S)) < 360 ? S : 0.0f;
        // Skipped slices leave the marker in place, so the first drawn slice ends at p% of a
        // negative turn from 0. The last slice closes at exactly a full turn, so float sums leave
        // no gap, and the others add their share to the start: 25% then 75% gives ends of -1.5708
        // and -6.2831852.
        if (A == -kVuelta)
            A = CSng(double(p / 100.0f) * -6.2831852);
        else if (i == n)
            A = -kVuelta;
        else
            A = CSng(double(S) + double(p / 100.0f) * -6.2831852);
        // A lone slice of type 1 is drawn as a whole circle with no start or end angle.
        if (n > 1 || tipoGrafico_ == 2)
            Arco(d, {double(CX), double(CY), R, s.Color(), S, A, K});
        else
            Arco(d, {double(CX), double(CY), R, s.Color(), std::nullopt, std::nullopt, 1});

        // Type 2: the band under the part of the slice in the lower half.
        int32_t L = 0;
        // An angle past 180 degrees by magnitude lies in the lower half; the band is drawn when
        // the slice starts or ends there.
        const bool finAbajo = std::floor(std::abs(RadianesAGrados(A))) > 180;
        const bool inicioAbajo = std::floor(std::abs(RadianesAGrados(S0))) > 180;
        if (tipoGrafico_ == 2 && (finAbajo || inicioAbajo)) {
            // The band starts at the slice's own start when that is in the lower half, else at the
            // half turn, and runs to the slice's end.
            const float desde = inicioAbajo ? S : -kMediaVuelta;
            const int32_t sombra = modFuncionesGrafico::AclararColor(s.Color(), -40);
            // Each of the N arcs is one unit lower, stacking into a band N units deep; L then
            // moves lower anchors below it.
            for (int32_t k = 1; k <= N; ++k)
                Arco(d, {double(CX), double(CY) + k, R, sombra, std::abs(desde), std::abs(A), K});
            L = CLng(double(N) + 1);
        }

        // V is the slice's middle angle made positive: a slice from 0 to -1.5708 gives V = 0.7854,
        // that is 45 degrees, which steers its label.
        const float V = -(S0 + (A - S0) / 2);
        const float grados = RadianesAGrados(V);
        // Anchors of slices whose middle lies below the centre line drop by L, so they attach
        // under the band.
        const int32_t Cm = grados > 180 ? CLng(double(CY) + L) : CY;
        // Ex, Ey is the rim point at the middle angle; y subtracts because screen y grows
        // downward.
        const int32_t Ex = CLng(std::cos(V) * R + CX), Ey = CLng(Cm - KR * std::sin(V));

        modFuncionesInformes::EstablecerFuente(d, QStringLiteral("Tahoma"), 7, false, false);
        const QString texto = s.NOMBRE() + QStringLiteral(" - ") + ValorEnTexto(s.PorcenEti());

        if (mostrarCajas_) {
            const float lado = float(d.TextHeight(texto)) / kCm / fY;
            // Boxes spread over the frame height: the gap is what H leaves after n text heights,
            // shared over n - 1 spaces and squashed by K. A single slice needs no gap and avoids
            // dividing by zero.
            const float hueco = n == 1 ? 0.0f : float((H - double(lado) * n) / (n - 1) * K / kCm / fY);
            const float bx = float((CX + R) / kCm / fX + 0.3);
            const float by = float((CY - KR) / kCm / fY + double(i) * hueco - hueco / 2);
            const auto tx = [&](float cm) { return double(cm) * kCm * fX - app.nOffsetFisicoX; };
            const auto ty = [&](float cm) { return double(cm) * kCm * fY - app.nOffsetFisicoY; };
            d.FillBox(tx(bx), ty(by), tx(bx + lado), ty(by + lado), s.Color());
            d.DrawBox(tx(bx), ty(by), tx(bx + lado), ty(by + lado), 0);
            // The name gives way to the percentage, cut with its mark.
            const float ancho = float((R / 3 * 2) / kCm);
            modFuncionesInformes::ImprimirTexto(
                d, modFuncionesInformes::kIzquierda, by, bx + lado + 0.1f, ancho,
                modFuncionesInformes::CortarNombre(d, s.NOMBRE(), ancho,
                                                   QStringLiteral(" - ") + ValorEnTexto(s.PorcenEti())));
        }

        if (mostrarValores_) {
            const float TH = float(d.TextHeight(texto)), TW = float(d.TextWidth(texto));
            double izquierda, arriba;
            // Labels between 89 and 91 degrees go above the pie and those between 269 and 271
            // below it. All others go to the right side (under 89 or over 271) or to the left
            // side.
            if (grados < 89 || grados > 271 || (grados > 91 && grados < 269)) {
                const bool derecha = grados < 89 || grados > 271;
                const int32_t Ly = CLng(Cm - (double(fY * 500.0f) + KR) * std::sin(V));
                int32_t Lx, y = Ly;
                if (derecha) {
                    Lx = CLng(double(fX * 100.0f) + R + CX);
                    // Each right-side label after the first of a run is kept at least TH above the
                    // previous one. Any left-side label starts a new right-side run.
                    if (etiquetas.primeraDerecha)
                        etiquetas.primeraDerecha = false;
                    else if (y > etiquetas.ultimaDerecha - double(TH))
                        y = CLng(etiquetas.ultimaDerecha - double(TH));
                    etiquetas.ultimaDerecha = y;
                } else {
                    etiquetas.primeraDerecha = true;
                    Lx = CLng(CX - (double(fX * 100.0f) + R));
                    // Each left-side label is kept at least one text height below the previous
                    // left label.
                    if (y < etiquetas.ultimaIzquierda + double(TH)) y = CLng(etiquetas.ultimaIzquierda + double(TH));
                    etiquetas.ultimaIzquierda = y;
                }
                const RECT caja = EtiquetaLateral(etiquetas, derecha, Ex, Ey, Lx, y, TH, TW, fX * 100.0f);
                izquierda = caja.Left;
                arriba = caja.Top;
            } else if (grados <= 91) {
                const int32_t Lx = CLng((double(fX * 400.0f) + KR) * std::cos(V) + CX);
                const int32_t Ly = CLng(CY - (double(fY * 400.0f) + KR) * std::sin(V));
                d.DrawLine(Ex, Ey, Lx, Ly, 0);
                izquierda = CLng(Lx - TW / 2.0);
                arriba = CLng(double(Ly) - TH);
            } else {
                // Bottom labels hang from their own leader line and sit 100 scaled units below its
                // end.
                const int32_t Lx = CLng(double(fX) * R * std::cos(V) + CX);
                const int32_t Ly = CLng(Cm - (double(fY * 400.0f) + KR) * std::sin(V));
                d.DrawLine(Ex, Ey, Lx, Ly, 0);
                izquierda = CLng(Lx - TW / 2.0);
                arriba = CLng(double(fY * 100.0f) + Ly);
            }
            d.SetCurrentX(izquierda);
            d.SetCurrentY(arriba);
            d.PrintLine(texto);
        }
    }

    if (mostrarTitulo_) {
        modFuncionesInformes::EstablecerFuente(d, QStringLiteral("Arial"), 9, false, true);
        modFuncionesInformes::ImprimirTexto(d, modFuncionesInformes::kCentro, float((CY + R) / kCm + 0.2),
                                            float((CX - d.TextWidth(titulo_)) / kCm), float((R / 3 * 2) / kCm),
                                            titulo_);
    }

    if (encuadraGrafico_) {
        d.SetFillStyle(1);
        // The frame reaches 100 above and 400 below the ellipse. Type 1 widens it by 1300 on the
        // right only; type 2 by 1000 on both sides.
        const double margen = tipoGrafico_ == 1 ? 0 : 1000;
        const double derecha = tipoGrafico_ == 1 ? 1300 : 1000;
        d.DrawBox(x1_ - margen, CY - R - 100, x2_ + derecha, CY + R + 400, 0);
        d.SetFillStyle(0);
    }

    guardados.Restaurar(d, false, false);
}
