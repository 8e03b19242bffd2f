// The spreadsheet export of every municipality of the Sevilla demo board (2,565 polling
// stations): the program's reads of the database and its workbook through the workbook
// layer, against the same reads and the same cells written straight with libxlsxwriter.
// Prints both times, their ratio, and the ratio of the workbooks alone.
//
//   bench_exportacion [veces]   (default 3; the best run counts)
#include "Medir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cstdio>
#include <vector>

#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"
#include "export/modExcel.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Progreso.h"

using medir::Mejor;
using modExcel::DatosExportacion;

namespace {

QByteArray U8(const QString& s) { return s.toUtf8(); }
QByteArray Col(int c) { return modExcel::DameLetraColumna(c).toUtf8(); }

// The two sheets cell for cell, as plain libxlsxwriter calls.
void EscribirDirecto(const DatosExportacion& d, const modExcel::TextosLibro& t, const QString& ruta) {
    // libxlsxwriter keeps the cells in memory and writes the file only in workbook_close; the path
    // is passed in the file system's encoding.
    lxw_workbook* wb = workbook_new(QFile::encodeName(ruta).constData());
    // Builds one format per call. Bold means a header: centred both ways and wrapped. Cifra adds a
    // thousands separator. A negative relleno means no fill; any other value is a solid background
    // colour.
    auto formato = [&](bool negrita, bool cifra, long relleno) {
        lxw_format* f = workbook_add_format(wb);
        format_set_font_name(f, "Arial");
        format_set_font_size(f, 8);
        if (negrita) {
            format_set_bold(f);
            format_set_align(f, LXW_ALIGN_CENTER);
            format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
            format_set_text_wrap(f);
        }
        if (cifra) format_set_num_format(f, "#,##0");
        if (relleno >= 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, static_cast<lxw_color_t>(relleno));
        }
        return f;
    };
    lxw_format* base = formato(false, false, -1);
    lxw_format* cabecera = formato(true, false, -1);
    lxw_format* cifra = formato(false, true, -1);
    // The two fills alternate by municipality; bandaCifra is the same pair with the number format,
    // for the figure columns.
    lxw_format* banda[2] = {formato(false, false, 0xCCFFFF), formato(false, false, 0xCCFFCC)};
    lxw_format* bandaCifra[2] = {formato(false, true, 0xCCFFFF), formato(false, true, 0xCCFFCC)};
    lxw_worksheet* h[2] = {workbook_add_worksheet(wb, U8(t.hojaMesas).constData()),
                           workbook_add_worksheet(wb, U8(t.hojaMunicipios).constData())};
    // There are twelve fixed columns, zero-based 0 to 11, then one per candidature. Ultima is the
    // last column in 1-based numbering; with 20 candidatures it is 32.
    const int nc = static_cast<int>(d.candidaturas.size());
    const int ultima = 12 + nc;
    const QByteArray Z = Col(ultima);
    for (int k = 0; k < 2; ++k) {
        // Widths are 7 for columns A and B, 27 for C, and 7 for every later column up to
        // zero-based 701.
        worksheet_set_column(h[k], 0, 1, 7, base);
        worksheet_set_column(h[k], 2, 2, 27, base);
        worksheet_set_column(h[k], 3, 701, 7, base);
        // The header row and the first twelve columns stay fixed while scrolling.
        worksheet_freeze_panes(h[k], 1, 12);
        worksheet_set_selection(h[k], 1, 0, 1, 0);
        const QStringList& fijas = k == 0 ? t.cabeceraMesas : t.cabeceraMunicipios;
        // The fixed header list must hold at least twelve texts.
        for (int c = 0; c < 12; ++c) worksheet_write_string(h[k], 0, c, U8(fijas[c]).constData(), cabecera);
        for (int c = 0; c < nc; ++c)
            worksheet_write_string(h[k], 0, 12 + c, U8(d.candidaturas[c].siglas).constData(), cabecera);
    }
    // T is the total row in 1-based numbering: the header is row 1, the stations take rows 2 to
    // T-1, and the total takes row T. For 2,565 stations T is 2567.
    const int T = static_cast<int>(d.mesas.size()) + 2;
    // Holds each cell's value by 1-based row and column. The formulas are written with their
    // result already stored, and the totals and municipality sums are added from here rather than
    // read back from the sheet.
    std::vector<std::vector<double>> v(T + 1, std::vector<double>(ultima + 1, 0));
    // Starting at 1 makes the first station flip to band 0. After that the band flips each time
    // the municipality name differs from the previous station's.
    int b = 1;
    char f[256];
    for (int r = 2; r < T; ++r) {
        const modExcel::MesaExportada& m = d.mesas[r - 2];
        if (r == 2 || m.nommun != d.mesas[r - 3].nommun) b = 1 - b;
        // Station r-2 goes on 1-based row r, which is zero-based row r-1.
        lxw_row_t fila = r - 1;
        worksheet_write_number(h[0], fila, 0, m.codpro, banda[b]);
        worksheet_write_number(h[0], fila, 1, m.codmun, banda[b]);
        worksheet_write_string(h[0], fila, 2, U8(m.nommun).constData(), banda[b]);
        worksheet_write_string(h[0], fila, 3, U8(m.mesa).constData(), banda[b]);
        double cand = 0;
        for (int c = 0; c < nc; ++c) {
            // A candidature with no recorded votes gets a formatted blank cell and counts as 0 in
            // v.
            if (m.votos[c]) {
                v[r][13 + c] = static_cast<double>(*m.votos[c]);
                cand += v[r][13 + c];
                worksheet_write_number(h[0], fila, 12 + c, v[r][13 + c], bandaCifra[b]);
            } else {
                worksheet_write_blank(h[0], fila, 12 + c, bandaCifra[b]);
            }
        }
        // The two zeros fill the slots for columns 8 and 9, which the loop below skips, so
        // fijos[c-5] lines up with columns E, F, G, J, K and L.
        const double fijos[] = {double(m.cenele), double(m.certif), double(m.cercor), 0, 0,
                                double(m.votint), double(m.votnul), double(m.votbla)};
        for (int c : {5, 6, 7, 10, 11, 12}) {
            v[r][c] = fijos[c - 5];
            worksheet_write_number(h[0], fila, c - 1, v[r][c], bandaCifra[b]);
        }
        if (m.coderr == 0) {
            v[r][9] = cand + v[r][11] + v[r][12] - v[r][10];
            v[r][8] = v[r][9] + v[r][10];
            std::snprintf(f, sizeof f, "=I%d + J%d", r, r);
            worksheet_write_formula_num(h[0], fila, 7, f, bandaCifra[b], v[r][8]);
            std::snprintf(f, sizeof f, "=SUM(M%d:%s%d) + K%d + L%d - J%d", r, Z.constData(), r, r, r, r);
            worksheet_write_formula_num(h[0], fila, 8, f, bandaCifra[b], v[r][9]);
        } else {
            v[r][8] = double(m.vottot);
            v[r][9] = double(m.votele);
            worksheet_write_number(h[0], fila, 7, v[r][8], bandaCifra[b]);
            worksheet_write_number(h[0], fila, 8, v[r][9], bandaCifra[b]);
        }
    }
    // This flip gives the total row the band opposite to the last municipality's.
    b = 1 - b;
    worksheet_write_string(h[0], T - 1, 0, U8(t.total).constData(), banda[b]);
    for (int c = 1; c < 4; ++c) worksheet_write_blank(h[0], T - 1, c, banda[b]);
    // Each total covers columns E through the last one. Its stored result is the sum of the cached
    // station values, and its formula spans rows 2 to T-1.
    for (int c = 5; c <= ultima; ++c) {
        double s = 0;
        for (int r = 2; r < T; ++r) s += v[r][c];
        std::snprintf(f, sizeof f, "=SUM(%s2:%s%d)", Col(c).constData(), Col(c).constData(), T - 1);
        worksheet_write_formula_num(h[0], T - 1, c - 1, f, bandaCifra[b], s);
    }
    // The sheet name is quoted so the cross-sheet references in the municipality sheet parse even
    // when the name has spaces.
    const QByteArray S = "'" + U8(t.hojaMesas) + "'";
    const int U = static_cast<int>(d.municipios.size()) + 2;
    std::vector<double> tot(ultima + 1, 0);
    // A is the first station row of the current municipality. This needs d.mesas grouped by
    // municipality in the order of d.municipios, each with mu.mesas stations. With 3 and 4
    // stations, the first municipality sums rows 2 to 4 and the next sums rows 5 to 8.
    int a = 2;
    for (int q = 2; q < U; ++q) {
        const modExcel::MunicipioExportado& mu = d.municipios[q - 2];
        const int e = a + mu.mesas - 1;
        std::vector<double> w(ultima + 1, 0);
        // Adds rows a to e of column c from the station sheet's cached values into w[c]. It writes
        // the matching SUM formula over the station sheet with that result.
        auto sumar = [&](int c) {
            for (int r = a; r <= e; ++r) w[c] += v[r][c];
            std::snprintf(f, sizeof f, "=SUM(%s!%s%d:%s%d)", S.constData(), Col(c).constData(), a, Col(c).constData(),
                          e);
            worksheet_write_formula_num(h[1], q - 1, c - 1, f, cifra, w[c]);
        };
        worksheet_write_number(h[1], q - 1, 0, mu.codpro, base);
        worksheet_write_number(h[1], q - 1, 1, mu.codmun, base);
        worksheet_write_string(h[1], q - 1, 2, U8(mu.nommun).constData(), base);
        for (int c : {5, 6, 8, 11, 12}) sumar(c);
        for (int c = 13; c <= ultima; ++c) {
            sumar(c);
            w[10] += w[c];
        }
        w[7] = w[5] + w[6] - w[8];
        w[9] = w[10] + w[12];
        std::snprintf(f, sizeof f, "=(E%d + F%d - H%d)", q, q, q);
        worksheet_write_formula_num(h[1], q - 1, 6, f, cifra, w[7]);
        std::snprintf(f, sizeof f, "=(J%d + L%d)", q, q);
        worksheet_write_formula_num(h[1], q - 1, 8, f, cifra, w[9]);
        std::snprintf(f, sizeof f, "=SUM(M%d:%s%d)", q, Z.constData(), q);
        worksheet_write_formula_num(h[1], q - 1, 9, f, cifra, w[10]);
        // Adds each municipality's values into tot for the total row of the second sheet.
        for (int c = 5; c <= ultima; ++c) tot[c] += w[c];
        a = e + 1;
    }
    worksheet_write_string(h[1], U - 1, 0, U8(t.total).constData(), base);
    for (int c = 5; c <= ultima; ++c) {
        std::snprintf(f, sizeof f, "=SUM(%s2:%s%d)", Col(c).constData(), Col(c).constData(), U - 1);
        worksheet_write_formula_num(h[1], U - 1, c - 1, f, cifra, tot[c]);
    }
    // The station sheet is the one shown when the workbook opens.
    worksheet_activate(h[0]);
    workbook_close(wb);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A zero, negative or non-numeric argument still gives one run.
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // The folder and everything copied into it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString raiz = dir.path() + "/";
    QDir().mkpath(raiz + "Datos");
    QFile::copy(ESCRUTINIO_PLANTILLA, raiz + "Datos/ESCRUTINIO.MDB");
    // Owner read and write are set so the copied database can be opened for writing whatever the
    // template's permissions.
    QFile::setPermissions(raiz + "Datos/ESCRUTINIO.MDB", QFile::ReadOwner | QFile::WriteOwner);
    QFile::copy(QStringLiteral(ESCRUTINIO_SOURCE_DIR "/data/demo/Quelmar.Ini"), raiz + "Quelmar.Ini");
    // The global state points at the temporary root before the database opens and the data files
    // load.
    EstadoAplicacion& a = App();
    a.nIdioma = 1;
    a.sRutaRaiz = raiz;
    a.sRutaDatos = raiz + "Datos/";
    a.sFicheroIni = raiz + "Quelmar.Ini";
    a.sRutaFicheros = QStringLiteral(ESCRUTINIO_SOURCE_DIR "/data/demo/");
    auto bd = std::make_shared<clsBaseDatos>();
    a.oBaseDatos = bd;
    // Any non-zero result from AbrirBase ends the program with 1.
    if (bd->AbrirBase(raiz + "Datos/ESCRUTINIO.MDB", false, false) != 0) return 1;
    bd->Comunidad = 1;
    bd->Provincia = 41;
    bd->NombreProvincia = QStringLiteral("Sevilla");
    // The demo result files are loaded from sRutaFicheros into the fresh database; a failure ends
    // the program with 1.
    if (!modCargaDatos::CargarFicheros()) return 1;
    bd->CargarMensajes();

    IProgreso& ventana = modFunciones::VentanaCarga();
    const modExcel::TextosLibro textos = modExcel::DameTextosLibro();
    auto leer = [&] { return modExcel::LeerDatosExportacion(*bd, 5, 0, 1, QString(), ventana); };
    // One read is made up front for the printed counts and for the workbook-only timings, which
    // reuse it.
    const DatosExportacion datos = leer();
    std::printf("Exportación de la junta de Sevilla: %zu municipios, %zu mesas, %zu candidaturas\n",
                datos.municipios.size(), datos.mesas.size(), datos.candidaturas.size());

    const QString programa = raiz + "Datos/programa.xlsx";
    const QString directo = raiz + "Datos/directo.xlsx";
    // Both timed runs repeat the same reads, so their ratio compares only how the workbook is
    // written. Mejor keeps the best of veces runs.
    const double tPrograma = Mejor(veces, [&] {
        const DatosExportacion d = leer();
        modExcel::GenerarLibroExcel(d, textos, programa, ventana);
    });
    const double tDirecto = Mejor(veces, [&] {
        const DatosExportacion d = leer();
        EscribirDirecto(d, textos, directo);
    });
    const double tLectura = Mejor(veces, [&] { leer(); });
    // These write from the one read made up front, so the database is out of these two times.
    const double tLibro = Mejor(veces, [&] { modExcel::GenerarLibroExcel(datos, textos, programa, ventana); });
    const double tLibroDirecto = Mejor(veces, [&] { EscribirDirecto(datos, textos, directo); });

    std::printf("  lecturas de la base:                      %8.1f ms\n", tLectura);
    std::printf("  exportación (lecturas + libro por capa):  %8.1f ms  (%lld bytes)\n", tPrograma,
                static_cast<long long>(QFileInfo(programa).size()));
    std::printf("  base (lecturas + libxlsxwriter directo):  %8.1f ms  (%lld bytes)\n", tDirecto,
                static_cast<long long>(QFileInfo(directo).size()));
    std::printf("  razón:                                    %8.2f  (objetivo: 1.5 como máximo)\n",
                tPrograma / tDirecto);
    std::printf("  solo el libro: capa %.1f ms, directo %.1f ms, razón %.2f\n", tLibro, tLibroDirecto,
                tLibro / tLibroDirecto);
    return 0;
}
