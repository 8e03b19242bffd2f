/*
 * Lays out a spreadsheet template for a record with libxlsxwriter, then adds its text boxes
 * through platform::Workbook. Diseno drives the build: RegistroPrincipal fills Hoja1 row by row,
 * passing a running row number through Totales, Candidaturas and Miembros. HojaAuxiliar fills
 * Hoja2, and Credenciales adds Hoja3 only for boton 11. Many cells get workbook-level names
 * through Hoja::Campo and Nombrar, and boxes get shape names. Shapes and groups are only queued
 * while the cells are laid out; Formas adds them to the file after Libro::Cerrar has written it,
 * so that order of calls must stay.
 */
#include "DisenoActa.h"

#include "TextosPlantilla.h"
#include "platform/Workbook.h"
#include "records/PlantillasActa.h"

#include <QRegularExpression>

#include <xlsxwriter.h>

#include <stdexcept>
#include <vector>

namespace plantillas {

namespace {

constexpr int kUltimaColumna = 16;  // A to P
// Forty candidacy rows are laid out whatever the data, and kFilasElectos rows are kept for the
// elected list.
constexpr int kCandidaturas = 40;
constexpr int kFilasElectos = 14;

enum class Alineacion { Izquierda, Centro, Derecha, Justificada };

// Every field takes part in Libro::Formato's cache key, so two Estilo values with equal fields
// share one format. numero is an Excel number format string, or null for none.
struct Estilo {
    double tam = 9;
    bool negrita = false;
    bool cursiva = false;
    Alineacion alineacion = Alineacion::Izquierda;
    bool ajuste = false;
    bool reducir = false;
    bool borde = false;
    bool lineaInferior = false;
    bool fondo = false;
    const char* numero = nullptr;
};

// Every layout failure in this file leaves through here as std::runtime_error.
[[noreturn]] void Error(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

// A name that reads as a cell address ("NUM1", "DIA1") is kept with a leading underscore.
QString NombreEnLibro(const QString& nombre) {
    // The letters are read as a base-26 column. NUM1 gives ((14 * 26 + 21) * 26 + 13) = 10023 and
    // row 1, inside the sheet's limits, so it becomes _NUM1, and DIA1 becomes _DIA1. ZZZ1 gives
    // column 18278, above 16384, and stays as it is, as does VOTO1 with four letters.
    static const QRegularExpression celda(QStringLiteral("^([A-Za-z]{1,3})([0-9]{1,7})$"));
    const auto m = celda.match(nombre);
    if (!m.hasMatch()) return nombre;
    int columna = 0;
    for (QChar c : m.captured(1).toUpper()) columna = columna * 26 + (c.unicode() - u'A' + 1);
    const int fila = m.captured(2).toInt();
    return columna <= 16384 && fila >= 1 && fila <= 1048576 ? "_" + nombre : nombre;
}

// Turns a 1-based column number into letters, taking (c - 1) % 26 for each letter from the right:
// 16 gives P and 27 gives AA.
QString Columna(int c) {
    QString r;
    for (; c > 0; c = (c - 1) / 26) r.prepend(QChar(u'A' + (c - 1) % 26));
    return r;
}

// Owns the libxlsxwriter workbook. The destructor closes it only when Cerrar has not, so a
// workbook abandoned by an exception is still closed exactly once.
class Libro {
public:
    explicit Libro(const QString& ruta) : ruta_(ruta) {
        wb_ = workbook_new(ruta.toUtf8().constData());
        if (!wb_) Error(QStringLiteral("No se puede crear %1").arg(ruta));
    }
    ~Libro() {
        if (wb_) workbook_close(wb_);
    }
    lxw_workbook* wb() { return wb_; }

    // Formats are cached under a key built from every Estilo field, so each distinct style is
    // added to the workbook once and then reused.
    lxw_format* Formato(const Estilo& e) {
        const QString clave = QStringLiteral("%1|%2%3%4%5%6%7%8%9|%10")
                                  .arg(e.tam)
                                  .arg(e.negrita)
                                  .arg(e.cursiva)
                                  .arg(static_cast<int>(e.alineacion))
                                  .arg(e.ajuste)
                                  .arg(e.reducir)
                                  .arg(e.borde)
                                  .arg(e.lineaInferior)
                                  .arg(e.fondo)
                                  .arg(QString::fromLatin1(e.numero ? e.numero : ""));
        if (auto it = formatos_.find(clave); it != formatos_.end()) return it->second;
        lxw_format* f = workbook_add_format(wb_);
        format_set_font_name(f, "Arial");
        format_set_font_size(f, e.tam);
        if (e.negrita) format_set_bold(f);
        if (e.cursiva) format_set_italic(f);
        switch (e.alineacion) {
            case Alineacion::Centro: format_set_align(f, LXW_ALIGN_CENTER); break;
            case Alineacion::Derecha: format_set_align(f, LXW_ALIGN_RIGHT); break;
            case Alineacion::Justificada: format_set_align(f, LXW_ALIGN_JUSTIFY); break;
            default: format_set_align(f, LXW_ALIGN_LEFT); break;
        }
        // This second call sets only the vertical alignment: justified paragraphs sit at the top
        // of their cell, everything else in the middle.
        format_set_align(f,
                         e.alineacion == Alineacion::Justificada ? LXW_ALIGN_VERTICAL_TOP : LXW_ALIGN_VERTICAL_CENTER);
        if (e.ajuste) format_set_text_wrap(f);
        if (e.reducir) format_set_shrink(f);
        if (e.borde) format_set_border(f, LXW_BORDER_THIN);
        if (e.lineaInferior) format_set_bottom(f, LXW_BORDER_HAIR);
        if (e.fondo) format_set_bg_color(f, 0xE6E6E6);
        if (e.numero) format_set_num_format(f, e.numero);
        formatos_[clave] = f;
        return f;
    }

    // Names that read as cells are defined with the underscore prefix, so NUM1 becomes _NUM1,
    // while the error still reports the name as given.
    void Nombre(const QString& nombre, const QString& referencia) {
        if (workbook_define_name(wb_, NombreEnLibro(nombre).toUtf8().constData(), referencia.toUtf8().constData()) !=
            LXW_NO_ERROR)
            Error(QStringLiteral("No se puede definir el nombre %1 en %2").arg(nombre, ruta_));
    }

    // wb_ is cleared before the result is checked, so the destructor does not close the workbook
    // again even when this throws.
    void Cerrar() {
        const lxw_error e = workbook_close(wb_);
        wb_ = nullptr;
        if (e != LXW_NO_ERROR) Error(QStringLiteral("No se puede escribir %1: %2").arg(ruta_, lxw_strerror(e)));
    }

private:
    QString ruta_;
    lxw_workbook* wb_ = nullptr;
    std::map<QString, lxw_format*> formatos_;
};

// A sheet addressed by 1-based rows and columns.
class Hoja {
public:
    // Each sheet is set up for printing the same way: portrait, one page wide and as many pages
    // tall as needed, with no gridlines.
    Hoja(Libro& libro, const char* nombre) : libro_(libro), nombre_(QString::fromLatin1(nombre)) {
        ws_ = workbook_add_worksheet(libro.wb(), nombre);
        if (!ws_) Error(QStringLiteral("No se puede crear la hoja %1").arg(nombre_));
        worksheet_set_paper(ws_, 9);
        worksheet_set_portrait(ws_);
        worksheet_set_margins(ws_, 0.4, 0.4, 0.5, 0.5);
        worksheet_fit_to_pages(ws_, 1, 0);
        worksheet_gridlines(ws_, LXW_HIDE_ALL_GRIDLINES);
    }
    lxw_worksheet* ws() { return ws_; }

    void Anchos(int c1, int c2, double ancho) {
        worksheet_set_column(ws_, static_cast<lxw_col_t>(c1 - 1), static_cast<lxw_col_t>(c2 - 1), ancho, nullptr);
    }
    void Alto(int fila, double puntos) { worksheet_set_row(ws_, static_cast<lxw_row_t>(fila - 1), puntos, nullptr); }

    // Merges columns c1 to c2 of one row when c2 > c1 and writes a single cell otherwise; any
    // libxlsxwriter error throws with the row and sheet.
    void Texto(int fila, int c1, int c2, const QString& texto, const Estilo& e) {
        lxw_format* f = libro_.Formato(e);
        const QByteArray t = texto.toUtf8();
        const auto r = static_cast<lxw_row_t>(fila - 1);
        lxw_error error;
        if (c2 > c1)
            error = worksheet_merge_range(ws_, r, static_cast<lxw_col_t>(c1 - 1), r, static_cast<lxw_col_t>(c2 - 1),
                                          t.constData(), f);
        else
            error = worksheet_write_string(ws_, r, static_cast<lxw_col_t>(c1 - 1), t.constData(), f);
        if (error != LXW_NO_ERROR)
            Error(QStringLiteral("No se puede escribir la fila %1 de %2").arg(fila).arg(nombre_));
    }
    void Bloque(int f1, int f2, int c1, int c2, const QString& texto, const Estilo& e) {
        const QByteArray t = texto.toUtf8();
        if (worksheet_merge_range(ws_, static_cast<lxw_row_t>(f1 - 1), static_cast<lxw_col_t>(c1 - 1),
                                  static_cast<lxw_row_t>(f2 - 1), static_cast<lxw_col_t>(c2 - 1), t.constData(),
                                  libro_.Formato(e)) != LXW_NO_ERROR)
            Error(QStringLiteral("No se puede unir el bloque de la fila %1 de %2").arg(f1).arg(nombre_));
    }
    // References are absolute and carry the sheet name: Nombrar("VOTO1", 20, 14, 16) gives
    // =Hoja1!$N$20:$P$20. With c2 and fila2 left at 0 the name covers one cell.
    void Nombrar(const QString& nombre, int fila, int c1, int c2 = 0, int fila2 = 0) {
        QString ref = "=" + nombre_ + "!$" + Columna(c1) + "$" + QString::number(fila);
        if (c2 > c1 || fila2 > fila)
            ref += ":$" + Columna(std::max(c1, c2)) + "$" + QString::number(std::max(fila, fila2));
        libro_.Nombre(nombre, ref);
    }
    // A named cell (or merged area) holding text.
    void Campo(const QString& nombre, int fila, int c1, int c2, const QString& texto, const Estilo& e) {
        Texto(fila, c1, c2, texto, e);
        Nombrar(nombre, fila, c1, c2);
    }

private:
    Libro& libro_;
    QString nombre_;
    lxw_worksheet* ws_;
};

// A text box to add once the workbook is closed. caja holds first row, first column, last row and
// last column, 1-based, as given to Forma.
struct FormaPendiente {
    QString nombre;
    platform::CellBox caja;
    QString texto;
    platform::TextBoxFormat formato;
};

// Shapes joined under one group name, listed by the names their boxes were given.
struct Grupo {
    QString nombre;
    QStringList miembros;
};

// Figure names of a totals row pair, left and right; empty where the layout has none.
struct ParTotales {
    const char* izquierda;
    const char* derecha;
};

// Maps the figure names of the totals rows to their labels. at throws std::out_of_range for any
// other name, and every name in Totales' pairs has an entry.
Rotulo RotuloDeTotal(const QString& n) {
    static const std::map<QString, Rotulo> m = {
        {"ELECTORES", Rotulo::Electores}, {"CER_ALTA", Rotulo::CerAlta}, {"TOT_ELECTORES", Rotulo::TotElectores},
        {"VOTANTES", Rotulo::Votantes},   {"VOT_BLA", Rotulo::VotBla},   {"VOT_NUL", Rotulo::VotNul},
        {"VOT_CAN", Rotulo::VotCan},      {"VOT_VAL", Rotulo::VotVal}};
    return m.at(n);
}

class Diseno {
public:
    // libro_ is declared before h1_ and h2_, so the workbook exists when their sheets are created,
    // and Hoja1 and Hoja2 are added in that order.
    Diseno(const DatosPlantilla& d, const QString& ruta)
        : d_(d),
          ruta_(ruta),
          otro_(d.bilingue ? IdiomaDeComunidad(d.comunidad) : Idioma::Castellano),
          libro_(ruta),
          h1_(libro_, "Hoja1"),
          h2_(libro_, "Hoja2") {}

    // Cells and sheets all go through libxlsxwriter first; Formas must come after Cerrar because
    // it reopens the file that Cerrar writes.
    void Hacer() {
        RegistroPrincipal();
        HojaAuxiliar();
        if (d_.boton == 11) Credenciales();
        libro_.Cerrar();
        Formas();
    }

private:
    // boton 3, 7 and 11 carry the totals and candidacy tables; only 11 adds the elected list and
    // the credentials sheet.
    bool ConCandidaturas() const { return d_.boton == 3 || d_.boton == 7 || d_.boton == 11; }
    bool Proclamacion() const { return d_.boton == 11; }
    // A missing heading gives an empty string, so its cell is still created and named.
    QString Epigrafe(const QString& nombre) const {
        auto it = d_.epigrafes.find(nombre);
        return it == d_.epigrafes.end() ? QString() : it->second;
    }
    QString B(Rotulo r) const { return Bilingue(r, otro_); }

    void Forma(const QString& nombre, int f1, int c1, int f2, int c2, const QString& texto, platform::TextBoxFormat f) {
        formas_.push_back({nombre, {f1, c1, f2, c2}, texto, f});
    }

    // Rows are laid out from 1 with a running fila. For a non-bilingual boton 3 outside comunidad
    // 4: titles on rows 1 to 3, the board on 5, ENCABEZAMIENTO on 7 and totals on 9 to 11. The
    // candidacy header follows on 13 with its rows on 14 to 53, and PIE on 55.
    void RegistroPrincipal() {
        h1_.Anchos(1, 1, 5);
        h1_.Anchos(2, kUltimaColumna, 7.3);
        int fila = 1;
        const double altos[3] = {34, 30, 20};
        for (int k = 1; k <= 3; ++k, ++fila) {
            const QString nombre = QStringLiteral("TITULAR%1").arg(k);
            const Estilo e{
                .tam = k == 1 ? 12.0 : 10.0, .negrita = true, .alineacion = Alineacion::Centro, .ajuste = true};
            h1_.Alto(fila, d_.bilingue ? altos[k - 1] + 6 : altos[k - 1]);
            // Bilingual titles split the row: the name in columns 1 to 8 and its _BIL twin in 9 to
            // 16.
            if (d_.bilingue) {
                h1_.Campo(nombre, fila, 1, 8, Epigrafe(nombre), e);
                QString bil = Epigrafe(nombre + "_BIL");
                // Comunidad 4 gets a fixed third title in the second language when no epigraph
                // gives one.
                if (bil.isEmpty() && k == 3 && d_.comunidad == 4)
                    bil = QStringLiteral("JUNTA ELECTORAL DE LES ILLES BALEARS");
                h1_.Campo(nombre + "_BIL", fila, 9, kUltimaColumna, bil, e);
            } else {
                h1_.Campo(nombre, fila, 1, kUltimaColumna, Epigrafe(nombre), e);
            }
        }
        h1_.Alto(fila++, 6);

        const Estilo rotulo{.tam = 8, .ajuste = true};
        const Estilo dato{.tam = 9, .negrita = true, .ajuste = true, .lineaInferior = true};
        auto junta = [&](const QString& sufijo, Rotulo r) {
            h1_.Alto(fila, d_.bilingue ? 24 : 16);
            h1_.Texto(fila, 1, 3, B(r), rotulo);
            h1_.Campo("NOMBREJUNTA" + sufijo, fila, 4, 8, QString(), dato);
            h1_.Texto(fila, 9, 11, B(Rotulo::Circunscripcion), rotulo);
            h1_.Campo("CIRCUNSCRIPCION" + sufijo, fila, 12, kUltimaColumna, QString(), dato);
            ++fila;
        };
        junta(QString(), Rotulo::Junta);
        // A second board row, with names suffixed 2, for comunidad 4 and for proclamations.
        if (d_.comunidad == 4 || Proclamacion()) junta(QStringLiteral("2"), Rotulo::JuntaProvincial);
        h1_.Alto(fila++, 6);

        const Estilo parrafo{.tam = 9, .alineacion = Alineacion::Justificada, .ajuste = true};
        h1_.Alto(fila, d_.bilingue ? 92 : 50);
        h1_.Campo(QStringLiteral("ENCABEZAMIENTO"), fila++, 1, kUltimaColumna, Epigrafe("ENCABEZAMIENTO"), parrafo);
        h1_.Alto(fila++, 6);

        const int primeraElectos = PlantillasActa::PrimeraFilaElectos(d_.comunidad);
        if (ConCandidaturas()) {
            Totales(fila);
            Candidaturas(fila);
        }
        if (Proclamacion()) {
            // The candidacy table must end above the row before PrimeraFilaElectos. The Electos
            // header then takes that row, so the 14 name rows start exactly at PrimeraFilaElectos.
            if (fila > primeraElectos - 1)
                Error(QStringLiteral("%1: las candidaturas llegan a la fila %2").arg(ruta_).arg(fila));
            fila = primeraElectos - 1;
            h1_.Alto(fila, d_.bilingue ? 26 : 16);
            h1_.Texto(fila++, 1, kUltimaColumna, Bilingue(Rotulo::Electos, otro_, QStringLiteral("\n")),
                      {.tam = 9, .negrita = true, .alineacion = Alineacion::Centro, .ajuste = true, .fondo = true});
            const Estilo nombre{.tam = 9, .reducir = true, .lineaInferior = true};
            for (int i = 0; i < kFilasElectos; ++i, ++fila) {
                h1_.Texto(fila, 1, 8, QString(), nombre);
                h1_.Texto(fila, 9, kUltimaColumna, QString(), nombre);
            }
            h1_.Alto(fila++, 8);
        }
        h1_.Alto(fila, d_.bilingue ? 92 : 50);
        h1_.Campo(QStringLiteral("PIE"), fila++, 1, kUltimaColumna, Epigrafe("PIE"), parrafo);
        // The scrutiny records keep no cell from the list's first row down: the list grows there in every
        // record, so its rows stay empty and low, and the shapes start below them all.
        if (d_.boton == 3 || d_.boton == 7) {
            if (fila > primeraElectos)
                Error(QStringLiteral("%1: las celdas llegan a la fila %2").arg(ruta_).arg(fila - 1));
            for (int f = primeraElectos; f < primeraElectos + kFilasElectos; ++f) h1_.Alto(f, 2);
            fila = primeraElectos + kFilasElectos;
        }
        // One blank row between PIE, or the reserved rows, and the signatures.
        ++fila;
        const int ultima = Miembros(fila);
        // Miembros returns a 1-based row, turned here into the 0-based last row of the print area.
        worksheet_print_area(h1_.ws(), 0, 0, static_cast<lxw_row_t>(ultima - 1), kUltimaColumna - 1);
    }

    void Totales(int& fila) {
        const bool proclamacion = Proclamacion();
        // With proclamation and in comunidades 9 and 14, the values are text boxes over empty
        // bordered cells instead of named cells, and each box takes the figure's name.
        const bool formas = proclamacion || d_.comunidad == 9 || d_.comunidad == 14;
        std::vector<ParTotales> pares;
        if (proclamacion)
            pares = {{"ELECTORES", "VOTANTES"}, {"VOT_VAL", "VOT_BLA"}, {"VOT_CAN", "VOT_NUL"}};
        else if (d_.comunidad == 9)
            pares = {{"ELECTORES", "VOTANTES"}, {"CER_ALTA", "VOT_BLA"}, {nullptr, "VOT_NUL"}};
        else
            pares = {{"ELECTORES", "VOTANTES"}, {"CER_ALTA", "VOT_BLA"}, {"TOT_ELECTORES", "VOT_NUL"}};
        const Estilo rotulo{.tam = 8, .ajuste = true};
        const Estilo valor{
            .tam = 9, .negrita = true, .alineacion = Alineacion::Derecha, .borde = true, .numero = "#,##0"};
        // A null side, as on comunidad 9's third row, leaves that half of the row empty.
        for (const ParTotales& par : pares) {
            h1_.Alto(fila, d_.bilingue ? 24 : 16);
            const struct {
                const char* nombre;
                int cRotulo1, cRotulo2, cValor1, cValor2;
            } lados[2] = {{par.izquierda, 1, 5, 6, 7}, {par.derecha, 9, 13, 14, 15}};
            for (const auto& lado : lados) {
                if (!lado.nombre) continue;
                const QString nombre = QString::fromLatin1(lado.nombre);
                h1_.Texto(fila, lado.cRotulo1, lado.cRotulo2, B(RotuloDeTotal(nombre)), rotulo);
                if (formas) {
                    h1_.Texto(fila, lado.cValor1, lado.cValor2, QString(), valor);
                    Forma(nombre, fila, lado.cValor1, fila, lado.cValor2, QString(),
                          {.size = 9, .bold = true, .centered = true});
                } else {
                    h1_.Campo(nombre, fila, lado.cValor1, lado.cValor2, QString(), valor);
                }
            }
            ++fila;
        }
        h1_.Alto(fila++, 8);
    }

    void Candidaturas(int& fila) {
        const bool escanos = Proclamacion();
        // With seats, votes stop at column 15 and column 16 holds ELECTO; otherwise votes span
        // columns 14 to 16.
        const int finVotos = escanos ? 15 : kUltimaColumna;
        const Estilo cabecera{
            .tam = 8, .negrita = true, .alineacion = Alineacion::Centro, .ajuste = true, .borde = true, .fondo = true};
        h1_.Alto(fila, d_.bilingue ? 26 : 16);
        h1_.Texto(fila, 1, 1, B(Rotulo::Numero), cabecera);
        h1_.Texto(fila, 2, 7, Bilingue(Rotulo::Candidatura, otro_, QStringLiteral("\n")), cabecera);
        h1_.Texto(fila, 8, 13, Bilingue(Rotulo::EnLetra, otro_, QStringLiteral("\n")), cabecera);
        h1_.Texto(fila, 14, finVotos, Bilingue(Rotulo::EnNumero, otro_, QStringLiteral("\n")), cabecera);
        if (escanos) h1_.Texto(fila, 16, 16, Bilingue(Rotulo::Escanos, otro_, QStringLiteral("\n")), cabecera);
        ++fila;
        const Estilo numero{.tam = 8, .alineacion = Alineacion::Centro, .borde = true, .numero = "0"};
        const Estilo texto{.tam = 8, .reducir = true, .borde = true};
        const Estilo votos{.tam = 8, .alineacion = Alineacion::Derecha, .borde = true, .numero = "#,##0"};
        for (int i = 1; i <= kCandidaturas; ++i, ++fila) {
            h1_.Alto(fila, 13);
            // NUM1 to NUM40 read as cell addresses and are defined as _NUM1 and so on; the
            // DENOMINACION, ENLETRA, VOTO and ELECTO names keep their form.
            h1_.Campo(QStringLiteral("NUM%1").arg(i), fila, 1, 1, QString(), numero);
            h1_.Campo(QStringLiteral("DENOMINACION%1").arg(i), fila, 2, 7, QString(), texto);
            h1_.Campo(QStringLiteral("ENLETRA%1").arg(i), fila, 8, 13, QString(), texto);
            h1_.Campo(QStringLiteral("VOTO%1").arg(i), fila, 14, finVotos, QString(), votos);
            if (escanos) h1_.Campo(QStringLiteral("ELECTO%1").arg(i), fila, 16, 16, QString(), numero);
        }
        h1_.Alto(fila++, 8);
    }

    // The members' shapes from row fila down; returns the last row they take.
    int Miembros(int fila) {
        const platform::TextBoxFormat rotulo{.size = 8, .centered = true};
        const platform::TextBoxFormat nombre{.size = 9, .bold = true, .centered = true};
        const int columnas[3][2] = {{1, 5}, {6, 11}, {12, 16}};
        struct Firma {
            QString nombre;
            QString rotulo;
        };
        // Seven signatures sit three to a band of four rows: the label on the band's first row
        // (two rows when bilingual) and the name box two rows below. Bands start at fila, fila + 4
        // and fila + 8, and (7 + 2) / 3 * 4 = 12 rows are used.
        std::vector<Firma> firmas = {{"PRESIDENTE", B(Rotulo::Presidente)}};
        for (int i = 1; i <= 4; ++i)
            firmas.push_back({QStringLiteral("VOCAL%1").arg(i), QStringLiteral("%1 %2").arg(B(Rotulo::Vocal)).arg(i)});
        firmas.push_back({"SECRETARIO", B(Rotulo::Secretario)});
        firmas.push_back({"DELEGADO", B(Rotulo::Delegado)});
        for (size_t i = 0; i < firmas.size(); ++i) {
            const int f = fila + static_cast<int>(i / 3) * 4;
            const int* c = columnas[i % 3];
            const QString etiqueta = "ROTULO_" + firmas[i].nombre;
            Forma(etiqueta, f, c[0], f + (d_.bilingue ? 1 : 0), c[1], firmas[i].rotulo, rotulo);
            Forma(firmas[i].nombre, f + 2, c[0], f + 2, c[1], QString(), nombre);
            // Each label and its name box form the group FIRMA_ plus the signature's name.
            grupos_.push_back({"FIRMA_" + firmas[i].nombre, {etiqueta, firmas[i].nombre}});
        }
        fila += static_cast<int>((firmas.size() + 2) / 3) * 4;

        // A heading box across all columns, then n boxes three to a row with a blank row between.
        // The lambda advances fila by 1 + ceil(n / 3) * 2 + 1: 6 rows for 6 members, 8 for 7 and
        // 10 for 12.
        auto lista = [&](Rotulo r, const QString& raiz, int n) {
            const QString etiqueta = "ROTULO_" + raiz;
            Forma(etiqueta, fila, 1, fila, kUltimaColumna, B(r), {.size = 9, .bold = true});
            QStringList miembros{etiqueta};
            for (int i = 0; i < n; ++i) {
                const int f = fila + 1 + (i / 3) * 2;
                const int* c = columnas[i % 3];
                const QString nombreForma = QStringLiteral("%1%2").arg(raiz).arg(i + 1);
                Forma(nombreForma, f, c[0], f, c[1], QString(), {.size = 9, .centered = true});
                miembros << nombreForma;
            }
            grupos_.push_back({"LISTA_" + raiz, miembros});
            fila += 1 + (n + 2) / 3 * 2 + 1;
        };
        // boton 4 gets only the interventores list, boton 7 all three lists, and any other boton
        // representatives and apoderados.
        if (d_.boton != 4) {
            lista(Rotulo::Representantes, QStringLiteral("REPRESENTANTE"), 6);
            lista(Rotulo::Apoderados, QStringLiteral("APODERADO"), 7);
        }
        if (d_.boton == 4 || d_.boton == 7) lista(Rotulo::Interventores, QStringLiteral("INTERVENTOR"), 12);
        return fila;
    }

    void HojaAuxiliar() {
        h2_.Anchos(1, 1, 32);
        h2_.Anchos(2, 3, 14);
        h2_.Texto(1, 1, 3, B(Rotulo::DatosActa), {.tam = 10, .negrita = true});
        const Estilo rotulo{.tam = 9};
        const Estilo dato{.tam = 9, .negrita = true, .borde = true};
        h2_.Texto(3, 1, 1, B(Rotulo::Tratamiento), rotulo);
        // TRATAMIENTO starts with a default value; DIA1 is defined in the workbook as _DIA1.
        h2_.Campo(QStringLiteral("TRATAMIENTO"), 3, 2, 3, QStringLiteral("D./Dª"), dato);
        if (d_.boton == 4) {
            h2_.Texto(5, 1, 1, B(Rotulo::DiaConstitucion), rotulo);
            h2_.Campo(QStringLiteral("DIA1"), 5, 2, 3, QString(), dato);
        }
    }

    void Credenciales() {
        // Added after Hoja1 and Hoja2, so it is the third sheet; the local Hoja only wraps the
        // worksheet, which stays in the workbook after this returns.
        Hoja h3(libro_, "Hoja3");
        h3.Anchos(1, kUltimaColumna, 6.5);
        const Estilo titulo{.tam = 14, .negrita = true, .alineacion = Alineacion::Centro, .ajuste = true};
        const Estilo centrado{.tam = 11, .negrita = true, .alineacion = Alineacion::Centro, .ajuste = true};
        const Estilo texto{.tam = 11, .alineacion = Alineacion::Justificada, .ajuste = true};
        const Idioma castellano = Idioma::Castellano;
        // Comunidad 14 gets two columns side by side, Castellano in 1 to 8 and the other language
        // in 9 to 16, and returns early.
        if (d_.comunidad == 14) {
            // Two columns, Castellano and Euskera, 19 rows to a page.
            for (int f = 1; f <= 19; ++f) h3.Alto(f, 38);
            h3.Campo(QStringLiteral("JUNTA"), 1, 1, 8, Texto(Rotulo::JuntaMayusculas, castellano), centrado);
            h3.Campo(QStringLiteral("JUNTA_BIL"), 1, 9, kUltimaColumna, Texto(Rotulo::JuntaMayusculas, otro_),
                     centrado);
            h3.Texto(2, 1, kUltimaColumna, B(Rotulo::Credencial), titulo);
            // The block is merged first and then named with the same range, rows 4 to 14.
            h3.Bloque(4, 14, 1, 8, Texto(Rotulo::TextoCredencial, castellano), texto);
            h3.Nombrar(QStringLiteral("CRED_P1"), 4, 1, 8, 14);
            h3.Bloque(4, 14, 9, kUltimaColumna, Texto(Rotulo::TextoCredencial, otro_), texto);
            h3.Nombrar(QStringLiteral("CRED_P1_BIL"), 4, 9, kUltimaColumna, 14);
            h3.Texto(16, 1, kUltimaColumna, B(Rotulo::Presidente), centrado);
            return;
        }
        // Otherwise a single column: a named board line on row 4, the body merged over rows 6 to
        // 20 and the president's signature over rows 24 to 26.
        for (int f = 1; f <= 37; ++f) h3.Alto(f, 20);
        h3.Texto(1, 1, kUltimaColumna, B(Rotulo::Credencial), titulo);
        h3.Texto(3, 1, kUltimaColumna, Texto(Rotulo::Junta, castellano).toUpper(), centrado);
        h3.Campo(QStringLiteral("CRED_NOMBREJUNTA"), 4, 1, kUltimaColumna, QString(), centrado);
        h3.Bloque(6, 20, 1, kUltimaColumna, Texto(Rotulo::TextoCredencial, castellano), texto);
        h3.Nombrar(QStringLiteral("CRED_P1"), 6, 1, kUltimaColumna, 20);
        h3.Bloque(24, 26, 1, kUltimaColumna, Texto(Rotulo::FirmaPresidente, castellano), centrado);
        h3.Nombrar(QStringLiteral("CRED_PRESIDENTE"), 24, 1, kUltimaColumna, 26);
    }

    // Groups list their members by shape name, so every box is added before any group; Save then
    // writes the shapes into the file Cerrar produced.
    void Formas() {
        std::unique_ptr<platform::Workbook> libro = platform::Workbook::Open(ruta_);
        platform::Worksheet& hoja = libro->Worksheets(QStringLiteral("Hoja1"));
        for (const FormaPendiente& f : formas_) hoja.AddTextBox(f.nombre, f.caja, f.texto, f.formato);
        for (const Grupo& g : grupos_) hoja.GroupShapes(g.nombre, g.miembros);
        libro->Save();
    }

    // Held by reference, so the DatosPlantilla must outlive the Diseno.
    const DatosPlantilla& d_;
    QString ruta_;
    Idioma otro_;
    Libro libro_;
    Hoja h1_, h2_;
    std::vector<FormaPendiente> formas_;
    std::vector<Grupo> grupos_;
};

}  // namespace

// Errors from platform::Workbook become std::runtime_error prefixed with the path; any other
// exception passes through unchanged.
void CrearPlantilla(const DatosPlantilla& datos, const QString& ruta) {
    try {
        Diseno(datos, ruta).Hacer();
    } catch (const platform::WorkbookError& e) {
        Error(QStringLiteral("%1: %2").arg(ruta, e.descripcion()));
    }
}

}  // namespace plantillas
