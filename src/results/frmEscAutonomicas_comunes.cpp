// The common data of the results screen: which rows a level has, their values from the
// database and how the boxes show them, with the state of a polling station and the notices.
#include "results/frmEscAutonomicas.h"

#include "database/clsBaseDatos.h"
#include "results/frmEscAutonomicas_interno.h"
#include "shell/pantallas/Controles.h"
#include "shell/servicios/Filtros.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace controles;
using namespace results::interno;

namespace {

// One row of the common data panel: the database field, the message number of its caption, the
// field of its percentage, and whether the value is centred rather than right-aligned.
struct Fila {
    const char* campo;
    int mensaje;
    const char* porcentaje;  // nullptr: no percentage
    bool centrado;
};

// Level 0, a polling station (JMESCO). Locks: 0 by kind, 1 always.
const Fila kFilasMesa[] = {
    {"CENELE", 69, nullptr, false},  {"CERTIF", 194, nullptr, false}, {"CERCOR", 195, nullptr, false},
    {"VOTTOT", 219, nullptr, false}, {"VOTINT", 221, nullptr, false}, {"VOTELE", 220, nullptr, false},
    {"VOTNUL", 80, nullptr, false},  {"VOTBLA", 79, nullptr, false},  {"ESTADO", 222, nullptr, true},
    {"CODERR", 223, nullptr, false},
};

// Levels 1 to 3, a municipality or a totals row (JMUNCO, JTOTCO), all locked.
const Fila kFilasTotal[] = {
    {"CENELE", 69, nullptr, false},   {"CERTIF", 224, nullptr, false}, {"VOTTOT", 77, "PVOTOT", false},
    {"ABSTEN", 143, "PABSTE", false}, {"VOTNUL", 80, "PVONUL", false}, {"VOTBLA", 79, "PVOBLA", false},
    {"VOTVAL", 132, nullptr, false},  {"VOTCAN", 293, nullptr, false}, {"SWDHON", 294, nullptr, true},
};

// ESTADO and SWDHON hold a single letter, not a number. CargarDatosComunes stores the code of
// their first character, or ' ' when they are empty. MostrarDatosComunes then compares that code
// with a character, as in SWDHON == 'S'.
bool EsLetra(const QString& campo) { return campo == QLatin1String("ESTADO") || campo == QLatin1String("SWDHON"); }

}  // namespace

// Rebuilds aDatosComunes from one of the two tables. A level outside 0 to 3 returns early and
// keeps the previous rows. At level 0, VOTTOT (row 3) and ESTADO and CODERR (rows 8 and 9) are
// always locked. The other rows are locked only when the data type is "D" or the application is in
// consultation-only mode. Levels 1 to 3 give nine rows, all locked.
void frmEscAutonomicas::DefinirDatosComunes(int nNivelDatos) {
    if (nNivelDatos < 0 || nNivelDatos > 3) return;
    const EstadoAplicacion& a = App();
    const bool porTipo = a.oBaseDatos->TipoDato() == QLatin1String("D") || a.bSoloConsulta;
    aDatosComunes.clear();
    auto definir = [this](const Fila& f, bool bloqueado) {
        DatoComun d;
        d.sTitulo = Msg(f.mensaje) + QLatin1Char(':');
        d.bBloqueado = bloqueado;
        // Alignment 2 means centred and 1 means right-aligned; MostrarDatosComunes maps these to
        // the Qt flags.
        d.nAlineacion = f.centrado ? 2 : 1;
        d.sCampo = QLatin1String(f.campo);
        d.bPorcentaje = f.porcentaje != nullptr;
        if (f.porcentaje) d.sCampoPorcentaje = QLatin1String(f.porcentaje);
        aDatosComunes.push_back(d);
    };
    if (nNivelDatos == 0) {
        for (int i = 0; i < 10; ++i) definir(kFilasMesa[i], i == 3 || i >= 8 || porTipo);
        // The provisional rows are reset to ten empty entries, so index i here matches row i of
        // kFilasMesa when CargarDatosComunes fills them.
        aDatosComunesProv.assign(10, DatoComun{});
    } else {
        for (const Fila& f : kFilasTotal) definir(f, true);
    }
}

// Picks the key by level: the chosen constituency for levels 2 and 3, the listed municipality for
// 0 and 1, and also the station key for 0. Every value is zeroed before the read, so a read that
// returns no recordset leaves zeros. bHayDatosComunes records the result, and the display clears
// the boxes when it is false.
void frmEscAutonomicas::CargarDatosComunes(int nNivelDatos) {
    const EstadoAplicacion& a = App();
    int nDisEle = 0, nCodMun = 0, nDisMun = 0;
    QString sCodSec, sCodMes;
    if (nNivelDatos >= 2) nDisEle = a.nDisEleSel;
    if (nNivelDatos <= 1) nCodMun = MunicipioSeleccionado();
    if (nNivelDatos == 0) MesaSeleccionada(nDisMun, sCodSec, sCodMes);

    for (DatoComun& d : aDatosComunes) d.nValor = d.nValorOriginal = 0, d.nPorcentaje = 0;
    Recordset rs = a.oBaseDatos->DameDatosComunes(nNivelDatos, nTipEle, nDisEle, nCodMun, nDisMun, sCodSec, sCodMes);
    bHayDatosComunes = rs != nullptr;
    if (!rs) return;
    for (size_t i = 0; i < aDatosComunes.size(); ++i) {
        DatoComun& d = aDatosComunes[i];
        if (EsLetra(d.sCampo)) {
            const QString letra = rs->Text(d.sCampo);
            // A letter is kept as its character code, and so is the ' ' used for an empty field.
            d.nValor = d.nValorOriginal = letra.isEmpty() ? ' ' : letra.at(0).unicode();
        } else {
            d.nValor = d.nValorOriginal = static_cast<int>(rs->Int(d.sCampo));
            // The provisional figure comes from the same field name with "PROV" added, so VOTNUL
            // reads VOTNULPROV. CODERR has no provisional field.
            if (nNivelDatos == 0 && d.sCampo != QLatin1String("CODERR"))
                aDatosComunesProv[i].nValor = static_cast<int>(rs->Int(d.sCampo + QLatin1String("PROV")));
        }
        if (d.bPorcentaje) d.nPorcentaje = static_cast<float>(rs->Real(d.sCampoPorcentaje));
    }
}

// Walks every box slot and shows only the slots the level defined, hiding the rest. Only slots 0
// to 7 have a provisional box, so prov is null for slots 8 and 9.
void frmEscAutonomicas::MostrarDatosComunes(int nNivelDatos) {
    const EstadoAplicacion& a = App();
    const int filas = static_cast<int>(aDatosComunes.size());
    for (int i = 0; i < static_cast<int>(lblDatosComunes.size()); ++i) {
        QLineEdit* txt = txtDatosComunes[static_cast<size_t>(i)];
        QLineEdit* prov = i < 8 ? txtDatosComunesP[static_cast<size_t>(i)] : nullptr;
        QLineEdit* pct = txtDatosComunesPct[static_cast<size_t>(i)];
        QLabel* signo = lblDatosComunesPct[static_cast<size_t>(i)];
        const bool deNivel = i < filas;
        lblDatosComunes[static_cast<size_t>(i)]->setVisible(deNivel);
        txt->setVisible(deNivel);
        if (!deNivel) {
            if (prov) prov->hide();
            pct->hide();
            signo->hide();
            continue;
        }
        const DatoComun& d = aDatosComunes[static_cast<size_t>(i)];
        lblDatosComunes[static_cast<size_t>(i)]->setText(d.sTitulo);
        QPalette p = txt->palette();
        p.setColor(QPalette::Base, Qt::white);
        txt->setPalette(p);
        ColorTexto(txt, kAzulTexto);
        txt->setReadOnly(d.bBloqueado);
        // Locked boxes allow 15 characters so that formatted totals fit; entry boxes allow 6
        // digits.
        txt->setMaxLength(d.bBloqueado ? 15 : 6);
        txt->setAlignment((d.nAlineacion == 2 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);

        if (d.sCampo == QLatin1String("ESTADO")) {
            // The state letter is shown as the text of its message, not as a number.
            txt->setText(Msg(resultados::MensajeEstado(d.nValor)));
        } else if (nNivelDatos >= 1) {
            txt->setText(formato::Formatear(static_cast<double>(d.nValor), QStringLiteral("##,##0")));
            if (prov) prov->hide();
        } else {
            txt->setText(QString::number(d.nValor));
            if (prov) {
                const int provisional = aDatosComunesProv[static_cast<size_t>(i)].nValor;
                prov->setText(QString::number(provisional));
                // The provisional box appears only when it differs from the stored value and the
                // application is not in consultation-only mode. For example, VOTNUL 12 with
                // VOTNULPROV 15 shows 15 beside 12.
                prov->setVisible(provisional != d.nValor && !a.bSoloConsulta);
            }
        }
        pct->setVisible(d.bPorcentaje);
        signo->setVisible(d.bPorcentaje);
        pct->setText(formato::Formatear(d.nPorcentaje, QStringLiteral("###0.00")));
        // A read that found nothing leaves the boxes empty.
        if (!bHayDatosComunes) {
            txt->clear();
            pct->clear();
            if (prov) prov->hide();
        }
    }

    lblTextError->clear();
    lblTextError->hide();
    // At a polling station the CODERR row stays hidden. A non-zero code is shown instead as its
    // long text, in the user's language, in the error label.
    if (nNivelDatos == 0) {
        lblDatosComunes[9]->hide();
        txtDatosComunes[9]->hide();
        const int nCodErr = aDatosComunes[9].nValor;
        if (nCodErr != 0) {
            QString largo, corto;
            a.oBaseDatos->DameTextodeError(nCodErr, a.nIdioma, largo, corto);
            lblTextError->setText(QStringLiteral("Error:\n\n") + largo);
            lblTextError->show();
        }
    }

    lblEstadoDatos->clear();
    lblEstadoDatos->hide();
    // At levels 1 to 3 the SWDHON row is hidden, and the value 'S' shows message 247 in the state
    // label instead.
    if (nNivelDatos >= 1 && nNivelDatos <= 3) {
        lblDatosComunes[8]->hide();
        txtDatosComunes[8]->hide();
        if (aDatosComunes[8].nValor == 'S') {
            lblEstadoDatos->setText(Msg(247));
            lblEstadoDatos->show();
        }
    }
    if (nNivelDatos == 2 && a.oBaseDatos->HayEmpate(a.nTipEleSel, a.oBaseDatos->Provincia, a.nDisEleSel)) {
        // The tie notice is appended to whatever the state label already holds, after a blank
        // line. Without message 247, the text therefore starts with the two line breaks.
        lblEstadoDatos->setText(lblEstadoDatos->text() + QStringLiteral("\n\n") + Msg(728));
        lblEstadoDatos->show();
    }
}

int frmEscAutonomicas::MunicipioSeleccionado() const {
    const QListWidgetItem* item = lstMunicipios->currentItem();
    // With no current item this returns 0, the same code that the total entry carries.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void frmEscAutonomicas::MesaSeleccionada(int& nDisMun, QString& sCodSec, QString& sCodMes) const {
    const QListWidgetItem* item = lstMesas->currentItem();
    const QString clave = item ? item->text() : QString();
    nDisMun = modFunciones::DameDistritoMesa(clave);
    sCodSec = modFunciones::DameSeccionMesa(clave);
    sCodMes = modFunciones::DameLetraMesa(clave);
}
