// The demo board over the whole region of Andalusia, reached from its province chooser as staff
// reach it: Cádiz's board records refused with their reason and its administration screen
// with its tabs and the reason of what it does not offer; Almería's backup restored, Almería's
// own folder restored only after the question names what it takes away, and the backup then
// restored again after the question names what it brings back, also by the way back from the
// shipped empty database.
#include "IdentificacionPrueba.h"
#include "JuntaPrueba.h"
#include "SelectorPrueba.h"

#include "administration/frmAdministracion.h"
#include "platform/UserSettings.h"
#include "platform/Volumes.h"
#include "records/frmActas.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/frmIdentificacion.h"
#include "shell/pantallas/frmSelProvincia.h"
#include "shell/servicios/Mensajes.h"
#include "support/CdPrueba.h"
#include "support/DemoPantallas.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

using Pantallas::Pantalla;

// Rows without the blanks that pad their texts: the demo's region row was written with its name
// trimmed, a loaded one keeps the file's width.
QStringList SinRelleno(QStringList filas) {
    static const QRegularExpression relleno(QStringLiteral(" +(\\||$)"));
    for (QString& f : filas) f.replace(relleno, QStringLiteral("\\1"));
    return filas;
}

// The tables a restore brings back, each row without its padding.
const char* const kTablas[] = {"JCONTR", "JERROR", "JNOMMU", "JPARTI", "JCANDI",        "JMESCO", "JMESPA",
                               "JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA", "JMIEMBROSACTA", "JCOCIEN"};
std::map<QString, QStringList> Tablas(const QString& base) {
    std::map<QString, QStringList> tablas;
    for (const char* t : kTablas) tablas[t] = SinRelleno(Filas(base, t));
    return tablas;
}
// Table by table: a failure names the table, not its ten thousand rows.
void ComprobarTablas(const QString& base, const std::map<QString, QStringList>& antes) {
    for (const auto& [t, filas] : antes) EXPECT_TRUE(SinRelleno(Filas(base, t)) == filas) << qPrintable(t);
}

class DemoProvincias : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        PrepararDemoAndalucia();
        Arrancar();
        volumenes = PrepararDiscoDelSelector(entorno.carpeta());
        Pantallas::Registrar(Pantalla::SelProvincia, [] { return new frmSelProvincia; });
        Pantallas::Registrar(Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantalla::Administracion, [] { return new frmAdministracion; });
        Pantallas::Registrar(Pantalla::Actas, [] { return new frmActas; });
    }
    void TearDown() override {
        PruebaDemoSevilla::TearDown();
        platform::SetVolumes(nullptr);
        platform::SetUserSettingsFolder({});
    }
    // From the chooser the program starts with, the results screen of a province.
    frmEscAutonomicas* Entrar(int provincia) {
        modPrincipal::Main(false);
        return ElegirProvincia(provincia) ? Visible<frmEscAutonomicas>() : nullptr;
    }
    frmAdministracion* Administracion(frmEscAutonomicas* resultados) {
        QTest::mouseClick(resultados->pctOpciones->Titulo(Pantalla::Administracion), Qt::LeftButton);
        return Visible<frmAdministracion>();
    }
    QString Base() const { return App().sFicheroBaseDatos; }
    // A message as the program's dialog draws it, with the pictures of its frame, kept under
    // build/artefactos/; the program's folder stays the demo's.
    void Fotografiar(const MensajeMostrado& m, const QString& fichero) {
        const QString imagenes = App().sRutaImagenes;
        App().sRutaImagenes = CarpetaAplicacionConstruida() + "Img/";
        GuardarMensaje(m, fichero);
        App().sRutaImagenes = imagenes;
        modPrincipal::FijarCarpetaAplicacion(entorno.carpeta());
    }
    std::vector<MensajeMostrado>& mensajes() { return entorno.dialogo().mensajes; }

    std::shared_ptr<VolumenesPrueba> volumenes;
};

TEST_F(DemoProvincias, EnCadizLasActasSeNieganYLaAdministracionDiceElPorQue) {
    auto* resultados = Entrar(11);
    ASSERT_NE(resultados, nullptr);
    const QStringList actas = Filas(Base(), "JACTA");
    QTest::mouseClick(resultados->pctOpciones->Titulo(Pantalla::Actas), Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].linea1, Msg(751));
    EXPECT_EQ(mensajes()[0].linea2, "Almería");
    Fotografiar(mensajes()[0], "actas-rechazadas-andalucia-cadiz.png");
    EXPECT_EQ(Visible<frmActas>(), nullptr);

    frmAdministracion* f = Administracion(resultados);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblNombreJunta->text(), "Junta Electoral de Cádiz");
    EXPECT_TRUE(f->lblOtraProvincia->isVisible());
    EXPECT_EQ(f->lblOtraProvincia->text(), Msg(752) + " Almería.");
    EXPECT_FALSE(f->cmdBackupAlDiscoDuro->isEnabled());
    Guardar(f, "administracion-andalucia-cadiz.png");
    // Back to the results: a tab, not the end of the program.
    QTest::mouseClick(f->pctOpciones->Titulo(Pantalla::EscAutonomicas), Qt::LeftButton);
    ASSERT_NE(Visible<frmEscAutonomicas>(), nullptr);
    EXPECT_EQ(App().oBaseDatos->Provincia, 11);
    EXPECT_EQ(Filas(Base(), "JACTA"), actas);
    EXPECT_EQ(mensajes().size(), 1u);
}

TEST_F(DemoProvincias, LaCopiaDeAlmeriaSeRecuperaTambienTrasRecuperarSuCarpeta) {
    auto* resultados = Entrar(4);
    ASSERT_NE(resultados, nullptr);
    frmAdministracion* f = Administracion(resultados);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->lblOtraProvincia->isHidden());
    const std::map<QString, QStringList> antes = Tablas(Base());
    ASSERT_EQ(antes.at("JMESCO").size(), 10046);

    QDir().mkpath(entorno.carpeta() + "disco/Copia");
    ElegirCarpeta("Copia");
    QTest::mouseClick(f->cmdBackupAlDiscoDuro, Qt::LeftButton);
    ASSERT_EQ(Registros(entorno.carpeta() + "disco/Copia/", "JMESCO").size(), 10046);
    ElegirCarpeta("Copia");
    QTest::mouseClick(f->cmdRecuperar, Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 2u);  // the two confirmations
    EXPECT_EQ(mensajes()[1].linea1, Msg(5));
    ComprobarTablas(Base(), antes);

    // Almería's own folder: the other seven provinces and the region's rows would go.
    const QString almeria = entorno.carpeta() + "disco/Almeria/";
    QDir().mkpath(almeria);
    for (const QString& n : QDir(CarpetaFuentes() + "data/demo-andalucia/04").entryList(QDir::Files))
        QFile::copy(CarpetaFuentes() + "data/demo-andalucia/04/" + n, almeria + n);
    const QByteArray base = LeerFichero(Base());
    mensajes().clear();
    entorno.dialogo().respuestas = {true, false};
    ElegirCarpeta("Almeria");
    QTest::mouseClick(f->cmdRecuperar, Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].linea1, Msg(750));
    EXPECT_EQ(mensajes()[1].linea2, "Cádiz, Córdoba, Granada, Huelva, Jaén, Málaga, Sevilla, " + Msg(27));
    Fotografiar(mensajes()[1], "recuperar-almeria-andalucia.png");
    EXPECT_EQ(LeerFichero(Base()), base);
    EXPECT_EQ(Filas(Base(), "JMESCO").size(), 10046);

    // Aceptar leaves Almería alone; the backup then names the seven provinces and the region it
    // brings back, and brings them.
    mensajes().clear();
    ElegirCarpeta("Almeria");
    QTest::mouseClick(f->cmdRecuperar, Qt::LeftButton);
    ASSERT_EQ(Valor(Base(), "SELECT group_concat(DISTINCT CODPRO) FROM JCONTR").toString(), "4");
    mensajes().clear();
    ElegirCarpeta("Copia");
    QTest::mouseClick(f->cmdRecuperar, Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].linea1, Msg(753));
    EXPECT_EQ(mensajes()[1].linea2, "Cádiz, Córdoba, Granada, Huelva, Jaén, Málaga, Sevilla, " + Msg(27));
    Fotografiar(mensajes()[1], "recuperar-copia-andalucia.png");
    ComprobarTablas(Base(), antes);
}

// The way back on the region: the board's backup, the program ended, the shipped empty database
// in place, the board identified and the backup restored bring every province and the region's
// rows back.
TEST_F(DemoProvincias, LaCopiaDeLaJuntaVuelveEnteraTrasPonerLaBaseVacia) {
    auto* resultados = Entrar(4);
    ASSERT_NE(resultados, nullptr);
    frmAdministracion* f = Administracion(resultados);
    ASSERT_NE(f, nullptr);
    std::map<QString, QStringList> antes = Tablas(Base());
    // Typed into the board records: no backup holds it.
    antes.erase("JMIEMBROSACTA");
    QDir().mkpath(entorno.carpeta() + "disco/Copia");
    ElegirCarpeta("Copia");
    QTest::mouseClick(f->cmdBackupAlDiscoDuro, Qt::LeftButton);
    ASSERT_EQ(Registros(entorno.carpeta() + "disco/Copia/", "JCONTR").size(), 8);

    // The program left by its exit; the end of the process closes the database and lets the
    // instance lock go.
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    ASSERT_EQ(Visible<QWidget>(), nullptr);
    EXPECT_THROW(modPrincipal::FinalizarAplicacion(), ProgramaTerminado);
    entorno.CopiarBaseVacia();
    ASSERT_EQ(Valor(Base(), "SELECT Count(*) FROM JCONTR").toInt(), 0);

    // Started again: the identification's first province, Almería, is the board's (the settings
    // name none).
    Pantallas::Registrar(Pantalla::Identificacion, [] { return new frmIdentificacion; });
    mensajes().clear();
    modPrincipal::Main(false);
    f = IdentificarJunta(4);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(App().oBaseDatos->Provincia, 4);
    ASSERT_TRUE(mensajes().empty());

    ElegirCarpeta("Copia");
    QTest::mouseClick(f->cmdRecuperar, Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[0].linea1, Msg(5));
    EXPECT_EQ(mensajes()[1].linea1, Msg(753));
    EXPECT_EQ(mensajes()[1].linea2, "Cádiz, Córdoba, Granada, Huelva, Jaén, Málaga, Sevilla, " + Msg(27));
    EXPECT_EQ(mensajes()[1].linea3, Msg(7));
    Fotografiar(mensajes()[1], "recuperar-vuelta-andalucia.png");
    ComprobarTablas(Base(), antes);
    // The board's operations are Almería's again.
    EXPECT_EQ(App().oBaseDatos->Provincia, 4);
    EXPECT_TRUE(f->cmdBackupAlDiscoDuro->isEnabled());
    EXPECT_TRUE(f->lblOtraProvincia->isHidden());
}

}  // namespace
