// Reading a PNG file: signature, chunks, background colour, texts and time.
#include "graphics/clsLoadPNG.h"

#include "graphics/MBitmap.h"
#include "platform/Texto1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstring>

using graficos::Bytes;

namespace {

uint32_t BigEndian32(const Bytes& d, size_t i) {
    return uint32_t{d[i]} << 24 | uint32_t{d[i + 1]} << 16 | uint32_t{d[i + 2]} << 8 | d[i + 3];
}

uint16_t BigEndian16(const Bytes& d, size_t i) { return static_cast<uint16_t>(d[i] << 8 | d[i + 1]); }

QString DesdeAnsi(const uint8_t* datos, size_t n) {
    return platform::DesdeWindows1252(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(n));
}

// The file as the reader sees it: bytes past its end read as 0, and the position moves on
// over them as over real bytes. The file is read whole in one call, or mapped when large,
// so that a chunk costs no call to the system.
class FicheroBinario {
public:
    explicit FicheroBinario(QFile& f) : longitud_(f.size()) {
        if (longitud_ > kLeerEntero) datos_ = f.map(0, longitud_);
        if (!datos_) {
            leido_ = f.read(longitud_);
            if (leido_.size() != longitud_)
                throw graficos::ErrorEjecucion(platform::errores::kErrorAccesoRuta,
                                               QStringLiteral("Path/File access error"));
            datos_ = reinterpret_cast<const uint8_t*>(leido_.constData());
        }
    }
    Bytes Leer(int64_t n) {
        Bytes b(static_cast<size_t>(n));
        LeerEn(b.data(), n);
        return b;
    }
    void LeerEn(uint8_t* destino, int64_t n) {
        const int64_t hay = std::clamp<int64_t>(longitud_ - posicion_, 0, n);
        if (hay > 0) std::memcpy(destino, datos_ + posicion_, static_cast<size_t>(hay));
        // An empty read may have no buffer at all: nothing to clear then.
        if (n > hay) std::memset(destino + hay, 0, static_cast<size_t>(n - hay));
        posicion_ += n;
    }
    void Saltar(int64_t n) { posicion_ += n; }
    int64_t Posicion() const { return posicion_; }
    int64_t Longitud() const { return longitud_; }

private:
    static constexpr int64_t kLeerEntero = int64_t{16} << 20;
    int64_t longitud_;
    int64_t posicion_ = 0;
    const uint8_t* datos_ = nullptr;
    QByteArray leido_;
};

// The chunks the reader takes; the others are passed over unread.
bool EsConocido(QByteArrayView tipo) {
    for (const char* t : {"IHDR", "PLTE", "IEND", "bKGD", "gAMA", "tEXt", "zTXt", "tIME", "tRNS"})
        if (tipo == t) return true;
    return false;
}

}  // namespace

clsLoadPNG::clsLoadPNG() = default;

void clsLoadPNG::SetOwnBkgndColor(bool OwnBkgndOn, int32_t BackColor) {
    OwnBkgndOn_ = OwnBkgndOn;
    OwnBkgndColor = BackColor;
}

void clsLoadPNG::SetToBkgrnd(bool SetToBG, int32_t X, int32_t Y) {
    SetToBGFlag = SetToBG;
    PosX = X;
    PosY = Y;
}

bool clsLoadPNG::CheckSignature(const Bytes& firma) {
    static const uint8_t kFirma[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    return firma.size() >= 8 && std::equal(kFirma, kFirma + 8, firma.begin());
}

int32_t clsLoadPNG::FindZeroByte(const Bytes& datos, int32_t inicio) {
    const auto ultimo = static_cast<int32_t>(datos.size()) - 1;
    if (inicio < 0) inicio = 0;
    for (int32_t i = inicio; i <= ultimo; ++i)
        if (datos[static_cast<size_t>(i)] == 0) return i - 1;
    return ultimo;
}

int32_t clsLoadPNG::OpenPNG(const QString& FileName) {
    HasBKGDChunk_ = false;
    HaveTransparence_ = false;
    DibBitCount = 0;
    IdatData.assign(1, 0);
    IdatLength = 0;

    // Only a file that will not open is looked at further.
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const QFileInfo info(FileName);
        if (info.exists())
            throw graficos::ErrorEjecucion(platform::errores::kErrorAccesoRuta,
                                           QStringLiteral("Path/File access error"));
        // A missing file reads as an empty one; a missing folder is the platform's error.
        if (!info.absoluteDir().exists())
            throw graficos::ErrorEjecucion(platform::errores::kRutaNoEncontrada, QStringLiteral("Path not found"));
        ErrorNumber_ = 1;
        return 0;
    }
    FicheroBinario fichero(f);

    if (!CheckSignature(fichero.Leer(8))) {
        ErrorNumber_ = 1;
        return 0;
    }
    for (;;) {
        uint8_t cabecera[8];
        fichero.LeerEn(cabecera, 8);
        const uint32_t longitud =
            uint32_t{cabecera[0]} << 24 | uint32_t{cabecera[1]} << 16 | uint32_t{cabecera[2]} << 8 | cabecera[3];
        const QByteArrayView tipo(reinterpret_cast<const char*>(cabecera) + 4, 4);
        // The data, and at least one byte after it, must lie inside the file; a length of
        // 2^31 or more is not a PNG length at all.
        if (longitud >= 0x80000000u || fichero.Posicion() + 1 + int64_t{longitud} > fichero.Longitud()) {
            ErrorNumber_ = 3;
            return 0;
        }
        if (tipo == "IDAT") {
            IdatData.resize(static_cast<size_t>(IdatLength) + longitud);
            fichero.LeerEn(IdatData.data() + IdatLength, longitud);
            IdatLength += longitud;
            fichero.Saltar(4);  // CRC, not checked
            continue;
        }
        if (!EsConocido(tipo)) {
            fichero.Saltar(int64_t{longitud} + 4);
            continue;
        }
        const Bytes datos = fichero.Leer(longitud);
        fichero.Saltar(4);

        if (tipo == "IHDR") {
            ReadHeader(datos);
        } else if (tipo == "PLTE") {
            Palette = datos;
        } else if (tipo == "IEND") {
            break;
        } else if (tipo == "bKGD") {
            BkgdData = datos;
            ReadBackground();
            HasBKGDChunk_ = true;
        } else if (tipo == "gAMA") {
            if (datos.size() >= 4) GamaValue = static_cast<int32_t>(BigEndian32(datos, 0));
        } else if (tipo == "tEXt") {
            Text_ += DesdeAnsi(datos.data(), datos.size()) + QChar(0);
        } else if (tipo == "zTXt") {
            ReadCompressedText(datos);
        } else if (tipo == "tIME") {
            ReadTime(datos);
        } else if (tipo == "tRNS") {
            TrnsData = datos;
            HaveTransparence_ = true;
        }
    }
    f.close();
    if (IdatLength == 0) {
        ErrorNumber_ = 4;
        return 0;
    }
    if (!CabeceraValida()) {
        ErrorNumber_ = 5;
        return 0;
    }
    DecodeImage();
    return 0;
}

void clsLoadPNG::ReadHeader(const Bytes& datos) {
    // A short IHDR reads its missing bytes as 0, which the header check refuses.
    Bytes d = datos;
    d.resize(std::max<size_t>(d.size(), 13), 0);
    Width_ = static_cast<int32_t>(BigEndian32(d, 0));
    Height_ = static_cast<int32_t>(BigEndian32(d, 4));
    Bitdepht_ = d[8];
    ColorType_ = d[9];
    Compression_ = d[10];
    Filter_ = d[11];
    Interlacing_ = d[12];
}

// What the reconstruction can draw: a standard colour type with a bit depth it allows,
// compression 0, no interlacing or Adam7, and a size within the pixel cap. Checked
// before any pixel buffer is allocated.
bool clsLoadPNG::CabeceraValida() const {
    bool profundidad = false;
    switch (ColorType_) {
        case 0:
            profundidad = Bitdepht_ == 1 || Bitdepht_ == 2 || Bitdepht_ == 4 || Bitdepht_ == 8 || Bitdepht_ == 16;
            break;
        case 3: profundidad = Bitdepht_ == 1 || Bitdepht_ == 2 || Bitdepht_ == 4 || Bitdepht_ == 8; break;
        case 2:
        case 4:
        case 6: profundidad = Bitdepht_ == 8 || Bitdepht_ == 16; break;
        default: break;
    }
    if (!profundidad) return false;
    if (Width_ <= 0 || Height_ <= 0) return false;
    if (int64_t{Width_} * Height_ > kMaxPixeles) return false;
    return Compression_ == 0 && (Interlacing_ == 0 || Interlacing_ == 1);
}

void clsLoadPNG::ReadBackground() {
    BkgdColor_ = 0;
    const auto rgb = [](int r, int g, int b) { return static_cast<int32_t>(r + 256 * g + 65536 * b); };
    switch (ColorType_) {
        case 0:
        case 4: {
            if (BkgdData.size() != 2) return;
            const int v = BigEndian16(BkgdData, 0);
            if (Bitdepht_ == 16) {
                // 16-bit levels keep their high byte, as the samples do.
                BkgdColor_ = rgb(v >> 8, v >> 8, v >> 8);
            } else if (Bitdepht_ == 1 || Bitdepht_ == 2 || Bitdepht_ == 4 || Bitdepht_ == 8) {
                if (v > (1 << Bitdepht_) - 1) return;
                const Bytes rampa = MBitmap::CrearPaletaGrises(Bitdepht_, false);
                const int nivel = rampa[static_cast<size_t>(3 * v)];
                BkgdColor_ = rgb(nivel, nivel, nivel);
            }
            return;
        }
        case 2:
        case 6: {
            if (BkgdData.size() != 6 || Bitdepht_ < 1 || Bitdepht_ > 16) return;
            const double maximo = std::pow(2.0, Bitdepht_) - 1;
            int c[3];
            for (int i = 0; i < 3; ++i)
                c[i] = static_cast<int>(std::lround(BigEndian16(BkgdData, 2 * static_cast<size_t>(i)) / maximo * 255));
            if (c[0] > 255 || c[1] > 255 || c[2] > 255) return;
            BkgdColor_ = rgb(c[0], c[1], c[2]);
            return;
        }
        case 3: {
            if (BkgdData.size() != 1) return;
            const size_t i = BkgdData[0];
            if (3 * i + 2 < Palette.size()) BkgdColor_ = rgb(Palette[3 * i], Palette[3 * i + 1], Palette[3 * i + 2]);
            return;
        }
        default:
            // Colour types outside the standard keep the previous colour.
            return;
    }
}

void clsLoadPNG::ReadTime(const Bytes& datos) {
    if (datos.size() < 7) graficos::FueraDeRango();
    const auto dos = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar('0')); };
    const auto anio = static_cast<int16_t>(BigEndian16(datos, 0));
    ModiTime_ = dos(datos[3]) + '.' + dos(datos[2]) + '.' + QString::number(anio) + ' ' + dos(datos[4]) + ':' +
                dos(datos[5]) + ':' + dos(datos[6]);
}

void clsLoadPNG::ReadCompressedText(const Bytes& datos) {
    const int32_t finClave = FindZeroByte(datos, 0);
    if (finClave < 0) graficos::FueraDeRango();  // empty keyword
    zText_ += DesdeAnsi(datos.data(), static_cast<size_t>(finClave) + 1) + QChar(0);
    // Past the zero byte, the compression method and the two zlib header bytes.
    const size_t inicio = static_cast<size_t>(finClave) + 5;
    if (inicio >= datos.size()) graficos::FueraDeRango();
    Bytes comprimido(datos.begin() + static_cast<std::ptrdiff_t>(inicio), datos.end());
    int32_t tamano = 12 * (static_cast<int32_t>(comprimido.size()) - 1);
    // A refused code description leaves the compressed bytes, which are no text.
    if (Inflate(comprimido, tamano, false) != kTablaRechazada)
        zText_ += DesdeAnsi(comprimido.data(), comprimido.size());
    zText_ += QChar(0);
}

void clsLoadPNG::FillWithColor(Bytes& buffer, int32_t color, int32_t rowLength) const {
    const auto r = static_cast<uint8_t>(color & 0xFF), g = static_cast<uint8_t>((color >> 8) & 0xFF),
               b = static_cast<uint8_t>((color >> 16) & 0xFF);
    if (r == g && g == b) {
        std::fill(buffer.begin(), buffer.end(), r);
        return;
    }
    if (rowLength <= 0) return;
    // The image's width tells the pixels from the padding; without an image, every whole
    // group of 3 bytes is a pixel.
    int64_t pixeles = rowLength / 3;
    if (Width_ > 0 && Width_ < pixeles) pixeles = Width_;
    for (size_t fila = 0; fila + static_cast<size_t>(rowLength) <= buffer.size();
         fila += static_cast<size_t>(rowLength)) {
        for (int64_t j = 0; j < pixeles; ++j) {
            uint8_t* p = buffer.data() + fila + 3 * static_cast<size_t>(j);
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    }
}
