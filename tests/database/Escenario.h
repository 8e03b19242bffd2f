// An election built row by row in a fresh copy of the empty database, for the totals and
// seat tests, with readers of what the members left.
#pragma once

#include "database/Fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

// A candidature line of a totals row (JTOTPA).
struct FilaPartido {
    int codpar = 0;
    int votos = 0;
    int agrpro = -1;  // -1: the candidature code
    int agrcom = -1;  // -1: the candidature code
    int ordcan = 0;
    int comarc = 0;
    int marca = 0;
    int canpar = 0;
};

// Test fixture that gives each test its own copy of the empty database, opened through RaizDatos,
// with province 41 and community 1 set on it; every insert helper reads bd->Provincia and
// bd->Comunidad when it runs, so a test that changes them redirects only the rows it adds
// afterwards.
class Escenario : public ::testing::Test {
protected:
    void SetUp() override {
        // The true argument sets App().bSoloConsulta before the copy is made and opened.
        raiz = std::make_unique<RaizDatos>(true);
        bd = raiz->Abrir();
        // A fatal failure here ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(bd->Abierta());
        bd->Provincia = 41;
        bd->Comunidad = 1;
    }

    // The ASSERT returns only from this helper, not from the calling test; the failure message
    // carries the statement text.
    void Sql(const QString& sql, const platform::Parametros& p = {}) {
        ASSERT_EQ(bd->Ejecutar(sql, p), 0) << sql.toStdString();
    }
    // Scalar gives the first column of the first row of the query.
    QVariant Valor(const QString& sql, const platform::Parametros& p = {}) { return bd->Motor()->Scalar(sql, p); }

    // A codpro below zero means the fixture's province; the zone is always 0 and INDHON 'S'.
    void Contr(int tipele, double porexc, int codpro = -1) {
        Sql("INSERT INTO JCONTR (TIPELE, CODCOM, CODPRO, CODZON, POREXC, INDHON) VALUES (?, ?, ?, 0, ?, 'S')",
            {tipele, bd->Comunidad, codpro < 0 ? bd->Provincia : codpro, porexc});
    }
    // A totals row (JTOTCO) with its seats and valid votes.
    void Total(int tipele, int disele, int canele, int votval, int comarc = 0, const QString& swdhon = "N",
               int codpro = -1) {
        // Only the seats (CANELE), valid votes (VOTVAL), comarca and SWDHON vary; every other
        // figure is written as 0 and NOMTOT as 'T'.
        Sql("INSERT INTO JTOTCO (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, NOMTOT, SWDHON, CENELE, CERTIF, "
            "VOTTOT, "
            "ABSTEN, VOTBLA, VOTNUL, VOTCAN, VOTVAL, NUMCAN, CANELE) VALUES (?, ?, ?, ?, ?, 0, 'T', ?, 0, 0, 0, 0, 0, "
            "0, 0, ?, 0, ?)",
            {tipele, bd->Comunidad, codpro < 0 ? bd->Provincia : codpro, disele, comarc, swdhon, votval, canele});
    }
    // Each line is written with ORDPRE equal to its candidature code and always in bd->Provincia;
    // an agrpro or agrcom below zero becomes the code, so {codpar 3, votos 100} stores AGRPRO 3
    // and AGRCOM 3.
    void Partidos(int tipele, int disele, const std::vector<FilaPartido>& filas) {
        for (const FilaPartido& f : filas)
            Sql("INSERT INTO JTOTPA (TIPELE, CODCOM, CODPRO, DISELE, COMARC, PARJUD, ORDPRE, CODPAR, ORDCAN, AGRPRO, "
                "AGRCOM, "
                "AGREST, VOTPAR, CANPAR, PVOPAR, MARCA) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0, ?, ?, 0, ?)",
                {tipele, bd->Comunidad, bd->Provincia, disele, f.comarc, f.codpar, f.codpar, f.ordcan,
                 f.agrpro < 0 ? f.codpar : f.agrpro, f.agrcom < 0 ? f.codpar : f.agrcom, f.votos, f.canpar, f.marca});
    }
    void Siglas(int codpar, const QString& siglas) {
        // NOMBRE is the acronym plus " nombre", so "PP" gives "PP nombre".
        Sql("INSERT INTO JPARTI (CODPAR, SIGLAS, NOMBRE) VALUES (?, ?, ?)", {codpar, siglas, siglas + " nombre"});
    }

    // A municipality's totals row, not summed, and its candidature lines (code, order).
    void Municipio(int tipele, int codmun, int disele, int canele = 0,
                   const std::vector<std::pair<int, int>>& lineas = {}, int comarc = 0) {
        // The row gets SWDHON 'S', NUMCAN 77 and zero votes and percentages; only seats, district
        // and comarca come from the arguments.
        Sql("INSERT INTO JMUNCO (TIPELE, CODCOM, CODPRO, CODMUN, DISELE, COMARC, PARJUD, SWDHON, CENELE, CERTIF, "
            "VOTTOT, "
            "ABSTEN, VOTBLA, VOTNUL, VOTCAN, VOTVAL, NUMCAN, CANELE, PVOTOT, PABSTE, PVOBLA, PVONUL) "
            "VALUES (?, ?, ?, ?, ?, ?, 0, 'S', 0, 0, 0, 0, 0, 0, 0, 0, 77, ?, 0, 0, 0, 0)",
            {tipele, bd->Comunidad, bd->Provincia, codmun, disele, comarc, canele});
        int ordpre = 0;
        for (auto [codpar, ordcan] : lineas)
            Sql("INSERT INTO JMUNPA (TIPELE, CODCOM, CODPRO, CODMUN, ORDPRE, CODPAR, ORDCAN, AGRPRO, AGRCOM, AGREST, "
                "VOTPAR, "
                "CANPAR, PVOPAR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 9, 0)",
                {tipele, bd->Comunidad, bd->Provincia, codmun, ++ordpre, codpar, ordcan, codpar, codpar});
    }
    // The figures a polling station takes from the test; the others it writes are 0.
    struct Cifras {
        int cenele = 0, certif = 0, vottot = 0, votbla = 0, votnul = 0;
    };
    // A polling station with its figures and the votes of its lines (ORDPRE 1, 2 ...),
    // whose candidature and order are `lineas`.
    void Mesa(int tipele, int codmun, const QString& codmes, int disele, Cifras c, const std::vector<int>& votos,
              const std::vector<std::pair<int, int>>& lineas) {
        // Every station lies in district 1, section '001', with state 'M' and no error.
        Sql("INSERT INTO JMESCO (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, DISELE, PARJUD, ESTADO, CODERR, "
            "CENELE, "
            "CERTIF, CERCOR, VOTTOT, VOTELE, VOTINT, VOTBLA, VOTNUL) VALUES (?, ?, ?, 1, '001', ?, ?, 0, 'M', 0, ?, ?, "
            "0, ?, 0, 0, ?, ?)",
            {tipele, bd->Provincia, codmun, codmes, disele, c.cenele, c.certif, c.vottot, c.votbla, c.votnul});
        // lineas is read at the same index as votos, so it needs at least as many entries; votos
        // {40, 60} gives ORDPRE 1 and 2.
        for (size_t i = 0; i < votos.size(); ++i)
            Sql("INSERT INTO JMESPA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, ORDPRE, CODPAR, AGREST, ORDCAN, "
                "VOTPAR) "
                "VALUES (?, ?, ?, 1, '001', ?, ?, ?, 0, ?, ?)",
                {tipele, bd->Provincia, codmun, codmes, static_cast<int>(i + 1), lineas[i].first, lineas[i].second,
                 votos[i]});
    }

    // CANPAR by candidature code of the rows of one totals row.
    std::map<int, int> Escanos(int tipele, int disele, int comarc = 0) {
        std::map<int, int> r;
        // Filtered by the fixture's province but not by community.
        auto rs = bd->Motor()->OpenRecordset(
            "SELECT CODPAR, CANPAR FROM JTOTPA WHERE TIPELE = ? AND CODPRO = ? AND DISELE = ? "
            "AND COMARC = ? ORDER BY CODPAR",
            TipoRecordset::ForwardOnly, {tipele, bd->Provincia, disele, comarc});
        // The += adds up several rows of the same code, and a code with no rows is absent from the
        // map.
        for (; !rs->EOF_(); rs->MoveNext())
            r[static_cast<int>(rs->Int("CODPAR"))] += static_cast<int>(rs->Int("CANPAR"));
        return r;
    }
    // A null result converts to 0.
    long long Cuenta(const QString& sql, const platform::Parametros& p = {}) { return Valor(sql, p).toLongLong(); }
    // A reference to the messages the test dialog has recorded so far, so they accumulate over the
    // test.
    std::vector<MensajeMostrado>& Mensajes() { return raiz->entorno.dialogo().mensajes; }
    int AvisosDeEmpate() {
        int n = 0;
        // Only an exact match of the title counts.
        for (const auto& m : Mensajes()) n += m.titulo == "Asignación de cargos electos." ? 1 : 0;
        return n;
    }

    // raiz owns the database copy; bd is also held by App().oBaseDatos, set in RaizDatos::Abrir.
    std::unique_ptr<RaizDatos> raiz;
    std::shared_ptr<clsBaseDatos> bd;
};
