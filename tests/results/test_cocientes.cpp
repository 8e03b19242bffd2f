// The quotient screen, the quotient table by candidature and the tie screen, on the small
// board: Norte (constituency 1) has its last seat tied between P01's second quotient and P03's.
#include "database/clsBaseDatos.h"
#include "results/InformesRegistro.h"
#include "support/JuntaResultados.h"
#include "shell/servicios/Mensajes.h"
#include "results/frmCoefPartidos.h"
#include "results/frmCoeficientes.h"
#include "results/frmDeshacerEmpate.h"
#include "shell/pantallas/Controles.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace {

using controles::ColorFondoDe;
using controles::ColorTextoDe;
using controles::Tag;

constexpr int kRojo = 0x0000FF;
constexpr int kNegro = 0x000000;

// Fixture that installs an InformesRegistro as the report printer for every test, so print buttons
// are noted instead of printed.
class Cocientes : public JuntaResultados {
protected:
    void SetUp() override {
        JuntaResultados::SetUp();
        registro = std::make_shared<InformesRegistro>();
        impresion::FijarInformes(registro);
    }
    // The screens are destroyed first, then the printer double is unset, then the board is torn
    // down: the reverse of setup.
    void TearDown() override {
        coef.reset();
        tabla.reset();
        impresion::FijarInformes(nullptr);
        JuntaResultados::TearDown();
    }
    // Each call replaces, and so destroys, the screen held before; it loads election 5 with 0 and
    // the given constituency.
    frmCoeficientes* AbrirCocientes(int disele) {
        coef = std::make_unique<frmCoeficientes>();
        coef->Cargar(5, 0, disele);
        coef->show();
        return coef.get();
    }
    frmCoefPartidos* AbrirTabla(int disele) {
        tabla = std::make_unique<frmCoefPartidos>();
        tabla->Cargar(5, 0, disele);
        tabla->show();
        return tabla.get();
    }
    // The rows of the list as "order acronym divisor quotient", a red row marked "rojo".
    static std::vector<QString> Filas(const frmCoeficientes* f) {
        std::vector<QString> r;
        // Index 0 is skipped; the rows shown start at 1.
        for (size_t i = 1; i < f->VSiglas.size(); ++i)
            r.push_back(f->VOrden[i]->text() + " " + f->VSiglas[i]->text() + " " + f->VDivisor[i]->text() + " " +
                        f->VCociente[i]->text() + (ColorTextoDe(f->VCociente[i]) == kRojo ? " rojo" : ""));
        return r;
    }
    // Selected quotients desde to hasta - 1 of Sur (constituency 2), in falling order.
    void CocientesEnSur(int desde, int hasta) {
        // Quotient k goes to party k % 18 + 1 with divisor k / 18 + 1 and value 90000 / divisor
        // minus the party's offset. For example, k = 17 gives party 18, value 89983, and k = 18
        // gives party 1, divisor 2, value 45000. The values fall strictly, and each row is marked
        // selected (-1).
        for (int k = desde; k < hasta; ++k)
            Sql(QStringLiteral("INSERT INTO JCOCIEN VALUES (5, 41, 0, 2, %1, %2, %3, 90000, -1);")
                    .arg(k % 18 + 1)
                    .arg(k / 18 + 1)
                    .arg(90000.0 / (k / 18 + 1) - k % 18));
    }
    // The selected quotients (code-divisor) of election t in Norte.
    QString Seleccionados(int tipele = 5) {
        // Pairs come sorted by party and then divisor; the prepared board gives "1-1 1-2 2-1".
        QStringList r;
        auto rs = App().oBaseDatos->Motor()->OpenRecordset(
            "SELECT CODPAR, IDCOCIENTE FROM JCOCIEN WHERE TIPELE = ? AND DISELE = 1 AND SELECCIONADO = -1 "
            "ORDER BY CODPAR, IDCOCIENTE",
            TipoRecordset::ForwardOnly, {tipele});
        for (; !rs->EOF_(); rs->MoveNext())
            r << QStringLiteral("%1-%2").arg(rs->Int("CODPAR")).arg(rs->Int("IDCOCIENTE"));
        return r.join(' ');
    }
    QString Escanos() {
        // Seats per party in Norte for election 5, leaving out parties with none, as
        // "party:seats".
        QStringList r;
        auto rs = App().oBaseDatos->Motor()->OpenRecordset(
            "SELECT CODPAR, CANPAR FROM JTOTPA WHERE TIPELE = 5 AND DISELE = 1 AND CANPAR <> 0 ORDER BY CODPAR",
            TipoRecordset::ForwardOnly);
        for (; !rs->EOF_(); rs->MoveNext()) r << QStringLiteral("%1:%2").arg(rs->Int("CODPAR")).arg(rs->Int("CANPAR"));
        return r.join(' ');
    }
    int AvisosDeEmpate() {
        // Counts only the dialogs carrying the tie warning's exact title.
        int n = 0;
        for (const auto& m : entorno.dialogo().mensajes) n += m.titulo == "Asignación de cargos electos." ? 1 : 0;
        return n;
    }

    std::shared_ptr<InformesRegistro> registro;
    std::unique_ptr<frmCoeficientes> coef;
    std::unique_ptr<frmCoefPartidos> tabla;
};

// --- Quotient screen ---------------------------------------------------------------------

TEST_F(Cocientes, UnEmpateAnadeLaFilaEmpatadaEnRojoConSuAviso) {
    // The fourth row is P03's divisor-2 quotient, tied with P01's at 150,00: its quotient is red
    // and marked "(*)", while its order number stays black.
    Preparar();
    frmCoeficientes* f = AbrirCocientes(1);
    EXPECT_EQ(Filas(f), (std::vector<QString>{"1 P01 1 300,00", "2 P02 1 200,00", "3 P01 2 150,00",
                                              "4 P03    (*) 2 150,00 rojo"}));
    EXPECT_EQ(ColorTextoDe(f->VOrden[4]), kNegro);
    EXPECT_TRUE(Visible(f->lblTxtEmpate));
    EXPECT_EQ(f->lblTxtEmpate->text(), Msg(735));
    EXPECT_TRUE(Visible(f->cmdDeshacerEmpate));
    EXPECT_TRUE(f->cmdPartidos->isEnabled());
    EXPECT_EQ(f->lblCodCir->text(), "1");
    EXPECT_EQ(f->lblNomCir->text(), "Norte");
    EXPECT_EQ(f->lblPorExc->text(), "3,00");
    EXPECT_EQ(f->lblVotVal->text(), "559.228");
    // The minimum is 3% of the valid votes: 559228 × 0.03 = 16776.84, shown rounded up as 16.777.
    EXPECT_EQ(f->lblVotMin->text(), "16.777");
    EXPECT_EQ(f->lblTitulo->text(), Msg(137));
    EXPECT_EQ(f->lblVotosMinimos->text(), Msg(133) + ":");
    // Four rows fit, so no scroll bar shows.
    EXPECT_FALSE(f->VScroll1->isVisible());
}

// A long acronym on the tied row is cut with "…" so that its tie mark stays in sight; the
// whole text shows under the mouse.
TEST_F(Cocientes, LaMarcaDeEmpateSeVeConSiglasLargas) {
    // Only P03's acronym is lengthened; the checks below are on the tied row, index 4.
    Preparar(false, "UPDATE JPARTI SET SIGLAS = 'ADELANTE ANDALUCÍA' WHERE CODPAR = 3;");
    frmCoeficientes* f = AbrirCocientes(1);
    ASSERT_EQ(f->VSiglas.size(), 5u);
    const QLabel* empatada = f->VSiglas[4];
    EXPECT_TRUE(empatada->text().endsWith("    (*)"));
    EXPECT_TRUE(empatada->text().contains(QChar(0x2026)));
    // The cut text fits its label, and the label ends before the QPartido column starts.
    EXPECT_LE(QFontMetrics(empatada->font()).horizontalAdvance(empatada->text()), empatada->width());
    EXPECT_LE(empatada->x() + empatada->width(), f->QPartido->x());
    EXPECT_EQ(empatada->toolTip(), QString::fromUtf8("ADELANTE ANDALUCÍA    (*)"));
    EXPECT_EQ(ColorTextoDe(empatada), kRojo);
    // Short acronyms show as they are.
    EXPECT_EQ(f->VSiglas[1]->text(), "P01");
    EXPECT_TRUE(f->VSiglas[1]->toolTip().isEmpty());
}

TEST_F(Cocientes, ElBotonDeEmpateSegunElTipoDeDatosYElModo) {
    const struct {
        const char* tipo;
        bool consulta;
        bool boton;
    } casos[] = {{"S", false, true}, {"S", true, true},   {"P", false, true},
                 {"P", true, false}, {"D", false, false}, {"D", true, false}};
    Preparar();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + (c.consulta ? " consulta" : " completo"));
        App().sTipoDato = c.tipo;
        App().bSoloConsulta = c.consulta;
        frmCoeficientes* f = AbrirCocientes(1);
        EXPECT_EQ(Visible(f->cmdDeshacerEmpate), c.boton);
        // The tied row and the notice show whatever the kind.
        EXPECT_TRUE(Visible(f->lblTxtEmpate));
        EXPECT_EQ(Filas(f).size(), 4u);
    }
    // bSoloConsulta is global application state and is set back so later tests start in full mode.
    App().bSoloConsulta = false;
}

TEST_F(Cocientes, CocientesACeroEnNegroSinAvisoNiBoton) {
    // With every quotient at zero, P03's row is still listed but not red, and neither the notice
    // nor the button shows.
    Preparar(false, "UPDATE JCOCIEN SET VALOR = 0, VOTPAR = 0;");
    frmCoeficientes* f = AbrirCocientes(1);
    const std::vector<QString> filas = Filas(f);
    ASSERT_EQ(filas.size(), 4u);
    EXPECT_EQ(filas[3], "4 P03    (*) 2 0,00");
    EXPECT_FALSE(Visible(f->lblTxtEmpate));
    EXPECT_FALSE(Visible(f->cmdDeshacerEmpate));
}

TEST_F(Cocientes, ListasVaciasOSinTotalesNoFallan) {
    const struct {
        const char* nombre;
        const char* sql;
        int disele;
        bool partidos;
        const char* votMin;
    } casos[] = {
        {"nunca calculados", "", 2, false, "16.777"},
        {"circunscripción sin fila de totales", "", 7, false, "0"},
        {"filas sin ninguna seleccionada", "UPDATE JCOCIEN SET SELECCIONADO = 0;", 1, true, "16.777"},
    };
    Preparar();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // An empty sql text skips the statement; the update made in one case stays for the cases
        // after it.
        if (*c.sql) Sql(c.sql);
        frmCoeficientes* f = AbrirCocientes(c.disele);
        EXPECT_TRUE(Filas(f).empty());
        EXPECT_EQ(f->cmdPartidos->isEnabled(), c.partidos);
        EXPECT_FALSE(Visible(f->lblTxtEmpate));
        EXPECT_FALSE(Visible(f->cmdDeshacerEmpate));
        EXPECT_EQ(f->lblVotMin->text(), c.votMin);
        // The table opens on the same keys, empty where nothing can be read.
        frmCoefPartidos* t = AbrirTabla(c.disele);
        if (c.disele == 7) {
            // With no totals, the table holds only its element 0.
            EXPECT_EQ(t->VSiglas.size(), 1u);
        }
        EXPECT_TRUE(entorno.dialogo().mensajes.empty());
    }
}

TEST_F(Cocientes, VeintitresFilasDesplazanUna) {
    Preparar();
    // 22 quotients fill the list exactly; on the second pass a 23rd is added and the screen is
    // reopened.
    CocientesEnSur(0, 22);
    for (int n : {22, 23}) {
        SCOPED_TRACE(n);
        if (n == 23) CocientesEnSur(22, 23);
        frmCoeficientes* f = AbrirCocientes(2);
        ASSERT_EQ(static_cast<int>(Filas(f).size()), n);
        EXPECT_EQ(f->VScroll1->isVisible(), n > 22);
        if (n > 22) {
            // One row too many gives a scroll range of 1; scrolling to it makes row 2 the first
            // shown and shifts pctMovil up by that row's y.
            EXPECT_EQ(f->VScroll1->maximum(), 1);
            f->VScroll1->setValue(1);
            EXPECT_EQ(f->nPrimeraFila, 2);
            EXPECT_EQ(f->pctMovil->y(), -f->VOrden[2]->y());
        }
    }
}

TEST_F(Cocientes, Comunidad17SinVotosValidosNiMinimos) {
    Preparar();
    // For community 17, valid and minimum votes show as "---", while the percentage still shows.
    App().oBaseDatos->Comunidad = 17;
    for (int disele : {0, 1}) {
        frmCoeficientes* f = AbrirCocientes(disele);
        EXPECT_EQ(f->lblVotVal->text(), "---");
        EXPECT_EQ(f->lblVotMin->text(), "---");
        EXPECT_EQ(f->lblPorExc->text(), "3,00");
        // The whole province shows the board's province.
        if (disele == 0) {
            EXPECT_EQ(f->lblCodCir->text() + " " + f->lblNomCir->text(), "41 Sevilla");
        }
    }
}

TEST_F(Cocientes, DarElEscanoEmpatadoDesdeLaPantallaDeCocientes) {
    Preparar();
    frmCoeficientes* f = AbrirCocientes(1);
    // The tie screen opens modally; the handler picks option 2 (P03), clicking near its left edge
    // at mid-height, and accepts.
    AlAbrirseDialogo([](QWidget* d) {
        auto* e = qobject_cast<frmDeshacerEmpate*>(d);
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->optSiglas.size(), 3u);
        QTest::mouseClick(e->optSiglas[2], Qt::LeftButton, {}, QPoint(8, e->optSiglas[2]->height() / 2));
        QTest::mouseClick(e->btnAceptar, Qt::LeftButton);
    });
    QTest::mouseClick(f->cmdDeshacerEmpate, Qt::LeftButton);
    // P03 now holds the seat and P01's quotient is the tied one.
    EXPECT_EQ(Filas(f), (std::vector<QString>{"1 P01 1 300,00", "2 P02 1 200,00", "3 P03 2 150,00",
                                              "4 P01    (*) 2 150,00 rojo"}));
    EXPECT_TRUE(Visible(f->cmdDeshacerEmpate));
    // The tie screen's static keys are left at the board's province and Norte.
    EXPECT_EQ(frmDeshacerEmpate::nCodProDE, 41);
    EXPECT_EQ(frmDeshacerEmpate::nDisEleDE, 1);
}

TEST_F(Cocientes, UnCambioDeIdiomaEnLaTablaSeVeAlVolver) {
    // CODCOM 9 makes the board bilingual; clicking the first language label inside the table sets
    // nIdioma to 1.
    Preparar(false, "UPDATE JCONTR SET CODCOM = 9;");
    ASSERT_TRUE(App().bBilingue);
    frmCoeficientes* f = AbrirCocientes(1);
    const QString catalan = f->lblTitulo->text();
    AlAbrirseDialogo([](QWidget* d) {
        auto* t = qobject_cast<frmCoefPartidos*>(d);
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(Visible(t->lblIdioma[0]));
        QTest::mouseClick(t->lblIdioma[0], Qt::LeftButton);
        QTest::mouseClick(t->cmdVolver, Qt::LeftButton);
    });
    QTest::mouseClick(f->cmdPartidos, Qt::LeftButton);
    EXPECT_EQ(App().nIdioma, 1);
    EXPECT_NE(f->lblTitulo->text(), catalan);
    // On return, the quotient screen relabels itself in the new language and swaps which language
    // label shows.
    EXPECT_EQ(f->lblTitulo->text(), "Tabla de Cocientes");
    EXPECT_FALSE(Visible(f->lblIdioma[0]));
    EXPECT_TRUE(Visible(f->lblIdioma[1]));
}

TEST_F(Cocientes, ImprimirLaListaYLaTabla) {
    Preparar();
    frmCoeficientes* f = AbrirCocientes(1);
    // registro->pantalla is set before each click, so each note records whether that screen was
    // disabled while it printed.
    registro->pantalla = f;
    QTest::mouseClick(f->cmdImprimir, Qt::LeftButton);
    frmCoefPartidos* t = AbrirTabla(1);
    registro->pantalla = t;
    QTest::mouseClick(t->cmdImprimir, Qt::LeftButton);
    ASSERT_EQ(registro->Textos(), (std::vector<QString>{"Cocientes 5 0 1", "CocientesPartidos 5 0 1"}));
    // Both screens are disabled during their print call and enabled again afterwards.
    for (const auto& l : registro->llamadas) EXPECT_FALSE(l.pantallaHabilitada) << l.texto.toStdString();
    EXPECT_TRUE(f->isEnabled());
    EXPECT_TRUE(t->isEnabled());
}

// --- Quotient table -----------------------------------------------------------------------

class TablaCocientes : public Cocientes {
protected:
    // Sur with `escanos` seats and the candidatures' votes given (the others left out), counted.
    void Sur(int escanos, const std::vector<int>& votos) {
        // Valid votes are the sum of the votes given; for example 9000 + 4000 + 3500 + 1000 =
        // 17500.
        int validos = 0;
        for (int v : votos) validos += v;
        // Removes Sur's party rows beyond the number of votes given, sets the seats and valid
        // votes, sets each party's votes, then recounts with D'Hondt.
        Sql(QStringLiteral("DELETE FROM JTOTPA WHERE DISELE = 2 AND CODPAR > %1;"
                           "UPDATE JTOTCO SET CANELE = %2, VOTVAL = %3 WHERE DISELE = 2;")
                .arg(votos.size())
                .arg(escanos)
                .arg(validos));
        for (size_t i = 0; i < votos.size(); ++i)
            Sql(QStringLiteral("UPDATE JTOTPA SET VOTPAR = %1 WHERE DISELE = 2 AND CODPAR = %2;")
                    .arg(votos[i])
                    .arg(i + 1));
        ASSERT_TRUE(App().oBaseDatos->RepestaDHont(5, 2));
    }
    // Each row as its cells, a won one in brackets.
    static std::vector<QString> Filas(const frmCoefPartidos* t) {
        std::vector<QString> r;
        // celda walks VCociente from index 1 in party order, one cell per value. A bold cell must
        // have lblElegido's background. At the end, every cell must have been used.
        size_t celda = 1;
        for (const auto& p : t->aPartidos) {
            QStringList fila{p.sSiglas};
            for (size_t k = 0; k < p.aValores.size(); ++k, ++celda) {
                const QLabel* l = t->VCociente[celda];
                fila << (l->font().bold() ? "[" + l->text() + "]" : l->text());
                EXPECT_EQ(l->font().bold(), ColorFondoDe(l) == ColorFondoDe(t->lblElegido));
            }
            r.push_back(fila.join(' '));
        }
        EXPECT_EQ(celda, t->VCociente.size());
        return r;
    }
};

TEST_F(TablaCocientes, CincoEscanosRepartidosTresUnoUnoCero) {
    Preparar();
    Sur(5, {9000, 4000, 3500, 1000});
    frmCoefPartidos* t = AbrirTabla(2);
    // With 5 seats the winners are 9000, 4500, 4000, 3500 and 3000, so the seats go 3, 1, 1, 0.
    // The minimum is 3% of 17500 = 525. P01 shows four columns: its three won quotients and the
    // next one.
    EXPECT_EQ(Filas(t), (std::vector<QString>{"P01 [9.000,00] [4.500,00] [3.000,00] 2.250,00",
                                              "P02 [4.000,00] 2.000,00", "P03 [3.500,00] 1.750,00", "P04 1.000,00"}));
    EXPECT_EQ(t->nColumnas, 4);
    // Five heads: element 0 and one for each of the four columns.
    ASSERT_EQ(t->QCocientes.size(), 5u);
    EXPECT_EQ(t->QCocientes[4]->text(), "4");
    EXPECT_FALSE(t->HScroll1->isVisible());
    EXPECT_FALSE(t->VScroll1->isVisible());
    EXPECT_EQ(t->lblVotosMinimos->text(), Msg(133));  // no colon on this screen
    EXPECT_EQ(t->lblVotMin->text(), "525");
}

TEST_F(TablaCocientes, UnasSiglasLargasSeCortanConMarcaYSeVenEnterasEnLaAyuda) {
    const QString largas = QString::fromUtf8("COALICIÓN DE SIGLAS DEMASIADO LARGAS");
    Preparar(false, "UPDATE JPARTI SET SIGLAS = '" + largas + "' WHERE CODPAR = 2;");
    Sur(5, {9000, 4000, 3500, 1000});
    frmCoefPartidos* t = AbrirTabla(2);
    ASSERT_EQ(t->VSiglas.size(), 5u);
    const QLabel* cortadas = t->VSiglas[2];
    EXPECT_TRUE(cortadas->text().endsWith(QChar(0x2026))) << cortadas->text().toStdString();
    // The cut text, without its "…", is a prefix of the full acronym.
    EXPECT_TRUE(largas.startsWith(cortadas->text().chopped(1)));
    EXPECT_LE(QFontMetrics(cortadas->font()).horizontalAdvance(cortadas->text()), cortadas->width());
    EXPECT_EQ(cortadas->toolTip(), largas);
    EXPECT_EQ(t->VSiglas[1]->text(), "P01");
    EXPECT_TRUE(t->VSiglas[1]->toolTip().isEmpty());
}

TEST_F(TablaCocientes, UnaCandidaturaConTodosLosEscanos) {
    Preparar();
    Sur(3, {10000, 400});
    frmCoefPartidos* t = AbrirTabla(2);
    // All three seats go to P01: 10000, 5000 and 3333,33 all beat 400.
    EXPECT_EQ(Filas(t), (std::vector<QString>{"P01 [10.000,00] [5.000,00] [3.333,33]", "P02 400,00"}));
    EXPECT_EQ(t->nColumnas, 3);
}

TEST_F(TablaCocientes, NueveColumnasDesplazanUna) {
    Preparar();
    Sur(9, {10000, 400});
    frmCoefPartidos* t = AbrirTabla(2);
    ASSERT_EQ(t->nColumnas, 9);
    ASSERT_TRUE(t->HScroll1->isVisible());
    EXPECT_EQ(t->HScroll1->maximum(), 1);
    // With 9 columns, eight heads show, so one scroll step is needed; after it the heads read 2 to
    // 9.
    ASSERT_EQ(t->QCocientes.size(), 9u);  // eight heads and the template
    t->HScroll1->setValue(1);
    QStringList cabeceras;
    for (size_t i = 1; i < t->QCocientes.size(); ++i) cabeceras << t->QCocientes[i]->text();
    EXPECT_EQ(cabeceras.join(' '), "2 3 4 5 6 7 8 9");
    // The second column's cells start at the acronyms' edge.
    EXPECT_EQ(t->pctCocientes->x() + t->VCociente[2]->x(), t->pctSiglas->x() + t->pctSiglas->width());
}

TEST_F(TablaCocientes, VeinteFilasDesplazanUna) {
    Preparar(false, "UPDATE JCONTR SET POREXC = 0;");
    std::vector<int> votos;
    // 18 candidatures with 1000 down to 983 votes; each pass adds one more with 10 votes, so 19
    // rows fit and a 20th gives a scroll range of 1.
    for (int c = 0; c < 18; ++c) votos.push_back(1000 - c);
    Sur(3, votos);
    for (int n : {19, 20}) {
        SCOPED_TRACE(n);
        // One more candidature for each further row.
        Sql(QStringLiteral("INSERT INTO JPARTI VALUES (%1, 'X%1', 'Otra');"
                           "INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, ORDPRE, CODPAR, "
                           "ORDCAN, AGRPRO, AGRCOM, AGREST, VOTPAR, CANPAR, PVOPAR) "
                           "VALUES (5, 1, 41, 2, 0, 0, %1, %1, 0, %1, %1, 0, 10, 0, 0);")
                .arg(n));
        frmCoefPartidos* t = AbrirTabla(2);
        ASSERT_EQ(static_cast<int>(t->aPartidos.size()), n);
        EXPECT_EQ(t->VScroll1->isVisible(), n > 19);
        if (n > 19) {
            EXPECT_EQ(t->VScroll1->maximum(), 1);
        }
    }
}

// --- Tie screen ---------------------------------------------------------------------------

class Empate : public Cocientes {
protected:
    frmDeshacerEmpate* AbrirEmpate() {
        // The tie screen's static keys are set before it is built, for the board's province and
        // Norte.
        frmDeshacerEmpate::nCodProDE = 41;
        frmDeshacerEmpate::nDisEleDE = 1;
        empate = std::make_unique<frmDeshacerEmpate>();
        empate->show();
        return empate.get();
    }
    static std::vector<QString> Opciones(const frmDeshacerEmpate* e) {
        std::vector<QString> r;
        // Options from index 1 as "tag text", the checked one followed by "*".
        for (size_t k = 1; k < e->optSiglas.size(); ++k)
            r.push_back(Tag(e->optSiglas[k]) + " " + e->optSiglas[k]->text() +
                        (e->optSiglas[k]->isChecked() ? " *" : ""));
        return r;
    }
    void TearDown() override {
        empate.reset();
        Cocientes::TearDown();
    }
    std::unique_ptr<frmDeshacerEmpate> empate;
};

TEST_F(Empate, UnEmpateDaDosOpcionesConElTitularMarcado) {
    Preparar();
    frmDeshacerEmpate* e = AbrirEmpate();
    // The prepared tie gives the seat's holder, P01, checked, and its challenger P03.
    EXPECT_EQ(Opciones(e), (std::vector<QString>{"0001-002 Partido 1 *", "0003-002 Partido 3"}));
    EXPECT_EQ(e->lblTitulo->text(), Msg(732));
    EXPECT_EQ(e->btnAceptar->text(), Msg(159));
}

TEST_F(Empate, CincoEmpatadosDanElTitularYLosCuatroPrimeros) {
    // Parties 8, 4, 6 and 5 also tie at 150 with divisor 2. With P03 that makes five challengers:
    // the list keeps the holder and the four lowest codes, leaving out party 8.
    Preparar(false,
             "INSERT INTO JCOCIEN VALUES (5, 41, 0, 1, 8, 2, 150, 300, 0), (5, 41, 0, 1, 4, 2, 150, 300, 0),"
             " (5, 41, 0, 1, 6, 2, 150, 300, 0), (5, 41, 0, 1, 5, 2, 150, 300, 0);");
    frmDeshacerEmpate* e = AbrirEmpate();
    EXPECT_EQ(Opciones(e), (std::vector<QString>{"0001-002 Partido 1 *", "0003-002 Partido 3", "0004-002 Partido 4",
                                                 "0005-002 " + kNombreLargo, "0006-002 Partido 6"}));
}

TEST_F(Empate, ElegirLaSegundaOpcionMueveElEscano) {
    // The same quotients in another election keep their marks.
    Preparar(false,
             "INSERT INTO JCOCIEN SELECT 6, CODPRO, CODMUN, DISELE, CODPAR, IDCOCIENTE, VALOR, VOTPAR, SELECCIONADO "
             "FROM JCOCIEN;");
    ASSERT_EQ(Seleccionados(), "1-1 1-2 2-1");
    frmDeshacerEmpate* e = AbrirEmpate();
    QTest::mouseClick(e->optSiglas[2], Qt::LeftButton, {}, QPoint(8, e->optSiglas[2]->height() / 2));
    EXPECT_FALSE(e->optSiglas[1]->isChecked());
    QTest::mouseClick(e->btnAceptar, Qt::LeftButton);
    EXPECT_EQ(e->result(), QDialog::Accepted);
    // The seat moves from P01's second quotient to P03's; seats become one each, and one trace
    // line names the winner.
    EXPECT_EQ(Seleccionados(), "1-1 2-1 3-2");
    EXPECT_EQ(Seleccionados(6), "1-1 1-2 2-1");
    EXPECT_EQ(Escanos(), "1:1 2:1 3:1");
    EXPECT_EQ(App().oBaseDatos->Motor()->Scalar("SELECT TRAZA FROM LOG_SISTEMA ORDER BY rowid DESC").toString(),
              "Circunscripción: 1. Deshacer empate. Cargo asignado a Partido 3");
    // Still equal quotients: the recount warns, once.
    EXPECT_EQ(AvisosDeEmpate(), 1);
}

TEST_F(Empate, CancelarOUnFalloNoCambianNada) {
    const struct {
        const char* nombre;
        const char* romper;
        bool aceptar;
    } casos[] = {
        {"cancelar", "", false},
        {"fallo de la traza",
         "CREATE TRIGGER romper BEFORE INSERT ON LOG_SISTEMA BEGIN SELECT RAISE(ABORT, 'roto'); END;", true},
        {"fallo del recuento",
         "CREATE TRIGGER romper BEFORE UPDATE OF CANPAR ON JTOTPA BEGIN SELECT RAISE(ABORT, 'roto'); END;", true},
    };
    Preparar();
    const QString escanos = Escanos();
    // Counted before any attempt, so a failed one must not leave a trace row.
    const long long trazas = App().oBaseDatos->Motor()->Scalar("SELECT Count(*) FROM LOG_SISTEMA").toLongLong();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (*c.romper) Sql(c.romper);
        // Cleared so each case counts only its own dialogs.
        entorno.dialogo().mensajes.clear();
        frmDeshacerEmpate* e = AbrirEmpate();
        QTest::mouseClick(e->optSiglas[2], Qt::LeftButton, {}, QPoint(8, e->optSiglas[2]->height() / 2));
        QTest::mouseClick(c.aceptar ? e->btnAceptar : e->btnCancelar, Qt::LeftButton);
        EXPECT_EQ(Seleccionados(), "1-1 1-2 2-1");
        EXPECT_EQ(Escanos(), escanos);
        EXPECT_EQ(App().oBaseDatos->Motor()->Scalar("SELECT Count(*) FROM LOG_SISTEMA").toLongLong(), trazas);
        EXPECT_EQ(AvisosDeEmpate(), 0);
        if (c.aceptar) {
            // A failure shows one error dialog with the tie screen's title, and the screen stays
            // open.
            ASSERT_EQ(entorno.dialogo().mensajes.size(), 1u);
            EXPECT_EQ(entorno.dialogo().mensajes[0].titulo, Msg(732));
            EXPECT_EQ(entorno.dialogo().mensajes[0].icono, modFunciones::kIconoError);
            EXPECT_TRUE(e->isVisible());  // the user may cancel or try again
        } else {
            EXPECT_TRUE(entorno.dialogo().mensajes.empty());
            EXPECT_EQ(e->result(), QDialog::Rejected);
        }
        // The trigger is dropped after each case so the next case starts unbroken.
        Sql("DROP TRIGGER IF EXISTS romper;");
    }
}

}  // namespace
