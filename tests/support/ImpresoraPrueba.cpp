/*
 * Provides two test printers and helpers that inspect PDF files. ImpresoraRegistro records each
 * drawing call into per-kind lists tagged with document and page. It opens a document lazily on
 * the first output and starts a new page only when something is drawn after NewPage.
 * ImpresoraPdfPrueba prints through the real QtPrinter into its own folder and can be told to fail
 * at preparation or on given pages. The pdf functions run pdfinfo, pdftotext and pdftoppm on the
 * files produced and parse their output, with word boxes in centimetres.
 */
#include "support/ImpresoraPrueba.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <stdexcept>

void ImpresoraRegistro::FollowDefault(const QString& carpeta) {
    // With sinImpresora set nothing changes, not even an open document.
    if (sinImpresora) throw platform::PrinterError(QStringLiteral("sin impresora"));
    // Following a printer ends any open document, so the next output starts a new one.
    if (abierto_) EndDoc();
    carpetaPdf = carpeta;
}

// Every output call comes through here first, and it is the only place where documents and pages
// are counted.
void ImpresoraRegistro::Salida() {
    if (!abierto_) {
        abierto_ = true;
        ++documentos;
        // Each document adds one entry to paginas holding its page count, starting at 1.
        paginas.push_back(1);
        pagina_ = 1;
        pendiente_ = false;
    } else if (pendiente_) {
        ++pagina_;
        ++paginas.back();
        pendiente_ = false;
    }
}

void ImpresoraRegistro::PaintText(double x, double y, const QString& texto) {
    Salida();
    // An empty text still opens the document or page but leaves no entry.
    if (!texto.isEmpty())
        textos.push_back(
            {documentos, pagina_, x, y, texto, FontName(), FontSize(), FontBold(), FontItalic(), ForeColor()});
}

void ImpresoraRegistro::PaintBox(double x1, double y1, double x2, double y2, int colorBorde) {
    Salida();
    cajas.push_back({documentos, pagina_, x1, y1, x2, y2, colorBorde, FillColor(), FillSolid(), DrawWidth()});
}

void ImpresoraRegistro::PaintFilledBox(double x1, double y1, double x2, double y2, int color) {
    Salida();
    // The box's own colour is both its outline and its fill, solid, whatever the current fill
    // state.
    cajas.push_back({documentos, pagina_, x1, y1, x2, y2, color, color, true, DrawWidth(), true});
}

void ImpresoraRegistro::PaintLine(double x1, double y1, double x2, double y2, int color) {
    Salida();
    lineas.push_back({documentos, pagina_, x1, y1, x2, y2, color, DrawWidth()});
}

void ImpresoraRegistro::PaintCircle(const platform::Arc& arco) {
    Salida();
    arcos.push_back({documentos, pagina_, arco, FillColor(), FillSolid()});
}

void ImpresoraRegistro::PaintPicture(const QImage&, double x, double y, double ancho, double alto) {
    Salida();
    imagenes.push_back({documentos, pagina_, x, y, ancho, alto});
}

void ImpresoraRegistro::NewPage() {
    // A NewPage before any output opens the document first. Page 1 then exists and the next output
    // lands on page 2.
    if (!abierto_) Salida();
    pendiente_ = true;
    SetCurrentX(0);
    SetCurrentY(0);
}

void ImpresoraRegistro::EndDoc() {
    if (!abierto_) return;
    abierto_ = false;
    pendiente_ = false;
    // A pagina_ of 0 means no page is open until the next output.
    pagina_ = 0;
    ++documentosTerminados;
}

std::vector<ImpresoraRegistro::Texto> ImpresoraRegistro::TextosDePagina(int pagina) const {
    std::vector<Texto> r;
    // Only the last document opened is searched, since documentos counts the documents.
    for (const Texto& t : textos)
        if (t.documento == documentos && t.pagina == pagina) r.push_back(t);
    return r;
}

const ImpresoraRegistro::Texto* ImpresoraRegistro::Buscar(const QString& texto, int pagina) const {
    for (const Texto& t : textos)
        if (t.texto == texto && (pagina == 0 || t.pagina == pagina)) return &t;
    return nullptr;
}

const ImpresoraRegistro::Texto* ImpresoraRegistro::Empieza(const QString& prefijo, int pagina) const {
    for (const Texto& t : textos)
        if (t.texto.startsWith(prefijo) && (pagina == 0 || t.pagina == pagina)) return &t;
    return nullptr;
}

void ImpresoraPdfPrueba::FollowDefault(const QString&) {
    // The failure is raised before the real printer is touched. The folder passed in is ignored in
    // favour of carpeta_.
    if (fallarAlPreparar) throw platform::PrinterError(QStringLiteral("sin impresora"));
    QtPrinter::FollowDefault(carpeta_);
}

void ImpresoraPdfPrueba::BeforeOutput(int pagina) {
    // Nothing fails when fallarDesdePagina is 0, on pages before it, or once veces has reached 0.
    // A negative veces never runs out.
    if (fallarDesdePagina == 0 || pagina < fallarDesdePagina || veces == 0) return;
    // First, saltar pages at or past the threshold are let through. With fallarDesdePagina 2 and
    // saltar 1, page 2 prints and page 3 fails.
    if (saltar > 0) {
        --saltar;
        return;
    }
    if (veces > 0) --veces;
    ++fallos;
    throw platform::PrinterError(QStringLiteral("página rechazada"));
}

namespace pdf {

namespace {

QByteArray Ejecutar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    // A timeout, a crash or a nonzero exit becomes an exception carrying the command line and its
    // stderr.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("falla " + programa + " " + argumentos.join(' ')).toStdString() + ": " +
                                 p.readAllStandardError().toStdString());
    return p.readAllStandardOutput();
}

}  // namespace

int Paginas(const QString& fichero) {
    const QString salida = QString::fromUtf8(Ejecutar(QStringLiteral("pdfinfo"), {fichero}));
    static const QRegularExpression re(QStringLiteral(R"(^Pages:\s+(\d+))"), QRegularExpression::MultilineOption);
    const auto m = re.match(salida);
    // Returns -1 when the output has no page count line.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QSizeF TamanoPagina(const QString& fichero) {
    const QString salida = QString::fromUtf8(Ejecutar(QStringLiteral("pdfinfo"), {fichero}));
    static const QRegularExpression re(QStringLiteral(R"(^Page size:\s+([\d.]+) x ([\d.]+) pts)"),
                                       QRegularExpression::MultilineOption);
    const auto m = re.match(salida);
    // The size is in points as reported for the first page. An empty QSizeF is returned when the
    // line is missing.
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

std::vector<PalabraPdf> Palabras(const QString& fichero) {
    const QString html = QString::fromUtf8(Ejecutar(QStringLiteral("pdftotext"), {"-bbox", fichero, "-"}));
    static const QRegularExpression palabra(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PalabraPdf> r;
    // Splitting on the page tag leaves the text before the first page at index 0, so index p holds
    // page p, counting from 1.
    const QStringList paginas = html.split(QStringLiteral("<page "));
    for (int p = 1; p < paginas.size(); ++p) {
        auto it = palabra.globalMatch(paginas.at(p));
        while (it.hasNext()) {
            const auto m = it.next();
            QString texto = m.captured(5);
            // Turns the XML entities in the word back into characters.
            texto.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&apos;"), QStringLiteral("'"));
            // Each coordinate is divided by kPuntosPorCentimetro, so the word box is in
            // centimetres.
            r.push_back({p, m.captured(1).toDouble() / kPuntosPorCentimetro,
                         m.captured(2).toDouble() / kPuntosPorCentimetro,
                         m.captured(3).toDouble() / kPuntosPorCentimetro,
                         m.captured(4).toDouble() / kPuntosPorCentimetro, texto});
        }
    }
    return r;
}

QString Linea(const std::vector<PalabraPdf>& palabras, int pagina, double y) {
    std::vector<const PalabraPdf*> linea;
    for (const PalabraPdf& p : palabras)
        if (p.pagina == pagina && std::abs(p.y1 - y) < 0.05) linea.push_back(&p);
    std::sort(linea.begin(), linea.end(), [](const PalabraPdf* a, const PalabraPdf* b) { return a->x1 < b->x1; });
    QStringList textos;
    for (const PalabraPdf* p : linea) textos << p->texto;
    return textos.join(' ');
}

const PalabraPdf* Buscar(const std::vector<PalabraPdf>& palabras, const QString& texto, int pagina) {
    for (const PalabraPdf& p : palabras)
        if (p.texto == texto && (pagina == 0 || p.pagina == pagina)) return &p;
    return nullptr;
}

QImage Imagen(const QString& fichero, int pagina, int ppp) {
    // Renders only the given page, at ppp dots per inch, as PNG on stdout.
    const QByteArray png = Ejecutar(
        QStringLiteral("pdftoppm"),
        {"-png", "-r", QString::number(ppp), "-f", QString::number(pagina), "-l", QString::number(pagina), fichero});
    // A PNG that fails to decode gives a null QImage.
    return QImage::fromData(png, "PNG");
}

QStringList Ficheros(const QString& carpeta) {
    QStringList r;
    // Returns the full paths of the folder's PDF files, sorted by name.
    for (const QString& f : QDir(carpeta).entryList({"*.pdf"}, QDir::Files, QDir::Name)) r << QDir(carpeta).filePath(f);
    return r;
}

}  // namespace pdf
