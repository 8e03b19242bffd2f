// The system printer: A4 sheets printed whole (the origin is the sheet's corner, so the
// physical offsets are 0), on the system's default printer or, when the program names a
// folder, as one PDF file per document. A document opens with its first output and ends
// with EndDoc; a page begun with NewPage comes out only once something is drawn on it.
#pragma once

#include "platform/DrawingTarget.h"

#include <QImage>
#include <QString>

#include <memory>
#include <stdexcept>

class QPrinter;

namespace platform {

// A page or document the printer refuses. Number 482 as the reports know it.
class PrinterError : public std::runtime_error {
public:
    static constexpr int kNumero = 482;
    explicit PrinterError(const QString& descripcion);
    int numero() const { return kNumero; }
    const QString& descripcion() const { return descripcion_; }

private:
    QString descripcion_;
};

class Printer : public DrawingTarget {
public:
    enum Orientation { Portrait = 1, Landscape = 2 };

    // Follows the system's default printer, or, with a folder, writes every document as a
    // PDF file there. Throws PrinterError when there is no printer to follow.
    virtual void FollowDefault(const QString& carpetaPdf) = 0;
    virtual void SetOrientation(int orientacion) = 0;
    virtual int Orientation() const = 0;
    // Text over shaded bands leaves them visible. Qt never paints a text's background; the
    // setting is kept for whoever asks.
    void SetFontTransparent(bool transparente) { transparente_ = transparente; }
    bool FontTransparent() const { return transparente_; }

    // The sheet in twips, as the orientation lays it.
    virtual int PageWidth() const = 0;
    virtual int PageHeight() const = 0;
    // The unprintable margin, in device pixels, and the size of a device pixel in twips.
    virtual int PhysicalOffsetX() const = 0;
    virtual int PhysicalOffsetY() const = 0;
    virtual double TwipsPerPixelX() const = 0;
    virtual double TwipsPerPixelY() const = 0;
    // Whether the device prints in colour.
    virtual bool ColourDevice() const = 0;

    // Draws a picture into a rectangle (twips).
    virtual void PaintPicture(const QImage& imagen, double x, double y, double ancho, double alto) = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // Whether a document is open, and the number of the page the next output goes to
    // (0 outside a document).
    virtual bool InDocument() const = 0;
    virtual int Page() const = 0;

    double TwipsToPixelsX(double twips) override { return twips / TwipsPerPixelX(); }
    double TwipsToPixelsY(double twips) override { return twips / TwipsPerPixelY(); }

    bool IsPrinter() const override { return true; }

private:
    bool transparente_ = false;
};

// The printer the reports print on; tests install another (nullptr: the real one again).
Printer& SystemPrinter();
void SetSystemPrinter(std::unique_ptr<Printer> impresora);

// The real printer over QPrinter.
class QtPrinter : public Printer {
public:
    QtPrinter();
    ~QtPrinter() override;

    void FollowDefault(const QString& carpetaPdf) override;
    void SetOrientation(int orientacion) override;
    int Orientation() const override { return orientacion_; }
    int PageWidth() const override;
    int PageHeight() const override;
    int PhysicalOffsetX() const override;
    int PhysicalOffsetY() const override;
    double TwipsPerPixelX() const override { return TwipsPerPixel(); }
    double TwipsPerPixelY() const override { return TwipsPerPixel(); }
    bool ColourDevice() const override;

    void PaintPicture(const QImage& imagen, double x, double y, double ancho, double alto) override;
    void NewPage() override;
    void EndDoc() override;
    bool InDocument() const override { return pintor_ != nullptr; }
    int Page() const override { return pintor_ ? pagina_ + (paginaPendiente_ ? 1 : 0) : 0; }

    // The PDF file of the document in progress or of the last one ended; empty on a printer.
    const QString& DocumentFile() const { return fichero_; }

    static constexpr int kPuntosPorPulgada = 600;

protected:
    QPainter* Painter() override;
    QPaintDevice* Device() override;
    double TwipsPerPixel() const override { return 1440.0 / kPuntosPorPulgada; }

    // Called before every output to the sheet, with the page it goes to; a test printer
    // throws PrinterError here to refuse it.
    virtual void BeforeOutput(int pagina) { (void)pagina; }

private:
    void Abrir();
    void Configurar();

    std::unique_ptr<QPrinter> impresora_;
    std::unique_ptr<QPainter> pintor_;
    QString carpetaPdf_;
    QString fichero_;
    int orientacion_ = Portrait;
    int pagina_ = 0;
    bool paginaPendiente_ = false;
};

}  // namespace platform
