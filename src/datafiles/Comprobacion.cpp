// Check of a folder of result files before a load: the same line end as JCONTR.DAT in
// every file, whole records only, and the record counts for the progress bars.
#include <QFile>
#include <cstring>
#include <QFileInfo>

#include "datafiles/CargaDatos.h"
#include "datafiles/Internos.h"
#include "platform/Costuras.h"
#include "platform/Ficheros.h"
#include "shell/servicios/Globales.h"

namespace modCargaDatos {

namespace {

constexpr char kCR = 13;
constexpr char kLF = 10;

// a / b rounded to the nearest whole number, a half to the even neighbour; never below 0.
long DividirRedondeando(qint64 a, qint64 b) {
    if (a <= 0 || b <= 0) return 0;
    const qint64 cociente = a / b;
    const qint64 resto2 = a % b * 2;
    const bool sube = resto2 > b || (resto2 == b && cociente % 2 == 1);
    return static_cast<long>(cociente + (sube ? 1 : 0));
}

// Expected records of a file that passed: its size less the reference doubled end, over
// the record length with the reference line end.
long RegistrosEsperados(const FicheroResultados& f) {
    const EstadoFicheros& e = Estado();
    const QFileInfo info(interno::RutaFichero(f));
    if (!info.exists()) return 0;
    return DividirRedondeando(info.size() - e.nFinDoble, f.longitud + e.nFinLinea);
}

// The order in which the set is checked: JCONTR.DAT first, JERROR.DAT after the references.
constexpr const char* kOrdenComprobacion[] = {"JNOMMU", "JPARTI", "JCANDI", "JERROR", "JMESCO",
                                              "JMESPA", "JMUNCO", "JMUNPA", "JTOTCO", "JTOTPA"};

}  // namespace

EstadoFicheros& Estado() {
    static EstadoFicheros estado;
    static const bool registrada = (platform::RegistrarCostura([] { estado = {}; }), true);
    (void)registrada;
    return estado;
}

int ComprobarFicheroDat(const QString& nombre, int& finDoble) {
    const FicheroResultados* f = BuscarFichero(nombre);
    if (!f) return -1;
    const bool esControl = IndiceFichero(*f) == 0;
    const QString ruta = interno::RutaFichero(*f);
    const QFileInfo info(ruta);
    if (!info.exists() || !info.isFile()) return f->opcional ? Estado().nFinLinea : -1;

    const qint64 n = info.size();
    // An empty file is an empty table, but the board's control file cannot be empty; a file
    // that is not empty but holds less than one record was cut short.
    if (n == 0) return esControl ? -1 : Estado().nFinLinea;
    if (n < f->longitud) return -1;

    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly)) return -1;
    const QByteArray contenido = fichero.readAll();
    fichero.close();
    if (contenido.size() != n) return -1;
    const qint64 leer = std::min<qint64>(4, n);
    const QByteArray cola = QByteArray(4 - leer, '\0') + contenido.right(leer);  // bytes n-3 .. n, unread ones as 0

    int fin = 0;
    int doble = 0;
    if (cola[3] == kCR) {
        fin = 1;
        doble = cola[2] == kCR ? 1 : 0;
    } else if (cola[3] == kLF) {
        if (cola[2] == kCR) {
            fin = 2;
            doble = (cola[1] == kLF && cola[0] == kCR) ? 2 : 0;
        } else {
            fin = 1;
        }
    }
    finDoble = doble;
    const qint64 paso = f->longitud + fin;
    if ((n - doble) % paso != 0) return -1;
    // Every record must end where its length says, with the file's own line end: a byte
    // moved inside a file of the right size would shift every later record's fields.
    if (fin > 0) {
        const char* fin1 = contenido.constData() + n - doble - fin;
        for (qint64 p = f->longitud, registro = 1; p < n - doble; p += paso, ++registro) {
            if (std::memcmp(contenido.constData() + p, fin1, static_cast<size_t>(fin)) != 0) {
                Estado().sFallo = QStringLiteral("%1, registro %2").arg(f->Nombre()).arg(registro);
                return -1;
            }
        }
    }
    return fin;
}

bool ComprobarFicherosDat() {
    EstadoFicheros& e = Estado();
    e.sFallo.clear();
    e.nProvinciasAdmitidas.clear();
    const auto& ficheros = Ficheros();

    int doble = e.nFinDoble;
    e.nFinLinea = ComprobarFicheroDat(QStringLiteral("JCONTR.DAT"), doble);
    if (e.nFinLinea == -1) return false;
    e.nFinDoble = doble;
    e.nRegistrosFichero[0] = RegistrosEsperados(ficheros[0]);

    for (const char* tabla : kOrdenComprobacion) {
        const FicheroResultados& f = *BuscarFichero(QLatin1String(tabla));
        int dobleFichero = 0;
        if (ComprobarFicheroDat(f.Nombre(), dobleFichero) != e.nFinLinea) return false;
        e.nRegistrosFichero[static_cast<size_t>(IndiceFichero(f))] = RegistrosEsperados(f);
    }

    e.nRegistrosTotal = 0;
    for (long n : e.nRegistrosFichero) e.nRegistrosTotal += n;
    e.nRegistrosCargados = 0;
    return true;
}

}  // namespace modCargaDatos
