// The eleven result files JCONTR.DAT to JTOTPA.DAT in the folder App().sRutaFicheros:
// their check, their loading into the election database and their writing from it.
#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "platform/Ficheros.h"

#include "datafiles/Formato.h"

namespace modCargaDatos {

// Shared by the check and the loaders; lives for the whole run.
struct EstadoFicheros {
    int nFinLinea = 0;  // line-end length of JCONTR.DAT: 0, 1 or 2; -1 after a failed check of it
    int nFinDoble = 0;  // doubled end found at the end of JCONTR.DAT: 0, 1 (CR CR) or 2 (CR LF CR LF)
    std::array<long, kNumeroFicheros> nRegistrosFichero{};  // in the order of Ficheros()
    long nRegistrosTotal = 0;
    long nRegistrosCargados = 0;
    QString sFallo;  // the file and record that failed the last check, when it was a record
    // The provinces JCONTR.DAT may hold, set by ComprobarConjunto before anything is emptied:
    // those of the database before the load (without a board, the province the identification
    // left), or all of the set's when it holds the board's own province. Empty (after
    // ComprobarFicherosDat), the database object's current province.
    std::vector<int> nProvinciasAdmitidas;
};
EstadoFicheros& Estado();

// --- Check -------------------------------------------------------------------------------
// Line-end length of one file (0, 1 or 2) when its size is a whole number of records, -1
// when it is not or when it cannot stand in a set: JCONTR.DAT empty, missing or shorter than
// one record, or another file not empty but shorter than one record (a truncated file), or
// a required file missing. An empty file and an absent JTOTCO.DAT or JTOTPA.DAT give the
// reference nFinLinea, and then finDoble is not written. A record that does not end with
// the file's line end at its place fails the file too, and names itself in Estado().sFallo.
int ComprobarFicheroDat(const QString& nombre, int& finDoble);
// True when the eleven files can be loaded together; sets the state above for the loaders.
bool ComprobarFicherosDat();
// The check above and every reader's own refusals (an unreadable file, a province the
// database does not hold in a set without the board's own province, a seat count out of
// range), without touching the database. A set that fails is reported with the message the
// load would show (the file and record when the check names them). The provinces it admits
// stay for the load that follows.
bool ComprobarConjunto();

// What a set that has passed its check holds: the provinces of JCONTR.DAT by code, and
// whether JTOTCO.DAT carries the region's rows (province 99).
struct ContenidoConjunto {
    std::vector<int> provincias;
    bool bTotalComunidad = false;
    std::vector<QString> nombres;  // each province's name in JCONTR.DAT (NOMPRO), as provincias
};
ContenidoConjunto DameContenidoConjunto();

// --- Loaders -------------------------------------------------------------------------------
// Each appends the rows of its file to its table, inside the caller's transaction, after a
// successful ComprobarFicherosDat. nError is 0, or -1 after a failure, which has been
// reported already; the caller rolls back.
void CargarJCONTR(int& nError);
void CargarJERROR(int& nError);
void CargarJNOMMU(int& nError);
void CargarJPARTI(int& nError);
void CargarJCANDI(int& nError);
void CargarJMESCO(int& nError);
void CargarJMESPA(int& nError);
void CargarJMUNCO(int& nError);
void CargarJMUNPA(int& nError);
void CargarJTOTCO(int& nError);
void CargarJTOTPA(int& nError);

// The whole load of a restore: the files are checked before anything is touched (a set
// that does not pass is refused with its message and nothing changes); then, in one
// transaction, the eleven tables, JACTA and JMIEMBROSACTA are emptied and refilled, and in
// a region above 17 the totals are built from the municipalities. True after the commit;
// after any failure everything is rolled back and the database is as it was.
bool CargarFicheros();

// --- Writers -------------------------------------------------------------------------------
// Each replaces its file with the whole table, through a temporary file that takes the old
// one's place only when complete. A value that the layout cannot hold, or any other
// failure, is reported with the file, row and field where there is one, and ends the
// program; the old file stays as it was.
// A set written whole or not at all: while one lives, each writer leaves its file in a
// temporary file beside it; Confirmar puts them all in place as one set (platform::ConjuntoNuevo:
// a folder caught halfway is refused by the restores). A set dropped unconfirmed (a writer
// failed) removes them, and every old file stays.
class LoteFicheros {
public:
    LoteFicheros();
    ~LoteFicheros();
    LoteFicheros(const LoteFicheros&) = delete;
    LoteFicheros& operator=(const LoteFicheros&) = delete;
    // False, with the system's reason and its errno, when the set could not be put in place.
    bool Confirmar(QString* error = nullptr, int* numero = nullptr);

    // A writer's finished file, kept until Confirmar.
    void Anadir(std::unique_ptr<platform::FicheroNuevo> fichero) { pendientes_.push_back(std::move(fichero)); }

private:
    LoteFicheros* anterior_ = nullptr;
    std::vector<std::unique_ptr<platform::FicheroNuevo>> pendientes_;  // written, not yet in place
};

void GenerarJCONTR();
void GenerarJERROR();
void GenerarJNOMMU();
void GenerarJPARTI();
void GenerarJCANDI();
void GenerarJMESCO();
void GenerarJMESPA();
void GenerarJMUNCO();
void GenerarJMUNPA();
void GenerarJTOTCO();
void GenerarJTOTPA();

}  // namespace modCargaDatos
