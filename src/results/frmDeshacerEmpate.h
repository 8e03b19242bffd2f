// The tie screen: gives the last seat of a constituency to the candidature that holds it or to
// one of up to four candidatures whose quotients tie with it. The caller sets the two public
// values before showing it.
#pragma once

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;

class frmDeshacerEmpate : public QDialog {
    Q_OBJECT
public:
    // Province and constituency of the quotients to rewrite; they keep their values between openings.
    static int nCodProDE;
    static int nDisEleDE;

    // Builds the options from the quotients of nDisEleDE (election nTipEleSel).
    explicit frmDeshacerEmpate(QWidget* parent = nullptr);

    QWidget* pctDeshacerEmpate;
    QLabel* lblTitulo;
    QLabel* lblSubTitulo;
    QWidget* Picture1;
    // Element 0 is the hidden template; 1 the holder of the seat, 2 to 5 the tied candidatures.
    // Each option's tag is "CODPAR-IDCOCIENTE" ("0012-003").
    std::vector<QRadioButton*> optSiglas;
    QPushButton* btnCancelar;
    QPushButton* btnAceptar;

    void btnAceptar_Click();
    void btnCancelar_Click() { reject(); }

private:
    void CrearOpciones();
    void PonerTextosIdioma();
};
