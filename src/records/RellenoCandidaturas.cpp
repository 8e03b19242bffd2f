// Record fillers: the candidature blocks, the list of the elected and their credentials.
#include "records/MontoEscrito.h"
#include "records/PlantillasActa.h"
#include "records/RellenoActas.h"
#include "records/RellenoInternos.h"
#include "shell/servicios/Globales.h"

#include <functional>
#include <vector>

using namespace actas_interno;
using platform::Cell;
using platform::TextStyle;
using platform::Worksheet;

namespace {

// Rows the template gives column A of the list of the elected; for each column-A name beyond this
// count the loop below adds one row.
constexpr int kFilasListaElectos = 14;

// Candidature rows past this one go to "Hoja3" in the majority records of Madrid.
constexpr int kCandidaturasEnHoja1Madrid = 36;
// The value of nCodPro that, together with a majority record, turns on the move to "Hoja3".
constexpr int kProvinciaMadrid = 28;

// One candidature row, read into memory before any cell is written. The values stay QVariant so a
// missing or null field can still be told apart from zero.
struct FilaCandidatura {
    QVariant codpar, votpar, canpar, siglas, candidato;
};

// Joins, in order, the three texts MontoEscrito fills for the amount.
QString EnLetra(double nVotos) {
    MontoEscrito oMonto;
    QString s1, s2, s3;
    oMonto.MontoEscrito(nVotos, s1, s2, s3);
    return s1 + s2 + s3;
}

// A null writes the empty text, so the cell is left blank instead of showing 0.
void PonerNumero(Cell celda, const QVariant& v) {
    if (v.isNull())
        celda.SetValue(QString());
    else
        celda.SetValue(v.toDouble());
}

// The first occurrence of sParte in the cell's text, in bold; nothing when it is not there.
void Negrita(Cell celda, const QString& sParte) {
    // indexOf finds an empty text at position 0, so an empty part is skipped here.
    if (sParte.isEmpty()) return;
    const qsizetype pos = celda.Value().toString().indexOf(sParte);
    // indexOf counts from 0 and the start passed here counts from 1. For example, a part found at
    // index 4 is styled from character 5.
    if (pos >= 0) celda.SetCharactersStyle(static_cast<int>(pos) + 1, static_cast<int>(sParte.size()), TextStyle::Bold);
}

}  // namespace

void RellenoActas::RellenarCandidaturas(Worksheet*& oHoja, Recordset& rsCandidaturas, int nTipoActa, int nCodPro) {
    const int nPrimeraFila = PlantillasActa::PrimeraFilaElectos(bd_.Comunidad);
    // Without a record set there is nothing to release, so the reset at the end is not needed.
    if (!rsCandidaturas) return;

    std::vector<FilaCandidatura> filas;
    // All rows are read in one step. A failure partway keeps the rows read before it, and only
    // those are written.
    Paso([&] {
        for (platform::Recordset& rs = *rsCandidaturas; !rs.EOF_(); rs.MoveNext())
            filas.push_back({Campo(rs, QStringLiteral("CodPar")), Campo(rs, QStringLiteral("VOTPAR")),
                             Campo(rs, QStringLiteral("CANPAR")), Campo(rs, QStringLiteral("Siglas")),
                             Campo(rs, QStringLiteral("CANDIDATO"))});
    });

    QString sLibro;
    Paso([&] { sLibro = Libro(oLibroActa).Name(); });
    // The workbook's name decides whether the elected and their credentials are written. A name
    // that cannot be read leaves sLibro empty, so the workbook counts as not a proclamation.
    const bool bLibroProclamacion = sLibro.contains(QLatin1String("Proclamac"));

    if (!filas.empty()) {
        // The list of the elected: C names down column A, the rest down column I; each pair of
        // names past 28 adds a row, a copy of the one above.
        int nElectos = 0;
        // toInt reads a null CANPAR as 0, so such a row adds no seats.
        for (const FilaCandidatura& f : filas) nElectos += f.canpar.toInt();
        // Column A takes the larger half. With 29 elected, 15 go to column A and 14 to column I.
        const int nColumnaA = nElectos / 2 + nElectos % 2;
        // With 31 elected, nColumnaA is 16 and j runs over 14 and 15. Row nPrimeraFila+13 is
        // copied below itself, then the new row is copied again, giving 16 rows.
        for (int j = kFilasListaElectos; j <= nColumnaA - 1; ++j)
            Paso([&] { Hoja(oHoja).CopyRows(nPrimeraFila + j - 1, nPrimeraFila + j - 1, nPrimeraFila + j); });
        for (int k = 1; k <= nElectos; ++k) {
            // With 5 elected and nColumnaA 3, NOMELEC1 to NOMELEC3 point at column A rows
            // nPrimeraFila to nPrimeraFila+2. NOMELEC4 and NOMELEC5 restart at nPrimeraFila in
            // column I.
            const QString sRef = k <= nColumnaA ? QStringLiteral("=Hoja1!$A$%1").arg(nPrimeraFila + k - 1)
                                                : QStringLiteral("=Hoja1!$I$%1").arg(nPrimeraFila + k - nColumnaA - 1);
            Paso([&] { Libro(oLibroActa).AddName(QStringLiteral("NOMELEC%1").arg(k), sRef); });
        }

        // nFilaCredencial starts at 1 so the first credential is filled in place. k numbers the
        // elected across all candidatures, matching the NOMELEC names defined above.
        int nFilaCredencial = 1;
        int k = 1;
        QString sLista;
        const int nCodMun = bd_.Comunidad >= 18 ? 1 : 0;
        for (int i = 1; i <= static_cast<int>(filas.size()); ++i) {
            const FilaCandidatura& f = filas[static_cast<size_t>(i - 1)];
            const QString n = QString::number(i);
            const int nEscanos = f.canpar.toInt();
            QString sLetra;
            // Without votes, the vote in words stays empty, and that empty text is still written
            // to ENLETRA below.
            if (!f.votpar.isNull()) Paso([&] { sLetra = EnLetra(f.votpar.toDouble()); });

            if (nTipoActa != 3) {
                Paso([&] {
                    Hoja(oHoja).Range("DENOMINACION" + n).SetValue(bd_.DameNombreSiglasPartido(f.codpar.toInt(), "N"));
                });
                Paso([&] { Hoja(oHoja).Range("NUM" + n).SetValue(static_cast<double>(i)); });
            } else {
                // Once a row past 36 moves oHoja to "Hoja3", it stays there for the remaining rows
                // and after the call returns.
                if (nCodPro == kProvinciaMadrid && i > kCandidaturasEnHoja1Madrid && !bLibroProclamacion)
                    Paso([&] { oHoja = &Hoja(oLibroActa, QStringLiteral("Hoja3")); });
                Paso([&] {
                    Hoja(oHoja)
                        .Range("DENOMINACION" + n)
                        .SetValue(f.candidato.toString().trimmed() + " (" + f.siglas.toString().trimmed() + ")");
                });
            }
            Paso([&] { Hoja(oHoja).Range("ENLETRA" + n).SetValue(sLetra); });
            Paso([&] { PonerNumero(Hoja(oHoja).Range("VOTO" + n), f.votpar); });
            // bActaProclamacion is set by the caller. It is independent of the workbook-name test
            // used below.
            if (bActaProclamacion && nEscanos > 0)
                Paso([&] { PonerNumero(Hoja(oHoja).Range("ELECTO" + n), f.canpar); });

            // Everything after this applies only to a proclamation workbook and a candidature with
            // seats.
            if (!bLibroProclamacion || nEscanos <= 0) continue;
            if (nTipoActa == 3) {
                Paso([&] {
                    // Majority records list one line per candidature, numbered by the
                    // candidature's position rather than by k. The lines are joined with CRLF and
                    // go to the TEXT_PROC_1 shape after the loop.
                    sLista += n + ". " + f.candidato.toString().trimmed() + " (" +
                              bd_.DameNombreSiglasPartido(f.codpar.toInt(), "S") + ")\r\n";
                });
                continue;
            }
            Recordset rsElectos;
            Paso([&] {
                rsElectos = bd_.DameCandidatosElectosPartido(App().nTipEleSel, App().nDisEleSel, nCodMun,
                                                             f.codpar.toInt(), nEscanos);
            });
            // A failed fetch leaves rsElectos empty. The candidature is then skipped and k does
            // not advance.
            if (!rsElectos) continue;
            // The inner steps catch their own failures. Only a failing read or move ends the rest
            // of this party's list.
            Paso([&] {
                for (; !rsElectos->EOF_(); rsElectos->MoveNext()) {
                    const QString sNombre = CampoTexto(*rsElectos, QStringLiteral("NOMBRE")).trimmed();
                    const int nCodPar = Campo(*rsElectos, QStringLiteral("CodPar")).toInt();
                    QString sSiglas, sNombrePartido;
                    Paso([&] { sSiglas = bd_.DameNombreSiglasPartido(nCodPar, "S").trimmed(); });
                    Paso([&] {
                        // For k 3, this writes "(3) NOMBRE (SIGLAS)" into the cell that NOMELEC3
                        // points at.
                        Hoja(oHoja)
                            .Range(QStringLiteral("NOMELEC%1").arg(k))
                            .SetValue(QStringLiteral("(%1) ").arg(k) + sNombre + " (" + sSiglas + ")");
                    });
                    Paso([&] { sNombrePartido = bd_.DameNombreSiglasPartido(nCodPar, "N").trimmed(); });
                    // RellenarCredenciales returns with oHoja on "Hoja1", so every later write of
                    // this call lands on "Hoja1".
                    RellenarCredenciales(oHoja, nFilaCredencial, sNombre, sNombrePartido + " (" + sSiglas + ")");
                    ++k;
                }
            });
        }
        if (!sLista.isEmpty()) Paso([&] { Hoja(oHoja).Shapes(QStringLiteral("TEXT_PROC_1")).SetText(sLista); });
    }
    // Reached on every path after the null check, including when no row was read.
    rsCandidaturas.reset();
}

// ---- Credentials ----

QString RellenoActas::DameNombreJunta() const { return bd_.Zona != 0 ? bd_.NombreZona : bd_.NombreProvincia; }

QString RellenoActas::DameDiaFin() {
    // A data row missing or at its end gives the empty day.
    Recordset rs = bd_.DameDatosActa(App().nTipEleSel, App().nDisEleSel, 0, 0);
    if (!rs || rs->EOF_()) return {};
    QString sDia;
    Paso([&] {
        const QVariant v = rs->Field(QStringLiteral("Dia2"));
        // A null Dia2 falls back to the screen's end-day box. The box text "7" gives "07".
        sDia = FormatoDia(v.isNull() ? pantalla_.Texto(CajaActa::DiaFin) : v.toString());
    });
    return sDia;
}

void RellenoActas::RellenarCredenciales(Worksheet*& oHoja, int& nFilaCredencial, const QString& sNombre,
                                        const QString& sCandidatura) {
    // Without the credentials sheet nothing is written: the rows to copy would be the record's.
    Worksheet* hoja3 = nullptr;
    // Hoja throws when the sheet is missing, so the step fails and hoja3 stays null.
    Paso([&] { hoja3 = &Hoja(oLibroActa, QStringLiteral("Hoja3")); });
    if (!hoja3) {
        // oHoja is still moved to "Hoja1", as on the normal path, so the caller's next writes land
        // on the same sheet either way.
        Paso([&] { oHoja = &Hoja(oLibroActa, QStringLiteral("Hoja1")); });
        return;
    }
    oHoja = hoja3;
    const bool bBilingue = bd_.Comunidad == 14;
    // The height in rows of one credential block. Each later credential starts this many rows
    // below the previous one.
    const int nAlto = bBilingue ? 19 : 37;
    QString sPresidente;
    Paso([&] { sPresidente = pantalla_.Texto(CajaActa::Presidente).trimmed(); });
    // The pattern lives in the object, so later credentials of the same record reuse the text and
    // positions taken from the first.
    PlantillaCredencial& t = tPlantillaCredencial;

    if (nFilaCredencial == 1) {
        // The record's own template text; never the one of an earlier record.
        t = PlantillaCredencial{};
        const QString sDia = DameDiaFin();
        const QString sJunta = DameNombreJunta();
        // #DIPUTADO# and #CANDIDATURA# are left in place here. They are filled per credential from
        // the stored pattern.
        auto conDatos = [&](QString s) {
            s.replace(QLatin1String("#PRESIDENTE#"), sPresidente);
            s.replace(QLatin1String("#NOMBREJUNTA#"), sJunta);
            s.replace(QLatin1String("#CIRCUNSCRIPCION#"),
                      bd_.DameNombreCircunscripcion(App().nTipEleSel, App().nDisEleSel));
            s.replace(QLatin1String("#PROVINCIA#"), bd_.NombreProvincia);
            s.replace(QLatin1String("#DIAFIN#"), sDia);
            return s;
        };
        // Reads a named cell's text, changes it and writes it back. A name the template lacks
        // fails only its own step.
        auto rellenar = [&](const char* nombre, const std::function<QString(QString)>& cambio) {
            Paso([&] {
                Cell celda = hoja3->Range(QString::fromLatin1(nombre));
                celda.SetValue(cambio(celda.Text()));
            });
        };
        auto junta = [&](QString s) { return s.replace(QLatin1String("#NOMBREJUNTA#"), sJunta); };
        if (!bBilingue) {
            Paso([&] { hoja3->Range(QStringLiteral("CRED_NOMBREJUNTA")).SetValue(sJunta); });
            rellenar("CRED_PRESIDENTE",
                     [&](QString s) { return s.replace(QLatin1String("#PRESIDENTE#"), sPresidente); });
        } else {
            rellenar("JUNTA_BIL", junta);
            rellenar("JUNTA", junta);
            rellenar("CRED_P1_BIL", conDatos);
        }
        rellenar("CRED_P1", conDatos);
        // Read after CRED_P1 is written, so the pattern already carries the board's data but still
        // holds the two per-person placeholders.
        Paso([&] {
            const Cell c = hoja3->Range(QStringLiteral("CRED_P1"));
            t.sTexto = c.Text(), t.nFila = c.Row(), t.nColumna = c.Column();
        });
        if (bBilingue)
            Paso([&] {
                const Cell c = hoja3->Range(QStringLiteral("CRED_P1_BIL"));
                t.sTextoBil = c.Text(), t.nFilaBil = c.Row(), t.nColumnaBil = c.Column();
            });
    } else {
        // A copy of the block above, on a page of its own.
        Paso([&] { hoja3->CopyRows(nFilaCredencial - nAlto, nFilaCredencial - 1, nFilaCredencial); });
        // The pattern cell moves down one block. With a height of 37, a text at row 5 of the first
        // block is at row 42 in the second.
        t.nFila += nAlto;
        if (bBilingue) t.nFilaBil += nAlto;
        // The break sits at the first row of the new block.
        Paso([&] { hoja3->AddPageBreak(nFilaCredencial); });
    }

    struct Destino {
        const QString& sTexto;
        int nFila, nColumna;
    };
    std::vector<Destino> destinos{{t.sTexto, t.nFila, t.nColumna}};
    if (bBilingue) destinos.push_back({t.sTextoBil, t.nFilaBil, t.nColumnaBil});
    for (const Destino& d : destinos) {
        Paso([&] {
            // The text comes from the stored pattern, not the cell. The copied cell still holds
            // the previous person's name, with no placeholder left to replace.
            hoja3->Cells(d.nFila, d.nColumna).SetValue(QString(d.sTexto).replace(QLatin1String("#DIPUTADO#"), sNombre));
        });
        Paso([&] {
            Cell c = hoja3->Cells(d.nFila, d.nColumna);
            // Runs as a separate step on the cell's current value. If the step before failed, the
            // copied text stays unchanged.
            c.SetValue(c.Value().toString().replace(QLatin1String("#CANDIDATURA#"), sCandidatura));
        });
        // Bold is cleared so that only the three parts below end up bold.
        Paso([&] { hoja3->Cells(d.nFila, d.nColumna).SetFontBold(false); });
    }
    // Now the first row of the next block: 1 becomes 38, or 20 with the bilingual height.
    nFilaCredencial += nAlto;

    // Only the first occurrence of each part is bolded in each text, each in its own step.
    for (const QString& sParte : {sPresidente, sNombre, sCandidatura})
        for (const Destino& d : destinos) Paso([&] { Negrita(hoja3->Cells(d.nFila, d.nColumna), sParte); });

    Paso([&] { oHoja = &Hoja(oLibroActa, QStringLiteral("Hoja1")); });
}
