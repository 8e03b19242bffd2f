// Layout of the eleven result files: one table of fields per file, read by the
// loaders and written by the writers alike.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <span>

namespace modCargaDatos {

// N number, T text, P percentage x 100 in 5 digits, Q threshold x 100 in 3 digits,
// D date "DD/MM/YYYY" and H time "HH:MM" (texts to these files).
enum class TipoCampo { N, T, P, Q, D, H };

struct Campo {
    const char* nombre;
    int ancho;
    TipoCampo tipo;
};

struct FicheroResultados {
    const char* tabla;
    int longitud;  // record length, line end not included
    std::span<const Campo> campos;
    bool opcional;     // may be missing from a folder (JTOTCO, JTOTPA)
    bool reglaTipele;  // TIPELE becomes 5 in a region above 17

    QString Nombre() const { return QLatin1String(tabla) + QStringLiteral(".DAT"); }
    QStringList Columnas() const;
};

// The eleven files in the order in which they are loaded and written.
constexpr int kNumeroFicheros = 11;
const std::array<FicheroResultados, kNumeroFicheros>& Ficheros();
// The file of a table ("JMESCO") or a file name ("JMESCO.DAT", any case); nullptr for neither.
const FicheroResultados* BuscarFichero(const QString& nombre);
// Position of a file in Ficheros().
int IndiceFichero(const FicheroResultados& f);

// Numeric value of a field's text: blanks anywhere are skipped, an optional sign, digits,
// a decimal point and an exponent are read, and reading stops at the first character that
// cannot continue the number; no number at all gives 0.
double LeerNumero(const char* texto, int n);

}  // namespace modCargaDatos
