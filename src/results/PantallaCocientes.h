// What the quotient screen and the quotient table by candidature share: a borderless modal
// window over the results screen with the board header, the language switch, the title and
// the header figures of the constituency (or municipality) they show.
#pragma once

#include "shell/pantallas/Cabecera.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;

class PantallaCocientes : public QDialog, public CabeceraJunta {
    Q_OBJECT
public:
    std::vector<QLabel*> lblIdioma;  // 0 "Castellano", 1 the regional language
    QLabel* lblTitulo;
    QLabel* lblCircunscripcion;
    QLabel* lblCodCir;
    QLabel* lblNomCir;
    QLabel* lblExclusion;
    QLabel* lblPorExc;
    QLabel* lblVotosValidos;
    QLabel* lblVotVal;
    QLabel* lblVotosMinimos;
    QLabel* lblVotMin;
    QWidget* pctFondo;

    // The screen's keys; municipality 0 for a constituency, constituency 0 for the province.
    int nTipEle = 0;
    int nCodMun = 0;
    int nDisEle = 0;
    bool bCargando = false;
    float nPorcentajeExclusion = 0;
    int nVotosValidos = 0;
    int nVotosMinimos = 0;

    // Loads the screen for the keys, then shows it modally until the user leaves it.
    void CargaCoeficientes(int nTipEleCoc, int nCodMunCoc, int nDisEleCoc);
    // The load alone (the screen is not shown).
    void Cargar(int nTipEleCoc, int nCodMunCoc, int nDisEleCoc);

    void lblIdioma_Click(int i);

protected:
    explicit PantallaCocientes(const char* nombre, QWidget* parent);
    // The header figures and names of the keys. A constituency or municipality without its
    // totals row shows zeros.
    void CargarCabecera();
    // The language labels as the current language leaves them.
    void MostrarIdiomas();
    // The captions of the header shared by both screens; the colon after the three figures'
    // captions is the screen's choice.
    void PonerTextosCabecera(bool bDosPuntos);
    virtual void PonerTextosIdioma() = 0;
    // Prints with the screen disabled under the hourglass, then hands the focus to foco.
    void Imprimir(const std::function<void()>& imprimir, QWidget* foco);
    // Reads and draws the screen for the keys set.
    virtual void CargarPantalla() = 0;
    bool eventFilter(QObject* o, QEvent* e) override;
};
