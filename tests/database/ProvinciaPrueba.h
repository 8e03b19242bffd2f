// A small province built in a copy of the shipped empty database: two constituencies, a
// comarca, an open-list municipality, the votes from abroad (990) and a neighbouring
// province whose rows must never show.
#pragma once

#include "database/clsBaseDatos.h"
#include "support/Soporte.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using Campos = std::initializer_list<std::pair<const char*, QVariant>>;

class ProvinciaPrueba : public ::testing::Test {
protected:
    static constexpr int kProvincia = 8;
    static constexpr int kVecina = 9;
    static constexpr int kComarca = 5;

    void SetUp() override;
    void TearDown() override;

    clsBaseDatos& bd() { return *App().oBaseDatos; }
    DialogoRegistro& dialogo() { return entorno->dialogo(); }

    void Insertar(const char* tabla, Campos campos);
    void Sql(const QString& sql, const platform::Parametros& p = {});
    QVariant Valor(const QString& sql, const platform::Parametros& p = {});
    // One column of every row of a record set, in its order, joined by "|"; the record set is read through.
    static QString Columna(platform::Recordset* rs, const char* campo);
    // Every row of a table in storage order, to compare a database before and after.
    QString Volcado(const char* tabla);

    std::unique_ptr<EntornoPrueba> entorno;
};
