/*
 * Holds the slices of a chart and turns loose values into numbers. SetElColor accepts a QVariant
 * of any numeric kind or a text and keeps a 32-bit colour, raising error 13 for anything else.
 * ClsPorciones maps the 1-based numeric indexes given to Item and Delete onto positions in its
 * vector.
 */
#include "graphics/ClsPorciones.h"

#include "graphics/Errores.h"
#include "graphics/Redondeo.h"

#include <QLocale>

using graficos::interno::CLng;

namespace {

// A text as a number: "&H" hexadecimal, or decimal with the Spanish comma (or a point).
double NumeroDeTexto(const QString& texto) {
    const QString t = texto.trimmed();
    bool bien = false;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        const qint64 n = t.mid(2).toLongLong(&bien, 16);
        // Eight hexadecimal digits are the 32 bits of the value, the high one its sign.
        if (bien && n >= 0 && n <= 0xFFFFFFFFLL) return double(static_cast<int32_t>(static_cast<uint32_t>(n)));
        graficos::TiposNoCoinciden();
    }
    // The Spanish locale goes first, so "1,5" is 1.5; the C locale then accepts "1.5".
    double v = QLocale(QLocale::Spanish, QLocale::Spain).toDouble(t, &bien);
    if (!bien) v = QLocale::c().toDouble(t, &bien);
    if (!bien) graficos::TiposNoCoinciden();
    return v;
}

}  // namespace

void ClsPorcion::SetElColor(const QVariant& vNewValue) {
    switch (vNewValue.typeId()) {
        case QMetaType::UnknownType: elColor_ = 0; return;
        // True is stored as -1, False as 0.
        case QMetaType::Bool: elColor_ = vNewValue.toBool() ? -1 : 0; return;
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::SChar:
        case QMetaType::Char: elColor_ = vNewValue.toInt(); return;
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        // Wide and floating-point types go through CLng, which brings them to a 32-bit value.
        case QMetaType::Float: elColor_ = CLng(vNewValue.toDouble()); return;
        case QMetaType::QString: elColor_ = CLng(NumeroDeTexto(vNewValue.toString())); return;
        default: graficos::TiposNoCoinciden();
    }
}

qsizetype ClsPorciones::Posicion(const QVariant& indice) const {
    // A text is a key, and no slice has one.
    if (indice.typeId() == QMetaType::QString || !indice.canConvert<double>()) return -1;
    const double n = indice.toDouble();
    // The range is checked before CLng, so a huge number never reaches it. With a Count of 3, 3.4
    // gives position 2, 3.5 is rejected here, and 0.4 passes but gives -1.
    if (!(n > -0.5 && n < double(porciones_.size()) + 0.5)) return -1;
    const qsizetype p = CLng(n) - 1;
    return p >= 0 && p < qsizetype(porciones_.size()) ? p : -1;
}

bool ClsPorciones::Delete(const QVariant& indice) {
    const qsizetype p = Posicion(indice);
    if (p < 0) return false;
    // Later slices move down one position, so their indexes drop by one.
    porciones_.erase(porciones_.begin() + p);
    return true;
}

ClsPorcion& ClsPorciones::Item(const QVariant& indice) const {
    const qsizetype p = Posicion(indice);
    // LlamadaNoValida never returns, so -1 never reaches the subscript.
    if (p < 0) graficos::LlamadaNoValida(QString());
    return *porciones_[size_t(p)];
}

// The slice is in the collection before the pointer is returned; the colour is stored through
// SetElColor as an Int.
std::shared_ptr<ClsPorcion> ClsPorciones::Add(const QString& NOMBRE, float Porcentaje, float PorcenEti, int32_t Color) {
    auto p = std::make_shared<ClsPorcion>();
    p->SetNOMBRE(NOMBRE);
    p->SetPorcentaje(Porcentaje);
    p->SetPorcenEti(PorcenEti);
    p->SetElColor(Color);
    porciones_.push_back(p);
    return p;
}
