#include "platform/Texto1252.h"

namespace platform {

namespace {
// Code points of the bytes 0x80 to 0x9F; 0 marks the five bytes Windows-1252 leaves undefined,
// which decode as the C1 control of the same value.
constexpr char16_t kAlto[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QString DesdeWindows1252(const char* datos, qsizetype n) {
    QString r(n, Qt::Uninitialized);
    QChar* out = r.data();
    for (qsizetype i = 0; i < n; ++i) {
        auto b = static_cast<unsigned char>(datos[i]);
        char16_t c = b;
        if (b >= 0x80 && b < 0xA0 && kAlto[b - 0x80]) c = kAlto[b - 0x80];
        out[i] = QChar(c);
    }
    return r;
}

QString DesdeWindows1252(const QByteArray& bytes) { return DesdeWindows1252(bytes.constData(), bytes.size()); }

int ByteWindows1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] == c) return 0x80 + i;
    if (c >= 0x80 && c < 0xA0 && !kAlto[c - 0x80]) return c;
    return -1;
}

std::optional<QByteArray> AWindows1252(const QString& texto, qsizetype* posicionError) {
    QByteArray r(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        int b = ByteWindows1252(texto[i].unicode());
        if (b < 0) {
            if (posicionError) *posicionError = i;
            return std::nullopt;
        }
        r[i] = static_cast<char>(b);
    }
    return r;
}

}  // namespace platform
