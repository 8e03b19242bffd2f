// Builds the empty election database the program ships: the schema, then the
// reference content (message catalogue, boards, constituencies, record headings).
//   crear_plantilla <schema.sql> <carpeta de mensajes> <carpeta de referencia> <salida>
// Message files are named "<language code>-<name>.tsv" and hold "number<TAB>text" lines;
// reference files are named "<TABLE>.tsv", with a first line of column names.
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

QStringList LineasDe(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(("no se puede leer " + ruta).toStdString());
    QStringList lineas;
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n')) {
        QString s = l;
        if (s.endsWith('\r')) s.chop(1);
        if (s.isEmpty() || s.startsWith('#')) continue;
        lineas << s;
    }
    return lineas;
}

void CargarMensajes(platform::Database& db, const QString& carpeta) {
    const auto ficheros = QDir(carpeta).entryInfoList({"*.tsv"}, QDir::Files, QDir::Name);
    for (const QFileInfo& fi : ficheros) {
        bool ok = false;
        int idioma = fi.baseName().section('-', 0, 0).toInt(&ok);
        if (!ok) throw std::runtime_error(("nombre de fichero sin idioma: " + fi.fileName()).toStdString());
        int numLinea = 0;
        for (const QString& l : LineasDe(fi.filePath())) {
            ++numLinea;
            qsizetype tab = l.indexOf('\t');
            int numero = tab > 0 ? l.left(tab).toInt(&ok) : 0;
            if (tab <= 0 || !ok || numero < 1 || numero > 1000)
                throw std::runtime_error(
                    QStringLiteral("%1: línea %2 no válida").arg(fi.fileName()).arg(numLinea).toStdString());
            db.Execute("INSERT INTO MENSAJES (COD_IDIOMA, COD_MENSAJE, LIT_MENSAJE) VALUES (?, ?, ?)",
                       {idioma, numero, l.mid(tab + 1).trimmed()});
        }
    }
}

void CargarReferencia(platform::Database& db, const QString& carpeta) {
    const auto ficheros = QDir(carpeta).entryInfoList({"*.tsv"}, QDir::Files, QDir::Name);
    for (const QFileInfo& fi : ficheros) {
        QStringList lineas = LineasDe(fi.filePath());
        if (lineas.isEmpty()) continue;
        const QStringList columnas = lineas.takeFirst().split('\t');
        QStringList ids, marcas;
        for (const QString& c : columnas) {
            ids << platform::CitarIdentificador(c);
            marcas << "?";
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(platform::CitarIdentificador(fi.baseName()), ids.join(','), marcas.join(','));
        for (const QString& l : lineas) {
            const QStringList campos = l.split('\t');
            if (campos.size() != columnas.size())
                throw std::runtime_error((fi.fileName() + ": número de campos distinto en: " + l).toStdString());
            platform::Parametros p;
            for (const QString& c : campos) {
                bool esNumero = false;
                qlonglong n = c.toLongLong(&esNumero);
                p.push_back(esNumero ? QVariant(n) : QVariant(c));
            }
            db.Execute(sql, p);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "uso: crear_plantilla <schema.sql> <mensajes> <referencia> <salida>\n");
        return 2;
    }
    const QString salida = QString::fromLocal8Bit(argv[4]);
    const QString temporal = salida + ".nuevo";
    // The engine keeps a journal beside the file it writes: none of it may ship with the template.
    const auto quitarTemporal = [&] {
        QFile::remove(temporal);
        QFile::remove(temporal + "-journal");
    };
    quitarTemporal();
    try {
        QDir().mkpath(QFileInfo(salida).absolutePath());
        {
            auto db = platform::Database::Create(temporal);
            QFile esquema(QString::fromLocal8Bit(argv[1]));
            if (!esquema.open(QIODevice::ReadOnly)) throw std::runtime_error("no se puede leer el esquema");
            db->BeginTrans();
            db->ExecuteScript(QString::fromUtf8(esquema.readAll()));
            CargarMensajes(*db, QString::fromLocal8Bit(argv[2]));
            CargarReferencia(*db, QString::fromLocal8Bit(argv[3]));
            db->CommitTrans();
        }
        // Closed after its commit: the journal left beside it is empty.
        QFile::remove(temporal + "-journal");
        QFile::remove(salida);
        QFile::remove(salida + "-journal");
        if (!QFile::rename(temporal, salida)) throw std::runtime_error("no se puede escribir la salida");
    } catch (const std::exception& e) {
        quitarTemporal();
        std::fprintf(stderr, "crear_plantilla: %s\n", e.what());
        return 1;
    }
    return 0;
}
