// The check of a folder of result files: line ends, whole records, record counts.
#include <functional>

#include "FicherosPrueba.h"

using namespace modCargaDatos;

namespace {

class Comprobacion : public FicherosPrueba {
public:
    // A set written with the line end given, into its own folder.
    std::map<QString, int> Conjunto(const QString& nombre, const QByteArray& finLinea, bool finDoble = true) {
        generador::ProvinciaSintetica p;
        p.mesas = 9;
        p.candidaturas = 3;
        p.finLinea = finLinea;
        p.finDoble = finDoble;
        return Generar(Carpeta(nombre), p);
    }
    // Built from sRutaFicheros, so it follows whatever folder is current at the time of the call.
    QString Ruta(const char* tabla) { return App().sRutaFicheros + QLatin1String(tabla) + ".DAT"; }
    void Anadir(const char* tabla, const QByteArray& bytes) { EscribirBytes(Ruta(tabla), Leer(Ruta(tabla)) + bytes); }
    void Truncar(const char* tabla, int bytes) { EscribirBytes(Ruta(tabla), Leer(Ruta(tabla)).left(bytes)); }
};

// nFinLinea is the line-end length in bytes, 2 for CR LF, 1 for CR or LF and 0 for none; nFinDoble
// is the length of an extra end after the last record.
TEST_F(Comprobacion, CasosDeUnConjuntoDeFicheros) {
    struct Caso {
        const char* nombre;
        QByteArray finLinea;
        bool finDoble;
        std::function<void(Comprobacion&)> preparar;
        bool pasa;
        int nFinLinea = 0, nFinDoble = 0;
        QStringList sinRegistros = {};  // tables whose expected count is 0
    };
    auto nada = [](Comprobacion&) {};
    const Caso casos[] = {
        {"escritos por el programa", "\r\n", true, nada, true, 2, 2},
        {"sin JTOTCO ni JTOTPA",
         "\r\n",
         true,
         [](Comprobacion& t) { QFile::remove(t.Ruta("JTOTCO")), QFile::remove(t.Ruta("JTOTPA")); },
         true,
         2,
         2,
         {"JTOTCO", "JTOTPA"}},
        {"JNOMMU y JTOTPA vacíos",
         "\r\n",
         true,
         [](Comprobacion& t) { t.Truncar("JNOMMU", 0), t.Truncar("JTOTPA", 0); },
         true,
         2,
         2,
         {"JNOMMU", "JTOTPA"}},
        {"registros sin fin doble", "\r\n", false, nada, true, 2, 0},
        {"registros con CR y fin CR CR", "\r", true, nada, true, 1, 1},
        {"registros con LF", "\n", true, nada, true, 1, 0},
        {"registros sin fin de línea", "", true, nada, true, 0, 0},
        {"JCONTR con CR y JMESPA con LF", "\r", true,
         [](Comprobacion& t) {
             // Writes an LF set in another folder, takes its JMESPA and puts it into the CR
             // folder; it passes, so mixed line ends are accepted when their length matches.
             const QString conCR = App().sRutaFicheros;
             t.Conjunto("lf", "\n");
             const QByteArray jmespa = Leer(t.Ruta("JMESPA"));
             App().sRutaFicheros = conCR;
             EscribirBytes(t.Ruta("JMESPA"), jmespa);
         },
         true, 1, 1},
        {"JMESPA con LF entre ficheros con CR LF", "\r\n", true,
         [](Comprobacion& t) {
             // Same swap, but LF among CR LF files differs in length and the check fails.
             const QString crlf = App().sRutaFicheros;
             t.Conjunto("lf", "\n");
             const QByteArray jmespa = Leer(t.Ruta("JMESPA"));
             App().sRutaFicheros = crlf;
             EscribirBytes(t.Ruta("JMESPA"), jmespa);
         },
         false},
        {"JMESCO un byte más largo", "\r\n", true, [](Comprobacion& t) { t.Anadir("JMESCO", "x"); }, false},
        {"JMESCO con LF que acaba en LF LF", "\n", true, [](Comprobacion& t) { t.Anadir("JMESCO", "\n"); }, false},
        {"JCONTR que no es un número entero de registros", "\r\n", true,
         [](Comprobacion& t) { t.Anadir("JCONTR", "xyz"); }, false, -1},
        // Refused: a truncated file or a control file without its record would load a board
        // with missing rows.
        {"JMESCO de 50 bytes", "\r\n", true, [](Comprobacion& t) { t.Truncar("JMESCO", 50); }, false},
        {"JERROR de 10 bytes", "\r\n", true, [](Comprobacion& t) { t.Truncar("JERROR", 10); }, false},
        {"JTOTPA de 30 bytes", "\r\n", true, [](Comprobacion& t) { t.Truncar("JTOTPA", 30); }, false},
        {"JCONTR vacío", "\r\n", true, [](Comprobacion& t) { t.Truncar("JCONTR", 0); }, false, -1},
        {"JCONTR más corto que un registro", "\r\n", true, [](Comprobacion& t) { t.Truncar("JCONTR", 100); }, false,
         -1},
        {"sin JMESPA", "\r\n", true, [](Comprobacion& t) { QFile::remove(t.Ruta("JMESPA")); }, false},
        {"sin JCONTR", "\r\n", true, [](Comprobacion& t) { QFile::remove(t.Ruta("JCONTR")); }, false, -1},
        {"nombres en minúsculas", "\r\n", true,
         [](Comprobacion&) {
             // Renaming every file to lower case still passes, so names are matched without regard
             // to case.
             for (const FicheroResultados& f : Ficheros())
                 QFile::rename(App().sRutaFicheros + f.Nombre(), App().sRutaFicheros + f.Nombre().toLower());
         },
         true, 2, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // State is reset per case because the check accumulates into it.
        Estado() = EstadoFicheros();
        const auto registros = Conjunto(QString("caso-%1").arg(&c - casos), c.finLinea, c.finDoble);
        c.preparar(*this);

        EXPECT_EQ(ComprobarFicherosDat(), c.pasa);
        const EstadoFicheros& e = Estado();
        if (c.pasa || c.nFinLinea == -1) {
            EXPECT_EQ(e.nFinLinea, c.nFinLinea);
        }
        // Counts are compared only for sets that pass.
        if (!c.pasa) continue;
        EXPECT_EQ(e.nFinDoble, c.nFinDoble);
        long total = 0;
        for (const FicheroResultados& f : Ficheros()) {
            // Expected counts come from the generator's per-table counts, or 0 for tables listed
            // in sinRegistros.
            const long esperados =
                c.sinRegistros.contains(QLatin1String(f.tabla)) ? 0 : registros.at(QLatin1String(f.tabla));
            EXPECT_EQ(e.nRegistrosFichero[static_cast<size_t>(IndiceFichero(f))], esperados) << f.tabla;
            total += esperados;
        }
        EXPECT_EQ(e.nRegistrosTotal, total);
        // The check counts records but does not load any.
        EXPECT_EQ(e.nRegistrosCargados, 0);
    }
}

TEST_F(Comprobacion, LaComprobacionDeUnFicheroDaSuFinDeLineaYSuFinDoble) {
    struct Caso {
        const char* nombre;
        QByteArray fin, cola;  // line end of two whole records of JPARTI, and what follows them
        int resultado, finDoble;
    };
    const Caso casos[] = {
        {"CR LF y fin doble", "\r\n", "\r\n", 2, 2}, {"CR LF sin fin doble", "\r\n", "", 2, 0},
        {"CR y fin doble", "\r", "\r", 1, 1},        {"LF y un LF de más", "\n", "\n", -1, 0},
        {"un byte de más", "\r\n", "x", -1, 0},
    };
    const QString carpeta = Carpeta("uno");
    App().sRutaFicheros = carpeta;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Records of the JPARTI width followed by the case's line end.
        const QByteArray registro = QByteArray(184, 'A') + c.fin;
        EscribirBytes(carpeta + "JPARTI.DAT", registro + registro + c.cola);
        int doble = 99;
        // The check returns the line-end length, or -1 when the bytes do not form whole records
        // with an optional doubled end.
        EXPECT_EQ(ComprobarFicheroDat("JPARTI.DAT", doble), c.resultado);
        EXPECT_EQ(doble, c.finDoble);
    }
    // An empty or absent optional file gives the reference, and says nothing of a doubled end.
    Estado().nFinLinea = 1;
    int doble = 99;
    EXPECT_EQ(ComprobarFicheroDat("JTOTPA.DAT", doble), 1);
    EscribirBytes(carpeta + "JNOMMU.DAT", "");
    EXPECT_EQ(ComprobarFicheroDat("JNOMMU.DAT", doble), 1);
    // doble keeps its earlier 99, so an empty file does not write it.
    EXPECT_EQ(doble, 99);
    // A name that is not one of the result files returns -1.
    EXPECT_EQ(ComprobarFicheroDat("OTRO.DAT", doble), -1);
}

}  // namespace
