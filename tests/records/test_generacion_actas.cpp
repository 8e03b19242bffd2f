// The record buttons of the board-records screen, clicked on a small board of province 41 with
// fixture templates: election 5, constituency 1 named "A/B'C" beside the province total, record
// rows with null hours and days; the clock stands at 7 December 2018, 09:05; the desktop's
// program is a recorder.
#include "ActasPrueba.h"
#include "database/clsBaseDatos.h"
#include "platform/Database.h"
#include "platform/Escritorio.h"
#include "platform/Ficheros.h"
#include "platform/Sistema.h"
#include "platform/Workbook.h"
#include "records/frmActas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"
#include "support/DiscoPequeno.h"
#include "support/LibroPrueba.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using Pantallas::Pantalla;
using platform::Workbook;

// Counts the times a widget is shown.
class ContadorMuestras : public QObject {
public:
    explicit ContadorMuestras(QWidget* w) { w->installEventFilter(this); }
    int veces = 0;

protected:
    // Only Show events are counted, and false lets every event through, so the widget behaves as
    // without the filter; veces counts the banner's appearances across clicks.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Show) ++veces;
        return false;
    }
};

// Every name the generation writes on "Hoja1", the heading cell, figures and one candidature;
// "Hoja2" with the form of address and DIA1; "Hoja1" protected with the shipped password.
LibroActaPrueba PlantillaBasica() {
    LibroActaPrueba l;
    // Each name takes its own row from 2 on: the 12 cells fill rows 2 to 13 and the 7 shapes rows
    // 14 to 20 of Hoja1.
    int fila = 2;
    for (const char* n : {"NOMBREJUNTA", "NOMBREJUNTA2", "CIRCUNSCRIPCION", "CIRCUNSCRIPCION2", "CABECERA", "CER_ALTA",
                          "ELECTORES", "TOT_ELECTORES", "VOTANTES", "VOT_BLA", "VOT_NUL", "VOTO1"})
        l.Celda(QLatin1String(n), fila++, QStringLiteral("plantilla"));
    for (const char* f : {"PRESIDENTE", "VOCAL1", "VOCAL2", "VOCAL3", "VOCAL4", "DELEGADO", "SECRETARIO"})
        l.Forma(QLatin1String(f), fila++, QStringLiteral("forma"));
    l.Celda(QStringLiteral("Hoja2"), 1, 1, QStringLiteral("D./Dª"), QStringLiteral("TRATAMIENTO"));
    l.Celda(QStringLiteral("Hoja2"), 2, 1, QStringLiteral("día"), QStringLiteral("DIA1"));
    l.Celda(QStringLiteral("Hoja3"), 1, 1, QStringLiteral("credencial"));
    return l;
}

// Each test starts with an empty screen registry, the application folder on the test environment,
// a fixed screen and clock, and a desktop opener that only appends the path to abiertos, so
// "opened" here means "handed to the opener".
class GeneracionActas : public ::testing::Test {
protected:
    void SetUp() override {
        Pantallas::Limpiar();
        modPrincipal::FijarCarpetaAplicacion(entorno.carpeta());
        modPrincipal::FijarTamanoPantalla(QSize(1280, 1024));
        platform::FijarReloj([] { return QDateTime(QDate(2018, 12, 7), QTime(9, 5, 0)); });
        platform::FijarAbridorEscritorio([this](const QString& ruta) {
            abiertos.push_back(ruta);
            return true;
        });
    }
    void TearDown() override {
        QApplication::closeAllWindows();
        // The DeferredDelete events are sent so the closed windows are destroyed before the next
        // test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The board of region nComunidad (zone nZona, 0 for a provincial board), then `extra`.
    void Preparar(int nComunidad, int nZona = 0, const QString& extra = QString()) {
        // One board row of election 5 in province 41, two totals (the province, DISELE 0, and
        // constituency 1 named A/B'C, its quote doubled for SQL), one record row for each, and two
        // headings: CABECERA with the #HORAINI#, #DIAINI#, #HORAFIN# and #DIAFIN# placeholders,
        // and NOMBREJUNTA for record code 3.
        const QString sql = QStringLiteral(
                                "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, NOMZON, TIPDAT, INDVAL, "
                                "INDIMP) VALUES (5, %1, 41, %2, 'Sevilla', 'Zona Sur', 'D', 'S', 'N');"
                                "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT, SWDHON, CENELE, VOTTOT) "
                                "VALUES (5, 41, 0, 0, 'Sevilla', 'N', 500, 400), "
                                "(5, 41, 1, 0, 'A/B''C', 'N', 300, 200);"
                                "INSERT INTO JACTA (TIPELE, DISELE, CODMUN, TIPACTA, Provincia) VALUES "
                                "(5, 0, 0, 0, 'Sala'), (5, 1, 0, 0, 'Sala');"
                                "INSERT INTO JACTAEPI (CODCOM, TIPELE, CODACTA, COD_IDIOM, COD_FOR, COD_RANG, LIT_EPI) "
                                "VALUES (%1, 5, 0, 1, '0', 'CABECERA', 'De #HORAINI# del #DIAINI# a #HORAFIN# del "
                                "#DIAFIN#'), (%1, 5, 3, 1, '0', 'NOMBREJUNTA', 'Cabecera');")
                                .arg(nComunidad)
                                .arg(nZona) +
                            extra;
        // The script runs in one transaction on a copy of the empty database, before Main opens
        // it.
        platform::Database::Open(entorno.CopiarBaseVacia(), false, false)->ExecuteScript("BEGIN;" + sql + "COMMIT;");
        QFile ini(entorno.carpeta() + "Quelmar.Ini");
        ini.open(QIODevice::WriteOnly);
        // The settings file makes province 41 the current one; iniExtra is appended, so it must be
        // set before Preparar is called.
        ini.write("[CIRCUNSCRIPCION]\r\nActual=41\r\n[PROVINCIAS]\r\n41={ACC}\r\n" + iniExtra);
        ini.close();
        // Main runs only once the database and settings are written; the Actas screen is
        // registered after it.
        modPrincipal::Main(false);
        ASSERT_TRUE(App().oBaseDatos && App().oBaseDatos->Abierta());
        Pantallas::Registrar(Pantalla::Actas, [] { return new frmActas; });
    }
    frmActas* Abrir() {
        auto* f = qobject_cast<frmActas*>(Pantallas::Mostrar(Pantalla::Actas));
        if (f) f->activateWindow();
        return f;
    }

    QString Plantillas() const { return entorno.carpeta() + "Plantillas/"; }
    QString Actas() const { return entorno.carpeta() + "Actas/"; }
    // The template is saved with Hoja1 protected, so every generation starts from a protected
    // sheet.
    void Plantilla(const QString& nombre, const LibroActaPrueba& libro = PlantillaBasica()) {
        QDir().mkpath(Plantillas());
        auto l = libro.Crear(Plantillas() + nombre);
        l->Worksheets(QStringLiteral("Hoja1")).Protect(QStringLiteral("vespa"));
        l->Save();
    }
    static void Escribir(const QString& ruta, const QByteArray& datos) {
        QFile f(ruta);
        // An ASSERT here ends only this helper, not the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    static QByteArray Leer(const QString& ruta) { return libro_prueba::LeerFichero(ruta); }
    // Valor reads a named range of a named sheet as text; Forma the text of a named shape on
    // Hoja1.
    static QString Valor(Workbook& l, const char* hoja, const char* nombre) {
        return l.Worksheets(QLatin1String(hoja)).Range(QLatin1String(nombre)).Value().toString();
    }
    static QString Forma(Workbook& l, const char* nombre) {
        return l.Worksheets(QStringLiteral("Hoja1")).Shapes(QLatin1String(nombre)).Text();
    }
    // The banner is down again, with the pointer and the panel.
    static void SinAviso(frmActas* f) {
        EXPECT_TRUE(f->pctAviso->isHidden());
        EXPECT_TRUE(f->pctActaEscrutinio->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    std::vector<MensajeMostrado>& mensajes() { return entorno.dialogo().mensajes; }

    EntornoPrueba entorno;
    QStringList abiertos;
    // Written at the end of the settings file by Preparar.
    QByteArray iniExtra;  // more of the settings file
};

TEST_F(GeneracionActas, ProclamacionConCircunscripcionDeNombreRaro) {
    Preparar(12);
    Plantilla("12-7-ActaProclamacionJunta-AUT.xlsx");
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(App().nDisEleSel, 1);
    ContadorMuestras aviso(f->pctAviso);
    QTest::mouseClick(f->cmdActas[11], Qt::LeftButton);

    // A/B'C becomes "A-B C" in the record's name: the slash turns into a dash and the apostrophe
    // into a space.
    const QString ruta = Actas() + "12-7-ActaProclamacionJunta-AUT(A-B C).xlsx";
    EXPECT_EQ(abiertos, QStringList{ruta});
    EXPECT_TRUE(mensajes().empty());
    EXPECT_EQ(aviso.veces, 1);
    SinAviso(f);
    auto l = Workbook::Open(ruta);
    // Two sheets, renamed Acta and Credenciales; the first keeps the template's protection and
    // refuses any other password, the second comes out unprotected.
    ASSERT_EQ(l->Count(), 2);
    EXPECT_EQ(l->Worksheets(1).Name(), "Acta");
    EXPECT_EQ(l->Worksheets(2).Name(), "Credenciales");
    EXPECT_EQ(Valor(*l, "Acta", "NOMBREJUNTA"), "Sevilla");
    EXPECT_EQ(Valor(*l, "Acta", "NOMBREJUNTA2"), "Sevilla");
    EXPECT_EQ(Valor(*l, "Acta", "CIRCUNSCRIPCION"), "A/B'C");
    EXPECT_EQ(Valor(*l, "Acta", "CIRCUNSCRIPCION2"), "A/B'C");
    EXPECT_TRUE(l->Worksheets(1).ProtectContents());
    EXPECT_FALSE(l->Worksheets(2).ProtectContents());
    EXPECT_THROW(l->Worksheets(1).Unprotect("otra"), platform::WorkbookError);

    // Drawing objects, contents and scenarios locked, cell formats allowed; A1 selected.
    bool vista = false;
    // Every XML part of the saved zip with a sheetProtection tag must leave cell formats allowed
    // (formatCells="0"), lock objects and scenarios ("1") and select A1; vista proves at least one
    // such part was found.
    for (const auto& [parte, xml] : libro_prueba::LeerZip(ruta)) {
        if (xml.find("<sheetProtection") == std::string::npos) continue;
        const std::string proteccion = xml.substr(xml.find("<sheetProtection"));
        const std::string etiqueta = proteccion.substr(0, proteccion.find('>'));
        EXPECT_NE(etiqueta.find("formatCells=\"0\""), std::string::npos) << etiqueta;
        EXPECT_NE(etiqueta.find("objects=\"1\""), std::string::npos) << etiqueta;
        EXPECT_NE(etiqueta.find("scenarios=\"1\""), std::string::npos) << etiqueta;
        EXPECT_NE(xml.find("activeCell=\"A1\""), std::string::npos);
        vista = true;
    }
    EXPECT_TRUE(vista);
}

// ClaveHoja under [ACTAS] sets the password of the record's sheet: the template's password no
// longer lifts it, the configured one does.
TEST_F(GeneracionActas, LaClaveDeLaHojaEsUnAjuste) {
    iniExtra = "[ACTAS]\r\nClaveHoja=otra\r\n";
    Preparar(12);
    Plantilla("12-9-ActaSesionJunta-AUT.xlsx");
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->cmdActas[8], Qt::LeftButton);
    ASSERT_EQ(abiertos.size(), 1);
    auto l = Workbook::Open(abiertos[0]);
    EXPECT_TRUE(l->Worksheets(1).ProtectContents());
    EXPECT_THROW(l->Worksheets(1).Unprotect("vespa"), platform::WorkbookError);
    EXPECT_NO_THROW(l->Worksheets(1).Unprotect("otra"));
}

TEST_F(GeneracionActas, ConLaProvinciaEnteraElActaLlevaElNombreDeLaPlantilla) {
    Preparar(12);
    // Found without regard to case.
    Plantilla("12-1-ACTACONSTITUCIONJUNTA-AUT.XLSX");
    // Constituency 0 is the whole province: the record's name has no constituency suffix and
    // CIRCUNSCRIPCION takes the province total's name.
    App().nDisEleSel = 0;
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->cmdActas[0], Qt::LeftButton);
    EXPECT_EQ(abiertos, QStringList{Actas() + "12-1-ActaConstitucionJunta-AUT.xlsx"});
    auto l = Workbook::Open(abiertos.value(0));
    EXPECT_EQ(Valor(*l, "Hoja1", "CIRCUNSCRIPCION"), "Sevilla");
}

TEST_F(GeneracionActas, ElActaQueYaExisteSeAbreSeRehaceOSeRespeta) {
    Preparar(12);
    Plantilla("12-1-ActaConstitucionJunta-AUT.xlsx");
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    ContadorMuestras aviso(f->pctAviso);
    QTest::mouseClick(f->cmdActas[0], Qt::LeftButton);
    const QString ruta = Actas() + "12-1-ActaConstitucionJunta-AUT(A-B C).xlsx";
    ASSERT_EQ(abiertos, QStringList{ruta});
    // The record is overwritten with marker bytes, so a kept record can be told from a rebuilt
    // one.
    Escribir(ruta, "acta de antes");

    // Cancelar: the record as it is, shown; nothing made.
    entorno.dialogo().respuestas = {false};
    QTest::mouseClick(f->cmdActas[0], Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(602));
    EXPECT_EQ(mensajes()[0].linea1, Msg(603));
    EXPECT_EQ(mensajes()[0].linea2, Msg(604));
    EXPECT_EQ(mensajes()[0].linea3, Msg(605));
    EXPECT_EQ(mensajes()[0].botones, modFunciones::kAceptarCancelar);
    EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoAviso);
    // Cancelar still hands the existing record to the opener, so the path appears twice; the
    // banner did not come up again.
    EXPECT_EQ(abiertos, (QStringList{ruta, ruta}));
    EXPECT_EQ(Leer(ruta), "acta de antes");
    EXPECT_EQ(aviso.veces, 1);

    // Open in an office program: refused, the record kept, nothing shown.
    Escribir(Actas() + ".~lock.12-1-ActaConstitucionJunta-AUT(A-B C).xlsx#", "x");
    mensajes().clear();
    QTest::mouseClick(f->cmdActas[0], Qt::LeftButton);
    // The question comes first; the second message is the refusal, with Aceptar alone and no third
    // line.
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].titulo, Msg(606));
    EXPECT_EQ(mensajes()[1].linea1, Msg(607));
    EXPECT_EQ(mensajes()[1].linea2, Msg(608));
    EXPECT_EQ(mensajes()[1].linea3, "");
    EXPECT_EQ(mensajes()[1].botones, modFunciones::kSoloAceptar);
    EXPECT_EQ(mensajes()[1].icono, modFunciones::kIconoAviso);
    EXPECT_EQ(Leer(ruta), "acta de antes");
    // Nothing handed to the opener, and the banner stays at one showing.
    EXPECT_EQ(abiertos.size(), 2);
    EXPECT_EQ(aviso.veces, 1);

    // Aceptar once the program let it go: made again from the template.
    QFile::remove(Actas() + ".~lock.12-1-ActaConstitucionJunta-AUT(A-B C).xlsx#");
    mensajes().clear();
    QTest::mouseClick(f->cmdActas[0], Qt::LeftButton);
    EXPECT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(abiertos.size(), 3);
    EXPECT_EQ(aviso.veces, 2);
    SinAviso(f);
    auto l = Workbook::Open(ruta);
    EXPECT_EQ(Valor(*l, "Hoja1", "CIRCUNSCRIPCION"), "A/B'C");
    // Only the record stays in Actas, hidden files counted: no lock or temporary file is left
    // behind.
    EXPECT_EQ(QDir(Actas()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A lock file is the office program's: while its owner runs, the record is not rebuilt; once
// the program that wrote it is gone from this computer, the lock no longer blocks.
TEST_F(GeneracionActas, UnBloqueoSinDuenoNoImpideRehacerElActa) {
    Preparar(12);
    Plantilla("12-1-ActaConstitucionJunta-AUT.xlsx");
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->cmdActas[0], Qt::LeftButton);
    const QString ruta = Actas() + "12-1-ActaConstitucionJunta-AUT(A-B C).xlsx";
    ASSERT_EQ(abiertos, QStringList{ruta});
    Escribir(ruta, "acta de antes");
    // The lock carries this computer's name from platform::NombreMaquina, so it counts as written
    // here and its owner is looked for among the local processes.
    Escribir(
        Actas() + ".~lock.12-1-ActaConstitucionJunta-AUT(A-B C).xlsx#",
        ",nadie," + platform::NombreMaquina().toUtf8() + ",07.12.2018 09:00,file:///home/nadie/.config/libreoffice/4;");

    // Its owner still at work: a process of this computer holds the record open.
    auto procesos = std::make_shared<std::vector<platform::ProcesoLocal>>(
        std::vector<platform::ProcesoLocal>{{41, "sleep", 0, {QFileInfo(ruta).canonicalFilePath()}}});
    platform::FijarProcesosLocales([procesos] { return *procesos; });
    mensajes().clear();
    QTest::mouseClick(f->cmdActas[0], Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].linea1, Msg(607));
    EXPECT_EQ(mensajes()[1].linea2, Msg(608));
    EXPECT_EQ(Leer(ruta), "acta de antes");
    // Gone: the record is made again.
    procesos->clear();
    mensajes().clear();
    QTest::mouseClick(f->cmdActas[0], Qt::LeftButton);
    EXPECT_EQ(mensajes().size(), 1u);  // the question alone
    EXPECT_EQ(abiertos, (QStringList{ruta, ruta}));
    auto l = Workbook::Open(ruta);
    EXPECT_EQ(Valor(*l, "Hoja1", "CIRCUNSCRIPCION"), "A/B'C");
    SinAviso(f);
}

// The records folder on a disk that is full: the message says so, and the record's name holds
// the record of before, or nothing when there was none; no template, no cut workbook.
TEST_F(GeneracionActas, UnDiscoLlenoLoDiceYDejaElActaDeAntes) {
    Preparar(12);
    Plantilla("12-1-ActaConstitucionJunta-AUT.xlsx");
    DiscoPequeno disco(1024, Actas());
    // Without a small file system mounted on Actas the case is skipped, not failed.
    if (!disco.Montado())
        GTEST_SKIP() << "the full disk case needs a small file system: " << disco.Motivo().toStdString();
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    const QString ruta = Actas() + "12-1-ActaConstitucionJunta-AUT(A-B C).xlsx";
    // Two rounds, without and with a previous record; Vaciar and the removal reset the folder, and
    // Llenar(0) fills the disk before the click.
    for (bool anterior : {false, true}) {
        SCOPED_TRACE(anterior);
        disco.Vaciar();
        QFile::remove(ruta);
        if (anterior) Escribir(ruta, "acta de antes");
        disco.Llenar(0);
        mensajes().clear();
        abiertos.clear();
        QTest::mouseClick(f->cmdActas[0], Qt::LeftButton);

        // With a previous record the rebuild question comes first, so the failure is always the
        // last message.
        ASSERT_EQ(mensajes().size(), anterior ? 2u : 1u);
        const MensajeMostrado& m = mensajes().back();
        EXPECT_EQ(m.titulo, Msg(606));
        EXPECT_EQ(m.linea1, Msg(607));
        // The second line joins Msg(184), the system's text for ENOSPC and the record's path, each
        // part separated by ": ".
        EXPECT_EQ(m.linea2, Msg(184) + ": " + QString::fromLocal8Bit(strerror(ENOSPC)) + ": " + ruta);
        EXPECT_EQ(m.icono, modFunciones::kIconoAviso);
        if (anterior) {
            EXPECT_EQ(Leer(ruta), "acta de antes");
        } else {
            EXPECT_FALSE(QFile::exists(ruta));
        }
        // Besides .lastre, only the record of before when there was one: no template, no cut
        // workbook, no hidden temporary file.
        EXPECT_EQ(QDir(Actas()).entryList(QDir::Files | QDir::Hidden),
                  anterior ? QStringList({".lastre", QFileInfo(ruta).fileName()}) : QStringList{".lastre"});
        // A failed record is never handed to the opener.
        EXPECT_TRUE(abiertos.isEmpty());
        SinAviso(f);
    }
}

TEST_F(GeneracionActas, SinPlantilla) {
    Preparar(12);
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    // Button 8 has no template yet: one message says no template is defined, then the general
    // failure names the missing source; Actas stays empty.
    QTest::mouseClick(f->cmdActas[8], Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[0].titulo, "Creación de Actas");
    EXPECT_EQ(mensajes()[0].linea1, "No está definida la Plantilla para generar el Acta indicada.");
    EXPECT_EQ(mensajes()[1].titulo, Msg(606));
    EXPECT_EQ(mensajes()[1].linea1, Msg(607));
    EXPECT_EQ(mensajes()[1].linea2, "No está definida la plantilla origen del documento.");
    EXPECT_EQ(mensajes()[1].icono, modFunciones::kIconoAviso);
    EXPECT_TRUE(QDir(Actas()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(abiertos.isEmpty());

    // A record made before its template went away stays when it is to be made again.
    Plantilla("12-9-ActaSesionJunta-AUT.xlsx");
    QTest::mouseClick(f->cmdActas[8], Qt::LeftButton);
    ASSERT_EQ(abiertos.size(), 1);
    const QByteArray antes = Leer(abiertos[0]);
    QFile::remove(Plantillas() + "12-9-ActaSesionJunta-AUT.xlsx");
    mensajes().clear();
    QTest::mouseClick(f->cmdActas[8], Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(602));
    EXPECT_EQ(mensajes()[1].titulo, "Creación de Actas");
    EXPECT_EQ(Leer(abiertos[0]), antes);
    EXPECT_EQ(abiertos.size(), 1);
    SinAviso(f);
}

TEST_F(GeneracionActas, HorasYDiasEnBlancoTomanLosDeAhora) {
    Preparar(12);
    Plantilla("12-1-ActaConstitucionJunta-AUT.xlsx");
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    // All four boxes are cleared, and each is filled from the fixed clock before the record is
    // made: hours as HH:MM, days as two digits.
    for (QLineEdit* c : {f->txtHoraIni, f->txtDiaIni, f->txtHoraFin, f->txtDiaFin}) c->clear();
    QTest::mouseClick(f->cmdActas[0], Qt::LeftButton);
    EXPECT_EQ(f->txtHoraIni->text(), "09:05");
    EXPECT_EQ(f->txtHoraFin->text(), "09:05");
    EXPECT_EQ(f->txtDiaIni->text(), "07");
    EXPECT_EQ(f->txtDiaFin->text(), "07");
    ASSERT_EQ(abiertos.size(), 1);
    auto l = Workbook::Open(abiertos[0]);
    // The record row's hours and days are null: the header takes the boxes'.
    EXPECT_EQ(Valor(*l, "Hoja1", "CABECERA"), "De 09:05 del 07 a 09:05 del 07");
}

// Region, template file, and the suffix expected after every member's name but the delegate's.
struct CasoMiembros {
    int nComunidad;
    const char* plantilla;
    const char* sufijo;
};
class MiembrosDeLaJunta : public GeneracionActas, public ::testing::WithParamInterface<CasoMiembros> {};

// Each name joins the form of address with one space and keeps its blanks ("  Ana " gives "D./Dª
// Ana "); an all-blank or empty box leaves its shape empty, and the delegate never takes the
// suffix.
TEST_P(MiembrosDeLaJunta, ConSuTratamientoYSinRecortar) {
    const CasoMiembros& c = GetParam();
    Preparar(c.nComunidad);
    Plantilla(QString::fromLatin1(c.plantilla));
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    f->txtPresidente->setText("  Ana ");
    f->txtVocal[0]->setText("Luis");
    f->txtVocal[1]->setText("   ");
    f->txtVocal[2]->clear();
    f->txtVocal[3]->setText("Marta");
    f->txtDelegado->setText("Eva");
    f->txtSecretario->setText("Pedro");
    QTest::mouseClick(f->cmdActas[0], Qt::LeftButton);
    ASSERT_EQ(abiertos.size(), 1);
    auto l = Workbook::Open(abiertos[0]);
    const QString sufijo = QLatin1String(c.sufijo);
    EXPECT_EQ(Forma(*l, "PRESIDENTE"), "D./Dª   Ana " + sufijo);
    EXPECT_EQ(Forma(*l, "VOCAL1"), "D./Dª Luis" + sufijo);
    EXPECT_EQ(Forma(*l, "VOCAL2"), "");
    EXPECT_EQ(Forma(*l, "VOCAL3"), "");
    EXPECT_EQ(Forma(*l, "VOCAL4"), "D./Dª Marta" + sufijo);
    EXPECT_EQ(Forma(*l, "DELEGADO"), "D./Dª Eva");
    EXPECT_EQ(Forma(*l, "SECRETARIO"), "D./Dª Pedro" + sufijo);
}

// Region 1 adds nothing after the names; region 14, with its BIL template, adds " J/A".
INSTANTIATE_TEST_SUITE_P(Regiones, MiembrosDeLaJunta,
                         ::testing::Values(CasoMiembros{1, "01-1-ActaConstitucionJunta-AUT.xlsx", ""},
                                           CasoMiembros{14, "14-1-ActaConstitucionJunta-BIL-AUT.xlsx", " J/A"}));

// Region, zone, template, and the expected NOMBREJUNTA and NOMBREJUNTA2.
struct CasoJunta {
    int nComunidad, nZona;
    const char* plantilla;
    const char* junta;
    const char* junta2;
};
class NombreDeLaJunta : public GeneracionActas, public ::testing::WithParamInterface<CasoJunta> {};

// The header writes "Cabecera" into NOMBREJUNTA first.
TEST_P(NombreDeLaJunta, SegunZonaYRegion) {
    const CasoJunta& c = GetParam();
    Preparar(c.nComunidad, c.nZona);
    Plantilla(QString::fromLatin1(c.plantilla));
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->cmdActas[3], Qt::LeftButton);
    ASSERT_EQ(abiertos.size(), 1);
    auto l = Workbook::Open(abiertos[0]);
    EXPECT_EQ(Valor(*l, "Hoja1", "NOMBREJUNTA"), QString::fromUtf8(c.junta));
    EXPECT_EQ(Valor(*l, "Hoja1", "NOMBREJUNTA2"), QString::fromUtf8(c.junta2));
    // CIRCUNSCRIPCION2 is written only in region 4; elsewhere it keeps the template's text.
    EXPECT_EQ(Valor(*l, "Hoja1", "CIRCUNSCRIPCION2"), c.nComunidad == 4 ? "A/B'C" : "plantilla");
}

// Zone 3 puts the zone name in NOMBREJUNTA and zone 0 the province's; NOMBREJUNTA2 takes the
// province only in region 4, keeping the template's text in region 1.
INSTANTIATE_TEST_SUITE_P(
    Juntas, NombreDeLaJunta,
    ::testing::Values(CasoJunta{1, 3, "01-4-ActaEscrutinioJunta-AUT.xlsx", "Zona Sur", "plantilla"},
                      CasoJunta{1, 0, "01-4-ActaEscrutinioJunta-AUT.xlsx", "Sevilla", "plantilla"},
                      CasoJunta{4, 3, "04-4-ActaEscrutinioJunta-BIL-AUT.xlsx", "Zona Sur", "Sevilla"}));

TEST_F(GeneracionActas, ConstitucionDeMesaSinCifras) {
    // A municipality row with figures exists, yet button 4's record writes none: ELECTORES and
    // VOTO1 keep the template's text while the day box reaches DIA1 on Hoja2.
    Preparar(12, 0,
             "INSERT INTO JMUNCO (TIPELE, CODCOM, CODPRO, CODMUN, DISELE, COMARC, CENELE, VOTTOT) "
             "VALUES (5, 12, 41, 991, 0, 0, 77, 66);");
    Plantilla("12-2-ActaConstitucionRAE-AUT.xlsx");
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    f->txtDiaIni->setText("05");
    QTest::mouseClick(f->cmdActas[4], Qt::LeftButton);
    ASSERT_EQ(abiertos.size(), 1);
    auto l = Workbook::Open(abiertos[0]);
    EXPECT_EQ(Valor(*l, "Hoja2", "DIA1"), "05");
    EXPECT_EQ(Valor(*l, "Hoja1", "ELECTORES"), "plantilla");
    EXPECT_EQ(Valor(*l, "Hoja1", "VOTO1"), "plantilla");
}

// Region, template, and the electors and first candidature's votes the record must show.
struct CasoExterior {
    int nComunidad;
    const char* plantilla;
    double electores, voto;
};
class VotoExterior : public GeneracionActas, public ::testing::WithParamInterface<CasoExterior> {};

// Region 18 and above read the polling station 1, 9, "991", "U"; the others the municipality
// 990 + the constituency.
TEST_P(VotoExterior, CifrasYCandidaturasSegunRegion) {
    const CasoExterior& c = GetParam();
    // Both sources are inserted in every case, so the figures show which one was read: 120
    // electors and 87 votes from the polling station, 70 and 58 from municipality 991, that is 990
    // + constituency 1.
    Preparar(c.nComunidad, 0,
             QStringLiteral(
                 "INSERT INTO JPARTI (CODPAR, SIGLAS, NOMBRE) VALUES (1, 'PA', 'Partido A');"
                 "INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, CENELE, CERTIF, VOTTOT, "
                 "VOTBLA, VOTNUL) VALUES (5, 41, 1, 9, '991', 'U', 1, 120, 0, 90, 1, 2);"
                 "INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, ORDPRE, CODPAR, VOTPAR) "
                 "VALUES (5, 41, 1, 9, '991', 'U', 1, 1, 87);"
                 "INSERT INTO JMUNCO (TIPELE, CODCOM, CODPRO, CODMUN, DISELE, COMARC, CENELE, CERTIF, VOTTOT, VOTBLA, "
                 "VOTNUL) VALUES (5, %1, 41, 991, 1, 0, 70, 0, 60, 0, 0);"
                 "INSERT INTO JMUNPA (TIPELE, CODCOM, CODPRO, CODMUN, ORDPRE, CODPAR, ORDCAN, VOTPAR, CANPAR) "
                 "VALUES (5, %1, 41, 991, 1, 1, 0, 58, 0);")
                 .arg(c.nComunidad));
    Plantilla(QString::fromLatin1(c.plantilla));
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->cmdActas[7], Qt::LeftButton);
    ASSERT_EQ(abiertos.size(), 1);
    auto l = Workbook::Open(abiertos[0]);
    EXPECT_EQ(l->Worksheets(1).Range("ELECTORES").Value().toDouble(), c.electores);
    EXPECT_EQ(l->Worksheets(1).Range("VOTO1").Value().toDouble(), c.voto);
}

INSTANTIATE_TEST_SUITE_P(Regiones, VotoExterior,
                         ::testing::Values(CasoExterior{18, "18-3-ActaEscrutinioRAE-AUT.xlsx", 120, 87},
                                           CasoExterior{12, "12-3-ActaEscrutinioRAE-AUT.xlsx", 70, 58}));

// A template that is not a workbook is copied byte for byte and handed to the opener, with no
// message and the banner down again.
TEST_F(GeneracionActas, UnaPlantillaQueNoEsUnLibroSeMuestraComoSeCopio) {
    Preparar(12);
    QDir().mkpath(Plantillas());
    Escribir(Plantillas() + "12-9-ActaSesionJunta-AUT.xlsx", "no es un libro");
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    QTest::mouseClick(f->cmdActas[8], Qt::LeftButton);
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_EQ(Leer(abiertos[0]), "no es un libro");
    EXPECT_TRUE(mensajes().empty());
    SinAviso(f);
}

}  // namespace
