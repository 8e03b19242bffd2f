// A small board for the result sheets: province 41 with its rows written by the test, the
// shipped message texts, a fixed clock and the system printer writing PDF files into the
// test's folder (or a recording printer). Candidature i is "P<ii>" / "Candidatura <ii>"
// with 1000 - i votes, so that the order by votes is the order of the codes.
#pragma once

#include "database/Fixtures.h"
#include "graphics/CajaMensaje.h"
#include "platform/Sistema.h"
#include "reports/maquetacion/modFuncionesInformes.h"
#include "reports/modInformes.h"
#include "shell/servicios/Colores.h"
#include "shell/servicios/Progreso.h"
#include "support/ImpresoraPrueba.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// Lets gtest print a QString in a failed expectation as its text between quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Records what a report writes into the progress window.
class VentanaRegistro : public IProgreso {
public:
    void Abrir() override { abierta = true; }
    void Cerrar() override { abierta = false; }
    bool Abierta() const override { return abierta; }
    void Titulo(const QString& t) override { titulo = t; }
    void Proceso(const QString&) override {}
    void Paso(const QString& t) override { pasos << t; }
    void Elemento(const QString& t) override { elementos << t; }
    // Only bar 1 is recorded, in call order; values sent to any other bar are dropped.
    void Barra(int barra, int valor) override {
        if (barra == 1) barras.push_back(valor);
    }
    void Porcentaje(int, const QString&) override {}
    // Counts the yields, so a test can see that a report gave way while it ran.
    void Ceder() override { ++cedidas; }

    bool abierta = false;
    QString titulo;
    QStringList pasos, elementos;
    std::vector<int> barras;
    int cedidas = 0;
};

class HojasPrueba : public ::testing::Test {
protected:
    // The row helpers below, except Total, write the literal 41 as CODPRO, so this constant and
    // those literals must change together.
    static constexpr int kProvincia = 41;

    void SetUp() override {
        raiz = std::make_unique<RaizDatos>(true);
        bd = raiz->Abrir();
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(bd->Abierta());
        bd->Provincia = kProvincia;
        bd->Comunidad = 1;
        bd->Comarca = 0;
        bd->NombreProvincia = QStringLiteral("Sevilla");
        EstadoAplicacion& a = App();
        a.nIdioma = 1;
        bd->CargarMensajes();
        a.sTipoDato = QStringLiteral("D");
        a.nTipEleSel = 5;
        a.aCircunscripciones.clear();
        a.aCircunscripciones.push_back(0);
        a.sRutaImagenes = raiz->entorno.carpeta() + "Img/";
        // The clock reads 5 January 2011 at 10:07 for the whole test, so every date taken from it
        // is the same on each run.
        platform::FijarReloj([] { return QDateTime(QDate(2011, 1, 5), QTime(10, 7)); });
        carpeta = raiz->entorno.carpeta() + "pdf/";
        auto pdf = std::make_unique<ImpresoraPdfPrueba>(carpeta);
        // The raw pointer is kept before ownership moves to the platform; it points at the
        // installed printer until Registrar or TearDown replaces it.
        impresora = pdf.get();
        platform::SetSystemPrinter(std::move(pdf));
        // The hook receives (text, title) but stores the pair as (title, text), the order cajas is
        // declared with; it captures this, which is why TearDown removes it.
        graficos::FijarMsgBox([this](const QString& texto, const QString& titulo) {
            cajas.push_back({titulo, texto});
        });
        ventana = std::make_shared<VentanaRegistro>();
        a.frmProgreso = ventana;
        // The fixtures write many rows, none of them worth a wait for the disk.
        Sql("PRAGMA synchronous = OFF");
        // The control row for election type 5 in community 1, province 41, data type "D", matching
        // the values set on App above.
        Sql("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, NOMPRO, TIPDAT) VALUES (5, 1, 41, 0, 'Sevilla', 'D')");
    }
    // Both hooks are reset: the message-box lambda holds this, and the installed printer is the
    // one impresora points at.
    void TearDown() override {
        platform::SetSystemPrinter(nullptr);
        graficos::FijarMsgBox({});
    }

    // Replaces the PDF printer by a recording one.
    ImpresoraRegistro& Registrar() {
        auto r = std::make_unique<ImpresoraRegistro>();
        registro = r.get();
        // impresora is cleared because the PDF printer is no longer the installed one; only
        // registro is meant to be used after this call.
        impresora = nullptr;
        platform::SetSystemPrinter(std::move(r));
        return *registro;
    }

    // Without parameters the statement runs with an empty list.
    void Sql(const QString& sql, const platform::Parametros& p = {}) { bd->Motor()->Execute(sql, p); }

    void Partidos(int n) {
        // Codes run from 1 to n and are padded to two digits, so 7 gives "P07" and "Candidatura
        // 07", the same name Nombre(7) builds.
        for (int i = 1; i <= n; ++i)
            Sql("INSERT INTO JPARTI (CODPAR, SIGLAS, NOMBRE) VALUES (?, ?, ?)",
                {i, QStringLiteral("P%1").arg(i, 2, 10, QChar(u'0')),
                 QStringLiteral("Candidatura %1").arg(i, 2, 10, QChar(u'0'))});
    }
    static QString Nombre(int i) { return QStringLiteral("Candidatura %1").arg(i, 2, 10, QChar(u'0')); }

    void NombreMunicipio(int codmun, const QString& nombre, const char* ind250 = "N") {
        // Only IND250 varies; INDMUN and IND100 are always 'N'.
        Sql("INSERT INTO JNOMMU (CODPRO, CODMUN, NOMMUN, INDMUN, IND250, IND100) VALUES (41, ?, ?, 'N', ?, 'N')",
            {codmun, nombre, ind250});
    }
    void Mesa(int codmun, const QString& sec, const QString& mes, int nPartidos, int tipele = 5,
              const QString& estado = QString()) {
        // The table's row has fixed figures; only type, municipality, section, table and state
        // vary.
        Sql("INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, ESTADO, CODERR, ACTDIA,"
            " ACTHOR, CENELE, CERTIF, CERCOR, VOTTOT, VOTINT, VOTELE, VOTNUL, VOTBLA)"
            " VALUES (?, 41, ?, 1, ?, ?, 0, ?, 0, '05/01/2011', '10:00', 1234, 5, 6, 1000, 7, 8, 9, 10)",
            {tipele, codmun, sec, mes, estado});
        // Candidature i gets ORDPRE and CODPAR i and 1000 - i votes: with 3 candidatures, 999, 998
        // and 997.
        for (int i = 1; i <= nPartidos; ++i)
            Sql("INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, ORDPRE, CODPAR, ORDCAN, VOTPAR)"
                " VALUES (?, 41, ?, 1, ?, ?, ?, ?, 0, ?)",
                {tipele, codmun, sec, mes, i, i, 1000 - i});
    }
    void Municipio(int codmun, int nPartidos, int canele = 0, int tipele = 5, int disele = 0) {
        Sql("INSERT INTO JMUNCO (TIPELE, CODCOM, CODPRO, CODMUN, DISELE, COMARC, CENELE, CERTIF, VOTTOT, ABSTEN,"
            " VOTBLA, VOTNUL, VOTCAN, VOTVAL, CANELE, PVOTOT, PABSTE, PVOBLA, PVONUL)"
            " VALUES (?, 1, 41, ?, ?, 0, 2000, 10, 1500, 500, 15, 20, 1465, 1480, ?, 75, 25, 1.01, 1.33)",
            {tipele, codmun, disele, canele});
        // With canele above zero, candidature 1 takes 2 seats, candidature 2 takes 1 and the rest
        // none (3 - i for i up to 2); PVOPAR is 0 for the first and 12.5 for every other.
        for (int i = 1; i <= nPartidos; ++i)
            Sql("INSERT INTO JMUNPA (TIPELE, CODCOM, CODPRO, CODMUN, ORDPRE, CODPAR, ORDCAN, VOTPAR, CANPAR, PVOPAR)"
                " VALUES (?, 1, 41, ?, ?, ?, 0, ?, ?, ?)",
                {tipele, codmun, i, i, 1000 - i, canele > 0 && i <= 2 ? 3 - i : 0, i == 1 ? 0.0 : 12.5});
    }
    // A totals row; the first candidatures take the seats given, in order.
    void Total(int disele, int nPartidos, const std::vector<int>& escanos = {}, int tipele = 5,
               int provincia = kProvincia, int canele = -1) {
        // CANELE is the sum of escanos unless canele is 0 or more: escanos {5, 3} writes 8, while
        // canele 10 writes 10.
        int suma = 0;
        for (int e : escanos) suma += e;
        Sql("INSERT INTO JTOTCO (TIPELE, CODCOM, CODPRO, DISELE, COMARC, NOMTOT, CENELE, CERTIF, VOTTOT, ABSTEN,"
            " VOTBLA, VOTNUL, VOTCAN, VOTVAL, CANELE, PVOTOT, PABSTE, PVOBLA, PVONUL)"
            " VALUES (?, 1, ?, ?, 0, ?, 200000, 100, 150000, 50000, 1500, 2000, 146500, 148000, ?, 75, 25, 0, 1.33)",
            {tipele, provincia, disele, QStringLiteral("Circunscripción %1").arg(disele), canele < 0 ? suma : canele});
        // Votes are 100000 - i; candidatures past the end of escanos get 0 seats, so {5, 3} over 4
        // candidatures gives 5, 3, 0, 0.
        for (int i = 1; i <= nPartidos; ++i)
            Sql("INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, ORDPRE, CODPAR, ORDCAN, VOTPAR, CANPAR,"
                " PVOPAR) VALUES (?, 1, ?, ?, 0, ?, ?, 0, ?, ?, 10)",
                {tipele, provincia, disele, i, i, 100000 - i, i <= int(escanos.size()) ? escanos[size_t(i - 1)] : 0});
    }

    // The one PDF the report left.
    QString Pdf() {
        const QStringList f = pdf::Ficheros(carpeta);
        // EXPECT rather than ASSERT lets the test go on and prints the files found; with no file,
        // value(0) returns an empty string.
        EXPECT_EQ(f.size(), 1) << f.join(", ").toStdString();
        return f.value(0);
    }
    std::vector<MensajeMostrado>& mensajes() { return raiz->entorno.dialogo().mensajes; }
    // The page line as a sheet prints it: for page 2, Msg(205) followed by ": 2".
    static QString Pagina(int n) { return Msg(205) + ": " + QString::number(n); }

    std::unique_ptr<RaizDatos> raiz;
    std::shared_ptr<clsBaseDatos> bd;
    QString carpeta;
    // Null after Registrar; registro stays null until Registrar is called.
    ImpresoraPdfPrueba* impresora = nullptr;
    ImpresoraRegistro* registro = nullptr;
    std::shared_ptr<VentanaRegistro> ventana;
    std::vector<std::pair<QString, QString>> cajas;  // standard boxes: title, text
};

// Within half a point.
constexpr double kMedioPunto = 0.5 / pdf::kPuntosPorCentimetro;
