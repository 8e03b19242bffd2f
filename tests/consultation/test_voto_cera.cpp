// The votes-from-abroad screen on a small ELECTORES built by each test: the constituency header
// and its list, the rows by country with their counts, shares and stripes, the scroll bar, the
// headings, the language, the frame's refusals and exit, and the printed list read back from
// its PDF file.
#include "consultation/frmVotoCERA.h"
#include "database/Fixtures.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"
#include "support/ImpresoraPrueba.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Pantallas::Pantalla;

// The electors of a country: `censo` of them, the first `solicitados` asked for the vote, the
// first `votos` voted.
struct Pais {
    QString nombre;
    int censo, solicitados, votos;
};

// n countries "P001" ... with one elector each, who asked for the vote and voted.
std::vector<Pais> Paises(int n, const QString& prefijo = QStringLiteral("P")) {
    std::vector<Pais> p;
    for (int i = 1; i <= n; ++i) p.push_back({prefijo + QStringLiteral("%1").arg(i, 3, 10, QChar(u'0')), 1, 1, 1});
    return p;
}

class VotoCERA : public ::testing::Test {
protected:
    void Preparar(int comunidad = 1) {
        raiz.reset();
        raiz = std::make_unique<RaizDatos>(false);
        raiz->Preparar(QStringLiteral("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, "
                                      "INDIMP) VALUES (5, %1, 41, 0, 'Sevilla', 'D', 'S', 'N');"
                                      "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT, SWDHON) "
                                      "VALUES (5, 41, 0, 0, 'Sevilla', 'N');")
                           .arg(comunidad));
        raiz->EscribirIni("[CIRCUNSCRIPCION]\r\nActual=41\r\n[PROVINCIAS]\r\n41={ACC}\r\n");
        int r = -1;
        bd = raiz->Abrir(&r);
        ASSERT_EQ(r, 0);
        EstadoAplicacion& a = App();
        a.nIdiomaRegional = modFunciones::DameIdiomaComunidad();
        a.bBilingue = a.nIdiomaRegional != 1;
        a.sTipoDato = "D";
        a.nTipEleSel = 5;
        bd->Provincia = 41;
        bd->NombreProvincia = QStringLiteral("Sevilla");
        ASSERT_TRUE(bd->CreaTablasCERA());
        Pantallas::Limpiar();
        Pantallas::Registrar(Pantalla::VotoCERA, [] { return new frmVotoCERA; });
        for (Pantalla p : {Pantalla::EscAutonomicas, Pantalla::ConAutonomicas, Pantalla::Actas})
            Pantallas::Registrar(p, [this, p] {
                abiertas.push_back(p);
                return new QWidget;
            });
        carpeta = raiz->entorno.carpeta() + "pdf/";
    }
    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Pantallas::Limpiar();
        platform::SetSystemPrinter(nullptr);
    }

    void Electores(const QString& codcir, const QString& nomcir, const std::vector<Pais>& paises) {
        platform::Database& db = *bd->Motor();
        db.BeginTrans();
        for (const Pais& p : paises)
            for (int i = 0; i < p.censo; ++i)
                db.Execute("INSERT INTO ELECTORES (PAIS, VOTOSOLICITADO, CODCIR, NOMCIR, VOTO) VALUES (?, ?, ?, ?, ?)",
                           {p.nombre, i < p.solicitados ? QStringLiteral("S") : QString(""), codcir, nomcir,
                            i < p.votos ? -1 : 0});
        db.CommitTrans();
    }

    frmVotoCERA* Mostrar() {
        auto* f = qobject_cast<frmVotoCERA*>(Pantallas::Mostrar(Pantalla::VotoCERA));
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        return f;
    }
    static QStringList Columna(const std::vector<QLabel*>& v) {
        QStringList t;
        for (size_t i = 1; i < v.size(); ++i) t << v[i]->text();
        return t;
    }
    static void Clic(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    static void ElegirEntrada(frmVotoCERA* f, int fila) {
        QListWidget* l = f->cmbCircunscripcion;
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(fila)).center());
        QCoreApplication::processEvents();
    }
    // The printer writes its PDF files into `carpeta`.
    ImpresoraPdfPrueba& Pdf() {
        auto p = std::make_unique<ImpresoraPdfPrueba>(carpeta);
        ImpresoraPdfPrueba& r = *p;
        platform::SetSystemPrinter(std::move(p));
        return r;
    }
    const std::vector<MensajeMostrado>& mensajes() { return raiz->entorno.dialogo().mensajes; }

    std::unique_ptr<RaizDatos> raiz;
    std::shared_ptr<clsBaseDatos> bd;
    std::vector<Pantalla> abiertas;
    QString carpeta;
};

TEST_F(VotoCERA, UnaCircunscripcionSeMuestraSinCabeceraNiFlecha) {
    Preparar();
    Electores("04000001", "Sevilla",
              {{"Chile", 3, 0, 0}, {"Alemania", 1300, 1250, 1234}, {QString::fromUtf8("Bélgica"), 8, 4, 1}});
    frmVotoCERA* f = Mostrar();
    EXPECT_TRUE(f->cmdCircunscripciones->isHidden());
    EXPECT_TRUE(f->lblCircunscripcion->isHidden());
    EXPECT_TRUE(f->lnSup->isHidden());
    EXPECT_TRUE(f->lnInf->isHidden());
    EXPECT_TRUE(f->cmbCircunscripcion->isHidden());
    EXPECT_EQ(f->nFilasVisibles, 22);
    EXPECT_EQ(f->sCodCircunscripcion, "04000001");

    // Census, requested and cast votes per country, by country name.
    EXPECT_EQ(Columna(f->VPartido), QStringList({"Alemania", QString::fromUtf8("Bélgica"), "Chile"}));
    EXPECT_EQ(Columna(f->VVotos), QStringList({"1.234", "1", "0"}));
    EXPECT_EQ(Columna(f->VCenso), QStringList({"1.300", "8", "3"}));
    EXPECT_EQ(Columna(f->VPctje), QStringList({"94,92", "12,50", "0,00"}));
    EXPECT_EQ(Columna(f->VVotoSolicitado), QStringList({"1.250", "4", "0"}));
    EXPECT_EQ(Columna(f->VPcVS), QStringList({"98,72", "25,00", "0,00"}));
    for (size_t i = 1; i <= 3; ++i) {
        EXPECT_FALSE(f->PLine[i]->isHidden());
        EXPECT_EQ(controles::ColorFondoDe(f->PLine[i]), i % 2 == 0 ? 0xF2F0F2 : 0xFFFFFF) << i;
        // Rows 300 twips apart, the country left, the figures right.
        EXPECT_EQ(f->PLine[i]->y(), 20 * int(i - 1));
        EXPECT_TRUE(f->VPartido[i]->alignment() & Qt::AlignLeft);
        EXPECT_TRUE(f->VVotos[i]->alignment() & Qt::AlignRight);
    }
    EXPECT_TRUE(f->VScroll1->isHidden());
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(VotoCERA, LasFilasYLaBarraDeDesplazamiento) {
    struct Caso {
        int paises;
        bool barra;
        int maximo;
    };
    for (const Caso& c : {Caso{22, false, 0}, Caso{23, true, 1}, Caso{300, true, 278}}) {
        SCOPED_TRACE(c.paises);
        Preparar();
        Electores("04000001", "Sevilla", Paises(c.paises));
        frmVotoCERA* f = Mostrar();
        ASSERT_EQ(f->VPartido.size(), size_t(c.paises) + 1);
        EXPECT_EQ(f->VPartido.back()->text(), QStringLiteral("P%1").arg(c.paises, 3, 10, QChar(u'0')));
        EXPECT_EQ(f->VScroll1->isHidden(), !c.barra);
        // The window shows 22 rows: 21 steps of 300 twips, the separator and one pixel.
        EXPECT_EQ(f->pctFijo->height(), 6525 / 15);
        if (c.barra) {
            EXPECT_EQ(f->VScroll1->minimum(), 0);
            EXPECT_EQ(f->VScroll1->maximum(), c.maximo);
            EXPECT_EQ(f->VScroll1->pageStep(), 22);
            EXPECT_EQ(f->VScroll1->singleStep(), 1);
            // The last step shows the last row inside the window.
            f->VScroll1->setValue(c.maximo);
            EXPECT_EQ(f->nPrimeraFila, c.maximo + 1);
            const int fondo =
                f->pctMovil->y() + f->VPartido.back()->mapTo(f->pctMovil, QPoint()).y() + f->VPartido.back()->height();
            EXPECT_LE(fondo, f->pctFijo->height());
            EXPECT_GT(fondo, f->pctFijo->height() - 20 - 2);
        }
        TearDown();
    }
}

TEST_F(VotoCERA, LaListaDeCircunscripcionesSeAbreYSeCierra) {
    Preparar();
    Electores("04000001", "Sevilla", Paises(30, "S"));
    // Any code, as ELECTORES holds it, finds its rows again.
    Electores("7", QStringLiteral("  Cádiz  "), Paises(3, "C"));
    frmVotoCERA* f = Mostrar();
    EXPECT_FALSE(f->cmdCircunscripciones->isHidden());
    EXPECT_FALSE(f->lnSup->isHidden());
    EXPECT_EQ(f->lblCircunscripcion->text(), Msg(714) + " Sevilla");
    ASSERT_EQ(f->cmbCircunscripcion->count(), 2);
    EXPECT_EQ(f->cmbCircunscripcion->item(1)->text(), QString::fromUtf8("Cádiz"));
    EXPECT_TRUE(f->cmbCircunscripcion->isHidden());
    EXPECT_FALSE(f->FlechaArriba());

    // The arrow opens the list and turns upward; a second click closes it, although the list
    // loses the focus on the way.
    Clic(f->cmdCircunscripciones);
    EXPECT_TRUE(f->cmbCircunscripcion->isVisible());
    EXPECT_TRUE(f->cmbCircunscripcion->hasFocus());
    EXPECT_TRUE(f->FlechaArriba());
    Clic(f->cmdCircunscripciones);
    EXPECT_TRUE(f->cmbCircunscripcion->isHidden());
    EXPECT_FALSE(f->FlechaArriba());
    Clic(f->cmdCircunscripciones);
    EXPECT_TRUE(f->cmbCircunscripcion->isVisible());
    // A click elsewhere closes it.
    Clic(f->pctGrid);
    EXPECT_TRUE(f->cmbCircunscripcion->isHidden());
    EXPECT_FALSE(f->FlechaArriba());

    // Scrolled down, another constituency starts from its first country.
    f->VScroll1->setValue(5);
    EXPECT_LT(f->pctMovil->y(), 0);
    Clic(f->cmdCircunscripciones);
    ElegirEntrada(f, 1);
    EXPECT_TRUE(f->cmbCircunscripcion->isHidden());
    EXPECT_FALSE(f->FlechaArriba());
    EXPECT_EQ(f->sCodCircunscripcion, "7");
    EXPECT_EQ(f->lblCircunscripcion->text(), Msg(714) + QString::fromUtf8(" Cádiz"));
    EXPECT_EQ(Columna(f->VPartido), QStringList({"C001", "C002", "C003"}));
    EXPECT_EQ(f->VScroll1->value(), 0);
    EXPECT_TRUE(f->VScroll1->isHidden());
    EXPECT_EQ(f->pctMovil->y(), 0);
    EXPECT_EQ(f->nPrimeraFila, 1);
    EXPECT_EQ(f->PLine[1]->mapTo(f->pctFijo, QPoint()).y(), 0);
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(VotoCERA, LasCabecerasVuelvenALeerEnOrdenDePais) {
    Preparar();
    Electores("04000001", "Sevilla", {{"Suiza", 5, 5, 5}, {"Andorra", 1, 1, 0}, {"Marruecos", 3, 2, 1}});
    frmVotoCERA* f = Mostrar();
    const QStringList orden = {"Andorra", "Marruecos", "Suiza"};
    EXPECT_EQ(Columna(f->VPartido), orden);
    // A vote counted since: the click reads the rows again, still by country.
    bd->Motor()->Execute("UPDATE ELECTORES SET VOTO = -1 WHERE PAIS = 'Andorra'");
    for (QLabel* cabecera : {f->QVotos, f->QPartido}) {
        SCOPED_TRACE(cabecera->objectName().toStdString());
        QPointer<QWidget> antes = f->PLine[1];
        Clic(cabecera);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(antes.isNull());
        EXPECT_EQ(Columna(f->VPartido), orden);
        EXPECT_EQ(Columna(f->VVotos), QStringList({"1", "1", "5"}));
    }
}

TEST_F(VotoCERA, UnaCircunscripcionSinFilasNoMuestraNiImprimeLasDeOtra) {
    Preparar();
    Electores("04000001", "Sevilla", Paises(30, "S"));
    Electores("04000002", QString::fromUtf8("Cádiz"), Paises(2, "C"));
    frmVotoCERA* f = Mostrar();
    ASSERT_EQ(f->VPartido.size(), 31u);
    f->VScroll1->setValue(3);
    // Its electors are gone after the list was read: its query finds nothing.
    bd->Motor()->Execute("DELETE FROM ELECTORES WHERE CODCIR = '04000002'");
    Clic(f->cmdCircunscripciones);
    ElegirEntrada(f, 1);
    EXPECT_TRUE(f->aPaises.empty());
    EXPECT_EQ(f->VPartido.size(), 1u);
    EXPECT_TRUE(f->VScroll1->isHidden());
    EXPECT_EQ(f->lblCircunscripcion->text(), Msg(714) + QString::fromUtf8(" Cádiz"));
    // With no row the print button prints nothing.
    Pdf();
    Clic(f->cmdImprimir);
    EXPECT_TRUE(pdf::Ficheros(carpeta).isEmpty());
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(VotoCERA, TextosEnCadaIdioma) {
    Preparar(9);
    ASSERT_EQ(App().nIdioma, 2);
    Electores("04000001", "Barcelona", Paises(2));
    Electores("04000002", "Girona", Paises(2));
    frmVotoCERA* f = Mostrar();
    EXPECT_EQ(f->QVotoSolicitado->text(), "Vot Sol.");
    const QString cabecera = f->lblCircunscripcion->text();
    const QStringList cifras = Columna(f->VVotos);
    Clic(f->lblIdioma[0]);
    EXPECT_EQ(App().nIdioma, 1);
    struct Caso {
        QWidget* control;
        QString texto;
    };
    const Caso casos[] = {{f->QVotoSolicitado, "Voto Sol."},
                          {f->QPartido, Msg(54)},
                          {f->QVotos, Msg(74)},
                          {f->QCenso, Msg(57)},
                          {f->QPctje, "%"},
                          {f->QPcVS, "%"},
                          {f->lbTitulo, Msg(70)},
                          {f->cmdImprimir, Msg(130)}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        if (auto* l = qobject_cast<QLabel*>(c.control)) {
            EXPECT_EQ(l->text(), c.texto);
        }
        if (auto* b = qobject_cast<QPushButton*>(c.control)) {
            EXPECT_EQ(b->text(), c.texto);
        }
    }
    EXPECT_EQ(f->QPartido->text(), QString::fromUtf8("País"));
    EXPECT_EQ(f->pctOpciones->Titulo(Pantalla::VotoCERA)->text(), "Voto CERA");
    // The header keeps its language until another constituency is chosen; nothing is read again.
    EXPECT_EQ(f->lblCircunscripcion->text(), cabecera);
    EXPECT_EQ(Columna(f->VVotos), cifras);
    Clic(f->cmdCircunscripciones);
    ElegirEntrada(f, 1);
    EXPECT_EQ(f->lblCircunscripcion->text(), Msg(714) + " Girona");
}

TEST_F(VotoCERA, PestanasRechazadasYSalida) {
    Preparar();
    Electores("04000001", "Sevilla", Paises(2));
    bd->Motor()->Execute("UPDATE JTOTCO SET SWDHON = 'S'");
    frmVotoCERA* f = Mostrar();
    struct Caso {
        Pantalla pestana;
        int icono;
    };
    for (const Caso& c : {Caso{Pantalla::ConAutonomicas, modFunciones::kIconoError},
                          Caso{Pantalla::Actas, modFunciones::kIconoAviso}}) {
        raiz->entorno.dialogo().mensajes.clear();
        Clic(f->pctOpciones->Titulo(c.pestana));
        ASSERT_EQ(mensajes().size(), 1u);
        EXPECT_EQ(mensajes()[0].titulo, Msg(120));
        EXPECT_EQ(mensajes()[0].linea1, Msg(210));
        EXPECT_EQ(mensajes()[0].icono, c.icono);
        EXPECT_TRUE(f->isVisible());
    }
    EXPECT_TRUE(abiertas.empty());

    const long trazas = bd->DameTotalRegistros("LOG_SISTEMA");
    raiz->entorno.dialogo().mensajes.clear();
    raiz->entorno.dialogo().respuestas = {false, true};
    QPointer<frmVotoCERA> g = f;
    Clic(f->cmdSalir);
    ASSERT_FALSE(g.isNull());
    EXPECT_TRUE(f->isVisible());
    Clic(f->cmdSalir);
    ASSERT_EQ(mensajes().size(), 2u);
    for (const MensajeMostrado& m : mensajes()) {
        EXPECT_EQ(m.titulo, Msg(233));
        EXPECT_EQ(m.linea1, Msg(234));
        EXPECT_EQ(m.icono, modFunciones::kIconoPregunta);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(g.isNull() || !g->isVisible());
    EXPECT_EQ(bd->DameTotalRegistros("LOG_SISTEMA"), trazas);
}

// --- The printed list ------------------------------------------------------------------------

constexpr double kX0[] = {1.0, 11.0};
double YFila(int fila) { return 5.6 + 0.39 * (fila - 1); }
QString Fila(int i) { return QStringLiteral("P%1 1 1 100,00 1 100,00").arg(i, 3, 10, QChar(u'0')); }

TEST_F(VotoCERA, CincuentaYSieteFilasLlenanLaColumnaIzquierda) {
    Preparar();
    Electores("04000001", "Sevilla", Paises(57));
    frmVotoCERA* f = Mostrar();
    Pdf();
    Clic(f->cmdImprimir);
    const QStringList pdfs = pdf::Ficheros(carpeta);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(pdf::Paginas(pdfs[0]), 1);
    const auto palabras = pdf::Palabras(pdfs[0]);
    EXPECT_EQ(pdf::Linea(palabras, 1, YFila(1)), Fila(1));
    EXPECT_EQ(pdf::Linea(palabras, 1, YFila(57)), Fila(57));
    // The headings of the left column only.
    EXPECT_EQ(pdf::Linea(palabras, 1, 5.0), QString::fromUtf8("País Votos Censo % Sol. %"));
    EXPECT_EQ(pdf::Linea(palabras, 1, 4.7), "Voto");
    EXPECT_EQ(pdf::Linea(palabras, 1, 28.0), Msg(205) + " .- 1");
    // One constituency: the page top names the province only.
    EXPECT_EQ(pdf::Linea(palabras, 1, 3.1), Msg(147) + ": 41 - Sevilla");
    EXPECT_FALSE(pdf::Buscar(palabras, Msg(144) + ":"));
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(VotoCERA, DosColumnasPorPaginaConSusBandas) {
    Preparar();
    Electores("04000001", "Sevilla", Paises(115));
    Electores("04000002", QString::fromUtf8("Cádiz"), Paises(1));
    frmVotoCERA* f = Mostrar();
    Pdf();
    Clic(f->cmdImprimir);
    const QStringList pdfs = pdf::Ficheros(carpeta);
    ASSERT_EQ(pdfs.size(), 1);
    ASSERT_EQ(pdf::Paginas(pdfs[0]), 2);
    const auto palabras = pdf::Palabras(pdfs[0]);
    // The 58th country heads the right column, under its own headings; the 115th opens page 2.
    EXPECT_EQ(pdf::Linea(palabras, 1, YFila(1)), Fila(1) + " " + Fila(58));
    EXPECT_EQ(pdf::Linea(palabras, 1, YFila(57)), Fila(57) + " " + Fila(114));
    const QString cabeceras = QString::fromUtf8("País Votos Censo % Sol. %");
    EXPECT_EQ(pdf::Linea(palabras, 1, 5.0), cabeceras + " " + cabeceras);
    EXPECT_EQ(pdf::Linea(palabras, 1, 4.7), "Voto Voto");
    const PalabraPdf* p058 = pdf::Buscar(palabras, "P058", 1);
    ASSERT_TRUE(p058);
    EXPECT_NEAR(p058->x1, 10.9, 0.1);
    EXPECT_EQ(pdf::Linea(palabras, 1, 28.0), Msg(205) + " .- 1");
    EXPECT_EQ(pdf::Linea(palabras, 2, YFila(1)), Fila(115));
    EXPECT_EQ(pdf::Linea(palabras, 2, 5.0), cabeceras);
    EXPECT_EQ(pdf::Linea(palabras, 2, 28.0), Msg(205) + " .- 2");
    // Each page has its top, naming the constituency chosen.
    for (int pagina : {1, 2}) {
        EXPECT_EQ(pdf::Linea(palabras, pagina, 3.6), Msg(144) + ": Sevilla") << pagina;
        EXPECT_EQ(pdf::Linea(palabras, pagina, 4.1), Msg(70)) << pagina;
    }

    // Rows 4 to 6 and 10 to 12 of each column are shaded, the others not.
    const QImage hoja = pdf::Imagen(pdfs[0], 1, 72);
    const QString artefactos = QCoreApplication::applicationDirPath() + "/../artefactos/";
    QDir().mkpath(artefactos);
    pdf::Imagen(pdfs[0], 1, 60).save(artefactos + "voto-cera-dos-columnas.png");
    for (double x0 : kX0) {
        for (int fila = 1; fila <= 13; ++fila) {
            const bool banda = (fila >= 4 && fila <= 6) || (fila >= 10 && fila <= 12);
            const QColor c = hoja.pixelColor(int((x0 + 2.5) * pdf::kPuntosPorCentimetro),
                                             int((YFila(fila) + 0.2) * pdf::kPuntosPorCentimetro));
            EXPECT_EQ(c, banda ? QColor(230, 230, 230) : QColor(255, 255, 255)) << x0 << " " << fila;
        }
    }
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(VotoCERA, LasCuotasImpresasSeCalculanDeLasCuentas) {
    Preparar();
    Electores("04000001", "Sevilla",
              {{"Alemania", 1300, 1250, 1234}, {QString::fromUtf8("Bélgica"), 8, 4, 1}, {"Chile", 3, 0, 0}});
    frmVotoCERA* f = Mostrar();
    // The shares the screen keeps are not what prints.
    f->aPaises[0].PorcentajeVotos = 1;
    Pdf();
    Clic(f->cmdImprimir);
    const auto palabras = pdf::Palabras(pdf::Ficheros(carpeta).value(0));
    EXPECT_EQ(pdf::Linea(palabras, 1, YFila(1)), "Alemania 1.234 1.300 94,92 1.250 98,72");
    EXPECT_EQ(pdf::Linea(palabras, 1, YFila(2)), QString::fromUtf8("Bélgica 1 8 12,50 4 25,00"));
    EXPECT_EQ(pdf::Linea(palabras, 1, YFila(3)), "Chile 0 3 0,00 0 0,00");
}

TEST_F(VotoCERA, UnFalloDeLaImpresoraSeAvisa) {
    Preparar();
    Electores("04000001", "Sevilla", Paises(115));
    frmVotoCERA* f = Mostrar();
    Pdf().fallarDesdePagina = 2;
    Clic(f->cmdImprimir);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(484));
    EXPECT_EQ(mensajes()[0].linea1, Msg(485));
    // The first page came out; the screen is usable again.
    const QStringList pdfs = pdf::Ficheros(carpeta);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(pdf::Buscar(pdf::Palabras(pdfs[0]), "P001", 1));
    EXPECT_TRUE(f->isEnabled());
}

}  // namespace
