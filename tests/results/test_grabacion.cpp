// Saving a polling station: the state it takes, the validation of its figures with its
// dialogs, the trace lines, the store and its failure, automatic printing and undo.
#include "platform/Sistema.h"
#include "results/EntradaPrueba.h"
#include "shell/pantallas/frmMensaje.h"
#include "shell/pantallas/modPrincipal.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

// Records each print of a polling-station sheet and how many dialogs had been shown then.
struct ImpresionRegistro : ImpresionMesa {
    // argumentos holds the print's parameters as one string. dialogosAntes counts the dialogs
    // already recorded at the moment of the print, so a test can tell which dialogs came before
    // it.
    struct Llamada {
        QString argumentos;
        size_t dialogosAntes;
    };
    // Both members are references, so the vector and the dialog recorder must outlive this object
    // once the form holds it.
    ImpresionRegistro(std::vector<Llamada>& llamadas, const DialogoRegistro& dialogo)
        : llamadas_(llamadas), dialogo_(dialogo) {}
    void ImprimirMesa(int nTipEle, int nDisEle, int nCodMun, int nDisMun, const QString& sCodSec,
                      const QString& sCodMes, bool bOrdenPresentacion) override {
        // The section and station codes are bracketed so a trailing space stays visible, as in
        // "[001 ]".
        llamadas_.push_back({QStringLiteral("%1 %2 %3 %4 [%5] [%6] %7")
                                 .arg(nTipEle)
                                 .arg(nDisEle)
                                 .arg(nCodMun)
                                 .arg(nDisMun)
                                 .arg(sCodSec, sCodMes)
                                 .arg(bOrdenPresentacion ? "true" : "false"),
                             dialogo_.mensajes.size()});
    }
    std::vector<Llamada>& llamadas_;
    const DialogoRegistro& dialogo_;
};

// Builds the text "title | line1 | line2", the same shape DialogoTecleado records. A linea2 of 0
// leaves the second line empty, but the text still ends in " | ".
QString Dialogo(int titulo, int linea1, int linea2 = 0) {
    return Msg(titulo) + " | " + Msg(linea1) + " | " + (linea2 ? Msg(linea2) : QString());
}
// The validation message of an error code, as shown under the automatic validation or not.
QString DialogoCodigo(int codigo, bool automatica) {
    // The error code is glued to line one. Code 3 under no automatic validation gives Msg(47)
    // followed by "\rERROR-03:  | ", and then Msg(243) as the second line.
    return Msg(44) + " | " + Msg(automatica ? 46 : 47) + "\rERROR-0" + QString::number(codigo) + ":  | " +
           Msg(240 + codigo);
}

class Grabacion : public EntradaPrueba {
protected:
    // Saves with the answers given to the dialogs, in their order (notices included).
    void Grabar(frmEscAutonomicas* f, std::deque<bool> respuestas = {}) {
        // The answers replace any left from an earlier save rather than being added to them.
        entorno.dialogo().respuestas = std::move(respuestas);
        Pulsar(f->cmdModificar);
    }
    // Reads SWDHON from one row of a table. Both arguments are pasted straight into the SQL text.
    QString SwdHon(const QString& tabla, const QString& donde) {
        return App().oBaseDatos->Motor()->Scalar("SELECT SWDHON FROM " + tabla + " WHERE " + donde).toString();
    }
};

// In these cases a figure that differs from "0004" saves as M, whether the station was loaded
// blank or as R. An unchanged figure turns blank or R into R, while M and B keep their state.
TEST(EstadoAlGrabar, CambiadaSinEntrarOComoEstaba) {
    const struct {
        const char* ahora;
        int cargado;
        const char* estado;
    } casos[] = {{"0005", ' ', "M"}, {"0005", 'R', "M"}, {"0004", ' ', "R"},
                 {"0004", 'R', "R"}, {"0004", 'M', "M"}, {"0004", 'B', "B"}};
    for (const auto& c : casos)
        EXPECT_EQ(resultados::EstadoAlGrabar(c.ahora, "0004", c.cargado), c.estado) << c.ahora << " " << c.cargado;
}

// A numeric section is written with at least three digits: "0001" and "001 " both give 001, "12"
// gives 012 and "1234" stays as it is. "01B" is kept as it stands, and an empty section leaves
// nothing between the dashes.
TEST(InicioTrazaMesa, SeccionNumericaConTresCifrasAlMenos) {
    const struct {
        const char* seccion;
        const char* inicio;
    } casos[] = {{"0001", "Écija. Mesa: 1-001-A. "}, {"001 ", "Écija. Mesa: 1-001-A. "},
                 {"12", "Écija. Mesa: 1-012-A. "},   {"1234", "Écija. Mesa: 1-1234-A. "},
                 {"01B", "Écija. Mesa: 1-01B-A. "},  {"", "Écija. Mesa: 1--A. "}};
    for (const auto& c : casos)
        EXPECT_EQ(resultados::InicioTrazaMesa(QString::fromUtf8("Écija"), 1, c.seccion, "A"),
                  QString::fromUtf8(c.inicio))
            << c.seccion;
}

// --- Validation ----------------------------------------------------------------------------

struct CasoValidacion {
    const char* nombre;
    bool automatica;
    // Types the case's figures into the opened form.
    std::function<void(frmEscAutonomicas*)> teclear;
    // The answers to the dialogs, in the order they appear. A dialog with no answer left gets
    // whatever DialogoRegistro does by default.
    std::deque<bool> respuestas;
    // A function rather than a list, so the Msg texts are built when the test runs, after Preparar
    // has loaded them.
    std::function<QStringList()> dialogos;
    QString estado;  // stored; " " when nothing was stored
    // CODERR and VOTELE as stored. When the save is refused, they are the values the station was
    // loaded with.
    int codErr;
    int votele;
};

// Selects all before typing, so the keys replace the box's old figure instead of adding to it.
void Escribir(QLineEdit* t, const QString& texto) {
    t->setFocus(Qt::TabFocusReason);
    t->selectAll();
    QTest::keyClicks(t, texto);
}

// The confirmation of a save and its success.
QString Confirmar() { return Dialogo(215, 216); }
QString Grabada() { return Dialogo(215, 217); }

// Every case starts from the MesaCuadrada station, whose electors figure loads as 272, so a
// refused save leaves 272 and a blank state.
const CasoValidacion kCasosValidacion[] = {
    {"interventores_10_con_validacion_automatica",
     true,
     [](frmEscAutonomicas* f) {
         Escribir(f->txtDatosComunes[4], "10");
         Escribir(f->txtDatosComunes[5], "267");
     },
     {},
     [] {
         return QStringList{Confirmar(), DialogoCodigo(1, true)};
     },
     " ",
     0,
     272},
    {"interventores_10_aceptados_sin_validacion_automatica",
     false,
     [](frmEscAutonomicas* f) {
         Escribir(f->txtDatosComunes[4], "10");
         Escribir(f->txtDatosComunes[5], "267");
     },
     {true, true, true},
     [] {
         // Without automatic validation, accepting the code 1 warning stores the station as typed,
         // with CODERR 1 and 267 electors.
         return QStringList{Confirmar(), DialogoCodigo(1, false), Grabada()};
     },
     "M",
     1,
     267},
    {"interventores_10_cancelados",
     false,
     [](frmEscAutonomicas* f) { Escribir(f->txtDatosComunes[4], "10"); },
     {true, false},
     [] {
         return QStringList{Confirmar(), DialogoCodigo(1, false)};
     },
     " ",
     0,
     272},
    {"votos_sobre_censo_y_certificaciones_con_validacion_automatica",
     true,
     [](frmEscAutonomicas* f) { Escribir(f->TVotos[1], "227"); },  // 497 + 3 + 2 above 500 + 1
     {},
     [] {
         return QStringList{Confirmar(), DialogoCodigo(2, true)};
     },
     " ",
     0,
     272},
    {"votos_sobre_censo_y_certificaciones_sin_validacion_automatica",
     false,
     [](frmEscAutonomicas* f) { Escribir(f->TVotos[1], "227"); },
     {},
     [] {
         return QStringList{Confirmar(), DialogoCodigo(2, false)};
     },
     " ",
     0,
     272},
    {"votos_iguales_a_censo_y_certificaciones",
     false,
     [](frmEscAutonomicas* f) {
         // 226 gives 496 counted votes, and 496 + 3 + 2 equals exactly 500 + 1. With electors
         // typed as 496 as well, the save needs no error dialog.
         Escribir(f->TVotos[1], "226");
         Escribir(f->txtDatosComunes[5], "496");
     },
     {},
     [] {
         return QStringList{Confirmar(), Grabada()};
     },
     "M",
     0,
     496},
    {"cien_mil_votos_bajo_un_censo_mayor",
     false,
     [](frmEscAutonomicas* f) {
         Escribir(f->txtDatosComunes[0], "200000");
         Escribir(f->TVotos[1], "99725");  // 99725 + 270 + 3 + 2 = 100000
         Escribir(f->txtDatosComunes[5], "99995");
     },
     {},
     [] {
         return QStringList{Confirmar(), Dialogo(115, 240)};
     },
     " ",
     0,
     272},
    {"descuadre_recalculado",
     true,
     [](frmEscAutonomicas* f) { Escribir(f->TVotos[1], "12"); },
     {},
     [] {
         // With automatic validation, the code 3 error leads to the recomputation question.
         // Accepting it stores 282 electors with no error code.
         return QStringList{Confirmar(), DialogoCodigo(3, true), Dialogo(115, 113, 114), Grabada()};
     },
     "M",
     0,
     282},
    {"descuadre_sin_recalcular_y_sin_validacion_automatica",
     false,
     [](frmEscAutonomicas* f) { Escribir(f->TVotos[1], "12"); },
     {true, true, false, true},
     [] {
         return QStringList{Confirmar(), DialogoCodigo(3, false), Dialogo(115, 113, 114), Grabada()};
     },
     "M",
     3,
     272},
    {"descuadre_sin_recalcular_con_validacion_automatica",
     true,
     [](frmEscAutonomicas* f) { Escribir(f->TVotos[1], "12"); },
     {true, true, false},
     [] {
         return QStringList{Confirmar(), DialogoCodigo(3, true), Dialogo(115, 113, 114)};
     },
     " ",
     0,
     272},
    {"descuadre_cancelado",
     false,
     [](frmEscAutonomicas* f) { Escribir(f->TVotos[1], "12"); },
     {true, false},
     [] {
         return QStringList{Confirmar(), DialogoCodigo(3, false)};
     },
     " ",
     0,
     272},
    {"recalculo_negativo",
     false,
     [](frmEscAutonomicas* f) {
         // With every vote, null and blank box at 0, the recomputation is offered and then refused
         // by the 238/239 dialog, so nothing is stored.
         for (size_t j = 1; j < f->TVotos.size(); ++j) Escribir(f->TVotos[j], "0");
         Escribir(f->txtDatosComunes[6], "0");
         Escribir(f->txtDatosComunes[7], "0");
     },
     {},
     [] {
         return QStringList{Confirmar(), DialogoCodigo(3, false), Dialogo(115, 113, 114), Dialogo(115, 238, 239)};
     },
     " ",
     0,
     272},
};

// Lets the test output name a case by nombre instead of printing its bytes.
void PrintTo(const CasoValidacion& c, std::ostream* os) { *os << c.nombre; }

class Validacion : public Grabacion, public ::testing::WithParamInterface<CasoValidacion> {};

TEST_P(Validacion, DialogosYLoGuardado) {
    const CasoValidacion& caso = GetParam();
    Preparar(false, MesaCuadrada());
    frmEscAutonomicas* f = AbrirMesa();
    App().bValidacionAutomatica = caso.automatica;
    caso.teclear(f);
    Grabar(f, caso.respuestas);
    EXPECT_EQ(Dialogos(), caso.dialogos());
    EXPECT_EQ(Guardado("ESTADO").toString(), caso.estado);
    EXPECT_EQ(Guardado("CODERR").toInt(), caso.codErr);
    EXPECT_EQ(Guardado("VOTELE").toInt(), caso.votele);
    // Refused: still in edit, nothing traced.
    const bool guardada = caso.estado != " ";
    // A stored station lifts the edit lock, so the station list is enabled again exactly when the
    // save went through.
    EXPECT_EQ(f->HayCifrasSinGrabar(), !guardada);
    EXPECT_EQ(f->pctMesas->isEnabled(), guardada);
    if (!guardada) {
        EXPECT_TRUE(Trazas().isEmpty());
    }
}

// The case names become the test names' suffixes, which is why they use only letters and
// underscores.
INSTANTIATE_TEST_SUITE_P(Casos, Validacion, ::testing::ValuesIn(kCasosValidacion),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Grabacion, EleccionUnoSumaTrazaYGuardaSoloDosLineas) {
    QString extra = MesaCuadrada();
    // Turns every table's rows into election type 1.
    for (const char* tabla : {"JCONTR", "JTOTCO", "JTOTPA", "JMUNCO", "JMUNPA", "JMESCO", "JMESPA", "JCOCIEN"})
        extra += QStringLiteral("UPDATE %1 SET TIPELE = 1;").arg(tabla);
    // Lines 1 and 2 (2 + 4 votes), 3 null and 2 blank against 6 electors and 5 interventors.
    extra += "UPDATE JMESCO SET VOTELE = 6, VOTELEPROV = 6, VOTTOT = 11, VOTTOTPROV = 11;";
    Preparar(false, extra);
    frmEscAutonomicas* f = AbrirMesa();
    ASSERT_EQ(f->aCandidaturas.size(), 16);
    Escribir(f->TVotos[1], "3");   // counted: 3 + 4 + 5 = 12, against 6 + 5
    Escribir(f->TVotos[3], "50");  // neither counted, traced nor stored
    Escribir(f->txtDatosComunes[5], "7");
    Grabar(f);
    EXPECT_EQ(Dialogos(), QStringList({Confirmar(), Grabada()}));
    EXPECT_EQ(Guardado("ESTADO").toString(), "M");
    EXPECT_EQ(VotosGuardados(1), 3);
    EXPECT_EQ(VotosGuardados(3), 6);
    const QStringList trazas = Trazas();
    EXPECT_EQ(trazas.filter("Modificación de votos").size(), 1);
    // The single trace line names only candidature 1, giving the new figure before the old.
    EXPECT_TRUE(trazas.filter("P01. Modificación de votos (3 por 2)").size() == 1) << trazas.join('\n').toStdString();
}

// --- Enter through the program's own dialog -------------------------------------------------

// The program's dialog, each answered with its own key or click; Enter when none is left.
class DialogoTecleado : public IDialogoMensaje {
public:
    using Respuesta = std::function<void(frmMensaje&)>;
    // Records the title and both lines, then takes the next answer, or Enter when none is left. It
    // shows the program's real dialog modally.
    void Mostrar() override {
        const EstadoAplicacion& a = App();
        vistos << a.sMsgTitulo + " | " + a.sMsgLinea1 + " | " + a.sMsgLinea2;
        Respuesta r = Intro;
        if (!respuestas.empty()) {
            r = respuestas.front();
            respuestas.pop_front();
        }
        frmMensaje f;
        // A zero-delay timer runs the answer once exec has its event loop going. r is captured by
        // value because its entry has already been popped from the deque.
        QTimer::singleShot(0, &f, [&f, r] { r(f); });
        f.exec();
    }
    static void Intro(frmMensaje& f) { QTest::keyClick(&f, Qt::Key_Return); }
    static void ClicAceptar(frmMensaje& f) { QTest::mouseClick(f.btnAceptar, Qt::LeftButton); }
    std::deque<Respuesta> respuestas;
    QStringList vistos;
};

struct CasoIntro {
    const char* nombre;
    bool automatica;
    std::deque<DialogoTecleado::Respuesta> respuestas;
    // The number of dialogs expected to be seen.
    int dialogos;
    QString estado;  // " ": nothing stored
    int codErr, votele;
};

// The answers cover the confirmation, then the error, then the recomputation question. A dialog
// with no answer gets Enter, and on the error and recomputation questions that cancels.
const CasoIntro kCasosIntro[] = {
    // One voter too many typed for a candidature, and Enter at every box.
    {"intro_en_el_error_3", true, {}, 2, " ", 0, 272},
    {"intro_al_recalcular_con_validacion_automatica",
     true,
     {DialogoTecleado::Intro, DialogoTecleado::ClicAceptar},
     3,
     " ",
     0,
     272},
    {"intro_al_recalcular_sin_validacion_automatica",
     false,
     {DialogoTecleado::Intro, DialogoTecleado::ClicAceptar},
     4,
     "M",
     3,
     272},
    {"aceptar_a_proposito_en_las_dos",
     true,
     {DialogoTecleado::Intro, DialogoTecleado::ClicAceptar, DialogoTecleado::ClicAceptar},
     4,
     "M",
     0,
     273},
};

void PrintTo(const CasoIntro& c, std::ostream* os) { *os << c.nombre; }

class IntroEnLaValidacion : public Grabacion, public ::testing::WithParamInterface<CasoIntro> {};

TEST_P(IntroEnLaValidacion, CancelaLasPreguntasQueCambiarianLoTecleado) {
    const CasoIntro& c = GetParam();
    Preparar(false, MesaCuadrada());
    auto dialogo = std::make_shared<DialogoTecleado>();
    // The answers are copied into the dialog, so the case table stays untouched when they are
    // popped.
    dialogo->respuestas = c.respuestas;
    App().dialogoMensaje = dialogo;
    // The dialog's icons come from the built application folder.
    modPrincipal::FijarCarpetaAplicacion(CarpetaAplicacionConstruida());
    frmEscAutonomicas* f = AbrirMesa();
    App().bValidacionAutomatica = c.automatica;
    // Typing 3 where 2 was loaded makes the votes one more than the figures allow, which brings up
    // the code 3 error.
    Escribir(f->TVotos[1], "3");
    Pulsar(f->cmdModificar);
    ASSERT_EQ(dialogo->vistos.size(), c.dialogos) << dialogo->vistos.join('\n').toStdString();
    // The confirmation and the success keep Enter as Aceptar.
    EXPECT_EQ(dialogo->vistos[0], Confirmar());
    if (c.dialogos == 4) {
        EXPECT_EQ(dialogo->vistos[3], Grabada());
    }
    EXPECT_EQ(Guardado("ESTADO").toString(), c.estado);
    EXPECT_EQ(Guardado("CODERR").toInt(), c.codErr);
    EXPECT_EQ(Guardado("VOTELE").toInt(), c.votele);
    EXPECT_EQ(f->HayCifrasSinGrabar(), c.estado == " ");
    // Even when the recomputation changes the stored electors, the typed votes stay as they were
    // typed.
    EXPECT_EQ(f->TVotos[1]->text(), "3");
}

INSTANTIATE_TEST_SUITE_P(Casos, IntroEnLaValidacion, ::testing::ValuesIn(kCasosIntro),
                         [](const auto& info) { return std::string(info.param.nombre); });

// --- States, confirmation, totals and printing --------------------------------------------

TEST_F(Grabacion, UnaMesaSinEntrarGrabadaSinCambiosQuedaConfirmada) {
    // Both totals' marks start at N, so any mark the save sets to S shows up.
    Preparar(false, MesaCuadrada() + "UPDATE JMUNCO SET SWDHON = 'N'; UPDATE JTOTCO SET SWDHON = 'N';");
    frmEscAutonomicas* f = AbrirMesa();
    std::vector<ImpresionRegistro::Llamada> impresiones;
    // The form takes ownership of the recorder, while the vector of calls stays here.
    f->FijarImpresionMesa(std::make_unique<ImpresionRegistro>(impresiones, entorno.dialogo()));
    App().bImpresionAutomatica = true;
    // A fixed clock, so the stored day and hour can be compared exactly.
    platform::FijarReloj([] { return QDateTime(QDate(2011, 6, 3), QTime(9, 5)); });
    Sql("UPDATE JMESPA SET VOTPAR = 0 WHERE CODMUN = 1 AND CODMES = 'A' AND CODSEC = '001 ' AND ORDPRE = 1;");
    // The same figure typed again: save is offered, but nothing changed.
    Escribir(f->txtDatosComunes[0], "500");
    ASSERT_TRUE(f->cmdModificar->isEnabled());
    Grabar(f);
    // Not even the confirmation dialog is shown, since nothing typed differs from what was loaded.
    EXPECT_TRUE(Dialogos().isEmpty());
    EXPECT_EQ(Guardado("ESTADO").toString(), "R");
    EXPECT_EQ(Guardado("ACTDIA").toString(), "03/06/2011");
    EXPECT_EQ(Guardado("ACTHOR").toString(), "09:05");
    // Votes and marks untouched, nothing printed.
    EXPECT_EQ(VotosGuardados(1), 0);
    EXPECT_EQ(SwdHon("JMUNCO", "CODMUN = 1"), "N");
    EXPECT_EQ(SwdHon("JTOTCO", "DISELE = 1"), "N");
    EXPECT_TRUE(impresiones.empty());
    EXPECT_EQ(f->txtDatosComunes[8]->text(), Msg(400));
    EXPECT_TRUE(f->pctMesas->isEnabled());
}

TEST_F(Grabacion, UnaMesaCambiadaPreguntaMarcaLosTotalesEImprime) {
    Preparar(false, MesaCuadrada() + "UPDATE JMUNCO SET SWDHON = 'N'; UPDATE JTOTCO SET SWDHON = 'N';");
    frmEscAutonomicas* f = AbrirMesa();
    std::vector<ImpresionRegistro::Llamada> impresiones;
    f->FijarImpresionMesa(std::make_unique<ImpresionRegistro>(impresiones, entorno.dialogo()));
    App().bImpresionAutomatica = true;

    // Cancelar keeps the typed figures in edit.
    Escribir(f->TVotos[1], "3");
    Escribir(f->txtDatosComunes[5], "273");
    // false answers Cancelar to the confirmation.
    Grabar(f, {false});
    EXPECT_EQ(Dialogos(), QStringList({Confirmar()}));
    EXPECT_EQ(Guardado("ESTADO").toString(), " ");
    EXPECT_TRUE(f->HayCifrasSinGrabar());
    EXPECT_EQ(f->TVotos[1]->text(), "3");

    // Clears the recorded dialogs so the second save's list stands on its own.
    entorno.dialogo().mensajes.clear();
    Grabar(f);
    EXPECT_EQ(Dialogos(), QStringList({Confirmar(), Grabada()}));
    EXPECT_EQ(Guardado("ESTADO").toString(), "M");
    EXPECT_EQ(Guardado("VOTELE").toInt(), 273);
    EXPECT_EQ(Guardado("VOTTOT").toInt(), 278);
    EXPECT_EQ(VotosGuardados(1), 3);
    // Only municipality 1 and constituencies 1 and 0 take the mark. The other rows stay N.
    EXPECT_EQ(SwdHon("JMUNCO", "CODMUN = 1"), "S");
    EXPECT_EQ(SwdHon("JMUNCO", "CODMUN = 2"), "N");
    EXPECT_EQ(SwdHon("JTOTCO", "DISELE = 1"), "S");
    EXPECT_EQ(SwdHon("JTOTCO", "DISELE = 0"), "S");
    EXPECT_EQ(SwdHon("JTOTCO", "DISELE = 2"), "N");
    // One sheet of this station, in presentation order, after the success dialog.
    ASSERT_EQ(impresiones.size(), 1u);
    EXPECT_EQ(impresiones[0].argumentos, "5 1 1 1 [001 ] [A] true");
    // Two dialogs, the confirmation and the success, had already been shown when the sheet
    // printed.
    EXPECT_EQ(impresiones[0].dialogosAntes, 2u);
    // Reloaded: the new state, the lock lifted.
    EXPECT_EQ(f->txtDatosComunes[8]->text(), Msg(116));
    EXPECT_FALSE(f->HayCifrasSinGrabar());
    EXPECT_FALSE(f->cmdModificar->isEnabled());
    EXPECT_TRUE(f->pctMunicipios->isEnabled());
    EXPECT_TRUE(f->pctMesas->isEnabled());
}

TEST_F(Grabacion, SinImpresionAutomaticaNoSeImprime) {
    Preparar(false, MesaCuadrada());
    frmEscAutonomicas* f = AbrirMesa();
    std::vector<ImpresionRegistro::Llamada> impresiones;
    f->FijarImpresionMesa(std::make_unique<ImpresionRegistro>(impresiones, entorno.dialogo()));
    App().bImpresionAutomatica = false;
    Escribir(f->txtDatosComunes[0], "501");
    Grabar(f);
    EXPECT_EQ(Guardado("ESTADO").toString(), "M");
    EXPECT_TRUE(impresiones.empty());
}

TEST_F(Grabacion, UnRecalculoEnUnaMesaSinCambiosLaGuardaComoModificada) {
    // Station 1-001 -A as loaded does not add up: 272 + 3 + 2 against 295 + 5.
    Preparar(false, "UPDATE JMUNCO SET SWDHON = 'N'; UPDATE JTOTCO SET SWDHON = 'N';");
    frmEscAutonomicas* f = AbrirMesa();
    App().bValidacionAutomatica = true;
    // Retyping the loaded census counts as an edit without a change, so the save skips the
    // confirmation and goes straight to validation.
    Escribir(f->txtDatosComunes[0], "500");
    Grabar(f);
    // No confirmation (nothing typed changed), then the recomputation.
    EXPECT_EQ(Dialogos(), QStringList({DialogoCodigo(3, true), Dialogo(115, 113, 114), Grabada()}));
    EXPECT_EQ(Guardado("ESTADO").toString(), "M");
    // The recomputation brings electors to 272 and the total to 277, which is 272 + 5.
    EXPECT_EQ(Guardado("VOTELE").toInt(), 272);
    EXPECT_EQ(Guardado("VOTTOT").toInt(), 277);
    EXPECT_EQ(Guardado("CODERR").toInt(), 0);
    EXPECT_EQ(SwdHon("JMUNCO", "CODMUN = 1"), "S");
    EXPECT_EQ(SwdHon("JTOTCO", "DISELE = 1"), "S");
}

// --- Trace lines -----------------------------------------------------------------------------

TEST_F(Grabacion, TrazasContraLoProvisionalYLoCargado) {
    QString extra = MesaCuadrada();
    extra +=
        "UPDATE MENSAJES SET LIT_MENSAJE = 'Electores' WHERE COD_MENSAJE = 69;"
        "UPDATE JNOMMU SET NOMMUN = ' Écija ' WHERE CODMUN = 1;"
        "UPDATE JMESCO SET CENELE = 510, CENELEPROV = 510 WHERE CODMUN = 1 AND CODSEC = '001 ' AND CODMES = 'A';"
        "UPDATE JMESCO SET CODSEC = '0001' WHERE CODMUN = 1 AND DISMUN = 1 AND CODSEC = '001 ' AND CODMES = 'A';"
        "UPDATE JMESPA SET CODSEC = '0001' WHERE CODMUN = 1 AND DISMUN = 1 AND CODSEC = '001 ' AND CODMES = 'A';";
    Preparar(false, extra);
    frmEscAutonomicas* f = AbrirEn(kAlfa, 1, "0001", "A");
    Activar(f);
    // The list shows the section as stored, 0001, while the trace line writes it as 001.
    ASSERT_EQ(f->lstMesas->currentItem()->text(), "1-0001-A");
    // The trace compares the new figure with the provisional one: 512 by 510.
    const QString linea = QString::fromUtf8("Écija. Mesa: 1-001-A. Electores: Modificación del valor (512 por 510)");

    Escribir(f->txtDatosComunes[0], "512");
    Escribir(f->TVotos[2], "9");  // changed and changed back
    Escribir(f->TVotos[2], "4");
    Grabar(f);
    // Candidature 2 ended at its old figure, so only the census is traced.
    EXPECT_EQ(Trazas(), QStringList({linea}));

    // Saved again untouched, the census still differs from the provisional one.
    Escribir(f->txtDatosComunes[0], "512");
    Grabar(f);
    EXPECT_EQ(Trazas(), QStringList({linea, linea}));

    // A candidature changed since the station was shown.
    Escribir(f->TVotos[2], "5");
    Escribir(f->txtDatosComunes[5], "273");
    Grabar(f);
    const QString inicio = QString::fromUtf8("Écija. Mesa: 1-001-A. ");
    // mid(2) skips the two census lines already written. The total and the electors each get their
    // own line, with the new figure first.
    EXPECT_EQ(Trazas().mid(2), QStringList({linea, inicio + Msg(219) + ": Modificación del valor (278 por 277)",
                                            inicio + Msg(220) + ": Modificación del valor (273 por 272)",
                                            inicio + "P02. Modificación de votos (5 por 4)"}));
}

// --- A failed store, and undo ---------------------------------------------------------------

TEST_F(Grabacion, UnFalloAlGuardarConservaCifrasBloqueoYTrazas) {
    Preparar(false, MesaCuadrada());
    frmEscAutonomicas* f = AbrirMesa();
    // The trigger aborts any update of JMESPA, so the save fails partway through its transaction.
    Sql("CREATE TRIGGER falla BEFORE UPDATE ON JMESPA BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;");
    Escribir(f->TVotos[1], "3");
    Escribir(f->txtDatosComunes[5], "273");
    Grabar(f);
    EXPECT_EQ(Dialogos(), QStringList({Confirmar(), Dialogo(44, 107)}));
    EXPECT_EQ(entorno.dialogo().mensajes.back().icono, 0);
    // The transaction rolled back whole.
    EXPECT_EQ(Guardado("ESTADO").toString(), " ");
    EXPECT_EQ(Guardado("VOTELE").toInt(), 272);
    // Figures, lock and trace lines stay; the census box has the focus.
    EXPECT_EQ(f->TVotos[1]->text(), "3");
    EXPECT_EQ(f->txtDatosComunes[5]->text(), "273");
    EXPECT_TRUE(f->HayCifrasSinGrabar());
    EXPECT_TRUE(f->cmdModificar->isEnabled());
    EXPECT_FALSE(f->pctMesas->isEnabled());
    // The three trace lines written for the failed save are kept.
    EXPECT_EQ(Trazas().size(), 3);
    EXPECT_EQ(QApplication::focusWidget(), f->txtDatosComunes[0]);

    // Once the store works again, the same figures save.
    Sql("DROP TRIGGER falla;");
    Grabar(f);
    EXPECT_EQ(Guardado("ESTADO").toString(), "M");
    EXPECT_EQ(VotosGuardados(1), 3);
}

TEST_F(Grabacion, DeshacerVuelveALoGuardado) {
    Preparar(false, MesaCuadrada());
    frmEscAutonomicas* f = AbrirMesa();
    Escribir(f->TVotos[1], "3");
    Escribir(f->txtDatosComunes[0], "900");

    // Cancelar keeps everything typed.
    entorno.dialogo().respuestas = {false};
    Pulsar(f->cmdDeshacer);
    // The undo asks first, and Cancelar leaves everything as typed.
    EXPECT_EQ(Dialogos(), QStringList({Dialogo(212, 213)}));
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "900");
    EXPECT_TRUE(f->HayCifrasSinGrabar());

    entorno.dialogo().respuestas = {true};
    Pulsar(f->cmdDeshacer);
    EXPECT_EQ(f->txtDatosComunes[0]->text(), "500");
    EXPECT_EQ(f->TVotos[1]->text(), "2");
    EXPECT_EQ(f->aCandidaturas(1).nVotos, 2);
    EXPECT_FALSE(f->HayCifrasSinGrabar());
    EXPECT_TRUE(f->pctMunicipios->isEnabled());
    EXPECT_TRUE(f->pctMesas->isEnabled());
    EXPECT_TRUE(f->cmdAnterior->isEnabled());
    // After the undo the focus lands on the list of stations.
    EXPECT_EQ(QApplication::focusWidget(), f->lstMesas);
    EXPECT_EQ(Guardado("ESTADO").toString(), " ");
    // Nothing was saved, so no trace line was written.
    EXPECT_TRUE(Trazas().isEmpty());
}

}  // namespace
