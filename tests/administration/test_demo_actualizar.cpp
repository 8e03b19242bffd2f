// The recomputation on the Sevilla demo board, started from the administration screen as the
// program reaches it: every total rebuilt from the stations, the published figures and seats.
#include "administration/frmAdministracion.h"
#include "database/clsBaseDatos.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/frmProgreso.h"
#include "shell/servicios/Progreso.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"
#include "support/DemoPantallas.h"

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
    void TearDown() override {
        App().frmProgreso.reset();
        App().frmCarga.reset();
        PruebaDemoSevilla::TearDown();
    }
    platform::Database& db() { return *App().oBaseDatos->Motor(); }
    QVariant Valor(const QString& sql, const platform::Parametros& p = {}) { return db().Scalar(sql, p); }
};

TEST_F(DemoActualizar, UnaMesaGrabadaDeNuevoYTodosLosTotalesRehechos) {
    modPrincipal::Main(false);
    auto* resultados = Visible<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    clsBaseDatos& bd = *App().oBaseDatos;

    // One station stored again with its own figures, as the results screen stores it.
    auto mesa = db().OpenRecordset("SELECT * FROM JMESCO WHERE TIPELE = 5 ORDER BY CODMUN, CODSEC, CODMES LIMIT 1",
                                   platform::TipoRecordset::Snapshot);
    std::vector<int> comunes;
    for (const char* c : {"CENELE", "CERTIF", "CERCOR", "VOTTOT", "VOTINT", "VOTELE", "VOTNUL", "VOTBLA"})
        comunes.push_back(int(mesa->Int(c)));
    std::vector<int> candidatos, votos;
    for (auto rs = db().OpenRecordset(
             "SELECT ORDPRE, VOTPAR FROM JMESPA WHERE TIPELE = 5 AND CODMUN = ? AND DISMUN = ? "
             "AND CODSEC = ? AND CODMES = ? ORDER BY ORDPRE",
             platform::TipoRecordset::ForwardOnly,
             {mesa->Field("CODMUN"), mesa->Field("DISMUN"), mesa->Field("CODSEC"), mesa->Field("CODMES")});
         !rs->EOF_(); rs->MoveNext()) {
        candidatos.push_back(int(rs->Int("ORDPRE")));
        votos.push_back(int(rs->Int("VOTPAR")));
    }
    QString fecha, hora;
    ASSERT_TRUE(bd.ModificarMesa(5, int(mesa->Int("DISELE")), int(mesa->Int("CODMUN")), int(mesa->Int("DISMUN")),
                                 mesa->Text("CODSEC"), mesa->Text("CODMES"), comunes, candidatos, votos,
                                 int(mesa->Int("CODERR")), fecha, hora, "M"));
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
    QTest::mouseClick(f->cmdActualizar, Qt::LeftButton);
    Guardar(f, "actualizacion-sevilla.png");

    // The published totals of the province, on the constituency row and the province row.
    for (int disele : {0, 1}) {
        SCOPED_TRACE(disele);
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
        EXPECT_EQ(escanos,
                  (std::map<QString, int>{
                      {"PSOE-A", 6}, {QString::fromUtf8("ADELANTE ANDALUCÍA"), 4}, {"Cs", 3}, {"PP", 3}, {"VOX", 2}}));
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM JTOTCO WHERE SWDHON <> 'N'").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM JMUNCO WHERE SWDHON <> 'N'").toInt(), 0);

    const auto& mensajes = entorno.dialogo().mensajes;
    ASSERT_EQ(mensajes.size(), 2u);
    EXPECT_EQ(mensajes[0].linea1, Msg(89));
    EXPECT_EQ(mensajes[1].titulo, Msg(53));
    EXPECT_EQ(mensajes[1].linea1, Msg(42));
    EXPECT_EQ(mensajes[1].icono, modFunciones::kIconoExito);
    EXPECT_FALSE(f->cmdActualizar->isEnabled());
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(f->focusWidget(), f->cmdRecuperarDesdeHost);
    EXPECT_FALSE(App().frmProgreso->Abierta());
}

}  // namespace
