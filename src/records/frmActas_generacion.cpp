// The record buttons: the template of the button is filled through the workbook layer, its
// record sheet protected, the record written whole beside its place in the records folder and
// put there, then shown with the desktop's program; a record already there is offered to be
// opened or rebuilt, and stays until its rebuilt copy takes its place.
#include "database/clsBaseDatos.h"
#include "platform/Escritorio.h"
#include "platform/Ficheros.h"
#include "platform/Sistema.h"
#include "platform/Workbook.h"
#include "records/PlantillasActa.h"
#include "records/RellenoInternos.h"
#include "records/frmActas.h"
#include "shell/servicios/Auxiliares.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Ini.h"
#include "shell/servicios/Mensajes.h"
#include "shell/servicios/Textos.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <exception>
#include <memory>

using actas_interno::Hoja;
using actas_interno::Paso;
using platform::Workbook;
using platform::Worksheet;

namespace {

// The record sheet's password: [ACTAS] ClaveHoja of the settings file; "vespa" without it.
QString ClaveHoja() {
    const QString v = modFunciones::LeerIni(App().sFicheroIni, QStringLiteral("ACTAS"), QStringLiteral("ClaveHoja"));
    // The strings ERROR and 0 both count as unset and select the built-in password. The same
    // password unprotects the record sheet and protects it again.
    return v == QLatin1String("ERROR") || v == QLatin1String("0") ? QStringLiteral("vespa") : v;
}

// A file operation the system refused.
void MensajePermisoDenegado() {
    // Used for an exception from PrepararPlantillaActa and for a record open in another program.
    modFunciones::MostrarMensaje(Msg(606), Msg(607), Msg(608), QString(), modFunciones::kSoloAceptar,
                                 modFunciones::kIconoAviso, 0);
}

// The record could not be written: the system's cause (a full disk reads as such).
void MensajeFalloEscritura(const QString& causa) {
    // The cause is appended after message 184.
    modFunciones::MostrarMensaje(Msg(606), Msg(607), Msg(184) + QStringLiteral(": ") + causa, QString(),
                                 modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0);
}

// Records a killed generation left hidden beside their place.
void BorrarRestosDeActas(const QString& carpeta) {
    // Only files ending in .xlsx or .xls, in any case, are offered to the platform's cleanup,
    // which decides which of them are orphaned.
    platform::BorrarTemporalesHuerfanos(carpeta, [](const QString& nombre) {
        return nombre.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ||
               nombre.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive);
    });
}

// The banner, the hourglass and the disabled panel while a record is made; all go back
// however the making ends. The screen stays enabled: the button's handler holds the making's
// mark (TrabajoEnPantalla), yields included.
class AvisoGenerando {
public:
    // Events are processed once so that the banner and the cursor appear before the blocking work
    // starts.
    AvisoGenerando(frmActas& f, const QString& texto) : f_(f) {
        f_.lblGenerando->setText(texto);
        f_.pctAviso->show();
        f_.pctAviso->raise();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Only the panel is disabled, so its buttons cannot start a second making while this one
        // runs.
        f_.pctActaEscrutinio->setEnabled(false);
        QCoreApplication::processEvents();
    }
    ~AvisoGenerando() {
        // Runs on each return from cmdActas_Click after construction, so every setOverrideCursor
        // is matched by one restore.
        f_.pctAviso->hide();
        QApplication::restoreOverrideCursor();
        f_.pctActaEscrutinio->setEnabled(true);
        QCoreApplication::processEvents();
    }
    AvisoGenerando(const AvisoGenerando&) = delete;
    AvisoGenerando& operator=(const AvisoGenerando&) = delete;

private:
    frmActas& f_;
};

// The key of the figures a button reads and the layout its candidatures follow.
struct DatosBoton {
    // The first seven fields key DameDatosComunes and DameDatosCandidaturas. nTipoActa selects the
    // layout RellenarCandidaturas uses.
    int nNivel, nTipEle, nDisEle, nCodMun, nDisMun;
    QString sCodSec, sCodMes;
    int nTipoActa;
};

}  // namespace

void frmActas::DameNombrePlantilla(int nCodActa) {
    const EstadoAplicacion& a = App();
    // Writes the template's name into sNombreActa, not sNombrePlantilla; NombrarActa copies it
    // across.
    sNombreActa = PlantillasActa::DameNombrePlantilla(nCodActa, sSufijoBilingue, a.nTipEleSel, a.oBaseDatos->Comunidad);
}

void frmActas::NombrarActa(int nCodActa) {
    const EstadoAplicacion& a = App();
    DameNombrePlantilla(nCodActa);
    sNombrePlantilla = sNombreActa;
    // With a constituency selected, its name goes in parentheses before the extension. The last
    // four characters are dropped and ").xls" is added, so template Acta.xls with constituency
    // Norte gives Acta(Norte).xls. With constituency 0, the record keeps the template's name.
    if (a.nDisEleSel != 0)
        sNombreActa = sNombreActa.left(sNombreActa.size() - 4) + QLatin1Char('(') +
                      a.oBaseDatos->DameNombreCircunscripcion(a.nTipEleSel, a.nDisEleSel) + QStringLiteral(").xls");
    // Slashes become dashes and apostrophes become spaces, in the record's name only.
    sNombreActa.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\''), QLatin1Char(' '));
    // Templates and records are kept as .xlsx.
    sNombreActa = PlantillasActa::DameNombreXlsx(sNombreActa);
    sNombrePlantilla = PlantillasActa::DameNombreXlsx(sNombrePlantilla);
}

bool frmActas::PrepararCopia(bool bPrimeraVez) {
    try {
        // PrepararPlantillaActa returns the record's path, or an empty string when no template is
        // defined.
        sNombreActa = modFunciones::PrepararPlantillaActa(sNombreActa, sNombrePlantilla);
    } catch (const std::exception&) {
        MensajePermisoDenegado();
        return false;
    }
    if (!sNombreActa.isEmpty()) return true;
    // The missing-template message appears only for a first making.
    if (bPrimeraVez)
        modFunciones::MostrarMensaje(Msg(606), Msg(607),
                                     QStringLiteral("No está definida la plantilla origen del documento."), QString(),
                                     modFunciones::kSoloAceptar, modFunciones::kIconoAviso, 0);
    return false;
}

void frmActas::cmdActas_Click(int i) {
    // The screen's working mark is held until this handler returns.
    const TrabajoEnPantalla trabajo(this);
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    // relleno reads the boxes through this screen, and its form of address starts from the last
    // record's.
    RellenoActas relleno(bd, *this);
    relleno.sTratamiento = sTratamiento;
    relleno.bActaProclamacion = false;

    // Blank hours and days take the present ones, and keep them.
    const QDateTime ahora = platform::Ahora();
    // Blank hours and days are written into the boxes themselves, so the record and the next store
    // see the same values.
    for (QLineEdit* c : {txtHoraIni, txtHoraFin})
        if (TextoCaja(c).trimmed().isEmpty()) c->setText(ahora.toString(QStringLiteral("hh:mm")));
    for (QLineEdit* c : {txtDiaIni, txtDiaFin})
        if (TextoCaja(c).trimmed().isEmpty()) c->setText(ahora.toString(QStringLiteral("dd")));

    // The bilingual option selects the suffix, and NombrarActa then builds both names with it.
    sSufijoBilingue = modFunciones::DameSufijoBilingue(!optIdiomaActa[0]->isChecked());
    NombrarActa(i);

    // Leftovers of an interrupted making are removed before the record is looked up.
    BorrarRestosDeActas(a.sRutaActas);
    // The lookup ignores letter case. When it finds no file, a new record is made.
    const QString existente = platform::BuscarSinMayusculas(a.sRutaActas, sNombreActa);
    if (!QFileInfo(existente).isFile()) {
        if (!PrepararCopia(true)) return;
    } else {
        sNombreActa = existente;
        // A false answer opens the existing record unchanged. Otherwise the record is rebuilt.
        if (!modFunciones::MostrarMensaje(Msg(602), Msg(603), Msg(604), Msg(605), modFunciones::kAceptarCancelar,
                                          modFunciones::kIconoAviso, 0)) {
            platform::AbrirConProgramaPredeterminado(existente);
            return;
        }
        // sNombreActa now holds the existing record's path, so both names are rebuilt from the
        // button before the copy is prepared.
        NombrarActa(i);
        // Without its template the old record stays.
        if (!QFileInfo(platform::BuscarSinMayusculas(a.sRutaPlantillas, sNombrePlantilla)).isFile()) {
            // The result is ignored and the existing record is left. Only an exception, reported
            // as a refused operation, is shown.
            PrepararCopia(false);
            return;
        }
        // The old record stays until the new one is whole and takes its place.
        if (platform::AbiertoEnOtroPrograma(existente)) {
            // A record open in another program is not replaced. The user is told and nothing is
            // made.
            MensajePermisoDenegado();
            return;
        }
        if (!PrepararCopia(false)) return;
    }

    // The banner reads message 489, the button's caption, then message 181. It goes away on each
    // return below.
    AvisoGenerando aviso(*this, Msg(489) + QLatin1Char(' ') + cmdActas[static_cast<size_t>(i)]->text() +
                                    QStringLiteral(". ") + Msg(181));
    QString causa;
    const bool bGuardada = RellenarActa(i, relleno, &causa);
    // The address read from this template is kept for the next record, even when the save fails.
    sTratamiento = relleno.sTratamiento;
    if (!bGuardada) {
        MensajeFalloEscritura(causa);
        return;
    }
    // The record is opened only after a successful save.
    platform::AbrirConProgramaPredeterminado(sNombreActa);
}

bool frmActas::RellenarActa(int nCodActa, RellenoActas& r, QString* causa) {
    const EstadoAplicacion& a = App();
    clsBaseDatos& bd = *a.oBaseDatos;
    // nOrdenPresentacion is a float. Exactly 1 gives presentation order for the candidatures;
    // anything else gives order 0.
    const int nOrden = a.nOrdenPresentacion == 1 ? 1 : 0;
    const int nCodPro = bd.Provincia;
    const QString sClave = ClaveHoja();
    const QString sPlantilla = platform::BuscarSinMayusculas(a.sRutaPlantillas, sNombrePlantilla);

    // The template is read and the record written whole beside its place, then put there.
    std::unique_ptr<Workbook> libro;
    // Each workbook step runs through Paso. Only this opening step's result is used: the later
    // results are ignored, so a failing step does not stop the making.
    if (!Paso([&] { libro = Workbook::Open(sPlantilla, sNombreActa); })) {
        // A template that is not a workbook becomes the record as it is, and may be written.
        if (!platform::CopiarFichero(sPlantilla, sNombreActa, nullptr, causa)) return false;
        // Owner write permission is added to the copied record, and its other permissions are
        // kept.
        QFile::setPermissions(sNombreActa, QFile::permissions(sNombreActa) | QFileDevice::WriteOwner);
        return true;
    }
    // r.oLibroActa points into libro. Soltar is declared after libro, so it is destroyed first,
    // and the pointer is cleared on each return before the workbook is freed.
    r.oLibroActa = libro.get();
    struct Soltar {
        RellenoActas& r;
        ~Soltar() { r.oLibroActa = nullptr; }
    } soltar{r};

    Paso([&] {
        // The address becomes the cell's value plus a space. If this step fails, r keeps the
        // address it was given, which is the previous record's.
        r.sTratamiento =
            libro->Worksheets(QStringLiteral("Hoja2")).Range(QStringLiteral("TRATAMIENTO")).Value().toString() +
            QLatin1Char(' ');
    });

    Worksheet* oHoja = nullptr;
    // The first sheet is taken by index and unprotected with the password from the settings.
    Paso([&] { oHoja = &libro->Worksheets(1); });
    Paso([&] { Hoja(oHoja).Unprotect(sClave); });
    Paso([&] { r.RellenarCabeceraActa(nCodActa); });

    // The board, the constituency and the board's members.
    const QString sCircunscripcion = bd.DameNombreCircunscripcion(a.nTipEleSel, a.nDisEleSel).trimmed();
    auto poner = [&](const char* nombre, const QString& valor) {
        Paso([&] { Hoja(oHoja).Range(QLatin1String(nombre)).SetValue(valor); });
    };
    // A nonzero zone names the board after the zone; otherwise it is named after the province.
    poner("NOMBREJUNTA", bd.Zona != 0 ? bd.NombreZona : bd.NombreProvincia);
    poner("CIRCUNSCRIPCION", sCircunscripcion);
    // For community code 4, the template carries second cells for the board and the constituency,
    // which get the same values.
    if (bd.Comunidad == 4) {
        poner("NOMBREJUNTA2", bd.NombreProvincia);
        poner("CIRCUNSCRIPCION2", sCircunscripcion);
    }
    // For community code 14, every member except the delegate gets this suffix.
    const QString sSufijoMiembro = bd.Comunidad == 14 ? QStringLiteral(" J/A") : QString();
    const struct {
        const char* forma;
        QLineEdit* caja;
        bool bSufijo;
    } miembros[] = {{"PRESIDENTE", txtPresidente, true}, {"VOCAL1", txtVocal[0], true},
                    {"VOCAL2", txtVocal[1], true},       {"VOCAL3", txtVocal[2], true},
                    {"VOCAL4", txtVocal[3], true},       {"DELEGADO", txtDelegado, false},
                    {"SECRETARIO", txtSecretario, true}};
    for (const auto& m : miembros) {
        const QString sNombre = TextoCaja(m.caja);
        // A blank name writes an empty text and clears the shape. Otherwise the text is address +
        // name + suffix: address "D. " and name Ana give "D. Ana".
        const QString sTexto = sNombre.trimmed().isEmpty()
                                   ? QString()
                                   : r.sTratamiento + sNombre + (m.bSufijo ? sSufijoMiembro : QString());
        Paso([&] { Hoja(oHoja).Shapes(QLatin1String(m.forma)).SetText(sTexto); });
    }

    // The button's own steps, from the record sheet.
    Worksheet* oHojaActa = nullptr;
    // oHojaActa stays on Hoja1 for the final selection and protection, even where a case later
    // moves oHoja.
    Paso([&] { oHojaActa = oHoja = &libro->Worksheets(QStringLiteral("Hoja1")); });
    const auto R = [&] { Paso([&] { r.RellenarRepresentantes(oHoja); }); };
    const auto A = [&] { Paso([&] { r.RellenarApoderados(oHoja); }); };
    const auto I = [&] { Paso([&] { r.RellenarInterventores(oHoja); }); };
    // datos reads the totals and the candidatures for one key and writes both to the current
    // oHoja.
    const auto datos = [&](const DatosBoton& k) {
        Recordset rsDatos =
            bd.DameDatosComunes(k.nNivel, k.nTipEle, k.nDisEle, k.nCodMun, k.nDisMun, k.sCodSec, k.sCodMes);
        Paso([&] { r.RellenarTotales(oHoja, rsDatos); });
        Recordset rsCandidaturas = bd.DameDatosCandidaturas(k.nNivel, k.nTipEle, k.nDisEle, k.nCodMun, k.nDisMun,
                                                            k.sCodSec, k.sCodMes, nOrden, 0, 0);
        Paso([&] { r.RellenarCandidaturas(oHoja, rsCandidaturas, k.nTipoActa, nCodPro); });
    };
    const int nTipEle = a.nTipEleSel, nDisEle = a.nDisEleSel;
    // Each button fills its own blocks. Buttons 0 and 8 carry no figures, and codes outside 0 to
    // 14 get only the common fields written above.
    switch (nCodActa) {
        case 0:
        case 8:
            R();
            A();
            break;
        case 1:
            R();
            A();
            datos({2, 2, 0, 0, 0, {}, {}, 2});
            break;
        case 2:
            R();
            A();
            datos({2, 3, nDisEle, 0, 0, {}, {}, 3});
            break;
        case 3:
            R();
            A();
            datos({2, nTipEle, nDisEle, 0, 0, {}, {}, nTipEle});
            break;
        case 4:
            // Button 4 writes the first day into the second sheet. It then fills the interventores
            // on the first sheet, taken by index, while oHojaActa stays on Hoja1.
            Paso([&] { libro->Worksheets(2).Range(QStringLiteral("DIA1")).SetValue(TextoCaja(txtDiaIni)); });
            Paso([&] { oHoja = &libro->Worksheets(1); });
            I();
            break;
        case 5:
            A();
            R();
            I();
            datos({1, 2, 0, 990, 0, {}, {}, 2});
            break;
        case 6:
            I();
            datos({1, 3, nDisEle, 990 + nDisEle, 0, {}, {}, 3});
            break;
        case 7:
            A();
            R();
            I();
            // Community codes below 18 read the figures under municipality 990 plus the
            // constituency; the others use a table-level key.
            if (bd.Comunidad < 18)
                datos({1, 5, 0, 990 + nDisEle, 0, {}, {}, 5});
            else
                datos({0, 5, 0, 1, 9, QStringLiteral("991"), QStringLiteral("U"), 5});
            break;
        case 9:
            r.bActaProclamacion = true;
            R();
            A();
            datos({2, 2, 0, 0, 0, {}, {}, 2});
            break;
        case 10:
            r.bActaProclamacion = true;
            R();
            A();
            datos({2, 3, nDisEle, 0, 0, {}, {}, 3});
            break;
        case 11:
            // Button 11 copies the board and constituency names already written into their second
            // cells. It then renames the record sheet, deletes Hoja2 (already read for the
            // address) and renames Hoja3.
            Paso([&] {
                Hoja(oHoja)
                    .Range(QStringLiteral("NOMBREJUNTA2"))
                    .SetValue(Hoja(oHoja).Range(QStringLiteral("NOMBREJUNTA")).Value().toString());
            });
            Paso([&] {
                Hoja(oHoja)
                    .Range(QStringLiteral("CIRCUNSCRIPCION2"))
                    .SetValue(Hoja(oHoja).Range(QStringLiteral("CIRCUNSCRIPCION")).Value().toString());
            });
            r.bActaProclamacion = true;
            R();
            A();
            // This button always uses layout 5 for the candidatures, whatever the election type.
            datos({2, nTipEle, nDisEle, 0, 0, {}, {}, 5});
            Paso([&] { Hoja(oHojaActa).SetName(QStringLiteral("Acta")); });
            Paso([&] { libro->Worksheets(QStringLiteral("Hoja2")).Delete(); });
            Paso([&] { libro->Worksheets(QStringLiteral("Hoja3")).SetName(QStringLiteral("Credenciales")); });
            break;
        case 12:
        case 14:
            R();
            A();
            datos({2, 7, 0, 0, 0, {}, {}, 2});
            break;
        case 13:
            I();
            datos({1, 7, 0, 990, 0, {}, {}, 2});
            break;
        default: break;
    }

    // The record sheet, selected at its first cell and protected; then the save.
    Paso([&] { Hoja(oHojaActa).Select(); });
    Paso([&] { Hoja(oHojaActa).SelectCell(1, 1); });
    Paso([&] {
        platform::SheetProtection proteccion;
        // Only cell formatting is explicitly allowed on the protected record sheet.
        proteccion.allowFormattingCells = true;
        Hoja(oHojaActa).Protect(sClave, proteccion);
    });
    try {
        // Only a WorkbookError is turned into a cause. The caller then shows it and does not open
        // the record.
        libro->Save();
    } catch (const platform::WorkbookError& e) {
        if (causa) *causa = e.descripcion();
        return false;
    }
    return true;
}
