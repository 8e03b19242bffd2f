// libFuzzer target: any bytes as what the command connection receives, cut into pieces as
// they may arrive (the first byte gives the size of the pieces), read reply by reply.
#include "transmission/RespuestasFtp.h"

#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

QList<QByteArray> Leer(const QByteArray& texto, qsizetype paso, QByteArray& resto) {
    QList<QByteArray> respuestas;
    QByteArray buffer;
    for (qsizetype i = 0; i < texto.size(); i += paso) {
        buffer += texto.mid(i, paso);
        for (;;) {
            const qsizetype n = transmision::LongitudRespuesta(buffer);
            if (n == 0) break;
            if (n > buffer.size() || !buffer.left(n).endsWith("\r\n")) std::abort();
            const QByteArray r = buffer.left(n);
            try {
                const int codigo = transmision::GetResponseCode(r);
                if (codigo < 0 || codigo > 999) std::abort();
            } catch (const ErrorFtp& e) {
                if (e.numero() != 13) std::abort();
            }
            try {
                const transmision::DireccionPasiva p = transmision::LeePASV(r);
                if (p.puerto < 0) std::abort();
            } catch (const ErrorFtp& e) {
                if (e.numero() != 5 && e.numero() != 13) std::abort();
            }
            respuestas << r;
            buffer.remove(0, n);
        }
    }
    resto = buffer;
    return respuestas;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    if (largo == 0) return 0;
    const qsizetype paso = datos[0] % 16 + 1;
    const QByteArray texto(reinterpret_cast<const char*>(datos + 1), static_cast<qsizetype>(largo - 1));
    QByteArray resto, restoEntero;
    const QList<QByteArray> enTrozos = Leer(texto, paso, resto);
    const QList<QByteArray> deUnaVez = Leer(texto, texto.size() + 1, restoEntero);
    // Nothing lost or added, and the pieces change nothing.
    if (enTrozos.join() + resto != texto) std::abort();
    if (enTrozos != deUnaVez || resto != restoEntero) std::abort();
    return 0;
}
