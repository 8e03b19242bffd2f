// The fillers on shipped templates with the shipped heading catalogue: every name they write
// is found, no placeholder is left, and the filled workbook opens again.
#include "ActasPrueba.h"

#include "records/PlantillasActa.h"

#include <QDir>
#include <QFile>

namespace {

class PlantillasServidas : public ActasPrueba {
protected:
    void SetUp() override {
        ActasPrueba::SetUp();
        // The province box text, expected later in the ENCABEZAMIENTO heading.
        pantalla.Poner(CajaActa::Provincia, "Carmona");
        pantalla.Poner(CajaActa::Presidente, "Ana Pérez");
        pantalla.Poner(CajaActa::Representante, "Rosa");
        pantalla.Poner(CajaActa::Apoderado, "Luis");
        FilaActa(kNulo, "9:05", "3", "21:30", "4");
        // The totals read by RellenarTotales; VOT_NUL = 12 is checked below.
        Sql("UPDATE JTOTCO SET CENELE = 1234567, CERTIF = 33, VOTTOT = 1000000, VOTBLA = 10, VOTNUL = 12, "
            "VOTCAN = 900000, VOTVAL = 950000");
        // Thirty seats: the list takes one row more than the template's.
        for (int codpar : {1, 2}) {
            Partido(codpar);
            // Fifteen seats each makes 30 elected. Votes of 499999 and 499998 put party 1 first.
            Votos(5, codpar, 500000 - codpar, 15);
            for (int k = 1; k <= 15; ++k) Candidato(5, codpar, k, QStringLiteral("C%1-%2").arg(codpar).arg(k));
        }
    }
    // As a member it is built before SetUp runs.
    const QVariant kNulo;
};

TEST_F(PlantillasServidas, RegistroCompletoSinNombresQueFalten) {
    struct Caso {
        int comunidad;
        int boton;
        bool bilingue;
    };
    // Button 11 marks a proclamation, and button 0 skips the totals and candidatures.
    const Caso casos[] = {{1, 11, false}, {4, 11, true}, {14, 11, true}, {9, 3, true}, {1, 3, false}, {12, 0, false}};
    for (const Caso& c : casos) {
        const QString nombre = PlantillasActa::DameNombreXlsx(
            PlantillasActa::DameNombrePlantilla(c.boton, c.bilingue ? "-BIL" : "", 5, c.comunidad));
        SCOPED_TRACE(nombre.toStdString());
        bd().Comunidad = c.comunidad;
        // Each case works on a fresh copy of the shipped template. The old copy is removed first
        // because QFile::copy does not overwrite an existing file.
        const QString ruta = entorno->carpeta() + nombre;
        QFile::remove(ruta);
        ASSERT_TRUE(QFile::copy(CarpetaAplicacionConstruida() + "Plantillas/" + nombre, ruta));
        libro_ = platform::Workbook::Open(ruta);
        relleno->oLibroActa = libro_.get();
        // The courtesy title is the template's TRATAMIENTO cell plus one blank; the checks below
        // expect it to give "D./Dª ".
        relleno->sTratamiento = Hoja("Hoja2").Range("TRATAMIENTO").Value().toString() + " ";
        relleno->bActaProclamacion = c.boton == 11;
        const bool conDatos = c.boton != 0;
        // PIE's row before filling, used to measure the rows the list inserts.
        const int filaPie = Hoja("Hoja1").Range("PIE").Row();

        relleno->RellenarCabeceraActa(c.boton);
        platform::Worksheet* hoja = &Hoja("Hoja1");
        relleno->RellenarRepresentantes(hoja);
        relleno->RellenarApoderados(hoja);
        if (conDatos) {
            Recordset comunes = bd().DameDatosComunes(2, 5, 1, 0, 0, QString(), QString());
            relleno->RellenarTotales(hoja, comunes);
            // The totals must read the whole row and release it.
            EXPECT_FALSE(comunes) << "los totales se pararon";
            Recordset votos = bd().DameDatosCandidaturas(2, 5, 1, 0, 0, QString(), QString(), 0, 0, 0);
            relleno->RellenarCandidaturas(hoja, votos, 5, 41);
            EXPECT_EQ(hoja, &Hoja("Hoja1"));
        }

        // Every heading of the catalogue is in, with its placeholders replaced.
        auto epi = bd().DameEpigrafes(c.comunidad, 5, c.boton, 1);
        int epigrafes = 0;
        // Every heading in the catalogue for this region, type and button names a range on
        // "Hoja1". That range must now be non-empty and free of '#'.
        for (; !epi->EOF_(); epi->MoveNext(), ++epigrafes) {
            const QString rango = epi->Text("COD_RANG");
            const QString texto = Hoja("Hoja1").Range(rango).Text();
            EXPECT_FALSE(texto.contains(u'#')) << rango.toStdString() << ": " << texto.toStdString();
            EXPECT_FALSE(texto.isEmpty()) << rango.toStdString();
        }
        // An empty catalogue would pass the loop, so at least one heading is required.
        EXPECT_GT(epigrafes, 0);
        EXPECT_TRUE(Hoja("Hoja1").Range("ENCABEZAMIENTO").Text().contains("Carmona"));
        const QString marca = c.comunidad == 14 ? " J/A" : "";
        EXPECT_EQ(TextoForma("REPRESENTANTE1"), "D./Dª Rosa" + marca);
        EXPECT_EQ(TextoForma("APODERADO1"), "D./Dª Luis" + marca);
        if (c.comunidad == 4) {
            EXPECT_EQ(Hoja("Hoja1").Range("TITULAR3_BIL").Text(), "JUNTA ELECTORAL DE LES ILLES BALEARS");
        }

        if (conDatos) {
            // VOT_NUL is a shape in proclamations and in regions 9 and 14, and a cell otherwise.
            const bool texto = c.boton == 11 || c.comunidad == 9 || c.comunidad == 14;
            EXPECT_EQ(texto ? TextoForma("VOT_NUL") : Hoja("Hoja1").Range("VOT_NUL").Text(), "12");
            EXPECT_EQ(Hoja("Hoja1").Range("DENOMINACION1").Text(), "Partido 1");
            EXPECT_FALSE(Hoja("Hoja1").Range("ENLETRA2").Text().isEmpty());
            // Thirty names: one row more in the list, and everything below it one row down.
            EXPECT_EQ(Hoja("Hoja1").Range("PIE").Row(),
                      filaPie + (filaPie > PlantillasActa::PrimeraFilaElectos(c.comunidad)));
        }
        if (c.boton == 11) {
            EXPECT_EQ(Hoja("Hoja1").Range("NOMELEC1").Text(), "(1) C1-1 (P1)");
            EXPECT_EQ(Hoja("Hoja1").Range("NOMELEC30").Text(), "(30) C2-15 (P2)");
            EXPECT_EQ(Hoja("Hoja1").Range("ELECTO2").Text(), "15");
            platform::Worksheet& h3 = Hoja("Hoja3");
            const int alto = c.comunidad == 14 ? 19 : 37;
            // Thirty credentials: the first in place, plus 29 page breaks for the rest.
            EXPECT_EQ(h3.PageBreaks().size(), 29u);
            const platform::Cell p1 = h3.Range("CRED_P1");
            // The thirtieth credential is 29 blocks below CRED_P1, with blocks of 19 rows in
            // region 14 and 37 elsewhere.
            const QString ultima = h3.Cells(p1.Row() + 29 * alto, p1.Column()).Text();
            EXPECT_TRUE(ultima.contains("C2-15")) << ultima.toStdString();
            EXPECT_FALSE(ultima.contains(u'#')) << ultima.toStdString();
            EXPECT_FALSE(p1.Text().contains(u'#')) << p1.Text().toStdString();
        }
        // The workbook is saved and reopened, so the filled file must still load with "Hoja1"
        // first.
        libro_->Save();
        // Cleared before the workbook it points to is replaced.
        relleno->oLibroActa = nullptr;
        libro_ = platform::Workbook::Open(ruta);
        EXPECT_EQ(libro_->Worksheets(1).Name(), "Hoja1");
        // The filled records, for a look in a spreadsheet program.
        QDir().mkpath("artefactos");
        QFile::remove("artefactos/" + nombre);
        QFile::copy(ruta, "artefactos/" + nombre);
    }
}

}  // namespace
