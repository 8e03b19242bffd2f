/*
 * Tests the raw deflate decoder clsLoadPNG::Inflate. It takes the compressed bytes and a size by
 * reference, replaces the bytes with its output, and either returns a status code or raises a
 * run-time error. The streams are built by hand with EscritorBits and CabeceraDinamica, taken from
 * zlib output with its header dropped, or modelled symbol by symbol by Modelo, which also records
 * the bytes each symbol must produce. Where a stream is legal, the result is also checked against
 * zlib's own reading. The last test runs every zlib level and strategy over random and real data.
 */
#include "PngPrueba.h"

#include "graphics/clsLoadPNG.h"
#include "shell/servicios/Globales.h"
#include "support/Soporte.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <random>

namespace {

// Outcome of one Inflate call: the buffer as it stands after the call, the returned status and the
// number of any caught error.
struct Inflado {
    Bytes datos;
    int32_t resultado = 0;
    int error = 0;  // number of the run-time error raised, 0 when none
};

// Works on a copy of the input in r.datos because Inflate rewrites that buffer in place. When an
// ErrorEjecucion escapes, resultado stays 0 and only error shows the failure.
Inflado Inflar(const Bytes& entrada, int32_t size, bool deflate64 = false) {
    clsLoadPNG png;
    Inflado r;
    r.datos = entrada;
    try {
        r.resultado = png.Inflate(r.datos, size, deflate64);
    } catch (const graficos::ErrorEjecucion& e) {
        r.error = e.numero();
    }
    return r;
}

// Drops the two header bytes of a zlib stream so that Inflate sees raw deflate data; whatever
// follows the deflate data stays behind it.
Bytes SinCabeceraZlib(const Bytes& zlib) { return Bytes(zlib.begin() + 2, zlib.end()); }

Bytes Repetir(uint8_t b, size_t n) { return Bytes(n, b); }

// Fixed-code literal, as RFC 1951 numbers the fixed codes.
void LiteralFijo(EscritorBits& w, int s) {
    // Example: 'q' (113) is below 144, so it is written as 0x30 + 113 = 0xA1 in 8 bits; the
    // end-of-block symbol 256 becomes the 7-bit code 0.
    if (s < 144)
        w.PonerCodigo(0x30 + static_cast<uint32_t>(s), 8);
    else if (s < 256)
        w.PonerCodigo(0x190 + static_cast<uint32_t>(s - 144), 9);
    else if (s < 280)
        w.PonerCodigo(static_cast<uint32_t>(s - 256), 7);
    else
        w.PonerCodigo(0xC0 + static_cast<uint32_t>(s - 280), 8);
}

}  // namespace

// Each case gives raw input, the size passed in, the buffer expected afterwards and the returned
// status, and no case may raise a run-time error. A wrong NLEN still copies "hello" but returns
// -2. A final block of type 3 after a stored one keeps "xy" and returns -1.
TEST(Inflater, CasosDeReferencia) {
    struct Caso {
        const char* nombre;
        Bytes entrada;
        int32_t size;
        Bytes esperado;
        int32_t resultado;
    };
    const Bytes hola = DesdeTexto("hello");
    // With size -97 the room is -97 + 100 = 3 bytes, too few for 5 stored bytes, so the buffer
    // comes back empty with -1. A stored block whose data runs past the input also leaves the
    // buffer empty.
    const std::vector<Caso> casos = {
        {"fijo abc", {0x4B, 0x4C, 0x4A, 0x06, 0x00, 0x02, 0x4D, 0x01, 0x27}, 3, DesdeTexto("abc"), 0},
        {"fijo con copia", {0x4B, 0x4C, 0x84, 0x01, 0x00, 0x14, 0xE1, 0x03, 0xCB}, 10, Repetir('a', 10), 0},
        {"almacenado", Concatenar({{0x01, 0x05, 0x00, 0xFA, 0xFF}, hola, {1, 2, 3, 4}}), 5, hola, 0},
        {"almacenado con NLEN mal", Concatenar({{0x01, 0x05, 0x00, 0x00, 0x00}, hola, {1, 2, 3, 4}}), 5, hola, -2},
        {"tipo 3 tras un almacenado",
         {0x00, 0x02, 0x00, 0xFD, 0xFF, 'x', 'y', 0x07, 0, 0, 0, 0},
         2,
         DesdeTexto("xy"),
         -1},
        {"almacenado mayor que la capacidad",
         Concatenar({{0x01, 0x05, 0x00, 0xFA, 0xFF}, hola, {1, 2, 3, 4}}),
         -97,
         {},
         -1},
        {"almacenado que pasa del final", {0x01, 0x05, 0x00, 0xFA, 0xFF, 'h', 'e'}, 5, {}, -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Inflado r = Inflar(c.entrada, c.size);
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.resultado, c.resultado);
        EXPECT_EQ(r.datos, c.esperado);
    }
}

// Size is both input and output: from 0 the decoder has 0 + 100 = 100 bytes of room, so the
// 150-byte run stops there, returns 0 and reports 100 back in size.
TEST(Inflater, LaCapacidadEsLaTallaMas100YUnaCopiaSeCortaAhi) {
    clsLoadPNG png;
    Bytes datos = SinCabeceraZlib(Comprimir(Repetir('a', 150)));
    int32_t size = 0;
    EXPECT_EQ(png.Inflate(datos, size, false), 0);
    EXPECT_EQ(size, 100);
    EXPECT_EQ(datos, Repetir('a', 100));
}

TEST(Inflater, LecturasYEscriturasFueraDelBufferSonErrorComprobado) {
    EscritorBits literales;  // 150 fixed-code literals and no copy
    // BFINAL 1, then BTYPE 1 (fixed codes). With size 0 the room is 100 bytes, so the 101st of the
    // 150 literals overflows it.
    literales.Poner(1, 1);
    literales.Poner(1, 2);
    for (int k = 0; k < 150; ++k) LiteralFijo(literales, 'q');
    LiteralFijo(literales, 256);
    const Bytes texto = DesdeTexto(std::string(2000, 'x') + "una linea de texto que se repite, una linea de texto");
    const Bytes comprimido = SinCabeceraZlib(Comprimir(texto));

    EscritorBits copiaSinOrigen;  // a copy before the first output byte
    copiaSinOrigen.Poner(1, 1);
    copiaSinOrigen.Poner(1, 2);
    // Symbol 257 is a copy of length 3, and distance code 0 is distance 1, yet no byte has been
    // written to copy from.
    LiteralFijo(copiaSinOrigen, 257);
    copiaSinOrigen.PonerCodigo(0, 5);
    LiteralFijo(copiaSinOrigen, 256);

    struct Caso {
        const char* nombre;
        Bytes entrada;
        int32_t size;
    };
    // Every case must raise run-time error 9 rather than return a status. A size of -101 leaves
    // -101 + 100 = -1 bytes of room.
    const std::vector<Caso> casos = {
        {"literal tras la capacidad", literales.Terminar(), 0},
        {"distancia antes del principio", copiaSinOrigen.Terminar(), 10},
        {"entrada cortada a la mitad", Bytes(comprimido.begin(), comprimido.begin() + comprimido.size() / 2),
         static_cast<int32_t>(texto.size())},
        {"entrada cortada en la cabecera", Bytes(comprimido.begin(), comprimido.begin() + 1),
         static_cast<int32_t>(texto.size())},
        {"entrada vacia", {}, 10},
        {"talla negativa", comprimido, -101},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Inflar(c.entrada, c.size).error, 9);
    }
}

TEST(Inflater, UnaDescripcionDeCodigosRechazadaAvisaYDevuelveLaEntrada) {
    // The title set here is the part before "|" in the expected message box entry; ReiniciarApp
    // puts the application state back afterwards.
    App().sTituloAplicacion = QStringLiteral("Escrutinio");
    std::vector<uint32_t> lc, dc;

    EscritorBits longitudesIncompletas;  // code-length code of one 1-bit code
    // Dynamic header: HLIT 0 (257 codes), HDIST 0 (1 code), HCLEN 0 (4 code-length lengths). These
    // come in the RFC 1951 order 16, 17, 18, 0.
    longitudesIncompletas.Poner(1, 1);
    longitudesIncompletas.Poner(2, 2);
    longitudesIncompletas.Poner(0, 5);
    longitudesIncompletas.Poner(0, 5);
    longitudesIncompletas.Poner(0, 4);
    for (int l : {1, 0, 0, 0}) longitudesIncompletas.Poner(static_cast<uint32_t>(l), 3);

    // Kraft sums: three 1-bit codes give 3 × 1/2 = 1.5, over-subscribed; three 2-bit codes below
    // give 3 × 1/4 = 0.75, incomplete.
    std::vector<int> sobre(257, 0);  // three 1-bit codes
    sobre[0] = sobre[1] = sobre[256] = 1;
    EscritorBits sobresuscrito;
    CabeceraDinamica(sobresuscrito, true, sobre, {1, 1}, lc, dc);

    std::vector<int> incompleto(257, 0);  // three 2-bit codes
    incompleto[0] = incompleto[1] = incompleto[256] = 2;
    EscritorBits literalesIncompletos;
    CabeceraDinamica(literalesIncompletos, true, incompleto, {1, 1}, lc, dc);

    // The two 2-bit distance codes sum to 1/2, so the distance code is incomplete while the
    // literal code is full.
    std::vector<int> distanciasMal(257, 0);  // distances of two 2-bit codes
    distanciasMal[0] = distanciasMal[256] = 1;
    EscritorBits distanciasIncompletas;
    CabeceraDinamica(distanciasIncompletas, true, distanciasMal, {2, 2}, lc, dc);

    // Code-length codes 0 and 16 (0 and 1); then 16 as the first length.
    EscritorBits repeticionPrimero;
    repeticionPrimero.Poner(1, 1);
    repeticionPrimero.Poner(2, 2);
    repeticionPrimero.Poner(0, 5);
    repeticionPrimero.Poner(0, 5);
    repeticionPrimero.Poner(0, 4);
    for (int l : {1, 0, 0, 1}) repeticionPrimero.Poner(static_cast<uint32_t>(l), 3);
    repeticionPrimero.PonerCodigo(1, 1);
    // Two extra bits of value 0 ask for 3 repeats of a previous length that does not exist.
    repeticionPrimero.Poner(0, 2);

    // Code-length codes 0 and 18; two runs of 138 zeros pass 257 + 1 lengths.
    EscritorBits repeticionLarga;
    repeticionLarga.Poner(1, 1);
    repeticionLarga.Poner(2, 2);
    repeticionLarga.Poner(0, 5);
    repeticionLarga.Poner(0, 5);
    repeticionLarga.Poner(0, 4);
    for (int l : {0, 0, 1, 1}) repeticionLarga.Poner(static_cast<uint32_t>(l), 3);
    // Each symbol 18 with 7 extra bits of 127 gives 11 + 127 = 138 zeros, so the two runs make 276
    // lengths against the 257 + 1 = 258 the header declares.
    for (int k = 0; k < 2; ++k) {
        repeticionLarga.PonerCodigo(1, 1);
        repeticionLarga.Poner(127, 7);
    }

    const std::vector<std::pair<const char*, Bytes>> casos = {
        {"codigo de longitudes incompleto", longitudesIncompletas.Terminar()},
        {"literales sobresuscritos", sobresuscrito.Terminar()},
        {"literales incompletos", literalesIncompletos.Terminar()},
        {"distancias incompletas de dos bits", distanciasIncompletas.Terminar()},
        {"repeticion 16 la primera", repeticionPrimero.Terminar()},
        {"repeticion mas alla de HLIT + HDIST", repeticionLarga.Terminar()},
    };
    for (const auto& [nombre, entrada] : casos) {
        SCOPED_TRACE(nombre);
        CajasMostradas().clear();
        // Six zero bytes follow the stream. A rejected table returns kTablaRechazada, leaves the
        // buffer exactly as given (padding included) and shows exactly one message box.
        Bytes conRelleno = Concatenar({entrada, {0, 0, 0, 0, 0, 0}});
        const Inflado r = Inflar(conRelleno, 100);
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.resultado, clsLoadPNG::kTablaRechazada);
        EXPECT_EQ(r.datos, conRelleno);
        EXPECT_EQ(CajasMostradas(), std::vector<QString>{QStringLiteral("Escrutinio|Error in tree creation (Static)")});
    }
    ReiniciarApp();
}

// RFC 1951 allows a distance code of one code, and no distance code at all in a block of
// literals; zlib reads both, and so do we.
TEST(Inflater, BloquesDinamicosLegalesConUnaDistanciaOSinNinguna) {
    std::vector<uint32_t> lc, dc;
    // 'a' at 1 bit with 256 and 257 at 2 bits sums to 1/2 + 1/4 + 1/4 = 1, a complete
    // literal/length code.
    std::vector<int> lit(258, 0);
    lit['a'] = 1;
    lit[256] = 2;
    lit[257] = 2;  // length 3

    EscritorBits una;
    CabeceraDinamica(una, true, lit, {1}, lc, dc);
    // 'a', then a length-3 copy at distance 1, gives "aaaa".
    una.PonerCodigo(lc['a'], 1);
    una.PonerCodigo(lc[257], 2);
    una.PonerCodigo(dc[0], 1);  // distance 1
    una.PonerCodigo(lc[256], 2);
    const Bytes conUna = una.Terminar();

    std::vector<int> soloLiterales(257, 0);
    soloLiterales['a'] = 1;
    soloLiterales[256] = 1;
    EscritorBits ninguna;
    // Distance lengths {0}: the block has no distance code at all, and its two literal/length
    // symbols take 1 bit each.
    CabeceraDinamica(ninguna, true, soloLiterales, {0}, lc, dc);
    for (int k = 0; k < 3; ++k) ninguna.PonerCodigo(lc['a'], 1);
    ninguna.PonerCodigo(lc[256], 1);
    const Bytes sinDistancias = ninguna.Terminar();

    for (const auto& [nombre, entrada, esperado] : {std::tuple{"una distancia", conUna, DesdeTexto("aaaa")},
                                                    std::tuple{"sin distancias", sinDistancias, DesdeTexto("aaa")}}) {
        SCOPED_TRACE(nombre);
        CajasMostradas().clear();
        Bytes deZlib;
        // zlib must accept the stream and give the same bytes before Inflate is checked against
        // them.
        ASSERT_TRUE(InflarConZlib(entrada, deZlib));
        EXPECT_EQ(deZlib, esperado);
        // Size 4 leaves 104 bytes of room; four zero bytes pad the stream. The legal streams must
        // show no message box.
        const Inflado r = Inflar(Concatenar({entrada, {0, 0, 0, 0}}), 4);
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.resultado, 0);
        EXPECT_EQ(r.datos, esperado);
        EXPECT_TRUE(CajasMostradas().empty());
    }

    // The pattern no code has, and a copy where no distance exists, are errors when met.
    EscritorBits hueco;
    CabeceraDinamica(hueco, true, lit, {1}, lc, dc);
    hueco.PonerCodigo(lc['a'], 1);
    hueco.PonerCodigo(lc[257], 2);
    hueco.PonerCodigo(1, 1);
    EscritorBits copiaSinDistancias;
    std::vector<int> litCopia(258, 0);
    litCopia['a'] = 1;
    litCopia[256] = 2;
    litCopia[257] = 2;
    CabeceraDinamica(copiaSinDistancias, true, litCopia, {0}, lc, dc);
    copiaSinDistancias.PonerCodigo(lc['a'], 1);
    copiaSinDistancias.PonerCodigo(lc[257], 2);
    // Both streams must be refused by zlib and must raise error 9 here.
    for (Bytes entrada : {hueco.Terminar(), copiaSinDistancias.Terminar()}) {
        Bytes deZlib;
        EXPECT_FALSE(InflarConZlib(entrada, deZlib));
        EXPECT_EQ(Inflar(Concatenar({entrada, {0, 0, 0, 0}}), 10).error, 9);
    }
}

TEST(Inflater, CodigosDeDistancia30Y31YLongitudes286Y287) {
    // 33000 stored bytes, then a copy of 3 from distance code 30 with extra bits 5.
    Bytes base(33000);
    for (size_t i = 0; i < base.size(); ++i) base[i] = static_cast<uint8_t>(i * 7 + i / 251);
    EscritorBits w;
    w.Poner(0, 1);
    w.Poner(0, 2);
    Bytes flujo = w.Terminar();
    // LEN is 33000 and NLEN its one's complement; both go out low byte first.
    const auto len = static_cast<uint16_t>(base.size());
    const auto nlen = static_cast<uint16_t>(~len);
    flujo = Concatenar({flujo,
                        Bytes{static_cast<uint8_t>(len), static_cast<uint8_t>(len >> 8), static_cast<uint8_t>(nlen),
                              static_cast<uint8_t>(nlen >> 8)},
                        base});
    std::vector<uint32_t> lc, dc;
    std::vector<int> lit(258, 0);
    lit[256] = 1;
    lit[257] = 1;
    // 31 distance lengths, with only code 30 given a code.
    std::vector<int> dist(31, 0);
    dist[30] = 1;
    EscritorBits d;
    CabeceraDinamica(d, true, lit, dist, lc, dc);
    d.PonerCodigo(lc[257], 1);
    d.PonerCodigo(dc[30], 1);
    // 14 extra bits of value 5 give distance 32769 + 5 = 32774, reaching back into the stored
    // bytes.
    d.Poner(5, 14);
    d.PonerCodigo(lc[256], 1);
    flujo = Concatenar({flujo, d.Terminar(), {0, 0, 0, 0}});
    Bytes esperado = base;
    for (int k = 0; k < 3; ++k) esperado.push_back(esperado[esperado.size() - (32769 + 5)]);
    Inflado r = Inflar(flujo, static_cast<int32_t>(esperado.size()));
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.datos, esperado);

    // Length codes 286 and 287 copy nothing but take their distance code and its extra bits.
    EscritorBits f;
    f.Poner(1, 1);
    f.Poner(1, 2);
    LiteralFijo(f, 'a');
    LiteralFijo(f, 286);
    // Symbol 286 takes distance code 4 and its single extra bit. Symbol 287 takes code 31 with 14
    // extra bits, all set. Neither writes a byte, so only "abc" comes out.
    f.PonerCodigo(4, 5);
    f.Poner(1, 1);
    LiteralFijo(f, 'b');
    LiteralFijo(f, 287);
    f.PonerCodigo(31, 5);
    f.Poner(0x3FFF, 14);
    LiteralFijo(f, 'c');
    LiteralFijo(f, 256);
    r = Inflar(Concatenar({f.Terminar(), {0, 0, 0, 0}}), 3);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.datos, DesdeTexto("abc"));
}

namespace {

// Length bases and extra-bit counts for symbols 257 to 285, at index symbol − 257, as RFC 1951
// gives them.
constexpr int kBaseLongitud[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kExtraLongitud[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                    2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// RFC 1951 bases and extra bits for distance codes 0 to 29, plus codes 30 and 31 with bases 32769
// and 49153 and 14 extra bits each.
constexpr int kBaseDistancia[32] = {1,    2,    3,    4,    5,    7,     9,     13,    17,    25,   33,
                                    49,   65,   97,   129,  193,  257,   385,   513,   769,   1025, 1537,
                                    2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577, 32769, 49153};
constexpr int kExtraDistancia[32] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,  6,
                                     7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14};

// A block of literals and copies written with the fixed codes (or the literal/length and
// distance codes given), beside the bytes its symbols mean, copied one at a time.
class Modelo {
public:
    // Keeps references only: the writer and the output vector belong to the caller, must outlive
    // the Modelo, and each symbol appends to that vector.
    Modelo(EscritorBits& w, Bytes& salida) : w_(w), salida_(salida) {}
    // literalLongitud and distancia can be reassigned. FlujosLargosSimboloASimbolo replaces them
    // to write dynamic codes instead of fixed ones.
    std::function<void(int)> literalLongitud = [this](int s) { LiteralFijo(w_, s); };
    std::function<void(int)> distancia = [this](int c) { w_.PonerCodigo(static_cast<uint32_t>(c), 5); };

    void Literal(uint8_t b) {
        literalLongitud(b);
        salida_.push_back(b);
    }
    // A copy through the highest base at or below each value; codes 30 and 31 when asked.
    void Copia(int longitud, size_t dist, bool codigosAltos = false) {
        // Example: length 12 passes base 13 at index 9 and stops at index 8 (base 11), so symbol
        // 265 is written with 1 extra bit of value 1. Length 258 stops at once at index 28 with no
        // extra bits.
        int i = 28;
        while (kBaseLongitud[i] > longitud) --i;
        literalLongitud(257 + i);
        w_.Poner(static_cast<uint32_t>(longitud - kBaseLongitud[i]), kExtraLongitud[i]);
        PonerDistancia(dist, codigosAltos ? 31 : 29);
        // Appending byte by byte makes an overlapping copy (distance below length) repeat bytes it
        // has just written. dist must not exceed the output already present, and each call in this
        // file keeps to that.
        for (int k = 0; k < longitud; ++k) salida_.push_back(salida_[salida_.size() - dist]);
    }
    // Length code 286 or 287: nothing copied, its distance code and extra bits taken.
    void SinLongitud(int simbolo, int codigo, uint32_t extra) {
        // Writes the symbol, the distance code and its extra bits, but appends nothing to the
        // output.
        literalLongitud(simbolo);
        distancia(codigo);
        w_.Poner(extra, kExtraDistancia[codigo]);
    }

private:
    void PonerDistancia(size_t dist, int codigoMayor) {
        // Example: distance 32774 with the high codes starts at 31 (base 49153), drops to 30 (base
        // 32769) and writes 5 in 14 extra bits.
        int c = codigoMayor;
        while (static_cast<size_t>(kBaseDistancia[c]) > dist) --c;
        distancia(c);
        w_.Poner(static_cast<uint32_t>(dist - static_cast<size_t>(kBaseDistancia[c])), kExtraDistancia[c]);
    }
    EscritorBits& w_;
    Bytes& salida_;
};

}  // namespace

// Long streams go through the loop that decodes while input and room are plentiful: every
// kind of symbol met there gives what a plain reading of the codes gives, and the errors
// there are the same checked error.
TEST(Inflater, FlujosLargosSimboloASimbolo) {
    // The fixed seed 2024 makes the stream and the expected bytes the same on every run.
    std::mt19937 azar(2024);
    const auto entre = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };

    // 33000 stored bytes, so that distance code 30 has room, then a fixed-code block of
    // literals, copies of every length at short and long distances, and codes 286 and 287.
    Bytes esperado(33000);
    for (auto& b : esperado) b = static_cast<uint8_t>(entre(0, 255));
    EscritorBits w;
    w.Poner(0, 1);
    w.Poner(0, 2);
    Bytes flujo = w.Terminar();
    // The four bytes are LEN 33000 and NLEN, low byte first, for the stored bytes that follow.
    flujo = Concatenar({flujo, {0xE8, 0x80, 0x17, 0x7F}, esperado});
    EscritorBits f;
    f.Poner(1, 1);
    f.Poner(1, 2);
    // m appends to esperado, so the expected output grows past the 33000 stored bytes as symbols
    // are written.
    Modelo m(f, esperado);
    for (int k = 0; k < 40000; ++k) {
        // Out of 20: 0–8 give literals, 9–12 short copies, 13–15 long copies, 16 distance code 30,
        // 17 code 31 once output passes 60000 bytes, and 18 codes 286/287. 19, and 17 while the
        // output is shorter, fall through to medium copies.
        const int tipo = entre(0, 19);
        if (tipo < 9) {
            m.Literal(static_cast<uint8_t>(entre(0, 3) == 0 ? entre(0, 255) : 'a' + entre(0, 3)));
        } else if (tipo < 13) {
            m.Copia(entre(3, 12), static_cast<size_t>(entre(1, 9)));
        } else if (tipo < 16) {
            m.Copia(entre(0, 1) ? 258 : entre(3, 258), static_cast<size_t>(entre(1, 32768)));
        } else if (tipo == 16) {
            // Distances 32769 to 32969 stay within the 33000 bytes already present.
            m.Copia(entre(3, 40), static_cast<size_t>(32769 + entre(0, 200)), true);
        } else if (tipo == 17 && esperado.size() > 60000) {
            m.Copia(entre(3, 40), static_cast<size_t>(49153 + entre(0, 5000)), true);
        } else if (tipo == 18) {
            m.SinLongitud(entre(286, 287), entre(0, 31), static_cast<uint32_t>(entre(0, 3)));
        } else {
            m.Copia(entre(3, 66), static_cast<size_t>(entre(10, 300)));
        }
    }
    LiteralFijo(f, 256);
    flujo = Concatenar({flujo, f.Terminar(), {0, 0, 0, 0}});
    Inflado r = Inflar(flujo, static_cast<int32_t>(esperado.size()));
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.resultado, 0);
    // EXPECT_TRUE reports a mismatch without printing both large buffers.
    EXPECT_TRUE(r.datos == esperado);

    // A dynamic block with one distance code, long runs of literals and copies, then the
    // distance pattern no code has.
    std::vector<int> lit(288, 9);
    // Literals get 9 bits and symbols 256–287 get 6: 256/512 + 32/64 = 1, a complete code.
    std::fill(lit.begin() + 256, lit.end(), 6);
    std::vector<uint32_t> lc, dc;
    EscritorBits d;
    CabeceraDinamica(d, true, lit, {1}, lc, dc);
    Bytes salida;
    Modelo md(d, salida);
    md.literalLongitud = [&](int s) { d.PonerCodigo(lc[static_cast<size_t>(s)], lit[static_cast<size_t>(s)]); };
    // Distance code 0 gets its real code; any other value writes the 1-bit pattern 1, which no
    // distance code has.
    md.distancia = [&](int c) { d.PonerCodigo(c == 0 ? dc[0] : 1, 1); };
    for (int k = 0; k < 5000; ++k) {
        if (k % 3 == 2)
            md.Copia(entre(3, 258), 1);
        else
            md.Literal(static_cast<uint8_t>(entre(0, 255)));
    }
    md.literalLongitud(257);
    d.PonerCodigo(1, 1);
    // After the copies, a length 3 is followed by that unused pattern; with 64 padding bytes and
    // room for all the output, error 9 is expected.
    EXPECT_EQ(Inflar(Concatenar({d.Terminar(), Bytes(64, 0)}), static_cast<int32_t>(salida.size())).error, 9);

    // A fixed-code block whose copy reaches before the first byte once the output is long.
    EscritorBits a;
    a.Poner(1, 1);
    a.Poner(1, 2);
    Bytes antes;
    Modelo ma(a, antes);
    for (int k = 0; k < 3000; ++k) ma.Literal(static_cast<uint8_t>('a' + k % 7));
    LiteralFijo(a, 257);
    a.PonerCodigo(29, 5);  // 24577 and more
    a.Poner(0, 13);
    // Distance 24577 reaches far past the 3000 bytes written, while size 100000 leaves ample room.
    EXPECT_EQ(Inflar(Concatenar({a.Terminar(), Bytes(64, 0)}), 100000).error, 9);
}

TEST(Inflater, ModoDeflate64LeeLaLongitud258Como3MasDieciseisBits) {
    EscritorBits f;
    f.Poner(1, 1);
    f.Poner(1, 2);
    LiteralFijo(f, 'a');
    // In deflate64 mode symbol 285 takes 16 extra bits over base 3: 3 + 7 = 10 bytes from distance
    // 1 after one 'a', 11 'a' in all.
    LiteralFijo(f, 285);
    f.Poner(7, 16);
    f.PonerCodigo(0, 5);
    LiteralFijo(f, 256);
    const Bytes flujo = Concatenar({f.Terminar(), {0, 0, 0, 0}});
    const Inflado r = Inflar(flujo, 11, true);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.datos, Repetir('a', 11));
}

namespace {

// Random bytes of lengths 0, 1, 100 and 70000. 200000 bytes drawn from "abcab", so 'a' and 'b'
// come twice as often as 'c'. Runs of 0 to 299 equal bytes among four values, up to 150000. Then
// the files of three source folders.
std::vector<std::pair<std::string, Bytes>> EntradasDiferenciales() {
    std::vector<std::pair<std::string, Bytes>> e;
    std::mt19937 azar(12345);
    for (size_t n : {size_t{0}, size_t{1}, size_t{100}, size_t{70000}}) {
        Bytes b(n);
        for (auto& x : b) x = static_cast<uint8_t>(azar());
        e.emplace_back("azar " + std::to_string(n), b);
    }
    Bytes pocas(200000);  // few symbols, long matches and short distances
    for (auto& x : pocas) x = "abcab"[azar() % 5];
    e.emplace_back("alfabeto corto", pocas);
    Bytes rachas;
    while (rachas.size() < 150000) rachas.insert(rachas.end(), azar() % 300, static_cast<uint8_t>(azar() % 4));
    e.emplace_back("rachas", rachas);
    // Real content: the project's own sources, texts and pictures, end to end.
    Bytes real;
    for (const char* carpeta : {"/src", "/tests/graphics/data/pngsuite", "/data"}) {
        QDirIterator it(CarpetaFuentes() + carpeta, QDir::Files, QDirIterator::Subdirectories);
        // The 400000 cap is checked before each file, so the last file read can take the total
        // past it; files that cannot be opened are skipped.
        while (it.hasNext() && real.size() < 400000) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray b = f.readAll();
            real.insert(real.end(), b.begin(), b.end());
        }
    }
    e.emplace_back("fuentes, textos e imagenes", real);
    return e;
}

}  // namespace

// What zlib compresses, at every level and with each strategy, we inflate to the same bytes.
TEST(Inflater, DiferencialContraZlib) {
    const auto entradas = EntradasDiferenciales();
    // The real content must pass 100000 bytes, so missing folders fail the test instead of
    // shrinking it.
    ASSERT_GT(entradas.back().second.size(), 100000u);
    struct Modo {
        const char* nombre;
        int estrategia;
    };
    const Modo modos[] = {{"normal", Z_DEFAULT_STRATEGY},
                          {"solo codigos fijos", Z_FIXED},
                          {"solo Huffman", Z_HUFFMAN_ONLY},
                          {"rachas", Z_RLE},
                          {"filtrado", Z_FILTERED}};
    clsLoadPNG reutilizado;  // one object for every stream: nothing carries over
    for (const auto& [nombre, datos] : entradas) {
        for (int nivel = 0; nivel <= 9; ++nivel) {
            for (const Modo& m : modos) {
                if (nivel == 0 && m.estrategia != Z_DEFAULT_STRATEGY) continue;  // level 0 stores only
                SCOPED_TRACE(nombre + " nivel " + std::to_string(nivel) + " " + m.nombre);
                Bytes flujo = SinCabeceraZlib(Comprimir(datos, nivel, m.estrategia));
                // Exact size: Inflate must return 0 and leave exactly the original bytes, and
                // ASSERT stops at the first mismatch.
                int32_t size = static_cast<int32_t>(datos.size());
                ASSERT_EQ(reutilizado.Inflate(flujo, size, false), 0);
                ASSERT_EQ(flujo, datos);
            }
        }
    }
}
