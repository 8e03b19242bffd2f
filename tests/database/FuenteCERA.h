// A database of voters abroad written by the test (a SQLite file, reached through the
// SQLite ODBC driver as the "ACC" kind), and a data root whose election database and
// settings file point at it.
#pragma once

#include "database/Fixtures.h"

#include <QDir>
#include <QVariant>

#include <memory>
#include <vector>

struct ElectorCERA {
    QVariant pais, votoSolicitado, codcir, voto;
    QVariant congreso = 0, senado = 0, autonomicas = 0, locales = 0, peuropeo = 0;
};

struct CircunscripcionCERA {
    QString codcir, nomcir;
};

// Writes the database of voters abroad, as its own system keeps it, into ruta.
inline void CrearFuenteCERA(const QString& ruta, const std::vector<CircunscripcionCERA>& circunscripciones,
                            const std::vector<ElectorCERA>& electores) {
    QFile::remove(ruta);
    auto db = platform::Database::Create(ruta);
    db->ExecuteScript(
        "CREATE TABLE CIRCUNSCRIPCIONES (CODCIR VARCHAR(8), NOMCIR VARCHAR(80));"
        "CREATE TABLE ELECTORES (PAIS VARCHAR(60), VOTOSOLICITADO VARCHAR(4), CODCIR VARCHAR(8), VOTO BIT, "
        "CONGRESO BIT, SENADO BIT, AUTONOMICAS BIT, LOCALES BIT, PEUROPEO BIT, EQUIPO VARCHAR(20), Fecha VARCHAR(10));"
        "CREATE TABLE Estados (AdministradorConectado BIT, ProcesoIniciado BIT);"
        "INSERT INTO Estados VALUES (1, 1);");
    db->BeginTrans();
    for (const auto& c : circunscripciones)
        db->Execute("INSERT INTO CIRCUNSCRIPCIONES VALUES (?, ?)", {c.codcir, c.nomcir});
    for (const auto& e : electores)
        db->Execute(
            "INSERT INTO ELECTORES (PAIS, VOTOSOLICITADO, CODCIR, VOTO, CONGRESO, SENADO, AUTONOMICAS, LOCALES, "
            "PEUROPEO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {e.pais, e.votoSolicitado, e.codcir, e.voto, e.congreso, e.senado, e.autonomicas, e.locales, e.peuropeo});
    db->CommitTrans();
    db->Close();
}

// The board of Sevilla in the full mode, the voters-abroad kind "ACC", and the data root on
// drive J:, so that the voters-abroad file is <root>/VotoCERA.Mdb.
struct RaizCERA {
    RaizDatos raiz;
    std::shared_ptr<clsBaseDatos> bd;

    explicit RaizCERA(const QByteArray& tipo = "ACC", const QByteArray& masIni = {}) {
        raiz.EscribirIni("[CIRCUNSCRIPCION]\r\nActual=41\r\n[PROVINCIAS]\r\n41=Driver={" + tipo + "}\r\n" + masIni);
        raiz.Preparar(
            "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, NOMZON, TIPDAT, INDVAL, INDIMP, "
            "INDHON) VALUES (5, 1, 41, 0, 'Sevilla', '', 'D', 'S', 'N', 'S');");
        App().sRutaRaiz = raiz.entorno.carpeta();
        App().bUnidadJ = true;
        int r = -1;
        bd = raiz.Abrir(&r);
        if (r != 0) throw std::runtime_error("la base de la junta no abre");
    }
    QString FicheroFuente() const { return raiz.entorno.carpeta() + "VotoCERA.Mdb"; }
    void Fuente(const std::vector<CircunscripcionCERA>& c, const std::vector<ElectorCERA>& e) const {
        CrearFuenteCERA(FicheroFuente(), c, e);
    }
    // A second instance on the database of voters abroad, as the administration makes it.
    std::shared_ptr<clsBaseDatos> AbrirCERA(int* resultado = nullptr) const {
        auto cera = std::make_shared<clsBaseDatos>();
        App().oBaseDatosCERA = cera;
        cera->TipoBD = bd->TipoBD;
        cera->InicializaCERA();
        int r = cera->AbrirBaseCERA();
        if (resultado) *resultado = r;
        return cera;
    }
    DialogoRegistro& dialogo() { return raiz.entorno.dialogo(); }
};
