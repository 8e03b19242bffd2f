#include "platform/Texto1252.h"

#include <gtest/gtest.h>

TEST(Texto1252, IdaYVueltaDeLosCaracteresDelJuego) {
    const QString texto = QString::fromUtf8("Añón €‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ ¡ÿ");
    auto bytes = platform::AWindows1252(texto);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->size(), texto.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes->at(1)), 0xF1);  // ñ
    EXPECT_EQ(static_cast<unsigned char>(bytes->at(5)), 0x80);  // €
    EXPECT_EQ(platform::DesdeWindows1252(*bytes), texto);
}

TEST(Texto1252, UnCaracterSinByteSeRechazaDiciendoDonde) {
    qsizetype pos = -1;
    EXPECT_FALSE(platform::AWindows1252(QString::fromUtf8("ab→c"), &pos).has_value());
    EXPECT_EQ(pos, 2);
}
