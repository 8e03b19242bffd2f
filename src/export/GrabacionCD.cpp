/*
 * Lists CD recorders and records sets of files through the platform CD layer. Grabar builds a
 * MiembrosCD (image plus writer), sets its temp folder, identifiers, speed and switches, and adds
 * each file to the image root. It then hides the calling screen and shows frmDataCDPrg, attached
 * as cd.ventana. During Write, cd receives the writer's events and turns them into status rows and
 * bar moves in that window. The three public recordings differ only in their Grabacion fields. The
 * warning box for missing files can be replaced through FijarCajaAviso.
 */
#include "export/GrabacionCD.h"

#include "datafiles/Formato.h"
#include "export/frmDataCDPrg.h"
#include "graphics/CajaMensaje.h"
#include "graphics/Errores.h"
#include "graphics/XP_ProgressBar.h"
#include "platform/Costuras.h"
#include "platform/UserSettings.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <exception>

using namespace modFunciones;

namespace modFL {

// Each accepted drive overwrites the trailing empty entry and appends a new one, so the list
// always ends empty. Two drives give {"a", "b", ""}, and a failing Drives() gives {""}.
QStringList DameUnidadesGrabadoras(int nTipo) {
    QStringList unidades{QString()};
    platform::CdSystem& cd = platform::Cd();
    QStringList direcciones;
    try {
        direcciones = cd.Drives();
    } catch (const std::exception&) {
        return unidades;
    }
    for (const QString& direccion : direcciones) {
        platform::CdDrive u;
        try {
            u = cd.OpenDrive(direccion);
        } catch (const std::exception&) {
            continue;  // a drive that cannot be asked is left out
        }
        bool queda = false;
        switch (nTipo) {
            case 0: queda = (u.capacidadesA & 1) != 0; break;
            case 1: queda = (u.capacidadesB & 16) != 0; break;
            case 2: queda = true; break;
            default: break;
        }
        if (!queda) continue;
        unidades.back() = direccion;
        unidades << QString();
    }
    return unidades;
}

}  // namespace modFL

namespace modGrabacionCD {

namespace {

std::function<void(const QString&, const QString&)>& CajaSustituta() {
    static std::function<void(const QString&, const QString&)> caja;
    // The static initialiser runs once, so the callback that empties the substitute is handed over
    // only on the first call.
    static const bool registrada = (platform::RegistrarCostura([] { caja = {}; }), true);
    (void)registrada;
    return caja;
}

void CajaAviso(const QString& texto, const QString& titulo) {
    if (CajaSustituta()) {
        CajaSustituta()(texto, titulo);
        return;
    }
    // Without a widget application, as under a core application, no box is shown.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        graficos::MostrarCajaEstandar(QMessageBox::Warning, titulo, texto, QMessageBox::Ok);
}

// The differences between the two recordings.
struct Grabacion {
    QStringList ficheros;
    QString sVolumen;              // the disc's volume label
    bool bDetenerseAlPrimerFallo;  // a missing file ends at once (the workbook)
    int nTitulo;                   // title of the result message
    bool bCerrarVentanaAntes;      // the window goes before the result message
};

// Shows the screen again however the recording ends.
class Ocultacion {
public:
    // Ocultar runs only after the file checks, so the early returns for missing files leave the
    // screen untouched.
    void Ocultar(QWidget* pantalla) {
        pantalla_ = pantalla;
        if (pantalla_) pantalla_->hide();
    }
    ~Ocultacion() { Mostrar(); }
    // Clearing the pointer makes the destructor's call do nothing after an explicit Mostrar.
    void Mostrar() {
        if (pantalla_) pantalla_->show();
        pantalla_ = nullptr;
    }

private:
    QWidget* pantalla_ = nullptr;
};

bool Grabar(QWidget* pantalla, const Grabacion& g) {
    const EstadoAplicacion& a = App();
    // Starts as a start failure, so an exception before Write is reported as a write that could
    // not start.
    int nResultado = platform::kCdFalloInicio;
    std::unique_ptr<frmDataCDPrg> ventana;
    Ocultacion ocultacion;
    try {
        MiembrosCD cd;
        const QString sTemporal = cd.cISOCD->TempFolder();
        // The user setting overrides the temp folder, and the writer's current folder is the
        // default.
        cd.cISOCD->SetTempFolder(platform::ReadUserSetting(QStringLiteral("Velmoran4"), QStringLiteral("DataCD"),
                                                           QStringLiteral("temp"), sTemporal));
        cd.SetVolumeID(g.sVolumen);
        cd.SetSystemID(QStringLiteral("WIN32"));
        cd.SetPublisherID(QStringLiteral("Ferolan"));
        cd.SetAppID(QStringLiteral("Ferolan Grabador de Datos"));

        platform::CdSystem& sistema = platform::Cd();
        // The speed is set on the chosen recorder from the factor of its own speed list.
        sistema.SetSpeed(a.sUnidadGrabadora, -1, DameFactorVelocidad(sistema.Speeds(a.sUnidadGrabadora)));

        cd.SetOnTheFly(true);
        cd.SetFinalize(false);
        cd.SetTestMode(false);
        cd.SetEjectDisk(true);

        bool bFalta = false;
        for (const QString& fichero : g.ficheros) {
            // A file passes only if it exists and the image accepts it. Otherwise the file is
            // named in a message.
            if (MiembrosCD::FileExists(fichero) && cd.cISO->AddFile(fichero, QStringLiteral("/"))) continue;
            MostrarMensaje(Msg(31), Msg(32) + " " + fichero, QString(), QString(), kSoloAceptar, kIconoAviso, 0);
            // For a stopping recording, nothing further is checked and no result message is shown.
            if (g.bDetenerseAlPrimerFallo) return false;
            bFalta = true;
        }
        // An incomplete set of result files could not be restored: nothing is recorded.
        if (bFalta) return false;

        ocultacion.Ocultar(pantalla);
        ventana = std::make_unique<frmDataCDPrg>();
        ventana->show();
        cd.ventana = ventana.get();
        // Paints the window before the blocking write while ignoring the user's input.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        cd.cISOCD->SetImage(*cd.cISO);
        // cd is passed as the event sink, so its handlers run during the write.
        nResultado = cd.cISOCD->Write(a.sUnidadGrabadora, &cd);
    } catch (const std::exception&) {
        // A failure of the layer counts as a write that could not start.
        nResultado = platform::kCdFalloInicio;
    }
    // With bCerrarVentanaAntes the window is gone before the result message. Otherwise it stays
    // behind the message until it is reset below.
    if (g.bCerrarVentanaAntes) ventana.reset();
    const MensajeResultado m = DameMensajeResultado(nResultado);
    MostrarMensaje(Msg(g.nTitulo), m.linea, QString(), QString(), kSoloAceptar, m.icono, 0);
    ocultacion.Mostrar();
    ventana.reset();
    return nResultado == platform::kCdCorrecto;
}

}  // namespace

int DameFactorVelocidad(const QList<int>& velocidades) {
    if (velocidades.isEmpty()) return 0;
    // The division truncates: a list ending in 7056 gives 40.
    return velocidades.last() / 176;
}

MensajeResultado DameMensajeResultado(int nResultado) {
    static const int mensajes[] = {525, 526, 519, 518, 517, 524, 520, 523, 521, 522};
    // Success is tested before the table, so kCdCorrecto never indexes it. Codes 0 to 9 pick a
    // table entry, and any other code shows only "Error ".
    if (nResultado == platform::kCdCorrecto) return {" " + Msg(527), kIconoExito};
    if (nResultado >= 0 && nResultado < 10) return {"Error " + Msg(mensajes[nResultado]), kIconoError};
    return {QStringLiteral("Error "), kIconoError};
}

void RellenarListaFicheros() {
    std::vector<QString>& lista = App().aFicherosDat;
    lista.clear();
    // One entry per element of Ficheros(), taken from its tabla field.
    for (const modCargaDatos::FicheroResultados& f : modCargaDatos::Ficheros()) lista.push_back(QLatin1String(f.tabla));
}

bool GrabarCDExportacion(QWidget* pantalla) {
    const EstadoAplicacion& a = App();
    // One file, volume "ESCRUTINIO", stop at the first missing file, title 125, window kept for
    // the message.
    return Grabar(pantalla, {{a.sRutaDatos + a.sFicheroExportacion}, QStringLiteral("ESCRUTINIO"), true, 125, false});
}

bool GrabarCDDatos(QWidget* pantalla) {
    RellenarListaFicheros();
    const EstadoAplicacion& a = App();
    QStringList ficheros;
    for (const QString& nombre : a.aFicherosDat) ficheros << a.sRutaFicheros + nombre + ".DAT";
    // Every file is checked and each missing one reported before giving up. Title 28, window
    // closed before the message.
    return Grabar(pantalla, {ficheros, QStringLiteral("ESCRUTINIO"), false, 28, true});
}

bool GrabarCDConsulta(QWidget* pantalla, const QStringList& ficheros) {
    return Grabar(pantalla, {ficheros, QStringLiteral("CONESCRUTINIO"), true, 125, false});
}

void InstalarGrabacionCD() {
    // A layer failure reports 0 interfaces.
    FijarBuscadorInterfacesCD([] {
        try {
            return platform::Cd().InitInterfaces();
        } catch (const std::exception&) {
            return 0;
        }
    });
}

void FijarCajaAviso(std::function<void(const QString&, const QString&)> caja) { CajaSustituta() = std::move(caja); }

}  // namespace modGrabacionCD

MiembrosCD::MiembrosCD() : cISO(std::make_unique<platform::CdImage>()), cISOCD(platform::Cd().NewWriter()) {}

MiembrosCD::~MiembrosCD() = default;

bool MiembrosCD::FileExists(const QString& ruta) {
    const QFileInfo info(ruta);
    // Empty paths and folders both give false.
    return !ruta.isEmpty() && info.exists() && !info.isDir();
}

void MiembrosCD::Estado(const QString& texto) {
    // Events are processed even without a window.
    if (ventana) ventana->AnadirEstado(texto);
    // The window repaints; nothing else can be used meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MiembrosCD::Barra(long long maximo, long long valor) {
    if (!ventana) return;
    try {
        XP_ProgressBar* b = ventana->XP_ProgressBar1;
        // A negative maximum, as from StartWriting and ISOStart, keeps the current maximum and
        // sets only the value. The maximum is rewritten only when it differs.
        if (maximo >= 0 && b->Max() != maximo) b->SetMax(static_cast<int32_t>(maximo));
        b->SetValue(static_cast<int32_t>(valor));
    } catch (const graficos::ErrorEjecucion&) {
        // A bar that cannot show the value stays as it was.
    }
}

void MiembrosCD::CheckForFiles() { Estado(Msg(323) + "..."); }

void MiembrosCD::ClosingSession() { Estado(Msg(324) + "..."); }

void MiembrosCD::FilesMissing(const QStringList& nombres) {
    Estado(Msg(325));
    const QString titulo =
        App().sTituloAplicacion.isEmpty() ? QCoreApplication::applicationName() : App().sTituloAplicacion;
    // The names follow on a new line, separated by commas.
    modGrabacionCD::CajaAviso(Msg(528) + ": " + "\r\n" + nombres.join(','), titulo);
}

void MiembrosCD::Finished() { Estado(Msg(326)); }

void MiembrosCD::StartWriting() {
    Estado(Msg(327) + "...");
    if (ventana) Barra(-1, 0);
}

void MiembrosCD::ISOStart() {
    Estado(Msg(328) + "...");
    if (ventana) Barra(-1, 0);
}

void MiembrosCD::ISOProgress(long long maximo, long long valor) { Barra(maximo, valor); }

// Percentages use a fixed maximum of 100.
void MiembrosCD::WriteProgress(int porcentaje) { Barra(100, porcentaje); }
