/*
 * Exports the LOG_SISTEMA table to a text file. A forward-only query returns the rows ordered by
 * CONTADOR, then by fecha_orden(FECHA) and HORA, both descending. Each row becomes four fields
 * encoded to Windows-1252, joined by two blanks and ended with CR LF. The whole text is gathered
 * in memory and written in one call to EscribirFicheroAtomico. A failed query, encoding or write
 * is thrown as FalloTraza, and a database exception arrives as platform::DbError. Both are shown
 * in an error box and make the function return false.
 */
#include "shell/pantallas/Traza.h"

#include "database/clsBaseDatos.h"
#include "platform/Ficheros.h"
#include "platform/Texto1252.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"
#include "shell/pantallas/modPrincipal.h"

#include <QDate>

#include <iterator>
#include <utility>

namespace modFunciones {

namespace {

// Carries a number and a text from the point of failure to the single message at the end. 5 marks
// a character that cannot be encoded, 75 a failed write, and any other number is the query's own
// code.
struct FalloTraza {
    int numero;
    QString descripcion;
};

// Dates are kept "dd/mm/yyyy"; the export writes them "dd-mm-yyyy".
QString FechaConGuiones(const QVariant& valor) {
    // A null column gives an empty field, not the text of a null variant.
    if (valor.isNull()) return {};
    const QString texto = valor.toString();
    const QDate fecha = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    // A stored value that does not parse as dd/MM/yyyy (for instance one with a two-digit year) is
    // written exactly as stored.
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd-MM-yyyy")) : texto;
}

QString Texto(const QVariant& valor) { return valor.isNull() ? QString() : valor.toString(); }

}  // namespace

bool ExportarTraza() {
    try {
        const QString destino = modPrincipal::CarpetaAplicacion() + "TRAZA_ESCRUTINIO.TXT";
        Recordset rs;
        const int n = App().oBaseDatos->Consultar(
            QStringLiteral("SELECT * FROM LOG_SISTEMA ORDER BY CONTADOR, fecha_orden(FECHA) DESC, HORA DESC"),
            TipoRecordset::ForwardOnly, rs);
        // Any nonzero code from Consultar stops the export before the file is touched.
        if (n != 0) throw FalloTraza{n, QStringLiteral("Exportar la Traza del Sistema.")};

        QByteArray contenido;
        for (; !rs->EOF_(); rs->MoveNext()) {
            const std::pair<const char*, QString> campos[] = {{"MAQUINA", Texto(rs->Field("MAQUINA"))},
                                                              {"FECHA", FechaConGuiones(rs->Field("FECHA"))},
                                                              {"HORA", Texto(rs->Field("HORA"))},
                                                              {"TRAZA", Texto(rs->Field("TRAZA"))}};
            QByteArray linea;
            for (size_t i = 0; i < std::size(campos); ++i) {
                const auto& [campo, texto] = campos[i];
                qsizetype posicion = -1;
                // On failure the result is false and posicion holds the index of the first
                // character that cannot be encoded. The message quotes that character, its field
                // and the row's CONTADOR.
                const auto bytes = platform::AWindows1252(texto, &posicion);
                if (!bytes)
                    throw FalloTraza{5, QStringLiteral("El carácter «%1» del campo %2 de la fila %3 de LOG_SISTEMA "
                                                       "no se puede escribir en Windows-1252.")
                                            .arg(texto.at(posicion))
                                            .arg(QLatin1String(campo))
                                            .arg(rs->Int("CONTADOR"))};
                // Fields follow the order of campos. A row whose fields read A, B, C and D becomes
                // "A  B  C  D\r\n".
                if (i > 0) linea += "  ";
                linea += *bytes;
            }
            contenido += linea + "\r\n";
        }
        rs->Close();
        // An empty trace leaves an older export as it was.
        QString fallo;
        // contenido is empty only when the query returned no rows, so an empty log never
        // overwrites the file.
        if (!contenido.isEmpty() && !platform::EscribirFicheroAtomico(destino, contenido, &fallo))
            throw FalloTraza{75, fallo};
        return true;
    } catch (const FalloTraza& f) {
        // The message reports the FalloTraza number and text; execution then falls through to
        // return false.
        MostrarMensaje(App().sTituloAplicacion,
                       QStringLiteral("<RellenaGrid>. Se ha producido el error: ") + QString::number(f.numero),
                       f.descripcion, QStringLiteral("Contacte con el Administrador del Sistema."), kSoloAceptar,
                       kIconoError, 0);
    } catch (const platform::DbError& e) {
        MostrarMensaje(App().sTituloAplicacion,
                       QStringLiteral("<RellenaGrid>. Se ha producido el error: ") + QString::number(e.numero()),
                       e.descripcion(), QStringLiteral("Contacte con el Administrador del Sistema."), kSoloAceptar,
                       kIconoError, 0);
    }
    return false;
}

}  // namespace modFunciones
