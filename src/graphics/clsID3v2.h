// The ID3v2 tag of an MP3 file. Setting MP3File reads a tag of version 2.2, 2.3 or 2.4
// into a frame store (frames in order of first addition, each holding numbered tags) and
// into eighteen properties; Update writes the store as a version 2.3 tag at the start of
// the file: in place when it fits into the tag there, otherwise into a new copy of the file
// with room in front, put in the file's place once complete. Every frame is text in
// Windows-1252, one byte a character; a frame read that this text cannot hold (a picture,
// a binary counter, another encoding) keeps its bytes and is written back as it was.
// Errors are graficos::ErrorEjecucion, those of the class with its source.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
class BinaryFile;
}

class clsID3v2 {
public:
    bool HasID3v2Tag() const { return posicion_ > 0; }
    uint8_t ID3v2TagVersion() const { return version_; }
    int FrameCount() const;
    // Identifier at a position of the frame list, from 1.
    QString Frame(int posicion) const;
    void RemoveFrame(const QString& frame);
    void RemoveFrame(int posicion);
    // 0 for a frame not in the list.
    int TagsInFrame(const QString& frame) const;
    int TagsInFrame(int posicion) const;
    void AddTag(const QString& frame, const QString& tag);
    void RemoveTag(const QString& frame, int numero);

    // Each setter makes the stored form of the value the frame's only tag, last in the list.
    const QString& ArtistURL() const { return ArtistURL_; }
    void SetArtistURL(const QString& valor);
    const QString& BuyURL() const { return BuyURL_; }
    void SetBuyURL(const QString& valor);
    const QString& AudioURL() const { return AudioURL_; }
    void SetAudioURL(const QString& valor);
    const QString& Copyright() const { return Copyright_; }
    void SetCopyright(const QString& valor);
    const QString& Composer() const { return Composer_; }
    void SetComposer(const QString& valor);
    const QString& OriginalArtist() const { return OriginalArtist_; }
    void SetOriginalArtist(const QString& valor);
    const QString& LinkTo() const { return LinkTo_; }
    void SetLinkTo(const QString& valor);
    const QString& PlayCounter() const { return PlayCounter_; }
    void SetPlayCounter(const QString& valor);
    const QString& EncodedBy() const { return EncodedBy_; }
    void SetEncodedBy(const QString& valor);
    const QString& Title() const { return Title_; }
    void SetTitle(const QString& valor);
    const QString& Artist() const { return Artist_; }
    void SetArtist(const QString& valor);
    const QString& Album() const { return Album_; }
    void SetAlbum(const QString& valor);
    const QString& Year() const { return Year_; }
    void SetYear(const QString& valor);
    const QString& Comment() const { return Comment_; }
    void SetComment(const QString& valor);
    const QString& Lyrics() const { return Lyrics_; }
    void SetLyrics(const QString& valor);
    uint8_t Genre() const { return Genre_; }
    void SetGenre(uint8_t valor);
    const QString& OtherGenreName() const { return OtherGenreName_; }
    void SetOtherGenreName(const QString& valor);
    const QString& Track() const { return Track_; }
    void SetTrack(const QString& valor);

    QString GenreName(uint8_t genero) const;
    const QString& MP3File() const { return MP3File_; }
    // Stores the path and reads its tag.
    void SetMP3File(const QString& ruta);
    uint8_t TagVersion() const { return version_; }
    void Update();

private:
    struct Etiqueta {
        QString texto;
        std::optional<QByteArray> bytes;  // the content as read, when the text cannot hold it
    };
    struct Marco {
        QString id;
        std::vector<Etiqueta> etiquetas;
    };
    // Where a tag header stands and what it declares.
    struct Cabecera {
        int64_t posicion = -1;  // -1: none
        uint8_t version = 0;
        bool valida = false;  // version 2 to 4, size bytes below 80 hexadecimal
        int64_t tamano = 0;
    };

    std::vector<Marco>& Almacen();
    const std::vector<Marco>& Almacen() const;
    Marco* Busca(const QString& id);
    const Marco* Busca(const QString& id) const;
    void Anade(const QString& id, Etiqueta etiqueta);
    void Sustituye(const QString& id, const QString& tag);
    void LeeGenero(const QString& texto);

    void ReadTag();
    static Cabecera FindTagStart(const platform::BinaryFile& f);
    void ReadFrames(const platform::BinaryFile& f, const Cabecera& cabecera);
    void StoreFrame(const QString& id, const QByteArray& contenido);
    void WriteTag();
    QByteArray Bloque() const;
    static void InsertRoom(platform::BinaryFile& f, const QByteArray& bloque, int64_t tamanoEtiqueta,
                           int64_t quitarDesde, int64_t quitarHasta);

    QString MP3File_;
    int64_t posicion_ = 0;  // from 1; 0 when none
    uint8_t version_ = 0;
    std::optional<std::vector<Marco>> almacen_;  // none until MP3File is first set
    QString ArtistURL_, BuyURL_, AudioURL_, Copyright_, Composer_, OriginalArtist_, LinkTo_, PlayCounter_, EncodedBy_,
        Title_, Artist_, Album_, Year_, Comment_, Lyrics_, OtherGenreName_, Track_;
    uint8_t Genre_ = 0;
};
