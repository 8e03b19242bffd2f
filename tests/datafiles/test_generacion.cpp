// Writing the result files: round trip, record layout, progress, and the refusals that
// leave the old file as it was.
#include "FicherosPrueba.h"

#include <QFileInfo>

using namespace modCargaDatos;

namespace {

using Generacion = FicherosPrueba;

TEST_F(Generacion, LoCargadoSeEscribeIgualByteAByte) {
    struct Caso {
        const char* nombre;
        generador::ProvinciaSintetica provincia;
        std::map<QString, qint64> tamanos;  // sizes the layout gives, where the case fixes them
    };
    generador::ProvinciaSintetica mediana;
    mediana.mesas = 60;
    mediana.candidaturas = 7;
    generador::ProvinciaSintetica unaMesa;
    unaMesa.mesas = 1;
    unaMesa.candidaturas = 1;
    unaMesa.circunscripciones = 1;
    unaMesa.tablasVacias = {"JERROR", "JCANDI", "JTOTCO", "JTOTPA"};
    generador::ProvinciaSintetica tresMesas;
    tresMesas.mesas = 3;
    tresMesas.candidaturas = 1;
    tresMesas.circunscripciones = 1;
    generador::ProvinciaSintetica dosPartidos;
    dosPartidos.mesas = 5;
    dosPartidos.candidaturas = 2;
    dosPartidos.tablasVacias = {"JMUNPA"};
    const Caso casos[] = {
        {"una provincia de 60 mesas y 7 candidaturas", mediana, {}},
        {"una mesa y una candidatura, con tablas vacías", unaMesa,
         {{"JMESPA", 34 + 4}, {"JERROR", 0}, {"JCANDI", 0}, {"JTOTCO", 0}, {"JTOTPA", 0}, {"JCONTR", 169 + 4}}},
        {"tres mesas de una candidatura", tresMesas, {{"JMESPA", 3 * 36 + 2}, {"JMUNPA", 43 + 4}}},
        {"dos candidaturas", dosPartidos, {{"JPARTI", 2 * 186 + 2}, {"JMUNPA", 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString entrada = Carpeta(QString("entrada-%1").arg(&c - casos));
        const QString salida = Carpeta(QString("salida-%1").arg(&c - casos));
        const auto registros = Generar(entrada, c.provincia);
        ASSERT_TRUE(CargarFicheros());
        ASSERT_TRUE(dialogo().mensajes.empty());
        for (const auto& [tabla, n] : registros) EXPECT_EQ(Valor("SELECT count(*) FROM " + tabla).toInt(), n) << tabla.toStdString();

        GenerarTodos(salida);
        EXPECT_TRUE(dialogo().mensajes.empty());
        for (const FicheroResultados& f : Ficheros()) {
            SCOPED_TRACE(f.tabla);
            const QByteArray original = Leer(entrada + f.Nombre());
            const QByteArray escrito = Leer(salida + f.Nombre());
            EXPECT_EQ(escrito.size(), original.size());
            EXPECT_TRUE(escrito == original);
            if (auto t = c.tamanos.find(QLatin1String(f.tabla)); t != c.tamanos.end()) {
                EXPECT_EQ(escrito.size(), t->second);
            }
            if (!escrito.isEmpty()) {
                EXPECT_TRUE(escrito.endsWith("\r\n\r\n"));
            }
        }
        EXPECT_EQ(QDir(salida).entryList(QDir::Files).size(), 11);  // no temporary file left
    }
}

}  // namespace
