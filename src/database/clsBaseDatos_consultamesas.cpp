// The consultation by criteria over the polling stations. The statements are made of fixed
// pieces; every value of the criteria is bound.
//
// The stations are read in the order of their key with every criterion of their own. The
// municipalities (with the name pattern) and the rows of each chosen candidature are read in
// one pass each, in the same order, and joined to the stations here as the engine's "=" would
// join them (texts by the collation, a null equal to nothing): no index search per station.
// The first rows in the result's order are kept as the matches come, and their value columns
// read once they are known.
#include "database/Internos.h"
#include "database/clsBaseDatos.h"
#include "platform/Colacion.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>

using namespace bd_interno;

namespace {

using consulta::kCondiciones;
using Votos = std::optional<qlonglong>;

// The value of conditions 2 to 10 over B (JMESCO); 5 to 8 rounded to hundredths, 9 and 10 not.
// Conditions 0 and 1, the candidatures' shares of B.VOTTOT - B.VOTNUL, are worked out here.
const char* const kExpresiones[kCondiciones] = {
    nullptr,
    nullptr,
    "B.CENELE",
    "B.CERTIF",
    "B.CERCOR",
    "porcentaje_centesimas(B.VOTTOT, B.CENELE + B.CERTIF)",
    "porcentaje_centesimas(B.VOTELE, B.CENELE + B.CERTIF)",
    "porcentaje_centesimas(B.VOTINT, B.CENELE + B.CERTIF)",
    "(100 - porcentaje_centesimas(B.VOTTOT, B.CENELE + B.CERTIF))",
    "(CASE WHEN B.VOTTOT = 0 THEN 0 ELSE CAST(B.VOTBLA AS REAL) / B.VOTTOT * 100 END)",
    "(CASE WHEN B.VOTTOT = 0 THEN 0 ELSE CAST(B.VOTNUL AS REAL) / B.VOTTOT * 100 END)",
};

constexpr bool EsCandidatura(int k) { return k < 2; }

// A column's value, ordered as the engine orders values: null, number, text, anything else.
// A view into the row being read or into a kept value.
struct Vista {
    int clase = 0;  // 0 null, 1 number, 2 text, 3 other
    double numero = 0;
    std::string_view texto;

    static Vista De(const platform::Lectura::Celda& celda) {
        using T = platform::Lectura::Tipo;
        switch (celda.tipo) {
            case T::Nulo: return {};
            case T::Entero:
            case T::Real: return {1, celda.real, {}};
            case T::Texto: return {2, 0, celda.bytes};
            case T::Binario: return {3, 0, celda.bytes};
        }
        return {};
    }

    static Vista De(const platform::Lectura& l, int i) { return De(l.Valor(i)); }

    // colacion: texts by the collation (text columns), else byte by byte (number columns).
    int Comparar(const Vista& o, bool colacion) const {
        if (clase != o.clase) return clase < o.clase ? -1 : 1;
        if (clase == 1) return numero < o.numero ? -1 : numero > o.numero ? 1 : 0;
        // The same bytes are the same text, without the collation's call: the keys of a
        // join mostly are.
        if (texto == o.texto) return 0;
        if (clase == 2 && colacion)
            return platform::CompararUtf8(
                reinterpret_cast<const unsigned char*>(texto.data()), static_cast<int>(texto.size()),
                reinterpret_cast<const unsigned char*>(o.texto.data()), static_cast<int>(o.texto.size()));
        return texto.compare(o.texto);
    }
};

// A kept value.
struct Valor {
    int clase = 0;
    double numero = 0;
    std::string texto;
    std::optional<qlonglong> entero;

    static Valor Guardar(const Vista& v) { return {v.clase, v.numero, std::string(v.texto), std::nullopt}; }

    // Takes v's value, keeping the room of the text held before.
    void Asignar(const Vista& v) {
        clase = v.clase;
        numero = v.numero;
        if (texto != v.texto) texto.assign(v.texto);
        entero.reset();
    }

    static Valor De(const platform::Lectura& l, int i) {
        const auto celda = l.Valor(i);
        Valor r = Guardar(Vista::De(celda));
        if (celda.tipo == platform::Lectura::Tipo::Entero) r.entero = celda.entero;
        return r;
    }

    Vista Ver() const { return {clase, numero, texto}; }

    // As the result shows it.
    QString Mostrado() const {
        if (entero) return QString::number(*entero);
        if (clase == 1) return QString::number(numero, 'g', QLocale::FloatingPointShortest);
        return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
    }
};

// Keys of N columns, compared column by column (colacion as in Vista::Comparar).
template <size_t N>
using Clave = std::array<Vista, N>;

template <size_t N>
int CompararClave(const Clave<N>& a, const Clave<N>& b, const std::array<bool, N>& colacion) {
    for (size_t i = 0; i < N; ++i)
        if (int c = a[i].Comparar(b[i], colacion[i])) return c;
    return 0;
}

template <size_t N>
Clave<N> LeerClave(const platform::Lectura& l, int primera) {
    Clave<N> k;
    for (size_t i = 0; i < N; ++i) k[i] = Vista::De(l, primera + static_cast<int>(i));
    return k;
}

// A null in the key never equals anything.
template <size_t N>
bool TieneNulo(const Clave<N>& k) {
    return std::any_of(k.begin(), k.end(), [](const Vista& v) { return v.clase == 0; });
}

Votos LeerVotos(const platform::Lectura& l, int i) {
    const auto celda = l.Valor(i);
    if (celda.tipo == platform::Lectura::Tipo::Nulo) return std::nullopt;
    if (celda.tipo == platform::Lectura::Tipo::Entero) return celda.entero;
    return l.Entero(i);
}

// The station's key by CODMUN, DISMUN (number columns), CODSEC and CODMES (text columns).
constexpr std::array<bool, 4> kColacionMesa{false, false, true, true};

// A municipality row whose name matches, with the place of its name among the names read
// (equal names share it): the result's first order as a whole number.
struct Municipio {
    Valor codigo;
    Valor nombre;
    int rango = 0;
};

// The rows of the municipality query, in its order of code.
std::vector<Municipio> LeerMunicipios(platform::Lectura& l) {
    std::vector<Municipio> m;
    while (l.Siguiente()) m.push_back({Valor::De(l, 0), Valor::De(l, 1), 0});
    std::vector<size_t> orden(m.size());
    for (size_t i = 0; i < orden.size(); ++i) orden[i] = i;
    const auto comparar = [&](size_t a, size_t b) { return m[a].nombre.Ver().Comparar(m[b].nombre.Ver(), true); };
    std::sort(orden.begin(), orden.end(), [&](size_t a, size_t b) { return comparar(a, b) < 0; });
    for (size_t i = 1; i < orden.size(); ++i)
        m[orden[i]].rango = m[orden[i - 1]].rango + (comparar(orden[i - 1], orden[i]) != 0 ? 1 : 0);
    return m;
}

// The rows of one candidature, read once in the order of the station's key and walked
// forward beside the stations: the join of the two without an index search per station.
class Candidatura {
public:
    explicit Candidatura(std::unique_ptr<platform::Lectura> l) : l_(std::move(l)) { Avanzar(); }

    // The votes of every row of key k (which holds no null), in reading order, held until
    // the next search. Keys must come in order, each after the one before.
    const std::vector<Votos>& Buscar(const Clave<4>& k) {
        filas_.clear();
        int c = 1;
        while (hay_ && (c = CompararClave(fila_, k, kColacionMesa)) < 0) Avanzar();
        while (hay_ && c == 0) {
            filas_.push_back(LeerVotos(*l_, 4));
            Avanzar();
            if (hay_) c = CompararClave(fila_, k, kColacionMesa);
        }
        return filas_;
    }

private:
    void Avanzar() {
        hay_ = l_->Siguiente();
        if (hay_) fila_ = LeerClave<4>(*l_, 0);
    }

    std::unique_ptr<platform::Lectura> l_;
    bool hay_ = false;  // l_ is on a row not yet taken, of key fila_
    Clave<4> fila_;
    std::vector<Votos> filas_;
};

// The station query's columns: ROWID, CODMUN, DISMUN, CODSEC, CODMES, VOTTOT - VOTNUL.
constexpr int kColumnaClave = 1;
constexpr int kColumnaBase = 5;

// The candidature's share in hundredths, as porcentaje_centesimas gives it; none for a null.
std::optional<long long> Centesimas(const Votos& votos, const Votos& base) {
    if (!votos || !base) return std::nullopt;
    if (*base == 0) return 0;
    return platform::CentesimasPorcentaje(*votos, *base);
}

// The share compared with a whole percentage by the operator at its list position.
bool Cumple(const std::optional<long long>& centesimas, int nOperador, long nValor) {
    if (!centesimas) return false;
    const long long a = *centesimas, b = static_cast<long long>(nValor) * 100;
    switch (nOperador) {
        case 1: return a == b;
        case 2: return a != b;
        case 3: return a > b;
        case 4: return a >= b;
        case 5: return a < b;
        case 6: return a <= b;
        default: return true;
    }
}

// A row of the result: a station with its municipality row and one row of each chosen
// candidature (several rows of either give one row for each, as a join does).
struct Coincidencia {
    qlonglong rowid = 0;
    int orden = 0;               // match order, the last tie-break
    int rango = 0;               // the name's place: the result's first order
    size_t municipio = 0;        // the municipality row
    std::array<Valor, 3> clave;  // district, section, letter: the result's next orders
    Valor codMun;
    Votos base;      // VOTTOT - VOTNUL
    Votos votos[2];  // candidatures 1 and 2
};

constexpr std::array<bool, 3> kColacionOrden{false, true, true};

bool Antes(const Coincidencia& a, const Coincidencia& b) {
    if (a.rango != b.rango) return a.rango < b.rango;
    for (size_t i = 0; i < 3; ++i)
        if (int c = a.clave[i].Ver().Comparar(b.clave[i].Ver(), kColacionOrden[i])) return c < 0;
    return a.orden < b.orden;
}

// Whether a match of the name's place rango and the station's key clave comes before a kept
// one (after it on a tie: it comes later).
bool VaAntes(int rango, const Clave<4>& clave, const Coincidencia& b) {
    if (rango != b.rango) return rango < b.rango;
    for (size_t i = 0; i < 3; ++i)
        if (int c = clave[i + 1].Comparar(b.clave[i].Ver(), kColacionOrden[i])) return c < 0;
    return false;
}

}  // namespace

int clsBaseDatos::DameConsultaMesas(const consulta::Criterios& c, consulta::Resultado& r, QString& sError) {
    using namespace consulta;
    r = Resultado{};
    sError.clear();

    for (int k = 0; k < kCondiciones; ++k)
        if (c.aCondiciones[static_cast<size_t>(k)].bVerValor) r.aColumnas.push_back(k);
    // A column or condition on a candidature that is not chosen finds nothing.
    const int aCodPar[2] = {c.nCodPar1, c.nCodPar2};
    for (int k : {0, 1}) {
        const Condicion& cond = c.aCondiciones[static_cast<size_t>(k)];
        if (aCodPar[k] <= 0 && (cond.bVerValor || cond.nOperador != 0)) return 0;
    }

    // The municipalities whose name matches, in order of code.
    platform::Parametros pMunicipios{Provincia};
    QString sqlMunicipios = QStringLiteral("SELECT CODMUN, NOMMUN FROM JNOMMU WHERE CODPRO = ?");
    if (!c.sMunicipio.isEmpty()) {
        sqlMunicipios += QStringLiteral(" AND coincide_patron(trim(NOMMUN), ?)");
        pMunicipios.push_back(c.sMunicipio);
    }
    sqlMunicipios += QStringLiteral(" ORDER BY CODMUN");

    // The stations' criteria of their own.
    platform::Parametros pFiltros{c.nDisEle};
    QString sqlFiltros = QStringLiteral(" AND +B.DISELE = ?");
    if (!c.sDistrito.isEmpty()) {
        // Compared as a number; a text that is none matches nothing.
        bool ok = false;
        const int nDistrito = c.sDistrito.trimmed().toInt(&ok);
        sqlFiltros += QStringLiteral(" AND B.DISMUN = ?");
        pFiltros.push_back(ok ? QVariant(nDistrito) : QVariant(c.sDistrito));
    }
    if (!c.sSeccion.isEmpty()) {
        sqlFiltros += QStringLiteral(" AND coincide_patron(trim(B.CODSEC), ?)");
        pFiltros.push_back(c.sSeccion);
    }
    if (!c.sMesa.isEmpty()) {
        sqlFiltros += QStringLiteral(" AND B.CODMES = ?");
        pFiltros.push_back(c.sMesa);
    }
    for (int k = 0; k < kCondiciones; ++k) {
        const Condicion& cond = c.aCondiciones[static_cast<size_t>(k)];
        if (EsCandidatura(k) || cond.nOperador <= 0 || cond.nOperador >= kNumOperadores) continue;
        sqlFiltros += QStringLiteral(" AND %1 %2 ?")
                          .arg(QLatin1String(kExpresiones[k]), QLatin1String(kOperadores[cond.nOperador]));
        pFiltros.push_back(static_cast<qlonglong>(cond.nValor));
    }
    const QString sqlColumnasMesa =
        QStringLiteral("SELECT B.ROWID, B.CODMUN, B.DISMUN, B.CODSEC, B.CODMES, B.VOTTOT - B.VOTNUL FROM JMESCO B");

    // The stations in order of key. "+" keeps the constituency from choosing an index whose
    // order would need sorting them.
    platform::Parametros pOrdenadas{Provincia};
    QString sqlOrdenadas = sqlColumnasMesa;
    if (Comarca != 0) sqlOrdenadas += QStringLiteral(", JMUNCO E");
    sqlOrdenadas += QStringLiteral(" WHERE B.CODPRO = ?");
    if (Comarca != 0) {
        // One municipality row per election: without the election a station would repeat.
        sqlOrdenadas += QStringLiteral(
            " AND B.CODMUN = E.CODMUN AND B.CODPRO = E.CODPRO AND E.TIPELE = B.TIPELE"
            " AND E.COMARC = ?");
        pOrdenadas.push_back(Comarca);
    }
    sqlOrdenadas += QStringLiteral(" AND B.TIPELE = ?") + sqlFiltros +
                    QStringLiteral(" ORDER BY B.CODMUN, B.DISMUN, B.CODSEC, B.CODMES");
    pOrdenadas.push_back(c.nTipEle);
    pOrdenadas.insert(pOrdenadas.end(), pFiltros.begin(), pFiltros.end());

    // The same stations in stored order, the table read straight through between the first
    // and last row of the constituency, with no index step and row search per station. The
    // loads store the stations in order of key, so this is mostly that order too; a station
    // out of order sends the consultation to the ordered read.
    const QString sqlExtremos = QStringLiteral(
        "SELECT (SELECT ROWID FROM JMESCO WHERE TIPELE = ? AND CODPRO = ? AND DISELE = ? ORDER BY ROWID LIMIT 1), "
        "(SELECT ROWID FROM JMESCO WHERE TIPELE = ? AND CODPRO = ? AND DISELE = ? ORDER BY ROWID DESC LIMIT 1)");
    const QString sqlAlmacenadas =
        sqlColumnasMesa + QStringLiteral(" WHERE B.ROWID BETWEEN ? AND ? AND +B.CODPRO = ? AND +B.TIPELE = ?") +
        sqlFiltros;

    Resultado leido;
    leido.aColumnas = r.aColumnas;
    auto fallo = Intentar([&] {
        EnsureAbierta();
        const std::vector<Municipio> municipios = LeerMunicipios(*db_->Leer(sqlMunicipios, pMunicipios));
        const bool hayCandidatura = aCodPar[0] > 0 || aCodPar[1] > 0;
        bool condicionCandidatura = false;
        for (int k : {0, 1}) {
            const int op = c.aCondiciones[static_cast<size_t>(k)].nOperador;
            condicionCandidatura = condicionCandidatura || (op > 0 && op < kNumOperadores);
        }

        // The first rows in the result's order, as a heap whose top is the last of them.
        std::vector<Coincidencia> primeras;
        primeras.reserve(kMaxFilas);
        int nCoinciden = 0;
        // One pass over the stations of l, joined to the municipalities and candidatures. With
        // comprobarOrden it gives up (false) at a station whose key comes before the one before.
        const auto pasada = [&](std::unique_ptr<platform::Lectura> l, bool comprobarOrden) {
            primeras.clear();
            nCoinciden = 0;
            std::optional<Candidatura> candidaturas[2];
            for (int k : {0, 1})
                if (aCodPar[k] > 0)
                    candidaturas[k].emplace(
                        db_->Leer(QStringLiteral("SELECT CODMUN, DISMUN, CODSEC, CODMES, VOTPAR FROM JMESPA "
                                                 "WHERE TIPELE = ? AND CODPRO = ? AND CODPAR = ? "
                                                 "ORDER BY CODMUN, DISMUN, CODSEC, CODMES"),
                                  {c.nTipEle, Provincia, aCodPar[k]}));
            // The municipality rows of the last station's code, [iniMun, finMun).
            size_t iniMun = 0, finMun = 0;
            // The candidatures' rows of the last key looked up, which a station of the same key
            // as the one before (a key repeated, or equal by the collation) shares with it.
            const std::vector<Votos> sinCandidatura{std::nullopt};
            const std::vector<Votos>* filasCandidatura[2] = {&sinCandidatura, &sinCandidatura};
            bool buscadaLaAnterior = false;
            std::array<Valor, 4> claveAnterior;
            bool hayAnterior = false;
            while (l->Siguiente()) {
                const Clave<4> clave = LeerClave<4>(*l, kColumnaClave);
                int orden = 1;  // against the key before
                for (size_t i = 0; hayAnterior && i < 4; ++i)
                    if ((orden = clave[i].Comparar(claveAnterior[i].Ver(), kColacionMesa[i])) != 0) break;
                if (orden < 0 && comprobarOrden) return false;
                for (size_t i = 0; i < 4 && orden != 0; ++i) claveAnterior[i].Asignar(clave[i]);
                hayAnterior = true;
                const bool buscadaEsta = buscadaLaAnterior && orden == 0;
                buscadaLaAnterior = false;
                if (clave[0].clase == 0) continue;
                if (finMun == iniMun || municipios[iniMun].codigo.Ver().Comparar(clave[0], false) != 0) {
                    while (iniMun < municipios.size() && municipios[iniMun].codigo.Ver().Comparar(clave[0], false) < 0)
                        ++iniMun;
                    finMun = iniMun;
                    while (finMun < municipios.size() && municipios[finMun].codigo.Ver().Comparar(clave[0], false) == 0)
                        ++finMun;
                }
                if (finMun == iniMun) continue;
                if (hayCandidatura) {
                    if (TieneNulo(clave)) continue;
                    if (!buscadaEsta)
                        for (int k : {0, 1})
                            if (candidaturas[k]) filasCandidatura[k] = &candidaturas[k]->Buscar(clave);
                    buscadaLaAnterior = true;
                    if (filasCandidatura[0]->empty() || filasCandidatura[1]->empty()) continue;
                }
                std::optional<Votos> base;
                if (condicionCandidatura) base = LeerVotos(*l, kColumnaBase);
                for (size_t iMun = iniMun; iMun < finMun; ++iMun) {
                    const int rango = municipios[iMun].rango;
                    for (const Votos& v1 : *filasCandidatura[0]) {
                        for (const Votos& v2 : *filasCandidatura[1]) {
                            const Votos votosPar[2] = {v1, v2};
                            bool cumple = true;
                            for (int k : {0, 1}) {
                                const Condicion& cond = c.aCondiciones[static_cast<size_t>(k)];
                                if (cond.nOperador > 0 && cond.nOperador < kNumOperadores)
                                    cumple =
                                        cumple && Cumple(Centesimas(votosPar[k], *base), cond.nOperador, cond.nValor);
                            }
                            if (!cumple) continue;
                            const int nOrden = nCoinciden++;
                            const bool lleno = primeras.size() == static_cast<size_t>(kMaxFilas);
                            if (lleno && !VaAntes(rango, clave, primeras.front())) continue;
                            if (!base) base = LeerVotos(*l, kColumnaBase);
                            Coincidencia m;
                            m.rowid = l->Entero(0);
                            m.orden = nOrden;
                            m.rango = rango;
                            m.municipio = iMun;
                            for (int n = 0; n < 3; ++n)
                                m.clave[static_cast<size_t>(n)] = Valor::De(*l, kColumnaClave + 1 + n);
                            m.codMun = Valor::De(*l, kColumnaClave);
                            m.base = *base;
                            m.votos[0] = v1;
                            m.votos[1] = v2;
                            if (lleno) {
                                std::pop_heap(primeras.begin(), primeras.end(), Antes);
                                primeras.back() = std::move(m);
                            } else {
                                primeras.push_back(std::move(m));
                            }
                            std::push_heap(primeras.begin(), primeras.end(), Antes);
                        }
                    }
                }
            }
            return true;
        };
        bool enOrden = false;
        if (Comarca == 0) {
            auto extremos = db_->Leer(sqlExtremos, {c.nTipEle, Provincia, c.nDisEle, c.nTipEle, Provincia, c.nDisEle});
            if (extremos->Siguiente()) {
                platform::Parametros pAlmacenadas;
                for (int i : {0, 1})
                    pAlmacenadas.push_back(extremos->TipoDe(i) == platform::Lectura::Tipo::Nulo
                                               ? QVariant()
                                               : QVariant(extremos->Entero(i)));
                extremos.reset();
                pAlmacenadas.push_back(Provincia);
                pAlmacenadas.push_back(c.nTipEle);
                pAlmacenadas.insert(pAlmacenadas.end(), pFiltros.begin(), pFiltros.end());
                enOrden = pasada(db_->Leer(sqlAlmacenadas, pAlmacenadas), true);
            }
        }
        if (!enOrden) pasada(db_->Leer(sqlOrdenadas, pOrdenadas), false);
        std::sort_heap(primeras.begin(), primeras.end(), Antes);
        leido.nRegistros = nCoinciden;

        // The value columns of the rows handed back.
        std::unordered_map<qlonglong, std::vector<double>> columnasMesa;
        QStringList columnasSql;
        for (int k : leido.aColumnas)
            if (!EsCandidatura(k)) columnasSql << QLatin1String(kExpresiones[k]);
        if (!columnasSql.isEmpty() && !primeras.empty()) {
            // The stations as one bound list of row numbers.
            QString ids = QStringLiteral("[");
            for (const auto& m : primeras) ids += QString::number(m.rowid) + u',';
            ids.back() = u']';
            auto lc = db_->Leer(QStringLiteral("SELECT B.ROWID, %1 FROM JMESCO B WHERE B.ROWID IN "
                                               "(SELECT value FROM json_each(?))")
                                    .arg(columnasSql.join(QStringLiteral(", "))),
                                {ids});
            while (lc->Siguiente()) {
                auto& valores = columnasMesa[lc->Entero(0)];
                valores.clear();
                for (int j = 0; j < columnasSql.size(); ++j) valores.push_back(lc->Real(1 + j));
            }
        }

        for (const auto& m : primeras) {
            Fila f;
            f.NomMun = municipios[m.municipio].nombre.Mostrado().trimmed();
            f.CodMun = m.codMun.Mostrado();
            f.DisMun = m.clave[0].Mostrado();
            f.CodSec = m.clave[1].Mostrado();
            f.CodMes = m.clave[2].Mostrado();
            const auto& valores = columnasMesa[m.rowid];
            size_t j = 0;
            for (int k : leido.aColumnas) {
                if (EsCandidatura(k)) {
                    const auto centesimas = Centesimas(m.votos[k], m.base);
                    f.aValores.push_back(centesimas ? static_cast<double>(*centesimas) / 100.0 : 0.0);
                } else {
                    f.aValores.push_back(j < valores.size() ? valores[j] : 0.0);
                    ++j;
                }
            }
            leido.aFilas.push_back(std::move(f));
        }
    });
    if (fallo) {
        sError = fallo->descripcion();
        return fallo->numero();
    }
    r = std::move(leido);
    return 0;
}
