// The collation of every text column, on UTF-8 bytes: case ignored, accents kept,
// accented letters beside their base, ñ after n. Plain code, no engine: the program's
// connections and the loadable extension for the engine's own tool both use it.
#pragma once

namespace platform {

// <0, 0 or >0 as a sorts before, with or after b.
int CompararUtf8(const unsigned char* a, int na, const unsigned char* b, int nb);

}  // namespace platform
