// The quotient reports of a seat allocation: the list of the winning quotients in the
// order of the seats, and the landscape table of every candidature's quotients by divisor.
#include "database/clsBaseDatos.h"
#include "reports/Internos.h"
#include "reports/maquetacion/modFuncionesInformes.h"
#include "reports/modInformes.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Textos.h"
#include "platform/NumerosError.h"
#include "platform/Sistema.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

using namespace modFuncionesInformes;
using namespace informes::interno;

namespace modInformes {

namespace {

// White, the fill of the frame boxes drawn by DibujarRecuadro; the column separators pass 0 as
// both colours and only draw their edge.
constexpr int kBlanco = RGB(255, 255, 255);

// Lines of the quotient list: 43 a page from 6.5 cm, 0.49 cm apart.
constexpr int kLineasLista = 43;
// The list's first line stands at 6.5 cm, so its 43rd line stands at 6.5 + 0.49 × 42 = 27.08 cm,
// inside the frame that ends at 27.48 cm.
constexpr float kPrimeraLineaLista = 6.5f;
constexpr float kPasoLista = 0.49f;
// Widths (cm) of the list's acronym and name cells: a text breaks at the width it prints in.
constexpr float kAnchoSiglas = 2.9f;
// Each width is 0.1 cm short of its column. The acronym prints from 3.1 in the 3.0–6.0 column, and
// the name prints from 6.1 to 15.3 in the 6.0–15.4 column.
constexpr float kAnchoNombre = 9.2f;

// Rows of the party table: 30 a page under the heads, 15 divisor columns.
constexpr int kFilasTabla = 30;
constexpr int kColumnasTabla = 15;

// The figures of the quotient heading: the minimum votes a candidature needs, the percentage
// behind it and the valid votes.
struct Cabecera {
    int nMinimo = 0;
    float nPorcentaje = 0;
    int nValidos = 0;
};

// Both quotient reports call this once for each page frame, and ImprimirCocientesPartidos calls it
// once more for the minimum it passes to its candidature query.
Cabecera LeerCabecera(int TIPELE, int CODMUN, int DISELE) {
    clsBaseDatos& bd = *App().oBaseDatos;
    Cabecera c;
    // The fields nPorcentaje and nValidos are handed to the database call, and the heading prints
    // whatever they hold afterwards. Election type 4 reads by municipality and ignores DISELE;
    // every other type reads by constituency and ignores CODMUN.
    c.nMinimo = TIPELE == 4 ? bd.DameVotosMinimosMuni(TIPELE, CODMUN, c.nPorcentaje, c.nValidos)
                            : bd.DameVotosMinimos(TIPELE, DISELE, c.nPorcentaje, c.nValidos);
    return c;
}

// The label and the name of the area a quotient set belongs to; both empty for a province.
int EtiquetaArea(int TIPELE, int DISELE) { return TIPELE == 4 ? 65 : DISELE != 0 ? 144 : 0; }

// Empty for a province (not type 4, DISELE 0), just as EtiquetaArea answers 0 there, so the
// heading prints neither a label nor a value for the area.
QString NombreArea(int TIPELE, int CODMUN, int DISELE) {
    clsBaseDatos& bd = *App().oBaseDatos;
    if (TIPELE == 4) return CodigoMunicipio(CODMUN) + " " + bd.DameNombreMunicipio(CODMUN).trimmed();
    if (DISELE != 0) return bd.DameNombreCircunscripcion(TIPELE, DISELE);
    return {};
}

// Vote counts of the heading, grouped in thousands with no decimals.
QString Votos(int n) { return formato::Formatear(double(n), QStringLiteral("##,##0")); }

// A label of the heading, left of the ":" that stands at xDosPuntos: in a smaller font where
// its text would run over it, so that label and value both read whole.
void Etiqueta(float y, float x, float xDosPuntos, float tamano, const QString& texto) {
    // Worked case: a label at 2.3 with its colon at 5.3 gets a 2.9 cm cell. The font shrinks until
    // the text fits that cell.
    platform::Printer& imp = Impresora();
    const float ancho = xDosPuntos - x - 0.1f;
    // TextWidth measures in printer units, so the cell's width in cm is converted to twips and
    // scaled by the layout's X factor before the two are compared.
    const double limite = double(ancho) * kTwipsPorCentimetro * App().nFactorEscalaX;
    float t = tamano;
    Fuente(t);
    while (t > 6 && imp.TextWidth(texto) > limite) Fuente(t -= 0.5f);
    ImprimirTexto(imp, kIzquierda, y, x, ancho, texto);
    ImprimirTexto(imp, kIzquierda, y, xDosPuntos, 4, QStringLiteral(":"));
    // Puts back the size the caller asked for, so the shrunken size never reaches the next label.
    Fuente(tamano);
}

// A text as it prints: a line break in it starts a second printed line.
QStringList LineasImpresas(const QString& texto) {
    // Built once, on first use. "\r\n" is tried before "\r" or "\n", so a Windows line break
    // splits once and not twice.
    static const QRegularExpression salto(QStringLiteral("\r\n|\r|\n"));
    QStringList lineas = texto.split(salto);
    // At most two printed lines. Any third and later pieces join the second with spaces, so
    // "A\nB\nC" gives "A" and "B C".
    if (lineas.size() > 2) lineas = QStringList{lineas.first(), lineas.mid(1).join(u' ')};
    return lineas;
}

// A name's lines in its cell of the list, in the printer's current font: its own line breaks
// and the cell's width break it; a row holds two lines, the second ending in "…" when the name
// goes on past it.
QStringList LineasEnCelda(platform::DrawingTarget& imp, const QString& texto, float ancho) {
    QStringList lineas;
    // Each printed line is wrapped to the cell's width on its own, so a forced break is kept and a
    // long piece also wraps.
    for (const QString& parte : LineasImpresas(texto)) lineas += PartirEnLineas(imp, parte, ancho, false);
    return LineasDeNombre(imp, lineas, ancho, 2);
}

}  // namespace

// Frame of one portrait page of the winning-quotient list: the heading with the area's figures,
// the five-column grid with its 42 line rules, and a footer with the date and the page number.
void ImprimirMarcoCocientes(int TIPELE, int CODMUN, int DISELE, int nPagina) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    platform::Printer& imp = Impresora();
    ImprimirCabeceraPagina(true);
    Fuente(14);
    // The province line is right-aligned across the 1.4–20.0 band.
    ImprimirTexto(imp, kDerecha, 1.2f, 1.4f, 18.6f, Msg(147) + ": " + bd.NombreProvincia);
    Fuente(8);
    ImprimirTexto(imp, kDerecha, 2.0f, 1.4f, 18.6f, modFunciones::DameNombreTipoDato(a.sTipoDato));
    ImprimirTexto(imp, kDerecha, 2.4f, 1.4f, 18.6f, DameFechaHoraEnLetra(QString()));
    Regla(9.5f, 20.0f, 2.8f);
    Fuente(11, true);
    // The title's cell reaches the rule below it: 5 cm would cut the catalogue's text.
    ImprimirTexto(imp, kIzquierda, 3.5f, 1.9f, 17.6f, Msg(134));
    Regla(1.9f, 19.5f, 4.0f);
    const int nEtiqueta = EtiquetaArea(TIPELE, DISELE);
    if (nEtiqueta != 0) Etiqueta(4.2f, 2.3f, 5.3f, 10, Msg(nEtiqueta));
    // Left labels start at 2.3 with their colon at 5.3, and their values at 5.6. Right labels
    // start at 12.65 with their colon at 15.6, and their values end at 16.85 + 2 = 18.85.
    Etiqueta(4.7f, 2.3f, 5.3f, 10, "% " + Msg(131));
    Etiqueta(4.2f, 12.65f, 15.6f, 10, Msg(132));
    Etiqueta(4.7f, 12.65f, 15.6f, 10, Msg(133));
    Fuente(12, true);
    ImprimirTexto(imp, kIzquierda, 4.2f, 5.6f, 6, NombreArea(TIPELE, CODMUN, DISELE));
    const Cabecera c = LeerCabecera(TIPELE, CODMUN, DISELE);
    ImprimirTexto(imp, kIzquierda, 4.7f, 5.6f, 2, formato::Formatear(c.nPorcentaje, QStringLiteral("###0.00")));
    ImprimirTexto(imp, kDerecha, 4.2f, 16.85f, 2, Votos(c.nValidos));
    ImprimirTexto(imp, kDerecha, 4.7f, 16.85f, 2, Votos(c.nMinimo));

    // A thick pen for the outer frame and the rule under the column heads. It is back to 1 before
    // the separators and line rules.
    imp.SetDrawWidth(7);
    DibujarRecuadro(1.4f, 20.0f, 5.6f, 27.48f, 0, kBlanco);
    Regla(1.4f, 20.0f, 6.3f);
    imp.SetDrawWidth(1);
    for (float x : {3.0f, 6.0f, 15.4f, 17.5f}) DibujarRecuadro(x, x, 5.6f, 27.48f, 0, 0);
    Fuente(12, true);
    ImprimirTexto(imp, kCentro, 5.7f, 1.4f, 1.6f, QStringLiteral("Orden"));
    ImprimirTexto(imp, kCentro, 5.7f, 3.0f, 3.0f, QStringLiteral("Siglas"));
    ImprimirTexto(imp, kCentro, 5.7f, 6.0f, 9.0f, QStringLiteral("Partido"));
    ImprimirTexto(imp, kCentro, 5.7f, 15.4f, 2.1f, QStringLiteral("Divisor"));
    ImprimirTexto(imp, kCentro, 5.7f, 17.5f, 2.5f, QStringLiteral("Cociente"));
    // Rules between the 43 lines: r runs from 1 to 42, the last at 6.4 + 0.49 × 42 = 26.98 cm.
    for (int r = 1; r < kLineasLista; ++r) Regla(1.4f, 20.0f, 6.4f + kPasoLista * float(r));
    Fuente(8);
    const QDateTime ahora = platform::Ahora();
    // The footer sits at 27.93, just below the frame's bottom at 27.48.
    ImprimirTexto(imp, kIzquierda, 27.93f, 1.4f, 3,
                  ahora.toString(QStringLiteral("dd-MM-yyyy")) + "   " + ahora.toString(QStringLiteral("HH:mm")));
    // The page number is padded to three digits, so page 7 prints as "007".
    ImprimirTexto(imp, kDerecha, 27.93f, 1.4f, 18.3f,
                  Msg(205) + ": " + formato::Formatear(double(nPagina), QStringLiteral("000")));
}

// Prints one document: a frame on each page, then one row for each quotient the query returns. The
// number in the Orden column is the row's position in that query.
void ImprimirCocientes(int TIPELE, int CODMUN, int DISELE) {
    clsBaseDatos& bd = *App().oBaseDatos;
    platform::Printer& imp = Impresora();
    int nPagina = 1;
    // If set-up fails, it returns before any document exists, so TerminarDocumento is not called
    // either.
    if (!InicializarImpresora(1)) return;
    // Each printing step is wrapped in paso. The query and the row reads are not, so an error from
    // them leaves the report body.
    Pasos paso(AnteErrorImpresora::Seguir);
    Informe([&] {
        paso([&] { ImprimirMarcoCocientes(TIPELE, CODMUN, DISELE, nPagina); });
        const Recordset rs = bd.DameListaCocientes(TIPELE, CODMUN, DISELE, true);
        platform::Recordset& r = Filas(rs);
        // nLinea is the next free line on the page (0 to 42). nEscano counts the rows read, from
        // 1.
        int nLinea = 0, nEscano = 0;
        for (; !r.EOF_(); r.MoveNext()) {
            ++nEscano;
            // Both cells are wrapped before the page check, so the row's height (1 or 2 lines) is
            // known before it is placed.
            const QStringList siglas = LineasEnCelda(imp, r.Text("SIGLAS").trimmed(), kAnchoSiglas);
            const QStringList nombre = LineasEnCelda(imp, r.Text("NOMBRE").trimmed(), kAnchoNombre);
            const int nLineas = std::max(siglas.size(), nombre.size());
            // A row of two printed lines never starts on the last line of a page.
            if (nLinea + nLineas > kLineasLista) {
                ++nPagina;
                paso([&] { imp.NewPage(); });
                paso([&] { ImprimirMarcoCocientes(TIPELE, CODMUN, DISELE, nPagina); });
                nLinea = 0;
            }
            const float y = kPrimeraLineaLista + kPasoLista * float(nLinea);
            paso([&] { ImprimirTexto(imp, kDerecha, y, 1.4f, 1.0f, QString::number(nEscano)); });
            for (qsizetype l = 0; l < siglas.size(); ++l)
                paso([&] {
                    ImprimirTexto(imp, kIzquierda, y + kPasoLista * float(l), 3.1f, kAnchoSiglas, siglas.at(l));
                });
            for (qsizetype l = 0; l < nombre.size(); ++l)
                paso([&] {
                    ImprimirTexto(imp, kIzquierda, y + kPasoLista * float(l), 6.1f, kAnchoNombre, nombre.at(l));
                });
            // The divisor and the quotient go on the row's last printed line, so for a two-line
            // name they stand beside its second line.
            nLinea += nLineas - 1;
            const float yCifras = kPrimeraLineaLista + kPasoLista * float(nLinea);
            paso([&] { ImprimirTexto(imp, kDerecha, yCifras, 15.4f, 1.4f, QString::number(r.Int("IDCOCIENTE"))); });
            paso([&] {
                ImprimirTexto(imp, kDerecha, yCifras, 17.4f, 2.4f,
                              formato::Formatear(r.Real("VALOR"), QStringLiteral("###,##0.00")));
            });
            // Moves past the row's last line, ready for the next row.
            ++nLinea;
        }
    });
    // Runs after the body however it ended, so the document is always closed once it was opened.
    TerminarDocumento();
}

// Frame of one landscape page (29.7 cm wide) of the quotient table. It has the election's title,
// the area's figures, the table frame, the head of the first column and the 15 divisor column
// edges. The divisor heads are printed by the caller.
void ImprimirMarcoCocientesPartidos(int TIPELE, int CODMUN, int DISELE, int nPagina) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    platform::Printer& imp = Impresora();
    Fuente(14);
    // The title is centred across the whole page width.
    ImprimirTexto(imp, kCentro, 0.5f, 0, 29.7f, modFunciones::DameNombreEleccion(a.nTipEleSel, bd.Provincia, 1));
    ImprimirTexto(imp, kDerecha, 1.2f, 1.4f, 24.3f, Msg(147) + ": " + bd.NombreProvincia);
    Fuente(8);
    ImprimirTexto(imp, kDerecha, 2.0f, 1.4f, 24.3f, modFunciones::DameNombreTipoDato(a.sTipoDato));
    ImprimirTexto(imp, kDerecha, 2.4f, 1.4f, 24.3f, DameFechaHoraEnLetra(QString()));
    Regla(15.5f, 26.0f, 2.8f);
    Fuente(11, true);
    ImprimirTexto(imp, kIzquierda, 3.1f, 1.7f, 5, Msg(137));
    Fuente(9);
    const QDateTime ahora = platform::Ahora();
    // The date and the page number stand at the top right, above the heading block.
    ImprimirTexto(imp, kDerecha, 0.4f, 24.0f, 4.5f,
                  ahora.toString(QStringLiteral("dd-MM-yy")) + " - " + ahora.toString(QStringLiteral("HH:mm")));
    ImprimirTexto(imp, kDerecha, 0.8f, 24.0f, 4.5f,
                  Msg(205) + ": " + formato::Formatear(double(nPagina), QStringLiteral("000")));
    const int nEtiqueta = EtiquetaArea(TIPELE, DISELE);
    // Labels start at 11.4 with their colon at 14.4, and at 20.9 with their colon at 23.9. Their
    // values start at 14.7 and end at 24.1 + 2.
    if (nEtiqueta != 0) Etiqueta(3.1f, 11.4f, 14.4f, 11, Msg(nEtiqueta));
    Etiqueta(3.6f, 11.4f, 14.4f, 11, "% " + Msg(131));
    Etiqueta(3.1f, 20.9f, 23.9f, 11, Msg(132));
    Etiqueta(3.6f, 20.9f, 23.9f, 11, Msg(133));
    Fuente(11, true);
    ImprimirTexto(imp, kIzquierda, 3.1f, 14.7f, 6, NombreArea(TIPELE, CODMUN, DISELE));
    const Cabecera c = LeerCabecera(TIPELE, CODMUN, DISELE);
    ImprimirTexto(imp, kIzquierda, 3.6f, 14.7f, 2, formato::Formatear(c.nPorcentaje, QStringLiteral("###0.00")));
    ImprimirTexto(imp, kDerecha, 3.1f, 24.1f, 2, Votos(c.nValidos));
    ImprimirTexto(imp, kDerecha, 3.6f, 24.1f, 2, Votos(c.nMinimo));
    // The table runs from 1.0 to 29.0 across and from 4.2 to 20.0 down. The column heads go above
    // the rule at 4.9.
    DibujarRecuadro(1.0f, 29.0f, 4.2f, 20.0f, 0, kBlanco);
    Regla(1.0f, 29.0f, 4.9f);
    Fuente(7, true);
    ImprimirTexto(imp, kIzquierda, 4.5f, 1.2f, 3, Msg(72) + "s");
    for (int i = 1; i <= kColumnasTabla; ++i) {
        // Left edges at 5.0, 6.6, … 27.4. The acronym column is the 1.0–5.0 span before them.
        const float x = 5.0f + 1.6f * float(i - 1);
        DibujarRecuadro(x, x, 4.2f, 20.0f, 0, 0);
    }
}

// Reads every candidature's quotients into memory first, then prints them as pages of up to 15
// divisors by 30 candidatures.
void ImprimirCocientesPartidos(int TIPELE, int CODMUN, int DISELE) {
    clsBaseDatos& bd = *App().oBaseDatos;
    platform::Printer& imp = Impresora();
    struct Fila {
        QString sSiglas;
        int nEscanos = 0;
        // The quotient for divisor d is at index d − 1, already formatted.
        QStringList cocientes;  // by divisor, from 1
    };
    int nPagina = 1;
    // On a failed set-up the printer goes back to portrait, as it does after a finished document,
    // so the next report does not start in landscape.
    if (!InicializarImpresora(2)) {
        imp.SetOrientation(1);
        return;
    }
    Pasos paso(AnteErrorImpresora::Seguir);
    Informe([&] {
        paso([&] { ImprimirMarcoCocientesPartidos(TIPELE, CODMUN, DISELE, nPagina); });
        // The heading's minimum is passed to the candidature query of the right kind.
        const int nMinimo = LeerCabecera(TIPELE, CODMUN, DISELE).nMinimo;
        const Recordset rs = TIPELE == 4 ? bd.DameListaPartidosenDHontMuni(TIPELE, CODMUN, nMinimo)
                                         : bd.DameListaPartidosenDHont(TIPELE, DISELE, nMinimo);
        const int n =
            TIPELE == 4 ? bd.DameCandidatosaElegirMuni(TIPELE, CODMUN) : bd.DameCandidatosaElegir(TIPELE, DISELE);
        platform::Recordset& r = Filas(rs);
        if (r.EOF_())
            throw ErrorInforme(platform::errores::kSinRegistroActual, QStringLiteral("No hay ningún registro activo."));
        const int nPrimera = int(r.Int("CANPAR"));
        // C is the number of divisors shown. It is read from the first row's CANPAR. If that
        // equals the seats to elect it is used as is; otherwise one more divisor is shown. Worked
        // case: 5 seats, first CANPAR 3, so C = 4.
        const int C = nPrimera == n ? nPrimera : nPrimera + 1;
        std::vector<Fila> tabla;
        for (; !r.EOF_(); r.MoveNext()) {
            Fila f{r.Text("SIGLAS").trimmed(), int(r.Int("CANPAR")), {}};
            const Recordset rc = bd.DameListaCocientesPartido(TIPELE, CODMUN, DISELE, int(r.Int("CODPAR")), C);
            for (platform::Recordset& q = Filas(rc); !q.EOF_(); q.MoveNext())
                f.cocientes << formato::Formatear(q.Real("VALOR"), QStringLiteral("#,##0.00"));
            tabla.push_back(std::move(f));
        }

        // Pages of 15 divisors; past 30 candidatures the same divisors go on over further pages.
        const int nGrupos = (int(tabla.size()) + kFilasTabla - 1) / kFilasTabla;
        bool bPrimeraPagina = true;
        // Divisors are the outer loop. With C = 20 and 31 rows the pages are: divisors 1–15 rows
        // 1–30, 1–15 row 31, 16–20 rows 1–30, then 16–20 row 31.
        for (int d0 = 1; d0 <= C; d0 += kColumnasTabla) {
            for (int g = 0; g < nGrupos; ++g) {
                if (!bPrimeraPagina) {
                    ++nPagina;
                    paso([&] { imp.NewPage(); });
                    paso([&] { ImprimirMarcoCocientesPartidos(TIPELE, CODMUN, DISELE, nPagina); });
                }
                bPrimeraPagina = false;
                const int nDesde = g * kFilasTabla;
                const int nHasta = std::min(int(tabla.size()), nDesde + kFilasTabla);
                for (int d = d0; d <= std::min(C, d0 + kColumnasTabla - 1); ++d) {
                    // k is the column slot on the page, 1 to 15, whatever the divisor.
                    const int k = d - d0 + 1;
                    const float x = 5.0f + 1.6f * float(k - 1);
                    // Set again for each head, because the quotients below switch the weight to
                    // match their status.
                    paso([&] { Fuente(7, true); });
                    paso([&] {
                        ImprimirTexto(imp, kCentro, 4.5f, x, 1.6f,
                                      Msg(74) + "  / " + formato::Formatear(double(d), QStringLiteral("##")));
                    });
                    for (int i = nDesde; i < nHasta; ++i) {
                        const Fila& f = tabla[size_t(i)];
                        // Rows are 0.5 cm apart, from 5.4 for the group's first row down to 19.9
                        // for its 30th.
                        const float y = 4.9f + 0.5f * float(i - nDesde + 1);
                        // The acronym prints only in the first divisor slot's pass, so once for
                        // each row on each page.
                        if (k == 1) {
                            paso([&] { Fuente(7, true); });
                            paso([&] { ImprimirNombre(imp, kIzquierda, y, 1.2f, 8.3f, f.sSiglas); });
                        }
                        // Quotients print up to one divisor past the seats won: bold for those
                        // within them, regular for the next one, blank beyond. Worked case: with 2
                        // seats, divisors 1 and 2 are bold, 3 is regular, and 4 onward are empty.
                        if (d <= f.nEscanos + 1) {
                            paso([&] { Fuente(7, d <= f.nEscanos); });
                            // QStringList::value gives an empty string when fewer quotients came
                            // back than the divisor asks for.
                            paso([&] { ImprimirTexto(imp, kDerecha, y, x, 1.5f, f.cocientes.value(d - 1)); });
                        }
                    }
                }
            }
        }
    });
    TerminarDocumento();
    // Back to portrait once the landscape document is ended.
    imp.SetOrientation(1);
}

}  // namespace modInformes
