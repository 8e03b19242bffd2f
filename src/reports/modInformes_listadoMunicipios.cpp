// The listing of municipalities: several a page, each a column 2.5 cm wide with its summary
// and its candidatures' votes; the row labels stand once, left of each band's first column.
// A column that runs out of room goes on in the next slot under its head.
#include "database/clsBaseDatos.h"
#include "reports/Internos.h"
#include "reports/Listados.h"
#include "reports/modFuncionesInformes.h"
#include "reports/modInformes.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Progreso.h"
#include "shell/servicios/Textos.h"

using namespace modFuncionesInformes;
using namespace informes::interno;
using informes::kAnchoColumnaMunicipios;
using informes::kSaltoLineaMunicipios;
using informes::kXPrimeraColumnaMunicipios;

namespace modInformes {

namespace {

// Where the columns go and the column in hand.
struct ListadoMunicipios {
    informes::GeometriaListadoMunicipios g;
    int nTipEle = 0;
    int nDisEle = 0;
    int nPagina = 1;
    int p = 0;  // position of the column on the page
    float x = kXPrimeraColumnaMunicipios, y = informes::kTopeBandaMunicipios;
    int nLinea = 0;
    bool bPrimera() const { return x == kXPrimeraColumnaMunicipios; }
    float Y(int nLineaColumna) const { return y + kSaltoLineaMunicipios * float(nLineaColumna); }
    // Nothing of a column of the first band reaches the names of the second, which grow upward.
    float Limite() const {
        const float ySegunda = informes::kTopeBandaMunicipios + g.nDesplazamientoBanda;
        if (g.bDosBandas && y < ySegunda) return ySegunda - informes::kAlturaNombreMunicipio;
        return informes::DameTopeLineaPagina(g.bVertical);
    }
};

QString DosDecimales(double v) { return formato::Formatear(v, QStringLiteral("0.00")); }

void NuevaPagina(ListadoMunicipios& l) {
    ++l.nPagina;
    Impresora().NewPage();
    l.p = 1;
    ImprimirMarcoListadoMunicipios(l.nPagina, l.nTipEle, l.nDisEle, l.g.bVertical);
    l.x = kXPrimeraColumnaMunicipios;
    l.y = informes::kTopeBandaMunicipios;
}

// The next position: along the band, then the second band, then a new page.
void Colocar(ListadoMunicipios& l) {
    const int c = l.g.nColumnasBanda;
    ++l.p;
    if (l.p == 1) {
        l.x = kXPrimeraColumnaMunicipios;
        l.y = informes::kTopeBandaMunicipios;
    } else if (l.p == c + 1 && l.g.bDosBandas) {
        l.x = kXPrimeraColumnaMunicipios;
        l.y = informes::kTopeBandaMunicipios + l.g.nDesplazamientoBanda;
    } else if (l.p > (l.g.bDosBandas ? 2 * c : c)) {
        NuevaPagina(l);
    } else {
        l.x += kAnchoColumnaMunicipios;
    }
}

// The head and the summary lines of a column; the value cells stay empty without a totals row.
void ImprimirBloqueResumen(ListadoMunicipios& l, const QString& sCabecera, const Recordset& rs) {
    platform::Printer& imp = Impresora();
    const float x = l.x;
    l.nLinea = 0;
    if (l.bPrimera()) Regla(0.6f, x + 0.05f, l.Y(1));
    IProgreso& ventana = modFunciones::VentanaProgreso();
    ventana.Elemento(sCabecera);
    ventana.Ceder();
    Fuente(7.5f);
    ImprimirTextoEnCelda(imp, l.y, x + 0.05f, 2.2f, sCabecera, kIzquierda, true, 0.3f, 3);
    l.nLinea = 1;
    Regla(x, x + 2.0f, l.Y(1));
    Regla(x + 2.3f, x + kAnchoColumnaMunicipios, l.Y(1));
    Fuente(6);
    ImprimirTexto(imp, kCentro, l.y + 0.26f, x + 2.0f, 0.3f, QStringLiteral("%"));
    Fuente(7.5f);
    struct Linea {
        int nMensaje;
        const char* valor;
        const char* porcentaje;
        bool bSombra;
    };
    static const Linea lineas[] = {
        {69, "CENELE", nullptr, false},  {224, "CERTIF", nullptr, true},  {77, "VOTTOT", "PVOTOT", false},
        {143, "ABSTEN", "PABSTE", true}, {80, "VOTNUL", "PVONUL", false}, {79, "VOTBLA", "PVOBLA", true},
        {132, "VOTVAL", nullptr, false}, {145, "VOTCAN", nullptr, true},
    };
    for (int L = 1; L <= 8; ++L) {
        const Linea& f = lineas[L - 1];
        const float yL = l.Y(L);
        if (l.bPrimera()) ImprimirTexto(imp, kDerecha, yL, x - 3.1f, 3.0f, Msg(f.nMensaje));
        if (!rs) continue;
        if (f.bSombra)
            DibujarRecuadro(x, x + kAnchoColumnaMunicipios, yL, yL + kSaltoLineaMunicipios, kSombra, kSombra);
        ImprimirTexto(imp, kDerecha, yL, x, 1.25f, Cifra(*rs, f.valor));
        if (f.porcentaje)
            ImprimirTexto(imp, kDerecha, yL, x + 1.5f, 0.9f, DosDecimales(rs->Real(QLatin1String(f.porcentaje))));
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

// The candidature lines from the record set's current row on. The column stops after the
// row that leaves it past line 59, or before a row that would reach the other band or the
// page line; false when rows are left for the next slot.
bool ImprimirBloqueCandidaturas(ListadoMunicipios& l, platform::Recordset& r) {
    platform::Printer& imp = Impresora();
    const int nLineasMax = informes::DameLineasDisponibles(l.y, l.Limite(), kSaltoLineaMunicipios);
    const float nAnchoEtiqueta = kXPrimeraColumnaMunicipios - 0.4f;
    bool bSombra = false;
    int nImpresas = 0;
    while (!r.EOF_()) {
        Fuente(6);
        const QString etiqueta = EtiquetaCandidatura(l.nTipEle, r);
        const bool bAncha = AnchoImpreso(etiqueta) > double(nAnchoEtiqueta);
        const int k = bAncha ? 2 : 1;
        if (nImpresas > 0 && l.nLinea + 1 + k > nLineasMax) return false;
        ++l.nLinea;
        const float yL = l.Y(l.nLinea);
        if (l.bPrimera()) {
            if (bAncha)
                ImprimirTextoVariasLineasAlineado(imp, kDerecha, yL, 0.3f, l.x - 0.4f, kSaltoLineaMunicipios, etiqueta,
                                                  2);
            else
                ImprimirTexto(imp, kDerecha, yL, 0.3f, l.x - 0.4f, etiqueta);
        }
        Fuente(7.5f);
        if (bSombra)
            DibujarRecuadro(l.x, l.x + kAnchoColumnaMunicipios, yL, yL + kSaltoLineaMunicipios * float(k), kSombra,
                            kSombra);
        const float yVotos = l.Y(l.nLinea + k - 1);
        ImprimirTexto(imp, kDerecha, yVotos, l.x, 1.25f, Cifra(r, "VOTPAR"));
        if (r.Int(QStringLiteral("VOTPAR")) > 0)
            ImprimirTexto(imp, kDerecha, yVotos, l.x + 1.5f, 0.9f, DosDecimales(r.Real(QStringLiteral("PVOPAR"))));
        l.nLinea += k - 1;
        bSombra = !bSombra;
        ++nImpresas;
        r.MoveNext();
        if (l.nLinea > informes::kUltimaLineaMunicipios && !r.EOF_()) return false;
    }
    return true;
}

void CerrarColumna(ListadoMunicipios& l) {
    ++l.nLinea;
    DibujarRecuadro(l.x, l.x, l.Y(1), l.Y(l.nLinea), 0, 0);
    DibujarRecuadro(l.x + kAnchoColumnaMunicipios, l.x + kAnchoColumnaMunicipios, l.Y(1), l.Y(l.nLinea), 0, 0);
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
    InicializarImpresora(l.g.bVertical ? 1 : 2);
    IProgreso& ventana = modFunciones::VentanaProgreso();
    Informe([&] {
        ImprimirMarcoListadoMunicipios(l.nPagina, l.nTipEle, l.nDisEle, l.g.bVertical);
        const int nUltimo = aMunicipios.size();
        for (int i = 1; i <= nUltimo; ++i) {
            const int CODMUN = aMunicipios(i);
            const QString sNombre = i <= aNombres.size() ? aNombres(i) : QString();
            Colocar(l);
            const Recordset totales = bd.DameDatosComunes(1, l.nTipEle, nDisEle, CODMUN, 0, QString(), QString());
            const Recordset candidaturas = bd.DameDatosCandidaturasEsc(1, l.nTipEle, nDisEle, CODMUN, 0, QString(),
                                                                       QString(), bOrdenPresentacion ? 1 : 0, 0, 0);
            AvanceMunicipio(ventana, sNombre, i, nUltimo);
            const QString sCabecera = CodigoMunicipio(CODMUN) + " " + sNombre;
            ImprimirBloqueResumen(l, sCabecera, totales);
            // A column that runs out of room goes on in the next slot, under its head and summary.
            while (candidaturas && !ImprimirBloqueCandidaturas(l, *candidaturas)) {
                CerrarColumna(l);
                Colocar(l);
                ImprimirBloqueResumen(l, sCabecera, totales);
            }
            CerrarColumna(l);
        }
    });
    TerminarDocumento();
}

}  // namespace modInformes
