// A synthetic province written as the eleven result files, of any size: for tests and
// benchmarks. Its figures add up as a board's would: polling stations into municipalities,
// municipalities into constituencies and the province.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>

namespace generador {

struct ProvinciaSintetica {
    int mesas = 40;
    int candidaturas = 5;
    int mesasPorMunicipio = 8;  // raised when the municipalities would not fit 3 digits
    int circunscripciones = 2;  // plus the province row, constituency 0
    int comunidad = 10;
    int provincia = 8;
    int tipele = 5;
    int candidatosPorLista = 3;
    QByteArray finLinea = "\r\n";
    bool finDoble = true;      // CR LF CR LF (or CR CR) after the last record
    QStringList tablasVacias;  // tables written as empty files
    unsigned semilla = 1;
};

// Writes JCONTR.DAT ... JTOTPA.DAT into carpeta (which must exist); returns the number of
// records of each table.
std::map<QString, int> GenerarProvincia(const QString& carpeta, const ProvinciaSintetica& p);

}  // namespace generador
