// Writing of the result files from their tables.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <memory>
#include <optional>

#include "database/clsBaseDatos.h"
#include "datafiles/Avance.h"
#include "datafiles/CargaDatos.h"
#include "datafiles/Internos.h"
#include "platform/ConjuntoFicheros.h"
#include "platform/Ficheros.h"
#include "platform/Texto1252.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"

using platform::DbError;
using platform::Lectura;

namespace modCargaDatos {

namespace {

using namespace interno;

// Records are gathered into blocks of 1 MiB before each write. The reserve also leaves room for
// one more record and the final line end.
constexpr qsizetype kBloque = 1 << 20;
// kPotencias[w] is 10^w, the first value that does not fit in w digits. It covers widths 0 to 10;
// every N, P and Q width in the layouts is at most 8.
constexpr long long kPotencias[] = {1,       10,       100,       1000,       10000,        100000,
                                    1000000, 10000000, 100000000, 1000000000, 10000000000LL};

// A value the layout cannot hold, named by file, row and field.
class ValorNoCabe {
public:
    // Holds references to an entry of kFicheros and to one of its fields, both static, plus the
    // 1-based row. Lanzar always throws, so no call after it runs.
    ValorNoCabe(const FicheroResultados& f, const Campo& c, long fila) : f_(f), c_(c), fila_(fila) {}
    [[noreturn]] void Lanzar(int numero, const QString& motivo) const {
        throw DbError(numero, QStringLiteral("%1, fila %2, campo %3: %4")
                                  .arg(f_.Nombre())
                                  .arg(fila_)
                                  .arg(QLatin1String(c_.nombre), motivo));
    }

private:
    const FicheroResultados& f_;
    const Campo& c_;
    long fila_;
};

// Digits of v, zero-filled to the width.
void EscribirCifras(char* destino, int ancho, long long v) {
    // Fills from the right, so the result is zero-padded. For example, 42 in width 5 becomes
    // "00042". The caller guarantees 0 <= v < 10^ancho.
    for (int i = ancho - 1; i >= 0; --i) {
        destino[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

// The value of a number column, rounded to a whole number.
long long Numero(const Lectura& fila, int col, double factor, const ValorNoCabe& donde) {
    // An integer cell with factor 1 is returned untouched. Every other number is scaled and
    // rounded, for P and Q with factor 100. For example, a real 0.125 scaled by 100 is 12.5, which
    // llround gives as 13.
    const Lectura::Celda celda = fila.Valor(col);
    switch (celda.tipo) {
        case Lectura::Tipo::Entero:
            if (factor == 1) return celda.entero;
            [[fallthrough]];
        case Lectura::Tipo::Real: {
            const double v = celda.real * factor;
            // The 9.0e18 bound keeps the llround result inside long long.
            if (!std::isfinite(v) || std::fabs(v) >= 9.0e18)
                donde.Lanzar(kDesbordamiento, QStringLiteral("el valor no es un número que quepa en el fichero."));
            return std::llround(v);  // a half away from zero
        }
        case Lectura::Tipo::Nulo: donde.Lanzar(kUsoNoValidoDeNull, QStringLiteral("no tiene valor."));
        default: break;
    }
    donde.Lanzar(kTiposNoCoinciden,
                 QStringLiteral("el valor «%1» no es un número.")
                     .arg(QString::fromUtf8(celda.bytes.data(), static_cast<qsizetype>(celda.bytes.size()))));
}

void EscribirNumero(char* destino, const Campo& c, long long v, const ValorNoCabe& donde) {
    // Negatives are refused as well as values that are too wide. For example, 100000 in width 5 is
    // refused because kPotencias[5] is 100000.
    if (v < 0 || v >= kPotencias[c.ancho])
        donde.Lanzar(kDesbordamiento, QStringLiteral("el valor %1 no cabe en %2 cifras.").arg(v).arg(c.ancho));
    EscribirCifras(destino, c.ancho, v);
}

// Decodes one UTF-8 character; invalid bytes give U+FFFD.
char32_t SiguienteCaracter(const unsigned char*& p, const unsigned char* fin) {
    const unsigned char c = *p++;
    if (c < 0x80) return c;
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = c & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (p >= fin || (*p & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return cp;
}

// The text left-aligned in Windows-1252, blank-filled or cut to the width.
void EscribirTexto(char* destino, const Campo& c, std::string_view texto, const ValorNoCabe& donde) {
    const auto* p = reinterpret_cast<const unsigned char*>(texto.data());
    const auto* fin = p + texto.size();
    int i = 0;
    for (; i < c.ancho && p < fin; ++i) {
        const char32_t cp = SiguienteCaracter(p, fin);
        const int byte = cp <= 0xFFFF ? platform::ByteWindows1252(static_cast<char16_t>(cp)) : -1;
        // U+FFFD is refused even when it appears literally in the text, so bad UTF-8 never reaches
        // the file.
        if (byte < 0 || cp == 0xFFFD)
            donde.Lanzar(kArgumentoNoValido,
                         QStringLiteral("el carácter «%1» (U+%2) no se puede escribir en Windows-1252.")
                             .arg(QString::fromUcs4(&cp, 1),
                                  QStringLiteral("%1").arg(static_cast<uint>(cp), 4, 16, QChar('0')).toUpper()));
        destino[i] = static_cast<char>(byte);
    }
    for (; i < c.ancho; ++i) destino[i] = ' ';
}

// Dates and times are copied as the column's own text. Only N, P and Q are converted to digits.
void EscribirCampo(char* destino, const Campo& c, const Lectura& fila, int col, const ValorNoCabe& donde) {
    switch (c.tipo) {
        case TipoCampo::N: EscribirNumero(destino, c, Numero(fila, col, 1, donde), donde); break;
        case TipoCampo::P:
        case TipoCampo::Q: EscribirNumero(destino, c, Numero(fila, col, 100, donde), donde); break;
        case TipoCampo::T:
        case TipoCampo::D:
        case TipoCampo::H: {
            const Lectura::Celda celda = fila.Valor(col);
            if (celda.tipo == Lectura::Tipo::Nulo) donde.Lanzar(kUsoNoValidoDeNull, QStringLiteral("no tiene valor."));
            // A number in a text column is written as its text.
            EscribirTexto(destino, c, celda.tipo == Lectura::Tipo::Texto ? celda.bytes : fila.Texto(col), donde);
            break;
        }
    }
}

// The open set, when the writers write one (LoteFicheros).
LoteFicheros*& LoteAbierto() {
    // The one open set for the whole program. Nested LoteFicheros objects form a stack through
    // anterior_.
    static LoteFicheros* lote = nullptr;
    return lote;
}

// A failure of the file system, with the system's own text: a full disk reads as such.
[[noreturn]] void FalloFichero(const platform::FicheroNuevo& salida) {
    // ENOSPC or EDQUOT is reported as a full disk; any other errno becomes an input/output error.
    throw DbError(salida.Errno() == ENOSPC || salida.Errno() == EDQUOT ? kDiscoLleno : kErrorEntradaSalida,
                  salida.Error());
}

void Escribir(platform::FicheroNuevo& salida, const QByteArray& datos) {
    if (!salida.Escribir(datos)) FalloFichero(salida);
}

// One file per table: another spelling of the name, from a received set, goes.
void QuitarOtrasGrafias(const QString& carpeta, const QString& nombre) {
    // Removes every case variant of the name except the exact one. This matters on a
    // case-sensitive file system, where "jmesco.dat" could sit beside "JMESCO.DAT". The result of
    // each remove is ignored.
    const QStringList entradas = QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entradas)
        if (e != nombre && e.compare(nombre, Qt::CaseInsensitive) == 0) QFile::remove(QDir(carpeta).filePath(e));
}

// The file of f written whole into the temporary file and put in place of the old one.
void EscribirFichero(const FicheroResultados& f) {
    // Checks the folder and a read-only old file before opening the temporary file, then writes
    // every row, then places the file alone or hands it to the open set. Any failure throws
    // DbError.
    const QString carpeta = App().sRutaFicheros;
    const QString ruta = QDir(carpeta).filePath(f.Nombre());
    if (!QFileInfo(carpeta).isDir())
        throw DbError(kRutaNoEncontrada, QStringLiteral("No se ha encontrado la ruta de acceso: %1").arg(carpeta));
    // A file marked read-only is not replaced.
    const QFileInfo anterior(RutaFichero(f));
    if (anterior.exists() &&
        !(anterior.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
        throw DbError(kPermisoDenegado, QStringLiteral("Permiso denegado: %1").arg(anterior.filePath()));

    auto salida = std::make_unique<platform::FicheroNuevo>(ruta);
    if (!salida->Abrir()) FalloFichero(*salida);

    clsBaseDatos* bd = App().oBaseDatos.get();
    Recordset rs;
    if (bd) bd->CargaTabla(QLatin1String(f.tabla), rs);
    // Having no database object, or a table that cannot be loaded, stops the write before any
    // record exists.
    if (!rs) throw DbError(kObjetoNoEstablecido, QStringLiteral("Variable de objeto o bloque With no establecido"));

    const long total = rs->RecordCount();
    // An empty table leaves the file empty. The check accepts an empty file as an empty table,
    // except JCONTR.DAT.
    if (total > 0) {
        auto fila = rs->LeerColumnas(f.Columnas());
        // Every record ends in CR LF, so each one takes two bytes more than its record length.
        const int longitud = f.longitud + 2;
        QByteArray bloque;
        bloque.reserve(kBloque + longitud + 2);
        IProgreso& ventana = modFunciones::VentanaCarga();
        int barra = -1;
        long long porcentaje = -1;
        long i = 0;
        while (fila->Siguiente()) {
            ++i;
            // The bar and the percentage text are updated only when their value changes. Ceder
            // therefore runs at most about 101 times, however many rows there are.
            if (const int b = ValorBarra(i, total); b != barra) ventana.Barra(1, barra = b);
            if (const long long pc = i * 100LL / total; pc != porcentaje) {
                porcentaje = pc;
                ventana.Porcentaje(1, TextoPorcentaje(i, total));
                ventana.Ceder();
            }
            const qsizetype inicio = bloque.size();
            bloque.resize(inicio + longitud);
            char* registro = bloque.data() + inicio;
            int col = 0;
            for (const Campo& c : f.campos) {
                // The 1-based row number i goes into any message about a value that does not fit.
                EscribirCampo(registro, c, *fila, col++, ValorNoCabe(f, c, i));
                registro += c.ancho;
            }
            registro[0] = '\r';
            registro[1] = '\n';
            // A block may pass 1 MiB by up to one record before it is written out.
            if (bloque.size() >= kBloque) {
                Escribir(*salida, bloque);
                bloque.resize(0);
            }
        }
        // The last record gets a second line end.
        if (i > 0) bloque.append("\r\n");
        Escribir(*salida, bloque);
    }
    rs.reset();
    if (!salida->Cerrar()) FalloFichero(*salida);
    // In a set, the file waits for the others; alone, it takes the old one's place now.
    if (LoteFicheros* lote = LoteAbierto()) {
        lote->Anadir(std::move(salida));
        return;
    }
    // Outside a set, the new file takes the old one's place at once, and any other spelling of the
    // name is removed only after that.
    if (!salida->Reemplazar()) FalloFichero(*salida);
    QuitarOtrasGrafias(carpeta, f.Nombre());
}

// Any DbError or standard exception is reported with the table's name, and the program then ends,
// so a writer never returns after a failure.
void Generar(const char* tabla) {
    const FicheroResultados& f = *BuscarFichero(QLatin1String(tabla));
    std::optional<DbError> fallo;
    try {
        EscribirFichero(f);
    } catch (const DbError& e) {
        fallo = e;
    } catch (const std::exception& e) {
        fallo = DbError(kErrorInterno, QString::fromLocal8Bit(e.what()));
    }
    if (!fallo) return;
    // The temporary file is gone by now and the old file is as it was.
    App().sMsgLinea1 = Msg(10) + QLatin1String(f.tabla);
    MostrarErrorActual(*fallo);
    modFunciones::TerminarPrograma();
}

}  // namespace

// While this object lives, each writer called joins it rather than replacing its file directly.
// The previous open set is remembered so that it can be restored.
LoteFicheros::LoteFicheros() {
    anterior_ = LoteAbierto();
    LoteAbierto() = this;
}

// The open set reverts to the previous one. Files still pending are released with the object, and
// none of them takes an old file's place.
LoteFicheros::~LoteFicheros() { LoteAbierto() = anterior_; }

bool LoteFicheros::Confirmar(QString* error, int* numero) {
    // The set closes first, so a writer called after Confirmar writes alone even when the confirm
    // fails.
    LoteAbierto() = anterior_;
    if (pendientes_.empty()) return true;
    // The writers write into one folder, sRutaFicheros.
    const QString carpeta = QFileInfo(pendientes_.front()->Destino()).absolutePath();
    QStringList nombres;
    platform::ConjuntoNuevo conjunto(carpeta);
    for (auto& salida : pendientes_) {
        nombres << QFileInfo(salida->Destino()).fileName();
        conjunto.Anadir(std::move(salida));
    }
    pendientes_.clear();
    if (!conjunto.Reemplazar()) {
        if (error) *error = conjunto.Error();
        if (numero) *numero = conjunto.Errno();
        return false;
    }
    // Other spellings are removed only after the whole set is in place.
    for (const QString& n : nombres) QuitarOtrasGrafias(carpeta, n);
    return true;
}

// Each writer finds its layout by table name, and that name must be an entry of kFicheros.
void GenerarJCONTR() { Generar("JCONTR"); }
void GenerarJERROR() { Generar("JERROR"); }
void GenerarJNOMMU() { Generar("JNOMMU"); }
void GenerarJPARTI() { Generar("JPARTI"); }
void GenerarJCANDI() { Generar("JCANDI"); }
void GenerarJMESCO() { Generar("JMESCO"); }
void GenerarJMESPA() { Generar("JMESPA"); }
void GenerarJMUNCO() { Generar("JMUNCO"); }
void GenerarJMUNPA() { Generar("JMUNPA"); }
void GenerarJTOTCO() { Generar("JTOTCO"); }
void GenerarJTOTPA() { Generar("JTOTPA"); }

}  // namespace modCargaDatos
