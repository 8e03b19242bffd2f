// The tag classes against mutagen (Debian's python3-mutagen): it reads the tags we write,
// and we read the tags it writes.
#include "Id3Prueba.h"

#include "graphics/clsID3v1.h"
#include "graphics/clsID3v2.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace id3prueba;
using generador_mp3::TramasSilencio;

namespace {

// Runs tests/graphics/mutagen_id3.py with Debian's python, which has the module.
QByteArray EjecutarMutagen(const QStringList& argumentos) {
    // The script path is built from ESCRUTINIO_SOURCE_DIR and placed ahead of the given arguments;
    // a timeout of 60 s, a crash or a non-zero exit records a non-fatal failure with mutagen's
    // stderr and returns an empty array, so JSON read from it is an empty object.
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{qEnvironmentVariable("ESCRUTINIO_SOURCE_DIR") + "/tests/graphics/mutagen_id3.py"} + argumentos);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "mutagen: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput();
}

QJsonObject LeerConMutagen(const QString& ruta) {
    // Mode leer prints one JSON object; the tests read its version, flags, audio and marcos
    // members.
    return QJsonDocument::fromJson(EjecutarMutagen({"leer", ruta})).object();
}

// Texts of each frame as mutagen reads them, by identifier.
std::map<QString, QJsonObject> MarcosMutagen(const QJsonObject& lectura) {
    std::map<QString, QJsonObject> r;
    // A later frame with the same id replaces an earlier one, so only one frame per id is kept.
    for (const auto& m : lectura["marcos"].toArray()) r[m.toObject()["id"].toString()] = m.toObject();
    return r;
}

QStringList Textos(const QJsonObject& marco, const char* campo = "text") {
    // Collects the strings under campo, text by default; a frame without that member gives an
    // empty list.
    QStringList r;
    for (const auto& t : marco[campo].toArray()) r << t.toString();
    return r;
}

class Mutagen : public CarpetaPrueba {};

}  // namespace

TEST_F(Mutagen, LeeNuestraEtiquetaVersion23) {
    const QString ruta = Guardar("f.mp3", TramasSilencio(20));
    clsID3v2 v2;
    v2.SetMP3File(ruta);
    // Each case pairs a frame id with the setter that fills it, so writing and checking walk the
    // same table, the writing through a pointer to member.
    struct Caso {
        const char* id;
        void (clsID3v2::*poner)(const QString&);
        QString texto;
    } casos[] = {
        {"TIT2", &clsID3v2::SetTitle, QString::fromUtf8("Canción ñ")},
        {"TPE1", &clsID3v2::SetArtist, "Artist"},
        {"TALB", &clsID3v2::SetAlbum, QString::fromUtf8("Álbum")},
        {"TYER", &clsID3v2::SetYear, "2018"},
        {"TRCK", &clsID3v2::SetTrack, "3/12"},
        {"TENC", &clsID3v2::SetEncodedBy, "Encoder"},
        {"TOPE", &clsID3v2::SetOriginalArtist, "Original"},
        {"TCOM", &clsID3v2::SetComposer, "Composer"},
        {"TCOP", &clsID3v2::SetCopyright, "2018 Someone"},
    };
    for (const Caso& c : casos) (v2.*c.poner)(c.texto);
    // Genre 17 together with the other name Rock is stored in TCON as (17)Rock, checked at the
    // end.
    v2.SetGenre(17);
    v2.SetOtherGenreName("Rock");
    v2.Update();

    const QJsonObject lectura = LeerConMutagen(ruta);
    // Version 2, 3, 0 is an ID3v2.3.0 header, and flags 0 means that none of its header flags are
    // set.
    EXPECT_EQ(lectura["version"].toArray(), (QJsonArray{2, 3, 0}));
    EXPECT_EQ(lectura["flags"].toInt(), 0);
    // The audio behind the tag is still an MPEG-1 Layer III stream.
    EXPECT_EQ(lectura["audio"].toArray(), (QJsonArray{44100, 128000, 1}));
    const auto marcos = MarcosMutagen(lectura);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(marcos.count(c.id));
        EXPECT_EQ(Textos(marcos.at(c.id)), QStringList{c.texto});
    }
    ASSERT_TRUE(marcos.count("TCON"));
    EXPECT_EQ(Textos(marcos.at("TCON")), QStringList{"(17)Rock"});
}

TEST_F(Mutagen, LeemosSusEtiquetas) {
    for (const char* clase : {"v23", "v24", "v1"}) {
        SCOPED_TRACE(clase);
        const QString ruta = Guardar(QString(clase) + ".mp3", TramasSilencio(20));
        EjecutarMutagen({"escribir", ruta, clase});
        QString titulo, artista, album;
        if (QString(clase) == "v1") {
            clsID3v1 v1;
            v1.SetMP3File(ruta);
            EXPECT_TRUE(v1.HasID3v1Tag());
            titulo = v1.Title(), artista = v1.Artist(), album = v1.Album();
        } else {
            clsID3v2 v2;
            v2.SetMP3File(ruta);
            // clase[2] is the version digit, so v23 gives 3 and v24 gives 4.
            EXPECT_EQ(v2.TagVersion(), clase[2] - '0');
            titulo = v2.Title(), artista = v2.Artist(), album = v2.Album();
        }
        EXPECT_EQ(titulo, QString::fromUtf8("Título de prueba"));
        EXPECT_EQ(artista, "Artista");
        EXPECT_EQ(album, QString::fromUtf8("Álbum"));
    }
}

TEST_F(Mutagen, SuImagenYSuArtistaUTF16SobrevivenAUnCambioDeTitulo) {
    const QString ruta = Guardar("f.mp3", TramasSilencio(20));
    // Mode escribir with imagen makes mutagen write a picture and a UTF-16 artist; ő is outside
    // Latin-1, so it needs the wider encoding.
    EjecutarMutagen({"escribir", ruta, "imagen"});
    const auto antes = MarcosV23(Contenido(ruta));
    const auto lecturaAntes = MarcosMutagen(LeerConMutagen(ruta));

    clsID3v2 v2;
    v2.SetMP3File(ruta);
    v2.SetTitle(QString::fromUtf8("Después"));
    v2.Update();

    const auto despues = MarcosV23(Contenido(ruta));
    for (const char* id : {"APIC", "TPE1"}) {
        SCOPED_TRACE(id);
        // Finds a frame's raw bytes by id; equal bytes before and after show that Update, asked to
        // change only the title, copies the picture and artist frames unchanged.
        const auto busca = [&](const std::vector<MarcoID3>& marcos) {
            for (const MarcoID3& m : marcos)
                if (m.id == id) return m.contenido;
            return QByteArray("(missing)");
        };
        EXPECT_EQ(busca(despues), busca(antes));
    }
    const auto lectura = MarcosMutagen(LeerConMutagen(ruta));
    EXPECT_EQ(Textos(lectura.at("TIT2")), QStringList{QString::fromUtf8("Después")});
    EXPECT_EQ(Textos(lectura.at("TPE1")), QStringList{QString::fromUtf8("Artista ő")});
    // mutagen's decoded picture data must also match what it read before our write.
    EXPECT_EQ(lectura.at("APIC")["data"], lecturaAntes.at("APIC")["data"]);
}

TEST_F(Mutagen, LeeNuestraEtiquetaVersion1) {
    const QString ruta = Guardar("f.mp3", TramasSilencio(20));
    clsID3v1 v1;
    v1.SetMP3File(ruta);
    v1.SetTitle(QString::fromUtf8("Título"));
    v1.SetArtist("Artista");
    v1.SetAlbum("Album");
    v1.SetYear("2018");
    v1.SetTrack(5);
    v1.SetGenre(17);
    v1.Update();
    // Mode leer-v1 reads only the version 1 tag and reports its fields under version 2.4 ids, such
    // as TDRC for the year.
    const auto marcos = MarcosMutagen(QJsonDocument::fromJson(EjecutarMutagen({"leer-v1", ruta})).object());
    const std::pair<const char*, QString> esperados[] = {
        {"TIT2", QString::fromUtf8("Título")}, {"TPE1", "Artista"}, {"TALB", "Album"}, {"TDRC", "2018"}, {"TRCK", "5"}};
    for (const auto& [id, texto] : esperados) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(marcos.count(id));
        EXPECT_EQ(Textos(marcos.at(id)), QStringList{texto});
    }
    ASSERT_TRUE(marcos.count("TCON"));
    // The genre number 17 comes back in mutagen's genres list as the name Rock.
    EXPECT_EQ(Textos(marcos.at("TCON"), "genres"), QStringList{"Rock"});
}
