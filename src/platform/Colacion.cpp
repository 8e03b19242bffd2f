#include "platform/Colacion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// Decodes one UTF-8 code point; advances p. Invalid bytes read as themselves.
char32_t SiguienteCodigo(const unsigned char*& p, const unsigned char* fin) {
    unsigned char c = *p++;
    if (c < 0x80) return c;
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
    char32_t cp = c & (0x3F >> extra);
    for (int i = 0; i < extra && p < fin && (*p & 0xC0) == 0x80; ++i) cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

constexpr char32_t AMinuscula(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return c;
}

// Base letter of a lower-case Latin-1 letter, or 0 when it is not one.
constexpr char32_t LetraBase(char32_t c) {
    if (c >= 'a' && c <= 'z') return c;
    switch (c) {
        case 0xE0:
        case 0xE1:
        case 0xE2:
        case 0xE3:
        case 0xE4:
        case 0xE5:
        case 0xE6: return 'a';
        case 0xE7: return 'c';
        case 0xE8:
        case 0xE9:
        case 0xEA:
        case 0xEB: return 'e';
        case 0xEC:
        case 0xED:
        case 0xEE:
        case 0xEF: return 'i';
        case 0xF0: return 'd';
        case 0xF2:
        case 0xF3:
        case 0xF4:
        case 0xF5:
        case 0xF6:
        case 0xF8: return 'o';
        case 0xF9:
        case 0xFA:
        case 0xFB:
        case 0xFC: return 'u';
        case 0xFD:
        case 0xFF: return 'y';
        default: return 0;
    }
}

// Primary weight: punctuation and digits before letters, accents ignored, ñ right after n.
constexpr uint32_t PesoPrimario(char32_t minuscula) {
    constexpr uint32_t kLetras = 0x1000;
    if (minuscula == 0xF1) return kLetras + ('n' - 'a') * 4 + 2;
    char32_t base = LetraBase(minuscula);
    if (base) return kLetras + (base - 'a') * 4;
    if (minuscula < kLetras) return minuscula;
    return minuscula + 0x10000;
}

// Primary weights of the ASCII characters. For them equal weights mean the same lower-case
// character, so an ASCII prefix decides both passes at once.
constexpr std::array<uint32_t, 0x80> kPesosAscii = [] {
    std::array<uint32_t, 0x80> t{};
    for (char32_t c = 0; c < 0x80; ++c) t[c] = PesoPrimario(AMinuscula(c));
    return t;
}();

int CompararDesde(const unsigned char* a, int na, const unsigned char* b, int nb) {
    // Pass 1: primary weights; pass 2: lower-case code points (accents decide, case never).
    for (int pasada = 0; pasada < 2; ++pasada) {
        const unsigned char* pa = a;
        const unsigned char* fa = a + na;
        const unsigned char* pb = b;
        const unsigned char* fb = b + nb;
        while (pa < fa && pb < fb) {
            char32_t ca = AMinuscula(SiguienteCodigo(pa, fa));
            char32_t cb = AMinuscula(SiguienteCodigo(pb, fb));
            uint32_t wa = pasada == 0 ? PesoPrimario(ca) : ca;
            uint32_t wb = pasada == 0 ? PesoPrimario(cb) : cb;
            if (wa != wb) return wa < wb ? -1 : 1;
        }
        if (pa < fa) return 1;
        if (pb < fb) return -1;
    }
    return 0;
}

}  // namespace

int CompararUtf8(const unsigned char* a, int na, const unsigned char* b, int nb) {
    // The same bytes are the same text (the keys of a join mostly are).
    if (na == nb && std::memcmp(a, b, static_cast<size_t>(na)) == 0) return 0;
    const int n = std::min(na, nb);
    int i = 0;
    for (; i < n && a[i] < 0x80 && b[i] < 0x80; ++i) {
        const uint32_t wa = kPesosAscii[a[i]], wb = kPesosAscii[b[i]];
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (i == n) return na == nb ? 0 : (na < nb ? -1 : 1);
    return CompararDesde(a + i, na - i, b + i, nb - i);
}

}  // namespace platform
