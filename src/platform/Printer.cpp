/*
 * Prints through Qt on an A4 sheet with no margins, sent either to the default printer or to a PDF
 * file with a fresh name in a folder. A document begins only when Painter is first asked for.
 * NewPage merely marks a page as pending, and the next Painter call starts it, so a trailing empty
 * page never comes out. EndDoc finishes the document. SystemPrinter returns one replaceable
 * instance, which registered seams reset.
 */
#include "platform/Printer.h"

#include "platform/Costuras.h"
#include "platform/Sistema.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

namespace platform {

PrinterError::PrinterError(const QString& descripcion)
    : std::runtime_error(descripcion.toStdString()), descripcion_(descripcion) {}

namespace {

// The registered seam empties the installed printer, and the next SystemPrinter call then builds a
// QtPrinter again.
std::unique_ptr<Printer>& Instalada() {
    static std::unique_ptr<Printer> impresora;
    static const bool registrada = (RegistrarCostura([] { impresora.reset(); }), true);
    (void)registrada;
    return impresora;
}

// The next free name for a document in the folder.
QString NombreDocumento(const QString& carpeta) {
    const QString base = QDir(carpeta).filePath(Ahora().toString(QStringLiteral("'Informe_'yyyyMMdd_HHmmss")));
    QString ruta = base + ".pdf";
    // When "Informe_<stamp>.pdf" already exists, the numbers 2, 3 and so on are tried in turn, as
    // in "Informe_<stamp>_2.pdf", until a free name is found.
    for (int n = 2; QFileInfo::exists(ruta); ++n) ruta = QStringLiteral("%1_%2.pdf").arg(base).arg(n);
    return ruta;
}

}  // namespace

Printer& SystemPrinter() {
    auto& p = Instalada();
    if (!p) p = std::make_unique<QtPrinter>();
    return *p;
}

void SetSystemPrinter(std::unique_ptr<Printer> impresora) { Instalada() = std::move(impresora); }

QtPrinter::QtPrinter() : impresora_(std::make_unique<QPrinter>(QPrinter::HighResolution)) { Configurar(); }

QtPrinter::~QtPrinter() {
    if (pintor_) pintor_->end();
}

// With full page on and zero margins, painter coordinates start at the sheet's corner, which
// matches the zero physical offsets.
void QtPrinter::Configurar() {
    impresora_->setResolution(kPuntosPorPulgada);
    impresora_->setFullPage(true);
    impresora_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                          orientacion_ == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0)));
}

// Any open document is ended first. The new QPrinter replaces the old one only after its checks
// pass, so a thrown PrinterError leaves the previous printer in place.
void QtPrinter::FollowDefault(const QString& carpetaPdf) {
    if (pintor_) EndDoc();
    auto nueva = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (carpetaPdf.isEmpty()) {
        const QPrinterInfo predeterminada = QPrinterInfo::defaultPrinter();
        if (predeterminada.isNull()) throw PrinterError(QStringLiteral("No hay ninguna impresora predeterminada."));
        nueva->setPrinterName(predeterminada.printerName());
        nueva->setOutputFormat(QPrinter::NativeFormat);
    } else {
        if (!QDir().mkpath(carpetaPdf))
            throw PrinterError(QStringLiteral("No se puede crear la carpeta %1.").arg(carpetaPdf));
        nueva->setOutputFormat(QPrinter::PdfFormat);
    }
    impresora_ = std::move(nueva);
    carpetaPdf_ = carpetaPdf;
    Configurar();
}

void QtPrinter::SetOrientation(int orientacion) {
    // Any value other than Landscape is treated as Portrait.
    orientacion_ = orientacion == Landscape ? Landscape : Portrait;
    // A document keeps the orientation it began with; the next one takes the new one.
    if (!pintor_)
        impresora_->setPageOrientation(orientacion_ == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int QtPrinter::PageWidth() const {
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const double lado = orientacion_ == Landscape ? mm.height() : mm.width();
    // Page sizes are in twips (1440 per inch). A4's 210 mm gives 210 / 25.4 * 1440 = 11905.5,
    // which rounds to 11906, and its 297 mm gives 16838.
    return int(std::lround(lado / 25.4 * 1440));
}

int QtPrinter::PageHeight() const {
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    const double lado = orientacion_ == Landscape ? mm.width() : mm.height();
    return int(std::lround(lado / 25.4 * 1440));
}

// The whole sheet is addressable: the origin is its corner.
int QtPrinter::PhysicalOffsetX() const { return 0; }
int QtPrinter::PhysicalOffsetY() const { return 0; }

bool QtPrinter::ColourDevice() const { return impresora_->colorMode() == QPrinter::Color; }

void QtPrinter::Abrir() {
    if (!carpetaPdf_.isEmpty()) {
        // Each PDF document gets its own file name when it begins.
        fichero_ = NombreDocumento(carpetaPdf_);
        impresora_->setOutputFileName(fichero_);
    } else {
        fichero_.clear();
    }
    auto pintor = std::make_unique<QPainter>();
    if (!pintor->begin(impresora_.get())) throw PrinterError(QStringLiteral("La impresora no admite el documento."));
    pintor->setRenderHint(QPainter::Antialiasing, false);
    pintor_ = std::move(pintor);
    PainterChanged();
    pagina_ = 1;
    paginaPendiente_ = false;
}

// Starts the document on the first call. Otherwise it turns a pending page into a real new page,
// or stays on the current page. BeforeOutput receives the number of the page about to be drawn on.
QPainter* QtPrinter::Painter() {
    if (!pintor_) {
        BeforeOutput(1);
        Abrir();
    } else if (paginaPendiente_) {
        BeforeOutput(pagina_ + 1);
        if (!impresora_->newPage()) throw PrinterError(QStringLiteral("La impresora no admite una página nueva."));
        ++pagina_;
        paginaPendiente_ = false;
    } else {
        BeforeOutput(pagina_);
    }
    return pintor_.get();
}

QPaintDevice* QtPrinter::Device() { return impresora_.get(); }

void QtPrinter::PaintPicture(const QImage& imagen, double x, double y, double ancho, double alto) {
    QPainter* p = Painter();
    // Positions and sizes arrive in twips and are divided by twips per pixel to reach device
    // units.
    const double tpp = TwipsPerPixel();
    p->drawImage(QRectF(x / tpp, y / tpp, ancho / tpp, alto / tpp), imagen);
}

void QtPrinter::NewPage() {
    // With no document open, one is begun first, so that the page being left exists.
    if (!pintor_) Painter();
    paginaPendiente_ = true;
    SetCurrentX(0);
    SetCurrentY(0);
}

void QtPrinter::EndDoc() {
    if (!pintor_) return;
    // A page begun and left empty does not come out.
    paginaPendiente_ = false;
    // Clearing the page count here keeps a failed end from leaving a stale count behind.
    pagina_ = 0;
    const bool bien = pintor_->end();
    pintor_.reset();
    SetCurrentX(0);
    SetCurrentY(0);
    if (!bien) throw PrinterError(QStringLiteral("La impresora no ha terminado el documento."));
}

}  // namespace platform
