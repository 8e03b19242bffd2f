// The observations document, read back with a small RTF reader: text, bold and size of every run.
#include "records/modObservaciones.h"

#include "database/Fixtures.h"
#include "records/LectorRtf.h"
#include "support/DiscoPequeno.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <ostream>

// Gives gtest a readable form of QString in failure messages, in quotes.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Shows a run as its text, whether it is bold, and its point size, matching how the expected runs
// are written.
inline void PrintTo(const TramoRtf& t, std::ostream* os) {
    *os << '{' << '"' << t.texto.toStdString() << '"' << (t.negrita ? " negrita " : " normal ") << t.tamano << '}';
}

namespace {

using modObservaciones::GenerarDocumento;

// Province set on the database in SetUp. Rows with any other province are left out of the
// document.
constexpr int kProvincia = 28;
// The only election GenerarDocumento is called for. Rows of other elections are ignored.
constexpr int kEleccion = 5;
// The 70-dash rule expected as a paragraph between two observations.
const QString kRegla(70, u'-');

// The defaults describe a row of municipality 5 (named Alcalá in SetUp) at table 1-001-A with the
// text "Urna precintada". The date and time have no default, so every row must supply them.
struct Fila {
    const char *fecha, *hora;
    int codmun = 5;
    QString texto = QStringLiteral("Urna precintada");
    int dismun = 1;
    const char *codsec = "001", *codmes = "A";
};

class Observaciones : public ::testing::Test {
protected:
    void SetUp() override {
        raiz = std::make_unique<RaizDatos>(true);
        bd = raiz->Abrir();
        ASSERT_TRUE(bd->Abierta());
        // Messages must be loaded. Otherwise expected texts built from Msg would be empty and
        // would match an empty message by accident.
        ASSERT_FALSE(Msg(704).isEmpty());
        bd->Provincia = kProvincia;
        // The title EsperarMensaje expects on every message.
        App().sTituloAplicacion = QStringLiteral("Escrutinio de prueba");
        carpeta = raiz->entorno.carpeta() + "aplicacion/";
        ASSERT_TRUE(QDir().mkpath(carpeta));
        // Names municipalities 5 and 6 only. Municipality 7 is left without a name on purpose for
        // MunicipioSinNombre.
        Sql("INSERT INTO JNOMMU (CODPRO, CODMUN, NOMMUN) VALUES (?, 5, ?), (?, 6, 'Dos Hermanas')",
            {kProvincia, QString::fromUtf8("Alcalá"), kProvincia});
    }

    void Sql(const QString& sql, const platform::Parametros& p = {}) {
        // A failing statement stops the helper and shows the SQL in the message.
        ASSERT_EQ(bd->Ejecutar(sql, p), 0) << sql.toStdString();
    }
    // By default inserts a row for the election and province that Generar reads.
    void Observar(const Fila& f, int tipele = kEleccion, int codpro = kProvincia) {
        Sql("INSERT INTO OBSERV_MESA (TIPELE, CODPRO, CODMUN, DISMUN, CODSEC, CODMES, MAQUINA, FECHA, HORA, "
            "OBSERVACION) VALUES (?, ?, ?, ?, ?, ?, 'PC', ?, ?, ?)",
            {tipele, codpro, f.codmun, f.dismun, f.codsec, f.codmes, f.fecha, f.hora, f.texto});
    }
    void Generar() { GenerarDocumento(*bd, kEleccion, carpeta); }

    QString Documento() const { return carpeta + "Observaciones Escrutinio.Rtf"; }
    // Gives an empty array when the file cannot be opened, so a missing document compares as
    // empty.
    QByteArray Contenido(const QString& ruta) const {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Escribir(const QString& ruta, const QByteArray& datos) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }
    // The document must end in "}\r\n", parse without error and use no control word the reader
    // does not know.
    DocumentoRtf Leido() const {
        const QByteArray rtf = Contenido(Documento());
        EXPECT_TRUE(rtf.endsWith("}\r\n"));
        DocumentoRtf d = LeerRtf(rtf);
        EXPECT_TRUE(d.valido) << d.error.toStdString();
        EXPECT_TRUE(d.desconocidas.isEmpty()) << d.desconocidas.join(' ').toStdString();
        return d;
    }
    // Every bold run as "paragraph:text"; every run must be 9 points.
    static QStringList Negritas(const DocumentoRtf& d) {
        QStringList r;
        for (size_t i = 0; i < d.parrafos.size(); ++i)
            for (const TramoRtf& t : d.parrafos[i]) {
                EXPECT_EQ(t.tamano, 9) << t.texto.toStdString();
                // Each entry is the paragraph index and the text, e.g. "7:Fecha" for the label in
                // the eighth paragraph.
                if (t.negrita) r << QString::number(i) + ":" + t.texto;
            }
        return r;
    }
    QStringList Ficheros() const {
        // Hidden files are included, so lock files and leftovers beside the document are counted
        // too.
        return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    const std::vector<MensajeMostrado>& mensajes() { return raiz->entorno.dialogo().mensajes; }
    void EsperarMensaje(const MensajeMostrado& m) {
        // Exactly one message is expected, so tests that show several clear the list first.
        ASSERT_EQ(mensajes().size(), 1u);
        const MensajeMostrado& v = mensajes()[0];
        EXPECT_EQ(v.titulo, "Escrutinio de prueba");
        EXPECT_EQ(v.linea1, m.linea1);
        EXPECT_EQ(v.linea2, m.linea2);
        EXPECT_EQ(v.linea3, m.linea3);
        // Every message offers one button, whatever the expectation passes.
        EXPECT_EQ(v.botones, 2);  // Aceptar alone
        EXPECT_EQ(v.icono, m.icono);
        EXPECT_EQ(v.modo, m.modo);
    }
    // The closing message names Msg(704) and the document's path.
    void EsperarCierre() { EsperarMensaje({"", Msg(704), "", Documento(), 0, 3, 0}); }
    // The warning shown when the document cannot be replaced, built from Msg(707) to Msg(709).
    void EsperarAvisoDeDocumentoAbierto() { EsperarMensaje({"", Msg(707), Msg(708), Msg(709), 0, 2, 1}); }

    std::unique_ptr<RaizDatos> raiz;
    std::shared_ptr<clsBaseDatos> bd;
    QString carpeta;
};

// Rows for another election or province do not count. With none left, Msg(700) is shown, and both
// the old document and the leftover file are removed.
TEST_F(Observaciones, SinObservacionesNoQuedaDocumento) {
    Escribir(Documento(), "{\\rtf1 viejo}");
    Escribir(carpeta + "Borrar", "trabajo de una vez anterior");
    Observar({"9/05/2011", "10:30"}, 4);                          // another election
    Observar({"9/05/2011", "10:30"}, kEleccion, kProvincia + 1);  // another province
    Generar();
    EsperarMensaje({"", Msg(700), "", "", 0, 3, 0});
    EXPECT_TRUE(Ficheros().isEmpty()) << Ficheros().join(',').toStdString();
}

// Labels are bold and values regular, all at 9 points. The date and time are separated by two
// tabs, and the table is shown as district, section and table joined by dashes.
TEST_F(Observaciones, UnaObservacion) {
    Escribir(carpeta + "Borrar", "trabajo de una vez anterior");
    Observar({"9/05/2011", "10:30"});
    Generar();
    EsperarCierre();
    EXPECT_EQ(Ficheros(), QStringList{"Observaciones Escrutinio.Rtf"});

    const DocumentoRtf d = Leido();
    using T = std::vector<TramoRtf>;
    // After the text comes an empty paragraph, then the empty run after the last paragraph mark.
    const std::vector<T> esperado = {
        {{"Fecha", true, 9}, {": 9/05/2011\t\t", false, 9}, {"Hora", true, 9}, {": 10:30", false, 9}},
        {{"Municipio", true, 9}, {QString::fromUtf8(": 5 Alcalá"), false, 9}},
        {{"Mesa", true, 9}, {": 1-001-A", false, 9}},
        {{"Observaciones", true, 9}, {":", false, 9}},
        {{"Urna precintada", false, 9}},
        {},
        {},  // what follows the last paragraph mark
    };
    ASSERT_EQ(d.parrafos.size(), esperado.size()) << d.Lineas().join('|').toStdString();
    for (size_t i = 0; i < esperado.size(); ++i) EXPECT_EQ(d.parrafos[i], esperado[i]) << "párrafo " << i;
}

// Rows are inserted out of order and come back by date: 9/05 before 10/05. Sorting them as text
// would have put "10/05" first.
TEST_F(Observaciones, DosObservacionesEnOrdenDeFechaConUnaReglaEntreEllas) {
    Escribir(Documento(), "{\\rtf1 viejo}");
    Observar({"10/05/2011", "08:00", 6, "Segunda", 2, "002", "B"});
    Observar({"9/05/2011", "21:15"});
    Generar();
    EsperarCierre();
    EXPECT_EQ(Ficheros(), QStringList{"Observaciones Escrutinio.Rtf"});

    const DocumentoRtf d = Leido();
    EXPECT_EQ(d.Lineas(),
              (QStringList{"Fecha: 9/05/2011\t\tHora: 21:15", QString::fromUtf8("Municipio: 5 Alcalá"), "Mesa: 1-001-A",
                           "Observaciones:", "Urna precintada", "", kRegla, "Fecha: 10/05/2011\t\tHora: 08:00",
                           "Municipio: 6 Dos Hermanas", "Mesa: 2-002-B", "Observaciones:", "Segunda", "", ""}));
    // The second observation starts at paragraph 7, after the empty paragraph and the rule.
    EXPECT_EQ(Negritas(d), (QStringList{"0:Fecha", "0:Hora", "1:Municipio", "2:Mesa", "3:Observaciones", "7:Fecha",
                                        "7:Hora", "8:Municipio", "9:Mesa", "10:Observaciones"}));
}

// Labels are searched in order, as whole words and ignoring case. A match inside an observation
// text takes the place of the next expected label, so in the first case "fecha" in paragraph 4 is
// bold and the second row's Fecha at 7 is not.
TEST_F(Observaciones, LaPasadaDeNegritaBuscaPalabrasEnterasEnOrden) {
    struct Caso {
        const char* nombre;
        int idioma;
        QString primerTexto;
        QStringList negritas;
    };
    const Caso casos[] = {
        {"una etiqueta en el texto ocupa el lugar de la siguiente",
         1,
         "ver fecha: 10/05",
         {"0:Fecha", "0:Hora", "1:Municipio", "2:Mesa", "3:Observaciones", "4:fecha", "7:Hora", "8:Municipio", "9:Mesa",
          "10:Observaciones"}},
        {"en mayúsculas también",
         1,
         "VER FECHA: 10/05",
         {"0:Fecha", "0:Hora", "1:Municipio", "2:Mesa", "3:Observaciones", "4:FECHA", "7:Hora", "8:Municipio", "9:Mesa",
          "10:Observaciones"}},
        {"dentro de otra palabra no cuenta",
         1,
         "Lafecha: 10/05",
         {"0:Fecha", "0:Hora", "1:Municipio", "2:Mesa", "3:Observaciones", "7:Fecha", "7:Hora", "8:Municipio", "9:Mesa",
          "10:Observaciones"}},
        {"en catalán solo Hora y Mesa, y solo en la primera", 2, "Urna precintada", {"0:Hora", "2:Mesa"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // EsperarCierre expects exactly one message, so the messages of the previous case are
        // cleared.
        raiz->entorno.dialogo().mensajes.clear();
        Sql("DELETE FROM OBSERV_MESA");
        App().nIdioma = c.idioma;
        // Reloads the messages so the labels follow the language just set.
        ASSERT_EQ(bd->CargarMensajes(), 0);
        Observar({"9/05/2011", "10:30", 5, c.primerTexto});
        Observar({"9/05/2011", "11:30", 6, "Segunda"});
        Generar();
        EsperarCierre();
        EXPECT_EQ(Negritas(Leido()), c.negritas);
    }
    // The last case left a Catalan document, whose labels are Data, Municipi and Observacions.
    EXPECT_EQ(Leido().Texto(0), "Data: 9/05/2011\t\tHora: 10:30");
    EXPECT_EQ(Leido().Texto(1), QString::fromUtf8("Municipi: 5 Alcalá"));
    EXPECT_EQ(Leido().Texto(3), "Observacions:");
}

TEST_F(Observaciones, MunicipioSinNombre) {
    Observar({"9/05/2011", "10:30", 7});
    Generar();
    EsperarCierre();
    // A municipality with no name keeps the blank after its number.
    EXPECT_EQ(Leido().Texto(1), "Municipio: 7 ");
}

TEST_F(Observaciones, UnFalloAlLeerElNombreDejaLaFilaSinNombre) {
    Observar({"9/05/2011", "10:30"});
    Sql("DROP TABLE JNOMMU");
    Generar();
    // The failed name lookup shows an error message but the document is still written, so the
    // closing message follows.
    ASSERT_EQ(mensajes().size(), 2u);
    EXPECT_EQ(mensajes()[0].titulo, "Error de Acceso a Datos - 19-DNM");
    EXPECT_EQ(mensajes()[1].linea1, Msg(704));
    EXPECT_EQ(Leido().Texto(1), "Municipio: 5 ");
}

TEST_F(Observaciones, UnFalloAlLeerLasFilasTerminaElPrograma) {
    Escribir(Documento(), "{\\rtf1 viejo}");
    Observar({"9/05/2011", "10:30"});
    Sql("DROP TABLE OBSERV_MESA");
    // A failure reading the rows ends the program by throwing after one error message, and no
    // closing message is shown.
    EXPECT_THROW(Generar(), ProgramaTerminado);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_EQ(mensajes()[0].titulo, "Error de Acceso a Datos - 18-DOMT");
    // The document of before stays until a new one is whole.
    EXPECT_EQ(Contenido(Documento()), "{\\rtf1 viejo}");
}

TEST_F(Observaciones, TextoQueNoEsAsciiNiCabeEnWindows1252) {
    // Mixes RTF's own special characters with characters outside Windows-1252, including one
    // outside the Basic Multilingual Plane, and all must read back unchanged.
    const QString texto = QString::fromUtf8("Ñandú {llave} \\barra € Łódź 😀");
    Observar({"9/05/2011", "10:30", 5, texto});
    Generar();
    EsperarCierre();
    EXPECT_EQ(Leido().Texto(4), texto);
}

TEST_F(Observaciones, LosSaltosDeLineaDeUnTextoSonParrafos) {
    // CRLF, LF and a lone CR each start a new paragraph, and CRLF counts as one break, not two.
    Observar({"9/05/2011", "10:30", 5, "uno\r\ndos\nTres\rcuatro"});
    Generar();
    EsperarCierre();
    // The list starts at the text's first paragraph. The two empty entries are the blank paragraph
    // and the run after the last mark.
    EXPECT_EQ(Leido().Lineas().mid(4), (QStringList{"uno", "dos", "Tres", "cuatro", "", ""}));
}

TEST_F(Observaciones, LoQueNoSePuedeSustituirQuedaComoEstaba) {
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        std::function<void()> comprobar;
    };
    // The lock file an office program leaves beside an open document.
    const QString bloqueo = carpeta + ".~lock.Observaciones Escrutinio.Rtf#";
    const Caso casos[] = {
        {"una carpeta con el nombre del documento",
         [&] {
             ASSERT_TRUE(QDir().mkpath(Documento()));
             Escribir(Documento() + "/dentro.txt", "intacto");
         },
         [&] {
             EXPECT_TRUE(QFileInfo(Documento()).isDir());
             EXPECT_EQ(Contenido(Documento() + "/dentro.txt"), "intacto");
             EXPECT_EQ(Ficheros(), QStringList{"Observaciones Escrutinio.Rtf"});
             // Each case removes what it made, so the next case starts from the folder holding
             // only the generated row.
             QDir(Documento()).removeRecursively();
         }},
        {"el documento abierto en un programa de oficina",
         [&] {
             Escribir(Documento(), "{\\rtf1 abierto}");
             Escribir(bloqueo, "bloqueo");
         },
         [&] {
             EXPECT_EQ(Contenido(Documento()), "{\\rtf1 abierto}");
             // Nothing new is left beside the open document and its lock.
             EXPECT_EQ(Ficheros(),
                       (QStringList{".~lock.Observaciones Escrutinio.Rtf#", "Observaciones Escrutinio.Rtf"}));
             QFile::remove(Documento());
             QFile::remove(bloqueo);
         }},
    };
    Observar({"9/05/2011", "10:30"});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        raiz->entorno.dialogo().mensajes.clear();
        c.preparar();
        Generar();
        EsperarAvisoDeDocumentoAbierto();
        c.comprobar();
    }
}

TEST_F(Observaciones, UnBloqueoSinDocumentoNoImpide) {
    // A lock file with no document beside it does not stop the document from being written.
    Escribir(carpeta + ".~lock.Observaciones Escrutinio.Rtf#", "bloqueo de un programa que ya terminó");
    Observar({"9/05/2011", "10:30"});
    Generar();
    EsperarCierre();
    EXPECT_EQ(Leido().Texto(4), "Urna precintada");
}

// The application folder on a disk that is full: the system's cause, and the document of
// before as it was, with nothing hidden left beside it.
TEST_F(Observaciones, UnDiscoLlenoLoDiceYDejaElDocumentoDeAntes) {
    DiscoPequeno disco(256);
    // The test is skipped rather than failed where no small file system can be mounted.
    if (!disco.Montado())
        GTEST_SKIP() << "the full disk case needs a small file system: " << disco.Motivo().toStdString();
    carpeta = disco.Carpeta();
    Escribir(Documento(), "{\\rtf1 viejo}");
    disco.Llenar(0);
    Observar({"9/05/2011", "10:30"});
    Generar();
    EsperarMensaje(
        {"", Msg(705), Msg(706) + "61 " + QString::fromLocal8Bit(strerror(ENOSPC)) + ": " + Documento(), "", 0, 0, 1});
    EXPECT_EQ(Contenido(Documento()), "{\\rtf1 viejo}");
    // Only the disk's own ".lastre" file and the untouched old document remain.
    EXPECT_EQ(Ficheros(), (QStringList{".lastre", "Observaciones Escrutinio.Rtf"}));
}

TEST_F(Observaciones, CarpetaDeAplicacionInexistente) {
    carpeta = raiz->entorno.carpeta() + "no-existe/";
    Observar({"9/05/2011", "10:30"});
    Generar();
    const QString linea2 =
        Msg(706) + "76 No se ha encontrado la ruta de acceso: " + raiz->entorno.carpeta() + "no-existe/";
    EsperarMensaje({"", Msg(705), linea2, "", 0, 0, 1});
    // The missing folder is reported and is not created.
    EXPECT_FALSE(QFileInfo::exists(carpeta));
}

// Past the 1551st observation the labels stay regular.
TEST(PasadaDeNegrita, SoloLas1551PrimerasFilas) {
    // 1553 identical rows, two more than the limit on bold labels.
    std::vector<modObservaciones::Observacion> filas(
        1553, {"9/05/2011", "10:30", "5", "Alcalá", "1", "001", "A", "Urna precintada"});
    const QString texto =
        modObservaciones::TextoDocumento(filas, {"Fecha", "Hora", "Municipio", "Mesa", "Observaciones"});
    // One flag per character of the plain text.
    const std::vector<bool> negrita = modObservaciones::MarcarEtiquetas(texto);
    ASSERT_EQ(negrita.size(), static_cast<size_t>(texto.size()));
    for (const QString etiqueta : {"Fecha:", "Hora:", "Municipio:", "Mesa:", "Observaciones:"}) {
        SCOPED_TRACE(etiqueta.toStdString());
        int fila = 0;
        for (qsizetype p = texto.indexOf(etiqueta); p >= 0; p = texto.indexOf(etiqueta, p + 1)) {
            ++fila;
            const bool esperado = fila <= 1551;
            for (qsizetype i = p; i < p + etiqueta.size() - 1; ++i)
                ASSERT_EQ(negrita[static_cast<size_t>(i)], esperado) << "fila " << fila;
            // The colon after a label is never bold, not even in the rows where the label is.
            ASSERT_FALSE(negrita[static_cast<size_t>(p + etiqueta.size() - 1)]) << "los dos puntos, fila " << fila;
        }
        EXPECT_EQ(fila, 1553);
    }
    const qsizetype marcados = std::count(negrita.begin(), negrita.end(), true);
    // Each marked row has 5+4+9+4+13 = 35 bold characters, so 1551 rows give 54285.
    EXPECT_EQ(marcados, 1551 * (5 + 4 + 9 + 4 + 13));
}

}  // namespace
