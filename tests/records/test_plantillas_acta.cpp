/*
 * Checks that DameNombrePlantilla and DameNombreXlsx build template file names from button,
 * bilingual suffix, election type and region, and then checks the shipped Plantillas folder
 * against those names. PlantillasEsperadas is the single list that both folder tests walk, so the
 * file set and the per-file checks cannot drift apart. Each workbook is opened through
 * platform::Workbook to find its named cells, shapes and sheets. CeldasPorFila reads the stored
 * sheet XML straight from the xlsx zip, to see which rows actually hold cells. Comprobador reports
 * each missing name as a non-fatal failure, so one template lists all of its gaps in a single run.
 */
#include "database/clsBaseDatos.h"
#include "platform/Workbook.h"
#include "records/PlantillasActa.h"
#include "shell/servicios/Textos.h"
#include "support/Soporte.h"

#include <QDir>

#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zip.h>

#include <memory>
#include <set>

using PlantillasActa::DameNombrePlantilla;
using PlantillasActa::DameNombreXlsx;

namespace {

// Each case gives the button, the suffix as passed in, the election type, the region and the exact
// expected name, including odd capitalisation such as ".Xls".
TEST(NombrePlantilla, LosDelRegistroDeActas) {
    struct Caso {
        int boton;
        const char* sufijo;
        int tipo, comunidad;
        const char* nombre;
    };
    const Caso casos[] = {
        {3, "-BIL", 5, 4, "04-4-ActaEscrutinioJunta-BIL-AUT.xls"},
        {0, "", 5, 12, "12-1-ActaConstitucionJunta-AUT.Xls"},
        {11, "-BIL", 6, 14, "14-7-ActaProclamacionJunta-BIL.xls"},  // no "-ISL" in region 14
        {11, "", 6, 5, "05-7-ActaProclamacionJunta-ISL.xls"},
        {8, "-BIL", 5, 4, "04-9-ActaSesionJunta-BIL-AUT.xls"},
        {1, "", 5, 12, "125ActaEscrutinioJuntaCongreso-AUT.xls"},  // a hidden button: the stem as it is
        {3, "-BIL", 5, 14, "14-4-ActaEscrutinioJunta-BIL-AUT.xls"},
        {4, "", 4, 1, "01-2-ActaConstitucionRAE.Xls"},  // no election suffix for other types
        {14, "", 7, 10, "107ActaProclamacionJunta.xls"},
        {7, "", 5, 19, "19-3-ActaEscrutinioRAE-AUT.xls"},
    };
    // The expected name is streamed with each failure so the failing case can be told apart in the
    // loop's output.
    for (const Caso& c : casos)
        EXPECT_EQ(DameNombrePlantilla(c.boton, QString::fromLatin1(c.sufijo), c.tipo, c.comunidad), c.nombre)
            << c.nombre;
    // Besides the buttons in the table, 15 and -1 give an empty name rather than any stem.
    EXPECT_EQ(DameNombrePlantilla(15, QString(), 5, 1), "");
    EXPECT_EQ(DameNombrePlantilla(-1, QString(), 5, 1), "");

    // As the records screen builds it: the suffix of the board's region first.
    EntornoPrueba entorno;
    // DameSufijoBilingue depends on the region in the app's database object, so one is installed
    // and its Comunidad is set before each call. Region 3 yields no "-BIL" and region 9 yields it.
    App().oBaseDatos = std::make_shared<clsBaseDatos>();
    App().oBaseDatos->Comunidad = 3;
    EXPECT_EQ(DameNombrePlantilla(3, modFunciones::DameSufijoBilingue(true), 5, 3), "03-4-ActaEscrutinioJunta-AUT.xls");
    App().oBaseDatos->Comunidad = 9;
    EXPECT_EQ(DameNombrePlantilla(3, modFunciones::DameSufijoBilingue(true), 5, 9),
              "09-4-ActaEscrutinioJunta-BIL-AUT.xls");
}

// Only a trailing ".xls", in any case, becomes ".xlsx". Names already ending in xlsx, with no dot,
// or with ".xls" not at the end are returned unchanged, and the empty name stays empty.
TEST(NombrePlantilla, ExtensionXlsx) {
    const std::pair<const char*, const char*> casos[] = {
        {"12-1-ActaConstitucionJunta-AUT.Xls", "12-1-ActaConstitucionJunta-AUT.xlsx"},
        {"04-4-ActaEscrutinioJunta-BIL-AUT.xls", "04-4-ActaEscrutinioJunta-BIL-AUT.xlsx"},
        {"Acta(Sevilla).XLS", "Acta(Sevilla).xlsx"},
        {"Acta.xlsx", "Acta.xlsx"},
        {"Actaxls", "Actaxls"},
        {"Acta.xls.bak", "Acta.xls.bak"},
        {"", ""},
    };
    for (const auto& [entrada, salida] : casos)
        EXPECT_EQ(DameNombreXlsx(QString::fromLatin1(entrada)), salida) << entrada;
}

// ---- The shipped templates ----

struct Plantilla {
    // Region, election type and button that the name rule is applied to, plus the resulting .xlsx
    // file name.
    int comunidad, tipo, boton;
    QString fichero;
};

// Regions whose templates carry "-BIL"; test 127 checks the same six prefixes against the file
// names.
bool Bilingue(int comunidad) { return std::set<int>{4, 9, 11, 13, 14, 17}.count(comunidad) != 0; }

// 19 regions times 6 buttons for type 5 gives 114 entries, and 4 regions times 4 buttons for type
// 6 gives 16, for the 130 that the folder test asserts.
std::vector<Plantilla> PlantillasEsperadas() {
    std::vector<Plantilla> r;
    auto anadir = [&](int comunidad, int tipo, int boton) {
        const QString sufijo = Bilingue(comunidad) ? QStringLiteral("-BIL") : QString();
        // The expected file is the rule's .xls name converted to .xlsx, so a change in either
        // function changes the list.
        r.push_back({comunidad, tipo, boton, DameNombreXlsx(DameNombrePlantilla(boton, sufijo, tipo, comunidad))});
    };
    for (int comunidad = 1; comunidad <= 19; ++comunidad)
        for (int boton : {0, 3, 4, 7, 8, 11}) anadir(comunidad, 5, boton);
    for (int comunidad : {4, 5, 9, 14})
        for (int boton : {0, 3, 8, 11}) anadir(comunidad, 6, boton);
    return r;
}

// First sheet row of the elected list, by region; for example region 4 gives 75, region 17 gives
// 59, and unlisted regions such as 1 give 65.
int PrimeraFilaElectos(int comunidad) {
    if (std::set<int>{2, 6, 7, 9, 12, 14, 18, 19}.count(comunidad)) return 64;
    if (std::set<int>{3, 5, 8, 15}.count(comunidad)) return 63;
    if (comunidad == 4) return 75;
    if (comunidad == 17) return 59;
    return 65;
}

// Templates are looked up in the Plantillas folder beside the built application.
QString Carpeta() { return CarpetaAplicacionConstruida() + "Plantillas/"; }

// Row number -> the columns of its cells, from the stored sheet.
std::map<int, std::set<std::string>> CeldasPorFila(const QString& ruta, const char* parte) {
    // A missing archive or part yields an empty map, which the callers then treat as a template
    // with no stored cells.
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &error);
    std::map<int, std::set<std::string>> filas;
    if (!zip) return filas;
    zip_stat_t st;
    if (zip_stat(zip, parte, 0, &st) == 0) {
        // The buffer is sized from the stat of the part, so the XML is read whole and parsed as
        // one string.
        std::string datos(st.size, '\0');
        zip_file_t* f = zip_fopen(zip, parte, 0);
        zip_fread(f, datos.data(), st.size);
        zip_fclose(f);
        pugi::xml_document doc;
        doc.load_string(datos.c_str());
        for (pugi::xml_node fila : doc.child("worksheet").child("sheetData").children("row"))
            for (pugi::xml_node c : fila.children("c")) {
                std::string ref = c.attribute("r").value();
                // Only the column letters of each reference are kept, cutting at the first digit;
                // "AB12" in row 12 adds "AB" to filas[12].
                filas[fila.attribute("r").as_int()].insert(ref.substr(0, ref.find_first_of("0123456789")));
            }
    }
    // The archive was opened read-only, and zip_discard closes it without writing anything back.
    zip_discard(zip);
    return filas;
}

TEST(PlantillasActa, CientoTreintaFicherosConLosNombresDeLaRegla) {
    std::set<std::string> esperados, presentes;
    for (const Plantilla& p : PlantillasEsperadas()) esperados.insert(p.fichero.toStdString());
    // ASSERT stops the test here if the name rule no longer gives 130 distinct files, before the
    // folder comparison would report a confusing difference.
    ASSERT_EQ(esperados.size(), 130u);
    const QStringList hay = QDir(Carpeta()).entryList(QDir::Files);
    for (const QString& f : hay) presentes.insert(f.toStdString());
    // Set equality: every expected template is present and no other file is in the folder.
    EXPECT_EQ(presentes, esperados);
    for (const QString& f : hay) {
        EXPECT_FALSE(f.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) << f.toStdString();
        // A name contains "-BIL" exactly when it starts with one of the Bilingue regions'
        // two-digit prefixes.
        EXPECT_EQ(f.contains(QLatin1String("-BIL")),
                  f.startsWith(QLatin1String("04")) || f.startsWith(QLatin1String("09")) ||
                      f.startsWith(QLatin1String("11")) || f.startsWith(QLatin1String("13")) ||
                      f.startsWith(QLatin1String("14")) || f.startsWith(QLatin1String("17")))
            << f.toStdString();
    }
}

// Holds a reference to the Plantilla being checked, so it must not outlive that entry; it uses the
// entry only to name the file in failure messages.
class Comprobador {
public:
    explicit Comprobador(const Plantilla& p) : p_(p) {}

    // Range throws WorkbookError for a name the workbook lacks; the error is turned into a failure
    // and checking goes on.
    void Celda(platform::Worksheet& hoja, const QString& nombre) {
        try {
            hoja.Range(nombre);
        } catch (const platform::WorkbookError& e) {
            ADD_FAILURE() << p_.fichero.toStdString() << ": falta la celda " << nombre.toStdString() << " ("
                          << e.descripcion().toStdString() << ")";
        }
    }
    void Forma(platform::Worksheet& hoja, const QString& nombre) {
        try {
            // Reading the text makes a missing shape raise its error here.
            hoja.Shapes(nombre).Text();
        } catch (const platform::WorkbookError& e) {
            ADD_FAILURE() << p_.fichero.toStdString() << ": falta la forma " << nombre.toStdString() << " ("
                          << e.descripcion().toStdString() << ")";
        }
    }
    void Serie(platform::Worksheet& hoja, const char* raiz, int n, bool forma) {
        for (int i = 1; i <= n; ++i) {
            // A series is the root followed by 1..n; "VOCAL" with n 4 checks VOCAL1 to VOCAL4.
            const QString nombre = QString::fromLatin1(raiz) + QString::number(i);
            forma ? Forma(hoja, nombre) : Celda(hoja, nombre);
        }
    }
    void Contiene(platform::Worksheet& hoja, const char* nombre, const QStringList& marcas) {
        QString texto;
        try {
            texto = hoja.Range(QString::fromLatin1(nombre)).Text();
        } catch (const platform::WorkbookError&) {
            ADD_FAILURE() << p_.fichero.toStdString() << ": falta la celda " << nombre;
            // A missing cell is reported once and its marks are not checked.
            return;
        }
        for (const QString& m : marcas)
            EXPECT_TRUE(texto.contains(m)) << p_.fichero.toStdString() << ": " << nombre << " sin " << m.toStdString();
    }

private:
    const Plantilla& p_;
};

TEST(PlantillasActa, CadaUnaDefineLosNombresDeSuBotonRegionYDisposicion) {
    // Placeholders the credential text on the third sheet must contain.
    const QStringList credencial = {"#PRESIDENTE#", "#NOMBREJUNTA#", "#CIRCUNSCRIPCION#", "#PROVINCIA#",
                                    "#DIAFIN#",     "#DIPUTADO#",    "#CANDIDATURA#"};
    for (const Plantilla& p : PlantillasEsperadas()) {
        SCOPED_TRACE(p.fichero.toStdString());
        const QString ruta = Carpeta() + p.fichero;
        std::unique_ptr<platform::Workbook> libro;
        try {
            libro = platform::Workbook::Open(ruta);
        } catch (const platform::WorkbookError& e) {
            // A template that will not open is reported, and the loop moves on to the next one.
            ADD_FAILURE() << e.descripcion().toStdString();
            continue;
        }
        Comprobador c(p);
        platform::Worksheet& h1 = libro->Worksheets(1);
        EXPECT_EQ(h1.Name(), "Hoja1");
        EXPECT_FALSE(h1.ProtectContents());
        // An ASSERT inside the loop ends the whole test, so the remaining templates go unchecked
        // if a workbook has fewer than two sheets.
        ASSERT_GE(libro->Count(), 2);
        EXPECT_EQ(libro->Worksheets(2).Name(), "Hoja2");
        c.Celda(libro->Worksheets(2), QStringLiteral("TRATAMIENTO"));

        for (const char* n : {"ENCABEZAMIENTO", "PIE", "NOMBREJUNTA", "CIRCUNSCRIPCION"})
            c.Celda(h1, QString::fromLatin1(n));
        c.Serie(h1, "TITULAR", 3, false);
        if (Bilingue(p.comunidad))
            for (int i = 1; i <= 3; ++i) c.Celda(h1, QStringLiteral("TITULAR%1_BIL").arg(i));
        // Region 4 and button 11 templates carry a second board name and constituency.
        if (p.comunidad == 4 || p.boton == 11)
            for (const char* n : {"NOMBREJUNTA2", "CIRCUNSCRIPCION2"}) c.Celda(h1, QString::fromLatin1(n));
        for (const char* n : {"PRESIDENTE", "DELEGADO", "SECRETARIO"}) c.Forma(h1, QString::fromLatin1(n));
        c.Serie(h1, "VOCAL", 4, true);
        // Button 4 has no representative or proxy shapes; buttons 4 and 7 add twelve interventor
        // shapes.
        if (p.boton != 4) {
            c.Serie(h1, "REPRESENTANTE", 6, true);
            c.Serie(h1, "APODERADO", 7, true);
        }
        if (p.boton == 4 || p.boton == 7) c.Serie(h1, "INTERVENTOR", 12, true);
        if (p.boton == 4) c.Celda(libro->Worksheets(2), QStringLiteral("DIA1"));

        if (p.boton == 3 || p.boton == 7 || p.boton == 11) {
            // Buttons 3, 7 and 11 hold 40 numbered rows of candidature name, number, words and
            // vote cells.
            for (const char* raiz : {"DENOMINACION", "NUM", "ENLETRA", "VOTO"}) c.Serie(h1, raiz, 40, false);
            QStringList totales = {"CER_ALTA", "ELECTORES", "TOT_ELECTORES", "VOTANTES", "VOT_BLA", "VOT_NUL"};
            // Button 11 uses its own set of totals, while region 9 has no TOT_ELECTORES.
            if (p.boton == 11)
                totales = {"VOT_CAN", "VOT_VAL", "ELECTORES", "VOTANTES", "VOT_BLA", "VOT_NUL"};
            else if (p.comunidad == 9)
                totales.removeAll(QStringLiteral("TOT_ELECTORES"));
            // Totals are shapes for button 11 and for regions 9 and 14, and cells everywhere else.
            const bool formas = p.boton == 11 || p.comunidad == 9 || p.comunidad == 14;
            for (const QString& t : totales) formas ? c.Forma(h1, t) : c.Celda(h1, t);
        }

        const int f = PrimeraFilaElectos(p.comunidad);
        const auto filas = CeldasPorFila(ruta, "xl/worksheets/sheet1.xml");
        if (p.boton == 3 || p.boton == 7) {
            // The list grows in every record: nothing of the template from its first row down.
            EXPECT_TRUE(filas.lower_bound(f) == filas.end()) << "celda en la fila " << filas.lower_bound(f)->first;
        }
        if (p.boton == 11) {
            c.Serie(h1, "ELECTO", 40, false);
            for (int k = 0; k < 14; ++k) {
                const auto fila = filas.find(f + k);
                EXPECT_TRUE(fila != filas.end() && fila->second.count("A") && fila->second.count("I"))
                    << "lista de electos, fila " << f + k;
                EXPECT_FALSE(h1.Cells(f + k, 1).Value().isValid());
            }
            EXPECT_FALSE(h1.Cells(f - 1, 1).Text().isEmpty());  // the list's heading just above it

            ASSERT_GE(libro->Count(), 3);
            platform::Worksheet& h3 = libro->Worksheets(3);
            EXPECT_EQ(h3.Name(), "Hoja3");
            // The credential block on the third sheet must fit in 19 rows for region 14 and in 37
            // rows elsewhere. Both the stored cells and every name defined on Hoja3 are held to
            // that limit.
            const int alto = p.comunidad == 14 ? 19 : 37;
            c.Contiene(h3, "CRED_P1", credencial);
            if (p.comunidad == 14) {
                c.Contiene(h3, "CRED_P1_BIL", credencial);
                c.Contiene(h3, "JUNTA", {"#NOMBREJUNTA#"});
                c.Contiene(h3, "JUNTA_BIL", {"#NOMBREJUNTA#"});
            } else {
                c.Celda(h3, QStringLiteral("CRED_NOMBREJUNTA"));
                c.Contiene(h3, "CRED_PRESIDENTE", {"#PRESIDENTE#"});
            }
            const auto celdas = CeldasPorFila(ruta, "xl/worksheets/sheet3.xml");
            ASSERT_FALSE(celdas.empty());
            EXPECT_LE(celdas.rbegin()->first, alto) << "el bloque de la credencial pasa de " << alto << " filas";
            for (const platform::DefinedName& n : libro->Names()) {
                if (n.refersTo.startsWith(QLatin1String("=Hoja3!"))) {
                    EXPECT_LE(h3.Range(n.name).Row(), alto) << n.name.toStdString();
                }
            }
        } else {
            // Only button 11 templates have the third sheet.
            EXPECT_EQ(libro->Count(), 2);
        }
    }
}

}  // namespace
