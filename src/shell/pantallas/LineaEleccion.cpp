/*
 * Builds and maintains the election/constituency line that sits between two rules under the
 * banner. CrearLineaEleccion places its six widgets at fixed twip positions. PonerCircunscripcion
 * and ColocarLineaEleccion then caption the widgets and shift them to fit their text.
 * OcultarSelectoresUnicos hides whatever has nothing to choose from. Each method reads the shared
 * state from App().
 */
#include "shell/pantallas/LineaEleccion.h"

#include "database/clsBaseDatos.h"
#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Paneles.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Textos.h"

#include <QLabel>
#include <QPushButton>

using namespace controles;

void LineaEleccion::CrearLineaEleccion(QWidget* frm) {
    using paneles::kAzulTexto;
    // Both rules are given a 15-twip height but come out one pixel high, because paneles::Linea
    // resizes them. The labels, at y 1455 and 360 twips high, fall between the rules at 1395 and
    // 1860.
    lnSup = paneles::Linea(frm, QStringLiteral("lnSup"), RectTwips(2460, 1395, 12630, 15), kAzulTexto);
    lnInf = paneles::Linea(frm, QStringLiteral("lnInf"), RectTwips(2460, 1860, 12630, 15), kAzulTexto);
    lblEleccion = Etiqueta(frm, "lblEleccion", RectTwips(2550, 1455, 6000, 360), Arial(9.75, true), kAzulTexto);
    cmdEleccion = BotonGris(frm, QStringLiteral("cmdEleccion"), QStringLiteral("▼"), RectTwips(8700, 1470, 330, 330),
                            Arial(8.25));
    lblCircunscripcion =
        Etiqueta(frm, "lblCircunscripcion", RectTwips(10000, 1455, 4500, 360), Arial(9.75, true), kAzulTexto);
    cmdCircunscripcion = BotonGris(frm, QStringLiteral("cmdCircunscripcion"), QStringLiteral("▼"),
                                   RectTwips(14700, 1470, 330, 330), Arial(8.25));
}

void LineaEleccion::PonerCircunscripcion() {
    const EstadoAplicacion& a = App();
    // The constituency's name shows when there is at most one constituency or a specific one is
    // chosen (nDisEleSel not 0). Message 713 shows only when there are several and nDisEleSel is
    // 0.
    if (a.aCircunscripciones.size() <= 1 || a.nDisEleSel != 0)
        lblCircunscripcion->setText(
            Msg(714) + QLatin1Char(' ') +
            a.oBaseDatos->DameNombreCircunscripcion(a.nTipEleSel, a.nDisEleSel).trimmed().toUpper());
    else
        lblCircunscripcion->setText(Msg(713));
    // The new caption changes the label's width, so the line is placed again right after it.
    ColocarLineaEleccion();
}

void LineaEleccion::ColocarLineaEleccion() {
    lblCircunscripcion->adjustSize();
    // The constituency label is right-aligned against its button. For example, a button at x 980
    // and a label 200 pixels wide after adjustSize put the label at 980 - 200 - 10 = 770.
    lblCircunscripcion->move(cmdCircunscripcion->x() - lblCircunscripcion->width() - 10, lblCircunscripcion->y());
    lblEleccion->adjustSize();
    // The election's label keeps its x position, and its button follows the label's new width.
    cmdEleccion->move(lblEleccion->x() + lblEleccion->width() + 10, cmdEleccion->y());
}

void LineaEleccion::OcultarSelectoresUnicos() {
    const EstadoAplicacion& a = App();
    // Only a list of exactly one hides its chooser; an empty list hides nothing.
    if (a.aElecciones.size() == 1) {
        lblEleccion->hide();
        cmdEleccion->hide();
    }
    if (a.aCircunscripciones.size() == 1) {
        lblCircunscripcion->hide();
        cmdCircunscripcion->hide();
    }
    // The rules go only when both choosers are hidden.
    if (a.aElecciones.size() == 1 && a.aCircunscripciones.size() == 1) {
        lnSup->hide();
        lnInf->hide();
    }
}
