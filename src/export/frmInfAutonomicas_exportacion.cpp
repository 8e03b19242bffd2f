// The reports screen's export: the question, the workbook of the ticked municipalities, and
// its delivery, a copy into the chosen folder or a recording on CD.
#include "export/GrabacionCD.h"
#include "export/frmInfAutonomicas.h"
#include "export/frmSelectFolderCopy.h"
#include "export/modExcel.h"
#include "platform/BinaryFile.h"
#include "platform/Cd.h"
#include "platform/Ficheros.h"
#include "platform/NumerosError.h"
#include "platform/Volumes.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>

#include <cerrno>
#include <functional>
#include <unistd.h>

using modFunciones::MostrarMensaje;

namespace {

// The screen disabled for as long as the click runs, enabled and shown again on every way out.
class ClickEnCurso {
public:
    explicit ClickEnCurso(QWidget* pantalla) : pantalla_(pantalla) { pantalla_->setEnabled(false); }
    ~ClickEnCurso() {
        pantalla_->setEnabled(true);
        if (!pantalla_->isVisible()) pantalla_->show();
    }
    ClickEnCurso(const ClickEnCurso&) = delete;
    ClickEnCurso& operator=(const ClickEnCurso&) = delete;

private:
    QWidget* pantalla_;
};

// A whole copy of the file, or none: the copy is written beside its place and renamed.
void CopiarFichero(const QString& origen, const QString& destino) {
    int numero = 0;
    QString causa;
    if (!platform::CopiarFichero(origen, destino, &numero, &causa))
        throw platform::FileError(platform::FileErrorOf(numero).number(), causa);
}

void BorrarFichero(const QString& ruta) {
    if (::unlink(QFile::encodeName(ruta).constData()) != 0 && errno != ENOENT) throw platform::FileErrorOf(errno);
}

// Runs one step of the delivery. While permission is denied the user may try again or give
// up; any other failure is shown. False when the step was not done.
bool PasoDeEntrega(const std::function<void()>& paso) {
    for (;;) {
        try {
            paso();
            return true;
        } catch (const platform::FileError& e) {
            if (e.number() == platform::errores::kPermisoDenegado) {
                if (MostrarMensaje(Msg(507), Msg(542), Msg(613) + QLatin1Char(' ') + Msg(159) + QLatin1Char('.'),
                                   QString(), modFunciones::kAceptarCancelar, modFunciones::kIconoAviso))
                    continue;
                return false;
            }
            MostrarMensaje(Msg(507), Msg(544) + QLatin1Char(' ') + QString::number(e.number()), e.description(),
                           QString(), modFunciones::kSoloAceptar, modFunciones::kIconoAviso);
            return false;
        }
    }
}

// Two folders are one only when both exist and lead to the same place.
bool MismaCarpeta(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The workbook into the chosen folder; the data folder keeps it only when it is that folder
// or the copy was not made whole.
bool EntregarEnCarpeta() {
    EstadoAplicacion& a = App();
    if (!a.sRutaExportacion.endsWith('/')) a.sRutaExportacion += '/';
    if (MismaCarpeta(a.sRutaExportacion, a.sRutaDatos)) return true;
    const QString origen = a.sRutaDatos + a.sFicheroExportacion;
    if (!PasoDeEntrega([&] { CopiarFichero(origen, a.sRutaExportacion + a.sFicheroExportacion); })) return false;
    return PasoDeEntrega([&] { BorrarFichero(origen); });
}

// The recorder as the drive list shows it.
QString NombreGrabadora(const QString& direccion, const QStringList& grabadoras) {
    for (const frmSelectFolderCopy::Unidad& u :
         frmSelectFolderCopy::DameUnidades(platform::Volumes().Volumes(App().sRutaRaiz), grabadoras))
        if (u.grabadora && u.direccion == direccion) return frmSelectFolderCopy::TextoUnidad(u);
    return direccion;
}

}  // namespace

void frmInfAutonomicas::cmdExportar_Click() {
    if (lstMunicipios->count() == 0) return;
    QStringList codigos;
    for (int i = 0; i < lstMunicipios->count(); ++i) {
        const QListWidgetItem* item = lstMunicipios->item(i);
        if (item->checkState() == Qt::Checked) codigos << QString::number(item->data(Qt::UserRole).toInt());
    }
    ClickEnCurso enCurso(this);
    if (!MostrarMensaje(Msg(507), Msg(515), QString(), QString(), modFunciones::kAceptarCancelar,
                        modFunciones::kIconoExito))
        return;
    if (!modExcel::ExportarDatosEscrutinio(codigos.join(','))) return;
    const bool bEntregado =
        App().nTipoUnidadExportacion == platform::kUnidadOptica ? EntregarEnCD() : EntregarEnCarpeta();
    if (bEntregado)
        MostrarMensaje(Msg(507), Msg(516), QString(), QString(), modFunciones::kSoloAceptar, modFunciones::kIconoExito);
}

bool frmInfAutonomicas::EntregarEnCD() {
    EstadoAplicacion& a = App();
    // The check has shown what is missing; the workbook stays in the data folder.
    if (!modFunciones::ComprobarGrabadoraCD()) return false;
    QStringList grabadoras = modFL::DameUnidadesGrabadoras(0);
    if (grabadoras.size() - 1 < 1) {
        MostrarMensaje(Msg(125), Msg(310), QString(), QString(), modFunciones::kSoloAceptar, modFunciones::kIconoError);
        return false;
    }
    grabadoras.removeLast();
    a.sUnidadGrabadora = grabadoras.first();
    try {
        platform::Cd().OpenDrive(a.sUnidadGrabadora);
    } catch (const platform::CdError&) {
        // The recording opens the drive again and reports what fails.
    }
    const QString sUnidad = NombreGrabadora(a.sUnidadGrabadora, grabadoras);
    for (;;) {
        if (!MostrarMensaje(QString(), Msg(309) + QLatin1Char(' ') + sUnidad, QString(), QString(),
                            modFunciones::kAceptarCancelar, modFunciones::kIconoPregunta))
            return false;
        if (modGrabacionCD::GrabarCDExportacion(this)) return true;
    }
}
