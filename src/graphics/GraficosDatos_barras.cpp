// Chart types 3 and 4: one bar per slice over a plot of four bands, flat or in a simple
// perspective, each with its value on top, and a legend column right of the plot.
#include "graphics/GraficosDatos.h"
#include "graphics/GraficosInternos.h"
#include "graphics/Redondeo.h"
#include "graphics/modFuncionesGrafico.h"
#include "platform/DrawingTarget.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Textos.h"

using namespace graficos::interno;
using modFuncionesGrafico::ImprimirTextoAlineado;

// The page of a bar chart: margins, the plot and its bands, the bars' width and gaps.
struct GraficosDatos::Barras {
    float Mt, Mb, Mr, Ml;   // margins: top, bottom, right (the legend) and left
    int32_t PW, PH;         // the plot
    int32_t B0x, B0y, B1x;  // its lower corners (B1 at the height of B0)
    float G;                // a band's height
    float C;                // the room of all the gaps
    double BW;              // a bar's width
    float GP;               // a gap
};

namespace {

// A share of a length as the margins take it: the product in 32 bits, then the division.
float Parte(int32_t longitud, int porcentaje) { return CSng(double(CLng(double(longitud) * porcentaje)) / 100); }

}  // namespace

// Derives every measure from the rectangle given to InicializaGrafico and the number of slices,
// and records the plot's size as AnchoDibujo and AltoDibujo. Example: 10000 by 4000 twips gives
// margins of 1000 top, 400 bottom, 4000 right and 500 left, so the plot is 5500 by 2600.
GraficosDatos::Barras GraficosDatos::MedidasBarras() {
    const int32_t W = CLng(double(x2_) - x1_), H = CLng(double(y2_) - y1_);
    Barras b{};
    b.Mt = Parte(H, 25);
    b.Mb = Parte(H, 10);
    b.Mr = Parte(W, 40);
    b.Ml = Parte(W, 5);
    b.PW = CLng(double(W) - b.Mr - b.Ml);
    b.PH = CLng(double(H) - b.Mb - b.Mt);
    anchoDibujo_ = b.PW;
    altoDibujo_ = b.PH;
    b.B0x = CLng(double(b.Ml) + x1_);
    b.B0y = CLng(double(y2_) - b.Mb);
    b.B1x = CLng(double(b.B0x) + b.PW);
    // A band is a quarter of the plot's height (650 for 2600), and the gaps share a fifth of its
    // width (1100 for 5500).
    b.G = Parte(b.PH, 25);
    b.C = Parte(b.PW, 20);
    const int32_t n = Porciones.Count();
    // n bars share what the gaps leave, and n+1 gaps share C. With 4 slices and PW 5500, BW is
    // 1100 and GP 220. Both drawing methods return before calling this when there are no slices,
    // so n is not 0 here.
    b.BW = (b.PW - double(b.C)) / n;
    b.GP = CSng(double(b.C) / (double(n) + 1));
    return b;
}

// The legend column: a box per slice, the name beside it, level with the box's bottom or
// on two lines ending and starting at its middle.
void GraficosDatos::LeyendaBarras(const Barras& b, bool tresD, int tinta) {
    platform::DrawingTarget& d = Objetivo();
    const float fY = FactorY();
    const int32_t n = Porciones.Count();
    d.SetFontName(QStringLiteral("Arial"));
    d.SetFontSize((tresD ? 8.0f : 7.0f) * fY);
    d.SetFontBold(false);
    int32_t LX, LY;
    if (tresD) {
        // The 3D column starts right of the plot by the width of "100,0" (the added 283.5 and the
        // subtracted 567/2 cancel), and half a centimetre above the plot, level with the back of
        // the floor.
        LX = CLng(double(b.Ml) + x1_ + b.PW + 283.5 + d.TextWidth(QStringLiteral("100,0")) - 567 / 2.0);
        LY = CLng(double(b.Mt) + y1_ - 283.5);
    } else {
        LX = CLng(double(b.Ml) + x1_ + b.PW + 100);
        LY = CLng(double(b.Mt) + y1_);
    }
    // Item(1) needs at least one slice, which the callers guarantee.
    const double altoPrimero = d.TextHeight(Porciones.Item(1).NOMBRE());
    // The box side is 1.2 times the height of the first name: a 200-twip name gives boxes of 240.
    const int32_t S = CLng(0.2 * altoPrimero + altoPrimero);
    // Spreads the boxes over the plot's height. For PH 2600 and four boxes of 240, the gap is
    // (2600 - 960) / 3, about 546.67, rounded to 547. A single slice takes no gap, which avoids
    // dividing by zero.
    const int32_t hueco = n == 1 ? 0 : CLng((double(b.PH) - double(S) * n) / (n - 1));
    for (const auto& p : Porciones) {
        d.SetFillColor(p->Color());
        if (tresD)
            d.DrawBox(LX, LY, double(LX) + S, double(LY) + S, 0);
        else
            d.FillBox(LX, LY, double(LX) + S, double(LY) + S, p->Color());
        const int32_t TX = CLng(S * 1.2 + LX);
        d.SetForeColor(colorTexto_);
        const QString& nombre = p->NOMBRE();
        const double alto = d.TextHeight(nombre);
        // In 3D the name breaks at its first '&'. Flat, it breaks at its first blank, unless the
        // name holds a '-' anywhere. The breaking character itself is dropped.
        const qsizetype corte = tresD ? nombre.indexOf(u'&') : (nombre.contains(u'-') ? -1 : nombre.indexOf(u' '));
        if (corte < 0) {
            // The height comes from CurrentY as the box call left it, not from LY, so any call
            // between the box and this line that moves CurrentY moves the name.
            ImprimirTextoAlineado(d, 1, CLng(d.CurrentY() - alto), TX, TX, nombre);
        } else {
            ImprimirTextoAlineado(d, 1, CLng(d.CurrentY() - S / 2.0 - alto), TX, TX, nombre.left(corte));
            // The second line starts where printing the first left CurrentY.
            ImprimirTextoAlineado(d, 1, CLng(d.CurrentY()), TX, TX, nombre.mid(corte + 1));
        }
        // Only flat bars hand the ink back to the saved colour after each name; 3D names keep the
        // text colour.
        if (!tresD) d.SetForeColor(tinta);
        LY = CLng(double(LY) + S + hueco);
    }
}

// Type 3 reads each PorcenEti as a share of 100 of the plot's height; Total only decides whether
// anything is drawn.
void GraficosDatos::PintaBarras() {
    platform::DrawingTarget& d = Objetivo();
    const float fY = FactorY();
    if (d.IsPrinter()) d.SetDrawWidth(1);
    const int32_t n = Porciones.Count();
    // An empty chart, or one whose Total is 0, draws nothing, not even the title.
    if (total_ == 0 || n == 0) return;
    if (mostrarTitulo_) {
        d.SetFontName(QStringLiteral("Arial"));
        d.SetFontSize(14.0f * fY);
        d.SetFontBold(false);
        d.SetForeColor(colorTexto_);
        ImprimirTextoAlineado(d, 2, y1_, x1_, x2_, titulo_);
    }
    // The settings saved here are restored at the end, and the saved ink is what the legend
    // returns to.
    Ajustes guardados;
    guardados.Guardar(d);
    d.SetFillStyle(0);
    const Barras b = MedidasBarras();
    if (encuadraGrafico_) {
        d.SetFillStyle(1);
        d.DrawBox(x1_, y1_, x2_, y2_, 0);
        d.SetFillStyle(0);
    }

    // Four grey bands, 25 each.
    for (int banda = 1; banda <= 4; ++banda) {
        // Each band rises from the plot's bottom by 0, G, 2G and 3G, so the four bands stack up to
        // about the plot's height.
        const double subida = double((banda - 1) * b.G);
        const int32_t L0y = CLng(b.B0y - subida), L1y = CLng(b.B0y - subida);
        const int32_t U0y = CLng(L0y - double(b.G)), U1y = CLng(L1y - double(b.G));
        // Fills one line per twip, from just above the lower edge to the upper one, before the
        // black outline is drawn over it.
        for (int32_t k = 1; k <= L0y - U0y; ++k) d.DrawLine(b.B0x, L0y - k, b.B1x, L1y - k, RGB(236, 236, 236));
        d.DrawLine(b.B0x, L0y, b.B1x, L1y, 0);
        d.LineTo(b.B1x, U1y, 0);
        d.LineTo(b.B0x, U0y, 0);
        d.LineTo(b.B0x, L0y, 0);
    }

    d.SetFontName(QStringLiteral("Tahoma"));
    d.SetFontSize(7.0f * fY);
    d.SetFontBold(false);
    // The first bar starts one gap inside the plot's left edge, and each later bar starts one gap
    // after the previous bar's right edge.
    float xl = CSng(double(b.Ml) + (double(b.GP) + x1_));
    const float yb = CSng(double(y2_) - b.Mb - 20);
    for (const auto& p : Porciones) {
        // A value of 50 on a plot 2600 high gives a bar 1300 tall; above 100 the bar rises past
        // the plot.
        const float h = CSng(double(p->PorcenEti()) * b.PH / 100);
        const float xr = CSng(xl + b.BW);
        const float yt = yb - h;
        d.SetFillColor(p->Color());
        d.SetForeColor(p->Color());
        // Fill and fore colour are both the slice's colour, so the box is solid.
        d.DrawBox(CLng(xl), CLng(yb), CLng(xr), CLng(yt), d.ForeColor());
        const QString etiqueta = modFunciones::FormatearPorcentaje(p->PorcenEti(), 3);
        d.SetForeColor(0);
        // The label is centred over the bar, its bottom at the bar's top.
        ImprimirTextoAlineado(d, 2, CLng(yt - d.TextHeight(etiqueta)), CLng(xl), CLng(xr), etiqueta);
        xl = CSng(double(xr) + b.GP);
    }

    LeyendaBarras(b, false, guardados.tinta);
    guardados.Restaurar(d, false, true);
    if (d.IsPrinter()) d.SetDrawWidth(1);
}

void GraficosDatos::PintaCuadrilatero(const int32_t (&Puntos)[4][2], int32_t ColorContorno, int32_t ColorRelleno) {
    platform::DrawingTarget& d = Objetivo();
    int32_t x1 = Puntos[0][0], y1 = Puntos[0][1], x2 = Puntos[1][0], y2 = Puntos[1][1];
    const int32_t x3 = Puntos[2][0], y3 = Puntos[2][1], x4 = Puntos[3][0], y4 = Puntos[3][1];
    // x only moves right and y only moves up, so a coordinate of F4 or F3 that lies left of or
    // below F1 or F2 never moves. For a bar's face with yb 3600 and yt 2300, 1300 lines are drawn.
    // An edge that arrives first stops while the other keeps moving.
    while (x1 < x4 || x2 < x3 || y1 > y4 || y2 > y3) {
        d.DrawLine(x1, y1, x2, y2, ColorRelleno);
        if (x1 < x4) ++x1;
        if (x2 < x3) ++x2;
        if (y1 > y4) --y1;
        if (y2 > y3) --y2;
    }
    // The outline restarts from the given F1, since the fill moved x1 and y1.
    d.DrawLine(Puntos[0][0], Puntos[0][1], Puntos[1][0], Puntos[1][1], ColorContorno);
    d.LineTo(x3, y3, ColorContorno);
    d.LineTo(x4, y4, ColorContorno);
    d.LineTo(Puntos[0][0], Puntos[0][1], ColorContorno);
}

// Type 4 derives each Porcentaje from its value over Total, so the bar holding Total fills the
// plot.
void GraficosDatos::PintaBarras3D() {
    const int32_t n = Porciones.Count();
    if (n == 0) return;
    // A Total of 0 becomes 100, so the values are then read as shares of 100.
    if (total_ == 0) total_ = 100;
    platform::DrawingTarget& d = Objetivo();
    const float fY = FactorY();
    d.SetDrawWidth(1);
    if (mostrarTitulo_) {
        d.SetFontName(QStringLiteral("Arial"));
        d.SetFontSize(14.0f * fY);
        d.SetFontBold(false);
        d.SetForeColor(colorTexto_);
        ImprimirTextoAlineado(d, 2, y1_, x1_, x2_, titulo_);
    }
    Ajustes guardados;
    guardados.Guardar(d);
    d.SetFillStyle(0);
    const Barras b = MedidasBarras();
    if (encuadraGrafico_) {
        d.SetFillStyle(1);
        d.DrawBox(x1_, y1_, x2_, y2_, 0);
        d.SetFillStyle(0);
    }

    // The floor, receding half a centimetre to the right and upwards.
    const int32_t B0[2] = {b.B0x, b.B0y};
    const int32_t B1[2] = {b.B1x, b.B0y};
    // The floor's back corners lie 283.5 twips, half a centimetre at 567 per centimetre, to the
    // right of and above the front ones.
    const int32_t B2[2] = {CLng(B1[0] + 283.5), CLng(B1[1] - 283.5)};
    const int32_t B3[2] = {CLng(B0[0] + 283.5), B2[1]};
    {
        const int32_t suelo[4][2] = {{B0[0], B0[1]}, {B1[0], B1[1]}, {B2[0], B2[1]}, {B3[0], B3[1]}};
        PintaCuadrilatero(suelo, RGB(95, 95, 95), RGB(233, 204, 143));
    }
    // The left wall, then the back one, four bands each.
    const auto pared = [&](const int32_t(&desde)[2], const int32_t(&hasta)[2]) {
        for (int banda = 1; banda <= 4; ++banda) {
            const double subida = double((banda - 1) * b.G);
            const int32_t abajo0 = CLng(desde[1] - subida), abajo1 = CLng(hasta[1] - subida);
            const int32_t F[4][2] = {{desde[0], abajo0},
                                     {hasta[0], abajo1},
                                     {hasta[0], CLng(abajo1 - double(b.G))},
                                     {desde[0], CLng(abajo0 - double(b.G))}};
            PintaCuadrilatero(F, 0, RGB(255, 231, 181));
        }
    };
    // The back wall is drawn second, so it covers the edge it shares with the left wall at B3.
    pared(B0, B3);
    pared(B3, B2);

    d.SetFontName(QStringLiteral("Tahoma"));
    d.SetFontSize(7.0f * fY);
    d.SetFontBold(true);
    for (const auto& p : Porciones) p->SetPorcentaje(CSng(Dividir(p->PorcenEti(), total_) * 100));
    float xl = CSng(double(b.Ml) + (double(b.GP) + x1_));
    // These bars rise from the plot's bottom line, not 20 twips above it as the flat ones do.
    const float yb = CSng(double(y2_) - b.Mb);
    for (const auto& p : Porciones) {
        const float h = CSng(double(p->Porcentaje()) * b.PH / 100);
        const float xr = CSng(xl + b.BW);
        const float yt = yb - h;
        const int32_t frente[4][2] = {
            {CLng(xl), CLng(yb)}, {CLng(xr), CLng(yb)}, {CLng(xr), CLng(yt)}, {CLng(xl), CLng(yt)}};
        PintaCuadrilatero(frente, p->Color(), p->Color());
        // The top face recedes 226.8 twips, 0.4 cm, to the right and upwards, less than the
        // floor's depth.
        const int32_t arriba = CLng(frente[3][1] - 226.8);
        const int32_t tapa[4][2] = {{frente[3][0], frente[3][1]},
                                    {frente[2][0], frente[2][1]},
                                    {CLng(frente[2][0] + 226.8), arriba},
                                    {CLng(frente[3][0] + 226.8), arriba}};
        // The top face and the side take the slice's colour through AclararColor at -10 and -20,
        // so the three visible faces differ.
        const int32_t colorTapa = modFuncionesGrafico::AclararColor(p->Color(), -10);
        PintaCuadrilatero(tapa, colorTapa, colorTapa);
        const int32_t lado[4][2] = {{frente[1][0], frente[1][1]},
                                    {tapa[2][0], CLng(frente[1][1] - 226.8)},
                                    {tapa[2][0], tapa[2][1]},
                                    {frente[2][0], frente[2][1]}};
        const int32_t colorLado = modFuncionesGrafico::AclararColor(p->Color(), -20);
        PintaCuadrilatero(lado, colorLado, colorLado);

        const QString etiqueta = formato::Formatear(p->PorcenEti(), QStringLiteral("##,###,##0"));
        // The colours are compared as whole integers: white text above RGB(125,125,125), black
        // otherwise.
        d.SetForeColor(p->Color() > RGB(125, 125, 125) ? 0xFFFFFF : 0);
        d.SetFontBold(true);
        // The label ends at the front face's top, so it lies over the top face drawn just before
        // it.
        ImprimirTextoAlineado(d, 2, CLng(frente[3][1] - d.TextHeight(etiqueta)), frente[0][0], frente[1][0], etiqueta);
        d.SetFontBold(false);
        xl = CSng(double(xr) + b.GP);
    }

    LeyendaBarras(b, true, guardados.tinta);
    guardados.Restaurar(d, false, true);
}
