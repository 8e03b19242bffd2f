// The chart with its inner operations open to the tests, over a recording target at
// print scale 1 (a screen's).
#pragma once

#include "graphics/GraficosDatos.h"
#include "support/DestinoRegistro.h"
#include "support/Soporte.h"

#include <gtest/gtest.h>

#include <initializer_list>

struct GraficoPrueba : GraficosDatos {
    using GraficosDatos::CalculaPorcentajes;
    using GraficosDatos::HaySolapamiento;
    using GraficosDatos::InvertirOrden;
    using GraficosDatos::PintaCuadrilatero;
    using GraficosDatos::PintaHemiciclo;

    // Adds one slice per value, each with the colour given (1 unless told).
    void Valores(std::initializer_list<double> valores, int32_t color = 1) {
        for (double v : valores) {
            int32_t c = color;
            ASSERT_EQ(AñadidoDato(QStringLiteral("S%1").arg(Porciones.Count() + 1), QString(), v, c), 0);
        }
    }
    std::vector<float> Porcentajes() const {
        std::vector<float> r;
        for (const auto& p : Porciones) r.push_back(p->Porcentaje());
        return r;
    }
    std::vector<int32_t> Colores() const {
        std::vector<int32_t> r;
        for (const auto& p : Porciones) r.push_back(p->Color());
        return r;
    }
};

class Graficos : public ::testing::Test {
protected:
    void SetUp() override {
        App().nFactorEscalaX = App().nFactorEscalaY = 1;
        App().nOffsetFisicoX = App().nOffsetFisicoY = 0;
        App().nMargenX = App().nMargenY = 0;
    }

    EntornoPrueba entorno;
};

// The error number a call raises (0: none).
template <class F>
int ErrorDe(F&& llamada) {
    try {
        llamada();
    } catch (const graficos::ErrorEjecucion& e) {
        return e.numero();
    }
    return 0;
}
