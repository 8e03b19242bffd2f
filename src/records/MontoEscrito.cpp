/*
 * Writes an amount in Spanish words from its ten-digit form: one digit of thousands of millions,
 * then three-digit groups of millions, thousands and units. Centena, Decena and Unidad each leave
 * a word piece in sPieza, and Transfiere appends that piece to the current line. All the state
 * passed between these calls lives in member fields.
 */
#include "records/MontoEscrito.h"

#include "records/CifrasMonto.h"

// Palabra(n) reads index n-1. Entries 1 to 9 are the units, 11 is "dieci" for 16 to 19, and 12 to
// 19 are twenty to ninety, reached as Palabra(tens digit + 10).
MontoEscritoCastellano::MontoEscritoCastellano()
    : aPalabras{QStringLiteral("un"),        QStringLiteral("dos"),
                QStringLiteral("tres"),      QStringLiteral("cuatro"),
                QStringLiteral("cinco"),     QStringLiteral("seis"),
                QStringLiteral("siete"),     QStringLiteral("ocho"),
                QStringLiteral("nueve"),     QString(),
                QStringLiteral("dieci"),     QStringLiteral("veinte"),
                QStringLiteral("treinta"),   QStringLiteral("cuarenta"),
                QStringLiteral("cincuenta"), QStringLiteral("sesenta"),
                QStringLiteral("setenta"),   QStringLiteral("ochenta"),
                QStringLiteral("noventa"),   QString()} {}

// Every working field is reset first, so one object can write amount after amount. sUltimoGrupo is
// cleared so that groups before the units write "un".
int16_t MontoEscritoCastellano::MontoEscrito(const double& Valor, QString& Ren1, QString& Ren2, QString& Ren3) {
    for (QString& renglon : aRenglones) renglon.clear();
    nAncho = 50;
    nRenglon = 1;
    sUltimoGrupo.clear();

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
    // Counting the first four digits makes a thousand millions plural even when the millions group
    // is empty: 2,000,000,000 gives "2000" and "dos mil millones ". Only 1,000,000 to 1,999,999
    // read "un millón".
    const int nMillones = sDiezCifras.mid(0, 4).toInt();
    if (nMillones != 0) {
        // Replaces the lone blank a whole hundred leaves pending.
        sPieza = nMillones == 1 ? QStringLiteral("millón ") : QStringLiteral("millones ");
        Transfiere();
    }

    nGrupo = static_cast<int16_t>(sDiezCifras.mid(4, 3).toInt());
    if (nGrupo != 0) {
        Centena();
        sPieza = QStringLiteral("mil ");
        Transfiere();
    }

    nGrupo = static_cast<int16_t>(sDiezCifras.mid(7, 3).toInt());
    sUltimoGrupo = QStringLiteral("*");
    if (nGrupo != 0) Centena();
    // Writes what is still pending: after a whole hundred, its blank.
    Transfiere();

    Ren1 = aRenglones[0];
    Ren2 = aRenglones[1];
    Ren3 = aRenglones[2];
    if (Ren1.isEmpty()) Ren1 = QStringLiteral("cero");
    if (sCifras.size() == 4 && sCifras.toInt() < 2000) Ren1 = Ren1.mid(3);  // "un mil ..." reads "mil ..."
    if (!Ren1.isEmpty()) Ren1[0] = Ren1[0].toUpper();
    return 0;
}

void MontoEscritoCastellano::Transfiere() {
    if (aRenglones[static_cast<size_t>(nRenglon - 1)].size() + sPieza.size() > nAncho) {
        nAncho = 80;
        if (nRenglon < 3) ++nRenglon;
    }
    aRenglones[static_cast<size_t>(nRenglon - 1)] += sPieza;
    sPieza.clear();
}

void MontoEscritoCastellano::Centena() {
    if (nGrupo >= 100) {
        nDigito = static_cast<int16_t>(nGrupo / 100);
        // 100 alone is "cien" and 101 to 199 take "ciento". The 5, 7 and 9 hundreds are irregular;
        // the rest join the unit, as "dos" + "cientos".
        if (nGrupo == 100)
            sPieza = QStringLiteral("cien");
        else if (nDigito == 1)
            sPieza = QStringLiteral("ciento");
        else if (nDigito == 5)
            sPieza = QStringLiteral("quinientos");
        else if (nDigito == 7)
            sPieza = QStringLiteral("setecientos");
        else if (nDigito == 9)
            sPieza = QStringLiteral("novecientos");
        else
            sPieza = Palabra(nDigito) + QStringLiteral("cientos");
        sPieza += QLatin1Char(' ');
        Transfiere();
    }
    Decena();
    Unidad();
}

void MontoEscritoCastellano::Decena() {
    nDecenaUnidad = static_cast<int16_t>(nGrupo % 100);
    nDigito = static_cast<int16_t>(nDecenaUnidad / 10);
    // Traces: 25 takes "veinte", is chopped to "veinti", and Unidad adds "cinco ". 17 takes
    // "dieci" and then "siete ". 35 gives "treinta y " and then "cinco ".
    if (nDecenaUnidad > 15) sPieza = Palabra(nDigito + 10);
    if (nDecenaUnidad >= 10 && nDecenaUnidad <= 15) {
        static const char* const kDiezAQuince[] = {"diez", "once", "doce", "trece", "catorce", "quince"};
        sPieza = QString::fromLatin1(kDiezAQuince[nDecenaUnidad - 10]);
        nDecenaUnidad = 0;
    }
    if (nDecenaUnidad % 10 == 0) {
        sPieza += QLatin1Char(' ');
    } else if (nDecenaUnidad >= 21 && nDecenaUnidad <= 29) {
        sPieza.chop(1);
        sPieza += QLatin1Char('i');  // "veinte" -> "veinti"
    } else if (nDecenaUnidad > 30) {
        sPieza += QStringLiteral(" y ");
    }
    // A whole hundred keeps its blank pending: the next piece replaces it.
    if (nGrupo % 100 != 0) Transfiere();
}

void MontoEscritoCastellano::Unidad() {
    nUnidad = static_cast<int16_t>(nGrupo % 10);
    // nDecenaUnidad is 0 after 10 to 15 and for whole hundreds, so no unit follows them. In a
    // thousands group, 21 writes "veinti" + "un " before "mil ".
    if (nUnidad == 0 || nDecenaUnidad == 0) return;
    sPieza = Palabra(nUnidad);
    if (sUltimoGrupo == QLatin1String("*") && nUnidad == 1) sPieza += QLatin1Char('o');  // "uno" only at the very end
    sPieza += QLatin1Char(' ');
    Transfiere();
}
