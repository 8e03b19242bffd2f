/*
 * Reads and writes the 128-byte ID3v1.1 block at the end of an MP3 file through BinaryFile.
 * SetMP3File stores the path, and ReadTag resets every field before filling them from a block that
 * starts with "TAG". Update runs WriteTag, which encodes the fields before opening the file and
 * then overwrites the existing tag or appends a new one. File errors on either path go to
 * graficos::ElevaErrorFichero with the class's source.
 */
#include "graphics/clsID3v1.h"

#include "graphics/ID3Comun.h"
#include "platform/BinaryFile.h"
#include "platform/Texto1252.h"

namespace {

using platform::BinaryFile;

constexpr int64_t kEtiqueta = 128;

QString Origen() { return graficos::OrigenDeClase("cMP3ID3v1"); }

// Cut to the width, padded with spaces.
QByteArray Campo(const QString& texto, int ancho, const char* nombre) {
    QByteArray b = graficos::CodificaTextoID3(texto.left(ancho), QLatin1String(nombre), Origen());
    // "Hello" at width 30 becomes its five encoded bytes plus 25 spaces.
    return b.leftJustified(ancho, ' ');
}

}  // namespace

void clsID3v1::SetMP3File(const QString& ruta) {
    MP3File_ = ruta;
    ReadTag();
}

void clsID3v1::Update() { WriteTag(); }

QString clsID3v1::GenreName(uint8_t genero) const { return graficos::DameNombreGenero(genero); }

QString clsID3v1::StripNulls(const QByteArray& campo) {
    QString texto = platform::DesdeWindows1252(campo);
    texto.remove(QChar(0));
    // NULs are removed wherever they are, then only spaces are trimmed at both ends: "Abc", two
    // NULs and a space give "Abc".
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && texto[inicio] == QLatin1Char(' ')) ++inicio;
    while (fin > inicio && texto[fin - 1] == QLatin1Char(' ')) --fin;
    return texto.mid(inicio, fin - inicio);
}

void clsID3v1::ReadTag() {
    HasID3v1Tag_ = false;
    Comment_.clear();
    Artist_.clear();
    Album_.clear();
    Year_.clear();
    Title_.clear();
    Genre_ = 255;
    Track_ = 0;
    try {
        BinaryFile f(MP3File_, BinaryFile::Mode::Read);
        const int64_t longitud = f.Length();
        // A file of 128 bytes or fewer counts as having no tag and keeps the reset values.
        if (longitud <= kEtiqueta) return;
        const QByteArray etiqueta = f.ReadPadded(longitud - kEtiqueta, kEtiqueta);
        if (!etiqueta.startsWith("TAG")) return;
        HasID3v1Tag_ = true;
        // Layout offsets: title 3, artist 33, album 63, year 93, comment 97.
        Title_ = StripNulls(etiqueta.mid(3, 30));
        Artist_ = StripNulls(etiqueta.mid(33, 30));
        Album_ = StripNulls(etiqueta.mid(63, 30));
        Year_ = StripNulls(etiqueta.mid(93, 4));
        Comment_ = StripNulls(etiqueta.mid(97, 28));
        // Byte 125, the 1.1 zero, is skipped; track and genre are the last two bytes.
        Track_ = static_cast<uint8_t>(etiqueta[126]);
        Genre_ = static_cast<uint8_t>(etiqueta[127]);
    } catch (const platform::FileError& e) {
        graficos::ElevaErrorFichero(e, Origen());
    }
}

void clsID3v1::WriteTag() {
    // Every text is checked before the file is touched.
    QByteArray campos = Campo(Title_, 30, "Title") + Campo(Artist_, 30, "Artist") + Campo(Album_, 30, "Album") +
                        Campo(Year_, 4, "Year") + Campo(Comment_, 28, "Comment");
    // The 122 text bytes, the zero, track and genre make 125, so with "TAG" the block is exactly
    // 128.
    campos.append('\0');
    campos.append(static_cast<char>(Track_));
    campos.append(static_cast<char>(Genre_));

    try {
        BinaryFile f(MP3File_, BinaryFile::Mode::ReadWrite);
        const int64_t longitud = f.Length();
        if (longitud == 0)
            throw graficos::ErrorEjecucion(kNoEsMP3, MP3File_ + QStringLiteral(" is not a valid MP3 file."), Origen());
        // A file of 1 to 128 bytes is left unchanged, with no error.
        if (longitud <= kEtiqueta) return;
        if (f.ReadPadded(longitud - kEtiqueta, 3) == "TAG") {
            // Writing from byte 3 keeps the existing "TAG" marker and the file length.
            f.Write(longitud - kEtiqueta + 3, campos);
            return;
        }
        try {
            f.Write(longitud, QByteArray("TAG") + campos);
        } catch (const platform::FileError&) {
            // A tag not appended whole is cut off: the file keeps its former length.
            try {
                f.Truncate(longitud);
            } catch (const platform::FileError&) {}
            // The file error is rethrown, so the outer handler reports it after the truncation.
            throw;
        }
    } catch (const platform::FileError& e) {
        graficos::ElevaErrorFichero(e, Origen());
    }
}
