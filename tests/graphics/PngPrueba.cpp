/*
 * Implements the PNG test helpers: chunks with their length and CRC, whole files compressed by
 * zlib, raw inflation by zlib, and libpng reading a finished file back as a reference image.
 * Hand-made DEFLATE blocks are built with EscritorBits, which packs bits least significant first,
 * and CabeceraDinamica, which writes a dynamic header and returns the canonical codes the caller
 * then writes its symbols with. Boxes from the graphics classes go to CajasMostradas(); a listener
 * appended at load registers that sink again before every test.
 */
#include "PngPrueba.h"

#include <QDir>
#include <QFile>

#include "graphics/CajaMensaje.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

// A function-local static shared by every test; the tests clear it themselves.
std::vector<QString>& CajasMostradas() {
    static std::vector<QString> cajas;
    return cajas;
}

void RegistrarCajas() {
    graficos::FijarMsgBox(
        [](const QString& texto, const QString& titulo) { CajasMostradas().push_back(titulo + "|" + texto); });
}

namespace {
// Before every test: a test environment of the test before may have put the real box back.
class CajaRegistradora : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { RegistrarCajas(); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { graficos::FijarMsgBox({}); }
};
// Runs during static initialisation of this file, before main; googletest owns and deletes the
// appended listener.
[[maybe_unused]] const bool kCajaRegistradora = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CajaRegistradora);
    return true;
}();
}  // namespace

QImage LeerConLibpng(const QString& ruta) {
    FILE* f = std::fopen(QFile::encodeName(ruta).constData(), "rb");
    if (!f) return {};
    png_structp p = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(p);
    // Only the heap changes after setjmp, so that a longjmp leaves these pointers intact.
    const auto imagen = std::make_unique<QImage>();
    const auto filas = std::make_unique<std::vector<png_bytep>>();
    if (setjmp(png_jmpbuf(p))) {
        png_destroy_read_struct(&p, &info, nullptr);
        std::fclose(f);
        return {};
    }
    png_init_io(p, f);
    png_read_info(p, info);
    // These transforms bring every colour type and depth to RGBA with 16-bit samples: palette and
    // low depths expanded, grey copied to RGB, a tRNS entry turned into alpha, and an opaque alpha
    // added where none exists.
    png_set_expand(p);
    png_set_gray_to_rgb(p);
    png_set_tRNS_to_alpha(p);
    png_set_add_alpha(p, 0xFFFF, PNG_FILLER_AFTER);
    png_set_expand_16(p);
    // libpng yields 16-bit samples big-endian; swapping on little-endian hosts matches the native
    // sample order of Format_RGBA64.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) png_set_swap(p);
    png_set_interlace_handling(p);
    // Must follow the transforms so that the rows libpng writes have the 8 bytes per pixel of the
    // QImage rows.
    png_read_update_info(p, info);
    *imagen = QImage(static_cast<int>(png_get_image_width(p, info)), static_cast<int>(png_get_image_height(p, info)),
                     QImage::Format_RGBA64);
    // The row pointers point into the image itself, so libpng decodes straight into it.
    for (int y = 0; y < imagen->height(); ++y) filas->push_back(imagen->scanLine(y));
    png_read_image(p, filas->data());
    png_destroy_read_struct(&p, &info, nullptr);
    std::fclose(f);
    return *imagen;
}

Bytes Big32(uint32_t v) {
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

Bytes Big16(uint16_t v) { return {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}; }

Bytes Concatenar(std::initializer_list<Bytes> partes) {
    Bytes r;
    for (const Bytes& p : partes) r.insert(r.end(), p.begin(), p.end());
    return r;
}

Bytes DesdeTexto(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Chunk(const std::string& tipo, const Bytes& datos, bool crcCorrecto) {
    Bytes cuerpo = Concatenar({DesdeTexto(tipo), datos});
    // The CRC covers type and data, while the length field counts only the data; with crcCorrecto
    // false every bit is flipped, so the CRC is always wrong.
    uint32_t crc = static_cast<uint32_t>(crc32(0, cuerpo.data(), static_cast<uInt>(cuerpo.size())));
    if (!crcCorrecto) crc ^= 0xFFFFFFFF;
    return Concatenar({Big32(static_cast<uint32_t>(datos.size())), cuerpo, Big32(crc)});
}

Bytes Ihdr(uint32_t ancho, uint32_t alto, int profundidad, int tipoColor, int entrelazado) {
    return Chunk("IHDR", Concatenar({Big32(ancho), Big32(alto),
                                     Bytes{static_cast<uint8_t>(profundidad), static_cast<uint8_t>(tipoColor), 0, 0,
                                           static_cast<uint8_t>(entrelazado)}}));
}

Bytes FirmaPng() { return {137, 80, 78, 71, 13, 10, 26, 10}; }

Bytes Comprimir(const Bytes& datos, int nivel, int estrategia) {
    z_stream z{};
    // Window bits 15 give a zlib-wrapped stream, as IDAT needs; memory level 8.
    if (deflateInit2(&z, nivel, Z_DEFLATED, 15, 8, estrategia) != Z_OK) throw std::runtime_error("deflateInit2");
    Bytes salida(deflateBound(&z, static_cast<uLong>(datos.size())) + 16);
    z.next_in = const_cast<Bytef*>(datos.data());
    z.avail_in = static_cast<uInt>(datos.size());
    z.next_out = salida.data();
    z.avail_out = static_cast<uInt>(salida.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
    salida.resize(z.total_out);
    deflateEnd(&z);
    return salida;
}

bool InflarConZlib(const Bytes& deflate, Bytes& salida) {
    z_stream z{};
    // Negative window bits make zlib expect raw DEFLATE, with no zlib header or checksum.
    if (inflateInit2(&z, -15) != Z_OK) return false;
    // Output is capped at 1 MiB; a stream inflating to more stops short of Z_STREAM_END, so the
    // call returns false with salida holding what fit.
    salida.assign(1 << 20, 0);
    z.next_in = const_cast<Bytef*>(deflate.data());
    z.avail_in = static_cast<uInt>(deflate.size());
    z.next_out = salida.data();
    z.avail_out = static_cast<uInt>(salida.size());
    const int r = inflate(&z, Z_FINISH);
    salida.resize(z.total_out);
    inflateEnd(&z);
    return r == Z_STREAM_END;
}

Bytes Png(const Bytes& ihdr, const Bytes& filasFiltradas, const Bytes& otrosChunks) {
    return Concatenar({FirmaPng(), ihdr, otrosChunks, Chunk("IDAT", Comprimir(filasFiltradas)), Chunk("IEND", {})});
}

QString Guardar(const QString& carpeta, const QString& nombre, const Bytes& contenido) {
    const QString ruta = QDir(carpeta).filePath(nombre);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("no se puede escribir la prueba");
    f.write(reinterpret_cast<const char*>(contenido.data()), static_cast<qint64>(contenido.size()));
    return ruta;
}

void EscritorBits::Poner(uint32_t valor, int n) {
    for (int i = 0; i < n; ++i) {
        // Bit i of valor lands at bit cuenta_ of the pending byte, so low bits go first: Poner(2,
        // 2) writes a 0 then a 1.
        acumulado_ |= ((valor >> i) & 1) << cuenta_;
        if (++cuenta_ == 8) {
            bytes_.push_back(static_cast<uint8_t>(acumulado_));
            acumulado_ = 0;
            cuenta_ = 0;
        }
    }
}

void EscritorBits::PonerCodigo(uint32_t codigo, int n) {
    // Feeds Poner from the top bit down: code 6 of length 3 (binary 110) is written as 1, 1, 0.
    for (int i = n - 1; i >= 0; --i) Poner((codigo >> i) & 1, 1);
}

Bytes EscritorBits::Terminar() {
    // A partial last byte keeps zero high bits; the accumulated bytes are returned but not
    // cleared.
    if (cuenta_) bytes_.push_back(static_cast<uint8_t>(acumulado_));
    acumulado_ = 0;
    cuenta_ = 0;
    return bytes_;
}

// Lengths must be 0 to 15, and a length of 0 takes no code. Each length's first code follows the
// previous length's codes, shifted left: lengths {2, 1, 3, 3} give first codes 0, 2 and 6 for
// lengths 1, 2 and 3, so the symbols get 2, 0, 6 and 7.
std::vector<uint32_t> CodigosCanonicos(const std::vector<int>& longitudes) {
    int cuenta[16] = {};
    for (int l : longitudes) ++cuenta[l];
    cuenta[0] = 0;
    uint32_t siguiente[16] = {}, codigo = 0;
    for (int l = 1; l < 16; ++l) {
        codigo = (codigo + static_cast<uint32_t>(cuenta[l - 1])) << 1;
        siguiente[l] = codigo;
    }
    std::vector<uint32_t> codigos(longitudes.size());
    for (size_t s = 0; s < longitudes.size(); ++s)
        if (longitudes[s]) codigos[s] = siguiente[longitudes[s]]++;
    return codigos;
}

void CabeceraDinamica(EscritorBits& w, bool final, const std::vector<int>& litLens, const std::vector<int>& distLens,
                      std::vector<uint32_t>& litCodigos, std::vector<uint32_t>& distCodigos) {
    w.Poner(final ? 1 : 0, 1);
    w.Poner(2, 2);
    w.Poner(static_cast<uint32_t>(litLens.size() - 257), 5);
    w.Poner(static_cast<uint32_t>(distLens.size() - 1), 5);
    // Code-length code: symbols 0-15 with 4 bits each would be complete with 16 codes;
    // symbols 0-15 take length 4, 16-18 none.
    static const int orden[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    // HCLEN of 15 means all 19 code-length lengths follow, in DEFLATE's fixed order.
    w.Poner(19 - 4, 4);
    std::vector<int> cl(19, 0);
    for (int s = 0; s < 16; ++s) cl[static_cast<size_t>(s)] = 4;
    for (int k = 0; k < 19; ++k) w.Poner(static_cast<uint32_t>(cl[static_cast<size_t>(orden[k])]), 3);
    const std::vector<uint32_t> clCodigos = CodigosCanonicos(cl);
    // Each length is written as its own code-length symbol, never with the repeat symbols 16 to
    // 18, so every value must be 0 to 15.
    for (int l : litLens) w.PonerCodigo(clCodigos[static_cast<size_t>(l)], 4);
    for (int l : distLens) w.PonerCodigo(clCodigos[static_cast<size_t>(l)], 4);
    litCodigos = CodigosCanonicos(litLens);
    distCodigos = CodigosCanonicos(distLens);
}
