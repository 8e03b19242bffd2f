// The recomputation of every total and seat from the administration screen: what the user is
// asked and shown, the order of the summing and seat steps by province and election, a failing
// step, the language kept over the reopenings, and the conversion of constituencies into
// municipalities.
#include "JuntaPrueba.h"

#include "administration/frmAdministracion.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"
#include "support/DiscoLleno.h"

#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

struct Linea {
    int codpar, ordcan = 0;
};

// A small board built row by row in the shipped empty database: the totals and municipality
// rows hold stale figures marked as not summed, the polling stations the true ones.
class Actualizacion : public ::testing::Test {
protected:
    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void Preparar(int comunidad, int provincia) {
        junta = std::make_unique<JuntaPrueba>(comunidad, provincia);
        junta->Abrir();
        App().frmProgreso = progreso;
        for (int p = 1; p <= 6; ++p)
            Sql("INSERT INTO JPARTI (CODPAR, SIGLAS, NOMBRE) VALUES (?, ?, ?)",
                {p, QString("P%1").arg(p), QString("Partido %1").arg(p)});
    }
    // The working selection as the entry routine leaves it, and the screen.
    frmAdministracion& Pantalla(int nTipEleSel = 0) {
        EstadoAplicacion& a = App();
        a.aElecciones.clear();
        for (auto rs = bd().DameListaDeElecciones(); !rs->EOF_(); rs->MoveNext())
            a.aElecciones.push_back(int(rs->Int("TIPELE")));
        a.nTipEleSel = nTipEleSel ? nTipEleSel : a.aElecciones(1);
        pantalla = std::make_unique<frmAdministracion>();
        pantalla->show();
        return *pantalla;
    }
    clsBaseDatos& bd() { return junta->bd(); }
    int Provincia() { return bd().Provincia; }
    void Sql(const QString& s, const platform::Parametros& p = {}) {
        ASSERT_EQ(bd().Ejecutar(s, p), 0) << qPrintable(s);
    }
    QVariant Valor(const QString& s, const platform::Parametros& p = {}) { return bd().Motor()->Scalar(s, p); }

    void Eleccion(int tipele, bool dh, double porexc = 3) {
        Sql("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, POREXC, INDHON, NOMELE, TIPDAT, INDVAL, INDIMP) "
            "VALUES (?, ?, ?, 0, ?, ?, ?, 'D', 'N', 'N')",
            {tipele, bd().Comunidad, Provincia(), porexc, dh ? "S" : "N", QString("Elección %1").arg(tipele)});
    }
    // A totals row whose figures and seats are stale.
    void Total(int tipele, int disele, int canele, const std::vector<int>& partidos, int votosViejos = 5) {
        Sql("INSERT INTO JTOTCO (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, NOMTOT, SWDHON, CENELE, CERTIF, "
            "VOTTOT, ABSTEN, VOTBLA, VOTNUL, VOTCAN, VOTVAL, NUMCAN, CANELE) "
            "VALUES (?, ?, ?, ?, 0, 0, ?, 'S', 1, 0, 1, 0, 0, 0, 1, ?, 0, ?)",
            {tipele, bd().Comunidad, Provincia(), disele, QString("  Total %1  ").arg(disele),
             votosViejos * int(partidos.size()), canele});
        for (int p : partidos)
            Sql("INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, ORDPRE, CODPAR, ORDCAN, AGRPRO, "
                "AGRCOM, AGREST, VOTPAR, CANPAR, PVOPAR) VALUES (?, ?, ?, ?, 0, 0, ?, ?, 0, ?, ?, 0, ?, 9, 0)",
                {tipele, bd().Comunidad, Provincia(), disele, p, p, p, p, votosViejos});
    }
    // A municipality, not summed, with its candidature lines; indicador names the JNOMMU
    // indicator set to 'S' (none when empty).
    void Municipio(int tipele, int codmun, int disele, const std::vector<Linea>& lineas, int canele = 0,
                   const QString& indicador = {}) {
        Sql("INSERT INTO JMUNCO (TIPELE, CODCOM, CODPRO, CODMUN, DISELE, COMARC, PARJUD, SWDHON, CENELE, CERTIF, "
            "VOTTOT, ABSTEN, VOTBLA, VOTNUL, VOTCAN, VOTVAL, NUMCAN, CANELE, PVOTOT, PABSTE, PVOBLA, PVONUL) "
            "VALUES (?, ?, ?, ?, ?, 0, 0, 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, 0, 0, 0, 0)",
            {tipele, bd().Comunidad, Provincia(), codmun, disele, canele});
        int ordpre = 0;
        for (const Linea& l : lineas)
            Sql("INSERT INTO JMUNPA (TIPELE, CODCOM, CODPRO, CODMUN, ORDPRE, CODPAR, ORDCAN, AGRPRO, AGRCOM, AGREST, "
                "VOTPAR, CANPAR, PVOPAR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 9, 0)",
                {tipele, bd().Comunidad, Provincia(), codmun, ++ordpre, l.codpar, l.ordcan, l.codpar, l.codpar});
        if (Valor("SELECT COUNT(*) FROM JNOMMU WHERE CODMUN = ?", {codmun}).toInt() == 0)
            Sql("INSERT INTO JNOMMU (CODPRO, CODMUN, NOMMUN, INDMUN, IND100, IND250) VALUES (?, ?, ?, ?, ?, ?)",
                {Provincia(), codmun, QString(" Municipio %1 ").arg(codmun), indicador == "INDMUN" ? "S" : "N",
                 indicador == "IND100" ? "S" : "N", indicador == "IND250" ? "S" : "N"});
    }
    // A polling station: census, blank and null votes and the votes of the lines.
    void Mesa(int tipele, int codmun, const QString& codmes, int disele, int cenele, int votbla, int votnul,
              const std::vector<Linea>& lineas, const std::vector<int>& votos) {
        int vottot = votbla + votnul;
        for (int v : votos) vottot += v;
        Sql("INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, PARJUD, ESTADO, CODERR, "
            "CENELE, CERTIF, CERCOR, VOTTOT, VOTELE, VOTINT, VOTBLA, VOTNUL) "
            "VALUES (?, ?, ?, 1, '001', ?, ?, 0, 'M', 0, ?, 0, 0, ?, ?, 0, ?, ?)",
            {tipele, Provincia(), codmun, codmes, disele, cenele, vottot, vottot, votbla, votnul});
        for (size_t i = 0; i < lineas.size(); ++i)
            Sql("INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, ORDPRE, CODPAR, AGREST, ORDCAN, "
                "VOTPARPROV, VOTPAR) VALUES (?, ?, ?, 1, '001', ?, ?, ?, 0, ?, 0, ?)",
                {tipele, Provincia(), codmun, codmes, int(i + 1), lineas[i].codpar, lineas[i].ordcan, votos[i]});
    }

    // Seats by candidature of a totals row.
    std::map<int, int> Escanos(int tipele, int disele) {
        std::map<int, int> r;
        for (auto rs = bd().Motor()->OpenRecordset(
                 "SELECT CODPAR, CANPAR FROM JTOTPA WHERE TIPELE = ? AND DISELE = ? AND COMARC = 0 ORDER BY CODPAR",
                 platform::TipoRecordset::ForwardOnly, {tipele, disele});
             !rs->EOF_(); rs->MoveNext())
            r[int(rs->Int("CODPAR"))] = int(rs->Int("CANPAR"));
        return r;
    }
    // Seats by (candidature, candidate) of a municipality.
    std::map<std::pair<int, int>, int> EscanosMunicipio(int tipele, int codmun) {
        std::map<std::pair<int, int>, int> r;
        for (auto rs = bd().Motor()->OpenRecordset(
                 "SELECT CODPAR, ORDCAN, CANPAR FROM JMUNPA WHERE TIPELE = ? AND CODMUN = ? ORDER BY CODPAR, ORDCAN",
                 platform::TipoRecordset::ForwardOnly, {tipele, codmun});
             !rs->EOF_(); rs->MoveNext())
            r[{int(rs->Int("CODPAR")), int(rs->Int("ORDCAN"))}] = int(rs->Int("CANPAR"));
        return r;
    }
    int SinSumar(const char* tabla, int tipele) {
        return Valor(QString("SELECT COUNT(*) FROM %1 WHERE TIPELE = ? AND SWDHON <> 'N'").arg(tabla), {tipele})
            .toInt();
    }
    // The run through the button, as the user clicks it.
    void Pulsar() {
        ASSERT_TRUE(pantalla->cmdActualizar->isEnabled());
        QTest::mouseClick(pantalla->cmdActualizar, Qt::LeftButton);
    }
    const std::vector<MensajeMostrado>& mensajes() { return junta->mensajes(); }
    QStringList Pasos() { return progreso->Lineas({"Proceso: ", "Paso: "}); }

    std::unique_ptr<JuntaPrueba> junta;
    std::unique_ptr<frmAdministracion> pantalla;
    std::shared_ptr<VentanaRegistro> progreso = std::make_shared<VentanaRegistro>();
};

// Province 30: two constituencies, quotients, a 5 % threshold taken on the province row. The
// stale province row leaves P3 under it; the saved stations bring it over.
class Provincia30 : public Actualizacion {
protected:
    void SetUp() override {
        Preparar(14, 30);
        Eleccion(5, true, 5);
        const std::vector<int> partidos{1, 2, 3};
        const std::vector<Linea> lineas{{1}, {2}, {3}};
        Total(5, 0, 0, partidos, 400);
        Sql("UPDATE JTOTPA SET VOTPAR = 10 WHERE CODPAR = 3");
        Total(5, 1, 5, partidos);
        Total(5, 2, 4, partidos);
        Municipio(5, 10, 1, lineas);
        Municipio(5, 20, 2, lineas);
        Mesa(5, 10, "A", 1, 1000, 0, 0, lineas, {400, 300, 210});
        Mesa(5, 20, "A", 2, 1000, 0, 0, lineas, {320, 300, 60});
    }
};

TEST_F(Provincia30, LosEscanosDeCadaCircunscripcionTrasElTotalProvincial) {
    Pantalla();
    Pulsar();

    // P3 is over 5 % of the province's 1,590 valid votes: a seat in constituency 1.
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 2}, {2, 2}, {3, 1}}));
    EXPECT_EQ(Escanos(5, 2), (std::map<int, int>{{1, 2}, {2, 2}, {3, 0}}));
    EXPECT_EQ(Escanos(5, 0), (std::map<int, int>{{1, 4}, {2, 4}, {3, 1}}));
    EXPECT_EQ(Valor("SELECT VOTVAL FROM JTOTCO WHERE DISELE = 0").toInt(), 1590);
    EXPECT_EQ(SinSumar("JTOTCO", 5) + SinSumar("JMUNCO", 5), 0);

    const QStringList esperados = {
        "Proceso: Elección 5",
        "Paso: " + Msg(306) + " - Total 1",
        "Paso: " + Msg(421) + " - Total 1",
        "Paso: " + Msg(306) + " - Total 2",
        "Paso: " + Msg(421) + " - Total 2",
        "Paso: " + Msg(422),
        "Paso: " + Msg(308),
    };
    EXPECT_EQ(Pasos(), esperados);
    EXPECT_EQ(progreso->Lineas({"Elemento: M", "Barra1"}),
              (QStringList{"Barra1: 100", "Elemento: Municipio 10", "Barra1: 100", "Elemento: Municipio 20"}));
    EXPECT_FALSE(progreso->abierta);

    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[0].linea1, Msg(89));
    EXPECT_EQ(mensajes()[1].titulo, Msg(53));
    EXPECT_EQ(mensajes()[1].linea1, Msg(42));
    EXPECT_EQ(mensajes()[1].icono, modFunciones::kIconoExito);
    EXPECT_FALSE(pantalla->cmdActualizar->isEnabled());
    EXPECT_TRUE(pantalla->isEnabled());
    EXPECT_FALSE(App().bReabriendoBase);
}

TEST_F(Provincia30, CancelarNoTocaNada) {
    Pantalla();
    const QString antes = Volcado(junta->base());
    junta->dialogo().respuestas = {false};
    Pulsar();
    EXPECT_EQ(Volcado(junta->base()), antes);
    ASSERT_EQ(mensajes().size(), 1u);
    const MensajeMostrado& m = mensajes()[0];
    EXPECT_EQ(m.titulo, Msg(53));
    EXPECT_EQ(m.linea1, Msg(89));
    EXPECT_EQ(m.botones, modFunciones::kAceptarCancelar);
    EXPECT_EQ(m.icono, modFunciones::kIconoPregunta);
    EXPECT_TRUE(progreso->lineas.isEmpty());

    // With nothing left to sum (the button is disabled then: called directly) the question
    // changes; Cancelar still leaves everything.
    Sql("UPDATE JTOTCO SET SWDHON = 'N'");
    Sql("UPDATE JMUNCO SET SWDHON = 'N'");
    const QString sumado = Volcado(junta->base());
    junta->dialogo().respuestas = {false};
    pantalla->cmdActualizar_Click();
    EXPECT_EQ(Volcado(junta->base()), sumado);
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].linea1, Msg(86));
    EXPECT_EQ(mensajes()[1].linea2, Msg(87));
    EXPECT_EQ(mensajes()[1].linea3, Msg(88));
}

// One municipality's summing fails (a trigger): no success message, its own work undone, and
// everything else summed.
TEST_F(Provincia30, UnPasoQueFallaNoDetieneElResto) {
    Municipio(5, 21, 2, {{1}, {2}, {3}});
    Mesa(5, 21, "A", 2, 1000, 0, 0, {{1}, {2}, {3}}, {120, 70, 20});
    Sql("CREATE TRIGGER falla BEFORE UPDATE ON JMUNCO WHEN NEW.CODMUN = 20 BEGIN SELECT RAISE(ABORT, 'no'); END");
    Pantalla();
    Pulsar();
    EXPECT_EQ(Valor("SELECT SWDHON || VOTVAL FROM JMUNCO WHERE CODMUN = 10").toString(), "N910");
    EXPECT_EQ(Valor("SELECT SWDHON || VOTVAL FROM JMUNCO WHERE CODMUN = 20").toString(), "S0");
    EXPECT_EQ(Valor("SELECT Sum(VOTPAR) FROM JMUNPA WHERE CODMUN = 20").toInt(), 0);
    EXPECT_EQ(Valor("SELECT VOTVAL FROM JTOTCO WHERE DISELE = 1").toInt(), 910);
    EXPECT_EQ(Valor("SELECT VOTVAL FROM JTOTCO WHERE DISELE = 2").toInt(), 210);
    EXPECT_EQ(Valor("SELECT VOTVAL FROM JTOTCO WHERE DISELE = 0").toInt(), 1120);
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 2}, {2, 2}, {3, 1}}));
    EXPECT_EQ(Escanos(5, 2), (std::map<int, int>{{1, 3}, {2, 1}, {3, 0}}));
    EXPECT_EQ(Escanos(5, 0), (std::map<int, int>{{1, 5}, {2, 3}, {3, 1}}));
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].linea1, Msg(89));
}

// Two provinces on one board whose workstation sums 42, both elections of each stale in 42.
// Province 41 comes first in the file: a reopening that forgot the choice would sum 41's rows
// for the later election and leave 42's as they were.
class DosProvincias : public Actualizacion {
protected:
    void SetUp() override {
        Preparar(1, 42);
        const std::vector<Linea> lineas{{1}, {2}, {3}};
        for (int pro : {41, 42}) {
            Elegir(pro);
            for (int tipele : {5, 6}) {
                Eleccion(tipele, true);
                const int codmun = pro * 10 + tipele;
                Municipio(tipele, codmun, 1, lineas);
                if (pro == 41) {
                    // Summed already: the totals row holds the stations' votes.
                    Total(tipele, 1, 3, {1, 2, 3}, 7);
                    Mesa(tipele, codmun, "A", 1, 1000, 0, 0, lineas, {7, 7, 7});
                } else {
                    Total(tipele, 1, 3, {1, 2, 3});
                    Mesa(tipele, codmun, "A", 1, 1000, 0, 0, lineas, {pro + tipele, 2 * pro, 3 * tipele});
                }
            }
        }
    }
    void Elegir(int pro) { bd().Provincia = pro; }
    // The votes by candidature of an election in a province: on its totals row, or summed over
    // its own polling stations.
    QString Votos(const char* consulta, int tipele, int pro) {
        QStringList r;
        for (auto rs = bd().Motor()->OpenRecordset(consulta, platform::TipoRecordset::ForwardOnly, {tipele, pro});
             !rs->EOF_(); rs->MoveNext())
            r << QString("%1:%2").arg(rs->Int("CODPAR")).arg(rs->Int("VOTOS"));
        return r.join(' ');
    }
};

TEST_F(DosProvincias, CadaEleccionSeSumaEnLaProvinciaElegida) {
    Pantalla();
    Pulsar();
    ASSERT_FALSE(mensajes().empty());
    EXPECT_EQ(mensajes().back().linea1, Msg(42));
    EXPECT_EQ(bd().Provincia, 42);
    for (int pro : {41, 42})
        for (int tipele : {5, 6}) {
            SCOPED_TRACE(QString("provincia %1, eleccion %2").arg(pro).arg(tipele).toStdString());
            EXPECT_EQ(Votos("SELECT CODPAR, VOTPAR AS VOTOS FROM JTOTPA WHERE TIPELE = ? AND CODPRO = ? "
                            "ORDER BY CODPAR",
                            tipele, pro),
                      Votos("SELECT CODPAR, Sum(VOTPAR) AS VOTOS FROM JMESPA WHERE TIPELE = ? AND CODPRO = ? "
                            "GROUP BY CODPAR ORDER BY CODPAR",
                            tipele, pro));
            // Only the workstation's province is summed; the other's rows are left as they were.
            EXPECT_EQ(Valor("SELECT SWDHON FROM JMUNCO WHERE TIPELE = ? AND CODPRO = ?", {tipele, pro}).toString(),
                      pro == 42 ? "N" : "S");
        }
}

// Province 30 on a disk that fills on demand, with a municipal election summed before the
// regional one.
class Provincia30DiscoLleno : public Provincia30 {
protected:
    void SetUp() override {
        Provincia30::SetUp();
        Eleccion(4, true, 5);
        const std::vector<Linea> listas{{1}, {2}, {3}};
        Municipio(4, 10, 0, listas, 5);
        Mesa(4, 10, "A", 0, 900, 0, 0, listas, {500, 300, 100});
    }
    // The rows the run writes for an election, each table's sorted: a compaction may renumber them.
    static QStringList Totales(const QString& base, int tipele) {
        QStringList r;
        for (const char* t : {"JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA", "JCOCIEN"}) {
            QStringList filas;
            auto db = platform::Database::Open(base, false, true);
            for (auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE TIPELE = ?").arg(t),
                                             platform::TipoRecordset::ForwardOnly, {tipele});
                 !rs->EOF_(); rs->MoveNext()) {
                QStringList valores;
                for (int i = 0; i < rs->FieldCount(); ++i) valores << rs->Field(i).toString();
                filas << valores.join('|');
            }
            filas.sort();
            r << QStringLiteral("== %1").arg(t) << filas;
        }
        return r;
    }
    // The board as it was before the first run, opened again.
    void Reponer(const QString& copia) {
        bd().CerrarBase();
        ASSERT_TRUE(QFile::remove(junta->base()));
        ASSERT_TRUE(QFile::copy(copia, junta->base()));
        DiarioSinCrecer(junta->base());
        ASSERT_EQ(bd().AbrirBase(junta->base(), false, false), 0);
        pantalla->EstablecerEstadoOpciones(false);
        junta->dialogo().mensajes.clear();
    }

    DiscoLleno disco;  // made before SetUp opens the board
};

// The disk fills as the regional election starts, with several margins (each a few more of
// its pages): the run either goes through whole, or leaves the regional election as it was (the
// municipal one, finished before, stays summed) and shows the engine's cause under the run's
// title; never part of an election.
TEST_F(Provincia30DiscoLleno, CadaEleccionEnteraOComoEstaba) {
    Pantalla();
    const QString copia = junta->Ruta("antes.MDB");
    ASSERT_TRUE(QFile::copy(junta->base(), copia));
    Pulsar();
    std::map<int, QStringList> antes, entera;
    for (int t : {4, 5}) {
        antes[t] = Totales(copia, t);
        entera[t] = Totales(junta->base(), t);
        ASSERT_NE(entera[t], antes[t]) << t;
    }

    int fallidas = 0;
    for (const qint64 libres : {0, 2048, 4096, 8192, 16384, 32768, 65536}) {
        SCOPED_TRACE(libres);
        Reponer(copia);
        progreso->alPaso = [&] {
            if (progreso->lineas.back() == "Paso: " + Msg(306) + " - Total 1") disco.Limitar(libres);
        };
        Pulsar();
        progreso->alPaso = nullptr;
        disco.Liberar();
        bool exito = false, fallo = false;
        for (const MensajeMostrado& m : mensajes()) {
            exito = exito || m.linea1 == Msg(42);
            if (m.icono != modFunciones::kIconoError) continue;
            fallo = true;
            EXPECT_EQ(m.linea1, Msg(53) + "\r");
            EXPECT_EQ(m.linea2, Msg(43) + QStringLiteral(" %1\r").arg(SQLITE_FULL));
            EXPECT_EQ(m.linea3, platform::DescripcionMotor(SQLITE_FULL) + "\r");
        }
        EXPECT_NE(exito, fallo);
        EXPECT_TRUE(Totales(junta->base(), 4) == entera[4]);
        EXPECT_TRUE(Totales(junta->base(), 5) == (fallo ? antes[5] : entera[5]));
        EXPECT_FALSE(bd().TransaccionAbierta());
        fallidas += fallo;
    }
    EXPECT_GT(fallidas, 0);
}

// A reopening that fails ends the program through the orderly end, the database closed.
TEST_F(Provincia30, UnaReaperturaFallidaTerminaElPrograma) {
    Pantalla();
    const QString base = junta->base();
    progreso->alPaso = [&] {
        if (progreso->lineas.back() == "Paso: " + Msg(422)) App().sFicheroBaseDatos = junta->Ruta("no-existe/X.MDB");
    };
    EXPECT_THROW(pantalla->cmdActualizar_Click(), ProgramaTerminado);
    EXPECT_FALSE(App().oBaseDatos);
    EXPECT_FALSE(progreso->abierta);
    EXPECT_FALSE(App().bReabriendoBase);
    // The election's summing was committed before the reopening.
    EXPECT_EQ(::Valor(base, "SELECT VOTVAL FROM JTOTCO WHERE DISELE = 0").toInt(), 1590);
}

// Which steps run for the totals rows of an election: with a province row each constituency
// allocates while summed (province 30 apart); a single row is summed with the election's flag
// and has no provincial step, also in province 30.
struct CasoFilas {
    const char* nombre;
    int comunidad, provincia;
    std::vector<int> filas;  // DISELE of the totals rows
    std::map<int, std::map<int, int>> escanos;
};

void PrintTo(const CasoFilas& c, std::ostream* os) { *os << c.nombre; }

class FilasDeTotales : public Actualizacion, public ::testing::WithParamInterface<CasoFilas> {};

TEST_P(FilasDeTotales, PasosYEscanos) {
    const CasoFilas& c = GetParam();
    Preparar(c.comunidad, c.provincia);
    Eleccion(5, true, 3);
    const std::vector<Linea> lineas{{1}, {2}};
    for (int d : c.filas) Total(5, d, d == 0 && c.filas.size() > 1 ? 0 : 3, {1, 2});
    const bool varias = c.filas.size() > 1 && c.filas.front() == 0;
    // Municipalities of each constituency (or of the single row).
    for (int d : c.filas) {
        if (varias && d == 0) continue;
        Municipio(5, 10 + d, d, lineas);
        Mesa(5, 10 + d, "A", d, 500, 0, 0, lineas, {300 - 40 * d, 110 + 40 * d});
    }
    Pantalla();
    Pulsar();

    for (const auto& [d, esperados] : c.escanos) EXPECT_EQ(Escanos(5, d), esperados) << "fila " << d;
    EXPECT_EQ(Pasos().contains("Paso: " + Msg(422)), varias);
    EXPECT_EQ(SinSumar("JTOTCO", 5), 0);
    ASSERT_FALSE(mensajes().empty());
    EXPECT_EQ(mensajes().back().linea1, Msg(42));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FilasDeTotales,
    ::testing::Values(CasoFilas{"OtraProvinciaDosCircunscripciones",
                                1,
                                41,
                                {0, 1, 2},
                                {{1, {{1, 2}, {2, 1}}}, {2, {{1, 2}, {2, 1}}}, {0, {{1, 4}, {2, 2}}}}},
                      CasoFilas{"Provincia30UnaSolaFila", 14, 30, {0}, {{0, {{1, 2}, {2, 1}}}}},
                      CasoFilas{"OtraProvinciaUnaSolaFila", 1, 41, {1}, {{1, {{1, 2}, {2, 1}}}}}),
    [](const auto& i) { return std::string(i.param.nombre); });

// A municipal election (quotients) beside a regional one: both recomputed whichever is
// selected; quotient seats where INDMUN is 'S', seats by majority where IND250 is 'S'.
class MunicipalYAutonomica : public Actualizacion, public ::testing::WithParamInterface<int> {};

TEST_P(MunicipalYAutonomica, AmbasSeRecalculan) {
    Preparar(1, 41);
    Eleccion(4, true, 5);
    Eleccion(5, true, 3);
    const std::vector<Linea> listas{{1}, {2}, {3}};
    Municipio(4, 10, 0, listas, 5, "INDMUN");
    Mesa(4, 10, "A", 0, 900, 0, 0, listas, {500, 300, 100});
    const std::vector<Linea> candidatos{{1, 1}, {1, 2}, {2, 1}, {2, 2}};
    Municipio(4, 20, 0, candidatos, 2, "IND250");
    Mesa(4, 20, "A", 0, 300, 0, 0, candidatos, {40, 90, 70, 10});

    Total(5, 0, 0, {1, 2});
    Total(5, 1, 4, {1, 2});
    Municipio(5, 10, 1, {{1}, {2}});
    Mesa(5, 10, "A", 1, 900, 0, 0, {{1}, {2}}, {600, 210});

    Pantalla(GetParam());
    Pulsar();

    EXPECT_EQ(EscanosMunicipio(4, 10), (std::map<std::pair<int, int>, int>{{{1, 0}, 3}, {{2, 0}, 2}, {{3, 0}, 0}}));
    EXPECT_EQ(EscanosMunicipio(4, 20),
              (std::map<std::pair<int, int>, int>{{{1, 1}, 0}, {{1, 2}, 1}, {{2, 1}, 1}, {{2, 2}, 0}}));
    EXPECT_EQ(Escanos(5, 1), (std::map<int, int>{{1, 3}, {2, 1}}));
    EXPECT_EQ(Escanos(5, 0), (std::map<int, int>{{1, 3}, {2, 1}}));
    EXPECT_EQ(SinSumar("JMUNCO", 4) + SinSumar("JMUNCO", 5) + SinSumar("JTOTCO", 5), 0);
    // The municipal election first (the order of aElecciones), with no constituency steps.
    const QStringList pasos = Pasos();
    ASSERT_GE(pasos.size(), 3);
    EXPECT_EQ(pasos[0], "Proceso: Elección 4");
    EXPECT_EQ(pasos[1], "Paso: " + Msg(306));
    EXPECT_EQ(pasos[2], "Proceso: Elección 5");
    EXPECT_EQ(mensajes().back().linea1, Msg(42));
}

INSTANTIATE_TEST_SUITE_P(Seleccion, MunicipalYAutonomica, ::testing::Values(4, 5));

// The language in use before the run is kept over every reopening, whatever the region's own.
struct CasoIdioma {
    const char* nombre;
    int comunidad;
    int idiomaRegional;
    int enlace;  // the language link clicked before the run
    int idioma;  // the language then in force
};

void PrintTo(const CasoIdioma& c, std::ostream* os) { *os << c.nombre; }

class IdiomaTrasActualizar : public Actualizacion, public ::testing::WithParamInterface<CasoIdioma> {};

TEST_P(IdiomaTrasActualizar, SeConserva) {
    const CasoIdioma& c = GetParam();
    Preparar(c.comunidad, 41);
    Eleccion(5, true, 3);
    Total(5, 1, 2, {1});
    Municipio(5, 10, 1, {{1}});
    Mesa(5, 10, "A", 1, 100, 0, 0, {{1}}, {50});
    App().nIdiomaRegional = c.idiomaRegional;
    App().bBilingue = true;
    frmAdministracion& f = Pantalla();
    QTest::mouseClick(f.lblIdioma[c.enlace], Qt::LeftButton);
    ASSERT_EQ(App().nIdioma, c.idioma);
    const QString rotulo = f.lblActualizar->text();
    const QString exito = Msg(42);

    Pulsar();
    EXPECT_EQ(App().nIdioma, c.idioma);
    EXPECT_EQ(Msg(42), exito);
    EXPECT_EQ(mensajes().back().linea1, exito);
    EXPECT_EQ(f.lblActualizar->text(), rotulo);
    EXPECT_EQ(Pasos().last(), "Paso: " + Msg(308));
}

INSTANTIATE_TEST_SUITE_P(Casos, IdiomaTrasActualizar,
                         ::testing::Values(CasoIdioma{"CatalaEnAndalucia", 1, 2, 1, 2},
                                           CasoIdioma{"CastellanoEnCatalunya", 9, 2, 0, 1}),
                         [](const auto& i) { return std::string(i.param.nombre); });

// Constituencies 1 and 2 turned into municipalities 1 and 2.
class Conversion : public Actualizacion {
protected:
    void SetUp() override {
        Preparar(1, 41);
        Eleccion(5, true, 3);
        Total(5, 0, 0, {1, 2});
        Total(5, 1, 3, {1, 2}, 40);
        Total(5, 2, 2, {1, 2}, 70);
        Sql("UPDATE JTOTCO SET NOMTOT = 'Uno' WHERE DISELE = 1");
        Sql("UPDATE JTOTCO SET NOMTOT = 'L''Altra' WHERE DISELE = 2");
        const std::vector<Linea> lineas{{1}, {2}};
        for (auto [codmun, disele] : {std::pair{10, 1}, {11, 1}, {12, 2}}) {
            Municipio(5, codmun, disele, lineas);
            Mesa(5, codmun, "A", disele, 100, 0, 0, lineas, {codmun, 1});
            Mesa(5, codmun, "B", disele, 100, 0, 0, lineas, {codmun, 2});
        }
    }
};

TEST_F(Conversion, UnMunicipioPorCircunscripcion) {
    frmAdministracion& f = Pantalla();
    ASSERT_TRUE(f.ConvertirCircunscripcionesEnMunicipios());
    EXPECT_EQ(Filas(junta->base(), "JNOMMU"),
              (QStringList{"41|1|Uno|N|N|N|N|N|N|N|N|N", "41|2|L'Altra|N|N|N|N|N|N|N|N|N"}));
    const QString comunes =
        "SELECT group_concat(CODMUN || ':' || DISELE || ':' || SWDHON || ':' || CANELE || ':' || "
        "VOTVAL || ':' || COMARC, ' ') FROM (SELECT * FROM JMUNCO ORDER BY CODMUN)";
    EXPECT_EQ(Valor(comunes).toString(), "1:1:N:0:80:0 2:2:N:0:140:0");
    EXPECT_EQ(Valor("SELECT group_concat(CODMUN || ':' || CODPAR || ':' || VOTPAR || ':' || CANPAR, ' ') "
                    "FROM (SELECT * FROM JMUNPA ORDER BY CODMUN, CODPAR)")
                  .toString(),
              "1:1:40:9 1:2:40:9 2:1:70:9 2:2:70:9");
    EXPECT_EQ(Valor("SELECT group_concat(DISTINCT CODMUN) FROM (SELECT CODMUN FROM JMESPA ORDER BY CODMUN)").toString(),
              "1,2");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM JMESPA WHERE CODMUN = 1").toInt(), 8);
}

TEST_F(Conversion, UnaSentenciaQueFallaLoDejaTodo) {
    frmAdministracion& f = Pantalla();
    Sql("CREATE TRIGGER falla BEFORE INSERT ON JNOMMU WHEN NEW.CODMUN = 2 BEGIN SELECT RAISE(ABORT, 'no'); END");
    const QString antes = Volcado(junta->base());
    EXPECT_FALSE(f.ConvertirCircunscripcionesEnMunicipios());
    EXPECT_EQ(Volcado(junta->base()), antes);
    EXPECT_FALSE(bd().TransaccionAbierta());
}

}  // namespace
