// The export button of the reports screen, clicked on a small board written for each test:
// the workbook read back cell by cell (texts, numbers, formulas with their values, formats,
// panes and selection), the names, the delivery to a folder or a CD, and the ways out.
#include "database/clsBaseDatos.h"
#include "export/GrabacionCD.h"
#include "export/frmInfAutonomicas.h"
#include "export/modExcel.h"
#include "platform/BinaryFile.h"
#include "platform/Cd.h"
#include "platform/Ficheros.h"
#include "platform/UserSettings.h"
#include "platform/WorkbookWriter.h"
#include "support/JuntaResultados.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Progreso.h"
#include "support/CdPrueba.h"
#include "support/LectorXlsx.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cerrno>
#include <stdexcept>

namespace {

using modFunciones::kAceptarCancelar;
using modFunciones::kIconoAviso;
using modFunciones::kIconoError;
using modFunciones::kIconoExito;
using modFunciones::kSoloAceptar;

// Number to text, used for the SQL and for cell references.
QString N(long long v) { return QString::number(v); }

// A station's figures follow from its seed s; the votes of candidature c are s * 10 + c.
struct Mesa {
    int codmun;
    QString seccion;
    int coderr = 0;
    int s = 0;
    long long cenele() const { return 1000 + s; }
    long long certif() const { return s % 3; }
    long long cercor() const { return s % 2; }
    long long vottot() const { return 500 + s; }
    long long votele() const { return 490 + s; }
    long long votint() const { return 2; }
    long long votnul() const { return s % 5; }
    long long votbla() const { return s % 7; }
    // 10LL keeps the product in long long.
    long long votos(int c) const { return s * 10LL + c; }
};

// The progress window as the export drives it.
class CargaRegistro : public IProgreso {
public:
    void Abrir() override { abierta = true; }
    void Cerrar() override { abierta = false; }
    bool Abierta() const override { return abierta; }
    void Titulo(const QString& t) override { titulo = t; }
    void Proceso(const QString&) override {}
    void Paso(const QString& t) override { pasos << t; }
    void Elemento(const QString&) override {}
    void Barra(int b, int v) override { barra[b] = v; }
    void Porcentaje(int b, const QString& t) override { porcentaje[b] = t; }
    void Ceder() override {}
    bool abierta = false;
    QString titulo;
    QStringList pasos;
    int barra[3] = {};
    QString porcentaje[3];
};

// Writes a small board per test and opens the reports screen; the destination selector reads
// destinoElegido and tipoElegido, so a test sets these before exporting.
class Exportacion : public JuntaResultados {
protected:
    // The selector also counts its calls in elecciones, so a test can tell whether the export
    // reached the choice of destination.
    void SetUp() override {
        JuntaResultados::SetUp();
        destino = entorno.carpeta() + "Destino/";
        QDir().mkpath(destino);
        modExcel::FijarSelectorDestino([this] {
            ++elecciones;
            App().sRutaExportacion = destinoElegido;
            App().nTipoUnidadExportacion = tipoElegido;
        });
        destinoElegido = destino;
    }
    // Every hook installed by SetUp or by a test is reset; informes goes before the base TearDown
    // so the screen is gone before the board closes.
    void TearDown() override {
        modExcel::FijarSelectorDestino({});
        modExcel::FijarAntesDeReemplazar({});
        platform::SetFileFailures({});
        platform::FijarFalloEscritura({});
        platform::SetCd(nullptr);
        platform::SetUserSettingsFolder({});
        modGrabacionCD::FijarCajaAviso({});
        modFunciones::FijarBuscadorInterfacesCD({});
        informes.reset();
        JuntaResultados::TearDown();
    }

    // The board of the results screen's tests with its municipalities, stations and
    // candidatures replaced by these: n candidatures "P01".. (stored with blanks around)
    // in every total; each station gets a line per candidature, in presentation order.
    void PrepararJunta(int nCandidaturas, const std::vector<std::pair<int, QString>>& municipios,
                       const std::vector<Mesa>& mesasJunta, const QString& extra = QString()) {
        // Kept so tests can derive the expected cells from the same stations.
        mesas = mesasJunta;
        // The base board's rows are deleted first, so the sheets contain only these.
        QString sql =
            "DELETE FROM JTOTPA; DELETE FROM JPARTI; DELETE FROM JNOMMU; DELETE FROM JMUNCO; DELETE FROM JMUNPA;"
            "DELETE FROM JMESCO; DELETE FROM JMESPA;";
        // One totals row per candidature for each of DISELE 0, 1 and 2, with ORDPRE and CODPAR
        // both equal to c.
        for (int dis : {0, 1, 2})
            for (int c = 1; c <= nCandidaturas; ++c)
                sql +=
                    QStringLiteral(
                        "INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, ORDPRE, CODPAR, ORDCAN, "
                        "AGRPRO, AGRCOM, AGREST, VOTPAR, CANPAR, PVOPAR, MARCA) VALUES (5, 1, 41, %1, 0, 0, %2, %2, "
                        "0, %2, %2, 0, 0, 0, 0, 0);")
                        .arg(N(dis), N(c));
        // For c = 3 the acronym is stored as ' P03 '; the headings must come out trimmed.
        for (int c = 1; c <= nCandidaturas; ++c)
            sql += QStringLiteral("INSERT INTO JPARTI VALUES (%1, ' P%2 ', 'Partido %1');")
                       .arg(N(c), QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0')));
        // Names are stored with blanks around them and with quotes doubled for SQL; the sheet must
        // show them trimmed.
        for (const auto& [codmun, nombre] : municipios) {
            sql += QStringLiteral("INSERT INTO JNOMMU (CODPRO, CODMUN, NOMMUN) VALUES (41, %1, ' %2 ');")
                       .arg(N(codmun), QString(nombre).replace("'", "''"));
            // Each municipality row carries the number of candidatures.
            sql += QStringLiteral(
                       "INSERT INTO JMUNCO VALUES (5, 1, 41, %1, 1, 0, 0, 'N', 0, 0, 0, 0, 0, 0, 0, 0, %2, 0, 0, 0, 0, "
                       "0);")
                       .arg(N(codmun), N(nCandidaturas));
        }
        for (const Mesa& m : mesas) {
            // Fills TIPELE to CODMES as 5, 41, the municipality, 1, the section and 'A'; the
            // sheet's D column is expected to read DISMUN-CODSEC-CODMES, such as "1-001 -A".
            const QString clave = QStringLiteral("5, 41, %1, 1, '%2', 'A'").arg(N(m.codmun), m.seccion);
            // The first arg call fills %1 to %9 and the second fills %10 and %11.
            sql += QStringLiteral(
                       "INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, PARJUD, ESTADO, "
                       "CODERR, CENELE, CERTIF, CERCOR, VOTTOT, VOTELE, VOTINT, VOTBLA, VOTNUL, NUMCAN) VALUES (%1, 1, "
                       "0, 'M', %2, %3, %4, %5, %6, %7, %8, %9, %10, %11);")
                       .arg(clave, N(m.coderr), N(m.cenele()), N(m.certif()), N(m.cercor()), N(m.vottot()),
                            N(m.votele()), N(m.votint()), N(m.votbla()))
                       .arg(N(m.votnul()), N(nCandidaturas));
            // Each station gets one line per candidature, with votes s * 10 + c.
            for (int c = 1; c <= nCandidaturas; ++c)
                sql += QStringLiteral("INSERT INTO JMESPA VALUES (%1, %2, %2, 0, 0, 0, %3);")
                           .arg(clave, N(c), N(m.votos(c)));
        }
        // extra runs after the standard rows, so a test can alter or delete them.
        Preparar(false, sql + extra);
        // Installs the recording window in place of the real progress window.
        App().frmCarga = carga;
    }

    // Three municipalities of 2, 1 and 3 stations; the second of the third has an error code.
    void PrepararTres(int nCandidaturas) {
        // Seeds 11, 12, 21, 31, 32 and 33, in row order 2 to 7; seed 32 carries error code 3.
        PrepararJunta(nCandidaturas, {{1, "Alcalá"}, {2, "Bormujos"}, {3, "Carmona"}},
                      {{1, "001 ", 0, 11},
                       {1, "002 ", 0, 12},
                       {2, "001 ", 0, 21},
                       {3, "001 ", 0, 31},
                       {3, "002 ", 3, 32},
                       {3, "003 ", 0, 33}});
    }

    frmInfAutonomicas* Abrir() {
        informes = std::make_unique<frmInfAutonomicas>();
        informes->show();
        return informes.get();
    }
    // Clicks 8 pixels from the left edge at half height, where a radio button's indicator lies.
    static void Clic(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }
    // Ticks the named municipalities (all when none is named) of the polling-station report and
    // clicks the export button, the dialogs answered in turn.
    void Exportar(std::deque<bool> respuestas = {}, const QStringList& nombres = {}) {
        // An open screen is reused, so choices made before, such as ordering by code, still hold.
        frmInfAutonomicas* f = informes ? informes.get() : Abrir();
        Clic(f->optTipo[4]);
        for (int i = 0; i < f->lstMunicipios->count(); ++i) {
            QListWidgetItem* item = f->lstMunicipios->item(i);
            // Only items whose state differs are toggled, with Space on the current row, so a
            // repeated call leaves the ticks as asked.
            const bool marcar = nombres.isEmpty() || nombres.contains(item->text());
            if ((item->checkState() == Qt::Checked) != marcar) {
                f->lstMunicipios->setCurrentRow(i);
                QTest::keyClick(f->lstMunicipios, Qt::Key_Space);
            }
        }
        ASSERT_TRUE(f->cmdExportar->isEnabled());
        // The answers must be queued before the click because the dialogs take them in order
        // during the export.
        entorno.dialogo().respuestas = std::move(respuestas);
        // Cleared so the titles and messages reflect only this export.
        entorno.dialogo().mensajes.clear();
        Clic(f->cmdExportar);
    }
    QString Libro() const { return App().sFicheroExportacion; }
    const std::vector<MensajeMostrado>& mensajes() { return entorno.dialogo().mensajes; }
    // Each shown message as "title|first line", to compare a whole sequence at once.
    QStringList Titulos() {
        QStringList t;
        for (const MensajeMostrado& m : mensajes()) t << m.titulo + "|" + m.linea1;
        return t;
    }
    // Everything in a folder, hidden files included.
    static QStringList Contenido(const QString& carpeta) {
        return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Leaves out the board's own database files, so what remains is what the export left in the
    // data folder.
    QStringList ContenidoDatos() const {
        QStringList c = Contenido(App().sRutaDatos);
        c.removeAll("ESCRUTINIO.MDB");
        c.removeAll("ESCRUTINIO.MDB-journal");
        c.removeAll("ESCRUTINIO.ldb");
        return c;
    }

    QString destino, destinoElegido;
    int tipoElegido = platform::kUnidadFija;
    int elecciones = 0;
    std::vector<Mesa> mesas;
    std::shared_ptr<CargaRegistro> carga = std::make_shared<CargaRegistro>();
    std::unique_ptr<frmInfAutonomicas> informes;
};

// Bijective base 26: 26 is Z, 27 is AA, 702 is ZZ and 703 is AAA; zero and negative numbers give
// an empty string.
TEST(NombresDeLaExportacion, LetrasDeColumna) {
    const std::pair<long long, const char*> casos[] = {{1, "A"},     {12, "L"},  {13, "M"},  {26, "Z"},
                                                       {27, "AA"},   {52, "AZ"}, {53, "BA"}, {702, "ZZ"},
                                                       {703, "AAA"}, {0, ""},    {-5, ""}};
    for (const auto& [n, letras] : casos) EXPECT_EQ(modExcel::DameLetraColumna(n), QString(letras)) << n;
}

// S names a test run, P a provisional one, and D or any other letter a definitive one. A non-zero
// district uses the constituency and district 0 uses the province. The expected names turn '/'
// into '-' in a constituency, '/' and '\' into '_' in a province, and an apostrophe into a blank.
TEST(NombresDeLaExportacion, ElLibroLlevaElTipoDeDatosYElLugar) {
    const struct {
        const char* tipo;
        int dis;
        const char* circunscripcion;
        const char* provincia;
        const char* nombre;
    } casos[] = {
        {"S", 1, "Norte", "Sevilla", "DatosEscrutinio_Pruebas_Norte.xlsx"},
        {"P", 1, "Norte", "Sevilla", "DatosEscrutinio_Provisional_Norte.xlsx"},
        {"D", 1, "Norte", "Sevilla", "DatosEscrutinio_Definitivo_Norte.xlsx"},
        {"X", 1, "Norte", "Sevilla", "DatosEscrutinio_Definitivo_Norte.xlsx"},
        {"P", 2, "A/B'C", "Sevilla", "DatosEscrutinio_Provisional_A-B C.xlsx"},
        {"P", 0, "A/B'C", "Alacant/Alicante", "DatosEscrutinio_Provisional_Alacant_Alicante.xlsx"},
        {"P", 0, "", "Ca\\l", "DatosEscrutinio_Provisional_Ca_l.xlsx"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(modExcel::DameNombreLibro(c.tipo, c.dis, QString::fromUtf8(c.circunscripcion),
                                            QString::fromUtf8(c.provincia)),
                  QString::fromUtf8(c.nombre))
            << c.nombre;
}

// Four candidatures fill columns M to P after the twelve fixed columns; a confirmation with OK and
// Cancel comes first, then the success message.
TEST_F(Exportacion, TresMunicipiosDanSusFilasSusFormulasYSusValores) {
    PrepararTres(4);
    Exportar();
    EXPECT_EQ(Libro(), "DatosEscrutinio_Provisional_Norte.xlsx");
    EXPECT_EQ(Titulos(), QStringList({Msg(507) + "|" + Msg(515), Msg(507) + "|" + Msg(516)}));
    EXPECT_EQ(mensajes()[0].botones, kAceptarCancelar);
    EXPECT_EQ(mensajes()[1].icono, kIconoExito);
    ASSERT_TRUE(QFileInfo::exists(destino + Libro()));
    const LibroXlsx x(destino + Libro());
    EXPECT_EQ(x.Hojas(), QStringList({"Mesas", "Municipios"}));

    // Headings: the fixed ones, then the trimmed acronyms; D is "Mesa" only on the first sheet.
    const QStringList fijas1 = {Msg(529), Msg(530), Msg(65),  Msg(68),  Msg(57),  Msg(531),
                                Msg(532), Msg(534), Msg(535), Msg(536), Msg(538), Msg(539)};
    const QStringList fijas2 = {Msg(529), Msg(530), Msg(65),  "",       Msg(57),  Msg(531),
                                Msg(533), Msg(534), Msg(601), Msg(537), Msg(538), Msg(539)};
    for (int c = 1; c <= 16; ++c) {
        const QString ref = modExcel::DameLetraColumna(c) + "1";
        const QString esperado = c <= 12 ? fijas1[c - 1] : QStringLiteral("P0%1").arg(c - 12);
        EXPECT_EQ(x.Celda(1, ref).valor, esperado) << ref.toStdString();
        EXPECT_EQ(x.Celda(2, ref).valor, c <= 12 ? fijas2[c - 1] : esperado) << ref.toStdString();
    }
    EXPECT_EQ(Msg(68), "Mesa");

    // Station rows 2-3, 4 and 5-7: identification and figures as they are stored.
    for (int r = 2; r <= 7; ++r) {
        const Mesa& m = mesas[static_cast<size_t>(r - 2)];
        const QString R = N(r);
        SCOPED_TRACE(r);
        EXPECT_EQ(x.Celda(1, "A" + R).tipo, "n");
        EXPECT_EQ(x.Numero(1, "A" + R), 41);
        EXPECT_EQ(x.Numero(1, "B" + R), m.codmun);
        EXPECT_EQ(x.Celda(1, "C" + R).valor, QStringList({"Alcalá", "Bormujos", "Carmona"})[m.codmun - 1]);
        // The section keeps its trailing blank, as in "1-001 -A".
        EXPECT_EQ(x.Celda(1, "D" + R).valor, "1-" + m.seccion + "-A");
        EXPECT_EQ(x.Numero(1, "E" + R), m.cenele());
        EXPECT_EQ(x.Numero(1, "F" + R), m.certif());
        EXPECT_EQ(x.Numero(1, "G" + R), m.cercor());
        EXPECT_EQ(x.Numero(1, "J" + R), m.votint());
        EXPECT_EQ(x.Numero(1, "K" + R), m.votnul());
        EXPECT_EQ(x.Numero(1, "L" + R), m.votbla());
        long long candidaturas = 0;
        for (int c = 1; c <= 4; ++c) {
            EXPECT_EQ(x.Numero(1, modExcel::DameLetraColumna(12 + c) + R), m.votos(c));
            candidaturas += m.votos(c);
        }
        // H and I are worked out by the sheet only for a station without an error code.
        if (m.coderr == 0) {
            // For seed 11: 111 + 112 + 113 + 114 = 450, plus 1 null and 4 blank, minus 2
            // intervention votes, gives I = 453 and H = 455.
            const long long votele = candidaturas + m.votnul() + m.votbla() - m.votint();
            EXPECT_EQ(x.Celda(1, "H" + R).formula, "=I" + R + " + J" + R);
            EXPECT_EQ(x.Numero(1, "H" + R), votele + m.votint());
            EXPECT_EQ(x.Celda(1, "I" + R).formula, "=SUM(M" + R + ":P" + R + ") + K" + R + " + L" + R + " - J" + R);
            EXPECT_EQ(x.Numero(1, "I" + R), votele);
        } else {
            // For seed 32 the stored 532 and 522 are written as plain numbers, with no formula.
            EXPECT_EQ(x.Celda(1, "H" + R).formula, "");
            EXPECT_EQ(x.Numero(1, "H" + R), m.vottot());
            EXPECT_EQ(x.Celda(1, "I" + R).formula, "");
            EXPECT_EQ(x.Numero(1, "I" + R), m.votele());
        }
    }
    // Totals in row 8, each column summed with its value.
    EXPECT_EQ(x.UltimaFila(1), 8);
    EXPECT_EQ(x.Celda(1, "A8").valor, Msg(556));
    EXPECT_EQ(x.Celda(1, "E8").formula, "=SUM(E2:E7)");
    EXPECT_EQ(x.Celda(1, "P8").formula, "=SUM(P2:P7)");
    long long censo = 0, votos4 = 0;
    for (const Mesa& m : mesas) {
        censo += m.cenele();
        votos4 += m.votos(4);
    }
    EXPECT_EQ(x.Numero(1, "E8"), censo);
    EXPECT_EQ(x.Numero(1, "P8"), votos4);
    // H's total must equal the sum of the six cached values, whether each came from a formula or
    // from a stored number.
    EXPECT_EQ(x.Numero(1, "H8"), x.Numero(1, "H2") + x.Numero(1, "H3") + x.Numero(1, "H4") + x.Numero(1, "H5") +
                                     x.Numero(1, "H6") + x.Numero(1, "H7"));

    // Municipality rows 2 to 4 over station rows 2-3, 4-4 and 5-7; totals in row 5.
    const struct { int q, a, b; } municipios[] = {{2, 2, 3}, {3, 4, 4}, {4, 5, 7}};
    for (const auto& mu : municipios) {
        const QString Q = N(mu.q), A = N(mu.a), B = N(mu.b);
        SCOPED_TRACE(mu.q);
        // Column B is the municipality code, 1 to 3, which here equals q - 1.
        EXPECT_EQ(x.Numero(2, "B" + Q), mu.q - 1);
        EXPECT_FALSE(x.Celda(2, "D" + Q).existe);
        for (const char* col : {"E", "F", "H", "K", "L", "M", "P"}) {
            const QString c = col;
            EXPECT_EQ(x.Celda(2, c + Q).formula, "=SUM('Mesas'!" + c + A + ":" + c + B + ")");
            double suma = 0;
            for (int r = mu.a; r <= mu.b; ++r) suma += x.Numero(1, c + N(r));
            EXPECT_EQ(x.Numero(2, c + Q), suma) << col;
        }
        // G is worked out from the row's own sums rather than summed from the stations.
        EXPECT_EQ(x.Celda(2, "G" + Q).formula, "=(E" + Q + " + F" + Q + " - H" + Q + ")");
        EXPECT_EQ(x.Numero(2, "G" + Q), x.Numero(2, "E" + Q) + x.Numero(2, "F" + Q) - x.Numero(2, "H" + Q));
        EXPECT_EQ(x.Celda(2, "J" + Q).formula, "=SUM(M" + Q + ":P" + Q + ")");
        double candidaturas = 0;
        for (const char* col : {"M", "N", "O", "P"}) candidaturas += x.Numero(2, col + Q);
        EXPECT_EQ(x.Numero(2, "J" + Q), candidaturas);
        EXPECT_EQ(x.Celda(2, "I" + Q).formula, "=(J" + Q + " + L" + Q + ")");
        EXPECT_EQ(x.Numero(2, "I" + Q), candidaturas + x.Numero(2, "L" + Q));
    }
    EXPECT_EQ(x.UltimaFila(2), 5);
    EXPECT_EQ(x.Celda(2, "A5").valor, Msg(556));
    EXPECT_EQ(x.Celda(2, "E5").formula, "=SUM(E2:E4)");
    EXPECT_EQ(x.Numero(2, "E5"), censo);
    EXPECT_EQ(x.Numero(2, "P5"), votos4);

    // The progress window saw the export through and is closed.
    EXPECT_EQ(carga->titulo, Msg(540));
    // The step for the last station names the municipality trimmed, then its station key.
    EXPECT_TRUE(carga->pasos.contains(Msg(65) + ": 3- Carmona 1-003 -A"));
    EXPECT_TRUE(carga->pasos.contains(Msg(541) + "..."));
    // Bar 1 ends at 100 and bar 2's text ends at "100 %".
    EXPECT_EQ(carga->barra[1], 100);
    EXPECT_EQ(carga->porcentaje[2], "100 %");
    EXPECT_FALSE(carga->abierta);
    EXPECT_TRUE(informes->isEnabled());
}

// Ten candidatures end at column 22 (V) on both sheets, and every range is widened to match.
TEST_F(Exportacion, DiezCandidaturasDanSuFormato) {
    PrepararTres(10);
    Exportar();
    const LibroXlsx x(destino + Libro());
    EXPECT_EQ(x.UltimaColumna(1, 1), "V");
    EXPECT_EQ(x.UltimaColumna(2, 1), "V");
    EXPECT_EQ(x.Celda(1, "V8").formula, "=SUM(V2:V7)");
    EXPECT_EQ(x.Celda(1, "I2").formula, "=SUM(M2:V2) + K2 + L2 - J2");
    EXPECT_EQ(x.Celda(2, "J3").formula, "=SUM(M3:V3)");
    EXPECT_EQ(x.Celda(2, "V5").formula, "=SUM(V2:V4)");

    for (int hoja : {1, 2}) {
        SCOPED_TRACE(hoja);
        const int ultimaFila = hoja == 1 ? 8 : 5;
        for (int c = 1; c <= 22; ++c) {
            const QString L = modExcel::DameLetraColumna(c);
            const EstiloXlsx e = x.Estilo(hoja, L + "1");
            EXPECT_TRUE(e.negrita && e.ajuste) << L.toStdString();
            EXPECT_EQ(e.horizontal, "center");
            EXPECT_EQ(e.vertical, "center");
            EXPECT_EQ(e.fuente, "Arial");
            EXPECT_EQ(e.tamano, 8);
            for (int r = 2; r <= ultimaFila; ++r) {
                const EstiloXlsx d = x.Estilo(hoja, L + N(r));
                // Columns E onward carry the thousands format; A to D keep General.
                EXPECT_EQ(d.formato, c >= 5 ? "#,##0" : "General") << (L + N(r)).toStdString();
                EXPECT_FALSE(d.negrita);
                EXPECT_EQ(d.tamano, 8);
            }
        }
        // Columns A to ZZ seven wide, C 27, in Arial 8; row 1 and columns A to L frozen; A2 selected.
        EXPECT_NEAR(x.AnchoColumna(hoja, 1), 7.7, 0.1);
        EXPECT_NEAR(x.AnchoColumna(hoja, 3), 27.7, 0.1);
        EXPECT_NEAR(x.AnchoColumna(hoja, 702), 7.7, 0.1);
        EXPECT_EQ(x.EstiloNumero(x.EstiloColumna(hoja, 200)).fuente, "Arial");
        EXPECT_EQ(x.EstiloNumero(x.EstiloColumna(hoja, 200)).tamano, 8);
        EXPECT_EQ(x.PanelCongelado(hoja), "M2");
        EXPECT_EQ(x.CeldaActiva(hoja), "A2");
    }
    EXPECT_EQ(x.HojaActiva(), 1);

    // Bands by municipality across A to V: 34, 35, 34, and the totals row 35; none on sheet 2.
    const QString bandas[] = {"", "", "CCFFFF", "CCFFFF", "CCFFCC", "CCFFFF", "CCFFFF", "CCFFFF", "CCFFCC"};
    for (int r = 2; r <= 8; ++r)
        for (const char* col : {"A", "B", "D", "E", "M", "V"})
            EXPECT_EQ(x.Estilo(1, col + N(r)).relleno, bandas[r]) << col << r;
    EXPECT_EQ(x.Estilo(1, "A1").relleno, "");
    // W lies past the last candidature, so it gets no band.
    EXPECT_EQ(x.Estilo(1, "W2").relleno, "");
    EXPECT_EQ(x.Estilo(2, "E2").relleno, "");
}

TEST_F(Exportacion, CadaVotoVaConSuCandidaturaYLosTextosQuedanComoTextos) {
    // Alcalá's station has its lines in reverse presentation order and lacks P02's; Dos
    // Hermanas has no station; Écija's name reads as a formula.
    PrepararJunta(3, {{1, "Alcalá"}, {2, "Dos Hermanas"}, {3, "=SUM(A1)"}}, {{1, "001 ", 0, 11}, {3, "001 ", 0, 31}},
                  "UPDATE JMESPA SET ORDPRE = 10 - ORDPRE WHERE CODMUN = 1;"
                  "DELETE FROM JMESPA WHERE CODMUN = 1 AND CODPAR = 2;");
    // By code: the name that reads as a formula would come first by name.
    Clic(Abrir()->optOrdenCodigo);
    Exportar();
    ASSERT_TRUE(QFileInfo::exists(destino + Libro()));
    const LibroXlsx x(destino + Libro());
    // Alcalá's lines are matched by CODPAR, not by their reversed ORDPRE: M2 is 111 and O2 is 113,
    // and N2 is left empty because P02's line was deleted.
    EXPECT_EQ(x.Numero(1, "M2"), 111);
    EXPECT_FALSE(x.Celda(1, "N2").valor.size());
    EXPECT_EQ(x.Numero(1, "O2"), 113);
    // The missing vote counts as nothing: 111 + 113 + 1 + 4 - 2 = 227.
    EXPECT_EQ(x.Numero(1, "I2"), 111 + 113 + mesas[0].votnul() + mesas[0].votbla() - mesas[0].votint());

    // The name is text wherever it goes.
    EXPECT_EQ(x.Celda(1, "C3").tipo, "s");
    EXPECT_EQ(x.Celda(1, "C3").valor, "=SUM(A1)");
    EXPECT_EQ(x.Celda(1, "C3").formula, "");
    EXPECT_EQ(x.Celda(2, "C4").valor, "=SUM(A1)");
    EXPECT_EQ(x.Celda(2, "C4").formula, "");

    // Dos Hermanas: its sums are 0, its own formulas stay.
    EXPECT_EQ(x.Celda(2, "C3").valor, "Dos Hermanas");
    // A municipality without stations gets plain zeros with no formula, so no sum points at an
    // empty range; J keeps its own formula.
    for (const char* col : {"E", "F", "H", "K", "L", "M", "O"}) {
        EXPECT_EQ(x.Celda(2, col + QString("3")).formula, "") << col;
        EXPECT_EQ(x.Celda(2, col + QString("3")).tipo, "n") << col;
        EXPECT_EQ(x.Numero(2, col + QString("3")), 0) << col;
    }
    EXPECT_EQ(x.Celda(2, "J3").formula, "=SUM(M3:O3)");
    EXPECT_EQ(x.Numero(2, "J3"), 0);
    // The third municipality's only station sits in row 3 of Mesas, since Dos Hermanas took no row
    // there.
    EXPECT_EQ(x.Celda(2, "E4").formula, "=SUM('Mesas'!E3:E3)");
    EXPECT_EQ(x.Celda(2, "E5").formula, "=SUM(E2:E4)");
}

// With no stations the totals row is row 2, with plain zeros in place of sums over an empty range;
// it still gets its band.
TEST_F(Exportacion, SinMesasLasSumasVaciasSonCero) {
    PrepararJunta(2, {{2, "Dos Hermanas"}}, {});
    Exportar();
    const LibroXlsx x(destino + Libro());
    EXPECT_EQ(x.UltimaFila(1), 2);
    EXPECT_EQ(x.Celda(1, "A2").valor, Msg(556));
    for (const char* col : {"E", "I", "N"}) {
        EXPECT_EQ(x.Celda(1, col + QString("2")).formula, "") << col;
        EXPECT_EQ(x.Numero(1, col + QString("2")), 0) << col;
    }
    EXPECT_EQ(x.Estilo(1, "N2").relleno, "CCFFFF");
    EXPECT_EQ(x.Celda(2, "E3").formula, "=SUM(E2:E2)");
}

// The workbook is first written to the data folder; if the chosen folder is the data folder,
// reached by any path, it stays there, otherwise it is moved out.
TEST_F(Exportacion, LaEntregaEnCarpetaDejaElLibroDondeDebe) {
    PrepararTres(2);
    const QString datos = App().sRutaDatos;
    struct Caso {
        const char* nombre;
        QString carpeta;
        bool enDestino, enDatos;
    };
    QDir().mkpath(entorno.carpeta() + "datos");
    const Caso casos[] = {
        {"otra carpeta", destino, true, false},
        {"la de datos, sin barra final", datos.chopped(1), false, true},
        {"la de datos por otro camino", datos + "../Datos/", false, true},
        {"otra que solo cambia en mayúsculas", entorno.carpeta() + "datos/", true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The workbook is removed from all three folders before each case, so one case's file
        // cannot satisfy the next.
        for (const QString& f : {destino, entorno.carpeta() + "datos/", datos}) QFile::remove(f + Libro());
        destinoElegido = c.carpeta;
        Exportar();
        EXPECT_EQ(Titulos().last(), Msg(507) + "|" + Msg(516));
        const QString carpeta = c.carpeta.endsWith('/') ? c.carpeta : c.carpeta + '/';
        EXPECT_EQ(QFileInfo::exists(carpeta + Libro()), c.enDestino || c.enDatos);
        EXPECT_EQ(QFileInfo::exists(datos + Libro()), c.enDatos);
        EXPECT_EQ(ContenidoDatos(), c.enDatos ? QStringList({Libro()}) : QStringList());
        if (c.enDestino) {
            EXPECT_EQ(Contenido(carpeta), QStringList({Libro()}));
        }
    }
}

// Writes under destino fail with EACCES while the countdown lasts; the second answer of each
// export decides between retrying and giving up.
TEST_F(Exportacion, UnaCopiaSinPermisoSePuedeReintentarOAbandonar) {
    PrepararTres(2);
    int fallos = 0;
    platform::FijarFalloEscritura(
        [&](const QString& ruta) { return ruta.startsWith(destino) && fallos-- > 0 ? EACCES : 0; });
    const QString aviso = Msg(507) + "|" + Msg(542);

    // Given up: the workbook stays in the data folder and the export ends without its message.
    fallos = 5;
    Exportar({true, false});
    EXPECT_EQ(Titulos(), QStringList({Msg(507) + "|" + Msg(515), aviso}));
    EXPECT_EQ(mensajes()[1].linea2, Msg(613) + " " + Msg(159) + ".");
    EXPECT_EQ(mensajes()[1].botones, kAceptarCancelar);
    EXPECT_EQ(mensajes()[1].icono, kIconoAviso);
    EXPECT_EQ(ContenidoDatos(), QStringList({Libro()}));
    EXPECT_TRUE(Contenido(destino).isEmpty());
    EXPECT_TRUE(informes->isEnabled());

    // Tried again once the folder lets it in: copied, then gone from the data folder.
    fallos = 1;
    Exportar({true, true});
    EXPECT_EQ(Titulos(), QStringList({Msg(507) + "|" + Msg(515), aviso, Msg(507) + "|" + Msg(516)}));
    EXPECT_EQ(Contenido(destino), QStringList({Libro()}));
    EXPECT_TRUE(ContenidoDatos().isEmpty());
}

// A folder that does not exist gives a warning with only OK; the workbook is kept in the data
// folder.
TEST_F(Exportacion, OtroFalloDeLaCopiaSeMuestraYNoBorraNada) {
    PrepararTres(2);
    destinoElegido = entorno.carpeta() + "NoExiste/";
    Exportar();
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].titulo, Msg(507));
    EXPECT_EQ(mensajes()[1].linea1, Msg(544) + " 76");
    EXPECT_EQ(mensajes()[1].icono, kIconoAviso);
    EXPECT_EQ(mensajes()[1].botones, kSoloAceptar);
    EXPECT_EQ(ContenidoDatos(), QStringList({Libro()}));
}

// Declining the confirmation ends the export before the destination is asked for; an empty chosen
// destination ends it after the choice. In both cases no further message is shown.
TEST_F(Exportacion, CancelarNoEscribeNiBorraNada) {
    PrepararTres(2);
    // An earlier workbook of the same name stays as it was.
    App().sFicheroExportacion = "DatosEscrutinio_Provisional_Norte.xlsx";
    // The earlier file must survive both ways out, byte for byte.
    QFile viejo(App().sRutaDatos + Libro());
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("anterior");
    viejo.close();

    Exportar({false});
    EXPECT_EQ(Titulos(), QStringList({Msg(507) + "|" + Msg(515)}));
    EXPECT_EQ(elecciones, 0);

    destinoElegido.clear();
    Exportar();
    EXPECT_EQ(Titulos(), QStringList({Msg(507) + "|" + Msg(515)}));
    EXPECT_EQ(elecciones, 1);

    EXPECT_EQ(ContenidoDatos(), QStringList({Libro()}));
    QFile f(App().sRutaDatos + Libro());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "anterior");
    EXPECT_TRUE(Contenido(destino).isEmpty());
    EXPECT_FALSE(carga->abierta);
    EXPECT_TRUE(informes->isEnabled());
    EXPECT_TRUE(informes->isVisible());
}

// The hook throws before any replacement, so the writer's error text is shown under the
// application title; neither folder may keep a file.
TEST_F(Exportacion, UnLibroQueNoSePuedeEscribirNoDejaNadaYNoCierraConExito) {
    PrepararTres(2);
    modExcel::FijarAntesDeReemplazar([](const QString&) { throw platform::WorkbookWriterError("disco lleno"); });
    Exportar();
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[1].titulo, App().sTituloAplicacion);
    EXPECT_EQ(mensajes()[1].linea1, "disco lleno");
    EXPECT_EQ(mensajes()[1].icono, kIconoError);
    EXPECT_TRUE(ContenidoDatos().isEmpty());
    EXPECT_TRUE(Contenido(destino).isEmpty());
    EXPECT_FALSE(carga->abierta);
    EXPECT_TRUE(informes->isEnabled());
}

// Recording on a file-backed pseudo-drive through the libburn layer.
class ExportacionCD : public Exportacion {
protected:
    void SetUp() override {
        Exportacion::SetUp();
        // Settings are written to the scratch folder, so the drive chosen in one test cannot reach
        // another test.
        platform::SetUserSettingsFolder(entorno.carpeta() + "ajustes");
        platform::SetCd(std::make_shared<CdPrueba>(platform::NewLibburnCd(false)));
        modGrabacionCD::InstalarGrabacionCD();
        // Makes the selector choose an optical drive, so delivery goes through the recording path
        // instead of a folder copy.
        tipoElegido = platform::kUnidadOptica;
        // A "stdio:" drive records into the named file, which xorriso can then list.
        disco = "stdio:" + entorno.carpeta() + "disco.iso";
    }
    QString disco;
};

TEST_F(ExportacionCD, ElLibroSeGrabaEnElDiscoYSeQuedaEnDatos) {
    PrepararTres(2);
    // The drive setting must name the pseudo-drive before the export looks for a recorder.
    platform::WriteUserSetting("Velmoran4", "DataCD", "stdio", disco);
    destinoElegido = disco;
    // The answers confirm the export and then accept the prompt that names the drive.
    Exportar({true, true});
    EXPECT_EQ(Titulos(), QStringList({Msg(507) + "|" + Msg(515), "|" + Msg(309) + " " + disco,
                                      Msg(125) + "| " + Msg(527), Msg(507) + "|" + Msg(516)}));
    EXPECT_EQ(mensajes()[1].botones, kAceptarCancelar);
    // The drive that was used is remembered in sUnidadGrabadora.
    EXPECT_EQ(App().sUnidadGrabadora, disco);
    EXPECT_EQ(ContenidoDatos(), QStringList({Libro()}));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Lists the root of the recorded image; the workbook must appear there under its own name.
    p.start("xorriso", {"-indev", disco, "-ls", "/"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString lista = QString::fromUtf8(p.readAll());
    EXPECT_TRUE(lista.contains("'" + Libro() + "'")) << lista.toStdString();
    EXPECT_TRUE(informes->isVisible());
    EXPECT_TRUE(informes->isEnabled());
}

// When no drive is configured, the error message replaces the final success message; declining the
// prompt must not create the image file.
TEST_F(ExportacionCD, SinGrabadoraOCancelandoNoHayMensajeFinal) {
    PrepararTres(2);
    destinoElegido = disco;
    Exportar();
    EXPECT_EQ(Titulos(), QStringList({Msg(507) + "|" + Msg(515), Msg(125) + "|" + Msg(310)}));
    EXPECT_EQ(mensajes()[1].icono, kIconoError);
    EXPECT_EQ(ContenidoDatos(), QStringList({Libro()}));

    platform::WriteUserSetting("Velmoran4", "DataCD", "stdio", disco);
    Exportar({true, false});
    EXPECT_EQ(Titulos(), QStringList({Msg(507) + "|" + Msg(515), "|" + Msg(309) + " " + disco}));
    // mid(6) strips the six characters of "stdio:" to get the image file's path.
    EXPECT_FALSE(QFileInfo::exists(disco.mid(6)));
    EXPECT_TRUE(informes->isEnabled());

    // Without any recording interface only the check's own message shows.
    modFunciones::FijarBuscadorInterfacesCD([] { return 0; });
    Exportar({true});
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_NE(mensajes()[1].linea1, Msg(516));
    EXPECT_EQ(ContenidoDatos(), QStringList({Libro()}));
}

}  // namespace
