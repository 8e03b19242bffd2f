// The record buttons on the Sevilla demo board with the shipped templates of region 1,
// election 5.
#include "database/clsBaseDatos.h"
#include "platform/Database.h"
#include "platform/Escritorio.h"
#include "platform/Sistema.h"
#include "platform/Workbook.h"
#include "records/frmActas.h"
#include "shell/pantallas/Pantallas.h"
#include "shell/pantallas/modPrincipal.h"
#include "support/Soporte.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::Workbook;

// Fixture on a copy of the Sevilla demo whose Plantillas folder holds only the shipped templates
// matching 01-*-AUT.xlsx, with the application folder pointed at the copy, a fixed screen size and
// a fixed clock.
class DemoGeneracion : public ::testing::Test {
protected:
    void SetUp() override {
        entorno.CopiarDemoSevilla();
        const QString origen = CarpetaAplicacionConstruida() + "Plantillas/";
        QDir().mkpath(entorno.carpeta() + "Plantillas");
        for (const QString& p : QDir(origen).entryList({"01-*-AUT.xlsx"}, QDir::Files))
            QFile::copy(origen + p, entorno.carpeta() + "Plantillas/" + p);
        modPrincipal::FijarCarpetaAplicacion(entorno.carpeta());
        modPrincipal::FijarTamanoPantalla(QSize(1280, 1024));
        platform::FijarReloj([] { return QDateTime(QDate(2018, 12, 7), QTime(9, 5, 0)); });
        Pantallas::Limpiar();
    }
    void TearDown() override {
        QApplication::closeAllWindows();
        // closeAllWindows only posts the deletions; sending the DeferredDelete events destroys the
        // windows now, before the screen registry is cleared and the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Pantallas::Limpiar();
    }
    EntornoPrueba entorno;
};

TEST_F(DemoGeneracion, CadaBotonDaSuActa) {
    modPrincipal::Main(false);
    ASSERT_EQ(App().nTipEleSel, 5);
    // The copied templates are those of region 1, so election 5 and region 1 must be the selected
    // ones for every button to find its template.
    ASSERT_EQ(App().oBaseDatos->Comunidad, 1);
    Pantallas::Registrar(Pantallas::Pantalla::Actas, [] { return new frmActas; });
    auto* f = qobject_cast<frmActas*>(Pantallas::Mostrar(Pantallas::Pantalla::Actas));
    ASSERT_NE(f, nullptr);
    f->txtPresidente->setText(QString::fromUtf8("María José Fernández Ruiz"));
    f->txtSecretario->setText(QString::fromUtf8("Antonio Jesús Morales Díaz"));

    // The banner as the record of button 11 is being made.
    QStringList abiertos;
    // The opener stands in for the desktop: it keeps each path it is handed, and when the
    // proclamation record is handed over it checks the banner is still up and saves a picture of
    // the screen. Returning true reports the opening as done.
    platform::FijarAbridorEscritorio([&](const QString& ruta) {
        abiertos.push_back(ruta);
        if (ruta.contains("Proclamacion")) {
            const QString carpeta = QCoreApplication::applicationDirPath() + "/../artefactos/";
            QDir().mkpath(carpeta);
            EXPECT_TRUE(f->pctAviso->isVisible());
            f->grab().save(carpeta + "actas-generando-sevilla.png");
        }
        return true;
    });
    qsizetype nActas = 0;
    // Each click must hand exactly one new path under Actas to the opener, and that file must open
    // as a workbook; so abiertos[1] is button 3's record and abiertos[5] button 11's.
    for (int i : {0, 3, 4, 7, 8, 11}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(f->cmdActas[static_cast<size_t>(i)]->isVisible());
        QTest::mouseClick(f->cmdActas[static_cast<size_t>(i)], Qt::LeftButton);
        ASSERT_EQ(abiertos.size(), ++nActas);
        EXPECT_TRUE(abiertos.last().startsWith(entorno.carpeta() + "Actas/")) << abiertos.last().toStdString();
        EXPECT_NO_THROW(Workbook::Open(abiertos.last()));
    }
    EXPECT_EQ(abiertos.size(), 6);
    // No message box came up on any of the six clicks: no question, no missing template, no
    // failure.
    EXPECT_TRUE(entorno.dialogo().mensajes.empty());

    // Button 3: the 15 candidatures' votes in the order of seats, then votes.
    std::vector<double> esperados;
    {
        // The expected order is seats descending, then votes descending, with the party code
        // settling ties, over province 41 and the selected constituency and comarca.
        auto rs = App().oBaseDatos->Motor()->OpenRecordset(
            QStringLiteral("SELECT VOTPAR FROM JTOTPA WHERE TIPELE = 5 AND CODPRO = 41 AND DISELE = %1 "
                           "AND COMARC = %2 ORDER BY CANPAR DESC, VOTPAR DESC, CODPAR")
                .arg(App().nDisEleSel)
                .arg(App().oBaseDatos->Comarca),
            platform::TipoRecordset::ForwardOnly);
        for (; !rs->EOF_(); rs->MoveNext()) esperados.push_back(rs->Field("VOTPAR").toDouble());
    }
    ASSERT_EQ(esperados.size(), 15u);
    auto escrutinio = Workbook::Open(abiertos[1]);
    // VOTO1 to VOTO15 on the first sheet hold the candidatures in that same order, so VOTOi is
    // compared with row i - 1 of the query.
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(escrutinio->Worksheets(1).Range(QStringLiteral("VOTO%1").arg(i)).Value().toDouble(),
                  esperados[static_cast<size_t>(i - 1)])
            << i;

    // Button 11: 18 elected in two columns and 18 credentials, one per page.
    auto proclamacion = Workbook::Open(abiertos[5]);
    int nombres = 0;
    for (const platform::DefinedName& n : proclamacion->Names())
        if (n.name.startsWith("NOMELEC")) ++nombres;
    EXPECT_EQ(nombres, 18);
    platform::Worksheet& acta = proclamacion->Worksheets(QStringLiteral("Acta"));
    // Rows 65 to 73 in columns 1 and 9 hold the two columns of elected: 9 rows in each, 18 names.
    for (int fila = 65; fila <= 73; ++fila) {
        EXPECT_FALSE(acta.Cells(fila, 1).Text().trimmed().isEmpty()) << fila;
        EXPECT_FALSE(acta.Cells(fila, 9).Text().trimmed().isEmpty()) << fila;
    }
    // 17 page breaks cut the credentials sheet into 18 pages, one per elected.
    EXPECT_EQ(proclamacion->Worksheets(QStringLiteral("Credenciales")).PageBreaks().size(), 17u);
    EXPECT_TRUE(acta.ProtectContents());

    // The records, to be looked at.
    const QString carpeta = QCoreApplication::applicationDirPath() + "/../artefactos/";
    // Each record is copied beside the test binary under ../artefactos; the earlier copy is
    // removed first because QFile::copy does not overwrite an existing file.
    for (const QString& a : abiertos) {
        QFile::remove(carpeta + QFileInfo(a).fileName());
        QFile::copy(a, carpeta + QFileInfo(a).fileName());
    }
}

// Button 7, the scrutiny of the votes from abroad: its totals are those of the board's
// municipality of the votes from abroad of the constituency.
TEST_F(DemoGeneracion, ElActaDelVotoDesdeElExtranjeroLlevaSusCifras) {
    modPrincipal::Main(false);
    // Constituency 1 selected, so the totals read are those of its municipality of votes from
    // abroad.
    ASSERT_EQ(App().nDisEleSel, 1);
    Pantallas::Registrar(Pantallas::Pantalla::Actas, [] { return new frmActas; });
    auto* f = qobject_cast<frmActas*>(Pantallas::Mostrar(Pantallas::Pantalla::Actas));
    ASSERT_NE(f, nullptr);
    QString abierto;
    platform::FijarAbridorEscritorio([&](const QString& ruta) {
        abierto = ruta;
        return true;
    });
    QTest::mouseClick(f->cmdActas[7], Qt::LeftButton);
    ASSERT_FALSE(abierto.isEmpty());
    EXPECT_TRUE(entorno.dialogo().mensajes.empty());
    auto acta = Workbook::Open(abierto);
    const auto cifra = [&](const char* nombre) { return acta->Worksheets(1).Range(nombre).Value().toDouble(); };
    // The official "Residentes Ausentes Sevilla": 34,050 electors, 1,310 voters, 5 blank, 9 null.
    EXPECT_EQ(cifra("ELECTORES"), 34050);
    // With no electors added by certificate, TOT_ELECTORES equals ELECTORES.
    EXPECT_EQ(cifra("CER_ALTA"), 0);
    EXPECT_EQ(cifra("TOT_ELECTORES"), 34050);
    EXPECT_EQ(cifra("VOTANTES"), 1310);
    EXPECT_EQ(cifra("VOT_BLA"), 5);
    EXPECT_EQ(cifra("VOT_NUL"), 9);
}

}  // namespace
