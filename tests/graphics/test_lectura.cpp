// Reading a PNG file: signature, chunk loop and its error numbers, the header check,
// texts, time, gamma and background colour.
#include "PngPrueba.h"

#include "graphics/CajaImagen.h"
#include "graphics/clsLoadPNG.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// A 2x2 8-bit grey image, unfiltered.
const Bytes kFilasGris = {0, 10, 20, 0, 30, 40};

struct Lectura {
    int error = 0;           // ErrorNumber
    int errorEjecucion = 0;  // run-time error raised, 0 when none
    QImage dibujo;
    // The reader travels with the returned Lectura, so its accessors can be queried after Abrir.
    std::unique_ptr<clsLoadPNG> png = std::make_unique<clsLoadPNG>();
};

// OpenPNG is expected to return 0 even for a refused file; the failure shows in ErrorNumber or as
// a caught run-time error. The picture is copied before the box goes out of scope.
Lectura Abrir(const QString& ruta) {
    Lectura l;
    graficos::CajaImagen caja(300, 300);
    l.png->PicBox(&caja);
    l.png->SetAlpha(true);
    l.png->SetTrans(true);
    try {
        EXPECT_EQ(l.png->OpenPNG(ruta), 0);
    } catch (const graficos::ErrorEjecucion& e) {
        l.errorEjecucion = e.numero();
    }
    l.error = l.png->ErrorNumber();
    l.dibujo = caja.Picture();
    return l;
}

class LecturaPng : public ::testing::Test {
protected:
    // Each test writes into its own temporary folder, which is removed along with the fixture.
    Lectura AbrirBytes(const Bytes& contenido) { return Abrir(Guardar(dir_.path(), "prueba.png", contenido)); }
    QString Carpeta() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

Bytes Idat(const Bytes& filas) { return Chunk("IDAT", Comprimir(filas)); }

}  // namespace

TEST_F(LecturaPng, SinFirmaPngEsElError1YNoSeDibujaNada) {
    const Bytes buena = Png(Ihdr(2, 2, 8, 0), kFilasGris);
    Bytes firmaMal = buena;
    // Changing byte 1 breaks the signature; the empty and 5-byte files are shorter than the 8-byte
    // PNG signature.
    firmaMal[1] = 'p';
    for (const auto& [nombre, contenido] : {std::pair{"vacio", Bytes{}}, std::pair{"cinco bytes", Bytes(5, 137)},
                                            std::pair{"firma cambiada", firmaMal}}) {
        SCOPED_TRACE(nombre);
        const Lectura l = AbrirBytes(contenido);
        EXPECT_EQ(l.error, 1);
        EXPECT_TRUE(l.dibujo.isNull());
    }
    const QString noExiste = Carpeta() + "/no-existe.png";
    EXPECT_EQ(Abrir(noExiste).error, 1);
    // A missing file gives error 1, and opening it creates no file.
    EXPECT_FALSE(QFile::exists(noExiste));
    // A missing folder and a folder are the platform's errors, not the reader's.
    EXPECT_EQ(Abrir(Carpeta() + "/no-hay/x.png").errorEjecucion, 76);
    EXPECT_EQ(Abrir(Carpeta()).errorEjecucion, 75);
}

TEST_F(LecturaPng, ErroresDeLaListaDeChunks) {
    const Bytes cabecera = Concatenar({FirmaPng(), Ihdr(2, 2, 8, 0)});
    const Bytes idat = Idat(kFilasGris);
    const Bytes iend = Chunk("IEND", {});
    const Bytes completa = Concatenar({cabecera, idat, iend});
    struct Caso {
        const char* nombre;
        Bytes contenido;
        int error;
    };
    // 12 bytes past the header lands inside IDAT. Losing all four CRC bytes of IEND gives 3, but
    // one kept byte reads fine. CRCs are not checked, and unknown chunks are skipped.
    const std::vector<Caso> casos = {
        {"cortada dentro del IDAT", Bytes(completa.begin(), completa.begin() + static_cast<long>(cabecera.size() + 12)),
         3},
        {"acaba tras el tipo IEND", Bytes(completa.begin(), completa.end() - 4), 3},
        {"guarda un byte del CRC de IEND", Bytes(completa.begin(), completa.end() - 3), 0},
        {"sin IEND", Concatenar({cabecera, idat}), 3},
        {"longitud de 2^31", Concatenar({cabecera, Big32(0x80000000u), DesdeTexto("IDAT"), idat, iend}), 3},
        {"sin IDAT", Concatenar({cabecera, iend}), 4},
        {"solo un IDAT vacio", Concatenar({cabecera, Chunk("IDAT", {}), iend}), 4},
        {"el IDAT en minusculas no cuenta", Concatenar({cabecera, Chunk("idat", Comprimir(kFilasGris)), iend}), 4},
        {"chunks vacios en medio", Concatenar({cabecera, Chunk("IDAT", {}), Chunk("abCd", {}), idat, iend}), 0},
        {"CRC erroneos", Concatenar({cabecera, Chunk("IDAT", Comprimir(kFilasGris), false), Chunk("IEND", {}, false)}),
         0},
        {"chunks desconocidos, tambien criticos", Concatenar({cabecera, Chunk("ABCD", {1, 2, 3}), idat, iend}), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Lectura l = AbrirBytes(c.contenido);
        EXPECT_EQ(l.errorEjecucion, 0);
        EXPECT_EQ(l.error, c.error);
        // A picture exists exactly when the error is 0, and then pixel (1,1) holds grey 40.
        EXPECT_EQ(l.dibujo.isNull(), c.error != 0);
        if (c.error == 0) {
            EXPECT_EQ(l.dibujo.pixel(1, 1), qRgb(40, 40, 40));
        }
    }
}

// The header is checked before any pixel buffer exists: a few bytes cannot ask for
// gigabytes, and colour types and bit depths outside the standard are refused.
TEST_F(LecturaPng, UnaCabeceraQueNoSePuedeDibujarEsElError5) {
    struct Caso {
        const char* nombre;
        uint32_t ancho, alto;
        int profundidad, tipo, compresion, entrelazado;
    };
    const std::vector<Caso> casos = {
        {"tipo de color 1", 2, 2, 8, 1, 0, 0},
        {"tipo de color 5", 2, 2, 8, 5, 0, 0},
        {"tipo de color 7", 2, 2, 8, 7, 0, 0},
        {"gris de 3 bits", 2, 2, 3, 0, 0, 0},
        {"gris de 0 bits", 2, 2, 0, 0, 0, 0},
        {"RGB de 4 bits", 2, 2, 4, 2, 0, 0},
        {"paleta de 16 bits", 2, 2, 16, 3, 0, 0},
        {"gris con alfa de 2 bits", 2, 2, 2, 4, 0, 0},
        {"RGBA de 1 bit", 2, 2, 1, 6, 0, 0},
        {"RGB de 99 bits", 2, 2, 99, 2, 0, 0},
        {"ancho 0", 0, 2, 8, 0, 0, 0},
        {"alto 0", 2, 0, 8, 0, 0, 0},
        {"ancho de 2^31", 0x80000000u, 2, 8, 0, 0, 0},
        {"100000 x 100000", 100000, 100000, 16, 6, 0, 0},
        {"un pixel mas del tope", 4097, 4096, 1, 0, 0, 0},
        {"compresion 1", 2, 2, 8, 0, 1, 0},
        {"entrelazado 2", 2, 2, 8, 0, 0, 2},
    };
    rusage antes{};
    getrusage(RUSAGE_SELF, &antes);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Bytes ihdr = Concatenar({Big32(c.ancho), Big32(c.alto),
                                 Bytes{static_cast<uint8_t>(c.profundidad), static_cast<uint8_t>(c.tipo),
                                       static_cast<uint8_t>(c.compresion), 0, static_cast<uint8_t>(c.entrelazado)}});
        // Each header must give error 5 and no picture, yet Width and ColorType still report the
        // header's values.
        const Lectura l = AbrirBytes(Png(Chunk("IHDR", ihdr), Bytes(64, 0)));
        EXPECT_EQ(l.errorEjecucion, 0);
        EXPECT_EQ(l.error, 5);
        EXPECT_TRUE(l.dibujo.isNull());
        EXPECT_EQ(l.png->Width(), static_cast<int32_t>(c.ancho));
        EXPECT_EQ(l.png->ColorType(), c.tipo);
    }
    rusage despues{};
    getrusage(RUSAGE_SELF, &despues);
    // ru_maxrss is the peak resident size, so the limit here is 64 MiB of growth for all the
    // cases.
    EXPECT_LT(despues.ru_maxrss - antes.ru_maxrss, 64 * 1024);  // kilobytes
}

TEST_F(LecturaPng, TextosTiempoYGamma) {
    // Byte 0xF1 must read as ñ.
    const Bytes texto1 = Concatenar({DesdeTexto("Autor"), {0}, DesdeTexto("Espa"), {0xF1}, DesdeTexto("a")});
    const Bytes texto2 = Concatenar({DesdeTexto("K2"), {0}, DesdeTexto("T2")});
    const Bytes comprimido = Concatenar({DesdeTexto("a"), {0}, DesdeTexto("b"), {0, 0}, DesdeTexto("c")});
    const Bytes ztxt = Concatenar({DesdeTexto("Nota"), {0, 0}, Comprimir(comprimido)});
    const Lectura l = AbrirBytes(
        Png(Ihdr(2, 2, 8, 0), kFilasGris,
            Concatenar({Chunk("tEXt", texto1), Chunk("tEXt", texto2), Chunk("zTXt", ztxt), Chunk("gAMA", Big32(45455)),
                        Chunk("tIME", Concatenar({Big16(2011), {3, 7, 14, 5, 9}}))})));
    ASSERT_EQ(l.error, 0);
    const QChar z(0);
    // In Text each keyword and each text ends with a NUL, chunk after chunk.
    EXPECT_EQ(l.png->Text(), QString::fromUtf8("Autor") + z + QString::fromUtf8("España") + z + "K2" + z + "T2" + z);
    // The decompressed zTXt text keeps its own NULs.
    EXPECT_EQ(l.png->zText(), QString("Nota") + z + "a" + z + "b" + z + z + "c" + z);
    // gAMA 45455 reads as 45455 / 100000.
    EXPECT_DOUBLE_EQ(l.png->gama(), 0.45455);
    // Day.month.year and time, from year 2011, month 3, day 7, 14:05:09.
    EXPECT_EQ(l.png->ModiTime(), "07.03.2011 14:05:09");

    const Lectura nochevieja =
        AbrirBytes(Png(Ihdr(2, 2, 8, 0), kFilasGris, Chunk("tIME", Concatenar({Big16(2011), {12, 31, 0, 0, 5}}))));
    EXPECT_EQ(nochevieja.png->ModiTime(), "31.12.2011 00:00:05");
    // Without a gAMA chunk, gama stays 0.
    EXPECT_EQ(nochevieja.png->gama(), 0.0);
}

TEST_F(LecturaPng, ChunksDeTextoOTiempoMalFormadosSonErrorComprobado) {
    const std::vector<std::pair<const char*, Bytes>> casos = {
        {"tIME corto", Chunk("tIME", {7, 219, 3, 7, 14, 5})},
        {"zTXt sin clave", Chunk("zTXt", Concatenar({{0, 0}, Comprimir(DesdeTexto("x"))}))},
        {"zTXt sin cero tras la clave", Chunk("zTXt", DesdeTexto("Nota"))},
        {"zTXt sin datos comprimidos", Chunk("zTXt", Concatenar({DesdeTexto("Nota"), {0, 0, 0x78, 0xDA}}))},
        {"zTXt cortado", Chunk("zTXt", Concatenar({DesdeTexto("Nota"), {0, 0, 0x78, 0xDA, 0x4B}}))},
    };
    for (const auto& [nombre, chunk] : casos) {
        SCOPED_TRACE(nombre);
        const Lectura l = AbrirBytes(Png(Ihdr(2, 2, 8, 0), kFilasGris, chunk));
        EXPECT_EQ(l.errorEjecucion, 9);
        EXPECT_TRUE(l.dibujo.isNull());
    }
}

TEST_F(LecturaPng, ColorDeFondo) {
    const Bytes paleta = Chunk("PLTE", {10, 20, 30, 40, 50, 60, 70, 80, 90});
    struct Caso {
        const char* nombre;
        int profundidad, tipo;
        Bytes antes, bkgd;
        int32_t color;
    };
    // Packs red in the low byte and blue in the high byte.
    const auto rgb = [](int r, int g, int b) { return r + 256 * g + 65536 * b; };
    const std::vector<Caso> casos = {
        {"RGB 16", 16, 2, {}, Concatenar({Big16(65535), Big16(0), Big16(32896)}), rgb(255, 0, 128)},
        {"RGB 8", 8, 2, {}, Concatenar({Big16(200), Big16(100), Big16(50)}), rgb(200, 100, 50)},
        {"RGB con 4 bytes", 8, 2, {}, {0, 200, 0, 100}, 0},
        {"paleta, indice 2", 8, 3, paleta, {2}, rgb(70, 80, 90)},
        {"paleta, indice 3 fuera", 8, 3, paleta, {3}, 0},
        {"paleta aun no leida", 8, 3, {}, {1}, 0},
        {"gris de 2 bits, nivel 2", 2, 0, {}, Big16(2), rgb(170, 170, 170)},
        {"gris de 1 bit, nivel 1", 1, 0, {}, Big16(1), rgb(255, 255, 255)},
        {"gris de 4 bits, nivel 3", 4, 4, {}, Big16(3), rgb(51, 51, 51)},
        {"gris de 8 bits, nivel 300", 8, 0, {}, Big16(300), 0},
        {"gris de 16 bits: su byte alto", 16, 0, {}, Big16(0x80FF), rgb(128, 128, 128)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Lectura l = AbrirBytes(Concatenar(
            {FirmaPng(), Ihdr(1, 1, c.profundidad, c.tipo), c.antes, Chunk("bKGD", c.bkgd), Chunk("IEND", {})}));
        // With no IDAT the error is 4, yet the bKGD chunk has been read.
        EXPECT_EQ(l.error, 4);
        EXPECT_TRUE(l.png->HasBKGDChunk());
        EXPECT_EQ(l.png->BkgdColor(), c.color);
    }
}

TEST(RellenoDeColor, ColorNoGrisEnCadaPixelYGrisEnTodoElBuffer) {
    clsLoadPNG png;
    // A non-grey colour writes its high byte first into the first three bytes of each 4-byte row
    // and leaves the fourth; a grey colour fills every byte.
    Bytes buffer(8, 7);  // 1 pixel wide, rows of 4 bytes, 2 rows
    png.FillWithColor(buffer, 0x030201, 4);
    EXPECT_EQ(buffer, (Bytes{3, 2, 1, 7, 3, 2, 1, 7}));
    png.FillWithColor(buffer, 0x404040, 4);
    EXPECT_EQ(buffer, Bytes(8, 0x40));
}
