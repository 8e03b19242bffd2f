// The property store a form keeps for each of its controls: named values read when the
// control is loaded and written when it is saved. A value equal to its default is left
// out, so that a store holds only what differs from the defaults.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace graficos {

class PropertyBag {
public:
    PropertyBag() = default;
    explicit PropertyBag(QVariantMap valores) : valores_(std::move(valores)) {}

    QVariant ReadProperty(const QString& nombre, const QVariant& porDefecto = {}) const {
        return valores_.value(nombre, porDefecto);
    }
    void WriteProperty(const QString& nombre, const QVariant& valor, const QVariant& porDefecto = {}) {
        if (porDefecto.isValid() && valor == porDefecto)
            valores_.remove(nombre);
        else
            valores_.insert(nombre, valor);
    }
    const QVariantMap& Valores() const { return valores_; }

private:
    QVariantMap valores_;
};

}  // namespace graficos
