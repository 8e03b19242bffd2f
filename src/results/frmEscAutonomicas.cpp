#include "results/frmEscAutonomicas.h"

#include "database/clsBaseDatos.h"
#include "shell/pantallas/BarraPestanas.h"
#include "shell/pantallas/Cabecera.h"
#include "shell/pantallas/Decoracion.h"
#include "shell/pantallas/FiltrosPantalla.h"
#include "shell/servicios/Formato.h"
#include "shell/servicios/Globales.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTableWidget>

namespace {

QTableWidget* Tabla(QWidget* padre, const char* nombre, const QStringList& cabeceras) {
    auto* t = new QTableWidget(0, static_cast<int>(cabeceras.size()), padre);
    t->setObjectName(QLatin1String(nombre));
    t->setHorizontalHeaderLabels(cabeceras);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    return t;
}

void Fila(QTableWidget* t, const QStringList& celdas) {
    int r = t->rowCount();
    t->insertRow(r);
    for (int c = 0; c < celdas.size(); ++c) {
        auto* item = new QTableWidgetItem(celdas[c]);
        if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(r, c, item);
    }
}

QString Numero(qlonglong n) { return formato::Formatear(static_cast<double>(n), QStringLiteral("#,##0")); }
QString Porcentaje(double p) { return formato::Formatear(p, QStringLiteral("##0.00")) + QStringLiteral("%"); }

}  // namespace

frmEscAutonomicas::frmEscAutonomicas(QWidget* parent) : QWidget(parent) {
    EstadoAplicacion& a = App();
    setObjectName(QStringLiteral("frmEscAutonomicas"));
    setWindowTitle(a.sTituloAplicacion);
    setFixedSize(1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());

    // The region's banner is the screen's background; the tab bar and the board header go on it.
    modFunciones::CargarFondo(this, a.sRutaImagenes + a.sBannerComunidad);
    auto* barra = new BarraPestanas(Pantallas::Pantalla::EscAutonomicas, this);
    connect(barra, &BarraPestanas::pestanaPulsada, this,
            [this](Pantallas::Pantalla destino) { BarraPestanas::IrAPantalla(this, destino); });

    clsBaseDatos* bd = a.oBaseDatos.get();
    lblNombreJunta = new QLabel(this);
    lblNombreJunta->setObjectName(QStringLiteral("lblNombreJunta"));
    lblNombreJunta->setGeometry(20, 90, 700, 30);
    QFont f = lblNombreJunta->font();
    f.setPointSize(16);
    f.setBold(true);
    lblNombreJunta->setFont(f);

    lblTipoDatos = new QLabel(this);
    lblTipoDatos->setObjectName(QStringLiteral("lblTipoDatos"));
    lblTipoDatos->setGeometry(740, 90, 260, 30);

    lblEleccion = new QLabel(bd ? bd->DameNombreProcesoElectoral(a.nTipEleSel) : QString(), this);
    lblEleccion->setObjectName(QStringLiteral("lblEleccion"));
    lblEleccion->setGeometry(20, 128, 480, 24);

    lblCircunscripcion = new QLabel(this);
    lblCircunscripcion->setObjectName(QStringLiteral("lblCircunscripcion"));
    lblCircunscripcion->setGeometry(520, 128, 480, 24);
    if (bd) lblCircunscripcion->setText(bd->DameNombreCircunscripcion(a.nTipEleSel, a.nDisEleSel));

    lstMunicipios = new QListWidget(this);
    lstMunicipios->setObjectName(QStringLiteral("lstMunicipios"));
    lstMunicipios->setGeometry(20, 170, 260, 570);
    lstMesas = new QListWidget(this);
    lstMesas->setObjectName(QStringLiteral("lstMesas"));
    lstMesas->setGeometry(290, 170, 150, 570);

    grdComunes = Tabla(
        this, "grdComunes",
        {QStringLiteral("Censo"), QStringLiteral("Votantes"), QStringLiteral("Blancos"), QStringLiteral("Nulos")});
    grdComunes->setGeometry(460, 170, 540, 58);
    grdCandidaturas =
        Tabla(this, "grdCandidaturas",
              {QStringLiteral("Candidatura"), QStringLiteral("Votos"), QStringLiteral("%"), QStringLiteral("Escaños")});
    grdCandidaturas->setGeometry(460, 240, 540, 500);

    connect(lstMunicipios, &QListWidget::currentRowChanged, this, [this] {
        CargarMesas();
        MostrarSeleccion();
    });
    connect(lstMesas, &QListWidget::currentRowChanged, this, [this] { MostrarSeleccion(); });

    barra->Configurar();
    modFunciones::ConfigurarCabecera(this);
    CargarMunicipios();
}

int frmEscAutonomicas::Nivel() const {
    if (lstMunicipios->currentRow() <= 0) return 2;
    return lstMesas->currentRow() > 0 ? 0 : 1;
}

void frmEscAutonomicas::CargarMunicipios() {
    EstadoAplicacion& a = App();
    lstMunicipios->blockSignals(true);
    lstMunicipios->clear();
    auto* total = new QListWidgetItem(QStringLiteral("Total"), lstMunicipios);
    total->setData(Qt::UserRole, 0);
    int seleccion = 0;
    if (a.oBaseDatos) {
        if (auto rs = a.oBaseDatos->DameListadeMunicipios(a.nTipEleSel, a.nDisEleSel, a.nOrdenMunicipios, QString())) {
            for (; !rs->EOF_(); rs->MoveNext()) {
                auto* item = new QListWidgetItem(rs->Text("NOMMUN").trimmed(), lstMunicipios);
                int codigo = static_cast<int>(rs->Int("CODMUN"));
                item->setData(Qt::UserRole, codigo);
                if (codigo == a.nCodMunSel && codigo != 0) seleccion = lstMunicipios->count() - 1;
            }
        }
    }
    lstMunicipios->setCurrentRow(seleccion);
    lstMunicipios->blockSignals(false);
    CargarMesas();
    MostrarSeleccion();
}

void frmEscAutonomicas::CargarMesas() {
    EstadoAplicacion& a = App();
    lstMesas->blockSignals(true);
    lstMesas->clear();
    int codMun = lstMunicipios->currentItem() ? lstMunicipios->currentItem()->data(Qt::UserRole).toInt() : 0;
    if (codMun != 0 && a.oBaseDatos) {
        new QListWidgetItem(QStringLiteral("Municipio"), lstMesas);
        if (auto rs = a.oBaseDatos->DameListaDeMesasMunicipio(a.nTipEleSel, codMun, 0, {}, {}, {}, {})) {
            for (; !rs->EOF_(); rs->MoveNext())
                new QListWidgetItem(QStringLiteral("%1-%2-%3")
                                        .arg(rs->Int("DISMUN"))
                                        .arg(rs->Text("CODSEC").trimmed(), rs->Text("CODMES").trimmed()),
                                    lstMesas);
        }
        lstMesas->setCurrentRow(0);
    }
    lstMesas->blockSignals(false);
}

void frmEscAutonomicas::MostrarSeleccion() {
    EstadoAplicacion& a = App();
    const int nivel = Nivel();
    modFunciones::LeerMesaSeleccionada(*lstMunicipios, *lstMesas, nivel);
    grdComunes->setRowCount(0);
    grdCandidaturas->setRowCount(0);
    if (!a.oBaseDatos) return;
    clsBaseDatos& bd = *a.oBaseDatos;

    qlonglong validos = 0;
    if (auto rs = bd.DameDatosComunes(nivel, a.nTipEleSel, a.nDisEleSel, a.nCodMunSel, a.nDisMunSel, a.sCodSecSel,
                                      a.sCodMesSel)) {
        qlonglong censo = rs->Int("CENELE") + rs->Int("CERTIF");
        qlonglong nulos = rs->Int("VOTNUL");
        validos = rs->Int("VOTTOT") - nulos;
        Fila(grdComunes, {Numero(censo), Numero(rs->Int("VOTTOT")), Numero(rs->Int("VOTBLA")), Numero(nulos)});
    }
    if (auto rs = bd.DameDatosCandidaturas(nivel, a.nTipEleSel, a.nDisEleSel, a.nCodMunSel, a.nDisMunSel, a.sCodSecSel,
                                           a.sCodMesSel, a.nOrdenPresentacion != 0, 0, 0)) {
        for (; !rs->EOF_(); rs->MoveNext()) {
            qlonglong votos = rs->Int("VOTPAR");
            Fila(grdCandidaturas,
                 {rs->Text("SIGLAS").trimmed(), Numero(votos),
                  validos > 0 ? Porcentaje(100.0 * static_cast<double>(votos) / static_cast<double>(validos))
                              : QString(),
                  nivel == 0 ? QString() : QString::number(rs->Int("CANPAR"))});
        }
    }
}
