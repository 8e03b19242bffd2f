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

// The rows of a query ordered by a key of N columns (its first columns), walked forward
// beside stations taken in the same order: the join of the two without an index search per
// station. Each row gives a Dato read from the columns after the key.
template <size_t N, class Dato>
class AvanceOrdenado {
public:
    using Lector = Dato (*)(const platform::Lectura&, int primera);

    AvanceOrdenado(std::unique_ptr<platform::Lectura> l, std::array<bool, N> colacion, Lector leer)
        : l_(std::move(l)), colacion_(colacion), leer_(leer) {
        Avanzar();
    }

    // The data of every row of key k (which holds no null); none when no row has it. Keys
    // must come in order.
    const std::vector<Dato>* Buscar(const Clave<N>& k) {
        int c = 1;
        while (hay_ && (c = CompararClave(fila_, k, colacion_)) < 0) Avanzar();
        if (c > 0 || !hay_) {
            // No row of k ahead: k may still be the key of the rows last taken.
            return grupo_ && CompararClave(ClaveGrupo(), k, colacion_) == 0 ? &datos_ : nullptr;
        }
        for (size_t i = 0; i < N; ++i) clave_[i] = Valor::Guardar(fila_[i]);
        datos_.clear();
        do {
            datos_.push_back(leer_(*l_, static_cast<int>(N)));
            Avanzar();
        } while (hay_ && CompararClave(fila_, k, colacion_) == 0);
        grupo_ = true;
        return &datos_;
    }

private:
    void Avanzar() {
        hay_ = l_->Siguiente();
        if (hay_) fila_ = LeerClave<N>(*l_, 0);
    }

    Clave<N> ClaveGrupo() const {
        Clave<N> k;
        for (size_t i = 0; i < N; ++i) k[i] = clave_[i].Ver();
        return k;
    }

    std::unique_ptr<platform::Lectura> l_;
    std::array<bool, N> colacion_;
    Lector leer_;
    bool hay_ = false;  // l_ is on a row not yet taken, of key fila_
    Clave<N> fila_;
    bool grupo_ = false;  // datos_ holds the rows of key clave_
    std::array<Valor, N> clave_;
    std::vector<Dato> datos_;
};

Votos LeerVotos(const platform::Lectura& l, int i) {
    const auto celda = l.Valor(i);
    if (celda.tipo == platform::Lectura::Tipo::Nulo) return std::nullopt;
    if (celda.tipo == platform::Lectura::Tipo::Entero) return celda.entero;
    return l.Entero(i);
}

Valor LeerNombre(const platform::Lectura& l, int i) { return Valor::De(l, i); }

// The municipality by CODMUN (a number column); the station's key by CODMUN, DISMUN,
// CODSEC and CODMES (text columns).
constexpr std::array<bool, 1> kColacionMunicipio{false};
constexpr std::array<bool, 4> kColacionMesa{false, false, true, true};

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
    int orden = 0;                      // match order, the last tie-break
    std::array<Valor, 4> valoresOrden;  // name, district, section, letter: the result's order
    Valor codMun;
    Votos base;      // VOTTOT - VOTNUL
    Votos votos[2];  // candidatures 1 and 2
};

constexpr std::array<bool, 4> kColacionOrden{true, false, true, true};

bool Antes(const Coincidencia& a, const Coincidencia& b) {
    for (size_t i = 0; i < 4; ++i)
        if (int c = a.valoresOrden[i].Ver().Comparar(b.valoresOrden[i].Ver(), kColacionOrden[i])) return c < 0;
    return a.orden < b.orden;
}

// Whether a match of result-order values orden comes before a kept one (after it on a tie:
// it comes later).
bool VaAntes(const Clave<4>& orden, const Coincidencia& b) {
    for (size_t i = 0; i < 4; ++i)
        if (int c = orden[i].Comparar(b.valoresOrden[i].Ver(), kColacionOrden[i])) return c < 0;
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

    // The stations, in order of key, with every criterion of their own. "+" keeps the
    // constituency from choosing an index whose order would need sorting them.
    platform::Parametros p;
    QString sql =
        QStringLiteral("SELECT B.ROWID, B.CODMUN, B.DISMUN, B.CODSEC, B.CODMES, B.VOTTOT - B.VOTNUL FROM JMESCO B");
    if (Comarca != 0) sql += QStringLiteral(", JMUNCO E");
    sql += QStringLiteral(" WHERE B.CODPRO = ?");
    p.push_back(Provincia);
    if (Comarca != 0) {
        // One municipality row per election: without the election a station would repeat.
        sql += QStringLiteral(
            " AND B.CODMUN = E.CODMUN AND B.CODPRO = E.CODPRO AND E.TIPELE = B.TIPELE"
            " AND E.COMARC = ?");
        p.push_back(Comarca);
    }
    sql += QStringLiteral(" AND B.TIPELE = ? AND +B.DISELE = ?");
    p.push_back(c.nTipEle);
    p.push_back(c.nDisEle);
    if (!c.sDistrito.isEmpty()) {
        // Compared as a number; a text that is none matches nothing.
        bool ok = false;
        const int nDistrito = c.sDistrito.trimmed().toInt(&ok);
        sql += QStringLiteral(" AND B.DISMUN = ?");
        p.push_back(ok ? QVariant(nDistrito) : QVariant(c.sDistrito));
    }
    if (!c.sSeccion.isEmpty()) {
        sql += QStringLiteral(" AND coincide_patron(trim(B.CODSEC), ?)");
        p.push_back(c.sSeccion);
    }
    if (!c.sMesa.isEmpty()) {
        sql += QStringLiteral(" AND B.CODMES = ?");
        p.push_back(c.sMesa);
    }
    for (int k = 0; k < kCondiciones; ++k) {
        const Condicion& cond = c.aCondiciones[static_cast<size_t>(k)];
        if (EsCandidatura(k) || cond.nOperador <= 0 || cond.nOperador >= kNumOperadores) continue;
        sql += QStringLiteral(" AND %1 %2 ?")
                   .arg(QLatin1String(kExpresiones[k]), QLatin1String(kOperadores[cond.nOperador]));
        p.push_back(static_cast<qlonglong>(cond.nValor));
    }
    sql += QStringLiteral(" ORDER BY B.CODMUN, B.DISMUN, B.CODSEC, B.CODMES");

    Resultado leido;
    leido.aColumnas = r.aColumnas;
    auto fallo = Intentar([&] {
        EnsureAbierta();
        AvanceOrdenado<1, Valor> municipios(db_->Leer(sqlMunicipios, pMunicipios), kColacionMunicipio, LeerNombre);
        std::optional<AvanceOrdenado<4, Votos>> votos[2];
        for (int k : {0, 1})
            if (aCodPar[k] > 0)
                votos[k].emplace(db_->Leer(QStringLiteral("SELECT CODMUN, DISMUN, CODSEC, CODMES, VOTPAR FROM JMESPA "
                                                          "WHERE TIPELE = ? AND CODPRO = ? AND CODPAR = ? "
                                                          "ORDER BY CODMUN, DISMUN, CODSEC, CODMES"),
                                           {c.nTipEle, Provincia, aCodPar[k]}),
                                 kColacionMesa, LeerVotos);

        // The first rows in the result's order, as a heap whose top is the last of them.
        std::vector<Coincidencia> primeras;
        primeras.reserve(kMaxFilas);
        int nCoinciden = 0;
        auto l = db_->Leer(sql, p);
        const std::vector<Votos> kSinCandidatura{std::nullopt};
        while (l->Siguiente()) {
            const Clave<4> clave = LeerClave<4>(*l, kColumnaClave);
            if (clave[0].clase == 0) continue;
            const std::vector<Valor>* nombres = municipios.Buscar({clave[0]});
            if (!nombres) continue;
            const std::vector<Votos>* filas[2] = {&kSinCandidatura, &kSinCandidatura};
            bool falta = false;
            for (int k : {0, 1}) {
                if (!votos[k]) continue;
                filas[k] = TieneNulo(clave) ? nullptr : votos[k]->Buscar(clave);
                if (!filas[k]) {
                    falta = true;
                    break;
                }
            }
            if (falta) continue;
            const Votos base = LeerVotos(*l, kColumnaBase);
            for (const Valor& nombre : *nombres) {
                const Clave<4> orden{nombre.Ver(), clave[1], clave[2], clave[3]};
                for (const Votos& v1 : *filas[0]) {
                    for (const Votos& v2 : *filas[1]) {
                        const Votos votosPar[2] = {v1, v2};
                        bool cumple = true;
                        for (int k : {0, 1}) {
                            const Condicion& cond = c.aCondiciones[static_cast<size_t>(k)];
                            if (cond.nOperador > 0 && cond.nOperador < kNumOperadores)
                                cumple = cumple && Cumple(Centesimas(votosPar[k], base), cond.nOperador, cond.nValor);
                        }
                        if (!cumple) continue;
                        const int nOrden = nCoinciden++;
                        const bool lleno = primeras.size() == static_cast<size_t>(kMaxFilas);
                        if (lleno && !VaAntes(orden, primeras.front())) continue;
                        Coincidencia m;
                        m.rowid = l->Entero(0);
                        m.orden = nOrden;
                        m.valoresOrden[0] = nombre;
                        for (int n = 1; n < 4; ++n)
                            m.valoresOrden[static_cast<size_t>(n)] = Valor::De(*l, kColumnaClave + n);
                        m.codMun = Valor::De(*l, kColumnaClave);
                        m.base = base;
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
        l.reset();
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
            f.NomMun = m.valoresOrden[0].Mostrado().trimmed();
            f.CodMun = m.codMun.Mostrado();
            f.DisMun = m.valoresOrden[1].Mostrado();
            f.CodSec = m.valoresOrden[2].Mostrado();
            f.CodMes = m.valoresOrden[3].Mostrado();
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
