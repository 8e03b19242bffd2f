// The reports on the Sevilla demo board: the constituency's totals with its seats, a polling
// station, a municipality, the province's totals, the quotient reports, a control report and
// the two listings; and the region's totals with its seat half-disc on the regional demo
// board. Each first page is kept in build/artefactos/.
#include "database/clsBaseDatos.h"
#include "graphics/CajaMensaje.h"
#include "platform/Sistema.h"
#include "reports/LeyendaPrueba.h"
#include "reports/modInformes.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Formato.h"
#include "support/ImpresoraPrueba.h"
#include "support/Soporte.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class InformesSevilla : public ::testing::Test {
protected:
    void SetUp() override { Abrir(entorno.CopiarDemoSevilla(), 41); }
    // The demo board in the folder, on the province chosen.
    void Abrir(const QString& base, int nProvincia) {
        EstadoAplicacion& a = App();
        a.sFicheroIni = entorno.carpeta() + "Quelmar.Ini";
        bd = std::make_shared<clsBaseDatos>();
        a.oBaseDatos = bd;
        ASSERT_EQ(bd->AbrirBase(base, false, false), 0);
        // The board as its identification leaves it.
        bd->Comunidad = 1;
        bd->Provincia = nProvincia;
        bd->NombreProvincia = "Sevilla";
        a.sTipoDato = "D";
        a.nTipEleSel = 5;
        a.aCircunscripciones.clear();
        const Recordset rc = bd->DameListaDeCircunscripciones(5);
        for (; !rc->EOF_(); rc->MoveNext()) a.aCircunscripciones.push_back(int(rc->Int("DISELE")));
        platform::FijarReloj([] { return QDateTime(QDate(2018, 12, 3), QTime(9, 30)); });
        carpeta = entorno.carpeta() + "pdf/";
        platform::SetSystemPrinter(std::make_unique<ImpresoraPdfPrueba>(carpeta));
        graficos::FijarMsgBox([](const QString& texto, const QString&) { ADD_FAILURE() << texto.toStdString(); });
    }
    void TearDown() override {
        platform::SetSystemPrinter(nullptr);
        graficos::FijarMsgBox({});
    }
    QString Pdf() {
        const QStringList f = pdf::Ficheros(carpeta);
        EXPECT_EQ(f.size(), 1);
        return f.value(0);
    }
    // The first page, drawn, for whoever looks at the build's artefacts.
    void Guardar(const QString& fichero, const QString& nombre) {
        const QString carpeta = QCoreApplication::applicationDirPath() + "/../artefactos/";
        QDir().mkpath(carpeta);
        pdf::Imagen(fichero, 1, 100).save(carpeta + nombre);
    }

    EntornoPrueba entorno;
    std::shared_ptr<clsBaseDatos> bd;
    QString carpeta;
};

TEST_F(InformesSevilla, TotalesDeLaCircunscripcionPorEscanos) {
    ASSERT_EQ(App().aCircunscripciones.size(), 2);
    modInformes::ImprimirTotales(5, 1, false);
    const QString f = Pdf();
    Guardar(f, "informe_totales_sevilla.png");
    EXPECT_EQ(pdf::Paginas(f), 1);
    const auto palabras = pdf::Palabras(f);
    EXPECT_TRUE(entorno.dialogo().mensajes.empty());
    // No chart: the heads on the head line of a plain sheet, "Dip." among them.
    const PalabraPdf* dip = pdf::Buscar(palabras, "Dip.", 1);
    ASSERT_TRUE(dip);
    EXPECT_NEAR(dip->y1, 8.5, 0.02);
    EXPECT_NEAR(dip->x2, 19.4, 0.02);

    // The candidatures by seats, each by its stored name, with the seats in bold at the end
    // of their row; the ten without seats leave that cell blank.
    const Recordset rs = bd->DameDatosCandidaturasEsc(2, 5, 1, 0, 0, "", "", 0, 0, 0);
    ASSERT_TRUE(rs);
    const char* const primeras[] = {"PSOE-A", "ADELANTE ANDALUCÍA", "Cs", "PP", "VOX"};
    const int escanos[] = {6, 4, 3, 3, 2};
    int fila = 0;
    for (; !rs->EOF_(); rs->MoveNext(), ++fila) {
        const QString linea = pdf::Linea(palabras, 1, 9.2 + 0.5 * fila);
        const QString nombre = rs->Text("NOMBRE").simplified();
        EXPECT_TRUE(linea.startsWith(nombre)) << linea.toStdString();
        if (fila < 5) {
            EXPECT_EQ(rs->Text("SIGLAS").trimmed(), QString::fromUtf8(primeras[fila]));
            EXPECT_TRUE(linea.endsWith(" " + QString::number(escanos[fila]))) << linea.toStdString();
            const PalabraPdf* escano = nullptr;
            for (const PalabraPdf& p : palabras)
                if (std::abs(p.y1 - (9.2 + 0.5 * fila)) < 0.05 && p.x1 > 18) escano = &p;
            ASSERT_TRUE(escano) << fila;
            EXPECT_NEAR(escano->x2, 19.4, 0.02);
        } else {
            for (const PalabraPdf& p : palabras)
                if (std::abs(p.y1 - (9.2 + 0.5 * fila)) < 0.05) {
                    EXPECT_LT(p.x2, 18.2) << linea.toStdString();
                }
        }
    }
    EXPECT_EQ(fila, 15);
}

TEST_F(InformesSevilla, LaProvinciaSinSemicirculo) {
    // One constituency beside the province's total: the province's sheet has no chart.
    modInformes::ImprimirTotales(5, 0, false);
    const QString f = Pdf();
    Guardar(f, "informe_totales_provincia_sevilla.png");
    const auto palabras = pdf::Palabras(f);
    const PalabraPdf* dip = pdf::Buscar(palabras, "Dip.", 1);
    ASSERT_TRUE(dip);
    EXPECT_NEAR(dip->y1, 8.5, 0.02);
    EXPECT_TRUE(pdf::Linea(palabras, 1, 9.2).startsWith("PSOE-A"));
    // The board's election is that of 2018.
    EXPECT_EQ(pdf::Linea(palabras, 1, 0.5), QString::fromUtf8("Elecciones Autonómicas 2018"));
}

// The regional demo board: the region's totals sheet with its seat half-disc.
class InformesAndalucia : public InformesSevilla {
protected:
    void SetUp() override { Abrir(entorno.CopiarDemoAndalucia(), 99); }
};

TEST_F(InformesAndalucia, LaRegionConSuSemicirculoYSuLeyenda) {
    modInformes::ImprimirTotales(5, 0, false);
    const QString f = Pdf();
    Guardar(f, "informe_totales_region_andalucia.png");
    EXPECT_TRUE(entorno.dialogo().mensajes.empty());
    const auto palabras = pdf::Palabras(f);
    EXPECT_EQ(pdf::Linea(palabras, 1, 0.5), QString::fromUtf8("Elecciones Autonómicas 2018"));
    leyenda_prueba::ComprobarLeyenda(
        palabras, 10.5, 12.3, 6.2, 16.4,
        {{"33", "PSOE-A"}, {"26", "PP"}, {"21", "Cs"}, {"17", QString::fromUtf8("ADELANTE ANDALUCÍA")}, {"12", "VOX"}});
    // The first candidature at the half-disc's left end, the last at its right end, the
    // hollow centre white.
    const QImage pagina = pdf::Imagen(f, 1, 150);
    const auto punto = [&](double cx, double cy) {
        return ColorBGR(pagina.pixelColor(int(cx / 2.54 * 150), int(cy / 2.54 * 150)));
    };
    EXPECT_EQ(punto(8.75, 10.4), 0xAF7000);
    EXPECT_EQ(punto(13.65, 10.4), 0x93A93D);
    EXPECT_EQ(punto(11.36, 10.4), 0xFFFFFF);
}

TEST_F(InformesSevilla, UnaMesaYUnMunicipio) {
    // The first station of Écija, with its keys as stored.
    const Recordset mesas = bd->DameListaDeMesasMunicipio(5, 39, 0, "", "", "", "", 1);
    ASSERT_TRUE(mesas && !mesas->EOF_());
    modInformes::ImprimirMesa(5, 1, 39, int(mesas->Int("DISMUN")), mesas->Text("CODSEC"), mesas->Text("CODMES"), false);
    QString f = Pdf();
    Guardar(f, "informe_mesa_sevilla.png");
    auto palabras = pdf::Palabras(f);
    EXPECT_TRUE(pdf::Linea(palabras, 1, 3.6).endsWith("039 Écija"));
    EXPECT_EQ(pdf::Linea(palabras, 1, 4.1), Msg(66) + ": 1 " + Msg(67) + ": 001 " + Msg(68) + ": U");
    QFile::remove(f);

    EXPECT_TRUE(modInformes::ImprimirMunicipio(5, 1, 39, true, true, false));
    f = Pdf();
    Guardar(f, "informe_municipio_sevilla.png");
    palabras = pdf::Palabras(f);
    EXPECT_TRUE(pdf::Linea(palabras, 1, 3.6).endsWith("039 Écija"));
    EXPECT_TRUE(entorno.dialogo().mensajes.empty());
}

TEST_F(InformesSevilla, CocientesDeLaCircunscripcion) {
    modInformes::ImprimirCocientes(5, 0, 1);
    QString f = Pdf();
    Guardar(f, "informe_cocientes_sevilla.png");
    auto palabras = pdf::Palabras(f);
    EXPECT_EQ(pdf::Paginas(f), 1);
    EXPECT_TRUE(pdf::Linea(palabras, 1, 6.5).startsWith("1 PSOE-A"));
    // Each of the four rows of ADELANTE ANDALUCÍA takes two lines.
    EXPECT_TRUE(pdf::Linea(palabras, 1, 6.5 + 0.49 * 20).startsWith("18 "));
    EXPECT_TRUE(pdf::Linea(palabras, 1, 6.5 + 0.49 * 22).isEmpty());
    QFile::remove(f);

    modInformes::ImprimirCocientesPartidos(5, 0, 1);
    f = Pdf();
    Guardar(f, "informe_tabla_cocientes_sevilla.png");
    palabras = pdf::Palabras(f);
    // PSOE-A's 6 seats: 7 divisor columns.
    EXPECT_TRUE(pdf::Linea(palabras, 1, 5.4).startsWith("PSOE-A"));
    EXPECT_TRUE(pdf::Linea(palabras, 1, 4.5).endsWith("/ 7"));
    EXPECT_TRUE(entorno.dialogo().mensajes.empty());
}

// The acronym too wide for its cell goes on in a second line of its row, whole and with no mark;
// the divisor and the quotient stand on that second line.
TEST_F(InformesSevilla, LaListaDeCocientesDaLasSiglasEnterasEnDosLineas) {
    modInformes::ImprimirCocientes(5, 0, 1);
    const auto palabras = pdf::Palabras(Pdf());
    const double paso = 0.49;
    EXPECT_EQ(pdf::Linea(palabras, 1, 6.5 + paso).toStdString(), "2 ADELANTE ADELANTE ANDALUCÍA");
    EXPECT_EQ(pdf::Linea(palabras, 1, 6.5 + 2 * paso).toStdString(), "ANDALUCÍA 1 168.290,00");
    EXPECT_EQ(pdf::Linea(palabras, 1, 6.5 + 3 * paso).toStdString(), "3 Cs Cs 1 158.345,00");
    // Its four rows each end the acronym inside the Siglas column.
    int enSiglas = 0;
    for (const PalabraPdf& p : palabras)
        enSiglas += p.texto == QString::fromUtf8("ANDALUCÍA") && p.x1 >= 3.0 && p.x2 <= 6.0;
    EXPECT_EQ(enSiglas, 4);
    for (const PalabraPdf& p : palabras) EXPECT_FALSE(p.texto.contains(QChar(0x2026))) << p.texto.toStdString();
}

TEST_F(InformesSevilla, ControlYListados) {
    Lista1<int> codigos;
    Lista1<QString> nombres;
    const Recordset rs = bd->DameListadeMunicipios(5, 0, 1, QString());
    for (; !rs->EOF_() && codigos.size() < 20; rs->MoveNext()) {
        codigos.push_back(int(rs->Int("CODMUN")));
        nombres.push_back(rs->Text("NOMMUN").trimmed());
    }
    ASSERT_EQ(codigos.size(), 20);

    modInformes::ImprimirInformeControl(0, 5, 1, codigos, nombres);
    QString f = Pdf();
    Guardar(f, "informe_control_sevilla.png");
    EXPECT_TRUE(pdf::Linea(pdf::Palabras(f), 1, 5.8).startsWith("001 "));
    QFile::remove(f);

    bool bPagina = false;
    modInformes::ImprimirListadoMesas(codigos, nombres, bPagina, 1, true, false, true);
    f = Pdf();
    Guardar(f, "informe_listado_mesas_sevilla.png");
    EXPECT_FALSE(bPagina);
    EXPECT_GT(pdf::Paginas(f), 1);
    QFile::remove(f);

    modInformes::ImprimirListadoMesas(codigos, nombres, bPagina, 1, false, false, false);
    f = Pdf();
    Guardar(f, "informe_listado_mesas_apaisado_sevilla.png");
    QFile::remove(f);

    modInformes::ImprimirListadoMunicipios(codigos, nombres, 1, false, true);
    f = Pdf();
    Guardar(f, "informe_listado_municipios_sevilla.png");
    EXPECT_EQ(pdf::Paginas(f), 2);
    // By votes, each municipality's figures stand on the rows of their own candidatures: the
    // twelve columns of page 1, six a band.
    const auto palabras = pdf::Palabras(f);
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(nombres(m).toStdString());
        const double x = 5.0 + 2.5 * ((m - 1) % 6), yBanda = m <= 6 ? 5.3 : 17.1;
        const Recordset filas = bd->DameDatosCandidaturasEsc(1, 5, 1, codigos(m), 0, "", "", 0, 0, 0);
        ASSERT_TRUE(filas);
        int vistas = 0;
        for (; !filas->EOF_(); filas->MoveNext()) {
            const QString etiqueta = filas->Text("SIGLAS").trimmed() + " (" + filas->Text("ORDPRE").trimmed() + ")";
            // The row whose label is this candidature's, within the column's band.
            for (double y = yBanda + 9 * 0.36; y < yBanda + 11.5; y += 0.36) {
                QStringList titulo;
                for (const PalabraPdf& p : palabras)
                    if (p.pagina == 1 && std::abs(p.y1 - y) < 0.06 && p.x2 < 4.95) titulo << p.texto;
                if (titulo.join(u' ') != etiqueta) continue;
                QString cifra;
                for (const PalabraPdf& p : palabras)
                    if (p.pagina == 1 && std::abs(p.y1 - y) < 0.06 && p.x1 > x && p.x2 < x + 1.3) cifra = p.texto;
                EXPECT_EQ(cifra, formato::Formatear(double(filas->Int("VOTPAR")), "#,##0")) << etiqueta.toStdString();
                ++vistas;
            }
        }
        EXPECT_EQ(vistas, 15);
    }
    EXPECT_TRUE(entorno.dialogo().mensajes.empty());
}

}  // namespace
