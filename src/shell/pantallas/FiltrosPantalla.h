// Services over the widgets of the screens: searches in list boxes (item data is the
// Qt::UserRole value of an item), the kept polling station, the check of the consultation
// criteria and the key filters of text boxes.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

namespace modFunciones {

// First item from nInicio whose first characters are the text, ignoring case; -1 when none.
int BuscarPrefijoEnLista(const QString& sTexto, const QListWidget& lista, int nInicio);
// First item whose item data is nValor; -1 when none.
int BuscarItemData(const QListWidget& lista, int nValor);
// First item whose text is sTexto exactly; 0 (the first row) when none.
int BuscarTextoEnLista(const QListWidget& lista, const QString& sTexto);

// Keeps the selection of the results screen's lists in the globals of the kept polling
// station. nNivel: 0 polling station, 1 municipality, 2 constituency, 3 province.
void LeerMesaSeleccionada(const QListWidget& lstMunicipios, const QListWidget& lstMesas, int nNivel);

// The criteria controls of the consultation screen, by their control index.
struct ControlesConsulta {
    const QComboBox* cmbSiglasP1 = nullptr;
    const QComboBox* cmbSiglasP2 = nullptr;
    QList<const QComboBox*> cmbOperador;      // 0 and 1: operators of the candidature rows
    QList<const QCheckBox*> chkVerValor;      // 0 and 1: show-value boxes of those rows
    QList<const QLineEdit*> txtDatosComunes;  // 0, 1 and 5 to 10: percentages
};
// True when the consultation may run; otherwise one message has been shown.
bool ValidarFiltrosConsulta(const ControlesConsulta& frm);

// Runs every character typed into the text box through the filter (FiltrarTeclaLetra,
// FiltrarTeclaNumerica): 0 drops the keystroke, another code replaces the character.
void AplicarFiltroTeclas(QWidget* txt, std::function<int(int)> filtro);

// The text box selects its whole text when the user brings the focus to it: at once from the
// keyboard, so that the keys typed after the one that brought the focus land on the selection
// in their order; from a click, once the click has placed the caret, unless a key came first
// or the drag selected a part.
void SeleccionarAlEntrar(QLineEdit* txt);

}  // namespace modFunciones
