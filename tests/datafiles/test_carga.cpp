// Loading the result files: values by field kind, the region rules, the board-record rows,
// the progress, and loads that fail leaving the database as it was.
#include <functional>

#include "FicherosPrueba.h"

using namespace modCargaDatos;

namespace {

class Carga : public FicherosPrueba {
public:
    // The loaders one by one, as a restore calls them, inside a transaction of the test.
    void CargarUnoAUno() {
        // The file check must pass first, since the loaders read the counts and line ends it
        // records in Estado().
        ASSERT_TRUE(ComprobarFicherosDat());
        ASSERT_EQ(bd().AbrirTransaccion(), 0);
        for (auto cargar : {CargarJCONTR, CargarJERROR, CargarJNOMMU, CargarJPARTI, CargarJCANDI, CargarJMESCO,
                            CargarJMESPA, CargarJMUNCO, CargarJMUNPA, CargarJTOTCO, CargarJTOTPA}) {
            // Starting at 99 means a loader that never writes nError fails the next assertion.
            int nError = 99;
            cargar(nError);
            ASSERT_EQ(nError, 0);
        }
        // Commits so the test can query the loaded tables afterwards.
        ASSERT_EQ(bd().GuardarTransaccion(), 0);
    }
};

TEST_F(Carga, CadaTipoDeCampoSeGuardaComoDiceElFormato) {
    const QString carpeta = Carpeta("entrada");
    Generar(carpeta);
    struct Caso {
        const char* tabla;
        int fila;
        const char* campo;
        QByteArray texto;
        QVariant guardado;
    };
    // Each case overwrites one field of one record with raw bytes and gives the value the database
    // must hold; fila counts from 1.
    const Caso casos[] = {
        {"JMUNCO", 1, "PVOTOT", "05025", 50.25},
        {"JMUNCO", 2, "PABSTE", "10000", 100.0},
        {"JMUNPA", 1, "PVOPAR", "00050", 0.5},
        {"JCONTR", 1, "POREXC", "300", 3.0},
        {"JNOMMU", 1, "CODMUN", " 7 ", 7},
        {"JNOMMU", 2, "CODMUN", "007", 7},
        {"JMESCO", 1, "CENELE", "     5", 5},
        {"JMESCO", 2, "CENELE", "      ", 0},
        {"JMESCO", 3, "VOTTOT", "12a34", 12},
        {"JMESCO", 1, "CODSEC", "01  ", "01  "},
        {"JMESCO", 2, "ESTADO", " ", " "},
        {"JMESCO", 1, "ACTDIA", "03/06/2011", "03/06/2011"},
        {"JMESCO", 2, "ACTHOR", "     ", "     "},
        {"JNOMMU", 3, "NOMMUN",
         QByteArray("Pe\xF1"
                    "aflor")
             .leftJustified(50, ' '),
         QString("Peñaflor").leftJustified(50, ' ')},
        {"JPARTI", 1, "SIGLAS", QByteArray("\x80 \xC7\xD1\xE0").leftJustified(60, ' '),
         QString("€ ÇÑà").leftJustified(60, ' ')},
    };
    // All patches are applied before a single load, so one CargarFicheros covers every case.
    for (const Caso& c : casos) Parchear(carpeta, c.tabla, c.fila, c.campo, c.texto);

    ASSERT_TRUE(CargarFicheros());
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1 %2 fila %3").arg(c.tabla, c.campo).arg(c.fila).toStdString());
        // The row is picked by its position in rowid order, OFFSET fila-1, matching the record's
        // position in the file.
        const QVariant v =
            Valor(QString("SELECT %1 FROM %2 WHERE rowid = (SELECT rowid FROM %2 ORDER BY rowid LIMIT 1 OFFSET %3)")
                      .arg(c.campo, c.tabla)
                      .arg(c.fila - 1));
        // Decimal fields are compared with a floating tolerance; every other kind is compared as
        // text.
        if (c.guardado.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(v.toDouble(), c.guardado.toDouble());
        } else {
            EXPECT_EQ(v.toString(), c.guardado.toString());
        }
    }
}

TEST_F(Carga, TipoDeEleccionEnUnaRegionPorEncimaDe17) {
    struct Caso {
        int comunidad;
        const char* tipeleMunicipios;  // JCONTR, JCANDI, JMESCO, JMESPA, JMUNCO, JMUNPA
    };
    // With election type 2 generated, region 17 keeps it in the municipal-level tables while
    // region 18 stores 5 there; the totals tables keep 2 in both.
    for (const Caso& c : {Caso{17, "2"}, Caso{18, "5"}}) {
        SCOPED_TRACE(c.comunidad);
        generador::ProvinciaSintetica p;
        p.tipele = 2;
        Generar(Carpeta(QString("region-%1").arg(c.comunidad)), p);
        // Only the database's region changes; the files still carry kComunidad.
        bd().Comunidad = c.comunidad;
        CargarUnoAUno();
        for (const char* tabla : {"JCONTR", "JCANDI", "JMESCO", "JMESPA", "JMUNCO", "JMUNPA"})
            EXPECT_EQ(Valor(QString("SELECT group_concat(DISTINCT TIPELE) FROM %1").arg(tabla)).toString(),
                      c.tipeleMunicipios)
                << tabla;
        for (const char* tabla : {"JTOTCO", "JTOTPA"})
            EXPECT_EQ(Valor(QString("SELECT group_concat(DISTINCT TIPELE) FROM %1").arg(tabla)).toString(), "2")
                << tabla;
        // The tables are emptied between cases so the DISTINCT lists of the second case see only
        // its own rows.
        for (const FicheroResultados& f : Ficheros()) bd().BorraTabla(QLatin1String(f.tabla));
        bd().BorraTabla("JACTA");
    }
}

TEST_F(Carga, UnaRegionPorEncimaDe17ConstruyeSusTotalesDesdeLosMunicipios) {
    generador::ProvinciaSintetica p;
    // The totals files are written empty, so for region 18 the totals rows must be built from
    // JMUNCO and JMUNPA.
    p.tablasVacias = {"JTOTCO", "JTOTPA"};
    Generar(Carpeta("entrada"), p);
    bd().Comunidad = 18;
    bd().NombreProvincia = "Provincia de la junta";
    // The province name set on the board is what the built totals rows carry in NOMTOT, as checked
    // below.
    ASSERT_TRUE(CargarFicheros());
    EXPECT_EQ(Columna("JTOTCO", "TIPELE || '-' || DISELE || '-' || CENELE"),
              Columna("JMUNCO", "TIPELE || '-' || DISELE || '-' || CENELE"));
    EXPECT_EQ(Valor("SELECT count(*) FROM JTOTCO").toInt(), Valor("SELECT count(*) FROM JMUNCO").toInt());
    EXPECT_EQ(Valor("SELECT count(*) FROM JTOTPA").toInt(), Valor("SELECT count(*) FROM JMUNPA").toInt());
    EXPECT_EQ(Valor("SELECT group_concat(DISTINCT NOMTOT) FROM JTOTCO").toString(), "Provincia de la junta");
    EXPECT_EQ(Valor("SELECT sum(VOTTOT) FROM JTOTCO").toLongLong(),
              Valor("SELECT sum(VOTTOT) FROM JMESCO").toLongLong());

    // A failure there takes the whole load back.
    const QString antes = Volcado();
    // The trigger makes any insert into JTOTPA abort, so the second load fails after earlier
    // tables were already written.
    bd().Ejecutar("CREATE TRIGGER rechazo BEFORE INSERT ON JTOTPA BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    generador::ProvinciaSintetica otra = p;
    otra.semilla = 5;
    Generar(Carpeta("otra"), otra);
    EXPECT_FALSE(CargarFicheros());
    ASSERT_EQ(dialogo().mensajes.size(), 1u);
    EXPECT_EQ(dialogo().mensajes[0].linea1, "<9>JTOTCO\r");
    // The dump must equal the one taken before the failed load, so none of its partial writes
    // remain.
    EXPECT_EQ(Volcado(), antes);
}

TEST_F(Carga, EscanosDeLaRegion17SegunLaFase) {
    struct Caso {
        QByteArray codcom;
        int fase;
        QByteArray texto;
        int canpar;
    };
    // Region 17 in phase 1 or 0 stores 0 seats in JTOTPA and in phase 2 keeps the file's value;
    // other regions always keep it.
    const Caso casos[] = {
        {"17", 1, "003", 0},
        {"17", 2, "003", 3},
        {"05", 1, "003", 3},
        {"05", 2, "003", 3},
        {"17", 0, "003", 0},
        // Rounded to a whole number, a half to the even neighbour.
        {"05", 1, "2.5", 2},
        {"17", 2, "3.5", 4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("región %1, fase %2").arg(QString(c.codcom)).arg(c.fase).toStdString());
        // The case's index in casos gives each case its own folder.
        const QString carpeta = Carpeta(QString("fase-%1").arg(&c - casos));
        Generar(carpeta);
        // Record 2 of both seat files gets the same region, but only JTOTPA's seat count varies by
        // case.
        Parchear(carpeta, "JTOTPA", 2, "CODCOM", c.codcom);
        Parchear(carpeta, "JTOTPA", 2, "CANPAR", c.texto);
        Parchear(carpeta, "JMUNPA", 2, "CODCOM", c.codcom);
        Parchear(carpeta, "JMUNPA", 2, "CANPAR", "003");
        bd().FaseEscrutinio = c.fase;
        ASSERT_TRUE(CargarFicheros());
        EXPECT_EQ(Valor("SELECT CANPAR FROM JTOTPA ORDER BY rowid LIMIT 1 OFFSET 1").toInt(), c.canpar);
        // JMUNPA keeps the file's 3 in every case, so the phase rule touches only JTOTPA.
        EXPECT_EQ(Valor("SELECT CANPAR FROM JMUNPA ORDER BY rowid LIMIT 1 OFFSET 1").toInt(), 3);  // no rule there
    }
}

TEST_F(Carga, CadaTotalDaSuFilaDeActa) {
    const QString carpeta = Carpeta("entrada");
    generador::ProvinciaSintetica p;
    p.circunscripciones = 3;
    Generar(carpeta, p);
    ASSERT_TRUE(CargarFicheros());
    EXPECT_EQ(Columna("JACTA", "TIPELE || '-' || DISELE || '-' || CODMUN || '-' || TIPACTA"),
              "5-0-0-0|5-1-0-0|5-2-0-0|5-3-0-0");
    EXPECT_EQ(Valor("SELECT count(*) FROM JACTA WHERE Provincia IS NOT NULL OR Hora IS NOT NULL").toInt(), 0);
}

TEST_F(Carga, ElAvanceDeUnFicheroDeTresRegistros) {
    generador::ProvinciaSintetica p;
    p.mesas = 3;
    p.candidaturas = 1;
    p.circunscripciones = 1;
    p.tablasVacias = {"JNOMMU"};
    Generar(Carpeta("entrada"), p);
    ASSERT_TRUE(ComprobarFicherosDat());
    ASSERT_EQ(bd().AbrirTransaccion(), 0);
    int nError = 99;

    ventana->Limpiar();
    CargarJMESPA(nError);
    EXPECT_EQ(nError, 0);
    // Three records move the bar from 0 through 33 and 67 to 100, while the text shows 66 for the
    // second record, so the bar rounds and the text truncates.
    EXPECT_EQ(ventana->barras1, std::vector<int>({0, 33, 67, 100}));
    EXPECT_EQ(ventana->textos1, QStringList({"33 %", "66 %", "100 %"}));
    EXPECT_EQ(ventana->barras2.size(), 3u);
    // At least one yield per record keeps the window responsive during a load.
    EXPECT_GE(ventana->cesiones, 3);
    EXPECT_EQ(Estado().nRegistrosCargados, 3);

    // An empty file leaves its bar at 0; an absent optional file does not touch it.
    ventana->Limpiar();
    CargarJNOMMU(nError);
    EXPECT_EQ(nError, 0);
    // JNOMMU was generated empty, so its bar is only reset to 0.
    EXPECT_EQ(ventana->barras1, std::vector<int>({0}));
    QFile::remove(App().sRutaFicheros + "JTOTCO.DAT");
    ventana->Limpiar();
    CargarJTOTCO(nError);
    EXPECT_EQ(nError, 0);
    EXPECT_TRUE(ventana->barras1.empty());
    // The absent file adds no totals rows and no board-record rows.
    EXPECT_EQ(Valor("SELECT count(*) FROM JTOTCO").toInt() + Valor("SELECT count(*) FROM JACTA").toInt(), 0);
    // The transaction is rolled back because these partial loads are not meant to stay.
    bd().DeshacerTransaccion();
}

TEST_F(Carga, UnaCargaRechazadaDejaLaBaseComoEstaba) {
    // A board already loaded: whatever goes wrong, these rows stay exactly as they are.
    generador::ProvinciaSintetica anterior;
    anterior.semilla = 7;
    Generar(Carpeta("anterior"), anterior);
    ASSERT_TRUE(CargarFicheros());
    // A row added by hand to JMIEMBROSACTA, so every case must also keep it.
    bd().Ejecutar(
        "INSERT INTO JMIEMBROSACTA (TIPELE, DISELE, CODMUN, TIPACTA, TIPMIEMBRO, ORDEN, NOMBRE) "
        "VALUES (5, 1, 0, 0, 1, 1, '[Miembro de prueba]')");
    const QString antes = Volcado();

    struct Caso {
        const char* nombre;
        std::function<void(Carga&, const QString&)> preparar;
        QString titulo;  // of the one message shown
        QString linea1;
        QString linea2 = {};  // checked when given
    };
    // Each case damages a freshly generated set in one way and names the one error message it must
    // produce.
    const Caso casos[] = {
        {"JCONTR vacío", [](Carga&, const QString& c) { EscribirBytes(c + "JCONTR.DAT", ""); }, "<1>", "<558>"},
        {"JMESCO cortado a 50 bytes",
         [](Carga&, const QString& c) { EscribirBytes(c + "JMESCO.DAT", Leer(c + "JMESCO.DAT").left(50)); }, "<1>",
         "<558>"},
        {"sin JMESPA", [](Carga&, const QString& c) { QFile::remove(c + "JMESPA.DAT"); }, "<1>", "<558>"},
        {"JMESCO de su tamaño con un byte de menos en el registro 10 y uno de más en el 20",
         [](Carga&, const QString& c) {
             // One record plus its two-byte line end.
             const int paso = BuscarFichero("JMESCO")->longitud + 2;
             QByteArray jmesco = Leer(c + "JMESCO.DAT");
             // The insertion at record 20 is made before the removal at record 10, so the earlier
             // offset is not shifted; the file keeps its size and whole-record count, and only the
             // content check catches it.
             jmesco.insert(19 * paso + 5, 'X');
             jmesco.remove(9 * paso + 5, 1);
             EscribirBytes(c + "JMESCO.DAT", jmesco);
         },
         "<1>", "<558>", "JMESCO.DAT, registro 10."},
        {"los registros de control de otra provincia",
         [](Carga&, const QString& c) {
             QByteArray jcontr = Leer(c + "JCONTR.DAT");
             // Steps one record plus line end at a time and rewrites the two bytes at offset 3 of
             // each whole record, the same bytes the province test below writes a province number
             // into.
             for (qsizetype p = 0; p + 169 <= jcontr.size(); p += 171) jcontr.replace(p + 3, 2, "09");
             EscribirBytes(c + "JCONTR.DAT", jcontr);
         },
         "<9><414>", "<609>"},
        {"una fila que la base rechaza a mitad de JMUNPA",
         [](Carga& t, const QString&) {
             // The trigger rejects only rows with CODMUN 3, so JMUNPA fails partway through its
             // rows.
             t.bd().Ejecutar(
                 "CREATE TRIGGER rechazo BEFORE INSERT ON JMUNPA WHEN NEW.CODMUN = 3 "
                 "BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END");
         },
         "<44>", "<9>JMUNPA\r"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogo().mensajes.clear();
        generador::ProvinciaSintetica nueva;
        nueva.semilla = 11;
        nueva.mesas = 30;
        const QString carpeta = Carpeta(QString("nueva-%1").arg(&c - casos));
        Generar(carpeta, nueva);
        c.preparar(*this, carpeta);

        EXPECT_FALSE(CargarFicheros());
        ASSERT_EQ(dialogo().mensajes.size(), 1u);
        EXPECT_EQ(dialogo().mensajes[0].titulo, c.titulo);
        EXPECT_EQ(dialogo().mensajes[0].linea1, c.linea1);
        // linea2 is compared only for cases that give one.
        if (!c.linea2.isEmpty()) {
            EXPECT_EQ(dialogo().mensajes[0].linea2, c.linea2);
        }
        EXPECT_EQ(dialogo().mensajes[0].icono, modFunciones::kIconoError);
        // A failed load must also leave no transaction open.
        EXPECT_FALSE(bd().TransaccionAbierta());
        EXPECT_EQ(Volcado(), antes);
        // Drops the trigger of the last case so later cases and loads insert normally.
        bd().Ejecutar("DROP TRIGGER IF EXISTS rechazo");
    }
}

// The province check of a restore admits a set whose provinces the database all holds before the
// load (read before it empties the tables), or one that holds the board's own province, which
// brings the others with it. The database opened without a board: its own province is the one
// the identification left (8).
TEST_F(Carga, LaComprobacionAdmiteLasProvinciasQueTieneLaBaseOLaDeLaJunta) {
    struct Caso {
        const char* nombre;
        std::vector<int> base, conjunto;
        bool admitido;
    };
    const Caso casos[] = {
        {"sin junta, la de la identificación", {}, {8}, true},
        {"sin junta, otra", {}, {9}, false},
        {"sin junta, la de la identificación con otra", {}, {8, 9}, true},
        {"sin junta, otra con la de la identificación", {}, {7, 8}, true},
        {"una provincia, la suya", {8}, {8}, true},
        {"una provincia, otra", {8}, {9}, false},
        {"una provincia, la suya con otras", {8}, {7, 8, 9}, true},
        {"dos provincias, la otra", {8, 9}, {9}, true},
        {"dos provincias, las dos", {8, 9}, {8, 9}, true},
        {"dos provincias, la suya y una tercera", {8, 9}, {8, 7}, true},
        {"dos provincias, la otra y una tercera", {8, 9}, {9, 7}, false},
        {"otra provincia en la base, la suya", {9}, {8}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogo().mensajes.clear();
        // Empties the control, totals and record-member tables and then puts in the provinces this
        // case's database already holds.
        for (const char* t : {"JCONTR", "JTOTCO", "JMIEMBROSACTA"}) bd().BorraTabla(t);
        for (int p : c.base)
            bd().Ejecutar("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON) VALUES (5, 10, ?, 0)", {p});
        const QString carpeta = Carpeta(QString("conjunto-%1").arg(&c - casos));
        Generar(carpeta);
        // One control record per province of the set.
        const QByteArray registro = Leer(carpeta + "JCONTR.DAT").left(171);
        QByteArray jcontr;
        for (int p : c.conjunto)
            jcontr += QByteArray(registro).replace(3, 2, QByteArray::number(p).rightJustified(2, '0'));
        // The trailing CR LF after the last record is the doubled end, which the file check
        // accepts.
        EscribirBytes(carpeta + "JCONTR.DAT", jcontr + "\r\n");
        const QString antes = Volcado();

        EXPECT_EQ(CargarFicheros(), c.admitido);
        if (c.admitido) {
            EXPECT_TRUE(dialogo().mensajes.empty());
            QStringList cargadas;
            for (int p : c.conjunto) cargadas << QString::number(p);
            // An admitted set is loaded in full, in the set's own order.
            EXPECT_EQ(Valor("SELECT group_concat(CODPRO) FROM (SELECT CODPRO FROM JCONTR ORDER BY rowid)").toString(),
                      cargadas.join(','));
        } else {
            ASSERT_EQ(dialogo().mensajes.size(), 1u);
            EXPECT_EQ(dialogo().mensajes[0].titulo, "<9><414>");
            EXPECT_EQ(dialogo().mensajes[0].linea1, "<609>");
            EXPECT_EQ(dialogo().mensajes[0].linea2, "<610>");
            // A refused set leaves the database exactly as the dump before the load.
            EXPECT_EQ(Volcado(), antes);
        }
    }
}

}  // namespace
