// MP3 files for tests, fuzzing and benchmarks: silent MPEG-1 Layer III frames with the
// ID3v2 (versions 2.2, 2.3, 2.4) and ID3v1 tags a case needs, laid out byte by byte.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace generador_mp3 {

// Bytes of one silent frame: 128 kbit/s, 44.1 kHz, mono, no CRC ("FF FB 90 C4", then zeros).
constexpr int kBytesTrama = 417;
QByteArray TramasSilencio(int n);

struct MarcoID3 {
    QByteArray id;         // three characters for version 2.2, four for 2.3 and 2.4
    QByteArray contenido;  // as it stands in the file, encoding byte included
};

// Text content: encoding 0 and the Latin-1 bytes.
QByteArray TextoLatin1(const QString& texto);

// Synchsafe: four bytes of seven bits, most significant first.
QByteArray Synchsafe(uint32_t n);

// A tag of version 2, 3 or 4 holding the frames, then `relleno` zero bytes; the tag size
// counts frames and padding. Frame sizes: 24 bits in 2.2, 32 bits in 2.3, synchsafe in 2.4.
QByteArray EtiquetaID3v2(int version, const std::vector<MarcoID3>& marcos, int relleno = 0);

// The 128-byte ID3v1.1 tag: texts cut or padded with zero bytes.
QByteArray EtiquetaID3v1(const QByteArray& titulo, const QByteArray& artista, const QByteArray& album,
                         const QByteArray& anio, const QByteArray& comentario, uint8_t pista, uint8_t genero);

// Writes the bytes to a file; throws std::runtime_error when it cannot.
void Guardar(const QString& ruta, const QByteArray& datos);

}  // namespace generador_mp3
