// Writes an MP3 file of silent frames with the tags asked for, or a folder of seeds for
// the tag fuzz target.
//   generar_mp3 <fichero> [--tramas N] [--v2 2|3|4] [--marco ID=TEXTO]... [--relleno N]
//               [--v1 TITULO,ARTISTA,ALBUM,AÑO,COMENTARIO,PISTA,GENERO]
//   generar_mp3 --semillas <carpeta>
#include "GeneradorMp3.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <exception>

using namespace generador_mp3;

namespace {

// Writes five seeds, each holding the same four silent frames: a 2.2 tag with padding; a 2.3 tag
// with padding and an ID3v1 tag after the audio; a 2.4 tag with a 200-character title; a 2.3 tag
// mixing binary frames with a text frame in encoding 1; and audio with only an ID3v1 tag.
void Semillas(const QString& carpeta) {
    QDir().mkpath(carpeta);
    const QByteArray audio = TramasSilencio(4);
    // Byte arrays with embedded zeros are built with an explicit length, since from a bare literal
    // QByteArray would stop at the first zero.
    const std::vector<MarcoID3> texto = {{"TIT2", TextoLatin1("Title")},
                                         {"TPE1", TextoLatin1("Artist")},
                                         {"TCON", TextoLatin1("(17)Rock")},
                                         {"COMM", QByteArray("\0eng\0comment", 12)}};
    const QByteArray v1 = EtiquetaID3v1("Title", "Artist", "Album", "2018", "Comment", 3, 17);
    Guardar(carpeta + "/v22.mp3", EtiquetaID3v2(2,
                                                {{"TT2", TextoLatin1("Title")},
                                                 {"TP1", TextoLatin1("Artist")},
                                                 {"PIC", QByteArray("\0PNG\3\0\x89PNG", 10)}},
                                                16) +
                                      audio);
    Guardar(carpeta + "/v23.mp3", EtiquetaID3v2(3, texto, 64) + audio + v1);
    Guardar(carpeta + "/v24.mp3",
            EtiquetaID3v2(4, {{"TIT2", TextoLatin1(QString(200, 'x'))}, {"TPE1", QByteArray("\3Artist", 7)}}) + audio);
    // The last literal is split after \xFE because a hex escape keeps reading hex digits and would
    // swallow the A; the pieces join at compile time into the 7 bytes given.
    Guardar(carpeta + "/binario.mp3", EtiquetaID3v2(3, {{"APIC", QByteArray("\0image/png\0\3\0\x89PNG\r\n", 18)},
                                                        {"PCNT", QByteArray("\0\0\0\x2A", 4)},
                                                        {"TPE1", QByteArray("\1\xFF\xFE"
                                                                            "A\0r\0",
                                                                            7)}}) +
                                          audio);
    Guardar(carpeta + "/v1.mp3", audio + v1);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    try {
        if (args.size() == 3 && args[1] == "--semillas") {
            Semillas(args[2]);
            return 0;
        }
        // After the file name the options come in pairs, so the argument count, program included,
        // must be even: generar_mp3 a.mp3 --v2 3 has four.
        if (args.size() < 2 || args[1].startsWith("--") || args.size() % 2 != 0) {
            std::fprintf(stderr,
                         "uso: generar_mp3 <fichero> [--tramas N] [--v2 2|3|4] [--marco ID=TEXTO]... "
                         "[--relleno N] [--v1 TITULO,ARTISTA,ALBUM,AÑO,COMENTARIO,PISTA,GENERO]\n"
                         "     generar_mp3 --semillas <carpeta>\n");
            return 2;
        }
        // Version 0 means no ID3v2 tag, so --marco and --relleno only take effect together with a
        // nonzero --v2.
        int tramas = 10, version = 0, relleno = 0;
        std::vector<MarcoID3> marcos;
        QByteArray v1;
        // A repeated option overwrites the earlier value, except --marco, which adds one frame
        // each time in the order given.
        for (int i = 2; i + 1 < args.size(); i += 2) {
            const QString& opcion = args[i];
            const QString& valor = args[i + 1];
            if (opcion == "--tramas") {
                tramas = valor.toInt();
            } else if (opcion == "--v2") {
                version = valor.toInt();
            } else if (opcion == "--relleno") {
                relleno = valor.toInt();
            } else if (opcion == "--marco") {
                // The frame id is the part before the first '=', the text everything after it.
                const qsizetype igual = valor.indexOf('=');
                marcos.push_back({valor.left(igual).toLatin1(), TextoLatin1(valor.mid(igual + 1))});
            } else if (opcion == "--v1") {
                const QStringList c = valor.split(',');
                // PISTA and GENERO are cut to one byte, so 300 becomes 44; no field can contain a
                // comma, since commas separate them.
                if (c.size() != 7) throw std::runtime_error("--v1 needs seven fields");
                v1 = EtiquetaID3v1(c[0].toLatin1(), c[1].toLatin1(), c[2].toLatin1(), c[3].toLatin1(), c[4].toLatin1(),
                                   static_cast<uint8_t>(c[5].toInt()), static_cast<uint8_t>(c[6].toInt()));
            } else {
                throw std::runtime_error("unknown option " + opcion.toStdString());
            }
        }
        // The ID3v1 tag goes after the frames and the ID3v2 tag before them.
        QByteArray datos = TramasSilencio(tramas) + v1;
        if (version) datos.prepend(EtiquetaID3v2(version, marcos, relleno));
        Guardar(args[1], datos);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
