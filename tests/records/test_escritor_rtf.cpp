#include "records/EscritorRtf.h"

#include "records/LectorRtf.h"

#include <gtest/gtest.h>

namespace {

const QByteArray kCabecera =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n\\pard\\plain\\f0\\fs18 ";

// Fails on any byte above 0x7E and on any control byte other than CR and LF.
bool SoloAscii(const QByteArray& b) {
    for (const char c : b)
        if (static_cast<unsigned char>(c) > 0x7E || (c < 0x20 && c != '\r' && c != '\n')) return false;
    return true;
}

TEST(EscritorRtf, CadaCaracterSeEscribeComoLoLeeUnProcesadorDeTextos) {
    struct Caso {
        const char* nombre;
        QString texto;
        QByteArray rtf;
    };
    const Caso casos[] = {
        {"ascii", "Mesa 1-001-A", "Mesa 1-001-A"},
        {"barra invertida", "a\\b", "a\\\\b"},
        {"llaves", "{x}", "\\{x\\}"},
        {"tabulador", "a\tb", "a\\tab b"},
        {"fin de párrafo", "a\nb", "a\\par\r\nb"},
        {"blanco tras un párrafo", "a\n b", "a\\par\r\n b"},
        {"letras españolas", QString::fromUtf8("ÑandúÇ"), "\\'d1and\\'fa\\'c7"},
        {"euro y comillas de Windows-1252", QString::fromUtf8("€“”"), "\\'80\\'93\\'94"},
        {"fuera de Windows-1252", QString::fromUtf8("Łódź"), "\\u321?\\'f3d\\u378?"},
        {"fuera del plano básico", QString::fromUtf8("😀"), "\\u-10179?\\u-8704?"},
        {"control", QString(QChar(1)), "\\'01"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QByteArray doc = rtf::Documento(c.texto, {}, 9);
        EXPECT_EQ(doc, kCabecera + c.rtf + "}");
        EXPECT_TRUE(SoloAscii(doc));
        const DocumentoRtf leido = LeerRtf(doc);
        ASSERT_TRUE(leido.valido) << leido.error.toStdString();
        EXPECT_TRUE(leido.desconocidas.isEmpty());
        EXPECT_EQ(leido.Lineas().join('\n'), c.texto);
    }
}

TEST(EscritorRtf, LaNegritaAbreYCierraSusTramos) {
    const QString texto = QStringLiteral("Hora: 10\nMesa");
    std::vector<bool> negrita(static_cast<size_t>(texto.size()), false);
    // In "Hora: 10\nMesa" the newline is position 8, so 0-3 is "Hora" and 9-12 "Mesa": bold opens
    // and closes once in each paragraph.
    for (int i : {0, 1, 2, 3, 9, 10, 11, 12}) negrita[static_cast<size_t>(i)] = true;
    const QByteArray doc = rtf::Documento(texto, negrita, 9);
    EXPECT_EQ(doc, kCabecera + "\\b Hora\\b0 : 10\\par\r\n\\b Mesa\\b0 }");

    const DocumentoRtf leido = LeerRtf(doc);
    ASSERT_TRUE(leido.valido);
    ASSERT_EQ(leido.parrafos.size(), 2u);
    EXPECT_EQ(leido.parrafos[0], (std::vector<TramoRtf>{{"Hora", true, 9}, {": 10", false, 9}}));
    EXPECT_EQ(leido.parrafos[1], (std::vector<TramoRtf>{{"Mesa", true, 9}}));
}

TEST(EscritorRtf, TamanoYFuente) {
    // One bold character at size 11, so the header carries \fs22's size through to the read run
    // and the given font replaces Arial.
    const QByteArray doc = rtf::Documento("x", {true}, 11, QStringLiteral("Verdana"));
    EXPECT_TRUE(doc.contains("{\\fonttbl{\\f0\\fswiss\\fcharset0 Verdana;}}"));
    const DocumentoRtf leido = LeerRtf(doc);
    ASSERT_TRUE(leido.valido);
    EXPECT_EQ(leido.parrafos.at(0), (std::vector<TramoRtf>{{"x", true, 11}}));
}

}  // namespace
