// The recomputation on the Sevilla demo board, started from the administration screen as the
// program reaches it: every total rebuilt from the stations, the published figures and seats.
#include "administration/frmAdministracion.h"
#include "database/clsBaseDatos.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/frmMensaje.h"
#include "shell/pantallas/frmProgreso.h"
#include "shell/servicios/Progreso.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"
#include "support/DemoPantallas.h"
#include "support/DiscoLleno.h"

#include <sqlite3.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

using Pantallas::Pantalla;

// The installed progress window, with a screenshot of it at the constituency's totals step.
class ProgresoConCaptura : public IProgreso {
public:
    ProgresoConCaptura(std::shared_ptr<IProgreso> real, std::function<void()> captura)
        : real_(std::move(real)), captura_(std::move(captura)) {}
    void Abrir() override { real_->Abrir(); }
    void Cerrar() override { real_->Cerrar(); }
    bool Abierta() const override { return real_->Abierta(); }
    void Titulo(const QString& t) override { real_->Titulo(t); }
    void Proceso(const QString& t) override { real_->Proceso(t); }
    // The step text reaches the real window before the check, so the screenshot shows it.
    // std::exchange empties captura_ before calling it, so only the first step starting with
    // Msg(421) takes a screenshot; later matching steps find it null.
    void Paso(const QString& t) override {
        real_->Paso(t);
        if (t.startsWith(Msg(421)) && captura_) std::exchange(captura_, nullptr)();
    }
    void Elemento(const QString& t) override { real_->Elemento(t); }
    void Barra(int b, int v) override { real_->Barra(b, v); }
    void Porcentaje(int b, const QString& t) override { real_->Porcentaje(b, t); }
    void Ceder() override { real_->Ceder(); }

private:
    std::shared_ptr<IProgreso> real_;
    std::function<void()> captura_;
};

class DemoActualizar : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        PrepararDemo();
        Arrancar();
        Pantallas::Registrar(Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantalla::Administracion, [] { return new frmAdministracion; });
        modFunciones::InstalarVentanasProgreso();
    }
    // The first test replaces frmProgreso with a wrapper that holds the real window, so resetting
    // it here releases both before the demo's own teardown.
    void TearDown() override {
        App().frmProgreso.reset();
        App().frmCarga.reset();
        PruebaDemoSevilla::TearDown();
    }
    platform::Database& db() { return *App().oBaseDatos->Motor(); }
    // Returns the first value of the query, read through the engine's Scalar, with p bound to its
    // parameters.
    QVariant Valor(const QString& sql, const platform::Parametros& p = {}) { return db().Scalar(sql, p); }
    // The rows the run writes, each table's sorted: a compaction may renumber them.
    std::map<QString, QStringList> Totales() {
        std::map<QString, QStringList> r;
        for (const char* t : {"JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA", "JCOCIEN"}) {
            // operator[] inserts the table even when it has no rows, so an emptied table still
            // compares as an empty list, not as a missing key.
            QStringList& filas = r[t];
            for (auto rs = db().OpenRecordset(QStringLiteral("SELECT * FROM %1").arg(t),
                                              platform::TipoRecordset::ForwardOnly);
                 !rs->EOF_(); rs->MoveNext()) {
                QStringList valores;
                for (int i = 0; i < rs->FieldCount(); ++i) valores << rs->Field(i).toString();
                // Each row becomes its fields joined by '|'. The sort below makes the comparison
                // independent of the order in which rows come back.
                filas << valores.join('|');
            }
            filas.sort();
        }
        return r;
    }
};

// Records every message, and keeps a screenshot of the real message window for the first error.
class DialogoConCaptura : public DialogoRegistro {
public:
    // An empty file name means no screenshot is taken; only the message is recorded.
    explicit DialogoConCaptura(QString fichero) : fichero_(std::move(fichero)) {}
    void Mostrar() override {
        // Acts only when the pending message carries the error icon and the screenshot has not
        // been taken yet.
        if (App().nMsgIcono == modFunciones::kIconoError && !fichero_.isEmpty()) {
            // The window reads the request before the recorder answers it; its pictures come
            // from the built application folder.
            EstadoAplicacion& a = App();
            // The current folder and image path are saved here and restored after the window is
            // gone.
            const QString carpeta = modPrincipal::CarpetaAplicacion(), imagenes = a.sRutaImagenes;
            modPrincipal::FijarCarpetaAplicacion(CarpetaAplicacionConstruida());
            a.sRutaImagenes = CarpetaAplicacionConstruida() + "Img/";
            {
                // The inner scope destroys the window before the folders are restored, so it never
                // sees the restored paths.
                frmMensaje ventana;
                ventana.show();
                EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
                ventana.grab().save(fichero_);
            }
            modPrincipal::FijarCarpetaAplicacion(carpeta);
            a.sRutaImagenes = imagenes;
            // Clearing the name limits the screenshot to the first error.
            fichero_.clear();
        }
        // Every message, error or not, is still recorded by the base recorder.
        DialogoRegistro::Mostrar();
    }

private:
    QString fichero_;
};

TEST_F(DemoActualizar, UnaMesaGrabadaDeNuevoYTodosLosTotalesRehechos) {
    modPrincipal::Main(false);
    auto* resultados = Visible<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    clsBaseDatos& bd = *App().oBaseDatos;

    // One station stored again with its own figures, as the results screen stores it.
    auto mesa = db().OpenRecordset("SELECT * FROM JMESCO WHERE TIPELE = 5 ORDER BY CODMUN, CODSEC, CODMES LIMIT 1",
                                   platform::TipoRecordset::Snapshot);
    // The common figures go in the order ModificarMesa receives them.
    std::vector<int> comunes;
    for (const char* c : {"CENELE", "CERTIF", "CERCOR", "VOTTOT", "VOTINT", "VOTELE", "VOTNUL", "VOTBLA"})
        comunes.push_back(int(mesa->Int(c)));
    std::vector<int> candidatos, votos;
    // Candidate orders and their votes fill two parallel vectors, both ordered by ORDPRE.
    for (auto rs = db().OpenRecordset(
             "SELECT ORDPRE, VOTPAR FROM JMESPA WHERE TIPELE = 5 AND CODMUN = ? AND DISMUN = ? "
             "AND CODSEC = ? AND CODMES = ? ORDER BY ORDPRE",
             platform::TipoRecordset::ForwardOnly,
             {mesa->Field("CODMUN"), mesa->Field("DISMUN"), mesa->Field("CODSEC"), mesa->Field("CODMES")});
         !rs->EOF_(); rs->MoveNext()) {
        candidatos.push_back(int(rs->Int("ORDPRE")));
        votos.push_back(int(rs->Int("VOTPAR")));
    }
    // Empty on entry; ModificarMesa receives them by reference.
    QString fecha, hora;
    // The station is stored with its own figures, so a correct rebuild must give the demo's
    // original totals.
    ASSERT_TRUE(bd.ModificarMesa(5, int(mesa->Int("DISELE")), int(mesa->Int("CODMUN")), int(mesa->Int("DISMUN")),
                                 mesa->Text("CODSEC"), mesa->Text("CODMES"), comunes, candidatos, votos,
                                 int(mesa->Int("CODERR")), fecha, hora, "M"));
    // Releases the snapshot on JMESCO before the updates below write to the database.
    mesa.reset();
    // Nothing of the loaded totals may survive: the run must rebuild them all.
    for (const char* sql : {"UPDATE JTOTCO SET CENELE = 0, CERTIF = 0, VOTTOT = 0, VOTBLA = 0, VOTNUL = 0, VOTCAN = 0, "
                            "VOTVAL = 0 WHERE TIPELE = 5",
                            "UPDATE JTOTPA SET VOTPAR = 0, CANPAR = 0 WHERE TIPELE = 5", "DELETE FROM JCOCIEN"})
        ASSERT_EQ(bd.Ejecutar(sql), 0);

    QTest::mouseClick(resultados->pctOpciones->Titulo(Pantalla::Administracion), Qt::LeftButton);
    auto* f = Visible<frmAdministracion>();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->cmdActualizar->isEnabled());
    App().frmProgreso = std::make_shared<ProgresoConCaptura>(App().frmProgreso, [this] {
        auto* ventana = Visible<frmProgreso>();
        ASSERT_NE(ventana, nullptr);
        EXPECT_FALSE(ventana->lblProcesoElect->text().isEmpty());
        Guardar(ventana, "actualizacion-progreso-sevilla.png");
    });
    // The checks follow the click directly, so the whole run has finished by the time it returns.
    QTest::mouseClick(f->cmdActualizar, Qt::LeftButton);
    Guardar(f, "actualizacion-sevilla.png");

    // The published totals of the province, on the constituency row and the province row.
    for (int disele : {0, 1}) {
        SCOPED_TRACE(disele);
        // The fields are CENELE/CERTIF/VOTTOT/VOTNUL/VOTBLA/VOTCAN/VOTVAL/SWDHON. The figures
        // agree with each other: 874753 + 16037 blank = 890790 valid, and 890790 + 21515 null =
        // 912305 cast.
        EXPECT_EQ(Valor("SELECT CENELE || '/' || CERTIF || '/' || VOTTOT || '/' || VOTNUL || '/' || VOTBLA || '/' || "
                        "VOTCAN || '/' || VOTVAL || '/' || SWDHON FROM JTOTCO WHERE TIPELE = 5 AND DISELE = ?",
                        {disele})
                      .toString(),
                  "1539899/78/912305/21515/16037/874753/890790/N");
        std::map<QString, int> escanos;
        for (auto rs =
                 db().OpenRecordset("SELECT P.SIGLAS, T.CANPAR FROM JTOTPA T JOIN JPARTI P ON P.CODPAR = T.CODPAR "
                                    "WHERE T.TIPELE = 5 AND T.DISELE = ? AND T.CANPAR > 0",
                                    platform::TipoRecordset::ForwardOnly, {disele});
             !rs->EOF_(); rs->MoveNext())
            escanos[rs->Text("SIGLAS").trimmed()] = int(rs->Int("CANPAR"));
        // The seats add up to 6 + 4 + 3 + 3 + 2 = 18, on both rows.
        EXPECT_EQ(escanos,
                  (std::map<QString, int>{
                      {"PSOE-A", 6}, {QString::fromUtf8("ADELANTE ANDALUCÍA"), 4}, {"Cs", 3}, {"PP", 3}, {"VOX", 2}}));
    }
    // No total row, in either table, may be left marked with anything but 'N'.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM JTOTCO WHERE SWDHON <> 'N'").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM JMUNCO WHERE SWDHON <> 'N'").toInt(), 0);

    const auto& mensajes = entorno.dialogo().mensajes;
    // Exactly two messages: Msg(89) first, then the success message with title Msg(53), text
    // Msg(42) and the success icon.
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[0].linea1, Msg(89));
    EXPECT_EQ(mensajes[1].titulo, Msg(53));
    EXPECT_EQ(mensajes[1].linea1, Msg(42));
    EXPECT_EQ(mensajes[1].icono, modFunciones::kIconoExito);
    // After a successful run the button is disabled, the screen is enabled again, focus sits on
    // cmdRecuperarDesdeHost and the progress window is closed.
    EXPECT_FALSE(f->cmdActualizar->isEnabled());
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(f->focusWidget(), f->cmdRecuperarDesdeHost);
    EXPECT_FALSE(App().frmProgreso->Abierta());
}

// The disk fills while the municipalities are summed: the election stays as it was, the run
// says why under its title (the real message window kept as a screenshot), and no success
// message follows.
TEST_F(DemoActualizar, UnDiscoLlenoDejaLaEleccionComoEstabaYDiceLaCausa) {
    DiscoLleno disco;  // before the program opens the board
    modPrincipal::Main(false);
    auto* resultados = Visible<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    clsBaseDatos& bd = *App().oBaseDatos;
    // Every total stale and marked as not summed.
    for (const char* sql : {"UPDATE JMUNCO SET SWDHON = 'S', VOTTOT = 0, VOTVAL = 0 WHERE TIPELE = 5",
                            "UPDATE JTOTCO SET SWDHON = 'S', VOTTOT = 0, VOTVAL = 0 WHERE TIPELE = 5",
                            "UPDATE JTOTPA SET VOTPAR = 0, CANPAR = 0 WHERE TIPELE = 5", "DELETE FROM JCOCIEN"})
        ASSERT_EQ(bd.Ejecutar(sql), 0);
    // The rows as they stand before the run; after the failure they must compare equal.
    const auto antes = Totales();

    QTest::mouseClick(resultados->pctOpciones->Titulo(Pantalla::Administracion), Qt::LeftButton);
    auto* f = Visible<frmAdministracion>();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->cmdActualizar->isEnabled());
    // The recorder is installed once the administration screen is open and before the click, so
    // both messages of the run go to it.
    auto dialogo = std::make_shared<DialogoConCaptura>(Artefactos() + "actualizacion-disco-lleno-sevilla.png");
    App().dialogoMensaje = dialogo;
    // Room for a part of the run's journal.
    DiarioSinCrecer(App().sFicheroBaseDatos);
    // A limit of 24 * 1024 = 24576 bytes is set just before the click. It is lifted right after,
    // so the checks and the teardown can write again.
    disco.Limitar(24 * 1024);
    QTest::mouseClick(f->cmdActualizar, Qt::LeftButton);
    disco.Liberar();

    // A count above zero proves the limit was actually hit during the run.
    EXPECT_GT(disco.Rechazos(), 0);
    // Equal rows mean no partial total was kept.
    EXPECT_TRUE(Totales() == antes);
    ASSERT_EQ(dialogo->mensajes.size(), 2u);
    EXPECT_EQ(dialogo->mensajes[0].linea1, Msg(89));
    const MensajeMostrado& m = dialogo->mensajes[1];
    EXPECT_EQ(m.icono, modFunciones::kIconoError);
    // Each line of the error message ends in "\r". The second line is Msg(43) followed by the
    // SQLITE_FULL code, and the third is the engine's description of that code.
    EXPECT_EQ(m.linea1, Msg(53) + "\r");
    EXPECT_EQ(m.linea2, Msg(43) + QStringLiteral(" %1\r").arg(SQLITE_FULL));
    EXPECT_EQ(m.linea3, platform::DescripcionMotor(SQLITE_FULL) + "\r");
    EXPECT_TRUE(f->cmdActualizar->isEnabled());  // still something to sum
    EXPECT_TRUE(f->isEnabled());
    // The failure leaves the database open.
    EXPECT_TRUE(App().oBaseDatos->Abierta());
}

}  // namespace
