// The demo board over the whole region of Andalusia (2018): its eight provinces as converted
// into data/demo-andalucia and loaded by tools/preparar_demo, against the official results of
// tests/database/data/andalucia2018.txt and the published seats; and the tool's refusal of a
// province's folder that holds another province's files.
#include "database/clsBaseDatos.h"
#include "platform/Database.h"
#include "support/Soporte.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::TipoRecordset;

// A province's published totals: the "P" and "V" lines of the official data.
struct Publicada {
    QString nombre;
    qint64 escanos, censo, certif, votantes, nulos, blancos, candidaturas;
    std::map<QString, qint64> votos;  // by acronym
};

std::map<int, Publicada> LeerPublicadas() {
    QFile f(CarpetaFuentes() + "tests/database/data/andalucia2018.txt");
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("faltan los datos de Andalucía 2018");
    std::map<int, QString> siglas;
    std::map<int, Publicada> provincias;
    QStringList orden;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QStringList c = in.readLine().split(';');
        if (c[0] == "C") {
            siglas[c[1].toInt()] = c[2];
        } else if (c[0] == "P") {
            provincias[c[1].toInt()] = {c[2],
                                        c[3].toLongLong(),
                                        c[4].toLongLong(),
                                        c[5].toLongLong(),
                                        c[7].toLongLong(),
                                        c[8].toLongLong(),
                                        c[9].toLongLong(),
                                        c[11].toLongLong(),
                                        {}};
            orden = c[12].split(' ', Qt::SkipEmptyParts);
        } else if (c[0] == "V") {
            const QStringList v = c[2].split(' ', Qt::SkipEmptyParts);
            for (int i = 0; i < v.size(); ++i)
                provincias[c[1].toInt()].votos[siglas.at(orden[i].toInt())] = v[i].toLongLong();
        }
    }
    return provincias;
}

class DemoAndalucia : public ::testing::Test {
protected:
    void SetUp() override { db = platform::Database::Open(entorno.CopiarDemoAndalucia(), false, false); }

    // Values of a query's first two columns, the first as the key.
    std::map<QString, qint64> Pares(const QString& sql, const platform::Parametros& p = {}) {
        std::map<QString, qint64> r;
        for (auto rs = db->OpenRecordset(sql, TipoRecordset::ForwardOnly, p); !rs->EOF_(); rs->MoveNext())
            r[rs->Field(0).toString().trimmed()] = rs->Field(1).toLongLong();
        return r;
    }

    EntornoPrueba entorno;
    std::unique_ptr<platform::Database> db;
};

TEST_F(DemoAndalucia, CadaProvinciaConSusCifrasOficialesYLosEscanosDeLaReglaDeCocientes) {
    const std::map<int, Publicada> publicadas = LeerPublicadas();
    ASSERT_EQ(publicadas.size(), 8u);
    // The seats published where the official data give them.
    const std::map<int, std::map<QString, qint64>> kEscanosPublicados = {
        {4, {{"PP", 4}, {"PSOE-A", 3}, {"VOX", 2}, {"Cs", 2}, {QString::fromUtf8("ADELANTE ANDALUCÍA"), 1}}},
        {11, {{"PSOE-A", 4}, {"Cs", 3}, {QString::fromUtf8("ADELANTE ANDALUCÍA"), 3}, {"PP", 3}, {"VOX", 2}}},
        {41, {{"PSOE-A", 6}, {QString::fromUtf8("ADELANTE ANDALUCÍA"), 4}, {"Cs", 3}, {"PP", 3}, {"VOX", 2}}},
    };
    EXPECT_EQ(Pares("SELECT CODPRO, count(*) FROM JCONTR GROUP BY CODPRO").size(), 8u);
    for (const auto& [provincia, p] : publicadas) {
        SCOPED_TRACE(p.nombre.toStdString());
        for (int disele : {0, 1}) {
            SCOPED_TRACE(disele);
            auto t =
                db->OpenRecordset("SELECT * FROM JTOTCO WHERE TIPELE = 5 AND CODPRO = ? AND DISELE = ? AND COMARC = 0",
                                  TipoRecordset::ForwardOnly, {provincia, disele});
            ASSERT_FALSE(t->EOF_());
            EXPECT_EQ(t->Text("NOMTOT").trimmed(), p.nombre);
            EXPECT_EQ(t->Int("CENELE"), p.censo);
            EXPECT_EQ(t->Int("CERTIF"), p.certif);
            EXPECT_EQ(t->Int("VOTTOT"), p.votantes);
            EXPECT_EQ(t->Int("VOTNUL"), p.nulos);
            EXPECT_EQ(t->Int("VOTBLA"), p.blancos);
            // Blank plus candidature votes: 17 above the published valid votes in Córdoba, where one
            // official station's candidature votes exceed its voters less its null votes.
            EXPECT_EQ(t->Int("VOTVAL"), p.blancos + p.candidaturas);
            EXPECT_EQ(t->Int("VOTCAN"), p.candidaturas);
            EXPECT_EQ(t->Int("CANELE"), p.escanos);
        }
        const QString porSiglas = QStringLiteral(
            "SELECT P.SIGLAS, T.%1 FROM JTOTPA T, JPARTI P WHERE T.CODPAR = P.CODPAR AND T.TIPELE = 5 AND T.CODPRO = ? "
            "AND T.DISELE = 0 AND T.COMARC = 0");
        EXPECT_EQ(Pares(porSiglas.arg("VOTPAR"), {provincia}), p.votos);

        // The seats are those of the program's own quotients, computed on the loaded votes.
        std::map<QString, qint64> escanos = Pares(porSiglas.arg("CANPAR"), {provincia});
        std::map<QString, qint64> ganados;
        for (const auto& [siglas, n] : escanos)
            if (n > 0) ganados[siglas] = n;
        EXPECT_EQ(ganados, Pares("SELECT P.SIGLAS, count(*) FROM JCOCIEN C, JPARTI P WHERE C.CODPAR = P.CODPAR "
                                 "AND C.TIPELE = 5 AND C.CODPRO = ? AND C.DISELE = 1 AND C.CODMUN = 0 "
                                 "AND C.SELECCIONADO = -1 GROUP BY P.SIGLAS",
                                 {provincia}));
        qint64 suma = 0;
        for (const auto& [siglas, n] : ganados) suma += n;
        EXPECT_EQ(suma, p.escanos);
        if (kEscanosPublicados.count(provincia)) {
            EXPECT_EQ(ganados, kEscanosPublicados.at(provincia));
        }

        // The votes from abroad under the municipality the records read.
        EXPECT_EQ(
            db->Scalar("SELECT Trim(NOMMUN) FROM JNOMMU WHERE CODPRO = ? AND CODMUN = 991", {provincia}).toString(),
            "Residentes Ausentes " + p.nombre);
        EXPECT_EQ(db->Scalar("SELECT count(*) FROM JMUNCO WHERE CODPRO = ? AND CODMUN >= 990", {provincia}).toInt(), 1);
    }
}

TEST_F(DemoAndalucia, LaComunidadEsLaSumaDeSusProvincias) {
    const char* kCampos[] = {"CENELE", "CERTIF", "VOTTOT", "ABSTEN", "VOTBLA", "VOTNUL", "VOTCAN", "VOTVAL", "CANELE"};
    for (const char* campo : kCampos) {
        SCOPED_TRACE(campo);
        const QString suma = QStringLiteral(
            "SELECT Sum(%1) FROM JTOTCO WHERE TIPELE = 5 AND CODPRO <> 99 AND DISELE = 0 AND COMARC = 0");
        const QString region =
            QStringLiteral("SELECT %1 FROM JTOTCO WHERE TIPELE = 5 AND CODPRO = 99 AND DISELE = 0 AND COMARC = 0");
        EXPECT_EQ(db->Scalar(region.arg(campo)).toLongLong(), db->Scalar(suma.arg(campo)).toLongLong());
    }
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM JTOTCO WHERE CODPRO = 99").toInt(), 1);
    auto r = db->OpenRecordset("SELECT * FROM JTOTCO WHERE CODPRO = 99", TipoRecordset::ForwardOnly);
    EXPECT_EQ(r->Text("NOMTOT").trimmed(), QString::fromUtf8("Andalucía"));
    EXPECT_EQ(r->Int("CANELE"), 109);
    EXPECT_EQ(r->Text("SWDHON"), "N");
    // 3,699,962 voters of 6,542,076 electors: 56.56 %; 56,939 blank votes of them: 1.54 %.
    EXPECT_DOUBLE_EQ(r->Field("PVOTOT").toDouble(), 56.56);
    EXPECT_DOUBLE_EQ(r->Field("PABSTE").toDouble(), 43.44);
    EXPECT_DOUBLE_EQ(r->Field("PVOBLA").toDouble(), 1.54);

    // Each candidature once, under its code at region level, with the provinces' votes and seats.
    for (const char* campo : {"VOTPAR", "CANPAR"}) {
        SCOPED_TRACE(campo);
        const QString sql = QStringLiteral(
            "SELECT P.SIGLAS, Sum(T.%1) FROM JTOTPA T, JPARTI P WHERE T.AGRCOM = P.CODPAR AND T.TIPELE = 5 "
            "AND T.CODPRO %2 AND T.DISELE = 0 AND T.COMARC = 0 GROUP BY P.SIGLAS");
        EXPECT_EQ(Pares(sql.arg(campo, "= 99")), Pares(sql.arg(campo, "<> 99")));
    }
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM JTOTPA WHERE CODPRO = 99").toInt(), 27);
    EXPECT_EQ(r->Int("NUMCAN"), 27);
    EXPECT_DOUBLE_EQ(db->Scalar("SELECT T.PVOPAR FROM JTOTPA T, JPARTI P WHERE T.CODPAR = P.CODPAR AND T.CODPRO = 99 "
                                "AND Trim(P.SIGLAS) = 'PSOE-A'")
                         .toDouble(),
                     27.94);  // 1,010,889 of 3,618,591 valid votes
}

// The tool loads each folder as the province its name gives, through the loader's province
// check: Huelva's files in Cádiz's folder stop the whole load, which leaves nothing behind.
TEST(PrepararDemoAndalucia, LosFicherosDeOtraProvinciaSeRechazan) {
    EntornoPrueba entorno;
    const QString raiz = entorno.carpeta();
    const QString base = entorno.CopiarBaseVacia();
    const QString origen = CarpetaFuentes() + "data/demo-andalucia/";
    ASSERT_TRUE(QFile::copy(origen + "Quelmar.Ini", raiz + "Quelmar.Ini"));
    for (const auto& [carpeta, provincia] : {std::pair{"04", "04"}, {"11", "21"}}) {
        QDir().mkpath(raiz + "region/" + carpeta);
        for (const QString& f : QDir(origen + provincia).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(origen + provincia + "/" + f, raiz + "region/" + carpeta + "/" + f));
    }
    QProcess tool;
    tool.start(qEnvironmentVariable("ESCRUTINIO_PREPARAR_DEMO"), {raiz, raiz + "region"});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(
        QString::fromUtf8(tool.readAllStandardError())
            .contains(QString::fromUtf8("La provincia del fichero de control no es la de esta Junta Electoral.")));
    auto db = platform::Database::Open(base, false, true);
    for (const char* tabla : {"JCONTR", "JMESCO", "JTOTCO", "JCOCIEN"})
        EXPECT_EQ(db->Scalar(QStringLiteral("SELECT count(*) FROM %1").arg(tabla)).toInt(), 0) << tabla;
}

}  // namespace
