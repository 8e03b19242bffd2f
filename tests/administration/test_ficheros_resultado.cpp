// The result-file set: its list, the writing of all eleven files with the load-progress
// window, the test for a complete folder, and one file by its stem.
#include "JuntaPrueba.h"

#include "administration/FicherosResultado.h"
#include "administration/frmAdministracion.h"
#include "datafiles/CargaDatos.h"
#include "shell/servicios/Textos.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace modFicherosDat;

// The eleven stems in the exact order the set is expected to hold them; the tests compare whole
// lists against it, so order counts as well as content.
const QStringList kStems = {"JCONTR", "JERROR", "JNOMMU", "JPARTI", "JCANDI", "JMESCO",
                            "JMESPA", "JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA"};

// Each test gets a fresh, opened JuntaPrueba, and TearDown closes every window and then runs the
// queued deferred deletions, because no event loop runs between tests to delete the screens built
// in one.
class ConjuntoFicheros : public ::testing::Test {
protected:
    void SetUp() override {
        junta = std::make_unique<JuntaPrueba>(10, 8);
        junta->Abrir();
    }
    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A folder holding the eleven files, each with the content given (empty by default).
    QString Completa(const QString& nombre, const QByteArray& contenido = {}) {
        // The trailing slash makes Ruta return a folder path, so a stem plus ".DAT" can be
        // appended to it directly.
        const QString carpeta = junta->Ruta(nombre + "/");
        for (const QString& s : kStems) EscribirFichero(carpeta + s + ".DAT", contenido);
        return carpeta;
    }
    std::unique_ptr<JuntaPrueba> junta;
};

TEST_F(ConjuntoFicheros, LaListaEsFijaYSeRehaceEntera) {
    // A stale list holding one real stem out of place and one foreign name; the rebuild must drop
    // "OTRO" and not keep "JTOTPA" first.
    App().aFicherosDat = {"JTOTPA", "OTRO"};
    RellenarListaFicheros();
    EXPECT_EQ(QStringList(App().aFicherosDat.begin(), App().aFicherosDat.end()), kStems);
}

TEST_F(ConjuntoFicheros, GenerarFicherosEscribeLosOnceConSusBarrasYLaPantallaEspera) {
    // A board to write: the generator's set loaded, and an old file of the same name.
    App().sRutaFicheros = junta->Generar("origen", {});
    ASSERT_TRUE(modCargaDatos::CargarFicheros());
    const QString destino = junta->Ruta("copia/");
    // The old JTOTCO.DAT must be overwritten, while notas.txt is not one of the eleven and must
    // survive untouched.
    EscribirFichero(destino + "JTOTCO.DAT", "antiguo");
    EscribirFichero(destino + "notas.txt", "se queda");
    App().sRutaFicheros = destino;

    frmAdministracion pantalla;
    VentanaRegistro* ventana = junta->carga.get();
    ventana->lineas.clear();
    int pasosEnEspera = 0;
    // A step counts only while the screen is disabled and a wait cursor is set, so a total of 11
    // shows that the screen stays locked through every file.
    ventana->alPaso = [&] { pasosEnEspera += !pantalla.isEnabled() && QApplication::overrideCursor(); };
    GenerarFicheros(&pantalla);

    EXPECT_EQ(pasosEnEspera, 11);
    for (const QString& s : kStems)
        EXPECT_EQ(LeerFichero(destino + s + ".DAT"), LeerFichero(junta->Ruta("origen/") + s + ".DAT"))
            << s.toStdString();
    EXPECT_EQ(LeerFichero(destino + "notas.txt"), "se queda");
    EXPECT_TRUE(pantalla.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_EQ(ventana->lineas.front(), "Abrir");
    EXPECT_EQ(ventana->lineas.back(), "Cerrar");
    EXPECT_FALSE(ventana->abierta);
    EXPECT_EQ(ventana->Lineas({"Titulo"}), QStringList{"Titulo: " + Msg(557)});
    QStringList pasos;
    for (const QString& s : kStems) pasos << "Paso: " + modFunciones::DameDescripcionFichero(s, 3);
    EXPECT_EQ(ventana->Lineas({"Paso"}), pasos);
    QStringList barras, etiquetas;
    // The bar values are 100·k/11 rounded (k = 6 gives 54.5, so 55), while the labels below show
    // it truncated (54); the first label is "0%" and the later ones "N %".
    for (int v : {0, 9, 18, 27, 36, 45, 55, 64, 73, 82, 91, 100}) barras << QStringLiteral("Barra2: %1").arg(v);
    etiquetas << "Porcentaje2: 0%";
    for (int v : {9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 100}) etiquetas << QStringLiteral("Porcentaje2: %1 %").arg(v);
    EXPECT_EQ(ventana->Lineas({"Barra2"}), barras);
    EXPECT_EQ(ventana->Lineas({"Porcentaje2"}), etiquetas);
    // Each file starts its own bar from nothing.
    EXPECT_EQ(ventana->Lineas({"Porcentaje1: 0%"}).size(), 11);
}

TEST_F(ConjuntoFicheros, FaltanFicherosMiraSoloQueEstenLosOnce) {
    struct Caso {
        const char* nombre;
        std::function<QString()> preparar;
        bool faltan;
    };
    // Only presence counts: an empty file is enough, lowercase names are found, and a folder, a
    // name without ".DAT", a missing folder or no folder at all each count as missing.
    const Caso casos[] = {
        {"los once, uno vacío",
         [&] {
             const QString c = Completa("completa", "x");
             // One file is emptied to show that its content is never checked.
             EscribirFichero(c + "JMESPA.DAT", "");
             return c;
         },
         false},
        {"sin JTOTPA.DAT",
         [&] {
             const QString c = Completa("sin_jtotpa");
             QFile::remove(c + "JTOTPA.DAT");
             return c;
         },
         true},
        {"sin JTOTCO.DAT",
         [&] {
             const QString c = Completa("sin_jtotco");
             QFile::remove(c + "JTOTCO.DAT");
             return c;
         },
         true},
        {"nombres en minúsculas",
         [&] {
             const QString c = junta->Ruta("minusculas/");
             for (const QString& s : kStems) EscribirFichero(c + s.toLower() + ".dat", "x");
             return c;
         },
         false},
        {"una carpeta con el nombre de un fichero",
         [&] {
             const QString c = Completa("con_carpeta");
             QFile::remove(c + "JCANDI.DAT");
             // A directory standing where JCANDI.DAT should be must still count as a missing file.
             QDir().mkpath(c + "JCANDI.DAT");
             return c;
         },
         true},
        {"los nombres sin extensión",
         [&] {
             const QString c = junta->Ruta("sin_extension/");
             for (const QString& s : kStems) EscribirFichero(c + s, "x");
             return c;
         },
         true},
        {"una carpeta que no existe", [&] { return junta->Ruta("no_existe/"); }, true},
        {"ninguna carpeta", [] { return QString(); }, true},
    };
    for (const Caso& c : casos) EXPECT_EQ(FaltanFicheros(c.preparar()), c.faltan) << c.nombre;
}

TEST_F(ConjuntoFicheros, UnNombreQueNoEsUnaRaizExactaNoHaceNada) {
    App().sRutaFicheros = junta->Generar("origen", {});
    ASSERT_TRUE(modCargaDatos::CargarFicheros());
    // A dump of the board taken before the calls, to prove that no bad name writes to it or reads
    // into it.
    const QString antes = Volcado(junta->base());
    App().sRutaFicheros = junta->Ruta("vacia/");
    // An empty target folder, so any file written by mistake shows up in the entry list.
    QDir().mkpath(App().sRutaFicheros);

    for (const char* nombre : {"jcontr", "JCONTR.DAT", " JCONTR", "JACTA", ""}) {
        SCOPED_TRACE(nombre);
        GenerarFichero(nombre);
        EXPECT_TRUE(QDir(App().sRutaFicheros).entryList(QDir::Files).isEmpty());
        // With an unknown name, CargarFichero must leave bError exactly as it found it: neither
        // set from false nor cleared from true.
        for (bool bandera : {false, true}) {
            bool bError = bandera;
            CargarFichero(nombre, bError);
            EXPECT_EQ(bError, bandera);
        }
    }
    EXPECT_EQ(Volcado(junta->base()), antes);
    EXPECT_TRUE(junta->mensajes().empty());

    // The exact stem does write and read.
    GenerarFichero("JPARTI");
    EXPECT_EQ(LeerFichero(App().sRutaFicheros + "JPARTI.DAT"), LeerFichero(junta->Ruta("origen/JPARTI.DAT")));
    // bError starts true, so a successful load is seen to clear it.
    bool bError = true;
    CargarFichero("JPARTI", bError);
    EXPECT_FALSE(bError);
}

}  // namespace
