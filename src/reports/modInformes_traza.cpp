// The printout of the trace log, newest entry first.
#include "database/clsBaseDatos.h"
#include "reports/Internos.h"
#include "reports/maquetacion/modFuncionesInformes.h"
#include "reports/modInformes.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Textos.h"

using namespace modFuncionesInformes;
using namespace informes::interno;

namespace modInformes {

namespace {

// Dates are kept "dd/mm/yyyy"; the printout writes them "dd-mm-yyyy".
QString FechaConGuiones(const QString& texto) {
    // A text that does not parse as dd/MM/yyyy is printed as it stands.
    const QDate fecha = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd-MM-yyyy")) : texto;
}

}  // namespace

// Draws the frame of a trace page. The board line shows the zone when Zona is set, otherwise the
// province. The three column headings at 1.5, 3.1 and 4.3 cm match the columns that ImprimirTraza
// fills.
void ImprimirMarcoTraza(int nPagina) {
    const EstadoAplicacion& a = App();
    const clsBaseDatos& bd = *a.oBaseDatos;
    platform::Printer& imp = Impresora();
    ImprimirCabeceraPagina(true);
    Fuente(8);
    ImprimirTexto(imp, kDerecha, 2.0f, 1.4f, 18.6f, modFunciones::DameNombreTipoDato(a.sTipoDato));
    ImprimirTexto(imp, kDerecha, 2.4f, 1.4f, 18.6f, DameFechaHoraEnLetra(QString()));
    DibujarRecuadro(9.5f, 20.0f, 2.8f, 2.8f, 0, 0);
    Fuente(12);
    const QString sJunta = bd.Zona != 0 ? Msg(395) + " " + bd.NombreZona : Msg(394) + " " + bd.NombreProvincia;
    ImprimirTexto(imp, kIzquierda, 2.9f, 9.5f, 10, sJunta);
    ImprimirTexto(imp, kIzquierda, 2.9f, 1.5f, 20.0f, Msg(715));
    Fuente(8, true);
    ImprimirTexto(imp, kIzquierda, 3.9f, 1.5f, 2.0f, Msg(701));
    ImprimirTexto(imp, kIzquierda, 3.9f, 3.1f, 2.0f, Msg(702));
    ImprimirTexto(imp, kIzquierda, 3.9f, 4.3f, 2.0f, Msg(717));
    DibujarRecuadro(1.5f, 20.0f, 4.3f, 4.3f, 0, 0);
    Fuente(8);
    ImprimirTexto(imp, kCentro, 28.0f, 1.4f, 18.6f, LineaPagina(nPagina));
}

// Prints the LOG_SISTEMA entries, all of them when nFiltro is 0, otherwise one date. If the query
// fails or the printer cannot be opened, it returns without printing.
void ImprimirTraza(int nFiltro, const QString& sFecha) {
    clsBaseDatos& bd = *App().oBaseDatos;
    platform::Printer& imp = Impresora();
    QString sql = QStringLiteral("SELECT * FROM LOG_SISTEMA ");
    platform::Parametros parametros;
    if (nFiltro != 0) {
        // The date is bound, never pasted into the statement; a text that is no date
        // matches no entry.
        const auto fecha = LeerFechaHora(sFecha);
        sql += QStringLiteral("WHERE fecha_orden(FECHA) = ? ");
        // The filter compares fecha_orden(FECHA) with the date as yyyyMMdd.
        parametros.push_back(fecha ? QVariant(fecha->date().toString(QStringLiteral("yyyyMMdd"))) : QVariant());
    }
    // CONTADOR decides the order; date and time only break ties.
    sql += QStringLiteral("ORDER BY CONTADOR DESC, fecha_orden(FECHA) DESC, HORA DESC");
    Recordset rs;
    if (bd.Consultar(sql, TipoRecordset::ForwardOnly, rs, parametros) != 0) return;
    if (!InicializarImpresora(1)) return;
    Pasos paso(AnteErrorImpresora::Seguir);
    Informe([&] {
        int nPagina = 1;
        paso([&] { ImprimirMarcoTraza(nPagina); });
        float fFila = 4.4f;
        int nFila = 1;
        platform::Recordset& r = Filas(rs);
        for (; !r.EOF_(); r.MoveNext()) {
            // nFila starts at 1 and is incremented after this check, so the first row of page 1 is
            // unshaded. After a break, the reset to 1 is followed by the increment, so the first
            // row of each later page is shaded.
            if (nFila % 2 == 0) paso([&] { DibujarRecuadro(1.5f, 20.0f, fFila, fFila + 0.29f, kSombra, kSombra); });
            paso([] { Fuente(7.5f); });
            paso([&] { ImprimirTexto(imp, kIzquierda, fFila, 1.5f, 2.0f, FechaConGuiones(r.Text("FECHA"))); });
            paso([&] { ImprimirTexto(imp, kIzquierda, fFila, 3.1f, 1.0f, r.Text("HORA")); });
            paso([&] { ImprimirTexto(imp, kIzquierda, fFila, 4.3f, 16.2f, r.Text("TRAZA")); });
            fFila += 0.29f;
            // Rows are 0.29 cm apart starting at 4.4 cm. After 80 rows fFila is 27.6, so the 81st
            // row prints there, pushes fFila to 27.89 and forces the break.
            if (fFila > 27.7f) {
                ++nPagina;
                paso([&] { imp.NewPage(); });
                paso([&] { ImprimirMarcoTraza(nPagina); });
                fFila = 4.4f;
                nFila = 1;
            }
            ++nFila;
        }
    });
    TerminarDocumento();
}

}  // namespace modInformes
