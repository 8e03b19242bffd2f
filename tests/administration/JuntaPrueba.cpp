/*
 * Prepares a board's data root for tests, then rewrites its result files and reads back its
 * tables. The constructor points the App() paths at the scratch folder and either copies the
 * Sevilla demo, or copies the empty database and writes a settings file; Abrir then opens that
 * database as the working object. Result files are handled as CR LF records whose fields Sitio
 * locates by summing widths, and every field helper goes through it. Filas sorts rows on all
 * columns so dumps compare whatever the row order.
 */
#include "JuntaPrueba.h"

#include "datafiles/Formato.h"
#include "shell/pantallas/frmMensaje.h"
#include "shell/pantallas/modPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <stdexcept>

// Each line is taken at most once, however many prefixes it matches, and the lines keep their
// recorded order.
QStringList VentanaRegistro::Lineas(const QStringList& prefijos) const {
    QStringList r;
    for (const QString& l : lineas)
        for (const QString& p : prefijos)
            if (l.startsWith(p)) {
                r << l;
                break;
            }
    return r;
}

JuntaPrueba::JuntaPrueba(int comunidad, int provincia) : JuntaPrueba(false, comunidad, provincia) {}

std::unique_ptr<JuntaPrueba> JuntaPrueba::Sevilla() {
    return std::unique_ptr<JuntaPrueba>(new JuntaPrueba(true, 1, 41));
}

// The paths are set before any copy, so the settings file below lands at a.sFicheroIni.
JuntaPrueba::JuntaPrueba(bool sevilla, int comunidad, int provincia) {
    EstadoAplicacion& a = App();
    a.dialogoMensaje = dialogo_;
    a.frmCarga = carga;
    a.bSoloConsulta = false;
    a.sRutaRaiz = entorno.carpeta();
    a.sRutaDatos = a.sRutaRaiz + "Datos/";
    a.sRutaBackup = a.sRutaRaiz + "Backup/";
    a.sRutaImagenes = CarpetaAplicacionConstruida() + "Img/";
    a.sFicheroIni = a.sRutaRaiz + "Quelmar.Ini";
    if (sevilla) {
        a.sFicheroBaseDatos = entorno.CopiarDemoSevilla();
    } else {
        a.sFicheroBaseDatos = entorno.CopiarBaseVacia();
        // With comunidad 1 and provincia 41 this writes "[COMUNIDAD] Actual=1", "[CIRCUNSCRIPCION]
        // Actual=41" and "[PROVINCIAS] 41={ACC}", each on its own CR LF line, in Latin-1.
        EscribirFichero(a.sFicheroIni, QStringLiteral("[COMUNIDAD]\r\nActual=%1\r\n[CIRCUNSCRIPCION]\r\nActual=%2\r\n"
                                                      "[PROVINCIAS]\r\n%2={ACC}\r\n")
                                           .arg(comunidad)
                                           .arg(provincia)
                                           .toLatin1());
    }
}

clsBaseDatos& JuntaPrueba::Abrir() {
    auto bd = std::make_shared<clsBaseDatos>();
    // The object is stored in App() before opening, so bd() reaches it even when the open fails
    // and this throws.
    App().oBaseDatos = bd;
    if (bd->AbrirBase(App().sFicheroBaseDatos, false, false) != 0) throw std::runtime_error("no se abre la base");
    // A database without a board has Provincia 0, and the settings file's province is used in its
    // place.
    if (bd->Provincia == 0) bd->Provincia = bd->ProvinciaINI();
    if (bd->HayDatosCargados()) App().sTipoDato = bd->TipoDato();
    modPrincipal::AplicarAspectoComunidad();
    return *bd;
}

QString JuntaPrueba::Generar(const QString& carpeta, generador::ProvinciaSintetica p) {
    // The trailing "/" lets callers append file names to the returned folder directly.
    const QString ruta = Ruta(carpeta + "/");
    QDir().mkpath(ruta);
    generador::GenerarProvincia(ruta, p);
    return ruta;
}

QString JuntaPrueba::CopiarDemo(const QString& carpeta) {
    const QString ruta = Ruta(carpeta + "/");
    QDir().mkpath(ruta);
    const QString origen = CarpetaFuentes() + "data/demo/";
    // Only the .DAT files are copied, and QFile::copy refuses to overwrite, so a folder that
    // already holds them throws.
    for (const QString& f : QDir(origen).entryList({"*.DAT"}, QDir::Files))
        if (!QFile::copy(origen + f, ruta + f)) throw std::runtime_error("no se copia la demostración");
    return ruta;
}

// --- Result files -------------------------------------------------------------------------

QByteArray LeerFichero(const QString& ruta) {
    QFile f(ruta);
    // A missing or unreadable file reads as a marker text rather than as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void EscribirFichero(const QString& ruta, const QByteArray& datos) {
    // The parent folder is created first, so a result file can be written into a new folder.
    QDir().mkpath(ruta.left(ruta.lastIndexOf('/')));
    QFile f(ruta);
    // A short write throws just as a failed open does.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(datos) != datos.size())
        throw std::runtime_error("no se puede escribir " + ruta.toStdString());
}

namespace {

const modCargaDatos::FicheroResultados& Fichero(const char* tabla) {
    const auto* f = modCargaDatos::BuscarFichero(QLatin1String(tabla));
    if (!f) throw std::logic_error("tabla desconocida");
    return *f;
}

// Offsets accumulate: with widths 2, 3 and 5, the third field gives {5, 5}.
std::pair<int, int> Sitio(const char* tabla, const char* campo) {
    int desde = 0;
    for (const modCargaDatos::Campo& c : Fichero(tabla).campos) {
        if (QLatin1String(c.nombre) == QLatin1String(campo)) return {desde, c.ancho};
        desde += c.ancho;
    }
    throw std::logic_error(std::string("campo desconocido ") + campo);
}

}  // namespace

QList<QByteArray> Registros(const QString& carpeta, const char* tabla) {
    QList<QByteArray> r;
    // Splitting on LF and dropping the CR leaves empty lines for the doubled end, and those are
    // skipped. A missing file comes back as one record, the marker text.
    for (const QByteArray& l : LeerFichero(carpeta + tabla + ".DAT").split('\n')) {
        QByteArray linea = l;
        if (linea.endsWith('\r')) linea.chop(1);
        if (!linea.isEmpty()) r << linea;
    }
    return r;
}

void EscribirRegistros(const QString& carpeta, const char* tabla, const QList<QByteArray>& registros) {
    QByteArray datos;
    for (const QByteArray& r : registros) datos += r + "\r\n";
    // An empty list writes an empty file, without the doubled end.
    if (!datos.isEmpty()) datos += "\r\n";  // the writers' doubled end
    EscribirFichero(carpeta + tabla + ".DAT", datos);
}

bool Comprimir(const QString& origen, const QString& destino, const QString& cabecera) {
    QTemporaryDir tmp;
    // gzip -N records the copy's name in its header, which is why the file is copied under
    // cabecera. The temporary folder goes when this returns.
    if (!QFile::copy(origen, tmp.path() + "/" + cabecera)) return false;
    QProcess gzip;
    gzip.setWorkingDirectory(tmp.path());
    gzip.setStandardOutputFile(destino);
    gzip.start("gzip", {"-N", "-c", cabecera});
    return gzip.waitForFinished() && gzip.exitStatus() == QProcess::NormalExit && gzip.exitCode() == 0;
}

QByteArray Campo(const QByteArray& registro, const char* tabla, const char* campo) {
    const auto [desde, ancho] = Sitio(tabla, campo);
    return registro.mid(desde, ancho);
}

QByteArray ConCampo(QByteArray registro, const char* tabla, const char* campo, const QByteArray& texto) {
    const auto [desde, ancho] = Sitio(tabla, campo);
    // The text is padded or cut to the width, so the record keeps its length: width 5 turns "AB"
    // into "AB   " and "ABCDEFG" into "ABCDE".
    registro.replace(desde, ancho, texto.leftJustified(ancho, ' ', true));
    return registro;
}

void Parchear(const QString& carpeta, const char* tabla, const char* campo, const QByteArray& texto,
              const std::function<bool(const QByteArray&)>& cual) {
    QList<QByteArray> r = Registros(carpeta, tabla);
    for (QByteArray& x : r)
        if (!cual || cual(x)) x = ConCampo(x, tabla, campo, texto);
    EscribirRegistros(carpeta, tabla, r);
}

void Filtrar(const QString& carpeta, const char* tabla, const std::function<bool(const QByteArray&)>& cual) {
    QList<QByteArray> r;
    for (const QByteArray& x : Registros(carpeta, tabla))
        if (cual(x)) r << x;
    EscribirRegistros(carpeta, tabla, r);
}

// --- Database content ---------------------------------------------------------------------

QStringList Filas(const QString& base, const QString& tabla) {
    auto db = platform::Database::Open(base, false, true);
    // LIMIT 0 fetches only the column names. That recordset is released before the sorted query
    // runs.
    auto columnas = db->OpenRecordset("SELECT * FROM " + tabla + " LIMIT 0", platform::TipoRecordset::ForwardOnly);
    QStringList nombres;
    for (int i = 0; i < columnas->FieldCount(); ++i) nombres << '"' + columnas->FieldName(i) + '"';
    columnas.reset();
    QStringList filas;
    // Ordering by every quoted column makes the output independent of storage order. A NULL prints
    // as the text NULL.
    auto rs = db->OpenRecordset("SELECT * FROM " + tabla + " ORDER BY " + nombres.join(", "),
                                platform::TipoRecordset::ForwardOnly);
    for (; !rs->EOF_(); rs->MoveNext()) {
        QStringList valores;
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const QVariant v = rs->Field(i);
            valores << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        filas << valores.join('|');
    }
    return filas;
}

QString Volcado(const QString& base) {
    QString texto;
    for (const char* t : {"JCONTR", "JERROR", "JNOMMU", "JPARTI", "JCANDI", "JMESCO", "JMESPA", "JMUNCO", "JMUNPA",
                          "JTOTCO", "JTOTPA", "JACTA", "JMIEMBROSACTA", "JCOCIEN"})
        texto += QStringLiteral("== %1\n").arg(t) + Filas(base, t).join('\n') + '\n';
    return texto;
}

QVariant Valor(const QString& base, const QString& sql, const platform::Parametros& p) {
    return platform::Database::Open(base, false, true)->Scalar(sql, p);
}

void GuardarMensaje(const MensajeMostrado& m, const QString& fichero) {
    EstadoAplicacion& a = App();
    // The dialog reads its request from the globals, where the answer has replaced the buttons.
    const int respuesta = a.nMsgRespuesta;
    a.sMsgTitulo = m.titulo;
    a.sMsgLinea1 = m.linea1;
    a.sMsgLinea2 = m.linea2;
    a.sMsgLinea3 = m.linea3;
    a.nMsgRespuesta = m.botones;
    a.nMsgIcono = m.icono;
    a.nMsgModo = m.modo;
    modPrincipal::FijarCarpetaAplicacion(CarpetaAplicacionConstruida());
    {
        frmMensaje f;
        f.show();
        const QString carpeta = QCoreApplication::applicationDirPath() + "/../artefactos/";
        QDir().mkpath(carpeta);
        f.grab().save(carpeta + fichero);
    }
    modPrincipal::FijarCarpetaAplicacion({});
    a.nMsgRespuesta = respuesta;
}
