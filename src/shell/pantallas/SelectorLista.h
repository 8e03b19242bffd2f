// The common frame of the two small choosers (election and constituency): a borderless
// modal dialog with one option per entry of a list, Aceptar and Cancelar, whose height
// follows the number of options.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QPushButton;
class QRadioButton;

class SelectorLista : public QDialog {
    Q_OBJECT
public:
    QWidget* pctDeshacerEmpate;
    QWidget* pctFondo;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;

    // Height of the dialog in twips, as laid out for its options.
    int AltoTwips() const { return altoTwips_; }

protected:
    // Design places in twips.
    struct Diseno {
        int anchoForm;
        QRect deshacer, fondo, plantilla, aceptar, cancelar;
        int margenFondo;      // below the last option, twips
        int margenBotonesPx;  // between the last slot and the buttons, pixels
        const char* nombreOpcion;
    };

    SelectorLista(const Diseno& d, QWidget* parent);

    // Loads options 1 to n with their captions and codes (the Tag); the one whose code
    // equals seleccion is selected. Element 0 of the array is the invisible template.
    void CargarOpciones(const std::vector<std::pair<QString, int>>& opciones, int seleccion);
    // Places the options one slot under the other, then sizes the dialog to them.
    void Dimensionar();
    // Code of the last selected option in index order; nothing when none is.
    bool CodigoElegido(int& codigo) const;

    std::vector<QRadioButton*> opciones_;

private:
    Diseno d_;
    int altoTwips_ = 0;
};
