// The result-file loaders write the progress bar's Value after every record. This writes
// 200,000 values, rising from 0 to 100 % and letting the window paint every 1,000 writes,
// into the program's bar and into Qt's own progress bar, and prints both times (the best of
// five runs) and their ratio. Qt's bar hides its percentage text, which ours does not draw.
//   QT_QPA_PLATFORM=offscreen bench_barra
#include "Medir.h"
#include "graphics/XP_ProgressBar.h"

#include <QApplication>
#include <QProgressBar>

#include <cstdio>
#include <functional>

namespace {

constexpr int kEscrituras = 200000;

double Segundos(const std::function<void(int)>& escribir) {
    return medir::Mejor(5,
                        [&] {
                            for (int i = 0; i < kEscrituras; ++i) {
                                escribir(static_cast<int>(100LL * i / kEscrituras));
                                if (i % 1000 == 0) QApplication::processEvents();
                            }
                            QApplication::processEvents();
                        }) /
           1000;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.resize(420, 80);
    XP_ProgressBar propia(&ventana);
    propia.setGeometry(10, 10, 387, 23);
    QProgressBar qt(&ventana);
    qt.setGeometry(10, 45, 387, 23);
    qt.setTextVisible(false);
    ventana.show();
    QApplication::processEvents();

    const double tPropia = Segundos([&](int v) { propia.SetValue(v); });
    const double tQt = Segundos([&](int v) { qt.setValue(v); });
    std::printf("%d writes: XP_ProgressBar %.3f s, QProgressBar %.3f s, ratio %.2f\n", kEscrituras, tPropia, tQt,
                tPropia / tQt);
    return 0;
}
