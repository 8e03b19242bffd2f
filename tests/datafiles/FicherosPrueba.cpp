/*
 * Sets up and tears down a fixture around a fresh copy of the empty database, with the board
 * codes, message texts, loader state and progress window that the loaders read through App().
 * Tests first call Carpeta and Generar, which write a synthetic province and point sRutaFicheros
 * at it. Parchear and CampoEscrito use Posicion to edit or read single fields of fixed-width
 * records in place. Volcado, Valor and Columna read the database back so tests can compare before
 * and after a load.
 */
#include "FicherosPrueba.h"

#include <stdexcept>

using namespace modCargaDatos;

void FicherosPrueba::SetUp() {
    entorno = std::make_unique<EntornoPrueba>();
    App().bSoloConsulta = true;  // no settings file needed
    App().nIdioma = 1;
    // The ini path points into the scratch folder, so nothing outside it is read or written.
    App().sFicheroIni = entorno->carpeta() + "Quelmar.Ini";
    const QString ruta = entorno->CopiarBaseVacia();
    App().oBaseDatos = std::make_shared<clsBaseDatos>();
    // Every later helper goes through bd(), so a database that fails to open stops the test here.
    ASSERT_EQ(bd().AbrirBase(ruta, false, false), 0);
    // The board as its identification leaves it before a restore.
    bd().Comunidad = kComunidad;
    bd().Provincia = kProvincia;
    // Each message the tests expect is set to show its own number in angle brackets, so an
    // expected text such as "<9>JMUNPA\r" names the messages by number.
    for (int n : {1, 9, 10, 43, 44, 414, 558, 559, 609, 610})
        App().aMensajes[static_cast<size_t>(n)] = QStringLiteral("<%1>").arg(n);
    // Loader state is global and survives between tests, so it is reset both here and in TearDown.
    Estado() = EstadoFicheros();
    ventana = std::make_shared<VentanaRegistro>();
    // Routes the loaders' progress calls into ventana, where tests read bars, percentages and
    // yields.
    App().frmCarga = ventana;
}

void FicherosPrueba::TearDown() {
    Estado() = EstadoFicheros();
    entorno.reset();
}

QString FicherosPrueba::Carpeta(const QString& nombre) const {
    const QString c = entorno->carpeta() + nombre + "/";
    // mkpath also succeeds when the folder exists, so a name can be reused.
    QDir().mkpath(c);
    return c;
}

std::map<QString, int> FicherosPrueba::Generar(const QString& carpeta, generador::ProvinciaSintetica p) {
    p.comunidad = kComunidad;
    p.provincia = kProvincia;
    App().sRutaFicheros = carpeta;
    return generador::GenerarProvincia(carpeta, p);
}

QString FicherosPrueba::Volcado() {
    QStringList tablas;
    // The exchange tables come from Ficheros() in that list's order, followed by the two record
    // tables, so two dumps compare row by row.
    for (const FicheroResultados& f : Ficheros()) tablas << QLatin1String(f.tabla);
    tablas << "JACTA"
           << "JMIEMBROSACTA";
    QStringList lineas;
    for (const QString& t : tablas) {
        auto rs = bd().Motor()->OpenRecordset("SELECT * FROM " + t + " ORDER BY rowid", TipoRecordset::ForwardOnly);
        for (; !rs->EOF_(); rs->MoveNext()) {
            QStringList campos{t};
            for (int i = 0; i < rs->FieldCount(); ++i)
                campos << (rs->Field(i).isNull() ? QStringLiteral("null") : rs->Field(i).toString());
            lineas << campos.join('|');
        }
    }
    return lineas.join('\n');
}

QVariant FicherosPrueba::Valor(const QString& sql, const platform::Parametros& p) {
    return bd().Motor()->Scalar(sql, p);
}

QString FicherosPrueba::Columna(const QString& tabla, const QString& columna) {
    auto rs = bd().Motor()->OpenRecordset("SELECT " + columna + " FROM " + tabla + " ORDER BY rowid",
                                          TipoRecordset::ForwardOnly);
    QStringList r;
    for (; !rs->EOF_(); rs->MoveNext()) r << rs->Field(0).toString();
    return r.join('|');
}

QByteArray FicherosPrueba::Leer(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("no se puede leer " + ruta.toStdString());
    return f.readAll();
}

void FicherosPrueba::EscribirBytes(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    // A short write counts as a failure, as does a failed open.
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size())
        throw std::runtime_error("no se puede escribir " + ruta.toStdString());
}

namespace {

// Byte position in the file and width of a field of record fila.
std::pair<qsizetype, int> Posicion(const FicheroResultados& f, int fila, const char* campo) {
    int desde = 0;
    for (const Campo& c : f.campos) {
        // Offset is whole records before fila, each followed by a two-byte line end, plus the
        // widths of earlier fields; with longitud 10, fila 3 and a field after 4 bytes of others,
        // it is 2*12+4 = 28.
        if (QLatin1String(c.nombre) == QLatin1String(campo)) return {(fila - 1) * (f.longitud + 2) + desde, c.ancho};
        desde += c.ancho;
    }
    // An unknown field name throws instead of returning a position.
    throw std::logic_error(std::string("campo desconocido ") + campo);
}

}  // namespace

void FicherosPrueba::Parchear(const QString& carpeta, const char* tabla, int fila, const char* campo,
                              const QByteArray& texto) {
    const FicheroResultados& f = *BuscarFichero(QLatin1String(tabla));
    const auto [desde, ancho] = Posicion(f, fila, campo);
    // The patch must be exactly the field's width, so the record length and every later offset
    // stay the same.
    if (texto.size() != ancho) throw std::logic_error(std::string("ancho erróneo para ") + campo);
    const QString ruta = carpeta + f.Nombre();
    QByteArray datos = Leer(ruta);
    // replace with equal lengths overwrites in place without shifting the rest of the file.
    datos.replace(desde, texto.size(), texto);
    EscribirBytes(ruta, datos);
}

QByteArray FicherosPrueba::CampoEscrito(const QString& carpeta, const char* tabla, int fila, const char* campo) {
    const FicheroResultados& f = *BuscarFichero(QLatin1String(tabla));
    const auto [desde, ancho] = Posicion(f, fila, campo);
    return Leer(carpeta + f.Nombre()).mid(desde, ancho);
}

void FicherosPrueba::GenerarTodos(const QString& carpeta) {
    App().sRutaFicheros = carpeta;
    LoteFicheros lote;
    // The eleven generators run in this order while lote exists; the set's outcome is what
    // lote.Confirmar returns.
    for (auto generar : {GenerarJCONTR, GenerarJERROR, GenerarJNOMMU, GenerarJPARTI, GenerarJCANDI, GenerarJMESCO,
                         GenerarJMESPA, GenerarJMUNCO, GenerarJMUNPA, GenerarJTOTCO, GenerarJTOTPA})
        generar();
    QString error;
    // On failure the error text filled in by Confirmar is shown with the assertion.
    ASSERT_TRUE(lote.Confirmar(&error)) << error.toStdString();
}
