// Shared by the tag classes' tests: a scratch folder, file bytes, the error a call raises,
// and the frames of a tag as they stand in the file.
#pragma once

#include "GeneradorMp3.h"
#include "graphics/Errores.h"
#include "platform/BinaryFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace id3prueba {

using generador_mp3::MarcoID3;

struct ErrorVisto {
    int numero = 0;  // 0: nothing raised
    QString descripcion, origen;
};

template <class F>
ErrorVisto Error(F&& f) {
    try {
        f();
    } catch (const graficos::ErrorEjecucion& e) {
        return {e.numero(), e.descripcion(), e.origen()};
    }
    return {};
}

inline QByteArray Contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The frames of a version 2.3 tag at the start of datos, up to the padding.
inline std::vector<MarcoID3> MarcosV23(const QByteArray& datos) {
    std::vector<MarcoID3> r;
    const auto byte = [&](qsizetype i) { return static_cast<uint8_t>(datos[i]); };
    if (!datos.startsWith("ID3") || datos.size() < 10) return r;
    const qsizetype fin = 10 + (byte(6) << 21 | byte(7) << 14 | byte(8) << 7 | byte(9));
    for (qsizetype p = 10; p + 10 <= fin && p + 10 <= datos.size() && byte(p) != 0;) {
        const qsizetype n = byte(p + 4) << 24 | byte(p + 5) << 16 | byte(p + 6) << 8 | byte(p + 7);
        r.push_back({datos.mid(p, 4), datos.mid(p + 10, n)});
        p += 10 + n;
    }
    return r;
}

// A scratch folder; failures injected into the file layer are cleared at the end.
class CarpetaPrueba : public ::testing::Test {
protected:
    ~CarpetaPrueba() override { platform::SetFileFailures({}); }
    QString Ruta(const QString& nombre) const { return dir_.filePath(nombre); }
    QString Guardar(const QString& nombre, const QByteArray& datos) const {
        generador_mp3::Guardar(Ruta(nombre), datos);
        return Ruta(nombre);
    }
    QStringList Ficheros() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir dir_;
};

}  // namespace id3prueba
