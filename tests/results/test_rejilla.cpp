// The candidature grid of the results screen: columns by level, provisional votes, entry
// boxes, cut names, the mark boxes of region 17 and scrolling sixteen line places at a time.
#include "database/clsBaseDatos.h"
#include "results/DatosResultados.h"
#include "results/EntradaPrueba.h"
#include "support/JuntaResultados.h"
#include "shell/pantallas/Controles.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Twips.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

class Rejilla : public JuntaResultados {
protected:
    // Index of the line with that acronym; 0 when none.
    static size_t Linea(const frmEscAutonomicas* f, const QString& siglas) {
        for (size_t j = 1; j < f->VSiglas.size(); ++j)
            if (f->VSiglas[j]->text() == siglas) return j;
        return 0;
    }
    // Right edge of a control in the grid panel's coordinates.
    static int FinEnRejilla(const frmEscAutonomicas* f, const QWidget* w) {
        return w->mapTo(f->pctGrid, QPoint(w->width(), 0)).x();
    }
};

TEST_F(Rejilla, UnaMesaMuestraCajasDeVotosYSoloLosProvisionalesDistintos) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "A");
    ASSERT_EQ(f->aCandidaturas.size(), 16);
    EXPECT_EQ(f->QPctje->text(), "E.prov");
    EXPECT_FALSE(Visible(f->QElectos));
    for (size_t j = 1; j <= 16; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(f->VOrden[j]->text(), QString::number(j));  // presentation order
        EXPECT_TRUE(Visible(f->TVotos[j]));
        EXPECT_FALSE(Visible(f->VVotos[j]));
        EXPECT_EQ(f->TVotos[j]->text(), QString::number(2 * j));
        EXPECT_EQ(controles::Tag(f->TVotos[j]), QString::number(j));
        EXPECT_EQ(Visible(f->VVotosProv[j]), j == 3);
        EXPECT_FALSE(Visible(f->VElectos[j]));
        EXPECT_FALSE(Visible(f->VPctje[j]));
    }
    EXPECT_EQ(f->VVotosProv[3]->text(), "99");
    EXPECT_EQ(controles::ColorTextoDe(f->VVotosProv[3]), 0x0000BD);
    // Under the votes heading, right-aligned to it.
    EXPECT_EQ(FinEnRejilla(f, f->TVotos[1]), FinEnRejilla(f, f->QVotos));
    // Even lines are the darker stripe.
    EXPECT_EQ(controles::ColorFondoDe(f->PLine[1]), 0xF1F1F1);
    EXPECT_EQ(controles::ColorFondoDe(f->PLine[2]), 0xE6E6E6);
}

// At a polling station of definitive data, or in consultation mode, the votes are plain text.
void VotosSinCajasNiProvisionales(const frmEscAutonomicas* f) {
    ASSERT_EQ(f->aCandidaturas.size(), 16);
    for (size_t j = 1; j <= 16; ++j) {
        EXPECT_FALSE(JuntaResultados::Visible(f->TVotos[j])) << j;
        EXPECT_TRUE(JuntaResultados::Visible(f->VVotos[j])) << j;
        EXPECT_FALSE(JuntaResultados::Visible(f->VVotosProv[j])) << j;
    }
    EXPECT_EQ(f->VVotos[3]->text(), "6");
}

TEST_F(Rejilla, DatosDefinitivosSinCajasNiProvisionales) {
    Preparar(false, "UPDATE JCONTR SET TIPDAT = 'D';");
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "A");
    VotosSinCajasNiProvisionales(f);
    EXPECT_TRUE(Visible(f->QPctje));
}

TEST_F(Rejilla, ModoConsultaSinCajasNiProvisionales) {
    Preparar(true);
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "001 ", "A");
    VotosSinCajasNiProvisionales(f);
    EXPECT_FALSE(Visible(f->QPctje));
}

TEST_F(Rejilla, UnTotalOrdenadoPorEscanosYVotosConBlancoSinEscanos) {
    Preparar();
    frmEscAutonomicas* f = Abrir();
    ASSERT_EQ(f->nNivel, 2);
    ASSERT_EQ(f->aCandidaturas.size(), 18);
    EXPECT_TRUE(Visible(f->QElectos));
    EXPECT_EQ(f->QPctje->text(), "%");
    for (int j = 2; j <= 18; ++j) {
        const Candidatura &a = f->aCandidaturas(j - 1), &b = f->aCandidaturas(j);
        EXPECT_TRUE(a.nCanPar > b.nCanPar || (a.nCanPar == b.nCanPar && a.nVotos >= b.nVotos)) << j;
    }
    const size_t primera = Linea(f, "P01"), sinEscanos = Linea(f, "P04");
    EXPECT_EQ(f->VElectos[primera]->text(), "3");
    EXPECT_EQ(f->VElectos[sinEscanos]->text(), " ");
    EXPECT_TRUE(Visible(f->VElectos[sinEscanos]));
    for (size_t j = 1; j <= 18; ++j) {
        EXPECT_FALSE(Visible(f->TVotos[j])) << j;
        EXPECT_TRUE(Visible(f->VVotos[j])) << j;
    }

    // A municipality of an election that is not municipal shows no seats.
    f = AbrirEn(kAlfa);
    EXPECT_FALSE(Visible(f->QElectos));
    for (size_t j = 1; j < f->VElectos.size(); ++j) EXPECT_FALSE(Visible(f->VElectos[j])) << j;
}

TEST_F(Rejilla, UnNombreLargoSeCortaEnLaSiguienteCabeceraConSuTextoEnLaAyuda) {
    Preparar();
    const struct {
        int municipio;
        bool escanos;
    } casos[] = {{0, true}, {kAlfa, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.municipio);
        frmEscAutonomicas* f = AbrirEn(c.municipio);
        const size_t largo = Linea(f, "P05"), corto = Linea(f, "P06");
        ASSERT_GT(largo, 0u);
        const QWidget* tope = c.escanos ? f->QElectos : f->QVotos;
        EXPECT_EQ(FinEnRejilla(f, f->VPartido[largo]), tope->mapTo(f->pctGrid, QPoint(0, 0)).x());
        EXPECT_EQ(f->VPartido[largo]->toolTip(), kNombreLargo);
        const QString cortado = f->VPartido[largo]->text();
        EXPECT_TRUE(cortado.endsWith(QChar(0x2026))) << cortado.toStdString();
        EXPECT_TRUE(kNombreLargo.startsWith(cortado.chopped(1))) << cortado.toStdString();
        EXPECT_TRUE(f->VPartido[corto]->toolTip().isEmpty());
        EXPECT_LT(FinEnRejilla(f, f->VPartido[corto]), tope->x());
    }
}

// An acronym wider than its column is cut with "…", never mid-letter, and shows whole under
// the mouse; with the mark boxes of region 17 the column is narrower.
TEST_F(Rejilla, UnasSiglasLargasSeCortanConMarcaYSeVenEnterasEnLaAyuda) {
    const QString largas = QString::fromUtf8("ADELANTE ANDALUCÍA");
    Preparar(false, "UPDATE JCONTR SET CODCOM = 17; UPDATE JPARTI SET SIGLAS = 'ADELANTE ANDALUCÍA' WHERE CODPAR = 7;");
    // Phase 2 shows the mark boxes before the acronyms.
    for (int fase : {1, 2}) {
        SCOPED_TRACE(fase);
        App().nFaseEscrutinio = fase;
        frmEscAutonomicas* f = Abrir();
        ASSERT_EQ(f->nNivel, 2);
        ASSERT_EQ(Visible(f->VMarca[1]), fase == 2);
        size_t larga = 0;
        for (size_t j = 1; j < f->VSiglas.size(); ++j) {
            const QLabel* l = f->VSiglas[j];
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << j;
            if (!l->toolTip().isEmpty()) larga = j;
        }
        ASSERT_GT(larga, 0u);
        EXPECT_EQ(f->VSiglas[larga]->toolTip(), largas);
        EXPECT_TRUE(f->VSiglas[larga]->text().endsWith(QChar(0x2026)));
        EXPECT_TRUE(largas.startsWith(f->VSiglas[larga]->text().chopped(1)));
    }
}

TEST_F(Rejilla, DieciseisLineasSinBarraDiecisieteConBarra) {
    Preparar();
    frmEscAutonomicas* f = AbrirEn(kAlfa);
    EXPECT_EQ(f->aCandidaturas.size(), 16);
    EXPECT_FALSE(Visible(f->VScroll1));
    EXPECT_EQ(f->nPrimeraLinea, 1);

    f = AbrirEn(kBeta);
    EXPECT_EQ(f->aCandidaturas.size(), 17);
    ASSERT_TRUE(Visible(f->VScroll1));
    EXPECT_EQ(f->VScroll1->minimum(), 0);
    EXPECT_EQ(f->VScroll1->maximum(), 1);
    EXPECT_EQ(f->VScroll1->singleStep(), 1);
    EXPECT_EQ(f->VScroll1->pageStep(), 16);
    EXPECT_EQ(f->pctMovil->y(), 0);

    // At the end the last line shows whole, the list ending 30 twips above the panel's edge.
    f->VScroll1->setValue(1);
    EXPECT_EQ(f->nPrimeraLinea, 2);
    EXPECT_EQ(f->pctMovil->y() + f->pctMovil->height(), f->pctFijo->height() - Px(30));
    const QWidget* ultima = f->PLine[17];
    EXPECT_LE(f->pctMovil->y() + ultima->y() + ultima->height(), f->pctFijo->height());
    f->VScroll1->setValue(0);
    EXPECT_EQ(f->pctMovil->y(), 0);

    // Every drawing starts at the top.
    App().nDisEleSel = 2;
    f = AbrirEn(kGamma);
    ASSERT_EQ(f->aCandidaturas.size(), 18);
    EXPECT_EQ(f->VScroll1->maximum(), 2);
    f->VScroll1->setValue(2);
    f->lstMesas->setCurrentRow(1);
    EXPECT_EQ(f->VScroll1->value(), 0);
    EXPECT_EQ(f->pctMovil->y(), 0);
}

TEST_F(Rejilla, UnNombreDeDosLineasOcupaDosPlazas) {
    Preparar(false, "UPDATE JPARTI SET NOMBRE = 'Dos' || char(10) || 'líneas' WHERE CODPAR = 1;");
    frmEscAutonomicas* f = AbrirEn(kAlfa);
    ASSERT_EQ(f->aCandidaturas.size(), 16);
    ASSERT_EQ(f->VSiglas[1]->text(), "P01");
    // Sixteen candidatures in seventeen places.
    ASSERT_TRUE(Visible(f->VScroll1));
    EXPECT_EQ(f->VScroll1->maximum(), 1);
    EXPECT_EQ(f->PLine[2]->y() - f->PLine[1]->y(), 2 * Px(300));
    EXPECT_GT(f->VPartido[1]->height(), f->VPartido[2]->height());
    f->VScroll1->setValue(1);
    EXPECT_EQ(f->nPrimeraLinea, 1);  // the second place is still the first line's
    EXPECT_LE(f->pctMovil->y() + f->PLine[16]->y() + f->PLine[16]->height(), f->pctFijo->height());
}

// Everything a drawing sets on the lines, one text per line (line 0: the panels and the bar).
QStringList Lineas(const frmEscAutonomicas* f) {
    auto lugar = [](const QWidget* w) {
        return QStringLiteral("%1 %2,%3 %4x%5 %6 %7 tip'%8'")
            .arg(w->objectName())
            .arg(w->x())
            .arg(w->y())
            .arg(w->width())
            .arg(w->height())
            .arg(JuntaResultados::Visible(w) ? "visible" : "oculto")
            .arg(controles::ColorTextoDe(w))
            .arg(w->toolTip());
    };
    QStringList r{QStringLiteral("movil %1 barra %2 max %3 primera %4")
                      .arg(f->pctMovil->height())
                      .arg(JuntaResultados::Visible(f->VScroll1))
                      .arg(f->VScroll1->maximum())
                      .arg(f->nPrimeraLinea)};
    for (size_t j = 1; j < f->PLine.size(); ++j) {
        QString s = lugar(f->PLine[j]) + QStringLiteral(" fondo %1").arg(controles::ColorFondoDe(f->PLine[j]));
        for (const auto* v :
             {&f->VOrden, &f->VSiglas, &f->VPartido, &f->VElectos, &f->VVotos, &f->VVotosProv, &f->VPctje}) {
            const QLabel* l = (*v)[j];
            s += " | " + lugar(l) + QStringLiteral(" '%1' %2").arg(l->text()).arg(l->alignment());
        }
        s += " | " + lugar(f->VMarca[j]) + (f->VMarca[j]->isChecked() ? " marcada" : "");
        const QLineEdit* t = f->TVotos[j];
        s += " | " + lugar(t) +
             QStringLiteral(" '%1' tag %2 base %3")
                 .arg(t->text(), controles::Tag(t))
                 .arg(ColorBGR(t->palette().color(QPalette::Base)));
        s += " | " + lugar(f->lnFila[j]);
        r << s;
    }
    return r;
}

class RejillaRedibujada : public EntradaPrueba {
protected:
    static void Iguales(const QStringList& dibujada, const QStringList& nueva) {
        ASSERT_EQ(dibujada.size(), nueva.size());
        for (qsizetype j = 0; j < nueva.size(); ++j) EXPECT_EQ(dibujada[j], nueva[j]) << "línea " << j;
    }
};

// A new drawing with as many lines reuses them: what the last drawing and the entry left on
// them (order, cut names, boxes, focus and edit colours) must not show through.
TEST_F(RejillaRedibujada, ComoSiSeDibujaraEnUnaPantallaNueva) {
    // In Alfa's total P16 leads, so the order by votes moves every other line down one place.
    Preparar(false, MesaCuadrada() + "UPDATE JMUNPA SET VOTPAR = 5000, CANPAR = 9 WHERE CODMUN = 1 AND CODPAR = 16;");
    frmEscAutonomicas* f = AbrirEn(kAlfa);
    Activar(f);
    ASSERT_EQ(f->nNivel, 1);
    ASSERT_EQ(f->VSiglas[1]->text(), "P16");
    ASSERT_EQ(f->VPartido[6]->toolTip(), kNombreLargo);
    const QWidget* primera = f->PLine[1];

    f->lstMesas->setCurrentRow(1);  // 1-001 -A: sixteen lines too
    ASSERT_EQ(f->nNivel, 0);
    ASSERT_EQ(f->PLine[1], primera);
    const QStringList deTotalAMesa = Lineas(f);

    // Focus, an edit and a visited line, then undone.
    f->TVotos[2]->setFocus(Qt::TabFocusReason);
    Escribir(f->TVotos[3], "7");
    f->txtDatosComunes[0]->setFocus(Qt::TabFocusReason);
    entorno.dialogo().respuestas = {true};
    Pulsar(f->cmdDeshacer);
    ASSERT_FALSE(f->HayCifrasSinGrabar());
    const QStringList deshecha = Lineas(f);

    f->lstMesas->setCurrentRow(0);
    ASSERT_EQ(f->nNivel, 1);
    const QStringList deMesaATotal = Lineas(f);

    const QStringList mesa = Lineas(AbrirEn(kAlfa, 1, "001 ", "A"));
    {
        SCOPED_TRACE("del total a la mesa");
        Iguales(deTotalAMesa, mesa);
    }
    {
        SCOPED_TRACE("deshecha");
        Iguales(deshecha, mesa);
    }
    SCOPED_TRACE("de la mesa al total");
    Iguales(deMesaATotal, Lineas(AbrirEn(kAlfa)));
}

TEST_F(Rejilla, CasillasDeMarcaSoloEnCircunscripcionDeLaComunidad17EnFase2) {
    Preparar(false, "UPDATE JCONTR SET CODCOM = 17; UPDATE JTOTPA SET MARCA = 1 WHERE CODPAR <= 2;");
    ASSERT_EQ(App().oBaseDatos->Comunidad, 17);
    App().nFaseEscrutinio = 2;
    frmEscAutonomicas* f = Abrir();
    ASSERT_EQ(f->nNivel, 2);
    for (size_t j = 1; j <= 18; ++j) {
        SCOPED_TRACE(j);
        EXPECT_TRUE(Visible(f->VMarca[j]));
        EXPECT_EQ(f->VMarca[j]->isChecked(), f->VSiglas[j]->text() <= "P02");
        EXPECT_EQ(f->VSiglas[j]->x(), Px(350));
    }
    // Other levels, or phase 1: no marks, the acronym at the left edge.
    struct {
        int fase, municipio, circunscripcion;
    } casos[] = {{2, kAlfa, 1}, {2, 0, 0}, {1, 0, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.fase) + " " + std::to_string(c.municipio));
        App().nFaseEscrutinio = c.fase;
        App().nDisEleSel = c.circunscripcion;
        f = AbrirEn(c.municipio);
        for (size_t j = 1; j < f->VMarca.size(); ++j) {
            EXPECT_FALSE(Visible(f->VMarca[j])) << j;
            EXPECT_EQ(f->VSiglas[j]->x(), 0) << j;
        }
    }
    f = AbrirEn(kAlfa, 1, "001 ", "A");
    for (size_t j = 1; j < f->VMarca.size(); ++j) EXPECT_FALSE(Visible(f->VMarca[j])) << j;
}

}  // namespace
