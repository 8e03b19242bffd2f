// Whole amounts written in words over three lines of text (50 characters on the
// first line, 80 on the next ones), as the legal records print every vote count.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

// Spanish words. C++ forbids a member named as its own class, so the class is
// declared as MontoEscritoCastellano and used through the alias MontoEscrito below:
// `MontoEscrito oMonto; oMonto.MontoEscrito(nVotos, s1, s2, s3);`
class MontoEscritoCastellano {
public:
    MontoEscritoCastellano();

    // Writes the whole part of Valor (0 to 9,999,999,999) into Ren1 to Ren3; Ren3
    // always comes back empty within that range. Any other amount leaves the three
    // lines empty, so that no wrong words reach a record. Always returns 0.
    int16_t MontoEscrito(const double& Valor, QString& Ren1, QString& Ren2, QString& Ren3);

private:
    void Transfiere();
    void Centena();
    void Decena();
    void Unidad();

    const QString& Palabra(int n) const { return aPalabras[static_cast<size_t>(n - 1)]; }

    std::array<QString, 20> aPalabras;  // 1-9 units, 11-19 tens; 10 and 20 empty
    int16_t nAncho = 50;                // room of the current line
    int16_t nRenglon = 1;               // line being filled, 1 to 3
    QString sUltimoGrupo;               // "*" while the units group is written
    std::array<QString, 3> aRenglones;
    QString sPieza;             // next piece, waiting for Transfiere
    int16_t nGrupo = 0;         // three-digit group being written
    int16_t nDigito = 0;        // hundreds digit, then tens digit
    int16_t nUnidad = 0;        // last digit of the group
    int16_t nDecenaUnidad = 0;  // last two digits; 0 once 10 to 15 is written
    QString sDiezCifras;        // the amount as exactly ten digits
    QString sCifras;            // the amount without leading zeros; "" for 0
};

using MontoEscrito = MontoEscritoCastellano;
