// The control reports: the polling stations of a list of municipalities, all of them or
// those with an error, modified or annulled, or untouched, 44 rows a page.
#include "database/clsBaseDatos.h"
#include "reports/Internos.h"
#include "reports/maquetacion/modFuncionesInformes.h"
#include "reports/modInformes.h"
#include "shell/servicios/Progreso.h"
#include "shell/servicios/Textos.h"

using namespace modFuncionesInformes;
using namespace informes::interno;

namespace modInformes {

namespace {

// Row n stands at 5.3 + 0.5 n cm: the 1st at 5.8, under the rule at 5.6, and the 44th at 27.3,
// above the page line at 28.0.
constexpr int kLineasControl = 44;

// Kinds 1 and 2 carry a last column and so draw their stations 3.5 cm further left.
bool ConUltimaColumna(int nTipo) { return nTipo == 1 || nTipo == 2; }

// "22-05-11" for a date kept "22/05/2011"; a text that is not a date as it stands.
QString FechaCorta(const QString& texto) {
    const auto fecha = LeerFechaHora(texto);
    return fecha ? fecha->toString(QStringLiteral("dd-MM-yy")) : texto;
}

}  // namespace

void ImprimirMarcoControl(int nTipo, int nTipEle, int nDisEle, int nPagina) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    platform::Printer& imp = Impresora();
    ImprimirCabeceraPagina(true);
    Fuente(8);
    ImprimirTexto(imp, kDerecha, 2.0f, 1.4f, 18.6f, modFunciones::DameNombreTipoDato(a.sTipoDato));
    ImprimirTexto(imp, kDerecha, 2.4f, 1.4f, 18.6f, DameFechaHoraEnLetra(QString()));
    Regla(9.5f, 20.0f, 2.8f);
    Fuente(12);
    // The area label depends on how many constituencies the application holds: more than one picks
    // message 144, otherwise 147.
    ImprimirTexto(imp, kIzquierda, 3.0f, 9.5f, 10, Msg(a.aCircunscripciones.size() > 1 ? 144 : 147) + ":");
    Fuente(12, true);
    ImprimirTexto(imp, kIzquierda, 3.0f, 12.7f, 7.5f, bd.DameNombreCircunscripcion(nTipEle, nDisEle));
    // Kinds 0 to 3 print messages 151 to 154.
    ImprimirTexto(imp, kIzquierda, 3.6f, 9.5f, 10, Msg(151 + nTipo));
    Fuente(10, true);
    const float dx = ConUltimaColumna(nTipo) ? -3.5f : 0;
    ImprimirTexto(imp, kIzquierda, 5.1f, 1.9f, 11.6f + dx, Msg(65));
    ImprimirTexto(imp, kCentro, 5.1f, 13.5f + dx, 2, Msg(66));
    ImprimirTexto(imp, kCentro, 5.1f, 15.5f + dx, 2, Msg(67));
    ImprimirTexto(imp, kCentro, 5.1f, 17.5f + dx, 2, Msg(68));
    // The last column spans 16.0 to 19.5. That room is why the other columns move 3.5 cm left.
    if (ConUltimaColumna(nTipo)) ImprimirTexto(imp, kCentro, 5.1f, 16, 3.5f, Msg(nTipo == 1 ? 223 : 81));
    Regla(1.9f, 19.5f, 5.6f);
    Fuente(8);
    ImprimirTexto(imp, kCentro, 28.0f, 1.4f, 18.6f, LineaPagina(nPagina));
}

void ImprimirInformeControl(int nTipo, int nTipEle, int nDisEle, const Lista1<int>& aMunicipios,
                            const Lista1<QString>& aNombres) {
    clsBaseDatos& bd = *App().oBaseDatos;
    platform::Printer& imp = Impresora();
    IProgreso& ventana = modFunciones::VentanaProgreso();
    int nPagina = 1;
    // If set-up fails, nothing is printed and the document is not ended.
    if (!InicializarImpresora(1)) return;
    // Nothing here goes through paso, so the first exception from any step leaves the body at
    // once.
    Informe([&] {
        ImprimirMarcoControl(nTipo, nTipEle, nDisEle, nPagina);
        ventana.Proceso(bd.DameNombreProcesoElectoral(nTipEle));
        const float dx = ConUltimaColumna(nTipo) ? -3.5f : 0;
        int nLinea = 0;
        const int nUltimo = aMunicipios.size();
        for (int i = 1; i <= nUltimo; ++i) {
            // A list of names shorter than the list of codes leaves the missing names empty.
            const QString sNombre = i <= aNombres.size() ? aNombres(i) : QString();
            AvanceMunicipio(ventana, sNombre, i, nUltimo);
            // The report's kind is passed on as the query's station filter, with no date range.
            const Recordset rs = bd.DameListaDeMesasMunicipio(nTipEle, aMunicipios(i), nTipo, QString(), QString(),
                                                              QString(), QString(), App().nIdioma);
            int nFilaMunicipio = 0;
            for (platform::Recordset& r = Filas(rs); !r.EOF_(); r.MoveNext()) {
                ++nFilaMunicipio;
                // The counter moves first: the 45th row opens a new page and becomes its row 1.
                if (++nLinea > kLineasControl) {
                    ++nPagina;
                    imp.NewPage();
                    ImprimirMarcoControl(nTipo, nTipEle, nDisEle, nPagina);
                    nLinea = 1;
                }
                Fuente(10);
                const float y = 5.3f + 0.5f * float(nLinea);
                // The shaded municipality band marks the municipality's first station and is
                // repeated on the first row of every page, so a municipality carried over is named
                // again.
                if (nFilaMunicipio == 1 || nLinea == 1) {
                    DibujarRecuadro(1.9f, 19.5f, y, y + 0.4f, kSombra, kSombra);
                    ImprimirTexto(imp, kIzquierda, y, 1.9f, 8.1f, CodigoMunicipio(aMunicipios(i)) + " " + sNombre);
                }
                ventana.Elemento(r.Text("DISMUN") + "-" + r.Text("CODSEC") + "-" + r.Text("CODMES"));
                ventana.Ceder();
                ImprimirTexto(imp, kCentro, y, 13.5f + dx, 2, r.Text("DISMUN"));
                ImprimirTexto(imp, kCentro, y, 15.5f + dx, 2, r.Text("CODSEC"));
                ImprimirTexto(imp, kCentro, y, 17.5f + dx, 2, r.Text("CODMES"));
                if (ConUltimaColumna(nTipo)) {
                    Fuente(8);
                    // Kind 1 shows the error code and its text. Kind 2 shows the state with the
                    // date shortened by FechaCorta and the hour.
                    const QString sUltima =
                        nTipo == 1 ? r.Text("CODERR").trimmed() + " - " + r.Text("TEXCOR").trimmed()
                                   : r.Text("ESTADO") + " - " + FechaCorta(r.Text("ACTDIA")) + " " + r.Text("ACTHOR");
                    ImprimirTexto(imp, kCentro, y, 16, 3.5f, sUltima);
                }
            }
        }
    });
    TerminarDocumento();
}

}  // namespace modInformes
