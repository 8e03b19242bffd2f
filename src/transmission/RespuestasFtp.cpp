#include "transmission/RespuestasFtp.h"

#include <QList>

namespace transmision {

namespace {

bool EsCifra(char c) { return c >= '0' && c <= '9'; }

bool EmpiezaPorCodigo(const QByteArray& linea) {
    return linea.size() >= 3 && EsCifra(linea[0]) && EsCifra(linea[1]) && EsCifra(linea[2]);
}

}  // namespace

qsizetype LongitudRespuesta(const QByteArray& buffer) {
    const qsizetype fin = buffer.indexOf("\r\n");
    if (fin < 0) return 0;
    const QByteArray primera = buffer.left(fin);
    if (!(EmpiezaPorCodigo(primera) && primera.size() > 3 && primera[3] == '-')) return fin + 2;
    const QByteArray codigo = primera.left(3);
    qsizetype inicio = fin + 2;
    for (;;) {
        const qsizetype f = buffer.indexOf("\r\n", inicio);
        if (f < 0) return 0;
        const QByteArray linea = buffer.mid(inicio, f - inicio);
        if (linea.startsWith(codigo) && (linea.size() == 3 || linea[3] == ' ')) return f + 2;
        inicio = f + 2;
    }
}

int GetResponseCode(const QByteArray& texto) {
    if (texto.size() < 3) return 0;
    if (!EmpiezaPorCodigo(texto))
        throw ErrorFtp(platform::errores::kTiposNoCoinciden, QString(), QStringLiteral("Type mismatch"));
    return (texto[0] - '0') * 100 + (texto[1] - '0') * 10 + (texto[2] - '0');
}

int ErrorDeRespuesta(int codigo) {
    switch (codigo) {
        case 120: return 37;
        case 331: return 38;
        case 332: return 39;
        case 350: return 40;
        case 421: return 41;
        case 425: return 42;
        case 426: return 43;
        case 450: return 46;
        case 451: return 45;
        case 452: return 46;
        case 500: return 47;
        case 501: return 48;
        case 502: return 49;
        case 503: return 50;
        case 504: return 51;
        case 530: return 52;
        case 532: return 53;
        case 550: return 54;
        case 551: return 55;
        case 552: return 56;
        case 553: return 57;
        default: return -1;
    }
}

QString DescripcionDeRespuesta(int codigo) {
    switch (codigo) {
        case 421: return QStringLiteral("Service not available, closing control connection.");
        case 425: return QStringLiteral("Can't open data connection.");
        case 426: return QStringLiteral("Connection closed; transfer aborted.");
        case 450: return QStringLiteral("Requested file action not taken.");
        case 451: return QStringLiteral("Requested action aborted: local error in processing.");
        case 452: return QStringLiteral("Requested action not taken. Insufficient storage space in system.");
        case 500: return QStringLiteral("Syntax error, command unrecognized.");
        case 501: return QStringLiteral("Syntax error in parameters or arguments.");
        case 502: return QStringLiteral("Command not implemented.");
        case 503: return QStringLiteral("Bad sequence of commands.");
        case 504: return QStringLiteral("Command not implemented for that parameter.");
        case 530: return QStringLiteral("Not logged in.");
        case 532: return QStringLiteral("Need account for storing files.");
        case 550:
            return QStringLiteral("Requested action not taken. File unavailable (e.g., file not found, no access).");
        case 551: return QStringLiteral("Requested action aborted: page type unknown.");
        case 552:
            return QStringLiteral(
                "Requested file action aborted. Exceeded storage allocation (for current directory or dataset).");
        case 553: return QStringLiteral("Requested action not taken. File name not allowed.");
        default: return {};
    }
}

int ErrorDeSocket(int numero) {
    switch (numero) {
        case 7: return 27;
        case 380: return 15;
        case 383: return 30;
        case 394: return 8;
        case 10004: return 26;
        case 10014: return 13;
        case 10035: return 35;
        case 10036: return 11;
        case 10037: return 2;
        case 10038: return 25;
        case 10040: return 16;
        case 10043: return 29;
        case 10048: return 0;
        case 10049: return 1;
        case 10050: return 18;
        case 10051: return 19;
        case 10052: return 17;
        case 10053: return 5;
        case 10054: return 7;
        case 10055: return 20;
        case 10056: return 3;
        case 10057: return 23;
        case 10058: return 31;
        case 10060: return 33;
        case 10061: return 6;
        case 10093: return 24;
        case 11001: return 9;
        case 11002: return 10;
        case 11003: return 22;
        case 11004: return 21;
        case 40006: return 4;
        case 40014: return 12;
        case 40017: return 32;
        case 40018: return 34;
        case 40020: return 14;
        case 40021: return 28;
        case 40026: return 36;
        default: return -1;
    }
}

QString TextoPORT(const QString& direccion, int puerto) {
    QString texto = direccion;
    texto.replace(QLatin1Char('.'), QLatin1Char(','));
    return texto + QStringLiteral(",%1,%2").arg(puerto / 256).arg(puerto % 256);
}

DireccionPasiva LeePASV(const QByteArray& respuesta) {
    const qsizetype abre = respuesta.indexOf('(');
    const qsizetype cierra = abre < 0 ? -1 : respuesta.indexOf(')', abre);
    if (cierra < 0)
        throw ErrorFtp(platform::errores::kArgumentoNoValido, QString(),
                       QStringLiteral("Invalid procedure call or argument"));
    const QList<QByteArray> numeros = respuesta.mid(abre + 1, cierra - abre - 1).split(',');
    if (numeros.size() != 6)
        throw ErrorFtp(platform::errores::kArgumentoNoValido, QString(),
                       QStringLiteral("Invalid procedure call or argument"));
    int valores[6];
    for (int i = 0; i < 6; ++i) {
        const QByteArray n = numeros[i].trimmed();
        bool ok = !n.isEmpty();
        for (char c : n) ok = ok && EsCifra(c);
        if (!ok || n.size() > 5)
            throw ErrorFtp(platform::errores::kTiposNoCoinciden, QString(), QStringLiteral("Type mismatch"));
        valores[i] = n.toInt();
    }
    DireccionPasiva d;
    d.direccion = QStringLiteral("%1.%2.%3.%4").arg(valores[0]).arg(valores[1]).arg(valores[2]).arg(valores[3]);
    d.puerto = valores[4] * 256 + valores[5];
    return d;
}

}  // namespace transmision
