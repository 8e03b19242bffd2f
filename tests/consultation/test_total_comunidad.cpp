// The regional totals screen: opened from the province chooser's region entry on a board of
// two provinces, its titles and columns by election type, the order of its lines, its common
// figures, its grid, the language switch, the print and the official 2018 region.
#include "consultation/frmTotalComunidad.h"
#include "consultation/RegionAndalucia.h"
#include "database/Fixtures.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/frmSelProvincia.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"
#include "support/ImpresoraPrueba.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Pantallas::Pantalla;

const QString kNombreLargo = QStringLiteral(
    "Candidatura de nombre tan largo que no cabe en la columna de los nombres de la rejilla y se corta antes de "
    "llegar a la columna de los votos de la comunidad");
const QString kSiglasLargas = QStringLiteral("SIGLAS LARGAS DE UNA COALICIÓN");

// The region's totals row of an election and its lines: candidature c has 1000 x (20 - c) votes,
// 3, 5 and 3 seats for the first three and none for the others, presentation order n + 1 - c.
QString Region(int tipele, int lineas) {
    QString sql = QStringLiteral(
                      "INSERT INTO JTOTCO VALUES (%1, 1, 99, 0, 0, 0, 'Andalucía', 'N', 1234567, 12, 561728, 672851, "
                      "1500, 2500, 557728, 559228, %2, 11, 45.5, 54.5, 0.27, 0.45);")
                      .arg(tipele)
                      .arg(lineas);
    for (int c = 1; c <= lineas; ++c)
        sql += QStringLiteral(
                   "INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, ORDPRE, CODPAR, ORDCAN, "
                   "AGRPRO, AGRCOM, AGREST, VOTPAR, CANPAR, PVOPAR) VALUES (%1, 1, 99, 0, 0, 0, %2, %3, 0, %3, %3, 0, "
                   "%4, %5, %6);")
                   .arg(tipele)
                   .arg(lineas + 1 - c)
                   .arg(c)
                   .arg(1000 * (20 - c))
                   .arg(c == 2   ? 5
                        : c <= 3 ? 3
                                 : 0)
                   .arg(c == 1 ? "45.5" : "1.25");
    return sql;
}

// Sevilla and Cádiz of a region, election 5, with the candidatures' names and the region rows of
// elections 2, 3, 5 and 6.
QString Junta(int comunidad, int lineas) {
    QString sql;
    for (auto [codigo, nombre] : {std::pair{41, "Sevilla"}, {11, "Cádiz"}})
        sql += QStringLiteral(
                   "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, INDIMP) "
                   "VALUES (5, %1, %2, 0, '%3', 'D', 'S', 'N');"
                   "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT, SWDHON) "
                   "VALUES (5, %2, 0, 0, '%3', 'N');")
                   .arg(comunidad)
                   .arg(codigo)
                   .arg(QString::fromUtf8(nombre));
    for (int c = 1; c <= lineas; ++c)
        sql += QStringLiteral("INSERT INTO JPARTI VALUES (%1, '%2', '%3');")
                   .arg(c)
                   .arg(c == 6 ? kSiglasLargas : QStringLiteral("P%1").arg(c, 2, 10, QChar('0')))
                   .arg(c == 5 ? kNombreLargo : QStringLiteral("Partido %1").arg(c));
    for (int tipele : {2, 3, 5, 6}) sql += Region(tipele, lineas);
    return sql;
}

class TotalComunidad : public ::testing::Test {
protected:
    void Preparar(bool bSoloConsulta = false, int comunidad = 1, int lineas = 8) {
        // The former environment puts the globals back when it goes: before the new one sets them.
        raiz.reset();
        raiz = std::make_unique<RaizDatos>(bSoloConsulta);
        raiz->Preparar(Junta(comunidad, lineas));
        raiz->EscribirIni("[CIRCUNSCRIPCION]\r\nActual=41\r\n[PROVINCIAS]\r\n41={ACC}\r\n11={ACC}\r\n");
        int r = -1;
        raiz->Abrir(&r);
        ASSERT_EQ(r, 0);
        EstadoAplicacion& a = App();
        a.nIdiomaRegional = modFunciones::DameIdiomaComunidad();
        a.bBilingue = a.nIdiomaRegional != 1;
        a.sTipoDato = "D";
        a.nTipEleSel = 5;
        Pantallas::Limpiar();
        Pantallas::Registrar(Pantalla::TotalComunidad, [] { return new frmTotalComunidad; });
        Pantallas::Registrar(Pantalla::SelProvincia, [this] {
            ++selectores;
            return new QWidget;
        });
    }
    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Pantallas::Limpiar();
    }
    frmTotalComunidad* Mostrar(int tipele = 5) {
        App().nTipEleSel = tipele;
        return qobject_cast<frmTotalComunidad*>(Pantallas::Mostrar(Pantalla::TotalComunidad));
    }
    template <class T>
    static T* Abierta() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<T*>(w); f && f->isVisible()) return f;
        return nullptr;
    }
    static bool Cerrada(const QPointer<frmTotalComunidad>& f) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f.isNull();
    }
    // The acronyms of the lines, whole (a cut one reads whole in its tooltip).
    static QStringList Siglas(const frmTotalComunidad* f) {
        QStringList s;
        for (size_t j = 1; j < f->VSiglas.size(); ++j) {
            const QLabel* l = f->VSiglas[j];
            s << (l->toolTip().isEmpty() ? l->text() : l->toolTip());
        }
        return s;
    }
    // Left and right edges of a control, in the grid panel's pixels.
    static int Izquierda(const QWidget* w, const frmTotalComunidad* f) { return w->mapTo(f->pctGrid, QPoint()).x(); }
    static int Derecha(const QWidget* w, const frmTotalComunidad* f) { return Izquierda(w, f) + w->width(); }
    const std::vector<MensajeMostrado>& mensajes() { return raiz->entorno.dialogo().mensajes; }

    std::unique_ptr<RaizDatos> raiz;
    int selectores = 0;
};

TEST_F(TotalComunidad, LaEntradaDeLaComunidadDelSelectorLaAbreYElBotonDeProvinciaVuelve) {
    Preparar(true);
    Pantallas::Registrar(Pantalla::SelProvincia, [] { return new frmSelProvincia; });
    auto* selector = qobject_cast<frmSelProvincia*>(Pantallas::Mostrar(Pantalla::SelProvincia));
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_NE(selector, nullptr);
        QLabel* region = selector->lblProvincia.back();
        ASSERT_EQ(controles::Tag(region), "99");
        QTest::mouseClick(region, Qt::LeftButton);
        QPointer<frmTotalComunidad> f = Abierta<frmTotalComunidad>();
        ASSERT_FALSE(f.isNull());
        EXPECT_EQ(App().oBaseDatos->Provincia, 99);
        EXPECT_EQ(f->lblNombreJunta->text(), Msg(27));
        EXPECT_EQ(f->txtDatosComunes[0]->text(), "1.234.567");
        EXPECT_EQ(f->VSiglas.size(), 9u);
        QTest::mouseClick(f->cmdSelProv, Qt::LeftButton);
        EXPECT_TRUE(Cerrada(f));
        selector = Abierta<frmSelProvincia>();
    }
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(TotalComunidad, TitulosYColumnasPorTipoDeEleccion) {
    struct Caso {
        int tipele;
        QString titulo, escanos;
        bool votos;
    };
    Preparar();
    const Caso casos[] = {
        {5, Msg(27), Msg(365), true},
        {3, "Total Estatal - Senado", "Senadores", false},
        {2, "Total Estatal - Congreso", Msg(365), true},
        {6, "Total Estatal", Msg(365), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipele);
        QPointer<frmTotalComunidad> f = Mostrar(c.tipele);
        EXPECT_EQ(f->nTipEle, c.tipele);
        EXPECT_EQ(f->bEleccionAutonomica, c.tipele == 5);
        EXPECT_EQ(f->lblNombreJunta->text(), c.titulo);
        EXPECT_EQ(f->QElectos->text(), c.escanos);
        EXPECT_FALSE(f->QElectos->isHidden());
        EXPECT_EQ(f->QVotos->isHidden(), !c.votos);
        EXPECT_EQ(f->QPctje->isHidden(), !c.votos);
        EXPECT_EQ(f->cmdImprimirTot->isHidden(), !c.votos);
        ASSERT_EQ(f->VVotos.size(), 9u);
        for (size_t j = 1; j < f->VVotos.size(); ++j) {
            EXPECT_FALSE(f->VElectos[j]->isHidden());
            EXPECT_EQ(f->VVotos[j]->isHidden(), !c.votos);
            EXPECT_EQ(f->VPctje[j]->isHidden(), !c.votos);
            EXPECT_TRUE(f->TVotos[j]->isHidden());
        }
        // The votes heading stands left of the results screen's.
        EXPECT_EQ(f->QVotos->x(), Px(9050));
        f->close();
    }
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(TotalComunidad, ElOrdenSigueAlGuardadoAlAbrirYLasOpcionesNoLoCambian) {
    Preparar();
    const QStringList porEscanos = {"P02", "P01", "P03", "P04", "P05", kSiglasLargas, "P07", "P08"};
    const QStringList presentacion = {"P08", "P07", kSiglasLargas, "P05", "P04", "P03", "P02", "P01"};
    const std::pair<float, QStringList> casos[] = {{1, presentacion}, {0, porEscanos}, {2, porEscanos}};
    for (const auto& [orden, siglas] : casos) {
        SCOPED_TRACE(orden);
        App().nOrdenPresentacion = orden;
        QPointer<frmTotalComunidad> f = Mostrar();
        EXPECT_EQ(Siglas(f), siglas);
        // The options open on the votes whatever the order shown.
        EXPECT_TRUE(f->optOrdenDatos[0]->isChecked());
        QWidget* primera = f->PLine[1];
        for (int i : {1, 0}) {
            QTest::mouseClick(f->optOrdenDatos[static_cast<size_t>(i)], Qt::LeftButton, {}, QPoint(5, 5));
            EXPECT_TRUE(f->optOrdenDatos[static_cast<size_t>(i)]->isChecked());
            EXPECT_EQ(Siglas(f), siglas);
            EXPECT_EQ(f->PLine[1], primera);
        }
        EXPECT_EQ(App().nOrdenPresentacion, orden);
        f->close();
    }
}

TEST_F(TotalComunidad, DatosComunesDeSoloLecturaConPorcentajeEnLasFilasDeVotos) {
    Preparar();
    frmTotalComunidad* f = Mostrar();
    const QString valores[] = {"1.234.567", "12", "561.728", "672.851", "1.500", "2.500", "559.228", "557.728"};
    const QString porcentajes[] = {"", "", "45,50", "54,50", "0,27", "0,45", "", ""};
    const int titulos[] = {69, 224, 77, 143, 79, 80, 132, 293};
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f->lblDatosComunes[i]->text(), Msg(titulos[i]) + ":");
        EXPECT_EQ(f->txtDatosComunes[i]->text(), valores[i]);
        EXPECT_TRUE(f->txtDatosComunes[i]->isReadOnly());
        const bool pct = i >= 2 && i <= 5;
        EXPECT_EQ(f->txtDatosComunesPct[i]->isHidden(), !pct);
        EXPECT_EQ(f->lblDatosComunesPct[i]->isHidden(), !pct);
        if (pct) {
            EXPECT_EQ(f->txtDatosComunesPct[i]->text(), porcentajes[i]);
        }
    }
    // Entering a box selects its text; typing changes nothing.
    QLineEdit* censo = f->txtDatosComunes[0];
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(censo, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(censo->selectedText(), "1.234.567");
    QTest::keyClicks(censo, "9");
    QTest::keyClick(censo, Qt::Key_Backspace);
    EXPECT_EQ(censo->text(), "1.234.567");
    EXPECT_EQ(f->lblTipoDatos->text(), Msg(265).toUpper());
}

TEST_F(TotalComunidad, LineasDeLaRejilla) {
    Preparar();
    for (int tipele : {5, 6}) {
        SCOPED_TRACE(tipele);
        frmTotalComunidad* f = Mostrar(tipele);
        ASSERT_EQ(f->VSiglas.size(), 9u);
        EXPECT_EQ(controles::ColorFondoDe(f->PLine[1]), 0xEBEBEB);
        EXPECT_EQ(controles::ColorFondoDe(f->PLine[2]), 0xF2F0F2);
        EXPECT_EQ(controles::ColorFondoDe(f->PLine[3]), 0xEBEBEB);
        EXPECT_EQ(f->VElectos[1]->text(), "5");
        EXPECT_EQ(f->VElectos[4]->text(), " ");
        EXPECT_EQ(f->VVotos[1]->text(), "18.000");
        EXPECT_EQ(f->VPctje[2]->text(), "45,50");

        // The long name ends at the seats heading in the regional election, else at the votes heading.
        const QLabel* nombre = f->VPartido[5];
        EXPECT_EQ(nombre->toolTip(), kNombreLargo);
        EXPECT_EQ(Derecha(nombre, f), tipele == 5 ? f->QElectos->x() : Px(9050));
        EXPECT_TRUE(f->VPartido[1]->toolTip().isEmpty());
        // The long acronym ends 125 twips before the name heading; a short one keeps its text's width.
        const QLabel* largas = f->VSiglas[6];
        EXPECT_EQ(Izquierda(largas, f), Px(30));
        EXPECT_EQ(Derecha(largas, f), f->QPartido->x() - Px(125));
        EXPECT_EQ(largas->toolTip(), kSiglasLargas);
        EXPECT_TRUE(f->VSiglas[1]->toolTip().isEmpty());
        EXPECT_EQ(f->VSiglas[1]->width(), f->VSiglas[1]->fontMetrics().horizontalAdvance("P02") + 2);
        f->close();
    }
}

TEST_F(TotalComunidad, DiecisieteLineasDanUnPasoDeDesplazamiento) {
    for (int lineas : {16, 17}) {
        SCOPED_TRACE(lineas);
        Preparar(false, 1, lineas);
        frmTotalComunidad* f = Mostrar();
        EXPECT_EQ(f->VScroll1->isHidden(), lineas == 16);
        if (lineas == 17) {
            EXPECT_EQ(f->VScroll1->maximum(), 1);
            EXPECT_EQ(f->VScroll1->pageStep(), 16);
            f->VScroll1->setValue(1);
            EXPECT_EQ(f->nPrimeraLinea, 2);
            // The last line ends 30 twips above the clipping panel's edge.
            const QWidget* ultima = f->lnFila.back();
            EXPECT_EQ(ultima->mapTo(f->pctFijo, QPoint()).y() + 1, f->pctFijo->height() - Px(30));
        }
        TearDown();
    }
}

TEST_F(TotalComunidad, ElCambioDeIdiomaNoTocaLosTextosFijosNiLasCifras) {
    Preparar(false, 9);
    ASSERT_EQ(App().nIdioma, 2);
    frmTotalComunidad* f = Mostrar();
    EXPECT_EQ(f->lblDatosComunes[0]->text(), "Cens electoral:");
    const QString tipoDatos = f->lblTipoDatos->text();
    EXPECT_EQ(tipoDatos, "DADES DEFINITIVES");
    QWidget* primera = f->PLine[1];
    const QStringList siglas = Siglas(f);

    QTest::mouseClick(f->lblIdioma[0], Qt::LeftButton);
    EXPECT_EQ(App().nIdioma, 1);
    EXPECT_FALSE(f->bRefrescando);
    EXPECT_EQ(f->lblDatosComunes[0]->text(), "Censo electoral:");
    EXPECT_EQ(f->QVotos->text(), "Votos");
    EXPECT_EQ(f->QSiglas->text(), "Siglas");
    EXPECT_EQ(f->QElectos->text(), "Electos");
    EXPECT_EQ(f->cmdImprimirTot->text(), "Imprimir");
    EXPECT_EQ(f->lblNombreJunta->text(), QString::fromUtf8("Total Comunidad Autónoma"));
    // Fixed in every language; the data kind keeps the language it was put in.
    EXPECT_EQ(f->etiDatosGlobales->text(), "Datos Globales Escrutinio");
    EXPECT_EQ(f->etiVotosCandidatura->text(), "VOTOS A CANDIDATURA");
    EXPECT_EQ(f->lblOrdenDatos->text(), "Orden:");
    EXPECT_EQ(f->optOrdenDatos[0]->text(), QString::fromUtf8("Número de Votos"));
    EXPECT_EQ(f->optOrdenDatos[1]->text(), QString::fromUtf8("Orden de Presentación"));
    EXPECT_EQ(f->cmdSelProv->text(), QString::fromUtf8("Selección Provincia"));
    EXPECT_EQ(f->QPctje->text(), "%");
    EXPECT_EQ(f->lblTipoDatos->text(), tipoDatos);
    // Neither figures nor lines are read again.
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "1.234.567");
    EXPECT_EQ(f->PLine[1], primera);
    EXPECT_EQ(Siglas(f), siglas);
    EXPECT_TRUE(f->lblIdioma[0]->isHidden());
    EXPECT_FALSE(f->lblIdioma[1]->isHidden());
}

TEST_F(TotalComunidad, AmbosModosMuestranLaMismaPantalla) {
    auto textos = [](const frmTotalComunidad* f) {
        QStringList t;
        for (const QWidget* w : f->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(f)) continue;
            if (auto* l = qobject_cast<const QLabel*>(w)) t << w->objectName() + "=" + l->text();
            if (auto* e = qobject_cast<const QLineEdit*>(w)) t << w->objectName() + "=" + e->text();
            if (auto* b = qobject_cast<const QPushButton*>(w)) t << w->objectName() + "=" + b->text();
        }
        return t;
    };
    QStringList modos[2];
    for (bool consulta : {false, true}) {
        Preparar(consulta);
        modos[consulta] = textos(Mostrar());
        TearDown();
    }
    EXPECT_GT(modos[0].size(), 60);
    EXPECT_EQ(modos[0], modos[1]);
}

TEST_F(TotalComunidad, SinFilaDeLaComunidadLasCajasYLaRejillaQuedanVacias) {
    Preparar();
    frmTotalComunidad* f = Mostrar(7);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(f->txtDatosComunes[i]->text().isEmpty()) << i;
        EXPECT_TRUE(f->txtDatosComunesPct[i]->text().isEmpty()) << i;
    }
    EXPECT_EQ(f->VSiglas.size(), 1u);
    EXPECT_TRUE(f->VScroll1->isHidden());
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(TotalComunidad, ImprimeLaHojaDeTotalesDeLaComunidadEnElOrdenGuardado) {
    Preparar();
    for (float orden : {0.0f, 1.0f}) {
        SCOPED_TRACE(orden);
        App().nOrdenPresentacion = orden;
        ImpresoraInstalada<ImpresoraRegistro> r;
        frmTotalComunidad* f = Mostrar();
        QTest::mouseClick(f->cmdImprimirTot, Qt::LeftButton);
        EXPECT_EQ(r->documentos, 1);
        EXPECT_EQ(r->documentosTerminados, 1);
        EXPECT_TRUE(r->Buscar("1.234.567"));
        // In presentation order the names carry their number: "(6) Partido 3".
        auto linea = [&r](const QString& nombre) -> const ImpresoraRegistro::Texto* {
            for (const auto& t : r->textos)
                if (t.texto.endsWith(nombre)) return &t;
            return nullptr;
        };
        const auto* tercero = linea("Partido 3");
        const auto* cuarto = linea("Partido 4");
        ASSERT_TRUE(tercero && cuarto);
        // By seats candidature 3 comes before 4; in presentation order after it.
        EXPECT_EQ(tercero->y < cuarto->y, orden == 0.0f);
        EXPECT_TRUE(f->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        f->close();
    }
    EXPECT_EQ(App().oBaseDatos->Provincia, 99);
}

TEST_F(TotalComunidad, LaComunidadDe2018ConLosResultadosOficiales) {
    raiz.reset();
    raiz = std::make_unique<RaizDatos>(false);
    raiz->Preparar(
        "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT) VALUES (5, 1, 41, 0, 'Sevilla', 'D');" +
        RegionAndalucia2018());
    raiz->EscribirIni("[CIRCUNSCRIPCION]\r\nActual=41\r\n[PROVINCIAS]\r\n41={ACC}\r\n");
    raiz->Abrir();
    Pantallas::Limpiar();
    Pantallas::Registrar(Pantalla::TotalComunidad, [] { return new frmTotalComunidad; });
    App().nOrdenPresentacion = 0;
    frmTotalComunidad* f = Mostrar();
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "6.541.825");
    EXPECT_EQ(f->txtDatosComunes[1]->text(), "251");
    ASSERT_GT(f->VElectos.size(), 6u);
    QStringList escanos, siglas;
    for (size_t j = 1; j <= 5; ++j) {
        escanos << f->VElectos[j]->text();
        siglas << f->VSiglas[j]->text();
    }
    EXPECT_EQ(escanos, QStringList({"33", "26", "21", "17", "12"}));
    EXPECT_EQ(siglas, QStringList({"PSOE-A", "PP", "Cs", QString::fromUtf8("ADELANTE ANDALUCÍA"), "VOX"}));
    EXPECT_EQ(f->VElectos[6]->text(), " ");
}

}  // namespace
