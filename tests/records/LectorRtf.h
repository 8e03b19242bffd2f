// A small RTF reader for the tests: the paragraphs of a document as runs of text with their
// bold mark and size, read the way a word processor reads them. Control words it does not
// know are kept in `desconocidas` so a test can see what a writer puts out.
#pragma once

#include "platform/Texto1252.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// Size defaults to 12 points; defaulted == compares text, bold mark and size, so tests can compare
// whole paragraphs.
struct TramoRtf {
    QString texto;
    bool negrita = false;
    int tamano = 12;  // points
    bool operator==(const TramoRtf&) const = default;
};

struct DocumentoRtf {
    bool valido = false;  // starts with {\rtf1 and its groups close exactly at the end
    QString error;
    std::vector<std::vector<TramoRtf>> parrafos;  // the last one is what follows the last \par
    QStringList desconocidas;

    // A paragraph's plain text.
    QString Texto(size_t i) const {
        QString t;
        for (const TramoRtf& r : parrafos.at(i)) t += r.texto;
        return t;
    }
    // Every paragraph's plain text, as lines.
    QStringList Lineas() const {
        QStringList l;
        for (size_t i = 0; i < parrafos.size(); ++i) l << Texto(i);
        return l;
    }
};

// Reads byte by byte: a brace saves or restores the state on a stack, control words change the
// state or add text, and other bytes are text taken as Latin-1 code points.
inline DocumentoRtf LeerRtf(const QByteArray& rtf) {
    struct Estado {
        bool negrita = false;
        int tamano = 12;
        bool saltar = false;  // inside a destination that holds no text (font table, \*)
    };
    DocumentoRtf d;
    d.parrafos.emplace_back();
    std::vector<Estado> pila;
    Estado e;
    int ucSaltos = 1, pendientes = 0;
    auto anadir = [&](const QString& s) {
        if (e.saltar) return;
        if (pendientes > 0) {
            --pendientes;
            return;
        }
        auto& p = d.parrafos.back();
        if (!p.empty() && p.back().negrita == e.negrita && p.back().tamano == e.tamano)
            p.back().texto += s;
        else
            p.push_back({s, e.negrita, e.tamano});
    };
    if (!rtf.startsWith("{\\rtf1")) {
        d.error = "no empieza por {\\rtf1";
        return d;
    }
    qsizetype i = 0;
    bool cerrado = false;
    while (i < rtf.size()) {
        const char c = rtf[i];
        // After the outermost group closes, only CR and LF may follow; anything else records an
        // error but scanning goes on.
        if (cerrado) {
            if (c != '\r' && c != '\n') d.error = "texto tras el cierre del documento";
            ++i;
            continue;
        }
        if (c == '{') {
            pila.push_back(e);
            ++i;
        } else if (c == '}') {
            if (pila.empty()) {
                d.error = "llave de cierre sin abrir";
                return d;
            }
            e = pila.back();
            pila.pop_back();
            // An empty stack after the pop means the outermost group has closed.
            if (pila.empty()) cerrado = true;
            ++i;
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (c == '\\') {
            ++i;
            if (i >= rtf.size()) break;
            const char s = rtf[i];
            if (s == '\\' || s == '{' || s == '}') {
                anadir(QString(QChar(s)));
                ++i;
            } else if (s == '\'') {
                bool ok = false;
                // The two digits after \' are one byte decoded through Windows-1252; i moves past
                // the quote and both digits even when they are not hex.
                const int byte = rtf.mid(i + 1, 2).toInt(&ok, 16);
                if (!ok) d.error = "\\' sin dos cifras hexadecimales";
                const char b = static_cast<char>(byte);
                anadir(platform::DesdeWindows1252(&b, 1));
                i += 3;
            } else if (s == '*') {
                // Marks the current group as skipped; its closing brace restores the earlier
                // state.
                e.saltar = true;
                ++i;
            } else if ((s >= 'a' && s <= 'z') || (s >= 'A' && s <= 'Z')) {
                qsizetype j = i;
                while (j < rtf.size() && ((rtf[j] >= 'a' && rtf[j] <= 'z') || (rtf[j] >= 'A' && rtf[j] <= 'Z'))) ++j;
                const QByteArray palabra = rtf.mid(i, j - i);
                qsizetype k = j;
                // An optional minus and digits form the parameter; one space after it is the
                // delimiter and is consumed.
                if (k < rtf.size() && rtf[k] == '-') ++k;
                while (k < rtf.size() && rtf[k] >= '0' && rtf[k] <= '9') ++k;
                const bool hayNumero = k > j;
                const int n = hayNumero ? rtf.mid(j, k - j).toInt() : 0;
                if (k < rtf.size() && rtf[k] == ' ') ++k;
                i = k;
                if (palabra == "par") {
                    // A \par inside a skipped destination starts no paragraph.
                    if (!e.saltar) d.parrafos.emplace_back();
                } else if (palabra == "tab") {
                    anadir(QStringLiteral("\t"));
                } else if (palabra == "b") {
                    // \b and \b1 set bold, \b0 clears it.
                    e.negrita = !hayNumero || n != 0;
                } else if (palabra == "fs") {
                    // \fs counts half-points, so \fs24 gives 12.
                    e.tamano = n / 2;
                } else if (palabra == "plain") {
                    e.negrita = false;
                    e.tamano = 12;
                } else if (palabra == "u") {
                    anadir(QString(QChar(static_cast<char16_t>(n < 0 ? n + 65536 : n))));
                    pendientes = ucSaltos;
                } else if (palabra == "uc") {
                    ucSaltos = n;
                } else if (palabra == "fonttbl") {
                    e.saltar = true;
                } else if (palabra != "rtf" && palabra != "ansi" && palabra != "ansicpg" && palabra != "deff" &&
                           palabra != "f" && palabra != "fswiss" && palabra != "fcharset" && palabra != "pard") {
                    d.desconocidas << QString::fromLatin1(palabra);
                }
            } else {
                d.error = QStringLiteral("símbolo de control desconocido \\%1").arg(QChar(s));
                ++i;
            }
        } else {
            anadir(QString(QChar(static_cast<unsigned char>(c))));
            ++i;
        }
    }
    // The document is valid only when no error was recorded and the outermost group closed.
    if (!cerrado && d.error.isEmpty()) d.error = "el documento no se cierra";
    d.valido = d.error.isEmpty();
    return d;
}
