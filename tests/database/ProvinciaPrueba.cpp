/*
 * Builds a small two-province election database for tests and gives readers for it. SetUp makes a
 * scratch environment, copies the empty database, opens it as App().oBaseDatos and fills board,
 * totals, municipality, polling-station and error-text tables through Insertar, which turns column
 * and value pairs into one parameterised INSERT run by Sql. After the rows are in, SetUp sets the
 * database's province, community and comarca and clears the dialog messages. Valor, Columna and
 * Volcado read results back as text for comparisons; TearDown drops the database before the
 * environment.
 */
#include "ProvinciaPrueba.h"

namespace {

// ACTDIA and ACTHOR are QVariants so a station can carry no day or hour, given as QVariant().
struct Mesa {
    int tipele, codpro, codmun, dismun;
    const char *codsec, *codmes, *estado;
    int coderr;
    QVariant actdia, acthor;
};

}  // namespace

void ProvinciaPrueba::SetUp() {
    entorno = std::make_unique<EntornoPrueba>();
    // Set before the copy is opened.
    App().bSoloConsulta = true;  // no settings file needed
    App().nIdioma = 1;
    App().sFicheroIni = entorno->carpeta() + "Quelmar.Ini";  // absent
    const QString ruta = entorno->CopiarBaseVacia();
    App().oBaseDatos = std::make_shared<clsBaseDatos>();
    // App().oBaseDatos is set before the open, so bd() here works on the new instance.
    ASSERT_EQ(bd().AbrirBase(ruta, false, false), 0);

    // Board: elections 4 and 5 of province 8; the neighbouring province 9 shares the database.
    Insertar("JCONTR",
             {{"TIPELE", 5}, {"CODCOM", 10}, {"CODPRO", kProvincia}, {"CODZON", 0}, {"NOMELE", "Autonómicas "}});
    Insertar("JCONTR", {{"TIPELE", 4}, {"CODCOM", 10}, {"CODPRO", kProvincia}, {"CODZON", 0}, {"NOMELE", "Locales"}});
    Insertar("JCONTR", {{"TIPELE", 5}, {"CODCOM", 10}, {"CODPRO", kVecina}, {"CODZON", 0}, {"NOMELE", "Vecinas"}});

    // Totals rows: province (DISELE 0), constituencies 1 and 2, a comarca inside 1, the region.
    struct Total {
        int tipele, codpro, disele, comarc, parjud;
        const char* nombre;
        int canele;
    };
    // Names keep their leading and trailing spaces as written; the row with province 99 and
    // district 0 is the region.
    const Total totales[] = {
        {5, kProvincia, 0, 0, 10, "  Provincia Prueba  ", 20},
        {5, kProvincia, 1, 0, 30, "Norte ", 12},
        {5, kProvincia, 2, 0, 20, "Sur", 8},
        {5, kProvincia, 1, kComarca, 40, "Comarca Uno", 0},
        {5, kVecina, 0, 0, 50, "Vecina", 5},
        {5, kVecina, 1, 0, 5, "Vecina Norte", 5},
        {5, 99, 0, 0, 0, "Comunidad", 0},
        {4, kProvincia, 0, 0, 10, "Provincia Prueba", 0},
        {4, kProvincia, 1, 0, 30, "Norte", 0},
    };
    // Every totals row gets community 10, SWDHON 'N' and 1000 electors.
    for (const Total& t : totales)
        Insertar("JTOTCO", {{"TIPELE", t.tipele},
                            {"CODCOM", 10},
                            {"CODPRO", t.codpro},
                            {"DISELE", t.disele},
                            {"COMARC", t.comarc},
                            {"PARJUD", t.parjud},
                            {"NOMTOT", t.nombre},
                            {"SWDHON", "N"},
                            {"CENELE", 1000},
                            {"CANELE", t.canele}});

    // Municipalities: 3 is an open list (IND250 in lower case), 4 another open-list type,
    // 1 is flagged INDMUN, which wins; 990 is the votes from abroad, named to sort first.
    struct Municipio {
        int codpro, codmun;
        const char *nombre, *indmun, *ind100, *ind250;
    };
    // Municipality 2 keeps trailing spaces and 4 has an empty IND250.
    const Municipio municipios[] = {
        {kProvincia, 1, "Peña", "S", "N", "S"},    {kProvincia, 2, "Ávila   ", "N", "N", "N"},
        {kProvincia, 3, "Nules", "N", "N", "s"},   {kProvincia, 4, "Ñora", "N", "S", ""},
        {kProvincia, 5, "Badajoz", "N", "N", "N"}, {kProvincia, 990, "Aaa Residentes Ausentes", "N", "N", "N"},
        {kVecina, 1, "Otra", "N", "N", "N"},
    };
    for (const Municipio& m : municipios)
        Insertar("JNOMMU", {{"CODPRO", m.codpro},
                            {"CODMUN", m.codmun},
                            {"NOMMUN", m.nombre},
                            {"INDMUN", m.indmun},
                            {"IND100", m.ind100},
                            {"IND250", m.ind250}});

    struct MunicipioTotal {
        int tipele, codpro, codmun, disele, comarc, canele;
    };
    // The row for municipality 2 of election 5 appears twice; 990 sits in comarca 99, and only the
    // election 4 row has seats (7).
    const MunicipioTotal municipiosTotales[] = {
        {5, kProvincia, 1, 1, kComarca, 0}, {5, kProvincia, 2, 1, 0, 0},        {5, kProvincia, 2, 1, 0, 0},
        {5, kProvincia, 3, 2, 0, 0},        {5, kProvincia, 4, 2, kComarca, 0}, {5, kProvincia, 5, 1, 0, 0},
        {5, kProvincia, 990, 1, 99, 0},     {5, kVecina, 1, 1, 0, 0},           {4, kProvincia, 3, 1, 0, 7},
    };
    for (const MunicipioTotal& m : municipiosTotales)
        Insertar("JMUNCO", {{"TIPELE", m.tipele},
                            {"CODCOM", 10},
                            {"CODPRO", m.codpro},
                            {"CODMUN", m.codmun},
                            {"DISELE", m.disele},
                            {"COMARC", m.comarc},
                            {"SWDHON", "N"},
                            {"CANELE", m.canele}});

    // Polling stations. Days are "DD/MM/YYYY": 01/06/2011 is later than 09/05/2011.
    const Mesa mesas[] = {
        {5, kProvincia, 2, 1, "001", "A", " ", 0, QVariant(), QVariant()},
        {5, kProvincia, 2, 1, "001", "B", "M", 0, "09/05/2011", "21:30"},
        {5, kProvincia, 2, 1, "002", "U", "B", 0, "10/05/2011", "08:00"},
        {5, kProvincia, 2, 1, "003", "A", " ", 4, QVariant(), QVariant()},
        {5, kProvincia, 2, 1, "1'X", "A", "M", 0, "01/06/2011", "10:00"},
        {5, kProvincia, 2, 2, "001", "A", "R", 3, "09/05/2011", "20:00"},
        {5, kProvincia, 3, 1, "001", "A", "M", 0, "12/05/2011", "09:00"},
        {5, kVecina, 2, 1, "001", "B", "M", 0, "01/05/2011", "07:00"},
    };
    // Each station is in district 1 and gets the same figures in its provisional and final columns
    // (500 electors, 300 voters, 3 blank, 2 null), so only state, error, day and hour tell them
    // apart; the section "1'X" goes in as a parameter, so its quote needs no escaping.
    for (const Mesa& m : mesas)
        Insertar("JMESCO", {{"TIPELE", m.tipele}, {"CODPRO", m.codpro}, {"CODMUN", m.codmun}, {"DISMUN", m.dismun},
                            {"CODSEC", m.codsec}, {"CODMES", m.codmes}, {"DISELE", 1},        {"ESTADO", m.estado},
                            {"CODERR", m.coderr}, {"ACTDIA", m.actdia}, {"ACTHOR", m.acthor}, {"CENELEPROV", 500},
                            {"CENELE", 500},      {"CERTIFPROV", 2},    {"CERTIF", 2},        {"CERCORPROV", 1},
                            {"CERCOR", 1},        {"VOTTOTPROV", 300},  {"VOTTOT", 300},      {"VOTELEPROV", 295},
                            {"VOTELE", 295},      {"VOTINTPROV", 5},    {"VOTINT", 5},        {"VOTBLAPROV", 3},
                            {"VOTBLA", 3},        {"VOTNULPROV", 2},    {"VOTNUL", 2}});

    // Error 3 has texts in both languages, error 4 only in Català.
    Insertar("JERROR", {{"CODIDI", 1}, {"CODERR", 3}, {"TEXCOR", "Error tres "}, {"TEXLAR", " Error tres largo"}});
    Insertar("JERROR", {{"CODIDI", 2}, {"CODERR", 3}, {"TEXCOR", "Error tres ca"}, {"TEXLAR", "Error tres llarg"}});
    Insertar("JERROR", {{"CODIDI", 2}, {"CODERR", 4}, {"TEXCOR", "Error quatre"}, {"TEXLAR", "Error quatre llarg"}});

    // Set last, so the inserts above, which give every key explicitly, do not depend on them.
    bd().Provincia = kProvincia;
    bd().Comunidad = 10;
    bd().Comarca = 0;
    // Whatever opening the database recorded is dropped, so a test sees only its own messages.
    dialogo().mensajes.clear();
}

void ProvinciaPrueba::TearDown() {
    // The database is released before the environment is destroyed.
    App().oBaseDatos.reset();
    entorno.reset();
}

// Columns are quoted with CitarIdentificador, one ? is added per column and the values keep the
// same order, so {CODIDI 1, CODERR 3} gives INSERT INTO JERROR (<CODIDI>,<CODERR>) VALUES (?,?)
// with 1 and 3 bound; the table name goes in unquoted.
void ProvinciaPrueba::Insertar(const char* tabla, Campos campos) {
    QStringList columnas, marcas;
    platform::Parametros valores;
    for (const auto& [columna, valor] : campos) {
        columnas << platform::CitarIdentificador(QString::fromUtf8(columna));
        marcas << "?";
        valores.push_back(valor);
    }
    Sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabla, columnas.join(','), marcas.join(',')), valores);
}

// Runs on the engine directly and does not check the result.
void ProvinciaPrueba::Sql(const QString& sql, const platform::Parametros& p) { bd().Motor()->Execute(sql, p); }

QVariant ProvinciaPrueba::Valor(const QString& sql, const platform::Parametros& p) {
    return bd().Motor()->Scalar(sql, p);
}

QString ProvinciaPrueba::Columna(platform::Recordset* rs, const char* campo) {
    // A missing recordset reads as "<ninguno>", told apart from an empty one, which gives "".
    if (!rs) return QStringLiteral("<ninguno>");
    QStringList valores;
    // Consumes the recordset to its end; rows "A" and "B" give "A|B".
    for (; !rs->EOF_(); rs->MoveNext()) valores << rs->Field(QString::fromUtf8(campo)).toString();
    return valores.join('|');
}

QString ProvinciaPrueba::Volcado(const char* tabla) {
    // Rows come in rowid order, that is, the order SQLite assigned on insert.
    auto rs = bd().Motor()->OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(tabla),
                                          platform::TipoRecordset::ForwardOnly);
    QStringList filas;
    for (; !rs->EOF_(); rs->MoveNext()) {
        QStringList campos;
        // Fields are joined by commas and rows by newlines, with every column converted to text.
        for (int i = 0; i < rs->FieldCount(); ++i) campos << rs->Field(i).toString();
        filas << campos.join(',');
    }
    return filas.join('\n');
}
