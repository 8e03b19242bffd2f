// Small fixtures for the database class: a data root with the shipped empty
// database, a settings file and board rows written by the test.
#pragma once

#include "database/clsBaseDatos.h"
#include "support/Soporte.h"

#include <QFile>

#include <memory>

struct RaizDatos {
    EntornoPrueba entorno;
    QString base;

    explicit RaizDatos(bool soloConsulta = false) {
        App().bSoloConsulta = soloConsulta;
        App().sFicheroIni = entorno.carpeta() + "Quelmar.Ini";
        base = entorno.CopiarBaseVacia();
    }
    void EscribirIni(const QByteArray& contenido) {
        QFile f(App().sFicheroIni);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(contenido);
    }
    // Runs statements on the closed database file.
    void Preparar(const QString& sql) {
        auto db = platform::Database::Open(base, false, false);
        db->ExecuteScript(sql);
    }
    std::shared_ptr<clsBaseDatos> Abrir(int* resultado = nullptr) {
        auto bd = std::make_shared<clsBaseDatos>();
        App().oBaseDatos = bd;
        int r = bd->AbrirBase(base, false, false);
        if (resultado) *resultado = r;
        return bd;
    }
};
