// Seats: the minimum votes, the D'Hondt quotients, the seats per candidature, the
// province row's seats, the majority allocation and the tie for the last seat.
#include "database/Empate.h"
#include "database/Escanos.h"
#include "database/Internos.h"
#include "database/clsBaseDatos.h"
#include "shell/servicios/Mensajes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

using namespace bd_interno;
using platform::DbError;

// --- Arithmetic -------------------------------------------------------------------------

namespace bd_interno {

namespace {

DbError Desbordamiento() { return DbError(kDesbordamiento, QStringLiteral("Desbordamiento")); }

// a / b rounded down, for b > 0.
qint64 DivisionPorDefecto(qint64 a, qint64 b) {
    // C++ division truncates toward zero, so a negative quotient with a remainder is one too high
    // and is lowered. For example, -7 / 2 gives -3 with remainder -1, and the result becomes -4.
    // With b > 0, the remainder is nonzero and a is negative exactly when truncation rounded up.
    qint64 q = a / b;
    if (a % b != 0 && a < 0) --q;
    return q;
}

}  // namespace

// Narrows a 64-bit count to int and throws the overflow error instead of letting a value outside
// the 32-bit range wrap.
int Entero32(qint64 valor) {
    if (valor < std::numeric_limits<qint32>::min() || valor > std::numeric_limits<qint32>::max())
        throw Desbordamiento();
    return static_cast<int>(valor);
}

// Returns the share as a percentage with two decimals, rounded half away from zero. The sign is
// worked out apart from the magnitudes, so that rounding is symmetric. A zero base gives 0 rather
// than dividing.
double Porcentaje(qint64 parte, qint64 base) {
    if (base == 0) return 0;
    const qint64 num = parte * 10000;
    const bool negativo = (num < 0) != (base < 0);
    const quint64 a = static_cast<quint64>(num < 0 ? -num : num);
    const quint64 b = static_cast<quint64>(base < 0 ? -base : base);
    // (2a + b) / (2b) rounds a / b to the nearest integer, with halves going up. For example,
    // parte 1 and base 3 give a = 10000 and b = 3, so (20003) / 6 = 3333, which is returned as
    // 33.33.
    const auto centesimas = static_cast<qint64>((2 * a + b) / (2 * b));
    return static_cast<double>(negativo ? -centesimas : centesimas) / 100.0;
}

// votes / divisor rounded half up to two decimals, as floor((200·votes + divisor) / (2·divisor)) /
// 100. For example, 1000 / 3 gives 200003 / 6 = 33333, or 333.33. And 5 / 8 gives 1008 / 16 = 63,
// so 0.625 becomes 0.63.
double ValorCociente(qint64 votos, qint64 divisor) {
    return static_cast<double>(DivisionPorDefecto(200 * votos + divisor, 2 * divisor)) / 100.0;
}

// Minimum votes to enter: the valid votes times the percentage, divided by 100 and rounded up. The
// percentage is first narrowed to float, and its shortest decimal text is parsed exactly into an
// integer mantissa and a power of ten. The product is therefore computed in whole numbers, with no
// binary rounding. For example, 5 and 1001 give 5005 / 100 = 50 remainder 5, so the result is 51.
int VotosMinimos(double porcentaje, qint64 votosValidos) {
    const float simple = static_cast<float>(porcentaje);
    // A NaN or infinite percentage cannot be written as digits, so it is refused before
    // formatting.
    if (!std::isfinite(simple)) throw Desbordamiento();
    char texto[64];
    // to_chars on a float writes the shortest text that reads back as the same float. This may be
    // in exponent form, such as "1e-05" or "1e+20". A float never needs anywhere near 64
    // characters.
    const auto fin = std::to_chars(texto, texto + sizeof texto, simple).ptr;
    const std::string_view s(texto, static_cast<size_t>(fin - texto));

    // The text as mantissa * 10^-escala.
    __int128 mantisa = 0;
    int escala = 0;
    bool negativo = false, decimales = false;
    size_t i = 0;
    if (i < s.size() && s[i] == '-') {
        negativo = true;
        ++i;
    }
    // Digits after the point each add one to escala, so "3.5" becomes mantisa 35 with escala 1.
    for (; i < s.size() && s[i] != 'e'; ++i) {
        if (s[i] == '.') {
            decimales = true;
        } else {
            mantisa = mantisa * 10 + (s[i] - '0');
            if (decimales) ++escala;
        }
    }
    // An exponent moves the scale the other way. For example, "1e-05" ends with mantisa 1 and
    // escala 5, and "2e+20" with escala -20. The '+' is skipped because from_chars does not accept
    // a leading plus sign.
    if (i < s.size()) {
        int exponente = 0;
        const char* p = s.data() + i + 1;
        if (*p == '+') ++p;
        std::from_chars(p, s.data() + s.size(), exponente);
        escala -= exponente;
    }
    if (negativo) mantisa = -mantisa;

    // votes * p / 100, rounded up.
    __int128 numerador = mantisa * votosValidos;
    // A negative scale multiplies the numerator instead of dividing. Beyond nine extra powers of
    // ten, the product could leave the __int128 range, so that case is refused.
    if (escala < 0) {
        if (escala < -9) throw Desbordamiento();
        for (; escala < 0; ++escala) numerador *= 10;
    }
    if (escala > 30) return numerador > 0 ? 1 : 0;  // a positive share below any whole vote
    __int128 denominador = 100;
    for (int k = 0; k < escala; ++k) denominador *= 10;
    // Truncation already rounds a negative quotient up, toward zero, so only a positive remainder
    // needs the extra one. The result is a ceiling in both signs.
    __int128 q = numerador / denominador;
    if (numerador % denominador != 0 && numerador > 0) ++q;
    if (q < std::numeric_limits<qint32>::min() || q > std::numeric_limits<qint32>::max()) throw Desbordamiento();
    return static_cast<int>(q);
}

// Strict order of the seats. When CocienteIgual reports that the two quotients differ,
// CocienteMayor decides. Equal quotients go to more votes, then the lower candidature code, then
// the lower divisor.
bool CocienteAntes(const Cociente& a, const Cociente& b) {
    if (!CocienteIgual(a.votos, a.divisor, b.votos, b.divisor))
        return CocienteMayor(a.votos, a.divisor, b.votos, b.divisor);
    if (a.votos != b.votos) return a.votos > b.votos;
    if (a.codpar != b.codpar) return a.codpar < b.codpar;
    return a.divisor < b.divisor;
}

// Lists divisors 1 to n for each entrant, in entrant order, and marks the n quotients that win a
// seat. For example, with 100 and 60 votes and n = 3, the quotients are 100, 50, 33.3 and 60, 30,
// 20. The marks fall on 100, 60 and 50, which gives two seats and one. If n is zero or negative,
// the table is empty.
std::vector<Cociente> CalculaTablaCocientes(const std::vector<Entrante>& entrantes, int n) {
    std::vector<Cociente> cocientes;
    cocientes.reserve(entrantes.size() * static_cast<size_t>(std::max(n, 0)));
    for (const Entrante& e : entrantes)
        for (int i = 1; i <= n; ++i) cocientes.push_back({e.codpar, i, e.votos});
    // The first n in the order of the seats win (quotients alike in everything: the first given).
    std::vector<size_t> orden(cocientes.size());
    for (size_t i = 0; i < orden.size(); ++i) orden[i] = i;
    const size_t ganan = std::min(orden.size(), static_cast<size_t>(std::max(n, 0)));
    std::partial_sort(
        orden.begin(), orden.begin() + static_cast<std::ptrdiff_t>(ganan), orden.end(), [&](size_t a, size_t b) {
            return CocienteAntes(cocientes[a], cocientes[b]) || (!CocienteAntes(cocientes[b], cocientes[a]) && a < b);
        });
    for (size_t k = 0; k < ganan; ++k) cocientes[orden[k]].marcado = true;
    return cocientes;
}

}  // namespace bd_interno

// --- Quotient sets ----------------------------------------------------------------------

namespace {

// Returned as the minimum when Comunidad is 17 outside the marked phase. As the VOTPAR >= bound,
// it admits only rows with at least this many votes.
constexpr int kSinUmbral = 99999999;

// Seats to fill, as the 16-bit number the quotient set is built for.
int Escanos(const QVariant& canele) {
    // Any value outside the 16-bit range throws the overflow error rather than being truncated.
    const qint64 n = NoNulo(canele).toLongLong();
    if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max()) throw Desbordamiento();
    return static_cast<int>(n);
}

// The insert of m quotients of one candidature with consecutive divisors: ?1 to ?4 the set,
// ?5 the candidature, ?6 the first divisor, ?7 the votes, then each row's value and mark.
QString InsercionCocientes(int m) {
    QString sql = QStringLiteral(
        "INSERT INTO JCOCIEN (TIPELE, CODPRO, CODMUN, DISELE, CODPAR, IDCOCIENTE, VALOR, VOTPAR, SELECCIONADO) "
        "VALUES ");
    for (int k = 0; k < m; ++k) {
        if (k > 0) sql += QLatin1Char(',');
        sql += QStringLiteral("(?1, ?2, ?3, ?4, ?5, ?6%1, ?%2, ?7, ?%3)")
                   .arg(k > 0 ? QStringLiteral(" + %1").arg(k) : QString())
                   .arg(8 + 2 * k)
                   .arg(9 + 2 * k);
    }
    return sql;
}

// Writes a quotient table in its order; each candidature's run of divisors in one statement of
// up to kFilas rows.
void EscribirCocientes(platform::Database& db, int nTipEle, int nCodPro, int nCodMun, int nDisEle,
                       const std::vector<Cociente>& cocientes) {
    constexpr size_t kFilas = 64;
    std::map<size_t, std::unique_ptr<platform::Anexion>> sentencias;  // by rows
    for (size_t i = 0; i < cocientes.size();) {
        const Cociente& c = cocientes[i];
        size_t j = i + 1;
        while (j < cocientes.size() && j - i < kFilas && cocientes[j].codpar == c.codpar &&
               cocientes[j].votos == c.votos && cocientes[j].divisor == cocientes[j - 1].divisor + 1)
            ++j;
        // The map lookup makes an empty pointer the first time a length appears, which is what
        // triggers the preparation.
        auto& s = sentencias[j - i];
        if (!s) s = db.Preparada(InsercionCocientes(static_cast<int>(j - i)));
        // Binding positions start at 0, so position 0 is ?1 and position 6 is ?7. The values and
        // marks of row k sit at positions 7 + 2k and 8 + 2k, which are ?(8+2k) and ?(9+2k).
        s->Entero(0, nTipEle);
        s->Entero(1, nCodPro);
        s->Entero(2, nCodMun);
        s->Entero(3, nDisEle);
        s->Entero(4, c.codpar);
        s->Entero(5, c.divisor);
        s->Entero(6, c.votos);
        for (size_t k = i; k < j; ++k) {
            const int p = 7 + 2 * static_cast<int>(k - i);
            s->Real(p, ValorCociente(cocientes[k].votos, cocientes[k].divisor));
            // A winning quotient is stored as -1, the value LeerCocientes and the counts of
            // AsignaCargos test for.
            s->Entero(p + 1, cocientes[k].marcado ? -1 : 0);
        }
        s->Insertar();
        i = j;
    }
}

// Reads the first two columns in order as the candidature code and its votes. Any further selected
// column, such as AGRCOM, is ignored.
std::vector<Entrante> LeerEntrantes(platform::Database& db, const QString& sql, const platform::Parametros& p) {
    std::vector<Entrante> r;
    for (auto rs = db.OpenRecordset(sql, TipoRecordset::ForwardOnly, p); !rs->EOF_(); rs->MoveNext())
        r.push_back({NoNulo(rs->Field(0)).toLongLong(), NoNulo(rs->Field(1)).toLongLong()});
    return r;
}

// Reads the stored constituency set (CODMUN 0). No ORDER BY is given. A row is selected only when
// SELECCIONADO is exactly -1.
std::vector<escanos::FilaCociente> LeerCocientes(platform::Database& db, int nTipEle, int nCodPro, int nDisEle) {
    std::vector<escanos::FilaCociente> filas;
    auto rs = db.OpenRecordset(QStringLiteral("SELECT CODPAR, IDCOCIENTE, VOTPAR, SELECCIONADO FROM JCOCIEN "
                                              "WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = 0 AND DISELE = ?"),
                               TipoRecordset::ForwardOnly, {nTipEle, nCodPro, nDisEle});
    for (; !rs->EOF_(); rs->MoveNext())
        filas.push_back({rs->Int("CODPAR"), rs->Int("IDCOCIENTE"), rs->Int("VOTPAR"), rs->Int("SELECCIONADO") == -1});
    return filas;
}

// A tie given by hand to one candidature is kept while the same quotients tie again; when the
// votes or the seats change, the trace says who holds the last seat now.
void ConservarEleccionEmpate(clsBaseDatos& bd, platform::Database& db, int nDisEle,
                             const std::vector<escanos::FilaCociente>& anteriores, std::vector<Cociente>& cocientes) {
    // nuevas holds the same rows at the same indices as cocientes, which is what allows the marks
    // to be copied back by position.
    std::vector<escanos::FilaCociente> nuevas;
    nuevas.reserve(cocientes.size());
    for (const Cociente& c : cocientes) nuevas.push_back({c.codpar, c.divisor, c.votos, c.marcado});
    switch (escanos::ConservaEleccionEmpate(anteriores, nuevas)) {
        case escanos::EleccionEmpate::Ninguna: return;
        case escanos::EleccionEmpate::Conservada:
            for (size_t i = 0; i < cocientes.size(); ++i) cocientes[i].marcado = nuevas[i].seleccionado;
            return;
        case escanos::EleccionEmpate::Anulada: {
            // When no candidature holds the last seat (titular below 0), the trace ends without a
            // name.
            const escanos::Empate e = escanos::BuscaEmpate(nuevas);
            QString titular;
            if (e.titular >= 0)
                titular = NoNulo(db.Scalar(QStringLiteral("SELECT NOMBRE FROM JPARTI WHERE CODPAR = ?"),
                                           {nuevas[static_cast<size_t>(e.titular)].codpar}))
                              .toString()
                              .trimmed();
            bd.EscribirTraza(
                (nDisEle != 0 ? QString::fromUtf8("Circunscripción: ") + QString::number(nDisEle) + QStringLiteral(". ")
                              : QString()) +
                QStringLiteral("Empate deshecho sin efecto. Cargo asignado a ") + titular);
            return;
        }
    }
}

// Counts per candidature of one set's marked quotients.
std::vector<std::pair<qint64, qint64>> LeerPares(platform::Database& db, const QString& sql,
                                                 const platform::Parametros& p) {
    std::vector<std::pair<qint64, qint64>> r;
    for (auto rs = db.OpenRecordset(sql, TipoRecordset::ForwardOnly, p); !rs->EOF_(); rs->MoveNext())
        r.emplace_back(NoNulo(rs->Field(0)).toLongLong(), rs->Field(1).toLongLong());
    return r;
}

}  // namespace

// Finds the minimum votes of a constituency and also returns its threshold and valid votes through
// the two references. The ORDER BY prefers the JCONTR row of the same province and otherwise takes
// any row of that election type. When Comunidad is 17, the percentage is not used: the result is 0
// in phase 2 with a MARCA field, and otherwise kSinUmbral.
int clsBaseDatos::DameVotosMinimos(int nTipEle, int nDisEle, float& nPorExc, int& nVotVal) {
    EnsureAbierta();
    // Province 30 takes the threshold on its province row.
    const int fila = (Provincia == 30 && nTipEle == 5) ? 0 : nDisEle;
    auto rs = db_->OpenRecordset(
        QStringLiteral("SELECT C.POREXC, T.VOTVAL FROM JCONTR C JOIN JTOTCO T ON T.TIPELE = C.TIPELE "
                       "WHERE C.TIPELE = ? AND T.CODPRO = ? AND T.DISELE = ? AND T.COMARC = 0 "
                       "ORDER BY C.CODPRO = T.CODPRO DESC LIMIT 1"),
        TipoRecordset::ForwardOnly, {nTipEle, Provincia, fila});
    // With neither a totals row nor a JCONTR row, nothing can be computed, and the call throws.
    if (rs->EOF_()) throw DbError(kSinRegistroActual, QStringLiteral("No hay registro activo."));
    const double porcentaje = NoNulo(rs->Field("POREXC")).toDouble();
    const qint64 validos = NoNulo(rs->Field("VOTVAL")).toLongLong();
    nPorExc = static_cast<float>(porcentaje);
    // Valid votes beyond 32 bits throw here, before any threshold is returned.
    nVotVal = Entero32(validos);
    if (Comunidad == 17) return FaseEscrutinio == 2 && ExisteCampoMarcaEnTOTPA() ? 0 : kSinUmbral;
    return VotosMinimos(porcentaje, validos);
}

// Same as DameVotosMinimos, for a municipality's JMUNCO row. There is no province-30 row and no
// Comunidad 17 rule.
int clsBaseDatos::DameVotosMinimosMuni(int nTipEle, int nCodMun, float& nPorExc, int& nVotVal) {
    EnsureAbierta();
    auto rs = db_->OpenRecordset(
        QStringLiteral("SELECT C.POREXC, M.VOTVAL FROM JCONTR C JOIN JMUNCO M ON M.TIPELE = C.TIPELE "
                       "WHERE C.TIPELE = ? AND M.CODPRO = ? AND M.CODMUN = ? "
                       "ORDER BY C.CODPRO = M.CODPRO DESC LIMIT 1"),
        TipoRecordset::ForwardOnly, {nTipEle, Provincia, nCodMun});
    if (rs->EOF_()) throw DbError(kSinRegistroActual, QStringLiteral("No hay registro activo."));
    const double porcentaje = NoNulo(rs->Field("POREXC")).toDouble();
    const qint64 validos = NoNulo(rs->Field("VOTVAL")).toLongLong();
    nPorExc = static_cast<float>(porcentaje);
    nVotVal = Entero32(validos);
    return VotosMinimos(porcentaje, validos);
}

// Intentar's result is the failure, so true means that the whole rebuild ran.
bool clsBaseDatos::CalculaCocientes(int nTipEle, int nDisEle) {
    return !Intentar([&] { RehaceCocientes(nTipEle, nDisEle); });
}

// The order of steps matters. The previous quotients are read before the delete so that a tie
// chosen by hand can be carried over. The threshold is then taken, the entrants are read, and the
// new table is built, reconciled and written. Guardar is reached only when every step before it
// has succeeded.
void clsBaseDatos::RehaceCocientes(int nTipEle, int nDisEle) {
    EnsureAbierta();
    const int n = Escanos(db_->Scalar(
        QStringLiteral("SELECT CANELE FROM JTOTCO WHERE TIPELE = ? AND CODPRO = ? AND DISELE = ? AND COMARC = 0"),
        {nTipEle, Provincia, nDisEle}));

    NivelPropio nivel(*this);
    const std::vector<escanos::FilaCociente> anteriores = LeerCocientes(*db_, nTipEle, Provincia, nDisEle);
    db_->Execute(QStringLiteral("DELETE FROM JCOCIEN WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = 0 AND DISELE = ?"),
                 {nTipEle, Provincia, nDisEle});
    float porExc = 0;
    int votVal = 0;
    const int minimo = DameVotosMinimos(nTipEle, nDisEle, porExc, votVal);
    // This is the case in which DameVotosMinimos returned 0: entry is then decided by MARCA = 1
    // instead of by votes.
    const bool soloMarcadas = Comunidad == 17 && FaseEscrutinio == 2 && ExisteCampoMarcaEnTOTPA();
    const bool provincia30 = Provincia == 30 && nTipEle == 5;

    const QString sql = QStringLiteral(
                            "SELECT CODPAR, VOTPAR, AGRCOM FROM JTOTPA "
                            "WHERE TIPELE = ? AND CODPRO = ? AND COMARC = 0 AND DISELE = ? AND VOTPAR >= ?") +
                        (soloMarcadas ? QStringLiteral(" AND MARCA = 1") : QString()) +
                        QStringLiteral(" ORDER BY CODPAR, ORDCAN");
    std::vector<Entrante> entrantes;
    if (!provincia30) {
        entrantes = LeerEntrantes(*db_, sql, {nTipEle, Provincia, nDisEle, minimo});
    } else {
        // Entry is decided on the province row; the votes are the constituency's, matched by AGRCOM.
        for (auto rs = db_->OpenRecordset(sql, TipoRecordset::ForwardOnly, {nTipEle, Provincia, 0, minimo});
             !rs->EOF_(); rs->MoveNext()) {
            auto aqui =
                LeerEntrantes(*db_,
                              QStringLiteral("SELECT CODPAR, VOTPAR FROM JTOTPA WHERE TIPELE = ? AND CODPRO = ? "
                                             "AND DISELE = ? AND COMARC = 0 AND AGRCOM = ? "
                                             "ORDER BY CODPAR, ORDCAN LIMIT 1"),
                              {nTipEle, Provincia, nDisEle, rs->Field("AGRCOM")});
            if (!aqui.empty()) entrantes.push_back(aqui.front());
        }
    }
    std::vector<Cociente> cocientes = CalculaTablaCocientes(entrantes, n);
    // Only the constituency set keeps a hand-given tie. The municipal rebuild below has no such
    // step.
    ConservarEleccionEmpate(*this, *db_, nDisEle, anteriores, cocientes);
    EscribirCocientes(*db_, nTipEle, Provincia, 0, nDisEle, cocientes);
    nivel.Guardar();
}

bool clsBaseDatos::CalculaCocientesMuni(int nTipEle, int nCodMun) {
    return !Intentar([&] { RehaceCocientesMuni(nTipEle, nCodMun); });
}

// Municipal counterpart of RehaceCocientes. It replaces the CODPRO/CODMUN set with DISELE 0 and
// does not look at the quotients it deletes.
void clsBaseDatos::RehaceCocientesMuni(int nTipEle, int nCodMun) {
    EnsureAbierta();
    const int n =
        Escanos(db_->Scalar(QStringLiteral("SELECT CANELE FROM JMUNCO WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = ?"),
                            {nTipEle, Provincia, nCodMun}));

    NivelPropio nivel(*this);
    db_->Execute(QStringLiteral("DELETE FROM JCOCIEN WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = ? AND DISELE = 0"),
                 {nTipEle, Provincia, nCodMun});
    float porExc = 0;
    int votVal = 0;
    const int minimo = DameVotosMinimosMuni(nTipEle, nCodMun, porExc, votVal);
    auto entrantes = LeerEntrantes(*db_,
                                   QStringLiteral("SELECT CODPAR, VOTPAR FROM JMUNPA WHERE TIPELE = ? AND CODPRO = ? "
                                                  "AND CODMUN = ? AND VOTPAR >= ? ORDER BY CODPAR, ORDCAN"),
                                   {nTipEle, Provincia, nCodMun, minimo});
    EscribirCocientes(*db_, nTipEle, Provincia, nCodMun, 0, CalculaTablaCocientes(entrantes, n));
    nivel.Guardar();
}

// --- Seats per candidature ------------------------------------------------------------

bool clsBaseDatos::AsignaCargos(int nTipEle, int nDisEle) {
    auto fallo = Intentar([&] {
        EnsureAbierta();
        const auto cuentas =
            LeerPares(*db_,
                      QStringLiteral("SELECT CODPAR, Count(*) FROM JCOCIEN WHERE TIPELE = ? AND CODPRO = ? "
                                     "AND CODMUN = 0 AND DISELE = ? AND SELECCIONADO = -1 "
                                     "GROUP BY CODPAR ORDER BY CODPAR"),
                      {nTipEle, Provincia, nDisEle});
        NivelPropio nivel(*this);
        db_->Execute(QStringLiteral("UPDATE JTOTPA SET CANPAR = 0 WHERE TIPELE = ? AND CODPRO = ? AND DISELE = ?"),
                     {nTipEle, Provincia, nDisEle});
        for (const auto& [codpar, escanos] : cuentas)
            db_->Execute(
                QStringLiteral(
                    "UPDATE JTOTPA SET CANPAR = ? WHERE TIPELE = ? AND CODPRO = ? AND DISELE = ? AND CODPAR = ?"),
                {escanos, nTipEle, Provincia, nDisEle, codpar});
        nivel.Guardar();
    });
    if (fallo) return false;
    // The tie check runs only after the level is saved. Inside an enclosing level, AvisarEmpate
    // defers the message.
    if (HayEmpate(nTipEle, Provincia, nDisEle)) AvisarEmpate();
    return true;
}

// Municipal counterpart of AsignaCargos. It gives no tie warning.
bool clsBaseDatos::AsignaCargosMuni(int nTipEle, int nCodMun) {
    return !Intentar([&] {
        EnsureAbierta();
        const auto cuentas =
            LeerPares(*db_,
                      QStringLiteral("SELECT CODPAR, Count(*) FROM JCOCIEN WHERE TIPELE = ? AND CODPRO = ? "
                                     "AND CODMUN = ? AND DISELE = 0 AND SELECCIONADO = -1 "
                                     "GROUP BY CODPAR ORDER BY CODPAR"),
                      {nTipEle, Provincia, nCodMun});
        NivelPropio nivel(*this);
        db_->Execute(QStringLiteral("UPDATE JMUNPA SET CANPAR = 0 WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = ?"),
                     {nTipEle, Provincia, nCodMun});
        for (const auto& [codpar, escanos] : cuentas)
            db_->Execute(
                QStringLiteral(
                    "UPDATE JMUNPA SET CANPAR = ? WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = ? AND CODPAR = ?"),
                {escanos, nTipEle, Provincia, nCodMun, codpar});
        nivel.Guardar();
    });
}

// The seats of every other constituency are added up by AGRPRO and written on the nDisEle rows.
// AGRPRO is used as the CODPAR there, and each sum is narrowed with Entero32.
bool clsBaseDatos::ActualizaCargosNivelProvincial(int nTipEle, int nDisEle) {
    return !Intentar([&] {
        EnsureAbierta();
        // Only the constituency rows: comarca rows repeat their constituency's seats.
        const auto sumas =
            LeerPares(*db_,
                      QStringLiteral("SELECT AGRPRO, Coalesce(Sum(CANPAR), 0) FROM JTOTPA WHERE TIPELE = ? "
                                     "AND CODPRO = ? AND DISELE <> ? AND COMARC = 0 "
                                     "GROUP BY AGRPRO ORDER BY AGRPRO"),
                      {nTipEle, Provincia, nDisEle});
        NivelPropio nivel(*this);
        db_->Execute(QStringLiteral("UPDATE JTOTPA SET CANPAR = 0 WHERE TIPELE = ? AND CODPRO = ? AND DISELE = ?"),
                     {nTipEle, Provincia, nDisEle});
        for (const auto& [agrpro, escanos] : sumas)
            db_->Execute(
                QStringLiteral(
                    "UPDATE JTOTPA SET CANPAR = ? WHERE TIPELE = ? AND CODPRO = ? AND DISELE = ? AND CODPAR = ?"),
                {Entero32(escanos), nTipEle, Provincia, nDisEle, agrpro});
        nivel.Guardar();
    });
}

// Each inner call traps its own error and returns false rather than throwing, so both results are
// checked. The outer level saves only when both succeed.
bool clsBaseDatos::RepestaDHont(int nTipEle, int nDisEle) {
    bool hecho = false;
    Intentar([&] {
        NivelPropio nivel(*this);
        if (CalculaCocientes(nTipEle, nDisEle) && AsignaCargos(nTipEle, nDisEle)) {
            nivel.Guardar();
            hecho = true;
        }
    });
    return hecho;
}

// --- Majority allocation ----------------------------------------------------------------

namespace {

// The n most voted candidates of the rows `votos` (more votes first, then the lower code, then
// the lower order) get CANPAR 1 on every row of `filas`, and everyone else 0. Both WHEREs take
// the same key values.
void AsignarMayoritario(clsBaseDatos& bd, platform::Database& db, const QString& tabla, const QString& votos,
                        const QString& filas, const platform::Parametros& clave, const QVariant& canele) {
    const int n = canele.isNull() ? 0 : Escanos(canele);
    // The LIMIT value goes after the key, matching the order of the marks in the SELECT.
    platform::Parametros p = clave;
    p.push_back(std::max(n, 0));
    std::vector<std::pair<qint64, qint64>> electos =
        LeerPares(db,
                  QStringLiteral("SELECT CODPAR, ORDCAN FROM %1 WHERE %2 ORDER BY VOTPAR DESC, CODPAR, ORDCAN LIMIT ?")
                      .arg(tabla, votos),
                  p);
    NivelPropio nivel(bd);
    // Everyone is cleared first, so only the candidates returned by the SELECT end with 1.
    db.Execute(QStringLiteral("UPDATE %1 SET CANPAR = 0 WHERE %2").arg(tabla, filas), clave);
    for (const auto& [codpar, ordcan] : electos) {
        platform::Parametros q = clave;
        q.push_back(codpar);
        q.push_back(ordcan);
        db.Execute(QStringLiteral("UPDATE %1 SET CANPAR = 1 WHERE %2 AND CODPAR = ? AND ORDCAN = ?").arg(tabla, filas),
                   q);
    }
    nivel.Guardar();
}

}  // namespace

bool clsBaseDatos::AsignaCargosMayoritario(int nTipEle, int nDisEle) {
    return !Intentar([&] {
        EnsureAbierta();
        // With no constituency row, CANELE is null, and the allocation clears every seat.
        const QVariant canele = db_->Scalar(
            QStringLiteral("SELECT CANELE FROM JTOTCO WHERE TIPELE = ? AND CODPRO = ? AND DISELE = ? AND COMARC = 0"),
            {nTipEle, Provincia, nDisEle});
        // Elected by the votes of the constituency row; its comarca rows, which repeat its
        // candidates with part of their votes, carry the same seats, as a D'Hondt allocation leaves them.
        AsignarMayoritario(*this, *db_, QStringLiteral("JTOTPA"),
                           QStringLiteral("TIPELE = ? AND CODPRO = ? AND DISELE = ? AND COMARC = 0"),
                           QStringLiteral("TIPELE = ? AND CODPRO = ? AND DISELE = ?"), {nTipEle, Provincia, nDisEle},
                           canele);
    });
}

bool clsBaseDatos::AsignaCargosMayoritarioMuni(int nTipEle, int nCodMun) {
    return !Intentar([&] {
        EnsureAbierta();
        const QVariant canele =
            db_->Scalar(QStringLiteral("SELECT CANELE FROM JMUNCO WHERE TIPELE = ? AND CODPRO = ? AND CODMUN = ?"),
                        {nTipEle, Provincia, nCodMun});
        // In a municipality, the rows that vote and the rows that carry the seats are the same
        // rows.
        const QString municipio = QStringLiteral("TIPELE = ? AND CODPRO = ? AND CODMUN = ?");
        AsignarMayoritario(*this, *db_, QStringLiteral("JMUNPA"), municipio, municipio, {nTipEle, Provincia, nCodMun},
                           canele);
    });
}

// --- Tie for the last seat --------------------------------------------------------------

bool clsBaseDatos::HayEmpate(int nTipEle, int nCodPro, int nDisEle) {
    return Frontera(*this, QStringLiteral("19-HE"), true, [&] {
        EnsureAbierta();
        return escanos::BuscaEmpate(LeerCocientes(*db_, nTipEle, nCodPro, nDisEle)).HayEmpate();
    });
}

// While a transaction level is open, the warning is only recorded: nivelAvisoEmpate_ keeps the
// lowest level that saw a tie, and -1 means none is pending. At level 0 the message is shown at
// once, and the pending mark is cleared.
void clsBaseDatos::AvisarEmpate() {
    const int nivel = db_ ? db_->NivelTransaccion() : 0;
    if (nivel > 0) {
        nivelAvisoEmpate_ = nivelAvisoEmpate_ < 0 ? nivel : std::min(nivelAvisoEmpate_, nivel);
        return;
    }
    nivelAvisoEmpate_ = -1;
    modFunciones::MostrarMensaje(
        QStringLiteral("Asignación de cargos electos."),
        QStringLiteral("¡ATENCIÓN!. Se ha producido un empate durante la asignación de cargos electos."), QString(),
        QString(), modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0);
}

// Moves a pending warning down as levels close. For example, a tie at level 2 that is saved to
// level 1 is recorded at 1, and a further save to 0 shows it. If level 2 is undone instead, the
// level falls below 2 and the warning is dropped.
void clsBaseDatos::TrasCerrarNivel(bool bGuardado) {
    if (nivelAvisoEmpate_ < 0) return;
    const int nivel = db_ ? db_->NivelTransaccion() : 0;
    if (!bGuardado) {
        // The seats that tied were undone with their level.
        if (nivel < nivelAvisoEmpate_) nivelAvisoEmpate_ = -1;
        return;
    }
    nivelAvisoEmpate_ = std::min(nivelAvisoEmpate_, nivel);
    if (nivelAvisoEmpate_ == 0) AvisarEmpate();
}
