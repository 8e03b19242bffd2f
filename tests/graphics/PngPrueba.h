// Builds PNG files and DEFLATE streams for the tests: chunks with their CRC, image data
// compressed by zlib, and a bit writer for hand-made blocks that zlib never writes.
#pragma once

#include "graphics/Errores.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

using graficos::Bytes;

Bytes Big32(uint32_t v);
Bytes Big16(uint16_t v);
Bytes Concatenar(std::initializer_list<Bytes> partes);
Bytes DesdeTexto(const std::string& s);

// A chunk: length, type, data and a CRC (right unless told otherwise).
Bytes Chunk(const std::string& tipo, const Bytes& datos, bool crcCorrecto = true);
Bytes Ihdr(uint32_t ancho, uint32_t alto, int profundidad, int tipoColor, int entrelazado = 0);
Bytes FirmaPng();
// zlib stream of the data at that level.
Bytes Comprimir(const Bytes& datos, int nivel = 9, int estrategia = 0);
// zlib's own inflation of a raw DEFLATE stream; false when zlib refuses it.
bool InflarConZlib(const Bytes& deflate, Bytes& salida);

// A whole PNG: signature, IHDR, the extra chunks, the filtered rows compressed as one
// IDAT, IEND.
Bytes Png(const Bytes& ihdr, const Bytes& filasFiltradas, const Bytes& otrosChunks = {});

// libpng's reading of a PNG file, every colour type as 16-bit RGBA.
QImage LeerConLibpng(const QString& ruta);

// Every message box the graphics classes show in a test, as "title|text"; no test ever
// waits on a real box.
std::vector<QString>& CajasMostradas();
// Sends the boxes to CajasMostradas(): done before every test, and again by a test whose
// test environment (which puts the real box back) comes first.
void RegistrarCajas();

// Writes the file into a folder and returns its path.
QString Guardar(const QString& carpeta, const QString& nombre, const Bytes& contenido);

// Bits least significant first, as DEFLATE writes them.
class EscritorBits {
public:
    void Poner(uint32_t valor, int n);
    // A Huffman code as RFC 1951 gives it: most significant bit first.
    void PonerCodigo(uint32_t codigo, int n);
    Bytes Terminar();  // pads the last byte with zeros

private:
    Bytes bytes_;
    uint32_t acumulado_ = 0;
    int cuenta_ = 0;
};

// A dynamic block header for the given literal/length and distance code lengths (every
// length written plainly, code-length code of 5 bits each for 0-15). Returns the canonical
// codes of both alphabets through the out parameters.
void CabeceraDinamica(EscritorBits& w, bool final, const std::vector<int>& litLens, const std::vector<int>& distLens,
                      std::vector<uint32_t>& litCodigos, std::vector<uint32_t>& distCodigos);
std::vector<uint32_t> CodigosCanonicos(const std::vector<int>& longitudes);
