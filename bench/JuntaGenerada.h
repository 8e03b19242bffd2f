// A generated province's result files in a temporary folder and an empty board database
// opened beside them, as the administration's operations find them: settings file, province
// selected and an end routine that stops the benchmark instead of the program.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "database/clsBaseDatos.h"
#include "generador/GeneradorFicheros.h"
#include "shell/servicios/Globales.h"

namespace medir {

// Generates the set into `<dir>/conjunto/` (returned) and opens `<dir>/ESCRUTINIO.MDB`, a
// copy of the empty template, as App()'s database; an empty text when something fails.
inline QString PrepararJunta(const QTemporaryDir& dir, const generador::ProvinciaSintetica& p) {
    const QString conjunto = dir.path() + "/conjunto/";
    QDir().mkpath(conjunto);
    generador::GenerarProvincia(conjunto, p);
    std::printf("Provincia generada: %d mesas x %d candidaturas\n", p.mesas, p.candidaturas);

    EstadoAplicacion& a = App();
    a.sFicheroBaseDatos = dir.path() + "/ESCRUTINIO.MDB";
    if (!QFile::copy(QStringLiteral(ESCRUTINIO_PLANTILLA), a.sFicheroBaseDatos)) {
        std::fprintf(stderr, "No se puede copiar la base vacía %s\n", ESCRUTINIO_PLANTILLA);
        return {};
    }
    QFile::setPermissions(a.sFicheroBaseDatos, QFile::permissions(a.sFicheroBaseDatos) | QFileDevice::WriteOwner);
    a.sFicheroIni = dir.path() + "/Quelmar.Ini";
    QFile ini(a.sFicheroIni);
    if (!ini.open(QIODevice::WriteOnly)) return {};
    ini.write(
        QStringLiteral("[COMUNIDAD]\r\nActual=%1\r\n[CIRCUNSCRIPCION]\r\nActual=%2\r\n[PROVINCIAS]\r\n%2={ACC}\r\n")
            .arg(p.comunidad)
            .arg(p.provincia)
            .toLatin1());
    ini.close();
    a.terminar = [](int codigo) {
        std::fprintf(stderr, "El programa terminaría (%d)\n", codigo);
        std::exit(1);
    };
    a.oBaseDatos = std::make_shared<clsBaseDatos>();
    if (a.oBaseDatos->AbrirBase(a.sFicheroBaseDatos, false, false) != 0) return {};
    a.oBaseDatos->Provincia = p.provincia;
    a.sRutaFicheros = conjunto;
    return conjunto;
}

}  // namespace medir
