// The export of the current election's data to a workbook: one sheet of polling stations and
// one of municipalities, each with a header row and a totals row of formulas. The data are
// read through the database class, the workbook is written cell by cell over the workbook
// layer into the data folder (under a temporary name, renamed when whole), and the chosen
// destination is left in sRutaExportacion and nTipoUnidadExportacion for the delivery.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class clsBaseDatos;
class IProgreso;

namespace modExcel {

// Letters of column n: 1 "A", 26 "Z", 27 "AA", 703 "AAA"; empty below 1.
QString DameLetraColumna(long long n);

// "_Pruebas" for "S", "_Provisional" for "P", "_Definitivo" for anything else.
QString DameSufijoTipoDato(const QString& sTipoDato);
// "DatosEscrutinio" + kind + "_" + place + ".xlsx": the place is the constituency's name
// ("/" as "-", "'" as a blank), or the province's with nDisEle 0; any "\" or "/" left
// becomes "_".
QString DameNombreLibro(const QString& sTipoDato, int nDisEle, const QString& sCircunscripcion,
                        const QString& sProvincia);

// What the two sheets are made of.
struct Candidatura {
    int codpar = 0;
    int ordcan = 0;
    QString siglas;  // trimmed
};
struct MesaExportada {
    int codpro = 0;
    int codmun = 0;
    QString nommun;  // trimmed
    QString mesa;    // DISMUN-CODSEC-CODMES, as stored
    long long cenele = 0, certif = 0, cercor = 0, vottot = 0, votele = 0, votint = 0, votnul = 0, votbla = 0;
    int coderr = 0;
    // One per candidature of the header, under its own column; empty when the station has none.
    std::vector<std::optional<long long>> votos;
};
struct MunicipioExportado {
    int codpro = 0;
    int codmun = 0;
    QString nommun;  // trimmed
    int mesas = 0;   // its polling stations, the next ones in order
};
struct DatosExportacion {
    std::vector<Candidatura> candidaturas;
    std::vector<MunicipioExportado> municipios;
    std::vector<MesaExportada> mesas;
};

// The ticked municipalities (codes joined by ","; empty: all) of the election and
// constituency, in the board's order (nOrden 1 by code, 2 by name), with their polling
// stations. Shows its progress in the window. Throws platform::DbError.
DatosExportacion LeerDatosExportacion(clsBaseDatos& bd, int nTipEle, int nDisEle, int nOrden, const QString& sLista,
                                      IProgreso& ventana);

// The texts of the workbook: sheet names, the fixed headings of each sheet (columns A to L)
// and the totals caption.
struct TextosLibro {
    QString hojaMesas, hojaMunicipios, total, formato;
    QStringList cabeceraMesas, cabeceraMunicipios;
};
// From the message table in the interface language.
TextosLibro DameTextosLibro();

// Writes the workbook to ruta (replaced only when whole). Throws platform::WorkbookWriterError;
// nothing is left behind then. antesDeReemplazar: a test seam, see WorkbookWriter.
void GenerarLibroExcel(const DatosExportacion& datos, const TextosLibro& textos, const QString& ruta,
                       IProgreso& ventana, const std::function<void(const QString&)>& antesDeReemplazar = {});

// The whole export: the workbook's name into sFicheroExportacion, the destination asked
// for, the data read and the workbook written into sRutaDatos under the progress window.
// False when the user gave no destination or the workbook was not made (the failure has
// been shown).
bool ExportarDatosEscrutinio(const QString& sLista);

// The destination chooser: leaves its result in sRutaExportacion (empty: none) and
// nTipoUnidadExportacion. Tests replace it; an empty function restores the chooser dialog.
void FijarSelectorDestino(std::function<void()> selector);
// Test seam of the workbook's rename, passed to GenerarLibroExcel by the export.
void FijarAntesDeReemplazar(std::function<void(const QString&)> gancho);

}  // namespace modExcel
