// The dial-up retry over the scripted dial-up double, a real FTP server and a fake clock:
// the settings that refuse the run, the attempts and their pauses, the status lines of every
// state and error, dials that do not start, transfers over the connection and their
// failures, and the window that does not start over when activated again.
#include "EntornoTransmision.h"

#include "platform/Sistema.h"
#include "shell/pantallas/modPrincipal.h"
#include "shell/servicios/Mensajes.h"
#include "support/MarcadoPrueba.h"
#include "transmission/MSubClass.h"

#include <QGroupBox>
#include <QTimer>

#include <chrono>

namespace {

using Avisos = std::vector<MarcadoPrueba::Aviso>;

// Two files with different sizes and contents, so each transfer can be checked by its own bytes.
const QByteArray kJmesco = BytesPrueba(2000, 3);
const QByteArray kJmespa = BytesPrueba(4000, 4);

// The status box is split at newlines; the last line ends in a newline, which would leave an empty
// last element, so that element is dropped.
QStringList LineasDe(const FPVTransmissionStatus& v) {
    QStringList l = v.txtStatus->toPlainText().split('\n');
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// Every test starts with the two data files, the double installed as the dial-up layer, a clock
// fixed at 22 May 2011 22:00 and three attempts. Pauses do not sleep: each one records its length
// and the status line shown last, and moves the clock forward by its length.
class Marcado : public EntornoTransmision {
protected:
    void SetUp() override {
        EntornoTransmision::SetUp();
        App().sTituloAplicacion = "Escrutinio";
        App().nSentidoTransmision = 1;
        EscribirFichero(datos() + "JMESCO.DAT", kJmesco);
        EscribirFichero(datos() + "JMESPA.DAT", kJmespa);
        doble = std::make_shared<MarcadoPrueba>();
        platform::SetDialUp(doble);
        platform::FijarReloj([this] { return ahora; });
        platform::FijarPausa([this](std::chrono::milliseconds t) {
            // value() with index -1 gives an empty string when the box has no lines yet.
            pausas.push_back({static_cast<int>(t.count()), LineasVentana().value(LineasVentana().size() - 1)});
            ahora = ahora.addMSecs(t.count());
        });
        AjustesMarcado("3");
    }

    // The settings file with the server, AttemptsNumber (removed when empty) and the entry.
    void AjustesMarcado(const QString& intentos, const QString& entrada = "Central") {
        // The key names are kept exactly as spelled here.
        std::vector<std::pair<QString, QString>> modem{
            {"TelefoneNumber", "955001122"}, {"RASLogin", "junta28"}, {"RASPaswword", "Clave-RAS-55"}};
        // "<sin clave>" leaves out DialUpConnection altogether, while an empty string writes the
        // key with an empty value.
        if (entrada != "<sin clave>") modem.insert(modem.begin(), {"DialUpConnection", entrada});
        Ajustes({{"AttemptsNumber", intentos}}, modem);
    }

    // Conectar on the window, keeping its status lines and its title from when it closes.
    bool Conectar() {
        // The window is read when it closes, since after Conectar it may already be unloaded and
        // its contents gone.
        FPVTransmissionStatus& v = FPVTransmissionStatus::Instancia();
        QObject::connect(&v, &QDialog::finished, [this, &v] {
            lineas = LineasDe(v);
            titulo = v.windowTitle();
            marco = v.Frame1->title();
        });
        return v.Conectar();
    }

    // The two status lines that a hang-up writes.
    QStringList Colgado() const { return {Msg(329) + "...", Msg(330)}; }
    // An attempt's line: Msg(363) followed by the attempt number, for example Msg(363) + "2".
    QString Intento(int n) const { return Msg(363) + QString::number(n); }
    // Keeps only the start line and the attempt lines, so the count of attempts can be checked
    // apart from the state lines.
    QStringList LineasDeIntentos() const {
        QStringList r;
        for (const QString& l : lineas)
            if (l == Msg(341) || l.startsWith(Msg(363))) r << l;
        return r;
    }
    // The message at position i must be an error box with only an OK button, one line of text and
    // mode 0.
    void EsperarDialogo(size_t i, const QString& titulo, const QString& linea1) {
        ASSERT_LT(i, mensajes().size());
        const MensajeMostrado& m = mensajes()[i];
        EXPECT_EQ(m.titulo, titulo);
        EXPECT_EQ(m.linea1, linea1);
        EXPECT_EQ(m.linea2, "");
        EXPECT_EQ(m.linea3, "");
        EXPECT_EQ(m.botones, modFunciones::kSoloAceptar);
        EXPECT_EQ(m.icono, modFunciones::kIconoError);
        EXPECT_EQ(m.modo, 0);
    }
    // An error dialog's single line joins message n and Msg(339) with a carriage return.
    QString Error(int n) const { return Msg(n) + "\r" + Msg(339); }

    std::shared_ptr<MarcadoPrueba> doble;
    QDateTime ahora = QDateTime(QDate(2011, 5, 22), QTime(22, 0));
    struct Pausa {
        int ms;
        QString ultimaLinea;  // the status line written last before it
    };
    std::vector<Pausa> pausas;
    QStringList lineas;
    QString titulo, marco;
};

// Zero, a missing key, text, 300, -1 and 2.5 are all refused before any dial. 1, 2, 3 and 5 dial
// in the other tests.
TEST_F(Marcado, UnusableSettingsRefuseTheRun) {
    struct {
        const char* nombre;
        const char* intentos;  // "" removes the key
        const char* entrada;
    } casos[] = {
        {"cero", "0", "Central"},         {"sin AttemptsNumber", "", "Central"}, {"no es un número", "abc", "Central"},
        {"más de 255", "300", "Central"}, {"negativo", "-1", "Central"},         {"con decimales", "2.5", "Central"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        AjustesMarcado(c.intentos, c.entrada);
        // Messages are cleared for each case, so that exactly one dialog per case can be expected.
        raiz.entorno.dialogo().mensajes.clear();
        // A connecting script is given, so that a dial, had one been made, would have shown up.
        doble->guion = {MarcadoPrueba::Conecta()};
        EXPECT_FALSE(Conectar());
        EXPECT_EQ(doble->Marcaciones(), 0);
        EXPECT_EQ(lineas, QStringList{Msg(341)});
        ASSERT_EQ(mensajes().size(), 1u);
        EsperarDialogo(0, "Error", Error(338));
        EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());
        EXPECT_TRUE(pausas.empty());
    }
}

// Without a dial-up entry there is no call to make nor to speak of: the window does not show,
// and the hidden one of the failed direct transfer goes, so that the next one starts afresh.
TEST_F(Marcado, WithoutAnEntryNothingIsDialledNorSaid) {
    // Both an empty entry and a missing key count as having no entry.
    for (const char* entrada : {"", "<sin clave>"}) {
        SCOPED_TRACE(entrada);
        AjustesMarcado("3", entrada);
        raiz.entorno.dialogo().mensajes.clear();
        doble->guion = {MarcadoPrueba::Conecta()};
        // ColgarRAS leaves the window loaded but hidden, the same as after a failed direct send.
        FPVTransmissionStatus::Instancia().ColgarRAS();  // as a failed direct send leaves it
        bool mostrada = false;
        QObject contexto;
        // The zero-delay timer runs only if an event loop turns during Conectar; if it does, it
        // records whether the window was showing.
        QTimer::singleShot(0, &contexto, [&] {
            mostrada = FPVTransmissionStatus::VentanaCargada() && FPVTransmissionStatus::Instancia().isVisible();
        });
        EXPECT_FALSE(Conectar());
        // Deferred deletions are run so that an unloaded window is really gone before
        // VentanaCargada is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(mostrada);
        EXPECT_EQ(doble->Marcaciones(), 0);
        EXPECT_TRUE(mensajes().empty());
        EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());
    }
}

TEST_F(Marcado, OneAttemptThatFindsTheLineBusy) {
    AjustesMarcado("1");
    doble->guion = {MarcadoPrueba::Falla(676)};
    EXPECT_FALSE(Conectar());
    // One attempt: the start line, the attempt line, two state lines, the error's line, and then a
    // hang-up.
    EXPECT_EQ(lineas, (QStringList{Msg(341), Intento(1), Msg(355), Msg(357), Msg(349)} + Colgado()));
    // Hung up by the error and again by the attempt; nothing was sent.
    EXPECT_EQ(doble->llamadas, (QStringList{"Dial(Central,955001122,junta28)", "HangUp(41)", "HangUp(41)"}));
    EXPECT_TRUE(pausas.empty());
    ASSERT_EQ(mensajes().size(), 1u);
    EsperarDialogo(0, "Error", Error(340));
    EXPECT_EQ(titulo, "Escrutinio");
    EXPECT_EQ(marco, Msg(337));
    EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());
    // The password reached the dial, and nowhere else.
    ASSERT_EQ(doble->parametros.size(), 1u);
    EXPECT_EQ(doble->parametros[0].password, "Clave-RAS-55");
    EXPECT_FALSE(lineas.join('\n').contains("Clave-RAS-55"));
}

// A pause comes only before an attempt after the second, so three attempts give exactly one pause
// of 500 ms.
TEST_F(Marcado, AttemptsAfterTheSecondWaitHalfASecond) {
    doble->guion = {MarcadoPrueba::Falla(678)};
    EXPECT_FALSE(Conectar());
    EXPECT_EQ(LineasDeIntentos(), (QStringList{Msg(341), Intento(1), Intento(2), Intento(3)}));
    ASSERT_EQ(pausas.size(), 1u);
    EXPECT_EQ(pausas[0].ms, 500);
    EXPECT_EQ(pausas[0].ultimaLinea, Msg(330));  // after attempt 2 hung up, before attempt 3
    const qsizetype tercero = lineas.indexOf(Intento(3));
    // After attempt 2 come two state lines, the error's line and the hang-up: five lines.
    EXPECT_EQ(lineas.mid(lineas.indexOf(Intento(2)) + 1, 5), (QStringList{Msg(355), Msg(357), Msg(350)} + Colgado()));
    EXPECT_EQ(lineas.mid(tercero + 1), (QStringList{Msg(355), Msg(357), Msg(350)} + Colgado()));
    EXPECT_EQ(doble->Marcaciones(), 3);
    ASSERT_EQ(mensajes().size(), 1u);
    EsperarDialogo(0, "Error", Error(340));
}

// The last state text stays from one dial to the next: an attempt stopping where the one
// before did shows that state no more.
TEST_F(Marcado, TheStateWhereTheLastAttemptStoppedIsNotRepeated) {
    AjustesMarcado("2");
    // The second attempt's notices stop at the same state as the first attempt, then fail there.
    doble->guion = {MarcadoPrueba::Falla(678), {0, false, {{2, 0, 0}, {2, 680, 0}}}};
    EXPECT_FALSE(Conectar());
    EXPECT_EQ(lineas.mid(lineas.indexOf(Intento(2)) + 1), (QStringList{Msg(351)} + Colgado()));
}

TEST_F(Marcado, SuccessAtTheSecondOfFiveEndsTheAttempts) {
    IniciarServidor();
    AjustesMarcado("5");
    // The third scripted failure is never dialled, because a connection ends the attempts.
    doble->guion = {MarcadoPrueba::Falla(680), MarcadoPrueba::Conecta(), MarcadoPrueba::Falla(680)};
    EXPECT_TRUE(Conectar());
    EXPECT_EQ(doble->Marcaciones(), 2);
    EXPECT_EQ(LineasDeIntentos(), (QStringList{Msg(341), Intento(1), Intento(2)}));
    EXPECT_EQ(lineas.mid(lineas.indexOf(Intento(2)) + 1),
              (QStringList{Msg(355), Msg(356), Msg(357), Msg(358), "Verificando ID de usuario...", Msg(359), Msg(360),
                           Msg(361), "Enviando Ficheros a Central"} +
               Colgado()));
    EXPECT_TRUE(pausas.empty());
    // Only the send's own success message.
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(33));
    // The send leaves the compressed file in the server's send folder, while the local JMESPA.DAT
    // keeps its bytes.
    EXPECT_EQ(LeerFichero(remota() + "Envios/DE2801/JMESCO.dat.gz").isEmpty(), false);
    EXPECT_EQ(LeerFichero(datos() + "JMESPA.DAT"), kJmespa);
    // The final hang-up uses a different handle from the failed dials in the other tests.
    EXPECT_EQ(doble->llamadas.last(), "HangUp(42)");
}

TEST_F(Marcado, DialsThatDoNotStartGoOnToTheNextAttempt) {
    AjustesMarcado("2");
    MarcadoPrueba::Intento rechazado;
    // A dial whose start is refused sends no state notice.
    rechazado.rechazo = 797;
    doble->guion = {rechazado};
    EXPECT_FALSE(Conectar());
    // Neither waited nor hung up.
    EXPECT_EQ(lineas, (QStringList{Msg(341), Intento(1), Intento(2)}));
    EXPECT_EQ(doble->llamadas, (QStringList{"Dial(Central,955001122,junta28)", "Dial(Central,955001122,junta28)"}));
    ASSERT_EQ(mensajes().size(), 3u);
    // Each refused dial shows its own dialog titled Msg(352), with the error's text, before the
    // final error.
    EsperarDialogo(0, Msg(352), "Texto del error 797");
    EsperarDialogo(1, Msg(352), "Texto del error 797");
    EsperarDialogo(2, "Error", Error(340));
}

TEST_F(Marcado, TheDoubleThrowingEndsTheRun) {
    MarcadoPrueba::Intento roto;
    // The double throws on the second dial; the run stops with the same error as unusable
    // settings, and the third attempt is never made.
    roto.lanzar = true;
    doble->guion = {MarcadoPrueba::Falla(676), roto, MarcadoPrueba::Conecta()};
    EXPECT_FALSE(Conectar());
    EXPECT_EQ(doble->Marcaciones(), 2);
    EXPECT_EQ(LineasDeIntentos(), (QStringList{Msg(341), Intento(1), Intento(2)}));
    ASSERT_EQ(mensajes().size(), 1u);
    EsperarDialogo(0, "Error", Error(338));
    EXPECT_FALSE(FPVTransmissionStatus::VentanaCargada());
}

// The direct send fails against a server that refuses logins; the window then dials and the
// connection lifts the refusal.
TEST_F(Marcado, AfterTheDirectSendFailsTheDialUpSends) {
    IniciarServidor();
    AjustesMarcado("3");
    servidor->RechazarAccesos(true);
    // The direct send fails quietly: only the hang-up lines, no visible window and no dialog.
    EXPECT_FALSE(FPVTransmissionStatus::Instancia().EnviaDatosViaFTP(false));
    EXPECT_EQ(LineasVentana(), Colgado());
    EXPECT_FALSE(FPVTransmissionStatus::Instancia().isVisible());
    EXPECT_TRUE(mensajes().empty());

    doble->guion = {MarcadoPrueba::Conecta()};
    // The refusal is lifted only once the dial connects, so a success here proves that the send
    // went over the dial-up.
    doble->alConectar = [this] { servidor->RechazarAccesos(false); };
    EXPECT_TRUE(Conectar());
    // The hang-up lines left by the direct send stay at the head of the box.
    EXPECT_EQ(lineas.mid(0, 4), (Colgado() + QStringList{Msg(341), Intento(1)}));
    EXPECT_EQ(doble->Marcaciones(), 1);
    const platform::DialParams& p = doble->parametros.at(0);
    EXPECT_EQ(p.entryName, "Central");
    EXPECT_EQ(p.phoneNumber, "955001122");
    EXPECT_EQ(p.userName, "junta28");
    EXPECT_EQ(p.password, "Clave-RAS-55");
    // The server settings are filled in from the settings file during the run.
    EXPECT_EQ(App().sServidorFtp, servidor->host());
    EXPECT_EQ(App().sUsuarioFtp, "junta");
    EXPECT_EQ(App().sDirectorioFtp, "Envios");
    EXPECT_EQ(QDir(remota() + "Envios/DE2801").entryList(QDir::Files), (QStringList{"JMESCO.dat.gz", "JMESPA.dat.gz"}));
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, Msg(33));
}

TEST_F(Marcado, AFetchOverTheConnectionUsesTheDataFolder) {
    IniciarServidor();
    AjustesMarcado("1");
    EscribirFichero(remota() + "DatosProvisionales/P2801/jmesco.dat.gz", "mesas");
    // Direction 2 fetches; the files folder, pointed elsewhere, is set back to the data folder
    // during the run.
    App().nSentidoTransmision = 2;
    App().sRutaFicheros = raiz.entorno.carpeta() + "otra/";
    doble->guion = {MarcadoPrueba::Conecta()};
    EXPECT_TRUE(Conectar());
    EXPECT_EQ(App().sRutaFicheros, datos());
    EXPECT_EQ(LeerFichero(datos() + "jmesco.dat.gz"), "mesas");
    EXPECT_TRUE(QFile::exists(remota() + "DatosProvisionales/P2801.DAT"));
    EXPECT_TRUE(lineas.contains(Msg(600)));
    EXPECT_TRUE(mensajes().empty());
}

TEST_F(Marcado, ASendFailingInsideAnAttemptHangsUpTwice) {
    // The server's rights leave out the creation of the send folder, so the send fails after the
    // connection.
    IniciarServidor({}, "elr");  // no right to create the send's folder
    AjustesMarcado("1");
    doble->guion = {MarcadoPrueba::Conecta()};
    EXPECT_FALSE(Conectar());
    // The send's failure hangs up once, and the failed attempt hangs up again.
    EXPECT_EQ(lineas.mid(lineas.indexOf(Msg(361))), (QStringList{Msg(361)} + Colgado() + Colgado()));
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[0].titulo, "Envío de Ficheros.");
    EXPECT_EQ(mensajes()[0].linea1, Msg(11));
    EsperarDialogo(1, "Error", Error(340));
}

TEST_F(Marcado, ActivatedAgainDuringATransferItStartsNothing) {
    IniciarServidor();
    AjustesMarcado("3");
    doble->guion = {MarcadoPrueba::Conecta()};
    FPVTransmissionStatus& v = FPVTransmissionStatus::Instancia();
    int activaciones = 0;
    // The guard lets the activation run once, the first time the send line appears in the box.
    QObject::connect(v.txtStatus, &QPlainTextEdit::textChanged, [&] {
        if (activaciones == 0 && v.txtStatus->toPlainText().contains("Enviando Ficheros a Central")) {
            ++activaciones;
            QEvent activar(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&v, &activar);
            // Both a real activation event and a direct call to Form_Activate arrive mid-transfer;
            // neither starts a second run or dial.
            v.Form_Activate();
        }
    });
    EXPECT_TRUE(Conectar());
    EXPECT_EQ(activaciones, 1);
    EXPECT_EQ(lineas.count(Msg(341)), 1);
    EXPECT_EQ(doble->Marcaciones(), 1);
}

// The status texts of the notifications, straight into the hooked window.
TEST_F(Marcado, EveryStateAndErrorHasItsLine) {
    FPVTransmissionStatus& v = FPVTransmissionStatus::Instancia();
    // The window is hooked so that state notices write into its status box.
    MSubClass::EngancharVentana(&v);
    const auto avisar = [](int estado, int error) { MSubClass::TratarEstadoRas(App().nConexionRas, 0, estado, error); };
    struct {
        int estado;
        QString texto;  // empty: no line
    } estados[] = {{0, Msg(355)},   {1, Msg(356)},   {2, Msg(357)},
                   {3, Msg(358)},   {4, ""},         {5, "Verificando ID de usuario..."},
                   {6, Msg(359)},   {10, Msg(360)},  {4096, ""},
                   {9999, "Error"}, {8192, Msg(361)}};
    for (const auto& e : estados) {
        SCOPED_TRACE(e.estado);
        const QStringList antes = LineasVentana();
        avisar(e.estado, 0);
        // A state repeated right after itself writes its line once.
        avisar(e.estado, 0);  // a repeated state, once
        EXPECT_EQ(LineasVentana(), e.texto.isEmpty() ? antes : antes + QStringList{e.texto});
        EXPECT_EQ(App().bRasConectado, e.estado == 8192);
        EXPECT_FALSE(App().bRasError);
    }
    struct {
        int error;
        QString texto;
    } errores[] = {{676, Msg(349)},
                   {678, Msg(350)},
                   {680, Msg(351)},
                   {682, Msg(352)},
                   {692, Msg(353)},
                   {797, Msg(354)},
                   {999, "Error 999 - Error de comunicación."}};
    for (const auto& e : errores) {
        SCOPED_TRACE(e.error);
        App().bRasError = false;
        // A handle is set so that every error can be checked to hang it up exactly once.
        App().nConexionRas = 7;
        doble->llamadas.clear();
        avisar(2, e.error);
        EXPECT_EQ(LineasVentana().last(), e.texto);
        EXPECT_TRUE(App().bRasError);
        EXPECT_EQ(doble->llamadas, QStringList{"HangUp(7)"});
    }
    // An error repeats its line; without a connection there is nothing to hang up.
    App().nConexionRas = 0;
    doble->llamadas.clear();
    const qsizetype m = LineasVentana().size();
    avisar(2, 999);
    EXPECT_EQ(LineasVentana().size(), m + 1);
    EXPECT_TRUE(doble->llamadas.isEmpty());
    MSubClass::DesengancharVentana();
}

// Notifications reach the status box only while the window is hooked; the event type is
// registered once and kept.
TEST_F(Marcado, OnlyTheHookedWindowHearsTheNotifications) {
    FPVTransmissionStatus& v = FPVTransmissionStatus::Instancia();
    // Loading the window first, so that the posted events have a live target.
    v.Cargar();
    MSubClass::EngancharVentana(&v);
    // Hooking registers an event type number, which must be positive.
    const int tipo = App().nMensajeRasDial;
    EXPECT_GT(tipo, 0);
    QCoreApplication::postEvent(&v, new EventoRasDial(tipo, 0, 0));
    QCoreApplication::sendPostedEvents(&v);
    EXPECT_EQ(LineasVentana(), QStringList{Msg(355)});
    MSubClass::DesengancharVentana();
    // While unhooked, a posted notice adds nothing to the box.
    QCoreApplication::postEvent(&v, new EventoRasDial(tipo, 1, 0));
    QCoreApplication::sendPostedEvents(&v);
    EXPECT_EQ(LineasVentana(), QStringList{Msg(355)});
    MSubClass::EngancharVentana(&v);
    MSubClass::EngancharVentana(&v);  // hooked anew, not twice
    // Hooking again keeps the number first registered.
    EXPECT_EQ(App().nMensajeRasDial, tipo);
    QCoreApplication::postEvent(&v, new EventoRasDial(tipo, 1, 0));
    QCoreApplication::sendPostedEvents(&v);
    // After hooking again, a notice writes exactly one line.
    EXPECT_EQ(LineasVentana(), (QStringList{Msg(355), Msg(356)}));
    MSubClass::DesengancharVentana();
}

// The window during a dial on the demo board, for the eye.
TEST(MarcadoDemo, TheWindowDuringADial) {
    EntornoPrueba entorno;
    entorno.CopiarDemoSevilla();
    EstadoAplicacion& a = App();
    a.sRutaRaiz = entorno.carpeta();
    a.sRutaDatos = a.sRutaFicheros = a.sRutaRaiz + "Datos/";
    a.sRutaImagenes = CarpetaAplicacionConstruida() + "Img/";
    a.sFicheroIni = a.sRutaRaiz + "Quelmar.Ini";
    a.sTituloAplicacion = "Escrutinio";
    a.nIdioma = 1;
    a.oBaseDatos = std::make_shared<clsBaseDatos>();
    ASSERT_EQ(a.oBaseDatos->AbrirBase(a.sRutaDatos + "ESCRUTINIO.MDB", false, false), 0);
    a.nTipEleSel = 5;
    a.sTipoDato = a.oBaseDatos->TipoDato();
    modPrincipal::AplicarAspectoComunidad();
    QFile ini(a.sFicheroIni);
    ASSERT_TRUE(ini.open(QIODevice::Append));
    // Two attempts and the entry are appended to the demo's settings file.
    ini.write("\r\n[SERVIDOR]\r\nAttemptsNumber=2\r\n[MODEM]\r\nDialUpConnection=Central\r\n");
    ini.close();
    auto doble = std::make_shared<MarcadoPrueba>();
    platform::SetDialUp(doble);
    // Pauses do nothing here, since this test neither checks them nor moves a clock.
    platform::FijarPausa([](std::chrono::milliseconds) {});
    MarcadoPrueba::Intento captura = MarcadoPrueba::Falla(678);
    // An extra state 3 notice is put at position 2 of the second attempt's notices, so that the
    // Msg(358) line appears there.
    captura.avisos.insert(captura.avisos.begin() + 2, {3, 0, 1});
    doble->guion = {MarcadoPrueba::Falla(676), captura};

    QImage imagen;
    FPVTransmissionStatus& v = FPVTransmissionStatus::Instancia();
    QObject::connect(v.txtStatus, &QPlainTextEdit::textChanged, [&] {
        // Only the first time that line ends the box is grabbed.
        if (imagen.isNull() && v.txtStatus->toPlainText().endsWith(Msg(358) + "\n")) imagen = v.grab().toImage();
    });
    EXPECT_FALSE(v.Conectar());
    // The window is closed before the picture is checked and saved.
    CerrarVentanaTransmision();
    ASSERT_FALSE(imagen.isNull());
    EXPECT_EQ(imagen.size(), QSize(1022, 766));
    const QString carpeta = QDir::cleanPath(CarpetaAplicacionConstruida() + "../artefactos") + "/";
    QDir().mkpath(carpeta);
    EXPECT_TRUE(imagen.save(carpeta + "FPVTransmissionStatus-marcado.png"));
}

}  // namespace
