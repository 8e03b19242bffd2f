// The election/constituency line of the screens that work on one election and constituency:
// between two rules, the election's name with its chooser button at the left and the
// constituency with its button at the right.
#pragma once

class QLabel;
class QPushButton;
class QString;
class QWidget;

struct LineaEleccion {
    QLabel* lblEleccion = nullptr;
    QPushButton* cmdEleccion = nullptr;
    QLabel* lblCircunscripcion = nullptr;
    QPushButton* cmdCircunscripcion = nullptr;
    QWidget* lnSup = nullptr;
    QWidget* lnInf = nullptr;

    // The line across the window under the banner, as the results and consultation screens
    // carry it.
    void CrearLineaEleccion(QWidget* frm);
    // The constituency in hand ("Circunscripción: SEVILLA"), or the words for all of them; the
    // line placed again.
    void PonerCircunscripcion();
    // The constituency's title ends 10 pixels before its button; the election's button stands
    // 10 pixels after its title.
    void ColocarLineaEleccion();
    // A board with one election or one constituency has no chooser for it, and with both no
    // rules either.
    void OcultarSelectoresUnicos();
};
