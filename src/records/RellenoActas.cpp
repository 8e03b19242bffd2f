// Record fillers: the header and headings, the member lists and the totals.
#include "records/RellenoActas.h"

#include "records/RellenoInternos.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"

#include <QRegularExpression>

#include <functional>
#include <utility>
#include <vector>

using namespace actas_interno;
using platform::Cell;
using platform::TextStyle;
using platform::Worksheet;

namespace {

const QString kTituloBaleares = QStringLiteral("JUNTA ELECTORAL DE LES ILLES BALEARS");

// The text of a cell's value, as it reads when joined to more text.
QString TextoDeValor(const QVariant& v) {
    // A null value joins as nothing. A double goes through formato::General rather than QVariant's
    // own text, and any other type joins as its QVariant text.
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Double) return formato::General(v.toDouble());
    return v.toString();
}

}  // namespace

// Both are held by reference, so the database and the screen data must outlive the filler.
RellenoActas::RellenoActas(clsBaseDatos& bd, const DatosPantallaActas& pantalla) : bd_(bd), pantalla_(pantalla) {}

QString RellenoActas::FormatoDia(const QString& sTexto) {
    static const QRegularExpression numero(QStringLiteral(R"(^\s*([+-]?\d+(?:,\d+)?)\s*$)"));
    const auto m = numero.match(sTexto);
    if (!m.hasMatch()) return sTexto;
    bool ok = false;
    const double valor = m.captured(1).replace(u',', u'.').toDouble(&ok);
    return ok ? formato::Formatear(valor, QStringLiteral("00")) : sTexto;
}

// " 9:5 " and "9:05:30" both give "09:05": seconds are checked against 59 but dropped, and absent
// seconds read as 0. An out-of-range "24:00" or any other text comes back unchanged.
QString RellenoActas::FormatoHora(const QString& sTexto) {
    static const QRegularExpression hora(QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    const auto m = hora.match(sTexto);
    if (!m.hasMatch()) return sTexto;
    const int h = m.captured(1).toInt(), n = m.captured(2).toInt(), s = m.captured(3).toInt();
    if (h > 23 || n > 59 || s > 59) return sTexto;
    return QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(n, 2, 10, QLatin1Char('0'));
}

// ---- Header and headings ----

void RellenoActas::RellenarCabeceraActa(int nCodActa) {
    const int nTipEle = App().nTipEleSel, nDisEle = App().nDisEleSel;

    // The meeting's values: the stored ones, the screen's boxes where none is stored; all
    // empty without a record data row.
    QString sLugar, sDiaIni, sHoraIni, sDiaFin, sHoraFin;
    {
        // With no stored row, all five values stay empty, and the placeholders below are replaced
        // by empty text.
        Recordset rs = bd_.DameDatosActa(nTipEle, nDisEle, 0, 0);
        if (rs && !rs->EOF_()) {
            // A stored field wins, and the screen box is used only when the field is null. Either
            // way, the text passes through the given formatter.
            auto guardado = [&](const char* campo, CajaActa caja, QString (*formato)(const QString&)) {
                const QVariant v = rs->Field(QString::fromLatin1(campo));
                return formato(v.isNull() ? pantalla_.Texto(caja) : v.toString());
            };
            // The place goes the other way round: a non-blank screen box wins, then the stored
            // Provincia, then the database's NombreProvincia.
            Paso([&] {
                const QString sCaja = pantalla_.Texto(CajaActa::Provincia);
                if (!sCaja.trimmed().isEmpty()) {
                    sLugar = sCaja;
                } else {
                    const QVariant v = rs->Field(QStringLiteral("Provincia"));
                    sLugar = v.isNull() ? bd_.NombreProvincia : v.toString();
                }
            });
            Paso([&] { sHoraIni = guardado("Hora", CajaActa::HoraIni, FormatoHora); });
            Paso([&] { sHoraFin = guardado("Hora2", CajaActa::HoraFin, FormatoHora); });
            Paso([&] { sDiaIni = guardado("Dia", CajaActa::DiaIni, FormatoDia); });
            Paso([&] { sDiaFin = guardado("Dia2", CajaActa::DiaFin, FormatoDia); });
        }
    }

    // The headings of the application's database's region, whatever board bd_ holds.
    Recordset rs = bd_.DameEpigrafes(App().oBaseDatos->Comunidad, nTipEle, nCodActa, 1);
    Worksheet* hoja = nullptr;
    Paso([&] { hoja = &Hoja(oLibroActa, QStringLiteral("Hoja1")); });

    // The whole heading loop is one Paso step. Within a row, only codes 5 and 15 check their own
    // step, and they skip the row when it reports false.
    Paso([&] {
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            // A null field reads as the empty text, never as the row before's.
            const QString sRango = CampoTexto(*rs, QStringLiteral("Cod_Rang"));
            QString sTexto = CampoTexto(*rs, QStringLiteral("Lit_Epi"));
            QString sCodFor = CampoTexto(*rs, QStringLiteral("Cod_For")).trimmed();

            // Codes 5 and 15 take the template's own wording of the target.
            if (sCodFor == QLatin1String("5")) {
                // Code 5 takes the cell's current template text as the heading, substitutes it and
                // writes it back as code 0 does. Code 15 does the same with a shape's text, as
                // code 10.
                if (!Paso([&] { sTexto = Hoja(hoja).Range(sRango).Text(); })) continue;
                sCodFor = QStringLiteral("0");
            } else if (sCodFor == QLatin1String("15")) {
                if (!Paso([&] { sTexto = Hoja(hoja).Shapes(sRango).Text(); })) continue;
                sCodFor = QStringLiteral("10");
            }

            // Placeholders are replaced for every code. The constituency name is looked up again
            // for each row.
            sTexto.replace(QLatin1String("#NOMBREJUNTA#"), sLugar)
                .replace(QLatin1String("#DIAINI#"), sDiaIni)
                .replace(QLatin1String("#HORAINI#"), sHoraIni)
                .replace(QLatin1String("#DIAFIN#"), sDiaFin)
                .replace(QLatin1String("#HORAFIN#"), sHoraFin)
                .replace(QLatin1String("#CIRCUNSCRIPCION#"), bd_.DameNombreCircunscripcion(nTipEle, nDisEle).trimmed());

            // The appending codes put the separator's last character and the new text in italics.
            const QString sSeparador = sCodFor == QLatin1String("1") || sCodFor == QLatin1String("11")
                                           ? QStringLiteral(" / ")
                                           : QStringLiteral("\n");
            // nCursiva counts the new text plus the separator's last character. Trace: cell
            // "Acta", new text "Acte", separator " / ". The cell then reads "Acta / Acte" (11
            // characters), so the italics start at 11-5+1=7, counting from 1, and cover " Acte".
            // With "\n", the newline and the new text are italic.
            const int nCursiva = static_cast<int>(sTexto.size()) + 1;
            Paso([&] {
                if (sCodFor == QLatin1String("0")) {
                    Hoja(hoja).Range(sRango).SetValue(sTexto);
                } else if (sCodFor == QLatin1String("1") || sCodFor == QLatin1String("2")) {
                    Cell celda = Hoja(hoja).Range(sRango);
                    celda.SetValue(TextoDeValor(celda.Value()) + sSeparador + sTexto);
                    // The length is read back from the cell after writing, so the start is counted
                    // on the joined value as the cell returns it.
                    const int nTotal = static_cast<int>(TextoDeValor(celda.Value()).size());
                    celda.SetCharactersStyle(nTotal - nCursiva + 1, nCursiva, TextStyle::Italic);
                } else if (sCodFor == QLatin1String("10")) {
                    Hoja(hoja).Shapes(sRango).SetText(sTexto);
                } else if (sCodFor == QLatin1String("11") || sCodFor == QLatin1String("12")) {
                    platform::Shape forma = Hoja(hoja).Shapes(sRango);
                    forma.SetText(forma.Text() + sSeparador + sTexto);
                    const int nTotal = static_cast<int>(forma.Text().size());
                    forma.SetCharactersStyle(nTotal - nCursiva + 1, nCursiva, TextStyle::Italic);
                }
            });
        }
    });

    // Runs after every heading, so in region 4 this title is what TITULAR3_BIL keeps even if a
    // heading targeted that name.
    if (bd_.Comunidad == 4) Paso([&] { Hoja(hoja).Range(QStringLiteral("TITULAR3_BIL")).SetValue(kTituloBaleares); });
}

// ---- Member lists ----

void RellenoActas::RellenarLista(Worksheet*& oHoja, CajaActa caja, int nCajas, const QString& sRaiz, bool bAHoja1) {
    // Region 14 marks every written name with " J/A". A blank box writes empty text into its
    // shape.
    const QString sMarca = bd_.Comunidad == 14 ? QStringLiteral(" J/A") : QString();
    // With bAHoja1, the caller's pointer is moved to Hoja1 and stays there after the call;
    // otherwise the sheet oHoja already holds is used.
    if (bAHoja1) Paso([&] { oHoja = &Hoja(oLibroActa, QStringLiteral("Hoja1")); });
    for (int i = 0; i < nCajas; ++i) {
        Paso([&] {
            const QString sCaja = pantalla_.Texto(caja, i);
            const QString sNuevo = sCaja.trimmed().isEmpty() ? QString() : sTratamiento + sCaja + sMarca;
            // Box i goes to the shape named sRaiz plus i+1, so box 0 of the representatives is
            // REPRESENTANTE1.
            Hoja(oHoja).Shapes(sRaiz + QString::number(i + 1)).SetText(sNuevo);
        });
    }
}

void RellenoActas::RellenarRepresentantes(Worksheet*& oHoja) {
    RellenarLista(oHoja, CajaActa::Representante, 6, QStringLiteral("REPRESENTANTE"), true);
}

void RellenoActas::RellenarApoderados(Worksheet*& oHoja) {
    RellenarLista(oHoja, CajaActa::Apoderado, 7, QStringLiteral("APODERADO"), true);
}

// 12 boxes, INTERVENTOR1 to INTERVENTOR12, on whatever sheet oHoja already holds.
void RellenoActas::RellenarInterventores(Worksheet*& oHoja) {
    RellenarLista(oHoja, CajaActa::Interventores, 12, QStringLiteral("INTERVENTOR"), false);
}

// ---- Totals ----

void RellenoActas::RellenarTotales(Worksheet*& oHoja, Recordset& rsDatos) {
    if (!rsDatos) return;
    enum class Disposicion { Proclamacion, Region9, Cifras, Region14 };
    try {
        // A workbook whose name contains "Proclamac" takes the proclamation layout in any region.
        // Otherwise region 9, region 14 and all other regions each pick their own layout.
        const Disposicion d = Libro(oLibroActa).Name().contains(QLatin1String("Proclamac")) ? Disposicion::Proclamacion
                              : bd_.Comunidad == 9                                          ? Disposicion::Region9
                              : bd_.Comunidad == 14                                         ? Disposicion::Region14
                                                                                            : Disposicion::Cifras;
        const platform::Recordset& rs = *rsDatos;
        auto campo = [&](const char* nombre) { return rs.Field(QString::fromLatin1(nombre)); };
        // Census plus certificates; null when either is.
        auto suma = [&] {
            const QVariant a = campo("CENELE"), b = campo("CERTIF");
            return a.isNull() || b.isNull() ? QVariant() : QVariant(a.toLongLong() + b.toLongLong());
        };
        using Figura = std::pair<const char*, std::function<QVariant()>>;
        // Each getter captures campo by reference, so it is called only inside this try block.
        auto de = [&](const char* f) { return [&campo, f] { return campo(f); }; };
        std::vector<Figura> figuras;
        switch (d) {
            case Disposicion::Proclamacion:
                figuras = {{"VOT_CAN", de("VOTCAN")},  {"VOT_VAL", de("VOTVAL")}, {"ELECTORES", suma},
                           {"VOTANTES", de("VOTTOT")}, {"VOT_BLA", de("VOTBLA")}, {"VOT_NUL", de("VOTNUL")}};
                break;
            case Disposicion::Region9:
                figuras = {{"CER_ALTA", de("CERTIF")},
                           {"ELECTORES", de("CENELE")},
                           {"VOTANTES", de("VOTTOT")},
                           {"VOT_BLA", de("VOTBLA")},
                           {"VOT_NUL", de("VOTNUL")}};
                break;
            case Disposicion::Cifras:
            case Disposicion::Region14:
                // Region 14 has the same figures as Cifras but writes them into shapes, as grouped
                // text.
                figuras = {{"CER_ALTA", de("CERTIF")}, {"ELECTORES", de("CENELE")}, {"TOT_ELECTORES", suma},
                           {"VOTANTES", de("VOTTOT")}, {"VOT_BLA", de("VOTBLA")},   {"VOT_NUL", de("VOTNUL")}};
                break;
        }
        Worksheet& hoja = Hoja(oHoja);
        for (const auto& [nombre, figura] : figuras) {
            const QString sNombre = QString::fromLatin1(nombre);
            const QVariant v = figura();
            // Only the Cifras layout writes cells: the number itself, or empty text for a null
            // figure.
            if (d == Disposicion::Cifras) {
                Cell celda = hoja.Range(sNombre);
                if (v.isNull())
                    celda.SetValue(QString());
                else
                    celda.SetValue(v.toDouble());
            } else {
                // Text through the grouped format; a null figure cannot be written.
                platform::Shape forma = hoja.Shapes(sNombre);
                if (v.isNull()) throw platform::WorkbookError(QStringLiteral("Cifra nula: %1").arg(sNombre));
                forma.SetText(formato::Formatear(v.toDouble(), QStringLiteral("##,###,##0")));
            }
        }
        // Reached only when every figure is written; after a throw, rsDatos is still held.
        rsDatos.reset();
    } catch (const std::exception&) {
        // The totals stop at the name that failed; the rest of the record goes on.
    }
}
