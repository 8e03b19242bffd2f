// One record template: the sheets, cells, formats and names through libxlsxwriter, then
// the text shapes and their groups through the workbook layer.
#pragma once

#include <QString>

#include <map>

namespace plantillas {

struct DatosPlantilla {
    int comunidad = 0;
    int tipo = 0;
    int boton = 0;
    bool bilingue = false;
    std::map<QString, QString> epigrafes;  // target name -> the catalogue's heading text
};

// Writes the template to ruta; throws std::runtime_error on failure.
void CrearPlantilla(const DatosPlantilla& datos, const QString& ruta);

}  // namespace plantillas
