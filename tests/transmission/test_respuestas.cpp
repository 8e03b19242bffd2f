// Replies of the server read whole, their codes and errors, and the data-connection arguments.
#include "transmission/RespuestasFtp.h"

#include <gtest/gtest.h>

namespace {

using namespace transmision;

// Each case gives the length of the first complete reply at the start of the buffer, or 0 while it
// is still incomplete. A reply ends at a CRLF line that starts with its code and a space. "220-"
// opens a multiline reply that only "220 " closes, so "221 b" and " 230 no" do not close it.
// Lengths are counted in bytes: "220-Bienvenido\r\n" (16) plus "220 Listo\r\n" (11) gives 27. A
// line without a code, like "abc\r\n", counts as a whole reply of 5.
TEST(RespuestasFtp, UnaRespuestaSeLeeEnteraHastaSuUltimaLinea) {
    struct {
        const char* nombre;
        const char* buffer;
        qsizetype largo;
    } casos[] = {
        {"una_linea", "220 Listo\r\n", 11},
        {"sin_fin_de_linea", "220 Listo", 0},
        {"multilinea_a_medias", "220-Bienvenido\r\n", 0},
        {"multilinea_a_medias_sin_cr", "220-Bienvenido\r\n220 Listo", 0},
        {"multilinea_entera", "220-Bienvenido\r\n220 Listo\r\n", 27},
        {"multilinea_con_lineas_intermedias", "230-a\r\n 230 no\r\n230-b\r\n230 fin\r\n", 32},
        {"otro_codigo_no_cierra", "220-a\r\n221 b\r\n", 0},
        {"dos_respuestas_seguidas", "150 Abro\r\n226 Hecho\r\n", 10},
        {"codigo_solo", "226\r\n", 5},
        {"basura", "abc\r\nmas", 5},
        {"linea_vacia", "\r\n220 x\r\n", 2},
    };
    for (const auto& c : casos) EXPECT_EQ(LongitudRespuesta(QByteArray(c.buffer)), c.largo) << c.nombre;
}

TEST(RespuestasFtp, CodigoDeRespuesta) {
    EXPECT_EQ(GetResponseCode("226 Transfer complete\r\n"), 226);
    // Text shorter than three characters gives 0 rather than throwing; three characters that are
    // not all digits throw error 13.
    EXPECT_EQ(GetResponseCode("22"), 0);
    EXPECT_EQ(GetResponseCode(""), 0);
    for (const char* malo : {"abc\r\n", "22x", " 22"}) {
        try {
            GetResponseCode(malo);
            ADD_FAILURE() << malo;
        } catch (const ErrorFtp& e) {
            EXPECT_EQ(e.numero(), 13u);
        }
    }
}

TEST(RespuestasFtp, ErroresDeLasRespuestasRechazadas) {
    // 450 and 452 share error 46 but keep their own description texts.
    EXPECT_EQ(ErrorDeRespuesta(450), 46);
    EXPECT_EQ(ErrorDeRespuesta(452), 46);
    EXPECT_NE(DescripcionDeRespuesta(450), DescripcionDeRespuesta(452));
    EXPECT_EQ(ErrorDeRespuesta(530), 52);
    EXPECT_EQ(DescripcionDeRespuesta(530), QStringLiteral("Not logged in."));
    // A 331 maps to error 38 but sets no description.
    EXPECT_EQ(ErrorDeRespuesta(331), 38);
    EXPECT_TRUE(DescripcionDeRespuesta(331).isEmpty());  // keeps the description it had
    for (int positiva : {110, 125, 150, 200, 211, 220, 226, 227, 230, 250, 257, 999})
        EXPECT_EQ(ErrorDeRespuesta(positiva), -1);
    // Socket errors map the same way: 10054 to 7, 10048 to 0, and any code with no entry, such as
    // 13, to -1.
    EXPECT_EQ(ErrorDeSocket(10054), 7);
    EXPECT_EQ(ErrorDeSocket(10048), 0);
    EXPECT_EQ(ErrorDeSocket(13), -1);
}

TEST(RespuestasFtp, ArgumentosDePORTYPASV) {
    // The port is sent as its high and low bytes: 1100 = 4*256 + 76, so 4,76, and 1101 becomes
    // 4,77.
    EXPECT_EQ(TextoPORT(QStringLiteral("10.1.2.3"), 1100), QStringLiteral("10,1,2,3,4,76"));
    EXPECT_EQ(TextoPORT(QStringLiteral("10.1.2.3"), 1101), QStringLiteral("10,1,2,3,4,77"));
    const DireccionPasiva p = LeePASV("227 Entering Passive Mode (10,0,0,7,19,137).\r\n");
    EXPECT_EQ(p.direccion, QStringLiteral("10.0.0.7"));
    // The last two numbers rebuild the port: 19*256 + 137 = 5001.
    EXPECT_EQ(p.puerto, 5001);
    struct {
        const char* respuesta;
        // Missing or unmatched parentheses or too few numbers give 5, while a number that is not a
        // digit string, empty included, gives 13.
        uint32_t error;
    } malas[] = {
        {"227 Entering Passive Mode 10,0,0,7,19,137\r\n", 5},
        {"227 (10,0,0,7,19\r\n", 5},
        {"227 (10,0,0,7,19)\r\n", 5},
        {"227 (10,0,0,7,x,137)\r\n", 13},
        {"227 (10,0,0,7,,137)\r\n", 13},
    };
    for (const auto& m : malas) {
        try {
            LeePASV(m.respuesta);
            ADD_FAILURE() << m.respuesta;
        } catch (const ErrorFtp& e) {
            EXPECT_EQ(e.numero(), m.error) << m.respuesta;
        }
    }
}

}  // namespace
