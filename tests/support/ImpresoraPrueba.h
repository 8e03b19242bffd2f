// Printers for the tests of the reports: one that records what reaches it (fonts, texts,
// boxes, pages), a PDF printer that refuses pages or its set-up on demand, and readers of
// the PDF files they leave (pdftotext -bbox, pdfinfo, pdftoppm).
#pragma once

#include "platform/Printer.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

// Records every output; texts are measured at a fixed width per character and a fixed
// height per point.
class ImpresoraRegistro : public platform::Printer {
public:
    struct Texto {
        int documento, pagina;
        double x, y;  // twips
        QString texto;
        QString fuente;
        double puntos;
        bool negrita, cursiva;
        int color;
    };
    struct Caja {
        int documento, pagina;
        double x1, y1, x2, y2;  // twips
        int borde, relleno;
        bool solido;
        int grosor;
        bool llena = false;  // filled in its own colour (borde)
    };
    struct Linea {
        int documento, pagina;
        double x1, y1, x2, y2;
        int color, grosor;
    };
    struct Arco {
        int documento, pagina;
        platform::Arc arco;
        int relleno;
        bool solido;
    };
    struct Imagen {
        int documento, pagina;
        double x, y, ancho, alto;
    };

    // Twips per character of any text in any font.
    double anchoCaracter = 100;
    // The sheet and the device as the set-up reads them.
    int anchoPagina = 11906, altoPagina = 16838;
    int offsetX = 0, offsetY = 0;
    double twipsPorPixel = 1;
    bool enColor = true;
    // The set-up finds no printer.
    bool sinImpresora = false;

    std::vector<Texto> textos;
    std::vector<Caja> cajas;
    std::vector<Linea> lineas;
    std::vector<Arco> arcos;
    std::vector<Imagen> imagenes;
    int documentos = 0;            // documents begun
    int documentosTerminados = 0;  // documents ended
    std::vector<int> paginas;      // pages of each document begun
    QString carpetaPdf;            // as the set-up gave it

    void FollowDefault(const QString& carpeta) override;
    void SetOrientation(int orientacion) override { orientacion_ = orientacion; }
    int Orientation() const override { return orientacion_; }
    int PageWidth() const override { return orientacion_ == Landscape ? altoPagina : anchoPagina; }
    int PageHeight() const override { return orientacion_ == Landscape ? anchoPagina : altoPagina; }
    int PhysicalOffsetX() const override { return offsetX; }
    int PhysicalOffsetY() const override { return offsetY; }
    double TwipsPerPixelX() const override { return twipsPorPixel; }
    double TwipsPerPixelY() const override { return twipsPorPixel; }
    bool ColourDevice() const override { return enColor; }

    double TextWidth(const QString& texto) override { return texto.size() * anchoCaracter; }
    double TextHeight(const QString&) override { return FontSize() * 20; }
    void PaintPicture(const QImage& imagen, double x, double y, double ancho, double alto) override;
    void NewPage() override;
    void EndDoc() override;
    bool InDocument() const override { return abierto_; }
    int Page() const override { return abierto_ ? pagina_ + (pendiente_ ? 1 : 0) : 0; }

    // The texts of one page of the last document, in the order printed.
    std::vector<Texto> TextosDePagina(int pagina) const;
    const Texto* Buscar(const QString& texto, int pagina = 0) const;
    // The first text that begins with the prefix (a text cut to its cell).
    const Texto* Empieza(const QString& prefijo, int pagina = 0) const;

protected:
    void PaintText(double x, double y, const QString& texto) override;
    void PaintBox(double x1, double y1, double x2, double y2, int colorBorde) override;
    void PaintFilledBox(double x1, double y1, double x2, double y2, int color) override;
    void PaintLine(double x1, double y1, double x2, double y2, int color) override;
    void PaintCircle(const platform::Arc& arco) override;
    QPainter* Painter() override { return nullptr; }
    QPaintDevice* Device() override { return nullptr; }
    double TwipsPerPixel() const override { return 1; }

private:
    void Salida();
    int orientacion_ = Portrait;
    bool abierto_ = false;
    bool pendiente_ = false;
    int pagina_ = 0;
};

// The real printer writing PDF files into a folder, whatever the settings say; it can
// refuse its set-up, or the output to a page from a given one on.
class ImpresoraPdfPrueba : public platform::QtPrinter {
public:
    explicit ImpresoraPdfPrueba(const QString& carpeta) : carpeta_(carpeta) {}

    bool fallarAlPreparar = false;
    // From this page on (0: never), after letting `saltar` outputs through, the next `veces`
    // outputs are refused (-1: all of them).
    int fallarDesdePagina = 0;
    int saltar = 0;
    int veces = -1;
    int fallos = 0;

    void FollowDefault(const QString&) override;

protected:
    void BeforeOutput(int pagina) override;

private:
    QString carpeta_;
};

// Installs a printer as the system printer for the life of the object.
template <class T>
class ImpresoraInstalada {
public:
    template <class... A>
    explicit ImpresoraInstalada(A&&... args) {
        auto p = std::make_unique<T>(std::forward<A>(args)...);
        impresora_ = p.get();
        platform::SetSystemPrinter(std::move(p));
    }
    ~ImpresoraInstalada() { platform::SetSystemPrinter(nullptr); }
    T* operator->() const { return impresora_; }
    T& operator*() const { return *impresora_; }

private:
    T* impresora_;
};

// A word of a PDF page as pdftotext places it, in centimetres from the top-left corner.
struct PalabraPdf {
    int pagina;
    double x1, y1, x2, y2;
    QString texto;
};

namespace pdf {

constexpr double kPuntosPorCentimetro = 72 / 2.54;

int Paginas(const QString& fichero);
// Width and height of the first page, in points.
QSizeF TamanoPagina(const QString& fichero);
std::vector<PalabraPdf> Palabras(const QString& fichero);
// The words of a page whose top is at y (within 0.05 cm), joined by blanks, left to right.
QString Linea(const std::vector<PalabraPdf>& palabras, int pagina, double y);
// The first word of that text (on that page, or any when 0).
const PalabraPdf* Buscar(const std::vector<PalabraPdf>& palabras, const QString& texto, int pagina = 0);
// A page drawn at that resolution.
QImage Imagen(const QString& fichero, int pagina, int ppp);
// The PDF files of a folder, oldest name first.
QStringList Ficheros(const QString& carpeta);

}  // namespace pdf
