// The entries of a remote folder listing of cFTP, keyed by file name without regard to case.
#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class cDirItem {
public:
    bool ReadOnly = false;
    bool Hidden = false;
    bool System = false;
    bool Directory = false;
    bool Archive = false;
    bool Normal = false;
    bool Temporary = false;
    bool Compressed = false;
    bool Offline = false;
    double CreationTime = 0;  // local dates: days since 30 December 1899
    double LastAccessTime = 0;
    double LastWriteTime = 0;
    int32_t FileSize = 0;  // the low 32 bits of the size
    QString FileName;
};

class cDirList {
public:
    // Attribute bits of the entries.
    static constexpr int32_t kReadOnly = 0x1;
    static constexpr int32_t kHidden = 0x2;
    static constexpr int32_t kSystem = 0x4;
    static constexpr int32_t kDirectory = 0x10;
    static constexpr int32_t kArchive = 0x20;
    static constexpr int32_t kNormal = 0x80;
    static constexpr int32_t kTemporary = 0x100;
    static constexpr int32_t kCompressed = 0x800;
    static constexpr int32_t kOffline = 0x1000;

    // Appends an entry under its name; std::invalid_argument when the list already holds
    // that name in any case.
    void Add(int32_t lAttrib, double dtCreationTime, double dtLastAccessTime, double dtLastWriteTime, int32_t lFileSize,
             const QString& sFilename);
    // Removes every entry.
    void Clear();
    // By position from 1, or by name in any case; std::out_of_range when there is none.
    cDirItem& Item(qsizetype posicion);
    cDirItem& Item(const QString& nombre);
    qsizetype Count() const { return static_cast<qsizetype>(m_Entradas.size()); }

    // NewEnum: the entries in the order they were added.
    auto begin() const { return m_Entradas.begin(); }
    auto end() const { return m_Entradas.end(); }

private:
    std::vector<cDirItem> m_Entradas;
    QHash<QString, qsizetype> m_Claves;  // folded name -> index
};

namespace transmision {

// Local date of a file time (100-nanosecond intervals since 1 January 1601, universal
// time). A time the system cannot convert shows its error number in the standard message
// box and gives 0.
double FileTimeToDate(qint64 fileTime);
// File time of a date read as universal time; -1 for a date no file time holds.
qint64 FechaAFileTime(double fecha);

// Adds to the list the entries of a LIST text whose names match the filter (CoincideComodin;
// an empty filter takes every name): the directory
// flag, the size's low 32 bits and the last write time (the server's time, universal) as a
// local date; the other flags False and the other times 0. "." and "..", and lines without
// a name, are left out; of two names that differ only in case the first stays. Returns
// how many entries were added.
int AnadeListado(cDirList& lista, const QString& listado, const QString& filtro);

// What cFTP keeps of its listings: the list of the last one (GetDirectoryListing and
// Directory delegate here).
class ListadoRemoto {
public:
    // Drops the list held, reads the LIST text of the current remote folder through `leer`
    // (false when the search failed, which its caller records) and lists the entries that
    // match the filter. The filled list, or none when nothing matched or the search failed.
    std::shared_ptr<cDirList> GetDirectoryListing(const QString& sFilter, const std::function<bool(QString&)>& leer);
    // The list of the last listing; a new empty one while none is held.
    std::shared_ptr<cDirList> Directory();

private:
    std::shared_ptr<cDirList> m_Directorio;
};

}  // namespace transmision
