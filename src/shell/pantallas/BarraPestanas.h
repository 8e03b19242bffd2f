// The tab bar of the six main screens: the bar pctOpciones with one tab and one caption
// per main screen, laid out and painted by modFunciones::ConfigurarMenuPrincipal.
#pragma once

#include "shell/pantallas/Pantallas.h"

#include <QWidget>

class QLabel;

namespace modFunciones {

// Lays the tab bar of a main screen out and paints it: the controls are reached by name
// (pctOpciones, pctActualizacion/lblActualizacion ... pctVotoCERA/lblVotoCERA). The
// voters-abroad tab exists only when the database holds the table ELECTORES.
void ConfigurarMenuPrincipal(QWidget* frm);

}  // namespace modFunciones

class BarraPestanas : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnchoPestana = 103;
    static constexpr int kAltoPestana = 24;
    static constexpr int kSeparacion = 10;
    // The tabs' top inside the bar: room for the glow above them.
    static constexpr int kArribaPestanas = 10;

    // propia: the main screen that carries the bar. In consultation mode the board-records
    // and administration tabs are hidden.
    BarraPestanas(Pantallas::Pantalla propia, QWidget* pantalla);

    QWidget* Pestana(Pantallas::Pantalla p) const;
    QLabel* Titulo(Pantallas::Pantalla p) const;

    // Lays the bar out (ConfigurarMenuPrincipal on the bar's screen), then fills the screen's
    // own tab with the tab colour and writes its caption in white.
    void Configurar();

    // Shows the target screen and unloads the screen that carries the bar.
    static void IrAPantalla(QWidget* actual, Pantallas::Pantalla destino);

signals:
    // A click on another screen's tab; the screen decides whether to go (IrAPantalla).
    void pestanaPulsada(Pantallas::Pantalla destino);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Pantallas::Pantalla propia_;
};
