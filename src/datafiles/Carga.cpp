// Loading of the result files into their tables, in the caller's transaction.
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "database/NivelDeTransaccion.h"
#include "database/clsBaseDatos.h"
#include "datafiles/Avance.h"
#include "datafiles/CargaDatos.h"
#include "datafiles/Internos.h"
#include "platform/Texto1252.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"

using platform::DbError;

namespace modCargaDatos {

namespace {

using namespace interno;

constexpr int kProvinciaDistinta = -2;  // the load stopped at the province check

// Where each field lies in the record and the rule that may override its value.
struct Ranura {
    int desde;
    int ancho;
    TipoCampo tipo;
    enum class Regla { Ninguna, Tipele, Canpar } regla = Regla::Ninguna;
};

std::vector<Ranura> Ranuras(const FicheroResultados& f, int* codcom, int* codpro) {
    std::vector<Ranura> r;
    int desde = 0;
    for (const Campo& c : f.campos) {
        Ranura ranura{desde, c.ancho, c.tipo};
        const QLatin1String nombre(c.nombre);
        if (nombre == QLatin1String("TIPELE") && f.reglaTipele) ranura.regla = Ranura::Regla::Tipele;
        if (nombre == QLatin1String("CANPAR") && QLatin1String(f.tabla) == QLatin1String("JTOTPA"))
            ranura.regla = Ranura::Regla::Canpar;
        if (nombre == QLatin1String("CODCOM")) *codcom = static_cast<int>(r.size());
        if (nombre == QLatin1String("CODPRO")) *codpro = static_cast<int>(r.size());
        r.push_back(ranura);
        desde += c.ancho;
    }
    return r;
}

double Valor(const char* registro, const Ranura& r) { return LeerNumero(registro + r.desde, r.ancho); }

// A whole number rounded to the nearest, a half to the even neighbour, that must fit 16 bits.
qlonglong Entero16(double v) {
    const double redondo = std::nearbyint(v);
    if (!(redondo >= -32768 && redondo <= 32767)) throw DbError(kDesbordamiento, QStringLiteral("Desbordamiento"));
    return static_cast<qlonglong>(redondo);
}

void VincularNumero(platform::Anexion& anexion, int i, double v) {
    if (v == std::floor(v) && std::fabs(v) < 9.0e15)
        anexion.Entero(i, static_cast<qlonglong>(v));
    else
        anexion.Real(i, v);
}

// Windows-1252 bytes as UTF-8, appended to destino, which has room for three bytes each.
void AUtf8(const char* origen, int n, std::string& destino) {
    static const QString kTabla = [] {
        QByteArray todos(256, '\0');
        for (int b = 0; b < 256; ++b) todos[b] = static_cast<char>(b);
        return platform::DesdeWindows1252(todos);
    }();
    for (int i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(origen[i]);
        const char16_t c = kTabla[b].unicode();
        if (c < 0x80) {
            destino += static_cast<char>(c);
        } else if (c < 0x800) {
            destino += static_cast<char>(0xC0 | (c >> 6));
            destino += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            destino += static_cast<char>(0xE0 | (c >> 12));
            destino += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            destino += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

bool EsAscii(const char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

// The two bars and their labels, written when what they show changes; the window gets its
// turn then, a few hundred times per file at most, whatever the file's size.
class AvanceCarga {
public:
    explicit AvanceCarga(IProgreso& ventana) : ventana_(ventana) {}
    void Registro(long n, long esperados, long cargados, long total) {
        const int barra1 = ValorBarra(n, esperados), barra2 = ValorBarra(cargados, total);
        const long long pct1 = esperados > 0 ? n * 100LL / esperados : 0;
        const long long pct2 = total > 0 ? cargados * 100LL / total : 0;
        if (barra1 == barra1_ && barra2 == barra2_ && pct1 == pct1_ && pct2 == pct2_) return;
        if (barra1 != barra1_) ventana_.Barra(1, barra1_ = barra1);
        if (barra2 != barra2_) ventana_.Barra(2, barra2_ = barra2);
        if (pct1 != pct1_) ventana_.Porcentaje(1, TextoPorcentaje(n, esperados)), pct1_ = pct1;
        if (pct2 != pct2_) ventana_.Porcentaje(2, TextoPorcentaje(cargados, total)), pct2_ = pct2;
        ventana_.Ceder();
    }

private:
    IProgreso& ventana_;
    int barra1_ = 0, barra2_ = -1;  // the loader has just set bar 1 to 0
    long long pct1_ = -1, pct2_ = -1;
};

// Appends the records of one file; returns 0, kProvinciaDistinta, or throws. With
// bSoloComprobar nothing is written: only what can refuse a record is looked at (the file
// itself, the board's province in JCONTR, the seats of JTOTPA), so that a set is refused
// before the database is touched.
int CargarRegistros(const FicheroResultados& f, clsBaseDatos& bd, bool bSoloComprobar) {
    EstadoFicheros& e = Estado();
    const QString tabla = QLatin1String(f.tabla);
    const bool esControl = tabla == QLatin1String("JCONTR");
    const bool esTotales = tabla == QLatin1String("JTOTCO");
    int codcom = -1, codpro = -1;
    const std::vector<Ranura> ranuras = Ranuras(f, &codcom, &codpro);
    bool hayEscanos = false;
    for (const Ranura& r : ranuras) hayEscanos |= r.regla == Ranura::Regla::Canpar;

    QFile fichero(RutaFichero(f));
    if (!fichero.open(QIODevice::ReadOnly))
        throw DbError(fichero.exists() ? kErrorAccesoRuta : kArchivoNoEncontrado,
                      fichero.errorString() + QStringLiteral(": ") + fichero.fileName());
    if (bSoloComprobar && !esControl && !hayEscanos) return 0;
    // Read whole, never mapped: a file cut by another process meanwhile must not bring the
    // program down, and what was checked is what is loaded only if it is still whole.
    const QByteArray copia = fichero.readAll();
    if (fichero.error() != QFileDevice::NoError) throw DbError(kErrorEntradaSalida, fichero.errorString());
    const qint64 tam = copia.size();
    const char* datos = copia.constData();

    // A seat count is whole and fits 16 bits; region 17 takes none from the file before phase 2.
    auto escanos = [&](const char* registro, double v) {
        const bool region17 = Valor(registro, ranuras[static_cast<size_t>(codcom)]) == 17;
        return region17 && bd.FaseEscrutinio != 2 ? 0 : static_cast<double>(Entero16(v));
    };
    auto otraProvincia = [&](const char* registro) {
        const double provincia = Valor(registro, ranuras[static_cast<size_t>(codpro)]);
        const std::vector<int>& admitidas = e.nProvinciasAdmitidas;
        if (admitidas.empty() ? provincia == bd.Provincia
                              : std::any_of(admitidas.begin(), admitidas.end(), [&](int p) { return p == provincia; }))
            return false;
        modFunciones::MostrarMensaje(Msg(9) + Msg(414), Msg(609), Msg(610), QString(), modFunciones::kSoloAceptar,
                                     modFunciones::kIconoError, 0);
        return true;
    };
    const int paso = f.longitud + e.nFinLinea;
    if (bSoloComprobar) {
        for (qint64 p = 0; p + f.longitud <= tam; p += paso) {
            const char* registro = datos + p;
            if (esControl && otraProvincia(registro)) return kProvinciaDistinta;
            for (const Ranura& r : ranuras)
                if (r.regla == Ranura::Regla::Canpar) escanos(registro, Valor(registro, r));
        }
        return 0;
    }

    Recordset rs;
    bd.CargaTabla(tabla, rs);
    if (!rs) throw DbError(kObjetoNoEstablecido, QStringLiteral("Variable de objeto o bloque With no establecido"));
    auto anexion = rs->Anexar(f.Columnas());
    Recordset rsActa;
    std::unique_ptr<platform::Anexion> anexionActa;
    if (esTotales) {
        bd.CargaTabla(QStringLiteral("JACTA"), rsActa);
        if (!rsActa)
            throw DbError(kObjetoNoEstablecido, QStringLiteral("Variable de objeto o bloque With no establecido"));
        anexionActa = rsActa->Anexar({"TIPELE", "DISELE", "CODMUN", "TIPACTA"});
    }

    const size_t indice = static_cast<size_t>(IndiceFichero(f));
    std::string texto;
    texto.reserve(static_cast<size_t>(f.longitud) * 3);  // never grows: the bound texts stay put
    AvanceCarga avance(modFunciones::VentanaCarga());
    long n = 0;

    for (qint64 p = 0; p + f.longitud <= tam; p += paso) {
        const char* registro = datos + p;
        ++e.nRegistrosCargados;
        ++n;
        avance.Registro(n, e.nRegistrosFichero[indice], e.nRegistrosCargados, e.nRegistrosTotal);

        if (esControl && otraProvincia(registro)) return kProvinciaDistinta;

        texto.clear();
        double tipele = 0, disele = 0;
        for (size_t i = 0; i < ranuras.size(); ++i) {
            const Ranura& r = ranuras[i];
            const int col = static_cast<int>(i);
            switch (r.tipo) {
                case TipoCampo::N: {
                    double v = Valor(registro, r);
                    if (r.regla == Ranura::Regla::Tipele && bd.Comunidad > 17) v = 5;
                    if (r.regla == Ranura::Regla::Canpar) v = escanos(registro, v);
                    if (esTotales && f.campos[i].nombre == std::string_view("TIPELE")) tipele = v;
                    if (esTotales && f.campos[i].nombre == std::string_view("DISELE")) disele = v;
                    VincularNumero(*anexion, col, v);
                    break;
                }
                case TipoCampo::P:
                case TipoCampo::Q: anexion->Real(col, Valor(registro, r) / 100); break;
                case TipoCampo::T:
                case TipoCampo::D:
                case TipoCampo::H:
                    if (EsAscii(registro + r.desde, r.ancho)) {
                        anexion->Texto(col, registro + r.desde, r.ancho);
                    } else {
                        const size_t inicio = texto.size();
                        AUtf8(registro + r.desde, r.ancho, texto);
                        anexion->Texto(col, texto.data() + inicio, static_cast<qsizetype>(texto.size() - inicio));
                    }
                    break;
            }
        }
        anexion->Insertar();

        if (anexionActa) {
            VincularNumero(*anexionActa, 0, tipele);
            VincularNumero(*anexionActa, 1, disele);
            anexionActa->Entero(2, 0);
            anexionActa->Entero(3, 0);
            anexionActa->Insertar();
        }
    }
    return 0;
}

// Loads one file into the database bd (none: the failure of a missing object); with
// bSoloComprobar only tells whether its reader would refuse it, with the same message.
void Cargar(const FicheroResultados& f, clsBaseDatos* bd, int& nError, bool bSoloComprobar = false) {
    nError = 0;
    if (f.opcional) {
        const QFileInfo info(RutaFichero(f));
        if (!info.exists() || info.size() < f.longitud) return;
    }
    if (!bSoloComprobar) modFunciones::VentanaCarga().Barra(1, 0);

    std::optional<DbError> fallo;
    try {
        if (!bd) throw DbError(kObjetoNoEstablecido, QStringLiteral("Variable de objeto o bloque With no establecido"));
        if (CargarRegistros(f, *bd, bSoloComprobar) == kProvinciaDistinta) nError = -1;
    } catch (const DbError& e) {
        fallo = e;
    } catch (const std::exception& e) {
        fallo = DbError(kErrorInterno, QString::fromLocal8Bit(e.what()));
    }
    if (fallo) {
        App().sMsgLinea1 = Msg(9) + QLatin1String(f.tabla);
        MostrarErrorActual(*fallo);
        nError = -1;
    }
}

// The province (CODPRO) of each record of a file of the set, in record order, with the text of
// its field `campo` when one is named; none when the file is missing.
std::vector<std::pair<int, QString>> ProvinciasDeFichero(const FicheroResultados& f, const char* campo = nullptr) {
    std::vector<std::pair<int, QString>> provincias;
    QFile fichero(RutaFichero(f));
    int codcom = -1, codpro = -1;
    const std::vector<Ranura> ranuras = Ranuras(f, &codcom, &codpro);
    const Ranura* texto = nullptr;
    for (size_t i = 0; campo && i < ranuras.size(); ++i)
        if (QLatin1String(f.campos[i].nombre) == QLatin1String(campo)) texto = &ranuras[i];
    if (codpro < 0 || !fichero.open(QIODevice::ReadOnly)) return provincias;
    const QByteArray datos = fichero.readAll();
    const int paso = f.longitud + Estado().nFinLinea;
    for (qint64 p = 0; p + f.longitud <= datos.size(); p += paso) {
        const char* registro = datos.constData() + p;
        const QString valor =
            texto ? platform::DesdeWindows1252(registro + texto->desde, texto->ancho).trimmed() : QString();
        provincias.emplace_back(static_cast<int>(Valor(registro, ranuras[static_cast<size_t>(codpro)])), valor);
    }
    return provincias;
}

// A loader called on its own works on the application's database object.
void CargarTabla(const char* tabla, int& nError) {
    Cargar(*BuscarFichero(QLatin1String(tabla)), App().oBaseDatos.get(), nError);
}

}  // namespace

void CargarJCONTR(int& nError) { CargarTabla("JCONTR", nError); }
void CargarJERROR(int& nError) { CargarTabla("JERROR", nError); }
void CargarJNOMMU(int& nError) { CargarTabla("JNOMMU", nError); }
void CargarJPARTI(int& nError) { CargarTabla("JPARTI", nError); }
void CargarJCANDI(int& nError) { CargarTabla("JCANDI", nError); }
void CargarJMESCO(int& nError) { CargarTabla("JMESCO", nError); }
void CargarJMESPA(int& nError) { CargarTabla("JMESPA", nError); }
void CargarJMUNCO(int& nError) { CargarTabla("JMUNCO", nError); }
void CargarJMUNPA(int& nError) { CargarTabla("JMUNPA", nError); }
void CargarJTOTCO(int& nError) { CargarTabla("JTOTCO", nError); }
void CargarJTOTPA(int& nError) { CargarTabla("JTOTPA", nError); }

bool ComprobarConjunto() {
    if (!ComprobarFicherosDat()) {
        const QString& fallo = Estado().sFallo;
        modFunciones::MostrarMensaje(Msg(1), Msg(558), fallo.isEmpty() ? Msg(559) : fallo + QStringLiteral("."),
                                     fallo.isEmpty() ? QString() : Msg(559), modFunciones::kSoloAceptar,
                                     modFunciones::kIconoError, 0);
        return false;
    }
    // The provinces the database holds now, before a load empties it, are admitted (so that a
    // board's own backup restores on it); without a board, the province the identification left.
    // A set that holds the board's own province is admitted whole: the other provinces it holds
    // come with it.
    if (clsBaseDatos* bd = App().oBaseDatos.get()) {
        std::vector<int>& admitidas = Estado().nProvinciasAdmitidas;
        try {
            for (const clsBaseDatos::ProvinciaCargada& p : bd->DameProvinciasCargadas()) admitidas.push_back(p.nCodPro);
        } catch (const DbError& e) {
            App().sMsgLinea1 = Msg(9) + QStringLiteral("JCONTR");
            MostrarErrorActual(e);
            return false;
        }
        if (admitidas.empty()) admitidas.push_back(bd->Provincia);
        const int propia = bd->ProvinciaDeLaJunta();
        const auto delConjunto = ProvinciasDeFichero(*BuscarFichero(QStringLiteral("JCONTR")));
        if (propia != 0 && std::any_of(delConjunto.begin(), delConjunto.end(),
                                       [propia](const auto& p) { return p.first == propia; })) {
            admitidas.clear();
            for (const auto& p : delConjunto) admitidas.push_back(p.first);
        }
    }
    for (const FicheroResultados& f : Ficheros()) {
        int nError = 0;
        Cargar(f, App().oBaseDatos.get(), nError, true);
        if (nError != 0) return false;
    }
    return true;
}

ContenidoConjunto DameContenidoConjunto() {
    ContenidoConjunto c;
    auto control = ProvinciasDeFichero(*BuscarFichero(QStringLiteral("JCONTR")), "NOMPRO");
    // By code; each province named by its first record that names it.
    std::stable_sort(control.begin(), control.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [provincia, nombre] : control) {
        if (c.provincias.empty() || c.provincias.back() != provincia) {
            c.provincias.push_back(provincia);
            c.nombres.push_back(nombre);
        } else if (c.nombres.back().isEmpty()) {
            c.nombres.back() = nombre;
        }
    }
    for (const auto& p : ProvinciasDeFichero(*BuscarFichero(QStringLiteral("JTOTCO"))))
        c.bTotalComunidad |= p.first == 99;
    return c;
}

bool CargarFicheros() {
    EstadoAplicacion& a = App();
    // Nothing is emptied before the whole set is known to be loadable.
    if (!ComprobarConjunto()) return false;
    clsBaseDatos* bd = a.oBaseDatos.get();
    auto informar = [&](const QString& tabla, const DbError& e) {
        a.sMsgLinea1 = Msg(9) + tabla;
        MostrarErrorActual(e);
    };
    if (!bd) {
        informar(QString(),
                 DbError(kObjetoNoEstablecido, QStringLiteral("Variable de objeto o bloque With no establecido")));
        return false;
    }

    // The load's own level, rolled back after a failure that has been reported.
    NivelDeTransaccion transaccion(*bd);
    if (int r = transaccion.Error(); r != 0) {
        informar(QString(),
                 DbError(r, QStringLiteral("No se puede abrir la transacción: ") + platform::DescripcionMotor(r)));
        return false;
    }
    QStringList vaciar;
    for (const FicheroResultados& f : Ficheros()) vaciar << QLatin1String(f.tabla);
    vaciar << QStringLiteral("JACTA") << QStringLiteral("JMIEMBROSACTA");
    for (const QString& tabla : vaciar) {
        if (int r = bd->Ejecutar(QStringLiteral("DELETE FROM ") + platform::CitarIdentificador(tabla)); r != 0) {
            informar(
                tabla,
                DbError(
                    r, QStringLiteral("No se puede vaciar la tabla %1: %2").arg(tabla, platform::DescripcionMotor(r))));
            return false;
        }
    }

    for (const FicheroResultados& f : Ficheros()) {
        int nError = 0;
        Cargar(f, bd, nError);
        if (nError != 0) return false;
    }

    // The totals of a region above 17 come from its municipalities, in the same transaction,
    // so that a failure there takes the whole load back.
    if (bd->Comunidad > 17) {
        try {
            bd->CreaTotalesDesdeMunicipios();
        } catch (const DbError& e) {
            informar(QStringLiteral("JTOTCO"), e);
            return false;
        }
    }

    if (int r = transaccion.Guardar(); r != 0) {
        informar(QString(),
                 DbError(r, QStringLiteral("No se puede guardar la transacción: ") + platform::DescripcionMotor(r)));
        return false;
    }
    return true;
}

}  // namespace modCargaDatos
