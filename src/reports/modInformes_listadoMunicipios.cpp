// The listing of municipalities: several a page, each a column 2.5 cm wide with its summary
// and its candidatures' votes; the row labels stand once, left of each band's first column.
// Columns that run out of room go on over continuation pages that redraw the columns of
// their page, each from where it stopped.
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
using informes::kAnchoColumnaMunicipios;
using informes::kSaltoLineaMunicipios;
using informes::kXPrimeraColumnaMunicipios;

namespace modInformes {

namespace {

QString DosDecimales(double v) { return formato::Formatear(v, QStringLiteral("0.00")); }

// The summary lines of a municipality as its totals row gives them, formatted.
struct Resumen {
    bool bHay = false;  // it has a totals row
    QString valores[8], porcentajes[8];
};

// A candidature's figures in a municipality.
struct Votos {
    qlonglong nVotos = 0;
    double nPorcentaje = 0;
};

// One municipality's column on the page being drawn.
struct Columna {
    QString sCabecera;
    Resumen resumen;
    // Its candidature rows in the order read, and their figures.
    std::vector<informes::ClaveFila> claves;
    std::vector<Votos> votos;
    int p = 0;                // its position on the page
    int nHechas = 0;          // rows of its band gone through
    bool bPendiente = false;  // rows left for a continuation page
};

// Where the columns go and the column in hand.
struct ListadoMunicipios {
    informes::GeometriaListadoMunicipios g;
    int nTipEle = 0;
    int nDisEle = 0;
    int nPagina = 1;
    int p = 0;  // position of the column on the page
    float x = kXPrimeraColumnaMunicipios, y = informes::kTopeBandaMunicipios;
    int nLinea = 0;
    std::vector<Columna> columnas;                   // of the page, by position
    std::vector<informes::ClaveFila> filasBanda[2];  // the rows of each band of the page
    bool bPrimera() const { return x == kXPrimeraColumnaMunicipios; }
    float Y(int nLineaColumna) const { return y + kSaltoLineaMunicipios * float(nLineaColumna); }
    // Nothing of a column of the first band reaches the names of the second, which grow upward.
    float Limite() const {
        const float ySegunda = informes::kTopeBandaMunicipios + g.nDesplazamientoBanda;
        if (g.bDosBandas && y < ySegunda) return ySegunda - informes::kAlturaNombreMunicipio;
        return informes::DameTopeLineaPagina(g.bVertical);
    }
    int Posiciones() const { return g.bDosBandas ? 2 * g.nColumnasBanda : g.nColumnasBanda; }
    int Banda(int nPosicion) const { return g.bDosBandas && nPosicion > g.nColumnasBanda ? 1 : 0; }
    bool PrimeraDeBanda(int nPosicion) const {
        return nPosicion == 1 || (g.bDosBandas && nPosicion == g.nColumnasBanda + 1);
    }
};

void NuevaPagina(ListadoMunicipios& l) {
    ++l.nPagina;
    Impresora().NewPage();
    l.p = 0;
    l.columnas.clear();
    ImprimirMarcoListadoMunicipios(l.nPagina, l.nTipEle, l.nDisEle, l.g.bVertical);
    l.x = kXPrimeraColumnaMunicipios;
    l.y = informes::kTopeBandaMunicipios;
}

// The column origin of a position: along the band, then the second band.
void Situar(ListadoMunicipios& l, int nPosicion) {
    const int c = l.g.nColumnasBanda;
    l.p = nPosicion;
    l.x = kXPrimeraColumnaMunicipios + kAnchoColumnaMunicipios * float((nPosicion - 1) % c);
    l.y = informes::kTopeBandaMunicipios + (l.Banda(nPosicion) == 1 ? l.g.nDesplazamientoBanda : 0);
}

// The head and the summary lines of a column; the value cells stay empty without a totals row.
void ImprimirBloqueResumen(ListadoMunicipios& l, const Columna& c) {
    platform::Printer& imp = Impresora();
    const float x = l.x;
    l.nLinea = 0;
    if (l.bPrimera()) Regla(0.6f, x + 0.05f, l.Y(1));
    IProgreso& ventana = modFunciones::VentanaProgreso();
    ventana.Elemento(c.sCabecera);
    ventana.Ceder();
    Fuente(7.5f);
    ImprimirTextoEnCelda(imp, l.y, x + 0.05f, 2.2f, c.sCabecera, kIzquierda, true, 0.3f, 3);
    l.nLinea = 1;
    Regla(x, x + 2.0f, l.Y(1));
    Regla(x + 2.3f, x + kAnchoColumnaMunicipios, l.Y(1));
    Fuente(6);
    ImprimirTexto(imp, kCentro, l.y + 0.26f, x + 2.0f, 0.3f, QStringLiteral("%"));
    Fuente(7.5f);
    static const int mensajes[] = {69, 224, 77, 143, 80, 79, 132, 145};
    for (int L = 1; L <= 8; ++L) {
        const float yL = l.Y(L);
        if (l.bPrimera()) ImprimirTexto(imp, kDerecha, yL, x - 3.1f, 3.0f, Msg(mensajes[L - 1]));
        if (!c.resumen.bHay) continue;
        if (L % 2 == 0)
            DibujarRecuadro(x, x + kAnchoColumnaMunicipios, yL, yL + kSaltoLineaMunicipios, kSombra, kSombra);
        ImprimirTexto(imp, kDerecha, yL, x, 1.25f, c.resumen.valores[L - 1]);
        if (!c.resumen.porcentajes[L - 1].isEmpty())
            ImprimirTexto(imp, kDerecha, yL, x + 1.5f, 0.9f, c.resumen.porcentajes[L - 1]);
    }
    Regla(x, x + kAnchoColumnaMunicipios, l.Y(9));
    if (l.bPrimera()) Regla(0.6f, x + 0.05f, l.Y(9));
    l.nLinea = 8;
}

QString EtiquetaCandidatura(int nTipEle, const platform::Recordset& r) {
    const QString siglas = r.Text("SIGLAS").trimmed();
    if (nTipEle == 4) return siglas;
    const QString orden = " (" + r.Text("ORDPRE").trimmed() + ")";
    if (nTipEle == 3) return r.Text("CANDIDATO").trimmed() + " - " + siglas + orden;
    return siglas + orden;
}

// A municipality's column as the database gives it: its totals and its candidature rows.
Columna LeerColumna(const ListadoMunicipios& l, int CODMUN, const QString& sNombre, bool bOrdenPresentacion) {
    clsBaseDatos& bd = *App().oBaseDatos;
    Columna c;
    c.sCabecera = CodigoMunicipio(CODMUN) + " " + sNombre;
    if (const Recordset rs = bd.DameDatosComunes(1, l.nTipEle, l.nDisEle, CODMUN, 0, QString(), QString())) {
        static const char* const valores[] = {"CENELE", "CERTIF", "VOTTOT", "ABSTEN",
                                              "VOTNUL", "VOTBLA", "VOTVAL", "VOTCAN"};
        static const char* const porcentajes[] = {nullptr,  nullptr,  "PVOTOT", "PABSTE",
                                                  "PVONUL", "PVOBLA", nullptr,  nullptr};
        c.resumen.bHay = true;
        for (int k = 0; k < 8; ++k) {
            c.resumen.valores[k] = Cifra(*rs, valores[k]);
            if (porcentajes[k]) c.resumen.porcentajes[k] = DosDecimales(rs->Real(QLatin1String(porcentajes[k])));
        }
    }
    if (const Recordset rs = bd.DameDatosCandidaturasEsc(1, l.nTipEle, l.nDisEle, CODMUN, 0, QString(), QString(),
                                                         bOrdenPresentacion ? 1 : 0, 0, 0)) {
        for (platform::Recordset& r = *rs; !r.EOF_(); r.MoveNext()) {
            c.claves.push_back({int(r.Int("CODPAR")), int(r.Int("ORDCAN")), EtiquetaCandidatura(l.nTipEle, r)});
            c.votos.push_back({r.Int("VOTPAR"), r.Real("PVOPAR")});
        }
    }
    return c;
}

// The rows of the column's band after those already gone through, each figure on the row of
// its own candidature. The column stops after the row that leaves it past line 59, or before
// a row that would reach the other band or the page line; it then waits for a continuation
// page.
void ImprimirBloqueCandidaturas(ListadoMunicipios& l, Columna& c, const std::vector<informes::ClaveFila>& banda) {
    platform::Printer& imp = Impresora();
    c.bPendiente = false;
    if (c.claves.empty()) {
        c.nHechas = 0;
        return;
    }
    const std::vector<int> filas = informes::FilasEnBanda(banda, c.claves);
    const int nLineasMax = informes::DameLineasDisponibles(l.y, l.Limite(), kSaltoLineaMunicipios);
    const float nAnchoEtiqueta = kXPrimeraColumnaMunicipios - 0.4f;
    const int nFilas = int(banda.size());
    bool bSombra = false;
    int nImpresas = 0;
    for (int nFila = 1; nFila <= nFilas; ++nFila) {
        if (nFila > c.nHechas) {
            Fuente(6);
            const QString& etiqueta = banda[size_t(nFila - 1)].titulo;
            const bool bAncha = AnchoImpreso(etiqueta) > double(nAnchoEtiqueta);
            const int k = bAncha ? 2 : 1;
            if (nImpresas > 0 && l.nLinea + 1 + k > nLineasMax) {
                c.bPendiente = true;
                c.nHechas = nFila - 1;
                return;
            }
            ++l.nLinea;
            const float yL = l.Y(l.nLinea);
            if (l.bPrimera()) {
                if (bAncha)
                    ImprimirNombreVariasLineas(imp, kDerecha, yL, 0.3f, l.x - 0.4f, kSaltoLineaMunicipios, etiqueta, 2);
                else
                    ImprimirNombre(imp, kDerecha, yL, 0.3f, l.x - 0.4f, etiqueta);
            }
            Fuente(7.5f);
            if (bSombra)
                DibujarRecuadro(l.x, l.x + kAnchoColumnaMunicipios, yL, yL + kSaltoLineaMunicipios * float(k), kSombra,
                                kSombra);
            const int nPropia = filas[size_t(nFila - 1)];
            if (nPropia >= 0) {
                const Votos& v = c.votos[size_t(nPropia)];
                const float yVotos = l.Y(l.nLinea + k - 1);
                ImprimirTexto(imp, kDerecha, yVotos, l.x, 1.25f,
                              formato::Formatear(double(v.nVotos), QStringLiteral("#,##0")));
                if (v.nVotos > 0) ImprimirTexto(imp, kDerecha, yVotos, l.x + 1.5f, 0.9f, DosDecimales(v.nPorcentaje));
            }
            l.nLinea += k - 1;
            bSombra = !bSombra;
            ++nImpresas;
        }
        if (l.nLinea > informes::kUltimaLineaMunicipios && nFila < nFilas) {
            c.bPendiente = true;
            c.nHechas = nFila;
            return;
        }
    }
    c.nHechas = nFilas;
}

void CerrarColumna(ListadoMunicipios& l) {
    ++l.nLinea;
    DibujarRecuadro(l.x, l.x, l.Y(1), l.Y(l.nLinea), 0, 0);
    DibujarRecuadro(l.x + kAnchoColumnaMunicipios, l.x + kAnchoColumnaMunicipios, l.Y(1), l.Y(l.nLinea), 0, 0);
}

// A column in its position: head, summary, the rows still to print, its sides. The first
// column of a band gives the band its rows.
void DibujarColumna(ListadoMunicipios& l, Columna& c) {
    Situar(l, c.p);
    std::vector<informes::ClaveFila>& banda = l.filasBanda[l.Banda(c.p)];
    if (l.PrimeraDeBanda(c.p)) banda = c.claves;
    ImprimirBloqueResumen(l, c);
    ImprimirBloqueCandidaturas(l, c, banda);
    CerrarColumna(l);
}

bool HayPendientes(const ListadoMunicipios& l) {
    return std::any_of(l.columnas.begin(), l.columnas.end(), [](const Columna& c) { return c.bPendiente; });
}

// The continuation pages of the page just drawn: its columns again in their places, each
// under its head and summary and from the row where it stopped, until none has rows left.
void Continuar(ListadoMunicipios& l) {
    while (HayPendientes(l)) {
        std::vector<Columna> columnas = std::move(l.columnas);
        NuevaPagina(l);
        for (Columna& c : columnas) DibujarColumna(l, c);
        l.columnas = std::move(columnas);
        l.p = l.Posiciones();
    }
}

}  // namespace

void ImprimirMarcoListadoMunicipios(int nPagina, int nTipEle, int nDisEle, bool bVertical) {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    platform::Printer& imp = Impresora();
    const float xo = bVertical ? 0 : 8.5f;
    a.nMargenX = 0;
    ImprimirCabeceraPagina(bVertical);
    Fuente(8);
    ImprimirTexto(imp, kDerecha, 2.0f, 1.4f + xo, 18.6f, modFunciones::DameNombreTipoDato(a.sTipoDato));
    ImprimirTexto(imp, kDerecha, 2.4f, 1.4f + xo, 18.6f, DameFechaHoraEnLetra(QString()));
    Regla(9.5f + xo, 20.0f + xo, 2.8f);
    Fuente(12);
    const int nArea = a.aCircunscripciones.size() > 1 ? 144 : bd.Comarca != 0 ? 63 : 147;
    ImprimirTexto(imp, kIzquierda, 2.9f, 9.5f + xo, 19.2f, Msg(nArea) + ":");
    Fuente(12, true);
    if (nDisEle != 0)
        ImprimirTexto(imp, kIzquierda, 2.9f, 12.7f + xo, 100, bd.DameNombreCircunscripcion(nTipEle, nDisEle).trimmed());
    else if (bd.Comarca != 0)
        ImprimirTexto(imp, kIzquierda, 2.9f, 12.0f + xo, 16.7f,
                      formato::Formatear(double(bd.Comarca), QStringLiteral("00")) + "  " + bd.NombreComarca);
    else
        ImprimirTexto(imp, kIzquierda, 2.9f, 12.7f + xo, 16.7f,
                      formato::Formatear(double(bd.Provincia), QStringLiteral("00")) + "  " + bd.NombreProvincia);
    ImprimirTexto(imp, kIzquierda, 3.5f, 9.5f + xo, 10, Msg(371));
    Fuente(7.5f);
    ImprimirTexto(imp, kCentro, informes::DameTopeLineaPagina(bVertical), 0, bVertical ? 21.0f : 29.7f,
                  LineaPagina(nPagina));
    imp.SetDrawWidth(4);
}

void ImprimirListadoMunicipios(const Lista1<int>& aMunicipios, const Lista1<QString>& aNombres, int nDisEle,
                               bool bOrdenPresentacion, bool bVertical) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    ListadoMunicipios l;
    l.nTipEle = a.nTipEleSel;
    l.nDisEle = nDisEle;
    l.g = informes::DameGeometriaListadoMunicipios(bd.DameNumeroCandidatosEleccion(l.nTipEle, nDisEle), bVertical);
    if (!InicializarImpresora(l.g.bVertical ? 1 : 2)) return;
    IProgreso& ventana = modFunciones::VentanaProgreso();
    Informe([&] {
        ImprimirMarcoListadoMunicipios(l.nPagina, l.nTipEle, l.nDisEle, l.g.bVertical);
        const int nUltimo = aMunicipios.size();
        for (int i = 1; i <= nUltimo; ++i) {
            const QString sNombre = i <= aNombres.size() ? aNombres(i) : QString();
            Columna c = LeerColumna(l, aMunicipios(i), sNombre, bOrdenPresentacion);
            AvanceMunicipio(ventana, sNombre, i, nUltimo);
            int p = l.p + 1;
            if (p > l.Posiciones()) {
                Continuar(l);
                NuevaPagina(l);
                p = 1;
            }
            // A municipality whose candidatures are not all rows of the band opens the next band.
            if (!l.PrimeraDeBanda(p) && !informes::CabeEnBanda(l.filasBanda[l.Banda(p)], c.claves)) {
                if (l.Banda(p) == 0 && l.g.bDosBandas) {
                    p = l.g.nColumnasBanda + 1;
                } else {
                    Continuar(l);
                    NuevaPagina(l);
                    p = 1;
                }
            }
            c.p = p;
            DibujarColumna(l, c);
            l.columnas.push_back(std::move(c));
        }
        Continuar(l);
    });
    TerminarDocumento();
}

}  // namespace modInformes
