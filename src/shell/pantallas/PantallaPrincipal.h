// The frame every main screen carries: the window (fixed size, centred, without the system's
// buttons, the title text as its caption), the region's banner, the board header, the tab bar
// to the other main screens, the language switch, the exit and minimise pictures and the
// mouse-over highlighting of all of these.
//
// How a main screen carries it:
//   1. Derive from PantallaPrincipal, passing the screen's Marco (Marco::Consulta() ...: its own
//      tab, the tabs refused while a total is not summed, the labels that never turn bold, the
//      kind of exit).
//   2. In the design, call CrearMarco() with the window's size and the frame's places.
//   3. In the load, call CargarBanner() before any picture box copies what lies under it, and
//      CargarMarco() once the screen's own controls are filled.
//   4. Override AplicarTextosIdioma() to re-caption the screen in nIdioma (the language switch
//      calls it; tab captions and the board header are the frame's), FijarOcupado() when the
//      screen has a busy flag that silences its handlers, HayCambiosPendientes() when typed,
//      unsaved figures change the exit question, and GrabarAntesDeSalir() when leaving stores
//      what was typed.
//   5. Pass the events the screen does not handle on to PantallaPrincipal::event, eventFilter
//      and mouseMoveEvent.
// The tabs open the screens registered in Pantallas (main.cpp): the target is shown, then this
// screen is closed; nothing is asked on the way.
// While a job of the screen runs (the screen disabled under it, or a TrabajoEnPantalla held), the
// frame takes no request of the user: the window manager's close, the exit and minimise
// pictures, the language switch and the tabs do nothing, so that no screen closes under its own
// handler; and the program's application object drops the clicks and keys given to the screen,
// as it does from the click or key that starts any handler of the screen until that handler returns.
#pragma once

#include "shell/pantallas/Cabecera.h"
#include "shell/pantallas/Pantallas.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class BarraPestanas;
class QLabel;

// What differs from one main screen's frame to another's.
struct Marco {
    // A tab refused while some total is not summed, and the icon of its refusal.
    struct Rechazo {
        Pantallas::Pantalla pestana;
        int icono;
    };
    enum class Salida {
        Preguntar,         // asks 233 / 234 (235-237 with pending figures), then closes
        VolverAlSelector,  // shows the province chooser, then closes, without a question
    };

    // The screen's own tab; none: the screen has no tab bar.
    std::optional<Pantallas::Pantalla> propia;
    std::vector<Rechazo> rechazadas;
    // Tab labels that stay in normal weight under the mouse (the own tab's always does).
    std::vector<Pantallas::Pantalla> sinNegrita;
    // In consultation mode the bar ends this many pixels after the board-records tab's place.
    int nFinBarraConsulta = 10;
    Salida salida = Salida::Preguntar;
    // Trace line written once the screen is left; empty: none.
    QString sTrazaSalida;
    bool bResaltarSalir = true;
    // The mouse over the form resets the tab labels and both pictures.
    bool bQuitarResaltadoAlPasar = true;
    // The board header (lblNombreJunta, lblTipoDatos) follows the language.
    bool bCabecera = true;

    static Marco Resultados();
    static Marco Consulta();
    static Marco VotoCERA();
    static Marco TotalComunidad();
    static Marco Informes();
    static Marco Actas();
    static Marco Administracion();
};

// Places of the frame's controls, in twips of the window.
struct SitiosMarco {
    QPoint barra{1500, 0};
    QPoint salir{15000, 0};
    QPoint minimizar{14625, 0};
    QRect idioma{13050, 60, 1275, 225};

    // The tab bar under the banner, right of the data-kind box, with the language switch at its
    // end (administration, board records, reports).
    static SitiosMarco BajoElBanner() {
        SitiosMarco s;
        s.barra = QPoint(2205, 1425);
        s.minimizar = QPoint(14685, 0);
        s.idioma = QRect(13875, 1425, 1275, 210);
        return s;
    }
};

class PantallaPrincipal : public QWidget, public CabeceraJunta {
    Q_OBJECT
public:
    explicit PantallaPrincipal(Marco marco, QWidget* parent = nullptr);

    const Marco& DameMarco() const { return marco_; }
    // A job of this screen is under way: the screen is disabled, or a TrabajoEnPantalla is held.
    bool EnTrabajo() const { return !isEnabled() || nTrabajos_ > 0; }

    BarraPestanas* pctOpciones = nullptr;  // null without a tab bar
    std::vector<QLabel*> lblIdioma;        // 0 "Castellano", 1 the co-official language
    QLabel* cmdSalir = nullptr;
    QLabel* cmdSalirActivo = nullptr;
    QLabel* cmdSalirDesactivo = nullptr;
    QLabel* cmdMinimizar = nullptr;
    QLabel* cmdMinimizarActivo = nullptr;
    QLabel* cmdMinimizarDesactivo = nullptr;

    // A click on another screen's tab: refused while a total is not summed when the frame says
    // so; otherwise the target is shown and this screen closed.
    void pestana_Click(Pantallas::Pantalla destino);
    // i 0 switches to Castellano, 1 to the co-official language.
    void lblIdioma_Click(int i);
    void cmdSalir_Click();
    void cmdMinimizar_Click();
    // Every tab label but the own tab's to normal weight, both pictures to their normal one.
    void QuitarResaltadoMenu();
    // Captions of the tabs and of the board header in the interface language.
    void PonerTextosMarco();

protected:
    void CrearMarco(QSize tamanoTwips, const SitiosMarco& sitios = {});
    void CargarBanner();
    void CargarMarco();
    // Enables or disables tabs, picture and label.
    void HabilitarPestanas(const std::vector<Pantallas::Pantalla>& pestanas, bool bHabilitar);

    virtual void AplicarTextosIdioma() {}
    virtual void FijarOcupado(bool) {}
    virtual bool HayCambiosPendientes() const { return false; }
    // The screen's own save as a tab or the exit leaves it, before anything else shows; false,
    // after the screen's message, keeps it open with what was typed.
    virtual bool GrabarAntesDeSalir() { return true; }
    // The exit's question (on a frame that goes back to the chooser, the chooser shown): true
    // when the screen may go.
    bool ConfirmarSalida();

    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void MostrarIdiomas();
    bool EnNegrita(Pantallas::Pantalla p) const;

    Marco marco_;
    int nTrabajos_ = 0;
    friend class TrabajoEnPantalla;
};

// Marks a job of the screen for as long as it lives: held from the top of the handler that starts
// the job, so that its questions and choosers are inside it too. A widget that is not a main
// screen is left alone.
class TrabajoEnPantalla {
public:
    explicit TrabajoEnPantalla(QWidget* pantalla);
    ~TrabajoEnPantalla();
    TrabajoEnPantalla(const TrabajoEnPantalla&) = delete;
    TrabajoEnPantalla& operator=(const TrabajoEnPantalla&) = delete;

private:
    QPointer<PantallaPrincipal> pantalla_;
};
