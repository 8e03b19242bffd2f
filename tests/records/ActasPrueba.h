// The record fillers' test bench: a board in a copy of the empty database, the screen's
// boxes without a window, and record workbooks the tests build (cells and names through
// libxlsxwriter and the layer, text boxes through the layer), with readers of the italic
// and bold runs of the saved file.
#pragma once

#include "database/clsBaseDatos.h"
#include "platform/Workbook.h"
#include "records/RellenoActas.h"
#include "support/Soporte.h"

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class PantallaPrueba : public DatosPantallaActas {
public:
    QString Texto(CajaActa caja, int nIndice = 0) const override;
    void Poner(CajaActa caja, const QString& texto, int nIndice = 0) { cajas_[{caja, nIndice}] = texto; }

private:
    std::map<std::pair<CajaActa, int>, QString> cajas_;
};

// What a test workbook holds: sheets, cells (named or not) and text boxes.
class LibroActaPrueba {
public:
    explicit LibroActaPrueba(std::vector<QString> hojas = {"Hoja1", "Hoja2", "Hoja3"}) : hojas_(std::move(hojas)) {}
    // A cell of a sheet with its text; a non-empty name is a workbook name for it.
    LibroActaPrueba& Celda(const QString& hoja, int fila, int columna, const QString& texto,
                           const QString& nombre = {});
    // A named cell of "Hoja1" in column B.
    LibroActaPrueba& Celda(const QString& nombre, int fila, const QString& texto = {}) {
        return Celda(QStringLiteral("Hoja1"), fila, 2, texto, nombre);
    }
    // A text box of "Hoja1" over row fila, columns D to F.
    LibroActaPrueba& Forma(const QString& nombre, int fila, const QString& texto = {});
    // The last cell given, in bold.
    LibroActaPrueba& EnNegrita() {
        celdas_.back().negrita = true;
        return *this;
    }
    // A name referring to any text ("=Hoja1!$A$64").
    LibroActaPrueba& Nombre(const QString& nombre, const QString& referencia);

    std::unique_ptr<platform::Workbook> Crear(const QString& ruta) const;

private:
    struct Celda_ {
        QString hoja;
        int fila, columna;
        QString texto, nombre;
        bool negrita = false;
    };
    struct Forma_ {
        QString nombre;
        int fila;
        QString texto;
    };
    std::vector<QString> hojas_;
    std::vector<Celda_> celdas_;
    std::vector<Forma_> formas_;
    std::vector<std::pair<QString, QString>> nombres_;
};

// A board of province 41 (Sevilla), region 1, election 5, constituency 1 named "Sevilla".
class ActasPrueba : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    clsBaseDatos& bd() { return *App().oBaseDatos; }
    void Sql(const QString& sql, const platform::Parametros& p = {});
    // The record data row of the current selection (null stands for a null field).
    void FilaActa(const QVariant& provincia, const QVariant& hora, const QVariant& dia, const QVariant& hora2,
                  const QVariant& dia2);
    // A candidature (acronym "P<code>", name "Partido <code>"), its votes and seats in the
    // totals of constituency 1, and a candidate of its list.
    void Partido(int codpar, const QString& siglas = {});
    void Votos(int tipele, int codpar, int votpar, int canpar, int ordpre = 0, int ordcan = 0);
    void Candidato(int tipele, int codpar, int ordcan, const QString& nombre, int codmun = 0);
    void Epigrafe(int nCodActa, const QString& codFor, const QVariant& rango, const QVariant& texto);

    // Builds the workbook under that file name and hands it to the fillers.
    platform::Workbook& Libro(const LibroActaPrueba& libro, const QString& nombre = QStringLiteral("acta.xlsx"));
    platform::Worksheet& Hoja(const char* nombre) { return libro_->Worksheets(QString::fromLatin1(nombre)); }
    QString Valor(const char* hoja, const QString& nombre) { return Hoja(hoja).Range(nombre).Value().toString(); }
    QString TextoForma(const QString& nombre) { return Hoja("Hoja1").Shapes(nombre).Text(); }

    // The saved text of a cell or a shape with its runs of the style between "<" and ">":
    // "A /< B>" for " B" in italics. The workbook is saved first.
    QString CeldaMarcada(const char* hoja, int fila, int columna, platform::TextStyle estilo);
    QString FormaMarcada(const char* hoja, const QString& nombre, platform::TextStyle estilo);

    std::unique_ptr<EntornoPrueba> entorno;
    PantallaPrueba pantalla;
    std::unique_ptr<RellenoActas> relleno;
    std::unique_ptr<platform::Workbook> libro_;
};
