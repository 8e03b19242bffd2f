/*
 * Lays out report text and boxes on a target in centimetres, turning positions and widths into the
 * target's twips through the application's layout state (margin, scale factor, physical offset).
 * Fitting rests on LargoQueCabe, a halving search over the widths of the text's prefixes in the
 * target's current font, so the font must be set before any text is measured. PartirEnLineas wraps
 * on top of it, and every printing function hands each of its lines to ImprimirTexto, which moves
 * the target's current point and prints. Names get the "…" mark through ConMarca and MarcarFinal,
 * while other text is cut with no mark. Date texts are read day first or year first and spelled
 * out, and a text that is not a date throws ErrorInforme.
 */
#include "reports/maquetacion/modFuncionesInformes.h"

#include "platform/DrawingTarget.h"
#include "platform/NumerosError.h"
#include "platform/Printer.h"
#include "platform/Sistema.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Textos.h"

#include <QRegularExpression>

namespace modFuncionesInformes {

// The number and the description are kept apart from what(), which holds the description converted
// to a std::string.
ErrorInforme::ErrorInforme(int numero, const QString& descripcion)
    : std::runtime_error(descripcion.toStdString()), numero_(numero), descripcion_(descripcion) {}

namespace {

// The most characters from the start of the text that fit the width. A text grows wider
// with every character it gains, so the count is found by halving.
qsizetype LargoQueCabe(platform::DrawingTarget& destino, const QString& texto, double ancho) {
    // Invariant of the search: the prefix of length cabe fits and the one of length noCabe does
    // not. Example: ten characters of which six fit, so medio 5 fits (cabe 5), medio 7 does not
    // (noCabe 7), medio 6 fits, and 6 is returned; 0 comes back when not even one character fits.
    if (destino.TextWidth(texto) <= ancho) return texto.size();
    qsizetype cabe = 0, noCabe = texto.size();
    while (noCabe - cabe > 1) {
        const qsizetype medio = (cabe + noCabe) / 2;
        if (destino.TextWidth(texto.left(medio)) <= ancho)
            cabe = medio;
        else
            noCabe = medio;
    }
    return cabe;
}

// The hyphen breaks a line only when bGuion is set, which ImprimirTextoEnCelda does.
bool EsCorte(QChar c, bool bGuion) { return c == u' ' || c == u'/' || c == u'\\' || (bGuion && c == u'-'); }

// A length rather than a position, so there is no margin or offset, only the horizontal scale: 2
// cm at factor 1 gives 1134 twips.
double AnchoDispositivo(float ancho) { return double(ancho) * kTwipsPorCentimetro * App().nFactorEscalaX; }

constexpr QChar kMarcaCorte(0x2026);

// As much of the text as fits the width with the mark after it (blanks before the mark go).
QString ConMarca(platform::DrawingTarget& destino, const QString& texto, double ancho) {
    // The text's room once the mark's width is set aside; when the mark alone fills the width,
    // only the mark is returned.
    const double resto = ancho - destino.TextWidth(QString(kMarcaCorte));
    QString corto = resto > 0 ? texto.left(LargoQueCabe(destino, texto, resto)) : QString();
    // Measured together, the pair may differ from its parts by a kerning.
    while (!corto.isEmpty() && destino.TextWidth(corto + kMarcaCorte) > ancho) corto.chop(1);
    while (corto.endsWith(u' ')) corto.chop(1);
    return corto + kMarcaCorte;
}

// A line after which the text goes on: the mark after it, the line shortened when both do not fit.
QString MarcarFinal(platform::DrawingTarget& destino, QString linea, double ancho) {
    while (linea.endsWith(u' ')) linea.chop(1);
    // Both fit, so the line keeps its whole text.
    if (destino.TextWidth(linea + kMarcaCorte) <= ancho) return linea + kMarcaCorte;
    return ConMarca(destino, linea, ancho);
}

}  // namespace

platform::Printer& Impresora() { return platform::SystemPrinter(); }

double XDispositivo(float x) {
    const EstadoAplicacion& a = App();
    // The margin is added in centimetres before scaling, and the offset, already in device twips,
    // is taken off afterwards: x = 1 with margin 0, factor 1 and offset 100 gives 567 - 100 = 467.
    return double(a.nMargenX + x) * kTwipsPorCentimetro * a.nFactorEscalaX - a.nOffsetFisicoX;
}

double YDispositivo(float y) {
    const EstadoAplicacion& a = App();
    return double(a.nMargenY + y) * kTwipsPorCentimetro * a.nFactorEscalaY - a.nOffsetFisicoY;
}

void ImprimirTexto(platform::DrawingTarget& destino, int alineacion, float y, float x, float ancho,
                   const QString& texto) {
    const EstadoAplicacion& a = App();
    const double W = AnchoDispositivo(ancho);
    // Cut from the end to the longest prefix that fits, with no mark.
    const QString corto = texto.left(LargoQueCabe(destino, texto, W));
    // The cell's left edge at scale, without margin or offset, which are applied once for every
    // alignment below.
    const double X = double(x) * kTwipsPorCentimetro * a.nFactorEscalaX;
    double cx = destino.CurrentX();
    switch (alineacion) {
        case kIzquierda: cx = X; break;
        // Example: a cell of 1134 twips and text 534 wide starts 300 twips in.
        case kCentro: cx = X + (W - destino.TextWidth(corto)) / 2; break;
        case kDerecha: cx = X + W - destino.TextWidth(corto); break;
        default: break;  // where the last output ended
    }
    // As in XDispositivo, the margin is added at scale and the physical offset taken off.
    destino.SetCurrentX(cx - a.nOffsetFisicoX + double(a.nMargenX) * kTwipsPorCentimetro * a.nFactorEscalaX);
    destino.SetCurrentY(double(y) * kTwipsPorCentimetro * a.nFactorEscalaY - a.nOffsetFisicoY +
                        double(a.nMargenY) * kTwipsPorCentimetro * a.nFactorEscalaY);
    destino.Print(corto);
}

QStringList PartirEnLineas(platform::DrawingTarget& destino, const QString& texto, float ancho, bool bGuion) {
    const double W = AnchoDispositivo(ancho);
    // Starts with one empty line, so an empty text yields a list of one empty string and never an
    // empty list.
    QStringList lineas{QString()};
    QString resto = texto;
    while (!resto.isEmpty()) {
        const qsizetype n = LargoQueCabe(destino, resto, W);
        qsizetype corte = n;
        if (n == resto.size()) {
            lineas.last() = resto;
        } else if (n == 0) {
            // Not even the first character fits: it goes alone.
            corte = 1;
            lineas.last() = resto.left(1);
        } else {
            // Walks back from the fit to the last break character, which stays at the end of its
            // line: with "ANA MARIA" where seven characters fit, the line is "ANA " and "MARIA"
            // goes on; with no break character the cut stays at the fit.
            qsizetype p = n;
            while (p > 0 && !EsCorte(resto.at(p - 1), bGuion)) --p;
            if (p > 0) corte = p;
            lineas.last() = resto.left(corte);
        }
        resto = resto.mid(corte);
        // A new line is opened only while text remains, so no empty line trails.
        if (!resto.isEmpty()) lineas.append(QString());
    }
    return lineas;
}

void ImprimirTextoVariasLineasAlineado(platform::DrawingTarget& destino, int alineacion, float y, float x, float ancho,
                                       float nPaso, const QString& texto, int nMaxLineas) {
    const QStringList lineas = PartirEnLineas(destino, texto, ancho, false);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        // nMaxLineas 0 prints every line; otherwise printing stops after line nMaxLineas.
        if (nMaxLineas != 0 && i + 1 > nMaxLineas) break;
        ImprimirTexto(destino, alineacion, y, x, ancho, lineas.at(i));
        y += nPaso;
    }
}

void ImprimirTextoVariasLineas(platform::DrawingTarget& destino, float y, float x, float ancho, float nPaso,
                               const QString& texto, int nMaxLineas) {
    ImprimirTextoVariasLineasAlineado(destino, kIzquierda, y, x, ancho, nPaso, texto, nMaxLineas);
}

void ImprimirTextoEnCelda(platform::DrawingTarget& destino, float y, float x, float ancho, const QString& texto,
                          int alineacion, bool haciaArriba, float nPaso, int nMaxLineas) {
    const QStringList lineas = PartirEnLineas(destino, texto, ancho, true);
    // The default step is 0.28 cm below the target's font size 14 and 0.51 cm from it, the size as
    // EstablecerFuente scaled it.
    if (nPaso == 0) nPaso = destino.FontSize() < 14 ? 0.28f : 0.51f;
    if (nMaxLineas == 0) nMaxLineas = 3;
    const qsizetype n = std::min<qsizetype>(lineas.size(), nMaxLineas);
    for (qsizetype k = 0; k < n; ++k) {
        const qsizetype i = haciaArriba ? n - 1 - k : k;
        QString linea = lineas.at(i);
        if (i == n - 1 && lineas.size() > n) linea += QStringLiteral("...");
        // An alignment outside kIzquierda..kDerecha prints nothing, though y still moves on.
        if (alineacion >= kIzquierda && alineacion <= kDerecha) ImprimirTexto(destino, alineacion, y, x, ancho, linea);
        y += haciaArriba ? -nPaso : nPaso;
    }
}

QString CortarNombre(platform::DrawingTarget& destino, const QString& texto, float ancho, const QString& sCola) {
    const double W = AnchoDispositivo(ancho);
    if (destino.TextWidth(texto + sCola) <= W) return texto + sCola;
    // The name gets the width less the tail's: in a cell of 1134 twips with a tail of 300, the
    // name and its mark share 834.
    return ConMarca(destino, texto, W - destino.TextWidth(sCola)) + sCola;
}

void ImprimirNombre(platform::DrawingTarget& destino, int alineacion, float y, float x, float ancho,
                    const QString& texto) {
    ImprimirTexto(destino, alineacion, y, x, ancho, CortarNombre(destino, texto, ancho));
}

QStringList LineasDeNombre(platform::DrawingTarget& destino, const QStringList& lineas, float ancho, int nMaxLineas) {
    // nMaxLineas of 0 or below keeps every line.
    const qsizetype n = nMaxLineas > 0 ? std::min<qsizetype>(lineas.size(), nMaxLineas) : lineas.size();
    QStringList r;
    for (qsizetype i = 0; i < n; ++i) r << CortarNombre(destino, lineas.at(i), ancho);
    // When lines were dropped, the last kept one is marked again from its uncut text, unless
    // CortarNombre already ended it with the mark.
    if (n < lineas.size() && !r.last().endsWith(kMarcaCorte))
        r.last() = MarcarFinal(destino, lineas.at(n - 1), AnchoDispositivo(ancho));
    return r;
}

void ImprimirNombreVariasLineas(platform::DrawingTarget& destino, int alineacion, float y, float x, float ancho,
                                float nPaso, const QString& texto, int nMaxLineas) {
    // Wrapped without hyphen breaks, then marked where it is cut.
    const QStringList lineas = LineasDeNombre(destino, PartirEnLineas(destino, texto, ancho, false), ancho, nMaxLineas);
    for (const QString& linea : lineas) {
        ImprimirTexto(destino, alineacion, y, x, ancho, linea);
        y += nPaso;
    }
}

void EstablecerFuente(platform::DrawingTarget& destino, const QString& nombre, float tamano, bool cursiva,
                      bool negrita) {
    destino.SetFontName(nombre);
    // The size is scaled by the vertical factor, so text keeps its proportion to the scaled page.
    destino.SetFontSize(double(tamano * App().nFactorEscalaY));
    destino.SetFontItalic(cursiva);
    destino.SetFontBold(negrita);
}

void DibujarRecuadro(float X1, float X2, float Y1, float Y2, int nColorBorde, int nColorRelleno,
                     platform::DrawingTarget* destino) {
    if (!destino) destino = &Impresora();
    destino->SetFillColor(nColorRelleno);
    // The printer keeps the solid fill its set-up gave it; a picture box is told each time.
    if (!destino->IsPrinter()) destino->SetFillSolid(true);
    // Both corners go through the position mapping; the target draws the outline in nColorBorde.
    destino->DrawBox(XDispositivo(X1), YDispositivo(Y1), XDispositivo(X2), YDispositivo(Y2), nColorBorde);
}

std::optional<QDateTime> LeerFechaHora(const QString& texto) {
    static const QRegularExpression diaPrimero(
        QStringLiteral(R"(^(\d{1,2})[/.-](\d{1,2})[/.-](\d{4}|\d{2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    static const QRegularExpression anioPrimero(
        QStringLiteral(R"(^(\d{4})[/.-](\d{1,2})[/.-](\d{1,2})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    const QString t = texto.trimmed();
    int dia = 0, mes = 0, anio = 0;
    QRegularExpressionMatch m = diaPrimero.match(t);
    if (m.hasMatch()) {
        dia = m.captured(1).toInt();
        mes = m.captured(2).toInt();
        anio = m.captured(3).toInt();
        // Two-digit years pivot at 30: "05-01-11" gives 2011 and "1/2/45" gives 1945.
        if (m.captured(3).size() == 2) anio += anio < 30 ? 2000 : 1900;
    } else if (m = anioPrimero.match(t); m.hasMatch()) {
        anio = m.captured(1).toInt();
        mes = m.captured(2).toInt();
        dia = m.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    const QDate fecha(anio, mes, dia);
    // QDate rejects impossible dates such as 31/2/2011.
    if (!fecha.isValid()) return std::nullopt;
    QTime hora(0, 0);
    if (!m.captured(4).isEmpty()) {
        // With no seconds, group 6 is empty and reads as 0; an hour such as 25 makes the time
        // invalid.
        hora = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!hora.isValid()) return std::nullopt;
    }
    return QDateTime(fecha, hora);
}

namespace {

QDateTime FechaDe(const QString& texto) {
    // An empty text stands for the present moment; an unreadable one throws ErrorInforme with
    // kTiposNoCoinciden.
    if (texto.isEmpty()) return platform::Ahora();
    const auto leida = LeerFechaHora(texto);
    if (!leida)
        throw ErrorInforme(platform::errores::kTiposNoCoinciden,
                           QStringLiteral("No coinciden los tipos: «%1» no es una fecha.").arg(texto));
    return *leida;
}

}  // namespace

QString DameFechaEnLetra(const QString& sFecha) {
    static const char* const meses[] = {"Enero", "Febrero", "Marzo",     "Abril",   "Mayo",      "Junio",
                                        "Julio", "Agosto",  "Setiembre", "Octubre", "Noviembre", "Diciembre"};
    const QDate fecha = FechaDe(sFecha).date();
    return QStringLiteral("%1 de %2 de %3")
        .arg(fecha.day())
        .arg(QString::fromUtf8(meses[fecha.month() - 1]))
        .arg(fecha.year(), 4, 10, QChar(u'0'));
}

QString DameFechaHoraEnLetra(const QString& sFechaHora) {
    // QDate numbers Monday 1 to Sunday 7, hence dayOfWeek() - 1 as the index.
    static const char* const dias[] = {"Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo"};
    static const char* const meses[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                        "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    const QDateTime momento = FechaDe(sFechaHora);
    const QDate fecha = momento.date();
    QString texto;
    // The weekday leads only when the text is empty, that is for the present moment.
    if (sFechaHora.isEmpty())
        texto = modFunciones::DameNombreDiaSemana(QString(), QString::fromUtf8(dias[fecha.dayOfWeek() - 1])) + ", ";
    texto += QStringLiteral("%1 %2 de %3 (%4)")
                 .arg(fecha.day())
                 .arg(modFunciones::DameNombreMes(QString(), QString::fromUtf8(meses[fecha.month() - 1])))
                 .arg(fecha.year(), 4, 10, QChar(u'0'))
                 .arg(momento.time().toString(QStringLiteral("HH:mm")));
    return texto;
}

}  // namespace modFuncionesInformes
