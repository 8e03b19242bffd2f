/*
 * Pure helpers for the results screens: a comparable text snapshot of a polling station's figures,
 * the state letter a save stores, the figure a typed box holds, and the pieces of trace lines. A
 * snapshot taken at load and one taken at save are what EstadoAlGrabar compares, so both must come
 * from Instantanea over the same rows and lines.
 */
#include "results/DatosResultados.h"

#include "shell/servicios/Formato.h"

#include <cmath>
#include <limits>

namespace resultados {

QString Instantanea(const std::vector<DatoComun>& datos, const Lista1<Candidatura>& candidaturas) {
    QString s;
    // Only rows 0 to 7 count, and fewer rows give a shorter text; for example, values 1234 and 56
    // in rows 0 and 1 give "001234" followed by "00056".
    for (size_t i = 0; i < 8 && i < datos.size(); ++i)
        s += formato::Formatear(static_cast<double>(datos[i].nValor),
                                i == 0 ? QStringLiteral("000000") : QStringLiteral("00000"));
    for (const Candidatura& c : candidaturas) s += formato::Formatear(static_cast<double>(c.nVotos), "00000");
    return s;
}

int MensajeEstado(int nLetra) {
    switch (nLetra) {
        case 'M': return 116;
        case 'R': return 400;
        case 'B': return 106;
        default: return 248;
    }
}

int ValorCifra(const QString& texto) {
    QString numero;
    bool punto = false;
    for (QChar c : texto) {
        // Blanks anywhere are dropped, so " 1 2" reads as 12. The first other character ends the
        // number: "12a5" reads as 12, and in "1.5.3" the second point stops it at 1.5.
        if (c == QLatin1Char(' ')) continue;
        if (c.isDigit() && c.unicode() < 128) {
            numero += c;
        } else if (c == QLatin1Char('.') && !punto) {
            punto = true;
            numero += c;
        } else {
            break;
        }
    }
    bool ok = false;
    const double v = numero.toDouble(&ok);
    // An empty text or a lone "." fails the conversion and gives 0.
    if (!ok) return 0;
    const double redondeado = std::nearbyint(v);  // the default rounding: halves to even
    // No minus sign is ever accepted, so only the upper bound needs clamping.
    return redondeado > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                        : static_cast<int>(redondeado);
}

QString EstadoAlGrabar(const QString& sInstantaneaAhora, const QString& sInstantaneaCargada, int nEstadoCargado) {
    // A change in the figures wins over any loaded state, a blank one included.
    if (sInstantaneaAhora != sInstantaneaCargada) return QStringLiteral("M");
    if (nEstadoCargado == ' ') return QStringLiteral("R");
    return QString(QChar(static_cast<char16_t>(nEstadoCargado)));
}

QString InicioTrazaMesa(const QString& sMunicipio, int nDisMun, const QString& sCodSec, const QString& sCodMes) {
    QString seccion = sCodSec;
    const QString recortada = sCodSec.trimmed();
    bool numero = !recortada.isEmpty();
    for (QChar c : recortada) numero = numero && c.isDigit() && c.unicode() < 128;
    // Example: " 7 " becomes "007" and "1234" keeps its four digits; a section such as "A1" keeps
    // its original text, blanks included.
    if (numero) seccion = QStringLiteral("%1").arg(recortada.toLongLong(), 3, 10, QLatin1Char('0'));
    return QStringLiteral("%1. Mesa: %2-%3-%4. ").arg(sMunicipio, QString::number(nDisMun), seccion, sCodMes);
}

QString TrazaValor(const QString& sTitulo, int nValor, int nProvisional) {
    return QStringLiteral("%1 Modificación del valor (%2 por %3)")
        .arg(sTitulo, QString::number(nValor), QString::number(nProvisional));
}

QString TrazaVotos(const QString& sSiglas, int nVotos, int nVotosOriginal) {
    return QStringLiteral("%1. Modificación de votos (%2 por %3)")
        .arg(sSiglas, QString::number(nVotos), QString::number(nVotosOriginal));
}

}  // namespace resultados
