// Picture button: one PNG picture per state (normal, under the mouse, disabled) and an
// optional caption, drawn over a copy of the part of its container's background picture
// that lies under it, so that the button looks transparent on a decorated form. It raises
// Click when clicked unless it is disabled.
#pragma once

#include "graphics/CajaImagen.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

namespace graficos {

// A form or picture box with a background picture that the controls on it may copy.
class IContenedorConImagen {
public:
    virtual ~IContenedorConImagen() = default;
    // Null when it has none.
    virtual QImage Picture() const = 0;
};

}  // namespace graficos

class CAEButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNormal = 0, kRollover = 1, kDeshabilitado = 2;

    explicit CAEButton(QWidget* parent = nullptr);

    // Writing the state always redraws; state 2 ignores the mouse.
    int32_t EstadoBoton() const { return estado_; }
    void SetEstadoBoton(int32_t estado);
    // Picture paths; writing one does not redraw.
    const QString& ImagenEnabled() const { return imagenEnabled_; }
    void SetImagenEnabled(const QString& ruta) { imagenEnabled_ = ruta; }
    const QString& ImagenRollover() const { return imagenRollover_; }
    void SetImagenRollover(const QString& ruta) { imagenRollover_ = ruta; }
    const QString& ImagenDisabled() const { return imagenDisabled_; }
    void SetImagenDisabled(const QString& ruta) { imagenDisabled_ = ruta; }
    // Caption placement: 0 centred, 1 and 2 right of a picture at the left; no redraw.
    int32_t PosicionIcono() const { return posicionIcono_; }
    void SetPosicionIcono(int32_t posicion) { posicionIcono_ = posicion; }
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& texto);
    // The caption's font; none until one is set (the surface's own font is used).
    const std::optional<QFont>& Font() const { return font_; }
    void SetFont(const QFont& fuente);

    // The drawing surface (pctBackground) as last drawn, its place on the button and its text colour.
    const graficos::CajaImagen& pctBackground() const { return pctBackground_; }
    QPoint PosicionSuperficie() const { return posicionSuperficie_; }
    int32_t ColorTexto() const { return foreColor_; }
    // The widget whose background the button copies.
    QWidget* Contenedor() const { return contenedor_; }

signals:
    void Click();
    // Declared for containers that listen to them; the button raises only Click.
    void MouseMove(int boton, int mayusculas, int x, int y);
    void MouseOut();
    void MouseDown(int boton, int mayusculas, int x, int y);
    void MouseUp(int boton, int mayusculas, int x, int y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void BuscarContenedor();
    void PintarFondo();
    void PintarImagen();
    void PintarTexto();
    void Redibujar();
    bool RatonDentro(const QPoint& global) const;
    void Rollover(bool dentro);

    int32_t estado_ = kNormal;
    QString imagenEnabled_, imagenRollover_, imagenDisabled_;
    QString caption_;
    std::optional<QFont> font_;
    int32_t posicionIcono_ = 0;

    QPointer<QWidget> contenedor_;
    graficos::CajaImagen pctBackground_;
    QPoint posicionSuperficie_;
    QFont fuenteSuperficie_;
    int32_t foreColor_;
    QSize tamanoPintado_;  // the button's size at the last background paint
    bool pulsado_ = false;
};
