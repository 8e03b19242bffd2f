/*
 * Creates and fills a screen's header: the board-name label, the data-type label in its own box,
 * and two language links. ConfigurarCabecera finds the labels again by name and sets their text
 * and region colours in separate steps, each of which may fail on its own. CambiarIdioma switches
 * the message language and rolls back if loading the messages fails. MostrarIdiomas shows a link
 * only while its language is not the current one.
 */
#include "shell/pantallas/Cabecera.h"

#include "database/clsBaseDatos.h"
#include "shell/pantallas/Controles.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Textos.h"

#include <QLabel>

#include <exception>
#include <functional>

namespace {

// Colour value in the stored byte order, given to every header label when it is created.
constexpr int kGranate = 0x030366;

}  // namespace

// The box is written into the member pctTipoDatos through CrearTipoDatos' reference parameter.
void CabeceraJunta::CrearCabecera(QWidget* frm, const QRect& sitioNombre) {
    lblNombreJunta = modFunciones::CrearNombreJunta(frm, sitioNombre);
    lblTipoDatos = modFunciones::CrearTipoDatos(frm, pctTipoDatos);
}

namespace modFunciones {

QLabel* CrearNombreJunta(QWidget* frm, const QRect& sitio) {
    using namespace controles;
    return Etiqueta(frm, QStringLiteral("lblNombreJunta"), sitio, Arial(15.75), kGranate, Qt::AlignCenter);
}

QLabel* CrearTipoDatos(QWidget* frm, QWidget*& pctTipoDatos, int alto) {
    using namespace controles;
    // pctTipoDatos is an out parameter. The new box is written there before the label is made to
    // fill it whole.
    pctTipoDatos = Caja(frm, QStringLiteral("pctTipoDatos"), RectTwips(-75, 1425, 2460, alto));
    return Etiqueta(pctTipoDatos, QStringLiteral("lblTipoDatos"), QRect(QPoint(0, 0), pctTipoDatos->size()),
                    Arial(9, true), kGranate, Qt::AlignCenter);
}

namespace {

void ColorDeTexto(QLabel* etiqueta, int bgr) {
    QPalette p = etiqueta->palette();
    p.setColor(QPalette::WindowText, ColorQt(bgr));
    etiqueta->setPalette(p);
}

// Each step runs on its own: a failing one is skipped.
void Paso(const std::function<void()>& paso) {
    try {
        paso();
    } catch (const std::exception&) {}
}

}  // namespace

void ConfigurarCabecera(QWidget* frm) {
    // A null frm does nothing. Missing labels or a missing database object only skip the steps
    // that need them.
    if (!frm) return;
    const EstadoAplicacion& a = App();
    QLabel* junta = frm->findChild<QLabel*>(QStringLiteral("lblNombreJunta"));
    QLabel* tipo = frm->findChild<QLabel*>(QStringLiteral("lblTipoDatos"));
    const clsBaseDatos* bd = a.oBaseDatos.get();

    Paso([&] {
        if (junta && bd) {
            if (a.bSoloConsulta) junta->clear();
            junta->setText(DameTextoNombreJunta());
        }
    });
    Paso([&] {
        if (tipo) tipo->setText(DameNombreTipoDato(a.sTipoDato));
    });
    Paso([&] {
        if (!junta || !bd) return;
        // Region 6 hides the board name, and some regions get fixed colours. Region 5 turns white
        // only for election type 6 and otherwise keeps its current colour. Every other region
        // takes the principal colour.
        switch (bd->Comunidad) {
            case 6: junta->setVisible(false); break;
            case 2:
            case 7:
            case 17: ColorDeTexto(junta, RGB(0, 0, 0)); break;
            case 3:
            case 10:
            case 14:
            case 15:
            case 18:
            case 19: ColorDeTexto(junta, RGB(255, 255, 255)); break;
            case 13: ColorDeTexto(junta, RGB(255, 0, 0)); break;
            case 5:
                if (a.nTipEleSel == 6) ColorDeTexto(junta, RGB(255, 255, 255));
                break;
            default: ColorDeTexto(junta, a.nColorPrincipal); break;
        }
    });
    Paso([&] {
        if (tipo) ColorDeTexto(tipo, a.nColorPrincipal);
    });
}

std::vector<QLabel*> CrearIdiomas(QWidget* frm, const QRect& sitio) {
    using namespace controles;
    // Both labels share the same rectangle and start hidden. Their clicks go to frm's event
    // filter, and only the first gets a caption here.
    std::vector<QLabel*> lblIdioma;
    for (int i = 0; i < 2; ++i) {
        QLabel* l = Etiqueta(frm, NombreElemento("lblIdioma", i), sitio, Verdana(8.25, false, true), kGranate,
                             Qt::AlignRight | Qt::AlignVCenter);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(frm);
        l->hide();
        lblIdioma.push_back(l);
    }
    lblIdioma[0]->setText(QStringLiteral("Castellano"));
    return lblIdioma;
}

bool CambiarIdioma(int i) {
    EstadoAplicacion& a = App();
    const int nIdiomaAnterior = a.nIdioma;
    // The old language and the whole message table are copied first, so a non-zero result from
    // CargarMensajes restores both and returns false.
    const auto aMensajesAnteriores = a.aMensajes;
    // Index 0 selects language 1; any other index selects the regional language.
    a.nIdioma = i == 0 ? 1 : a.nIdiomaRegional;
    if (a.oBaseDatos->CargarMensajes() != 0) {
        a.nIdioma = nIdiomaAnterior;
        a.aMensajes = aMensajesAnteriores;
        return false;
    }
    return true;
}

void MostrarIdiomas(const std::vector<QLabel*>& lblIdioma) {
    const EstadoAplicacion& a = App();
    // Expects the two labels from CrearIdiomas. Each is visible only on a bilingual board and only
    // while its language is not the current one.
    lblIdioma[0]->setVisible(a.bBilingue && a.nIdioma != 1);
    lblIdioma[1]->setVisible(a.bBilingue && a.nIdioma != a.nIdiomaRegional);
}

}  // namespace modFunciones
