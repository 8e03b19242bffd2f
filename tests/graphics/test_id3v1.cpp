// The ID3v1 tag class: which files hold a tag, the fields as read and written, Update in
// place and appended, and its errors.
#include "Id3Prueba.h"

#include "graphics/clsID3v1.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

using namespace id3prueba;
using generador_mp3::EtiquetaID3v1;
using generador_mp3::TramasSilencio;

namespace {

// The source that every error checked here carries.
const QString kOrigen = QStringLiteral("test_id3.cMP3ID3v1");

class ID3v1 : public CarpetaPrueba {};

}  // namespace

TEST_F(ID3v1, SoloHayEtiquetaEnLosUltimos128BytesDeUnFicheroMasLargo) {
    const QByteArray etiqueta = EtiquetaID3v1("Titulo", "", "", "", "", 0, 17);
    QByteArray minusculas = etiqueta;
    // The same bytes with a lower-case marker, which is not recognised as a tag.
    minusculas.replace(0, 3, "tag");
    struct Caso {
        const char* nombre;
        QByteArray datos;
        bool etiquetado;
    } casos[] = {
        {"128 bytes, solo la etiqueta", etiqueta, false},
        {"129 bytes con TAG", QByteArray(1, 'x') + etiqueta, true},
        {"129 bytes con tag", QByteArray(1, 'x') + minusculas, false},
        {"audio y etiqueta", TramasSilencio(3) + etiqueta, true},
        {"vacio", QByteArray(), false},
    };
    // A tag is found only in a file longer than 128 bytes whose last 128 start with TAG in
    // capitals; without one, Title is empty and Genre is 255.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = Guardar("f.mp3", c.datos);
        clsID3v1 v1;
        v1.SetMP3File(ruta);
        EXPECT_EQ(v1.HasID3v1Tag(), c.etiquetado);
        EXPECT_EQ(v1.Title(), c.etiquetado ? "Titulo" : "");
        EXPECT_EQ(v1.Genre(), c.etiquetado ? 17 : 255);
    }
    // A file of 1 to 128 bytes is left as it is.
    const QString ruta = Guardar("corto.mp3", etiqueta);
    clsID3v1 v1;
    v1.SetMP3File(ruta);
    v1.SetTitle("Otro");
    EXPECT_EQ(Error([&] { v1.Update(); }).numero, 0);
    EXPECT_EQ(Contenido(ruta), etiqueta);
}

TEST_F(ID3v1, UpdateAnadeLaEtiquetaYLuegoLaEscribeEnSuSitio) {
    const QByteArray audio = TramasSilencio(5);
    const QString ruta = Guardar("f.mp3", audio);
    clsID3v1 v1;
    v1.SetMP3File(ruta);
    EXPECT_FALSE(v1.HasID3v1Tag());
    v1.SetTitle("Title");
    v1.SetArtist("Artist");
    v1.SetAlbum("Album");
    v1.SetYear("2018");
    v1.SetComment("Comment");
    v1.SetTrack(7);
    v1.SetGenre(17);
    v1.Update();

    // TAG, then title, artist and album padded with spaces to 30 bytes, a 4-byte year, a 28-byte
    // comment, a zero byte, track 7 and genre 17 (octal 21): 3 + 90 + 4 + 28 + 3 = 128 bytes.
    QByteArray esperado("TAG");
    esperado += QByteArray("Title").leftJustified(30, ' ') + QByteArray("Artist").leftJustified(30, ' ') +
                QByteArray("Album").leftJustified(30, ' ') + "2018" + QByteArray("Comment").leftJustified(28, ' ');
    esperado += QByteArray("\0\7\21", 3);
    EXPECT_EQ(Contenido(ruta), audio + esperado);
    EXPECT_FALSE(v1.HasID3v1Tag());  // until the file is read again

    v1.SetTitle("Otro");
    // The second Update overwrites the last 128 bytes instead of appending, so the file stays
    // audio plus one tag, with only the title at offset 3 changed.
    v1.Update();
    esperado.replace(3, 30, QByteArray("Otro").leftJustified(30, ' '));
    EXPECT_EQ(Contenido(ruta), audio + esperado);

    // Reading the file again sets HasID3v1Tag and returns the fields without their padding.
    v1.SetMP3File(ruta);
    EXPECT_TRUE(v1.HasID3v1Tag());
    EXPECT_EQ(v1.Title(), "Otro");
    EXPECT_EQ(v1.Comment(), "Comment");
    EXPECT_EQ(v1.Track(), 7);
}

TEST_F(ID3v1, CamposEscritosYLeidos) {
    const QString ruta = Guardar("f.mp3", TramasSilencio(2));
    const QString largo = QString(35, 'x');
    // Titles longer than 30 are cut, shorter ones padded with spaces, leading spaces dropped on
    // read, and text stored as Windows-1252 bytes, such as ñ as 0xF1 and € as 0x80.
    struct Caso {
        const char* nombre;
        QString escrito;
        QByteArray enFichero;  // the 30 bytes of the title
        QString leido;
    } casos[] = {
        {"35 caracteres", largo, QByteArray(30, 'x'), QString(30, 'x')},
        {"5 caracteres", "cinco", QByteArray("cinco").leftJustified(30, ' '), "cinco"},
        {"espacios delante", "  dos", QByteArray("  dos").leftJustified(30, ' '), "dos"},
        {"Windows-1252", QString::fromUtf8("Año €"), QByteArray("A\xF1o \x80").leftJustified(30, ' '),
         QString::fromUtf8("Año €")},
    };
    // The same file is reused: the first Update appends a tag and each later one rewrites it, so
    // size − 125 is always the title's offset, 128 − 3.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        clsID3v1 v1;
        v1.SetMP3File(ruta);
        v1.SetTitle(c.escrito);
        v1.Update();
        const QByteArray datos = Contenido(ruta);
        EXPECT_EQ(datos.mid(datos.size() - 125, 30), c.enFichero);
        v1.SetMP3File(ruta);
        EXPECT_EQ(v1.Title(), c.leido);
    }
}

TEST_F(ID3v1, LecturaQuitaLosCerosYTomaElByte126ComoPista) {
    // A 1.0 tag: its 30-character comment fills bytes 125 and 126.
    QByteArray etiqueta = EtiquetaID3v1(QByteArray("AB\0CD", 5), " x ", "", "1999", "", 0, 255);
    // Thirty characters written at offset 97 (3 + 30 + 30 + 30 + 4) reach bytes 125 and 126, where
    // a tag with a track keeps its zero byte and the track.
    const QByteArray comentario = "abcdefghijklmnopqrstuvwxyz0123";
    etiqueta.replace(97, 30, comentario);
    clsID3v1 v1;
    v1.SetMP3File(Guardar("f.mp3", TramasSilencio(1) + etiqueta));
    // The zero byte inside AB\0CD is removed rather than taken as an end, and the artist's spaces
    // are trimmed.
    EXPECT_EQ(v1.Title(), "ABCD");
    EXPECT_EQ(v1.Artist(), "x");
    EXPECT_EQ(v1.Year(), "1999");
    // Comment stops at 28 characters, and the track is byte 126, comentario[29] = '3', even though
    // byte 125 holds '2' and not a zero.
    EXPECT_EQ(v1.Comment(), "abcdefghijklmnopqrstuvwxyz01");
    EXPECT_EQ(v1.Track(), '3');
    EXPECT_EQ(v1.Genre(), 255);
}

TEST(ID3v1Generos, NumeroDelGeneroYSuNombre) {
    clsID3v1 nuevo;
    // A new object reports genre 0, unlike the 255 of a file without a tag.
    EXPECT_EQ(nuevo.Genre(), 0);
    for (const auto& [numero, nombre] : std::vector<std::pair<int, const char*>>{{0, "Blues"},
                                                                                 {17, "Rock"},
                                                                                 {122, "Drum Solo"},
                                                                                 {123, ""},
                                                                                 {124, "Euro - House"},
                                                                                 {133, "Afro-Punk"},
                                                                                 {147, "Synth Pop"},
                                                                                 {148, ""},
                                                                                 {255, ""}}) {
        SCOPED_TRACE(numero);
        // Numbers 123, 148 and 255 give an empty name, while 124, 133 and 147 are named.
        EXPECT_EQ(nuevo.GenreName(static_cast<uint8_t>(numero)), nombre);
    }
}

TEST_F(ID3v1, ErroresAlLeer) {
    // The open's error with the class's source; the fields reset, the path kept.
    const QString falta = Ruta("no-existe.mp3");
    clsID3v1 v1;
    v1.SetTitle("antes");
    // Error runs the call and captures the number, description and source of what it raised.
    ErrorVisto e = Error([&] { v1.SetMP3File(falta); });
    EXPECT_EQ(e.numero, 53);
    EXPECT_EQ(e.origen, kOrigen);
    EXPECT_EQ(v1.MP3File(), falta);
    // SetMP3File clears the fields when it cannot read: the title set before is gone and the genre
    // is the untagged 255.
    EXPECT_EQ(v1.Title(), "");
    EXPECT_EQ(v1.Genre(), 255);
    // A missing directory gives 76 rather than the 53 of a missing file.
    EXPECT_EQ(Error([&] { v1.SetMP3File(Ruta("no-hay/f.mp3")); }).numero, 76);
}

TEST_F(ID3v1, ErroresAlEscribir) {
    // Update on a missing path creates it empty and says it is not an MP3 file.
    const QString falta = Ruta("no-existe.mp3");
    clsID3v1 nuevo;
    // SetMP3File raises for the missing file; that error is not what this part checks, so it is
    // caught and dropped.
    try {
        nuevo.SetMP3File(falta);
    } catch (const graficos::ErrorEjecucion&) {}
    ErrorVisto e = Error([&] { nuevo.Update(); });
    EXPECT_EQ(e.numero, -2147217407);
    EXPECT_EQ(e.descripcion, falta + " is not a valid MP3 file.");
    EXPECT_EQ(e.origen, kOrigen);
    // Update created the missing path and left it empty.
    EXPECT_TRUE(QFileInfo::exists(falta));
    EXPECT_EQ(QFileInfo(falta).size(), 0);

    // A text without Windows-1252 bytes is refused before the file is touched.
    const QByteArray audio = TramasSilencio(2);
    const QString ruta = Guardar("f.mp3", audio);
    clsID3v1 v1;
    v1.SetMP3File(ruta);
    // ř has no Windows-1252 byte, so Update raises 5, naming the Artist field, and the file keeps
    // its bytes.
    v1.SetArtist(QString::fromUtf8("Dvořák"));
    e = Error([&] { v1.Update(); });
    EXPECT_EQ(e.numero, 5);
    EXPECT_EQ(e.origen, kOrigen);
    EXPECT_TRUE(e.descripcion.contains("Artist")) << e.descripcion.toStdString();
    EXPECT_EQ(Contenido(ruta), audio);

    // A file that cannot be opened for writing.
    v1.SetArtist("Dvorak");
    // Every Open fails with EACCES, so Update raises 70 with the system's text for that code; the
    // hook is cleared right after, so later file operations are not affected.
    platform::SetFileFailures(
        [](platform::FileOperation op, const QString&) { return op == platform::FileOperation::Open ? EACCES : 0; });
    e = Error([&] { v1.Update(); });
    platform::SetFileFailures({});
    EXPECT_EQ(e.numero, 70);
    EXPECT_EQ(e.descripcion, "Permission denied");
    EXPECT_EQ(e.origen, kOrigen);
    EXPECT_EQ(Contenido(ruta), audio);
}

TEST_F(ID3v1, UnaEtiquetaQueNoCabeEnteraSeQuita) {
    const QByteArray audio = TramasSilencio(2);
    const QString ruta = Guardar("f.mp3", audio);
    clsID3v1 v1;
    v1.SetMP3File(ruta);
    v1.SetTitle("Title");

    // The file may grow by 50 bytes only.
    struct rlimit antes {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    // SIGXFSZ is ignored so that exceeding the limit makes the write fail instead of ending the
    // process.
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limite = antes;
    // The limit is 50 bytes past the audio, fewer than the 128 the tag needs, so the append stops
    // partway.
    limite.rlim_cur = static_cast<rlim_t>(audio.size() + 50);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
    const ErrorVisto e = Error([&] { v1.Update(); });
    // The limit and the signal handler are restored before any check, so a failing expectation
    // cannot leave them in place.
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, senal);

    EXPECT_EQ(e.numero, 61);
    EXPECT_EQ(e.origen, kOrigen);
    // After raising 61, Update has cut the partial tag away and the file is the audio alone again.
    EXPECT_EQ(Contenido(ruta), audio);
}
