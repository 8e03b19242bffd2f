// Small pieces the screens build themselves from: places in twips, fonts, colours,
// control arrays named "name(i)", the exit picture and the fixed top-level window.
#pragma once

#include <QComboBox>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace controles {

// A place designed in twips, in pixels.
QRect RectTwips(int izquierda, int arriba, int ancho, int alto);

QFont Letra(const QString& nombre, double puntos, bool negrita = false, bool subrayada = false);
inline QFont Arial(double puntos, bool negrita = false, bool subrayada = false) {
    return Letra(QStringLiteral("Arial"), puntos, negrita, subrayada);
}
inline QFont Verdana(double puntos, bool negrita = false, bool subrayada = false) {
    return Letra(QStringLiteral("Verdana"), puntos, negrita, subrayada);
}

// Colours are 0x00BBGGRR values.
void ColorTexto(QWidget* w, int bgr);
int ColorTextoDe(const QWidget* w);
// An opaque background of that colour.
void ColorFondo(QWidget* w, int bgr);
int ColorFondoDe(const QWidget* w);

// Name of element i of a control array: "lblProvincia(3)".
QString NombreElemento(const char* nombre, int i);

// The Tag of a control: a text it carries for its screen.
void FijarTag(QWidget* w, const QString& tag);
QString Tag(const QWidget* w);

QWidget* Caja(QWidget* padre, const QString& nombre, const QRect& sitio);
QLabel* Etiqueta(QWidget* padre, const QString& nombre, const QRect& sitio, const QFont& letra, int colorTexto,
                 Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter);
// A grey button (caption and face colours of the region's look). With the focus it clicks on
// Enter as on Space: the key's release clicks it, once for one press however long it is held.
QPushButton* BotonGris(QWidget* padre, const QString& nombre, const QString& titulo, const QRect& sitio,
                       const QFont& letra);
void ColoresBotonGris(QPushButton* b, int colorTexto, int colorBoton);

// A drop-down list whose shown entry, when wider than its box, ends in "…" and reads whole
// under the mouse (a candidature's acronym is never cut without a mark).
class ListaConMarca : public QComboBox {
public:
    explicit ListaConMarca(QWidget* padre);
    // The current entry as the box shows it.
    QString TextoMostrado() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int AnchoTexto() const;
    void PonerAyuda();
};

// A filled box drawn by the page-layout service into the picture box's persistent
// image; corners in centimetres, mapped as the layout state says (unscaled on screens).
void DibujarRecuadroEnCaja(QWidget* caja, float x1, float x2, float y1, float y2, int colorBorde, int colorRelleno);

// A picture of the program's resources: normal, or lit while the mouse is over it.
QPixmap ImagenBoton(const QString& recurso, bool activa);
// The exit picture and the minimise picture.
QPixmap ImagenSalir(bool activa);
QPixmap ImagenMinimizar(bool activa);
// A picture button: the label `nombre` at `sitio` showing the normal picture, and the hidden
// holders of its lit and normal pictures (`nombre` + "Activo" / "Desactivo"); the screen is
// the filter of its mouse events.
void CrearBotonImagen(QWidget* frm, const QString& nombre, const QRect& sitio, const QString& recurso, QLabel*& boton,
                      QLabel*& activo, QLabel*& desactivo);
// The exit picture cmdSalir at (izquierda, 0) and the hidden holders of its lit and normal
// pictures; the screen is the filter of its mouse events.
void CrearSalir(QWidget* frm, int izquierda, QLabel*& cmdSalir, QLabel*& cmdSalirActivo, QLabel*& cmdSalirDesactivo);

// The bell, for a key a box refuses; tests count the rings with FijarPitido.
void Pitar();
void FijarPitido(std::function<void()> pitido);  // empty function: the system's bell

// A screen of fixed size, with a title bar but no window buttons, centred on the screen.
void VentanaFija(QWidget* w, const QSize& tamano);
void Centrar(QWidget* w);

}  // namespace controles
