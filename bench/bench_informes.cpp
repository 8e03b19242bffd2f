// One result sheet per polling station of the Sevilla demo board (2,565 pages) printed to
// PDF through the page-layout services, against the same drawing made straight on a
// QPdfWriter from the same reads of the database. Prints both times and their ratio.
//
//   bench_informes [veces]   (default 3; the two take turns, the best run of each counts)
#include "Medir.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"
#include "reports/modInformes.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Textos.h"

using medir::Mejor;

namespace {

// Runs pdfinfo on the file, waiting up to two minutes, and takes N from its "Pages: N" line. It
// returns -1 when no such line appears in the output.
int Paginas(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(120000);
    const auto m = QRegularExpression(QStringLiteral(R"(Pages:\s+(\d+))")).match(QString::fromUtf8(p.readAll()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Returns the path of the folder's PDF only when there is exactly one. With none or several it
// returns an empty string, so no page count is read from any of them.
QString UnicoPdf(const QString& carpeta) {
    const QStringList f = QDir(carpeta).entryList({"*.pdf"}, QDir::Files);
    return f.size() == 1 ? QDir(carpeta).filePath(f[0]) : QString();
}

// The drawing of the station sheet, straight on a painter at 600 dots per inch.
class HojaDirecta {
public:
    // Keeps only a reference to the painter, so the painter must outlive this object and must stay
    // active while pages are drawn.
    explicit HojaDirecta(QPainter& p) : p_(p) {}

    // Rebuilds the metrics against the painter's device, so widths and ascent come out in device
    // pixels at 600 dpi. Texto measures with these metrics, so each size change must go through
    // here before text is drawn.
    void Fuente(double puntos, bool negrita = false) {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(puntos);
        f.setBold(negrita);
        p_.setFont(f);
        metricas_ = QFontMetricsF(f, p_.device());
    }
    // A text in a cell: left (1), centred (2) or right (3); y is the top of its line.
    void Texto(int alineacion, double y, double x, double ancho, const QString& t) {
        // The width is in device pixels. Centred text adds half the free cell width and
        // right-aligned text adds all of it. For example, a 2 cm cell is 472.4 px, so centred text
        // 100 px wide starts 186.2 px in.
        const double w = metricas_.horizontalAdvance(t);
        double px = Px(x);
        if (alineacion == 2) px += (Px(ancho) - w) / 2;
        if (alineacion == 3) px += Px(ancho) - w;
        // drawText places the baseline at the point, so adding the ascent makes y the top of the
        // line.
        p_.drawText(QPointF(px, Px(y) + metricas_.ascent()), t);
    }
    // The pen is 4 px wide and the fill is the same colour. Equal y values give a horizontal rule;
    // anything else gives a filled rectangle.
    void Caja(double x1, double x2, double y1, double y2, const QColor& c) {
        p_.setPen(QPen(c, 4));
        p_.setBrush(c);
        if (y1 == y2)
            p_.drawLine(QPointF(Px(x1), Px(y1)), QPointF(Px(x2), Px(y2)));
        else
            p_.drawRect(QRectF(QPointF(Px(x1), Px(y1)), QPointF(Px(x2), Px(y2))));
    }

    // Draws the fixed labels and rules first, then reads the station's common data and its
    // candidature rows and writes their values. Positions are in centimetres from the corner of an
    // A4 sheet, 21 cm wide.
    void Pagina(int TIPELE, int DISELE, int CODMUN, int DISMUN, const QString& CODSEC, const QString& CODMES,
                int nPagina) {
        EstadoAplicacion& a = App();
        clsBaseDatos& bd = *a.oBaseDatos;
        Fuente(14);
        Texto(2, 0.5, 0, 21, modFunciones::DameNombreEleccion(0, 0, 0));
        Fuente(8);
        Texto(3, 2.0, 1.4, 18.6, modFunciones::DameNombreTipoDato(a.sTipoDato));
        Texto(3, 2.4, 1.4, 18.6, fecha_);
        Caja(9.5, 20.0, 2.8, 2.8, Qt::black);
        Fuente(12);
        Texto(1, 3.1, 9.5, 10, Msg(147) + ":");
        Fuente(10);
        Texto(1, 3.6, 9.5, 10, Msg(65) + ":");
        Texto(1, 4.1, 9.5, 10, Msg(66) + ":");
        Texto(1, 4.1, 13.5, 5.9, Msg(67) + ":");
        Texto(1, 4.1, 17.5, 2, Msg(68) + ":");
        Fuente(10, true);
        Texto(1, 5.3, 1.9, 5, Msg(286));
        Caja(1.9, 19.5, 5.8, 5.8, Qt::black);
        Fuente(10);
        // The same four rows carry the left and right labels and, further down, the eight figures.
        const double filas[] = {5.9, 6.4, 6.9, 7.4};
        const int izquierda[] = {69, 194, 195, 219}, derecha[] = {221, 220, 80, 79};
        for (int i = 0; i < 4; ++i) Texto(1, filas[i], 1.9, 5, Msg(izquierda[i]));
        for (int i = 0; i < 4; ++i) Texto(1, filas[i], 11.3, 6, Msg(derecha[i]));
        Caja(2.9, 18.5, 9.0, 9.0, Qt::black);
        Fuente(10, true);
        Texto(1, 8.5, 6.4, 4, Msg(71));
        Texto(3, 8.5, 16.5, 1.6, Msg(74));
        Fuente(8);
        Texto(2, 28.0, 1.4, 18.6, Msg(205) + ": " + QString::number(nPagina));

        // All header values and the eight counts below come from this one recordset, except the
        // province name and the municipality name.
        const Recordset rs = bd.DameDatosComunes(0, TIPELE, DISELE, CODMUN, DISMUN, CODSEC, CODMES);
        Fuente(12, true);
        Texto(1, 3.1, 12.7, 7.5, bd.NombreProvincia);
        Fuente(10, true);
        // The municipality code is padded to three digits, so 91 prints as 091.
        Texto(1, 3.6, 11.5, 7.5, QStringLiteral("%1").arg(CODMUN, 3, 10, QChar(u'0')));
        Texto(1, 3.6, 12.4, 7.1, bd.DameNombreMunicipio(CODMUN).trimmed());
        Texto(1, 4.1, 11.5, 7.5, rs->Text("DISMUN").trimmed());
        Texto(1, 4.1, 15.4, 4, rs->Text("CODSEC").trimmed());
        Texto(1, 4.1, 19.3, 2, rs->Text("CODMES").trimmed());
        Fuente(10);
        // Counts 0 to 3 go in the left column at 6.4 cm and counts 4 to 7 in the right one at 15.6
        // cm. Count i sits on row i % 4, beside its label.
        const char* const cifras[] = {"CENELE", "CERTIF", "CERCOR", "VOTTOT", "VOTINT", "VOTELE", "VOTNUL", "VOTBLA"};
        for (int i = 0; i < 8; ++i)
            Texto(3, filas[i % 4], i < 4 ? 6.4 : 15.6, 2, formato::Formatear(double(rs->Int(cifras[i])), "#,##0"));

        const Recordset c = bd.DameDatosCandidaturasEsc(0, TIPELE, DISELE, CODMUN, DISMUN, CODSEC, CODMES, 0,
                                                        bd.DameTipoMunicipio(CODMUN), 0);
        int fila = 0;
        for (; !c->EOF_(); c->MoveNext(), ++fila) {
            Fuente(8.5);
            // Rows are 0.4 cm apart from 9.2 cm. Even rows get a grey band from 0.05 cm above the
            // line top to 0.35 cm below it. For example, row 2 is at 10.0 cm with its band from
            // 9.95 to 10.35 cm.
            const double y = 9.2 + 0.4 * fila;
            if (fila % 2 == 0) Caja(2.9, 18.5, y - 0.05, y + 0.35, QColor(235, 235, 235));
            Texto(1, y, 2.9, 14, c->Text("NOMBRE").trimmed());
            Texto(3, y, 16.75, 1.6, formato::Formatear(double(c->Int("VOTPAR")), "#,##0"));
        }
    }

private:
    // Converts centimetres to pixels at 600 dpi. For example, 2.54 cm is 600 px and the 21 cm page
    // width is about 4960.6 px.
    double Px(double cm) const { return cm / 2.54 * 600; }
    QPainter& p_;
    // These are metrics of a default font with no device until the first call to Fuente.
    QFontMetricsF metricas_{QFont()};
    // A fixed text, not read from the database.
    const QString fecha_ = QStringLiteral("Lunes, 3 de Diciembre de 2018 (09:30)");
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // A zero, negative or non-numeric argument still gives one run.
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // Builds a temporary tree with Datos and pdf folders and a writable copy of the empty template
    // database in Datos.
    QTemporaryDir dir;
    const QString raiz = dir.path() + "/";
    QDir().mkpath(raiz + "Datos");
    QDir().mkpath(raiz + "pdf");
    QFile::copy(ESCRUTINIO_PLANTILLA, raiz + "Datos/ESCRUTINIO.MDB");
    QFile::setPermissions(raiz + "Datos/ESCRUTINIO.MDB", QFile::ReadOwner | QFile::WriteOwner);
    {
        QFile ini(raiz + "Quelmar.Ini");
        QFile demo(QStringLiteral(ESCRUTINIO_SOURCE_DIR "/data/demo/Quelmar.Ini"));
        demo.open(QIODevice::ReadOnly);
        ini.open(QIODevice::WriteOnly);
        // Appends an [IMPRESION] section to the demo ini, so the services write their PDF into the
        // temporary pdf folder.
        ini.write(demo.readAll() + "\r\n[IMPRESION]\r\nCarpetaPDF=" + (raiz + "pdf").toUtf8() + "\r\n");
    }
    // Global state is set before the base is opened and the files are loaded. Either step failing
    // ends the program with status 1.
    EstadoAplicacion& a = App();
    a.nIdioma = 1;
    a.sRutaRaiz = raiz;
    a.sRutaDatos = raiz + "Datos/";
    a.sFicheroIni = raiz + "Quelmar.Ini";
    a.sRutaFicheros = QStringLiteral(ESCRUTINIO_SOURCE_DIR "/data/demo/");
    auto bd = std::make_shared<clsBaseDatos>();
    a.oBaseDatos = bd;
    if (bd->AbrirBase(raiz + "Datos/ESCRUTINIO.MDB", false, false) != 0) return 1;
    bd->Comunidad = 1;
    bd->Provincia = 41;
    bd->NombreProvincia = QStringLiteral("Sevilla");
    if (!modCargaDatos::CargarFicheros()) return 1;
    // Election type 5 and the single entry 0 here match the 5 passed by the direct drawing below.
    a.sTipoDato = QStringLiteral("D");
    a.nTipEleSel = 5;
    a.aCircunscripciones.clear();
    a.aCircunscripciones.push_back(0);

    Lista1<int> municipios;
    Lista1<QString> nombres;
    {
        // Collects the codes and trimmed names of the municipalities in two parallel lists, which
        // are passed to the services as they are.
        const Recordset rs = bd->DameListadeMunicipios(5, 0, 1, QString());
        for (; !rs->EOF_(); rs->MoveNext()) {
            municipios.push_back(int(rs->Int("CODMUN")));
            nombres.push_back(rs->Text("NOMMUN").trimmed());
        }
    }
    std::printf("Hojas de mesa de la junta de Sevilla (%d municipios), a PDF\n", municipios.size());

    const auto porServicios = [&] {
        // Old PDFs are removed before each run, so UnicoPdf later finds only the last run's file.
        for (const QString& f : QDir(raiz + "pdf").entryList({"*.pdf"})) QFile::remove(raiz + "pdf/" + f);
        modFuncionesInformes::ImprimirResultadosPorMesas(false, municipios, nombres, "", "", "", "", false);
    };
    const QString fichero = raiz + "directo.pdf";
    const auto directos = [&] {
        // A new writer on the same file each run, at 600 dpi, A4 portrait and with no margins, so
        // HojaDirecta's centimetres start at the paper edge.
        QPdfWriter pdf(fichero);
        pdf.setResolution(600);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter p(&pdf);
        HojaDirecta hoja(p);
        bool primera = true;
        for (int m : municipios) {
            // Page numbers restart at 1 for each municipality.
            const int disele = bd->DameCircunscripcionDelMunicipio(5, m);
            const Recordset mesas = bd->DameListaDeMesasMunicipio(5, m, 0, "", "", "", "", 1);
            int pagina = 0;
            for (; !mesas->EOF_(); mesas->MoveNext()) {
                // A new page is started only between sheets, so the page count equals the number
                // of stations.
                if (!primera) pdf.newPage();
                primera = false;
                hoja.Pagina(5, disele, m, int(mesas->Int("DISMUN")), mesas->Text("CODSEC"), mesas->Text("CODMES"),
                            ++pagina);
            }
        }
        // Ending the painter finishes the PDF inside the timed lambda, so writing the file counts
        // in the time.
        p.end();
    };
    // The two take turns, so that a busy moment of the machine falls on both alike; the best
    // run of each counts.
    double programa = 1e300, directo = 1e300;
    for (int i = 0; i < veces; ++i) {
        programa = std::min(programa, Mejor(1, porServicios));
        directo = std::min(directo, Mejor(1, directos));
    }
    // Both counts are taken from the last run of each side.
    const int paginasPrograma = Paginas(UnicoPdf(raiz + "pdf"));
    const int paginasDirectas = Paginas(fichero);

    std::printf("  páginas: %d por los servicios, %d directas\n", paginasPrograma, paginasDirectas);
    std::printf("  servicios de página  %9.1f ms\n", programa);
    std::printf("  QPdfWriter directo   %9.1f ms\n", directo);
    std::printf("  razón                %9.2f (objetivo: 1,3 como mucho)\n", programa / directo);
    // The exit status is 0 only when both PDFs have the same page count.
    return paginasPrograma == paginasDirectas ? 0 : 1;
}
