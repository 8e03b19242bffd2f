// The result sheet of a municipality, alone or one after another in one document.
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

// Pages of the municipality sheets, numbered through a batch; a first sheet starts again.
int nPaginaMunicipio = 0;

// Candidates by name: the Senate, and the open lists of the small municipalities in a
// municipal election.
bool PorCandidato(int TIPELE, int nTipoMun) { return TIPELE == 3 || (TIPELE == 4 && nTipoMun != 0); }

int TipoMunicipio(int TIPELE, int CODMUN) { return TIPELE == 4 ? App().oBaseDatos->DameTipoMunicipio(CODMUN) : 0; }

}  // namespace

// Draws the fixed parts of a municipality page: the page header, the data-type and date lines, the
// area labels, the captions of the eight summary figures, the table headings and the page line at
// 28 cm. It prints no values. ImprimirCabeceraMunicipio fills them in on the same rows, so both
// must be called for every page and their positions kept in step.
void ImprimirMarcoMunicipio(int TIPELE, int CODMUN, int nPagina) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    platform::Printer& imp = Impresora();
    ImprimirCabeceraPagina(true);
    Fuente(8);
    ImprimirTexto(imp, kDerecha, 2.0f, 1.4f, 18.6f, modFunciones::DameNombreTipoDato(a.sTipoDato));
    ImprimirTexto(imp, kDerecha, 2.4f, 1.4f, 18.6f, DameFechaHoraEnLetra(QString()));
    Regla(9.5f, 20.0f, 2.8f);
    Fuente(12);
    // Two or more constituencies take message 144; otherwise a set Comarca takes 63, and anything
    // else takes 147.
    const int nArea = a.aCircunscripciones.size() >= 2 ? 144 : bd.Comarca != 0 ? 63 : 147;
    ImprimirTexto(imp, kIzquierda, 3.1f, 9.5f, 10, Msg(nArea) + ":");
    Fuente(10);
    ImprimirTexto(imp, kIzquierda, 3.6f, 9.5f, 10, Msg(65) + ":");
    Fuente(10, true);
    ImprimirTexto(imp, kIzquierda, 5.3f, 1.9f, 5, Msg(286));
    Regla(1.9f, 19.5f, 5.8f);
    Fuente(10);
    const bool bSenado = TIPELE == 3;
    // ImprimirCabeceraMunicipio prints its figures on these same four rows, from 5.9 to 7.4 cm, so
    // moving a row here means moving it there too.
    const float filas[] = {5.9f, 6.4f, 6.9f, 7.4f};
    // With TIPELE 3 the last two left captions and all four right ones are fixed "Papeletas" texts
    // instead of messages.
    const QString izquierda[] = {Msg(69), Msg(224), bSenado ? QStringLiteral("Papeletas Totales") : Msg(77), Msg(143)};
    const QString derecha[] = {
        bSenado ? QStringLiteral("Papeletas Nulas") : Msg(80),
        bSenado ? QStringLiteral("Papeletas en Blanco") : Msg(79),
        bSenado ? QStringLiteral("Papeletas Válidas") : Msg(132),
        bSenado ? QStringLiteral("Papeletas a Candidaturas") : Msg(145),
    };
    for (int i = 0; i < 4; ++i) ImprimirTexto(imp, kIzquierda, filas[i], 1.9f, 5, izquierda[i]);
    for (int i = 0; i < 4; ++i) ImprimirTexto(imp, kIzquierda, filas[i], 11.8f, 5, derecha[i]);
    Regla(2.4f, 19.5f, 9.0f);
    Fuente(10, true);
    // Named candidates take two heading columns, at 2.4 and 11.1 cm. List elections print one
    // heading at 6.4 cm.
    if (PorCandidato(TIPELE, TipoMunicipio(TIPELE, CODMUN))) {
        ImprimirTexto(imp, kIzquierda, 8.5f, 2.4f, 4, QStringLiteral("Candidato"));
        ImprimirTexto(imp, kIzquierda, 8.5f, 11.1f, 4, QStringLiteral("Siglas"));
    } else {
        ImprimirTexto(imp, kIzquierda, 8.5f, 6.4f, 4, Msg(71));
    }
    // When the municipality has seats to elect, a seat column is added and the vote and percentage
    // headings move 1 cm left. ImprimirMunicipio tests the same count to decide where the values
    // go.
    if (bd.DameCandidatosaElegirMuni(TIPELE, CODMUN) != 0) {
        ImprimirTexto(imp, kDerecha, 8.5f, 14.5f, 2, Msg(74));
        ImprimirTexto(imp, kDerecha, 8.5f, 16.5f, 1.2f, QStringLiteral("%"));
        ImprimirTexto(imp, kDerecha, 8.5f, 18.5f, 1, QStringLiteral("Conc."));
    } else {
        ImprimirTexto(imp, kDerecha, 8.5f, 15.5f, 2, Msg(74));
        ImprimirTexto(imp, kDerecha, 8.5f, 17.5f, 2, QStringLiteral("%"));
    }
    Fuente(8);
    ImprimirTexto(imp, kCentro, 28.0f, 1.4f, 18.6f, LineaPagina(nPagina));
}

// Prints the variable part of a municipality page: the area name, the municipality code and name,
// and the eight figures with four percentages. Every value comes from the row that the
// DameDatosComunes recordset stands on after the query; nothing moves through it.
void ImprimirCabeceraMunicipio(int TIPELE, int DISELE, int CODMUN) {
    clsBaseDatos& bd = *App().oBaseDatos;
    platform::Printer& imp = Impresora();
    const Recordset rs = bd.DameDatosComunes(1, TIPELE, DISELE, CODMUN, 0, QString(), QString());
    Fuente(12, true);
    // The constituency is shown when DISELE is set, else the comarca, else the province. The
    // comarca name starts 0.7 cm further left.
    if (DISELE != 0)
        ImprimirTexto(imp, kIzquierda, 3.1f, 12.9f, 100, bd.DameNombreCircunscripcion(TIPELE, DISELE).trimmed());
    else if (bd.Comarca != 0)
        ImprimirTexto(imp, kIzquierda, 3.1f, 12.2f, 7.5f, bd.NombreComarca);
    else
        ImprimirTexto(imp, kIzquierda, 3.1f, 12.9f, 7.5f, bd.NombreProvincia);
    Fuente(10, true);
    ImprimirTexto(imp, kIzquierda, 3.6f, 11.5f, 7.5f, CodigoMunicipio(CODMUN));
    ImprimirTexto(imp, kIzquierda, 3.6f, 12.4f, 7.1f, bd.DameNombreMunicipio(CODMUN).trimmed());
    const platform::Recordset& r = Filas(rs);
    Fuente(10);
    const float filas[] = {5.9f, 6.4f, 6.9f, 7.4f};
    // Field names pair with filas by index: CENELE goes on 5.9, CERTIF on 6.4, VOTTOT on 6.9 and
    // ABSTEN on 7.4. The right column pairs VOTNUL to VOTCAN the same way.
    const char* const izquierda[] = {"CENELE", "CERTIF", "VOTTOT", "ABSTEN"};
    const char* const derecha[] = {"VOTNUL", "VOTBLA", "VOTVAL", "VOTCAN"};
    // The summary percentages are formatted with 4 as the second argument, while the table rows
    // below use 3.
    const auto porcentaje = [&](const char* campo) {
        return modFunciones::FormatearPorcentaje(float(r.Real(QLatin1String(campo))), 4);
    };
    for (int i = 0; i < 4; ++i) ImprimirTexto(imp, kDerecha, filas[i], 6.4f, 2, Cifra(r, izquierda[i]));
    // Only VOTTOT and ABSTEN on the left, and VOTNUL and VOTBLA on the right, carry a percentage,
    // each on the row of its own figure.
    ImprimirTexto(imp, kDerecha, 6.9f, 8.8f, 1.6f, porcentaje("PVOTOT"));
    ImprimirTexto(imp, kDerecha, 7.4f, 8.8f, 1.6f, porcentaje("PABSTE"));
    for (int i = 0; i < 4; ++i) ImprimirTexto(imp, kDerecha, filas[i], 15.6f, 2, Cifra(r, derecha[i]));
    ImprimirTexto(imp, kDerecha, 5.9f, 17.9f, 1.6f, porcentaje("PVONUL"));
    ImprimirTexto(imp, kDerecha, 6.4f, 17.9f, 1.6f, porcentaje("PVOBLA"));
}

// Prints one municipality sheet into the document that a batch shares. The first call opens the
// printer and restarts the page counter. Later calls start a new page, and the last call ends the
// document. Table rows run down the page, and the frame and header are repeated on each page that
// follows. Because the counter lives at file scope, calls must come in batch order. Returns false
// if the printer could not be opened or a step recorded a printer error.
bool ImprimirMunicipio(int TIPELE, int DISELE, int CODMUN, bool bPrimero, bool bUltimo, bool bOrdenPresentacion) {
    clsBaseDatos& bd = *App().oBaseDatos;
    platform::Printer& imp = Impresora();
    // Every drawing step goes through paso, and an error in any step is read back at the end
    // through HuboErrorImpresora.
    Pasos paso(AnteErrorImpresora::Seguir);
    if (bPrimero) {
        nPaginaMunicipio = 1;
        // A failed open returns false before anything is drawn; the counter has already been set
        // to 1.
        if (!InicializarImpresora(1)) return false;
    } else {
        ++nPaginaMunicipio;
        // This ends the last page of the previous municipality's sheet.
        paso([&] { imp.NewPage(); });
    }
    Informe([&] {
        paso([&] { ImprimirMarcoMunicipio(TIPELE, CODMUN, nPaginaMunicipio); });
        paso([&] { ImprimirCabeceraMunicipio(TIPELE, DISELE, CODMUN); });
        // One type value feeds both the choice of name column and the query, so the two agree.
        const int nTipoMun = TipoMunicipio(TIPELE, CODMUN);
        const bool bCandidatos = PorCandidato(TIPELE, nTipoMun);
        const Recordset rs = bd.DameDatosCandidaturasEsc(1, TIPELE, DISELE, CODMUN, 0, QString(), QString(),
                                                         bOrdenPresentacion ? 1 : 0, nTipoMun, 0);
        const bool bEscanos = bd.DameCandidatosaElegirMuni(TIPELE, CODMUN) != 0;
        platform::Recordset& r = Filas(rs);
        int nFila = 0, nLinea = 0;
        for (; !r.EOF_(); r.MoveNext()) {
            paso([] { Fuente(8.5f); });
            QString sNombre = (bCandidatos ? r.Text("CANDIDATO") : r.Text("NOMBRE")).trimmed();
            if (bOrdenPresentacion) sNombre = "(" + r.Text("ORDPRE").trimmed() + ") " + sNombre;
            const QString sSiglas = r.Text("SIGLAS").trimmed();
            // A row takes two lines when its text is wider than its column: 8.5 cm for the name
            // and 4.9 cm for the acronym with candidates, or 13.5 cm for a list name. These are
            // the widths passed to ImprimirNombreVariasLineas below, which wraps to at most 2
            // lines.
            const bool bDosLineas =
                bCandidatos ? AnchoImpreso(sNombre) > 8.5 || AnchoImpreso(sSiglas) > 4.9 : AnchoImpreso(sNombre) > 13.5;
            // Example: after three single rows and one double row, nLinea is 5, so the next row
            // starts at 9.2 + 0.41 × 5 = 11.25 cm.
            const float y = 9.2f + 0.41f * float(nLinea);
            // nFila counts entries, not lines, so shading alternates by candidature. A band covers
            // two lines for a double row.
            if (nFila % 2 == 0)
                paso([&] {
                    DibujarRecuadro(2.4f, 19.5f, y - 0.05f, y + (bDosLineas ? 0.81f : 0.40f), kSombra, kSombra);
                });
            if (bCandidatos) {
                paso([&] { ImprimirNombreVariasLineas(imp, kIzquierda, y, 2.4f, 8.5f, 0.41f, sNombre, 2); });
                paso([&] { ImprimirNombreVariasLineas(imp, kIzquierda, y, 11.15f, 4.9f, 0.41f, sSiglas, 2); });
            } else {
                paso([&] { ImprimirNombreVariasLineas(imp, kIzquierda, y, 2.4f, 13.5f, 0.41f, sNombre, 2); });
            }
            const QString sPorcentaje = modFunciones::FormatearPorcentaje(float(r.Real(QStringLiteral("PVOPAR"))), 3);
            if (bEscanos) {
                paso([&] { ImprimirTexto(imp, kDerecha, y, 14.5f, 2, Cifra(r, "VOTPAR")); });
                paso([&] { ImprimirTexto(imp, kDerecha, y, 16.5f, 1.4f, sPorcentaje); });
                const qlonglong nCanPar = r.Int(QStringLiteral("CANPAR"));
                // Seats are printed only when nonzero, so the column stays blank for candidatures
                // without seats.
                if (nCanPar != 0) paso([&] { ImprimirTexto(imp, kDerecha, y, 18.5f, 1, QString::number(nCanPar)); });
            } else {
                paso([&] { ImprimirTexto(imp, kDerecha, y, 15.5f, 2, Cifra(r, "VOTPAR")); });
                paso([&] { ImprimirTexto(imp, kDerecha, y, 17.5f, 2, sPorcentaje); });
            }
            ++nFila;
            nLinea += bDosLineas ? 2 : 1;
            // The check runs after the row is printed, so the last row on a page starts at nLinea
            // 44 at most, which is y = 27.24 cm. A double row starting there runs onto a second
            // line before the break.
            if (nLinea > 44) {
                paso([&] { imp.NewPage(); });
                ++nPaginaMunicipio;
                paso([&] { ImprimirMarcoMunicipio(TIPELE, CODMUN, nPaginaMunicipio); });
                paso([&] { ImprimirCabeceraMunicipio(TIPELE, DISELE, CODMUN); });
                // Both counters are reset, so the new page starts again at 9.2 cm with a shaded
                // first row.
                nFila = 0;
                nLinea = 0;
            }
        }
    });
    // EndDoc is called only for the last municipality. A batch that stops earlier has to end the
    // document itself, as ImprimirResultadosMunicipios does.
    if (bUltimo) paso([] { Impresora().EndDoc(); });
    return !paso.HuboErrorImpresora();
}

}  // namespace modInformes

namespace modFuncionesInformes {

// Prints the sheets of a list of municipalities, indexed from 1, into one document and updates a
// progress window before each one. With an empty list the loop does not run, and neither the
// printer nor a document is touched.
void ImprimirResultadosMunicipios(bool bOrdenPresentacion, const Lista1<int>& aMunicipios,
                                  const Lista1<QString>& aNombres) {
    const EstadoAplicacion& a = App();
    IProgreso& ventana = modFunciones::VentanaProgreso();
    ventana.Titulo(Msg(288));
    const int nUltimo = aMunicipios.size();
    for (int i = 1; i <= nUltimo; ++i) {
        // aNombres may be shorter than aMunicipios; a municipality without a name shows an empty
        // step text.
        ventana.Paso(i <= aNombres.size() ? aNombres(i) : QString());
        ventana.Elemento(QString());
        // Example: with 3 municipalities the bar shows 33, then 67, then 100.
        ventana.Barra(1, int(std::nearbyint(i * 100.0 / nUltimo)));
        ventana.Ceder();
        bool bHecha = false;
        try {
            // The constituency is looked up for the selected election, so each sheet's header
            // names the right one.
            const int nDisEle = a.oBaseDatos->DameCircunscripcionDelMunicipio(a.nTipEleSel, aMunicipios(i));
            bHecha = modInformes::ImprimirMunicipio(a.nTipEleSel, nDisEle, aMunicipios(i), i == 1, i == nUltimo,
                                                    bOrdenPresentacion);
        } catch (...) {
            informes::interno::TerminarDocumento();
            throw;
        }
        // A failed sheet stops the batch, and the remaining municipalities are not printed.
        if (!bHecha) {
            // The sheets printed so far come out.
            informes::interno::TerminarDocumento();
            return;
        }
        ventana.Ceder();
    }
}

}  // namespace modFuncionesInformes
