// The totals result sheet of a constituency, a province or the region, with the seat chart.
#include "database/clsBaseDatos.h"
#include "graphics/GraficosDatos.h"
#include "reports/Internos.h"
#include "reports/maquetacion/modFuncionesInformes.h"
#include "reports/modInformes.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Textos.h"

#include <algorithm>
#include <cmath>

using namespace modFuncionesInformes;
using namespace informes::interno;

namespace modInformes {

namespace {

// The region, and a province whose election has two or more constituencies, carry the chart.
// The constituency list also holds the province's total (entry 0), which is none of them.
bool HojaConGrafico(int DISELE) {
    // Provincia 99 always gets the chart, whatever DISELE is. Otherwise, a single constituency
    // never does. A province total needs at least two nonzero entries: {0, 1, 2} counts 2 and gets
    // the chart, while {0, 1} counts 1 and does not.
    const EstadoAplicacion& a = App();
    if (a.oBaseDatos->Provincia == 99) return true;
    if (DISELE != 0) return false;
    return std::count_if(a.aCircunscripciones.begin(), a.aCircunscripciones.end(), [](int d) { return d != 0; }) >= 2;
}

// The seat half disc of the first page: the box, then one slice per candidature with seats.
void Grafico(Pasos& paso, const Recordset& rs) {
    EstadoAplicacion& a = App();
    platform::Printer& imp = Impresora();
    // The chart object is owned here and destroyed on return, after PintaPorciones has drawn.
    const std::unique_ptr<GraficosDatos> grafico = GraficosDatos::Crear();
    {
        // The box is drawn in the chart's frame, without the printer's offsets.
        const int nOffsetX = a.nOffsetFisicoX, nOffsetY = a.nOffsetFisicoY;
        // The offsets are zeroed only for the box and restored right after, so all later printing
        // keeps them.
        a.nOffsetFisicoX = a.nOffsetFisicoY = 0;
        paso([] { DibujarRecuadro(6.2f, 16.4f, 7.3f, 12.3f, RGB(0, 0, 0), RGB(255, 255, 255)); });
        a.nOffsetFisicoX = nOffsetX;
        a.nOffsetFisicoY = nOffsetY;
    }
    // Converts centimetres to twips, scaled by the X or Y factor and rounded to the nearest whole
    // twip.
    const auto twips = [](double cm, float factor) {
        return int(std::lround(cm * kTwipsPorCentimetro * double(factor)));
    };
    grafico->InicializaGrafico(&imp, twips(6.6, a.nFactorEscalaX), twips(7.9, a.nFactorEscalaY),
                               twips(15.8, a.nFactorEscalaX), twips(13.2, a.nFactorEscalaY), 0);
    grafico->SetTipoGrafico(5);
    grafico->SetTitulo(QString());
    grafico->SetMostrarCajas(true);
    grafico->SetMostrarValores(false);
    grafico->SetMostrarTitulo(false);
    int nEscanos = 0;
    platform::Recordset& r = Filas(rs);
    // MoveFirst matters because ImprimirTotales walks the same recordset again afterwards.
    // Candidatures with zero seats are left out, and nEscanos sums the seats of the rest.
    for (r.MoveFirst(); !r.EOF_(); r.MoveNext()) {
        const int nCanPar = int(r.Int("CANPAR"));
        if (nCanPar == 0) continue;
        int nColor = 1;
        const QString sSiglas = r.Text("SIGLAS");
        grafico->AñadidoDato(sSiglas, sSiglas, double(nCanPar), nColor);
        nEscanos += nCanPar;
    }
    grafico->SetTotalCandidatos(nEscanos);
    paso([&] { grafico->PintaPorciones(true); });
}

}  // namespace

// Draws the fixed parts of a totals page. Only page 1 carries the figure captions. The table
// heading sits at 13.0 cm on page 1 with the chart, 8.5 cm on page 1 without it, and 4.5 cm on
// later pages. The rule under the heading is always 0.5 cm lower.
void ImprimirMarcoTotales(int TIPELE, int DISELE, bool bTotalProvincial, int nPagina) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    platform::Printer& imp = Impresora();
    ImprimirCabeceraPagina(true);
    Fuente(8);
    ImprimirTexto(imp, kDerecha, 2.0f, 1.4f, 18.6f, modFunciones::DameNombreTipoDato(a.sTipoDato));
    ImprimirTexto(imp, kDerecha, 2.4f, 1.4f, 18.6f, DameFechaHoraEnLetra(QString()));
    Regla(9.5f, 20.0f, 2.8f);
    // The area label is left out for Provincia 99. The constituency label appears only when DISELE
    // is set, matching what ImprimirCabeceraTotales prints.
    if (bd.Provincia != 99) {
        Fuente(12);
        ImprimirTexto(imp, kIzquierda, 3.1f, 9.5f, 10, Msg(bd.Comarca == 0 ? 147 : 63) + ":");
    }
    if (DISELE != 0) {
        Fuente(10);
        ImprimirTexto(imp, kIzquierda, 3.6f, 9.5f, 10, Msg(144) + ":");
    }
    if (nPagina == 1) {
        Fuente(10, true);
        ImprimirTexto(imp, kIzquierda, 4.3f, 1.9f, 5, Msg(286));
        Regla(1.9f, 19.5f, 4.8f);
        Fuente(10);
        const float filas[] = {4.9f, 5.4f, 5.9f, 6.4f};
        const QString izquierda[] = {Msg(69), Msg(224), TIPELE == 3 ? QStringLiteral("Papeletas Totales") : Msg(77),
                                     Msg(143)};
        const QString derecha[] = {
            TIPELE == 3 ? QStringLiteral("Papeletas Nulas") : Msg(80),
            TIPELE == 3 ? QStringLiteral("Papeletas en Blanco") : Msg(79),
            TIPELE == 3 ? QStringLiteral("Papeletas Válidas") : Msg(132),
            TIPELE == 3 ? QStringLiteral("Papeletas a Candidaturas") : Msg(145),
        };
        for (int i = 0; i < 4; ++i) ImprimirTexto(imp, kIzquierda, filas[i], 1.9f, 5, izquierda[i]);
        for (int i = 0; i < 4; ++i) ImprimirTexto(imp, kIzquierda, filas[i], 11.8f, 5, derecha[i]);
    }
    const float yCabeza = nPagina != 1 ? 4.5f : HojaConGrafico(DISELE) ? 13.0f : 8.5f;
    Fuente(10, true);
    if (TIPELE == 3) {
        ImprimirTexto(imp, kIzquierda, yCabeza, 2.4f, 4, QStringLiteral("Candidato"));
        ImprimirTexto(imp, kIzquierda, yCabeza, 10.9f, 4, QStringLiteral("Siglas"));
        ImprimirTexto(imp, kDerecha, yCabeza, 15.1f, 2.6f, Msg(74));
        ImprimirTexto(imp, kDerecha, yCabeza, 17.5f, 2, QStringLiteral("%"));
    } else {
        ImprimirTexto(imp, kIzquierda, yCabeza, 6.4f, 4, Msg(71));
        ImprimirTexto(imp, kDerecha, yCabeza, 13.8f, 2.6f, Msg(74));
        ImprimirTexto(imp, kDerecha, yCabeza, 15.8f, 2, QStringLiteral("%"));
    }
    // The seat heading depends on TIPELE: 7 shows it only with Provincia 99, 5 and 2 only without
    // a comarca, 4 picks by bTotalProvincial and 6 always shows it. Any other value leaves the
    // text empty, and nothing is printed.
    if (bd.DameCandidatosaElegir(TIPELE, DISELE) != 0) {
        QString sCabeza;
        switch (TIPELE) {
            case 7:
                if (bd.Provincia == 99) sCabeza = QStringLiteral("Dip.");
                break;
            case 5:
            case 2:
                if (bd.Comarca == 0) sCabeza = QStringLiteral("Dip.");
                break;
            case 4: sCabeza = bTotalProvincial ? QStringLiteral("Dip.") : QStringLiteral("Conc."); break;
            case 6: sCabeza = QStringLiteral("Cons."); break;
            default: break;
        }
        if (!sCabeza.isEmpty()) ImprimirTexto(imp, kDerecha, yCabeza, 17.4f, 2, sCabeza);
    }
    Regla(2.4f, 19.5f, yCabeza + 0.5f);
    Fuente(8);
    ImprimirTexto(imp, kCentro, 28.0f, 1.4f, 18.6f, LineaPagina(nPagina));
}

// The second and fourth parameters are unnamed and unused. The title for Provincia 99 is chosen by
// a.nTipEleSel, not by TIPELE.
void ImprimirCabeceraTotales(int TIPELE, int, int DISELE, bool, bool bConCifras) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    platform::Printer& imp = Impresora();
    const Recordset rs = bd.DameDatosComunes(2, TIPELE, DISELE, 0, 0, QString(), QString());
    Fuente(12, true);
    if (bd.Provincia == 99) {
        QString sTitulo;
        switch (a.nTipEleSel) {
            case 5: sTitulo = Msg(27); break;
            case 3: sTitulo = QStringLiteral("Total Estatal - Senado"); break;
            case 2: sTitulo = QStringLiteral("Total Estatal - Congreso"); break;
            default: sTitulo = QStringLiteral("Total Estatal"); break;
        }
        ImprimirTexto(imp, kIzquierda, 3.1f, 9.5f, 10, sTitulo);
    } else if (bd.Comarca == 0) {
        ImprimirTexto(imp, kIzquierda, 3.1f, 11.5f, 10, QString::number(bd.Provincia) + " - " + bd.NombreProvincia);
    } else {
        ImprimirTexto(imp, kIzquierda, 3.1f, 11.5f, 10, QString::number(bd.Comarca) + " - " + bd.NombreComarca);
    }
    if (DISELE != 0) {
        Fuente(10, true);
        ImprimirTexto(imp, kIzquierda, 3.6f, 13.0f, 10, bd.DameNombreCircunscripcion(TIPELE, DISELE));
    }
    // Later pages pass false: their frame has no captions, and the figure rows from 4.9 to 6.4 cm
    // would fall on the table, which starts at 5.2 cm there.
    if (!bConCifras) return;
    const platform::Recordset& r = Filas(rs);
    Fuente(10);
    const float filas[] = {4.9f, 5.4f, 5.9f, 6.4f};
    const char* const izquierda[] = {"CENELE", "CERTIF", "VOTTOT", "ABSTEN"};
    const char* const derecha[] = {"VOTNUL", "VOTBLA", "VOTVAL", "VOTCAN"};
    const auto porcentaje = [&](const char* campo) {
        return modFunciones::FormatearPorcentaje(float(r.Real(QLatin1String(campo))), 4);
    };
    for (int i = 0; i < 4; ++i) ImprimirTexto(imp, kDerecha, filas[i], 6.5f, 2, Cifra(r, izquierda[i]));
    ImprimirTexto(imp, kDerecha, 5.9f, 8.8f, 1.6f, porcentaje("PVOTOT"));
    ImprimirTexto(imp, kDerecha, 6.4f, 8.8f, 1.6f, porcentaje("PABSTE"));
    for (int i = 0; i < 4; ++i) ImprimirTexto(imp, kDerecha, filas[i], 15.5f, 2, Cifra(r, derecha[i]));
    ImprimirTexto(imp, kDerecha, 4.9f, 17.8f, 1.6f, porcentaje("PVONUL"));
    ImprimirTexto(imp, kDerecha, 5.4f, 17.8f, 1.6f, porcentaje("PVOBLA"));
}

// Prints the totals sheet as one document: the frame and header, the chart when HojaConGrafico
// says so, then the candidature rows with page breaks. If the printer cannot be opened it returns
// without printing anything.
void ImprimirTotales(int TIPELE, int DISELE, bool bOrdenPresentacion) {
    clsBaseDatos& bd = *App().oBaseDatos;
    platform::Printer& imp = Impresora();
    const bool bGrafico = HojaConGrafico(DISELE);
    // Page 1 without the chart ends its lines at 27.2 cm, as the later pages do.
    int nCapacidad = bGrafico ? 27 : 36;
    int nPagina = 1;
    if (!InicializarImpresora(1)) return;
    Pasos paso(AnteErrorImpresora::Seguir);
    Informe([&] {
        // bTotalProvincial is read once and passed to every frame and header, so all pages show
        // the same seat heading.
        const bool bTotalProvincial = bd.HayTotalProvincial(TIPELE);
        paso([&] { ImprimirMarcoTotales(TIPELE, DISELE, bTotalProvincial, nPagina); });
        paso([&] { ImprimirCabeceraTotales(TIPELE, 0, DISELE, bTotalProvincial, true); });
        const Recordset rs = bd.DameDatosCandidaturasEsc(2, TIPELE, DISELE, 0, 0, QString(), QString(),
                                                         bOrdenPresentacion ? 1 : 0, 0, 0);
        int nEntrada = 0, nLinea = 0;
        float yPrimera = 9.2f;
        // The chart is drawn after the header and before the rows, which begin at 13.6 cm, just
        // under the heading at 13.0 cm.
        if (bGrafico) {
            yPrimera = 13.6f;
            Grafico(paso, rs);
        }
        platform::Recordset& r = Filas(rs);
        for (r.MoveFirst(); !r.EOF_(); r.MoveNext()) {
            paso([] { Fuente(9); });
            QString sNombre = (TIPELE == 3 ? r.Text("CANDIDATO") : r.Text("NOMBRE")).trimmed();
            if (bOrdenPresentacion) sNombre = "(" + r.Text("ORDPRE").trimmed() + ") " + sNombre;
            const QString sSiglas = r.Text("SIGLAS").trimmed();
            const bool bDosLineas =
                TIPELE == 3 ? AnchoImpreso(sNombre) > 8.5 || AnchoImpreso(sSiglas) > 4 : AnchoImpreso(sNombre) > 12.5;
            const float y = yPrimera + 0.5f * float(nLinea);
            // Shading alternates by entry, not by line. A double row's band runs from y + 0.05 to
            // y + 0.9, and a single row's from y − 0.05 to y + 0.4.
            if (nEntrada % 2 == 0) {
                if (bDosLineas)
                    paso([&] { DibujarRecuadro(2.4f, 19.5f, y + 0.05f, y + 0.9f, kSombra, kSombra); });
                else
                    paso([&] { DibujarRecuadro(2.4f, 19.5f, y - 0.05f, y + 0.4f, kSombra, kSombra); });
            }
            // These widths are the thresholds used for bDosLineas, so the row height matches how
            // ImprimirNombreVariasLineas wraps the name.
            const float fAncho = TIPELE == 3 ? 8.5f : 12.5f;
            paso([&] { ImprimirNombreVariasLineas(imp, kIzquierda, y, 2.4f, fAncho, 0.5f, sNombre, 2); });
            if (TIPELE == 3) paso([&] { ImprimirNombreVariasLineas(imp, kIzquierda, y, 10.9f, 4, 0.5f, sSiglas, 2); });
            paso([&] { ImprimirTexto(imp, kDerecha, y, 14.1f, 2.6f, Cifra(r, "VOTPAR")); });
            paso([&] {
                ImprimirTexto(imp, kDerecha, y, 16.1f, 2,
                              modFunciones::FormatearPorcentaje(float(r.Real(QStringLiteral("PVOPAR"))), 3));
            });
            const qlonglong nCanPar = r.Int(QStringLiteral("CANPAR"));
            if (nCanPar != 0) {
                // Only the seat figure is bold; the font is set back to regular straight after.
                paso([] { Fuente(9, true); });
                paso([&] { ImprimirTexto(imp, kDerecha, y, 17.4f, 2, QString::number(nCanPar)); });
                paso([] { Fuente(9); });
            }
            ++nEntrada;
            nLinea += bDosLineas ? 2 : 1;
            if (nLinea > nCapacidad) {
                paso([&] { imp.NewPage(); });
                ++nPagina;
                paso([&] { ImprimirMarcoTotales(TIPELE, DISELE, bTotalProvincial, nPagina); });
                paso([&] { ImprimirCabeceraTotales(TIPELE, 0, DISELE, bTotalProvincial, false); });
                nEntrada = 0;
                nLinea = 0;
                yPrimera = 5.2f;
                // From page 2 on, capacity grows to 44 when there is no chart; with the chart it
                // stays at 27.
                nCapacidad = bGrafico ? 27 : 44;
            }
        }
    });
    // The document is ended even when a step recorded a printer error.
    TerminarDocumento();
}

}  // namespace modInformes
