// The time-out counter, ticked by the steady clock of the tests.
#include "platform/Eventos.h"
#include "platform/Sistema.h"
#include "transmission/CTimeout.h"
#include "transmission/MFtpSupport.h"

#include <gtest/gtest.h>

namespace {

class Temporizacion : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FijarMilisegundos([this] { return ahora_; });
    }
    void TearDown() override { platform::FijarMilisegundos({}); }
    // Time passes by whole seconds, each one dispatched as the event loop would.
    void Segundos(int n) {
        for (int i = 0; i < n; ++i) {
            ahora_ += 1000;
            platform::DespacharTemporizadores();
        }
    }
    qint64 ahora_ = 1'000'000;
};

TEST_F(Temporizacion, UnLimiteDeCeroVenceAlPrimerSegundo) {
    CTimeout t;
    t.StartTimer();
    EXPECT_FALSE(t.Timeout());
    ahora_ += 999;
    platform::DespacharTemporizadores();
    EXPECT_FALSE(t.Timeout());
    Segundos(1);
    EXPECT_TRUE(t.Timeout());
}

TEST_F(Temporizacion, UnLimiteDeVeinteVenceAlSegundoVeintiuno) {
    CTimeout t;
    t.SetTimeoutValue(20);
    t.StartTimer();
    Segundos(20);
    EXPECT_FALSE(t.Timeout());
    Segundos(1);
    EXPECT_TRUE(t.Timeout());
    // That reading stopped the timer and the count.
    EXPECT_FALSE(t.Timeout());
    Segundos(30);
    EXPECT_FALSE(t.Timeout());
    EXPECT_EQ(MFtpSupport::ContadorSegundos(), 0);
}

TEST_F(Temporizacion, UnLimiteNegativoVenceEnElActo) {
    CTimeout t;
    t.SetTimeoutValue(-1);
    t.StartTimer();
    EXPECT_TRUE(t.Timeout());
}

TEST_F(Temporizacion, ReiniciarEmpiezaLaCuentaSinParar) {
    CTimeout t;
    t.SetTimeoutValue(2);
    t.StartTimer();
    Segundos(2);
    t.Reset();
    Segundos(2);
    EXPECT_FALSE(t.Timeout());
    Segundos(1);
    EXPECT_TRUE(t.Timeout());
}

TEST_F(Temporizacion, LosSegundosPerdidosCuentanUnaVez) {
    CTimeout t;
    t.SetTimeoutValue(1);
    t.StartTimer();
    ahora_ += 5000;  // nobody dispatched meanwhile: one tick, as the system's timers do
    platform::DespacharTemporizadores();
    EXPECT_FALSE(t.Timeout());
    Segundos(1);
    EXPECT_TRUE(t.Timeout());
}

TEST_F(Temporizacion, ElContadorEsUnoParaTodos) {
    CTimeout a, b;
    a.SetTimeoutValue(3);
    b.SetTimeoutValue(3);
    a.StartTimer();
    b.StartTimer();
    Segundos(2);  // two timers: the shared count moves twice a second
    EXPECT_TRUE(a.Timeout());
    b.StopTimer();
}

TEST_F(Temporizacion, ElContadorSeDetieneEnSuLimite) {
    MFtpSupport::ContadorSegundos() = 32766;
    MFtpSupport::ContarSegundos();
    MFtpSupport::ContarSegundos();
    EXPECT_EQ(MFtpSupport::ContadorSegundos(), 32767);
    CTimeout t;
    t.SetTimeoutValue(32767);
    EXPECT_FALSE(t.Timeout());
    MFtpSupport::ContadorSegundos() = 0;
}

TEST_F(Temporizacion, UnTemporizadorParadoNoVuelveASonar) {
    int toques = 0;
    const int id = platform::SetTimer(1000, [&] { ++toques; });
    EXPECT_GT(id, 0);
    Segundos(3);
    platform::KillTimer(id);
    Segundos(3);
    EXPECT_EQ(toques, 3);
    platform::KillTimer(id);  // twice: nothing
    // A procedure that stops its own timer.
    int otro = 0;
    int propio = 0;
    propio = platform::SetTimer(1000, [&] {
        ++otro;
        platform::KillTimer(propio);
    });
    Segundos(3);
    EXPECT_EQ(otro, 1);
}

}  // namespace
