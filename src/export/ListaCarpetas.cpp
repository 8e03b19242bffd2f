/*
 * A QTreeWidget that shows the chain of folders from a root down to the open folder as nested
 * entries with open icons. The open folder's subfolders sit under it with closed icons. Each entry
 * keeps its full path under Qt::UserRole. Abrir rebuilds the whole tree every time. A double click
 * or Enter reopens the tree at the entry's path and emits Abierta. Mouse releases and other keys
 * emit Pulsada.
 */
#include "export/ListaCarpetas.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QStyle>

namespace {

constexpr int kRuta = Qt::UserRole;

QString Limpia(const QString& ruta) { return QDir::cleanPath(ruta); }

QString ConSeparador(const QString& ruta) { return ruta.endsWith('/') ? ruta : ruta + '/'; }

}  // namespace

ListaCarpetas::ListaCarpetas(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setIndentation(12);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* e) { AbrirElemento(e); });
}

QString ListaCarpetas::RutaDe(const QTreeWidgetItem* elemento) {
    return elemento ? elemento->data(0, kRuta).toString() : QString();
}

QString ListaCarpetas::Resaltada() const { return currentItem() ? RutaDe(currentItem()) : abierta_; }

void ListaCarpetas::Abrir(const QString& raiz, const QString& carpeta) {
    raiz_ = Limpia(raiz);
    QString destino = Limpia(carpeta);
    // The trailing '/' keeps "/mnt/ab" out of root "/mnt/a". A root of "/" accepts any folder. A
    // folder that is outside the root or does not exist falls back to the root.
    const bool dentro = destino == raiz_ || raiz_ == QLatin1String("/") || destino.startsWith(raiz_ + '/');
    if (!dentro || !QDir(destino).exists()) destino = raiz_;

    const QStyle* estilo = style();
    const QIcon abiertaIcono = estilo->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon cerradaIcono = estilo->standardIcon(QStyle::SP_DirClosedIcon);
    clear();

    // The chain from the root down to the open folder.
    QStringList partes = destino.mid(raiz_.size()).split('/', Qt::SkipEmptyParts);
    QString ruta = raiz_;
    auto* elemento = new QTreeWidgetItem(this, {raiz_});
    // Only the root entry's path ends in a separator, which is why Path() ends with "/" only for a
    // root. ConSeparador leaves "/" unchanged.
    elemento->setData(0, kRuta, ConSeparador(raiz_));
    elemento->setIcon(0, abiertaIcono);
    for (const QString& parte : partes) {
        ruta = ConSeparador(ruta) + parte;
        elemento = new QTreeWidgetItem(elemento, {parte});
        elemento->setData(0, kRuta, ruta);
        elemento->setIcon(0, abiertaIcono);
    }
    QTreeWidgetItem* abierta = elemento;
    abierta_ = RutaDe(abierta);

    const QFileInfoList hijas =
        QDir(destino).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& h : hijas) {
        auto* e = new QTreeWidgetItem(abierta, {h.fileName()});
        e->setData(0, kRuta, ConSeparador(destino) + h.fileName());
        e->setIcon(0, cerradaIcono);
    }
    // Item expansion by the user is disabled, so the tree is expanded here in code.
    expandAll();
    setCurrentItem(abierta);
    scrollToItem(abierta);
}

void ListaCarpetas::AbrirElemento(QTreeWidgetItem* elemento) {
    if (!elemento) return;
    Abrir(raiz_, RutaDe(elemento));
    // Abierta is emitted after the rebuild, so its handlers read the new Path().
    emit Abierta();
}

void ListaCarpetas::mouseReleaseEvent(QMouseEvent* e) {
    QTreeWidget::mouseReleaseEvent(e);
    // Emitted on every release, even when the highlight did not change.
    emit Pulsada();
}

void ListaCarpetas::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter is consumed without reaching the base class and emits no Pulsada.
        AbrirElemento(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(e);
    // Every other key emits Pulsada, whether or not it moved the highlight.
    emit Pulsada();
}
