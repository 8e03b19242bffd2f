// File helpers: replacing a file only when its new content is complete, the temporary files
// beside it and those a killed writer left, finding a name in a folder without regard to
// case, and the one-copy-per-executable lock.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Writes datos through a FicheroNuevo: every write, the sync and the rename checked. False
// (and any previous file intact) on failure, with the system's text and the file in *error
// and the errno in *numero.
bool EscribirFicheroAtomico(const QString& ruta, const QByteArray& datos, QString* error = nullptr,
                            int* numero = nullptr);

// A temporary file for destino, hidden beside it and named after it and this process:
// ".<name>.<pid>.XXXXXX". Made empty, for a writer outside this layer (a library, a program):
// its path, or an empty text with the errno in *numero. Leftovers of destino's name are
// removed first (BorrarTemporalesHuerfanos).
QString CrearTemporal(const QString& destino, int* numero = nullptr);

// Renames a temporary file that another writer finished over its destination, syncing it
// first and the folder after; false when any of the three fails, with the system's text.
bool ReemplazarFichero(const QString& temporal, const QString& destino, QString* error = nullptr,
                       int* numero = nullptr);

// Removes from carpeta the temporary files of this layer whose final name `propio` accepts
// and whose writing process is no longer running (another executable may be writing beside
// this one). Nothing else is touched. Returns how many went.
int BorrarTemporalesHuerfanos(const QString& carpeta, const std::function<bool(const QString& nombre)>& propio);

// A file's new content, written into a temporary file beside it and put in its place only
// when asked: until then, and after any failure, the old file stays as it was. Failures keep
// the system's errno and text (a full disk reads as such).
class FicheroNuevo {
public:
    explicit FicheroNuevo(QString destino);
    ~FicheroNuevo();  // removes the temporary file unless it was put in place
    FicheroNuevo(const FicheroNuevo&) = delete;
    FicheroNuevo& operator=(const FicheroNuevo&) = delete;

    // Each false after a failure, which Errno() and Error() describe.
    bool Abrir();
    bool Escribir(const QByteArray& datos);
    // Permission bits of the new file (0644 unless set).
    bool FijarPermisos(int modo);
    bool Cerrar();      // written through to the disk
    bool Reemplazar();  // renamed over the destination, then the folder synced

    const QString& Destino() const { return destino_; }
    const QString& Temporal() const { return temporal_; }
    int Errno() const { return errno_; }
    QString Error() const;

private:
    bool Fallo(int numero);
    QString destino_, temporal_;
    int fd_ = -1;
    int errno_ = 0;
    bool colocado_ = false;
};

// Copies origen over destino through a FicheroNuevo, keeping origen's permission bits: until
// the copy is complete the previous destino stays as it was. False after a failure, with
// its errno in *numero and the system's text, naming the file, in *error.
bool CopiarFichero(const QString& origen, const QString& destino, int* numero = nullptr, QString* error = nullptr);

// Makes the writes of FicheroNuevo fail (tests): the function gets the destination and
// returns the errno to fail with, or 0; an empty function restores real writing.
void FijarFalloEscritura(std::function<int(const QString& destino)> fallo);
// Called with the destination just before a FicheroNuevo is renamed into place (tests: a
// child process ends itself there, as a kill would).
void FijarAntesDeColocar(std::function<void(const QString& destino)> gancho);

// True while an office program holds the file: LibreOffice keeps ".~lock.<name>#" beside a file
// it has open, naming the user and the computer. A lock whose owner is gone (it names this
// computer, no process here has the file open and LibreOffice does not run here for that user)
// no longer counts; one that names another computer, or nothing readable, still does.
bool AbiertoEnOtroPrograma(const QString& ruta);

// A process of this computer, as the office-lock check sees it.
struct ProcesoLocal {
    qint64 pid = 0;
    QString programa;      // the name the system gives it ("soffice.bin")
    uint usuario = 0;      // the user id it runs as
    QStringList ficheros;  // the files it holds open, by their canonical paths
};
// The processes of this computer, from /proc; tests give their own with FijarProcesosLocales.
std::vector<ProcesoLocal> ProcesosLocales();
void FijarProcesosLocales(std::function<std::vector<ProcesoLocal>()> lista);  // empty function: /proc

// Path of the entry of carpeta whose name equals nombre ignoring case; the plain join when none does.
QString BuscarSinMayusculas(const QString& carpeta, const QString& nombre);

// Holds an exclusive lock on a file for as long as it lives; the system releases it
// when the process ends, crash or not.
class BloqueoInstancia {
public:
    // Nothing when the lock cannot be had: causa is left empty when another process holds
    // it, and gets the system's reason when the file cannot be opened or locked at all.
    static std::unique_ptr<BloqueoInstancia> Tomar(const QString& ruta, QString* causa = nullptr);
    ~BloqueoInstancia();

private:
    explicit BloqueoInstancia(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
