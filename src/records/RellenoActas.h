// The fillers of a record workbook: header and headings, member lists, totals, candidature
// blocks with the list of the elected, and the credentials sheet. The board-records screen
// owns one RellenoActas, sets its workbook and treatment before each record and forwards
// to it; the fillers read the screen's boxes through DatosPantallaActas.
//
// Each filler writes through the workbook layer and skips a step that fails (a name the
// template lacks, a value that cannot be read), so what a template does not define stays
// unwritten; the totals stop at their first failing name instead. A database failure that
// ends the program still ends it.
#pragma once

#include "database/clsBaseDatos.h"

#include <QString>

namespace platform {
class Workbook;
class Worksheet;
}  // namespace platform

// The boxes of the board-records screen that the fillers read.
enum class CajaActa {
    Provincia,      // txtProvincia
    HoraIni,        // txtHoraIni
    DiaIni,         // txtDiaIni
    HoraFin,        // txtHoraFin
    DiaFin,         // txtDiaFin
    Presidente,     // txtPresidente
    Representante,  // txtRepresentante(0 to 5)
    Apoderado,      // txtApoderado(0 to 6)
    Interventores,  // txtInterventores(0 to 11)
};

class DatosPantallaActas {
public:
    virtual ~DatosPantallaActas() = default;
    // The box's text as it stands; nIndice picks the box of a control array.
    virtual QString Texto(CajaActa caja, int nIndice = 0) const = 0;
};

class RellenoActas {
public:
    RellenoActas(clsBaseDatos& bd, const DatosPantallaActas& pantalla);

    // "00": a number with at least two digits ("7" gives "07"); any other text as it is.
    static QString FormatoDia(const QString& sTexto);
    // "hh:mm": a time of the 24-hour clock, hours and minutes in two digits each ("9:05"
    // gives "09:05"); any other text as it is.
    static QString FormatoHora(const QString& sTexto);

    // Set by the record generation before it calls the fillers.
    platform::Workbook* oLibroActa = nullptr;
    QString sTratamiento;  // the template's form of address and one blank
    bool bActaProclamacion = false;

    // Headings of the button's record on "Hoja1", with the meeting's place, days and hours.
    void RellenarCabeceraActa(int nCodActa);

    // Member lists. The first two move oHoja to "Hoja1"; the observers go to oHoja.
    void RellenarRepresentantes(platform::Worksheet*& oHoja);
    void RellenarApoderados(platform::Worksheet*& oHoja);
    void RellenarInterventores(platform::Worksheet*& oHoja);

    // The figures of one common-data row; no row writes nothing. After a complete write the
    // row is released.
    void RellenarTotales(platform::Worksheet*& oHoja, Recordset& rsDatos);

    // The candidature blocks, and in a proclamation workbook the elected and their
    // credentials; the record set is released. Only nTipoActa 3 (majority) and nCodPro 28
    // are told apart.
    void RellenarCandidaturas(platform::Worksheet*& oHoja, Recordset& rsCandidaturas, int nTipoActa, int nCodPro);

    // One credential on "Hoja3" starting at nFilaCredencial (1 for a record's first, which is
    // filled in place), which grows by the block's height; oHoja ends on "Hoja1".
    void RellenarCredenciales(platform::Worksheet*& oHoja, int& nFilaCredencial, const QString& sNombre,
                              const QString& sCandidatura);

private:
    // The credential text with the board's data in, and where it stands in the last block.
    struct PlantillaCredencial {
        QString sTexto;
        int nFila = 0, nColumna = 0;
        QString sTextoBil;
        int nFilaBil = 0, nColumnaBil = 0;
    };

    void RellenarLista(platform::Worksheet*& oHoja, CajaActa caja, int nCajas, const QString& sRaiz, bool bAHoja1);
    // The end day of the record data row, as the credentials print it; empty without a row.
    QString DameDiaFin();
    QString DameNombreJunta() const;

    clsBaseDatos& bd_;
    const DatosPantallaActas& pantalla_;
    PlantillaCredencial tPlantillaCredencial;
};
