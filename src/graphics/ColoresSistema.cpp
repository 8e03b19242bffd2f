#include "graphics/ColoresSistema.h"

#include "shell/servicios/Colores.h"

#include <QGuiApplication>
#include <QPalette>

namespace graficos {

namespace {

struct Rol {
    QPalette::ColorGroup grupo;
    QPalette::ColorRole rol;
};

// The palette role Qt fills from each system colour, by the colour's number.
constexpr Rol kRoles[] = {
    {QPalette::Active, QPalette::Button},             // 0 scroll bar
    {QPalette::Active, QPalette::Dark},               // 1 desktop
    {QPalette::Active, QPalette::Highlight},          // 2 active caption
    {QPalette::Inactive, QPalette::Highlight},        // 3 inactive caption
    {QPalette::Active, QPalette::Window},             // 4 menu
    {QPalette::Active, QPalette::Base},               // 5 window
    {QPalette::Active, QPalette::Shadow},             // 6 window frame
    {QPalette::Active, QPalette::WindowText},         // 7 menu text
    {QPalette::Active, QPalette::Text},               // 8 window text
    {QPalette::Active, QPalette::HighlightedText},    // 9 caption text
    {QPalette::Active, QPalette::Button},             // 10 active border
    {QPalette::Inactive, QPalette::Button},           // 11 inactive border
    {QPalette::Active, QPalette::Mid},                // 12 application workspace
    {QPalette::Active, QPalette::Highlight},          // 13 selection
    {QPalette::Active, QPalette::HighlightedText},    // 14 selected text
    {QPalette::Active, QPalette::Button},             // 15 button face
    {QPalette::Active, QPalette::Dark},               // 16 button shadow
    {QPalette::Disabled, QPalette::Text},             // 17 grey text
    {QPalette::Active, QPalette::ButtonText},         // 18 button text
    {QPalette::Inactive, QPalette::HighlightedText},  // 19 inactive caption text
    {QPalette::Active, QPalette::Light},              // 20 button highlight
    {QPalette::Active, QPalette::Shadow},             // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},           // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},        // 23 tooltip text
    {QPalette::Active, QPalette::ToolTipBase},        // 24 tooltip background
    {QPalette::Active, QPalette::NoRole},             // 25 not defined
    {QPalette::Active, QPalette::Link},               // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},          // 27 active caption gradient
    {QPalette::Inactive, QPalette::Highlight},        // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight},          // 29 highlighted menu item
    {QPalette::Active, QPalette::Window},             // 30 menu bar
};

}  // namespace

int32_t ValorColorSistema(int n) {
    if (n < 0 || n >= static_cast<int>(std::size(kRoles)) || kRoles[n].rol == QPalette::NoRole) return 0;
    const QPalette paleta = QGuiApplication::palette();
    return ColorBGR(paleta.color(kRoles[n].grupo, kRoles[n].rol));
}

int32_t TraducirColor(int32_t color) {
    if (color >= 0) return color;
    return ValorColorSistema(static_cast<int>(static_cast<uint32_t>(color) & 0x7FFFFFFFu));
}

}  // namespace graficos
