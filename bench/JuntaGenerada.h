// Generated boards for the benchmarks: a province's result files beside an empty board
// database, as the administration's operations find them, or a data root with the province
// loaded, as the screens find it.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "database/clsBaseDatos.h"
#include "datafiles/CargaDatos.h"
#include "generador/GeneradorFicheros.h"
#include "shell/servicios/Globales.h"

namespace medir {

// The province the command line asks for: [polling stations] [candidatures], by default 10,000
// and 20, in three constituencies.
inline generador::ProvinciaSintetica ProvinciaPedida(int argc, char** argv) {
    generador::ProvinciaSintetica p;
    p.mesas = argc > 1 ? std::max(1, atoi(argv[1])) : 10000;
    p.candidaturas = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    p.circunscripciones = 3;
    return p;
}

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

// A data root at `raiz`: Datos/ESCRUTINIO.MDB with the generated province loaded (its files
// in `raiz/ficheros/`), `ajustar` run on it before it is closed, and the settings file naming
// the province. False when something fails.
inline bool PrepararRaiz(const QString& raiz, const generador::ProvinciaSintetica& p,
                         const std::function<void(clsBaseDatos&)>& ajustar) {
    QDir().mkpath(raiz + "Datos");
    QDir().mkpath(raiz + "ficheros");
    generador::GenerarProvincia(raiz + "ficheros/", p);
    const QString ruta = raiz + "Datos/ESCRUTINIO.MDB";
    if (!QFile::copy(QStringLiteral(ESCRUTINIO_PLANTILLA), ruta)) {
        std::fprintf(stderr, "No se puede copiar la base vacía %s\n", ESCRUTINIO_PLANTILLA);
        return false;
    }
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFileDevice::WriteOwner);
    EstadoAplicacion& a = App();
    a.bSoloConsulta = true;
    a.sFicheroIni = raiz + "ninguno.ini";
    auto bd = std::make_shared<clsBaseDatos>();
    a.oBaseDatos = bd;
    if (bd->AbrirBase(ruta, false, false) != 0) return false;
    bd->Comunidad = p.comunidad;
    bd->Provincia = p.provincia;
    a.sRutaFicheros = raiz + "ficheros/";
    if (!modCargaDatos::CargarFicheros()) return false;
    ajustar(*bd);
    bd->CerrarBase();
    a.oBaseDatos.reset();
    QFile ini(raiz + "Quelmar.Ini");
    if (!ini.open(QIODevice::WriteOnly)) return false;
    ini.write(
        QStringLiteral("[CIRCUNSCRIPCION]\r\nActual=%1\r\n[PROVINCIAS]\r\n%1={ACC}\r\n").arg(p.provincia).toLatin1());
    return true;
}

}  // namespace medir
