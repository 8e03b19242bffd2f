// The slices of a chart: one ClsPorcion per data item (a candidature and its seats), kept
// in the order added by ClsPorciones, numbered from 1.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <vector>

class ClsPorcion {
public:
    const QString& NOMBRE() const { return nombre_; }
    void SetNOMBRE(const QString& vNewValue) { nombre_ = vNewValue; }
    // The value the slice was added with, printed as its value.
    float PorcenEti() const { return porcenEti_; }
    void SetPorcenEti(float vNewValue) { porcenEti_ = vNewValue; }
    // Its share in percent once the chart has computed them; until then the value.
    float Porcentaje() const { return porcentaje_; }
    void SetPorcentaje(float vNewValue) { porcentaje_ = vNewValue; }
    // The fill colour, 0x00BBGGRR. The let takes any number (a fraction rounds to even);
    // what is not one, or does not fit 32 bits, raises error 13 or 6.
    QVariant ElColor() const { return QVariant(elColor_); }
    void SetElColor(const QVariant& vNewValue);
    int32_t Color() const { return elColor_; }

    // Kept as set; nothing draws them.
    int32_t ArcosSombra() const { return arcosSombra_; }
    void SetArcosSombra(int32_t vNewValue) { arcosSombra_ = vNewValue; }
    int32_t PuntosSombraX() const { return puntosSombraX_; }
    void SetPuntosSombraX(int32_t vNewValue) { puntosSombraX_ = vNewValue; }
    int32_t PuntosSombraY() const { return puntosSombraY_; }
    void SetPuntosSombraY(int32_t vNewValue) { puntosSombraY_ = vNewValue; }
    bool TieneSombra() const { return tieneSombra_; }
    void SetTieneSombra(bool vNewValue) { tieneSombra_ = vNewValue; }
    int32_t ColorBorde() const { return colorBorde_; }
    void SetColorBorde(int32_t vNewValue) { colorBorde_ = vNewValue; }

private:
    QString nombre_;
    float porcenEti_ = 0;
    float porcentaje_ = 0;
    int32_t elColor_ = 0;
    int32_t arcosSombra_ = 0;
    int32_t puntosSombraX_ = 0;
    int32_t puntosSombraY_ = 0;
    bool tieneSombra_ = false;
    int32_t colorBorde_ = 0;
};

class ClsPorciones {
public:
    using Lista = std::vector<std::shared_ptr<ClsPorcion>>;

    // The slices in order, for a range-for.
    Lista::const_iterator begin() const { return porciones_.begin(); }
    Lista::const_iterator end() const { return porciones_.end(); }

    int32_t Count() const { return static_cast<int32_t>(porciones_.size()); }
    // Removes the slice at a position (1 to Count); False, and nothing removed, for a
    // position out of range or a key, which this collection never holds.
    bool Delete(const QVariant& indice);
    // The slice at a position; error 5 for one out of range or a key.
    ClsPorcion& Item(const QVariant& indice) const;
    // A new slice at the end, with its name, share, value and colour.
    std::shared_ptr<ClsPorcion> Add(const QString& NOMBRE, float Porcentaje, float PorcenEti, int32_t Color);

private:
    // The position 0 to Count - 1 an index names, or -1.
    qsizetype Posicion(const QVariant& indice) const;

    Lista porciones_;
};
