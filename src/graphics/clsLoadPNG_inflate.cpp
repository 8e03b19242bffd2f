// The inflater: DEFLATE data (RFC 1951) into a buffer of a capacity the caller gives.
//
// Huffman codes decode through tables indexed by the next bits of the stream (a root
// table with sub-tables for the longer codes), and a fast loop decodes while at least 8
// input bytes and a whole longest copy of output room are left, loading 8 bytes at a time
// into a 64-bit bit buffer. The careful loop finishes the stream: it reads past the end of
// the input as zero bits and raises the out-of-range error as soon as a bit that is not
// there has been used.
#include "graphics/clsLoadPNG.h"

#include "graphics/CajaMensaje.h"
#include "shell/servicios/Globales.h"

#include <array>
#include <bit>
#include <cstring>
#include <limits>

using graficos::Bytes;

namespace {

constexpr uint16_t kLenBase[32] = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,  15,  17,  19,  23, 27, 31,
                                   35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258, 0,  0,  0};
constexpr uint8_t kLenExtra[32] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                   3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0, 0, 0, 0};
constexpr uint16_t kDistBase[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                    49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr uint8_t kDistExtra[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};
constexpr uint8_t kCodeLengthOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Table kinds and their root sizes.
constexpr int kTablaLongitudes = 0, kTablaLiterales = 1, kTablaDistancias = 2;
constexpr int kRaizLongitudes = 7, kRaizLiterales = 10, kRaizDistancias = 8;

// An entry: bits 0-7 the bits it takes from the stream, its extra bits included (a link:
// the root's bits); 8-11 those of its code alone (a link: its sub-table's bits); 12-15 its
// kind, one bit each; 16-31 its value (literal, base length or distance, sub-table offset).
enum : uint32_t { kInvalido = 0, kLiteral = 0x1000, kCopia = 0x2000, kFinBloque = 0x4000, kSubtabla = 0x8000 };

constexpr uint32_t Entrada(uint32_t bits, uint32_t tipo, uint32_t extra, uint32_t valor) {
    return (bits + extra) | bits << 8 | tipo | valor << 16;
}
constexpr uint32_t Enlace(uint32_t raiz, uint32_t bitsSubtabla, uint32_t desplazamiento) {
    return raiz | bitsSubtabla << 8 | kSubtabla | desplazamiento << 16;
}
constexpr uint32_t Total(uint32_t e) { return e & 0xFF; }
constexpr uint32_t Bits(uint32_t e) { return (e >> 8) & 0xF; }
constexpr uint32_t Extra(uint32_t e) { return Total(e) - Bits(e); }
constexpr uint32_t Tipo(uint32_t e) { return e & 0xF000; }
constexpr uint32_t Valor(uint32_t e) { return e >> 16; }

uint32_t EntradaSimbolo(int tipoTabla, int simbolo, uint32_t bits) {
    switch (tipoTabla) {
        case kTablaLiterales:
            if (simbolo < 256) return Entrada(bits, kLiteral, 0, static_cast<uint32_t>(simbolo));
            if (simbolo == 256) return Entrada(bits, kFinBloque, 0, 0);
            return Entrada(bits, kCopia, kLenExtra[simbolo - 257], kLenBase[simbolo - 257]);
        case kTablaDistancias: return Entrada(bits, kCopia, kDistExtra[simbolo], kDistBase[simbolo]);
        default: return Entrada(bits, kLiteral, 0, static_cast<uint32_t>(simbolo));
    }
}

[[gnu::always_inline]] inline uint64_t Cargar64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

[[noreturn]] void Desbordamiento() {
    throw graficos::ErrorEjecucion(platform::errores::kDesbordamiento, QStringLiteral("Overflow"));
}

}  // namespace

uint32_t clsLoadPNG::ReverseBits(uint32_t code, int n) {
    uint32_t r = 0;
    for (int i = 0; i < n; ++i) {
        r = r << 1 | (code & 1);
        code >>= 1;
    }
    return r;
}

namespace {

// The bytes with their bits reversed, to reverse a code of up to 16 bits in two look-ups.
constexpr auto kInvertidos = [] {
    std::array<uint8_t, 256> t{};
    for (uint32_t b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i) t[b] = static_cast<uint8_t>(t[b] | ((b >> i) & 1) << (7 - i));
    return t;
}();

uint32_t Invertir(uint32_t codigo, int n) {
    const uint32_t r = uint32_t{kInvertidos[codigo & 0xFF]} << 8 | kInvertidos[(codigo >> 8) & 0xFF];
    return r >> (16 - n);
}

}  // namespace

// Builds a table from the code lengths of symbols 0 to n - 1. Returns 0 when the code is
// taken; below 0 for an over-subscribed code, above 0 for an incomplete one. Code-length
// codes must be complete; a literal/length or distance code may also be a single code of
// one bit or have no code at all, as RFC 1951 allows (a block with one distance, a block
// of literals only): a bit pattern no code has is an error when it is met.
int clsLoadPNG::BuildCodeTable(const uint8_t* longitudes, int n, CodeTable& tabla, int tipo) {
    int cuenta[16] = {};
    for (int s = 0; s < n; ++s) {
        if (longitudes[s] > 15) graficos::FueraDeRango();
        ++cuenta[longitudes[s]];
    }
    int maxBits = 0, minBits = 16;
    for (int l = 1; l <= 15; ++l) {
        if (cuenta[l] == 0) continue;
        maxBits = l;
        minBits = std::min(minBits, l);
    }
    int izquierda = 1;
    for (int l = 1; l <= maxBits; ++l) {
        izquierda = 2 * izquierda - cuenta[l];
        if (izquierda < 0) return izquierda;
    }
    if (izquierda > 0 && (tipo == kTablaLongitudes || maxBits > 1)) return izquierda;

    const int raiz = tipo == kTablaLongitudes  ? kRaizLongitudes
                     : tipo == kTablaLiterales ? kRaizLiterales
                                               : kRaizDistancias;
    const uint32_t tamRaiz = 1u << raiz, mascaraRaiz = tamRaiz - 1;
    tabla.BitsRaiz = raiz;
    tabla.MinBits = minBits;
    tabla.MaxBits = maxBits;

    // Canonical codes (RFC 1951, 3.2.2), stored with their bits reversed: the order in which
    // they arrive.
    uint32_t siguiente[16] = {};
    uint32_t codigo = 0;
    for (int l = 1; l <= 15; ++l) {
        codigo = (codigo + static_cast<uint32_t>(cuenta[l - 1] * (l > 1))) << 1;
        siguiente[l] = codigo;
    }
    // A code longer than the root goes to the sub-table of its first bits, as large as the
    // longest code that shares them needs.
    uint32_t invertido[320];
    uint8_t subBits[1u << kRaizLiterales] = {};
    uint16_t prefijos[320];
    int nPrefijos = 0;
    for (int s = 0; s < n; ++s) {
        const int l = longitudes[s];
        if (l == 0) continue;
        invertido[s] = Invertir(siguiente[l]++, l);
        if (l > raiz) {
            const uint32_t p = invertido[s] & mascaraRaiz;
            if (!subBits[p]) prefijos[nPrefijos++] = static_cast<uint16_t>(p);
            subBits[p] = std::max<uint8_t>(subBits[p], static_cast<uint8_t>(l - raiz));
        }
    }
    uint32_t total = tamRaiz;
    for (int k = 0; k < nPrefijos; ++k) total += 1u << subBits[prefijos[k]];
    tabla.Entradas.assign(total, Entrada(0, kInvalido, 0, 0));
    uint32_t desplazamiento = tamRaiz;
    for (int k = 0; k < nPrefijos; ++k) {
        const uint32_t p = prefijos[k];
        tabla.Entradas[p] = Enlace(static_cast<uint32_t>(raiz), subBits[p], desplazamiento);
        desplazamiento += 1u << subBits[p];
    }
    for (int s = 0; s < n; ++s) {
        const int l = longitudes[s];
        if (l == 0) continue;
        const uint32_t r = invertido[s];
        if (l <= raiz) {
            const uint32_t e = EntradaSimbolo(tipo, s, static_cast<uint32_t>(l));
            for (uint32_t i = r; i < tamRaiz; i += 1u << l) tabla.Entradas[i] = e;
        } else {
            const uint32_t enlace = tabla.Entradas[r & mascaraRaiz];
            const uint32_t tamSub = 1u << Bits(enlace);
            const uint32_t e = EntradaSimbolo(tipo, s, static_cast<uint32_t>(l - raiz));
            for (uint32_t i = r >> raiz; i < tamSub; i += 1u << (l - raiz)) tabla.Entradas[Valor(enlace) + i] = e;
        }
    }
    return 0;
}

int clsLoadPNG::BuildStaticTrees() {
    if (!StaticTreesBuilt) {
        uint8_t l[288];
        std::fill(l, l + 144, 8);
        std::fill(l + 144, l + 256, 9);
        std::fill(l + 256, l + 280, 7);
        std::fill(l + 280, l + 288, 8);
        if (BuildCodeTable(l, 288, StaticLitTree, kTablaLiterales) != 0) return -1;
        std::fill(l, l + 32, 5);
        const int estado = BuildCodeTable(l, 32, StaticDistTree, kTablaDistancias);
        StaticTreesBuilt = true;
        if (estado != 0) return estado;
    }
    LitActual = &StaticLitTree;
    DistActual = &StaticDistTree;
    return 0;
}

int clsLoadPNG::BuildDynamicTrees() {
    const int hlit = static_cast<int>(GetBits(5)) + 257;
    const int hdist = static_cast<int>(GetBits(5)) + 1;
    const int hclen = static_cast<int>(GetBits(4)) + 4;
    uint8_t longitudesLongitudes[19] = {};
    for (int k = 0; k < hclen; ++k) longitudesLongitudes[kCodeLengthOrder[k]] = static_cast<uint8_t>(GetBits(3));
    if (BuildCodeTable(longitudesLongitudes, 19, TablaLongitudes, kTablaLongitudes) != 0) return -1;

    uint8_t longitudes[320] = {};
    const int total = hlit + hdist;
    int i = 0;
    while (i < total) {
        const uint32_t simbolo = Valor(DecodificarLento(TablaLongitudes));
        if (simbolo < 16) {
            longitudes[i++] = static_cast<uint8_t>(simbolo);
            continue;
        }
        int repetir;
        uint8_t valor = 0;
        if (simbolo == 16) {
            if (i == 0) return -5;
            valor = longitudes[i - 1];
            repetir = 3 + static_cast<int>(GetBits(2));
        } else if (simbolo == 17) {
            repetir = 3 + static_cast<int>(GetBits(3));
        } else {
            repetir = 11 + static_cast<int>(GetBits(7));
        }
        if (i + repetir > total) return -6;
        std::fill(longitudes + i, longitudes + i + repetir, valor);
        i += repetir;
    }
    if (BuildCodeTable(longitudes, hlit, LitTree, kTablaLiterales) != 0) return -1;
    const int estado = BuildCodeTable(longitudes + hlit, hdist, DistTree, kTablaDistancias);
    LitActual = &LitTree;
    DistActual = &DistTree;
    return estado;
}

void clsLoadPNG::InitInflate(int32_t size) {
    if (size < 0) graficos::FueraDeRango();
    OutCapacidad = static_cast<size_t>(size) + 1;
    // DEFLATE gives at most 258 bytes for two bits; the rest of a large capacity is only
    // taken if the stream really grows that far.
    const size_t cota = InBuffer.size() * 1032 + 1024;
    OutBuffer.clear();
    OutBuffer.resize(std::min(OutCapacidad, cota));
    OutPos = 0;
    InPos = 0;
    InSobrante = 0;
    BitBuffer = 0;
    BitCount = 0;
    LitTree.Entradas.clear();
    DistTree.Entradas.clear();
    LitActual = DistActual = nullptr;
}

void clsLoadPNG::NeedBits(int n) {
    while (BitCount < n) {
        if (InPos < InBuffer.size())
            BitBuffer |= uint64_t{InBuffer[InPos++]} << BitCount;
        else
            ++InSobrante;
        BitCount += 8;
    }
}

void clsLoadPNG::DropBits(int n) {
    BitBuffer >>= n;
    BitCount -= n;
}

// A bit past the end of the input has been used.
void clsLoadPNG::ComprobarEntrada() const {
    if (InSobrante * 8 > static_cast<size_t>(BitCount)) graficos::FueraDeRango();
}

uint32_t clsLoadPNG::GetBits(int n) {
    NeedBits(n);
    const auto v = static_cast<uint32_t>(BitBuffer & ((uint64_t{1} << n) - 1));
    DropBits(n);
    ComprobarEntrada();
    return v;
}

uint32_t clsLoadPNG::DecodificarLento(const CodeTable& t) {
    NeedBits(std::max(t.MaxBits, 1));
    uint32_t e = t.Entradas[BitBuffer & ((1u << t.BitsRaiz) - 1)];
    if (Tipo(e) == kSubtabla) {
        DropBits(t.BitsRaiz);
        e = t.Entradas[Valor(e) + (BitBuffer & ((1u << Bits(e)) - 1))];
    }
    if (Tipo(e) == kInvalido) graficos::FueraDeRango();
    DropBits(static_cast<int>(Bits(e)));
    ComprobarEntrada();
    return e;
}

namespace {

// Copies a match of at least 3 bytes from distancia bytes back; it may write up to 39 bytes
// past its end.
[[gnu::always_inline]] inline void CopiarCoincidencia(uint8_t* destino, size_t distancia, size_t longitud) {
    uint8_t* const fin = destino + longitud;
    const uint8_t* origen = destino - distancia;
    const auto palabra = [&] {
        std::memcpy(destino, origen, 8);
        destino += 8;
        origen += 8;
    };
    if (distancia >= 8) {
        // Word by word; the first five cover most matches without a branch.
        palabra();
        palabra();
        palabra();
        palabra();
        palabra();
        while (destino < fin) palabra();
    } else if (distancia == 1) {
        const uint64_t v = *origen * uint64_t{0x0101010101010101};
        const auto repetir = [&] {
            std::memcpy(destino, &v, 8);
            destino += 8;
        };
        repetir();
        repetir();
        repetir();
        repetir();
        while (destino < fin) repetir();
    } else {
        // The first 8 bytes one by one, as the match repeats what it has just written; then
        // words from the whole number of periods back that makes at least 8 bytes.
        static constexpr uint8_t kPeriodo[8] = {0, 0, 8, 9, 8, 10, 12, 14};
        for (int k = 0; k < 8; ++k) destino[k] = origen[k];
        destino += 8;
        origen = destino - kPeriodo[distancia];
        while (destino < fin) palabra();
    }
}

// How the loop below stopped.
enum class FinRapido { Margen, FinBloque, Error };

// Decodes while at least 32 input bytes and room for three literals and a whole copy with its
// overrun are left, the stream's state in locals.
//
// A load leaves 64 real bits in the buffer, of which 56 or more are counted (the rest lie in
// a byte not yet passed). Bits may be taken up to the count; a look-up may see as far as the
// 64 real ones, less those taken since the load. Each iteration begins just after a load,
// with the entry of the code at the front already looked up.
[[gnu::always_inline]] inline FinRapido BucleRapido(const uint8_t*& entrada, const uint8_t* finEntrada,
                                                    uint64_t& buffer, unsigned& cuenta, uint8_t* const inicioSalida,
                                                    uint8_t*& salida, uint8_t* const finSalida, const uint32_t* lit,
                                                    const uint32_t* dist) {
    constexpr uint64_t mLit = (1u << kRaizLiterales) - 1, mDist = (1u << kRaizDistancias) - 1;
    // A length takes 20 bits at most, a distance 29; after a distance the next literal or
    // length is looked up, 10 bits: a load before the distance when fewer than 38 are counted.
    constexpr unsigned kAntesDeDistancia = 38;
    const uint8_t* in = entrada;
    uint8_t* out = salida;
    uint64_t bb = buffer;
    unsigned bc = cuenta;
    FinRapido fin = FinRapido::Margen;
    // Only the low byte of bc counts: an entry is subtracted whole, the bits it takes being its
    // low byte, never more than the count.
    const auto cargar = [&] {
        bb |= Cargar64(in) << (bc & 63);
        in += (~bc >> 3) & 7;
        bc |= 56;
    };
    const auto tomar = [&](uint32_t e) {
        bb >>= e & 63;
        bc -= e;
    };
    if (in < finEntrada && out < finSalida) {
        cargar();
        uint32_t e = lit[bb & mLit];
        do {
            if (e & kLiteral) {
                // Three root literals take 30 bits at most, and the next look-up still sees
                // what is there.
                tomar(e);
                *out++ = static_cast<uint8_t>(Valor(e));
                e = lit[bb & mLit];
                if (e & kLiteral) {
                    tomar(e);
                    *out++ = static_cast<uint8_t>(Valor(e));
                    e = lit[bb & mLit];
                    if (e & kLiteral) {
                        tomar(e);
                        *out++ = static_cast<uint8_t>(Valor(e));
                        e = lit[bb & mLit];
                        cargar();
                        continue;
                    }
                }
                // A length and a distance after one or two literals need a fresh load.
                cargar();
            }
            if (!(e & kCopia)) {
                if (e & kSubtabla) {
                    tomar(e);
                    e = lit[Valor(e) + (bb & ((1u << Bits(e)) - 1))];
                    if (e & kLiteral) {
                        tomar(e);
                        *out++ = static_cast<uint8_t>(Valor(e));
                        e = lit[bb & mLit];
                        cargar();
                        continue;
                    }
                }
                if (e & kFinBloque) {
                    tomar(e);
                    fin = FinRapido::FinBloque;
                    break;
                }
                if (!(e & kCopia)) {
                    fin = FinRapido::Error;
                    break;
                }
            }
            uint64_t previo = bb;
            tomar(e);
            const size_t longitud = Valor(e) + ((previo & ((uint64_t{1} << (e & 63)) - 1)) >> Bits(e));
            uint32_t d = dist[bb & mDist];
            if (static_cast<uint8_t>(bc) < kAntesDeDistancia) cargar();
            if (d & kSubtabla) {
                tomar(d);
                d = dist[Valor(d) + (bb & ((1u << Bits(d)) - 1))];
            }
            if (!(d & kCopia)) {
                fin = FinRapido::Error;
                break;
            }
            previo = bb;
            tomar(d);
            const size_t distancia = Valor(d) + ((previo & ((uint64_t{1} << (d & 63)) - 1)) >> Bits(d));
            // The next code's entry and a load while the copy is made.
            e = lit[bb & mLit];
            cargar();
            if (distancia > static_cast<size_t>(out - inicioSalida)) {
                // Length codes 286 and 287 copy nothing, from wherever they point.
                if (longitud == 0) continue;
                fin = FinRapido::Error;
                break;
            }
            // A copy of nothing writes only what later output covers.
            CopiarCoincidencia(out, distancia, longitud);
            out += longitud;
        } while (in < finEntrada && out < finSalida);
    }
    entrada = in;
    salida = out;
    buffer = bb;
    cuenta = static_cast<uint8_t>(bc);
    return fin;
}

FinRapido BucleRapidoComun(const uint8_t*& entrada, const uint8_t* finEntrada, uint64_t& buffer, unsigned& cuenta,
                           uint8_t* const inicioSalida, uint8_t*& salida, uint8_t* const finSalida, const uint32_t* lit,
                           const uint32_t* dist) {
    return BucleRapido(entrada, finEntrada, buffer, cuenta, inicioSalida, salida, finSalida, lit, dist);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same loop where the processor shifts and masks by a register in one instruction.
[[gnu::target("bmi2")]] FinRapido BucleRapidoBmi2(const uint8_t*& entrada, const uint8_t* finEntrada, uint64_t& buffer,
                                                  unsigned& cuenta, uint8_t* const inicioSalida, uint8_t*& salida,
                                                  uint8_t* const finSalida, const uint32_t* lit, const uint32_t* dist) {
    return BucleRapido(entrada, finEntrada, buffer, cuenta, inicioSalida, salida, finSalida, lit, dist);
}
const bool kConBmi2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("bmi2") != 0;
}();
#endif

}  // namespace

// Decodes one block of Huffman codes; false when the output capacity cut it short.
bool clsLoadPNG::InflarBloque(bool deflate64) {
    const CodeTable& lt = *LitActual;
    const CodeTable& dt = *DistActual;

    if (!deflate64) {
        constexpr size_t kMargenEntrada = 32, kMargenSalida = 3 + 258 + 40;
        const uint8_t* in = InBuffer.data() + InPos;
        uint8_t* out = OutBuffer.data() + OutPos;
        uint64_t bb = BitBuffer;
        auto bc = static_cast<unsigned>(BitCount);
#if defined(__x86_64__) && defined(__GNUC__)
        const auto bucle = kConBmi2 ? BucleRapidoBmi2 : BucleRapidoComun;
#else
        const auto bucle = BucleRapidoComun;
#endif
        const FinRapido fin =
            bucle(in, InBuffer.data() + std::max(InBuffer.size(), kMargenEntrada) - kMargenEntrada, bb, bc,
                  OutBuffer.data(), out, OutBuffer.data() + std::max(OutBuffer.size(), kMargenSalida) - kMargenSalida,
                  lt.Entradas.data(), dt.Entradas.data());
        InPos = static_cast<size_t>(in - InBuffer.data());
        OutPos = static_cast<size_t>(out - OutBuffer.data());
        BitBuffer = bb;
        BitCount = static_cast<int>(bc);
        if (fin == FinRapido::FinBloque) return true;
        if (fin == FinRapido::Error) graficos::FueraDeRango();
    }

    for (;;) {
        const uint32_t e = DecodificarLento(lt);
        if (Tipo(e) == kLiteral) {
            if (OutPos >= OutCapacidad) graficos::FueraDeRango();
            if (OutPos >= OutBuffer.size()) OutBuffer.resize(std::min(OutCapacidad, 2 * OutBuffer.size() + 1024));
            OutBuffer[OutPos++] = static_cast<uint8_t>(Valor(e));
            continue;
        }
        if (Tipo(e) == kFinBloque) return true;
        size_t longitud = Valor(e) + GetBits(static_cast<int>(Extra(e)));
        if (deflate64 && longitud == 258) longitud = 3 + GetBits(16);
        const uint32_t d = DecodificarLento(dt);
        const size_t distancia = Valor(d) + GetBits(static_cast<int>(Extra(d)));
        if (longitud == 0) continue;
        // A copy stops at the capacity: the output is then cut to its last index.
        if (OutPos >= OutCapacidad) {
            OutPos = OutCapacidad - 1;
            return false;
        }
        if (distancia > OutPos) graficos::FueraDeRango();
        const size_t n = std::min(longitud, OutCapacidad - OutPos);
        if (OutPos + n > OutBuffer.size())
            OutBuffer.resize(std::min(OutCapacidad, std::max(2 * OutBuffer.size(), OutPos + n)));
        uint8_t* destino = OutBuffer.data() + OutPos;
        const uint8_t* origen = destino - distancia;
        for (size_t k = 0; k < n; ++k) destino[k] = origen[k];
        OutPos += n;
        if (n < longitud) {
            OutPos = OutCapacidad - 1;
            return false;
        }
    }
}

int32_t clsLoadPNG::Inflate(Bytes& data, int32_t& size, bool deflate64) {
    if (size > std::numeric_limits<int32_t>::max() - 100) Desbordamiento();
    size += 100;
    // The input is taken over, not copied; data gets it back unless output replaces it.
    InBuffer.clear();
    InBuffer.swap(data);
    try {
        return Inflar(data, size, deflate64);
    } catch (...) {
        data.swap(InBuffer);
        InBuffer.clear();
        throw;
    }
}

int32_t clsLoadPNG::Inflar(Bytes& data, int32_t size, bool deflate64) {
    InitInflate(size);
    Resultado = 0;
    for (;;) {
        const uint32_t bfinal = GetBits(1);
        const uint32_t btype = GetBits(2);
        if (btype == 0) {
            // Stored: to the byte boundary, giving back the whole bytes already loaded.
            DropBits(BitCount & 7);
            size_t devolver = static_cast<size_t>(BitCount) >> 3;
            const size_t virtuales = std::min(devolver, InSobrante);
            InSobrante -= virtuales;
            InPos -= devolver - virtuales;
            BitBuffer = 0;
            BitCount = 0;
            if (InBuffer.size() - InPos < 5) {
                Resultado = -1;
                break;
            }
            const size_t len = InBuffer[InPos] | size_t{InBuffer[InPos + 1]} << 8;
            const size_t nlen = InBuffer[InPos + 2] | size_t{InBuffer[InPos + 3]} << 8;
            InPos += 4;
            if (len != (~nlen & 0xFFFF)) Resultado = -2;
            if (InPos + len > InBuffer.size() || OutPos + len > OutCapacidad) {
                Resultado = -1;
                break;
            }
            if (OutPos + len > OutBuffer.size())
                OutBuffer.resize(std::min(OutCapacidad, std::max(2 * OutBuffer.size(), OutPos + len)));
            std::memcpy(OutBuffer.data() + OutPos, InBuffer.data() + InPos, len);
            OutPos += len;
            InPos += len;
        } else if (btype == 3) {
            Resultado = -1;
            break;
        } else {
            const int estado = btype == 1 ? BuildStaticTrees() : BuildDynamicTrees();
            if (estado != 0) {
                graficos::MsgBox(QStringLiteral("Error in tree creation (Static)"), App().sTituloAplicacion);
                data.swap(InBuffer);
                InBuffer.clear();
                return kTablaRechazada;
            }
            if (!InflarBloque(deflate64)) break;
        }
        if (bfinal) break;
    }
    OutBuffer.resize(OutPos);
    data = std::move(OutBuffer);
    OutBuffer.clear();
    InBuffer.clear();
    InBuffer.shrink_to_fit();
    LitTree.Entradas.clear();
    DistTree.Entradas.clear();
    return Resultado;
}
