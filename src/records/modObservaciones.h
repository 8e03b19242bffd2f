// The observations document: every observation recorded for the polling stations of an
// election, in date and time order, gathered into one RTF file in the application folder.
#pragma once

#include <QString>

#include <functional>
#include <vector>

class clsBaseDatos;

namespace modObservaciones {

inline const QString kNombreDocumento = QStringLiteral("Observaciones Escrutinio.Rtf");
// The working file of earlier versions; one left in the folder is still removed.
inline const QString kNombreTrabajo = QStringLiteral("Borrar");

// How the document speaks to the user: the title of every message, the texts of the current
// language and the message dialog (modFunciones::MostrarMensaje's arguments).
struct Mensajeria {
    QString sTitulo;
    std::function<QString(int)> Texto;
    std::function<bool(const QString& titulo, const QString& linea1, const QString& linea2, const QString& linea3,
                       int botones, int icono, int modo)>
        Mostrar;

    // sTituloAplicacion, the loaded message table and the program's message dialog.
    static Mensajeria DeLaAplicacion();
};

// The work of the board-records screen's observations button: replaces the document of the
// election nTipEle in sCarpetaAplicacion and ends with exactly one message (the path written,
// no observation, or why it failed). Nothing half-written stays behind.
void GenerarDocumento(clsBaseDatos& oBaseDatos, int nTipEle, const QString& sCarpetaAplicacion,
                      const Mensajeria& mensajeria = Mensajeria::DeLaAplicacion());

// One observation as the document writes it: every value as stored, the name as looked up.
struct Observacion {
    QString sFecha, sHora, sCodMun, sNombreMunicipio, sDisMun, sCodSec, sCodMes, sTexto;
};

// The labels of the current language: date, time, municipality, polling station, observations.
struct Etiquetas {
    QString sFecha, sHora, sMunicipio, sMesa, sObservaciones;
};

// The text of the document: six lines per observation and a rule of 70 hyphens between two;
// every line ends in "\n" (line breaks inside a value become "\n" too).
QString TextoDocumento(const std::vector<Observacion>& filas, const Etiquetas& etiquetas);

// Which characters of the text are bold: 1551 rounds of the searches for "Fecha:", "Hora:",
// "Municipio:", "Mesa:" and "Observaciones:" (whole words, any case), each from 11 characters
// after the place the one before found (10 after a miss); a found label is bold up to its colon.
std::vector<bool> MarcarEtiquetas(const QString& texto);

}  // namespace modObservaciones
