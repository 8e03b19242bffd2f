// The board identification on reference tables built by the test: two Canary provinces
// with zone boards, two Andalusian provinces without, and pairs missing on purpose.
#include "database/Fixtures.h"
#include "shell/servicios/Colores.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Mensajes.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/servicios/Twips.h"
#include "shell/pantallas/frmIdentificacion.h"
#include "shell/pantallas/modPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Pantallas::Pantalla;

// Preparar runs this to replace both reference tables. Zone 0 rows are provincial boards. Las
// Palmas has zone boards 1 to 4, with "Gran Canaria" twice to test the order of equal names. The
// trailing blanks of 'Las Palmas  ' do not appear in the combo texts the tests expect.
const char* kReferencia =
    "DELETE FROM JUNTASELECTORALES; DELETE FROM CIRCUNSCRIPCIONES;"
    "INSERT INTO JUNTASELECTORALES (CODCOM, CODPRO, CODZON, NOMBRE) VALUES"
    " (5, 35, 0, 'Las Palmas  '), (5, 35, 3, 'Lanzarote'), (5, 35, 2, 'Fuerteventura'), (5, 35, 1, 'Gran Canaria'),"
    " (5, 35, 4, 'Gran Canaria'),"
    " (5, 38, 0, 'Santa Cruz de Tenerife'), (5, 38, 5, 'Tenerife'),"
    " (1, 41, 0, 'Sevilla'), (1, 4, 0, 'Almería');"
    // Fuerteventura (35, 2) and Almería (4, 0) are not known pairs.
    "INSERT INTO CIRCUNSCRIPCIONES (CODPRO, CODZON, CODCOM) VALUES"
    " (35, 0, 5), (35, 1, 5), (35, 3, 5), (35, 4, 5), (38, 0, 5), (38, 5, 5), (41, 0, 1);";

// What the administration screen's factory finds in the database and in App() at the moment it is
// created.
struct Identificada {
    int provincia, zona, comunidad, tipEle;
    QString nombreProvincia, nombreZona;
};

class Identificacion : public ::testing::Test {
protected:
    // Clearing first drops screens registered by other tests. The administration factory records
    // the identification and returns a plain widget in place of the real screen.
    void SetUp() override {
        Pantallas::Limpiar();
        Pantallas::Registrar(Pantalla::Identificacion, [] { return new frmIdentificacion; });
        Pantallas::Registrar(Pantalla::Administracion, [this] {
            const clsBaseDatos& bd = *App().oBaseDatos;
            administracion.push_back(
                {bd.Provincia, bd.Zona, bd.Comunidad, App().nTipEleSel, bd.NombreProvincia, bd.NombreZona});
            return new QWidget;
        });
    }
    // Closing the windows and delivering deferred deletes destroys the forms before the registry
    // is cleared.
    void TearDown() override {
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Pantallas::Limpiar();
    }

    // A database without a board; the settings file names the region, or none.
    frmIdentificacion* Abrir(int comunidad) {
        // The settings name circunscripción 0 and, when comunidad is not 0, a region. Opening must
        // succeed with no province identified, and election type 5 and the region's look are set
        // before the screen is shown.
        raiz.Preparar(kReferencia);
        QByteArray ini = "[CIRCUNSCRIPCION]\r\nActual=0\r\n";
        if (comunidad != 0) ini += "[COMUNIDAD]\r\nActual=" + QByteArray::number(comunidad) + "\r\n";
        raiz.EscribirIni(ini);
        int r = -1;
        raiz.Abrir(&r);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(App().oBaseDatos->Provincia, 0);
        App().nTipEleSel = 5;
        modPrincipal::AplicarAspectoComunidad();
        // qobject_cast yields nullptr if the registered factory built another widget type.
        return qobject_cast<frmIdentificacion*>(Pantallas::Mostrar(Pantalla::Identificacion));
    }
    // The items of a list, joined by "|".
    static QString Textos(const QComboBox* c) {
        QStringList t;
        for (int i = 0; i < c->count(); ++i) t << c->itemText(i);
        return t.join('|');
    }
    // A fatal assertion in a void helper only returns from Elegir; the calling test carries on.
    static void Elegir(QComboBox* c, const QString& texto) {
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
    }
    // Deferred deletes are delivered first, so a form that called deleteLater is gone and the
    // QPointer reads null.
    static bool Cerrada(const QPointer<frmIdentificacion>& f) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return f.isNull();
    }
    const std::vector<MensajeMostrado>& mensajes() { return raiz.entorno.dialogo().mensajes; }

    RaizDatos raiz{false};
    std::vector<Identificada> administracion;
};

// With region 5 only provinces 35 and 38 are listed. The zone boards are sorted by name, then by
// zone code, so the two "Gran Canaria" entries carry 1 and 4. The zone type is forced: the
// provincial option shows but is disabled.
TEST_F(Identificacion, UnaProvinciaConJuntasDeZonaEligeElTipoZona) {
    frmIdentificacion* f = Abrir(5);
    ASSERT_NE(f, nullptr);
    // Only the region's provincial boards, by name.
    EXPECT_EQ(Textos(f->cmbProvincias), "Las Palmas|Santa Cruz de Tenerife");
    EXPECT_EQ(f->cmbProvincias->currentData().toInt(), 35);
    // Zone boards by name, ties by zone code; the first selected.
    EXPECT_EQ(Textos(f->cmbJuntasZona), "Fuerteventura|Gran Canaria|Gran Canaria|Lanzarote");
    EXPECT_EQ(f->cmbJuntasZona->itemData(1).toInt(), 1);
    EXPECT_EQ(f->cmbJuntasZona->itemData(2).toInt(), 4);
    EXPECT_EQ(f->cmbJuntasZona->currentIndex(), 0);

    EXPECT_TRUE(f->optTipoJunta[1]->isChecked());
    EXPECT_FALSE(f->optTipoJunta[1]->isHidden());
    EXPECT_FALSE(f->optTipoJunta[0]->isHidden());
    EXPECT_FALSE(f->optTipoJunta[0]->isEnabled());
    EXPECT_FALSE(f->cmbJuntasZona->isHidden());
    EXPECT_FALSE(f->lblLiteral[2]->isHidden());
    EXPECT_TRUE(f->pctAceptar->isHidden());
    EXPECT_EQ(f->lblParrafo->text(), Msg(380));
    EXPECT_EQ(f->lblLiteral[1]->text(), Msg(384) + ":");
    EXPECT_TRUE(mensajes().empty());

    // The title band in the region's colours across the top of the panel.
    const int x = f->pctInicio->width() / 2;
    EXPECT_EQ(superficie::Punto(f->pctInicio, x, 10), App().nColorPrincipal);
    EXPECT_EQ(superficie::Punto(f->pctInicio, x, Px(440) + 3), 0xEBEBEB);
}

// Choosing a province with zone boards fills the zone list and forces the zone type. Choosing
// Sevilla, which has none, empties the list and returns to the provincial type with the zone
// controls hidden.
TEST_F(Identificacion, ElTipoDeJuntaSigueALaProvincia) {
    frmIdentificacion* f = Abrir(0);
    // Without a region every provincial board shows; Almería sorts among the A.
    EXPECT_EQ(Textos(f->cmbProvincias), "Almería|Las Palmas|Santa Cruz de Tenerife|Sevilla");
    EXPECT_TRUE(f->optTipoJunta[0]->isChecked());
    EXPECT_TRUE(f->optTipoJunta[1]->isHidden());
    EXPECT_TRUE(f->cmbJuntasZona->isHidden());
    EXPECT_TRUE(f->lblLiteral[2]->isHidden());

    Elegir(f->cmbProvincias, "Santa Cruz de Tenerife");
    EXPECT_EQ(Textos(f->cmbJuntasZona), "Tenerife");
    EXPECT_TRUE(f->optTipoJunta[1]->isChecked());
    EXPECT_FALSE(f->cmbJuntasZona->isHidden());
    EXPECT_FALSE(f->optTipoJunta[0]->isEnabled());

    Elegir(f->cmbProvincias, "Sevilla");
    EXPECT_EQ(f->cmbJuntasZona->count(), 0);
    EXPECT_TRUE(f->optTipoJunta[0]->isChecked());
    EXPECT_FALSE(f->optTipoJunta[0]->isHidden());
    EXPECT_TRUE(f->optTipoJunta[1]->isHidden());
    EXPECT_TRUE(f->cmbJuntasZona->isHidden());
}

// Both boards exist in JUNTASELECTORALES but their pairs, (35, 2) and (4, 0), are missing from
// CIRCUNSCRIPCIONES. Accepting shows one warning naming the board, and the form stays on its entry
// panel.
TEST_F(Identificacion, UnParDesconocidoSeRechaza) {
    frmIdentificacion* f = Abrir(0);
    struct Caso {
        const char* provincia;
        const char* zona;  // nullptr: the provincial board
        QString junta;
    };
    const Caso casos[] = {
        {"Las Palmas", "Fuerteventura", Msg(393) + ": Las Palmas - Fuerteventura"},
        {"Almería", nullptr, Msg(392) + ": Almería"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.provincia);
        // Clearing the messages makes each case count only its own warning.
        raiz.entorno.dialogo().mensajes.clear();
        Elegir(f->cmbProvincias, c.provincia);
        if (c.zona) Elegir(f->cmbJuntasZona, c.zona);
        QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
        ASSERT_EQ(mensajes().size(), 1u);
        const MensajeMostrado& m = mensajes()[0];
        EXPECT_EQ(m.titulo, Msg(397));
        EXPECT_EQ(m.linea1, Msg(391) + ":\r\r - " + c.junta + "\r\r" + Msg(396));
        EXPECT_TRUE(m.linea2.isEmpty());
        EXPECT_EQ(m.botones, modFunciones::kSoloAceptar);
        EXPECT_EQ(m.icono, modFunciones::kIconoAviso);
        // The entry panel stays and nothing is identified.
        EXPECT_FALSE(f->pctInicio->isHidden());
        EXPECT_TRUE(f->pctAceptar->isHidden());
        EXPECT_EQ(App().oBaseDatos->Provincia, 0);
    }
    EXPECT_TRUE(administracion.empty());
}

// The first click swaps the entry panel for the confirmation panel in the same place. Only the
// second click, cmdReaceptar, identifies the board, opens administration and closes the form.
TEST_F(Identificacion, ConfirmarIdentificaLaJuntaDeZonaYAbreLaAdministracion) {
    QPointer<frmIdentificacion> f = Abrir(0);
    Elegir(f->cmbProvincias, "Las Palmas");
    // Row 2 is the second "Gran Canaria", so zone 4 proves the zone code is taken from the item
    // data and not found by name.
    f->cmbJuntasZona->setCurrentIndex(2);  // Gran Canaria, zone 4
    QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
    EXPECT_TRUE(mensajes().empty());
    ASSERT_FALSE(f->pctAceptar->isHidden());
    EXPECT_TRUE(f->pctInicio->isHidden());
    EXPECT_EQ(f->pctAceptar->y(), f->pctInicio->y());
    EXPECT_EQ(f->lblAvisoAceptar[2]->text(), Msg(147) + ": Las Palmas");
    EXPECT_EQ(f->lblAvisoAceptar[3]->text(), Msg(388) + ": Gran Canaria");
    EXPECT_FALSE(f->lblAvisoAceptar[3]->isHidden());
    // The drop shadow now lies under the confirmation panel, and no longer under the entry panel.
    const int x = f->pctAceptar->geometry().center().x();
    // The pixel one row below each panel's bottom edge shows where the shadow is painted on the
    // background.
    EXPECT_EQ(superficie::Punto(f->pctFondo, x, f->pctAceptar->geometry().bottom() + 1), RGB(135, 135, 135));
    EXPECT_EQ(superficie::Punto(f->pctFondo, x, f->pctInicio->geometry().bottom() + 1), RGB(255, 255, 255));
    EXPECT_TRUE(administracion.empty());

    QTest::mouseClick(f->cmdReaceptar, Qt::LeftButton);
    ASSERT_EQ(administracion.size(), 1u);
    const Identificada& a = administracion[0];
    EXPECT_EQ(a.provincia, 35);
    EXPECT_EQ(a.nombreProvincia, "Las Palmas");
    EXPECT_EQ(a.zona, 4);
    EXPECT_EQ(a.nombreZona, "Gran Canaria");
    EXPECT_EQ(a.comunidad, 5);
    EXPECT_EQ(a.tipEle, 5);
    // The region's look: Canarias without loaded data.
    EXPECT_EQ(App().nColorPrincipal, RGB(91, 44, 134));
    EXPECT_EQ(App().sTituloAplicacion, "Elecciones Cabildos Canarios 2011");
    EXPECT_TRUE(App().aElecciones.empty());
    EXPECT_TRUE(Cerrada(f));
    // Nothing is written to the database.
    EXPECT_EQ(App().oBaseDatos->DameTotalRegistros("JCONTR"), 0);
}

// Sevilla's pair (41, 0) gives no zone and no zone name, and community 1 comes from
// CIRCUNSCRIPCIONES.
TEST_F(Identificacion, ConfirmarUnaJuntaProvincialNoLlevaZona) {
    QPointer<frmIdentificacion> f = Abrir(0);
    Elegir(f->cmbProvincias, "Sevilla");
    QTest::mouseClick(f->cmdAceptar, Qt::LeftButton);
    EXPECT_TRUE(f->lblAvisoAceptar[3]->isHidden());
    QTest::mouseClick(f->cmdReaceptar, Qt::LeftButton);
    ASSERT_EQ(administracion.size(), 1u);
    EXPECT_EQ(administracion[0].provincia, 41);
    EXPECT_EQ(administracion[0].zona, 0);
    EXPECT_TRUE(administracion[0].nombreZona.isEmpty());
    EXPECT_EQ(administracion[0].comunidad, 1);
}

TEST_F(Identificacion, SinJuntasProvincialesDeLaComunidadSoloQuedaSalir) {
    // Region 9 has no provincial boards, so the list is empty, one warning appears on opening, and
    // accepting is disabled.
    frmIdentificacion* f = Abrir(9);
    EXPECT_EQ(f->cmbProvincias->count(), 0);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, App().sTituloAplicacion);
    EXPECT_EQ(mensajes()[0].linea1, Msg(718));
    EXPECT_EQ(mensajes()[0].linea2, Msg(706));
    EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoAviso);
    EXPECT_FALSE(f->cmdAceptar->isEnabled());
}

}  // namespace
