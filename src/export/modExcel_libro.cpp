// The two sheets of the export, cell by cell: texts as texts, figures as numbers, and every
// formula with the value it gives, so that a reader that does not recalculate shows the
// same totals.
#include "export/modExcel.h"

#include "platform/WorkbookWriter.h"
#include "shell/servicios/Progreso.h"

#include <vector>

namespace modExcel {

namespace {

using platform::CellStyle;

// Columns A to L hold the twelve fixed headings, so candidature k goes in column 13+k and the last
// column is 12 plus the number of candidatures.
constexpr int kPrimeraCandidatura = 13;   // column M
// PrepararHoja gives columns 4 to 702 width 7 whatever the number of candidatures.
constexpr int kUltimaColumnaAncha = 702;  // ZZ
// Colours 34 and 35 of the spreadsheet's standard palette.
constexpr long kBandaA = 0xCCFFFF;
// Bandas alternates between this colour and kBandaA.
constexpr long kBandaB = 0xCCFFCC;

// Called without an argument for cells with no band colour: the headings and the whole
// municipality sheet.
CellStyle Base(long relleno = -1) {
    CellStyle s;
    s.size = 8;
    s.fill = relleno;
    return s;
}
// Thousands separator and no decimals.
CellStyle Cifra(long relleno = -1) {
    CellStyle s = Base(relleno);
    s.numberFormat = QStringLiteral("#,##0");
    return s;
}
CellStyle Cabecera() {
    CellStyle s = Base();
    s.bold = true;
    s.centred = true;
    s.wrap = true;
    return s;
}

QString N(long long v) { return QString::number(v); }

// A totals cell: its column from row 2 down to the row above.
QString SumaColumna(const QString& columna, int hasta) {
    // Example: columna "E", hasta 10 gives "=SUM(E2:E10)".
    return QStringLiteral("=SUM(") + columna + QStringLiteral("2:") + columna + N(hasta) + QLatin1Char(')');
}

// A sheet's name as a formula names it.
QString HojaEnFormula(const QString& nombre) {
    // Quotes are doubled inside the quoted name, so the sheet name "Mesa's" becomes "'Mesa''s'".
    return QLatin1Char('\'') + QString(nombre).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Width, font and frozen heading of both sheets.
void PrepararHoja(platform::WorkbookWriter& w, int hoja) {
    // Column 3 is 27 wide for the names; the others are 7.
    w.SetColumns(hoja, 1, 2, 7, Base());
    w.SetColumns(hoja, 3, 3, 27, Base());
    w.SetColumns(hoja, 4, kUltimaColumnaAncha, 7, Base());
    w.FreezePanes(hoja, 1, 12);
    w.SelectCell(hoja, 2, 1);
}

void EscribirCabecera(platform::WorkbookWriter& w, int hoja, const QStringList& fijas,
                      const std::vector<Candidatura>& candidaturas) {
    // Fixed headings fill columns 1 onward, and the candidatures' initials follow straight after
    // them.
    int c = 1;
    for (const QString& t : fijas) w.WriteText(hoja, 1, c++, t, Cabecera());
    for (const Candidatura& k : candidaturas) w.WriteText(hoja, 1, c++, k.siglas, Cabecera());
}

// The band colour of every row from 2 to the totals row: a new band wherever column C
// changes, the totals row (C empty) closing the last one; bands alternate A, B, A ...
std::vector<long> Bandas(const std::vector<MesaExportada>& mesas) {
    // Has total+1 entries so that row numbers index it directly; entries 0 and 1 stay -1. Example
    // with names X, X, Y: total is 5, the change at row 4 paints rows 2–3 A, the empty text at row
    // 5 paints row 4 B, and the final call paints the totals row 5 A.
    const int total = static_cast<int>(mesas.size()) + 2;
    std::vector<long> relleno(static_cast<size_t>(total) + 1, -1);
    long color = -1;
    auto pintar = [&](int desde, int hasta) {
        color = color == kBandaA ? kBandaB : kBandaA;
        for (int n = desde; n <= hasta; ++n) relleno[static_cast<size_t>(n)] = color;
    };
    int inicio = 2;
    QString previo;
    for (int n = 2; n <= total; ++n) {
        const QString texto = n < total ? mesas[static_cast<size_t>(n - 2)].nommun : QString();
        if (n > 2 && texto != previo) {
            pintar(inicio, n - 1);
            inicio = n;
        }
        previo = texto;
    }
    pintar(inicio, total);
    return relleno;
}

}  // namespace

void GenerarLibroExcel(const DatosExportacion& datos, const TextosLibro& textos, const QString& ruta,
                       IProgreso& ventana, const std::function<void(const QString&)>& antesDeReemplazar) {
    const std::vector<Candidatura>& cand = datos.candidaturas;
    // Example with 3 candidatures: ultima is 15 and Z is "O". T and U are the totals rows: row 1
    // holds the headings and data start at row 2.
    const int ultima = 12 + static_cast<int>(cand.size());
    const QString Z = DameLetraColumna(ultima);
    const int T = static_cast<int>(datos.mesas.size()) + 2;
    const int U = static_cast<int>(datos.municipios.size()) + 2;
    const QString S = HojaEnFormula(textos.hojaMesas);
    auto L = [](int c) { return DameLetraColumna(c); };

    platform::WorkbookWriter w(ruta);
    w.SetBeforeReplace(antesDeReemplazar);
    const int h1 = w.AddSheet(textos.hojaMesas);
    const int h2 = w.AddSheet(textos.hojaMunicipios);

    // Polling stations. valores[r][c]: the figure of row r, column c (E on), as computed.
    ventana.Paso(textos.formato + QStringLiteral("... ") + textos.hojaMesas);
    ventana.Ceder();
    PrepararHoja(w, h1);
    EscribirCabecera(w, h1, textos.cabeceraMesas, cand);
    const std::vector<long> banda = Bandas(datos.mesas);
    // Indexed [row][column] with T+1 rows, so the totals row is kept too; columns 0 to 4 stay 0.
    // The municipality sheet later sums these values.
    std::vector<std::vector<double>> valores(static_cast<size_t>(T) + 1,
                                             std::vector<double>(static_cast<size_t>(ultima) + 1, 0.0));
    for (int r = 2; r < T; ++r) {
        const MesaExportada& m = datos.mesas[static_cast<size_t>(r - 2)];
        const long b = banda[static_cast<size_t>(r)];
        // One progress text per municipality, which relies on the stations coming grouped by
        // municipality.
        if (r == 2 || m.nommun != datos.mesas[static_cast<size_t>(r - 3)].nommun) {
            ventana.Paso(textos.formato + QStringLiteral("... ") + m.nommun);
            ventana.Ceder();
        }
        std::vector<double>& v = valores[static_cast<size_t>(r)];
        w.WriteNumber(h1, r, 1, m.codpro, Base(b));
        w.WriteNumber(h1, r, 2, m.codmun, Base(b));
        w.WriteText(h1, r, 3, m.nommun, Base(b));
        w.WriteText(h1, r, 4, m.mesa, Base(b));
        double votosCandidaturas = 0;
        for (size_t k = 0; k < cand.size(); ++k) {
            const int c = kPrimeraCandidatura + static_cast<int>(k);
            // A missing vote, or a votos shorter than the header, gives a blank cell and adds 0.
            if (k < m.votos.size() && m.votos[k]) {
                v[static_cast<size_t>(c)] = static_cast<double>(*m.votos[k]);
                votosCandidaturas += v[static_cast<size_t>(c)];
                w.WriteNumber(h1, r, c, v[static_cast<size_t>(c)], Cifra(b));
            } else {
                w.WriteBlank(h1, r, c, Cifra(b));
            }
        }
        // Indices are columns: 5 is E through 12 is L.
        v[5] = static_cast<double>(m.cenele);
        v[6] = static_cast<double>(m.certif);
        v[7] = static_cast<double>(m.cercor);
        v[10] = static_cast<double>(m.votint);
        v[11] = static_cast<double>(m.votnul);
        v[12] = static_cast<double>(m.votbla);
        for (int c : {5, 6, 7, 10, 11, 12}) w.WriteNumber(h1, r, c, v[static_cast<size_t>(c)], Cifra(b));
        if (m.coderr == 0) {
            // Voters and electors' votes follow from the rest of the row.
            v[9] = votosCandidaturas + v[11] + v[12] - v[10];
            v[8] = v[9] + v[10];
            // With no candidature the SUM part is left out, so the formula names no empty range.
            const QString candidaturas = cand.empty() ? QString() : QStringLiteral("SUM(M%1:%2%1) + ").arg(N(r), Z);
            w.WriteFormula(h1, r, 8, QStringLiteral("=I%1 + J%1").arg(N(r)), v[8], Cifra(b));
            w.WriteFormula(h1, r, 9, QStringLiteral("=%2K%1 + L%1 - J%1").arg(N(r), candidaturas), v[9], Cifra(b));
        } else {
            v[8] = static_cast<double>(m.vottot);
            v[9] = static_cast<double>(m.votele);
            w.WriteNumber(h1, r, 8, v[8], Cifra(b));
            w.WriteNumber(h1, r, 9, v[9], Cifra(b));
        }
    }
    // Totals: each figure's column summed; with no station, nothing to sum.
    {
        const long b = banda[static_cast<size_t>(T)];
        w.WriteText(h1, T, 1, textos.total, Base(b));
        for (int c = 2; c <= 4; ++c) w.WriteBlank(h1, T, c, Base(b));
        for (int c = 5; c <= ultima; ++c) {
            double suma = 0;
            for (int r = 2; r < T; ++r) suma += valores[static_cast<size_t>(r)][static_cast<size_t>(c)];
            valores[static_cast<size_t>(T)][static_cast<size_t>(c)] = suma;
            // T-1 below 2 means there are no station rows, so a 0 is written instead of a reversed
            // range such as SUM(E2:E1).
            if (T - 1 < 2)
                w.WriteNumber(h1, T, c, 0, Cifra(b));
            else
                w.WriteFormula(h1, T, c, SumaColumna(L(c), T - 1), suma, Cifra(b));
        }
    }

    // Municipalities: sums over their rows of the first sheet, and their own G, I and J.
    ventana.Paso(textos.formato + QStringLiteral("... ") + textos.hojaMunicipios);
    ventana.Ceder();
    PrepararHoja(w, h2);
    EscribirCabecera(w, h2, textos.cabeceraMunicipios, cand);
    std::vector<double> totales(static_cast<size_t>(ultima) + 1, 0.0);
    // a is the first sheet-1 row of the current municipality, and each municipality takes the next
    // mu.mesas rows. Example: a first municipality with 3 stations uses rows 2–4, and the next
    // starts at 5.
    int a = 2;
    for (int q = 2; q < U; ++q) {
        const MunicipioExportado& mu = datos.municipios[static_cast<size_t>(q - 2)];
        const int b = a + mu.mesas - 1;
        std::vector<double> v(static_cast<size_t>(ultima) + 1, 0.0);
        auto sumar = [&](int c) {
            double s = 0;
            for (int r = a; r <= b; ++r) s += valores[static_cast<size_t>(r)][static_cast<size_t>(c)];
            v[static_cast<size_t>(c)] = s;
            // b below a happens for a municipality with no stations: a 0 is written instead of a
            // reversed range.
            if (b < a)
                w.WriteNumber(h2, q, c, 0, Cifra());
            else
                w.WriteFormula(h2, q, c, QStringLiteral("=SUM(%1!%2%3:%2%4)").arg(S, L(c), N(a), N(b)), s, Cifra());
        };
        w.WriteNumber(h2, q, 1, mu.codpro, Base());
        w.WriteNumber(h2, q, 2, mu.codmun, Base());
        w.WriteText(h2, q, 3, mu.nommun, Base());
        for (int c : {5, 6, 8, 11, 12}) sumar(c);
        double votosCandidaturas = 0;
        for (int c = kPrimeraCandidatura; c <= ultima; ++c) {
            sumar(c);
            votosCandidaturas += v[static_cast<size_t>(c)];
        }
        v[10] = votosCandidaturas;
        v[7] = v[5] + v[6] - v[8];
        v[9] = v[10] + v[12];
        w.WriteFormula(h2, q, 7, QStringLiteral("=(E%1 + F%1 - H%1)").arg(N(q)), v[7], Cifra());
        w.WriteFormula(h2, q, 9, QStringLiteral("=(J%1 + L%1)").arg(N(q)), v[9], Cifra());
        if (cand.empty())
            w.WriteNumber(h2, q, 10, 0, Cifra());
        else
            w.WriteFormula(h2, q, 10, QStringLiteral("=SUM(M%1:%2%1)").arg(N(q), Z), v[10], Cifra());
        // Accumulates the computed values, which become the cached results of the totals row's SUM
        // formulas.
        for (int c = 5; c <= ultima; ++c) totales[static_cast<size_t>(c)] += v[static_cast<size_t>(c)];
        a = b + 1;
    }
    w.WriteText(h2, U, 1, textos.total, Base());
    for (int c = 5; c <= ultima; ++c) {
        if (U - 1 < 2)
            w.WriteNumber(h2, U, c, 0, Cifra());
        else
            w.WriteFormula(h2, U, c, SumaColumna(L(c), U - 1), totales[static_cast<size_t>(c)], Cifra());
    }

    // The first sheet is made active, and the file is saved only after every cell is written.
    w.Activate(h1);
    w.Save();
}

}  // namespace modExcel
