// A board's database, opened from a copy of the shipped empty one, and folders of result
// files written by the synthetic-province generator.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>
#include <ostream>
#include <vector>

#include "database/clsBaseDatos.h"
#include "datafiles/Avance.h"
#include "datafiles/CargaDatos.h"
#include "generador/GeneradorFicheros.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"
#include "support/Soporte.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Records what the loaders and writers show on the load-progress window.
struct VentanaRegistro : IProgreso {
    void Abrir() override {}
    void Cerrar() override {}
    bool Abierta() const override { return true; }
    void Titulo(const QString&) override {}
    void Proceso(const QString&) override {}
    void Paso(const QString&) override {}
    void Elemento(const QString&) override {}
    void Barra(int barra, int valor) override { (barra == 1 ? barras1 : barras2).push_back(valor); }
    void Porcentaje(int barra, const QString& t) override { (barra == 1 ? textos1 : textos2).push_back(t); }
    void Ceder() override { ++cesiones; }
    void Limpiar() { *this = VentanaRegistro(); }
    std::vector<int> barras1, barras2;
    QStringList textos1, textos2;
    int cesiones = 0;
};

class FicherosPrueba : public ::testing::Test {
public:
    static constexpr int kComunidad = 10;
    static constexpr int kProvincia = 8;

    void SetUp() override;
    void TearDown() override;

    clsBaseDatos& bd() { return *App().oBaseDatos; }
    DialogoRegistro& dialogo() { return entorno->dialogo(); }

    // A folder under the scratch folder, created, ending in "/".
    QString Carpeta(const QString& nombre) const;
    // Writes a synthetic province of this board into carpeta and makes it the folder of the operation.
    std::map<QString, int> Generar(const QString& carpeta, generador::ProvinciaSintetica p = {});

    // Every row of the exchange tables, JACTA and JMIEMBROSACTA, in stored order.
    QString Volcado();
    QVariant Valor(const QString& sql, const platform::Parametros& p = {});
    // The values of one column over a table's rows in stored order, joined by "|".
    QString Columna(const QString& tabla, const QString& columna);

    static QByteArray Leer(const QString& ruta);
    static void EscribirBytes(const QString& ruta, const QByteArray& datos);
    // Puts texto in place of a field of record fila (from 1) of a file written with CR LF line ends.
    static void Parchear(const QString& carpeta, const char* tabla, int fila, const char* campo,
                         const QByteArray& texto);

    // The bytes of a field of record fila (from 1) of a file written with CR LF line ends.
    static QByteArray CampoEscrito(const QString& carpeta, const char* tabla, int fila, const char* campo);

    // Writes all eleven files into carpeta as one set, or stops at the writer that ends the
    // program, leaving the old set.
    static void GenerarTodos(const QString& carpeta);

    std::unique_ptr<EntornoPrueba> entorno;
    std::shared_ptr<VentanaRegistro> ventana;
};
