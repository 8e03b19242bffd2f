// New workbooks over libxlsxwriter: what is written reads back as written, styles are
// shared, and a workbook that is not saved whole leaves the old file and nothing else.
#include "platform/WorkbookWriter.h"
#include "support/LectorXlsx.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::CellStyle;
using platform::WorkbookWriter;
using platform::WorkbookWriterError;

QStringList Contenido(const QString& carpeta) { return QDir(carpeta).entryList(QDir::Files | QDir::Hidden); }

void Escribir(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(WorkbookWriter, LoEscritoSeLeeComoSeEscribio) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("libro.xlsx");
    Escribir(ruta, "anterior");
    CellStyle cifra;
    cifra.numberFormat = "#,##0";
    cifra.fill = 0xCCFFCC;
    CellStyle negrita;
    negrita.bold = true;
    negrita.centred = true;
    negrita.wrap = true;
    {
        WorkbookWriter w(ruta);
        EXPECT_EQ(w.AddSheet(QString::fromUtf8("Año 'b' c")), 1);
        EXPECT_EQ(w.AddSheet("Dos"), 2);
        w.WriteText(1, 1, 1, QString::fromUtf8("Señoría"), negrita);
        w.WriteText(1, 1, 2, "=A1", negrita);
        w.WriteText(1, 1, 3, "", cifra);
        w.WriteNumber(1, 2, 1, 1234567, cifra);
        w.WriteFormula(1, 2, 2, "=A2 + 1", 1234568, cifra);
        w.WriteFormula(2, 3, 28, QString::fromUtf8("=SUM('Año ''b'' c'!A2:A2)"), 1234567, CellStyle());
        w.FreezePanes(2, 1, 12);
        w.SelectCell(2, 3, 28);
        w.Activate(2);
        w.Save();
    }
    EXPECT_EQ(Contenido(dir.path()), QStringList({"libro.xlsx"}));
    const LibroXlsx x(ruta);
    EXPECT_EQ(x.Hojas(), QStringList({QString::fromUtf8("Año 'b' c"), "Dos"}));
    EXPECT_EQ(x.HojaActiva(), 2);
    EXPECT_EQ(x.Celda(1, "A1").valor, QString::fromUtf8("Señoría"));
    EXPECT_EQ(x.Celda(1, "B1").tipo, "s");
    EXPECT_EQ(x.Celda(1, "B1").valor, "=A1");
    EXPECT_EQ(x.Celda(1, "B1").formula, "");
    // An empty text is a blank cell that keeps its style.
    EXPECT_TRUE(x.Celda(1, "C1").existe);
    EXPECT_EQ(x.Celda(1, "C1").valor, "");
    EXPECT_EQ(x.Celda(1, "C1").estilo, x.Celda(1, "A2").estilo);
    EXPECT_EQ(x.Celda(1, "A1").estilo, x.Celda(1, "B1").estilo);
    EXPECT_EQ(x.Numero(1, "A2"), 1234567);
    EXPECT_EQ(x.Celda(1, "B2").formula, "=A2 + 1");
    EXPECT_EQ(x.Numero(1, "B2"), 1234568);
    EXPECT_EQ(x.Celda(2, "AB3").formula, QString::fromUtf8("=SUM('Año ''b'' c'!A2:A2)"));

    const EstiloXlsx e = x.Estilo(1, "A2");
    EXPECT_EQ(e.formato, "#,##0");
    EXPECT_EQ(e.relleno, "CCFFCC");
    EXPECT_EQ(e.fuente, "Arial");
    const EstiloXlsx n = x.Estilo(1, "A1");
    EXPECT_TRUE(n.negrita && n.ajuste);
    EXPECT_EQ(n.horizontal, "center");
    EXPECT_EQ(n.vertical, "center");
    EXPECT_EQ(n.relleno, "");
    EXPECT_EQ(x.PanelCongelado(2), "M2");
    EXPECT_EQ(x.CeldaActiva(2), "AB3");
}

TEST(WorkbookWriter, UnLibroQueNoSeGuardaEnteroNoDejaNada) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("libro.xlsx");
    Escribir(ruta, "anterior");

    // Refused sheet names.
    for (const QString& nombre : {QString("a/b"), QString("x").repeated(32), QString("[1]")}) {
        WorkbookWriter w(ruta);
        EXPECT_THROW(w.AddSheet(nombre), WorkbookWriterError) << nombre.toStdString();
    }
    // A failure at the last moment, and a workbook dropped unsaved.
    {
        WorkbookWriter w(ruta);
        w.AddSheet("Hoja");
        w.WriteNumber(1, 1, 1, 5, CellStyle());
        w.SetBeforeReplace([](const QString& temporal) {
            EXPECT_TRUE(QFile::exists(temporal));
            throw WorkbookWriterError("corte");
        });
        EXPECT_THROW(w.Save(), WorkbookWriterError);
        EXPECT_THROW(w.Save(), WorkbookWriterError);
    }
    {
        WorkbookWriter w(ruta);
        w.AddSheet("Hoja");
        EXPECT_THROW(w.WriteNumber(2, 1, 1, 5, CellStyle()), WorkbookWriterError);
    }
    EXPECT_EQ(Contenido(dir.path()), QStringList({"libro.xlsx"}));
    EXPECT_EQ(Leer(ruta), "anterior");

    EXPECT_THROW(WorkbookWriter(dir.filePath("falta/libro.xlsx")), WorkbookWriterError);
}

}  // namespace
