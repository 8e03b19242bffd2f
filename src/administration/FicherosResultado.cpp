/*
 * Maps each of the eleven result-file stems to its writer and reader in modCargaDatos through one
 * fixed table. It also drives writing the whole set and checking that a folder holds it.
 * GenerarFichero and CargarFichero look a stem up by its exact text and do nothing for an unknown
 * one. GenerarFicheros refills the stem list, walks it with the two bars of the load-progress
 * window, then confirms a LoteFicheros and ends the program if that fails. FaltanFicheros refills
 * the list too before it checks a folder.
 */
#include "administration/FicherosResultado.h"

#include "administration/frmAdministracion.h"
#include "datafiles/CargaDatos.h"
#include "export/GrabacionCD.h"
#include "platform/BinaryFile.h"
#include "platform/ConjuntoFicheros.h"
#include "platform/NumerosError.h"
#include "shell/pantallas/RelojDeArena.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Progreso.h"
#include "shell/servicios/Textos.h"

#include <QDir>
#include <QPointer>
#include <QSet>

namespace modFicherosDat {

namespace {

// Pairs a stem with its writer and its reader; the reader sets its int argument to a nonzero value
// on failure.
struct Operaciones {
    const char* stem;
    void (*generar)();
    void (*cargar)(int&);
};

using namespace modCargaDatos;
// Lookup ignores the table's order: operations run in the order of aFicherosDat.
constexpr Operaciones kOperaciones[] = {
    {"JCONTR", GenerarJCONTR, CargarJCONTR}, {"JERROR", GenerarJERROR, CargarJERROR},
    {"JNOMMU", GenerarJNOMMU, CargarJNOMMU}, {"JPARTI", GenerarJPARTI, CargarJPARTI},
    {"JCANDI", GenerarJCANDI, CargarJCANDI}, {"JMESCO", GenerarJMESCO, CargarJMESCO},
    {"JMESPA", GenerarJMESPA, CargarJMESPA}, {"JMUNCO", GenerarJMUNCO, CargarJMUNCO},
    {"JMUNPA", GenerarJMUNPA, CargarJMUNPA}, {"JTOTCO", GenerarJTOTCO, CargarJTOTCO},
    {"JTOTPA", GenerarJTOTPA, CargarJTOTPA},
};

// Exactly one of the eleven stems, upper case.
const Operaciones* Buscar(const QString& sFichero) {
    // The comparison is case-sensitive, so "jcontr" finds no entry and yields nullptr.
    for (const Operaciones& o : kOperaciones)
        if (sFichero == QLatin1String(o.stem)) return &o;
    return nullptr;
}

}  // namespace

void RellenarListaFicheros() { modGrabacionCD::RellenarListaFicheros(); }

void GenerarFichero(const QString& sFichero) {
    if (const Operaciones* o = Buscar(sFichero)) o->generar();
}

void CargarFichero(const QString& sFichero, bool& bError) {
    const Operaciones* o = Buscar(sFichero);
    if (!o) return;
    int nError = 0;
    o->cargar(nError);
    // Overwritten both ways: a known stem that loads cleanly sets bError back to false.
    bError = nError != 0;
}

void GenerarFicheros(frmAdministracion* pantalla) {
    RellenarListaFicheros();
    // A copy, so the loop is not affected if the global list changes while files are written.
    const std::vector<QString> lista = App().aFicherosDat;
    RelojDeArena espera(pantalla);
    IProgreso& carga = modFunciones::VentanaCarga();
    carga.Abrir();
    carga.Ceder();
    carga.Titulo(Msg(557));
    // Bar 2 tracks the whole set and bar 1 the current file; bar 1 is reset before each file.
    carga.Barra(2, 0);
    carga.Porcentaje(2, QStringLiteral("0%"));
    // The denominator of bar 2: after the third file FijarAvance receives 3 of 11.
    constexpr int kFicheros = 11;
    int escritos = 0;
    // The set goes in whole or not at all: a writer that fails leaves every old file.
    modCargaDatos::LoteFicheros lote;
    int numero = 0;
    for (const QString& stem : lista) {
        carga.Paso(modFunciones::DameDescripcionFichero(stem, 3));
        carga.Barra(1, 0);
        carga.Porcentaje(1, QStringLiteral("0%"));
        carga.Ceder();
        GenerarFichero(stem);
        modFunciones::FijarAvance(carga, 2, ++escritos, kFicheros);
    }
    // numero is passed through platform::FileErrorOf to get the number shown with the error text,
    // before TerminarPrograma is called.
    if (QString error; !lote.Confirmar(&error, &numero)) {
        carga.Cerrar();
        App().sMsgLinea1 = Msg(10);
        modFunciones::MostrarErrorActual(platform::FileErrorOf(numero).number(), error);
        modFunciones::TerminarPrograma();
    }
    carga.Cerrar();
}

bool FaltanFicheros(const QString& sCarpeta) {
    RellenarListaFicheros();
    const QDir carpeta(sCarpeta);
    // An empty path, a missing folder or an unreadable one all count as incomplete.
    if (sCarpeta.isEmpty() || !carpeta.exists() || !carpeta.isReadable()) return true;
    QSet<QString> presentes;
    // Names are upper-cased, so "jcontr.dat" satisfies JCONTR; QDir::Files leaves subfolders out.
    for (const QString& nombre : carpeta.entryList(QDir::Files)) presentes.insert(nombre.toUpper());
    bool falta = false;
    // Every stem is checked; a single absent one makes the result true.
    for (const QString& stem : App().aFicherosDat) falta |= !presentes.contains(stem + QStringLiteral(".DAT"));
    return falta;
}

}  // namespace modFicherosDat
