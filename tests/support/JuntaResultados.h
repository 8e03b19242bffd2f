// A small board for the results screen, opened through the entry routine: election 5 of
// province 41 with the province row and two constituencies, Norte (not summed, a tie for
// its last seat) and Sur; municipalities Alfa (16 candidatures, not summed) and Beta (17)
// in Norte and Gamma (18) in Sur; polling stations in every state.
#pragma once

#include "results/frmEscAutonomicas.h"
#include "support/Soporte.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class JuntaResultados : public ::testing::Test {
public:
    // The widget is shown on its screen (itself and every parent up to the screen).
    static bool Visible(const QWidget* w);

protected:
    static constexpr int kAlfa = 1, kBeta = 2, kGamma = 3;
    // The name of candidature 5, longer than the room before the votes.
    static const QString kNombreLargo;

    void SetUp() override;
    void TearDown() override;

    // Writes the board (and `extra` statements after it) and runs the entry routine on it.
    void Preparar(bool bSoloConsulta = false, const QString& extra = QString());
    // Statements on the open database.
    void Sql(const QString& sql);

    // A fresh results screen built from the globals, shown.
    frmEscAutonomicas* Abrir();
    // Opens the screen on a kept selection: a municipality (0: none) and a polling station.
    frmEscAutonomicas* AbrirEn(int nCodMun, int nDisMun = 0, const QString& sCodSec = QString(),
                               const QString& sCodMes = QString());

    // Answers the next modal dialog with `respuesta` once it shows.
    static void AlAbrirseDialogo(std::function<void(QWidget*)> respuesta);

    EntornoPrueba entorno;
    std::unique_ptr<frmEscAutonomicas> pantalla;
};
