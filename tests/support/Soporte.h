// Test support: a recording message dialog, a program end that throws, and
// scratch folders holding copies of the shipped empty database.
#pragma once

#include "shell/servicios/Globales.h"

#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <vector>

struct MensajeMostrado {
    QString titulo, linea1, linea2, linea3;
    int botones = 0, icono = 0, modo = 0;
    bool bIntroCancela = false;
};

// Records every message and answers Aceptar unless told otherwise.
class DialogoRegistro : public IDialogoMensaje {
public:
    void Mostrar() override;
    std::vector<MensajeMostrado> mensajes;
    std::deque<bool> respuestas;  // true Aceptar, false Cancelar; empty: Aceptar
};

// Fresh globals with the recording dialog and a program end that throws ProgramaTerminado.
// Every process-wide seam (clock, computer name, application folder, screen size, message
// boxes, printer, process runner, screen registry, progress windows, instance lock ...) is
// back to the real service when it starts and when it ends; an environment made inside another
// leaves the seams alone.
class EntornoPrueba {
public:
    EntornoPrueba();
    ~EntornoPrueba();
    DialogoRegistro& dialogo() { return *dialogo_; }
    // A scratch folder that lives as long as the environment.
    QString carpeta() const { return dir_.path() + "/"; }
    // Copies the shipped empty database to <carpeta>/Datos/ESCRUTINIO.MDB and returns its path.
    QString CopiarBaseVacia(const QString& subcarpeta = QStringLiteral("Datos/")) const;
    // Makes the scratch folder a data root holding the Sevilla demo board (its settings file and
    // Datos/ESCRUTINIO.MDB, loaded at build time) and returns the database's path. GUI tests only.
    QString CopiarDemoSevilla() const;
    // The same with the demo board over the whole region of Andalusia (its eight provinces and
    // the region's totals), prepared at build time as tools/demo.sh prepares it.
    QString CopiarDemoAndalucia() const;

private:
    QString CopiarDemo(const QString& origen) const;

    std::shared_ptr<DialogoRegistro> dialogo_;
    QTemporaryDir dir_;
};

// Damage that both of the engine's checks find: the root page of the table `tabla` of the
// database file `base` written over with a page type the engine does not know. The file opens;
// the table cannot be read.
void DanarTabla(const QString& base, const QString& tabla);

// Damage that only the engine's whole check finds: the index `indice` of the database file `base`
// loses the rows for which `condicion` (SQL) is false. The index is built again as a partial one
// over the filled table, then its definition is written back without the condition, so that the
// engine takes it for whole. The quick check passes; the whole check finds the rows missing; an
// update of such a row that changes a column of the index fails with SQLITE_CORRUPT_INDEX.
void QuitarFilasDelIndice(const QString& base, const QString& indice, const QString& condicion);

// Folder of the shipped files (the build's application folder).
QString CarpetaAplicacionConstruida();
// The project's source folder (test data under tests/).
QString CarpetaFuentes();
