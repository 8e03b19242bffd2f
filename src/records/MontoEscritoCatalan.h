// Whole amounts written in Catalan words, under the same contract as the Spanish
// class of MontoEscrito.h.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

class MontoEscritoCatalan {
public:
    MontoEscritoCatalan();

    // Same ranges and results as MontoEscritoCastellano::MontoEscrito.
    int16_t MontoEscrito(const double& Valor, QString& Ren1, QString& Ren2, QString& Ren3);

private:
    void Transfiere();
    void Centena();
    void Decena();
    void Unidad();

    const QString& Palabra(int n) const { return aPalabras[static_cast<size_t>(n - 1)]; }

    std::array<QString, 20> aPalabras;  // 1-9 units, 12-19 tens with their hyphen
    int16_t nAncho = 50;
    int16_t nRenglon = 1;
    std::array<QString, 3> aRenglones;
    QString sPieza;
    int16_t nGrupo = 0;
    int16_t nDigito = 0;
    int16_t nUnidad = 0;
    int16_t nDecenaUnidad = 0;  // last two digits; 0 once 10 to 19 is written
    QString sDiezCifras;
    QString sCifras;
};
