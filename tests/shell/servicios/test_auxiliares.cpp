/*
 * Tests the shell's helpers: month lengths, date and time parsing, the confirmation file,
 * preparing record files from templates, validation and error dialogs, the CD-recording check, and
 * running external programs with wildcards, output files and a time limit. The fixture gives each
 * test a fresh clsBaseDatos and places the data, template and record folders inside the
 * environment's folder, creating only the data folder. Message n reads "m" followed by n, so each
 * expected text shows which message number was used. Dialogs are recorded by entorno.dialogo() and
 * answered from its queued respuestas.
 */
#include "database/clsBaseDatos.h"
#include "platform/Procesos.h"
#include "platform/Sistema.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Mensajes.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace modFunciones;

namespace {

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    // "<no existe>" tells a missing file apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    // An ASSERT in a void helper stops only the helper, not the calling test.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datos);
}

class Auxiliares : public ::testing::Test {
protected:
    void SetUp() override {
        App().oBaseDatos = std::make_shared<clsBaseDatos>();
        App().sRutaDatos = entorno.carpeta() + "Datos/";
        App().sRutaPlantillas = entorno.carpeta() + "Plantillas/";
        App().sRutaActas = entorno.carpeta() + "Actas/";
        App().sRutaFicheros = entorno.carpeta();
        QDir().mkpath(App().sRutaDatos);
        for (int n = 1; n <= 1000; ++n) App().aMensajes[static_cast<size_t>(n)] = QString("m%1").arg(n);
    }
    const std::vector<MensajeMostrado>& mensajes() { return entorno.dialogo().mensajes; }
    EntornoPrueba entorno;
};

TEST(DiasDelMes, CalendarioGregoriano) {
    struct Caso {
        int mes, anio, dias;
    };
    // 2100 and 1900 are not leap years, being centuries not divisible by 400, while 2000 is.
    const Caso casos[] = {{2, 2012, 29}, {2, 2011, 28}, {2, 2100, 28}, {2, 2000, 29}, {2, 1900, 28},
                          {1, 2011, 31}, {4, 2011, 30}, {9, 2011, 30}, {12, 2011, 31}};
    for (const Caso& c : casos) EXPECT_EQ(DiasDelMes(c.mes, c.anio), c.dias) << c.mes << "/" << c.anio;
    EXPECT_THROW(DiasDelMes(0, 2011), std::out_of_range);
    EXPECT_THROW(DiasDelMes(13, 2011), std::out_of_range);
}

TEST(EsFecha, FormasDeFechaYHora) {
    // Accepted: day, month and year with slashes, hyphens or dots, two-digit years, ISO order and
    // surrounding blanks, and times as H:MM, HH:MM or HH:MM:SS.
    for (const char* si : {"03/06/2011", "3/6/2011", "3-6-11", "29.02.2012", "2011-06-03", " 31/12/1999 ", "00:00",
                           "09:05", "9:05", "23:59", "10:30:15"})
        EXPECT_TRUE(EsFecha(si)) << si;
    for (const char* no :
         {"",           "abc",     "29/02/2011", "29/02/2100", "31/04/2011", "0/1/2011", "1/13/2011", "3/6",
          "03/06-2011", "3/6/201", ":",          "24:00",      "25:99",      "10:75",    "10:3",      "1:3",
          "10:30:60",   "123:00",  "10:",        ":30",        "1_:30",      "12:3_",    "__:__"})
        EXPECT_FALSE(EsFecha(no)) << no;
}

TEST_F(Auxiliares, FicheroDeConfirmacionSustituyeAlAnteriorEntero) {
    App().oBaseDatos->Provincia = 8;
    App().oBaseDatos->Zona = 0;
    // A fixed clock makes the stamp predictable.
    platform::FijarReloj([] { return QDateTime(QDate(2011, 6, 3), QTime(9, 5, 7)); });
    // The name is P, the province as two digits and the zone as two digits: province 8 with zone 0
    // gives P0800.DAT.
    const QString ruta = App().sRutaDatos + "P0800.DAT";
    Escribir(ruta, QByteArray(40, 'X'));

    EXPECT_EQ(CrearFicheroConfirmacion(), "20110603090507");
    // The stamp is written as yyyyMMddhhmmss plus CRLF, and the 40 earlier bytes are gone rather
    // than partly overwritten.
    EXPECT_EQ(Leer(ruta), QByteArray("20110603090507\r\n"));

    App().oBaseDatos->Provincia = 41;
    App().oBaseDatos->Zona = 12;
    CrearFicheroConfirmacion();
    // Province 41 with zone 12 gives P4112.DAT.
    EXPECT_EQ(Leer(App().sRutaDatos + "P4112.DAT"), QByteArray("20110603090507\r\n"));
}

TEST_F(Auxiliares, FicheroDeConfirmacionSinCarpetaEsUnError) {
    App().sRutaDatos = entorno.carpeta() + "NoExiste/";
    // A missing data folder throws; it is not created.
    EXPECT_THROW(CrearFicheroConfirmacion(), std::runtime_error);
}

TEST_F(Auxiliares, ActaDesdeSuPlantilla) {
    // A missing template is refused, and the records folder is not created.
    EXPECT_EQ(PrepararPlantillaActa("Acta.xlsx", "NoExiste.xlsx"), "");
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, "Creación de Actas");
    EXPECT_EQ(mensajes()[0].linea1, "No está definida la Plantilla para generar el Acta indicada.");
    EXPECT_EQ(mensajes()[0].icono, kIconoAviso);
    EXPECT_FALSE(QDir(App().sRutaActas).exists());

    // The record's place, the folder made; nothing under the record's name until it is whole.
    QDir().mkpath(App().sRutaPlantillas);
    Escribir(App().sRutaPlantillas + "Plantilla.xlsx", "plantilla");
    const QString acta = PrepararPlantillaActa("Acta de escrutinio.xlsx", "Plantilla.xlsx");
    EXPECT_EQ(acta, App().sRutaActas + "Acta de escrutinio.xlsx");
    EXPECT_TRUE(QDir(App().sRutaActas).exists());
    EXPECT_FALSE(QFileInfo::exists(acta));

    // A record already filled stays as it is, and becomes writable.
    Escribir(acta, "acta rellena");
    // The record is made read-only here to show that preparing it again leaves it writable for the
    // owner.
    QFile::setPermissions(acta, QFileDevice::ReadOwner);
    EXPECT_EQ(PrepararPlantillaActa("Acta de escrutinio.xlsx", "Plantilla.xlsx"), acta);
    EXPECT_EQ(Leer(acta), "acta rellena");
    EXPECT_TRUE(QFile::permissions(acta) & QFileDevice::WriteOwner);

    // Template and record are found whatever the case of their names.
    EXPECT_EQ(PrepararPlantillaActa("ACTA DE ESCRUTINIO.XLSX", "plantilla.XLSX"), acta);
    EXPECT_EQ(Leer(acta), "acta rellena");
    EXPECT_EQ(PrepararPlantillaActa("Otra.xlsx", "PLANTILLA.xlsx"), App().sRutaActas + "Otra.xlsx");
    // Only the earlier missing-template warning was recorded: none of the later calls showed a
    // dialog.
    EXPECT_EQ(mensajes().size(), 1u);
}

TEST_F(Auxiliares, MensajesDeValidacion) {
    // Automatic validation still shows the dialog: each of the five calls records one message.
    App().bValidacionAutomatica = true;
    EXPECT_TRUE(DameTextoErrorValidacion(1, 1, 0));
    App().bValidacionAutomatica = false;
    entorno.dialogo().respuestas = {false};
    // The second argument chooses the kind: 1 is an error with only Aceptar, and 2 is a warning
    // whose result follows the answer, here false.
    EXPECT_FALSE(DameTextoErrorValidacion(3, 2, 0));
    DameTextoErrorValidacion(6, 1, 2);
    DameTextoErrorValidacion(6, 1, 0);
    DameTextoErrorValidacion(7, 1, 0);

    ASSERT_EQ(mensajes().size(), 5u);
    EXPECT_EQ(mensajes()[0].titulo, "m44");
    EXPECT_EQ(mensajes()[0].linea1, "m46\rERROR-01: ");
    EXPECT_EQ(mensajes()[0].linea2, "m241");
    EXPECT_EQ(mensajes()[0].botones, kSoloAceptar);
    EXPECT_EQ(mensajes()[0].icono, kIconoError);
    // A warning the user may pass over.
    EXPECT_EQ(mensajes()[1].linea1, "m47\rERROR-03: ");
    EXPECT_EQ(mensajes()[1].linea2, "m243");
    EXPECT_EQ(mensajes()[1].botones, kAceptarCancelar);
    EXPECT_EQ(mensajes()[1].icono, kIconoAviso);
    EXPECT_EQ(mensajes()[2].linea2, "Suma de Votos a Candidatos mayor que Votantes menos Blancos menos Nulos");
    EXPECT_EQ(mensajes()[3].linea2, "m246");
    // An unknown code.
    EXPECT_EQ(mensajes()[4].linea1,
              "m48"
              "7\r");
    EXPECT_EQ(mensajes()[4].linea2, "");
    EXPECT_EQ(mensajes()[4].botones, kSoloAceptar);
    EXPECT_EQ(mensajes()[4].icono, kIconoExito);
}

TEST_F(Auxiliares, ErrorActual) {
    App().sMsgLinea1 = "m9JMESCO";
    MostrarErrorActual(75, "Error de acceso a la ruta o al archivo");
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, "m44");
    EXPECT_EQ(mensajes()[0].linea1, "m9JMESCO\r");
    // Each line of the error dialog ends in "\r": first sMsgLinea1, then message 43 with the error
    // number, then the description.
    EXPECT_EQ(mensajes()[0].linea2, "m43 75\r");
    EXPECT_EQ(mensajes()[0].linea3, "Error de acceso a la ruta o al archivo\r");
    EXPECT_EQ(mensajes()[0].icono, kIconoError);
}

TEST_F(Auxiliares, InterfazDeGrabacionDeCD) {
    // Without a layer, or with one that finds nothing, the check says what is missing.
    for (const std::function<int()>& buscador : {std::function<int()>{}, std::function<int()>([] { return 0; })}) {
        FijarBuscadorInterfacesCD(buscador);
        entorno.dialogo().mensajes.clear();
        EXPECT_FALSE(ComprobarGrabadoraCD());
        ASSERT_EQ(mensajes().size(), 1u);
        EXPECT_EQ(mensajes()[0].titulo, "Error");
        EXPECT_EQ(mensajes()[0].linea1,
                  "No interfaces found!\r\nThe CD recording library (libburn) could not be started.");
        EXPECT_EQ(mensajes()[0].icono, kIconoAviso);
    }

    FijarBuscadorInterfacesCD([] { return 1; });
    entorno.dialogo().mensajes.clear();
    EXPECT_TRUE(ComprobarGrabadoraCD());
    EXPECT_TRUE(mensajes().empty());
    // The finder is reset so that later tests do not use this stub.
    FijarBuscadorInterfacesCD({});
}

TEST_F(Auxiliares, ProgramaQueFallaEsUnFallo) {
    QString error;
    // A non-zero exit status is a failure with the status in the error text and no dialog, unlike
    // a program that cannot start.
    EXPECT_FALSE(EjecutarYEsperar("sh", {"-c", "exit 3"}, &error));
    EXPECT_TRUE(error.contains("3")) << error.toStdString();
    EXPECT_TRUE(mensajes().empty());
    EXPECT_TRUE(EjecutarYEsperar("sh", {"-c", "exit 0"}, &error));
    EXPECT_TRUE(error.isEmpty());
}

TEST_F(Auxiliares, ProgramaQueNoArrancaSeAnuncia) {
    QString error;
    // A program that cannot be started fills the error text and also shows a dialog.
    EXPECT_FALSE(EjecutarYEsperar(entorno.carpeta() + "no-existe", {}, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, "m346");
    EXPECT_EQ(mensajes()[0].linea1, "m362");
    EXPECT_EQ(mensajes()[0].icono, kIconoError);
}

TEST_F(Auxiliares, NombresConBlancosYComillasLleganIntactos) {
    const QString origen = "acta \"final\" de 'Écija' $HOME;ls.dat";
    const QString destino = "copia *con* `blancos`.dat";
    Escribir(App().sRutaFicheros + origen, "contenido");
    // Quotes, $, ;, backticks and blanks reach cp and mv as single arguments without any shell
    // interpretation, and the relative names resolve in sRutaFicheros.
    ASSERT_TRUE(EjecutarYEsperar("cp", {"--", origen, "destino tmp"}));
    ASSERT_TRUE(EjecutarYEsperar("mv", {"--", "destino tmp", destino}));
    EXPECT_EQ(Leer(App().sRutaFicheros + destino), "contenido");
}

TEST_F(Auxiliares, ComodinesSinDistinguirMayusculas) {
    for (const char* nombre : {"J1.GZ", "j2.gz", "x.gz", "jz.txt", "-r.txt"})
        Escribir(App().sRutaFicheros + nombre, "z");
    // Patterns match regardless of case and the names come back sorted. A "--" goes before the
    // expanded names unless the arguments already have one, and a pattern that matches nothing
    // (q*.gz) is passed on unchanged.
    EXPECT_EQ(platform::ExpandirComodines(App().sRutaFicheros, {"-N", "-fa", "j*.gz", "q*.gz"}),
              QStringList({"-N", "-fa", "--", "J1.GZ", "j2.gz", "q*.gz"}));
    EXPECT_EQ(platform::ExpandirComodines(App().sRutaFicheros, {"-f", "--", "*.txt"}),
              QStringList({"-f", "--", "-r.txt", "jz.txt"}));
    ASSERT_TRUE(EjecutarYEsperar("rm", {"j*.gz"}));
    // EjecutarYEsperar expands the pattern itself, so rm removed both J1.GZ and j2.gz.
    EXPECT_EQ(QDir(App().sRutaFicheros).entryList(QDir::Files, QDir::Name), QStringList({"-r.txt", "jz.txt", "x.gz"}));
    // A file named like an option is removed as a file, not read as one.
    ASSERT_TRUE(EjecutarYEsperar("rm", {"*.txt"}));
    EXPECT_EQ(QDir(App().sRutaFicheros).entryList(QDir::Files, QDir::Name), QStringList({"x.gz"}));
}

TEST_F(Auxiliares, LaSalidaVaAlFicheroDadoYLoReemplaza) {
    const QString salida = App().sRutaFicheros + "salida.txt";
    Escribir(salida, "un contenido anterior más largo");
    // printf turns the \n into a newline, and the longer earlier contents are truncated, not
    // overwritten in part.
    ASSERT_TRUE(EjecutarYEsperar("printf", {"uno\\ndos"}, nullptr, kLimiteProgramaExterno, salida));
    EXPECT_EQ(Leer(salida), "uno\ndos");
    // Without a file the output goes nowhere.
    ASSERT_TRUE(EjecutarYEsperar("printf", {"tres"}));
    EXPECT_EQ(Leer(salida), "uno\ndos");
}

TEST_F(Auxiliares, ProgramaColgadoSeDetieneAlLimite) {
    // A program that never ends by itself: the call comes back only because it was stopped.
    QString error;
    // The limit is 300 ms, after which the program is stopped and the error text says so.
    EXPECT_FALSE(EjecutarYEsperar("sleep", {"infinity"}, &error, std::chrono::milliseconds(300)));
    EXPECT_TRUE(error.contains("detenido")) << error.toStdString();
}

}  // namespace
