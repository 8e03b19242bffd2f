// The ID3v2 tag class: the search for the tag, reading versions 2.2 to 2.4 into the frame
// store and the properties, the store's members, and Update in place or with room in front.
#include "Id3Prueba.h"

#include "graphics/clsID3v2.h"

#include <QFileInfo>

#include <cerrno>

using namespace id3prueba;
using generador_mp3::EtiquetaID3v2;
using generador_mp3::TextoLatin1;
using generador_mp3::TramasSilencio;

namespace {

// The origin every clsID3v2 error is expected to carry; ErroresDelAlmacen and
// ErroresAlLeerYEscribir compare it with ErrorVisto.origen.
const QString kOrigen = QStringLiteral("test_id3.cMP3ID3v2");

class ID3v2 : public CarpetaPrueba {
protected:
    // A file of these bytes, read by a new instance.
    std::unique_ptr<clsID3v2> Leer(const QByteArray& datos, const QString& nombre = "f.mp3") {
        // A fresh instance for each file, so nothing read from an earlier file can leak into the
        // properties or the frame store.
        auto v2 = std::make_unique<clsID3v2>();
        // SetMP3File does the reading: the properties and the store are filled as soon as it
        // returns, with no further call.
        v2->SetMP3File(Guardar(nombre, datos));
        return v2;
    }
};

// relleno is padding counted in the tag size: a TIT2 frame "Title" (10 + 6 bytes) with 500 of
// padding gives the size 516 checked in UpdateDeUnaEtiquetaQueNoEstaAlPrincipio.
QByteArray Etiqueta23(const std::vector<MarcoID3>& marcos, int relleno = 0) {
    return EtiquetaID3v2(3, marcos, relleno);
}

}  // namespace

TEST_F(ID3v2, BuscaLaEtiquetaAntesDelPrimerAudio) {
    const QByteArray etiqueta = Etiqueta23({{"TIT2", TextoLatin1("Title")}});
    // Each case is the whole file and whether a tag should be found; the "tras el audio" case
    // shows that the search stops at the first audio frame.
    struct Caso {
        const char* nombre;
        QByteArray datos;
        bool etiquetado;
    } casos[] = {
        {"al principio", etiqueta + TramasSilencio(2), true},
        {"tras bytes que no son audio", QByteArray(5000, '\0') + etiqueta + TramasSilencio(2), true},
        {"tras el audio", TramasSilencio(20) + etiqueta, false},
        {"audio sin etiqueta", TramasSilencio(20), false},
        // "ID3" across the three bytes two chunks share.
        {"entre dos trozos", QByteArray(4094, '\0') + etiqueta, true},
        // The last byte is never searched.
        {"al final", QByteArray(10, '\0') + "ID3", false},
        {"un byte", QByteArray("I"), false},
    };
    for (const Caso& c : casos) {
        // Each case gets its own trace, so a failure names its case.
        SCOPED_TRACE(c.nombre);
        const auto v2 = Leer(c.datos);
        EXPECT_EQ(v2->HasID3v2Tag(), c.etiquetado);
        // With no tag found, the properties stay empty and the version reads 0.
        EXPECT_EQ(v2->Title(), c.etiquetado ? "Title" : "");
        EXPECT_EQ(v2->ID3v2TagVersion(), c.etiquetado ? 3 : 0);
    }
}

TEST_F(ID3v2, LeeLasVersiones2a4) {
    // Version 2.2: the eight names it converts; any other frame stays out of the store.
    auto v2 = Leer(EtiquetaID3v2(2, {{"TT2", TextoLatin1("Title")},
                                     {"PIC", QByteArray("\0PNG\3\0x", 7)},
                                     {"TP1", TextoLatin1("Artist")},
                                     {"TAL", TextoLatin1("Album")},
                                     {"TYE", TextoLatin1("1999")},
                                     {"TRK", TextoLatin1("4")},
                                     {"TEN", TextoLatin1("Encoder")},
                                     {"TCO", TextoLatin1("(13)")},
                                     {"COM", QByteArray("\0eng\0Comment", 12)}}) +
                   TramasSilencio(2));
    EXPECT_EQ(v2->TagVersion(), 2);
    // Nine frames go in and eight come out: PIC is not among the converted names. ASSERT here
    // because Frame() is called with indexes 1 and 2 below.
    ASSERT_EQ(v2->FrameCount(), 8);
    // Frame() is 1-based and keeps the tag's order, with each 2.2 name turned into its 2.3 name
    // (TT2 to TIT2, TP1 to TPE1).
    EXPECT_EQ(v2->Frame(1), "TIT2");
    EXPECT_EQ(v2->Frame(2), "TPE1");
    EXPECT_EQ(v2->Title(), "Title");
    EXPECT_EQ(v2->Artist(), "Artist");
    EXPECT_EQ(v2->Album(), "Album");
    EXPECT_EQ(v2->Year(), "1999");
    EXPECT_EQ(v2->Track(), "4");
    EXPECT_EQ(v2->EncodedBy(), "Encoder");
    // "(13)" with no text after the parenthesis gives the number, and the name is looked up from
    // it.
    EXPECT_EQ(v2->Genre(), 13);
    EXPECT_EQ(v2->OtherGenreName(), "Pop");
    // The encoding byte and the zero after the language are dropped, and the language "eng" stays
    // in front of the text.
    EXPECT_EQ(v2->Comment(), "engComment");

    // Written back as version 2.3 frames.
    v2->Update();
    // Opening the same path again re-reads what Update wrote, so the version below is the one in
    // the file.
    v2->SetMP3File(v2->MP3File());
    EXPECT_EQ(v2->TagVersion(), 3);
    EXPECT_EQ(v2->Frame(1), "TIT2");
    EXPECT_EQ(v2->Title(), "Title");

    // Version 2.4: synchsafe frame sizes, 128 bytes and more.
    v2 = Leer(EtiquetaID3v2(4, {{"TIT2", TextoLatin1(QString(200, 't'))},
                                {"TPE1", TextoLatin1(QString(300, 'a'))},
                                {"TALB", TextoLatin1("Album")}}) +
              TramasSilencio(2));
    // A size of 128 or more is where synchsafe and plain sizes differ: the frame of 201 bytes is
    // 0x01 0x49 synchsafe but 0x00 0xC9 plain, so a plain read would take the wrong length.
    EXPECT_EQ(v2->TagVersion(), 4);
    EXPECT_EQ(v2->FrameCount(), 3);
    EXPECT_EQ(v2->Title(), QString(200, 't'));
    EXPECT_EQ(v2->Artist(), QString(300, 'a'));
    EXPECT_EQ(v2->Album(), "Album");

    // Any other version: found, no frames.
    QByteArray v5 = Etiqueta23({{"TIT2", TextoLatin1("Title")}});
    // Byte 3 of the header is the major version.
    v5[3] = 5;
    v2 = Leer(v5 + TramasSilencio(2));
    EXPECT_TRUE(v2->HasID3v2Tag());
    EXPECT_EQ(v2->ID3v2TagVersion(), 5);
    // A tag of an unknown version is still reported with its version, but none of its frames are
    // read.
    EXPECT_EQ(v2->FrameCount(), 0);
    EXPECT_EQ(v2->Title(), "");
}

TEST_F(ID3v2, CadaMarcoDaSuPropiedad) {
    struct Caso {
        const char* id;
        // A pointer to a const getter, so one loop can check every property.
        const QString& (clsID3v2::*propiedad)() const;
    } casos[] = {
        {"WOAR", &clsID3v2::ArtistURL}, {"WCOM", &clsID3v2::BuyURL},      {"WOAF", &clsID3v2::AudioURL},
        {"TCOP", &clsID3v2::Copyright}, {"TCOM", &clsID3v2::Composer},    {"TOPE", &clsID3v2::OriginalArtist},
        {"WXXX", &clsID3v2::LinkTo},    {"PCNT", &clsID3v2::PlayCounter}, {"TENC", &clsID3v2::EncodedBy},
        {"TIT2", &clsID3v2::Title},     {"TPE1", &clsID3v2::Artist},      {"TALB", &clsID3v2::Album},
        {"TYER", &clsID3v2::Year},      {"USLT", &clsID3v2::Lyrics},      {"TRCK", &clsID3v2::Track},
    };
    std::vector<MarcoID3> marcos;
    // Each property frame holds "v-" and its own id, so a value read under the wrong property
    // shows up.
    for (const Caso& c : casos) marcos.push_back({c.id, TextoLatin1(QString("v-") + c.id)});
    // Content is read whole, zero bytes taken out, any other encoding byte kept.
    marcos.push_back({"TXXX", TextoLatin1("sin propiedad")});
    marcos.push_back({"TIT2", QByteArray("\0Un\0Dos", 7)});
    // Encoding byte 3 is not a zero, so it stays as the first character of the artist.
    marcos.push_back({"TPE1", QByteArray("\3UTF8", 5)});
    const auto v2 = Leer(Etiqueta23(marcos, 100) + TramasSilencio(2));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        // For TIT2 and TPE1 the later frame wins: its content replaces the value set by the first
        // frame of that id.
        const QString esperado = QString(c.id) == "TIT2"   ? QString("UnDos")
                                 : QString(c.id) == "TPE1" ? QString("\x03UTF8")
                                                           : QString("v-") + c.id;
        EXPECT_EQ(((*v2).*c.propiedad)(), esperado);
    }
    // 18 frames are written: 15, then TXXX, then two repeated ids. A repeated id adds a tag to its
    // existing frame, so the count is 15 + 1 = 16.
    EXPECT_EQ(v2->FrameCount(), 16);
    EXPECT_EQ(v2->TagsInFrame("TIT2"), 2);
    EXPECT_EQ(v2->TagsInFrame("TXXX"), 1);
}

TEST_F(ID3v2, GeneroYComentariosLeidos) {
    // The expected split of TCON: "(n)" with 0 to 255 gives n and the text after it; anything else
    // gives 255 and the whole text. "(17)" alone gets the name from the number, while "(123)" gets
    // none.
    struct Caso {
        const char* tcon;
        int genero;
        const char* otro;
    } casos[] = {
        {"(17)Rock", 17, "Rock"}, {"(17)", 17, "Rock"},    {"(17)Roca", 17, "Roca"}, {"Rock", 255, "Rock"},
        {"(300)", 255, "(300)"},  {"(123)", 123, ""},      {")17(", 255, ")17("},    {"()", 255, "()"},
        {"( 8 )x", 8, "x"},       {"(abc)", 255, "(abc)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tcon);
        const auto v2 = Leer(Etiqueta23({{"TCON", TextoLatin1(c.tcon)}}) + TramasSilencio(1));
        EXPECT_EQ(v2->Genre(), c.genero);
        EXPECT_EQ(v2->OtherGenreName(), c.otro);
    }
    const auto v2 = Leer(Etiqueta23({{"COMM", TextoLatin1("x")}, {"COMM", TextoLatin1("y")}}) + TramasSilencio(1));
    // Two COMM frames are joined in one Comment, with a zero character and CRLF between the two
    // texts.
    EXPECT_EQ(v2->Comment(), QString("x") + QChar(0) + "\r\ny");
}

TEST_F(ID3v2, MarcosQueNoCabenEnLaEtiquetaNoSeLeen) {
    const QByteArray dos = Etiqueta23({{"TIT2", TextoLatin1("Title")}, {"TPE1", TextoLatin1("Artist")}});
    QByteArray corta = dos;
    // Byte 9 is the low byte of the tag size, so subtracting 1 ends the tag one byte before the
    // second frame does.
    corta[9] = static_cast<char>(corta[9] - 1);  // the tag ends one byte before the second frame does
    auto v2 = Leer(corta + TramasSilencio(1));
    EXPECT_EQ(v2->FrameCount(), 1);
    EXPECT_EQ(v2->Artist(), "");

    // Nor those running past the end of the file.
    v2 = Leer(dos.left(dos.size() - 2));
    EXPECT_EQ(v2->FrameCount(), 1);

    // Ten bytes or fewer left after a frame end the reading.
    v2 = Leer(Etiqueta23({{"TIT2", TextoLatin1("Title")}, {"TPE1", QByteArray()}}) + TramasSilencio(1));
    EXPECT_EQ(v2->FrameCount(), 1);
}

TEST_F(ID3v2, AlmacenDeMarcos) {
    const auto v2 = Leer(TramasSilencio(2));
    v2->SetTitle("uno");
    v2->SetArtist("Artist");
    // Setting a frame that is already there moves it to the end of the store, as the order below
    // shows.
    v2->SetTitle("dos");
    ASSERT_EQ(v2->FrameCount(), 2);
    EXPECT_EQ(v2->Frame(1), "TPE1");
    EXPECT_EQ(v2->Frame(2), "TIT2");
    EXPECT_EQ(v2->TagsInFrame("TIT2"), 1);
    // TagsInFrame also takes a frame's 1-based index.
    EXPECT_EQ(v2->TagsInFrame(2), 1);

    v2->AddTag("TXXX", "a");
    v2->AddTag("TXXX", "b");
    EXPECT_EQ(v2->TagsInFrame("TXXX"), 2);
    v2->Update();
    const auto marcos = MarcosV23(Contenido(v2->MP3File()));
    // Each tag of a frame is written as its own frame, in order: TPE1, TIT2, TXXX "a", TXXX "b".
    ASSERT_EQ(marcos.size(), 4u);
    EXPECT_EQ(marcos[1].contenido, TextoLatin1("dos"));
    EXPECT_EQ(marcos[2].id, "TXXX");
    EXPECT_EQ(marcos[2].contenido, TextoLatin1("a"));
    EXPECT_EQ(marcos[3].contenido, TextoLatin1("b"));

    // Tag indexes are 1-based too: this removes "a".
    v2->RemoveTag("TXXX", 1);
    EXPECT_EQ(v2->TagsInFrame("TXXX"), 1);
    v2->Update();
    EXPECT_EQ(MarcosV23(Contenido(v2->MP3File()))[2].contenido, TextoLatin1("b"));
    // Removing a frame's last tag removes the frame. An index past the end then gives 0 from
    // TagsInFrame, where Frame() raises error 9.
    v2->RemoveTag("TXXX", 1);
    EXPECT_EQ(v2->FrameCount(), 2);
    EXPECT_EQ(v2->TagsInFrame("TXXX"), 0);
    EXPECT_EQ(v2->TagsInFrame(3), 0);

    // The store changes; the properties keep what they were given.
    v2->RemoveFrame(1);
    EXPECT_EQ(v2->Frame(1), "TIT2");
    EXPECT_EQ(v2->Artist(), "Artist");
    v2->RemoveFrame("TIT2");
    EXPECT_EQ(v2->FrameCount(), 0);
    EXPECT_EQ(v2->Title(), "dos");
}

TEST_F(ID3v2, ErroresDelAlmacen) {
    const auto v2 = Leer(TramasSilencio(2));
    v2->SetTitle("Title");
    // Each missing frame or tag raises error 5 with kOrigen, and nothing changes.
    for (const auto& [nombre, llamada] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"RemoveFrame de un marco que no hay", [&] { v2->RemoveFrame("TPE1"); }},
             {"RemoveTag de un marco que no hay", [&] { v2->RemoveTag("TPE1", 1); }},
             {"RemoveTag de una etiqueta que no hay", [&] { v2->RemoveTag("TIT2", 2); }},
         }) {
        SCOPED_TRACE(nombre);
        const ErrorVisto e = Error(llamada);
        EXPECT_EQ(e.numero, 5);
        EXPECT_EQ(e.origen, kOrigen);
    }
    // One frame is stored, so index 2 is out of range. Index 0 also raises 9, because indexes
    // start at 1.
    EXPECT_EQ(Error([&] { v2->RemoveFrame(2); }).numero, 9);
    EXPECT_EQ(Error([&] { v2->Frame(2); }).numero, 9);
    EXPECT_EQ(Error([&] { v2->Frame(0); }).numero, 9);
    EXPECT_EQ(v2->FrameCount(), 1);
    EXPECT_EQ(v2->TagsInFrame("TIT2"), 1);

    // Before the first MP3File there is no store.
    clsID3v2 nuevo;
    // The getters answer without a store (Genre 0, Title empty), but every call below that needs
    // the store raises 91.
    EXPECT_EQ(nuevo.Genre(), 0);
    for (const auto& [nombre, llamada] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"SetTitle", [&] { nuevo.SetTitle("x"); }},
             {"SetGenre", [&] { nuevo.SetGenre(1); }},
             {"SetComment", [&] { nuevo.SetComment("x"); }},
             {"AddTag", [&] { nuevo.AddTag("TIT2", "x"); }},
             {"FrameCount", [&] { nuevo.FrameCount(); }},
             {"TagsInFrame", [&] { nuevo.TagsInFrame("TIT2"); }},
             {"Update", [&] { nuevo.Update(); }},
         }) {
        SCOPED_TRACE(nombre);
        EXPECT_EQ(Error(llamada).numero, 91);
    }
    EXPECT_EQ(nuevo.Title(), "");
}

TEST_F(ID3v2, LosSettersGuardanSuFormaEnElMarco) {
    const auto v2 = Leer(TramasSilencio(2));
    struct Caso {
        const char* id;
        std::function<void()> poner;
        // The frame's content as it appears in the written file.
        QByteArray contenido;  // the frame's content in the file
        std::function<QString()> leido;
        // The value read back after reopening.
        QString esperado;  // the property read back
    } casos[] = {
        {"TIT2", [&] { v2->SetTitle("T"); }, TextoLatin1("T"), [&] { return v2->Title(); }, "T"},
        {"TRCK", [&] { v2->SetTrack("3/9"); }, TextoLatin1("3/9"), [&] { return v2->Track(); }, "3/9"},
        {"COMM", [&] { v2->SetComment("abc"); }, QByteArray("\0\0nt\0abc", 8), [&] { return v2->Comment(); }, "ntabc"},
        {"USLT", [&] { v2->SetLyrics("la la"); }, QByteArray("\0\0la la", 7), [&] { return v2->Lyrics(); }, "la la"},
        {"WXXX", [&] { v2->SetLinkTo("http://x"); }, QByteArray("\0\0http://x", 10), [&] { return v2->LinkTo(); },
         "http://x"},
        {"PCNT", [&] { v2->SetPlayCounter("12"); }, TextoLatin1("12"), [&] { return v2->PlayCounter(); }, "12"},
        {"WOAF", [&] { v2->SetAudioURL("http://a"); }, TextoLatin1("http://a"), [&] { return v2->AudioURL(); },
         "http://a"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        // Set, write, then check that the frame just set is the last one written, since setting
        // moves a frame to the end.
        c.poner();
        v2->Update();
        const auto marcos = MarcosV23(Contenido(v2->MP3File()));
        ASSERT_FALSE(marcos.empty());
        EXPECT_EQ(marcos.back().id, c.id);
        EXPECT_EQ(marcos.back().contenido, c.contenido);
        // Reopening re-reads the file, so the getter reports what was written and not what was
        // set.
        v2->SetMP3File(v2->MP3File());
        EXPECT_EQ(c.leido(), c.esperado);
    }

    // Genre and the other genre name share TCON.
    v2->SetOtherGenreName("Roca");
    // The number and the name end up in one TCON frame as "(17)Roca".
    v2->SetGenre(17);
    EXPECT_EQ(v2->TagsInFrame("TCON"), 1);
    v2->Update();
    EXPECT_EQ(MarcosV23(Contenido(v2->MP3File())).back().contenido, TextoLatin1("(17)Roca"));
}

TEST_F(ID3v2, UpdateSinEtiquetaDejaSitioDelante) {
    const QByteArray audio = TramasSilencio(10);
    const auto v2 = Leer(audio);
    // A block of 100 bytes: header 10, one frame of 10 + 76, four zero bytes.
    v2->SetTitle(QString(75, 'x'));
    v2->Update();
    QByteArray datos = Contenido(v2->MP3File());
    // The file grows by 2058 bytes: the 10-byte header plus a 2048-byte tag.
    ASSERT_EQ(datos.size(), audio.size() + 2058);
    // The size bytes 00 00 10 00 are synchsafe: 0x10 shifted left by 7 is 2048.
    EXPECT_EQ(datos.left(10), QByteArray("ID3\3\0\0\0\0\x10\0", 10));  // size 2048
    // 0x4C is 76: one encoding byte plus 75 characters.
    EXPECT_EQ(datos.mid(10, 10), QByteArray("TIT2\0\0\0\x4C\0\0", 10));
    EXPECT_EQ(datos.mid(20, 76), TextoLatin1(QString(75, 'x')));
    // The rest of the 2048 bytes, from offset 96, is zero padding.
    EXPECT_EQ(datos.mid(96, 2058 - 96), QByteArray(2058 - 96, '\0'));
    EXPECT_EQ(datos.mid(2058), audio);

    // Again: a block below the size in place, one of the size or more into the next multiple of 2048 above it.
    struct Caso {
        int titulo;  // characters of the title
        int tamano;  // tag size after the update
    } casos[] = {{2000, 2048}, {2022, 2048}, {2023, 4096}, {4000, 4096}, {4071, 6144}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo);  // block: 25 + title
        const qsizetype antes = Contenido(v2->MP3File()).size();
        // The current tag size: the file without the audio and without the 10-byte header.
        const int tamanoAntes = antes - audio.size() - 10;
        v2->SetTitle(QString(c.titulo, 'y'));
        v2->Update();
        datos = Contenido(v2->MP3File());
        // The file grows by the difference between the tag sizes, which is 0 when the update fits
        // in place.
        EXPECT_EQ(datos.size(), antes + (c.tamano - tamanoAntes));
        // Bytes 6 to 9 of the header hold the synchsafe size.
        EXPECT_EQ(datos.mid(6, 4), generador_mp3::Synchsafe(c.tamano));
        EXPECT_EQ(datos.right(audio.size()), audio);
        v2->SetMP3File(v2->MP3File());
        EXPECT_EQ(v2->Title(), QString(c.titulo, 'y'));
    }
}

TEST_F(ID3v2, UpdateDeUnaEtiquetaQueNoEstaAlPrincipio) {
    const QByteArray basura(100, 'b');
    const QByteArray audio = TramasSilencio(3);
    // In place where it stands.
    auto v2 = Leer(basura + Etiqueta23({{"TIT2", TextoLatin1("Title")}}, 500) + audio);
    v2->SetArtist("Artist");
    // The 17-byte TPE1 frame fits in the padding, so the tag is rewritten where it is and keeps
    // its size.
    v2->Update();
    QByteArray datos = Contenido(v2->MP3File());
    EXPECT_EQ(datos.left(100), basura);
    EXPECT_EQ(datos.mid(100, 10), QByteArray("ID3\3\0\0", 6) + generador_mp3::Synchsafe(516));
    EXPECT_EQ(datos.size(), 100 + 10 + 516 + audio.size());

    // Grown: the new tag in front, the bytes before the old one after it, the old tag gone.
    v2->SetLyrics(QString(700, 'l'));
    v2->Update();
    datos = Contenido(v2->MP3File());
    // The new 2048-byte tag goes in front and the old tag is dropped. The 100 bytes that preceded
    // it now follow the new tag.
    ASSERT_EQ(datos.size(), 10 + 2048 + 100 + audio.size());
    EXPECT_EQ(datos.mid(2058, 100), basura);
    EXPECT_EQ(datos.right(audio.size()), audio);
    v2->SetMP3File(v2->MP3File());
    EXPECT_EQ(v2->Title(), "Title");
    EXPECT_EQ(v2->Artist(), "Artist");
    EXPECT_EQ(v2->Lyrics(), QString(700, 'l'));
}

TEST_F(ID3v2, UnaCabeceraQueNoEsDeEtiquetaNoSeSobrescribe) {
    const QByteArray audio = TramasSilencio(3);
    // 0x80 sets the high bit of a size byte, which a synchsafe size never has.
    QByteArray tamanoMalo("ID3\3\0\0\x80\0\0\x10", 10);
    QByteArray versionMala("ID3\5\0\0\0\0\x10\0", 10);
    QByteArray masAllaDelFichero("ID3\3\0\0\0\1\0\0", 10);  // declares 16384 bytes
    for (const auto& [nombre, cabecera] :
         {std::pair{"tamano con 80 hexadecimal", tamanoMalo}, std::pair{"version 5", versionMala},
          std::pair{"mas alla del fichero", masAllaDelFichero}}) {
        SCOPED_TRACE(nombre);
        const QByteArray viejo = cabecera + QByteArray(2100, 'z') + audio;
        const auto v2 = Leer(viejo);
        // Each header still counts as a tag when the file is read.
        EXPECT_TRUE(v2->HasID3v2Tag());
        v2->SetTitle("Title");
        v2->Update();
        const QByteArray datos = Contenido(v2->MP3File());
        ASSERT_EQ(datos.size(), 2058 + viejo.size());
        // None of these is rewritten: a new tag goes in front and the old bytes, fake header
        // included, stay whole after it.
        EXPECT_EQ(datos.mid(2058), viejo);
        // Only the new tag's single TIT2 is read, not the fake one behind it.
        EXPECT_EQ(MarcosV23(datos).size(), 1u);
    }
}

TEST_F(ID3v2, MarcosQueElTextoNoGuardaSeEscribenComoEran) {
    const QByteArray imagen("\0image/png\0\3\0\x89PNG\r\n\x1a\n\0\0", 22);
    const QByteArray contador("\0\0\1\0", 4);
    const QByteArray utf16(
        "\1\xFF\xFE"
        "A\0r\0",
        7);
    // An empty TXXX must survive as an empty frame.
    const QByteArray vacio;
    const auto v2 = Leer(Etiqueta23({{"APIC", imagen},
                                     {"PCNT", contador},
                                     {"TPE1", utf16},
                                     {"TIT2", TextoLatin1("Antes")},
                                     {"TXXX", vacio},
                                     {"TALB", TextoLatin1("Album")}},
                                    50) +
                         TramasSilencio(2));
    // The old TIT2 (6 bytes) plus 50 of padding gives 56; the new 71-byte frame does not fit, so
    // the tag is rewritten.
    v2->SetTitle("Nuevo titulo mas largo que el hueco de relleno que tenia la etiqueta");
    v2->Update();
    const auto marcos = MarcosV23(Contenido(v2->MP3File()));
    ASSERT_EQ(marcos.size(), 6u);
    // Frames that are not plain Latin-1 text, such as a picture, a binary count, UTF-16 and an
    // empty one, come back byte for byte in their old order. Only TIT2 moves to the end, having
    // been set.
    const std::vector<std::pair<QByteArray, QByteArray>> esperados = {
        {"APIC", imagen},
        {"PCNT", contador},
        {"TPE1", utf16},
        {"TXXX", vacio},
        {"TALB", TextoLatin1("Album")},
        {"TIT2", TextoLatin1("Nuevo titulo mas largo que el hueco de relleno que tenia la etiqueta")}};
    for (size_t i = 0; i < esperados.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(marcos[i].id, esperados[i].first);
        EXPECT_EQ(marcos[i].contenido, esperados[i].second);
    }
    // A setter replaces such a frame by its text.
    v2->SetArtist("Artist");
    v2->Update();
    EXPECT_EQ(MarcosV23(Contenido(v2->MP3File())).back().contenido, TextoLatin1("Artist"));
}

TEST_F(ID3v2, ErroresAlLeerYEscribir) {
    clsID3v2 v2;
    ErrorVisto e = Error([&] { v2.SetMP3File(Ruta("no-existe.mp3")); });
    // A missing file raises 53 with kOrigen.
    EXPECT_EQ(e.numero, 53);
    EXPECT_EQ(e.origen, kOrigen);
    // FrameCount answers 0 rather than raising 91, so even a failed open leaves an empty store
    // behind.
    EXPECT_EQ(v2.FrameCount(), 0);

    // An empty file cannot be searched; Update on a missing path leaves it empty.
    e = Error([&] { v2.SetMP3File(Guardar("vacio.mp3", {})); });
    EXPECT_EQ(e.numero, 5);
    EXPECT_EQ(e.origen, kOrigen);
    try {
        // This open may raise; only the state it leaves matters for the Update below.
        v2.SetMP3File(Ruta("nuevo.mp3"));
    } catch (const graficos::ErrorEjecucion&) {}
    EXPECT_EQ(Error([&] { v2.Update(); }).numero, 5);
    EXPECT_EQ(QFileInfo(Ruta("nuevo.mp3")).size(), 0);

    // Refused before the file is touched: a short identifier, a text without Windows-1252 bytes.
    const QByteArray audio = TramasSilencio(2);
    v2.SetMP3File(Guardar("f.mp3", audio));
    // A three-character id in a 2.3 tag makes Update refuse with 5.
    v2.AddTag("TIT", "x");
    EXPECT_EQ(Error([&] { v2.Update(); }).numero, 5);
    // Removed, so that the next refusal comes from the title alone.
    v2.RemoveFrame("TIT");
    // "ř" has no Windows-1252 byte. The error names the frame, and the file keeps the audio it
    // had.
    v2.SetTitle(QString::fromUtf8("Dvořák"));
    e = Error([&] { v2.Update(); });
    EXPECT_EQ(e.numero, 5);
    EXPECT_TRUE(e.descripcion.contains("TIT2")) << e.descripcion.toStdString();
    EXPECT_EQ(Contenido(v2.MP3File()), audio);
    // A text that can be written, so the loop below fails only on the injected file errors.
    v2.SetTitle("Dvorak");

    // The copy with room in front cannot be made, or written: the file as it was, no copy left.
    for (const auto op : {platform::FileOperation::CreateTemporary, platform::FileOperation::Write}) {
        const QStringList antes = Ficheros();
        // Inject ENOSPC into one operation at a time. The hook is cleared right after Update,
        // before any check can stop the test with it still set.
        platform::SetFileFailures([op](platform::FileOperation o, const QString&) { return o == op ? ENOSPC : 0; });
        e = Error([&] { v2.Update(); });
        platform::SetFileFailures({});
        // Both failures raise 61 with kOrigen. The file keeps its bytes, and the file list shows
        // that no temporary copy is left.
        EXPECT_EQ(e.numero, 61);
        EXPECT_EQ(e.origen, kOrigen);
        EXPECT_EQ(Contenido(v2.MP3File()), audio);
        EXPECT_EQ(Ficheros(), antes);
    }
}
