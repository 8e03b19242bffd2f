// The message table in memory and the trace log.
#include "database/Internos.h"
#include "database/clsBaseDatos.h"
#include "platform/Sistema.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

using namespace bd_interno;
using platform::DbError;

namespace {
// Drops leading and trailing blanks (spaces only: other white space is part of the text).
QString QuitarBlancos(const QString& t) {
    // Narrows i and j from both ends, so "  ab " gives i = 2, j = 4 and "ab". A text of blanks
    // only ends with i == j and gives an empty string.
    qsizetype i = 0, j = t.size();
    while (i < j && t[i] == QLatin1Char(' ')) ++i;
    while (j > i && t[j - 1] == QLatin1Char(' ')) --j;
    return t.mid(i, j - i);
}
}  // namespace

// Returns 0 when the language's messages are loaded, -1 when the language has no rows, or the
// engine's error number. Each failure is shown to the user before returning.
int clsBaseDatos::CargarMensajes() {
    EstadoAplicacion& a = App();
    bool sinFilas = false;
    // An empty result sets a flag instead of throwing, so "no messages for this language" is kept
    // apart from a database failure.
    auto fallo = Intentar([&] {
        EnsureAbierta();
        auto rs = db_->OpenRecordset(
            QStringLiteral("SELECT COD_MENSAJE, LIT_MENSAJE FROM MENSAJES WHERE COD_IDIOMA = ? ORDER BY COD_MENSAJE"),
            TipoRecordset::ForwardOnly, {a.nIdioma});
        if (rs->EOF_()) {
            sinFilas = true;
            return;
        }
        for (; !rs->EOF_(); rs->MoveNext()) {
            qlonglong numero = rs->Int("COD_MENSAJE");
            // Codes outside 1..1000 stop the load before aMensajes is indexed. Rows read before
            // that one stay stored.
            if (numero < 1 || numero > 1000)
                throw DbError(kSubindiceFueraDeIntervalo, QStringLiteral("Subíndice fuera del intervalo"));
            a.aMensajes[static_cast<size_t>(numero)] = QuitarBlancos(NoNulo(rs->Field("LIT_MENSAJE")).toString());
        }
    });
    // The no-rows case is tested first, because it leaves no failure behind.
    if (sinFilas) {
        modFunciones::MostrarMensaje(Msg(6), Msg(19), Msg(20), QString(), modFunciones::kSoloAceptar,
                                     modFunciones::kIconoExito, 0);
        return -1;
    }
    if (fallo) {
        // The title and the label come from messages already loaded. The number and the
        // description go on their own lines, separated by "\r".
        modFunciones::MostrarMensaje(Msg(464), Msg(43) + " " + QString::number(fallo->numero()) + ".\r",
                                     fallo->descripcion() + "\r", QString(), modFunciones::kSoloAceptar,
                                     modFunciones::kIconoError, 0);
        return fallo->numero();
    }
    return 0;
}

void clsBaseDatos::InsertaLog(const QString& sTraza) {
    // The trace is cut to 100 characters before anything else, so the warning after a failure
    // shows exactly the text that was tried.
    const QString texto = sTraza.left(100);
    auto fallo = Intentar([&] {
        EnsureAbierta();
        // The machine name is kept to its first 10 characters.
        const QString maquina = modFunciones::DameNombreMaquina().left(10);
        const QDateTime ahora = platform::Ahora();
        // A text of blanks only is stored empty; a bound parameter keeps quotes as typed.
        const QString guardado = QuitarBlancos(texto).isEmpty() ? QString("") : texto;
        db_->Execute(QStringLiteral("INSERT INTO LOG_SISTEMA (MAQUINA, FECHA, HORA, TRAZA) VALUES (?, ?, ?, ?)"),
                     {maquina, ahora.date().toString(QStringLiteral("dd/MM/yyyy")),
                      ahora.time().toString(QStringLiteral("HH:mm")), guardado});
    });
    // A failed insert is only shown to the user: the caller gets nothing back and goes on.
    if (fallo) {
        modFunciones::MostrarMensaje(
            App().sTituloAplicacion,
            QStringLiteral("¡ATENCIÓN!\rNo se ha podido introducir la siguiente traza en el sistema:"), texto,
            QString(), modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0);
    }
}

int clsBaseDatos::DameTraza(bool bFiltrar, const QDate& dia, Recordset& rs) {
    QString sql = QStringLiteral("SELECT * FROM LOG_SISTEMA ");
    platform::Parametros parametros;
    if (bFiltrar) {
        // The date is bound as a yyyyMMdd string. An invalid date binds a null, and in SQL a
        // comparison with null matches no row.
        sql += QStringLiteral("WHERE fecha_orden(FECHA) = ? ");
        parametros.push_back(dia.isValid() ? QVariant(dia.toString(QStringLiteral("yyyyMMdd"))) : QVariant());
    }
    // The newest entries come first: highest CONTADOR, then the latest date and time.
    sql += QStringLiteral("ORDER BY CONTADOR DESC, fecha_orden(FECHA) DESC, HORA DESC");
    // Returns 0 or Consultar's error number. rs is replaced only on success.
    return Consultar(sql, TipoRecordset::ForwardOnly, rs, parametros);
}
