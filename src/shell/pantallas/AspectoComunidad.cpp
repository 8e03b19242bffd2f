/*
 * Chooses a region's look from a fixed table and writes it into the application state: tab,
 * principal and line colours, banner file and window title. AspectoDeComunidad maps the database's
 * region code to an entry. Region 5 is resolved apart, by whether data is loaded and by the
 * selected election type. AplicarAspectoComunidad then copies the chosen entry's fields.
 */
#include "database/clsBaseDatos.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Globales.h"
#include "shell/pantallas/modPrincipal.h"

namespace modPrincipal {

namespace {

// One region's look: three colours, the banner's file name, and an optional window title.
struct Aspecto {
    int pestana;
    int principal;  // also the secondary colour
    int lineas;
    const char* banner;
    const char* titulo;  // nullptr: the title stays as it was
};

// AspectoDeComunidad has no case for region 5 and would give kOtras for it.
// AplicarAspectoComunidad chooses between this entry and kCanariasCabildos instead.
const Aspecto kCanariasAutonomicas{RGB(1, 129, 202), RGB(1, 129, 202), RGB(1, 129, 202), "Banner_5_05.JPG",
                                   "Elecciones Autonómicas Canarias 2011"};
const Aspecto kCanariasCabildos{RGB(91, 44, 134), RGB(91, 44, 134), RGB(118, 91, 143), "Banner_6_05.JPG",
                                "Elecciones Cabildos Canarios 2011"};
// Used for every code without a case. Its null title leaves sTituloAplicacion unchanged.
const Aspecto kOtras{RGB(91, 44, 134), RGB(91, 44, 134), RGB(118, 91, 143), "Banner_6_05.JPG", nullptr};

// Function-local statics are built on the first call and live until exit, so the returned pointer
// stays valid and no entry is copied.
const Aspecto* AspectoDeComunidad(int comunidad) {
    static const Aspecto aragon{RGB(155, 170, 181), RGB(71, 71, 73), RGB(71, 71, 73), "Banner_5_02.JPG",
                                "Elecciones a Cortes de Aragón"};
    static const Aspecto asturias{RGB(20, 88, 161), RGB(20, 88, 161), RGB(20, 88, 161), "Banner_5_03.JPG",
                                  "Elecciones a Junta General del Principado de Asturias"};
    static const Aspecto baleares{RGB(136, 146, 173), RGB(33, 53, 119), RGB(132, 157, 192), "Banner_5_04.JPG",
                                  "Eleccions al Parlament de les Illes Balears"};
    static const Aspecto cantabria{RGB(153, 153, 153), RGB(153, 153, 153), RGB(153, 153, 153), "Banner_5_06.JPG",
                                   "Elecciones al Parlamento de Cantabria 2011"};
    static const Aspecto castillaMancha{RGB(1, 36, 126), RGB(103, 124, 177), RGB(103, 124, 177), "Banner_5_07.JPG",
                                        "Elecciones a Cortes de Castilla-La Mancha 2011"};
    static const Aspecto castillaLeon{RGB(128, 36, 85), RGB(128, 36, 85), RGB(128, 36, 85), "Banner_5_08.JPG",
                                      "Elecciones a Cortes de Castilla-León 2011"};
    // A null title, as in kOtras: with this region the application keeps the title it already had.
    static const Aspecto cataluna{RGB(224, 24, 1), RGB(224, 24, 1), RGB(224, 24, 1), "Banner_5_09.JPG", nullptr};
    static const Aspecto extremadura{RGB(222, 160, 99), RGB(222, 160, 99), RGB(222, 160, 99), "Banner_5_10.JPG",
                                     "Elecciones al Parlamento de Extremadura 2011"};
    static const Aspecto madrid{RGB(118, 136, 172), RGB(118, 136, 172), RGB(132, 157, 192), "Banner_5_12.JPG",
                                "Elecciones a la Asamblea de Madrid 2011"};
    static const Aspecto alava{RGB(0, 0, 0), RGB(0, 0, 0), RGB(253, 171, 1), "Banner_6_14.JPG",
                               "Elecciones 2011 Álava"};
    static const Aspecto murcia{RGB(253, 171, 1), RGB(253, 171, 1), RGB(253, 171, 1), "Banner_5_15.JPG",
                                "Elecciones a la Asamblea de la Región de Murcia 2011"};
    static const Aspecto valencia{RGB(118, 136, 172), RGB(118, 136, 172), RGB(132, 157, 192), "Banner_5_17.JPG",
                                  "Eleccions a Les Corts Valencianes 2011"};
    switch (comunidad) {
        case 2: return &aragon;
        case 3: return &asturias;
        case 4: return &baleares;
        case 6: return &cantabria;
        case 7: return &castillaMancha;
        case 8: return &castillaLeon;
        case 9: return &cataluna;
        case 10: return &extremadura;
        case 12: return &madrid;
        case 14: return &alava;
        case 15: return &murcia;
        case 17: return &valencia;
        // Any unlisted code, including 5, lands here.
        default: return &kOtras;
    }
}

}  // namespace

void AplicarAspectoComunidad() {
    EstadoAplicacion& a = App();
    // Dereferenced without a check, so the database object must exist before this is called.
    clsBaseDatos& bd = *a.oBaseDatos;
    const Aspecto* aspecto = AspectoDeComunidad(bd.Comunidad);
    // The Autonomicas look needs both loaded data and election type 5. With no data loaded, region
    // 5 always gets the Cabildos look, whatever the selection.
    if (bd.Comunidad == 5)
        aspecto = bd.HayDatosCargados() && a.nTipEleSel == 5 ? &kCanariasAutonomicas : &kCanariasCabildos;

    a.nColorPestana = aspecto->pestana;
    a.nColorPrincipal = aspecto->principal;
    a.nColorSecundario = aspecto->principal;
    // Button text and button colours are the same for every region.
    a.nColorTextoBoton = RGB(0, 0, 0);
    a.nColorBoton = RGB(224, 224, 224);
    a.nColorLineas = aspecto->lineas;
    // The banner always changes, while the title changes only when the entry carries one.
    a.sBannerComunidad = QString::fromUtf8(aspecto->banner);
    if (aspecto->titulo) a.sTituloAplicacion = QString::fromUtf8(aspecto->titulo);
}

}  // namespace modPrincipal
