/*
 * Sets up what each test needs around the application state. EntornoPrueba resets that state,
 * installs a dialog that records messages and answers from a queue, and turns program termination
 * into an exception; nested environments share one reset of the seams. Helpers copy the empty
 * database or a demonstration set into the environment's folder and build paths from environment
 * variables. Two more helpers alter an SQLite database so that an index or a table no longer
 * matches its schema.
 */
#include "support/Soporte.h"

#include "platform/Costuras.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

void DialogoRegistro::Mostrar() {
    EstadoAplicacion& a = App();
    mensajes.push_back({a.sMsgTitulo, a.sMsgLinea1, a.sMsgLinea2, a.sMsgLinea3, a.nMsgRespuesta, a.nMsgIcono,
                        a.nMsgModo, a.bMsgIntroCancela});
    bool aceptar = true;
    // Answers are taken in order, and once the queue is empty every message is accepted. The reply
    // is 1 when accepted and 2 otherwise.
    if (!respuestas.empty()) {
        aceptar = respuestas.front();
        respuestas.pop_front();
    }
    a.nMsgRespuesta = aceptar ? 1 : 2;
}

namespace {
// Environments alive: one inside another (a fixture's and its data root's) leaves the seams
// to the outermost, so that what the fixture installed stays.
int gEntornos = 0;
}  // namespace

EntornoPrueba::EntornoPrueba() : dialogo_(std::make_shared<DialogoRegistro>()) {
    ReiniciarApp();
    if (gEntornos++ == 0) platform::RestablecerCosturas();
    App().dialogoMensaje = dialogo_;
    // Ending the program throws ProgramaTerminado with the code, which a test can catch.
    App().terminar = [](int codigo) { throw ProgramaTerminado{codigo}; };
}

EntornoPrueba::~EntornoPrueba() {
    ReiniciarApp();
    if (--gEntornos == 0) platform::RestablecerCosturas();
}

QString EntornoPrueba::CopiarBaseVacia(const QString& subcarpeta) const {
    QString destino = carpeta() + subcarpeta;
    QDir().mkpath(destino);
    destino += "ESCRUTINIO.MDB";
    // Removed first, since QFile::copy does not overwrite. Write permission is added afterwards
    // because the copy keeps the source's permissions.
    QFile::remove(destino);
    if (!QFile::copy(CarpetaAplicacionConstruida() + "BaseVacia/ESCRUTINIO.MDB", destino))
        throw std::runtime_error("no se puede copiar la base vacía");
    QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner);
    return destino;
}

QString EntornoPrueba::CopiarDemoSevilla() const { return CopiarDemo(qEnvironmentVariable("ESCRUTINIO_DEMO") + "/"); }

QString EntornoPrueba::CopiarDemoAndalucia() const {
    return CopiarDemo(qEnvironmentVariable("ESCRUTINIO_DEMO_ANDALUCIA") + "/");
}

QString EntornoPrueba::CopiarDemo(const QString& origen) const {
    QDir().mkpath(carpeta() + "Datos");
    for (const char* f : {"Quelmar.Ini", "Datos/ESCRUTINIO.MDB"}) {
        const QString destino = carpeta() + f;
        QFile::remove(destino);
        if (!QFile::copy(origen + f, destino)) throw std::runtime_error("no se puede copiar la junta de demostración");
        QFile::setPermissions(destino, QFile::permissions(destino) | QFileDevice::WriteOwner);
    }
    return carpeta() + "Datos/ESCRUTINIO.MDB";
}

QString CarpetaAplicacionConstruida() { return qEnvironmentVariable("ESCRUTINIO_APPDIR") + "/"; }

QString CarpetaFuentes() { return qEnvironmentVariable("ESCRUTINIO_SOURCE_DIR") + "/"; }

void QuitarFilasDelIndice(const QString& base, const QString& indice, const QString& condicion) {
    auto db = platform::Database::Open(base, false, false);
    const QString definicion =
        db->Scalar("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?", {indice}).toString();
    if (definicion.isEmpty()) throw std::runtime_error("no such index: " + indice.toStdString());
    // The index is rebuilt as a partial one that holds only rows meeting condicion, and the stored
    // definition is then set back to the full one, so the schema promises rows the index lacks.
    // For example, "CREATE INDEX i ON t(a)" with "a > 5" keeps only rows where a is above 5.
    db->ExecuteScript("DROP INDEX " + platform::CitarIdentificador(indice) + "; " + definicion + " WHERE " + condicion);
    db->ExecuteScript("PRAGMA writable_schema = ON");
    db->Execute("UPDATE sqlite_master SET sql = ? WHERE type = 'index' AND name = ?", {definicion, indice});
    db->ExecuteScript("PRAGMA writable_schema = OFF");
}

void DanarTabla(const QString& base, const QString& tabla) {
    qint64 raiz = 0, pagina = 0;
    {
        auto db = platform::Database::Open(base, false, true);
        raiz = db->Scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {tabla}).toLongLong();
        pagina = db->Scalar("PRAGMA page_size").toLongLong();
    }
    // The block above closes the connection before the file is written. Pages count from 1, so
    // root page 3 of 4096 bytes starts at offset 8192. Any root page below 2 is refused, among
    // them page 1, which starts with the file header.
    QFile f(base);
    if (raiz < 2 || !f.open(QIODevice::ReadWrite) || !f.seek((raiz - 1) * pagina) ||
        f.write(QByteArray(1, '\x07')) != 1)
        throw std::runtime_error("cannot damage " + tabla.toStdString() + " in " + base.toStdString());
}
