#include "shell/servicios/Formato.h"

#include <cmath>

namespace formato {

namespace {

struct Patron {
    int minEnteros = 0;
    int minDecimales = 0;
    int maxDecimales = 0;
    bool agrupar = false;
};

Patron LeerPatron(const QString& patron) {
    Patron p;
    bool decimales = false;
    for (QChar c : patron) {
        if (c == '.') {
            decimales = true;
        } else if (c == ',') {
            if (!decimales) p.agrupar = true;
        } else if (c == '0') {
            if (decimales) {
                ++p.minDecimales;
                ++p.maxDecimales;
            } else {
                ++p.minEnteros;
            }
        } else if (c == '#') {
            if (decimales) ++p.maxDecimales;
        }
    }
    return p;
}

// The magnitude as decimal digits with the count of integer digits, from its
// `significativas` leading significant digits.
struct Decimal {
    QString digitos;  // no leading zeros except when empty
    int enteros = 0;  // digits before the decimal point (may be <= 0 or exceed digitos)
};

Decimal Descomponer(double magnitud, int significativas) {
    Decimal d;
    if (magnitud == 0 || !std::isfinite(magnitud)) return d;
    const QString e = QString::number(magnitud, 'e', significativas - 1);  // "1.234500e+01"
    const int posE = e.indexOf('e');
    d.digitos = e.left(posE).remove('.');
    d.enteros = e.mid(posE + 1).toInt() + 1;
    return d;
}

// Integer and decimal digits of d rounded half away from zero to `decimales` places.
void Redondear(const Decimal& d, int decimales, QString& enteros, QString& fraccion) {
    // Lay the digits out over the integer places and the kept decimal places.
    const int total = std::max(d.enteros, 0) + decimales;
    QString cifras(total, '0');
    bool subir = false;
    for (int i = 0; i < d.digitos.size(); ++i) {
        // Place of digit i in cifras, whose first place is the first integer place, or the
        // first decimal place when the value is below 1.
        const int indice = d.enteros > 0 ? i : i - d.enteros;
        if (indice < total) {
            cifras[indice] = d.digitos[i];
        } else if (indice == total) {
            subir = d.digitos[i] >= '5';
            break;
        } else {
            break;
        }
    }
    if (subir) {
        int i = total - 1;
        while (i >= 0 && cifras[i] == '9') {
            cifras[i] = '0';
            --i;
        }
        if (i >= 0)
            cifras[i] = QChar(cifras[i].unicode() + 1);
        else
            cifras.prepend('1');
    }
    const int nEnteros = cifras.size() - decimales;
    enteros = cifras.left(nEnteros);
    fraccion = cifras.mid(nEnteros);
    while (enteros.size() > 0 && enteros[0] == '0') enteros.remove(0, 1);
}

QString Escribir(double valor, int significativas, const QString& patronTexto) {
    const Patron p = LeerPatron(patronTexto);
    QString enteros, fraccion;
    Redondear(Descomponer(std::fabs(valor), significativas), p.maxDecimales, enteros, fraccion);
    while (fraccion.size() > p.minDecimales && fraccion.endsWith('0')) fraccion.chop(1);
    const bool cero = enteros.isEmpty() && fraccion.count('0') == fraccion.size();
    while (enteros.size() < p.minEnteros) enteros.prepend('0');
    if (p.agrupar)
        for (int i = enteros.size() - 3; i > 0; i -= 3) enteros.insert(i, '.');
    QString texto = enteros;
    if (!fraccion.isEmpty()) texto += ',' + fraccion;
    if (valor < 0 && !cero) texto.prepend('-');
    return texto;
}

QString EscribirGeneral(double valor, int significativas) {
    QString t = QString::number(valor, 'g', significativas);
    t.replace('.', ',');
    t.replace('e', 'E');
    return t;
}

}  // namespace

QString Formatear(double valor, const QString& patron) { return Escribir(valor, 15, patron); }
QString Formatear(float valor, const QString& patron) { return Escribir(static_cast<double>(valor), 7, patron); }
QString General(double valor) { return EscribirGeneral(valor, 15); }
QString General(float valor) { return EscribirGeneral(static_cast<double>(valor), 7); }

}  // namespace formato
