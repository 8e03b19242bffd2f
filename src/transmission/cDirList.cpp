#include "transmission/cDirList.h"

#include "transmission/CajaEstandar.h"
#include "transmission/NombresFtp.h"
#include "transmission/ParseListing.h"

#include <cerrno>
#include <cmath>
#include <ctime>
#include <stdexcept>

void cDirList::Add(int32_t lAttrib, double dtCreationTime, double dtLastAccessTime, double dtLastWriteTime,
                   int32_t lFileSize, const QString& sFilename) {
    const QString clave = sFilename.toCaseFolded();
    if (m_Claves.contains(clave)) throw std::invalid_argument("cDirList.Add: key already in the list");
    cDirItem e;
    e.ReadOnly = lAttrib & kReadOnly;
    e.Hidden = lAttrib & kHidden;
    e.System = lAttrib & kSystem;
    e.Directory = lAttrib & kDirectory;
    e.Archive = lAttrib & kArchive;
    e.Normal = lAttrib & kNormal;
    e.Temporary = lAttrib & kTemporary;
    e.Compressed = lAttrib & kCompressed;
    e.Offline = lAttrib & kOffline;
    e.CreationTime = dtCreationTime;
    e.LastAccessTime = dtLastAccessTime;
    e.LastWriteTime = dtLastWriteTime;
    e.FileSize = lFileSize;
    e.FileName = sFilename;
    m_Claves.insert(clave, Count());
    m_Entradas.push_back(std::move(e));
}

void cDirList::Clear() {
    m_Entradas.clear();
    m_Claves.clear();
}

cDirItem& cDirList::Item(qsizetype posicion) {
    if (posicion < 1 || posicion > Count()) throw std::out_of_range("cDirList.Item");
    return m_Entradas[static_cast<size_t>(posicion - 1)];
}

cDirItem& cDirList::Item(const QString& nombre) {
    const auto it = m_Claves.constFind(nombre.toCaseFolded());
    if (it == m_Claves.constEnd()) throw std::out_of_range("cDirList.Item");
    return m_Entradas[static_cast<size_t>(*it)];
}

namespace transmision {

namespace {
// 100-nanosecond intervals from 1 January 1601 to 1 January 1970.
constexpr qint64 kFileTime1970 = 116444736000000000LL;
constexpr double kDias1601a1899 = 109205.0;
}  // namespace

double FileTimeToDate(qint64 fileTime) {
    int error = EINVAL;
    if (fileTime >= 0) {
        const time_t segundos = static_cast<time_t>((fileTime - kFileTime1970) / 10000000);
        std::tm local{};
        errno = 0;
        if (localtime_r(&segundos, &local)) {
            const double localFt = static_cast<double>(fileTime) + static_cast<double>(local.tm_gmtoff) * 1e7;
            return localFt / 10000.0 / 86400000.0 - kDias1601a1899;
        }
        error = errno != 0 ? errno : EOVERFLOW;
    }
    MsgBox(QString::number(error));
    return 0;
}

qint64 FechaAFileTime(double fecha) {
    const double milisegundos = std::round((fecha + kDias1601a1899) * 86400000.0);
    // Outside what a file time holds: -1, which no conversion accepts.
    if (!(milisegundos >= 0 && milisegundos <= 9.2e14)) return -1;
    return static_cast<qint64>(milisegundos) * 10000;
}

int AnadeListado(cDirList& lista, const QString& listado, const QString& filtro) {
    int anadidas = 0;
    for (const EntradaListado& e : LeeListado(listado)) {
        const CFtpFile& f = e.fichero;
        if (f.FileName.isEmpty() || f.FileName == QLatin1String(".") || f.FileName == QLatin1String("..")) continue;
        if (!filtro.isEmpty() && !CoincideComodin(f.FileName, filtro)) continue;
        const int32_t tamano = e.tamano ? static_cast<int32_t>(static_cast<uint32_t>(*e.tamano & 0xFFFFFFFF)) : 0;
        const double escrita = f.LastWriteTime == 0 ? 0 : FileTimeToDate(FechaAFileTime(f.LastWriteTime));
        try {
            lista.Add(f.IsDirectory ? cDirList::kDirectory : 0, 0, 0, escrita, tamano, f.FileName);
            ++anadidas;
        } catch (const std::invalid_argument&) {
            // The same name in other case: the first one stays.
        }
    }
    return anadidas;
}

std::shared_ptr<cDirList> ListadoRemoto::GetDirectoryListing(const QString& sFilter,
                                                             const std::function<bool(QString&)>& leer) {
    m_Directorio.reset();
    QString texto;
    if (!leer(texto)) return nullptr;
    auto lista = std::make_shared<cDirList>();
    if (AnadeListado(*lista, texto, sFilter) == 0) return nullptr;
    m_Directorio = lista;
    return lista;
}

std::shared_ptr<cDirList> ListadoRemoto::Directory() {
    if (!m_Directorio) m_Directorio = std::make_shared<cDirList>();
    return m_Directorio;
}

}  // namespace transmision
