#include "graphics/GraficosDatos.h"

#include "platform/Costuras.h"
#include "platform/Printer.h"
#include "shell/servicios/Colores.h"

namespace {

std::function<std::unique_ptr<GraficosDatos>()>& Fabrica() {
    static std::function<std::unique_ptr<GraficosDatos>()> fabrica;
    static const bool registrada = (platform::RegistrarCostura([] { fabrica = {}; }), true);
    (void)registrada;
    return fabrica;
}

// The colour of each of the first twelve places, and its grey for printers without colour.
constexpr int kColores[12] = {RGB(220, 30, 40),  RGB(30, 90, 200),   RGB(40, 160, 60),  RGB(250, 180, 0),
                              RGB(130, 60, 170), RGB(0, 170, 190),   RGB(240, 110, 20), RGB(120, 80, 40),
                              RGB(230, 90, 160), RGB(110, 110, 110), RGB(160, 200, 40), RGB(20, 40, 110)};
constexpr int kGrises[12] = {RGB(40, 40, 40), RGB(90, 90, 90),    RGB(140, 140, 140), RGB(190, 190, 190),
                             RGB(65, 65, 65), RGB(115, 115, 115), RGB(165, 165, 165), RGB(215, 215, 215),
                             RGB(20, 20, 20), RGB(100, 100, 100), RGB(150, 150, 150), RGB(200, 200, 200)};

}  // namespace

GraficosDatos::GraficosDatos() : titulo_(QStringLiteral("Asignación de Diputados")) {}

GraficosDatos::~GraficosDatos() = default;

std::unique_ptr<GraficosDatos> GraficosDatos::Crear() {
    if (Fabrica()) return Fabrica()();
    return std::make_unique<GraficosDatos>();
}

void GraficosDatos::FijarFabrica(std::function<std::unique_ptr<GraficosDatos>()> fabrica) {
    Fabrica() = std::move(fabrica);
}

void GraficosDatos::InicializaGrafico(platform::DrawingTarget* destino, int x1, int y1, int x2, int y2, int) {
    destino_ = destino;
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
}

int GraficosDatos::AñadidoDato(const QString& nombre, const QString&, double valor, int& color) {
    if (porciones_.size() >= kMaximoPorciones) return 1;
    const size_t sitio = porciones_.size();
    if (sitio < 12) {
        const auto* impresora = dynamic_cast<const platform::Printer*>(destino_);
        color = impresora && !impresora->ColourDevice() ? kGrises[sitio] : kColores[sitio];
    }
    porciones_.push_back({nombre, valor, color});
    total_ += valor;
    return 0;
}

void GraficosDatos::PintaPorciones(bool) {}
