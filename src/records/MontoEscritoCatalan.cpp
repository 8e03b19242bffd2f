/*
 * Writes an amount in Catalan words along the same path as the Spanish class. It takes the
 * thousands-of-millions digit, then the millions, thousands and units groups. Centena, Decena and
 * Unidad split each group into pieces, and Transfiere appends them to the lines.
 */
#include "records/MontoEscritoCatalan.h"

#include "records/CifrasMonto.h"

// Indexed n-1 as in the Spanish class. Entries 10 and 11 are empty because 10 to 19 come from
// their own table, and each ten keeps its hyphen for the unit that follows.
MontoEscritoCatalan::MontoEscritoCatalan()
    : aPalabras{QStringLiteral("un"),
                QStringLiteral("dues"),
                QStringLiteral("tres"),
                QStringLiteral("quatre"),
                QStringLiteral("cinc"),
                QStringLiteral("sis"),
                QStringLiteral("set"),
                QStringLiteral("vuit"),
                QStringLiteral("nou"),
                QString(),
                QString(),
                QStringLiteral("vint-"),
                QStringLiteral("trenta-"),
                QStringLiteral("quaranta-"),
                QStringLiteral("cinquanta-"),
                QStringLiteral("seixanta-"),
                QStringLiteral("setanta-"),
                QStringLiteral("vuitanta-"),
                QStringLiteral("noranta-"),
                QString()} {}

// No group is marked as the last, so the unit one is written "un" in every group.
int16_t MontoEscritoCatalan::MontoEscrito(const double& Valor, QString& Ren1, QString& Ren2, QString& Ren3) {
    for (QString& renglon : aRenglones) renglon.clear();
    nAncho = 50;
    nRenglon = 1;

    if (!letras::FormasDeLaCantidad(Valor, sDiezCifras, sCifras)) {
        Ren1.clear();
        Ren2.clear();
        Ren3.clear();
        return 0;
    }

    // Thousands of millions: one digit.
    nGrupo = static_cast<int16_t>(sDiezCifras.mid(0, 1).toInt());
    if (nGrupo > 0) {
        sPieza = Palabra(nGrupo) + QStringLiteral(" mil ");
        Transfiere();
    }

    nGrupo = static_cast<int16_t>(sDiezCifras.mid(1, 3).toInt());
    if (nGrupo != 0) Centena();
    // 2,000,000,000 gives "2000" and "dues mil milions ". Only 1,000,000 to 1,999,999 read "un
    // milió ".
    const int nMilions = sDiezCifras.mid(0, 4).toInt();
    if (nMilions != 0) {
        // Replaces the lone blank a whole hundred leaves pending.
        sPieza = nMilions == 1 ? QStringLiteral("milió ") : QStringLiteral("milions ");
        Transfiere();
    }

    nGrupo = static_cast<int16_t>(sDiezCifras.mid(4, 3).toInt());
    if (nGrupo != 0) {
        Centena();
        sPieza = QStringLiteral("mil ");
        Transfiere();
    }

    nGrupo = static_cast<int16_t>(sDiezCifras.mid(7, 3).toInt());
    if (nGrupo != 0) Centena();
    // Writes what is still pending: after a whole hundred, its blank.
    Transfiere();

    Ren1 = aRenglones[0];
    Ren2 = aRenglones[1];
    Ren3 = aRenglones[2];
    if (Ren1.isEmpty()) Ren1 = QStringLiteral("zero");
    if (sCifras.size() == 4 && sCifras.toInt() < 2000) Ren1 = Ren1.mid(3);  // "un mil ..." reads "mil ..."
    if (!Ren1.isEmpty()) Ren1[0] = Ren1[0].toUpper();
    return 0;
}

void MontoEscritoCatalan::Transfiere() {
    if (aRenglones[static_cast<size_t>(nRenglon - 1)].size() + sPieza.size() > nAncho) {
        nAncho = 80;
        if (nRenglon < 3) ++nRenglon;
    }
    aRenglones[static_cast<size_t>(nRenglon - 1)] += sPieza;
    sPieza.clear();
}

void MontoEscritoCatalan::Centena() {
    if (nGrupo >= 100) {
        nDigito = static_cast<int16_t>(nGrupo / 100);
        // 200 gives "dues-cents ", and 100 to 199 give "cent ".
        sPieza = nDigito == 1 ? QStringLiteral("cent") : Palabra(nDigito) + QStringLiteral("-cents");
        sPieza += QLatin1Char(' ');
        Transfiere();
    }
    Decena();
    Unidad();
}

void MontoEscritoCatalan::Decena() {
    nDecenaUnidad = static_cast<int16_t>(nGrupo % 100);
    nDigito = static_cast<int16_t>(nDecenaUnidad / 10);
    // Traces: 25 writes "vint-" + "i-" and then "cinc ". 35 writes "trenta-" and then "cinc ". 30
    // is chopped to "trenta ". 17 is "disset ", with no unit after it.
    if (nDecenaUnidad >= 20) sPieza = Palabra(nDigito + 10);
    if (nDecenaUnidad >= 10 && nDecenaUnidad <= 19) {
        static const char* const kDeuADinou[] = {"deu",    "onze",  "dotze",  "tretze", "catorze",
                                                 "quinze", "setze", "disset", "divuit", "dinou"};
        sPieza = QString::fromLatin1(kDeuADinou[nDecenaUnidad - 10]);
        nDecenaUnidad = 0;
    }
    // nDecenaUnidad is 0 for 10 to 19 and for a whole hundred; for the whole hundred, the lone
    // blank stays pending in sPieza.
    if (nDecenaUnidad == 0) {
        sPieza += QLatin1Char(' ');
    } else if (nDecenaUnidad % 10 == 0) {
        sPieza.chop(1);  // a whole ten drops its hyphen: "vint "
        sPieza += QLatin1Char(' ');
    } else if (nDecenaUnidad >= 21 && nDecenaUnidad <= 29) {
        sPieza += QStringLiteral("i-");
    }
    // A whole hundred keeps its blank pending: the next piece replaces it.
    if (nGrupo % 100 != 0) Transfiere();
}

void MontoEscritoCatalan::Unidad() {
    nUnidad = static_cast<int16_t>(nGrupo % 10);
    if (nUnidad == 0 || nDecenaUnidad == 0) return;
    sPieza = Palabra(nUnidad) + QLatin1Char(' ');
    Transfiere();
}
