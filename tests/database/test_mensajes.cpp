/*
 * Checks two members of clsBaseDatos against a real database: the loading of message texts and the
 * writing of trace rows. BaseConMensajes replaces the MENSAJES table with the rows given, opens
 * the database and forgets any recorded box. Its Cargar sets the application language and then
 * loads that language's texts into what Msg reads. The trace tests fix the clock and machine name
 * before opening, then read LOG_SISTEMA back in CONTADOR order through Trazas.
 */
#include "database/Fixtures.h"
#include "platform/Sistema.h"
#include "shell/servicios/Mensajes.h"

#include <gtest/gtest.h>

namespace {

// A consultation-mode database whose message table holds only the rows given.
struct BaseConMensajes {
    RaizDatos raiz{true};
    std::shared_ptr<clsBaseDatos> bd;

    explicit BaseConMensajes(const QString& filas) {
        // The rows are prepared before Abrir, so the database opens with only these messages.
        raiz.Preparar("DELETE FROM MENSAJES;" + filas);
        bd = raiz.Abrir();
        // Drops any box recorded while opening, so each test counts only its own.
        mensajes().clear();
    }
    std::vector<MensajeMostrado>& mensajes() { return raiz.entorno.dialogo().mensajes; }
    int Cargar(int idioma) {
        App().nIdioma = idioma;
        return bd->CargarMensajes();
    }
};

QString Fila(int idioma, int numero, const QString& texto) {
    // The text is placed between quotes as it stands, so it must hold no quote.
    return QString("INSERT INTO MENSAJES VALUES (%1, %2, '%3');").arg(idioma).arg(numero).arg(texto);
}

// Language 5 has no rows, so loading it returns -1 and keeps every text loaded before. It shows
// one box built from messages 6, 19 and 20 of the current texts, with an empty third line, an
// Aceptar button and the success icon.
TEST(CargarMensajes, UnIdiomaSinFilasDejaLosTextosYAvisa) {
    BaseConMensajes b(Fila(1, 6, "Mensajes") + Fila(1, 19, "No hay textos") + Fila(1, 20, "en ese idioma") +
                      Fila(1, 7, "Siete"));
    ASSERT_EQ(b.Cargar(1), 0);
    EXPECT_EQ(b.Cargar(5), -1);
    EXPECT_EQ(Msg(7), "Siete");
    EXPECT_EQ(Msg(6), "Mensajes");
    ASSERT_EQ(b.mensajes().size(), 1u);
    const MensajeMostrado& m = b.mensajes()[0];
    EXPECT_EQ(m.titulo, "Mensajes");
    EXPECT_EQ(m.linea1, "No hay textos");
    EXPECT_EQ(m.linea2, "en ese idioma");
    EXPECT_EQ(m.linea3, "");
    EXPECT_EQ(m.botones, modFunciones::kSoloAceptar);
    EXPECT_EQ(m.icono, modFunciones::kIconoExito);
}

// A second language overwrites only the numbers it defines, so message 1 stays "u" and 3 stays
// "tres". Number 1000 is accepted. Texts are trimmed, and numbers that no language defines read as
// empty.
TEST(CargarMensajes, UnIdiomaSoloCambiaLosNumerosQueDefine) {
    BaseConMensajes b(Fila(2, 1, "u") + Fila(2, 2, "dos") + Fila(2, 3, "tres") + Fila(2, 1000, "mil") +
                      Fila(4, 2, "  dous  ") + Fila(4, 1000, "mil galego"));
    ASSERT_EQ(b.Cargar(2), 0);
    ASSERT_EQ(b.Cargar(4), 0);
    EXPECT_EQ(Msg(1), "u");
    EXPECT_EQ(Msg(2), "dous");  // blanks around the text are dropped
    EXPECT_EQ(Msg(3), "tres");
    EXPECT_EQ(Msg(1000), "mil galego");
    EXPECT_EQ(Msg(4), "");
    EXPECT_TRUE(b.mensajes().empty());
}

// Only blanks are trimmed, so the trailing CR LF survives.
TEST(CargarMensajes, SoloSeQuitanLosBlancos) {
    BaseConMensajes b("INSERT INTO MENSAJES VALUES (1, 1, ' uno' || char(13, 10));");
    ASSERT_EQ(b.Cargar(1), 0);
    EXPECT_EQ(Msg(1), "uno\r\n");
}

// A number outside 1..1000 returns error 9, and a NULL text returns 94. Rows loaded before the bad
// one stay, but loading stops there, so message 5 after it is never loaded. The box takes its
// title from message 464 and opens its first line with message 43, the code and a CR.
TEST(CargarMensajes, UnaFilaMalaSeInformaYGuardaLasAnteriores) {
    struct Caso {
        const char* nombre;
        QString filas;
        int error;
        std::vector<int> cargados;
    };
    const Caso casos[] = {
        {"número 1001 al final", Fila(3, 1, "a") + Fila(3, 2, "b") + Fila(3, 1001, "c"), 9, {1, 2}},
        {"número 0 al principio", Fila(3, 0, "cero") + Fila(3, 5, "cinco"), 9, {}},
        {"número negativo", Fila(3, -4, "x") + Fila(3, 5, "cinco"), 9, {}},
        {"texto nulo", Fila(3, 1, "a") + "INSERT INTO MENSAJES VALUES (3, 2, NULL);" + Fila(3, 3, "c"), 94, {1}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        BaseConMensajes b(Fila(1, 43, "Ha ocurrido el error") + Fila(1, 464, "Carga de Mensajes") + c.filas);
        // Language 1 is loaded first so that messages 43 and 464 exist for the error box.
        ASSERT_EQ(b.Cargar(1), 0);
        EXPECT_EQ(b.Cargar(3), c.error);
        for (int n : c.cargados) EXPECT_FALSE(Msg(n).isEmpty()) << n;
        EXPECT_EQ(Msg(5), "");
        ASSERT_EQ(b.mensajes().size(), 1u);
        const MensajeMostrado& m = b.mensajes()[0];
        EXPECT_EQ(m.titulo, "Carga de Mensajes");
        EXPECT_EQ(m.linea1, QString("Ha ocurrido el error %1.\r").arg(c.error));
        EXPECT_TRUE(m.linea2.endsWith('\r'));
        EXPECT_GT(m.linea2.size(), 1);
        EXPECT_EQ(m.icono, modFunciones::kIconoError);
    }
}

// The trace rows written so far, oldest first.
struct FilaTraza {
    QVariant maquina, fecha, hora, traza;
};
// Returns the raw QVariants so that a NULL column can be told apart from an empty text.
std::vector<FilaTraza> Trazas(clsBaseDatos& bd) {
    std::vector<FilaTraza> filas;
    auto rs = bd.Motor()->OpenRecordset("SELECT MAQUINA, FECHA, HORA, TRAZA FROM LOG_SISTEMA ORDER BY CONTADOR",
                                        TipoRecordset::Snapshot);
    for (; !rs->EOF_(); rs->MoveNext())
        filas.push_back({rs->Field("MAQUINA"), rs->Field("FECHA"), rs->Field("HORA"), rs->Field("TRAZA")});
    return filas;
}

class InsertaLog : public ::testing::Test {
protected:
    void SetUp() override {
        platform::FijarReloj([] { return QDateTime(QDate(2011, 6, 5), QTime(9, 7, 3)); });
        platform::FijarNombreMaquina([] { return QString("MESA-AYUDA-1"); });
        bd = raiz.Abrir();
        raiz.entorno.dialogo().mensajes.clear();
    }
    RaizDatos raiz{true};
    std::shared_ptr<clsBaseDatos> bd;
};

// Each row stores the machine name cut to 10 characters, the date as dd/MM/yyyy and the time as
// HH:mm. Texts over 100 characters are cut to 100, and a text made only of blanks is stored as "".
// Any other text keeps its blanks and quotes exactly. The traza column is never NULL, even for an
// empty text.
TEST_F(InsertaLog, GuardaMaquinaFechaHoraYTexto) {
    const QString largo = QString(100, 'a') + QString(50, 'b');
    struct Caso {
        QString traza, guardada;
    };
    const Caso casos[] = {
        {"Entrada al Sistema.", "Entrada al Sistema."},
        {largo, QString(100, 'a')},
        {"Mesa 1-001-A: 'O'Donnell'' cambia", "Mesa 1-001-A: 'O'Donnell'' cambia"},
        {"   ", ""},
        {"", ""},
        {"  Señoría, ñandú  ", "  Señoría, ñandú  "},
        {"x'); DROP TABLE LOG_SISTEMA; --", "x'); DROP TABLE LOG_SISTEMA; --"},
    };
    for (const Caso& c : casos) bd->InsertaLog(c.traza);

    EXPECT_TRUE(raiz.entorno.dialogo().mensajes.empty());
    const auto filas = Trazas(*bd);
    ASSERT_EQ(filas.size(), std::size(casos));
    for (size_t i = 0; i < filas.size(); ++i) {
        SCOPED_TRACE(casos[i].traza.toStdString());
        EXPECT_EQ(filas[i].maquina.toString(), "MESA-AYUDA");
        EXPECT_EQ(filas[i].fecha.toString(), "05/06/2011");
        EXPECT_EQ(filas[i].hora.toString(), "09:07");
        EXPECT_FALSE(filas[i].traza.isNull());
        EXPECT_EQ(filas[i].traza.toString(), casos[i].guardada);
    }
}

// A short name is stored whole, and a name is cut at its first NUL character.
TEST_F(InsertaLog, NombreDeMaquinaCortoYHastaElPrimerNulo) {
    platform::FijarNombreMaquina([] { return QString("PC7"); });
    bd->InsertaLog("uno");
    platform::FijarNombreMaquina([] { return QString::fromUtf16(u"JUNTA\0BASURA", 12); });
    bd->InsertaLog("dos");
    const auto filas = Trazas(*bd);
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].maquina.toString(), "PC7");
    EXPECT_EQ(filas[1].maquina.toString(), "JUNTA");
}

// Without the table, each call shows a warning box and the program goes on. The box carries the
// application title, the text cut to 100 characters and an Aceptar button.
TEST_F(InsertaLog, SinTablaDeTrazaAvisaYSigue) {
    App().sTituloAplicacion = "Escrutinio Junta Electoral";
    ASSERT_EQ(bd->Ejecutar("DROP TABLE LOG_SISTEMA"), 0);
    bd->InsertaLog(QString(120, 'z'));
    bd->InsertaLog("Entrada al Sistema.");

    const auto& mensajes = raiz.entorno.dialogo().mensajes;
    ASSERT_EQ(mensajes.size(), 2u);
    const MensajeMostrado& m = mensajes[0];
    EXPECT_EQ(m.titulo, "Escrutinio Junta Electoral");
    EXPECT_EQ(m.linea1, QString("¡ATENCIÓN!\rNo se ha podido introducir la siguiente traza en el sistema:"));
    EXPECT_EQ(m.linea2, QString(100, 'z'));
    EXPECT_EQ(m.linea3, "");
    EXPECT_EQ(m.botones, modFunciones::kSoloAceptar);
    EXPECT_EQ(m.icono, modFunciones::kIconoAviso);
    EXPECT_EQ(mensajes[1].linea2, "Entrada al Sistema.");
    // The database is still usable afterwards.
    EXPECT_EQ(bd->Ejecutar("SELECT 1"), 0);
}

}  // namespace
