// The board the election database holds: its region, province, comarca and zone, with their
// names. The database object carries it (clsBaseDatos is a DatosJunta); the services read it
// through the application state (App().oBaseDatos.Junta()), without seeing the database class.
#pragma once

#include <QString>

#include <map>

struct DatosJunta {
    int Provincia = 0;
    int Comunidad = 0;
    int Comarca = 0;
    int Zona = 0;
    QString NombreProvincia;
    QString NombreComarca;
    QString NombreZona;
    // The name each election of the board gives itself (NOMELE of JCONTR), by election type.
    std::map<int, QString> NombresEleccion;
};
