/*
 * Builds the observations document. GenerarDocumento removes an old working file, checks that the
 * document can be replaced, reads every observation of the election through clsBaseDatos and looks
 * up each municipality's name. It then hands the text from TextoDocumento, with bold flags from
 * MarcarEtiquetas, to the RTF writer, and EscribirDocumento writes the bytes. Every failure
 * travels as a DbError carrying a run-time error number, and the catch blocks of GenerarDocumento
 * turn it, or a memory failure, into the one closing message.
 */
#include "records/modObservaciones.h"

#include "database/clsBaseDatos.h"
#include "platform/Ficheros.h"
#include "records/EscritorRtf.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Mensajes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <array>
#include <cstdint>
#include <cmath>
#include <limits>
#include <new>

namespace modObservaciones {

namespace interno {

// Run-time error numbers carried by DbError; GenerarDocumento shows kPermisoDenegado with its own
// warning and puts any other number into the text of the general failure message.
constexpr int kDesbordamiento = 6;
constexpr int kSinMemoria = 7;
constexpr int kTiposNoCoinciden = 13;
constexpr int kErrorEntradaSalida = 57;
constexpr int kDiscoLleno = 61;
constexpr int kPermisoDenegado = 70;
constexpr int kErrorAccesoRuta = 75;
constexpr int kRutaNoEncontrada = 76;
constexpr int kUsoNoValidoDeNull = 94;

constexpr int kCiclosNegrita = 1551;
constexpr int kTamanoLetra = 9;

using platform::DbError;

// A null field becomes an empty string rather than the text of a null variant, so a missing value
// prints as nothing.
QString Valor(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The municipality code as the name lookup takes it: a 16-bit integer.
int Codigo16(const QVariant& v) {
    if (v.isNull()) throw DbError(kUsoNoValidoDeNull, QStringLiteral("Uso no válido de Null: CODMUN"));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) throw DbError(kTiposNoCoinciden, QStringLiteral("No coinciden los tipos: CODMUN «%1»").arg(v.toString()));
    // Rounds in the current rounding mode, by default to nearest with ties to even: 7.5 gives 8,
    // 6.5 gives 6, and 32767.6 gives 32768, which then fails the range check with error 6.
    const double redondeado = std::nearbyint(d);
    if (redondeado < std::numeric_limits<int16_t>::min() || redondeado > std::numeric_limits<int16_t>::max())
        throw DbError(kDesbordamiento, QStringLiteral("Desbordamiento: CODMUN %1").arg(v.toString()));
    return static_cast<int>(redondeado);
}

// A position outside the text counts as neither letter nor digit, so the start and end of the text
// act as word boundaries.
bool LetraOCifra(const QString& t, qsizetype i) { return i >= 0 && i < t.size() && t.at(i).isLetterOrNumber(); }

// Every place where etiqueta stands as a whole word, without regard to case, in order.
std::vector<qsizetype> Lugares(const QString& texto, const QString& etiqueta) {
    std::vector<qsizetype> r;
    // The search resumes at p + 1, not past the label, so a rejected match can be followed by one
    // inside it; a match counts only when the characters just before it and just after its colon
    // are not letters or digits, so "xFecha:" and "Fecha:1" are skipped.
    for (qsizetype p = texto.indexOf(etiqueta, 0, Qt::CaseInsensitive); p >= 0;
         p = texto.indexOf(etiqueta, p + 1, Qt::CaseInsensitive))
        if (!LetraOCifra(texto, p - 1) && !LetraOCifra(texto, p + etiqueta.size())) r.push_back(p);
    return r;
}

// Error 70 when the document cannot be replaced: a folder in its place, or a document an
// office program holds open.
void ComprobarDocumento(const QString& ruta) {
    const QFileInfo info(ruta);
    // A broken symbolic link reports that it does not exist, but it still occupies the name, so it
    // goes on to the checks.
    if (!info.exists() && !info.isSymLink()) return;
    const QString negado = QStringLiteral("Permiso denegado: %1").arg(ruta);
    if (info.isDir() && !info.isSymLink()) throw DbError(kPermisoDenegado, negado);
    if (platform::AbiertoEnOtroPrograma(ruta)) throw DbError(kPermisoDenegado, negado);
}

// The system's cause, under the run-time number the messages give.
[[noreturn]] void FalloDocumento(const platform::FicheroNuevo& f) {
    // Groups errno values into four run-time numbers, and any other cause becomes the general
    // input/output error 57; the system's own text is kept as the description.
    switch (f.Errno()) {
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: throw DbError(kPermisoDenegado, f.Error());
        case ENOSPC:
        case EDQUOT: throw DbError(kDiscoLleno, f.Error());
        case ENOENT:
        case ENOTDIR: throw DbError(kRutaNoEncontrada, f.Error());
        default: throw DbError(kErrorEntradaSalida, f.Error());
    }
}

// Written whole beside the document and renamed over it: a failure, or a kill, leaves the
// previous document as it was.
void EscribirDocumento(const QString& carpeta, const QString& ruta, const QByteArray& contenido) {
    // The folder is checked first, so a missing folder is reported with its own path and error 76
    // rather than with the system's error for the new file.
    if (!QFileInfo(carpeta).isDir())
        throw DbError(kRutaNoEncontrada, QStringLiteral("No se ha encontrado la ruta de acceso: %1").arg(carpeta));
    platform::FicheroNuevo f(ruta);
    // The steps short-circuit: the first one that fails stops the rest, and its errno is the one
    // FalloDocumento reads.
    if (!f.Abrir() || !f.Escribir(contenido) || !f.Cerrar() || !f.Reemplazar()) FalloDocumento(f);
}

}  // namespace interno

using namespace interno;

Mensajeria Mensajeria::DeLaAplicacion() {
    // The lambda calls Msg each time a text is asked for, so texts come from the message table
    // loaded at that moment.
    return {App().sTituloAplicacion, [](int n) { return Msg(n); }, &modFunciones::MostrarMensaje};
}

QString TextoDocumento(const std::vector<Observacion>& filas, const Etiquetas& e) {
    QString t;
    for (size_t i = 0; i < filas.size(); ++i) {
        const Observacion& o = filas[i];
        // The rule goes before each observation except the first, so two observations get one rule
        // and a single one gets none.
        if (i > 0) t += QString(70, u'-') + u'\n';
        t += e.sFecha + QStringLiteral(": ") + o.sFecha + QStringLiteral("\t\t") + e.sHora + QStringLiteral(": ") +
             o.sHora + u'\n';
        t += e.sMunicipio + QStringLiteral(": ") + o.sCodMun + u' ' + o.sNombreMunicipio + u'\n';
        t += e.sMesa + QStringLiteral(": ") + o.sDisMun + u'-' + o.sCodSec + u'-' + o.sCodMes + u'\n';
        t += e.sObservaciones + QStringLiteral(":\n");
        t += o.sTexto + u'\n';
        t += u'\n';
    }
    // A line break of any platform inside a value is one paragraph break.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // This runs after the CRLF replacement; run first, it would turn each CRLF into two breaks.
    t.replace(u'\r', u'\n');
    return t;
}

std::vector<bool> MarcarEtiquetas(const QString& texto) {
    static const std::array<QString, 5> kEtiquetas = {QStringLiteral("Fecha:"), QStringLiteral("Hora:"),
                                                      QStringLiteral("Municipio:"), QStringLiteral("Mesa:"),
                                                      QStringLiteral("Observaciones:")};
    // One flag per UTF-16 code unit, the indexing QString uses, so the flags line up with the text
    // given to the RTF writer.
    std::vector<bool> negrita(static_cast<size_t>(texto.size()), false);
    // The text does not change during the pass: each label's places are found once.
    std::array<std::vector<qsizetype>, kEtiquetas.size()> lugares;
    for (size_t e = 0; e < kEtiquetas.size(); ++e) lugares[e] = Lugares(texto, kEtiquetas[e]);

    qsizetype inicio = 0;
    for (int ciclo = 0; ciclo < kCiclosNegrita; ++ciclo) {
        for (size_t e = 0; e < kEtiquetas.size(); ++e) {
            const auto& l = lugares[e];
            // The places are in ascending order, so lower_bound gives the first whole-word place
            // at or after inicio, as a fresh search from inicio would.
            const auto it = std::lower_bound(l.begin(), l.end(), inicio);
            const qsizetype hallado = it == l.end() ? -1 : *it;
            if (hallado >= 0) std::fill_n(negrita.begin() + hallado, kEtiquetas[e].size() - 1, true);
            // inicio is shared across labels and rounds: "Fecha:" found at 0 bolds characters 0 to
            // 4, and "Hora:" is then sought from 11; a miss leaves hallado at -1, so the next
            // label is sought from 10.
            inicio = hallado + 11;
        }
    }
    return negrita;
}

void GenerarDocumento(clsBaseDatos& oBaseDatos, int nTipEle, const QString& sCarpetaAplicacion, const Mensajeria& m) {
    const QDir carpeta(sCarpetaAplicacion);
    const QString rutaDocumento = carpeta.filePath(kNombreDocumento);
    const QString rutaTrabajo = carpeta.filePath(kNombreTrabajo);
    try {
        const QFileInfo trabajo(rutaTrabajo);
        // A leftover working file that cannot be removed stops everything with error 75 before the
        // database is read.
        if (trabajo.isFile() && !QFile::remove(rutaTrabajo))
            throw DbError(kErrorAccesoRuta,
                          QStringLiteral("Error de acceso a la ruta o el archivo: %1").arg(rutaTrabajo));
        // Checked before the read, so a document held open, or a folder in its place, gets the
        // permission warning without the observations being queried.
        ComprobarDocumento(rutaDocumento);

        Recordset rs = oBaseDatos.DameObservMesaTot(nTipEle);
        if (!rs || rs->EOF_()) {
            if (rs) rs->Close();
            // No observation, no document.
            if (QFileInfo::exists(rutaDocumento) && !QFile::remove(rutaDocumento))
                throw DbError(kPermisoDenegado, QStringLiteral("Permiso denegado: %1").arg(rutaDocumento));
            m.Mostrar(m.sTitulo, m.Texto(700), QString(), QString(), modFunciones::kSoloAceptar,
                      modFunciones::kIconoExito, 0);
            return;
        }
        std::vector<Observacion> filas;
        // Each row's CODMUN is converted before its name is looked up; a null, non-numeric or
        // out-of-range code ends the whole run in the catch below, before anything is written.
        for (; !rs->EOF_(); rs->MoveNext()) {
            const QVariant codmun = rs->Field(QStringLiteral("CODMUN"));
            filas.push_back({Valor(rs->Field(QStringLiteral("FECHA"))), Valor(rs->Field(QStringLiteral("HORA"))),
                             Valor(codmun), oBaseDatos.DameNombreMunicipio(Codigo16(codmun)),
                             Valor(rs->Field(QStringLiteral("DISMUN"))), Valor(rs->Field(QStringLiteral("CODSEC"))),
                             Valor(rs->Field(QStringLiteral("CODMES"))),
                             Valor(rs->Field(QStringLiteral("OBSERVACION")))});
        }
        rs->Close();

        // The labels are the current language's texts, while MarcarEtiquetas searches fixed
        // Spanish labels, so bold appears only where these texts match them.
        const QString texto =
            TextoDocumento(filas, {m.Texto(701), m.Texto(702), m.Texto(65), m.Texto(68), m.Texto(703)});
        EscribirDocumento(sCarpetaAplicacion, rutaDocumento,
                          rtf::Documento(texto, MarcarEtiquetas(texto), kTamanoLetra) + "\r\n");
        m.Mostrar(m.sTitulo, m.Texto(704), QString(), rutaDocumento, modFunciones::kSoloAceptar,
                  modFunciones::kIconoExito, 0);
    } catch (const DbError& e) {
        // Permission failures from the checks, the removal or the write get a three-line warning;
        // every other DbError shows its number and description after text 706.
        if (e.numero() == kPermisoDenegado)
            m.Mostrar(m.sTitulo, m.Texto(707), m.Texto(708), m.Texto(709), modFunciones::kSoloAceptar,
                      modFunciones::kIconoAviso, 1);
        else
            m.Mostrar(m.sTitulo, m.Texto(705), m.Texto(706) + QString::number(e.numero()) + u' ' + e.descripcion(),
                      QString(), modFunciones::kSoloAceptar, modFunciones::kIconoError, 1);
    } catch (const std::bad_alloc&) {
        // Memory exhaustion anywhere in reading or formatting is reported as run-time number 7, in
        // the same form as the other failures.
        m.Mostrar(m.sTitulo, m.Texto(705), m.Texto(706) + QString::number(kSinMemoria) + u' ' + "Memoria insuficiente",
                  QString(), modFunciones::kSoloAceptar, modFunciones::kIconoError, 1);
    }
}

}  // namespace modObservaciones
