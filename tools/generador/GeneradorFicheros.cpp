/*
 * Builds every record of a synthetic province in memory, then writes one fixed-width file per
 * table. Fichero collects records made of zero-padded numbers and space-padded Windows-1252 texts,
 * and Fin accepts a record only at the table's exact length. Azar is a seeded pseudo-random
 * source, so the same settings give the same files. GenerarProvincia draws the polling stations
 * and adds each into its municipality's Totales. It then adds each municipality into its
 * constituency and into row 0, so every higher row is the sum of the rows below it. No file is
 * written until all tables are built.
 */
#include "GeneradorFicheros.h"

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <vector>

#include "platform/Texto1252.h"

namespace generador {

namespace {

// The records of one file, in the layout the board's files use.
class Fichero {
public:
    // Keeps the table name pointer as given, not a copy; every caller here passes a string
    // literal, which lives for the whole run.
    Fichero(const char* tabla, int longitud) : tabla_(tabla), longitud_(longitud) {}

    // Appends v right-aligned with leading zeros. rightJustified does not cut a longer value, so a
    // number wider than its field stays wide and the size check throws: N(7, 3) gives "007", while
    // N(1234, 3) gives four bytes and fails.
    Fichero& N(long long v, int ancho) {
        if (v < 0) throw std::logic_error("número negativo en el generador");
        QByteArray s = QByteArray::number(v).rightJustified(ancho, '0');
        if (s.size() > ancho) throw std::logic_error(std::string("número demasiado ancho en ") + tabla_);
        actual_ += s;
        return *this;
    }
    // Cuts the text to ancho characters before encoding. Windows-1252 uses one byte per character,
    // so the bytes never exceed ancho and leftJustified only pads with spaces. A character outside
    // that encoding throws instead of being replaced.
    Fichero& T(const QString& texto, int ancho) {
        auto bytes = platform::AWindows1252(texto.left(ancho));
        if (!bytes) throw std::logic_error("texto sin Windows-1252 en el generador");
        actual_ += bytes->leftJustified(ancho, ' ');
        return *this;
    }
    // Percentage of parte over base, in hundredths rounded half away from zero, x 100 in 5 digits.
    Fichero& P(long long parte, long long base) {
        // Adding base to the numerator adds half of 2 * base before the integer division. Parte 1,
        // base 3 gives (20000 + 3) / 6 = 3333, that is 33.33 %. Parte 1, base 20000 gives 40000 /
        // 40000 = 1, the half rounded up. A zero base writes 00000 instead of dividing.
        return N(base == 0 ? 0 : (parte * 10000 * 2 + base) / (2 * base), 5);
    }
    // On a wrong length it throws before storing anything; on success the buffer is cleared for
    // the next record.
    void Fin() {
        if (actual_.size() != longitud_)
            throw std::logic_error(std::string("registro de longitud errónea en ") + tabla_);
        registros_.push_back(actual_);
        actual_.clear();
    }
    int Registros() const { return static_cast<int>(registros_.size()); }

    // A table listed in tablasVacias is still created, but with no bytes. Otherwise each record is
    // followed by finLinea. finDoble adds one more line end only when there is at least one record
    // and the line end is CR LF or CR, not for any other line end such as a bare LF.
    void Escribir(const QString& carpeta, const ProvinciaSintetica& p) const {
        QByteArray datos;
        if (!p.tablasVacias.contains(QLatin1String(tabla_))) {
            for (const QByteArray& r : registros_) datos += r + p.finLinea;
            if (p.finDoble && !registros_.empty() && (p.finLinea == "\r\n" || p.finLinea == "\r")) datos += p.finLinea;
        }
        QFile f(QDir(carpeta).filePath(QLatin1String(tabla_) + ".DAT"));
        if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size())
            throw std::runtime_error("no se puede escribir " + f.fileName().toStdString());
    }
    const char* tabla() const { return tabla_; }

private:
    const char* tabla_;
    int longitud_;
    QByteArray actual_;
    std::vector<QByteArray> registros_;
};

// Deterministic pseudo-random numbers: each call advances a 64-bit linear congruential state,
// which wraps modulo 2^64, and uses only its high bits.
class Azar {
public:
    // The seed is multiplied in unsigned arithmetic, so it wraps at the width of unsigned before
    // being widened; the +1 gives a zero seed the state 1 rather than 0.
    explicit Azar(unsigned semilla) : estado_(semilla * 2654435761u + 1) {}
    // Returns a value from desde to hasta, both included, and needs hasta >= desde. The state's
    // bits from 33 up are reduced modulo the range size, so Entre(0, 3) takes them modulo 4.
    int Entre(int desde, int hasta) {
        estado_ = estado_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return desde + static_cast<int>((estado_ >> 33) % static_cast<unsigned long long>(hasta - desde + 1));
    }

private:
    unsigned long long estado_;
};

// Sums of one station, municipality or constituency. votos holds one count per candidacy, and
// Sumar expects the other side to have at least as many entries. Abstention and valid votes are
// derived, not stored.
struct Totales {
    long long cenele = 0, certif = 0, vottot = 0, votbla = 0, votnul = 0, votcan = 0;
    std::vector<long long> votos;
    explicit Totales(int candidaturas = 0) : votos(static_cast<size_t>(candidaturas), 0) {}
    void Sumar(const Totales& o) {
        cenele += o.cenele, certif += o.certif, vottot += o.vottot, votbla += o.votbla, votnul += o.votnul;
        votcan += o.votcan;
        for (size_t i = 0; i < votos.size(); ++i) votos[i] += o.votos[i];
    }
    // Abstention counts certified voters too: 500 electors plus 2 certificates with 300 voters
    // gives 202.
    long long Absten() const { return cenele + certif - vottot; }
    long long Votval() const { return votbla + votcan; }
};

// Common figures of a municipality or totals row, with their percentages.
template <int Ancho>
void Comunes(Fichero& f, const Totales& t) {
    f.N(t.cenele, Ancho).N(t.certif, Ancho).N(t.vottot, Ancho).N(t.Absten(), Ancho).N(t.votbla, Ancho);
    f.N(t.votnul, Ancho).N(t.votcan, Ancho).N(t.Votval(), Ancho);
}

// Turnout and abstention are taken over electors plus certificates, blank and null over all
// voters.
void Porcentajes(Fichero& f, const Totales& t) {
    f.P(t.vottot, t.cenele + t.certif).P(t.Absten(), t.cenele + t.certif).P(t.votbla, t.vottot).P(t.votnul, t.vottot);
}

const char* const kNombres[] = {"Villanueva del Río", "Peñaflor",   "Écija",   "Sant Cugat del Vallès", "Alcalá",
                                "Cañada Rosal",       "Benicàssim", "Olivares"};

}  // namespace

std::map<QString, int> GenerarProvincia(const QString& carpeta, const ProvinciaSintetica& p) {
    Azar azar(p.semilla);
    const int C = p.candidaturas;
    const int K = p.circunscripciones;
    // Stations per municipality grow until the municipality count fits the three-digit code, at
    // most 899. For example, 10000 stations at 8 each would give 1250 municipalities, so the count
    // per municipality rises to 12, giving 834.
    int porMunicipio = std::max(1, p.mesasPorMunicipio);
    while ((p.mesas + porMunicipio - 1) / porMunicipio > 899) ++porMunicipio;
    // At least one municipality even with no stations, so the municipality and totals rows always
    // exist.
    const int M = std::max(1, (p.mesas + porMunicipio - 1) / porMunicipio);

    // Each constructor takes the record length that Fin enforces; the field widths of every record
    // below must add up to it.
    Fichero jcontr("JCONTR", 169), jerror("JERROR", 104), jnommu("JNOMMU", 64), jparti("JPARTI", 184),
        jcandi("JCANDI", 104), jmesco("JMESCO", 113), jmespa("JMESPA", 34), jmunco("JMUNCO", 96), jmunpa("JMUNPA", 43),
        jtotco("JTOTCO", 151), jtotpa("JTOTPA", 46);

    // Widths 1+2+2+2+1+22+20+50+60+1+1+1+1+3+1+1 add up to the 169 bytes of a JCONTR record.
    jcontr.N(p.tipele, 1).N(p.comunidad, 2).N(p.provincia, 2).N(0, 2).T("P", 1).T("Provincia Sintética", 22);
    jcontr.T("Comunidad Sintética", 20).T("", 50).T("Elecciones Sintéticas", 60).T("D", 1).T("S", 1).T("N", 1);
    jcontr.T("S", 1).N(300, 3).T("N", 1).T("N", 1).Fin();

    for (int e = 1; e <= 6; ++e)
        jerror.N(1, 2)
            .N(e, 2)
            .T(QStringLiteral("Error %1").arg(e), 20)
            .T(QStringLiteral("Descripción del error número %1 de validación").arg(e), 80)
            .Fin();

    // Party codes are 100 + 7k, so candidacy 1 is 107 and candidacy 5 is 135; the same lambda
    // links JPARTI, JCANDI and every vote record.
    auto codpar = [](int k) { return 100 + k * 7; };
    for (int k = 1; k <= C; ++k) {
        jparti.N(codpar(k), 4)
            .T(QStringLiteral("P%1-ÇÑ").arg(k), 60)
            .T(QStringLiteral("Partido Sintético número %1 (€)").arg(k), 120)
            .Fin();
        // Each list is repeated for every constituency; the one-digit constituency field allows at
        // most nine.
        for (int d = 1; d <= K; ++d)
            for (int o = 1; o <= p.candidatosPorLista; ++o)
                jcandi.N(p.tipele, 1)
                    .N(p.provincia, 2)
                    .N(d, 1)
                    .N(0, 3)
                    .N(codpar(k), 4)
                    .N(o, 3)
                    .T(QStringLiteral("[Candidato sintético %1 de la lista %2]").arg(o).arg(k), 90)
                    .Fin();
    }

    std::vector<Totales> municipios(static_cast<size_t>(M), Totales(C));
    std::vector<int> circunscripcion(static_cast<size_t>(M));
    for (int m = 1; m <= M; ++m) {
        // Municipalities go round the constituencies in turn: with K = 2, municipalities 1, 2 and
        // 3 fall in 1, 2 and 1. K must be at least 1.
        circunscripcion[static_cast<size_t>(m - 1)] = 1 + (m - 1) % K;
        // The name cycles through the eight entries by m % 8 and carries the number, so no two
        // municipalities share a name; every entry encodes in Windows-1252.
        jnommu.N(p.provincia, 2).N(m, 3).T(QStringLiteral("%1 %2").arg(QString::fromUtf8(kNombres[m % 8])).arg(m), 50);
        jnommu.T("S", 1).T("S", 1).T("S", 1).T("N", 1).T("S", 1).T("N", 1).T("S", 1).T("N", 1).T("N", 1).Fin();
    }

    for (int i = 0; i < p.mesas; ++i) {
        // Stations are numbered in order within their municipality. Every 20 start a new district,
        // and each pair shares a section with tables A and B. For dentro = 23 this gives district
        // 2, section 0002 and table B.
        const int m = 1 + i / porMunicipio;
        const int dentro = i % porMunicipio;
        const int dismun = 1 + dentro / 20;
        const QString codsec = QStringLiteral("%1").arg(1 + dentro % 20 / 2, 4, 10, QChar('0'));
        const QString codmes = QString(QChar('A' + dentro % 2));
        Totales t(C);
        t.cenele = azar.Entre(200, 999);
        t.certif = azar.Entre(0, 3);
        const long long cercor = azar.Entre(0, 1);
        const long long votint = azar.Entre(0, 3);
        const long long votele = t.cenele * azar.Entre(40, 85) / 100;
        t.vottot = votele + votint;
        t.votnul = azar.Entre(0, 9);
        t.votbla = azar.Entre(0, 9);
        // resto is never negative: votele is at least 200 * 40 / 100 = 80, while blank plus null
        // is at most 18.
        long long resto = t.vottot - t.votnul - t.votbla;
        for (int k = 0; k < C; ++k) {
            // Each candidacy but the last takes up to 60 % of what remains and the last takes the
            // rest. With at least one candidacy, votcan + votbla + votnul therefore equals vottot.
            const long long v = k == C - 1 ? resto : resto * azar.Entre(0, 60) / 100;
            t.votos[static_cast<size_t>(k)] = v;
            resto -= v;
            t.votcan += v;
        }
        // One station in three (i = 0, 3, 6, ...) carries the mark, date and time; the others
        // leave those fields blank.
        const bool tocada = i % 3 == 0;
        jmesco.N(p.tipele, 1).N(p.provincia, 2).N(m, 3).N(dismun, 2).T(codsec, 4).T(codmes, 1);
        jmesco.N(circunscripcion[static_cast<size_t>(m - 1)], 1).N(m % 5, 3).T(tocada ? "M" : " ", 1).N(0, 2);
        jmesco.T(tocada ? "02/12/2018" : "", 10).T(tocada ? "21:35" : "", 5);
        // Each figure is written twice, in two fields of the same width.
        jmesco.N(t.cenele, 6).N(t.cenele, 6).N(t.certif, 5).N(t.certif, 5).N(cercor, 5).N(cercor, 5);
        jmesco.N(t.vottot, 5).N(t.vottot, 5).N(votele, 5).N(votele, 5);
        jmesco.N(votint, 2).N(votint, 2).N(t.votbla, 5).N(t.votbla, 5).N(t.votnul, 5).N(t.votnul, 5).N(C, 2).Fin();
        for (int k = 0; k < C; ++k)
            jmespa.N(p.tipele, 1)
                .N(p.provincia, 2)
                .N(m, 3)
                .N(dismun, 2)
                .T(codsec, 4)
                .T(codmes, 1)
                .N(k + 1, 2)
                .N(codpar(k + 1), 4)
                .N(0, 4)
                .N(0, 1)
                .N(t.votos[static_cast<size_t>(k)], 5)
                .N(t.votos[static_cast<size_t>(k)], 5)
                .Fin();
        // Every station is added into its municipality before any municipality row is written.
        municipios[static_cast<size_t>(m - 1)].Sumar(t);
    }

    // Slot 0 is the whole province and slots 1 to K the constituencies; each municipality is added
    // to its own slot and to slot 0.
    std::vector<Totales> circunscripciones(static_cast<size_t>(K + 1), Totales(C));
    for (int m = 1; m <= M; ++m) {
        const Totales& t = municipios[static_cast<size_t>(m - 1)];
        const int d = circunscripcion[static_cast<size_t>(m - 1)];
        jmunco.N(p.tipele, 1).N(p.comunidad, 2).N(p.provincia, 2).N(m, 3).N(d, 1).N(0, 2).N(m % 5, 3).T("N", 1);
        Comunes<7>(jmunco, t);
        jmunco.N(C, 2).N(0, 3);
        Porcentajes(jmunco, t);
        jmunco.Fin();
        for (int k = 0; k < C; ++k)
            jmunpa.N(p.tipele, 1)
                .N(p.comunidad, 2)
                .N(p.provincia, 2)
                .N(m, 3)
                .N(k + 1, 2)
                .N(codpar(k + 1), 4)
                .N(0, 1)
                .N(codpar(k + 1), 4)
                .N(codpar(k + 1), 4)
                .N(0, 4)
                .N(t.votos[static_cast<size_t>(k)], 8)
                .N(0, 3)
                .P(t.votos[static_cast<size_t>(k)], t.Votval())
                .Fin();
        circunscripciones[static_cast<size_t>(d)].Sumar(t);
        circunscripciones[0].Sumar(t);
    }

    for (int d = 0; d <= K; ++d) {
        const Totales& t = circunscripciones[static_cast<size_t>(d)];
        // Four seats per constituency and 4K for the province row; the jtotpa loop gives all of a
        // row's seats to its first candidacy.
        const int escanos = d == 0 ? 4 * K : 4;
        jtotco.N(p.tipele, 1).N(p.comunidad, 2).N(p.provincia, 2).N(d, 1).N(0, 2).N(d, 3);
        jtotco.T(d == 0 ? QStringLiteral("Provincia Sintética") : QStringLiteral("Circunscripción %1").arg(d), 50);
        jtotco.T("N", 1);
        Comunes<8>(jtotco, t);
        jtotco.N(C, 2).N(escanos, 3);
        Porcentajes(jtotco, t);
        jtotco.Fin();
        for (int k = 0; k < C; ++k)
            jtotpa.N(p.tipele, 1)
                .N(p.comunidad, 2)
                .N(p.provincia, 2)
                .N(d, 1)
                .N(0, 2)
                .N(d, 3)
                .N(k + 1, 2)
                .N(codpar(k + 1), 4)
                .N(0, 1)
                .N(codpar(k + 1), 4)
                .N(codpar(k + 1), 4)
                .N(0, 4)
                .N(t.votos[static_cast<size_t>(k)], 8)
                .N(k == 0 ? escanos : 0, 3)
                .P(t.votos[static_cast<size_t>(k)], t.Votval())
                .Fin();
    }

    // std::map orders the result by table name, whatever the write order.
    std::map<QString, int> registros;
    for (const Fichero* f :
         {&jcontr, &jerror, &jnommu, &jparti, &jcandi, &jmesco, &jmespa, &jmunco, &jmunpa, &jtotco, &jtotpa}) {
        f->Escribir(carpeta, p);
        // Tables written empty report 0 records, matching their empty files.
        registros[QLatin1String(f->tabla())] = p.tablasVacias.contains(QLatin1String(f->tabla())) ? 0 : f->Registros();
    }
    return registros;
}

}  // namespace generador
