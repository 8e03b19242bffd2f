// The results screen's totals updates by level, the candidature marks of the second phase,
// the quotient button and the four print buttons, on the small board.
#include "database/clsBaseDatos.h"
#include "platform/Database.h"
#include "results/InformesRegistro.h"
#include "support/CajaBaseDanada.h"
#include "support/JuntaResultados.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"
#include "results/frmCoeficientes.h"
#include "results/frmDeshacerEmpate.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Another election, another province and the region's rows: none of them is summed by this board.
const char* kOtrasFilas =
    "INSERT INTO JTOTCO VALUES (6, 1, 41, 1, 0, 0, 'Otra', 'N', 1, 0, 0, 0, 0, 0, 0, 0, 18, 5, 0, 0, 0, 0);"
    "INSERT INTO JTOTCO VALUES (5, 1, 42, 1, 0, 0, 'Otra', 'N', 1, 0, 0, 0, 0, 0, 0, 0, 18, 5, 0, 0, 0, 0);"
    "INSERT INTO JTOTCO VALUES (5, 1, 99, 1, 0, 0, 'Otra', 'N', 1, 0, 0, 0, 0, 0, 0, 0, 18, 5, 0, 0, 0, 0);";

class Totales : public JuntaResultados {
protected:
    void SetUp() override {
        JuntaResultados::SetUp();
        registro = std::make_shared<InformesRegistro>();
        impresion::FijarInformes(registro);
    }
    void TearDown() override {
        impresion::FijarInformes(nullptr);
        JuntaResultados::TearDown();
    }
    // Opens the screen at a level: 0 station 1-001 -A of Alfa, 1 Alfa, 2 Norte (or Sur), 3 the province.
    frmEscAutonomicas* AbrirNivel(int nivel, int disele = 1) {
        App().nDisEleSel = nivel == 3 ? 0 : disele;
        switch (nivel) {
            case 0: return AbrirEn(kAlfa, 1, "001 ", "A");
            case 1: return AbrirEn(kAlfa);
            default: return AbrirEn(0);
        }
    }
    QVariant Valor(const QString& sql) { return App().oBaseDatos->Motor()->Scalar(sql); }
    QString Swdhon(const QString& tabla, const QString& donde) {
        return Valor("SELECT SWDHON FROM " + tabla + " WHERE " + donde).toString();
    }
    // The totals rows (election/province/constituency) still marked as not summed.
    QString NoSumados() {
        QStringList r;
        auto rs = App().oBaseDatos->Motor()->OpenRecordset(
            "SELECT TIPELE, CODPRO, DISELE FROM JTOTCO WHERE SWDHON = 'S' ORDER BY TIPELE, CODPRO, DISELE",
            TipoRecordset::ForwardOnly);
        for (; !rs->EOF_(); rs->MoveNext())
            r << QStringLiteral("%1/%2/%3").arg(rs->Int("TIPELE")).arg(rs->Int("CODPRO")).arg(rs->Int("DISELE"));
        return r.join(' ');
    }
    // The dialogs shown, each as "title | first line | icon".
    std::vector<QString> Dialogos() {
        std::vector<QString> r;
        for (const auto& m : entorno.dialogo().mensajes)
            r.push_back(m.titulo + " | " + m.linea1 + " | " + QString::number(m.icono));
        return r;
    }
    static QString D(int titulo, int linea, int icono) {
        return Msg(titulo) + " | " + Msg(linea) + " | " + QString::number(icono);
    }
    void SinNadaPorSumar() { Sql("UPDATE JTOTCO SET SWDHON = 'N'; UPDATE JMUNCO SET SWDHON = 'N';"); }
    // A save marks the province row too: the province update is offered.
    void ProvinciaSinSumar() { Sql("UPDATE JTOTCO SET SWDHON = 'S' WHERE DISELE = 0;"); }
    static void Romper(const QString& cuando) {
        App().oBaseDatos->Motor()->ExecuteScript("CREATE TRIGGER romper BEFORE UPDATE ON " + cuando +
                                                 " BEGIN SELECT RAISE(ABORT, 'roto'); END;");
    }

    std::shared_ptr<InformesRegistro> registro;
};

constexpr int kPregunta = modFunciones::kIconoPregunta;
constexpr int kExito = modFunciones::kIconoExito;
constexpr int kError = modFunciones::kIconoError;

// --- Municipality and constituency --------------------------------------------------------

TEST_F(Totales, ActualizarElMunicipioSumaSusMesas) {
    Preparar();
    frmEscAutonomicas* f = AbrirNivel(1);
    ASSERT_TRUE(Visible(f->cmdActualizarMun));
    ASSERT_TRUE(f->cmdActualizarMun->isEnabled());

    entorno.dialogo().respuestas = {false};
    QTest::mouseClick(f->cmdActualizarMun, Qt::LeftButton);
    EXPECT_EQ(Dialogos(), (std::vector<QString>{D(53, 89, kPregunta)}));
    EXPECT_EQ(Swdhon("JMUNCO", "CODMUN = 1"), "S");

    entorno.dialogo().mensajes.clear();
    QTest::mouseClick(f->cmdActualizarMun, Qt::LeftButton);
    EXPECT_EQ(Dialogos(), (std::vector<QString>{D(53, 89, kPregunta), D(53, 42, kExito)}));
    EXPECT_EQ(Swdhon("JMUNCO", "CODMUN = 1"), "N");
    EXPECT_EQ(Valor("SELECT CENELE FROM JMUNCO WHERE CODMUN = 1").toLongLong(),
              Valor("SELECT Sum(CENELE) FROM JMESCO WHERE CODMUN = 1").toLongLong());
    // No seats for a municipality, and the level shown again without the notice.
    EXPECT_EQ(Valor("SELECT Count(*) FROM JCOCIEN WHERE CODMUN <> 0").toLongLong(), 0);
    EXPECT_EQ(f->nNivel, 1);
    EXPECT_FALSE(f->cmdActualizarMun->isEnabled());
}

TEST_F(Totales, ActualizarLaCircunscripcionSumaYReparte) {
    Preparar();
    frmEscAutonomicas* f = AbrirNivel(2);
    ASSERT_TRUE(f->cmdActualizarTot->isEnabled());
    QTest::mouseClick(f->cmdActualizarTot, Qt::LeftButton);
    EXPECT_EQ(Dialogos(), (std::vector<QString>{D(53, 89, kPregunta), D(53, 42, kExito)}));
    EXPECT_EQ(Swdhon("JMUNCO", "CODMUN = 1") + Swdhon("JMUNCO", "CODMUN = 2"), "NN");
    EXPECT_EQ(NoSumados(), "");
    // The seats come from the new quotients: the fixture's tie is gone.
    EXPECT_EQ(Valor("SELECT Sum(CANPAR) FROM JTOTPA WHERE DISELE = 1").toLongLong(), 5);
    EXPECT_EQ(Valor("SELECT Count(*) FROM JCOCIEN WHERE DISELE = 1 AND SELECCIONADO = -1").toLongLong(), 5);
    EXPECT_EQ(f->nNivel, 2);
    EXPECT_TRUE(f->isEnabled());
}

// The progress window as the update writes to it, and whether the screen was enabled meanwhile.
class ProgresoRegistro : public IProgreso {
public:
    explicit ProgresoRegistro(QWidget*& pantalla) : pantalla_(pantalla) {}
    void Abrir() override {
        abierta = true;
        pasos << "abrir";
    }
    void Cerrar() override {
        abierta = false;
        pasos << "cerrar";
    }
    bool Abierta() const override { return abierta; }
    void Titulo(const QString&) override {}
    void Proceso(const QString& t) override { pasos << "proceso " + t; }
    void Paso(const QString& t) override { pasos << "paso " + t; }
    void Elemento(const QString& t) override { pasos << "elemento " + t; }
    void Barra(int barra, int valor) override {
        pasos
            << QStringLiteral("barra %1 %2%3").arg(barra).arg(valor).arg(pantalla_->isEnabled() ? "" : " inhabilitada");
    }
    void Porcentaje(int, const QString&) override {}
    void Ceder() override {}
    bool abierta = false;
    QStringList pasos;

private:
    QWidget*& pantalla_;
};

TEST_F(Totales, LaCircunscripcionMuestraSusPasosEnLaVentanaDeProgreso) {
    Preparar();
    QWidget* pantallaProgreso = nullptr;
    auto progreso = std::make_shared<ProgresoRegistro>(pantallaProgreso);
    App().frmProgreso = progreso;
    frmEscAutonomicas* f = AbrirNivel(2);
    pantallaProgreso = f;
    QTest::mouseClick(f->cmdActualizarTot, Qt::LeftButton);
    const QString eleccion = App().oBaseDatos->DameNombreProcesoElectoral(5);
    EXPECT_EQ(progreso->pasos,
              (QStringList{"abrir", "proceso " + eleccion, "paso " + Msg(306) + " - Alfa", "barra 1 50 inhabilitada",
                           "elemento Alfa", "paso " + Msg(306) + " - Beta", "barra 1 100 inhabilitada", "elemento Beta",
                           "elemento ", "paso " + Msg(421) + " - Norte", "cerrar"}));
    EXPECT_TRUE(f->isEnabled());
    App().frmProgreso.reset();
}

TEST_F(Totales, UnFalloDelServicioSigueHastaElFinalYSeAvisa) {
    Preparar();
    frmEscAutonomicas* f = AbrirNivel(2);
    Romper("JMUNCO WHEN OLD.CODMUN = 1");
    QTest::mouseClick(f->cmdActualizarTot, Qt::LeftButton);
    EXPECT_EQ(Dialogos(), (std::vector<QString>{D(53, 89, kPregunta), D(53, 107, kError)}));
    // Alfa stays not summed; Beta and the constituency were summed after it.
    EXPECT_EQ(Swdhon("JMUNCO", "CODMUN = 1") + Swdhon("JMUNCO", "CODMUN = 2"), "SN");
    EXPECT_EQ(Swdhon("JTOTCO", "DISELE = 1"), "N");
    EXPECT_TRUE(f->isEnabled());
}

// --- Province ----------------------------------------------------------------------------------

TEST_F(Totales, LaProvinciaPreguntaSegunLoQueFaltaPorSumar) {
    Preparar();
    for (bool sinSumar : {true, false}) {
        SCOPED_TRACE(sinSumar ? "sin sumar" : "todo sumado");
        if (!sinSumar) SinNadaPorSumar();
        frmEscAutonomicas* f = AbrirNivel(3);
        ASSERT_TRUE(Visible(f->cmdActualizarTotPro));
        entorno.dialogo().mensajes.clear();
        entorno.dialogo().respuestas = {false};
        f->cmdActualizarTotPro_Click();
        ASSERT_EQ(entorno.dialogo().mensajes.size(), 1u);
        const MensajeMostrado& m = entorno.dialogo().mensajes[0];
        const QString texto = sinSumar ? Msg(89) : Msg(86) + Msg(87) + Msg(88);
        EXPECT_EQ(m.linea1 + m.linea2 + m.linea3, texto);
        EXPECT_EQ(m.botones, modFunciones::kAceptarCancelar);
    }
}

TEST_F(Totales, LaProvinciaSumaCompactaReabreYMuestraElNivel3) {
    Preparar();
    ProvinciaSinSumar();
    frmEscAutonomicas* f = AbrirNivel(3);
    ASSERT_TRUE(f->cmdActualizarTotPro->isEnabled());
    QTest::mouseClick(f->cmdActualizarTotPro, Qt::LeftButton);
    EXPECT_EQ(Dialogos(), (std::vector<QString>{D(53, 89, kPregunta), D(53, 42, kExito)}));
    EXPECT_EQ(NoSumados(), "");
    EXPECT_EQ(Valor("SELECT Count(*) FROM JMUNCO WHERE SWDHON = 'S'").toLongLong(), 0);
    // Seats in both constituencies and their sums on the province row.
    EXPECT_EQ(Valor("SELECT Sum(CANPAR) FROM JTOTPA WHERE DISELE = 2").toLongLong(), 5);
    EXPECT_EQ(Valor("SELECT Sum(CANPAR) FROM JTOTPA WHERE DISELE = 0").toLongLong(), 10);
    EXPECT_TRUE(App().oBaseDatos->Abierta());
    EXPECT_EQ(App().oBaseDatos->Provincia, 41);
    EXPECT_FALSE(QFile::exists(App().sFicheroBaseDatos.chopped(4) + ".tmp.mdb"));
    EXPECT_EQ(f->nNivel, 3);
    EXPECT_TRUE(f->isEnabled());
}

TEST_F(Totales, TrasLaProvinciaElIdiomaVuelveAlDeLaComunidad) {
    Preparar(false, "UPDATE JCONTR SET CODCOM = 9;");
    ASSERT_EQ(App().nIdioma, 2);
    ProvinciaSinSumar();
    frmEscAutonomicas* f = AbrirNivel(3);
    const QString catalan = f->cmdActualizarTotPro->text();
    f->lblIdioma_Click(0);
    ASSERT_EQ(App().nIdioma, 1);
    ASSERT_NE(f->cmdActualizarTotPro->text(), catalan);
    QTest::mouseClick(f->cmdActualizarTotPro, Qt::LeftButton);
    EXPECT_EQ(App().nIdioma, 2);
    EXPECT_EQ(f->cmdActualizarTotPro->text(), catalan);
    EXPECT_TRUE(Visible(f->lblIdioma[0]));
    EXPECT_FALSE(Visible(f->lblIdioma[1]));
}

TEST_F(Totales, LaProvinciaAvisaDeSusFallos) {
    Preparar();
    ProvinciaSinSumar();
    frmEscAutonomicas* f = AbrirNivel(3);

    // A service that fails: the others run after it, the error shows instead of the success.
    Sql("UPDATE JMUNCO SET SWDHON = 'S' WHERE CODMUN = 3;");
    Romper("JTOTCO WHEN OLD.DISELE = 1");
    QTest::mouseClick(f->cmdActualizarTotPro, Qt::LeftButton);
    EXPECT_EQ(Dialogos(), (std::vector<QString>{D(53, 89, kPregunta), D(53, 107, kError)}));
    EXPECT_EQ(NoSumados(), "5/41/1");
    EXPECT_EQ(Swdhon("JMUNCO", "CODMUN = 3"), "N");
    EXPECT_EQ(f->nNivel, 3);
    Sql("DROP TRIGGER romper;");

    // A compaction refused (another connection holds the file): reported; the update stands.
    entorno.dialogo().mensajes.clear();
    ProvinciaSinSumar();
    {
        auto otra = platform::Database::Open(App().sFicheroBaseDatos, false, true);
        QTest::mouseClick(f->cmdActualizarTotPro, Qt::LeftButton);
    }
    EXPECT_EQ(Dialogos(), (std::vector<QString>{D(53, 89, kPregunta), D(308, 580, kError), D(53, 42, kExito)}));
    EXPECT_EQ(NoSumados(), "");
    EXPECT_EQ(f->nNivel, 3);

    // A reopening that fails ends the program after its message.
    entorno.dialogo().mensajes.clear();
    QFile::remove(App().sFicheroIni);
    EXPECT_THROW(f->cmdActualizarTotPro_Click(), ProgramaTerminado);
    ASSERT_EQ(entorno.dialogo().mensajes.size(), 2u);
    EXPECT_EQ(entorno.dialogo().mensajes[1].icono, kError);
    EXPECT_FALSE(App().oBaseDatos);
}

// An update that meets damage in the database (the municipalities' candidature rows cannot be
// read) at each level: the damaged database's box with its way back, once, instead of the
// update's failure (and of the failures of what meets the same damage after it: the election's
// transaction, the compaction); nothing of the failed sums is stored, and the screen stays open on
// its level over the open database. Damage that only the province's compaction meets gets the
// same box instead of the compaction's failure, and the update stands.
TEST_F(Totales, UnaActualizacionQueEncuentraDanoDiceLaVueltaAtras) {
    struct Caso {
        const char* nombre;
        int nivel;
        QPushButton* frmEscAutonomicas::*boton;
        const char* tabla;  // the table damaged
        bool sumada;        // the update stands
    };
    const Caso casos[] = {
        {"municipio", 1, &frmEscAutonomicas::cmdActualizarMun, "JMUNPA", false},
        {"circunscripción", 2, &frmEscAutonomicas::cmdActualizarTot, "JMUNPA", false},
        {"provincia", 3, &frmEscAutonomicas::cmdActualizarTotPro, "JMUNPA", false},
        {"compactación de la provincia", 3, &frmEscAutonomicas::cmdActualizarTotPro, "JACTA", true},
    };
    // The stations' lines numbered as their municipalities' lines are, so that the summing writes these.
    Preparar(false, "UPDATE JMESPA SET ORDCAN = 0;");
    ProvinciaSinSumar();
    clsBaseDatos& bd = *App().oBaseDatos;
    const QString base = App().sFicheroBaseDatos;
    const QString sana = entorno.carpeta() + "sana.MDB";
    ASSERT_TRUE(QFile::copy(base, sana));
    // The database file changed while the program holds it closed.
    const auto cambiar = [&](const std::function<void()>& cambio) {
        bd.CerrarBase();
        cambio();
        ASSERT_EQ(bd.AbrirBase(base, false, false), 0);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cambiar([&] {
            QFile::remove(base);
            QFile::copy(sana, base);
        });
        frmEscAutonomicas* f = AbrirNivel(c.nivel);
        cambiar([&] { DanarTabla(base, c.tabla); });
        ASSERT_TRUE((f->*c.boton)->isEnabled());
        entorno.dialogo().mensajes.clear();
        QTest::mouseClick(f->*c.boton, Qt::LeftButton);

        const std::vector<QString> dialogos = Dialogos();
        ASSERT_EQ(dialogos.size(), c.sumada ? 3u : 2u)
            << QStringList(dialogos.begin(), dialogos.end()).join("\n").toStdString();
        EXPECT_EQ(dialogos[0], D(53, 89, kPregunta));
        ComprobarCajaBaseDanada(entorno.dialogo().mensajes[1], base, entorno.carpeta());
        if (c.sumada) {
            EXPECT_EQ(dialogos[2], D(53, 42, kExito));
        }
        // Alfa and Norte, not summed before.
        EXPECT_EQ(Swdhon("JMUNCO", "CODMUN = 1") + Swdhon("JTOTCO", "DISELE = 1"), c.sumada ? "NN" : "SS");
        EXPECT_TRUE(bd.Abierta());
        EXPECT_FALSE(bd.TransaccionAbierta());
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->isEnabled());
        EXPECT_EQ(f->nNivel, c.nivel);
    }
}

// The engine ends the update's transaction half way (as a full disk does), once Norte and its
// municipalities are summed: the province is left all as it was, nothing of it half summed.
TEST_F(Totales, LaProvinciaParadaAMitadQuedaComoEstaba) {
    Preparar();
    ProvinciaSinSumar();
    frmEscAutonomicas* f = AbrirNivel(3);
    auto volcado = [this] {
        QStringList filas;
        for (const char* t : {"JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA", "JCOCIEN"})
            for (auto rs = App().oBaseDatos->Motor()->OpenRecordset(QStringLiteral("SELECT * FROM %1").arg(t),
                                                                    TipoRecordset::ForwardOnly);
                 !rs->EOF_(); rs->MoveNext()) {
                QStringList valores{t};
                for (int i = 0; i < rs->FieldCount(); ++i) valores << rs->Field(i).toString();
                filas << valores.join('|');
            }
        filas.sort();
        return filas;
    };
    const QStringList antes = volcado();
    App().oBaseDatos->Motor()->ExecuteScript(
        "CREATE TRIGGER parar BEFORE UPDATE ON JTOTCO WHEN OLD.DISELE = 2 BEGIN SELECT RAISE(ROLLBACK, 'parada'); "
        "END;");
    QTest::mouseClick(f->cmdActualizarTotPro, Qt::LeftButton);
    Sql("DROP TRIGGER parar;");
    EXPECT_TRUE(volcado() == antes);
    EXPECT_EQ(Swdhon("JMUNCO", "CODMUN = 1") + Swdhon("JTOTCO", "DISELE = 1"), "SS");
    ASSERT_GE(Dialogos().size(), 2u);
    EXPECT_EQ(Dialogos().front(), D(53, 89, kPregunta));
    EXPECT_EQ(Dialogos().back(), D(53, 107, kError));
    EXPECT_FALSE(App().oBaseDatos->TransaccionAbierta());
    EXPECT_TRUE(f->isEnabled());
}

TEST_F(Totales, Provincia30RepartePorCircunscripcionTrasLaFilaProvincial) {
    QString a30;
    for (const char* t : {"JCONTR", "JTOTCO", "JTOTPA", "JMUNCO", "JMUNPA", "JMESCO", "JMESPA", "JNOMMU", "JCOCIEN"})
        a30 += QStringLiteral("UPDATE %1 SET CODPRO = 30;").arg(t);
    Preparar(false, a30);
    ASSERT_EQ(App().oBaseDatos->Provincia, 30);
    const long long cocientes = Valor("SELECT Count(*) FROM JCOCIEN").toLongLong();

    // The constituency update sums without seats.
    frmEscAutonomicas* f = AbrirNivel(2);
    QTest::mouseClick(f->cmdActualizarTot, Qt::LeftButton);
    EXPECT_EQ(Dialogos().back(), D(53, 42, kExito));
    EXPECT_EQ(Swdhon("JTOTCO", "DISELE = 1"), "N");
    EXPECT_EQ(Valor("SELECT Count(*) FROM JCOCIEN").toLongLong(), cocientes);
    EXPECT_EQ(Valor("SELECT CANPAR FROM JTOTPA WHERE DISELE = 1 AND CODPAR = 1").toLongLong(), 3);

    // The province update: each constituency's seats from the province row, then their sums on it.
    entorno.dialogo().mensajes.clear();
    ProvinciaSinSumar();
    f = AbrirNivel(3);
    QTest::mouseClick(f->cmdActualizarTotPro, Qt::LeftButton);
    EXPECT_EQ(Dialogos().back(), D(53, 42, kExito));
    EXPECT_EQ(NoSumados(), "");
    for (int d : {1, 2}) {
        EXPECT_EQ(Valor(QStringLiteral("SELECT Count(*) FROM JCOCIEN WHERE DISELE = %1 AND SELECCIONADO = -1").arg(d))
                      .toLongLong(),
                  5);
        EXPECT_EQ(Valor(QStringLiteral("SELECT Sum(CANPAR) FROM JTOTPA WHERE DISELE = %1").arg(d)).toLongLong(), 5);
    }
    EXPECT_EQ(Valor("SELECT Count(*) FROM JTOTPA P WHERE DISELE = 0 AND CANPAR <> (SELECT Sum(CANPAR) FROM JTOTPA C "
                    "WHERE C.DISELE <> 0 AND C.AGRPRO = P.CODPAR)")
                  .toLongLong(),
              0);
    EXPECT_EQ(Valor("SELECT Sum(CANPAR) FROM JTOTPA WHERE DISELE = 0").toLongLong(), 10);
}

// --- Marks, quotients ------------------------------------------------------------------------

TEST_F(Totales, LaMarcaDeUnaCandidaturaEnLaSegundaFase) {
    Preparar(false, QStringLiteral("UPDATE JCONTR SET CODCOM = 17;") + kOtrasFilas);
    App().nFaseEscrutinio = 2;
    App().oBaseDatos->FaseEscrutinio = 2;
    SinNadaPorSumar();
    // Sur, without Norte's tie: its update is offered only once something is not summed.
    frmEscAutonomicas* f = AbrirNivel(2, 2);
    ASSERT_GT(f->VMarca.size(), 2u);
    ASSERT_TRUE(Visible(f->VMarca[2]));
    ASSERT_FALSE(f->cmdActualizarTot->isEnabled());
    // Drawing the grid with its stored marks changed nothing.
    EXPECT_EQ(NoSumados(), "");

    const int codpar = f->aCandidaturas(2).nCodPar;
    f->VMarca[2]->setFocus();
    QTest::keyClick(f->VMarca[2], Qt::Key_Space);
    EXPECT_EQ(Valor("SELECT Count(*) FROM JTOTPA WHERE MARCA = 1").toLongLong(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT MARCA FROM JTOTPA WHERE DISELE = 2 AND CODPAR = %1").arg(codpar)).toInt(),
              1);
    EXPECT_EQ(NoSumados(), "5/41/0 5/41/2");
    EXPECT_TRUE(f->cmdActualizarTot->isEnabled());
    EXPECT_TRUE(entorno.dialogo().mensajes.empty());
}

TEST_F(Totales, TrasLosCocientesSoloSeRecargaLaRejillaConEmpate) {
    Preparar(false,
             "INSERT INTO JCOCIEN VALUES (5, 41, 0, 2, 1, 1, 1000, 1000, -1), (5, 41, 0, 2, 2, 1, 500, 500, 0);");
    for (int disele : {1, 2}) {
        SCOPED_TRACE(disele);
        frmEscAutonomicas* f = AbrirNivel(2, disele);
        ASSERT_TRUE(Visible(f->cmdCoeficientes));
        ASSERT_EQ(f->VElectos[1]->text(), "3");
        // Seats that change while the quotient screen is open.
        AlAbrirseDialogo([this, disele](QWidget* d) {
            auto* c = qobject_cast<frmCoeficientes*>(d);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->nDisEle, disele);
            Sql(QStringLiteral("UPDATE JTOTPA SET CANPAR = 4 WHERE DISELE = %1 AND CODPAR = 1;").arg(disele));
            QTest::mouseClick(c->cmdVolver, Qt::LeftButton);
        });
        QTest::mouseClick(f->cmdCoeficientes, Qt::LeftButton);
        // Norte still reports its tie: its grid shows the seats as they stand.
        EXPECT_EQ(f->VElectos[1]->text(), disele == 1 ? "4" : "3");
        Sql("UPDATE JTOTPA SET CANPAR = 3 WHERE CODPAR = 1;");
    }
}

TEST_F(Totales, UnEmpateResueltoSigueTrasCadaActualizacion) {
    // Norte's votes all in Beta: P01 400, P02 and P03 100 each; of the 5 seats P01 takes 4, and
    // the last is tied between P02 and P03. The stations' lines take the order of the totals'
    // lines, so that the updates sum them.
    Preparar(false,
             "DELETE FROM JCOCIEN; UPDATE JMESPA SET ORDCAN = 0; UPDATE JTOTPA SET VOTPAR = 0 WHERE DISELE = 1;"
             "UPDATE JMESPA SET VOTPAR = 0 WHERE CODMUN IN (1, 2);"
             "UPDATE JMESPA SET VOTPAR = CASE ORDPRE WHEN 1 THEN 400 ELSE 100 END WHERE CODMUN = 2 AND ORDPRE <= 3;");
    const auto escanos = [this](int disele) {
        QStringList r;
        for (int codpar : {1, 2, 3})
            r << Valor(QStringLiteral("SELECT CANPAR FROM JTOTPA WHERE TIPELE = 5 AND DISELE = %1 AND CODPAR = %2")
                           .arg(disele)
                           .arg(codpar))
                     .toString();
        return r.join(' ');
    };
    // The seats column of the grid, by candidature code.
    const auto rejilla = [](frmEscAutonomicas* f) {
        QStringList r;
        for (int codpar : {1, 2, 3})
            for (int j = 1; j <= f->aCandidaturas.size(); ++j)
                if (f->aCandidaturas(j).nCodPar == codpar)
                    r << QString::number(f->VElectos[static_cast<size_t>(j)]->text().trimmed().toInt());
        return r.join(' ');
    };
    frmEscAutonomicas* f = AbrirNivel(2);
    QTest::mouseClick(f->cmdActualizarTot, Qt::LeftButton);
    ASSERT_EQ(escanos(1), "4 1 0");

    // Cocientes, then the tie screen: the seat to P03.
    AlAbrirseDialogo([](QWidget* d) {
        auto* c = qobject_cast<frmCoeficientes*>(d);
        ASSERT_NE(c, nullptr);
        AlAbrirseDialogo([](QWidget* e) {
            auto* empate = qobject_cast<frmDeshacerEmpate*>(e);
            ASSERT_NE(empate, nullptr);
            ASSERT_EQ(empate->optSiglas.size(), 3u);
            QRadioButton* p03 = empate->optSiglas[2];
            QTest::mouseClick(p03, Qt::LeftButton, {}, QPoint(8, p03->height() / 2));
            QTest::mouseClick(empate->btnAceptar, Qt::LeftButton);
        });
        QTest::mouseClick(c->cmdDeshacerEmpate, Qt::LeftButton);
        QTest::mouseClick(c->cmdVolver, Qt::LeftButton);
    });
    QTest::mouseClick(f->cmdCoeficientes, Qt::LeftButton);
    const QString traza = QString::fromUtf8("Circunscripción: 1. Deshacer empate. Cargo asignado a Partido 3");
    const QString trazas = "SELECT Count(*) FROM LOG_SISTEMA WHERE TRAZA LIKE '%mpate%'";
    EXPECT_EQ(escanos(1), "4 0 1");
    EXPECT_EQ(rejilla(f), "4 0 1");
    // The province row follows at once: Norte's seats and Sur's as stored (3, 1 and 1).
    EXPECT_EQ(escanos(0), "7 1 2");
    EXPECT_EQ(Valor("SELECT TRAZA FROM LOG_SISTEMA ORDER BY CONTADOR DESC LIMIT 1").toString(), traza);

    // The constituency's update, still offered while the tie shows, keeps it.
    ASSERT_TRUE(f->cmdActualizarTot->isEnabled());
    QTest::mouseClick(f->cmdActualizarTot, Qt::LeftButton);
    EXPECT_EQ(escanos(1), "4 0 1");
    EXPECT_EQ(rejilla(f), "4 0 1");

    // So does the province's (Sur's seats now go to P14 to P18), and its screen, which shows
    // the province row as its sheet prints it, agrees.
    ProvinciaSinSumar();
    f = AbrirNivel(3);
    ASSERT_TRUE(f->cmdActualizarTotPro->isEnabled());
    QTest::mouseClick(f->cmdActualizarTotPro, Qt::LeftButton);
    EXPECT_EQ(escanos(1), "4 0 1");
    EXPECT_EQ(escanos(0), "4 0 1");
    EXPECT_EQ(rejilla(f), "4 0 1");
    EXPECT_EQ(Valor(trazas).toInt(), 1);
}

// --- Prints --------------------------------------------------------------------------------------

TEST_F(Totales, LosCuatroBotonesDeImprimir) {
    Preparar();
    const struct {
        int nivel;
        int orden;
        const char* llamada;
        const char* foco;
    } casos[] = {
        {0, 0, "Mesa 5 1 1 1 [001 ] [A] false", "lstMesas"},
        {0, 1, "Mesa 5 1 1 1 [001 ] [A] true", "lstMesas"},
        {1, 0, "Municipio 5 1 1 true true false", "lstMunicipios"},
        {2, 1, "Totales 5 1 true", "lstMunicipios"},
        {3, 0, "Totales 5 0 false", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.llamada);
        frmEscAutonomicas* f = AbrirNivel(c.nivel);
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        // The order chosen on the grid: by votes or in presentation order.
        QRadioButton* orden = f->optOrdenDatos[static_cast<size_t>(c.orden)];
        QTest::mouseClick(orden, Qt::LeftButton, {}, QPoint(8, orden->height() / 2));
        ASSERT_EQ(App().nOrdenPresentacion, c.orden);
        registro->llamadas.clear();
        registro->pantalla = f;
        QPushButton* boton[] = {f->cmdImprimirMes, f->cmdImprimirMun, f->cmdImprimirTot, f->cmdImprimirTotPro};
        QPushButton* b = boton[c.nivel];
        ASSERT_TRUE(Visible(b));
        b->setFocus();
        QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_EQ(registro->llamadas.size(), 1u);
        EXPECT_EQ(registro->llamadas[0].texto, c.llamada);
        EXPECT_FALSE(registro->llamadas[0].pantallaHabilitada);
        EXPECT_TRUE(f->isEnabled());
        // The last level leaves the focus where it was.
        if (*c.foco) {
            EXPECT_EQ(f->focusWidget() ? f->focusWidget()->objectName() : QString(), c.foco);
        }
    }
}

}  // namespace
