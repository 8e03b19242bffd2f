// main() of the widget tests that need the program's own application object, with its last
// error boundary: on the offscreen platform, like main_gui.cpp.
#include "shell/pantallas/AplicacionEscrutinio.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    AplicacionEscrutinio app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
