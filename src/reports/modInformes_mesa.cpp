// The result sheet of a polling station, alone or one per station of a list of municipalities.
#include "database/clsBaseDatos.h"
#include "reports/Internos.h"
#include "reports/maquetacion/modFuncionesInformes.h"
#include "reports/modInformes.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Progreso.h"
#include "shell/servicios/Textos.h"

#include <cmath>

using namespace modFuncionesInformes;
using namespace informes::interno;

namespace modInformes {

namespace {

// The candidature rows of a station from 9.2 cm, 0.4 cm apart, up to 46 lines a page. A new
// page (frame and header again, nPagina + 1) comes only before a row that needs it.
void FilasMesa(Pasos& paso, int TIPELE, int DISELE, int CODMUN, int DISMUN, const QString& CODSEC,
               const QString& CODMES, bool bOrden, int& nPagina) {
    clsBaseDatos& bd = *App().oBaseDatos;
    platform::Printer& imp = Impresora();
    // The candidature rows of the station are read in presentation order when bOrden is set, and
    // the municipality's type is passed along with it.
    const Recordset rs = bd.DameDatosCandidaturasEsc(0, TIPELE, DISELE, CODMUN, DISMUN, CODSEC, CODMES, bOrden ? 1 : 0,
                                                     bd.DameTipoMunicipio(CODMUN), 0);
    platform::Recordset& r = Filas(rs);
    // nFila counts the lines used on the current page, and a two-line row adds 2. nCandidatura
    // counts the rows on the page for the alternate shading. Both return to 0 on a new page, so
    // the first row of every page is shaded.
    int nFila = 0, nCandidatura = 0;
    for (; !r.EOF_(); r.MoveNext()) {
        // The check runs before drawing a row, so a page break comes only when another row exists
        // and no empty page is left at the end. For example, after 46 single-line rows nFila is
        // 46, so the 47th row opens page nPagina + 1.
        if (nFila > 45) {
            // Each drawing call goes through paso, so the caller's chosen AnteErrorImpresora
            // reaction applies to it.
            paso([&] { imp.NewPage(); });
            ++nPagina;
            paso([&] { ImprimirMarcoMesa(TIPELE, nPagina); });
            paso([&] { ImprimirCabeceraMesa(TIPELE, DISELE, CODMUN, DISMUN, CODSEC, CODMES); });
            nFila = 0;
            nCandidatura = 0;
        }
        // The font is set before AnchoImpreso measures the name and the acronym below.
        paso([&] { EstablecerFuente(imp, QStringLiteral("Arial"), 8.5f, false, false); });
        // For TIPELE 3 the label is the candidate's name, otherwise NOMBRE. With bOrden it becomes
        // "(ORDPRE) name".
        QString sNombre = (TIPELE == 3 ? r.Text("CANDIDATO") : r.Text("NOMBRE")).trimmed();
        if (bOrden) sNombre = "(" + r.Text("ORDPRE").trimmed() + ") " + sNombre;
        const QString sSiglas = r.Text("SIGLAS").trimmed();
        // A row takes two lines when its text is wider than its cell. For TIPELE 3 the cells are
        // the 9 cm name at 2.9 and the 5 cm acronym at 11.95. Otherwise there is only the 14 cm
        // name cell.
        const bool bDosLineas =
            TIPELE == 3 ? AnchoImpreso(sNombre) > 9 || AnchoImpreso(sSiglas) > 5 : AnchoImpreso(sNombre) > 14;
        // The first line of a row sits at 9.2 + 0.4 × nFila; for example, nFila 3 gives 10.4 cm.
        const float y = 9.2f + 0.4f * float(nFila);
        // Even-numbered rows are shaded. The box height is 0.35, or 0.75 for a two-line row, which
        // covers the extra 0.4 cm line.
        if (nCandidatura % 2 == 0)
            paso([&] { DibujarRecuadro(2.9f, 18.5f, y - 0.05f, y + (bDosLineas ? 0.75f : 0.35f), kSombra, kSombra); });
        if (TIPELE == 3) {
            paso([&] { ImprimirNombreVariasLineas(imp, kIzquierda, y, 2.9f, 9, 0.4f, sNombre, 2); });
            paso([&] { ImprimirNombreVariasLineas(imp, kIzquierda, y, 11.95f, 5, 0.4f, sSiglas, 2); });
        } else {
            paso([&] { ImprimirNombreVariasLineas(imp, kIzquierda, y, 2.9f, 14, 0.4f, sNombre, 2); });
        }
        // The votes are right-aligned in the 1.6 cm cell ending at 18.35, on the row's first line.
        paso([&] { ImprimirTexto(imp, kDerecha, y, 16.75f, 1.6f, Cifra(r, "VOTPAR")); });
        ++nCandidatura;
        // The next row starts below every line this one used.
        nFila += bDosLineas ? 2 : 1;
    }
}

}  // namespace

void ImprimirMarcoMesa(int TIPELE, int nPagina) {
    const EstadoAplicacion& a = App();
    const clsBaseDatos& bd = *a.oBaseDatos;
    platform::Printer& imp = Impresora();
    const auto fuente = [&](float tamano, bool negrita = false) {
        EstablecerFuente(imp, QStringLiteral("Arial"), tamano, false, negrita);
    };
    ImprimirCabeceraPagina(true);
    fuente(8);
    ImprimirTexto(imp, kDerecha, 2.0f, 1.4f, 18.6f, modFunciones::DameNombreTipoDato(a.sTipoDato));
    ImprimirTexto(imp, kDerecha, 2.4f, 1.4f, 18.6f, DameFechaHoraEnLetra(QString()));
    Regla(9.5f, 20.0f, 2.8f);
    fuente(12);
    // The area label is message 144 when there is more than one constituency. Otherwise it is 63
    // when a comarca is set, and 147 otherwise.
    const int nArea = a.aCircunscripciones.size() > 1 ? 144 : bd.Comarca != 0 ? 63 : 147;
    ImprimirTexto(imp, kIzquierda, 3.1f, 9.5f, 10, Msg(nArea) + ":");
    fuente(10);
    ImprimirTexto(imp, kIzquierda, 3.6f, 9.5f, 10, Msg(65) + ":");
    ImprimirTexto(imp, kIzquierda, 4.1f, 9.5f, 10, Msg(66) + ":");
    ImprimirTexto(imp, kIzquierda, 4.1f, 13.5f, 5.9f, Msg(67) + ":");
    ImprimirTexto(imp, kIzquierda, 4.1f, 17.5f, 2, Msg(68) + ":");
    fuente(10, true);
    ImprimirTexto(imp, kIzquierda, 5.3f, 1.9f, 5, Msg(286));
    Regla(1.9f, 19.5f, 5.8f);
    fuente(10);
    const float filas[] = {5.9f, 6.4f, 6.9f, 7.4f};
    const int izquierda[] = {69, 194, 195, 219};
    const int derecha[] = {221, 220, 80, 79};
    const char* const papeletas[] = {"Papeletas de Electores:", "Papeletas de Interventores", "Papeletas Nulas",
                                     "Papeletas en Blanco"};
    // The left labels of the four summary rows; ImprimirCabeceraMesa writes their figures
    // right-aligned to 8.4 cm on the same rows.
    for (int i = 0; i < 4; ++i) ImprimirTexto(imp, kIzquierda, filas[i], 1.9f, 5, Msg(izquierda[i]));
    for (int i = 0; i < 4; ++i) {
        // For TIPELE 3 the right labels are the fixed ballot texts at 11.8 cm. For other types
        // they are messages at 11.3 cm.
        if (TIPELE == 3)
            ImprimirTexto(imp, kIzquierda, filas[i], 11.8f, 5, QString::fromUtf8(papeletas[i]));
        else
            ImprimirTexto(imp, kIzquierda, filas[i], 11.3f, 6, Msg(derecha[i]));
    }
    Regla(2.9f, 18.5f, 9.0f);
    fuente(10, true);
    ImprimirTexto(imp, kIzquierda, 8.5f, 6.4f, 4, Msg(71));
    ImprimirTexto(imp, kDerecha, 8.5f, 16.5f, 1.6f, Msg(74));
    fuente(8);
    // The page line is at 28 cm and gives the sheet's nPagina.
    ImprimirTexto(imp, kCentro, 28.0f, 1.4f, 18.6f, LineaPagina(nPagina));
}

void ImprimirCabeceraMesa(int TIPELE, int DISELE, int CODMUN, int DISMUN, const QString& CODSEC,
                          const QString& CODMES) {
    clsBaseDatos& bd = *App().oBaseDatos;
    platform::Printer& imp = Impresora();
    const Recordset rs = bd.DameDatosComunes(0, TIPELE, DISELE, CODMUN, DISMUN, CODSEC, CODMES);
    EstablecerFuente(imp, QStringLiteral("Arial"), 12, false, true);
    // The constituency name is used when DISELE is set, otherwise the comarca, otherwise the
    // province.
    if (DISELE != 0)
        ImprimirTexto(imp, kIzquierda, 3.1f, 12.7f, 100, bd.DameNombreCircunscripcion(TIPELE, DISELE).trimmed());
    else if (bd.Comarca != 0)
        ImprimirTexto(imp, kIzquierda, 3.1f, 12.2f, 7.5f, bd.NombreComarca);
    else
        ImprimirTexto(imp, kIzquierda, 3.1f, 12.7f, 7.5f, bd.NombreProvincia);
    EstablecerFuente(imp, QStringLiteral("Arial"), 10, false, true);
    ImprimirTexto(imp, kIzquierda, 3.6f, 11.5f, 7.5f, CodigoMunicipio(CODMUN));
    ImprimirTexto(imp, kIzquierda, 3.6f, 12.4f, 7.1f, bd.DameNombreMunicipio(CODMUN).trimmed());
    const platform::Recordset& r = Filas(rs);
    ImprimirTexto(imp, kIzquierda, 4.1f, 11.5f, 7.5f, r.Text("DISMUN").trimmed());
    ImprimirTexto(imp, kIzquierda, 4.1f, 15.4f, 4, r.Text("CODSEC").trimmed());
    ImprimirTexto(imp, kIzquierda, 4.1f, 19.3f, 2, r.Text("CODMES").trimmed());
    EstablecerFuente(imp, QStringLiteral("Arial"), 10, false, false);
    const float filas[] = {5.9f, 6.4f, 6.9f, 7.4f};
    const char* const izquierda[] = {"CENELE", "CERTIF", "CERCOR", "VOTTOT"};
    const char* const derecha[] = {"VOTINT", "VOTELE", "VOTNUL", "VOTBLA"};
    for (int i = 0; i < 4; ++i) ImprimirTexto(imp, kDerecha, filas[i], 6.4f, 2, Cifra(r, izquierda[i]));
    for (int i = 0; i < 4; ++i) ImprimirTexto(imp, kDerecha, filas[i], 15.6f, 2, Cifra(r, derecha[i]));
}

// A single station gets its own printer start and page 1, and runs in Seguir mode.
void ImprimirMesa(int TIPELE, int DISELE, int CODMUN, int DISMUN, const QString& CODSEC, const QString& CODMES,
                  bool bOrdenPresentacion) {
    if (!InicializarImpresora(1)) return;
    Pasos paso(AnteErrorImpresora::Seguir);
    Informe([&] {
        int nPagina = 1;
        paso([&] { ImprimirMarcoMesa(TIPELE, nPagina); });
        paso([&] { ImprimirCabeceraMesa(TIPELE, DISELE, CODMUN, DISMUN, CODSEC, CODMES); });
        FilasMesa(paso, TIPELE, DISELE, CODMUN, DISMUN, CODSEC, CODMES, bOrdenPresentacion, nPagina);
    });
    TerminarDocumento();
}

// The printer is not started here, so the caller must already have started it.
bool ImprimirMesaLote(int TIPELE, int DISELE, int CODMUN, int DISMUN, const QString& CODSEC, const QString& CODMES,
                      int& nPagina, bool bOrdenPresentacion) {
    Pasos paso(AnteErrorImpresora::Terminar);
    const Final final = Informe([&] {
        // nPagina is the caller's counter and goes up before the frame. A counter at 0 therefore
        // gives page 1, and FilasMesa adds the continuation pages to the same counter.
        ++nPagina;
        ImprimirMarcoMesa(TIPELE, nPagina);
        ImprimirCabeceraMesa(TIPELE, DISELE, CODMUN, DISMUN, CODSEC, CODMES);
        FilasMesa(paso, TIPELE, DISELE, CODMUN, DISMUN, CODSEC, CODMES, bOrdenPresentacion, nPagina);
        // The next sheet starts on a page of its own.
        Impresora().NewPage();
    });
    // false when Informe does not end as Final::Completo, which stops the batch.
    return final == Final::Completo;
}

// nPagina is a copy that runs across the stations of this municipality only.
bool ImprimirMesasMunicipio(int TIPELE, int DISELE, int CODMUN, int nPagina, bool bFiltroFecha,
                            const QString& sFechaInicio, const QString& sFechaFin, const QString& sHoraInicio,
                            const QString& sHoraFin, bool bOrdenPresentacion) {
    clsBaseDatos& bd = *App().oBaseDatos;
    const Recordset rs = bFiltroFecha ? bd.DameListaDeMesasMunicipio(TIPELE, CODMUN, 2, sFechaInicio, sFechaFin,
                                                                     sHoraInicio, sHoraFin, App().nIdioma)
                                      : bd.DameListaDeMesasMunicipio(TIPELE, CODMUN, 0, QString(), QString(), QString(),
                                                                     QString(), App().nIdioma);
    // Without a list of stations nothing is printed, and true lets the caller go on to the next
    // municipality.
    if (!rs) return true;
    for (; !rs->EOF_(); rs->MoveNext()) {
        // The first station that fails ends the municipality with false.
        if (!ImprimirMesaLote(TIPELE, DISELE, CODMUN, int(rs->Int("DISMUN")), rs->Text("CODSEC"), rs->Text("CODMES"),
                              nPagina, bOrdenPresentacion))
            return false;
    }
    return true;
}

}  // namespace modInformes

namespace modFuncionesInformes {

// One printer start covers the stations of all municipalities. Each municipality looks up its own
// constituency and starts its page count at 0.
void ImprimirResultadosPorMesas(bool bFiltroFecha, const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres,
                                const QString& sFechaInicio, const QString& sFechaFin, const QString& sHoraInicio,
                                const QString& sHoraFin, bool bOrdenPresentacion) {
    const EstadoAplicacion& a = App();
    IProgreso& ventana = modFunciones::VentanaProgreso();
    ventana.Titulo(QStringLiteral("Resultados por Mesas"));
    if (!InicializarImpresora(1)) return;
    try {
        const int nUltimo = aMunicipios.size();
        for (int i = 1; i <= nUltimo; ++i) {
            ventana.Paso(i <= aNombres.size() ? aNombres(i) : QString());
            ventana.Elemento(QString());
            // The bar shows the share of municipalities begun, rounded; for example, 1 of 3 gives
            // 33.
            ventana.Barra(1, int(std::nearbyint(i * 100.0 / nUltimo)));
            ventana.Ceder();
            const int nDisEle = a.oBaseDatos->DameCircunscripcionDelMunicipio(a.nTipEleSel, aMunicipios(i));
            // A failed station ends the loop, but the document is still finished after it.
            if (!modInformes::ImprimirMesasMunicipio(a.nTipEleSel, nDisEle, aMunicipios(i), 0, bFiltroFecha,
                                                     sFechaInicio, sFechaFin, sHoraInicio, sHoraFin,
                                                     bOrdenPresentacion))
                break;
            ventana.Ceder();
        }
    } catch (...) {
        TerminarDocumento();
        throw;
    }
    TerminarDocumento();
}

}  // namespace modFuncionesInformes
