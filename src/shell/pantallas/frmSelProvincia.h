// The province chooser: the first screen when the board has several provinces or zones,
// or comarcas. It lists the provinces, the region entry when the database holds the
// region's totals, and the comarcas; a click sets the working territory, election and
// constituency, opens the results screen (or the regional totals) and unloads the chooser.
#pragma once

#include <QWidget>

#include <array>
#include <vector>

class QFrame;
class QLabel;

class frmSelProvincia : public QWidget {
    Q_OBJECT
public:
    explicit frmSelProvincia(QWidget* parent = nullptr);

    QLabel* cmdSalir;
    QLabel* cmdSalirActivo;
    QLabel* cmdSalirDesactivo;
    QWidget* pctTipoDatos;
    QLabel* lblTipoDatos;
    std::array<QLabel*, 2> lblIdioma{};
    QWidget* pctFondo;
    QLabel* lblTitulo;
    std::array<QFrame*, 2> Line4{};
    QWidget* pctProvincias;
    QLabel* lblTituloC;
    QWidget* pctComarcas;
    // Element 0 of each array is the invisible template.
    std::vector<QLabel*> lblProvincia;
    std::vector<QLabel*> lblComarca;

    // Index of the highlighted label of each array; 0 for none.
    int nProvinciaResaltada = 0;
    int nComarcaResaltada = 0;

    void lblProvincia_Click(int i);
    void lblComarca_Click(int i);
    void lblIdioma_Click(int i);
    void cmdSalir_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool event(QEvent* e) override;

private:
    // The exit's question: true when the chooser may go.
    bool ConfirmarSalida();
    void CargarTextos();
    void VisibilidadIdiomas();
    void CargarProvincias();
    void CargarComarcas();
    QLabel* CargarElemento(std::vector<QLabel*>& lista, const char* nombre, QWidget* caja);
    void ColocarElementos(const std::vector<QLabel*>& lista, QWidget* caja, int ultimo);
    void Resaltar(std::vector<QLabel*>& lista, int& resaltada, int i);
    void QuitarResaltado(std::vector<QLabel*>& lista, int& resaltada);
    void TomarAjustesJunta();
    void CargarListas();
    void AbrirPantallaElegida(bool bTotalComunidad, const QString& sNombre);
};
