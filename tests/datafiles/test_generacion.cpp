// Writing the result files: round trip, record layout, progress, and the refusals that
// leave the old file as it was.
#include <QFileInfo>
#include <functional>

#include "FicherosPrueba.h"
#include "platform/ConjuntoFicheros.h"
#include "platform/Ficheros.h"
#include "support/HijoDePrueba.h"

#include <cerrno>
#include <cstring>
#include <map>

using namespace modCargaDatos;

namespace {

class Generacion : public FicherosPrueba {
protected:
    // An older set written into the folder (its bytes returned by name) and a newer one, of
    // other figures, left in the input folder to be loaded.
    std::map<QString, QByteArray> ConjuntoAnteriorYNuevo(const QString& carpeta) {
        // Seeds 3 and 4 give different figures, so every file tells which set it came from.
        generador::ProvinciaSintetica anterior;
        anterior.semilla = 3;
        Generar(carpeta, anterior);
        std::map<QString, QByteArray> antes;
        // A snapshot of the old bytes, taken before any write can replace them.
        for (const FicheroResultados& f : Ficheros()) antes[f.Nombre()] = Leer(carpeta + f.Nombre());
        generador::ProvinciaSintetica nueva;
        nueva.semilla = 4;
        Generar(Carpeta("entrada"), nueva);
        return antes;
    }
};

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
    // Tables listed as empty must produce 0-byte files, not a lone line end.
    unaMesa.tablasVacias = {"JERROR", "JCANDI", "JTOTCO", "JTOTPA"};
    generador::ProvinciaSintetica tresMesas;
    tresMesas.mesas = 3;
    tresMesas.candidaturas = 1;
    tresMesas.circunscripciones = 1;
    generador::ProvinciaSintetica dosPartidos;
    dosPartidos.mesas = 5;
    dosPartidos.candidaturas = 2;
    dosPartidos.tablasVacias = {"JMUNPA"};
    // Sizes follow the layout: each record plus CRLF, then one more CRLF at the end. One JMESPA
    // record is 34 + 2 + 2 = 38; three are 3 × 36 + 2 = 110; two JPARTI records are 2 × 186 + 2 =
    // 374.
    const Caso casos[] = {
        {"una provincia de 60 mesas y 7 candidaturas", mediana, {}},
        {"una mesa y una candidatura, con tablas vacías",
         unaMesa,
         {{"JMESPA", 34 + 4}, {"JERROR", 0}, {"JCANDI", 0}, {"JTOTCO", 0}, {"JTOTPA", 0}, {"JCONTR", 169 + 4}}},
        {"tres mesas de una candidatura", tresMesas, {{"JMESPA", 3 * 36 + 2}, {"JMUNPA", 43 + 4}}},
        {"dos candidaturas", dosPartidos, {{"JPARTI", 2 * 186 + 2}, {"JMUNPA", 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // &c − casos is the case's index, so each case reads and writes its own folders.
        const QString entrada = Carpeta(QString("entrada-%1").arg(&c - casos));
        const QString salida = Carpeta(QString("salida-%1").arg(&c - casos));
        // Generar returns the record count per table, so the load can be checked row for row.
        const auto registros = Generar(entrada, c.provincia);
        ASSERT_TRUE(CargarFicheros());
        ASSERT_TRUE(dialogo().mensajes.empty());
        for (const auto& [tabla, n] : registros)
            EXPECT_EQ(Valor("SELECT count(*) FROM " + tabla).toInt(), n) << tabla.toStdString();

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
                // A non-empty file ends with the last record's CRLF plus the closing CRLF.
                EXPECT_TRUE(escrito.endsWith("\r\n\r\n"));
            }
        }
        // Exactly the eleven result files remain. A leftover temporary file would make the count
        // 12.
        EXPECT_EQ(QDir(salida).entryList(QDir::Files).size(), 11);  // no temporary file left
    }
}

TEST_F(Generacion, CadaCampoSeEscribeConSuAnchoYSuFormato) {
    const QString carpeta = Carpeta("salida");
    App().sRutaFicheros = carpeta;
    auto& db = *bd().Motor();
    // The second parameter is 70 é characters for NOMELE, a 60-wide field, so the writer must cut
    // it.
    db.Execute(
        "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, TIPJUN, NOMPRO, NOMCOM, NOMZON, NOMELE, TIPDAT, "
        "INDVAL, INDIMP, INDHON, POREXC, NIDHON, INDDPR) VALUES (5, 1, 8, 3, 'P', ?, 'Comunidad', '', ?, 'D', "
        "'S', 'N', 'S', 3, 'N', 'N'), (5, 1, 8, 12, 'Z', 'Sevilla', '', 'Zona', 'x', 'P', 'S', 'S', 'S', 5.5, "
        "'N', 'N')",
        {"Una provincia de nombre largo", QString(70, QChar(0x00E9))});
    // VOTPAR 2.5 and PVOPAR 0.005 (×100 = 0.5) test rounding of halves. PVOPAR 12.34 and 100 test
    // the scaling by 100 into five digits.
    db.Execute(
        "INSERT INTO JMUNPA (TIPELE, CODCOM, CODPRO, CODMUN, ORDPRE, CODPAR, ORDCAN, AGRPRO, AGRCOM, AGREST, "
        "VOTPAR, CANPAR, PVOPAR) VALUES (5, 1, 8, 7, 1, 12, 0, 12, 12, 0, 1234567, 2, 0), "
        "(5, 1, 8, 7, 2, 13, 0, 13, 13, 0, 0, 0, 12.34), (5, 1, 8, 7, 3, 14, 0, 14, 14, 0, 0, 0, 100), "
        "(5, 1, 8, 7, 4, 15, 0, 15, 15, 0, 2.5, 0, 0.005)");
    db.Execute(
        "INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, PARJUD, ESTADO, CODERR, "
        "ACTDIA, ACTHOR, CENELEPROV, CENELE, CERTIFPROV, CERTIF, CERCORPROV, CERCOR, VOTTOTPROV, VOTTOT, "
        "VOTELEPROV, VOTELE, VOTINTPROV, VOTINT, VOTBLAPROV, VOTBLA, VOTNULPROV, VOTNUL, NUMCAN) VALUES "
        "(5, 8, 7, 1, '1', 'A', 1, 3, 'M', 0, '02/12/2018', '21:35', 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
        "0, 0, 0)");
    // Single writers are called directly. Each writes only its own file into sRutaFicheros.
    GenerarJCONTR();
    GenerarJMUNPA();
    GenerarJMESCO();
    ASSERT_TRUE(dialogo().mensajes.empty());

    struct Caso {
        const char* tabla;
        int fila;
        const char* campo;
        QByteArray escrito;
    };
    // Numbers are zero-padded on the left (3 → "03"). Percentages are scaled by 100 (5.5 → "550").
    // Text is cut or space-padded on the right: NOMPRO is 22 wide, NOMZON 50, CODSEC 4. NOMELE is
    // 60 single bytes 0xE9, é in Windows-1252.
    const Caso casos[] = {
        {"JCONTR", 1, "CODZON", "03"},
        {"JCONTR", 2, "CODZON", "12"},
        {"JCONTR", 1, "POREXC", "300"},
        {"JCONTR", 2, "POREXC", "550"},
        {"JCONTR", 1, "NOMPRO", "Una provincia de nombr"},
        {"JCONTR", 2, "NOMPRO", "Sevilla               "},
        {"JCONTR", 1, "NOMZON", QByteArray(50, ' ')},
        {"JCONTR", 1, "NOMELE", QByteArray(60, '\xE9')},
        {"JMUNPA", 1, "VOTPAR", "01234567"},
        {"JMUNPA", 1, "PVOPAR", "00000"},
        {"JMUNPA", 2, "PVOPAR", "01234"},
        {"JMUNPA", 3, "PVOPAR", "10000"},
        {"JMUNPA", 4, "VOTPAR", "00000003"},  // whole numbers are rounded, a half away from zero
        {"JMUNPA", 4, "PVOPAR", "00001"},
        {"JMESCO", 1, "CENELE", "000005"},
        {"JMESCO", 1, "CODSEC", "1   "},
        {"JMESCO", 1, "ACTDIA", "02/12/2018"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1 %2 fila %3").arg(c.tabla, c.campo).arg(c.fila).toStdString());
        EXPECT_EQ(CampoEscrito(carpeta, c.tabla, c.fila, c.campo), c.escrito);
    }
    // Two JCONTR records: 2 × (169 + 2) + 2 = 344 bytes.
    EXPECT_EQ(Leer(carpeta + "JCONTR.DAT").size(), 2 * 171 + 2);
    // Four JMUNPA records: 4 × (43 + 2) + 2 = 182 bytes.
    EXPECT_EQ(Leer(carpeta + "JMUNPA.DAT").size(), 4 * 45 + 2);
}

// One progress step per row, with the same round-versus-truncate split as ValorBarra. For 8 rows,
// 3/8 = 37.5 % gives a bar of 38 and "37 %". With no rows there are no steps.
TEST_F(Generacion, ElAvanceDeCadaEscritor) {
    struct Caso {
        int filas;
        std::vector<int> barras;
        QStringList textos;
    };
    const Caso casos[] = {
        {4, {25, 50, 75, 100}, {"25 %", "50 %", "75 %", "100 %"}},
        {3, {33, 67, 100}, {"33 %", "66 %", "100 %"}},
        {8, {12, 25, 38, 50, 62, 75, 88, 100}, {"12 %", "25 %", "37 %", "50 %", "62 %", "75 %", "87 %", "100 %"}},
        {0, {}, {}},
    };
    const QString carpeta = Carpeta("salida");
    App().sRutaFicheros = carpeta;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filas);
        // An old file is written first, so the 0-row case proves it is replaced by an empty file
        // rather than left in place.
        EscribirBytes(carpeta + "JERROR.DAT", "un fichero anterior");
        bd().BorraTabla("JERROR");
        for (int i = 1; i <= c.filas; ++i) bd().Ejecutar("INSERT INTO JERROR VALUES (1, ?, 'Corto', 'Largo')", {i});
        // Clears the recorded progress from the previous case.
        ventana->Limpiar();
        GenerarJERROR();
        EXPECT_EQ(ventana->barras1, c.barras);
        EXPECT_EQ(ventana->textos1, c.textos);
        // A single writer moves only the first bar.
        EXPECT_TRUE(ventana->barras2.empty());
        // Each JERROR record is 104 bytes plus CRLF, so 106; then 2 closing bytes. With no rows
        // the file is 0 bytes.
        EXPECT_EQ(Leer(carpeta + "JERROR.DAT").size(), c.filas ? c.filas * 106 + 2 : 0);
    }
}

TEST_F(Generacion, UnValorQueNoCabeSeNombraYElFicheroAnteriorQueda) {
    struct Caso {
        const char* tabla;
        QString cambio;  // applied to the second row of the table
        QString descripcion;
        int numero;
    };
    // The value in each message is the one the field would hold after scaling. PABSTE −0.5 becomes
    // −50, whose sign does not fit 5 digits; POREXC 10 becomes 1000, which is four digits where
    // three fit.
    const Caso casos[] = {
        {"JMUNCO", "ABSTEN = -5", "JMUNCO.DAT, fila 2, campo ABSTEN: el valor -5 no cabe en 7 cifras.", 6},
        {"JMESCO", "VOTTOT = 123456", "JMESCO.DAT, fila 2, campo VOTTOT: el valor 123456 no cabe en 5 cifras.", 6},
        {"JTOTCO", "PABSTE = -0.5", "JTOTCO.DAT, fila 2, campo PABSTE: el valor -50 no cabe en 5 cifras.", 6},
        {"JCONTR", "POREXC = 10", "JCONTR.DAT, fila 2, campo POREXC: el valor 1000 no cabe en 3 cifras.", 6},
        {"JNOMMU", "NOMMUN = 'Ωmega'",
         "JNOMMU.DAT, fila 2, campo NOMMUN: el carácter «Ω» (U+03A9) no se puede escribir en Windows-1252.", 5},
        {"JPARTI", "SIGLAS = NULL", "JPARTI.DAT, fila 2, campo SIGLAS: no tiene valor.", 94},
        {"JMESPA", "VOTPAR = NULL", "JMESPA.DAT, fila 2, campo VOTPAR: no tiene valor.", 94},
        {"JTOTPA", "VOTPAR = 'mucho'", "JTOTPA.DAT, fila 2, campo VOTPAR: el valor «mucho» no es un número.", 13},
    };
    const QString entrada = Carpeta("entrada");
    Generar(entrada);
    ASSERT_TRUE(CargarFicheros());
    // A second control row, so that every table has a second row to spoil.
    bd().Ejecutar("INSERT INTO JCONTR SELECT * FROM JCONTR");
    const QString carpeta = Carpeta("salida");
    // Writes the good set that each failing case must leave untouched.
    GenerarTodos(carpeta);
    ASSERT_TRUE(dialogo().mensajes.empty());

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        dialogo().mensajes.clear();
        const QString ruta = carpeta + c.tabla + ".DAT";
        const QByteArray anterior = Leer(ruta);
        // rowid order is insertion order, so OFFSET 1 picks the second row.
        ASSERT_EQ(bd().Ejecutar(
                      QString("UPDATE %1 SET %2 WHERE rowid = (SELECT rowid FROM %1 ORDER BY rowid LIMIT 1 OFFSET 1)")
                          .arg(c.tabla, c.cambio)),
                  0);
        // The writer shows one message and then throws ProgramaTerminado instead of returning.
        EXPECT_THROW(GenerarTodos(carpeta), ProgramaTerminado);

        ASSERT_EQ(dialogo().mensajes.size(), 1u);
        const MensajeMostrado& m = dialogo().mensajes[0];
        EXPECT_EQ(m.titulo, "<44>");
        EXPECT_EQ(m.linea1, QString("<10>%1\r").arg(c.tabla));
        EXPECT_EQ(m.linea2, QString("<43> %1\r").arg(c.numero));
        EXPECT_EQ(m.linea3, c.descripcion + "\r");
        EXPECT_EQ(m.icono, modFunciones::kIconoError);
        // The file from the good write is still byte-for-byte the same.
        EXPECT_TRUE(Leer(ruta) == anterior);
        // Hidden files are counted too, so a leftover temporary dotfile would show up.
        EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden).size(), 11);  // no temporary file left
        // Put the row back for the next case: reload the good files.
        App().sRutaFicheros = entrada;
        ASSERT_TRUE(CargarFicheros());
        bd().Ejecutar("INSERT INTO JCONTR SELECT * FROM JCONTR");
    }
}

TEST_F(Generacion, FallosDelFicheroOLaCarpeta) {
    const QString carpeta = Carpeta("salida");
    Generar(Carpeta("entrada"));
    ASSERT_TRUE(CargarFicheros());
    struct Caso {
        const char* nombre;
        std::function<QString()> preparar;  // gives the folder of the operation
        int numero;
    };
    const Caso casos[] = {
        {"un fichero anterior de solo lectura",
         [&] {
             // The old file is made read-only, so replacing it must fail with error number 70 and
             // leave "anterior" in it.
             EscribirBytes(carpeta + "JMESCO.DAT", "anterior");
             QFile::setPermissions(carpeta + "JMESCO.DAT", QFileDevice::ReadOwner | QFileDevice::ReadGroup);
             return carpeta;
         },
         70},
        {"una carpeta que no existe", [&] { return carpeta + "no-existe/"; }, 76},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogo().mensajes.clear();
        App().sRutaFicheros = c.preparar();
        EXPECT_THROW(GenerarJMESCO(), ProgramaTerminado);
        ASSERT_EQ(dialogo().mensajes.size(), 1u);
        EXPECT_EQ(dialogo().mensajes[0].linea1, "<10>JMESCO\r");
        EXPECT_EQ(dialogo().mensajes[0].linea2, QString("<43> %1\r").arg(c.numero));
    }
    EXPECT_EQ(Leer(carpeta + "JMESCO.DAT"), "anterior");
    // The one file present is the untouched read-only one. Neither case left a temporary file.
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList({"JMESCO.DAT"}));
}

TEST_F(Generacion, UnDiscoLlenoAMitadDelConjuntoDejaLosOnceFicherosAnteriores) {
    const QString carpeta = Carpeta("salida");
    std::map<QString, QByteArray> antes = ConjuntoAnteriorYNuevo(carpeta);
    ASSERT_TRUE(CargarFicheros());

    // The disk fills at the sixth file (JMESCO.DAT).
    int escritos = 0;
    QString ultimo;
    // Counts each new destination as one file. From the sixth file on, JMESCO.DAT in Ficheros()
    // order, every write reports ENOSPC.
    platform::FijarFalloEscritura([&](const QString& destino) {
        if (destino != ultimo) ultimo = destino, ++escritos;
        return escritos >= 6 ? ENOSPC : 0;
    });
    EXPECT_THROW(GenerarTodos(carpeta), ProgramaTerminado);
    // An empty function removes the hook, so the later GenerarTodos writes normally.
    platform::FijarFalloEscritura({});

    ASSERT_EQ(dialogo().mensajes.size(), 1u);
    EXPECT_EQ(dialogo().mensajes[0].linea1, "<10>JMESCO\r");
    EXPECT_EQ(dialogo().mensajes[0].linea2, "<43> 61\r");
    // The third line begins with the system's text for ENOSPC.
    EXPECT_TRUE(dialogo().mensajes[0].linea3.startsWith(QString::fromLocal8Bit(strerror(ENOSPC))))
        << dialogo().mensajes[0].linea3.toStdString();
    // The five files written before the failure are also the old ones, so the set goes in whole or
    // not at all.
    for (const FicheroResultados& f : Ficheros())
        EXPECT_TRUE(Leer(carpeta + f.Nombre()) == antes[f.Nombre()]) << f.tabla;
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden).size(), 11);  // no temporary file left

    // With room again the whole new set goes in.
    GenerarTodos(carpeta);
    // With no failure hook, the new figures replace the old set.
    EXPECT_FALSE(Leer(carpeta + "JMESCO.DAT") == antes["JMESCO.DAT"]);
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files | QDir::Hidden).size(), 11);
}

// The set's renames cut at each moment, as a kill there would (a child process puts the
// written set in place and ends itself just before one rename): the folder holds the old
// set whole, or a set the restores refuse, never a mix that passes.
TEST_F(Generacion, UnConjuntoCortadoEnCadaRenombradoQuedaEnteroORechazado) {
    // The reference folder holds the complete new set, written without interruption, for
    // comparison.
    const QString carpeta = Carpeta("salida"), referencia = Carpeta("referencia");
    std::map<QString, QByteArray> antes = ConjuntoAnteriorYNuevo(carpeta);
    ASSERT_TRUE(CargarFicheros());
    GenerarTodos(referencia);

    // 0: before the marker; k: before the k-th file of the set.
    int mezclas = 0;
    // Step 0 stops before the marker and step k before the k-th file's rename. Step 11 stops
    // before the last one.
    for (int paso : {0, 1, 2, 6, 11}) {
        SCOPED_TRACE(paso);
        // The marker and the old bytes are restored, so each step starts from the same old set.
        QFile::remove(carpeta + platform::kMarcaConjunto);
        for (const auto& [nombre, datos] : antes) EscribirBytes(carpeta + nombre, datos);
        {
            App().sRutaFicheros = carpeta;
            LoteFicheros lote;
            for (auto generar :
                 {GenerarJCONTR, GenerarJERROR, GenerarJNOMMU, GenerarJPARTI, GenerarJCANDI, GenerarJMESCO,
                  GenerarJMESPA, GenerarJMUNCO, GenerarJMUNPA, GenerarJTOTCO, GenerarJTOTPA})
                generar();
            // Confirmar runs in the child that TerminarEnElPaso starts, which ends itself at the
            // given step.
            ASSERT_TRUE(TerminarEnElPaso([&] { lote.Confirmar(); }, paso));
        }
        int anteriores = 0, nuevos = 0;
        for (const FicheroResultados& f : Ficheros()) {
            const QByteArray d = Leer(carpeta + f.Nombre());
            anteriores += d == antes[f.Nombre()];
            nuevos += d == Leer(referencia + f.Nombre());
        }
        // Intact means all eleven old files or all eleven new ones. Anything else must be flagged
        // by ConjuntoIncompleto.
        const bool entero = anteriores == 11 || nuevos == 11;
        EXPECT_TRUE(entero || platform::ConjuntoIncompleto(carpeta))
            << anteriores << " old and " << nuevos << " new files pass as a set";
        // Before the first rename nothing of the new set is in place, so all eleven files are
        // still the old ones.
        if (paso <= 1) {
            EXPECT_EQ(anteriores, 11);
        }
        mezclas += !entero;
    }
    // At least one step leaves a mix, so the refusal path is actually exercised.
    EXPECT_GT(mezclas, 0);
}

TEST_F(Generacion, UnFicheroRecibidoConOtroNombreSeSustituye) {
    const QString carpeta = Carpeta("entrada");
    Generar(carpeta);
    for (const FicheroResultados& f : Ficheros()) QFile::rename(carpeta + f.Nombre(), carpeta + f.Nombre().toLower());
    ASSERT_TRUE(CargarFicheros());
    GenerarJMESCO();
    EXPECT_TRUE(QFileInfo::exists(carpeta + "JMESCO.DAT"));
    EXPECT_FALSE(QFileInfo::exists(carpeta + "jmesco.dat"));
    EXPECT_TRUE(QFileInfo::exists(carpeta + "jmespa.dat"));
}

}  // namespace
