// The shipped catalogue: every message the code asks for has its Castellano text,
// the other languages define the same numbers, and the reference tables hold the
// real provinces with boards the identification can confirm. The shipped empty database
// comes alone.
#include "platform/Database.h"
#include "support/Soporte.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>

using platform::Database;
using platform::TipoRecordset;

namespace {

// Every test opens the same shipped empty database, from the built application folder.
std::unique_ptr<Database> AbrirPlantilla() {
    return Database::Open(CarpetaAplicacionConstruida() + "BaseVacia/ESCRUTINIO.MDB", false, true);
}

// Message number -> first place in src/ where Msg(<number>) appears.
std::map<int, QString> MensajesUsadosEnElCodigo() {
    // Only a literal number inside Msg( ) is found, with optional spaces. A call whose argument is
    // a name or an expression is not seen.
    static const QRegularExpression uso(QStringLiteral(R"(\bMsg\(\s*(\d+)\s*\))"));
    std::map<int, QString> usados;
    QDirIterator it(CarpetaFuentes() + "src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        QFile f(ruta);
        // An unreadable file counts as a failure, but the scan goes on with the rest.
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no se puede leer " << ruta.toStdString();
            continue;
        }
        const QStringList lineas = QString::fromUtf8(f.readAll()).split('\n');
        for (int i = 0; i < lineas.size(); ++i) {
            for (auto m = uso.globalMatch(lineas[i]); m.hasNext();) {
                const int numero = m.next().captured(1).toInt();
                // emplace keeps the first entry for a number, so later uses do not replace it.
                // "First" follows QDirIterator's visiting order, and the line number is 1-based.
                // The path is relative to the sources folder.
                usados.emplace(numero, QStringLiteral("%1:%2").arg(ruta.mid(CarpetaFuentes().size())).arg(i + 1));
            }
        }
    }
    return usados;
}

// Repeated numbers collapse in the set; NingunNumeroRepetidoNiTextoVacio checks for them
// separately.
std::set<int> NumerosDelIdioma(Database& db, int idioma) {
    std::set<int> numeros;
    auto rs =
        db.OpenRecordset("SELECT COD_MENSAJE FROM MENSAJES WHERE COD_IDIOMA = ?", TipoRecordset::ForwardOnly, {idioma});
    for (; !rs->EOF_(); rs->MoveNext()) numeros.insert(static_cast<int>(rs->Int("COD_MENSAJE")));
    return numeros;
}

// Its folder is what the way back from a damaged database copies from: nothing of the tool that
// built it stays beside it (a journal, a half-built file).
TEST(Plantilla, LaCarpetaDeLaBaseVaciaSoloLlevaLaBase) {
    const QDir carpeta(CarpetaAplicacionConstruida() + "BaseVacia");
    ASSERT_TRUE(carpeta.exists());
    // Every entry is listed, hidden and system ones included. The joined list must equal the file
    // name exactly, so any extra entry fails.
    EXPECT_EQ(carpeta.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .join(' ')
                  .toStdString(),
              "ESCRUTINIO.MDB");
}

TEST(CatalogoMensajes, CadaMensajeDelCodigoTieneTextoEnCastellano) {
    const auto usados = MensajesUsadosEnElCodigo();
    ASSERT_FALSE(usados.empty()) << "no se ha encontrado ningún Msg(n) bajo src/";
    auto db = AbrirPlantilla();
    for (const auto& [numero, donde] : usados) {
        // A number with no Castellano row gives a null value, which converts to an empty string
        // and fails the text check.
        EXPECT_TRUE(numero >= 1 && numero <= 1000) << donde.toStdString() << ": Msg(" << numero << ")";
        const QString texto =
            db->Scalar("SELECT LIT_MENSAJE FROM MENSAJES WHERE COD_IDIOMA = 1 AND COD_MENSAJE = ?", {numero})
                .toString();
        EXPECT_FALSE(texto.trimmed().isEmpty())
            << "Msg(" << numero << ") sin texto en castellano, usado en " << donde.toStdString();
    }
}

TEST(CatalogoMensajes, LosOtrosIdiomasDefinenLosMismosNumeros) {
    auto db = AbrirPlantilla();
    const auto castellano = NumerosDelIdioma(*db, 1);
    ASSERT_FALSE(castellano.empty());
    for (int idioma : {2, 3, 4, 7}) {
        const auto numeros = NumerosDelIdioma(*db, idioma);
        std::vector<int> faltan, sobran;
        // Both directions are checked on the sorted sets: numbers missing from a language, and
        // numbers it defines that Castellano lacks.
        std::set_difference(castellano.begin(), castellano.end(), numeros.begin(), numeros.end(),
                            std::back_inserter(faltan));
        std::set_difference(numeros.begin(), numeros.end(), castellano.begin(), castellano.end(),
                            std::back_inserter(sobran));
        EXPECT_TRUE(faltan.empty()) << "idioma " << idioma << ": faltan " << ::testing::PrintToString(faltan);
        EXPECT_TRUE(sobran.empty()) << "idioma " << idioma << ": sobran " << ::testing::PrintToString(sobran);
    }
}

TEST(CatalogoMensajes, NingunNumeroRepetidoNiTextoVacio) {
    auto db = AbrirPlantilla();
    // A repeated number would make the loaded text depend on row order.
    auto repetidos = db->OpenRecordset(
        "SELECT COD_IDIOMA, COD_MENSAJE FROM MENSAJES GROUP BY COD_IDIOMA, COD_MENSAJE HAVING count(*) > 1",
        TipoRecordset::ForwardOnly);
    for (; !repetidos->EOF_(); repetidos->MoveNext())
        ADD_FAILURE() << "idioma " << repetidos->Int("COD_IDIOMA") << ": mensaje " << repetidos->Int("COD_MENSAJE")
                      << " repetido";
    // In SQL, trim(NULL) is NULL, so a NULL LIT_MENSAJE is not counted here, only texts made of
    // spaces.
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM MENSAJES WHERE trim(LIT_MENSAJE) = ''").toInt(), 0);
}

TEST(CatalogoReferencia, JuntasProvincialesDeLasCincuentaYDosProvincias) {
    auto db = AbrirPlantilla();
    std::map<int, int> comunidadDe;  // INE province code -> region code
    auto rs = db->OpenRecordset("SELECT CODCOM, CODPRO, NOMBRE FROM JUNTASELECTORALES WHERE CODZON = 0",
                                TipoRecordset::ForwardOnly);
    for (; !rs->EOF_(); rs->MoveNext()) {
        const int codpro = static_cast<int>(rs->Int("CODPRO"));
        EXPECT_TRUE(comunidadDe.emplace(codpro, static_cast<int>(rs->Int("CODCOM"))).second)
            << "provincia " << codpro << " repetida";
        EXPECT_FALSE(rs->Text("NOMBRE").trimmed().isEmpty()) << "provincia " << codpro << " sin nombre";
    }
    // With 52 distinct integer codes whose smallest is 1 and largest is 52, the codes must be
    // exactly 1 to 52.
    ASSERT_EQ(comunidadDe.size(), 52u);
    EXPECT_EQ(comunidadDe.begin()->first, 1);
    EXPECT_EQ(comunidadDe.rbegin()->first, 52);

    // A few provinces whose region is easy to get wrong.
    const std::pair<int, int> casos[] = {{1, 14}, {7, 4},  {15, 11}, {26, 16}, {30, 15}, {31, 13},
                                         {33, 3}, {35, 5}, {38, 5},  {46, 17}, {51, 18}, {52, 19}};
    // operator[] inserts 0 for a code not seen, but the size check above has already shown that
    // every code from 1 to 52 is present.
    for (const auto& [provincia, comunidad] : casos) EXPECT_EQ(comunidadDe[provincia], comunidad) << provincia;
}

TEST(CatalogoReferencia, CadaJuntaSePuedeConfirmar) {
    // The identification confirms a board only when CIRCUNSCRIPCIONES lists its pair,
    // and takes the region from there.
    auto db = AbrirPlantilla();
    auto rs =
        db->OpenRecordset("SELECT CODCOM, CODPRO, CODZON, NOMBRE FROM JUNTASELECTORALES", TipoRecordset::ForwardOnly);
    int juntas = 0;
    for (; !rs->EOF_(); rs->MoveNext(), ++juntas) {
        // A pair missing from CIRCUNSCRIPCIONES gives a null value, which converts to 0 and fails
        // against a nonzero CODCOM.
        const QVariant comunidad = db->Scalar("SELECT CODCOM FROM CIRCUNSCRIPCIONES WHERE CODPRO = ? AND CODZON = ?",
                                              {rs->Int("CODPRO"), rs->Int("CODZON")});
        EXPECT_EQ(comunidad.toLongLong(), rs->Int("CODCOM")) << rs->Text("NOMBRE").toStdString();
    }
    // The counts must match, so CIRCUNSCRIPCIONES holds no more rows than there are boards.
    EXPECT_EQ(db->Scalar("SELECT count(*) FROM CIRCUNSCRIPCIONES").toInt(), juntas);
}

TEST(CatalogoReferencia, EpigrafesConCodigosYMarcasConocidos) {
    auto db = AbrirPlantilla();
    // The pattern pairs '#' signs from left to right, so each match is one mark, "#...#", and it
    // must be one of the known marks.
    static const QRegularExpression marca(QStringLiteral("#[^#]*#"));
    const QStringList marcasValidas = {"#NOMBREJUNTA#", "#DIAINI#",  "#HORAINI#",
                                       "#DIAFIN#",      "#HORAFIN#", "#CIRCUNSCRIPCION#"};
    const QStringList codigosValidos = {"0", "1", "2", "5", "10", "11", "12", "15"};
    auto rs = db->OpenRecordset("SELECT * FROM JACTAEPI", TipoRecordset::ForwardOnly);
    int filas = 0;
    for (; !rs->EOF_(); rs->MoveNext(), ++filas) {
        const QString donde = QStringLiteral("%1/%2/%3 %4")
                                  .arg(rs->Int("CODCOM"))
                                  .arg(rs->Int("TIPELE"))
                                  .arg(rs->Int("CODACTA"))
                                  .arg(rs->Text("COD_RANG"));
        EXPECT_EQ(rs->Int("COD_IDIOM"), 1) << donde.toStdString();
        EXPECT_TRUE(codigosValidos.contains(rs->Text("COD_FOR"))) << donde.toStdString();
        EXPECT_FALSE(rs->Text("COD_RANG").isEmpty()) << donde.toStdString();
        for (auto m = marca.globalMatch(rs->Text("LIT_EPI")); m.hasNext();) {
            const QString encontrada = m.next().captured();
            EXPECT_TRUE(marcasValidas.contains(encontrada)) << donde.toStdString() << ": " << encontrada.toStdString();
        }
    }
    // An empty JACTAEPI would pass the loop, so at least one row is required.
    EXPECT_GT(filas, 0);
}

}  // namespace
