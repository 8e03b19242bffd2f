/*
 * Opens and closes the election database and answers the board's questions and settings. AbrirBase
 * runs AbrirBaseInterna, which in order loads the board groups, the election names, the comarcas,
 * the region, the interface language and the settings of the full mode. Any DbError raised there
 * comes back to AbrirBase, which shows it and lets the file go. Most members run inside Frontera
 * under a code, so a failure shows a box, ends the program and returns an empty value. A few
 * members raise DbError to their caller instead. Each member calls EnsureAbierta before it touches
 * db_.
 */
#include "database/clsBaseDatos.h"

#include "database/Internos.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Ini.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"

#include <QFileInfo>

#include <cmath>

using platform::DbError;

namespace bd_interno {

// The text is trimmed and read as a number, then rounded half away from zero. For example, "12.5"
// gives 13, "-0.4" gives 0, "256" fails with overflow and "abc" fails with the type mismatch
// error.
int ConvertirAByte(const QString& texto) {
    bool ok = false;
    double v = texto.trimmed().toDouble(&ok);
    if (!ok) throw DbError(kTiposNoCoinciden, QStringLiteral("No coinciden los tipos"));
    long n = std::lround(v);
    if (n < 0 || n > 255) throw DbError(kDesbordamiento, QStringLiteral("Desbordamiento"));
    return static_cast<int>(n);
}

QVariant NoNulo(const QVariant& v) {
    if (v.isNull()) throw DbError(kUsoNoValidoDeNull, QStringLiteral("Uso no válido de Null"));
    return v;
}

void InformarFallo(const clsBaseDatos& bd, const DbError& fallo, const QString& sCodigo, bool bTerminar) {
    // Damage is not a failure another try mends: the box says the way back.
    if (bd.MostrarSiDanada(fallo, sCodigo)) {
        if (bTerminar) modFunciones::TerminarPrograma(1);
        return;
    }
    clsBaseDatos::MostrarErrorAccesoDatos(fallo.numero(), fallo.descripcion(), sCodigo, bTerminar);
}

}  // namespace bd_interno

using namespace bd_interno;

clsBaseDatos::clsBaseDatos() = default;

// CerrarBase may fail and leave db_ set, so the reset afterwards still releases the handle.
clsBaseDatos::~clsBaseDatos() {
    if (abierta_) CerrarBase();
    db_.reset();
}

void clsBaseDatos::EnsureAbierta() const {
    // This checks the handle and not abierta_.
    if (!db_) throw DbError(kOperacionNoValida, QStringLiteral("La base de datos no está abierta."));
}

QString clsBaseDatos::NumeroProvincias() const {
    // provincias_ is replaced only when the board had rows, so it may still hold an earlier
    // opening's list. It is empty only when no opening has filled it.
    if (provincias_.empty()) throw DbError(kSubindiceFueraDeIntervalo, QStringLiteral("Subíndice fuera del intervalo"));
    return QString::number(provincias_.size());
}

QString clsBaseDatos::NumeroComarcas() const {
    // comarcas_ is not cleared when the table has no comarcas, so HayComarcas decides whether the
    // count is shown or "0".
    return HayComarcas ? QString::number(comarcas_.size()) : QStringLiteral("0");
}

bool clsBaseDatos::ExisteFicheroINI(const QString& ruta) {
    QFileInfo fi(ruta);
    // A directory at the path does not count as the settings file.
    return fi.exists() && !fi.isDir();
}

void clsBaseDatos::MostrarErrorAccesoDatos(int nNumero, const QString& sDescripcion, const QString& sCodigo,
                                           bool bTerminar) {
    modFunciones::MostrarMensaje(QStringLiteral("Error de Acceso a Datos - ") + sCodigo,
                                 QString::number(nNumero) + QStringLiteral(": ") + sDescripcion, QStringLiteral(" "),
                                 QStringLiteral("Contacte con Mesa de Ayuda, indicando este mensaje."),
                                 modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
    // Ends the program with code 1 when bTerminar holds.
    if (bTerminar) modFunciones::TerminarPrograma(1);
}

// Returns 0, or the engine's error number after it has already been shown, so callers only test
// the number.
int clsBaseDatos::AbrirBase(const QString& ruta, bool exclusivo, bool soloLectura) {
    auto fallo = Intentar([&] { AbrirBaseInterna(ruta, exclusivo, soloLectura); });
    if (!fallo) return 0;

    MostrarErrorApertura(fallo->numero(), fallo->descripcion());
    // abierta_ is cleared so that the destructor does not run CerrarBase on a failed opening.
    abierta_ = false;
    // The file is let go: nothing may run on a database whose opening failed.
    if (db_) db_->Close();
    db_.reset();
    return fallo->numero();
}

void clsBaseDatos::MostrarErrorApertura(int nNumero, const QString& sDescripcion) {
    EstadoAplicacion& a = App();
    // When message 45 has no text, fixed texts are put in for messages 43 and 45, so the box still
    // has a title and a lead.
    if (Msg(45).isEmpty()) {
        a.aMensajes[43] = QStringLiteral("Ha ocurrido el error");
        a.aMensajes[45] = QStringLiteral("Apertura de BB.DD.");
    }
    // The two errors of this class's own get fixed reasons; any other error shows the engine's
    // description.
    const QString motivo = nNumero == kFicheroIniNoDefinido ? QStringLiteral("Fichero INI no definido.")
                           : nNumero == kSinParametrosCERA
                               ? QStringLiteral("No definidos en Fichero INI los parametros de acceso a Voto CERA.")
                               : sDescripcion;
    modFunciones::MostrarMensaje(Msg(45), Msg(43) + " " + QString::number(nNumero) + ".\r", motivo + "\r", QString(),
                                 modFunciones::kSoloAceptar, modFunciones::kIconoError, 0);
}

void clsBaseDatos::AbrirBaseInterna(const QString& ruta, bool exclusivo, bool soloLectura) {
    EstadoAplicacion& a = App();
    // 1. The full mode needs its settings file.
    if (!a.bSoloConsulta && !ExisteFicheroINI(a.sFicheroIni))
        throw DbError(kFicheroIniNoDefinido, QStringLiteral("Fichero INI no definido."));

    // 2. The database itself.
    FaseEscrutinio = 0;
    if (db_) db_->Close();
    db_ = platform::Database::Open(ruta, exclusivo, soloLectura);
    abierta_ = true;

    // 3. Board groups: one per region, province and zone.
    Comunidad = Provincia = Zona = 0;
    NombreProvincia.clear();
    NombreZona.clear();
    {
        // The first group row sets the current region, province and zone; every row adds its
        // province to the list.
        auto rs =
            db_->OpenRecordset(QStringLiteral("SELECT CODCOM, CODPRO, CODZON, Max(NOMPRO) AS CNOMPRO, "
                                              "Max(NOMZON) AS CNOMZON FROM JCONTR GROUP BY CODCOM, CODPRO, CODZON"),
                               TipoRecordset::ForwardOnly);
        std::vector<int> provincias;
        std::vector<QString> nombres;
        for (; !rs->EOF_(); rs->MoveNext()) {
            provincias.push_back(static_cast<int>(rs->Int("CODPRO")));
            nombres.push_back(rs->Text("CNOMPRO").trimmed());
            if (provincias.size() == 1) {
                Comunidad = static_cast<int>(rs->Int("CODCOM"));
                Provincia = provincias.front();
                NombreProvincia = nombres.front();
                // A null zone leaves Zona at 0 and NombreZona empty.
                if (!rs->Field("CODZON").isNull()) {
                    Zona = static_cast<int>(rs->Int("CODZON"));
                    NombreZona = rs->Text("CNOMZON").trimmed();
                }
            }
        }
        // With an empty board, the lists of an earlier opening are kept.
        juntaAlAbrir_ = !provincias.empty();
        if (!provincias.empty()) {
            provincias_ = std::move(provincias);
            nombresProvincias_ = std::move(nombres);
        }
    }

    // The elections' own names, whose year titles the screens and reports.
    NombresEleccion.clear();
    {
        auto rs = db_->OpenRecordset(
            QStringLiteral("SELECT TIPELE, Max(NOMELE) AS NOMBRE FROM JCONTR WHERE NOMELE IS NOT NULL GROUP BY TIPELE"),
            TipoRecordset::ForwardOnly);
        for (; !rs->EOF_(); rs->MoveNext())
            NombresEleccion[static_cast<int>(rs->Int("TIPELE"))] = rs->Text("NOMBRE").trimmed();
    }

    // 4. Comarcas, by name.
    Comarca = 0;
    NombreComarca.clear();
    {
        auto rs = db_->OpenRecordset(QStringLiteral("SELECT COMARC, NOMTOT FROM JTOTCO "
                                                    "WHERE COMARC <> 0 AND COMARC <> 99 ORDER BY NOMTOT"),
                                     TipoRecordset::ForwardOnly);
        // With no rows the old lists are left alone, and HayComarcas hides them.
        if (rs->EOF_()) {
            HayComarcas = false;
        } else {
            comarcas_.clear();
            nombresComarcas_.clear();
            for (; !rs->EOF_(); rs->MoveNext()) {
                comarcas_.push_back(static_cast<int>(rs->Int("COMARC")));
                nombresComarcas_.push_back(rs->Text("NOMTOT").trimmed());
            }
            Comarca = comarcas_.front();
            NombreComarca = nombresComarcas_.front();
            HayComarcas = true;
        }
    }

    // 5. With no board, the settings file may name the region.
    if (Comunidad == 0) {
        QString valor = modFunciones::LeerIni(a.sFicheroIni, QStringLiteral("COMUNIDAD"), QStringLiteral("Actual"));
        // "ERROR" is what LeerIni gives here for a missing entry. A value that is not a number or
        // is out of 0 to 255 makes ConvertirAByte raise, and the opening fails.
        if (valor != QLatin1String("ERROR")) Comunidad = ConvertirAByte(valor);
    }

    // 6. Interface language by region, and its texts.
    if (!a.bReabriendoBase) {
        switch (Comunidad) {
            case 4: a.nIdioma = 7; break;
            case 9: a.nIdioma = 2; break;
            case 17: a.nIdioma = 3; break;
            default: a.nIdioma = 1;
        }
        a.nIdiomaRegional = modFunciones::DameIdiomaDeComunidad(Comunidad);
        // If the texts of the chosen language fail to load, language 1 is loaded instead; that
        // second result is not checked.
        if (CargarMensajes() != 0) {
            a.nIdioma = 1;
            CargarMensajes();
        }
    }

    // 7. The full mode's settings: workstation province, voters-abroad access, scrutiny phase.
    if (!a.bSoloConsulta) {
        // A missing entry reads as "ERROR", fails the conversion and fails the opening. A value of
        // 0 falls back to the board's province. With no province either, no province entry is
        // read.
        provinciaIni_ = ConvertirAByte(
            modFunciones::LeerIni(a.sFicheroIni, QStringLiteral("CIRCUNSCRIPCION"), QStringLiteral("Actual")));
        if (provinciaIni_ == 0) provinciaIni_ = Provincia;
        if (provinciaIni_ != 0) {
            QString clave = QString::number(provinciaIni_);
            QString valor = modFunciones::LeerIni(a.sFicheroIni, QStringLiteral("PROVINCIAS"), clave);
            // The failure here is shown by MostrarErrorApertura with its fixed text about the
            // voters-abroad parameters.
            if (valor == QLatin1String("ERROR"))
                throw DbError(kSinParametrosCERA,
                              QStringLiteral("No definidos en Fichero INI los parametros de acceso a Voto CERA."));
            LeerCadenaProvincia(clave + "=" + valor);
        }
        QString fase =
            modFunciones::LeerIni(a.sFicheroIni, QStringLiteral("VARIOS"), QStringLiteral("FASE_ESCRUTINIO"));
        // Only "1" or "2" are taken from the settings file. Otherwise region 17 starts at phase 1
        // and any other region at phase 2. Region 17 at phase 2 drops to 1 when JTOTPA has no
        // MARCA column.
        if (fase == QLatin1String("1") || fase == QLatin1String("2"))
            FaseEscrutinio = fase.toInt();
        else
            FaseEscrutinio = Comunidad == 17 ? 1 : 2;
        if (Comunidad == 17 && FaseEscrutinio == 2 && !ExisteCampoMarcaEnTOTPA()) FaseEscrutinio = 1;
        a.nFaseEscrutinio = FaseEscrutinio;
    }
}

// The '{' is searched from the '=', or from the start when there is none. For example, "5={abc}x"
// gives abre 2 and cierra 6, so TipoBD becomes mid(3, 3), which is "abc". Empty braces give an
// empty TipoBD.
void clsBaseDatos::LeerCadenaProvincia(const QString& sCadena) {
    qsizetype igual = sCadena.indexOf('=');
    qsizetype abre = sCadena.indexOf('{', igual < 0 ? 0 : igual);
    qsizetype cierra = abre < 0 ? -1 : sCadena.indexOf('}', abre + 1);
    if (abre < 0 || cierra < 0)
        throw DbError(kArgumentoNoValido, QStringLiteral("Argumento o llamada a procedimiento no válida"));
    TipoBD = sCadena.mid(abre + 1, cierra - abre - 1);
}

// The voters-abroad connection is closed first. If closing the database fails, the number is
// returned and db_ and abierta_ stay as they were.
int clsBaseDatos::CerrarBase() {
    CerrarCERA();
    auto fallo = Intentar([&] {
        if (db_) db_->Close();
    });
    if (fallo) return fallo->numero();
    db_.reset();
    abierta_ = false;
    return 0;
}

// --- Board questions -----------------------------------------------------------------

bool clsBaseDatos::HayMesasSinSumar(int nTipEle) {
    // There is no Frontera here: a closed database or a failing query raises DbError to the
    // caller. A null Max reads as empty text, which gives false; election type 4 looks at JMUNCO.
    EnsureAbierta();
    // Only rows that a summing rewrites: a mark on a comarca row or on the region's rows
    // (province 99) could never be cleared.
    QString sql = nTipEle == 4 ? QStringLiteral("SELECT Max(SWDHON) FROM JMUNCO")
                               : QStringLiteral("SELECT Max(SWDHON) FROM JTOTCO WHERE COMARC = 0 AND CODPRO <> 99");
    return db_->Scalar(sql).toString().compare("S", Qt::CaseInsensitive) == 0;
}

bool clsBaseDatos::HayTotalProvincial(int nTipEle) {
    return Frontera(*this, QStringLiteral("1-HTP"), true, [&] {
        EnsureAbierta();
        auto rs = db_->OpenRecordset(
            QStringLiteral("SELECT TIPELE FROM JTOTCO WHERE TIPELE = ? AND CODPRO = ? AND COMARC = ?"),
            TipoRecordset::Snapshot, {nTipEle, Provincia, Comarca});
        // Moving to the last row makes RecordCount cover the whole snapshot. The answer is true
        // only with two or more rows.
        if (!rs->EOF_()) rs->MoveLast();
        return rs->RecordCount() > 1;
    });
}

bool clsBaseDatos::HayTotalComunidad() {
    return Frontera(*this, QStringLiteral("1-HTP"), true, [&] {
        EnsureAbierta();
        auto rs =
            db_->OpenRecordset(QStringLiteral("SELECT TIPELE FROM JTOTCO WHERE CODPRO = 99"), TipoRecordset::Snapshot);
        return !rs->EOF_();
    });
}

bool clsBaseDatos::HayCalculoDHont(int nTipEle) {
    return Frontera(*this, QStringLiteral("2-HCD"), true, [&] {
        EnsureAbierta();
        auto rs = db_->OpenRecordset(QStringLiteral("SELECT INDHON FROM JCONTR WHERE TIPELE = ? AND CODPRO = ?"),
                                     TipoRecordset::Snapshot, {nTipEle, Provincia});
        // A null INDHON fails with the invalid-use-of-null error, which Frontera shows before
        // ending the program.
        return NoNulo(rs->Field("INDHON")).toString() == QLatin1String("S");
    });
}

bool clsBaseDatos::HayDatosCargados() {
    return Frontera(*this, QStringLiteral("3-HDC"), true, [&] {
        EnsureAbierta();
        auto rs = db_->OpenRecordset(QStringLiteral("SELECT * FROM JCONTR"), TipoRecordset::Snapshot);
        return !rs->EOF_();
    });
}

// --- Board settings kept in JCONTR ------------------------------------------------------

QString clsBaseDatos::TipoDato() {
    return Frontera(*this, QStringLiteral("4-TD"), true, [&] {
        EnsureAbierta();
        // The largest TIPDAT over all rows, upper-cased. A table with no value fails through
        // NoNulo.
        return NoNulo(db_->Scalar(QStringLiteral("SELECT Max(TIPDAT) FROM JCONTR"))).toString().toUpper();
    });
}

void clsBaseDatos::TipoDato(const QString& nTipDat) {
    Frontera(*this, QStringLiteral("5-TD"), true, [&] {
        EnsureAbierta();
        // Every row of JCONTR gets the same value.
        db_->Execute(QStringLiteral("UPDATE JCONTR SET TIPDAT = ?"), {nTipDat.toUpper()});
    });
}

bool clsBaseDatos::ValidacionAutomatica() {
    return Frontera(*this, QStringLiteral("6-VA"), true, [&] {
        EnsureAbierta();
        // Min over all rows: a single row holding "N" sorts below "S" and makes the answer false.
        return NoNulo(db_->Scalar(QStringLiteral("SELECT Min(INDVAL) FROM JCONTR"))).toString() == QLatin1String("S");
    });
}

void clsBaseDatos::ValidacionAutomatica(bool nIndVal) {
    // There is no Frontera here: a failure raises DbError to the caller.
    EnsureAbierta();
    db_->Execute(QStringLiteral("UPDATE JCONTR SET INDVAL = ?"), {nIndVal ? QStringLiteral("S") : QStringLiteral("N")});
}

bool clsBaseDatos::ImpresionAutomatica() {
    return Frontera(*this, QStringLiteral("8-IA"), true, [&] {
        EnsureAbierta();
        return NoNulo(db_->Scalar(QStringLiteral("SELECT Min(INDIMP) FROM JCONTR"))).toString() == QLatin1String("S");
    });
}

void clsBaseDatos::ImpresionAutomatica(bool nIndImp) {
    Frontera(*this, QStringLiteral("9-IA"), true, [&] {
        EnsureAbierta();
        db_->Execute(QStringLiteral("UPDATE JCONTR SET INDIMP = ?"),
                     {nIndImp ? QStringLiteral("S") : QStringLiteral("N")});
    });
}

bool clsBaseDatos::ExisteCampoMarcaEnTOTPA() {
    // Any failure, including a closed database, counts as the column being absent. The query only
    // probes and reads no rows.
    return !Intentar([&] {
                EnsureAbierta();
                db_->OpenRecordset(QStringLiteral("SELECT MARCA FROM JTOTPA"), TipoRecordset::ForwardOnly);
            }).has_value();
}
