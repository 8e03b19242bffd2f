// Board records and polling-station observations.
#include "ProvinciaPrueba.h"

#include <functional>
#include <map>

using platform::TipoRecordset;

namespace {

// Fixture whose helpers go through the database object's board-record calls with the municipality
// and record-class keys fixed at 0. Miembros reads JMIEMBROSACTA with its own query rather than
// through DameMiembrosActa, so the tests check the stored rows and not just the reader.
class Actas : public ProvinciaPrueba {
protected:
    // Members of a record as "role.order=name", in role and order.
    QString Miembros(int tipele, int disele) {
        QStringList r;
        // The query also fixes TIPACTA = 0, so a row inserted with TIPACTA 1 never shows here even
        // under the same election and constituency.
        auto rs = bd().Motor()->OpenRecordset(
            "SELECT TIPMIEMBRO, ORDEN, NOMBRE FROM JMIEMBROSACTA WHERE TIPELE = ? AND DISELE = ? AND CODMUN = 0 "
            "AND TIPACTA = 0 ORDER BY TIPMIEMBRO, ORDEN",
            TipoRecordset::ForwardOnly, {tipele, disele});
        // Reads to EOF; with no rows the join gives an empty string.
        for (; !rs->EOF_(); rs->MoveNext())
            r << rs->Text("TIPMIEMBRO") + "." + rs->Text("ORDEN") + "=" + rs->Text("NOMBRE");
        return r.join('|');
    }
    // The three vectors are parallel lists: element i of tipos, ordenes and nombres together form
    // one member. For example, {1,2}, {1,1}, {"P","V"} stores role 1 order 1 "P" and role 2 order
    // 1 "V".
    bool Grabar(int tipele, int disele, const std::vector<int>& tipos, const std::vector<int>& ordenes,
                const std::vector<QString>& nombres) {
        return bd().GrabarMiembrosDelActa(tipele, disele, 0, 0, tipos, ordenes, nombres);
    }
    // Record texts with only the arguments given; the others empty.
    bool GrabarDatos(int disele, std::map<QString, QString> t) {
        // std::map::operator[] inserts an empty QString for any key not given, so each absent text
        // reaches GrabarDatosDelActa as an empty string. The election type is fixed at 5.
        return bd().GrabarDatosDelActa(5, disele, 0, 0, t["Provincia"], t["Hora"], t["Dia"], t["Mes"], t["Año"],
                                       t["Hora2"], t["Dia2"], t["Mes2"], t["Año2"], t["Reclamaciones"], t["Recursos"],
                                       t["Incidencias"], t["IncidenciasSesion"], t["Resultados"]);
    }
    // Only the first row is read. The first four columns are skipped, and every expected string in
    // the tests starts at Provincia.
    QString Fila(int disele) {
        auto rs = bd().DameDatosActa(5, disele, 0, 0);
        if (rs->EOF_()) return "<sin fila>";
        QStringList campos;
        for (int i = 4; i < rs->FieldCount(); ++i) campos << rs->FieldName(i) + "=" + rs->Field(i).toString();
        return campos.join(',');
    }
};

// Storing a set for a key replaces the whole set: six members followed by four leave exactly four,
// and constituency 2 keeps its own member. A name with an apostrophe is stored and read back
// unchanged.
TEST_F(Actas, LosMiembrosSeReemplazanEnteros) {
    ASSERT_TRUE(Grabar(5, 1, {1, 2, 2, 2, 2, 2}, {1, 1, 2, 3, 4, 5}, {"Presidenta", "V1", "V2", "V3", "V4", "V5"}));
    ASSERT_TRUE(Grabar(5, 2, {1}, {1}, {"Otra junta"}));
    ASSERT_TRUE(Grabar(5, 1, {1, 2, 2, 2}, {1, 1, 2, 3}, {"Presidenta", "V1", "O'Donnell", "V3"}));
    EXPECT_EQ(Miembros(5, 1), "1.1=Presidenta|2.1=V1|2.2=O'Donnell|2.3=V3");
    EXPECT_EQ(Miembros(5, 2), "1.1=Otra junta");

    auto rs = bd().DameMiembrosActa(5, 1, 0, 0);
    EXPECT_EQ(rs->tipo(), TipoRecordset::ForwardOnly);
    EXPECT_EQ(Columna(rs.get(), "NOMBRE"), "Presidenta|V1|O'Donnell|V3");
    // Its argument order differs from Grabar: election, 0, constituency, 0, then role and order.
    // Role 2 order 2 of constituency 1 is "O'Donnell".
    EXPECT_EQ(bd().DameMiembroDelActa(5, 0, 1, 0, 2, 2), "O'Donnell");
}

// Lists of unequal length (3/2/2, then 2/2/1) return false, keep the earlier set untouched and
// show no dialog.
TEST_F(Actas, UnaListaDeMiembrosIncompletaNoCambiaNada) {
    ASSERT_TRUE(Grabar(5, 1, {1, 3}, {1, 1}, {"Presidenta", "Secretario"}));
    EXPECT_FALSE(Grabar(5, 1, {1, 2, 2}, {1, 1}, {"A", "B", "C"}));
    EXPECT_FALSE(Grabar(5, 1, {1, 2}, {1, 1}, {"A"}));
    EXPECT_EQ(Miembros(5, 1), "1.1=Presidenta|3.1=Secretario");
    EXPECT_TRUE(dialogo().mensajes.empty());
}

// The fixture's members are role 1 and role 3 for election 4, roles 1 and 2 for election 5
// constituency 2, and one role-2 member at TIPACTA 1 for constituency 0. Constituency 1 of
// election 5 has none of its own.
TEST_F(Actas, UnMiembroQueFaltaSeTomaDeOtraActa) {
    ASSERT_TRUE(Grabar(4, 0, {1, 3}, {1, 1}, {"Presidente locales", "Secretaria locales"}));
    ASSERT_TRUE(Grabar(5, 2, {1, 2}, {1, 1}, {"Presidenta Sur", "Vocal Sur"}));
    Insertar("JMIEMBROSACTA", {{"TIPELE", 5},
                               {"DISELE", 0},
                               {"CODMUN", 0},
                               {"TIPACTA", 1},
                               {"TIPMIEMBRO", 2},
                               {"ORDEN", 1},
                               {"NOMBRE", "Vocal de otra clase de acta"}});
    struct Caso {
        const char* nombre;
        int tipele, disele, tipmie, orden;
        const char* esperado;
    };
    // Traced against that data: role 2 order 1 exists at TIPACTA 0 ("Vocal Sur") and at TIPACTA 1,
    // and the expected value shows TIPACTA 0 wins. Role 3 is missing from election 5, so it comes
    // from election 4. Role 7 is nowhere and gives "".
    const Caso casos[] = {
        {"el propio", 5, 2, 2, 1, "Vocal Sur"},
        {"nueva circunscripción: el presidente de la misma elección", 5, 1, 1, 1, "Presidenta Sur"},
        {"la clase de acta más baja primero", 5, 1, 2, 1, "Vocal Sur"},
        {"ninguno en la elección: el de otra", 5, 1, 3, 1, "Secretaria locales"},
        {"ninguno en ninguna", 5, 1, 7, 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(bd().DameMiembroDelActa(c.tipele, 0, c.disele, 0, c.tipmie, c.orden), c.esperado);
    }
}

// The row exists beforehand with Dia 22 and Mes mayo. The steps run in order on that same row, so
// the second step's expected text depends on what the first step stored.
TEST_F(Actas, DatosDelActa) {
    Insertar("JACTA", {{"TIPELE", 5}, {"DISELE", 1}, {"CODMUN", 0}, {"TIPACTA", 0}, {"Dia", "22"}, {"Mes", "mayo"}});
    struct Paso {
        const char* nombre;
        std::map<QString, QString> textos;
        const char* fila;
    };
    // Step 1: an empty Dia and Mes keep 22 and mayo, while the texts given are written. Step 2:
    // Provincia and Hora are cleared to empty. Año and Reclamaciones, also passed empty, keep
    // their step-1 values.
    const Paso pasos[] = {
        {"un día vacío conserva el guardado",
         {{"Provincia", "Prueba"}, {"Hora", "09:00"}, {"Año", "2011"}, {"Reclamaciones", "Ninguna d'elles"}},
         "Provincia=Prueba,Hora=09:00,Dia=22,Mes=mayo,Año=2011,Hora2=,Dia2=,Mes2=,Año2=,Reclamaciones=Ninguna "
         "d'elles,Recursos=,Incidencias=,IncidenciasSesion=,Resultados="},
        {"solo incidencias: provincia y hora se escriben aunque vengan vacías",
         {{"Incidencias", "Corte de luz"}, {"IncidenciasSesion", "Sin más"}},
         "Provincia=,Hora=,Dia=22,Mes=mayo,Año=2011,Hora2=,Dia2=,Mes2=,Año2=,Reclamaciones=Ninguna d'elles,"
         "Recursos=,Incidencias=Corte de luz,IncidenciasSesion=Sin más,Resultados="},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.nombre);
        EXPECT_TRUE(GrabarDatos(1, p.textos));
        EXPECT_EQ(Fila(1), p.fila);
    }
}

// Two rows share the key and differ only in Dia. The store changes the Dia 1 row alone. The
// expected "1:R|2:" also relies on DameDatosActa returning the rows in that order.
TEST_F(Actas, SoloSeActualizaLaPrimeraDeDosFilasConLaMismaClave) {
    for (const char* dia : {"1", "2"})
        Insertar("JACTA", {{"TIPELE", 5}, {"DISELE", 2}, {"CODMUN", 0}, {"TIPACTA", 0}, {"Dia", dia}});
    EXPECT_TRUE(GrabarDatos(2, {{"Provincia", "P"}, {"Hora", "10:00"}, {"Resultados", "R"}}));
    auto rs = bd().DameDatosActa(5, 2, 0, 0);
    EXPECT_EQ(rs->tipo(), TipoRecordset::ForwardOnly);
    QStringList filas;
    for (; !rs->EOF_(); rs->MoveNext()) filas << rs->Text("Dia") + ":" + rs->Text("Resultados");
    EXPECT_EQ(filas.join('|'), "1:R|2:");
}

// With no row for the key, GrabarDatos inserts one. Columns that are not given, such as Dia, stay
// null; Fila still shows them empty because a null QVariant converts to an empty string. The
// second store updates that row, so the count stays 1.
TEST_F(Actas, UnActaSinFilaLaCrea) {
    EXPECT_EQ(Fila(2), "<sin fila>");
    EXPECT_TRUE(GrabarDatos(2, {{"Provincia", "P"}, {"Hora", ""}, {"Dia2", "23"}}));
    EXPECT_EQ(Fila(2),
              "Provincia=P,Hora=,Dia=,Mes=,Año=,Hora2=,Dia2=23,Mes2=,Año2=,Reclamaciones=,Recursos=,"
              "Incidencias=,IncidenciasSesion=,Resultados=");
    EXPECT_TRUE(Valor("SELECT Dia FROM JACTA WHERE DISELE = 2").isNull());  // not written: still null
    EXPECT_TRUE(GrabarDatos(2, {{"Provincia", "Q"}}));
    EXPECT_EQ(Valor("SELECT count(*) FROM JACTA WHERE DISELE = 2").toInt(), 1);
}

// After CerrarBase both writers return false and leave no dialog message.
TEST_F(Actas, EscriturasSobreUnaBaseCerradaDanFalso) {
    bd().CerrarBase();
    EXPECT_FALSE(Grabar(5, 1, {1}, {1}, {"A"}));
    EXPECT_FALSE(GrabarDatos(1, {{"Provincia", "P"}}));
    EXPECT_TRUE(dialogo().mensajes.empty());
}

// Three rows match region 10, election 5, record 1 and language 1, inserted as B2, A1, C3; they
// come back ordered by COD_FOR. The region-11 and language-2 rows are excluded, and election 4
// gives an empty record set.
TEST_F(Actas, EpigrafesDeLaComunidadYEleccionPedidas) {
    const char* formatos[] = {"B2", "A1", "C3"};
    for (const char* f : formatos)
        Insertar("JACTAEPI", {{"CODCOM", 10},
                              {"TIPELE", 5},
                              {"CODACTA", 1},
                              {"COD_IDIOM", 1},
                              {"COD_FOR", f},
                              {"COD_RANG", QString("R") + f},
                              {"LIT_EPI", "En #PROVINCIA#"}});
    Insertar("JACTAEPI", {{"CODCOM", 11}, {"TIPELE", 5}, {"CODACTA", 1}, {"COD_IDIOM", 1}, {"COD_FOR", "Z"}});
    Insertar("JACTAEPI", {{"CODCOM", 10}, {"TIPELE", 5}, {"CODACTA", 1}, {"COD_IDIOM", 2}, {"COD_FOR", "Y"}});
    auto rs = bd().DameEpigrafes(10, 5, 1, 1);
    EXPECT_EQ(rs->tipo(), TipoRecordset::ForwardOnly);
    EXPECT_EQ(Columna(rs.get(), "COD_FOR"), "A1|B2|C3");
    EXPECT_TRUE(bd().DameEpigrafes(10, 4, 1, 1)->EOF_());
}

// The test province has station "1'X"/A, and the neighbouring province has station 001/B.
TEST_F(Actas, ObservacionDeUnaMesaDeLaProvincia) {
    Insertar("OBSERV_MESA", {{"TIPELE", 5},
                             {"CODPRO", kProvincia},
                             {"CODMUN", 2},
                             {"DISMUN", 1},
                             {"CODSEC", "1'X"},
                             {"CODMES", "A"},
                             {"OBSERVACION", "Acta con tachaduras d'origen"}});
    Insertar("OBSERV_MESA", {{"TIPELE", 5},
                             {"CODPRO", kVecina},
                             {"CODMUN", 2},
                             {"DISMUN", 1},
                             {"CODSEC", "001"},
                             {"CODMES", "B"},
                             {"OBSERVACION", "De la vecina"}});
    // Constituencies 0, 1 and 9 all find the same row, so that argument does not narrow the
    // lookup.
    for (int disele : {0, 1, 9}) {
        SCOPED_TRACE(disele);
        auto rs = bd().DameObservMesa(5, disele, 2, 1, "1'X", "A");
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->tipo(), TipoRecordset::ForwardOnly);
        EXPECT_EQ(rs->Text("OBSERVACION"), "Acta con tachaduras d'origen");
    }
    // A missing observation comes back as a null pointer.
    EXPECT_FALSE(bd().DameObservMesa(5, 0, 2, 1, "001", "B"));  // only the neighbour's station has one
    // A section code that holds quotes and an OR clause finds no row.
    EXPECT_FALSE(bd().DameObservMesa(5, 0, 2, 1, "1' OR '1'='1", "A"));
}

// The neighbour owns the same station 001/A. Here only 001/B exists, so the first store must
// insert a new row rather than touch either of those.
TEST_F(Actas, GrabarObservacionInsertaYLuegoActualizaSoloSuMesa) {
    // The same station of the neighbouring province, and another station here.
    Insertar("OBSERV_MESA", {{"TIPELE", 5},
                             {"CODPRO", kVecina},
                             {"CODMUN", 2},
                             {"DISMUN", 1},
                             {"CODSEC", "001"},
                             {"CODMES", "A"},
                             {"MAQUINA", "VECINA"},
                             {"OBSERVACION", "De la vecina"}});
    Insertar("OBSERV_MESA", {{"TIPELE", 5},
                             {"CODPRO", kProvincia},
                             {"CODMUN", 2},
                             {"DISMUN", 1},
                             {"CODSEC", "001"},
                             {"CODMES", "B"},
                             {"MAQUINA", "OTRA"},
                             {"OBSERVACION", "Otra mesa"}});
    // Reads the test province's station 001 row for a given table letter. ifnull turns a null
    // FECHA or HORA into "", which is why the row inserted without them reads "OTRA|||Otra mesa".
    auto fila = [&](const QString& letra) {
        return bd()
            .Motor()
            ->Scalar(
                QStringLiteral(
                    "SELECT MAQUINA || '|' || ifnull(FECHA, '') || '|' || ifnull(HORA, '') || '|' || OBSERVACION FROM "
                    "OBSERV_MESA WHERE CODPRO = %1 AND CODSEC = '001' AND CODMES = '%2'")
                    .arg(kProvincia)
                    .arg(letra))
            .toString();
    };
    ASSERT_TRUE(bd().GrabarObservMesa(5, 2, 1, "001", "A", "PUESTO1", "03-06-2011", "09:05", "Sin 'firmas'"));
    EXPECT_EQ(fila("A"), "PUESTO1|03-06-2011|09:05|Sin 'firmas'");
    // The second store is an update: MAQUINA keeps PUESTO1, while date, time and observation are
    // replaced, the observation even by an empty text.
    ASSERT_TRUE(bd().GrabarObservMesa(5, 2, 1, "001", "A", "PUESTO2", "04-06-2011", "10:00", ""));
    EXPECT_EQ(fila("A"), "PUESTO1|04-06-2011|10:00|");
    EXPECT_EQ(fila("B"), "OTRA|||Otra mesa");
    EXPECT_EQ(bd().Motor()
                  ->Scalar("SELECT OBSERVACION FROM OBSERV_MESA WHERE CODPRO = " + QString::number(kVecina))
                  .toString(),
              "De la vecina");
    // Three rows: the two inserted above plus the one the first store created.
    EXPECT_EQ(bd().Motor()->Scalar("SELECT Count(*) FROM OBSERV_MESA").toInt(), 3);

    // A failed store changes nothing and says so.
    bd().Motor()->Execute("CREATE TRIGGER falla BEFORE UPDATE ON OBSERV_MESA BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_FALSE(bd().GrabarObservMesa(5, 2, 1, "001", "A", "PUESTO1", "05-06-2011", "11:00", "Nueva"));
    EXPECT_EQ(fila("A"), "PUESTO1|04-06-2011|10:00|");
    EXPECT_TRUE(dialogo().mensajes.empty());
}

// The dates mix '-' and '/' and unpadded days and hours. The expected order is 9/05 9:30, 09/05
// 10:00, 10-05, 01-06. As text, "9:30" sorts after "10:00" and "01-06" before "10-05", so the
// result shows ordering by the day, month and year read from the text.
TEST_F(Actas, ObservacionesPorFechaYHora) {
    struct Observacion {
        int codpro;
        const char *fecha, *hora, *texto;
    };
    const Observacion observaciones[] = {
        {kProvincia, "10-05-2011", "09:00", "tercera"}, {kProvincia, "09/05/2011", "10:00", "segunda"},
        {kProvincia, "9/05/2011", "9:30", "primera"},   {kProvincia, "01-06-2011", "08:00", "cuarta"},
        {kVecina, "01/01/2011", "00:00", "vecina"},
    };
    for (const Observacion& o : observaciones)
        Insertar("OBSERV_MESA", {{"TIPELE", 5},
                                 {"CODPRO", o.codpro},
                                 {"CODMUN", 2},
                                 {"DISMUN", 1},
                                 {"CODSEC", "001"},
                                 {"CODMES", "A"},
                                 {"FECHA", o.fecha},
                                 {"HORA", o.hora},
                                 {"OBSERVACION", o.texto}});
    auto rs = bd().DameObservMesaTot(5);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->tipo(), TipoRecordset::ForwardOnly);
    EXPECT_EQ(Columna(rs.get(), "OBSERVACION"), "primera|segunda|tercera|cuarta");
    // An election with no observations gives a null pointer.
    EXPECT_FALSE(bd().DameObservMesaTot(4));
}

// With the database closed, each read shows exactly one error dialog titled with its code. The
// calls marked true end by throwing ProgramaTerminado; DameMiembroDelActa instead returns "" and
// carries on. DameDatosActa and DameEpigrafes share the code "21-DDA".
TEST_F(Actas, FallosDeLecturaDeActas) {
    struct Caso {
        const char* codigo;
        bool termina;
        std::function<void()> llamada;
    };
    // This closes the same object that bd() returns.
    App().oBaseDatos->CerrarBase();
    const Caso casos[] = {
        {"21-DDA", true, [&] { bd().DameDatosActa(5, 1, 0, 0); }},
        {"21-DDA", true, [&] { bd().DameEpigrafes(10, 5, 1, 1); }},
        {"22-DMA", true, [&] { bd().DameMiembrosActa(5, 1, 0, 0); }},
        {"23-DMDA", false, [&] { EXPECT_EQ(bd().DameMiembroDelActa(5, 0, 1, 0, 1, 1), ""); }},
        {"18-DOM", true, [&] { bd().DameObservMesa(5, 0, 2, 1, "001", "A"); }},
        {"18-DOMT", true, [&] { bd().DameObservMesaTot(5); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // Cleared before each call so the count of one belongs to that call alone.
        dialogo().mensajes.clear();
        bool termino = false;
        try {
            c.llamada();
        } catch (const ProgramaTerminado&) {
            termino = true;
        }
        EXPECT_EQ(termino, c.termina);
        ASSERT_EQ(dialogo().mensajes.size(), 1u);
        EXPECT_EQ(dialogo().mensajes[0].titulo, QStringLiteral("Error de Acceso a Datos - ") + c.codigo);
    }
}

}  // namespace
