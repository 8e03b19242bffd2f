// The ID3v1 tag of an MP3 file: the 128-byte block at its end, read and written in the
// 1.1 layout (28-character comment, a zero byte, the track number). Setting MP3File reads
// the tag into the fields; Update writes the fields back. Texts are Windows-1252, one byte
// a character. Errors are graficos::ErrorEjecucion with the class's source.
#pragma once

#include <QString>

#include <cstdint>

class clsID3v1 {
public:
    const QString& MP3File() const { return MP3File_; }
    // Stores the path and reads its tag.
    void SetMP3File(const QString& ruta);
    // Writes the fields into the file: over its tag, or appended when it has none.
    void Update();
    bool HasID3v1Tag() const { return HasID3v1Tag_; }

    const QString& Title() const { return Title_; }
    void SetTitle(const QString& valor) { Title_ = valor; }
    const QString& Artist() const { return Artist_; }
    void SetArtist(const QString& valor) { Artist_ = valor; }
    const QString& Album() const { return Album_; }
    void SetAlbum(const QString& valor) { Album_ = valor; }
    const QString& Year() const { return Year_; }
    void SetYear(const QString& valor) { Year_ = valor; }
    uint8_t Track() const { return Track_; }
    void SetTrack(uint8_t valor) { Track_ = valor; }
    const QString& Comment() const { return Comment_; }
    void SetComment(const QString& valor) { Comment_ = valor; }
    uint8_t Genre() const { return Genre_; }
    void SetGenre(uint8_t valor) { Genre_ = valor; }
    // Name of a genre number; empty for a number without one.
    QString GenreName(uint8_t genero) const;

    // Error number of a file too short to be an MP3 file (80041001 hexadecimal).
    static constexpr int kNoEsMP3 = -2147217407;

private:
    void ReadTag();
    static QString StripNulls(const QByteArray& campo);
    void WriteTag();

    QString MP3File_;
    bool HasID3v1Tag_ = false;
    QString Title_, Artist_, Album_, Year_, Comment_;
    uint8_t Track_ = 0;
    uint8_t Genre_ = 0;
};
