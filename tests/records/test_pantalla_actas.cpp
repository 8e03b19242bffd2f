// The board-records screen driven by clicks and keys on a small board: election 5 of Sevilla
// with the province row and two constituencies, Norte and Sur, each with its record row; the
// clock stands at 2 December 2018, 09:05.
#include "database/clsBaseDatos.h"
#include "platform/Database.h"
#include "platform/Sistema.h"
#include "records/frmActas.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/frmSelecCircunscripcion.h"
#include "shell/pantallas/frmSelecEleccion.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/pantallas/Controles.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"
#include "shell/servicios/Twips.h"
#include "shell/pantallas/Decoracion.h"
#include "support/DiscoLleno.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

// Lets gtest print a QString in a failed check as its text in quotes, converted to UTF-8, instead
// of as the object's raw bytes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using Pantallas::Pantalla;

// Constituency codes (DISELE) of the two JTOTCO rows that Preparar writes besides the province
// row, which has code 0.
constexpr int kNorte = 1, kSur = 2;

// One stored member row as Guardados reads it from JMIEMBROSACTA: member type, position within
// that type, and name. Equality compares all three fields, so two vectors of Miembro are equal
// only when every row matches in the same order.
struct Miembro {
    int tipo, orden;
    QString nombre;
    bool operator==(const Miembro& o) const { return tipo == o.tipo && orden == o.orden && nombre == o.nombre; }
};
// Lets gtest print a Miembro in a failure as "type/order name", for example "1/1 Ana Norte".
std::ostream& operator<<(std::ostream& os, const Miembro& m) {
    return os << m.tipo << "/" << m.orden << " " << m.nombre.toStdString();
}

// A screen any tab can open in the tests.
class Destino : public QWidget {
public:
    // Keeps the screen it was registered for, so a test can check which tab opened it.
    explicit Destino(Pantalla p) : pantalla(p) {}
    Pantalla pantalla;
};

// Each test gets a fresh test environment, an empty screen registry, a 1280x1024 screen and a
// clock fixed at 2 December 2018, 09:05. TearDown undoes these in reverse order.
class PantallaActas : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears registrations a previous test may have left, so Preparar can register this test's
        // screens from scratch.
        Pantallas::Limpiar();
        modPrincipal::FijarCarpetaAplicacion(entorno.carpeta());
        modPrincipal::FijarTamanoPantalla(QSize(1280, 1024));
        // The fixed clock makes anything the screen derives from the current date the same on
        // every run.
        platform::FijarReloj([] { return QDateTime(QDate(2018, 12, 2), QTime(9, 5, 0)); });
    }
    void TearDown() override {
        // Windows are closed first, and their deferred deletions are run next. Screens are then
        // destroyed while the clock, size and folder they may read are still set.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // An empty function and std::nullopt clear the overrides set in SetUp.
        platform::FijarReloj({});
        modPrincipal::FijarTamanoPantalla(std::nullopt);
        modPrincipal::FijarCarpetaAplicacion({});
        Pantallas::Limpiar();
    }

    // Writes the board of region nComunidad (and `extra` after it) and runs the entry routine.
    void Preparar(int nComunidad = 1, const QString& extra = QString()) {
        // One JCONTR row for election 5 in region %1 and province 41. Three JTOTCO rows: province
        // 0, Norte 1 and Sur 2, with Sur's name stored as ' Sur ' with blanks around it. One JACTA
        // record row for each of these. Sur's day is written as '04' and the others' as '3', so
        // both stored day forms are loaded. `extra` runs after these inserts, so it can update or
        // delete the rows just written.
        const QString sql =
            QStringLiteral(
                "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, INDIMP) "
                "VALUES (5, %1, 41, 0, 'Sevilla', 'D', 'S', 'N');"
                "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT, SWDHON) VALUES "
                "(5, 41, 0, 0, 'Sevilla', 'N'), (5, 41, 1, 0, 'Norte', 'N'), (5, 41, 2, 0, ' Sur ', 'N');"
                "INSERT INTO JACTA (TIPELE, DISELE, CODMUN, TIPACTA, Provincia, Hora, Dia, Mes, \"Año\", Hora2, Dia2)"
                " VALUES (5, 0, 0, 0, 'Sevilla', '10:00', '3', '12', '2018', '14:30', '3'),"
                " (5, 1, 0, 0, 'Sala de Juntas', '10:00', '3', '12', '2018', '14:30', '3'),"
                " (5, 2, 0, 0, 'Aula Magna', '9:30', '04', '12', '2018', '13:00', '4');")
                .arg(nComunidad) +
            extra;
        // Everything runs in one BEGIN/COMMIT on a fresh copy of the empty database, before the
        // application opens it.
        platform::Database::Open(entorno.CopiarBaseVacia(), false, false)->ExecuteScript("BEGIN;" + sql + "COMMIT;");
        QFile ini(entorno.carpeta() + "Quelmar.Ini");
        ini.open(QIODevice::WriteOnly);
        // Sets constituency 41 as current, with CRLF line endings.
        ini.write("[CIRCUNSCRIPCION]\r\nActual=41\r\n[PROVINCIAS]\r\n41={ACC}\r\n");
        ini.close();
        // No screen is registered yet: the entry routine only sets the globals up.
        modPrincipal::Main(false);
        // An ASSERT inside a helper only returns from the helper. Each caller therefore checks the
        // screen it opens before using it.
        ASSERT_TRUE(App().oBaseDatos && App().oBaseDatos->Abierta());
        // The records screen and the target screens are registered only after Main. Each other tab
        // then opens a Destino, which DestinoAbierto can find.
        Pantallas::Registrar(Pantalla::Actas, [] { return new frmActas; });
        for (Pantalla p : {Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::ConAutonomicas,
                           Pantalla::Administracion, Pantalla::VotoCERA})
            Pantallas::Registrar(p, [p] { return new Destino(p); });
    }

    // The screen as a tab opens it, active.
    frmActas* Abrir() {
        // qobject_cast gives nullptr if the registered factory built something other than a
        // frmActas.
        auto* f = qobject_cast<frmActas*>(Pantallas::Mostrar(Pantalla::Actas));
        if (!f) return nullptr;
        // The window must be active, because the focus changes, key clicks and colour checks in
        // the tests depend on keyboard focus reaching its boxes. A window that never activates
        // gives nullptr, so the caller's ASSERT_NE stops the test.
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f)) return nullptr;
        return f;
    }
    // Returns the first visible top-level Destino. nullptr means no other tab's screen is open;
    // hidden ones are ignored.
    static Destino* DestinoAbierto() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<Destino*>(w); d && d->isVisible()) return d;
        return nullptr;
    }

    // Both helpers go through the engine the application itself opened, so they see exactly what
    // the screen has written.
    static void Sql(const QString& sql) { App().oBaseDatos->Motor()->ExecuteScript(sql); }
    static QVariant Valor(const QString& sql) { return App().oBaseDatos->Motor()->Scalar(sql); }
    // Rows of one election and constituency for municipality 0 and record type 0, in rowid order.
    // For rows inserted in one save this is the order the screen wrote them in, which the first
    // test compares against the boxes' order.
    static std::vector<Miembro> Guardados(int nDisEle, int nTipEle = 5) {
        std::vector<Miembro> v;
        auto rs = App().oBaseDatos->Motor()->OpenRecordset(
            QStringLiteral("SELECT TIPMIEMBRO, ORDEN, NOMBRE FROM JMIEMBROSACTA WHERE TIPELE = %1 AND DISELE = %2 "
                           "AND CODMUN = 0 AND TIPACTA = 0 ORDER BY rowid")
                .arg(nTipEle)
                .arg(nDisEle),
            platform::TipoRecordset::ForwardOnly);
        for (; !rs->EOF_(); rs->MoveNext())
            v.push_back(
                {static_cast<int>(rs->Int("TIPMIEMBRO")), static_cast<int>(rs->Int("ORDEN")), rs->Text("NOMBRE")});
        return v;
    }

    // Types into a box clicked first, over what it held.
    static void Teclear(QLineEdit* caja, const QString& texto) {
        QTest::mouseClick(caja, Qt::LeftButton);
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Delete);
        QTest::keyClicks(caja, texto);
    }
    // Answers the next modal dialog once it shows.
    static void AlAbrirseDialogo(std::function<void(QWidget*)> respuesta) {
        // A zero-delay timer fires only once the event loop spins. That happens inside the modal
        // dialog's own loop started by the click that follows, so the dialog is already showing.
        // The ASSERT leaves only the lambda.
        QTimer::singleShot(0, [respuesta] {
            QWidget* d = QApplication::activeModalWidget();
            ASSERT_NE(d, nullptr);
            respuesta(d);
        });
    }
    // Checks the visible option whose tag equals `codigo`, then clicks Accept. If no option
    // matches, none is checked and Accept is still clicked.
    static void Elegir(const std::vector<QRadioButton*>& opciones, QPushButton* aceptar, int codigo) {
        for (QRadioButton* o : opciones)
            if (controles::Tag(o).toInt() == codigo && !o->isHidden()) o->setChecked(true);
        QTest::mouseClick(aceptar, Qt::LeftButton);
    }
    // The box's base colour as a BGR integer, comparable with RGB(...).
    static int Fondo(const QLineEdit* c) { return ColorBGR(c->palette().color(QPalette::Base)); }

    // Messages the test environment's dialog recorded in place of showing them; tests clear it
    // between steps.
    std::vector<MensajeMostrado>& mensajes() { return entorno.dialogo().mensajes; }

    EntornoPrueba entorno;
};

// Index 3 carries an apostrophe and index 10 only blanks, to check that both round-trip through
// the database unchanged. Every other index i gives "Miembro i+1", so index 0 gives "Miembro 1".
QString NombreMiembro(int i) {
    if (i == 3) return QStringLiteral("O'Donnell");
    if (i == 10) return QStringLiteral("   ");
    return QStringLiteral("Miembro %1").arg(i + 1);
}

TEST_F(PantallaActas, LoTecleadoSeGuardaAlSalirDeUnDiaYSeVuelveAVer) {
    Preparar();
    // The entry routine takes Norte as the selected constituency.
    ASSERT_EQ(App().nDisEleSel, kNorte);
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    // 32 boxes: president 1, members 4, delegate 1, secretary 1, representatives 6, agents 7,
    // observers 12.
    ASSERT_EQ(f->Miembros().size(), 32u);

    Teclear(f->txtProvincia, "Salon de Plenos");
    std::vector<Miembro> esperados;
    for (size_t i = 0; i < f->Miembros().size(); ++i) {
        const frmActas::CajaMiembro& m = f->Miembros()[i];
        // Each box is typed in its Miembros() order, building the expected rows as it goes.
        Teclear(m.caja, NombreMiembro(static_cast<int>(i)));
        esperados.push_back({m.nTipMiembro, m.nOrden, NombreMiembro(static_cast<int>(i))});
    }
    // Nothing is stored while the names are typed.
    EXPECT_TRUE(Guardados(kNorte).empty());
    // Clicking into a day box and then out of it is the step that stores the record.
    QTest::mouseClick(f->txtDiaIni, Qt::LeftButton);
    QTest::mouseClick(f->txtPresidente, Qt::LeftButton);

    // The member order: president, members, delegate, secretary, representatives, agents, observers.
    const std::vector<Miembro> orden = Guardados(kNorte);
    ASSERT_EQ(orden.size(), 32u);
    EXPECT_EQ(orden, esperados);
    // Indices checked at the boundaries of the 32 boxes: 0 president (1), 1–4 members (2), 5
    // delegate (7), 6 secretary (3), 7–12 representatives (4), 13–19 agents (5), 20–31 observers
    // (6). The last observer therefore has order 12.
    EXPECT_EQ(
        (std::vector<int>{orden[0].tipo, orden[1].tipo, orden[4].tipo, orden[5].tipo, orden[6].tipo, orden[7].tipo,
                          orden[12].tipo, orden[13].tipo, orden[19].tipo, orden[20].tipo, orden[31].tipo}),
        (std::vector<int>{1, 2, 2, 7, 3, 4, 4, 5, 5, 6, 6}));
    EXPECT_EQ(orden[31].orden, 12);
    EXPECT_EQ(Valor("SELECT Provincia FROM JACTA WHERE TIPELE = 5 AND DISELE = 1").toString(), "Salon de Plenos");
    // Month and year were not typed, so the stored '12' and '2018' stay.
    EXPECT_EQ(Valor("SELECT Mes || '/' || \"Año\" FROM JACTA WHERE TIPELE = 5 AND DISELE = 1").toString(), "12/2018");

    // Reopened, the screen shows them again, the blanks and the apostrophe included.
    f->close();
    // Running deferred deletion destroys the closed screen, so the next Abrir builds a new one
    // that loads from the database.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    f = Abrir();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtProvincia->text(), "Salon de Plenos");
    for (size_t i = 0; i < f->Miembros().size(); ++i)
        EXPECT_EQ(f->Miembros()[i].caja->text(), NombreMiembro(static_cast<int>(i))) << i;

    // Two boxes emptied and an hour box left: exactly those rows go.
    Teclear(f->txtVocal[1], QString());
    Teclear(f->txtApoderado[6], QString());
    // Leaving an hour box stores too, and an emptied box removes only its own row.
    QTest::mouseClick(f->txtHoraFin, Qt::LeftButton);
    QTest::mouseClick(f->txtPresidente, Qt::LeftButton);
    std::vector<Miembro> restantes = esperados;
    // The higher index is erased first, so index 2 still names member 2 in the unchanged front of
    // the vector.
    restantes.erase(restantes.begin() + 19);  // agent 7
    restantes.erase(restantes.begin() + 2);   // member 2
    EXPECT_EQ(Guardados(kNorte), restantes);
    EXPECT_TRUE(mensajes().empty());

    // Every box emptied and the screen left: the stored members stay.
    for (const frmActas::CajaMiembro& m : f->Miembros()) m.caja->clear();
    f->close();
    EXPECT_EQ(Guardados(kNorte), restantes);
}

// A box takes 60 characters: a key past them is refused with the bell, never dropped in
// silence; a key that replaces a selection, or a paste that fits, rings nothing.
TEST_F(PantallaActas, LasCajasSeDetienenEnSesentaCaracteresConElTimbre) {
    Preparar();
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    int timbres = 0;
    controles::FijarPitido([&timbres] { ++timbres; });
    // The place box, the first member box and the last observer box, each limited to 60
    // characters.
    for (QLineEdit* caja : {f->txtProvincia, f->txtPresidente, f->txtInterventores[11]}) {
        SCOPED_TRACE(caja->objectName().toStdString());
        timbres = 0;
        // Ending the sixty characters with 'z' makes any refused key that shifted or replaced a
        // character visible in the text.
        const QString sesenta = QString(59, QLatin1Char('a')) + QLatin1Char('z');
        Teclear(caja, sesenta);
        EXPECT_EQ(timbres, 0);
        // Each of the two refused keys rings once: 0 + 2 = 2.
        QTest::keyClicks(caja, "xy");
        EXPECT_EQ(caja->text(), sesenta);
        EXPECT_EQ(timbres, 2);
        // Editing and cursor keys never ring.
        QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClick(caja, Qt::Key_Left);
        EXPECT_EQ(timbres, 2);
        caja->selectAll();
        QTest::keyClicks(caja, "b");
        EXPECT_EQ(caja->text(), "b");
        // After select-all and "b" the box holds 1 character; a 59-character paste makes exactly
        // 60 and rings nothing.
        QGuiApplication::clipboard()->setText(QString(59, QLatin1Char('c')));
        QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(caja->text().size(), 60);
        EXPECT_EQ(timbres, 2);
        // A paste into a full box is refused whole: the length stays 60 and the bell count goes
        // from 2 to 3.
        QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(caja->text().size(), 60);
        EXPECT_EQ(timbres, 3);
    }
    // The masked hour and day boxes never ring: their mask is their limit.
    timbres = 0;
    // Six digits into the masked hour box: whatever the mask drops rings nothing.
    Teclear(f->txtHoraIni, "123456");
    EXPECT_EQ(timbres, 0);
}

TEST_F(PantallaActas, LaCargaCompletaLosNulosYFormateaElDia) {
    // Only Norte's row is changed. Nulls in place, start hour and end day, a one-digit day '7',
    // and an end hour written without padding.
    Preparar(1,
             "UPDATE JACTA SET Provincia = NULL, Hora = NULL, Dia = '7', Hora2 = '9:5', Dia2 = NULL "
             "WHERE DISELE = 1;");
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    // A null place is shown as the province's name; the day '7' appears padded as "07". The end
    // day "02" matches the fixed clock's day.
    EXPECT_EQ(f->txtProvincia->text(), "Sevilla");
    EXPECT_EQ(f->txtHoraIni->text(), "09:05");
    EXPECT_EQ(f->txtDiaIni->text(), "07");
    EXPECT_EQ(f->txtDiaFin->text(), "02");
    // Shown only: the nulls stay until a save.
    EXPECT_TRUE(Valor("SELECT Hora FROM JACTA WHERE TIPELE = 5 AND DISELE = 1").isNull());
    EXPECT_TRUE(Valor("SELECT Dia2 FROM JACTA WHERE TIPELE = 5 AND DISELE = 1").isNull());

    // Leaving the end-day box writes the shown values in place of the nulls.
    QTest::mouseClick(f->txtDiaFin, Qt::LeftButton);
    QTest::mouseClick(f->txtProvincia, Qt::LeftButton);
    EXPECT_EQ(Valor("SELECT Provincia || ' ' || Hora || ' ' || Dia || ' ' || Dia2 FROM JACTA "
                    "WHERE TIPELE = 5 AND DISELE = 1")
                  .toString(),
              "Sevilla 09:05 07 02");
}

TEST_F(PantallaActas, UnActaSinSuFilaConservaLoTecleado) {
    // Norte's record row is removed before the screen opens.
    Preparar(1, "DELETE FROM JACTA WHERE DISELE = 1;");
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    // Nothing to load: the boxes keep what they showed.
    EXPECT_EQ(f->txtProvincia->text(), "");
    // TextoCaja is expected to give "" for the untouched masked hour box.
    EXPECT_EQ(frmActas::TextoCaja(f->txtHoraIni), "");
    Teclear(f->txtProvincia, "Sala nueva");
    Teclear(f->txtHoraIni, "1000");
    // Return in the hour box stores; with no row present, exactly one row results.
    QTest::keyClick(f->txtHoraIni, Qt::Key_Return);
    EXPECT_TRUE(mensajes().empty());
    EXPECT_EQ(Valor("SELECT count(*) || ' ' || Provincia || ' ' || Hora FROM JACTA WHERE TIPELE = 5 AND DISELE = 1")
                  .toString(),
              "1 Sala nueva 10:00");
}

TEST_F(PantallaActas, SinMiembrosPropiosMuestraLosDeOtroActaHastaQueSeGuardan) {
    // Sur has none; Norte has a president; election 6 has a president and a secretary.
    Preparar(1,
             "INSERT INTO JMIEMBROSACTA VALUES (5, 1, 0, 0, 1, 1, 'Ana Norte');"
             "INSERT INTO JMIEMBROSACTA VALUES (6, 2, 0, 0, 1, 1, 'Eva Otra'), (6, 2, 0, 0, 3, 1, 'Luis Otra');");
    // Sur is selected before the screen opens, so it loads Sur's record.
    App().nDisEleSel = kSur;
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    // Sur stores no members, yet its president box shows Norte's president and its secretary box
    // shows election 6's secretary. Election 6's president is not shown.
    EXPECT_EQ(f->txtPresidente->text(), "Ana Norte");
    EXPECT_EQ(f->txtSecretario->text(), "Luis Otra");
    EXPECT_EQ(f->txtVocal[0]->text(), "");
    // Borrowed names are only displayed until a save.
    EXPECT_TRUE(Guardados(kSur).empty());

    // Leaving the hour box stores Sur's members as shown, in box order; the unshown president of
    // election 6 is not stored.
    QTest::mouseClick(f->txtHoraIni, Qt::LeftButton);
    QTest::mouseClick(f->txtProvincia, Qt::LeftButton);
    EXPECT_EQ(Guardados(kSur), (std::vector<Miembro>{{1, 1, "Ana Norte"}, {3, 1, "Luis Otra"}}));
}

TEST_F(PantallaActas, LasHorasQueNoLoSonAvisanYSeGuardan) {
    Preparar();
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    // One hour entry. Code 711 warns about the start hour and 710 about the end hour; in every
    // case the typed text is still written to the database.
    const struct Caso {
        const char* nombre;
        bool bFin;
        QString tecleado;
        int nMensaje;  // 0: none
        QString guardado;
    } casos[] = {
        {"25:99 al inicio", false, "2599", 711, "25:99"},
        {"10:75 al inicio", false, "1075", 711, "10:75"},
        {"25:99 al final", true, "2599", 710, "25:99"},
        {"10:30 al inicio", false, "1030", 0, "10:30"},
        // The start hour is always written; an empty end hour leaves the stored one.
        {"vacía al inicio", false, "", 711, ""},
        {"vacía al final", true, "", 710, "25:99"},
        {"a medias al final", true, "13", 710, "13:"},
    };
    // The cases share one screen and run in order. The empty end hour expects "25:99" because the
    // third case stored it and an empty end hour leaves it. The half-typed "13" is stored as
    // "13:".
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        mensajes().clear();
        QLineEdit* caja = c.bFin ? f->txtHoraFin : f->txtHoraIni;
        Teclear(caja, c.tecleado);
        QTest::keyClick(caja, Qt::Key_Return);
        if (c.nMensaje == 0) {
            EXPECT_TRUE(mensajes().empty());
        } else {
            ASSERT_EQ(mensajes().size(), 1u);
            const MensajeMostrado& m = mensajes()[0];
            // The start-hour warning is titled "Datos Acta"; the end-hour one uses the application
            // title.
            EXPECT_EQ(m.titulo, c.bFin ? App().sTituloAplicacion : QString("Datos Acta"));
            EXPECT_EQ(m.linea1, Msg(c.nMensaje));
            EXPECT_EQ(m.linea2 + m.linea3, "");
            EXPECT_EQ(m.botones, modFunciones::kSoloAceptar);
            EXPECT_EQ(m.icono, modFunciones::kIconoAviso);
            EXPECT_EQ(m.modo, 0);
        }
        // The column read is Hora2 for the end hour, Hora otherwise.
        EXPECT_EQ(
            Valor(QStringLiteral("SELECT %1 FROM JACTA WHERE TIPELE = 5 AND DISELE = 1").arg(c.bFin ? "Hora2" : "Hora"))
                .toString(),
            c.guardado);
    }
    // The day boxes have no check.
    mensajes().clear();
    Teclear(f->txtDiaIni, "");
    QTest::keyClick(f->txtDiaIni, Qt::Key_Return);
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(PantallaActas, IntroYFlechasSiguenLasPosicionesSinEntrarEnElDelegado) {
    Preparar();
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    const struct Caso {
        const char* nombre;
        QLineEdit* desde;
        Qt::Key tecla;
        QLineEdit* hasta;
    } casos[] = {
        {"Intro tras el último día", f->txtDiaFin, Qt::Key_Return, f->txtPresidente},
        {"Intro tras el secretario", f->txtSecretario, Qt::Key_Enter, f->txtRepresentante[0]},
        {"Intro tras el último interventor", f->txtInterventores[11], Qt::Key_Return, f->txtProvincia},
        {"Abajo tras el último vocal", f->txtVocal[3], Qt::Key_Down, f->txtSecretario},
        {"Arriba en el lugar", f->txtProvincia, Qt::Key_Up, f->txtProvincia},
        {"Arriba tras el primer representante", f->txtRepresentante[0], Qt::Key_Up, f->txtSecretario},
        {"Intro en el delegado", f->txtDelegado, Qt::Key_Return, f->txtProvincia},
        {"Arriba en el delegado", f->txtDelegado, Qt::Key_Up, f->txtProvincia},
        {"Abajo en el delegado", f->txtDelegado, Qt::Key_Down, f->txtProvincia},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The click is what puts focus in the delegate's box, which the keys never reach.
        QTest::mouseClick(c.desde, Qt::LeftButton);
        const QString antes = c.desde->text();
        QTest::keyClick(c.desde, c.tecla);
        EXPECT_EQ(QApplication::focusWidget(), c.hasta);
        // Moving never changes the text of the box left.
        EXPECT_EQ(c.desde->text(), antes);
    }

    // A whole walk each way never enters the delegate's box.
    QTest::mouseClick(f->txtProvincia, Qt::LeftButton);
    for (Qt::Key tecla : {Qt::Key_Return, Qt::Key_Down, Qt::Key_Up}) {
        // 40 presses is more than the boxes on the path. Since Up stops in the place box, the
        // final 40 Ups end there whatever the earlier walks left.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), tecla);
            ASSERT_NE(QApplication::focusWidget(), f->txtDelegado) << i;
        }
    }
    EXPECT_EQ(QApplication::focusWidget(), f->txtProvincia);
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(PantallaActas, LaCajaActivaSePintaYLaAnteriorVuelveAlColorInactivo) {
    Preparar();
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    // Every member box starts with the inactive colour RGB(240, 240, 228), and the text colour is
    // compared in BGR form.
    for (const frmActas::CajaMiembro& m : f->Miembros()) EXPECT_EQ(Fondo(m.caja), RGB(240, 240, 228));
    EXPECT_EQ(ColorBGR(f->txtProvincia->palette().color(QPalette::Text)), 0x5E2C08);

    Teclear(f->txtVocal[0], "Primero");
    Teclear(f->txtVocal[1], "Segundo");
    QTest::mouseClick(f->txtVocal[0], Qt::LeftButton);
    // Return moves to the next member box, paints it RGB(255, 255, 225), selects its text and
    // records it in oControlResaltado. The box left goes back to the inactive colour.
    QTest::keyClick(f->txtVocal[0], Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->txtVocal[1]);
    EXPECT_EQ(Fondo(f->txtVocal[0]), RGB(240, 240, 228));
    EXPECT_EQ(Fondo(f->txtVocal[1]), RGB(255, 255, 225));
    EXPECT_EQ(f->txtVocal[1]->selectedText(), "Segundo");
    EXPECT_EQ(f->oControlResaltado, f->txtVocal[1]);

    // A button or an option leaves the last box painted.
    QTest::mouseClick(f->cmdActas[0], Qt::LeftButton);
    QTest::mouseClick(f->optOrdenDatos[1], Qt::LeftButton);
    EXPECT_NE(QApplication::focusWidget(), f->txtVocal[1]);
    EXPECT_EQ(Fondo(f->txtVocal[1]), RGB(255, 255, 225));
}

TEST_F(PantallaActas, LasOpcionesMarcanSuTituloYElOrdenDeCandidaturas) {
    Preparar();
    App().nOrdenPresentacion = 1;  // left by another screen
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    // Opening the screen resets the order left behind to 0, and the first option is checked with a
    // bold title.
    EXPECT_EQ(App().nOrdenPresentacion, 0.0f);
    EXPECT_TRUE(f->optOrdenDatos[0]->isChecked());
    EXPECT_TRUE(f->optOrdenDatos[0]->font().bold());
    // The record-language frame is hidden, with its second option checked.
    EXPECT_TRUE(f->FrameIdiomaActa->isHidden());
    EXPECT_TRUE(f->optIdiomaActa[1]->isChecked());

    QTest::mouseClick(f->optOrdenDatos[1], Qt::LeftButton);
    EXPECT_EQ(App().nOrdenPresentacion, 1.0f);
    EXPECT_TRUE(f->optOrdenDatos[1]->font().bold());
    EXPECT_FALSE(f->optOrdenDatos[0]->font().bold());
    QTest::mouseClick(f->optOrdenDatos[0], Qt::LeftButton);
    EXPECT_EQ(App().nOrdenPresentacion, 0.0f);
    EXPECT_FALSE(f->optOrdenDatos[1]->font().bold());
}

// The visible record buttons, by index.
std::vector<int> Visibles(const frmActas& f) {
    // Indices of the record buttons not hidden, in index order.
    std::vector<int> v;
    for (size_t i = 0; i < f.cmdActas.size(); ++i)
        if (!f.cmdActas[i]->isHidden()) v.push_back(static_cast<int>(i));
    return v;
}

TEST_F(PantallaActas, LosBotonesDeActaSiguenALaEleccionYALaFase) {
    // Elections 4 and 6 also get rows for province 41, so the election chooser offers them.
    Preparar(1,
             "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO) VALUES (4, 1, 41, 0, 'Sevilla'),"
             " (6, 1, 41, 0, 'Sevilla');"
             "INSERT INTO JTOTCO (TIPELE, CODPRO, DISELE, COMARC, NOMTOT, SWDHON) VALUES"
             " (4, 41, 0, 0, 'Sevilla', 'N'), (6, 41, 0, 0, 'Sevilla', 'N');");
    App().nTipEleSel = 5;
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    // Election 5 shows buttons 0, 3, 4, 7, 8 and 11. Button 4 carries message 267, and the test
    // expects button 1's text to be "Escrutinio Junta Congreso".
    EXPECT_EQ(Visibles(*f), (std::vector<int>{0, 3, 4, 7, 8, 11}));
    EXPECT_EQ(f->cmdActas[4]->text(), Msg(267));
    EXPECT_EQ(f->cmdActas[1]->text(), QString::fromUtf8("Escrutinio Junta Congreso"));

    const struct {
        int nTipEle;
        std::vector<int> visibles;
    } pasos[] = {{6, {0, 3, 8, 11}}, {4, {0, 3, 8, 11}}, {5, {0, 3, 4, 7, 8, 11}}};
    for (const auto& p : pasos) {
        // `p` is captured by reference. That is sound here because the answer runs inside the
        // mouseClick of this same iteration.
        AlAbrirseDialogo([&p](QWidget* d) {
            auto* s = qobject_cast<frmSelecEleccion*>(d);
            ASSERT_NE(s, nullptr);
            Elegir(s->optEleccion(), s->btnAceptar, p.nTipEle);
        });
        QTest::mouseClick(f->cmdEleccion, Qt::LeftButton);
        ASSERT_EQ(App().nTipEleSel, p.nTipEle);
        EXPECT_EQ(Visibles(*f), p.visibles) << p.nTipEle;
        EXPECT_EQ(f->lblEleccion->text(), modFunciones::DameNombreEleccion(p.nTipEle, 0, 0));
    }
}

TEST_F(PantallaActas, EnLaComunidad17LaProclamacionEsperaALaSegundaFase) {
    Preparar(17);
    for (int fase : {1, 2}) {
        // The phase is set before each screen opens. Button 11 is hidden in phase 1 and shown in
        // phase 2.
        App().nFaseEscrutinio = fase;
        frmActas* f = Abrir();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->cmdActas[11]->isHidden(), fase == 1) << fase;
        f->close();
        // The closed screen is destroyed, so the second phase builds a new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PantallaActas, LaMismaEleccionCargaSuPrimeraCircunscripcionSinGuardarLoTecleado) {
    Preparar(1, "INSERT INTO JMIEMBROSACTA VALUES (5, 1, 0, 0, 1, 1, 'Ana Norte');");
    EstadoAplicacion& a = App();
    // Sur plus a municipality, district, section and table: the selection the same-election choice
    // must clear.
    a.nDisEleSel = kSur;
    a.nCodMunSel = 7;
    a.nDisMunSel = 1;
    a.sCodSecSel = "001 ";
    a.sCodMesSel = "A";
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    // Sur's stored name is ' Sur '; the label is expected to read Msg(714) followed by " SUR".
    EXPECT_EQ(f->lblCircunscripcion->text(), Msg(714) + " SUR");
    EXPECT_EQ(f->txtProvincia->text(), "Aula Magna");
    EXPECT_EQ(f->txtHoraIni->text(), "09:30");

    // Cancelar changes nothing.
    Teclear(f->txtPresidente, "Tecleado en Sur");
    // Both choosers are cancelled in turn; neither the selection nor the typed text changes.
    for (QPushButton* boton : {f->cmdEleccion, f->cmdCircunscripcion}) {
        AlAbrirseDialogo(
            [](QWidget* d) { QTest::mouseClick(d->findChild<QPushButton*>("btnCancelar"), Qt::LeftButton); });
        QTest::mouseClick(boton, Qt::LeftButton);
        EXPECT_EQ(a.nDisEleSel, kSur);
        EXPECT_EQ(a.nCodMunSel, 7);
        EXPECT_EQ(f->txtPresidente->text(), "Tecleado en Sur");
    }

    AlAbrirseDialogo([](QWidget* d) {
        auto* s = qobject_cast<frmSelecEleccion*>(d);
        ASSERT_NE(s, nullptr);
        Elegir(s->optEleccion(), s->btnAceptar, 5);
    });
    // Choosing election 5 again loads its first constituency, Norte, and clears the finer
    // selection. Nothing typed in Sur is stored.
    QTest::mouseClick(f->cmdEleccion, Qt::LeftButton);
    EXPECT_EQ(a.nDisEleSel, kNorte);
    EXPECT_EQ(f->lblCircunscripcion->text(), Msg(714) + " NORTE");
    // right() is the last pixel inside the label, so the +1 puts the button 10 pixels past the
    // label's end.
    EXPECT_EQ(f->lblCircunscripcion->geometry().right() + 1 + 10, f->cmdCircunscripcion->x());
    EXPECT_EQ(f->txtProvincia->text(), "Sala de Juntas");
    EXPECT_EQ(f->txtPresidente->text(), "Ana Norte");
    EXPECT_EQ(a.nCodMunSel, 0);
    EXPECT_EQ(a.nDisMunSel, 0);
    EXPECT_TRUE(a.sCodSecSel.isEmpty());
    EXPECT_TRUE(a.sCodMesSel.isEmpty());
    EXPECT_TRUE(Guardados(kSur).empty());

    // The constituency chooser back to Sur, without the province total.
    AlAbrirseDialogo([](QWidget* d) {
        auto* s = qobject_cast<frmSelecCircunscripcion*>(d);
        ASSERT_NE(s, nullptr);
        // The chooser opened from this screen does not offer the province total.
        EXPECT_FALSE(s->bIncluyeTotal);
        Elegir(s->optCircunscripcion(), s->btnAceptar, kSur);
    });
    QTest::mouseClick(f->cmdCircunscripcion, Qt::LeftButton);
    EXPECT_EQ(a.nDisEleSel, kSur);
    EXPECT_EQ(f->lblCircunscripcion->text(), Msg(714) + " SUR");
    EXPECT_EQ(f->txtProvincia->text(), "Aula Magna");
    // Sur still has no members of its own, so it again shows Norte's president.
    EXPECT_EQ(f->txtPresidente->text(), "Ana Norte");
}

TEST_F(PantallaActas, TodasLasCircunscripcionesCargaElActaDeLaProvincia) {
    Preparar();
    // Constituency 0 is the province row, so the province's record is loaded.
    App().nDisEleSel = 0;
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    // The label shows message 713 and the election label is hidden.
    EXPECT_EQ(f->lblCircunscripcion->text(), Msg(713));
    EXPECT_EQ(f->txtProvincia->text(), "Sevilla");
    EXPECT_TRUE(f->lblEleccion->isHidden());
    EXPECT_FALSE(f->lblCircunscripcion->isHidden());
    EXPECT_FALSE(f->lnSup->isHidden());
}

TEST_F(PantallaActas, ElCambioDeIdiomaRetitulaYUnIdiomaSinTextosNoCambiaNada) {
    // Region 9 makes the entry routine choose language 2, so the screen opens with its Catalan
    // texts.
    Preparar(9);
    ASSERT_EQ(App().nIdioma, 2);
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblTitActas->text(), "Dades de l'Acta");
    EXPECT_FALSE(f->lblIdioma[0]->isHidden());
    EXPECT_TRUE(f->lblIdioma[1]->isHidden());
    Teclear(f->txtPresidente, "Jordi");

    // The visible language link switches to language 1. The titles are retitled, the links swap,
    // and the typed president stays.
    QTest::mouseClick(f->lblIdioma[0], Qt::LeftButton);
    EXPECT_EQ(App().nIdioma, 1);
    EXPECT_EQ(f->lblTitActas->text(), "Datos del Acta");
    EXPECT_EQ(f->lblTitPresidente->text(), "PRESIDENTE");
    EXPECT_EQ(f->lblTitHoraIni->text(), "Hora de inicio:");
    EXPECT_EQ(f->cmdActas[11]->text(), QString::fromUtf8("Proclamación de Electos"));
    EXPECT_EQ(f->lblIdioma[1]->text(), QString::fromUtf8("Català"));
    EXPECT_TRUE(f->lblIdioma[0]->isHidden());
    EXPECT_FALSE(f->lblIdioma[1]->isHidden());
    EXPECT_EQ(f->txtPresidente->text(), "Jordi");

    QTest::mouseClick(f->lblIdioma[1], Qt::LeftButton);
    EXPECT_EQ(App().nIdioma, 2);
    EXPECT_EQ(f->lblTitActas->text(), "Dades de l'Acta");
    EXPECT_EQ(f->lblTitHoraIni->text(), "Hora d'inici:");
    QTest::mouseClick(f->lblIdioma[0], Qt::LeftButton);
    ASSERT_EQ(App().nIdioma, 1);

    // With language 2's messages deleted, switching to it gives one message. Language, titles and
    // links stay as they were.
    Sql("DELETE FROM MENSAJES WHERE COD_IDIOMA = 2");
    mensajes().clear();
    QTest::mouseClick(f->lblIdioma[1], Qt::LeftButton);
    EXPECT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(App().nIdioma, 1);
    EXPECT_EQ(f->lblTitActas->text(), "Datos del Acta");
    EXPECT_EQ(f->cmdVerObserv->text(), "Ver Observaciones");
    EXPECT_TRUE(f->lblIdioma[0]->isHidden());
    EXPECT_FALSE(f->lblIdioma[1]->isHidden());
}

TEST_F(PantallaActas, SinTotalesSumadosConsultasSeNiegaYLasDemasPestanasGuardan) {
    // Only Sur is marked 'S'. With this board the consultation tab is refused with an error, the
    // screen stays, and nothing is stored.
    Preparar(1, "UPDATE JTOTCO SET SWDHON = 'S' WHERE DISELE = 2;");
    QPointer<frmActas> f = Abrir();
    ASSERT_FALSE(f.isNull());
    Teclear(f->txtPresidente, "Antes de Consultas");
    QTest::mouseClick(f->pctOpciones->Titulo(Pantalla::ConAutonomicas), Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(120));
    EXPECT_EQ(mensajes()[0].linea1, Msg(210));
    EXPECT_EQ(mensajes()[0].botones, modFunciones::kSoloAceptar);
    EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoError);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(DestinoAbierto(), nullptr);
    EXPECT_TRUE(Guardados(kNorte).empty());

    // Each of the other tabs stores the typed president, closes this screen and opens its own. The
    // QPointer turns null once the screen is deleted, and the loop then reopens it.
    for (Pantalla p : {Pantalla::EscAutonomicas, Pantalla::Informes, Pantalla::Administracion}) {
        SCOPED_TRACE(static_cast<int>(p));
        if (!f) f = Abrir();
        ASSERT_FALSE(f.isNull());
        Teclear(f->txtPresidente, QStringLiteral("Presidente %1").arg(static_cast<int>(p)));
        QTest::mouseClick(f->pctOpciones->Titulo(p), Qt::LeftButton);
        // The deletion has to run before the QPointer can show that the screen is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull());
        Destino* d = DestinoAbierto();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->pantalla, p);
        // Each round's save replaces the previous president, leaving one row.
        EXPECT_EQ(Guardados(kNorte),
                  (std::vector<Miembro>{{1, 1, QStringLiteral("Presidente %1").arg(static_cast<int>(p))}}));
        d->close();
    }
}

TEST_F(PantallaActas, ElRatonResaltaUnaPestanaYLaSalidaHastaQueSeVa) {
    Preparar();
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    QLabel* consulta = f->pctOpciones->Titulo(Pantalla::ConAutonomicas);
    // Hovering a tab's title makes it bold; moving onto the bar's corner clears it.
    QTest::mouseMove(consulta);
    EXPECT_TRUE(consulta->font().bold());
    QTest::mouseMove(f->pctOpciones, QPoint(1, 1));
    EXPECT_FALSE(consulta->font().bold());
    QTest::mouseMove(f->cmdSalir);
    // The exit button's image is compared by cacheKey: the active image while the pointer is over
    // it, the inactive one once it leaves.
    EXPECT_EQ(f->cmdSalir->pixmap().cacheKey(), f->cmdSalirActivo->pixmap().cacheKey());
    QTest::mouseMove(f, QPoint(5, 60));
    EXPECT_EQ(f->cmdSalir->pixmap().cacheKey(), f->cmdSalirDesactivo->pixmap().cacheKey());
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(PantallaActas, EnLaUnidadJAdministracionNoHaceNada) {
    Preparar();
    // With this flag set, the administration tab's title is disabled, and clicks on the title or
    // the tab open nothing.
    App().bUnidadJ = true;
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->pctOpciones->Titulo(Pantalla::Administracion)->isEnabled());
    QTest::mouseClick(f->pctOpciones->Titulo(Pantalla::Administracion), Qt::LeftButton);
    QTest::mouseClick(f->pctOpciones->Pestana(Pantalla::Administracion), Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(DestinoAbierto(), nullptr);
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(PantallaActas, LaSalidaCanceladaConservaLoTecleadoYAceptadaLoGuarda) {
    Preparar();
    QPointer<frmActas> f = Abrir();
    ASSERT_FALSE(f.isNull());
    Teclear(f->txtProvincia, "Sala nueva");
    Teclear(f->txtSecretario, "Secretaria");
    // The queued false answers the exit question with Cancel, so the screen stays and stores
    // nothing.
    entorno.dialogo().respuestas = {false};
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(233));
    EXPECT_EQ(mensajes()[0].linea1, Msg(234));
    EXPECT_EQ(mensajes()[0].botones, modFunciones::kAceptarCancelar);
    EXPECT_EQ(mensajes()[0].icono, modFunciones::kIconoPregunta);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->txtSecretario->text(), "Secretaria");
    EXPECT_TRUE(Guardados(kNorte).empty());

    // No answer is queued for the second exit; the test expects it to close the screen and store
    // the record.
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_EQ(Guardados(kNorte), (std::vector<Miembro>{{3, 1, "Secretaria"}}));
    EXPECT_EQ(Valor("SELECT Provincia FROM JACTA WHERE TIPELE = 5 AND DISELE = 1").toString(), "Sala nueva");
}

// A save that fails: the disk fills, or the engine refuses the members' rows alone.
struct FalloGrabacion {
    const char* nombre;
    bool bDisco;
    int nError;
    const char* sCausa;  // empty: the engine's text of nError
};
// Prints only the case's name in gtest output.
void PrintTo(const FalloGrabacion& c, std::ostream* os) { *os << c.nombre; }

class PantallaActasFallida : public PantallaActas, public ::testing::WithParamInterface<FalloGrabacion> {
protected:
    DiscoLleno disco;  // made before the board is opened
};

// Every way of storing (leaving a day box, a tab, the exit) says so with the engine's cause and
// keeps the screen with what was typed; once the cause is gone, the next tab stores it all and
// goes on.
TEST_P(PantallaActasFallida, DiceSuCausaYConservaLoTecleado) {
    // The same sequence runs for each failure: leaving a day box, a tab, then the exit.
    const FalloGrabacion& c = GetParam();
    Preparar();
    QPointer<frmActas> f = Abrir();
    ASSERT_FALSE(f.isNull());
    Teclear(f->txtProvincia, "Sala nueva");
    Teclear(f->txtPresidente, "Presidenta");
    Teclear(f->txtInterventores[11], "Interventor 12");
    const auto tecleado = [&] {
        EXPECT_EQ(f->txtProvincia->text(), "Sala nueva");
        EXPECT_EQ(f->txtPresidente->text(), "Presidenta");
        EXPECT_EQ(f->txtInterventores[11]->text(), "Interventor 12");
    };
    if (c.bDisco) {
        // DiarioSinCrecer is applied to the database file before the disk is limited to nothing.
        // Otherwise a trigger aborts every insert into JMIEMBROSACTA, so only the members' rows
        // fail.
        DiarioSinCrecer(App().sFicheroBaseDatos);
        disco.Limitar(0);
    } else
        Sql("CREATE TRIGGER rechazar BEFORE INSERT ON JMIEMBROSACTA BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    // A non-empty sCausa is the expected cause; an empty one means the engine's own description of
    // nError.
    const QString sCausa = *c.sCausa ? QString::fromUtf8(c.sCausa) : platform::DescripcionMotor(c.nError);
    // Every failure message has the same form: title 44, then message 21, message 43 with the
    // error code, and the cause, each line ending in "\r". It has one Accept button and the error
    // icon.
    const auto fallo = [&](const MensajeMostrado& m) {
        EXPECT_EQ(m.titulo, Msg(44));
        EXPECT_EQ(m.linea1, Msg(21) + "\r");
        EXPECT_EQ(m.linea2, Msg(43) + QStringLiteral(" %1\r").arg(c.nError));
        EXPECT_EQ(m.linea3, sCausa + "\r");
        EXPECT_EQ(m.botones, modFunciones::kSoloAceptar);
        EXPECT_EQ(m.icono, modFunciones::kIconoError);
    };

    // Leaving a day box.
    QTest::mouseClick(f->txtDiaIni, Qt::LeftButton);
    QTest::mouseClick(f->txtSecretario, Qt::LeftButton);
    ASSERT_EQ(mensajes().size(), 1u);
    fallo(mensajes()[0]);
    tecleado();

    // A tab: the screen stays, and no other opens.
    QTest::mouseClick(f->pctOpciones->Titulo(Pantalla::Informes), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(DestinoAbierto(), nullptr);
    ASSERT_EQ(mensajes().size(), 2u);
    fallo(mensajes()[1]);
    tecleado();

    // The exit, once its question is accepted.
    QTest::mouseClick(f->cmdSalir, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());
    ASSERT_EQ(mensajes().size(), 4u);
    EXPECT_EQ(mensajes()[2].titulo, Msg(233));
    fallo(mensajes()[3]);
    tecleado();
    // No member row reached the database through any of the three paths.
    EXPECT_TRUE(Guardados(kNorte).empty());

    // The cause gone, a tab stores everything and opens its screen.
    if (c.bDisco)
        disco.Liberar();
    else
        Sql("DROP TRIGGER rechazar");
    // With the cause removed, the same tab stores the place and both members and opens its screen
    // without a new message.
    QTest::mouseClick(f->pctOpciones->Titulo(Pantalla::Informes), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_NE(DestinoAbierto(), nullptr);
    EXPECT_EQ(mensajes().size(), 4u);
    EXPECT_EQ(Guardados(kNorte), (std::vector<Miembro>{{1, 1, "Presidenta"}, {6, 12, "Interventor 12"}}));
    EXPECT_EQ(Valor("SELECT Provincia FROM JACTA WHERE TIPELE = 5 AND DISELE = 1").toString(), "Sala nueva");
    // The database must be intact after the failed writes.
    EXPECT_EQ(Valor("PRAGMA integrity_check").toString(), "ok");
}

// An empty prefix. The name generator uses each case's nombre, which gtest requires to be made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, PantallaActasFallida,
                         ::testing::Values(FalloGrabacion{"DiscoLleno", true, SQLITE_FULL, ""},
                                           FalloGrabacion{"MiembrosRechazados", false, SQLITE_CONSTRAINT_TRIGGER,
                                                          "rechazado"}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(PantallaActas, LaPantallaSeDibujaComoSeDiseno) {
    Preparar();
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    // The screen is 1024x768 even on the 1280x1024 screen set in SetUp.
    EXPECT_EQ(f->size(), QSize(1024, 768));
    EXPECT_EQ(f->pctActaEscrutinio->geometry(), QRect(18, 35, 960, 620));
    EXPECT_EQ(f->txtProvincia->maxLength(), 60);
    EXPECT_EQ(f->txtInterventores[11]->maxLength(), 60);
    // Tab positions of the delegate's box and the last observer box.
    EXPECT_EQ(f->PosicionTab(f->txtDelegado), 126);
    EXPECT_EQ(f->PosicionTab(f->txtInterventores[11]), 35);
    // The record buttons in their two rows.
    EXPECT_EQ(f->cmdActas[0]->y(), f->cmdActas[4]->y());
    EXPECT_EQ(f->cmdActas[8]->y(), f->cmdActas[11]->y());
    // In the first row, button 4 sits left of button 3.
    EXPECT_LT(f->cmdActas[4]->x(), f->cmdActas[3]->x());
    // The tab bar marks its own tab; the title bands are drawn in the region's colours.
    EXPECT_EQ(f->pctOpciones->Titulo(Pantalla::Actas)->text(), Msg(227));
    EXPECT_EQ(f->lblTitVocales->text(), "VOCALES");
    EXPECT_EQ(f->lblTitDelegado->text(), Msg(501));
    // Pixels sampled in the members' band and in the record area, the second at a height given in
    // twips, match the region's main colour.
    EXPECT_EQ(superficie::Punto(f->pctVocales, 100, 10), App().nColorPrincipal);
    EXPECT_EQ(superficie::Punto(f->pctActaEscrutinio, 500, Px(7300)), App().nColorPrincipal);
}

TEST_F(PantallaActas, VerObservacionesEscribeElDocumentoConUnSoloMensaje) {
    // One table observation for election 5 in province 41.
    Preparar(1,
             "INSERT INTO OBSERV_MESA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, FECHA, HORA, OBSERVACION) "
             "VALUES (5, 41, 1, 1, '001', 'A', '02/12/2018', '10:00', 'Sin incidencias');");
    frmActas* f = Abrir();
    ASSERT_NE(f, nullptr);
    // The click writes "Observaciones Escrutinio.Rtf" in the application folder and gives one
    // message.
    QTest::mouseClick(f->cmdVerObserv, Qt::LeftButton);
    EXPECT_EQ(mensajes().size(), 1u);
    EXPECT_TRUE(QFile::exists(entorno.carpeta() + "Observaciones Escrutinio.Rtf"));
}

}  // namespace
