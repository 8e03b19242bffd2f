// A plain drawn progress bar, 0 to 100 %, in the colour it is given.
#pragma once

#include <QWidget>

class BarraProgreso : public QWidget {
    Q_OBJECT
public:
    explicit BarraProgreso(QWidget* parent = nullptr);

    // The whole percentage drawn; above 100 it is drawn full, below 0 empty.
    void setValue(int valor);
    int Value() const { return valor_; }
    // Colour value 0x00BBGGRR.
    void setColor(int bgr);
    int Color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int valor_ = 0;
    int color_ = 0;
};
