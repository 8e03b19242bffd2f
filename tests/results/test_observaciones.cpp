// Observations of a polling station: the panel opened fresh or with the stored row, the
// checks of its date and time, inserting and then updating the row, a failed store, and damage met
// by the store or by the read of the row.
#include "platform/Sistema.h"
#include "results/EntradaPrueba.h"
#include "shell/servicios/Mensajes.h"
#include "support/CajaBaseDanada.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class Observaciones : public EntradaPrueba {
protected:
    void SetUp() override {
        EntradaPrueba::SetUp();
        platform::FijarReloj([] { return QDateTime(QDate(2011, 6, 3), QTime(9, 5)); });
        platform::FijarNombreMaquina([] { return QStringLiteral("PUESTO-DE-MESA-1"); });
    }
    // Types a date or a time into its masked box over what it showed.
    static void Teclear(QLineEdit* t, const QString& cifras) {
        t->setFocus(Qt::TabFocusReason);
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Delete);
        QTest::keyClick(t, Qt::Key_Home);
        QTest::keyClicks(t, cifras);
    }
    static void TeclearTexto(QPlainTextEdit* t, const QString& texto) {
        t->setFocus(Qt::TabFocusReason);
        t->selectAll();
        QTest::keyClicks(t, texto);
    }
    static int Filas() { return App().oBaseDatos->Motor()->Scalar("SELECT Count(*) FROM OBSERV_MESA").toInt(); }
    static QVariant Campo(const QString& campo) {
        return App().oBaseDatos->Motor()->Scalar(
            "SELECT " + campo +
            " FROM OBSERV_MESA WHERE TIPELE = 5 AND CODPRO = 41 AND CODMUN = 1 AND DISMUN = 1 AND CODSEC = '001 '"
            " AND CODMES = 'A'");
    }
    static bool Abierto(const frmEscAutonomicas* f) { return Visible(f->pctBaseObservaciones); }
};

TEST_F(Observaciones, SinObservacionAbreConLaFechaYLaHoraDeAhora) {
    Preparar();
    frmEscAutonomicas* f = AbrirMesa();
    ASSERT_TRUE(Visible(f->cmdObservaciones));
    Pulsar(f->cmdObservaciones);
    EXPECT_TRUE(Abierto(f));
    EXPECT_FALSE(f->pctFondo->isEnabled());
    EXPECT_TRUE(f->txtObservaciones->isEnabled());
    EXPECT_EQ(f->txtFecha->displayText(), "03-06-2011");
    EXPECT_EQ(f->txtHora->displayText(), "09:05");
    EXPECT_TRUE(f->txtObservaciones->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f->txtFecha);
    EXPECT_EQ(f->txtFecha->selectedText(), "03-06-2011");

    // Closing stores nothing and gives the screen back.
    Pulsar(f->cmdCerrarObs);
    EXPECT_FALSE(Abierto(f));
    EXPECT_TRUE(f->pctFondo->isEnabled());
    EXPECT_EQ(Filas(), 0);
}

TEST_F(Observaciones, SeInsertaUnaVezYLuegoSeActualiza) {
    Preparar();
    frmEscAutonomicas* f = AbrirMesa();
    Pulsar(f->cmdObservaciones);
    Teclear(f->txtHora, "0930");
    const QString texto = QString::fromUtf8("Acta firmada por D'Alba; sobre \"2\" abierto.");
    f->txtObservaciones->setPlainText(texto);
    Pulsar(f->cmdGrabarObs);
    EXPECT_TRUE(entorno.dialogo().mensajes.empty());
    EXPECT_FALSE(Abierto(f));
    EXPECT_TRUE(f->pctFondo->isEnabled());
    ASSERT_EQ(Filas(), 1);
    EXPECT_EQ(Campo("MAQUINA").toString(), "PUESTO-DE-");  // cut to 10
    EXPECT_EQ(Campo("FECHA").toString(), "03-06-2011");
    EXPECT_EQ(Campo("HORA").toString(), "09:30");
    EXPECT_EQ(Campo("OBSERVACION").toString(), texto);

    // Reopened: the stored row, the caret after the text.
    f->txtObservaciones->clear();
    Pulsar(f->cmdObservaciones);
    EXPECT_EQ(f->txtHora->displayText(), "09:30");
    EXPECT_EQ(f->txtObservaciones->toPlainText(), texto);
    EXPECT_EQ(QApplication::focusWidget(), f->txtObservaciones);
    EXPECT_EQ(f->txtObservaciones->textCursor().position(), texto.size());

    // From another computer: the row is updated and keeps its first computer.
    platform::FijarNombreMaquina([] { return QStringLiteral("OTRO"); });
    Teclear(f->txtFecha, "04062011");
    QTest::keyClicks(f->txtObservaciones, " Revisada.");
    Pulsar(f->cmdGrabarObs);
    ASSERT_EQ(Filas(), 1);
    EXPECT_EQ(Campo("MAQUINA").toString(), "PUESTO-DE-");
    EXPECT_EQ(Campo("FECHA").toString(), "04-06-2011");
    EXPECT_EQ(Campo("OBSERVACION").toString(), texto + " Revisada.");
    // Observations are not traced.
    EXPECT_TRUE(Trazas().isEmpty());
    EXPECT_EQ(App().oBaseDatos->Motor()->Scalar("SELECT Count(*) FROM LOG_SISTEMA WHERE TRAZA LIKE '%Observ%'").toInt(),
              0);
}

TEST_F(Observaciones, FechaYHoraNoValidasSeRechazanConElPanelAbierto) {
    Preparar();
    frmEscAutonomicas* f = AbrirMesa();
    const struct {
        const char* fecha;
        const char* hora;
        const char* mensaje;
    } casos[] = {
        {"31022011", "1000", "La fecha indicada no es válida."},
        {"290220", "1000", "La fecha indicada no es válida."},  // positions left unfilled
        {"01062011", "2400", "La hora indicada no es válida."},
        {"01062011", "1260", "La hora indicada no es válida."},
        {"01062011", "9", "La hora indicada no es válida."},
        {"31022011", "2400", "La fecha indicada no es válida."},  // the date first
    };
    Pulsar(f->cmdObservaciones);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.fecha + std::string(" ") + caso.hora);
        entorno.dialogo().mensajes.clear();
        Teclear(f->txtFecha, caso.fecha);
        Teclear(f->txtHora, caso.hora);
        TeclearTexto(f->txtObservaciones, "Nota");
        Pulsar(f->cmdGrabarObs);
        ASSERT_EQ(entorno.dialogo().mensajes.size(), 1u);
        const MensajeMostrado& m = entorno.dialogo().mensajes[0];
        EXPECT_EQ(m.titulo, "Observaciones");
        EXPECT_EQ(m.linea1, QString::fromUtf8(caso.mensaje));
        EXPECT_EQ(m.icono, modFunciones::kIconoAviso);
        EXPECT_EQ(m.modo, 1);
        EXPECT_TRUE(Abierto(f));
        EXPECT_EQ(f->txtObservaciones->toPlainText(), "Nota");
        EXPECT_EQ(Filas(), 0);
    }
}

TEST_F(Observaciones, SoloBlancosSeGuardaVacia) {
    Preparar();
    frmEscAutonomicas* f = AbrirMesa();
    Pulsar(f->cmdObservaciones);
    TeclearTexto(f->txtObservaciones, "   ");
    Pulsar(f->cmdGrabarObs);
    ASSERT_EQ(Filas(), 1);
    EXPECT_EQ(Campo("OBSERVACION").toString(), "");
    EXPECT_FALSE(Campo("OBSERVACION").isNull());
}

TEST_F(Observaciones, UnFalloAlGuardarDejaElPanelAbiertoConSuTexto) {
    Preparar();
    frmEscAutonomicas* f = AbrirMesa();
    Sql("CREATE TRIGGER falla BEFORE INSERT ON OBSERV_MESA BEGIN SELECT RAISE(ABORT, 'disco lleno'); END;");
    Pulsar(f->cmdObservaciones);
    TeclearTexto(f->txtObservaciones, "Falta una firma");
    Pulsar(f->cmdGrabarObs);
    ASSERT_EQ(entorno.dialogo().mensajes.size(), 1u);
    EXPECT_EQ(entorno.dialogo().mensajes[0].titulo, Msg(44));
    EXPECT_EQ(entorno.dialogo().mensajes[0].linea1, Msg(107));
    EXPECT_TRUE(Abierto(f));
    EXPECT_FALSE(f->pctFondo->isEnabled());
    EXPECT_EQ(f->txtObservaciones->toPlainText(), "Falta una firma");

    Sql("DROP TRIGGER falla;");
    Pulsar(f->cmdGrabarObs);
    EXPECT_FALSE(Abierto(f));
    EXPECT_EQ(Campo("OBSERVACION").toString(), "Falta una firma");
}

// The observations' index damaged while the panel is open. The save meets the damage: the
// damaged database's box with its way back instead of the save's failure, nothing written, the
// panel open with its text. Opening the panel again reads through the damage: the same box,
// under the code of that read, before the program ends as that read's failure ends it.
TEST_F(Observaciones, UnDanoEnLasObservacionesDiceLaVueltaAtras) {
    Preparar();
    frmEscAutonomicas* f = AbrirMesa();
    Pulsar(f->cmdObservaciones);
    TeclearTexto(f->txtObservaciones, "Falta una firma");
    clsBaseDatos& bd = *App().oBaseDatos;
    const QString base = App().sFicheroBaseDatos;
    bd.CerrarBase();
    DanarTabla(base, "OBSERV_MESA_CLAVE");
    ASSERT_EQ(bd.AbrirBase(base, false, false), 0);
    const auto leer = [&base] {
        QFile fichero(base);
        return fichero.open(QIODevice::ReadOnly) ? fichero.readAll() : QByteArray();
    };
    const QByteArray antes = leer();
    entorno.dialogo().mensajes.clear();
    Pulsar(f->cmdGrabarObs);

    ASSERT_EQ(entorno.dialogo().mensajes.size(), 1u) << entorno.dialogo().mensajes.back().titulo.toStdString();
    ComprobarCajaBaseDanada(entorno.dialogo().mensajes[0], base, entorno.carpeta());
    EXPECT_EQ(leer(), antes);
    EXPECT_TRUE(Abierto(f));
    EXPECT_EQ(f->txtObservaciones->toPlainText(), "Falta una firma");
    EXPECT_TRUE(bd.Abierta());
    EXPECT_FALSE(bd.TransaccionAbierta());

    Pulsar(f->cmdCerrarObs);
    entorno.dialogo().mensajes.clear();
    EXPECT_THROW(f->cmdObservaciones_Click(), ProgramaTerminado);
    ASSERT_EQ(entorno.dialogo().mensajes.size(), 1u);
    ComprobarCajaBaseDanada(entorno.dialogo().mensajes[0], base, entorno.carpeta(), "18-DOM");
    EXPECT_EQ(leer(), antes);
}

}  // namespace
