/*
 * Prints the votes-from-abroad list on the shared printer, with positions in centimetres.
 * ImprimirListado drives the layout. It draws a page top and the left column's headings, lays rows
 * down that column, then moves to the right column's headings, and then starts a new page.
 * ImprimirCabecerasColumna leaves the row font set, which ImprimirFila relies on. Every row
 * recomputes both percentages from its counts.
 */
#include "consultation/ListadoVotoCERA.h"

#include "database/clsBaseDatos.h"
#include "platform/Printer.h"
#include "reports/maquetacion/modFuncionesInformes.h"
#include "reports/modInformes.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"

#include <exception>

using namespace modFuncionesInformes;

namespace votocera {

namespace {

// Places in centimetres.
constexpr float kIzquierdaColumna[] = {1.0f, 11.0f};
// Rows fall at 5.6, 5.99, … 27.44. That makes 57 rows a column, because the next one, at 27.83,
// passes kUltimaFila.
constexpr float kPrimeraFila = 5.6f;
constexpr float kPasoFila = 0.39f;
constexpr float kUltimaFila = 27.5f;
// The page number line sits below the last row.
constexpr float kLineaPagina = 28.0f;
constexpr int kGrisBanda = 0xE6E6E6;

void Fuente(float tamano, bool negrita = false) {
    EstablecerFuente(Impresora(), QStringLiteral("Arial"), tamano, false, negrita);
}

// Counts get group separators, for example 12345 as "12,345" in the locale's style. Percentages
// get two decimals, and a zero total shows 0.00 because Porcentaje returns 0 for it.
QString Cuenta(int n) { return formato::Formatear(static_cast<double>(n), QStringLiteral("##,##0")); }
QString Cuota(int nParte, int nTotal) {
    return formato::Formatear(Porcentaje(nParte, nTotal), QStringLiteral("#0.00"));
}

void ImprimirLineaPagina(int nPagina) {
    ImprimirTexto(Impresora(), kCentro, kLineaPagina, 1, 19,
                  Msg(205) + QStringLiteral(" .- ") + QString::number(nPagina));
}

// Prints the country name in a 5 cm box and five right-aligned figures at fixed offsets from the
// column's left edge x0. The two percentages are votes over census and votes over requested votes,
// computed here rather than read from the row's percentage fields.
void ImprimirFila(const DatosPais& d, float x0, float y) {
    platform::Printer& imp = Impresora();
    ImprimirTexto(imp, kIzquierda, y, x0 - 0.1f, 5, d.Pais);
    ImprimirTexto(imp, kDerecha, y, x0 + 3.3f, 2, Cuenta(d.Votos));
    ImprimirTexto(imp, kDerecha, y, x0 + 4.35f, 2, Cuenta(d.Censo));
    ImprimirTexto(imp, kDerecha, y, x0 + 5.2f, 2, Cuota(d.Votos, d.Censo));
    ImprimirTexto(imp, kDerecha, y, x0 + 6.3f, 2, Cuenta(d.VotoSolicitado));
    ImprimirTexto(imp, kDerecha, y, x0 + 7.2f, 2, Cuota(d.Votos, d.VotoSolicitado));
}

}  // namespace

// Example: 25 of 200 gives 12.5. A total of 0 returns 0 instead of dividing by zero.
double Porcentaje(int nParte, int nTotal) {
    return nTotal == 0 ? 0.0 : static_cast<double>(nParte) / static_cast<double>(nTotal) * 100.0;
}

// Draws the shared page header first, then the data type and the date and time on the right. After
// that come the province code and name, the constituency line only when one is given, and the
// centred title at 4.1 cm.
void ImprimirEncabezado(const QString& sCircunscripcion) {
    const EstadoAplicacion& a = App();
    platform::Printer& imp = Impresora();
    modInformes::ImprimirCabeceraPagina(true);
    Fuente(8);
    ImprimirTexto(imp, kDerecha, 2.0f, 1.4f, 18.6f, modFunciones::DameNombreTipoDato(a.sTipoDato));
    ImprimirTexto(imp, kDerecha, 2.4f, 1.4f, 18.6f, DameFechaHoraEnLetra(QString()));
    DibujarRecuadro(9.5f, 20.0f, 2.8f, 2.8f, 0, 0);
    Fuente(12);
    ImprimirTexto(imp, kIzquierda, 3.1f, 9.5f, 10, Msg(147) + QLatin1Char(':'));
    Fuente(12, true);
    ImprimirTexto(imp, kIzquierda, 3.1f, 11.5f, 10,
                  QString::number(a.oBaseDatos->Provincia) + QStringLiteral(" - ") + a.oBaseDatos->NombreProvincia);
    if (!sCircunscripcion.isEmpty()) {
        Fuente(10);
        ImprimirTexto(imp, kIzquierda, 3.6f, 9.5f, 10, Msg(144) + QLatin1Char(':'));
        Fuente(10, true);
        ImprimirTexto(imp, kIzquierda, 3.6f, 12.5f, 10, sCircunscripcion);
    }
    Fuente(12, true);
    ImprimirTexto(imp, kCentro, 4.1f, 1, 19, Msg(70));
}

void ImprimirCabecerasColumna(bool bIzquierda) {
    platform::Printer& imp = Impresora();
    // The left column starts at 1 cm and the right at 11 cm. All headings are placed from that
    // start.
    const float x0 = kIzquierdaColumna[bIzquierda ? 0 : 1];
    Fuente(8, true);
    ImprimirTexto(imp, kIzquierda, 5.0f, x0, 3, Msg(54));
    ImprimirTexto(imp, kIzquierda, 5.0f, x0 + 4.1f, 2, Msg(55));
    ImprimirTexto(imp, kIzquierda, 5.0f, x0 + 5.5f, 2, Msg(57));
    ImprimirTexto(imp, kIzquierda, 5.0f, x0 + 6.8f, 2, QStringLiteral("%"));
    // This word sits 0.3 cm above "Sol." and forms a two-line heading. Language 1 gets "Voto" and
    // any other gets "Vot".
    ImprimirTexto(imp, kIzquierda, 4.7f, x0 + 7.6f, 2,
                  App().nIdioma == 1 ? QStringLiteral("Voto") : QStringLiteral("Vot"));
    ImprimirTexto(imp, kIzquierda, 5.0f, x0 + 7.7f, 2, QStringLiteral("Sol."));
    ImprimirTexto(imp, kIzquierda, 5.0f, x0 + 8.7f, 2, QStringLiteral("%"));
    DibujarRecuadro(x0 - 0.1f, x0 + 9.3f, 5.5f, 5.5f, 0, 0);
    // The 7.5-point regular font stays set for the rows that follow.
    Fuente(7.5f);
}

void ImprimirListado(const std::vector<DatosPais>& aPaises, const QString& sCircunscripcion) {
    // An empty list returns before the printer is set up, so no document is started and none is
    // ended.
    if (aPaises.empty()) return;
    // If set-up fails, the function returns without calling EndDoc.
    if (!InicializarImpresora(1)) return;
    try {
        ImprimirEncabezado(sCircunscripcion);
        ImprimirCabecerasColumna(true);
        bool bIzquierda = true;
        float x0 = kIzquierdaColumna[0];
        float y = kPrimeraFila;
        int nGrupo = 0;
        bool bBanda = false;
        int nPagina = 0;
        for (const DatosPais& d : aPaises) {
            // When a row would pass the last place, a full left column continues in the right
            // column of the same page. A full right column closes the page with its number and
            // opens a new page with a fresh top and left headings. Either way the shading count
            // restarts, so each column opens with three plain rows.
            if (y > kUltimaFila) {
                if (bIzquierda) {
                    ImprimirCabecerasColumna(false);
                } else {
                    // The pre-increment numbers the first page 1.
                    ImprimirLineaPagina(++nPagina);
                    Impresora().NewPage();
                    ImprimirEncabezado(sCircunscripcion);
                    ImprimirCabecerasColumna(true);
                }
                bIzquierda = !bIzquierda;
                x0 = kIzquierdaColumna[bIzquierda ? 0 : 1];
                y = kPrimeraFila;
                nGrupo = 0;
                bBanda = false;
            }
            // Rows 4 to 6 of every six, counted from the top of the column, are shaded.
            if (++nGrupo > 6) {
                nGrupo = 1;
                bBanda = false;
            }
            if (nGrupo > 3) bBanda = true;
            // The band is drawn before the text so the figures print over it. It spans 0.4 cm from
            // the row's top and runs slightly wider than the text.
            if (bBanda) DibujarRecuadro(x0 - 0.2f, x0 + 9.2f, y, y + 0.4f, kGrisBanda, kGrisBanda);
            ImprimirFila(d, x0, y);
            y += kPasoFila;
        }
        // Numbers the last page, which the loop never closes itself.
        ImprimirLineaPagina(++nPagina);
    } catch (const std::exception&) {
        // A failure in mid-list skips the rest of the rows, but the code still reaches EndDoc
        // below.
        modFunciones::MostrarMensaje(Msg(484), Msg(485), QString(), QString(), modFunciones::kSoloAceptar,
                                     modFunciones::kIconoAviso, 0);
    }
    // EndDoc sits in its own block, so the document is ended after any successful set-up even if
    // drawing failed. A printer error while ending is ignored.
    try {
        Impresora().EndDoc();
    } catch (const platform::PrinterError&) {}
}

}  // namespace votocera
