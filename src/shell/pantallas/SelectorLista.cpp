/*
 * Builds the borderless modal chooser from design places in twips: a hidden template option,
 * Aceptar and Cancelar. CargarOpciones appends one radio option per entry, copied from the
 * template and tagged with its code. Dimensionar then stacks the options, moves the buttons under
 * them and fixes the dialog's height. CodigoElegido reads the code back from the checked option.
 * Cancelar rejects the dialog here, while Aceptar is given no connection in this code.
 */
#include "shell/pantallas/SelectorLista.h"

#include "shell/pantallas/Controles.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/servicios/Globales.h"
#include "shell/servicios/Twips.h"

#include <QPushButton>
#include <QRadioButton>

using namespace controles;

namespace {
// Design rectangles are in twips and are converted to pixels with RectTwips.
QRect EnPixeles(const QRect& t) { return RectTwips(t.x(), t.y(), t.width(), t.height()); }
}  // namespace

SelectorLista::SelectorLista(const Diseno& d, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint), d_(d) {
    const EstadoAplicacion& a = App();
    setModal(true);
    ColorFondo(this, 0xFFFFFF);
    setFixedWidth(Px(d.anchoForm));

    pctDeshacerEmpate = Caja(this, QStringLiteral("pctDeshacerEmpate"), EnPixeles(d.deshacer));
    ColorFondo(pctDeshacerEmpate, 0xFFFFFF);
    pctFondo = Caja(pctDeshacerEmpate, QStringLiteral("pctFondo"), EnPixeles(d.fondo));
    ColorFondo(pctFondo, 0xFFFFFF);

    // Element 0 of opciones_ stays hidden and only lends its geometry and font to the real
    // options.
    auto* plantilla = new QRadioButton(pctFondo);
    plantilla->setObjectName(NombreElemento(d.nombreOpcion, 0));
    plantilla->setGeometry(EnPixeles(d.plantilla));
    plantilla->setFont(Arial(9.75, true));
    plantilla->hide();
    opciones_.push_back(plantilla);

    btnAceptar = BotonGris(pctDeshacerEmpate, QStringLiteral("btnAceptar"), QStringLiteral("Aceptar"),
                           EnPixeles(d.aceptar), Arial(9.75, true));
    btnCancelar = BotonGris(pctDeshacerEmpate, QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"),
                            EnPixeles(d.cancelar), Arial(9.75, true));
    for (QPushButton* b : {btnAceptar, btnCancelar}) ColoresBotonGris(b, a.nColorTextoBoton, a.nColorBoton);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void SelectorLista::CargarOpciones(const std::vector<std::pair<QString, int>>& opciones, int seleccion) {
    const QRadioButton* plantilla = opciones_.front();
    for (const auto& [titulo, codigo] : opciones) {
        auto* o = new QRadioButton(titulo, pctFondo);
        // The name index is the array size before the push, so the first loaded option becomes 1,
        // matching its place in opciones_.
        o->setObjectName(NombreElemento(d_.nombreOpcion, static_cast<int>(opciones_.size())));
        // Every option starts at the template's place; Dimensionar spreads them out.
        o->setGeometry(plantilla->geometry());
        o->setFont(plantilla->font());
        ColorTexto(o, App().nColorPrincipal);
        FijarTag(o, QString::number(codigo));
        // When no code equals seleccion, no option starts checked.
        o->setChecked(codigo == seleccion);
        opciones_.push_back(o);
    }
}

void SelectorLista::Dimensionar() {
    const int T0 = d_.plantilla.y(), H0 = d_.plantilla.height();
    const int n = static_cast<int>(opciones_.size()) - 1;
    for (int i = 1; i <= n; ++i) {
        QRadioButton* o = opciones_[static_cast<size_t>(i)];
        // Option i goes to (i-1)*H0+T0 twips: with T0 100 and H0 300, option 3 sits at 700.
        o->move(o->x(), Px((i - 1) * H0 + T0));
    }
    // Sizes in twips, one pixel being 15 twips.
    const int topUltima = (n - 1) * H0 + T0;
    // With no options, the background keeps its design height.
    const int altoFondo = n > 0 ? topUltima + H0 + d_.margenFondo : d_.fondo.height();
    // The buttons go one slot below the last option, plus a margin given in pixels and converted
    // to twips.
    const int topBotones = n * H0 + T0 + Twips(d_.margenBotonesPx);
    // The dialog's height is the buttons' top plus their height plus 15 twips.
    altoTwips_ = topBotones + d_.cancelar.height() + Twips(15);

    pctFondo->resize(pctFondo->width(), Px(altoFondo));
    btnCancelar->move(btnCancelar->x(), Px(topBotones));
    btnAceptar->move(btnAceptar->x(), Px(topBotones));
    setFixedHeight(Px(altoTwips_));
    pctDeshacerEmpate->resize(pctDeshacerEmpate->width(), Px(altoTwips_) - 8);
    modFunciones::DibujarMarco(this, pctDeshacerEmpate, 135, 135, 135, 255, 255, 255);
}

bool SelectorLista::CodigoElegido(int& codigo) const {
    bool hay = false;
    // The template is skipped. Without a break, a later checked option overrides an earlier one,
    // and codigo is left untouched when none is checked.
    for (size_t i = 1; i < opciones_.size(); ++i) {
        if (!opciones_[i]->isChecked()) continue;
        codigo = Tag(opciones_[i]).toInt();
        hay = true;
    }
    return hay;
}
