// A folder list: from the root of a volume down to the open folder, each folder under its
// parent, then the folders inside the open one. A click highlights a folder; a double click
// (or Enter) opens it.
#pragma once

#include <QString>
#include <QTreeWidget>

class ListaCarpetas : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListaCarpetas(QWidget* parent = nullptr);

    // Opens a folder of the volume mounted at raiz (the root when the folder is outside it);
    // the open folder is highlighted.
    void Abrir(const QString& raiz, const QString& carpeta);
    // The root of the volume shown.
    QString Raiz() const { return raiz_; }
    // The open folder: a root ends with "/", any other folder does not.
    QString Path() const { return abierta_; }
    // The highlighted folder.
    QString Resaltada() const;
    // The path of an entry.
    static QString RutaDe(const QTreeWidgetItem* elemento);

signals:
    // The user highlighted another folder.
    void Pulsada();
    // The user opened a folder.
    void Abierta();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void AbrirElemento(QTreeWidgetItem* elemento);

    QString raiz_;
    QString abierta_;
};
