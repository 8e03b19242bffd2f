// The printer's set-up, the top of every page and what the report procedures share.
#include "reports/modInformes.h"

#include "database/clsBaseDatos.h"
#include "graphics/CajaMensaje.h"
#include "platform/NumerosError.h"
#include "platform/Printer.h"
#include "reports/Internos.h"
#include "reports/maquetacion/modFuncionesInformes.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Ini.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"
#include "shell/servicios/Textos.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <cmath>

using namespace modFuncionesInformes;

namespace informes::interno {

void AvisarErrorInforme() {
    modFunciones::MostrarMensaje(Msg(484), Msg(485), QString(), QString(), modFunciones::kSoloAceptar,
                                 modFunciones::kIconoAviso, 0);
}

void TerminarDocumento() {
    // A printer error while closing is swallowed, so ending the document never throws.
    try {
        Impresora().EndDoc();
    } catch (const platform::PrinterError&) {}
}

platform::Recordset& Filas(const Recordset& rs) {
    // A null recordset throws ErrorInforme with kObjetoNoEstablecido instead of being
    // dereferenced.
    if (!rs)
        throw ErrorInforme(platform::errores::kObjetoNoEstablecido,
                           QStringLiteral("Variable de objeto o bloque With no establecido"));
    return *rs;
}

QString Cifra(const platform::Recordset& rs, const char* campo) {
    // The integer field is grouped in thousands with no decimals.
    return formato::Formatear(double(rs.Int(QLatin1String(campo))), QStringLiteral("#,##0"));
}

// Zero-padded to three digits: 7 gives "007".
QString CodigoMunicipio(int nCodMun) { return QStringLiteral("%1").arg(nCodMun, 3, 10, QChar(u'0')); }

QString LineaPagina(int nPagina) { return Msg(205) + ": " + QString::number(nPagina); }

// Printer twips over 567 give centimetres: 1134 twips is 2 cm.
double AnchoImpreso(const QString& texto) { return Impresora().TextWidth(texto) / kTwipsPorCentimetro; }

// A box with Y1 equal to Y2, both colours 0.
void Regla(float x1, float x2, float y) { DibujarRecuadro(x1, x2, y, y, 0, 0); }

void Fuente(float tamano, bool negrita, bool cursiva) {
    // EstablecerFuente takes italic before bold, hence the swapped order.
    EstablecerFuente(Impresora(), QStringLiteral("Arial"), tamano, cursiva, negrita);
}

void AvanceMunicipio(IProgreso& ventana, const QString& sNombre, int i, int nUltimo) {
    ventana.Paso(sNombre);
    ventana.Elemento(QString());
    // Percentage of the municipalities done, rounded: i = 1 of 3 gives 33.
    ventana.Barra(1, int(std::nearbyint(i * 100.0 / nUltimo)));
    ventana.Ceder();
}

}  // namespace informes::interno

namespace modFuncionesInformes {

namespace {

// The folder the settings file names for PDF documents, or empty for the system printer.
QString CarpetaPdf() {
    const EstadoAplicacion& a = App();
    // With no settings file, the system printer is used.
    if (a.sFicheroIni.isEmpty()) return {};
    const QString valor =
        modFunciones::LeerIni(a.sFicheroIni, QStringLiteral("IMPRESION"), QStringLiteral("CarpetaPDF"));
    // The value "ERROR" or "0" also means the system printer.
    if (valor == QLatin1String("ERROR") || valor == QLatin1String("0")) return {};
    if (QDir::isAbsolutePath(valor) || a.sRutaRaiz.isEmpty()) return valor;
    // A relative folder is resolved against sRutaRaiz.
    return QDir(a.sRutaRaiz).filePath(valor);
}

}  // namespace

bool InicializarImpresora(int nOrientacion) {
    EstadoAplicacion& a = App();
    try {
        platform::Printer& imp = Impresora();
        imp.FollowDefault(CarpetaPdf());
        imp.SetOrientation(nOrientacion);
        imp.SetFontTransparent(true);
        imp.SetDrawWidth(4);
        // Printing sets the document open before its fill, offsets and page size are read.
        imp.Print(QString());  // opens the document and its first page
        imp.SetFillSolid(true);
        imp.Print(QStringLiteral(" "));
        a.nFactorEscalaX = 1;
        a.nFactorEscalaY = 1;
        // Offsets are read in pixels and kept in twips, rounded.
        a.nOffsetFisicoX = int(std::lround(imp.PhysicalOffsetX() * imp.TwipsPerPixelX()));
        a.nOffsetFisicoY = int(std::lround(imp.PhysicalOffsetY() * imp.TwipsPerPixelY()));
        if (nOrientacion == 1) {
            // Each factor is the page's measure over a fixed measure in twips, the two swapped in
            // landscape: a portrait page 11904 wide has factor 1.
            a.nFactorEscalaX = float(imp.PageWidth()) / 11904;
            a.nFactorEscalaY = float(imp.PageHeight()) / 16836;
        } else {
            a.nFactorEscalaX = float(imp.PageWidth()) / 16836;
            a.nFactorEscalaY = float(imp.PageHeight()) / 11904;
        }
        a.nMargenX = 0;
        a.nMargenY = 0;
        return true;
    } catch (const std::exception&) {
        graficos::MsgBox(Msg(467), Msg(397), true);
        return false;
    }
}

}  // namespace modFuncionesInformes

namespace modInformes {

namespace {

// The logo as last read, so that every page of a document shares one picture.
QImage Logo(const QString& ruta) {
    static QString rutaLeida;
    static QDateTime fechaLeida;
    static QImage logo;
    const QFileInfo info(ruta);
    if (!info.exists())
        throw ErrorInforme(platform::errores::kArchivoNoEncontrado,
                           QStringLiteral("No se ha encontrado el archivo %1").arg(QDir::toNativeSeparators(ruta)));
    // Read again when the path or the file's modification time changes, or when the last read gave
    // no picture.
    if (ruta != rutaLeida || info.lastModified() != fechaLeida || logo.isNull()) {
        logo = QImage(ruta);
        rutaLeida = ruta;
        fechaLeida = info.lastModified();
        // The path and time are kept even when the read fails, but the null picture makes the next
        // call read again.
        if (logo.isNull())
            throw ErrorInforme(platform::errores::kImagenNoValida,
                               QStringLiteral("La imagen %1 no es válida").arg(QDir::toNativeSeparators(ruta)));
    }
    return logo;
}

}  // namespace

void ImprimirCabeceraPagina(bool bVertical) {
    const EstadoAplicacion& a = App();
    platform::Printer& imp = Impresora();
    // Only for Comunidad 4: the logo in a 4.2 by 2.1 cm box at 0.3 cm from the corner, scaled like
    // the page.
    if (a.oBaseDatos->Comunidad == 4) {
        const QImage logo = Logo(a.sRutaImagenes + QStringLiteral("Logo_04.jpg"));
        imp.PaintPicture(logo, XDispositivo(0.3f), YDispositivo(0.3f), 4.2 * kTwipsPorCentimetro * a.nFactorEscalaX,
                         2.1 * kTwipsPorCentimetro * a.nFactorEscalaY);
    }
    EstablecerFuente(imp, QStringLiteral("Arial"), 14, false, false);
    // The election's name, centred across the whole page width, 21 cm in portrait and 29.7 cm in
    // landscape.
    ImprimirTexto(imp, kCentro, 0.5f, 0, bVertical ? 21.0f : 29.7f, modFunciones::DameNombreEleccion(0, 0, 0));
}

}  // namespace modInformes
