/*
 * Copies the electors of the CERA database into the local ELECTORES table, with progress shown in
 * a load window. The rows come from a forward-only join of ELECTORES with CIRCUNSCRIPCIONES on
 * CODCIR and go into the destination recordset inside one transaction. The transaction is
 * committed only after both recordsets are closed. Any DbError or std::exception is caught and
 * held. The failure path then releases the recordsets and the uncommitted transaction, reports the
 * error, closes the window and drops ELECTORES, so the table's presence tells the caller whether
 * the import succeeded.
 */
#include "datafiles/ImportacionCERA.h"

#include "database/NivelDeTransaccion.h"
#include "database/clsBaseDatos.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"

#include <QElapsedTimer>

#include <cmath>
#include <optional>

using platform::DbError;

namespace modCargaDatos {

namespace {

// Error number used when a database or the destination recordset is missing.
constexpr int kObjetoNoEstablecido = 91;

const QString kConsultaOrigen = QStringLiteral(
    "Select ELECTORES.PAIS, ELECTORES.VOTOSOLICITADO, ELECTORES.CODCIR, ELECTORES.VOTO, ELECTORES.CONGRESO, "
    "ELECTORES.SENADO, ELECTORES.AUTONOMICAS, ELECTORES.LOCALES, ELECTORES.PEUROPEO, CIRCUNSCRIPCIONES.NOMCIR "
    "From CIRCUNSCRIPCIONES Inner Join ELECTORES On CIRCUNSCRIPCIONES.CODCIR = ELECTORES.CODCIR");

// Builds the error that the missing-object checks below throw.
DbError SinObjeto() {
    return DbError(kObjetoNoEstablecido, QStringLiteral("Variable de objeto o bloque With no establecido"));
}

// A yes/no value as the source gives it (a bit, a number, a word); null reads as no.
bool SiNo(const QVariant& v) {
    // The source may hand over text, numbers or bits. For text, a number counts by its value (" 0
    // " is no) and only "true" or "yes" in any case count as yes, so "si" is no. Any other type is
    // yes when either its integer or its floating value is non-zero: 0.5 gives 0 as an integer but
    // 0.5 as a double, so it reads as yes.
    if (v.isNull() || !v.isValid()) return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        bool numero = false;
        const qlonglong n = t.toLongLong(&numero);
        if (numero) return n != 0;
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0;
    }
    return v.toLongLong() != 0 || v.toDouble() != 0;
}

}  // namespace

void ImportarVotoCERA(IProgreso* ventanaDada) {
    // A null window means the shared load window.
    IProgreso* ventana = ventanaDada ? ventanaDada : &modFunciones::VentanaCarga();
    EstadoAplicacion& a = App();
    clsBaseDatos* bd = a.oBaseDatos.get();
    clsBaseDatos* cera = a.oBaseDatosCERA.get();
    Recordset destino;
    clsBaseDatos::RecordsetCERA origen;
    std::optional<NivelDeTransaccion> transaccion;
    bool ventanaAbierta = false;

    std::optional<DbError> fallo;
    try {
        ventana->Abrir();
        // Bar 2 is reset before any check, so a failure also starts from an empty overall bar.
        ventana->Barra(2, 0);
        ventanaAbierta = true;
        // Either database missing goes straight to the failure path. A null bd also skips the
        // final table drop.
        if (!bd || !cera) throw SinObjeto();

        // Every elector counts, also those whose constituency the source does not know.
        const long total = cera->DameTotalRegistros(QStringLiteral("ELECTORES"));

        // A non-zero return becomes a DbError carrying the CERA engine's own description.
        int r = cera->Consultar(kConsultaOrigen, TipoRecordset::ForwardOnly, origen);
        if (r != 0) throw DbError(r, cera->DescripcionErrorCERA());
        bd->CargaTabla(QStringLiteral("ELECTORES"), destino);
        if (!destino) throw SinObjeto();

        // One transaction for all the rows: a failure leaves nothing half copied.
        transaccion.emplace(*bd);
        // A transaction that could not start is treated like any other failure, before any row is
        // written.
        if (int n = transaccion->Error(); n != 0) throw DbError(n, QStringLiteral("No se puede abrir la transacción."));

        ventana->Titulo(QStringLiteral("Importando datos de Voto CERA"));
        long contador = 0;
        int valorMostrado = -1;
        QString textoMostrado;
        QElapsedTimer reloj;
        reloj.start();
        for (; !origen->EOF_(); origen->MoveNext()) {
            ++contador;
            // The percentage is over the count of all electors, while the loop visits only the
            // joined rows, so the bars can stop short of 100. For example, 8 joined rows of 10
            // electors end at 80. With no electors counted, each row shows 100.
            const double p = total > 0 ? static_cast<double>(contador) / static_cast<double>(total) * 100.0 : 100.0;
            const int valor = static_cast<int>(std::lround(p));
            // The bar rounds and the label truncates. With 3 rows, the second gives p = 66.67: the
            // bar shows 67 and the label shows "66 %".
            const QString texto = QString::number(static_cast<long>(std::floor(p))) + QStringLiteral(" %");
            // The window changes only when its figures do; the interface still gets its turn regularly.
            if (valor != valorMostrado || texto != textoMostrado || reloj.elapsed() >= 100) {
                // A timer-only pass yields to the interface without redrawing the bars.
                if (valor != valorMostrado || texto != textoMostrado) {
                    // The file's bar and the overall bar move together.
                    for (int barra : {1, 2}) {
                        ventana->Barra(barra, valor);
                        ventana->Porcentaje(barra, texto);
                    }
                }
                valorMostrado = valor;
                textoMostrado = texto;
                // Yielding at least every 100 ms keeps the window responsive even when the figures
                // stay the same for many rows.
                ventana->Ceder();
                reloj.restart();
            }

            destino->AddNew();
            destino->SetField(QStringLiteral("PAIS"), origen->Field(QStringLiteral("PAIS")));
            destino->SetField(QStringLiteral("VOTOSOLICITADO"), origen->Field(QStringLiteral("VOTOSOLICITADO")));
            // The six vote flags are normalised to bool through SiNo before being stored.
            for (const char* campo : {"VOTO", "CONGRESO", "SENADO", "AUTONOMICAS", "LOCALES", "PEUROPEO"})
                destino->SetField(QLatin1String(campo), SiNo(origen->Field(QLatin1String(campo))));
            destino->SetField(QStringLiteral("CODCIR"), origen->Field(QStringLiteral("CODCIR")));
            destino->SetField(QStringLiteral("NOMCIR"), origen->Field(QStringLiteral("NOMCIR")));
            destino->Update();
        }

        // Both recordsets are closed and released before the transaction is committed.
        origen->Close();
        origen.reset();
        destino->Close();
        destino.reset();
        r = transaccion->Guardar();
        if (r != 0) throw DbError(r, QStringLiteral("No se puede guardar la transacción."));
        ventana->Cerrar();
        return;
    } catch (const DbError& e) {
        fallo = e;
    } catch (const std::exception& e) {
        // Any other standard exception is reported under the internal-error number with its what()
        // text.
        fallo = DbError(platform::errores::kErrorInterno, QString::fromUtf8(e.what()));
    }

    // Nothing of a failed import stays: the rows go back, then the table itself goes.
    origen.reset();
    // The recordsets go before the transaction is destroyed uncommitted.
    destino.reset();
    transaccion.reset();
    // The first line is set before each report, since the report takes its first line from
    // sMsgLinea1.
    a.sMsgLinea1 = QStringLiteral("Error al importar datos del CERA.");
    modFunciones::MostrarErrorActual(fallo->numero(), fallo->descripcion());
    if (ventanaAbierta) ventana->Cerrar();
    if (bd) {
        try {
            // A failure to drop the table is reported separately with the same first line, after
            // the import error.
            if (bd->ExisteTabla(QStringLiteral("ELECTORES"))) bd->BorraELECTORES();
        } catch (const DbError& e) {
            a.sMsgLinea1 = QStringLiteral("Error al importar datos del CERA.");
            modFunciones::MostrarErrorActual(e.numero(), e.descripcion());
        }
    }
}

}  // namespace modCargaDatos
