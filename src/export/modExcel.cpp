// The export's names, its reads of the database and its run under the progress window.
#include "export/modExcel.h"

#include "database/clsBaseDatos.h"
#include "export/frmSelectFolderCopy.h"
#include "platform/BinaryFile.h"
#include "platform/Ficheros.h"
#include "platform/NumerosError.h"
#include "platform/WorkbookWriter.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"

#include <QApplication>

#include <map>
#include <utility>

namespace modExcel {

namespace {

using modFunciones::MostrarMensaje;

// A function-local static, so the replacement chooser lasts for the whole program and stays empty
// until FijarSelectorDestino sets one; ElegirDestino tests it before it falls back to the dialog.
std::function<void()>& Selector() {
    static std::function<void()> selector;
    return selector;
}
// The same pattern as Selector. It is passed as it stands to GenerarLibroExcel on every export and
// stays empty unless FijarAntesDeReemplazar set a function.
std::function<void(const QString&)>& AntesDeReemplazar() {
    static std::function<void(const QString&)> gancho;
    return gancho;
}

// Returns nothing either way, so ExportarDatosEscrutinio reads the outcome from sRutaExportacion
// afterwards.
void ElegirDestino() {
    if (Selector()) {
        Selector()();
        return;
    }
    // CDs give their root: the export never writes into a disc's folders.
    frmSelectFolderCopy selector(QApplication::activeWindow());
    // exec blocks until the dialog closes, so the caller checks the path only once the choice is
    // over.
    selector.exec();
}

// The progress window for as long as the export runs.
class VentanaAbierta {
public:
    // Abrir runs in the constructor and Cerrar in the destructor. Inside the try of
    // ExportarDatosEscrutinio, the window therefore closes on a normal return and on any throw,
    // before a catch shows its message. Copying is deleted so Cerrar runs only once.
    explicit VentanaAbierta(IProgreso& v) : v_(v) { v_.Abrir(); }
    ~VentanaAbierta() { v_.Cerrar(); }
    VentanaAbierta(const VentanaAbierta&) = delete;
    VentanaAbierta& operator=(const VentanaAbierta&) = delete;

private:
    // Held by reference: the IProgreso must outlive this object.
    IProgreso& v_;
};

// Permission denied gets its own fixed texts with no number. Any other number is shown as message
// 544 followed by that number, with the description as the detail text.
void MostrarFallo(int numero, const QString& descripcion) {
    if (numero == platform::errores::kPermisoDenegado)
        MostrarMensaje(Msg(507), Msg(542), Msg(543), QString(), modFunciones::kSoloAceptar, modFunciones::kIconoAviso);
    else
        MostrarMensaje(Msg(507), Msg(544) + QLatin1Char(' ') + QString::number(numero), descripcion, QString(),
                       modFunciones::kSoloAceptar, modFunciones::kIconoAviso);
}

// Together with the municipality code, these three values pick out one station in the reads below,
// and sMesa joins them with '-'.
struct ClaveMesa {
    int dismun;
    QString codsec, codmes;
};

}  // namespace

// Counts in base 26 with no zero digit. Each step takes (d-1)%26 as a letter and moves on with
// (d-1)/26. Example for 28: (27)%26=1 gives 'B', d becomes 1; (0)%26=0 gives 'A' in front; d
// becomes 0 and the loop stops, giving "AB".
QString DameLetraColumna(long long n) {
    QString letras;
    for (long long d = n; d >= 1; d = (d - 1) / 26) letras.prepend(QChar(static_cast<char16_t>('A' + (d - 1) % 26)));
    return letras;
}

// The comparison is exact and case-sensitive, so "s" or an empty kind also gets "_Definitivo".
QString DameSufijoTipoDato(const QString& sTipoDato) {
    if (sTipoDato == QLatin1String("S")) return QStringLiteral("_Pruebas");
    if (sTipoDato == QLatin1String("P")) return QStringLiteral("_Provisional");
    return QStringLiteral("_Definitivo");
}

QString DameNombreLibro(const QString& sTipoDato, int nDisEle, const QString& sCircunscripcion,
                        const QString& sProvincia) {
    // Only the constituency name loses its '/' and quote characters here. The province name used
    // when nDisEle is 0 goes only through the replace on the next lines.
    QString lugar = nDisEle != 0 ? QString(sCircunscripcion).replace('/', '-').replace('\'', ' ') : sProvincia;
    QString nombre = QStringLiteral("DatosEscrutinio") + DameSufijoTipoDato(sTipoDato) + QLatin1Char('_') + lugar +
                     QStringLiteral(".xlsx");
    // Example: kind "P", nDisEle 0, province "A/B" gives "DatosEscrutinio_Provisional_A/B.xlsx",
    // which this replace turns into "DatosEscrutinio_Provisional_A_B.xlsx".
    return nombre.replace('\\', '_').replace('/', '_');
}

DatosExportacion LeerDatosExportacion(clsBaseDatos& bd, int nTipEle, int nDisEle, int nOrden, const QString& sLista,
                                      IProgreso& ventana) {
    DatosExportacion d;
    // The header's candidatures; each station's votes go to the column of the same
    // candidature and candidate order.
    std::map<std::pair<int, int>, size_t> columnas;
    // This read, with first argument 2 and no station key, fixes the candidature columns and their
    // order. A null recordset leaves the workbook with no candidature columns at all.
    if (const Recordset rs = bd.DameDatosCandidaturasEsc(2, nTipEle, nDisEle, 0, 0, QString(), QString(), 1, 0, 0)) {
        for (; !rs->EOF_(); rs->MoveNext()) {
            Candidatura c{static_cast<int>(rs->Int(QStringLiteral("CODPAR"))),
                          static_cast<int>(rs->Int(QStringLiteral("ORDCAN"))),
                          rs->Text(QStringLiteral("SIGLAS")).trimmed()};
            // The size before push_back is the index of the new element. If a (CODPAR, ORDCAN)
            // pair repeats, emplace keeps the first index, yet the duplicate still gets a header
            // column that no station fills.
            columnas.emplace(std::make_pair(c.codpar, c.ordcan), d.candidaturas.size());
            d.candidaturas.push_back(std::move(c));
        }
    }

    // Keeps the untrimmed name for the progress text, while the exported copy is trimmed.
    struct Municipio {
        MunicipioExportado m;
        QString nombre;  // as stored
    };
    std::vector<Municipio> municipios;
    if (const Recordset rs = bd.DameListadeMunicipios(nTipEle, nDisEle, nOrden, sLista)) {
        for (; !rs->EOF_(); rs->MoveNext()) {
            Municipio m;
            m.m.codpro = static_cast<int>(rs->Int(QStringLiteral("CODPRO")));
            m.m.codmun = static_cast<int>(rs->Int(QStringLiteral("CODMUN")));
            m.nombre = rs->Text(QStringLiteral("NOMMUN"));
            m.m.nommun = m.nombre.trimmed();
            municipios.push_back(std::move(m));
        }
    }

    const QString sMunicipio = Msg(65) + QStringLiteral(": ");
    const long long nMunicipios = static_cast<long long>(municipios.size());
    for (long long p = 0; p < nMunicipios; ++p) {
        Municipio& mu = municipios[static_cast<size_t>(p)];
        const QString sNombre = sMunicipio + QString::number(mu.m.codmun) + QLatin1Char('-') + mu.nombre;
        ventana.Paso(sNombre);
        // Bar 1 follows the municipalities (p+1 of nMunicipios). Bar 2 is reset to zero for each
        // municipality and then follows its stations.
        modFunciones::FijarAvance(ventana, 1, p + 1, nMunicipios);
        ventana.Barra(2, 0);
        ventana.Porcentaje(2, QStringLiteral("0 %"));

        // The keys of all the municipality's stations are gathered first; each station is then
        // read with its own queries.
        std::vector<ClaveMesa> claves;
        if (const Recordset rs = bd.DameListaDeMesasMunicipio(nTipEle, mu.m.codmun, 0, QString(), QString(), QString(),
                                                              QString(), App().nIdioma)) {
            for (; !rs->EOF_(); rs->MoveNext())
                claves.push_back({static_cast<int>(rs->Int(QStringLiteral("DISMUN"))),
                                  rs->Text(QStringLiteral("CODSEC")), rs->Text(QStringLiteral("CODMES"))});
        }
        const long long nMesas = static_cast<long long>(claves.size());
        for (long long k = 0; k < nMesas; ++k) {
            const ClaveMesa& c = claves[static_cast<size_t>(k)];
            const QString sMesa = QString::number(c.dismun) + QLatin1Char('-') + c.codsec + QLatin1Char('-') + c.codmes;
            ventana.Paso(sNombre + sMesa);
            modFunciones::FijarAvance(ventana, 2, k + 1, nMesas);

            MesaExportada m;
            m.codpro = mu.m.codpro;
            m.codmun = mu.m.codmun;
            m.nommun = mu.m.nommun;
            m.mesa = sMesa;
            // Every column starts empty. A column with no row for this station stays empty, so the
            // sheet writes a blank cell instead of 0.
            m.votos.assign(d.candidaturas.size(), std::nullopt);
            if (const Recordset rs = bd.DameDatosCandidaturasEsc(0, nTipEle, nDisEle, mu.m.codmun, c.dismun, c.codsec,
                                                                 c.codmes, 1, 0, 0)) {
                for (; !rs->EOF_(); rs->MoveNext()) {
                    const auto i = columnas.find({static_cast<int>(rs->Int(QStringLiteral("CODPAR"))),
                                                  static_cast<int>(rs->Int(QStringLiteral("ORDCAN")))});
                    // Only the first row for a pair counts, and rows for candidatures missing from
                    // the header are dropped.
                    if (i != columnas.end() && !m.votos[i->second])
                        m.votos[i->second] = rs->Int(QStringLiteral("VOTPAR"));
                }
            }
            // Unlike the vote read, a missing recordset here aborts the whole read with DbError
            // kSinRegistroActual, which ExportarDatosEscrutinio shows through MostrarFallo.
            const Recordset rs = bd.DameDatosComunes(0, nTipEle, nDisEle, mu.m.codmun, c.dismun, c.codsec, c.codmes);
            if (!rs)
                throw platform::DbError(platform::errores::kSinRegistroActual,
                                        QStringLiteral("No hay datos de la mesa %1 del municipio %2.")
                                            .arg(sMesa, QString::number(mu.m.codmun)));
            m.cenele = rs->Int(QStringLiteral("CENELE"));
            m.certif = rs->Int(QStringLiteral("CERTIF"));
            m.cercor = rs->Int(QStringLiteral("CERCOR"));
            m.vottot = rs->Int(QStringLiteral("VOTTOT"));
            m.votele = rs->Int(QStringLiteral("VOTELE"));
            m.votint = rs->Int(QStringLiteral("VOTINT"));
            m.votnul = rs->Int(QStringLiteral("VOTNUL"));
            m.votbla = rs->Int(QStringLiteral("VOTBLA"));
            m.coderr = static_cast<int>(rs->Int(QStringLiteral("CODERR")));
            // Stations are appended municipality after municipality, in the same order as
            // d.municipios. The second sheet relies on this and on mu.m.mesas to find each
            // municipality's rows.
            d.mesas.push_back(std::move(m));
            ventana.Ceder();
        }
        // A municipality with no stations is still exported, with a count of 0.
        mu.m.mesas = static_cast<int>(nMesas);
        d.municipios.push_back(mu.m);
        ventana.Ceder();
    }
    return d;
}

// Each list gives the twelve headings of columns A to L, in column order.
TextosLibro DameTextosLibro() {
    TextosLibro t;
    t.hojaMesas = Msg(545);
    t.hojaMunicipios = Msg(56);
    t.total = Msg(556);
    t.formato = Msg(546);
    for (int n : {529, 530, 65, 68, 57, 531, 532, 534, 535, 536, 538, 539}) t.cabeceraMesas << Msg(n);
    for (int n : {529, 530, 65, 0, 57, 531, 533, 534, 601, 537, 538, 539}) t.cabeceraMunicipios << Msg(n);
    return t;
}

bool ExportarDatosEscrutinio(const QString& sLista) {
    EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    try {
        // A DbError while building the name shows the failure and returns false before the
        // destination chooser opens.
        const QString sCircunscripcion =
            a.nDisEleSel != 0 ? bd.DameNombreCircunscripcion(a.nTipEleSel, a.nDisEleSel) : QString();
        a.sFicheroExportacion = DameNombreLibro(a.sTipoDato, a.nDisEleSel, sCircunscripcion, bd.NombreProvincia);
    } catch (const platform::DbError& e) {
        MostrarFallo(e.numero(), e.descripcion());
        return false;
    }
    ElegirDestino();
    // An empty path means no destination was chosen, so nothing is read or written.
    if (a.sRutaExportacion.isEmpty()) return false;
    // Workbooks an export killed halfway left hidden, whatever their place.
    platform::BorrarTemporalesHuerfanos(a.sRutaDatos, [](const QString& nombre) {
        return nombre.startsWith(QLatin1String("DatosEscrutinio")) && nombre.endsWith(QLatin1String(".xlsx"));
    });

    IProgreso& ventana = modFunciones::VentanaCarga();
    try {
        // Opened inside the try, so the window is closed before any catch below shows its message.
        VentanaAbierta abierta(ventana);
        ventana.Titulo(Msg(540));
        for (int barra : {1, 2}) {
            ventana.Barra(barra, 0);
            ventana.Porcentaje(barra, QStringLiteral("0 %"));
        }
        ventana.Ceder();
        const DatosExportacion datos =
            LeerDatosExportacion(bd, a.nTipEleSel, a.nDisEleSel, a.nOrdenMunicipios, sLista, ventana);
        ventana.Paso(Msg(541) + QStringLiteral("..."));
        ventana.Ceder();
        // The workbook goes into the data folder, not into sRutaExportacion.
        GenerarLibroExcel(datos, DameTextosLibro(), a.sRutaDatos + a.sFicheroExportacion, ventana, AntesDeReemplazar());
        return true;
    } catch (const platform::WorkbookWriterError& e) {
        MostrarMensaje(a.sTituloAplicacion, e.descripcion(), QString(), QString(), modFunciones::kSoloAceptar,
                       modFunciones::kIconoError);
    } catch (const platform::DbError& e) {
        MostrarFallo(e.numero(), e.descripcion());
    } catch (const platform::FileError& e) {
        MostrarFallo(e.number(), e.description());
    } catch (const std::exception& e) {
        // The last catch takes any other std::exception and shows it as kErrorInterno. Throws not
        // derived from std::exception are not caught here.
        MostrarFallo(platform::errores::kErrorInterno, QString::fromUtf8(e.what()));
    }
    return false;
}

// Because ElegirDestino tests the function, passing an empty one brings back the dialog.
void FijarSelectorDestino(std::function<void()> selector) { Selector() = std::move(selector); }
void FijarAntesDeReemplazar(std::function<void(const QString&)> gancho) { AntesDeReemplazar() = std::move(gancho); }

}  // namespace modExcel
