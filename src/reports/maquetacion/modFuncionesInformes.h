// Page-layout services of the printed reports: positions in centimetres on an A4 page,
// mapped to the target through the layout state (nFactorEscala*, nOffsetFisico*,
// nMargen*). A target is the print document or a picture box of a screen, measured in
// twips. The printer's set-up and the batch sheets are declared with the reports
// (reports/modInformes.h).
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace platform {
class DrawingTarget;
class Printer;
}  // namespace platform

namespace modFuncionesInformes {

constexpr int kTwipsPorCentimetro = 567;

// Alignments of a text in its cell.
constexpr int kIzquierda = 1;
constexpr int kCentro = 2;
constexpr int kDerecha = 3;

// An error of a report that is not the printer's: a read that gave nothing, a picture
// that cannot be read, a text that is not a date.
class ErrorInforme : public std::runtime_error {
public:
    ErrorInforme(int numero, const QString& descripcion);
    int numero() const { return numero_; }
    const QString& descripcion() const { return descripcion_; }

private:
    int numero_;
    QString descripcion_;
};

// The print document (the system printer).
platform::Printer& Impresora();

// The layout state's mapping of a position in centimetres to twips of the target.
double XDispositivo(float x);
double YDispositivo(float y);

// A text in a cell of the given width: cut from its end until it fits (no mark), placed
// left, centred or right (kIzquierda, kCentro, kDerecha); y is the top of its line.
void ImprimirTexto(platform::DrawingTarget& destino, int alineacion, float y, float x, float ancho,
                   const QString& texto);

// The text wrapped to the width, one line every nPaso cm from y; at most nMaxLineas lines
// (0: all), the rest dropped without a mark.
void ImprimirTextoVariasLineas(platform::DrawingTarget& destino, float y, float x, float ancho, float nPaso,
                               const QString& texto, int nMaxLineas);
void ImprimirTextoVariasLineasAlineado(platform::DrawingTarget& destino, int alineacion, float y, float x, float ancho,
                                       float nPaso, const QString& texto, int nMaxLineas);

// The text wrapped into a cell (also at hyphens), at most nMaxLineas lines (0: 3), the
// last one printed ending in "..." when text is left over. Upward, y is the top of the
// cell's last line and the lines go up from it. A step of 0 follows the font size.
void ImprimirTextoEnCelda(platform::DrawingTarget& destino, float y, float x, float ancho, const QString& texto,
                          int alineacion, bool haciaArriba, float nPaso, int nMaxLineas);

// The lines a text wraps into at that width on the target, in its current font: cut after
// the last blank, "/" or "\" (and "-" with bGuion) that leaves the line within the width,
// otherwise at the width. A first character wider than the width is a line of its own.
QStringList PartirEnLineas(platform::DrawingTarget& destino, const QString& texto, float ancho, bool bGuion);

// A candidature's acronym or name is never cut without a mark (figures and headings keep the
// cut with no mark above): the text, or as much of it as fits the width followed by "…". A tail
// after the name (a figure) always shows whole: the name is cut so that both fit.
QString CortarNombre(platform::DrawingTarget& destino, const QString& texto, float ancho,
                     const QString& sCola = QString());
// As ImprimirTexto, the text cut by CortarNombre.
void ImprimirNombre(platform::DrawingTarget& destino, int alineacion, float y, float x, float ancho,
                    const QString& texto);
// Lines of a name for a cell of nMaxLineas lines (0: as many as it takes): the last one kept
// ends in "…" when the name goes on past it, and a line wider than the cell ends in "…" too.
QStringList LineasDeNombre(platform::DrawingTarget& destino, const QStringList& lineas, float ancho, int nMaxLineas);
// As ImprimirTextoVariasLineasAlineado, the name's lines marked where it is cut.
void ImprimirNombreVariasLineas(platform::DrawingTarget& destino, int alineacion, float y, float x, float ancho,
                                float nPaso, const QString& texto, int nMaxLineas);

// Font of the target; the size is scaled by nFactorEscalaY.
void EstablecerFuente(platform::DrawingTarget& destino, const QString& nombre, float tamano, bool cursiva,
                      bool negrita);

// A box from (X1, Y1) to (X2, Y2), outlined in one colour and filled with another
// (0x00BBGGRR values), as wide as the target's line width; with Y1 = Y2, a rule. Without a
// target the box goes to the print document.
void DibujarRecuadro(float X1, float X2, float Y1, float Y2, int nColorBorde, int nColorRelleno,
                     platform::DrawingTarget* destino = nullptr);

// A date, or a date and time, written day first ("5/1/2011", "05-01-11 10:07"); a two-digit
// year is 1930 to 2029. Nothing for a text that is not one.
std::optional<QDateTime> LeerFechaHora(const QString& texto);

// "9 de Marzo de 2011" for a date text ("dd/mm/yyyy"), or today when empty.
QString DameFechaEnLetra(const QString& sFecha);
// "5 de Enero de 2011 (10:07)" for a date-time text ("dd/mm/yyyy hh:mm"); when empty, the
// present moment, preceded by the weekday ("Miércoles, "). Names in the interface language.
QString DameFechaHoraEnLetra(const QString& sFechaHora);

}  // namespace modFuncionesInformes
