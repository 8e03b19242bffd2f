#include "platform/ConjuntoFicheros.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// The marker, one line each: its version; whether the set it replaces was whole; whether the
// new one is; then per file its name, the new content's fingerprint and the old one's.
constexpr char kVersion[] = "conjunto 1";
constexpr char kEntero[] = "entero";
constexpr char kIncompleto[] = "incompleto";
constexpr char kAusente[] = "-";

QString TextoErrno(int numero) { return QString::fromLocal8Bit(std::strerror(numero)); }

// "<size>:<sha-256>" of a file, "-" when there is none; false with the errno when it cannot be read.
bool Huella(const QString& ruta, QByteArray* huella, int* numero) {
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            *huella = kAusente;
            return true;
        }
        *numero = errno;
        return false;
    }
    QCryptographicHash sha(QCryptographicHash::Sha256);
    QByteArray bloque(1 << 16, Qt::Uninitialized);
    qint64 tamano = 0;
    for (;;) {
        const ssize_t n = ::read(fd, bloque.data(), static_cast<size_t>(bloque.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            *numero = errno;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        sha.addData(QByteArrayView(bloque.constData(), n));
        tamano += n;
    }
    ::close(fd);
    *huella = QByteArray::number(tamano) + ':' + sha.result().toHex();
    return true;
}

struct Entrada {
    QString nombre;
    QByteArray nueva, anterior;
};

struct Marca {
    bool anteriorEntero = true, nuevoEntero = true;
    std::vector<Entrada> entradas;
};

QByteArray Texto(const Marca& m) {
    QByteArray t = QByteArray(kVersion) + '\n';
    t += QByteArray("anterior ") + (m.anteriorEntero ? kEntero : kIncompleto) + '\n';
    t += QByteArray("nuevo ") + (m.nuevoEntero ? kEntero : kIncompleto) + '\n';
    for (const Entrada& e : m.entradas) t += e.nombre.toUtf8() + '\t' + e.nueva + '\t' + e.anterior + '\n';
    return t;
}

bool Leer(const QString& ruta, Marca* m) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QList<QByteArray> lineas = f.readAll().split('\n');
    if (lineas.size() < 4 || lineas[0] != kVersion) return false;
    auto estado = [](const QByteArray& linea, const char* clave, bool* entero) {
        const QList<QByteArray> p = linea.split(' ');
        if (p.size() != 2 || p[0] != clave || (p[1] != kEntero && p[1] != kIncompleto)) return false;
        *entero = p[1] == kEntero;
        return true;
    };
    if (!estado(lineas[1], "anterior", &m->anteriorEntero) || !estado(lineas[2], "nuevo", &m->nuevoEntero))
        return false;
    for (qsizetype i = 3; i < lineas.size(); ++i) {
        if (lineas[i].isEmpty()) continue;
        const QList<QByteArray> p = lineas[i].split('\t');
        if (p.size() != 3 || p[0].isEmpty()) return false;
        m->entradas.push_back({QString::fromUtf8(p[0]), p[1], p[2]});
    }
    return !m->entradas.empty();
}

}  // namespace

ConjuntoNuevo::ConjuntoNuevo(QString carpeta) : carpeta_(std::move(carpeta)) {}

void ConjuntoNuevo::Anadir(std::unique_ptr<FicheroNuevo> fichero) { nuevos_.push_back(std::move(fichero)); }

bool ConjuntoNuevo::Fallo(int numero, const QString& texto) {
    errno_ = numero;
    error_ = texto;
    return false;
}

bool ConjuntoNuevo::Reemplazar() {
    if (nuevos_.empty()) return true;
    const QDir dir(carpeta_);
    Marca m;
    // A folder left half-replaced before is no whole old set to go back to.
    m.anteriorEntero = !ConjuntoIncompleto(carpeta_);
    m.nuevoEntero = nuevoEntero_;
    for (const auto& f : nuevos_) {
        // A rename that is bound to fail (a folder in a file's place) fails before the first one.
        if (QFileInfo(f->Destino()).isDir())
            return Fallo(EISDIR, QStringLiteral("%1: %2").arg(TextoErrno(EISDIR), f->Destino()));
        Entrada e;
        e.nombre = QFileInfo(f->Destino()).fileName();
        int numero = 0;
        if (!Huella(f->Temporal(), &e.nueva, &numero))
            return Fallo(numero, QStringLiteral("%1: %2").arg(TextoErrno(numero), f->Temporal()));
        const QString anterior = BuscarSinMayusculas(carpeta_, e.nombre);
        if (!Huella(anterior, &e.anterior, &numero))
            return Fallo(numero, QStringLiteral("%1: %2").arg(TextoErrno(numero), anterior));
        m.entradas.push_back(std::move(e));
    }
    const QString marca = dir.filePath(QLatin1String(kMarcaConjunto));
    QString texto;
    int numero = 0;
    if (!EscribirFicheroAtomico(marca, Texto(m), &texto, &numero)) return Fallo(numero, texto);
    for (const auto& f : nuevos_)
        if (!f->Reemplazar()) return Fallo(f->Errno(), f->Error());
    if (!nuevoEntero_) return true;
    // The set is whole with or without the marker: a marker that stays costs nothing.
    if (::unlink(QFile::encodeName(marca).constData()) == 0) {
        const int fd = ::open(QFile::encodeName(dir.absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    return true;
}

EstadoConjunto ComprobarConjunto(const QString& carpeta) {
    const QString ruta = QDir(carpeta).filePath(QLatin1String(kMarcaConjunto));
    if (!QFileInfo::exists(ruta)) return EstadoConjunto::Entero;
    Marca m;
    if (!Leer(ruta, &m)) return EstadoConjunto::MarcaIlegible;
    bool soloNuevo = false, soloAnterior = false;
    for (const Entrada& e : m.entradas) {
        QByteArray h;
        int numero = 0;
        // A file that cannot be read is the loader's to refuse, naming it.
        if (!Huella(BuscarSinMayusculas(carpeta, e.nombre), &h, &numero)) continue;
        soloNuevo |= h == e.nueva && h != e.anterior;
        soloAnterior |= h == e.anterior && h != e.nueva;
    }
    // Files equal to neither side are of a set put in since, which may share files with either.
    if ((soloNuevo && soloAnterior) || (soloNuevo && !m.nuevoEntero) || (soloAnterior && !m.anteriorEntero))
        return EstadoConjunto::Mezcla;
    return EstadoConjunto::Entero;
}

bool ConjuntoIncompleto(const QString& carpeta) { return ComprobarConjunto(carpeta) != EstadoConjunto::Entero; }

void QuitarMarcaConjunto(const QString& carpeta) {
    QFile::remove(QDir(carpeta).filePath(QLatin1String(kMarcaConjunto)));
}

}  // namespace platform
