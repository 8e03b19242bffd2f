/*
 * Keeps an ID3v2 tag's frames in an ordered store and mirrors the common ones in string fields,
 * reading both from a file and writing them back. Setting the path runs ReadTag, which empties
 * store and fields, finds the header with FindTagStart, walks the frames in ReadFrames and hands
 * each to StoreFrame, which adds it through Anade and copies its text into the matching field. The
 * setters go the other way, replacing a frame through Sustituye and then setting the field. Update
 * builds the whole tag with Bloque and writes it either in place or through InsertRoom. The store
 * exists only after ReadTag, so a path must be set before any frame method is called.
 */
#include "graphics/clsID3v2.h"

#include "graphics/ID3Comun.h"
#include "platform/BinaryFile.h"
#include "platform/Texto1252.h"

#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

using platform::BinaryFile;

// Stepping 4093 over 4096-byte reads repeats the last three bytes of one chunk at the start of the
// next, so an "ID3" crossing a chunk boundary still lies whole in one read.
constexpr int64_t kTrozo = 4096;  // the search reads chunks of this size...
constexpr int64_t kPaso = 4093;   // ...overlapping by three bytes
constexpr int64_t kCabecera = 10;
constexpr int64_t kMultiplo = 2048;
constexpr int64_t kTamanoMaximo = 0x0FFFFFFF;  // the largest synchsafe size

QString Origen() { return graficos::OrigenDeClase("cMP3ID3v2"); }

uint8_t Byte(const QByteArray& b, qsizetype i) { return static_cast<uint8_t>(b[i]); }

// Four bytes of seven bits each, high byte first: 00 00 02 01 gives 2 * 128 + 1 = 257; each byte's
// top bit is dropped.
int64_t Synchsafe(const QByteArray& b, qsizetype i) {
    return int64_t{Byte(b, i) & 0x7F} << 21 | (Byte(b, i + 1) & 0x7F) << 14 | (Byte(b, i + 2) & 0x7F) << 7 |
           (Byte(b, i + 3) & 0x7F);
}

// Fills bytes i+3 down to i, seven bits each, so 257 becomes 00 00 02 01; bits above the 28th are
// lost.
void PonSynchsafe(QByteArray& b, qsizetype i, int64_t n) {
    for (int k = 3; k >= 0; --k, n >>= 7) b[i + k] = static_cast<char>(n & 0x7F);
}

// Identifiers of version 2.2 frames that have a version 2.3 name here.
QString IdVersion3(const QString& id) {
    static const std::pair<const char*, const char*> kConversion[] = {{"TP1", "TPE1"}, {"TT2", "TIT2"}, {"TAL", "TALB"},
                                                                      {"COM", "COMM"}, {"TRK", "TRCK"}, {"TEN", "TENC"},
                                                                      {"TYE", "TYER"}, {"TCO", "TCON"}};
    for (const auto& [v2, v3] : kConversion)
        if (id == QLatin1String(v2)) return QLatin1String(v3);
    return {};
}

}  // namespace

// Frame store

std::vector<clsID3v2::Marco>& clsID3v2::Almacen() {
    // Before SetMP3File has run ReadTag there is no store, and every frame method ends up here.
    if (!almacen_) graficos::ObjetoNoEstablecido();
    return *almacen_;
}

const std::vector<clsID3v2::Marco>& clsID3v2::Almacen() const {
    if (!almacen_) graficos::ObjetoNoEstablecido();
    return *almacen_;
}

// The pointer returned is into the vector, so it stays valid only until the store next grows or
// shrinks.
clsID3v2::Marco* clsID3v2::Busca(const QString& id) {
    auto& almacen = Almacen();
    auto i = std::find_if(almacen.begin(), almacen.end(), [&](const Marco& m) { return m.id == id; });
    return i == almacen.end() ? nullptr : &*i;
}

const clsID3v2::Marco* clsID3v2::Busca(const QString& id) const { return const_cast<clsID3v2*>(this)->Busca(id); }

// Identifiers stay unique: a tag for a known frame joins that frame's list, and only an unknown
// identifier appends a new frame at the end.
void clsID3v2::Anade(const QString& id, Etiqueta etiqueta) {
    Marco* m = Busca(id);
    if (!m) m = &Almacen().emplace_back(Marco{id, {}});
    m->etiquetas.push_back(std::move(etiqueta));
}

// Erasing before adding moves the frame to the end of the store, with the value as its single tag
// whatever it held before.
void clsID3v2::Sustituye(const QString& id, const QString& tag) {
    auto& almacen = Almacen();
    std::erase_if(almacen, [&](const Marco& m) { return m.id == id; });
    Anade(id, Etiqueta{tag, {}});
}

int clsID3v2::FrameCount() const { return static_cast<int>(Almacen().size()); }

// With three frames, positions 1 to 3 are valid, and 0 or 4 reach FueraDeRango.
QString clsID3v2::Frame(int posicion) const {
    const auto& almacen = Almacen();
    if (posicion < 1 || posicion > static_cast<int>(almacen.size())) graficos::FueraDeRango();
    return almacen[static_cast<size_t>(posicion - 1)].id;
}

void clsID3v2::RemoveFrame(const QString& frame) {
    auto& almacen = Almacen();
    if (!Busca(frame)) graficos::LlamadaNoValida(Origen());
    std::erase_if(almacen, [&](const Marco& m) { return m.id == frame; });
}

void clsID3v2::RemoveFrame(int posicion) {
    auto& almacen = Almacen();
    if (posicion < 1 || posicion > static_cast<int>(almacen.size()))
        throw graficos::ErrorEjecucion(platform::errores::kSubindiceFueraDeIntervalo,
                                       QStringLiteral("Subscript out of range"), Origen());
    almacen.erase(almacen.begin() + (posicion - 1));
}

int clsID3v2::TagsInFrame(const QString& frame) const {
    const Marco* m = Busca(frame);
    return m ? static_cast<int>(m->etiquetas.size()) : 0;
}

int clsID3v2::TagsInFrame(int posicion) const {
    const auto& almacen = Almacen();
    if (posicion < 1 || posicion > static_cast<int>(almacen.size())) return 0;
    return static_cast<int>(almacen[static_cast<size_t>(posicion - 1)].etiquetas.size());
}

void clsID3v2::AddTag(const QString& frame, const QString& tag) { Anade(frame, Etiqueta{tag, {}}); }

// Tags count from 1; removing a frame's last tag removes the frame as well, so no empty frame is
// left behind.
void clsID3v2::RemoveTag(const QString& frame, int numero) {
    Marco* m = Busca(frame);
    if (!m || numero < 1 || numero > static_cast<int>(m->etiquetas.size())) graficos::LlamadaNoValida(Origen());
    m->etiquetas.erase(m->etiquetas.begin() + (numero - 1));
    if (m->etiquetas.empty()) RemoveFrame(frame);
}

// Properties

#define ESC_PROPIEDAD_TEXTO(Nombre, Frame)             \
    void clsID3v2::Set##Nombre(const QString& valor) { \
        Sustituye(QStringLiteral(Frame), valor);       \
        Nombre##_ = valor;                             \
    }
// Each line defines a setter that replaces the frame with the value as one text tag, then stores
// the value in the field of the same name.
ESC_PROPIEDAD_TEXTO(ArtistURL, "WOAR")
ESC_PROPIEDAD_TEXTO(BuyURL, "WCOM")
ESC_PROPIEDAD_TEXTO(AudioURL, "WOAF")
ESC_PROPIEDAD_TEXTO(Copyright, "TCOP")
ESC_PROPIEDAD_TEXTO(Composer, "TCOM")
ESC_PROPIEDAD_TEXTO(OriginalArtist, "TOPE")
ESC_PROPIEDAD_TEXTO(PlayCounter, "PCNT")
ESC_PROPIEDAD_TEXTO(EncodedBy, "TENC")
ESC_PROPIEDAD_TEXTO(Title, "TIT2")
ESC_PROPIEDAD_TEXTO(Artist, "TPE1")
ESC_PROPIEDAD_TEXTO(Album, "TALB")
ESC_PROPIEDAD_TEXTO(Year, "TYER")
ESC_PROPIEDAD_TEXTO(Track, "TRCK")
#undef ESC_PROPIEDAD_TEXTO

// An empty description ahead of the URL.
void clsID3v2::SetLinkTo(const QString& valor) {
    // The zero character comes after the encoding byte 00 that Bloque adds, so the frame's content
    // is 00 00 followed by the URL.
    Sustituye(QStringLiteral("WXXX"), QChar(0) + valor);
    LinkTo_ = valor;
}

// Language bytes 00 "nt" and an empty description ahead of the text.
void clsID3v2::SetComment(const QString& valor) {
    Sustituye(QStringLiteral("COMM"), QChar(0) + QStringLiteral("nt") + QChar(0) + valor);
    Comment_ = valor;
}

void clsID3v2::SetLyrics(const QString& valor) {
    Sustituye(QStringLiteral("USLT"), QChar(0) + valor);
    Lyrics_ = valor;
}

// 17 with an other genre name "Rock" gives the frame text "(17)Rock".
void clsID3v2::SetGenre(uint8_t valor) {
    Sustituye(QStringLiteral("TCON"), QStringLiteral("(%1)").arg(valor) + OtherGenreName_);
    Genre_ = valor;
}

// Uses the current Genre_, which ReadTag sets to 255, so a name set with no genre read or chosen
// is written as "(255)" plus the name.
void clsID3v2::SetOtherGenreName(const QString& valor) {
    Sustituye(QStringLiteral("TCON"), QStringLiteral("(%1)").arg(Genre_) + valor);
    OtherGenreName_ = valor;
}

QString clsID3v2::GenreName(uint8_t genero) const { return graficos::DameNombreGenero(genero); }

// "(17)Rock" and "(17)" give 17 and "Rock"; any other text is the other genre name alone.
void clsID3v2::LeeGenero(const QString& texto) {
    const qsizetype abre = texto.indexOf(QLatin1Char('('));
    const qsizetype cierra = texto.indexOf(QLatin1Char(')'));
    if (abre >= 0 && cierra > abre) {
        bool ok = false;
        const int numero = texto.mid(abre + 1, cierra - abre - 1).trimmed().toInt(&ok);
        // A number outside 0 to 255, or bracketed text that is no number, falls through: "(300)"
        // becomes the other name whole, and Genre_ keeps its value.
        if (ok && numero >= 0 && numero <= 255) {
            Genre_ = static_cast<uint8_t>(numero);
            OtherGenreName_ = cierra + 1 < texto.size() ? texto.mid(cierra + 1) : GenreName(Genre_);
            return;
        }
    }
    OtherGenreName_ = texto;
}

// Reading

void clsID3v2::SetMP3File(const QString& ruta) {
    MP3File_ = ruta;
    ReadTag();
}

void clsID3v2::ReadTag() {
    // emplace replaces any earlier store with an empty one, so reading a second file drops the
    // frames of the first.
    almacen_.emplace();
    posicion_ = 0;
    version_ = 0;
    for (QString* p :
         {&ArtistURL_, &BuyURL_, &AudioURL_, &Copyright_, &Composer_, &OriginalArtist_, &LinkTo_, &PlayCounter_,
          &EncodedBy_, &Title_, &Artist_, &Album_, &Year_, &Comment_, &Lyrics_, &OtherGenreName_, &Track_})
        p->clear();
    Genre_ = 255;
    try {
        BinaryFile f(MP3File_, BinaryFile::Mode::Read);
        const Cabecera cabecera = FindTagStart(f);
        // With no tag found posicion_ stays 0, so HasID3v2Tag gives false; a tag at byte 0 gives 1
        // and counts as present.
        if (cabecera.posicion < 0) return;
        posicion_ = cabecera.posicion + 1;
        ReadFrames(f, cabecera);
    } catch (const platform::FileError& e) {
        graficos::ElevaErrorFichero(e, Origen());
    }
}

// The first "ID3" before the first audio frame sync (FF FB); the file's last byte is never searched.
clsID3v2::Cabecera clsID3v2::FindTagStart(const BinaryFile& f) {
    const int64_t longitud = f.Length();
    Cabecera c;
    for (int64_t p = 0;; p += kPaso) {
        // For a 10000-byte file the reads cover bytes 0 to 4095, 4093 to 8188 and 8186 to 9998,
        // and the third read ends the search.
        const int64_t n = std::min(kTrozo, longitud - 1 - p);
        if (n < 0) graficos::LlamadaNoValida(Origen());  // an empty file
        const QByteArray trozo = f.Read(p, n);
        const qsizetype i = trozo.indexOf("ID3");
        if (i >= 0) {
            c.posicion = p + i;
            break;
        }
        if (trozo.contains("\xFF\xFB") || p + n >= longitud - 1) return c;
    }
    const QByteArray h = f.ReadPadded(c.posicion, kCabecera);
    c.version = Byte(h, 3);
    // Every size byte must have its top bit clear, because Synchsafe would drop that bit
    // unnoticed.
    c.valida = c.version >= 2 && c.version <= 4 &&
               std::all_of(h.begin() + 6, h.end(), [](char b) { return static_cast<uint8_t>(b) < 0x80; });
    c.tamano = Synchsafe(h, 6);
    return c;
}

void clsID3v2::ReadFrames(const BinaryFile& f, const Cabecera& c) {
    version_ = c.version;
    // Another version, or size bytes that no tag has: found, but no frames read.
    if (!c.valida) return;
    // Frame headers in 2.2 are three identifier and three size bytes; 2.3 and 2.4 use four of each
    // plus two flag bytes.
    const int largoCabecera = version_ == 2 ? 6 : 10;
    const int largoId = version_ == 2 ? 3 : 4;
    const int64_t longitud = f.Length();
    int64_t leidos = 0;
    int64_t p = c.posicion + kCabecera;
    for (;;) {
        const QByteArray h = f.ReadPadded(p, largoCabecera);
        const QByteArray id = h.left(largoId);
        if (id.count('\0') == largoId) break;
        int64_t tamano;
        // The size is 24-bit big-endian in 2.2, plain 32-bit big-endian in 2.3 and synchsafe in
        // 2.4: bytes 00 00 01 00 give 256 in 2.3 but 128 in 2.4.
        if (version_ == 2)
            tamano = Byte(h, 3) << 16 | Byte(h, 4) << 8 | Byte(h, 5);
        else if (version_ == 3)
            tamano = int64_t{Byte(h, 4)} << 24 | Byte(h, 5) << 16 | Byte(h, 6) << 8 | Byte(h, 7);
        else
            tamano = Synchsafe(h, 4);
        leidos += largoCabecera;
        // A frame past the end of the tag, or of the file, ends the reading.
        if (leidos + tamano > c.tamano || p + largoCabecera + tamano > longitud) break;
        const QByteArray contenido = f.Read(p + largoCabecera, tamano);
        leidos += tamano;
        p += largoCabecera + tamano;
        QString ident = platform::DesdeWindows1252(id);
        if (version_ == 2) ident = IdVersion3(ident);
        // A version 2.2 frame without a version 2.3 name stays out of the store.
        if (!ident.isEmpty()) StoreFrame(ident, contenido);
        // Ten bytes or fewer left cannot hold a ten-byte frame header, so the walk stops there.
        if (c.tamano - leidos <= 10) break;
    }
}

void clsID3v2::StoreFrame(const QString& id, const QByteArray& contenido) {
    QString texto = platform::DesdeWindows1252(contenido);
    texto.remove(QChar(0));
    Etiqueta etiqueta{texto, {}};
    // Only content that the text writes back byte for byte is held as text.
    if (contenido.isEmpty() || contenido[0] != '\0' || contenido.indexOf('\0', 1) >= 0) etiqueta.bytes = contenido;
    Anade(id, std::move(etiqueta));

    static const std::pair<const char*, QString clsID3v2::*> kPropiedades[] = {
        {"TIT2", &clsID3v2::Title_},          {"TPE1", &clsID3v2::Artist_},    {"TALB", &clsID3v2::Album_},
        {"TYER", &clsID3v2::Year_},           {"TRCK", &clsID3v2::Track_},     {"USLT", &clsID3v2::Lyrics_},
        {"PCNT", &clsID3v2::PlayCounter_},    {"TENC", &clsID3v2::EncodedBy_}, {"WXXX", &clsID3v2::LinkTo_},
        {"TOPE", &clsID3v2::OriginalArtist_}, {"TCOM", &clsID3v2::Composer_},  {"TCOP", &clsID3v2::Copyright_},
        {"WOAF", &clsID3v2::AudioURL_},       {"WCOM", &clsID3v2::BuyURL_},    {"WOAR", &clsID3v2::ArtistURL_}};
    if (id == QLatin1String("COMM")) {
        Comment_ = Comment_.isEmpty() ? texto : Comment_ + QChar(0) + QStringLiteral("\r\n") + texto;
    } else if (id == QLatin1String("TCON")) {
        LeeGenero(texto);
    } else {
        // A frame read twice leaves the field with the text of the last one.
        for (const auto& [frame, propiedad] : kPropiedades)
            if (id == QLatin1String(frame)) this->*propiedad = texto;
    }
}

// Writing

void clsID3v2::Update() { WriteTag(); }

// The new tag: header, one frame per tag, four zero bytes; its size still open.
QByteArray clsID3v2::Bloque() const {
    QByteArray bloque("ID3\x03\x00\x00\x00\x00\x00\x00", kCabecera);
    for (const Marco& m : Almacen()) {
        if (m.id.contains(QLatin1String("ID3")) || m.etiquetas.empty()) continue;
        if (m.id.size() < 4) graficos::LlamadaNoValida(Origen());
        const QByteArray id = graficos::CodificaTextoID3(m.id.left(4), m.id, Origen());
        // Each tag becomes a frame of its own with the frame's identifier, so a frame holding two
        // tags is written as two frames.
        for (const Etiqueta& e : m.etiquetas) {
            const QByteArray contenido =
                e.bytes ? *e.bytes : QByteArray(1, '\0') + graficos::CodificaTextoID3(e.texto, m.id, Origen());
            const auto tamano = static_cast<uint32_t>(contenido.size());
            bloque.append(id);
            // Sizes in 2.3 are plain big-endian: 11 content bytes give 00 00 00 0B, then two zero
            // flag bytes.
            for (int k = 24; k >= 0; k -= 8) bloque.append(static_cast<char>(tamano >> k & 0xFF));
            bloque.append(2, '\0');
            bloque.append(contenido);
        }
    }
    // These zeros give ReadFrames an all-zero identifier, which stops it before any old bytes left
    // behind a tag written in place.
    bloque.append(4, '\0');
    // The margin lets WriteTag round the size up by as much as 2048 bytes and still fit 28 bits.
    if (bloque.size() >= kTamanoMaximo - kMultiplo) graficos::LlamadaNoValida(Origen());
    return bloque;
}

void clsID3v2::WriteTag() {
    QByteArray bloque = Bloque();
    const int64_t largo = bloque.size();
    try {
        BinaryFile f(MP3File_, BinaryFile::Mode::ReadWrite);
        const Cabecera c = FindTagStart(f);
        // Only a tag whose header holds and whose declared area lies inside the file is
        // written over or taken out; any other "ID3" stays where it is, behind the new tag.
        const bool sobreLaVieja = c.posicion >= 0 && c.valida && c.posicion + kCabecera + c.tamano <= f.Length();
        // The block counts its own ten header bytes and c.tamano does not, so a 3000-byte block
        // goes over a tag declaring 4096 and keeps that size.
        if (sobreLaVieja && largo < c.tamano) {
            PonSynchsafe(bloque, 6, c.tamano);
            f.Write(c.posicion, bloque);
            return;
        }
        // The next multiple of 2048 above the block: 3000 bytes give 4096, and exactly 4096 give
        // 6144, so zero padding always follows the block.
        const int64_t tamano = (largo / kMultiplo + 1) * kMultiplo;
        PonSynchsafe(bloque, 6, tamano);
        if (sobreLaVieja)
            InsertRoom(f, bloque, tamano, c.posicion, c.posicion + kCabecera + c.tamano);
        else
            InsertRoom(f, bloque, tamano, 0, 0);
    } catch (const platform::FileError& e) {
        graficos::ElevaErrorFichero(e, Origen());
    }
}

// A new copy of the file in its own folder: the tag with its padding, then the file's bytes
// but those of [quitarDesde, quitarHasta) (the old tag); it replaces the file once complete.
void clsID3v2::InsertRoom(BinaryFile& f, const QByteArray& bloque, int64_t tamanoEtiqueta, int64_t quitarDesde,
                          int64_t quitarHasta) {
    const QString destino = QFileInfo(f.Path()).canonicalFilePath();
    platform::TemporaryFile temporal(QFileInfo(destino).absolutePath());
    BinaryFile& copia = temporal.File();
    QByteArray cabeza = bloque;
    // The head becomes ten header bytes plus the declared size: a 3000-byte block with size 4096
    // gets 1106 zeros, 4106 bytes in all.
    cabeza.append(static_cast<qsizetype>(kCabecera + tamanoEtiqueta - bloque.size()), '\0');
    copia.Write(0, cabeza);
    // With both bounds 0, this copies nothing and the next line copies the whole file behind the
    // new tag.
    copia.Append(f, 0, quitarDesde);
    copia.Append(f, quitarHasta, f.Length() - quitarHasta);
    temporal.Replace(destino);
}
