// Election and territory lists.
#include "ProvinciaPrueba.h"

#include "platform/Sistema.h"

#include <functional>

using platform::TipoRecordset;

namespace {

using Listas = ProvinciaPrueba;

// Each case sets the session comarca and lists the municipalities of election 5, then compares the
// CODMUN column joined with '|'. Order 1 sorts by code and order 2 by name, with accented letters
// beside their base letter and ñ after n. In both orders the 990 rows come last. A comarca keeps
// the 990 rows of the whole province. Constituency 2 loses the 990 row because it belongs to
// constituency 1. A code list may carry blanks after its commas, and it narrows the result without
// changing the sort order.
TEST_F(Listas, MunicipiosPorCodigoOPorNombreConLosDe990AlFinal) {
    struct Caso {
        const char* nombre;
        int comarca, disele, orden;
        const char* lista;
        const char* codigos;
    };
    const Caso casos[] = {
        {"por código", 0, 0, 1, "", "1|2|3|4|5|990"},
        {"por nombre: acentos junto a su letra, ñ tras n, 990 al final", 0, 0, 2, "", "2|5|3|4|1|990"},
        {"comarca por código: los de 990 de toda la provincia siguen", kComarca, 0, 1, "", "1|4|990"},
        {"comarca por nombre", kComarca, 0, 2, "", "4|1|990"},
        {"circunscripción 2: sin el 990, que es de la 1", 0, 2, 1, "", "3|4"},
        {"lista de códigos con blancos", 0, 0, 1, "5, 1,990", "1|5|990"},
        {"lista de códigos por nombre", 0, 0, 2, "5,1", "5|1"},
        {"lista y circunscripción", 0, 1, 1, "1,3,990", "1|990"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Comarca is state held on the database object, so every case sets it to stop one case's
        // comarca from leaking into the next; 0 lists the whole province.
        bd().Comarca = c.comarca;
        auto rs = bd().DameListadeMunicipios(5, c.disele, c.orden, QString::fromUtf8(c.lista));
        ASSERT_TRUE(rs);
        // Municipality lists must come back as a Dynaset, whatever the filters.
        EXPECT_EQ(rs->tipo(), TipoRecordset::Dynaset);
        EXPECT_EQ(Columna(rs.get(), "CODMUN"), c.codigos);
    }
}

// Codes 2 and 990 listed by code give exactly two rows. Municipality 2 comes first, with its
// CODPRO and with NOMMUN keeping its trailing blanks; its ORDEN is "A". The 990 row follows with
// ORDEN "Z".
TEST_F(Listas, MunicipiosTraenCodigoNombreSinRecortarYGrupo) {
    auto rs = bd().DameListadeMunicipios(5, 0, 1, "2,990");
    ASSERT_FALSE(rs->EOF_());
    EXPECT_EQ(rs->Int("CODPRO"), kProvincia);
    EXPECT_EQ(rs->Text("NOMMUN"), "Ávila   ");
    EXPECT_EQ(rs->Text("ORDEN"), "A");
    rs->MoveNext();
    EXPECT_EQ(rs->Text("ORDEN"), "Z");
    rs->MoveNext();
    EXPECT_TRUE(rs->EOF_());  // municipality 2 has two rows and is listed once
}

// A code list that is not plain numbers and commas must end the program with the 13-DLM
// data-access box, so the text never becomes part of a query.
TEST_F(Listas, UnaListaDeCodigosQueNoSonNumerosNoLlegaAlSql) {
    EXPECT_THROW(bd().DameListadeMunicipios(5, 0, 1, "1) OR (1=1"), ProgramaTerminado);
    // Exactly one box, not one per bad item.
    ASSERT_EQ(dialogo().mensajes.size(), 1u);
    EXPECT_EQ(dialogo().mensajes[0].titulo, "Error de Acceso a Datos - 13-DLM");
}

// Stations of municipality 2 in language 1, by type. Types 0 and unknown give every station, and
// type 1 gives those whose error has a text in the language. Type 2 gives the modified or annulled
// ones, and 3 the unmodified ones. With an empty start date, type 2 ignores the window and the
// hours. The window runs from desde at horaDesde to hasta at horaHasta, both ends included: 09/05
// 21:30 to 10/05 08:00 keeps both edge stations, and moving each end one minute inward keeps none.
// Dates compare as dates, so "1/6/2011" is accepted.
TEST_F(Listas, MesasPorTipoYVentanaDeFechaYHora) {
    struct Caso {
        const char* nombre;
        int tipo;
        const char *desde, *hasta, *horaDesde, *horaHasta;
        const char* mesas;  // district-section-letter
    };
    const Caso casos[] = {
        {"todas, por distrito, sección y letra", 0, "", "", "", "", "1-001-A|1-001-B|1-002-U|1-003-A|1-1'X-A|2-001-A"},
        {"tipo desconocido: todas", 9, "", "", "", "", "1-001-A|1-001-B|1-002-U|1-003-A|1-1'X-A|2-001-A"},
        {"con error con texto en el idioma", 1, "", "", "", "", "2-001-A"},
        {"modificadas o anuladas sin fecha, aunque haya horas", 2, "", "01/01/2000", "23:00", "23:59",
         "1-001-B|1-002-U|1-1'X-A"},
        {"ventana con sus dos extremos", 2, "09/05/2011", "10/05/2011", "21:30", "08:00", "1-001-B|1-002-U"},
        {"un minuto dentro por cada lado: ninguna", 2, "09/05/2011", "10/05/2011", "21:31", "07:59", ""},
        {"ventana de meses: por fecha, no por texto", 2, "01/05/2011", "31/12/2011", "00:00", "23:59",
         "1-001-B|1-002-U|1-1'X-A"},
        {"solo junio", 2, "1/6/2011", "30/06/2011", "00:00", "23:59", "1-1'X-A"},
        {"sin modificar", 3, "", "", "", "", "1-001-A|1-003-A|2-001-A"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Arguments are election 5, municipality 2, the type, the two dates, the two hours, and
        // language 1.
        auto rs = bd().DameListaDeMesasMunicipio(5, 2, c.tipo, c.desde, c.hasta, c.horaDesde, c.horaHasta, 1);
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->tipo(), TipoRecordset::Dynaset);
        QStringList mesas;
        // Keys are built in the order the recordset returns, so the expected string also checks
        // the district, section and letter sort.
        for (; !rs->EOF_(); rs->MoveNext())
            mesas << rs->Text("DISMUN") + "-" + rs->Text("CODSEC") + "-" + rs->Text("CODMES");
        EXPECT_EQ(mesas.join('|'), QString::fromUtf8(c.mesas));
    }
}

// Error stations carry TEXCOR, the short text of their error in the requested language, with its
// trailing blank kept, and ACTDIA, the date of the change. In language 2 a second station appears,
// because error 4 has a text in that language.
TEST_F(Listas, MesasConErrorTraenElTextoCortoDelIdioma) {
    auto rs = bd().DameListaDeMesasMunicipio(5, 2, 1, "", "", "", "", 1);
    ASSERT_FALSE(rs->EOF_());
    EXPECT_EQ(rs->Text("TEXCOR"), "Error tres ");
    EXPECT_EQ(rs->Text("ACTDIA"), "09/05/2011");
    // Error 4 has a Català text.
    EXPECT_EQ(Columna(bd().DameListaDeMesasMunicipio(5, 2, 1, "", "", "", "", 2).get(), "CODSEC"), "003|001");
}

// The election list is ForwardOnly and holds elections 4 and 5. The constituency list is a
// Snapshot. Without a comarca it starts with DISELE 0, the province's own row. With a comarca it
// narrows to that comarca's row, read through NOMTOT.
TEST_F(Listas, ListasDeEleccionesCircunscripcionesPartidosYTotales) {
    auto elecciones = bd().DameListaDeElecciones();
    EXPECT_EQ(elecciones->tipo(), TipoRecordset::ForwardOnly);
    EXPECT_EQ(Columna(elecciones.get(), "TIPELE"), "4|5");

    auto circunscripciones = bd().DameListaDeCircunscripciones(5);
    EXPECT_EQ(circunscripciones->tipo(), TipoRecordset::Snapshot);
    EXPECT_EQ(Columna(circunscripciones.get(), "DISELE"), "0|1|2");  // the province's own row first
    bd().Comarca = kComarca;
    EXPECT_EQ(Columna(bd().DameListaDeCircunscripciones(5).get(), "NOMTOT"), "Comarca Uno");

    // Every totals row of the election, of every province and comarca.
    auto partidos = bd().DameListaDePJudiciales(5);
    EXPECT_EQ(partidos->tipo(), TipoRecordset::Snapshot);
    // PARJUD values come sorted ascending and include 0.
    EXPECT_EQ(Columna(partidos.get(), "PARJUD"), "0|5|10|20|30|40|50");

    // Clears the comarca so it does not narrow the totals cases below.
    bd().Comarca = 0;
    struct Caso {
        int provincia, tipele;
        const char* filas;  // election-constituency
    };
    // Election 0 gives the rows of every election. Province 0 gives the rows of every province, so
    // a constituency number repeats once per province: 5-0 appears three times.
    const Caso casos[] = {
        {kProvincia, 5, "5-0|5-1|5-2"},
        {kProvincia, 0, "4-0|4-1|5-0|5-1|5-2"},
        {0, 5, "5-0|5-0|5-0|5-1|5-1|5-2"},
    };
    for (const Caso& c : casos) {
        // A single number labels the case in failure output.
        SCOPED_TRACE(c.provincia * 10 + c.tipele);
        // Provincia is shared session state, read by DameListaTotales.
        bd().Provincia = c.provincia;
        auto rs = bd().DameListaTotales(c.tipele);
        EXPECT_EQ(rs->tipo(), TipoRecordset::Snapshot);
        QStringList filas;
        for (; !rs->EOF_(); rs->MoveNext()) filas << rs->Text("TIPELE") + "-" + rs->Text("DISELE");
        EXPECT_EQ(filas.join('|'), c.filas);
    }
}

// With a province that yields no rows, every list returns a real recordset that is already at EOF,
// never a null one. No data-access box appears, which shows that an empty result is not treated as
// a failure.
TEST_F(Listas, UnaListaVaciaEsUnRecordsetVacio) {
    bd().Provincia = 33;
    std::vector<Recordset> listas;
    listas.push_back(bd().DameListaDeElecciones());
    listas.push_back(bd().DameListaDeCircunscripciones(5));
    listas.push_back(bd().DameListaDePJudiciales(7));
    listas.push_back(bd().DameListadeMunicipios(5, 0, 1, ""));
    listas.push_back(bd().DameListaDeMesasMunicipio(5, 2, 0, "", "", "", "", 1));
    listas.push_back(bd().DameListaTotales(5));
    for (const auto& rs : listas) {
        ASSERT_TRUE(rs);
        EXPECT_TRUE(rs->EOF_());
    }
    EXPECT_TRUE(dialogo().mensajes.empty());
}

// Each scalar lookup is wrapped in a QVariant so that ints, bools and texts share one table.
// DameTipoMunicipio gives 0 when INDMUN is set, whatever else is marked. It gives 1 for an IND250
// mark even in lowercase, 2 for IND100, and 0 when there is no mark or no row. Municipality names
// keep their trailing blanks, while province and process names are trimmed. Lookups with no
// matching row give 0, "" or false.
TEST_F(Listas, ValoresSueltos) {
    struct Caso {
        const char* nombre;
        std::function<QVariant(clsBaseDatos&)> llamada;
        QVariant esperado;
    };
    const Caso casos[] = {
        {"tipo: INDMUN gana", [](clsBaseDatos& b) { return QVariant(b.DameTipoMunicipio(1)); }, 0},
        {"tipo: ninguna marca", [](clsBaseDatos& b) { return QVariant(b.DameTipoMunicipio(2)); }, 0},
        {"tipo: IND250 en minúscula", [](clsBaseDatos& b) { return QVariant(b.DameTipoMunicipio(3)); }, 1},
        {"tipo: IND100", [](clsBaseDatos& b) { return QVariant(b.DameTipoMunicipio(4)); }, 2},
        {"tipo: sin fila", [](clsBaseDatos& b) { return QVariant(b.DameTipoMunicipio(77)); }, 0},
        {"nombre de municipio sin recortar", [](clsBaseDatos& b) { return QVariant(b.DameNombreMunicipio(2)); },
         "Ávila   "},
        {"municipio de otra provincia", [](clsBaseDatos& b) { return QVariant(b.DameNombreMunicipio(77)); }, ""},
        {"provincia: su propia fila, recortada",
         [](clsBaseDatos& b) { return QVariant(b.DameNombreProvincia(kProvincia)); }, "Provincia Prueba"},
        {"provincia vecina", [](clsBaseDatos& b) { return QVariant(b.DameNombreProvincia(kVecina)); }, "Vecina"},
        {"circunscripción: la fila sin comarca",
         [](clsBaseDatos& b) { return QVariant(b.DameNombreCircunscripcion(5, 1)); }, "Norte"},
        {"proceso electoral recortado", [](clsBaseDatos& b) { return QVariant(b.DameNombreProcesoElectoral(5)); },
         "Autonómicas"},
        {"proceso sin filas", [](clsBaseDatos& b) { return QVariant(b.DameNombreProcesoElectoral(6)); }, ""},
        {"escaños de la circunscripción", [](clsBaseDatos& b) { return QVariant(b.DameCandidatosaElegir(5, 1)); }, 12},
        {"escaños de la provincia", [](clsBaseDatos& b) { return QVariant(b.DameCandidatosaElegir(5, 0)); }, 20},
        {"escaños sin fila", [](clsBaseDatos& b) { return QVariant(b.DameCandidatosaElegir(5, 9)); }, 0},
        {"escaños del municipio", [](clsBaseDatos& b) { return QVariant(b.DameCandidatosaElegirMuni(4, 3)); }, 7},
        {"provincia de la comarca", [](clsBaseDatos& b) { return QVariant(b.DameProvinciaDeComarca(kComarca)); },
         kProvincia},
        {"comarca desconocida", [](clsBaseDatos& b) { return QVariant(b.DameProvinciaDeComarca(42)); }, 0},
        {"mesas del municipio", [](clsBaseDatos& b) { return QVariant(b.DameNumerodeMesasdelMunicipio(5, 2)); }, 6},
        {"mesas de un municipio vacío", [](clsBaseDatos& b) { return QVariant(b.DameNumerodeMesasdelMunicipio(5, 4)); },
         0},
        {"circunscripción del municipio",
         [](clsBaseDatos& b) { return QVariant(b.DameCircunscripcionDelMunicipio(5, 3)); }, 2},
        {"senado: la fila de la provincia va primero",
         [](clsBaseDatos& b) { return QVariant(b.HayCircunscripcSenado(5)); }, false},
        {"senado: sin filas", [](clsBaseDatos& b) { return QVariant(b.HayCircunscripcSenado(3)); }, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Comparing through toString lets an int 0, a bool false and a QString be checked the same
        // way.
        EXPECT_EQ(c.llamada(bd()).toString(), c.esperado.toString());
    }
    // Lookups that find no row still show no box.
    EXPECT_TRUE(dialogo().mensajes.empty());

    // Two constituency totals rows for election 3 make HayCircunscripcSenado true for that
    // election.
    Insertar("JTOTCO", {{"TIPELE", 3}, {"CODPRO", kProvincia}, {"DISELE", 2}, {"COMARC", 0}});
    Insertar("JTOTCO", {{"TIPELE", 3}, {"CODPRO", kProvincia}, {"DISELE", 1}, {"COMARC", 0}});
    EXPECT_TRUE(bd().HayCircunscripcSenado(3));
    // With Provincia 0 the process name is taken across every province, and the greatest one wins.
    bd().Provincia = 0;
    EXPECT_EQ(bd().DameNombreProcesoElectoral(5), "Vecinas");  // the greatest name of every province
}

// A municipality with no totals row is treated as a data-access failure. It shows the 27-DCM box
// and returns 0.
TEST_F(Listas, UnMunicipioSinFilaDeTotalesAvisaYDaCero) {
    EXPECT_EQ(bd().DameCircunscripcionDelMunicipio(5, 77), 0);
    ASSERT_EQ(dialogo().mensajes.size(), 1u);
    EXPECT_EQ(dialogo().mensajes[0].titulo, "Error de Acceso a Datos - 27-DCM");
}

// FiltrarMunMesasModPorFechaHora keeps those of the given codes whose municipality has a station
// modified inside the window. It stores each kept code with its name and returns how many it kept.
// Lista1 indexes from 1. Codes 1 and 5 are dropped here because none of their stations changed in
// May.
TEST_F(Listas, MunicipiosModificadosEnUnaVentana) {
    Lista1<int> codigos, filtrados;
    Lista1<QString> nombres, nombresFiltrados;
    for (int c : {1, 2, 3, 5}) {
        codigos.push_back(c);
        nombres.push_back(bd().DameNombreMunicipio(c));
    }
    // Pre-filled so the test can show that the output list is emptied before it is filled.
    filtrados.push_back(99);  // what the caller held is dropped

    EXPECT_EQ(bd().FiltrarMunMesasModPorFechaHora(5, "01/05/2011", "31/05/2011", "00:00", "23:59", codigos, nombres,
                                                  filtrados, nombresFiltrados),
              2);
    // The count returned equals the entries stored.
    ASSERT_EQ(filtrados.size(), 2);
    EXPECT_EQ(filtrados(1), 2);
    EXPECT_EQ(filtrados(2), 3);
    EXPECT_EQ(nombresFiltrados(1), "Ávila   ");
    EXPECT_EQ(nombresFiltrados(2), "Nules");

    // Only the neighbouring province modified a station that day: nothing here.
    EXPECT_EQ(bd().FiltrarMunMesasModPorFechaHora(5, "01/05/2011", "01/05/2011", "00:00", "23:59", codigos, nombres,
                                                  filtrados, nombresFiltrados),
              0);
    // When nothing matches, the return is 0, yet the output holds one entry with code 0 and an
    // empty name.
    ASSERT_EQ(filtrados.size(), 1);
    EXPECT_EQ(filtrados(1), 0);
    EXPECT_EQ(nombresFiltrados(1), "");
    EXPECT_TRUE(dialogo().mensajes.empty());
}

// With fewer names than codes, the filter fails partway. It shows the 16-FMMMFH box and returns 0.
TEST_F(Listas, MunicipiosModificadosConMenosNombresQueCodigos) {
    Lista1<int> codigos, filtrados;
    Lista1<QString> nombres, nombresFiltrados;
    for (int c : {2, 3}) codigos.push_back(c);
    nombres.push_back("Ávila");
    EXPECT_EQ(bd().FiltrarMunMesasModPorFechaHora(5, "01/05/2011", "31/05/2011", "00:00", "23:59", codigos, nombres,
                                                  filtrados, nombresFiltrados),
              0);
    ASSERT_EQ(dialogo().mensajes.size(), 1u);
    EXPECT_EQ(dialogo().mensajes[0].titulo, "Error de Acceso a Datos - 16-FMMMFH");
    EXPECT_EQ(filtrados(1), 2);  // what was stored before the failure stays
}

// DameFechaHoraMenosMesaModificada writes the earliest modification date and time of the election
// in the session province, comparing dates as dates and not as text.
TEST_F(Listas, PrimeraModificacionPorFechaNoPorTexto) {
    QString fecha = "x", hora = "y";
    bd().DameFechaHoraMenosMesaModificada(5, fecha, hora);
    EXPECT_EQ(fecha, "09/05/2011");  // not "01/06/2011", nor the neighbour's 01/05/2011
    EXPECT_EQ(hora, "21:30");

    // With Provincia 0 every province counts, so the neighbour's 01/05/2011 07:00 wins.
    bd().Provincia = 0;
    bd().DameFechaHoraMenosMesaModificada(5, fecha, hora);
    EXPECT_EQ(fecha, "01/05/2011");
    EXPECT_EQ(hora, "07:00");

    // With the clock fixed, election 4 gets the clock's date and its time cut to minutes: 09:05:30
    // gives "09:05".
    platform::FijarReloj([] { return QDateTime(QDate(2011, 5, 22), QTime(9, 5, 30)); });
    bd().DameFechaHoraMenosMesaModificada(4, fecha, hora);
    EXPECT_EQ(fecha, "22/05/2011");
    EXPECT_EQ(hora, "09:05");
}

// Each member's failure: its box code, whether the program ends, and what it gives.
TEST_F(Listas, FallosDeAccesoADatos) {
    // An empty codigo means the call must fail with no box at all. resultado is checked only when
    // termina is false.
    struct Caso {
        const char* codigo;
        bool termina;
        std::function<QVariant(clsBaseDatos&)> llamada;
        QVariant resultado;
    };
    QString fecha = "f", hora = "h";
    Lista1<int> codigos, filtrados;
    Lista1<QString> nombres, nombresFiltrados;
    // One code and one name, so the filter has a municipality to look up when it fails.
    codigos.push_back(2);
    nombres.push_back("Ávila");
    // List-returning members end the program, while scalar members return a default.
    // DameNombreMunicipio and DameNombreProvincia share the 19-DNM code.
    const Caso casos[] = {
        {"10-DLE",
         true,
         [](clsBaseDatos& b) {
             b.DameListaDeElecciones();
             return QVariant();
         },
         {}},
        {"11-DLC",
         true,
         [](clsBaseDatos& b) {
             b.DameListaDeCircunscripciones(5);
             return QVariant();
         },
         {}},
        {"12-DLPJ",
         true,
         [](clsBaseDatos& b) {
             b.DameListaDePJudiciales(5);
             return QVariant();
         },
         {}},
        {"13-DLM",
         true,
         [](clsBaseDatos& b) {
             b.DameListadeMunicipios(5, 0, 1, "");
             return QVariant();
         },
         {}},
        {"14-DLMM",
         true,
         [](clsBaseDatos& b) {
             b.DameListaDeMesasMunicipio(5, 2, 0, "", "", "", "", 1);
             return QVariant();
         },
         {}},
        {"26-DLT",
         true,
         [](clsBaseDatos& b) {
             b.DameListaTotales(5);
             return QVariant();
         },
         {}},
        {"15-DTM", false, [](clsBaseDatos& b) { return QVariant(b.DameTipoMunicipio(3)); }, 0},
        {"16-FMMMFH", false,
         [&](clsBaseDatos& b) {
             return QVariant(b.FiltrarMunMesasModPorFechaHora(5, "01/05/2011", "31/05/2011", "00:00", "23:59", codigos,
                                                              nombres, filtrados, nombresFiltrados));
         },
         0},
        {"17-DFHMMM", false,
         [&](clsBaseDatos& b) {
             b.DameFechaHoraMenosMesaModificada(5, fecha, hora);
             // On failure fecha and hora keep the caller's "f" and "h", so the joined result is
             // "fh".
             return QVariant(fecha + hora);
         },
         "fh"},
        {"19-DNM", false, [](clsBaseDatos& b) { return QVariant(b.DameNombreMunicipio(2)); }, ""},
        {"19-DNM", false, [](clsBaseDatos& b) { return QVariant(b.DameNombreProvincia(8)); }, ""},
        {"20-DNC", false, [](clsBaseDatos& b) { return QVariant(b.DameNombreCircunscripcion(5, 1)); }, ""},
        {"27-DCM", false, [](clsBaseDatos& b) { return QVariant(b.DameCircunscripcionDelMunicipio(5, 3)); }, 0},
        {"28-DNMM", false, [](clsBaseDatos& b) { return QVariant(b.DameNumerodeMesasdelMunicipio(5, 2)); }, 0},
        {"29-DCEM", false, [](clsBaseDatos& b) { return QVariant(b.DameCandidatosaElegirMuni(4, 3)); }, 0},
        {"31-DCE", false, [](clsBaseDatos& b) { return QVariant(b.DameCandidatosaElegir(5, 1)); }, 0},
        {"31-DPDC", false, [](clsBaseDatos& b) { return QVariant(b.DameProvinciaDeComarca(kComarca)); }, 0},
        {"", false, [](clsBaseDatos& b) { return QVariant(b.DameNombreProcesoElectoral(5)); }, ""},
        {"", false, [](clsBaseDatos& b) { return QVariant(b.HayCircunscripcSenado(5)); }, false},
    };
    // Closing the database makes every call below fail on data access.
    bd().CerrarBase();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Cleared per case, so each case counts only its own box.
        dialogo().mensajes.clear();
        QVariant r;
        bool termino = false;
        try {
            r = c.llamada(bd());
        } catch (const ProgramaTerminado&) {
            termino = true;
        }
        EXPECT_EQ(termino, c.termina);
        if (!c.termina) {
            EXPECT_EQ(r.toString(), c.resultado.toString());
        }
        // Tests for a non-empty code by reading its first character.
        if (*c.codigo) {
            ASSERT_EQ(dialogo().mensajes.size(), 1u);
            EXPECT_EQ(dialogo().mensajes[0].titulo, QStringLiteral("Error de Acceso a Datos - ") + c.codigo);
            // Every data-access box ends with the help-desk line.
            EXPECT_EQ(dialogo().mensajes[0].linea3, "Contacte con Mesa de Ayuda, indicando este mensaje.");
        } else {
            EXPECT_TRUE(dialogo().mensajes.empty());
        }
    }
}

}  // namespace
