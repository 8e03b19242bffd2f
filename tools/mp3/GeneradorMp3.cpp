/*
 * Builds MP3 byte sequences for test files: repeated silent frames, ID3v2 tags with frames in the
 * layout of versions 2.2 to 2.4, and the fixed ID3v1 tag. Each function returns bytes, and the
 * caller joins them in file order before passing them to Guardar.
 */
#include "GeneradorMp3.h"

#include <QFile>

#include <stdexcept>

namespace generador_mp3 {

// Only the four header bytes are set; the rest of each frame stays zero.
QByteArray TramasSilencio(int n) {
    QByteArray trama(kBytesTrama, '\0');
    trama[0] = static_cast<char>(0xFF);
    trama[1] = static_cast<char>(0xFB);
    trama[2] = static_cast<char>(0x90);
    trama[3] = static_cast<char>(0xC4);
    return trama.repeated(n);
}

QByteArray TextoLatin1(const QString& texto) { return QByteArray(1, '\0') + texto.toLatin1(); }

// Fills the bytes from the last one, seven bits at a time: 257 gives 00 00 02 01. Bits from 28 up
// are dropped.
QByteArray Synchsafe(uint32_t n) {
    QByteArray r(4, '\0');
    for (int k = 3; k >= 0; --k, n >>= 7) r[k] = static_cast<char>(n & 0x7F);
    return r;
}

namespace {
QByteArray BigEndian(uint32_t n, int bytes) {
    QByteArray r;
    for (int k = bytes - 1; k >= 0; --k) r.append(static_cast<char>(n >> (8 * k) & 0xFF));
    return r;
}
}  // namespace

// Version 2 gets a three-byte frame size. Version 3 gets four bytes, and any other version a
// synchsafe size; both are followed by two zero flag bytes. The header's size covers frames and
// padding, not its own ten bytes.
QByteArray EtiquetaID3v2(int version, const std::vector<MarcoID3>& marcos, int relleno) {
    QByteArray cuerpo;
    for (const MarcoID3& m : marcos) {
        const auto n = static_cast<uint32_t>(m.contenido.size());
        cuerpo.append(m.id);
        if (version == 2)
            cuerpo.append(BigEndian(n, 3));
        else
            cuerpo.append(version == 3 ? BigEndian(n, 4) : Synchsafe(n)).append(2, '\0');
        cuerpo.append(m.contenido);
    }
    cuerpo.append(relleno, '\0');
    QByteArray r("ID3");
    r.append(static_cast<char>(version)).append(2, '\0').append(Synchsafe(static_cast<uint32_t>(cuerpo.size())));
    return r + cuerpo;
}

QByteArray EtiquetaID3v1(const QByteArray& titulo, const QByteArray& artista, const QByteArray& album,
                         const QByteArray& anio, const QByteArray& comentario, uint8_t pista, uint8_t genero) {
    // 3 + 30 + 30 + 30 + 4 + 28 + 3 bytes make the 128 of the tag.
    const auto campo = [](const QByteArray& b, int ancho) { return b.left(ancho).leftJustified(ancho, '\0'); };
    QByteArray r("TAG");
    r += campo(titulo, 30) + campo(artista, 30) + campo(album, 30) + campo(anio, 4) + campo(comentario, 28);
    r.append('\0').append(static_cast<char>(pista)).append(static_cast<char>(genero));
    return r;
}

void Guardar(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(datos) != datos.size())
        throw std::runtime_error("cannot write " + ruta.toStdString());
}

}  // namespace generador_mp3
