// PNG reader: reads the chunks of a PNG file, inflates its image data with its own
// inflater, rebuilds the pixels of every colour type, bit depth and interlacing, blends
// transparency onto a background and draws the image into a picture box.
#pragma once

#include "graphics/CajaImagen.h"
#include "graphics/Errores.h"

#include <QString>

#include <cstdint>
#include <vector>

class clsLoadPNG {
public:
    using Bytes = graficos::Bytes;

    // Largest image drawn, in pixels; a larger header is refused before anything is allocated.
    static constexpr int64_t kMaxPixeles = int64_t{1} << 24;

    clsLoadPNG();

    // Reads the file and draws the image. Always 0; the outcome is in ErrorNumber:
    // 1 not a PNG signature, 3 a chunk runs past the end of the file, 4 no image data,
    // 5 a header that cannot be drawn (colour type, bit depth, size or methods).
    int32_t OpenPNG(const QString& FileName);

    int32_t Width() const { return Width_; }
    int32_t Height() const { return Height_; }
    int32_t Bitdepht() const { return Bitdepht_; }
    int32_t ColorType() const { return ColorType_; }
    int32_t Compression() const { return Compression_; }
    int32_t Filter() const { return Filter_; }
    int32_t Interlacing() const { return Interlacing_; }
    int32_t ErrorNumber() const { return ErrorNumber_; }
    bool HaveAlpha() const { return HaveAlpha_; }
    bool HaveTransparence() const { return HaveTransparence_; }
    void SetTrans(bool valor) { SetTrans_ = valor; }
    void SetAlpha(bool valor) { SetAlpha_ = valor; }
    bool HasBKGDChunk() const { return HasBKGDChunk_; }
    int32_t BkgdColor() const { return BkgdColor_; }
    const QString& Text() const { return Text_; }
    const QString& zText() const { return zText_; }
    const QString& ModiTime() const { return ModiTime_; }
    double gama() const { return GamaValue / 100000.0; }
    void BackgroundPicture(graficos::CajaImagen* picture) { BackgroundPicture_ = picture; }
    void SetOwnBkgndColor(bool OwnBkgndOn, int32_t BackColor);
    void PicBox(graficos::CajaImagen* NewPicBox) { PicBox_ = NewPicBox; }
    void SetToBkgrnd(bool SetToBG, int32_t X, int32_t Y);

    // Inflates DEFLATE data into data, with room for size + 100 bytes (size grows by 100).
    // Result 0; -1 a block of type 3 or a stored block that does not fit; -2 a stored
    // block whose NLEN does not match; -3 a code description refused (data keeps its input).
    int32_t Inflate(Bytes& data, int32_t& size, bool deflate64);
    static constexpr int32_t kTablaRechazada = -3;

    static bool CheckSignature(const Bytes& firma);
    static int32_t FindZeroByte(const Bytes& datos, int32_t inicio);
    static uint8_t PaethPredictor(uint8_t a, uint8_t b, uint8_t c);
    static uint32_t ReverseBits(uint32_t code, int n);
    // Fills a 24-bit bitmap of rows of that length with one colour (red in the low byte).
    void FillWithColor(Bytes& buffer, int32_t color, int32_t rowLength) const;

private:
    // One Huffman decoding table: a root table indexed by the next bits of the stream,
    // with sub-tables for the longer codes.
    struct CodeTable {
        std::vector<uint32_t> Entradas;
        int BitsRaiz = 0;
        int MinBits = 0, MaxBits = 0;
    };

    // Reading
    void ReadHeader(const Bytes& datos);
    void ReadBackground();
    void ReadCompressedText(const Bytes& datos);
    void ReadTime(const Bytes& datos);
    bool CabeceraValida() const;

    // Inflater
    int32_t Inflar(Bytes& data, int32_t size, bool deflate64);
    void InitInflate(int32_t size);
    int BuildCodeTable(const uint8_t* longitudes, int n, CodeTable& tabla, int tipo);
    int BuildStaticTrees();
    int BuildDynamicTrees();
    uint32_t GetBits(int n);
    void NeedBits(int n);
    void DropBits(int n);
    void ComprobarEntrada() const;
    uint32_t DecodificarLento(const CodeTable& t);
    bool InflarBloque(bool deflate64);  // false: output capacity reached, stop

    // Reconstruction
    void DecodeImage();
    int64_t TamanoEsperado() const;
    int32_t BitsPerPixel() const;
    int32_t BytesPerPixel() const;
    int64_t ScanlineLength() const;
    int64_t DIBRowBytes(int64_t width, int64_t bits) const { return (bits * width + 31) / 32 * 4; }
    Bytes Unfilter(Bytes buffer);
    Bytes Deinterlace(const Bytes& buffer);
    void UnfilterRow(uint8_t* destino, const uint8_t* origen, int tipo, const uint8_t* anterior, size_t longitud,
                     int bpp) const;
    Bytes AlignRows(int bits, const Bytes& buffer);
    Bytes Expand2Bit(const Bytes& buffer);
    Bytes MascaraClave(const Bytes& buffer) const;
    Bytes PaletteToBGRA(int bits, const Bytes& buffer, const Bytes& mascara);
    Bytes ColorKeyToBGRA(const Bytes& buffer, const Bytes& mascara) const;
    Bytes BlendOnBackground(graficos::CajaImagen* fondo, const Bytes& buffer, int32_t x, int32_t y);
    QImage MezclarAlfa(Bytes filas, graficos::CajaImagen* fondo, int32_t x, int32_t y, bool sinAgrandar);
    void AgrandarFondo(graficos::CajaImagen& fondo) const;
    static void Reduce16To8(Bytes& buffer);
    static void SwapRGB(Bytes& buffer);
    static void SwapRGBA(Bytes& buffer);
    static Bytes GreyAlphaToBGRA(const Bytes& buffer);
    static void FlipRows(Bytes& buffer, int64_t rowLength);

    // Header
    int32_t Width_ = 0, Height_ = 0, Bitdepht_ = 0, ColorType_ = 0, Compression_ = 0, Filter_ = 0, Interlacing_ = 0;
    int32_t ErrorNumber_ = 0;
    bool HaveAlpha_ = false, HaveTransparence_ = false, SetTrans_ = false, SetAlpha_ = false, HasBKGDChunk_ = false;
    int32_t BkgdColor_ = 0;
    QString Text_, zText_, ModiTime_;
    graficos::CajaImagen* BackgroundPicture_ = nullptr;
    graficos::CajaImagen* PicBox_ = nullptr;

    Bytes IdatData;
    int64_t IdatLength = 0;
    Bytes Palette, TrnsData, BkgdData;
    int32_t GamaValue = 0;
    int32_t DibBitCount = 0;
    int32_t PosX = 0, PosY = 0;
    bool SetToBGFlag = false;
    bool OwnBkgndOn_ = false;
    int32_t OwnBkgndColor = 0;
    int32_t PaletteCount = 0;

    // Inflater state
    Bytes InBuffer;
    size_t InPos = 0;
    size_t InSobrante = 0;  // zero bytes loaded past the end of the input
    Bytes OutBuffer;
    size_t OutPos = 0;
    size_t OutCapacidad = 0;  // writable bytes: size + 1
    uint64_t BitBuffer = 0;
    int BitCount = 0;
    int32_t Resultado = 0;
    CodeTable LitTree, DistTree, StaticLitTree, StaticDistTree, TablaLongitudes;
    const CodeTable* LitActual = nullptr;
    const CodeTable* DistActual = nullptr;
    bool StaticTreesBuilt = false;
};
