// The listing of polling stations: many stations a page, each a narrow column of its
// identification, counts and candidature votes, beside the provisional figures when asked.
// A column that runs out of room goes on over continuation pages that redraw the columns of
// its page, each from where it stopped.
#include "database/clsBaseDatos.h"
#include "reports/Internos.h"
#include "reports/Listados.h"
#include "reports/maquetacion/modFuncionesInformes.h"
#include "reports/modInformes.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Progreso.h"
#include "shell/servicios/Textos.h"

#include <algorithm>
#include <vector>

using namespace modFuncionesInformes;
using namespace informes::interno;
using informes::GeometriaListadoMesas;
using informes::kSaltoLineaMesas;
using informes::PosicionColumna;

namespace modInformes {

namespace {

// A candidature's figures at a station.
struct Votos {
    // Kept as QVariant so that a null figure prints as blank (see Numero) and is not printed as 0.
    QVariant actual, provisional;
};

// One polling station's column on the page being drawn.
struct Columna {
    int i = 0;  // its municipality in the list
    // Only in election type 4 is this read for each municipality; elsewhere it stays 0. It chooses
    // the candidature query's rows and their titles.
    int nTipoMunicipio = 0;
    // DISMUN as a number for the queries; sDISMUN is the same field as text, for printing.
    int DISMUN = 0;
    QString sDISMUN, CODSEC, CODMES;  // as the list gives them
    // The column's slot on the page, from 1; DamePosicionColumna turns it into a position and a
    // band.
    int nHueco = 0;
    // Its candidature rows in the order read, and their figures.
    std::vector<informes::ClaveFila> claves;
    std::vector<Votos> votos;
    // A continuation page skips this many rows and resumes after them.
    int nHechas = 0;          // rows of its band gone through
    bool bPendiente = false;  // rows left for a continuation page
};

// The state of one run.
struct Listado {
    // Keeps references to the caller's lists and flag, so a Listado must not outlive them. A
    // change to bPaginaPorMunicipio reaches the caller.
    Listado(const Lista1<int>& municipios, const Lista1<QString>& nombres, bool& bPagina)
        : aMunicipios(municipios), aNombres(nombres), bPaginaPorMunicipio(bPagina) {}
    const Lista1<int>& aMunicipios;
    const Lista1<QString>& aNombres;
    bool& bPaginaPorMunicipio;
    int nTipEle = 0;
    int nDisEle = 0;
    bool bEspacio = false;
    bool bOrdenPresentacion = false;
    bool bVertical = true;
    QString sDesde, sHasta;
    GeometriaListadoMesas geoPagina;  // the geometry of the page's columns
    int nPagina = 1;
    // The last slot used on the current page; 0 on a fresh page.
    int nMesaPagina = 0;
    std::vector<Columna> columnas;                   // of the page, in slot order
    // Set by the first column of each band (DibujarColumna). The later columns of that band print
    // their figures on the same rows.
    std::vector<informes::ClaveFila> filasBanda[2];  // the rows of each band of the page
};

// Where the column stands and the line it has reached.
struct Bloque {
    // The position, the layout widths and the line a column has reached. Y turns a line number
    // into cm below the column's top.
    PosicionColumna pos;
    float nInicioX = 0;
    float nAnchoMesa = 0;
    int nLinea = 0;
    float nTamFuente = 7.5f;
    float Y(float nLineaColumna) const { return pos.y + nLineaColumna * kSaltoLineaMesas; }
};

void PonerFuenteNormal(float tamano) { Fuente(tamano); }
void PonerFuenteNegrita(float tamano) { Fuente(tamano, true); }
// Half a point smaller than the others; used for the provisional figure.
void PonerFuenteCursiva(float tamano) { Fuente(tamano - 0.5f, false, true); }

QString Numero(const QVariant& v) {
    // A null value prints nothing. Any other value prints as a whole number grouped in thousands.
    return v.isNull() ? QString() : formato::Formatear(double(v.toLongLong()), QStringLiteral("#,##0"));
}

// A figure on line L; with space, beside its provisional value when the two differ.
void ImprimirCifra(const Listado& l, const Bloque& b, const Votos& v, int L, float nDesplazamientoProvisional) {
    platform::Printer& imp = Impresora();
    const QVariant& actual = v.actual;
    const QVariant& provisional = v.provisional;
    const float ancho = b.nAnchoMesa - 0.04f;
    if (!l.bEspacio) {
        // Without space, only the current figure prints, right-aligned 0.04 cm inside the column.
        ImprimirTexto(imp, kDerecha, b.Y(float(L)), b.pos.x, ancho, Numero(actual));
        return;
    }
    // An empty text counts as no provisional figure, just like a null one.
    const bool bSinProvisional = provisional.isNull() || provisional.toString().isEmpty();
    // A missing current figure against a present provisional one counts as a difference. Worked
    // case: 120 against 118 prints a bold 120 and an italic 118 beside it; 120 against 120 prints
    // a plain 120 only.
    const bool bValorDistinto =
        !bSinProvisional && (actual.isNull() || actual.toLongLong() != provisional.toLongLong());
    if (bValorDistinto) PonerFuenteNegrita(b.nTamFuente);
    // With space, the current figure is pulled 0.75 cm left, leaving room for the provisional one
    // at the right.
    ImprimirTexto(imp, kDerecha, b.Y(float(L)), b.pos.x - 0.75f, ancho, Numero(actual));
    if (bValorDistinto) {
        PonerFuenteCursiva(b.nTamFuente);
        ImprimirTexto(imp, kDerecha, b.Y(float(L)) + nDesplazamientoProvisional, b.pos.x - 0.02f, ancho,
                      Numero(provisional));
        // Normal weight is restored so the next figure does not inherit the bold or the italic.
        PonerFuenteNormal(b.nTamFuente);
    }
}

// A vertical line from y1 to y2 at x; DibujarRecuadro with equal x bounds and no colours.
void ReglaColumna(float x, float y1, float y2) { DibujarRecuadro(x, x, y1, y2, 0, 0); }

// The heading, the identification and the count rows of the column's station.
void ImprimirBloqueMesa(const Listado& l, const Columna& c, Bloque& b, bool bCabecera) {
    clsBaseDatos& bd = *App().oBaseDatos;
    platform::Printer& imp = Impresora();
    const bool bSenado = l.nTipEle == 3;
    const float x = b.pos.x;
    if (bCabecera) {
        Fuente(bSenado ? 6 : 7, true);
        // The municipality's name fits a 2 cm cell, in up to two lines.
        ImprimirTextoEnCelda(imp, b.pos.y, x + 0.05f, 2.0f, l.aNombres(c.i), kIzquierda, false, 0.3f, 2);
        imp.SetDrawWidth(10);
        ReglaColumna(x + 0.01f, b.pos.y, b.Y(1));
        imp.SetDrawWidth(1);
        ReglaColumna(x, b.pos.y, b.Y(3));
    }
    b.nLinea = 1;
    const Recordset rs = bd.DameDatosComunes(0, l.nTipEle, l.nDisEle, l.aMunicipios(c.i), c.DISMUN, c.CODSEC, c.CODMES);
    // Only the band's first column draws the labels and their rules, in the area from 0.8 cm left
    // of the columns.
    if (b.pos.bPrimeraDeBanda) Regla(0.8f, x + 0.05f, b.Y(3));
    IProgreso& ventana = modFunciones::VentanaProgreso();
    ventana.Elemento(c.sDISMUN + "-" + c.CODSEC + "-" + c.CODMES);
    ventana.Ceder();
    Fuente(bSenado ? 5.5f : 6.5f, true);
    b.nLinea = 2;
    ImprimirTexto(imp, kDerecha, b.Y(2), x, b.nAnchoMesa - 0.04f,
                  c.sDISMUN.trimmed() + "-" + c.CODSEC.trimmed() + "-" + c.CODMES.trimmed());
    Regla(x, x + b.nAnchoMesa, b.Y(3));
    b.nTamFuente = bSenado ? 6.5f : 7.5f;
    PonerFuenteNormal(b.nTamFuente);
    struct Fila {
        const char* campo;
        int nMensaje;
        bool bSombra;
    };
    static const Fila filas[] = {
        {"CENELE", 69, false},  {"CERTIF", 194, true}, {"CERCOR", 195, false}, {"VOTTOT", 219, true},
        {"VOTINT", 221, false}, {"VOTELE", 220, true}, {"VOTNUL", 80, false},  {"VOTBLA", 79, true},
    };
    int L = 3;
    for (const Fila& f : filas) {
        if (b.pos.bPrimeraDeBanda)
            ImprimirTexto(imp, kDerecha, b.Y(float(L)), 0.8f, b.nInicioX - 0.9f, Msg(f.nMensaje));
        if (rs) {
            if (f.bSombra) DibujarRecuadro(x, x + b.nAnchoMesa, b.Y(float(L)), b.Y(float(L + 1)), kSombra, kSombra);
            const QString campo = QLatin1String(f.campo);
            // Each field is paired with its provisional counterpart of the same name plus "PROV",
            // for example VOTNUL with VOTNULPROV.
            ImprimirCifra(l, b, {rs->Field(campo), rs->Field(campo + QStringLiteral("PROV"))}, L, 0.01f);
        }
        ++L;
    }
    Regla(x, x + b.nAnchoMesa, b.Y(11));
    if (b.pos.bPrimeraDeBanda) Regla(0.8f, x + 0.05f, b.Y(11));
    // The candidature rows start after this line, since ImprimirVotosMesa moves the line on before
    // each row.
    b.nLinea = 10;
}

// The title of a candidature row.
QString TituloCandidatura(const Listado& l, int nTipoMunicipio, const platform::Recordset& r) {
    const QString siglas = r.Text("SIGLAS").trimmed();
    const QString orden = r.Text("ORDPRE").trimmed();
    // In type 4 the title is the acronym for municipality type 0 and the candidate otherwise. Type
    // 3 gives candidate, acronym and order. Other types give the acronym and order.
    if (l.nTipEle == 4) return nTipoMunicipio == 0 ? siglas : r.Text("CANDIDATO").trimmed();
    if (l.nTipEle == 3) return r.Text("CANDIDATO").trimmed() + " - " + siglas + " (" + orden + ") ";
    return siglas + " (" + orden + ")";
}

// Whether a title takes two lines in the printer's current font.
bool TituloEnDosLineas(const Listado& l, const QString& titulo, float nInicioX) {
    // Type 4 titles always take one line. Type 3 titles break past 7 cm. Others break past the
    // label area, which ends 0.9 cm short of where the columns start.
    if (l.nTipEle == 4) return false;
    if (l.nTipEle == 3) return AnchoImpreso(titulo) > 7.0;
    return AnchoImpreso(titulo) > double(nInicioX - 0.9f);
}

// The candidature rows of the station and their figures, in the order of the listing.
void LeerCandidaturas(const Listado& l, Columna& c) {
    const Recordset rs =
        App().oBaseDatos->DameDatosCandidaturasEsc(0, l.nTipEle, l.nDisEle, l.aMunicipios(c.i), c.DISMUN, c.CODSEC,
                                                   c.CODMES, l.bOrdenPresentacion ? 1 : 0, c.nTipoMunicipio, 0);
    // With no records the column has no candidature rows, and ImprimirVotosMesa prints none for
    // it.
    if (!rs) return;
    for (platform::Recordset& r = *rs; !r.EOF_(); r.MoveNext()) {
        // The keys keep the query's order, presentation order or not as bOrdenPresentacion asks;
        // that order becomes the band's rows when this column is first in its band.
        c.claves.push_back({int(r.Int("CODPAR")), int(r.Int("ORDCAN")), TituloCandidatura(l, c.nTipoMunicipio, r)});
        c.votos.push_back({r.Field("VOTPAR"), r.Field("VOTPARPROV")});
    }
}

// The rows of the column's band after those already gone through, each figure on the row of
// its own candidature. The column stops after the row that takes it past line 62, or before
// a row that would reach the next band or the page line; it then waits for a continuation
// page.
void ImprimirVotosMesa(Listado& l, Columna& c, Bloque& b, const std::vector<informes::ClaveFila>& banda) {
    platform::Printer& imp = Impresora();
    const bool bSenado = l.nTipEle == 3;
    b.nTamFuente = bSenado ? 6.0f : 7.0f;
    PonerFuenteNormal(b.nTamFuente);
    c.bPendiente = false;
    // A station without candidatures prints no rows and leaves nothing pending.
    if (c.claves.empty()) {
        c.nHechas = 0;
        return;
    }
    // For each band row, the index of the station's own figures, or a negative number when the
    // station lacks that candidature. That row then stays blank.
    const std::vector<int> filas = informes::FilasEnBanda(banda, c.claves);
    // The most lines that fit between the column's top and its limit.
    const int nLineasMax = informes::DameLineasDisponibles(b.pos.y, b.pos.yLimite, kSaltoLineaMesas);
    const int nFilas = int(banda.size());
    bool bSombra = false;
    int nImpresas = 0;
    for (int nFila = 1; nFila <= nFilas; ++nFila) {
        // Rows already printed on an earlier page are skipped but still counted.
        if (nFila > c.nHechas) {
            if (l.nTipEle == 7) PonerFuenteNormal(6);
            const QString& titulo = banda[size_t(nFila - 1)].titulo;
            const bool bDosLineas = TituloEnDosLineas(l, titulo, b.nInicioX);
            const int k = bDosLineas ? 2 : 1;
            if (nImpresas > 0 && b.nLinea + 1 + k > nLineasMax) {
                if (l.nTipEle == 7) PonerFuenteNormal(b.nTamFuente);
                c.bPendiente = true;
                c.nHechas = nFila - 1;
                return;
            }
            ++b.nLinea;
            if (b.pos.bPrimeraDeBanda) {
                if (bDosLineas)
                    ImprimirNombreVariasLineas(imp, kDerecha, b.Y(float(b.nLinea)), 0.8f, b.nInicioX - 0.9f,
                                               kSaltoLineaMesas, titulo, 2);
                else
                    ImprimirNombre(imp, kDerecha, b.Y(float(b.nLinea)), 0.8f, b.nInicioX - 0.9f, titulo);
            }
            if (l.nTipEle == 7) PonerFuenteNormal(b.nTamFuente);
            if (bSombra)
                DibujarRecuadro(b.pos.x, b.pos.x + b.nAnchoMesa, b.Y(float(b.nLinea)), b.Y(float(b.nLinea + k)),
                                kSombra, kSombra);
            const int nPropia = filas[size_t(nFila - 1)];
            // The figure goes on the row's last line, so on the second line of a two-line title.
            if (nPropia >= 0) ImprimirCifra(l, b, c.votos[size_t(nPropia)], b.nLinea + k - 1, 0.02f);
            b.nLinea += k - 1;
            bSombra = !bSombra;
            ++nImpresas;
        }
        // Stopping here counts the row just printed as done, so the continuation page starts at
        // the next row.
        if (b.nLinea > informes::kUltimaLineaMesas && nFila < nFilas) {
            c.bPendiente = true;
            c.nHechas = nFila;
            return;
        }
    }
    c.nHechas = nFilas;
}

// The column of a station in its slot: heading where asked, identification, counts, the
// candidature rows still to print, and the two rules down its sides. The first column of a
// band gives the band its rows.
void DibujarColumna(Listado& l, Columna& c, bool bCabecera) {
    Bloque b;
    // The slot, the geometry and the band come from the page's current geometry, so columns of one
    // page share one layout.
    b.pos = informes::DamePosicionColumna(l.geoPagina, c.nHueco);
    b.nInicioX = l.geoPagina.nInicioX;
    b.nAnchoMesa = l.geoPagina.nAnchoMesa;
    b.nLinea = 0;
    std::vector<informes::ClaveFila>& banda = l.filasBanda[b.pos.nBanda];
    // The band's first column copies its own rows into the band. Later columns of that band follow
    // its order and leave blank the rows they lack.
    if (b.pos.bPrimeraDeBanda) banda = c.claves;
    ImprimirBloqueMesa(l, c, b, bCabecera);
    ImprimirVotosMesa(l, c, b, banda);
    ++b.nLinea;
    ReglaColumna(b.pos.x + b.nAnchoMesa, b.Y(3), b.Y(float(b.nLinea)));
    ReglaColumna(b.pos.x, b.Y(3), b.Y(float(b.nLinea)));
}

// Clears the page's columns and its slot count. The page's geometry stays as it was until a caller
// sets it.
void NuevaPagina(Listado& l) {
    ++l.nPagina;
    Impresora().NewPage();
    ImprimirMarcoListadoMesas(l.nPagina, l.sDesde, l.sHasta, l.nTipEle, l.nDisEle, l.bVertical);
    l.nMesaPagina = 0;
    l.columnas.clear();
}

bool HayPendientes(const Listado& l) {
    return std::any_of(l.columnas.begin(), l.columnas.end(), [](const Columna& c) { return c.bPendiente; });
}

// The continuation pages of the page just drawn: its columns again in their slots, each
// from where it stopped, until none has rows left.
void Continuar(Listado& l) {
    while (HayPendientes(l)) {
        std::vector<Columna> columnas = std::move(l.columnas);
        NuevaPagina(l);
        int iAnterior = 0;
        for (Columna& c : columnas) {
            const bool bPrimeraDelMunicipio = c.i != iAnterior;
            iAnterior = c.i;
            const bool bPrimeraDeBanda = informes::DamePosicionColumna(l.geoPagina, c.nHueco).bPrimeraDeBanda;
            DibujarColumna(l, c, bPrimeraDeBanda || bPrimeraDelMunicipio);
        }
        l.columnas = std::move(columnas);
        // The slot counter stands at the page's last slot once the continuation pages end.
        l.nMesaPagina = l.geoPagina.nMesasPagina;
    }
}

void ImprimirListadoMesasGeneral(const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres,
                                 bool& bPaginaPorMunicipio, int nDisEle, bool bEspacio, bool bOrdenPresentacion,
                                 bool bOpcionVertical, int nCandidaturas, bool bPorFecha, const QString& sFechaInicio,
                                 const QString& sFechaFin, const QString& sHoraInicio, const QString& sHoraFin) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    Listado l(aMunicipios, aNombres, bPaginaPorMunicipio);
    l.nTipEle = a.nTipEleSel;
    l.nDisEle = nDisEle;
    l.bEspacio = bEspacio;
    l.bOrdenPresentacion = bOrdenPresentacion;
    // More than 32 candidatures force portrait: 33 candidatures print in portrait even when
    // landscape is asked.
    l.bVertical = bOpcionVertical || nCandidaturas > 32;
    if (!InicializarImpresora(l.bVertical ? 1 : 2)) return;
    // The frame shows dates only for a dated run with a start date; otherwise sDesde stays empty
    // and the frame is the plain one.
    if (bPorFecha && !sFechaInicio.isEmpty()) {
        l.sDesde = sFechaInicio + " " + sHoraInicio;
        l.sHasta = sFechaFin + " " + sHoraFin;
    }
    IProgreso& ventana = modFunciones::VentanaProgreso();
    Informe([&] {
        ImprimirMarcoListadoMesas(l.nPagina, l.sDesde, l.sHasta, l.nTipEle, l.nDisEle, l.bVertical);
        ventana.Proceso(bd.DameNombreProcesoElectoral(l.nTipEle));
        const int nUltimo = aMunicipios.size();
        for (int i = 1; i <= nUltimo; ++i) {
            const int nTipoMunicipio = l.nTipEle == 4 ? bd.DameTipoMunicipio(aMunicipios(i)) : 0;
            // Geometry is worked out for each municipality, since in type 4 its municipality type
            // feeds it.
            const GeometriaListadoMesas geo = informes::DameGeometriaListadoMesas(
                l.nTipEle, nTipoMunicipio, nCandidaturas, bEspacio, bOpcionVertical, bPorFecha);
            // A page holds columns of one geometry.
            if ((i > 1 && bPaginaPorMunicipio) || (!l.columnas.empty() && !(geo == l.geoPagina))) NuevaPagina(l);
            AvanceMunicipio(ventana, i <= aNombres.size() ? aNombres(i) : QString(), i, nUltimo);
            // The dated run asks for filter 2 with the range. The plain one asks for filter 0 with
            // no range.
            const Recordset rs = bPorFecha
                                     ? bd.DameListaDeMesasMunicipio(l.nTipEle, aMunicipios(i), 2, sFechaInicio,
                                                                    sFechaFin, sHoraInicio, sHoraFin, App().nIdioma)
                                     : bd.DameListaDeMesasMunicipio(l.nTipEle, aMunicipios(i), 0, QString(), QString(),
                                                                    QString(), QString(), App().nIdioma);
            bool bPrimeraMesa = true;
            for (platform::Recordset& r = Filas(rs); !r.EOF_(); r.MoveNext()) {
                int nHueco =
                    informes::DameHuecoSiguiente(l.nMesaPagina, geo.nMesasPagina, bPrimeraMesa, bPaginaPorMunicipio);
                // A station past the last slot: the continuation pages of the full page come
                // first, then a fresh page from slot 1.
                if (nHueco > geo.nMesasPagina) {
                    Continuar(l);
                    NuevaPagina(l);
                    nHueco = 1;
                }
                // An empty page takes this municipality's geometry.
                if (l.columnas.empty()) l.geoPagina = geo;
                Columna c;
                c.i = i;
                c.nTipoMunicipio = nTipoMunicipio;
                c.DISMUN = int(r.Int("DISMUN"));
                c.sDISMUN = r.Text("DISMUN");
                c.CODSEC = r.Text("CODSEC");
                c.CODMES = r.Text("CODMES");
                LeerCandidaturas(l, c);
                // A station whose candidatures are not all rows of the band opens the next band.
                const PosicionColumna pos = informes::DamePosicionColumna(l.geoPagina, nHueco);
                if (!pos.bPrimeraDeBanda && !informes::CabeEnBanda(l.filasBanda[pos.nBanda], c.claves)) {
                    if (pos.nBanda == 0 && l.geoPagina.bDosBandas) {
                        // On a two-band page the station moves to the first slot of the second
                        // band: with 12 slots, slot 7.
                        nHueco = l.geoPagina.nMesasPagina / 2 + 1;
                    } else {
                        Continuar(l);
                        NuevaPagina(l);
                        l.geoPagina = geo;
                        nHueco = 1;
                    }
                }
                l.nMesaPagina = nHueco;
                c.nHueco = nHueco;
                const bool bPrimeraDeBanda = informes::DamePosicionColumna(l.geoPagina, nHueco).bPrimeraDeBanda;
                // The heading prints for the first column of a band and for a municipality's first
                // station.
                DibujarColumna(l, c, bPrimeraDeBanda || bPrimeraMesa);
                bPrimeraMesa = false;
                // Once a column is left with rows pending, every later municipality starts its own
                // page for the rest of the run, and the caller's flag is set too.
                if (c.bPendiente) bPaginaPorMunicipio = true;
                l.columnas.push_back(c);
            }
            // The continuation pages of the municipality's last page are printed before the next
            // municipality starts.
            Continuar(l);
        }
    });
    TerminarDocumento();
}

}  // namespace

void ImprimirMarcoListadoMesas(int nPagina, const QString& sDesde, const QString& sHasta, int nTipEle, int nDisEle,
                               bool bVertical) {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    platform::Printer& imp = Impresora();
    // In landscape the right-hand heading texts move 8.5 cm right; the page is 29.7 cm wide
    // instead of 21.
    const float dX = bVertical ? 0 : 8.5f;
    const float ancho = bVertical ? 21.0f : 29.7f;
    // Clears the shared horizontal margin in the application state before the page heading is
    // drawn.
    a.nMargenX = 0;
    ImprimirCabeceraPagina(bVertical);
    // The dated listing adds the range of its dates at the left, under the page heading.
    if (!sDesde.isEmpty()) {
        Fuente(8, true);
        ImprimirTexto(imp, kIzquierda, 2.4f, 1.4f, 18.6f, Msg(153));
        Fuente(8);
        ImprimirTexto(imp, kIzquierda, 2.8f, 1.4f, 18.6f, Msg(462) + ": " + DameFechaHoraEnLetra(sDesde));
        ImprimirTexto(imp, kIzquierda, 3.2f, 1.4f, 18.6f, Msg(463) + ":  " + DameFechaHoraEnLetra(sHasta));
    }
    Fuente(8);
    ImprimirTexto(imp, kDerecha, 2.0f, dX + 1.4f, 18.6f, modFunciones::DameNombreTipoDato(a.sTipoDato));
    ImprimirTexto(imp, kDerecha, 2.4f, dX + 1.4f, 18.6f, DameFechaHoraEnLetra(QString()));
    Regla(dX + 9.5f, dX + 20.2f, 2.8f);
    Fuente(12);
    const int nArea = a.aCircunscripciones.size() > 1 ? 144 : bd.Comarca != 0 ? 63 : 147;
    ImprimirTexto(imp, kIzquierda, 2.9f, dX + 9.5f, 19.2f, Msg(nArea) + ":");
    Fuente(12, true);
    if (nDisEle > 0)
        ImprimirTexto(imp, kIzquierda, 2.9f, dX + 12.7f, 100, bd.DameNombreCircunscripcion(nTipEle, nDisEle).trimmed());
    else if (bd.Comarca != 0)
        ImprimirTexto(imp, kIzquierda, 2.9f, dX + 12.0f, 16.7f,
                      formato::Formatear(double(bd.Comarca), QStringLiteral("00")) + "  " + bd.NombreComarca);
    else
        ImprimirTexto(imp, kIzquierda, 2.9f, dX + 13.2f, 16.7f,
                      formato::Formatear(double(bd.Provincia), QStringLiteral("00")) + "  " + bd.NombreProvincia);
    ImprimirTexto(imp, kCentro, 3.5f, 0, ancho, Msg(155));
    Fuente(7.5f);
    // The page line's height depends on the orientation.
    ImprimirTexto(imp, kCentro, informes::DameTopeLineaPagina(bVertical), 0, ancho, LineaPagina(nPagina));
}

void ImprimirListadoMesas(const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres, bool& bPaginaPorMunicipio,
                          int nDisEle, bool bEspacio, bool bOrdenPresentacion, bool bVertical) {
    const int nCandidaturas = App().oBaseDatos->DameNumeroCandidatosEleccion(App().nTipEleSel, nDisEle);
    ImprimirListadoMesasGeneral(aMunicipios, aNombres, bPaginaPorMunicipio, nDisEle, bEspacio, bOrdenPresentacion,
                                bVertical, nCandidaturas, false, QString(), QString(), QString(), QString());
}

void ImprimirListadoMesasPorFecha(const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres,
                                  const QString& sFechaInicio, const QString& sFechaFin, const QString& sHoraInicio,
                                  const QString& sHoraFin, bool& bPaginaPorMunicipio, int nDisEle, bool bEspacio,
                                  bool bOrdenPresentacion, bool bVertical) {
    const int nCandidaturas = App().oBaseDatos->DameNumeroCandidatosEleccion(App().nTipEleSel, nDisEle);
    ImprimirListadoMesasGeneral(aMunicipios, aNombres, bPaginaPorMunicipio, nDisEle, bEspacio, bOrdenPresentacion,
                                bVertical, nCandidaturas, true, sFechaInicio, sFechaFin, sHoraInicio, sHoraFin);
}

}  // namespace modInformes
