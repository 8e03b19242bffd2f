/*
 * Builds the results board for each test. SetUp points the application at the test folder and
 * fixes the screen size. Preparar writes the whole board into a copy of the empty database in one
 * transaction, writes the settings file and runs the entry routine, so the globals and the open
 * database exist. Abrir or AbrirEn then builds a shown results screen from those globals. TearDown
 * undoes this in reverse order: the screen, then pending deletions, then the size and folder. Sql
 * and AlAbrirseDialogo act on the state Preparar left.
 */
#include "support/JuntaResultados.h"

#include "database/clsBaseDatos.h"
#include "platform/Database.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

// Given to party 5 when the parties are written, so one grid row has a name wider than its column.
const QString JuntaResultados::kNombreLargo = QStringLiteral(
    "Candidatura de nombre tan largo que no cabe en su columna de la rejilla de resultados y se corta antes de "
    "llegar a la columna de los votos");

namespace {

QString N(long long v) { return QString::number(v); }

// Line c of a totals row: votes falling with the code, seats to the first three, the first at 45.5 %.
QString VotosEscanosPorcentaje(int c, int escala) {
    // Seats are 3 for code 1, 1 for codes 2 and 3, and none after. Votes are escala*(20-c), so
    // with escala 1000 code 2 yields "18000, 1, 1.25" and code 1 yields "19000, 3, 45.5". The
    // three values fill VOTPAR, CANPAR and PVOPAR in that order.
    const int escanos = c == 1 ? 3 : c <= 3 ? 1 : 0;
    return QStringLiteral("%1, %2, %3").arg(N(escala * (20 - c)), N(escanos), c == 1 ? "45.5" : "1.25");
}

}  // namespace

void JuntaResultados::SetUp() {
    // Clears any screens a previous test left, so each test starts with none registered.
    Pantallas::Limpiar();
    modPrincipal::FijarCarpetaAplicacion(entorno.carpeta());
    modPrincipal::FijarTamanoPantalla(QSize(1280, 1024));
}

void JuntaResultados::TearDown() {
    // The screen is destroyed before the windows close. Deferred deletions are then flushed, so
    // widgets queued with deleteLater do not outlive the test and reach the next one.
    pantalla.reset();
    QApplication::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modPrincipal::FijarTamanoPantalla(std::nullopt);
    modPrincipal::FijarCarpetaAplicacion({});
    Pantallas::Limpiar();
}

void JuntaResultados::Preparar(bool bSoloConsulta, const QString& extra) {
    // Every statement goes into one script that runs inside a single BEGIN/COMMIT, so the board is
    // written whole. JCONTR holds the control row of election 5, community 1, province 41.
    QString sql =
        "INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT, INDVAL, INDIMP, INDHON, POREXC) "
        "VALUES (5, 1, 41, 0, 'Sevilla', 'P', 'S', 'N', 'S', 3);"
        "INSERT INTO JERROR VALUES (1, 3, 'Votos', 'Los votos no cuadran con los votantes');";
    // Totals rows: the province, Norte (not summed) and Sur.
    const struct {
        int disele;
        const char* nombre;
        const char* swdhon;
        int censo;
    } totales[] = {{0, "Provincia", "N", 2000000}, {1, "Norte", "S", 1234567}, {2, "Sur", "N", 765433}};
    // Each totals row gets 18 party lines, with votes at scale 1000.
    for (const auto& t : totales) {
        sql += QStringLiteral(
                   "INSERT INTO JTOTCO VALUES (5, 1, 41, %1, 0, 0, '%2', '%3', %4, 12, 561728, 672839, 1500, 2500, "
                   "557728, 559228, 18, 5, 45.5, 54.5, 0.27, 0.45);")
                   .arg(N(t.disele), QLatin1String(t.nombre), QLatin1String(t.swdhon), N(t.censo));
        for (int c = 1; c <= 18; ++c)
            sql += QStringLiteral(
                       "INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, ORDPRE, CODPAR, ORDCAN, "
                       "AGRPRO, AGRCOM, AGREST, VOTPAR, CANPAR, PVOPAR, MARCA) VALUES (5, 1, 41, %1, 0, 0, %2, %2, 0, "
                       "%2, %2, 0, %3, 0);")
                       .arg(N(t.disele), N(c), VotosEscanosPorcentaje(c, 1000));
    }
    // Party codes are written as P01 to P18, two digits padded with a zero.
    for (int c = 1; c <= 18; ++c)
        sql += QStringLiteral("INSERT INTO JPARTI VALUES (%1, 'P%2', '%3');")
                   .arg(N(c), QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0')),
                        c == 5 ? kNombreLargo : QStringLiteral("Partido %1").arg(c));
    // Municipalities: Alfa (not summed) and Beta in Norte, Gamma in Sur; 16, 17 and 18 candidatures.
    const struct {
        int codigo;
        const char* nombre;
        int disele;
        const char* swdhon;
        int lineas;
    } municipios[] = {{kAlfa, "Alfa", 1, "S", 16}, {kBeta, "Beta", 1, "N", 17}, {kGamma, "Gamma", 2, "N", 18}};
    // Municipality names are stored with a blank on each side.
    for (const auto& m : municipios) {
        sql += QStringLiteral("INSERT INTO JNOMMU (CODPRO, CODMUN, NOMMUN) VALUES (41, %1, ' %2 ');")
                   .arg(N(m.codigo), QLatin1String(m.nombre));
        sql += QStringLiteral(
                   "INSERT INTO JMUNCO VALUES (5, 1, 41, %1, %2, 0, 0, '%3', 1000, 2, 600, 402, 10, 20, 570, 580, "
                   "%4, 0, 59.88, 40.12, 1.72, 3.33);")
                   .arg(N(m.codigo), N(m.disele), QLatin1String(m.swdhon), N(m.lineas));
        for (int c = 1; c <= m.lineas; ++c)
            sql += QStringLiteral(
                       "INSERT INTO JMUNPA (TIPELE, CODCOM, CODPRO, CODMUN, ORDPRE, CODPAR, ORDCAN, AGRPRO, AGRCOM, "
                       "AGREST, VOTPAR, CANPAR, PVOPAR) VALUES (5, 1, 41, %1, %2, %2, 0, %2, %2, 0, %3);")
                       .arg(N(m.codigo), N(c), VotosEscanosPorcentaje(c, 10));
    }
    // Polling stations: district, section (four characters, as stored), letter, state, error, census and
    // its provisional value; the votes grow with the presentation order.
    const struct {
        int codmun;
        int dismun;
        const char* seccion;
        const char* letra;
        const char* estado;
        int error;
        int censoProv;
        int lineas;
        int disele;
    } mesas[] = {
        {kAlfa, 1, "001 ", "A", " ", 0, 500, 16, 1}, {kAlfa, 1, "001 ", "B", "M", 3, 480, 16, 1},
        {kAlfa, 1, "002 ", "A", "R", 0, 500, 16, 1}, {kAlfa, 2, "001 ", "A", "B", 0, 500, 16, 1},
        {kBeta, 1, "001 ", "A", "M", 0, 500, 17, 1}, {kGamma, 1, "001 ", "U", " ", 0, 500, 18, 2},
    };
    // clave fills the first six columns of both JMESCO and JMESPA, which ties each station to its
    // lines.
    for (const auto& m : mesas) {
        const QString clave = QStringLiteral("5, 41, %1, %2, '%3', '%4'")
                                  .arg(N(m.codmun), N(m.dismun), QLatin1String(m.seccion), QLatin1String(m.letra));
        sql += QStringLiteral(
                   "INSERT INTO JMESCO VALUES (%1, %2, 0, '%3', %4, '01/06/2018', '10:00', %5, 500, 1, 1, 0, 0, "
                   "300, 300, 295, 295, 5, 5, 2, 2, 3, 3, %6);")
                   .arg(clave, N(m.disele), QLatin1String(m.estado), N(m.error), N(m.censoProv), N(m.lineas));
        for (int c = 1; c <= m.lineas; ++c) {
            // The third line of the first station differs from its provisional votes.
            const int prov = (m.letra == QLatin1String("A") && m.dismun == 1 && c == 3) ? 99 : c * 2;
            sql += QStringLiteral("INSERT INTO JMESPA VALUES (%1, %2, %2, 0, 1, %3, %4);")
                       .arg(clave, N(c), N(prov), N(c * 2));
        }
    }
    // Norte's last seat is tied: the last selected quotient equals one that is not.
    sql +=
        "INSERT INTO JCOCIEN VALUES (5, 41, 0, 1, 1, 1, 300, 300, -1), (5, 41, 0, 1, 2, 1, 200, 200, -1),"
        " (5, 41, 0, 1, 1, 2, 150, 300, -1), (5, 41, 0, 1, 3, 2, 150, 300, 0);";
    // extra goes after the whole board, so it can change or remove what the board wrote, inside
    // the same transaction.
    sql += extra;

    // Each call writes to a fresh copy of the empty database in the test folder.
    const QString base = entorno.CopiarBaseVacia();
    platform::Database::Open(base, false, false)->ExecuteScript("BEGIN;" + sql + "COMMIT;");
    QFile ini(entorno.carpeta() + "Quelmar.Ini");
    ini.open(QIODevice::WriteOnly);
    // Sets province 41 as the current one; the lines end in CR LF.
    ini.write("[CIRCUNSCRIPCION]\r\nActual=41\r\n[PROVINCIAS]\r\n41={ACC}\r\n");
    ini.close();
    // No screen is registered: the entry routine only sets the globals up.
    modPrincipal::Main(bSoloConsulta);
    // An ASSERT in a void helper only returns from Preparar; the calling test keeps running unless
    // it checks for fatal failures.
    ASSERT_TRUE(App().oBaseDatos && App().oBaseDatos->Abierta());
}

void JuntaResultados::Sql(const QString& sql) { App().oBaseDatos->Motor()->ExecuteScript(sql); }

frmEscAutonomicas* JuntaResultados::Abrir() {
    // The old screen is destroyed before the new one is built, so at most one exists at a time.
    pantalla.reset();
    pantalla = std::make_unique<frmEscAutonomicas>();
    pantalla->show();
    return pantalla.get();
}

frmEscAutonomicas* JuntaResultados::AbrirEn(int nCodMun, int nDisMun, const QString& sCodSec, const QString& sCodMes) {
    EstadoAplicacion& a = App();
    // The selection globals are set before Abrir builds the screen, so the new screen starts from
    // them.
    a.nCodMunSel = nCodMun;
    a.nDisMunSel = nDisMun;
    a.sCodSecSel = sCodSec;
    a.sCodMesSel = sCodMes;
    return Abrir();
}

void JuntaResultados::AlAbrirseDialogo(std::function<void(QWidget*)> respuesta) {
    // Runs inside the dialog's own event loop.
    QTimer::singleShot(0, [respuesta] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        respuesta(d);
    });
}

// True when w would show once its window is shown and w has not itself been hidden.
bool JuntaResultados::Visible(const QWidget* w) { return w->isVisibleTo(w->window()) && !w->isHidden(); }
