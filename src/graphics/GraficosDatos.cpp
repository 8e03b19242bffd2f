/*
 * Gathers chart data and draws it. InicializaGrafico stores the drawing target and corners, and
 * AñadidoDato appends slices with default colours while keeping a total. PintaPorciones first
 * separates equal colours and then picks a drawing by chart type. Objetivo raises error 91 until a
 * target is set, so InicializaGrafico must come before any drawing or overlap test. The helpers in
 * graficos::interno save and restore the target's settings, choose a legible ink and write values,
 * and Crear builds instances through a factory that can be replaced.
 */
#include "graphics/GraficosDatos.h"

#include "graphics/Errores.h"
#include "graphics/GraficosInternos.h"
#include "graphics/Redondeo.h"
#include "graphics/modFuncionesGrafico.h"
#include "platform/Costuras.h"
#include "platform/Printer.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

using namespace graficos::interno;

namespace {

std::function<std::unique_ptr<GraficosDatos>()>& Fabrica() {
    static std::function<std::unique_ptr<GraficosDatos>()> fabrica;
    // Same pattern as the message box: the registered callback empties the factory, which brings
    // back the plain constructor.
    static const bool registrada = (platform::RegistrarCostura([] { fabrica = {}; }), true);
    (void)registrada;
    return fabrica;
}

// The colour of each of the first twelve places, and its grey for a monochrome printer.
// The seventh and twelfth share a colour; the separation darkens the later one.
constexpr int32_t kColores[12] = {0xAF7000, 0xEBD3BF, 0xE19BE1, 0xD8BF66, 0x93A93D, 0x91D691,
                                  0x80E4D0, 0x50DBE0, 0x7AB9EA, 0x5B75C1, 0xE092C5, 0x80E4D0};
constexpr int32_t kGrises[12] = {0x404040, 0xF5F5F5, 0x3F3F3F, 0xE5E5E5, 0x656565, 0x909090,
                                 0xBEBEBE, 0x4D4D4D, 0xE0E0E0, 0x878787, 0xC8C8C8, 0x717171};

// A share rounded to hundredths as the text "##0.00" writes it, read back.
float Centesimas(double valor) {
    // Rounding goes through the written text so the share matches what is printed; the comma is
    // swapped back to a point before reading: 33.333 gives "33,33", then 33.33.
    QString texto = formato::Formatear(valor, QStringLiteral("##0.00"));
    return CSng(texto.replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
}

}  // namespace

GraficosDatos::GraficosDatos() : titulo_(QStringLiteral("Asignación de Diputados")) {}

GraficosDatos::~GraficosDatos() = default;

std::unique_ptr<GraficosDatos> GraficosDatos::Crear() {
    if (Fabrica()) return Fabrica()();
    return std::make_unique<GraficosDatos>();
}

void GraficosDatos::FijarFabrica(std::function<std::unique_ptr<GraficosDatos>()> fabrica) {
    Fabrica() = std::move(fabrica);
}

platform::DrawingTarget& GraficosDatos::Objetivo() const {
    if (!destino_) graficos::ObjetoNoEstablecido();
    return *destino_;
}

void GraficosDatos::SetTotalCandidatos(int valor) { totalCandidatos_ = CInt(valor); }

void GraficosDatos::InicializaGrafico(platform::DrawingTarget* Destino, int32_t EsquinaSuperiorX,
                                      int32_t EsquinaSuperiorY, int32_t EsquinaInferiorX, int32_t EsquinaInferiorY,
                                      int) {
    destino_ = Destino;
    x1_ = EsquinaSuperiorX;
    y1_ = EsquinaSuperiorY;
    x2_ = EsquinaInferiorX;
    y2_ = EsquinaInferiorY;
}

int32_t GraficosDatos::AñadidoDato(const QString& sNombre, const QString&, double nPorcEti, int32_t& oColor) {
    const auto* impresora = destino_ && destino_->IsPrinter() ? static_cast<platform::Printer*>(destino_) : nullptr;
    // Mode 0 is a screen, 1 a monochrome printer and 2 a colour printer; the greys are used only
    // in mode 1.
    const int nModoColor = impresora ? (impresora->ColourDevice() ? 2 : 1) : 0;
    const int32_t n = Porciones.Count();
    // The answer is 1 when the chart is full, 4 when Add fails and 0 otherwise. oColor is in and
    // out: from the thirteenth slice on, the caller's colour is kept.
    if (n >= kMaximoPorciones) return 1;
    if (n < 12) oColor = nModoColor == 2 || !impresora ? kColores[n] : kGrises[n];
    const float valor = CSng(nPorcEti);
    if (!Porciones.Add(sNombre, valor, valor, oColor)) return 4;
    // Type 4 keeps the largest value rather than the sum: values 3, 7 and 5 give 7, not 15.
    if (tipoGrafico_ != 4)
        total_ += nPorcEti;
    else if (nPorcEti > total_)
        total_ = nPorcEti;
    return 0;
}

void GraficosDatos::BorrarDatos() {
    while (Porciones.Count() > 0) Porciones.Delete(1);
    total_ = 0;
    PintaPorciones(true);
}

int16_t GraficosDatos::TotalPorciones() const { return CInt(Porciones.Count()); }

void GraficosDatos::PintaPorciones(bool lPintaTodo) {
    // From last to first, each slice is compared with every other.
    for (int32_t i = Porciones.Count(); i >= 1; --i) DiferenciarColor(CInt(i));
    if (!lPintaTodo) return;
    switch (tipoGrafico_) {
        case 1:
        case 2:
            CalculaPorcentajes(true);
            PintaTarta();
            break;
        case 3: PintaBarras(); break;
        case 4: PintaBarras3D(); break;
        case 5: {
            // Example: totalCandidatos 350 and a total of 340 add a slice of 10, and AñadidoDato
            // brings the total to 350 before the order is reversed and half shares are taken.
            if (total_ == 0) return;
            const double sinAsignar = double(totalCandidatos_) - total_;
            if (sinAsignar != 0) {
                int32_t color = 0;
                AñadidoDato(QStringLiteral("Sin Asignar"), QStringLiteral("000"), sinAsignar, color);
            }
            InvertirOrden();
            CalculaPorcentajes(false);
            PintaHemiciclo();
            break;
        }
        default: break;
    }
}

void GraficosDatos::DiferenciarColor(int16_t posicion) {
    ClsPorcion& p = Porciones.Item(posicion);
    for (int32_t i = 1; i <= Porciones.Count(); ++i) {
        if (i == posicion) continue;
        // The first clash changes this slice's colour by a step that falls by 3 at each clash, so
        // each later clash moves further.
        if (p.Color() == Porciones.Item(i).Color()) {
            pasoOscurecer_ = CInt(pasoOscurecer_ - 3);
            p.SetElColor(modFuncionesGrafico::AclararColor(p.Color(), pasoOscurecer_));
            return;
        }
    }
}

void GraficosDatos::CalculaPorcentajes(bool completo) {
    // F is 100 for a full pie and 50 for the hemicycle's half.
    const int F = completo ? 100 : 50;
    const int32_t n = Porciones.Count();
    const auto pasada = [&](bool desdeValores) {
        const double T = total_;
        float S = 0;
        for (int32_t i = 1; i <= n; ++i) {
            ClsPorcion& p = Porciones.Item(i);
            // The last slice takes what is left, so the shares add up to F exactly: three equal
            // values give 33.33, 33.33 and 33.34.
            if (i == n) {
                p.SetPorcentaje(float(F) - S);
            } else {
                double parte = Dividir(desdeValores ? p.PorcenEti() : p.Porcentaje(), T) * 100;
                if (F == 50) parte /= 2;
                p.SetPorcentaje(Centesimas(parte));
                S += p.Porcentaje();
            }
        }
    };
    // Example: values 199 and 1 give 99.5 and 0.5; the 0.5 is raised to 1 and the total becomes
    // 100.5, so the second pass gives 99.00 and 1.00.
    pasada(true);
    total_ = 0;
    for (const auto& p : Porciones) {
        if (p->Porcentaje() < 1) p->SetPorcentaje(1);
        total_ += p->Porcentaje();
    }
    pasada(false);
}

void GraficosDatos::InvertirOrden() {
    struct Copia {
        QString nombre;
        float porcentaje, porcenEti;
        int32_t color;
    };
    std::vector<Copia> copia;
    // The contents are copied first because writing in place would overwrite slices not yet read;
    // the slice objects stay where they are.
    for (const auto& p : Porciones) copia.push_back({p->NOMBRE(), p->Porcentaje(), p->PorcenEti(), p->Color()});
    const int32_t n = Porciones.Count();
    for (int32_t i = 1; i <= n; ++i) {
        const Copia& c = copia[size_t(n - i)];
        ClsPorcion& p = Porciones.Item(i);
        p.SetNOMBRE(c.nombre);
        p.SetPorcentaje(c.porcentaje);
        p.SetPorcenEti(c.porcenEti);
        p.SetElColor(c.color);
    }
}

bool GraficosDatos::HaySolapamiento(const RECT& Rect1, const RECT& Rect2) const {
    platform::DrawingTarget& d = Objetivo();
    const auto pixeles = [&](const RECT& r, int32_t crece) {
        // Each rectangle is normalised and converted to pixels. Only the second, which is the
        // previous label's, grows 25 twips downward first. Edges that merely touch do not count as
        // an overlap.
        RECT n{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right),
               std::max(r.Top, r.Bottom)};
        const int32_t abajo = CLng(double(n.Bottom) + crece);
        return RECT{CLng(d.TwipsToPixelsX(n.Left)), CLng(d.TwipsToPixelsY(n.Top)), CLng(d.TwipsToPixelsX(n.Right)),
                    CLng(d.TwipsToPixelsY(abajo))};
    };
    const RECT a = pixeles(Rect1, 0), b = pixeles(Rect2, 25);
    return std::max(a.Left, b.Left) < std::min(a.Right, b.Right) &&
           std::max(a.Top, b.Top) < std::min(a.Bottom, b.Bottom);
}

// Pi to seven decimals, and the result is rounded to single precision.
float GraficosDatos::GradosARadianes(float Grados) const { return CSng(double(Grados) * 3.1415926 / 180); }

// --- Shared by the drawings -----------------------------------------------------------------

namespace graficos::interno {

void Arco(platform::DrawingTarget& d, const platform::Arc& arco) {
    try {
        d.DrawCircle(arco);
    } catch (const std::invalid_argument&) {
        graficos::LlamadaNoValida(QString());
    }
}

int32_t TintaSobre(int32_t color) {
    const int rojo = color & 0xFF, verde = (color >> 8) & 0xFF, azul = (color >> 16) & 0xFF;
    // The eye's weights of the three parts (ITU-R BT.601), on 0 to 255 scaled by 1000.
    const int brillo = 299 * rojo + 587 * verde + 114 * azul;
    // Example: yellow 0x00FFFF gives 225930, at least 128000, so black ink; dark blue 0x800000
    // gives 14592, so white.
    return brillo >= 128 * 1000 ? 0 : 0xFFFFFF;
}

QString ValorEnTexto(float valor) { return formato::General(valor); }

QString ValorLeyenda(float valor) {
    // The text read back up to the decimal comma, then written again without it.
    const QString texto = formato::General(valor);
    qsizetype i = 0;
    const auto digitos = [&] {
        const qsizetype desde = i;
        while (i < texto.size() && texto.at(i).isDigit()) ++i;
        return i > desde;
    };
    // An optional sign, digits, a point and more digits make up the number; "12,5" stops at the
    // comma and gives 12.
    if (i < texto.size() && (texto.at(i) == u'-' || texto.at(i) == u'+')) ++i;
    bool hay = digitos();
    if (i < texto.size() && texto.at(i) == u'.') {
        ++i;
        hay = digitos() || hay;
    }
    // An exponent counts only when digits follow it, so "1E" reads as 1.
    if (hay && i < texto.size() && (texto.at(i) == u'E' || texto.at(i) == u'e')) {
        qsizetype j = i + 1;
        if (j < texto.size() && (texto.at(j) == u'-' || texto.at(j) == u'+')) ++j;
        const qsizetype k = j;
        while (j < texto.size() && texto.at(j).isDigit()) ++j;
        if (j > k) i = j;
    }
    const double numero = hay ? texto.left(i).toDouble() : 0;
    QString escrito = QString::number(numero, 'g', 15).toUpper();
    // A zero before the point is dropped: 0.25 is written ".25" and -0.25 "-.25".
    if (escrito.startsWith(QLatin1String("0."))) escrito.remove(0, 1);
    if (escrito.startsWith(QLatin1String("-0."))) escrito.remove(1, 1);
    return escrito;
}

// The drawings save the target's settings before changing them; Restaurar always puts back the
// fill and font, and the width and ink only when asked.
void Ajustes::Guardar(platform::DrawingTarget& d) {
    relleno = d.FillColor();
    estilo = d.FillStyle();
    negrita = d.FontBold();
    puntos = d.FontSize();
    nombre = d.FontName();
    cursiva = d.FontItalic();
    grosor = d.DrawWidth();
    tinta = d.ForeColor();
}

void Ajustes::Restaurar(platform::DrawingTarget& d, bool conGrosor, bool conTinta) const {
    d.SetFillColor(relleno);
    d.SetFillStyle(estilo);
    d.SetFontBold(negrita);
    d.SetFontSize(puntos);
    d.SetFontName(nombre);
    d.SetFontItalic(cursiva);
    if (conGrosor) d.SetDrawWidth(grosor);
    if (conTinta) d.SetForeColor(tinta);
}

}  // namespace graficos::interno

// The value label of a slice beside the figure, on the right or the left: the leader from
// the rim to (Lx, Ly), the tick, and the text box pushed outwards until it clears the
// previous label's tick and text. Returns the text box.
GraficosDatos::RECT GraficosDatos::EtiquetaLateral(EstadoEtiquetas& e, bool derecha, int32_t Ex, int32_t Ey, int32_t Lx,
                                                   int32_t Ly, float TH, float TW, float marca) {
    platform::DrawingTarget& d = Objetivo();
    const float fX = FactorX();
    // The gap between tick and text is 50 twips scaled by the horizontal factor.
    const float separacion = fX * 50.0f;
    d.DrawLine(Ex, Ey, Lx, Ly, 0);
    int32_t Tx = derecha ? CLng(double(marca) + Lx) : CLng(double(Lx) - marca);
    d.DrawLine(Lx, Ly, Tx, Ly, 0);
    const auto caja = [&] {
        RECT r;
        r.Bottom = CLng(double(Ly) + TH / 2);
        if (derecha) {
            r.Left = CLng(double(separacion) + Tx);
            r.Right = CLng(double(r.Left) + TW);
        } else {
            r.Right = CLng(double(Tx) - separacion);
            r.Left = CLng(double(r.Right) - TW);
        }
        r.Top = CLng(double(r.Bottom) - TH);
        return r;
    };
    RECT texto = caja();
    int16_t paso = 0;
    // The box is checked first against the previous tick, then against the previous text. Each
    // clash moves the tick out by a step that grows by separacion (0, then 50, then 100 with a gap
    // of 50), and the step carries over to the second check. Each move redraws the longer tick.
    for (const RECT* previa : {&e.marca, &e.texto}) {
        for (;;) {
            Tx = derecha ? CLng(double(Tx) + paso) : CLng(double(Tx) - paso);
            texto = caja();
            d.DrawLine(Lx, Ly, Tx, Ly, 0);
            if (!HaySolapamiento(texto, *previa)) break;
            paso = CInt(separacion + paso);
        }
    }
    // The tick is stored left to right on either side, for the next label's check.
    e.marca = derecha ? RECT{Lx, Ly, Tx, Ly} : RECT{Tx, Ly, Lx, Ly};
    e.texto = texto;
    return texto;
}

// Both factors come from the application's globals at each call.
float GraficosDatos::FactorX() const { return App().nFactorEscalaX; }
float GraficosDatos::FactorY() const { return App().nFactorEscalaY; }
