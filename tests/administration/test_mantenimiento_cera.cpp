// The panel of the database of voters abroad, driven by clicks on a small board: the
// statements that reach that database (recorded in front of the ODBC driver), the boxes, the
// local polling stations reset, the local table of electors, the tab bar and the compactions.
#include "administration/frmAdministracion.h"
#include "database/FuenteCERA.h"
#include "platform/Odbc.h"
#include "results/frmEscAutonomicas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/servicios/Mensajes.h"
#include "support/DemoPantallas.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

// Printers for gtest's failure messages, defined beside QString rather than in the anonymous
// namespace so gtest finds them by argument lookup; a list prints one item per line.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << "[\n" << l.join("\n").toStdString() << "\n]"; }

namespace {

using Pantallas::Pantalla;
using namespace modFunciones;

// The board of Sevilla with the polling stations of the voters abroad: two with candidature
// rows and one without in municipality 998, the ballot-count station of election 7, and a
// station of an ordinary municipality that no reset may touch.
const char* kJunta =
    "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, INDIMP) "
    "VALUES (5, 1, 41, 0, 'Sevilla', 'D', 'S', 'N');"
    "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT, SWDHON) VALUES (5, 41, 0, 0, 'Sevilla', 'N');"
    "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT, SWDHON) VALUES (7, 41, 0, 0, 'Sevilla', 'N');"
    "INSERT INTO JPARTI VALUES (1, 'AA', 'Partido A');"
    "INSERT INTO JPARTI VALUES (2, 'BB', 'Partido B');";

// Station A carries error 3 and its party rows are inserted out of ORDPRE order, station 002 U has
// no party rows, and election 7's station sits in municipality 990.
const char* kMesasCERA =
    "INSERT INTO JMUNCO (TIPELE, CODPRO, CODMUN, DISELE, COMARC, SWDHON) VALUES (5, 41, 998, 0, 0, 'N');"
    "INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, ESTADO, CODERR, CENELE, CERTIF,"
    " CERCOR, VOTTOT, VOTINT, VOTELE, VOTBLA, VOTNUL) VALUES"
    " (5, 41, 998, 1, '001 ', 'A', 1, 'M', 3, 100, 5, 4, 60, 1, 2, 7, 8),"
    " (5, 41, 998, 1, '001 ', 'B', 1, 'M', 0, 90, 1, 1, 50, 0, 0, 3, 2),"
    " (5, 41, 998, 2, '002 ', 'U', 1, 'V', 0, 80, 0, 0, 40, 0, 0, 1, 1),"
    " (7, 41, 990, 1, '001 ', 'U', 1, 'M', 0, 70, 0, 0, 30, 0, 0, 1, 1);"
    "INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, ORDPRE, CODPAR, VOTPAR) VALUES"
    " (5, 41, 998, 1, '001 ', 'A', 2, 2, 20), (5, 41, 998, 1, '001 ', 'A', 1, 1, 30),"
    " (5, 41, 998, 1, '001 ', 'B', 1, 1, 11), (5, 41, 998, 1, '001 ', 'B', 2, 2, 12),"
    " (7, 41, 990, 1, '001 ', 'U', 1, 1, 9);";

// A station of municipality 1, outside 998 and 990; every reset must leave it exactly as it is.
const char* kMesaOrdinaria =
    "INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, ESTADO, CODERR, CENELE, CERTIF,"
    " CERCOR, VOTTOT, VOTINT, VOTELE, VOTBLA, VOTNUL) VALUES (5, 41, 1, 1, '001 ', 'A', 1, 'M', 0, 500, 0, 0, 300,"
    " 0, 0, 4, 5);"
    "INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, ORDPRE, CODPAR, VOTPAR) VALUES"
    " (5, 41, 1, 1, '001 ', 'A', 1, 1, 77);";

// What a station holds: state, error, the eight common figures and the votes by ORDPRE.
const char* kConsultaMesa =
    "SELECT ESTADO || '|' || CODERR || '|' || CENELE || ',' || CERTIF || ',' || CERCOR || ',' || VOTTOT || ',' ||"
    " VOTINT || ',' || VOTELE || ',' || VOTBLA || ',' || VOTNUL || '|' || Coalesce((SELECT group_concat(VOTPAR, ',')"
    " FROM (SELECT VOTPAR FROM JMESPA p WHERE p.TIPELE = m.TIPELE AND p.CODPRO = m.CODPRO AND p.CODMUN = m.CODMUN"
    " AND p.DISMUN = m.DISMUN AND p.CODSEC = m.CODSEC AND p.CODMES = m.CODMES ORDER BY ORDPRE)), '')"
    " FROM JMESCO m WHERE TIPELE = ? AND CODMUN = ? AND CODMES = ? AND CODSEC = ?";

// A reset station as kConsultaMesa renders it: ESTADO a single space, CODERR 0 and the eight
// figures 0, with the party votes appended after the last bar.
const QString kReseteada = " |0|0,0,0,0,0,0,0,0|";

// The database of voters abroad with every table the maintenance touches, flags set and rows
// in each table.
void CrearFuente(const QString& ruta, bool conVotantes = true, int nElectores = 3) {
    // With three electors: Francia in 04000001, Chile in 04000001 and Chile in 04000002, which is
    // the order the import test expects once sorted by CODCIR and PAIS.
    std::vector<ElectorCERA> electores;
    for (int i = 0; i < nElectores; ++i)
        electores.push_back({i == 0 ? "Francia" : "Chile", "S", i == 2 ? "04000002" : "04000001", 1, 0, 0, 1});
    CrearFuenteCERA(ruta, {{"04000001", "Sevilla"}, {"04000002", "Cádiz"}}, electores);
    auto db = platform::Database::Open(ruta, false, false);
    // Estados is rebuilt with every flag at 1 and nonzero counters, and ELECTORES is given an
    // EQUIPO and a Fecha, so each reset's effect shows in the source.
    db->ExecuteScript(
        "DROP TABLE Estados;"
        "CREATE TABLE Estados (AdministradorConectado BIT, MesaAbierta BIT, ProcesoIniciado BIT, CargaInicial BIT,"
        " ValidarElector BIT, VerNumeroAsignado BIT, IniciadoEscrutinio BIT, RegCenso INT, RegAlta INT, RegBaja INT,"
        " RegCorreo INT, RegModReclama INT, RegBajaReclama INT);"
        "INSERT INTO Estados VALUES (1, 1, 1, 1, 1, 1, 1, 10, 2, 3, 4, 5, 6);"
        "UPDATE ELECTORES SET EQUIPO = 'PC1', Fecha = '01/06/2026';"
        "CREATE TABLE JCANDI (N INT); CREATE TABLE JPARTI (N INT); CREATE TABLE JMESCO (N INT);"
        "CREATE TABLE JMESPA (N INT); INSERT INTO JCANDI VALUES (1); INSERT INTO JPARTI VALUES (1);"
        "INSERT INTO JMESCO VALUES (1); INSERT INTO JMESPA VALUES (1);");
    // Without VOTANTES, the "DELETE FROM VOTANTES" statement fails; the failure test builds its
    // source this way.
    if (conVotantes) db->ExecuteScript("CREATE TABLE VOTANTES (N INT); INSERT INTO VOTANTES VALUES (1), (2);");
    db->Close();
}

// The file's identity: a compaction writes a new file over the old one.
ino_t Nodo(const QString& ruta) {
    struct stat s {};
    // The inode of the file, or 0 if stat fails; a compaction writes a new file in place of the
    // old one, so a changed inode shows that it ran and an unchanged one that it did not.
    return ::stat(QFile::encodeName(ruta).constData(), &s) == 0 ? s.st_ino : 0;
}

// Builds the same " | "-joined text that Cuadros() makes from each recorded box, so expected and
// shown boxes compare as plain strings.
QString Cuadro(int nTitulo, const QString& l1, const QString& l2, const QString& l3, int botones, int icono) {
    return QStringList{Msg(nTitulo), l1, l2, l3, QString::number(botones), QString::number(icono)}.join(" | ");
}
QString Pregunta(int nTitulo, const QString& l1, const QString& l2 = {}, const QString& l3 = {}) {
    return Cuadro(nTitulo, l1, l2, l3, kAceptarCancelar, kIconoPregunta);
}
QString Aviso(int nTitulo, const QString& l1, const QString& l2, int icono) {
    return Cuadro(nTitulo, l1, l2, {}, kSoloAceptar, icono);
}
QString Unidas(const std::vector<int>& numeros) {
    QStringList l;
    for (int n : numeros) l << Msg(n);
    // A confirmation's first line is several messages joined with CRLF.
    return l.join("\r\n");
}

// The statements in the order they must reach the source, compared as exact text, so every
// character, spacing included, counts.
const QStringList kBorradoJ = {"DELETE FROM JCANDI", "DELETE FROM JPARTI", "DELETE FROM JMESCO", "DELETE FROM JMESPA"};
const QString kEstadosInicializar =
    "UPDATE Estados SET AdministradorConectado = 0, MesaAbierta = 0, ProcesoIniciado = 0, CargaInicial = 0, "
    "ValidarElector = 0, VerNumeroAsignado = 0, IniciadoEscrutinio = 0, RegCenso = 0, RegAlta = 0, RegBaja = 0, "
    "RegCorreo = 0, RegModReclama = 0, RegBajaReclama = 0";
const QStringList kInicializar =
    QStringList{kEstadosInicializar, "DELETE FROM VOTANTES", "DELETE FROM ELECTORES", "DELETE FROM CIRCUNSCRIPCIONES"} +
    kBorradoJ;
const QStringList kReiniciarVotantes =
    QStringList{"UPDATE Estados SET IniciadoEscrutinio = 0", "DELETE FROM VOTANTES",
                "UPDATE ELECTORES SET VOTO = 0, Autonomicas = 0,  EQUIPO = '', Fecha = ''"} +
    kBorradoJ;
// The ballot-count reset clears only IniciadoEscrutinio and the four J tables, and leaves voters
// and electors alone.
const QStringList kReiniciarConteo = QStringList{"UPDATE Estados SET IniciadoEscrutinio = 0"} + kBorradoJ;

class MantenimientoCERA : public ::testing::Test {
protected:
    // The board, the settings file with the kind and, for "SQL", a server whose password no
    // message may show; the data root on drive J: unless said.
    void Preparar(const QByteArray& tipo = "ACC", const QString& sqlLocal = QString(kJunta) + kMesasCERA,
                  bool unidadJ = true) {
        raiz->Preparar(sqlLocal);
        // The kind goes in braces under province 41; kClave is written as PWD so a later test can
        // check that no box ever shows it.
        raiz->EscribirIni("[CIRCUNSCRIPCION]\r\nActual=41\r\n[PROVINCIAS]\r\n41={" + tipo +
                          "}\r\n[SQL-Server]\r\nServidor=sql.junta\r\nUID=cera\r\nPWD=" + kClave + "\r\n");
        EstadoAplicacion& a = App();
        a.sRutaRaiz = raiz->entorno.carpeta();
        a.sFicheroBaseDatos = raiz->base;
        a.bUnidadJ = unidadJ;
        a.nTipEleSel = 5;
        a.nIdioma = 1;
        // The source sits at the data root on drive J:, or under DatosINE otherwise; its folder is
        // created so a later CrearFuente can write there.
        fuente = unidadJ ? a.sRutaRaiz + "VotoCERA.Mdb" : a.sRutaRaiz + "DatosINE/VotoCERA.Mdb";
        QDir().mkpath(QFileInfo(fuente).path());
        int r = -1;
        raiz->Abrir(&r);
        // A throw rather than an ASSERT, since an ASSERT in a helper would only return from the
        // helper and the test would go on.
        if (r != 0) throw std::runtime_error("la base de la junta no abre");
        // Every statement is recorded; the "SQL" kind reaches the same file through the SQLite driver.
        platform::FijarEscuchaOdbc({[this](const QString& cadena) {
                                        // Each connection is counted; a FreeTDS string, the "SQL"
                                        // kind, is redirected to the same source file through
                                        // SQLite, and every other string passes through unchanged.
                                        ++conexiones;
                                        return cadena.contains("FreeTDS")
                                                   ? "DRIVER={SQLite3};DATABASE=" + fuente + ";NoCreat=1;"
                                                   : cadena;
                                    },
                                    [this](const QString& sql) { enviadas << sql; }});
    }
    // The local table of electors with one row, as a former import leaves it.
    void ElectoresLocales() {
        clsBaseDatos& bd = *App().oBaseDatos;
        ASSERT_TRUE(bd.CreaTablasCERA());
        // An "Italia" row that no source elector has, so whether an import replaced the table is
        // visible.
        bd.Motor()->Execute("INSERT INTO ELECTORES (PAIS, CODCIR, NOMCIR) VALUES ('Italia', '04000009', 'Antigua')");
        App().bHayElectores = true;
    }
    // A new board in a new scratch folder, for a case of a loop.
    void Reiniciar() {
        // The databases are dropped before the board that holds their files, and the recorded
        // statements are cleared; conexiones is not reset here.
        App().oBaseDatos.reset();
        App().oBaseDatosCERA.reset();
        raiz.reset();
        raiz = std::make_unique<RaizDatos>(false);
        enviadas.clear();
    }
    std::unique_ptr<frmAdministracion> Pantalla() {
        auto f = std::make_unique<frmAdministracion>();
        f->show();
        // The screen must be shown and exposed for mouse clicks and focus checks to work.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        return f;
    }
    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QStringList Cuadros() const {
        QStringList l;
        for (const MensajeMostrado& m : raiz->entorno.dialogo().mensajes)
            l << QStringList{m.titulo,
                             m.linea1,
                             m.linea2,
                             m.linea3,
                             QString::number(m.botones),
                             QString::number(m.icono)}
                     .join(" | ");
        return l;
    }
    // The queued answers to questions, taken one per question from the front.
    std::deque<bool>& respuestas() { return raiz->entorno.dialogo().respuestas; }
    QString Local(const QString& sql, const platform::Parametros& p = {}) {
        return App().oBaseDatos->Motor()->Scalar(sql, p).toString();
    }
    QString Mesa(int nTipEle, int nCodMun, const char* sCodSec, const char* sCodMes) {
        // The parameters follow kConsultaMesa's placeholders, so CODMES comes before CODSEC here
        // even though the arguments run the other way.
        return Local(kConsultaMesa, {nTipEle, nCodMun, sCodMes, sCodSec});
    }
    // Checks only that the table exists, not that it has rows.
    bool HayElectoresLocales() { return App().oBaseDatos->ExisteTabla("ELECTORES"); }
    QString Fuente(const QString& sql) const {
        // Reads through a connection of its own, opened and closed on each call.
        auto db = platform::Database::Open(fuente, false, true);
        const QString v = db->Scalar(sql).toString();
        db->Close();
        return v;
    }
    static bool CERAAbierta() {
        clsBaseDatos::RecordsetCERA rs;
        // True only when the shared connection to the source exists and still answers a query; the
        // tests use it to check that an operation closed it.
        return App().oBaseDatosCERA && App().oBaseDatosCERA->Consultar("SELECT 1", TipoRecordset::ForwardOnly, rs) == 0;
    }

    static constexpr const char* kClave = "S3creta;Clave";
    std::unique_ptr<RaizDatos> raiz = std::make_unique<RaizDatos>(false);
    QString fuente;
    QStringList enviadas;
    int conexiones = 0;
};

// --- Unlock --------------------------------------------------------------------------------

TEST_F(MantenimientoCERA, DesbloquearSegunLaRespuestaYElResultado) {
    struct Caso {
        const char* nombre;
        bool aceptar;
        bool conEstados;
        QStringList enviadas;
        // The box shown after the confirmation, if any.
        QString ultimo;  // the box after the confirmation
        const char* banderas;
    };
    Preparar();
    const QString unlock = "UPDATE Estados SET AdministradorConectado = 0, ProcesoIniciado = 0";
    const Caso casos[] = {
        {"Cancelar", false, true, {}, {}, "1|1"},
        {"Aceptar", true, true, {unlock}, Aviso(589, Msg(590), {}, kIconoExito), "0|0"},
        // The failure is a refusal, not a success.
        {"sin_Estados", true, false, {unlock}, Aviso(589, Msg(591), Msg(559), kIconoAviso), ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The source is rebuilt for each case, so the flags start again at 1.
        CrearFuente(fuente);
        if (!c.conEstados) {
            auto db = platform::Database::Open(fuente, false, false);
            db->Execute("DROP TABLE Estados");
            db->Close();
        }
        enviadas.clear();
        raiz->entorno.dialogo().mensajes.clear();
        respuestas() = {c.aceptar};
        auto f = Pantalla();
        QTest::mouseClick(f->cmdDesbloquear, Qt::LeftButton);

        // Every case begins with the same confirmation question.
        QStringList esperados = {Pregunta(589, Msg(575), Msg(576), Msg(588))};
        if (!c.ultimo.isEmpty()) esperados << c.ultimo;
        EXPECT_EQ(Cuadros(), esperados);
        EXPECT_EQ(enviadas, c.enviadas);
        if (c.conEstados) {
            EXPECT_EQ(Fuente("SELECT AdministradorConectado || '|' || ProcesoIniciado FROM Estados"), c.banderas);
        }
        EXPECT_FALSE(CERAAbierta());
        EXPECT_TRUE(f->isEnabled());
        // After the operation the screen is enabled again and focus is back on the button that was
        // clicked.
        EXPECT_TRUE(f->cmdDesbloquear->hasFocus());
    }
}

// --- Initialise and the two resets ---------------------------------------------------------

struct CasoReinicio {
    const char* nombre;
    // A pointer to the member, so each case finds its button on every new screen.
    QPushButton* frmAdministracion::*boton;
    QStringList sentencias;
    // The message numbers joined into that question's first line.
    std::vector<int> primera;  // the lines of the first confirmation
    // The second question's message, then the success box's message.
    int segunda, hecho;
    bool quitaElectores;  // the local table and its tab go
};

class Reinicio : public MantenimientoCERA, public ::testing::WithParamInterface<CasoReinicio> {};

TEST_P(Reinicio, SentenciasMesasLocalesCompactacionYPestana) {
    const CasoReinicio& c = GetParam();
    // The ordinary station is added to prove that no reset reaches outside municipalities 998 and
    // 990.
    Preparar("ACC", QString(kJunta) + kMesasCERA + kMesaOrdinaria);
    CrearFuente(fuente);
    ElectoresLocales();
    auto f = Pantalla();
    ASSERT_TRUE(f->pctOpciones->Pestana(Pantalla::VotoCERA)->isVisible());
    // The totals button starts disabled; its enabling afterwards shows that the totals must be
    // summed again.
    ASSERT_FALSE(f->cmdActualizar->isEnabled());
    const QString mesaOrdinaria = Mesa(5, 1, "001 ", "A");
    const QString conteoAntes = Mesa(7, 990, "001 ", "U");
    const ino_t base = Nodo(raiz->base), fichero = Nodo(fuente);

    // The button is resolved through the member pointer on this screen.
    QPushButton* boton = (*f).*(c.boton);
    // The ballot-count reset has no visible button: its handler is reached all the same.
    if (boton->isVisible())
        QTest::mouseClick(boton, Qt::LeftButton);
    else
        boton->click();

    EXPECT_EQ(enviadas, c.sentencias);
    // Three boxes in each case: the first confirmation, the second, and the success box.
    EXPECT_EQ(Cuadros(), QStringList({Pregunta(571, Unidas(c.primera)), Pregunta(571, Msg(c.segunda)),
                                      Aviso(571, Msg(c.hecho), {}, kIconoExito)}));
    // The database of voters abroad: flags and emptied tables.
    EXPECT_EQ(Fuente("SELECT IniciadoEscrutinio FROM Estados"), "0");
    for (const char* t : {"JCANDI", "JPARTI", "JMESCO", "JMESPA"})
        EXPECT_EQ(Fuente(QString("SELECT Count(*) FROM ") + t), "0") << t;
    if (c.sentencias == kInicializar) {
        EXPECT_EQ(Fuente("SELECT AdministradorConectado || MesaAbierta || ProcesoIniciado || CargaInicial ||"
                         " ValidarElector || VerNumeroAsignado || RegCenso || RegAlta || RegBaja || RegCorreo ||"
                         " RegModReclama || RegBajaReclama FROM Estados"),
                  "000000000000");
        for (const char* t : {"VOTANTES", "ELECTORES", "CIRCUNSCRIPCIONES"})
            EXPECT_EQ(Fuente(QString("SELECT Count(*) FROM ") + t), "0") << t;
    } else if (c.sentencias == kReiniciarVotantes) {
        EXPECT_EQ(Fuente("SELECT Count(*) FROM VOTANTES"), "0");
        // VOTO 0, Autonomicas 0 and an empty EQUIPO and Fecha concatenate to "00." for each of the
        // three electors.
        EXPECT_EQ(Fuente("SELECT group_concat(VOTO || AUTONOMICAS || EQUIPO || Fecha || '.') FROM ELECTORES"),
                  "00.,00.,00.");
        // The voters reset clears only IniciadoEscrutinio among the flags, so MesaAbierta keeps
        // its 1.
        EXPECT_EQ(Fuente("SELECT MesaAbierta FROM Estados"), "1");
    } else {
        EXPECT_EQ(Fuente("SELECT Count(*) FROM VOTANTES"), "2");
        EXPECT_EQ(Fuente("SELECT Count(*) FROM ELECTORES"), "3");
    }

    // The local stations of the voters abroad, and nothing else.
    if (c.sentencias == kReiniciarConteo) {
        // Only election 7's station is reset; station A of 998 keeps its error 3, its figures and
        // its votes 30,20 in ORDPRE order.
        EXPECT_EQ(Mesa(7, 990, "001 ", "U"), kReseteada + "0");
        EXPECT_EQ(Mesa(5, 998, "001 ", "A"), "M|3|100,5,4,60,1,2,7,8|30,20");
    } else {
        // Both stations of 998 with party rows come back reset, their two party rows set to 0.
        EXPECT_EQ(Mesa(5, 998, "001 ", "A"), kReseteada + "0,0");
        EXPECT_EQ(Mesa(5, 998, "001 ", "B"), kReseteada + "0,0");
        // Without candidature rows: its common figures only.
        EXPECT_EQ(Mesa(5, 998, "002 ", "U"), kReseteada);
        EXPECT_EQ(Mesa(7, 990, "001 ", "U"), conteoAntes);
    }
    EXPECT_EQ(Mesa(5, 1, "001 ", "A"), mesaOrdinaria);

    EXPECT_EQ(HayElectoresLocales(), !c.quitaElectores);
    EXPECT_EQ(App().bHayElectores, !c.quitaElectores);
    EXPECT_EQ(f->pctOpciones->Pestana(Pantalla::VotoCERA)->isVisible(), !c.quitaElectores);
    // Both files compacted; the totals wait to be summed again.
    EXPECT_NE(Nodo(raiz->base), base);
    EXPECT_NE(Nodo(fuente), fichero);
    EXPECT_TRUE(App().oBaseDatos->Abierta());
    EXPECT_TRUE(f->cmdActualizar->isEnabled());
    EXPECT_FALSE(CERAAbierta());
    EXPECT_TRUE(f->isEnabled());
    // Focus returns to the button only when it is visible; the hidden ballot-count button cannot
    // take it.
    EXPECT_EQ(boton->hasFocus(), boton->isVisible());
}

// The ballot-count reset is the one case that keeps the local electors and their tab.
INSTANTIATE_TEST_SUITE_P(
    Operaciones, Reinicio,
    ::testing::Values(
        CasoReinicio{
            "Inicializar", &frmAdministracion::cmdInicializar, kInicializar, {586, 575, 576, 577}, 587, 585, true},
        CasoReinicio{"ReiniciarVotantes",
                     &frmAdministracion::cmdInicializarVotantes,
                     kReiniciarVotantes,
                     {574, 575, 576, 577},
                     578,
                     572,
                     true},
        CasoReinicio{"ReiniciarConteo",
                     &frmAdministracion::cmdInicializarConteoPapeletas,
                     kReiniciarConteo,
                     {582, 575, 576, 583},
                     584,
                     579,
                     false}),
    [](const ::testing::TestParamInfo<CasoReinicio>& i) { return std::string(i.param.nombre); });

TEST_F(MantenimientoCERA, CancelarEnCualquieraDeLasConfirmacionesNoEnviaNada) {
    struct Caso {
        const char* nombre;
        QPushButton* frmAdministracion::*boton;
        std::deque<bool> respuestas;
    };
    const Caso casos[] = {
        {"Inicializar_primera", &frmAdministracion::cmdInicializar, {false}},
        {"Inicializar_segunda", &frmAdministracion::cmdInicializar, {true, false}},
        {"Votantes_primera", &frmAdministracion::cmdInicializarVotantes, {false}},
        {"Votantes_segunda", &frmAdministracion::cmdInicializarVotantes, {true, false}},
    };
    Preparar();
    CrearFuente(fuente);
    ElectoresLocales();
    const QString antes = Mesa(5, 998, "001 ", "A");
    const ino_t base = Nodo(raiz->base), fichero = Nodo(fuente);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        raiz->entorno.dialogo().mensajes.clear();
        respuestas() = c.respuestas;
        conexiones = 0;
        auto f = Pantalla();
        QTest::mouseClick((*f).*(c.boton), Qt::LeftButton);
        // Opened and closed, nothing sent, nothing changed.
        EXPECT_EQ(conexiones, 1);
        // One box per answer given: a refusal at the first question shows no second one.
        EXPECT_EQ(Cuadros().size(), static_cast<qsizetype>(c.respuestas.size()));
        EXPECT_TRUE(enviadas.isEmpty()) << enviadas.join("; ").toStdString();
        EXPECT_FALSE(CERAAbierta());
        EXPECT_EQ(Mesa(5, 998, "001 ", "A"), antes);
        EXPECT_TRUE(HayElectoresLocales());
        EXPECT_TRUE(App().bHayElectores);
        EXPECT_EQ(Nodo(raiz->base), base);
        // Neither file has been compacted.
        EXPECT_EQ(Nodo(fuente), fichero);
        EXPECT_EQ(Fuente("SELECT Count(*) FROM VOTANTES"), "2");
    }
}

// One statement that fails (no VOTANTES in the source) fails the whole reset: the others are
// still sent and the local stations reset, but the local electors, the flag and both files stay.
TEST_F(MantenimientoCERA, UnaSentenciaQueFallaDejaElectoresYFicheros) {
    struct Caso {
        const char* nombre;
        QPushButton* frmAdministracion::*boton;
        QStringList sentencias;
        std::vector<int> primera;
        int segunda;
        QString linea1, linea2;
    };
    Preparar();
    const Caso casos[] = {
        {"Inicializar",
         &frmAdministracion::cmdInicializar,
         kInicializar,
         {586, 575, 576, 577},
         587,
         Msg(580),
         Msg(559)},
        {"ReiniciarVotantes",
         &frmAdministracion::cmdInicializarVotantes,
         kReiniciarVotantes,
         {574, 575, 576, 577},
         578,
         Msg(573),
         "Contacte con la mesa de Ayuda."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A source without VOTANTES, so one statement of each reset fails.
        CrearFuente(fuente, false);
        // Only the first case has to create the local electors, because a failed reset leaves them
        // in place for the next case.
        if (!HayElectoresLocales()) ElectoresLocales();
        // Every local station is marked and given electors, so their reset is visible.
        App().oBaseDatos->Motor()->Execute("UPDATE JMESCO SET ESTADO = 'M', CENELE = 1");
        raiz->entorno.dialogo().mensajes.clear();
        enviadas.clear();
        const ino_t base = Nodo(raiz->base), fichero = Nodo(fuente);
        auto f = Pantalla();
        QTest::mouseClick((*f).*(c.boton), Qt::LeftButton);

        // The statements after the failing one are still sent.
        EXPECT_EQ(enviadas, c.sentencias);
        EXPECT_EQ(Cuadros(), QStringList({Pregunta(571, Unidas(c.primera)), Pregunta(571, Msg(c.segunda)),
                                          Aviso(571, c.linea1, c.linea2, kIconoError)}));
        // The J tables of the source are emptied all the same, which shows that the later
        // statements ran.
        EXPECT_EQ(Fuente("SELECT Count(*) FROM JMESPA"), "0");
        EXPECT_EQ(Mesa(5, 998, "001 ", "A"), kReseteada + "0,0");
        EXPECT_TRUE(HayElectoresLocales());
        EXPECT_TRUE(App().bHayElectores);
        EXPECT_TRUE(f->pctOpciones->Pestana(Pantalla::VotoCERA)->isVisible());
        EXPECT_EQ(Nodo(raiz->base), base);
        EXPECT_EQ(Nodo(fuente), fichero);
        EXPECT_FALSE(CERAAbierta());
    }
}

// The "SQL" kind: the same statements, in the standard dialect, and no file of its own to compact.
TEST_F(MantenimientoCERA, ElTipoSQLEnviaLasMismasSentenciasYNoCompactaFichero) {
    // The connection string is redirected to the same file, so the statements land there, but the
    // file keeps its inode because this kind is not compacted.
    Preparar("SQL");
    CrearFuente(fuente);
    const ino_t fichero = Nodo(fuente);
    auto f = Pantalla();
    QTest::mouseClick(f->cmdInicializar, Qt::LeftButton);
    EXPECT_EQ(enviadas, kInicializar);
    EXPECT_EQ(Cuadros().value(2), Aviso(571, Msg(585), {}, kIconoExito));
    EXPECT_EQ(Nodo(fuente), fichero);
    EXPECT_FALSE(HayElectoresLocales());
}

// Without the source every operation stops at its box, and neither database changes; no box
// shows the server's password.
TEST_F(MantenimientoCERA, SinBaseDeVotoCERANadaCambia) {
    struct Caso {
        const char* nombre;
        QPushButton* frmAdministracion::*boton;
        int linea2;
    };
    const Caso casos[] = {
        {"Desbloquear", &frmAdministracion::cmdDesbloquear, 563},
        {"Inicializar", &frmAdministracion::cmdInicializar, 563},
        {"ReiniciarVotantes", &frmAdministracion::cmdInicializarVotantes, 563},
        {"ReiniciarConteo", &frmAdministracion::cmdInicializarConteoPapeletas, 581},
        {"Importar", &frmAdministracion::cmdImportarCERA, 563},
    };
    // Both kinds, each on a fresh board; the source file is never created.
    for (const char* tipo : {"ACC", "SQL"}) {
        Reiniciar();
        Preparar(tipo);
        ElectoresLocales();
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(tipo) + " " + c.nombre);
            raiz->entorno.dialogo().mensajes.clear();
            // The local station and the local electors, taken together before the click.
            const QString antes = Mesa(5, 998, "001 ", "A") + Local("SELECT group_concat(PAIS) FROM ELECTORES");
            const ino_t base = Nodo(raiz->base);
            auto f = Pantalla();
            QPushButton* boton = (*f).*(c.boton);
            boton->click();
            // The import asks first whether to replace the local electors.
            QStringList esperados;
            // With local electors present, the import first asks whether to replace them, then
            // fails on the missing source.
            if (boton == f->cmdImportarCERA) esperados << Pregunta(509, Msg(560), Msg(561));
            EXPECT_EQ(Cuadros(), esperados << Aviso(509, Msg(562), Msg(c.linea2), kIconoError));
            EXPECT_TRUE(enviadas.isEmpty());
            EXPECT_EQ(Mesa(5, 998, "001 ", "A") + Local("SELECT group_concat(PAIS) FROM ELECTORES"), antes);
            EXPECT_EQ(Nodo(raiz->base), base);
            // The failed connection must not leave a new source file behind.
            EXPECT_FALSE(QFile::exists(fuente));
            EXPECT_TRUE(f->isEnabled());
            EXPECT_EQ(boton->hasFocus(), boton->isVisible());
            // No box may show any part of the password from the settings file.
            for (const QString& t : Cuadros()) EXPECT_FALSE(t.contains("S3creta")) << t.toStdString();
        }
    }
}

TEST_F(MantenimientoCERA, SinMesasEnElMunicipio998SoloCambiaLaFuente) {
    Preparar("ACC", QString(kJunta) + kMesaOrdinaria);
    CrearFuente(fuente);
    const QString ordinaria = Mesa(5, 1, "001 ", "A");
    auto f = Pantalla();
    QTest::mouseClick(f->cmdInicializar, Qt::LeftButton);
    EXPECT_EQ(enviadas, kInicializar);
    EXPECT_EQ(Cuadros().value(2), Aviso(571, Msg(585), {}, kIconoExito));
    EXPECT_EQ(Mesa(5, 1, "001 ", "A"), ordinaria);
    // With no station in 998 changed, no local total is marked, so both SWDHON values stay "N".
    EXPECT_EQ(Local("SELECT group_concat(SWDHON) FROM JTOTCO"), "N,N");
}

// The "ACC" file compacted is the one its connection reaches: at the root of drive J:, or
// under DatosINE of the program's folder.
TEST_F(MantenimientoCERA, ElFicheroCompactadoSegunLaRaizDeDatos) {
    for (bool unidadJ : {true, false}) {
        SCOPED_TRACE(unidadJ);
        Reiniciar();
        Preparar("ACC", QString(kJunta) + kMesasCERA, unidadJ);
        CrearFuente(fuente);
        // A file of the same name at the other place stays as it is.
        const QString otro = unidadJ ? App().sRutaRaiz + "DatosINE/VotoCERA.Mdb" : App().sRutaRaiz + "VotoCERA.Mdb";
        QDir().mkpath(QFileInfo(otro).path());
        CrearFuente(otro);
        const ino_t fichero = Nodo(fuente), otroAntes = Nodo(otro);
        auto f = Pantalla();
        QTest::mouseClick(f->cmdInicializarVotantes, Qt::LeftButton);
        EXPECT_EQ(Cuadros().value(2), Aviso(571, Msg(572), {}, kIconoExito));
        EXPECT_NE(Nodo(fuente), fichero);
        EXPECT_EQ(Nodo(otro), otroAntes);
        EXPECT_EQ(Fuente("SELECT Count(*) FROM VOTANTES"), "0");
    }
}

// --- Import ---------------------------------------------------------------------------------

TEST_F(MantenimientoCERA, ImportarCopiaLosElectoresYMuestraLaPestana) {
    Preparar();
    CrearFuente(fuente);
    auto f = Pantalla();
    ASSERT_FALSE(f->pctOpciones->Pestana(Pantalla::VotoCERA)->isVisible());
    const ino_t base = Nodo(raiz->base);
    QTest::mouseClick(f->cmdImportarCERA, Qt::LeftButton);

    // No local table exists, so the import asks nothing and shows no box.
    EXPECT_TRUE(Cuadros().isEmpty()) << Cuadros().join("\n").toStdString();
    EXPECT_EQ(Local("SELECT group_concat(PAIS || '/' || CODCIR || '/' || NOMCIR || '/' || VOTO, ';') FROM "
                    "(SELECT * FROM ELECTORES ORDER BY CODCIR, PAIS)"),
              "Chile/04000001/Sevilla/-1;Francia/04000001/Sevilla/-1;Chile/04000002/Cádiz/-1");
    EXPECT_TRUE(App().bHayElectores);
    EXPECT_TRUE(f->pctOpciones->Pestana(Pantalla::VotoCERA)->isVisible());
    // The local board file is compacted after the import.
    EXPECT_NE(Nodo(raiz->base), base);
    // The import alone leaves the database of voters abroad open.
    EXPECT_TRUE(CERAAbierta());
    EXPECT_TRUE(f->isEnabled());
    EXPECT_TRUE(f->cmdImportarCERA->hasFocus());
}

TEST_F(MantenimientoCERA, ImportarConLaTablaLocalPresente) {
    struct Caso {
        const char* nombre;
        bool aceptar;
        int electoresFuente;
        bool resultado;
        const char* paises;
        int cuadros;  // boxes after the question
    };
    // Declining keeps "Italia"; accepting replaces it with the source's three electors; an empty
    // source leaves "Italia", returns true and adds warning 564.
    const Caso casos[] = {
        {"Cancelar", false, 3, false, "Italia", 0},
        {"Aceptar", true, 3, true, "Chile,Chile,Francia", 0},
        {"fuente_sin_electores", true, 0, true, "Italia", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Reiniciar();
        Preparar();
        CrearFuente(fuente, true, c.electoresFuente);
        ElectoresLocales();
        respuestas() = {c.aceptar};
        auto f = Pantalla();
        // Connections are counted from after the screen is built, so only the import's own are
        // seen.
        conexiones = 0;
        EXPECT_EQ(f->ImportarDatosCERA(), c.resultado);
        QStringList esperados = {Pregunta(509, Msg(560), Msg(561))};
        if (c.cuadros) esperados << Aviso(509, Msg(564), {}, kIconoAviso);
        EXPECT_EQ(Cuadros(), esperados);
        // Declined: the database of voters abroad is not even opened.
        EXPECT_EQ(conexiones, c.aceptar ? 1 : 0);
        EXPECT_EQ(Local("SELECT group_concat(PAIS) FROM (SELECT PAIS FROM ELECTORES ORDER BY PAIS)"), c.paises);
    }
}

TEST_F(MantenimientoCERA, ImportarDeUnaFuenteSinElectoresSinTablaLocal) {
    Preparar();
    CrearFuente(fuente, true, 0);
    auto f = Pantalla();
    const ino_t base = Nodo(raiz->base);
    // With no local table and an empty source, the import returns false after warning 564, creates
    // no table and compacts nothing.
    EXPECT_FALSE(f->ImportarDatosCERA());
    EXPECT_EQ(Cuadros(), QStringList{Aviso(509, Msg(564), {}, kIconoAviso)});
    EXPECT_FALSE(HayElectoresLocales());
    EXPECT_EQ(Nodo(raiz->base), base);
    // Through the button the flag and the tab stay as they were.
    raiz->entorno.dialogo().mensajes.clear();
    // Through the button, the failed import leaves the flag and the hidden tab as they were.
    QTest::mouseClick(f->cmdImportarCERA, Qt::LeftButton);
    EXPECT_FALSE(App().bHayElectores);
    EXPECT_FALSE(f->pctOpciones->Pestana(Pantalla::VotoCERA)->isVisible());
}

// On the Sevilla demo board, reached from the results screen: after the import the tab bar
// carries the voters-abroad tab, whole and in its place.
class DemoCERA : public PruebaDemoSevilla {
protected:
    void SetUp() override {
        PrepararDemo();
        Arrancar();
        // Registering the two screens lets a click on a tab title build the screen behind it.
        Pantallas::Registrar(Pantalla::EscAutonomicas, [] { return new frmEscAutonomicas; });
        Pantallas::Registrar(Pantalla::Administracion, [] { return new frmAdministracion; });
    }
};

TEST_F(DemoCERA, ImportarMuestraLaPestanaDeVotoCERA) {
    modPrincipal::Main(false);
    auto* resultados = Visible<frmEscAutonomicas>();
    ASSERT_NE(resultados, nullptr);
    QTest::mouseClick(resultados->pctOpciones->Titulo(Pantalla::Administracion), Qt::LeftButton);
    auto* f = Visible<frmAdministracion>();
    ASSERT_NE(f, nullptr);
    // The demo board is not on drive J:, so the source must go under DatosINE of the program's
    // folder.
    ASSERT_FALSE(App().bUnidadJ);
    QDir().mkpath(entorno.carpeta() + "DatosINE");
    CrearFuente(entorno.carpeta() + "DatosINE/VotoCERA.Mdb", true, 40);
    ASSERT_FALSE(f->pctOpciones->Pestana(Pantalla::VotoCERA)->isVisible());

    QTest::mouseClick(f->cmdImportarCERA, Qt::LeftButton);
    // Saves a screenshot of the screen after the import.
    Guardar(f, "administracion-cera-sevilla.png");
    EXPECT_TRUE(entorno.dialogo().mensajes.empty());
    EXPECT_EQ(App().oBaseDatos->DameTotalRegistros("ELECTORES"), 40);
    QLabel* cera = f->pctOpciones->Titulo(Pantalla::VotoCERA);
    QLabel* admin = f->pctOpciones->Titulo(Pantalla::Administracion);
    ASSERT_TRUE(cera->isVisible());
    // The tab is wide enough for its whole title.
    EXPECT_LE(cera->sizeHint().width(), cera->width());
    // A point just inside the tab hits the tab itself, so nothing covers it.
    EXPECT_EQ(f->childAt(cera->mapTo(f, QPoint(3, 3))), cera);
    // The tab of the screen itself keeps the look of the active tab.
    EXPECT_EQ(admin->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The voters-abroad tab sits to the right of the administration tab.
    EXPECT_GT(cera->mapTo(f, QPoint(0, 0)).x(), admin->mapTo(f, QPoint(0, 0)).x());
}

}  // namespace
